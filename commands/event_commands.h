// Commands that react to the keyboard and to time: TKeyPress runs a list
// while one of its keys is down, TJTimer runs a list every Interval seconds
// of the time it is executed. Neither forwards Update to its list. Their
// run-time state is not made of properties, so a copy made by Clone starts
// afresh with the template's properties.
#pragma once

#include <cstdint>

#include "core/command.h"

namespace vanu {

class TKeyPress : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // reads the keyboard at the game's time
  const char* Keys = nullptr;    // one character per key, tested in order
  uint8_t SingleKey = 0;         // the key's character when Keys is empty; 0 for none
  float RefireDelay = 0;         // seconds of application time between firings
  TJComponentList* OnKeyDown = nullptr;
  int32_t FiredKeyIndex = 0;     // position in Keys of the key that fired last

  float LastFiringTime = 0;      // run-time: application time of the last firing

  void DeclareProperties(TJPropertyList& list) override;
  // Characters map to keys through the platform's key map: letters in
  // either case, "^", "_", "<", ">" the arrow keys.
  void Execute() override;
};

class TJTimer : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // counts the game's time
  TJComponentList* OnElapsed = nullptr;
  float Interval = 0;   // seconds between firings; 0 disables the timer
  int32_t Repeats = 0;  // -1 fires for ever, n >= 0 fires n + 1 times

  // Run-time state.
  float Elapsed = 0;    // seconds accumulated towards the next firing
  int32_t Firings = 0;  // counted when Repeats is not -1
  bool Finished = false;

  void DeclareProperties(TJPropertyList& list) override;
  // Adds the application's DeltaTime; fires at most once per execution and
  // carries the remainder over to the next interval.
  void Execute() override;
};

}  // namespace vanu
