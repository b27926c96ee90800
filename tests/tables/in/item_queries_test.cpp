// The item queries and usage tests: prices with and without VAT, the bill-of-materials type, the
// items an inventory journal may carry, locations and warehouse rows, what uses an item (each test
// leaving no range on the shared table), barcodes and vendors by position, and the item-list filter.
#include "tables/in/item_queries.h"

#include <gtest/gtest.h>

#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/in/bom_head.h"
#include "tables/in/item_usage.h"
#include "tables/in/stock_services.h"
#include "tables/po/po_line.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// Runs the item queries against a small fixed stock: two plain items and two of class 4, each of
// those two with a bill of materials of a different type. SetUp writes that stock before every
// test, and a test adds only the rows its own question needs, so expected counts and codes follow
// from SetUp plus the test body. AddRow and RowsOf both work on the database's shared table, which
// is how a range left there by a query would show up as a wrong row count. AddBom and the order
// tests use tables of their own instead. Expectations sit mostly in small case tables that print
// the item on failure.
class ItemQueries : public ItemTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    ItemTest::SetUp();
    AddRow(IDTABLEGETAXCODES, {{"Number", std::string("S24")}, {"TaxType", 1}, {"Percent", 24.0}});
    AddItem("1001", "Skrúfa", [](InItemObject& o) { o.ItemLocationInWarehouse->SetAsString("A-1"); });
    AddItem("1002", "Ró");
    AddItem("4001", "Hillusett", [](InItemObject& o) { o.ItemClass->SetAsInteger(4); });
    AddItem("4002", "Gjafakarfa", [](InItemObject& o) { o.ItemClass->SetAsInteger(4); });
    // The bill types differ on purpose: 4001 has type 0 and 4002 type 1, while 1001 and 1002 have
    // no bill. The bill type and journal tests depend on this split.
    AddBom("U1", "4001", 0);
    AddBom("U2", "4002", 1);
  }
  // Fields not named in the list keep whatever Insert gave them. The row goes through the shared
  // table, the same instance RowsOf later walks.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  void AddBom(const std::string& number, const std::string& item, int32_t type) {
    _TTableInBOMHead t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().ItemCode->SetAsString(item);
    t.Obj().BOMType->SetAsInteger(type);
    t.Post();
  }
  // Whether the shared table walks more rows than the item has: no range was left on it.
  int RowsOf(int32_t tableId) {
    TzvTable& t = db_->SharedTable(tableId);
    int rows = 0;
    // The walk neither cancels a range nor sets an index first, since doing so would hide the very
    // leftover it is meant to reveal.
    for (t.First(); !t.Eof(); t.Next()) ++rows;
    return rows;
  }
};

TEST_F(ItemQueries, PricesWithAndWithoutVat) {
  EXPECT_EQ(ItemUnitPriceWithTax(*db_, 100, "S24", 0), 124);
  // 10.1 * 1.24 = 12.524, and the expected 13 is above the nearest whole number's lower neighbour
  // because .524 rounds up.
  EXPECT_EQ(ItemUnitPriceWithTax(*db_, 10.1, "S24", 0), 13);  // rounded to the company's (no) decimals
  // The way back divides: 124 / 1.24 = 100.
  EXPECT_EQ(ItemUnitPrice(*db_, 124, "S24", 0), 100);
  EXPECT_EQ(ItemUnitPrice(*db_, 124, "", 0), 124);
  EXPECT_EQ(ItemUnitPriceWithTax(*db_, 0, "S24", 0), 0);
  EXPECT_EQ(GetInItemSaleTaxpercent(*db_, "1001"), 0);
}

TEST_F(ItemQueries, BillOfMaterialsTypeAndJournalItems) {
  EXPECT_EQ(InBomType(*db_, "4001"), 0);
  EXPECT_EQ(InBomType(*db_, "4002"), 1);
  // An item without a bill answers 2, which keeps it apart from the real types 0 and 1.
  EXPECT_EQ(InBomType(*db_, "1001"), 2);
  struct Case {
    const char* Item;
    int32_t Class;
    bool Legal;
  };
  // The class is passed in, not read from the card: 1001 is legal as class 0 and refused as class
  // 1. As class 4 an item needs a bill of type 0, so 4001 passes, 4002 fails on its type 1 and
  // 1002 fails for having no bill.
  const Case cases[] = {{"1001", 0, true}, {"1001", 1, false}, {"4001", 4, true},
                        {"4002", 4, false}, {"1002", 4, false}};
  for (const Case& c : cases) EXPECT_EQ(LegalInputJournalItem(*db_, c.Item, c.Class), c.Legal) << c.Item;
}

TEST_F(ItemQueries, WithoutWarehousesTheLocationIsTheCardsOwn) {
  // Warehouse BG1 is asked for, yet the answer is the A-1 that SetUp put on the card. An unknown
  // item gives an empty location instead of an error.
  EXPECT_EQ(ItemLocation(*db_, "1001", "BG1"), "A-1");
  EXPECT_EQ(ItemLocation(*db_, "9999", "BG1"), "");
}

TEST_F(ItemQueries, UsageTestsLeaveNoRangeBehind) {
  // Rows that move no stock: this fixture keeps no warehouses.
  AddRow(IDTABLEINTRANSACTIONS, {{"ItemCode", std::string("1001")}, {"Quantity", 0.0}});
  AddRow(IDTABLEINTRANSACTIONS, {{"ItemCode", std::string("1002")}, {"Quantity", 0.0}});
  const uint32_t today = MachineDate();
  {
    // A recurring order: lines ending yesterday, today and never.
    _TTableSoHead head(db_.get());
    _TTableSoLine line(db_.get());
    head.Open();
    line.Open();
    // The line table is tied to the head before the head is inserted, so the lines posted below
    // belong to this order.
    head.ActiveDetail(&line);
    // An order of no customer: only its lines' items matter here, not the production of the
    // bill item 4001.
    head.OKToCreateEmptyRecord = true;
    line.fSkipFabricateOnPost = true;
    head.Insert();
    head.Obj().SalesType->SetAsInteger(3);
    head.Post();
    // The three end dates surround the limit: yesterday is finished, today still runs, and 0 means
    // no end date.
    const std::pair<const char*, uint32_t> lines[] = {{"1001", DecDay(today, 1)}, {"1002", today}, {"4001", 0}};
    for (const auto& [item, dateTo] : lines) {
      line.Insert();
      line.Obj().ItemCode->SetAsString(item);
      line.Obj().SalesType->SetAsInteger(3);
      line.Obj().RegistrationDateTo->SetAsInteger(static_cast<int32_t>(dateTo));
      line.Post();
    }
  }
  struct Case {
    const char* Item;
    bool Transactions, Sales, Recurring;
  };
  // 1001 shows that the two sales questions differ: its line ended yesterday, so it still counts
  // as an open sale but not as an unfinished recurring order. 4001 has a sales line but no stock
  // transaction, and 4002 has neither.
  const Case cases[] = {{"1001", true, true, false}, {"1002", true, true, true}, {"4001", false, true, true},
                        {"4002", false, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(HasTransactions(*db_, c.Item), c.Transactions) << c.Item;
    // No item has more than one row here, so a range left on the item would make this count 1 or 0
    // instead of 2. The sales lines below work alike, with 3 rows in all.
    EXPECT_EQ(RowsOf(IDTABLEINTRANSACTIONS), 2) << c.Item;
    EXPECT_EQ(HasOpenSaleTransactions(*db_, c.Item), c.Sales) << c.Item;
    EXPECT_EQ(HasUnfinishedRecurringOrder(*db_, c.Item), c.Recurring) << c.Item;
    EXPECT_EQ(RowsOf(IDTABLESOLINE), 3) << c.Item;
  }
}

TEST_F(ItemQueries, PurchaseOrderUsageTestsLeaveNoRangeBehind) {
  // 1001 on an open order, 1002 on a posted one, 4001 on both, 4002 on none.
  int32_t sequence = 0;
  const std::pair<int32_t, const char*> lines[] = {
      {IDTABLEPOLINE, "1001"}, {IDTABLEPOLINE, "4001"}, {IDTABLEPOPLINE, "1002"}, {IDTABLEPOPLINE, "4001"}};
  for (const auto& [tableId, item] : lines) {
    // Lines written without their order head.
    _TTablePOLine open(db_.get());
    _TTablePOPLine posted(db_.get());
    // A reference, so the posted line table is used as itself through its base type and the rows
    // land in its own table.
    _TTablePOLine& t = tableId == IDTABLEPOLINE ? open : posted;
    t.SkipRefreshHead = true;
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(1);
    // The number runs on across both tables, 1 and 2 for the open lines and 3 and 4 for the posted
    // ones, so no two lines share head 1 and a sequence.
    t.Obj().SequenceNumber->SetAsInteger(++sequence);
    t.Obj().ItemCode->SetAsString(item);
    t.Post();
  }
  struct Case {
    const char* Item;
    bool Open, Posted;
  };
  const Case cases[] = {
      {"1001", true, false}, {"1002", false, true}, {"4001", true, true}, {"4002", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsInPurchaseOrder(*db_, c.Item), c.Open) << c.Item;
    EXPECT_EQ(RowsOf(IDTABLEPOLINE), 2) << c.Item;
    EXPECT_EQ(IsInPurchaseOrderJournal(*db_, c.Item), c.Posted) << c.Item;
    EXPECT_EQ(RowsOf(IDTABLEPOPLINE), 2) << c.Item;
  }
}

TEST_F(ItemQueries, BarcodesAndVendorsByPosition) {
  AddRow(IDTABLEINBARCODES, {{"ItemCode", std::string("1001")}, {"BarCode", std::string("5690000000022")}});
  // Entered after the higher code but expected first below: positions follow the barcode order,
  // not the order of entry.
  AddRow(IDTABLEINBARCODES, {{"ItemCode", std::string("1001")}, {"BarCode", std::string("5690000000015")}});
  AddRow(IDTABLEINITEMVENDOR, {{"ItemCode", std::string("1001")}, {"Vendor", std::string("500")}});
  EXPECT_EQ(BarCodesCount(*db_, "1001"), 2);
  EXPECT_EQ(BarCodesCount(*db_, "1002"), 0);
  EXPECT_EQ(BarCodes(*db_, "1001", 0), "5690000000015");
  EXPECT_EQ(BarCodes(*db_, "1001", 1), "5690000000022");
  // Positions count from 0, so with two barcodes position 2 is past the end and gives an empty
  // string. The same holds for position 1 of the single vendor below.
  EXPECT_EQ(BarCodes(*db_, "1001", 2), "");
  EXPECT_EQ(BarCodes(*db_, "1002", 0), "");
  EXPECT_EQ(VendorsCount(*db_, "1001"), 1);
  EXPECT_EQ(Vendors(*db_, "1001", 1), "");
}

TEST_F(ItemQueries, AnItemListFilteredByCustomer) {
  AddCustomer("100", "", true);
  // The customer's item row ends today and must still count, as the end date is inclusive.
  AddRow(IDTABLEINARCUSTOMERITEMS, {{"Customer", std::string("100")}, {"Item", std::string("1002")},
                                    {"ToDate", static_cast<int32_t>(MachineDate())}});
  AddRow(IDTABLEGESALESPERSONS, {{"Number", std::string("S1")}, {"Warehouse", std::string("BG2")}});
  AddRow(IDTABLEGESALESPERSONS, {{"Number", std::string("S2")}, {"Warehouse", std::string("BG2")},
                                 {"CanChangeWarehouse", true}});
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  // Walks the same table object the filter was built on, from the first row each time, so every
  // call shows the filter as it stands then.
  const auto codes = [&] {
    std::vector<std::string> out;
    for (items.First(); !items.Eof(); items.Next()) out.push_back(items.Obj().ItemCode->AsString());
    return out;
  };
  TzvItemListFilter filter(*db_, items);
  EXPECT_EQ(codes().size(), 4u);
  filter.FilterCustomer("100");
  EXPECT_EQ(codes(), (std::vector<std::string>{"1002"}));
  // An empty customer lifts the filter again, and all four items of SetUp return.
  filter.FilterCustomer("");
  EXPECT_EQ(codes().size(), 4u);
  // A sales person who may change warehouse sets no warehouse filter; one who may not does.
  EXPECT_FALSE(filter.FilterSalesPersonWarehouse("S2"));
  EXPECT_FALSE(filter.FilterSalesPersonWarehouse("S9"));
  // S1 comes last because the warehouse read on the next line is the one this call sets; S2 and
  // the unknown S9 set none.
  EXPECT_TRUE(filter.FilterSalesPersonWarehouse("S1"));
  EXPECT_EQ(filter.Warehouse(), "BG2");
}

}  // namespace
}  // namespace zv::testing
