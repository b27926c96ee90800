// The payments service's wire contract: every registered message type survives the way to XML and
// back with every member filled, in the registered order, and the request envelope of an operation
// is what the bank expects.
#include <gtest/gtest.h>

#include <string>

#include "links/soap_serializer.h"
#include "tests/links/soap_samples.h"
#include "links/ws_isb_greidslur.h"

namespace zv::test {
namespace {

using namespace WSIsbGreidslur;

// These names serve both as registry keys and as root element names, since they carry no prefix. A
// type added to the service gets its round trip by being named here.
const char* const kTypes[] = {"Greidsla", "Greidslusedill", "CGiro", "AbGiro", "Millifaersla", "Greidslubunki",
                              "CGiroSvar", "AbGiroSvar", "MillifaerslaSvar", "GreidslusedillSvar",
                              "Greidslubunkasvar", "OgreiddKrafa", "OgreiddurGirosedill", "OgreittSkuldabref",
                              "OgreiddurVixill", "OgreiddirReikningarSvar"};

TEST(PaymentsContract, EveryTypeRoundTrips) {
  // Each test of this fixture registers the types itself, so it can run alone or in any order.
  // Repeated calls must leave the registry as it was; the exact member and operation counts below
  // would otherwise fail.
  RegisterTypes();
  for (const char* name : kTypes) {
    SCOPED_TRACE(name);
    const TSoapTypeInfo& type = SoapRegistry().Type(name);
    EXPECT_EQ(type.Namespace, kIsbServiceNamespace);
    auto original = type.Create();
    FillSoapObject(*original, type);
    const std::string xml = SoapObjectToXML(*original, type, name);
    // Every member is written, in the registered order.
    size_t at = 0;
    for (const TSoapMember& m : type.Members) {
      // The tag is sought with its closing bracket, so a member's element must come without
      // attributes or a namespace of its own. It also keeps a name from matching a longer one that
      // begins the same way.
      size_t found = xml.find("<" + m.Name + ">", at);
      ASSERT_NE(found, std::string::npos) << m.Name;
      at = found;
    }
    auto back = SoapObjectFromXML(xml, type);
    // The second text is compared with the first, so a value that is written but not read back
    // shows up as a difference.
    EXPECT_EQ(SoapObjectToXML(*back, type, name), xml);
  }
}

TEST(PaymentsContract, MemberCountsAndListsAreRegistered) {
  RegisterTypes();
  struct Case {
    const char* Type;
    size_t Members;
  };
  const Case cases[] = {{"Greidsla", 8},     {"Greidslusedill", 12},     {"CGiro", 14},
                        {"AbGiro", 11},      {"Millifaersla", 14},       {"Greidslubunki", 11},
                        {"CGiroSvar", 17},   {"GreidslusedillSvar", 20}, {"Greidslubunkasvar", 6},
                        {"OgreiddKrafa", 27}, {"OgreittSkuldabref", 28}, {"OgreiddurVixill", 19}};
  // Exact numbers, because the round trip fills and checks just what is registered and would not
  // miss a forgotten member.
  for (const Case& c : cases) EXPECT_EQ(SoapRegistry().Type(c.Type).Members.size(), c.Members) << c.Type;
  for (const char* list : {"ArrayOfGreidslusedill", "ArrayOfCGiro", "ArrayOfAbGiro", "ArrayOfMillifaersla",
                           "ArrayOfCGiroSvar", "ArrayOfAbGiroSvar", "ArrayOfMillifaerslaSvar",
                           "ArrayOfGreidslusedillSvar", "ArrayOfOgreiddKrafa", "ArrayOfOgreiddurGirosedill",
                           "ArrayOfOgreittSkuldabref", "ArrayOfOgreiddurVixill"})
    EXPECT_NE(SoapRegistry().FindArray(list), nullptr) << list;
  const TSoapInterfaceInfo& service = SoapRegistry().Interface("GreidslurWSSoap");
  // Asserted because index 6 is read next; ErReikningurTil has to be the seventh and last
  // operation.
  ASSERT_EQ(service.Operations.size(), 7u);
  EXPECT_EQ(service.Operations[6].Name, "ErReikningurTil");
  // The action is the service namespace, a slash and the name of the operation.
  EXPECT_EQ(service.SOAPAction("ErReikningurTil"), std::string(kIsbServiceNamespace) + "/ErReikningurTil");
}

TEST(PaymentsContract, ReceiverReceiptTravelsUnderItsWireName) {
  RegisterTypes();
  Millifaersla m;
  // The enumerator is EKKI_SENDA2, but the bank's text is EKKI_SENDA. The digit exists only in the
  // C++ name, so the wire text has to come from the registered names and not from the identifier.
  m.KvittunMottakanda = EKKI_SENDA2;
  const TSoapTypeInfo& type = SoapRegistry().Type("Millifaersla");
  const std::string xml = SoapObjectToXML(m, type, "Millifaersla");
  EXPECT_NE(xml.find("<KvittunMottakanda>EKKI_SENDA</KvittunMottakanda>"), std::string::npos) << xml;
  auto back = SoapObjectFromXML(xml, type);
  EXPECT_EQ(static_cast<Millifaersla&>(*back).KvittunMottakanda, EKKI_SENDA2);
  // Unassigned decimals and dates are left out; an unknown wire name is refused.
  EXPECT_EQ(xml.find("<Upphaed>"), std::string::npos);
  std::string bad = xml;
  // The 12 characters are the ten of EKKI_SENDA and the two brackets around them. Just one letter
  // changes and the XML stays well formed, so the exception must come from converting the value
  // and not from parsing.
  bad.replace(bad.find(">EKKI_SENDA<"), 12, ">EKKI_SENDX<");
  EXPECT_THROW(SoapObjectFromXML(bad, type), EConvertError);
}

TEST(PaymentsContract, RequestEnvelopeAndAnswers) {
  RegisterTypes();
  const TSoapInterfaceInfo& service = SoapRegistry().Interface("GreidslurWSSoap");
  const TSoapOperation& op = service.Operation("ErReikningurTil");
  // Arguments are matched to the registered parameters by position: the first text becomes banki,
  // the second hofudbok and so on. Swapping two of them would give a valid request with wrong
  // values.
  const std::string request = BuildSoapRequest(service, op, {{"111"}, {"26"}, {"1234"}, {"1203894569"}});
  EXPECT_NE(request.find("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""),
            std::string::npos);
  EXPECT_NE(request.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos);
  EXPECT_NE(request.find("<SOAP-ENV:Body><ErReikningurTil xmlns=\"" + std::string(kIsbServiceNamespace) +
                         "\"><banki>111</banki><hofudbok>26</hofudbok><reikningsnumer>1234</reikningsnumer>"
                         "<kennitala>1203894569</kennitala></ErReikningurTil></SOAP-ENV:Body>"),
            std::string::npos)
      << request;
  // One argument for four parameters is refused when the request is built, so a short list does
  // not turn into an envelope with missing elements.
  EXPECT_THROW(BuildSoapRequest(service, op, {{"111"}}), Exception);

  struct Case {
    std::string Body;
    bool Present;
    std::string Text;
  };
  // The first answer uses a prefix and a foreign namespace, the second has neither and lacks the
  // result element. Present tells such a missing result from one that is there; Text is empty in
  // that case.
  const Case cases[] = {
      {"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ErReikningurTilResponse "
       "xmlns=\"x\"><ErReikningurTilResult>true</ErReikningurTilResult></ErReikningurTilResponse></soap:Body>"
       "</soap:Envelope>",
       true, "true"},
      {"<Envelope><Body><ErReikningurTilResponse/></Body></Envelope>", false, ""},
  };
  for (const Case& c : cases) {
    TSoapReply reply = ParseSoapResponse(op, c.Body);
    EXPECT_EQ(reply.Present, c.Present);
    EXPECT_EQ(reply.Text, c.Text);
  }
  try {
    // The fault text is decoded exactly once: "&amp;lt;" becomes "&lt;" and must not go on to
    // become "<". FaultDetail keeps the markup inside <detail> as it is, without the detail
    // element itself.
    ParseSoapResponse(op, "<s:Envelope xmlns:s=\"e\"><s:Body><s:Fault><faultcode>s:Client</faultcode>"
                          "<faultstring>Villa &amp;lt;</faultstring><detail><villa><errorDetail>A</errorDetail>"
                          "</villa></detail></s:Fault></s:Body></s:Envelope>");
    // Reached only if the call returned normally; without this line a fault that goes unnoticed
    // would let the test pass.
    ADD_FAILURE() << "no fault raised";
  } catch (const ESOAPFault& f) {
    EXPECT_EQ(f.Message, "Villa &lt;");
    EXPECT_EQ(f.FaultDetail, "<villa><errorDetail>A</errorDetail></villa>");
  }
  // This text is not well formed, as html is not closed, while the next one is valid XML without
  // an envelope. Both have to raise an exception, so an error page in place of an answer is not
  // taken for an empty result.
  EXPECT_THROW(ParseSoapResponse(op, "<html><body>Error</body>"), Exception);
  EXPECT_THROW(ParseSoapResponse(op, "<html/>"), Exception);
}

}  // namespace
}  // namespace zv::test
