// Validation messages, mandatory fields and the record header kept or cleared around copies and
// inserts, on a real record file made from a declared layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/table_layout.h"
#include "engine/zip_memo_list.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include <nlohmann/json.hpp>

namespace zv::testing {
namespace {

// The fields before Name form the record header that the fixed-field tests save, restore and
// clear; Name, Kind and Amount are the document's own data. InUseBy is declared 31 wide, so when a
// test expects only 20 characters of it after a restore, the field's size is not what cuts it.
constexpr TzvFieldDecl kDocFields[] = {
    {"RecordId", idtLongInt, 4}, {"LineCounter", idtLongInt, 4}, {"InUse", idtBoolean, 1},
    {"InUseBy", idtZString, 31}, {"FixedFiller", idtByte, 14}, {"RecordCreator", idtZString, 21},
    {"RecordCreated", idtTimeStamp, 8}, {"RecordModifier", idtZString, 21},
    {"RecordModified", idtTimeStamp, 8}, {"Name", idtZString, 21}, {"Kind", idtCombo, 2, 1},
    {"Amount", idtDouble, 8},
};
// RecordId is numbered by the key, so AddDoc never sets it and a posted record is expected to have
// a nonzero id.
constexpr TzvKeyDecl kDocKeys[] = {
    {0, {AutoInc("RecordId")}},
};
// The display name differs from the physical one on purpose: the words for the user name the
// register as "Skjöl", while the raw text carries ZVDOCS.DAT, so a test can tell which of them was
// used.
const TzvTableLayout kDocs{
    .PhysicalName = "ZVDOCS", .TableId = 0, .DisplayName = "Skjöl", .Fields = kDocFields,
    .Keys = kDocKeys};

// Table classes call the header clearing from their copies; the test does the same.
class DocTable : public TzvTable {
public:
  using TzvTable::TzvTable;
  using TzvTable::ClearFixedFieldsBeforeInsert;
};

class ValidateTest : public ::testing::Test {
protected:
  // The process id and the test's name keep parallel runs apart, and a directory left by an
  // earlier run is removed first. The definition files and the record file must exist before the
  // table opens. The user JON comes back as RecordCreator, and the company FYR1 as the prefix of
  // validation messages.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_validate_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    db_.SetDirectory(dir_.string());
    db_.SetTableDefPath(dir_.string());
    db_.SetUserId("JON");
    db_.SetCompany("FYR1");
    db_.Open();
    WriteLayoutDefFiles(kDocs, dir_.string() + "/");
    CreateLayoutRecordFile(kDocs, (dir_ / "ZVDOCS.DAT").string(), db_, true);
    table_ = std::make_unique<DocTable>(&db_);
    table_->SetTableName("ZVDOCS.DAT");
    table_->SetDirectory(dir_.string());
    table_->Open();
  }
  // The table goes first because it was built on a pointer to db_; the directory is removed last,
  // once table and database have let go of the files in it.
  void TearDown() override {
    table_.reset();
    db_.Close();
    std::filesystem::remove_all(dir_);
  }
  // The lookup's result is dereferenced unchecked, so the name must be one declared in kDocFields.
  // Tests also compare the address of the returned field with the one an error or a check reports.
  TzvField& F(const char* name) { return *table_->FieldByNameZv(name); }
  // Posts one record and moves to the first, which is the new one while the file holds no other.
  // LineCounter and the 28-character InUseBy give the header values that a later clear or restore
  // visibly changes; Amount and Kind stay unset, which the mandatory-field test relies on.
  void AddDoc(const std::string& name) {
    table_->Append();
    F("Name").SetAsString(name);
    F("LineCounter").SetAsInteger(4);
    F("InUseBy").SetAsString("NOTANDI MEÐ LANGT NAFN Á SÉR");
    table_->Post();
    table_->First();
  }

  std::filesystem::path dir_;
  TzvDatabase db_;
  std::unique_ptr<DocTable> table_;
};

TEST_F(ValidateTest, WithoutAShowEventTheFirstBrokenRuleRaises10033) {
  struct Case {
    const char* databaseName;
    const char* body;
  };
  // The database name decides the prefix: with "zvDatabase" the company is left out and only " - "
  // stands before the message.
  for (const Case& c : {Case{"Fyrirtæki", "FYR1 - Nafn vantar"}, Case{"zvDatabase", " - Nafn vantar"}}) {
    db_.SetDatabaseName(c.databaseName);
    std::string gathered;
    try {
      table_->ThrowOrAddValidateMessage("Nafn vantar", &F("Name"), gathered);
      FAIL() << "expected 10033";
    } catch (EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid);
      EXPECT_EQ(e.Field(), &F("Name"));
      // The user reads the rule's words; the company goes before them in the raw text.
      EXPECT_EQ(std::string(e.what()), "Nafn vantar");
      // Only the tail is compared, since the raw text has the engine's own header ahead of the
      // company and the message.
      std::string m = e.RawText();
      EXPECT_EQ(m.substr(m.size() - std::string(c.body).size()), c.body) << m;
    }
    // The rule left by exception, so nothing was added to the text being gathered.
    EXPECT_TRUE(gathered.empty());
  }
  table_->Validate(nullptr);
  EXPECT_TRUE(table_->Validating());
  try {
    table_->ThrowValidateMessageIfNeeded("Upphæð of há", &F("Amount"));
    FAIL();
  } catch (EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid);
  }
  // The validating state ends even when the call leaves by exception; otherwise the table would
  // seem to be validating still.
  EXPECT_FALSE(table_->Validating());
}

TEST_F(ValidateTest, WithAShowEventMessagesAreGatheredShownOnceAndAbortSilently) {
  db_.SetDatabaseName("Fyrirtæki");
  std::vector<std::vector<std::string>> shown;
  db_.OnShowValidateErrorEvent = [&](TDataSet*, const std::vector<std::string>& lines) { shown.push_back(lines); };
  int postErrors = 0;
  // The post-error event gets the numbered error, while the caller sees only EAbort. The cast to a
  // reference throws if any other error type arrives here.
  table_->OnPostError = [&](TDataSet&, EDatabaseError& e, TDataAction&) {
    ++postErrors;
    EXPECT_EQ(dynamic_cast<EzvDatabaseError&>(e).ErrorNumber, dberr::FieldValueInvalid);
  };
  std::vector<std::string> warnings{"old"};
  // A list passed in is emptied at the start, so warnings from an earlier validation do not
  // linger.
  table_->Validate(&warnings);
  EXPECT_TRUE(warnings.empty());
  std::string gathered;
  for (const char* m : {"Nafn vantar", "Tegund vantar", "Upphæð vantar"})
    table_->ThrowOrAddValidateMessage(m, &F("Name"), gathered);
  // The first message puts the company on a line of its own; later ones add just their text, each
  // closed by a line break.
  EXPECT_EQ(gathered, "FYR1\nNafn vantar\nTegund vantar\nUpphæð vantar\n");
  EXPECT_THROW(table_->ThrowValidateMessageIfNeeded(gathered, &F("Name")), EAbort);
  ASSERT_EQ(shown.size(), 1u);
  // Four line breaks give four lines: the last one does not produce an empty fifth.
  EXPECT_EQ(shown[0], (std::vector<std::string>{"FYR1", "Nafn vantar", "Tegund vantar", "Upphæð vantar"}));
  EXPECT_EQ(postErrors, 1);

  // An empty text means a valid record: nothing is shown.
  table_->Validate(nullptr);
  table_->ThrowValidateMessageIfNeeded("", nullptr);
  EXPECT_FALSE(table_->Validating());
  EXPECT_EQ(shown.size(), 1u);

  // The table's own event takes precedence over the database's.
  std::string own;
  table_->OnThrowValidateMessage = [&](TzvTable&, const std::string& m, TField*) { own = m; };
  // The table's own handler receives the text unsplit, and the call still ends in EAbort.
  EXPECT_THROW(table_->ThrowValidateMessageIfNeeded("x\n", nullptr), EAbort);
  EXPECT_EQ(own, "x\n");
  EXPECT_EQ(shown.size(), 1u);
}

// What a user reads of an error the engine raises is words only: the validation's or the delete
// refusal's own, the engine's for a field the table lacks or a file it may not write, naming the
// register. The number stays the error's; the engine's own form (the number's header, the
// company, the file names of the posts it passed) is the error's raw text and the log's.
TEST_F(ValidateTest, AnErrorReachesTheUserAsWordsAndTheEnginesFormStaysInItsRawText) {
  db_.SetDatabaseName("Fyrirtæki");
  AddDoc("a");
  DocTable readOnly(&db_);
  readOnly.SetTableName("ZVDOCS.DAT");
  readOnly.SetDirectory(dir_.string());
  readOnly.SetOpenMode(omREADONLY);
  readOnly.Open();
  struct Case {
    const char* what;
    std::function<void()> act;
    int32_t number;
    std::string words;
    std::vector<std::string> raw;
  };
  // The cases run in order on the same single record, so each refusal must leave it in place: the
  // edit to "b" is cancelled after the first, and the second must not delete it.
  const Case cases[] = {
      {"a validation refusal at the post",
       [&] {
         table_->BeforePost = [&](TDataSet&) {
           std::string gathered;
           table_->ThrowOrAddValidateMessage("Nafn vantar", &F("Name"), gathered);
         };
         table_->Edit();
         F("Name").SetAsString("b");
         table_->Post();
       },
       dberr::FieldValueInvalid, "Nafn vantar", {"Database error number: 10033", "FYR1 - Nafn vantar", "[ZVDOCS.DAT] "}},
      {"a delete refusal",
       [&] {
         table_->BeforeDelete = [&](TDataSet&) {
           DbError("%s", {"Skjal a á sér hreyfingar."}, dberr::FieldError, &F("Name"));
         };
         table_->Delete();
       },
       dberr::FieldError, "Skjal a á sér hreyfingar.", {"ZVDOCS.DAT\nDatabase error number: 10030"}},
      {"a field the table lacks", [&] { table_->AssignFields(nlohmann::json{{"Nope", 1}}); }, dberr::FieldError,
       "Reiturinn Nope er ekki til. Skrá: Skjöl.", {"Field not found Nope"}},
      {"a write to a file open for reading only",
       [&] {
         readOnly.Append();
         readOnly.FieldByNameZv("Name")->SetAsString("c");
         readOnly.Post();
       },
       46, "Aðgangur að skránni er ekki leyfður. Skrá: Skjöl.", {"Database error number: 46", "[ZVDOCS.DAT] "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.act();
      // ADD_FAILURE lets the loop go on to the clean-up below, where FAIL would return from the
      // test.
      ADD_FAILURE() << "nothing raised";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, c.number);
      EXPECT_EQ(std::string(e.what()), c.words);
      for (const std::string& part : c.raw) EXPECT_NE(e.RawText().find(part), std::string::npos) << e.RawText();
    }
    // The handlers must go before the next case or they would refuse its work too, and a refused
    // post leaves its table in edit or insert state, which Cancel ends.
    table_->BeforePost = nullptr;
    table_->BeforeDelete = nullptr;
    if (table_->State() != dsBrowse) table_->Cancel();
    if (readOnly.State() != dsBrowse) readOnly.Cancel();
  }
}

TEST_F(ValidateTest, CanDeleteAndValidatePostOfTheBase) {
  // Both outputs start with the wrong value, so the test shows that CanDelete resets them and
  // doesn't merely leave them alone.
  std::string text = "leftover";
  bool warning = true;
  EXPECT_TRUE(table_->CanDelete(text, warning));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(warning);
  table_->Append();
  F("Name").SetAsString("a");
  // No Post follows: the record counted below is expected from ValidatePost alone.
  table_->ValidatePost();
  EXPECT_EQ(table_->RecordCount(), 1);
}

TEST_F(ValidateTest, MandatoryFieldsCountOnlyInConversionModeAndComboNeverEmpty) {
  AddDoc("a");
  F("Amount").SetSystemState(sfsMandatory);
  F("Kind").SetSystemState(sfsMandatory);
  F("Name").SetSystemState(sfsMandatory);
  EXPECT_EQ(table_->MandatoryFieldsCount(), 3);
  EXPECT_EQ(table_->CheckMandatoryFields(), nullptr);  // not converting variants
  table_->ConvertVariant();
  // Name holds "a" and a combo never counts as empty, so Amount, which AddDoc left unset, is the
  // first one missing.
  EXPECT_EQ(table_->CheckMandatoryFields(), &F("Amount"));
  table_->Edit();
  F("Amount").SetAsFloat(1.5);
  EXPECT_EQ(table_->CheckMandatoryFields(), nullptr);  // Kind is a combo: never empty
  F("Name").SetAsString("");
  EXPECT_EQ(table_->CheckMandatoryFields(), &F("Name"));
  table_->Cancel();
  F("Name").SetSystemState(0);
  // Clearing a state already cleared must not count down again: 3 goes to 2, not to 1.
  F("Name").SetSystemState(0);
  EXPECT_EQ(table_->MandatoryFieldsCount(), 2);
  // Five steps down from 2 stop at 0; the count never turns negative.
  for (int i = 0; i < 5; ++i) table_->DecMandatoryFields();
  EXPECT_EQ(table_->MandatoryFieldsCount(), 0);
}

TEST_F(ValidateTest, FixedFieldsAreClearedOnInsertOnlyAndKeptAcrossACopy) {
  AddDoc("a");
  const int id = F("RecordId").GetAsInteger();
  EXPECT_NE(id, 0);
  const std::string created = F("RecordCreated").GetAsString();

  table_->Edit();
  table_->ClearFixedFieldsBeforeInsert(true);  // edit state: nothing changes
  EXPECT_EQ(F("RecordId").GetAsInteger(), id);
  EXPECT_EQ(F("RecordCreator").GetAsString(), "JON");
  table_->ResoreFixedFields();  // nothing saved: nothing happens
  EXPECT_EQ(F("LineCounter").GetAsInteger(), 4);

  table_->SaveFixedFields();
  // Overwrites the header as a copy from another record would; the restore must undo this yet
  // leave Name, which is outside the header, as "copied".
  for (const char* n : {"RecordId", "LineCounter"}) F(n).SetAsInteger(99);
  F("InUseBy").SetAsString("annar");
  F("RecordCreator").SetAsString("ANNA");
  F("RecordCreated").Clear();
  F("Name").SetAsString("copied");
  table_->ResoreFixedFields();
  EXPECT_EQ(F("RecordId").GetAsInteger(), id);
  EXPECT_EQ(F("LineCounter").GetAsInteger(), 4);
  EXPECT_EQ(F("InUseBy").GetAsString(), "NOTANDI MEÐ LANGT NA");  // cut to 20 characters
  EXPECT_EQ(F("RecordCreator").GetAsString(), "JON");
  EXPECT_EQ(F("RecordCreated").GetAsString(), created);
  EXPECT_EQ(F("Name").GetAsString(), "copied");
  // Puts the record back to its posted content, so the buffer copied next holds Name "a".
  table_->Cancel();

  // A new record filled from this one gets its own identity and stamps.
  std::vector<uint8_t> copy(static_cast<size_t>(table_->RecordSize()));
  std::memcpy(copy.data(), table_->ActiveBuffer(), copy.size());
  table_->Append();
  // The raw copy brings the old record's id and stamps along with its data, so the clearing has to
  // come after it and before Post.
  std::memcpy(table_->ActiveBuffer(), copy.data(), copy.size());
  table_->ClearFixedFieldsBeforeInsert(false);
  for (const char* n : {"RecordId", "LineCounter"}) EXPECT_EQ(F(n).GetAsInteger(), 0) << n;
  for (const char* n : {"InUseBy", "RecordCreator", "RecordModifier"}) EXPECT_EQ(F(n).GetAsString(), "") << n;
  EXPECT_EQ(F("RecordCreated").GetAsFloat(), 0);
  EXPECT_EQ(F("Name").GetAsString(), "a");
  table_->Post();
  EXPECT_EQ(table_->RecordCount(), 2);
}

// ---- memo pieces

TEST(ZipMemoListTest, CutsIntoPiecesOf2000AndJoinsUnchanged) {
  struct Case {
    size_t length;
    std::vector<size_t> pieces;
  };
  for (const Case& c : {Case{0, {}}, Case{1999, {1999}}, Case{2000, {2000}}, Case{2001, {2000, 1}},
                        Case{4500, {2000, 2000, 500}}}) {
    std::string text;  // line breaks and two-byte letters among the characters
    // Every 50th character is a line break and, of the rest, every third a two-byte letter. The
    // first 2000 characters hold 654 such letters and so take 2654 bytes, which shows up any
    // cutting by bytes.
    for (size_t i = 0; i < c.length; ++i) text += (i % 50 == 49) ? "\n" : (i % 3 ? "a" : "ð");
    TZipMemoList list;
    list.Add(text);
    ASSERT_EQ(list.Count(), static_cast<int>(c.pieces.size())) << c.length;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      size_t chars = 0;
      // Counts characters, not bytes: a UTF-8 continuation byte has 10 as its top bits and is
      // skipped.
      for (unsigned char ch : list.Items(static_cast<int>(i))) chars += (ch & 0xC0) != 0x80;
      EXPECT_EQ(chars, c.pieces[i]) << c.length << " piece " << i;
    }
    EXPECT_EQ(list.AsString(), text);
  }
  TZipMemoList list;
  list.Add(std::string(2500, 'x'));
  // Add replaces the content: the two pieces of the 2500 characters are gone and one remains.
  list.Add("stutt");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0), "stutt");
  EXPECT_THROW(list.Items(1), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.AsString(), "");
}

TEST(ZipMemoListTest, ACharacterOfTwoUnitsIsNeverSplit) {
  // 1999 units plus 2 would make 2001, over the limit of 2000, so the whole character moves on and
  // the first piece stays one unit short.
  std::string text(1999, 'a');
  text += "\xF0\x9F\x98\x80";  // two UTF-16 units: no room left in the first piece
  text += "b";
  TZipMemoList list;
  list.Add(text);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0), std::string(1999, 'a'));
  // The literal is written in two parts because "b" is a hex digit and would otherwise be read as
  // part of the \x80 escape.
  EXPECT_EQ(list.Items(1), "\xF0\x9F\x98\x80" "b");
}

}  // namespace
}  // namespace zv::testing
