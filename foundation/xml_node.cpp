/*
 * Parses UTF-8 XML with pugixml and hands out elements that share ownership of the parsed
 * document. CreateXMLNode makes the first node, and FindXMLNode steps down from it one child at a
 * time. A null node answers with empty texts and null children, so lookups can be chained and
 * tested at the end. FirstUndeclaredEntityReference is a separate scan of the raw text, which
 * CreateXMLNode does not run.
 */
#include "foundation/xml_node.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>

#include "foundation/utf8.h"

namespace zv {

EXMLError::~EXMLError() = default;

std::string TzvXMLNode::NodeName() const { return node_ ? pugi::xml_node(node_).name() : ""; }

std::string TzvXMLNode::Text() const { return node_ ? pugi::xml_node(node_).text().get() : ""; }

std::string TzvXMLNode::Attribute(std::string_view name) const {
  // The name is copied into a string because pugixml needs a terminating zero, which a string_view
  // need not have.
  if (!node_) return "";
  return pugi::xml_node(node_).attribute(std::string(name).c_str()).value();
}

TzvXMLNode CreateXMLNode(std::string_view xml) {
  auto doc = std::make_shared<pugi::xml_document>();
  // The default parse skips any document type declaration; entities other than the predefined
  // ones and character references are never expanded.
  pugi::xml_parse_result r = doc->load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  // The parser's byte offset is clamped to the text and turned into a character position counted
  // from 1: offset 3 after "<é" is two characters, so the message names the third.
  if (!r) throw EXMLError("XML-skjalið er ekki vel myndað við " + std::to_string(Utf8Length(xml.substr(0, std::min<size_t>(static_cast<size_t>(std::max<std::ptrdiff_t>(r.offset, 0)), xml.size()))) + 1) + ". staf þess.");
  pugi::xml_node root = doc->document_element();
  if (!root) throw EXMLError("XML-skjalið hefur enga rót");
  TzvXMLNode n;
  // Moving the pointer leaves the document where it is, so `root` stays valid.
  n.doc_ = std::move(doc);
  n.node_ = root.internal_object();
  return n;
}

namespace {

bool IsReference(std::string_view name) {
  if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") return true;
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x';
  // "#xE9" leaves "E9" and "#233" leaves "233"; a capital X is not taken as hexadecimal, so "#XE9"
  // fails on its "X".
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  for (char c : digits)
    if (!(c >= '0' && c <= '9') && !(hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))) return false;
  return true;
}

}  // namespace

size_t FirstUndeclaredEntityReference(std::string_view xml) {
  struct Skip {
    std::string_view Open, Close;
  };
  static constexpr Skip kSkipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  for (size_t i = 0; i < xml.size();) {
    bool skipped = false;
    for (const Skip& s : kSkipped) {
      if (xml.substr(i, s.Open.size()) != s.Open) continue;
      const size_t end = xml.find(s.Close, i + s.Open.size());
      if (end == std::string_view::npos) return std::string_view::npos;  // unclosed: the parser says so
      i = end + s.Close.size();
      skipped = true;
      break;
    }
    // Back to the loop test first, as the skipped section may have ended the text.
    if (skipped) continue;
    if (xml[i] == '&') {
      // The longest reference held is a character reference of a few digits.
      const size_t end = xml.find(';', i + 1);
      if (end == std::string_view::npos || end - i > 12 || !IsReference(xml.substr(i + 1, end - i - 1))) return i;
    }
    ++i;
  }
  return std::string_view::npos;
}

TzvXMLNode FindXMLNode(const TzvXMLNode& node, std::string_view name) {
  TzvXMLNode out;
  if (!node.node_) return out;
  pugi::xml_node child = pugi::xml_node(node.node_).child(std::string(name).c_str());
  if (!child) return out;
  // Sharing the document here lets the child outlive `node`.
  out.doc_ = node.doc_;
  out.node_ = child.internal_object();
  return out;
}

}  // namespace zv
