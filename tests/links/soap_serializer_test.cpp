// The scalar kinds of the SOAP client on a message type of the test's own: their wire texts both
// ways, the texts each refuses, a member carried as the element's text, an optional enumeration
// a piece of XML carried unchanged and a wrapped list whose items bear a name of their own.
#include "links/soap_serializer.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <string>

#include "foundation/exception.h"
#include "tests/support/outside_letters.h"

namespace zv::test {
namespace {

// The values follow the order of the wire names registered for the enumeration, Red being 0.
enum class TColour : int { Red, Green };

// One member for each way of carrying a value that these tests need. It holds a list of its own
// type, so nested items run through the same members without a second class.
class Scalars : public TRemotable {
public:
  std::string Unit;
  int64_t Long = 0;
  uint32_t Unsigned = 0;
  double Double = 0;
  TSoapBytes Bytes;
  std::unique_ptr<TXSDate> Date;
  // Keeps "never assigned" apart from an assigned first value, which a plain enumeration could not
  // do.
  TSoapOptional<TColour> Colour;
  std::unique_ptr<TXMLFragment> Extra;
  TSoapOptional<int32_t> Count;
  TArrayOf<Scalars> Parts;
  std::string Value;
};

// Registers the type on first use and returns the registry's entry. The registry is shared by the
// whole process and several tests call this, so the once flag keeps the registration from running
// again.
const TSoapTypeInfo& ScalarsType() {
  static std::once_flag once;
  std::call_once(once, [] {
    SoapRegistry().RegisterEnum({"test::Colour", "urn:test", {"Red", "Green"}});
    SoapRegistry().RegisterArray({"test::ArrayOfScalars", "urn:test", "test::Scalars"});
    TSoapTypeInfo info;
    info.Name = "test::Scalars";
    info.XmlName = "Scalars";
    info.Namespace = "urn:test";
    info.Create = &CreateRemotable<Scalars>;
    // The order here is the order on the wire. Members marked as attributes go into the start tag
    // wherever they stand in the list, which is why count can come after the elements.
    info.Members = {SoapMember<&Scalars::Unit>("unit").AsAttribute(), SoapMember<&Scalars::Long>("Long"),
                    SoapMember<&Scalars::Unsigned>("Unsigned"),        SoapMember<&Scalars::Double>("Double"),
                    SoapMember<&Scalars::Bytes>("Bytes"),              SoapMember<&Scalars::Date>("Date"),
                    SoapMember<&Scalars::Colour>("Colour", "test::Colour"), SoapMember<&Scalars::Extra>("Extra"),
                    SoapMember<&Scalars::Count>("count").AsAttribute(),
                    SoapMember<&Scalars::Parts>("Parts", "test::ArrayOfScalars").WithItemName("part"),
                    SoapMember<&Scalars::Value>("Value").AsText()};
    SoapRegistry().RegisterType(std::move(info));
  });
  return SoapRegistry().Type("test::Scalars");
}

TEST(SoapScalars, EveryKindRoundTrips) {
  const TSoapTypeInfo& type = ScalarsType();
  Scalars s;
  s.Unit = "kr";
  // One beyond 2^53 in magnitude, which a double cannot hold: a detour through floating point
  // would change the last digit.
  s.Long = -9007199254740993;
  s.Unsigned = 4294967295u;
  s.Double = 0.1;
  // The trailing zero byte must count as data. Five bytes give eight characters with one padding
  // sign.
  s.Bytes = {0xde, 0xad, 0xbe, 0xef, 0x00};
  s.Date = std::make_unique<TXSDate>();
  s.Date->XSToNative("2024-02-29");
  s.Extra = std::make_unique<TXMLFragment>();
  s.Extra->XML = "<a x=\"1\">þ<b/></a>";
  s.Value = "30 <&> 5";
  // The item has only its unit set, so it shows what defaults look like: plain numbers are written
  // as 0 and empty bytes as an empty element, while the unset date, fragment, optional members and
  // empty list leave no trace.
  s.Parts.Items.push_back(std::make_unique<Scalars>());
  s.Parts.Items[0]->Unit = "m";
  const std::string xml = SoapObjectToXML(s, type, "Scalars");
  EXPECT_EQ(
      xml,
      "<Scalars xmlns=\"urn:test\" unit=\"kr\"><Long>-9007199254740993</Long><Unsigned>4294967295</Unsigned>"
      "<Double>0.1</Double><Bytes>3q2+7wA=</Bytes><Date>2024-02-29</Date><Extra><a x=\"1\">þ<b/></a></Extra>"
      "<Parts><part unit=\"m\"><Long>0</Long><Unsigned>0</Unsigned><Double>0</Double><Bytes></Bytes></part></Parts>"
      "30 &lt;&amp;&gt; 5</Scalars>")
      << "an optional enumeration and number never assigned are left out";
  auto back = SoapObjectFromXML(xml, type);
  const auto& r = static_cast<const Scalars&>(*back);
  EXPECT_EQ(r.Long, s.Long);
  EXPECT_EQ(r.Unsigned, s.Unsigned);
  EXPECT_EQ(r.Double, 0.1);
  EXPECT_EQ(r.Bytes, s.Bytes);
  EXPECT_FALSE(r.Colour.Specified());
  EXPECT_FALSE(r.Count.Specified());
  EXPECT_EQ(r.Value, s.Value);
  ASSERT_EQ(r.Parts.Count(), 1u);
  EXPECT_EQ(r.Parts.Items[0]->Unit, "m");
  // Writing the object read back also covers the date and the fragment, which are not compared one
  // by one above.
  EXPECT_EQ(SoapObjectToXML(r, type, "Scalars"), xml);

  // Red and 0 equal the values an untouched member would hold, so only the act of assigning can
  // make them appear on the wire.
  s.Colour = TColour::Red;
  s.Count = 0;
  const std::string assigned = SoapObjectToXML(s, type, "Scalars");
  EXPECT_NE(assigned.find("unit=\"kr\" count=\"0\">"), std::string::npos) << assigned;
  EXPECT_NE(assigned.find("<Colour>Red</Colour>"), std::string::npos) << assigned;
  auto again = SoapObjectFromXML(assigned, type);
  EXPECT_TRUE(static_cast<const Scalars&>(*again).Colour.Specified());
}

// A reader of XML turns every line end it meets into a line feed: a carriage return in a text
// survives only as a character reference, in an element, an attribute and a member carried as text.
TEST(SoapScalars, CarriageReturnsInTextsRoundTrip) {
  const TSoapTypeInfo& type = ScalarsType();
  // Covers a lone carriage return, the pair with a line feed, and runs of both, where merging or
  // dropping a single character would change the text.
  for (const char* text : {"a\rb", "a\r\nb", "\r", "a\nb\r\n", "\r\r\n\n"}) {
    Scalars s;
    s.Unit = text;
    s.Value = text;
    s.Parts.Items.push_back(std::make_unique<Scalars>());
    s.Parts.Items[0]->Value = text;
    const std::string xml = SoapObjectToXML(s, type, "Scalars");
    auto back = SoapObjectFromXML(xml, type);
    const auto& r = static_cast<const Scalars&>(*back);
    EXPECT_EQ(r.Unit, text) << xml;
    EXPECT_EQ(r.Value, text) << xml;
    ASSERT_EQ(r.Parts.Count(), 1u);
    EXPECT_EQ(r.Parts.Items[0]->Value, text) << xml;
  }
}

// Every message type writes its texts through one serializer: each letter comes back from the
// message as it was given, in an attribute, an element, a member carried as text and a request's
// parameter; a text no XML message can carry is refused naming its member before anything is
// sent, where "nul\0inside" went out as "nul" and a control character as "&#01;".
TEST(SoapScalars, EveryLetterComesBackOrIsRefusedNamingItsMember) {
  const TSoapTypeInfo& type = ScalarsType();
  TSoapInterfaceInfo service;
  service.Name = "Test";
  service.Namespace = "urn:test";
  TSoapOperation operation;
  operation.Name = "Send";
  operation.Params.emplace_back();
  operation.Params[0].Name = "note";
  for (const TOutsideLetters& l : OutsideLetters()) {
    // Put stores the text in one spot of the object and Get reads it from the same spot, so the
    // loop below treats all places alike. Member is the name a refusal must mention.
    struct Place {
      const char* Member;
      std::function<void(Scalars&)> Put;
      std::function<std::string(const Scalars&)> Get;
    };
    const Place places[] = {
        {"unit", [&](Scalars& s) { s.Unit = l.Text; }, [](const Scalars& s) { return s.Unit; }},
        {"Value", [&](Scalars& s) { s.Value = l.Text; }, [](const Scalars& s) { return s.Value; }},
        {"Value",
         [&](Scalars& s) {
           s.Parts.Items.push_back(std::make_unique<Scalars>());
           // The text sits one level down, yet the refusal must still name the inner member. If
           // the item is lost, the getter returns a marker instead of indexing an empty list.
           s.Parts.Items[0]->Value = l.Text;
         },
         [](const Scalars& s) { return s.Parts.Count() == 1 ? s.Parts.Items[0]->Value : std::string("(none)"); }},
    };
    for (const Place& p : places) {
      Scalars s;
      p.Put(s);
      std::string xml;
      try {
        xml = SoapObjectToXML(s, type, "Scalars");
      } catch (const EConvertError& e) {
        // A refusal is right only for a text XML cannot carry. The check after the catch covers
        // the opposite case, so neither a needless refusal nor a silent write passes.
        EXPECT_FALSE(l.XmlCarries) << l.Name << ": " << e.Message;
        EXPECT_NE(e.Message.find(p.Member), std::string::npos) << e.Message;
        continue;
      }
      ASSERT_TRUE(l.XmlCarries) << l.Name << " was written: " << xml;
      auto back = SoapObjectFromXML(xml, type);
      EXPECT_EQ(p.Get(static_cast<const Scalars&>(*back)), l.Text) << l.Name << ": " << xml;
    }
    std::string request;
    try {
      // The single value pairs with the operation's only parameter, note.
      request = BuildSoapRequest(service, operation, {{l.Text}});
    } catch (const EConvertError& e) {
      EXPECT_FALSE(l.XmlCarries) << l.Name;
      EXPECT_NE(e.Message.find("note"), std::string::npos) << e.Message;
      continue;
    }
    ASSERT_TRUE(l.XmlCarries) << l.Name << " was sent: " << request;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(request.data(), request.size())) << request;
    // Steps from the root element to its first child and that one's first child, which holds the
    // parameters. Parsing with pugixml directly checks the request without relying on the client's
    // own reader.
    EXPECT_EQ(std::string(doc.first_child().first_child().first_child().child_value("note")), l.Text) << request;
  }
}

TEST(SoapScalars, WireTextsBothWaysAndRefusals) {
  struct Good {
    const char* Text;
    std::string Written;
    std::string (*Convert)(std::string_view);
  };
  // Each converter reads a text and writes the value again, so one comparison checks both
  // directions. Having no captures, the lambdas fit the plain function pointers in the tables.
  auto lng = [](std::string_view t) { return SoapLongText(SoapTextToLong(t)); };
  auto uns = [](std::string_view t) { return SoapUnsignedText(SoapTextToUnsigned(t)); };
  auto dbl = [](std::string_view t) { return SoapDoubleText(SoapTextToDouble(t)); };
  auto b64 = [](std::string_view t) { return SoapBase64Text(SoapTextToBase64(t)); };
  auto num = [](std::string_view t) { return SoapIntText(SoapTextToInt(t)); };
  // Input may be looser than output: surrounding white space, a plus sign, an exponent and line
  // breaks inside base64 are read but not written back. For instance "1.5E3" comes out as "1500".
  const Good good[] = {
      {" +42\n", "42", num},          {"-2147483648", "-2147483648", num},
      {"9223372036854775807", "9223372036854775807", lng}, {"+0", "0", uns},
      {"1.5E3", "1500", dbl},         {"-INF", "-INF", dbl},
      {"NaN", "NaN", dbl},            {"AQI=", "AQI=", b64},
      {"AQID\r\nBA==", "AQIDBA==", b64}, {"", "", b64},
  };
  for (const Good& g : good) EXPECT_EQ(g.Convert(g.Text), g.Written) << g.Text;
  struct Bad {
    const char* Text;
    std::string (*Convert)(std::string_view);
  };
  // Includes the first value past each integer limit, such as 4294967296 for the unsigned kind.
  // Infinity must be in capitals, and base64 needs its padding: "AQI" is refused where "AQI=" is
  // read. An empty text is no number, though it is valid as empty base64.
  const Bad bad[] = {{"+-5", num},   {"2147483648", num}, {"0x10", num}, {"9223372036854775808", lng},
                     {"-1", uns},    {"4294967296", uns}, {"inf", dbl},  {"1e", dbl},
                     {"", dbl},      {"abc", b64},        {"A=BC", b64}, {"AQI", b64}};
  for (const Bad& b : bad) EXPECT_THROW(b.Convert(b.Text), EConvertError) << b.Text;
  // NaN never equals itself, so it needs isnan rather than a comparison.
  EXPECT_TRUE(std::isnan(SoapTextToDouble("NaN")));
  EXPECT_EQ(SoapDoubleText(std::numeric_limits<double>::infinity()), "INF");
}

TEST(SoapScalars, MalformedXmlMemberIsRefusedWhenWritten) {
  Scalars s;
  s.Extra = std::make_unique<TXMLFragment>();
  // The element is never closed. A fragment goes into the message as markup, not as escaped text,
  // so writing it unchecked would break the message around it.
  s.Extra->XML = "<a>";
  EXPECT_THROW(SoapObjectToXML(s, ScalarsType(), "Scalars"), Exception);
}

}  // namespace
}  // namespace zv::test
