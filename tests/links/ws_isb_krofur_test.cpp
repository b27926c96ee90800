// The claims, statement and publishing services' wire contracts: every message type written,
// read back and written again gives the same text, with every member, nested object and list
// filled; the enumeration texts that are no identifiers; the lists as parameters and results.
#include "links/ws_isb_krofur.h"

#include <gtest/gtest.h>

#include <string>

#include "links/soap_serializer.h"
#include "tests/links/soap_samples.h"
#include "links/ws_isb_greidslur.h"
#include "links/ws_isb_yfirlit.h"

namespace zv::test {
namespace {

// Runs the same trip as the payments test, over types of two services. Both registrations are
// needed, since the table draws on the claims as well as the statement service.
TEST(IsbServiceMessages, EveryTypeRoundTrips) {
  WSIsbkrofur::RegisterTypes();
  WSYfirlit::RegisterTypes();
  struct Case {
    const char* Type;
    size_t Members;
  };
  const Case cases[] = {{"Krofulidur", 2},       {"Krafa", 46},          {"UppreiknudKrafa", 57},
                        {"KrofurGreidsla", 52},  {"Beingreidslubeidni", 9}, {"ReikningsyfirlitFaersla", 10},
                        {"Gengi", 5}};
  for (const Case& c : cases) {
    const TSoapTypeInfo& type = SoapRegistry().Type(c.Type);
    EXPECT_EQ(type.Members.size(), c.Members) << c.Type;
    auto object = type.Create();
    FillSoapObject(*object, type);
    // The root name comes from ElementName() and not from the table, because a key can differ from
    // the wire name: KrofurGreidsla is written as <Greidsla>.
    const std::string xml = SoapObjectToXML(*object, type, type.ElementName());
    auto back = SoapObjectFromXML(xml, type);
    EXPECT_EQ(SoapObjectToXML(*back, type, type.ElementName()), xml) << c.Type;
    // Each member is sought from the start of the text, so this checks that it is written but not
    // in which order.
    for (const TSoapMember& m : type.Members)
      EXPECT_NE(xml.find("<" + m.Name + ">"), std::string::npos) << c.Type << "." << m.Name;
  }
}

// The bank's texts contain letters that the enumerators cannot carry, such as ÓGREIDD for _GREIDD.
// The mapping lives in the registered wire names, and the test follows it in both directions.
TEST(IsbServiceMessages, StatesThatAreNoIdentifiersTravelAsTheirTexts) {
  WSIsbkrofur::RegisterTypes();
  WSIsbkrofur::UppreiknudKrafa answer;
  answer.Stada = WSIsbkrofur::_GREIDD;
  const TSoapTypeInfo& type = SoapRegistry().Type("UppreiknudKrafa");
  const std::string xml = SoapObjectToXML(answer, type, "UppreiknudKrafa");
  EXPECT_NE(xml.find("<Stada>ÓGREIDD</Stada>"), std::string::npos) << xml;
  struct Case {
    const char* Wire;
    WSIsbkrofur::StadaKrofu State;
  };
  // The reading direction, on a message that holds nothing but Stada. The other members may be
  // missing without an error. VILLA stands beside the three accented texts as a value that equals
  // its enumerator.
  for (const Case& c : {Case{"ÓGREIDD", WSIsbkrofur::_GREIDD}, Case{"LÖGFRÆÐIINNHEIMTA", WSIsbkrofur::L_GFR__IINNHEIMTA},
                        Case{"NIÐURFELLD", WSIsbkrofur::NI_URFELLD}, Case{"VILLA", WSIsbkrofur::VILLA}}) {
    auto back = SoapObjectFromXML("<UppreiknudKrafa><Stada>" + std::string(c.Wire) + "</Stada></UppreiknudKrafa>", type);
    EXPECT_EQ(static_cast<WSIsbkrofur::UppreiknudKrafa&>(*back).Stada, c.State) << c.Wire;
  }
  const TSoapEnumInfo& astand = SoapRegistry().Enum("AstandKrofu");
  // AstandKrofu is a second enumeration with the same texts, and its enumerators end in 2 to keep
  // the names apart. Their numeric value is the index into WireNames, so the order of registration
  // must follow the declaration.
  EXPECT_EQ(astand.WireNames.at(WSIsbkrofur::NI_URFELLD2), "NIÐURFELLD");
  EXPECT_EQ(astand.WireNames.at(WSIsbkrofur::_GREIDD2), "ÓGREIDD");
}

TEST(IsbServiceMessages, InterfacesListTheirOperationsAndActions) {
  WSIsbkrofur::RegisterTypes();
  WSYfirlit::RegisterTypes();
  const TSoapInterfaceInfo& claims = SoapRegistry().Interface("KrofurWSSoap");
  // Asserted before the indexes 4, 12 and 17 are used; 17 is the last valid one of the 18
  // operations.
  ASSERT_EQ(claims.Operations.size(), 18u);
  EXPECT_EQ(claims.Operations[4].Name, "StofnaKrofubunka");
  EXPECT_EQ(claims.Operations[17].Name, "SaekjaAllarBeingreidslubeidnaHreyfingar");
  // This operation has no result registered, so a caller has no value to expect from its answer.
  EXPECT_FALSE(claims.Operations[12].HasResult);
  EXPECT_EQ(claims.SOAPAction("FellaKrofu"), std::string(kIsbServiceNamespace) + "/FellaKrofu");
  const TSoapInterfaceInfo& statements = SoapRegistry().Interface("YfirlitWSSoap");
  ASSERT_EQ(statements.Operations.size(), 2u);
  EXPECT_EQ(statements.Operations[0].Params.size(), 7u);
  const TSoapInterfaceInfo& publishing = SoapRegistry().Interface("BirtingakerfiWSSoap");
  EXPECT_EQ(publishing.SOAPAction("SendaSkra"), std::string(kIsbServiceNamespace) + "/SendaSkra");
  // This service has one fixed action: even a name like "Annad" gives SendaSkra. The claims
  // service above builds the action from the operation's name instead.
  EXPECT_EQ(publishing.SOAPAction("Annad"), std::string(kIsbServiceNamespace) + "/SendaSkra");
  // The two services' payment types keep their own members under one wire name.
  EXPECT_EQ(SoapRegistry().Type("KrofurGreidsla").ElementName(), "Greidsla");
  // The payments service registers its type as Greidsla, the claims service as KrofurGreidsla, and
  // both travel as <Greidsla>. Were they to share a key, one registration would stand for both and
  // the counts would be equal.
  EXPECT_NE(SoapRegistry().Type("Greidsla").Members.size(), SoapRegistry().Type("KrofurGreidsla").Members.size());
}

TEST(IsbServiceMessages, ListsTravelAsParametersAndResults) {
  WSIsbkrofur::RegisterTypes();
  const TSoapInterfaceInfo& claims = SoapRegistry().Interface("KrofurWSSoap");
  TArrayOf<WSIsbkrofur::Krafa> krofur;
  krofur.Items.push_back(std::make_unique<WSIsbkrofur::Krafa>());
  krofur.Items.push_back(std::make_unique<WSIsbkrofur::Krafa>());
  krofur.Items[1]->Krofunumer = 9;
  // A list is passed in the third place of the argument, after an empty text and a null object.
  // The parameter's name krofur becomes the holder, and the items inside are named Krafa.
  const std::string request = BuildSoapRequest(claims, claims.Operation("StofnaKrofubunka"), {{"", nullptr, &krofur}});
  EXPECT_NE(request.find("<krofur><Krafa>"), std::string::npos) << request;
  EXPECT_NE(request.find("<Krofunumer>9</Krofunumer>"), std::string::npos);
  // Three Greidsla elements, of which the middle one is nil. A nil item is skipped and not added
  // as an empty object, so two items remain.
  const std::string answer =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<SaekjaGreidslurKrafnaResponse><SaekjaGreidslurKrafnaResult><Greidsla><Krofunumer>5</Krofunumer></Greidsla>"
      "<Greidsla xsi:nil=\"true\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/><Greidsla>"
      "<Bunkanumer>B</Bunkanumer></Greidsla></SaekjaGreidslurKrafnaResult></SaekjaGreidslurKrafnaResponse>"
      "</soap:Body></soap:Envelope>";
  TSoapReply reply = ParseSoapResponse(claims.Operation("SaekjaGreidslurKrafna"), answer);
  ASSERT_EQ(reply.Items.size(), 2u);
  EXPECT_EQ(static_cast<WSIsbkrofur::Greidsla&>(*reply.Items[0]).Krofunumer, 5);
  // Items[1] is the third element of the answer, because the nil one before it left no gap. The
  // cast relies on the list being registered with this service's own payment type.
  EXPECT_EQ(static_cast<WSIsbkrofur::Greidsla&>(*reply.Items[1]).Bunkanumer, "B");
}

}  // namespace
}  // namespace zv::test
