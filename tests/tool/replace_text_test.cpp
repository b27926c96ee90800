// Text replacement (-ReplaceText) in a company's memo texts and stored file folders.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/zv_field.h"
#include "tables/ge/memo_tables.h"
#include "tests/tool/action_fixture.h"
#include "foundation/win1252.h"
#include "tool/path_helper.h"

namespace zv::test {
namespace {

TEST(ReplaceTextNoCase, EveryOccurrenceInAnyCaseTheRestKept) {
  struct Case {
    const char* Text;
    const char* From;
    const char* To;
    bool Changed;
    const char* Result;
  };
  const Case cases[] = {
      {"\\\\Gamli\\Skjöl og \\\\GAMLI\\afrit", "\\\\gamli", "\\\\Nyr", true, "\\\\Nyr\\Skjöl og \\\\Nyr\\afrit"},
      {"Þórður á ÞÓRSHÖFN", "þórshöfn", "Vík", true, "Þórður á Vík"},
      {"ekkert hér", "gamli", "x", false, ""},
      {"texti", "", "x", false, ""},
      {"aaa", "a", "aa", true, "aaaaaa"},
  };
  for (const Case& c : cases) {
    std::string result;
    EXPECT_EQ(ReplaceTextNoCase(c.Text, c.From, c.To, result), c.Changed) << c.Text;
    if (c.Changed) {
      EXPECT_EQ(result, c.Result) << c.Text;
    }
  }
}

class ReplaceText : public ActionFixture {};

TEST_F(ReplaceText, ReplacesMemoTextsAndFoldersAndNeverCutsAText) {
  Install("replace", {{"VH", "Vélsmiðja Hafnar hf."}});
  // 254 characters: the field full.
  const std::string longPath = "\\\\gamli\\" + std::string(246, 'x');
  std::string letters;
  for (int i = 0; i < 2100; ++i) letters += "ð";
  const std::string longMemo = letters + "\\\\gamli\\";
  const std::string longMemoAfter = letters + "\\\\nyrthjonn\\";
  {
    auto db = Open("VH");
    _TTableGEMemo memo(db.get());
    memo.Open();
    // A memo longer than one row is replaced whole, the match in its second piece too.
    for (const std::string& text : {std::string("Sjá \\\\GAMLI\\skjöl og \\\\gamli\\afrit"),
                                    std::string("ekkert"), longMemo}) {
      memo.Insert();
      memo.Obj().TableId->SetAsInteger(8448);
      memo.Obj().TableRecordId->SetAsInteger(text == longMemo ? 2 : 1);
      memo.Obj().TheMemo->SetAsString(text);
      memo.Post();
    }
    _TTableGeFilePath path(db.get());
    path.Open();
    for (const std::string& p : {std::string("\\\\Gamli\\Myndir"), longPath}) {
      path.Insert();
      path.Obj().Path->SetAsString(p);
      path.Post();
    }
  }
  EXPECT_EQ(Run({"-ReplaceText", "-From", "\\\\gamli"}, 2),
            std::vector<std::string>{"Error cleaning up company VH : To missing!"});
  EXPECT_EQ(Run({"-ReplaceText", "-To", "x"}, 2),
            std::vector<std::string>{"Error cleaning up company VH : From missing!"});
  // An empty From matches nothing.
  EXPECT_EQ(Run({"-ReplaceText", "-From", "-To", "x"}),
            (std::vector<std::string>{"VH - Memo Replace Text......", "VH - GeFilePath Replace Text......",
                                      "VH - Texts replaced : 0, not replaced : 0"}));
  std::vector<std::string> got = Run({"-ReplaceText", "-From", "\\\\gamli", "-To", "\\\\nyrthjonn"});
  // The long memo's line, as far as the tool writes a line; its stored text is checked below.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[2].rfind("From:" + letters.substr(0, 20), 0), 0u);
  got.erase(got.begin() + 2);
  EXPECT_EQ(got,
            (std::vector<std::string>{
                "VH - Memo Replace Text......",
                "From:Sjá \\\\GAMLI\\skjöl og \\\\gamli\\afrit - To:Sjá \\\\nyrthjonn\\skjöl og \\\\nyrthjonn\\afrit",
                "VH - GeFilePath Replace Text......",
                "From:\\\\Gamli\\Myndir - To:\\\\nyrthjonn\\Myndir",
                "Not replaced, the new text does not fit the field:" + longPath,
                "VH - Texts replaced : 3, not replaced : 1"}));
  auto db = Open("VH");
  _TTableGEMemo memo(db.get());
  memo.Open();
  memo.SetIndexNumber(1);
  ASSERT_TRUE(memo.Findkey({Variant(8448), Variant(2), Variant(0), Variant(0)}));
  EXPECT_EQ(memo.Obj().TheMemo->AsString(), longMemoAfter);
  _TTableGeFilePath path(db.get());
  path.Open();
  path.Last();
  EXPECT_EQ(path.Obj().Path->AsString(), longPath);
}

// A -To holding a letter the record files cannot hold changes no text, in neither table, and the
// refusal names the field and the letter.
TEST_F(ReplaceText, AToWithALetterNoRecordCanHoldChangesNothing) {
  Install("replace", {{"VH", "Vélsmiðja Hafnar hf."}});
  const std::string memoText = "Sjá \\\\gamli\\skjöl";
  const std::string folder = "\\\\gamli\\Myndir";
  {
    auto db = Open("VH");
    _TTableGEMemo memo(db.get());
    memo.Open();
    memo.Insert();
    memo.Obj().TableId->SetAsInteger(8448);
    memo.Obj().TableRecordId->SetAsInteger(1);
    memo.Obj().TheMemo->SetAsString(memoText);
    memo.Post();
    _TTableGeFilePath path(db.get());
    path.Open();
    path.Insert();
    path.Obj().Path->SetAsString(folder);
    path.Post();
  }
  const struct {
    const char* To;
    const char* Letter;
  } cases[] = {{"\\\\nýr\xe2\x86\x92", "\xe2\x86\x92"}, {"\\\\\xc5\x82\xc3\xb3\x64\xc5\xba", "\xc5\x82"}};
  for (const auto& c : cases) {
    const std::vector<std::string> got = Run({"-ReplaceText", "-From", "\\\\gamli", "-To", c.To}, 2);
    std::string all;
    for (const std::string& line : got) all += line + "\n";
    // The first text met is refused, naming its field and the letter; the folders are not reached.
    ASSERT_GE(got.size(), 2u) << all;
    EXPECT_EQ(got[0], "VH - Memo Replace Text......");
    EXPECT_EQ(got[1].rfind("Error cleaning up company VH : ", 0), 0u) << all;
    EXPECT_NE(all.find("TheMemo"), std::string::npos) << all;
    EXPECT_NE(all.find(std::string("\"") + c.Letter + "\" verður ekki vistaður"), std::string::npos) << all;
    EXPECT_EQ(all.find("GeFilePath"), std::string::npos) << all;
    auto db = Open("VH");
    _TTableGEMemo memo(db.get());
    memo.Open();
    memo.First();
    EXPECT_EQ(memo.Obj().TheMemo->AsString(), memoText);
    _TTableGeFilePath path(db.get());
    path.Open();
    path.First();
    EXPECT_EQ(path.Obj().Path->AsString(), folder);
  }
}

// A folder holding a letter outside the record's code page is stored with character references
// ("&#x141;ód&#x17A;"): it is found by the text as typed, and a -To holding such a letter is
// stored in the same form, never as "?".
TEST_F(ReplaceText, FoldersAreComparedAndWrittenAsTyped) {
  Install("replace", {{"VH", "Vélsmiðja Hafnar hf."}});
  const std::string lodz = "\\\\\xc5\x81\xc3\xb3" "d\xc5\xba";  // \\Łódź
  {
    auto db = Open("VH");
    _TTableGeFilePath path(db.get());
    path.Open();
    for (const std::string& p : {lodz + "\\Myndir", std::string("\\\\gamli\\Skjol")}) {
      path.Insert();
      path.Obj().Path->SetAsString(Win1252SafeText(p));
      path.Post();
    }
  }
  auto stored = [&] {
    auto db = Open("VH");
    _TTableGeFilePath path(db.get());
    path.Open();
    std::vector<std::string> paths;
    for (path.First(); !path.Eof(); path.Next()) paths.push_back(path.Obj().Path->AsString());
    return paths;
  };
  ASSERT_EQ(stored()[0].find("&#x141;"), 2u) << "the folder is kept in its safe form";
  EXPECT_EQ(Run({"-ReplaceText", "-From", lodz, "-To", "\\\\Vik"}),
            (std::vector<std::string>{"VH - Memo Replace Text......", "VH - GeFilePath Replace Text......",
                                      "From:" + lodz + "\\Myndir - To:\\\\Vik\\Myndir",
                                      "VH - Texts replaced : 1, not replaced : 0"}));
  EXPECT_EQ(Run({"-ReplaceText", "-From", "\\\\GAMLI", "-To", lodz}),
            (std::vector<std::string>{"VH - Memo Replace Text......", "VH - GeFilePath Replace Text......",
                                      "From:\\\\gamli\\Skjol - To:" + lodz + "\\Skjol",
                                      "VH - Texts replaced : 1, not replaced : 0"}));
  std::vector<std::string> paths = stored();
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{Win1252SafeText(lodz + "\\Skjol"), "\\\\Vik\\Myndir"}));
}

}  // namespace
}  // namespace zv::test
