// The internal data types of fields (the numbers 1000-1049 that table definitions and layouts
// give each field) and their traits: one row per type saying how it is stored, what value it
// holds, how it is written to JSON and which record-manager key type it takes. The engine's
// accessors and the table code look these up instead of listing type numbers.
#pragma once

#include <cstdint>

#include "dataset/field_type.h"

namespace zv {

// The internal data types. The numbers are stored in definition files and record files, so they
// never change. Types marked reserved exist in definitions, but no accessor reads or writes them.
// Several types share one stored form and differ only where a table or the display treats them
// apart; the ones of unknown purpose keep their number in their name.
enum TzvInternalDataType : int16_t {
  idtInteger = 1000,          // unsigned byte when one byte wide, else 32-bit signed
  idtReserved1001 = 1001,
  idtShortInt = 1002,         // 8-bit signed
  idtSmallInt = 1003,         // unsigned byte when one byte wide, else 16-bit signed
  idtLongInt = 1004,          // 32-bit signed
  idtLargeInt = 1005,         // 64-bit signed
  idtByte = 1006,             // unsigned byte; also the carrier of the fixed filler records
  idtWord = 1007,             // 16-bit unsigned
  idtLongWord = 1008,         // 32-bit unsigned
  idtReserved1009 = 1009,
  idtSingle = 1010,           // 32-bit float
  idtDouble = 1011,           // 64-bit float
  idtReserved1012 = 1012,
  idtReserved1013 = 1013,
  idtReserved1014 = 1014,
  idtReserved1015 = 1015,     // a currency in definitions
  idtChar = 1016,             // one single-byte character
  idtLString = 1017,          // length byte, then the characters
  idtZString = 1018,          // the characters, then zero bytes
  idtReserved1019 = 1019,
  idtLStringGeneral = 1020,   // as idtLString, but sorted and filtered by the Icelandic order
  idtMemo = 1021,             // memo text; its length is kept in the record's information bytes
  idtDate = 1022,             // packed date, 0 = none
  idtBoolean = 1023,          // one byte, 0 or 1
  idtLStringIdNumber = 1024,  // identity number, length-prefixed, stored without '-'
  idtZStringIdNumber = 1025,  // identity number, zero-terminated, stored without '-'
  idtTimeStamp = 1026,        // milliseconds since midnight, then the day number
  idtBoolean1027 = 1027,
  idtBoolean1028 = 1028,
  idtCombo = 1029,            // as idtInteger; its texts come from an enumeration
  idtZString1030 = 1030,
  idtZString1031 = 1031,
  idtPassword = 1032,         // zero-terminated, shown as asterisks
  idtZString1033 = 1033,
  idtLongBool = 1034,         // 32 bits, 0 or -1
  idtLongBool1035 = 1035,
  idtTime = 1036,             // packed time, 0 = none
  idtCustomsSendNumber = 1037,
  idtDashedCode = 1038,       // zero-terminated, shown as four characters, '-', the rest
  idtZString1039 = 1039,
  idtDateTime = 1040,         // days since 30 December 1899 as a 64-bit float
  idtCardNumber = 1041,
  idtChar1042 = 1042,
  idtZString1043 = 1043,
  idtZString1044 = 1044,
  idtZString1045 = 1045,
  idtDateJsonInteger = 1046,  // as idtDate, but written to JSON as its packed number
  idtZString1047 = 1047,
  idtZString1048 = 1048,
  idtZString1049 = 1049,
};

constexpr int kFirstInternalDataType = idtInteger, kLastInternalDataType = idtZString1049;

// The stored groups of the internal data types. Fields of one group share a stored form and the
// rules of every accessor (how the value reads as an integer, a number, a text and a date).
// The letters name the stored form:
// - I1: a 32-bit integer, or one unsigned byte where the field is one byte wide.
// - I8, I16, I32, I64: signed integers of that many bits (I16 one unsigned byte where one wide).
// - U8, U16, U32: unsigned integers of that many bits.
// - F32, F64: floating-point numbers of that many bits.
// - CH: one character. PS: a text behind a length byte. ZS: a text ended by NUL.
// - MEMO: a memo's text, kept beside the record.
// - PD: a packed date. PT: a packed time of day. TS: a time stamp. DT: a date-time as a number.
// - B1: a Boolean of one byte (true 1). B4: a Boolean of four bytes (true -1 when read).
// - NA: no value (the reserved types).
enum class TzvDataGroup : uint8_t {
  I1, I8, I16, I32, I64, U8, U16, U32, F32, F64, CH, PS, ZS, MEMO, PD, B1, B4, TS, PT, DT, NA,
};

// What a field's value is when it is copied to and from objects or tested for empty: the
// reserved types and the memo hold no value; a type outside 1000-1049 is Outside.
enum class TzvValueClass : uint8_t {
  Integer, LargeInt, Float, PackedDate, PackedTime, TimeStamp, DateTime, Boolean, Text, NoValue,
  Outside,
};

// The JSON value of a field: a number without decimals, a number, true/false, the display text
// as a string, the date-time as an ISO 8601 string (also the XML Schema text form), or none (the
// accessor raises).
enum class TzvJsonForm : uint8_t { None, Integer, Float, Boolean, Text, IsoDateTime };

// When the record export leaves a field out of a record's object: never, or when the value
// reads as integer zero, float zero, the empty text or false, or (date-times, which may hold a
// time of day alone) when the whole stored date-time is zero.
enum class TzvJsonOmit : uint8_t { Never, ZeroInteger, ZeroFloat, EmptyText, False, ZeroDateTime };

// Properties of a type that several unrelated places test.
enum TzvDataTypeFlags : uint16_t {
  dtfUnsignedOneByte = 0x0001,  // one byte wide, the value is stored unsigned
  dtfStoredUnsigned = 0x0002,   // 32 bits unsigned: ranges and filter terms treat it so
  dtfCharCount = 0x0004,        // the framework's size counts characters: one less than the bytes
  dtfCollated = 0x0008,         // text compared in the Icelandic order in filters
  dtfIdNumber = 0x0010,         // an identity number: stored without '-', shown with it
  dtfReadsAsDate = 0x0020,      // the date-time accessors accept it
  dtfMasked = 0x0040,           // a secret: shown, exported and change-logged never in clear
};

// The record manager's extended key types (also the data types of extended-get filter terms).
enum TzvKeyType : uint8_t {
  ktString = 0, ktInteger = 1, ktFloat = 2, ktLogical = 7, ktLString = 10, ktZString = 11,
  ktUnsigned = 14, ktAutoInc = 15, ktTimeStamp = 20,
};

// One row of the traits table.
struct TzvDataTypeTraits {
  int16_t Type;                // the internal data type; 0 in the row for numbers outside
  const char* Name;            // the enumerator's name without its prefix
  TzvDataGroup Group;
  TFieldType FrameworkType;    // the dataset field type a field of this type has
  uint8_t ValueSize;           // bytes of the stored value; 0 when the declared size decides
  TzvValueClass Value;
  TzvJsonForm Json;
  TzvJsonOmit JsonOmit;
  // Key segment type in a declared layout's Create buffer (unsigned where StoredUnsigned).
  TzvKeyType LayoutKeyType;
  // Key segment type of an index a table creates over its fields.
  TzvKeyType IndexKeyType;
  // Data type of an extended-get filter term (unsigned where StoredUnsigned); 0 when the type
  // has none.
  uint8_t FilterType;
  uint16_t Flags;              // TzvDataTypeFlags
};

// The traits of `type`; for a number outside 1000-1049 a row of no type (group NA, value
// Outside, no JSON form, no flags). Never throws; safe from any thread.
const TzvDataTypeTraits& DataTypeTraits(int type);

// Whether `type` is one of the internal data types 1000-1049.
inline bool IsInternalDataType(int type) {
  return type >= kFirstInternalDataType && type <= kLastInternalDataType;
}

// Whether `flag` (TzvDataTypeFlags) is set for `type`.
inline bool HasDataTypeFlag(int type, uint16_t flag) {
  return (DataTypeTraits(type).Flags & flag) != 0;
}

// The group of an internal data type; NA for the reserved types and for any number outside
// 1000-1049.
inline TzvDataGroup DataGroupOf(int type) { return DataTypeTraits(type).Group; }

// Whether a field of `type`, `size` bytes wide, holds its value unsigned: one-byte integers of
// the two-width types and the 32-bit unsigned type. Their ranges start at 0 and their filter
// terms and key segments are unsigned, so that order agrees with the values.
inline bool StoredUnsigned(int type, int size) {
  const uint16_t flags = DataTypeTraits(type).Flags;
  return (flags & dtfStoredUnsigned) != 0 || ((flags & dtfUnsignedOneByte) != 0 && size == 1);
}

}  // namespace zv
