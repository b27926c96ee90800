/*
 * Reads typed and imported texts into packed dates and times. The entry and import forms first
 * stretch a text to a fixed layout and then cut the parts out by position, with SeparateAndPivot
 * doing the shared work for dates. The entry forms convert with StrToInt and so can throw, while
 * the import forms turn unreadable parts into 0. The StringDate readers work differently: they eat
 * one shared string from the front, so they must be called in the order in which its parts stand.
 * Legality is checked in HHMMSSStringToTime and StringDateToLongIntDate; the other readers pack
 * what they found.
 */
#include "foundation/date_entry.h"

#include "foundation/ascii_text.h"
#include "foundation/convert.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

// 1-based character at position p, or '\0' past the end (the texts here are ASCII in practice;
// positions count bytes as the entry rules do).
char At(const std::string& s, size_t p) { return p >= 1 && p <= s.size() ? s[p - 1] : '\0'; }
std::string Copy(const std::string& s, size_t p, size_t n) { return p >= 1 && p <= s.size() ? s.substr(p - 1, n) : ""; }
// A position past the end appends, which the callers use to put a separator after the last digit.
// p must be at least 1, as p - 1 is unsigned.
void InsertAt(std::string& s, size_t p, std::string_view what) { s.insert(std::min(p - 1, s.size()), what); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

DateTimeParts LocalToday() { return DecodeDateTime(LocalNow()); }
DateTimeParts UtcToday() { return DecodeDateTime(UtcNow()); }

// Completes a day-month-year text with separator `sep` as the entry rules do (steps shared by the
// field entry form and the import form).
void SeparateAndPivot(std::string& s, char sep) {
  std::string sepText(1, sep);
  // Digits without separators are split from the right, because an insertion at 3 would shift
  // position 5. "050323" becomes "0503.23" and then "05.03.23".
  if ((s.size() == 6 || s.size() == 8) && s.find(sep) == std::string::npos) {
    InsertAt(s, 5, sepText);
    InsertAt(s, 3, sepText);
  }
  // The day is padded before the month, so that the month's separator is found at position 5:
  // "5.3.2023" becomes "05.3.2023" and then "05.03.2023".
  if (At(s, 2) == sep) s.insert(0, "0");
  if (At(s, 5) == sep) InsertAt(s, 4, "0");
  std::string yearPart = Copy(s, 7, std::string::npos);
  // Both sides have two characters, so comparing them as text orders them as numbers: "49" gives
  // 2049 and "50" gives 1950.
  if (yearPart.size() == 2) InsertAt(s, 7, yearPart < "50" ? "20" : "19");
}

int IntOrZero(const std::string& s) {
  int32_t v;
  return TryStrToInt(s, v) ? v : 0;
}

}  // namespace

char GetzvDateSeparator(std::string_view text) {
  for (char c : text)
    if (c != ' ' && !IsDigit(c)) return c;
  return ThezvLocaleManager().zvDateSeparator();
}

uint32_t DDMMYYYYStrToDate(std::string_view text) {
  std::string s(text);
  if (s.empty() || s == "0") return 0;
  // Clearing this bit makes an ASCII letter upper case, so both cases match; a digit turns into a
  // control character and matches none of the three.
  char first = static_cast<char>(s[0] & ~0x20);
  if (first == 'D' || first == 'N' || first == 'T') {
    DateTimeParts t = LocalToday();
    return PackDate(t.Year, t.Month, t.Day);
  }
  // The steps go by length and each feeds the next. In March 2024 "5" becomes "05", then "0503",
  // then "05032024", which SeparateAndPivot turns into "05.03.2024".
  if (s.size() == 1) s.insert(0, "0");
  if (s.size() == 2) s += ZeroFilled(LocalToday().Month, 2);
  if (s.size() == 3) {
    if (s[0] == '0')
      s.insert(1, "0");
    else
      s.insert(0, "0");
  }
  if (s.size() == 4) s += ZeroFilled(LocalToday().Year, 4);
  SeparateAndPivot(s, '.');
  int day = StrToInt(Copy(s, 1, 2));
  int month = StrToInt(Copy(s, 4, 2));
  int year = StrToInt(Copy(s, 7, 4));
  return PackDate(year, month, day);
}

uint32_t HHMMSSHSECStrToTime(std::string_view text) {
  std::string s(text);
  if (s.empty() || s == "0") return 0;
  if (s[0] == 'N' || s[0] == 'T' || s[0] == 'n' || s[0] == 't') {
    DateTimeParts t = DecodeDateTime(LocalNow());
    return PackTime(t.Hour, t.Min, t.Sec, t.MSec & 0xFF);
  }
  // Filled up in the same way as a date, but with zeros: "9" becomes "09", "0900" and "090000",
  // and the colons make it "09:00:00:".
  if (s.size() == 1) s.insert(0, "0");
  if (s.size() == 2) s += "00";
  if (s.size() == 3) {
    if (s[0] == '0')
      s.insert(1, "0");
    else
      s.insert(0, "0");
  }
  if (s.size() == 4) s += "00";
  if (s.size() > 5 && s.find(':') == std::string::npos) {
    // Inserted from the right so that the earlier positions still hold. The colon at 7 keeps
    // further digits out of the seconds, and they are not used.
    InsertAt(s, 7, ":");
    InsertAt(s, 5, ":");
    InsertAt(s, 3, ":");
  }
  if (At(s, 2) == ':') s.insert(0, "0");
  if (At(s, 5) == ':') InsertAt(s, 4, "0");
  if (At(s, 8) == ':') InsertAt(s, 7, "0");
  int hour = StrToInt(Copy(s, 1, 2));
  int min = StrToInt(Copy(s, 4, 2));
  // Seconds may be absent, as in "09:30", and then count as 0; hours and minutes have to be there.
  int sec = IntOrZero(Copy(s, 7, 2));
  return PackTime(hour, min, sec, 0);
}

uint32_t HHMMSSStringToTime(std::string_view text) {
  if (text.empty()) throw Exception(zvFormatString("Tíminn er tómur.", {}, 3030658));
  std::string s = BOff(text, U':');
  int32_t whole;
  // The number itself is not used; this merely refuses a text that is not an integer before it is
  // cut into pairs.
  if (!TryStrToInt(s, whole))
    throw Exception(zvFormatString("Tíminn %s er ekki á réttu formi.", {std::string(text)}, 3030659));
  // Takes two characters from a 1-based position, and 0 where the text has ended: "0930" gives 9,
  // 30, 0 and 0. The hour needs its leading zero, since "93015" would be read as hour 93.
  auto part = [&](size_t from) { return s.size() >= from + 1 ? IntOrZero(s.substr(from - 1, 2)) : 0; };
  uint32_t t = PackTime(part(1), part(3), part(5), part(7));
  if (!IsLegalTime(t))
    throw Exception(zvFormatString("Tíminn %s er ekki á réttu formi.", {std::string(text)}, 3030660));
  return t;
}

uint32_t DDMMYYYStringToDate(std::string_view text) {
  if (text.empty()) return 0;
  std::string s(text);
  char sep = GetzvDateSeparator(text);
  SeparateAndPivot(s, sep);
  int day = IntOrZero(Copy(s, 1, 2));
  int month = IntOrZero(Copy(s, 4, 2));
  int32_t year;
  if (!TryStrToInt(Copy(s, 7, 4), year)) year = 0;
  return PackDate(year, month, day);
}

std::string YYYYMMDDStringToDDMMYYYY(std::string_view text, bool removeSeparators) {
  if (text.empty()) return "";
  char sep = GetzvDateSeparator(text);
  std::string s;
  for (char c : text)
    if (c != sep) s.push_back(c);
  if (s.size() != 6 && s.size() != 8) return "";
  // Six characters mean a two-digit year. It is passed on as it is, and the century is added when
  // DDMMYYYStringToDate reads the result.
  size_t yl = s.size() == 6 ? 2 : 4;
  auto number = [](const std::string& part) {
    int32_t v;
    return TryStrToInt(part, v) ? part : std::string();
  };
  std::string year = number(s.substr(0, yl));
  std::string month = number(s.substr(yl, 2));
  std::string day = number(s.substr(yl + 2, 2));
  std::string sepText = removeSeparators ? "" : std::string(1, sep);
  return day + sepText + month + sepText + year;
}

// The separators are kept because the second step finds the parts by them: "2024-03-05" becomes
// "05-03-2024". A text of the wrong length becomes "" and so 0.
uint32_t YYYYMMDDStringToDate(std::string_view text) { return DDMMYYYStringToDate(YYYYMMDDStringToDDMMYYYY(text, false)); }

namespace {

// Day or month off the front: two digits and a separator, one digit and a separator, or one
// non-digit character (today's part).
int LeadingPart(std::string& s, int todayPart) {
  if (s.empty()) return todayPart;
  if (IsDigit(s[0]) && s.size() >= 2 && IsDigit(s[1])) {
    int v = (s[0] - '0') * 10 + (s[1] - '0');
    // The character after the two digits is dropped unseen as the separator, so "05.03" leaves
    // "03". The minimum covers a text that ends with the number.
    s.erase(0, std::min<size_t>(3, s.size()));
    return v;
  }
  if (IsDigit(s[0])) {
    int v = s[0] - '0';
    s.erase(0, std::min<size_t>(2, s.size()));
    return v;
  }
  // Just one character goes, so ".03.2024" takes today's day and leaves "03.2024" for the month.
  s.erase(0, 1);
  return todayPart;
}


}  // namespace

int DayFromStringDate(std::string& text) { return LeadingPart(text, UtcToday().Day); }
int MonthFromStringDate(std::string& text) { return LeadingPart(text, UtcToday().Month); }

int YearFromStringDate(std::string& text) {
  int thisYear = UtcToday().Year;
  // With the year in front, its digits and one separator are taken and the rest stays for month
  // and day. In the other orders the year comes last, so the whole remainder is used up.
  if (ThezvLocaleManager().zvShortDateFormat() == _sdfYYYYMMDD) {
    size_t end = 0;
    while (end < text.size() && IsDigit(text[end])) ++end;
    std::string digits = text.substr(0, end);
    text.erase(0, std::min(end + 1, text.size()));
    // Nine digits always fit in an int, so std::stoi cannot throw for range.
    if (digits.empty() || digits.size() > 9) return thisYear;
    return std::stoi(digits);
  }
  std::string s = text;
  text.clear();
  if (!IsDigitString(s) || s.size() > 9) return thisYear;
  int v = std::stoi(s);
  // The turn lies one year later than in SeparateAndPivot: here 50 gives 2050 and 51 gives 1951.
  if (s.size() == 2) return v > 50 ? 1900 + v : 2000 + v;
  if (s.size() == 4) return v;
  return 2000 + v;
}

uint32_t StringDateToLongIntDate(std::string_view text) {
  std::string s = BOff(text, U' ');
  int d, m, y;
  // The calls must follow the order of the text, as each one removes its part from s.
  if (ThezvLocaleManager().zvShortDateFormat() == _sdfYYYYMMDD) {
    y = YearFromStringDate(s);
    m = MonthFromStringDate(s);
    d = DayFromStringDate(s);
  } else {
    d = DayFromStringDate(s);
    m = MonthFromStringDate(s);
    y = YearFromStringDate(s);
  }
  uint32_t date = PackDate(y, m, d);
  return IsLegalDate(date) ? date : 0;
}

}  // namespace zv
