// The vendor table: its record layout, a record through the table class on an installation and
// the order of its number and name keys.
#include "tables/ap/ap_vendor.h"

#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "foundation/locale_manager.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

TEST(APVendorLayout, FieldsSitAtTheirRecordOffsets) {
  // Offset and size are compared with the record on file, so a field that changes its size shows
  // up in those behind it: Customer at 675 with 13 bytes ends at 688, where LanguageCode begins.
  ExpectFieldsAt(kAPVendorLayout, {{"Number", 102, 13},
                                   {"Customer", 675, 13},
                                   {"LanguageCode", 688, 4},
                                   {"BalMode", 728, 4},
                                   {"RSK201", 767, 1},
                                   {"FixedPrice", 829, 8},
                                   {"X400Address", idtLongInt, 151},
                                   {"Gender", 1234, 4},
                                   {"BOffNumber", 1260, 13},
                                   {"ExpenceAccountVAT3", 1352, 11}});
  EXPECT_EQ(LayoutRecordLength(kAPVendorLayout), 1381);
  EXPECT_EQ(kAPVendorLayout.Fields.size(), 94u);
  EXPECT_EQ(kAPVendorLayout.Keys.size(), 29u);
  // The classes have to be registered before the lookup by table id can return the vendor class;
  // the comparison is by address, so it must be the very same class object.
  RegisterDataLayerTableClasses();
  EXPECT_EQ(ReturnzvTableClass(IDTABLEAPVENDORS), &k_TTableAPVendorClass);
}

class APVendorTable : public CompanyTest {
protected:
  // Stores a vendor through the table's own rules, with the number as typed. The table object is
  // gone when the method returns, so a test reads the stored records through another one.
  void Add(const std::string& number, const std::string& name) {
    _TTableAPVendor t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(name);
    t.Post();
  }
};

TEST_F(APVendorTable, RecordReadsBackThroughTheTableClass) {
  {
    // The block ends this table's life before the reading part starts, so the values checked below
    // come from the stored record and not from its buffer.
    _TTableAPVendor t(db_.get());
    t.Open();
    EXPECT_EQ(t.RecFixedSize(), 1381);
    t.Insert();
    APVendorObject& o = t.Obj();
    o.Number->SetAsString("5501");
    o.Name->SetAsString("Ölgerðin");
    o.RSK201->SetAsBoolean(true);
    o.Gender->SetAsInteger(2);
    o.TransportUnitPrice->SetAsFloat(12.25);
    o.ExpenceAccountVAT3->SetAsString("7110");
    t.Post();
  }
  _TTableAPVendor t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  // The key is given as typed; the search has to find the number although the table stores it
  // right-justified to 12 characters.
  ASSERT_TRUE(t.Findkey({Variant("5501")}));
  APVendorObject& o = t.Obj();
  EXPECT_EQ(o.Name->AsString(), "Ölgerðin");
  EXPECT_TRUE(o.RSK201->AsBoolean());
  EXPECT_EQ(o.Gender->AsInteger(), 2);
  // 12.25 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(o.TransportUnitPrice->AsFloat(), 12.25);
  EXPECT_EQ(o.ExpenceAccountVAT3->AsString(), "7110");
  // Nothing above sets this field: the table fills in the user when the record is stored.
  EXPECT_EQ(o.RecordCreator->AsString(), "jon");
}

TEST_F(APVendorTable, NumbersSortAsNumbersAndNamesInIcelandicOrder) {
  // As plain text these would sort 300, 40, 5. Padded with blanks on the left to 12 characters,
  // the shorter number comes first.
  Add("300", "Þakverk");
  Add("40", "Ásbyrgi");
  Add("5", "Zink");
  EXPECT_EQ(InKeyOrder<_TTableAPVendor>(1, "Number"), AllRightJustified({"5", "40", "300"}, 12));
  // A byte order would put Zink first, since both accented capitals lie above Z. The key has to
  // place Á with A and Þ after Z.
  EXPECT_EQ(InKeyOrder<_TTableAPVendor>(2, "Name"),
            (std::vector<std::string>{"Ásbyrgi", "Zink", "Þakverk"}));
}

TEST_F(APVendorTable, FieldsOfUnusedFeaturesAndForeignCountriesAreHidden) {
  struct Case {
    const char* What;
    const char* Country;
    std::vector<std::pair<int32_t, int32_t>> Numbers;  // company control numbers
    std::vector<const char*> Shown, Hidden;
    int32_t BankCodeView;
  };
  // The control numbers that the cases switch. They are all set to 0 before a case applies its
  // own, so that nothing carries over from the case before.
  const std::vector<int32_t> used = {2, 3, 5, 10, 74};
  const Case cases[] = {
      {"nothing in use, Iceland", "IS", {}, {"Approverer", "BankCode"},
       {"Approverer2", "Approverer3", "ExpenceDim1", "ExpenceDim2", "CurrencyCode", "UseCurrency",
        "Warehouse", "City", "BankAccountName", "BankBACSReference"},
       12042},
      {"one approver more", "IS", {{74, 1}}, {"Approverer", "Approverer2"}, {"Approverer3"}, 12042},
      {"everything in use", "IS", {{2, 1}, {3, 1}, {5, 1}, {10, 1}, {74, 2}},
       {"Approverer2", "Approverer3", "ExpenceDim1", "ExpenceDim2", "CurrencyCode", "Warehouse"},
       {"City"}, 12042},
      {"England", "GB", {}, {"BankAccountName", "BankBACSReference", "BankCode"}, {"City"}, 0},
  };
  // The country is a global of the whole process. It is put back at the end, or tests that run
  // later would see England.
  const std::string country = _SystemCountry;
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    for (int32_t n : used) db_->SetGeCtrlNumber(n, 0);
    for (auto [n, v] : c.Numbers) db_->SetGeCtrlNumber(n, v);
    // Opened anew for each case, after the country and control numbers are in place, so that the
    // visibility is worked out from this case's settings.
    _TTableAPVendor t(db_.get());
    t.Open();
    for (const char* f : c.Shown) EXPECT_TRUE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
    for (const char* f : c.Hidden) EXPECT_FALSE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
    // The bank code's view depends on the country alone in these cases: 12042 for Iceland,
    // whatever is in use, and 0 for England.
    EXPECT_EQ(t.Obj().BankCode->Viewid, c.BankCodeView) << c.What;
  }
  _SystemCountry = country;
}

TEST_F(APVendorTable, NewVendorsTakeTheCompanysDefaultsAndTheNextNumber) {
  // The last number given out, so the next vendor number is 501.
  db_->SetGeCtrlString(53, "500");
  db_->SetGeCtrlString(25932, "S30");
  db_->SetGeCtrlString(25933, "MI");
  struct Case {
    int32_t Numbering;
    std::string Number;
  };
  // Control number 102 decides the numbering: with 1 a new vendor gets 501, right-justified to 12
  // characters, while 0 and 2 leave the number empty.
  const Case cases[] = {{0, ""}, {1, RightJustified("501", 12)}, {2, ""}};
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(102, c.Numbering);
    _TTableAPVendor t(db_.get());
    t.Open();
    // Insert alone must fill in the defaults; they are read before any field is set and before the
    // record is posted.
    t.Insert();
    APVendorObject& o = t.Obj();
    EXPECT_EQ(o.Number->AsString(), c.Number) << c.Numbering;
    EXPECT_EQ(o.LedgerCode->AsString(), "0001");
    EXPECT_TRUE(o.RSK201->AsBoolean());
    EXPECT_FALSE(o.CurrencyFixed->AsBoolean());
    EXPECT_EQ(o.CountryCode->AsString(), "IS");
    EXPECT_EQ(o.PaymentTerm->AsString(), "S30");
    EXPECT_EQ(o.PaymentMode->AsString(), "MI");
    t.Cancel();
  }
}

TEST_F(APVendorTable, TypedNumbersAndCodesAreNormalised) {
  struct Case {
    const char* What;
    const char* Country;
    const char* Field;
    const char* Value;
    // Blanks are treated by country: Iceland drops them all, so " 1 05 " becomes "105"; England
    // and Sweden trim the ends but keep the inner one, and England also turns the letters into
    // capitals. An empty text here means that the field's own value is not compared.
    const char* Expected;  // the field's stored value afterwards
    std::string SSNumber;
    int Gender;
  };
  const Case cases[] = {
      {"a person's number", "IS", "Number", "0103852379", "", "0103852379", 1},
      {"a company's number", "IS", "Number", "4103852369", "", "4103852369", 2},
      {"an illegal number", "IS", "Number", "0103852389", "", "", 1},
      {"a company's identity number", "IS", "SSNumber", "4103852369", "4103852369", "4103852369", 2},
      {"an Icelandic post code", "IS", "ZipCode", " 1 05 ", "105", "", 1},
      {"an English post code", "GB", "ZipCode", " sw1a 1aa ", "SW1A 1AA", "", 1},
      {"a Swedish post code", "SE", "ZipCode", " 113 51", "113 51", "", 1},
      {"a country code", "IS", "CountryCode", "dk", "DK", "", 1},
  };
  const std::string country = _SystemCountry;
  _TTableAPVendor t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    // One open table serves all the cases, so the rules must look at the country when a record is
    // inserted or a field is set, not when the table is opened.
    _SystemCountry = c.Country;
    t.Insert();
    APVendorObject& o = t.Obj();
    // Starting from 1, a company's number must change the value to 2, while an illegal number must
    // leave it alone and the identity number empty.
    o.Gender->SetAsInteger(1);
    t.FieldByNameZv(c.Field)->SetAsString(c.Value);
    if (*c.Expected) {
      EXPECT_EQ(t.FieldByNameZv(c.Field)->AsString(), c.Expected) << c.What;
    }
    EXPECT_EQ(o.SSNumber->AsString(), c.SSNumber) << c.What;
    EXPECT_EQ(o.Gender->AsInteger(), c.Gender) << c.What;
    // The record is dropped unposted, so a case leaves no vendor behind for the next one.
    t.Cancel();
  }
  // Puts the global country back for the tests that follow.
  _SystemCountry = country;
}

}  // namespace
}  // namespace zv::testing
