// The record JSON writer. Each field gets a plan when the writer is made: the common stored forms
// are decoded from the record bytes straight into the output text, which spares the typed
// accessors' buffer copies, variants and per-value JSON objects on every field of every record;
// everything the plans do not cover, and any value a plan cannot write, goes through the field's
// accessors, whose text the plans reproduce exactly.
#include "engine/json_record_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/field_host.h"
#include "engine/field_list.h"
#include "engine/field_support.h"
#include "engine/zv_field.h"
#include "foundation/identity_numbers.h"
#include "engine/zv_table.h"
#include "foundation/date_time.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"

namespace zv {

using G = TzvDataGroup;

namespace {

// ---- the accessor path

bool LeftOutByAccessors(TzvField& field) {
  if (field.IsSecret() && field.SecretExport == TzvField::TzvSecretExport::LeftOut)
    return true;
  // A filler's bytes are the record's own bookkeeping (line numbers, counters), no text: a file
  // whose filler holds any would otherwise show them as control characters.
  if (field.IsArray) return true;
  switch (field.Traits().JsonOmit) {
    case TzvJsonOmit::ZeroInteger: return field.AsInteger() == 0;
    // Only a stored zero is nothing: an exchange rate of 0.0075 or an amount of 0.005 is data.
    case TzvJsonOmit::ZeroFloat: return field.AsFloat() == 0.0;
    case TzvJsonOmit::EmptyText: return field.AsString().empty();
    case TzvJsonOmit::False: return !field.AsBoolean();
    // A time of day alone (opening hours: 08:00) has no date, yet it is a value.
    case TzvJsonOmit::ZeroDateTime: return field.AsDateTime() == 0.0;
    case TzvJsonOmit::Never: break;
  }
  return false;
}

// A JSON string as RFC 8259 requires: quotes, backslashes and control characters escaped, so the
// file parses with any reader and gives back the text. Invalid UTF-8 becomes U+FFFD.
std::string JsonString(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// JsonString appended to `out`; a text of printable ASCII needing no escape is copied as it is.
void AppendJsonString(std::string& out, const std::string& text) {
  for (const char c : text)
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
      out += JsonString(text);
      return;
    }
  out += '"';
  out += text;
  out += '"';
}

// The stored floating value at full precision, in the shortest text that reads back to the same
// value; JSON has no NaN or infinity, so those are written as null.
void AppendFloat(std::string& out, double value, bool single) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[64];
  std::to_chars_result r = single ? std::to_chars(text, text + sizeof text, static_cast<float>(value))
                                  : std::to_chars(text, text + sizeof text, value);
  // By length: appending a pair of pointers goes through the string's general replace.
  out.append(text, static_cast<size_t>(r.ptr - text));
}

// The engine's JSON value of the field. The engine answers nothing for a zero number or an empty
// text; a field of a type that is never left out still has its pair.
void AppendValueByAccessors(TzvField& field, std::string& out) {
  // A secret leaves the installation only as the asterisks every display shows.
  if (field.IsSecret()) {
    const std::string value = field.AsString();
    if (value.empty()) {
      out += "\"\"";
    } else if (field.SecretExport == TzvField::TzvSecretExport::LastFour) {
      // The last four of what the value stands for: a number kept scrambled would otherwise give
      // the last characters of its cipher text.
      TzvFieldHost* host = field.Host();
      AppendJsonString(out, LastFourShown(host != nullptr ? host->SecretText(field) : value));
    } else {
      AppendJsonString(out, field.ShownTextForValue(field.GetAsVariant()));
    }
    return;
  }
  if (field.Group() == G::F32 || field.Group() == G::F64) {
    AppendFloat(out, field.AsFloat(), field.Group() == G::F32);
    return;
  }
  // Fillers and memo texts have no JSON form of their own in the engine; every record carries a
  // filler in its header, so they are written as their text.
  if (field.Group() == G::MEMO) {
    AppendJsonString(out, field.AsString());
    return;
  }
  std::string value = field.AsJsonValue();
  if (!value.empty()) {
    out += value;
    return;
  }
  const TzvJsonForm form = field.Traits().Json;
  out += form == TzvJsonForm::Integer || form == TzvJsonForm::Float ? "0" : "\"\"";
}

// ---- the record-byte path: the same values as the accessors give, from the same bytes

template <typename T>
T Stored(const uint8_t* p, int size, int offset = 0) {
  T v{};
  if (size >= offset + static_cast<int>(sizeof(T))) std::memcpy(&v, p + offset, sizeof(T));
  return v;
}

bool JsonIsIntegerGroup(G g) {
  return g == G::I1 || g == G::I8 || g == G::I16 || g == G::I32 || g == G::I64 || g == G::U8 ||
         g == G::U16 || g == G::U32;
}

// The stored integer as the integer accessor reads it (one-byte forms of the wider groups
// included).
int64_t StoredInteger(G g, const uint8_t* p, int size) {
  switch (g) {
    case G::I1: return size == 1 ? int64_t{p[0]} : int64_t{Stored<int32_t>(p, size)};
    case G::I8: return Stored<int8_t>(p, size);
    case G::I16: return size == 1 ? int64_t{p[0]} : int64_t{Stored<int16_t>(p, size)};
    case G::I32: return Stored<int32_t>(p, size);
    case G::I64: return Stored<int64_t>(p, size);
    case G::U8: return p[0];
    case G::U16: return Stored<uint16_t>(p, size);
    case G::U32: return Stored<uint32_t>(p, size);
    default: return 0;
  }
}

void AppendInteger(std::string& out, int32_t v) {
  char text[16];
  out.append(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, v).ptr - text));
}

// The quoted ISO 8601 universal-time text of a date-time.
constexpr char kIsoDateTimeForm[] = "\"0000-00-00T00:00:00.000Z\"";
constexpr size_t kIsoDateTimeLength = sizeof kIsoDateTimeForm - 1;

// Makes that text in `text` (kIsoDateTimeLength bytes); false outside the years the fixed form
// covers, which the accessors then write.
bool MakeIsoDateTime(char* text, double dateTime) {
  DateTimeParts p;
  if (!TryDecodeDateTime(dateTime, p) || p.Year < 0 || p.Year > 9999) return false;
  // Made in place and appended once: a character at a time cost more than the decoding.
  std::memcpy(text, kIsoDateTimeForm, kIsoDateTimeLength);
  auto digits = [text](int at, int value, int width) {
    for (int i = at + width - 1; i >= at; --i, value /= 10) text[i] = static_cast<char>('0' + value % 10);
  };
  digits(1, p.Year, 4);
  digits(6, p.Month, 2);
  digits(9, p.Day, 2);
  digits(12, p.Hour, 2);
  digits(15, p.Min, 2);
  digits(18, p.Sec, 2);
  digits(21, p.MSec, 3);
  return true;
}

// Stored single-byte text up to its terminator as a JSON string, converted to UTF-8 and escaped
// as JsonString escapes (the conversion always gives valid UTF-8, so nothing is replaced).
void AppendStoredText(std::string& out, const uint8_t* p, int size, bool skipLeadingBlanks) {
  int n = 0;
  while (n < size && p[n] != 0) ++n;
  int i = 0;
  if (skipLeadingBlanks)
    while (i < n && p[i] == ' ') ++i;
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (; i < n; ++i) {
    // A run of bytes that stand for themselves goes over in one append: most texts are all such.
    int plain = i;
    while (plain < n && p[plain] >= 0x20 && p[plain] < 0x80 && p[plain] != '"' && p[plain] != '\\') ++plain;
    if (plain > i) {
      out.append(reinterpret_cast<const char*>(p + i), static_cast<size_t>(plain - i));
      i = plain;
      if (i == n) break;
    }
    const uint8_t b = p[i];
    if (b >= 0x80) {
      const char32_t cp = Win1252ToCodePoint(b);
      if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
    } else if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b >= 0x20) {
      out += static_cast<char>(b);
    } else {
      switch (b) {
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          out += "\\u00";
          out += kHex[b >> 4];
          out += kHex[b & 15];
      }
    }
  }
  out += '"';
}

}  // namespace

// How one field is written: from the record bytes by its stored form, or through its accessors.
struct TzvJsonRecordWriter::Plan {
  enum Kind { Accessors, Integer, Float, Boolean, Text, Date, Stamp };
  TzvField* Field;
  Kind How;
  std::string Name;  // the quoted name and ':'
  std::string NextName;  // the same after a comma, for every pair but the first
  G Group;
  int Offset, Size;
  bool OmitZero;      // integer, float and Boolean forms: left out when zero or false
  bool TrimLeading;   // texts: right-justified, shown without their leading blanks
  // Dates and time stamps: the last value written and its text, as neighbouring records often
  // share them (kept in place: a stamp differs on nearly every record).
  double LastDateTime = 0;
  bool HasLastText = false;
  char LastText[kIsoDateTimeLength];
};

namespace {

// Whether the text of the field's value is its stored text (less leading blanks when
// right-justified): no masking, id-number or code layout, month name. A field hidden from users
// is written all the same: its value is data.
bool PlainText(const TzvField& f) {
  const int t = f.InternalDataType();
  return f.Traits().Json == TzvJsonForm::Text && f.Traits().JsonOmit == TzvJsonOmit::EmptyText &&
         !HasDataTypeFlag(t, dtfIdNumber) && t != idtPassword && t != idtCustomsSendNumber &&
         t != idtCardNumber && t != idtDashedCode && !f.IsMonthfield() && !f.IsYearMonthfield;
}

}  // namespace

TzvJsonRecordWriter::TzvJsonRecordWriter(TzvTable& table) : fTable(table) {
  using K = Plan::Kind;
  TzvFieldList& list = table.zvFieldList();
  for (int i = 0; i < table.zvFieldCount(); ++i) {
    TzvField& f = *list.Fields(i);
    Plan p{&f, K::Accessors, JsonString(f.FieldName()) + ":", {}, f.Group(), f.RecOffset(), f.DataSize(), false, false, 0, false, {}};
    p.NextName = "," + p.Name;
    const TzvDataTypeTraits& traits = f.Traits();
    const TzvJsonOmit omit = traits.JsonOmit;
    const G g = f.Group();
    fWritesCalculated = fWritesCalculated || f.FieldKind() != fkData;
    // Masked fields take the accessors' path, which writes them masked; fillers take it to be left out.
    if (table.FieldInRecord(f) && !f.IsSecret() && !f.IsArray) {
      if (JsonIsIntegerGroup(g) && traits.Json == TzvJsonForm::Integer &&
          (omit == TzvJsonOmit::ZeroInteger || omit == TzvJsonOmit::Never)) {
        p.How = K::Integer;
        p.OmitZero = omit == TzvJsonOmit::ZeroInteger;
      } else if ((g == G::F32 || g == G::F64) && (omit == TzvJsonOmit::ZeroFloat || omit == TzvJsonOmit::Never)) {
        p.How = K::Float;
        p.OmitZero = omit == TzvJsonOmit::ZeroFloat;
      } else if ((g == G::B1 || g == G::B4) && traits.Json == TzvJsonForm::Boolean &&
                 (omit == TzvJsonOmit::False || omit == TzvJsonOmit::Never)) {
        p.How = K::Boolean;
        p.OmitZero = omit == TzvJsonOmit::False;
      } else if (g == G::ZS && PlainText(f)) {
        p.How = K::Text;
        p.TrimLeading = f.StringRJust;
      } else if (((g == G::PD && omit == TzvJsonOmit::ZeroInteger) || (g == G::TS && omit == TzvJsonOmit::ZeroDateTime)) &&
                 traits.Json == TzvJsonForm::IsoDateTime && HasDataTypeFlag(f.InternalDataType(), dtfReadsAsDate)) {
        p.How = g == G::PD ? K::Date : K::Stamp;
      }
    }
    fPlans.push_back(std::move(p));
  }
}

TzvJsonRecordWriter::~TzvJsonRecordWriter() = default;

bool TzvJsonRecordWriter::AppendDateTime(Plan& plan, double dateTime, std::string& out) {
  if (!plan.HasLastText || plan.LastDateTime != dateTime) {
    plan.HasLastText = false;
    if (!MakeIsoDateTime(plan.LastText, dateTime)) return false;
    plan.LastDateTime = dateTime;
    plan.HasLastText = true;
  }
  out.append(plan.LastText, kIsoDateTimeLength);
  return true;
}

bool TzvJsonRecordWriter::AppendFieldByAccessors(TzvField& field, bool first, std::string& out) {
  if (LeftOutByAccessors(field)) return false;
  if (!first) out += ',';
  AppendJsonString(out, field.FieldName());
  out += ':';
  AppendValueByAccessors(field, out);
  return true;
}

void TzvJsonRecordWriter::AppendRecord(std::string& out) {
  using K = Plan::Kind;
  const uint8_t* record = fTable.BrowseRecordBytes();
  out += '{';
  bool first = true;
  for (Plan& plan : fPlans) {
    const size_t mark = out.size();
    // Starts the pair; the value follows.
    auto pair = [&] { out += first ? plan.Name : plan.NextName; };
    bool written = true, done = record != nullptr && plan.How != K::Accessors;
    if (done) {
      const uint8_t* p = record + plan.Offset;
      try {
        switch (plan.How) {
          case K::Integer: {
            const int32_t v = static_cast<int32_t>(StoredInteger(plan.Group, p, plan.Size));
            if ((written = !(plan.OmitZero && v == 0))) {
              pair();
              AppendInteger(out, v);
            }
            break;
          }
          case K::Float: {
            const bool single = plan.Group == G::F32;
            const double v = single ? static_cast<double>(Stored<float>(p, plan.Size)) : Stored<double>(p, plan.Size);
            if ((written = !(plan.OmitZero && v == 0.0))) {
              pair();
              AppendFloat(out, v, single);
            }
            break;
          }
          case K::Boolean: {
            const bool v = plan.Group == G::B1 ? p[0] != 0 : Stored<int32_t>(p, plan.Size) != 0;
            if ((written = !(plan.OmitZero && !v))) {
              pair();
              if (v)
                out.append("true", 4);
              else
                out.append("false", 5);
            }
            break;
          }
          case K::Text:
            if ((written = p[0] != 0)) {
              pair();
              AppendStoredText(out, p, plan.Size, plan.TrimLeading);
            }
            break;
          case K::Date: {
            const uint32_t v = Stored<uint32_t>(p, plan.Size);
            if ((written = v != 0)) {
              pair();
              done = AppendDateTime(plan, PackedDateToDateTime(v), out);
            }
            break;
          }
          case K::Stamp: {
            const TzvTimeStamp s{Stored<int32_t>(p, plan.Size), Stored<int32_t>(p, plan.Size, 4)};
            if ((written = s.Time != 0 || s.Date != 0)) {
              pair();
              done = AppendDateTime(plan, StampToDateTime(s), out);
            }
            break;
          }
          case K::Accessors: break;
        }
      } catch (const std::exception&) {
        // The accessors raise the engine's error for this value, or write what they make of it.
        done = false;
      }
    }
    if (!done) {
      out.resize(mark);
      written = AppendFieldByAccessors(*plan.Field, first, out);
    }
    if (written) first = false;
  }
  out += '}';
}

}  // namespace zv
