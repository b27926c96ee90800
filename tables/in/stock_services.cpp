// Stock on hand per variation (the variation stock rows of an item's warehouse rows, taken back to
// a date through the variation rows of the later stock transactions), and the cascade of a
// document's serial transactions.
#include "tables/in/stock_services.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/variations.h"
#include "dataset/variant.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/record_cascades.h"
#include "tables/in/bin_barcodes.h"
#include "tables/in/bin_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_ports.h"
#include "tables/in/in_trans.h"
#include "tables/in/serial_services.h"
#include "tables/in/serial_tables.h"
#include "tables/in/variation_trans.h"
#include "tables/in/variation_layouts.h"
#include "tables/in/warehouse_stock_layouts.h"
#include "engine/selection_list.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "foundation/machine_identity.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/stock_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/batch_tables.h"
#include "tables/in/item_usage.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "tables/in/in_ports_for_ar.h"
#include "tables/in/in_ports_for_base.h"
#include "tables/in/in_ports_for_ge.h"
#include "tables/in/in_ports_for_gl.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The key values of an item, with its warehouse when one is given.
std::vector<Variant> ItemKey(const std::string& itemCode, const std::string& warehouse) {
  // With no warehouse the key holds the item alone, so a range on it spans the item's rows in
  // every warehouse; with one it narrows to that warehouse. Callers pass their optional warehouse
  // straight through.
  if (warehouse.empty()) return {Variant(itemCode)};
  return {Variant(itemCode), Variant(warehouse)};
}

// A field of a table opened without a record object; the dataset raises for a missing one.
TzvField& Field(TzvTable& table, const char* name) {
  return static_cast<TzvField&>(*table.FieldByName(name));
}

}  // namespace

// Walks the item's warehouse rows, adds the variation stock held under each, and, when dateTo is
// given, undoes the variation movements dated after it. The caller owns the collection. A dateTo
// of 0 means stock as it stands now. Transactions of the head skipHeadId are not undone, so their
// effect stays in the figures.
std::unique_ptr<TVariationCollection> InVentOnHandVariation(TzvDefaultDatabase& db,
                                                            const std::string& itemCode,
                                                            const std::string& warehouse,
                                                            uint32_t dateTo, int32_t skipHeadId) {
  auto result = std::make_unique<TVariationCollection>();
  std::unique_ptr<TzvTable> itemWarehouse, variationStock;
  std::unique_ptr<TFieldsBaseObject> itemWarehouseObj, variationStockObj;
  CreateOpenTable(&db, itemWarehouse, IDTABLEINITEMWAREHOUSE, itemWarehouseObj,
                  [] { return std::make_unique<InItemWarehouseObject>(); });
  CreateOpenTable(&db, variationStock, IDTABLEINVARIATIONITEMWAREHOUSE, variationStockObj,
                  [] { return std::make_unique<INVariationItemWareHouseObject>(); });
  // These references read whichever row their table stands on, so the loops below move the tables
  // and read the same two objects again.
  auto& row = static_cast<InItemWarehouseObject&>(*itemWarehouseObj);
  auto& stock = static_cast<INVariationItemWareHouseObject&>(*variationStockObj);
  // The stock transactions and their variation rows are needed only to go back to a date.
  std::unique_ptr<TzvTable> stockTrans, variationTrans;
  std::unique_ptr<TFieldsBaseObject> variationTransObj;

  itemWarehouse->SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  itemWarehouse->SetRange(ItemKey(itemCode, warehouse));
  variationStock->SetIndexNumber(_TTableINVariationItemWareHouse::kByItemWareHouseRecordIdSubGroup1SubGroup2);
  for (itemWarehouse->First(); !itemWarehouse->Eof(); itemWarehouse->Next()) {
    // The variation stock hangs on the record id of the warehouse row, so the range must be set
    // anew for each of them.
    variationStock->SetRange({Variant(row.RecordId->AsInteger())});
    for (variationStock->First(); !variationStock->Eof(); variationStock->Next()) {
      const double onHand = stock.Quantity->AsFloat();
      result->AddVariationItem(stock.SubGroup1->AsString(), stock.SubGroup2->AsString(), onHand,
                               stock.QuantityOnBackOrders->AsFloat(), onHand, false);
    }
    if (dateTo == 0) continue;
    // Opened at the first warehouse row that needs them and reused for the later ones; a call
    // without a date, or for an item with no warehouse rows, never opens them.
    if (!stockTrans) {
      CreateOpenTable(&db, stockTrans, IDTABLEINTRANSACTIONS);
      CreateOpenTable(&db, variationTrans, IDTABLEINVARIATIONITEMTRANS, variationTransObj,
                      [] { return std::make_unique<INVariationTransObject>(); });
      stockTrans->SetIndexNumber(_TTableINTrans::kByItemCodeWarehouseJournalDate);
      variationTrans->SetIndexNumber(_TTableINVariationTrans::kByMasterTableIdMasterTableRecIdMasterTableLineId);
    }
    // Taken inside the loop because the record object does not exist until the block above has
    // run.
    auto& trans = static_cast<INVariationTransObject&>(*variationTransObj);
    TzvField& transId = Field(*stockTrans, "RecordId");
    TzvField& transHead = Field(*stockTrans, "HeadId");
    const std::string rowWarehouse = row.Warehouse->AsString();
    // Packed dates order as numbers, so one past the date starts the day after it.
    stockTrans->SetRange(
        {Variant(itemCode), Variant(rowWarehouse), Variant(static_cast<int32_t>(dateTo + 1))},
        {Variant(itemCode), Variant(rowWarehouse)});
    for (stockTrans->First(); !stockTrans->Eof(); stockTrans->Next()) {
      if (transHead.AsInteger() == skipHeadId) continue;
      // The key leaves out the line id, so the range takes in all variation rows of this stock
      // transaction.
      variationTrans->SetRange({Variant(IDTABLEINTRANSACTIONS), Variant(transId.AsInteger())});
      for (variationTrans->First(); !variationTrans->Eof(); variationTrans->Next()) {
        const double quantity = trans.Quantity->AsFloat();
        // The movement is added with its sign turned to take it back. With 10 on hand now and a
        // later row of -3, the call adds 3, which gives 13 at the end of dateTo; a later receipt
        // of 4 adds -4.
        result->AddVariationItem(trans.SubGroup1->AsString(), trans.SubGroup2->AsString(),
                                 -quantity, 0, quantity, true);
      }
    }
  }
  return result;
}

// Deletes the serial transactions linked to one document line. The three values fill the whole
// link key, table, record and line, so rows of the document's other lines stay.
void DeleteInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId,
                         int32_t linkToLineId) {
  TableDeleteTransactions(db, &k_TTableInSerialTransActionClass,
                          _TTableInSerialTransAction::kByLinkToTableLinkToRecordIdLinkToLineId,
                          {Variant(linkToTable), Variant(linkToRecordId), Variant(linkToLineId)});
}

// ---- defaults

namespace {

constexpr int32_t kMainWarehouse = 58;         // "IN-MAINWAREHOUSE"
constexpr int32_t kBatchNumberCounter = 24596;  // "IN-INBATCHAUTOMATICASSIGNMENTNUMBER"

// Passed in place of a batch number to InVentOnHandInBatch, it asks for the item's stock that lies
// in no batch.
constexpr const char* kEmptyBatch = "_EMPTYBATCH_";
// Passed in place of a batch number to CreateBatch, it asks for the next free number without
// making a batch.
constexpr const char* kJustReturnNextBatch = "_JUST_RETURN_NEXT_BATCH_";

// The day after a packed date; a month's last day gives day 32, which still sorts before the
// next month.
Variant DayAfter(uint32_t date) { return Variant(static_cast<int32_t>(date + 1)); }

// Sums a field over a range of a shared table (index, key), the range cancelled however it ends.
template <class F>
void ForRange(TzvTable& t, int index, const std::vector<Variant>& start, const std::vector<Variant>& end, F&& each) {
  // The index is chosen before the range, since the key values are read against it. The table is
  // left on this index afterwards, so the next user of a shared table has to set its own.
  t.SetIndexNumber(index);
  TzvTableState restore;
  // Registered before the range is set, so an exception from a callback does not leave a shared
  // table narrowed to this item for its next user.
  restore.OnExit([&] { t.CancelRange(); });
  if (end.empty())
    t.SetRange(start);
  else
    t.SetRange(start, end);
  // The callback gets no argument and reads the current row of t itself. A return in it skips to
  // the next row and does not end the walk, and it must not move t or change its range or index; a
  // nested walk needs another table.
  for (t.First(); !t.Eof(); t.Next()) each();
}

}  // namespace

// The code from the settings is kept on the database after the first read. The fallback by country
// is not kept, so the setting is asked again at the next call and takes over once it is filled in.
// A country outside the list gives an empty string.
std::string LocalCurrencyCode(TzvDefaultDatabase& db) {
  if (db.fLocalCurrency.empty()) db.fLocalCurrency = db.GetGeCtrlString(setting::kGeCompanyCurrencyCode);
  if (!db.fLocalCurrency.empty()) return db.fLocalCurrency;
  switch (db.SystemCountry()) {
    case _scIceland: return "ISK";
    case _scDenmark: return "DKK";
    case _scSweden: return "SEK";
    case _scEngland: return "GBP";
    case _scUSA: return "USD";
    default: return {};
  }
}

// The warehouse registered for this computer wins. A computer with no row, or a row with a blank
// warehouse, falls through to the main warehouse setting, or to the fixed code "BG1" when
// warehouses are not in use.
std::string GetDefaultWareHouse(TzvDefaultDatabase& db) {
  std::string result;
  TzvTable& stations = db.SharedTable(IDTABLEINCOMPUTERSINWAREHOUSE);
  stations.SetIndexNumber(_TTableInComputersInWarehouse::kByComputerName);
  if (stations.Findkey({Variant(GetTerminalName())})) result = Field(stations, "Warehouse").AsString();
  if (!result.empty()) return result;
  return InWarehouseVisible(db) ? db.GetGeCtrlString(kMainWarehouse) : "BG1";
}

void InstallStockDatabaseServices() {
  static std::once_flag once;
  // Later calls do nothing, so the set-up is added to the databases once however many callers
  // install the services.
  std::call_once(once, [] {
    AddDatabaseSetUp([](TzvDefaultDatabase& db) {
      // The hook lives on the database whose pointer it captures, so it must not be copied to
      // something that outlives that database.
      TzvDefaultDatabase* self = &db;
      db.OnGetDefaultWarehouse = [self] { return GetDefaultWareHouse(*self); };
    });
    InstallBinBarcodeHooks();
    InstallStockPortsForBase();
    InstallStockPortsForGeneral();
    InstallStockPortsForLedger();
    InstallStockPortsForReceivables();
  });
}

// ---- on hand

TzvInventOnHand InVentOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse) {
  TzvInventOnHand r;
  if (itemCode.empty()) return r;
  const bool warehousesInUse = InWarehouseVisible(db);
  TzvTable& rows = db.SharedTable(IDTABLEINITEMWAREHOUSE);
  TzvTable& warehouses = db.SharedTable(IDTABLEINWAREHOUSE);
  auto f = [&](const char* name) { return Field(rows, name).AsFloat(); };
  ForRange(rows, 1, ItemKey(itemCode, warehouse), {}, [&] {
    // With warehouses in use, a row counts when its warehouse is found in the register and is not
    // kept out of the total. This holds also when a single warehouse was asked for, so one marked
    // DisableInTotalSum gives nothing here, while InVentOnHandTotal still counts it.
    if (warehousesInUse) {
      warehouses.SetIndexNumber(_TTableInWarehouse::kByCode);
      if (!warehouses.Findkey({Variant(Field(rows, "Warehouse").AsString())})) return;
      if (Field(warehouses, "DisableInTotalSum").AsBoolean()) return;
    }
    r.InventOnHand += f("Quantity");
    r.InBackorders += f("QuantityOnBackOrders");
    r.InPOJournals += f("QuantityInPoJournals");
    r.InWOPJournals += f("QuantityWOP");
    r.InWOPJournalsPending += f("QuantityWOPPending");
    r.InPOJournalsUpdatedToIntrans += f("QuantityBookedInPoJournals");
    r.InPurchaseOrder += f("QuantityPoOrders");
  });
  return r;
}

// Returns the stock of the given warehouse, or of all when it is empty, and fills
// warehouseBreakDown with one line for each row whatever warehouse was asked for. With 5 in A and
// 3 in B, asking for A returns 5 and the text still lists both A:5 and B:3, the quantities written
// as the field displays them.
double InVentOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse,
                    std::string& warehouseBreakDown) {
  double onHand = 0;
  warehouseBreakDown.clear();
  TzvTable& rows = db.SharedTable(IDTABLEINITEMWAREHOUSE);
  ForRange(rows, 1, {Variant(itemCode)}, {}, [&] {
    const std::string rowWarehouse = Field(rows, "Warehouse").AsString();
    TzvField& quantity = Field(rows, "Quantity");
    if (warehouse.empty() || StringMin(warehouse, rowWarehouse) == 0) onHand += quantity.AsFloat();
    // The break goes before each line but the first, so the text does not end in an empty line.
    if (!warehouseBreakDown.empty()) warehouseBreakDown += "\n";
    warehouseBreakDown += rowWarehouse + ":" + quantity.DisplayText();
  });
  return onHand;
}

// Adds the quantity of the item's rows as they stand, with no look at the warehouse register, so
// closed or excluded warehouses are included.
double InVentOnHandTotal(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse) {
  double sum = 0;
  TzvTable& rows = db.SharedTable(IDTABLEINITEMWAREHOUSE);
  ForRange(rows, 1, ItemKey(itemCode, warehouse), {}, [&] { sum += Field(rows, "Quantity").AsFloat(); });
  return sum;
}

namespace {

// The warehouses come as a selection text rather than one code, so the range covers the whole item
// and each row is tested against the selection. It serves the plain and the batch stock alike, as
// both tables have the Warehouse and Quantity fields it reads.
double SumOverSelection(TzvDefaultDatabase& db, int32_t tableId, const std::string& itemCode,
                        const std::string& warehouses) {
  TSelectionList selection;
  selection.SetSelection(warehouses, vtString, false);
  double sum = 0;
  TzvTable& rows = db.SharedTable(tableId);
  ForRange(rows, 1, {Variant(itemCode)}, {}, [&] {
    if (selection.Valid(Field(rows, "Warehouse").AsString())) sum += Field(rows, "Quantity").AsFloat();
  });
  return sum;
}

}  // namespace

double GetInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouses) {
  return SumOverSelection(db, IDTABLEINITEMWAREHOUSE, itemCode, warehouses);
}

double GetInventOnHandInBatch(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouses) {
  return SumOverSelection(db, IDTABLEINITEMBATCHWAREHOUSE, itemCode, warehouses);
}

// Answers three questions by batchNumber: a batch gives that batch's stock, an empty string the
// item's whole stock, and the empty-batch marker the stock in no batch. The current figure is
// found first and then taken back to the end of toDate; a toDate of 0 leaves it as it is now.
double InVentOnHandInBatch(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& batchNumber,
                           uint32_t toDate, const std::string& warehouse) {
  double result = 0;
  const bool emptyBatch = batchNumber == kEmptyBatch;
  if (!batchNumber.empty()) {
    TzvTable& stock = db.SharedTable(IDTABLEINITEMBATCHWAREHOUSE);
    if (emptyBatch) {
      // Stock in no batch has no row of its own, so it is found as a difference: the batch rows
      // are subtracted here and the item's total is added below. With 100 in total and batches of
      // 60 and 25, the result goes to -85 and then to 15.
      ForRange(stock, 2, ItemKey(itemCode, warehouse), {}, [&] { result -= Field(stock, "Quantity").AsFloat(); });
    } else {
      std::vector<Variant> key{Variant(itemCode), Variant(batchNumber)};
      if (!warehouse.empty()) key.emplace_back(warehouse);
      ForRange(stock, 1, key, {}, [&] { result += Field(stock, "Quantity").AsFloat(); });
    }
  }
  if (batchNumber.empty() || emptyBatch) result += InVentOnHandTotal(db, itemCode, warehouse);
  if (toDate == 0) return result;
  TzvTable& trans = db.SharedTable(IDTABLEINTRANSACTIONS);
  // This range is on item and date without the warehouse, so warehouse and batch are tested row by
  // row.
  ForRange(trans, 2, {Variant(itemCode), DayAfter(toDate)}, {Variant(itemCode)}, [&] {
    if (!warehouse.empty() && StringMin(Field(trans, "Warehouse").AsString(), warehouse) != 0) return;
    const std::string batch = Field(trans, "BatchNumber").AsString();
    // For the marker, rows that name a batch are passed over; for a named batch, rows of other
    // batches; for an empty number no row is, since the whole stock is being taken back.
    if (emptyBatch ? !batch.empty() : (!batchNumber.empty() && StringMin(batch, batchNumber) != 0)) return;
    // Takes the later movement back: with 15 now and a later row of -4, the stock at toDate was
    // 19.
    result -= Field(trans, "Quantity").AsFloat();
  });
  return result;
}

double InVentOnHandForItem(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t toDate,
                           const std::string& warehouse) {
  return InVentOnHandInBatch(db, itemCode, "", toDate, warehouse);
}

// The mean of two stock figures, at the end of fromDate and at the end of toDate, not an average
// over the days between: 10 and 30 give 20 whatever happened in the meantime. A reversed period
// gives 0.
double GetAverageInventory(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t fromDate, uint32_t toDate,
                           const std::string& warehouse) {
  if (toDate < fromDate) return 0;
  return (InVentOnHandForItem(db, itemCode, fromDate, warehouse) + InVentOnHandForItem(db, itemCode, toDate, warehouse)) /
         2;
}

double InventOnHandInGroup(TzvDefaultDatabase& db, const std::string& inGroup, uint32_t toDate,
                           const std::string& wareHouse) {
  // The group is walked on a table of its own, because the stock look-ups made for each item move
  // the shared tables.
  std::unique_ptr<TzvTable> items;
  CreateOpenTable(&db, items, IDTABLEINITEMS);
  _TTableInItemWarehouse rows(&db);
  rows.DoNotCalcFields = true;
  rows.Open();
  double result = 0;
  // The unit quantity converts to stock units unless the company keeps unit codes of its own.
  const bool unitCodes = InItemUnitCodesVisible(db);
  ForRange(*items, 3, {Variant(inGroup)}, {}, [&] {
    const std::string item = Field(*items, "ItemCode").AsString();
    // Without a given warehouse each item is measured in its own default one, so the sum may draw
    // on different warehouses.
    const std::string warehouse = BOff(wareHouse).empty() ? rows.Default(item) : wareHouse;
    const double q = InVentOnHandForItem(db, item, toDate, warehouse);
    const double factor = unitCodes ? 1 : Field(*items, "UnitQuantity").AsFloat();
    // A unit quantity of 0 counts as not filled in and leaves the stock unconverted instead of
    // wiping it out: 5 on hand with a unit quantity of 12 adds 60, with 0 it adds 5.
    result += factor != 0 ? q * factor : q;
  });
  return result;
}

bool INVariationTextHasTransAction(TzvDefaultDatabase& db, const std::string& code) {
  // An empty code would match movements that have no value in a subgroup, so it is answered before
  // the search.
  if (code.empty()) return false;
  std::unique_ptr<TzvTable> moves;
  std::unique_ptr<TFieldsBaseObject> obj;
  CreateOpenTable(&db, moves, IDTABLEINVARIATIONITEMTRANS, obj, [] { return std::make_unique<INVariationTransObject>(); });
  moves->SetIndexNumber(_TTableINVariationTrans::kBySubGroup1);
  // A code can stand in either subgroup of a movement, so each has its own index and both are
  // tried before the answer is no.
  if (moves->Findkey({Variant(code)})) return true;
  moves->SetIndexNumber(_TTableINVariationTrans::kBySubGroup2);
  return moves->Findkey({Variant(code)});
}

bool INVariationCodeHasTransAction(TzvDefaultDatabase& db, const std::string& code) {
  if (!INVariationHeadExists(db, code, false)) return false;
  // Reads the row that INVariationHeadExists has just left the shared head table on, so nothing
  // that moves that table may come between the two lines.
  const int32_t head = Field(db.SharedTable(IDTABLEINVARIATIONHEAD), "RecordId").AsInteger();
  std::unique_ptr<TzvTable> lines;
  CreateOpenTable(&db, lines, IDTABLEINVARIATIONLINE);
  bool used = false;
  ForRange(*lines, 0, {Variant(head)}, {}, [&] {
    // The walk cannot stop early, so once a used code is found the remaining lines are passed
    // without another search, each of which opens a table.
    if (!used) used = INVariationTextHasTransAction(db, Field(*lines, "HeadCode").AsString());
  });
  return used;
}

// Gives the warehouse when the item has exactly one warehouse row, and an empty string when it has
// none or several. It looks at two rows at most and does not count the rest.
std::string ItemExistsInOneWarehouse(TzvDefaultDatabase& db, const std::string& itemCode) {
  TzvTable& rows = db.SharedTable(IDTABLEINITEMWAREHOUSE);
  rows.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  rows.FindNearest({Variant(itemCode)}, true);
  // A nearest search for an item without rows lands on the row that follows in the index, or past
  // the end, so the item code must be compared before the row is used.
  if (rows.Eof() || StringMin(Field(rows, "ItemCode").AsString(), itemCode) != 0) return {};
  const std::string result = Field(rows, "Warehouse").AsString();
  rows.Next();
  if (!rows.Eof() && StringMin(Field(rows, "ItemCode").AsString(), itemCode) == 0) return {};
  return result;
}

// Zero means smaller in size than one unit of the last quantity decimal set for the company. With
// two decimals the limit is 0.01, so 0.004 and -0.004 are both zero and 0.02 is not.
bool InItemQuantityZero(TzvDefaultDatabase& db, double q) {
  return std::fabs(static_cast<long double>(q)) < PowerOfTen(static_cast<int16_t>(-db.GetGeCtrlNumber(setting::kInQuantityDecimals)));
}

// Lets small negative remainders through as zero: with two quantity decimals -0.004 passes and
// -0.5 does not.
bool InItemQuantityGreaterThanOrEquealZero(TzvDefaultDatabase& db, double q) {
  return q > 0.0001 || InItemQuantityZero(db, q);
}

// ---- batches

std::string FindBatchNumber(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse,
                            uint32_t saleDate, double& quantityLeft) {
  std::string result;
  quantityLeft = 0;
  uint32_t oldest = 0;
  TzvTable& batches = db.SharedTable(IDTABLEINBATCHNUMBERS);
  TzvTable& stock = db.SharedTable(IDTABLEINITEMBATCHWAREHOUSE);
  ForRange(batches, 1, {Variant(itemCode)}, {}, [&] {
    const uint32_t expiry = Field(batches, "ExpiryDate").AsDate();
    if (expiry < saleDate || Field(batches, "Closed").AsBoolean()) return;
    // Tested before the stock is looked up, so a batch that could not win costs no search. On
    // equal expiry dates the batch met first is kept.
    if (!result.empty() && expiry >= oldest) return;
    const std::string batch = Field(batches, "BatchNumber").AsString();
    stock.SetIndexNumber(_TTableInItemBatchWarehouse::kByItemCodeBatchNumberWarehouse);
    if (!stock.Findkey({Variant(itemCode), Variant(batch), Variant(wareHouse)})) return;
    const double q = Field(stock, "Quantity").AsFloat();
    // Must come before the assignments below: a batch that is sold out here may not set the oldest
    // date, or it would shut out a later batch that has stock.
    if (q <= 0.0001) return;
    result = batch;
    quantityLeft = q;
    oldest = expiry;
  });
  return result;
}

// Splits a quantity over the item's open, unexpired batches in the warehouse. A null result means
// that batches do not apply, because of the settings or the item, and differs from an empty list,
// which a quantity of 0 gives. Too little stock raises an exception, so a returned list covers the
// whole quantity to within 0.0001.
std::unique_ptr<TBatchBreakDownList> GetBatchNumbers(TzvDefaultDatabase& db, const std::string& itemCode,
                                                     const std::string& wareHouse, uint32_t saleDate,
                                                     double quantity) {
  if (!InUseBatch(db) || db.GetGeCtrlNumber(setting::kInBatchUseOnlyInPurchasingGoods) != 0) return nullptr;
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  if (!items.Findkey({Variant(itemCode)}) || !Field(items, "UseBatchStock").AsBoolean()) return nullptr;
  auto list = std::make_unique<TBatchBreakDownList>();
  double left = quantity;
  const std::string warehouse = wareHouse.empty() ? GetDefaultWareHouse(db) : wareHouse;
  TzvTable& batches = db.SharedTable(IDTABLEINBATCHNUMBERS);
  TzvTable& stock = db.SharedTable(IDTABLEINITEMBATCHWAREHOUSE);
  // The batches are taken in the register's order, not by expiry: a sale that wants the oldest
  // first asks FindBatchNumber.
  ForRange(batches, 1, {Variant(itemCode)}, {}, [&] {
    // Once the quantity is used up the remaining rows are passed over; the tolerance absorbs the
    // rounding left by the subtractions.
    if (std::fabs(left) <= 1e-12) return;
    if (Field(batches, "ExpiryDate").AsDate() < saleDate || Field(batches, "Closed").AsBoolean()) return;
    const std::string batch = Field(batches, "BatchNumber").AsString();
    stock.SetIndexNumber(_TTableInItemBatchWarehouse::kByItemCodeBatchNumberWarehouse);
    if (!stock.Findkey({Variant(itemCode), Variant(batch), Variant(warehouse)})) return;
    const double inStock = Field(stock, "Quantity").AsFloat();
    // A sale needs stock in the batch, while a negative quantity, goods coming back, may also go
    // into a batch that is empty or below zero. The batch must still have a row in the warehouse.
    if (!(inStock > 0.0001 || quantity < -0.0001)) return;
    // Selling 8 from batches of 5 and 10 takes 5 and then 3. For a return of -3 the smaller of
    // stock and remainder is -3, so the first usable batch takes all of it.
    const double part = inStock > 0.0001 ? std::min(inStock, left) : left;
    list->AddBatchBreakDownItem(Field(batches, "ItemCode").AsString(), batch, Field(batches, "ExpiryDate").AsDate(),
                                part);
    left -= part;
  });
  // The message gives what the batches could cover and what was needed: 20 wanted with 15 in
  // batches leaves 5, so it says 15 and 20.
  if (std::fabs(left) >= 0.0001)
    throw Exception(zvFormatString(
        "Ekki er til nægt magn í lotum fyrir vörunúmer %s. Magn til í lotum %s, þörf á magni %s.",
        {itemCode, FormatNumber(quantity - left, 2, true), FormatNumber(quantity, 2, true)}, 3021638));
  return list;
}

// Returns the number of a batch that exists when the call ends, or an empty string when the item
// or expiry is missing or no number can be had. The exception is the just-return marker, which
// gives a free number and writes no batch.
std::string CreateBatch(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& bachNumber,
                        uint32_t expiryDate, bool batchCreatedInInvoice) {
  if (itemCode.empty() || expiryDate == 0) return {};
  std::string result = bachNumber;
  const bool justNext = bachNumber == kJustReturnNextBatch;
  if (bachNumber.empty() || justNext) {
    if (BatchAutoCreate(db)) {
      // A number from the counter may already have been used for a batch of this item typed by
      // hand, so the counter is asked until one is free: if 101 is taken, 102 is tried.
      do {
        result = std::to_string(db.GetNextGeCtrlNumber(kBatchNumberCounter));
      } while (INBatchNumberExists(db, itemCode, result));
      if (justNext) return result;
    } else if (justNext) {
      // Without automatic numbers there is no next number to give: the marker is no batch name.
      return {};
    }
  }
  // No number was given and automatic numbering is off, so there is nothing to make.
  if (result.empty()) return result;
  _TTableInBatchNumber batches(&db);
  batches.Open();
  // Two users typing one new batch of an item at once each found it not made: it is made under a
  // lock on the item and batch and looked for again, so the later one takes the batch the other
  // made (its expiry is the caller's to check) instead of meeting the duplicate key.
  RunInTransaction(&db, [&] {
    const TKeyValueHold hold(batches, itemCode + "/" + result);
    // Leaves the transaction body only; the function still returns the number, which now names the
    // batch already there.
    if (INBatchNumberExists(db, itemCode, result)) return;
    InBatchNumberObject& o = batches.Obj();
    batches.Insert();
    TzvTableState undo;
    // A failure between Insert and Post cancels the half-filled row, and KeepChanges after Post
    // switches this off. Being declared after the lock, it runs first, while the lock is still
    // held.
    undo.OnExit([&] { batches.Cancel(); });
    o.ItemCode->SetAsString(itemCode);
    o.BatchNumber->SetAsString(result);
    o.Description->SetAsString(batchCreatedInInvoice ? zvFormatString("Stofnuð við sölu.", {}, 3047912) : result);
    o.ProductionDate->SetAsDate(MachineDate());
    o.ExpiryDate->SetAsDate(expiryDate);
    o.LastSalesDate->SetAsDate(expiryDate);
    o.BatchCreatedInInvoice->SetAsBoolean(batchCreatedInInvoice);
    batches.Post();
    undo.KeepChanges();
  });
  return result;
}

// Adds the stock row of a batch in a warehouse with its opening quantity. It inserts without
// looking for an existing row, so it is not a way to change a quantity already there.
void CreateItemBatchWareHouse(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& bachNumber,
                              const std::string& warehouse, double quantity) {
  _TTableInItemBatchWarehouse stock(&db);
  stock.Open();
  InItemBatchWarehouseObject& o = stock.Obj();
  stock.Insert();
  TzvTableState undo;
  undo.OnExit([&] { stock.Cancel(); });
  o.ItemCode->SetAsString(itemCode);
  o.BatchNumber->SetAsString(bachNumber);
  o.Warehouse->SetAsString(warehouse);
  o.Quantity->SetAsFloat(quantity);
  stock.Post();
  undo.KeepChanges();
}

bool LocationExistsForItemCode(TzvDefaultDatabase& db, const std::string& code, const std::string& itemCode) {
  // Always asked of the file: the row the shared table read before may have been deleted since,
  // by another user or another table object of this one, which leaves that row looking current.
  TzvTable& t = db.SharedTable(IDTABLEWHITEMLOCATION);
  t.SetIndexNumber(_TTableINWHItemLocation::kByCodeItemCode);
  return t.Findkey({Variant(code), Variant(itemCode)});
}

// ---- the item card's answers

double FindInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t dateTo,
                        const std::function<bool(const std::string& warehouse)>& accept) {
  // Here a dateTo of 0 means nothing to answer and gives 0, unlike InVentOnHandInBatch, where it
  // means the stock as it is now.
  if (dateTo == 0) return 0;
  // Both tables are the function's own, so an accept function that reads the shared tables cannot
  // disturb the walk.
  std::unique_ptr<TzvTable> rows, trans;
  CreateOpenTable(&db, rows, IDTABLEINITEMWAREHOUSE);
  CreateOpenTable(&db, trans, IDTABLEINTRANSACTIONS);
  double result = 0;
  ForRange(*rows, 1, {Variant(itemCode)}, {}, [&] {
    const std::string warehouse = Field(*rows, "Warehouse").AsString();
    // An accept function that is not set takes every warehouse.
    if (accept && !accept(warehouse)) return;
    result += Field(*rows, "Quantity").AsFloat();
    // The later movements are taken back warehouse by warehouse, so those of a refused warehouse
    // do not touch the result. The inner walk is on another table and leaves the range of the
    // outer one alone.
    ForRange(*trans, 4, {Variant(itemCode), Variant(warehouse), DayAfter(dateTo)},
             {Variant(itemCode), Variant(warehouse)}, [&] { result -= Field(*trans, "Quantity").AsFloat(); });
  });
  return result;
}

double FindInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t dateTo,
                        const std::string& wareHouse) {
  return FindInventOnHand(db, itemCode, dateTo,
                          [&](const std::string& warehouse) { return StringMin(warehouse, wareHouse) == 0; });
}

// Adds the stock of the warehouses that are open to hand computers, as it is now. The register is
// walked on a table of its own, while the stock is read through the shared one.
double InventOnHandForHandcomputers(TzvDefaultDatabase& db, const std::string& itemCode) {
  std::unique_ptr<TzvTable> warehouses;
  CreateOpenTable(&db, warehouses, IDTABLEINWAREHOUSE);
  warehouses->SetIndexNumber(_TTableInWarehouse::kByCode);
  double sum = 0;
  for (warehouses->First(); !warehouses->Eof(); warehouses->Next())
    if (!Field(*warehouses, "DisableInHandComputers").AsBoolean())
      sum += InVentOnHandTotal(db, itemCode, Field(*warehouses, "Code").AsString());
  return sum;
}

namespace {

// Starts from the limit on the item and lets the warehouse row override it when warehouses are in
// use and the row has a limit above 0.0001. An item limit of 10 gives 25 where the warehouse row
// says 25 and stays 10 where it says 0, so a warehouse cannot set a limit of zero. The field must
// have the same name in both tables.
double WarehouseLimit(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse,
                      const char* field) {
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  double result = items.Findkey({Variant(itemCode)}) ? Field(items, field).AsFloat() : 0;
  if (wareHouse.empty() || !InWarehouseVisible(db)) return result;
  if (!InItemWarehouseExists(db, itemCode, wareHouse)) return result;
  // InItemWarehouseExists has just put the shared table on this item and warehouse, so the read
  // must follow it directly.
  const double own = Field(db.SharedTable(IDTABLEINITEMWAREHOUSE), field).AsFloat();
  return own > 0.0001 ? own : result;
}

}  // namespace

double FindMinInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse) {
  return WarehouseLimit(db, itemCode, wareHouse, "MinInventOnHand");
}

double FindMaxInventOnHand(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse) {
  return WarehouseLimit(db, itemCode, wareHouse, "MaxInventOnHand");
}

std::string FindLocation(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse) {
  if (!InItemWarehouseExists(db, itemCode, wareHouse)) return {};
  // Reads the row found by the check above; the shared table must not be moved in between.
  return Field(db.SharedTable(IDTABLEINITEMWAREHOUSE), "ItemLocationInWarehouse").AsString();
}

// ---- item delete

namespace {

// A kind of row that keeps an item from being deleted: a table of the stock on a key of the item,
// or a port that asks a module above.
struct TItemUse {
  int32_t TableId;
  int Index;
  // When this is set the table id and index are not used; when it is null they name the table to
  // search.
  const TItemUsagePort* Port;
  const char* Text;
  int32_t TextNumber;
};

}  // namespace

// Asks each kind of use in turn and stops at the first that holds the item, so errorText gives one
// reason even when there are several. It is empty when the answer is true.
bool InItems_CanDelete(TzvDefaultDatabase& db, const std::string& number, std::string& errorText) {
  constexpr const char* kHasTransactions = "Vörunúmer á sér hreyfingar og því má ekki fella það!";
  std::vector<TItemUse> uses{
      {IDTABLEINTRANSACTIONS, 2, nullptr, kHasTransactions, 3006459},
      {0, 0, &gItemOnOpenSaleLines, "Vörunúmer er skráð í sölukerfi og því má ekki fella það!", 3032153},
      {0, 0, &gItemOnPurchaseOrderLines, "Vörunúmer er skráð í innkaupapöntun og því má ekki fella það!", 3032154},
      {0, 0, &gItemOnReceiptLines, "Vörunúmer er skráð í vörumóttöku og því má ekki fella það!", 3032155},
  };
  // The plating lines are asked only when the company has plating switched on, and on two indexes,
  // as the item can be found through either.
  if (db.GetGeCtrlNumber(setting::kInPlating) == 1) {
    uses.push_back({IDTABLEINPLATINGLINES, 2, nullptr, kHasTransactions, 3006459});
    uses.push_back({IDTABLEINPLATINGLINES, 3, nullptr, kHasTransactions, 3006459});
  }
  errorText.clear();
  for (const TItemUse& use : uses) {
    if (use.Port != nullptr) {
      // The port is read through its pointer at this moment, so the function it holds now is the
      // one that answers.
      if (!(*use.Port)(db, number)) continue;
    } else {
      TzvTableClass cls = GetzvTableClassFromId(use.TableId);
      // A table id with no registered class is passed over and does not block the delete.
      if (cls == nullptr || !TableHasTransactions(db, cls, use.Index, {Variant(number)})) continue;
    }
    errorText = zvFormatString(use.Text, {}, use.TextNumber);
    return false;
  }
  return true;
}

}  // namespace zv
