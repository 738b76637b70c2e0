/*
 * Declares the properties of the test-only component classes and registers them, with helpers that
 * create a component by class id and find a descriptor by name. Each DeclareProperties calls its
 * base class first, so inherited descriptors come before the class's own. Make registers every
 * class before each creation, which relies on registration being repeatable. TLoggingCommand
 * writes into one static Log that all instances share, so the log keeps the events of every
 * command in the order they happened.
 */
#include "support/test_components.h"

#include <cstring>

#include "core/core_init.h"
#include "core/registry.h"

namespace vanu::test {

std::vector<std::string> TLoggingCommand::Log;

void TAllKinds::DeclareProperties(TJPropertyList& list) {
  // The base's descriptors come first, so each property below sits after them in index order.
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Float", OffsetOf(&Float), pkFloat);
  AddProperty(list, "Scalar", OffsetOf(&Scalar), pkScalar);
  AddProperty(list, "Rect", OffsetOf(&Rect), pkRectF);
  AddProperty(list, "Color", OffsetOf(&Color), pkColorF);
  AddProperty(list, "String", OffsetOf(&String), pkString);
  AddProperty(list, "Ref", OffsetOf(&Ref), pkComponentRef);
  AddProperty(list, "Integer", OffsetOf(&Integer), pkInteger);
  AddProperty(list, "PropRef", OffsetOf(&PropRef), pkPropertyRef);
  AddProperty(list, "Vector", OffsetOf(&Vector), pkVector3F);
  AddProperty(list, "List", OffsetOf(&List), pkComponentList);
  AddProperty(list, "Byte", OffsetOf(&Byte), pkByte);
  AddProperty(list, "Inline", OffsetOf(&Inline), pkInlineComponent);
  // DefaultByte(255) makes Flag's declared default true, although the field itself starts at 0.
  AddProperty(list, "Flag", OffsetOf(&Flag), pkBoolean).DefaultByte(255);
  AddProperty(list, "Code", OffsetOf(&Code), pkExpressionCode);
  AddProperty(list, "Blob", OffsetOf(&Blob), pkBinary);
  AddProperty(list, "RunTime", OffsetOf(&RunTime), pkFloat).SetNotStored();
  // Default(5) is the declared default for Uncloned; SetNotCloned marks it as a value that clones
  // do not take over.
  AddProperty(list, "Uncloned", OffsetOf(&Uncloned), pkInteger).Default(int32_t{5}).SetNotCloned();
  AddProperty(list, "Group", OffsetOf(&Group), pkComponentRef).Holds<TLogicalGroup>();
}

void TEightStored::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  static const char* const names[] = {"V1", "V2", "V3", "V4", "V5", "V6", "V7"};
  // Seven integer descriptors, V1 to V7, over Values[0] to Values[6]; with the base's RefId they
  // make the eight the header names.
  for (int i = 0; i < 7; ++i) AddProperty(list, names[i], OffsetOf(&Values[i]), pkInteger);
}

void TNineStored::DeclareProperties(TJPropertyList& list) {
  // Starting from the parent's list puts Ninth last, after V7, giving nine stored descriptors.
  TEightStored::DeclareProperties(list);
  AddProperty(list, "Ninth", OffsetOf(&Ninth), pkInteger);
}

void TLoggingCommand::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Tag", OffsetOf(&Tag), pkInteger);
}

// Each entry is the event word and the Tag, as in "execute 3", so a test can check the order of
// events across several commands.
void TLoggingCommand::Execute() { Log.push_back("execute " + std::to_string(Tag)); }
TLoggingCommand::~TLoggingCommand() { Log.push_back("destroy " + std::to_string(Tag)); }
void TLoggingCommand::Update() { Log.push_back("update " + std::to_string(Tag)); }

void RegisterTestComponents() {
  InitCore();
  RegisterComponentClass<TAllKinds>(AllKindsId, "AllKinds");
  RegisterComponentClass<TEightStored>(EightStoredId, "EightStored");
  RegisterComponentClass<TNineStored>(NineStoredId, "NineStored");
  RegisterComponentClass<TLoggingCommand>(LoggingCommandId, "LoggingCommand");
}

// classId must name a registered class, since the info GetInfoById returns is dereferenced
// directly.
TJComponent* Make(int classId, TJComponentList* owner) {
  RegisterTestComponents();
  return CreateComponent(*GetInfoById(classId), owner);
}

const TJProperty* PropertyNamed(TJComponent* c, const char* name) {
  TJPropertyList& props = GetProperties(c);
  // Linear scan with an exact strcmp over all descriptors, inherited ones included; returns the
  // first match, or nullptr when no name matches.
  for (int32_t i = 0; i < props.Count; ++i)
    if (std::strcmp(props.Get(i)->Name, name) == 0) return props.Get(i);
  return nullptr;
}

}  // namespace vanu::test
