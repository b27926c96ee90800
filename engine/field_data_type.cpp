// The traits table of the internal data types: one row per type, in type order, so that a type's
// row is found by its number.
#include "engine/field_data_type.h"

#include <cstddef>
#include <iterator>

namespace zv {

namespace {

using G = TzvDataGroup;
using V = TzvValueClass;
using J = TzvJsonForm;
using O = TzvJsonOmit;

// Columns: type, name, group, framework type, value size, value class, JSON form, JSON omission,
// layout key type, index key type, filter term type, flags.
// Packed dates and times hold their parts from the top byte down, so their layout key segments
// are unsigned: unsigned order is time order. Indexes a table creates itself and filter terms
// leave the password and 1033 out of the zero-terminated key type: their index segments are
// integers and they have no filter term type.
constexpr TzvDataTypeTraits kTraits[] = {
    {idtInteger, "Integer", G::I1, ftInteger, 0, V::Integer, J::Integer, O::ZeroInteger,
     ktInteger, ktInteger, ktInteger, dtfUnsignedOneByte},
    {idtReserved1001, "Reserved1001", G::NA, ftInteger, 0, V::NoValue, J::None, O::Never,
     ktZString, ktInteger, 0, 0},
    {idtShortInt, "ShortInt", G::I8, ftSmallint, 1, V::Integer, J::Integer, O::Never,
     ktInteger, ktInteger, 0, 0},
    {idtSmallInt, "SmallInt", G::I16, ftSmallint, 0, V::Integer, J::Integer, O::Never,
     ktInteger, ktInteger, ktInteger, dtfUnsignedOneByte},
    {idtLongInt, "LongInt", G::I32, ftInteger, 4, V::Integer, J::Integer, O::ZeroInteger,
     ktInteger, ktInteger, ktInteger, 0},
    {idtLargeInt, "LargeInt", G::I64, ftLargeint, 8, V::LargeInt, J::Integer, O::Never,
     ktInteger, ktInteger, ktInteger, 0},
    {idtByte, "Byte", G::U8, ftSmallint, 1, V::Integer, J::Integer, O::ZeroInteger,
     ktUnsigned, ktInteger, 0, 0},
    {idtWord, "Word", G::U16, ftWord, 2, V::Integer, J::Integer, O::ZeroInteger,
     ktUnsigned, ktInteger, 0, 0},
    {idtLongWord, "LongWord", G::U32, ftInteger, 4, V::Integer, J::Integer, O::Never,
     ktUnsigned, ktInteger, ktUnsigned, dtfStoredUnsigned},
    {idtReserved1009, "Reserved1009", G::NA, ftFloat, 0, V::NoValue, J::None, O::Never,
     ktZString, ktInteger, 0, 0},
    {idtSingle, "Single", G::F32, ftFloat, 4, V::Float, J::Integer, O::Never,
     ktFloat, ktFloat, ktFloat, 0},
    {idtDouble, "Double", G::F64, ftFloat, 8, V::Float, J::Float, O::ZeroFloat,
     ktFloat, ktFloat, ktFloat, 0},
    {idtReserved1012, "Reserved1012", G::NA, ftFloat, 0, V::NoValue, J::None, O::Never,
     ktZString, ktInteger, 0, 0},
    {idtReserved1013, "Reserved1013", G::NA, ftFloat, 0, V::NoValue, J::None, O::Never,
     ktZString, ktInteger, 0, 0},
    {idtReserved1014, "Reserved1014", G::NA, ftFloat, 0, V::NoValue, J::None, O::Never,
     ktZString, ktInteger, 0, 0},
    {idtReserved1015, "Reserved1015", G::NA, ftCurrency, 0, V::NoValue, J::None, O::Never,
     ktZString, ktInteger, 0, 0},
    {idtChar, "Char", G::CH, ftString, 1, V::Text, J::Text, O::Never,
     ktString, ktInteger, 0, 0},
    {idtLString, "LString", G::PS, ftString, 0, V::Text, J::Text, O::Never,
     ktLString, ktLString, ktLString, dtfCharCount | dtfReadsAsDate},
    {idtZString, "ZString", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtReserved1019, "Reserved1019", G::NA, ftString, 0, V::NoValue, J::None, O::Never,
     ktZString, ktInteger, 0, dtfCharCount},
    {idtLStringGeneral, "LStringGeneral", G::PS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktLString, ktLString, ktLString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtMemo, "Memo", G::MEMO, ftMemo, 0, V::NoValue, J::None, O::Never,
     ktString, ktInteger, 0, 0},
    {idtDate, "Date", G::PD, ftDate, 4, V::PackedDate, J::IsoDateTime, O::ZeroInteger,
     ktUnsigned, ktInteger, ktInteger, dtfReadsAsDate},
    {idtBoolean, "Boolean", G::B1, ftBoolean, 1, V::Boolean, J::Boolean, O::Never,
     ktLogical, ktInteger, ktInteger, 0},
    {idtLStringIdNumber, "LStringIdNumber", G::PS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktLString, ktLString, ktLString, dtfCharCount | dtfCollated | dtfIdNumber | dtfReadsAsDate},
    {idtZStringIdNumber, "ZStringIdNumber", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfIdNumber | dtfReadsAsDate},
    {idtTimeStamp, "TimeStamp", G::TS, ftTimeStamp, 8, V::TimeStamp, J::IsoDateTime, O::ZeroDateTime,
     ktTimeStamp, ktTimeStamp, ktTimeStamp, dtfReadsAsDate},
    {idtBoolean1027, "Boolean1027", G::B1, ftBoolean, 1, V::Boolean, J::Boolean, O::Never,
     ktLogical, ktInteger, ktInteger, 0},
    {idtBoolean1028, "Boolean1028", G::B1, ftBoolean, 1, V::Boolean, J::Boolean, O::False,
     ktLogical, ktInteger, ktInteger, 0},
    {idtCombo, "Combo", G::I1, ftInteger, 0, V::Integer, J::Integer, O::ZeroInteger,
     ktInteger, ktInteger, ktInteger, dtfUnsignedOneByte},
    {idtZString1030, "ZString1030", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtZString1031, "ZString1031", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtPassword, "Password", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktInteger, 0, dtfCharCount | dtfCollated | dtfReadsAsDate | dtfMasked},
    {idtZString1033, "ZString1033", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktInteger, 0, dtfCollated | dtfReadsAsDate},
    {idtLongBool, "LongBool", G::B4, ftBoolean, 4, V::Boolean, J::Boolean, O::False,
     ktInteger, ktInteger, ktLogical, 0},
    {idtLongBool1035, "LongBool1035", G::B4, ftBoolean, 4, V::Boolean, J::Boolean, O::False,
     ktInteger, ktInteger, ktLogical, 0},
    {idtTime, "Time", G::PT, ftTime, 4, V::PackedTime, J::Text, O::Never,
     ktUnsigned, ktInteger, ktInteger, dtfReadsAsDate},
    {idtCustomsSendNumber, "CustomsSendNumber", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtDashedCode, "DashedCode", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtZString1039, "ZString1039", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtDateTime, "DateTime", G::DT, ftDateTime, 8, V::DateTime, J::IsoDateTime, O::ZeroDateTime,
     ktFloat, ktFloat, ktTimeStamp, dtfReadsAsDate},
    {idtCardNumber, "CardNumber", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtChar1042, "Char1042", G::CH, ftString, 1, V::Text, J::Text, O::Never,
     ktString, ktInteger, 0, 0},
    {idtZString1043, "ZString1043", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtZString1044, "ZString1044", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtZString1045, "ZString1045", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtDateJsonInteger, "DateJsonInteger", G::PD, ftDate, 4, V::PackedDate, J::Integer, O::Never,
     ktUnsigned, ktInteger, ktInteger, dtfReadsAsDate},
    {idtZString1047, "ZString1047", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtZString1048, "ZString1048", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
    {idtZString1049, "ZString1049", G::ZS, ftString, 0, V::Text, J::Text, O::EmptyText,
     ktZString, ktZString, ktZString, dtfCharCount | dtfCollated | dtfReadsAsDate},
};

// The array takes its length from its initializers, so a forgotten row would only make it shorter.
// The range 1000 to 1049 needs 1049 - 1000 + 1 = 50 rows. Were the row of 1049 missing, the
// remaining 49 would still be in order and the order check below would pass, yet looking up 1049
// would read index 49, past the end. A new type at the end therefore needs its row and a higher
// kLastInternalDataType in the same change.
static_assert(std::size(kTraits) == kLastInternalDataType - kFirstInternalDataType + 1);

// Compares the number written in each row with the number its position stands for: row 0 must say
// 1000, row 22 must say 1022. If the rows of Date and Boolean changed places, position 22 would
// hold 1023 and the result would be false; a row entered twice fails the same way at the second
// copy. Only the Type column is compared, so a wrong group, size or key type in a correctly placed
// row goes unnoticed here.
constexpr bool InTypeOrder() {
  // The bound is the table's own length, so a short table is not read past its end. The cast keeps
  // the comparison in int; adding the unsigned index directly would turn the expected number into
  // an unsigned one and compare it with a signed Type.
  for (std::size_t i = 0; i < std::size(kTraits); ++i)
    if (kTraits[i].Type != kFirstInternalDataType + static_cast<int>(i)) return false;
  return true;
}
// Evaluated while compiling, so a misplaced row stops the build and costs nothing at run time.
// Together with the row count above it proves that `type - kFirstInternalDataType` lands on the
// row of `type`, which is why the lookup below neither searches nor compares Type again. Both
// checks need the table to stay constexpr.
static_assert(InTypeOrder(), "one row per type, in type order");

// The row of a number that is no internal data type.
constexpr TzvDataTypeTraits kNoType{0, "", G::NA, ftUnknown, 0, V::Outside, J::None, O::Never,
                                    ktZString, ktInteger, 0, 0};

}  // namespace

// Either return refers to a constant with static storage, so the reference stays valid for the
// whole run and callers may keep it. The header's flag, group and signedness helpers all read
// through this function and inherit its answer for numbers outside the range: no flags, group NA,
// not unsigned. Group NA alone does not tell a reserved type from an outside number; Value does,
// being NoValue for the first and Outside for the second.
const TzvDataTypeTraits& DataTypeTraits(int type) {
  // The range test has to come before the subtraction: 999 would give index -1 and 1050 would give
  // 50, one past the last row. The row returned here has Type 0 and an empty, non-null Name, so a
  // caller can't count on the returned Type being equal to the number it passed in.
  if (!IsInternalDataType(type)) return kNoType;
  // The position is the distance from the first type: 1000 reads row 0, 1040 reads row 40
  // (DateTime) and 1049 reads row 49, the last. Reserved numbers such as 1009 have rows of their
  // own and come through here, not through the row for outside numbers.
  return kTraits[type - kFirstInternalDataType];
}

}  // namespace zv
