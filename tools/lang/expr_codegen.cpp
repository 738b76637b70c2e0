#include "tools/lang/expr_codegen.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "expr/builtins.h"
#include "expr/variables.h"
#include "tools/lang/expr_builtins.h"
#include "tools/lang/expr_constants.h"
#include "tools/lang/expr_emitter.h"
#include "tools/names/did_you_mean.h"
#include "tools/names/property_path.h"
#include "tools/names/text_values.h"

namespace vanu {

namespace {

TArithmetic ArithmeticOf(TBinaryOp op) {
  switch (op) {
    case TBinaryOp::Add: return arAdd;
    case TBinaryOp::Subtract: return arSubtract;
    case TBinaryOp::Multiply: return arMultiply;
    default: return arDivide;
  }
}

// The condition that holds exactly when `op` does not, NaN operands included.
TBinaryOp Inverse(TBinaryOp op) {
  switch (op) {
    case TBinaryOp::Less: return TBinaryOp::GreaterEqual;
    case TBinaryOp::GreaterEqual: return TBinaryOp::Less;
    case TBinaryOp::Greater: return TBinaryOp::LessEqual;
    case TBinaryOp::LessEqual: return TBinaryOp::Greater;
    case TBinaryOp::NotEqual: return TBinaryOp::Equal;
    default: return TBinaryOp::NotEqual;
  }
}

TValueType Promote(TValueType a, TValueType b) {
  return a == TValueType::Int && b == TValueType::Int ? TValueType::Int : TValueType::Float;
}

const char* TypeName(TValueType type) { return type == TValueType::Int ? "an int" : "a float"; }

TConstant Constant(TValueType type, int32_t value) {
  return type == TValueType::Int ? IntConstant(value) : FloatConstant(static_cast<float>(value));
}

// What a call calls: a conversion (int(x), float(x)), a built-in function
// or a library function.
struct TCallee {
  enum TKind : uint8_t { Conversion, Builtin, Library } Kind = Conversion;
  std::string Name;
  TBuiltinSignature Signature;          // the types, for every kind
  const TFunction* Function = nullptr;  // Library
};

// Where a name leads: a local, one 32-bit element of a property, or an
// array (whose cells the indices of an Element expression select).
struct TPlace {
  enum TKind : uint8_t { LocalCell, PropertyElement, ArrayCell } Kind = LocalCell;
  TValueType Type = TValueType::Float;
  int32_t Local = 0;
  TJPropertyRef Ref{};
  bool OneByte = false;  // byte and boolean properties: read as a byte, stored with TExpAssign1
  TDefineArray* ArrayComponent = nullptr;
};

// An array's cells hold ints when its ValueKind says so, floats otherwise.
TPlace ArrayPlace(TDefineArray* array) {
  TPlace place;
  place.Kind = TPlace::ArrayCell;
  place.Type = array->ValueKind == vkInteger ? TValueType::Int : TValueType::Float;
  place.ArrayComponent = array;
  return place;
}

// Emits a value again wherever code needs it once more.
using TEmitter = std::function<void()>;

class TGenerator {
 public:
  TGenerator(const TCodeNames& names, TJComponentList* code) : Names(names), Out(code) {}

  void Program(const TProgram& program);
  void Function(const TFunction& function);

 private:
  struct TLocal {
    std::string Name;
    TValueType Type;
    int32_t Index;
  };
  struct TLoop {
    int32_t Break;
    int32_t Continue;
  };
  // The code being generated: the list's own statements, or a function
  // inlined into them. Loops and locals of an enclosing routine are out of
  // reach of the routine inside it.
  struct TRoutine {
    const TFunction* Function;
    int32_t ReturnLabel;
    int32_t ResultLocal;  // -1 when it returns no value
    TValueType ResultType;
    size_t ScopeBase;
    size_t LoopBase;
  };
  const TCodeNames& Names;
  TCodeEmitter Out;
  std::vector<std::vector<TLocal>> Scopes;
  std::vector<TLoop> Loops;
  std::vector<TRoutine> Routines;
  int32_t NextLocal = 0;
  int32_t MaxLocals = 0;

  [[noreturn]] static void Fail(TSourcePosition at, const std::string& message) { throw TCodeError{at, message}; }

  // Locals are cells of the one frame; a block's locals and an expression's
  // temporaries give their cells back when they end.
  int32_t AllocateLocal() {
    MaxLocals = std::max(MaxLocals, NextLocal + 1);
    return NextLocal++;
  }
  void Declare(const std::string& name, TValueType type, int32_t index, TSourcePosition at) {
    for (const TLocal& local : Scopes.back())
      if (local.Name == name) Fail(at, "'" + name + "' is already declared in this block");
    Scopes.back().push_back({name, type, index});
  }
  const TLocal* FindLocal(const std::string& name) const {
    for (size_t s = Scopes.size(); s > Routines.back().ScopeBase; --s)
      for (const TLocal& local : Scopes[s - 1])
        if (local.Name == name) return &local;
    return nullptr;
  }

  // ---- Names --------------------------------------------------------------
  TJComponent* FindComponent(const std::string& name, TSourcePosition at) const;
  TPlace ResolveName(const TExpr& e) const;
  TPlace PropertyPlace(TJComponent* c, const std::vector<std::string>& path, TSourcePosition at) const;
  TPlace ResolveArray(const TExpr& e) const;
  TPlace ResolveTarget(const TExpr& e) const;
  TCallee ResolveCall(const TExpr& call) const;

  // ---- Expressions --------------------------------------------------------
  std::optional<TConstant> Fold(const TExpr& e) const;
  std::optional<TConstant> FoldStep(const TConstant& left, TBinaryOp op, const TExpr& right) const;
  TValueType TypeOf(const TExpr& e) const;
  TValueType ChainType(const TExpr& chain, size_t count) const;
  void RequireInt(const TExpr& e, const std::string& what) const;
  void PushConstant(const TConstant& c, TValueType want);
  void EmitValue(const TExpr& e, TValueType want);
  TValueType EmitNatural(const TExpr& e);
  void EmitChain(const TExpr& chain, size_t count, TValueType want);
  void Materialize(const TExpr& e, TValueType want);
  void TruthValue(int32_t isFalse, TValueType want);
  void Branch(const TExpr& e, bool jumpIfTrue, int32_t label);
  TEmitter Operand(const TExpr& e, TValueType type, bool reused);
  void Combine(TBinaryOp op, TValueType type, const TEmitter& left, const TEmitter& right);
  TEmitter Indices(const TExpr& element, bool reused);
  void Read(const TPlace& place, const TEmitter& indices);
  bool EmitCall(const TExpr& call);
  void Inline(const TFunction& f, const std::vector<int32_t>& parameters);

  // ---- Statements ---------------------------------------------------------
  void Statement(const TStmt& s);
  void Declaration(const TStmt& s);
  void If(const TStmt& s);
  void Block(const std::vector<std::unique_ptr<TStmt>>& statements);
  void Assign(const TExpr& target, const TBinaryOp* op, const TExpr& value);
  void Loop(const TStmt& s);
  void Return(const TStmt& s);
  bool CanComplete(const TStmt& s) const;
  bool IsForever(const TStmt& loop) const;
};

// ---- Names ------------------------------------------------------------------

TJComponent* TGenerator::FindComponent(const std::string& name, TSourcePosition at) const {
  TJComponent* c = Names.FindComponent(name);
  if (c) return c;
  const bool isFunction = FindBuiltinFunction(name) || (Names.FindFunction && Names.FindFunction(name));
  Fail(at, "unknown name '" + name + "'" + (isFunction ? "; it is a function: call it as " + name + "(...)" : ""));
}

TPlace TGenerator::ResolveName(const TExpr& e) const {
  const std::vector<std::string>& path = e.Path;
  if (const TLocal* local = FindLocal(path[0])) {
    if (path.size() > 1) Fail(e.Position, "'" + path[0] + "' is a local; it has no properties");
    TPlace place;
    place.Type = local->Type;
    place.Local = local->Index;
    return place;
  }
  TJComponent* c = FindComponent(path[0], e.Position);
  if (path.size() > 3) Fail(e.Position, "too many parts; expected Name.Property or Name.Property.element");
  if (path.size() > 1) return PropertyPlace(c, path, e.Position);
  // A variable stands for its value, an array for its cells.
  if (auto* variable = dynamic_cast<TDefineVariable*>(c))
    return PropertyPlace(c, {path[0], variable->ValueKind == vkInteger ? "IntValue" : "Value"}, e.Position);
  if (auto* array = dynamic_cast<TDefineArray*>(c)) return ArrayPlace(array);
  Fail(e.Position, "'" + path[0] + "' is " + WithArticle(c->Info->Name) + "; name one of its properties, as in " + path[0] +
                       ".Property");
}

TPlace TGenerator::PropertyPlace(TJComponent* c, const std::vector<std::string>& path, TSourcePosition at) const {
  TPlace place;
  place.Kind = TPlace::PropertyElement;
  const std::string* element = path.size() == 3 ? &path[2] : nullptr;
  const std::string fault = ResolvePropertyPath(c, path[0], path[1], element, place.Ref);
  if (!fault.empty()) Fail(at, fault);
  const TPropertyKind kind = place.Ref.Property->Kind;
  const std::string name = path[0] + "." + path[1];
  switch (kind) {
    case pkFloat:
    case pkScalar:
      return place;
    case pkInteger:
      place.Type = TValueType::Int;
      return place;
    case pkByte:
    case pkBoolean:
      place.Type = TValueType::Int;
      place.OneByte = true;
      return place;
    case pkVector3F:
    case pkColorF:
    case pkRectF:
      if (!element) {
        int32_t count = 0;
        const char* const* names = ElementNames(kind, count);
        std::string choices;
        for (int32_t i = 0; i < count; ++i) choices += (i ? ", " : "") + name + "." + names[i];
        Fail(at, name + " is " + PropertyKindInfo(kind).Described + "; name one of its elements: " + choices);
      }
      return place;
    default:
      Fail(at, name + " is " + PropertyKindInfo(kind).Described + "; code reads and writes numbers only");
  }
}

TPlace TGenerator::ResolveArray(const TExpr& e) const {
  const std::string& name = e.Path[0];
  if (FindLocal(name)) Fail(e.Position, "'" + name + "' is a local, not an array");
  TJComponent* c = FindComponent(name, e.Position);
  auto* array = dynamic_cast<TDefineArray*>(c);
  if (!array) Fail(e.Position, "'" + name + "' is " + WithArticle(c->Info->Name) + ", not an array");
  const int32_t count = ArrayIndexCount(array->Dimensions);
  if (static_cast<int32_t>(e.Operands.size()) != count)
    Fail(e.Position, "'" + name + "' takes " + std::to_string(count) + (count == 1 ? " index" : " indices") +
                         ", got " + std::to_string(e.Operands.size()));
  return ArrayPlace(array);
}

TPlace TGenerator::ResolveTarget(const TExpr& e) const {
  if (e.Kind == TExprKind::Element) return ResolveArray(e);
  if (e.Kind != TExprKind::Name)
    Fail(e.Position, "this cannot be assigned; expected a local, a property or an array cell");
  const TPlace place = ResolveName(e);
  if (place.Kind == TPlace::ArrayCell)
    Fail(e.Position, "'" + e.Path[0] + "' is an array; assign one of its cells, as in " + e.Path[0] + "[i]");
  return place;
}

TCallee TGenerator::ResolveCall(const TExpr& call) const {
  const std::string& name = call.Path[0];
  TCallee callee;
  callee.Name = name;
  if (name == "int" || name == "float") {
    // The argument is taken as the type it converts to: EmitValue converts.
    callee.Signature.Result = name == "int" ? TValueType::Int : TValueType::Float;
    callee.Signature.Parameters = {callee.Signature.Result};
    return callee;
  }
  if (std::optional<TBuiltinSignature> builtin = FindBuiltinFunction(name)) {
    callee.Kind = TCallee::Builtin;
    callee.Signature = *builtin;
    return callee;
  }
  const TFunction* f = Names.FindFunction ? Names.FindFunction(name) : nullptr;
  if (!f) {
    std::vector<std::string> known = {"int", "float"};
    for (int32_t id = 0; id < BuiltinFunctionCount; ++id) known.push_back(BuiltinFunctions[id].Name);
    if (Names.FunctionNames)
      for (const std::string& function : Names.FunctionNames()) known.push_back(function);
    Fail(call.Position, "unknown function '" + name + "'" + DidYouMean(name, known));
  }
  callee.Kind = TCallee::Library;
  callee.Function = f;
  callee.Signature.Parameters = f->ParameterTypes;
  callee.Signature.HasResult = f->HasResult;
  callee.Signature.Result = f->ResultType;
  return callee;
}

// ---- Expressions ------------------------------------------------------------

// The value of a constant expression, computed as the machine would.
std::optional<TConstant> TGenerator::Fold(const TExpr& e) const {
  const auto& ops = e.Operands;
  switch (e.Kind) {
    case TExprKind::Number:
      if (e.Type == TValueType::Float) return FloatConstant(e.FloatValue);
      if (e.IntValue > INT32_MAX || e.IntValue < INT32_MIN)
        Fail(e.Position, "the integer " + std::to_string(e.IntValue) + " lies beyond the int range");
      return IntConstant(static_cast<int32_t>(e.IntValue));
    case TExprKind::Negate:
      if (auto c = Fold(*ops[0])) return Negate(*c);
      return std::nullopt;
    case TExprKind::Not:
      if (auto c = Fold(*ops[0])) return IntConstant(IsTrue(*c) ? 0 : 1);
      return std::nullopt;
    case TExprKind::And:
    case TExprKind::Or: {
      // && holds when every operand does, || when any does.
      const bool isAnd = e.Kind == TExprKind::And;
      bool value = isAnd;
      for (const auto& op : ops) {
        const std::optional<TConstant> c = Fold(*op);
        if (!c) return std::nullopt;
        value = isAnd ? value && IsTrue(*c) : value || IsTrue(*c);
      }
      return IntConstant(value ? 1 : 0);
    }
    case TExprKind::Binary: {
      std::optional<TConstant> value = Fold(*ops[0]);
      for (size_t i = 1; value && i < ops.size(); ++i) value = FoldStep(*value, e.Ops[i - 1], *ops[i]);
      return value;
    }
    case TExprKind::Conditional: {
      auto c = Fold(*ops[0]), a = Fold(*ops[1]), b = Fold(*ops[2]);
      if (!c || !a || !b) return std::nullopt;
      return ConvertConstant(IsTrue(*c) ? *a : *b, Promote(a->Type, b->Type));
    }
    case TExprKind::Call:
      if ((e.Path[0] == "int" || e.Path[0] == "float") && ops.size() == 1)
        if (auto c = Fold(*ops[0]))
          return ConvertConstant(*c, e.Path[0] == "int" ? TValueType::Int : TValueType::Float);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// left op right, when right is constant too and the machine's answer is known.
std::optional<TConstant> TGenerator::FoldStep(const TConstant& left, TBinaryOp op, const TExpr& right) const {
  const std::optional<TConstant> b = Fold(right);
  if (!b) return std::nullopt;
  const TValueType type = Promote(left.Type, b->Type);
  return FoldBinary(op, *ConvertConstant(left, type), *ConvertConstant(*b, type));
}

// The type of the chain's first `count` operands combined; comparisons give ints.
TValueType TGenerator::ChainType(const TExpr& chain, size_t count) const {
  TValueType type = TypeOf(*chain.Operands[0]);
  for (size_t i = 1; i < count; ++i)
    type = IsComparison(chain.Ops[i - 1]) ? TValueType::Int : Promote(type, TypeOf(*chain.Operands[i]));
  return type;
}

TValueType TGenerator::TypeOf(const TExpr& e) const {
  const auto& ops = e.Operands;
  switch (e.Kind) {
    case TExprKind::Number:
      return e.Type;
    case TExprKind::Name: {
      const TPlace place = ResolveName(e);
      if (place.Kind == TPlace::ArrayCell)
        Fail(e.Position, "'" + e.Path[0] + "' is an array; read one of its cells, as in " + e.Path[0] + "[i]");
      return place.Type;
    }
    case TExprKind::Element:
      return ResolveArray(e).Type;
    case TExprKind::Call: {
      const TCallee callee = ResolveCall(e);
      if (!callee.Signature.HasResult) Fail(e.Position, "'" + callee.Name + "' gives no value; call it as a statement");
      return callee.Signature.Result;
    }
    case TExprKind::Negate:
      return TypeOf(*ops[0]);
    case TExprKind::Binary:
      return ChainType(e, ops.size());
    case TExprKind::Conditional:
      return Promote(TypeOf(*ops[1]), TypeOf(*ops[2]));
    default:  // !, && and || give 1 or 0
      return TValueType::Int;
  }
}

// Indices and int parameters take ints only: a float there is more likely
// a mistake than a value to truncate, and int() says so when it is not.
void TGenerator::RequireInt(const TExpr& e, const std::string& what) const {
  if (TypeOf(e) != TValueType::Int)
    Fail(e.Position, what + " must be an int, got a float; write int(...) to truncate it");
}

void TGenerator::PushConstant(const TConstant& c, TValueType want) {
  if (std::optional<TConstant> converted = ConvertConstant(c, want)) {
    Out.Push(*converted);
    return;
  }
  Out.Push(c);
  Out.Convert(c.Type, want);
}

// Emits e as a value of type `want`, converting where the types differ.
void TGenerator::EmitValue(const TExpr& e, TValueType want) {
  if (std::optional<TConstant> c = Fold(e)) {
    PushConstant(*c, want);
    return;
  }
  const bool isTruth = e.Kind == TExprKind::Not || e.Kind == TExprKind::And || e.Kind == TExprKind::Or ||
                       (e.Kind == TExprKind::Binary && IsComparison(e.Ops.back()));
  if (isTruth) {
    Materialize(e, want);
    return;
  }
  Out.Convert(EmitNatural(e), want);
}

// Emits e in its own type and returns that type.
TValueType TGenerator::EmitNatural(const TExpr& e) {
  const auto& ops = e.Operands;
  const int32_t mark = NextLocal;
  const TValueType type = TypeOf(e);
  switch (e.Kind) {
    case TExprKind::Name:
      Read(ResolveName(e), nullptr);
      break;
    case TExprKind::Element:
      Read(ResolveArray(e), Indices(e, false));
      break;
    case TExprKind::Call:
      EmitCall(e);
      break;
    case TExprKind::Negate:
      // Multiplying by -1 is an exact negation: -0 for 0, and NaN stays NaN.
      EmitValue(*ops[0], type);
      Out.Push(Constant(type, -1));
      Out.Arithmetic(type, arMultiply);
      break;
    case TExprKind::Binary:
      EmitChain(e, ops.size(), type);
      break;
    case TExprKind::Conditional: {
      const int32_t otherwise = Out.NewLabel(), end = Out.NewLabel();
      Branch(*ops[0], false, otherwise);
      EmitValue(*ops[1], type);
      Out.Jump(end);
      Out.Place(otherwise);
      EmitValue(*ops[2], type);
      Out.Place(end);
      break;
    }
    default:  // comparisons, !, && and ||; numbers are always folded
      Materialize(e, type);
      break;
  }
  NextLocal = mark;
  return type;
}

// The value of the chain's first `count` operands, combined left to right,
// as `want`. The longest leading part that folds is one constant; each step
// after it combines the value so far with the next operand, converted to
// the type of the step as a tree of pairs would convert it. A loop, however
// long the chain: no recursion follows its length.
void TGenerator::EmitChain(const TExpr& chain, size_t count, TValueType want) {
  const auto& ops = chain.Operands;
  size_t next = 1;
  std::optional<TConstant> constant = Fold(*ops[0]);
  for (; constant && next < count; ++next) {
    const std::optional<TConstant> step = FoldStep(*constant, chain.Ops[next - 1], *ops[next]);
    if (!step) break;
    constant = step;
  }
  // Until the first step the value so far is not emitted: it is the
  // constant, or the first operand.
  bool emitted = false;
  TValueType type = constant ? constant->Type : TypeOf(*ops[0]);
  const auto emitLeft = [&](TValueType as) {
    if (emitted)
      Out.Convert(type, as);
    else if (constant)
      PushConstant(*constant, as);
    else
      EmitValue(*ops[0], as);
  };
  for (; next < count; ++next) {
    const int32_t mark = NextLocal;
    const TBinaryOp op = chain.Ops[next - 1];
    const TExpr& right = *ops[next];
    const TValueType stepType = Promote(type, TypeOf(right));
    if (IsComparison(op)) {
      // The truth value is made in the type the next step combines it in.
      const TValueType result = next + 1 < count ? Promote(TValueType::Int, TypeOf(*ops[next + 1])) : want;
      emitLeft(stepType);
      EmitValue(right, stepType);
      const int32_t isFalse = Out.NewLabel();
      Out.JumpTo(static_cast<uint8_t>(Inverse(op)), stepType == TValueType::Int, isFalse);
      TruthValue(isFalse, result);
      type = result;
    } else if (op == TBinaryOp::Remainder) {
      // Reads the value so far twice: from a temporary unless it is simple.
      TEmitter left;
      if (!emitted && constant) {
        left = [this, c = *constant, stepType] { PushConstant(c, stepType); };
      } else if (!emitted) {
        left = Operand(*ops[0], stepType, true);
      } else {
        Out.Convert(type, stepType);
        const int32_t temporary = AllocateLocal();
        Out.StoreLocal(temporary);
        left = [this, temporary] { Out.LoadLocal(temporary); };
      }
      Combine(op, stepType, left, Operand(right, stepType, true));
      type = stepType;
    } else {
      emitLeft(stepType);
      EmitValue(right, stepType);
      Out.Arithmetic(stepType, ArithmeticOf(op));
      type = stepType;
    }
    emitted = true;
    NextLocal = mark;
  }
  emitLeft(want);
}

// A truth value as 1 or 0 of type `want`.
void TGenerator::Materialize(const TExpr& e, TValueType want) {
  const int32_t isFalse = Out.NewLabel();
  Branch(e, false, isFalse);
  TruthValue(isFalse, want);
}

// 1 of type `want` here, 0 where code jumps to `isFalse`.
void TGenerator::TruthValue(int32_t isFalse, TValueType want) {
  const int32_t end = Out.NewLabel();
  Out.Push(Constant(want, 1));
  Out.Jump(end);
  Out.Place(isFalse);
  Out.Push(Constant(want, 0));
  Out.Place(end);
}

// Jumps to `label` when e is true (jumpIfTrue) or false, and falls through
// otherwise; && and || skip their right operand when the left decides.
void TGenerator::Branch(const TExpr& e, bool jumpIfTrue, int32_t label) {
  const auto& ops = e.Operands;
  if (std::optional<TConstant> c = Fold(e)) {
    if (IsTrue(*c) == jumpIfTrue) Out.Jump(label);
    return;
  }
  if (e.Kind == TExprKind::Not) {
    Branch(*ops[0], !jumpIfTrue, label);
    return;
  }
  if (e.Kind == TExprKind::And || e.Kind == TExprKind::Or) {
    // The left operand decides alone when it is false for && (true for ||).
    const bool decidesWhen = e.Kind == TExprKind::Or;
    if (jumpIfTrue == decidesWhen) {
      for (const auto& op : ops) Branch(*op, decidesWhen, label);
    } else {
      const int32_t skip = Out.NewLabel();
      for (size_t i = 0; i + 1 < ops.size(); ++i) Branch(*ops[i], decidesWhen, skip);
      Branch(*ops.back(), jumpIfTrue, label);
      Out.Place(skip);
    }
    return;
  }
  if (e.Kind == TExprKind::Binary && IsComparison(e.Ops.back())) {
    // The chain before the last operand, compared with it.
    const size_t last = ops.size() - 1;
    const TValueType type = Promote(ChainType(e, last), TypeOf(*ops[last]));
    EmitChain(e, last, type);
    EmitValue(*ops[last], type);
    const TBinaryOp condition = jumpIfTrue ? e.Ops.back() : Inverse(e.Ops.back());
    Out.JumpTo(static_cast<uint8_t>(condition), type == TValueType::Int, label);
    return;
  }
  // Any other value is true unless it is zero (or NaN, which the float
  // test "equal" treats as equal).
  const TValueType type = TypeOf(e);
  EmitValue(e, type);
  Out.Push(Constant(type, 0));
  Out.JumpTo(static_cast<uint8_t>(jumpIfTrue ? TBinaryOp::NotEqual : TBinaryOp::Equal), type == TValueType::Int, label);
}

// An operand for Combine. One that is read more than once and is not a
// single pure instruction is computed once into a temporary local; the
// caller gives the temporaries back.
TEmitter TGenerator::Operand(const TExpr& e, TValueType type, bool reused) {
  const bool simple = Fold(e) || (e.Kind == TExprKind::Name && ResolveName(e).Kind != TPlace::ArrayCell);
  if (!reused || simple) return [this, &e, type] { EmitValue(e, type); };
  EmitValue(e, type);
  const int32_t temporary = AllocateLocal();
  Out.StoreLocal(temporary);
  return [this, temporary] { Out.LoadLocal(temporary); };
}

// left op right. The machine has no remainder: integers use a - (a / b) * b
// (division truncates, so the sign follows a), floats a - b * trunc(a / b)
// with trunc(q) = q - frac(q), exact whenever a / b rounds to the right
// whole part.
void TGenerator::Combine(TBinaryOp op, TValueType type, const TEmitter& left, const TEmitter& right) {
  if (op != TBinaryOp::Remainder) {
    left();
    right();
    Out.Arithmetic(type, ArithmeticOf(op));
    return;
  }
  if (type == TValueType::Int) {
    left();
    left();
    right();
    Out.Arithmetic(type, arDivide);
    right();
    Out.Arithmetic(type, arMultiply);
    Out.Arithmetic(type, arSubtract);
    return;
  }
  left();
  right();
  for (int i = 0; i < 2; ++i) {
    left();
    right();
    Out.Arithmetic(type, arDivide);
  }
  Out.CallBuiltin(FracFunctionId);
  Out.Arithmetic(type, arSubtract);
  Out.Arithmetic(type, arMultiply);
  Out.Arithmetic(type, arSubtract);
}

TEmitter TGenerator::Indices(const TExpr& element, bool reused) {
  std::vector<TEmitter> each;
  for (size_t i = 0; i < element.Operands.size(); ++i) {
    const TExpr& index = *element.Operands[i];
    RequireInt(index, element.Operands.size() == 1 ? "the index" : "index " + std::to_string(i + 1));
    each.push_back(Operand(index, TValueType::Int, reused));
  }
  return [each] {
    for (const TEmitter& emit : each) emit();
  };
}

void TGenerator::Read(const TPlace& place, const TEmitter& indices) {
  switch (place.Kind) {
    case TPlace::LocalCell:
      Out.LoadLocal(place.Local);
      break;
    case TPlace::PropertyElement:
      Out.LoadProperty(place.Ref);
      break;
    case TPlace::ArrayCell:
      indices();
      Out.ArrayRead(place.ArrayComponent);
      break;
  }
}

// Emits the call; returns whether it left a value.
bool TGenerator::EmitCall(const TExpr& call) {
  const TCallee callee = ResolveCall(call);
  const size_t count = callee.Signature.Parameters.size();
  if (call.Operands.size() != count)
    Fail(call.Position, "'" + callee.Name + "' takes " + std::to_string(count) +
                            (count == 1 ? " argument" : " arguments") + ", got " + std::to_string(call.Operands.size()));
  const int32_t mark = NextLocal;
  std::vector<int32_t> parameters;
  for (size_t i = 0; i < count; ++i) {
    const TExpr& argument = *call.Operands[i];
    if (callee.Kind != TCallee::Conversion && callee.Signature.Parameters[i] == TValueType::Int)
      RequireInt(argument, "argument " + std::to_string(i + 1) + " of '" + callee.Name + "'");
    EmitValue(argument, callee.Signature.Parameters[i]);
    // A library function's parameters are locals of the frame.
    if (callee.Kind == TCallee::Library) {
      parameters.push_back(AllocateLocal());
      Out.StoreLocal(parameters.back());
    }
  }
  if (callee.Kind == TCallee::Builtin) Out.CallBuiltin(callee.Signature.Id);
  if (callee.Kind == TCallee::Library) {
    for (const TRoutine& routine : Routines)
      if (routine.Function == callee.Function)
        Fail(call.Position, "'" + callee.Name + "' calls itself; functions are inlined where they are called, "
                            "so they cannot be recursive");
    try {
      Inline(*callee.Function, parameters);
    } catch (const TCodeError& error) {
      Fail(call.Position, "in the function '" + callee.Name + "' called here: " + error.Message);
    }
  }
  NextLocal = mark;
  return callee.Signature.HasResult;
}

// The body of a library function with its parameters in the given locals;
// leaves the result on the stack.
void TGenerator::Inline(const TFunction& f, const std::vector<int32_t>& parameters) {
  const int32_t result = f.HasResult ? AllocateLocal() : -1;
  Routines.push_back({&f, Out.NewLabel(), result, f.ResultType, Scopes.size(), Loops.size()});
  Scopes.emplace_back();
  for (size_t i = 0; i < parameters.size(); ++i)
    Declare(f.Parameters[i].Name, f.ParameterTypes[i], parameters[i], f.Parameters[i].Position);
  Statement(*f.Body);
  if (f.HasResult && CanComplete(*f.Body))
    Fail(f.Position, "missing return: '" + f.Name + "' must return a value on every path");
  Scopes.pop_back();
  Out.Place(Routines.back().ReturnLabel);
  Routines.pop_back();
  if (f.HasResult) Out.LoadLocal(result);
}

// ---- Statements -------------------------------------------------------------

void TGenerator::Statement(const TStmt& s) {
  const int32_t mark = NextLocal;
  switch (s.Kind) {
    case TStmtKind::Block:
      Block(s.Statements);
      break;
    case TStmtKind::Declare:
      Declaration(s);
      return;  // the locals live on to the end of the block
    case TStmtKind::Assign:
      Assign(*s.Target, s.Compound ? &s.Op : nullptr, *s.Value);
      break;
    case TStmtKind::Increment: {
      TExpr one;
      one.Position = s.Position;
      one.IntValue = 1;
      const TBinaryOp op = s.Delta > 0 ? TBinaryOp::Add : TBinaryOp::Subtract;
      Assign(*s.Target, &op, one);
      break;
    }
    case TStmtKind::Call:
      // A value nobody uses goes into a temporary local: the machine has no
      // instruction that only drops a cell.
      if (EmitCall(*s.Value)) Out.StoreLocal(AllocateLocal());
      break;
    case TStmtKind::If:
      If(s);
      break;
    case TStmtKind::While:
    case TStmtKind::For:
      Loop(s);
      break;
    case TStmtKind::Break:
    case TStmtKind::Continue: {
      const bool isBreak = s.Kind == TStmtKind::Break;
      if (Loops.size() == Routines.back().LoopBase)
        Fail(s.Position, std::string(isBreak ? "break" : "continue") + " outside a loop");
      Out.Jump(isBreak ? Loops.back().Break : Loops.back().Continue);
      break;
    }
    case TStmtKind::Return:
      Return(s);
      break;
    case TStmtKind::Empty:
      break;
  }
  NextLocal = mark;
}

// The initial value is computed before the name is declared, so it cannot
// read the local it starts. A local without one starts at 0: frame cells
// hold whatever an earlier run left there.
void TGenerator::Declaration(const TStmt& s) {
  for (const TDeclarator& d : s.Declarators) {
    if (d.Value)
      EmitValue(*d.Value, s.DeclaredType);
    else
      Out.Push(Constant(s.DeclaredType, 0));
    const int32_t local = AllocateLocal();
    Out.StoreLocal(local);
    Declare(d.Name, s.DeclaredType, local, d.Position);
  }
}

// The inverse test jumps over the then-part; a then-part that can finish
// jumps over the else-part.
void TGenerator::If(const TStmt& s) {
  const int32_t otherwise = Out.NewLabel();
  Branch(*s.Value, false, otherwise);
  Statement(*s.Then);
  if (!s.Else) {
    Out.Place(otherwise);
    return;
  }
  const int32_t end = Out.NewLabel();
  if (CanComplete(*s.Then)) Out.Jump(end);
  Out.Place(otherwise);
  Statement(*s.Else);
  Out.Place(end);
}

void TGenerator::Block(const std::vector<std::unique_ptr<TStmt>>& statements) {
  Scopes.emplace_back();
  for (const auto& s : statements) Statement(*s);
  Scopes.pop_back();
}

// target = value, or target op= value (op given). The target's address is
// pushed first and consumed last; a compound assignment reads the target
// between the two.
void TGenerator::Assign(const TExpr& target, const TBinaryOp* op, const TExpr& value) {
  const TPlace place = ResolveTarget(target);
  const TValueType type = op ? Promote(place.Type, TypeOf(value)) : place.Type;
  const TEmitter indices = place.Kind == TPlace::ArrayCell ? Indices(target, op != nullptr) : TEmitter();
  if (place.Kind == TPlace::PropertyElement) Out.PropertyAddress(place.Ref);
  if (place.Kind == TPlace::ArrayCell) {
    indices();
    Out.ArrayWrite(place.ArrayComponent);
  }
  if (op) {
    const TEmitter current = [&] {
      Read(place, indices);
      Out.Convert(place.Type, type);
    };
    Combine(*op, type, current, Operand(value, type, *op == TBinaryOp::Remainder));
  } else {
    EmitValue(value, type);
  }
  Out.Convert(type, place.Type);
  if (place.Kind == TPlace::LocalCell)
    Out.StoreLocal(place.Local);
  else
    Out.Store(place.OneByte);
}

// while (c) body, and for (init; c; step) body: the test at the top, a jump
// back at the bottom; continue goes to the step.
void TGenerator::Loop(const TStmt& s) {
  Scopes.emplace_back();
  if (s.Init) Statement(*s.Init);  // its locals live on for the test, body and step
  const int32_t top = Out.NewLabel(), next = Out.NewLabel(), end = Out.NewLabel();
  Out.Place(top);
  if (s.Value) Branch(*s.Value, false, end);
  Loops.push_back({end, next});
  Statement(*s.Body);
  Loops.pop_back();
  Out.Place(next);
  if (s.Step) Statement(*s.Step);
  Out.Jump(top);
  Out.Place(end);
  Scopes.pop_back();
}

void TGenerator::Return(const TStmt& s) {
  const TRoutine routine = Routines.back();  // a copy: inlining below may grow Routines
  if (routine.ResultLocal < 0) {
    if (s.Value)
      Fail(s.Position, routine.Function ? "'" + routine.Function->Name + "' is void; its return takes no value"
                                        : std::string("this code returns no value here"));
  } else {
    if (!s.Value)
      Fail(s.Position, routine.Function ? "'" + routine.Function->Name + "' returns " +
                                              TypeName(routine.ResultType) + "; return needs a value"
                                        : std::string("this code returns a value elsewhere, so every return needs one"));
    EmitValue(*s.Value, routine.ResultType);
    Out.StoreLocal(routine.ResultLocal);
  }
  Out.Jump(routine.ReturnLabel);
}

bool TGenerator::IsForever(const TStmt& loop) const {
  if (!loop.Value) return true;
  std::optional<TConstant> c = Fold(*loop.Value);
  return c && IsTrue(*c);
}

// Whether a break in s leaves the loop whose body s is.
bool Breaks(const TStmt& s) {
  switch (s.Kind) {
    case TStmtKind::Break: return true;
    case TStmtKind::Block:
      return std::any_of(s.Statements.begin(), s.Statements.end(), [](const auto& x) { return Breaks(*x); });
    case TStmtKind::If: return Breaks(*s.Then) || (s.Else && Breaks(*s.Else));
    default: return false;  // a nested loop's breaks are its own
  }
}

// Whether running s can go on to the statement after it.
bool TGenerator::CanComplete(const TStmt& s) const {
  switch (s.Kind) {
    case TStmtKind::Return:
    case TStmtKind::Break:
    case TStmtKind::Continue:
      return false;
    case TStmtKind::Block:
      return std::all_of(s.Statements.begin(), s.Statements.end(), [this](const auto& x) { return CanComplete(*x); });
    case TStmtKind::If:
      return !s.Else || CanComplete(*s.Then) || CanComplete(*s.Else);
    case TStmtKind::While:
    case TStmtKind::For:
      return !IsForever(s) || Breaks(*s.Body);
    default:
      return true;
  }
}

bool ReturnsValue(const TStmt& s) {
  if (s.Kind == TStmtKind::Return) return s.Value != nullptr;
  for (const TStmt* inner : {s.Then.get(), s.Else.get(), s.Body.get()})
    if (inner && ReturnsValue(*inner)) return true;
  return std::any_of(s.Statements.begin(), s.Statements.end(), [](const auto& x) { return ReturnsValue(*x); });
}

// Code that returns a value anywhere returns one on every path: it opens a
// frame whose local 0 carries the value to its final TExpReturn.
void TGenerator::Program(const TProgram& program) {
  if (program.Statements.empty()) return;
  const bool returnsValue = std::any_of(program.Statements.begin(), program.Statements.end(),
                                        [](const auto& s) { return ReturnsValue(*s); });
  TExpStackFrame* frame = Out.Frame();
  NextLocal = MaxLocals = returnsValue ? 1 : 0;
  Routines.push_back({nullptr, Out.NewLabel(), returnsValue ? 0 : -1, TValueType::Float, 0, 0});
  Scopes.emplace_back();
  for (const auto& s : program.Statements) Statement(*s);
  const bool completes = std::all_of(program.Statements.begin(), program.Statements.end(),
                                     [this](const auto& s) { return CanComplete(*s); });
  if (returnsValue && completes)
    Fail(program.End, "missing return: this code returns a value, so it must end every path with return");
  Out.Place(Routines.back().ReturnLabel);
  const bool hasFrame = MaxLocals > 0;
  Out.Return(hasFrame, returnsValue);
  Out.ResolveJumps();
  // Jump offsets are relative, so dropping the unused frame moves nothing.
  if (hasFrame)
    frame->LocalCount = MaxLocals;
  else
    DestroyComponent(frame);
}

void TGenerator::Function(const TFunction& function) {
  std::vector<int32_t> parameters;
  for (size_t i = 0; i < function.Parameters.size(); ++i) parameters.push_back(AllocateLocal());
  Inline(function, parameters);
}

}  // namespace

void GenerateCode(const TProgram& program, const TCodeNames& names, TJComponentList* code) {
  TGenerator(names, code).Program(program);
}

void CheckFunction(const TFunction& function, const TCodeNames& names, TJComponentList* scratch) {
  TGenerator(names, scratch).Function(function);
}

}  // namespace vanu
