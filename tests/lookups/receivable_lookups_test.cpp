// The receivables lookups on an installation with a few customers of each record kind and a row
// in each reference list: the record-kind tests on the shared customer file, captions built of
// key parts, the shortened import code, the quiet members on the sales heads and the names.
#include "lookups/receivable_lookups.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "lookups/lookup_dispatch.h"
#include "tables/ar/ar_claim_lists.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_reference.h"
#include "tables/ar/ar_terms.h"
#include "tables/ar/ar_trans.h"
#include "tables/modules.h"
#include "tables/or/or_member_tables.h"
#include "tables/so/so_head.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

using zv::test::RaisedMessage;

using Values = std::vector<std::pair<const char*, std::string>>;

// Customer 100 carries most of the dependent rows, such as contact, receiver, workplace and
// division, while customer 200 has none of these. The tests use that contrast.
class ReceivableLookups : public test::InstallationTest {
protected:
  void SetUp() override {
    // The table classes are registered before the base setup, so they are known by the time any
    // table is asked for by its id.
    RegisterDataLayerTableClasses();
    InstallationTest::SetUp();
    // The last argument is the record kind. Kind 0 is an ordinary customer, kind 3 is found by the
    // beneficiary lookups, and kind 2 is found by ARCustomerExists only when its last argument is
    // true.
    AddCustomer("100", "Jón Jónsson", 0);
    AddCustomer("200", "Félagi Guðrún", 2);
    AddCustomer("300", "Styrkþegi Páll", 3);
    Add<_TTableARGroup>({{"GroupId", "HEILD"}, {"Description", "Heildsala"}});
    Add<_TTableARLedgerCodes>({{"CustLedgerCode", "0001"}, {"Description", "Innlendir"}});
    Add<_TTableARPaymentTerms>({{"Code", "30D"}, {"Description", "30 dagar"}});
    Add<_TTableARPaymentModes>({{"Code", "GM"}, {"Description", "Greiðsluseðill"}});
    Add<_TTableARInterestTerm>({{"Code", "DRV"}, {"Description", "Dráttarvextir"}});
    Add<_TTableARTermsOfCollection>({{"Code", "IN1"}, {"Description", "Fyrsta bréf"}});
    Add<_TTableARPayerGroup>({{"GroupId", "G1"}, {"Description", "Ríkið"}});
    Add<_TTableARDeliveryTerms>({{"Code", "EXW"}, {"Description", "Frá verksmiðju"}});
    Add<_TTableARDeliveryModes>({{"Code", "SJ"}, {"Description", "Sjóleiðis"}});
    Add<_TTableARBankServiceID>({{"ID", "A1"}, {"Description", "Innheimta A"}});
    Add<_TTableARContact>({{"Customer", "100"}, {"Number", "1"}, {"Name", "Anna"}});
    Add<_TTableARItemReceiver>({{"Customer", "100"}, {"Number", "1"}, {"Name", "Lager"}, {"EANNumber", "5690000000001"}});
    Add<_TTableARWorkPlace>({{"Customer", "100"}, {"Number", "2"}, {"Name", "Skrifstofa"}});
    Add<_TTableARWorkPlaceDivision>({{"Customer", "100"}, {"Workplace", "2"}, {"Number", "4"}, {"Name", "Bókhald"}});
    // Customer 100 has the four-character code and customer 200 the six-character one, which lets
    // the import code test show on which side the shortening happens.
    Add<_TTableARCustomNumberLink>({{"LinkTableId", "8448"}, {"ARCustNumber", "100"}, {"ImportCode", "ABCD"}});
    Add<_TTableARCustomNumberLink>({{"LinkTableId", "8448"}, {"ARCustNumber", "200"}, {"ImportCode", "ABCDEF"}});
  }
  // Sets the record kind, which the kind tests turn on, and puts every customer in the group
  // HEILD.
  void AddCustomer(const std::string& number, const std::string& name, int kind) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(name);
    t.Obj().RecType->SetAsInteger(kind);
    t.Obj().Group->SetAsString("HEILD");
    t.Post();
  }
  // Stores one row from field names and texts without validating it, through a table object
  // separate from the shared ones the lookups use.
  template <class T>
  void Add(const Values& values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
  }
};

TEST_F(ReceivableLookups, RecordKindsOnTheSharedCustomerFile) {
  TzvDefaultDatabase& db = *db_;
  // Customer 200 is in the file but has kind 2, so the plain test misses it. CustomerExists does
  // not look at the kind and finds it.
  EXPECT_FALSE(ARCustomerExists(db, "200", false));
  EXPECT_TRUE(ARCustomerExists(db, "200", false, true));
  EXPECT_TRUE(CustomerExists(db, "200", false));
  // A record of the wrong kind raises the same sentence as a number that is not in the file.
  EXPECT_EQ(RaisedMessage([&] { ARCustomerExists(db, "200", true); }), "Skuldunautur \"200\" er ekki til.");
  // The table stays on the record whose kind turned the hit into a miss.
  EXPECT_EQ(db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Name")->AsString(), "Félagi Guðrún");
  EXPECT_FALSE(GRBeneficiaryExists(db, "100", false));
  EXPECT_EQ(RaisedMessage([&] { GRBeneficiaryExists(db, "100", true); }), "Beneficiary \"100\" er ekki til.");
  EXPECT_TRUE(GRBeneficiaryExists(db, "300", false));
  // The name lookups follow the same rule: number 300 has no name as a customer, but has one as a
  // beneficiary and through CustomerName, which takes any of the kinds stored here.
  EXPECT_EQ(ARCustomerName(db, "300"), "");
  EXPECT_EQ(GRBeneficiaryName(db, "300"), "Styrkþegi Páll");
  EXPECT_EQ(CustomerName(db, "300"), "Styrkþegi Páll");
  EXPECT_EQ(ArCustomerGroup(db, "100"), "HEILD");
  EXPECT_EQ(CustomerObject(db, "100").FieldByNameZv("Name")->AsString(), "Jón Jónsson");
  // CustomerObject returns a reference and so has no way to answer with nothing; a missing number
  // always raises, without a flag to ask for it.
  EXPECT_EQ(RaisedMessage([&] { CustomerObject(db, "999"); }), "Skuldunautur \"999\" er ekki til.");
}

TEST_F(ReceivableLookups, CaptionsCarryTheirKeyParts) {
  TzvDefaultDatabase& db = *db_;
  // The captions differ in how they show the key: in brackets, joined with a slash or as a plain
  // number. The division case passes "  100" and expects "100/2", so leading blanks are dropped
  // from the caption.
  struct Case {
    std::function<void()> Call;
    const char* Message;
  } cases[] = {
      {[&] { ARContactExists(db, "100", "7", true); }, "Tengiliður skuldunauts [100] \"7\" er ekki til."},
      {[&] { ARContactNameExists(db, "Jón", true); }, "Tengiliður [Jón] \"\" er ekki til."},
      // A "%" in a key part is shown as typed, never read as a pattern.
      {[&] { ARContactNameExists(db, "100% Hreint", true); }, "Tengiliður [100% Hreint] \"\" er ekki til."},
      {[&] { ARContactExists(db, "%s%d", "7", true); }, "Tengiliður skuldunauts [%s%d] \"7\" er ekki til."},
      {[&] { ARWorkplaceDivisionExists(db, "  100", "2", "5", true); }, "Vinnustaðadeild 100/2 \"5\" er ekki til."},
      {[&] { ARInvoiceExists(db, "100", 512, true); }, "Reikningur skuldunauts 100 \"512\" er ekki til."},
      {[&] { ARItemReceiverExists(db, "100", "9", true); }, "Vörumóttakandi skuldunauts [100] \"9\" er ekki til."},
      {[&] { ARWorkplaceGroupExists(db, "W", true); }, "Vinnustaða flokkur [W] \"W\" er ekki til."},
      {[&] { CustomerGroupExists(db, "SMA", true); }, "Skuldunautaflokkur \"SMA\" er ekki til."},
      {[&] { ARPaymentTermsExists(db, "60D", true); }, "Greiðsluskilmálar \"60D\" er ekki til."},
      {[&] { ARPayerGExists(db, "G9", true); }, "Flokkur greiðanda \"G9\" er ekki til."},
  };
  for (const Case& c : cases) EXPECT_EQ(RaisedMessage(c.Call), c.Message);
}

TEST_F(ReceivableLookups, ImportCodeIsTriedShortenedToFourCharacters) {
  // ABCDEF is not stored for customer 100. Cut to its first four characters it becomes ABCD, which
  // is.
  EXPECT_TRUE(ARCustomNumberLinkExists(*db_, 8448, "100", "ABCDEF"));
  EXPECT_TRUE(ARCustomNumberLinkExists(*db_, 8448, "100", "ABCD"));
  // Customer 200 has ABCDEF stored. Only the code asked for is shortened, never the stored one, so
  // ABCD does not match it.
  EXPECT_FALSE(ARCustomNumberLinkExists(*db_, 8448, "200", "ABCD"));
  // The link table id is part of the key: the same customer and code under 8449 are not found.
  EXPECT_FALSE(ARCustomNumberLinkExists(*db_, 8449, "100", "ABCD"));
}

TEST_F(ReceivableLookups, QuietMembersLeaveNoRangeBehind) {
  TzvDefaultDatabase& db = *db_;
  EXPECT_TRUE(ARHasItemReceiver(db, "100"));
  EXPECT_FALSE(ARHasItemReceiver(db, "200"));
  // The search for item receivers works on the shared table, and a range left for customer 200
  // would hide the receiver of customer 100 from the next lookup.
  EXPECT_FALSE(db.SharedTable(IDTABLEARITEMRECEIVER).RangeStartActive());
  // No sales head is stored, so the reference is used zero times; the point is the next check,
  // that the search leaves the shared table without a range.
  EXPECT_EQ(ARCustomerUseInvoiceReference(db, "100", "PO-1"), 0);
  EXPECT_FALSE(db.SharedTable(IDTABLESOHEAD).RangeStartActive());
  EXPECT_FALSE(ARCustomerHasPostedInvoice(db, "100"));
  EXPECT_FALSE(ARClaimBatchExists(db, 1));
}

TEST_F(ReceivableLookups, NamesOfTheReferenceLists) {
  TzvDefaultDatabase& db = *db_;
  // Got is a string and not a function, so all lookups run while the array is built. That works
  // because these lookups answer a miss, such as NONE or an empty code, with an empty string and
  // do not raise.
  struct Case {
    std::string Got;
    const char* Want;
  } cases[] = {
      {CustomerGroupName(db, "HEILD"), "Heildsala"},
      {ARLedgerCodesName(db, "0001"), "Innlendir"},
      {ARPaymentTermsName(db, "30D"), "30 dagar"},
      {ARPaymentModesName(db, "GM"), "Greiðsluseðill"},
      {ARInterestTermName(db, "DRV"), "Dráttarvextir"},
      {ARTermsOfCollectionName(db, "IN1"), "Fyrsta bréf"},
      {ARPayerGName(db, "G1"), "Ríkið"},
      {ARDeliveryTermsName(db, "EXW"), "Frá verksmiðju"},
      {ARDeliveryModesName(db, "SJ"), "Sjóleiðis"},
      {ARBankServiceIDName(db, "A1"), "Innheimta A"},
      {CustomerContactName(db, "100", "1"), "Anna"},
      {ItemReceiverName(db, "100", "1"), "Lager"},
      {WorkplaceName(db, "100", "2"), "Skrifstofa"},
      {WorkplaceDivisionName(db, "100", "2", "4"), "Bókhald"},
      {CustomerGroupName(db, "NONE"), ""},
      {ARPaymentTermsName(db, ""), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want);
  // With a single key the receiver is sought by its EAN number, without a customer.
  EXPECT_TRUE(ARItemReceiverExists(db, "5690000000001", false));
  // "1" is the receiver's number under customer 100 but no EAN number, so this form must not find
  // it.
  EXPECT_EQ(RaisedMessage([&] { ARItemReceiverExists(db, "1", true); }), "Fann ekki vörumótakanda. \"1\" er ekki til.");
}

// The name beside a field by its view id; the rows that depend on the record shown answer only on
// their own tables.
TEST_F(ReceivableLookups, ViewIdsNameTheirRecordsWhereTheRecordShownSaysWhose) {
  TzvDefaultDatabase& db = *db_;
  Add<_TTableARWorkPlaceGroup>({{"GroupId", "G7"}, {"Description", "Verslanir"}});
  _TTableARCustomer customers(db_.get());
  customers.Open();
  _TTableARTrans entries(db_.get());
  entries.Open();
  // The entry is posted so that it has a record id to pass on. The lookup goes from that id to the
  // entry, then to customer 100, and so to receiver 1 of that customer.
  entries.Insert();
  entries.Obj().Customer->SetAsString("100");
  entries.PostWithoutBalance();
  const Variant entry(entries.Obj().RecordId->AsInteger());
  _TTableORMemCareer careers(db_.get());
  careers.Open();
  // This row is never posted and its cases pass no record id, so the lookup has to read company
  // 100 and workplace 2 from the fields as they stand in the open insert.
  careers.Insert();  // shown while typed in: its own fields say whose
  careers.FieldByNameZv("Company")->SetAsString("100");
  careers.FieldByNameZv("Workplace")->SetAsString("2");
  // Opened without adding a row: view id 8507 answers on this table by the group list alone, while
  // the same view id on the customer table gives nothing.
  _TTableARWorkPlace workplaces(db_.get());
  workplaces.Open();
  const Variant none = Variant::Null();
  // Cases with an empty Want repeat a view id and value that succeed elsewhere, but with the wrong
  // table or without the record id. They show that the lookup gives no name when it cannot tell
  // whose record is meant.
  struct Case {
    TzvTable* Table;
    int32_t ViewId;
    int32_t SubViewId;
    const char* Value;
    Variant RecordId;
    const char* Want;
  } cases[] = {
      {&customers, 8448, 0, "100", none, "Jón Jónsson"},
      {&customers, 10569, 0, "200", none, "Félagi Guðrún"},
      {&customers, 8449, 0, "HEILD", none, "Heildsala"},
      {&customers, 8450, 0, "0001", none, "Innlendir"},
      {&customers, 8452, 0, "EXW", none, "Frá verksmiðju"},
      {&customers, 8453, 0, "SJ", none, "Sjóleiðis"},
      {&customers, 8454, 0, "30D", none, "30 dagar"},
      {&customers, 8455, 0, "GM", none, "Greiðsluseðill"},
      {&customers, 8456, 0, "DRV", none, "Dráttarvextir"},
      {&customers, 8457, 0, "IN1", none, "Fyrsta bréf"},
      {&customers, 8484, 0, "A1", none, "Innheimta A"},
      {&customers, 8485, 0, "G1", none, "Ríkið"},
      {&customers, 10324, 1, "100", none, "Jón Jónsson"},  // a person link of a customer
      {&entries, 8461, 0, "1", entry, "Lager"},              // the receiver of the entry's customer
      {&entries, 8461, 0, "1", none, ""},
      {&customers, 8461, 0, "1", entry, ""},
      {&careers, 8505, 0, "2", none, "Skrifstofa"},          // the career's employer's workplace
      {&careers, 8506, 0, "4", none, "Bókhald"},
      {&customers, 8505, 0, "2", none, ""},
      {&customers, 8506, 0, "4", none, ""},
      {&workplaces, 8507, 0, "G7", none, "Verslanir"},       // a group by the group list
      {&customers, 8507, 0, "G7", none, ""},
  };
  for (const Case& c : cases) {
    // RecordCreator is present on each table used here and only carries the view ids; its own
    // content plays no part, as the value is passed separately.
    TzvField* f = c.Table->FieldByNameZv("RecordCreator");
    f->Viewid = c.ViewId;
    // Set for every case, also when 0, because the same field object is used again and would
    // otherwise keep the 1 of the person link case.
    f->SubViewid = c.SubViewId;
    EXPECT_EQ(LookupDescription(db, c.Table, f, c.Value, c.RecordId), c.Want)
        << c.Table->TableName() << " " << c.ViewId << " " << c.Value;
  }
}

}  // namespace
}  // namespace zv
