// Units of measure ("INUNITS.DAT") and the item unit-code links ("INUCLINK.DAT"): an item is stocked
// and priced in its base unit; a link says how many base units one alternative unit (a box, a
// pallet) holds.
#pragma once

#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INUNITS_FIELDS(F)                    \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(Code, idtZString, 11)                       \
  F(Description, idtZString, 31)                \
  F(SubUnit, idtZString, 11)                    \
  F(RegistrationTimeMultiply, idtDouble, 8)     \
  F(RegistrationDayMultiply, idtDouble, 8)      \
  F(UBLUnit, idtZString, 11)                    \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INUCLINK_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(ItemCode, idtZString, 21)                   \
  F(UnitCode, idtZString, 11)                   \
  F(UnitQuantity, idtDouble, 8)                 \
  F(DefaultSaleQuantity, idtDouble, 8)          \
  F(UnitPriceRatio, idtDouble, 8)               \
  F(NetWeight, idtDouble, 8)                    \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInUnitsLayout;             // INUNITS, table id 9219
extern const TzvTableLayout kInItemUnitCodeLinkLayout;  // INUCLINK, table id 9263

ZV_LAYOUT_OBJECT(InUnitsObject, kInUnitsLayout, ZV_INUNITS_FIELDS)
ZV_LAYOUT_OBJECT(INItemUnitCodeObject, kInItemUnitCodeLinkLayout, ZV_INUCLINK_FIELDS)

extern const TzvTableClassInfo k_TTableInUnitsClass;
extern const TzvTableClassInfo k_TTableInItemUnitCodeLinkClass;

class _TTableINItems;

// The units of measure; index 1 is Code. An empty code is refused on validation.
class _TTableInUnits : public TzvRecordTable<InUnitsObject> {
public:
  static constexpr int kByCode = 1;
  explicit _TTableInUnits(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// The item unit-code links; index 1 is (ItemCode, UnitCode), one link per item and unit. Each row
// shows the item's price 1, price 1 with VAT, cost price and stock on hand per unit of the link,
// read through a private item table of its own (on the table's database, opened on first refresh).
class _TTableInItemUnitCodeLink : public TzvRecordTable<INItemUnitCodeObject> {
public:
  static constexpr int kByItemCodeUnitCode = 1;

  explicit _TTableInItemUnitCodeLink(TzvDatabase* database = nullptr);
  ~_TTableInItemUnitCodeLink() override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;

private:
  std::unique_ptr<_TTableINItems> fItems;
};

}  // namespace zv
