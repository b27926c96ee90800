// The customer file: its record layout, a record through the table class on an installation,
// the order of its number and name keys, the kind new records take and the employer filter.
#include "tables/ar/ar_customer.h"

#include <gtest/gtest.h>

#include "engine/db_error.h"

#include <utility>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "foundation/locale_manager.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Each entry gives a field's name, byte offset and size. Neighbours can be checked by adding:
// RecordModified starts at 94 and takes 8 bytes, so Number starts at 102. Number takes 13 bytes
// for its 12 characters.
TEST(ARCustomerLayout, FieldsSitAtTheirRecordOffsets) {
  ExpectFieldsAt(kARCustomerLayout, {{"RecordId", 0, 4},
                                     {"RecordModified", 94, 8},
                                     {"Number", 102, 13},
                                     {"DisableTax", 635, 1},
                                     {"LanguageCode", 701, 4},
                                     {"BalMode", 745, 4},
                                     {"MiscFiller", 814, 220},
                                     {"AccountingCost", idtLongBool, 21},
                                     {"RIAgeFlagWarning", 1458, 1},
                                     {"PayerNumber", 1508, 13},
                                     {"RecType", 1603, 4},
                                     {"HandiCap", 1738, 8},
                                     {"UBLReceiveFiller", 1920, 10},
                                     {"BOffNumber", 1937, 13},
                                     {"CommissionPercent", 2012, 4},
                                     {"FarmNumber", 2017, 8},
                                     {"InvoicePerMonthFromRetail", 2041, 1}});
  // The last field listed ends at 2041 + 1 = 2042, so the total length and the two counts guard
  // what the list leaves out. Adding a field or a key to the layout means changing these figures
  // too.
  EXPECT_EQ(LayoutRecordLength(kARCustomerLayout), 2055);
  EXPECT_EQ(kARCustomerLayout.Fields.size(), 174u);
  EXPECT_EQ(kARCustomerLayout.Keys.size(), 41u);
}

TEST(ARCustomerLayout, EveryKindOfPartyOpensWithTheCustomerClass) {
  // Registration comes first because the lookups below, by table id and by file name, depend on
  // it.
  RegisterDataLayerTableClasses();
  for (int32_t id : {IDTABLEARCUSTOMERS, IDTABLEORMEMBER, IDTABLEARCUSTOMERANDORMEMBER,
                     IDTABLEGRBENEFICIARY})
    EXPECT_EQ(ReturnzvTableClass(id), &k_TTableARCustomerClass) << id;
  // The file name must lead to the same class object as the ids; the comparison is by address, so
  // an equal copy would not pass.
  EXPECT_EQ(ReturnzvTableClass("arcust.dat"), &k_TTableARCustomerClass);
}

// A register of another kind of party on the customer file, as the membership module derives one.
class KindTable : public _TTableARCustomer {
public:
  // The kind is assigned in the body because a derived class cannot initialise a base member in
  // its initialiser list. It therefore replaces whatever kind the base constructor set.
  KindTable(TzvDatabase* database, TComboBox_CustomerRecType kind) : _TTableARCustomer(database) {
    fWorkingWithType = kind;
  }
};

class MemberTable : public KindTable {
public:
  explicit MemberTable(TzvDatabase* database) : KindTable(database, _cbCRTMember) {}
};

class ARCustomerTable : public CompanyTest {
protected:
  // Stores one record through a table object of its own, so a test can add records before opening
  // the table it examines. RecType is set after Insert because Insert has already filled in the
  // kind the table works with.
  void Add(const std::string& number, const std::string& name, int kind = _cbCRTCustomer) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(name);
    t.Obj().RecType->SetAsInteger(kind);
    t.Post();
  }
};

TEST_F(ARCustomerTable, RecordReadsBackThroughTheTableClass) {
  const TDateTime birthday = EncodeDate(1971, 3, 14);
  {
    _TTableARCustomer t(db_.get());
    t.Open();
    EXPECT_EQ(t.RecFixedSize(), 2055);
    t.Insert();
    ARCustomerObject& o = t.Obj();
    o.Number->SetAsString("17");
    o.Name->SetAsString("Þórður Ásgeirsson");
    // 150000.5 and 2.5 are exact in binary floating point, so the read-back below can compare for
    // equality without a tolerance.
    o.CreditLimit->SetAsFloat(150000.5);
    o.Blocked->SetAsBoolean(true);
    o.BirthDay->SetAsDateTime(birthday);
    o.CommissionPercent->SetAsFloat(2.5);
    o.AliasName->SetAsString("Doddi");
    o.InvoicePerMonthFromRetail->SetAsInteger(1);
    t.Post();
  }
  // A second table object does the reading, so the values must come from the stored record and not
  // from the buffer they were written into.
  _TTableARCustomer t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  // The key is given as plain "17" although the field reads back right-justified to 12 places; the
  // lookup has to bridge the two forms.
  ASSERT_TRUE(t.Findkey({Variant("17")}));
  ARCustomerObject& o = t.Obj();
  EXPECT_EQ(o.Number->AsString(), RightJustified("17", 12));
  EXPECT_EQ(o.Name->AsString(), "Þórður Ásgeirsson");
  EXPECT_EQ(o.CreditLimit->AsFloat(), 150000.5);
  EXPECT_TRUE(o.Blocked->AsBoolean());
  EXPECT_EQ(o.BirthDay->AsDateTime(), birthday);
  EXPECT_EQ(o.CommissionPercent->AsFloat(), 2.5);
  EXPECT_EQ(o.AliasName->AsString(), "Doddi");
  EXPECT_EQ(o.InvoicePerMonthFromRetail->AsInteger(), 1);
  // RecType, RecordCreator and RecordModified were not set above, so these last checks cover what
  // the table class fills in by itself.
  EXPECT_EQ(o.RecType->AsInteger(), _cbCRTCustomer);
  EXPECT_EQ(o.RecordCreator->AsString(), "jon");
  EXPECT_GT(o.RecordModified->AsDateTime(), 0);
}

TEST_F(ARCustomerTable, NumbersSortAsNumbersAndNamesInIcelandicOrder) {
  Add("100", "Örn");
  Add("9", "Bjarni");
  Add("20", "Ásta");
  Add("10", "Anna");
  // Compared as plain text the numbers would run 10, 100, 20, 9. Right-justified to 12 places they
  // compare by size, which puts 9 first and 100 last.
  EXPECT_EQ(InKeyOrder<_TTableARCustomer>(1, "Number"),
            AllRightJustified({"9", "10", "20", "100"}, 12));
  // Á is a letter of its own right after A, and Ö closes the alphabet. Sorting by character code
  // would put Ásta after Bjarni.
  EXPECT_EQ(InKeyOrder<_TTableARCustomer>(2, "Name"),
            (std::vector<std::string>{"Anna", "Ásta", "Bjarni", "Örn"}));
}

// A name people type keeps the nearest letters the record holds and says so; an address with a
// letter the record cannot hold is refused naming its field, never stored with a "?".
TEST_F(ARCustomerTable, ANameTakesTheNearestLettersAndOtherTextsAreRefused) {
  _TTableARCustomer t(db_.get());
  t.Open();
  t.Insert();
  ARCustomerObject& o = t.Obj();
  o.Number->SetAsString("18");
  o.Name->SetAsString("Łukasz Żółć");
  // Ł, ż and ć become L, z and c, while ó stays because the record can hold it.
  EXPECT_EQ(o.Name->AsString(), "Lukasz Zólc");
  EXPECT_NE(o.Name->LettersReplacedNotice.find("Name"), std::string::npos);
  try {
    o.Address1->SetAsString("ul. Łódzka 5");
    ADD_FAILURE() << "stored as " << o.Address1->AsString();
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.Message.find("Address1"), std::string::npos) << e.Message;
  }
  // The refused address must leave the record fit to post: the name is stored with its replaced
  // letters and Address1 stays empty.
  t.Post();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("18")}));
  EXPECT_EQ(t.Obj().Name->AsString(), "Lukasz Zólc");
  EXPECT_EQ(t.Obj().Address1->AsString(), "");
}

// A customer number longer than its 12 characters is refused naming the field: stored cut, the
// rules worked on a number the user never typed (the taken-number refusal named "123456789012").
TEST_F(ARCustomerTable, ANumberLongerThanItsFieldIsRefusedNotCut) {
  // This number is the first 12 digits of the 13-digit one tried below, so a cut value would run
  // into an existing record.
  Add("123456789012", "Anna");
  _TTableARCustomer t(db_.get());
  t.Open();
  t.Insert();
  ARCustomerObject& o = t.Obj();
  // A valid number goes in first, so the check after the refusal can tell that the old value was
  // kept rather than cleared or overwritten.
  o.Number->SetAsString("19");
  try {
    o.Number->SetAsString("1234567890123");
    ADD_FAILURE() << "taken as " << o.Number->AsString();
  } catch (const EzvFieldValueRefused& e) {
    // rfind with position 0 looks only at the start, so this requires the message to begin with
    // "Reitur ".
    EXPECT_EQ(e.Message.rfind("Reitur ", 0), 0u) << e.Message;
    EXPECT_NE(e.Message.find("Number"), std::string::npos) << e.Message;
    EXPECT_NE(e.Message.find("13 stafir"), std::string::npos) << e.Message;
  }
  EXPECT_EQ(o.Number->AsString(), RightJustified("19", 12));
  t.Cancel();
  t.SetIndexNumber(1);
  // The search key must not be cut either: shortened to 12 digits it would find the record added
  // at the top.
  EXPECT_FALSE(t.Findkey({Variant("1234567890123")}));
}

TEST_F(ARCustomerTable, NewRecordsTakeTheKindTheTableWorksWith) {
  struct Case {
    std::unique_ptr<_TTableARCustomer> Table;
    int Kind;
  };
  Case cases[] = {{std::make_unique<_TTableARCustomer>(db_.get()), _cbCRTCustomer},
                  {std::make_unique<MemberTable>(db_.get()), _cbCRTMember}};
  // Taken by reference because each case owns its table through a unique_ptr, which cannot be
  // copied. The member table is reached through the base class pointer.
  for (Case& c : cases) {
    c.Table->Open();
    EXPECT_EQ(c.Table->WorkingWithType(), c.Kind);
    c.Table->Insert();
    EXPECT_EQ(c.Table->Obj().RecType->AsInteger(), c.Kind);
    EXPECT_EQ(c.Table->Obj().Number->AsString(), "");
    // Cancel drops the new record, so the test stores nothing.
    c.Table->Cancel();
  }
}

// The name follows the kind, but not one to one: members and customers who are also members share
// "Félagar".
TEST_F(ARCustomerTable, EachKindsRegisterHasItsOwnName) {
  const std::pair<TComboBox_CustomerRecType, const char*> kinds[] = {{_cbCRTCustomer, "Skuldunautar"},
                                                                     {_cbCRTCustomAndMember, "Félagar"},
                                                                     {_cbCRTMember, "Félagar"},
                                                                     {_cbCRTBeneficiary, "Styrkþegi"}};
  for (const auto& [kind, name] : kinds) {
    KindTable t(db_.get(), kind);
    t.Open();
    EXPECT_EQ(t.DisplayName(), name) << kind;
  }
}

TEST_F(ARCustomerTable, EmployerFilterKeepsCustomersAndCustomersWhoAreMembers) {
  Add("1", "Viðskiptavinur", _cbCRTCustomer);
  Add("2", "Félagi og viðskiptavinur", _cbCRTCustomAndMember);
  Add("3", "Félagi", _cbCRTMember);
  Add("4", "Styrkþegi", _cbCRTBeneficiary);
  _TTableARCustomer t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  struct Case {
    bool Filter;
    std::vector<std::string> Numbers;
  };
  // The filter is switched on and then off on the same open table, so the second case also shows
  // that switching it off brings back the records it hid.
  const Case cases[] = {{true, AllRightJustified({"1", "2"}, 12)},
                        {false, AllRightJustified({"1", "2", "3", "4"}, 12)}};
  for (const Case& c : cases) {
    t.SetFilterEmployer(c.Filter);
    EXPECT_EQ(t.FilterEmployer(), c.Filter);
    std::vector<std::string> numbers;
    for (t.First(); !t.Eof(); t.Next()) numbers.push_back(t.Obj().Number->AsString());
    EXPECT_EQ(numbers, c.Numbers) << c.Filter;
  }
  // The condition survives a reopen: it is added once per table object.
  t.Close();
  t.Open();
  // The last case left the filter off, so it is switched on again after the reopen; the count of 2
  // is again records 1 and 2.
  t.SetFilterEmployer(true);
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) ++n;
  EXPECT_EQ(n, 2);
}

TEST_F(ARCustomerTable, FieldsOfUnusedFeaturesAndForeignCountriesAreHidden) {
  struct Case {
    const char* What;
    const char* Country;
    std::vector<std::pair<int32_t, int32_t>> Numbers;  // company control numbers
    std::vector<const char*> Shown, Hidden;
  };
  const std::vector<int32_t> used = {5, 9, 10, 25732, 25736};
  // PriceGroup is hidden when control number 9 is 0 or 3 and shown when it is 2. VATNumber follows
  // the country instead: it stays hidden for "IS" even with everything in use, and shows for "SE"
  // and "GB".
  const Case cases[] = {
      {"nothing in use, Iceland", "IS", {},
       {"SSNumber", "ISATNumber", "Giro", "Name"},
       {"CurrencyCode", "SelStatementsInCurrency", "Warehouse", "ExtraFeeLicence", "PriceGroup",
        "UBLInvoices", "AccountingCost", "VATNumber", "City", "NotSendToPayEx", "IndoorsBusiness",
        "LandNumber", "SOInvSlipOutput", "MoreThanOneWorkplace", "FarmNumber"}},
      {"everything in use", "IS", {{5, 1}, {9, 2}, {10, 1}, {25732, 1}, {25736, 1}},
       {"CurrencyCode", "SelStatementsInCurrency", "Warehouse", "ExtraFeeLicence", "PriceGroup",
        "UBLInvoices", "AccountingCost", "UBLSSNumber"},
       {"VATNumber", "City"}},
      {"price column 2 off at 3", "IS", {{9, 3}}, {}, {"PriceGroup"}},
      {"Sweden", "SE", {}, {"SSNumber", "NotSendToPayEx", "VATNumber"},
       {"ISATNumber", "Giro", "Sedilgjald", "CreditCardIdNumber"}},
      {"England", "GB", {}, {"VATNumber"},
       {"SSNumber", "NotSendToPayEx", "ISATNumber", "Vixil", "DisableWebNationUpdate"}},
  };
  // The country is a global that outlives this test, so it is saved here and put back after the
  // loop. The EXPECT checks do not end the test on failure, so a failed one still reaches the
  // restore.
  const std::string country = _SystemCountry;
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    // Control numbers stay in the company from case to case, so all of them are zeroed before the
    // case sets its own. Country and numbers are both in place before the table is created and
    // opened.
    for (int32_t n : used) db_->SetGeCtrlNumber(n, 0);
    for (auto [n, v] : c.Numbers) db_->SetGeCtrlNumber(n, v);
    _TTableARCustomer t(db_.get());
    t.Open();
    for (const char* f : c.Shown) EXPECT_TRUE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
    for (const char* f : c.Hidden) EXPECT_FALSE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
  }
  _SystemCountry = country;
}

TEST_F(ARCustomerTable, NewCustomersTakeTheCompanysDefaultsAndTheNextNumber) {
  struct Case {
    const char* What;
    std::vector<std::pair<int32_t, int32_t>> Numbers;  // company control numbers
    std::string Number, LedgerCode;
    bool Published;
  };
  const std::vector<int32_t> used = {101, 24865, 16400, 16408};
  // Only "numbered" expects a Number: with control number 101 at 1, the stored "1000" gives 1001,
  // right-justified to 12 places. With 16400 and 16408 both at 1 the ledger code stays empty
  // instead of "0001".
  const Case cases[] = {
      {"plain", {}, "", "0001", false},
      {"numbered", {{101, 1}}, RightJustified("1001", 12), "0001", false},
      {"claims published", {{24865, 1}}, "", "0001", true},
      {"municipal claims with their own groups", {{16400, 1}, {16408, 1}}, "", "", false},
  };
  for (const Case& c : cases) {
    // Written anew for each case, so the expected next number does not depend on the cases before
    // it.
    db_->SetGeCtrlString(52, "1000");
    for (int32_t n : used) db_->SetGeCtrlNumber(n, 0);
    for (auto [n, v] : c.Numbers) db_->SetGeCtrlNumber(n, v);
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    ARCustomerObject& o = t.Obj();
    EXPECT_EQ(o.Number->AsString(), c.Number) << c.What;
    EXPECT_EQ(o.LedgerCode->AsString(), c.LedgerCode) << c.What;
    EXPECT_EQ(o.SendInvoicesToPublishingSystem->AsBoolean(), c.Published) << c.What;
    EXPECT_EQ(o.PaymentMode->AsString(), "IB") << c.What;
    EXPECT_EQ(o.CountryCode->AsString(), "IS") << c.What;
    // These switches must be on in every case, whatever the control numbers say.
    for (TzvField* f : {o.AccountReport, o.SendInvoicesToPrinter, o.SendInvoicesToEmail,
                        o.SendClaimsToPrinter, o.AllowEmail, o.AllowBulkEmail, o.AllowPhoneCall,
                        o.AllowMail, o.AllowVisit})
      EXPECT_TRUE(f->AsBoolean()) << c.What << " " << f->FieldName();
    t.Cancel();
  }
}

TEST_F(ARCustomerTable, IdentityAndCardNumbersFillTheFieldsTheyDetermine) {
  struct Case {
    const char* What;
    const char* Field;
    const char* Value;
    std::string SSNumber;
    TDateTime BirthDay;
    int Gender;
    int CardType;
  };
  const TDateTime born = EncodeDate(1985, 3, 1);
  // In 0103852379 the first six digits are the day, month and year, 1 March 1985; a company adds
  // 40 to the day, hence 41. Weighting the first eight digits by 3, 2, 7, 6, 5, 4, 3, 2 gives 92,
  // which leaves 4 when divided by 11, so the ninth digit must be 11 - 4 = 7. The illegal number
  // has 8 there, and must fill nothing.
  const Case cases[] = {
      {"a person's number as the number", "Number", "0103852379", "0103852379", born, _cbFemale, 0},
      {"a company's number as the number", "Number", "4103852369", "4103852369", 0, _cbGenderCompany, 0},
      {"an illegal number", "Number", "0103852389", "", 0, _cbFemale, 0},
      {"a short number", "Number", "17", "", 0, _cbFemale, 0},
      {"an identity number typed", "SSNumber", "0103852379", "0103852379", born, _cbFemale, 0},
      {"a card number", "CreditCardNumber", "5105105105105100", "", 0, _cbFemale, 2},
  };
  _TTableARCustomer t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    t.Insert();
    ARCustomerObject& o = t.Obj();
    // Gender starts as female so that a change shows: only the company's number may replace it,
    // and the other cases must leave it alone.
    o.Gender->SetAsInteger(_cbFemale);
    // Setting this one field is the whole trigger; the checks below read the other fields before
    // any Post.
    t.FieldByNameZv(c.Field)->SetAsString(c.Value);
    EXPECT_EQ(o.SSNumber->AsString(), c.SSNumber) << c.What;
    EXPECT_EQ(o.BirthDay->AsDateTime(), c.BirthDay) << c.What;
    EXPECT_EQ(o.Gender->AsInteger(), c.Gender) << c.What;
    EXPECT_EQ(o.CreditCardType->AsInteger(), c.CardType) << c.What;
    t.Cancel();
  }
}

}  // namespace
}  // namespace zv::testing
