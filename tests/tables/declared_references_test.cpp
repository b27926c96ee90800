// Every reference the table layouts declare (a field naming a record of another register): it names
// a key of a declared register, and one user deleting the record while another writes a row naming
// it, past its validation, leaves no row naming a record that is gone; a row naming no record,
// posted without its validation, is written as before. The walks go over the declarations; each
// needs a case here that makes the record and fills the rest of a valid row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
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
                   std::shared_ptr<TzvTable> row = OpenRows(c, *db, layout->TableId, key(round));
                   row->Insert();
                   c.FillRow(*row, key(round));
                   row->FieldByNameZv(r.Field)->SetAsString(key(round));
                   together();
                   row->Validate(nullptr);
                   row->Post();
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
  static TzvHoldResult (*real)(TzvTable&, int32_t, int, const std::vector<Variant>&) = gRecordHold.Hold;
  ASSERT_NE(real, nullptr);
  for (const char* employee : {"Q71", "Q72"}) Record(IDTABLEGEEMPLOYEES, "Number")(*db_, employee);
  const std::pair<const char*, const char*> rows[] = {{"Q72", "Q71"}, {"Q71", "Q72"}};
  for (const auto& [founder, supervisor] : rows) {
    SCOPED_TRACE(std::string(founder) + " / " + supervisor);
    TakenHolds().clear();
    gRecordHold.Hold = [](TzvTable& t, int32_t id, int index, const std::vector<Variant>& key) {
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
      gRecordHold.Hold = real;
      throw;
    }
    gRecordHold.Hold = real;
    const std::vector<std::pair<int32_t, std::string>> inOrder = {{IDTABLEGEEMPLOYEES, "Q71"},
                                                                  {IDTABLEGEEMPLOYEES, "Q72"}};
    EXPECT_EQ(TakenHolds(), inOrder);
    row->Delete();
  }
}

// The words of a row whose record the user it waited for deleted.
constexpr const char* kDeletedWords = "Skjalinu hefur verið eytt af öðrum notanda.";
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
                   std::shared_ptr<TzvTable> row = OpenRows(c, *db, layout->TableId, key(round));
                   row->Insert();
                   c.FillRow(*row, key(round));
                   row->FieldByNameZv(r.Field)->SetAsString(key(round));
                   together();
                   row->Validate(nullptr);
                   row->Post();
                   return 0;
                 } catch (const std::exception& e) {
                   // The register's own words while rows name the record hold for a new key as well.
                   return RefusedInOneOf(*db, e,
                                         {kHeldWords, station == 1 ? c.Missing : c.InUse, station == 1 ? kDeletedWords : ""},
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

// A value of `length` letters at most for a key segment of `type`, different each `n`.
// A value for a key segment of `type`, `length` bytes in the record (a text keeps one of them for
// its length), of the walk's `n`th record: different for every n below 46656, none when the
// segment cannot hold it.
Variant WalkValue(int type, int length, int n) {
  if (DataTypeTraits(type).Value != TzvValueClass::Text) return Variant(900000 + n);
  if (length < 5) return Variant();
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return Variant(std::string{'Q', digits[n / 1296 % 36], digits[n / 36 % 36], digits[n % 36]});
}

// Every reference a field's view gives, where a row naming the record can be made without more
// than the record (its validation passes) and the register's delete looks at the row (refuses in
// words, or takes it along): one user deletes the record while another posts a row naming it,
// both at once, and no row is left naming a record that is gone.
TEST_F(DeclaredReferences, EveryViewReferenceWalksADeleteAndAPostNamingTheRecordAtOnce) {
  const std::vector<TzvHeldReference> held = HeldReferences(*db_);
  int views = 0, sampled = 0, noRow = 0, notLooked = 0, walked = 0;
  const char* only = std::getenv("ZV_VIEW_WALK");  // one pair alone, as its name is printed
  // Every 6th pair a run (ZV_VIEW_WALK_SAMPLE=1: every pair): the whole walk takes a quarter of an
  // hour on the sanitizer build.
  const test::TRunSample sample("ZV_VIEW_WALK_SAMPLE", "ZV_VIEW_WALK_SEED", "Pairs", 6);
  for (const TzvHeldReference& r : held) {
    if (!r.FromView) continue;
    ++views;
    const std::string name = std::to_string(r.SourceTableId) + "." + r.Field + "->" + std::to_string(r.TargetTableId);
    SCOPED_TRACE(name);
    if (only != nullptr ? name != only : !sample.Has(views)) continue;
    ++sampled;
    // The records of each pair's walk are its own: a record another pair's rows kept stays.
    const int base = views * 100;
    const TzvTableLayout* target = LayoutOf(r.TargetTableId);
    ASSERT_NE(target, nullptr);
    std::vector<std::string> keyFields;
    std::vector<std::pair<int, int>> kinds;  // type and length of each segment
    for (const TzvKeySegmentDecl& segment : target->Keys[static_cast<size_t>(r.Index)].Segments()) {
      if (keyFields.size() == r.Fields.size()) break;
      const TzvFieldDecl* decl = nullptr;
      for (const TzvFieldDecl& f : target->Fields)
        if (!segment.IsPart() && std::string_view(f.Name) == segment.Field) decl = &f;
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
      ++noRow;
      continue;
    }
    // The record of `n`, made when not there.
    auto make = [&](TzvDefaultDatabase& db, int n) {
      std::unique_ptr<TzvTable> t = OpenHigherTable(&db, r.TargetTableId, "test");
      t->SetIndexNumber(r.Index);
      const std::vector<Variant> v = values(n);
      if (t->Findkey(v)) return;
      t->Insert();
      for (size_t i = 0; i < keyFields.size(); ++i) t->FieldByNameZv(keyFields[i])->SetAsString(v[i].ToString());
      t->Post();
    };
    auto there = [&](TzvDefaultDatabase& db, int n) {
      std::unique_ptr<TzvTable> t = OpenHigherTable(&db, r.TargetTableId, "test");
      t->SetIndexNumber(r.Index);
      return t->Findkey(values(n));
    };
    auto naming = [&](TzvDefaultDatabase& db, int n) {
      std::unique_ptr<TzvTable> rows = OpenHigherTable(&db, r.SourceTableId, "test");
      const std::vector<Variant> v = values(n);
      int count = 0;
      for (rows->First(); !rows->Eof(); rows->Next()) {
        bool all = true;
        for (size_t i = 0; i < r.Fields.size(); ++i)
          all = all && Unpadded(rows->FieldByNameZv(r.Fields[i])->AsString()) == v[i].ToString();
        count += all ? 1 : 0;
      }
      return count;
    };
    auto post = [&](TzvDefaultDatabase& db, int n, const std::function<void()>& together) {
      std::unique_ptr<TzvTable> row = OpenHigherTable(&db, r.SourceTableId, "test");
      row->Insert();
      const std::vector<Variant> v = values(n);
      for (size_t i = 0; i < r.Fields.size(); ++i) row->FieldByNameZv(r.Fields[i])->SetAsString(v[i].ToString());
      together();
      row->Validate(nullptr);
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
    // Rows of earlier rounds out of the way: a row's own unique keys stay blank in every round.
    auto clear = [&](int upTo) {
      for (int n = 0; n <= upTo; ++n) {
        std::unique_ptr<TzvTable> rows = OpenHigherTable(db_.get(), r.SourceTableId, "test");
        const std::vector<Variant> v = values(n);
        for (rows->First(); !rows->Eof();) {
          bool all = true;
          for (size_t i = 0; i < r.Fields.size(); ++i)
            all = all && Unpadded(rows->FieldByNameZv(r.Fields[i])->AsString()) == v[i].ToString();
          if (!all) {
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
      }
    };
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
    // In turn first: a valid row, then the record's delete, whose words a station may meet.
    std::string inUse;
    try {
      make(*db_, 0);
      post(*db_, 0, [] {});
    } catch (const std::exception&) {
      if (db_->TransactionActive()) db_->Rollback();
      ++noRow;
      continue;
    }
    try {
      remove(*db_, 0, [] {});
    } catch (const std::exception& e) {
      if (db_->TransactionActive()) db_->Rollback();
      inUse = e.what();
    }
    if (inUse.empty() && naming(*db_, 0) > 0) {
      ++notLooked;  // the register's delete leaves such rows: nothing for a hold to keep
      if (std::getenv("ZV_LIST_REFERENCES") != nullptr) std::printf("delete looks not: %s\n", name.c_str());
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
                 if (station == 0 && !inUse.empty() && text == rekeyed(inUse, 0, round + 1)) return 1;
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
           return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                  std::to_string(left) + " rows left naming " + (kept ? "the record" : "a record that is gone");
         }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
  std::printf("view references %d, %d of them this run: walked %d, no row made of the record alone %d, the delete "
              "leaves the rows %d\n",
              views, sampled, walked, noRow, notLooked);
  EXPECT_EQ(walked + noRow + notLooked, sampled);
}

}  // namespace
}  // namespace zv::testing
