#include "expr/compile.h"

#include <memory>

#include "core/fatal.h"
#include "expr/code_check.h"
#include "expr/library.h"
#include "expr/translate.h"

namespace vanu {

namespace {
// The stack shapes the check hands to the translation, kept from one list to
// the next (one per thread) so that they cost no allocation.
thread_local std::vector<TStackShape> ShapeScratch;
}  // namespace

std::string CompileCode(TJComponentList* list, TCompiledCode& out, std::vector<int32_t>* depths) {
  out.Source = list;
  out.SourceCount = list->Count;
  out.Instructions.assign(list->Count, TInstruction{});
  for (int32_t i = 0; i < list->Count; ++i) {
    const TJComponent* c = list->Get(i);
    if (!IsInstruction(c)) return DescribeFault(*list, i, "is not an instruction");
    std::string fault = static_cast<const TExpBase*>(c)->Decode(i, out.Instructions[i]);
    if (!fault.empty()) return DescribeFault(*list, i, fault);
  }
  std::vector<TStackShape>& shapes = ShapeScratch;
  std::string fault = CheckCode(out, *list, shapes);
  if (depths) {
    depths->clear();
    for (const TStackShape& shape : shapes) depths->push_back(shape.Depth);
  }
  if (fault.empty()) TranslateCode(out, shapes);
  if (shapes.capacity() > (size_t{1} << 17)) shapes = {};  // only a huge list needed that many
  return fault;
}

const TCompiledCode& RebuildCompiledCode(TJComponentList* list) {
  auto code = std::make_unique<TCompiledCode>();
  std::string fault = CompileCode(list, *code, nullptr);
  if (!fault.empty()) FatalError("malformed expression code: " + fault);
  auto* first = static_cast<TExpBase*>(list->Items[0]);
  delete first->Compiled;
  first->Compiled = code.release();
  list->Changed = false;
  return *first->Compiled;
}

void ForEachCodeList(TJComponent* root, const std::function<void(TJComponentList*)>& visit) {
  const bool isLibrary = dynamic_cast<TJLibrary*>(root) != nullptr;
  const TJPropertyList& props = GetProperties(root);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    if (p->Global) continue;
    void* storage = PropertyAddress(root, p);
    if (p->Kind == pkInlineComponent) {
      if (auto* inner = *static_cast<TJComponent**>(storage)) ForEachCodeList(inner, visit);
    } else if (p->Kind == pkComponentList) {
      TJComponentList* list = *static_cast<TJComponentList**>(storage);
      for (int32_t j = 0; j < list->Count; ++j) ForEachCodeList(list->Get(j), visit);
    } else if (p->Kind == pkExpressionCode && !isLibrary) {
      TJComponentList* code = *static_cast<TJComponentList**>(storage);
      if (code->Count > 0) visit(code);
    }
  }
}

void CheckAllCode(TJComponent* root) {
  ForEachCodeList(root, [](TJComponentList* code) { CompiledCode(code); });
}

}  // namespace vanu
