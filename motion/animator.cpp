/*
 * Animators move through Advance, called by Update with DeltaTime or by an enclosing group: it
 * adds the step to ElapsedTime, the virtual UpdateLocalTime decides whether a value is due, and
 * ApplyValue writes it. Start and Stop are virtual, so a group passes them on to its members and a
 * ramp resets its cycle state.
 */
#include "motion/animator.h"

#include "app/application.h"
#include "math/scalar.h"

namespace vanu {

namespace {

// Null for a null component or one not derived from TAnimatorBase, which is how members and
// command targets of other classes are skipped.
TAnimatorBase* AsAnimator(TJComponent* c) { return dynamic_cast<TAnimatorBase*>(c); }

}  // namespace

// ---- TAnimatorBase ----------------------------------------------------

void TAnimatorBase::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Duration", OffsetOf(&Duration), pkFloat);
  AddProperty(list, "StartDelay", OffsetOf(&StartDelay), pkFloat);
  AddProperty(list, "AutoStart", OffsetOf(&AutoStart), pkBoolean);
}

void TAnimatorBase::Update() { Advance(TheApplication->DeltaTime); }

bool TAnimatorBase::UpdateLocalTime() {
  // Before StartDelay has passed nothing is due; with Duration 0 the base never stops on time.
  const float t = ElapsedTime - StartDelay;
  if (t < 0) return false;
  if (Duration != 0 && t > Duration) {
    Stop();
    return false;
  }
  LocalTime = t;
  return true;
}

void TAnimatorBase::Advance(float dt) {
  if (Running) {
    ElapsedTime += dt;
    // A Stop from UpdateLocalTime clears Running and the base returns false, so a stopped base
    // animator applies no value on that frame.
    if (UpdateLocalTime()) ApplyValue();
  } else if (AutoStart && !Finished) {
    Start();
  }
}

void TAnimatorBase::Start() {
  Finished = false;
  ElapsedTime = 0;
  Running = true;
}

void TAnimatorBase::Stop() {
  Running = false;
  Finished = true;
}

// ---- TAnimatorGroup ---------------------------------------------------

void TAnimatorGroup::DeclareProperties(TJPropertyList& list) {
  TAnimatorBase::DeclareProperties(list);
  AddProperty(list, "Animators", OffsetOf(&Animators), pkComponentList).Holds<TAnimatorBase>();
  AddProperty(list, "OnStop", OffsetOf(&OnStop), pkComponentList);
}

void TAnimatorGroup::Advance(float dt) {
  // The base step may start the group through AutoStart, starting every member, or stop it once
  // its own Duration is exceeded, which returns below before any member moves; members then get
  // the same dt, even on the call that started them.
  TAnimatorBase::Advance(dt);
  if (!Running) return;
  bool anyMember = false;
  bool allFinished = true;
  for (int32_t i = 0; i < Animators->Count; ++i) {
    TAnimatorBase* member = AsAnimator(Animators->Items[i]);
    if (!member) continue;
    member->Advance(dt);
    anyMember = true;
    allFinished = allFinished && member->Finished;
  }
  // A member that stopped during its own Advance on this call already counts as finished, so the
  // group stops on the same advance.
  if (Duration == 0 && anyMember && allFinished) Stop();
}

void TAnimatorGroup::Start() {
  TAnimatorBase::Start();
  for (int32_t i = 0; i < Animators->Count; ++i)
    if (TAnimatorBase* member = AsAnimator(Animators->Items[i])) member->Start();
}

void TAnimatorGroup::Stop() {
  TAnimatorBase::Stop();
  for (int32_t i = 0; i < Animators->Count; ++i)
    if (TAnimatorBase* member = AsAnimator(Animators->Items[i])) member->Stop();
  // OnStop runs after every member is stopped, whether the group stopped on time, because its
  // members finished, or through an outside Stop.
  ExecuteAll(OnStop);
}

// ---- TAnimatorWithTargetBase ------------------------------------------

void TAnimatorWithTargetBase::DeclareProperties(TJPropertyList& list) {
  TAnimatorBase::DeclareProperties(list);
  AddProperty(list, "Target", OffsetOf(&Target), pkPropertyRef);
}

void TAnimatorWithTargetBase::Start() {
  TAnimatorBase::Start();
  // Resolved at each start, so a changed Target takes effect only on the next Start; a null result
  // means nothing is written.
  TargetAddress = PropertyRefElement(Target);
}

// ---- TAnimatorSimple --------------------------------------------------

void TAnimatorSimple::DeclareProperties(TJPropertyList& list) {
  TAnimatorWithTargetBase::DeclareProperties(list);
  AddProperty(list, "FromValue", OffsetOf(&FromValue), pkFloat);
  AddProperty(list, "FromMode", OffsetOf(&FromMode), pkByte);
  AddProperty(list, "ToValue", OffsetOf(&ToValue), pkFloat);
  AddProperty(list, "Smooth", OffsetOf(&Smooth), pkBoolean);
  AddProperty(list, "PingPong", OffsetOf(&PingPong), pkBoolean);
  AddProperty(list, "Repeats", OffsetOf(&Repeats), pkInteger);
}

void TAnimatorSimple::Start() {
  TAnimatorWithTargetBase::Start();
  if (FromMode == fmFixedStart) {
    ActualFrom = FromValue;
    if (TargetAddress) *TargetAddress = FromValue;
  } else if (FromMode == fmCurrentStart && TargetAddress) {
    ActualFrom = *TargetAddress;
  }  // other modes (or no target) keep the previous ActualFrom
  Forward = true;
  // Only the first cycle waits for StartDelay; later cycles begin at the ElapsedTime that ended
  // the previous one.
  CycleStart = StartDelay;
  CycleCount = 0;
}

bool TAnimatorSimple::UpdateLocalTime() {
  float t = ElapsedTime - CycleStart;
  if (t < 0) return false;
  if (Duration != 0 && t > Duration) {
    if (Forward && PingPong) {
      Forward = false;
      CycleStart = ElapsedTime;
      t = 0;
    } else if (++CycleCount > Repeats && Repeats != -1) {
      Stop();  // t stays beyond Duration: the last value is applied below
    } else {
      Forward = true;
      CycleStart = ElapsedTime;
      t = 0;
    }
  }
  LocalTime = t;
  return true;
}

void TAnimatorSimple::ApplyValue() {
  if (!TargetAddress) return;
  // With Duration 0, a stays at 1, so the target is set to ToValue on every frame.
  float a = Duration != 0 ? LocalTime / Duration : 1.0f;
  // The smooth curve is evaluated from the nearer end, so it is symmetric.
  if (Smooth) a = a < 0.5f ? SmoothStep(0, 1, a) : 1.0f - SmoothStep(0, 1, 1.0f - a);
  if (!Forward) a = 1.0f - a;
  *TargetAddress = ActualFrom + (ToValue - ActualFrom) * a;
}

// ---- TStartAnimator ---------------------------------------------------

void TStartAnimator::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Animator", OffsetOf(&Animator), pkComponentRef).Holds<TAnimatorBase>();
}

void TStartAnimator::Execute() {
  // Start also restarts an animator that is running or finished from time zero.
  if (TAnimatorBase* animator = AsAnimator(Animator)) animator->Start();
}

}  // namespace vanu
