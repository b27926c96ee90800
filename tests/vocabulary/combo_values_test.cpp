// Look-up of enumerated values: sampled texts from every key range, and the rules that bend the
// plain look-up (low byte, signed keys, computed keys, translation, typed-text parsing).

#include "vocabulary/combo_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/locale_manager.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"

namespace zv {
namespace {

std::string Long(int32_t key, int32_t index) { return GetComboValuesByKey(key, index, false, false); }
std::string Short(int32_t key, int32_t index) { return GetComboValuesByKey(key, index, true, false); }

TEST(ComboValues, SampledRowsOfEveryKeyRange) {
  struct Case {
    int32_t Key, Index;
    const char* LongText;
    const char* ShortText;
  };
  const Case cases[] = {
      // Keys 1 to 99: first and last, "same", Icelandic letters, no short texts, empty long text.
      {1, 0, "Rekstrarreikningur", "Rek"},
      {1, 1, "Efnahagsreikningur", "Efn"},
      {99, 3, "Mandatory", "MA"},
      {3, 4, "Eignir", "Eignir"},
      {3, 8, "Skuldir og eigið fé", "Sk.&eig."},
      {11, 4, "Íþróttafélag", "Íþr."},
      {12, 3, "Eldri en 120 daga", "120 daga"},
      {38, 0, "Venjuleg", ""},
      {38, 7, "Upphafsstaða", ""},
      {24, 0, "", ""},
      {48, 0, "Nei", ""},
      {48, 1, "Já", ""},
      {98, 1, "Ávísun", ""},
      // Keys 100 to 199.
      {100, 0, "Tafla", ""},
      {199, 2, "Received", "Received"},
      {175, 3, "Notandi þegar skráður inn", ""},
      {175, 4, "", ""},
      {175, 5, "Náði ekki að skrá inn ytri notanda", ""},
      // Keys 200 to 299, with values chosen here.
      {200, 0, "Open", "Open"},
      {299, 6, "Eigendur", ""},
      {206, 2, "Útreiknuð", "Útr."},
      {205, 1, "Stéttarfélag", ""},
      {205, 2, "IHA", ""},
      {260, 6, "Allir", ""},
      {289, 6, "", ""},
      // Keys 300 to 399: formatted texts, short text without long text, signed key.
      {300, 0, "In process", ""},
      {395, 4, "Contactless", ""},
      {302, 22, "Sjúkratryggingar Íslands", "SÍ"},
      {328, 91, "Items:\nAutomatic", ""},
      {351, 0, "Discount card", ""},
      {352, 1, "Active", ""},
      {370, 5, "Extra fee", ""},
      {393, 1, "Table", ""},
      {393, 3, "Pick up", ""},
      {379, 0, "", "Normal"},
      {312, 2, "", ""},
      {313, 11, "Reports", "reports"},
      {360, 12, "Item", ""},
      // Keys 400 to 499.
      {400, 0, "Engin", ""},
      {499, 3, "Undirbókun", "Frátektar undirbókun"},
      {401, 6, "Nafnaskrá", ""},
      {437, 8, "Breytt - Ósend", ""},
      {451, 42, "", ""},
      {482, 13, "Senda iðgjöld til Starfsmenntasjóðs verslunar- og skrifstofufólks",
       "Senda iðgjöld til Starfsmenntasjóðs verslunar- og skrifstofufólks"},
      {482, 9, "Senda uppfærða reikninga lánardrottna", "Senda uppfærða reikninga lánardrottna"},
      // Keys 500 to 579.
      {500, 0, "Vefþjónustu frátekt", "Vefþjónusta"},
      {579, 2, "PRINCIPAL - Greitt af sendanda", ""},
      {503, 4, "Vantar íhluti", "VÍ"},
      {549, 0, "Óupphafssett", "Ósett"},
      {536, 0, "", ""},
      {536, 3, "Heildarútgáfa", ""},
      {539, 2, "Styrkupphæð er hlutfall af umsóknarupphæð umfram lágmarksupphæð", ""},
      // Keys 990 to 1085.
      {990, 0, "Eileiko", ""},
      {1085, 1, "Endurskoðun", ""},
      {1011, 9, "HLZ-röðun", ""},
      {1021, 0, "", "N/A"},
      {1021, 6, "Other", "Misc"},
      {1022, 0, "None", "N/A"},
      {1022, 4, "Health institution D", "HID"},
      {1055, 5, "TLS v1.2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Key << "/" << c.Index);
    EXPECT_EQ(Long(c.Key, c.Index), c.LongText);
    EXPECT_EQ(Short(c.Key, c.Index), c.ShortText);
    // With no translation layer installed, asking for translation changes nothing.
    EXPECT_EQ(GetComboValuesByKey(c.Key, c.Index), c.LongText);
  }
}

TEST(ComboValues, OnlyTheLowByteSelectsTheValue) {
  struct Case {
    int32_t Key, Index;
    const char* LongText;
  };
  const Case cases[] = {
      {1, 256, "Rekstrarreikningur"}, {1, 257, "Efnahagsreikningur"}, {1, -256, "Rekstrarreikningur"},
      {1, 2, ""},                     {1, 255, ""},                   {1, -1, ""},
      // Keys read signed: a stored byte 255 is their value -1.
      {360, -1, "All"},               {360, 255, "All"},              {401, 255, "Nafnaskrá"},
      {1055, -1, "Engin"},            {1055, 0x1FF, "Engin"},         {360, 0, "Prospect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Key << "/" << c.Index);
    EXPECT_EQ(Long(c.Key, c.Index), c.LongText);
  }
}

TEST(ComboValues, UnknownKeysAnswerEmpty) {
  for (int32_t key : {0, -1, -71, 580, 989, 1086, 2000, 9998, 10000, 70000}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(GetComboValuesByKey(key, 0), "");
    EXPECT_EQ(Short(key, 1), "");
    EXPECT_EQ(GetComboBoxHighValue(key), -1);
    EXPECT_EQ(GetComboValue(key, "Rekstrarreikningur"), 0);
    EXPECT_EQ(GetComboValue(key, "5"), 5);
  }
}

TEST(ComboValues, HighValues) {
  struct Case {
    int32_t Key, High;
  };
  const Case cases[] = {
      {1, 1},    {3, 11},   {71, 2},  {98, 2},   {99, 3},    {205, 6},  {260, 6},  {289, 6},
      {313, 62}, {328, 91}, {360, 12}, {367, 5}, {401, 21},  {437, 11}, {442, 2},  {451, 52},
      {482, 20}, {503, 6},  {549, 3},  {1010, 10}, {1055, 5}, {1085, 1}, {9999, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetComboBoxHighValue(c.Key), c.High) << c.Key;
  // Keys whose values have texts but whose choice lists are empty.
  for (int32_t key : {363, 364, 371, 372, 373, 374, 376, 377, 378, 379, 381, 383, 384, 385, 386,
                      387, 389, 534, 535}) {
    EXPECT_EQ(GetComboBoxHighValue(key), -1) << key;
    EXPECT_EQ(GetComboValue(key, Long(key, 0)), 0) << key;
  }
  EXPECT_EQ(Long(535, 1), "Úthlutað");
}

TEST(ComboValues, DynamicStatusKeyAnswersOneTextForEveryValue) {
  for (int32_t index : {0, 1, 2, 3, 255, 1000, -7})
    for (bool shortText : {false, true})
      EXPECT_EQ(GetComboValuesByKey(71, index, shortText, true), "Óskilgreint") << index;
  EXPECT_EQ(GetcbDynamicStatus(), "Óskilgreint");
}

std::vector<int32_t> gAskedIds;
std::string FakeFileStem(int32_t id) {
  gAskedIds.push_back(id);
  return id == 0x2100 ? "ARCUSTOMERS" : "(not found)";
}

TEST(ComboValues, TableFileKeyAsksTheInstalledHook) {
  EXPECT_EQ(GetComboValuesByKey(9999, 0x2100), "");  // no hook installed
  SetComboTableFileNameHook(&FakeFileStem);
  gAskedIds.clear();
  EXPECT_EQ(GetComboValuesByKey(9999, 0x2100, false, false), "ARCUSTOMERS");
  EXPECT_EQ(GetComboValuesByKey(9999, 0x2100, true, false), "ARCUSTOMERS");
  EXPECT_EQ(GetComboValuesByKey(9999, 0x12345, false, false), "(not found)");
  EXPECT_EQ(GetComboValuesByKey(9999, 0), "");
  EXPECT_EQ(gAskedIds, (std::vector<int32_t>{0x2100, 0x2100, 0x12345}));  // the whole id, never 0
  EXPECT_EQ(GetComboBoxHighValue(9999), -1);
  SetComboTableFileNameHook(nullptr);
  EXPECT_EQ(GetComboValuesByKey(9999, 0x2100), "");
}

// Empties the translation and formatting hook slots again when a test ends, pass or fail.
struct HookGuard {
  ~HookGuard() {
    OnLNG_GetComboValuesByKey = nullptr;
    OnzvFormatString = nullptr;
    _UserLanguage = "is";
  }
};

TEST(ComboValues, TranslationHookGetsLanguageKeyIndexAndForm) {
  HookGuard guard;
  struct Call {
    std::string Language, Text;
    int Key, Index;
    bool ShortForm;
  };
  std::vector<Call> calls;
  OnLNG_GetComboValuesByKey = [&](const std::string& language, const std::string& text, int key,
                                  int index, bool shortForm) {
    calls.push_back({language, text, key, index, shortForm});
    return text == "Efnahagsreikningur" ? std::string("Balance sheet") : "[" + text + "]";
  };
  EXPECT_EQ(GetComboValuesByKey(1, 257, false, true), "Balance sheet");
  _UserLanguage = "en";
  EXPECT_EQ(GetComboValuesByKey(1, 0, true, true), "[Rek]");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Language, "is");
  EXPECT_EQ(calls[0].Text, "Efnahagsreikningur");
  EXPECT_EQ(calls[0].Key, 1);
  EXPECT_EQ(calls[0].Index, 257);  // the index as passed, not the selected value
  EXPECT_FALSE(calls[0].ShortForm);
  EXPECT_EQ(calls[1].Language, "en");
  EXPECT_TRUE(calls[1].ShortForm);

  // Not asked for an empty text nor without the translate flag.
  calls.clear();
  EXPECT_EQ(GetComboValuesByKey(1, 2, false, true), "");
  EXPECT_EQ(GetComboValuesByKey(38, 0, true, true), "");
  EXPECT_EQ(GetComboValuesByKey(2000, 0, false, true), "");
  EXPECT_EQ(GetComboValuesByKey(1, 1, false, false), "Efnahagsreikningur");
  EXPECT_TRUE(calls.empty());

  // Typed texts are matched against the translated texts.
  EXPECT_EQ(GetComboValue(1, "bal"), 1);
  EXPECT_EQ(GetComboValue(1, "efna"), 0);
}

TEST(ComboValues, FormattedTextsPassTheirTextNumber) {
  HookGuard guard;
  std::vector<int> numbers;
  std::vector<std::string> sources;
  OnzvFormatString = [&](std::string_view source, const std::vector<FormatArg>& args, int number) {
    numbers.push_back(number);
    sources.emplace_back(source);
    std::string out = "<" + std::string(source);
    for (const FormatArg& a : args) out += "|" + a.AsText();
    return out + ">";
  };
  EXPECT_EQ(Long(351, 0), "<Discount card>");
  EXPECT_EQ(Long(393, 2), "<Delivery>");
  EXPECT_EQ(Long(302, 22), "<Sjúkratryggingar Íslands>");
  EXPECT_EQ(Long(328, 91), "<Items:%sAutomatic|\n>");
  EXPECT_EQ(Long(71, 40), "<Óskilgreint>");
  EXPECT_EQ(numbers, (std::vector<int>{3047865, 300005670, 300005594, 3049243, 3013066}));

  // Short texts and literal long texts are never formatted.
  numbers.clear();
  EXPECT_EQ(Short(351, 0), "");
  EXPECT_EQ(Short(302, 22), "SÍ");
  EXPECT_EQ(Long(1, 0), "Rekstrarreikningur");
  EXPECT_TRUE(numbers.empty());

  // A formatted text is cut to 255 characters, never inside a character.
  OnzvFormatString = [](std::string_view, const std::vector<FormatArg>&, int) {
    return std::string(300, 'x') + "é";
  };
  std::string cut = Long(370, 0);
  EXPECT_EQ(Utf8Length(cut), 255u);
  EXPECT_TRUE(IsValidUtf8(cut));
}

TEST(ComboValues, TypedTextGivesItsValue) {
  struct Case {
    int32_t Key;
    const char* Text;
    int32_t Value;
  };
  const Case cases[] = {
      {1, "", 0},
      {1, "efna", 1},
      {1, "EFNAHAGSREIKNINGUR", 1},
      {1, "R", 0},
      {1, "Efnahagsreikningur og fleira", 0},  // longer than every text
      {1, "xyz", 0},
      {1, "7", 7},  // a number is taken as it is, listed or not
      {1, "-3", -3},
      {1, "+4", 4},
      {1, "99999999999", 0},  // too large for a number: searched as text
      {1, "1a", 0},
      {3, "aðr", 3},  // the first of two values that begin so
      {3, "aðrar", 7},
      {11, "ÍÞRÓTT", 4},
      {11, "íþr", 4},
      {48, "já", 1},
      {360, "Item", 12},
      {360, "All", 0},  // value -1 is not in the choice list
      {71, "ósk", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetComboValue(c.Key, c.Text), c.Value) << c.Key << " " << c.Text;
}

}  // namespace
}  // namespace zv
