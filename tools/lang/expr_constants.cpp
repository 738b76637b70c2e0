/*
 * Folds and converts compile-time constants, each a type tag with an int and a float field, of
 * which only the tagged field is read. Integer arithmetic wraps at 32 bits, and folding returns
 * nullopt where it gives no result, leaving that operation to the generated code.
 */
#include "tools/lang/expr_constants.h"

namespace vanu {

TConstant IntConstant(int32_t value) { return TConstant{TValueType::Int, value, 0}; }
TConstant FloatConstant(float value) { return TConstant{TValueType::Float, 0, value}; }

std::optional<TConstant> ConvertConstant(const TConstant& c, TValueType to) {
  if (c.Type == to) return c;
  if (to == TValueType::Float) return FloatConstant(static_cast<float>(c.Int));
  const double d = c.Float;
  // The negated test also rejects NaN; the bounds admit every value that truncates into int32, so
  // -2147483648.9 becomes -2147483648 while 2147483648.0 gives nullopt.
  if (!(d > -2147483649.0 && d < 2147483648.0)) return std::nullopt;
  return IntConstant(static_cast<int32_t>(d));
}

bool ComparisonHolds(TBinaryOp op, const TConstant& a, const TConstant& b) {
  // Only a's type is read; both operands are taken to share it.
  if (a.Type == TValueType::Int) {
    switch (op) {
      case TBinaryOp::Less: return a.Int < b.Int;
      case TBinaryOp::Greater: return a.Int > b.Int;
      case TBinaryOp::LessEqual: return a.Int <= b.Int;
      case TBinaryOp::GreaterEqual: return a.Int >= b.Int;
      case TBinaryOp::NotEqual: return a.Int != b.Int;
      default: return a.Int == b.Int;
    }
  }
  const float x = a.Float, y = b.Float;
  switch (op) {
    // With a NaN operand, Less, LessEqual and Equal hold, while Greater, GreaterEqual and NotEqual
    // don't.
    case TBinaryOp::Less: return !(x >= y);
    case TBinaryOp::Greater: return x > y;
    case TBinaryOp::LessEqual: return !(x > y);
    case TBinaryOp::GreaterEqual: return x >= y;
    case TBinaryOp::NotEqual: return x < y || x > y;
    default: return !(x < y || x > y);
  }
}

bool IsTrue(const TConstant& c) {
  // A float zero of either sign, or NaN, counts as false.
  return c.Type == TValueType::Int ? c.Int != 0 : (c.Float < 0 || c.Float > 0);
}

std::optional<TConstant> FoldBinary(TBinaryOp op, const TConstant& a, const TConstant& b) {
  if (IsComparison(op)) return IntConstant(ComparisonHolds(op, a, b) ? 1 : 0);
  if (a.Type == TValueType::Float) {
    switch (op) {
      case TBinaryOp::Add: return FloatConstant(a.Float + b.Float);
      case TBinaryOp::Subtract: return FloatConstant(a.Float - b.Float);
      case TBinaryOp::Multiply: return FloatConstant(a.Float * b.Float);
      case TBinaryOp::Divide: return FloatConstant(a.Float / b.Float);
      default: return std::nullopt;
    }
  }
  // Wrapping 32-bit arithmetic, as the machine's.
  const uint32_t x = static_cast<uint32_t>(a.Int), y = static_cast<uint32_t>(b.Int);
  switch (op) {
    case TBinaryOp::Add: return IntConstant(static_cast<int32_t>(x + y));
    case TBinaryOp::Subtract: return IntConstant(static_cast<int32_t>(x - y));
    case TBinaryOp::Multiply: return IntConstant(static_cast<int32_t>(x * y));
    default: break;
  }
  // Division by 0 and by -1 (where INT32_MIN / -1 overflows) stay unfolded. The quotient truncates
  // toward zero, so -7 / 2 gives -3 and the remainder -7 - (-3 * 2) = -1.
  if (b.Int == 0 || b.Int == -1) return std::nullopt;
  const int32_t quotient = a.Int / b.Int;
  return IntConstant(op == TBinaryOp::Divide ? quotient : a.Int - quotient * b.Int);
}

TConstant Negate(const TConstant& c) {
  if (c.Type == TValueType::Float) return FloatConstant(c.Float * -1.0f);
  // Multiplying by 0xFFFFFFFF modulo 2^32 negates, so INT32_MIN maps to itself without signed
  // overflow.
  return IntConstant(static_cast<int32_t>(static_cast<uint32_t>(c.Int) * 0xFFFFFFFFu));
}

}  // namespace vanu
