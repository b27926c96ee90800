// The claim types of the online-banking standard, the tax-return service with the annual accounts'
// data-contract types, and the document services: registered when the program starts, every type
// written, read back and written again unchanged, the wire forms of their edge cases (lists of
// texts and numbers, nil elements, element text and attributes), and one request per interface.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "links/soap_serializer.h"
#include "links/ws_document_services.h"
#include "links/ws_icelandic_online_banking.h"
#include "links/ws_tax_return.h"
#include "tests/links/soap_samples.h"

namespace zv::test {
namespace {

// The tables below hold references to these strings, and the expected texts are built from them.
// They stay alive for the whole program, as those references require.
const std::string kClaims = iobs::IobsNamespace("/2005/12/01/Claims");
const std::string kClaimTypes = iobs::IobsNamespace("/2005/12/01/ClaimTypes");
const std::string kCommonTypes = iobs::IobsNamespace("/2005/12/01/CommonTypes");
const std::string kPaymentTypes = iobs::IobsNamespace("/2005/12/01/PaymentTypes");
const std::string kFramtal = framtal::FramtalNamespace();
const std::string kArsreikningar = framtal::ArsreikningarNamespace();
const std::string kExtra = docservices::ServicesExtraNamespace();
const std::string kEDocTypes = docservices::EDocTypesNamespace();
const std::string kAccountsTypes = docservices::AccountsTypesNamespace();
const std::string kBirtingur = docservices::BirtingurNamespace();
// A nil element written outside an envelope has to declare the xsi prefix itself. Inside a request
// the envelope has already declared it, and then only xsi:nil="true" is written.
const std::string kNil = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"";

// Takes the full registry key, prefix included, because the types here come from three groups:
// iobs, framtal and docservices. The root element is the type's wire name, so "iobs::Claim2" is
// written as <Claim>.
std::string ToXML(const TRemotable& object, const std::string& type) {
  const TSoapTypeInfo& info = SoapRegistry().Type(type);
  return SoapObjectToXML(object, info, info.ElementName());
}

// The root type is chosen by the caller's key and not found from the XML, so the text must be of
// the type that is named. This is what lets callers cast the result to that class.
std::unique_ptr<TRemotable> FromXML(const std::string& xml, const std::string& type) {
  return SoapObjectFromXML(xml, SoapRegistry().Type(type));
}

std::string PublicServicesEnvelope(const std::string& body) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + body +
         "</soap:Body></soap:Envelope>";
}

// The value is taken from text instead of a double, so its digits are kept as written: "350.50"
// goes out as 350.50 and not as 350.5.
std::unique_ptr<TXSDecimal> Decimal(const char* text) {
  auto d = std::make_unique<TXSDecimal>();
  d->XSToNative(text);
  return d;
}

std::unique_ptr<TXSDate> Date(const char* text) {
  auto d = std::make_unique<TXSDate>();
  d->XSToNative(text);
  return d;
}

TEST(PublicServiceMessages, RegisteredWhenTheProgramStarts) {
  // No registration call here: the start-up unit of the data layer made them.
  const TSoapRegistry& registry = SoapRegistry();
  struct Interface {
    const char* Name;
    const std::string& Namespace;
    size_t Operations;
    const char* FirstOperation;
    const char* LastOperation;
    // The action of LastOperation. It is written out in full because the services do not share one
    // pattern.
    std::string LastAction;
  };
  const Interface interfaces[] = {
      {"IcelandicOnlineBankingClaimsSoap",
       kClaims,
       10,
       "CreateClaims",
       "QueryPayments",
       "http://IcelandicOnlineBanking/2005/12/01/QueryPayments"},
      {"ThjonusturSoap",
       kFramtal,
       26,
       "SkilaFramtaliStr",
       "SaekjaSkattumdaemi",
       "www.rsk.is/framtal/SaekjaSkattumdaemi"},
      {"UploadEDocumentServiceSoap",
       kExtra,
       1,
       "UploadEDocument",
       "UploadEDocument",
       "http://IcelandicOnlineBanking/2005/12/01/Upload"},
      {"AccountsServiceSoap",
       kExtra,
       1,
       "AccountExists",
       "AccountExists",
       "http://IcelandicOnlineBanking/2005/12/01/AccountExists"},
      {"BirtingurSoap",
       kBirtingur,
       1,
       "SendDocument",
       "SendDocument",
       "http://www.kaupthing.is/Netbanki/Services/Birtingur/SendDocument"},
  };
  for (const Interface& i : interfaces) {
    SCOPED_TRACE(i.Name);
    const TSoapInterfaceInfo& service = registry.Interface(i.Name);
    EXPECT_EQ(service.Namespace, i.Namespace);
    EXPECT_EQ(service.Encoding, "utf-8");
    // front() and back() below need a list that is not empty, so a wrong count ends the test here.
    ASSERT_EQ(service.Operations.size(), i.Operations);
    EXPECT_EQ(service.Operations.front().Name, i.FirstOperation);
    EXPECT_EQ(service.Operations.back().Name, i.LastOperation);
    EXPECT_EQ(service.SOAPAction(i.LastOperation), i.LastAction);
  }
  // The tax-return answers come under names of their own.
  const TSoapInterfaceInfo& framtal = registry.Interface("ThjonusturSoap");
  // The answer element of these operations cannot be derived from the operation's name, so it has
  // to be registered: SkilaFramtali is answered under SvarSkil.
  EXPECT_EQ(framtal.Operation("SkilaFramtali").Result.Name, "SvarSkil");
  EXPECT_EQ(framtal.Operation("AthugaSkilrikiOgTengilid").Result.TypeName, "framtal::SvarInfoAthugaSkilriki");
  EXPECT_EQ(framtal.Operation("SvorVidSpurningum").Params.size(), 13u);
  // ItemName names the elements within the list parameter; the SendaFrestlista request below shows
  // them inside <Frestlisti>.
  EXPECT_EQ(framtal.Operation("SendaFrestlista").Params[0].ItemName, "FrestlistiKennitala");
  // The parameter itself lies in the namespace of the annual accounts while its operation is in
  // that of the tax service. It is the fourth one, hence the object in the fourth place of the
  // request below.
  EXPECT_EQ(framtal.Operation("SkilaArsreikningaskraArsreikningi").Params[3].Namespace, kArsreikningar);
  // The sibling operation takes its fourth parameter as bytes in base64 instead of as an object,
  // so the two calls are not interchangeable although their names are close.
  EXPECT_EQ(framtal.Operation("SkilaSkattalegumArsreikningi").Params[3].Kind, TSoapKind::Base64);

  struct Enum {
    const char* Name;
    const std::string& Namespace;
    const char* XmlName;
    std::vector<std::string> Values;
  };
  // The lists are compared whole and in order. Since an enumerator's position selects its text,
  // two swapped names would send a wrong but valid value, which nothing but such a comparison
  // would notice.
  const Enum enums[] = {
      {"iobs::ReferenceDate", kClaimTypes, "ReferenceDate", {"DueDate", "FinalDueDate"}},
      {"iobs::DefaultInterestRule",
       kClaimTypes,
       "DefaultInterestRule",
       {"NoDefaultInterest", "DefaultInterestAmount", "DefaultInterestAmountAndDefaultCharge"}},
      {"iobs::ReferenceRate",
       kClaimTypes,
       "ReferenceRate",
       {"ExchangeRate", "NoteRate", "CentralBankMidRate", "CentralBankStatutoryRate"}},
      {"iobs::PaymentRate", kClaimTypes, "PaymentRate", {"DueDateRate", "PaymentDateRate"}},
      {"iobs::ClaimStatus",
       kClaimTypes,
       "ClaimStatus",
       {"Unpaid", "Paid", "Cancelled", "SecondaryCollection", "LegalCollection"}},
      {"iobs::PaymentType", kClaimTypes, "PaymentType", {"Complete", "Partial", "Refund"}},
      {"iobs::PrintInformation",
       kClaimTypes,
       "PrintInformation",
       {"NoInformation", "Print", "DirectPaymentClaim", "InternetBankingClaim"}},
      {"iobs::BatchStatus2",
       kClaimTypes,
       "BatchStatus",
       {"InProgress", "Completed", "CompletedWithErrors", "NotConfirmed"}},
      {"iobs::DateSpanReferenceDate",
       kClaimTypes,
       "DateSpanReferenceDate",
       {"DueDate", "FinalDueDate", "CancellationDate", "CreationDate"}},
      {"framtal::LoginStadaEnum",
       kFramtal,
       "LoginStadaEnum",
       {"Othekkt", "EkkiStofnad", "Stofnad", "Skilad", "FluttIHorpu"}},
      {"framtal::EnumTegundKennitolu", kFramtal, "EnumTegundKennitolu", {"Logadili", "LogadiliStor"}},
  };
  for (const Enum& e : enums) {
    SCOPED_TRACE(e.Name);
    const TSoapEnumInfo& info = registry.Enum(e.Name);
    EXPECT_EQ(info.Namespace, e.Namespace);
    EXPECT_EQ(info.XmlName, e.XmlName);
    EXPECT_EQ(info.WireNames, e.Values);
  }
  // The payments' six-valued batch status keeps its name beside the claims' own.
  EXPECT_EQ(registry.Enum("iobs::BatchStatus").Namespace, kPaymentTypes);

  struct Simple {
    const char* Name;
    const std::string& Namespace;
    const char* XmlName;
    TSoapKind Kind;
  };
  // Type2 and Reference2 have keys that differ from their wire names, so XmlName has to be set for
  // them. iobs::Reference is a separate type in the common namespace. The two XmlFragment entries
  // carry markup, not text to be escaped.
  const Simple simples[] = {
      {"iobs::SpecialCode", kClaimTypes, "", TSoapKind::String},
      {"iobs::Type2", kClaimTypes, "Type", TSoapKind::String},
      {"iobs::Parameters", kClaimTypes, "", TSoapKind::String},
      {"iobs::Text", kClaimTypes, "", TSoapKind::String},
      {"iobs::Comment", kClaimTypes, "", TSoapKind::String},
      {"iobs::Identifier", kClaimTypes, "", TSoapKind::String},
      {"iobs::Reference2", kClaimTypes, "Reference", TSoapKind::String},
      {"iobs::CustomerNumber", kClaimTypes, "", TSoapKind::String},
      {"iobs::Reference", kCommonTypes, "", TSoapKind::String},
      {"framtal::xmlAritun", kFramtal, "xmlAritun", TSoapKind::XmlFragment},
      {"framtal::XmlFramtal", kFramtal, "XmlFramtal", TSoapKind::XmlFragment},
  };
  for (const Simple& s : simples) {
    SCOPED_TRACE(s.Name);
    const TSoapSimpleTypeInfo* info = registry.FindSimpleType(s.Name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Namespace, s.Namespace);
    EXPECT_EQ(info->XmlName, s.XmlName);
    EXPECT_EQ(info->Kind, s.Kind);
  }

  struct List {
    const char* Name;
    const std::string& Namespace;
    const char* Item;
    TSoapKind ItemKind;
  };
  // For lists of objects the item is the registry key of a class. For lists of simple values it is
  // the bare name of the item element, such as anyType or long, and ItemKind tells how the content
  // is converted.
  const List lists[] = {
      {"iobs::ClaimCollection", kClaimTypes, "iobs::Claim2", TSoapKind::Object},
      {"iobs::ClaimKeyCollection", kClaimTypes, "iobs::ClaimKey2", TSoapKind::Object},
      {"iobs::Array_Of_ItemRow", kClaimTypes, "iobs::ItemRow", TSoapKind::Object},
      {"iobs::Array_Of_Comment", kClaimTypes, "Comment", TSoapKind::String},
      {"iobs::Array_Of_ClaimResult", kClaimTypes, "iobs::ClaimResult", TSoapKind::Object},
      {"iobs::Array_Of_ClaimError", kClaimTypes, "iobs::ClaimError", TSoapKind::Object},
      {"iobs::Array_Of_Payment", kClaimTypes, "iobs::Payment2", TSoapKind::Object},
      {"iobs::Array_Of_ClaimInfo", kClaimTypes, "iobs::ClaimInfo", TSoapKind::Object},
      {"framtal::ArrayOfAnyType", kFramtal, "anyType", TSoapKind::String},
      {"framtal::ArrayOfLong", kFramtal, "long", TSoapKind::Long},
      {"framtal::ArrayOfKeyValuePairOfStringString",
       kFramtal,
       "framtal::KeyValuePairOfStringString",
       TSoapKind::Object},
      {"framtal::ArrayOfAritun_skattumdaemiInfo", kFramtal, "framtal::aritun_skattumdaemiInfo", TSoapKind::Object},
      {"framtal::ArrayOfAritun_sveitarfelagInfo", kFramtal, "framtal::aritun_sveitarfelagInfo", TSoapKind::Object},
      {"framtal::ArrayOfSkilFramtalaInfo", kFramtal, "framtal::SkilFramtalaInfo", TSoapKind::Object},
      {"framtal::ArrayOfFrestlistiKennitala", kFramtal, "framtal::FrestlistiKennitala", TSoapKind::Object},
      {"framtal::ArrayOfFrestlistiElement", kFramtal, "framtal::FrestlistiElement", TSoapKind::Object},
      {"framtal::ArrayOfBarn", kFramtal, "framtal::Barn", TSoapKind::Object},
      {"framtal::ArrayOfCsEigendurErlendir", kArsreikningar, "framtal::csEigendurErlendir", TSoapKind::Object},
      {"framtal::ArrayOfCsEigendurInnlendir", kArsreikningar, "framtal::csEigendurInnlendir", TSoapKind::Object},
      {"framtal::ArrayOfCsFramkvaemdastjorarInnlendir",
       kArsreikningar,
       "framtal::csFramkvaemdastjorarInnlendir",
       TSoapKind::Object},
      {"framtal::ArrayOfCsDotturfelogErlend", kArsreikningar, "framtal::csDotturfelogErlend", TSoapKind::Object},
      {"framtal::ArrayOfCsDotturfelogInnlend", kArsreikningar, "framtal::csDotturfelogInnlend", TSoapKind::Object},
      {"framtal::ArrayOfCsHluthafarErlendir", kArsreikningar, "framtal::csHluthafarErlendir", TSoapKind::Object},
      {"framtal::ArrayOfCsHluthafarInnlendir", kArsreikningar, "framtal::csHluthafarInnlendir", TSoapKind::Object},
      {"framtal::ArrayOfCsSkodunarmennInnlendir",
       kArsreikningar,
       "framtal::csSkodunarmennInnlendir",
       TSoapKind::Object},
      {"framtal::ArrayOfCsStjornarmennErlendir", kArsreikningar, "framtal::csStjornarmennErlendir", TSoapKind::Object},
      {"framtal::ArrayOfCsStjornarmennInnlendir",
       kArsreikningar,
       "framtal::csStjornarmennInnlendir",
       TSoapKind::Object},
  };
  for (const List& l : lists) {
    SCOPED_TRACE(l.Name);
    const TSoapArrayInfo& info = registry.Array(l.Name);
    EXPECT_EQ(info.Namespace, l.Namespace);
    EXPECT_EQ(info.ElementType, l.Item);
    EXPECT_EQ(info.ItemKind, l.ItemKind);
  }
  // The digit separates C++ classes whose schema names collide or come twice. It has to disappear
  // on the wire, so each of these keys is checked for its plain element name.
  EXPECT_EQ(registry.Type("iobs::Payment2").ElementName(), "Payment");
  EXPECT_EQ(registry.Type("iobs::Claim2").ElementName(), "Claim");
  EXPECT_EQ(registry.Type("framtal::Einstaklingur2").ElementName(), "Einstaklingur");
  // The response is the body itself and therefore literal, while accountInfo is an ordinary type
  // used inside a message. Marking the wrong one would change the shape of the envelope.
  EXPECT_TRUE(registry.Type("docservices::AccountExistsResponse").LiteralParam);
  EXPECT_FALSE(registry.Type("docservices::accountInfo").LiteralParam);
}

// Every type with every member filled: optional, nillable, attribute, element-text and list members.
TEST(PublicServiceMessages, EveryTypeRoundTrips) {
  struct Case {
    const char* Type;
    size_t Members;  // its base's included
    const std::string& Namespace;
  };
  // Claim and Claim2 have 20 members each and are listed separately, because both keys are
  // registered. KeyValuePairOfStringString and UploadEDocumentResponse have none: for them the
  // trip covers just the root element.
  const Case cases[] = {
      {"iobs::ClaimKey", 3, kClaimTypes},
      {"iobs::NoticeAndPaymentFee", 2, kClaimTypes},
      {"iobs::DateRestrictedCharge", 3, kClaimTypes},
      {"iobs::DiscountCharge", 4, kClaimTypes},
      {"iobs::DiscountOrDefaultChargeBase", 2, kClaimTypes},
      {"iobs::DefaultInterest", 3, kClaimTypes},
      {"iobs::CurrencyInformation", 3, kClaimTypes},
      {"iobs::BillPresentmentSystem", 2, kClaimTypes},
      {"iobs::ItemRow", 2, kClaimTypes},
      {"iobs::Claim", 20, kClaimTypes},
      {"iobs::ClaimInfo", 29, kClaimTypes},
      {"iobs::CurrencyExchangeRate", 2, kClaimTypes},
      {"iobs::Payment2", 25, kClaimTypes},
      {"iobs::ClaimError", 2, kClaimTypes},
      {"iobs::ClaimResult", 2, kClaimTypes},
      {"iobs::PaymentsQuery", 7, kClaimTypes},
      {"iobs::ClaimsQueryDateSpan", 3, kClaimTypes},
      {"iobs::ClaimsQuery", 7, kClaimTypes},
      {"iobs::Printing", 4, kClaimTypes},
      {"iobs::ClaimOperationResult", 4, kClaimTypes},
      {"iobs::QueryPaymentsResult", 2, kClaimTypes},
      {"iobs::QueryClaimsResult", 2, kClaimTypes},
      {"iobs::Claim2", 20, kClaimTypes},
      {"iobs::ClaimKey2", 3, kClaimTypes},
      {"iobs::Key", 3, kClaimTypes},
      {"framtal::SvarInfoSkil", 11, kFramtal},
      {"framtal::SvarInfoVilluprofun", 9, kFramtal},
      {"framtal::SvarInfoSaekjaSkilmala", 3, kFramtal},
      {"framtal::SvarInfoStadfestaSkilmala", 3, kFramtal},
      {"framtal::SvarInfoSaekjaForskraningu", 4, kFramtal},
      {"framtal::SvarInfoAthugaTengingu", 4, kFramtal},
      {"framtal::SvarInfoAthugaSkilriki", 4, kFramtal},
      {"framtal::SvarInfoSendaFrestlista", 4, kFramtal},
      {"framtal::SvarInfoSaekjaVeflykilFrestlista", 4, kFramtal},
      {"framtal::SvarInfoSaekjaFramtalPDF", 3, kFramtal},
      {"framtal::SvarInfoSaekjaSkilFramtala", 3, kFramtal},
      {"framtal::SvarInfoSaekjaSkilFramteljanda", 4, kFramtal},
      {"framtal::SvarInfoSaekjaAritunarupplysingar", 5, kFramtal},
      {"framtal::SvarInfoSaekjaSamanburdSkilaOgFrestlista", 4, kFramtal},
      {"framtal::SvarInfoSkilaSkattalegumArsreikningi", 4, kFramtal},
      {"framtal::SvarInfoUtreikningurEinstaklinga", 5, kFramtal},
      {"framtal::SvarInfoSpurningar", 8, kFramtal},
      {"framtal::SvarInfoSpurningarSvor", 8, kFramtal},
      {"framtal::SvarInfoSkilaArsreikningaskraArsreikningi", 4, kFramtal},
      {"framtal::SvarInfoFaGrunnArsreikningArsreikningaskra", 4, kFramtal},
      {"framtal::SvarInfoHefurSkiladArsreikningaskraArsreikningi", 4, kFramtal},
      {"framtal::SvarInfoOskaSamskottunar", 4, kFramtal},
      {"framtal::SvarInfoSkattumdaemi", 4, kFramtal},
      {"framtal::Einstaklingsframtal", 3, kFramtal},
      {"framtal::Einstaklingur2", 22, kFramtal},
      {"framtal::Maki", 10, kFramtal},
      {"framtal::Barn", 3, kFramtal},
      {"framtal::Barnaframtal", 9, kFramtal},
      {"framtal::Logadilaframtal", 16, kFramtal},
      {"framtal::FrestlistiKennitala", 4, kFramtal},
      {"framtal::FrestlistiElement", 3, kFramtal},
      {"framtal::SkilFramtalaInfo", 3, kFramtal},
      {"framtal::aritun_skattumdaemiInfo", 8, kFramtal},
      {"framtal::aritun_sveitarfelagInfo", 2, kFramtal},
      {"framtal::KeyValuePairOfStringString", 0, kFramtal},
      {"framtal::csArsreikningur", 12, kArsreikningar},
      {"framtal::csReikningur", 10, kArsreikningar},
      {"framtal::csFylgiskjal", 4, kArsreikningar},
      {"framtal::csEigendurErlendir", 1, kArsreikningar},
      {"framtal::csEigendurInnlendir", 2, kArsreikningar},
      {"framtal::csFramkvaemdastjorarInnlendir", 2, kArsreikningar},
      {"framtal::csStjornarmennErlendir", 1, kArsreikningar},
      {"framtal::csStjornarmennInnlendir", 2, kArsreikningar},
      {"framtal::csSkodunarmennInnlendir", 2, kArsreikningar},
      {"framtal::csHluthafarErlendir", 3, kArsreikningar},
      {"framtal::csHluthafarInnlendir", 3, kArsreikningar},
      {"framtal::csDotturfelogErlend", 3, kArsreikningar},
      {"framtal::csDotturfelogInnlend", 3, kArsreikningar},
      {"docservices::UploadEDocumentRequest", 1, kExtra},
      {"docservices::UploadEDocumentResponse", 0, kExtra},
      {"docservices::EDocumentInfo", 4, kEDocTypes},
      {"docservices::AccountExistsRequest", 1, kExtra},
      {"docservices::AccountExistsResponse", 1, kExtra},
      {"docservices::accountInfo", 2, kAccountsTypes},
      {"docservices::birtingur_main", 2, kBirtingur},
  };
  // Guards the table itself. A row removed by mistake would otherwise go unnoticed, since the loop
  // tests whatever is left.
  EXPECT_EQ(std::size(cases), 80u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type);
    const TSoapTypeInfo& type = SoapRegistry().Type(c.Type);
    // The number is checked first because the rest of the loop looks only at registered members
    // and would pass with one of them forgotten.
    EXPECT_EQ(type.Members.size(), c.Members);
    EXPECT_EQ(type.Namespace, c.Namespace);
    auto object = type.Create();
    FillSoapObject(*object, type);
    const std::string xml = ToXML(*object, c.Type);
    size_t at = 0;
    for (const TSoapMember& m : type.Members) {
      if (m.Form == TSoapForm::Attribute) {
        // Attributes must stand in the root's start tag, before the first '>'. If one is missing,
        // find returns npos, which is larger than any position, and the check fails.
        EXPECT_LT(xml.find(" " + m.Name + "=\""), xml.find('>')) << m.Name;
        continue;
      }
      // The content of the type's own element has no tag to look for. DiscountOrDefaultChargeBase
      // has its amount in this form and Days as an attribute, so for that type no element is
      // sought at all and the round trip does the checking.
      if (m.Form == TSoapForm::Text) continue;
      // Searching from the last hit makes the loop check the registered order as well. The tag is
      // left open because a member in another namespace declares it after the name.
      size_t found = xml.find("<" + m.Name, at);
      ASSERT_NE(found, std::string::npos) << m.Name << " in " << xml;
      at = found;
    }
    // Looks through the whole text, nested objects included. A nil left anywhere would mean that
    // the filling missed a member, and the round trip would then prove less than it claims.
    EXPECT_EQ(xml.find("nil"), std::string::npos) << "every nillable member holds a value";
    auto back = FromXML(xml, c.Type);
    EXPECT_EQ(ToXML(*back, c.Type), xml);
  }
}

// Whole texts of the edge cases: each written as given, then read back and written again unchanged.
TEST(PublicServiceMessages, EdgeCasesOnTheWire) {
  struct Case {
    const char* Name;
    const char* Type;
    std::function<std::unique_ptr<TRemotable>()> Make;
    // The complete expected text, not a fragment, so an extra element or a namespace declared
    // twice fails the case as well.
    std::string Text;
  };
  // The flag decides whether hlutur is assigned at all. The two shareholders made with it differ
  // in this point, to show that an unassigned number is left out and not sent as zero.
  auto shareholder = [](const char* id, bool share) {
    auto h = std::make_unique<framtal::csHluthafarInnlendir>();
    if (share) h->hlutur = 12.5;
    h->kennitala = id;
    h->nafn = "Hluthafi";
    return h;
  };
  // Only three members are set. The others that claimBody lists, such as Identifier and the two
  // flags, appear with their default values because they are not optional.
  auto claimInfo = [](const char* payor) {
    auto c = std::make_unique<iobs::ClaimInfo>();
    c->PayorID = payor;
    c->Status = iobs::ClaimStatus::Cancelled;
    c->TotalAmountDue = Decimal("1500");
    return c;
  };
  // The text of one such claim, with {} in place of the payor. It has to list the written members
  // in registered order and must be changed together with claimInfo.
  const std::string claimBody =
      "<PayorID>{}</PayorID><Identifier></Identifier><Reference></Reference><PermitOutOfSequencePayment>false"
      "</PermitOutOfSequencePayment><IsPartialPaymentAllowed>false</IsPartialPaymentAllowed><Status>Cancelled"
      "</Status><TotalAmountDue>1500</TotalAmountDue>";
  // Works on a copy and replaces the two characters of the placeholder, so claimBody can be used
  // again for the next claim.
  auto claimText = [&](const char* payor) {
    std::string t = claimBody;
    return t.replace(t.find("{}"), 2, payor);
  };
  // The seven members that come before the domestic shareholders in the registered order, none of
  // them assigned. With the filled list and the four members after it they make up the twelve of
  // csArsreikningur.
  const std::string arsreikningarNils = "<eigendurErlendir " + kNil + "/><eigendurInnlendir " + kNil +
                                        "/><framkvaemdastjorarInnlendir " + kNil + "/><fylgiskjal " + kNil +
                                        "/><reiknFelagErlend " + kNil + "/><reiknFelagInnlend " + kNil +
                                        "/><reiknHluthafarErlend " + kNil + "/>";
  const Case cases[] = {
      {"two remarks: one Abendingar holding two anyType texts; older terms as long items",
       "framtal::SvarInfoSkil",
       [] {
         auto s = std::make_unique<framtal::SvarInfoSkil>();
         s->SkilTokust = true;
         // The member holds plain texts, which go as anyType items inside a single Abendingar
         // holder. The brackets in the first one must be escaped, so it arrives as text and not as
         // an element.
         s->Abendingar = {"Athugið <reit> 5", "Önnur"};
         // -9000000000 lies beyond the 32-bit range, whose lowest value is -2147483648. The items
         // therefore have to be kept and converted as 64-bit numbers throughout.
         s->Bradabirgdautreikningur_EldriForsendur = {2022, -9000000000};
         return s;
       },
       "<SvarInfoSkil xmlns=\"" + kFramtal +
           "\"><SendingTokst>false</SendingTokst><SkilTokust>true</SkilTokust><Abendingar><anyType>Athugið "
           "&lt;reit&gt; 5</anyType><anyType>Önnur</anyType></Abendingar><Bradabirgdautreikningur_EldriForsendur>"
           "<long>2022</long><long>-9000000000</long></Bradabirgdautreikningur_EldriForsendur></SvarInfoSkil>"},
      {"a return with its person under Einstaklingur and two children in Born",
       "framtal::Einstaklingsframtal",
       [] {
         auto f = std::make_unique<framtal::Einstaklingsframtal>();
         // The class is Einstaklingur2, but the element is named after the member. Rettindaskra is
         // written as false although it was not set, while the other unassigned members are left
         // out.
         f->Einstaklingur = std::make_unique<framtal::Einstaklingur2>();
         f->Einstaklingur->Kennitala = "0101302989";
         for (const char* name : {"Jón", "Gunna"}) {
           auto b = std::make_unique<framtal::Barn>();
           b->NafnBarns = name;
           f->Born.Items.push_back(std::move(b));
         }
         return f;
       },
       "<Einstaklingsframtal xmlns=\"" + kFramtal +
           "\"><Einstaklingur><Kennitala>0101302989</Kennitala><Rettindaskra>false</Rettindaskra></Einstaklingur>"
           "<Born><Barn><NafnBarns>Jón</NafnBarns></Barn><Barn><NafnBarns>Gunna</NafnBarns></Barn></Born>"
           "</Einstaklingsframtal>"},
      {"the state of the return is always written",
       "framtal::SvarInfoSpurningar",
       [] { return std::make_unique<framtal::SvarInfoSpurningar>(); },
       "<SvarInfoSpurningar xmlns=\"" + kFramtal +
           "\"><SendingTokst>false</SendingTokst><StadaFramtals>Othekkt</StadaFramtals><StadaFramtalsMaka>Othekkt"
           "</StadaFramtalsMaka></SvarInfoSpurningar>"},
      {"a charge: reference date as attribute, First with its amount as text and Days as attribute",
       "iobs::DateRestrictedCharge",
       [] {
         // Two forms in one message: ReferenceDate is an attribute of the charge, and in First the
         // amount is the element's own text with Days beside it as an attribute.
         auto c = std::make_unique<iobs::DateRestrictedCharge>();
         c->ReferenceDate = iobs::ReferenceDate::FinalDueDate;
         c->First = std::make_unique<iobs::DiscountOrDefaultChargeBase>();
         // Becomes the content of <First> directly, with no element called Text. The trailing zero
         // of 350.50 must be kept.
         c->First->Text = Decimal("350.50");
         c->First->Days = 10;
         return c;
       },
       "<DateRestrictedCharge xmlns=\"" + kClaimTypes +
           "\" ReferenceDate=\"FinalDueDate\"><First Days=\"10\">350.50</First></DateRestrictedCharge>"},
      {"a discount whose IsPostRefDate was never assigned has no such attribute",
       "iobs::DiscountCharge",
       [] { return std::make_unique<iobs::DiscountCharge>(); },
       "<DiscountCharge xmlns=\"" + kClaimTypes + "\" ReferenceDate=\"DueDate\"/>"},
      {"an assigned IsPostRefDate follows the base's attribute",
       "iobs::DiscountCharge",
       [] {
         auto c = std::make_unique<iobs::DiscountCharge>();
         // False is a value like any other: once assigned, the attribute is written. The case
         // before this one leaves it unassigned and must show no attribute, so the member has
         // three states.
         c->IsPostRefDate = false;
         return c;
       },
       "<DiscountCharge xmlns=\"" + kClaimTypes + "\" ReferenceDate=\"DueDate\" IsPostRefDate=\"false\"/>"},
      {"a claims query writes Period; its reference-date attribute only when set",
       "iobs::ClaimsQuery",
       [] {
         auto q = std::make_unique<iobs::ClaimsQuery>();
         q->Claimant = "5501692829";
         // DateSpanReferenceDate is left unassigned in the period, so Period carries no attribute.
         // DateFrom alone is written, since the end of the period was not set either.
         q->Period = std::make_unique<iobs::ClaimsQueryDateSpan>();
         q->Period->DateFrom = Date("2024-01-01");
         q->Status = iobs::ClaimStatus::Paid;
         return q;
       },
       "<ClaimsQuery xmlns=\"" + kClaimTypes +
           "\"><Claimant>5501692829</Claimant><Period><DateFrom>2024-01-01</DateFrom></Period><Status>Paid</Status>"
           "</ClaimsQuery>"},
      {"the period's reference date as its attribute",
       "iobs::ClaimsQueryDateSpan",
       [] {
         auto p = std::make_unique<iobs::ClaimsQueryDateSpan>();
         // The type is written here as a root of its own, and with nothing else assigned it is a
         // single element that closes itself.
         p->DateSpanReferenceDate = iobs::DateSpanReferenceDate::CreationDate;
         return p;
       },
       "<ClaimsQueryDateSpan xmlns=\"" + kClaimTypes + "\" DateSpanReferenceDate=\"CreationDate\"/>"},
      {"three claims: TotalCount, then one Claims element per claim with its status and amounts",
       "iobs::QueryClaimsResult",
       [&] {
         auto r = std::make_unique<iobs::QueryClaimsResult>();
         // The number is set by hand and not taken from the list, so the two can differ. It stands
         // before the claims in the text.
         r->TotalCount = 3;
         // The member's name is repeated for each claim with no holder around them, and the items
         // are called Claims, not ClaimInfo.
         for (const char* payor : {"1", "2", "3"}) r->Claims.Items.push_back(claimInfo(payor));
         return r;
       },
       "<QueryClaimsResult xmlns=\"" + kClaimTypes + "\"><TotalCount>3</TotalCount><Claims>" + claimText("1") +
           "</Claims><Claims>" + claimText("2") + "</Claims><Claims>" + claimText("3") +
           "</Claims></QueryClaimsResult>"},
      {"no claims: only TotalCount",
       "iobs::QueryClaimsResult",
       [] { return std::make_unique<iobs::QueryClaimsResult>(); },
       "<QueryClaimsResult xmlns=\"" + kClaimTypes + "\"><TotalCount>0</TotalCount></QueryClaimsResult>"},
      {"two comments are two Comments elements of text after the item rows",
       "iobs::Printing",
       [] {
         auto p = std::make_unique<iobs::Printing>();
         // Even an empty row is written, with an empty <Text> that is not optional. ItemRows
         // serves as the element of the row itself.
         p->ItemRows.Items.push_back(std::make_unique<iobs::ItemRow>());
         // Two texts give two Comments elements, unlike Abendingar above, whose texts share one
         // holder. The ampersand has to be escaped as &amp; and come back as a single character.
         p->Comments = {"Fyrsta", "Önnur & síðasta"};
         return p;
       },
       "<Printing xmlns=\"" + kClaimTypes +
           "\"><ItemRows><Text></Text></ItemRows><Comments>Fyrsta</Comments><Comments>Önnur &amp; síðasta</Comments>"
           "</Printing>"},
      {"a claims batch status in progress",
       "iobs::ClaimOperationResult",
       [] { return std::make_unique<iobs::ClaimOperationResult>(); },
       "<ClaimOperationResult xmlns=\"" + kClaimTypes +
           "\"><ID></ID><Status>InProgress</Status></ClaimOperationResult>"},
      {"two domestic shareholders, hlutur only when set; unassigned objects and lists are nil",
       "framtal::csArsreikningur",
       [&] {
         auto a = std::make_unique<framtal::csArsreikningur>();
         // One filled list among unassigned members shows the rule of the annual accounts: a
         // missing object or list is written as a nil element and not left out, in contrast to the
         // claim types.
         a->reiknHluthafarInnlend.Items.push_back(shareholder("4602070880", true));
         a->reiknHluthafarInnlend.Items.push_back(shareholder("5602070880", false));
         return a;
       },
       "<csArsreikningur xmlns=\"" + kArsreikningar + "\">" + arsreikningarNils +
           "<reiknHluthafarInnlend><csHluthafarInnlendir><hlutur>12.5</hlutur><kennitala>4602070880</kennitala>"
           "<nafn>Hluthafi</nafn></csHluthafarInnlendir><csHluthafarInnlendir><kennitala>5602070880</kennitala>"
           "<nafn>Hluthafi</nafn></csHluthafarInnlendir></reiknHluthafarInnlend><reikningur " +
           kNil + "/><skodunarmennInnlendir " + kNil + "/><stjornarmennErlendir " + kNil + "/><stjornarmennInnlendir " +
           kNil + "/></csArsreikningur>"},
      {"accounts without Ar: every text written, empty or not",
       "framtal::csReikningur",
       [] {
         auto r = std::make_unique<framtal::csReikningur>();
         // Ar is not assigned and must be missing, whereas texts such as Nafn and Netfang are
         // written even when empty. The flag is written too, in its place in the order.
         r->Kennitala = "4602070880";
         r->EnginnErlendurHluthafiYfir10 = true;
         return r;
       },
       "<csReikningur xmlns=\"" + kArsreikningar +
           "\"><AdalfundurDagsetning></AdalfundurDagsetning><EnginnErlendurHluthafiYfir10>true"
           "</EnginnErlendurHluthafiYfir10><Kennitala>4602070880</Kennitala><Nafn></Nafn><Netfang></Netfang>"
           "<Rekstrarform></Rekstrarform><Tegund></Tegund></csReikningur>"},
      {"an attached document carries its content as base64",
       "framtal::csFylgiskjal",
       [] {
         auto f = std::make_unique<framtal::csFylgiskjal>();
         // Four bytes: the first three give JVBE, and the last one gives Rg with two padding
         // signs, hence JVBERg==. A length that is no multiple of three makes the padding part of
         // the test.
         f->skjal = {'%', 'P', 'D', 'F'};
         return f;
       },
       "<csFylgiskjal xmlns=\"" + kArsreikningar + "\"><nafn></nafn><skjal>JVBERg==</skjal></csFylgiskjal>"},
      {"an account request without accountInfo is an empty element",
       "docservices::AccountExistsRequest",
       [] { return std::make_unique<docservices::AccountExistsRequest>(); },
       "<AccountExistsRequest xmlns=\"" + kExtra + "\"/>"},
      {"accountInfo with only Account",
       "docservices::accountInfo",
       [] {
         auto a = std::make_unique<docservices::accountInfo>();
         a->Account = "0101-26-123456";
         return a;
       },
       "<accountInfo xmlns=\"" + kAccountsTypes + "\"><Account>0101-26-123456</Account></accountInfo>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto object = c.Make();
    const std::string xml = ToXML(*object, c.Type);
    // The exact comparison comes first; the line after it then reads this same text and expects it
    // unchanged when written again, so the reader is tested on the documented form.
    EXPECT_EQ(xml, c.Text);
    EXPECT_EQ(ToXML(*FromXML(xml, c.Type), c.Type), xml);
  }
}

TEST(PublicServiceMessages, NilAndEmptyElementsReadBack) {
  // A nil object or list reads back as nothing; a nil text as empty text.
  auto read = FromXML("<csArsreikningur xmlns=\"" + kArsreikningar + "\"><fylgiskjal " + kNil + "/><reikningur><Nafn " +
                          kNil + "/><Ar>2023</Ar></reikningur><eigendurErlendir " + kNil + "/></csArsreikningur>",
                      "framtal::csArsreikningur");
  // Refers into the object that read owns. The assignment to read further down destroys that
  // object, so accounts must not be used after it.
  const auto& accounts = static_cast<const framtal::csArsreikningur&>(*read);
  EXPECT_FALSE(accounts.fylgiskjal);
  // The nil fylgiskjal beside it reads as no object, but this element has content and must produce
  // one. It is asserted because the next lines dereference it.
  ASSERT_TRUE(accounts.reikningur);
  // A text has no separate state for nil, so the nil Nafn comes back as an empty string and would
  // be written as an empty element the next time.
  EXPECT_EQ(accounts.reikningur->Nafn, "");
  // In the input Ar follows Nafn, and eigendurErlendir comes last, both against the order in which
  // they are written. The reader must take members in whatever order they arrive.
  EXPECT_EQ(accounts.reikningur->Ar.Value(), 2023);
  EXPECT_EQ(accounts.eigendurErlendir.Count(), 0u);

  // Children listed with content the model does not read: three objects without members.
  read = FromXML("<SvarInfoSpurningarSvor xmlns=\"" + kFramtal +
                     "\"><SendingTokst>true</SendingTokst><Born><KeyValuePairOfStringString><key>1</key><value>a"
                     "</value></KeyValuePairOfStringString><KeyValuePairOfStringString/><KeyValuePairOfStringString>"
                     "x</KeyValuePairOfStringString></Born></SvarInfoSpurningarSvor>",
                 "framtal::SvarInfoSpurningarSvor");
  const auto& answers = static_cast<const framtal::SvarInfoSpurningarSvor&>(*read);
  EXPECT_TRUE(answers.SendingTokst);
  // The items are counted by element: one with children, one empty and one with loose text each
  // give an object. The keys and values inside are not kept.
  EXPECT_EQ(answers.Born.Count(), 3u);
  // BornMaka does not occur in the input at all, and an absent list reads as an empty one.
  EXPECT_EQ(answers.BornMaka.Count(), 0u);

  // The upload answer reads as an object without members, whatever it holds.
  const TSoapInterfaceInfo& upload = SoapRegistry().Interface("UploadEDocumentServiceSoap");
  // The answer mixes a child element, loose text and a comment, none of which the type knows. They
  // have to be skipped without an error.
  TSoapReply reply =
      ParseSoapResponse(upload.Operation("UploadEDocument"),
                        PublicServicesEnvelope("<UploadEDocumentResponse xmlns=\"" + kExtra +
                                               "\"><Status>ok</Status>texti<!-- athugasemd -->"
                                               "</UploadEDocumentResponse>"));
  ASSERT_TRUE(reply.Object);
  // A dynamic_cast, because the class of the created object is the very thing under test here; the
  // members cannot tell, as there are none.
  EXPECT_NE(dynamic_cast<docservices::UploadEDocumentResponse*>(reply.Object.get()), nullptr);
}

// One request per interface: the action, the operation's element in its namespace and the
// parameters in order.
TEST(PublicServiceMessages, OneRequestPerInterface) {
  const TSoapRegistry& registry = SoapRegistry();
  struct Case {
    const char* Interface;
    const char* Operation;
    // Called once per case when the request is built. The arguments hold pointers to the objects
    // declared below, which therefore have to outlive the loop.
    std::function<std::vector<TSoapArg>()> Args;
    std::string Action;
    std::string Body;
  };
  // Two claims that differ in Identifier, so that the expected texts can tell the first from the
  // second.
  TArrayOf<iobs::Claim2> claims;
  for (const char* id : {"A1", "A2"}) {
    auto c = std::make_unique<iobs::Claim2>();
    c->Identifier = id;
    claims.Items.push_back(std::move(c));
  }
  framtal::csArsreikningur accounts;
  // Only the accounts with their year are set. The other objects and lists stay unassigned and are
  // expected as nil elements in the request.
  accounts.reikningur = std::make_unique<framtal::csReikningur>();
  accounts.reikningur->Ar = 2023;
  TArrayOf<framtal::FrestlistiKennitala> frestlisti;
  // One item with nothing assigned. Its TegundKennitolu is still written, with the first value of
  // the enumeration, Logadili.
  frestlisti.Items.push_back(std::make_unique<framtal::FrestlistiKennitala>());
  docservices::UploadEDocumentRequest upload;
  upload.EDocumentInfo = std::make_unique<docservices::EDocumentInfo>();
  upload.EDocumentInfo->Type = "PDF";
  // Left without accountInfo on purpose: the request must then be an empty element and not fail or
  // drop the body.
  docservices::AccountExistsRequest exists;
  // Inside the envelope the nil elements use the envelope's xsi prefix.
  const std::string arsreikningur =
      "<Arsreikningur xmlns=\"" + kArsreikningar + "\"><eigendurErlendir xsi:nil=\"true\"/><eigendurInnlendir";
  const Case cases[] = {
      {"IcelandicOnlineBankingClaimsSoap",
       "CreateClaims",
       [&] {
         // A list argument: empty text, no object, and the list in the third place. The expected
         // text ends within the first claim; the second one is checked after the loop.
         return std::vector<TSoapArg>{{"", nullptr, &claims}};
       },
       "http://IcelandicOnlineBanking/2005/12/01/CreateClaims",
       "<CreateClaims xmlns=\"" + kClaims + "\"><claims><Claim xmlns=\"" + kClaimTypes +
           "\"><PayorID></PayorID><Identifier>A1</Identifier>"},
      {"ThjonusturSoap",
       "SkilaArsreikningaskraArsreikningi",
       [&] {
         // Six arguments by position, with the object in fourth place between the texts. Numbers
         // such as the year are passed as text like the rest.
         return std::vector<TSoapArg>{{"4602070880"}, {"lykill"}, {"2023"}, {"", &accounts}, {"S"}, {"T"}};
       },
       "www.rsk.is/framtal/SkilaArsreikningaskraArsreikningi",
       "<SkilaArsreikningaskraArsreikningi xmlns=\"" + kFramtal +
           "\"><Framteljandi>4602070880</Framteljandi><Veflykill>lykill</Veflykill><Tekjuar>2023</Tekjuar>" +
           arsreikningur},
      {"ThjonusturSoap",
       "SkilaFramtali",
       [] {
         // XmlFramtal is registered here as an XML fragment, so the markup goes into the request
         // as it stands. The caller has to pass well-formed XML, since nothing in it is escaped.
         return std::vector<TSoapArg>{{"<Framtal ar=\"2023\"><Tekjur>5</Tekjur></Framtal>"}, {"true"}, {"S"}, {"T"}};
       },
       "www.rsk.is/framtal/SkilaFramtali",
       "<SkilaFramtali xmlns=\"" + kFramtal +
           "\"><XmlFramtal><Framtal ar=\"2023\"><Tekjur>5</Tekjur></Framtal></XmlFramtal><FaBradabirgdarutreikning>"
           "true</FaBradabirgdarutreikning><Sendandi>S</Sendandi><Tengilidur>T</Tengilidur></SkilaFramtali>"},
      {"ThjonusturSoap",
       "SkilaFramtaliStr",
       [] {
         // The sibling operation takes the return as a plain text: the same kind of content is
         // escaped and arrives as &lt;Framtal/&gt;. Mixing up the two operations would send the
         // wrong form.
         return std::vector<TSoapArg>{{"<Framtal/>"}, {"false"}, {"S"}, {"T"}};
       },
       "www.rsk.is/framtal/SkilaFramtaliStr",
       "<SkilaFramtaliStr xmlns=\"" + kFramtal + "\"><XmlFramtal>&lt;Framtal/&gt;</XmlFramtal>"},
      {"ThjonusturSoap",
       "SendaFrestlista",
       [&] {
         // The holder is named after the parameter, Frestlisti, and the items after the registered
         // ItemName. The two texts follow it in the operation's own namespace.
         return std::vector<TSoapArg>{{"", nullptr, &frestlisti}, {"S"}, {"T"}};
       },
       "www.rsk.is/framtal/SendaFrestlista",
       "<SendaFrestlista xmlns=\"" + kFramtal +
           "\"><Frestlisti><FrestlistiKennitala><TegundKennitolu>Logadili</TegundKennitolu></FrestlistiKennitala>"
           "</Frestlisti><Sendandi>S</Sendandi><Tengilidur>T</Tengilidur></SendaFrestlista>"},
      {"UploadEDocumentServiceSoap",
       "UploadEDocument",
       [&] {
         // A literal request: its object becomes the body, so no UploadEDocument element may
         // appear around it. The expected text includes the Body tags to prove that.
         return std::vector<TSoapArg>{{"", &upload}};
       },
       "http://IcelandicOnlineBanking/2005/12/01/Upload",
       "<SOAP-ENV:Body><UploadEDocumentRequest xmlns=\"" + kExtra + "\"><EDocumentInfo><Type xmlns=\"" + kEDocTypes +
           "\">PDF</Type></EDocumentInfo></UploadEDocumentRequest></SOAP-ENV:Body>"},
      {"AccountsServiceSoap",
       "AccountExists",
       [&] {
         return std::vector<TSoapArg>{{"", &exists}};
       },
       "http://IcelandicOnlineBanking/2005/12/01/AccountExists",
       "<SOAP-ENV:Body><AccountExistsRequest xmlns=\"" + kExtra + "\"/></SOAP-ENV:Body>"},
      {"BirtingurSoap",
       "SendDocument",
       [] {
         // Bytes are passed as text that is already in base64, so the caller encodes them first.
         // The four bytes give the same JVBERg== as in the attached document above.
         return std::vector<TSoapArg>{{SoapBase64Text({'%', 'P', 'D', 'F'})}, {"skjal.pdf"}};
       },
       "http://www.kaupthing.is/Netbanki/Services/Birtingur/SendDocument",
       "<SendDocument xmlns=\"" + kBirtingur +
           "\"><byteArray>JVBERg==</byteArray><nameOfFile>skjal.pdf</nameOfFile></SendDocument>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Operation);
    const TSoapInterfaceInfo& service = registry.Interface(c.Interface);
    const TSoapOperation& operation = service.Operation(c.Operation);
    EXPECT_EQ(service.SOAPAction(c.Operation), c.Action);
    const std::string text = BuildSoapRequest(service, operation, c.Args());
    // The expected body is sought within the envelope, since most cases give just the part that
    // matters and leave out the envelope or the end of the message.
    EXPECT_NE(text.find(c.Body), std::string::npos) << text;
  }
  // The claims list holds one Claim element per claim.
  const TSoapInterfaceInfo& claimsService = registry.Interface("IcelandicOnlineBankingClaimsSoap");
  const std::string text =
      BuildSoapRequest(claimsService, claimsService.Operation("CreateClaims"), {{"", nullptr, &claims}});
  // The expected text in the loop stopped at A1, so this is what proves that the second claim is
  // sent too.
  EXPECT_NE(text.find("<Identifier>A2</Identifier>"), std::string::npos);
  // The class name with its digit must not appear anywhere; the items are called Claim.
  EXPECT_EQ(text.find("Claim2"), std::string::npos);
  // The annual accounts' members are in the accounts' namespace, declared once on the parameter.
  const TSoapInterfaceInfo& framtal = registry.Interface("ThjonusturSoap");
  const std::string accountsText =
      BuildSoapRequest(framtal,
                       framtal.Operation("SkilaArsreikningaskraArsreikningi"),
                       {{"4602070880"}, {"lykill"}, {"2023"}, {"", &accounts}, {"S"}, {"T"}});
  // The nested members carry no xmlns, as they inherit the one declared on Arsreikningur.
  // Repeating it on each of them would fail this comparison.
  EXPECT_NE(accountsText.find("<reikningur><AdalfundurDagsetning></AdalfundurDagsetning><Ar>2023</Ar>"),
            std::string::npos)
      << accountsText;
  // The accounts' namespace ends with the closing tag of Arsreikningur, so Sendandi and Tengilidur
  // fall back to that of the operation and need no declaration of their own.
  EXPECT_NE(accountsText.find("</Arsreikningur><Sendandi>S</Sendandi><Tengilidur>T</Tengilidur>"), std::string::npos);
}

}  // namespace
}  // namespace zv::test
