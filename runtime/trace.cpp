/*
 * Prints game events to stderr by installing three handlers in EventHooks. One file-scope TTrace
 * holds the optional namer and maps each live clone to the project model it came from, so spawn
 * and remove lines can name clones, which have no name of their own. StopTrace resets the hooks
 * and that state together.
 */
#include "runtime/trace.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "app/application.h"
#include "core/component_path.h"
#include "core/event_hooks.h"

namespace vanu {

namespace {

struct TTrace {
  TTraceNamer Namer;
  // Each live clone's project model: a clone stands in no project list, so
  // this is the only name it has.
  std::unordered_map<const TJComponent*, const TJComponent*> CloneSources;
};
TTrace Trace;

std::string Name(const TJComponent* c) {
  std::string name = Trace.Namer ? Trace.Namer(c) : std::string();
  return name.empty() ? DescribeComponent(c) : name;
}

// "a clone of Gem" or "Gem".
std::string ModelName(const TJComponent* model) {
  auto source = Trace.CloneSources.find(model);
  return source != Trace.CloneSources.end() ? "a clone of " + Name(source->second) : Name(model);
}

void Print(const std::string& event) {
  // With no application, or a negative frame number, the event is labelled start-up.
  const int32_t frame = TheApplication ? TheApplication->FrameNumber : -1;
  if (frame < 0)
    std::fprintf(stderr, "start-up: %s\n", event.c_str());
  else
    std::fprintf(stderr, "frame %d: %s\n", static_cast<int>(frame), event.c_str());
}

void StateEntered(const TJComponent* state) { Print(state ? "state " + Name(state) : "no state"); }

void ModelSpawned(const TJComponent* model, const TJComponent* source) {
  if (model == source) {
    Trace.CloneSources.erase(model);  // a project model, whatever stood here before
  } else {
    auto ofSource = Trace.CloneSources.find(source);
    // A clone of a clone maps to the first clone's source: Gem, then a clone of it, then a clone
    // of that clone are both named "a clone of Gem".
    Trace.CloneSources[model] = ofSource != Trace.CloneSources.end() ? ofSource->second : source;
  }
  Print("spawn " + ModelName(model));
}

void ModelRemoved(const TJComponent* model) {
  // Printed before erasing, so the line can still name the clone's source.
  Print("remove " + ModelName(model));
  Trace.CloneSources.erase(model);
}

}  // namespace

void StartTrace(TTraceNamer namer) {
  Trace.Namer = std::move(namer);
  EventHooks.StateEntered = &StateEntered;
  EventHooks.ModelSpawned = &ModelSpawned;
  EventHooks.ModelRemoved = &ModelRemoved;
}

void StopTrace() {
  // Replaces the whole hooks struct, so any other handler installed there is cleared as well.
  EventHooks = TEventHooks{};
  Trace = TTrace{};
}

}  // namespace vanu
