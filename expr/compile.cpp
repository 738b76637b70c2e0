#include "expr/compile.h"

#include <algorithm>
#include <memory>

#include "core/fatal.h"
#include "expr/code_check.h"
#include "expr/library.h"
#include "expr/translate.h"

namespace vanu {

namespace {

// Decodes every element of the list into out.Instructions.
std::string DecodeList(TJComponentList* list, TCompiledCode& out) {
  out.Source = list;
  out.SourceCount = list->Count;
  out.Instructions.assign(list->Count, TInstruction{});
  for (int32_t i = 0; i < list->Count; ++i) {
    const TJComponent* c = list->Get(i);
    if (!IsInstruction(c)) return DescribeFault(*list, i, "is not an instruction");
    std::string fault = static_cast<const TExpBase*>(c)->Decode(i, out.Instructions[i]);
    if (!fault.empty()) return DescribeFault(*list, i, fault);
  }
  return {};
}

bool NamesStorage(TOpcode op) {
  return op == opLoad4 || op == opLoad1 || op == opPushAddress4 || op == opPushAddress1 || op == opArrayRead ||
         op == opArrayWrite;
}

// Where each address `origin` names lies in `code`, sorted by the former.
using TAddressMap = std::vector<std::pair<const void*, const void*>>;

// True when `code` decoded just like `origin` but for the storage and arrays
// they name, and the two name them in the same pattern (one place of one is
// always the same place of the other); fills `map`.
bool DecodedAlike(const TCompiledCode& origin, const TCompiledCode& code, TAddressMap& map,
                  std::vector<const void*>& targets) {
  if (origin.Instructions.size() != code.Instructions.size()) return false;
  map.clear();
  for (size_t i = 0; i < code.Instructions.size(); ++i) {
    const TInstruction &a = origin.Instructions[i], &b = code.Instructions[i];
    if (a.Op != b.Op || a.Flags != b.Flags || a.A != b.A) return false;
    if (NamesStorage(a.Op))
      map.emplace_back(a.B.Address, b.B.Address);
    else if (a.Op == opPush && a.B.Bits != b.B.Bits)
      return false;
  }
  std::sort(map.begin(), map.end());
  map.erase(std::unique(map.begin(), map.end()), map.end());
  for (size_t i = 1; i < map.size(); ++i)
    if (map[i].first == map[i - 1].first) return false;
  targets.clear();
  for (const auto& [from, to] : map) targets.push_back(to);
  std::sort(targets.begin(), targets.end());
  return std::adjacent_find(targets.begin(), targets.end()) == targets.end();
}

// `origin`'s constants and steps, their addresses moved to `code`'s places
// (stack cells and built-in functions are the same for every list).
void TakeSteps(const TCompiledCode& origin, TCompiledCode& code, const TAddressMap& map) {
  code.Constants.reserve(origin.Constants.capacity());
  code.Constants = origin.Constants;
  code.Steps = origin.Steps;
  const auto* constants = reinterpret_cast<const char*>(origin.Constants.data());
  const size_t constantBytes = 4 * origin.Constants.size();
  auto move = [&](const void* p) -> const void* {
    const auto* at = static_cast<const char*>(p);
    if (at >= constants && at < constants + constantBytes)
      return reinterpret_cast<const char*>(code.Constants.data()) + (at - constants);
    const auto found = std::lower_bound(map.begin(), map.end(), std::make_pair(p, static_cast<const void*>(nullptr)));
    return found != map.end() && found->first == p ? found->second : p;
  };
  for (TStep& s : code.Steps) {
    s.Dst = const_cast<void*>(move(s.Dst));
    s.A = move(s.A);
    s.B = move(s.B);
  }
}

// The stack shapes the check hands to the translation and the addresses a
// copy's steps move to, kept from one list to the next (one per thread) so
// that they cost no allocation.
thread_local std::vector<TStackShape> ShapeScratch;
thread_local TAddressMap AddressScratch;
thread_local std::vector<const void*> TargetScratch;

}  // namespace

std::string CompileCode(TJComponentList* list, TCompiledCode& out, std::vector<int32_t>* depths) {
  std::string fault = DecodeList(list, out);
  if (!fault.empty()) return fault;
  std::vector<TStackShape>& shapes = ShapeScratch;
  fault = CheckCode(out, *list, shapes);
  if (depths) {
    depths->clear();
    for (const TStackShape& shape : shapes) depths->push_back(shape.Depth);
  }
  if (fault.empty()) TranslateCode(out, shapes);
  if (shapes.capacity() > (size_t{1} << 17)) shapes = {};  // only a huge list needed that many
  return fault;
}

const TCompiledCode& RebuildCompiledCode(TJComponentList* list) {
  auto code = std::make_shared<TCompiledCode>();
  auto* first = IsInstruction(list->Items[0]) ? static_cast<TExpBase*>(list->Items[0]) : nullptr;
  const std::shared_ptr<const TCompiledCode> origin = first ? std::move(first->Origin) : nullptr;
  if (origin && DecodeList(list, *code).empty() && DecodedAlike(*origin, *code, AddressScratch, TargetScratch)) {
    TakeSteps(*origin, *code, AddressScratch);
  } else {
    std::string fault = CompileCode(list, *code, nullptr);
    if (!fault.empty()) FatalError("malformed expression code: " + fault);
  }
  if (AddressScratch.capacity() > (size_t{1} << 16)) AddressScratch = {}, TargetScratch = {};
  first->Compiled = std::move(code);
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
