/*
 * Follows a filter text through its stages: TParser cuts it into tokens, the parser builds a tree
 * of conditions joined by AND and OR, and IsTrue evaluates that tree. Values come from SetValue
 * for a free expression, or from the fields of a table when ParseFilterText is given one. A syntax
 * error raises EzvParserError with the place and the text, while a condition that merely cannot be
 * compared is false. A fuzz test checks that broken input ends in one of these ways.
 */
#include "engine/db_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/filter_expression.h"
#include "field_fixture.h"
#include "foundation/date_time.h"

namespace zv {
namespace {

// Collects kind and text of the tokens up to and including End or Error. The limit of 50 stops a
// scanner that no longer advances, so the test then fails on the comparison and does not hang.
std::vector<std::pair<int32_t, std::string>> Scan(const std::string& text) {
  TParser p(text);
  std::vector<std::pair<int32_t, std::string>> out;
  for (int i = 0; i < 50; ++i) {
    int32_t k = p.NextToken();
    out.emplace_back(k, p.TokenString());
    if (k == tk::End || k == tk::Error) break;
  }
  return out;
}

TEST(DbParser, ScannerTokens) {
  struct Case {
    const char* text;
    std::vector<std::pair<int32_t, std::string>> tokens;
  };
  // Some results are easy to break. Seconds need two digits, so "12:30:4" falls apart into 12, a
  // colon and the time "30:4". A minus belongs to the number it touches, but alone it is an
  // Integer token. Strings keep their quotes and escapes. Comments in braces or (* *) are skipped,
  // while // comes back as a Comment token.
  const Case cases[] = {
      {"1.2.24", {{tk::Date, "1.2.24"}, {tk::End, ""}}},
      {"31/12/2024", {{tk::Date, "31/12/2024"}, {tk::End, ""}}},
      {"12:30", {{tk::Time, "12:30"}, {tk::End, ""}}},
      {"12:30:45", {{tk::Time, "12:30:45"}, {tk::End, ""}}},
      {"12:30:4", {{tk::Integer, "12"}, {tk::Colon, ":"}, {tk::Time, "30:4"}, {tk::End, ""}}},
      {"-12,5 3.25 $7 - 42", {{tk::Float, "-12,5"}, {tk::Float, "3.25"}, {tk::Integer, "$7"},
                              {tk::Integer, "-"}, {tk::Integer, "42"}, {tk::End, ""}}},
      {"Þórður_2 x", {{tk::Name, "Þórður_2"}, {tk::Name, "x"}, {tk::End, ""}}},
      {"'it''s' 'a\\'b'", {{tk::String, "'it''s'"}, {tk::String, "'a\\'b'"}, {tk::End, ""}}},
      {"<= >= <> >< < > = :=", {{tk::Compare, "<="}, {tk::Compare, ">="}, {tk::Compare, "<>"},
                                {tk::Compare, "><"}, {tk::Compare, "<"}, {tk::Compare, ">"},
                                {tk::Compare, "="}, {tk::Assign, ":="}, {tk::End, ""}}},
      {"{c} (* d *) ( ) // rest\n#65 ^@[];,.", {{tk::LParen, "("}, {tk::RParen, ")"},
                                               {tk::Comment, "// rest"}, {tk::CharCode, "#65"},
                                               {tk::Caret, "^"}, {tk::At, "@"},
                                               {tk::LBracket, "["}, {tk::RBracket, "]"},
                                               {tk::Semicolon, ";"}, {tk::Comma, ","},
                                               {tk::Dot, "."}, {tk::End, ""}}},
      {"=<", {{tk::Error, ""}}},
      {">>", {{tk::Error, ""}}},
      {"'open", {{tk::Error, ""}}},
      {"{open", {{tk::Error, ""}}},
      {"%", {{tk::Error, ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.text;

  TParser p("(A = 1)");
  // Looking ahead consumes nothing: the next call returns the same parenthesis.
  EXPECT_EQ(p.TokenLookAHead(), tk::LParen);
  EXPECT_EQ(p.NextToken(), tk::LParen);
  EXPECT_EQ(p.NextToken(), tk::Name);
  // Positions count from 1, so A, the second character, is at 2.
  EXPECT_EQ(p.TokenStartIndex(), 2);
  EXPECT_EQ(p.NextToken(), tk::Compare);
  // The current token is "=" by now; this gives the one before it.
  EXPECT_EQ(p.TokenLastString(), "A");
  p.NextToken();
  p.NextToken();
  EXPECT_EQ(p.NextToken(), tk::End);
  EXPECT_EQ(p.NextToken(), tk::End);  // the end stays the end
  // Reading past the end gives the end mark and no failure. The same character shows up in syntax
  // messages for texts that stop too early.
  EXPECT_EQ(p.CharAt(99), "\x1A");
}

// Returns the parser's message, or an empty text when parsing succeeds. On failure it also checks
// the state left behind, since a caller may go on using the expression object.
std::string ParseError(const std::string& text) {
  TExpression e;
  try {
    ParseExpressionInto(text, e);
  } catch (const EzvParserError& ex) {
    EXPECT_EQ(e.TokenCount(), 1) << "a failed parse leaves the expression empty";
    EXPECT_EQ(ex.ErrorNumber, -1);
    return ex.what();
  }
  return "";
}

TEST(DbParser, SyntaxErrors) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The index is where the offending token starts, counted from 1, and the quoted character is the
  // one right after that token. In "(A = 1) (B = 2)" the second "(" is at 9 and is followed by B.
  // "(A = 1" has six characters, so the missing ")" is reported at 7 with the end mark.
  const Case cases[] = {
      {"Name = 'A'", "Expected \"(\" index 1. \" \"\n\"Name = 'A'\""},
      {"(A = 1", "Expected \")\" index 7. \"\x1A\"\n\"(A = 1\""},
      {"(A = )", "Expected Number,Name,String,Date index 6. \"\x1A\"\n\"(A = )\""},
      {"(A B 1)", "Expected Compare index 4. \" \"\n\"(A B 1)\""},
      {"(A = 1) XOR (B = 2)", "Expected AND/OR index 9. \" \"\n\"(A = 1) XOR (B = 2)\""},
      // A second group without AND or OR would otherwise be dropped unread.
      {"(A = 1) (B = 2)", "Expected AND/OR index 9. \"B\"\n\"(A = 1) (B = 2)\""},
      // NOT takes only LIKE, and BETWEEN has no form in this language.
      {"(A NOT = 1)", "Expected Compare index 4. \" \"\n\"(A NOT = 1)\""},
      {"(A BETWEEN 1)", "Expected Compare index 4. \" \"\n\"(A BETWEEN 1)\""},
      {"(A = 1) AND", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;
  // Unbounded recursion over 5000 open groups could exhaust the stack; the nesting has to end in a
  // parser error. Its wording is left open.
  EXPECT_NE(ParseError(std::string(5000, '(')), "");
}

TEST(DbParser, TreeAndEvaluation) {
  // A text with nothing but blanks and comments is no error: it yields no expression, so callers
  // must expect null.
  EXPECT_EQ(ParseExpression<TExpression>("  \t{only a comment} "), nullptr);
  EXPECT_EQ(ParseExpression<TExpression>(""), nullptr);

  auto e = ParseExpression<TExpression>("(A = 1) AND ((B = 2) or (C Not Like 'x.*'))");
  ASSERT_NE(e, nullptr);
  // The top operator hangs under the root's LeftChild. A grouped right operand sits one level
  // deeper, under the LeftChild of the right child, hence the alternating steps below. Keywords
  // are stored in capitals however they were typed.
  TToken* n1 = e->Root()->LeftChild;
  ASSERT_NE(n1, nullptr);
  EXPECT_EQ(n1->Op, "AND");
  EXPECT_EQ(n1->LeftChild->Compare, "=");
  EXPECT_EQ(n1->LeftChild->V1Text, "A");
  EXPECT_EQ(n1->RightChild->LeftChild->Op, "OR");
  EXPECT_EQ(n1->RightChild->LeftChild->RightChild->LeftChild->Compare, "NOT LIKE");

  struct Case {
    Variant a, b, c;
    bool expected;
  };
  // In the third row B = 2 fails and "XZ" matches 'x.*', so NOT LIKE fails too and the whole is
  // false. In the fifth the text "1" equals the number 1, and 2.0 equals 2.
  const Case cases[] = {
      {Variant(1), Variant(2), Variant("y"), true},
      {Variant(1), Variant(3), Variant("y"), true},
      {Variant(1), Variant(3), Variant("XZ"), false},  // LIKE ignores letter case
      {Variant(2), Variant(2), Variant("y"), false},
      {Variant("1"), Variant(2.0), Variant("x"), true},
      {Variant::Null(), Variant(2), Variant("y"), false},
  };
  // The tree is parsed once; setting new values is enough to evaluate it again.
  for (const Case& c : cases) {
    e->SetValue("A", c.a);
    e->SetValue("B", c.b);
    e->SetValue("C", c.c);
    EXPECT_EQ(e->IsTrue(), c.expected);
  }
}

TEST(DbParser, Comparisons) {
  struct Case {
    const char* text;
    Variant value;
    bool expected;
  };
  // The value's type steers the comparison. Numbers accept a decimal comma, an unquoted word such
  // as abc stands for its own text, and = respects letter case although LIKE does not. Null
  // differs from 1, so <> holds and = does not, while an unset value equals ''. Á sorts after a
  // and before b, where plain byte order would put it behind b.
  const Case cases[] = {
      {"(X >= 1000)", Variant(1000), true},     {"(X >= 1000)", Variant(999.5), false},
      {"(X < 10,5)", Variant(10), true},        {"(X <> 3)", Variant(int64_t(4)), true},
      {"(X = abc)", Variant("abc"), true},      {"(X = 'abc')", Variant("ABC"), false},
      {"(X < 'b')", Variant("Á"), true},        {"(X > 'a')", Variant("á"), true},  // Icelandic order
      {"(X = True)", Variant(true), true},      {"(X = 0)", Variant(false), true},
      {"(X = 'zz')", Variant(5), false},        // no number: false, not an error
      {"(X <> 1)", Variant::Null(), true},      {"(X = 1)", Variant::Null(), false},
      {"(X = 31.12.2024)", Variant::OfDate(EncodeDate(2024, 12, 31)), true},
      {"(X > 12:30)", Variant::OfDate(EncodeTime(13, 0, 0, 0)), true},
      {"(X LIKE '(')", Variant("("), false},    // a bad pattern fails the condition only
      {"(X = 1 AND (X > 0))", Variant(1), true},
      {"(X = 1 AND (X > 5))", Variant(1), false},
      {"(X = '')", Variant(), true},
  };
  for (const Case& c : cases) {
    auto e = ParseExpression<TExpression>(c.text);
    ASSERT_NE(e, nullptr) << c.text;
    e->SetValue("X", c.value);
    EXPECT_EQ(e->IsTrue(), c.expected) << c.text;
  }
}

// With 900 conditions only the last one matches 899, so a true result means that the whole chain
// was kept. 900 matches none of them.
TEST(DbParser, LongChainsParse) {
  std::string text = "(X = 0)";
  for (int i = 1; i < 900; ++i) text += " OR (X = " + std::to_string(i) + ")";
  auto e = ParseExpression<TExpression>(text);
  ASSERT_NE(e, nullptr);
  e->SetValue("X", Variant(899));
  EXPECT_TRUE(e->IsTrue());
  e->SetValue("X", Variant(900));
  EXPECT_FALSE(e->IsTrue());
}

// Random texts built from the language's pieces and stray bytes: every one parses or raises the
// parser's error, and whatever parses evaluates without throwing.
TEST(DbParser, FuzzedTextsNeverCrash) {
  // Includes halves of paired signs, such as an open quote or brace, a lone UTF-8 lead byte and
  // the end mark itself in the middle of a text.
  const std::vector<std::string> pieces = {
      "(", ")", " ", "A", "Name", "=", "<>", ">=", "<", "LIKE", "NOT", "BETWEEN", "AND", "OR",
      "'x*'", "'", "''", "1", "-", "2,5", "1.2.24", "12:30", "{", "}", "(*", "*)", "//", "\n",
      "#", "$", "\\", "\xC3", "\xFF", "Þ", "*", "?", "[", ":=", ".", ",", "NULL", "\x1A"};
  // The fixed seed makes a failing round come back when the same build runs again.
  std::mt19937 rng(20241212);
  const std::vector<std::string> values = {"A", "Name", "'x*'", "1", "2,5", "1.2.24", "12:30", "NULL"};
  const std::vector<std::string> compares = {"=", "<>", ">=", "<", "LIKE", "NOT LIKE"};
  // A well-formed text of up to `depth` levels, which the mutations below then break.
  std::function<std::string(int)> group = [&](int depth) -> std::string {
    // Depth drops by one on each nested or chained call, and at 0 neither branch recurses, so the
    // text stays finite.
    std::string g = "(";
    if (depth > 0 && rng() % 3 == 0)
      g += group(depth - 1);
    else
      g += values[rng() % values.size()] + " " + compares[rng() % compares.size()] + " " +
           values[rng() % values.size()];
    g += ")";
    if (depth > 0 && rng() % 2 == 0) g += (rng() % 2 ? " AND " : " or ") + group(depth - 1);
    return g;
  };
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Even rounds string together up to 23 random pieces, which seldom parse. Odd rounds start
    // from a well-formed text with at most two mutations, so the evaluator gets work as well.
    if (round % 2 == 0) {
      const int n = static_cast<int>(rng() % 24);
      for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
    } else {
      text = group(4);
      // The emptiness check matters after an erase has removed everything: the next line would
      // otherwise take a remainder by zero.
      for (int m = static_cast<int>(rng() % 3); m > 0 && !text.empty(); --m) {
        const size_t at = rng() % text.size();
        if (rng() % 2)
          text.erase(at, 1 + rng() % 3);
        else
          text.insert(at, pieces[rng() % pieces.size()]);
      }
    }
    try {
      // Without a dataset the expression is unbound and takes its values from SetValue. Only
      // EzvParserError is caught below, so another exception from parsing or evaluating fails the
      // test.
      auto e = ParseFilterText(text, nullptr);
      if (e) {
        ++parsed;
        e->SetValue("A", Variant("xyz"));
        e->SetValue("Name", Variant(12));
        (void)e->IsTrue();
      }
    } catch (const EzvParserError&) {
    }
  }
  // Guards the test itself: if nearly every text were refused, IsTrue would hardly be exercised.
  EXPECT_GT(parsed, 300);
}

// ---- Binding to a table ------------------------------------------------------------------------

class FilterTable : public testing::RecordHost, public TzvExpressionFieldSource {
public:
  // The fields lie back to back, 21, 4, 1 and 13 bytes from offsets 0, 21, 25 and 26, so changing
  // a size means moving the offsets after it.
  FilterTable() : RecordHost(64) {
    Name = &AddTyped("Name", 1018, 21, 0);
    Amount = &AddTyped("Amount", 1000, 4, 21);
    Active = &AddTyped("Active", 1023, 1, 25);
    Code = &AddTyped("Code", 1018, 13, 26);
    Code->StringRJust = true;
  }
  // The pointers are lent: the field objects stay owned by the host's list and must outlive an
  // expression bound to them.
  std::vector<TField*> ExpressionFields() override {
    std::vector<TField*> out;
    for (auto& f : fields) out.push_back(f.get());
    return out;
  }
  // The framework type is derived from the internal code, so the two cannot disagree.
  TzvField& AddTyped(const std::string& name, int type, int size, int offset) {
    TzvField& f = Add(name, type, size, offset);
    f.SetFieldType(MapPerFieldToFrameworkField(type));
    return f;
  }
  TzvField *Name, *Amount, *Active, *Code;
};

// Names bind regardless of letter case, as "name" finds Name. No SetValue is needed: changing a
// field changes the next IsTrue.
TEST(FilterExpression, BoundToTableFields) {
  FilterTable t;
  auto e = ParseFilterText("(name LIKE 'AB*') AND (Amount >= 1000) AND (Amount <= 2000)", &t);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Dataset(), &t);
  EXPECT_FALSE(e->CalcFieldInExpression());
  struct Case {
    const char* name;
    int amount;
    bool expected;
  };
  // Both limits are included, so 2000 passes while 999 and 2001 fail. "xAB" fails because LIKE
  // matches from the start of the text. idtInteger serves here only as an amount within the
  // limits.
  for (const Case& c : {Case{"ab", idtInteger, true}, Case{"ABC", 2000, true}, Case{"abx", 1500, true},
                        Case{"xAB", 1500, false}, Case{"AB", 999, false}, Case{"AB", 2001, false}}) {
    t.Name->SetAsString(c.name);
    t.Amount->SetAsInteger(c.amount);
    EXPECT_EQ(e->IsTrue(), c.expected) << c.name << " " << c.amount;
  }

  // NULL stands for the empty value of the field's type; a right-justified code compares by its
  // shown text.
  e = ParseFilterText("(Name = NULL) OR (Active = NULL)", &t);
  // With a name filled in and Active true neither side is empty. Setting Active to false makes the
  // second condition true, since false is the empty value of a Boolean.
  t.Name->SetAsString("x");
  t.Active->SetAsBoolean(true);
  EXPECT_FALSE(e->IsTrue());
  t.Active->SetAsBoolean(false);
  EXPECT_TRUE(e->IsTrue());
  t.Code->SetAsString("        12");
  e = ParseFilterText("(Code = '12')", &t);
  // The expected result is read from the field's display text, so this line checks agreement with
  // it and not a fixed answer.
  EXPECT_EQ(e->IsTrue(), t.Code->GetDisplayText() == "12");

  // A field compared with another field of the record.
  e = ParseFilterText("(Amount > Amount)", &t);
  // Both sides read the same record, so a strict comparison cannot hold.
  EXPECT_FALSE(e->IsTrue());
}

TEST(FilterExpression, NeedsAnEngineTable) {
  // A bare RecordHost is a dataset but does not offer TzvExpressionFieldSource as FilterTable
  // does, so there are no fields to bind to.
  testing::RecordHost plain(8);
  try {
    ParseFilterText("(A = 1)", &plain);
    FAIL();
  } catch (const Exception& ex) {
    EXPECT_STREQ(ex.what(), "Need TzvTable for TExpressionDataset.");
  }
  EXPECT_EQ(ParseFilterText("   ", &plain), nullptr);  // a blank text binds nothing
}

}  // namespace
}  // namespace zv
