// Splits expression-language source text into tokens. Comments (// to the
// end of the line, /* ... */) and white space separate tokens and are
// dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lang/expr_syntax.h"

namespace vanu {

enum class TTokenKind : uint8_t {
  Identifier,  // names and keywords
  Integer,     // digits only
  Float,       // digits with a point or an exponent
  Symbol,      // an operator or punctuation: Text holds it
  End,         // after the last token
};

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  std::string Text;
  TSourcePosition Position;
  int64_t IntValue = 0;  // Integer: up to 2147483648, so that -2147483648 can be written
  float FloatValue = 0;  // Float: rounded to nearest
};

// The tokens of `source`, ending with one of kind End. Throws TCodeError on
// a character that starts no token, an unterminated comment or a malformed
// or too large number.
std::vector<TToken> Tokenize(const std::string& source);

// How a token reads in messages: 'x', or "the end of the code".
std::string DescribeToken(const TToken& token);

}  // namespace vanu
