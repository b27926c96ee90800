// Value assignment of TzvTable: JSON objects into records, copies between tables and field lists
// with and without the record header, exclusions, and quiet field-change handling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/field_list.h"
#include "engine/table_layout.h"
#include "engine/value_object.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "engine/zv_table_assign.h"
#include "foundation/date_time.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"

namespace zv::testing {
namespace {

// Checks what reaches a TzvTable record, and what is kept back or refused, when values come from
// JSON, another table, a field list, a text line or a value object. Each test works on real record
// files in a directory of its own, built by the fixture from two layouts: one with an id and
// creation and modification stamps, one with neither. Plain assignments into a table need a record
// opened by Append or Edit first, and Post or Cancel afterwards. The Insert and Edit calls open
// the record themselves and report the outcome in their result.
constexpr TzvFieldDecl kAssignedCustomerFields[] = {
    {"RecordId", idtLongInt, 4}, {"RecordCreator", idtZString, 21},
    {"RecordCreated", idtTimeStamp, 8}, {"RecordModifier", idtZString, 21},
    {"RecordModified", idtTimeStamp, 8}, {"Name", idtZString, 31}, {"Address", idtZString, 31},
    {"Amount", idtDouble, 8}, {"Count", idtLongInt, 4}, {"Big", idtLargeInt, 8},
    {"Day", idtDate, 4}, {"Active", idtBoolean, 1},
};
constexpr TzvKeyDecl kAssignedCustomerKeys[] = {
    {0, {AutoInc("RecordId")}},
};
const TzvTableLayout kAssignedCustomers{
    .PhysicalName = "ZVCUST", .TableId = 0, .DisplayName = "Viðskiptamenn", .Fields = kAssignedCustomerFields,
    .Keys = kAssignedCustomerKeys};

// Has no RecordId and no stamps, so it serves for the cases where a copy needs them or an insert
// has no id to answer.
constexpr TzvFieldDecl kPlainFields[] = {{"Name", idtZString, 31}, {"Amount", idtDouble, 8}};
// kdDuplicates lets two records share a Name; the field list test relies on it when it inserts "a"
// a second time.
constexpr TzvKeyDecl kPlainKeys[] = {
    {kdDuplicates, {"Name"}},
};
const TzvTableLayout kPlain{
    .PhysicalName = "ZVPLAIN", .TableId = 0, .DisplayName = "Listi", .Fields = kPlainFields,
    .Keys = kPlainKeys};

class AssignTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_assign_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process id and test name keep parallel runs apart, but a process id can come round again, so
    // anything left under the same name is cleared first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    db_.SetDirectory(dir_.string());
    db_.SetTableDefPath(dir_.string());
    db_.SetUserId("JON");
    db_.Open();
    for (const TzvTableLayout* l : {&kAssignedCustomers, &kPlain}) {
      WriteLayoutDefFiles(*l, dir_.string() + "/");
      CreateLayoutRecordFile(*l, (dir_ / (std::string(l->PhysicalName) + ".DAT")).string(), db_, true);
    }
  }
  // The order matters: the tables were built with a pointer to db_, so they go before it closes,
  // and the files are removed only when nothing has them open.
  void TearDown() override {
    tables_.clear();
    db_.Close();
    std::filesystem::remove_all(dir_);
  }
  // The fixture owns the table until TearDown. The reference stays good when later calls grow the
  // vector, since only the unique_ptrs move. Two calls with one layout give two tables with
  // separate positions on the same file.
  TzvTable& Open(const TzvTableLayout& layout) {
    auto t = std::make_unique<TzvTable>(&db_);
    t->SetTableName(std::string(layout.PhysicalName) + ".DAT");
    t->SetDirectory(dir_.string());
    t->Open();
    tables_.push_back(std::move(t));
    return *tables_.back();
  }
  static TzvField& F(TzvTable& t, const char* name) { return *t.FieldByNameZv(name); }
  // The user id set here stays on the database after the call. It ends up in RecordCreator, which
  // is how later checks tell whose record they see.
  void AddCustomer(TzvTable& t, const char* user, const char* name, const char* address, double amount) {
    db_.SetUserId(user);
    t.Append();
    F(t, "Name").SetAsString(name);
    F(t, "Address").SetAsString(address);
    F(t, "Amount").SetAsFloat(amount);
    t.Post();
  }

  std::filesystem::path dir_;
  TzvDatabase db_;
  std::vector<std::unique_ptr<TzvTable>> tables_;
};

TEST_F(AssignTest, JsonObjectsReadIntoARecordQuietly) {
  TzvTable& t = Open(kAssignedCustomers);
  int changes = 0;
  t.OnFieldChange = [&](TzvTable&, TzvField&) { ++changes; };
  t.Append();
  // The values are picked to cross types: a string into an integer field, a number into a string
  // field. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating
  // point would show. 1709596800000 milliseconds is 19787 whole days after 1 January 1970, which
  // gives 5 March 2024.
  t.AssignFields(nlohmann::json::parse(R"({
      "Name": "Jón Jónsson", "Amount": 12.5, "Count": "42", "Big": 9007199254740993,
      "Day": 1709596800000, "Active": true, "Address": 7
  })"));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(F(t, "Name").GetAsString(), "Jón Jónsson");
  EXPECT_EQ(F(t, "Amount").GetAsFloat(), 12.5);
  EXPECT_EQ(F(t, "Count").GetAsInteger(), 42);
  EXPECT_EQ(F(t, "Big").GetAsLargeInt(), 9007199254740993LL);
  EXPECT_EQ(F(t, "Day").AsDate(), PackDate(2024, 3, 5));
  EXPECT_TRUE(F(t, "Active").GetAsBoolean());
  EXPECT_EQ(F(t, "Address").GetAsString(), "7");
  // A negative time counts back from 1970: -86400000 milliseconds is exactly one day, hence 31
  // December 1969.
  t.AssignFields(nlohmann::json::parse(R"({"Active": "true", "Day": -86400000})"));
  EXPECT_FALSE(F(t, "Active").GetAsBoolean());  // only JSON true is true
  EXPECT_EQ(F(t, "Day").AsDate(), PackDate(1969, 12, 31));
  t.Post();

  t.Edit();
  try {
    t.AssignFields(nlohmann::json::parse(R"({"Amount": 1, "NoSuchField": 1})"));
    FAIL() << "expected the missing-field error";
  } catch (EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::FieldError);
  }
  EXPECT_FALSE(t.InFieldChange());  // restored also when the copy fails
  // Only a JSON object has names to match with fields, so an array is refused even though it
  // parses.
  EXPECT_THROW(t.AssignFields(nlohmann::json::parse("[1]")), Exception);
  t.Cancel();
}

TEST_F(AssignTest, CopiesBetweenTablesKeepTheHeaderAndHonourExclusions) {
  TzvTable& a = Open(kAssignedCustomers);
  TzvTable& b = Open(kAssignedCustomers);
  AddCustomer(a, "JON", "Anna", "Laugavegur 1", 10);
  AddCustomer(a, "GUDA", "Bjarni", "Hverfisgata 2", 20);
  a.First();
  b.Last();
  // Kept because a copy must not carry the source's id over; b stands on Bjarni's record while a
  // stands on Anna's.
  const int bId = F(b, "RecordId").GetAsInteger();

  b.Edit();
  // Name and Amount come from Anna's record, but the id and the creator GUDA remain those of b's
  // record.
  b.AssignValues(a, -1);
  EXPECT_EQ(F(b, "RecordId").GetAsInteger(), bId);
  EXPECT_EQ(F(b, "RecordCreator").GetAsString(), "GUDA");
  EXPECT_EQ(F(b, "Name").GetAsString(), "Anna");
  EXPECT_EQ(F(b, "Amount").GetAsFloat(), 10);
  // Cancel brings Bjarni's values back, so the next copy starts from a record that differs from
  // the source again.
  b.Cancel();

  b.Edit();
  // The source comes first here. Excluded names match in any letter case, so "ADDRESS" holds back
  // Address, while the unlisted Amount still changes from 20 to 10.
  AssignFieldsValues(a, b, -1, "name;ADDRESS");
  EXPECT_EQ(F(b, "Name").GetAsString(), "Bjarni");
  EXPECT_EQ(F(b, "Address").GetAsString(), "Hverfisgata 2");
  EXPECT_EQ(F(b, "Amount").GetAsFloat(), 10);
  EXPECT_EQ(F(b, "RecordCreator").GetAsString(), "GUDA");
  b.Cancel();

  // A name is excluded whole: one that ends in another field's name leaves that field alone.
  b.Edit();
  AssignFieldsValues(a, b, -1, "FullName;HomeAddress");
  EXPECT_EQ(F(b, "Name").GetAsString(), "Anna");
  EXPECT_EQ(F(b, "Address").GetAsString(), "Laugavegur 1");
  b.Cancel();

  TzvTable& plain = Open(kPlain);
  plain.Append();
  F(plain, "Name").SetAsString("x");
  plain.Post();
  b.Edit();
  try {
    // The source has no stamp fields, so the copy into a table that has them is refused with an
    // error naming RecordModified.
    b.AssignValues(plain, -1);
    FAIL() << "expected 10033";
  } catch (EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid);
    EXPECT_NE(e.RawText().find("RecordModified must be set in table"), std::string::npos);
  }
  b.Cancel();
}

TEST_F(AssignTest, FieldListsTakeTheRecordAndInsertItAgain) {
  TzvTable& t = Open(kAssignedCustomers);
  AddCustomer(t, "JON", "Anna", "Laugavegur 1", 10);
  t.First();
  TzvFieldList list;
  // The empty list gets one entry for each field of the table and is linked to it, which LinkTo
  // then answers.
  t.AssignFields(list);
  ASSERT_EQ(list.Count(), t.zvFieldCount());
  EXPECT_EQ(list.LinkTo(), &t);
  EXPECT_EQ(list.FieldByName("Name")->GetAsString(), "Anna");
  EXPECT_EQ(list.FieldByName("Name")->InternalFieldKind(), ifkBuffer);

  // The record into a buffer of its own layout.
  std::vector<uint8_t> buffer(static_cast<size_t>(t.RecordSize()), 0);
  AssignFieldsValues(list, buffer.data());
  // Only the first RecFixedSize bytes are compared, although the buffer is sized for the whole
  // record.
  EXPECT_EQ(std::memcmp(buffer.data(), t.ActiveBuffer(), static_cast<size_t>(t.RecFixedSize())), 0);

  // Id 0 asks the AutoInc key for a new number. The insert answers that number and leaves the
  // table on the new record. The list holds its own values: the first record still reads "Anna"
  // below.
  list.FieldByName("RecordId")->SetAsInteger(0);
  list.FieldByName("Name")->SetAsString("Anna afrit");
  int32_t id = t.InsertFieldsValues(list, true);
  EXPECT_NE(id, 0);
  EXPECT_EQ(F(t, "RecordId").GetAsInteger(), id);
  EXPECT_EQ(F(t, "Name").GetAsString(), "Anna afrit");
  EXPECT_EQ(F(t, "Address").GetAsString(), "Laugavegur 1");
  EXPECT_EQ(t.RecordCount(), 2);

  // Linked already: the entries follow the current record.
  t.First();
  t.AssignFields(list);
  EXPECT_EQ(list.FieldByName("Name")->GetAsString(), "Anna");
  list.FieldByName("Amount")->SetAsFloat(99);
  // With false the edit is left open: the table stays in dsEdit and the values are stored only by
  // the Post that follows.
  EXPECT_EQ(t.EditFieldsValues(list, false), 0);
  EXPECT_EQ(t.State(), dsEdit);
  t.Post();
  EXPECT_EQ(F(t, "Amount").GetAsFloat(), 99);

  // A table without an id field answers 0.
  TzvTable& plain = Open(kPlain);
  TzvFieldList one;
  plain.Append();
  F(plain, "Name").SetAsString("a");
  plain.Post();
  plain.AssignFields(one);
  EXPECT_EQ(plain.InsertFieldsValues(one, true), 0);
  EXPECT_EQ(plain.RecordCount(), 2);
}

TEST_F(AssignTest, NestedDataChangeLocks) {
  TzvTable& t = Open(kAssignedCustomers);
  ASSERT_FALSE(t.InFieldChange());
  t.LockDatachangeEvent();
  t.LockDatachangeEvent();
  // Locks are counted: after two locks and one unlock the table still reports a field change in
  // progress, and only the second unlock ends it.
  t.UnLockDatachangeEvent();
  EXPECT_TRUE(t.InFieldChange());
  t.UnLockDatachangeEvent();
  EXPECT_FALSE(t.InFieldChange());
  try {
    // An unlock without a lock raises an error instead of passing silently, so calls must be
    // paired.
    t.UnLockDatachangeEvent();
    FAIL();
  } catch (Exception& e) {
    EXPECT_EQ(e.Message, "UnLockDatachangeEvent flockDCECount < 0");
  }
  // A later pair still restores the state from before it.
  t.LockDatachangeEvent();
  t.UnLockDatachangeEvent();
  EXPECT_FALSE(t.InFieldChange());

  AddCustomer(t, "JON", "Anna", "", 1);
  int changes = 0;
  t.OnFieldChange = [&](TzvTable&, TzvField&) { ++changes; };
  t.Edit();
  // The handler is set after AddCustomer, so its count covers these two calls alone. A null field
  // is passed over without an error.
  t.AssignValueNoChangeEvent(&F(t, "Amount"), Variant(5.0));
  t.AssignValueNoChangeEvent(nullptr, Variant(5.0));
  EXPECT_EQ(F(t, "Amount").GetAsFloat(), 5);
  EXPECT_EQ(changes, 0);
  t.Cancel();
}

TEST_F(AssignTest, ValueLinesInsertEditOrDeleteByTheIndexKey) {
  // The separator depends on the locale settings, so the lines are put together at run time and
  // not written out.
  const std::string sep(1, ThezvLocaleManager().zvListSeparator());
  auto line = [&](std::initializer_list<const char*> items) {
    std::string s;
    // Testing s.empty() alone would lose the separator after an empty first item; comparing with
    // the first item as well keeps the columns in place.
    for (const char* i : items) s += (s.empty() && i == *items.begin() ? "" : sep) + std::string(i);
    return s;
  };
  TzvTable& t = Open(kPlain);
  // The first line names the columns that later value lines fill by position. INDEXNUMBER=0 picks
  // the key by which an existing record is looked for, here Name.
  t.ActivateFields(line({"Name", "\"Amount\"-NEW", "INDEXNUMBER=0"}), 0, true);
  EXPECT_TRUE(t.InsertEditFieldsValues(line({" Anna ", "5"}), true));
  // The name was stored without its blanks, so this line finds the record. With false an existing
  // record is left alone and the answer is false: Amount stays 5 until the same line is sent with
  // true. A new key such as Bjarni is inserted either way.
  EXPECT_FALSE(t.InsertEditFieldsValues(line({"Anna", "7"}), false));
  t.First();
  EXPECT_EQ(F(t, "Name").GetAsString(), "Anna");
  EXPECT_EQ(F(t, "Amount").GetAsFloat(), 5);
  EXPECT_TRUE(t.InsertEditFieldsValues(line({"Anna", "7"}), true));
  EXPECT_TRUE(t.InsertEditFieldsValues(line({"Bjarni", "1"}), false));
  EXPECT_EQ(t.RecordCount(), 2);
  t.First();
  EXPECT_EQ(F(t, "Amount").GetAsFloat(), 7);
  // The text is no number for Amount; the failed line must not leave the table in an open edit.
  EXPECT_THROW(t.InsertEditFieldsValues(line({"Anna", "ekki tala"}), true), std::exception);
  EXPECT_EQ(t.State(), dsBrowse);

  t.ActivateFields(line({"Name", "DO_DELETE_RECORD"}), 0, true);
  // In delete mode the line needs only the key value. The answer tells whether a record was found,
  // so "Gunna" gives false and deletes nothing.
  EXPECT_TRUE(t.InsertEditFieldsValues("Anna", true));
  EXPECT_FALSE(t.InsertEditFieldsValues("Gunna", true));
  EXPECT_EQ(t.RecordCount(), 1);

  // The key column has to come before DO_DELETE_RECORD.
  EXPECT_THROW(t.ActivateFields(line({"DO_DELETE_RECORD", "Name"}), 0, true), Exception);
  EXPECT_THROW(t.ActivateFields(line({"INDEXNUMBER=x"}), 0, true), Exception);
  EXPECT_THROW(t.ActivateFields(line({"NoSuchField"}), 0, true), EzvDatabaseError);
  // With false as the last argument an unknown column is tolerated and its value, "x" below, is
  // skipped. Activating new columns also ends the delete mode, so the next line inserts.
  t.ActivateFields(line({"NoSuchField", "Name", "Amount"}), 0, false);  // an empty column
  EXPECT_TRUE(t.InsertEditFieldsValues(line({"x", "Dóra", "3"}), true));
  EXPECT_EQ(t.RecordCount(), 2);
}

// The value object of a customer record (a part of its fields).
class AssignedCustomerValue : public TBaseValueObject {
public:
  // Publish ties a field name to a member, so the names must match the table's fields. Fields left
  // out here, such as Address and Count, have no counterpart in the object.
  AssignedCustomerValue() {
    Publish("RecordId", RecordId);
    Publish("RecordCreator", RecordCreator);
    Publish("RecordCreated", RecordCreated);
    Publish("Name", Name);
    Publish("Amount", Amount);
    Publish("Big", Big);
    Publish("Day", Day);
    Publish("Active", Active);
  }
  std::string ClassName() const override { return "AssignedCustomerValue"; }
  int32_t RecordId = 0;
  std::string RecordCreator;
  TzvTimeStamp RecordCreated{};
  std::string Name;
  double Amount = 0;
  int64_t Big = 0;
  int32_t Day = 0;
  bool Active = false;
};

TEST_F(AssignTest, ValueObjectsTakeARecordAndInsertItAgain) {
  TzvTable& t = Open(kAssignedCustomers);
  t.Append();
  F(t, "Name").SetAsString("Anna");
  F(t, "Amount").SetAsFloat(2.5);
  // 2^40 does not fit in 32 bits, so a narrowing anywhere on the way to the object and back would
  // show.
  F(t, "Big").SetAsLargeInt(1LL << 40);
  F(t, "Day").SetAsDate(PackDate(2024, 3, 5));
  F(t, "Active").SetAsBoolean(true);
  t.Post();
  t.First();

  AssignedCustomerValue v;
  t.AssignFields(v);
  EXPECT_TRUE(v.ReadFromDB());
  EXPECT_EQ(v.Table(), &t);
  EXPECT_EQ(v.RecordId, F(t, "RecordId").GetAsInteger());
  EXPECT_EQ(v.Name, "Anna");
  EXPECT_EQ(v.Amount, 2.5);
  EXPECT_EQ(v.Big, 1LL << 40);
  EXPECT_EQ(static_cast<uint32_t>(v.Day), PackDate(2024, 3, 5));
  EXPECT_TRUE(v.Active);
  EXPECT_EQ(v.RecordCreated.Date, F(t, "RecordCreated").AsTimeStamp().Date);
  // Guards the comparison above, which would also hold if both dates were zero.
  EXPECT_NE(v.RecordCreated.Date, 0);

  v.Name = "Anna afrit";
  // A creator set by hand must not survive the insert: the record is stamped with the database's
  // user, and the object gets the stored id and stamp back.
  v.RecordCreator = "someone";
  db_.SetUserId("GUDA");
  // Saved beforehand because the insert overwrites RecordId in the object.
  const int32_t oldId = v.RecordId;
  int32_t id = t.InsertFieldsValues(v, true);
  EXPECT_NE(id, oldId);
  EXPECT_EQ(v.RecordId, id);
  EXPECT_EQ(v.RecordCreator, "GUDA");  // the stored stamp comes back
  EXPECT_EQ(F(t, "Name").GetAsString(), "Anna afrit");
  EXPECT_EQ(F(t, "Amount").GetAsFloat(), 2.5);
  EXPECT_EQ(F(t, "Day").AsDate(), PackDate(2024, 3, 5));

  // A field of a type no property can take.
  {
    static constexpr TzvFieldDecl kOddFields[] = {{"Name", idtZString, 21}, {"Spare", idtReserved1019, 4}};
    static constexpr TzvKeyDecl kOddKeys[] = {
        {kdDuplicates, {"Name"}},
    };
    static const TzvTableLayout kOdd{"ZVODD", 0, "Annað", 0, kOddFields, 0, kOddKeys};
    WriteLayoutDefFiles(kOdd, dir_.string() + "/");
    CreateLayoutRecordFile(kOdd, (dir_ / "ZVODD.DAT").string(), db_, true);
    TzvTable& odd = Open(kOdd);
    AssignedCustomerValue x;
    try {
      // The object publishes no "Spare", yet the call fails: the field's type is checked whether
      // or not a property wants it. The class name in the message is what ClassName answers.
      odd.AssignFields(x);
      FAIL() << "expected 10007";
    } catch (EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, dberr::VersionMismatch);
      EXPECT_NE(e.RawText().find("Unknown type in field \"Spare\" when returning TCollection \"AssignedCustomerValue\""),
                std::string::npos)
          << e.what();
    }
  }

  // Between a free-standing list and an object.
  TzvFieldList list;
  t.AssignFields(list);
  AssignedCustomerValue w;
  AssignFieldsValues(list, w);
  EXPECT_EQ(w.Name, "Anna afrit");
  w.Amount = 7;
  // The same call works in both directions; the first argument is the source.
  AssignFieldsValues(w, list);
  EXPECT_EQ(list.FieldByName("Amount")->GetAsFloat(), 7);
}

}  // namespace
}  // namespace zv::testing
