// Calculated and lookup fields of TzvTable computed per record: year-month texts of a date field,
// running balances, lookup definitions and events, and the checks of field writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"

namespace zv::testing {
namespace {

// Bytes 34-37 hold NextSeq: where a document head keeps its next line number.
constexpr TzvFieldDecl kEntryFields[] = {
    {"RecordId", idtLongInt, 4}, {"Name", idtZString, 30}, {"NextSeq", idtLongInt, 4},
    {"Date", idtDate, 4}, {"Amount", idtDouble, 8},
};
constexpr TzvKeyDecl kEntryKeys[] = {
    {0, {AutoInc("RecordId")}},
};
const TzvTableLayout kEntries{
    .PhysicalName = "ZVENTRY", .TableId = 0, .DisplayName = "Færslur", .Fields = kEntryFields,
    .Keys = kEntryKeys};

class CalcTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_calc_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    db_.SetDirectory(dir_.string());
    db_.SetTableDefPath(dir_.string());
    db_.Open();
    WriteLayoutDefFiles(kEntries, dir_.string() + "/");
    CreateLayoutRecordFile(kEntries, (dir_ / "ZVENTRY.DAT").string(), db_, true);
    t_ = std::make_unique<TzvTable>(&db_);
    t_->SetTableName("ZVENTRY.DAT");
    t_->SetDirectory(dir_.string());
  }
  void TearDown() override {
    t_.reset();
    db_.Close();
    std::filesystem::remove_all(dir_);
  }
  TzvField& F(const char* name) { return *t_->FieldByNameZv(name); }
  void Add(const char* name, uint32_t date, double amount, int nextSeq = 0) {
    t_->Append();
    F("Name").SetAsString(name);
    F("Date").SetAsDate(date);
    F("Amount").SetAsFloat(amount);
    F("NextSeq").SetAsInteger(nextSeq);
    t_->Post();
  }

  std::filesystem::path dir_;
  TzvDatabase db_;
  std::unique_ptr<TzvTable> t_;
};

TEST_F(CalcTest, YearMonthTextsAndRunningBalancesPerRecord) {
  t_->YearMonthFields = true;
  t_->UseBalanceFields = true;
  t_->Open();
  t_->EnableControls();
  Add("a", PackDate(2024, 1, 10), 100);
  Add("b", PackDate(2024, 1, 20), 50);
  Add("c", PackDate(2024, 2, 3), 25);
  Add("d", PackDate(2024, 3, 5), 0);
  Add("e", 0, 0);
  t_->SetADateField(&F("Date"));
  EXPECT_TRUE(F("YearMonth").Visible());

  struct Row {
    const char* year;
    const char* month;
    const char* week;
  };
  const Row rows[] = {{"2024", "2024  1", "2024  2"}, {"2024", "2024  1", "2024  3"},
                      {"2024", "2024  2", "2024  5"}, {"2024", "2024  3", "2024 10"},
                      {"", "", ""}};
  t_->First();
  for (const Row& r : rows) {
    EXPECT_EQ(F("YearYear").GetAsString(), r.year) << F("Name").GetAsString();
    EXPECT_EQ(F("YearMonth").GetAsString(), r.month);
    EXPECT_EQ(F("YearWeek").GetAsString(), r.week);
    t_->Next();
  }
  t_->First();
  EXPECT_EQ(F("ADate").GetAsDateTime(), EncodeDate(2024, 1, 10));

  t_->BeginCalcBalance(&F("Amount"), &F("Date"), 1, 1000);
  const double years[] = {1100, 1150, 1175}, months[] = {100, 150, 25};
  t_->First();
  for (int i = 0; i < 3; ++i, t_->Next()) {
    EXPECT_EQ(F("Balanceyear").GetAsFloat(), years[i]) << i;
    EXPECT_EQ(F("Balancemonth").GetAsFloat(), months[i]) << i;
  }
  // Reading a record again reuses its sums; after the calculation its texts are shown too.
  t_->EndCalcBalance();
  t_->First();
  t_->Next();
  EXPECT_EQ(F("Balanceyear").GetAsFloat(), 1150);
  EXPECT_EQ(F("Bal_year").GetAsString(), "2024");
  EXPECT_EQ(F("Bal_month").GetAsString(), "01");
}

TEST_F(CalcTest, LookupDefinitionsAndTheHeadSequenceLookup) {
  EXPECT_EQ(t_->AddLookupField("Upper", "Hástafir", ftString, 31, nullptr, false, 0, 0), 0);
  EXPECT_EQ(t_->AddLookupField("Upper", "x", ftString, 31, nullptr, false, 0, 0), 0);
  EXPECT_EQ(t_->AddLookupField("upper", "x", ftString, 31, nullptr, false, 0, 0), 1);
  EXPECT_EQ(t_->AddLookupField("Counter", "Teljari", ftAutoInc, 4, nullptr, true, 0, 0), 2);
  int lookups = 0;
  t_->OnLookupFields = [&](TzvTable& t) {
    ++lookups;
    t.FieldByNameZv("Upper")->SetAsString(t.FieldByNameZv("Name")->GetAsString() + "!");
  };
  t_->Open();
  EXPECT_EQ(F("Counter").DataType(), ftInteger);
  EXPECT_TRUE(F("Counter").ViewHidden());
  EXPECT_EQ(F("Upper").DisplayLabel(), "Hástafir");
  EXPECT_EQ(t_->LookupList().size(), 4u);  // with LineNextSeqNumber_, as the first field is RecordId
  EXPECT_THROW(t_->AddLookupField("Late", "", ftInteger, 4, nullptr, false, 0, 0), EDatabaseError);

  Add("a", 0, 0, 17);
  t_->First();
  EXPECT_EQ(F("LineNextSeqNumber_").GetAsInteger(), 17);
  EXPECT_EQ(F("Upper").GetAsString(), "a!");

  // An ordinary field change keeps the lookup values; a lookup-change field recomputes them.
  t_->Edit();
  int before = lookups;
  F("Amount").SetAsFloat(3);
  F("Name").SetAsString("b");
  EXPECT_EQ(F("Upper").GetAsString(), "a!");
  EXPECT_EQ(lookups, before);
  F("Name").LookupChangeField = true;
  F("Name").SetAsString("c");
  EXPECT_EQ(F("Upper").GetAsString(), "c!");
  EXPECT_GT(lookups, before);
  t_->Cancel();

  // Calculated values flagged for it are copied from another table of the same class.
  TzvTable other(&db_);
  other.SetTableName("ZVENTRY.DAT");
  other.SetDirectory(dir_.string());
  other.AddLookupField("Upper", "", ftString, 31, nullptr, false, 0, 0);
  other.AddLookupField("upper", "", ftString, 31, nullptr, false, 0, 0);
  other.AddLookupField("Counter", "", ftInteger, 4, nullptr, false, 0, 0);
  other.Open();
  other.First();
  EXPECT_EQ(other.FieldByNameZv("Upper")->GetAsString(), "");
  other.FieldByNameZv("Upper")->RecordModifiedOnChange = true;
  other.AssignCalcValues(*t_);
  EXPECT_EQ(other.FieldByNameZv("Upper")->GetAsString(), "a!");
  EXPECT_EQ(other.FieldByNameZv("Counter")->GetAsInteger(), 0);
}

// A number, flag or date declared without a size still keeps what is written to it.
TEST_F(CalcTest, LookupFieldsWithoutASizeTakeTheirTypesOwn) {
  t_->AddLookupField("Sum", "", ftFloat, 0, nullptr, false, 0, 0);
  t_->AddLookupField("Checked", "", ftBoolean, 0, nullptr, false, 0, 0);
  t_->AddLookupField("When", "", ftDateTime, 0, nullptr, false, 0, 0);
  t_->OnLookupFields = [&](TzvTable& t) {
    t.FieldByNameZv("Sum")->SetAsFloat(t.FieldByNameZv("Amount")->GetAsFloat() * 2);
    t.FieldByNameZv("Checked")->SetAsString("1");
    t.FieldByNameZv("When")->SetAsFloat(46000.5);
  };
  t_->Open();
  Add("a", 0, 12.25);
  t_->First();
  EXPECT_EQ(F("Sum").DataSize(), 8);
  EXPECT_DOUBLE_EQ(F("Sum").GetAsFloat(), 24.5);
  EXPECT_TRUE(F("Checked").GetAsBoolean());
  EXPECT_DOUBLE_EQ(F("When").GetAsFloat(), 46000.5);
}

TEST_F(CalcTest, CalculatedValuesFlagsAndFieldWriteChecks) {
  t_->Open();
  Add("Jón", 0, 0);
  t_->First();
  // A cleared calculated value reads as zero, not as no value.
  t_->DoCalculateFields();
  EXPECT_FALSE(F("LineNextSeqNumber_").GetIsNull());
  EXPECT_EQ(F("Bookmark").GetAsInteger(), t_->ActiveRecordPosition());

  // A data field written while calculating.
  t_->OnCalcAllFields = [&](TzvTable&) { F("Name").SetAsString("x"); };
  try {
    t_->DoCalculateFields();
    FAIL() << "expected 10022";
  } catch (EzvDatabaseError& e) {
    // The field's accessor wraps the table's error (10030) and keeps its text.
    EXPECT_NE(e.RawText().find("10022"), std::string::npos) << e.RawText();
    EXPECT_NE(e.RawText().find("Field not editing \"Name\""), std::string::npos);
  }
  t_->OnCalcAllFields = nullptr;

  // A read-only field accepts its own value (in any letter case) while editing, nothing else.
  t_->Edit();
  F("Name").SetSystemState(sfsReadOnly);
  F("Name").SetAsString("jón");
  try {
    F("Name").SetAsString("Anna");
    FAIL() << "expected 10023";
  } catch (EzvDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("10023"), std::string::npos) << e.what();
    EXPECT_NE(e.RawText().find("Field read only \"Name\"\nNew value \"Anna\"\nOld value \"jón\""),
              std::string::npos)
        << e.what();
  }
  t_->Cancel();

  // Field-change notification, not repeated while one is being handled.
  int changes = 0;
  t_->OnFieldChange = [&](TzvTable&, TzvField& f) {
    ++changes;
    if (f.FieldName() == "Amount") F("NextSeq").SetAsInteger(5);
  };
  F("Name").SetSystemState(0);
  t_->Edit();
  F("Amount").SetAsFloat(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(F("NextSeq").GetAsInteger(), 5);
  t_->Cancel();
}

// A reader switches on the calculated fields it reads: those show the record's values after
// every move, edit, cancel and filtered read; with all of them off nothing is worked out, so a
// read through the class asks no other file.
TEST_F(CalcTest, OnlyTheCalculatedFieldsSwitchedOnAreWorkedOut) {
  t_->YearMonthFields = true;
  t_->AddLookupField("Upper", "", ftString, 31, nullptr, false, 0, 0);
  int lookups = 0;
  t_->OnLookupFields = [&](TzvTable& t) {
    ++lookups;
    t.FieldByNameZv("Upper")->SetAsString(t.FieldByNameZv("Name")->GetAsString() + "!");
  };
  t_->Open();
  t_->EnableControls();
  Add("a", PackDate(2023, 5, 1), 10, 7);
  Add("b", PackDate(2024, 6, 2), 20, 8);
  Add("c", PackDate(2025, 7, 3), 30, 9);
  t_->SetADateField(&F("Date"));

  struct Case {
    const char* on;  // the calculated fields switched on
    bool upper, year, bookmark;
  };
  const Case cases[] = {
      {"all", true, true, true},
      {"Upper", true, false, false},
      {"YearYear", false, true, false},
      {"Bookmark", false, false, true},
      {"none", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on);
    t_->ActivateAllCalcFields(false, std::string(c.on) == "all");
    if (c.upper) F("Upper").SetActive(true);
    if (c.year) F("YearYear").SetActive(true);
    if (c.bookmark) F("Bookmark").SetActive(true);
    // What a switched-on field shows for the current record; a field switched off is not read.
    auto check = [&](const char* name, const char* year, const char* where) {
      SCOPED_TRACE(where);
      EXPECT_EQ(F("Name").GetAsString(), name);
      if (c.upper) EXPECT_EQ(F("Upper").GetAsString(), std::string(name) + "!");
      if (c.year) EXPECT_EQ(F("YearYear").GetAsString(), year);
      if (c.bookmark) EXPECT_EQ(F("Bookmark").GetAsInteger(), t_->ActiveRecordPosition());
    };
    lookups = 0;
    t_->First();
    check("a", "2023", "first");
    t_->Next();
    check("b", "2024", "next");
    t_->Last();
    check("c", "2025", "last");
    t_->Prior();
    check("b", "2024", "prior");
    if (!c.upper && !c.year && !c.bookmark) EXPECT_EQ(lookups, 0) << "a walk with every calculated field off";
    if (c.upper) EXPECT_GE(lookups, 4);

    t_->Edit();
    F("Name").SetAsString("d");
    F("Date").SetAsDate(PackDate(2026, 1, 1));
    t_->Post();
    check("d", "2026", "posted");
    t_->Edit();
    F("Name").SetAsString("e");
    t_->Cancel();
    check("d", "2026", "cancelled");
    t_->Edit();
    F("Name").SetAsString("b");
    F("Date").SetAsDate(PackDate(2024, 6, 2));
    t_->Post();

    t_->Filter(&F("Amount"), 20.0, _GeEq, false);
    t_->SetFiltered(true);
    t_->First();
    check("b", "2024", "filtered first");
    t_->Next();
    check("c", "2025", "filtered next");
    t_->SetFiltered(false);
    t_->ClearFilter();
  }
  // Switched on again, every field shows its value from the next move on.
  t_->ActivateAllCalcFields(false, true);
  t_->First();
  EXPECT_EQ(F("Upper").GetAsString(), "a!");
  EXPECT_EQ(F("YearMonth").GetAsString(), "2023  5");
  EXPECT_EQ(F("LineNextSeqNumber_").GetAsInteger(), 7);
  EXPECT_EQ(F("Bookmark").GetAsInteger(), t_->ActiveRecordPosition());
}

// A table whose class says so (LookupsWhenRead) works out a walked record's lookup fields when
// one of its calculated fields is read, not at every move: a walk that reads none looks nothing
// up. What a reader sees is what the move would have worked out: the record's own values, kept
// through an edit's ordinary field changes, and a value set into a lookup field stays. (Without
// the flag every move works them out: OnlyTheCalculatedFieldsSwitchedOnAreWorkedOut.)
TEST_F(CalcTest, LookupsOfAWalkAreWorkedOutWhenRead) {
  t_->LookupsWhenRead = true;
  t_->AddLookupField("Upper", "", ftString, 31, nullptr, false, 0, 0);
  int lookups = 0;
  t_->OnLookupFields = [&](TzvTable& t) {
    ++lookups;
    t.FieldByNameZv("Upper")->SetAsString(t.FieldByNameZv("Name")->GetAsString() + "!");
  };
  t_->Open();
  for (const char* name : {"a", "b", "c", "d"}) Add(name, 0, 0);
  lookups = 0;
  for (t_->First(); !t_->Eof(); t_->Next()) EXPECT_FALSE(F("Name").GetAsString().empty());
  EXPECT_EQ(lookups, 0) << "a walk that reads no calculated field";

  struct Step {
    const char* move;
    const char* name;
  };
  const Step steps[] = {{"first", "a"}, {"next", "b"}, {"next", "c"}, {"prior", "b"}, {"last", "d"}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.move);
    const std::string move = st.move;
    if (move == "first") t_->First();
    if (move == "next") t_->Next();
    if (move == "prior") t_->Prior();
    if (move == "last") t_->Last();
    lookups = 0;
    EXPECT_EQ(F("Upper").GetAsString(), std::string(st.name) + "!");
    EXPECT_EQ(F("Upper").GetAsString(), std::string(st.name) + "!");
    EXPECT_EQ(lookups, 1);
  }

  // An edit of a record whose lookups were not read yet: an ordinary field change keeps what the
  // record showed when it was read.
  t_->First();
  t_->Edit();
  F("Name").SetAsString("x");
  EXPECT_EQ(F("Upper").GetAsString(), "a!");
  t_->Cancel();

  // A value set into a lookup field while browsing stays.
  t_->Next();
  F("Upper").SetAsString("set");
  EXPECT_EQ(F("Upper").GetAsString(), "set");

  // Another table takes the values over as read.
  TzvTable other(&db_);
  other.SetTableName("ZVENTRY.DAT");
  other.SetDirectory(dir_.string());
  other.AddLookupField("Upper", "", ftString, 31, nullptr, false, 0, 0);
  other.Open();
  other.First();
  other.FieldByNameZv("Upper")->RecordModifiedOnChange = true;
  t_->Last();
  other.AssignCalcValues(*t_);
  EXPECT_EQ(other.FieldByNameZv("Upper")->GetAsString(), "d!");
}

// Reads a field as it was before the pending edit, the way change logs do.
class OldValueTable : public TzvTable {
public:
  using TzvTable::TzvTable;
  std::string OldText(TzvField& f) {
    TDataSetState saved = SetTempState(dsOldValue);
    std::string s = f.GetAsString();
    RestoreState(saved);
    return s;
  }
};

TEST_F(CalcTest, OldValuesComeFromTheRecordAsLastRead) {
  OldValueTable t(&db_);
  t.SetTableName("ZVENTRY.DAT");
  t.SetDirectory(dir_.string());
  t.Open();
  t.Append();
  t.FieldByNameZv("Name")->SetAsString("fyrst");
  EXPECT_EQ(t.OldText(*t.FieldByNameZv("Name")), "");  // a new record has no old value
  t.Post();
  t.First();
  t.Edit();
  t.FieldByNameZv("Name")->SetAsString("svo");
  EXPECT_EQ(t.OldText(*t.FieldByNameZv("Name")), "fyrst");
  EXPECT_EQ(t.FieldByNameZv("Name")->GetAsString(), "svo");
  t.Cancel();
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// After a post, the record shows lookups worked out from what was written, whether lookups are
// worked out when read or with the calculated fields; an insert as well as an edit.
TEST_F(CalcTest, LookupsAfterAPostShowTheWrittenRecord) {
  for (bool whenRead : {false, true}) {
    SCOPED_TRACE(whenRead);
    TearDown();
    SetUp();
    t_->LookupsWhenRead = whenRead;
    t_->AddLookupField("Upper", "", ftString, 31, nullptr, false, 0, 0);
    t_->OnLookupFields = [](TzvTable& t) {
      t.FieldByNameZv("Upper")->SetAsString(t.FieldByNameZv("Name")->GetAsString() + "!");
    };
    t_->Open();
    Add("a", 0, 0);
    EXPECT_EQ(F("Upper").GetAsString(), "a!");
    t_->Edit();
    F("Name").SetAsString("þóra");
    t_->Post();
    EXPECT_EQ(F("Upper").GetAsString(), "þóra!");
    t_->First();
    EXPECT_EQ(F("Upper").GetAsString(), "þóra!");
  }
}

}  // namespace
}  // namespace zv::testing
