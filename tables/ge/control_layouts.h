// Record layouts of a company's settings and running numbers: control numbers, control strings,
// number series (one row per key) and the per-user control values.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

// This one list is expanded twice, into the layout's field declarations and into the record
// object's slots. A change here reaches both, which keeps them in the same order.
#define ZV_GECONTROLNUMBERS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Key, idtZString, 41)              \
  F(Number, idtInteger, 4)            \
  F(Comment, idtZString, 81)          \
  F(FloatNumber, idtDouble, 8)

#define ZV_GECONTROLSTRINGS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Key, idtZString, 41)              \
  F(Text, idtZString, 256)            \
  F(Comment, idtZString, 81)

// Unlike the other fields here, Filler declares a size larger than its element type: 20 for a byte
// field.
#define ZV_GENUMBERS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)   \
  F(Key, idtZString, 41)       \
  F(Number, idtInteger, 4)     \
  F(Comment, idtZString, 81)   \
  F(Filler, idtByte, 20)

// Has a separate column for each value type, so a reader must know which one a given Key uses.
#define ZV_GEUSERSCONTROLVALUES_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Key, idtZString, 41)                  \
  F(UserId, idtZString, 21)               \
  F(IntegerValue, idtInteger, 4)          \
  F(BooleanValue, idtBoolean, 1)          \
  F(DoubleValue, idtDouble, 8)            \
  F(StringValue, idtZString, 256)         \
  F(Comment, idtZString, 81)

// These declarations must be seen where the layouts are defined, since a namespace-scope const is
// otherwise local to its source file.
extern const TzvTableLayout kGeControlNumbersLayout;       // GECTRLN, table id 10245
extern const TzvTableLayout kGeControlStringsLayout;       // GECTRLS, table id 10246
extern const TzvTableLayout kGeNumbersLayout;              // GENUMBER, table id 10247
extern const TzvTableLayout kGeUsersControlValuesLayout;   // GECTRLU, table id 10423

// The layout given to the base and the macro given to the slots must belong to the same table; the
// same pairing holds for the classes below.
class GeControlNumbersObject : public TFieldsBaseObject {
public:
  GeControlNumbersObject() : TFieldsBaseObject(kGeControlNumbersLayout) {}
  ZV_RECORD_SLOTS(ZV_GECONTROLNUMBERS_FIELDS)
};

class GeControlStringsObject : public TFieldsBaseObject {
public:
  GeControlStringsObject() : TFieldsBaseObject(kGeControlStringsLayout) {}
  ZV_RECORD_SLOTS(ZV_GECONTROLSTRINGS_FIELDS)
};

class GeNumbersObject : public TFieldsBaseObject {
public:
  GeNumbersObject() : TFieldsBaseObject(kGeNumbersLayout) {}
  ZV_RECORD_SLOTS(ZV_GENUMBERS_FIELDS)
};

// One object stands for one user's row of a Key, so UserId has to be set along with Key to
// identify it.
class GeUsersControlValuesObject : public TFieldsBaseObject {
public:
  GeUsersControlValuesObject() : TFieldsBaseObject(kGeUsersControlValuesLayout) {}
  ZV_RECORD_SLOTS(ZV_GEUSERSCONTROLVALUES_FIELDS)
};

}  // namespace zv
