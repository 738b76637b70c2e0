/*
 * A recursive-descent parser over the token list that Tokenize produces, with Next indexing the
 * current token. Statements and Library are the two entry points. Expressions descend a precedence
 * ladder, lowest first: ?:, ||, &&, equality, relational, additive, multiplicative, unary,
 * primary. Depth is shared state: Statement, Expression and Unary each hold a TNest for their
 * whole call, so too deep nesting stops with a TCodeError. Errors throw at the first unexpected
 * token and nothing is recovered.
 */
#include "tools/lang/expr_parser.h"

#include <initializer_list>

#include "tools/lang/expr_lexer.h"

namespace vanu {

namespace {

// Name refuses these as names. They reach the parser as identifier tokens and are matched by their
// text through Is.
constexpr const char* Keywords[] = {"float", "int", "void", "if", "else", "while", "for", "break", "continue", "return"};

// Statements and expressions nest at most this deep. Source text comes from
// a file anyone may write; the limit keeps the parser's recursion, and the
// value stack of the code it produces, small.
constexpr int32_t MaxNesting = 200;

bool IsKeyword(const std::string& text) {
  for (const char* keyword : Keywords)
    if (text == keyword) return true;
  return false;
}

using ExprPtr = std::unique_ptr<TExpr>;
using StmtPtr = std::unique_ptr<TStmt>;

ExprPtr MakeExpr(TExprKind kind, TSourcePosition position) {
  auto e = std::make_unique<TExpr>();
  e->Kind = kind;
  e->Position = position;
  return e;
}

StmtPtr MakeStmt(TStmtKind kind, TSourcePosition position) {
  auto s = std::make_unique<TStmt>();
  s->Kind = kind;
  s->Position = position;
  return s;
}

// The binary operators of one precedence level with what they build.
struct TOperator {
  const char* Symbol;
  TBinaryOp Op;
};

class TParser {
 public:
  // Tokenizing runs here, so lexical errors throw before any parsing. The list always ends with an
  // End token; Current relies on it, since Next never moves past it.
  explicit TParser(const std::string& source) : Tokens(Tokenize(source)) {}

  TProgram Statements() {
    TProgram program;
    // Only the first statement may be a lone value. The flag drops after it, so 'x = 1; x > 0' is
    // refused.
    LoneValueAllowed = true;
    while (!AtEnd()) {
      program.Statements.push_back(Statement());
      LoneValueAllowed = false;
    }
    program.End = Current().Position;
    return program;
  }

  TProgram Library() {
    TProgram program;
    while (!AtEnd()) program.Functions.push_back(Function());
    program.End = Current().Position;
    return program;
  }

 private:
  std::vector<TToken> Tokens;
  size_t Next = 0;
  int32_t Depth = 0;
  // Code that is one expression and nothing else returns its value, so a
  // condition can be written as just the condition.
  bool LoneValueAllowed = false;

  // Counts one level of nesting for as long as it lives.
  struct TNest {
    explicit TNest(TParser& parser) : Parser(parser) {
      // Counting starts at the outermost Statement, so a top-level statement is at Depth 1, which
      // Simple tests for. Example: in a top-level statement each parenthesis pair costs two levels
      // (Expression and Unary), so 98 pairs fit and the 99th throws.
      if (++Parser.Depth > MaxNesting)
        throw TCodeError{Parser.Current().Position,
                         "nested more than " + std::to_string(MaxNesting) + " levels deep"};
    }
    ~TNest() { --Parser.Depth; }
    TParser& Parser;
  };

  const TToken& Current() const { return Tokens[Next]; }
  bool AtEnd() const { return Current().Kind == TTokenKind::End; }
  // Number tokens never match, even with equal text, and the End token matches nothing.
  bool Is(const char* text) const {
    const TToken& t = Current();
    return (t.Kind == TTokenKind::Symbol || t.Kind == TTokenKind::Identifier) && t.Text == text;
  }
  bool Accept(const char* text) {
    if (!Is(text)) return false;
    ++Next;
    return true;
  }
  [[noreturn]] void Expected(const std::string& what) const {
    throw TCodeError{Current().Position, "expected " + what + ", got " + DescribeToken(Current())};
  }
  void Expect(const char* text, const char* after) {
    // The message reads, for example: expected ';' after the statement, got 'x'.
    if (!Accept(text)) Expected(std::string("'") + text + "' " + after);
  }

  std::string Name(const char* what) {
    const TToken& t = Current();
    if (t.Kind != TTokenKind::Identifier) Expected(what);
    // Only names taken through here are checked against Keywords; the parts after '.' in a path
    // are not.
    if (IsKeyword(t.Text)) throw TCodeError{t.Position, "'" + t.Text + "' is a keyword; expected " + what};
    ++Next;
    return t.Text;
  }

  bool AtType() const { return Is("float") || Is("int"); }
  TValueType Type() {
    const bool isInt = Is("int");
    if (!Accept("int") && !Accept("float")) Expected("a type, float or int");
    return isInt ? TValueType::Int : TValueType::Float;
  }

  std::unique_ptr<TFunction> Function() {
    auto f = std::make_unique<TFunction>();
    f->Position = Current().Position;
    if (Accept("void"))
      f->HasResult = false;
    else if (AtType())
      f->ResultType = Type();
    else
      Expected("a function definition, starting with its type: float, int or void");
    f->Name = Name("the function's name");
    Expect("(", "after the function's name");
    if (!Accept(")")) {
      do {
        // Types and names are pushed in step, so ParameterTypes[i] belongs to Parameters[i].
        f->ParameterTypes.push_back(Type());
        TDeclarator parameter;
        parameter.Position = Current().Position;
        parameter.Name = Name("a parameter name");
        f->Parameters.push_back(std::move(parameter));
      } while (Accept(","));
      Expect(")", "after the parameters");
    }
    // Checking for '{' here makes Body always a Block.
    if (!Is("{")) Expected("'{' starting the function's body");
    f->Body = Statement();
    return f;
  }

  // Keywords and types are tested before Simple, so a statement opening with int or float is
  // always a declaration. For example, 'int(x);' fails on the missing name.
  StmtPtr Statement() {
    TNest nest(*this);
    const TSourcePosition at = Current().Position;
    if (Accept("{")) {
      auto block = MakeStmt(TStmtKind::Block, at);
      while (!Accept("}")) {
        // Without this check the loop would call Statement at the End token and report a missing
        // value instead of the missing '}'.
        if (AtEnd()) Expected("'}' closing the block");
        block->Statements.push_back(Statement());
      }
      return block;
    }
    if (Accept(";")) return MakeStmt(TStmtKind::Empty, at);
    if (AtType()) {
      auto s = Declaration();
      Expect(";", "after the declaration");
      return s;
    }
    if (Accept("if")) {
      auto s = MakeStmt(TStmtKind::If, at);
      s->Value = Condition();
      s->Then = Statement();
      // The innermost if takes an else first, so in 'if (a) if (b) x(); else y();' the else pairs
      // with if (b).
      if (Accept("else")) s->Else = Statement();
      return s;
    }
    if (Accept("while")) {
      auto s = MakeStmt(TStmtKind::While, at);
      s->Value = Condition();
      s->Body = Statement();
      return s;
    }
    if (Accept("for")) return For(at);
    if (Accept("break")) {
      Expect(";", "after break");
      return MakeStmt(TStmtKind::Break, at);
    }
    if (Accept("continue")) {
      Expect(";", "after continue");
      return MakeStmt(TStmtKind::Continue, at);
    }
    if (Accept("return")) {
      auto s = MakeStmt(TStmtKind::Return, at);
      if (!Is(";")) s->Value = Expression();
      Expect(";", "after the return");
      return s;
    }
    auto s = Simple();
    // Only the lone value that Simple turns into a Return may leave out its ';'.
    if (s->Kind != TStmtKind::Return) Expect(";", "after the statement");
    return s;
  }

  ExprPtr Condition() {
    Expect("(", "before the condition");
    auto e = Expression();
    Expect(")", "after the condition");
    return e;
  }

  // The trailing ';' is left to the caller, so for can use a declaration as its start.
  StmtPtr Declaration() {
    auto s = MakeStmt(TStmtKind::Declare, Current().Position);
    s->DeclaredType = Type();
    do {
      TDeclarator d;
      d.Position = Current().Position;
      d.Name = Name("a name for the local");
      if (Accept("=")) d.Value = Expression();
      s->Declarators.push_back(std::move(d));
    } while (Accept(","));
    return s;
  }

  StmtPtr For(TSourcePosition at) {
    auto s = MakeStmt(TStmtKind::For, at);
    Expect("(", "after for");
    // The start may be a declaration or a simple statement; the step can only be a simple one.
    if (!Is(";")) s->Init = AtType() ? Declaration() : Simple();
    Expect(";", "after the loop's start");
    if (!Is(";")) s->Value = Expression();
    Expect(";", "after the loop's condition");
    if (!Is(")")) s->Step = Simple();
    Expect(")", "after the loop's step");
    s->Body = Statement();
    return s;
  }

  // Takes the ++ or -- at hand: +1 or -1.
  int32_t IncrementDelta() {
    const bool up = Is("++");
    // Callers test for ++ or -- first; this consumes that token.
    ++Next;
    return up ? 1 : -1;
  }

  // An assignment, an increment or a call.
  StmtPtr Simple() {
    const TSourcePosition at = Current().Position;
    // In prefix form the target is a Unary, so ++a.b or ++x[i] parse here. Whether the target can
    // be assigned is not checked.
    if (Is("++") || Is("--")) {
      auto s = MakeStmt(TStmtKind::Increment, at);
      s->Delta = IncrementDelta();
      s->Target = Unary();
      return s;
    }
    auto e = Expression();
    static const TOperator Compound[] = {{"+=", TBinaryOp::Add},
                                         {"-=", TBinaryOp::Subtract},
                                         {"*=", TBinaryOp::Multiply},
                                         {"/=", TBinaryOp::Divide},
                                         {"%=", TBinaryOp::Remainder}};
    // A postfix ++ is still here because the lexer made it one token. The additive level compares
    // whole token text, so it does not take it for '+'.
    if (Is("++") || Is("--")) {
      auto s = MakeStmt(TStmtKind::Increment, at);
      s->Delta = IncrementDelta();
      s->Target = std::move(e);
      return s;
    }
    if (Accept("=")) {
      auto s = MakeStmt(TStmtKind::Assign, at);
      s->Target = std::move(e);
      s->Value = Expression();
      return s;
    }
    for (const TOperator& op : Compound)
      if (Accept(op.Symbol)) {
        auto s = MakeStmt(TStmtKind::Assign, at);
        s->Compound = true;
        s->Op = op.Op;
        s->Target = std::move(e);
        s->Value = Expression();
        return s;
      }
    // A lone value needs all three: the first statement, outside any block (Depth 1), and nothing
    // after it, not even ';'. So 'x > 3' is returned and 'x > 3;' is refused. A lone 'f()' becomes
    // a return of its result, because this test comes before the call test.
    if (LoneValueAllowed && Depth == 1 && AtEnd()) {
      auto s = MakeStmt(TStmtKind::Return, at);
      s->Value = std::move(e);
      return s;
    }
    if (e->Kind == TExprKind::Call) {
      auto s = MakeStmt(TStmtKind::Call, at);
      s->Value = std::move(e);
      return s;
    }
    throw TCodeError{at, "this expression does nothing; expected an assignment, ++, -- or a function call"};
  }

  ExprPtr Expression() {
    TNest nest(*this);
    auto condition = LogicalOr();
    // The condition is a LogicalOr while both branches are full Expressions, so 'a ? b : c ? d :
    // e' groups as a ? b : (c ? d : e).
    if (!Is("?")) return condition;
    auto e = MakeExpr(TExprKind::Conditional, condition->Position);
    ++Next;
    e->Operands.push_back(std::move(condition));
    e->Operands.push_back(Expression());
    Expect(":", "between the two values of ?:");
    e->Operands.push_back(Expression());
    return e;
  }

  ExprPtr LogicalOr() { return Logical("||", TExprKind::Or, &TParser::LogicalAnd); }
  ExprPtr LogicalAnd() { return Logical("&&", TExprKind::And, &TParser::Equality); }

  // a && b && c is one node over three operands.
  ExprPtr Logical(const char* symbol, TExprKind kind, ExprPtr (TParser::*operand)()) {
    // A single operand comes back as it is, with no And or Or node around it.
    auto first = (this->*operand)();
    if (!Is(symbol)) return first;
    auto e = MakeExpr(kind, first->Position);
    e->Operands.push_back(std::move(first));
    while (Accept(symbol)) e->Operands.push_back((this->*operand)());
    return e;
  }

  ExprPtr Equality() {
    return Binary({{"==", TBinaryOp::Equal}, {"!=", TBinaryOp::NotEqual}}, &TParser::Relational);
  }
  ExprPtr Relational() {
    return Binary({{"<=", TBinaryOp::LessEqual},
                   {">=", TBinaryOp::GreaterEqual},
                   {"<", TBinaryOp::Less},
                   {">", TBinaryOp::Greater}},
                  &TParser::Additive);
  }
  ExprPtr Additive() {
    return Binary({{"+", TBinaryOp::Add}, {"-", TBinaryOp::Subtract}}, &TParser::Multiplicative);
  }
  ExprPtr Multiplicative() {
    return Binary({{"*", TBinaryOp::Multiply}, {"/", TBinaryOp::Divide}, {"%", TBinaryOp::Remainder}},
                  &TParser::Unary);
  }

  // Left-associative operators of one level over operands of the next: one
  // chain node, however long.
  ExprPtr Binary(std::initializer_list<TOperator> operators, ExprPtr (TParser::*operand)()) {
    auto first = (this->*operand)();
    ExprPtr chain;
    for (;;) {
      const TOperator* found = nullptr;
      // Tokens hold whole texts, so at most one operator of the list matches, and their order does
      // not matter.
      for (const TOperator& op : operators)
        if (Is(op.Symbol)) found = &op;
      if (!found) return chain ? std::move(chain) : std::move(first);
      ++Next;
      // The chain node is made only at the first operator. Example: 'a - b + c' gives Operands [a,
      // b, c] and Ops [Subtract, Add]. 'a < b < c' also forms one chain and leaves its meaning to
      // the generator.
      if (!chain) {
        chain = MakeExpr(TExprKind::Binary, first->Position);
        chain->Operands.push_back(std::move(first));
      }
      chain->Ops.push_back(found->Op);
      chain->Operands.push_back((this->*operand)());
    }
  }

  ExprPtr Unary() {
    TNest nest(*this);
    const TSourcePosition at = Current().Position;
    // Unary plus builds no node, and the result keeps the operand's position.
    if (Accept("+")) return Unary();
    if (Accept("-")) {
      auto operand = Unary();
      // A negative literal is one number, so that -2147483648 is an int.
      if (operand->Kind == TExprKind::Number) {
        // Any Number operand folds, including a parenthesised one, because '(5)' comes back as the
        // Number node itself: '-(5)' and '- -5' both end as plain numbers. Example: '-2147483648'
        // reads 2147483648, which the lexer allows, and becomes -2147483648.
        operand->IntValue = -operand->IntValue;
        operand->FloatValue = -operand->FloatValue;
        operand->Position = at;
        return operand;
      }
      auto e = MakeExpr(TExprKind::Negate, at);
      e->Operands.push_back(std::move(operand));
      return e;
    }
    if (Accept("!")) {
      auto e = MakeExpr(TExprKind::Not, at);
      e->Operands.push_back(Unary());
      return e;
    }
    return Primary();
  }

  ExprPtr Primary() {
    const TToken& t = Current();
    const TSourcePosition at = t.Position;
    if (t.Kind == TTokenKind::Integer || t.Kind == TTokenKind::Float) {
      auto e = MakeExpr(TExprKind::Number, at);
      e->Type = t.Kind == TTokenKind::Integer ? TValueType::Int : TValueType::Float;
      e->IntValue = t.IntValue;
      e->FloatValue = t.FloatValue;
      ++Next;
      return e;
    }
    if (Accept("(")) {
      auto e = Expression();
      Expect(")", "closing the parenthesis");
      return e;
    }
    // float(x) and int(x) convert; otherwise the type names are keywords.
    if ((Is("float") || Is("int")) && Tokens[Next + 1].Text == "(") {
      // Tokens[Next + 1] in the test above exists because the current token is a name and the list
      // ends with End. Without a following '(' the keyword falls through to Name, which refuses
      // it.
      auto e = MakeExpr(TExprKind::Call, at);
      e->Path.push_back(t.Text);
      ++Next;
      Arguments(*e);
      return e;
    }
    if (t.Kind != TTokenKind::Identifier) Expected("a value: a number, a name or a parenthesis");
    const std::string first = Name("a value");
    if (Is("(")) {
      auto e = MakeExpr(TExprKind::Call, at);
      e->Path.push_back(first);
      Arguments(*e);
      return e;
    }
    if (Accept("[")) {
      auto e = MakeExpr(TExprKind::Element, at);
      e->Path.push_back(first);
      // At least one index is required: 'a[]' fails where Expression expects a value.
      do e->Operands.push_back(Expression());
      while (Accept(","));
      Expect("]", "after the indices");
      return e;
    }
    auto e = MakeExpr(TExprKind::Name, at);
    e->Path.push_back(first);
    // Only a plain name takes a dotted path; calls and elements keep a one-name Path.
    while (Accept(".")) {
      if (Current().Kind != TTokenKind::Identifier) Expected("a property or element name after '.'");
      e->Path.push_back(Current().Text);
      ++Next;
    }
    return e;
  }

  void Arguments(TExpr& call) {
    Expect("(", "before the arguments");
    // An empty list is allowed, but a trailing comma is not: 'f(a,)' fails in Expression on the
    // ')'.
    if (Accept(")")) return;
    do call.Operands.push_back(Expression());
    while (Accept(","));
    Expect(")", "after the arguments");
  }
};

}  // namespace

// Each call builds a fresh parser, so no state carries over between sources.
TProgram ParseStatements(const std::string& source) { return TParser(source).Statements(); }

TProgram ParseLibrary(const std::string& source) { return TParser(source).Library(); }

}  // namespace vanu
