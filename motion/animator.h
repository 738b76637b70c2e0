// Animators: time-based ramps of one float property of another component,
// without expression code. An animator in a list that runs every frame is
// advanced by the application's DeltaTime; one inside a group is advanced by
// the group instead. A TAnimatorSimple ramps its target from a start value
// to ToValue over Duration seconds, linearly or smoothed, after a start
// delay, with repeats and back-and-forth cycles.
#pragma once

#include <cstdint>

#include "core/command.h"
#include "core/component.h"
#include "core/enumeration.h"

namespace vanu {

// The run-time state and timing shared by every animator.
//   idle --Start--> running --Stop--> finished --Start--> running ...
// A finished animator never starts by itself again.
class TAnimatorBase : public TJComponent {
 public:
  static constexpr bool NeedsRunningGame = true;  // moves on the game's clock
  float Duration = 0;      // seconds of one cycle; 0: no time limit
  float StartDelay = 0;    // seconds after Start before the first cycle begins
  uint8_t AutoStart = 0;   // boolean: start on the first update while not finished

  float ElapsedTime = 0;   // seconds since Start
  float LocalTime = 0;     // the time ApplyValue works with
  bool Running = false;
  bool Finished = false;   // set by Stop, cleared by Start

  void DeclareProperties(TJPropertyList& list) override;
  // Advance by the application's DeltaTime.
  void Update() override;
  // Writes the value for LocalTime to the target (nothing here).
  virtual void ApplyValue() {}
  // Sets LocalTime from ElapsedTime and says whether a value is due; stops
  // the animator once Duration is exceeded.
  virtual bool UpdateLocalTime();
  // A running animator moves on by dt seconds and applies its value when
  // one is due; an idle one with AutoStart starts instead (no time passes
  // and nothing is applied on that call).
  virtual void Advance(float dt);
  virtual void Start();
  virtual void Stop();
};

// Runs its member animators together and runs OnStop when it stops: when
// its own Duration is exceeded or, with Duration 0, on the advance after
// which every member has finished (an empty group never stops by itself).
class TAnimatorGroup : public TAnimatorBase {
 public:
  TJComponentList* Animators = nullptr;  // members; components of other classes are ignored
  TJComponentList* OnStop = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  void Advance(float dt) override;
  // Starts the group, then every member.
  void Start() override;
  // Stops the group, then every member, then runs OnStop.
  void Stop() override;
};

// An animator that writes one float: the 32-bit element a property
// reference names, resolved again at every Start.
class TAnimatorWithTargetBase : public TAnimatorBase {
 public:
  TJPropertyRef Target{};
  // The target float; null when Target names no component, no property or
  // an element its property does not hold (nothing is then written).
  float* TargetAddress = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  void Start() override;
};

// A ramp from the start value to ToValue per cycle. Cycles run forward, or
// forward then backward with PingPong; Repeats + 1 cycles in all (a
// forward-and-back pair counts as one), -1 for endless. Only the first
// cycle waits for StartDelay. A cycle that ends restarts at local time 0 on
// the frame that detected the end; the last one applies the value of the
// local time reached before stopping.
// Where a simple animator's ramp starts; other modes keep the previous start.
#define VANU_FROM_MODES(X)                                   \
  X(fmFixedStart, 0, "FixedStart", "start from `FromValue`") \
  X(fmCurrentStart, 1, "CurrentStart", "start from the target's value when the animator starts")
VANU_ENUMERATION(TFromMode, FromModeValues, VANU_FROM_MODES);

class TAnimatorSimple : public TAnimatorWithTargetBase {
 public:
  float FromValue = 0;
  uint8_t FromMode = 0;    // TFromMode
  float ToValue = 0;
  uint8_t Smooth = 0;      // boolean: ease in and out
  uint8_t PingPong = 0;    // boolean
  int32_t Repeats = 0;     // further cycles after the first; -1 endless

  float CycleStart = 0;    // ElapsedTime at which the current cycle began
  float ActualFrom = 0;    // start value of the ramp
  bool Forward = true;
  int32_t CycleCount = 0;  // finished cycles

  void DeclareProperties(TJPropertyList& list) override;
  // Target = ActualFrom + (ToValue - ActualFrom) * the cycle's fraction of
  // Duration (smoothed, reversed going back). With Duration 0 the ramp has
  // no length: the target is held at ToValue.
  void ApplyValue() override;
  bool UpdateLocalTime() override;
  void Start() override;
};

// Starts (or restarts from the beginning) its Animator.
class TStartAnimator : public TCommand {
 public:
  TJComponent* Animator = nullptr;  // a TAnimatorBase; anything else starts nothing

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

}  // namespace vanu
