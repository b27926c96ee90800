// Digit strings and ASCII case folding: tables of texts.
#include "foundation/ascii_text.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(AsciiText, DigitStrings) {
  const struct {
    const char* Text;
    bool Digits;
  } cases[] = {{"0", true},   {"0123456789", true}, {"", false},   {" 12", false}, {"12 ", false},
               {"-1", false}, {"+1", false},        {"1.5", false}, {"1a", false},  {"١٢", false}};
  for (const auto& c : cases) EXPECT_EQ(IsDigitString(c.Text), c.Digits) << '"' << c.Text << '"';
}

TEST(AsciiText, FoldsOnlyTheAsciiLetters) {
  const struct {
    const char* Text;
    const char* Lower;
    const char* Upper;
  } cases[] = {
      {"", "", ""},
      {"GlTrans.Dat", "gltrans.dat", "GLTRANS.DAT"},
      {"Ágú.", "Ágú.", "ÁGú."},  // the Icelandic letters are left as they are
      {"a-Z_9@[`{", "a-z_9@[`{", "A-Z_9@[`{"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiLower(c.Text), c.Lower) << c.Text;
    EXPECT_EQ(AsciiUpper(c.Text), c.Upper) << c.Text;
  }
}

}  // namespace
}  // namespace zv
