// Another user's work met by a write, delete or lock: two connections on one file, one user reads,
// the other changes, deletes or holds the record, and the first acts on what it read. Every
// refusal is in words with the record manager's status kept; a stale picture changes nothing; a
// client's own work through another of its tables is not another user's.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/table_state.h"
#include "recman/write_set.h"
#include "tests/engine/zv_table_fixture.h"

namespace zv::testing {
namespace {

using V = std::vector<Variant>;

constexpr std::string_view kDeleted = "Skjalinu hefur verið eytt af öðrum notanda.";
constexpr std::string_view kChanged = "Skjalinu hefur verið breytt af öðrum notanda.";
constexpr std::string_view kHeld = "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund.";

class OtherUserTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    other_.SetDirectory(dir_.string());
    other_.SetTableDefPath(dir_.string());
    other_.Open();
    them_ = std::make_unique<TzvTable>(&other_);
    them_->SetTableName("ZVLINES.DAT");
    them_->SetDirectory(dir_.string());
    them_->Open();
  }
  void TearDown() override {
    them_.reset();
    other_.Close();
    TableTest::TearDown();
  }

  void TheyChange(double amount) {
    ASSERT_TRUE(them_->Findkey(V{1}));
    them_->Edit();
    F(*them_, "Amount").SetAsFloat(amount);
    them_->Post();
  }
  void TheyDelete() {
    ASSERT_TRUE(them_->Findkey(V{1}));
    them_->Delete();
  }
  // The stored amount of record 1, or -1 when it is gone.
  double Stored() { return them_->Findkey(V{1}) ? F(*them_, "Amount").AsFloat() : -1; }

  // Runs `step` and answers the sentence it was refused with (empty when it went through), after
  // checking that the error keeps `status` and shows no raw number.
  std::string RefusalOf(const std::function<void()>& step, int32_t status) {
    try {
      step();
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, status);
      const std::string text = e.what();
      EXPECT_EQ(text.find("Database error"), std::string::npos) << text;
      for (std::string_view words : {kDeleted, kChanged, kHeld})
        if (text.find(words) != std::string::npos) return std::string(words);
      ADD_FAILURE() << "not in words: " << text;
      return text;
    }
    return {};
  }

  TzvDatabase other_;
  std::unique_ptr<TzvTable> them_;
};

// Read; the other user changes or deletes the record; the first edits, deletes or locks it.
TEST_F(OtherUserTest, AStalePictureIsRefusedInWordsAndChangesNothing) {
  struct Case {
    const char* Name;
    bool TheyDeleteIt;
    std::function<void(TzvTable&)> Step;
    std::string_view Sentence;  // empty: goes through
    int32_t Status;
    double StoredAfter;  // -1: gone
  };
  auto edit = [](TzvTable& t) {
    t.Edit();
    F(t, "Amount").SetAsFloat(9);
    t.Post();
  };
  auto erase = [](TzvTable& t) { t.Delete(); };
  auto lock = [](TzvTable& t) { t.Lock(lmS_NOWAIT_LOCK); };
  const Case cases[] = {
      {"changed, edit", false, edit, kChanged, rmstatus::Conflict, 2},
      {"changed, delete", false, erase, kChanged, rmstatus::Conflict, 2},
      {"changed, lock", false, lock, "", 0, 2},  // a lock changes nothing: it takes the record up
      {"deleted, edit", true, edit, kDeleted, rmstatus::InvalidRecordAddress, -1},
      {"deleted, delete", true, erase, kDeleted, rmstatus::InvalidRecordAddress, -1},
      {"deleted, lock", true, lock, kDeleted, rmstatus::InvalidRecordAddress, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TzvTable& t = OpenTable();
    AddLine(t, 1, 10, "x", 1);
    ASSERT_TRUE(t.Findkey(V{1}));
    if (c.TheyDeleteIt)
      TheyDelete();
    else
      TheyChange(2);
    EXPECT_EQ(RefusalOf([&] { c.Step(t); }, c.Status), c.Sentence);
    if (t.State() == dsEdit) t.Cancel();
    EXPECT_EQ(Stored(), c.StoredAfter);
    if (c.Sentence == kChanged) {
      // The table shows the record as stored now, and the user's next try works on it.
      EXPECT_EQ(F(t, "Amount").AsFloat(), 2);
      c.Step(t);
      EXPECT_NE(Stored(), 2);
    }
    t.UnLock(0);
    t.Close();
    if (them_->Findkey(V{1})) them_->Delete();
  }
}

// The words of a record changed or deleted by another user say which register it is in.
TEST_F(OtherUserTest, TheWordsOfARecordChangedOrDeletedByAnotherUserNameItsRegister) {
  const struct {
    const char* Name;
    bool TheyDeleteIt;
    std::function<void(TzvTable&)> Step;
    std::string_view Sentence;
  } cases[] = {
      {"changed, edit", false, [](TzvTable& t) { t.Edit(); F(t, "Amount").SetAsFloat(9); t.Post(); }, kChanged},
      {"changed, delete", false, [](TzvTable& t) { t.Delete(); }, kChanged},
      {"deleted, edit", true, [](TzvTable& t) { t.Edit(); F(t, "Amount").SetAsFloat(9); t.Post(); }, kDeleted},
      {"deleted, lock", true, [](TzvTable& t) { t.Lock(lmS_NOWAIT_LOCK); }, kDeleted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TzvTable& t = OpenTable();
    AddLine(t, 1, 10, "x", 1);
    ASSERT_TRUE(t.Findkey(V{1}));
    if (c.TheyDeleteIt)
      TheyDelete();
    else
      TheyChange(2);
    ASSERT_FALSE(t.RegisterName().empty());
    try {
      c.Step(t);
      ADD_FAILURE() << "went through";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.Message, std::string(c.Sentence) + " Skrá: " + t.RegisterName() + ".");
    }
    if (t.State() == dsEdit) t.Cancel();
    t.Close();
    if (them_->Findkey(V{1})) them_->Delete();
  }
}

// A table opened while another program has its file open alone is refused in words naming the
// register, the status kept; it opens once the other program is done.
TEST_F(OtherUserTest, AnOpenOfAFileAnotherProgramHoldsAloneIsRefusedInWords) {
  them_->Close();
  them_->SetOpenMode(omEXCLUSIVE);
  them_->Open();
  TzvTable& t = NewTable();
  try {
    t.Open();
    ADD_FAILURE() << "opened";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, rmstatus::FileInUse);
    EXPECT_EQ(e.Message, "Annað forrit hefur skrána " + t.RegisterName() +
                             " opna og leyfir engum öðrum að nota hana. Reyndu aftur eftir smástund.");
  }
  EXPECT_FALSE(t.Active());
  them_->Close();
  EXPECT_NO_THROW(t.Open());
}

// An edit begun before the other user's change or delete, posted after it; and a record the other
// user holds locked.
TEST_F(OtherUserTest, AWriteThatMeetsAnotherUsersWorkIsRefusedInWords) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "x", 1);
  ASSERT_TRUE(t.Findkey(V{1}));
  t.Edit();
  F(t, "Amount").SetAsFloat(9);
  TheyChange(2);
  EXPECT_EQ(RefusalOf([&] { t.Post(); }, rmstatus::Conflict), kChanged);
  t.Cancel();
  EXPECT_EQ(Stored(), 2);

  ASSERT_TRUE(t.Findkey(V{1}));
  t.Edit();
  F(t, "Amount").SetAsFloat(9);
  TheyDelete();
  const std::string gone = RefusalOf([&] { t.Post(); }, rmstatus::InvalidRecordAddress);
  EXPECT_EQ(gone, kDeleted);
  t.Cancel();

  AddLine(t, 1, 10, "x", 1);
  ASSERT_TRUE(them_->Findkey(V{1}));
  them_->Lock(lmS_NOWAIT_LOCK);
  ASSERT_TRUE(t.Findkey(V{1}));
  EXPECT_EQ(RefusalOf([&] { t.Lock(lmS_NOWAIT_LOCK); }, rmstatus::RecordInUse), kHeld);
  EXPECT_EQ(RefusalOf([&] { t.Delete(); }, rmstatus::RecordInUse), kHeld);
  them_->UnLock(0);
  EXPECT_EQ(Stored(), 1);
}

// The same client's other table, or its own transaction undone, changed the record: its own work,
// taken up as stored (an edit begins from the record as stored), never refused as another user's.
TEST_F(OtherUserTest, AClientsOwnWorkIsNotAnotherUsers) {
  TzvTable& t = OpenTable();
  TzvTable& mine = OpenTable();
  AddLine(t, 1, 10, "x", 1);
  ASSERT_TRUE(t.Findkey(V{1}));
  ASSERT_TRUE(mine.Findkey(V{1}));
  mine.Edit();
  F(mine, "Amount").SetAsFloat(2);
  mine.Post();
  t.Edit();
  EXPECT_EQ(F(t, "Amount").AsFloat(), 2);
  F(t, "Name").SetAsString("y");
  t.Post();

  db_.StartTransaction();
  ASSERT_TRUE(mine.Findkey(V{1}));
  mine.Edit();
  F(mine, "Amount").SetAsFloat(3);
  mine.Post();
  ASSERT_TRUE(t.Findkey(V{1}));
  EXPECT_EQ(F(t, "Amount").AsFloat(), 3);
  db_.Rollback();
  t.Delete();
  EXPECT_EQ(Stored(), -1);

  // A record locked after the other user's change is taken up as the lock read it.
  AddLine(t, 1, 10, "x", 1);
  ASSERT_TRUE(t.Findkey(V{1}));
  TheyChange(4);
  t.Lock(lmS_NOWAIT_LOCK);
  t.Edit();
  EXPECT_EQ(F(t, "Amount").AsFloat(), 4);
  F(t, "Name").SetAsString("z");
  t.Post();
  t.UnLock(0);
  ASSERT_TRUE(them_->Findkey(V{1}));
  EXPECT_EQ(F(*them_, "Name").AsString(), "z");
  EXPECT_EQ(F(*them_, "Amount").AsFloat(), 4);
}

// A read-ahead of some fields brings only those: a field switched on after it shows no value yet,
// which is no change of the record.
TEST_F(OtherUserTest, AFieldSwitchedOnAfterTheReadIsNoChange) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "a", 5);
  AddLine(t, 2, 10, "b", 6);
  F(t, "Amount").SetActive(false);
  t.SetIndexNumber(1);
  t.SetRange(V{10, "a"}, V{10, "z"});
  t.First();
  F(t, "Amount").SetActive(true);
  t.Edit();
  F(t, "Name").SetAsString("c");
  t.Post();
  EXPECT_EQ(Stored(), 5);
}

// A record of variable length (a page of text after its fixed part): another user's change of
// either part since the read is refused as of any record.
TEST_F(OtherUserTest, AStalePictureOfAVariableLengthRecordIsRefused) {
  static constexpr TzvFieldDecl fields[] = {{"RecordId", idtInteger, 4}, {"Amount", idtDouble, 8}};
  static constexpr TzvKeyDecl keys[] = {{0, {"RecordId"}}};
  static const TzvTableLayout layout{"ZVPAGES", 0, "Pages", 0, fields, 0, keys, true};
  WriteLayoutDefFiles(layout, dir_.string() + "/");
  CreateLayoutRecordFile(layout, (dir_ / "ZVPAGES.DAT").string(), db_, true);
  auto open = [&](TzvDatabase& db) {
    auto t = std::make_unique<TzvTable>(&db);
    t->SetTableName("ZVPAGES.DAT");
    t->SetDirectory(dir_.string());
    t->Open();
    return t;
  };
  std::unique_ptr<TzvTable> mine = open(db_);
  std::unique_ptr<TzvTable> theirs = open(other_);
  struct Case {
    const char* Name;
    const char* TheyChange;  // the field the other user changes
    bool Delete;             // else an edit of the amount
  };
  const Case cases[] = {
      {"amount changed, edit", "Amount", false},
      {"amount changed, delete", "Amount", true},
      {"text changed, edit", "TheMemo", false},
      {"text changed, delete", "TheMemo", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    mine->Insert();
    F(*mine, "RecordId").SetAsInteger(1);
    F(*mine, "Amount").SetAsFloat(1);
    F(*mine, "TheMemo").SetAsString("first page");
    mine->Post();
    ASSERT_TRUE(mine->Findkey(V{1}));
    ASSERT_TRUE(theirs->Findkey(V{1}));
    theirs->Edit();
    F(*theirs, c.TheyChange).SetAsString(std::string(c.TheyChange) == "Amount" ? "2" : "their page, longer");
    theirs->Post();
    const std::string sentence = RefusalOf(
        [&] {
          if (c.Delete) return mine->Delete();
          mine->Edit();
          F(*mine, "Amount").SetAsFloat(9);
          mine->Post();
        },
        rmstatus::Conflict);
    EXPECT_EQ(sentence, kChanged);
    if (mine->State() == dsEdit) mine->Cancel();
    ASSERT_TRUE(theirs->Findkey(V{1}));
    EXPECT_EQ(F(*theirs, "Amount").AsFloat(), std::string(c.TheyChange) == "Amount" ? 2 : 1);
    theirs->Delete();
  }
}

// A user's insert of a key another record holds: said in words that name the register and each of
// the key's fields with its value, the status kept and the key's first field given; an update onto
// another record's key the same.
TEST_F(OtherUserTest, ADuplicateKeyIsSaidInWordsNamingTheRegisterAndTheKeysValues) {
  static constexpr TzvFieldDecl fields[] = {
      {"RecordId", idtInteger, 4}, {"Year", idtInteger, 4}, {"Code", idtZString, 21}};
  static constexpr TzvKeyDecl keys[] = {{0, {"RecordId"}}, {kdModifiable, {"Year", "Code"}}};
  static const TzvTableLayout layout{.PhysicalName = "ZVYEARS", .TableId = 0, .DisplayName = "Árskóðar",
                                     .Fields = fields, .RecordLength = 29, .Keys = keys};
  WriteLayoutDefFiles(layout, dir_.string() + "/");
  CreateLayoutRecordFile(layout, (dir_ / "ZVYEARS.DAT").string(), db_, true);
  auto open = [&](TzvDatabase& db) {
    auto t = std::make_unique<TzvTable>(&db);
    t->SetTableName("ZVYEARS.DAT");
    t->SetDirectory(dir_.string());
    t->Open();
    return t;
  };
  auto add = [](TzvTable& t, int id, const char* code) {
    t.Insert();
    F(t, "RecordId").SetAsInteger(id);
    F(t, "Year").SetAsInteger(2026);
    F(t, "Code").SetAsString(code);
    t.Post();
  };
  auto theirs = open(other_);
  auto mine = open(db_);
  add(*theirs, 1, "  A1 ");
  add(*mine, 2, "B2");
  // The key's fields by their captions.
  F(*mine, "Year").SetDisplayLabel("Ár");
  F(*mine, "Code").SetDisplayLabel("Kóði");
  const std::string expected = "Færsla með lyklinum Ár \"2026\", Kóði \"A1\" er þegar til í Árskóðar.";
  for (const bool update : {false, true}) {
    SCOPED_TRACE(update ? "update" : "insert");
    try {
      if (update) {
        ASSERT_TRUE(mine->Findkey(V{2}));
        mine->Edit();
        F(*mine, "Code").SetAsString("  A1 ");
        mine->Post();
      } else {
        add(*mine, 3, "  A1 ");
      }
      ADD_FAILURE() << "stored";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 5);
      EXPECT_EQ(e.Field(), mine->FieldByNameZv("Year"));
      EXPECT_EQ(std::string(e.what()), expected);
      EXPECT_EQ(e.RawText().rfind("[ZVYEARS.DAT] ", 0), 0u) << e.RawText();
    }
    if (mine->State() != dsBrowse) mine->Cancel();
  }
  EXPECT_EQ(mine->RecordCount(), 2);
}

// A key value a user typed is shown as typed in the duplicate's words: a text holding format
// directives is not taken for a pattern, and the error keeps its status.
TEST_F(OtherUserTest, ADuplicateKeyOfATextHoldingDirectivesKeepsItsStatusAndText) {
  static constexpr TzvFieldDecl fields[] = {{"RecordId", idtInteger, 4}, {"Code", idtZString, 21}};
  static constexpr TzvKeyDecl keys[] = {{0, {"RecordId"}}, {0, {"Code"}}};
  static const TzvTableLayout layout{.PhysicalName = "ZVCODES", .TableId = 0, .DisplayName = "Kóðar",
                                     .Fields = fields, .RecordLength = 25, .Keys = keys};
  WriteLayoutDefFiles(layout, dir_.string() + "/");
  CreateLayoutRecordFile(layout, (dir_ / "ZVCODES.DAT").string(), db_, true);
  auto add = [&](TzvDatabase& db, int id, const char* code) {
    TzvTable t(&db);
    t.SetTableName("ZVCODES.DAT");
    t.SetDirectory(dir_.string());
    t.Open();
    t.Insert();
    F(t, "RecordId").SetAsInteger(id);
    F(t, "Code").SetAsString(code);
    t.Post();
  };
  for (const char* code : {"50%s", "%d%%", "%1:s"}) {
    SCOPED_TRACE(code);
    static int id = 0;
    add(other_, ++id, code);
    try {
      add(db_, ++id, code);
      ADD_FAILURE() << "stored";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 5);
      EXPECT_NE(std::string(e.what()).find(std::string(" \"") + code + "\" er þegar til í Kóðar."), std::string::npos)
          << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not the key's error: " << e.what();
    }
  }
}

// A line table whose validation refuses a record id another line has, in its own words.
class TOnceTable : public TzvTable {
public:
  using TzvTable::TzvTable;
  int Asked = 0;  // how often the validation ran
  bool Refuses = true;
  void Validate(std::vector<std::string>* warningMessage) override {
    TzvTable::Validate(warningMessage);
    ++Asked;
    TzvTable others(Database());
    others.SetTableName("ZVLINES.DAT");
    others.SetDirectory(GetDirectory());
    others.Open();
    std::string messages;
    TzvField* id = FieldByNameZv("RecordId");
    if (Refuses && others.Findkey(V{id->AsInteger()}))
      ThrowOrAddValidateMessage("Línan " + id->AsString() + " er þegar til.", id, messages);
    ThrowValidateMessageIfNeeded(messages, id);
  }
};

// A user's line validated before the other user stored one of its key: the write meets the key,
// and the validation asked again refuses it in its words, the status kept. A line never validated,
// or one whose validation lets the key through, meets the engine's words for the key.
TEST_F(OtherUserTest, ADuplicateKeyOfAValidatedRecordIsRefusedInTheValidationsWords) {
  struct Case {
    const char* Name;
    bool Validated, Refuses;
    std::string Words;  // "" for the key's own error
  } cases[] = {
      {"validated", true, true, "Línan 7 er þegar til."},
      {"not validated", false, true, ""},
      {"a validation that lets it through", true, false, ""},
  };
  const std::string keyWords = " \"7\" er þegar til í Línur.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TOnceTable mine(&db_);
    mine.SetTableName("ZVLINES.DAT");
    mine.SetDirectory(dir_.string());
    mine.Open();
    // Kept in insert state after a failed post, so that it can be posted again.
    mine.SetCancelOnPostExceptions(false);
    mine.Refuses = c.Refuses;
    mine.Insert();
    F(mine, "RecordId").SetAsInteger(7);
    F(mine, "HeadId").SetAsInteger(11);
    if (c.Validated) mine.Validate(nullptr);
    AddLine(*them_, 7, 10, "x", 1);
    const int askedBefore = mine.Asked;
    try {
      mine.Post();
      ADD_FAILURE() << "stored";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 5);
      const std::string text = e.what();
      EXPECT_NE(text.find(c.Words.empty() ? keyWords : c.Words), std::string::npos) << text;
      EXPECT_EQ(text.find("Database error"), std::string::npos) << text;
    }
    EXPECT_EQ(mine.Asked - askedBefore, c.Validated ? 1 : 0);
    // The validation counted for that post only: posted again without it, the engine's words.
    ASSERT_EQ(mine.State(), dsInsert);
    try {
      mine.Post();
      ADD_FAILURE() << "stored";
    } catch (const EzvDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(keyWords), std::string::npos) << e.what();
    }
    EXPECT_EQ(mine.Asked - askedBefore, c.Validated ? 1 : 0);
    mine.Cancel();
    ASSERT_TRUE(them_->Findkey(V{7}));
    them_->Delete();
  }
}

// The same inside a caller's wider transaction: the line's write waits in it, the other user
// stores the key first, and the caller's commit meets it. The commit asks the validation of the
// line it wrote and raises its words, the status kept. A line never validated, a validation that
// lets it through, or a validated line of an earlier, rolled-back transaction meet the engine's
// words naming the register and key; a table closed before the commit leaves the words that another
// user stored the key meanwhile.
TEST_F(OtherUserTest, ADuplicateKeyMetAtTheCallersCommitIsRefusedInTheValidationsWords) {
  struct Case {
    const char* Name;
    bool Validated, Refuses, TableGone, EarlierRolledBack;
    std::string Words;
  } cases[] = {
      {"validated", true, true, false, false, "Línan 7 er þegar til."},
      {"not validated", false, true, false, false, " \"7\" er þegar til í Línur."},
      {"a validation that lets it through", true, false, false, false, " \"7\" er þegar til í Línur."},
      {"the table gone before the commit", true, true, true, false, "Annar notandi skráði á meðan færslu með sama lykli"},
      {"validated in an earlier transaction, rolled back", false, true, false, true, " \"7\" er þegar til í Línur."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto mine = std::make_unique<TOnceTable>(&db_);
    mine->SetTableName("ZVLINES.DAT");
    mine->SetDirectory(dir_.string());
    mine->Open();
    mine->Refuses = c.Refuses;
    auto writeLine = [&](int id, bool validated) {
      mine->Insert();
      F(*mine, "RecordId").SetAsInteger(id);
      F(*mine, "HeadId").SetAsInteger(11);
      if (validated) mine->Validate(nullptr);
      mine->Post();
    };
    if (c.EarlierRolledBack) {
      db_.StartTransaction();
      writeLine(7, true);
      db_.Rollback();
    }
    db_.StartTransaction();
    writeLine(7, c.Validated);
    AddLine(*them_, 7, 10, "x", 1);
    const int askedBefore = mine->Asked;
    if (c.TableGone) mine.reset();
    try {
      db_.Commit();
      ADD_FAILURE() << "stored";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 5);
      const std::string text = e.what();
      EXPECT_NE(text.find(c.Words), std::string::npos) << text;
      EXPECT_EQ(text.find("Database error"), std::string::npos) << text;
    }
    EXPECT_FALSE(db_.TransactionActive());
    if (mine) {
      EXPECT_EQ(mine->Asked - askedBefore, c.Validated ? 1 : 0);
      // Asked with the line it wrote; the table is left as the post left it.
      EXPECT_EQ(mine->State(), dsBrowse);
      EXPECT_EQ(F(*mine, "HeadId").AsInteger(), 11);
    }
    ASSERT_TRUE(them_->Findkey(V{7}));
    EXPECT_EQ(F(*them_, "HeadId").AsInteger(), 10);
    them_->Delete();
  }
}

// A transaction of many writes whose first write meets, at the commit, the key another user stored
// meanwhile: however many writes came after it, the words name the register and the key's values,
// and nothing of the work is kept. The writes stay in memory or go past the bound to the write
// set's own database.
TEST_F(OtherUserTest, ADuplicateKeyMetAtTheCommitOfAWideTransactionNamesTheKeyOfItsFirstWrite) {
  struct Case {
    const char* Name;
    size_t Bound;  // the write set's bound in bytes, 0 for the usual
  } cases[] = {{"kept in memory", 0}, {"past the write set's bound", 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const size_t usual = recman::WriteSetBound();
    if (c.Bound != 0) recman::SetWriteSetBound(c.Bound);
    TzvTableState restore;
    restore.OnExit([usual] { recman::SetWriteSetBound(usual); });
    TzvTable mine(&db_);
    mine.SetTableName("ZVLINES.DAT");
    mine.SetDirectory(dir_.string());
    mine.Open();
    db_.StartTransaction();
    AddLine(mine, 7, 11, "x", 1);
    AddLine(*them_, 7, 10, "x", 1);
    for (int id = 100; id < 240; ++id) AddLine(mine, id, 11, "y", 1);
    try {
      db_.Commit();
      ADD_FAILURE() << "stored";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 5);
      const std::string text = e.what();
      // A field with no caption of its own ("Recordid", made from its name) by its value alone.
      EXPECT_EQ(text, "Færsla með lyklinum \"7\" er þegar til í Línur.");
      EXPECT_NE(e.RawText().find("Database error number: 5"), std::string::npos) << e.RawText();
    }
    EXPECT_FALSE(db_.TransactionActive());
    EXPECT_FALSE(them_->Findkey(V{100})) << "nothing of the work is kept";
    ASSERT_TRUE(them_->Findkey(V{7}));
    EXPECT_EQ(F(*them_, "HeadId").AsInteger(), 10);
    them_->Delete();
  }
}

// A message a user reads takes an engine error's words, never the record manager's own text.
TEST(OtherUserRefusals, AUsersMessageTakesAnEnginesStatusInWords) {
  auto raised = [](int32_t status) -> EzvDatabaseError {
    try {
      DbError("Read error %d in table \"%s\"", {status, "X.DAT"}, status);
    } catch (const EzvDatabaseError& e) {
      return e;
    }
    return EzvDatabaseError("not raised", status);
  };
  const struct {
    const char* Name;
    std::function<std::string()> Text;
    std::string Words;
  } cases[] = {
      {"a disk fault", [&] { return UserTextOf(raised(2)); }, "Villa í gagnagrunni (staða 2)."},
      {"words already", [] { return UserTextOf(EzvDatabaseError(std::string(kDeleted), 43)); }, std::string(kDeleted)},
      {"no engine error", [] { return UserTextOf(std::runtime_error("Reikningur fannst ekki.")); },
       "Reikningur fannst ekki."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Text(), c.Words);
  }
}

// A module's message around a caught error keeps the error's status and field for its caller; the
// cause's raw text stays behind the words. Any other cause gives a plain error of the words.
TEST(OtherUserRefusals, AMessageAroundAnEngineErrorKeepsItsStatus) {
  TField field;
  const EzvDatabaseError cause(std::string(kHeld), rmstatus::RecordInUse, &field, "Record locked [error 84]");
  try {
    RaiseWithStatusOf(cause, "Sölutölur voru ekki endurreiknaðar (" + UserTextOf(cause) + ").");
    ADD_FAILURE() << "nothing raised";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, rmstatus::RecordInUse);
    EXPECT_EQ(e.Field(), &field);
    EXPECT_EQ(e.Message, "Sölutölur voru ekki endurreiknaðar (" + std::string(kHeld) + ").");
    EXPECT_NE(e.RawText().find("Record locked [error 84]"), std::string::npos) << e.RawText();
  }
  try {
    RaiseWithStatusOf(std::runtime_error("x"), "Mistókst.");
    ADD_FAILURE() << "nothing raised";
  } catch (const EzvDatabaseError&) {
    ADD_FAILURE() << "a status made up";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Mistókst.");
  }
}

TEST(OtherUserRefusals, TheStatusesOfAnotherUsersWork) {
  EXPECT_EQ(OtherUserSentence(rmstatus::InvalidRecordAddress), kDeleted);
  EXPECT_EQ(OtherUserSentence(rmstatus::Conflict), kChanged);
  EXPECT_EQ(OtherUserSentence(rmstatus::RecordInUse), kHeld);
  EXPECT_EQ(OtherUserSentence(rmstatus::FileInUse), kHeld);
  EXPECT_TRUE(OtherUserSentence(5).empty());
  EXPECT_TRUE(OtherUserSentence(rmstatus::KeyValueNotFound).empty());
}

}  // namespace
}  // namespace zv::testing
