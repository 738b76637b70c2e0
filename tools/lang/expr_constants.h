// Constant values of the expression language and arithmetic on them that
// gives exactly what the machine would compute at run time, so that folding
// a constant expression never changes a result.
#pragma once

#include <cstdint>
#include <optional>

#include "tools/lang/expr_syntax.h"

namespace vanu {

struct TConstant {
  TValueType Type = TValueType::Int;
  int32_t Int = 0;
  float Float = 0;
};

TConstant IntConstant(int32_t value);
TConstant FloatConstant(float value);

// The constant converted as the machine's TExpConvert would: int to float
// rounds to nearest; float to int truncates, and is given only where the
// value lies inside the int range (elsewhere the machine's answer is its
// own choice, so the conversion is left to run time).
std::optional<TConstant> ConvertConstant(const TConstant& c, TValueType to);

// Whether a comparison holds, with the machine's rule for NaN operands:
// <, <= and == hold, >, >= and != do not.
bool ComparisonHolds(TBinaryOp op, const TConstant& a, const TConstant& b);

// The truth of a value in a condition: anything but zero (of either sign)
// and NaN.
bool IsTrue(const TConstant& c);

// a op b for operands of one type; none where the result depends on
// run-time choices of the machine (integer division by 0 or -1) or on a
// built-in function (the float remainder).
std::optional<TConstant> FoldBinary(TBinaryOp op, const TConstant& a, const TConstant& b);

// -c, as the generated code computes it: c * -1.
TConstant Negate(const TConstant& c);

}  // namespace vanu
