// Tracing a running game: each change of the application's state, each
// model spawned and each model removed, printed to stderr with the frame it
// happened in ("frame 12: state Playing", "frame 40: spawn a clone of Gem").
// Used by the player's and vanu-tool capture's --trace.
#pragma once

#include <functional>
#include <string>

namespace vanu {

class TJComponent;

// The name a trace line gives a component; empty when it has none, and the
// line then names it by its place in the project (DescribeComponent).
using TTraceNamer = std::function<std::string(const TJComponent*)>;

// Starts printing the events (core/event_hooks.h) until StopTrace. Events
// before the first frame are marked "start-up". A clone is named after the
// project model it was cloned from, also when cloned from another clone.
void StartTrace(TTraceNamer namer = {});
void StopTrace();

}  // namespace vanu
