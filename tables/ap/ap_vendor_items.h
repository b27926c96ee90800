// A vendor's own item list: the vendor's description, list price, discount and tax rate of an
// item, one record per vendor and item.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APVENDORIN_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Vendor, idtZString, 13)                  \
  F(ItemCode, idtZString, 21)                \
  F(ItemDescription, idtZString, 41)         \
  F(ItemListPrice, idtDouble, 8)             \
  F(ItemDiscount, idtDouble, 8)              \
  F(ItemTaxRate, idtDouble, 8)               \
  F(ItemUnitCode, idtZString, 6)             \
  F(ItemCurrencyCode, idtZString, 5)         \
  F(ISBN, idtZString, 31)                    \
  F(Author, idtZString, 31)                  \
  F(Publisher, idtZString, 31)               \
  F(Group, idtZString, 7)                    \
  F(BarCode, idtZString, 21)                 \
  F(ItemUnitQuantity, idtDouble, 8)          \
  F(Filler, idtByte, 68)

extern const TzvTableLayout kAPVendorInLayout;  // APVENDIN, table id 8724, 409 bytes

ZV_LAYOUT_OBJECT(APVendInObject, kAPVendorInLayout, ZV_APVENDORIN_FIELDS)

extern const TzvTableClassInfo k_TTableAPVendorInClass;

// "APVENDIN.DAT", index 2 (Vendor, ItemCode); Vendor is right-justified. A vendor has one row
// per item: a second row of the same vendor and item is refused, also when two users add it at
// once (asked again at the write). Used on the thread of its
// database.
class _TTableAPVendorIn : public TzvRecordTable<APVendInObject> {
public:
  static constexpr int kByVendorItemCode = 2;  // Vendor, ItemCode

  explicit _TTableAPVendorIn(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalPost() override;

private:
  // The words refusing a second row of the vendor and item, or none.
  std::string TakenItemRefusal();
};

}  // namespace zv
