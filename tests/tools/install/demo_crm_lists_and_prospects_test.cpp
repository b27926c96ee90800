// The CRM on the demo installation, the way a user meets it: a prospect may not take a customer's
// number; a new prospect with contacts and attribute values is sampled once however often it is
// added, then made a customer taking everything along; another becomes a vendor; and a conversion
// that fails still leaves the next customer unable to take a prospect's number.
#include <gtest/gtest.h>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/crm_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_contact.h"
#include "tables/ar/cr_conversion.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ar/cr_samples.h"
#include "tables/ar/cr_services.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/file_links.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/memo_services.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/ar/crm_lists_and_prospects.h"
#include "tools/install/demo/ar/terms_and_customers.h"

namespace zv {
namespace {

// Checks how prospects share one range of numbers with customers, and what a prospect takes along
// when it becomes a customer or a vendor. The tests write through table objects and service calls,
// then read back through lookups, through the record a lookup leaves current in a shared table,
// and through CountWhere and PersonRow, which open table objects of their own. Attribute links and
// sample lines carry a type beside the number, 0 for a prospect and 1 for a customer, so a
// conversion shows as rows leaving type 0 and appearing under type 1.
class DemoCrm : public test::InstallationTest {
protected:
  DemoCrm() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The rows of the table whose two fields hold the values (numbers compared without the blanks
  // that right-justify them).
  template <class T>
  int CountWhere(const char* field1, const std::string& value1, const char* field2, const std::string& value2) {
    // Reads the whole table, so no index on the two fields is needed. Both values are compared as
    // text, which is why integer fields such as MemberType are passed as "1" or "0".
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
      n += _BOff(t.FieldByNameZv(field1)->AsString()) == value1 && _BOff(t.FieldByNameZv(field2)->AsString()) == value2
               ? 1
               : 0;
    return n;
  }
  bool PersonRow(int32_t type, const std::string& number) {
    _TTableGePerson persons(db_.get());
    persons.Open();
    // Index 1 is searched by type and then number; the prospects here stand under type 0.
    persons.SetIndexNumber(1);
    return persons.Findkey({Variant(type), Variant(number)});
  }
};

TEST_F(DemoCrm, TheDemoHoldsTheCrmRegisters) {
  for (const char* number : {kDemoProspectOnNextCustomer, kDemoCrmProspect, "20009"}) {
    EXPECT_TRUE(CRProspectExists(*db_, number, false)) << number;
    EXPECT_TRUE(PersonRow(0, number)) << number;
  }
  EXPECT_TRUE(CRContactExists(*db_, kDemoCrmProspect, "2", false));
  EXPECT_EQ(CRCampaignName(*db_, "VOR26"), "Vortilboð 2026");
  EXPECT_EQ(CRGroupName(*db_, "STOR"), "Stórfyrirtæki");
  EXPECT_EQ(CRSampleName(*db_, kDemoCrmSpringSample), "Vortilboð til fyrirtækja");
  // The lookup returns the value's sequence number rather than a yes or no, so 0 means it was not
  // found.
  EXPECT_NE(CRAttributePossibleValueExists(*db_, kDemoCrmTextAttribute, Variant("Matur"), false), 0);
  EXPECT_EQ(CountWhere<_TTableCRAttributeLink>("CRMLinkType", "1", "CRMNumber", "2107772029"), 3);
  _TTableCRSampleHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(1);
  // The head has to be current before the count: its RecordId is what ties the sample lines to it.
  ASSERT_TRUE(heads.Findkey({Variant(kDemoCrmSpringSample)}));
  EXPECT_EQ(CountWhere<_TTableCRSampleLine>("SampleRecordId", heads.Obj().RecordId->AsString(), "MemberType", "0"), 3);
}

TEST_F(DemoCrm, AProspectIsRegisteredSampledAndMadeACustomer) {
  // A customer's number is refused.
  _TTableCRProspect prospects(db_.get());
  prospects.Open();
  prospects.Insert();
  prospects.Obj().IdNumber->SetAsString("2107772029");
  prospects.Obj().FullName->SetAsString("Tvífari");
  try {
    prospects.Post();
    // Reached only when Post accepts the number. ADD_FAILURE records the failure without leaving
    // the test, so the Cancel below still runs.
    ADD_FAILURE() << "a customer's number was taken";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::CustProspRecordExists);
  }
  // The refused row is still pending; it is dropped so that the same table object can start the
  // next insert.
  prospects.Cancel();

  // A free number, with contacts, a memo, a file, an activity link and attribute values.
  prospects.Insert();
  prospects.Obj().IdNumber->SetAsString("30001");
  prospects.Obj().FullName->SetAsString("Sjávarsíða ehf.");
  prospects.Obj().Address1->SetAsString("Ægisgarði 5");
  prospects.Obj().ZipCode->SetAsString("101");
  prospects.Post();
  // The memo and the file link hang on this record id, while contacts, activity links, attribute
  // links and sample lines hang on the number 30001. The conversion has to carry both kinds. The
  // id is kept in a local because it is needed again once the prospect is gone.
  const int32_t prospectId = prospects.Obj().RecordId->AsInteger();
  for (const char* contact : {"1", "2"}) {
    _TTableCRContact contacts(db_.get());
    contacts.Open();
    contacts.Insert();
    contacts.Obj().Prospect->SetAsString("30001");
    contacts.Obj().Number->SetAsString(contact);
    contacts.Obj().Name->SetAsString(std::string("Tengiliður ") + contact);
    contacts.Post();
  }
  InsertUpdateGeMemo(*db_, IDTABLECRMPROSPECTS, prospectId, 0, 0, "Hringt 3. mars", 0);
  CreateGeFileLinkUrl(*db_, "Kynning", "https://demo.is/kynning", IDTABLECRMPROSPECTS, prospectId, 0);
  {
    _TTableGeActivityLink activity(db_.get());
    activity.Open();
    activity.Insert();
    activity.Obj().ActivityID->SetAsInteger(1);
    // Type 6 marks the link as a prospect's; after the conversion the same number is expected
    // under type 1.
    activity.Obj().ActivityLinkType->SetAsInteger(6);
    activity.Obj().LinkNumber->SetAsString("30001");
    activity.Post();
  }
  // The lookup also leaves the shared attribute line table on the value it found. The check below
  // confirms that, and the link then takes its HeadId and LineId from that record.
  const int32_t sequence = CRAttributePossibleValueExists(*db_, kDemoCrmTextAttribute, Variant("Tækni"), true);
  TzvTable& values = db_->SharedTable(IDTABLECRMATTRIBUTELINE);
  ASSERT_EQ(values.FieldByNameZv("SequenceNumber")->AsInteger(), sequence);
  {
    _TTableCRAttributeLink links(db_.get());
    links.Open();
    links.Insert();
    links.Obj().CRMLinkType->SetAsInteger(0);
    links.Obj().CRMNumber->SetAsString("30001");
    links.Obj().HeadId->SetAsInteger(values.FieldByNameZv("HeadId")->AsInteger());
    links.Obj().LineId->SetAsInteger(values.FieldByNameZv("LineId")->AsInteger());
    links.Post();
    // Only the two ids were set, so the text shows that the link finds its value through them.
    EXPECT_EQ(links.FieldByNameZv("AttributeValue")->AsString(), "Tækni");
  }

  // Added to a sample twice: one line.
  const TSampleCollection add{kDemoCrmSpringSample, "Vortilboð til fyrirtækja", {TSampleItem{.Number = "30001"}}};
  MakeCRMSample(*db_, &add);
  MakeCRMSample(*db_, &add);
  // Counts over all samples, so 30001 must not stand in any other one either.
  EXPECT_EQ(CountWhere<_TTableCRSampleLine>("MemberType", "0", "Member", "30001"), 1);

  MakeCRProspectARCustomer(*db_, "30001", false);
  EXPECT_FALSE(CRProspectExists(*db_, "30001", false));
  EXPECT_FALSE(PersonRow(0, "30001"));
  ASSERT_TRUE(CustomerExists(*db_, "30001", false));
  // Relies on CustomerExists having just left the shared table on the new customer. The memo and
  // the attachments are looked up under this id.
  const int32_t customerId = db_->SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("RecordId")->AsInteger();
  EXPECT_TRUE(ARContactExists(*db_, "30001", "1", false));
  EXPECT_TRUE(ARContactExists(*db_, "30001", "2", false));
  // A result of 0 from rfind with start 0 means the memo begins with the text; anything after it
  // is allowed.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEARCUSTOMERS, customerId, 0, 0).rfind("Hringt 3. mars", 0), 0u);
  EXPECT_NE(GetAllAttachmentNames(*db_, IDTABLEARCUSTOMERS, customerId, false), "");
  // The attachments are moved, not copied: the old prospect id has none left.
  EXPECT_EQ(GetAllAttachmentNames(*db_, IDTABLECRMPROSPECTS, prospectId, false), "");
  EXPECT_EQ(CountWhere<_TTableGeActivityLink>("ActivityLinkType", "1", "LinkNumber", "30001"), 1);
  EXPECT_EQ(CountWhere<_TTableCRAttributeLink>("CRMLinkType", "1", "CRMNumber", "30001"), 1);
  EXPECT_EQ(CountWhere<_TTableCRSampleLine>("MemberType", "1", "Member", "30001"), 1);
  EXPECT_EQ(CountWhere<_TTableCRSampleLine>("MemberType", "0", "Member", "30001"), 0);
}

TEST_F(DemoCrm, AnotherProspectBecomesAVendor) {
  // The vendor takes over the prospect's number, and no attribute link or sample line may remain
  // under that number with the prospect type 0.
  MakeCRProspectAPVendor(*db_, "20004");
  EXPECT_FALSE(CRProspectExists(*db_, "20004", false));
  ASSERT_TRUE(VendorExists(*db_, "20004", false));
  EXPECT_EQ(VendorName(*db_, "20004"), "Vélaverk ehf.");
  EXPECT_EQ(CountWhere<_TTableCRAttributeLink>("CRMLinkType", "0", "CRMNumber", "20004"), 0);
  EXPECT_EQ(CountWhere<_TTableCRSampleLine>("MemberType", "0", "Member", "20004"), 0);
}

TEST_F(DemoCrm, AFailedConversionLeavesTheProspectsNumberRefused) {
  auto& customers = static_cast<_TTableARCustomer&>(db_->SharedTable(IDTABLEARCUSTOMERS));
  // The hook is set on the shared customer table and fails the conversion just before the customer
  // is posted, at a point where the prospect and its contacts must still be intact.
  customers.InternalBeforePost = [](TzvTable&) { throw Exception("Diskur fullur"); };
  EXPECT_THROW(MakeCRProspectARCustomer(*db_, kDemoCrmProspect, false), Exception);
  // Cleared before the insert below, which posts through the same shared object and would meet the
  // hook's exception instead of the refusal under test.
  customers.InternalBeforePost = nullptr;
  EXPECT_TRUE(CRProspectExists(*db_, kDemoCrmProspect, false));
  EXPECT_TRUE(CRContactExists(*db_, kDemoCrmProspect, "1", false));
  // A customer typed on a prospect's number is refused.
  customers.Insert();
  // This number belongs to another prospect than the one whose conversion failed, so the check is
  // that refusal still works in general afterwards.
  customers.Obj().Number->SetAsString(kDemoProspectOnNextCustomer);
  customers.Obj().Name->SetAsString("Nýr viðskiptavinur");
  try {
    customers.Post();
    ADD_FAILURE() << "the customer took a prospect's number";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::CustProspRecordExists);
  }
  customers.Cancel();
  EXPECT_TRUE(CRProspectExists(*db_, kDemoProspectOnNextCustomer, false));
}

}  // namespace
}  // namespace zv
