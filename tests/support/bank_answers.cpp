/*
 * Builds SOAP 1.1 answers by joining strings from the inside out: the answer and the fault each
 * make their own element, and the envelope wraps it. The pieces go in unescaped, so they must
 * already be well-formed XML.
 */
#include "tests/support/bank_answers.h"

namespace zv::test {

std::string SoapEnvelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
         body + "</soap:Body></soap:Envelope>";
}

std::string SoapAnswer(const std::string& ns, const std::string& operation, const std::string& result) {
  // With operation "Foo" and result "1", a FooResult holding 1 sits inside FooResponse.
  return SoapEnvelope("<" + operation + "Response xmlns=\"" + ns + "\"><" + operation + "Result>" + result + "</" +
                      operation + "Result></" + operation + "Response>");
}

std::string SoapFault(const std::string& code, const std::string& text, const std::string& detail) {
  return SoapEnvelope("<soap:Fault><faultcode>" + code + "</faultcode><faultstring>" + text + "</faultstring>" +
                      (detail.empty() ? "" : "<detail>" + detail + "</detail>") + "</soap:Fault>");
}

}  // namespace zv::test
