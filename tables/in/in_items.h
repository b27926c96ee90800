// The item card table: one record per item of the company ("INITEMS.DAT"). Every price, unit,
// barcode, vendor, stock and sales record points to an item by its ItemCode.
#pragma once

#include "tables/in/item_layouts.h"
#include "tables/in/price_log.h"
#include "tables/record_table.h"

namespace zv {

extern const TzvTableClassInfo k_TTableINItemsClass;

// "INITEMS.DAT" in the company folder, table id 9216, default records in use. Index 1 is ItemCode,
// 3 (Group, ItemCode), 8 AliasItemCode, 12 Variation. When its fields are made it points the code
// fields at the tables they look up, hides the fields the company's settings leave out, and keeps
// ItemCode, Inactive and ItemClass active whatever a caller switches off. Opening reads company
// settings through the table's database, which must be the facade. Used on the thread of its
// database.
class _TTableINItems : public TzvRecordTable<InItemObject> {
public:
  explicit _TTableINItems(TzvDatabase* database = nullptr);

  // The field of sales price 1, 2 or 3 without VAT (GetUnitPrice) or with it
  // (GetUnitPriceWithTax) of the open table. Any other index raises EzvDatabaseError 10013.
  TzvField& GetUnitPrice(int32_t index);
  TzvField& GetUnitPriceWithTax(int32_t index);

  // Whether the record may be stored: every broken rule is reported (all are errors), through
  // the engine's validation messages. Reads the shared item, VAT, account and posting-group
  // tables of the database.
  void Validate(std::vector<std::string>* warningMessage) override;

  // Gives the item a row in every warehouse it has none in.
  void CreateItemInAllWarehouses(const std::string& itemCode);

  // The source of the next price change and the purchase terms of the next log row; a caller
  // (the goods-receipt journal) sets them before it posts the item. Cleared by every post of an
  // edited item.
  TzvPriceLogState PriceLog;
  // Posting creates the item group when it is missing.
  bool CreateGroupOnPost = false;

protected:
  // Post of an inserted or edited item in one transaction with the price log, the item group,
  // the cost price with VAT, the barcode of an EAN item number, rows in every warehouse and the vendor link of the publisher mode. A failing step rolls all back.
  void InternalPost() override;
  // Delete of the item with its currency prices, picture link, barcodes, warehouse rows, price
  // log, vendor rows, batch numbers, memos and unit links, in one transaction. Stock and document
  // lines are not touched: callers ask CanDelete first.
  void InternalDelete() override;
  void DoCreateFields() override;
  // A new item: unit and sales quantities 1, FIFO, discount and negative stock allowed, purchase
  // factor 1, and the company's default VAT categories and posting groups ("S001" and "I001"
  // when it has none). With unit-code links in use the unit fields start empty.
  void DoOnNewRecord() override;

private:
  void SetLookupTargets(bool unitCodeLinks);
  void HideFieldsBySettings(bool unitCodeLinks);
};

}  // namespace zv
