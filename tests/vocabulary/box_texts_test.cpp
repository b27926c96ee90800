/*
 * Checks the message texts looked up by number: which ids have one, how arguments are put into it,
 * and how foundation code reaches the same texts. GetBoxText takes an id and a list of strings,
 * and an id without a text gives an empty string instead of an error. The numbered filling is also
 * checked by itself through FillNumberedPlaceholders, on short made-up texts. The cases call these
 * functions directly and need no setup, except the last, which installs a provider behind BoxText
 * and takes it out again.
 */
#include "vocabulary/box_texts.h"

#include <gtest/gtest.h>

#include "foundation/box_text_hook.h"

#include <string>
#include <vector>

namespace zv {
namespace {

// The scan runs wider than the table, from 4000 to 4599, so a text outside 4097 to 4465 is
// reported too. That span holds 369 ids, of which 337 have a text, leaving 32 gaps that must stay
// empty.
TEST(BoxTextsTest, ThreeHundredThirtySevenIds) {
  int count = 0;
  for (int32_t id = 4000; id < 4600; ++id) {
    if (!GetBoxText(id).empty()) {
      ++count;
      EXPECT_GE(id, 4097);
      EXPECT_LE(id, 4465);
    }
  }
  EXPECT_EQ(count, 337);
}

TEST(BoxTextsTest, SampledTexts) {
  struct Case {
    int32_t id;
    std::vector<std::string> args;
    const char* text;
  };
  // Expected texts are compared whole, line breaks and double blanks included. Id 4437 does more
  // than insert its argument: the blanks around and inside it go, so " VR 1 " becomes "VR1". Id
  // 4455 is given one argument, and its text ends right after the last label and its blank.
  const Case cases[] = {
      {4097, {}, "Viltu loka zv forritinu?"},
      {4098, {}, "Fyrst verður að velja fyrirtæki til að vinna með.\n\nVeldu Skrá | Fyrirtæki | Opna frá valrönd."},
      {4107, {"/a/src.txt", "/b/dst.txt", "13"},
       "Mistókst að afrita skrána\n/a/src.txt\nyfir í skrána\n/b/dst.txt\n\nVilla númer: 13"},
      {4108, {"x.dat", "5"}, "Mistókst að setja \"Normal File Attributes\" á skrána\nx.dat\n\nVilla númer: 5"},
      {4109, {"x.dat", "5"}, "Mistókst að setja \"Archive File Attributes\" á skrána\nx.dat\n\nVilla númer: 5"},
      {4119, {}, "Auðkenni má aðeins innihalda stafina \"a\"..\"z\", \"A\"..\"Z\" og \"0\"..\"9\".\nÍslenska stafi má ekki nota."},
      // placeholders out of order in the text
      {4141, {"GLTRANS", "7", "84"}, "Villa í reikningslínu númer: 7\nVillunúmer frá gagnagrunni: 84\nSkrá: GLTRANS"},
      {4165, {}, "Vantar að skilgreina fylgiskjalsnúmer.  Sjá uppsetningu fyrir innheimtukerfi."},
      {4316, {"100", "Jón"},
       "Viðfangsefni ekki í samræmi við verkefni í skráningu tíma/launa fyrir launalið 100\nhjá launþega Jón"},
      {4359, {"póstur.is"},
       "Villa!  Ekki tókst að tengjast póstþjóninum póstur.is\n\nVinsamlegast athugið eftirfarandi:\n  Er tenging "
       "við Internetið?\n  Er rétt uppsetning fyrir tölvupóst (sjá fyrirtæki)?"},
      {4437, {" VR 1 "}, "Misræmi á milli lágmarks upphæðar og prósentu í verkalýðsfélagi VR1"},
      {4452, {"Þóra"}, "Athugasemd: Útborguð laun eru í mínus (negatíf) hjá launþega: Þóra"},
      {4455, {"1010"}, "Athugasemd: Skráð á launalið með taxta núll. Launaliður: 1010 Launþegi: "},
      {4465, {"Anna", "9", "Efling"},
       "Athugasemd: Rangt stéttarfélag skráð hjá Launþega: Anna. 9 - Efling er ekki leyfilegt sem stéttarfélag"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetBoxText(c.id, c.args), c.text) << c.id;
}

TEST(BoxTextsTest, ArgumentsAndPlaceholdersThatDoNotPair) {
  // Arguments beyond the highest placeholder are ignored.
  EXPECT_EQ(GetBoxText(4101, {"jon", "extra"}), "Notandi jon finnst ekki í notendaskrá.");
  EXPECT_EQ(GetBoxText(4097, {"a", "b"}), "Viltu loka zv forritinu?");
  // A placeholder without an argument stays as typed.
  EXPECT_EQ(GetBoxText(4107, {"/a"}), "Mistókst að afrita skrána\n/a\nyfir í skrána\n%2\n\nVilla númer: %3");
  EXPECT_EQ(GetBoxText(4101), "Notandi %1 finnst ekki í notendaskrá.");
  // An id without a row gives the empty text, arguments or not.
  for (int32_t id : {0, -1, 4096, 4111, 4143, 4466}) EXPECT_EQ(GetBoxText(id, {"a", "b", "c"}), "") << id;
}

TEST(BoxTextsTest, ArgumentsAreInsertedAsGiven) {
  // A file name holding a placeholder of its own is not filled again.
  EXPECT_EQ(GetBoxText(4107, {"/tmp/%2%3.txt", "/b", "2"}),
            "Mistókst að afrita skrána\n/tmp/%2%3.txt\nyfir í skrána\n/b\n\nVilla númer: 2");
  // An argument is plain data, not a format: "%s" and "%d" stay, and "%%" is not folded into one
  // percent sign.
  EXPECT_EQ(GetBoxText(4101, {"%s%d%%"}), "Notandi %s%d%% finnst ekki í notendaskrá.");
  // Where the "%s" take the arguments, an argument holding "%1" stays whole.
  EXPECT_EQ(GetBoxText(4452, {"%1"}), "Athugasemd: Útborguð laun eru í mínus (negatíf) hjá launþega: %1");
  // Arguments are short strings: 255 characters at most.
  std::string longName;
  // Each "é" is two bytes in UTF-8, so the limit must count characters, not bytes: 300 of them are
  // cut to 255, which is 510 bytes. That is why the expected substr, which counts bytes, takes 2 *
  // 255.
  for (int i = 0; i < 300; ++i) longName += "é";
  const std::string text = GetBoxText(4149, {longName});
  EXPECT_EQ(text, "Skráin " + longName.substr(0, 2 * 255) + " er ekki til.");
  // The vector form gives the same.
  const std::vector<std::string> args{"/a", "/b", "1"};
  EXPECT_EQ(GetBoxText(4107, args), GetBoxText(4107, {"/a", "/b", "1"}));
}

// The first argument of 4154 is not shown; it chooses between "notanda" for one user and
// "notendum" for several. Only the exact string "1" gives the singular here: " 1" with a leading
// blank gives the plural, and so does a call without arguments, which also leaves %2 standing.
TEST(BoxTextsTest, CompanyInUseSaysOneUserOrSeveral) {
  EXPECT_EQ(GetBoxText(4154, {"1", "ACME"}),
            "Verið er að vinna í völdu fyrirtæki af öðrum notanda.\n\nFyrirtæki ACME má ekki fella sem stendur.");
  EXPECT_EQ(GetBoxText(4154, {"2", "ACME"}),
            "Verið er að vinna í völdu fyrirtæki af öðrum notendum.\n\nFyrirtæki ACME má ekki fella sem stendur.");
  EXPECT_EQ(GetBoxText(4154, {" 1", "ACME"}),
            "Verið er að vinna í völdu fyrirtæki af öðrum notendum.\n\nFyrirtæki ACME má ekki fella sem stendur.");
  EXPECT_EQ(GetBoxText(4154),
            "Verið er að vinna í völdu fyrirtæki af öðrum notendum.\n\nFyrirtæki %2 má ekki fella sem stendur.");
}

TEST(BoxTextsTest, FillNumberedPlaceholdersReplacesFirstOccurrenceOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
    const char* expected;
  };
  // Places are found in the original text, not in what was inserted: "%1%2" with "%2" and "x"
  // gives "%2x", where filling one after the other on the changing text would give "x%2". A number
  // is read whole, so "%10" is not "%1" followed by a zero. "%0" and a lone percent sign are
  // ordinary text.
  const Case cases[] = {
      {"%1 og %1", {"A"}, "A og %1"},
      {"%2-%1", {"A", "B"}, "B-A"},
      {"%1%2", {"%2", "x"}, "%2x"},
      {"%10 %1", {"A"}, "%10 A"},
      {"100% %0 %", {"A"}, "100% %0 %"},
      {"%1.", {}, "%1."},
      {"", {"A"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillNumberedPlaceholders(c.text, c.args), c.expected) << c.text;
}

TEST(BoxTextsTest, FoundationReachesTheTextsOnceInstalled) {
  InstallBoxTextProvider();
  EXPECT_EQ(BoxText(4109, {"x.dat", "5"}),
            "Mistókst að setja \"Archive File Attributes\" á skrána\nx.dat\n\nVilla númer: 5");
  // Id 4111 has no text, and the empty result comes through the hook as it does from a direct
  // call.
  EXPECT_EQ(BoxText(4111, {"x"}), "");
  // The provider stays set until replaced, so it is taken out here to keep later tests in the same
  // process from depending on it.
  SetBoxTextProvider(nullptr);
}

}  // namespace
}  // namespace zv
