// The customer file's validation, post and delete: the code and number rules with their Icelandic
// messages, the prospect's number, the mirror into another company (inserted without the skipped
// fields, updated, passed over), a failure after the mirror leaving the other company unchanged,
// a post killed before or inside its commit leaving the mirror only together with the customer,
// the member fees following the name, and the delete removing everything that hangs on a party.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>

#include "edocs/bdoc_data_service.h"
#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_reference.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_attributes.h"
#include "tables/ar/cr_prospect.h"
#include "tables/system/public_lists.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/modules.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"
#include "recman/btrcallid.h"
#include "recman/transactions.h"
#include "tests/facade/company_processes.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

using Values = std::vector<std::pair<const char*, std::string>>;

// Where a post's process dies: before its n-th transaction end reaches the record manager, or
// between two files of its n-th commit over several files (0: never).
int gKillAtEnd = 0, gKillInCommit = 0;
// Count the transaction ends and the commit steps seen so far. They are raised before the
// comparison, so the first event is number 1 and a target of 0 is never met.
int gEnds = 0, gCommitSteps = 0;

// Has the signature of the record manager's entry and passes every call on unchanged. The kill
// comes before the call is passed on, so the chosen transaction end never reaches the record
// manager. SIGKILL cannot be caught, so no destructor or rollback gets to tidy up.
int16_t KillingEntry(uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
                     void* keyBuffer, uint8_t keyLength, int8_t keyNumber, const void* clientId) {
  if (operation == rmop::EndTransaction && ++gEnds == gKillAtEnd) ::raise(SIGKILL);
  return recman::BTRCALLID(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyLength, keyNumber,
                           clientId);
}

// The commit calls this at its steps; the arguments do not matter, only how many calls there have
// been.
void KillingProbe(size_t, size_t) {
  if (++gCommitSteps == gKillInCommit) ::raise(SIGKILL);
}

// Works on an installation of two companies. db_ is connected to VH, while FT is reached through a
// connection a test opens itself. The static helpers take the database as an argument so they can
// serve either company; Mirror and Count always work on db_.
class ARCustomerPost : public test::InstallationTest {
protected:
  ARCustomerPost() : InstallationTest(test::CompaniesVHAndFT()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    // Registered before the base class sets up, so the table classes are known by the time db_ is
    // prepared.
    RegisterDataLayerTableClasses();
    InstallationTest::SetUp();
    // The codes that validation looks up are stored in VH only. Group SMA and posting group 0009,
    // which the tests use as unknown codes, must not be added here.
    Add<_TTableCountry>(*db_, {{"ISO2", "IS"}, {"LocalName", "Ísland"}});
    Add<_TTableARGroup>(*db_, {{"GroupId", "HEILD"}, {"Description", "Heildsala"}});
    Add<_TTableARLedgerCodes>(*db_, {{"CustLedgerCode", "0001"}, {"Description", "Innlendir"}});
  }
  // Stores one row with the fields set by name in the order given. Every value goes in as text, so
  // flags, numbers and dates are written as strings too, such as 0 or 01.01.2025. An exception
  // from the post reaches the caller, which some tests rely on.
  template <class T>
  static void Add(TzvDefaultDatabase& db, const Values& values) {
    T t(&db);
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
  }
  void AddCustomer(TzvDefaultDatabase& db, const Values& values) { Add<_TTableARCustomer>(db, values); }
  // The value of a field of the customer in the company's file; "-" when there is none.
  static std::string Field(TzvDefaultDatabase& db, const std::string& number, const char* field) {
    // A new table object for each call, so the answer is what is stored now and not a row read
    // earlier.
    _TTableARCustomer t(&db);
    t.Open();
    // Index 1 is the one searched by customer number.
    t.SetIndexNumber(1);
    return t.Findkey({Variant(number)}) ? t.FieldByNameZv(field)->AsString() : "-";
  }
  // Writes the three mirror settings: the companies to copy into and the fields to leave out, both
  // separated by semicolons, and between them the mode, ALL or UPDATE. They go into VH's settings
  // only, so FT copies nothing back unless a test gives it settings of its own.
  void Mirror(const std::string& companies, const std::string& mode, const std::string& skip) {
    db_->SetGeCtrlString(20634, companies);
    db_->SetGeCtrlString(20635, mode);
    db_->SetGeCtrlString(20636, skip);
  }
  // Counts by walking the whole table, so rows of other parties are included and the expected
  // numbers must allow for them.
  template <class T>
  int Count() {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

// Each case starts from the same new customer, 101 Anna, and changes only the fields that break
// one rule. Both the message and the marked field are checked.
TEST_F(ARCustomerPost, ValidationNamesEachBrokenRuleInIcelandic) {
  // Takes number 100 for the first case, and holds the shared EAN number that customer 102 is
  // given later.
  AddCustomer(*db_, {{"Number", "100"}, {"Name", "Jón"}, {"EANNumber", "9999999999999"}});
  struct Case {
    Values Set;
    const char* Message;
    const char* Marked;
  } cases[] = {
      {{{"Number", "100"}}, "Þegar er til skuldunautur með þessu númeri.", "Number"},
      {{{"Number", "  "}}, "Slá verður inn númer skuldunautar.", "Number"},
      {{{"Group", "SMA"}}, "Flokkurinn SMA er ekki til.", "Group"},
      {{{"Email", "jon@"}}, "Netfangið \"jon@\" er ekki löglegt.", "Email"},
      {{{"LedgerCode", "0009"}}, "Bókunarflokkurinn 0009 er ekki til.", "LedgerCode"},
      {{{"PaymentTerm", "P1"}}, "Greiðsluskilmálinn P1 er ekki til.", "PaymentTerm"},
      {{{"EANNumber", "12345"}}, "EAN kennitala skal innihalda 13 tölustafi.", "EANNumber"},
      {{{"PayerNumber", "101"}}, "Greiðandi \"101\" má ekki vera sá sami og skuldunautur.", "PayerNumber"},
      {{{"PayerGroup", "G1"}}, "Ekki má skrá greiðandahóp ef enginn greiðandi er skráður.", "PayerGroup"},
      {{{"BSSCondition", "1"}}, "Nauðsynlegt að fylla út auðkenni við sérstaka skilmála innheimtukerfis.\n"
                                "Auðkenni \"\" er ekki til.", "BSSID"},
  };
  _TTableARCustomer t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    t.Insert();
    // Emptied before the case's own values, so that a payment mode filled in by Insert cannot
    // break a rule of its own.
    for (const char* f : {"PaymentMode"}) t.FieldByNameZv(f)->SetAsString("");
    t.Obj().Number->SetAsString("101");
    t.Obj().Name->SetAsString("Anna");
    // Set last so the case overrides the common values: the first case turns 101 into 100, which
    // is taken. The payer case leaves the number at 101 and names 101 as payer, so customer and
    // payer coincide.
    for (auto& [field, value] : c.Set) t.FieldByNameZv(field)->SetAsString(value);
    const BrokenRules b = CheckRules(t);
    // The message may stand among others, so it is searched for; the marked field has to match
    // exactly.
    EXPECT_TRUE(b.Has(c.Message)) << c.Message << " / " << b.Messages;
    EXPECT_EQ(b.Marked, c.Marked) << c.Message;
    // Nothing is stored, so number 101 is still free for the next case.
    t.Cancel();
  }
  // The shared "no EAN known" number may stand on many customers; the own number passes.
  t.Insert();
  t.Obj().Number->SetAsString("102");
  t.Obj().Name->SetAsString("Páll");
  t.Obj().PaymentMode->SetAsString("");
  t.Obj().EANNumber->SetAsString("9999999999999");
  t.Obj().Group->SetAsString("HEILD");
  EXPECT_EQ(CheckRules(t).Messages, "");
  t.Post();
  // The same record is validated again, now as a stored one: finding number 102 in the file must
  // not count as a duplicate when it is the record's own.
  t.Edit();
  EXPECT_EQ(CheckRules(t).Messages, "");
  t.Cancel();
}

TEST_F(ARCustomerPost, ThePostingGroupsAccountAndTheCustomersCurrencyAgree) {
  db_->SetGeCtrlNumber(5, 1);  // foreign currencies in use
  struct Account {
    const char *Number, *LedgerCode;
    bool Fixed;
    const char* Currency;
  };
  // Three kinds of account, each behind its own posting group: 0002 leads to an account fixed to
  // USD, 0003 to one without a fixed currency and 0004 to one fixed to ISK.
  for (const Account& a : {Account{"7600", "0002", true, "USD"}, Account{"7610", "0003", false, ""},
                           Account{"7620", "0004", true, "ISK"}}) {
    std::unique_ptr<TzvTable> accounts;
    // The chart of accounts is made from its table id and handled through the base type, which is
    // why its fields are set by name.
    CreateOpenTable(db_.get(), accounts, IDTABLEGLCHARTOFACCOUNTS);
    accounts->Insert();
    accounts->FieldByNameZv("Number")->SetAsString(a.Number);
    accounts->FieldByNameZv("CurrencyFixed")->SetAsBoolean(a.Fixed);
    accounts->FieldByNameZv("CurrencyCode")->SetAsString(a.Currency);
    accounts->Post();
    // The posting group is what links a customer to the account, so each account needs one before
    // the cases can reach it.
    Add<_TTableARLedgerCodes>(*db_, {{"CustLedgerCode", a.LedgerCode}, {"LedgerAccount", a.Number}});
  }
  struct Case {
    const char* LedgerCode;
    bool UseCurrency;
    const char* Message;  // '' when the posting group raises nothing
  } cases[] = {
      {"0002", false, "Bókunarflokkur 0002 - Bókhaldslykill er tengdur gjaldmiðli en ekki skuldunautur."},
      {"0002", true, "Bókunarflokkur 0002 - Gjaldmiðillinn EUR er ekki sá sami og á bókhaldslykli."},
      {"0003", true, "Bókunarflokkur 0003 - Bókhaldslykill 7610 er ekki tengdur gjaldmiðli."},
      {"0003", false, ""},
      {"0004", false, ""},  // fixed to the company's own currency
  };
  _TTableARCustomer t(db_.get());
  t.Open();
  // With currency on, the customer uses EUR. Group 0002 then clashes with USD, and without
  // currency it clashes because only the account has one. Group 0003 objects to EUR because its
  // account is not tied to a currency.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.LedgerCode) + (c.UseCurrency ? " in currency" : ""));
    t.Insert();
    t.Obj().Number->SetAsString("101");
    t.Obj().Name->SetAsString("Anna");
    t.Obj().PaymentMode->SetAsString("");
    t.Obj().LedgerCode->SetAsString(c.LedgerCode);
    t.Obj().UseCurrency->SetAsBoolean(c.UseCurrency);
    t.Obj().CurrencyCode->SetAsString(c.UseCurrency ? "EUR" : "");
    const BrokenRules b = CheckRules(t);
    // A silent case only requires that no posting group message appears; other rules may still
    // speak. The blank after the word matters: without it the search would also match the message
    // about an unknown posting group, which begins with a longer form of the same word.
    if (*c.Message == 0)
      EXPECT_FALSE(b.Has("Bókunarflokkur ")) << b.Messages;
    else
      EXPECT_TRUE(b.Has(c.Message)) << b.Messages;
    t.Cancel();
  }
}

TEST_F(ARCustomerPost, TheCustomersEInvoiceProfilesShowWhenInvoicesAreSent) {
  AddCustomer(*db_, {{"Number", "100"}, {"Name", "Jón"}});
  TBDOCzvDataService service(*db_);
  // The identifier joins two parts with a double hash sign. Only the part before it,
  // urn:x:bii04:ver1.0, is expected in the profile field.
  service.InsertTransactionIdentifier("100", "urn:x:bii04:ver1.0##urn:custom:1", "SubmitInvoice");
  db_->SetGeCtrlNumber(25732, 1);  // e-invoices are sent
  _TTableARCustomer t(db_.get());
  t.Open();
  // The profile fields are switched on before the customer is looked up, so they are filled for
  // the row that Findkey reads.
  for (const char* f : {"ProfileIDSubmitInvoice", "ProfileIDCorrectWithCredit"}) t.FieldByNameZv(f)->SetActive(true);
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("100")}));
  EXPECT_EQ(t.FieldByNameZv("ProfileIDSubmitInvoice")->AsString(), "urn:x:bii04:ver1.0");
  EXPECT_EQ(t.FieldByNameZv("ProfileIDCorrectWithCredit")->AsString(), "");  // none for credit notes
  // The shared customer object, which the profile service itself reads, shows them too.
  TzvTable& shared = db_->SharedTable(IDTABLEARCUSTOMERS);
  shared.FieldByNameZv("ProfileIDSubmitInvoice")->SetActive(true);
  shared.SetIndexNumber(1);
  ASSERT_TRUE(shared.Findkey({Variant("100")}));
  EXPECT_EQ(shared.FieldByNameZv("ProfileIDSubmitInvoice")->AsString(), "urn:x:bii04:ver1.0");
}

TEST_F(ARCustomerPost, AProspectsNumberIsRefusedOnlyWhenTheNumberIsNew) {
  // Puts 300 in the prospect file only; no customer has the number when the first post is tried.
  Add<_TTableCRProspect>(*db_, {{"IdNumber", "300"}, {"FullName", "Mögulegur"}});
  _TTableARCustomer t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("300");
  t.Obj().Name->SetAsString("Viðskiptavinur");
  // Caught by hand because three things are checked: the error number, the Icelandic words for the
  // user, and the raw text that names the number.
  try {
    t.Post();
    FAIL() << "a prospect's number was taken";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::CustProspRecordExists);
    EXPECT_EQ(std::string(e.what()), "Þegar er til mögulegur viðskiptavinur með þessu númeri.");
    EXPECT_NE(e.RawText().find("Prospect exists \"300\""), std::string::npos) << e.RawText();
  }
  EXPECT_FALSE(CustomerExists(*db_, "300", false));
  // The refused post may leave the table still inserting. A new Insert is made only when it does
  // not, and name and number are set again in either case.
  if (t.State() != dsInsert) t.Insert();
  t.Obj().Name->SetAsString("Viðskiptavinur");
  t.Obj().Number->SetAsString("301");
  t.Post();
  // An ordinary post leaves the check switched on.
  EXPECT_TRUE(t.CheckIfProspectExists());
  // The conversion's post may take the number; the next post checks again.
  t.Insert();
  t.Obj().Number->SetAsString("300");
  // Holds for one post only. The post succeeds although prospect 300 is still there, and
  // afterwards the check is on again.
  t.SetCheckIfProspectExists(false);
  t.Post();
  EXPECT_TRUE(t.CheckIfProspectExists());
  // The check is on and prospect 300 still exists, yet the edit goes through because the number
  // does not change.
  t.Edit();
  t.Obj().Name->SetAsString("Sami aðili");
  t.Post();
}

TEST_F(ARCustomerPost, MirrorCopiesIntoTheListedCompanyWithoutTheSkippedFields) {
  // The list also names VH, the company the customer is posted in, and XX, which this installation
  // does not have. The post has to pass over both and still reach FT.
  Mirror("VH;FT;XX", "ALL", "Email;Phone");
  AddCustomer(*db_, {{"Number", "700"}, {"Name", "Speglaður"}, {"Email", "a@b.is"}, {"Phone", "5551234"},
                     {"City", "Vík"}});
  auto ft = Connect("jon", "FT");
  EXPECT_EQ(Field(*ft, "700", "Name"), "Speglaður");
  EXPECT_EQ(Field(*ft, "700", "City"), "Vík");
  // Email and Phone are in the skip list, so the inserted copy has them empty although VH holds
  // values.
  EXPECT_EQ(Field(*ft, "700", "Email"), "");
  EXPECT_EQ(Field(*ft, "700", "Phone"), "");
  // Updates follow; a target of another kind is left alone; UPDATE creates nothing.
  Mirror("FT", "UPDATE", "");
  {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant("700")}));
    t.Edit();
    t.Obj().Name->SetAsString("Breyttur");
    t.Post();
  }
  EXPECT_EQ(Field(*ft, "700", "Name"), "Breyttur");
  AddCustomer(*db_, {{"Number", "701"}, {"Name", "Nýr"}});
  // FT has no customer 701 and UPDATE adds none, so Field answers with its sign for a missing
  // customer.
  EXPECT_EQ(Field(*ft, "701", "Name"), "-");
  // Number 702 exists in FT as a record of type 2, while the VH customer is added without that
  // type. An update that went by number alone would overwrite the name in FT.
  AddCustomer(*ft, {{"Number", "702"}, {"Name", "Félagi í FT"}, {"RecType", "2"}});
  AddCustomer(*db_, {{"Number", "702"}, {"Name", "Viðskiptavinur í VH"}});
  EXPECT_EQ(Field(*ft, "702", "Name"), "Félagi í FT");
}

TEST_F(ARCustomerPost, AFailureAfterTheMirrorLeavesTheOtherCompanyUnchanged) {
  Mirror("FT", "ALL", "");
  // The persons register of VH is gone: the post fails when it keeps the persons in step, after
  // the record is written and where the mirror would otherwise already have written FT.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    const std::string path = entry.path().string();
    // The file name is compared in upper case so its spelling on disk does not matter, and the
    // path test confines the removal to the register of VH.
    if (ISLUppercaseString(entry.path().filename().string()) == "GEPERSON.DAT" &&
        path.find("VH") != std::string::npos)
      std::filesystem::remove(entry.path());
  }
  // The kind of exception is not the point; what counts is that neither company holds 710
  // afterwards.
  EXPECT_ANY_THROW(AddCustomer(*db_, {{"Number", "710"}, {"Name", "Hálfur"}}));
  auto ft = Connect("jon", "FT");
  EXPECT_EQ(Field(*ft, "710", "Name"), "-");
  EXPECT_FALSE(CustomerExists(*db_, "710", false));
}

// Each attempt runs in a child process that posts one customer and is killed at the chosen point.
// The parent then reads both companies. The points count upwards until a child gets through alive,
// so every earlier point has been tried.
TEST_F(ARCustomerPost, AKilledPostLeavesTheMirrorOnlyWithTheCustomer) {
  Mirror("FT", "ALL", "");
  auto ft = Connect("jon", "FT");
  // Raised before every attempt, giving 901, 902 and so on, so a customer stored by one attempt
  // cannot make the next one fail as a duplicate.
  int number = 900;
  // Each kill point in turn, first before each transaction end, then inside each commit, until a
  // post runs to its end: afterwards FT holds the customer exactly when VH does.
  for (const bool inCommit : {false, true}) {
    bool finished = false;
    // 40 only bounds the search. If no post has run to its end by then, the check after the loop
    // fails, so too low a bound cannot pass unnoticed.
    for (int point = 1; point <= 40 && !finished; ++point) {
      const std::string customer = std::to_string(++number);
      // The child opens its own connection to VH, and the kill settings are made inside it, so the
      // parent's connections and counters are left as they were.
      const pid_t child = testing_company::RunChild([&] {
        auto vh = Connect("jon", "VH");
        // The counters start after Connect and the hook is installed later still, so nothing done
        // while connecting is counted as a kill point.
        gEnds = gCommitSteps = 0;
        (inCommit ? gKillInCommit : gKillAtEnd) = point;
        if (inCommit)
          recman::SetCommitProbe(&KillingProbe);
        else
          SetRecordManagerEntry(&KillingEntry);
        AddCustomer(*vh, {{"Number", customer}, {"Name", "Skammlífur"}});
        return 0;
      });
      ASSERT_GT(child, 0);
      const int code = testing_company::WaitChild(child, std::chrono::seconds(120));
      // 0 is a post that finished and -1 is taken as the killed child. Another code means the
      // child ended in a way the test did not plan, and the test stops.
      ASSERT_TRUE(code == 0 || code == -1) << code;
      finished = code == 0;
      // A missing customer reads as a dash, so one comparison covers both allowed outcomes: the
      // name in both companies, or a dash in both.
      const std::string inVH = Field(*db_, customer, "Name");
      EXPECT_EQ(Field(*ft, customer, "Name"), inVH) << (inCommit ? "in commit " : "before end ") << point;
      // Without this, a post that finished but stored nothing would pass, since both companies
      // would then agree on a dash.
      if (finished) EXPECT_EQ(inVH, "Skammlífur") << point;
    }
    EXPECT_TRUE(finished) << inCommit;
  }
}

TEST_F(ARCustomerPost, MemberFeesFollowTheNameAndTheCallBan) {
  AddCustomer(*db_, {{"Number", "800"}, {"Name", "Gamla nafnið"}});
  // The fee row keeps its own copy of the member's name, which is why a change of the customer has
  // to reach it.
  Add<_TTableORMemberFee>(*db_, {{"Member", "800"}, {"MemberName", "Gamla nafnið"}, {"DateFrom", "01.01.2025"}});
  _TTableARCustomer t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("800")}));
  t.Edit();
  t.Obj().Name->SetAsString("Nýja nafnið");
  // The two flags have opposite senses: calls not allowed on the customer must become do not call
  // on the fee.
  t.Obj().AllowPhoneCall->SetAsBoolean(false);
  t.Post();
  _TTableORMemberFee fees(db_.get());
  fees.Open();
  fees.First();
  EXPECT_EQ(fees.Obj().MemberName->AsString(), "Nýja nafnið");
  EXPECT_TRUE(fees.Obj().IsDoNotCall->AsBoolean());
}

// Two parties get the same set of rows and only 900 is deleted. A count of 1 afterwards shows both
// that 900's row went and that 901's stayed: 0 would mean too much was removed, 2 too little.
TEST_F(ARCustomerPost, DeleteRemovesWhatHangsOnTheParty) {
  AddCustomer(*db_, {{"Number", "900"}, {"Name", "Farinn"}});
  AddCustomer(*db_, {{"Number", "901"}, {"Name", "Verður"}});
  // The attribute the links below name (record id 1): a link to no attribute is refused when
  // the party's person view reads its attributes.
  Add<_TTableCRAttributeHead>(*db_, {{"Attribute", "A"}, {"AttributeTypeInput", "0"}});
  for (const char* number : {"900", "901"}) {
    Add<_TTableARContact>(*db_, {{"Customer", number}, {"Number", "1"}, {"Name", "Tengiliður"}});
    Add<_TTableARItemReceiver>(*db_, {{"Customer", number}, {"Number", "1"}, {"Name", "Lager"}});
    // Both careers name 901 as the company, so the career of 900 must go by its member and not by
    // its company.
    Add<_TTableORMemCareer>(*db_, {{"Member", number}, {"Company", "901"}});
    Add<_TTableORMemberShip>(*db_, {{"Member", number}});
    Add<_TTableORMemEducation>(*db_, {{"Member", number}});
    Add<_TTableORMemberFee>(*db_, {{"Member", number}});
    Add<_TTableARINItemCodes>(*db_, {{"Customer", number}, {"ItemCode", "V1"}, {"CustItemCode", "K1"}});
    Add<_TTableCRAttributeLink>(*db_, {{"CRMLinkType", "1"}, {"CRMNumber", number}, {"HeadId", "1"}});
  }
  Add<_TTableORGrouphead>(*db_, {{"Group", "H1"}, {"GroupType", "1"}});
  // Both members hang on the same group line and differ only in sequence number and member, so the
  // delete has to pick the link by member.
  Add<_TTableORGrouplink>(*db_, {{"HeadId", "1"}, {"LineId", "1"}, {"SequenceNumber", "1"}, {"Member", "900"}});
  Add<_TTableORGrouplink>(*db_, {{"HeadId", "1"}, {"LineId", "1"}, {"SequenceNumber", "2"}, {"Member", "901"}});
  _TTableARCustomer t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("900")}));
  InsertUpdateGeMemo(*db_, IDTABLEARCUSTOMERS, t.Obj().RecordId->AsInteger(), 100, 0, "Minnisblað", 1);
  // Kept now because the row is gone after the delete, while the memo still has to be looked up by
  // this id.
  const int32_t recordId = t.Obj().RecordId->AsInteger();
  // The customer's own action-log rows go; a row about one of its lines and other parties' stay.
  const std::string kept = std::to_string(recordId + 1000);
  for (auto [linkType, linkId, line] : {std::tuple{"4", std::to_string(recordId), "0"},
                                        std::tuple{"4", std::to_string(recordId), "2"},
                                        std::tuple{"4", kept, "0"}, std::tuple{"3", std::to_string(recordId), "0"}})
    Add<_TTableGeActionLogg>(*db_, {{"LinkType", linkType}, {"LinkId", linkId}, {"LinkLineId", line}});
  std::string reason;
  // Asked before the delete; the reason is filled in by the call and shown if the answer is no.
  EXPECT_TRUE(t.CanDelete(reason)) << reason;
  t.Delete();
  EXPECT_FALSE(CustomerExists(*db_, "900", false));
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEARCUSTOMERS, recordId, 100, 0), "");
  EXPECT_EQ(Count<_TTableARContact>(), 1);
  EXPECT_EQ(Count<_TTableARItemReceiver>(), 1);
  EXPECT_EQ(Count<_TTableORMemCareer>(), 1);
  EXPECT_EQ(Count<_TTableORMemberShip>(), 1);
  EXPECT_EQ(Count<_TTableORMemEducation>(), 1);
  EXPECT_EQ(Count<_TTableORMemberFee>(), 1);
  EXPECT_EQ(Count<_TTableARINItemCodes>(), 1);
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 1);
  EXPECT_EQ(Count<_TTableORGrouplink>(), 1);
  EXPECT_EQ(Count<_TTableGeActionLogg>(), 3);
  // The counts alone do not tell whose rows are left; this shows that the remaining contact is the
  // one of 901.
  EXPECT_TRUE(ARContactExists(*db_, "901", "1", false));
}

// Two users giving one number to two customers at the same moment, each past the validation before
// the other wrote: a new customer, and a customer renumbered onto the number another user adds; or
// one EAN number to two new customers. The number is stored once; the later user meets the
// validation's words, not a second customer.
TEST_F(ARCustomerPost, OneNumberGivenTwiceAtOnceIsStoredOnceAndRefusedInWords) {
  struct TCase {
    const char* What;
    bool Renumber;  // station 0 renumbers an existing customer instead of adding one
    bool SameEAN;   // the stations add customers of their own numbers with one EAN number
    const char* Taken;
  };
  const TCase cases[] = {
      {"two new customers", false, false, "Þegar er til skuldunautur með þessu númeri."},
      {"a renumbered customer and a new one", true, false, "Þegar er til skuldunautur með þessu númeri."},
      {"one EAN number to two new customers", false, true, "Annar skuldunautur er með sömu EAN kennitölu."},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const TCase& k = cases[c];
    SCOPED_TRACE(k.What);
    const char* const kTaken = k.Taken;
    // Built to have 13 digits, as the EAN rule demands: case 2, round 0 gives 5690000000200.
    auto ean = [c](int round) { return std::to_string(5690000000000 + c * 100 + round); };
    // Case and round both go into the number, so earlier rows are not in the way: round 0 gives
    // 700 in the first case and 800 in the second, where the customer to be renumbered is 910.
    auto number = [c](int round) { return std::to_string(700 + c * 100 + round); };
    auto old = [c](int round) { return std::to_string(900 + c * 10 + round); };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               // Only the renumbering case needs a customer beforehand. It is posted through db_
               // under the old number that station 0 later looks up.
               if (k.Renumber) AddCustomer(*db_, {{"Number", old(round)}, {"Name", "Fyrir"}});
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 _TTableARCustomer t(db.get());
                 t.Open();
                 if (k.Renumber && station == 0) {
                   t.SetIndexNumber(1);
                   // 4 tells that the prepared customer was not found, apart from 0 for stored, 1
                   // for refused in the expected words and 3 for another failure.
                   if (!t.Findkey({Variant(old(round))})) return 4;
                   t.Edit();
                 } else {
                   t.Insert();
                   t.Obj().Name->SetAsString("Nýr");
                 }
                 // In the EAN case the station's digit is added to the number, 9000 and 9001 in
                 // round 0, so the customers collide on the EAN number alone.
                 t.Obj().Number->SetAsString(k.SameEAN ? number(round) + std::to_string(station) : number(round));
                 if (k.SameEAN) t.Obj().EANNumber->SetAsString(ean(round));
                 t.Obj().PaymentMode->SetAsString("");
                 // Passes at both stations, since neither has posted yet. After together, the
                 // refusal can only come from Post itself.
                 t.Validate(nullptr);
                 together();
                 t.Post();
                 return 0;
               } catch (const std::exception& e) {
                 // A transaction still open after the failure is rolled back before the station
                 // answers, so it does not outlive the attempt.
                 if (db->TransactionActive()) db->Rollback();
                 if (std::string(e.what()).find(kTaken) != std::string::npos) return 1;
                 std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
                 return 3;
               }
             },
         .Check =
             [&](int round, int first, int second) {
               _TTableARCustomer t(db_.get());
               t.Open();
               int stored = 0;
               // Looks for the contested value only, the EAN number or the customer number. In the
               // renumbering case one row is right whichever station wins, because a customer that
               // keeps its old number is not counted.
               for (t.First(); !t.Eof(); t.Next())
                 stored += (k.SameEAN ? _BOff(t.Obj().EANNumber->AsString()) == ean(round)
                                      : _BOff(t.Obj().Number->AsString()) == number(round))
                               ? 1
                               : 0;
               return OneTakenOneRefused(first, second, stored, 1);
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

// VH and FT mirror their customers into each other: a user in each adding one new number at once
// wait for each other in turn, not in a circle. One is taken; the other finds the number taken in
// its company, mirrored there a moment ago, and is told so.
TEST_F(ARCustomerPost, OneNewNumberInTwoCompaniesMirroringEachOtherAtOnceGoesThroughOnce) {
  Mirror("VH;FT", "ALL", "");
  {
    auto ft = Connect("jon", "FT");
    // Mirror writes to VH only, so FT needs the same three settings for the copying to go both
    // ways.
    for (const auto& [key, value] : {std::pair{20634, "VH;FT"}, std::pair{20635, "ALL"}, std::pair{20636, ""}})
      ft->SetGeCtrlString(key, value);
    // SetUp stored the customer group and the posting group in VH alone, so FT gets its own before
    // customers are added there.
    Add<_TTableARGroup>(*ft, {{"GroupId", "HEILD"}, {"Description", "Heildsala"}});
    Add<_TTableARLedgerCodes>(*ft, {{"CustLedgerCode", "0001"}, {"Description", "Innlendir"}});
  }
  auto number = [](int round) { return std::to_string(1200 + round); };
  // Takes the company's database as an argument, because each round is counted in both companies.
  auto stored = [&](TzvDefaultDatabase& db, int round) {
    _TTableARCustomer t(&db);
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += _BOff(t.Obj().Number->AsString()) == number(round) ? 1 : 0;
    return n;
  };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "mirrors", TwoUserRounds(),
      {.Station =
           [&](int round, int station, const std::function<void()>& together) {
             // The stations differ in company as well as in user, so each adds the number to its
             // own file and meets the other only through the mirror.
             auto db = Connect(station == 0 ? "anna" : "bjorn", station == 0 ? "VH" : "FT");
             try {
               _TTableARCustomer t(db.get());
               t.Open();
               t.Insert();
               t.Obj().Name->SetAsString(station == 0 ? "Úr VH" : "Úr FT");
               t.Obj().Number->SetAsString(number(round));
               t.Obj().PaymentMode->SetAsString("");
               t.Validate(nullptr);
               together();
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "Þegar er til skuldunautur með þessu númeri.", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) {
             // Opened for each check, since db_ shows VH only.
             auto ft = Connect("jon", "FT");
             const int inVH = stored(*db_, round), inFT = stored(*ft, round);
             // The verdict is a text, and an addition is made only when FT does not hold exactly
             // one row. One row in each company is right: the taken customer and its mirrored
             // copy.
             return OneTakenOneRefused(first, second, inVH, 1) + (inFT == 1 ? "" : ", FT holds " + std::to_string(inFT));
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// Customers and prospects share one number space: a customer and a prospect of one number added by
// two users at once leave one of them, and the other user meets the refusal of the other register.
TEST_F(ARCustomerPost, ACustomerAndAProspectOfOneNumberAtOnceLeaveOne) {
  auto number = [](int round) { return std::to_string(1500 + round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "prospect", TwoUserRounds(),
      {.Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               if (station == 0) {
                 _TTableARCustomer t(db.get());
                 t.Open();
                 t.Insert();
                 t.Obj().Name->SetAsString("Nýr");
                 t.Obj().Number->SetAsString(number(round));
                 t.Obj().PaymentMode->SetAsString("");
                 t.Validate(nullptr);
                 together();
                 t.Post();
               } else {
                 _TTableCRProspect t(db.get());
                 t.Open();
                 t.Insert();
                 t.Obj().IdNumber->SetAsString(number(round));
                 t.Obj().FirstName->SetAsString("Mögulegur");
                 // The prospect's side calls no validation first; its refusal is expected from
                 // Post alone.
                 together();
                 t.Post();
               }
               return 0;
             } catch (const std::exception& e) {
               if (db->TransactionActive()) db->Rollback();
               // Compared as a whole and not searched for: station 0 must read that a prospect has
               // the number, station 1 that a customer has it.
               const std::string words = e.what();
               if (words == (station == 0 ? "Þegar er til mögulegur viðskiptavinur með þessu númeri."
                                           : "Þegar er til skuldunautur með þessu númeri."))
                 return 1;
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) {
             // One count runs over both registers, because the number may stand in only one of
             // them: 2 would mean that both posts went through, 0 that neither did.
             int stored = 0;
             _TTableARCustomer customers(db_.get());
             customers.Open();
             for (customers.First(); !customers.Eof(); customers.Next())
               stored += _BOff(customers.Obj().Number->AsString()) == number(round) ? 1 : 0;
             _TTableCRProspect prospects(db_.get());
             prospects.Open();
             for (prospects.First(); !prospects.Eof(); prospects.Next())
               stored += _BOff(prospects.Obj().IdNumber->AsString()) == number(round) ? 1 : 0;
             return OneTakenOneRefused(first, second, stored, 1);
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
