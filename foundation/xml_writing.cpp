/*
 * Checks and writes XML text for character sets that cannot hold every character. SaveXmlDocument
 * works in two stages: pugixml saves the document as UTF-8 in memory, then WithReferences goes
 * over the result and writes what the charset lacks as numeric references. Win1252XmlText does a
 * similar pass over finished XML but leaves it in UTF-8. References cannot carry the characters
 * XML itself forbids, so RequireXmlText has to be called on the texts before the document is
 * built.
 */
#include "foundation/xml_writing.h"

#include <pugixml.hpp>

#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"

namespace zv {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool AllowedInXml(char32_t cp) {
  if (cp < 0x20) return cp == U'\t' || cp == U'\n' || cp == U'\r';
  return cp != 0xFFFE && cp != 0xFFFF;
}

// Digits are found lowest first and not padded: U+20AC gives "&#x20AC;" and U+0141 gives
// "&#x141;".
void AppendReference(std::string& out, char32_t cp) {
  std::string digits;
  for (char32_t v = cp; v != 0 || digits.empty(); v /= 16) digits.insert(digits.begin(), kHex[v % 16]);
  out += "&#x" + digits + ";";
}

std::string CodePointName(char32_t cp) {
  std::string digits;
  // Padded to at least four digits, so 1 gives "U+0001", while U+1F600 keeps its five.
  for (char32_t v = cp; v != 0 || digits.size() < 4; v /= 16) digits.insert(digits.begin(), kHex[v % 16]);
  return "U+" + digits;
}

// The text with every character `keep` refuses written as a reference; a kept character goes
// through `append`. Malformed UTF-8 goes through byte by byte when `strict` is false.
template <class Keep, class Append>
std::string WithReferences(std::string_view utf8, Keep keep, Append append, bool strict) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // ASCII never reaches `keep`. Markup and the references pugixml wrote pass through here
    // untouched; escaping them again would spoil the document.
    if (b < 0x80) {
      if (b == '\r')
        out += "&#13;";
      else
        out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    char32_t cp;
    const size_t n = DecodeUtf8(utf8, i, cp);
    if (n == 0) {
      // The position is a byte offset from 0 in the saved text, not a character count.
      if (strict) throw EConvertError(zvFormatString("XML-skjalið er ekki gilt UTF-8 við bæti %s", {std::to_string(i)}, 0));
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    if (keep(cp))
      append(out, utf8.substr(i, n), cp);
    else
      AppendReference(out, cp);
    i += n;
  }
  return out;
}

// pugixml may deliver the document in several pieces; they are joined here so that decoding sees
// whole characters.
struct StringWriter : pugi::xml_writer {
  std::string Text;
  void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::string FirstCharOutsideXml(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      if (!AllowedInXml(b)) return CodePointName(b);
      ++i;
      continue;
    }
    char32_t cp;
    const size_t n = DecodeUtf8(utf8, i, cp);
    if (n == 0) return std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    if (!AllowedInXml(cp)) return CodePointName(cp);
    i += n;
  }
  return {};
}

void RequireXmlText(std::string_view utf8, std::string_view where) {
  const std::string refused = FirstCharOutsideXml(utf8);
  if (refused.empty()) return;
  throw EConvertError(zvFormatString("Textinn í %s geymir stafinn %s sem XML-skjal getur ekki borið; ekkert var skrifað.",
                                     {std::string(where), refused}, 0));
}

std::string SaveXmlDocument(const pugi::xml_document& doc, const char* indent, unsigned flags,
                            TXmlCharset charset) {
  StringWriter w;
  // Saved as UTF-8 for either charset, since WithReferences decodes UTF-8.
  doc.save(w, indent, flags, pugi::encoding_utf8);
  // Every character is kept here, so a carriage return is the one thing that changes.
  if (charset == TXmlCharset::Utf8)
    return WithReferences(
        w.Text, [](char32_t) { return true; },
        [](std::string& out, std::string_view bytes, char32_t) { out.append(bytes); }, false);
  // Up to U+00FF the code point is the Latin-1 byte, so "é" becomes 0xE9. This pass is strict,
  // because a stray byte copied through would read as some other Latin-1 letter.
  return WithReferences(
      w.Text, [](char32_t cp) { return cp <= 0xFF; },
      [](std::string& out, std::string_view, char32_t cp) { out.push_back(static_cast<char>(cp)); }, true);
}

std::string Win1252XmlText(std::string_view utf8Xml) {
  std::string out;
  out.reserve(utf8Xml.size());
  for (size_t i = 0; i < utf8Xml.size();) {
    char32_t cp;
    // Zero stands for ASCII and for malformed bytes alike; both are copied one byte at a time.
    const size_t n = static_cast<unsigned char>(utf8Xml[i]) < 0x80 ? 0 : DecodeUtf8(utf8Xml, i, cp);
    unsigned char byte;
    // `byte` is thrown away, as the call just asks whether the character fits: "é" stays two UTF-8
    // bytes, U+0141 becomes "&#x141;".
    if (n != 0 && !CodePointToWin1252(cp, byte)) {
      AppendReference(out, cp);
      i += n;
    } else {
      const size_t take = n == 0 ? 1 : n;
      out.append(utf8Xml.substr(i, take));
      i += take;
    }
  }
  return out;
}

}  // namespace zv
