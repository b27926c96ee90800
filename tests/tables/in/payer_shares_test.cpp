// The small tables around the item card: item and discount groups, payer shares (checked against
// the table's own company), the customer item lists, item links and the prices per currency.
#include "tables/in/payer_shares.h"

#include <gtest/gtest.h>

#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ge/currency_tables.h"
#include "tables/in/currency_prices.h"
#include "tables/in/item_groups.h"
#include "tables/in/item_queries.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// These tests post rows into the small tables around items and compare the returned message with
// the expected one, where an empty message means the row was accepted. Three items in two groups
// are the shared data: 1001 and 1002 in JÁRN, 2001 in MÁLN. Other tests look up a posted row by
// key and read its derived fields, or ask whether a customer may buy an item. CurrencyPrices
// builds on the same data and adds a sales VAT code and a currency.
class SmallItemTables : public ItemTest {
protected:
  // FT has to be among the companies because one test opens a second connection to it.
  SmallItemTables() : ItemTest(test::CompaniesVHAndFT()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    ItemTest::SetUp();
    AddItem("1001", "Skrúfa", [](InItemObject& o) { o.Group->SetAsString("JÁRN"); });
    AddItem("1002", "Ró", [](InItemObject& o) { o.Group->SetAsString("JÁRN"); });
    AddItem("2001", "Málning", [](InItemObject& o) { o.Group->SetAsString("MÁLN"); });
  }
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  // The database is a parameter so the same row can be tried in two companies. The fill function
  // runs last and can override any default, so each case states just what differs from a valid 10
  // percent share running to 31 December 2030.
  std::string AddPayerShare(TzvDefaultDatabase& db, const std::function<void(INPayerShareObject&)>& fill) {
    return PostRowOn<_TTableInPayerShare>(db, [&](INPayerShareObject& o) {
      o.Customer->SetAsString("100");
      o.Item->SetAsString("1001");
      o.PayerSharePercent->SetAsFloat(10);
      o.ToDate->SetAsInteger(20301231);
      fill(o);
    });
  }
  // The two type arguments say which column counts: 0 for the single customer or item, 1 for the
  // group. The other column may still hold a value, which must then be ignored.
  void AddListRow(const std::string& customer, const std::string& customerGroup, int32_t customerType,
                  const std::string& item, const std::string& itemGroup, int32_t itemType, uint32_t toDate) {
    _TTableINARCustomerItems t(db_.get());
    t.Open();
    t.Insert();
    INARCustomerItemsObject& o = t.Obj();
    o.Customer->SetAsString(customer);
    o.CustomerGroup->SetAsString(customerGroup);
    o.CustomerPriceType->SetAsInteger(customerType);
    o.Item->SetAsString(item);
    o.ItemGroup->SetAsString(itemGroup);
    o.ItemPriceType->SetAsInteger(itemType);
    // Dates are passed around unsigned, but the field takes a signed integer.
    o.ToDate->SetAsInteger(static_cast<int32_t>(toDate));
    t.Post();
  }
};

TEST_F(SmallItemTables, GroupsNeedAnIdAndOrderedMargins) {
  struct Case {
    const char* Id;
    double Min, Max;
    const char* Message;
  };
  // The margin rule refuses a maximum below the minimum, as with 5 and 4. Equal margins of 4 and 4
  // pass, and so do two zeros.
  const Case cases[] = {
      {"", 0, 0, "Slá verður inn vöruflokk."},
      {"G1", 5, 4, "Hámarksframlegð verður að vera meiri en lágmarksframlegð"},
      {"G2", 4, 4, ""},
      {"G3", 0, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string message = PostRowOn<_TTableInGroup>(*db_, [&](InGroupObject& o) {
      o.GroupId->SetAsString(c.Id);
      o.MinProfit->SetAsFloat(c.Min);
      o.MaxProfit->SetAsFloat(c.Max);
    });
    if (std::string(c.Message).empty())
      EXPECT_EQ(message, "") << c.Id;
    else
      EXPECT_TRUE(Has(message, c.Message)) << message;
  }
  // A discount group posted with nothing filled in must be refused for its missing id.
  EXPECT_TRUE(Has(PostRowOn<_TTableInDiscGroups>(*db_, [](InDiscountGroupObject&) {}), "Slá verður inn afsláttaflokk."));
}

TEST_F(SmallItemTables, PayerShareRules) {
  // The valid share names customer 100, and one case names group JÁRN, so both must exist before
  // any case runs.
  AddCustomer("100", "", false);
  AddRow(IDTABLEINGROUPS, {{"GroupId", std::string("JÁRN")}});
  struct Case {
    std::function<void(INPayerShareObject&)> Fill;
    const char* Message;
  };
  // The default 10 percent is still there when 5 kr. is added, which is what makes both kinds of
  // share present. A percent of -0.00005 passes while -1 is refused, so tiny negative values are
  // tolerated. A date of 0 counts as missing.
  const Case cases[] = {
      {[](INPayerShareObject&) {}, ""},
      {[](INPayerShareObject& o) { o.PayerShareAmount->SetAsFloat(5); },
       "Ekki má vera skráð bæði í hlutur greiðanda % og kr."},
      {[](INPayerShareObject& o) { o.PayerSharePercent->SetAsFloat(-0.00005); }, ""},
      {[](INPayerShareObject& o) { o.PayerSharePercent->SetAsFloat(-1); }, "Hlutur greiðanda má ekki vera negatíf."},
      {[](INPayerShareObject& o) { o.ToDate->SetAsInteger(0); }, "Gildir til dagsetningu má ekki vanta."},
      {[](INPayerShareObject& o) {
         // With item kind 1 the row is about a group, so an empty item number is accepted as long
         // as the group is given.
         o.Item->SetAsString("");
         o.ItemPriceType->SetAsInteger(1);
         o.ItemGroup->SetAsString("JÁRN");
       },
       ""},
      {[](INPayerShareObject& o) { o.ItemPriceType->SetAsInteger(2); }, "Það verður að velja afsláttarflokk."},
      {[](INPayerShareObject& o) { o.Item->SetAsString("9999"); }, "Vara nr. 9999 er ekki til."},
      {[](INPayerShareObject& o) { o.Customer->SetAsString("777"); }, "Greiðandi nr. 777 er ekki til."},
      {[](INPayerShareObject& o) { o.CustomerShareDiscount->SetAsFloat(3); }, "Það verður að velja afsláttarvöru."},
  };
  for (const Case& c : cases) {
    const std::string message = AddPayerShare(*db_, c.Fill);
    if (std::string(c.Message).empty())
      EXPECT_EQ(message, "");
    else
      EXPECT_TRUE(Has(message, c.Message)) << message;
  }
}

TEST_F(SmallItemTables, APayerShareOfAnotherCompanyIsCheckedThere) {
  // Item 3001 and payer 300 exist only in FT; the table of FT's connection must find them there,
  // whatever company the process's first database is on.
  auto ft = Connect("jon", "FT");
  // Added through FT's connection, so the item is not visible from db_.
  AddItemOn(*ft, "3001", "Hilla");
  {
    _TTableARCustomer t(ft.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString("300");
    t.Post();
  }
  const auto fill = [](INPayerShareObject& o) {
    o.Customer->SetAsString("300");
    o.Item->SetAsString("3001");
  };
  EXPECT_EQ(AddPayerShare(*ft, fill), "");
  // The same row in the first company fails on the payer. Item 3001 is missing there too, but just
  // the payer's message is looked for.
  EXPECT_TRUE(Has(AddPayerShare(*db_, fill), "Greiðandi nr. 300 er ekki til."));
}

TEST_F(SmallItemTables, ARestrictedCustomerBuysOnlyListedItems) {
  // Rows are dated relative to the machine's date, so the outcome does not change with the day the
  // test runs.
  const uint32_t today = MachineDate();
  const uint32_t yesterday = DecDay(today, 1);
  AddCustomer("100", "", true);
  AddCustomer("200", "STÓR", true);
  AddCustomer("300", "", false);
  // A row ending today still counts, while the next one, which ended yesterday, does not.
  AddListRow("100", "", 0, "1001", "", 0, today);
  AddListRow("100", "", 0, "1002", "", 0, yesterday);
  // This row joins a customer group to an item group, so it lets customer 200 buy 1001 and 1002
  // without naming either.
  AddListRow("", "STÓR", 1, "", "JÁRN", 1, today);
  AddListRow("300", "", 0, "", "MÁLN", 1, today);
  AddCustomer("400", "", true);
  AddListRow("400", "", 0, "", "MÁLN", 1, today);
  // A row of the right keys but the wrong kinds counts for nothing.
  AddListRow("100", "", 1, "2001", "", 0, today);
  // Nor does it hide a row of the right kinds that sorts after it: a group row that kept the item
  // typed before its kind was changed.
  AddCustomer("500", "", true);
  // Item 1001 belongs to JÁRN, so this MÁLN row does not allow it despite the number left in it.
  // The lookup has to go on to the row dated 30 days later.
  AddListRow("500", "", 0, "1001", "MÁLN", 1, today);
  AddListRow("500", "", 0, "1001", "", 0, IncDay(today, 30));
  struct Case {
    const char* Customer;
    const char* Item;
    bool MayBuy;
  };
  // Customer 100 may buy 1001 alone: 1002 has expired and the row for 2001 has the wrong customer
  // kind. Customer 999 does not exist and is not restricted. An unknown item, 9999, is refused to
  // a restricted customer.
  const Case cases[] = {
      {"100", "1001", true},  {"100", "1002", false}, {"100", "2001", false},
      {"200", "1001", true},  {"200", "1002", true},  {"200", "2001", false},
      {"300", "2001", true},  {"999", "2001", true},  {"100", "9999", false},
      {"400", "2001", true},  {"400", "1001", false}, {"500", "1001", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(INARCustomerItemsValidItem(*db_, c.Customer, c.Item), c.MayBuy) << c.Customer << " " << c.Item;
}

TEST_F(SmallItemTables, AnItemLinkIsRefusedOnlyAsAnotherRowsDuplicate) {
  const auto link = [&](const std::string& a, const std::string& b) {
    return PostRowOn<_TTableInItemCodesLink>(*db_, [&](InItemCodeLinkObject& o) {
      o.ItemCode1->SetAsString(a);
      o.ItemCode2->SetAsString(b);
    });
  };
  // Linking an item to itself is allowed.
  EXPECT_EQ(link("1001", "1001"), "");
  EXPECT_EQ(link("1001", "1002"), "");
  EXPECT_TRUE(Has(link("1001", "1002"), "Þegar er til tengingin 1001 1002"));
  EXPECT_TRUE(Has(link("1001", "9999"), "Vörunúmer 9999 finnst ekki."));
  EXPECT_TRUE(Has(link("", "1002"), "má ekki vera tómt."));
  // Saved again unchanged, the link is its own row, not a duplicate.
  _TTableInItemCodesLink t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  // Index 1 is searched by both item numbers in order, and the found row is the one edited below.
  ASSERT_TRUE(t.Findkey({Variant("1001"), Variant("1002")}));
  // The description is not stored by the test; it comes from the second item of the link.
  EXPECT_EQ(t.FieldByNameZv("Description2")->AsString(), "Ró");
  t.Edit();
  EXPECT_NO_THROW(t.ValidatePost());
}

TEST_F(SmallItemTables, TheWarehouseStockColumnShowsOnlyForAWarehouse) {
  _TTableInItemCodesLink t(db_.get());
  t.Open();
  // The field can be found even without a warehouse; it is merely inactive until one is named.
  TzvField* f = t.FieldByNameZv("InventOnHandInWarehouse");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->Active());
  t.SetShowQuantityInWarehouse("BG1");
  EXPECT_TRUE(f->Active());
  EXPECT_EQ(f->DisplayLabel(), "Magn BG1");
  // An empty warehouse code turns the column off again on an open table.
  t.SetShowQuantityInWarehouse("");
  EXPECT_FALSE(f->Active());
}

TEST_F(SmallItemTables, AnItemLinkShowsTheLinkedItemsStock) {
  TzvTable& stock = db_->SharedTable(IDTABLEINITEMWAREHOUSE);
  // Index 1 finds a stock row by item and then warehouse.
  stock.SetIndexNumber(1);
  for (const auto& [warehouse, quantity] : {std::pair<const char*, double>{"BG1", 4}, {"BG2", 6}}) {
    // The item's own warehouse row exists from its creation.
    if (stock.Findkey({Variant("1002"), Variant(warehouse)})) {
      // An existing row is edited, since inserting would give the item a second row for the same
      // warehouse.
      stock.Edit();
    } else {
      stock.Insert();
      stock.FieldByNameZv("ItemCode")->SetAsString("1002");
      stock.FieldByNameZv("Warehouse")->SetAsString(warehouse);
    }
    stock.FieldByNameZv("Quantity")->SetAsFloat(quantity);
    stock.Post();
  }
  ASSERT_EQ(PostRowOn<_TTableInItemCodesLink>(*db_, [](InItemCodeLinkObject& o) {
              o.ItemCode1->SetAsString("1001");
              o.ItemCode2->SetAsString("1002");
            }),
            "");
  _TTableInItemCodesLink t(db_.get());
  // Here the warehouse is chosen before Open, while the previous test does it afterwards; both
  // orders have to work.
  t.SetShowQuantityInWarehouse("BG2");
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("1001"), Variant("1002")}));
  // The stock of the linked item is summed over warehouses, 4 + 6 = 10, while the warehouse column
  // shows the 6 of BG2 alone.
  EXPECT_EQ(t.FieldByNameZv("InventOnHand2")->AsFloat(), 10);
  EXPECT_EQ(t.FieldByNameZv("InventOnHandInWarehouse")->AsFloat(), 6);
}

// Adds what a currency price needs: an item with a known sales VAT rate and an existing currency.
// Prices are tied to the item by its record id, not by its number.
class CurrencyPrices : public SmallItemTables {
protected:
  void SetUp() override {
    SmallItemTables::SetUp();
    // The items were created by the base set-up before this code existed, so 1001 is edited
    // afterwards to carry it.
    AddRow(IDTABLEGETAXCODES, {{"Number", std::string("S24")}, {"TaxType", 1}, {"Percent", 24.0}});
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
    // with an item id of 0.
    ASSERT_TRUE(items.Findkey({Variant("1001")}));
    items.Edit();
    items.Obj().SalesTaxCode->SetAsString("S24");
    items.Post();
    itemId_ = items.Obj().RecordId->AsInteger();
    _TTableCurrencyHead currencies(db_.get());
    currencies.Open();
    currencies.Insert();
    currencies.Obj().CurrencyCode->SetAsString("EUR");
    currencies.Post();
  }
  // Posts a price without VAT for item 1001 and returns the refusal message, or an empty string
  // when the row was saved.
  std::string AddPrice(const std::string& currency, double price1) {
    return PostRowOn<_TTableInCurrencyPrice>(*db_, [&](InCurrencyPriceObject& o) {
      o.InItemRecordId->SetAsInteger(itemId_);
      o.CurrencyCode->SetAsString(currency);
      o.Price1->SetAsFloat(price1);
    });
  }
  int32_t itemId_ = 0;
};

TEST_F(CurrencyPrices, PricesWithVatFollowTheItemsSalesVat) {
  ASSERT_EQ(AddPrice("eur", 100), "");
  _TTableInCurrencyPrice t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(itemId_), Variant("EUR")}));  // kept in upper case
  // 100 plus 24 percent VAT gives 124, worked out from the item's sales VAT code.
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPrice1WithTax")->AsFloat(), 124);
  t.Edit();
  t.FieldByNameZv("UnitPrice1WithTax")->SetAsFloat(62);
  // The link works both ways: entering 62 with VAT sets the price to 62 / 1.24 = 50, and a price
  // of 10 then gives 12.4.
  EXPECT_DOUBLE_EQ(t.Obj().Price1->AsFloat(), 50);
  t.Obj().Price1->SetAsFloat(10);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPrice1WithTax")->AsFloat(), 12.4);
  // Editing the row is no duplicate; a second row of the currency is.
  EXPECT_NO_THROW(t.ValidatePost());
  // Refused because the row posted as "eur" was saved as EUR; the edit above was never posted and
  // does not matter here.
  EXPECT_TRUE(Has(AddPrice("EUR", 1), "Til er erlent verð í gjaldmiðlinum EUR"));
  EXPECT_TRUE(Has(AddPrice("XYZ", 1), "Gjaldmiðillinn XYZ er ekki til"));
  EXPECT_TRUE(Has(AddPrice("", 1), "Slá verður inn gjaldmiðil."));
}

TEST_F(CurrencyPrices, OnlyThePricesInUseShow) {
  struct Case {
    int32_t Selection;
    std::vector<const char*> Visible, Hidden;
  };
  // Selection 0 shows the first price alone, with and without VAT, and selection 2 shows all three
  // prices.
  const Case cases[] = {
      {0, {"Price1", "UnitPrice1WithTax"}, {"Price2", "UnitPrice2WithTax", "Price3", "UnitPrice3WithTax"}},
      {2, {"Price1", "Price2", "Price3", "UnitPrice3WithTax"}, {}},
  };
  for (const Case& c : cases) {
    // The setting is stored before the table is created and opened, and each case uses a new
    // table, so no visibility carries over.
    db_->SetGeCtrlNumber(9, c.Selection);
    _TTableInCurrencyPrice t(db_.get());
    t.Open();
    for (const char* name : c.Visible) EXPECT_TRUE(t.FieldByNameZv(name)->ShowInGrids()) << name;
    for (const char* name : c.Hidden) EXPECT_FALSE(t.FieldByNameZv(name)->ShowInGrids()) << name;
  }
}

}  // namespace
}  // namespace zv::testing
