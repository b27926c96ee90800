// Writes through the tables, so that texts, names and links agree.
#include "tools/install/demo/or/education_and_meals.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/ge_groups.h"
#include "tables/or/me_payment_heads.h"
#include "tables/or/me_tables.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_point_rules.h"
#include "tables/or/or_registers.h"
#include "tools/install/demo/or/members_and_groups.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

using Values = std::vector<std::pair<const char*, std::string>>;

// Inserts and posts a row of the values (dates as packed numbers, amounts with a decimal point);
// answers its RecordId.
template <class T>
int32_t Add(TzvDefaultDatabase& db, const Values& values) {
  // Each call opens a table object of its own, so no row or state carries over from one call to
  // the next.
  T t(&db);
  t.Open();
  t.Insert();
  for (const auto& [name, value] : values) {
    // The name has to be a field of T, because the result is used at once.
    TzvField* f = t.FieldByNameZv(name);
    // The name of the field, not its type, picks the conversion. SubScriptionFromDate and NoDate
    // contain "Date" and are read as packed integers, Weight1 is read as a decimal, and HeadId
    // goes in as text. A new date or amount field whose name fits none of these tests would be set
    // as text.
    const std::string field = name;
    if (field.find("Date") != std::string::npos || field == "ValidForDays")
      f->SetAsInteger(std::stoi(value));
    else if (field.starts_with("Weight") || field == "RuleValue" || field == "TotalAmount")
      f->SetAsFloat(std::stod(value));  // the locale's decimal comma is no concern of the demo
    else
      f->SetAsString(value);
  }
  t.Post();
  // Read after Post, when the row has its id. A table without a RecordId field answers 0.
  TzvField* id = t.FieldByNameZv("RecordId");
  return id != nullptr ? id->AsInteger() : 0;
}

// Values holds only strings, so the packed number is written as digits, and Add turns it back with
// stoi.
std::string Date(int day, int month, int year) { return std::to_string(PackDayMounthYear(day, month, year)); }

// The LineId of the member subgroup of the code; 0 when there is none.
int32_t SubGroupLine(TzvDefaultDatabase& db, const std::string& code) {
  // Reads the rows in table order and stops at the first exact match, so with duplicate codes the
  // earliest line wins.
  _TTableORGroupline lines(&db);
  lines.Open();
  for (lines.First(); !lines.Eof(); lines.Next())
    if (lines.Obj().SubGroup->AsString() == code) return lines.Obj().LineId->AsInteger();
  return 0;
}

}  // namespace

void FillEducationAndMealsCompany(TzvDemoContext& context) {
  if (context.Company.CompanyId != "VH") return;
  TzvDefaultDatabase& db = context.Database;
  const int year = DateYear(MachineDate());

  // Courses, graduations and institutions come first because the education rows below quote their
  // codes.
  Add<_TTableORCourse>(db, {{"Course", "RAF"}, {"Description", "Rafvirkjun"}});
  Add<_TTableORCourse>(db, {{"Course", "MATR"}, {"Description", "Matreiðsla"}});
  Add<_TTableORGraduation>(db, {{"Graduation", "SV"}, {"Description", "Sveinspróf"}});
  Add<_TTableORGraduation>(db, {{"Graduation", "MP"}, {"Description", "Meistarapróf"}, {"Alias", "SV"}});
  Add<_TTableORInstitution>(db, {{"Number", "TS"}, {"Name", "Tækniskólinn"}, {"ZipCode", "105"},
                                 {"CountryCode", "IS"}, {"CommentText", "Samstarfsskóli félagsins"},
                                 {"InfoText", "Iðn- og tækninám"}});
  Add<_TTableORInstitution>(db, {{"Number", "MK"}, {"Name", "Menntaskólinn í Kópavogi"}, {"ZipCode", "200"},
                                 {"CountryCode", "IS"}, {"CommentText", "Hótel- og matvælaskólinn"},
                                 {"InfoText", "Matreiðslunám"}});
  // The two weights follow each other without a gap: in 2025 the weight would be 1 for all of 2023
  // and 1.5 from 1 January 2024, with no end date.
  Add<_TTableORCourseWeight>(db, {{"Course", "RAF"}, {"DateFrom", Date(1, 1, year - 2)},
                                  {"DateTo", Date(31, 12, year - 2)}, {"Weight1", "1"}});
  Add<_TTableORCourseWeight>(db, {{"Course", "RAF"}, {"DateFrom", Date(1, 1, year - 1)}, {"Weight1", "1.5"}});
  const char* courses[][3] = {{"9501", "RAF", "TS"}, {"9503", "MATR", "MK"}, {"9506", "RAF", "TS"}};
  // One draw per member varies the start year, while the end is 31 May two years back for all
  // three. The member numbers are fixed, so these members belong to the demo's earlier steps.
  for (const auto& [member, course, school] : courses)
    Add<_TTableORMemEducation>(db, {{"Member", member}, {"Course", course}, {"Institution", school},
                                    {"Graduation", "SV"},
                                    {"DateFrom", Date(1, 9, year - 6 - static_cast<int>(context.Draw(4)))},
                                    {"DateTo", Date(31, 5, year - 2)}});

  if (const int32_t golf = SubGroupLine(db, "GOLF"); golf != 0)
    Add<_TTableORMemberPointCalcRules>(db, {{"RuleType", "3"}, {"RuleValue", "10"},
                                            {"SubGroupID", std::to_string(golf)}, {"DateFrom", Date(1, 1, year)}});

  // The movement rows use FLUTN as their AType and ALM as their Group, so both groups are posted
  // before them. The first movement carries both codes, the second only the Group.
  Add<_TTableGeGroups>(db, {{"GroupType", "14"}, {"Group", "FLUTN"}, {"Description", "Flutningur milli félaga"}});
  Add<_TTableGeGroups>(db, {{"GroupType", "15"}, {"Group", "ALM"}, {"Description", "Almennur ferill"}});
  Add<_TTableORMemberMovements>(db, {{"Member", "9502"}, {"DateFrom", Date(1, 3, year - 1)}, {"AType", "FLUTN"},
                                     {"Group", "ALM"}, {"Description", "Flutti úr Eflingu"}});
  Add<_TTableORMemberMovements>(db, {{"Member", "9504"}, {"DateFrom", Date(1, 6, year - 1)}, {"Group", "ALM"},
                                     {"Description", "Nýr trúnaðarmaður"}});
  // Covers last year as a whole and is dated as printed on 15 January of this year.
  Add<_TTableORReportSample>(db, {{"NumberType", "1"}, {"Number", "9501"}, {"Period", std::to_string(year - 1)},
                                  {"PrintDate", Date(15, 1, year)}, {"PrintCount", "1"}});

  // Becomes the first customer with RecType 0 in the order of index 1. A row with an empty number
  // does not end the search, and if nothing matches the payer stays empty in the rows below.
  std::string payer;
  {
    _TTableARCustomer customers(&db);
    customers.Open();
    customers.SetIndexNumber(1);
    for (customers.First(); !customers.Eof() && payer.empty(); customers.Next())
      if (customers.Obj().RecType->AsInteger() == 0) payer = customers.Obj().Number->AsString();
  }
  // The ids chain downwards: the type's id goes into the group, and both ids go into the
  // subscription line and the day without service.
  const int32_t type = Add<_TTableMEGroupType>(db, {{"TheId", kDemoMealGroupType}, {"TheDescription", "Mataráskrift"}});
  const int32_t group = Add<_TTableMEGroupDataHead>(
      db, {{"GroupTypeRecordId", std::to_string(type)}, {"Number", "1"}, {"Name", "Hádegismatur"}});
  // The days are a bit mask: 62 is 2 + 4 + 8 + 16 + 32, one bit for each of five weekdays.
  Add<_TTableMEGroupDataLine>(db, {{"HeadId", std::to_string(group)}, {"GroupTypeRecordId", std::to_string(type)},
                                   {"MemberNumber", kDemoMealMember}, {"MemberName", "Sigríður Pálsdóttir"},
                                   {"SubScriptionPay", payer}, {"SubScriptionFromDate", Date(1, 1, year)},
                                   {"ValidForDays", "62"}});
  Add<_TTableMeNoDate>(db, {{"NoDate", Date(17, 6, year)}, {"GroupTypeRecordId", std::to_string(type)},
                            {"GroupRecordId", std::to_string(group)}, {"Description", "Þjóðhátíðardagurinn"}});
  Add<_TTableMeAllergies>(db, {{"MemberNumber", kDemoMealMember}, {"AllergyId", "GLÚTEN"},
                               {"Description", "Glútenóþol"}, {"Open", "1"}});
  // The first round writes the open journal for month 2, the second the posted journal for month
  // 1. One set of values serves both because the two pairs of tables share these field names.
  for (bool posted : {false, true}) {
    const Values head{{"Customer", payer},
                      {"Description", posted ? "Greiðslur janúar" : "Greiðslur febrúar"},
                      {"FixedMonth", posted ? "1" : "2"},
                      {"FixedYear", std::to_string(year)},
                      {"TotalAmount", "12000"}};
    const int32_t id = posted ? Add<_TTableMEPostedPaymentHead>(db, head) : Add<_TTableMEPaymentHead>(db, head);
    const Values line{{"HeadId", std::to_string(id)}, {"MemberNumber", kDemoMealMember},
                      {"MemberName", "Sigríður Pálsdóttir"}};
    // Used as a statement to pick the table; the line's own id is not needed. The id of the head
    // has to come from the matching table, so both choices test the same flag.
    posted ? Add<_TTableMEPostedPaymentLine>(db, line) : Add<_TTableMEPaymentLine>(db, line);
  }
}

}  // namespace zv
