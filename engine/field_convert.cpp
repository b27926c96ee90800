// The typed accessors of TzvField: every value a caller reads or writes passes through here,
// between the stored form of the field's internal data type and strings, numbers, dates,
// Booleans, variants and the filler records.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>

#include "engine/field_host.h"
#include "engine/field_support.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/convert.h"
#include "foundation/counted_noun.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "foundation/user_texts.h"
#include "foundation/win1252.h"
#include "vocabulary/field_value_texts.h"

namespace zv {

using G = TzvDataGroup;
using Bytes = std::vector<uint8_t>;

namespace {

template <typename T>
T Get(const Bytes& b, size_t off = 0) {
  T v{};
  if (b.size() >= off + sizeof(T)) std::memcpy(&v, b.data() + off, sizeof(T));
  return v;
}

template <typename T>
void Put(Bytes& b, T v, size_t off = 0) {
  if (b.size() >= off + sizeof(T)) std::memcpy(b.data() + off, &v, sizeof(T));
}

bool IsIntegerGroup(G g) {
  return g == G::I1 || g == G::I8 || g == G::I16 || g == G::I32 || g == G::I64 || g == G::U8 ||
         g == G::U16 || g == G::U32;
}

// The stored integer of an integer group, widened to 64 bits (unsigned forms zero-extended).
int64_t StoredInt(G g, const Bytes& b) {
  switch (g) {
    case G::I1: return b.size() == 1 ? int64_t{b[0]} : int64_t{Get<int32_t>(b)};
    case G::I8: return Get<int8_t>(b);
    case G::I16: return b.size() == 1 ? int64_t{b[0]} : int64_t{Get<int16_t>(b)};
    case G::I32: return Get<int32_t>(b);
    case G::I64: return Get<int64_t>(b);
    case G::U8: return b.empty() ? 0 : b[0];
    case G::U16: return Get<uint16_t>(b);
    case G::U32: return Get<uint32_t>(b);
    default: return 0;
  }
}

// The lowest and highest integer the group keeps in a field of `size` bytes.
std::pair<int64_t, int64_t> IntRange(G g, size_t size) {
  switch (g) {
    case G::I1: return size == 1 ? std::pair<int64_t, int64_t>{0, 255} : std::pair<int64_t, int64_t>{INT32_MIN, INT32_MAX};
    case G::I8: return {INT8_MIN, INT8_MAX};
    case G::I16: return size == 1 ? std::pair<int64_t, int64_t>{0, 255} : std::pair<int64_t, int64_t>{INT16_MIN, INT16_MAX};
    case G::I32: return {INT32_MIN, INT32_MAX};
    case G::U8: return {0, UINT8_MAX};
    case G::U16: return {0, UINT16_MAX};
    case G::U32: return {0, UINT32_MAX};
    default: return {INT64_MIN, INT64_MAX};
  }
}

// Stores an integer in the group's width (the caller has seen that it fits).
void PutInt(G g, Bytes& b, int64_t v) {
  switch (g) {
    case G::I1: if (b.size() == 1) b[0] = static_cast<uint8_t>(v); else Put<int32_t>(b, static_cast<int32_t>(v)); break;
    case G::I8: Put<int8_t>(b, static_cast<int8_t>(v)); break;
    case G::I16: if (b.size() == 1) b[0] = static_cast<uint8_t>(v); else Put<int16_t>(b, static_cast<int16_t>(v)); break;
    case G::I32: Put<int32_t>(b, static_cast<int32_t>(v)); break;
    case G::I64: Put<int64_t>(b, v); break;
    case G::U8: if (!b.empty()) b[0] = static_cast<uint8_t>(v); break;
    case G::U16: Put<uint16_t>(b, static_cast<uint16_t>(v)); break;
    case G::U32: Put<uint32_t>(b, static_cast<uint32_t>(v)); break;
    default: break;
  }
}

double StoredFloat(G g, const Bytes& b) {
  return g == G::F32 ? static_cast<double>(Get<float>(b)) : Get<double>(b);
}

// A number that is no number (NaN, infinity) is refused: stored, it passes every comparison the
// rules make ("above 0" among them) and spreads into totals and keys.
double FiniteNumber(double x) {
  if (!std::isfinite(x)) throw EFieldValueRefusal(zvFormatString(field_value_texts::kNotAFiniteNumber, {}, 0));
  return x;
}

// `shownOnly`: a value the table works out only to show (see ShownOnly) is kept as it came out,
// infinity included: it is never stored, and a refusal there would stop every read of the record.
void PutFloat(G g, Bytes& b, double x, bool shownOnly = false) {
  if (!shownOnly) FiniteNumber(x);
  if (g == G::F32) {
    const float f = static_cast<float>(x);
    if (!shownOnly && !std::isfinite(f)) throw EFieldValueRefusal(zvFormatString(field_value_texts::kFloatOutOfRange, {}, 0));
    Put<float>(b, f);
  } else {
    Put<double>(b, x);
  }
}

// A stamp written as it is (its 8 bytes given by the caller) must be one a read decodes: the empty
// stamp, the Boolean form of true, a time of day alone, or a date and time.
const TzvTimeStamp& DecodableStamp(const TzvTimeStamp& s) {
  if (!StampInRange(s)) throw EFieldValueRefusal(zvFormatString(field_value_texts::kStampUndecodable, {}, 0));
  return s;
}

int64_t TruncToInt64(double x) {
  if (std::isnan(x) || x >= 9.2233720368547758e18 || x < -9.2233720368547758e18)
    throw EConvertError("Invalid floating point operation");
  return static_cast<int64_t>(x);
}

bool StampEmpty(const TzvTimeStamp& s) { return s.Time == 0 && s.Date == 0; }

std::string TrimLeft(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

std::string TrimRight(const std::string& s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return s.substr(0, e);
}

std::string RemoveChar(std::string s, char c) {
  s.erase(std::remove(s.begin(), s.end(), c), s.end());
  return s;
}

// The stored single-byte form of a text, cut to `maxBytes` characters (one byte a letter).
std::string StoredCut(const std::string& text, int maxBytes) {
  std::string s = TextToStored(text);
  if (maxBytes < 0) maxBytes = 0;
  if (s.size() > static_cast<size_t>(maxBytes)) s.resize(static_cast<size_t>(maxBytes));
  return s;
}

double NowDateTime() { return LocalNow(); }

bool LooksUp(const TzvField& f) { return f.KeyOrRange || f.InternalFieldKind() == ifkFilter; }

// A text longer than the field keeps is refused: cut, a code would be another one and a value
// would say what nobody wrote. A field its table marks CutToField (a label the system shortens)
// takes the text cut at a whole letter instead. Key and range values and filters only look
// records up, and are cut (see KeyValueCut).
// A value the table works out only to show it (a calculated or looked-up field, while its record's
// fields are calculated) stores nothing: shown cut as before, for a refusal there would stop every
// read of the record.
bool ShownOnly(const TzvField& f) {
  return (f.Calculated() || f.Lookup()) && f.DataSet() != nullptr && f.DataSet()->State() == dsCalcFields;
}

// A date a record keeps lies in the calendar's years 1 to 9999: past them no read shows it again.
// A key or range value only looks records up, and may stand past every stored date.
double StoredDateTime(const TzvField& f, double dateTime) {
  return LooksUp(f) ? dateTime : DateTimeInCalendar(dateTime);
}

void RefuseTooLong(const TzvField& f, const std::string& text, int keeps) {
  if (LooksUp(f) || f.CutToField || ShownOnly(f)) return;
  // Trailing blanks are padding, not part of the text.
  const size_t chars = Utf8Length(TrimRight(text));
  if (chars > static_cast<size_t>(std::max(keeps, 0)))
    throw EFieldValueRefusal(zvFormatString(
        field_value_texts::kTooLong,
        {CountedNoun(static_cast<long long>(chars), "stafur", "stafir"), std::max(keeps, 0)}, 0));
}

// Whether a text written to look a record up is one no stored value can equal: it holds a NUL or a
// letter the code page has no byte for, or it is longer than the field it is compared with keeps
// (a field that keeps texts cut is sought cut, as its texts were stored).
bool NoStoredValueEquals(const TzvField& f, const std::string& text, size_t keptBytes) {
  const TzvField& stored = f.CompareField != nullptr ? *f.CompareField : f;
  if (text.find('\0') != std::string::npos || !FirstCharOutsideWin1252(text).empty()) return true;
  return !stored.CutToField && TextToStored(TrimRight(text)).size() > keptBytes;
}

}  // namespace

bool IsIdentifierField(const TzvField& f) {
  return !f.IsDuplicate || HasDataTypeFlag(f.InternalDataType(), dtfIdNumber);
}

namespace {

std::string IntegerText(int64_t v) { return std::to_string(v); }

}  // namespace

// Accessor bodies share the working buffer rules and the error wrapping; this class keeps them
// beside the field without widening its public interface.
class TzvFieldAccess {
public:
  explicit TzvFieldAccess(TzvField& f) : f(f), g(f.Group()) {}

  // A fresh buffer of zeros for a table field; the value buffer itself for the other kinds.
  Bytes WorkBytes() {
    if (f.fKind != ifkData) return f.ReadBytes();
    if (f.fKind == ifkData && f.DataSet() == nullptr) f.NeedDataset("");
    return Bytes(static_cast<size_t>(std::max(f.fDataSize, 0)), 0);
  }

  std::string ReadText(const Bytes& b) {
    switch (g) {
      case G::CH: return StoredToText(std::string_view(reinterpret_cast<const char*>(b.data()), b.empty() ? 0 : 1));
      case G::PS: {
        size_t n = b.empty() ? 0 : std::min<size_t>(b[0], b.size() - 1);
        return StoredToText(std::string_view(reinterpret_cast<const char*>(b.data()) + 1, n));
      }
      case G::ZS: {
        if (f.WholeText && !f.fWholeText.empty() && b == f.fWholePiece) return f.fWholeText;
        size_t n = 0;
        while (n < b.size() && b[n] != 0) ++n;
        return StoredToText(std::string_view(reinterpret_cast<const char*>(b.data()), n));
      }
      case G::MEMO: {
        size_t n = static_cast<size_t>(std::max(0, std::min<int>(f.MemoSize(), static_cast<int>(b.size()))));
        return StoredToText(std::string_view(reinterpret_cast<const char*>(b.data()), n));
      }
      default: return {};
    }
  }

  // Stores text in a PS or ZS buffer; longer than size - 1 characters it is refused (or cut where
  // the field is marked so, and for a value that looks records up).
  void PutText(Bytes& b, const std::string& text) {
    RefuseTooLong(f, text, f.fDataSize - 1);
    std::fill(b.begin(), b.end(), 0);
    std::string s = StoredCut(text, f.fDataSize - 1);
    // No stored text holds a NUL or a "?" for a letter (a data field refuses both), nor a text
    // longer than its field (refused, not cut), so such a value matches none.
    if (LooksUp(f) && NoStoredValueEquals(f, text, s.size())) cut = true;
    if (g == G::PS) {
      if (b.empty()) return;
      b[0] = static_cast<uint8_t>(s.size());
      std::memcpy(b.data() + 1, s.data(), s.size());
    } else {
      std::memcpy(b.data(), s.data(), s.size());
    }
  }

  // Stores an integer of an integer group. A value outside the group's range is refused; one
  // written to look records up is held at the nearest end, and an exact search with it finds
  // nothing (as one with a number that is no whole number).
  void PutInteger(Bytes& b, int64_t v, bool whole = true) {
    const auto [lowest, highest] = IntRange(g, b.size());
    if (v < lowest || v > highest) {
      if (!LooksUp(f))
        throw EFieldValueRefusal(zvFormatString(field_value_texts::kIntegerOutOfRange,
                                                {IntegerText(v), IntegerText(lowest), IntegerText(highest)}, 0));
      cut = true;
      below = v < lowest;
      v = std::clamp(v, lowest, highest);
    }
    if (!whole && LooksUp(f)) cut = true;
    PutInt(g, b, v);
  }

  TzvTimeStamp Stamp(const Bytes& b) { return TzvTimeStamp{Get<int32_t>(b), Get<int32_t>(b, 4)}; }
  void PutStamp(Bytes& b, const TzvTimeStamp& s) {
    Put<int32_t>(b, s.Time);
    Put<int32_t>(b, s.Date, 4);
  }

  TzvField& f;
  G g;
  // The text put did not fit a key or range field (see TzvField::KeyValueCut).
  bool cut = false;
  // The integer put lies below the field's range (see TzvField::KeyValueBelowRange).
  bool below = false;
};

namespace {

template <typename Fn>
auto Wrapped(TzvField& f, const char* function, Fn fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const EzvFieldValueRefused&) {
    throw;
  } catch (const EFieldValueRefusal& e) {
    RaiseFieldValueRefused(f, LooksUp(f) ? ReplaceString(e.Message, field_value_texts::kNothingSaved, "") : e.Message);
  } catch (const std::exception& e) {
    RaiseFieldValueSetGet(function, f, e);
  }
}

}  // namespace

void TzvField::RaiseAccess(const char* word) const { RaiseFieldAccess(FieldName(), word); }

// ---------------------------------------------------------------- integers

int32_t TzvField::GetAsInteger() {
  return Wrapped(*this, "GetINT", [&]() -> int32_t {
    TzvFieldAccess a(*this);
    G g = a.g;
    if (IsIntegerGroup(g)) return static_cast<int32_t>(StoredInt(g, ReadBytes()));
    switch (g) {
      case G::F32: case G::F64: return static_cast<int32_t>(TruncToInt64(StoredFloat(g, ReadBytes())));
      case G::DT: return static_cast<int32_t>(TruncToInt64(Get<double>(ReadBytes())));
      case G::PS: case G::ZS: return TextToInt32(a.ReadText(ReadBytes()));
      case G::MEMO: {
        int m = MemoSize();
        if (m == 0 || m > 254) return 0;
        return TextToInt32(a.ReadText(ReadBytes()));
      }
      case G::PD: case G::PT: return Get<int32_t>(ReadBytes());
      case G::B1: return ReadBytes()[0] != 0 ? 1 : 0;
      case G::B4: return Get<int32_t>(ReadBytes()) != 0 ? -1 : 0;
      case G::TS: {
        TzvTimeStamp s = a.Stamp(ReadBytes());
        return StampEmpty(s) ? 0 : static_cast<int32_t>(DateTimeToPackedDate(StampToDateTime(s)));
      }
      default: RaiseAccess("Integer");
    }
  });
}

int64_t TzvField::GetAsLargeInt() {
  return Wrapped(*this, "GetLargeINT", [&]() -> int64_t {
    G g = Group();
    if (IsIntegerGroup(g)) return StoredInt(g, ReadBytes());
    switch (g) {
      case G::F32: case G::F64: return TruncToInt64(StoredFloat(g, ReadBytes()));
      case G::DT: return TruncToInt64(Get<double>(ReadBytes()));
      case G::CH: case G::NA: RaiseAccess("LargeInt");
      default: return GetAsInteger();
    }
  });
}

void TzvField::SetAsInteger(int32_t v) {
  Wrapped(*this, "SetINT", [&] {
    TzvFieldAccess a(*this);
    G g = a.g;
    switch (g) {
      case G::CH: case G::NA: RaiseAccess("Integer");
      case G::PS: case G::ZS: SetAsString(std::to_string(v)); return;
      case G::MEMO: SetAsString(std::to_string(v)); return;
      default: break;
    }
    Bytes b = a.WorkBytes();
    if (IsIntegerGroup(g)) a.PutInteger(b, v);
    else if (g == G::F32 || g == G::F64) PutFloat(g, b, v);
    else if (g == G::DT) Put<double>(b, v);
    else if (g == G::PD || g == G::PT) Put<int32_t>(b, v);
    else if (g == G::B1) b[0] = v != 0 ? 1 : 0;
    else if (g == G::B4) Put<int32_t>(b, v != 0 ? -1 : 0);
    else if (g == G::TS) {
      if (v == 0)
        a.PutStamp(b, TzvTimeStamp{1, 1});
      else
        a.PutStamp(b, DateTimeToStamp(PackedDateToDateTime(static_cast<uint32_t>(v))));
    }
    WriteBytes(b.data());
    if (a.cut) KeyValueCut = true;
    if (a.below) KeyValueBelowRange = true;
  });
}

void TzvField::SetAsLargeInt(int64_t v) {
  Wrapped(*this, "SetLargeINT", [&] {
    TzvFieldAccess a(*this);
    G g = a.g;
    switch (g) {
      case G::CH: case G::NA: RaiseAccess("LargeInteger");
      case G::PS: case G::ZS: case G::MEMO: SetAsString(std::to_string(v)); return;
      default: break;
    }
    Bytes b = a.WorkBytes();
    if (IsIntegerGroup(g)) a.PutInteger(b, v);
    else if (g == G::F32 || g == G::F64) PutFloat(g, b, static_cast<double>(v));
    else if (g == G::DT) Put<double>(b, static_cast<double>(v));
    else if (g == G::PD || g == G::PT) Put<uint32_t>(b, static_cast<uint32_t>(v));
    else if (g == G::B1) b[0] = v != 0 ? 1 : 0;
    else if (g == G::B4) Put<int32_t>(b, v != 0 ? -1 : 0);
    else if (g == G::TS) {
      if (v == 0) {
        a.PutStamp(b, TzvTimeStamp{1, 1});
      } else {
        TzvTimeStamp s;
        std::memcpy(&s, &v, sizeof s);
        a.PutStamp(b, DecodableStamp(s));
      }
    }
    WriteBytes(b.data());
    if (a.cut) KeyValueCut = true;
    if (a.below) KeyValueBelowRange = true;
  });
}

// ---------------------------------------------------------------- floats

namespace {

// The whole number a float gives an integer field: truncated toward zero. One that looks records
// up is taken down to the whole number below (which lies below the value, as a cut value does);
// beyond 64 bits it is held at the end, where the field's range refuses or holds it.
int64_t WholeNumberOf(const TzvField& f, double x) {
  const double whole = LooksUp(f) ? std::floor(x) : std::trunc(x);
  if (whole >= 9.2233720368547758e18) return INT64_MAX;
  if (whole < -9.2233720368547758e18) return INT64_MIN;
  return static_cast<int64_t>(whole);
}

}  // namespace

double TzvField::GetAsFloat() {
  return Wrapped(*this, "GetFLOAT", [&]() -> double {
    TzvFieldAccess a(*this);
    G g = a.g;
    if (IsIntegerGroup(g)) return static_cast<double>(StoredInt(g, ReadBytes()));
    switch (g) {
      case G::F32: case G::F64: return StoredFloat(g, ReadBytes());
      case G::DT: return Get<double>(ReadBytes());
      case G::PS: case G::ZS: return LocaleStrToFloat(a.ReadText(ReadBytes()));
      case G::PD: return PackedDateToDateTime(Get<uint32_t>(ReadBytes()));
      case G::PT: return PackedTimeToDateTime(Get<uint32_t>(ReadBytes()));
      case G::B1: return ReadBytes()[0] != 0 ? 1 : 0;
      case G::B4: return Get<int32_t>(ReadBytes()) != 0 ? -1 : 0;
      case G::TS: {
        Bytes b = ReadBytes();
        TzvTimeStamp s = a.Stamp(b);
        if (StampEmpty(s)) return 0;
        try {
          return StampToDateTime(s);
        } catch (const std::exception&) {
          return Get<double>(b);
        }
      }
      default: RaiseAccess("Float");
    }
  });
}

void TzvField::SetAsFloat(double x) {
  Wrapped(*this, "SetFLOAT", [&] {
    const bool shownOnly = ShownOnly(*this);
    if (!shownOnly) FiniteNumber(x);
    TzvFieldAccess a(*this);
    G g = a.g;
    switch (g) {
      case G::CH: case G::NA: case G::MEMO: RaiseAccess("Float");
      // The text of a number is never cut: that would be another number.
      case G::PS: case G::ZS: SetAsString(LocaleFloatToStr(x)); return;
      case G::B1: case G::B4: SetAsBoolean(x != 0); return;
      default: break;
    }
    Bytes b = a.WorkBytes();
    if (IsIntegerGroup(g)) a.PutInteger(b, WholeNumberOf(*this, x), x == std::trunc(x));
    else if (g == G::F32 || g == G::F64) PutFloat(g, b, x, shownOnly);
    else if (g == G::DT) Put<double>(b, StoredDateTime(*this, x));
    else if (g == G::PD) Put<uint32_t>(b, DateTimeToPackedDate(StoredDateTime(*this, x)));
    else if (g == G::PT) Put<uint32_t>(b, DateTimeToPackedTime(x));
    else if (g == G::TS) a.PutStamp(b, DateTimeToStamp(x));
    WriteBytes(b.data());
    if (a.cut) KeyValueCut = true;
    if (a.below) KeyValueBelowRange = true;
  });
}

// ---------------------------------------------------------------- Booleans

bool TzvField::GetAsBoolean() {
  return Wrapped(*this, "GetasBoolean", [&]() -> bool {
    TzvFieldAccess a(*this);
    G g = a.g;
    if (IsIntegerGroup(g)) return StoredInt(g, ReadBytes()) != 0;
    switch (g) {
      case G::F32: case G::F64: return StoredFloat(g, ReadBytes()) != 0;
      case G::DT: return Get<double>(ReadBytes()) != 0;
      case G::PD: case G::PT: return Get<uint32_t>(ReadBytes()) != 0;
      case G::CH: return ReadBytes()[0] != 0;
      case G::PS: case G::ZS: {
        std::string t = a.ReadText(ReadBytes());
        return t == "T" || t == "t" || t == "1";
      }
      case G::B1: return ReadBytes()[0] != 0;
      case G::B4: return Get<int32_t>(ReadBytes()) != 0;
      case G::TS: return !StampEmpty(a.Stamp(ReadBytes()));
      default: RaiseAccess("Boolean");
    }
  });
}

void TzvField::SetAsBoolean(bool v) {
  Wrapped(*this, "SetasBoolean", [&] {
    TzvFieldAccess a(*this);
    G g = a.g;
    switch (g) {
      case G::MEMO: case G::NA: RaiseAccess("Boolean");
      case G::PS: case G::ZS: {
        Bytes b = a.WorkBytes();
        a.PutText(b, v ? "T" : "F");
        WriteBytes(b.data());
        return;
      }
      default: break;
    }
    Bytes b = a.WorkBytes();
    if (IsIntegerGroup(g)) PutInt(g, b, v ? 1 : 0);
    else if (g == G::F32 || g == G::F64) PutFloat(g, b, v ? 1 : 0);
    else if (g == G::DT) Put<double>(b, v ? NowDateTime() : 0.0);
    else if (g == G::PD || g == G::PT) Put<uint32_t>(b, v ? 1 : 0);
    else if (g == G::CH) b[0] = v ? 'T' : 0;
    else if (g == G::B1) b[0] = v ? 1 : 0;
    else if (g == G::B4) Put<int32_t>(b, v ? -1 : 0);
    else if (g == G::TS) a.PutStamp(b, v ? TzvTimeStamp{1, 0} : TzvTimeStamp{0, 0});
    WriteBytes(b.data());
  });
}

// ---------------------------------------------------------------- text

std::string TzvField::GetAsString() {
  return Wrapped(*this, "GetSTRING", [&]() -> std::string {
    TzvFieldAccess a(*this);
    G g = a.g;
    if (IsIntegerGroup(g)) return std::to_string(StoredInt(g, ReadBytes()));
    switch (g) {
      case G::F32: case G::F64: return TrimLeft(LocaleFloatToStr(StoredFloat(g, ReadBytes())));
      case G::CH: case G::PS: case G::ZS: return a.ReadText(ReadBytes());
      case G::MEMO: {
        std::string whole;
        if (TzvFieldHost* h = Host(); h && h->WholeMemoText(*this, whole)) return whole;
        return a.ReadText(ReadBytes());
      }
      case G::PD: {
        uint32_t d = Get<uint32_t>(ReadBytes());
        return d == 0 ? std::string() : FormattedPackedDate(d);
      }
      case G::PT: {
        uint32_t t = Get<uint32_t>(ReadBytes());
        return t == 0 ? std::string() : FormattedPackedTime(t);
      }
      case G::TS: {
        TzvTimeStamp s = a.Stamp(ReadBytes());
        return StampEmpty(s) ? std::string() : FormattedDateTimeNoSeconds(StampToDateTime(s));
      }
      case G::DT: {
        double d = Get<double>(ReadBytes());
        if (d == 0) return {};
        if (d != std::trunc(d)) return FormattedDateTimeNoSeconds(d);
        return FormattedPackedDate(DateTimeToPackedDate(d));
      }
      case G::B1: return ComboLongText(48, ReadBytes()[0] != 0 ? 1 : 0);
      case G::B4: return ComboLongText(48, Get<int32_t>(ReadBytes()) != 0 ? 1 : 0);
      default: RaiseAccess("String");
    }
  });
}

namespace {

bool IsTextGroup(G g) { return g == G::CH || g == G::PS || g == G::ZS || g == G::MEMO; }

// The text as the record can keep it, or an EConvertError saying why it cannot. A letter the
// record's code page cannot hold would be stored as "?" (and two names as one); a NUL ends a
// zero-terminated text early; a control character in a code or key splits what its readers join.
// Key and range values and filters only look records up, so they take any text.
std::string StorableText(TzvField& f, const std::string& s) {
  f.LettersReplacedNotice.clear();
  if (f.KeyOrRange || f.InternalFieldKind() == ifkFilter) return s;
  const bool identifier = IsIdentifierField(f);
  // A one-character field's zero byte is its "no character", read back as one NUL.
  const bool character = f.Group() == G::CH;
  for (unsigned char c : s) {
    if (c == 0 && character) continue;
    if (c == 0) throw EFieldValueRefusal(zvFormatString(field_value_texts::kNul, {}, 0));
    if (identifier && (c < 0x20 || c == 0x7F))
      throw EFieldValueRefusal(zvFormatString(field_value_texts::kControlInCode, {}, 0));
  }
  const std::string outside = FirstCharOutsideWin1252(s);
  if (outside.empty()) return s;
  std::string nearest;
  if (f.NearestLetters && NearestWin1252Letters(s, nearest)) {
    f.LettersReplacedNotice = zvFormatString(field_value_texts::kFieldNamed, {f.FieldName()}, 0) + ": " +
                              zvFormatString(field_value_texts::kLettersReplaced, {}, 0);
    return nearest;
  }
  throw EFieldValueRefusal(zvFormatString(field_value_texts::kLetterOutsideCodePage, {outside}, 0));
}

// The text of a number, date or choice: a NUL or control character in it is refused, where the
// parse would stop at it or trim it away and store a number that was never typed ("101\0x").
const std::string& NumberText(const TzvField& f, const std::string& s) {
  if (f.KeyOrRange || f.InternalFieldKind() == ifkFilter) return s;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) throw EFieldValueRefusal(zvFormatString(field_value_texts::kControlInNumber, {}, 0));
  return s;
}

// A date typed as the entry form takes it; one that names no day of the calendar ("32.13.2020")
// is refused with the text that names no date at all, for it would be stored as a date no read
// can show.
uint32_t TypedPackedDate(const std::string& text) {
  const uint32_t d = ReadOrRefuse(field_value_texts::kNotADate, [&] { return EntryTextToPackedDate(text); });
  TDateTime day = 0;
  if (d != 0 && !TryEncodeDate(DateYear(d), DateMonth(d), DateDay(d), day))
    throw EFieldValueRefusal(field_value_texts::kNotADate);
  return d;
}

uint32_t TypedPackedTime(const std::string& text) {
  const uint32_t t = ReadOrRefuse(field_value_texts::kNotATime, [&] { return EntryTextToPackedTime(text); });
  if (!IsLegalTime(t)) throw EFieldValueRefusal(field_value_texts::kNotATime);
  return t;
}

double TypedDateTime(const std::string& text) {
  return ReadOrRefuse(field_value_texts::kNotADateTime, [&] { return LocaleStrToDateTime(text); });
}

}  // namespace

void TzvField::SetAsString(const std::string& text) {
  Wrapped(*this, "SetSTRING", [&] {
    TzvFieldAccess a(*this);
    G g = a.g;
    if (g == G::NA) RaiseAccess("String");
    const std::string s = IsTextGroup(g) ? StorableText(*this, text) : NumberText(*this, text);
    if (fInternalDataType == idtCombo) {
      int v = IsComboStringlist() ? -1 : 0;
      if (IsComboStringlist()) {
        bool found = false;
        for (size_t i = 0; i < fComboStringList->size() && !found; ++i)
          if ((*fComboStringList)[i] == s) {
            v = ComboListValueAt(i);
            found = true;
          }
        // A list of carried values also takes a value written as its number, so that the number
        // AsString reads writes back as itself (positions never did: left as they were).
        int32_t number = 0;
        if (!found && !fComboStoredValues.empty() && TryStrToInt(BlanksAndControlsTrimmed(s), number)) v = number;
      } else {
        v = ComboValueOfText(fComboKey, s);
      }
      SetAsInteger(v);
      return;
    }
    Bytes b = a.WorkBytes();
    std::string whole;  // a WholeText field's text longer than the record holds
    bool numberLike = IsIntegerGroup(g) || g == G::F32 || g == G::F64 || g == G::CH ||
                      g == G::PD || g == G::TS || g == G::DT;
    if (s.empty() && numberLike) {
      std::fill(b.begin(), b.end(), 0);
      WriteBytes(b.data());
      return;
    }
    switch (g) {
      case G::F32: case G::F64:
        PutFloat(g, b, ReadOrRefuse(field_value_texts::kNotANumber, [&] { return LocaleStrToFloat(BlanksAndControlsTrimmed(s)); }));
        break;
      case G::CH: {
        // The stored byte is the code-page byte of the first character, so that an Icelandic
        // letter reads back as itself.
        RefuseTooLong(*this, s, 1);
        std::string st = TextToStored(Utf8Cut(s, 1));
        if (!b.empty()) b[0] = st.empty() ? 0 : static_cast<uint8_t>(st[0]);
        break;
      }
      case G::PS: {
        std::string t = NoRTrim ? TrimRight(s) : s;
        // Identity numbers are kept without blanks and '-', whatever the justification.
        const bool idNumber = HasDataTypeFlag(fInternalDataType, dtfIdNumber);
        if (idNumber || StringLJust) t = TrimLeft(s);
        if (idNumber || StringRJust) t = RemoveChar(t, '-');
        a.PutText(b, t);
        break;
      }
      case G::ZS: {
        bool blank = true;
        for (unsigned char c : s)
          if (c > ' ') blank = false;
        std::fill(b.begin(), b.end(), 0);
        if (fDataSize <= 1 || blank) break;
        std::string t = NoRTrim ? s : TrimRight(s);
        if (HasDataTypeFlag(fInternalDataType, dtfIdNumber)) t = RemoveChar(TrimLeft(s), '-');
        if (StringRJust) {
          int w = MaxInputLength != 0 ? MaxInputLength : std::min(12, fDataSize - 1);
          // Blanks in front are the justification of another width, not the value: "  2" aligned
          // in 12 is "2" here, where cut to the field's width it was blanks alone.
          t = TrimLeft(t);
          RefuseTooLong(*this, t, w);
          const bool cut = LooksUp(*this) && !(CompareField ? *CompareField : *this).CutToField &&
                           Utf8Length(TrimRight(t)) > static_cast<size_t>(w);
          t = Utf8Cut(t, static_cast<size_t>(w));
          size_t len = Utf8Length(t);
          if (len < static_cast<size_t>(w)) t.insert(0, static_cast<size_t>(w) - len, ' ');
          a.PutText(b, t);
          a.cut = a.cut || cut;
          break;
        }
        if (StringLJust) t = TrimLeft(t);
        if (WholeText && Utf8Length(t) > static_cast<size_t>(fDataSize - 1)) {
          // The record takes the part that fits; the whole text is kept once the write is through.
          a.PutText(b, Utf8Cut(t, static_cast<size_t>(fDataSize - 1)));
          whole = std::move(t);
          break;
        }
        a.PutText(b, t);
        break;
      }
      case G::MEMO: {
        std::string st = TextToStored(s);
        if (TzvFieldHost* h = Host()) h->MemoTextSet(*this, s, static_cast<int>(st.size()) > fDataSize);
        int n = std::min(static_cast<int>(st.size()), fDataSize);
        SetMemoSize(n);
        std::memcpy(b.data(), st.data(), static_cast<size_t>(std::max(n, 0)));
        break;
      }
      case G::PD: {
        std::string t = RemoveChar(s, ' ');
        Put<uint32_t>(b, t.empty() || t == ".." ? 0u : TypedPackedDate(t));
        break;
      }
      case G::PT: Put<uint32_t>(b, TypedPackedTime(s)); break;
      case G::TS: a.PutStamp(b, DateTimeToStamp(TypedDateTime(BlanksAndControlsTrimmed(s)))); break;
      case G::DT: Put<double>(b, TypedDateTime(s)); break;
      case G::B1: case G::B4: {
        bool v;
        char c = s.empty() ? '0' : s[0];
        if ((c >= '1' && c <= '9') || c == 'J' || c == 'T' || c == 'Y' || c == 'j' || c == 't' || c == 'y')
          v = true;
        else if (c == '0' || c == 'F' || c == 'N' || c == 'f' || c == 'n')
          v = false;
        else
          throw EFieldValueRefusal(field_value_texts::kNotYesOrNo);
        if (g == G::B1) b[0] = v ? 1 : 0;
        else Put<int32_t>(b, v ? -1 : 0);
        break;
      }
      default: {
        // A whole number past 32 bits goes to the field's range, which holds or refuses it.
        int64_t whole = 0;
        a.PutInteger(b, TryStrToInt64(BlanksAndControlsTrimmed(s), whole)
                            ? whole
                            : ReadOrRefuse(field_value_texts::kNotAWholeNumber, [&] { return TextToInt32(s); }));
        break;
      }
    }
    WriteBytes(b.data());
    if (a.cut) KeyValueCut = true;
    if (a.below) KeyValueBelowRange = true;
    if (WholeText) {
      // After the write: a write that first works out waiting lookups may set the field itself.
      fWholePiece = whole.empty() ? Bytes() : b;
      fWholeText = std::move(whole);
    }
  });
}

// ---------------------------------------------------------------- dates and times

namespace {

bool NoDateTime(TzvField& f) {
  const int t = f.InternalDataType();
  // A number above the types is left to the accessor's own check of its group.
  if (t > kLastInternalDataType) return false;
  return !HasDataTypeFlag(t, dtfReadsAsDate);
}

}  // namespace

double TzvField::GetAsDateTime() {
  return Wrapped(*this, "GetAsDATETime", [&]() -> double {
    TzvFieldAccess a(*this);
    if (NoDateTime(*this)) RaiseAccess("Datetime");
    switch (a.g) {
      case G::PS: case G::ZS: return LocaleStrToDate(a.ReadText(ReadBytes()));
      case G::PD: return PackedDateToDateTime(Get<uint32_t>(ReadBytes()));
      case G::PT: return PackedTimeToDateTime(Get<uint32_t>(ReadBytes()));
      case G::TS: {
        TzvTimeStamp s = a.Stamp(ReadBytes());
        return StampEmpty(s) ? 0.0 : StampToDateTime(s);
      }
      case G::DT: return Get<double>(ReadBytes());
      default: RaiseAccess("Datetime");
    }
  });
}

void TzvField::SetAsDateTime(double d) {
  Wrapped(*this, "SetDATE", [&] {
    TzvFieldAccess a(*this);
    if (NoDateTime(*this)) RaiseAccess("Datetime");
    FiniteNumber(d);
    if (a.g == G::PS || a.g == G::ZS) {
      SetAsString(LocaleDateToStr(d));
      return;
    }
    Bytes b = a.WorkBytes();
    switch (a.g) {
      case G::PD: Put<uint32_t>(b, DateTimeToPackedDate(StoredDateTime(*this, d))); break;
      case G::PT: Put<uint32_t>(b, DateTimeToPackedTime(d)); break;
      case G::TS: a.PutStamp(b, d == 0 ? TzvTimeStamp{1, 1} : DateTimeToStamp(d)); break;
      case G::DT: Put<double>(b, StoredDateTime(*this, d)); break;
      default: RaiseAccess("Datetime");
    }
    WriteBytes(b.data());
  });
}

uint32_t TzvField::AsDate() {
  return Wrapped(*this, "GetDATE", [&]() -> uint32_t {
    TzvFieldAccess a(*this);
    if ((fInternalDataType == idtInteger && fDataSize == 4) || a.g == G::I32 || a.g == G::PD)
      return Get<uint32_t>(ReadBytes());
    if (a.g == G::TS) {
      TzvTimeStamp s = a.Stamp(ReadBytes());
      return StampEmpty(s) ? 0u : DateTimeToPackedDate(StampToDateTime(s));
    }
    if (a.g == G::DT) return DateTimeToPackedDate(Get<double>(ReadBytes()));
    RaiseAccess("Date");
  });
}

void TzvField::SetAsDate(uint32_t v) {
  Wrapped(*this, "SetDATE", [&] {
    TzvFieldAccess a(*this);
    Bytes b = a.WorkBytes();
    if ((fInternalDataType == idtInteger && fDataSize == 4) || a.g == G::I32 || a.g == G::PD)
      Put<uint32_t>(b, v);
    else if (a.g == G::TS)
      a.PutStamp(b, DateTimeToStamp(PackedDateToDateTime(v)));
    else if (a.g == G::DT)
      Put<double>(b, PackedDateToDateTime(v));
    else
      RaiseAccess("Date");
    WriteBytes(b.data());
  });
}

uint32_t TzvField::AsTime() {
  return Wrapped(*this, "GetTIME", [&]() -> uint32_t {
    TzvFieldAccess a(*this);
    if (a.g == G::PT) return Get<uint32_t>(ReadBytes());
    if (a.g == G::TS) {
      TzvTimeStamp s = a.Stamp(ReadBytes());
      return StampEmpty(s) ? 0u : DateTimeToPackedTime(StampToDateTime(s));
    }
    if (a.g == G::DT) return DateTimeToPackedTime(Get<double>(ReadBytes()));
    RaiseAccess("Time");
  });
}

void TzvField::SetAsTime(uint32_t v) {
  Wrapped(*this, "SetTIME", [&] {
    TzvFieldAccess a(*this);
    Bytes b = a.WorkBytes();
    if (a.g == G::PT) {
      Put<uint32_t>(b, v);
    } else if (a.g == G::TS) {
      TzvTimeStamp s = DateTimeToStamp(PackedTimeToDateTime(v));
      a.PutStamp(b, TzvTimeStamp{s.Time, 0});
    } else if (a.g == G::DT) {
      Put<double>(b, PackedTimeToDateTime(v));
    } else {
      RaiseAccess("Time");
    }
    WriteBytes(b.data());
  });
}

TzvTimeStamp TzvField::AsTimeStamp() {
  return Wrapped(*this, "GetTimeStamp", [&]() -> TzvTimeStamp {
    TzvFieldAccess a(*this);
    if (a.g == G::TS) return a.Stamp(ReadBytes());
    if (a.g == G::DT) return DateTimeToStamp(Get<double>(ReadBytes()));
    RaiseAccess("Timestamp");
  });
}

void TzvField::SetAsTimeStamp(const TzvTimeStamp& s) {
  Wrapped(*this, "SetTimeStamp", [&] {
    TzvFieldAccess a(*this);
    Bytes b = a.WorkBytes();
    if (a.g == G::TS)
      a.PutStamp(b, DecodableStamp(s));
    else if (a.g == G::DT)
      Put<double>(b, StampToDateTime(s));
    else
      RaiseAccess("Timestamp");
    WriteBytes(b.data());
  });
}

// ---------------------------------------------------------------- fillers

namespace {

// Writes a filler with the table's field-change notification suppressed.
void WriteFiller(TzvField& f, const void* rec, size_t size) {
  std::vector<uint8_t> b(static_cast<const uint8_t*>(rec), static_cast<const uint8_t*>(rec) + size);
  TzvFieldHost* h = f.Host();
  bool old = h ? h->InFieldChange() : false;
  if (h) h->SetInFieldChange(true);
  TzvTableState flag;
  flag.OnExit([&] { if (h) h->SetInFieldChange(old); });
  f.WriteBytes(b.data());
}

bool FillerType(const TzvField& f, bool onlyU8) {
  return f.InternalDataType() == idtByte || (!onlyU8 && f.InternalDataType() == idtSmallInt);
}

template <typename Rec>
Rec ReadFiller(TzvField& f) {
  Rec r;
  std::vector<uint8_t> b = f.ReadBytes();
  std::memcpy(&r, b.data(), sizeof(Rec));
  return r;
}

}  // namespace

TzvFixedFillerRec TzvField::AsFixedFiller() {
  return Wrapped(*this, "GetAsFixedFiller", [&] {
    if (!FillerType(*this, true)) RaiseAccess("FixedFiller");
    if (fDataSize != 40) RaiseAccess("HeadFixedFiller");
    return ReadFiller<TzvFixedFillerRec>(*this);
  });
}

void TzvField::SetAsFixedFiller(const TzvFixedFillerRec& r) {
  Wrapped(*this, "SetAsFixedFiller", [&] {
    if (!FillerType(*this, false)) RaiseAccess("FixedFiller");
    if (fDataSize != 40) RaiseAccess("HeadFixedFiller");
    WriteFiller(*this, &r, sizeof r);
  });
}

TzvHeadFixedFillerRec TzvField::AsHeadFixedFiller() {
  return Wrapped(*this, "GetAsHeadFixedFiller", [&] {
    if (!FillerType(*this, true) || fDataSize != 14) RaiseAccess("HeadFixedFiller");
    return ReadFiller<TzvHeadFixedFillerRec>(*this);
  });
}

void TzvField::SetAsHeadFixedFiller(const TzvHeadFixedFillerRec& r) {
  Wrapped(*this, "SetAsHeadFixedFiller", [&] {
    if (!FillerType(*this, false) || fDataSize != 14) RaiseAccess("HeadFixedFiller");
    WriteFiller(*this, &r, sizeof r);
  });
}

TzvHeadFixedFillerSmallRec TzvField::AsHeadFixedSmallFiller() {
  return Wrapped(*this, "GetAsHeadFixedFiller", [&] {
    if (!FillerType(*this, false) || fDataSize != 10) RaiseAccess("HeadFixedFiller");
    return ReadFiller<TzvHeadFixedFillerSmallRec>(*this);
  });
}

void TzvField::SetAsHeadFixedSmallFiller(const TzvHeadFixedFillerSmallRec& r) {
  Wrapped(*this, "SetAsHeadFixedFiller", [&] {
    if (!FillerType(*this, false) || fDataSize != 10) RaiseAccess("HeadFixedFiller");
    WriteFiller(*this, &r, sizeof r);
  });
}

TzvHeadLineFixedFillerRec TzvField::AsHeadLineFixedFiller() {
  return Wrapped(*this, "GetAsHeadLineFixedFiller", [&] {
    if (!FillerType(*this, false) || fDataSize != 27) RaiseAccess("HeadLineFixedFiller");
    return ReadFiller<TzvHeadLineFixedFillerRec>(*this);
  });
}

void TzvField::SetAsHeadLineFixedFiller(const TzvHeadLineFixedFillerRec& r) {
  Wrapped(*this, "SetHeadLineFixedFiller", [&] {
    if (!FillerType(*this, false) || fDataSize != 27) RaiseAccess("HeadLineFixedFiller");
    WriteFiller(*this, &r, sizeof r);
  });
}

// ---------------------------------------------------------------- variants

Variant TzvField::GetAsVariant() {
  return Wrapped(*this, "GetVARIANT", [&]() -> Variant {
    TzvFieldAccess a(*this);
    G g = a.g;
    bool convert = ConvertVariant && DataSet() != nullptr && DataSet()->State() != dsOldValue;
    switch (g) {
      case G::I1: return Variant::OfInteger(fDataSize == 1 ? varByte : varInteger, StoredInt(g, ReadBytes()));
      case G::I8: return Variant::OfInteger(varShortInt, StoredInt(g, ReadBytes()));
      case G::I16: return Variant::OfInteger(fDataSize == 1 ? varByte : varSmallint, StoredInt(g, ReadBytes()));
      case G::I32: return Variant::OfInteger(varInteger, StoredInt(g, ReadBytes()));
      case G::I64: return Variant::OfInteger(varInt64, StoredInt(g, ReadBytes()));
      case G::U8: return Variant::OfInteger(varByte, StoredInt(g, ReadBytes()));
      case G::U16: return Variant::OfInteger(varWord, StoredInt(g, ReadBytes()));
      case G::U32: return Variant::OfInteger(varLongWord, StoredInt(g, ReadBytes()));
      case G::F32: case G::F64: return Variant(StoredFloat(g, ReadBytes()));
      case G::CH: case G::PS: return Variant(a.ReadText(ReadBytes()));
      case G::MEMO: return Variant(GetAsString());
      case G::B1: return Variant(ReadBytes()[0] != 0);
      case G::B4: return Variant(Get<int32_t>(ReadBytes()) != 0);
      case G::ZS: {
        std::string t = a.ReadText(ReadBytes());
        if (ConvertVariant && StringRJust && !(DataSet() && DataSet()->State() == dsOldValue)) {
          TzvFieldHost* h = Host();
          if (!(h && h->GridLoading())) t = TrimLeft(t);
        }
        return Variant(std::move(t));
      }
      case G::PD: case G::PT: {
        uint32_t v = Get<uint32_t>(ReadBytes());
        if (!convert) return Variant::OfInteger(varInteger, static_cast<int32_t>(v));
        if (v == 0) return Variant::Null();
        return Variant::OfDate(g == G::PD ? PackedDateToDateTime(v) : PackedTimeToDateTime(v));
      }
      case G::TS: {
        Bytes b = ReadBytes();
        TzvTimeStamp s = a.Stamp(b);
        if (!convert) return Variant(Get<double>(b));
        if (StampEmpty(s)) return Variant::Null();
        return Variant::OfDate(StampToDateTime(s));
      }
      case G::DT: {
        double d = Get<double>(ReadBytes());
        if (!convert) return Variant(d);
        if (d == 0) return Variant::Null();
        return Variant::OfDate(d);
      }
      default: RaiseAccess("Variant");
    }
  });
}

void TzvField::SetAsVariant(const Variant& v) {
  Wrapped(*this, "SetVARIANT", [&] {
    G g = Group();
    if (v.IsEmptyOrNull()) {
      switch (g) {
        case G::B1: case G::B4: SetAsBoolean(false); return;
        case G::MEMO: case G::PS: case G::ZS: SetAsString(std::string()); return;
        case G::CH: case G::NA: return;
        default: SetAsInteger(0); return;
      }
    }
    if (v.IsIntegerKind()) {
      // A value beyond 32 bits (a 64-bit or long word variant) goes in whole where the group
      // holds it: the 32-bit path keeps only its low bits.
      const int64_t whole = v.ToInt64();
      if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max())
        SetAsInteger(static_cast<int32_t>(whole));
      else if (g == G::F32 || g == G::F64 || g == G::DT)
        SetAsFloat(static_cast<double>(whole));
      else
        SetAsLargeInt(whole);
    } else if (v.IsFloatKind() && v.VarType() != varDate) {
      if (DataType() == ftTimeStamp) {
        double d = v.ToDouble();
        TzvTimeStamp s;
        std::memcpy(&s, &d, sizeof s);
        double dt;
        try {
          dt = StampToDateTime(s);
        } catch (const std::exception&) {
          dt = d;
        }
        SetAsDateTime(dt);
      } else {
        SetAsFloat(v.ToDouble());
      }
    } else if (v.VarType() == varDate) {
      SetAsDateTime(v.ToDouble());
    } else if (v.IsText()) {
      SetAsString(v.ToString());
    } else if (v.IsBoolean()) {
      SetAsBoolean(v.ToBool());
    } else {
      RaiseAccess("Variant");
    }
  });
}

Variant TzvField::GetRawValue() {
  TzvTableState raw;
  raw.Switch(ConvertVariant, false);
  return GetAsVariant();
}

void TzvField::SetRawValue(const Variant& value) {
  bool old = ConvertVariant;
  ConvertVariant = false;
  TzvTableState raw;
  raw.OnExit([&] { ConvertVariant = old; });
  SetAsVariant(value);
}

namespace {

// A free-standing copy of a field's layout, for conversions into and out of a caller's buffer.
std::unique_ptr<TzvField> ScratchOf(TzvField& f) {
  auto s = std::make_unique<TzvField>();
  s->SetFieldName(f.FieldName());
  f.AssignProperties(*s);
  s->SetInternalFieldKind(ifkBuffer);
  return s;
}

}  // namespace

void TzvField::SetVariantToBuffer(const Variant& value, void* buffer) {
  Wrapped(*this, "SetVariantToBuffer", [&] {
    G g = Group();
    if (g == G::CH || g == G::NA) RaiseAccess("SetVariantToBuffer");
    size_t n = static_cast<size_t>(std::max(fDataSize, 0));
    if (value.IsEmptyOrNull() || g == G::MEMO) {
      std::memset(buffer, 0, n);
      return;
    }
    if (g == G::TS && value.IsFloatKind() && value.VarType() != varDate) {
      double d = value.ToDouble();
      std::memcpy(buffer, &d, std::min<size_t>(8, n));
      return;
    }
    auto s = ScratchOf(*this);
    s->SetAsVariant(value);
    s->GetInternalBufferValue(buffer);
  });
}

void TzvField::SetBufferToVariant(const void* buffer) {
  Wrapped(*this, "SetBufferToVariant", [&] {
    G g = Group();
    if (g == G::CH || g == G::NA) RaiseAccess("SetBufferToVariant");
    if (g == G::MEMO) return;
    auto s = ScratchOf(*this);
    s->SetInternalBufferValue(buffer);
    SetAsVariant(s->GetRawValue());
  });
}

}  // namespace zv
