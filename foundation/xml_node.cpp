#include "foundation/xml_node.h"

#include <pugixml.hpp>

namespace zv {

EXMLError::~EXMLError() = default;

std::string TzvXMLNode::NodeName() const { return node_ ? pugi::xml_node(node_).name() : ""; }

std::string TzvXMLNode::Text() const { return node_ ? pugi::xml_node(node_).text().get() : ""; }

std::string TzvXMLNode::Attribute(std::string_view name) const {
  if (!node_) return "";
  return pugi::xml_node(node_).attribute(std::string(name).c_str()).value();
}

TzvXMLNode CreateXMLNode(std::string_view xml) {
  auto doc = std::make_shared<pugi::xml_document>();
  // The default parse skips any document type declaration; entities other than the predefined
  // ones and character references are never expanded.
  pugi::xml_parse_result r = doc->load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) throw EXMLError(std::string("XML parse error: ") + r.description() + " at offset " + std::to_string(r.offset));
  pugi::xml_node root = doc->document_element();
  if (!root) throw EXMLError("XML parse error: no document element");
  TzvXMLNode n;
  n.doc_ = std::move(doc);
  n.node_ = root.internal_object();
  return n;
}

TzvXMLNode FindXMLNode(const TzvXMLNode& node, std::string_view name) {
  TzvXMLNode out;
  if (!node.node_) return out;
  pugi::xml_node child = pugi::xml_node(node.node_).child(std::string(name).c_str());
  if (!child) return out;
  out.doc_ = node.doc_;
  out.node_ = child.internal_object();
  return out;
}

}  // namespace zv
