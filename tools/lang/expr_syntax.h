// The syntax tree of the expression language, as the parser builds it and
// the code generator reads it. docs/expression-language.md describes the
// language; this is its shape after parsing, before names are resolved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expr/instructions.h"

namespace vanu {

// A place in the source text: line and column from 1, columns in bytes.
struct TSourcePosition {
  int32_t Line = 1;
  int32_t Column = 1;
};

// What the compiler reports about bad source text. Thrown inside the
// compiler, caught by its front door (tools/lang/expr_compiler.h).
struct TCodeError {
  TSourcePosition Position;
  std::string Message;
};

// The two value types of the language. Byte and boolean properties read and
// write as int.
enum class TValueType : uint8_t { Float, Int };

enum class TExprKind : uint8_t {
  Number,       // IntValue or FloatValue by Type
  Name,         // a local, a variable or a property: Path
  Element,      // an array cell: Path[0] names the array, Operands the indices
  Call,         // a function: Path[0] names it, Operands the arguments
  Negate,       // Operands[0]
  Not,          // Operands[0]
  Binary,       // a chain, left to right: Operands[0] Ops[0] Operands[1] Ops[1] ...
  And,          // short-circuit over Operands, two or more, left to right
  Or,
  Conditional,  // Operands[0] ? Operands[1] : Operands[2]
};

// Arithmetic and comparisons. The comparisons carry the numbers of the
// machine's jump conditions so that the generator can use them as they are.
enum class TBinaryOp : uint8_t {
  Less = jcLess,
  Greater = jcGreater,
  LessEqual = jcLessOrEqual,
  GreaterEqual = jcGreaterOrEqual,
  NotEqual = jcNotEqual,
  Equal = jcEqual,
  Add,
  Subtract,
  Multiply,
  Divide,
  Remainder,
};

inline bool IsComparison(TBinaryOp op) { return op <= TBinaryOp::Equal; }

struct TExpr {
  TExprKind Kind = TExprKind::Number;
  TSourcePosition Position;            // where the expression starts
  TValueType Type = TValueType::Int;   // Number only
  int64_t IntValue = 0;                // Number of type Int; range-checked by the generator
  float FloatValue = 0;                // Number of type Float
  // Binary: the operators of one precedence level between its operands, one
  // fewer than them. A chain a + b - c is one node, not a tree of pairs, so
  // that a chain of any length is compiled in one loop rather than by
  // recursion as deep as the chain is long.
  std::vector<TBinaryOp> Ops;
  std::vector<std::string> Path;       // Name: Ship.Position.x; Element and Call: one name
  std::vector<std::unique_ptr<TExpr>> Operands;
};

enum class TStmtKind : uint8_t {
  Block,     // Statements, in a scope of their own
  Declare,   // Declarators of type DeclaredType
  Assign,    // Target Op= Value; Op is Add..Remainder for a compound assignment
  Increment, // Target++ (Delta +1) or Target-- (Delta -1)
  Call,      // Value is a call whose result, if any, is dropped
  If,        // Value ? Then : Else (Else may be null)
  While,     // while (Value) Body
  For,       // for (Init; Value; Step) Body; each part may be null
  Break,
  Continue,
  Return,    // Value may be null
  Empty,
};

struct TDeclarator {
  std::string Name;
  TSourcePosition Position;
  std::unique_ptr<TExpr> Value;  // null: the local starts at 0
};

struct TStmt {
  TStmtKind Kind = TStmtKind::Empty;
  TSourcePosition Position;
  bool Compound = false;               // Assign: an operator assignment (+= ...)
  TBinaryOp Op = TBinaryOp::Add;       // Assign with Compound
  int32_t Delta = 1;                   // Increment
  TValueType DeclaredType = TValueType::Float;
  std::vector<TDeclarator> Declarators;
  std::unique_ptr<TExpr> Target;
  std::unique_ptr<TExpr> Value;
  std::unique_ptr<TStmt> Init, Step;   // For: run before the loop, after each pass
  std::unique_ptr<TStmt> Then, Else;   // If
  std::unique_ptr<TStmt> Body;         // While, For
  std::vector<std::unique_ptr<TStmt>> Statements;
};

// A function of a library, inlined where it is called.
struct TFunction {
  std::string Name;
  TSourcePosition Position;
  bool HasResult = true;  // false for void
  TValueType ResultType = TValueType::Float;
  std::vector<TDeclarator> Parameters;  // Value unused
  std::vector<TValueType> ParameterTypes;
  std::unique_ptr<TStmt> Body;          // a Block
};

// One source text: statements, or (in a library) function definitions.
struct TProgram {
  std::vector<std::unique_ptr<TStmt>> Statements;
  std::vector<std::unique_ptr<TFunction>> Functions;
  TSourcePosition End;  // just after the last token
};

}  // namespace vanu
