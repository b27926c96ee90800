// The small shared table bases on an installation made by the installation maker: permits with
// their long text as a memo page, report definitions, customs codes taking their category, and
// the phone log.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/base/small_bases.h"
#include "tables/ge/customs_code_base.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tables/system/custom_code_categories.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

// Sets up permit, report and customs code files from the layouts built here and runs the table
// classes on them, along with the categories and the phone log. The fixture's constructor hands
// the three layouts to the installation with their folders, and the small working classes name the
// same files and ids, so the two have to agree. A test opens a table, inserts or edits, sets
// fields, posts, and reads back through the table or, for a permit's long text, through GetGeMemo.
constexpr TzvFieldDecl kLeyfiFields[] = {ZV_LEYFI_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kReportFields[] = {ZV_GEREPORTS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCustCodeFields[] = {ZV_CUSTCODE_FIELDS(ZV_FIELD_DECL)};
// Shared by the three layouts: key 0 is RecordId, numbered by the table itself. Tests choose index
// 0 to find a record by its id or to walk the records in the order they were inserted.
constexpr TzvKeyDecl kRecordIdKey[] = {
    {0, {AutoInc("RecordId")}},
};
const TzvTableLayout kLeyfi{
    .PhysicalName = "TLEYFI", .TableId = IDTABLELEYFI, .DisplayName = "Leyfi", .Fields = kLeyfiFields,
    .Keys = kRecordIdKey};
const TzvTableLayout kReports{
    .PhysicalName = "TREPORT", .TableId = IDTABLEGEREPORTS, .DisplayName = "Skýrslur",
    .Fields = kReportFields, .Keys = kRecordIdKey};
const TzvTableLayout kCustCode{
    .PhysicalName = "TCUSTCOD", .TableId = IDTABLECUSTCODES, .DisplayName = "Tollskrá",
    .Fields = kCustCodeFields, .Keys = kRecordIdKey};

// Working classes of the test: file and id only, as the real ones.
class TestLeyfi : public _TTableBaseLeyfi {
public:
  // No data path is set here, unlike in the other two classes, so the path the base leaves in
  // place has to lead to COMMON/IS/, where the fixture puts this file.
  explicit TestLeyfi(TzvDatabase* db) : _TTableBaseLeyfi(db) {
    SetTableName("TLEYFI.DAT");
    SetTableID(IDTABLELEYFI);
  }
};
class TestReports : public _TTableBaseReports {
public:
  explicit TestReports(TzvDatabase* db) : _TTableBaseReports(db) {
    SetTableName("TREPORT.DAT");
    SetDatapath("COMPANY");
    UseCompany = true;
    SetTableID(IDTABLEGEREPORTS);
  }
};
class TestCustCode : public _TTableBaseCustCode {
public:
  // COMMON with the country switch on leads to COMMON/IS/ when the database has the country code
  // IS, which Configure sets.
  explicit TestCustCode(TzvDatabase* db) : _TTableBaseCustCode(db) {
    SetTableName("TCUSTCOD.DAT");
    SetDatapath("COMMON");
    SetCountryDependent(true);
    SetTableID(IDTABLECUSTCODES);
  }
};

class SmallBases : public test::InstallationTest {
protected:
  SmallBases()
      : InstallationTest(test::InstallationShape{
            test::CompanyVH(), false, 1,
            {{&kLeyfi, "COMMON/IS/"}, {&kReports, "COMPANY/VH/"}, {&kCustCode, "COMMON/IS/"}}}) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

// Answers the message ValidatePost throws, or an empty text when it passes. Passing also posts the
// record, so the caller must insert or edit again before setting more fields; after a refusal the
// same record is still open for correction.
std::string ValidationText(TzvTable& t) {
  try {
    t.ValidatePost();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TEST_F(SmallBases, PermitsCheckTheirTextsAndKeepTheLongTextAsAMemoPage) {
  TestLeyfi t(db_.get());
  t.Open();
  EXPECT_EQ(t.MiscId(), 100);
  EXPECT_EQ(t.PageId(), 1);
  t.Insert();
  // Blanks alone count as no code. The refused record stays in insert state, so the next lines
  // mend the code and spoil the description of the same permit.
  t.Obj().Code->SetAsString("   ");
  t.Obj().Description->SetAsString("Innflutningsleyfi");
  EXPECT_NE(ValidationText(t).find("Slá verður inn auðkenni leyfis."), std::string::npos);
  t.Obj().Code->SetAsString("L1");
  t.Obj().Description->SetAsString(" ");
  EXPECT_NE(ValidationText(t).find("Slá verður inn lýsingu"), std::string::npos);
  t.Obj().Description->SetAsString("Innflutningsleyfi");
  EXPECT_EQ(ValidationText(t), "");  // and posted

  // A new permit's text is stored under the id the post gave it.
  ASSERT_TRUE(t.MemoText());
  EXPECT_EQ(t.MemoText()->DisplayLabel(), "Ítartexti");
  EXPECT_EQ(t.MemoText()->DataSize(), 2001);
  t.Insert();
  t.Obj().Code->SetAsString("L2");
  t.Obj().Description->SetAsString("Útflutningsleyfi");
  t.MemoText()->SetAsString("Gildir fyrir þurrkaðan þorsk.");
  t.Post();
  // Read after the post, since the id belongs to the memo's key and a new record gets it there.
  const int32_t id = t.Obj().RecordId->AsInteger();
  auto page = [&] { return GetGeMemo(*db_, IDTABLELEYFI, id, 100, 1, 1); };
  EXPECT_EQ(page(), "Gildir fyrir þurrkaðan þorsk.\r\n");

  // The text alone is a change of the record.
  t.Edit();
  EXPECT_FALSE(t.Modified());
  t.MemoText()->SetAsString("Gildir til áramóta.");
  EXPECT_TRUE(t.Modified());
  t.Post();
  EXPECT_EQ(page(), "Gildir til áramóta.\r\n");

  // Posts without a change of the text leave the page alone, also after a change was cancelled.
  InsertUpdateGeMemo(*db_, IDTABLELEYFI, id, 100, 1, "Annars staðar frá", 1, db_.get());
  // The page now differs from the text t last posted. If this post wrote the text again, the page
  // would return to the earlier one and the check at the end would fail.
  t.Edit();
  t.Obj().Description->SetAsString("Breytt");
  t.Post();
  t.Edit();
  t.MemoText()->SetAsString("hætt við");
  // Cancel has to drop the mark that the text changed as well as the text. If the mark survived,
  // the next post, which changes the description alone, would write to the page.
  t.Cancel();
  t.Edit();
  t.Obj().Description->SetAsString("Breytt aftur");
  t.Post();
  EXPECT_EQ(page(), "Annars staðar frá\r\n");

  // A failed memo write (the page held by another user) rolls the permit back with it.
  TzvDefaultDatabase other;
  // A second database object on the same folders, with its own user, so that its lock stands
  // against the posts made through db_.
  other.SetDirectory(dir_.string() + "/DATA/");
  other.SetTableDefPath(dir_.string() + "/ViewIni/Default/");
  other.SetUserId("anna");
  other.SetCompany("VH");
  other.Open();
  _TTableGEMemo* memos = GetGeMemoTable(other);
  memos->SetIndexNumber(1);
  ASSERT_TRUE(memos->Findkey({Variant(IDTABLELEYFI), Variant(id), Variant(100), Variant(1)}));
  const int32_t held = memos->Lock(lmM_NOWAIT_LOCK).RecPtr;
  t.Edit();
  t.Obj().Description->SetAsString("Ekki vistað");
  t.MemoText()->SetAsString("Ekki vistað heldur");
  EXPECT_ANY_THROW(t.Post());
  t.Cancel();
  memos->UnLock(held);
  t.SetIndexNumber(0);
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  EXPECT_EQ(t.Obj().Description->AsString(), "Breytt aftur");
  EXPECT_EQ(page(), "Annars staðar frá\r\n");
}

TEST_F(SmallBases, ReportsKeepFileNamesCountCopiesAndFilterByFormType) {
  TestReports t(db_.get());
  t.Open();
  for (auto [number, name, form] : {std::tuple{1, "C:\\Skýrslur\\reikn.fr3", 3},
                                    std::tuple{2, "D:pant.fr3", 4}, std::tuple{0, "x.fr3", 3}}) {
    t.Insert();
    EXPECT_EQ(t.Obj().NumberOfCopies->AsInteger(), 1);
    t.Obj().Number->SetAsInteger(number);
    // The field keeps what follows the last backslash or colon: C:\Skýrslur\reikn.fr3 becomes
    // reikn.fr3 and D:pant.fr3 becomes pant.fr3.
    t.Obj().Name->SetAsString(name);
    t.Obj().FormType->SetAsInteger(form);
    if (number == 0) {
      EXPECT_NE(ValidationText(t).find("Gefa þarf skýrslunni númer."), std::string::npos);
      // The refusal stored nothing and left the record open, so with number 3 it goes through the
      // common Post and the file ends up with three reports.
      t.Obj().Number->SetAsInteger(3);
    }
    t.Post();
  }
  t.SetIndexNumber(0);
  t.First();
  EXPECT_EQ(t.Obj().Name->AsString(), "reikn.fr3");
  t.Next();
  EXPECT_EQ(t.Obj().Name->AsString(), "pant.fr3");

  auto count = [&] {
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  };
  t.ActivateViewFilter(3);
  t.SetFiltered(true);
  EXPECT_EQ(count(), 2);
  // -1 asks for no form type in particular: the filter stays switched on and yet the three records
  // show.
  t.ActivateViewFilter(-1);
  t.Refresh();
  EXPECT_EQ(count(), 3);
}

TEST_F(SmallBases, NewCustomsCodesTakeTheirCategory) {
  _TTableCustomCodeCategories categories(db_.get());
  categories.Open();
  categories.Insert();
  categories.Obj().Key->SetAsString("0302");
  categories.Obj().Description->SetAsString("Fiskur, nýr eða kældur");
  categories.Post();

  TestCustCode t(db_.get());
  t.Open();
  EXPECT_TRUE(t.Obj().CustNumber->ReadOnlySystemState());
  EXPECT_FALSE(t.Obj().Category->ReadOnlySystemState());
  EXPECT_EQ(t.Obj().Category->Viewid, IDTABLECUSTOMCODECATEGORIES);
  auto add = [&](const char* number, const char* category) {
    t.Insert();
    t.Obj().CustNumber->SetAsString(number);
    t.Obj().Category->SetAsString(category);
    t.Post();
    return t.Obj().Category->AsString();
  };
  EXPECT_EQ(add("03021100", ""), "0302");
  EXPECT_EQ(t.CategoryDesc()->AsString(), "Fiskur, nýr eða kældur");
  EXPECT_EQ(t.CategoryDesc()->DisplayLabel(), "Yfirflokkur - lýsing");
  // A category typed by the user wins over the one the number would give. No category has the key
  // eigin, so its description is empty.
  EXPECT_EQ(add("99999999", "eigin"), "eigin");
  EXPECT_EQ(t.CategoryDesc()->AsString(), "");
  // Editing never changes the category.
  t.Edit();
  EXPECT_THROW(t.Obj().CustNumber->SetAsString("03029900"), EzvDatabaseError);
  t.Obj().ScienceTerm->SetAsString("Gadus morhua");
  t.Post();
  EXPECT_EQ(t.Obj().Category->AsString(), "eigin");
}

TEST_F(SmallBases, PhoneLogBindsEveryOtherField) {
  _TTableTTPhoneLog t(db_.get());
  t.Open();
  // An unbound accessor would give null here, so this stops the test before the fields are used.
  ASSERT_TRUE(t.CallerAlias());
  EXPECT_EQ(t.Number()->FieldName(), "Number");
  EXPECT_EQ(t.u5()->FieldName(), "u5");
  t.Insert();
  t.Extension()->SetAsString("210");
  t.Number()->SetAsString("5551234");
  t.Duration()->SetAsInteger(95);
  t.CallerAlias()->SetAsString("Þjónustuver");
  t.Post();
  t.First();
  EXPECT_GT(t.RecordId()->AsInteger(), 0);
  EXPECT_EQ(t.CallerAlias()->AsString(), "Þjónustuver");
  EXPECT_EQ(t.Duration()->AsInteger(), 95);
}


TEST_F(SmallBases, CategoriesAreTakenByWholeLettersAndAClearedPermitTextGoes) {
  _TTableCustomCodeCategories categories(db_.get());
  categories.Open();
  // ÞÁ01 has two letters of two bytes each, so a cut by bytes would look for ÞÁ and miss this key.
  for (const char* key : {"ÞÁ01", "0302"}) {
    categories.Insert();
    categories.Obj().Key->SetAsString(key);
    categories.Obj().Description->SetAsString("Flokkur");
    categories.Post();
  }
  TestCustCode t(db_.get());
  t.Open();
  struct Case {
    const char* Number;
    const char* Given;
    const char* Stored;
  } cases[] = {
      {"ÞÁ019900", "", "ÞÁ01"},  // four letters, six bytes
      {"030", "eigin", "eigin"},  // a shorter code is no category's key
      {"0302", "", "0302"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number);
    t.Insert();
    t.Obj().CustNumber->SetAsString(c.Number);
    t.Obj().Category->SetAsString(c.Given);
    t.Post();
    EXPECT_EQ(t.Obj().Category->AsString(), c.Stored);
  }

  TestLeyfi p(db_.get());
  p.Open();
  p.Insert();
  p.Obj().Code->SetAsString("L9");
  p.Obj().Description->SetAsString("Leyfi");
  p.MemoText()->SetAsString("Gildir út árið.");
  p.Post();
  const int32_t id = p.Obj().RecordId->AsInteger();
  ASSERT_EQ(GetGeMemo(*db_, IDTABLELEYFI, id, 100, 1), "Gildir út árið.\r\n");
  p.Edit();
  // Setting an empty text is a change like any other: the stored text must not be left as it was.
  p.MemoText()->SetAsString("");
  p.Post();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLELEYFI, id, 100, 1), "");

  // A report name that is a folder alone leaves no folder behind.
  TestReports r(db_.get());
  r.Open();
  r.Insert();
  r.Obj().Name->SetAsString("C:\\Skýrslur\\");
  EXPECT_EQ(r.Obj().Name->AsString(), "");
  r.Obj().Name->SetAsString("\\\\þjónn\\sameign\\reikn.fr3");
  EXPECT_EQ(r.Obj().Name->AsString(), "reikn.fr3");
  r.Cancel();
}


// Two users changing one permit's long text at once: the text stored is that of a user whose post
// was taken, and a user refused leaves no text of his behind.
TEST_F(SmallBases, OnePermitsTextChangedByTwoUsersAtOnceKeepsATakenUsersText) {
  // Prepare adds one id per round, and Station and Check look it up by round number, so rounds
  // have to be prepared in order from 0.
  std::vector<int32_t> ids;
  const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
      dir_ / "two", testing::TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             TestLeyfi t(db_.get());
             t.Open();
             t.Insert();
             t.Obj().Code->SetAsString("T" + std::to_string(round));
             t.Obj().Description->SetAsString("Leyfi");
             t.MemoText()->SetAsString("Upphaflegt");
             t.Post();
             ids.push_back(t.Obj().RecordId->AsInteger());
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             std::unique_ptr<TzvDefaultDatabase> mine = db_->Factory("VH", true);
             TestLeyfi t(mine.get());
             t.Open();
             t.SetIndexNumber(0);
             // Check accepts only the answers 0 and 1, so a permit not found fails the round.
             if (!t.Findkey({Variant(ids[static_cast<size_t>(round)])})) return 4;
             t.Edit();
             t.MemoText()->SetAsString(station == 0 ? "Texti Önnu" : "Texti Björns");
             // A station has read the permit and set its text before this point, so the two posts
             // start from the same stored version.
             together();
             try {
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               return testing::StationRefusal(*mine, e, "notand", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             const std::string page = GetGeMemo(*db_, IDTABLELEYFI, ids[static_cast<size_t>(round)], 100, 1);
             const bool anna = page == "Texti Önnu\r\n", bjorn = page == "Texti Björns\r\n";
             // Answers 0 and 0 may leave either text, 0 and 1 must leave that of station 0, 1 and
             // 0 that of station 1. Two refusals, 1 and 1, fail the round, since one user has to
             // get through; so does a page still holding Upphaflegt.
             const bool held = (first == 0 && second == 0 && (anna || bjorn)) || (first == 0 && second == 1 && anna) ||
                               (first == 1 && second == 0 && bjorn);
             if (held) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", the text " + page;
           }});
  // front() is reached only when the check fails, and then the list has an entry.
  EXPECT_TRUE(rounds.Failures.empty()) << rounds.Failures.front();
}

}  // namespace
}  // namespace zv
