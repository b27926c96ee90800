// The employee register on a real installation: the national-register fill, the gender rule,
// weekday hours, the delete guard over the tables that name an employee, the cascade that takes
// his rows and memos with him (all or nothing), and the secret kept out of the change log.
#include "tables/ge/employee.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ge/change_log.h"
#include "tables/ge/employee_contact.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv {
namespace {

using zv::testing::Contains;

class EmployeeTest : public test::InstallationTest {
protected:
  // The shared public lists (the national register) lie in the country's folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    empl_ = std::make_unique<_TTableGeEmpl>(db_.get());
    empl_->Open();
  }
  void TearDown() override {
    empl_.reset();
    InstallationTest::TearDown();
  }

  int32_t AddEmployee(const std::string& number, const std::string& name) {
    empl_->Insert();
    empl_->Obj().Number->SetAsString(number);
    empl_->Obj().Name->SetAsString(name);
    empl_->Validate(nullptr);
    empl_->Post();
    return empl_->Obj().RecordId->AsInteger();
  }
  // A row of any table, by table id and field values.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  std::string Refusal(const std::string& number) {
    empl_->SetIndexNumber(1);
    EXPECT_TRUE(empl_->Findkey({number}));
    std::string text;
    return empl_->CanDelete(text) ? std::string() : text;
  }
  int Count(int32_t tableId) {
    TzvTable& t = db_->SharedTable(tableId);
    t.CancelRange();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }

  std::unique_ptr<_TTableGeEmpl> empl_;
};

TEST_F(EmployeeTest, AnIdentityNumberFillsANewEmployeeFromTheNationalRegister) {
  AddRow(IDTABLENATION, {{"PersIdNumber", "0103852379"}, {"Name", "Jón Jónsson"},
                         {"Address", "Laugavegi 1"}, {"Zipcode", "101"}, {"Gender", "1"},
                         {"SpousePersIdNumber", "1204603239"}});
  AddRow(IDTABLENATION, {{"PersIdNumber", "1204603239"}, {"Name", "Gunna Jónsdóttir"}});
  empl_->Insert();
  GeEmployeeObject& o = empl_->Obj();
  o.Number->SetAsString("0103852379");
  EXPECT_EQ(o.SSNumber->AsString(), "0103852379");
  EXPECT_EQ(o.Name->AsString(), "Jón Jónsson");
  EXPECT_EQ(o.Address1->AsString(), "Laugavegi 1");
  EXPECT_EQ(o.ZipCode->AsString(), "101");
  EXPECT_EQ(o.Gender->AsInteger(), 1);
  EXPECT_EQ(o.SpouseName->AsString(), "Gunna Jónsdóttir");
  EXPECT_EQ(o.PaymentMode->AsInteger(), 2);  // paid into a bank account
  empl_->Cancel();
}

TEST_F(EmployeeTest, ADayPartAbove31MarksTheNumberAndValidationRefusesIt) {
  struct Case {
    const char* SSNumber;
    int Gender;
  };
  for (const Case& c : {Case{"4110020049", 2}, Case{"3110020049", 0}, Case{"0103852379", 0}}) {
    empl_->Insert();
    empl_->Obj().Number->SetAsString("77");
    empl_->Obj().SSNumber->SetAsString(c.SSNumber);
    EXPECT_EQ(empl_->Obj().Gender->AsInteger(), c.Gender) << c.SSNumber;
    std::string message;
    try {
      empl_->Validate(nullptr);
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
    }
    EXPECT_EQ(Contains(message, "Kódi kyns er rangur."), c.Gender == 2) << c.SSNumber;
    empl_->Cancel();
  }
}

TEST_F(EmployeeTest, ASecondEmployeeWithTheNumberIsRefusedWithTheStoredStatus) {
  AddEmployee("5", "Anna");
  empl_->Edit();
  empl_->Obj().Status->SetAsInteger(2);
  empl_->Post();
  _TTableGeEmpl other(db_.get());
  other.Open();
  other.Insert();
  other.Obj().Number->SetAsString("5");
  try {
    other.Validate(nullptr);
    FAIL() << "accepted";
  } catch (const EzvDatabaseError& e) {
    EXPECT_TRUE(Contains(e.Message, "Starfsmaður með auðkenni 5 er þegar til og er með stöðuna Hættur"))
        << e.Message;
  }
  other.Cancel();
}

TEST_F(EmployeeTest, WorkHoursOfAWeekday) {
  AddEmployee("6", "Bjarni");
  empl_->Edit();
  empl_->SetWorkHours(1, 4.5);
  empl_->SetWorkHours(7, 2);
  EXPECT_DOUBLE_EQ(empl_->Obj().WorkTimeSunday->AsFloat(), 4.5);
  EXPECT_DOUBLE_EQ(empl_->GetWorkHours(7), 2);
  for (int bad : {0, 8}) {
    try {
      empl_->GetWorkHours(bad);
      FAIL() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Ekki er hægt að sækja vinnu tíma fyrir dag nr. " + std::to_string(bad));
    }
  }
  empl_->Cancel();
}

TEST_F(EmployeeTest, ARowThatNamesTheEmployeeKeepsHimAndIsNamed) {
  struct Case {
    int32_t TableId;
    const char* Field;
    const char* Display;
  };
  const Case cases[] = {
      {IDTABLEGESALESPERSONS, "Employee", "Sölumenn"},
      {IDTABLEPJTRANSACTIONS, "EmployeeNumber", "Verkhreyfingar"},
      {IDTABLEPRPAYSLIPHEAD, "Employee", "Launaseðlar"},
      {IDTABLEPJJOB, "Worker", "Verk"},
      {IDTABLEGEACTIVITY, "Supervisor", "Aðgerðir"},
  };
  int n = 10;
  for (const Case& c : cases) {
    const std::string number = std::to_string(++n);
    AddEmployee(number, "Starfsmaður " + number);
    EXPECT_EQ(Refusal(number), "");
    AddRow(c.TableId, {{c.Field, Variant(number)}, {c.TableId == IDTABLEPJJOB ? "Number" : c.Field, Variant(number)}});
    const std::string text = Refusal(number);
    EXPECT_TRUE(Contains(text, std::string("tengist við \"") + c.Display + "\"")) << c.Display << ": " << text;
    EXPECT_TRUE(Contains(text, number)) << text;
    // The delete asks too, in the same words, when its caller did not ask first.
    try {
      empl_->Delete();
      ADD_FAILURE() << c.Display << ": the employee was deleted while a row names him";
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), text);
    }
    EXPECT_TRUE(empl_->Findkey({number})) << c.Display;
  }
  // A file linked to the employee keeps him too: the key is his table id and record id.
  const int32_t recordId = AddEmployee("40", "Með skrá");
  AddRow(IDTABLEGEFILELINKS, {{"TableId", Variant(IDTABLEGEEMPLOYEES)}, {"TableRecordId", Variant(recordId)}});
  EXPECT_FALSE(Refusal("40").empty());
}

// The tables come from several modules; the first in the check's order names the refusal,
// whichever module started first.
TEST_F(EmployeeTest, OfSeveralRowsThatKeepHimTheFirstInOrderIsNamed) {
  AddEmployee("30", "Víða skráður");
  AddRow(IDTABLEGESALESPERSONS, {{"Employee", "30"}});
  AddRow(IDTABLEPJJOB, {{"Worker", "30"}, {"Number", "30"}});
  AddRow(IDTABLEPRPAYSLIPHEAD, {{"Employee", "30"}});
  const std::string text = Refusal("30");
  EXPECT_TRUE(Contains(text, "tengist við \"Launaseðlar\"")) << text;
}

TEST_F(EmployeeTest, DeletingTakesHisRowsAndMemosAllOrNothing) {
  const int32_t recordId = AddEmployee("50", "Farinn");
  AddRow(IDTABLEGEEMPLOYEESCONTACTS, {{"Employee", "50"}, {"Number", "1"}, {"Name", "Móðir"}});
  AddRow(IDTABLEPRSKATTKORT, {{"Employee", "50"}});
  AddRow(IDTABLEPRSKATTKORT, {{"Employee", "51"}});  // another employee's card stays
  AddRow(IDTABLEPRFIXEDPAYMENTCODES, {{"HeadId", Variant(recordId)}, {"SequenceNumber", Variant(1)}});
  InsertUpdateGeMemo(*db_, IDTABLEGEEMPLOYEES, recordId, 100, 100, "Minnispunktur", 0);

  AddRow(IDTABLEORGROUPLINK, {{"Member", "50"}});

  // While another connection holds his tax card locked, the delete fails and leaves everything.
  {
    std::unique_ptr<TzvDefaultDatabase> other = Connect();
    TzvTable& cards = other->SharedTable(IDTABLEPRSKATTKORT);
    cards.SetIndexNumber(1);
    ASSERT_TRUE(cards.Findkey({"50"}));
    cards.Lock(lmS_NOWAIT_LOCK);
    empl_->SetIndexNumber(1);
    ASSERT_TRUE(empl_->Findkey({"50"}));
    EXPECT_ANY_THROW(empl_->Delete());
    EXPECT_EQ(Count(IDTABLEGEEMPLOYEESCONTACTS), 1);
    EXPECT_EQ(Count(IDTABLEPRSKATTKORT), 2);
    EXPECT_TRUE(HasGeMemo(*db_, IDTABLEGEEMPLOYEES, recordId, 100, 100));
    cards.UnLock(0);
  }
  empl_->SetIndexNumber(1);
  ASSERT_TRUE(empl_->Findkey({"50"}));
  empl_->Delete();
  EXPECT_EQ(Count(IDTABLEGEEMPLOYEESCONTACTS), 0);
  EXPECT_EQ(Count(IDTABLEPRSKATTKORT), 1);
  EXPECT_EQ(Count(IDTABLEPRFIXEDPAYMENTCODES), 0);
  EXPECT_EQ(Count(IDTABLEORGROUPLINK), 0);
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEGEEMPLOYEES, recordId, 100, 100));
  EXPECT_FALSE(empl_->Findkey({"50"}));
}

// The note is written with the employee: a long one comes back whole, and one the memo page
// cannot keep leaves no employee stored behind a refused post.
TEST_F(EmployeeTest, TheNoteIsStoredWithTheEmployeeOrNeither) {
  struct Case {
    const char* number;
    std::string note;
    bool stored;
  };
  std::string longNote;
  for (int i = 0; i < 1000; ++i) longNote += "þ";
  const Case cases[] = {
      {"80", longNote, true},
      {"81", "Minnispunktur \xe6\xbc\xa2", false},
      {"82", std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) {
    empl_->Insert();
    empl_->Obj().Number->SetAsString(c.number);
    empl_->Obj().Name->SetAsString("Með minnispunkt");
    std::string refusal;
    try {
      empl_->FieldByNameZv("MemoText")->SetAsString(c.note);
      empl_->Post();
    } catch (const std::exception& e) {
      refusal = e.what();
      if (empl_->State() != dsBrowse) empl_->Cancel();
    }
    _TTableGeEmpl check(db_.get());
    check.Open();
    check.SetIndexNumber(1);
    const bool found = check.Findkey({std::string(c.number)});
    EXPECT_EQ(found, c.stored) << c.number << ": " << refusal;
    EXPECT_EQ(refusal.empty(), c.stored) << c.number << ": " << refusal;
    if (found)
      EXPECT_EQ(GetGeMemo(*db_, IDTABLEGEEMPLOYEES, check.Obj().RecordId->AsInteger(), 100, 100), c.note + "\r\n");
  }
}

// A note that cannot be written (its page held by another user) takes the employee's change back
// with it: the post is refused and the stored employee stays as he was.
TEST_F(EmployeeTest, ANoteThatCannotBeWrittenLeavesTheEmployeeAsHeWas) {
  empl_->Insert();
  empl_->Obj().Number->SetAsString("90");
  empl_->Obj().Name->SetAsString("Fyrir");
  empl_->FieldByNameZv("MemoText")->SetAsString("Fyrsti minnispunktur");
  empl_->Post();
  const int32_t id = empl_->Obj().RecordId->AsInteger();
  std::unique_ptr<TzvDefaultDatabase> other = Connect();
  _TTableGEMemo* memos = GetGeMemoTable(*other);
  memos->SetIndexNumber(1);
  ASSERT_TRUE(memos->Findkey({Variant(IDTABLEGEEMPLOYEES), Variant(id), Variant(100), Variant(100)}));
  const int32_t held = memos->Lock(lmM_NOWAIT_LOCK).RecPtr;
  empl_->Edit();
  empl_->Obj().Name->SetAsString("Eftir");
  empl_->FieldByNameZv("MemoText")->SetAsString("Annar minnispunktur");
  EXPECT_ANY_THROW(empl_->Post());
  if (empl_->State() != dsBrowse) empl_->Cancel();
  memos->UnLock(held);
  _TTableGeEmpl check(db_.get());
  check.Open();
  check.SetIndexNumber(1);
  ASSERT_TRUE(check.Findkey({std::string("90")}));
  EXPECT_EQ(check.Obj().Name->AsString(), "Fyrir");
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEGEEMPLOYEES, id, 100, 100), "Fyrsti minnispunktur\r\n");
}

TEST_F(EmployeeTest, TheBankPasswordIsMaskedAndNeverChangeLogged) {
  AddEmployee("60", "Leyndur");
  empl_->Edit();
  empl_->Obj().BankPassword1->SetAsString("gamla-lykilord");
  empl_->Post();
  EXPECT_EQ(empl_->Obj().BankPassword1->GetDisplayText(), "**********");
  empl_->Edit();
  empl_->Obj().BankPassword1->SetAsString("nyja-lykilord");
  empl_->Obj().Name->SetAsString("Leyndur Jónsson");
  empl_->Post();
  empl_->Delete();
  TzvTable& lines = db_->SharedTable(IDTABLEGECHANGELINE);
  int seen = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const std::string xml = lines.FieldByNameZv("TheMemo")->AsString();
    ++seen;
    EXPECT_FALSE(Contains(xml, "lykilord")) << xml;
    EXPECT_FALSE(Contains(xml, "BankPassword1")) << xml;
  }
  EXPECT_GE(seen, 2);  // the edit (its name) and the delete were logged
}

}  // namespace
}  // namespace zv
