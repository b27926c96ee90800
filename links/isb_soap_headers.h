// What every request to the bank passes through on its way out and every fault on its way back:
// the WS-Security user-name token written into the request text, and the entity decoder that
// turns the bank's fault texts back into plain text.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The request with the security header: the wsu and wsse prefixes declared beside the xsi
// declaration, a header with the user name token before the body. The request must use the
// envelope prefix "SOAP-ENV" and declare xsi, as TzvSoapClient writes it. User name and password
// go in as XML text (escaped, blanks kept). Raises Exception "Nauðsynlegt að setja notandanafn og
// lykilorð til að tengjast vefþjónustum." when either is empty or blank; the request is then not
// to be sent.
std::string EditIsbSOAPHeaders(std::string_view soapRequest, std::string_view userName, std::string_view password);

namespace zvdbDefs {

// The text with the bank's entities decoded, in this fixed order, every occurrence, case-sensitive:
// the numeric references of the twenty Icelandic letters, then &quot; &amp; &lt; &gt; &nbsp; (to a
// plain blank), then the named Latin-1 references from &iexcl; to &yuml;. No other numeric reference
// is decoded; so "&amp;lt;" gives "<" and "&amp;#193;" gives "&#193;".
std::string HTMLDecode(std::string_view text);

}  // namespace zvdbDefs

}  // namespace zv
