// Record layout of the installation-wide control values (SYSTEM folder): one value per key,
// optionally narrowed to a user, a computer or a company.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

#define ZV_CONTROLVALUES_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(Key, idtZString, 41)           \
  F(StringValue, idtZString, 256)  \
  F(IntValue, idtInteger, 4)       \
  F(FloatValue, idtDouble, 8)      \
  F(BoolValue, idtBoolean, 1)      \
  F(UserId, idtZString, 21)        \
  F(ComputerName, idtZString, 41)  \
  F(CompanyId, idtZString, 9)      \
  F(Comment, idtZString, 81)       \
  F(Filler, idtByte, 40)

extern const TzvTableLayout kControlValuesLayout;  // CTRLVALU, table id 16131

class ControlValuesObject : public TFieldsBaseObject {
public:
  ControlValuesObject() : TFieldsBaseObject(kControlValuesLayout) {}
  ZV_RECORD_SLOTS(ZV_CONTROLVALUES_FIELDS)
};

}  // namespace zv
