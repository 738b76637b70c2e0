// The component model: the base of every game object, the owned component
// lists, and the generic operations driven by a class's descriptor list
// (construction with defaults, get/set by descriptor, change notification,
// cloning, destruction).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/array_list.h"
#include "core/property.h"

namespace vanu {

struct TJComponentInfo;
class TJComponent;
class TJComponentList;

class TJComponent {
 public:
  int32_t RefId = 0;                    // property 0; 0 outside loading and cloning
  bool Changed = false;                 // set by Change, cleared by whoever consumes it
  TJComponentList* OwnerList = nullptr; // the list holding this component
  const TJComponentInfo* Info = nullptr;// the class's registration, set by construction

  TJComponent() = default;
  TJComponent(const TJComponent&) = delete;
  TJComponent& operator=(const TJComponent&) = delete;
  // Frees run-time objects of the class only. Owned children, lists and
  // blobs are freed by DestroyComponent, which every owner uses.
  virtual ~TJComponent() = default;

  // Appends the class's descriptors, parent's first. Fields are
  // zero-initialised in the class; defaults are declared here only.
  // The order of the descriptors IS the project block's format: a value is
  // stored by its property's index. Add a property at the end of a class
  // nothing derives from; inserting, moving or retyping one (or adding one
  // to a parent) makes every older block misread (tests/tools/block_format.txt
  // pins the order).
  virtual void DeclareProperties(TJPropertyList& list);
  // Construction: creates the owned lists, applies the declared defaults and
  // appends the component to ownerList when given. Subclasses that own
  // run-time objects call this first, then create them.
  virtual void Create(TJComponentList* ownerList);
  virtual void Update() {}
  // Clone calls this on each copy once its properties are copied, before
  // references into the copied subtree are redirected: run-time state that
  // the copy may share with its source is handed over here.
  virtual void CopiedFrom(const TJComponent& /*source*/) {}

 protected:
  // Byte offset of a member of this instance, for DeclareProperties.
  ptrdiff_t OffsetOf(const void* field) const {
    return static_cast<const char*>(field) - reinterpret_cast<const char*>(this);
  }
};

// A list of components. It owns its components: destroying the list
// destroys them, last first; removing one from the list does not.
class TJComponentList : public TJArrayList<TJComponent> {
 public:
  TJComponent* OwnerComponent = nullptr;  // null for instruction lists
  bool Changed = false;

  explicit TJComponentList(TJComponent* owner = nullptr);
  ~TJComponentList() override;
};

// The class's descriptor list, built on first use.
TJPropertyList& GetProperties(const TJComponent* c);

// Storage of a property (Global storage when the descriptor has one); for an
// element index n > 0 the n-th 32-bit element after the start.
void* PropertyAddress(TJComponent* c, const TJProperty* p, int32_t index = 0);
// The 32-bit element a property reference names, when its property really
// holds that element (a float, integer, vector, colour or rect); null for an
// empty reference or one to any other kind, which a block may still carry.
float* PropertyRefElement(const TJPropertyRef& ref);
// The number a property reference names: a float element as it is, an
// integer (a score, a pass index) as its value. False, leaving `number`
// alone, where PropertyRefElement gives null.
bool ReadPropertyRefNumber(const TJPropertyRef& ref, float& number);
void GetProperty(TJComponent* c, const TJProperty* p, TJPropertyValue& value);
// Stores the value and calls Change. Lists store nothing; an inline
// component replaced by a different one is destroyed first.
void SetProperty(TJComponent* c, const TJProperty* p, const TJPropertyValue& value);
// Marks the component changed, and its list and the list's owner, up to the
// root or an instruction list.
void Change(TJComponent* c);

// A deep copy of c and everything it owns, attached to no list. References
// into the copied subtree point to the copies; others keep their target.
TJComponent* Clone(TJComponent* c);

// The destructor of the component model: removes c from its list, destroys
// owned lists, inline components and blobs, then deletes c. Never `delete` a
// component directly.
void DestroyComponent(TJComponent* c);

void AddComponent(TJComponentList* list, TJComponent* c);
void RemoveComponent(TJComponentList* list, TJComponent* c);
// Executes commands and updates everything else, in index order, passing by
// classes left out (LeftOut); elements appended while the list runs are not
// visited in this pass.
void ExecuteAll(TJComponentList* list);
void UpdateAll(TJComponentList* list);
// The element that the innermost running ExecuteAll or UpdateAll is at; null
// outside every list. Code has no owner of its own, so this is what names
// the code that was running when a stuck game is stopped.
const TJComponent* RunningListElement();

}  // namespace vanu
