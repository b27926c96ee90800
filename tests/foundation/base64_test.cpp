// The one Base64 coder: strict decoding as a table of texts, and encoding back and forth.
#include "foundation/base64.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"

namespace zv {
namespace {

TEST(Base64, DecodesStrictly) {
  struct Case {
    const char* Text;
    const char* Bytes;  // nullptr: refused
  } cases[] = {
      {"", ""},
      {"TQ==", "M"},
      {"TWE=", "Ma"},
      {"TWFu", "Man"},
      {" TW\tFu\r\nTQ==\n", "ManM"},  // blanks and line breaks anywhere
      {"TR==", nullptr},               // stray bits after the last byte
      {"TWF=", nullptr},               // stray bits after the second byte
      {"TWF", nullptr},                // no whole group
      {"TQ=A", nullptr},               // padding inside
      {"TQ==TWFu", nullptr},           // padding before the last group
      {"T===", nullptr},
      {"====", nullptr},
      {"T-Fu", nullptr},               // outside the alphabet
      {"TW_u", nullptr},
  };
  for (const Case& c : cases) {
    if (c.Bytes != nullptr)
      EXPECT_EQ(DecodeBase64(c.Text), c.Bytes) << c.Text;
    else
      EXPECT_THROW(DecodeBase64(c.Text), EConvertError) << c.Text;
  }
}

TEST(Base64, RefusesMoreThanTheCapWithTheCallersText) {
  EXPECT_EQ(DecodeBase64("TWFu", 3), "Man");
  try {
    DecodeBase64("TWFuTWFu", 5, "too much");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "too much");
  }
  EXPECT_THROW(DecodeBase64("TWFuTQ==", 3), EConvertError);
}

TEST(Base64, EncodesAndDecodesEveryLengthBackAndForth) {
  const struct {
    std::string Bytes;
    const char* Text;
  } cases[] = {{"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {std::string("\xff\x00\xfe", 3), "/wD+"}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBase64(c.Bytes), c.Text);
    EXPECT_EQ(DecodeBase64(c.Text), c.Bytes);
  }
}

}  // namespace
}  // namespace zv
