// Education, points, meal subscriptions and donor journals on the demo installation, the way a new
// user meets them: the meal line shows its weekdays and payer, an education row names its course
// and school, deleting the golf group's point rule with a yes takes its points back once from each
// golfer, and the giving supporter's gifts stand in a posted journal and a rebate claim.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/do/do_journals.h"
#include "tables/or/me_tables.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_point_rules.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/do/supporters_and_appeals.h"
#include "tools/install/demo/or/education_and_meals.h"

namespace zv {
namespace {

class DemoEducationAndMeals : public test::InstallationTest {
protected:
  DemoEducationAndMeals() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  std::map<std::string, double> Points() {
    std::map<std::string, double> points;
    _TTableARCustomer c(db_.get());
    c.Open();
    for (c.First(); !c.Eof(); c.Next()) points[_BOff_(c.Obj().Number->AsString())] = c.Obj().Points->AsFloat();
    return points;
  }
};

TEST_F(DemoEducationAndMeals, MealsEducationPointsAndDonorJournals) {
  _TTableMEGroupDataLine meals(db_.get());
  meals.Open();
  meals.First();
  ASSERT_FALSE(meals.Eof());
  EXPECT_EQ(_BOff_(meals.FieldByNameZv("MemberNumber")->AsString()), kDemoMealMember);
  std::string days;
  for (const char* day : {"Sunday", "Monday", "Thuesday", "Wedensday", "Thursday", "Friday", "Saturday"})
    days += meals.FieldByNameZv(day)->AsString().empty() ? "-" : "x";
  EXPECT_EQ(days, "-xxxxx-");
  EXPECT_FALSE(meals.FieldByNameZv("CardHolderName")->AsString().empty());
  EXPECT_EQ(meals.FieldByNameZv("Allergy")->AsString(), "Sérfæði");
  EXPECT_EQ(meals.FieldByNameZv("GroupName")->AsString(), "Hádegismatur");

  _TTableORMemEducation education(db_.get());
  education.Open();
  int rows = 0;
  for (education.First(); !education.Eof(); education.Next(), ++rows) {
    EXPECT_FALSE(education.FieldByNameZv("CourseDesc")->AsString().empty());
    EXPECT_FALSE(education.FieldByNameZv("InstitutionDesc")->AsString().empty());
    EXPECT_EQ(education.FieldByNameZv("GraduationDesc")->AsString(), "Sveinspróf");
  }
  EXPECT_EQ(rows, 3);

  // The golfers: the links of the rule's subgroup.
  _TTableORMemberPointCalcRules rules(db_.get());
  rules.Open();
  rules.First();
  ASSERT_FALSE(rules.Eof());
  const int32_t line = rules.FieldByNameZv("SubGroupID")->AsInteger();
  std::map<std::string, int> golfers;
  {
    _TTableORGrouplink links(db_.get());
    links.Open();
    for (links.First(); !links.Eof(); links.Next())
      if (links.Obj().LineId->AsInteger() == line) ++golfers[_BOff_(links.Obj().Member->AsString())];
  }
  ASSERT_FALSE(golfers.empty());
  const std::map<std::string, double> before = Points();
  int asked = 0;
  rules.OnShowQuestionBox = [&](const std::string& subGroup) {
    ++asked;
    return subGroup == std::to_string(line);
  };
  rules.Delete();
  EXPECT_EQ(asked, 1);
  const std::map<std::string, double> after = Points();
  for (const auto& [number, points] : before) {
    const auto golfer = golfers.find(number);
    EXPECT_EQ(after.at(number), points - (golfer != golfers.end() ? 10.0 * golfer->second : 0)) << number;
  }

  _TTableDoPostedDonorJournalLine gifts(db_.get());
  gifts.Open();
  int giftCount = 0;
  for (gifts.First(); !gifts.Eof(); gifts.Next(), ++giftCount)
    EXPECT_EQ(_BOff_(gifts.Obj().Supporter->AsString()), kDemoGivingSupporter);
  EXPECT_EQ(giftCount, 3);
  _TTableDoTaxRebateLine claims(db_.get());
  claims.Open();
  claims.First();
  ASSERT_FALSE(claims.Eof());
  EXPECT_FALSE(claims.FieldByNameZv("SupporterName")->AsString().empty());
  EXPECT_EQ(claims.FieldByNameZv("FundName")->AsString(), "Styrktarsjóður");
}

}  // namespace
}  // namespace zv
