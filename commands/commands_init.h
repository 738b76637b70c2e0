// Start-up registration of the command subsystem's component classes.
#pragma once

namespace vanu {

// Registers TRepeat (55), TCondition (56), TKeyPress (57), TRefreshContent
// (58) and TJTimer (59).
void InitCommands();

}  // namespace vanu
