// A fresh expression machine, a TJExpression whose code the test assembles,
// and variables that live as long as the test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "expr/code_builder.h"
#include "expr/expression.h"
#include "expr/machine.h"
#include "expr/variables.h"
#include "math/random.h"

namespace vanu::test {

class ExprTest : public testing::Test {
 protected:
  ExprTest() {
    RegisterTestComponents();
    InitExpressions();
    ResetExpressionMachine();
    RandomSeed = 0;
    Holder = MakeAs<TJExpression>(64);
  }
  ~ExprTest() override {
    for (TJComponent* c : Owned) DestroyComponent(c);
    DestroyComponent(Holder);
  }

  TCodeBuilder Code() { return TCodeBuilder(Holder->Code); }
  void Run() { ExecuteCode(Holder->Code); }
  TCell Result() const { return ExpressionMachine.ExpressionResult; }

  // Runs code built by `body` in a fresh list; returns ExpressionResult.
  template <class Body>
  TCell RunFresh(Body body) {
    auto* holder = MakeAs<TJExpression>(64);
    TCodeBuilder code(holder->Code);
    body(code);
    holder->Execute();
    DestroyComponent(holder);
    return Result();
  }

  // Runs code that yields the value `body` leaves on the stack, in the
  // compiled form of such code; returns the value.
  template <class Body>
  TCell Evaluate(Body body) {
    return RunFresh([&](TCodeBuilder& code) {
      code.BeginValue();
      body(code);
      code.EndValue();
    });
  }

  template <class T>
  T* Make(int classId) {
    T* c = MakeAs<T>(classId);
    Owned.push_back(c);
    return c;
  }
  TDefineVariable* Variable() { return Make<TDefineVariable>(73); }

  TJExpression* Holder = nullptr;
  std::vector<TJComponent*> Owned;
};

inline uint32_t Bits(float f) {
  TCell c;
  c.F = f;
  return c.U;
}

}  // namespace vanu::test
