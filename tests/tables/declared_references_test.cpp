// Every reference the table layouts declare (a field naming a record of another register): it names
// a key of a declared register, and one user deleting the record while another writes a row naming
// it, past its validation, leaves no row naming a record that is gone; a row naming no record,
// posted without its validation, is written as before. The walks go over the declarations; each
// needs a case here that makes the record and fills the rest of a valid row. The walk over the
// references the fields' views give runs on the demo installation instead, its rows and records
// copied from the demo's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "dataset/variant.h"
#include "engine/field_data_type.h"
#include "engine/record_references.h"
#include "engine/table_ids.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/employee_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/project_lookups.h"
#include "tables/base/head_line_base.h"
#include "tables/base/higher_modules.h"
#include "tables/em/em_least_tables.h"
#include "tables/in/in_items.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pr/pr_journals.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "tables/modules.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/run_sample.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

constexpr int32_t kCourseGroupType = 21;

// The layout declared for a table id; none when no module declares one.
const TzvTableLayout* LayoutOf(int32_t tableId) {
  for (const TzvTableLayout* layout : DeclaredLayouts())
    if (layout->TableId == tableId) return layout;
  return nullptr;
}

// What a reference's walk needs of its register and its rows: the data the rows' validation asks
// for besides the record (made when not there yet), the record of `key` (made each round), and the rest of a valid
// row naming it.
struct TReferenceCase {
  std::function<void(TzvDefaultDatabase& db)> Ground;
  std::function<void(TzvDefaultDatabase& db, const std::string& key)> MakeRecord;
  std::function<void(TzvTable& row, const std::string& key)> FillRow;  // key: of the record the row names
  const char* Missing;  // the rule's words for a row naming a record that is not there
  const char* InUse = "";  // the delete's words while a row names the record; none: it takes the rows
  // Opens the rows' table ready for an insert of a row naming `key` (a line under its head); none:
  // the table alone.
  std::function<std::shared_ptr<TzvTable>(TzvDefaultDatabase& db, int32_t tableId, const std::string& key)> OpenRows =
      nullptr;
  // The key of the round's record, for a register whose key is short; none: one made of the
  // table, field and round.
  std::function<std::string(int round)> Key = nullptr;
  // A value of the naming field that names no record of the register.
  const char* Nothing = "NONE";
};

// Keys of `letter` and the round's two digits (a payroll year holds four characters).
std::function<std::string(int)> ShortKey(char letter) {
  return [letter](int round) { return letter + std::to_string(100 + round).substr(1); };
}

// Keys that are record ids: `base` and the round.
std::function<std::string(int)> IdKey(int base) {
  return [base](int round) { return std::to_string(base + round); };
}

// The rows' table of `tableId` opened by the case for a row naming `key`.
std::shared_ptr<TzvTable> OpenRows(const TReferenceCase& c, TzvDefaultDatabase& db, int32_t tableId,
                                   const std::string& key) {
  if (c.OpenRows) return c.OpenRows(db, tableId, key);
  return OpenHigherTable(&db, tableId, "test");
}

// A station's row of the case naming `key` in `field`: filled while the other station gets ready,
// validated and posted once both are.
void PostRowNaming(const TReferenceCase& c, TzvDefaultDatabase& db, int32_t tableId, const char* field,
                   const std::string& key, const std::function<void()>& together) {
  std::shared_ptr<TzvTable> row = OpenRows(c, db, tableId, key);
  row->Insert();
  c.FillRow(*row, key);
  row->FieldByNameZv(field)->SetAsString(key);
  together();
  row->Validate(nullptr);
  row->Post();
}

// Nothing to make besides the record.
void NoGround(TzvDefaultDatabase&) {}

// A record of the register `tableId` whose key `field` is `key`, written without its validation.
std::function<void(TzvDefaultDatabase&, const std::string&)> Record(int32_t tableId, const char* field) {
  return [tableId, field](TzvDefaultDatabase& db, const std::string& key) {
    std::unique_ptr<TzvTable> t = OpenHigherTable(&db, tableId, "test");
    t->Insert();
    t->FieldByNameZv(field)->SetAsString(key);
    t->Post();
  };
}

// A head of the register `tableId` whose record id is the key (a number), written without its
// validation, with each field set to its value and `own` (a field unique to the head) to the key.
std::function<void(TzvDefaultDatabase&, const std::string&)> Head(int32_t tableId,
                                                                  std::vector<std::pair<const char*, const char*>> values,
                                                                  const char* own = nullptr) {
  return [tableId, values, own](TzvDefaultDatabase& db, const std::string& key) {
    std::unique_ptr<TzvTable> t = OpenHigherTable(&db, tableId, "test");
    t->Insert();
    t->FieldByNameZv("RecordId")->SetAsInteger(std::stoi(key));
    for (const auto& [field, value] : values) t->FieldByNameZv(field)->SetAsString(value);
    if (own != nullptr) t->FieldByNameZv(own)->SetAsString("H" + key);
    t->Post();
  };
}

// The rest of a valid row: `field` set to `value`.
std::function<void(TzvTable&, const std::string&)> Set(const char* field, const char* value) {
  return [field, value](TzvTable& row, const std::string&) { row.FieldByNameZv(field)->SetAsString(value); };
}

// The rest of a valid row: each field set to its value, and `own` (a field unique to the row) to
// the key of the record it names.
std::function<void(TzvTable&, const std::string&)> SetAll(std::vector<std::pair<const char*, const char*>> values,
                                                           const char* own = nullptr) {
  return [values, own](TzvTable& row, const std::string& key) {
    for (const auto& [field, value] : values) row.FieldByNameZv(field)->SetAsString(value);
    if (own != nullptr) row.FieldByNameZv(own)->SetAsString(key);
  };
}

// A stored value without the padding of a right-justified field.
std::string Unpadded(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

void Course(TzvDefaultDatabase& db, const std::string& code) {
  _TTableEMCourses t(&db);
  t.Open();
  t.Insert();
  t.FieldByNameZv("Courses")->SetAsString(code);
  t.FieldByNameZv("Description")->SetAsString("Námskeið " + code);
  t.Post();
}

void Item(TzvDefaultDatabase& db, const std::string& code) {
  _TTableINItems item(&db);
  item.Open();
  item.Insert();
  item.Obj().ItemCode->SetAsString(code);
  item.Obj().Description->SetAsString("Námskeiðsgjald");
  item.Obj().UnitCode->SetAsString("stk");
  item.Post();
}

// Made once, whichever case asks first: the item FEE, the course WALK and the semester H24.
void CourseGround(TzvDefaultDatabase& db) {
  if (ItemExists(db, "FEE", false)) return;
  Item(db, "FEE");
  Course(db, "WALK");
  TzvTable& groups = db.SharedTable(IDTABLEGEGROUPS);
  groups.Insert();
  groups.FieldByNameZv("GroupType")->SetAsInteger(kCourseGroupType);
  groups.FieldByNameZv("Group")->SetAsString("H24");
  groups.FieldByNameZv("Description")->SetAsString("Haust");
  groups.Post();
}

// Made once, whichever case asks first: the payroll year 2026, the general payment code 300, the
// ledger account 5010, the employee W1 and a payroll journal.
void PayrollGround(TzvDefaultDatabase& db) {
  if (GLAccountExists(db, "5010", false)) return;
  Record(IDTABLEPRYEAR, "Year")(db, "2026");
  Record(IDTABLEGEEMPLOYEES, "Number")(db, "W1");
  Record(IDTABLEPRGENERALPAYMENTCODES, "Code")(db, "300");
  Record(IDTABLEGLCHARTOFACCOUNTS, "Number")(db, "5010");
  _TTablePrJournalHead journal(&db);
  journal.Open();
  journal.Insert();
  journal.FieldByNameZv("Description")->SetAsString("Mars");
  journal.Post();
}

// A journal line of the payment code 300, numbered in its head by the key of its employee.
void JournalLine(TzvTable& row, const std::string& key) {
  row.FieldByNameZv("GeneralPaymentCode")->SetAsString("300");
  row.FieldByNameZv("SequenceNumber")->SetAsInteger(static_cast<int32_t>(std::hash<std::string>{}(key) % 1000000));
}

// The payroll journal's lines, under the journal made by PayrollGround.
std::shared_ptr<TzvTable> JournalLines(TzvDefaultDatabase& db, int32_t, const std::string&) {
  struct TLines {
    _TTablePrJournalHead Head;
    _TTablePrJournalLine Lines;
    explicit TLines(TzvDefaultDatabase& db) : Head(&db), Lines(&db) {}
  };
  auto lines = std::make_shared<TLines>(db);
  lines->Head.Open();
  lines->Lines.Open();
  lines->Head.First();
  lines->Lines.ActiveMaster(&lines->Head);
  return {lines, &lines->Lines};
}

// The job WALK and the labour item WORK that a project rate names.
void ProjectGround(TzvDefaultDatabase& db) {
  if (PjJobExists(db, "WALK", false)) return;
  Record(IDTABLEPJJOB, "Number")(db, "WALK");
  _TTableINItems item(&db);
  item.Open();
  item.Insert();
  item.Obj().ItemCode->SetAsString("WORK");
  item.Obj().Description->SetAsString("Vinna");
  item.Obj().UnitCode->SetAsString("klst");
  item.FieldByNameZv("ItemClass")->SetAsInteger(_cbLaborItem);
  item.Post();
}

// A time journal of the employee `key` over March 2026, written without its validation.
void ProjectJournal(TzvDefaultDatabase& db, const std::string& key) {
  _TTablePjJournalHead journal(&db);
  journal.Open();
  journal.Insert();
  journal.FieldByNameZv("JournalCode")->SetAsInteger(0);
  journal.FieldByNameZv("EmployeeNumber")->SetAsString(key);
  journal.FieldByNameZv("JournalDateFrom")->SetAsDate(PackDayMounthYear(1, 3, 2026));
  journal.FieldByNameZv("JournalDateTo")->SetAsDate(PackDayMounthYear(31, 3, 2026));
  journal.Post();
}

// Made once, whichever case asks first: the started job LINE that a project journal line is of, and
// a journal of NONE (no employee on record) for a line naming none.
void ProjectLineGround(TzvDefaultDatabase& db) {
  if (PjJobExists(db, "LINE", false)) return;
  _TTablePJJob job(&db);
  job.Open();
  job.Insert();
  job.FieldByNameZv("Number")->SetAsString("LINE");
  job.FieldByNameZv("JobStatus")->SetAsInteger(1);
  job.Post();
  ProjectJournal(db, "NONE");
}

// The employee `key` and a journal of his: a line asks its employee against its journal's.
void EmployeeWithJournal(TzvDefaultDatabase& db, const std::string& key) {
  Record(IDTABLEGEEMPLOYEES, "Number")(db, key);
  ProjectJournal(db, key);
}

// A time line on the job LINE dated within its journal.
void ProjectLine(TzvTable& row, const std::string&) {
  row.FieldByNameZv("JobNumber")->SetAsString("LINE");
  row.FieldByNameZv("JournalDate")->SetAsDate(PackDayMounthYear(15, 3, 2026));
}

// The project journal lines under the journal of the employee `key`.
std::shared_ptr<TzvTable> ProjectJournalLines(TzvDefaultDatabase& db, int32_t, const std::string& key) {
  struct TLines {
    _TTablePjJournalHead Head;
    _TTablePjJournalLine Lines;
    explicit TLines(TzvDefaultDatabase& db) : Head(&db), Lines(&db) {}
  };
  auto lines = std::make_shared<TLines>(db);
  lines->Head.Open();
  lines->Lines.Open();
  for (lines->Head.First(); !lines->Head.Eof(); lines->Head.Next())
    if (Unpadded(lines->Head.FieldByNameZv("EmployeeNumber")->AsString()) == key) break;
  lines->Lines.ActiveMaster(&lines->Head);
  return {lines, &lines->Lines};
}

// A job numbered by `prefix` and the key of the employee it names.
std::function<void(TzvTable&, const std::string&)> JobOf(const char* prefix) {
  return [prefix](TzvTable& row, const std::string& key) { row.FieldByNameZv("Number")->SetAsString(prefix + key); };
}

// The account period 2024 that a budget row is of.
void BudgetGround(TzvDefaultDatabase& db) {
  if (!AccountPeriodExists(db, "2024", false)) Record(IDTABLEGEACCOUNTPERIODS, "PeriodId")(db, "2024");
}

// A budget of 2024 on a posting account.
void BudgetRow(TzvTable& row, const std::string&) {
  row.FieldByNameZv("AccountPeriod")->SetAsString("2024");
  row.FieldByNameZv("BudgetLevel")->SetAsInteger(_cbAccounts);
}

// The cases, by the naming table's id and its naming field.
const std::map<std::pair<int32_t, std::string>, TReferenceCase>& Cases() {
  static const std::map<std::pair<int32_t, std::string>, TReferenceCase> cases = {
      {{IDTABLEEMCOURSESEMESTER, "Course"},
       {CourseGround, Course, Set("Group", "H24"),
        "Námskeið er ekki til."}},
      {{IDTABLEEMCOURSEMATERIAL, "Course"},
       {CourseGround, Course, SetAll({{"Group", "H24"}, {"ItemCode", "FEE"}}),
        "Námskeið er ekki til."}},
      {{IDTABLEEMCOURSEMATERIAL, "ItemCode"},
       {CourseGround, Item, SetAll({{"Course", "WALK"}, {"Group", "H24"}}),
        "Vörunúmer er ekki til."}},
      {{IDTABLEPREMPLOYEEPENSIONFUND, "PensionFund"},
       {NoGround, Record(IDTABLEPRPENSIONFUNDHEAD, "Number"), Set("Employee", "E1"),
        "Númer á lífeyrissjóð finnst ekki.", "er skráður á launþega"}},
      {{IDTABLEPREMPLOYEELABOURUNION, "LabourUnion"},
       {NoGround, Record(IDTABLEPRLABOURUNIONHEAD, "Number"), Set("Employee", "E1"),
        "Númer á stéttarfélagi finnst ekki.", "er skráð á launþega"}},
      {{IDTABLEGEEMPLOYEESCONTACTS, "Employee"},
       {NoGround, Record(IDTABLEGEEMPLOYEES, "Number"), Set("Number", "1"), "er ekki til."}},
      {{IDTABLEGESALESPERSONS, "Employee"},
       {NoGround, Record(IDTABLEGEEMPLOYEES, "Number"), SetAll({{"NameOnSalesOrders", "Sala"}}, "Number"),
        "er ekki til", "tengist við"}},
      {{IDTABLEPRJOURNALLINE, "Employee"},
       {PayrollGround, Record(IDTABLEGEEMPLOYEES, "Number"), JournalLine, "er ekki til", "tengist við",
        JournalLines}},
      {{IDTABLEPROPENINGSALDOLEAVE, "Employee"},
       {NoGround, Record(IDTABLEGEEMPLOYEES, "Number"), SetAll({}), "Launþegi ekki til í launþegaskrá.",
        "tengist við"}},
      {{IDTABLEPROPENINGSALDOOTHER, "Employee"},
       {PayrollGround, Record(IDTABLEGEEMPLOYEES, "Number"), Set("Year", "2026"),
        "Launþegi ekki til í launþegaskrá.", "tengist við"}},
      {{IDTABLEPROPENINGSALDOOTHER, "Year"},
       {PayrollGround, Record(IDTABLEPRYEAR, "Year"), Set("Employee", "W1"), "Launaár er ekki til.", "er í notkun",
        nullptr, ShortKey('O')}},
      {{IDTABLEPROPENINGSALDOTRGJALD, "Year"},
       {NoGround, Record(IDTABLEPRYEAR, "Year"), SetAll({}), "Launaár er ekki til.", "er í notkun", nullptr,
        ShortKey('T')}},
      {{IDTABLEPRTRGJALDDIMENSION1, "Year"},
       {NoGround, Record(IDTABLEPRYEAR, "Year"), SetAll({}), "Innslegið launaár er ekki til.", "er í notkun",
        nullptr, ShortKey('D')}},
      {{IDTABLEPRPAYMENTCODEACCOUNT, "EmployeeNumber"},
       {PayrollGround, Record(IDTABLEGEEMPLOYEES, "Number"), Set("DebetAccount", "5010"), "finnst ekki"}},
      {{IDTABLEGLBUDGET, "AccountNumber"},
       {BudgetGround, Record(IDTABLEGLCHARTOFACCOUNTS, "Number"), BudgetRow, "finnst ekki í bókhaldslyklaskrá"}},
      {{IDTABLEGLDIMACCOUNT, "AccountNumber"},
       {NoGround, Record(IDTABLEGLCHARTOFACCOUNTS, "Number"), Set("Dim", "10"), "eytt af öðrum notanda"}},
      {{IDTABLEGLACCOUNTMAPPING, "ZVAccountNumber"},
       {NoGround, Record(IDTABLEGLCHARTOFACCOUNTS, "Number"), Set("ForeignAccountNumber", "F-1"),
        "eytt af öðrum notanda"}},
      {{IDTABLEPJTAXCODES, "Employee"},
       {ProjectGround, Record(IDTABLEGEEMPLOYEES, "Number"),
        SetAll({{"JobNumber", "WALK"}, {"ItemCodeForDayTime", "WORK"}}), "Starfsmaður er ekki til.", "tengist við"}},
      {{IDTABLEPJJOURNALLINE, "EmployeeNumber"},
       {ProjectLineGround, EmployeeWithJournal, ProjectLine, "Starfsmaður er ekki til.", "tengist við",
        ProjectJournalLines}},
      {{IDTABLEPJJOB, "Owner"},
       {NoGround, Record(IDTABLEGEEMPLOYEES, "Number"), JobOf("O"), "finnst ekki í starfsmannaskrá.",
        "tengist við"}},
      {{IDTABLEPJJOB, "Supervisor"},
       {NoGround, Record(IDTABLEGEEMPLOYEES, "Number"), JobOf("S"), "finnst ekki í starfsmannaskrá.",
        "tengist við"}},
      {{IDTABLEPJJOB, "Worker"},
       {NoGround, Record(IDTABLEGEEMPLOYEES, "Number"), JobOf("W"), "finnst ekki í starfsmannaskrá.",
        "tengist við"}},
      {{IDTABLECOMPANYGROUPLINES, "HeadId"},
       {NoGround, Head(IDTABLECOMPANYGROUPHEADS, {}, "CompanyGroupId"), Set("ItemId", "VH"),
        "eytt af öðrum notanda", "", nullptr, IdKey(9000), "999999"}},
      {{IDTABLECUSTMISC, "CustNumber"},
       {NoGround, Record(IDTABLECUSTCODES, "CustNumber"), Set("MiscType", "1"), "eytt af öðrum notanda"}},
      {{IDTABLECUSTOMEXPORTMISC, "CustNumber"},
       {NoGround, Record(IDTABLECUSTOMEXPORTCODES, "CustNumber"), Set("MiscType", "1"), "eytt af öðrum notanda"}},
      {{IDTABLEPRBANKTRANSDETAILS, "HeadId"},
       {NoGround, Head(IDTABLEPRBANKTRANSACTIONRECORDS, {{"Employee", "41"}}),
        SetAll({{"SequenceNumber", "1"}, {"PaymentCode", "100"}}), "eytt af öðrum notanda", "", nullptr, IdKey(9100),
        "999999"}},
      {{IDTABLEDOTRANSACTIONS, "Supporter"},
       {NoGround, Record(IDTABLEDOSUPPORTERS, "IdNumber"), SetAll({{"Fund", "SJ"}}), "eytt af öðrum notanda",
        "The supporter has transactions"}},
      {{IDTABLEORMEMBERFEETRANS, "BatchKey"},
       {NoGround, Record(IDTABLEORMEMBERFEE, "BatchKey"), Set("HeadId", "1"), "er ekki til",
        "Viðkomandi hefur greiðsluhreyfingar.", nullptr, IdKey(8200), "999999"}},
      {{IDTABLEORFEEHEADISSUE, "FeeHeadNumber"},
       {NoGround, Record(IDTABLEORFEEHEAD, "Number"), Set("Issue", "202601"), "eytt af öðrum notanda",
        "á hreyfingar eða tengdur við skrár"}},
  };
  return cases;
}

// The references walked by the test of rows naming a record (held_references_test.cpp), each with
// its register's own delete words.
bool WalkedWithTheirDelete(int32_t tableId, const std::string& field) {
  static const std::pair<int32_t, const char*> walked[] = {
      {IDTABLEGLTRANSACTIONS, "Account"},          {IDTABLEAPTRANSACTIONS, "Vendor"},
      {IDTABLEORAPPLICATIONHEAD, "Grant"},         {IDTABLEORAPPLICATIONLINE, "HeadId"},
      {IDTABLEORGRANTRULELINE, "HeadId"},          {IDTABLEORGRANTRULEACCUMULATEDRIGHT, "HeadId"},
  };
  for (const auto& [id, name] : walked)
    if (id == tableId && field == name) return true;
  return false;
}

class DeclaredReferences : public test::InstallationTest {
protected:
  // The country's lists as the stations connect to them.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DeclaredReferences, EveryReferenceNamesAKeyOfADeclaredRegisterAndHasAWalkCase) {
  int declared = 0;
  for (const TzvTableLayout* layout : DeclaredLayouts()) {
    for (const TzvReferenceDecl& r : layout->References) {
      ++declared;
      SCOPED_TRACE(std::string(layout->PhysicalName) + "." + r.Field);
      const TzvTableLayout* named = LayoutOf(r.TableId);
      ASSERT_NE(named, nullptr) << "the register named has no declared layout";
      ASSERT_LT(static_cast<size_t>(r.Index), named->Keys.size());
      size_t fields = 0;
      for (const char* k : r.Key) fields += k != nullptr ? 1 : 0;
      EXPECT_LE(std::max<size_t>(fields, 1), named->Keys[static_cast<size_t>(r.Index)].Segments().size());
      EXPECT_EQ(ReferencedByIndex(r.TableId), r.Index) << "every reference to one register uses one key";
      EXPECT_TRUE(Cases().contains({layout->TableId, r.Field}) || WalkedWithTheirDelete(layout->TableId, r.Field))
          << "no walk case";
    }
  }
  EXPECT_GT(declared, 0);
}

// Every reference the engine holds, from the declarations and the fields' views of every table,
// names a key of a declared register, its fields making that key in its order.
TEST_F(DeclaredReferences, EveryHeldReferenceNamesAKeyOfItsRegister) {
  const std::vector<TzvHeldReference> held = HeldReferences(*db_);
  int fromViews = 0;
  for (const TzvHeldReference& r : held) {
    SCOPED_TRACE(std::to_string(r.SourceTableId) + "." + r.Field + " -> " + std::to_string(r.TargetTableId));
    const TzvTableLayout* named = LayoutOf(r.TargetTableId);
    ASSERT_NE(named, nullptr);
    ASSERT_LT(static_cast<size_t>(r.Index), named->Keys.size());
    EXPECT_LE(r.Fields.size(), named->Keys[static_cast<size_t>(r.Index)].Segments().size());
    EXPECT_NE(std::find(r.Fields.begin(), r.Fields.end(), r.Field), r.Fields.end());
    fromViews += r.FromView ? 1 : 0;
    if (std::getenv("ZV_LIST_REFERENCES") != nullptr)
      std::printf("%s %d.%s -> %d/%d\n", r.FromView ? "view" : "decl", r.SourceTableId, r.Field.c_str(),
                  r.TargetTableId, r.Index);
  }
  const TzvReferenceFigures f = ReferenceFigures();
  std::printf("tables %d, views naming a register %d, declared %d, held from views %d, excused %d, "
              "unguarded %d, no key %d\n",
              f.Tables, f.FromViews, f.Declared, f.HeldFromViews, f.Excused, f.Unguarded, f.NoKey);
  EXPECT_EQ(fromViews, f.HeldFromViews);
  EXPECT_GT(f.HeldFromViews, 0);
}

// A declaration takes nothing away that a row's rule allows: a row naming no record of the
// register, posted without its validation (a module's own write), is written as before.
TEST_F(DeclaredReferences, ARowPostedWithoutItsValidationNamingNoRecordIsWrittenAsBefore) {
  for (const TzvTableLayout* layout : DeclaredLayouts()) {
    for (const TzvReferenceDecl& r : layout->References) {
      SCOPED_TRACE(std::string(layout->PhysicalName) + "." + r.Field);
      const auto found = Cases().find({layout->TableId, r.Field});
      if (found == Cases().end()) continue;  // said by the test above
      found->second.Ground(*db_);
      const std::string nothing = found->second.Nothing;
      std::shared_ptr<TzvTable> row = OpenRows(found->second, *db_, layout->TableId, nothing);
      row->Insert();
      found->second.FillRow(*row, nothing);
      row->FieldByNameZv(r.Field)->SetAsString(nothing);
      EXPECT_NO_THROW(row->Post());
      int stored = 0;
      for (row->First(); !row->Eof(); row->Next()) stored += Unpadded(row->FieldByNameZv(r.Field)->AsString()) == nothing;
      EXPECT_EQ(stored, 1);
    }
  }
}

// One user deletes the record while another writes a row naming it, past its validation, both at
// once: the row is refused in its rule's words or written before the delete (which takes it with
// the record or refuses in words), and no row is left naming a record that is gone.
TEST_F(DeclaredReferences, ARecordDeletedWhileAnotherUserWritesARowNamingItLeavesNoRowNamingIt) {
  for (const TzvTableLayout* layout : DeclaredLayouts()) {
    for (const TzvReferenceDecl& r : layout->References) {
      const std::string name = std::string(layout->PhysicalName) + "." + r.Field;
      SCOPED_TRACE(name);
      const auto found = Cases().find({layout->TableId, r.Field});
      if (found == Cases().end()) continue;  // said by the test above
      const TReferenceCase& c = found->second;
      c.Ground(*db_);
      auto key = [&](int round) {
        if (c.Key) return c.Key(round);
        return "R" + std::to_string(layout->TableId % 1000) + r.Field[0] + std::to_string(round);
      };
      auto count = [&](int round) {
        std::unique_ptr<TzvTable> rows = OpenHigherTable(db_.get(), layout->TableId, "test");
        int n = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) n += Unpadded(rows->FieldByNameZv(r.Field)->AsString()) == key(round);
        return n;
      };
      const TTwoUserRounds rounds = RunTwoUserRounds(
          dir_ / name, TwoUserRounds(),
          {.Prepare = [&](int round) { c.MakeRecord(*db_, key(round)); },
           .Station =
               [&](int round, int station, const std::function<void()>& together) {
                 auto db = Connect(station == 0 ? "anna" : "bjorn");
                 try {
                   if (station == 0) {
                     std::unique_ptr<TzvTable> records = OpenHigherTable(db.get(), r.TableId, "test");
                     records->SetIndexNumber(r.Index);
                     if (!records->Findkey({Variant(key(round))})) return 4;
                     together();
                     records->Delete();
                     return 0;
                   }
                   PostRowNaming(c, *db, layout->TableId, r.Field, key(round), together);
                   return 0;
                 } catch (const std::exception& e) {
                   return StationRefusal(*db, e, station == 1 ? c.Missing : c.InUse, station, round, name);
                 }
               },
           .Check = [&](int round, int first, int second) -> std::string {
             std::unique_ptr<TzvTable> records = OpenHigherTable(db_.get(), r.TableId, "test");
             records->SetIndexNumber(r.Index);
             const bool there = records->Findkey({Variant(key(round))});
             const int left = count(round);
             if ((first == 0 || first == 1) && (second == 0 || second == 1) && (there || left == 0)) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(left) + " rows left naming " + (there ? "the record" : "a record that is gone");
           }});
      EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
    }
  }
}


// The holds a row's post takes, in the order taken: the register and the key's first value.
std::vector<std::pair<int32_t, std::string>>& TakenHolds() {
  static std::vector<std::pair<int32_t, std::string>> taken;
  return taken;
}

// Two records of one register named by two fields of a row are held in the order of their keys,
// whichever field names which: an activity founded by one employee and supervised by another, and
// another user's with the two the other way round, take the two employees in one order (before,
// each took its own fields' order, and the two could close a circle of waits).
TEST_F(DeclaredReferences, TheRecordsARowNamesAreHeldByRegisterThenKeyWhicheverFieldNamesThem) {
  // Rows naming an employee share his hold: the order is the same.
  static TzvHoldResult (*real)(TzvTable&, int32_t, int, const std::vector<Variant>&) = gRecordHold.Share;
  ASSERT_NE(real, nullptr);
  for (const char* employee : {"Q71", "Q72"}) Record(IDTABLEGEEMPLOYEES, "Number")(*db_, employee);
  const std::pair<const char*, const char*> rows[] = {{"Q72", "Q71"}, {"Q71", "Q72"}};
  for (const auto& [founder, supervisor] : rows) {
    SCOPED_TRACE(std::string(founder) + " / " + supervisor);
    TakenHolds().clear();
    gRecordHold.Share = [](TzvTable& t, int32_t id, int index, const std::vector<Variant>& key) {
      if (id == IDTABLEGEEMPLOYEES) TakenHolds().emplace_back(id, Unpadded(key.at(0).ToString()));
      return real(t, id, index, key);
    };
    std::unique_ptr<TzvTable> row = OpenHigherTable(db_.get(), IDTABLEGEACTIVITY, "test");
    row->Insert();
    row->FieldByNameZv("Founder")->SetAsString(founder);
    row->FieldByNameZv("Supervisor")->SetAsString(supervisor);
    try {
      row->Post();
    } catch (...) {
      gRecordHold.Share = real;
      throw;
    }
    gRecordHold.Share = real;
    const std::vector<std::pair<int32_t, std::string>> inOrder = {{IDTABLEGEEMPLOYEES, "Q71"},
                                                                  {IDTABLEGEEMPLOYEES, "Q72"}};
    EXPECT_EQ(TakenHolds(), inOrder);
    row->Delete();
  }
}

// The words of a row whose record the user it waited for deleted.
constexpr const char* kDeletedWords = "Skjalinu hefur verið eytt af öðrum notanda.";
// The words of a new key refused while posted rows name the record by the old one (their
// reference keeps the key).
constexpr const char* kKeptKeyWords = "og því má ekki breyta lyklinum.";
// The words of a wait refused (it closed a circle, or ran out): the user's work is rolled back whole.
constexpr const char* kHeldWords = "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund.";

// The field of the register `tableId` that its key `index` is made of, when that key is one field
// and a post may change it; none otherwise.
const char* ChangeableKeyField(int32_t tableId, int index) {
  const TzvTableLayout* layout = LayoutOf(tableId);
  if (layout == nullptr || index < 0 || static_cast<size_t>(index) >= layout->Keys.size()) return nullptr;
  const TzvKeyDecl& key = layout->Keys[static_cast<size_t>(index)];
  if ((key.Flags & kdModifiable) == 0 || key.Segments().size() != 1 || key.Segments()[0].IsPart()) return nullptr;
  return key.Segments()[0].Field;
}

// Every register whose key a post may change while rows of other registers name its records by
// that key (declared, or by a field's view): each reference names fields of its own table, and its
// rows either keep the key (the change is refused while they exist) or go with it.
TEST_F(DeclaredReferences, EveryReferenceNamingAChangeableKeyMovesItsRowsOrKeepsTheKey) {
  int registers = 0, moved = 0, kept = 0, fromViews = 0;
  for (const TzvTableLayout* layout : DeclaredLayouts()) {
    const int index = ReferencedByIndex(layout->TableId);
    if (index < 0 || (layout->Keys[static_cast<size_t>(index)].Flags & kdModifiable) == 0) continue;
    ++registers;
    for (const TzvHeldReference& r : ReferencesNaming(*db_, layout->TableId)) {
      SCOPED_TRACE(std::to_string(r.SourceTableId) + "." + r.Field + " -> " + layout->PhysicalName);
      const TzvTableLayout* rows = LayoutOf(r.SourceTableId);
      ASSERT_NE(rows, nullptr);
      EXPECT_FALSE(r.Fields.empty());
      for (const std::string& f : r.Fields) EXPECT_GE(LayoutFieldIndex(*rows, f.c_str()), 0) << f;
      EXPECT_EQ(r.Index, index);
      (r.KeepsKey ? kept : moved) += 1;
      fromViews += r.FromView ? 1 : 0;
    }
  }
  std::printf("registers whose key a post may change, named by it: %d; references naming them %d (%d from views): "
              "%d moved with the key, %d keep it\n",
              registers, moved + kept, fromViews, moved, kept);
  EXPECT_GT(kept, 0);
  EXPECT_GT(moved, 0);
}

// A station's answer for a write refused: 1 when the message holds one of `words`, else as
// StationRefusal finds it.
int RefusedInOneOf(TzvDefaultDatabase& db, const std::exception& e, std::initializer_list<const char*> words,
                   int station, int round, const std::string& name) {
  for (const char* w : words)
    if (*w != 0 && std::string(e.what()).find(w) != std::string::npos) return StationRefusal(db, e, w, station, round);
  return StationRefusal(db, e, "", station, round, name);
}

// One user gives a record a new key while another posts a row naming the old one, past its
// validation, both at once: the row is written first and goes with the key, or is refused in words
// (its rule finds no record, or the record it waited for has the key no more). No row is left
// naming the old key, and a row taken names the record's key.
TEST_F(DeclaredReferences, AKeyChangedWhileAnotherUserWritesARowNamingTheOldKeyLeavesNoRowUnderIt) {
  int pairs = 0, walked = 0, readOnly = 0;
  // Every 6th pair a run (ZV_KEY_WALK_SAMPLE=1: every pair): each station's first key change reads
  // every table's fields' views, some seconds on the sanitizer build.
  const test::TRunSample sample("ZV_KEY_WALK_SAMPLE", "ZV_KEY_WALK_SEED", "Key changes", 6);
  for (const TzvTableLayout* layout : DeclaredLayouts()) {
    for (const TzvReferenceDecl& r : layout->References) {
      const char* keyField = ChangeableKeyField(r.TableId, r.Index);
      const auto found = Cases().find({layout->TableId, r.Field});
      if (keyField == nullptr || found == Cases().end()) continue;
      const std::string name = std::string(layout->PhysicalName) + "." + r.Field + " (new key)";
      SCOPED_TRACE(name);
      const TReferenceCase& c = found->second;
      c.Ground(*db_);
      auto key = [&](int round) {
        if (c.Key) return c.Key(round);
        return "K" + std::to_string(layout->TableId % 1000) + r.Field[0] + std::to_string(round);
      };
      {
        // A key field the register keeps read-only once the record is stored (a tariff code) is no
        // key a post changes.
        c.MakeRecord(*db_, key(99));
        std::unique_ptr<TzvTable> records = OpenHigherTable(db_.get(), r.TableId, "test");
        records->SetIndexNumber(r.Index);
        ASSERT_TRUE(records->Findkey({Variant(key(99))}));
        records->Edit();
        const bool fixed = records->FieldByNameZv(keyField)->ReadOnly();
        records->Cancel();
        if (fixed) {
          ++readOnly;
          continue;
        }
      }
      if (!sample.Has(++pairs)) continue;
      ++walked;
      // The new key: the old one's first letter the next (no case's key begins with it).
      auto renamed = [&](int round) {
        std::string k = key(round);
        ++k[0];
        return k;
      };
      auto count = [&](const std::string& k) {
        std::unique_ptr<TzvTable> rows = OpenHigherTable(db_.get(), layout->TableId, "test");
        int n = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) n += Unpadded(rows->FieldByNameZv(r.Field)->AsString()) == k;
        return n;
      };
      auto there = [&](const std::string& k) {
        std::unique_ptr<TzvTable> records = OpenHigherTable(db_.get(), r.TableId, "test");
        records->SetIndexNumber(r.Index);
        return records->Findkey({Variant(k)});
      };
      const TTwoUserRounds rounds = RunTwoUserRounds(
          dir_ / name, TwoUserRounds(),
          {.Prepare = [&](int round) { c.MakeRecord(*db_, key(round)); },
           .Station =
               [&](int round, int station, const std::function<void()>& together) {
                 auto db = Connect(station == 0 ? "anna" : "bjorn");
                 try {
                   if (station == 0) {
                     std::unique_ptr<TzvTable> records = OpenHigherTable(db.get(), r.TableId, "test");
                     records->SetIndexNumber(r.Index);
                     if (!records->Findkey({Variant(key(round))})) return 4;
                     records->Edit();
                     together();
                     records->FieldByNameZv(keyField)->SetAsString(renamed(round));
                     records->Post();
                     return 0;
                   }
                   PostRowNaming(c, *db, layout->TableId, r.Field, key(round), together);
                   return 0;
                 } catch (const std::exception& e) {
                   // The register's own words while rows name the record hold for a new key as well.
                   return RefusedInOneOf(*db, e,
                                         {kHeldWords, station == 1 ? c.Missing : c.InUse, station == 1 ? kDeletedWords : "",
                                          station == 0 && r.KeepsKey ? kKeptKeyWords : ""},
                                         station, round, name);
                 }
               },
           .Check = [&](int round, int first, int second) -> std::string {
             const bool changed = there(renamed(round));
             const int underOld = count(key(round)), underNew = count(renamed(round));
             const bool answered = (first == 0 || first == 1) && (second == 0 || second == 1);
             if (answered && changed != there(key(round)) && (!changed || underOld == 0) &&
                 (second != 0 || (changed ? underNew : underOld) == 1))
               return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + "; key " +
                    (changed ? "changed" : "kept") + ", rows under the old key " + std::to_string(underOld) +
                    ", under the new " + std::to_string(underNew);
           }});
      EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
    }
  }
  std::printf("key changes with a row naming the old key: %d pairs, %d walked this run (%d more keep their key "
              "read-only)\n",
              pairs, walked, readOnly);
  EXPECT_GT(pairs, 0);
}

// A value for a key segment of `type`, `length` bytes in the record (a text keeps one of them for
// its length), of the walk's `n`th record: different for every n below 46656, none when the
// segment cannot hold it.
Variant WalkValue(int type, int length, int n) {
  if (DataTypeTraits(type).Value != TzvValueClass::Text) return Variant(900000 + n);
  if (length < 5) return Variant();
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return Variant(std::string{'Q', digits[n / 1296 % 36], digits[n / 36 % 36], digits[n % 36]});
}

// The data fields of a table's current record as stored, by name: a demo row or record to copy.
using TStoredFields = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

TStoredFields StoredFields(TzvTable& t) {
  TStoredFields fields;
  for (int i = 0; i < t.zvFieldCount(); ++i) {
    TzvField* f = t.zvFieldList().Fields(i);
    if (f->InternalFieldKind() == ifkData) fields.emplace_back(f->FieldName(), f->ReadBytes());
  }
  return fields;
}

const TzvFieldDecl* FieldDecl(const TzvTableLayout& layout, std::string_view field) {
  for (const TzvFieldDecl& f : layout.Fields)
    if (field == f.Name) return &f;
  return nullptr;
}

// The new record of `t` (inserting) made a copy of `from`, less what the table gives a new record
// itself: its record id and its number under its head are cleared (who made or changed it, and
// when, every post writes anew). A unique key none of `own` (the fields the walk sets) is in gets a
// value of the walk's `n` in a field of its own, so that the copy does not stand on its template's
// key.
void CopyInto(TzvTable& t, const TzvTableLayout& layout, const TStoredFields& from, const std::vector<std::string>& own,
              int n) {
  for (const auto& [name, bytes] : from) {
    TzvField* f = t.FieldByNameZv(name);
    if (f != nullptr && !f->ReadOnly()) f->WriteBytes(bytes.data());
  }
  for (size_t k = 0; k < layout.Keys.size(); ++k) {
    const std::span<const TzvKeySegmentDecl> segments = layout.Keys[k].Segments();
    const bool numbered = static_cast<int>(k) == t.SeqNumberIndexNumer() && !segments.back().IsPart();
    if (numbered) t.FieldByNameZv(segments.back().Field)->Clear();
    bool given = numbered || (layout.Keys[k].Flags & kdDuplicates) != 0 || segments.back().IsPart();
    for (const TzvKeySegmentDecl& segment : segments) {
      if ((segment.Flags & kdAutoInc) != 0) t.FieldByNameZv(segment.Field)->Clear();
      given = given || (segment.Flags & kdAutoInc) != 0 ||
              std::find(own.begin(), own.end(), segment.Field) != own.end();
    }
    if (given) continue;
    // The last of the key's fields that names no record of another register: a value of the
    // walk's there leaves every record the copy names as its template named it.
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
      TzvField* f = segment->IsPart() ? nullptr : t.FieldByNameZv(segment->Field);
      const TzvFieldDecl* decl = f == nullptr ? nullptr : FieldDecl(layout, segment->Field);
      if (decl == nullptr || (f->Viewid != layout.TableId && LayoutOf(f->Viewid) != nullptr)) continue;
      const Variant v = WalkValue(decl->Type, decl->Size, n);
      if (v.IsEmptyOrNull()) continue;
      f->SetAsString(v.ToString());
      break;
    }
  }
  // The first key whose first field's view names its own register keys the record's own number,
  // which its rule keeps one a record whatever the keys allow (other fields of that view name
  // another record: a parent, a link).
  for (const TzvKeyDecl& k : layout.Keys) {
    const TzvKeySegmentDecl& lead = k.Segments()[0];
    TzvField* f = lead.IsPart() ? nullptr : t.FieldByNameZv(lead.Field);
    if (f == nullptr || f->Viewid != layout.TableId) continue;
    const TzvFieldDecl* decl = FieldDecl(layout, lead.Field);
    const Variant v = decl == nullptr ? Variant() : WalkValue(decl->Type, decl->Size, n);
    if (!v.IsEmptyOrNull() && std::find(own.begin(), own.end(), lead.Field) == own.end())
      f->SetAsString(v.ToString());
    break;
  }
}

// The rows' table of `tableId`; for a line table whose head id's view names its head's register,
// linked to the head of record id `head` (a line is written under its head; 0: none linked).
std::shared_ptr<TzvTable> RowsUnder(TzvDefaultDatabase& db, int32_t tableId, int32_t head) {
  struct TUnder {
    std::unique_ptr<TzvTable> Head, Rows;  // the rows go first
  };
  auto under = std::make_shared<TUnder>();
  under->Rows = OpenHigherTable(&db, tableId, "test");
  auto* line = dynamic_cast<_BaseLineTable*>(under->Rows.get());
  const TzvField* headId = under->Rows->FieldByNameZv("HeadId");
  const TzvTableLayout* lines = LayoutOf(tableId);
  if (line == nullptr || headId == nullptr || head == 0 || lines == nullptr) return {under, under->Rows.get()};
  // The head's register: the one the head id's view names, else one whose file is named as the
  // line's with an H where the line's has its last L (GLJLINE, GLJHEAD; SOPLBQ, SOPHBQ), those
  // ending as the line's does first, holding that record id.
  std::vector<int32_t> registers;
  if (headId->Viewid != tableId && LayoutOf(headId->Viewid) != nullptr) registers.push_back(headId->Viewid);
  const std::string_view name = lines->PhysicalName;
  const size_t last = name.rfind('L');
  std::vector<std::pair<bool, int32_t>> named;  // whether it ends as the line's name, and the register
  for (const TzvTableLayout* l : DeclaredLayouts()) {
    const std::string_view other = l->PhysicalName;
    if (last == std::string_view::npos || other.size() <= last || other.substr(0, last) != name.substr(0, last) ||
        other[last] != 'H')
      continue;
    named.emplace_back(name.size() - last > 2 && other.ends_with(name.substr(name.size() - 2)), l->TableId);
  }
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [ends, id] : named) registers.push_back(id);
  for (int32_t id : registers) {
    std::unique_ptr<TzvTable> heads = OpenHigherTable(&db, id, "test");
    auto* asHead = dynamic_cast<_BaseHeadTable*>(heads.get());
    if (asHead == nullptr) continue;
    heads->SetIndexNumber(kKeyByRecordId);
    if (!heads->Findkey({Variant(head)})) continue;
    line->ActiveMaster(asHead);
    under->Head = std::move(heads);
    break;
  }
  return {under, under->Rows.get()};
}

// Where the values of the walk's copies' own keys begin, above those of the records they name.
constexpr int kOwnValues = 30000;

// Why a pair's walk has no valid row naming the record, counted and (with ZV_LIST_REFERENCES=1)
// printed with each pair.
constexpr const char* kNoKeyValue = "the register's key takes a value the walk cannot give";
constexpr const char* kNoRecord = "no record of the register can be written";
constexpr const char* kNoDemoRow = "the rows' table has no row in the demo, and a row of the record alone is refused";
constexpr const char* kNoHead = "a line whose head the walk cannot tell";
constexpr const char* kRefusedByRule = "a copy of a demo row naming the record is refused by its rule";
constexpr const char* kRefusedAtPost = "a copy of a demo row naming the record is refused at its post";

// The walks over the references the fields' views give, on the demo installation: its rows of each
// table are the templates of valid rows.
class ViewReferences : public test::InstallationTest {
protected:
  ViewReferences() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

// Every reference a field's view gives, where a valid row naming the record can be made (a copy of
// a demo row of its table, or of the record alone) and the register's delete looks at the row
// (refuses in words, or takes it along): one user deletes the record while another posts a row
// naming it, both at once, and no row is left naming a record that is gone, but one whose rule lets
// it name a record that is not there, written after the delete (counted and named).
TEST_F(ViewReferences, EveryViewReferenceWalksADeleteAndAPostNamingTheRecordAtOnce) {
  const std::vector<TzvHeldReference> held = HeldReferences(*db_);
  int views = 0, sampled = 0, notLooked = 0, walked = 0, noRows = 0, afterTheDelete = 0;
  std::map<std::string, int> noRow;  // by reason
  const bool list = std::getenv("ZV_LIST_REFERENCES") != nullptr;
  const char* only = std::getenv("ZV_VIEW_WALK");  // one pair alone, as its name is printed
  // Every 6th pair a run (ZV_VIEW_WALK_SAMPLE=1: every pair): the whole walk takes some minutes on
  // the sanitizer build.
  const test::TRunSample sample("ZV_VIEW_WALK_SAMPLE", "ZV_VIEW_WALK_SEED", "Pairs", 6);
  for (const TzvHeldReference& r : held) {
    if (!r.FromView) continue;
    ++views;
    const std::string name = std::to_string(r.SourceTableId) + "." + r.Field + "->" + std::to_string(r.TargetTableId);
    SCOPED_TRACE(name);
    if (only != nullptr ? name != only : !sample.Has(views)) continue;
    ++sampled;
    auto none = [&](const char* reason, const std::string& words) {
      ++noRows;
      ++noRow[reason];
      if (list) std::printf("no row (%s): %s: %s\n", reason, name.c_str(), words.c_str());
    };
    // The records of each pair's walk are its own: a record another pair's rows kept stays.
    const int base = views * 100;
    const TzvTableLayout* target = LayoutOf(r.TargetTableId);
    const TzvTableLayout* source = LayoutOf(r.SourceTableId);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(source, nullptr);
    std::vector<std::string> keyFields;
    std::vector<std::pair<int, int>> kinds;  // type and length of each segment
    for (const TzvKeySegmentDecl& segment : target->Keys[static_cast<size_t>(r.Index)].Segments()) {
      if (keyFields.size() == r.Fields.size()) break;
      const TzvFieldDecl* decl = segment.IsPart() ? nullptr : FieldDecl(*target, segment.Field);
      if (decl == nullptr) break;
      keyFields.emplace_back(decl->Name);
      kinds.emplace_back(decl->Type, decl->Size);
    }
    auto values = [&](int n) {
      std::vector<Variant> v;
      for (const auto& [type, length] : kinds) v.push_back(WalkValue(type, length, base + n));
      return v;
    };
    bool fits = keyFields.size() == r.Fields.size();
    for (const Variant& v : values(0)) fits = fits && !v.IsEmptyOrNull();
    if (!fits) {
      none(kNoKeyValue, "");
      continue;
    }
    // The templates: a demo row naming a record that is there, and that record; else the table's
    // first row and the register's first record.
    std::optional<TStoredFields> rowTemplate, recordTemplate;
    int32_t head = 0;  // the template row's head, for a line
    {
      std::unique_ptr<TzvTable> rows = OpenHigherTable(db_.get(), r.SourceTableId, "test");
      std::unique_ptr<TzvTable> records = OpenHigherTable(db_.get(), r.TargetTableId, "test");
      records->SetIndexNumber(r.Index);
      int looked = 0;
      for (rows->First(); !rows->Eof() && looked < 500 && !recordTemplate; rows->Next(), ++looked) {
        TzvField* headId = rows->FieldByNameZv("HeadId");
        if (!rowTemplate) {
          rowTemplate = StoredFields(*rows);
          head = headId != nullptr ? headId->AsInteger() : 0;
        }
        const std::vector<Variant> key = ReferenceKey(*rows, r);
        if (!key.empty() && records->Findkey(key)) {
          rowTemplate = StoredFields(*rows);
          recordTemplate = StoredFields(*records);
          head = headId != nullptr ? headId->AsInteger() : 0;
        }
      }
      records->First();
      if (!recordTemplate && !records->Eof()) recordTemplate = StoredFields(*records);
    }
    bool copyRecord = recordTemplate.has_value(), copyRow = rowTemplate.has_value();
    // The record of `n`, made when not there.
    auto make = [&](TzvDefaultDatabase& db, int n) {
      std::unique_ptr<TzvTable> t = OpenHigherTable(&db, r.TargetTableId, "test");
      t->SetIndexNumber(r.Index);
      const std::vector<Variant> v = values(n);
      if (t->Findkey(v)) return;
      t->Insert();
      if (copyRecord) CopyInto(*t, *target, *recordTemplate, keyFields, kOwnValues + base + n);
      for (size_t i = 0; i < keyFields.size(); ++i) t->FieldByNameZv(keyFields[i])->SetAsString(v[i].ToString());
      t->Post();
    };
    auto there = [&](TzvDefaultDatabase& db, int n) {
      std::unique_ptr<TzvTable> t = OpenHigherTable(&db, r.TargetTableId, "test");
      t->SetIndexNumber(r.Index);
      return t->Findkey(values(n));
    };
    auto names = [&](TzvTable& rows, int n) {
      const std::vector<Variant> v = values(n);
      bool all = true;
      for (size_t i = 0; i < r.Fields.size(); ++i)
        all = all && Unpadded(rows.FieldByNameZv(r.Fields[i])->AsString()) == v[i].ToString();
      return all;
    };
    auto naming = [&](TzvDefaultDatabase& db, int n) {
      std::unique_ptr<TzvTable> rows = OpenHigherTable(&db, r.SourceTableId, "test");
      int count = 0;
      for (rows->First(); !rows->Eof(); rows->Next()) count += names(*rows, n) ? 1 : 0;
      return count;
    };
    const char* stage = kRefusedByRule;  // where the last post was refused
    auto post = [&](TzvDefaultDatabase& db, int n, const std::function<void()>& together) {
      std::shared_ptr<TzvTable> row = RowsUnder(db, r.SourceTableId, copyRow ? head : 0);
      if (const auto* line = dynamic_cast<_BaseLineTable*>(row.get()); line != nullptr && !line->MasterActive()) {
        stage = kNoHead;
        throw std::runtime_error("no head found for the line");
      }
      row->Insert();
      if (copyRow) CopyInto(*row, *source, *rowTemplate, r.Fields, kOwnValues + base + n);
      const std::vector<Variant> v = values(n);
      for (size_t i = 0; i < r.Fields.size(); ++i) row->FieldByNameZv(r.Fields[i])->SetAsString(v[i].ToString());
      together();
      stage = kRefusedByRule;
      row->Validate(nullptr);
      stage = kRefusedAtPost;
      row->Post();
    };
    auto remove = [&](TzvDefaultDatabase& db, int n, const std::function<void()>& together) {
      std::unique_ptr<TzvTable> t = OpenHigherTable(&db, r.TargetTableId, "test");
      t->SetIndexNumber(r.Index);
      if (!t->Findkey(values(n))) throw std::runtime_error("the record is not there");
      together();
      t->Delete();
    };
    // `text` with the values of the record of `from` made those of `to`.
    auto rekeyed = [&](std::string text, int from, int to) {
      const std::vector<Variant> a = values(from), b = values(to);
      for (size_t i = 0; i < a.size(); ++i)
        for (size_t at = text.find(a[i].ToString()); at != std::string::npos;
             at = text.find(a[i].ToString(), at + b[i].ToString().size()))
          text.replace(at, a[i].ToString().size(), b[i].ToString());
      return text;
    };
    // The rows naming the record of `n` out of the way, before the next round's.
    auto clear = [&](int n) {
      std::unique_ptr<TzvTable> rows = OpenHigherTable(db_.get(), r.SourceTableId, "test");
      for (rows->First(); !rows->Eof();) {
        if (!names(*rows, n)) {
          rows->Next();
          continue;
        }
        try {
          rows->Delete();
        } catch (const std::exception&) {
          if (db_->TransactionActive()) db_->Rollback();
          rows->Next();
        }
      }
    };
    // In turn first: the record and a valid row naming it, copied from the demo's where it can be
    // (a record and a row of that record alone otherwise), each way its own record.
    const std::pair<bool, bool> ways[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    const bool hadRecord = copyRecord, hadRow = copyRow;
    int inTurn = -1;
    std::string words;
    const char* reason = nullptr;
    for (int way = 0; way < 4 && inTurn < 0; ++way) {
      copyRecord = ways[way].first && hadRecord;
      copyRow = ways[way].second && hadRow;
      if (copyRecord != ways[way].first || copyRow != ways[way].second) continue;
      try {
        make(*db_, 80 + way);
      } catch (const std::exception& e) {
        if (db_->TransactionActive()) db_->Rollback();
        if (reason == nullptr) {
          reason = kNoRecord;
          words = e.what();
        }
        continue;
      }
      try {
        post(*db_, 80 + way, [] {});
        inTurn = 80 + way;
      } catch (const std::exception& e) {
        if (db_->TransactionActive()) db_->Rollback();
        if (reason == nullptr) {
          reason = hadRow || stage == kNoHead ? stage : kNoDemoRow;
          words = e.what();
        }
      }
    }
    if (inTurn < 0) {
      none(reason, words);
      continue;
    }
    // The words of a valid row naming a record that is not there (none: its rule asks nothing).
    constexpr int kNever = 77;
    std::string missing;
    try {
      post(*db_, kNever, [] {});
      clear(kNever);
    } catch (const std::exception& e) {
      if (db_->TransactionActive()) db_->Rollback();
      missing = e.what();
    }
    // The record's delete while the row names it: the words a station may meet.
    std::string inUse;
    try {
      remove(*db_, inTurn, [] {});
    } catch (const std::exception& e) {
      if (db_->TransactionActive()) db_->Rollback();
      inUse = e.what();
    }
    if (inUse.empty() && naming(*db_, inTurn) > 0) {
      ++notLooked;  // the register's delete leaves such rows: nothing for a hold to keep
      if (list) std::printf("delete looks not: %s\n", name.c_str());
      continue;
    }
    ++walked;
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("view" + name), TwoUserRounds(1),
        {.Prepare =
             [&](int round) {
               clear(round);
               make(*db_, round + 1);
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 if (station == 0) remove(*db, round + 1, together);
                 else post(*db, round + 1, together);
                 return 0;
               } catch (const std::exception& e) {
                 const std::string text = e.what();
                 if (db->TransactionActive()) db->Rollback();
                 if (text == kHeldWords) {
                   std::fprintf(stderr, "%s station %d round %d: a wait refused\n", name.c_str(), station, round);
                   return 1;
                 }
                 if (station == 0 && !inUse.empty() && text == rekeyed(inUse, inTurn, round + 1)) return 1;
                 if (station == 1 && (text.find(kDeletedWords) != std::string::npos ||
                                      (!missing.empty() && text == rekeyed(missing, kNever, round + 1))))
                   return 1;
                 std::fprintf(stderr, "%s station %d round %d: %s\n", name.c_str(), station, round, text.c_str());
                 return 3;
               }
             },
         .Check = [&](int round, int first, int second) -> std::string {
           const bool kept = there(*db_, round + 1);
           const int left = naming(*db_, round + 1);
           if (first <= 1 && second <= 1 && (kept || left == 0)) return "";
           // A row whose rule lets it name a record that is not there, posted once the delete has
           // committed, names the gone record as it would one never made: no hold tells them apart.
           if (missing.empty() && first == 0 && second == 0 && !kept && left == 1) {
             ++afterTheDelete;
             std::printf("written after the delete, its rule asking nothing of the record: %s\n", name.c_str());
             return "";
           }
           return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                  std::to_string(left) + " rows left naming " + (kept ? "the record" : "a record that is gone");
         }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
  std::printf("view references %d, %d of them this run: walked %d, the delete leaves the rows %d, no row made %d\n",
              views, sampled, walked, notLooked, noRows);
  for (const auto& [reason, count] : noRow) std::printf("  no row, %s: %d\n", reason.c_str(), count);
  std::printf("rounds whose row, its rule asking nothing of the record, was written after the delete: %d\n",
              afterTheDelete);
  EXPECT_EQ(walked + noRows + notLooked, sampled);
}

}  // namespace
}  // namespace zv::testing
