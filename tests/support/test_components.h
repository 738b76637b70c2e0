// Component classes used only by tests: one declaring every property kind,
// and classes with eight and nine stored descriptors. They are registered
// under ids the product leaves reserved.
#pragma once

#include <string>
#include <vector>

#include "core/class_ids.h"
#include "core/command.h"
#include "core/component.h"
#include "core/content.h"

namespace vanu::test {

constexpr int AllKindsId = FirstTestClassId;
constexpr int EightStoredId = FirstTestClassId + 1;
constexpr int NineStoredId = FirstTestClassId + 2;
constexpr int LoggingCommandId = FirstTestClassId + 3;

// Every kind in kind order (RefId first), then a run-time value and a
// property that is not cloned.
class TAllKinds : public TJComponent {
 public:
  float Float = 0;
  float Scalar = 0;
  TRectF Rect{};
  TColorF Color{};
  const char* String = nullptr;
  TJComponent* Ref = nullptr;
  int32_t Integer = 0;
  TJPropertyRef PropRef{};
  TVector3F Vector{};
  TJComponentList* List = nullptr;
  uint8_t Byte = 0;
  TJComponent* Inline = nullptr;
  uint8_t Flag = 0;            // boolean, declared true (255)
  TJComponentList* Code = nullptr;
  TJBinary Blob{};
  float RunTime = 0;           // NotStored
  int32_t Uncloned = 0;        // NotCloned, default 5
  TJComponent* Group = nullptr;// holds TLogicalGroup only

  void DeclareProperties(TJPropertyList& list) override;
};

// 8 and 9 stored descriptors (RefId plus 7 or 8 integers).
class TEightStored : public TJComponent {
 public:
  int32_t Values[8] = {};
  void DeclareProperties(TJPropertyList& list) override;
};
class TNineStored : public TEightStored {
 public:
  int32_t Ninth = 0;
  void DeclareProperties(TJPropertyList& list) override;
};

// A command that appends its Tag to a shared log when executed, updated or
// destroyed.
class TLoggingCommand : public TCommand {
 public:
  int32_t Tag = 0;
  static std::vector<std::string> Log;
  ~TLoggingCommand() override;
  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
  void Update() override;
};

// Registers the core's classes and the test classes (idempotent).
void RegisterTestComponents();

// Creates a component of a registered class by id.
TJComponent* Make(int classId, TJComponentList* owner = nullptr);

template <class T>
T* MakeAs(int classId, TJComponentList* owner = nullptr) {
  return static_cast<T*>(Make(classId, owner));
}

// The descriptor of c's class with this name.
const TJProperty* PropertyNamed(TJComponent* c, const char* name);

}  // namespace vanu::test
