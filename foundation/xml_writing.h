// XML written for readers outside the system (the bank's services, the collection agency, the
// message logs): which characters a document can carry at all, and the document saved as text in
// its own character set with every other character as a character reference, so that a reader
// gets back every character it was given. Nothing is turned into "?" and nothing is dropped.
#pragma once

#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace zv {

// The first character of a UTF-8 text that no XML 1.0 document can hold, raw or as a reference:
// NUL, the control characters U+0001-U+001F other than tab, line feed and carriage return, and
// U+FFFE and U+FFFF; written "U+0001". A stray byte of malformed UTF-8 is written "\xC3". Empty
// when the text holds none.
std::string FirstCharOutsideXml(std::string_view utf8);

// Raises EConvertError in the system's words, naming `where` (an element, a member) and the
// character, when FirstCharOutsideXml finds one. Called on every text before anything of its
// document is written.
void RequireXmlText(std::string_view utf8, std::string_view where);

// The character sets a document is written in.
enum class TXmlCharset { Utf8, Latin1 };

// The document as text in `charset` (pugixml's `indent` and `flags`). The document must hold its
// characters outside ASCII in texts and attribute values only (element and attribute names of
// ASCII, no comment, CDATA or processing instruction of them): there a character the charset
// lacks is written "&#xHHHH;". A carriage return of a text goes out as "&#13;": raw, every XML
// reader would read it back as a line feed (the writer adds no carriage return of its own).
std::string SaveXmlDocument(const pugi::xml_document& doc, const char* indent, unsigned flags,
                            TXmlCharset charset);

// An XML text kept in the record's code page: it stays UTF-8, and a character Windows-1252
// lacks becomes "&#xHHHH;", which an XML reader reads as the same character (inside a comment or
// CDATA section it is read as written). Malformed UTF-8 is left as it is, for the record to
// refuse.
std::string Win1252XmlText(std::string_view utf8Xml);

}  // namespace zv
