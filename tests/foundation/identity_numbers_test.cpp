/*
 * Exercises the checks on identity, consignment, container, barcode, card, bank and address texts,
 * mostly through tables of input and verdict. Three globals steer the code under test:
 * _SystemCountry picks the identity number rules, DisableLegalPersonalIdNumber turns them down to
 * a length check, and IszvRunAsScheduled makes error boxes throw. A test that changes one must put
 * it back, which Country and Unattended do in their destructors. The last tests hold the e-mail
 * pattern to the verdicts of an older one and to a limit on matching work.
 */
#include "foundation/identity_numbers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/message_boxes.h"
#include "foundation/regex.h"

namespace {

// Sets the system country for one test and puts the start-up country back.
class Country {
public:
  // Guards may overlap in one scope: they are destroyed in reverse order, so the later one
  // restores the earlier one's country and the first restores the start-up value.
  explicit Country(const char* code) : saved_(zv::_SystemCountry) { zv::_SystemCountry = code; }
  ~Country() { zv::_SystemCountry = saved_; }

private:
  std::string saved_;
};

// Error boxes raise their text instead of waiting for a user.
class Unattended {
public:
  Unattended() : saved_(zv::IszvRunAsScheduled) { zv::IszvRunAsScheduled = true; }
  ~Unattended() { zv::IszvRunAsScheduled = saved_; }

private:
  bool saved_;
};

// Spells out the layout so that expected values do not depend on the library: year above bit 16,
// month in bits 8 to 15, day in the low eight. 1 March 1985 is 0x07C10301. The parts are not
// checked for range.
std::uint32_t Packed(int y, int m, int d) { return (std::uint32_t(y) << 16) | (m << 8) | d; }

TEST(IdNumbers, PersonalIdNumberRulesByCountry) {
  struct Case {
    const char* country;
    const char* number;
    bool legal;
  };
  // IS: the first nine digits of 0103852379, weighted 3 2 7 6 5 4 3 2 1, sum to 99, which is 9
  // times 11. DK: the first nine of 0103851238 sum to 113, remainder 3, so the last digit must be
  // 11 - 3 = 8. SE: 8112189876 has the Luhn sum 50, a multiple of 10, while an organisation number
  // passes with either last digit shown but not with a letter. GB and US accept even an empty
  // text.
  const Case cases[] = {
      {"IS", "0103852379", true},   // weighted sum a multiple of 11
      {"IS", "0103852377", true},   // whatever the tenth digit
      {"IS", "0103852389", false},  // digit 9 changed
      {"IS", "1103852379", false},  // digit 1 changed
      {"IS", "0103852369", false},
      {"IS", "010385237", false},   // nine digits
      {"IS", "01038523790", false}, // eleven
      {"IS", "01038A2379", false},  // a letter
      {"IS", "0000000000", true},   // sum 0
      {"IS", "4103852369", true},   // a company
      {"DK", "0103851238", true},
      {"DK", "0103851237", false},
      {"DK", "0101000011", false},  // remainder 1: no digit can match
      {"DK", "0101000060", false},  // remainder 0 likewise
      {"DK", "0000000000", true},   // sum 0 passes
      {"SE", "8112189876", true},
      {"SE", "8112189875", false},
      {"SE", "6408233234", true},
      {"SE", "5560360793", true},   // organisation number: third digit 2 or more
      {"SE", "5560360790", true},
      {"SE", "55603607x0", false},
      {"GB", "anything", true},
      {"US", "", true},
      {"", "0103852379", false},    // no country
  };
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so the next row starts from the restored country.
    Country country(c.country);
    EXPECT_EQ(zv::LegalPersonalIdNumber(c.number), c.legal) << c.country << " " << c.number;
  }
}

TEST(IdNumbers, WithoutExceptionsRefusesTenEqualDigits) {
  Country is("IS");
  EXPECT_TRUE(zv::LegalPersonalIdNumber("0000000000"));
  EXPECT_FALSE(zv::LegalPersonalIdNumberWithoutExceptions("0000000000"));
  EXPECT_TRUE(zv::LegalPersonalIdNumberWithoutExceptions("0103852379"));
  Country gb("GB");
  // Ten equal digits are refused even under GB, where the country's own rule accepts whatever it
  // is given.
  EXPECT_FALSE(zv::LegalPersonalIdNumberWithoutExceptions("1111111111"));
  EXPECT_TRUE(zv::LegalPersonalIdNumberWithoutExceptions("111"));
}

TEST(IdNumbers, AnIcelandicIdentityNumberEndsInACenturyWhateverTheCountry) {
  Country gb("GB");
  struct Case {
    const char* Number;
    bool Identity;
  } cases[] = {{"5501012039", true}, {"0103852379", true}, {"5501012030", true}, {"5501012038", true},
               {"5501012035", false},  // the check passes, 5 names no century
               {"5501012049", false},  // the check fails
               {"550101-2039", false}, {"550101203", false}};
  // Two conditions must hold together: the weighted sum (44 for 550101203, a multiple of 11) and a
  // tenth digit of 8, 9 or 0 for the century. LegalPersonalIdNumber under IS leaves the tenth
  // digit out of account. Under GB that function would pass these rows, so the false ones show
  // that the country plays no part.
  for (const Case& c : cases) EXPECT_EQ(zv::IcelandicIdentityNumber(c.Number), c.Identity) << c.Number;
}

TEST(IdNumbers, SwitchLeavesOnlyTheLength) {
  Country is("IS");
  // The switch is global and has no guard here, so it must be cleared before the test ends;
  // otherwise later tests would see ten characters of whatever kind accepted.
  zv::DisableLegalPersonalIdNumber = true;
  // Blanks are not counted: twelve characters hold ten digits, and the wrong ninth digit no longer
  // matters.
  EXPECT_TRUE(zv::LegalPersonalIdNumber("01 0385 2389"));
  EXPECT_TRUE(zv::LegalPersonalIdNumber("ábcdefghij"));  // characters, not bytes
  EXPECT_FALSE(zv::LegalPersonalIdNumber("010385238"));
  zv::DisableLegalPersonalIdNumber = false;
  EXPECT_FALSE(zv::LegalPersonalIdNumber("0103852389"));
}

TEST(IdNumbers, ParsePossiblePersonalIdNumber) {
  Country is("IS");
  std::string text = "0103852379 Jón greiðir";
  // On success the caller's text is cut to the ten-digit number; on failure it is left as it was.
  // Ten zeros are refused here although LegalPersonalIdNumber accepts them.
  EXPECT_TRUE(zv::ParsePossiblePersonalIdNumber(text, 20));
  EXPECT_EQ(text, "0103852379");
  text = "0103852389 Jón";
  EXPECT_FALSE(zv::ParsePossiblePersonalIdNumber(text, 20));
  EXPECT_EQ(text, "0103852389 Jón");
  text = "010385237";
  EXPECT_FALSE(zv::ParsePossiblePersonalIdNumber(text, 20));
  text = "0000000000";
  EXPECT_FALSE(zv::ParsePossiblePersonalIdNumber(text, 20));
}

TEST(IdNumbers, BirthDates) {
  Country is("IS");
  // The digits read day, month, two-digit year; the tenth gives the century, 9 for 1900 and 0 for
  // 2000.
  EXPECT_EQ(zv::SSNumber2Birthday("0103852379"), Packed(1985, 3, 1));
  EXPECT_EQ(zv::SSNumber2Birthday("0103852377"), Packed(85, 3, 1));  // tenth digit 7: no century
  EXPECT_EQ(zv::SSNumber2Birthday("4103852369"), 0u);                // a company
  EXPECT_EQ(zv::SSNumber2Birthday("0103852389"), 0u);                // not legal
  EXPECT_EQ(zv::SSNumber2Birthday("7112990170"), 0u);

  // Failure is -1 here, not 0 as in SSNumber2Birthday, so the comparisons are made in a signed
  // 64-bit type.
  EXPECT_EQ(zv::BirthdayFromIdNumber("010385-2379"), -1);  // the dash is not a blank
  EXPECT_EQ(zv::BirthdayFromIdNumber("010385 2379"), std::int64_t(Packed(1985, 3, 1)));
  // A company number carries 40 on top of the day: 41 is read as the 1st, and 71 in the next
  // number as the 31st. SSNumber2Birthday returns 0 for both.
  EXPECT_EQ(zv::BirthdayFromIdNumber("4103852369"), std::int64_t(Packed(1985, 3, 1)));
  EXPECT_EQ(zv::BirthdayFromIdNumber("7112990170"), std::int64_t(Packed(2099, 12, 31)));
  EXPECT_EQ(zv::BirthdayFromIdNumber("0103852377"), -1);
  EXPECT_EQ(zv::BirthdayFromIdNumber("0103852389"), -1);
}

TEST(IdNumbers, CustomSendNumberFormatting) {
  // The 19 characters fall into groups of 1, 3, 4, 1, 2, 3, 4 and 1. Text that already has its
  // dashes comes back unchanged, and a short number is filled with blanks so that the groups keep
  // their places.
  EXPECT_EQ(zv::FormattedCustomSendNumber("ABCDEFGHIJKLMNOPQRS"), "A-BCD-EFGH-I-JK-LMN-OPQR-S");
  EXPECT_EQ(zv::FormattedCustomSendNumber("A-BCD-EFGH-I-JK-LMN-OPQR-S"), "A-BCD-EFGH-I-JK-LMN-OPQR-S");
  EXPECT_EQ(zv::FormattedCustomSendNumber("ABCDE"), "A-BCD-E   - -  -   -    - ");
  EXPECT_EQ(zv::UnFormattedCustomSendNumber("A-BCD-E"), "ABCDE");
}

TEST(IdNumbers, CustomSendNumberCheckCharacter) {
  struct Case {
    const char* number;
    bool fix;
    bool legal;
    const char* after;  // the caller's text afterwards
  };
  // The check character is the 19th. With the fix flag, 18 characters gain it and a wrong one is
  // replaced, but 17 are too few to mend. A mended number comes back without its dashes, while one
  // that was right keeps them.
  const Case cases[] = {
      {"", false, true, ""},
      {"123456789012345678Z", false, true, "123456789012345678Z"},
      {"1-234-5678-9-01-234-5678-Z", false, true, "1-234-5678-9-01-234-5678-Z"},
      {"ABCDEFGHIJKLMNOPQRM", false, true, "ABCDEFGHIJKLMNOPQRM"},
      {"123456789012345678Y", false, false, "123456789012345678Y"},
      {"123456789012345678", false, false, "123456789012345678"},
      {"12345678901234567", true, false, "12345678901234567"},
      // The fix flag puts the right character in place of the wrong one (never a 20th character).
      {"123456789012345678Y", true, true, "123456789012345678Z"},
      {"1-234-5678-9-01-234-5678-Y", true, true, "123456789012345678Z"},
      {"123456789012345678", true, true, "123456789012345678Z"},
      // A blank check character: a blank or a right single quotation mark is right.
      {"000000000000000002 ", false, true, "000000000000000002 "},
      {"000000000000000002’", false, true, "000000000000000002’"},
      {"000000000000000002X", false, false, "000000000000000002X"},
      {"000000000000000002X", true, true, "000000000000000002 "},
      {"000000000000000002", true, true, "000000000000000002 "},
  };
  for (const auto& c : cases) {
    // The function may rewrite its argument, so it works on a copy of the row's text.
    std::string number = c.number;
    EXPECT_EQ(zv::LegalCustomSendNumber(number, 50, false, c.fix), c.legal) << c.number;
    EXPECT_EQ(number, c.after) << c.number;
  }
  // The caller's text is cut to its maximum length.
  std::string number = "123456789012345678Y";
  // The number is mended to 19 characters and then cut to 18, which drops the new check character;
  // the verdict stays true.
  EXPECT_TRUE(zv::LegalCustomSendNumber(number, 18, false, true));
  EXPECT_EQ(number, "123456789012345678");
}

TEST(IdNumbers, CustomSendNumberMessages) {
  // Without this the error box would wait for a user instead of throwing the text that the
  // handlers compare.
  Unattended unattended;
  std::string shortNumber = "12345";
  try {
    zv::LegalCustomSendNumber(shortNumber, 50, true, false);
    ADD_FAILURE() << "no message";
  } catch (const zv::Exception& e) {
    EXPECT_EQ(e.Message, "Sendingarnúmerið verður að fylla út að fullu.");
  }
  std::string wrong = "123456789012345678Y";
  try {
    zv::LegalCustomSendNumber(wrong, 50, true, false);
    ADD_FAILURE() << "no message";
  } catch (const zv::Exception& e) {
    EXPECT_EQ(e.Message, "Samkvæmt vartölu sendingarnúmers er innslegið sendingarnúmer Y.\nRétt vartala ætti að vera Z");
  }
  EXPECT_FALSE(zv::LegalCustomSendNumber(wrong, 50, false, false));  // no flag: no box
}

TEST(IdNumbers, ContainerNumber) {
  struct Case {
    const char* number;
    bool valid;
    const char* check;
    const char* error;
  };
  // Letters are worth 10 to 38 and each place doubles the weight. CSQU305438 sums to 6185, which
  // leaves 3 on division by 11. ABCU000007 sums to 3926 and leaves 10, written as a colon, the
  // character ten places after 0, so the final 0 does not match. The four Z, at 38 each, sum to
  // 570 and leave 9.
  const Case cases[] = {
      {"CSQU3054383", true, "3", ""},
      {"CSQU3054384", false, "3", "Gámanúmer stenst ekki vartöluprófun, vartalan ætti að vera 3"},
      {"CSQU305438", false, "", "Gámanúmer er ekki af réttri lengd(11)"},
      {"CÁQU3054383", false, "", "Gámanúmer er ekki á réttu formi, fyrstu 5 stafirnir eiga að vera bókstafir"},
      {"CsQU3054383", false, "", "Gámanúmer er ekki á réttu formi, fyrstu 5 stafirnir eiga að vera bókstafir"},
      {"CSQU30A4383", false, "", "Gámanúmer er ekki á réttu formi, fyrstu 5 stafirnir eiga að vera bókstafir"},
      {"ABCU0000070", false, ":", "Gámanúmer stenst ekki vartöluprófun, vartalan ætti að vera :"},
      {"ZZZZ0000009", true, "9", ""},  // the letters' values skip 11, 22 and 33
      {"MSKU9070323", true, "3", ""},
  };
  for (const auto& c : cases) {
    std::string check, error;
    // Both strings are outputs. The check digit is set once length and form are right, even if the
    // number then fails; for the earlier failures it stays empty and the error text alone says
    // why.
    EXPECT_EQ(zv::ValidContainerNumber(c.number, check, error), c.valid) << c.number;
    EXPECT_EQ(check, c.check) << c.number;
    EXPECT_EQ(error, c.error) << c.number;
  }
}

TEST(IdNumbers, BarcodesAndCheckDigits) {
  struct Case {
    const char* code;
    bool checkCode;
    bool barcode;
  };
  // Digits weigh 1 and 3 by turns. For 400638133393 that is 20 + 3 * 23 = 89, so 1 completes the
  // ten. With 0 as the twelfth digit the sum is 80 and the check digit is 0, not 10.
  const Case cases[] = {
      {"4006381333931", true, true},
      {"4006381333932", false, false},
      {"4006381333900", true, true},   // check digit 0
      {"12345670", true, true},        // 8-digit code, zero-filled on the left
      {"12345671", false, false},
      {"000012345670", true, true},
      {"4006 381333931", true, false},  // blanks: checked without them, but not all digits
      {"2112345012509", false, true},  // a price barcode passes without its check digit
      {"123456789012345678901", false, false},  // longer than 20
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zv::ValidCheckCode(c.code), c.checkCode) << c.code;
    EXPECT_EQ(zv::IsBarcode(c.code), c.barcode) << c.code;
  }
  EXPECT_FALSE(zv::IsBarcode("   "));
  // A letter raises the conversion error and does not merely return false.
  EXPECT_THROW(zv::ValidCheckCode("40063A1333931"), zv::EConvertError);
}

TEST(IdNumbers, PriceAndWeightBarcodes) {
  EXPECT_TRUE(zv::IsWeightBarcode("2112345012509"));
  EXPECT_FALSE(zv::IsWeightBarcodeV2("2112345012509"));
  // The thirteen digits split into prefix 21, article 12345, amount 01250 and a check digit, hence
  // 1250. With prefix 25 the amount is a weight. ReturnWeightBarcode keeps the first seven digits
  // and zeroes the rest, so one article has one code whatever its price or weight; other barcodes
  // pass through unchanged.
  EXPECT_EQ(zv::ReturnWeightBarcodePrice("2112345012509"), 1250);
  EXPECT_EQ(zv::ReturnWeightBarcodeWeight("2112345012509"), 0);
  EXPECT_EQ(zv::ReturnWeightBarcode("2112345012509"), "2112345000000");
  EXPECT_TRUE(zv::IsWeightBarcodeV2("2512345007508"));
  EXPECT_EQ(zv::ReturnWeightBarcodeWeight("2512345007508"), 750);
  EXPECT_EQ(zv::ReturnWeightBarcode("2512345007508"), "2512345000000");
  EXPECT_FALSE(zv::IsWeightBarcode("2812345007508"));
  EXPECT_FALSE(zv::IsWeightBarcodeV2("2812345007508"));
  EXPECT_EQ(zv::ReturnWeightBarcode("4006381333931"), "4006381333931");
  EXPECT_EQ(zv::ReturnWeightBarcodePrice("4006381333931"), 0);
  EXPECT_FALSE(zv::IsWeightBarcode("211234501250"));
  // Thirteen digits are enough here: this number fails ValidCheckCode because of its last digit.
  EXPECT_TRUE(zv::ValidEANNumber("4006381333932"));
  EXPECT_FALSE(zv::ValidEANNumber("400638133393"));
  EXPECT_FALSE(zv::ValidEANNumber("4006381333 932"));
}

TEST(IdNumbers, CardsAndBankAccounts) {
  // Luhn sum: the doubled places give 8 + 7 * 2 = 22 and the others 8, together 30.
  EXPECT_TRUE(zv::ValidCardNumber("4111111111111111"));
  EXPECT_FALSE(zv::ValidCardNumber("4111111111111112"));
  EXPECT_FALSE(zv::ValidCardNumber("4111 1111 1111 1111"));
  EXPECT_TRUE(zv::ValidCardNumber(""));
  // The leading digits and the length decide together: 34 with 15 digits is type 3, but with 16
  // digits it is 0, the answer for no known type.
  EXPECT_EQ(zv::GetCreditcardtype("4111111111111111"), 1);
  EXPECT_EQ(zv::GetCreditcardtype("4222222222222"), 1);
  EXPECT_EQ(zv::GetCreditcardtype("5105105105105100"), 2);
  EXPECT_EQ(zv::GetCreditcardtype("341111111111111"), 3);
  EXPECT_EQ(zv::GetCreditcardtype("3411111111111111"), 0);
  EXPECT_EQ(zv::GetCreditcardtype("6011111111111117"), 0);
  EXPECT_EQ(zv::FormattedCreditcardNumber("4111111111111111"), "************1111");
  // The visible part has a fixed width of four, so two digits are followed by two blanks.
  EXPECT_EQ(zv::FormattedCreditcardNumber("12"), "************12  ");
  // The parts are filled with zeros to 4, 2 and 6 digits, and blanks inside them are removed.
  EXPECT_EQ(zv::FormatBankAccount("1", "26", "1234"), "0001-26-001234");
  EXPECT_EQ(zv::FormatBankAccount(" 0101", "2 6", "123456"), "0101-26-123456");
  const std::pair<const char*, int> banks[] = {{"0101", 1}, {"0301", 3}, {"0515", 2}, {"1101", 4},
                                               {"0701", 5}, {"0201", 0}, {"", 0}};
  for (const auto& [bank, type] : banks) EXPECT_EQ(zv::GetBankType(bank), type) << bank;
}

TEST(IdNumbers, EmailAndX400Addresses) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Comma and semicolon both separate addresses, and one bad address fails the whole list. A
  // separator may end the text, but an empty entry between two separators is refused. Blanks
  // around an address do no harm.
  const Case cases[] = {
      {"jon@example.is", true},
      {"  jon.jonsson+reikn@post.example.co.uk  ", true},
      {"o'brien/{x}|~@a-b--c_d.museum", true},
      {"jon@[192.168.1.255]", true},
      {"jon@[192.168.1.256]", false},
      {"jon@localhost", false},        // the domain has no dot
      {"jon@example.i", false},        // last label 2 to 9 letters
      {"jon@example.abcdefghij", false},
      {"jon@example.is1", false},
      {"jon..x@example.is", false},
      {".jon@example.is", false},
      {"jon.@example.is", false},
      {"jon@example..is", false},
      {"jon@-example.is", false},
      {"jon@example-.is", false},
      {"jon@ex.-ample.is", false},
      {"jón@example.is", false},
      {"jon@example.is,gudrun@example.is", true},
      {"jon@example.is; gudrun@example.is", true},
      {"jon@example.is;", true},
      {"jon@example.is;;gudrun@example.is", false},
      {"jon@example.is,gudrun@localhost", false},
      {"", false},
      {"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(zv::ValidEmailAddress(c.text), c.valid) << c.text;
  EXPECT_FALSE(zv::ValidSingleEmailAddress("a@b.is,c@d.is"));

  EXPECT_TRUE(zv::ValidX400Address(""));
  // The text must open with the country, followed by admd or its short form a, in either letter
  // case, and end with a slash. An empty text passes.
  EXPECT_TRUE(zv::ValidX400Address("/c=is/admd=x/"));
  EXPECT_TRUE(zv::ValidX400Address("/C=IS/A=X/"));
  EXPECT_FALSE(zv::ValidX400Address("/c=is/admd=x/;"));
  EXPECT_FALSE(zv::ValidX400Address("/c=is/p=x/"));
  EXPECT_FALSE(zv::ValidX400Address("/admd=x/"));
}

// The pattern as the system first wrote it; it accepts the same addresses but takes exponential
// time on a failing domain.
const char* kAmbiguousEmailPattern =
    "^\\s*[a-zA-Z0-9_%+#&'*/=^`{|}~-](?:\\.?[a-zA-Z0-9_%+#&'*/=^`{|}~-])*@(?:[a-zA-Z0-9_](?:(?:\\.?|-*)"
    "[a-zA-Z0-9_])*\\.[a-zA-Z]{2,9}|\\[(?:2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.(?:2[0-4]\\d|25[0-5]|[01]?\\d\\d?)"
    "\\.(?:2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.(?:2[0-4]\\d|25[0-5]|[01]?\\d\\d?)])\\s*$";

TEST(IdNumbers, EmailPatternAcceptsWhatTheAmbiguousOneAccepted) {
  const zv::Regex before(kAmbiguousEmailPattern);
  const zv::Regex now{std::string(zv::EmailAddressPattern())};
  // The fixed seed makes repeated runs of one build try the same addresses, so a failing one can
  // be reproduced.
  std::mt19937 rng(6346);
  // The small alphabets make dots, dashes and digits meet often at the edges of labels, where two
  // patterns are likeliest to disagree.
  const std::string localChars = "ab+._";
  const std::string domainChars = "aa1_.-";
  const std::string tldChars = "aab1.-";
  auto pick = [&](const std::string& from, int maxLength) {
    // The length runs from 0 to maxLength inclusive, so empty local parts and domains occur too.
    std::string s;
    const int n = int(rng() % (maxLength + 1));
    for (int i = 0; i < n; ++i) s.push_back(from[rng() % from.size()]);
    return s;
  };
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    // Short domains: the ambiguous pattern needs exponential time on the failing ones.
    std::string address = pick(localChars, 4) + (rng() % 8 ? "@" : "") + pick(domainChars, 6);
    if (rng() % 4) address += "." + pick(tldChars, 3);
    if (rng() % 8 == 0) address += "." + pick("ab", 3);
    // The first number runs to 299 and so crosses the limit of 255. The text has three numbers
    // before the random tail, which must supply the fourth, such as .1, for the address to pass.
    if (rng() % 16 == 0) address = "a@[" + std::to_string(rng() % 300) + ".0.1" + pick(".1", 3) + "]";
    if (rng() % 10 == 0) address = " " + address + " ";
    const bool expected = before.IsMatch(address);
    accepted += expected;
    // Stops at the first difference instead of reporting up to 20000 of them.
    ASSERT_EQ(now.IsMatch(address), expected) << "'" << address << "'";
  }
  EXPECT_GT(accepted, 300);  // both sides of the set were exercised
}

TEST(IdNumbers, LongFailingEmailAddressAnswersAtOnce) {
  // A failing domain of 40 characters: the ambiguous pattern runs past the wrapper's limit.
  const std::string address = "jon@" + std::string(40, 'a') + "!";
  // In this pattern nothing at all can match either as an absent dot or as zero dashes, which
  // gives two paths per letter. The domain has no dot and ends in a character that is not allowed,
  // so the paths for 39 letters, about 2 to the power 39, would have to be tried before the match
  // fails. The wrapper throws at its limit and does not report a mere mismatch.
  EXPECT_THROW(zv::Regex(kAmbiguousEmailPattern).IsMatch(address), zv::ERegexLimitError);

  EXPECT_FALSE(zv::ValidSingleEmailAddress(address));
  // The work grows linearly: even a tight limit of a few steps per character is not reached.
  struct Case {
    std::string text;
    bool valid;
  };
  // Long runs of letters, dashes and dots each strain a different repeat in the pattern. The last
  // two rows are valid, so the limit must also suffice for a match that succeeds.
  const Case cases[] = {
      {address, false},
      {"jon@" + std::string(5000, 'a') + "-!", false},
      {std::string(5000, 'a') + "!", false},
      {"a@" + std::string(3000, '-') + "!", false},
      {"a@" + std::string(2000, 'a') + std::string(2000, '.') + "is", false},
      {std::string(3000, 'a') + "@" + std::string(3000, 'b') + ".is", true},
      {"a@a" + std::string(3000, '-') + "a.is", true},
  };
  for (const auto& c : cases) {
    zv::RegexOptions tight;
    // For the 45 characters of the first address this allows 20 * 45 + 100 = 1000 steps; a pattern
    // with quadratic work would exceed it on the rows with thousands.
    tight.MatchLimit = 20 * std::uint32_t(c.text.size()) + 100;
    const zv::Regex now(std::string(zv::EmailAddressPattern()), tight);
    // Starts as the wrong answer, so if IsMatch throws, the comparison below fails too and cannot
    // pass by chance.
    bool valid = !c.valid;
    EXPECT_NO_THROW(valid = now.IsMatch(c.text)) << c.text.substr(0, 20);
    EXPECT_EQ(valid, c.valid) << c.text.substr(0, 20);
    EXPECT_EQ(zv::ValidSingleEmailAddress(c.text), c.valid) << c.text.substr(0, 20);
  }
}

}  // namespace
