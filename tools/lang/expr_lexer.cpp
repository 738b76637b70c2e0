/*
 * Turns source text into tokens in one forward pass. TLexer keeps a byte offset and a line/column
 * position advanced together, so every token and error carries the place where it starts. Run
 * skips white space and comments, picks a reader by the first character (name, number or symbol),
 * and ends the list with one End token.
 */
#include "tools/lang/expr_lexer.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace vanu {

namespace {

// Operators and punctuation, longest first so that "<=" wins over "<".
constexpr const char* Symbols[] = {
    "++", "--", "+=", "-=", "*=", "/=", "%=", "==", "!=", "<=", ">=", "&&", "||",
    "+",  "-",  "*",  "/",  "%",  "=",  "<",  ">",  "!",  "?",  ":",  "(",  ")",
    "{",  "}",  "[",  "]",  ",",  ";",  ".",
};

// The casts to unsigned char keep bytes above 0x7F from reaching the <cctype> functions as
// negative values, which they do not accept.
bool IsNameStart(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_'; }
bool IsNameChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }
bool IsDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

class TLexer {
 public:
  explicit TLexer(const std::string& source) : Source(source) {}

  std::vector<TToken> Run() {
    std::vector<TToken> tokens;
    for (;;) {
      SkipSpaceAndComments();
      TToken token;
      // The position is taken after skipping, so a token's position is its first character.
      token.Position = Here();
      if (Offset >= Source.size()) {
        // The end stands right after the last token, where a missing ';'
        // or '}' belongs, rather than after trailing blank lines.
        token.Position = LastEnd;
        tokens.push_back(token);
        return tokens;
      }
      const char ch = Source[Offset];
      // A '.' starts a number only before a digit, so '.5' is a float while the '.' in a.b stays a
      // symbol.
      if (IsNameStart(ch))
        ReadName(token);
      else if (IsDigit(ch) || (ch == '.' && IsDigit(Peek(1))))
        ReadNumber(token);
      else
        ReadSymbol(token);
      LastEnd = Here();
      tokens.push_back(std::move(token));
    }
  }

 private:
  // The string is held by reference, so it must outlive the lexer, as it does in Tokenize, which
  // builds and runs the lexer in one expression.
  const std::string& Source;
  size_t Offset = 0;
  TSourcePosition Position;
  TSourcePosition LastEnd;

  // Past the end this gives '\0', which no name or digit test accepts, so every scanning loop
  // stops at the end of the text.
  char Peek(size_t ahead) const { return Offset + ahead < Source.size() ? Source[Offset + ahead] : '\0'; }
  TSourcePosition Here() const { return Position; }

  void Advance(size_t count) {
    // Offset and Position stay in step only if they move through here. A newline moves to column 1
    // of the next line, and the loop stops at the end of the text whatever the count.
    for (size_t i = 0; i < count && Offset < Source.size(); ++i, ++Offset) {
      if (Source[Offset] == '\n') {
        ++Position.Line;
        Position.Column = 1;
      } else {
        ++Position.Column;
      }
    }
  }

  void SkipSpaceAndComments() {
    for (;;) {
      if (Offset >= Source.size()) return;
      const char ch = Source[Offset];
      if (std::isspace(static_cast<unsigned char>(ch))) {
        Advance(1);
      } else if (ch == '/' && Peek(1) == '/') {
        while (Offset < Source.size() && Source[Offset] != '\n') Advance(1);
      } else if (ch == '/' && Peek(1) == '*') {
        const TSourcePosition start = Here();
        const size_t end = Source.find("*/", Offset + 2);
        if (end == std::string::npos) throw TCodeError{start, "this comment is never closed with */"};
        Advance(end + 2 - Offset);
      } else {
        return;
      }
    }
  }

  void ReadName(TToken& token) {
    size_t length = 0;
    while (IsNameChar(Peek(length))) ++length;
    token.Kind = TTokenKind::Identifier;
    token.Text = Source.substr(Offset, length);
    Advance(length);
  }

  // digits [. digits] [e [+-] digits], or . digits [exponent]. A number
  // running into a letter ("3x") is one malformed token, not two.
  void ReadNumber(TToken& token) {
    size_t length = 0;
    bool isFloat = false;
    while (IsDigit(Peek(length))) ++length;
    if (Peek(length) == '.') {
      isFloat = true;
      ++length;
      while (IsDigit(Peek(length))) ++length;
    }
    // An exponent is taken only when digits follow the e and its sign; otherwise the e is left to
    // the tail check below.
    if (Peek(length) == 'e' || Peek(length) == 'E') {
      size_t digits = length + 1;
      if (Peek(digits) == '+' || Peek(digits) == '-') ++digits;
      if (IsDigit(Peek(digits))) {
        isFloat = true;
        length = digits;
        while (IsDigit(Peek(length))) ++length;
      }
    }
    // Example: '1.2.3' reads '1.2', then the tail runs on over '.3', so the whole text is reported
    // as malformed, as are '3x' and '2e'.
    size_t tail = length;
    while (IsNameChar(Peek(tail)) || Peek(tail) == '.') ++tail;
    token.Text = Source.substr(Offset, tail);
    if (tail != length) throw TCodeError{Here(), "malformed number '" + token.Text + "'"};
    const char* first = Source.data() + Offset;
    const char* last = first + length;
    if (isFloat) {
      token.Kind = TTokenKind::Float;
      // from_chars reports a value too large for float as an error, which becomes the range
      // message here.
      auto [end, error] = std::from_chars(first, last, token.FloatValue, std::chars_format::general);
      if (error != std::errc() || end != last)
        throw TCodeError{Here(), "the number " + token.Text + " lies beyond the float range"};
    } else {
      token.Kind = TTokenKind::Integer;
      auto [end, error] = std::from_chars(first, last, token.IntValue);
      if (error != std::errc() || end != last || token.IntValue > int64_t{1} << 31)
        throw TCodeError{Here(), "the integer " + token.Text + " lies beyond the int range; write " + token.Text +
                                     ".0 for a float"};
    }
    Advance(length);
  }

  void ReadSymbol(TToken& token) {
    for (const char* symbol : Symbols) {
      const std::string text = symbol;
      if (Source.compare(Offset, text.size(), text) == 0) {
        token.Kind = TTokenKind::Symbol;
        token.Text = text;
        Advance(text.size());
        return;
      }
    }
    const unsigned char ch = static_cast<unsigned char>(Source[Offset]);
    // Printable ASCII is shown quoted and anything else by its number: '@' reads '@', while a byte
    // 0xC3 reads 'byte 195'.
    const std::string shown = ch >= 0x20 && ch < 0x7F ? "'" + std::string(1, static_cast<char>(ch)) + "'"
                                                      : "byte " + std::to_string(ch);
    throw TCodeError{Here(), "unexpected character " + shown};
  }
};

}  // namespace

std::vector<TToken> Tokenize(const std::string& source) { return TLexer(source).Run(); }

std::string DescribeToken(const TToken& token) {
  return token.Kind == TTokenKind::End ? "the end of the code" : "'" + token.Text + "'";
}

}  // namespace vanu
