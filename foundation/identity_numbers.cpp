// Identity and check numbers.

#include "foundation/identity_numbers.h"

#include <algorithm>

#include "foundation/ascii_text.h"
#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/message_boxes.h"
#include "foundation/regex.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"

namespace zv {

// While set, LegalPersonalIdNumber asks for nothing but ten characters besides blanks, whatever
// the country. Letters then pass too, which is why code that reads the digits tests for them
// again. Atomic, so it may be changed while other threads read it.
std::atomic<bool> DisableLegalPersonalIdNumber{false};

namespace {

bool IdentityIsDigit(char c) { return c >= '0' && c <= '9'; }


// Does no checking: the index must be inside the text and the character a digit, or the result is
// meaningless.
int Digit(std::string_view s, std::size_t i) { return s[i] - '0'; }

std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out.push_back(c);
  return out;
}

// The ninth digit is the check digit, brought into the sum with weight 1 so that a right number
// divides by 11. The tenth digit takes no part. For 1000000080 the sum is 3 + 8 = 11, which
// passes.
bool IcelandicIdNumber(std::string_view n) {
  if (n.size() != 10 || !IsDigitString(n)) return false;
  static constexpr int kWeights[9] = {3, 2, 7, 6, 5, 4, 3, 2, 1};
  int sum = 0;
  for (std::size_t i = 0; i < 9; ++i) sum += kWeights[i] * Digit(n, i);
  return sum % 11 == 0;
}

// The tenth digit is the check digit and is not in the sum: 1000000007 has the sum 4, and 11 - 4 =
// 7 matches.
bool DanishIdNumber(std::string_view n) {
  if (n.size() != 10 || !IsDigitString(n)) return false;
  static constexpr int kWeights[9] = {4, 3, 2, 7, 6, 5, 4, 3, 2};
  int sum = 0;
  for (std::size_t i = 0; i < 9; ++i) sum += kWeights[i] * Digit(n, i);
  // Nine leading zeros would ask for a check digit of 11, which no digit meets, so they are
  // accepted before the formula.
  if (sum == 0) return true;
  return Digit(n, 9) == 11 - sum % 11;  // remainders 0 and 1 give 11 and 10: never a digit
}

bool SwedishIdNumber(std::string_view n) {
  if (n.size() != 10 || !IsDigitString(n)) return false;
  // In a person's number the month starts here, so the digit is 0 or 1. From 2 up the number is
  // accepted without a look at its check digit.
  if (Digit(n, 2) >= 2) return true;  // an organisation number
  int sum = 0;
  for (std::size_t i = 0; i < 9; ++i) {
    int p = Digit(n, i) * (i % 2 == 0 ? 2 : 1);
    // Taking 9 off a two-digit product adds its digits: 7 doubled is 14, which counts as 5.
    if (p >= 10) p -= 9;
    sum += p;
  }
  if (sum == 0) return true;
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
  return Digit(n, 9) == (10 - sum % 10) % 10;
}

// Packs the date with the year highest, so that packed dates compare in calendar order: 17 May
// 1990 is 0x07C60511. The parts are not checked for being a real date.
std::uint32_t IdentityPackDate(int year, int month, int day) {
  return (std::uint32_t(year) << 16) | (std::uint32_t(month) << 8) | std::uint32_t(day);
}

// The tenth digit of an Icelandic number tells the century. Other digits give -1, which callers
// must test before adding the year.
int CenturyBase(char digit10) {
  switch (digit10) {
    case '0': return 2000;
    case '8': return 1800;
    case '9': return 1900;
    default: return -1;
  }
}

}  // namespace

// The country rules get the number as it stands; blanks are dropped only while the check is
// disabled. England and the USA accept any text, even an empty one, so a true answer does not
// promise ten digits. Countries not listed refuse.
bool LegalPersonalIdNumber(std::string_view number) {
  if (DisableLegalPersonalIdNumber) return Utf8Length(WithoutBlanks(number)) == 10;
  switch (ThezvLocaleManager().SystemCountry()) {
    case _scIceland: return IcelandicIdNumber(number);
    case _scDenmark: return DanishIdNumber(number);
    case _scSweden: return SwedishIdNumber(number);
    case _scEngland:
    case _scUSA: return true;
    default: return false;
  }
}

// Goes by the Icelandic rule whatever the system country is and whether or not the check is
// disabled, and also wants a known century digit.
bool IcelandicIdentityNumber(std::string_view number) {
  return IcelandicIdNumber(number) && CenturyBase(number[9]) > 0;
}

bool LegalPersonalIdNumberWithoutExceptions(std::string_view number) {
  if (!LegalPersonalIdNumber(number)) return false;
  // Ten equal digits can satisfy the sums: the Icelandic weights add up to 33, so 1111111111
  // passes that rule. Such filler numbers are refused here.
  if (number.size() == 10 && IsDigitString(number) && number.find_first_not_of(number[0]) == std::string_view::npos)
    return false;
  return true;
}

// Accepts a text that is an identity number or begins with one. Ten characters are judged as they
// are and left alone. For a longer text the first ten are judged, and on success `text` becomes
// those ten, cut to maxLength. A refused text is unchanged.
bool ParsePossiblePersonalIdNumber(std::string& text, int maxLength) {
  const std::size_t length = Utf8Length(text);
  if (length == 10) return LegalPersonalIdNumberWithoutExceptions(text);
  if (length < 10) return false;
  const std::string first = Utf8Cut(text, 10);
  if (!LegalPersonalIdNumberWithoutExceptions(first)) return false;
  text = Utf8Cut(first, maxLength < 0 ? 0 : std::size_t(maxLength));
  return true;
}

std::uint32_t SSNumber2Birthday(std::string_view number) {
  // At equal length, comparing digit texts is the same as comparing numbers, so this keeps days up
  // to 31. A company number, with 40 added to its day, gets 0 here, unlike in
  // BirthdayFromIdNumber.
  if (number.size() != 10 || !LegalPersonalIdNumber(number) || !(number < std::string_view("3200000000")))
    return 0;
  if (!IsDigitString(number)) return 0;  // countries whose rule takes any text
  const int day = Digit(number, 0) * 10 + Digit(number, 1);
  const int month = Digit(number, 2) * 10 + Digit(number, 3);
  int year = Digit(number, 4) * 10 + Digit(number, 5);
  const int base = CenturyBase(number[9]);
  // Without a known century digit the year keeps its two digits: 74 becomes 1974 with a 9 in the
  // tenth place and stays 74 with, say, a 5.
  if (base > 0) year += base;
  return IdentityPackDate(year, month, day);
}

// Differs from SSNumber2Birthday in three ways: blanks are dropped first, company numbers are
// accepted, and failure is -1 rather than 0. An unknown century is also a failure.
std::int64_t BirthdayFromIdNumber(std::string_view number) {
  const std::string n = WithoutBlanks(number);
  if (!LegalPersonalIdNumber(n) || n.size() != 10 || !IsDigitString(n)) return -1;
  int day = Digit(n, 0) * 10 + Digit(n, 1);
  // Company numbers carry the day plus 40, so 45 means the 5th.
  if (day > 31) day -= 40;  // a company: the founding date
  const int month = Digit(n, 2) * 10 + Digit(n, 3);
  const int base = CenturyBase(n[9]);
  if (base < 0) return -1;
  return IdentityPackDate(base + Digit(n, 4) * 10 + Digit(n, 5), month, day);
}

// ---- customs send numbers ----

std::string UnFormattedCustomSendNumber(std::string_view number) {
  std::string out;
  for (char c : number)
    if (c != '-') out.push_back(c);
  return out;
}

std::string FormattedCustomSendNumber(std::string_view number) {
  // Start (from 1) and length of each group; together they cover the 19 characters without gaps.
  static constexpr int kGroups[8][2] = {{1, 1}, {2, 3}, {5, 4}, {9, 1}, {10, 2}, {12, 3}, {15, 4}, {19, 1}};
  const std::string plain = UnFormattedCustomSendNumber(number);
  std::string out;
  for (const auto& g : kGroups) {
    if (!out.empty()) out += '-';
    std::string part = Utf8Copy(plain, g[0], g[1]);
    // Short groups are filled with blanks, so a number still being typed keeps its hyphens in
    // place. The added length is never negative, as the copy has at most g[1] characters.
    part.append(std::size_t(g[1]) - Utf8Length(part), ' ');
    out += part;
  }
  return out;
}

namespace {

// The check character over the first 18 characters (system code page bytes).
char CustomSendCheckCharacter(std::string_view bytes) {
  long sum = 0;
  for (std::size_t i = 0; i < 18 && i < bytes.size(); ++i) {
    const char c = bytes[i];
    const long position = long(i) + 1;
    // Each character counts its value times its position: digits 0 to 9, letters 10 to 35, a blank
    // 36. "A1" gives 1 * 10 + 2 * 1 = 12. Other characters add nothing.
    if (IdentityIsDigit(c)) sum += position * (c - '0');
    else if (c >= 'A' && c <= 'Z') sum += position * (c - 'A' + 10);
    else if (c == ' ') sum += 36;
  }
  // The 37 remainders map back to the same values: 12 is 'C' and 36 is a blank.
  const int r = int(sum % 37);
  if (r <= 9) return char('0' + r);
  if (r <= 35) return char('A' + r - 10);
  return ' ';
}

constexpr char kRightSingleQuote = char(146);  // in the system code page

}  // namespace

// True for an empty number or one whose 19th character is right. With fixCheckCharacter a wrong or
// absent check character is put right instead of refused, and `number` is then rewritten without
// hyphens and cut to maxLength. In the other cases `number` is unchanged. Characters after the
// 19th play no part in the check.
bool LegalCustomSendNumber(std::string& number, int maxLength, bool showError, bool fixCheckCharacter) {
  // The number is handled in the system code page, where every character is one byte.
  std::string n = Utf8ToWin1252(UnFormattedCustomSendNumber(number));
  if (n.size() > 50) n.resize(50);
  if (n.empty()) return true;
  // Eighteen characters are enough when the check character is to be filled in; otherwise it must
  // be there already.
  if (n.size() < (fixCheckCharacter ? 18u : 19u)) {
    if (showError) ErrorBox(zvFormatString("Sendingarnúmerið verður að fylla út að fullu.", {}, 3013062));
    return false;
  }
  const char k = CustomSendCheckCharacter(n);
  const bool hasCheck = n.size() >= 19;
  const char entered = hasCheck ? n[18] : '\0';
  auto fix = [&] {
    // The computed character takes the place of the 19th; appending it would leave the wrong
    // one in place and make a longer number that passes as right.
    if (hasCheck) n[18] = k;
    else n.push_back(k);
    number = Utf8Cut(Win1252ToUtf8(n), maxLength < 0 ? 0 : std::size_t(maxLength));
  };
  // Comes before the comparison below, so that with fixing on a quote in the check place is
  // replaced by the blank rather than accepted.
  if (k == ' ' && fixCheckCharacter) {
    fix();
    return true;
  }
  // Where the check character is a blank, a right single quote in its place is accepted as well.
  if (hasCheck && (entered == k || (k == ' ' && entered == kRightSingleQuote))) return true;
  if (fixCheckCharacter) {
    fix();
    return true;
  }
  if (showError) {
    ErrorBox(zvFormatString(
        "Samkvæmt vartölu sendingarnúmers er innslegið sendingarnúmer %s.%sRétt vartala ætti að vera %s",
        {Win1252ToUtf8(std::string(1, entered)), "\n", std::string(1, k)}, 3030617));
  }
  return false;
}

// ---- other check numbers ----

bool ValidContainerNumber(std::string_view number, std::string& checkCharacter, std::string& errorText) {
  // Characters, not bytes: an accented letter is one (wrong) character of the number.
  std::u32string chars;
  for (std::size_t at = 0; at < number.size();) {
    char32_t cp = 0xFFFD;
    const std::size_t n = DecodeUtf8(number, at, cp);
    chars.push_back(n ? cp : 0xFFFD);
    // When nothing could be decoded, one byte is stepped over and counted as one wrong character,
    // so the loop moves on to its end.
    at += n ? n : 1;
  }
  const std::string formMessage =
      LNG_Translate("Gámanúmer er ekki á réttu formi, fyrstu 5 stafirnir eiga að vera bókstafir", {});
  if (chars.size() != 11) {
    errorText = LNG_Translate("Gámanúmer er ekki af réttri lengd(11)", {});
    return false;
  }
  long sum = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    const char32_t c = chars[i];
    int value;
    if (i < 4) {
      if (c < U'A' || c > U'Z') {
        errorText = formMessage;
        return false;
      }
      // A = 10, then on from 12, skipping the multiples of 11 (22, 33).
      value = 10 + int(c - U'A');
      // Each step tests the value the step before has left, so the order matters: B goes 11 to 12,
      // L goes 21, 22, 23, and V goes 31, 32, 33, 34.
      value += value >= 11 ? 1 : 0;
      value += value >= 22 ? 1 : 0;
      value += value >= 33 ? 1 : 0;
    } else {
      // A non-digit here cannot be weighed; it fails as a wrong form, never as a number.
      if (c < U'0' || c > U'9') {
        errorText = formMessage;
        return false;
      }
      value = int(c - U'0');
    }
    // The weight doubles with each place, from 1 to 512. AAAA000000 gives 10 * (1 + 2 + 4 + 8) =
    // 150, and 150 % 11 makes the check digit 7.
    sum += long(value) << i;
  }
  const int r = int(sum % 11);
  // Set from here on whether the number passes or not, so the caller can show the right character.
  // Failures of length or form return earlier and leave it untouched.
  checkCharacter = r == 10 ? ":" : std::string(1, char('0' + r));
  if (chars[10] == char32_t(checkCharacter[0])) return true;
  errorText = LNG_Translate("Gámanúmer stenst ekki vartöluprófun, vartalan ætti að vera %s", {checkCharacter});
  return false;
}

// Throws EConvertError for a non-digit among the characters it weighs, so callers who want a plain
// answer test for digits first, as IsBarcode does.
bool ValidCheckCode(std::string_view number) {
  const std::string plain = WithoutBlanks(number);
  if (plain.empty() || Utf8Length(plain) > 20) return false;
  // Filling up to 13 lets shorter codes use the same weights.
  const std::string code = ZeroFilled(plain, 13);
  for (std::size_t i = 0; i < 13; ++i)
    if (!IdentityIsDigit(code[i]))
      throw EConvertError("'" + Utf8Cut(code, 13) + "' er ekki heil tala");
  int sum = 0;
  // Weights 1 and 3 take turns from the left. "17" is filled to 0000000000017: its 1 has weight 3,
  // and 10 - 3 = 7 matches the last digit.
  for (std::size_t i = 0; i < 12; ++i) sum += Digit(code, i) * (i % 2 == 1 ? 3 : 1);
  return Digit(code, 12) == (10 - sum % 10) % 10;
}

bool IsWeightBarcode(std::string_view number) {
  return number.size() == 13 && number[0] == '2' && number[1] >= '0' && number[1] <= '2';
}

bool IsWeightBarcodeV2(std::string_view number) {
  return number.size() == 13 && number[0] == '2' && number[1] >= '3' && number[1] <= '7';
}

bool IsBarcode(std::string_view number) {
  if (WithoutBlanks(number).empty()) return false;
  // Passes on length and prefix alone. The codes of IsWeightBarcodeV2 get no such exception and
  // must have a right check digit.
  if (IsWeightBarcode(number)) return true;
  return IsDigitString(number) && ValidCheckCode(number);
}

// Zeroes the price or weight and the check digit, so that packages of one item share a code:
// 2012345012507 becomes 2012345000000. Other numbers come back as they are.
std::string ReturnWeightBarcode(std::string_view number) {
  if (IsWeightBarcode(number) || IsWeightBarcodeV2(number)) return std::string(number.substr(0, 7)) + "000000";
  return std::string(number);
}

namespace {
int FiveDigitsFromPosition8(std::string_view number) {
  // Positions 8 to 12 hold the value. The callers have made sure of 13 characters; substr would
  // throw for a text shorter than 7.
  const std::string_view digits = number.substr(7, 5);
  if (!IsDigitString(digits)) return 0;
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}
}  // namespace

// The bare integer from the code, with no decimals applied. 0 means either a price of zero,
// unreadable digits or another kind of code.
int ReturnWeightBarcodePrice(std::string_view number) {
  return IsWeightBarcode(number) ? FiveDigitsFromPosition8(number) : 0;
}

int ReturnWeightBarcodeWeight(std::string_view number) {
  return IsWeightBarcodeV2(number) ? FiveDigitsFromPosition8(number) : 0;
}

// Looks at length and digits but not at the check digit, which is ValidCheckCode's work.
bool ValidEANNumber(std::string_view number) { return WithoutBlanks(number).size() == 13 && IsDigitString(number); }

bool ValidCardNumber(std::string_view number) {
  // An empty number passes: whether one is given is the caller's rule.
  if (!number.empty() && !IsDigitString(number)) return false;
  int sum = 0;
  bool doubled = false;
  // Goes from the right, so the doubling falls on the same places whatever the length. "18" gives
  // 8 + 2 = 10 and passes.
  for (auto it = number.rbegin(); it != number.rend(); ++it) {
    int d = *it - '0';
    if (doubled) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

// Decides by leading digits and length: 13 or 16 digits, 16 digits and 15 digits for types 1, 2
// and 3. The check digit is not tested; that is ValidCardNumber's work. 0 means none of them.
int GetCreditcardtype(std::string_view number) {
  static const Regex kFirst("^4[0-9]{12}(?:[0-9]{3})?$");
  static const Regex kSecond("^5[1-5][0-9]{14}$");
  static const Regex kThird("^3[47][0-9]{13}$");
  if (kFirst.IsMatch(number)) return 1;
  if (kSecond.IsMatch(number)) return 2;
  if (kThird.IsMatch(number)) return 3;
  return 0;
}

std::string LastFourShown(std::string_view number) {
  const long length = static_cast<long>(Utf8Length(number));
  // One star for each hidden character, so the length still shows: "12345" gives "*2345". Up to
  // four characters are shown whole, and the lower bounds keep the star count and start position
  // valid for them.
  return std::string(static_cast<size_t>(std::max(0L, length - 4)), '*') + Utf8Copy(number, std::max(1L, length - 3), 4);
}

// Gives 16 characters whatever the length of the number: twelve stars, then the last four, filled
// with blanks on the right when there are fewer.
std::string FormattedCreditcardNumber(std::string_view number) {
  const std::size_t length = Utf8Length(number);
  std::string last = length >= 4 ? Utf8Copy(number, long(length) - 3, 4) : std::string(number);
  last.append(4 - std::min<std::size_t>(length, 4), ' ');
  return std::string(12, '*') + last;
}

// Fills the parts to 4, 2 and 6 digits: "101", "26" and "1234" give 0101-26-001234.
std::string FormatBankAccount(std::string_view bank, std::string_view ledger, std::string_view account) {
  return ZeroFilled(bank, 4) + "-" + ZeroFilled(ledger, 2) + "-" + ZeroFilled(account, 6);
}

int GetBankType(std::string_view bank) {
  // The bank number needs its leading zero: "101" has the prefix "10" and gives 0. A shorter or
  // empty text is no error and also gives 0.
  const std::string_view prefix = bank.substr(0, 2);
  if (prefix == "01") return 1;
  if (prefix == "03") return 3;
  if (prefix == "05") return 2;
  if (prefix == "11") return 4;
  if (prefix == "07") return 5;
  return 0;
}

// ---- addresses ----

namespace {

// Written so that no text can be matched in two ways, and the repeats that cannot give anything
// back are possessive: a failing address is refused in one pass, in time linear in its length.
// It accepts what "local(?:\.?local)*@domain(?:(?:\.?|-*)domain)*\.tld" accepts: dot-separated
// runs of local characters; labels of domain characters with runs of hyphens inside, joined by
// single dots; the last label 2 to 9 letters; or an IPv4 address in brackets. That form, whose
// two branches before each domain character both match nothing, tries every split of a
// failing domain: exponential time on input from outside.
constexpr std::string_view kEmailPattern =
    "^\\s*[a-zA-Z0-9_%+#&'*/=^`{|}~-]++(?:\\.[a-zA-Z0-9_%+#&'*/=^`{|}~-]++)*+"
    "@(?:[a-zA-Z0-9_]++(?:-++[a-zA-Z0-9_]++)*+(?:\\.[a-zA-Z0-9_]++(?:-++[a-zA-Z0-9_]++)*+(?=\\.))*+"
    "\\.[a-zA-Z]{2,9}"
    "|\\[(?:2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.(?:2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\."
    "(?:2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.(?:2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\])\\s*$";

}  // namespace

std::string_view EmailAddressPattern() { return kEmailPattern; }

bool ValidSingleEmailAddress(std::string_view address) {
  // Built once, on the first call, since compiling the pattern costs far more than a match.
  static const Regex kEmail{kEmailPattern};
  try {
    return kEmail.IsMatch(address);
  } catch (const ERegexError&) {
    return false;  // past the wrapper's limits: no address of any real length gets here
  }
}

// Takes a list separated by semicolons or commas, and a single bad item fails the whole list. The
// loop relies on GetSubStringEx taking each item off `rest`.
bool ValidEmailAddress(std::string_view addresses) {
  if (WithoutBlanks(addresses).empty()) return false;
  std::string rest(addresses);
  for (char& c : rest)
    if (c == ',') c = ';';
  while (!rest.empty()) {
    std::string item = GetSubStringEx(rest, ";");
    const std::size_t start = item.find_first_not_of(' ');
    // An item of blanks alone becomes an empty text, which the pattern refuses, so a doubled
    // separator between addresses fails the list.
    if (!ValidSingleEmailAddress(start == std::string::npos ? std::string_view() : std::string_view(item).substr(start)))
      return false;
  }
  return true;
}

bool ValidX400Address(std::string_view address) {
  if (address.empty()) return true;
  // Upper case lets the attribute names match however they were typed. An address must name a
  // country and an administration domain, the latter in its short or long form; an empty address
  // passes.
  const std::string upper = ISLUppercaseString(address);
  if (upper.find(';') != std::string::npos) return false;
  if (upper.find("/C=") == std::string::npos) return false;
  return upper.find("/A=") != std::string::npos || upper.find("/ADMD=") != std::string::npos;
}

}  // namespace zv
