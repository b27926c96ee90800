// An item's three sales prices in a foreign currency ("INCUPRIC.DAT"), one row per item and
// currency, each shown beside its prices with the item's sales VAT.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INCUPRIC_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(InItemRecordId, idtLongInt, 4)              \
  F(CurrencyCode, idtZString, 4)                \
  F(Price1, idtDouble, 8)                       \
  F(Price2, idtDouble, 8)                       \
  F(Price3, idtDouble, 8)                       \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInCurrencyPriceLayout;  // INCUPRIC, table id 9237

ZV_LAYOUT_OBJECT(InCurrencyPriceObject, kInCurrencyPriceLayout, ZV_INCUPRIC_FIELDS)

extern const TzvTableClassInfo k_TTableInCurrencyPriceClass;

// Index 1 is (InItemRecordId, CurrencyCode). The currency is kept in upper case; a price with VAT
// typed in sets the price without VAT by the item's sales VAT percent. Prices 2 and 3 are hidden
// while the company does not use them.
class _TTableInCurrencyPrice : public TzvRecordTable<InCurrencyPriceObject> {
public:
  static constexpr int kByInItemRecordIdCurrencyCode = 1;

  explicit _TTableInCurrencyPrice(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;

private:
  double VatFactor();
  void FillPricesWithTax();
  bool fChangingUnitPrice = false;
};

}  // namespace zv
