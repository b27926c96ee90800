// A parsed XML document held through one of its elements: the document lives as long as any node
// taken from it. Parsing never loads a DTD or an external entity.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/exception.h"

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace zv {

// Raised by CreateXMLNode for text that is not well-formed XML.
class EXMLError : public Exception {
public:
  using Exception::Exception;
  ~EXMLError() override;
};

// An element of a parsed document, or none. Copies share the document. Not thread-safe.
class TzvXMLNode {
public:
  TzvXMLNode() = default;
  bool IsNull() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }
  // The element's name; "" for none.
  std::string NodeName() const;
  // The text of the element's first text or CDATA child; "" for none.
  std::string Text() const;
  // The value of an attribute; "" when the element has none of that name.
  std::string Attribute(std::string_view name) const;
  // For callers that walk the document further with the XML library itself.
  pugi::xml_node_struct* Raw() const { return node_; }

private:
  friend TzvXMLNode CreateXMLNode(std::string_view xml);
  friend TzvXMLNode FindXMLNode(const TzvXMLNode& node, std::string_view name);
  std::shared_ptr<pugi::xml_document> doc_;
  pugi::xml_node_struct* node_ = nullptr;
};

// The document element of a new document (version "1.0") parsed from the text. Throws EXMLError
// with the parser's reason and offset for malformed text.
TzvXMLNode CreateXMLNode(std::string_view xml);

// The first child element of that exact name, or a null node (also for a null node).
TzvXMLNode FindXMLNode(const TzvXMLNode& node, std::string_view name);

// The offset of the first "&" in the text that begins no reference a document without a DTD may
// hold: one of the five predefined entities (&amp; &lt; &gt; &quot; &apos;) or a character
// reference (&#233; &#xE9;). Comments, CDATA sections and processing instructions are passed
// over. npos when there is none. A parser that knows no other entity keeps such a reference as
// literal text ("&xxe;"): the document is not well-formed and is to be refused, not read.
size_t FirstUndeclaredEntityReference(std::string_view xml);

}  // namespace zv
