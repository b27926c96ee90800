// Calendar types by sub-view with their user's filter, and dated texts by kind.
#include "tables/ge/calendar_types.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/crm_person.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Checks which calendar types a sub-view shows and how dated texts are tied to members. The
// fixture stores four types with differing payroll and event flags, and the tests read them back
// through changing filters. The dated texts use one table whose kind is switched while it is open,
// together with a second table that writes a row of another kind, so that filtering, member lookup
// and number formatting are seen from both sides.
class CalendarTypes : public GeTableTest {
protected:
  // A member: a row of the customer file of the member kind.
  void AddMember(const std::string& number, const std::string& name) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString(name);
    c.Obj().RecType->SetAsInteger(_cbCRTMember);
    c.Post();
  }
  void SetUp() override {
    GeTableTest::SetUp();
    const struct {
      const char* Type;
      bool Payroll, Events;
    } rows[] = {{"HELGI", true, true}, {"VINNA", true, false}, {"VEISLA", false, true}, {"FRI", true, false}};
    // An empty answer from PostRow means the row was stored. A refused row ends SetUp with a fatal
    // failure, and the test body is then not run.
    for (const auto& r : rows)
      ASSERT_EQ(PostRow<_TTableGeCalendarType>(*db_, [&](GeCalendarTypeObject& o) {
        o.CalendarType->SetAsString(r.Type);
        o.Description->SetAsString(r.Type);
        o.UseInPayroll->SetAsBoolean(r.Payroll);
        o.UseInEventManagement->SetAsBoolean(r.Events);
      }), "");
  }
  static std::vector<std::string> Shown(_TTableGeCalendarType& t) {
    std::vector<std::string> types;
    // The walk leaves the table past its last row, so a caller that needs a current record has to
    // position it again.
    for (t.First(); !t.Eof(); t.Next()) types.push_back(t.Obj().CalendarType->AsString());
    return types;
  }
};

TEST_F(CalendarTypes, SubViewsShowTheirKindsAndTheUsersFilterDecidesLast) {
  _TTableGeCalendarType t(db_.get());
  t.Open();
  // The expected lists are in alphabetical order, unlike the order in which SetUp stores the
  // types.
  t.SetIndexNumber(1);
  t.SetFiltered(true);
  // Filtering is on but no sub-view has been chosen, so all four types are shown.
  EXPECT_EQ(Shown(t).size(), 4u);
  t.SetFilter(svGeCalTypeInPayroll);
  t.Refresh();
  EXPECT_EQ(t.DisplayName(), "Dagatalstegundir í launakerfi");
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"FRI", "HELGI", "VINNA"}));
  // The callback accepts by the event flag alone, yet VEISLA, which has that flag but not the
  // payroll one, stays hidden: it can narrow the sub-view but not bring back a row the sub-view
  // has left out.
  t.SetUserFilterRecord([&](TDataSet&, bool& accept) { accept = t.Obj().UseInEventManagement->AsBoolean(); });
  t.Refresh();
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"HELGI"}));
  // The callback stays in place when the sub-view changes; here both ask for the same flag, so
  // HELGI and VEISLA remain.
  t.SetFilter(svGeCalTypeEventManagement);
  t.Refresh();
  EXPECT_EQ(t.DisplayName(), "Dagatalstegundir í bókunarkerfi");
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"HELGI", "VEISLA"}));
}

TEST_F(CalendarTypes, ATypeAndADescriptionAreNeeded) {
  auto post = [&](const char* type, const char* description) {
    return PostRow<_TTableGeCalendarType>(*db_, [&](GeCalendarTypeObject& o) {
      o.CalendarType->SetAsString(type);
      o.Description->SetAsString(description);
    });
  };
  // Values of nothing but blanks count as missing, for the type as well as for the description.
  EXPECT_TRUE(Contains(post(" ", "Frí"), "Slá verður inn tegund"));
  EXPECT_TRUE(Contains(post("NY", "  "), "Slá verður inn lýsingu"));
}

TEST_F(CalendarTypes, DatedTextsOfAKindAndMemberNumbersRightJustified) {
  _TTableGeDateTexts t(db_.get());
  t.Open();
  // The kind decides the table's title and the label of the number field, and that label reappears
  // in the error messages below.
  t.SetAType(1);
  EXPECT_EQ(t.DisplayName(), "Löggilding");
  EXPECT_EQ(t.Obj().Number->DisplayLabel(), "Félagi");
  EXPECT_TRUE(Contains(PostNew(t, [](GeDateTextsObject&) {}), "Fylla þarf út Félagi."));
  AddMember("42", "Jóna Jónsdóttir");
  AddMember("7", "Sjöundi Félagi");
  EXPECT_TRUE(Contains(PostNew(t, [](GeDateTextsObject& o) { o.Number->SetAsString("99"); }),
                       "Félagi 99 er ekki til."));
  // The row does not name its kind; it takes it from the table, which is why First finds it in the
  // view of kind 1.
  EXPECT_EQ(PostNew(t, [](GeDateTextsObject& o) { o.Number->SetAsString("42"); }), "");
  // The row shows its member through the person columns, once one of them is wanted.
  t.FieldByNameZv("_Name")->SetActive(true);
  EXPECT_TRUE(t.CRMPerson().Active());
  t.First();
  ASSERT_FALSE(t.Eof());
  EXPECT_EQ(t.FieldByNameZv("_Name")->AsString(), "Jóna Jónsdóttir");
  // A row of kind 2 written through a table of kind 0.
  _TTableGeDateTexts plain(db_.get());
  plain.Open();
  EXPECT_EQ(PostNew(plain, [](GeDateTextsObject& o) {
              o.AType->SetAsInteger(2);
              o.Number->SetAsString("7");
            }), "");
  // Switching the kind of the open table is enough to reach the row that the other table has just
  // posted.
  t.SetAType(2);
  t.First();
  EXPECT_EQ(t.FieldByNameZv("_Name")->AsString(), "Sjöundi Félagi");
  ASSERT_FALSE(t.Eof());
  // The number was entered as "7" and comes back padded with blanks on the left to 12 characters.
  EXPECT_EQ(t.Obj().Number->AsString(), std::string(11, ' ') + "7");
  int rows = 0;
  for (t.First(); !t.Eof(); t.Next()) ++rows;
  // The row of member 42 belongs to kind 1 and must not be counted here.
  EXPECT_EQ(rows, 1);
}

}  // namespace
}  // namespace zv::testing
