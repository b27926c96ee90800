// Scanner, expression tree and parser of the filter expression language.
#include "engine/db_parser.h"

#include "dataset/field.h"
#include "engine/table_state.h"
#include "foundation/convert.h"
#include "foundation/date_entry.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/format_settings.h"
#include "foundation/packed_dates.h"
#include "foundation/regex.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"

namespace zv {

EzvParserError::~EzvParserError() = default;

namespace {

// Stands for the end of the text. A character 26 inside the text ends the scan there as well,
// since Scan cannot tell it from what At answers past the last character.
constexpr char32_t kEndChar = 26;

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Decides what may start or continue an unquoted name. An accented letter outside this list, such
// as ü, makes Scan answer an error unless it stands in a quoted text or a comment.
bool IsLetter(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
  switch (c) {
    case U'Á': case U'Æ': case U'É': case U'Í': case U'Ð': case U'Ó': case U'Ö': case U'Ú':
    case U'Ý': case U'Þ': case U'á': case U'æ': case U'é': case U'í': case U'ð': case U'ó':
    case U'ö': case U'ú': case U'ý': case U'þ':
      return true;
    default:
      return false;
  }
}

bool IsBlank(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Characters a quoted text may hold besides the tab.
bool IsTextChar(char32_t c) { return c >= 32 && c != kEndChar; }

std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) {
      cp = 0xFFFD;  // a stray byte is no letter, digit or symbol of the language
      n = 1;
    }
    out += cp;
    i += n;
  }
  return out;
}

}  // namespace

// ---- TParser -----------------------------------------------------------------------------------

TParser::TParser(std::string_view parseString) : fText(Decode(parseString)) {}

// Any index outside the text answers the end character, so the scanning loops need no bounds
// checks of their own.
char32_t TParser::At(int32_t index) const {
  if (index < 1 || static_cast<size_t>(index) > fText.size()) return kEndChar;
  return fText[static_cast<size_t>(index - 1)];
}

std::string TParser::Slice(int32_t from, int32_t to) const {
  std::string out;
  for (int32_t i = from; i < to && static_cast<size_t>(i) <= fText.size(); ++i)
    if (i >= 1) AppendUtf8(out, fText[static_cast<size_t>(i - 1)]);
  return out;
}

std::string TParser::CharAt(int32_t index) const {
  std::string out;
  AppendUtf8(out, At(index));
  return out;
}

int32_t TParser::Digits(int32_t from) const {
  int32_t n = 0;
  while (IsDigit(At(from + n))) ++n;
  return n;
}

// Goes by digit counts alone, so 99.99.2024 scans as a date too. `end` is written only on success,
// which lets Scan try the next form from the same start. For 1.5.2024 at position 1 the separators
// stand at 2 and 4, the year starts at 5 and `end` becomes 9.
bool TParser::TryDate(int32_t& end) const {
  int32_t i = fReadIndex;
  int32_t n = Digits(i);
  if (n < 1 || n > 2) return false;
  i += n;
  if (At(i) != '.' && At(i) != '/') return false;
  n = Digits(++i);
  if (n < 1 || n > 2) return false;
  i += n;
  if (At(i) != '.' && At(i) != '/') return false;
  n = Digits(++i);
  if (n != 2 && n != 4) return false;
  end = i + n;
  return true;
}

bool TParser::TryTime(int32_t& end) const {
  int32_t i = fReadIndex;
  int32_t n = Digits(i);
  if (n < 1 || n > 2) return false;
  i += n;
  if (At(i) != ':') return false;
  n = Digits(++i);
  if (n < 1 || n > 2) return false;
  i += n;
  if (At(i) == ':') {
    // Seconds, when written, take exactly two digits; 12:30:4 is no time.
    if (Digits(i + 1) != 2) return false;
    i += 3;
  }
  end = i;
  return true;
}

// Needs a digit on both sides of the separator: 1,5 is one number, while 1. gives an integer and
// leaves the dot as a token of its own.
bool TParser::TryFloat(int32_t& end) const {
  int32_t i = fReadIndex;
  if (At(i) == '-') ++i;
  int32_t n = Digits(i);
  if (n < 1) return false;
  i += n;
  if (At(i) != ',' && At(i) != '.') return false;
  n = Digits(++i);
  if (n < 1) return false;
  end = i + n;
  return true;
}

bool TParser::TryInteger(int32_t& end) const {
  int32_t i = fReadIndex;
  const char32_t c = At(i);
  if (c != '$' && c != '-' && !IsDigit(c)) return false;
  // The first character, be it sign, dollar or digit, is counted apart from the digits after it:
  // -42 at position 1 gives 2 + 2 = 4, one past the last digit.
  end = i + 1 + Digits(i + 1);
  return true;
}

// Skips blanks and comments; answers false for a comment without its end.
bool TParser::SkipBlanksAndComments() {
  for (;;) {
    const char32_t c = At(fReadIndex);
    if (IsBlank(c)) {
      ++fReadIndex;
    } else if (c == '{') {
      int32_t i = fReadIndex + 1;
      while (At(i) != '}' && At(i) != kEndChar) ++i;
      // fReadIndex has not moved yet, so an unclosed comment is reported at its opening character.
      // Comments do not nest: the first closing brace ends this one.
      if (At(i) != '}') return false;
      fReadIndex = i + 1;
    } else if (c == '(' && At(fReadIndex + 1) == '*') {
      // Starts behind both opening characters, so the star of (*) cannot serve as the closing star
      // too.
      int32_t i = fReadIndex + 2;
      while (!(At(i) == '*' && At(i + 1) == ')') && At(i) != kEndChar) ++i;
      if (At(i) == kEndChar) return false;
      fReadIndex = i + 2;
    } else {
      return true;
    }
  }
}

// On success both the read index and the token end stand one past the token. The early error
// returns leave them untouched, and NextToken sets them for that case.
int32_t TParser::Scan() {
  const int32_t start = fReadIndex;
  const char32_t c = At(start);
  int32_t end = start + 1;
  int32_t kind = tk::Error;
  if (c == kEndChar) {
    end = start;
    kind = tk::End;
  } else if (IsLetter(c)) {
    while (IsLetter(At(end)) || IsDigit(At(end))) ++end;
    kind = tk::Name;
  } else if (IsDigit(c)) {
    // The longer forms are tried first: as a float, 1.5.2024 would end after 1.5, and as an
    // integer, 12:30 would end after 12.
    if (TryDate(end))
      kind = tk::Date;
    else if (TryTime(end))
      kind = tk::Time;
    else if (TryFloat(end))
      kind = tk::Float;
    else {
      TryInteger(end);
      kind = tk::Integer;
    }
  } else if (c == '-' || c == '$') {
    if (c == '-' && TryFloat(end)) {
      kind = tk::Float;
    } else {
      TryInteger(end);
      kind = tk::Integer;
    }
  } else if (c == '\'') {
    // A doubled apostrophe, or a backslash with the character after it, is passed as a pair and
    // does not close the text. In 'it''s' the pair stands at 4 and 5, the closing apostrophe at 7,
    // and `end` becomes 8. The pairs stay in the token; Value unpacks them.
    int32_t i = start + 1;
    for (;;) {
      const char32_t q = At(i);
      if (q == '\'') {
        if (At(i + 1) != '\'') break;
        i += 2;
      } else if (q == '\\' && IsTextChar(At(i + 1))) {
        i += 2;
      } else if (q == '\t' || IsTextChar(q)) {
        ++i;
      } else {
        return tk::Error;  // unterminated, or a character a text may not hold
      }
    }
    end = i + 1;
    kind = tk::String;
  } else {
    const char32_t n = At(start + 1);
    switch (c) {
      case '(': kind = tk::LParen; break;
      case ')': kind = tk::RParen; break;
      case '.': kind = tk::Dot; break;
      case ',': kind = tk::Comma; break;
      case ';': kind = tk::Semicolon; break;
      case '+': kind = tk::Plus; break;
      case '*': kind = tk::Star; break;
      case '[': kind = tk::LBracket; break;
      case ']': kind = tk::RBracket; break;
      case '^': kind = tk::Caret; break;
      case '@': kind = tk::At; break;
      case ':':
        if (n == '=') ++end, kind = tk::Assign;
        else kind = tk::Colon;
        break;
      case '/':
        // Unlike the brace and star comments, which are skipped, this one becomes a token, and the
        // grammar accepts it nowhere.
        if (n == '/') {
          while (At(end) != '\n' && At(end) != '\r' && At(end) != kEndChar) ++end;
          kind = tk::Comment;
        } else {
          kind = tk::Slash;
        }
        break;
      case '<':
        // An error rather than two compare tokens, as are >>, =<, == and => below. The pair ><
        // does pass, and Comparison rewrites it as <>.
        if (n == '<') return tk::Error;
        if (n == '=' || n == '>') ++end;
        kind = tk::Compare;
        break;
      case '>':
        if (n == '>') return tk::Error;
        if (n == '=' || n == '<') ++end;
        kind = tk::Compare;
        break;
      case '=':
        if (n == '<' || n == '=' || n == '>') return tk::Error;
        kind = tk::Compare;
        break;
      case '#':
        if (!IsDigit(n)) return tk::Error;
        end = start + 1 + Digits(start + 1);
        kind = tk::CharCode;
        break;
      default:
        return tk::Error;
    }
  }
  fTokenEndIndex = end;
  fReadIndex = end;
  return kind;
}

// End and Error are final: later calls repeat the kind without scanning, and SetReadIndex does not
// restart the scanner. After an error the start index names the offending place only until the
// next call, which moves it to the end of the text, so an error has to be reported at once.
int32_t TParser::NextToken() {
  if (fToken == tk::End || fToken == tk::Error) {
    fTokenLastStartIndex = fTokenStartIndex;
    fTokenStartIndex = fTokenEndIndex = fReadIndex;
    return fToken;
  }
  const bool closed = SkipBlanksAndComments();
  fTokenLastStartIndex = fTokenStartIndex;
  fTokenStartIndex = fReadIndex;
  fTokenEndIndex = fReadIndex;
  fToken = closed ? Scan() : tk::Error;
  if (fToken == tk::Error) {
    // Nothing after an error is read: the scanner sees the end of the text from here on.
    fTokenEndIndex = fTokenStartIndex;
    fReadIndex = static_cast<int32_t>(fText.size()) + 1;
  }
  return fToken;
}

// Really reads the token, then puts back the five fields that NextToken changes. A new field of
// that sort has to be saved here too, or looking ahead would disturb the scan.
int32_t TParser::TokenLookAHead() {
  const int32_t token = fToken, read = fReadIndex, start = fTokenStartIndex,
                last = fTokenLastStartIndex, end = fTokenEndIndex;
  const int32_t kind = NextToken();
  fToken = token, fReadIndex = read, fTokenStartIndex = start, fTokenLastStartIndex = last,
  fTokenEndIndex = end;
  return kind;
}

std::string TParser::TokenString() const {
  if (fToken == tk::Error) return {};
  return Slice(fTokenStartIndex, fTokenEndIndex);
}

// Only the end is trimmed: a comment between the two tokens stays in the result. The unsigned cast
// keeps the bytes of multi-byte characters from counting as negative, and so as blanks, where char
// is signed.
std::string TParser::TokenLastString() const {
  std::string s = Slice(fTokenLastStartIndex, fTokenStartIndex);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s;
}

// ---- Parser ------------------------------------------------------------------------------------

namespace {

// Deeper nesting than this is refused: the parser and the evaluation recurse once per level.
constexpr int kMaxDepth = 2000;

// Builds the tree while reading: Statement takes a parenthesised group, Part its content, and Tail
// a joining word with the rest. Tail hands everything after the word to one Statement, so AND and
// OR have no precedence and group to the right. (A = 1) AND (B = 2) OR (C = 3) means A = 1 AND (B
// = 2 OR C = 3), which is false when only C = 3 holds.
class FilterGrammar {
public:
  FilterGrammar(std::string_view text, TExpression& expression)
      : fText(text), fScanner(text), fExpression(expression) {}

  void Run() {
    Statement(fExpression.Root(), 0);
    // A group that no AND or OR joins to the expression would be dropped without a word.
    if (fScanner.TokenLookAHead() != tk::End) {
      // Makes the token that was only looked at the current one, as Fail reports the current
      // token. For (A = 1) (B = 2) the message names index 9 and the character B.
      fScanner.NextToken();
      Fail("Expected AND/OR index %d. \"%s\"\n\"%s\"");
    }
  }

private:
  static bool IsValueKind(int32_t k) { return (k >= tk::Integer && k <= tk::Name) || k == tk::Time; }

  // After an error token the read index already stands at the end of the text, so the character at
  // the token's start is shown instead of the one after the token.
  [[noreturn]] void Fail(const char* fmt) {
    const int32_t index = fScanner.TokenStartIndex();
    const int32_t after = fScanner.Token() == tk::Error ? index : fScanner.ReadIndex();
    throw EzvParserError(Format(fmt, {index, fScanner.CharAt(after), fText}));
  }

  void Statement(TToken* current, int depth) {
    // Returning without a node is how a blank text leaves the root childless.
    if (fScanner.TokenLookAHead() == tk::End) return;
    if (depth > kMaxDepth) {
      fScanner.NextToken();
      Fail("Expression nested too deeply index %d. \"%s\"\n\"%s\"");
    }
    if (fScanner.NextToken() != tk::LParen) Fail("Expected \"(\" index %d. \"%s\"\n\"%s\"");
    // Part gives this node its left child and Tail, after the closing parenthesis, its right one,
    // so a group never asks AddChild for a third.
    TToken* node = fExpression.NewToken(current);
    Part(node, depth + 1);
    if (fScanner.NextToken() != tk::RParen) Fail("Expected \")\" index %d. \"%s\"\n\"%s\"");
    Tail(node, depth + 1);
  }

  // A value opens a condition; anything else has to be a nested group. A word after the condition
  // belongs to the condition itself: in (A = 1 AND (B = 2)) the condition holds the AND and takes
  // the group of B as its left child.
  void Part(TToken* node, int depth) {
    if (!IsValueKind(fScanner.TokenLookAHead())) {
      Statement(node, depth);
      return;
    }
    TToken* condition = fExpression.NewToken(node);
    condition->V1Text = Value();
    condition->Compare = Comparison();
    condition->V2Text = Value();
    // Both sides start as text, even for numbers and names, and are compared as text until
    // SetValue or a derived expression puts another value in.
    condition->V1 = Variant(condition->V1Text);
    condition->V2 = Variant(condition->V2Text);
    Tail(condition, depth);
  }

  std::string Value() {
    const int32_t kind = fScanner.NextToken();
    if (!IsValueKind(kind)) Fail("Expected Number,Name,String,Date index %d. \"%s\"\n\"%s\"");
    std::string s = fScanner.TokenString();
    if (kind != tk::String) return s;
    // Without the outer apostrophes; a doubled apostrophe stands for one.
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
      // The pair is copied with its backslash, so a LIKE pattern keeps its escapes. The bound i +
      // 2 keeps the closing apostrophe out of the pair.
      if (s[i] == '\\' && i + 2 < s.size()) {
        out += s[i];
        out += s[++i];
      } else {
        out += s[i];
        if (s[i] == '\'') ++i;
      }
    }
    return out;
  }

  std::string Comparison() {
    const int32_t kind = fScanner.NextToken();
    if (kind == tk::Compare) {
      std::string s = fScanner.TokenString();
      return s == "><" ? "<>" : s;
    }
    if (kind == tk::Name) {
      const std::string word = ISLUppercaseString(fScanner.TokenString());
      if (word == "LIKE") return "LIKE";
      // NOT takes only LIKE; BETWEEN has no second value in this language. Both would otherwise
      // read as conditions that silently mean something else, so they are refused.
      if (word == "NOT" && fScanner.TokenLookAHead() == tk::Name) {
        // The second word is consumed here, so when it is not LIKE the failure below points at it
        // and not at NOT.
        fScanner.NextToken();
        if (ISLUppercaseString(fScanner.TokenString()) == "LIKE") return "NOT LIKE";
      }
    }
    Fail("Expected Compare index %d. \"%s\"\n\"%s\"");
  }

  // A token that is no name is left unread for the caller to judge: Statement expects a closing
  // parenthesis, Run the end of the text. Op is kept in upper case because the evaluation compares
  // it with "OR" exactly.
  void Tail(TToken* node, int depth) {
    if (fScanner.TokenLookAHead() != tk::Name) return;
    fScanner.NextToken();
    const std::string word = ISLUppercaseString(fScanner.TokenString());
    if (word != "AND" && word != "OR") Fail("Expected AND/OR index %d. \"%s\"\n\"%s\"");
    node->Op = word;
    // A flat chain counts against kMaxDepth too, as each joined group adds two: top-level groups
    // get the depths 0, 2, 4 and so on, and after 1001 of them the next is refused.
    Statement(node, depth + 1);
  }

  std::string fText;
  TParser fScanner;
  TExpression& fExpression;
};

}  // namespace

bool ParseExpressionInto(std::string_view text, TExpression& expression) {
  expression.Clear();
  // An expression that fails to parse is left empty, not half built.
  TzvTableState failing;
  failing.OnExit([&expression] { expression.Clear(); });
  FilterGrammar(text, expression).Run();
  // Has to come after Run, so that an exception from Run leaves this function with the clearing
  // still in force.
  failing.KeepChanges();
  // The root has no child when the text held nothing but blanks and skipped comments.
  return expression.Root()->LeftChild != nullptr;
}


// ---- Values and their comparison ---------------------------------------------------------------

namespace {

// A number written in a filter text: the scanner takes "," or "." as the decimal separator.
long double TextToNumber(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == ',') c = '.';
  FormatSettings settings;
  settings.DecimalSeparator = '.';
  long double v = 0;
  if (!TryStrToFloat(s, v, settings)) throw EConvertError("'" + text + "' er ekki tala");
  return v;
}

bool TextToBoolean(const std::string& text) {
  const std::string u = ISLUppercaseString(_BOff_(text));
  if (u == "TRUE") return true;
  if (u == "FALSE") return false;
  // Any other text is read as a number, so 0 is false and 2 is true. A word that is no number
  // throws, and the condition then counts as false.
  return TextToNumber(text) != 0;
}

// A date (d.m.y or d/m/y), a time (h:m or h:m:s) or a date-time value written as a number.
double TextToDateTime(const std::string& text) {
  const std::string s = _BOff_(text);
  if (s.find(':') != std::string::npos && s.find('.') == std::string::npos &&
      s.find('/') == std::string::npos) {
    int parts[3] = {0, 0, 0};
    std::string rest = s;
    // Parts that are not written stay zero: 12:30 gives 12, then 30, then `rest` is empty and the
    // seconds remain 0.
    for (int& p : parts) {
      if (rest.empty()) break;
      const size_t colon = rest.find(':');
      p = StrToInt(rest.substr(0, colon));
      rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return EncodeTime(parts[0], parts[1], parts[2], 0);
  }
  if (s.find('.') != std::string::npos || s.find('/') != std::string::npos) {
    std::string dotted = s;
    for (char& c : dotted)
      if (c == '/') c = '.';
    // Two-part decimal numbers (1.5) are date-times as numbers, three parts a date.
    if (CharCount(dotted, U'.') == 2) {
      const uint32_t packed = DDMMYYYYStrToDate(dotted);
      return EncodeDate(DateYear(packed), DateMonth(packed), DateDay(packed));
    }
  }
  return static_cast<double>(TextToNumber(s));
}

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The order of two values in the manner of the platform's variant comparison: texts by the
// Icelandic order and then exactly, a text against a number, Boolean or date read as one, empty as
// the empty value of the other side. Throws when a text cannot be read as the other side's kind.
int CompareValues(const Variant& a, const Variant& b) {
  if (a.IsEmpty() && b.IsEmpty()) return 0;
  if (a.IsText() && b.IsText()) {
    const std::string x = a.ToString(), y = b.ToString();
    // The exact comparison breaks ties of the Icelandic order, which ignores case. So = tells ab
    // from AB, while LIKE does not.
    const int c = StringMin(x, y);
    return c != 0 ? c : Sign(x.compare(y), 0);
  }
  // Swapping the sides and negating leads to the next line, where empty counts as zero. Empty
  // against 5 becomes -Sign(5, 0) = -1, so empty is less.
  if (a.IsEmpty()) return b.IsText() ? Sign(std::string(), b.ToString()) : -CompareValues(b, a);
  if (b.IsEmpty()) return a.IsText() ? Sign(a.ToString(), std::string()) : Sign(a.ToDouble(), 0.0);
  // The swap happens once at most, because `b` is no text here and becomes the new `a`.
  if (a.IsText()) return -CompareValues(b, a);
  // From here `a` is no text.
  if (a.IsBoolean()) {
    const bool y = b.IsText() ? TextToBoolean(b.ToString()) : b.ToBool();
    return Sign(int(a.ToBool()), int(y));
  }
  if (a.VarType() == varDate) {
    const double y = b.IsText() ? TextToDateTime(b.ToString()) : b.ToDouble();
    return Sign(a.ToDouble(), y);
  }
  if (b.IsText()) {
    // Whole numbers are compared as integers, without rounding. A text such as 10.5 is no integer
    // and falls through to the comparison as floating-point numbers.
    if (a.IsIntegerKind()) {
      int64_t y = 0;
      if (TryStrToInt64(b.ToString(), y)) return Sign(a.ToInt64(), y);
    }
    return Sign(static_cast<long double>(a.ToDouble()), TextToNumber(b.ToString()));
  }
  if (b.IsBoolean()) return -CompareValues(b, a);
  // A double holds integers exactly only up to 2^53: 9007199254740993 and 9007199254740992 would
  // come out equal.
  if (a.IsIntegerKind() && b.IsIntegerKind()) return Sign(a.ToInt64(), b.ToInt64());
  return Sign(a.ToDouble(), b.ToDouble());
}

}  // namespace

// ---- TToken ------------------------------------------------------------------------------------

TToken::TToken(TToken* parent) : Parent(parent) {}
// Defined here, where Regex is a complete type; the header only declares it, and the unique_ptr
// member needs the full type to delete it.
TToken::~TToken() = default;

void TToken::AddChild(TToken* child) {
  if (LeftChild == nullptr)
    LeftChild = child;
  else if (RightChild == nullptr)
    RightChild = child;
  else
    throw EzvParserError("BAD");
}

// A logical node without children is false, so an empty expression accepts nothing; callers tell a
// blank filter by the parser's answer. Both children are evaluated even when the left one decides,
// and any Op other than "OR" joins as AND.
bool TToken::IsTrue() {
  bool value;
  if (Compare.empty()) {
    value = LeftChild != nullptr && LeftChild->IsTrue();
    if (RightChild != nullptr) {
      const bool right = RightChild->IsTrue();
      value = Op == "OR" ? (value || right) : (value && right);
    }
    return value;
  }
  value = ConditionIsTrue();
  // A group joined inside a condition's own parentheses, as in (A = 1 AND (B = 2)), is joined
  // with the condition by its word rather than left out.
  if (LeftChild != nullptr) {
    const bool right = LeftChild->IsTrue();
    value = Op == "OR" ? (value || right) : (value && right);
  }
  return value;
}

// The pattern is a regular expression that has to match the whole value, ignoring case: AB.*
// matches abc. The group around it makes the anchors hold for every alternative; without it A|B
// would accept any text that starts with A.
bool TToken::Like() {
  const std::string pattern = V2.ToString();
  if (!fLikeRegex || pattern != fLikePattern) {
    // Dropped before compiling and the pattern stored after it, so if the compilation throws, no
    // older regex is left to answer for the new pattern and the next call tries again.
    fLikeRegex.reset();
    RegexOptions options;
    options.Caseless = true;
    fLikeRegex = std::make_unique<Regex>("^(?:" + pattern + ")$", options);
    fLikePattern = pattern;
  }
  return fLikeRegex->IsMatch(V1.ToString());
}

// A null on either side makes only <> true, even when both are null. A failure while comparing
// makes the condition false whatever its operator, so for a numeric Amount both = 'abc' and <>
// 'abc' are false.
bool TToken::ConditionIsTrue() {
  try {
    if (V1.IsNull() || V2.IsNull()) return Compare == "<>";
    if (Compare == "LIKE") return Like();
    if (Compare == "NOT LIKE") return !Like();
    const int c = CompareValues(V1, V2);
    if (Compare == "=") return c == 0;
    if (Compare == "<") return c < 0;
    if (Compare == ">") return c > 0;
    if (Compare == "<>") return c != 0;
    if (Compare == ">=") return c >= 0;
    if (Compare == "<=") return c <= 0;
    return false;
  } catch (...) {
    return false;
  }
}

// ---- TExpression -------------------------------------------------------------------------------

TExpression::TExpression() { Clear(); }
TExpression::~TExpression() = default;

std::unique_ptr<TToken> TExpression::MakeToken(TToken* parent) {
  return std::make_unique<TToken>(parent);
}

// Every pointer handed out by Root, NewToken or TokenAt dangles after this, and the field bindings
// go with the nodes.
void TExpression::Clear() {
  fTokens.clear();
  // The root is a plain TToken and does not come from MakeToken: Clear also runs in the
  // constructor, where a derived class's override cannot be reached.
  fTokens.push_back(std::make_unique<TToken>(nullptr));
  fRoot = fTokens.front().get();
}

TToken* TExpression::NewToken(TToken* parent) {
  if (parent == nullptr) parent = fRoot;
  auto token = MakeToken(parent);
  TToken* t = token.get();
  // Comes before the node is stored: when a third child is refused, the new node is freed and
  // fTokens stays as it was.
  parent->AddChild(t);
  fTokens.push_back(std::move(token));
  return t;
}

// Looks at both sides of every condition, so one field can bind to many nodes, or to both values
// of one.
bool TExpression::LinkFieldWithToken(TField* field) {
  bool linked = false;
  for (auto& t : fTokens) {
    if (!t->Compare.empty() && StringMin(t->V1Text, field->FieldName()) == 0) {
      t->V1Field = field;
      linked = true;
    }
    if (!t->Compare.empty() && StringMin(t->V2Text, field->FieldName()) == 0) {
      t->V2Field = field;
      linked = true;
    }
  }
  return linked;
}

// The base class loads nothing, so a plain expression gets its values through SetValue alone.
void TExpression::SetLinkedFieldValues() {}

// The name must match the parsed text exactly, case included, unlike LinkFieldWithToken. The texts
// themselves do not change, so the call can be repeated with a new value for each record.
void TExpression::SetValue(std::string_view variableName, const Variant& value) {
  for (auto& t : fTokens) {
    if (t->Compare.empty()) continue;
    if (t->V1Text == variableName) t->V1 = value;
    if (t->V2Text == variableName) t->V2 = value;
  }
}

// An exception while loading makes the whole expression false, including OR branches that do not
// use the failing field.
bool TExpression::IsTrue() {
  try {
    SetLinkedFieldValues();
  } catch (...) {
    // A field value that cannot be read fails the comparisons that use it, not the read.
    return false;
  }
  return fRoot->IsTrue();
}

}  // namespace zv
