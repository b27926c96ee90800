/*
 * Two switch tables translate type numbers between the engine and the dataset framework, and
 * neither keeps any state. Several internal types share a framework type, so a round trip can
 * change the number: 1002 becomes ftSmallint and returns as 1003.
 */
#include "engine/field_type_map.h"

#include "engine/db_error.h"

namespace zv {

TFieldType MapPerFieldToFrameworkField(int t) {
  // Must stay ahead of the switch, whose default would otherwise turn every stray number into
  // ftString.
  if (t < 1000 || t > 1049) DbError("Field type error [%d]", {t}, dberr::FieldError);
  switch (t) {
    case 1000: case 1001: case 1004: case 1008: case 1029: return ftInteger;
    case 1002: case 1003: case 1006: return ftSmallint;
    case 1005: return ftLargeint;
    case 1007: return ftWord;
    case 1009: case 1010: case 1011: case 1012: case 1013: case 1014: return ftFloat;
    case 1015: return ftCurrency;
    case 1021: return ftMemo;
    case 1022: case 1046: return ftDate;
    case 1023: case 1027: case 1028: case 1034: case 1035: return ftBoolean;
    case 1026: return ftTimeStamp;
    case 1036: return ftTime;
    case 1040: return ftDateTime;
    // A number in range without a case of its own, such as 1018, becomes text without an error.
    default: return ftString;
  }
}

int MapFrameworkFieldToPerField(TFieldType f) {
  switch (f) {
    case ftString: return 1018;
    case ftSmallint: return 1003;
    case ftInteger: case ftAutoInc: return 1000;
    case ftWord: return 1007;
    case ftBoolean: return 1023;
    case ftFloat: return 1011;
    case ftCurrency: return 1015;
    case ftDate: return 1022;
    case ftTime: return 1036;
    case ftDateTime: return 1040;
    // Both types share 1021, which maps back to ftMemo, so ftBytes does not survive a round trip.
    case ftBytes: case ftMemo: return 1021;
    case ftLargeint: return 1005;
    case ftTimeStamp: return 1026;
    default: DbError("Map field type error [%d]", {static_cast<int>(f)}, dberr::FieldError);
  }
}

}  // namespace zv
