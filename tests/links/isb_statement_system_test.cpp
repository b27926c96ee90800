// The bank's statement and publishing systems against a server of the test's own, and the
// statement and currency records made from the bank's messages and from a statement line.
#include "links/isb_statement_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/packed_dates.h"
#include "foundation/xml_node.h"
#include "links/bank_system_objects.h"
#include "links/isb_bank_adapter.h"
#include "links/ws_isb_greidslur.h"
#include "tests/support/bank_answers.h"
#include "tests/support/http_test_server.h"
#include "tests/support/raised_message.h"

namespace zv::test {
namespace {

// Expected before errors from currency and statement calls; the publishing system's errors are
// expected without it.
const std::string kStatementPrefix = "Villuboð frá vefþjónustu:\n";

std::string StatementAnswer(const std::string& operation, const std::string& result) {
  return SoapAnswer(kIsbServiceNamespace, operation, result);
}

// The tag is searched for without its closing bracket, since attributes may follow the name.
bool HasHeader(const RecordedRequest& r) { return r.Body.find("<wsse:Security") != std::string::npos; }

// The second rate leaves out the name, the buying rate and the middle rate, to show what absent
// elements turn into.
const char* kRates =
    "<Gengi><AudkenniMyntar>EUR</AudkenniMyntar><HeitiMyntar>Evra</HeitiMyntar><Solugengi>150.5</Solugengi>"
    "<Kaupgengi>149.5</Kaupgengi><Fundargengi>150</Fundargengi></Gengi>"
    "<Gengi><AudkenniMyntar>USD</AudkenniMyntar><Solugengi>139</Solugengi></Gengi>";

// The first entry is filled in, with blanks around its reference number; the second has only its
// key, so its other fields must fall back on defaults.
const char* kStatement =
    "<ReikningsyfirlitFaersla><Faerslulykill>01</Faerslulykill><Textalykill>04</Textalykill><Tilvisunarnumer>  "
    "0101302989 </Tilvisunarnumer><Vaxtadagur>2024-05-03T00:00:00</Vaxtadagur><Sedilnumer>77</Sedilnumer>"
    "<Hreyfingardagur>2024-05-02T00:00:00</Hreyfingardagur><Upphaed>-2500.25</Upphaed><Innlausnarbanki>515"
    "</Innlausnarbanki><Bunkanumer>B1</Bunkanumer><Stada>100000</Stada></ReikningsyfirlitFaersla>"
    "<ReikningsyfirlitFaersla><Faerslulykill>02</Faerslulykill></ReikningsyfirlitFaersla>";

TEST(IsbStatementSystem, RatesGoWithoutTheHeaderAndStatementsWithIt) {
  // The handler holds a reference to this string and reads it when it answers, so changing it
  // between calls changes the bank's next reply.
  std::string rates = kRates;
  HttpTestServer server([&](const RecordedRequest& r) {
    if (r.Headers.at("soapaction").find("SaekjaGengi") != std::string::npos)
      return CannedAnswer{200, "text/xml", StatementAnswer("SaekjaGengi", rates)};
    return CannedAnswer{200, "text/xml", StatementAnswer("SaekjaReikningsyfirlit", kStatement)};
  });
  IsbBankAdapterFactory factory;
  auto system = factory.CreateStatementSystem(server.Url("/yfirlit.asmx"), 5, nullptr);
  system->Login("notandi", "lykill");
  // Rates are asked for after the login on purpose: the request must go without the security
  // header even when credentials are known.
  auto list = system->GetCurrency(static_cast<int32_t>(PackDate(2024, 5, 2)));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->fCurrencyCode, "EUR");
  EXPECT_EQ((*list)[0]->fDescription, "Evra");
  EXPECT_DOUBLE_EQ((*list)[0]->fRateSell, 150.5);
  EXPECT_DOUBLE_EQ((*list)[0]->fRateBuy, 149.5);
  EXPECT_DOUBLE_EQ((*list)[1]->fRateBuy, 0) << "absent in the answer";

  auto statement = system->GetBankStatement("0515", "26", "001234", static_cast<int32_t>(PackDate(2024, 5, 1)),
                                            static_cast<int32_t>(PackDate(2024, 5, 31)), 1, 100);
  ASSERT_TRUE(statement);
  // The statement keeps the bank code as the caller wrote it, "0515", while the request carries
  // the integer 515.
  EXPECT_EQ(statement->FBankCode, "0515");
  ASSERT_EQ(statement->Count(), 2u);
  // The record belongs to the statement, so this reference is good only while the statement lives.
  const StatementRecord& first = *statement->Records[0];
  // Blanks around the reference are trimmed when it comes from the bank's message, unlike a record
  // made from a file's line.
  EXPECT_EQ(first.fReference, "0101302989");
  // The message gives the interest date, the 3rd, before the transaction date, the 2nd, so mixing
  // up the two elements would show here.
  EXPECT_EQ(first.fTransactionDate, PackDate(2024, 5, 2));
  EXPECT_EQ(first.fInterestDate, PackDate(2024, 5, 3));
  EXPECT_DOUBLE_EQ(first.fAmount, -2500.25);
  EXPECT_DOUBLE_EQ(first.fBalance, 100000);
  EXPECT_EQ(first.fBank, "515");
  // A missing date becomes 0 and raises no error.
  EXPECT_EQ(statement->Records[1]->fTransactionDate, 0u);

  // Safe for the handler to see only because no request is under way; the next answer then has an
  // empty result.
  rates.clear();
  EXPECT_FALSE(system->GetCurrency(static_cast<int32_t>(PackDate(2024, 5, 3)))) << "no rates, no list";

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // Requests 0 and 2 are the currency calls and request 1 is the statement. Only the statement
  // carries the credentials.
  EXPECT_FALSE(HasHeader(requests[0]));
  EXPECT_NE(requests[0].Body.find("<tegund>ALMENNT_GENGI</tegund>"), std::string::npos);
  EXPECT_TRUE(HasHeader(requests[1]));
  EXPECT_NE(requests[1].Body.find("<banki>515</banki><hofudbok>26</hofudbok><reikningsnumer>1234</reikningsnumer>"),
            std::string::npos);
  EXPECT_FALSE(HasHeader(requests[2]));
}

TEST(IsbStatementSystem, CurrencyFaultsHaveTheirOwnKind) {
  HttpTestServer server([](const RecordedRequest&) {
    return CannedAnswer{500, "text/xml", SoapFault("soap:Server", "Gengi vantar", "")};
  });
  IsbBankAdapterFactory factory;
  auto system = factory.CreateStatementSystem(server.Url("/yfirlit.asmx"), 5, nullptr);
  try {
    // Called without a login, which works because rates need no credentials, so the error raised
    // is the bank's fault and not a complaint about them.
    system->GetCurrency(0);
    // Reached only if nothing was raised. An exception of another kind passes the catch below and
    // fails the test as well.
    FAIL() << "no error";
  } catch (const ECurrencyWebServiceException& e) {
    EXPECT_EQ(std::string(e.what()), kStatementPrefix + "Gengi vantar");
  }
  system->Login("notandi", "lykill");
  // The server would answer with a fault, so getting the number error shows that the account was
  // checked before any answer was used.
  EXPECT_EQ(RaisedMessage([&] { system->GetBankStatement("515", "26", "x", 0, 0, 0, 0); }, kNoError),
            kStatementPrefix + "'x' er ekki heil tala");
}

TEST(IsbPublishingSystem, FileGoesWithTheFixedActionAndFaultsAreTurned) {
  struct Case {
    const char* Name;
    CannedAnswer Reply;
    std::string Expected;
  };
  // The fault about the security token is replaced by a message of its own about a wrong name or
  // password. In the last case the fault text is decoded, giving "Skrá hafnað", and the bank's
  // error text follows on a new line.
  const Case cases[] = {
      {"sent", {200, "text/xml", StatementAnswer("SendaSkra", "")}, "(no error)"},
      {"token", {500, "text/xml", SoapFault("wsse:FailedAuthentication",
                                            "The security token could not be authenticated or authorized", "")},
       "Notandanafn eða lykilorð er vitlaust."},
      {"detail", {500, "text/xml", SoapFault("soap:Server", "Skr&#225; hafnað",
                                             "<v><BanksErrorText>Of stór skrá</BanksErrorText></v>")},
       "Skrá hafnað\nOf stór skrá"},
  };
  for (const Case& c : cases) {
    HttpTestServer server([&](const RecordedRequest&) { return c.Reply; });
    IsbBankAdapterFactory factory;
    auto system = factory.CreatePublishingSystem(server.Url("/birting.asmx"), 5, nullptr);
    system->Login("notandi", "lykill");
    EXPECT_EQ(RaisedMessage([&] { system->SendFile("5501692829", "reikn.pdf", "JVBERi0=", 3); }, kNoError), c.Expected) << c.Name;
    // The request is recorded even when the answer is a fault, so the checks below hold for every
    // case. With no request at all, at(0) throws and the test fails.
    const RecordedRequest r = server.Requests().at(0);
    EXPECT_EQ(r.Headers.at("soapaction"), "\"" + std::string(kIsbServiceNamespace) + "/SendaSkra\"");
    // The content must arrive exactly as passed in; it is not encoded a second time.
    EXPECT_NE(r.Body.find("<skraarnafn>reikn.pdf</skraarnafn><innihald>JVBERi0=</innihald><kennitala>5501692829"
                          "</kennitala>"),
              std::string::npos)
        << r.Body;
    EXPECT_TRUE(HasHeader(r));
  }
}

TEST(StatementRecord, FromAStatementLineOfAFile) {
  // A line of a file uses other element names than the bank's messages, and its dates have no time
  // part. The amount is left out on purpose.
  TzvXMLNode line = CreateXMLNode(
      "<faersla><bokunardags>2019-03-01</bokunardags><vaxtadags>2019-03-04</vaxtadags><rb_bunkanr>12</rb_bunkanr>"
      "<innlausnarbanki>0301</innlausnarbanki><tilvisun> 55 </tilvisun><tekka_sedilnr>  0042 </tekka_sedilnr>"
      "<stada_reiknings>1234.5</stada_reiknings><kt_greidanda>0101302989</kt_greidanda></faersla>");
  StatementRecord record(line);
  EXPECT_EQ(record.fTransactionDate, PackDate(2019, 3, 1));
  EXPECT_EQ(record.fInterestDate, PackDate(2019, 3, 4));
  EXPECT_EQ(record.fBatchNumber, "12");
  // The bank stays text here, so its leading zero is kept.
  EXPECT_EQ(record.fBank, "0301");
  EXPECT_EQ(record.fReference, " 55 ") << "the reference is taken as it stands";
  // The slip number loses the blanks around it but keeps its leading zeros, while the reference
  // above keeps its blanks.
  EXPECT_EQ(record.fSlipNumber, "0042");
  EXPECT_DOUBLE_EQ(record.fAmount, 0) << "no amount in the line";
  EXPECT_DOUBLE_EQ(record.fBalance, 1234.5);
  EXPECT_EQ(record.fPayorID, "0101302989");
  // A text field and a date are compared to show that the copy carries over both kinds of value.
  StatementRecord copy(record);
  EXPECT_EQ(copy.fSlipNumber, "0042");
  EXPECT_EQ(copy.fTransactionDate, record.fTransactionDate);
}

}  // namespace
}  // namespace zv::test
