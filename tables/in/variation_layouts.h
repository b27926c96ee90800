// Record layout of the variation transactions (INVATRAN): one row per variation of a document
// record, keyed on the document's table id, record id and line number. Declared once here; the
// item-variation base binds its record object to it and mkinstall writes its files from it.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

#define ZV_INVARIATIONTRANS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(MasterTableId, 1004, 4)           \
  F(MasterTableRecId, 1004, 4)        \
  F(MasterTableLineId, 1004, 4)       \
  F(SubGroup1, 1018, 11)              \
  F(SubGroup2, 1018, 11)              \
  F(SubGroup3, 1018, 11)              \
  F(SubGroup4, 1018, 11)              \
  F(Quantity, 1011, 8)                \
  F(InventOnHand, 1011, 8)            \
  F(NetWeight, 1011, 8)               \
  F(NumberOfPackages, 1011, 8)        \
  F(UnitVolume, 1011, 8)              \
  F(CountedQuantity, 1011, 8)         \
  F(QuantityDelivered, 1011, 8)       \
  F(ItemCode, 1018, 21)               \
  F(Warehouse, 1018, 5)               \
  F(TransType, 1029, 1, 296)

extern const TzvTableLayout kINVariationTransLayout;  // INVATRAN, table id 9256

// A variation row of a document record. Index 1 is (MasterTableId, MasterTableRecId,
// MasterTableLineId).
class INVariationTransObject : public TFieldsBaseObject {
public:
  INVariationTransObject() : TFieldsBaseObject(kINVariationTransLayout) {}
  ZV_RECORD_SLOTS(ZV_INVARIATIONTRANS_FIELDS)
};

}  // namespace zv
