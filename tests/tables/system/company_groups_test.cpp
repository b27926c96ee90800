// Company groups on an installation made by the installation maker: the facade's key look-ups,
// stamps and cascades on them, and a group deleted with its companies and user links.
#include "tables/system/company.h"

#include <gtest/gtest.h>

#include <memory>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/record_cascades.h"
#include "tables/base/table_transactions.h"
#include "foundation/exception.h"
#include "dataset/variant.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// A group line that refuses its delete when its company is "NEI".
class RefusingLine : public _TTableCompanyGroupLine {
public:
  using _TTableCompanyGroupLine::_TTableCompanyGroupLine;
  using TzvTable::CanDelete;
  // Asked for each row before it is deleted. The text set here comes out as the message of the
  // exception that the cascade raises.
  bool CanDelete(std::string& errorText) override {
    if (Obj().ItemId->AsString() != "NEI") return true;
    errorText = "Fyrirtækinu NEI má ekki eyða";
    return false;
  }
};
// The cascade is handed a class and not an object, so this factory is what makes its rows answer
// with the CanDelete above; the parent entry ties the class to the ordinary line table.
const TzvTableClassInfo kRefusingLineClass{
    "RefusingLine", &k_TTableCompanyGroupLineClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<RefusingLine>(); }};

// Keeps one head, line and link table open through each test. Expected counts start from what
// SetUp stores: two heads, four lines and three links.
class CompanyGroupTest : public test::InstallationTest {
protected:
  CompanyGroupTest() : InstallationTest(test::CompaniesVHAndFT()) {}
  void SetUp() override {
    InstallationTest::SetUp();
    // The tables are members constructed without a database, so each is given one here, after the
    // base SetUp and before it is opened.
    heads_.SetDatabase(db_.get());
    lines_.SetDatabase(db_.get());
    links_.SetDatabase(db_.get());
    heads_.Open();
    lines_.Open();
    links_.Open();
    // Two groups: G1 with companies VH, FT, NEI and users anna, jon; G2 with FT and user anna.
    g1_ = AddGroup("G1", {"VH", "FT", "NEI"}, {"anna", "jon"});
    g2_ = AddGroup("G2", {"FT"}, {"anna"});
  }
  void TearDown() override {
    // Closed before the base TearDown, while the database they work on is still in place.
    heads_.Close();
    lines_.Close();
    links_.Close();
    InstallationTest::TearDown();
  }

  // A group's companies hang on the record id of its head, but its user links on the group id
  // text. The tests therefore look up lines by number and links by text, and a group delete has to
  // follow both keys.
  int32_t AddGroup(const std::string& id, std::vector<std::string> companies, std::vector<std::string> users) {
    heads_.Insert();
    heads_.Obj().CompanyGroupId->SetAsString(id);
    heads_.Obj().Description->SetAsString("Hópur " + id);
    heads_.Post();
    // Taken after the post and before the lines, which need it as their head id.
    const int32_t recordId = heads_.Obj().RecordId->AsInteger();
    for (const auto& c : companies) {
      lines_.Insert();
      lines_.Obj().HeadId->SetAsInteger(recordId);
      lines_.Obj().ItemId->SetAsString(c);
      lines_.Post();
    }
    for (const auto& u : users) {
      links_.Insert();
      links_.Obj().CompanyGroupId->SetAsString(id);
      links_.Obj().ItemId->SetAsString(u);
      links_.Post();
    }
    return recordId;
  }

  template <class T>
  int Count() {
    // A fresh table with no range counts the whole file, whatever index or position the member
    // tables were left on.
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }

  _TTableCompanyGroupHead heads_;
  _TTableCompanyGroupLine lines_;
  _TTableCompanyGroupLink links_;
  int32_t g1_ = 0, g2_ = 0;
};

TEST_F(CompanyGroupTest, KeyLookUpsByPartialAndFullKey) {
  struct Case {
    std::vector<Variant> key;
    bool found;
  };
  // Index 1 of the lines runs over head id, a sequence number and the company. The lines are
  // stored without setting the sequence number, and the full keys find them with 0. The last case
  // uses a head id just past the newest group, which has no lines.
  const Case cases[] = {
      {{Variant(g1_)}, true},                                 // partial: later fields differ
      {{Variant(g1_), Variant(0), Variant("fT")}, true},      // full key, Icelandic order without case
      {{Variant(g1_), Variant(0), Variant("XX")}, false},     // full key needs every field
      {{Variant(g2_), Variant(0)}, true},
      {{Variant(g2_ + 1)}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TableHasTransactions(*db_, &k_TTableCompanyGroupLineClass, 1, c.key), c.found);

  TTableHasTransactionsRec rec;
  // Filled beforehand to show that a look-up that finds nothing leaves the caller's record as it
  // was.
  rec.TableName = "untouched";
  EXPECT_FALSE(TableHasTransactions(*db_, &k_TTableCompanyGroupLinkClass, 1, {Variant("G9")}, &rec));
  EXPECT_EQ(rec.TableName, "untouched");
  ASSERT_TRUE(TableHasTransactions(*db_, &k_TTableCompanyGroupLinkClass, 1, {Variant("G2")}, &rec));
  EXPECT_EQ(rec.TableName, "COGRLINK.DAT");
  EXPECT_NE(rec.RecordId, 0);
  // The key gave just G2, yet the values come from the row found, so the user is filled in as
  // well.
  EXPECT_EQ(rec.IndexValues, (std::vector<std::string>{"G2", "anna"}));
  EXPECT_EQ(rec.IndexValuesCSVFormat.substr(0, 2), "G2");
  EXPECT_NE(rec.IndexValuesCSVFormat.find("anna"), std::string::npos);
  // One "label:text" line per index field, labels as the definition gives them.
  EXPECT_NE(rec.FieldAndValuesNewline.find(":G2\n"), std::string::npos);
  // The last six characters are the colon, the four letters of anna and the line break, so the
  // final field ends with a break too.
  EXPECT_EQ(rec.FieldAndValuesNewline.substr(rec.FieldAndValuesNewline.size() - 6), ":anna\n");
}

TEST_F(CompanyGroupTest, CascadedDeletesAskEachRowAndStopAtARefusal) {
  // An empty range deletes nothing and raises nothing.
  TableDeleteTransactions(*db_, &kRefusingLineClass, 1, {Variant(g2_ + 7)});
  // Three companies of G1 and one of G2, all still there.
  EXPECT_EQ(Count<_TTableCompanyGroupLine>(), 4);

  // The caller's transaction: the rows go in index order (FT, NEI, VH); the refusal at NEI leaves
  // FT deleted until the caller rolls back, and VH is never reached.
  db_->StartTransaction();
  try {
    TableDeleteTransactions(*db_, &kRefusingLineClass, 1, {Variant(g1_)});
    // Reached only when the cascade returns normally, which would otherwise let the test pass
    // without a refusal.
    ADD_FAILURE() << "the refusal was not raised";
  } catch (Exception& e) {
    EXPECT_EQ(e.Message, "Fyrirtækinu NEI má ekki eyða");
  }
  // Looked up on the same connection inside the open transaction, so the partial work is visible
  // before the rollback.
  EXPECT_FALSE(TableHasTransactions(*db_, &k_TTableCompanyGroupLineClass, 1, {Variant(g1_), Variant(0), Variant("FT")}));
  EXPECT_TRUE(TableHasTransactions(*db_, &k_TTableCompanyGroupLineClass, 1, {Variant(g1_), Variant(0), Variant("VH")}));
  db_->Rollback();
  EXPECT_EQ(Count<_TTableCompanyGroupLine>(), 4);

  // With the ordinary class nothing refuses: the three rows of G1 go, NEI among them, and the one
  // of G2 stays.
  TableDeleteTransactions(*db_, &k_TTableCompanyGroupLineClass, 1, {Variant(g1_)});
  EXPECT_EQ(Count<_TTableCompanyGroupLine>(), 1);
}

TEST_F(CompanyGroupTest, DeletingAGroupRemovesItsCompaniesAndUserLinks) {
  heads_.SetIndexNumber(1);
  ASSERT_TRUE(heads_.Findkey({Variant("G1")}));
  heads_.Delete();
  // What remains in each table is G2's: its head, its company FT and its link to anna.
  EXPECT_EQ(Count<_TTableCompanyGroupHead>(), 1);
  EXPECT_EQ(Count<_TTableCompanyGroupLine>(), 1);
  EXPECT_EQ(Count<_TTableCompanyGroupLink>(), 1);
  EXPECT_TRUE(TableHasTransactions(*db_, &k_TTableCompanyGroupLinkClass, 1, {Variant("G2"), Variant("anna")}));
  // The delete must end any transaction it began, or later work on this connection would run
  // inside it.
  EXPECT_FALSE(db_->TransactionActive());
}

TEST_F(CompanyGroupTest, AFailingGroupDeleteLeavesHeadLinesAndLinks) {
  // A second connection holds a lock on one of G1's user links, so the cascade fails after the
  // group's lines are gone; the rollback brings them back with the head.
  TzvDefaultDatabase other;
  // Points at the same data directory as the fixture's own database, so both connections meet on
  // the same records.
  other.SetDirectory(dir_.string() + "/DATA/");
  other.SetTableDefPath(dir_.string() + "/ViewIni/Default");
  other.SetUserId("anna");
  other.SetCompany("VH");
  other.Open();
  _TTableCompanyGroupLink locked(&other);
  locked.Open();
  locked.SetIndexNumber(1);
  ASSERT_TRUE(locked.Findkey({Variant("G1"), Variant("jon")}));
  other.StartTransaction();
  locked.Edit();
  locked.Obj().Filler->Clear();
  locked.Obj().RecordModifier->SetAsString("anna");
  // Posted but not committed, so the record stays held by the other connection until its rollback
  // further down.
  locked.Post();

  heads_.SetIndexNumber(1);
  ASSERT_TRUE(heads_.Findkey({Variant("G1")}));
  EXPECT_ANY_THROW(heads_.Delete());
  EXPECT_FALSE(db_->TransactionActive());
  // Releases the link and drops the other connection's change before the tables are counted.
  other.Rollback();
  EXPECT_EQ(Count<_TTableCompanyGroupHead>(), 2);
  EXPECT_EQ(Count<_TTableCompanyGroupLine>(), 4);
  EXPECT_EQ(Count<_TTableCompanyGroupLink>(), 3);
}

TEST_F(CompanyGroupTest, StampingTouchesOnlyAMatchingRecord) {
  // Reads through a new table on each call, so the answer is the stored modifier and not one kept
  // in an open record.
  auto modified = [&](const std::string& user) {
    _TTableCompanyGroupLink t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    EXPECT_TRUE(t.Findkey({Variant("G2"), Variant(user)}));
    return t.Obj().RecordModifier->AsString();
  };
  // Changed after SetUp has posted the links, so a new stamp can be told from the modifier they
  // already carry, which is jon.
  db_->SetUserId("gudrun");
  StampTableRecord(*db_, &k_TTableCompanyGroupLinkClass, 1, {Variant("G9")});
  EXPECT_EQ(modified("anna"), "jon");
  StampTableRecord(*db_, &k_TTableCompanyGroupLinkClass, 1, {Variant("G2")});
  EXPECT_EQ(modified("anna"), "gudrun");
}


TEST_F(CompanyGroupTest, KeysThatBeginALongerKeyOrWrapAt32BitsFindNothing) {
  AddGroup("G10", {"VH"}, {"jon"});
  struct Case {
    const char* What;
    TzvTableClass Class;
    std::vector<Variant> Key;
    bool Found;
  };
  // Adds 2^32 to the id, which leaves the low 32 bits unchanged: an id of 5 becomes 4294967301. A
  // key cut down to 32 bits would wrongly find G1's lines.
  const int64_t wrapped = static_cast<int64_t>(g1_) + (int64_t{1} << 32);
  // With G10 added the ids sort as G1, G10, G2, so G15 falls between the last two. G1 must be
  // found although G10 begins with it, whereas G and jo merely begin stored values. A sequence
  // number of 2^32 would become the stored 0 if cut to 32 bits.
  const Case cases[] = {
      {"a group id that begins two", &k_TTableCompanyGroupLinkClass, {Variant("G")}, false},
      {"a user id that begins one", &k_TTableCompanyGroupLinkClass, {Variant("G1"), Variant("jo")}, false},
      {"the group between two", &k_TTableCompanyGroupLinkClass, {Variant("G15")}, false},
      {"the shorter of two ids", &k_TTableCompanyGroupLinkClass, {Variant("G1")}, true},
      {"a head id past 32 bits, partly", &k_TTableCompanyGroupLineClass, {Variant(wrapped)}, false},
      {"a head id past 32 bits, whole", &k_TTableCompanyGroupLineClass, {Variant(wrapped), Variant(0), Variant("VH")}, false},
      {"a sequence number past 32 bits", &k_TTableCompanyGroupLineClass, {Variant(g1_), Variant(int64_t{1} << 32)}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TableHasTransactions(*db_, c.Class, 1, c.Key), c.Found) << c.What;
  // The same oversized sequence number through index 0, so the range check cannot depend on which
  // index is used.
  EXPECT_FALSE(TableHasTransactions(*db_, &k_TTableCompanyGroupLineClass, 0, {Variant(g1_), Variant(int64_t{1} << 32)}));

  // Nothing is stamped on a key that only begins a stored one.
  db_->SetUserId("gudrun");
  StampTableRecord(*db_, &k_TTableCompanyGroupLinkClass, 1, {Variant("G")});
  StampTableRecord(*db_, &k_TTableCompanyGroupLinkClass, 1, {Variant("G15")});
  int stamped = 0;
  {
    _TTableCompanyGroupLink t(db_.get());
    t.Open();
    // Walks the whole link table, because a wrong stamp could land on any row; each comparison
    // adds 0 or 1.
    for (t.First(); !t.Eof(); t.Next()) stamped += t.Obj().RecordModifier->AsString() == "gudrun";
  }
  EXPECT_EQ(stamped, 0);
}

TEST_F(CompanyGroupTest, DeletingAGroupLeavesAGroupWhoseIdBeginsWithItsOwn) {
  // G10 sorts right after G1, where a delete matching by leading text would run on into it.
  const int32_t g10 = AddGroup("G10", {"VH"}, {"jon"});
  heads_.SetIndexNumber(1);
  ASSERT_TRUE(heads_.Findkey({Variant("G1")}));
  heads_.Delete();
  EXPECT_TRUE(TableHasTransactions(*db_, &k_TTableCompanyGroupLinkClass, 1, {Variant("G10"), Variant("jon")}));
  EXPECT_TRUE(TableHasTransactions(*db_, &k_TTableCompanyGroupLineClass, 1, {Variant(g10)}));
  // Four links less G1's two leave two, five lines less its three leave two, and three heads less
  // one leave two.
  EXPECT_EQ(Count<_TTableCompanyGroupLink>(), 2);
  EXPECT_EQ(Count<_TTableCompanyGroupLine>(), 2);
  EXPECT_EQ(Count<_TTableCompanyGroupHead>(), 2);
}

}  // namespace
}  // namespace zv
