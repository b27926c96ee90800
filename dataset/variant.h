// The one variant value of the data layer: what a field hands out and takes through AsVariant,
// what key and filter values are carried in. Small and copyable; no heap unless it holds text.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// Variant type numbers, kept as the platform numbers them because error texts print them.
enum TVarType : uint16_t {
  varEmpty = 0,
  varNull = 1,
  varSmallint = 2,
  varInteger = 3,
  varSingle = 4,
  varDouble = 5,
  varCurrency = 6,
  varDate = 7,
  varBoolean = 11,
  varShortInt = 16,
  varByte = 17,
  varWord = 18,
  varLongWord = 19,
  varInt64 = 20,
  varString = 0x100,
};

// A value of one of the types above. Text is UTF-8. Conversions follow the platform: a Boolean
// reads as -1 or 0, a float becomes an integer truncated toward zero, a text is parsed (a text that
// is no number raises EConvertError). Empty and Null read as 0, false and the empty text.
class Variant {
public:
  Variant() = default;
  Variant(bool v) : type_(varBoolean), i_(v ? 1 : 0) {}
  Variant(int v) : type_(varInteger), i_(v) {}
  Variant(int64_t v) : type_(varInt64), i_(v) {}
  Variant(double v) : type_(varDouble), d_(v) {}
  Variant(const char* v) : type_(varString), s_(v) {}
  Variant(std::string v) : type_(varString), s_(std::move(v)) {}

  static Variant Null();
  // An integer of one of the integer types (varSmallint .. varInt64); others are taken as varInteger.
  static Variant OfInteger(TVarType type, int64_t v);
  // A float of type varSingle, varDouble, varCurrency or varDate.
  static Variant OfFloat(TVarType type, double v);
  static Variant OfDate(double dateTime) { return OfFloat(varDate, dateTime); }

  TVarType VarType() const { return type_; }
  bool IsEmpty() const { return type_ == varEmpty; }
  bool IsNull() const { return type_ == varNull; }
  bool IsEmptyOrNull() const { return type_ == varEmpty || type_ == varNull; }
  bool IsIntegerKind() const;  // small, integer, short, byte, word, long word, 64-bit
  bool IsFloatKind() const;    // single, double, currency, date
  bool IsText() const { return type_ == varString; }
  bool IsBoolean() const { return type_ == varBoolean; }

  int64_t ToInt64() const;
  int32_t ToInt32() const { return static_cast<int32_t>(ToInt64()); }
  double ToDouble() const;
  bool ToBool() const;
  // Integers in decimal, floats in their shortest exact form with '.', Booleans "True"/"False".
  std::string ToString() const;

  bool operator==(const Variant& other) const;

private:
  TVarType type_ = varEmpty;
  int64_t i_ = 0;
  double d_ = 0;
  std::string s_;
};

}  // namespace zv
