// Cost by method and extra fees of the demo, written through their tables.
#include "tools/install/demo/in/cost_methods_and_fees.h"

#include <string>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kGoodsFees = 25736;    // "INITEMEXTRAFEE"
constexpr int32_t kAlcoholFees = 25737;  // "INITEMALCOHOLFEE"
constexpr const char* kSoftDrinkTariff = "22021000";
constexpr const char* kWineTariff = "22042100";
constexpr int32_t kHeadId = 5100;

// Inserts a row into a table known by its id, setting fields by name. The field found is used
// without a check, so each name must exist in that table. The table object is shared through the
// database, so the row is posted before the next call inserts another.
void AddRow(TzvDefaultDatabase& db, int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
  TzvTable& t = db.SharedTable(tableId);
  t.Insert();
  for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
  t.Post();
}

// Filled by position, so a new member has to be added to each row of the items list too. FeeItem
// and Tariff are empty for items without an extra fee.
struct Item {
  const char* Code;
  const char* Description;
  int32_t ItemClass, CostMethod;
  double CostPrice, UnitPrice1;
  const char* FeeItem;
  const char* Tariff;
  double NetWeight, AlcoholPercent, Liters;
};

void CostMethodsAddItem(TzvDefaultDatabase& db, const Item& i) {
  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  if (items.Findkey({Variant(i.Code)})) return;
  items.Insert();
  InItemObject& o = items.Obj();
  o.ItemCode->SetAsString(i.Code);
  o.Description->SetAsString(i.Description);
  o.UnitCode->SetAsString("stk");
  // The card's own reactions to typed fields would recompute the prices given here.
  items.SetInFieldChange(true);
  // From here to the clearing of the flag the values stay as given; code, description and unit
  // were set before it and are still handled as typed input. The flag is cleared before Post.
  o.ItemClass->SetAsInteger(i.ItemClass);
  o.CostMethod->SetAsInteger(i.CostMethod);
  o.CostPrice->SetAsFloat(i.CostPrice);
  o.UnitPrice1->SetAsFloat(i.UnitPrice1);
  o.ExtraFeeItemCode->SetAsString(i.FeeItem);
  o.ImportCode->SetAsString(i.Tariff);
  o.NetWeight->SetAsFloat(i.NetWeight);
  o.AlcoholPercent->SetAsFloat(i.AlcoholPercent);
  o.Liters->SetAsFloat(i.Liters);
  items.SetInFieldChange(false);
  items.Post();
}

void AddStockRow(TzvDefaultDatabase& db, const char* item) {
  _TTableInItemWarehouse rows(&db);
  rows.Open();
  rows.SetIndexNumber(1);
  if (rows.Findkey({Variant(item), Variant("BG1")})) return;
  rows.Insert();
  rows.Obj().ItemCode->SetAsString(item);
  rows.Obj().Warehouse->SetAsString("BG1");
  rows.Post();
}

}  // namespace

void FillCostFeesInstallation(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // Fee kinds: a goods fee by net weight and an alcohol fee by alcohol volume.
  AddRow(db, IDTABLEADFLUTNINGSGJOLD,
         {{"Code", Variant("VG")}, {"Description", Variant("Vörugjald")}, {"Gjaldstofn", Variant(3.0)},
          {"PaymentType", Variant(1)}});
  AddRow(db, IDTABLEADFLUTNINGSGJOLD,
         {{"Code", Variant("AG")}, {"Description", Variant("Áfengisgjald")}, {"Gjaldstofn", Variant(4.0)},
          {"PaymentType", Variant(3)}});
  AddRow(db, IDTABLECUSTCODES, {{"CustNumber", Variant(kSoftDrinkTariff)}, {"Description", Variant("Gosdrykkir")}});
  AddRow(db, IDTABLECUSTCODES, {{"CustNumber", Variant(kWineTariff)}, {"Description", Variant("Léttvín")}});
  // A rate row joins a tariff number to a fee kind through CustNumber and CustCode, so both must
  // match the rows written above.
  AddRow(db, IDTABLECUSTMISC, {{"MiscType", Variant(2)}, {"CustNumber", Variant(kSoftDrinkTariff)},
                               {"CustCode", Variant("VG")}, {"RateAmount", Variant(20.0)}});
  AddRow(db, IDTABLECUSTMISC, {{"MiscType", Variant(2)}, {"CustNumber", Variant(kWineTariff)},
                               {"CustCode", Variant("AG")}, {"RateAmount", Variant(120.0)}});
}

void FillCostFeesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  db.SetGeCtrlNumber(kGoodsFees, 1);
  db.SetGeCtrlNumber(kAlcoholFees, 1);
  // The two fee items stand before the goods that name them, since the list is written in order.
  // The first two items differ in cost method, 2 for first-in first-out and 1 for average. Their
  // cost price of 450 is the mean of the two receipts below: (10 * 400 + 10 * 500) / 20.
  const Item items[] = {
      {kDemoFifoItem, "Borðlampi", 0, 2, 450, 1290, "", "", 0, 0, 0},
      {kDemoAverageItem, "Gólflampi", 0, 1, 450, 2490, "", "", 0, 0, 0},
      {kDemoGoodsFeeFeeItem, "Vörugjald", 5, 0, 0, 0, "", "", 0, 0, 0},
      {kDemoAlcoholFeeItem, "Áfengisgjald", 8, 0, 0, 0, "", "", 0, 0, 0},
      {kDemoGoodsFeeItem, "Gosdrykkur 330 ml", 0, 0, 60, 249, kDemoGoodsFeeFeeItem, kSoftDrinkTariff, 0.35, 0, 0},
      {kDemoAlcoholItem, "Rauðvín 750 ml", 0, 0, 1200, 2990, kDemoAlcoholFeeItem, kWineTariff, 0.75, 12.5, 0.75},
  };
  for (const Item& i : items) CostMethodsAddItem(db, i);

  // Two receipts at two cost prices, then a sale, for each of the two valued items.
  _TTableINTrans t(&db);
  t.Open();
  InTransObject& o = t.Obj();
  const uint32_t today = MachineDate();
  // Counts on across all items, 1 to 12, because the rows share one head id and restarting per
  // item would repeat numbers.
  int32_t sequence = 0;
  // The two fee goods get the same moves as the two lamps, so each item gains 10 + 10 - 5 = 15 in
  // BG1.
  for (const char* item : {kDemoFifoItem, kDemoAverageItem, kDemoGoodsFeeItem, kDemoAlcoholItem}) {
    AddStockRow(db, item);
    struct Move {
      int32_t Origin, DaysAgo;
      double Quantity, CostPrice;
    };
    // Origin 27 is a receipt and 3 a sale, oldest first. The sale carries cost 0: by first-in
    // first-out its 5 pieces cost 5 * 400 = 2000, by average 5 * 450 = 2250.
    for (const Move& m : {Move{27, 30, 10, 400}, Move{27, 20, 10, 500}, Move{3, 10, -5, 0}}) {
      t.Insert();
      o.Origin->SetAsInteger(m.Origin);
      o.HeadId->SetAsInteger(kHeadId);
      o.SequenceNumber->SetAsInteger(++sequence);
      o.ItemCode->SetAsString(item);
      o.Warehouse->SetAsString("BG1");
      // The packed date becomes a day number for the subtraction and is packed again, so that
      // going back 30 days crosses months and years correctly.
      o.JournalDate->SetAsDate(DateToPervasiveDate(PervasiveDateToDate(today) - m.DaysAgo));
      o.Quantity->SetAsFloat(m.Quantity);
      o.CostPrice->SetAsFloat(m.CostPrice);
      o.Text->SetAsString(m.Origin == 27 ? "Vörumóttaka" : "Sala");
      t.Post();
    }
  }
}

}  // namespace zv
