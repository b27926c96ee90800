// The online-banking standard's wire contract: every registered message type written, read back
// and written again gives the same text; optional members, attributes, repeated and wrapped lists
// and the namespaces of base and nested types as the standard has them; the literal-parameter
// requests and answers of the statements interface.
#include "links/ws_icelandic_online_banking.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "links/soap_serializer.h"
#include "tests/links/soap_samples.h"

namespace zv::test {
namespace {

// The namespaces are built once here and the tables below keep references to these strings, so a
// row compares with the text its expected fragments are built from. They live until the program
// ends, which those references need.
const std::string kCommon = iobs::IobsNamespace("/2005/12/01/CommonTypes");
const std::string kPayment = iobs::IobsNamespace("/2005/12/01/PaymentTypes");
const std::string kStatementTypes = iobs::IobsNamespace("/2005/12/01/StatementTypes");
const std::string kStatements = iobs::IobsNamespace("/2005/12/01/Statements");

// Puts "iobs::" before the name, so the tables in these tests hold bare names: "Payments" looks up
// "iobs::Payments". The prefix belongs to the registry key and does not appear on the wire.
const TSoapTypeInfo& Type(const char* name) { return SoapRegistry().Type(std::string("iobs::") + name); }

// The root element takes the type's wire name from ElementName(), not the key the type is
// registered under. For "Payments" the text starts with <Payments, without the iobs:: of the key.
std::string IobsToXML(const TRemotable& object, const char* type) {
  const TSoapTypeInfo& info = Type(type);
  return SoapObjectToXML(object, info, info.ElementName());
}

// Answers are wrapped with the prefix soap, while the requests built below carry SOAP-ENV. The
// parser therefore has to find the body whatever prefix the sender chose for the envelope's
// namespace.
std::string IobsEnvelope(const std::string& body) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + body +
         "</soap:Body></soap:Envelope>";
}

TEST(OnlineBankingMessages, RegisteredWhenTheProgramStarts) {
  // No RegisterTypes call here: the start-up unit of the data layer made it.
  const TSoapRegistry& registry = SoapRegistry();
  // The Find lookups give a null pointer for a missing entry, so the result is asserted rather
  // than dereferenced. If the start-up registration did not run, the test stops here instead of
  // failing on each later lookup.
  ASSERT_NE(registry.FindInterface("IcelandicOnlineBankingStatementsSoap"), nullptr);
  const TSoapInterfaceInfo& payments = registry.Interface("IcelandicOnlineBankingPaymentsSoap");
  EXPECT_EQ(payments.Namespace, iobs::IobsNamespace("/2005/12/01/Payments"));
  // An assertion and not an expectation, because the next lines index Operations[3]; with fewer
  // than four entries that would read past the end.
  ASSERT_EQ(payments.Operations.size(), 4u);
  EXPECT_EQ(payments.Operations[3].Name, "GetPaymentsResult");
  // Index 1 is the second parameter, the one that travels as <filter> after <paymentID> in the
  // payments test further down.
  EXPECT_EQ(payments.Operations[3].Params[1].TypeName, "iobs::PaymentsStatus");
  // One action form for both interfaces, from the version path rather than the interface's own.
  EXPECT_EQ(payments.SOAPAction("DoPayments"), "http://IcelandicOnlineBanking/2005/12/01/DoPayments");
  EXPECT_EQ(registry.Interface("IcelandicOnlineBankingStatementsSoap").SOAPAction("GetCurrencyRates"),
            "http://IcelandicOnlineBanking/2005/12/01/GetCurrencyRates");
  struct Simple {
    const char* Name;
    // A reference to one of the constants at the top, not a copy. A row must not be given a
    // temporary string here, since the reference would outlive it.
    const std::string& Namespace;
    TSoapKind Kind;
  };
  for (const Simple& s :
       {Simple{"BatchNumber", kCommon, TSoapKind::String}, Simple{"OperationID", kCommon, TSoapKind::String},
        Simple{"Percentage4", kCommon, TSoapKind::Decimal}, Simple{"NameOfBatch", kPayment, TSoapKind::String}}) {
    // The pointer is asserted before it is used; a name missing from the registry ends the test
    // with that name in the message.
    const TSoapSimpleTypeInfo* info = registry.FindSimpleType(std::string("iobs::") + s.Name);
    ASSERT_NE(info, nullptr) << s.Name;
    EXPECT_EQ(info->Namespace, s.Namespace) << s.Name;
    EXPECT_EQ(info->Kind, s.Kind) << s.Name;
  }
  // WireNames is indexed by the enumerator's position, so the count and the order both matter.
  // at(2) below is the third value of CurrencyType, and an inserted or moved name would change
  // what is sent for the later ones.
  EXPECT_EQ(registry.Enum("iobs::BatchStatus").WireNames.size(), 6u);
  EXPECT_EQ(registry.Enum("iobs::CurrencyType").WireNames.at(2), "CustomsRate");
  // The list is registered with the element type Transaction2, yet its items must travel as
  // <Transaction>. The wrapped-list case of MemberFormsOnTheWire checks that side.
  EXPECT_EQ(registry.Array("iobs::AccountTransactionArray").ElementType, "iobs::Transaction2");
  // A literal parameter is itself the content of the SOAP body, with no element of the operation
  // around it. StatementsTravelAsLiteralParameters parses such an answer.
  EXPECT_TRUE(registry.Array("iobs::CurrencyRateResponse").LiteralParam);
}

// Fills an object of each listed type, writes it, reads it back and writes it again. Texts are
// compared instead of objects, so no type needs an equality operator. A member lost while writing
// would be missing from both texts, which is why the first text is also searched for the
// registered members.
TEST(OnlineBankingMessages, EveryTypeRoundTrips) {
  struct Case {
    const char* Type;
    size_t Members;  // its base's included
    const std::string& Namespace;
  };
  // Namespace is the one the type itself is registered in. CurrencyRate and currencyRates are two
  // separate types with five members apiece, the first in the common namespace and the second in
  // that of the statements.
  const Case cases[] = {
      {"CurrencyRate", 5, kCommon},         {"Error", 2, kCommon},
      {"Address", 7, kCommon},              {"PhoneNumber", 2, kCommon},
      {"ABGiro", 4, kPayment},              {"CGiro", 4, kPayment},
      {"PaymentSlip", 4, kPayment},         {"Transfer", 5, kPayment},
      {"PaymentOut", 6, kPayment},          {"PaymentIn", 8, kPayment},
      {"Payment", 3, kPayment},             {"PaymentSlipInfo", 12, kPayment},
      {"Receipt", 1, kPayment},             {"PostalMail", 3, kPayment},
      {"EMail2", 2, kPayment},              {"SMS", 2, kPayment},
      {"PaymentError", 2, kPayment},        {"PaymentResultDetails", 8, kPayment},
      {"Communication", 3, kPayment},       {"Payments", 6, kPayment},
      {"PaymentsResult", 5, kPayment},      {"AccountStatementResponse", 12, kStatementTypes},
      {"AccountStatement", 5, kStatementTypes},  {"AccountTransaction", 14, kStatementTypes},
      {"Transaction2", 14, kStatementTypes},     {"GetAccountStatement", 1, kStatements},
      {"GetAccountStatementResponse", 1, kStatements}, {"CurrencyRateRequest", 2, kStatements},
      {"currencyRates", 5, kStatements},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type);
    const TSoapTypeInfo& type = Type(c.Type);
    // Checked before the round trip because the trip cannot notice a member that was left out of
    // the registration: neither text would hold it, and they would still be equal.
    EXPECT_EQ(type.Members.size(), c.Members);
    EXPECT_EQ(type.Namespace, c.Namespace);
    // The object is made by the registry and handled through its base class, so a new type needs
    // just a row in the table and no code of its own.
    auto object = type.Create();
    // Optional members that were not assigned are left out of the text, so the search below works
    // only because every member gets a value here.
    FillSoapObject(*object, type);
    const std::string xml = IobsToXML(*object, c.Type);
    // Every member is written, in the registered order (attributes on the type's own element).
    size_t at = 0;
    // The position moves forward with each member found, so a member written before its
    // predecessor is not found and the order is checked together with the presence.
    for (const TSoapMember& m : type.Members) {
      if (m.Form == TSoapForm::Attribute) {
        // The first '>' closes the root's start tag, so the attribute has to stand before it. A
        // missing attribute gives npos, the largest possible position, and fails the comparison
        // too.
        EXPECT_LT(xml.find(" " + m.Name + "=\""), xml.find('>')) << m.Name;
        continue;
      }
      // The tag is sought without its closing bracket, because a member's element may carry
      // attributes or a namespace declaration after its name.
      size_t found = xml.find("<" + m.Name, at);
      ASSERT_NE(found, std::string::npos) << m.Name << " in " << xml;
      at = found;
    }
    auto back = SoapObjectFromXML(xml, type);
    EXPECT_EQ(IobsToXML(*back, c.Type), xml);
  }
}

// Builds one object per case by hand and checks fragments of its text: those in Present must come
// one after the other, those in Absent must not occur. The text is then read back and written
// again, which must change nothing.
TEST(OnlineBankingMessages, MemberFormsOnTheWire) {
  struct Case {
    const char* Name;
    const char* Type;
    // A function rather than an object, since the cases build different classes. Each returned
    // pointer converts to the common base, and the object is made when its case runs.
    std::function<std::unique_ptr<TRemotable>()> Make;
    std::vector<std::string> Present;  // in this order
    std::vector<std::string> Absent;
  };
  auto email = [](const char* address) {
    auto e = std::make_unique<iobs::EMail2>();
    e->Language = "IS";
    e->EmailAddress = address;
    return e;
  };
  auto transaction = [](const char* id) {
    auto t = std::make_unique<iobs::Transaction2>();
    t->TransactionID = id;
    // The decimal goes through its text form: -12.5 must appear as <Amount>-12.5</Amount>, with a
    // point and no padding zeros.
    t->Amount = DoubleToXSDecimal(-12.5);
    return t;
  };
  const Case cases[] = {
      {"optional members never assigned are left out",
       "ABGiro",
       [] {
         // Only Account is assigned. Reference and BillNumber still appear, as empty elements,
         // because they are not optional; CategoryCode is optional and must be missing altogether.
         auto g = std::make_unique<iobs::ABGiro>();
         g->Account = "0515-26-1234";
         return g;
       },
       {"<Account>0515-26-1234</Account><Reference></Reference><BillNumber></BillNumber></ABGiro>"},
       {"CategoryCode"}},
      {"an optional member assigned empty text or zero is written",
       "AccountStatement",
       [] {
         auto s = std::make_unique<iobs::AccountStatement>();
         // Assigning is what makes an optional member appear, not its value. A zero must therefore
         // be sent as <RecordFrom>0</RecordFrom> and not be taken for an unset number.
         s->RecordFrom = 0;
         return s;
       },
       {"<RecordFrom>0</RecordFrom></AccountStatement>"},
       {"RecordTo", "DateFrom"}},
      {"payments: attributes, then Out, then one In per payment without a holder",
       "Payments",
       [] {
         auto p = std::make_unique<iobs::Payments>();
         p->RollbackOnError = true;
         p->Out = std::make_unique<iobs::PaymentOut>();
         // The first of the two payments stays empty and must come out as <In/>, so an item
         // without content still counts. The elements take the member's name In, which is why
         // "<PaymentIn" is in the absent list.
         for (int i = 0; i < 2; ++i) p->In.Items.push_back(std::make_unique<iobs::PaymentIn>());
         p->In.Items[1]->Description = "seinni";
         p->NameOfBatch = "B1";
         return p;
       },
       {"<Payments xmlns=\"" + kPayment + "\" RollbackOnError=\"true\" IsOneToMany=\"false\"><Out>",
        "</Out><In/><In><Description>seinni</Description></In><NameOfBatch>B1</NameOfBatch></Payments>"},
       {"<PaymentIn", "DateOfForwardPayment"}},
      {"two e-mail receipts are two EMail elements with their language",
       "Communication",
       [&] {
         // The list has no holder element: each item is an EMail element directly under
         // Communication, named after the member and not after the item type EMail2. Language is
         // an attribute of each item, not a child.
         auto c = std::make_unique<iobs::Communication>();
         c->EMail.Items.push_back(email("a@b.is"));
         c->EMail.Items.push_back(email("c@d.is"));
         return c;
       },
       {"<EMail Language=\"IS\"><EmailAddress>a@b.is</EmailAddress></EMail><EMail Language=\"IS\"><EmailAddress>"
        "c@d.is</EmailAddress></EMail></Communication>"},
       {"PostalMail", "SMS", "Array_Of"}},
      {"a result without errors has no Errors element",
       "PaymentsResult",
       [] {
         auto r = std::make_unique<iobs::PaymentsResult>();
         r->ID = "op-7";
         // The enumerator travels as its registered wire name. The Errors list is empty here and
         // must leave no element behind, not even an empty holder.
         r->Status = iobs::BatchStatus::CompletedWithErrors;
         return r;
       },
       {"<ID>op-7</ID><Status>CompletedWithErrors</Status></PaymentsResult>"},
       {"<Errors", "<Success", "DateOfPayment"}},
      {"transactions are a wrapped list of Transaction elements",
       "AccountStatementResponse",
       [&] {
         auto r = std::make_unique<iobs::AccountStatementResponse>();
         r->Status = iobs::Status::Closed;
         // Here the list does have a holder: <Transactions> around <Transaction> items. The absent
         // "Transaction2" makes sure that the registered type name does not reach the wire.
         r->Transactions.Items.push_back(transaction("t1"));
         r->Transactions.Items.push_back(transaction("t2"));
         return r;
       },
       {"<Status>Closed</Status>", "<Transactions><Transaction><TransactionID>t1</TransactionID>",
        "<Amount>-12.5</Amount></Transaction><Transaction><TransactionID>t2</TransactionID>",
        "</Transaction></Transactions></AccountStatementResponse>"},
       {"Transaction2", "CustomAccountName"}},
      {"members of a type of another namespace are in that namespace",
       "PostalMail",
       [] {
         auto p = std::make_unique<iobs::PostalMail>();
         p->Language = "EN";
         // ReceiverAddress belongs to PostalMail and stays in the payment namespace, while the
         // members inside it come from a type of the common namespace. Each of them declares that
         // namespace on its own element. Region also carries a letter outside ASCII through both
         // directions.
         p->ReceiverAddress = std::make_unique<iobs::Address>();
         p->ReceiverAddress->Region = "Suðurland";
         return p;
       },
       {"<PostalMail xmlns=\"" + kPayment + "\" Language=\"EN\"><ReceiverAddress><Name xmlns=\"" + kCommon +
            "\"></Name>",
        "<Region xmlns=\"" + kCommon + "\">Suðurland</Region><Country xmlns=\"" + kCommon +
            "\"></Country></ReceiverAddress>"},
       {"UsePersonID", "AddressLine2"}},
      {"a rate item keeps its base's members in the common namespace",
       "currencyRates",
       [] {
         auto r = std::make_unique<iobs::currencyRates>();
         r->CurrencyCode = "EUR";
         r->BuyingRate = DoubleToXSDecimal(149.3);
         return r;
       },
       {"<currencyRates xmlns=\"" + kStatements + "\"><CurrencyCode xmlns=\"" + kCommon +
        "\">EUR</CurrencyCode>"
        "<BuyingRate xmlns=\"" +
        kCommon + "\">149.3</BuyingRate></currencyRates>"},
       {"SellingRate", "TimeStamp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto object = c.Make();
    const std::string xml = IobsToXML(*object, c.Type);
    size_t at = 0;
    for (const std::string& p : c.Present) {
      size_t found = xml.find(p, at);
      ASSERT_NE(found, std::string::npos) << p << "\n in " << xml;
      // The next search starts after the whole fragment just found, so two fragments cannot match
      // the same stretch of text. With "...<TransactionID>t1" matched first, t2 has to come from
      // the second item.
      at = found + p.size();
    }
    for (const std::string& a : c.Absent) EXPECT_EQ(xml.find(a), std::string::npos) << a << "\n in " << xml;
    auto back = SoapObjectFromXML(xml, Type(c.Type));
    EXPECT_EQ(IobsToXML(*back, c.Type), xml);
  }
}

TEST(OnlineBankingMessages, OptionalMembersReadBackWithTheirFlags) {
  iobs::AccountTransaction t;
  EXPECT_FALSE(t.Reference.Specified());
  t.Reference = "";
  t.PayorID = "1203894569";
  // The text is read by the same registered type it was written with, which is what allows the
  // static_cast below. The reference taken there points into the object held by back, so back must
  // stay alive while it is used.
  auto back = SoapObjectFromXML(IobsToXML(t, "AccountTransaction"), Type("AccountTransaction"));
  const auto& read = static_cast<const iobs::AccountTransaction&>(*back);
  EXPECT_TRUE(read.Reference.Specified()) << "an empty element is an assigned member";
  EXPECT_EQ(read.PayorID.Value(), "1203894569");
  EXPECT_FALSE(read.BillNumber.Specified());
  // Balance has no Specified() flag in use here; it tests as false as long as nothing was assigned
  // or read.
  EXPECT_FALSE(read.Balance) << "an absent decimal stays unassigned";
}

// Checks both directions of the statements interface: a request whose object forms the body
// itself, an answer read into nested objects, and an answer that is a bare list.
TEST(OnlineBankingMessages, StatementsTravelAsLiteralParameters) {
  const TSoapInterfaceInfo& service = SoapRegistry().Interface("IcelandicOnlineBankingStatementsSoap");
  iobs::GetAccountStatement request;
  request.accountStatement = std::make_unique<iobs::AccountStatement>();
  request.accountStatement->Account = "0515-26-001234";
  request.accountStatement->DateFrom = std::make_unique<TXSDate>();
  request.accountStatement->DateFrom->XSToNative("2024-05-01");
  // An argument holds a text first, then an object, then a list. The object goes in the second
  // place with an empty text before it, and is passed by address, so request has to live until the
  // call returns.
  const std::string text = BuildSoapRequest(service, service.Operation("GetAccountStatement"), {{"", &request}});
  // The message's own members are in the namespace of the statements, but Account and DateFrom
  // belong to a type of StatementTypes and declare that namespace themselves. The other members of
  // AccountStatement were not assigned and leave no trace.
  EXPECT_NE(text.find("<SOAP-ENV:Body><GetAccountStatement xmlns=\"" + kStatements +
                      "\"><accountStatement><Account xmlns=\"" + kStatementTypes +
                      "\">0515-26-001234</Account><DateFrom xmlns=\"" + kStatementTypes +
                      "\">2024-05-01</DateFrom></accountStatement></GetAccountStatement></SOAP-ENV:Body>"),
            std::string::npos)
      << text;

  // In this answer Account inherits the namespace of the statements, whereas the writer above puts
  // it in StatementTypes. It must still be read, so the reader does not insist on the namespace of
  // nested members.
  TSoapReply statement =
      ParseSoapResponse(service.Operation("GetAccountStatement"),
                        IobsEnvelope("<GetAccountStatementResponse xmlns=\"" + kStatements +
                                 "\"><accountStatementResponse><Account>1</Account>"
                                 "<Transactions><Transaction><Reference> 42 </Reference></Transaction></Transactions>"
                                 "</accountStatementResponse></GetAccountStatementResponse>"));
  ASSERT_TRUE(statement.Object);
  const auto& response = static_cast<const iobs::GetAccountStatementResponse&>(*statement.Object);
  ASSERT_TRUE(response.accountStatementResponse);
  ASSERT_EQ(response.accountStatementResponse->Transactions.Count(), 1u);
  // The blanks around 42 must survive: text content is handed over as received and not trimmed.
  EXPECT_EQ(response.accountStatementResponse->Transactions.Items[0]->Reference.Value(), " 42 ");

  TSoapReply rates = ParseSoapResponse(
      service.Operation("GetCurrencyRates"),
      IobsEnvelope(
          "<CurrencyRateResponse xmlns=\"" + kStatements +
          "\"><currencyRates><CurrencyCode>EUR</CurrencyCode>"
          "</currencyRates><currencyRates><CurrencyCode>USD</CurrencyCode></currencyRates></CurrencyRateResponse>"));
  // An answer that is a list fills Items and not Object. The two currencyRates elements stand
  // directly under the response, without a holder, and keep their order, so index 1 is USD.
  ASSERT_EQ(rates.Items.size(), 2u);
  EXPECT_EQ(static_cast<const iobs::currencyRates&>(*rates.Items[1]).CurrencyCode, "USD");
}

// In this interface the operation has an element of its own and the argument stands inside it
// under the parameter's name: <DoPayments><payments ...>. That is the difference from the literal
// messages of the statements.
TEST(OnlineBankingMessages, PaymentsTravelWrappedInTheOperation) {
  const TSoapInterfaceInfo& service = SoapRegistry().Interface("IcelandicOnlineBankingPaymentsSoap");
  iobs::Payments payments;
  payments.IsOneToMany = true;
  const std::string text = BuildSoapRequest(service, service.Operation("DoPayments"), {{"", &payments}});
  // RollbackOnError was not touched and is still sent as false, so plain flags are written
  // whatever their value. With attributes alone and no child elements, the element closes itself.
  EXPECT_NE(text.find("<DoPayments xmlns=\"" + iobs::IobsNamespace("/2005/12/01/Payments") +
                      "\"><payments RollbackOnError=\"false\" IsOneToMany=\"true\"/></DoPayments>"),
            std::string::npos)
      << text;
  // An enumerated parameter is passed as text, so the caller looks up the wire name by the
  // enumerator's position. Sending the number itself would not match the
  // <filter>GetErrors</filter> expected below.
  const std::string filter =
      SoapRegistry().Enum("iobs::PaymentsStatus").WireNames.at(int(iobs::PaymentsStatus::GetErrors));
  EXPECT_NE(BuildSoapRequest(service, service.Operation("GetPaymentsResult"), {{"op-1"}, {filter}})
                .find("<paymentID>op-1</paymentID><filter>GetErrors</filter>"),
            std::string::npos);
  // A simple result is returned as the text of its result element, in Text, with no object made.
  // The answer declares no namespace for its elements and must be read all the same.
  TSoapReply id =
      ParseSoapResponse(service.Operation("DoPayments"),
                        IobsEnvelope("<DoPaymentsResponse><DoPaymentsResult>op-9</DoPaymentsResult></DoPaymentsResponse>"));
  EXPECT_EQ(id.Text, "op-9");
}

}  // namespace
}  // namespace zv::test
