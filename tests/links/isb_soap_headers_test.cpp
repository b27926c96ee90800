// The security header written into every request to the bank, and the decoding of the bank's
// fault texts.
#include <gtest/gtest.h>

#include <string>

#include "foundation/exception.h"
#include "links/isb_soap_headers.h"

namespace zv::test {
namespace {

// Declares neither wsu nor wsse, so a declaration found in the edited text must have been added by
// the edit. Its envelope prefix is SOAP-ENV, which the inserted header has to share.
const std::string kRequest =
    "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body><Op/></SOAP-ENV:Body>"
    "</SOAP-ENV:Envelope>";

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(IsbSoapHeaders, TokenGoesBeforeTheBodyWithItsDeclarations) {
  const std::string edited = EditIsbSOAPHeaders(kRequest, "notandi", "lykill");
  // Exactly one of each is wanted: without a declaration the prefix is unbound, and the same one
  // twice on an element is malformed XML.
  EXPECT_EQ(Count(edited, "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/"
                          "oasis-200401-wss-wssecurity-utility-1.0.xsd\""),
            1u);
  EXPECT_EQ(Count(edited, "xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
                          "oasis-200401-wss-wssecurity-secext-1.0.xsd\""),
            1u);
  // Searched as one piece, so the header must stand directly before the body with nothing in
  // between.
  EXPECT_NE(edited.find("<SOAP-ENV:Header><wsse:Security SOAP-ENV:mustUnderstand=\"1\"><wsse:UsernameToken>"
                        "<wsse:Username>notandi</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/wss/"
                        "2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText\">lykill</wsse:Password>"
                        "</wsse:UsernameToken></wsse:Security></SOAP-ENV:Header><SOAP-ENV:Body><Op/>"),
            std::string::npos)
      << edited;
}

TEST(IsbSoapHeaders, CredentialsAreTextNeverMarkup) {
  struct Case {
    std::string User, Password, UserText, PasswordText;
  };
  // The second name tries to close its element and open another; it must come out as plain text,
  // with the greater-than signs escaped as well.
  const Case cases[] = {
      {"a<b", "x&y", "<wsse:Username>a&lt;b</wsse:Username>", ">x&amp;y</wsse:Password>"},
      {"</wsse:Username><evil/>", "p>", "<wsse:Username>&lt;/wsse:Username&gt;&lt;evil/&gt;</wsse:Username>",
       ">p&gt;</wsse:Password>"},
      // Blanks are kept: the bank decides what they mean.
      {" jon ", " leyni", "<wsse:Username> jon </wsse:Username>", "> leyni</wsse:Password>"},
  };
  for (const Case& c : cases) {
    const std::string edited = EditIsbSOAPHeaders(kRequest, c.User, c.Password);
    EXPECT_NE(edited.find(c.UserText), std::string::npos) << edited;
    EXPECT_NE(edited.find(c.PasswordText), std::string::npos) << edited;
    // The raw tag must not survive anywhere in the request, not only outside the name element.
    EXPECT_EQ(edited.find("<evil/>"), std::string::npos);
  }
}

TEST(IsbSoapHeaders, MissingCredentialsAreRefused) {
  // Text made only of blanks counts as missing, although blanks around a real name are kept. The
  // first entry spells out std::pair and so fixes the type of the others.
  for (auto [user, password] : {std::pair{"   ", "lykill"}, {"jon", ""}, {"", ""}, {"jon", "  "}}) {
    try {
      EditIsbSOAPHeaders(kRequest, user, password);
      // Without this a call that raised nothing would pass unnoticed. It records the failure and
      // lets the remaining pairs run.
      ADD_FAILURE() << "accepted '" << user << "' / '" << password << "'";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Nauðsynlegt að setja notandanafn og lykilorð til að tengjast vefþjónustum.");
    }
  }
}

TEST(IsbSoapHeaders, EntitiesDecodeInTheirFixedOrder) {
  struct Case {
    const char* Text;
    const char* Decoded;
  };
  // Each step runs once over the whole text, so the order shows. "&amp;lt;" becomes "&lt;" and
  // then "<", while "&amp;#193;" becomes "&#193;" too late for the numeric step. Of the numeric
  // references here, 193, 254 and 208 are decoded, and 60 and 160 are left alone.
  const Case cases[] = {
      {"&amp;lt;", "<"},           // the ampersand step runs before the less-than step
      {"&amp;#193;", "&#193;"},    // the numeric step runs first
      {"&#60;", "&#60;"},          // no other numeric reference
      {"&#160;", "&#160;"},
      {"&#193;&#254;&#208;", "ÁþÐ"},
      {"&quot;a&quot; &gt; b&nbsp;c", "\"a\" > b c"},
      {"&iexcl;&Agrave;&eth;&yuml;&THORN;", "¡ÀðÿÞ"},
      {"Villa &Amp; engin", "Villa &Amp; engin"},  // case-sensitive
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(zvdbDefs::HTMLDecode(c.Text), c.Decoded) << c.Text;
}

}  // namespace
}  // namespace zv::test
