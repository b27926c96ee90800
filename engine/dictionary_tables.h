// The three dictionary tables of the SYSTEM folder (tables, their fields, and field settings per
// company and user): their declared layouts and record objects. Their definition file name is "#":
// tables open with the fields declared here.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

// Each field list is a macro that applies its parameter F to one entry per field, so a field's
// name, type and byte size are written once and expanded wherever the list is passed. A record
// object pairs two things: its constructor hands the table's shared layout to TFieldsBaseObject,
// and ZV_RECORD_SLOTS expands the matching list inside the class.
#define ZV_TABLEDEF_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)   \
  F(TableId, idtInteger, 4)    \
  F(TableName, idtZString, 41) \
  F(DisplayName, idtZString, 41) \
  F(TranslateId, idtInteger, 4) \
  F(IdtableName, idtZString, 41) \
  F(TableClass, idtZString, 41)

// A zero-terminated text keeps its size less one, so FieldName at 31 holds 30 characters. FIELDSET
// declares TableId, FieldName and DisplayName with these same types and sizes; change them
// together, or a name that fits one table is too long for the other.
#define ZV_FIELDDEF_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)   \
  F(TableId, idtInteger, 4)    \
  F(FieldName, idtZString, 31) \
  F(DisplayName, idtZString, 41) \
  F(TypeOfField, idtInteger, 4) \
  F(OffsetOfField, idtInteger, 4) \
  F(SizeOfField, idtInteger, 4) \
  F(IsArrayElement, idtBoolean, 1) \
  F(ComboTypeKey, idtInteger, 4) \
  F(DisplayWidth, idtSmallInt, 2) \
  F(TranslateId, idtInteger, 4)

// Captions are UTF-8 bytes. The literal is split before "flun" and "fluskilyr" because a hex
// escape takes in every hex digit after it, and f is one: unsplit, \xB6f would be a single
// out-of-range escape.
#define ZV_FIELDSET_FIELDS(F)                                                          \
  ZV_SIMPLE_RECORD_HEADER(F)                                                           \
  F(TableId, idtInteger, 4, 0, false, "T\xC3\xB6" "flun\xC3\xBAmer", 3041157)          \
  F(FieldName, idtZString, 31, 0, false, "Sv\xC3\xA6\xC3\xB0i", 3041158)               \
  F(DisplayName, idtZString, 41, 0, false, "Heiti sv\xC3\xA6\xC3\xB0is", 3041159)      \
  F(Company, idtZString, 9, 0, false, "Fyrirt\xC3\xA6ki", 3041160)                     \
  F(User, idtZString, 21, 0, false, "Notandi", 3041161)                                \
  F(RangeValue, idtInteger, 4, 0, false, "T\xC3\xB6" "fluskilyr\xC3\xB0i", 3041162)    \
  F(Hidden, idtBoolean, 1, 0, false, "Fali\xC3\xB0", 3041329)                          \
  F(InputRepeat, idtBoolean, 1, 0, false, "Endurtaka", 3041163)                        \
  F(InputJumpOver, idtBoolean, 1, 0, false, "Hlaupa yfir", 3041164)                    \
  F(InputSpecialFlag, idtInteger, 4, 0, false, "S\xC3\xA9rfl\xC3\xB6gg", 3041165)      \
  F(InputMaxLength, idtInteger, 4, 0, false, "H\xC3\xA1markslengd inntaks", 3041166)   \
  F(Mandatory, idtBoolean, 1, 0, false, "Skilyrt", 3047628)

// A namespace-scope const is private to its source file by default; extern makes these single
// shared objects.
extern const TzvTableLayout kTableDefLayout;   // TABLEDEF, table id 12128
extern const TzvTableLayout kFieldDefLayout;   // FIELDDEF, table id 12129
extern const TzvTableLayout kFieldSetLayout;   // FIELDSET, table id 12130

class TableDefObject : public TFieldsBaseObject {
public:
  // Nothing in this class checks that the layout and the slot list belong to the same table, so
  // change them as a pair.
  TableDefObject() : TFieldsBaseObject(kTableDefLayout) {}
  ZV_RECORD_SLOTS(ZV_TABLEDEF_FIELDS)
};

class FieldDefObject : public TFieldsBaseObject {
public:
  FieldDefObject() : TFieldsBaseObject(kFieldDefLayout) {}
  ZV_RECORD_SLOTS(ZV_FIELDDEF_FIELDS)
};

class FieldSetObject : public TFieldsBaseObject {
public:
  FieldSetObject() : TFieldsBaseObject(kFieldSetLayout) {}
  // The macro that receives these entries must accept seven arguments here, against three in the
  // other two tables' own entries.
  ZV_RECORD_SLOTS(ZV_FIELDSET_FIELDS)
};

}  // namespace zv
