// Barcodes and vendor items: a barcode unique over all items, its delete guarded by the
// customer-warehouse locations, the barcode that stands for an item, and the vendor rows with
// one main supplier, the publisher that follows it and a copy that starts afresh.
#include "tables/in/item_barcodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/text_helpers.h"
#include "lookups/item_lookups.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_vendors.h"
#include "tests/support/stand_in.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// A valid EAN-13 of each item below.
constexpr const char* kEan1 = "5690000000015";
// The last digit is the check digit: 5 + 9 = 14, and 3 x (6 + 2) = 24, together 38, so 2 is needed
// to reach 40. A changed digit would make the barcode rule refuse the row.
constexpr const char* kEan2 = "5690000000022";
// Sorts after kEan2, which the test of equal creation times depends on.
constexpr const char* kEan3 = "5690000000039";

class Barcodes : public ItemTest {
protected:
  void SetUp() override {
    ItemTest::SetUp();
    AddItem("1001", "Skrúfa");
    AddItem("1002", "Ró");
  }
  // Answers with the text of the refusal, or an empty text when the row was stored, so tests
  // compare the result with "".
  std::string AddBarcode(const std::string& item, const std::string& barCode, bool extra = false) {
    return PostRowOn<_TTableInBarCode>(*db_, [&](InBarCodeObject& o) {
      o.ItemCode->SetAsString(item);
      o.BarCode->SetAsString(barCode);
      o.IsExtraBarcode->SetAsBoolean(extra);
    });
  }
  // Stamps a barcode row's creation time, as if it had been made then.
  void Stamp(const std::string& barCode, double created) {
    _TTableInBarCode t(db_.get());
    t.Open();
    // Index 2 finds a row by its barcode alone, without the item.
    t.SetIndexNumber(2);
    ASSERT_TRUE(t.Findkey({Variant(barCode)}));
    t.Edit();
    // The creation time is set on a stored row, because rows made within one test would lie too
    // close together to order reliably.
    t.Obj().RecordCreated->SetAsDateTime(created);
    t.Post();
  }
};

TEST_F(Barcodes, ABarcodeBelongsToOneItem) {
  // The row that the duplicates below run into.
  ASSERT_EQ(AddBarcode("1001", kEan1), "");
  struct Case {
    const char* Item;
    const char* BarCode;
    // Each of these must be among the broken rules; a case may break others as well.
    std::vector<std::string> Messages;
  };
  const Case cases[] = {
      {"1002", kEan1, {"Strikamerkið 5690000000015 er nú þegar skráð á vöruna \"1001\"."}},
      {"1001", kEan1, {"Strikamerkið 5690000000015 er nú þegar skráð á vöruna \"1001\""}},
      {"1001", "ABCDEFGH", {"Strikamerkið er ekki löglegt strikamerki."}},
      {"1001", "", {"Slá verður inn strikamerki.", "Strikamerkið er ekki löglegt strikamerki."}},
      {"", kEan2, {"Slá verður inn vörunúmer.", "Innslegið vörunúmer er ekki til."}},
      {"9999", kEan2, {"Innslegið vörunúmer er ekki til."}},
  };
  for (const Case& c : cases) {
    // A new table for each case, so that no value or broken rule carries over to the next.
    _TTableInBarCode t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(c.Item);
    t.Obj().BarCode->SetAsString(c.BarCode);
    // Collects the broken rules without posting, which is how an empty barcode can report both
    // that it is missing and that it is not valid.
    const BrokenRules broken = CheckRules(t);
    for (const std::string& m : c.Messages) EXPECT_TRUE(broken.Has(m)) << broken.Messages << " / " << m;
    t.Cancel();
  }
  // The row saved again with its own barcode is no duplicate of itself.
  _TTableInBarCode t(db_.get());
  t.Open();
  t.SetIndexNumber(2);
  ASSERT_TRUE(t.Findkey({Variant(kEan1)}));
  t.Edit();
  t.Obj().Comment->SetAsString("Kassi");
  // The rule against duplicates finds this very row under kEan1 and has to leave it out of the
  // comparison.
  EXPECT_NO_THROW(t.ValidatePost());
}

TEST_F(Barcodes, TheNewestOwnBarcodeStandsForTheItem) {
  // kEan3 is posted before kEan2, so the order of entry would choose the other barcode than the
  // one expected.
  ASSERT_EQ(AddBarcode("1001", kEan3), "");
  ASSERT_EQ(AddBarcode("1001", kEan2), "");
  ASSERT_EQ(AddBarcode("1001", kEan1, true), "");
  ASSERT_EQ(AddBarcode("1002", "5690000000046", true), "");
  ASSERT_EQ(AddBarcode("1002", "5690000000053", true), "");
  Stamp(kEan3, 45000.5);
  Stamp(kEan2, 45000.5);  // the same moment: the first by barcode wins
  Stamp(kEan1, 45001.0);  // newer, but an extra barcode
  Stamp("5690000000046", 45000.0);
  Stamp("5690000000053", 45002.0);
  // kEan1 is the newest but extra, so it is passed over. kEan2 and kEan3 share the time 45000.5,
  // and 5690000000022 comes before 5690000000039.
  EXPECT_EQ(NewestBarcode(*db_, "1001"), kEan2);
  // This item has nothing but extra barcodes, and then the newest of those is used: 45002 against
  // 45000.
  EXPECT_EQ(NewestBarcode(*db_, "1002"), "5690000000053");
  EXPECT_EQ(NewestBarcode(*db_, "9999"), "");
}

TEST_F(Barcodes, CreateBarCodeLeavesNoHalfRowBehind) {
  CreateBarCode(*db_, "1001", kEan1, 12);
  EXPECT_TRUE(BarCodeExists(*db_, "1001", kEan1, false));
  // The barcode already belongs to 1001, so the call raises; the check below makes sure that the
  // refused row was not kept.
  EXPECT_THROW(CreateBarCode(*db_, "1002", kEan1, 1), EzvDatabaseError);
  EXPECT_FALSE(BarCodeExists(*db_, "1002", kEan1, false));
}

TEST_F(Barcodes, ADeleteStopsWhenALockedLocationKeepsTheBarcode) {
  ASSERT_EQ(AddBarcode("1001", kEan1), "");
  std::string cleared;
  // Takes the place of the real clearing of locations. Answering false means that a location could
  // not be cleared, and lockedHead tells which document holds it.
  const test::TStandIn held(BarcodeLocationHooks().ClearBarcode,
                            [&](TzvDefaultDatabase&, const std::string& barCode, std::string& lockedHead) {
                              cleared = barCode;
                              lockedHead = "H-7";
                              return false;
                            });
  _TTableInBarCode t(db_.get());
  t.Open();
  t.SetIndexNumber(2);
  ASSERT_TRUE(t.Findkey({Variant(kEan1)}));
  try {
    t.Delete();
    ADD_FAILURE() << "the delete went through";
  } catch (const EzvDatabaseError& e) {
    // The user must learn which document stands in the way, so the name given by the hook has to
    // reach the message.
    EXPECT_TRUE(Has(e.Message, "H-7")) << e.Message;
  }
  // Shows that the hook was asked about the barcode of the row being deleted.
  EXPECT_EQ(cleared, kEan1);
  EXPECT_TRUE(BarCodeExists(*db_, kEan1, false));
  // Cleared locations let the row go.
  const test::TStandIn clears(BarcodeLocationHooks().ClearBarcode,
                              [](TzvDefaultDatabase&, const std::string&, std::string&) { return true; });
  // The row is looked up again after the refused delete, so that the second try is sure to stand
  // on it.
  ASSERT_TRUE(t.Findkey({Variant(kEan1)}));
  t.Delete();
  EXPECT_FALSE(BarCodeExists(*db_, kEan1, false));
}

TEST_F(Barcodes, TheLocationColumnNamesTheLocationOfTheRow) {
  // Switched on before the table is opened below, so the location column is there to be read.
  db_->SetGeCtrlNumber(25755, 1);
  const test::TStandIn location(BarcodeLocationHooks().LocationCode, [](TzvDefaultDatabase&, int32_t recId) {
    return recId == 7 ? std::string("HILLA-3") : std::string();
  });
  // AddBarcode has no parameter for the location, so this row is posted directly with the record
  // id 7 that the hook knows.
  ASSERT_EQ(PostRowOn<_TTableInBarCode>(*db_, [](InBarCodeObject& o) {
              o.ItemCode->SetAsString("1001");
              o.BarCode->SetAsString(kEan1);
              o.INWhLocationRecId->SetAsInteger(7);
            }),
            "");
  ASSERT_EQ(AddBarcode("1002", kEan2), "");
  _TTableInBarCode t(db_.get());
  t.Open();
  t.SetIndexNumber(2);
  struct Case {
    const char* BarCode;
    const char* Location;
    const char* ItemDesc;
  };
  const Case cases[] = {{kEan1, "HILLA-3", "Skrúfa"}, {kEan2, "", "Ró"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(t.Findkey({Variant(c.BarCode)}));
    // The second row has no location and must show an empty text, not HILLA-3 left from the row
    // before. The item's description has to change along with the row in the same way.
    EXPECT_EQ(t.FieldByNameZv("INWHLocationCode")->AsString(), c.Location) << c.BarCode;
    EXPECT_EQ(t.FieldByNameZv("ItemDesc")->AsString(), c.ItemDesc) << c.BarCode;
  }
}

TEST_F(Barcodes, ABarcodeTypedAsItemNumberBecomesItsItem) {
  ASSERT_EQ(AddBarcode("1001", kEan1), "");
  _TTableINItems items(db_.get());
  items.Open();
  _TTableINTrans trans(db_.get());
  trans.Open();
  // Typed is what the user enters and Stored what the item field should end up with.
  struct Case {
    const char* Typed;
    const char* Stored;
  };
  const Case cases[] = {
      {kEan1, "1001"},                     // a barcode
      {"1002", "1002"},                    // a plain item number
      {"5699999999999", "5699999999999"},  // no item, no barcode
      {"", ""},
  };
  for (const Case& c : cases) {
    // MapFieldData changes the value in place, so each table gets its own copy of the typed text.
    Variant onItems(std::string(c.Typed)), onStock(std::string(c.Typed));
    items.MapFieldData(*items.Obj().ItemCode, onItems);
    trans.MapFieldData(*trans.Obj().ItemCode, onStock);
    EXPECT_EQ(onItems.ToString(), c.Stored) << c.Typed;
    EXPECT_EQ(onStock.ToString(), c.Stored) << c.Typed;
  }
  // Only the item number is mapped.
  for (TzvField* field : {items.Obj().Description, items.Obj().AliasItemCode}) {
    // Both fields belong to the same card and receive a known barcode, so it is the field that
    // decides whether a value is mapped.
    Variant value{std::string(kEan1)};
    items.MapFieldData(*field, value);
    EXPECT_EQ(value.ToString(), kEan1) << field->FieldName();
  }
  for (TzvField* field : {trans.Obj().Warehouse, trans.Obj().BatchNumber, trans.Obj().Text}) {
    Variant value{std::string(kEan1)};
    trans.MapFieldData(*field, value);
    EXPECT_EQ(value.ToString(), kEan1) << field->FieldName();
  }
  // Mapping on the stock table does not teach its own item lookups barcodes: a row stored with the
  // barcode itself still names no item.
  trans.Insert();
  trans.Obj().ItemCode->SetAsString(kEan1);
  // SetAsString kept the barcode as it was, and the card lookup does not translate it, so an empty
  // card comes back.
  EXPECT_EQ(trans.GetInitemsobj().ItemCode->AsString(), "");
  trans.Cancel();
  // Typed into the field, the barcode is stored as its item's number on both tables; set by code,
  // it stays as given.
  items.Insert();
  // SetText is the way of typed input and passes through the mapping, unlike SetAsString.
  items.Obj().ItemCode->SetText(kEan1);
  EXPECT_EQ(items.Obj().ItemCode->AsString(), "1001");
  items.Cancel();
  trans.Insert();
  trans.Obj().ItemCode->SetText(kEan1);
  EXPECT_EQ(trans.Obj().ItemCode->AsString(), "1001");
  // The same way of typing into another field leaves the barcode as it is.
  trans.Obj().Text->SetText(kEan1);
  EXPECT_EQ(trans.Obj().Text->AsString(), kEan1);
  trans.Obj().ItemCode->SetAsString(kEan1);
  EXPECT_EQ(trans.Obj().ItemCode->AsString(), kEan1);
  trans.Cancel();
}

class VendorItems : public ItemTest {
protected:
  void SetUp() override {
    ItemTest::SetUp();
    AddItem("1001", "Skrúfa");
    AddItem("1002", "Ró");
    // 500 has a currency and 600 has none, which the test of the shown currency relies on.
    AddVendor("500", "Heildsalan", "EUR");
    AddVendor("600", "Járnvörur");
  }
  // Like AddBarcode, gives an empty text when the row was stored and the message when it was
  // refused. The purchase price and date are filled in for each row.
  std::string AddRow(const std::string& item, const std::string& vendor, bool main,
                     const std::string& vendorItemCode = "") {
    return PostRowOn<_TTableInItemVendor>(*db_, [&](InItemVendorObject& o) {
      o.ItemCode->SetAsString(item);
      o.Vendor->SetAsString(vendor);
      o.MainSupplier->SetAsBoolean(main);
      o.VendorItemCode->SetAsString(vendorItemCode);
      o.LastPurchasePrice->SetAsFloat(15);
      o.LastPurchaseDate->SetAsInteger(20240105);
    });
  }
  // Reads the card through a newly opened table. The "?" keeps a missing item apart from an item
  // whose publisher is empty.
  std::string Publisher(const std::string& item) {
    _TTableINItems t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    return t.Findkey({Variant(item)}) ? t.Obj().Publisher->AsString() : "?";
  }
};

TEST_F(VendorItems, OneRowPerVendorAndOneMainSupplier) {
  // The cases below are judged against this row: it takes the pair 1001 and 500, and the place of
  // main supplier.
  ASSERT_EQ(AddRow("1001", "500", true, "S-1"), "");
  struct Case {
    const char* Item;
    const char* Vendor;
    bool Main;
    const char* Message;
  };
  // The pair 1001 and 600 comes twice: refused as a second main supplier, then accepted as an
  // ordinary vendor. The accepted one stands last, since a stored row would turn a later try into
  // a duplicate.
  const Case cases[] = {
      {"1001", "500", false, "Vörunúmerið 1001 er nú þegar tengt við vörunúmerið S-1 hjá birgjanum"},
      {"1001", "600", true, "Birgi númer \"500\" er þegar skráður sem aðalbirgir."},
      {"", "600", false, "Slá verður inn vörunúmer."},
      {"9999", "600", false, "Valið vörunúmer er ekki til."},
      {"1001", "", false, "Slá verður inn númer birgis/lánardrottins."},
      {"1001", "700", false, "Valinn birgir/lánardrottinn er ekki til."},
      {"1001", "600", false, ""},
  };
  for (const Case& c : cases) {
    const std::string message = AddRow(c.Item, c.Vendor, c.Main);
    // An empty message in the case means that the post must succeed, so the answer is compared
    // outright rather than searched.
    if (std::string(c.Message).empty())
      EXPECT_EQ(message, "");
    else
      EXPECT_TRUE(Has(message, c.Message)) << message;
  }
}

TEST_F(VendorItems, ARowShowsItsVendorsNameAndCurrency) {
  ASSERT_EQ(AddRow("1001", "500", false), "");
  ASSERT_EQ(AddRow("1002", "600", false), "");
  _TTableInItemVendor t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("1001"), Variant("500")}));
  EXPECT_EQ(t.FieldByNameZv("VendorName")->AsString(), "Heildsalan");
  // Name and currency are not set on the vendor row by the test; they are shown from the vendor it
  // names.
  EXPECT_EQ(t.FieldByNameZv("VendorCurrency")->AsString(), "EUR");
  ASSERT_TRUE(t.Findkey({Variant("1002"), Variant("600")}));
  EXPECT_EQ(t.FieldByNameZv("VendorName")->AsString(), "Járnvörur");
  // The row before showed EUR, so the currency has to be emptied for a vendor without one.
  EXPECT_EQ(t.FieldByNameZv("VendorCurrency")->AsString(), "");
}

// Copies a row the way a copied record is made: the values, then the fixed fields cleared.
class CopyingVendorTable : public _TTableInItemVendor {
public:
  using _TTableInItemVendor::_TTableInItemVendor;
  // Lets the test run the clearing step by itself, on a row it has filled by hand, without making
  // a real copy.
  void ClearCopy() { ClearFixedFieldsBeforeInsert(false); }
};

TEST_F(VendorItems, ACopiedRowStartsAsAVendorNeverBoughtFrom) {
  CopyingVendorTable t(db_.get());
  t.Open();
  t.Insert();
  InItemVendorObject& o = t.Obj();
  o.ItemCode->SetAsString("1001");
  o.Vendor->SetAsString("500");
  o.VendorItemCode->SetAsString("S-1");
  o.LastPurchasePrice->SetAsFloat(15);
  o.VendorItemPrice->SetAsFloat(9);
  o.LastPurchaseDate->SetAsInteger(20240105);
  o.MainSupplier->SetAsBoolean(true);
  t.ClearCopy();
  // The vendor's own item number is kept in the copy, while prices, date and the mark of main
  // supplier are cleared. A copy that kept the mark could not be posted for the same item, which
  // may have just one main supplier.
  EXPECT_EQ(o.VendorItemCode->AsString(), "S-1");
  EXPECT_EQ(o.LastPurchasePrice->AsFloat(), 0);
  EXPECT_EQ(o.VendorItemPrice->AsFloat(), 0);
  EXPECT_EQ(o.LastPurchaseDate->AsInteger(), 0);
  EXPECT_FALSE(o.MainSupplier->AsBoolean());
  t.Cancel();
}

TEST_F(VendorItems, ThePublisherFollowsTheMainSupplierInBookMode) {
  // With this setting at 1 the publisher of the card holds the item's vendor.
  db_->SetGeCtrlNumber(158, 1);
  ASSERT_EQ(AddRow("1001", "500", false), "");
  EXPECT_EQ(Publisher("1001"), "500");  // the item had no vendor yet
  ASSERT_EQ(AddRow("1001", "600", false), "");
  // The second vendor is not the main supplier, and the publisher is already filled, so it stays.
  EXPECT_EQ(Publisher("1001"), "500");
  ASSERT_EQ(AddRow("1002", "600", true), "");
  EXPECT_EQ(Publisher("1002"), "600");
  db_->SetGeCtrlNumber(158, 0);
  ASSERT_EQ(AddRow("1002", "500", false), "");
  // With the setting at 0 a new vendor row leaves the card alone.
  EXPECT_EQ(Publisher("1002"), "600");
}

TEST_F(VendorItems, ANewVendorRowForAnItemThroughTheQuery) {
  // The description is left empty here, and the row then takes the one on the item card.
  CreateItemForVendor(*db_, "500", "S-9", "1001", "", 42, true);
  // This lookup also puts the shared table on the row it finds, which the lines below read.
  ASSERT_TRUE(ItemCodeVendorExists(*db_, "1001", "500", false));
  TzvTable& rows = db_->SharedTable(IDTABLEINITEMVENDOR);
  EXPECT_EQ(rows.FieldByNameZv("VendorItemDescription")->AsString(), "Skrúfa");
  EXPECT_EQ(rows.FieldByNameZv("VendorItemPrice")->AsFloat(), 42);
  EXPECT_TRUE(rows.FieldByNameZv("MainSupplier")->AsBoolean());
  // The same vendor number again changes nothing; unknown items or vendors add nothing.
  CreateItemForVendor(*db_, "500", "S-9", "1001", "Annað", 50, false);
  // Looked up again, so that the price read next is that of the stored row.
  ASSERT_TRUE(ItemCodeVendorExists(*db_, "1001", "500", false));
  EXPECT_EQ(rows.FieldByNameZv("VendorItemPrice")->AsFloat(), 42);
  // An unknown vendor, and below it an unknown item, are passed over in silence: the calls neither
  // raise nor store a row.
  CreateItemForVendor(*db_, "700", "S-9", "1001", "", 1, false);
  CreateItemForVendor(*db_, "500", "S-9", "9999", "", 1, false);
  EXPECT_FALSE(ItemCodeVendorExists(*db_, "1001", "700", false));
  EXPECT_FALSE(ItemCodeVendorExists(*db_, "9999", "500", false));
}


// Two users linking one vendor to one item at once through the query: one vendor row (before,
// both found none and each made one).
TEST_F(VendorItems, TwoUsersLinkingOneVendorAtOnceMakeOneRow) {
  // Each round has an item of its own, so a row left by an earlier round cannot be counted in a
  // later one.
  auto item = [](int round) { return std::to_string(2000 + round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "vendors", TwoUserRounds(),
      {.Prepare = [&](int round) { AddItem(item(round), "Bolti"); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station works on its own connection under its own user, as two real users
             // would.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               // Opening the vendor rows beforehand keeps the slow part out of the race, so both
               // stations reach the create call close together.
               ItemCodeVendorExists(*db, item(round), "600", false);  // the vendor rows open
               // Holds a station until the other has come this far too.
               together();
               // The two calls differ in vendor item number and price, but name the same vendor
               // and item, so the second to arrive must find the first one's row and add nothing.
               CreateItemForVendor(*db, "600", "V-" + std::to_string(station), item(round), "", 10 + station, false);
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableInItemVendor rows(db_.get());
             const int made = CountStored(rows, [&](auto& t) {
               // Vendor numbers are stored padded, so the blanks are taken off before the
               // comparison.
               return _BOff(t.Obj().ItemCode->AsString()) == item(round) && _BOff(t.Obj().Vendor->AsString()) == "600";
             });
             // Both stations must answer without an error, and one row must exist: a refusal of
             // the later user counts as a failure just as a double row does.
             if (first == 0 && second == 0 && made == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(made) + " vendor rows";
           }});
  // A single round that fails is enough to fail the test, and the text of each failure is printed
  // with it.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
