// XML for outside readers: every text the document can carry comes back from the written text,
// in UTF-8 and in ISO-8859-1; the others are refused in words before anything is written.
#include "foundation/xml_writing.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "foundation/exception.h"
#include "foundation/win1252.h"
#include "tests/support/outside_letters.h"

namespace zv {
namespace {

// The element's text and its attribute's value as an XML reader reads the written document.
std::pair<std::string, std::string> ReadBack(const std::string& written) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_buffer(written.data(), written.size())) << written;
  pugi::xml_node a = doc.child("a");
  return {a.child_value(), a.attribute("v").value()};
}

TEST(XmlWriting, EveryLetterComesBackInEitherCharsetOrIsRefused) {
  for (const test::TOutsideLetters& l : test::OutsideLetters()) {
    EXPECT_EQ(FirstCharOutsideXml(l.Text).empty(), l.XmlCarries) << l.Name;
    if (!l.XmlCarries) {
      try {
        RequireXmlText(l.Text, "description");
        ADD_FAILURE() << l.Name << " was not refused";
      } catch (const EConvertError& e) {
        EXPECT_NE(e.Message.find("description"), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find("XML"), std::string::npos) << e.Message;
      }
      continue;
    }
    EXPECT_NO_THROW(RequireXmlText(l.Text, "description")) << l.Name;
    for (TXmlCharset charset : {TXmlCharset::Utf8, TXmlCharset::Latin1}) {
      pugi::xml_document doc;
      pugi::xml_node decl = doc.append_child(pugi::node_declaration);
      decl.append_attribute("version") = "1.0";
      decl.append_attribute("encoding") = charset == TXmlCharset::Latin1 ? "iso-8859-1" : "utf-8";
      pugi::xml_node a = doc.append_child("a");
      a.append_attribute("v") = l.Text.c_str();
      a.text().set(l.Text.c_str());
      const std::string written = SaveXmlDocument(doc, "  ", pugi::format_indent, charset);
      EXPECT_EQ(written.find('?', written.find("?>") + 2), std::string::npos) << l.Name << ": " << written;
      if (charset == TXmlCharset::Latin1)
        for (unsigned char c : written.substr(written.find("?>"))) EXPECT_LT(c, 0x100u);
      const auto [text, value] = ReadBack(written);
      EXPECT_EQ(text, l.Text) << l.Name << ": " << written;
      // An attribute's line breaks and tab are normalised to blanks by every reader; the letters
      // are kept.
      if (l.Text.find_first_of("\r\n\t") == std::string::npos) EXPECT_EQ(value, l.Text) << l.Name;
    }
  }
  EXPECT_EQ(FirstCharOutsideXml(std::string("a\0", 2)), "U+0000");
  EXPECT_EQ(FirstCharOutsideXml("\x1f"), "U+001F");
  EXPECT_EQ(FirstCharOutsideXml("a\xc3"), "\\xC3");
}

TEST(XmlWriting, TheRecordCodePageFormKeepsEveryLetterAsAReference) {
  for (const test::TOutsideLetters& l : test::OutsideLetters()) {
    if (!l.XmlCarries || l.Text.find_first_of("<&") != std::string::npos) continue;
    const std::string kept = Win1252XmlText(l.Text);
    EXPECT_EQ(FirstCharOutsideWin1252(kept), "") << l.Name;
    pugi::xml_document doc;
    const std::string xml = "<a>" + kept + "</a>";
    ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_eol, pugi::encoding_utf8));
    std::string expected = l.Text;
    // A raw carriage return is read as a line feed by every reader: the log keeps the message as
    // it came.
    for (size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.erase(at, 1);
    for (char& c : expected)
      if (c == '\r') c = '\n';
    EXPECT_EQ(doc.child("a").child_value(), expected) << l.Name;
  }
  EXPECT_EQ(Win1252XmlText("\xe2\x82\xac \xc5\x81"), "\xe2\x82\xac &#x141;") << "the euro sign fits the code page";
}

}  // namespace
}  // namespace zv
