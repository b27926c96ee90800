// Prospect conversion: a prospect made a customer takes its contacts, memos, file links, activity
// links, attribute values and sample lines along; made a vendor it leaves them to be deleted; a
// failed conversion changes nothing and leaves customers refusing prospects' numbers.
#include "tables/ar/cr_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/crm_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_contact.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ar/cr_samples.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/file_links.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/memo_services.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/crm_fixture.h"

namespace zv::testing {
namespace {

// These tests convert prospects to customers or vendors and then look in every table that pointed
// to the prospect. AddFullProspect makes a prospect with one or more rows in each such table, and
// the tests count afterwards which rows moved, which were deleted and which stayed. Conversions
// run on the facade's shared tables, so a test can hook into one or read the record made from it.
// The failure tests check that the prospect is still there and that the shared customer table is
// back in its normal state. The last test lets two connections convert the same prospect in
// repeated rounds.
class CRConversion : public CrmTest {
protected:
  // A prospect with two contacts, a memo, a file link, an activity link, an attribute value and a
  // sample line; answers its RecordId.
  int32_t AddFullProspect(const std::string& number, const std::string& email = "") {
    const int32_t id = Add<_TTableCRProspect>({{"IdNumber", number}, {"FullName", "Hugsanlegur " + number},
                                               {"WorkPhone", "5101234"}, {"Email", email},
                                               {"CreditCardNumber", "4111111111111111"}});
    for (const char* contact : {"1", "2"})
      Add<_TTableCRContact>({{"Prospect", number}, {"Number", contact}, {"Name", "Tengiliður"}, {"JobTitleCode", ""}});
    // The memo and the file link are tied to the record id, while the contacts, activity link,
    // attribute link and sample line carry the number. A conversion has to follow both kinds of
    // reference.
    InsertUpdateGeMemo(*db_, IDTABLECRMPROSPECTS, id, 0, 0, "Hringja í vor", 0);
    CreateGeFileLinkUrl(*db_, "Vefur", "https://example.is", IDTABLECRMPROSPECTS, id, 0);
    // Activity links mark a prospect with 6, attribute links and sample lines with 0. After a
    // conversion to customer all three are expected to hold 1.
    Add<_TTableGeActivityLink>({{"ActivityID", "1"}, {"ActivityLinkType", "6"}, {"LinkNumber", number}});
    Add<_TTableCRAttributeLink>({{"CRMLinkType", "0"}, {"CRMNumber", number}, {"HeadId", "1"}, {"LineId", "1"}});
    Add<_TTableCRSampleLine>({{"SampleRecordId", "1"}, {"MemberType", "0"}, {"Member", number}});
    return id;
  }
  bool PersonRow(int32_t type, const std::string& number) {
    _TTableGePerson persons(db_.get());
    persons.Open();
    persons.SetIndexNumber(1);
    return persons.Findkey({Variant(type), Variant(number)});
  }
  // The rows of the table whose field holds the value.
  template <class T>
  int CountWhere(const char* field, const std::string& value) {
    T t(db_.get());
    t.Open();
    int n = 0;
    // The texts are compared exactly, so leading blanks in a stored number count as a difference.
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByNameZv(field)->AsString() == value ? 1 : 0;
    return n;
  }
};

TEST_F(CRConversion, ACustomerTakesEverythingThatPointedToTheProspect) {
  const int32_t prospectId = AddFullProspect("800");
  // The number is given with blanks in front, and the conversion must still find prospect 800.
  MakeCRProspectARCustomer(*db_, "  800", false);
  EXPECT_FALSE(CRProspectExists(*db_, "800", false));
  EXPECT_FALSE(PersonRow(0, "800"));
  EXPECT_EQ(Count<_TTableCRContact>(), 0);
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.SetIndexNumber(1);
  // Asserted, because the fields read below are those of the row this search stops on.
  ASSERT_TRUE(customers.Findkey({Variant("800")}));
  ARCustomerObject& c = customers.Obj();
  EXPECT_EQ(c.Name->AsString(), "Hugsanlegur 800");
  EXPECT_EQ(c.Phone->AsString(), "5101234");
  EXPECT_EQ(c.CreditCardNumber->AsString(), "4111111111111111");
  EXPECT_NE(c.ChangedFromProspect->AsFloat(), 0);
  // RecType 2 marks a member, which only a conversion with true as its last argument makes.
  EXPECT_NE(c.RecType->AsInteger(), 2);
  // The customer gets a record id of its own, so the memo and attachments are looked up under this
  // one.
  const int32_t customerId = c.RecordId->AsInteger();
  EXPECT_TRUE(ARContactExists(*db_, "800", "1", false));
  EXPECT_TRUE(ARContactExists(*db_, "800", "2", false));
  EXPECT_EQ(GetGeMemo(*db_, IDTABLECRMPROSPECTS, prospectId, 0, 0), "");
  // An rfind from position 0 that answers 0 means the memo begins with the text; anything after it
  // is allowed.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEARCUSTOMERS, customerId, 0, 0).rfind("Hringja í vor", 0), 0u);
  EXPECT_NE(GetAllAttachmentNames(*db_, IDTABLEARCUSTOMERS, customerId, false), "");
  EXPECT_EQ(CountWhere<_TTableGeActivityLink>("ActivityLinkType", "1"), 1);
  EXPECT_EQ(CountWhere<_TTableCRAttributeLink>("CRMLinkType", "1"), 1);
  EXPECT_EQ(CountWhere<_TTableCRSampleLine>("MemberType", "1"), 1);
  // Together with the counts above this shows a move and not a copy: one row has the customer's
  // type, and it is the only row in the table.
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 1);
  EXPECT_EQ(Count<_TTableCRSampleLine>(), 1);
}

TEST_F(CRConversion, AMemberConversionMakesAMemberRecord) {
  Add<_TTableCRProspect>({{"IdNumber", "810"}, {"FullName", "Félagi"}});
  MakeCRProspectARCustomer(*db_, "810", true);
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.SetIndexNumber(1);
  ASSERT_TRUE(customers.Findkey({Variant("810")}));
  EXPECT_EQ(customers.Obj().RecType->AsInteger(), 2);
}

TEST_F(CRConversion, AVendorTakesContactsAndPagesAndTheRestGoesWithTheProspect) {
  const int32_t prospectId = AddFullProspect("820");
  MakeCRProspectAPVendor(*db_, "820");
  EXPECT_FALSE(CRProspectExists(*db_, "820", false));
  // This lookup also puts the shared vendor table on the row found. The fields below are read from
  // there without another search, so nothing that moves the table may come between.
  ASSERT_TRUE(VendorExists(*db_, "820", false));
  TzvTable& vendors = db_->SharedTable(IDTABLEAPVENDORS);
  EXPECT_EQ(vendors.FieldByNameZv("Name")->AsString(), "Hugsanlegur 820");
  const int32_t vendorId = vendors.FieldByNameZv("RecordId")->AsInteger();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLECRMPROSPECTS, prospectId, 0, 0), "");
  EXPECT_NE(GetGeMemo(*db_, IDTABLEAPVENDORS, vendorId, 0, 0), "");
  // A vendor takes none of these three, so they must be deleted with the prospect and not left
  // pointing to a number that is gone.
  EXPECT_EQ(Count<_TTableGeActivityLink>(), 0);
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 0);
  EXPECT_EQ(Count<_TTableCRSampleLine>(), 0);
  EXPECT_EQ(Count<_TTableCRContact>(), 0);
  // CountWhere compares exactly, so both forms of the number are tried: "820" padded to 12
  // characters, which is nine blanks and the digits, and "820" alone.
  EXPECT_EQ(CountWhere<_TTableGePerson>("Number", RightJustified("820", 12)) +
                CountWhere<_TTableGePerson>("Number", "820"),
            0);
}

TEST_F(CRConversion, RefusalsAndFailuresChangeNothing) {
  Add<_TTableCRProspect>({{"IdNumber", "830"}});
  struct Case {
    const char* What;
    // A plain function pointer is enough, since the lambdas in the cases capture nothing.
    void (*Convert)(TzvDefaultDatabase&);
    const char* Message;
  };
  const Case cases[] = {
      {"an unknown prospect as customer", [](TzvDefaultDatabase& db) { MakeCRProspectARCustomer(db, "839", false); },
       "Mögulegur viðskiptavinur 839 er ekki til. Ekki er hægt að gera mögulegan viðskiptavin að skuldunaut."},
      {"an unknown prospect as vendor", [](TzvDefaultDatabase& db) { MakeCRProspectAPVendor(db, "839"); },
       "Mögulegur viðskiptavinur 839 er ekki til. Ekki er hægt að gera mögulegan viðskiptavin að lánardrottni."},
  };
  for (const Case& c : cases) {
    try {
      c.Convert(*db_);
      ADD_FAILURE() << c.What;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
    }
  }
  // An account longer than the customer's field is refused naming the field, never cut.
  Add<_TTableCRProspect>({{"IdNumber", "832"}, {"BankAccountNumber", "IS140159260076545510730339"}});
  try {
    MakeCRProspectARCustomer(*db_, "832", false);
    ADD_FAILURE() << "converted";
  } catch (const Exception& e) {
    // Only the field's name is looked for, so the rest of the message may change.
    EXPECT_NE(std::string(e.what()).find("BankAccount"), std::string::npos) << e.what();
  }
  // The refusal must leave the prospect in place and no customer behind.
  EXPECT_TRUE(CRProspectExists(*db_, "832", false));
  EXPECT_EQ(CountWhere<_TTableARCustomer>("Number", "832"), 0);
  MakeCRProspectDOSupporter(*db_, "830");
  DeleteCRProspect(*db_, "4711");
  // Covers both calls above: the supporter conversion leaves the prospect where it is, and
  // deleting an unknown number touches no other prospect.
  EXPECT_TRUE(CRProspectExists(*db_, "830", false));
  MakeCRProspectARCustomer(*db_, "830", false);
  Add<_TTableCRProspect>({{"IdNumber", "831"}});
  EXPECT_THROW(MakeCRProspectARCustomer(*db_, "830", false), Exception);  // a customer has it now
  // The refused second conversion of 830 must not reach its neighbour 831.
  EXPECT_TRUE(CRProspectExists(*db_, "831", false));
}

// The customer table lets the conversion's own post take the prospect's number; a conversion
// that fails before that post must not leave the next post free to take a prospect's number.
TEST_F(CRConversion, AFailedConversionLeavesCustomersRefusingProspectsNumbers) {
  AddFullProspect("840");
  Add<_TTableCRProspect>({{"IdNumber", "841"}});
  // The conversion posts through this same shared object, which is why a hook set here makes it
  // fail.
  auto& customers = static_cast<_TTableARCustomer&>(db_->SharedTable(IDTABLEARCUSTOMERS));
  // A failure after the customer is filled and before its post.
  customers.InternalBeforePost = [](TzvTable&) { throw Exception("Tenging rofnaði"); };
  EXPECT_THROW(MakeCRProspectARCustomer(*db_, "840", false), Exception);
  // Must be cleared before the post further down, which would otherwise fail with this error and
  // not with the refusal being tested.
  customers.InternalBeforePost = nullptr;
  EXPECT_TRUE(CRProspectExists(*db_, "840", false));
  EXPECT_FALSE(CustomerExists(*db_, "840", false));
  // Both contacts are still the prospect's, so the part of the conversion done before the failure
  // was undone.
  EXPECT_EQ(Count<_TTableCRContact>(), 2);
  // A table left in the middle of an insert would carry the half-filled customer into the next use
  // of the shared object.
  EXPECT_EQ(customers.State(), dsBrowse);
  // The check on prospects' numbers must be switched on again; the post of 841 below then proves
  // it by what happens.
  EXPECT_TRUE(customers.CheckIfProspectExists());
  customers.Insert();
  customers.Obj().Number->SetAsString("841");
  customers.Obj().Name->SetAsString("Laumufarþegi");
  try {
    customers.Post();
    ADD_FAILURE() << "a prospect's number was taken";
  } catch (const EzvDatabaseError& e) {
    // The error number tells this refusal from other database errors, which could also stop the
    // post.
    EXPECT_EQ(e.ErrorNumber, dberr::CustProspRecordExists);
  }
  // The refused row is still being inserted, so it is dropped to leave the shared table clean for
  // later use.
  customers.Cancel();
}

// Two users converting one prospect to a customer, or to a vendor, at the same moment, each past the
// checks before the other wrote: one customer (vendor) is made, with the prospect's contacts once;
// the later user is refused in words.
TEST_F(CRConversion, TwoUsersConvertingOneProspectAtOnceMakeOneCustomer) {
  struct Case {
    const char* What;
    // Round r converts number Base + r. The two ranges start 20 apart, so the number of rounds has
    // to stay within that gap or the vendor rounds would meet numbers already used.
    int Base;
    std::function<void(TzvDefaultDatabase&, const std::string&)> Convert;
    int32_t Made;  // the table of the record made, keyed by "Number"
    int32_t Contacts;
    const char* ContactOwner;
  };
  const Case cases[] = {
      {"a customer", 870, [](TzvDefaultDatabase& db, const std::string& n) { MakeCRProspectARCustomer(db, n, false); },
       IDTABLEARCUSTOMERS, IDTABLEARCONTACTS, "Customer"},
      {"a vendor", 890, [](TzvDefaultDatabase& db, const std::string& n) { MakeCRProspectAPVendor(db, n); },
       IDTABLEAPVENDORS, IDTABLEAPCONTACTS, "Vendor"},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const Case& k = cases[c];
    SCOPED_TRACE(k.What);
    auto number = [&k](int round) { return std::to_string(k.Base + round); };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("converting" + std::to_string(c)), TwoUserRounds(),
        {.Prepare = [&](int round) { AddFullProspect(number(round)); },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               // Each station works on a connection and user of its own, so the two meet only in
               // the database and share no table objects.
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 // Called right before the conversion, so that connecting does not give either
                 // station a head start.
                 together();
                 k.Convert(*db, number(round));
                 // The station answers 0 for converted, 1 for refused in expected words and 3 for
                 // any other failure; Check receives the two answers as first and second.
                 return 0;
               } catch (const std::exception& e) {
                 // A failure can leave the transaction open, and it is ended here before the
                 // station reports.
                 if (db->TransactionActive()) db->Rollback();
                 const std::string text = e.what();
                 // Which words the later user sees depends on how far the other has come: the
                 // number may already be taken, or the prospect may already be gone.
                 for (const char* words : {"Þegar er til skuldunautur með þessu númeri.", "er þegar til.",
                                           "er ekki til. Ekki er hægt"})
                   if (text.find(words) != std::string::npos) return 1;
                 // Only the code goes back to the rounds, so the text of an unexpected error is
                 // printed here.
                 std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
                 return 3;
               }
             },
         .Check =
             [&](int round, int first, int second) -> std::string {
               auto rows = [&](int32_t table, const char* field) {
                 // Read through the test's own connection, not through either station's.
                 TzvTable& t = db_->SharedTable(table);
                 int n = 0;
                 for (t.First(); !t.Eof(); t.Next())
                   n += _BOff(t.FieldByNameZv(field)->AsString()) == number(round) ? 1 : 0;
                 return n;
               };
               // An empty text means the round held; anything else describes what went wrong and
               // is passed on.
               const std::string made = OneTakenOneRefused(first, second, rows(k.Made, "Number"), 1);
               if (!made.empty()) return made;
               // AddFullProspect gives each prospect two contacts. Four under the new owner would
               // mean both stations copied them, and fewer than two that some were lost.
               const int contacts = rows(k.Contacts, k.ContactOwner);
               return contacts == 2 ? "" : std::to_string(contacts) + " contacts copied where 2 should be";
             }});
    // Every round has to hold, since a clash that depends on timing may show in just one of them.
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing
