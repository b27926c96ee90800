// The item card as a user works it: what typing a field does, the calculated and memo fields,
// the prices per currency, the lookup by barcode and what the post makes of the entry fields.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/db_error.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/tax_codes.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// Fixture with a single item table that stays open for the whole test. New and Edit leave it in
// insert or edit state, so a test ends each card with Post or Cancel before it moves on. The other
// tables are separate objects on the same database, so writing or counting their rows does not
// move the card's cursor.
class ItemCardUse : public ItemTest {
protected:
  void SetUp() override {
    ItemTest::SetUp();
    // Tax code S at 24% has to be stored before New puts it on a card; the expected prices with
    // VAT below rest on it.
    Tax("S", 24, "");
    items_ = std::make_unique<_TTableINItems>(db_.get());
    items_->Open();
    // Index 1 is the one Findkey needs to find an item by its code, as Edit and the tests do.
    items_->SetIndexNumber(1);
  }
  void TearDown() override {
    // The table was built on the raw pointer of db_, so it goes before the base class tears down.
    items_.reset();
    ItemTest::TearDown();
  }
  // A blank siblingCode stores a code of our own with no sibling mapped to it.
  void Tax(const char* number, double percent, const char* siblingCode) {
    _TTableGETaxCodes t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Percent->SetAsFloat(percent);
    t.Obj().KvortaTaxCode->SetAsString(siblingCode);
    t.Post();
  }
  // A new item on the card, left in insert state.
  InItemObject& New(const std::string& code) {
    // The fields are set as a user's typing, without the SetInFieldChange bracket that AddItem
    // uses, so the card's reactions run here.
    items_->Insert();
    o().ItemCode->SetAsString(code);
    o().Description->SetAsString("Vara");
    o().UnitCode->SetAsString("stk");
    o().SalesTaxCode->SetAsString("S");
    return o();
  }
  // The card on a stored item, in edit state.
  InItemObject& Edit(const std::string& code) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a reference. After a failed lookup the Edit still runs.
    EXPECT_TRUE(items_->Findkey({Variant(code)}));
    items_->Edit();
    return o();
  }
  InItemObject& o() { return items_->Obj(); }
  // Reaches by name the calculated and entry fields. The result is dereferenced unchecked, so the
  // name must be one the table has.
  TzvField& Calc(const char* name) { return *items_->FieldByNameZv(name); }
  // Takes a temporary table, opens it and counts the rows whose first key field on index 1 is
  // itemCode. The table class passed in must therefore have the item code leading that index.
  int Rows(TzvTable&& t, const std::string& itemCode) {
    t.Open();
    t.SetIndexNumber(1);
    t.SetRange({Variant(itemCode)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    t.CancelRange();
    return n;
  }

  std::unique_ptr<_TTableINItems> items_;
};

TEST_F(ItemCardUse, ATypedCostPriceRecomputesThePricesAndTheStaticSettingKeepsIt) {
  New("A1");
  o().CostPrice->SetAsFloat(100);
  // The ratio is a share of the selling price, not a markup on cost: 100 / (1 - 0.50) = 200, with
  // VAT 200 * 1.24 = 248, and the margin is 200 - 100 = 100. A 50% markup would have given 150.
  o().MarginRatio1->SetAsFloat(50);
  EXPECT_NEAR(o().UnitPrice1->AsFloat(), 200, 1e-9);
  EXPECT_NEAR(o().UnitPrice1WithTax->AsFloat(), 248, 1e-9);
  EXPECT_NEAR(o().Margin1->AsFloat(), 100, 1e-9);
  items_->Post();
  // Switched on only after the post, since with it on the 100 above could not have been typed.
  db_->SetGeCtrlNumber(25781, 1);  // the cost price is kept by the stock, not typed
  Edit("A1").CostPrice->SetAsFloat(300);
  // The typed 300 is dropped without an exception, and the stored 100 stays.
  EXPECT_EQ(o().CostPrice->AsFloat(), 100);
  items_->INItemManualEdit = true;  // a user's own typing on the card
  o().CostPrice->SetAsFloat(300);
  EXPECT_EQ(o().CostPrice->AsFloat(), 300);
  // The flag on the table lets the typing through, but the database's own flag must not be left
  // set once the setter has returned.
  EXPECT_FALSE(db_->fINItemManualEdit);
  items_->Cancel();
}

// Typing a price with the overnight-stay fee sets the price with VAT without it; only a fee item
// of the fee class counts.
TEST_F(ItemCardUse, AHotelStayPriceTypedWithTheFee) {
  struct Case {
    int32_t FeeClass;
    double WithTax;
  };
  // With a fee of 300, class 7 gives 10000 - 300 = 9700. Class 5 is not counted as a fee, so the
  // whole 10000 stays.
  const Case cases[] = {{7, 9700}, {5, 10000}};
  for (const Case& c : cases) {
    const std::string fee = "FEE" + std::to_string(c.FeeClass);
    AddItem(fee, "Gistináttagjald", [&](InItemObject& f) {
      f.ItemClass->SetAsInteger(c.FeeClass);
      f.UnitPrice1WithTax->SetAsFloat(300);
    });
    New("HOTEL" + std::to_string(c.FeeClass));
    o().ItemClass->SetAsInteger(6);
    // The class and the fee item come before the price, because the typed 10000 is split by what
    // the card holds at that moment.
    o().ExtraFeeItemCode->SetAsString(fee);
    Calc("UnitPrice1WTaxAndHotelStayFee").SetAsFloat(10000);
    EXPECT_NEAR(o().UnitPrice1WithTax->AsFloat(), c.WithTax, 1e-9) << c.FeeClass;
    EXPECT_NEAR(o().UnitPrice1->AsFloat(), c.WithTax / 1.24, 1e-6) << c.FeeClass;
    items_->Post();
  }
  // Read back from the stored row, the field adds the fee again, 9700 + 300 = 10000, and
  // calculating it must not mark it as modified.
  ASSERT_TRUE(items_->Findkey({Variant("HOTEL7")}));
  EXPECT_NEAR(Calc("UnitPrice1WTaxAndHotelStayFee").AsFloat(), 10000, 1e-9);
  EXPECT_FALSE(Calc("UnitPrice1WTaxAndHotelStayFee").Modified());
}

TEST_F(ItemCardUse, ASiblingVatCodeIsMappedWithItsPostingGroups) {
  Tax("U2", 11, "");
  Tax("S11", 11, "K2");
  struct Case {
    const char* Typed;
    const char* Code;
    const char* Sales;
  };
  // K2 is the sibling code of S11, so it is replaced by S11 and the ledger code is expected as
  // S001. U2 is already a code of its own and stays, but moves the ledger code to S002.
  const Case cases[] = {{"K2", "S11", "S001"}, {"U2", "U2", "S002"}};
  for (const Case& c : cases) {
    New("K");
    items_->MapKvortaTaxCode = true;
    // Filled in beforehand so that the U2 row proves the ledger code was replaced and not merely
    // filled when blank.
    o().SalesLedgerCode->SetAsString("S001");
    o().SalesTaxCode->SetAsString(c.Typed);
    EXPECT_EQ(o().SalesTaxCode->AsString(), c.Code) << c.Typed;
    EXPECT_EQ(o().SalesLedgerCode->AsString(), c.Sales) << c.Typed;
    EXPECT_TRUE(items_->MapKvortaTaxCode);
    items_->Cancel();
  }
  // The test has posted no item, so after the cancel the purchase code that came with U2 must not
  // linger in the row object.
  EXPECT_EQ(o().PurchaseTaxCode->AsString(), "");
  New("K");
  items_->MapKvortaTaxCode = true;
  o().SalesTaxCode->SetAsString("U2");
  EXPECT_EQ(o().PurchaseLedgerCode->AsString(), "I002");
  EXPECT_EQ(o().PurchaseTaxCode->AsString(), "I4");
  try {
    // X9 is neither a stored tax code nor the sibling of one. The try block is used instead of
    // EXPECT_THROW because the message is checked too.
    o().SalesTaxCode->SetAsString("X9");
    ADD_FAILURE() << "an unmapped code was taken";
  } catch (const EzvDatabaseError& e) {
    // The field's setter passes the message on inside its own.
    EXPECT_NE(e.Message.find("Eftir að setja upp map á virðisaukaskattsflokk fyrir Kvorta virðisaukaskattsflokk \"X9\""),
              std::string::npos)
        << e.Message;
  }
  // The mapping switch must survive the exception as well as a successful mapping.
  EXPECT_TRUE(items_->MapKvortaTaxCode);
  items_->Cancel();
}

TEST_F(ItemCardUse, WebShopAndPublisherFields) {
  AddVendor("V1", "Útgáfan");
  New("B1");
  o().WebCondition->SetAsString("NEW");
  o().ShowItemInWebShop->SetAsBoolean(true);
  EXPECT_EQ(o().WebCondition->AsString(), "NEW");
  // Taking the item out of the web shop clears the condition.
  o().ShowItemInWebShop->SetAsBoolean(false);
  EXPECT_EQ(o().WebCondition->AsString(), "");
  items_->Cancel();

  db_->SetGeCtrlNumber(158, 1);  // the vendor is the publisher
  New("B2");
  // A date is put in first so that its clearing by the publisher change can be seen.
  o().PublishDate->SetAsInteger(20240101);
  o().Publisher->SetAsString("V1");
  EXPECT_EQ(o().PrimarySupplier->AsString(), "V1");
  EXPECT_EQ(o().Author->AsString(), "Útgáfan");
  EXPECT_EQ(o().PublishDate->AsInteger(), 0);
  // The link works in both directions, and the leading blanks are trimmed on the way to Publisher.
  // No vendor V2 was added, so the author name is emptied instead of keeping the one from V1.
  o().PrimarySupplier->SetAsString("  V2");
  EXPECT_EQ(o().Publisher->AsString(), "V2");
  EXPECT_EQ(o().Author->AsString(), "");
  items_->Cancel();
}

TEST_F(ItemCardUse, CalculatedFields) {
  AddItem("M1", "Lyf", [](InItemObject& m) {
    m.ATCGroup->SetAsString("N02");
    m.PackageQuantity->SetAsString("20");
    m.PackageCode->SetAsString("stk");
    m.StrengthQuantity->SetAsString("500");
    m.StrengthCode->SetAsString("mg");
    m.MedicineForm->SetAsString("töflur");
    m.SalesTaxCode->SetAsString("S");
    m.UnitPrice1WithTax->SetAsFloat(1000);
    m.Discount->SetAsFloat(15);
  });
  AddItem("M2", "Ekki lyf");
  // Switched on before the row is looked up, so that the value is there to read: 1000 less 15% is
  // 850.
  items_->FieldByNameZv("PriceWithDiscount")->SetActive(true);
  ASSERT_TRUE(items_->Findkey({Variant("M1")}));
  EXPECT_EQ(Calc("MedicineInfoText").AsString(), "20stk 500mg [töflur]");
  EXPECT_NEAR(Calc("PriceWithDiscount").AsFloat(), 850, 1e-9);
  EXPECT_EQ(Calc("VatPercent").AsFloat(), 24);
  EXPECT_EQ(Calc("InventToHandle").AsFloat(), 0);
  ASSERT_TRUE(items_->Findkey({Variant("M2")}));
  EXPECT_EQ(Calc("MedicineInfoText").AsString(), "");
  // What may still be handed out: stock less back orders, never below nothing.
  struct Stock {
    const char* Warehouse;
    double OnHand, BackOrders, ToHandle;
  };
  _TTableInItemWarehouse rows(db_.get());
  rows.Open();
  rows.SetIndexNumber(1);
  // 5 on hand less 8 on back order would be -3 and is held at 0; 10 less 3 gives 7.
  for (const Stock& s : {Stock{"BG1", 5, 8, 0}, Stock{"BG2", 10, 3, 7}}) {
    // The item's default row from its post is the one written.
    if (rows.Findkey({Variant("M2"), Variant(s.Warehouse)})) {
      rows.Edit();
    } else {
      rows.Insert();
      rows.Obj().ItemCode->SetAsString("M2");
      rows.Obj().Warehouse->SetAsString(s.Warehouse);
    }
    rows.Obj().Quantity->SetAsFloat(s.OnHand);
    rows.Obj().QuantityOnBackOrders->SetAsFloat(s.BackOrders);
    rows.Post();
    // The restriction is set before the lookup is repeated, so the stock fields are calculated
    // anew for this warehouse alone.
    items_->WarehouseRestrictTo = s.Warehouse;
    ASSERT_TRUE(items_->Findkey({Variant("M2")}));
    EXPECT_EQ(Calc("InventOnHand").AsFloat(), s.OnHand) << s.Warehouse;
    EXPECT_EQ(Calc("InventToHandle").AsFloat(), s.ToHandle) << s.Warehouse;
  }
  items_->WarehouseRestrictTo.clear();
  // Hidden and inactive until a caller asks for them.
  for (const char* name : {"GroupName", "SubGroupName", "SoTotalSale", "VendorLastPurchasedFrom"}) {
    EXPECT_FALSE(Calc(name).Active()) << name;
    EXPECT_FALSE(Calc(name).VisibleSystemState()) << name;
  }
}

TEST_F(ItemCardUse, MemoFieldsAreReadUnmodifiedAndWrittenByThePost) {
  New("N1");
  Calc("Memo").SetAsString("Geymist á köldum stað");
  Calc("ExtraDesc1").SetAsString("Aukalýsing");
  items_->Post();
  // Read after the post, because the memos are stored under the item's record id.
  const int32_t id = o().RecordId->AsInteger();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEINITEMS, id, 100, 0), "Geymist á köldum stað\r\n");
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEINITEMS, id, 200, 0), "Aukalýsing\r\n");
  // Nothing was typed for this memo number, so it reads as empty, without the line end that the
  // written memos get.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEINITEMS, id, 201, 0), "");
  ASSERT_TRUE(items_->Findkey({Variant("N1")}));
  // The value now comes from the stored memo, with the line end added, and loading it must not
  // count as a change.
  EXPECT_EQ(Calc("ExtraDesc1").AsString(), "Aukalýsing\r\n");
  EXPECT_FALSE(Calc("ExtraDesc1").Modified());
  EXPECT_FALSE(Calc("Memo").Modified());
}

TEST_F(ItemCardUse, PricesPerCurrency) {
  AddItem("C1", "Vara", [](InItemObject& c) { c.SalesTaxCode->SetAsString("S"); });
  ASSERT_TRUE(items_->Findkey({Variant("C1")}));
  _TTableInCurrencyPrice prices(db_.get());
  prices.Open();
  prices.Insert();
  // The price row is tied to the item by record id, not by item code.
  prices.Obj().InItemRecordId->SetAsInteger(o().RecordId->AsInteger());
  prices.Obj().CurrencyCode->SetAsString("EUR");
  prices.Obj().Price1->SetAsFloat(100);
  prices.Obj().Price2->SetAsFloat(80);
  prices.Post();
  db_->SetGeCtrlNumber(5, 0);  // currencies not in use: the row is not seen
  EXPECT_FALSE(items_->HasCurrencyPrice("EUR"));
  EXPECT_EQ(items_->GetCurrencyUnitPrice("EUR", 1), 0);
  // The setting takes effect at once, without reopening the table or looking the item up again.
  db_->SetGeCtrlNumber(5, 1);
  EXPECT_TRUE(items_->HasCurrencyPrice("EUR"));
  EXPECT_FALSE(items_->HasCurrencyPrice("USD"));
  EXPECT_EQ(items_->GetCurrencyUnitPrice("EUR", 2), 80);
  // A currency without a row answers 0, unlike a bad price number, which throws.
  EXPECT_EQ(items_->GetCurrencyUnitPrice("USD", 1), 0);
  // The item's own tax code S applies to the currency price: 100 * 1.24 = 124.
  EXPECT_NEAR(items_->GetCurrencyUnitPriceWithTax("EUR", 1), 124, 1e-9);
  for (int32_t bad : {0, 4})
    try {
      items_->GetCurrencyUnitPrice("EUR", bad);
      ADD_FAILURE() << bad;
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 10013) << bad;
    }
}

TEST_F(ItemCardUse, ACalculatedPriceWithVatIsRoundedToTheCurrency) {
  AddItem("R1", "Vara", [](InItemObject& r) {
    r.SalesTaxCode->SetAsString("S");
    r.UnitPrice1->SetAsFloat(99.99);
  });
  ASSERT_TRUE(items_->Findkey({Variant("R1")}));
  // 99.99 * 1.24 = 123.9876, which becomes 124; the narrow tolerance would fail an unrounded
  // result.
  EXPECT_NEAR(items_->GetCalcPriceWithTax("", 1), 124, 1e-9);  // the company's currency: no decimals
}

TEST_F(ItemCardUse, AnItemIsFoundByItsBarcodeOnIndexOne) {
  AddItem("P1");
  _TTableInBarCode barcodes(db_.get());
  barcodes.Open();
  barcodes.Insert();
  barcodes.Obj().ItemCode->SetAsString("P1");
  barcodes.Obj().BarCode->SetAsString("5690527000017");
  barcodes.Post();
  EXPECT_FALSE(items_->Findkey({Variant("5690527000017")}));  // no barcode table yet
  items_->SetLookupInBarcode(true);
  ASSERT_TRUE(items_->Findkey({Variant("5690527000017")}));
  EXPECT_EQ(o().ItemCode->AsString(), "P1");
  // The barcode lookup is still on, yet on index 3 Findkey does not use it.
  items_->SetIndexNumber(3);
  EXPECT_FALSE(items_->Findkey({Variant("5690527000017")}));
  items_->SetLookupInBarcode(false);
  _TTableINItems other(db_.get());
  other.Open();
  other.SetIndexNumber(3);
  // Locate on ItemCode finds the item by barcode even with the lookup off and another index
  // chosen. The checks after it hold that both settings are as they were before the call.
  ASSERT_TRUE(other.Locate("ItemCode", {Variant("5690527000017")}));
  EXPECT_EQ(other.Obj().ItemCode->AsString(), "P1");
  EXPECT_EQ(other.IndexNumber(), 3);
  EXPECT_FALSE(other.LookupInBarcode());
}

TEST_F(ItemCardUse, EntryFieldsAreCreatedByThePostAndForgottenByACancel) {
  AddItem("OTHER");
  _TTableInBarCode barcodes(db_.get());
  barcodes.Open();
  barcodes.Insert();
  barcodes.Obj().ItemCode->SetAsString("OTHER");
  barcodes.Obj().BarCode->SetAsString("TAKEN");
  barcodes.Post();
  AddVendor("V1", "Birgir");
  New("E1");
  // Each assignment adds an entry to a list instead of replacing the last one.
  for (const char* code : {"BC1", "BC2", "BC1", "TAKEN"}) Calc("Barcode").SetAsString(code);
  Calc("Vendor").SetAsString("V1");
  // A blank entry does not stop the warehouses typed after it.
  for (const char* code : {" ", "BG2"}) Calc("Warehouse").SetAsString(code);
  items_->Cancel();
  EXPECT_EQ(Rows(_TTableInBarCode(db_.get()), "E1"), 0);
  // Posting a new card with the same code and nothing typed would expose entries left over from
  // the cancelled one.
  New("E1");
  items_->Post();
  EXPECT_EQ(Rows(_TTableInBarCode(db_.get()), "E1"), 0);  // the cancel forgot what was typed
  Edit("E1");
  for (const char* code : {"BC1", "BC2", "BC1", "TAKEN"}) Calc("Barcode").SetAsString(code);
  Calc("Vendor").SetAsString("V1");
  for (const char* code : {" ", "BG2"}) Calc("Warehouse").SetAsString(code);
  items_->Post();
  // Four codes were typed but two rows result: the second BC1 is a repeat and TAKEN belongs to
  // OTHER. Neither makes the post fail.
  EXPECT_EQ(Rows(_TTableInBarCode(db_.get()), "E1"), 2);
  EXPECT_EQ(Rows(_TTableInBarCode(db_.get()), "OTHER"), 1);
  EXPECT_EQ(Rows(_TTableInItemVendor(db_.get()), "E1"), 1);
  _TTableInItemWarehouse rows(db_.get());
  rows.Open();
  rows.SetIndexNumber(1);
  // Looked up by key and not counted, since the post also creates a default warehouse row.
  EXPECT_TRUE(rows.Findkey({Variant("E1"), Variant("BG2")}));
  // The lists were emptied: a second post creates nothing more.
  Edit("E1");
  items_->Post();
  EXPECT_EQ(Rows(_TTableInBarCode(db_.get()), "E1"), 2);
}

// The memos are the post's last step: when they fail, the item and every row written before them
// (barcode of the EAN number, typed barcode, vendor, typed and default warehouse rows) are gone.
TEST_F(ItemCardUse, AFailureInTheLastPostStepLeavesNoSatelliteRow) {
  AddVendor("V1", "Birgir");
  const std::string item = "5690527000017";  // an EAN-13 number: its own barcode
  New(item);
  Calc("Barcode").SetAsString("BC1");
  Calc("Vendor").SetAsString("V1");
  Calc("Warehouse").SetAsString("BG2");
  Calc("Memo").SetAsString("Athugasemd");
  // This is the database's shared memo table, so a handler set on it is met when the item's post
  // writes its memo.
  _TTableGEMemo& memos = *GetGeMemoTable(*db_);
  memos.BeforePost = [](TDataSet&) { throw std::runtime_error("disk full"); };
  EXPECT_THROW(items_->Post(), std::runtime_error);
  // Removed at once, because the table is shared and the second post below would otherwise fail
  // too.
  memos.BeforePost = nullptr;
  // The exception may have left the memo table in the middle of a row, which must be dropped
  // before the table is searched.
  if (memos.State() != dsBrowse) memos.Cancel();
  items_->Cancel();
  EXPECT_FALSE(items_->Findkey({Variant(item)}));
  EXPECT_EQ(Rows(_TTableInBarCode(db_.get()), item), 0);
  EXPECT_EQ(Rows(_TTableInItemVendor(db_.get()), item), 0);
  EXPECT_EQ(Rows(_TTableInItemWarehouse(db_.get()), item), 0);
  memos.SetIndexNumber(1);
  // The range covers the memos of every item, since the failed item has no stored row to take a
  // record id from.
  memos.SetRange({Variant(IDTABLEINITEMS)});
  memos.First();
  EXPECT_TRUE(memos.Eof());
  memos.CancelRange();
  // Nothing of the failed post lingers: the same card posts cleanly afterwards.
  New(item);
  Calc("Memo").SetAsString("Athugasemd");
  items_->Post();
  // The one barcode is the item's own EAN number. A second would mean that BC1, typed on the
  // failed card, had been kept.
  EXPECT_EQ(Rows(_TTableInBarCode(db_.get()), item), 1);
}

// The picture folder setting may lack its closing separator; only the file's name is looked for.
TEST_F(ItemCardUse, ThePictureIsLinkedFromAFolderWithoutItsSeparator) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("items_pictures_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // An empty file is enough, as only its presence under that name matters here.
  std::FILE* f = std::fopen((folder / "mynd.jpg").string().c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  db_->SetGeCtrlString(24664, folder.string());
  New("PIC");
  Calc("Picture").SetAsString("C:\\Myndir\\mynd.jpg");
  items_->Post();
  TzvTable& links = db_->SharedTable(IDTABLEGEIMAGELINKS);
  links.SetIndexNumber(1);
  ASSERT_TRUE(links.Findkey({Variant(0), Variant(IDTABLEINITEMS), Variant(o().RecordId->AsInteger()), Variant(0)}));
  EXPECT_EQ(links.FieldByNameZv("ImageName")->AsString(), "mynd.jpg");
  // The link keeps the folder as it was typed, not the one from the setting where the file was
  // found.
  EXPECT_EQ(links.FieldByNameZv("ImagePath")->AsString(), "C:\\Myndir\\");
  std::filesystem::remove_all(folder);
}

// A barcode whose item is gone finds nothing, and a new card given another item's barcode as its
// number names that item: storing it is refused and the other item is left as it was.
TEST_F(ItemCardUse, ABarcodeOfAGoneItemFindsNothingAndOneTypedAsANewNumberIsRefused) {
  AddItem("P1", "Fyrsta");
  _TTableInBarCode barcodes(db_.get());
  barcodes.Open();
  // The second row names an item that was never added, which stands for an item since removed.
  for (auto [item, code] : {std::pair{"P1", "5690527000017"}, std::pair{"GONE", "5690527000024"}}) {
    barcodes.Insert();
    barcodes.Obj().ItemCode->SetAsString(item);
    barcodes.Obj().BarCode->SetAsString(code);
    barcodes.Post();
  }
  items_->SetLookupInBarcode(true);
  EXPECT_FALSE(items_->Findkey({Variant("5690527000024")}));
  // A blank key must find nothing either while the barcode lookup is on.
  EXPECT_FALSE(items_->Findkey({Variant("")}));
  New("");
  // SetText takes the path of typed input, where the barcode is turned into the code of its item,
  // P1.
  o().ItemCode->SetText("5690527000017");  // typed
  EXPECT_EQ(o().ItemCode->AsString(), "P1");
  o().Description->SetAsString("Önnur");
  std::string refusal;
  try {
    // Any standard exception counts as the refusal; its text is kept to explain the later checks
    // if they fail.
    items_->ValidatePost();
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  EXPECT_NE(refusal, "");
  if (items_->State() != dsBrowse) items_->Cancel();
  // A fresh table without the barcode lookup, so the checks see the stored rows and not the state
  // of the refused card.
  _TTableINItems check(db_.get());
  check.Open();
  check.SetIndexNumber(1);
  int count = 0;
  // The whole table is walked because a key lookup would stop at one P1 and hide a duplicate; each
  // match adds 1.
  for (check.First(); !check.Eof(); check.Next()) count += check.Obj().ItemCode->AsString() == "P1";
  EXPECT_EQ(count, 1) << refusal;
  ASSERT_TRUE(check.Findkey({Variant("P1")}));
  EXPECT_EQ(check.Obj().Description->AsString(), "Fyrsta") << refusal;
}

}  // namespace
}  // namespace zv::testing
