// Value objects declared by field name: copies to and from a table's record object and between
// value objects, same-class copies and their errors, the record header, locks seen through the
// object's table, and collections of value objects.
#include "engine/value_object.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/field_support.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "engine/zv_table_assign.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"

namespace zv::testing {
namespace {

// One list feeds both the layout's field declarations and the slots of CustomerObject, so a field
// added here reaches both and their names cannot drift apart.
#define ZV_TEST_CUSTOMER_FIELDS(F) \
  F(RecordId, idtLongInt, 4)             \
  F(RecordCreator, idtZString, 21)       \
  F(RecordCreated, idtTimeStamp, 8)        \
  F(RecordModifier, idtZString, 21)      \
  F(RecordModified, idtTimeStamp, 8)       \
  F(Name, idtZString, 31)                \
  F(Amount, idtDouble, 8)               \
  F(Day, idtDate, 4)                  \
  F(Active, idtBoolean, 1)

constexpr TzvFieldDecl kCustomerFields[] = {ZV_TEST_CUSTOMER_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCustomerKeys[] = {{0, {AutoInc("RecordId")}}};
const TzvTableLayout kCustomers{.PhysicalName = "ZVCUST", .TableId = 0, .DisplayName = "Viðskiptamenn",
                                .Fields = kCustomerFields, .Keys = kCustomerKeys};

class CustomerObject : public TFieldsBaseObject {
public:
  CustomerObject() : TFieldsBaseObject(kCustomers) {}
  ZV_RECORD_SLOTS(ZV_TEST_CUSTOMER_FIELDS)
};

// A table class that binds its record object as the module tables do.
class CustomerTable : public TzvTable {
public:
  explicit CustomerTable(TzvDatabase* database) : TzvTable(database) { SetTableName("ZVCUST.DAT"); }
  // Valid only once DoCreateFields has run, since obj_ is null until then. Opening the table in
  // the fixture comes before any use of it.
  CustomerObject& Obj() { return *obj_; }

protected:
  // The base call comes first because LinkObjToFields needs the fields to exist. Each run replaces
  // obj_ and destroys the object before it, so a reference from Obj() must not be kept across a
  // new creation of the fields.
  void DoCreateFields() override {
    TzvTable::DoCreateFields();
    obj_ = std::make_unique<CustomerObject>();
    LinkObjToFields(*obj_);
  }

private:
  std::unique_ptr<CustomerObject> obj_;
};

// The names must match those of the field list above, because values are copied by name. The kinds
// may differ from the field types: Day is a date field but an Integer here, holding the packed
// date.
#define ZV_TEST_CUSTOMER_VALUES(V) \
  V(RecordId, Integer)             \
  V(RecordCreator, String)         \
  V(RecordCreated, TimeStamp)      \
  V(RecordModifier, String)        \
  V(RecordModified, TimeStamp)     \
  V(Name, String)                  \
  V(Amount, Float)                 \
  V(Day, Integer)                  \
  V(Active, Boolean)

class CustomerValue : public TBaseValueObject {
  ZV_VALUE_OBJECT(CustomerValue, ZV_TEST_CUSTOMER_VALUES)
};

// Another record's values: the header as date-time values, a name, and an amount kept whole.
#define ZV_TEST_CONTACT_VALUES(V) \
  V(RecordId, Integer)            \
  V(RecordCreator, String)        \
  V(RecordCreated, DateTime)      \
  V(RecordModifier, String)       \
  V(RecordModified, DateTime)     \
  V(Name, String)                 \
  V(Phone, String)                \
  V(Amount, Int64)

class ContactValue : public TBaseValueObject {
  ZV_VALUE_OBJECT(ContactValue, ZV_TEST_CONTACT_VALUES)
};

// Publishes a note only when asked: two objects of one class with different property lists.
class NoteValue : public TBaseValueObject {
public:
  // With withNote false the list is one property shorter. Two such objects pass the same-class
  // check of AssignValues and so reach its check of the property count.
  explicit NoteValue(bool withNote) {
    Publish("Name", Name);
    if (withNote) Publish("Note", Note);
  }
  std::string Name, Note;
};

class ValueObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_value_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Both databases use the same folder, so a lock taken through one concerns the very file the
    // other reads. The user id is what the tests later expect in RecordCreator.
    for (TzvDatabase* db : {&db_, &other_}) {
      db->SetDirectory(dir_.string());
      db->SetTableDefPath(dir_.string());
      db->SetUserId("JON");
      db->Open();
    }
    // The definition files and the record file must be in place before the table is opened, and
    // the record file is created through db_, which is already open.
    WriteLayoutDefFiles(kCustomers, dir_.string() + "/");
    CreateLayoutRecordFile(kCustomers, (dir_ / "ZVCUST.DAT").string(), db_, true);
    t_ = Open(db_);
  }
  // Tables are destroyed before the databases they were constructed with are closed, and the
  // folder is removed last, when nothing should hold its files open.
  void TearDown() override {
    tables_.clear();
    t_.reset();
    other_.Close();
    db_.Close();
    std::filesystem::remove_all(dir_);
  }
  // The caller owns the table, which was given a pointer to the database and so must not outlive
  // it.
  std::unique_ptr<CustomerTable> Open(TzvDatabase& db) {
    auto t = std::make_unique<CustomerTable>(&db);
    t->SetDirectory(dir_.string());
    t->Open();
    return t;
  }
  // Stores one record with a fixed day and active flag. The record id and the header fields are
  // not set here, so what the tests find in them was filled in by the table. Callers move to a
  // record themselves afterwards.
  void Add(const std::string& name, double amount) {
    t_->Append();
    t_->Obj().Name->SetAsString(name);
    t_->Obj().Amount->SetAsFloat(amount);
    t_->Obj().Day->SetAsDate(PackDate(2024, 3, 5));
    t_->Obj().Active->SetAsBoolean(true);
    t_->Post();
  }

  std::filesystem::path dir_;
  TzvDatabase db_, other_;
  std::unique_ptr<CustomerTable> t_;
  std::vector<std::unique_ptr<CustomerTable>> tables_;
};

TEST_F(ValueObjectTest, DeclaredFieldsArePublishedByNameAndKind) {
  CustomerValue v;
  EXPECT_EQ(v.ClassName(), "CustomerValue");
  std::vector<std::string> names;
  for (const auto& p : v.PublishedProperties()) names.push_back(p.Name);
  // The two flags of the object itself come first, then the declared values in the order of their
  // list.
  EXPECT_EQ(names, (std::vector<std::string>{"_ReadFromDB", "_Deleted", "RecordId", "RecordCreator",
                                             "RecordCreated", "RecordModifier", "RecordModified", "Name",
                                             "Amount", "Day", "Active"}));
  EXPECT_EQ(ContactValue().FindProperty("RecordCreated")->Kind, TPropertyKind::DateTime);
  EXPECT_EQ(ContactValue().FindProperty("Amount")->Kind, TPropertyKind::Int64);
  // Members start empty and the published property is the member itself.
  EXPECT_EQ(v.Amount, 0);
  // Property names are found without regard to case, and writing by name changes the member
  // directly.
  v.SetPropValue("amount", Variant(2.5));
  EXPECT_EQ(v.Amount, 2.5);
}

TEST_F(ValueObjectTest, CopiesToAndFromARecordObjectAndToAnotherValueObject) {
  Add("Anna", 2.5);
  t_->First();

  // Record object -> value object, by field name.
  CustomerValue v;
  AssignFieldsValues(t_->Obj(), v);
  EXPECT_EQ(v.RecordId, t_->Obj().RecordId->AsInteger());
  EXPECT_EQ(v.Name, "Anna");
  EXPECT_EQ(v.Amount, 2.5);
  // Day is a signed property, so it is cast before being compared with the packed date.
  EXPECT_EQ(static_cast<uint32_t>(v.Day), PackDate(2024, 3, 5));
  EXPECT_TRUE(v.Active);
  EXPECT_EQ(v.RecordCreator, "JON");
  EXPECT_EQ(v.RecordCreated.Date, t_->Obj().RecordCreated->AsTimeStamp().Date);
  // Without this check the comparison above would also pass if both dates were zero.
  EXPECT_NE(v.RecordCreated.Date, 0);

  // Value object -> record object, stored.
  v.Name = "Anna Jónsdóttir";
  v.Amount = 7.25;
  v.Active = false;
  // The record must be in edit state before values are copied into its fields. Post stores them
  // and First reads the record again, so the checks below look at stored values and not at the
  // edit buffer.
  t_->Edit();
  AssignFieldsValues(v, t_->Obj());
  t_->Post();
  t_->First();
  EXPECT_EQ(t_->Obj().Name->AsString(), "Anna Jónsdóttir");
  EXPECT_EQ(t_->Obj().Amount->AsFloat(), 7.25);
  EXPECT_FALSE(t_->Obj().Active->AsBoolean());

  // Value object -> a value object of another class: the fields they share, by name, converted to
  // the receiving kinds; what only the receiver has and the object flags stay as they were.
  v.SetPropValue("_ReadFromDB", Variant(true));
  ContactValue c;
  c.Phone = "555 1234";
  AssignValuesByName(v, c);
  EXPECT_EQ(c.RecordId, v.RecordId);
  EXPECT_EQ(c.Name, "Anna Jónsdóttir");
  // The receiver's Int64 cannot hold the fraction of 7.25. It is lost for good: the copy back into
  // a Float further down gives 7.
  EXPECT_EQ(c.Amount, 7);
  EXPECT_EQ(c.Phone, "555 1234");
  // The flag was raised on v before the copy, so false here shows that it was not carried over.
  EXPECT_FALSE(c.ReadFromDB());
  EXPECT_DOUBLE_EQ(c.RecordCreated, StampToDateTime(v.RecordCreated));
  // And back: a date-time becomes the stamp it came from.
  CustomerValue back;
  // The creation time goes from stamp to date-time and back, and both parts are compared exactly,
  // so the conversions may not lose even one unit of Time.
  AssignValuesByName(c, back);
  EXPECT_EQ(back.RecordCreated.Date, v.RecordCreated.Date);
  EXPECT_EQ(back.RecordCreated.Time, v.RecordCreated.Time);
  EXPECT_EQ(back.Amount, 7);
}

TEST_F(ValueObjectTest, AssignValuesCopiesOnlyTheSameClass) {
  CustomerValue a, b;
  a.RecordId = 12;
  a.Name = "Gunnar";
  a.Amount = -3.5;
  // The first value is the time and the second the date, as the checks after the copy confirm.
  a.RecordCreated = TzvTimeStamp{3600000, 738000};
  // Unlike AssignValuesByName, a copy within one class also takes the object flags, so b must come
  // out deleted.
  a.SetPropValue("_Deleted", Variant(true));
  b.AssignValues(a);
  EXPECT_EQ(b.RecordId, 12);
  EXPECT_EQ(b.Name, "Gunnar");
  EXPECT_EQ(b.Amount, -3.5);
  EXPECT_EQ(b.RecordCreated.Date, 738000);
  EXPECT_EQ(b.RecordCreated.Time, 3600000);
  EXPECT_TRUE(b.Deleted());

  struct Case {
    const char* what;
    std::function<void()> copy;
    const char* message;
  };
  ContactValue c;
  NoteValue plain(false), noted(true);
  // The first copy fails on the class. The second has the right class but one property against
  // two. The texts are compared whole, so a changed wording breaks the test.
  const Case cases[] = {
      {"another class", [&] { b.AssignValues(c); }, "TBaseValueObject.AssignValues must be same class"},
      {"other properties", [&] { noted.AssignValues(plain); }, "TBaseValueObject.AssignValues not same prop count"},
  };
  for (const Case& k : cases) {
    try {
      k.copy();
      ADD_FAILURE() << k.what << ": no error";
    } catch (Exception& e) {
      EXPECT_STREQ(e.what(), k.message) << k.what;
    }
  }
  EXPECT_EQ(b.Name, "Gunnar");  // a refused copy changes nothing
}

TEST_F(ValueObjectTest, CopyCommonFieldsTakesTheRecordHeader) {
  CustomerValue v;
  v.RecordId = 41;
  v.RecordCreator = "GUDA";
  v.RecordModifier = "JON";
  // Half a day is exact in a double, so 45000.5 survives the way through a stamp and back.
  // RecordModified is left empty to cover the zero case.
  v.RecordCreated = DateTimeToStamp(45000.5);
  v.Name = "not header";
  ContactValue c;
  c.CopyCommonFields(v);
  EXPECT_EQ(c.RecordId, 41);
  EXPECT_EQ(c.RecordCreator, "GUDA");
  EXPECT_EQ(c.RecordModifier, "JON");
  EXPECT_DOUBLE_EQ(c.RecordCreated, 45000.5);
  EXPECT_EQ(c.RecordModified, 0);  // an empty stamp is no date
  EXPECT_EQ(c.Name, "");

  // A header field the source lacks is an error.
  NoteValue note(false);
  // NoteValue publishes none of the header fields, so the copy raises an error instead of skipping
  // them.
  EXPECT_THROW(c.CopyCommonFields(note), EPropertyError);
}

TEST_F(ValueObjectTest, RecordLockedAsksTheTablesDatabase) {
  Add("Anna", 1);
  Add("Bjarni", 2);
  CustomerValue v;
  EXPECT_FALSE(v.RecordLocked());  // no table
  t_->First();
  // Besides copying the values, this ties v to the table, which is what RecordLocked needs to have
  // something to ask.
  t_->AssignFields(v);
  ASSERT_EQ(v.Table(), t_.get());
  EXPECT_FALSE(v.RecordLocked());

  // Another connection locks the first record.
  auto theirs = Open(other_);
  // Both tables stand on Anna's record here, so v reports the lock without being filled again.
  theirs->First();
  theirs->Lock(lmS_NOWAIT_LOCK);
  EXPECT_TRUE(v.RecordLocked());
  t_->Next();
  EXPECT_FALSE(v.RecordLocked());  // the table's current record is asked
  theirs->UnLock(0);
  // Going back to the record that was locked matters: on the second record the answer was false
  // even while the lock was held.
  t_->First();
  EXPECT_FALSE(v.RecordLocked());
}

TEST_F(ValueObjectTest, CollectionOwnsItemsOfItsClass) {
  Add("Anna", 1);
  Add("Bjarni", 2);
  Add("Dóra", 3);
  // The collection gets a function that makes its items, so Add needs no class name and yields a
  // CustomerValue.
  TBaseValueCollection values(&MakeValueObject<CustomerValue>);
  // Tag is a plain integer that here carries the table's address. It owns nothing, so the table
  // must live as long as the address is used.
  values.Tag = reinterpret_cast<intptr_t>(t_.get());
  for (t_->First(); !t_->Eof(); t_->Next()) t_->AssignFields(values.Add());
  ASSERT_EQ(values.Count(), 3);
  // Items gives the base class, so the cast checks the real one: this pointer form yields null on
  // a wrong class, while the reference form further down would throw.
  auto* second = dynamic_cast<CustomerValue*>(&values.Items(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name, "Bjarni");
  EXPECT_TRUE(second->ReadFromDB());
  EXPECT_EQ(second->Collection(), &values);
  EXPECT_EQ(reinterpret_cast<TzvTable*>(values.Tag), t_.get());

  // Later items move down: Bjarni goes from index 1 to 0 and two items remain. Index 2 is then the
  // first one out of range, and a negative index is refused in the same way.
  values.Delete(0);
  EXPECT_EQ(dynamic_cast<CustomerValue&>(values.Items(0)).Name, "Bjarni");
  EXPECT_THROW(values.Delete(2), std::out_of_range);
  EXPECT_THROW(values.Items(-1), std::out_of_range);
  values.Clear();
  EXPECT_EQ(values.Count(), 0);
}

}  // namespace
}  // namespace zv::testing
