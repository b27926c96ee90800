// File links through the facade: links to files in stored folders, web addresses kept as stored
// text pieces, the lists, the attachment names and the CRM activity links of a record.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/ge/file_link_items.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/file_links.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/memo_tables.h"
#include "tests/facade/facade_fixture.h"
#include "tests/support/two_stations.h"

namespace zv {
namespace {

using FileLinks = FacadeFixture;

// The table id that owns most links here. An owner is a table id with a record number, and the
// tests use different record numbers to keep their links apart.
constexpr int32_t kTable = 8192;

// Counts the rows of the whole table. A range left by an earlier search would narrow the count, so
// it is cancelled first and is not put back for the caller.
int RowCount(TzvTable& t) {
  t.CancelRange();
  return t.GetRealRecordCount();
}

// A name or folder with letters outside the record's code page names its own file, and a second
// link of the same file answers the first.
TEST_F(FileLinks, NamesOutsideTheCodePageKeepEveryLetter) {
  const std::string folder = (dir_ / "Łódź").string();
  std::filesystem::create_directories(folder);
  // The first two names differ only in a first letter outside the code page. If such letters were
  // replaced by one substitute, both names would become the same file and the second create would
  // answer the first link.
  const std::vector<std::string> names = {"łódź.pdf", "śódź.pdf", "文件.pdf", "Ωmega.txt"};
  std::vector<int32_t> ids;
  for (const std::string& name : names) ids.push_back(CreateGeFileLink(*db_, name, folder, kTable, 7));
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_GT(ids[i], 0);
    // Creating the same link again must answer the id from the first round; the count of four
    // below shows that no row was added.
    EXPECT_EQ(CreateGeFileLink(*db_, names[i], folder, kTable, 7), ids[i]) << names[i];
    for (size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
  }
  TGeFileLinkList list;
  LoadFileLink(*db_, kTable, 7, 0, &list);
  ASSERT_EQ(list.Count(), 4);
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Items(i).FileNameShort, names[static_cast<size_t>(i)]);
    EXPECT_EQ(list.Items(i).FilePath, folder);
    EXPECT_EQ(list.Items(i).FileName, folder + "\\" + names[static_cast<size_t>(i)]);
  }
  // No quotes appear, since none of these names holds a space, a semicolon or a quote.
  EXPECT_EQ(GetAllAttachmentNames(*db_, kTable, 7, false), "łódź.pdf;śódź.pdf;文件.pdf;Ωmega.txt");
}

TEST_F(FileLinks, FileLinksNeedAnExistingFolderAndAreNotDoubled) {
  const std::string folder = (dir_ / "skjöl").string();
  std::filesystem::create_directories(folder);
  // A missing folder and an empty one both answer -1, and the refusal leaves no row behind in the
  // link table or the folder table.
  EXPECT_EQ(CreateGeFileLink(*db_, "a.pdf", (dir_ / "vantar").string(), kTable, 1), -1);
  EXPECT_EQ(CreateGeFileLink(*db_, "a.pdf", "", kTable, 1), -1);
  EXPECT_EQ(RowCount(*GetGeFileLinkTable(*db_)), 0);
  EXPECT_EQ(RowCount(*GetGeFilePathTable(*db_)), 0);

  const int32_t first = CreateGeFileLink(*db_, "a.pdf", folder, kTable, 1);
  EXPECT_GT(first, 0);
  EXPECT_EQ(CreateGeFileLink(*db_, "a.pdf", folder, kTable, 1), first);
  const int32_t second = CreateGeFileLink(*db_, "Þóra b.pdf", folder, kTable, 1);
  EXPECT_NE(second, first);
  // Both links share one folder row, because the folder is stored once and the links refer to it.
  EXPECT_EQ(RowCount(*GetGeFilePathTable(*db_)), 1);

  TGeFileLinkList list;
  LoadFileLink(*db_, kTable, 1, 0, &list);
  ASSERT_EQ(list.Count(), 2);
  // FileId numbers the links within their owning record from 1. It is not the id that
  // CreateGeFileLink answers, which finds the link row itself.
  EXPECT_EQ(list.Items(0).FileId, 1);
  EXPECT_EQ(list.Items(1).FileId, 2);
  EXPECT_EQ(list.Items(0).FileName, folder + "\\a.pdf");
  EXPECT_EQ(list.Items(0).FileNameShort, "a.pdf");
  EXPECT_EQ(list.Items(0).FilePath, folder);
  // The search ignores letter case, also for Þ and Ó, and answers the item's position in the list;
  // -1 means not found.
  EXPECT_EQ(list.HasFileName(folder + "\\ÞÓRA B.PDF"), 1);
  // The item leaves the list and its ownership passes to the caller, so the count falls to 1.
  std::unique_ptr<TGeFileLinkItem> taken = list.RemoveFileName(folder + "\\a.pdf");
  ASSERT_TRUE(taken);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.HasFileName("nothing"), -1);
  // A file link has no web address.
  _TTableGeFileLink* links = GetGeFileLinkTable(*db_);
  links->SetIndexNumber(0);
  ASSERT_TRUE(links->Findkey({Variant(first)}));
  EXPECT_EQ(links->FieldByNameZv("Url")->AsString(), "");
  LoadFileLink(*db_, kTable, 1, 0, nullptr);  // nothing to fill

  // Names are joined with semicolons, and the one with a space is quoted. A record without links
  // answers an empty string.
  EXPECT_EQ(GetAllAttachmentNames(*db_, kTable, 1, true), "a.pdf;\"Þóra b.pdf\"");
  EXPECT_EQ(GetAllAttachmentNames(*db_, kTable, 2, false), "");
}

TEST_F(FileLinks, WebAddressesArePiecesOfWholeCharacters) {
  // 4500 characters: Icelandic letters lie across both piece boundaries.
  std::string url4500 = "https://d.is/";
  // The start of the address is 13 characters. The loop adds two at a time up to 4499, and the
  // final letter makes 4500.
  for (size_t chars = 13; chars < 4499; chars += 2) url4500 += "þæ";
  url4500 += "ö";
  // A web link without an address is refused with -1, like a file link without a folder.
  EXPECT_EQ(CreateGeFileLinkUrl(*db_, "vefur", "", kTable, 3, 0), -1);
  const int32_t link = CreateGeFileLinkUrl(*db_, "vefur", url4500, kTable, 3, 5);
  ASSERT_GT(link, 0);
  _TTableGeFileData* data = GetGeFileDataTable(*db_);
  data->SetIndexNumber(0);
  // The same key at both ends limits the walk to the pieces of this one link.
  data->SetRange({Variant(link)}, {Variant(link)});
  std::vector<size_t> lengths;
  for (data->First(); !data->Eof(); data->Next()) {
    std::string piece = data->Obj().TheMemo->AsString();
    size_t n = 0;
    // Counts characters, not bytes: in UTF-8 each byte after the first of a letter has the top
    // bits 10 and is skipped, so "þ" counts once although it takes two bytes.
    for (unsigned char c : piece) n += (c & 0xC0) != 0x80;
    lengths.push_back(n);
  }
  data->CancelRange();
  // 2000 + 2000 + 500 makes up the 4500 characters, so a piece is cut by characters and no letter
  // is split between two rows.
  EXPECT_EQ(lengths, (std::vector<size_t>{2000, 2000, 500}));
  EXPECT_EQ(LoadFileLinkData(*db_, link), url4500);

  TGeFileLinkList list;
  LoadFileLink(*db_, kTable, 3, 5, &list);
  ASSERT_EQ(list.Count(), 1);
  // A web link is type 3 in the list. Its FileData holds the whole address joined from the pieces,
  // and FileName is the given name with no folder before it.
  EXPECT_EQ(list.Items(0).FileLinkType, 3);
  EXPECT_EQ(list.Items(0).FileData, url4500);
  EXPECT_EQ(list.Items(0).FileName, "vefur");

  _TTableGeFileLink* links = GetGeFileLinkTable(*db_);
  links->SetIndexNumber(0);
  ASSERT_TRUE(links->Findkey({Variant(link)}));
  // Url answers the joined text too, although the text itself is stored in the rows of the data
  // table.
  EXPECT_EQ(links->FieldByNameZv("Url")->AsString(), url4500);
  EXPECT_EQ(links->FieldByNameZv("Url")->DisplayLabel(), "Vefslóð");

  // Deleting the link takes its stored text along.
  links->Delete();
  EXPECT_EQ(RowCount(*data), 0);
}

TEST_F(FileLinks, DeleteByRecordSubKeyOrLink) {
  const std::string folder = dir_.string();
  struct Case {
    // For misc and file, -1 means no restriction.
    int32_t misc, file;
    int remainingLinks, remainingText;
  };
  // The first case deletes all three links of record 1 and leaves u3. The second deletes u1 and
  // u2, leaving a.txt and u3, of which only u3 has text. The third deletes u1 alone, leaving three
  // links, two of them with text.
  for (const Case& c : {Case{-1, -1, 1, 1}, Case{4, -1, 2, 1}, Case{4, 2, 3, 2}}) {
    CreateGeFileLink(*db_, "a.txt", folder, kTable, 1);        // misc 0, file 1
    CreateGeFileLinkUrl(*db_, "u1", "http://a", kTable, 1, 4);  // misc 4, file 2
    CreateGeFileLinkUrl(*db_, "u2", "http://b", kTable, 1, 4);  // misc 4, file 3
    CreateGeFileLinkUrl(*db_, "u3", "http://c", kTable, 2, 4);  // another record
    DeleteGeFileLink(*db_, kTable, 1, nullptr, c.misc, c.file);
    EXPECT_EQ(RowCount(*GetGeFileLinkTable(*db_)), c.remainingLinks) << c.misc << " " << c.file;
    EXPECT_EQ(RowCount(*GetGeFileDataTable(*db_)), c.remainingText) << c.misc << " " << c.file;
    // Without the last two arguments the whole record is cleared. The next case needs this, since
    // its file ids must start from 1 again for u1 to be file 2.
    DeleteGeFileLink(*db_, kTable, 1, nullptr);
    DeleteGeFileLink(*db_, kTable, 2, nullptr);
    EXPECT_EQ(RowCount(*GetGeFileLinkTable(*db_)), 0);
  }
}

TEST_F(FileLinks, SaveFileLinkWritesNewAndChangedItems) {
  TGeFileLinkList list;
  for (const char* name : {"C:\\Skjöl\\a.doc", "C:\\Skjöl\\b.doc"}) {
    auto item = std::make_unique<TGeFileLinkItem>();
    item->TableId = kTable;
    item->TableRecordId = 8;
    item->FileName = name;
    list.Add(std::move(item));
  }
  // The new items carry no FileId of their own; saving numbers them and writes the numbers back
  // into the list.
  SaveFileLink(*db_, &list);
  EXPECT_EQ(list.Items(0).FileId, 1);
  EXPECT_EQ(list.Items(1).FileId, 2);
  EXPECT_EQ(RowCount(*GetGeFilePathTable(*db_)), 1);

  // A changed name on an item that is already saved updates its row: the load below still finds
  // two links, and this one keeps FileId 2.
  list.Items(1).FileName = "D:\\Annað\\c.doc";
  SaveFileLink(*db_, &list);
  TGeFileLinkList loaded;
  LoadFileLink(*db_, kTable, 8, 0, &loaded);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.Items(0).FileName, "C:\\Skjöl\\a.doc");
  EXPECT_EQ(loaded.Items(1).FileName, "D:\\Annað\\c.doc");
  EXPECT_EQ(loaded.Items(1).FileId, 2);

  DeleteFileLink(*db_, loaded.Items(0));
  // The list still holds two items from the load before, so a count of 1 also shows that loading
  // replaces the contents.
  LoadFileLink(*db_, kTable, 8, 0, &loaded);
  ASSERT_EQ(loaded.Count(), 1);
  EXPECT_EQ(loaded.Items(0).FileNameShort, "c.doc");
  SaveFileLink(*db_, nullptr);
}

TEST_F(FileLinks, NewLinksTakeTheHighestFileIdOfTheRecord) {
  const std::string folder = dir_.string();
  using Create = std::function<int32_t(const std::string&)>;
  const std::vector<std::pair<const char*, Create>> creators{
      {"file", [&](const std::string& name) { return CreateGeFileLink(*db_, name, folder, kTable, 30); }},
      {"web", [&](const std::string& name) { return CreateGeFileLinkUrl(*db_, name, "http://d.is", kTable, 30, 0); }}};
  for (const auto& [kind, create] : creators) {
    // The record's first link lies under a higher MiscId than the new ones.
    CreateGeFileLinkUrl(*db_, "fyrst", "http://a.is", kTable, 30, 5);
    // The link under MiscId 5 has FileId 1, so these two must get 2 and 3. Numbering each MiscId
    // separately would give 1 again.
    create("a.pdf");
    create("b.pdf");
    TGeFileLinkList list;
    // Loads MiscId 0 only, which is why the first link is not among the two.
    LoadFileLink(*db_, kTable, 30, 0, &list);
    ASSERT_EQ(list.Count(), 2) << kind;
    EXPECT_EQ(list.Items(0).FileId, 2) << kind;
    EXPECT_EQ(list.Items(1).FileId, 3) << kind;
    DeleteFileLink(*db_, list.Items(0));
    LoadFileLink(*db_, kTable, 30, 0, &list);
    ASSERT_EQ(list.Count(), 1) << kind;
    EXPECT_EQ(list.Items(0).FileNameShort, "b.pdf") << kind;
    // Clears the record under every MiscId, so that the next kind also starts numbering from 1.
    DeleteGeFileLink(*db_, kTable, 30);
  }
}

TEST_F(FileLinks, TwoUsersLinkingToOneRecordAtOnceGetTheirOwnFileIds) {
  const std::string folder = dir_.string();
  // One owner a table holds (the folder row, found by its RecordId) and one no table holds.
  const int32_t folderLink = CreateGeFileLink(*db_, "mappa.txt", folder, kTable, 40);
  _TTableGeFileLink* links = GetGeFileLinkTable(*db_);
  links->SetIndexNumber(0);
  ASSERT_TRUE(links->Findkey({Variant(folderLink)}));
  // The number of the folder's own row, used below as the owning record in the folder table.
  const int32_t folderRow = links->Obj().PathIndex->AsInteger();
  struct Case {
    int32_t tableId, recordId;
  };
  constexpr int kLinks = 6;
  for (const Case& c : {Case{IDTABLEGEFILEPATHS, folderRow}, Case{kTable, 41}}) {
    const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
      // Each desk works through its own connection, opened before together() so that the time it
      // takes to connect stays out of the contest.
      auto db = Connect(desk == 0 ? "anna" : "bjorn");
      together();
      for (int i = 0; i < kLinks; ++i) {
        // Desk and counter make each name unique, so no create is answered with a link that is
        // already there.
        const std::string name = std::to_string(desk) + "-" + std::to_string(i);
        // File and web links alternate, so both ways of creating compete for the same row of
        // FileIds.
        if (i % 2 == 0)
          CreateGeFileLink(*db, name, folder, c.tableId, c.recordId);
        else
          CreateGeFileLinkUrl(*db, name, "http://d.is", c.tableId, c.recordId, 0);
      }
      return 0;
    });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    TGeFileLinkList list;
    LoadFileLink(*db_, c.tableId, c.recordId, 0, &list);
    std::set<int32_t> ids;
    for (int i = 0; i < list.Count(); ++i) ids.insert(list.Items(i).FileId);
    // Two desks with six links each give 12. A lost link would lower the count, and a FileId given
    // out twice would make the set smaller than the list.
    EXPECT_EQ(list.Count(), 2 * kLinks) << c.tableId;
    EXPECT_EQ(ids.size(), static_cast<size_t>(2 * kLinks)) << c.tableId;
    // Removes the signal files of this run, so that the next case does not start with them already
    // in the folder.
    for (const char* f : {"stations.go", "station0.ready", "station1.ready"}) std::filesystem::remove(dir_ / f);
  }
}

// Two users linking one file of a folder not yet known to one record at once: the file is linked
// once, and both are answered with that link.
TEST_F(FileLinks, TwoUsersLinkingOneFileAtOnceMakeOneLink) {
  const std::string folder = (dir_ / "sameiginlegt").string();
  std::filesystem::create_directories(folder);
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    together();
    const int32_t id = CreateGeFileLink(*db, "samningur.pdf", folder, kTable, 50);
    // Each desk leaves its answer in a file of its own, which the test reads back after both are
    // done.
    std::ofstream(dir_ / ("link" + std::to_string(desk) + ".txt")) << id;
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  TGeFileLinkList list;
  LoadFileLink(*db_, kTable, 50, 0, &list);
  ASSERT_EQ(list.Count(), 1);
  int32_t ids[2] = {0, 0};
  for (int desk = 0; desk < 2; ++desk) std::ifstream(dir_ / ("link" + std::to_string(desk) + ".txt")) >> ids[desk];
  // The desk that comes second must be answered with the link the other one made, not with -1 or
  // an id of its own.
  EXPECT_EQ(ids[0], ids[1]);
}

TEST_F(FileLinks, AttachmentNamesQuoteWhatNeedsIt) {
  const std::string folder = dir_.string();
  CreateGeFileLink(*db_, "", folder, kTable, 20);
  // An empty name is written as a pair of quotes, which keeps it distinct from a record with no
  // links.
  EXPECT_EQ(GetAllAttachmentNames(*db_, kTable, 20, false), "\"\"");
  CreateGeFileLink(*db_, "x;y.txt", folder, kTable, 21);
  CreateGeFileLink(*db_, "segir \"já\".txt", folder, kTable, 21);
  // The semicolon separates names, so a name holding one is quoted, and a quote inside a name is
  // doubled.
  EXPECT_EQ(GetAllAttachmentNames(*db_, kTable, 21, false), "\"x;y.txt\";\"segir \"\"já\"\".txt\"");
}

TEST_F(FileLinks, ActivityLinksOfALinkedRecord) {
  _TTableGeActivityLink* t = GetGeActivityLinkTable(*db_);
  auto add = [&](int32_t activity, int32_t type, const char* number) {
    t->Insert();
    t->Obj().ActivityID->SetAsInteger(activity);
    t->Obj().ActivityLinkType->SetAsInteger(type);
    t->Obj().LinkNumber->SetAsString(number);
    t->Post();
  };
  add(1, 1, "         123");
  add(2, 1, "         123");
  add(2, 2, "         123");
  add(3, 1, "         124");
  // With an activity given, only the type 1 row of activity 2 goes, and three rows remain.
  DeleteGeActivityLink(*db_, 1, "         123", nullptr, 2);
  EXPECT_EQ(RowCount(*t), 3);
  // With no activity given, every type 1 row for this number goes. That is now activity 1's alone;
  // the type 2 row and the one for 124 stay.
  DeleteGeActivityLink(*db_, 1, "         123");
  EXPECT_EQ(RowCount(*t), 2);
}

}  // namespace
}  // namespace zv
