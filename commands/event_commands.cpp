/*
 * Implements the keyboard and timer commands. Both read the application's clock, run their list
 * through ExecuteAll, and keep their firing state in members that are not declared as properties.
 */
#include "commands/event_commands.h"

#include "app/application.h"
#include "platform/input.h"

namespace vanu {

void TKeyPress::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Keys", OffsetOf(&Keys), pkString);
  AddProperty(list, "SingleKey", OffsetOf(&SingleKey), pkByte);
  AddProperty(list, "RefireDelay", OffsetOf(&RefireDelay), pkFloat);
  AddProperty(list, "OnKeyDown", OffsetOf(&OnKeyDown), pkComponentList);
  AddProperty(list, "FiredKeyIndex", OffsetOf(&FiredKeyIndex), pkInteger).SetNotStored();
}

void TKeyPress::Execute() {
  // This builds a one-character string from SingleKey, so the loop below handles both forms; a
  // SingleKey of 0 gives an empty string, and then nothing fires.
  const char single[2] = {static_cast<char>(SingleKey), 0};
  const char* keys = Keys && Keys[0] ? Keys : single;
  const float now = TheApplication->Time;
  // LastFiringTime starts at 0. With RefireDelay 0.5, the first firing waits until application
  // time reaches 0.5, and after a firing at 3.0 the next one waits until 3.5.
  if (LastFiringTime + RefireDelay > now) return;
  for (int32_t i = 0; keys[i]; ++i) {
    if (!IsKeyDown(static_cast<uint8_t>(keys[i]))) continue;
    // Only the first key in Keys that is down fires, and only once per execution.
    FiredKeyIndex = i;
    ExecuteAll(OnKeyDown);
    LastFiringTime = now;
    return;
  }
}

void TJTimer::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "OnElapsed", OffsetOf(&OnElapsed), pkComponentList);
  AddProperty(list, "Interval", OffsetOf(&Interval), pkFloat);
  AddProperty(list, "Repeats", OffsetOf(&Repeats), pkInteger).Default(int32_t{-1});
}

void TJTimer::Execute() {
  if (Interval == 0 || Finished) return;
  Elapsed += TheApplication->DeltaTime;
  if (Elapsed < Interval) return;
  // Subtracting keeps the overshoot instead of dropping it: with Interval 1 and Elapsed 1.3, 0.3
  // carries towards the next firing.
  Elapsed -= Interval;
  ExecuteAll(OnElapsed);
  if (Repeats == -1) return;
  ++Firings;
  // Firings is counted after each firing, so Repeats 2 finishes when Firings reaches 3, after
  // three firings.
  Finished = Firings > Repeats;
}

}  // namespace vanu
