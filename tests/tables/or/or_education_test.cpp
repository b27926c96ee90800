// The education rows and their registers on company VH: names beside codes, the education and
// movement checks, free values deleted with their row, the course-weight periods, the point rules'
// checks and the delete that takes a subgroup's initial points back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/general_records.h"
#include "tables/ge/forms_tasks.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"
#include "engine/field_support.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_point_rules.h"
#include "tables/or/or_registers.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

using Values = std::vector<std::pair<const char*, std::string>>;

// Gives a packed date as decimal text, so that dates can stand in the same text lists as names and
// codes. Fill turns the text back into a number.
std::string Date(int y, int m, int d) { return std::to_string(PackDate(y, m, d)); }

// Add posts a row and returns its id, while Check validates a row and drops it. Points and
// MiscRows open their own table objects, so they read what was stored and not what a test's own
// table still holds in its buffer.
class OREducation : public test::InstallationTest {
protected:
  template <class T>
  int32_t Add(const Values& values, const char* id = "RecordId") {
    // The table object lives for this one row. The id is read after Post while the table still
    // stands on the new row. Group lines are asked for "LineId" in place of the default.
    T t(db_.get());
    t.Open();
    t.Insert();
    Fill(t, values);
    t.Post();
    return t.FieldByNameZv(id)->AsInteger();
  }
  // Dates and amounts are given as numbers: packed dates, and points without the locale's comma.
  static void Fill(TzvTable& t, const Values& values) {
    // Fields are set in the order of the list, and one not named in it keeps what Insert gave it.
    // Number fields such as HeadId or FormType go in as text through the last branch.
    for (auto& [field, value] : values) {
      const std::string name = field;
      // The match is on a part of the name, so DateFrom and DateTo both land here. The value must
      // then be a number: stoi throws on empty text, so a date that is not wanted is left out of
      // the list, not given as "".
      if (name.find("Date") != std::string::npos)
        t.FieldByNameZv(field)->SetAsInteger(std::stoi(value));
      else if (name == "RuleValue")
        t.FieldByNameZv(field)->SetAsFloat(std::stod(value));
      else
        t.FieldByNameZv(field)->SetAsString(value);
    }
  }
  // The name is built from the number, and tests that look a member up expect exactly that, as in
  // "Félagi 0101701234".
  void AddMember(const std::string& number, double points = 0) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Félagi " + number);
    c.Obj().RecType->SetAsInteger(2);
    c.Obj().Points->SetAsFloat(points);
    c.Post();
  }
  double Points(const std::string& number) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.SetIndexNumber(1);
    // A missing customer is noted as a failure but does not stop the helper, since gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    EXPECT_TRUE(c.Findkey({Variant(number)})) << number;
    return c.Obj().Points->AsFloat();
  }
  // The validation's message for a new row of the values, "" when it passes; the row is not kept.
  template <class T>
  std::string Check(const Values& values, const std::function<void(T&)>& setUp = nullptr) {
    T t(db_.get());
    // The set-up gets the table before it is opened, so it can set what has to be in place at
    // Open.
    if (setUp) setUp(t);
    t.Open();
    t.Insert();
    Fill(t, values);
    std::string message;
    try {
      // Validate is called by itself, with no Post, so a row that passes is not stored either.
      // Exception and what derives from it become the message; another type leaves before Cancel
      // and fails the test.
      t.Validate(nullptr);
    } catch (const Exception& e) {
      message = e.what();
    }
    t.Cancel();
    return message;
  }
  // The misc rows (table id, record id) in the file.
  std::vector<std::pair<int32_t, int32_t>> MiscRows() {
    std::vector<std::pair<int32_t, int32_t>> rows;
    _TTableGeMisc misc(db_.get());
    misc.Open();
    // The rows come in the order the table walks them with no index chosen here, and an expected
    // list has to name them in that same order.
    for (misc.First(); !misc.Eof(); misc.Next())
      rows.emplace_back(misc.Obj().TableId->AsInteger(), misc.Obj().HeadRecordId->AsInteger());
    return rows;
  }
  // The table id and the record id together say which row a free value belongs to. The sequence
  // number lets one row have several.
  void AddMisc(int32_t tableId, int32_t recordId, int32_t sequence) {
    Add<_TTableGeMisc>({{"TableId", std::to_string(tableId)},
                        {"HeadRecordId", std::to_string(recordId)},
                        {"SequenceNumber", std::to_string(sequence)}});
  }
};

TEST_F(OREducation, AnEducationShowsItsRegistersNamesAndIsCheckedOnMemberAndDates) {
  AddMember("0101701234");
  Add<_TTableORCourse>({{"Course", "RAF"}, {"Description", "Rafvirkjun"}});
  Add<_TTableORGraduation>({{"Graduation", "SV"}, {"Description", "Sveinspróf"}, {"Alias", "SVP"}});
  Add<_TTableORInstitution>({{"Number", "TS"}, {"Name", "Tækniskólinn"}, {"CountryCode", "IS"},
                             {"Address1", "Skólavörðuholti"}});
  Add<_TTableORMemEducation>({{"Member", "0101701234"}, {"DateFrom", Date(2010, 9, 1)}, {"Course", "RAF"},
                              {"Graduation", "SV"}, {"Institution", "TS"}});
  // The second row has a course code that was never registered and no institution at all. It is
  // read straight after a row where both were found, which is what would bring leftover names to
  // light.
  Add<_TTableORMemEducation>({{"Member", "0101701234"}, {"DateFrom", Date(2015, 9, 1)}, {"Course", "XX"}});

  _TTableORMemEducation t(db_.get());
  t.Open();
  // Switched on ahead of First, so that the first row is already read with the person's fields,
  // among them MEM_Name, in use.
  t.CRMPerson().SetActive(true);
  t.First();
  // Reads from whatever row the table stands on at the time of the call, so the same name gives
  // another answer after Next, First or an edit.
  auto text = [&](const char* name) { return t.FieldByNameZv(name)->AsString(); };
  EXPECT_EQ(text("CourseDesc"), "Rafvirkjun");
  EXPECT_EQ(text("GraduationDesc"), "Sveinspróf");
  EXPECT_EQ(text("GraduationAlias"), "SVP");
  EXPECT_EQ(text("InstitutionDesc"), "Tækniskólinn");
  EXPECT_EQ(text("InstitutionCountry"), "IS");
  EXPECT_EQ(text("InstitutionAddress1"), "Skólavörðuholti");
  EXPECT_EQ(text("MEM_Name"), "Félagi 0101701234");
  // An unknown code shows nothing, and nothing of the row before it.
  t.Next();
  EXPECT_EQ(text("CourseDesc"), "");
  EXPECT_EQ(text("InstitutionDesc"), "");

  // The last journal date is off until asked for; then the end of the member's latest line.
  EXPECT_FALSE(t.FieldByNameZv("LastORDateTo")->Active());
  {
    // The line gets its own table object and scope, so it is posted and the object gone before the
    // education table looks for it. Supporter ties it to the member; no journal head is made for
    // HeadId 1.
    _TTableORPostedJournalLine lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(1);
    lines.Obj().Supporter->SetAsString("0101701234");
    lines.Obj().DateFrom->SetAsInteger(PackDate(2024, 3, 1));
    lines.Obj().DateTo->SetAsInteger(PackDate(2024, 3, 31));
    lines.Post();
  }
  t.FieldByNameZv("LastORDateTo")->SetActive(true);
  // Going to the first row again after the field is switched on makes the table work the row out
  // anew. The expected date is the line's DateTo, 31 March 2024, not its DateFrom.
  t.First();
  // The field holds a date-time as a floating number, so it is converted to a packed date before
  // the two are compared.
  EXPECT_EQ(DateTimeToPackedDate(t.FieldByNameZv("LastORDateTo")->AsFloat()), PackDate(2024, 3, 31));
  t.FieldByNameZv("LastORDateTo")->SetActive(false);

  // The master's and company's names come from the customer file when it knows the number.
  t.First();
  t.Edit();
  // The name is typed before the unknown number, to show that a number the customer file lacks
  // leaves a typed name alone. The known number then replaces it at once, before any post.
  t.FieldByNameZv("MasterName")->SetAsString("Óþekktur");
  t.FieldByNameZv("MasterSSNumber")->SetAsString("9999999999");
  EXPECT_EQ(text("MasterName"), "Óþekktur");
  t.FieldByNameZv("MasterSSNumber")->SetAsString("0101701234");
  EXPECT_EQ(text("MasterName"), "Félagi 0101701234");
  // Drops the typed master, so the stored education is unchanged for the checks that follow.
  t.Cancel();

  struct Case {
    Values values;
    const char* message;
  };
  // Start and end on the same day, 1 January 2020, pass; an end one day before the start, 31
  // January against 1 February, does not. The last case breaks two rules, and the unknown member
  // is the one reported.
  const Case cases[] = {
      {{{"Member", "0101701234"}, {"DateFrom", Date(2020, 1, 1)}}, ""},
      {{{"Member", "0101701234"}, {"DateFrom", Date(2020, 1, 1)}, {"DateTo", Date(2020, 1, 1)}}, ""},
      {{{"Member", "0101701234"}}, "þarf að fylla út."},
      {{{"Member", "0101701234"}, {"DateFrom", Date(2020, 2, 1)}, {"DateTo", Date(2020, 1, 31)}},
       "má ekki vera stærri en"},
      {{{"Member", "5555555555"}, {"DateFrom", Date(2020, 2, 1)}, {"DateTo", Date(2020, 1, 31)}}, "er ekki til."},
  };
  for (const Case& c : cases) {
    const std::string message = Check<_TTableORMemEducation>(c.values);
    // An empty expectation needs its own comparison, because searching for "" succeeds in whatever
    // text comes back and would hide a refusal.
    if (*c.message == '\0')
      EXPECT_EQ(message, "");
    else
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
  // Not a member: his message alone.
  const std::string stranger = Check<_TTableORMemEducation>({{"Member", "5555555555"}, {"DateTo", Date(2020, 1, 1)}});
  EXPECT_EQ(stranger.find("þarf að fylla út"), std::string::npos) << stranger;
}

TEST_F(OREducation, RowsTakeTheirFreeValuesAlongAndOnlyTheirOwn) {
  AddMember("0101701234");
  const int32_t education = Add<_TTableORMemEducation>({{"Member", "0101701234"}, {"DateFrom", Date(2010, 9, 1)}});
  const int32_t course = Add<_TTableORCourse>({{"Course", "RAF"}});
  // Two free values for each of the two rows, so that a delete which stopped after the first would
  // leave one behind and show.
  for (int32_t seq : {1, 2}) {
    AddMisc(IDTABLEORMEMEDUCATION, education, seq);
    AddMisc(IDTABLEORCOURSE, course, seq);
  }
  // These two must survive. One has the education's table id but the next record id, the other the
  // same record id under the career table, so a delete that compared just one of the two parts
  // would take one of them.
  AddMisc(IDTABLEORMEMEDUCATION, education + 1, 1);
  AddMisc(IDTABLEORMEMCAREER, education, 1);

  _TTableORMemEducation e(db_.get());
  e.Open();
  e.First();
  // Each table holds a single row here, so the first row is the one whose id was given to the free
  // values.
  e.Delete();
  _TTableORCourse c(db_.get());
  c.Open();
  c.First();
  c.Delete();
  using Rows = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(MiscRows(), (Rows{{IDTABLEORMEMEDUCATION, education + 1}, {IDTABLEORMEMCAREER, education}}));
}

// Report 501 has form type 38 and is accepted, 502 has type 1 and is refused for its kind, and 503
// was never added and gets the message for a missing report. A course with no report number
// passes.
TEST_F(OREducation, ACourseReportMustBeAnEducationReport) {
  Add<_TTableGeReports>({{"Number", "501"}, {"Name", "Menntun"}, {"FormType", "38"}});
  Add<_TTableGeReports>({{"Number", "502"}, {"Name", "Reikningur"}, {"FormType", "1"}});
  EXPECT_EQ(Check<_TTableORCourse>({{"Course", "A"}}), "");
  EXPECT_EQ(Check<_TTableORCourse>({{"Course", "A"}, {"ReportNumber", "501"}}), "");
  EXPECT_NE(Check<_TTableORCourse>({{"Course", "A"}, {"ReportNumber", "502"}}).find("ekki menntunarferills"),
            std::string::npos);
  EXPECT_NE(Check<_TTableORCourse>({{"Course", "A"}, {"ReportNumber", "503"}}).find("Skýrsla ekki til"),
            std::string::npos);
}

TEST_F(OREducation, CourseWeightPeriodsOfOneCourseNeverOverlap) {
  Add<_TTableORCourseWeight>({{"Course", "RAF"}, {"DateFrom", Date(2020, 1, 1)}, {"DateTo", Date(2020, 12, 31)}});
  struct Case {
    Values values;
    const char* message;
  };
  // Tried against the stored 1 January to 31 December 2020. The bounds count as inside: a start on
  // 31 December 2020 is refused, one on 1 January 2021 passes. Another course is not compared.
  // Unlike an education, a period that starts and ends on the same day is refused.
  const Case cases[] = {
      {{{"Course", "RAF"}, {"DateFrom", Date(2020, 7, 1)}}, "Dagsetning frá fellur innan annarrar færslu."},
      {{{"Course", "RAF"}, {"DateFrom", Date(2019, 1, 1)}, {"DateTo", Date(2020, 3, 31)}},
       "Dagsetning til fellur innan annarrar færslu."},
      {{{"Course", "RAF"}, {"DateFrom", Date(2019, 1, 1)}, {"DateTo", Date(2019, 6, 30)}}, ""},
      {{{"Course", "RAF"}, {"DateFrom", Date(2021, 1, 1)}}, ""},
      // Holding the other period whole, closed or open-ended.
      {{{"Course", "RAF"}, {"DateFrom", Date(2019, 1, 1)}, {"DateTo", Date(2021, 12, 31)}},
       "Önnur færsla fellur innan tímabilsins."},
      {{{"Course", "RAF"}, {"DateFrom", Date(2019, 1, 1)}}, "Önnur færsla fellur innan tímabilsins."},
      {{{"Course", "RAF"}, {"DateFrom", Date(2020, 12, 31)}, {"DateTo", Date(2021, 1, 5)}},
       "Dagsetning frá fellur innan annarrar færslu."},
      {{{"Course", "SMI"}, {"DateFrom", Date(2020, 7, 1)}}, ""},
      {{{"Course", "SMI"}, {"DateFrom", Date(2021, 1, 1)}, {"DateTo", Date(2021, 1, 1)}},
       "Dagsetning frá má ekki vera sama eða hærri en dagsetning til"},
      {{{"DateFrom", Date(2021, 1, 1)}, {"DateTo", Date(2020, 1, 1)}}, "Námskeið/nám má ekki vera tóm."},
  };
  // Check keeps no row, so the cases do not meet each other and their order is free. The passing
  // ones have DateFrom second in their list, and that is the value a failure prints.
  for (const Case& c : cases) {
    const std::string message = Check<_TTableORCourseWeight>(c.values);
    if (*c.message == '\0')
      EXPECT_EQ(message, "") << c.values[1].second;
    else
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
  // Two open-ended periods of one course overlap from the later start on.
  Add<_TTableORCourseWeight>({{"Course", "OPN"}, {"DateFrom", Date(2020, 7, 1)}});
  // The new start, 1 January, lies before the stored one, 1 July, so the start is not inside the
  // other period. What is found is the other period inside the new one, hence the third message.
  EXPECT_NE(Check<_TTableORCourseWeight>({{"Course", "OPN"}, {"DateFrom", Date(2020, 1, 1)}})
                .find("Önnur færsla fellur innan tímabilsins."),
            std::string::npos);
  // A course without its code gets that message alone.
  EXPECT_EQ(Check<_TTableORCourseWeight>({{"DateFrom", Date(2021, 1, 1)}, {"DateTo", Date(2020, 1, 1)}})
                .find("sama eða hærri"),
            std::string::npos);
  // The stored row validates against the others only.
  _TTableORCourseWeight t(db_.get());
  t.Open();
  t.First();
  t.Edit();
  // The row being edited is also in the file. Were it compared with itself, its own start would
  // fall inside its own period and no stored period could be saved again.
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Cancel();
}

TEST_F(OREducation, PointRulesAreCheckedAndAYesTakesTheInitialPointsBackOncePerMember) {
  // The three start with 10 points. The first two are linked to the subgroup further down; the
  // third is not and has to keep his points.
  for (const char* m : {"0101701234", "0202702345"}) AddMember(m, 10);
  AddMember("0303703456", 10);
  const int32_t head = Add<_TTableORGrouphead>({{"GroupType", "11"}, {"Group", "PUNKT"}});
  const int32_t line = Add<_TTableORGroupline>({{"HeadId", std::to_string(head)}, {"SubGroup", "UPPH"}}, "LineId");
  // The last number has a link but no customer row, so taking the points back has to get past a
  // linked number that is not in the customer file.
  for (const char* m : {"0101701234", "0202702345", "0909709999"})
    Add<_TTableORGrouplink>({{"HeadId", std::to_string(head)}, {"LineId", std::to_string(line)}, {"Member", m}});

  const std::string sub = std::to_string(line);
  struct Case {
    Values values;
    const char* message;
  };
  // An end equal to the start passes, but a start without an end is refused as an end lower than
  // the start: a missing end does not mean open-ended here, as it does for the course weights.
  // Only one group line exists, so its id plus 100 names none.
  const Case cases[] = {
      {{{"RuleType", "3"}, {"SubGroupID", sub}, {"DateFrom", Date(2020, 1, 1)}, {"DateTo", Date(2020, 1, 1)}}, ""},
      {{{"RuleType", "3"}, {"DateFrom", Date(2020, 1, 1)}}, "Dags. til má ekki vera lægri en dags. frá"},
      {{{"RuleType", "1"}, {"FundCode", "ENGINN"}}, "Sjóður er ekki til"},
      {{{"RuleType", "3"}, {"SubGroupID", std::to_string(line + 100)}}, "Undirhópur er ekki til"},
  };
  for (const Case& c : cases) {
    const std::string message = Check<_TTableORMemberPointCalcRules>(c.values);
    if (*c.message == '\0')
      EXPECT_EQ(message, "");
    else
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }

  auto rule = [&] { Add<_TTableORMemberPointCalcRules>({{"RuleType", "3"}, {"RuleValue", "2.5"}, {"SubGroupID", sub}}); };
  // Without an answer the question handler is left unset, as when nobody is there to ask. With
  // one, the handler notes the question before answering. The rule has to be gone in both cases,
  // whatever the answer was.
  auto deleteRule = [&](std::function<bool(const std::string&)> answer, std::vector<std::string>* asked) {
    _TTableORMemberPointCalcRules t(db_.get());
    if (answer)
      t.OnShowQuestionBox = [&](const std::string& q) {
        asked->push_back(q);
        return answer(q);
      };
    t.Open();
    t.First();
    t.Delete();
    EXPECT_TRUE(t.IsEmpty());
  };
  std::vector<std::string> asked;
  rule();
  deleteRule(nullptr, &asked);
  rule();
  deleteRule([](const std::string&) { return false; }, &asked);
  // Two deletes have gone by, one with no handler and one answered with no, and neither may touch
  // the points.
  EXPECT_EQ(Points("0101701234"), 10);
  rule();
  deleteRule([](const std::string&) { return true; }, &asked);
  // The round without a handler adds nothing, so two questions are left from three deletes. Each
  // delete asks once, not once per member, and what it passes is the subgroup's id.
  EXPECT_EQ(asked, (std::vector<std::string>{sub, sub}));
  // 10 less the rule's 2.5 is 7.5. Had the two earlier rules also taken their share, 2.5 would be
  // left.
  EXPECT_EQ(Points("0101701234"), 7.5);
  EXPECT_EQ(Points("0202702345"), 7.5);
  EXPECT_EQ(Points("0303703456"), 10);
}

TEST_F(OREducation, AMemberHasOneMovementAStartDateOfKnownKindsAndGroups) {
  AddMember("0101701234");
  // The two codes are put under different group types on purpose: FLUT is known only as a kind and
  // A only as a group, so the cases below can swap them and expect a refusal.
  Add<_TTableGeGroups>({{"GroupType", "14"}, {"Group", "FLUT"}, {"Description", "Flutningur"}});
  Add<_TTableGeGroups>({{"GroupType", "15"}, {"Group", "A"}, {"Description", "Almennt"}});
  Add<_TTableORMemberMovements>(
      {{"Member", "0101701234"}, {"DateFrom", Date(2020, 1, 1)}, {"AType", "FLUT"}, {"Group", "A"}});
  struct Case {
    Values values;
    const char* message;
  };
  // The stored movement starts on 1 January 2020 and has no end. The same member and start are
  // refused, while a start on 1 February passes, so it is the start that must be new and not the
  // period. A group left blank is accepted.
  const Case cases[] = {
      {{{"Member", "0101701234"}, {"DateFrom", Date(2020, 2, 1)}, {"AType", "FLUT"}}, ""},
      {{{"Member", "0101701234"}, {"DateFrom", Date(2020, 1, 1)}}, "Þegar er til"},
      {{{"Member", "0101701234"}, {"DateFrom", Date(2020, 2, 1)}, {"DateTo", Date(2020, 1, 1)}},
       "má ekki vera stærri en"},
      {{{"Member", "0101701234"}}, "þarf að fylla út."},
      {{{"Member", "0101701234"}, {"DateFrom", Date(2020, 2, 1)}, {"AType", "A"}}, "A er ekki til."},
      {{{"Member", "0101701234"}, {"DateFrom", Date(2020, 2, 1)}, {"Group", "FLUT"}}, "FLUT er ekki til."},
      {{{"Member", "5555555555"}, {"DateFrom", Date(2020, 1, 1)}}, "er ekki til."},
  };
  for (const Case& c : cases) {
    const std::string message = Check<_TTableORMemberMovements>(c.values);
    if (*c.message == '\0')
      EXPECT_EQ(message, "");
    else
      EXPECT_NE(message.find(c.message), std::string::npos) << message << " / " << c.message;
  }
  // The stranger uses the stored movement's start date. The member differs, so it must not be
  // taken for a duplicate.
  EXPECT_EQ(Check<_TTableORMemberMovements>({{"Member", "5555555555"}, {"DateFrom", Date(2020, 1, 1)}})
                .find("Þegar er til"),
            std::string::npos);

  // The stored movement saves again; it shows its kind's and group's names and the member.
  _TTableORMemberMovements t(db_.get());
  t.Open();
  t.CRMPerson().SetActive(true);
  t.First();
  EXPECT_EQ(t.FieldByNameZv("ATypeDesc")->AsString(), "Flutningur");
  EXPECT_EQ(t.FieldByNameZv("GroupDesc")->AsString(), "Almennt");
  EXPECT_EQ(t.FieldByNameZv("Name")->AsString(), "Félagi 0101701234");
  EXPECT_EQ(t.FieldByNameZv("Member")->Viewid, IDTABLEORMEMBER);
  t.Edit();
  // Validating a stored movement finds the same member and start in the file, namely the row
  // itself, and that must not count as already there.
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Cancel();
  _TTableORMemberMovements customers(db_.get());
  // With this set ahead of Open, the Member field points to the customers' table instead of the
  // members' table seen on the first object.
  customers.UseCustomers = true;
  customers.Open();
  EXPECT_EQ(customers.FieldByNameZv("Member")->Viewid, IDTABLEARCUSTOMERS);
}

}  // namespace
}  // namespace zv::testing
