/*
 * Converts between three forms of a date or time: the packed 32-bit number, its byte record and
 * the TDateTime day count. Day counts are decoded into parts and then packed, and packed values
 * are split into fields and encoded again. A value that cannot be decoded or encoded becomes 0,
 * which the display functions for packed values mostly show as a blank mask. Packing does not
 * check its fields, so IsLegalDate and IsLegalTime have to be asked separately. Separators, field
 * order and names come from the locale manager and the user texts.
 */
#include "foundation/packed_dates.h"

#include <cmath>

#include "foundation/date_format.h"
#include "foundation/format_settings.h"
#include "foundation/locale_manager.h"
#include "foundation/regex.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

std::string Two(int v) { return ZeroFilled(v, 2); }
std::string Four(int v) { return ZeroFilled(v, 4); }

// Days from 1 January 0001 to 30 December 1899, plus one: the platform's time-stamp offset.
constexpr int32_t kDateDelta = 693594;

}  // namespace

// The fields fit their types exactly, so GetasInteger gives back the same number: 0x07E80215
// becomes day 21, month 2, year 2024.
TDateTypeRec TDateTypeRec::From(uint32_t packed) {
  TDateTypeRec r;
  r.Day = static_cast<uint8_t>(DateDay(packed));
  r.Month = static_cast<uint8_t>(DateMonth(packed));
  r.Year = static_cast<uint16_t>(DateYear(packed));
  return r;
}
uint32_t TDateTypeRec::GetasInteger() const { return PackDate(Year, Month, Day); }
std::string TDateTypeRec::GetDisplaytext() const { return FormattedDate(GetasInteger()); }
// The zv:: qualifier is needed: without it the member would call itself without end.
uint32_t TDateTypeRec::MachineDate() { return zv::MachineDate(); }

TTimeTypeRec TTimeTypeRec::From(uint32_t packed) {
  TTimeTypeRec r;
  r.Hour = static_cast<uint8_t>(packed >> 24);
  r.Min = static_cast<uint8_t>(packed >> 16);
  r.Sec = static_cast<uint8_t>(packed >> 8);
  r.hSec = static_cast<uint8_t>(packed);
  return r;
}
uint32_t TTimeTypeRec::GetasInteger() const { return PackTime(Hour, Min, Sec, hSec); }
// Formats the current clock time; the fields of this record are not used.
std::string TTimeTypeRec::NowString() const { return FormattedTime(zv::MachineTime(), ':'); }

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
  TTimeStamp ts;
  DateTimeParts p;
  if (!TryDecodeDateTime(value, p)) return ts;
  // Milliseconds since midnight: 01:02:03.004 gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
  ts.Time = ((p.Hour * 60 + p.Min) * 60 + p.Sec) * 1000 + p.MSec;
  TDateTime day;
  TryEncodeDate(p.Year, p.Month, p.Day, day);
  // Built from the same decoded parts as Time, so both describe one moment. 1 January 1900 is day
  // 2 and becomes 693596.
  ts.Date = static_cast<int32_t>(day) + kDateDelta;
  return ts;
}

uint32_t MachineDate() {
  DateTimeParts p = DecodeDateTime(UtcNow());
  return PackDate(p.Year, p.Month, p.Day);
}

// Reads the clock separately from MachineDate, so a pair of calls can fall on either side of
// midnight.
uint32_t MachineTime() {
  DateTimeParts p = DecodeDateTime(UtcNow());
  // The last byte holds only 0 to 255, so the milliseconds wrap: 999 is stored as 231.
  return PackTime(p.Hour, p.Min, p.Sec, p.MSec & 0xFF);
}

// ---- Validity ----------------------------------------------------------------------------------

bool IsLegalDate(uint32_t date) {
  // The packed 0 fails on its month, so a caller that accepts an empty date has to test for 0
  // first.
  int y = DateYear(date), m = DateMonth(date), d = DateDay(date);
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1899 || y > 3000) return false;
  if ((m == 4 || m == 6 || m == 9 || m == 11) && d > 30) return false;
  if (m == 2 && (d > 29 || (d == 29 && y % 4 != 0))) return false;
  return true;
}

bool IsLegalDate(TDateTime value) {
  DateTimeParts p;
  // Unlike the packed 0, the value 0 passes here: it decodes to 30 December 1899, and the year
  // 1899 is allowed.
  if (!TryDecodeDateTime(value, p)) return false;
  return IsLegalDate(PackDate(p.Year, p.Month, p.Day));
}

bool IsLegalTime(uint32_t time) {
  TTimeTypeRec t = TTimeTypeRec::From(time);
  return t.Hour <= 24 && t.Min <= 60 && t.Sec <= 60;
}

// ---- Conversions -------------------------------------------------------------------------------

uint32_t PackDayMounthYear(int day, int month, int year) {
  // Only the year is adjusted: 89 becomes 2089, 90 becomes 1990 and 100 stays. Day 31 of month 2
  // is packed as given and is left for IsLegalDate to reject.
  if (year < 90)
    year += 2000;
  else if (year < 100)
    year += 1900;
  return PackDate(year, month, day);
}

uint32_t DateToPervasiveDate(TDateTime value) {
  DateTimeParts p;
  // Exactly 0 means no date, although it would decode to 30 December 1899.
  if (value == 0 || !TryDecodeDateTime(value, p)) return 0;
  return PackDate(p.Year, p.Month, p.Day);
}

uint32_t TimeStampToPervasiveDate(const TTimeStamp& stamp) {
  // Takes off the offset that DateTimeToTimeStamp adds; the stamp's Time is ignored.
  return DateToPervasiveDate(static_cast<TDateTime>(stamp.Date - kDateDelta));
}

TDateTime AJustDateTime(TDateTime value, bool maxWhenEmpty) {
  // Negative values, which are dates before 30 December 1899, count as empty too.
  if (value > 0) return value;
  return maxWhenEmpty ? EncodeDate(9999, 12, 31) : 0;
}

uint32_t AJustDateTimeToLongInt(TDateTime value, bool maxWhenEmpty) {
  return DateToPervasiveDate(AJustDateTime(value, maxWhenEmpty));
}

uint32_t TimeToPervasiveTime(TDateTime value) {
  DateTimeParts p;
  if (!TryDecodeDateTime(value, p)) return 0;
  // Midnight sharp packs to 0, which is also the mark for no time.
  return PackTime(p.Hour, p.Min, p.Sec, p.MSec & 0xFF);
}

TDateTime PervasiveDateToDate(uint32_t date) {
  TDateTime v;
  // The result 0 is ambiguous: it stands for an empty or impossible date but also for a valid 30
  // December 1899.
  if (date == 0 || !TryEncodeDate(DateYear(date), DateMonth(date), DateDay(date), v)) return 0;
  return v;
}

TDateTime PervasiveDateToDate(const TDateTypeRec& date) { return PervasiveDateToDate(date.GetasInteger()); }

TDateTime PervasiveTimeToTime(uint32_t time) {
  TTimeTypeRec t = TTimeTypeRec::From(time);
  TDateTime v;
  if (!TryEncodeTime(t.Hour, t.Min, t.Sec, t.hSec, v)) return 0;
  return v;
}

TDateTime PervasiveTimeToTime(const TTimeTypeRec& time) { return PervasiveTimeToTime(time.GetasInteger()); }

bool isISO8601DateTimeFormat(std::string_view text) {
  // Static, so the pattern is built on the first call only. Digits are not checked for range:
  // "9999-99-99T99:99" matches.
  static const Regex iso(R"((\d{4}-\d{2}-\d{2}[Tt]\d{2}\:\d{2}))");
  return iso.IsMatch(text);
}

TDateTime JsMillisecsToDateTime(uint64_t ms) {
  const TDateTime epoch = 25569;  // 1 January 1970
  // The last representable day is 31 December 9999; anything past it counts as overflow.
  const uint64_t maxMs = static_cast<uint64_t>(2958465 - 25569 + 1) * kMSecsPerDay - 1;
  // The limit spans 2932897 whole days less one millisecond, so the last millisecond of 31
  // December 9999 still converts.
  if (ms > maxMs) return epoch;
  // The floating-point division keeps the time of day: 43200000 gives 25569.5, noon on 1 January
  // 1970.
  return static_cast<TDateTime>(epoch + static_cast<long double>(ms) / kMSecsPerDay);
}

// ---- Display -----------------------------------------------------------------------------------

std::string EmptyDate(bool withoutYear) {
  // The blanks have the widths of the fields in LocaleDate, so an empty date lines up with a
  // filled one.
  const auto& lm = ThezvLocaleManager();
  std::string sep(1, lm.zvDateSeparator());
  if (withoutYear) return "  " + sep + "  ";
  if (lm.zvShortDateFormat() == _sdfYYYYMMDD) return "    " + sep + "  " + sep + "  ";
  return "  " + sep + "  " + sep + "    ";
}

std::string EmptyTime(bool withoutSeconds) { return withoutSeconds ? "  :  " : "  :  :  "; }

namespace {

std::string LocaleDate(int y, int m, int d) {
  const auto& lm = ThezvLocaleManager();
  std::string sep(1, lm.zvDateSeparator());
  if (lm.zvShortDateFormat() == _sdfYYYYMMDD) return Four(y) + sep + Two(m) + sep + Two(d);
  return Two(d) + sep + Two(m) + sep + Four(y);
}

}  // namespace

std::string FormattedDate(uint32_t date) {
  // Only 0 gives the mask. An impossible date is printed as it stands, such as day 31 of month 2.
  if (date == 0) return EmptyDate(false);
  return LocaleDate(DateYear(date), DateMonth(date), DateDay(date));
}

std::string FormattedDate(TDateTime value) { return FormattedDate(DateToPervasiveDate(value)); }

std::string FormattedTime(uint32_t time, char separator) {
  // Midnight is packed as 0 and so shows the mask here, while the record overload prints 00:00:00.
  if (time == 0) return EmptyTime(false);
  return FormattedTime(TTimeTypeRec::From(time), separator);
}

std::string FormattedTime(const TTimeTypeRec& t, char separator) {
  std::string sep(1, separator);
  return Two(t.Hour) + sep + Two(t.Min) + sep + Two(t.Sec);
}

std::string FormattedDateTime(TDateTime value, bool withoutSeconds) {
  DateTimeParts p;
  if (!TryDecodeDateTime(value, p)) return "";
  std::string s = LocaleDate(p.Year, p.Month, p.Day) + " " + Two(p.Hour) + ":" + Two(p.Min);
  if (!withoutSeconds) s += ":" + Two(p.Sec);
  return s;
}

std::string DateTimeToString(TDateTime value, std::string_view pattern) {
  return FormatDateTime(pattern.empty() ? std::string_view("dd.mm.yyyy hh:nn:ss") : pattern, value);
}

std::string DateToDDMMYYYY(uint32_t date, bool removeSeparators, bool twoDigitYear) {
  if (date == 0) return EmptyDate(false);
  std::string sep = removeSeparators ? "" : std::string(1, ThezvLocaleManager().zvDateSeparator());
  std::string year = twoDigitYear ? Two(DateYear(date) % 100) : Four(DateYear(date));
  // With both flags set, 5 March 2024 gives "050324".
  return Two(DateDay(date)) + sep + Two(DateMonth(date)) + sep + year;
}

std::string DateToYYYYMMDD(uint32_t date, bool removeSeparators, bool twoDigitYear, bool withoutDay) {
  if (date == 0) return EmptyDate(false);
  std::string sep = removeSeparators ? "" : std::string(1, ThezvLocaleManager().zvDateSeparator());
  std::string year = twoDigitYear ? Two(DateYear(date) % 100) : Four(DateYear(date));
  std::string s = year + sep + Two(DateMonth(date));
  // The separator is added together with the day, so none trails without it: 5 March 2024 with
  // removeSeparators and withoutDay gives "202403".
  if (!withoutDay) s += sep + Two(DateDay(date));
  return s;
}

std::string GetMonthName(int month, bool shortForm) {
  static const char* const kLong[13] = {"Saldó", "Janúar", "Febrúar",   "Mars",    "Apríl",    "Maí",     "Júní",
                                        "Júlí",  "Ágúst",  "September", "Október", "Nóvember", "Desember"};
  static const char* const kShort[13] = {"Sal.", "Jan.", "Feb.", "Mar.", "Apr.", "Maí.", "Jún.",
                                         "Júl.", "Ágú.", "Sep.", "Okt.", "Nóv.", "Des."};
  // Keeps the month inside the 13 entries, where index 0 is the "Saldó" entry and so each month's
  // number is its own index.
  if (month < 0 || month > 12) return "";
  return LNG_GetViewCaption(_UserLanguage, 3101 + month, shortForm ? kShort[month] : kLong[month]);
}

std::string GetDayName(uint32_t date, bool shortForm) {
  if (date == 0) return "";
  TDateTime v = PervasiveDateToDate(date);
  // Tells the two meanings of 0 apart: a failed conversion gives "", while 30 December 1899 really
  // is day 0 and goes on to its name.
  if (v == 0 && date != PackDate(1899, 12, 30)) return "";
  return DayName(DayOfWeek(v), shortForm, c_nominative, false);
}

std::string DayName(int day, bool shortForm, TCase grammaticalCase, bool withArticle) {
  struct Name {
    const char* text;
    int number;
  };
  static const Name kShort[7] = {{"Sun.", 3013080}, {"Mán.", 3013082}, {"Þri.", 3013084}, {"Mið.", 3013086},
                                 {"Fim.", 3013088}, {"Fös.", 3013090}, {"Lau.", 3013092}};
  // Rows follow the order of TCase and columns run from Sunday, as day numbers do. Changing the
  // enum's order would pick wrong rows here and in kArticle.
  static const Name kLong[4][7] = {
      {{"Sunnudagur", 3013081}, {"Mánudagur", 3013083}, {"Þriðjudagur", 3013085}, {"Miðvikudagur", 3013087},
       {"Fimmtudagur", 3013089}, {"Föstudagur", 3013091}, {"Laugardagur", 3013093}},
      {{"Sunnudag", 3030632}, {"Mánudag", 3030633}, {"Þriðjudag", 3030634}, {"Miðvikudag", 3030635},
       {"Fimmtudag", 3030636}, {"Föstudag", 3030637}, {"Laugardag", 3030638}},
      {{"Sunnudegi", 3030640}, {"Mánudegi", 3030641}, {"Þriðjudegi", 3030642}, {"Miðvikudegi", 3030643},
       {"Fimmtudegi", 3030644}, {"Föstudegi", 3030645}, {"Laugardegi", 3030646}},
      {{"Sunnudags", 3030648}, {"Mánudags", 3030649}, {"Þriðjudags", 3030650}, {"Miðvikudags", 3030651},
       {"Fimmtudags", 3030652}, {"Föstudags", 3030653}, {"Laugardags", 3030654}},
  };
  static const Name kArticle[4] = {{"inn", 3030631}, {"inn", 3030639}, {"num", 3030647}, {"ins", 3030655}};
  if (day < 1 || day > 7) return zvFormatString("Finnst ekki", {}, 3013094);
  // Returns before the case and the article are looked at, so both are ignored for short names.
  if (shortForm) return zvFormatString(kShort[day - 1].text, {}, kShort[day - 1].number);
  const Name& n = kLong[grammaticalCase][day - 1];
  std::string s = zvFormatString(n.text, {}, n.number);
  // The suffix comes from the same case as the name: day 2 in c_dative gives "Mánudegi" and "num",
  // together "Mánudeginum", when the texts are untranslated.
  if (withArticle) s += zvFormatString(kArticle[grammaticalCase].text, {}, kArticle[grammaticalCase].number);
  return s;
}

}  // namespace zv
