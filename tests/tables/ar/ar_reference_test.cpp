// The receivables' reference lists and satellites: an interest term's dated rates (dates in order,
// no second row starting or ending on the same day, the row itself saved again), contacts (a
// number new to its owner, both messages with the mark on the number), the posting group's account
// checks, a workplace whose delete takes its divisions and memos along, the payment modes allowed
// per customer and posting group, and down payments (their rules and the delete that unlinks the
// card authorisations that paid them).
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_customer_registers.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_reference.h"
#include "tables/ar/ar_terms.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_account.h"
#include "tables/so/so_payment_authorisations.h"
#include "tests/tables/ar/company_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

using Values = std::vector<std::pair<const char*, std::string>>;

// Records are described as pairs of field name and text, so dates and decimals are written as a
// user would type them, such as 01.01.2025 and -0,5. Add stores a record that later rules can
// refer to; Check fills one in, collects its broken rules and throws it away. The tests first add
// what must exist and then compare the messages and the marked field.
class ARReference : public CompanyTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  template <class T>
  void Add(const Values& values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    // The fields are set in the order of the list, so a field named twice ends with its last
    // value. The municipal test below depends on that.
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
  }
  // The broken rules of a new record of the table with these values.
  template <class T>
  BrokenRules Check(const Values& values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    // The rules are run while the record is still being inserted, and Cancel follows, so a case
    // leaves no row behind that could clash with the next one.
    BrokenRules b = CheckRules(t);
    t.Cancel();
    return b;
  }
};

TEST_F(ARReference, InterestRatesKeepTheirDatesInOrderAndApart) {
  Add<_TTableARInterestTermDate>({{"Code", "DRV"}, {"InterestDateFrom", "01.01.2025"},
                                  {"InterestDateTo", "30.06.2025"}, {"Rate", "12"}});
  // All cases are judged against the one stored row, 1 January to 30 June 2025. Equal dates in a
  // row are refused as well as reversed ones, a rate of 0 passes while -0,5 does not, and a period
  // starting the day after the stored one ends is accepted. The last two cases share just the
  // start or just the end with the stored row, so each date check is met by itself.
  struct Case {
    Values Set;
    const char* Message;  // "" when the row passes
    const char* Marked;
  } cases[] = {
      {{{"Code", "DRV"}, {"InterestDateFrom", "01.03.2026"}, {"InterestDateTo", "01.03.2026"}, {"Rate", "1"}},
       "Gildistími frá má ekki vera yngri en gildistími til.", "InterestDateTo"},
      {{{"Code", "DRV"}, {"InterestDateFrom", "01.07.2025"}, {"InterestDateTo", "31.12.2025"}, {"Rate", "0"}}, "", ""},
      {{{"Code", "DRV"}, {"InterestDateFrom", "01.07.2025"}, {"InterestDateTo", "31.12.2025"}, {"Rate", "-0,5"}},
       "Vaxtaprósenta verður að vera jafnt og eða stærri en núll.", "Rate"},
      {{{"Code", " "}, {"InterestDateFrom", "01.01.2025"}, {"InterestDateTo", "31.12.2025"}, {"Rate", "1"}},
       "Slá verður inn vaxtaskilmála.", "Code"},
      {{{"Code", "DRV"}, {"InterestDateFrom", "01.01.2025"}, {"InterestDateTo", "31.12.2025"}, {"Rate", "1"}},
       "Gildistími frá 01.01.2025 er nú þegar til", "InterestDateFrom"},
      {{{"Code", "DRV"}, {"InterestDateFrom", "01.02.2025"}, {"InterestDateTo", "30.06.2025"}, {"Rate", "1"}},
       "Gildistími til 30.06.2025 er nú þegar til", "InterestDateTo"},
  };
  for (const Case& c : cases) {
    const BrokenRules b = Check<_TTableARInterestTermDate>(c.Set);
    // A row that passes must give no message at all, while a broken one is searched for its own
    // message, since it may break other rules too.
    if (*c.Message == '\0') {
      EXPECT_EQ(b.Messages, "");
      continue;
    }
    EXPECT_TRUE(b.Has(c.Message)) << c.Message << " / " << b.Messages;
    EXPECT_EQ(b.Marked, c.Marked) << c.Message;
  }
  // The stored row, saved again, is no other row with its dates.
  _TTableARInterestTermDate t(db_.get());
  t.Open();
  t.First();
  t.Edit();
  // The dates stay as they are, so the search for another row with the same start or end finds
  // this very row. It must be left out of that search, or no stored rate could be changed.
  t.Obj().Rate->SetAsFloat(13);
  EXPECT_EQ(CheckRules(t).Messages, "");
  t.Cancel();
}

TEST_F(ARReference, AContactNeedsANumberNewToItsOwner) {
  // The owner has to exist first, because a contact of an unknown customer is refused, as 555
  // shows below.
  Add<_TTableARCustomer>({{"Number", "100"}, {"Name", "Eigandi"}});
  Add<_TTableARContact>({{"Customer", "100"}, {"Number", "1"}, {"Name", "Anna"}});
  BrokenRules b = Check<_TTableARContact>({{"Customer", "100"}, {"Number", "1"}});
  EXPECT_TRUE(b.Has("Þegar er tengiliður með þetta númer.")) << b.Messages;
  // Two rules break at once and both messages come in one text, the number's first. The mark goes
  // to the number and is not moved on by the unknown postal code.
  b = Check<_TTableARContact>({{"Customer", "100"}, {"Number", ""}, {"ZipCode", "999"}});
  EXPECT_TRUE(b.Has("Slá verður inn númer.\nPóstnúmerið 999 er ekki til.")) << b.Messages;
  EXPECT_EQ(b.Marked, "Number");
  b = Check<_TTableARContact>({{"Customer", "555"}, {"Number", "2"}});
  EXPECT_TRUE(b.Has("Skuldunautur \"555\" er ekki til.")) << b.Messages;
  EXPECT_EQ(b.Marked, "Customer");
  // Editing another field of the contact passes.
  _TTableARContact t(db_.get());
  t.Open();
  t.First();
  t.Edit();
  // As with the interest rates, number 1 is taken by the record being edited, and that must not
  // count as a duplicate.
  t.Obj().Title->SetAsString("Bókari");
  EXPECT_EQ(CheckRules(t).Messages, "");
  t.Cancel();
}

TEST_F(ARReference, PostingGroupAccountsMustExistAndTakePostings) {
  Add<_TTableGLAccount>({{"Number", "7200"}, {"Name", "Viðskiptamenn"}});
  // Account type 1 makes this an account that exists but takes no postings; 7200 keeps the type a
  // new account gets and is accepted.
  Add<_TTableGLAccount>({{"Number", "7000"}, {"Name", "Eignir"}, {"AccountType", "1"}});
  // Each account stands for one outcome: 7200 is fine, 5999 does not exist and 7000 is of the
  // wrong type. Both faults are reported, and the mark stays on the first of them,
  // InterestAccount.
  BrokenRules b = Check<_TTableARLedgerCodes>(
      {{"CustLedgerCode", "0001"}, {"Description", "Innlendir"}, {"LedgerAccount", "7200"},
       {"InterestAccount", "5999"}, {"BankAccount", "7000"}});
  EXPECT_EQ(b.Messages.find("safnreikning"), std::string::npos) << b.Messages;
  EXPECT_TRUE(b.Has("Innsleginn bókhaldslykill fyrir vaxtatekjur er ekki til.")) << b.Messages;
  EXPECT_TRUE(b.Has("Valinn bókhaldslykill fyrir bankareikning verður\nað vera af tegundinni bókunarlykill."))
      << b.Messages;
  EXPECT_EQ(b.Marked, "InterestAccount");
  // A code of blanks counts as empty, just like an empty description.
  b = Check<_TTableARLedgerCodes>({{"CustLedgerCode", " "}, {"Description", ""}});
  EXPECT_TRUE(b.Has("Slá verður inn númer bókunarflokks.\nSlá verður inn lýsingu")) << b.Messages;
}

// Municipal mode asks a department of each account but the collective and commission ones, a
// known payment term and the bank claim service's identifier by its terms; outside it none of these.
TEST_F(ARReference, MunicipalPostingGroupsNeedDepartmentsTermsAndServiceIds) {
  Add<_TTableGLAccount>({{"Number", "7200"}, {"Name", "Viðskiptamenn"}});
  struct Case {
    bool Municipal;
    Values Set;
    const char* Messages;  // "" when the group passes
    const char* Marked;
  } cases[] = {
      {false, {{"PaymentTerm", "XX"}, {"BSSCondition", "1"}}, "", ""},
      {true, {}, "", ""},
      {true, {{"InterestAccount", "7200"}}, "Í sveitarfélagaútgáfu verður deild að fylgja með fjárhagsreikningi.\n",
       "InterestDim1"},
      {true, {{"InterestAccount", "7200"}, {"InterestDim1", "D9"}}, "Deild D9 er ekki til.\n", "InterestDim1"},
      {true, {{"CommissionAccount", "7200"}}, "", ""},
      {true, {{"PaymentTerm", "XX"}}, "Greiðsluskilmálinn XX er ekki til.\n", "PaymentTerm"},
      {true, {{"BSSCondition", "0"}, {"BSSID", "K1"}}, "Auðkenni má ekki að nota við almenna skilmála innheimtukerfis.\n",
       "BSSID"},
      {true, {{"BSSCondition", "1"}, {"BSSID", "  "}},
       "Nauðsynlegt að fylla út auðkenni við sérstaka skilmála innheimtukerfis.\nAuðkenni \"\" er ekki til.\n", "BSSID"},
      {true, {{"BSSCondition", "1"}, {"BSSID", "K9"}}, "Auðkenni \"K9\" er ekki til.\n", "BSSID"},
      {true, {{"CustLedgerCode", ""}, {"BSSCondition", "0"}, {"BSSID", "K1"}},
       "Slá verður inn númer bókunarflokks.\nAuðkenni má ekki að nota við almenna skilmála innheimtukerfis.\n", "BSSID"},
  };
  for (const Case& c : cases) {
    // The setting is written before each case, so no case inherits the mode of the one before. In
    // the first case an unknown payment term and a missing identifier pass just because the mode
    // is off.
    db_->SetGeCtrlNumber(16400, c.Municipal ? 1 : 0);
    // The base values satisfy the ordinary rules, so what is reported comes from the case's own
    // fields. They go in first: a case that gives CustLedgerCode again, as the last one does with
    // an empty code, overrides the 0001.
    Values set = {{"CustLedgerCode", "0001"}, {"Description", "Innlendir"}};
    set.insert(set.end(), c.Set.begin(), c.Set.end());
    const BrokenRules b = Check<_TTableARLedgerCodes>(set);
    // The whole text is compared here, line ends included, so an extra message fails the case. An
    // identifier of blanks gives two: that it is missing, and that "" does not exist.
    EXPECT_EQ(b.Messages, c.Messages) << c.Messages;
    // In the last case both the code and the identifier are wrong and the mark is on BSSID, the
    // later of the two.
    EXPECT_EQ(b.Marked, c.Marked) << c.Messages;
  }
}

TEST_F(ARReference, DeletingAWorkplaceTakesItsDivisionsAndMemos) {
  Add<_TTableARWorkPlace>({{"Customer", "100"}, {"Number", "2"}, {"Name", "Skrifstofa"}});
  Add<_TTableARWorkPlace>({{"Customer", "100"}, {"Number", "3"}, {"Name", "Verkstæði"}});
  // Both workplaces get a division numbered 1 under the same customer, so the workplace number is
  // all that tells them apart. A delete that looked at customer and division alone would take
  // both.
  for (const char* workplace : {"2", "3"})
    Add<_TTableARWorkPlaceDivision>({{"Customer", "100"}, {"Workplace", workplace}, {"Number", "1"}, {"Name", "Deild"}});
  _TTableARWorkPlace t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("100"), Variant("2")}));
  // The memo is filed under the table id and the workplace's record id, so the id has to be read
  // before the delete; afterwards the table no longer stands on that record.
  const int32_t recordId = t.Obj().RecordId->AsInteger();
  InsertUpdateGeMemo(*db_, IDTABLEARWORKPLACE, recordId, 0, 0, "Aðgangskort í afgreiðslu", 1);
  t.Delete();
  EXPECT_FALSE(ARWorkplaceExists(*db_, "100", "2", false));
  EXPECT_FALSE(ARWorkplaceDivisionExists(*db_, "100", "2", "1", false));
  EXPECT_TRUE(ARWorkplaceDivisionExists(*db_, "100", "3", "1", false));
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEARWORKPLACE, recordId, 0, 0), "");
  EXPECT_EQ(Check<_TTableARWorkPlace>({{"Number", "4"}}).Marked, "Customer");
}

TEST_F(ARReference, ACustomerPaymentModeNamesACustomerAPostingGroupAndAMode) {
  // The posting group is added before the customer that names it, and the mode alongside, so that
  // the last case can pass with all three known.
  Add<_TTableARLedgerCodes>({{"CustLedgerCode", "0001"}, {"Description", "Innlendir"}});
  Add<_TTableARPaymentModes>({{"Code", "GIRO"}, {"Description", "Greiðsluseðill"}});
  Add<_TTableARCustomer>({{"Number", "100"}, {"Name", "Eigandi"}, {"LedgerCode", "0001"}});
  // The first case leaves all three fields empty, a blank counting as empty, and expects three
  // messages in field order with the mark on the first. The next ones have a known customer with
  // two unknown codes, and an unknown customer with known codes.
  struct Case {
    Values Set;
    const char* Messages;
    const char* Marked;
  } cases[] = {
      {{{"CustomerNumber", " "}, {"CustLedgerCode", ""}, {"PaymentMode", ""}},
       "Reiturinn Skuldunautur má ekki vera tómur\nReiturinn Bókunarflokkur má ekki vera tómur\n"
       "Reiturinn Greiðslumáti má ekki vera tómur",
       "CustomerNumber"},
      {{{"CustomerNumber", "100"}, {"CustLedgerCode", "0009"}, {"PaymentMode", "KORT"}},
       "Bókunarflokkurinn 0009 er ekki til.\nGreiðslumátinn KORT er ekki til.", "CustLedgerCode"},
      {{{"CustomerNumber", "555"}, {"CustLedgerCode", "0001"}, {"PaymentMode", "GIRO"}},
       "Skuldunauturinn 555 er ekki til.", "CustomerNumber"},
      {{{"CustomerNumber", "100"}, {"CustLedgerCode", "0001"}, {"PaymentMode", "GIRO"}}, "", ""},
  };
  for (const Case& c : cases) {
    const BrokenRules b = Check<_TTableArCustomersPaymentModes>(c.Set);
    if (*c.Messages == '\0') {
      EXPECT_EQ(b.Messages, "");
      continue;
    }
    EXPECT_TRUE(b.Has(c.Messages)) << b.Messages;
    EXPECT_EQ(b.Marked, c.Marked) << c.Messages;
  }
}

TEST_F(ARReference, ADownPaymentNeedsACustomerWithAPostingGroupAKnownTypeAndAnAmount) {
  Add<_TTableARLedgerCodes>({{"CustLedgerCode", "0001"}, {"Description", "Innlendir"}});
  Add<_TTableARCustomer>({{"Number", "100"}, {"Name", "Með flokk"}, {"LedgerCode", "0001"}});
  Add<_TTableARCustomer>({{"Number", "200"}, {"Name", "Án flokks"}, {"LedgerCode", ""}});
  Add<_TTableSORUPaymentMode>({{"PaymentTypeId", "3"}, {"Description", "Debetkort"}});
  // No group, no such type, no amount: the amount is not judged when the type is unknown.
  BrokenRules b = Check<_TTableArDownPayments>({{"CustomerNumber", "200"}, {"PaymentTypeid", "7"}, {"Amount", "0"}});
  EXPECT_TRUE(b.Has("Enginn bókunarflokkur á þessu skuldunaut 200")) << b.Messages;
  EXPECT_TRUE(b.Has("\"7\" er ekki til.")) << b.Messages;
  EXPECT_FALSE(b.Has("Upphæð verður að vera hærri en 0")) << b.Messages;
  EXPECT_EQ(b.Marked, "PaymentTypeid");
  // A payment type of 0 does not hold back the amount check as the unknown 7 did, so now the
  // amount is reported and marked.
  b = Check<_TTableArDownPayments>({{"CustomerNumber", "100"}, {"PaymentTypeid", "0"}, {"Amount", "0"}});
  EXPECT_EQ(b.Messages.find("Skuldunaut"), std::string::npos) << b.Messages;
  EXPECT_TRUE(b.Has("Upphæð verður að vera hærri en 0")) << b.Messages;
  EXPECT_EQ(b.Marked, "Amount");
  EXPECT_EQ(Check<_TTableArDownPayments>({{"CustomerNumber", "100"}, {"PaymentTypeid", "3"}, {"Amount", "5000"}}).Messages, "");
  // No type is set at all here. An empty customer gives its own message in place of the one about
  // the posting group, and a negative amount is refused like 0.
  b = Check<_TTableArDownPayments>({{"CustomerNumber", ""}, {"Amount", "-1"}});
  EXPECT_TRUE(b.Has("Reiturinn Skuldunautur má ekki vera tómur\nUpphæð verður að vera hærri en 0")) << b.Messages;
}

TEST_F(ARReference, DeletingADownPaymentUnlinksOnlyItsOwnCardAuthorisations) {
  Add<_TTableARLedgerCodes>({{"CustLedgerCode", "0001"}, {"Description", "Innlendir"}});
  Add<_TTableARCustomer>({{"Number", "100"}, {"Name", "Með flokk"}, {"LedgerCode", "0001"}});
  Add<_TTableArDownPayments>({{"CustomerNumber", "100"}, {"Amount", "5000"}});
  _TTableArDownPayments payments(db_.get());
  payments.Open();
  payments.First();
  // Read before the delete, as the authorisations refer to the payment by this id and the expected
  // rows are built from it.
  const std::string id = std::to_string(payments.Obj().RecordId->AsInteger());
  // Two of the payment itself, one of an invoice with the same record id, one of another payment.
  const std::pair<const char*, std::string> links[] = {{"1", id}, {"1", id}, {"0", id}, {"1", id + "1"}};
  for (const auto& [type, head] : links)
    Add<_TTableSOPaymentAuthorisations>({{"AuthParentType", type}, {"ParentHeadID", head}, {"ParentRecID", "4"}});
  payments.Delete();
  // The payment was the one row in the table, so after its delete there is nothing left to stand
  // on.
  EXPECT_TRUE(payments.Eof());
  _TTableSOPaymentAuthorisations auth(db_.get());
  auth.Open();
  std::vector<std::string> seen;
  for (auth.First(); !auth.Eof(); auth.Next())
    seen.push_back(auth.Obj().AuthParentType->AsString() + "/" + auth.Obj().ParentHeadID->AsString() + "/" +
                   auth.Obj().ParentRecID->AsString());
  // The authorisations are kept, not deleted. The payment's own two get parent type 5 and have
  // both ids put to 0, the row id of 4 included; the other two come back just as they were added.
  EXPECT_EQ(seen, (std::vector<std::string>{"5/0/0", "5/0/0", "0/" + id + "/4", "1/" + id + "1/4"}));
}

}  // namespace
}  // namespace zv::testing
