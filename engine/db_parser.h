// The filter expression language: the scanner, the expression tree and its evaluation, and the
// parser that builds a tree from a filter text such as (Name LIKE 'AB*') AND (Amount >= 1000).
//
// Every condition stands in its own parentheses and AND or OR joins parenthesised groups:
// (A = 1) AND ((B = 2) OR (C = 3)). Values are held as text until a table binds its fields to
// them (filter_expression.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"

namespace zv {

class Regex;
class TField;

// A filter text that does not parse. An engine error without a number (ErrorNumber -1); the
// message names the offending token's start index, the character after it and the whole text.
class EzvParserError : public EzvDatabaseError {
public:
  explicit EzvParserError(std::string message) : EzvDatabaseError(std::move(message), -1) {}
  ~EzvParserError() override;
};

// Token kinds of the scanner.
namespace tk {
constexpr int32_t End = 0, Integer = 1, Date = 2, Float = 3, String = 4, Name = 5, LParen = 6,
                  RParen = 7, Dot = 9, Comma = 10, Semicolon = 11, Plus = 12, Compare = 13,
                  Assign = 14, Minus = 15, Colon = 16, Time = 18, LBracket = 19, RBracket = 20,
                  Comment = 21, Slash = 22, Star = 23, CharCode = 24, Caret = 25, At = 26,
                  Error = 255;
}  // namespace tk

// The scanner over one text. Positions are 1-based and count characters (not bytes). Past the
// last character the scanner sees character 26, as it does after an end or error token.
class TParser {
public:
  explicit TParser(std::string_view parseString);

  // Reads the next token and answers its kind.
  int32_t NextToken();
  // The kind of the next token, without consuming it.
  int32_t TokenLookAHead();
  // The text of the last token; empty after an error.
  std::string TokenString() const;
  // The text from the previous token's start up to the last token's start, right-trimmed.
  std::string TokenLastString() const;

  int32_t Token() const { return fToken; }
  int32_t TokenStartIndex() const { return fTokenStartIndex; }
  int32_t ReadIndex() const { return fReadIndex; }
  void SetReadIndex(int32_t index) { fReadIndex = index; }
  // The character at a 1-based position as UTF-8, or character 26 outside the text.
  std::string CharAt(int32_t index) const;

private:
  char32_t At(int32_t index) const;
  std::string Slice(int32_t from, int32_t to) const;  // [from, to), 1-based
  int32_t Scan();
  bool SkipBlanksAndComments();
  bool TryDate(int32_t& end) const;
  bool TryTime(int32_t& end) const;
  bool TryFloat(int32_t& end) const;
  bool TryInteger(int32_t& end) const;
  int32_t Digits(int32_t from) const;  // the number of digits from `from`

  std::u32string fText;
  int32_t fToken = -1;
  int32_t fReadIndex = 1;
  int32_t fTokenStartIndex = 1;
  int32_t fTokenLastStartIndex = 1;
  int32_t fTokenEndIndex = 1;
};

// A node of an expression tree. A logical node (empty Compare) joins its left child with its
// right child by Op ("AND" or "OR"); a condition node compares V1 with V2. Owned by its
// expression. Used on one thread.
class TToken {
public:
  explicit TToken(TToken* parent);
  virtual ~TToken();
  TToken(const TToken&) = delete;
  TToken& operator=(const TToken&) = delete;

  // Makes `child` the left child, or the right one when the left is taken; a third child raises
  // EzvParserError "BAD".
  void AddChild(TToken* child);
  // The node's value (see the .cpp); a comparison that fails counts as false. Never throws.
  bool IsTrue();

  Variant V1, V2;
  // The texts the parser read for the two values: names bind to fields by them.
  std::string V1Text, V2Text;
  TToken* Parent = nullptr;
  std::string Compare;  // "=", "<", ">", "<=", ">=", "<>", "LIKE", "NOT LIKE"; empty: logical
  std::string Op;       // "AND" or "OR": joins this node with the group after it
  TToken* LeftChild = nullptr;
  TToken* RightChild = nullptr;
  TField* V1Field = nullptr;  // not owned
  TField* V2Field = nullptr;

private:
  bool ConditionIsTrue();
  bool Like();

  std::unique_ptr<Regex> fLikeRegex;  // compiled once per pattern: tested for every record
  std::string fLikePattern;
};

// An expression tree: the root (an empty logical node) and every node, which it owns. Used on one
// thread.
class TExpression {
public:
  TExpression();
  virtual ~TExpression();
  TExpression(const TExpression&) = delete;
  TExpression& operator=(const TExpression&) = delete;

  // Frees every node and starts a new empty root.
  void Clear();
  // A new node as the next child of `parent` (the root when null).
  TToken* NewToken(TToken* parent);
  // Binds the field to every node whose value text names it (Icelandic order, case ignored);
  // answers whether any node was bound.
  bool LinkFieldWithToken(TField* field);
  // Loads the values of the bound fields into the nodes.
  virtual void SetLinkedFieldValues();
  // Gives every node value whose parsed text equals `variableName` the value.
  void SetValue(std::string_view variableName, const Variant& value);
  // Loads the bound values, then evaluates the tree. Never throws for a failed comparison.
  virtual bool IsTrue();

  TToken* Root() const { return fRoot; }
  // Every node, the root first.
  int TokenCount() const { return static_cast<int>(fTokens.size()); }
  TToken* TokenAt(int index) const { return fTokens.at(static_cast<size_t>(index)).get(); }

protected:
  // The node class of the expression.
  virtual std::unique_ptr<TToken> MakeToken(TToken* parent);

private:
  std::vector<std::unique_ptr<TToken>> fTokens;
  TToken* fRoot = nullptr;
};

// Parses the text into `expression` (cleared first). Answers false for a blank text (the
// expression stays empty). Raises EzvParserError on a syntax error, leaving the expression empty.
bool ParseExpressionInto(std::string_view text, TExpression& expression);

// A new expression of class E, or none for a blank text. Raises EzvParserError.
template <class E>
std::unique_ptr<E> ParseExpression(std::string_view text) {
  auto e = std::make_unique<E>();
  if (!ParseExpressionInto(text, *e)) return nullptr;
  return e;
}

}  // namespace zv
