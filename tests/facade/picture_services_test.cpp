// Pictures of records through the facade: image links resolved against the picture folder, the
// one-picture and many-picture writers, deletes, the browse-folder checks, and an empty record
// file for the company.
#include <gtest/gtest.h>

#include <fstream>

#include "dataset/dataset.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/ge/file_link_items.h"
#include "foundation/exception.h"
#include "platform/message_dialog.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/picture_services.h"
#include "tables/in/in_items.h"
#include "tests/facade/facade_fixture.h"
#include "tests/facade/folder_settings.h"

namespace zv {
namespace {

// Exercises the pictures tied to records by storing link rows and then asking for paths and lists,
// which are answered only for files that exist on disk. Rows and files are made separately, so a
// test can see the answer change when the file appears. The fixture points the general picture
// folder at a temporary one before each test, and ItemPictures adds a folder for items and two
// item cards on top of it. The remaining tests cover the checks on a chosen folder and the copying
// of an empty record file.
class Pictures : public FacadeFixture {
protected:
  void SetUp() override {
    FacadeFixture::SetUp();
    pictures_ = dir_ / "myndir";
    std::filesystem::create_directories(pictures_);
    db_->SetGeCtrlString(27, pictures_.string());  // the picture folder of every table
  }
  // The temporary stream closes at the end of the statement, so the file is on disk when this
  // returns. Its content plays no part.
  void Touch(const std::string& name) { std::ofstream(pictures_ / name) << "png"; }
  // The range is dropped first so that links of all records are counted, whatever the last call
  // left on the shared table.
  int Rows() {
    _TTableGeImageLink* t = GetGeImageLinkTable(*db_);
    t->CancelRange();
    return t->GetRealRecordCount();
  }
  std::filesystem::path pictures_;
};

constexpr int32_t kPictureTable = 8192;

TEST_F(Pictures, PicturePathNeedsTheFile) {
  SavePictureToTable(*db_, kPictureTable, 1, "C:\\myndir", "a.png");
  EXPECT_EQ(GetPicturePath(*db_, kPictureTable, 1), "");
  Touch("a.png");
  // The folder comes from the setting; the C:\myndir saved with the link plays no part.
  EXPECT_EQ(GetPicturePath(*db_, kPictureTable, 1), pictures_.string() + "\\a.png");
  EXPECT_EQ(GetPicturePath(*db_, kPictureTable, 2), "");

  // One picture per record: saving again replaces the name.
  SavePictureToTable(*db_, kPictureTable, 1, "C:\\myndir", "b.png");
  EXPECT_EQ(Rows(), 1);
  // a.png still lies in the folder, but the row now names b.png, so the answer is empty until that
  // file exists.
  EXPECT_EQ(GetPicturePath(*db_, kPictureTable, 1), "");
  Touch("b.png");
  EXPECT_EQ(GetPicturePath(*db_, kPictureTable, 1), pictures_.string() + "\\b.png");
}

TEST_F(Pictures, LinkedImagesAreThoseWhoseFilesExist) {
  EXPECT_FALSE(GetAllLinkedImages(*db_, kPictureTable, 3));
  AddPictureToRecord(*db_, kPictureTable, 3, "p", "til.png");
  AddPictureToRecord(*db_, kPictureTable, 3, "p", "vantar.png");
  AddPictureToRecord(*db_, kPictureTable, 4, "p", "til.png");
  // Links without files give a null list, the same as no links at all, so callers must test the
  // pointer before counting.
  EXPECT_FALSE(GetAllLinkedImages(*db_, kPictureTable, 3));
  Touch("til.png");
  std::unique_ptr<TGeImLinkList> list = GetAllLinkedImages(*db_, kPictureTable, 3);
  ASSERT_TRUE(list);
  // Record 3 has two links, but vantar.png has no file, and the link of record 4 is not mixed in.
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0).Filename, "til.png");
  EXPECT_EQ(list->Items(0).Path, "p");
  EXPECT_EQ(list->Items(0).TableRecordId, 3);

  // The same picture twice is refused with the wrapped text; another path is a new picture.
  try {
    AddPictureToRecord(*db_, kPictureTable, 3, "p", "til.png");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Villa við að vista niður mynd: Þessi mynd er núþegar tengd þessari "
                         "færslu til.png");
  }
  AddPictureToRecord(*db_, kPictureTable, 3, "q", "til.png");
  // Three rows from before and the one with path q; the refused one added nothing.
  EXPECT_EQ(Rows(), 4);
  // The refused add must not leave the shared table in an insert, or the next user of it would
  // meet a half-made row.
  EXPECT_EQ(GetGeImageLinkTable(*db_)->State(), dsBrowse);
}

TEST_F(Pictures, DeleteOneOrAllPicturesOfARecord) {
  SavePictureToTable(*db_, kPictureTable, 5, "p", "a.png");
  AddPictureToRecord(*db_, kPictureTable, 5, "p", "b.png");
  SavePictureToTable(*db_, kPictureTable, 6, "p", "c.png");
  DeleteImage(*db_, kPictureTable, 5, false, 0, 1);  // no such link
  EXPECT_EQ(Rows(), 3);
  // With true all pictures of the record go: two of the three rows belong to record 5.
  DeleteImage(*db_, kPictureTable, 5, true, 0, 0);
  EXPECT_EQ(Rows(), 1);
  // With false the last two arguments pick the link: 0 and 1 matched nothing for record 5, 0 and 0
  // match the one of record 6.
  DeleteImage(*db_, kPictureTable, 6, false, 0, 0);
  EXPECT_EQ(Rows(), 0);
}

// Items keep their pictures in the item browse folder, else the general one, and in the item's
// own sub-folder when it names one.
class ItemPictures : public Pictures {
protected:
  void SetUp() override {
    Pictures::SetUp();
    browse_ = dir_ / "vorur";
    // The sub-folder is made under both bases, so an item that names it can be tried with and
    // without the item folder set.
    std::filesystem::create_directories(browse_ / "hillur");
    std::filesystem::create_directories(pictures_ / "hillur");
    withSub_ = AddItem("SKRÚFA", "hillur");
    without_ = AddItem("RÆR", "");
  }
  // An item card; answers its RecordId.
  int32_t AddItem(const std::string& code, const std::string& subFolder) {
    _TTableINItems items(db_.get());
    items.Open();
    items.Insert();
    items.Obj().ItemCode->SetAsString(code);
    items.Obj().ImageSubFolder->SetAsString(subFolder);
    items.Post();
    return items.Obj().RecordId->AsInteger();
  }
  std::filesystem::path browse_;
  int32_t withSub_ = 0, without_ = 0;
};

TEST_F(ItemPictures, PicturesAreFoundInTheItemsFolder) {
  enum Item { kWithout, kWithSub, kMissing };
  struct Case {
    bool browseSet;
    Item item;
    const char* subFolder;  // where the picture must lie, under the chosen folder
  };
  const Case cases[] = {
      {false, kWithout, ""}, {true, kWithout, ""}, {true, kWithSub, "hillur"},
      {false, kWithSub, "hillur"}, {true, kMissing, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new name for each case, so a file from an earlier case cannot satisfy the check that the
    // file is missing.
    const std::string name = "m" + std::to_string(++n) + ".png";
    // No item has the id 9999; its picture is then looked for directly in the chosen folder.
    const int32_t item = c.item == kWithout ? without_ : c.item == kWithSub ? withSub_ : 9999;
    // A single space counts as not set, and the general picture folder is used instead.
    db_->SetGeCtrlString(24664, c.browseSet ? browse_.string() : std::string(" "));
    const std::filesystem::path base = c.browseSet ? browse_ : pictures_;
    // The third case, for example, expects the item folder followed by \hillur\m3.png.
    std::string expected = base.string() + "\\";
    if (*c.subFolder) expected += std::string(c.subFolder) + "\\";
    expected += name;
    SCOPED_TRACE(expected);

    SavePictureToTable(*db_, IDTABLEINITEMS, item, "", name);
    EXPECT_EQ(GetPicturePath(*db_, IDTABLEINITEMS, item), "");  // the file is missing
    EXPECT_FALSE(GetAllLinkedImages(*db_, IDTABLEINITEMS, item));
    std::ofstream(base / c.subFolder / name) << "png";
    EXPECT_EQ(GetPicturePath(*db_, IDTABLEINITEMS, item), expected);
    std::unique_ptr<TGeImLinkList> list = GetAllLinkedImages(*db_, IDTABLEINITEMS, item);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Items(0).Filename, name);
  }
}

TEST_F(ItemPictures, SubFolderIsAddedOnlyWhenItExists) {
  struct Case {
    const char* key;
    std::string path, expectedPath, expectedSub;
  };
  const std::string browse = browse_.string();
  const std::string elsewhere = (dir_ / "annad").string();
  const Case cases[] = {
      {"SKRÚFA", browse, browse + "\\hillur", "hillur"},
      {"SKRÚFA", elsewhere, elsewhere, ""},  // no such sub-folder there
      {"SKRÚFA", "  ", "  ", ""},
      {"RÆR", browse, browse, ""},
      {"ENGIN", browse, browse, ""},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    // Starts with an old value to show that the call clears it when no sub-folder applies.
    std::string sub = "gamalt";
    AddINItemImageSubFolderToImagePath(*db_, c.key, path, sub);
    EXPECT_EQ(path, c.expectedPath) << c.key << " " << c.path;
    EXPECT_EQ(sub, c.expectedSub) << c.key << " " << c.path;
  }
}

TEST_F(Pictures, BrowseFolderChecks) {
  struct Case {
    const char *file, *browse, *sub, *answer;
  };
  // An empty answer means accepted. Letter case and a closing backslash make no difference to the
  // folder comparison, ellefustafi is refused with eleven letters against a limit of ten, and a
  // blank sub-folder passes.
  const Case cases[] = {
      {"C:\\Myndir\\vörur\\a.png", "c:\\myndir", "", ""},
      {"C:\\Myndir\\a.png", "C:\\Myndir\\", "skór", ""},
      {"C:\\Annað\\a.png", "C:\\Myndir",
       "", "Slóðirnar C:\\Annað\\ og C:\\Myndir\\ verða að vera þær sömu."},
      {"C:\\Myndir\\a.png", "C:\\Myndir", "ellefustafi",
       "Mappan ellefustafi má ekki vera lengri en 10 stafir."},
      {"C:\\Myndir\\a.png", "C:\\Myndir", "a\\b", "Mappan a\\b inniheldur ólögleg tákn"},
      {"C:\\Myndir\\a.png", "C:\\Myndir", "   ", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InItemBasicBrowseImagePathOk(*db_, c.file, c.browse, c.sub), c.answer) << c.file;
}

TEST_F(Pictures, AddFileCopiesTheEmptyRecordFile) {
  // Must come before AddFile, so that its template and target folders are found under the test's
  // own directory.
  LoadFolderSettings(dir_);
  const auto source = dir_ / "DATA" / "SYSTEM" / "emptyDB" / "Company" / "Default";
  std::filesystem::create_directories(source);
  std::ofstream(source / "GEACT.DAT") << "empty record file";
  AddFile(*db_, IDTABLEGEACTIVITY);
  std::ifstream in(dir_ / "DATA" / "COMPANY" / "VH" / "GEACT.DAT");
  std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(copied, "empty record file");

  // A missing template shows the error box and aborts silently.
  std::string shown;
  // Answers the box at once, so no one has to press a button, and keeps its text for the check
  // below.
  SetDialogPrompter([&](const TMessageDialog& d) {
    shown = d.Text;
    return mrOk;
  });
  EXPECT_THROW(AddFile(*db_, IDTABLEGEACTIVITYTYPE), EAbort);
  // The prompter refers to the local variable shown, so it must be removed before the test ends.
  SetDialogPrompter({});
  EXPECT_NE(shown.find("Ekki er hægt að framkvæma þessa aðgerð"), std::string::npos) << shown;
}

}  // namespace
}  // namespace zv
