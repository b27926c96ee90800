/*
 * Writes a date-time by walking the pattern from left to right, one run of equal letters at a
 * time, and appending to a single buffer. The value is decoded once when the formatter is built,
 * so one outside the calendar throws before anything is written. Directives that stand for a whole
 * format run that format through the same method into the same buffer, one level deeper. What an
 * "m" means depends on the directive before it, which is remembered in a flag shared by all
 * levels.
 */
#include "foundation/date_format.h"

#include <cctype>

#include "foundation/format_settings.h"

namespace zv {

namespace {

// The cast is needed because std::tolower is undefined for negative values, which bytes of
// non-ASCII letters can be.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The width is a minimum: 5 at width 2 gives "05", and a longer number is kept whole.
std::string Pad(int v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// The word must be given in lower case, as only the text's side is lowered.
bool StartsWithNoCase(std::string_view s, size_t i, std::string_view word) {
  if (i + word.size() > s.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (Lower(s[i + k]) != word[k]) return false;
  return true;
}

// Meant for one Run and one Result, which moves the text out. It keeps a reference to the
// settings, so they must outlive it.
class DateFormatter {
public:
  DateFormatter(const FormatSettings& fs, TDateTime value) : fs_(fs), value_(value), p_(DecodeDateTime(value)) {}

  void Run(std::string_view pat, int depth) {
    // The caller's pattern is depth 0, and formats nested in it are 1 and 2. Deeper ones write
    // nothing, which stops a short date format that contains "ddddd" from calling itself forever.
    if (depth > 2) return;  // ddddd inside a date format cannot recurse further
    // Looked up ahead because the marker usually stands after the hour it affects. Every nested
    // format decides this for itself.
    bool twelveHour = HasAmPm(pat);
    size_t i = 0;
    while (i < pat.size()) {
      char c = pat[i];
      char lc = Lower(c);
      if (c == '"' || c == '\'') {
        size_t end = pat.find(c, i + 1);
        // Without a closing quote the rest of the pattern is literal. Quoted text leaves the hour
        // flag alone, so an "m" after it can still mean minutes.
        if (end == std::string_view::npos) end = pat.size();
        out_.append(pat.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      size_t n = RunLength(pat, i, lc);
      switch (lc) {
        case 'd':
          switch (n) {
            case 1: out_ += std::to_string(p_.Day); break;
            case 2: out_ += Pad(p_.Day, 2); break;
            // DayOfWeek answers 1 for Sunday, so the name lists start with Sunday at index 0. Its
            // 0 for a bad value cannot occur, as the constructor would have thrown.
            case 3: out_ += fs_.ShortDayNames[static_cast<size_t>(DayOfWeek(value_) - 1)]; break;
            case 4: out_ += fs_.LongDayNames[static_cast<size_t>(DayOfWeek(value_) - 1)]; break;
            case 5: Run(fs_.ShortDateFormat, depth + 1); break;
            // Uses up six letters at most; a seventh "d" starts a new directive and writes the
            // day.
            default: Run(fs_.LongDateFormat, depth + 1); n = 6; break;
          }
          lastWasHour_ = false;
          break;
        case 'm':
          if (n > 4) n = 4;
          // The time separator does not clear the flag, so "hh:mm" gives minutes, while "dd/mm"
          // gives the month. Three or more letters are a month name even after an hour.
          if (lastWasHour_ && n <= 2) {
            out_ += n == 1 ? std::to_string(p_.Min) : Pad(p_.Min, 2);
          } else {
            switch (n) {
              case 1: out_ += std::to_string(p_.Month); break;
              case 2: out_ += Pad(p_.Month, 2); break;
              case 3: out_ += fs_.ShortMonthNames[static_cast<size_t>(p_.Month - 1)]; break;
              default: out_ += fs_.LongMonthNames[static_cast<size_t>(p_.Month - 1)]; break;
            }
          }
          lastWasHour_ = false;
          break;
        case 'y':
          if (n > 4) n = 4;
          out_ += n <= 2 ? Pad(p_.Year % 100, 2) : Pad(p_.Year, 4);
          lastWasHour_ = false;
          break;
        case 'h': {
          if (n > 2) n = 2;
          int h = p_.Hour;
          if (twelveHour) {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            h %= 12;
            if (h == 0) h = 12;
          }
          out_ += n == 1 ? std::to_string(h) : Pad(h, 2);
          lastWasHour_ = true;
          i += n;
          continue;
        }
        case 'n':
          if (n > 2) n = 2;
          out_ += n == 1 ? std::to_string(p_.Min) : Pad(p_.Min, 2);
          lastWasHour_ = false;
          break;
        case 's':
          if (n > 2) n = 2;
          out_ += n == 1 ? std::to_string(p_.Sec) : Pad(p_.Sec, 2);
          lastWasHour_ = false;
          break;
        case 'z':
          // Two letters count as two single ones, so "zz" writes the unpadded milliseconds twice.
          n = n >= 3 ? 3 : 1;
          out_ += n == 1 ? std::to_string(p_.MSec) : Pad(p_.MSec, 3);
          lastWasHour_ = false;
          break;
        case 't':
          if (n > 2) n = 2;
          Run(n == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, depth + 1);
          lastWasHour_ = false;
          break;
        case 'c':
          n = 1;
          Run(fs_.ShortDateFormat, depth + 1);
          // At exactly midnight only the date is written, without the blank.
          if (p_.Hour || p_.Min || p_.Sec || p_.MSec) {
            out_ += ' ';
            Run(fs_.LongTimeFormat, depth + 1);
          }
          lastWasHour_ = false;
          break;
        case 'a':
          n = AmPm(pat, i);
          // An "a" that starts no marker is copied like ordinary text.
          if (n == 0) {
            out_ += c;
            n = 1;
          }
          break;
        case '/':
          n = 1;
          out_ += fs_.DateSeparator;
          break;
        case ':':
          n = 1;
          out_ += fs_.TimeSeparator;
          break;
        default:
          n = 1;
          out_ += c;
          break;
      }
      i += n;
    }
  }

  std::string Result() { return std::move(out_); }

private:
  static size_t RunLength(std::string_view pat, size_t i, char lc) {
    size_t n = 1;
    while (i + n < pat.size() && Lower(pat[i + n]) == lc) ++n;
    return n;
  }

  static bool HasAmPm(std::string_view pat) {
    for (size_t i = 0; i < pat.size(); ++i) {
      if (pat[i] == '"' || pat[i] == '\'') {
        size_t end = pat.find(pat[i], i + 1);
        // Quoted text is skipped just as Run skips it, so a marker inside quotes does not switch
        // to 12 hours; after an open quote everything is literal.
        if (end == std::string_view::npos) return false;
        i = end;
        continue;
      }
      if (StartsWithNoCase(pat, i, "am/pm") || StartsWithNoCase(pat, i, "a/p") || StartsWithNoCase(pat, i, "ampm"))
        return true;
    }
    return false;
  }

  // Writes an am/pm marker at i and answers its length; 0 when none starts there.
  size_t AmPm(std::string_view pat, size_t i) {
    bool pm = p_.Hour >= 12;
    if (StartsWithNoCase(pat, i, "am/pm")) {
      // The half is cut out of the pattern itself, which keeps its case: at 15:00 "AM/PM" gives
      // "PM" and "am/pm" gives "pm".
      std::string_view word = pat.substr(pm ? i + 3 : i, 2);
      out_.append(word);
      return 5;
    }
    if (StartsWithNoCase(pat, i, "a/p")) {
      out_ += pat[pm ? i + 2 : i];
      return 3;
    }
    if (StartsWithNoCase(pat, i, "ampm")) {
      // The length returned is that of the directive, not of the settings' text, because Run uses
      // it to move on in the pattern.
      out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
      return 4;
    }
    return 0;
  }

  const FormatSettings& fs_;
  TDateTime value_;
  DateTimeParts p_;
  std::string out_;
  // Kept in the object rather than in Run, so it carries over into and out of nested formats.
  bool lastWasHour_ = false;
};

}  // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& settings) {
  DateFormatter f(settings, value);
  f.Run(pattern.empty() ? std::string_view("c") : pattern, 0);
  return f.Result();
}

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
  return FormatDateTime(pattern, value, ProcessFormatSettings());
}

}  // namespace zv
