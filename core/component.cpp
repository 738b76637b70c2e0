#include "core/component.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/assert.h"
#include "core/command.h"
#include "core/component_path.h"
#include "core/fatal.h"
#include "core/registry.h"

namespace vanu {

void TJComponent::DeclareProperties(TJPropertyList& list) {
  AddProperty(list, "RefId", OffsetOf(&RefId), pkInteger).SetNotCloned();
}

namespace {

bool IsZero(const TJPropertyValue& v) {
  for (uint8_t b : v.Bytes)
    if (b) return false;
  return true;
}

TJComponentList** ListSlot(TJComponent* c, const TJProperty* p) {
  return static_cast<TJComponentList**>(PropertyAddress(c, p));
}

}  // namespace

void TJComponent::Create(TJComponentList* ownerList) {
  if (!Info) Info = GetInfoByClass(this);
  for (int32_t i = 0, n = GetProperties(this).Count; i < n; ++i) {
    const TJProperty* p = GetProperties(this).Get(i);
    if (p->Kind == pkComponentList) *ListSlot(this, p) = new TJComponentList(this);
    if (p->Kind == pkExpressionCode) *ListSlot(this, p) = new TJComponentList(nullptr);
    if (!IsZero(p->DefaultValue)) SetProperty(this, p, p->DefaultValue);
  }
  if (ownerList) AddComponent(ownerList, this);
}

TJComponentList::TJComponentList(TJComponent* owner) : OwnerComponent(owner) {}

// Takes the last component off directly: removing it by search would make
// destroying a long list quadratic.
TJComponentList::~TJComponentList() {
  while (Count > 0) {
    TJComponent* c = Items[--Count];
    c->OwnerList = nullptr;
    DestroyComponent(c);
  }
}

TJPropertyList& GetProperties(const TJComponent* c) {
  const TJComponentInfo* info = c->Info ? c->Info : GetInfoByClass(c);
  if (!info) FatalError("component class is not registered");
  if (!info->Properties) {
    auto* list = new TJPropertyList;
    const_cast<TJComponent*>(c)->DeclareProperties(*list);
    const_cast<TJComponentInfo*>(info)->Properties = list;
  }
  return *info->Properties;
}

void* PropertyAddress(TJComponent* c, const TJProperty* p, int32_t index) {
  char* base = p->Global ? static_cast<char*>(p->Global) : reinterpret_cast<char*>(c) + p->Offset;
  return index > 0 ? base + 4 * static_cast<ptrdiff_t>(index) : base;
}

float* PropertyRefElement(const TJPropertyRef& ref) {
  if (!ref.Component || !ref.Property || ref.Index < 0) return nullptr;
  if (ref.Index >= PropertyElementCount(ref.Property->Kind)) return nullptr;
  return static_cast<float*>(PropertyAddress(ref.Component, ref.Property, ref.Index));
}

bool ReadPropertyRefNumber(const TJPropertyRef& ref, float& number) {
  const float* element = PropertyRefElement(ref);
  if (!element) return false;
  if (ref.Property->Kind == pkInteger) {
    int32_t whole = 0;
    std::memcpy(&whole, element, sizeof whole);
    number = static_cast<float>(whole);
  } else {
    number = *element;
  }
  return true;
}

void GetProperty(TJComponent* c, const TJProperty* p, TJPropertyValue& value) {
  VANU_ASSERT(p->Kind < PropertyKindCount);  // kinds come from DeclareProperties, never from a block
  std::memcpy(value.Bytes, PropertyAddress(c, p), PropertyStorageSize(p->Kind));
}

void SetProperty(TJComponent* c, const TJProperty* p, const TJPropertyValue& value) {
  void* storage = PropertyAddress(c, p);
  switch (p->Kind) {
    case pkComponentList:
    case pkExpressionCode:
      break;  // the list object is fixed for the life of the component
    case pkInlineComponent: {
      auto** slot = static_cast<TJComponent**>(storage);
      if (*slot && *slot != value.Component) DestroyComponent(*slot);
      *slot = value.Component;
      break;
    }
    default:
      VANU_ASSERT(p->Kind < PropertyKindCount);
      std::memcpy(storage, value.Bytes, PropertyStorageSize(p->Kind));
  }
  Change(c);
}

void Change(TJComponent* c) {
  while (c) {
    c->Changed = true;
    TJComponentList* list = c->OwnerList;
    if (!list) return;
    list->Changed = true;
    c = list->OwnerComponent;
  }
}

void DestroyComponent(TJComponent* c) {
  if (!c) return;
  if (c->OwnerList) RemoveComponent(c->OwnerList, c);
  TJPropertyList& props = GetProperties(c);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    void* storage = PropertyAddress(c, p);
    if (p->Global) continue;  // engine globals are not the component's to free
    switch (p->Kind) {
      case pkComponentList:
      case pkExpressionCode:
        delete *static_cast<TJComponentList**>(storage);
        *static_cast<TJComponentList**>(storage) = nullptr;
        break;
      case pkInlineComponent:
        DestroyComponent(*static_cast<TJComponent**>(storage));
        *static_cast<TJComponent**>(storage) = nullptr;
        break;
      case pkBinary: {
        auto* blob = static_cast<TJBinary*>(storage);
        std::free(blob->Data);
        *blob = TJBinary{};
        break;
      }
      default:
        break;
    }
  }
  delete c;
}

void AddComponent(TJComponentList* list, TJComponent* c) {
  list->Add(c);
  c->OwnerList = list;
}

void RemoveComponent(TJComponentList* list, TJComponent* c) {
  c->OwnerList = nullptr;
  list->Remove(c);
}

namespace {

// Lists start other lists (a state switch runs OnEnter, which may switch
// state again); a project whose lists start each other without end would
// overflow the stack, so past this nesting the game ends instead.
constexpr int32_t MaxListRunDepth = 2048;
int32_t ListRunDepth = 0;
const TJComponent* RunningElement = nullptr;

// Also brings back the outer list's element when the inner list ends.
struct TListRun {
  const TJComponent* OuterElement = RunningElement;
  // Counted only once past the check: a trapped FatalError (core/fatal.h)
  // unwinds without running this run's destructor.
  TListRun() {
    // The element still running is the one whose list starts this one
    // again: naming it shows the author where the circle closes.
    if (ListRunDepth >= MaxListRunDepth)
      FatalError(DescribeComponent(RunningElement) + ": command lists start each other without end (more than " +
                 std::to_string(MaxListRunDepth) + " nested)");
    ++ListRunDepth;
  }
  ~TListRun() {
    --ListRunDepth;
    RunningElement = OuterElement;
  }
};

}  // namespace

// Count is read once; the second bound only guards against a list that
// loses elements while it runs, which well-formed games never do.
void ExecuteAll(TJComponentList* list) {
  TListRun run;
  for (int32_t i = 0, n = list->Count; i < n && i < list->Count; ++i) {
    TJComponent* c = list->Items[i];
    RunningElement = c;
    const TJComponentInfo* info = c->Info;
    if (info->LeftOut) continue;
    if (info->IsCommand)
      static_cast<TCommand*>(c)->Execute();
    else
      c->Update();
  }
}

void UpdateAll(TJComponentList* list) {
  TListRun run;
  for (int32_t i = 0, n = list->Count; i < n && i < list->Count; ++i) {
    TJComponent* c = list->Items[i];
    RunningElement = c;
    if (!c->Info->LeftOut) c->Update();
  }
}

const TJComponent* RunningListElement() { return RunningElement; }

// Cloning -----------------------------------------------------------------

namespace {

// One clone in progress. Components of the source subtree are numbered in
// pre-order through their RefId; Copies[id] pairs each with its copy.
struct TCloneState {
  struct TEntry {
    TJComponent* Source;
    TJComponent* Copy;
  };
  std::vector<TEntry> Ids{{nullptr, nullptr}};
  std::vector<TJComponent**> Fixups;  // first word of copied reference properties

  void Number(TJComponent* c);
  TJComponent* Copy(TJComponent* c);
  TJComponent* Redirect(TJComponent* target) const;
};

void TCloneState::Number(TJComponent* c) {
  c->RefId = static_cast<int32_t>(Ids.size());
  Ids.push_back({c, nullptr});
  TJPropertyList& props = GetProperties(c);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    if (p->Kind == pkComponentList || p->Kind == pkExpressionCode) {
      TJComponentList* list = *ListSlot(c, p);
      for (int32_t j = 0; j < list->Count; ++j) Number(list->Get(j));
    } else if (p->Kind == pkInlineComponent) {
      if (auto* inner = *static_cast<TJComponent**>(PropertyAddress(c, p))) Number(inner);
    }
  }
}

// The copy when target lies inside the cloned subtree (its RefId names its
// own entry), otherwise the target itself.
TJComponent* TCloneState::Redirect(TJComponent* target) const {
  if (!target || target->RefId <= 0 || static_cast<size_t>(target->RefId) >= Ids.size()) return target;
  const TEntry& e = Ids[target->RefId];
  return e.Source == target ? e.Copy : target;
}

TJComponent* TCloneState::Copy(TJComponent* c) {
  TJComponent* copy = CreateComponent(*c->Info, nullptr);
  Ids[c->RefId].Copy = copy;
  TJPropertyList& props = GetProperties(c);
  TJPropertyValue value;
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    if (p->NotCloned || p->Global) continue;
    GetProperty(c, p, value);
    switch (p->Kind) {
      case pkComponentRef:
      case pkPropertyRef:
        SetProperty(copy, p, value);
        if (value.Component && value.Component->RefId != 0)
          Fixups.push_back(static_cast<TJComponent**>(PropertyAddress(copy, p)));
        break;
      case pkComponentList:
      case pkExpressionCode: {
        TJComponentList* to = *ListSlot(copy, p);
        for (int32_t j = 0; j < value.List->Count; ++j) AddComponent(to, Copy(value.List->Get(j)));
        break;
      }
      case pkInlineComponent:
        value.Component = value.Component ? Copy(value.Component) : nullptr;
        SetProperty(copy, p, value);
        break;
      case pkBinary: {
        uint8_t* data = nullptr;
        if (value.Binary.Size > 0 && value.Binary.Data) {
          data = AllocateBinaryData(value.Binary.Size);
          std::memcpy(data, value.Binary.Data, value.Binary.Size);
        }
        value.Binary.Data = data;
        SetProperty(copy, p, value);
        break;
      }
      default:
        SetProperty(copy, p, value);
    }
  }
  copy->CopiedFrom(*c);
  return copy;
}

}  // namespace

TJComponent* Clone(TJComponent* c) {
  TCloneState state;
  state.Number(c);
  TJComponent* copy = state.Copy(c);
  for (TJComponent** slot : state.Fixups) *slot = state.Redirect(*slot);
  for (const auto& e : state.Ids)
    if (e.Source) e.Source->RefId = 0;
  return copy;
}

}  // namespace vanu
