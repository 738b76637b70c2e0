/*
 * Drives the expression language's compilation: parsing, code generation and the machine's own
 * check. TCodeLibrary keeps each library source's parsed functions by name, and CheckSource later
 * compiles each one into a scratch list whose instructions are counted and destroyed.
 * CompileExpressionSource compiles statements into the caller's list and finds library functions
 * through the library it is given. Faults come back as TCodeError values, and a failed compile
 * leaves the caller's list empty.
 */
#include "tools/lang/expr_compiler.h"

#include "expr/compile.h"
#include "expr/opcodes.h"
#include "tools/lang/expr_builtins.h"
#include "tools/lang/expr_codegen.h"
#include "tools/lang/expr_parser.h"

namespace vanu {

namespace {

// Destroys the instructions last first, taking each off the end of the list
// itself: removal by search would make this quadratic in the list's length.
void Empty(TJComponentList* code) {
  while (code->Count > 0) {
    TJComponent* c = code->Get(code->Count - 1);
    code->RemoveAt(code->Count - 1);
    // Clears the component's link to the list it has just left before destroying it.
    c->OwnerList = nullptr;
    DestroyComponent(c);
  }
}

std::string TooLong(const std::string& what) {
  return what + " compiles to more than " + std::to_string(MaxCodeLength) + " instructions; a code list holds at most " +
         std::to_string(MaxCodeLength);
}

}  // namespace

bool TCodeLibrary::AddSource(const std::string& source, int32_t& number, TCodeError& error) {
  try {
    TProgram program = ParseLibrary(source);
    std::unordered_map<std::string, const TFunction*> added;
    for (const auto& f : program.Functions) {
      // A name already in the library, or earlier in this same source, is rejected; `added` joins
      // Functions only after the loop, so any throw leaves the library unchanged.
      if (Functions.count(f->Name) || added.count(f->Name))
        throw TCodeError{f->Position, "a function named '" + f->Name + "' is already defined"};
      if (FindBuiltinFunction(f->Name))
        throw TCodeError{f->Position, "'" + f->Name + "' is a built-in function"};
      added[f->Name] = f.get();
    }
    Functions.merge(added);
    Sources.push_back(std::move(program));
    // The source's index in Sources, which CheckSource takes back as its `number`.
    number = static_cast<int32_t>(Sources.size()) - 1;
    return true;
  } catch (const TCodeError& e) {
    error = e;
    return false;
  }
}

bool TCodeLibrary::CheckSource(int32_t number, const TComponentLookup& components, TCodeError& error) {
  // Lookups go back to this library, so a checked body can call functions from any source added so
  // far.
  const TCodeNames names{components, [this](const std::string& name) { return Find(name); },
                         [this] { return Names(); }};
  TJComponentList scratch;
  for (const auto& f : Sources[number].Functions) {
    bool checked = false;
    try {
      CheckFunction(*f, names, &scratch);
      checked = true;
    } catch (const TCodeError& e) {
      error = e;
    } catch (const TCodeTooLong&) {
      error = {f->Position, TooLong("'" + f->Name + "'")};
    }
    // Counted and emptied whether or not the check passed, so no function's instructions stay in
    // the scratch list.
    Checked += scratch.Count;
    Empty(&scratch);
    if (!checked) return false;
  }
  return true;
}

const TFunction* TCodeLibrary::Find(const std::string& name) const {
  auto found = Functions.find(name);
  return found == Functions.end() ? nullptr : found->second;
}

std::vector<std::string> TCodeLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, function] : Functions) names.push_back(name);
  return names;
}

bool CompileExpressionSource(const std::string& source, const TComponentLookup& components,
                             const TCodeLibrary* library, TJComponentList* code, TCodeError& error) {
  TCodeNames names{components, {}, {}};
  if (library) {
    names.FindFunction = [library](const std::string& name) { return library->Find(name); };
    names.FunctionNames = [library] { return library->Names(); };
  }
  try {
    const TProgram program = ParseStatements(source);
    try {
      GenerateCode(program, names, code);
    } catch (const TCodeTooLong&) {
      // Too-long code becomes a TCodeError with no position, so the outer handler reports it and
      // empties `code`.
      throw TCodeError{{}, TooLong("the code")};
    }
    // What the generator makes passes by construction; the machine's own
    // check stands guard over limits such as the stack's size.
    TCompiledCode compiled;
    // An empty list skips the machine's check and counts as passing; the compiled result is only
    // inspected for a fault.
    const std::string fault = code->Count > 0 ? CompileCode(code, compiled, nullptr) : std::string();
    if (!fault.empty()) throw TCodeError{{}, "the compiled code fails the machine's check: " + fault};
    return true;
  } catch (const TCodeError& e) {
    error = e;
    Empty(code);
    return false;
  }
}

}  // namespace vanu
