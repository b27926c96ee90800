// Consolidation lists and their companies, import set-ups and runs on an installation with
// companies VH and FT: a list's companies follow its number (all or nothing, letter case
// included) and go with it, journal texts keep their placeholders, and detail rows follow their
// master.
#include "tables/ge/consolidation.h"

#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// Exercises the consolidation tables on a two-company installation, above all what posting or
// deleting a list does to the company rows that carry its number. One list table and one company
// table stay open for the whole test on the same database, so the helpers and the test bodies
// share their record position, index, range and edit state. AddList fills both, FindList puts the
// list table on a record before an edit or delete, and CompaniesOf reads back what is stored. The
// import set-ups, runs and details are opened by the tests that use them.
class Consolidation : public test::InstallationTest {
protected:
  Consolidation() : InstallationTest(test::CompaniesVHAndFT()) {}
  void SetUp() override {
    InstallationTest::SetUp();
    // The tables are members built without a database, so they get theirs here, once the base
    // set-up has run.
    lists_.SetDatabase(db_.get());
    companies_.SetDatabase(db_.get());
    lists_.Open();
    companies_.Open();
  }
  void TearDown() override {
    // The master link goes before either table closes, so the company table is no longer following
    // a table that is being shut.
    companies_.SetMasterTable(nullptr);
    companies_.Close();
    lists_.Close();
    InstallationTest::TearDown();
  }
  // The list is posted before its companies. Company rows go through ValidatePost, so a number the
  // installation does not have throws here instead of being stored.
  void AddList(const std::string& number, std::vector<std::string> companies) {
    lists_.Insert();
    lists_.Obj().Number->SetAsString(number);
    lists_.Obj().Name->SetAsString("Samstæða " + number);
    lists_.Post();
    for (const std::string& c : companies) {
      companies_.Insert();
      companies_.Obj().ConsolidationCompanyListNumber->SetAsString(number);
      companies_.Obj().CompanyNumber->SetAsString(c);
      companies_.ValidatePost();
    }
  }
  // Index 1 is keyed by list number. A hit leaves lists_ on the record, which the Edit and Delete
  // calls after it depend on.
  bool FindList(const std::string& number) {
    lists_.SetIndexNumber(1);
    return lists_.Findkey({Variant(number)});
  }
  // The company rows carrying exactly that list number.
  std::vector<std::string> CompaniesOf(const std::string& number) {
    std::vector<std::string> found;
    // Index 0 without a range walks the whole table, whatever an earlier step left set. The exact
    // comparison below tells "ab" from "AB", and the rows come in the order they were added: VH
    // before FT.
    companies_.SetIndexNumber(0);
    companies_.CancelRange();
    for (companies_.First(); !companies_.Eof(); companies_.Next())
      if (companies_.Obj().ConsolidationCompanyListNumber->AsString() == number)
        found.push_back(companies_.Obj().CompanyNumber->AsString());
    return found;
  }
  void Rename(const std::string& from, const std::string& to) {
    // A failed ASSERT leaves this helper, not the calling test, which then runs on with the list
    // unrenamed.
    ASSERT_TRUE(FindList(from));
    lists_.Edit();
    lists_.Obj().Number->SetAsString(to);
    lists_.Post();
  }

  _TTableConsolidationCompanyList lists_;
  _TTableConsolidationCompanies companies_;
};

using Names = std::vector<std::string>;

TEST_F(Consolidation, ARenamedListCarriesItsCompanies) {
  AddList("A", {"VH", "FT"});
  // C shares company VH with A, so a rename that moved rows by company instead of by list number
  // would show.
  AddList("C", {"VH"});
  Rename("A", "B");
  EXPECT_EQ(CompaniesOf("A"), Names{});
  EXPECT_EQ(CompaniesOf("B"), (Names{"VH", "FT"}));
  EXPECT_EQ(CompaniesOf("C"), Names{"VH"});

  // A new name alone leaves the rows where they are.
  ASSERT_TRUE(FindList("B"));
  lists_.Edit();
  lists_.Obj().Name->SetAsString("Nýtt heiti");
  lists_.Post();
  EXPECT_EQ(CompaniesOf("B"), (Names{"VH", "FT"}));
}

TEST_F(Consolidation, ARenameOntoATakenNumberLeavesListAndCompaniesAsTheyWere) {
  AddList("A", {"VH", "FT"});
  AddList("B", {"VH"});
  ASSERT_TRUE(FindList("A"));
  lists_.Edit();
  lists_.Obj().Number->SetAsString("B");
  // B is taken, so the post must fail as a whole. Had A's rows moved first and stayed moved, B
  // would show three companies and A none.
  EXPECT_ANY_THROW(lists_.Post());
  // The failed post leaves the edit pending; it is dropped before the table is searched again.
  lists_.Cancel();
  EXPECT_TRUE(FindList("A"));
  EXPECT_EQ(CompaniesOf("A"), (Names{"VH", "FT"}));
  EXPECT_EQ(CompaniesOf("B"), Names{"VH"});
}

TEST_F(Consolidation, AChangeOfLetterCaseAloneMovesEveryRowOnce) {
  AddList("ab", {"VH", "FT"});
  // If the key treats both spellings as equal, a row already rewritten to "AB" still matches "ab",
  // so a loop over the old number could meet it again. Two rows under "AB" and none under "ab"
  // show that each moved once.
  Rename("ab", "AB");
  EXPECT_EQ(CompaniesOf("ab"), Names{});
  EXPECT_EQ(CompaniesOf("AB"), (Names{"VH", "FT"}));
}

TEST_F(Consolidation, AListIsDeletedWithItsCompanies) {
  AddList("A", {"VH", "FT"});
  AddList("B", {"VH"});
  ASSERT_TRUE(FindList("A"));
  lists_.Delete();
  EXPECT_FALSE(FindList("A"));
  EXPECT_EQ(CompaniesOf("A"), Names{});
  EXPECT_EQ(CompaniesOf("B"), Names{"VH"});
}

TEST_F(Consolidation, AListThatCannotBeDeletedKeepsItsCompanies) {
  AddList("A", {"VH", "FT"});
  // Another user holds the list: its delete fails and takes no company with it.
  auto other = db_->Factory("VH", true);
  _TTableConsolidationCompanyList held(other.get());
  held.Open();
  held.SetIndexNumber(1);
  ASSERT_TRUE(held.Findkey({Variant(std::string("A"))}));
  held.Lock(lmS_NOWAIT_LOCK);
  ASSERT_TRUE(FindList("A"));
  EXPECT_ANY_THROW(lists_.Delete());
  EXPECT_TRUE(FindList("A"));
  EXPECT_EQ(CompaniesOf("A"), (Names{"VH", "FT"}));
  held.UnLock(0);
}

TEST_F(Consolidation, ListsAndCompaniesValidate) {
  lists_.Insert();
  lists_.Obj().Name->SetAsString("Heiti");
  EXPECT_ANY_THROW(lists_.Post());  // the post validates: no number
  // A refused post can leave the table inserting, and the next Insert needs that record gone.
  if (lists_.State() == dsInsert) lists_.Cancel();
  lists_.Insert();
  lists_.Obj().Number->SetAsString("A");
  lists_.Obj().Name->SetAsString(" ");
  try {
    lists_.Post();
    ADD_FAILURE() << "a list without a name was posted";
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Skrá þarf inn heiti."), std::string::npos);
  }
  if (lists_.State() == dsInsert) lists_.Cancel();
  EXPECT_FALSE(FindList("A"));

  companies_.Insert();
  companies_.Obj().CompanyNumber->SetAsString("XX");
  try {
    companies_.ValidatePost();
    ADD_FAILURE() << "an unknown company was posted";
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Fyrirtæki XX finnst ekki."), std::string::npos);
    EXPECT_EQ(e.Field(), nullptr);  // no field is focused
  }
  companies_.Cancel();
}

TEST_F(Consolidation, CompaniesFollowTheirListAndJoinIt) {
  AddList("A", {"VH", "FT"});
  AddList("B", {"FT"});
  companies_.SetMasterTable(&lists_);
  // Moving the master to B also sets the company table on B's rows, which is why the loop below
  // starts without First. Of the three stored rows one belongs to B.
  ASSERT_TRUE(FindList("B"));
  int rows = 0;
  for (; !companies_.Eof(); companies_.Next()) ++rows;
  EXPECT_EQ(rows, 1);
  companies_.Insert();
  EXPECT_EQ(companies_.Obj().ConsolidationCompanyListNumber->AsString(), "B");
  companies_.Cancel();
}

TEST_F(Consolidation, JournalTextsAreStoredWithPlaceholdersAndShownInIcelandic) {
  _TTableGEConsolidationSetup setups(db_.get());
  setups.Open();
  setups.Insert();
  setups.Obj().TextId->SetAsString(" Mánaðarlegt ");
  // The Icelandic placeholders are turned into the stored ones at each occurrence: <fyrirtæki>
  // stands twice and becomes <compId> twice.
  setups.OnSetJournalFieldsText(*setups.Obj().JournalDescription, "<fyrirtæki> - <tilvísun> (<fyrirtæki>)");
  EXPECT_EQ(setups.Obj().JournalDescription->AsString(), "<compId> - <reference> (<compId>)");
  // The refused set-up stays in insert, so the journal text can be added and the same record
  // posted below.
  EXPECT_ANY_THROW(setups.ValidatePost());  // a journal text is required
  setups.OnSetJournalFieldsText(*setups.Obj().JournalText, "Samstæða <FYRIRTÆKI>");
  EXPECT_EQ(setups.Obj().JournalText->AsString(), "Samstæða <FYRIRTÆKI>");  // case-sensitive
  setups.ValidatePost();
  std::string text;
  setups.GetJournalName(text);
  EXPECT_EQ(text, "<fyrirtæki> - <tilvísun> (<fyrirtæki>)");
  setups.OnGetJournalFieldsText(*setups.Obj().JournalDescription, text);
  EXPECT_EQ(text, "<fyrirtæki> - <tilvísun> (<fyrirtæki>)");
  const int32_t setupId = setups.Obj().RecordId->AsInteger();

  // An import run shows its set-up's trimmed id, or nothing for a set-up that is not there.
  _TTableGEConsolidationImportHeader headers(db_.get());
  headers.Open();
  headers.FieldByNameZv("SetupText")->SetActive(true);
  // One set-up is stored, so its id plus 100 points at none; the run is still accepted and shows
  // an empty text.
  for (int32_t id : {setupId, setupId + 100}) {
    headers.Insert();
    headers.Obj().AccountPeriod->SetAsString("2026");
    headers.Obj().SetUpId->SetAsInteger(id);
    headers.Post();
  }
  // Index 0 gives the runs in the order they were added: first the one with a real set-up, then
  // the one without.
  headers.SetIndexNumber(0);
  headers.First();
  EXPECT_EQ(headers.FieldByNameZv("SetupText")->AsString(), "Mánaðarlegt");
  headers.Next();
  EXPECT_EQ(headers.FieldByNameZv("SetupText")->AsString(), "");
}

TEST_F(Consolidation, APostedJournalMarksItsImportRow) {
  _TTableGEConsolidationImportDetail details(db_.get());
  details.Open();
  details.Insert();
  details.Obj().HeaderRecId->SetAsInteger(1);
  details.Obj().JournalHeadRecId->SetAsInteger(77);
  details.Obj().CompanyNumber->SetAsString("VH");
  details.Post();
  // No row has journal 78, so nothing is marked and 500 is stored nowhere; 77 matches and takes
  // 501.
  EXPECT_FALSE(details.UpdatePostedJournal(78, 500));
  EXPECT_TRUE(details.UpdatePostedJournal(77, 501));
  // The update leaves the table on the journal number's index, and the Findkey below searches by
  // it.
  EXPECT_EQ(details.IndexNumber(), 2);
  ASSERT_TRUE(details.Findkey({Variant(77)}));
  EXPECT_TRUE(details.Obj().Posted->AsBoolean());
  EXPECT_EQ(details.Obj().PostedJournalHeadRecId->AsInteger(), 501);
}

}  // namespace
}  // namespace zv
