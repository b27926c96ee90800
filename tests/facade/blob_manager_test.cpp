// Stored files: whole files kept as a memo head and lines of 2000 bytes, in the company's and the
// installation's memo documents, through the blob manager and the facade.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "engine/zv_field.h"
#include "tables/ge/blob_manager.h"
#include "foundation/exception.h"
#include "foundation/paths.h"
#include "platform/desktop_open.h"
#include "tables/ge/memo_documents.h"
#include "tables/system/memo_documents.h"
#include "tests/facade/facade_fixture.h"
#include "tests/facade/folder_settings.h"
#include "tests/support/two_stations.h"

namespace zv {
namespace {

class BlobManager : public FacadeFixture {
protected:
  void SetUp() override {
    FacadeFixture::SetUp();
    // The installation's shared documents lie in the COMMON folder's country subfolder.
    db_->Close();
    db_->SetCountryDependentCode("IS");
    db_->Open();
  }

  // Bytes of every value, zero included, in a pattern that differs from line to line.
  static std::string Bytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 2000) & 0xFF);
    return s;
  }

  // The sizes of the stored lines of the head, in sequence order.
  template <class LineTable>
  std::vector<int> LineSizes(int32_t headId) {
    LineTable lines(db_.get());
    lines.Open();
    lines.SetIndexNumber(0);
    lines.SetRange({Variant(headId)}, {Variant(headId)});
    std::vector<int> sizes;
    for (lines.First(); !lines.Eof(); lines.Next()) {
      EXPECT_EQ(lines.Obj().SequenceNumber->AsInteger(), static_cast<int>(sizes.size()) + 1);
      sizes.push_back(lines.Obj().TheMemo->MemoSize());
    }
    return sizes;
  }
};

TEST_F(BlobManager, FilesRoundTripByteForByte) {
  TBlobManager manager(false, db_.get());
  struct Case {
    size_t size;
    std::vector<int> lines;
  };
  const Case cases[] = {{0, {}},           {1, {1}},           {1999, {1999}},
                        {2000, {2000}},    {2001, {2000, 1}},  {4001, {2000, 2000, 1}}};
  int32_t misc = 0;
  for (const Case& c : cases) {
    const std::string bytes = Bytes(c.size);
    const int32_t head = manager.SaveBlob(bytes, "skrá.bin", 7, "bin", misc, "Lýsing", 1);
    EXPECT_EQ(LineSizes<_TTableGeMemoLine>(head), c.lines) << c.size;
    std::string back = "old content";
    EXPECT_EQ(manager.LoadBlob(back, head), "bin");
    EXPECT_EQ(back, bytes) << c.size;
    EXPECT_EQ(manager.LoadBlob(back, "skrá.bin", 7, misc), "bin");
    EXPECT_EQ(back, bytes) << c.size;
    ++misc;
  }

  // A shorter file under the same key leaves only its own lines; the head stays the same.
  const int32_t head = manager.SaveBlob(Bytes(4001), "a", 1, "x", 0, "", 1);
  EXPECT_EQ(manager.SaveBlob(Bytes(100), "a", 1, "y", 0, "", 1), head);
  EXPECT_EQ(LineSizes<_TTableGeMemoLine>(head), std::vector<int>{100});
  // The head counts its lines; the numbers of the lines that went are not handed out again.
  _TTableGeMemoHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(head)}));
  EXPECT_EQ(heads.Obj().LineCounter->AsInteger(), 1);
  EXPECT_EQ(heads.LineNextSeqNumber(), 4u);
  std::string back;
  EXPECT_EQ(manager.LoadBlob(back, head), "y");
  EXPECT_EQ(back, Bytes(100));
}

// A file read while another user stores a new version of it: the reader gets one version whole,
// never the first lines of one and the last of the other.
TEST_F(BlobManager, AFileReadWhileAnotherUserReplacesItIsOneVersionWhole) {
  const std::string versions[] = {std::string(4001, 'a'), std::string(2500, 'b')};
  {
    TBlobManager store(false, db_.get());
    store.SaveBlob(versions[0], "skjal.pdf", 9, "pdf", 1, "", 1);
  }
  constexpr int kRounds = 40;
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    TBlobManager blobs(false, db.get());
    together();
    for (int i = 0; i < kRounds; ++i) {
      if (desk == 0) {
        blobs.SaveBlob(versions[(i + 1) % 2], "skjal.pdf", 9, "pdf", 1, "", 1);
        continue;
      }
      std::string read;
      blobs.LoadBlob(read, "skjal.pdf", 9, 1);
      if (read != versions[0] && read != versions[1]) {
        std::fprintf(stderr, "read %zu bytes, neither version\n", read.size());
        return 3;
      }
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

// Two users storing one new file at once: one file is kept, whole, and neither user meets the
// other's store as an error.
TEST_F(BlobManager, TwoUsersStoringOneNewFileAtOnceKeepOneWhole) {
  const std::string versions[] = {std::string(4001, 'a'), std::string(2500, 'b')};
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    TBlobManager blobs(false, db.get());
    together();
    try {
      blobs.SaveBlob(versions[desk], "nytt.pdf", 10, "pdf", 1, "", 1);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "station %d: %s\n", desk, e.what());
      return 3;
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  TBlobManager blobs(false, db_.get());
  std::unique_ptr<TBlobList> list = blobs.GetBlobList(10, 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), 1u);
  std::string read;
  blobs.LoadBlob(read, "nytt.pdf", 10, 1);
  EXPECT_TRUE(read == versions[0] || read == versions[1]) << read.size();
}

TEST_F(BlobManager, MissingFilesAndRemoval) {
  TBlobManager manager(false, db_.get());
  std::string back;
  try {
    manager.LoadBlob(back, 12345);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Skrá fannst ekki");
  }
  EXPECT_THROW(manager.LoadBlob(back, "nope", 1, 1), Exception);
  EXPECT_FALSE(manager.GetBlobItem("nope", 1, 1));
  EXPECT_FALSE(manager.RemoveBlob(12345));

  const int32_t head = manager.SaveBlob(Bytes(5000), "x.pdf", 3, "pdf", 9, "", 1);
  ASSERT_TRUE(manager.BlobExists("x.pdf", 3, 9));
  EXPECT_TRUE(manager.RemoveBlob(head));
  EXPECT_FALSE(manager.BlobExists("x.pdf", 3, 9));
  EXPECT_TRUE(LineSizes<_TTableGeMemoLine>(head).empty());

  // Names the head cannot hold whole are refused, nothing is written.
  EXPECT_THROW(manager.SaveBlob(Bytes(10), std::string(201, 'n'), 3, "", 9, "", 1), Exception);
  EXPECT_FALSE(manager.BlobExists(std::string(200, 'n'), 3, 9));
}

TEST_F(BlobManager, ListsAndItemsOfARecord) {
  TBlobManager manager(false, db_.get());
  manager.SaveBlob(Bytes(10), "b.txt", 5, "txt", 1, "", 1);
  manager.SaveBlob(Bytes(2500), "a.pdf", 5, "pdf", 1, "", 1);
  manager.SaveBlob(Bytes(3), "a.pdf", 6, "pdf", 1, "", 1);   // another record
  manager.SaveBlob(Bytes(3), "c.pdf", 5, "pdf", 2, "", 1);   // another sub-key
  manager.SaveBlob(Bytes(4), 77, "png", 1, "mynd", 2);       // by name id

  std::unique_ptr<TBlobList> list = manager.GetBlobList(5, 1);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->Name, "a.pdf");
  EXPECT_EQ((*list)[0]->Blob, Bytes(2500));
  EXPECT_EQ((*list)[0]->FileType, "pdf");
  EXPECT_EQ((*list)[1]->Name, "b.txt");
  EXPECT_EQ((*list)[1]->TableRecordId, 5);
  EXPECT_FALSE(manager.GetBlobList(99, 1));

  std::unique_ptr<TBlobItem> item = manager.GetBlobItem("a.pdf", 6, 1);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Blob, Bytes(3));
  EXPECT_GT(item->HeadID, 0);

  // A head kept by name id has an empty name and record id 0.
  _TTableGeMemoHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(2);
  ASSERT_TRUE(heads.Findkey({Variant(77), Variant(1)}));
  EXPECT_EQ(heads.Obj().IDString->AsString(), "");
  EXPECT_EQ(heads.Obj().TableRecordId->AsInteger(), 0);
  EXPECT_EQ(heads.Obj().Text->AsString(), "mynd");
}

// Names with letters outside the record's code page are files of their own and list as given.
TEST_F(BlobManager, NamesOutsideTheCodePageKeepEveryLetter) {
  TBlobManager manager(false, db_.get());
  const std::vector<std::string> names = {"łódź.pdf", "śódź.pdf", "文件.pdf", "Ωmega.txt", "&#x142;ódź.pdf"};
  for (size_t i = 0; i < names.size(); ++i) manager.SaveBlob(Bytes(10 + i), names[i], 8, "pdf", 1, "", 1);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string bytes;
    manager.LoadBlob(bytes, names[i], 8, 1);
    EXPECT_EQ(bytes, Bytes(10 + i)) << names[i];
    EXPECT_TRUE(manager.BlobExists(names[i], 8, 1));
    std::unique_ptr<TBlobItem> item = manager.GetBlobItem(names[i], 8, 1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Name, names[i]);
  }
  EXPECT_FALSE(manager.BlobExists("?ódź.pdf", 8, 1));
  std::unique_ptr<TBlobList> list = manager.GetBlobList(8, 1);
  ASSERT_TRUE(list);
  std::vector<std::string> listed;
  for (const auto& item : *list) listed.push_back(item->Name);
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

TEST_F(BlobManager, CommonStoreNeedsNoCompany) {
  db_->Close();
  db_->SetCompany("");
  db_->Open();
  TBlobManager common(true, db_.get());
  const int32_t head = common.SaveBlob(Bytes(3000), "sameiginlegt", 0, "dat", 0, "", 1);
  std::string back;
  EXPECT_EQ(common.LoadBlob(back, head), "dat");
  EXPECT_EQ(back, Bytes(3000));
  EXPECT_TRUE(common.RemoveBlob(head));
  EXPECT_TRUE(LineSizes<_TTableMemoLine>(head).empty());
}

TEST_F(BlobManager, CommonStoreIsSeparateAndFilesAreReadFromDisk) {
  const std::filesystem::path file = dir_ / "skjal.dat";
  {
    std::ofstream out(file, std::ios::binary);
    out << Bytes(3333);
  }
  TBlobManager common(true, db_.get());
  const int32_t head = common.SaveBlob(file, "skjal", 0, "dat", 0, "", 1);
  EXPECT_EQ(LineSizes<_TTableMemoLine>(head), (std::vector<int>{2000, 1333}));
  EXPECT_TRUE(common.BlobExists("skjal", 0, 0));
  TBlobManager company(false, db_.get());
  EXPECT_FALSE(company.BlobExists("skjal", 0, 0));
  EXPECT_THROW(common.SaveBlob(dir_ / "vantar.dat", "v", 0, "", 0, "", 1), Exception);
}

TEST_F(BlobManager, RecordFilesThroughTheFacade) {
  auto stream = std::make_unique<std::string>(Bytes(4100));
  AddBlobToRecord(*db_, 9216, 15, stream, "Reikningur 12.pdf");
  EXPECT_FALSE(stream);
  std::string back, type;
  GetBlobFromRecord(*db_, 9216, 15, "Reikningur 12.pdf", back, type);
  EXPECT_EQ(back, Bytes(4100));
  EXPECT_EQ(type, "pdf");
  try {
    GetBlobFromRecord(*db_, 9216, 16, "Reikningur 12.pdf", back, type);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Blob not found");
  }
  // The stream goes even when storing fails.
  stream = std::make_unique<std::string>("x");
  EXPECT_THROW(AddBlobToRecord(*db_, 9216, 15, stream, std::string(300, 'x')), Exception);
  EXPECT_FALSE(stream);
}

TEST_F(BlobManager, OpenWritesTheFileInsideAFreshWorkFolderAndHandsItOn) {
  LoadFolderSettings(dir_);
  // The opener of this test copies the one argument it gets next to the installation.
  const std::filesystem::path opener = dir_ / "opener.sh";
  {
    std::ofstream out(opener);
    out << "#!/bin/sh\n[ $# -eq 1 ] && cp \"$1\" '" << (dir_ / "opened").string() << "'\n";
  }
  ::chmod(opener.c_str(), 0755);
  SetDesktopOpener(opener.string());
  TBlobManager manager(false, db_.get());
  manager.SaveBlob(Bytes(2222), "../../út; rm -rf x", 1, "t/x", 0, "", 1);
  manager.OpenBlob("../../út; rm -rf x", 1, 0);
  SetDesktopOpener("xdg-open");
  std::ifstream in(dir_ / "opened", std::ios::binary);
  std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(copied, Bytes(2222));
  // The file lies in a fresh folder of the work folder, its name without any folder part.
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "work")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(entry.path().parent_path().parent_path(), dir_ / "work");
    EXPECT_EQ(entry.path().filename().string(), ".._.._út_ rm -rf x.t_x");
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace zv
