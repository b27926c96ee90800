#include "foundation/packed_dates.h"

#include <cmath>

#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"

namespace zv {

namespace {

std::string Two(int v) { return ZeroFilled(v, 2); }
std::string Four(int v) { return ZeroFilled(v, 4); }

}  // namespace

TDateTypeRec TDateTypeRec::From(uint32_t packed) {
  TDateTypeRec r;
  r.Day = static_cast<uint8_t>(DateDay(packed));
  r.Month = static_cast<uint8_t>(DateMonth(packed));
  r.Year = static_cast<uint16_t>(DateYear(packed));
  return r;
}
uint32_t TDateTypeRec::GetasInteger() const { return PackDate(Year, Month, Day); }
std::string TDateTypeRec::GetDisplaytext() const { return FormattedDate(GetasInteger()); }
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
std::string TTimeTypeRec::NowString() const { return FormattedTime(zv::MachineTime(), ':'); }

uint32_t MachineDate() {
  DateTimeParts p = DecodeDateTime(UtcNow());
  return PackDate(p.Year, p.Month, p.Day);
}

uint32_t MachineTime() {
  DateTimeParts p = DecodeDateTime(UtcNow());
  return PackTime(p.Hour, p.Min, p.Sec, p.MSec & 0xFF);
}

uint32_t DateToPervasiveDate(TDateTime value) {
  DateTimeParts p;
  if (value == 0 || !TryDecodeDateTime(value, p)) return 0;
  return PackDate(p.Year, p.Month, p.Day);
}

std::string FormattedDate(TDateTime value) { return FormattedDate(DateToPervasiveDate(value)); }

std::string EmptyDate(bool withoutYear) {
  const auto& lm = ThezvLocaleManager();
  std::string sep(1, lm.zvDateSeparator());
  if (withoutYear) return "  " + sep + "  ";
  if (lm.zvShortDateFormat() == _sdfYYYYMMDD) return "    " + sep + "  " + sep + "  ";
  return "  " + sep + "  " + sep + "    ";
}

std::string EmptyTime(bool withoutSeconds) { return withoutSeconds ? "  :  " : "  :  :  "; }

std::string FormattedDate(uint32_t date) {
  if (date == 0) return EmptyDate(false);
  const auto& lm = ThezvLocaleManager();
  std::string sep(1, lm.zvDateSeparator());
  if (lm.zvShortDateFormat() == _sdfYYYYMMDD)
    return Four(DateYear(date)) + sep + Two(DateMonth(date)) + sep + Two(DateDay(date));
  return Two(DateDay(date)) + sep + Two(DateMonth(date)) + sep + Four(DateYear(date));
}

std::string FormattedTime(uint32_t time, char separator) {
  if (time == 0) return EmptyTime(false);
  return FormattedTime(TTimeTypeRec::From(time), separator);
}

std::string FormattedTime(const TTimeTypeRec& t, char separator) {
  std::string sep(1, separator);
  return Two(t.Hour) + sep + Two(t.Min) + sep + Two(t.Sec);
}

}  // namespace zv
