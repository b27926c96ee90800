// The property-fee lists: header checks, field splitting and values, total rows, payer-change
// grouping, integrity warnings, and keeping the raw lists as files or blobs in their code pages.
#include "tables/gl/gl_property_fee_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "foundation/exception.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// A header line and one fee type, the same in every parse, as these tests vary the other lists.
const TCsvLines kGjoldteg = {"gjoldteg_gtcode;gjoldteg_texti;gjoldteg_bcode", "FS;Fasteignaskattur;2025001"};
// The header lines also fix the order of the fields in the rows written out in the tests below.
const char* kGHead = "g_bcode;g_fnr;g_enr;g_kt;g_tgcode;g_ihg;g_afs;g_teg;G_tas";
const char* kFHead = "f_bcode;f_fnr;f_heiti;f_gh;f_hnr;f_heinum;f_alteg;f_epilog;f_skfl";
const char* kGbrHead = "gbr_bcode;gbr_fnr;gbr_enr;gbr_kt;gbr_skt;gbr_inout;gbr_eignahlf;gbr_kdagur;gbr_fdagur";
const char* kDHead = "d_bcode;d_fnr;d_enr;d_kt;d_totgjold;d_gregla;d_fjgjd;d_nrgj;d_gd;d_ed;d_gr";

// Fixture that parses small lists with a controller of its own and collects message boxes in
// boxes_, where tests can count and read them.
class PropertyFeeLists : public GeTableTest {
protected:
  void SetUp() override {
    GeTableTest::SetUp();
    c_ = std::make_unique<TFastegjController>(*db_);
    // Both settings are global: the handler takes the texts that would otherwise be shown, and
    // TearDown has to put both back.
    IsRunInControlCenterService = true;
    OnRunMsgDialog = [this](const std::string& text, TMsgDlgType) { boxes_.push_back(text); };
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture, so it must be gone before the fixture is.
    OnRunMsgDialog = nullptr;
    IsRunInControlCenterService = false;
    GeTableTest::TearDown();
  }
  // Parses the lists; the g and d lists are given without their header lines.
  void Parse(TCsvLines g, TCsvLines d = {}, TCsvLines gbr = {}, TCsvLines f = {}) {
    // The lists are copies, so the header can be put in front without touching the caller's. Lists
    // left out consist of the header alone. The controller takes them in another order than this
    // helper does.
    g.insert(g.begin(), kGHead);
    d.insert(d.begin(), kDHead);
    gbr.insert(gbr.begin(), kGbrHead);
    f.insert(f.begin(), kFHead);
    c_->ProcessAll5CsvStringLists(kGjoldteg, gbr, g, f, d);
  }
  // An empty answer means that the parse went through without an exception.
  std::string ParseError(const TCsvLines& g, const TCsvLines& d = {}) {
    try {
      Parse(g, d);
    } catch (const Exception& e) {
      return e.Message;
    }
    return {};
  }
  std::vector<std::string> boxes_;
  std::unique_ptr<TFastegjController> c_;
};

TEST_F(PropertyFeeLists, HeaderNamesAreCheckedIgnoringCase) {
  // Upper and lower case are swapped against the usual header, and a surplus column at the end is
  // accepted.
  TCsvLines upper = {"G_BCODE;G_FNR;G_ENR;G_KT;G_TGCODE;G_IHG;G_AFS;G_TEG;g_tas;extra"};
  TCsvLines empty;
  EXPECT_NO_THROW(c_->ProcessAll5CsvStringLists(kGjoldteg, {kGbrHead}, upper, {kFHead}, {kDHead}));
  // A wrong name is reported together with what was found; a list without even a header line
  // reports only the name expected.
  struct Case {
    TCsvLines G;
    const char* Expected;
  } const cases[] = {
      {{"bcode;g_fnr;g_enr;g_kt;g_tgcode;g_ihg;g_afs;g_teg;G_tas"}, "Bjóst við:\"G_BCODE\" en fann \"bcode\""},
      {{}, "Bjóst við:\"G_BCODE\""},
  };
  for (const Case& c : cases) {
    try {
      c_->ProcessAll5CsvStringLists(kGjoldteg, {kGbrHead}, c.G, {kFHead}, {kDHead});
      // Reached only when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.Expected;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message.find(c.Expected), std::string::npos) << e.Message;
    }
  }
}

TEST_F(PropertyFeeLists, ValuesAreSplitAndTotalRowsSetApart) {
  // Five rows give four records and one total. The total row is taken out, so the third row
  // becomes gList[1]; its "fjoldi" with a small f makes it a record. Blanks within an amount and
  // around a field are dropped. Inside quotes a doubled quote stands for one, and a semicolon does
  // not split the field.
  Parse({"2025001;F100;E1;101010109;FS;1 234 567;-1000;x;y",
         "2025001;\"Summa\";Fjoldi;;FS;1234567;-1000",
         "2025001;Summa;fjoldi;;FS;1234567;-1000",
         "2025001; F200 ;E2;12345678;LO;;0",
         "2025001;\"a \"\"b\"\" c; d\";E3;1010101090;LO;12.5;0"});
  ASSERT_EQ(c_->gList.size(), 4u);
  ASSERT_EQ(c_->gList_Summur.size(), 1u) << "\"Summa\" in quotes is still Summa; Summa/fjoldi is a record";
  EXPECT_EQ(c_->gList[1].g_enr, "fjoldi");
  EXPECT_EQ(c_->gList[0].g_kt, "0101010109") << "nine digits get their leading zero";
  EXPECT_DOUBLE_EQ(c_->gList[0].g_ihg, 1234567);
  EXPECT_DOUBLE_EQ(c_->gList[0].g_afs, -1000);
  EXPECT_EQ(c_->gList[2].g_fnr, "F200");
  EXPECT_EQ(c_->gList[2].g_kt, "12345678") << "eight digits stay";
  EXPECT_DOUBLE_EQ(c_->gList[2].g_ihg, 0) << "an empty amount is 0";
  EXPECT_EQ(c_->gList[3].g_fnr, "a \"b\" c; d");
  EXPECT_DOUBLE_EQ(c_->gList[3].g_ihg, 12.5);
  EXPECT_EQ(c_->gList[3].g_teg, "") << "missing trailing fields are empty";
  EXPECT_EQ(c_->CurrentlyLoadedAlagningNr(), "2025001");
}

TEST_F(PropertyFeeLists, ANumberColumnThatIsNoNumberEndsTheParse) {
  const std::string fee = ParseError({"2025001;F1;E1;0101010109;FS;100;0", "2025001;F2;E1;0101010109;FS;1O0;0"});
  EXPECT_NE(fee.find("lista g, línu 3, dálki g_ihg"), std::string::npos) << fee;
  EXPECT_TRUE(c_->gList.size() == 1) << "the parse stops at the line";
  // The field after R1 is empty. Unlike an empty amount in the g list, which is read as 0, it ends
  // the parse.
  const std::string count = ParseError({}, {"2025001;F1;E1;0101010109;100;R1;;1;01.02.2025;15.02.2025;100"});
  EXPECT_FALSE(count.empty()) << "an empty number of due dates";
}

TEST_F(PropertyFeeLists, PayerChangesOfALaterAssessmentAreGroupedPerProperty) {
  // Five payer changes for the properties A, B, A, C and B, under the assessment number given.
  auto gbr = [](const char* number) {
    TCsvLines lines;
    for (const char* p : {"A", "B", "A", "C", "B"})
      lines.push_back(std::string(number) + ";" + p + ";E1;0101010109;100;0;100;01.03.2025;01.04.2025");
    return lines;
  };
  auto order = [&] {
    std::string s;
    for (const TgbrItem& g : c_->gbrList) s += g.gbr_fnr;
    return s;
  };
  // Under 2025002 the rows of a property are brought together, ABACB becoming AABBC; under 2025001
  // the same rows keep their order.
  Parse({"2025002;A;E1;0101010109;FS;0;0"}, {}, gbr("2025002"));
  EXPECT_EQ(order(), "AABBC");
  EXPECT_EQ(c_->gbrList[0].gbr_kdagur, PackDayMounthYear(1, 3, 2025));
  Parse({"2025001;A;E1;0101010109;FS;0;0"}, {}, gbr("2025001"));
  EXPECT_EQ(order(), "ABACB") << "an initial assessment stays as delivered";
}

TEST_F(PropertyFeeLists, ListsThatDisagreeWithTheirTotalsWarnAndGoOn) {
  // These lists agree: 1000 less 100 is 900, which is also two instalments of 450 and the total of
  // the d list.
  Parse({"2025001;F1;E1;0101010109;FS;1000;-100", "2025001;Summa;Fjoldi;;FS;1000;-100"},
        {"2025001;F1;E1;0101010109;900;R1;2;1;01.02.2025;15.02.2025;450",
         "2025001;F1;E1;0101010109;900;R1;2;2;01.03.2025;15.03.2025;450",
         "2025001;Summa;Fjoldi;;900;;0;0;;;900"});
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  // Here the g total lacks the discount of -100, the d list has no total row, its only instalment
  // is 800 against 900 assessed, and some rows carry the number 2025009. Each gives a warning, and
  // the parse still ends normally.
  Parse({"2025001;F1;E1;0101010109;FS;1000;-100", "2025009;Summa;Fjoldi;;FS;1000;0"},
        {"2025001;F1;E1;0101010109;900;R1;1;1;01.02.2025;15.02.2025;800"}, {}, {"2025009;F1;Hús"});
  // Must stop the test on failure, because the lines below index four messages.
  ASSERT_EQ(boxes_.size(), 4u);
  EXPECT_NE(boxes_[0].find("taflan d."), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[1].find("Mismunur: -100"), std::string::npos) << boxes_[1];
  EXPECT_NE(boxes_[2].find("Samtals álagning (tafla g) er 900"), std::string::npos) << boxes_[2];
  EXPECT_NE(boxes_[3].find("númer \"2025001\" en síðar í gögnunum finnst færsla þar sem álagningarnúmerið er: 2025009"),
            std::string::npos)
      << boxes_[3];
}

class PropertyFeeStorage : public PropertyFeeLists {
protected:
  void SetUp() override {
    PropertyFeeLists::SetUp();
    // The process id keeps test runs side by side out of each other's folder. The lists go one
    // level down, so that a file written outside "lists" can be noticed in the folder above.
    folder_ = std::filesystem::path(::testing::TempDir()) / ("fees" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "lists");
    db_->SetGeCtrlString(20670, (folder_ / "lists").string());
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    PropertyFeeLists::TearDown();
  }
  // The d list takes its text from lists_, which a test may change first; the others are short and
  // plain.
  void Save(const std::string& number) { c_->SaveAll5CsvStringLists(number, 7, kGjoldteg, {"b"}, {"c"}, {"d"}, lists_); }
  std::string Bytes(const char* name) {
    // Binary mode keeps the line ends as they are on disk, so that CR LF can be compared.
    std::ifstream in(folder_ / "lists" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path folder_;
  TCsvLines lists_ = {"d_bcode;Þórshöfn \"x\"", "2025001;Ærlækur"};
};

TEST_F(PropertyFeeStorage, ListsRoundTripAsFilesOrBlobsAndNotAtAll) {
  // The first check in the second round also shows that lists saved under option 1 are not found
  // under option 2.
  for (int option : {1, 2}) {
    SCOPED_TRACE(option);
    db_->SetGeCtrlNumber(16410, option);
    EXPECT_FALSE(c_->All5SavedStringListsExist("2025001", 7));
    Save("2025001");
    EXPECT_TRUE(c_->All5SavedStringListsExist("2025001", 7));
    TCsvLines a, b, c, d, e;
    c_->LoadAll5CsvStringLists("2025001", 7, a, b, c, d, e);
    EXPECT_EQ(a, kGjoldteg);
    EXPECT_EQ(e, lists_);
  }
  // The literal is split after \xF6 because the f that follows is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(Bytes("2025001_d.csv"), "d_bcode;\xDE\xF3rsh\xF6" "fn \"x\"\r\n2025001;\xC6rl\xE6kur\r\n")
      << "Windows-1252, CR LF";
  EXPECT_FALSE(std::filesystem::exists(folder_ / "lists" / "2025001_d.csv.tmp"));

  // With storage off, saving and loading do nothing: even the lists saved above are reported as
  // absent, and the caller's list keeps its "x".
  db_->SetGeCtrlNumber(16410, 0);
  Save("2025002");
  EXPECT_FALSE(c_->All5SavedStringListsExist("2025001", 7)) << "storage off answers false";
  TCsvLines untouched = {"x"}, b, c, d, e;
  c_->LoadAll5CsvStringLists("2025001", 7, untouched, b, c, d, e);
  EXPECT_EQ(untouched, TCsvLines{"x"});
}

TEST_F(PropertyFeeStorage, InvalidSettingsNumbersAndTextsWriteNothing) {
  db_->SetGeCtrlNumber(16410, 3);
  EXPECT_THROW(Save("2025001"), Exception);
  EXPECT_THROW(c_->All5SavedStringListsExist("2025001", 7), Exception);
  db_->SetGeCtrlNumber(16410, 1);
  // The number becomes part of a file name, so path characters are refused, and so is a number of
  // six digits.
  for (const char* number : {"../x", "2025/01", "202500", "../../lists"}) {
    EXPECT_THROW(Save(number), Exception) << number;
  }
  lists_ = {"d_bcode", "Ω"};
  try {
    Save("2025001");
    ADD_FAILURE() << "a letter outside the code page was written";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("2025001_d.csv, línu 2"), std::string::npos) << e.Message;
  }
  // Nothing remains of the other lists either, although their texts could have been written: a
  // failed save leaves no part of the set.
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "lists"));
  // The one entry is "lists" itself, so no number led to a file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(PropertyFeeStorage, FilesAreReadInTheirCodePage) {
  // The same letters as Windows-1252, as UTF-8 with a byte order mark and as UTF-16 little-endian
  // with one. A line end after the last line adds no empty line. The UTF-16 text needs its length
  // of 10 given, since it contains zero bytes.
  struct Case {
    std::string Bytes;
    TCsvLines Lines;
  } const cases[] = {
      {"\xDE\xF3r\r\n\xC6\r\n", {"Þór", "Æ"}},
      {"\xEF\xBB\xBFÞór\r\nÆ", {"Þór", "Æ"}},
      {std::string("\xFF\xFE\xDE\x00\r\x00\n\x00\xC6\x00", 10), {"Þ", "Æ"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PropertyFeeListFromFileText(c.Bytes, "g"), c.Lines);
  try {
    // Byte 0x81 has no letter in Windows-1252; the name passed in and the line number appear in
    // the error.
    PropertyFeeListFromFileText("ok\r\nbad\x81\r\n", "2025001_g.csv");
    ADD_FAILURE() << "an undefined byte was read";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("2025001_g.csv, línu 2"), std::string::npos) << e.Message;
  }
}

}  // namespace
}  // namespace zv::testing
