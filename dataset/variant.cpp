/*
 * Builds, converts and compares the data layer's variant values. Integers and Booleans live in i_,
 * floats in d_ and text in s_, and type_ tells which one counts. The factories narrow a value when
 * it is made, so the conversions can read the member as it stands; they settle Empty and Null
 * first and parse text last.
 */
#include "dataset/variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/exception.h"

namespace zv {

namespace {

// Cuts spaces and control characters at both ends; the unsigned cast keeps UTF-8 bytes above 127
// from counting as negative and being cut.
std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

int64_t TruncToInt64(double d) {
  if (std::isnan(d)) throw EConvertError("Gildið er engin tala og verður ekki að heilli tölu");
  // The upper bound is 2^63, one past the largest int64_t, while -2^63 still fits. Casting a value
  // outside the range would be undefined behaviour.
  if (d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
    throw EConvertError("Gildið er of stórt til að verða heil tala");
  return static_cast<int64_t>(d);
}

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.type_ = varNull;
  return v;
}

Variant Variant::OfInteger(TVarType type, int64_t v) {
  Variant r;
  // Narrowing wraps: 300 as varByte is stored as 44.
  switch (type) {
    case varSmallint: r.i_ = static_cast<int16_t>(v); break;
    case varShortInt: r.i_ = static_cast<int8_t>(v); break;
    case varByte: r.i_ = static_cast<uint8_t>(v); break;
    case varWord: r.i_ = static_cast<uint16_t>(v); break;
    case varLongWord: r.i_ = static_cast<uint32_t>(v); break;
    case varInt64: r.i_ = v; break;
    default: type = varInteger; r.i_ = static_cast<int32_t>(v); break;
  }
  r.type_ = type;
  return r;
}

Variant Variant::OfFloat(TVarType type, double v) {
  Variant r;
  r.type_ = (type == varSingle || type == varCurrency || type == varDate) ? type : varDouble;
  r.d_ = type == varSingle ? static_cast<double>(static_cast<float>(v)) : v;
  return r;
}

bool Variant::IsIntegerKind() const {
  switch (type_) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
      return true;
    default:
      return false;
  }
}

bool Variant::IsFloatKind() const {
  return type_ == varSingle || type_ == varDouble || type_ == varCurrency || type_ == varDate;
}

int64_t Variant::ToInt64() const {
  if (IsEmptyOrNull()) return 0;
  if (IsIntegerKind()) return i_;
  if (type_ == varBoolean) return i_ ? -1 : 0;
  if (IsFloatKind()) return TruncToInt64(d_);
  std::string t = Trimmed(s_);
  int64_t v = 0;
  const char* b = t.data();
  const char* e = b + t.size();
  // from_chars accepts no leading plus sign, so it is skipped here.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // The whole trimmed text must be used up, so "12a" raises just as an empty text does.
  if (t.empty() || ec != std::errc() || p != e)
    throw EConvertError("'" + s_ + "' er ekki heil tala");
  return v;
}

double Variant::ToDouble() const {
  if (IsEmptyOrNull()) return 0;
  if (IsIntegerKind()) return static_cast<double>(i_);
  if (type_ == varBoolean) return i_ ? -1.0 : 0.0;
  if (IsFloatKind()) return d_;
  std::string t = Trimmed(s_);
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size())
    throw EConvertError("'" + s_ + "' er ekki tala");
  return v;
}

bool Variant::ToBool() const {
  if (IsEmptyOrNull()) return false;
  if (IsIntegerKind() || type_ == varBoolean) return i_ != 0;
  if (IsFloatKind()) return d_ != 0;
  // Setting bit 0x20 lowers an ASCII letter, so "TRUE" matches. Other text must be a number: "0.5"
  // is true, "yes" raises.
  std::string t = Trimmed(s_);
  if (t.size() == 4 && (t[0] | 0x20) == 't' && (t[1] | 0x20) == 'r' && (t[2] | 0x20) == 'u' &&
      (t[3] | 0x20) == 'e')
    return true;
  if (t.size() == 5 && (t[0] | 0x20) == 'f' && (t[1] | 0x20) == 'a' && (t[2] | 0x20) == 'l' &&
      (t[3] | 0x20) == 's' && (t[4] | 0x20) == 'e')
    return false;
  return ToDouble() != 0;
}

std::string Variant::ToString() const {
  if (IsEmptyOrNull()) return {};
  if (IsIntegerKind()) return std::to_string(i_);
  if (type_ == varBoolean) return i_ ? "True" : "False";
  if (IsFloatKind()) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d_);
    return ec == std::errc() ? std::string(buf, p) : std::string();
  }
  return s_;
}

// Empty equals only Empty, and Null only Null. Otherwise text goes before float and float before
// integer: integer 5 equals the text "5" but not "5.0", and Boolean true equals integer -1, not 1.
bool Variant::operator==(const Variant& other) const {
  if (IsEmptyOrNull() || other.IsEmptyOrNull()) return type_ == other.type_;
  if (IsText() || other.IsText()) return ToString() == other.ToString();
  if (IsFloatKind() || other.IsFloatKind()) return ToDouble() == other.ToDouble();
  return ToInt64() == other.ToInt64();
}

}  // namespace zv
