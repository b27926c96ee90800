// Writes through the tables, so that every stock figure is what the demo's stock transactions
// booked. Items come from the item demo when it made any; otherwise the few this step needs.
#include "tools/install/demo/in/stock.h"

#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/in/batch_tables.h"
#include "tables/in/bin_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kStockWarehouses = 10;        // "IN-WAREHOUSES"
constexpr int32_t kMainWarehouse = 58;     // "IN-MAINWAREHOUSE"
constexpr int32_t kUseBatch = 24805;       // "IN-USEBATCHINCOMPANY"
constexpr int32_t kUseINTotals = 24685;    // "IN-UseNewINTotalsFile"

// The position matters: entry 0 is the main warehouse and entry 1 the branch. FillWarehouses pairs
// the codes with its names by index, and the transactions choose between them by index too.
constexpr const char* kWarehouseCodes[] = {"BG1", "BG2"};

struct StockDemoItem {
  const char* Code;
  const char* Description;
  bool Batch;
};
constexpr StockDemoItem kDemoItems[] = {
    {"1001", "Skrúfur 4x40, 100 stk.", false}, {"1002", "Boltar M8, 50 stk.", false},
    {"1003", "Málning hvít 4 l", false},       {"1004", "Pensill 50 mm", false},
    {"1005", "Sandpappír 120", false},         {"1006", "Límband 50 m", false},
    {"L100", "Verkjatöflur 20 stk.", true},     {"L200", "Augndropar 10 ml", true},
};

struct StockItem {
  std::string Code;
  bool Batch;
};

// The company's stock items (classes 0 and 4); the demo's own when it has none, and two batch
// items when none keeps batches.
std::vector<StockItem> StockItems(TzvDefaultDatabase& db) {
  _TTableINItems items(&db);
  items.Open();
  std::vector<StockItem> found;
  bool anyBatch = false;
  // The whole table is read before anything is inserted, so the items added further down are not
  // met again by this walk.
  for (items.First(); !items.Eof(); items.Next()) {
    const int32_t itemClass = items.Obj().ItemClass->AsInteger();
    if (itemClass != 0 && itemClass != 4) continue;
    const bool batch = items.Obj().UseBatchStock->AsBoolean();
    anyBatch = anyBatch || batch;
    found.push_back({items.Obj().ItemCode->AsString(), batch});
  }
  items.SetIndexNumber(1);
  for (const StockDemoItem& d : kDemoItems) {
    if (d.Batch ? anyBatch : !found.empty()) continue;
    // A code may be in the table already, for instance under another item class. Such an item is
    // left as it is and is not put on the list here.
    if (items.Findkey({Variant(d.Code)})) continue;
    items.Insert();
    items.Obj().ItemCode->SetAsString(d.Code);
    items.Obj().Description->SetAsString(d.Description);
    items.Obj().ItemClass->SetAsInteger(0);
    items.Obj().UseBatchStock->SetAsBoolean(d.Batch);
    // The same two cost prices, 850 for batch items and 420 for others, are repeated on the stock
    // transactions in FillStockCompany; keep them equal.
    items.Obj().CostPrice->SetAsFloat(d.Batch ? 850 : 420);
    items.Obj().Group->SetAsString(d.Batch ? "Lyf" : "");
    items.Post();
    found.push_back({d.Code, d.Batch});
  }
  return found;
}

void FillWarehouses(TzvDefaultDatabase& db) {
  _TTableInWarehouse w(&db);
  w.Open();
  w.SetIndexNumber(1);
  const char* names[] = {"Aðallager", "Útibú Akureyri"};
  for (int i = 0; i < 2; ++i) {
    // A warehouse that exists keeps its name and its totals setting.
    if (w.Findkey({Variant(kWarehouseCodes[i])})) continue;
    w.Insert();
    w.Obj().Code->SetAsString(kWarehouseCodes[i]);
    w.Obj().Name->SetAsString(names[i]);
    // The branch's stock is counted apart from the company's totals.
    w.Obj().DisableInTotalSum->SetAsBoolean(i == 1);
    w.ValidatePost();
  }
  _TTableInComputersInWarehouse s(&db);
  s.Open();
  s.Insert();
  s.Obj().ComputerName->SetAsString(kDemoStockWorkstation);
  s.Obj().Warehouse->SetAsString("BG2");
  s.ValidatePost();
}

// Writes one row for each pair of item and warehouse that has none yet. Pairs already present,
// such as rows made when an item was posted, keep their values.
void FillStockRows(TzvDefaultDatabase& db, const std::vector<StockItem>& items) {
  _TTableInItemWarehouse t(&db);
  t.Open();
  t.SetIndexNumber(1);
  int n = 0;
  for (const StockItem& item : items)
    for (const char* wh : kWarehouseCodes) {
      if (t.Findkey({Variant(item.Code), Variant(wh)})) continue;
      t.Insert();
      t.Obj().ItemCode->SetAsString(item.Code);
      t.Obj().Warehouse->SetAsString(wh);
      // The counter moves only for rows really written, and the shelf goes round H1 to H12: the
      // first row gets H2, the eleventh H12 and the twelfth H1.
      t.Obj().ItemLocationInWarehouse->SetAsString("H" + std::to_string(++n % 12 + 1));
      t.Obj().MinInventOnHand->SetAsFloat(5);
      t.Post();
    }
}

// Three batches per batch item, the last already closed.
std::vector<std::string> FillBatches(TzvDefaultDatabase& db, const StockItem& item, uint32_t today) {
  _TTableInBatchNumber b(&db);
  b.Open();
  // Collects only the batches left open, numbers 1 and 2, so that the transactions drawn later
  // never name the closed third one.
  std::vector<std::string> open;
  for (int i = 1; i <= 3; ++i) {
    const std::string number = item.Code + "-" + std::to_string(i);
    b.Insert();
    b.Obj().ItemCode->SetAsString(item.Code);
    b.Obj().BatchNumber->SetAsString(number);
    b.Obj().Description->SetAsString("Lota " + std::to_string(i));
    b.Obj().ProductionDate->SetAsDate(today);
    // A packed date cannot be added to as a count of days, so it is converted, moved and packed
    // again. The batches expire 120, 240 and 360 days from today.
    b.Obj().ExpiryDate->SetAsDate(DateToPervasiveDate(PervasiveDateToDate(today) + 120 * i));
    b.Obj().Closed->SetAsBoolean(i == 3);
    b.ValidatePost();
    if (i < 3) open.push_back(number);
  }
  return open;
}

// Two shelves of the main warehouse and where the first plain stock item lies on them.
void FillBins(TzvDefaultDatabase& db, const std::vector<StockItem>& items, uint32_t today) {
  _TTableINWHLocation bins(&db);
  bins.Open();
  for (const DemoBin& b : kDemoBins) {
    bins.Insert();
    bins.Obj().Code->SetAsString(b.Code);
    bins.Obj().LocType->SetAsString("HILLA");
    bins.Obj().Active->SetAsBoolean(true);
    bins.Obj().Barcode->SetAsString(b.Barcode);
    bins.Post();
  }
  const StockItem* item = nullptr;
  for (const StockItem& i : items)
    if (item == nullptr && !i.Batch) item = &i;
  // When every item keeps batches, the bins stay but nothing is placed in them.
  if (item == nullptr) return;
  _TTableINWHItemLocation stock(&db);
  stock.Open();
  for (const DemoBin& b : kDemoBins) {
    stock.Insert();
    stock.Obj().ItemCode->SetAsString(item->Code);
    stock.Obj().Code->SetAsString(b.Code);
    stock.Obj().Quantity->SetAsFloat(b.Quantity);
    stock.Obj().InTransDate->SetAsDate(today);
    stock.Post();
  }
}

}  // namespace

// The settings and warehouses come first, then items and their warehouse rows, then batches,
// because the transactions name all of these. The bins are filled last.
void FillStockCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  db.SetGeCtrlNumber(kStockWarehouses, 1);
  db.SetGeCtrlString(kMainWarehouse, "BG1");
  db.SetGeCtrlNumber(kUseBatch, 1);
  db.SetGeCtrlNumber(kUseINTotals, 1);
  FillWarehouses(db);
  const std::vector<StockItem> items = StockItems(db);
  // Without items there is nothing to draw from: the index drawn in the loop below needs a list
  // that is not empty.
  if (items.empty()) return;
  FillStockRows(db, items);
  const uint32_t today = MachineDate();
  // Runs parallel to items by index; the entry of an item without batches stays empty.
  std::vector<std::vector<std::string>> batches(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Batch) batches[i] = FillBatches(db, items[i], today);

  // Receipts come first so that sales mostly take what was received; a few go below zero anyway,
  // as they may.
  struct Origin {
    int32_t Code;
    int Sign;
  };
  // Repeated entries act as weights: of the eight, three bring stock in and five take it out.
  // Origin 5 stands here with both signs.
  const Origin origins[] = {{27, 1}, {27, 1}, {5, 1}, {5, -1}, {3, -1}, {3, -1}, {8, -1}, {44, -1}};
  _TTableINTrans t(&db);
  t.Open();
  InTransObject& o = t.Obj();
  // Indexed directly by origin code, so each code above must stay below 64; the highest now is 44.
  int32_t sequence[64] = {};
  for (int n = 0; n < 300; ++n) {
    const size_t index = context.Draw(static_cast<uint32_t>(items.size()));
    const StockItem& item = items[index];
    // The first 40 transactions are all receipts of origin 27; after that the origin is drawn.
    const Origin origin = n < 40 ? origins[0] : origins[context.Draw(std::size(origins))];
    // Receipts bring in 1 to 40 pieces, issues take out 1 to 8, so fewer receipts than issues can
    // still leave stock on hand.
    const double quantity = origin.Sign * static_cast<double>(1 + context.Draw(origin.Sign > 0 ? 40 : 8));
    // Spreads the 300 transactions evenly over 180 days, 0.6 days apart and in rising order: n = 0
    // falls 180 days before today and n = 150 falls 90 days before.
    const uint32_t date = DateToPervasiveDate(PervasiveDateToDate(today) - 180 + n * 180.0 / 300);
    t.Insert();
    o.Origin->SetAsInteger(origin.Code);
    // Ten transactions in a row share a head, giving heads 1000 to 1029. The sequence number is
    // counted per origin and runs on across heads.
    o.HeadId->SetAsInteger(1000 + n / 10);
    o.SequenceNumber->SetAsInteger(++sequence[origin.Code]);
    o.ItemCode->SetAsString(item.Code);
    // One draw in four goes to the branch, the rest to the main warehouse.
    o.Warehouse->SetAsString(kWarehouseCodes[context.Draw(4) == 0 ? 1 : 0]);
    o.JournalDate->SetAsDate(date);
    o.Quantity->SetAsFloat(quantity);
    o.CostPrice->SetAsFloat(item.Batch ? 850 : 420);
    o.NetWeight->SetAsFloat(0.5 * static_cast<double>(context.Draw(6)));
    o.Text->SetAsString(origin.Code == 27 ? "Vörumóttaka" : origin.Code == 3 ? "Sala" : "Birgðahreyfing");
    // Only items that keep batches get a batch number, drawn from their own open batches.
    if (item.Batch && !batches[index].empty())
      o.BatchNumber->SetAsString(batches[index][context.Draw(static_cast<uint32_t>(batches[index].size()))]);
    t.Post();
  }
  FillBins(db, items, today);
}

}  // namespace zv
