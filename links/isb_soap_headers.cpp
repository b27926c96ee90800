/*
 * Splices the WS-Security user-name token into an outgoing request and decodes entities in texts,
 * both by plain text replacement without parsing the XML. EditIsbSOAPHeaders finds its places by
 * exact strings, the xsi declaration and the opening body tag, so the request must spell them just
 * as they are spelled here. HTMLDecode is a chain of replacements in which each step works on the
 * output of the one before, which makes their order part of the result. Nothing is kept between
 * calls.
 */
#include "links/isb_soap_headers.h"

#include "foundation/exception.h"
#include "foundation/utf8.h"

namespace zv {

namespace {

constexpr std::string_view kXsiDeclaration = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
constexpr std::string_view kWsuDeclaration =
    "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\"";
constexpr std::string_view kWsseDeclaration =
    "xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\"";
constexpr std::string_view kPasswordTextType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText";

// Scans the input once, left to right, and does not search inserted text again, so "to" may
// contain "from", as it does for the xsi declaration. An empty "from" would match at the same
// place forever, hence the early return.
std::string ReplaceEvery(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size()) {
    out.append(text, start, at - start);
    out.append(to);
  }
  out.append(text, start, std::string::npos);
  return out;
}

// Credentials are text inside elements: a "<" or "&" in them must not end or open markup.
std::string XmlText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // Each input character is handled once, so the ampersand of a written escape is not escaped
  // again: "a<b&c" becomes "a&lt;b&amp;c". Quotes may stay because the text goes between tags, not
  // into an attribute.
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Only the space character counts as blank; a tab makes the text non-blank.
bool BlankOrEmpty(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The named references of the Latin-1 characters 0xA1 to 0xFF, in code-point order.
constexpr const char* kLatin1Names[] = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
    "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
    "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
    "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
// HTMLDecode indexes the table by code point minus 0xA1, so a missing name would shift all later
// ones. For example, 0xE1 gives index 64, "aacute".
static_assert(sizeof(kLatin1Names) / sizeof(kLatin1Names[0]) == 0xFF - 0xA1 + 1);

constexpr char32_t kIcelandicLetters[] = {U'Á', U'Æ', U'É', U'Í', U'Ð', U'Ó', U'Ö', U'Ú', U'Ý', U'Þ',
                                          U'á', U'æ', U'é', U'í', U'ð', U'ó', U'ö', U'ú', U'ý', U'þ'};

std::string Utf8Of(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

}  // namespace

std::string EditIsbSOAPHeaders(std::string_view soapRequest, std::string_view userName, std::string_view password) {
  std::string request = ReplaceEvery(std::string(soapRequest), kXsiDeclaration,
                                     std::string(kXsiDeclaration) + " " + std::string(kWsuDeclaration));
  if (BlankOrEmpty(userName) || BlankOrEmpty(password))
    throw Exception("Nauðsynlegt að setja notandanafn og lykilorð til að tengjast vefþjónustum.");
  const std::string p = "SOAP-ENV";
  std::string header = "<" + p + ":Header>" + "<wsse:Security " + p + ":mustUnderstand=\"1\">" +
                       "<wsse:UsernameToken>" + "<wsse:Username>" + XmlText(userName) + "</wsse:Username>" +
                       "<wsse:Password Type=\"" + std::string(kPasswordTextType) + "\">" + XmlText(password) +
                       "</wsse:Password>" + "</wsse:UsernameToken>" + "</wsse:Security>" + "</" + p + ":Header>" +
                       "<" + p + ":Body>";
  // The replaced body tag is written again at the end of the header text; otherwise the request
  // would lose it.
  request = ReplaceEvery(std::move(request), "<" + p + ":Body>", header);
  // The xsi declaration survived the first replacement and serves as the anchor again, so the
  // declarations end up in the order xsi, wsse, wsu.
  return ReplaceEvery(std::move(request), kXsiDeclaration,
                      std::string(kXsiDeclaration) + " " + std::string(kWsseDeclaration));
}

namespace zvdbDefs {

std::string HTMLDecode(std::string_view text) {
  std::string out(text);
  if (out.find('&') == std::string::npos) return out;
  for (char32_t c : kIcelandicLetters)
    out = ReplaceEvery(std::move(out), "&#" + std::to_string(static_cast<uint32_t>(c)) + ";", Utf8Of(c));
  out = ReplaceEvery(std::move(out), "&quot;", "\"");
  out = ReplaceEvery(std::move(out), "&amp;", "&");
  out = ReplaceEvery(std::move(out), "&lt;", "<");
  out = ReplaceEvery(std::move(out), "&gt;", ">");
  out = ReplaceEvery(std::move(out), "&nbsp;", " ");
  // Because &amp; is already decoded, doubly escaped names are resolved too: "&amp;aacute;" is
  // "&aacute;" by now and ends as "á". The range starts at 0xA1 because 0xA0, the no-break space,
  // is handled above.
  for (char32_t c = 0xA1; c <= 0xFF; ++c)
    out = ReplaceEvery(std::move(out), "&" + std::string(kLatin1Names[c - 0xA1]) + ";", Utf8Of(c));
  return out;
}

}  // namespace zvdbDefs

}  // namespace zv
