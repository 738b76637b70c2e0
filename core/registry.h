// The component registry: maps the one-byte class ids of the project stream
// to component classes, and each class to its descriptor list. Every
// subsystem registers its classes from its init function at start-up.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "core/class_ids.h"
#include "core/command.h"
#include "core/component.h"

namespace vanu {

using TComponentFactory = TJComponent* (*)();

struct TJComponentInfo {
  TComponentFactory Factory = nullptr;  // allocates an unconstructed instance
  const std::type_info* Type = nullptr; // the exact class
  const char* Name = "";                // class name without its T/TJ prefix
  uint8_t ClassId = 0;
  bool IsCommand = false;               // derives from TCommand: ExecuteAll executes it
  // Acts on the running game (its clock, live models, collisions, input,
  // sound, states or screen): the class declares NeedsRunningGame.
  bool NeedsGame = false;
  // ExecuteAll and UpdateAll pass it by (see LeaveOutGameClasses).
  bool LeftOut = false;
  TJPropertyList* Properties = nullptr; // built on first use, kept for the run
};

// The registration in slot (id AND 127), null for reserved and unknown ids.
const TJComponentInfo* GetInfoById(int id);
// The registration of exactly c's class (a subclass does not match its parent).
const TJComponentInfo* GetInfoByClass(const TJComponent* c);
// The registration with this name, null when none.
const TJComponentInfo* GetInfoByName(const char* name);
// For a program that runs lists with no game around them (producing a
// bitmap in vanu-tool): every registered class that needs a running game is
// left out from then on, so a producer list that holds one (a SpawnModel, a
// Timer) makes its content without it instead of reaching for a game that
// is not there.
void LeaveOutGameClasses();
// Registers under slot (id AND 127), replacing an earlier registration of
// another class; registering the same class again changes nothing.
void RegisterComponentInfo(const TJComponentInfo& info);

template <class T>
TJComponent* NewComponentOf() {
  return new T;
}

template <class T>
void RegisterComponentClass(int id, const char* name) {
  TJComponentInfo info;
  info.Factory = &NewComponentOf<T>;
  info.Type = &typeid(T);
  info.Name = name;
  info.ClassId = static_cast<uint8_t>(id & 127);
  info.IsCommand = std::is_base_of_v<TCommand, T>;
  if constexpr (requires { T::NeedsRunningGame; }) info.NeedsGame = T::NeedsRunningGame;
  RegisterComponentInfo(info);
}

// Registers T under its id in the class-id table, with the table's name.
template <class T>
void RegisterComponentClass(TClassId id) {
  RegisterComponentClass<T>(static_cast<int>(id), ClassIdName(id));
}

// Creates a component of a registered class: construction with defaults,
// appended to ownerList when given.
TJComponent* CreateComponent(const TJComponentInfo& info, TJComponentList* ownerList);

}  // namespace vanu
