// The payables lookups on a company with two vendors, their posting groups, contacts, item lists,
// invoice heads (open and booked), payment lines and e-invoice mappings: the searches that try a
// second table or a catch-all key, the duplicate test of invoice numbers, the writer of the
// vendor's item list and the vendor's posting group.
#include "lookups/payables_lookups.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "lookups/general_lookups.h"
#include "lookups/purchase_lookups.h"
#include "tables/ap/ap_contacts.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_ledger_codes.h"
#include "tables/ap/ap_payment_line.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ap/ap_vendor_items.h"
#include "tables/in/item_vendors.h"
#include "tables/po/po_cost_types.h"
#include "tests/support/raised_message.h"
#include "tests/tables/ar/company_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

using Values = std::vector<std::pair<const char*, std::string>>;

// The rows leave two links dangling on purpose: vendor 20 names posting group XX and publisher P2
// names vendor 99, and neither target is inserted. Adding either row later would turn the
// not-linked and no-group expectations around.
class PayablesLookups : public CompanyTest {
protected:
  void SetUp() override {
    // The base setup runs first because Add and AddHead build their tables on db_.
    CompanyTest::SetUp();
    Add<_TTableAPLedgerCodes>({{"VendorLedgerCode", "INN"}, {"Description", "Innlendir"},
                               {"LedgerAccount", "2310"}, {"InterestAccount", "2390"}});
    // No vendor here uses ERL, so a hit on its account 2320 can only come from the posting groups
    // themselves.
    Add<_TTableAPLedgerCodes>({{"VendorLedgerCode", "ERL"}, {"LedgerAccount", "2320"}});
    Add<_TTableAPVendor>({{"Number", "10"}, {"Name", "Heildsalan"}, {"LedgerCode", "INN"}, {"Customer", "77"},
                          {"ExpenceAccount", "5110"}, {"SSNumber", "5501012340"}, {"EANNumber", "5690000000010"}});
    Add<_TTableAPVendor>({{"Number", "20"}, {"Name", "Prentsmiðjan"}, {"LedgerCode", "XX"}});
    Add<_TTableAPGroup>({{"GroupId", "G1"}, {"Description", "Birgjar"}});
    Add<_TTableAPContact>({{"Vendor", "10"}, {"Number", "1"}, {"Name", "Sigga"}});
    Add<_TTableAPPublisher>({{"Number", "P1"}, {"Vendor", "10"}, {"Description", "Bókaútgáfan"}});
    Add<_TTableAPPublisher>({{"Number", "P2"}, {"Vendor", "99"}, {"Description", "Án birgis"}});
  }
  // Inserts one row through a table object of its own, setting the fields by name and in the order
  // given. Validation runs only on request, so most rows go in unchecked and may point at records
  // that are not there.
  template <class T>
  void Add(const Values& values, bool validate = false) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    // Validate comes before Post, so a row it refuses by raising is never stored.
    if (validate) t.Validate(nullptr);
    t.Post();
  }
  // Works for both open and booked heads, since T only needs the three fields set here and a
  // RecordId. The id is read after Post, while the table still stands on the new row, and lets a
  // test name that very head later.
  template <class T>
  int32_t AddHead(const std::string& number, const std::string& vendor, uint32_t date) {
    T t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().InvoiceNumber->SetAsString(number);
    t.Obj().Vendor->SetAsString(vendor);
    t.Obj().InvoiceDate->SetAsInteger(static_cast<int32_t>(date));
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
};

// Each search is asked quietly first and then with the raise flag, so both ways of reporting a
// miss are covered.
TEST_F(PayablesLookups, VendorByItsOtherKeysAndPublisher) {
  TzvDefaultDatabase& db = *db_;
  EXPECT_TRUE(VendorBySSNumberExists(db, "5501012340", false));
  EXPECT_TRUE(VendorEANExists(db, "5690000000010", false));
  EXPECT_TRUE(VendorExistsForPublisher(db, "P1", false));
  // A publisher whose vendor is gone counts as not linked.
  EXPECT_FALSE(VendorExistsForPublisher(db, "P2", false));
  // The calls are wrapped so that each one raises inside RaisedMessage and not while the array is
  // built. The sentences are compared whole, including the double space after "kennitölu" and the
  // way two-part keys are joined, as in "10(A1)".
  struct Case {
    std::function<void()> Call;
    const char* Message;
  } cases[] = {
      {[&] { VendorExistsForPublisher(db, "P2", true); }, "Birgi er ekki tengdur útgefanda. \"P2\" er ekki til."},
      {[&] { APPublisherExists(db, "P9", true); }, "Útgefandi er ekki til. \"P9\" er ekki til."},
      {[&] { VendorContactExists(db, "10", "7", true); }, "Tengiliður birgis [10] \"7\" er ekki til."},
      {[&] { VendorInventoryItemExists(db, "10", "A1", true); }, "Vara lánardrottins \"10(A1)\" er ekki til."},
      {[&] { VendorSSNExists(db, "1", true); }, "Lánadrottin með kennitölu  \"1\" er ekki til."},
      {[&] { APInvoiceExists(db, 42, true); }, "Lánardrottnareikingur með auðkenni \"42\" er ekki til."},
      {[&] { APInvoiceExists(db, "R1", "10", true); }, "Lánardrottnareikingur \"R1\" er ekki til."},
  };
  for (const Case& c : cases) EXPECT_EQ(RaisedMessage(c.Call), c.Message);
  // The last entry asks for the customer of vendor 99, which does not exist: the name lookups
  // answer a miss with an empty string.
  struct Name {
    std::string Got;
    const char* Want;
  } names[] = {
      {VendorCustomer(db, "10"), "77"},         {VendorDefaultExpenceAccount(db, "10"), "5110"},
      {VendorGroupName(db, "G1"), "Birgjar"},   {VendorContactName(db, "10", "1"), "Sigga"},
      {APPublisherName(db, "P1"), "Bókaútgáfan"}, {VendorCustomer(db, "99"), ""},
  };
  for (const Name& n : names) EXPECT_EQ(n.Got, n.Want);
}

TEST_F(PayablesLookups, InvoiceNumbersAmongOpenAndBookedHeads) {
  TzvDefaultDatabase& db = *db_;
  // Two dates one day apart, because the duplicate test compares the invoice date as well as
  // number and vendor.
  const uint32_t jan5 = PackDate(2024, 1, 5), jan6 = PackDate(2024, 1, 6);
  // The id of the open head R1 is kept so that the duplicate test can be told which head is being
  // edited.
  const int32_t open = AddHead<_TTableAPInvoiceHead>("R1", "10", jan5);
  AddHead<_TTableAPInvoicePostedHead>("R2", "10", jan5);
  // Only booked: found, and no raise even when asked.
  EXPECT_TRUE(APInvoiceExists(db, "R2", "10", true));
  EXPECT_TRUE(APInvoicePostedExists(db, "R2", "10", false));
  EXPECT_FALSE(APInvoicePostedExists(db, "R1", "10", false));
  EXPECT_TRUE(APInvoiceExists(db, open, false));
  // The head being edited is not its own duplicate; another open head or a booked head is.
  EXPECT_FALSE(APInvoiceExists(db, "R1", "10", open, jan5, false));
  // Any id other than that of R1 would do; open + 1 makes the caller a different head, so R1
  // counts against it.
  EXPECT_TRUE(APInvoiceExists(db, "R1", "10", open + 1, jan5, false));
  // Number and vendor match R1, but the date is January 6 and the head was stored with January 5,
  // so there is no duplicate. The id 0 excludes no stored head here.
  EXPECT_FALSE(APInvoiceExists(db, "R1", "10", 0, jan6, false));
  EXPECT_TRUE(APInvoiceExists(db, "R2", "10", 0, jan5, false));
  // With the raise flag, a head that matches only itself is reported as not existing, although its
  // row is in the table.
  EXPECT_EQ(RaisedMessage([&] { APInvoiceExists(db, "R1", "10", open, jan5, true); }),
            "Lánardrottnareikingur \"R1\" er ekki til.");
}

// The last two arguments name the head and sequence number of the line being edited, which must
// not count as its own duplicate.
TEST_F(PayablesLookups, PaymentLineOfTheOriginItself) {
  {
    _TTableAPInvoicePaymentLine t(db_.get());
    // No head with id 3 is inserted in this test, so the line is posted with the refresh of its
    // head switched off. The flag has to be set before Post.
    t.SkipRefreshHead = true;
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(3);
    t.Obj().SequenceNumber->SetAsInteger(2);
    t.Obj().OriginType->SetAsInteger(_cbAPPostedInvoice);
    t.Obj().OriginId->SetAsInteger(500);
    t.Post();
  }
  // The stored line is head 3, sequence 2, for origin 500. Asked from that same position it is
  // skipped; asked from head 4, sequence 1 it is found; origin 501 has no line at all.
  EXPECT_FALSE(APInvoicePaymentLineExists(*db_, 1, 500, 3, 2));
  EXPECT_TRUE(APInvoicePaymentLineExists(*db_, 1, 500, 4, 1));
  EXPECT_FALSE(APInvoicePaymentLineExists(*db_, 1, 501, 4, 1));
}

TEST_F(PayablesLookups, MappingFallsBackOnTheVendorsCatchAll) {
  TzvDefaultDatabase& db = *db_;
  // The item code <NO ITEM> is the catch-all key: it answers for item codes of this vendor that
  // have no mapping of their own.
  Add<_TTableAPInvoiceLineMapping>({{"VendorNumber", "10"}, {"VendorItemCode", "<NO ITEM>"}, {"DestinationType", "1"}});
  Add<_TTableAPInvoiceLineMapping>({{"VendorNumber", "10"}, {"VendorItemCode", "K-1"}, {"DestinationType", "2"}});
  EXPECT_TRUE(APInvoiceLineMappingExists(db, "10", "UNMAPPED"));
  EXPECT_TRUE(APInvoiceLineMappingExists(db, 1, "10", "UNMAPPED"));
  // The catch-all has destination type 1. Type 2 exists only for K-1, which does not speak for
  // UNMAPPED, so the search with type 2 fails.
  EXPECT_FALSE(APInvoiceLineMappingExists(db, 2, "10", "UNMAPPED"));
  // Mappings belong to one vendor: K-1 is mapped for vendor 10 only, and vendor 20 has no
  // catch-all to fall back on.
  EXPECT_FALSE(APInvoiceLineMappingExists(db, "20", "K-1"));
  // A mapping of its own beside the catch-all is no duplicate; the same destination twice is.
  Add<_TTableAPInvoiceLineMapping>({{"VendorNumber", "10"}, {"VendorItemCode", "K-1"}, {"DestinationType", "1"}},
                                   true);
  // RaisedMessage gives an empty string when nothing is raised, so this asks only that the second
  // K-1 row with destination type 2 is refused, whatever the wording.
  EXPECT_NE(RaisedMessage([&] {
              Add<_TTableAPInvoiceLineMapping>(
                  {{"VendorNumber", "10"}, {"VendorItemCode", "K-1"}, {"DestinationType", "2"}}, true);
            }),
            "");
}

TEST_F(PayablesLookups, AMappingNamesOnlyACostTypeThatIsThere) {
  TzvDefaultDatabase& db = *db_;
  Add<_TTablePOjTypes>({{"POType", "FLUTN"}, {"GLText", "Flutningskostnaður"}});
  EXPECT_TRUE(POjTypesExists(db, "FLUTN", false));
  EXPECT_EQ(POjTypesName(db, "FLUTN"), "Flutningskostnaður");
  EXPECT_EQ(POjTypesName(db, "TOLLUR"), "");
  Add<_TTableAPInvoiceLineMapping>(
      {{"VendorNumber", "10"}, {"VendorItemCode", "K-1"}, {"DestinationType", "2"}, {"MapToPOjType", "FLUTN"}}, true);
  // K-2 has no other mapping, so the refusal cannot come from the duplicate test, only from the
  // cost type TOLLUR, which was never inserted.
  const std::string refused = RaisedMessage([&] {
    Add<_TTableAPInvoiceLineMapping>(
        {{"VendorNumber", "10"}, {"VendorItemCode", "K-2"}, {"DestinationType", "2"}, {"MapToPOjType", "TOLLUR"}}, true);
  });
  // The sentence is searched for inside the message, so text around it does not matter; on failure
  // the whole message is printed.
  EXPECT_NE(refused.find("Kostnaðartegund TOLLUR er ekki til."), std::string::npos) << refused;
}

TEST_F(PayablesLookups, ItemListWriterKeepsOneLinePerItem) {
  TzvDefaultDatabase& db = *db_;
  VendorUpdateInsertItem(db, "10", "A1", "Fyrsta", 100, 24);
  // The same vendor and item again, so the first line must be overwritten: one record remains,
  // with description "Önnur", price 120 and tax rate 11.
  VendorUpdateInsertItem(db, "10", "A1", "Önnur", 120, 11);
  EXPECT_TRUE(VendorInventoryItemExists(db, "10", false));
  EXPECT_FALSE(VendorInventoryItemExists(db, "20", false));
  // The shared table serves other lookups too. A range left on it would hide other vendors' lines
  // from the next search.
  EXPECT_FALSE(db.SharedTable(IDTABLEAPVENDORSIN).RangeStartActive());
  // A table object of its own, without any range, so the count covers the lines of all vendors.
  _TTableAPVendorIn t(db_.get());
  t.Open();
  EXPECT_EQ(t.RecordCount(), 1);
  t.First();
  EXPECT_EQ(t.Obj().ItemDescription->AsString(), "Önnur");
  EXPECT_EQ(t.Obj().ItemListPrice->AsFloat(), 120);
  EXPECT_EQ(t.Obj().ItemTaxRate->AsFloat(), 11);
}

TEST_F(PayablesLookups, VendorItemCodesOfTheItemsVendors) {
  TzvDefaultDatabase& db = *db_;
  Add<_TTableInItemVendor>({{"ItemCode", "VARA-1"}, {"Vendor", "10"}, {"VendorItemCode", "H-77"}});
  // An empty item code leaves the item open; a filled one must also match, so VARA-2 fails
  // although vendor 10 does have H-77.
  EXPECT_TRUE(VendorItemCodeExists(db, "10", "H-77", "", false));
  EXPECT_TRUE(VendorItemCodeExists(db, "10", "H-77", "VARA-1", false));
  EXPECT_FALSE(VendorItemCodeExists(db, "10", "H-77", "VARA-2", false));
  // This variant searches by the company's own item code, VARA-1, and not by the vendor's code
  // H-77.
  EXPECT_TRUE(VendorItemCodeExistsEx(db, "10", "VARA-1", false));
  EXPECT_EQ(RaisedMessage([&] { VendorItemCodeExists(db, "20", "H-77", "", true); }),
            "Vara lánardrottins \"H-77 [20]\" er ekki til.");
}

TEST_F(PayablesLookups, PaymentSettingsAskTheCountry) {
  TzvDefaultDatabase& db = *db_;
  EXPECT_FALSE(UseAPNewPayments(db));
  db.SetGeCtrlNumber(24900, 1);
  // The expected value is taken from the country test itself, so the check holds whichever country
  // the fixture's company has: the setting alone is not enough.
  EXPECT_EQ(UseAPNewPayments(db), db.SystemCountryIsIceLand());
  EXPECT_FALSE(UseAP_IOBSPayments(db));
}

TEST_F(PayablesLookups, PostingGroupOfTheVendor) {
  TzvDefaultDatabase& db = *db_;
  // The group is reached in two steps, from vendor 10 to its ledger code INN and from there to the
  // INN row. A miss in either step gives a null pointer, so callers must test it before reading
  // fields.
  TzvTable* group = ApLedgerCode(db, "10");
  // ASSERT and not EXPECT, because the next line reads through the pointer.
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->FieldByNameZv("LedgerAccount")->AsString(), "2310");
  // A vendor whose group is missing, and a missing vendor, have none.
  EXPECT_EQ(ApLedgerCode(db, "20"), nullptr);
  EXPECT_EQ(ApLedgerCode(db, "99"), nullptr);
  EXPECT_TRUE(IsAPVendorAccount(db, "2320"));
  // Only the collective account counts, not the interest account.
  EXPECT_FALSE(IsAPVendorAccount(db, "2390"));
}

}  // namespace
}  // namespace zv::testing
