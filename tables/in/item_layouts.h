// Record layout of the item cards (INITEMS) as far as the document bases read them: the item's
// name, whether it is tracked by serial number and in which variation set it is kept. The items
// module completes the card with its prices, units and stock fields.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

#define ZV_INITEMS_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(ItemCode, 1018, 21)            \
  F(Description, 1018, 31)         \
  F(AliasItemCode, 1018, 21)       \
  F(ItemClass, 1029, 1)            \
  F(Inactive, 1023, 1)             \
  F(UseSerialNumbers, 1023, 1)     \
  F(Variation, 1018, 11)

extern const TzvTableLayout kInItemsLayout;  // INITEMS, table id 9216

// An item card. Index 1 is ItemCode.
class InItemObject : public TFieldsBaseObject {
public:
  InItemObject() : TFieldsBaseObject(kInItemsLayout) {}
  ZV_RECORD_SLOTS(ZV_INITEMS_FIELDS)
};

}  // namespace zv
