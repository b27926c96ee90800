/*
 * Checks the tables that map a setting's constant to its number key or text key, their default
 * values, and the check that refuses ambiguous constants. The two kinds share one range of
 * constants, and a constant may name a setting of each kind. A scan pins the totals and the
 * uniqueness of keys, and sampled rows pin exact texts. One number default, that of 25088, is not
 * stored but asked from an installed hook, so the tests around it depend on what hook is set at
 * that moment.
 */
#include "vocabulary/setting_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "foundation/exception.h"
#include "foundation/utf8.h"

namespace zv {
namespace {

// Every constant that names a setting lies below this bound.
constexpr int32_t kScanEnd = 40000;

TEST(SettingKeysTest, CountsOfSettingsAndDefaults) {
  int numbers = 0, strings = 0, both = 0, numberDefaults = 0, stringDefaults = 0;
  std::set<std::string> numberKeys, stringKeys;
  // Negative constants are scanned as well, and the upper bound leaves room above 39321, the
  // highest constant sampled in this file.
  for (int32_t c = -300; c < kScanEnd; ++c) {
    const std::string n = GetControlNumberKey(c);
    const std::string s = GetControlStringKey(c);
    if (!n.empty()) {
      ++numbers;
      // The limit counts characters, not bytes: the key "CSVflutningur-Slóð" has two letters that
      // take two bytes each in UTF-8.
      EXPECT_LE(Utf8Length(n), 40u) << c;
      // The second member of insert's result is false when the key was already in the set. Number
      // and text keys go into separate sets, so one key may occur once in each kind.
      EXPECT_TRUE(numberKeys.insert(n).second) << "number key twice: " << n;
    }
    if (!s.empty()) {
      ++strings;
      EXPECT_LE(Utf8Length(s), 40u) << c;
      EXPECT_TRUE(stringKeys.insert(s).second) << "string key twice: " << s;
    }
    if (!n.empty() && !s.empty()) ++both;
    // 25088 is left out because reading its default calls the hook, and with none installed that
    // call throws and would end the scan.
    if (c != 25088 && GetControlNumberKeyDefaultValue(c) != 0) ++numberDefaults;
    if (!GetControlStringText(c).empty()) ++stringDefaults;
  }
  // 1,023 number keys and 549 numbers with both kinds as listed, plus 25936 that the members
  // need (its number also names a text setting).
  EXPECT_EQ(numbers, 1024);
  EXPECT_EQ(strings, 1152);
  // A constant with both kinds is counted in all three totals, so 1024 + 1152 - 550 = 1626
  // different constants name a setting.
  EXPECT_EQ(both, 550);
  EXPECT_EQ(numberDefaults, 47);
  EXPECT_EQ(stringDefaults, 112);
}

TEST(SettingKeysTest, SampledNumberKeysAndDefaults) {
  struct Case {
    int32_t constant;
    const char* key;
    int32_t value;
  };
  const Case cases[] = {
      {1, "GE-TRANS", 0},
      {36, "PR-CALCULATION", 0},
      {180, "OR-UPDATEAUTOMATICMEMBERSSTATUS", 0},
      {8192, "GL-CFSKIP101", 0},
      {12288, "GL-KRRATINGSPERSHARE", 0},
      {16657, "GL-TPMIXEDBUISNESS", 0},
      {17698, "GE-TIMECLOCK-USEPHASE", 0},
      {20482, "SO-HOTELSTAYFEEINCLINFOREIGNPRICE", 1},
      {20519, "GL-XMLREADJOURNALMASTERCARDVENDORBOOKING", 0},
      {24729, "OR-GRANTPAYMENTTYPE", 0},
      {24751, "AFDPOSTCODESERVERMAXQUANTITY", 100},
      {24875, "IOBS-TIMEOUT", 60000},
      {24884, "INPURCHASEDECIMALS", 6},
      {24912, "INQUANTITYDECIMALS", 2},
      {24965, "PR-MULTIFISHINGKAUPSKRARVISIBLE", 0},
      {25088, "SO-ZVPOSMEMOUNIQUEID", -1},  // computed, see below
      {25520, "WS-INKASSO-MILLIINNH-INACTIVITYTIMEOUT", 600},
      {25942, "EM-BEDS24CHANGEDBOOKINGCOLOR", 255},
      {25959, "GE-RIBBONSTYLE", 3},
      {25974, "CUSTMRBETELGEUSE-INVENTORY-REPORT-SEMAPH", 0},
      {25976, "IMPORTINVOICESTASK", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetControlNumberKey(c.constant), c.key) << c.constant;
    // A value of -1 marks a row whose default is not compared here; its key still is. A real
    // default of -1 could therefore not be tested through this table.
    if (c.value >= 0) {
      EXPECT_EQ(GetControlNumberKeyDefaultValue(c.constant), c.value) << c.constant;
    }
  }
}

TEST(SettingKeysTest, NamedConstantsNameTheirSettings) {
  EXPECT_EQ(GetControlNumberKey(setting::kApApprovedByCount), "AP-APPROVEDBYCOUNT");
}

TEST(SettingKeysTest, ConstantsWithoutSettingAnswerEmptyAndZero) {
  // -25088 shows that the sign is not dropped, and 181 and 25089 directly follow constants that
  // have a number key. The lowest int is written as a subtraction because 2147483648 does not fit
  // an int, which would give the list mixed types.
  for (int32_t c : {0, -1, -25088, 24603, 181, 25089, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(GetControlNumberKey(c), "") << c;
    EXPECT_EQ(GetControlNumberKeyDefaultValue(c), 0) << c;
  }
  // 39320 and 39322 enclose the text setting 39321, so a look-up that is off by one fails here.
  for (int32_t c : {0, -1, 106, 39320, 39322, -2147483647 - 1}) {
    EXPECT_EQ(GetControlStringKey(c), "") << c;
    EXPECT_EQ(GetControlStringText(c), "") << c;
  }
}

TEST(SettingKeysTest, SampledStringKeysAndDefaults) {
  struct Case {
    int32_t constant;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {1, "SO-SALESORDERSDESCRIPTION", ""},
      {25, "PR-RSKURL", "https://rsk.invalid/skil/skilaxmlhttp.asp"},
      {27, "GE-DEFAULTPICTUREPATH", ""},
      {105, "AR-DPVOUCHERNUMBER", ""},
      {8192, "GL-CFTEXT101", "Hagnaður samkvæmt rekstrarreikningi"},
      {8736, "GL-CFTEXT203", "Bifreiðar, vélar og tæki"},
      {9104, "GL-CFTEXT310", "Handbært fé í árslok"},
      {9217, "GL-CFFONTSUPERSCRIPT", "Times New Roman; [Bold]; 16"},
      {9219, "GL-CFFONTLINES", "Times New Roman; [Regular]; 10"},
      {16392, "GL-BSFONTSIGNATURE", "Times New Roman; [Italic]; 8"},
      {16673, "SO-POSTINGPREVOUCHERNUMBER", "SR-"},
      {17923, "MAPPAN-WEBSERVICE-URL", "https://mappan.invalid:443/MailDeliveryService/MailDeliveryService"},
      {24592, "WSKBPAYMENTSYSTEMURL", ""},  // a service address without a default
      {24595, "WSLIPUBLISHINGSYSTEMURL", "https://li.invalid/lib2b.dll?processXML"},
      {24664, "INDEFAULTBROWSEIMAGEPATH", ""},
      {24739, "WSLIBANKACCOUNTINFOURL", "https://li.invalid/lib2b.dll?processXML"},
      {24834, "VDFM", ""},
      {24919, "CSVflutningur-Slóð", ""},
      {25616, "GL-XMLREADJOURNALCUSTMRALGOLPECIALVOUCHE", ""},
      {25962, "CUSTMRARCTURUS-AP-INVOICE-SFTP-PASSWORD", "tKwmqe7v"},
      {25966, "COMMON_TABLES_REST_WEB_SERVICE_URL", "http://commontables.invalid:2001/api"},
      {26280, "GE-RIBBONCOLORSCHEME", "white"},
      {25475, "WS-MOMENTUM-URL", ""},
      {28432, "WS-VALITOR-SETTLEMENT-CC-STARTUP-INTERVA", ""},
      {39321, "ZV-VERSION", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetControlStringKey(c.constant), c.key) << c.constant;
    EXPECT_EQ(GetControlStringText(c.constant), c.text) << c.constant;
  }
  // 0x6500 is 25856 in decimal.
  EXPECT_EQ(GetControlStringKey(0x6500), "TEMINATEZV");
}

TEST(SettingKeysTest, NextMemoIdDefaultComesFromTheInstalledHook) {
  // Clearing the hook first makes the refusal independent of tests that ran earlier in the same
  // process.
  SetMemoUniqueIdDefaultHook(nullptr);
  EXPECT_THROW(GetControlNumberKeyDefaultValue(25088), Exception);

  SetMemoUniqueIdDefaultHook([] { return 1; });  // an empty memo table
  EXPECT_EQ(GetControlNumberKeyDefaultValue(25088), 1);
  SetMemoUniqueIdDefaultHook([] { return 4711; });
  EXPECT_EQ(GetControlNumberKeyDefaultValue(25088), 4711);
  EXPECT_EQ(GetControlNumberKeyDefaultValue(25087), 0);  // the neighbours do not ask the hook

  // The return type must be spelled out: a lambda that only throws would be deduced as returning
  // void. The exception has to pass through the look-up to the caller and must not turn into a
  // default of 0.
  SetMemoUniqueIdDefaultHook([]() -> int32_t { throw Exception("memo table cannot be opened"); });
  EXPECT_THROW(GetControlNumberKeyDefaultValue(25088), Exception);
  // The hook outlives the test, so it is removed again. A failed EXPECT does not leave the
  // function, so this line is still reached after one.
  SetMemoUniqueIdDefaultHook(nullptr);
}

TEST(SettingKeysTest, CheckControlKeyValidRefusesBothAndNeither) {
  struct Case {
    int32_t constant;
    const char* message;  // nullptr: accepted
  };
  // Accepted are constants with exactly one kind of key. Constant 1 has both, GE-TRANS as number
  // and SO-SALESORDERSDESCRIPTION as text, and is refused; 0 and -5 have neither and get the other
  // message.
  const Case cases[] = {
      {1, "Fastinn 1 er skilgreindur sem strengjabreyta og tölubreyta.  Því má ekki nota hana hér."},
      {0, "Fastinn 0 er ekki með neinn lykil skilgreindan."},
      {-5, "Fastinn -5 er ekki með neinn lykil skilgreindan."},
      {24682, nullptr},
      {39321, nullptr},
  };
  for (const Case& c : cases) {
    if (!c.message) {
      EXPECT_NO_THROW(CheckControlKeyValid(c.constant)) << c.constant;
      continue;
    }
    try {
      CheckControlKeyValid(c.constant);
      // Records the failure without throwing or returning, so the catch below is not entered and
      // the remaining rows are still tried.
      ADD_FAILURE() << "no exception for " << c.constant;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

}  // namespace
}  // namespace zv
