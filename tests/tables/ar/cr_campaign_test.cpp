// The CRM's lists: every CRM record where other registers read it, the codes the lists require,
// the old-sales rules and the customer name a line brings, and the CRM lookups' link kinds.
#include "tables/ar/cr_campaign.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "lookups/crm_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_ports.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_attributes.h"
#include "tables/ar/cr_contact.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ar/cr_samples.h"
#include "tables/ge/ge_person.h"
#include "tests/tables/ar/crm_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

// These tests hold the CRM list tables to their record layouts, their entry rules and the
// registers their links lead to. The rule tests insert a row, run CheckRules on it and cancel, so
// the rows under test are never posted; only the customers, prospects and persons they refer to
// are. The layout test needs no rows, since it compares the declared layouts with written offsets.
// The last test replaces the source of the currency decimals and opens a new campaign table for
// each answer.
class CRLists : public CrmTest {};

TEST_F(CRLists, EveryRecordLiesWhereOtherRegistersReadIt) {
  struct Case {
    const TzvTableLayout& Layout;
    int Length;
    size_t Keys;
    std::vector<FieldAt> Fields;
  };
  // Offsets build on the sizes before them: in the group record GroupId takes 7 bytes from 102, so
  // Description starts at 109. Widening a field moves every field behind it and changes the record
  // length.
  const Case cases[] = {
      {kCRCampaignLayout, 2262, 7, {{"CampaignId", 102, 21}, {"IsActive", 226, 4}, {"Owner", 374, 13}}},
      {kCRCampaignTypeLayout, 288, 3, {{"Number", 102, 5}, {"Description", 107, 31}}},
      {kCRGroupLayout, 170, 3, {{"GroupId", 102, 7}, {"Description", 109, 31}}},
      {kCROldSalesHistoryLayout, 483, 18, {{"Customer", 106, 13}, {"Status", 285, 7}, {"Warehouse", 331, 5}}},
      {kCRContactLayout, 787, 2, {{"Prospect", 102, 13}, {"Telex", 646, 21}, {"JobTitleCode", 667, 3}}},
      {kCRAttributeHeadLayout, 293, 4, {{"Attribute", 102, 21}, {"AllowMultiSelection", 192, 1}}},
      {kCRAttributeLineLayout, 324, 7, {{"LineId", 102, 4}, {"ValueLongInt", 179, 4}, {"LookupTable", 244, 4}}},
      {kCRAttributeLinkLayout, 246, 6, {{"CRMNumber", 106, 21}, {"LookupNumber", 196, 21}}},
      {kCRSampleHeadLayout, 505, 4, {{"CampaignId", 184, 21}, {"Count", 207, 4}}},
      {kCRSampleLineLayout, 389, 7, {{"LineId", 106, 8}, {"Customer", 253, 13}, {"LinkNumber", 364, 21}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Layout.PhysicalName);
    // Only some fields of each record are listed, so the total length is what catches a size
    // change behind the last of them.
    EXPECT_EQ(LayoutRecordLength(c.Layout), c.Length);
    EXPECT_EQ(c.Layout.Keys.size(), c.Keys);
    // A field name that is not found ends the check of this layout only; the loop goes on with the
    // next one.
    ExpectFieldsAt(c.Layout, c.Fields);
  }
}

TEST_F(CRLists, ListsRequireTheirCodes) {
  _TTableCRCampaignType types(db_.get());
  types.Open();
  types.Insert();
  // A number of blanks only must be refused like an empty one.
  types.Obj().Number->SetAsString(" ");
  EXPECT_TRUE(CheckRules(types).Has("Slá verður inn númer."));
  types.Cancel();
  _TTableCRGroup groups(db_.get());
  groups.Open();
  groups.Insert();
  EXPECT_TRUE(CheckRules(groups).Has("Slá verður inn flokk."));
  groups.Obj().GroupId->SetAsString("A");
  EXPECT_EQ(CheckRules(groups).Messages, "");
  groups.Cancel();
}

TEST_F(CRLists, AnOldSaleNeedsDateCustomerAndItemAndBringsTheCustomersName) {
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.Insert();
  customers.Obj().Number->SetAsString("300");
  customers.Obj().Name->SetAsString("Gamall kaupandi");
  // Posted before the cases run, because setting the customer on a sale brings the name from this
  // row.
  customers.Post();
  const double day = EncodeDate(2019, 3, 4);
  struct Case {
    const char* What;
    double Date;
    const char* Customer;
    const char* Item;
    int Messages;
    const char* Marked;
  };
  const Case cases[] = {
      {"a date alone", day, "", "", 3, "InvoiceDate"},
      {"no date", 0, "300", "V1", 1, "InvoiceDate"},
      {"no item", day, "300", "", 1, "ItemCode"},
      {"all three", day, "300", "V1", 0, ""},
  };
  _TTableCROldSalesHistory t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    t.Insert();
    // A date of 0 counts as no date, which is what the second case relies on.
    t.Obj().InvoiceDate->SetAsDateTime(c.Date);
    t.Obj().Customer->SetAsString(c.Customer);
    t.Obj().ItemCode->SetAsString(c.Item);
    const BrokenRules broken = CheckRules(t);
    int messages = 0;
    // Messages come as one text, so they are counted by their common opening words. The search
    // resumes one position past each hit, and messages that open differently are not counted.
    for (size_t at = broken.Messages.find("Slá þarf inn"); at != std::string::npos;
         at = broken.Messages.find("Slá þarf inn", at + 1))
      ++messages;
    EXPECT_EQ(messages, c.Messages) << c.What << ": " << broken.Messages;
    EXPECT_EQ(broken.Marked, c.Marked) << c.What;
    // The name must be there although the row was never posted, so it arrives when the customer is
    // set.
    if (*c.Customer) {
      EXPECT_EQ(t.Obj().CustomerName->AsString(), "Gamall kaupandi") << c.What;
    }
    t.Cancel();
  }
}

TEST_F(CRLists, ALinkKindSendsTheNumberToItsRegister) {
  Add<_TTableCRProspect>({{"IdNumber", "100"}, {"FullName", "Væntanleg"}});
  Add<_TTableARCustomer>({{"Number", "200"}, {"Name", "Kaupandi"}});
  Add<_TTableGePerson>({{"PersonType", "8"}, {"Number", "300"}, {"FullName", "Aðstandandi"}});
  struct Case {
    uint8_t Kind;
    const char* Number;
    bool Exists;
    const char* Name;
  };
  // Each number exists in one register only, so a kind that looked in the wrong one would fail.
  // Kinds 1, 7 and 11 all lead to customers, while 0 with "200" finds nothing because 200 is no
  // prospect.
  const Case cases[] = {
      {0, "100", true, "Væntanleg"}, {1, "200", true, "Kaupandi"},  {7, "200", true, "Kaupandi"},
      {11, "200", true, "Kaupandi"}, {8, "300", true, "Aðstandandi"}, {0, "200", false, ""},
      {5, "200", false, ""},         {9, "200", false, ""},          {4, "200", false, ""},
  };
  for (const Case& c : cases) {
    // Cast to int because a uint8_t would be printed as a character.
    EXPECT_EQ(CRMLinkExists(*db_, c.Kind, c.Number), c.Exists) << int(c.Kind);
    EXPECT_EQ(CRMLinkDesc(*db_, c.Kind, c.Number), c.Name) << int(c.Kind);
  }
  // 0x100 is 256, whose low byte is 0, so the prospect "100" is found.
  EXPECT_TRUE(CRMLinkExists(*db_, 0x100, "100"));  // the low byte names the kind
  try {
    CRContactExists(*db_, "P1", "3", true);
    ADD_FAILURE() << "a missing contact was found";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Tengiliður \"P1\" er ekki til.");
  }
}

TEST_F(CRLists, ACampaignsEstimatesCarryTheCompanysAmountDecimals) {
  // The company's currency decimals, as the general module answers them.
  static int32_t answer = 0;
  // Two different answers, so a fixed number of decimals in the table could not pass both rounds.
  for (int32_t decimals : {0, 3}) {
    answer = decimals;
    // Set before the table is made and opened, so the fields are built with this answer.
    TPortOverride companyDecimals(gBaseCurrencyDecimals,
                                  [](TzvDefaultDatabase&, const std::string&) { return answer; });
    _TTableCRCampaign t(db_.get());
    t.Open();
    EXPECT_EQ(t.Obj().EstimatedCostAmount->Decimals, decimals);
    EXPECT_EQ(t.Obj().EstimatedRevenue->Decimals, decimals);
  }
}

}  // namespace
}  // namespace zv::testing
