// The expression language's front door: source text in, instruction list
// out (docs/expression-language.md). Names of components come from the
// caller, so the project builder resolves them as it resolves every other
// reference; functions come from the project's libraries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/component.h"
#include "tools/lang/expr_emitter.h"
#include "tools/lang/expr_syntax.h"

namespace vanu {

// The component carrying a project name; null when none does.
using TComponentLookup = std::function<TJComponent*(const std::string& name)>;

// The functions defined in a project's libraries. Nothing runs a library's
// code as a whole: its functions are inlined wherever code calls them.
class TCodeLibrary {
 public:
  // Parses one library's source and adds its functions. Sets `number` for
  // CheckSource. On error adds nothing.
  bool AddSource(const std::string& source, int32_t& number, TCodeError& error);
  // Compiles every function of source `number` once, as if it were called,
  // so that faults in a body are reported where the body is written.
  bool CheckSource(int32_t number, const TComponentLookup& components, TCodeError& error);
  // The function of that name; null when none.
  const TFunction* Find(const std::string& name) const;
  // Every function's name.
  std::vector<std::string> Names() const;
  // Instructions the checks have generated so far, in all.
  int64_t CheckedLength() const { return Checked; }

 private:
  int64_t Checked = 0;
  std::vector<TProgram> Sources;
  std::unordered_map<std::string, const TFunction*> Functions;
};

// Compiles `source` into `code`, an empty code list; `library` may be null.
// On error returns false with `error` set and leaves `code` empty. Every
// list it makes passes the machine's load-time check.
bool CompileExpressionSource(const std::string& source, const TComponentLookup& components,
                             const TCodeLibrary* library, TJComponentList* code, TCodeError& error);

}  // namespace vanu
