#include "foundation/text_helpers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "foundation/convert.h"
#include "foundation/format.h"
#include "foundation/locale_manager.h"
#include "foundation/message_boxes.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"

namespace zv {

namespace {

constexpr std::array<uint8_t, 256> MakeWeights() {
  std::array<uint8_t, 256> w{};
  for (int i = 0; i < 256; ++i) w[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  // Upper and lower case of each letter in Icelandic alphabetical order, weights from 65 up.
  const unsigned char letters[][2] = {
      {'A', 'a'}, {0xC1, 0xE1}, {'B', 'b'}, {'C', 'c'}, {'D', 'd'}, {0xD0, 0xF0}, {'E', 'e'}, {0xC9, 0xE9},
      {'F', 'f'}, {'G', 'g'},   {'H', 'h'}, {'I', 'i'}, {0xCD, 0xED}, {'J', 'j'}, {'K', 'k'}, {'L', 'l'},
      {'M', 'm'}, {'N', 'n'},   {'O', 'o'}, {0xD3, 0xF3}, {'P', 'p'}, {'Q', 'q'}, {'R', 'r'}, {'S', 's'},
      {'T', 't'}, {'U', 'u'},   {0xDA, 0xFA}, {'V', 'v'}, {'W', 'w'}, {'X', 'x'}, {'Y', 'y'}, {0xDD, 0xFD},
      {'Z', 'z'}, {0xDE, 0xFE}, {0xC6, 0xE6}, {0xD6, 0xF6},
  };
  uint8_t weight = 65;
  for (const auto& l : letters) {
    w[l[0]] = weight;
    w[l[1]] = weight;
    ++weight;
  }
  // [ \ ] ^ _ ` follow the letters.
  for (int c = 91; c <= 96; ++c) w[static_cast<size_t>(c)] = static_cast<uint8_t>(101 + c - 91);
  return w;
}

constexpr std::array<uint8_t, 256> kWeights = MakeWeights();
static_assert(kWeights['b'] == 67 && kWeights[0xF6] == 100 && kWeights['`'] == 106 && kWeights['{'] == 123);

// Weight of the character at byte i of a UTF-8 text; advances i.
inline uint32_t NextWeight(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return kWeights[b];
  }
  char32_t cp;
  size_t n = DecodeUtf8(s, i, cp);
  if (n == 0) {
    ++i;
    return 0x110000u + b;  // a stray byte sorts after every character
  }
  i += n;
  return ASCIICharToAlternateChar(cp);
}

std::string Encode(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

std::string Repeat(std::string_view unit, size_t n) {
  std::string s;
  s.reserve(unit.size() * n);
  for (size_t i = 0; i < n; ++i) s += unit;
  return s;
}

size_t Width(int w) { return w <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(w), kShortTextMax); }

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;
  std::string out;
  size_t i = 0;
  for (size_t pos; (pos = s.find(from, i)) != std::string::npos; i = pos + from.size()) {
    out.append(s, i, pos - i);
    out += to;
  }
  out.append(s, i);
  return out;
}

// The HTML 4 names of U+00A1 to U+00FF.
const char* const kLatin1Entities[95] = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",   "laquo",
    "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",
    "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute",
    "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",
    "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute",
    "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
    "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

}  // namespace

const uint8_t kIcelandicWeights[256] = {
#define W(i) kWeights[i], kWeights[i + 1], kWeights[i + 2], kWeights[i + 3]
#define W16(i) W(i), W(i + 4), W(i + 8), W(i + 12)
    W16(0),   W16(16),  W16(32),  W16(48),  W16(64),  W16(80),  W16(96),  W16(112),
    W16(128), W16(144), W16(160), W16(176), W16(192), W16(208), W16(224), W16(240),
#undef W16
#undef W
};

std::string ShortText(std::string_view s) { return Utf8Cut(s, kShortTextMax); }

uint32_t ASCIICharToAlternateChar(char32_t c) {
  if (c < 0x80) return kWeights[c];
  unsigned char b;
  if (CodePointToWin1252(c, b)) return kWeights[b];
  return 256u + c;
}

int StringMin(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    uint32_t wa = NextWeight(a, i);
    uint32_t wb = NextWeight(b, j);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int StringMin1252(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    uint8_t wa = kWeights[static_cast<unsigned char>(a[i])];
    uint8_t wb = kWeights[static_cast<unsigned char>(b[i])];
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int NameOrder(std::string_view a, std::string_view b) {
  if (int c = StringMin(a, b); c != 0) return c;
  // Equal but for case: a small letter's code is above its capital's, in ASCII and Latin-1 alike.
  const int c = a.compare(b);
  return c == 0 ? 0 : c < 0 ? 1 : -1;
}

int _StringMin_(std::string_view a, std::string_view b) { return StringMin(_BOff_(a, ' '), _BOff_(b, ' ')); }

int PStringMin(const char* p, const char* q, size_t n) {
  for (size_t i = 0; i <= n; ++i) {
    auto a = static_cast<unsigned char>(p[i]);
    auto b = static_cast<unsigned char>(q[i]);
    if (a == 0 && b == 0) return 0;
    if (kWeights[a] != kWeights[b]) return kWeights[a] < kWeights[b] ? -1 : 1;
  }
  return 0;
}

char32_t ISLUppercaseChar(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  switch (c) {
    case U'á': case U'ä': case U'å': case U'æ': case U'é': case U'í': case U'ð':
    case U'ó': case U'ö': case U'ø': case U'ú': case U'ý': case U'þ':
      return c - 0x20;
    default:
      return c;
  }
}

std::string ISLUppercaseString(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : static_cast<char>(b));
      ++i;
      continue;
    }
    char32_t cp;
    size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) {
      out.push_back(static_cast<char>(b));
      ++i;
    } else {
      AppendUtf8(out, ISLUppercaseChar(cp));
      i += n;
    }
  }
  return out;
}

std::string UppercaseString(std::string_view s) {
  // Weights go up to 0x1100FF; the UTF-8 bit layout (without its range checks) keeps their order
  // under bytewise comparison, and a shorter key stays smaller.
  std::string key;
  key.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    uint32_t w = NextWeight(s, i);
    if (w < 0x80) {
      key.push_back(static_cast<char>(w));
    } else if (w < 0x800) {
      key.push_back(static_cast<char>(0xC0 | (w >> 6)));
      key.push_back(static_cast<char>(0x80 | (w & 0x3F)));
    } else if (w < 0x10000) {
      key.push_back(static_cast<char>(0xE0 | (w >> 12)));
      key.push_back(static_cast<char>(0x80 | ((w >> 6) & 0x3F)));
      key.push_back(static_cast<char>(0x80 | (w & 0x3F)));
    } else {
      key.push_back(static_cast<char>(0xF0 | (w >> 18)));
      key.push_back(static_cast<char>(0x80 | ((w >> 12) & 0x3F)));
      key.push_back(static_cast<char>(0x80 | ((w >> 6) & 0x3F)));
      key.push_back(static_cast<char>(0x80 | (w & 0x3F)));
    }
  }
  return key;
}

// ---- Padding removal ---------------------------------------------------------------------------

std::string BOff(std::string_view s, char32_t c) { return ReplaceAll(std::string(s), Encode(c), ""); }

std::string BOff_(std::string_view s, char32_t c) {
  std::string p = Encode(c);
  while (s.size() >= p.size() && s.substr(s.size() - p.size()) == p) s.remove_suffix(p.size());
  return std::string(s);
}

std::string _BOff(std::string_view s, char32_t c) {
  std::string p = Encode(c);
  while (s.size() >= p.size() && s.substr(0, p.size()) == p) s.remove_prefix(p.size());
  return std::string(s);
}

std::string _BOff_(std::string_view s, char32_t c) { return BOff_(_BOff(s, c), c); }

std::string_view BlanksTrimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string BlanksAndControlsTrimmed(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// ---- Fills -------------------------------------------------------------------------------------

std::string CharString(char32_t c, int n) { return Repeat(Encode(c), Width(n)); }

std::string CharFilled(std::string_view s, int w, char32_t c) {
  size_t width = Width(w);
  std::string out = Utf8Cut(s, width);
  size_t len = Utf8Length(out);
  if (len < width) out += Repeat(Encode(c), width - len);
  return out;
}

std::string BlankFilled(std::string_view s, int w) { return CharFilled(s, w, U' '); }

std::string Rjust(std::string_view s, int w) {
  size_t width = Width(w);
  std::string t = BOff_(s, U' ');
  size_t len = Utf8Length(t);
  if (len > width) return t.substr(Utf8ByteOffset(t, len - width));
  return std::string(width - len, ' ') + t;
}

std::string ZeroFilled(std::string_view s, int w) {
  std::string t = ShortText(BOff(s, U' '));
  size_t len = Utf8Length(t);
  size_t width = Width(w);
  if (len >= width) return t;
  return std::string(width - len, '0') + t;
}

std::string ZeroFilled(int64_t v, int w) { return ZeroFilled(std::to_string(v), w); }

std::string ZeroFilled_(std::string_view s, int w) {
  std::string t = ShortText(BOff(s, U' '));
  size_t len = Utf8Length(t);
  size_t width = Width(w);
  if (len >= width) return t;
  return t + std::string(width - len, '0');
}

std::string ReversedString(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t end = s.size();
  // Walk back to each character's first byte so multi-byte characters stay whole.
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i += Utf8CharBytes(s, i)) starts.push_back(i);
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
    out.append(s.substr(*it, end - *it));
    end = *it;
  }
  return out;
}

// ---- Items -------------------------------------------------------------------------------------

std::string GetSubString(std::string& s, std::string_view separator) {
  size_t pos = separator.empty() ? std::string::npos : s.find(separator);
  if (pos == std::string::npos) {
    std::string item = std::move(s);
    s.clear();
    return item;
  }
  std::string item = _BOff_(std::string_view(s).substr(0, pos), U' ');
  s.erase(0, pos + separator.size());
  return item;
}

std::string GetSubStringEx(std::string& s, std::string_view separator) {
  char list = ThezvLocaleManager().zvListSeparator();
  if (separator.size() == 1 && separator[0] == list && !s.empty() && s[0] == '"') {
    std::string closing = "\"" + std::string(separator);
    size_t close = s.find(closing, 1);
    if (close != std::string::npos) {
      std::string item = ReplaceAll(_BOff_(std::string_view(s).substr(1, close - 1), U' '), "\"\"", "\"");
      s.erase(0, close + closing.size());
      return item;
    }
  }
  return GetSubString(s, separator);
}

std::string GetSubString(std::string& s, std::string_view separator, size_t maxLength) {
  std::string item = GetSubStringEx(s, separator);
  s = Utf8Cut(s, maxLength);
  return item;
}

std::string AddSubString(std::string_view s, std::string_view sub, std::string_view separator, bool force) {
  if (sub.empty()) return std::string(s);
  if (s.empty()) return std::string(sub);
  if (!force && s.find(sub) != std::string_view::npos) return std::string(s);
  return std::string(s) + std::string(separator) + std::string(sub);
}

size_t CharCount(std::string_view s, char32_t c) {
  std::string p = Encode(c);
  size_t n = 0;
  for (size_t pos = s.find(p); pos != std::string_view::npos; pos = s.find(p, pos + p.size())) ++n;
  return n;
}

std::string ReplaceString(std::string_view s, std::string_view oldText, std::string_view newText) {
  if (oldText.empty() || s.find(oldText) == std::string_view::npos) return std::string(s);
  // Icelandic upper case keeps every character's byte length, so positions carry over.
  std::string us = ISLUppercaseString(s);
  std::string uo = ISLUppercaseString(oldText);
  std::string out;
  size_t i = 0;
  for (size_t pos; (pos = us.find(uo, i)) != std::string::npos; i = pos + uo.size()) {
    out.append(s.substr(i, pos - i));
    out += newText;
  }
  out.append(s.substr(i));
  return out;
}

// ---- Counters ----------------------------------------------------------------------------------

namespace {

// A text of digits counted up or down by one digit by digit, so that no number of any length
// overflows: "0099" up gives "0100", "999" gives "1000", "0100" down gives "0099".
std::string StepDigits(std::string_view digits, bool up) {
  std::string out(digits);
  size_t i = out.size();
  while (i > 0 && out[i - 1] == (up ? '9' : '0')) out[--i] = up ? '0' : '9';
  if (i == 0) return up ? "1" + out : std::string(digits);  // down from zero: unchanged
  out[i - 1] = static_cast<char>(out[i - 1] + (up ? 1 : -1));
  return out;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string IncCounterString(std::string_view s, bool) {
  if (AllDigits(s)) return StepDigits(s, true);
  int64_t v = StrToInt64(s);
  if (v == INT64_MAX) throw EConvertError(zvFormatString("Talan %s verður ekki hækkuð frekar", {std::string(s)}, 0));
  return ZeroFilled(v + 1, static_cast<int>(Utf8Length(s)));
}

std::string DecCounterString(std::string_view s, bool) {
  if (AllDigits(s)) return StepDigits(s, false);
  int64_t v = StrToInt64(s);
  if (v <= 0) return std::string(s);
  return ZeroFilled(v - 1, static_cast<int>(Utf8Length(s)));
}

bool SplitStringIntoLiteralPrefixNumberTail(std::string_view s, std::string& prefix, size_t prefixMax,
                                            std::string& tail, size_t tailMax) {
  size_t start = s.size();
  while (start > 0 && s[start - 1] >= '0' && s[start - 1] <= '9') --start;
  if (start == s.size()) return false;
  tail = Utf8Cut(s.substr(start), tailMax);
  prefix = Utf8Cut(_BOff(s.substr(0, start), U' '), prefixMax);
  return true;
}

namespace {

std::string StepNumberStringTail(std::string_view s, int width, bool up) {
  std::string prefix, tail;
  if (!SplitStringIntoLiteralPrefixNumberTail(s, prefix, kShortTextMax, tail, kShortTextMax)) return std::string(s);
  std::string r = ShortText(prefix + (up ? IncCounterString(tail) : DecCounterString(tail)));
  size_t w = width < 0 ? 0 : static_cast<size_t>(width);
  if (Utf8Length(r) > w) {
    if (Utf8Length(_BOff(r, U' ')) > w) return std::string(s);
    return Rjust(r, width);
  }
  return r;
}

}  // namespace

std::string IncNumberStringTail(std::string_view s, int width) { return StepNumberStringTail(s, width, true); }
std::string DecNumberStringTail(std::string_view s, int width) { return StepNumberStringTail(s, width, false); }

// ---- Issue numbers -----------------------------------------------------------------------------

std::string IssueMax() { return "999999"; }

// A sign, a blank, a thousands separator or a hexadecimal number is no issue, though it reads
// as a number.
bool IssueValid(std::string_view s, bool showError) {
  if (s.empty() || (s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })))
    return true;
  if (showError) ErrorBox(IssueErrorString(s));
  return false;
}

std::string IssueErrorString(std::string_view s) {
  if (IssueValid(s, false)) return "";
  return zvFormatString(
      "Tölublað þarf að vera 6 tölustafir á forminu ÁÁÁÁTB. T.d. 202001. Formið %s er rangt!", {s}, 3030625);
}

std::string IssueAJust(std::string_view s) {
  size_t len = Utf8Length(s);
  if (len == 0) return IssueMax();
  if (len == 6) return std::string(s);
  if (len > 6) return std::string(s.substr(Utf8ByteOffset(s, len - 6)));
  std::string z = ZeroFilled(s, 6);
  size_t zl = Utf8Length(z);
  std::string last4 = z.substr(Utf8ByteOffset(z, zl > 4 ? zl - 4 : 0));
  return (last4.substr(0, 2) > "80" ? "19" : "20") + last4;
}

// ---- Type tests --------------------------------------------------------------------------------

bool IsIntString(std::string_view s) {
  int32_t v;
  return TryStrToInt(s, v);
}

bool IsFloatString(std::string_view s) {
  if (BOff(s, U' ').empty()) return false;
  char sep = ThezvLocaleManager().zvThousandSeparator();
  return std::all_of(s.begin(), s.end(), [sep](char c) { return (c >= '0' && c <= '9') || c == sep; });
}

bool IsNumberString(std::string_view s) { return IsIntString(s) || IsFloatString(s); }

bool IsZeroTermStringType(int t) {
  switch (t) {
    case 1018: case 1025: case 1030: case 1031: case 1032: case 1033: case 1037: case 1038: case 1039:
    case 1041: case 1043: case 1044: case 1045: case 1047: case 1048: case 1049:
      return true;
    default:
      return false;
  }
}

bool IsGeneralStringType(int t) { return IsZeroTermStringType(t) || t == 1020 || t == 1024; }

std::string TVarRecToString(const FormatArg& value) {
  if (value.kind() == FormatArg::Kind::Text || value.kind() == FormatArg::Kind::Char) return value.AsText();
  throw Exception(zvFormatString("Villa í TVarRecToString. %s", {std::to_string(static_cast<int>(value.kind()))},
                                 3030618));
}

// ---- Markup ------------------------------------------------------------------------------------

std::string HTMLEncode(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 16);
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) {
      out.push_back(s[i++]);
      continue;
    }
    i += n;
    switch (cp) {
      case U'&': out += "&amp;"; break;
      case U'"': out += "&quot;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      case U' ': out += "&nbsp;"; break;
      case U'\n': out += "</br>"; break;
      default:
        if (cp >= 0xA1 && cp <= 0xFF) {
          out += '&';
          out += kLatin1Entities[cp - 0xA1];
          out += ';';
        } else {
          AppendUtf8(out, cp);
        }
    }
  }
  return out;
}

std::string XMLDecode(std::string_view s) {
  static const char32_t kLetters[] = {U'Á', U'Æ', U'É', U'Í', U'Ð', U'Ó', U'Ö', U'Ú', U'Ý', U'Þ',
                                      U'á', U'æ', U'é', U'í', U'ð', U'ó', U'ö', U'ú', U'ý', U'þ'};
  std::string out(s);
  if (out.find("&#") == std::string::npos) return out;
  for (char32_t c : kLetters) out = ReplaceAll(std::move(out), "&#" + std::to_string(c) + ";", Encode(c));
  return ReplaceAll(std::move(out), "&#160;", " ");
}

std::string HTMLDecode(std::string_view s) {
  std::string out = XMLDecode(s);
  if (out.find('&') == std::string::npos) return out;
  out = ReplaceAll(std::move(out), "&quot;", "\"");
  out = ReplaceAll(std::move(out), "&amp;", "&");
  out = ReplaceAll(std::move(out), "&lt;", "<");
  out = ReplaceAll(std::move(out), "&gt;", ">");
  out = ReplaceAll(std::move(out), "&nbsp;", " ");
  for (char32_t c = 0xA1; c <= 0xFF; ++c)
    out = ReplaceAll(std::move(out), "&" + std::string(kLatin1Entities[c - 0xA1]) + ";", Encode(c));
  return out;
}

std::string StripNonAsciiExceptCRLF(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if ((b < 32 && b != 10) || b == 127) continue;
    out.push_back(c);
  }
  return out;
}

// ---- Settings texts ----------------------------------------------------------------------------

std::string CreateFontString(std::string_view name, unsigned styles, int size) {
  std::string style;
  if (styles == 0) {
    style = "Regular";
  } else {
    if (styles & fsBold) style = "Bold";
    if ((styles & fsBold) && (styles & fsItalic)) style += ",";
    if (styles & fsItalic) style += "Italic";
  }
  return ShortText(_BOff_(name, U' ') + "; [" + style + "]; " + std::to_string(size));
}

// ---- Buffers -----------------------------------------------------------------------------------

std::string ZeroTermStringToShortString(const char* buffer, size_t size) {
  size_t n = 0;
  size_t limit = std::min(size, kShortTextMax);
  while (n < limit && buffer[n] != '\0') ++n;
  return Win1252ToUtf8(std::string_view(buffer, n));
}

void ShortStringToZeroTermString(std::string_view s, char* buffer, size_t size) {
  if (size == 0) return;
  std::memset(buffer, 0, size);
  std::string bytes = Utf8ToWin1252(s);
  std::memcpy(buffer, bytes.data(), std::min({bytes.size(), size - 1, kShortTextMax}));
}

}  // namespace zv
