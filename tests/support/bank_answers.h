// SOAP answers as the bank's services write them, for the tests of the bank's systems.
#pragma once

#include <functional>
#include <string>

namespace zv::test {

// The whole envelope around a body.
std::string SoapEnvelope(const std::string& body);
// The answer of an operation of the bank's namespace holding its result element's content.
std::string SoapAnswer(const std::string& ns, const std::string& operation, const std::string& result);
// A fault with the code, string and (when not empty) the detail's inner XML.
std::string SoapFault(const std::string& code, const std::string& text, const std::string& detail);
// The message of what the call raises; "(no error)" when it raises nothing.
std::string ErrorOf(const std::function<void()>& call);

}  // namespace zv::test
