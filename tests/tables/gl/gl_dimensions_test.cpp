// The dimension rules of document lines: which dimensions are in use, whether sales posting
// carries them, the warehouse of a department, every branch of the dimension a line gets, and the
// field filling that judges each candidate by what the field keeps.
#include "tables/gl/gl_dimensions.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_customer.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_balances.h"
#include "tables/in/in_items.h"
#include "tables/in/in_posting_tables.h"
#include "tables/in/warehouses.h"
#include "tables/in/warehouse_stock_layouts.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Checks how document lines get their dimensions, by filling small registers and asking the lookup
// functions. Write posts one row to a table, Item and Stock build on the same steps for items and
// their warehouses, and SetUpRegisters lays down the rows that the large table of cases draws on.
// Which dimensions count, and whether warehouses do, is decided by company settings that a test
// changes between calls. The later tests cover the links between departments and accounts, and the
// filling of a field.
class Dimensions : public GeTableTest {
protected:
  template <class T, class Fill>
  void Write(Fill fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t.Obj());
    t.Post();
  }
  // The one ledger code goes in for both sales and purchase, so the same item can be used in cases
  // of either kind.
  void Item(const char* code, const char* dim1, const char* dim2, const char* salesCode) {
    Write<_TTableINItems>([&](InItemObject& o) {
      o.ItemCode->SetAsString(code);
      o.Dim1->SetAsString(dim1);
      o.Dim2->SetAsString(dim2);
      o.SalesLedgerCode->SetAsString(salesCode);
      o.PurchaseLedgerCode->SetAsString(salesCode);
    });
  }
  void Stock(const char* item, const char* warehouse) {
    std::unique_ptr<TzvTable> t;
    std::unique_ptr<TFieldsBaseObject> obj;
    CreateOpenTable(db_.get(), t, IDTABLEINITEMWAREHOUSE, obj, [] { return std::make_unique<InItemWarehouseObject>(); });
    // The cast holds because the function passed above creates exactly this type; the two have to
    // be changed together.
    auto& o = static_cast<InItemWarehouseObject&>(*obj);
    t->Insert();
    o.ItemCode->SetAsString(item);
    o.Warehouse->SetAsString(warehouse);
    t->Post();
  }
  // Warehouse 01 has dimensions and stocks STOCKED; 02 has none and stocks PLAIN; OWNDIM is
  // stocked in neither. C1 and V1 have ledger code IN, which forms a combination with item code S
  // that gives SD on a sale and PD on a purchase. C2 has OUT, for which there is no combination.
  void SetUpRegisters() {
    Write<_TTableInWarehouse>([](InWarehouseObject& o) {
      o.Code->SetAsString("01");
      o.Dim1->SetAsString("ABC");
      o.Dim2->SetAsString("W2");
    });
    Write<_TTableInWarehouse>([](InWarehouseObject& o) { o.Code->SetAsString("02"); });
    Item("STOCKED", "I1", "", "S");
    Item("PLAIN", "", "", "S");
    Item("OWNDIM", "I1", "I2", "S");
    Stock("STOCKED", "01");
    Stock("PLAIN", "02");
    Write<_TTableARCustomer>([](ARCustomerObject& o) {
      o.Number->SetAsString("C1");
      o.LedgerCode->SetAsString("IN");
    });
    Write<_TTableARCustomer>([](ARCustomerObject& o) {
      o.Number->SetAsString("C2");
      o.LedgerCode->SetAsString("OUT");
    });
    Write<_TTableAPVendor>([](APVendorObject& o) {
      o.Number->SetAsString("V1");
      o.LedgerCode->SetAsString("IN");
    });
    Write<_TTableInSalesLedgerCodes>([](InSalesLedgerCodesObject& o) {
      o.SalesLedgerCode->SetAsString("S");
      o.CustomerLedgerCode->SetAsString("IN");
      o.SalesDim1->SetAsString("SD");
    });
    Write<_TTableINPurchaseLedgerCodes>([](INPurchaseLedgerCodesObject& o) {
      o.PurchaseLedgerCode->SetAsString("S");
      o.VendorLedgerCode->SetAsString("IN");
      o.PurchaseDim1->SetAsString("PD");
    });
  }
};

TEST_F(Dimensions, WhichAreInUseAndWhetherPostingCarriesThem) {
  struct Case {
    int32_t Dim1, Mode, Batch, Online, Warning;
    bool Expected;
  };
  // Posting carries dimensions when department use and the warning are both on and the mode's own
  // switch is too: mode 1 looks at the batch switch, mode 2 at the online one, and mode 3 gives
  // none. 257 is 256 + 1, so its low byte makes it mode 1.
  const Case cases[] = {
      {1, 1, 1, 0, 0, false}, {1, 1, 1, 0, 1, true}, {1, 2, 0, 1, 1, true}, {1, 2, 1, 0, 1, false},
      {1, 3, 1, 1, 1, false}, {0, 1, 1, 1, 1, false}, {1, 257, 1, 0, 1, true},  // the low byte counts
  };
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(2, c.Dim1);
    db_->SetGeCtrlNumber(11, c.Mode);
    db_->SetGeCtrlNumber(16675, c.Batch);
    db_->SetGeCtrlNumber(16676, c.Online);
    db_->SetGeCtrlNumber(24921, c.Warning);
    EXPECT_EQ(UseDimInPosting(*db_), c.Expected) << c.Dim1 << " " << c.Mode << " " << c.Warning;
  }
  db_->SetGeCtrlNumber(2, 0);
  db_->SetGeCtrlNumber(3, 1);
  EXPECT_TRUE(DimVisible(*db_, 0));
  EXPECT_FALSE(DimVisible(*db_, 1));
  EXPECT_TRUE(DimVisible(*db_, 2));
  EXPECT_TRUE(DimVisible(*db_, 3)) << "the fund code is always there";
  EXPECT_FALSE(DimVisible(*db_, 4));
  db_->SetGeCtrlNumber(2, 1);
  // This company has departments switched on, but the question is about FT, whose own setting is
  // still off.
  EXPECT_FALSE(Dim1VisibleInCompany(*db_, "FT"));
  EXPECT_FALSE(Dim1VisibleInCompany(*db_, "NOPE")) << "not in the register";
  std::unique_ptr<TzvDefaultDatabase> ft = Connect("jon", "FT");
  // Written through FT's own connection and then asked about through db_, so the answer is read
  // from the other company's settings.
  ft->SetGeCtrlNumber(2, 1);
  EXPECT_TRUE(Dim1VisibleInCompany(*db_, "FT"));
}

TEST_F(Dimensions, TheDimensionALineGets) {
  SetUpRegisters();
  db_->SetGeCtrlNumber(2, 1);
  db_->SetGeCtrlNumber(3, 1);
  // Makes warehouses count; with 0, further down, the warehouse's dimension is passed over.
  db_->SetGeCtrlNumber(10, 1);
  struct Case {
    const char* What;
    int32_t Type;
    const char* Party;
    const char* Item;
    const char* Warehouse;
    const char* LineDim;
    const char* HeadDim;
    bool Sale;
    const char* EditOld;
    const char* Expected;
  };
  // The line's own value comes first, then the warehouse's if it stocks the item, then the item's.
  // After these, dimension 1 takes the ledger combination's department and dimension 2 the edited
  // line's value before the head's: with H and E given, the answer is E. An unknown item ends the
  // search with an empty answer, even where a head and an edited line have values.
  const Case cases[] = {
      {"the line's own", 1, "C1", "STOCKED", "01", "L", "", true, "", "L"},
      {"the warehouse stocking the item", 1, "C1", "STOCKED", "01", "", "", true, "", "ABC"},
      {"a warehouse not stocking it: the item's", 1, "C1", "OWNDIM", "01", "", "", true, "", "I1"},
      {"dimension 2 of the warehouse", 2, "C1", "STOCKED", "01", "", "", true, "", "W2"},
      {"unknown item", 1, "C1", "NONE", "02", "", "H", true, "E", ""},
      {"the item's second dimension", 2, "C1", "OWNDIM", "02", "", "", true, "", "I2"},
      {"head and edited line: the edited line's", 2, "C1", "PLAIN", "02", "", "H", true, "E", "E"},
      {"head only", 2, "C1", "PLAIN", "02", "", "H", true, "", "H"},
      {"sale: the combination's department", 1, "C1", "PLAIN", "02", "", "", true, "X", "SD"},
      {"sale without a combination: none, even with an edited line", 1, "C2", "PLAIN", "02", "", "", true, "X", ""},
      {"sale to an unknown customer", 1, "C9", "PLAIN", "02", "", "", true, "X", ""},
      {"purchase: the combination's department", 1, "V1", "PLAIN", "02", "", "", false, "", "PD"},
      {"dimension 2 without a head: the edited line's", 2, "C1", "PLAIN", "02", "", "", true, "X", "X"},
      {"no dimension type", 0, "C1", "PLAIN", "02", "", "H", true, "", "H"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DimForItem(*db_, c.Type, c.Party, c.Item, c.Warehouse, c.LineDim, c.HeadDim, c.Sale, c.EditOld),
              c.Expected)
        << c.What;
  db_->SetGeCtrlNumber(10, 0);
  // ABC of warehouse 01 falls away, so the item's own I1 is next in line.
  EXPECT_EQ(Dim1ForItem(*db_, "C1", "STOCKED", "01", "", "", true), "I1") << "warehouses not in use";
  db_->SetGeCtrlNumber(2, 0);
  EXPECT_EQ(Dim1ForItem(*db_, "C1", "STOCKED", "01", "", "", true), "") << "departments not in use";
  EXPECT_EQ(Dim1ForItem(*db_, "C1", "STOCKED", "01", "L", "", true), "L") << "the line's own, even so";
  // Found although departments and warehouses are both switched off by now, and with abc written
  // in small letters against the stored ABC.
  EXPECT_EQ(WarehouseForDim1(*db_, "abc"), "01");
  EXPECT_EQ(WarehouseForDim1(*db_, "XYZ"), "");
}

TEST_F(Dimensions, DepartmentLinksAndFieldFilling) {
  // Account 1000 has one department and 2000 has two, so one link, several links and, with 3000,
  // no link can be told apart.
  const std::pair<const char*, const char*> links[] = {{"10", "1000"}, {"20", "2000"}, {"21", "2000"}};
  for (const auto& [dimension, account] : links) {
    Write<_TTableGLDimAccount>([&](GLDimAccountObject& o) {
      o.Dim->SetAsString(dimension);
      o.AccountNumber->SetAsString(account);
    });
  }
  // A starting value that shows whether the call writes to it: an empty account answers true and
  // clears it.
  std::string dim = "unchanged";
  EXPECT_TRUE(OneAndOnlyOneInstanceInDimension1(*db_, "", dim));
  EXPECT_EQ(dim, "");
  EXPECT_TRUE(OneAndOnlyOneInstanceInDimension1(*db_, "1000", dim));
  // Two links and no link both answer false, so a caller cannot tell from the result which of them
  // it was.
  EXPECT_FALSE(OneAndOnlyOneInstanceInDimension1(*db_, "2000", dim));
  EXPECT_FALSE(OneAndOnlyOneInstanceInDimension1(*db_, "3000", dim));
  // The count must not leave its account range behind on the shared links: the next reader
  // (the journal line's department check) looks another account's link up.
  EXPECT_TRUE(GLDimAccountExists(*db_, "10", "1000", false)) << "a link of another account after the count";
  EXPECT_TRUE(OneAndOnlyOneInstanceInDimension1(*db_, "1000", dim));
  EXPECT_TRUE(GLDimAccountExists(*db_, "20", "2000", false)) << "a link of another account after the count";
  db_->SetGeCtrlNumber(2, 1);
  _TTableGLAccount t(db_.get());
  t.Open();
  t.Insert();
  TzvField& field = *t.FieldByNameZv("Dim1");
  // The candidates are tried from left to right: the empty one and the blanks are passed over, D3
  // is taken, and D4 is not reached.
  AssignDim(*db_, 1, field, "", "  ", "D3", "D4");
  EXPECT_EQ(field.AsString(), "D3") << "blanks the field trims away do not count";
  // Dimension 4 is not in use, so the field keeps D3 although a candidate is given.
  AssignDim(*db_, 4, field, "X", "", "", "");
  EXPECT_EQ(field.AsString(), "D3");
  db_->SetGeCtrlNumber(2, 0);
  AssignDim(*db_, 1, field, "X", "", "", "");
  EXPECT_EQ(field.AsString(), "D3") << "a dimension not in use is left alone";
  // The inserted row served to have a field to write to; it is dropped and never posted.
  t.Cancel();
}

// Icelandic letters compare without regard to case in the department search, and the count of
// one account's links leaves no range that hides the others from the question whether any exist.
TEST_F(Dimensions, IcelandicDepartmentsAndTheLinksLeftWithoutARange) {
  Write<_TTableInWarehouse>([](InWarehouseObject& o) {
    o.Code->SetAsString("07");
    o.Dim1->SetAsString("ÞÓRÐ");
    o.Dim3->SetAsString("SJ1");
  });
  EXPECT_EQ(WarehouseForDim1(*db_, "þórð"), "07");
  // A text that is shorter and has O in place of Ó finds nothing, so ignoring case does not make
  // the search a loose one.
  EXPECT_EQ(WarehouseForDim1(*db_, "ÞOR"), "");
  Write<_TTableGLDimAccount>([](GLDimAccountObject& o) {
    o.Dim->SetAsString("10");
    o.AccountNumber->SetAsString("1000");
  });
  std::string dim;
  // Account 3000 has no link, so a range left behind by the count would be empty and make the next
  // question answer false.
  EXPECT_FALSE(OneAndOnlyOneInstanceInDimension1(*db_, "3000", dim));
  EXPECT_TRUE(Dimension1AndGLAccountsConnected(*db_)) << "an empty range of another account hides nothing";
  // The dimension of warehouse 07 is passed over unless warehouses are in use.
  db_->SetGeCtrlNumber(10, 1);
  Item("FUND", "", "", "S");
  Stock("FUND", "07");
  // FUND has no dimension of its own and the customer is empty, so SJ1 can only come from the
  // warehouse. No setting for dimension 3 is switched on here, as the fund is visible without one.
  EXPECT_EQ(Dim3ForItem(*db_, "", "FUND", "07", "", "", true), "SJ1");
  EXPECT_EQ(Dim3ForItem(*db_, "", "FUND", "07", "", "H", true), "SJ1") << "the warehouse's before the head's";
}

}  // namespace
}  // namespace zv::testing
