// Compiling expression-language source against components the test makes
// and names, and running it on the real machine.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/registry.h"
#include "expr/expression.h"
#include "expr/machine.h"
#include "expr/variables.h"
#include "math/random.h"
#include "support/test_components.h"
#include "tools/lang/expr_compiler.h"
#include "tools/tool_test_support.h"

namespace vanu::test {

class ExprLanguageTest : public testing::Test {
 protected:
  ExprLanguageTest() {
    RegisterToolTestClasses();
    ResetExpressionMachine();
    RandomSeed = 0;
  }
  ~ExprLanguageTest() override {
    for (auto it = Owned.rbegin(); it != Owned.rend(); ++it) DestroyComponent(*it);
  }

  // A component of class id that code calls `name`.
  template <class T>
  T* Named(const std::string& name, int classId) {
    T* c = MakeAs<T>(classId);
    Owned.push_back(c);
    Names[name] = c;
    return c;
  }
  TAllKinds* AllKinds(const std::string& name) { return Named<TAllKinds>(name, AllKindsId); }
  TDefineArray* Array(const std::string& name, uint8_t valueKind, int32_t extent1, int32_t extent2 = 0,
                      int32_t extent3 = 0) {
    auto* a = Named<TDefineArray>(name, 86);
    a->ValueKind = valueKind;
    a->Dimensions = extent3 ? 2 : extent2 ? 1 : 0;
    a->Extent1 = extent1;
    a->Extent2 = extent2;
    a->Extent3 = extent3;
    return a;
  }

  TComponentLookup Lookup() {
    return [this](const std::string& name) -> TJComponent* {
      auto found = Names.find(name);
      return found == Names.end() ? nullptr : found->second;
    };
  }

  // The code list of a fresh TJExpression compiled from source; fails the
  // test on a compile error.
  TJComponentList* Compile(const std::string& source) {
    auto* holder = MakeAs<TJExpression>(64);
    Owned.push_back(holder);
    TCodeError error;
    EXPECT_TRUE(CompileExpressionSource(source, Lookup(), &Library, holder->Code, error))
        << error.Position.Line << ":" << error.Position.Column << ": " << error.Message << "\n" << source;
    return holder->Code;
  }

  // "line:column: message" of the error source gives, or "" when it compiles.
  std::string ErrorOf(const std::string& source) {
    TJComponentList code;
    TCodeError error;
    if (CompileExpressionSource(source, Lookup(), &Library, &code, error)) return "";
    EXPECT_EQ(code.Count, 0) << "instructions left behind by a failed compile of\n" << source;
    return std::to_string(error.Position.Line) + ":" + std::to_string(error.Position.Column) + ": " + error.Message;
  }

  void Run(const std::string& source) { ExecuteCode(Compile(source)); }

  // Runs code that returns a value; the value.
  float Evaluate(const std::string& source) {
    ExpressionMachine.ExpressionResult.F = -12345.0f;
    Run(source);
    EXPECT_EQ(ExpressionMachine.StackTop, 0) << source;
    return ExpressionMachine.ExpressionResult.F;
  }

  void AddLibrary(const std::string& source) {
    int32_t number = 0;
    TCodeError error;
    ASSERT_TRUE(Library.AddSource(source, number, error)) << error.Message;
    ASSERT_TRUE(Library.CheckSource(number, Lookup(), error))
        << error.Position.Line << ":" << error.Position.Column << ": " << error.Message;
  }

  std::map<std::string, TJComponent*> Names;
  std::vector<TJComponent*> Owned;
  TCodeLibrary Library;
};

}  // namespace vanu::test
