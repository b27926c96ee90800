// Receivables on the demo installation, the way a user meets them: a new customer takes the next
// number, an identity number typed as the number fills the person's data, wrong codes give the
// Icelandic messages, a post writes the memo and the person and reaches the other company without
// the skipped fields, a due date on a holiday moves, a delete takes the dependants along, and no
// export shows a password or a whole card number.
#include <gtest/gtest.h>

#include "engine/json_record_writer.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "lookups/crm_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_terms.h"
#include "tables/ar/cr_conversion.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/memo_services.h"
#include "tables/system/public_lists.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/tables/ar/rule_check.h"
#include "tools/install/demo/ar/crm_lists_and_prospects.h"
#include "tools/install/demo/ar/terms_and_customers.h"

namespace zv {
namespace {

using testing::BrokenRules;
using testing::CheckRules;

class DemoReceivables : public test::InstallationTest {
protected:
  DemoReceivables() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  static std::string Field(TzvDefaultDatabase& db, const std::string& number, const char* field) {
    _TTableARCustomer t(&db);
    t.Open();
    t.SetIndexNumber(1);
    return t.Findkey({Variant(number)}) ? t.FieldByNameZv(field)->AsString() : "-";
  }
};

TEST_F(DemoReceivables, ANewCustomerIsNumberedCheckedPostedAndMirrored) {
  // The CRM demo's prospect took the first number of the series and the inserts of later demo
  // customers given numbers of their own fifteen more: the first new customer takes the next one,
  // free in the number space it shares with the prospects.
  _TTableARCustomer t(db_.get());
  t.Open();
  t.Insert();
  EXPECT_EQ(t.Obj().Number->DisplayText(), "10017");
  EXPECT_TRUE(CRProspectExists(*db_, kDemoProspectOnNextCustomer, false));
  t.Obj().Name->SetAsString("Nýr viðskiptavinur");
  t.Obj().Address1->SetAsString("Tjarnargötu 11");
  t.Obj().ZipCode->SetAsString("101");
  t.Obj().CreditLimit->SetAsFloat(250000);
  t.Obj().Password->SetAsString("leyni");
  // Wrong codes are named in Icelandic.
  t.Obj().Group->SetAsString("ENGINN");
  t.Obj().Email->SetAsString("nyr@");
  t.Obj().LedgerCode->SetAsString("9999");
  const BrokenRules b = CheckRules(t);
  for (const char* text : {"Flokkurinn ENGINN er ekki til.", "Netfangið \"nyr@\" er ekki löglegt.",
                           "Bókunarflokkurinn 9999 er ekki til."})
    EXPECT_TRUE(b.Has(text)) << text << " / " << b.Messages;
  t.Obj().Group->SetAsString("");
  t.Obj().Email->SetAsString("nyr@demo.is");
  t.Obj().LedgerCode->SetAsString("0001");
  EXPECT_EQ(CheckRules(t).Messages, "");
  t.FieldByNameZv("Memo")->SetAsString("Greiðir alltaf á réttum tíma.");
  t.Post();
  const int32_t recordId = t.Obj().RecordId->AsInteger();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEARCUSTOMERS, recordId, 100, 0).rfind("Greiðir alltaf á réttum tíma.", 0), 0u);
  // Made from this company's database, the other one reads the same country lists.
  auto ft = db_->Factory("FT", true);
  EXPECT_EQ(Field(*ft, "10017", "Name"), "Nýr viðskiptavinur");
  EXPECT_EQ(Field(*ft, "10017", "Address1"), "Tjarnargötu 11");
  EXPECT_EQ(Field(*ft, "10017", "CreditLimit"), "0");
  EXPECT_EQ(Field(*ft, "10017", "Password"), "");
}

TEST_F(DemoReceivables, AnIdentityNumberTypedAsTheNumberFillsThePerson) {
  _TTableARCustomer t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("0101302989");
  EXPECT_EQ(t.Obj().SSNumber->AsString(), "0101302989");
  EXPECT_EQ(static_cast<uint32_t>(t.Obj().BirthDay->AsInteger()), PackDate(1930, 1, 1));
  t.Obj().Number->SetAsString("4405672079");
  EXPECT_EQ(t.Obj().SSNumber->AsString(), "4405672079");
  EXPECT_EQ(t.Obj().Gender->AsInteger(), 2);
  t.Cancel();
}

TEST_F(DemoReceivables, ADueDateOnAHolidayMovesToTheNextWorkingDay) {
  const int year = DateYear(MachineDate());
  const uint32_t holiday = PackDate(year, 6, 17);
  uint32_t expected = IncDay(holiday, 1);
  while (GetDayOfWeek(expected) == 1 || GetDayOfWeek(expected) == 7) expected = IncDay(expected, 1);
  const uint32_t invoice = DecDay(holiday, 30);
  EXPECT_EQ(DueDateFromPaymentTerm(*db_, "30", invoice), holiday);
  EXPECT_EQ(DueDateFromPaymentTermAndBankHolidays(*db_, "30", invoice), expected);
}

TEST_F(DemoReceivables, DeletingACustomerRemovesItsDependants) {
  ASSERT_TRUE(ARContactExists(*db_, "4405672079", "1", false));
  _TTableARCustomer t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("4405672079")}));
  std::string reason;
  ASSERT_TRUE(t.CanDelete(reason)) << reason;
  t.Delete();
  EXPECT_FALSE(CustomerExists(*db_, "4405672079", false));
  EXPECT_FALSE(ARContactExists(*db_, "4405672079", "1", false));
}

TEST_F(DemoReceivables, NoExportShowsAPasswordOrAWholeCardNumber) {
  _TTableARCustomer t(db_.get());
  t.Open();
  TzvJsonRecordWriter writer(t);
  std::string json;
  int customers = 0;
  for (t.First(); !t.Eof(); t.Next(), ++customers) writer.AppendRecord(json);
  EXPECT_GE(customers, 20);
  for (const char* secret : {"sól123", "hraun9", "4111111111111111", "5500000000000004", "\"Password\""})
    EXPECT_EQ(json.find(secret), std::string::npos) << secret;
  EXPECT_NE(json.find("\"CreditCardNumber\":\"************1111\""), std::string::npos);
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("2107772029")}));
  // Hidden, the fields show nothing at all; shown, a password would be asterisks.
  EXPECT_EQ(t.Obj().Password->DisplayText(), "");
  EXPECT_FALSE(t.Obj().Password->VisibleSystemState());
  EXPECT_FALSE(t.Obj().CreditCardNumber->VisibleSystemState());
}

}  // namespace
}  // namespace zv
