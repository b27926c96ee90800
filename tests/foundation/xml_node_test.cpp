#include "foundation/xml_node.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(XmlNode, ParseFindAndOwnership) {
  TzvXMLNode child;
  {
    TzvXMLNode root = CreateXMLNode(
        "<?xml version=\"1.0\"?><r a=\"1\"><errorDetail>Villa &amp; meira</errorDetail><x><![CDATA[c]]></x></r>");
    EXPECT_EQ(root.NodeName(), "r");
    EXPECT_EQ(root.Attribute("a"), "1");
    child = FindXMLNode(root, "errorDetail");
    EXPECT_EQ(FindXMLNode(root, "x").Text(), "c");
    EXPECT_TRUE(FindXMLNode(root, "ErrorDetail").IsNull());  // exact name
  }
  EXPECT_EQ(child.Text(), "Villa & meira");  // the document lives on with the node
  EXPECT_TRUE(FindXMLNode(TzvXMLNode(), "a").IsNull());
  EXPECT_THROW(CreateXMLNode("<r><a></r>"), EXMLError);
  EXPECT_THROW(CreateXMLNode(""), EXMLError);
  // A document type declaration is skipped; its entities are never expanded.
  EXPECT_EQ(CreateXMLNode("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>").Text(), "&e;");
}

}  // namespace
}  // namespace zv
