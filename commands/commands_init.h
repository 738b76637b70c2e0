// Start-up registration of the command subsystem's component classes.
#pragma once

namespace vanu {

// Registers TRepeat (55), TCondition (56), TKeyPress (57), TRefreshContent
// (58), TJTimer (59) and TWebOpen (60).
void InitCommands();

}  // namespace vanu
