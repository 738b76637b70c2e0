#include "core/registry.h"

#include <cstring>

#include "core/assert.h"

namespace vanu {

namespace {
// Registrations live for the whole process, like the descriptor lists.
TJComponentInfo* Slots[ClassIdCount] = {};
}  // namespace

const TJComponentInfo* GetInfoById(int id) {
  int slot = id & 127;
  return slot < ClassIdCount ? Slots[slot] : nullptr;
}

const TJComponentInfo* GetInfoByClass(const TJComponent* c) {
  const std::type_info& type = typeid(*c);
  for (TJComponentInfo* info : Slots)
    if (info && *info->Type == type) return info;
  return nullptr;
}

const TJComponentInfo* GetInfoByName(const char* name) {
  for (TJComponentInfo* info : Slots)
    if (info && std::strcmp(info->Name, name) == 0) return info;
  return nullptr;
}

void LeaveOutGameClasses() {
  for (TJComponentInfo* info : Slots)
    if (info && info->NeedsGame) info->LeftOut = true;
}

void RegisterComponentInfo(const TJComponentInfo& info) {
  int slot = info.ClassId & 127;
  VANU_ASSERT(slot < ClassIdCount);
  // Registering a class again (init run twice) keeps the first registration,
  // which live components and the built descriptor list refer to.
  if (Slots[slot] && *Slots[slot]->Type == *info.Type) return;
  Slots[slot] = new TJComponentInfo(info);
}

TJComponent* CreateComponent(const TJComponentInfo& info, TJComponentList* ownerList) {
  TJComponent* c = info.Factory();
  c->Info = &info;
  c->Create(ownerList);
  return c;
}

}  // namespace vanu
