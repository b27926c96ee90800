// The item card table: one record per item of the company ("INITEMS.DAT"). Every price, unit,
// barcode, vendor, stock and sales record points to an item by its ItemCode.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/typed_value_map.h"
#include "tables/in/item_layouts.h"
#include "tables/in/price_log.h"
#include "tables/record_table.h"

namespace zv {

extern const TzvTableClassInfo k_TTableINItemsClass;
class _TTableInBarCode;

// "INITEMS.DAT" in the company folder, table id 9216, default records in use. Index 1 is ItemCode,
// 3 (Group, ItemCode), 8 AliasItemCode, 12 Variation. When its fields are made it points the code
// fields at the tables they look up, hides the fields the company's settings leave out, and keeps
// ItemCode, Inactive and ItemClass active whatever a caller switches off. Opening reads company
// settings through the table's database, which must be the facade. Used on the thread of its
// database.
class _TTableINItems : public TzvRecordTable<InItemObject>, public TzvTypedValueMap {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByItemCode = 1;
  static constexpr int kByAliasItemCode = 8;
  static constexpr int kByVariation = 12;

  explicit _TTableINItems(TzvDatabase* database = nullptr);

  // The field of sales price 1, 2 or 3 without VAT (GetUnitPrice) or with it
  // (GetUnitPriceWithTax) of the open table. Any other index raises EzvDatabaseError 10013.
  TzvField& GetUnitPrice(int32_t index);
  TzvField& GetUnitPriceWithTax(int32_t index);
  // Price 1, 2 or 3 of the card plus the VAT of SalesTaxCode, rounded to the decimals of
  // `currency`. The index is checked as GetUnitPrice checks it.
  double GetCalcPriceWithTax(const std::string& currency, int32_t index);
  // Price 1, 2 or 3 of the item in `currency` (0 when it has none there or currencies are not in
  // use), and that price plus the VAT of SalesTaxCode rounded to the currency's decimals. The
  // index is checked against UnitPrice1 (10013).
  double GetCurrencyUnitPrice(const std::string& currency, int32_t index);
  double GetCurrencyUnitPriceWithTax(const std::string& currency, int32_t index);
  // Whether the item has a price row in `currency`; false while currencies are not in use.
  bool HasCurrencyPrice(const std::string& currency);

  // With true, item numbers looked up on index 1 also find the item of a barcode (Findkey).
  void SetLookupInBarcode(bool value);
  bool LookupInBarcode() const { return fLookupInBarcode; }
  // Stands on the item of `code` unless it stands there already: by number on index 1, else, with
  // barcode lookup on, on index 8 by the item's own barcode. On a miss it stands where the seek
  // left it. The lines of sales and purchase orders read their item this way.
  InItemObject& ItemOfCode(const std::string& code);
  // The barcode table items are looked up in, on the barcode last found; nullptr while no barcode
  // lookup was switched on.
  _TTableInBarCode* BarcodeCompanion() const;
  // The engine's Findkey; when that fails on index 1 with a first value, and barcode lookup is
  // switched on or the controls are not disabled, and the barcode table is open here, the item
  // of the barcode with that value.
  bool Findkey(const std::vector<Variant>& keyValues) override;
  // On ItemCode alone: Findkey on index 1 with barcode lookup on; the index and the switch are
  // restored afterwards. Any other fields: the engine's Locate.
  // (Hides the engine's Locate, which is not virtual: callers reach it through this class.)
  bool Locate(const std::string& keyFields, const std::vector<Variant>& keyValues);
  // A value typed into ItemCode that is a barcode (the card's barcode table, made if needed)
  // becomes that barcode's item number before it is stored; any other field or value stays as it
  // is. The engine calls it for a value typed into a field (its text set).
  void MapFieldData(const TzvField& field, Variant& value) override;

  // Maps a sales VAT code typed in the sibling system's coding to this company's VAT category
  // (by its Number or its KvortaTaxCode), then sets the posting groups and purchase VAT code its
  // code stands for. Raises 10033 (text 3018342) for a code no category maps. Only in edit or
  // insert state.
  void FindKvortaTaxCodes();

  // The three price-with-stay-fee fields: price n with VAT plus the fee with VAT of the item's
  // overnight-stay fee item (hotel-stay items only), left unmodified.
  void CalculatePriceWithHotelStayFee();

  // Whether the record may be stored: every broken rule is reported (all are errors), through
  // the engine's validation messages. Reads the shared item, VAT, account and posting-group
  // tables of the database.
  void Validate(std::vector<std::string>* warningMessage) override;

  // False, with the reason, while stock transactions or document lines name the item
  // (InItems_CanDelete). The delete refuses the same, whoever calls it.
  bool CanDelete(std::string& errorText) override;

  // Gives the item a row in every warehouse it has none in.
  void CreateItemInAllWarehouses(const std::string& itemCode);

  // The source of the next price change and the purchase terms of the next log row; a caller
  // (the goods-receipt journal) sets them before it posts the item. Cleared by every post of an
  // edited item.
  TzvPriceLogState PriceLog;
  // Posting creates the item group when it is missing.
  bool CreateGroupOnPost = false;
  // Typed sales VAT codes are in the sibling system's coding (FindKvortaTaxCodes).
  bool MapKvortaTaxCode = false;
  // Handed to the database's item-manual-edit flag while prices are recalculated.
  bool INItemManualEdit = false;
  // Hears of each sales line a changed item group is written to by the post.
  std::function<void(TzvTable& sender)> OnUpdateChangeEvent;
  // The warehouse the stock fields are restricted to (all when empty).
  std::string WarehouseRestrictTo;

protected:
  // Post of an inserted or edited item in one transaction with the price log, the item group,
  // the cost price with VAT, the barcode of an EAN item number, a changed group written to the
  // sales lines, the rows typed into the entry fields, the default warehouse row, rows in every
  // warehouse, the vendor link of the publisher mode, the picture link and the memo fields. A
  // failing step rolls all back.
  void InternalPost() override;
  // Delete of the item with its currency prices, picture link, barcodes, warehouse rows, price
  // log, vendor rows, batch numbers, memos and unit links, in one transaction. Refused (zv::Exception
  // with CanDelete's reason) while stock transactions or document lines name the item.
  void InternalDelete() override;
  void DoCreateFields() override;
  // A new item: unit and sales quantities 1, FIFO, discount and negative stock allowed, purchase
  // factor 1, and the company's default VAT categories and posting groups ("S001" and "I001"
  // when it has none). With unit-code links in use the unit fields start empty.
  void DoOnNewRecord() override;
  // The stock, VAT, medicine, discount and entry fields, then the memo, flag and hotel-stay
  // lookup fields.
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  // Reactions to a typed field: entry lists, sibling VAT mapping, hotel-stay entry, price
  // recalculation, web condition; and in vendor-as-publisher mode the vendor copies.
  void DoFieldChange(TzvField& field) override;
  // Nothing typed into the entry fields is created.
  void InternalCancel() override;

private:
  // A post changing the item's number, with the item held: raises the delete guard's refusal when
  // the item is in use, else gives the rows its delete takes by number the new number.
  void RefuseCodeChangeUnderStock();
  void SetLookupTargets(bool unitCodeLinks);
  void HideFieldsBySettings(bool unitCodeLinks);
  void HideClosedPrices();
  void SetLabelsAndDecimals();
  void ComputeFigures();
  void ClearTypedMarks();
  void ReactToPriceField(TzvField& field);
  void CopyPublisherFields(TzvField& field);
  // Steps of the post: the rows typed into the entry fields and the picture link.
  void CreateBarcodes();
  void CreateVendors();
  void CreateWarehouse();
  void CreateDefaultWarehouse(const std::string& itemCode);
  void CreatePicture(const std::string& typedPath);
  TzvTable& BarcodeTable();

  // Codes typed into the entry fields since the last post or cancel, without repeats.
  std::vector<std::string> fBarcodesCreateList, fVendorCreateList, fWarehouseCreateList;
  std::unique_ptr<TzvTable> fBarcodes;
  bool fLookupInBarcode = false;
  bool fInBarcodeLookup = false;
  bool fChangingUnitPriceHotelStayFee = false;
};

// Holds the rows of the items `itemCodes` of `items` (each once, in the order of their codes) until
// the transaction ends, waiting while another user holds one, and leaves `items` on the last one,
// read afresh. Every write of an item's figure rows (stock, sales totals) is made under its item,
// so that those rows are made and added to by one user at a time (a row made by two users at once
// failed the second commit on its key), and two users moving figures between the same items in
// opposite directions wait for each other in turn instead of each holding a row the other waits
// for. An empty code is passed by; the code of an item that is not there is held instead of its
// row (a key-value hold on the register), so that its figure rows too are made by one user.
void HoldItemRows(_TTableINItems& items, std::vector<std::string> itemCodes);

}  // namespace zv
