// Texts of a field for people and values for other systems: the edit and display texts, the text
// of raw stored bytes, CSV, HTML, JSON and XML Schema values.
#include <cmath>
#include <cstring>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/field_host.h"
#include "engine/field_support.h"
#include "engine/typed_value_map.h"
#include "engine/zv_field.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/date_time.h"
#include "foundation/utf8.h"
#include "foundation/xml_schema.h"
#include "vocabulary/field_value_texts.h"

namespace zv {

// Process-wide switch for the AsXS getters: while true they return a value even for a zero or
// empty field, when false they return nullopt or a null pointer for it. The setters do not look at
// it.
bool XSAlwaysResultValue = true;

using G = TzvDataGroup;

namespace {

std::string TrimLeftBlanks(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  // A text of blanks alone comes out empty, since substr at the very end is allowed.
  return s.substr(i);
}

bool IsNumberText(const std::string& s, int& v) {
  // Nine digits at most keep the sum within an int: 999999999 fits, while ten digits could
  // overflow. Signs and blanks are refused too, and v means something only when the result is
  // true.
  if (s.empty() || s.size() > 9) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

// "3" and " 03 " both give the name of the third month; "13" or a text with letters comes back
// untouched, blanks included.
std::string MonthOrText(const std::string& text) {
  int m;
  if (IsNumberText(BlanksAndControlsTrimmed(text), m) && m >= 1 && m <= 12) return LongMonthName(m);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- edit and display texts

void TzvField::GetText(std::string& text, bool displayText) {
  // A combo field gives its display text even for editing, because SetText looks the entered text
  // up again.
  if (displayText || fInternalDataType == idtCombo)
    text = GetDisplayText();
  else if (StringRJust)
    text = GetAsVariant().ToString();
  else
    text = GetAsString();
}

void TzvField::SetText(const std::string& text) {
  // A typed value passes the table's mapping first; writing text to a combo field then looks the
  // text up, as AsString does.
  Variant typed(text);
  // A dataset that does not implement TzvTypedValueMap, or no dataset at all, makes the cast null,
  // and the text is then stored unmapped.
  if (auto* map = dynamic_cast<TzvTypedValueMap*>(DataSet())) map->MapFieldData(*this, typed);
  SetAsString(typed.ToString());
}

std::string TzvField::GetDisplayText() {
  // This visibility test is made only here, not in GetDisplayTextForValue, so a caller passing its
  // own value gets a text whatever the system state.
  if (!VisibleSystemState()) return {};
  return GetDisplayTextForValue(GetAsVariant());
}

namespace {

// The number text of a display: a pattern, an integer with a trailing blank, or an amount with
// its sign after it.
std::string FormatNumberValue(TzvField& f, const Variant& v, bool asInteger) {
  // A display pattern takes precedence over both default layouts, for integers as well as amounts.
  if (!f.DisplayFormat.empty()) return FormatFloatPattern(f.DisplayFormat, v.ToDouble());
  if (asInteger) return std::to_string(v.ToInt64()) + " ";
  return TrimLeftBlanks(AmountSignAfter(v.ToDouble(), f.Decimals));
}

bool IsDoubleOrDate(const Variant& v) { return v.VarType() == varDouble || v.VarType() == varDate; }

// With packed true the value is an integer holding a packed date, otherwise a date-time number.
// Zero means no date in either form and shows as an empty text.
std::string FormatDateTimeValue(TzvField& f, const Variant& v, bool packed) {
  if (v.IsEmptyOrNull() || v.ToDouble() == 0) return {};
  if (!f.DisplayFormat.empty())
    return FormatDateTimePattern(f.DisplayFormat,
                                 packed ? PackedDateToDateTime(static_cast<uint32_t>(v.ToInt64())) : v.ToDouble());
  if (packed) return FormattedPackedDate(static_cast<uint32_t>(v.ToInt64()));
  double d = v.ToDouble();
  // Only a value with a fraction of a day shows its time: a date at exactly midnight shows as the
  // date alone.
  if (d != std::trunc(d)) return FormattedDateTimeNoSeconds(d);
  return FormattedPackedDate(DateTimeToPackedDate(d));
}

// Here the variant's double is no number but a carrier for the eight bytes of a time stamp, so its
// bits are copied out, not converted. Passing a varDate value would misread a real date-time as a
// stamp.
double CarriedStamp(const Variant& v) {
  double d = v.ToDouble();
  TzvTimeStamp s;
  std::memcpy(&s, &d, sizeof s);
  return StampToDateTime(s);
}

// Three kinds of value arrive here: a packed time, a varDate date-time, and a time stamp carried
// in a double. The varDate test must come before CarriedStamp, which reads whatever is left as
// stamp bytes. A stamp whose two halves are zero is also the double 0, so the first test catches
// it.
std::string FormattedTimeValue(TzvField& f, const Variant& v, bool packed) {
  if (v.IsEmptyOrNull() || v.ToDouble() == 0) return {};
  if (!f.DisplayFormat.empty()) {
    if (packed) return FormatDateTimePattern(f.DisplayFormat, PackedTimeToDateTime(static_cast<uint32_t>(v.ToInt64())));
    if (v.VarType() == varDate) return FormatDateTimePattern(f.DisplayFormat, v.ToDouble());
    return FormatDateTimePattern(f.DisplayFormat, CarriedStamp(v));
  }
  if (packed) return FormattedPackedTime(static_cast<uint32_t>(v.ToInt64()));
  if (v.VarType() == varDate) {
    double d = v.ToDouble();
    // Below 1.0 there is no whole day, so only the time is shown: 0.5 gives noon without a date.
    if (d < 1.0) return FormattedPackedTime(DateTimeToPackedTime(d));
    return FormattedDateTimeNoSeconds(d);
  }
  return FormattedDateTimeNoSeconds(CarriedStamp(v));
}

}  // namespace

// Adds the hidden-field mark in front of ShownTextForValue. Exports that need the value of a
// hidden field, such as AsJsonString, call ShownTextForValue directly.
std::string TzvField::GetDisplayTextForValue(const Variant& value) {
  if (fViewHidden) return "<n/a>";
  return ShownTextForValue(value);
}

// Number, date and Boolean groups return from the switch; the text groups leave it and pass
// through the rules below, where the first match wins, so their order matters. An exception
// becomes the shown text, which means that callers cannot tell an error message from a value.
std::string TzvField::ShownTextForValue(const Variant& value) {
  try {
    // A secret kept in a field of a plain type (a key's text, say) shows as a password does.
    if (SecretValue && fInternalDataType != idtPassword) return value.ToString().empty() ? "" : "**********";
    int t = fInternalDataType;
    G g = Group();
    switch (g) {
      case G::I1:
        if (t == idtCombo) {
          std::string text;
          if (IsComboStringlist()) {
            // The stored value is searched for in the list, and the position found picks the text;
            // a negative index means that it is not there.
            const int64_t i = ComboListIndexOf(value.ToInt64());
            if (i >= 0) text = (*fComboStringList)[static_cast<size_t>(i)];
          } else {
            text = ComboLongText(fComboKey, value.ToInt32());
          }
          // A value without a combo text stays visible as its number.
          return text.empty() ? FormatNumberValue(*this, value, true) : text;
        }
        return FormatNumberValue(*this, value, true);
      case G::I8: case G::I16: case G::I32: case G::I64: case G::U8: case G::U16: case G::U32:
        if (IsYearMonthfield) {
          std::string digits = std::to_string(value.ToInt64());
          // 202403 shows as "2024-03", and a longer 20240315 is cut to the same text. With fewer
          // than six digits the value is formatted as a plain number.
          if (digits.size() >= 6) return digits.substr(0, 4) + "-" + digits.substr(4, 2);
        }
        return FormatNumberValue(*this, value, true);
      case G::F32: case G::F64: return FormatNumberValue(*this, value, false);
      case G::CH: return value.ToString();
      // A double or date variant already holds a date-time; other variant types hold the packed
      // integer and must be unpacked first.
      case G::PD: return FormatDateTimeValue(*this, value, !IsDoubleOrDate(value));
      case G::DT: return FormatDateTimeValue(*this, value, false);
      case G::PT: return FormattedTimeValue(*this, value, !IsDoubleOrDate(value));
      case G::TS: return FormattedTimeValue(*this, value, false);
      // The escaped bytes are the UTF-8 form of the accented letter, so the result does not depend
      // on the encoding of the source file.
      case G::B1: case G::B4: return value.ToBool() ? "J\xC3\xA1" : "Nei";
      case G::MEMO: case G::NA: return value.ToString();
      default: break;
    }
    std::string text = value.ToString();
    if (HasDataTypeFlag(t, dtfIdNumber)) {
      // Utf8Copy counts characters from 1: "1234567890" becomes "123456-7890". An empty number
      // stays empty and gets no lone dash.
      if (!text.empty()) text = Utf8Copy(text, 1, 6) + "-" + Utf8Copy(text, 7, 4);
      return StringRJust ? TrimLeftBlanks(text) : text;
    }
    if (g == G::PS) return StringRJust ? TrimLeftBlanks(text) : text;
    // The row of asterisks has a fixed length, so it does not reveal how long the password is.
    if (t == idtPassword) return "**********";
    if (t == idtCustomsSendNumber) return CustomSendNumberText(text);
    if (t == idtCardNumber) return CreditcardNumberText(text);
    // Each half is cut and padded to four characters: "ABCDEFGH" gives "ABCD-EFGH". The large
    // count simply means the rest of the text.
    if (t == idtDashedCode) return Format("%4.4s-%4.4s", {Utf8Copy(text, 1, 4), Utf8Copy(text, 5, 0x7FFFFFFF)});
    if (StringRJust) text = TrimLeftBlanks(text);
    if (fIsMonthfield) return MonthOrText(text);
    if (IsYearMonthfield) {
      int m;
      // Expects the year, a separator and the month: from "2024-03" the characters 6 and 7 give
      // month 3, and "2024-" is kept before its name. Without a valid month the text is returned
      // unchanged.
      std::string monthDigits = Utf8Copy(text, 6, 2);
      if (IsNumberText(monthDigits, m) && m >= 1 && m <= 12) return Utf8Copy(text, 1, 5) + LongMonthName(m);
    }
    return text;
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Decodes raw stored bytes by pointing a scratch field with this field's properties at them and
// using the ordinary accessors, so this field's own value is not touched. The buffer must hold
// this field's stored form and stay alive during the call.
std::string TzvField::GetBufferAsString(const void* buffer) {
  try {
    G g = Group();
    if (g == G::NA) return "UNKNOWN";
    TzvField scratch;
    scratch.SetFieldName(FieldName());
    AssignProperties(scratch);
    scratch.SetInternalFieldKind(ifkBuffer);
    scratch.SetInternalBufferValue(buffer);
    if (g == G::B1 || g == G::B4) return scratch.GetAsBoolean() ? "J\xC3\xA1" : "Nei";
    if (g == G::MEMO) {
      // The memo size has to be set before the read, as the bare pointer carries no length.
      scratch.SetMemoSize(MemoSize());
      return scratch.GetAsString();
    }
    return scratch.GetAsString();
  } catch (const std::exception&) {
    return "UNKNOWN";
  }
}

std::string TzvField::AsCsvString() {
  try {
    // The scratch field is of kind ifkBuffer, not ifkData, so the nested AsCsvString call skips
    // this branch and the recursion ends after one step.
    if (fKind == ifkData && !VisibleSystemState()) {
      // A hidden field shows its zero value.
      TzvField scratch;
      scratch.SetFieldName(FieldName());
      AssignProperties(scratch);
      scratch.fSystemState = 0;
      scratch.SetInternalFieldKind(ifkBuffer);
      return scratch.AsCsvString();
    }
    // Doubles bypass the display pattern and the hidden-field mark: with two decimals the format
    // is "%14.2n", padded to at least 14 characters.
    if (fInternalDataType == idtDouble)
      return Format("%14." + std::to_string(Decimals) + "n", {GetAsFloat()});
    return GetDisplayTextForValue(GetAsVariant());
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Only flag 0 gives the text as it is. Other values, including the -1 used when there is no host,
// trim and encode it. SetAsHTMLString decides by the same test, so both directions must change
// together.
std::string TzvField::AsHTMLString() {
  TzvFieldHost* h = Host();
  int flag = h ? h->HTMLEncodeFlag() : -1;
  if (flag == 0) return GetAsString();
  return HtmlEncodeText(BlanksAndControlsTrimmed(GetAsString()));
}

void TzvField::SetAsHTMLString(const std::string& value) {
  TzvFieldHost* h = Host();
  int flag = h ? h->HTMLEncodeFlag() : -1;
  SetAsString(flag == 0 ? value : HtmlDecodeText(value));
}

// ---------------------------------------------------------------- JSON

std::string TzvField::GetAsJSONInteger() {
  // An empty result means that there is nothing to write, not a JSON value; a caller that needs
  // the pair anyway must put in its own zero, as the record writer does.
  int32_t v = GetAsInteger();
  return v == 0 ? std::string() : nlohmann::json(v).dump();
}

std::string TzvField::GetAsJSONFloat() {
  if (IsZero()) return {};
  return nlohmann::json(GetAsFloat()).dump();
}

// Unlike the number forms, false is written out and never becomes an empty text.
std::string TzvField::AsJsonBoolean() { return nlohmann::json(GetAsBoolean()).dump(); }

void TzvField::SetAsJsonBoolean(const std::string& jsonValue) {
  // Empty text leaves the field as it was. Malformed JSON, or a value that is no Boolean, makes
  // the library throw before the field is changed.
  if (jsonValue.empty()) return;
  SetAsBoolean(nlohmann::json::parse(jsonValue).get<bool>());
}

std::string TzvField::AsJsonString() {
  // Date-times leave before the test for empty text, so a zero one gets an ISO text here; leaving
  // it out is up to the caller.
  if (Traits().Json == TzvJsonForm::IsoDateTime)
    return nlohmann::json(DateTimeToISO8601UTC(GetAsDateTime())).dump();
  if (GetAsString().empty()) return {};
  // The string is written by the JSON library, which escapes quotes, backslashes and control
  // characters as the JSON standard requires. A field hidden from this company's users still
  // holds its value: an export that wrote its empty display text would lose it.
  return nlohmann::json(ShownTextForValue(GetAsVariant())).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void TzvField::SetAsJsonString(const std::string& jsonValue) {
  if (jsonValue.empty()) return;
  nlohmann::json j = nlohmann::json::parse(jsonValue);
  // A JSON string is stored without its quotes and escapes, other values as their JSON text: the
  // number 12 is stored as "12".
  SetAsString(j.is_string() ? j.get<std::string>() : j.dump());
}

std::string TzvField::AsJsonValue() {
  // Zero numbers and empty texts come back as an empty string, which callers must handle before
  // they write a pair.
  switch (Traits().Json) {
    case TzvJsonForm::Integer: return GetAsJSONInteger();
    case TzvJsonForm::Float: return GetAsJSONFloat();
    case TzvJsonForm::Boolean: return AsJsonBoolean();
    case TzvJsonForm::None: RaiseAccess("Boolean");
    case TzvJsonForm::Text: case TzvJsonForm::IsoDateTime: break;
  }
  return AsJsonString();
}

// ---------------------------------------------------------------- XML Schema values

std::optional<std::string> TzvField::AsXSString() {
  // The ends are trimmed first, then control characters inside the text are removed, so the
  // emptiness test below sees the final text.
  std::string s = StripControlCharacters(BlanksAndControlsTrimmed(GetAsString()));
  if (!XSAlwaysResultValue && s.empty()) return std::nullopt;
  return s;
}

void TzvField::SetAsXSString(const std::optional<std::string>& value) {
  if (!value) return;
  // The XML Schema text of a date-time is the ISO 8601 form its JSON value has.
  if (Traits().Json == TzvJsonForm::IsoDateTime) {
    double d;
    // Text that is not a readable ISO 8601 date-time falls through to SetAsString and is handled
    // as ordinary input.
    if (ISO8601ToDateTime(*value, d)) {
      SetAsDateTime(d);
      return;
    }
  }
  SetAsString(*value);
}

std::optional<bool> TzvField::AsXSBoolean() {
  // With the switch off, a zero value is reported as absent; the integer, float, decimal and date
  // getters below follow the same rule.
  if (!XSAlwaysResultValue && IsZero()) return std::nullopt;
  return GetAsBoolean();
}

void TzvField::SetAsXSBoolean(const std::optional<bool>& value) {
  // An absent value leaves the field unchanged; it does not clear it. The other XS setters treat
  // nullopt or a null pointer in the same way.
  if (value) SetAsBoolean(*value);
}

std::optional<int32_t> TzvField::AsXSInteger() {
  if (!XSAlwaysResultValue && IsZero()) return std::nullopt;
  return GetAsInteger();
}

void TzvField::SetAsXSInteger(const std::optional<int32_t>& value) {
  if (value) SetAsInteger(*value);
}

std::optional<double> TzvField::AsXSFloat() {
  if (!XSAlwaysResultValue && IsZero()) return std::nullopt;
  return GetAsFloat();
}

void TzvField::SetAsXSFloat(const std::optional<double>& value) {
  if (value) SetAsFloat(*value);
}

std::unique_ptr<TXSDecimal> TzvField::AsXSDecimal() {
  if (!XSAlwaysResultValue && IsZero()) return nullptr;
  // An xs:decimal always has '.' as its separator: numbers give their own decimal text, texts
  // have the locale's separator replaced, so the value reads back the same under any locale.
  G g = Group();
  if (g == G::PS || g == G::ZS || g == G::MEMO || g == G::CH) {
    std::string t = GetAsString();
    // Under a locale with a decimal comma, "1,5" goes out as "1.5".
    for (char& c : t)
      if (c == LocaleDecimalSeparator()) c = '.';
    auto d = std::make_unique<TXSDecimal>();
    d->DecimalString = t;
    return d;
  }
  return DoubleToXSDecimal(GetAsFloat());
}

void TzvField::SetAsXSDecimal(const TXSDecimal* value) {
  if (!value) return;
  // The reverse of AsXSDecimal: the dot becomes the locale's separator because LocaleStrToFloat
  // reads the locale's form. The work is done on a copy, so the caller's object is unchanged.
  std::string t = value->DecimalString;
  for (char& c : t)
    if (c == '.') c = LocaleDecimalSeparator();
  SetAsFloat(ReadForField(*this, field_value_texts::kNotANumber, [&] { return LocaleStrToFloat(t); }));
}

namespace {

// Decides when a date goes out as kXSMinDateTime in place of its own value: an integer value of
// 253 still does, 254 does not. AsXSDateTime and AsXSDate must share this test to agree on the
// same field.
bool XSMinimal(TzvField& f) { return f.GetAsInteger() < 254 || f.IsZero(); }

}  // namespace

std::unique_ptr<TXSDateTime> TzvField::AsXSDateTime() {
  if (!XSAlwaysResultValue && IsZero()) return nullptr;
  auto d = std::make_unique<TXSDateTime>();
  d->SetAsDateTime(XSMinimal(*this) ? kXSMinDateTime : GetAsDateTime());
  return d;
}

std::unique_ptr<TXSDate> TzvField::AsXSDate() {
  if (!XSAlwaysResultValue && IsZero()) return nullptr;
  // The date-time is split by a temporary TXSDateTime, and only year, month and day are taken
  // over; the time of day is dropped.
  TXSDateTime dt;
  dt.SetAsDateTime(XSMinimal(*this) ? kXSMinDateTime : GetAsDateTime());
  auto d = std::make_unique<TXSDate>();
  d->Year = dt.Year;
  d->Month = dt.Month;
  d->Day = dt.Day;
  return d;
}

void TzvField::SetAsXSDate(const TXSDate* value) {
  if (!value) return;
  // The date is encoded inside the callback so that ReadForField has the field and the message at
  // hand for parts that form no date.
  SetAsDateTime(ReadForField(*this, field_value_texts::kNotADate,
                             [&] { return EncodeDate(value->Year, value->Month, value->Day); }));
}

void TzvField::SetAsXSDateTime(const TXSDateTime* value) {
  if (!value) return;
  bool noDate = value->Day == 0 && value->Month == 0 && value->Year == 0;
  // Midnight on 1 January of year 1 or 100 is read as no date and stored as zero, like a value
  // whose date parts are all zero. One second later on the same day is converted normally.
  bool smallest = value->Month == 1 && value->Day == 1 && (value->Year == 100 || value->Year == 1) &&
                  value->Hour == 0 && value->Minute == 0 && value->Second == 0 && value->Millisecond == 0;
  if (noDate || smallest)
    SetAsFloat(0);
  else
    SetAsDateTime(ReadForField(*this, field_value_texts::kNotADateTime, [&] { return value->AsDateTime(); }));
}

}  // namespace zv
