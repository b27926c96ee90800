// A member's careers: the checks of a career, the workplace a career of the workplace-making
// employer brings with it, the cached columns a posted or deleted career drops, and the member's
// last employer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/crm_person.h"
#include "tables/or/member_workplace.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_registers.h"
#include "tables/ormember/or_member.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

using ORCareersTestValues = std::vector<std::pair<const char*, std::string>>;

// Gives the packed date as decimal text, so that a date can stand in the same list of strings as
// the other values. Fill turns it back into an integer.
std::string ORCareersTestDate(int y, int m, int d) { return std::to_string(PackDate(y, m, d)); }

constexpr const char* kORCareersTestMember = "0101701234";
constexpr const char* kORCareersTestEmployer = "5501012340";

// Sets up a member, an ordinary employer with one workplace and one division, and the
// workplace-making employer without a workplace. AddCareer stores a career, while Check only tries
// one and leaves the table as it was.
class ORCareers : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    AddCustomer(kORCareersTestMember, 2);
    AddCustomer(kORCareersTestEmployer, 0);
    // Has a customer record but no workplace, so a workplace found for it later was made by
    // posting a career.
    AddCustomer(kORWorkplaceMakingEmployer, 0);
    _TTableARWorkPlace places(db_.get());
    places.Open();
    places.Insert();
    places.Obj().Customer->SetAsString(kORCareersTestEmployer);
    // Workplace "10" with division "1" is the only pair this employer has. The tests use "11",
    // "88" and division "2" as numbers that do not exist.
    places.Obj().Number->SetAsString("10");
    places.Obj().Name->SetAsString("Verkstæði");
    places.Post();
    _TTableARWorkPlaceDivision divisions(db_.get());
    divisions.Open();
    divisions.Insert();
    divisions.Obj().Customer->SetAsString(kORCareersTestEmployer);
    // A division belongs to a customer and a workplace, so both must match the workplace stored
    // above.
    divisions.Obj().Workplace->SetAsString("10");
    divisions.Obj().Number->SetAsString("1");
    divisions.Obj().Name->SetAsString("Smiðja");
    divisions.Post();
  }
  void AddCustomer(const std::string& number, int32_t recType) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Aðili " + number);
    c.Obj().RecType->SetAsInteger(recType);
    c.Post();
  }
  // The setter is chosen by the field's name: one containing "Date" is read as an integer,
  // WorkPercentage and the Salary amounts as decimals, the rest as text. SalaryGroup, SalaryTable
  // and SalaryBracket are text in spite of their start. An empty text for a number makes stoi or
  // stod throw.
  static void Fill(TzvTable& t, const ORCareersTestValues& values) {
    for (auto& [field, value] : values) {
      const std::string name = field;
      if (name.find("Date") != std::string::npos)
        t.FieldByNameZv(field)->SetAsInteger(std::stoi(value));
      else if (name.starts_with("Salary") && name != "SalaryGroup" && name != "SalaryTable" &&
               name != "SalaryBracket")
        t.FieldByNameZv(field)->SetAsFloat(std::stod(value));
      else if (name == "WorkPercentage")
        t.FieldByNameZv(field)->SetAsFloat(std::stod(value));
      else
        t.FieldByNameZv(field)->SetAsString(value);
    }
  }
  // Posts without calling Validate, so a test can store a career that Check would refuse, such as
  // one at the missing workplace "88".
  int32_t AddCareer(const ORCareersTestValues& values) {
    _TTableORMemCareer t(db_.get());
    t.Open();
    t.Insert();
    Fill(t, values);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // The validation's message for a new career of the values, "" when it passes.
  std::string Check(const ORCareersTestValues& values) {
    _TTableORMemCareer t(db_.get());
    t.Open();
    t.Insert();
    Fill(t, values);
    std::string message;
    try {
      // Only Validate runs, never Post, so a career that passes is not stored either.
      t.Validate(nullptr);
    } catch (const Exception& e) {
      message = e.what();
    }
    // Reached whether the check passed or threw. The new record is dropped, and the next case
    // meets the same stored careers.
    t.Cancel();
    return message;
  }
  // The table holds the workplaces of all employers, so the rows are picked by customer. Each
  // comes back as number and name, such as "10=Verkstæði", in the order the table gives them.
  std::vector<std::string> WorkplaceNames(const std::string& customer) {
    std::vector<std::string> names;
    _TTableARWorkPlace places(db_.get());
    places.Open();
    for (places.First(); !places.Eof(); places.Next())
      if (_BOff(places.Obj().Customer->AsString()) == customer)
        names.push_back(_BOff(places.Obj().Number->AsString()) + "=" + places.Obj().Name->AsString());
    return names;
  }
};

TEST_F(ORCareers, ACareerIsCheckedOnMemberValuesEmployerWorkplaceDivisionAndStart) {
  const std::string start = ORCareersTestDate(2020, 1, 1);
  // This is the career that the two cases starting on the same day are measured against. It has to
  // be stored before Check runs.
  AddCareer({{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"Workplace", "10"}, {"DateFrom", start}});
  // Passes as it stands, because it starts a year after the stored career. Each case changes only
  // what it tests.
  const ORCareersTestValues good = {{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"Workplace", "10"},
                       {"WorkplaceDivision", "1"}, {"DateFrom", ORCareersTestDate(2021, 1, 1)}};
  // The case with a missing member also has a percentage of -1 and expects the member's message,
  // which fixes the order of the checks. Employer, workplace and division share the words "er ekki
  // til.", so the cases empty the fields below the one they test; otherwise another check could
  // give the same answer.
  struct Case {
    ORCareersTestValues Change;
    std::string Message;  // a part of it; "" when the career passes
  } cases[] = {
      {{}, ""},
      {{{"Member", "0101709999"}, {"WorkPercentage", "-1"}}, "\"0101709999\" er ekki til."},
      {{{"WorkPercentage", "-1"}}, "má ekki vera mínus tala."},
      {{{"SalaryLevel", "-1"}}, "þarf að vera stærra en 0."},
      {{{"SalaryRate", "-0.5"}}, "þarf að vera stærra en 0."},
      {{{"SalaryAmount", "-1"}}, "þarf að vera stærra en 0."},
      {{{"Company", "5501019999"}, {"Workplace", ""}, {"WorkplaceDivision", ""}}, "er ekki til."},
      {{{"Workplace", "11"}, {"WorkplaceDivision", ""}}, "er ekki til."},
      {{{"WorkplaceDivision", "2"}}, "er ekki til."},
      // Another employer or workplace may start the same day; the same one may not.
      {{{"DateFrom", start}, {"Workplace", ""}, {"WorkplaceDivision", ""}}, ""},
      {{{"DateFrom", start}, {"WorkplaceDivision", ""}}, "með þessari dagsetningu frá"},
  };
  for (const Case& c : cases) {
    ORCareersTestValues values = good;
    // A changed field replaces the value in the copy, as "11" replaces workplace "10". One the
    // good career lacks, such as WorkPercentage, is added at the end.
    for (auto& [field, value] : c.Change) {
      bool replaced = false;
      for (auto& v : values)
        if (std::string(v.first) == field) v.second = value, replaced = true;
      if (!replaced) values.emplace_back(field, value);
    }
    const std::string message = Check(values);
    // An empty text is found in every message, so a case that should pass needs its own comparison
    // with "".
    if (c.Message.empty())
      EXPECT_EQ(message, "") << values.size();
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << message << " / " << c.Message;
  }
  // The stored career passes against itself, and a new one works 100%.
  _TTableORMemCareer t(db_.get());
  t.Open();
  // Check stored nothing, so the first record is the career added at the top.
  t.First();
  t.Edit();
  // The check for a career with the same start must leave out the record being edited, or no
  // stored career could be changed.
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Cancel();
  t.Insert();
  // Read straight after Insert, before any field is set, so the 100 is the new record's own
  // default.
  EXPECT_DOUBLE_EQ(t.Obj().WorkPercentage->AsFloat(), 100);
  t.Cancel();
}

TEST_F(ORCareers, OnlyTheWorkplaceMakingEmployerGetsItsMissingWorkplaceOnce) {
  const std::string fixed = kORWorkplaceMakingEmployer;
  // Two careers share the missing workplace "77", a third names none, and the last puts the
  // missing "88" at an ordinary employer. Only the first of them should add a workplace.
  AddCareer({{"Member", kORCareersTestMember}, {"Company", fixed}, {"Workplace", "77"}, {"DateFrom", ORCareersTestDate(2020, 1, 1)}});
  AddCareer({{"Member", kORCareersTestMember}, {"Company", fixed}, {"Workplace", "77"}, {"DateFrom", ORCareersTestDate(2021, 1, 1)}});
  AddCareer({{"Member", kORCareersTestMember}, {"Company", fixed}, {"DateFrom", ORCareersTestDate(2022, 1, 1)}});
  AddCareer({{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"Workplace", "88"}, {"DateFrom", ORCareersTestDate(2020, 1, 1)}});
  // Comparing the whole list also shows that the second career made no double and that the career
  // without a workplace made no empty one.
  EXPECT_EQ(WorkplaceNames(fixed), std::vector<std::string>{"77=" + std::string(kORUnknownWorkplaceName)});
  EXPECT_EQ(WorkplaceNames(kORCareersTestEmployer), std::vector<std::string>{"10=Verkstæði"});
}

TEST_F(ORCareers, APostedOrDeletedCareerDropsTheMembersCachedColumns) {
  // A reference to the cache of the same database the table is opened on, so an entry put here is
  // the one Post and Delete have to drop.
  TzvDatabaseCache& cache = db_->DatabaseCache();
  _TTableORMemCareer t(db_.get());
  t.Open();
  t.Insert();
  Fill(t, {{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"Workplace", "10"}, {"DateFrom", ORCareersTestDate(2020, 1, 1)}});
  // The member's number is brought to 12 characters, two more than its own 10, and the parts are
  // joined by tabs. Employer and workplace are read from the filled record, so they have the form
  // the field gives them. A key of any other form would never have been in the cache, and the
  // check after it would prove nothing.
  const std::string key = Rjust(kORCareersTestMember, 12) + "\t" + t.Obj().Company->AsString() + "\t" + t.Obj().Workplace->AsString();
  // Put in after the record is filled and just before Post, so that only Post can have removed it.
  cache.PutMemberWorkplace(key, "stale");
  t.Post();
  EXPECT_FALSE(cache.HasMemberWorkplace(key));
  // Put back because Post has dropped it; Delete needs an entry of its own to remove. The posted
  // record is still the current one.
  cache.PutMemberWorkplace(key, "stale");
  t.Delete();
  EXPECT_FALSE(cache.HasMemberWorkplace(key));
}

TEST_F(ORCareers, ACareerShowsItsDivisionTheMemberAndWhereHeWorkedLast) {
  AddCareer({{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"Workplace", "10"}, {"WorkplaceDivision", "1"},
             {"DateFrom", ORCareersTestDate(2020, 1, 1)}, {"DateTo", ORCareersTestDate(2020, 12, 31)}});
  // The later career has neither workplace nor division, so it shows what a row without them
  // gives.
  AddCareer({{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"DateFrom", ORCareersTestDate(2021, 1, 1)}, {"DateTo", ORCareersTestDate(2021, 6, 30)}});
  _TTableORMemCareer t(db_.get());
  t.Open();
  // The joined columns are switched on before the first row is read. The MEM_ and V_ columns are
  // read from that row below.
  t.CRMPerson().SetActive(true);
  t.MemberWorkplace().SetActive(true);
  // With one member in the table the 2020 career comes first and the 2021 one second, which the
  // steps below count on.
  t.SetIndexNumber(_TTableORMemCareer::kByMember);
  t.First();
  // Reads from whatever row is current, so the same name gives another answer after Next.
  auto text = [&](const char* name) { return t.FieldByNameZv(name)->AsString(); };
  EXPECT_EQ(text("WorkplaceDivisionName"), "Smiðja");
  EXPECT_EQ(text("MEM_Name"), std::string("Aðili ") + kORCareersTestMember);
  // He has left: his last (closed) career at that workplace shows.
  EXPECT_EQ(text("V_Name"), "Verkstæði");
  t.Next();
  // The name belongs to the current row: "Smiðja" from the row before must not linger.
  EXPECT_EQ(text("WorkplaceDivisionName"), "");

  // The last journal date is off until asked for; without journal lines it stays empty.
  EXPECT_FALSE(t.FieldByNameZv("LastORDateTo")->Active());
  t.FieldByNameZv("LastORDateTo")->SetActive(true);
  // Goes to the row again after the column is switched on, so that its value is worked out.
  // Without a date it reads as 0.
  t.First();
  EXPECT_EQ(t.FieldByNameZv("LastORDateTo")->AsFloat(), 0);
}

// A tab typed in a description stays in the description: the columns after it keep their values.
TEST_F(ORCareers, ATabInTheDescriptionShiftsNoWorkplaceColumn) {
  // The description holds a tab and ends in a backslash, so both a separator and an escape sign
  // are tried. HourlyJob is set so that a column after the description has a value that could be
  // lost.
  AddCareer({{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"Workplace", "10"},
             {"Description", "Verk\tstjóri\\"}, {"HourlyJob", "1"}, {"DateFrom", ORCareersTestDate(2020, 1, 1)}});
  _TTableORMemCareer t(db_.get());
  t.Open();
  t.MemberWorkplace().SetActive(true);
  t.SetIndexNumber(_TTableORMemCareer::kByMember);
  t.First();
  EXPECT_EQ(t.FieldByNameZv("V_Description")->AsString(), "Verk\tstjóri\\");
  EXPECT_TRUE(t.FieldByNameZv("V_HourlyJob")->AsBoolean());
  // Never set, so it must be empty. A piece of a split description would show up in a column such
  // as this.
  EXPECT_EQ(t.FieldByNameZv("V_JobTitleCode")->AsString(), "");
  EXPECT_EQ(t.FieldByNameZv("V_Name")->AsString(), "Verkstæði");
}

// The career register shows a closed career's workplace where the member register shows only an
// open one; whichever of the two is read first, each keeps its own answer for the same employer.
TEST_F(ORCareers, TheCareerAndMemberRegistersKeepTheirOwnWorkplaceColumns) {
  // Ended and without a workplace: the career register still gives the employer for it, the member
  // register nothing.
  AddCareer({{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"DateFrom", ORCareersTestDate(2020, 1, 1)},
             {"DateTo", ORCareersTestDate(2021, 6, 30)}});
  for (bool careersFirst : {false, true}) {
    SCOPED_TRACE(careersFirst ? "the career register first" : "the member register first");
    // Without this the second round would be answered from what the first one left in the cache,
    // and the order of reading would no longer matter.
    db_->DatabaseCache().ClearCacheForMemberWorkplace();
    // Opens a new table for each reading, so no answer comes from a record that was already
    // loaded.
    auto careerColumn = [&] {
      _TTableORMemCareer t(db_.get());
      t.Open();
      t.MemberWorkplace().SetActive(true);
      t.SetIndexNumber(_TTableORMemCareer::kByMember);
      t.First();
      return _BOff(t.FieldByNameZv("V_Customer")->AsString());
    };
    auto memberColumn = [&] {
      _TTableORMember members(db_.get());
      // Set before Open and to the career's own employer, so both registers ask about the same
      // member and employer.
      members.MemberWorkplaceCompany = kORCareersTestEmployer;
      members.Open();
      members.MemberWorkplace().SetActive(true);
      members.SetIndexNumber(1);
      EXPECT_TRUE(members.Findkey({Variant(kORCareersTestMember)}));
      return _BOff(members.FieldByNameZv("V_Customer")->AsString());
    };
    // The career register is read again at the end of both rounds. That shows the member
    // register's empty answer has not taken the place of its own.
    if (careersFirst) EXPECT_EQ(careerColumn(), kORCareersTestEmployer);
    EXPECT_EQ(memberColumn(), "");
    EXPECT_EQ(careerColumn(), kORCareersTestEmployer);
  }
}

// Two employers may number a workplace alike: a career shows its own employer's workplace.
TEST_F(ORCareers, ACareerShowsItsOwnEmployersWorkplaceOfANumberAnotherHasToo) {
  const std::string other = "4710080280";
  AddCustomer(other, 0);
  _TTableARWorkPlace places(db_.get());
  places.Open();
  places.Insert();
  places.Obj().Customer->SetAsString(other);
  // The same number as the workplace from SetUp, but with another name and with an address, which
  // the other one lacks.
  places.Obj().Number->SetAsString("10");
  places.Obj().Name->SetAsString("Skrifstofa");
  places.Obj().Address1->SetAsString("Laugavegi 1");
  places.Post();
  // The member has no career at the first employer, so "Verkstæði" here would mean the workplace
  // was found by its number alone.
  AddCareer({{"Member", kORCareersTestMember}, {"Company", other}, {"Workplace", "10"}, {"DateFrom", ORCareersTestDate(2020, 1, 1)}});
  _TTableORMemCareer t(db_.get());
  t.Open();
  t.MemberWorkplace().SetActive(true);
  t.SetIndexNumber(_TTableORMemCareer::kByMember);
  t.First();
  // Stops the test when there is no row, as the columns below would then be read from nothing.
  ASSERT_FALSE(t.Eof());
  EXPECT_EQ(t.FieldByNameZv("V_Name")->AsString(), "Skrifstofa");
  EXPECT_EQ(t.FieldByNameZv("V_Address1")->AsString(), "Laugavegi 1");
}

TEST_F(ORCareers, TheLastEmployerIsTheOpenCareersElseTheLatestEnded) {
  const std::string other = "5501015550";
  AddCustomer(other, 0);
  EXPECT_EQ(ORMemberLastEmployer(*db_, kORCareersTestMember), "");
  AddCareer({{"Member", kORCareersTestMember}, {"Company", other}, {"DateFrom", ORCareersTestDate(2018, 1, 1)}, {"DateTo", ORCareersTestDate(2019, 6, 30)}});
  // Added after the other career but ended earlier, 2017-12-31 against 2019-06-30, so the order of
  // adding does not decide.
  AddCareer({{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"DateFrom", ORCareersTestDate(2015, 1, 1)}, {"DateTo", ORCareersTestDate(2017, 12, 31)}});
  EXPECT_EQ(ORMemberLastEmployer(*db_, kORCareersTestMember), other);
  // Has no end and the earliest start of the three, 2012. It still wins, because an open career
  // goes before any ended one.
  AddCareer({{"Member", kORCareersTestMember}, {"Company", kORCareersTestEmployer}, {"DateFrom", ORCareersTestDate(2012, 1, 1)}});
  EXPECT_EQ(ORMemberLastEmployer(*db_, kORCareersTestMember), kORCareersTestEmployer);
  // Another member's careers are not his.
  EXPECT_EQ(ORMemberLastEmployer(*db_, "0101705555"), "");

  EXPECT_FALSE(OROnlyCreateCareerFromFelagsgjald(*db_));
  db_->SetGeCtrlNumber(24880, 1);
  // The changed setting counts at the next call, so the first answer is not kept.
  EXPECT_TRUE(OROnlyCreateCareerFromFelagsgjald(*db_));
}

// Open careers, memberships and movements sort after the closed ones: their end dates are given
// the order that puts an empty date after all others.
TEST_F(ORCareers, EmptyEndDatesSortAfterAllOthers) {
  const Variant empty(0), early(static_cast<int32_t>(PackDate(2020, 1, 1))),
      late(static_cast<int32_t>(PackDate(2024, 6, 30)));
  // An empty date comes in three forms, 0, an unset Variant and Null, and each sorts after a real
  // date. Two empty ones are equal, which a sort needs to get a consistent order.
  struct Case {
    Variant a, b;
    int order;
  } cases[] = {
      {early, late, -1}, {late, early, 1}, {late, late, 0},   {empty, late, 1},
      {late, empty, -1}, {empty, empty, 0}, {Variant(), early, 1}, {early, Variant::Null(), -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SortEmptyDate(c.a, c.b), c.order) << c.a.ToString() << " against " << c.b.ToString();
  std::unique_ptr<TzvTable> tables[] = {std::make_unique<_TTableORMemCareer>(db_.get()),
                                         std::make_unique<_TTableORMemberShip>(db_.get()),
                                         std::make_unique<_TTableORMemberMovements>(db_.get())};
  for (const auto& table : tables) {
    table->Open();
    // The field's own sort function is tested rather than SortEmptyDate, so a table that does not
    // set it fails here. The check comes before the sort because the function is called there.
    const auto& order = table->FieldByNameZv("DateTo")->OnSort;
    ASSERT_TRUE(order) << table->TableName();
    std::vector<Variant> dates{empty, late, empty, early};
    // The function answers below, at or above 0, while stable_sort wants a yes or no to "comes
    // before"; only a result below 0 is a yes.
    std::stable_sort(dates.begin(), dates.end(), [&](const Variant& a, const Variant& b) { return order(a, b) < 0; });
    EXPECT_EQ(dates[0].ToInt32(), early.ToInt32()) << table->TableName();
    EXPECT_EQ(dates[1].ToInt32(), late.ToInt32()) << table->TableName();
    // Both dates left at the end must be 0. A real packed date in either place would make the sum
    // differ from 0.
    EXPECT_EQ(dates[2].ToInt32() + dates[3].ToInt32(), 0) << table->TableName();
  }
}

}  // namespace
}  // namespace zv::testing
