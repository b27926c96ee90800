// Memo pages through the facade on an installation made by the installation maker: texts below,
// at and above one page, Icelandic letters and line ends, reading by action, counts, copies,
// deletes and the company's memo unique number.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/memo_pages.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tests/facade/facade_fixture.h"
#include "tests/support/two_stations.h"
#include "vocabulary/setting_keys.h"

namespace zv {
namespace {

using MemoServices = FacadeFixture;

constexpr int32_t kMemoTable = 9216;

// `n` characters of Icelandic text (each one byte as stored).
std::string IcelandicText(size_t n) {
  static const char* const letters[] = {"þ", "æ", "ð", "ö", "á", "é", "í", "ó", "ú", "ý", "x"};
  std::string s;
  for (size_t i = 0; i < n; ++i) s += letters[i % 11];
  return s;
}

TEST_F(MemoServices, PagesKeepTheirTextWithALineEnd) {
  struct Case {
    std::string text;
    std::string stored;
  };
  const std::string full = IcelandicText(2000);
  const std::string almost = IcelandicText(1998);
  const Case cases[] = {
      {"abc", "abc\r\n"},
      {"Þórður\nÆgisíða\n", "Þórður\nÆgisíða\n"},            // ends in a line feed: unchanged
      {"  leading blanks", "  leading blanks\r\n"},
      {almost, almost + "\r\n"},                              // the line end just fits
      {IcelandicText(1999), IcelandicText(1999) + "\r\n"},    // the line end goes on a piece
      {full, full + "\r\n"},                                  // exactly one row and a piece
  };
  int32_t page = 0;
  for (const Case& c : cases) {
    InsertUpdateGeMemo(*db_, kMemoTable, 7, 100, page, c.text, "Nafn", 1);
    std::string name;
    EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 100, page, name), c.stored) << c.text.size();
    EXPECT_EQ(name, "Nafn");
    ++page;
  }
  EXPECT_EQ(GeMemoCount(*db_, kMemoTable, 7, 100), page);
  EXPECT_EQ(GetLastPageID(*db_, kMemoTable, 7, 100), page - 1);

  // Replacing keeps one page; a text of only blanks and control characters deletes it.
  InsertUpdateGeMemo(*db_, kMemoTable, 7, 100, 0, "nýtt", 0);
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 100, 0), "nýtt\r\n");
  EXPECT_EQ(GeMemoPageName(*db_, kMemoTable, 7, 100, 0), "");
  InsertUpdateGeMemo(*db_, kMemoTable, 7, 100, 0, " \t\r\n ", 0);
  EXPECT_FALSE(HasGeMemo(*db_, kMemoTable, 7, 100, 0));
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 100, 0), "");
  EXPECT_EQ(GeMemoCount(*db_, kMemoTable, 7, 100), page - 1);
  // A new text that is a prefix of the old one replaces it whole.
  InsertUpdateGeMemo(*db_, kMemoTable, 7, 100, 1, "Þórður\nÆgisíða\nmeira\n", 0);
  InsertUpdateGeMemo(*db_, kMemoTable, 7, 100, 1, "Þórður\n", 0);
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 100, 1), "Þórður\n");
  // Blank text for a page that does not exist creates nothing.
  InsertUpdateGeMemo(*db_, kMemoTable, 8, 100, 0, "   ", 0);
  EXPECT_EQ(GeMemoCount(*db_, kMemoTable, 8, 100), 0);
}

// Every row the owner has in the memo table, piece rows included.
int32_t RowsOf(TzvDefaultDatabase& db, int32_t owner) {
  _TTableGEMemo memo(&db);
  memo.Open();
  memo.SetIndexNumber(1);
  memo.SetRange({Variant(kMemoTable), Variant(owner)}, {Variant(kMemoTable), Variant(owner)});
  return memo.GetRealRecordCount();
}

TEST_F(MemoServices, LongTextsAreKeptWholeAndReplacedAndDeletedWhole) {
  struct Case {
    std::string text;   // as written
    std::string whole;  // as read back
    int32_t rows;       // the page's row and its pieces
  };
  const std::string t2000 = IcelandicText(2000), t2001 = IcelandicText(2001),
                    t9000 = IcelandicText(9000), t4000 = IcelandicText(3999) + "\n";
  const Case cases[] = {
      {t2000, t2000 + "\r\n", 2},
      {t2001, t2001 + "\r\n", 2},
      {t9000, t9000 + "\r\n", 5},
      {t4000, t4000, 3},  // a full last piece is followed by an empty one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    // Beside a page 1 of the same sub-key, which no long text of page 0 may touch.
    InsertUpdateGeMemo(*db_, kMemoTable, 7, 0, 1, "síða 1", 0);
    InsertUpdateGeMemo(*db_, kMemoTable, 7, 0, 0, c.text, "Langt", 1);
    std::string name;
    EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 0, 0, name), c.whole);
    EXPECT_EQ(name, "Langt");
    EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 0, -1, 1), c.whole);
    EXPECT_EQ(LoadGeMemo(*db_, kMemoTable, 7, 0), c.whole + "síða 1\r\n");
    EXPECT_EQ(GeMemoCount(*db_, kMemoTable, 7, 0), 2);
    EXPECT_EQ(GetLastPageID(*db_, kMemoTable, 7, 0), 1);
    EXPECT_EQ(RowsOf(*db_, 7), c.rows + 1);

    // A copy is whole too.
    CopyGeMemo(*db_, kMemoTable, 7, 0, 0, kMemoTable, 8, 0, db_.get(), db_.get(), "", false);
    EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 8, 0, 0), c.whole);

    // A shorter text leaves no piece behind; deleting the page deletes its pieces.
    InsertUpdateGeMemo(*db_, kMemoTable, 7, 0, 0, "stutt", 1);
    EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 0, 0), "stutt\r\n");
    EXPECT_EQ(RowsOf(*db_, 7), 2);
    InsertUpdateGeMemo(*db_, kMemoTable, 7, 0, 0, c.text, 1);
    DeleteGeMemo(*db_, kMemoTable, 7, nullptr, 0, 0);
    EXPECT_EQ(RowsOf(*db_, 7), 1);
    EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 0, 1), "síða 1\r\n");
    InsertUpdateGeMemo(*db_, kMemoTable, 8, 0, 0, " ", 1);  // a blank text deletes the pieces too
    EXPECT_EQ(RowsOf(*db_, 8), 0);
    DeleteGeMemo(*db_, kMemoTable, 7, nullptr);
    EXPECT_EQ(RowsOf(*db_, 7), 0);
  }
}

TEST_F(MemoServices, ALongTextIsWrittenWholeOrNotAtAll) {
  InsertUpdateGeMemo(*db_, kMemoTable, 7, 0, 0, "gamalt", 0);
  db_->StartTransaction();
  InsertUpdateGeMemo(*db_, kMemoTable, 7, 0, 0, IcelandicText(9000), 0);
  db_->Rollback();
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 0, 0), "gamalt\r\n");
  EXPECT_EQ(RowsOf(*db_, 7), 1);
}

TEST_F(MemoServices, APageWhosePiecesDisagreeWithItsTextIsAnError) {
  // The second piece lost, the last piece lost, a piece left over after the last.
  for (int32_t damage : {2, 4, 5}) {
    SCOPED_TRACE(damage);
    InsertUpdateGeMemo(*db_, kMemoTable, 7, 0, 0, IcelandicText(9000), 0);
    _TTableGEMemo* memo = GetGeMemoTable(*db_);
    memo->SetIndexNumber(1);
    const std::vector<Variant> piece{Variant(kMemoTable), Variant(7), Variant(0),
                                     Variant(MemoPiecePageId(0, damage))};
    if (memo->Findkey(piece)) {
      memo->Delete();
    } else {
      memo->Insert();
      memo->Obj().TableId->SetAsInteger(kMemoTable);
      memo->Obj().TableRecordId->SetAsInteger(7);
      memo->Obj().PageId->SetAsInteger(MemoPiecePageId(0, damage));
      memo->Obj().TheMemo->SetAsString("afgangur");
      memo->Post();
    }
    EXPECT_THROW(GetGeMemo(*db_, kMemoTable, 7, 0, 0), Exception);
    EXPECT_THROW(LoadGeMemo(*db_, kMemoTable, 7, 0), Exception);
    EXPECT_THROW(
        CopyGeMemo(*db_, kMemoTable, 7, 0, 0, kMemoTable, 8, 0, db_.get(), db_.get(), "", false),
        Exception);
    // A damaged page can still be replaced and deleted whole.
    InsertUpdateGeMemo(*db_, kMemoTable, 7, 0, 0, "nýtt", 0);
    EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 7, 0, 0), "nýtt\r\n");
    EXPECT_EQ(RowsOf(*db_, 7), 1);
    DeleteGeMemo(*db_, kMemoTable, 7, nullptr);
  }
}

TEST_F(MemoServices, TheMemoTableReadsAndWritesLongTextsWhole) {
  struct Case {
    size_t length;
    int32_t rows;  // the page's row and its pieces
  };
  for (const Case& c : {Case{2000, 1}, Case{2001, 2}, Case{9000, 5}}) {
    SCOPED_TRACE(c.length);
    const std::string text = IcelandicText(c.length);
    _TTableGEMemo memo(db_.get());
    memo.Open();
    memo.Insert();
    memo.Obj().TableId->SetAsInteger(kMemoTable);
    memo.Obj().TableRecordId->SetAsInteger(20);
    memo.Obj().TheMemo->SetAsString(text);
    EXPECT_EQ(memo.Obj().TheMemo->AsString(), text);
    memo.Post();
    EXPECT_EQ(RowsOf(*db_, 20), c.rows);

    _TTableGEMemo reader(db_.get());
    reader.Open();
    reader.SetIndexNumber(1);
    const std::vector<Variant> key{Variant(kMemoTable), Variant(20), Variant(0), Variant(0)};
    ASSERT_TRUE(reader.Findkey(key));
    EXPECT_EQ(reader.Obj().TheMemo->AsString(), text);
    EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 20, 0, 0), text);

    // A cancelled edit keeps the stored text; a shorter one leaves no piece behind.
    reader.Edit();
    reader.Obj().TheMemo->SetAsString("hætt við");
    reader.Cancel();
    EXPECT_EQ(reader.Obj().TheMemo->AsString(), text);
    reader.Edit();
    reader.Obj().TheMemo->SetAsString("styttra");
    reader.Post();
    EXPECT_EQ(RowsOf(*db_, 20), 1);
    memo.SetIndexNumber(1);
    ASSERT_TRUE(memo.Findkey(key));
    EXPECT_EQ(memo.Obj().TheMemo->AsString(), "styttra");

    // Long again, then deleted whole.
    memo.Edit();
    memo.Obj().TheMemo->SetAsString(text);
    memo.Post();
    EXPECT_EQ(RowsOf(*db_, 20), c.rows);
    ASSERT_TRUE(reader.Findkey(key));
    EXPECT_EQ(reader.Obj().TheMemo->AsString(), text);
    reader.Delete();
    EXPECT_EQ(RowsOf(*db_, 20), 0);
  }
}

TEST_F(MemoServices, ReadingByActionAndLoadingAllPages) {
  InsertUpdateGeMemo(*db_, kMemoTable, 1, 200, 0, "fyrsta\n", 1);
  InsertUpdateGeMemo(*db_, kMemoTable, 1, 200, 1, "annað\n", 2);
  InsertUpdateGeMemo(*db_, kMemoTable, 1, 200, 2, "þriðja\n", 1);
  InsertUpdateGeMemo(*db_, kMemoTable, 1, 201, 0, "annar lykill\n", 1);
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 1, 200, -1, 1), "fyrsta\n\n\nþriðja\n");
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 1, 200, 1, 1), "");
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 1, 200, 1, 2), "annað\n");
  EXPECT_EQ(LoadGeMemo(*db_, kMemoTable, 1, 200), "fyrsta\nannað\nþriðja\n");
  // Pages numbered from 1 are all read too.
  InsertUpdateGeMemo(*db_, kMemoTable, 2, 0, 1, "a\n", 0);
  InsertUpdateGeMemo(*db_, kMemoTable, 2, 0, 2, "b\n", 0);
  EXPECT_EQ(LoadGeMemo(*db_, kMemoTable, 2, 0), "a\nb\n");
  EXPECT_EQ(GetLastPageID(*db_, kMemoTable, 3, 0), 0);
}

TEST_F(MemoServices, DeleteByOwnerSubKeyOrPage) {
  auto fill = [&] {
    for (int32_t misc : {0, 100})
      for (int32_t page : {0, 1}) InsertUpdateGeMemo(*db_, kMemoTable, 5, misc, page, "x", 0);
    InsertUpdateGeMemo(*db_, kMemoTable, 6, 0, 0, "other owner", 0);
  };
  struct Case {
    int32_t misc, page;
    int remaining0, remaining100;
  };
  for (const Case& c : {Case{-1, -1, 0, 0}, Case{100, -1, 2, 0}, Case{0, 1, 1, 2}}) {
    fill();
    DeleteGeMemo(*db_, kMemoTable, 5, nullptr, c.misc, c.page);
    EXPECT_EQ(GeMemoCount(*db_, kMemoTable, 5, 0), c.remaining0);
    EXPECT_EQ(GeMemoCount(*db_, kMemoTable, 5, 100), c.remaining100);
    EXPECT_EQ(GeMemoCount(*db_, kMemoTable, 6, 0), 1);
    DeleteGeMemo(*db_, kMemoTable, 5, nullptr);
  }
}

TEST_F(MemoServices, DeleteInsideACallersTransactionRollsBackWithIt) {
  InsertUpdateGeMemo(*db_, kMemoTable, 5, 0, 0, "x", 0);
  db_->StartTransaction();
  DeleteGeMemo(*db_, kMemoTable, 5, nullptr);
  EXPECT_FALSE(HasGeMemo(*db_, kMemoTable, 5, 0, 0));
  db_->Rollback();
  EXPECT_TRUE(HasGeMemo(*db_, kMemoTable, 5, 0, 0));
}

TEST_F(MemoServices, CopyManyPagesCombinesOrReplaces) {
  InsertUpdateGeMemo(*db_, kMemoTable, 1, 10, 0, "A", "nafn A", 1);
  InsertUpdateGeMemo(*db_, kMemoTable, 1, 10, 1, "B", 2);
  InsertUpdateGeMemo(*db_, kMemoTable, 1, 20, 0, "C", 0);
  InsertUpdateGeMemo(*db_, kMemoTable, 2, 10, 0, "old", 0);

  // All sub-keys, keeping each page's own sub-key, combining with the old text.
  CopyGeMemo(*db_, kMemoTable, 1, -1, -1, kMemoTable, 2, -1, db_.get(), db_.get(), "", true);
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 2, 10, 0), "A\r\nold\r\n");
  EXPECT_EQ(GeMemoPageName(*db_, kMemoTable, 2, 10, 0), "nafn A");
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 2, 10, 1, 2), "B\r\n");
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 2, 20, 0), "C\r\n");

  // Without combining the target page is replaced; a given name wins.
  CopyGeMemo(*db_, kMemoTable, 1, 10, -1, kMemoTable, 3, 99, db_.get(), db_.get(), "Nýtt", false);
  CopyGeMemo(*db_, kMemoTable, 1, 10, -1, kMemoTable, 3, 99, db_.get(), db_.get(), "Nýtt", false);
  EXPECT_EQ(GeMemoCount(*db_, kMemoTable, 3, 99), 2);
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 3, 99, 0), "A\r\n");
  EXPECT_EQ(GeMemoPageName(*db_, kMemoTable, 3, 99, 1), "Nýtt");

  // One page replaces the target page; combining has no effect.
  CopyGeMemo(*db_, kMemoTable, 1, 20, 0, kMemoTable, 2, 10, db_.get(), db_.get(), "", true);
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 2, 10, 0), "C\r\n");
}

TEST_F(MemoServices, PrivateTableOnAnotherCompanysDatabase) {
  std::unique_ptr<TzvDefaultDatabase> ft = db_->Factory("FT", true);
  InsertUpdateGeMemo(*db_, kMemoTable, 1, 0, 0, "í FT", 0, ft.get());
  EXPECT_FALSE(HasGeMemo(*db_, kMemoTable, 1, 0, 0));
  EXPECT_EQ(GetGeMemo(*ft, kMemoTable, 1, 0, 0), "í FT\r\n");
  CopyGeMemo(*db_, kMemoTable, 1, 0, 0, kMemoTable, 9, 0, ft.get(), db_.get(), "", false);
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 9, 0, 0), "í FT\r\n");
  DeleteGeMemo(*db_, kMemoTable, 1, ft.get());
  EXPECT_FALSE(HasGeMemo(*ft, kMemoTable, 1, 0, 0));
}

TEST_F(MemoServices, UniqueNumbersStartAfterTheHighestStored) {
  _TTableGEMemo* memo = GetGeMemoTable(*db_);
  EXPECT_EQ(memo->GetNextDefaultMemoUniqueID(), 1);
  memo->Insert();
  memo->Obj().TableId->SetAsInteger(kMemoTable);
  memo->Obj().MemoUniqueID->SetAsInteger(41);
  memo->Obj().TheMemo->SetAsString("x");
  memo->Post();
  EXPECT_EQ(memo->GetNextDefaultMemoUniqueID(), 42);
  EXPECT_EQ(GetControlNumberKeyDefaultValue(25088), 42);  // the hook reads the default database

  EXPECT_EQ(GetNextMemoUniqueID(*db_), 42);
  EXPECT_EQ(db_->GetGeCtrlNumber_noMap(25088), 42);
  EXPECT_EQ(GetNextMemoUniqueID(*db_), 43);

  // Stamping a page gives it the next number.
  InsertUpdateGeMemo(*db_, kMemoTable, 4, 0, 0, "stimpill", 0);
  memo->SetIndexNumber(1);
  ASSERT_TRUE(memo->Findkey({Variant(kMemoTable), Variant(4), Variant(0), Variant(0)}));
  memo->StampCurrentMemoWithUniqueID();
  EXPECT_EQ(memo->Obj().MemoUniqueID->AsInteger(), 44);
}

// The unique id keeps 32 bits: after 2,147,483,647 it refuses in words, where it went on to
// -2,147,483,648; the default read from the highest stored id refuses alike.
TEST_F(MemoServices, UniqueNumbersRefuseInWordsAtTheEndOfTheirField) {
  db_->SetGeCtrlNumber_noMap(25088, INT32_MAX - 1);
  EXPECT_EQ(GetNextMemoUniqueID(*db_), INT32_MAX);
  // The counter is named in words; its stored key goes only to the raw text for the log.
  for (const auto& draw : std::vector<std::function<void()>>{[&] { GetNextMemoUniqueID(*db_); },
                                                             [&] { db_->GetNextGeCtrlNumber(25088); }}) {
    try {
      draw();
      ADD_FAILURE() << "a full counter gave a number";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()), "Teljarinn \"Einkvæm númer minnisblaða\" er kominn að hámarki sínu, "
                                       "2147483647, og gefur ekki fleiri númer.");
      EXPECT_NE(e.RawText().find("SO-ZVPOSMEMOUNIQUEID"), std::string::npos) << e.RawText();
    }
  }
  EXPECT_EQ(db_->GetGeCtrlNumber_noMap(25088), INT32_MAX);
  EXPECT_THROW(db_->GetNextGeCtrlNumber(25088), Exception) << "the unlocked count refuses alike";
  EXPECT_EQ(db_->GetGeCtrlNumber_noMap(25088), INT32_MAX);
  _TTableGEMemo* memo = GetGeMemoTable(*db_);
  memo->Insert();
  memo->Obj().TableId->SetAsInteger(kMemoTable);
  memo->Obj().MemoUniqueID->SetAsInteger(INT32_MAX);
  memo->Obj().TheMemo->SetAsString("x");
  memo->Post();
  try {
    memo->GetNextDefaultMemoUniqueID();
    ADD_FAILURE() << "the default went past the field's end";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("hámarki"), std::string::npos) << e.Message;
  }
}

// Two users drawing memo numbers at once, the company's first draw among them: no number is
// handed out twice, and neither meets the other's draw as an error.
TEST_F(MemoServices, TwoUsersDrawingUniqueNumbersAtOnceGetEachOnce) {
  constexpr int kDraws = 8;
  const std::filesystem::path drawn[] = {dir_ / "drawn0.txt", dir_ / "drawn1.txt"};
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    together();
    std::FILE* out = std::fopen(drawn[desk].c_str(), "w");
    try {
      for (int i = 0; i < kDraws; ++i) std::fprintf(out, "%d\n", GetNextMemoUniqueID(*db));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "station %d: %s\n", desk, e.what());
      std::fclose(out);
      return 3;
    }
    std::fclose(out);
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  std::set<int> numbers;
  for (const auto& file : drawn) {
    std::FILE* in = std::fopen(file.c_str(), "r");
    for (int n = 0; in != nullptr && std::fscanf(in, "%d", &n) == 1;) numbers.insert(n);
    if (in != nullptr) std::fclose(in);
  }
  EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * kDraws));
  EXPECT_EQ(numbers.empty() ? 0 : *numbers.rbegin(), 2 * kDraws);
}

// Two users writing one new page of one owner at once: one page is kept, holding one of the two
// texts, and neither user meets the other's write as an error.
TEST_F(MemoServices, TwoUsersWritingOneNewPageAtOnceKeepOne) {
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    together();
    try {
      InsertUpdateGeMemo(*db, kMemoTable, 77, 0, 0, desk == 0 ? "fyrri" : "seinni", 0);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "station %d: %s\n", desk, e.what());
      return 3;
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(GeMemoCount(*db_, kMemoTable, 77, 0), 1);
  const std::string text = GetGeMemo(*db_, kMemoTable, 77, 0, 0);
  EXPECT_TRUE(text == "fyrri\r\n" || text == "seinni\r\n") << text;
}

TEST_F(MemoServices, PageNumberedPostCountsPerOwner) {
  _TTableGEMemo memo(db_.get());
  memo.Open();
  memo.IncPageID = true;
  auto add = [&](int32_t owner, int32_t page) {
    memo.Insert();
    memo.Obj().TableId->SetAsInteger(kMemoTable);
    memo.Obj().TableRecordId->SetAsInteger(owner);
    memo.Obj().PageId->SetAsInteger(page);
    memo.Obj().TheMemo->SetAsString("síða");
    memo.Post();
    return memo.Obj().PageId->AsInteger();
  };
  EXPECT_EQ(add(1, 0), 1);
  EXPECT_EQ(add(1, 0), 2);
  EXPECT_EQ(add(2, 50), 1);
  memo.IncPageID = false;
  EXPECT_EQ(add(1, 7), 7);
  EXPECT_EQ(GetLastPageID(*db_, kMemoTable, 1, 0), 7);
}

// Texts at the door of a memo page: one the page cannot keep whole (a NUL, a letter outside the
// code page, a name longer than its field) is refused and leaves the page as it was, nothing
// pending that a later write would store; a copy refused so keeps the page it was to replace.
TEST_F(MemoServices, ATextThePageCannotKeepLeavesThePageAsItWas) {
  InsertUpdateGeMemo(*db_, kMemoTable, 8, 0, 0, "gamalt", "Nafn", 1);
  InsertUpdateGeMemo(*db_, kMemoTable, 9, 0, 0, "markmið", "Mark", 1);
  const std::string longName(300, 'n');
  const std::function<void()> refused[] = {
      [&] { InsertUpdateGeMemo(*db_, kMemoTable, 8, 0, 0, std::string("a\0b", 3), "Nafn", 2); },
      [&] { InsertUpdateGeMemo(*db_, kMemoTable, 8, 0, 0, "łódź", "Nafn", 2); },
      [&] { InsertUpdateGeMemo(*db_, kMemoTable, 8, 0, 0, "nýtt", longName, 2); },
      [&] { CopyGeMemo(*db_, kMemoTable, 8, 0, 0, kMemoTable, 9, 0, nullptr, nullptr, longName, false); },
  };
  for (const auto& write : refused) {
    EXPECT_ANY_THROW(write());
    EXPECT_EQ(GetGeMemoTable(*db_)->State(), dsBrowse);
  }
  InsertUpdateGeMemo(*db_, kMemoTable, 8, 0, 1, "önnur", "", 1);
  std::string name;
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 8, 0, 0, name), "gamalt\r\n");
  EXPECT_EQ(name, "Nafn");
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 8, 0, 0, 1), "gamalt\r\n") << "the action stays";
  EXPECT_EQ(GetGeMemo(*db_, kMemoTable, 9, 0, 0, name), "markmið\r\n");
  EXPECT_EQ(name, "Mark");
}

}  // namespace
}  // namespace zv
