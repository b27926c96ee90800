// Definition files: a declared layout round-trips through ".TAB"/".VIE", the filer's rules for
// labels and skipped records, and damaged or missing files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/db_error.h"
#include "engine/dictionary_tables.h"
#include "engine/table_def.h"
#include "engine/table_field_manager.h"
#include "engine/table_layout.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty directory and the means to write raw definition records into it.
// The record builders check nothing, so tests can also make files with wrong values.
struct DefFiles : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zv_tabdef_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process numbers are used again in time, so a directory left by an earlier run is cleared
    // first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  void WriteBytes(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps bytes that look like line ends unchanged. The stream is a temporary, so
    // the file is closed and complete when the statement ends, and an existing file is replaced.
    std::ofstream(Path(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string TabRecord(const std::string& name, int16_t type, int16_t offset, int16_t size) {
    TTableFieldDefRec r;
    // Clears the whole record, so bytes that are not set below are the same in each run and in the
    // file comparisons.
    std::memset(&r, 0, sizeof r);
    SetCaption(r.Caption, name);
    r.TypeOfField = type;
    r.OffsetOfField = offset;
    r.SizeOfField = size;
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
  }
  static std::string VieRecord(const std::string& caption, int16_t offset, int16_t size, int16_t width) {
    TzvFieldDescriptionRec v;
    std::memset(&v, 0, sizeof v);
    SetCaption(v.Caption, caption);
    v.OffsetOfField = offset;
    v.SizeOfField = size;
    v.InputLengthOfField = width;
    // A fixed language code, which the test of view records reads back as the table's language.
    v.LanguageCode = 77;
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
  }
};

TEST_F(DefFiles, ADeclaredLayoutRoundTripsThroughItsDefinitionFiles) {
  for (const TzvTableLayout* layout : {&kTableDefLayout, &kFieldDefLayout, &kFieldSetLayout}) {
    SCOPED_TRACE(layout->PhysicalName);
    WriteLayoutDefFiles(*layout, dir.string() + "/");
    EXPECT_EQ(fs::file_size(Path(std::string(layout->PhysicalName) + ".TAB")), layout->Fields.size() * 102);
    // The .VIE file has one record more than there are fields: its record 0 describes the table
    // and gives the display name.
    EXPECT_EQ(fs::file_size(Path(std::string(layout->PhysicalName) + ".VIE")), (layout->Fields.size() + 1) * 149);
    TTableTabFiler filer(Path(std::string(layout->PhysicalName) + ".TAB"), false, 0, nullptr);
    EXPECT_EQ(filer.TableDisplayName(), layout->DisplayName);
    ASSERT_EQ(filer.FieldCount(), static_cast<int>(layout->Fields.size()));
    // The same definitions straight from the declaration, against which the ones read from disk
    // are compared field by field.
    std::vector<TTableTabFieldDef> declared = LayoutFieldDefs(*layout);
    for (int i = 0; i < filer.FieldCount(); ++i) {
      const TTableTabFieldDef& got = filer.Items(i);
      const TTableTabFieldDef& want = declared[static_cast<size_t>(i)];
      EXPECT_EQ(got.FieldName, want.FieldName);
      EXPECT_EQ(got.PERType, want.PERType);
      EXPECT_EQ(got.RecOffset, want.RecOffset);
      EXPECT_EQ(got.FieldSize, want.FieldSize);
      EXPECT_EQ(got.IsArray, want.IsArray);
      EXPECT_EQ(got.FieldType, want.FieldType);
      EXPECT_EQ(got.FieldLanguageId, want.FieldLanguageId);
      EXPECT_TRUE(got.Visible);
    }
    EXPECT_NO_THROW(filer.CheckRecordLength(LayoutRecordLength(*layout)));
  }
  // Definition files are found whatever the case and separators of the name.
  TTableTabFiler anyCase(dir.string() + "\\tabledef.tab", false, 0, nullptr);
  EXPECT_EQ(anyCase.FieldCount(), static_cast<int>(kTableDefLayout.Fields.size()));
  EXPECT_EQ(anyCase.TableDisplayName(), kTableDefLayout.DisplayName);
  // Labels: a label equal to the name is kept with the rest in lower case; others as given.
  TTableTabFiler set(Path("FIELDSET.TAB"), false, 0, nullptr);
  // RecordId is labelled by its own name, so only the first letter stays large. Field 7 has a
  // label that differs from its name and keeps it as written.
  EXPECT_EQ(set.Items(0).DisplayLabel, "Recordid");
  EXPECT_EQ(set.Items(7).DisplayLabel, "Sv\xC3\xA6\xC3\xB0i");
  EXPECT_EQ(set.Items(7).FieldLanguageId, 3041158);
  // 102 + 4 + 164 + 4 + 49 makes a record of 323 bytes.
  EXPECT_EQ(LayoutRecordLength(kTableDefLayout), 102 + 4 + 41 * 4 + 4 + 49);
}

TEST_F(DefFiles, FilerSkipsBlankAndEmptyRecordsAndIgnoresAShortTail) {
  // The second record has a blank name and the third a size of 0. Both are left out, so Beta, the
  // fourth record, becomes item 1.
  std::string tab = TabRecord("Alpha", 1004, 0, 4) + TabRecord("  ", 1004, 4, 4) + TabRecord("Zero", 1004, 8, 0) +
                    TabRecord("Beta", 1018, 8, 11);
  WriteBytes("T.TAB", tab);
  TTableTabFiler a(Path("T.TAB"), false, 0, nullptr);
  ASSERT_EQ(a.FieldCount(), 2);
  EXPECT_EQ(a.Items(1).FieldName, "Beta");
  EXPECT_FALSE(a.Items(0).Visible);  // no .VIE: the name as label, invisible
  EXPECT_EQ(a.Items(0).DisplayLabel, "Alpha");

  // Two whole records of 102 bytes and 46 bytes more, too few for a third.
  WriteBytes("U.TAB", TabRecord("A", 1004, 0, 4) + TabRecord("B", 1004, 4, 4) + std::string(46, 'x'));
  EXPECT_EQ(TTableTabFiler(Path("U.TAB"), false, 0, nullptr).FieldCount(), 2);
}

TEST_F(DefFiles, ViewRecordsMatchOnOffsetAndSizeRecordZeroIncluded) {
  WriteBytes("V.TAB", TabRecord("Id", 1004, 0, 4) + TabRecord("Name", 1018, 4, 21) + TabRecord("Code", 1018, 25, 5));
  // A view record belongs to the field with the same offset and the same size. Record 0 has 0 and
  // 4, like Id, so the table's name also becomes the label of Id. Kodi says size 6 where Code has
  // 5, so it is not used.
  WriteBytes("V.VIE", VieRecord("My table", 0, 4, 0) + VieRecord("Heiti", 4, 21, 30) + VieRecord("Kodi", 25, 6, 9));
  TTableTabFiler f(Path("V.TAB"), false, 0, nullptr);
  EXPECT_EQ(f.TableDisplayName(), "My table");
  EXPECT_EQ(f.TableLangId(), 77);
  EXPECT_EQ(f.Items(0).DisplayLabel, "My table");  // record 0 is a candidate too
  EXPECT_EQ(f.Items(1).DisplayLabel, "Heiti");
  EXPECT_EQ(f.Items(1).DisplayWidth, 30);
  EXPECT_TRUE(f.Items(1).Visible);
  EXPECT_EQ(f.Items(2).DisplayLabel, "Code");  // offset matches, size does not
  EXPECT_FALSE(f.Items(2).Visible);
  // The second argument leaves the labels unread, and with them the table's display name.
  TTableTabFiler skip(Path("V.TAB"), true, 0, nullptr);
  EXPECT_EQ(skip.TableDisplayName(), "");
  EXPECT_EQ(f.FieldByOffset(25)->FieldName, "Code");
  // Offset 3 lies inside Id, which fills bytes 0 to 3, but only the start of a field counts as a
  // match.
  EXPECT_EQ(f.FieldByOffset(3), nullptr);
}

// Definitions read before are kept while their files are unchanged; every kind of change is
// seen at the next open, also a rewrite in place of the same size.
TEST_F(DefFiles, AChangedDefinitionIsReadAnewAtTheNextOpen) {
  // Reads the definition through a new filer and puts it into one line: the table's name, then
  // name/label/size for each field. A missing .VIE leaves the table's name empty, so the line then
  // begins with a space.
  auto what = [this](const std::string& name, bool skipLabels = false) {
    TTableTabFiler f(Path(name + ".TAB"), skipLabels, 0, nullptr);
    std::string s = f.TableDisplayName();
    for (int i = 0; i < f.FieldCount(); ++i)
      s += " " + f.Items(i).FieldName + "/" + f.Items(i).DisplayLabel + "/" + std::to_string(f.Items(i).FieldSize);
    return s;
  };
  const std::string tab = TabRecord("Id", 1004, 0, 4) + TabRecord("Name", 1018, 4, 21);
  // Record 0 has size 0 and so does not match Id, whose size is 4. Id therefore keeps its own name
  // as label.
  const std::string vie = VieRecord("Table", 0, 0, 0) + VieRecord("Heiti", 4, 21, 30);
  // The changes are stored as functions and run only after each definition has been read once;
  // made at once, they would not test a kept definition.
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* after;
  } cases[] = {
      {"A", [] {}, "Table Id/Id/4 Name/Heiti/21"},
      {"B", [&] { WriteBytes("B.TAB", TabRecord("Id", 1004, 0, 4) + TabRecord("Nafn", 1018, 4, 21)); },
       "Table Id/Id/4 Nafn/Heiti/21"},
      {"C", [&] { WriteBytes("C.TAB", tab + TabRecord("Code", 1018, 25, 5)); },
       "Table Id/Id/4 Name/Heiti/21 Code/Code/5"},
      {"D", [&] { WriteBytes("D.VIE", VieRecord("Tafla", 0, 0, 0) + VieRecord("Nafn", 4, 21, 30)); },
       "Tafla Id/Id/4 Name/Nafn/21"},
      {"E", [&] { fs::remove(Path("E.VIE")); }, " Id/Id/4 Name/Name/21"},
      {"F",
       [&] {
         // The new file has the same size as the old one and is moved over it, so neither the name
         // nor the size shows the change.
         WriteBytes("new.TAB", TabRecord("Id", 1004, 0, 4) + TabRecord("Heiti", 1018, 4, 21));
         fs::rename(Path("new.TAB"), Path("F.TAB"));
       },
       "Table Id/Id/4 Heiti/Heiti/21"},
  };
  for (const Case& c : cases) {
    WriteBytes(std::string(c.name) + ".TAB", tab);
    WriteBytes(std::string(c.name) + ".VIE", vie);
  }
  // Files changed in the last moments are read every time: let these settle first.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  for (const Case& c : cases) {
    ASSERT_EQ(what(c.name), "Table Id/Id/4 Name/Heiti/21") << c.name;
    // Reading without labels must not be answered from the definition just kept with labels, nor
    // the other way round.
    ASSERT_EQ(what(c.name, true), " Id/Id/4 Name/Name/21") << c.name;
  }
  for (const Case& c : cases) c.change();
  for (const Case& c : cases) {
    EXPECT_EQ(what(c.name), c.after) << c.name;
    // The second reading may come from a kept definition, which must by then be the new one.
    EXPECT_EQ(what(c.name), c.after) << c.name << ", again";
  }
  // Only the .VIE of D was changed, so without labels its definition reads as before.
  EXPECT_EQ(what("D", true), " Id/Id/4 Name/Name/21");
  // A is the case whose files were left unchanged, so its definition may still be kept. With the
  // .TAB gone, the open must fail all the same.
  fs::remove(Path("A.TAB"));
  EXPECT_THROW(what("A"), EzvDatabaseError);
}

TEST_F(DefFiles, MissingAndDamagedFilesRaiseEngineErrors) {
  struct Case {
    std::string tab, vie;
    int code;
    std::string text;
  };
  std::string badCaption = TabRecord("Id", 1004, 0, 4);
  // The first byte of a record is the length of its caption. 200 goes past the 30 characters a
  // caption can have.
  badCaption[0] = static_cast<char>(200);
  std::string badVie = VieRecord("x", 0, 0, 0);
  badVie[0] = static_cast<char>(31);
  // An empty text means that the file is not written. The first case thus has no .TAB at all,
  // while most of the others only lack the .VIE, which is no error.
  const Case cases[] = {
      {"", "", 10001, "Tabledef file not exists \""},
      {badCaption, "", 10002, "record 0 has a caption longer than 30 characters"},
      {TabRecord("Id", 1004, -4, 4), "", 10002, "record 0 has a negative offset"},
      {TabRecord("Id", 1004, 0, -1), "", 10002, "negative size"},
      {TabRecord("Id", 1004, 0, 4), badVie, 10002, "Error opening tabledef-vie file"},
      {TabRecord("Id", 999, 0, 4), "", 10030, "Field type error [999]"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new name for each case, so a case without a .VIE cannot pick up the one of an earlier
    // case.
    std::string name = "D" + std::to_string(n++);
    if (!c.tab.empty()) WriteBytes(name + ".TAB", c.tab);
    if (!c.vie.empty()) WriteBytes(name + ".VIE", c.vie);
    try {
      TTableTabFiler f(Path(name + ".TAB"), false, 0, nullptr);
      ADD_FAILURE() << "no error";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, c.code);
      // Only a part of the message is compared, because the rest can hold the path of the test
      // directory.
      EXPECT_NE(e.RawText().find(c.text), std::string::npos) << e.RawText();
    }
  }
  WriteBytes("R.TAB", TabRecord("Id", 1004, 0, 4) + TabRecord("Name", 1018, 4, 21));
  TTableTabFiler r(Path("R.TAB"), false, 0, nullptr);
  try {
    // Name starts at 4 and takes 21 bytes, so it ends at 25, past a record of 20.
    r.CheckRecordLength(20);
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10002);
    EXPECT_NE(e.RawText().find("field Name lies outside the record of 20 bytes"), std::string::npos);
  }
  // An empty file name is not a missing file: it gives a definition without fields and no error.
  EXPECT_EQ(TTableTabFiler("", false, 0, nullptr).FieldCount(), 0);
}

// The dictionary answers before any file is read; its calculated fields are skipped.
struct FakeDictionary : TTableFieldManager {
  // The literal is split because "f" is a hex digit: written in one piece, it would be read as
  // part of the escape before it.
  TTableFieldCollection c{12128, "TABLEDEF", "T\xC3\xB6" "flur", 5};
  int asked = 0;
  // Hands out a pointer to the fake's own collection, so the fake must outlive its use. A
  // dictionary that knows no fields answers with an empty collection, not with null.
  TTableFieldCollection* TableFieldList_(const std::string&, int32_t) override {
    ++asked;
    return &c;
  }
  std::string DisplayName(int32_t) override { return c.DisplayName; }
};

TEST_F(DefFiles, TheDictionaryComesFirstAndItsCalculatedFieldsAreSkipped) {
  FakeDictionary d;
  TTableFieldItem& a = d.c.AddItem();
  a.FieldName = "TableId";
  a.DisplayName = "Tafla";
  a.TypeOfField = 1000;
  a.SizeOfField = 4;
  a.OffsetOfField = 102;
  TTableFieldItem& calc = d.c.AddItem();
  // The first item is read after the second was added, so the collection must keep references to
  // its items good while it grows.
  calc = a;
  calc.FieldName = "TableFilename";
  // The two items differ only in name and offset, so it is the offset of 100001 that marks the
  // second one as calculated.
  calc.OffsetOfField = 100001;
  // No file of this name exists, so whatever the filer holds must have come from the dictionary.
  TTableTabFiler f(Path("NOFILE.TAB"), false, 0, &d);
  EXPECT_EQ(d.asked, 1);
  ASSERT_EQ(f.FieldCount(), 1);
  EXPECT_EQ(f.Items(0).DisplayLabel, "Tafla");
  EXPECT_EQ(f.TableLangId(), 5);
  // An empty collection falls back to the files (and the file is missing here).
  FakeDictionary empty;
  EXPECT_THROW(TTableTabFiler(Path("NOFILE.TAB"), false, 0, &empty), EzvDatabaseError);
}

TEST(Layouts, CreateBufferGivesKeysTheTypesOfTheirStoredForms) {
  std::vector<uint8_t> b = LayoutCreateBuffer(kFieldDefLayout);
  // A head of 16 bytes, five key segments of 16 bytes each and a collating table of 265 bytes: 361
  // in all. Three keys with five segments means that some keys have more than one.
  ASSERT_EQ(b.size(), 16u + 16u * 5 + 265u);
  EXPECT_EQ(b[0] | (b[1] << 8), LayoutRecordLength(kFieldDefLayout));
  EXPECT_EQ(b[4], 3);  // three keys
  // Points at the 16-byte description of segment i, counted from 0 over all keys together, just
  // after the head.
  auto seg = [&](int i) { return &b[16 + 16 * static_cast<size_t>(i)]; };
  EXPECT_EQ(seg(0)[0] | (seg(0)[1] << 8), 1);   // RecordId at position 1
  EXPECT_EQ(seg(0)[10], 15);                     // auto-increment
  // 0x13 is 0x01 for duplicates, 0x02 for modifiable and 0x10 for a segment that another one
  // follows.
  EXPECT_EQ(seg(1)[4] & 0x13, 0x13);             // TableId: duplicates, modifiable, segmented
  EXPECT_EQ(seg(2)[10], 11);                     // FieldName: zero-terminated text
  // Of the two bits in the mask only 0x20 may be set; a clear 0x10 ends the key here.
  EXPECT_EQ(seg(2)[4] & 0x30, 0x20);             // alternate collating, last segment
  // The collating table follows the last segment, at byte 16 + 80 = 96, and begins with its mark
  // 0xAC.
  EXPECT_EQ(b[16 + 16 * 5], 0xAC);
  struct Case {
    int type, size, key;
  };
  // The size matters as well as the type: field type 1000 gives key type 14 at one byte and 1 at
  // four.
  for (const Case& c : {Case{1000, 1, 14}, Case{1000, 4, 1}, Case{1003, 1, 14}, Case{1029, 1, 14},
                        Case{1007, 2, 14}, Case{1008, 4, 14}, Case{1022, 4, 14}, Case{1011, 8, 2},
                        Case{1017, 11, 10}, Case{1026, 8, 20}})
    EXPECT_EQ(KeyTypeOfField(c.type, c.size), c.key) << c.type;
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Definition files are bytes from disk: mutated ones answer with an engine error or a definition,
// never a crash or a read outside the file (the sanitizers watch).
TEST_F(DefFiles, MutatedDefinitionFilesAnswerWithAnErrorOrADefinition) {
  // The fields follow each other without gaps and end at 33 + 4 = 37, the length checked below.
  // Unchanged files would therefore pass, and an error must come from a changed byte or a cut.
  const std::string tab = TabRecord("Id", 1004, 0, 4) + TabRecord("Name", 1018, 4, 21) +
                          TabRecord("Amount", 1011, 25, 8) + TabRecord("Date", 1022, 33, 4);
  const std::string vie = VieRecord("Númer", 0, 4, 6) + VieRecord("Nafn", 4, 21, 20);
  // A fixed start value gives the same sequence in each run, so a round that fails can be
  // repeated.
  uint32_t seed = 149;
  // The arithmetic is unsigned, so it wraps round at 32 bits by rule instead of overflowing.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 300; ++round) {
    std::string t = tab, v = vie;
    // Overwrites one to six bytes in a round. The count is drawn once, before the loop, and about
    // a third of the changes go to the .VIE.
    for (int k = 0, n = 1 + static_cast<int>(next() % 6); k < n; ++k) {
      std::string& s = next() % 3 == 0 ? v : t;
      s[next() % s.size()] = static_cast<char>(next() >> 8);
    }
    // Each tenth round also cuts the .TAB to between 0 and 407 of its 408 bytes, which often
    // leaves a part of a record at the end.
    if (round % 10 == 0) t.resize(next() % t.size());
    WriteBytes("M.TAB", t);
    WriteBytes("M.VIE", v);
    try {
      TTableTabFiler f(Path("M.TAB"), false, 0, nullptr);
      for (int i = 0; i < f.FieldCount(); ++i) EXPECT_FALSE(f.Items(i).FieldName.empty());
      // Changed offsets or sizes can put a field outside the 37 bytes. The engine error this
      // raises is as good an answer as passing; an exception of another type fails the test.
      f.CheckRecordLength(37);
    } catch (const EzvDatabaseError&) {
    }
  }
}


// Names and captions are single-byte text of the Windows code page: read as the letters they are.
TEST_F(DefFiles, CodePageNamesAndCaptionsReadAsTheirLetters) {
  // The two names "x" only hold the place: their captions are overwritten below, while type,
  // offset and size stay.
  std::string tab = TabRecord("Id", 1004, 0, 4) + TabRecord("x", 1018, 4, 21) + TabRecord("x", 1018, 25, 11);
  // Raw captions: "ÞJÓÐERNI" and "Ævi" in the code page, one byte a letter.
  const std::string nation = "\xDE\x4A\xD3\xD0\x45\x52\x4E\x49";
  const std::string life = "\xC6vi";
  // Records are 102 bytes long, so the second one starts at 102 and the third at 204. In each, the
  // length byte comes first and the letters follow. They are written directly, so the test does
  // not depend on how SetCaption converts text.
  tab[102 + 0] = static_cast<char>(nation.size());
  std::memcpy(&tab[102 + 1], nation.data(), nation.size());
  tab[204 + 0] = static_cast<char>(life.size());
  std::memcpy(&tab[204 + 1], life.data(), life.size());
  WriteBytes("C.TAB", tab);
  // Offset 25 and size 11 are those of the third field, so this record gives its label. Record 0
  // has size 0 and matches no field.
  std::string vie = VieRecord("Tafla", 0, 0, 0) + VieRecord("x", 25, 11, 12);
  const std::string caption = "Fyrirt\xE6ki \xFEitt";  // "Fyrirtæki þitt"
  // The caption sits in the second view record, which starts at byte 149.
  vie[149 + 0] = static_cast<char>(caption.size());
  std::memcpy(&vie[149 + 1], caption.data(), caption.size());
  WriteBytes("C.VIE", vie);
  TTableTabFiler f(Path("C.TAB"), false, 0, nullptr);
  ASSERT_EQ(f.FieldCount(), 3);
  EXPECT_EQ(f.Items(1).FieldName, "ÞJÓÐERNI");
  // A field named by itself keeps its whole first letter, the rest in small letters, Icelandic too.
  EXPECT_EQ(f.Items(1).DisplayLabel, "Þjóðerni");
  EXPECT_EQ(f.Items(2).FieldName, "Ævi");
  EXPECT_EQ(f.Items(2).DisplayLabel, "Fyrirtæki þitt");  // from the .VIE
}

}  // namespace
}  // namespace zv
