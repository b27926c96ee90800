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
  F(MasterTableId, idtLongInt, 4)     \
  F(MasterTableRecId, idtLongInt, 4)  \
  F(MasterTableLineId, idtLongInt, 4) \
  F(SubGroup1, idtZString, 11)        \
  F(SubGroup2, idtZString, 11)        \
  F(SubGroup3, idtZString, 11)        \
  F(SubGroup4, idtZString, 11)        \
  F(Quantity, idtDouble, 8)           \
  F(InventOnHand, idtDouble, 8)       \
  F(NetWeight, idtDouble, 8)          \
  F(NumberOfPackages, idtDouble, 8)   \
  F(UnitVolume, idtDouble, 8)         \
  F(CountedQuantity, idtDouble, 8)    \
  F(QuantityDelivered, idtDouble, 8)  \
  F(ItemCode, idtZString, 21)         \
  F(Warehouse, idtZString, 5)         \
  F(TransType, idtCombo, 1, 296)

extern const TzvTableLayout kINVariationTransLayout;  // INVATRAN, table id 9256

// A variation row of a document record. Index 1 is (MasterTableId, MasterTableRecId,
// MasterTableLineId).
class INVariationTransObject : public TFieldsBaseObject {
public:
  INVariationTransObject() : TFieldsBaseObject(kINVariationTransLayout) {}
  ZV_RECORD_SLOTS(ZV_INVARIATIONTRANS_FIELDS)
};

}  // namespace zv
