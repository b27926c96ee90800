// Record layout of the installation-wide control values (SYSTEM folder): one value per key,
// optionally narrowed to a user, a computer or a company.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

#define ZV_CONTROLVALUES_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(Key, 1018, 41)                 \
  F(StringValue, 1018, 256)        \
  F(IntValue, 1000, 4)             \
  F(FloatValue, 1011, 8)           \
  F(BoolValue, 1023, 1)            \
  F(UserId, 1018, 21)              \
  F(ComputerName, 1018, 41)        \
  F(CompanyId, 1018, 9)            \
  F(Comment, 1018, 81)             \
  F(Filler, 1006, 40)

extern const TzvTableLayout kControlValuesLayout;  // CTRLVALU, table id 16131

class ControlValuesObject : public TFieldsBaseObject {
public:
  ControlValuesObject() : TFieldsBaseObject(kControlValuesLayout) {}
  ZV_RECORD_SLOTS(ZV_CONTROLVALUES_FIELDS)
};

}  // namespace zv
