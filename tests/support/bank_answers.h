// SOAP answers as the bank's services write them, for the tests of the bank's systems.
#pragma once

#include <string>
#include <string_view>

namespace zv::test {

// The whole envelope around a body.
std::string SoapEnvelope(const std::string& body);
// The answer of an operation of the bank's namespace holding its result element's content.
std::string SoapAnswer(const std::string& ns, const std::string& operation, const std::string& result);
// A fault with the code, string and (when not empty) the detail's inner XML.
std::string SoapFault(const std::string& code, const std::string& text, const std::string& detail);
// What the bank's tests show for a call that raised nothing (RaisedMessage's second argument).
inline constexpr std::string_view kNoError = "(no error)";

}  // namespace zv::test
