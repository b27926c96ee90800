// The bank's payment system against a server of the test's own: what goes on the wire, what
// comes back, and what is never sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/exception.h"
#include "links/bank_system_objects.h"
#include "links/isb_bank_adapter.h"
#include "links/ws_icelandic_online_banking.h"
#include "links/ws_isb_greidslur.h"
#include "tests/support/bank_answers.h"
#include "tests/support/http_test_server.h"
#include "tests/support/process_folder.h"
#include "tests/support/raised_message.h"

namespace zv::test {
namespace {

// The body is pasted in as it stands, so callers pass finished markup with its special characters
// already escaped. The soap prefix is bound here, which is what lets a case hand in a bare
// soap:Fault element.
std::string Envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
         body + "</soap:Body></soap:Envelope>";
}

// The default namespace on the response element also covers the result markup inside it, so
// callers write result elements without a prefix. Answer("ErReikningurTil", x) gives an
// ErReikningurTilResponse element around x.
std::string Answer(const std::string& operation, const std::string& result) {
  return Envelope("<" + operation + "Response xmlns=\"" + kIsbServiceNamespace + "\">" + result + "</" + operation +
                  "Response>");
}

// Expected at the start of errors from calls that go through the service, even when the call is
// refused before sending. Errors such as "Segulrönd ólögleg" or "Abstract Error" are expected
// without it.
const std::string kPrefix = "Villuboð frá vefþjónustu:\n";

class IsbPaymentSystemTest : public ::testing::Test {
protected:
  // Hands out a system that is already logged in. The password holds a less-than sign and an
  // ampersand, so requests made through it exercise escaping. The factory is gone when this
  // returns, so the system must not depend on it.
  std::unique_ptr<PaymentSystem> Make(HttpTestServer& server, int timeout = 5) {
    IsbBankAdapterFactory factory;
    auto system = factory.CreatePaymentSystem(server.Url("/adgerdirv1/ekkiundirritad/greidslur.asmx"), timeout, nullptr);
    system->Login("notandi", "lyk<il&");
    return system;
  }
};

TEST_F(IsbPaymentSystemTest, AccountCheckSendsIntegersInOrderWithTheToken) {
  HttpTestServer server([](const RecordedRequest&) {
    return CannedAnswer{200, "text/xml; charset=utf-8", Answer("ErReikningurTil", "<ErReikningurTilResult>true</ErReikningurTilResult>")};
  });
  auto system = Make(server);
  // The leading zeros are deliberate: bank and account go out as integers, so "0111" must arrive
  // as 111 and "001234" as 1234.
  EXPECT_TRUE(system->IsBankAccountValid("0111", "26", "001234", "1203894569"));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& r = requests[0];
  EXPECT_EQ(r.Method, "POST");
  EXPECT_EQ(r.Path, "/adgerdirv1/ekkiundirritad/greidslur.asmx");
  // Header names are looked up in lower case, and the SOAPAction value includes its own double
  // quotes. A missing header makes at() throw, which also fails the test.
  EXPECT_EQ(r.Headers.at("soapaction"), "\"" + std::string(kIsbServiceNamespace) + "/ErReikningurTil\"");
  EXPECT_EQ(r.Headers.at("content-type"), "text/xml; charset=utf-8");
  // One unbroken piece is searched for, so the order of the four elements is checked as well as
  // their values.
  EXPECT_NE(r.Body.find("<banki>111</banki><hofudbok>26</hofudbok><reikningsnumer>1234</reikningsnumer>"
                        "<kennitala>1203894569</kennitala>"),
            std::string::npos)
      << r.Body;
  EXPECT_NE(r.Body.find("<wsse:Username>notandi</wsse:Username>"), std::string::npos);
  // The search starts at the closing bracket of the start tag because the Password element carries
  // a Type attribute before it.
  EXPECT_NE(r.Body.find(">lyk&lt;il&amp;</wsse:Password>"), std::string::npos);
}

TEST_F(IsbPaymentSystemTest, AnswersAndFailures) {
  struct Case {
    const char* Name;
    CannedAnswer Reply;
    std::string Expected;  // "true", "false" or the error's text
  };
  // The fault text is escaped twice. Reading the XML turns "&amp;amp; &amp;#193;" into "&amp;
  // &#193;", and the HTML decoding then gives "& Á". The errorDetail and BanksErrorText values
  // follow, each on a line of its own. The HTML page with status 500 holds no fault, so the
  // message falls back on the status number.
  const Case cases[] = {
      {"false", {200, "text/xml", Answer("ErReikningurTil", "<ErReikningurTilResult>false</ErReikningurTilResult>")},
       "false"},
      {"fault", {500, "text/xml", Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Villa &amp;amp;"
                                           " &amp;#193;</faultstring><detail><v><errorDetail>E</errorDetail>"
                                           "<BanksErrorText>B</BanksErrorText></v></detail></soap:Fault>")},
       kPrefix + "Villa & Á\nE\nB"},
      {"error page", {500, "text/html", "<html><body>Server Error</body></html>"},
       kPrefix + "Þjónustan svaraði með HTTP-stöðunni 500."},
      {"not xml", {200, "text/xml", "<soap:Envelope><soap:Body>"}, kPrefix + "Svar þjónustunnar er ekki rétt myndað XML"},
      {"slow", {200, "text/xml", Answer("ErReikningurTil", "<ErReikningurTilResult>true</ErReikningurTilResult>"), 3000},
       kPrefix + "Þjónustan svaraði ekki í tæka tíð."},
  };
  for (const Case& c : cases) {
    // Each case gets its own server, so no reply or delay carries over to the next. The handler
    // refers to c, which outlives the server within the loop body.
    HttpTestServer server([&](const RecordedRequest&) { return c.Reply; });
    // The timeout of 1 has to run out before the slow case's delayed reply arrives; the default of
    // 5 is meant for tests that wait for their answer.
    auto system = Make(server, 1);
    std::string got;
    try {
      got = system->IsBankAccountValid("111", "26", "1234", "1203894569") ? "true" : "false";
    } catch (const Exception& e) {
      got = e.what();
    }
    // Only as much of the result as the expected text is long gets compared, so a message may go
    // on after it, for example with the parser's own details on malformed XML.
    EXPECT_EQ(got.substr(0, c.Expected.size()), c.Expected) << c.Name << ": " << got;
  }
}

TEST_F(IsbPaymentSystemTest, NothingIsSentForBadNumbersOrMissingCredentials) {
  HttpTestServer server([](const RecordedRequest&) { return CannedAnswer{}; });
  auto system = Make(server);
  // Numbers are checked before anything is sent, and the message quotes the offending text. Empty
  // text is an error and not zero, and "0x10" shows that only decimal digits are taken.
  EXPECT_EQ(RaisedMessage([&] { system->IsBankAccountValid("111", "2x", "1234", "1"); }, kNoError),
            kPrefix + "'2x' er ekki heil tala");
  EXPECT_EQ(RaisedMessage([&] { system->IsBankAccountValid("", "26", "1234", "1"); }, kNoError),
            kPrefix + "'' er ekki heil tala");
  EXPECT_EQ(RaisedMessage([&] { system->IsBankAccountValid("0x10", "26", "1234", "1"); }, kNoError),
            kPrefix + "'0x10' er ekki heil tala");
  // A second Login replaces the first. A name of blanks counts as missing, and since the account
  // numbers below are valid, the credentials are the only thing left to refuse.
  system->Login(" ", "lykill");
  EXPECT_EQ(RaisedMessage([&] { system->IsBankAccountValid("111", "26", "1234", "1"); }, kNoError),
            kPrefix + "Nauðsynlegt að setja notandanafn og lykilorð til að tengjast vefþjónustum.");
  // No payment has been gathered, so creating a batch returns 0 without contacting the bank. That
  // is why it raises nothing here although the credentials are unusable.
  EXPECT_EQ(RaisedMessage([&] { system->CreatePaymentBatch("111", "26", "1234", "1", "Bunki", "04"); }, kNoError), "(no error)");
  EXPECT_EQ(system->CreatePaymentBatch("111", "26", "1234", "1", "Bunki", "04"), 0);
  EXPECT_EQ(RaisedMessage([&] { system->GetUnpaidClaims("1203894569"); }, kNoError), "Aðgerð ekki tilbúin");
  iobs::Payment standard;
  EXPECT_EQ(RaisedMessage([&] { system->AddPaymentToBatch(standard); }, kNoError), "Abstract Error");
  // The first stripe has 16 characters, one too few to reach position 17. The second has ABCD
  // where the bank number belongs, and the third ends its guarantee number in x, as 12345x.
  for (const char* stripe : {"1234567890123456", "1234567ABCD123456", "1234567012312345x"})
    EXPECT_EQ(RaisedMessage([&] { system->DebetCardDeposid("111", "26", "1234", "1", stripe, "04", 10.5); }, kNoError),
              "Segulrönd ólögleg")
        << stripe;
  // Covers the whole test: every call above must have ended before reaching the network, including
  // the two batch calls that succeed.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(IsbPaymentSystemTest, AddressesThatCarryCredentialsInClearAreRefused) {
  IsbBankAdapterFactory factory;
  // Plain http is refused for a named host and for a private address, and ftp is refused even on
  // the loopback address.
  for (const char* url : {"http://banki.invalid/greidslur.asmx", "ftp://127.0.0.1/x", "http://10.0.0.1/x"}) {
    auto system = factory.CreatePaymentSystem(url, 1, nullptr);
    system->Login("notandi", "lykill");
    // Creating the system and logging in must not raise; the address is refused when a call is
    // made.
    const std::string e = RaisedMessage([&] { system->IsBankAccountValid("111", "26", "1234", "1"); }, kNoError);
    EXPECT_NE(e.find("er hafnað: þjónustur eru aðeins sóttar um https."), std::string::npos) << url << ": " << e;
  }
}

TEST_F(IsbPaymentSystemTest, BatchOfGatheredPaymentsAndItsAnswer) {
  // One server plays several operations and tells them apart by the SOAPAction header. Any other
  // action gets an empty result, which is enough for a call that returns nothing.
  HttpTestServer server([](const RecordedRequest& r) {
    if (r.Headers.at("soapaction").find("SkraGreidslubunka") != std::string::npos)
      return CannedAnswer{200, "text/xml", Answer("SkraGreidslubunka", "<SkraGreidslubunkaResult>4711</SkraGreidslubunkaResult>")};
    if (r.Headers.at("soapaction").find("SaekjaGreidslubunkasvar") != std::string::npos)
      return CannedAnswer{200, "text/xml",
                          Answer("SaekjaGreidslubunkasvar",
                                 "<SaekjaGreidslubunkasvarResult><Heiti>B</Heiti><Bunkanumer>4711</Bunkanumer><CGiro>"
                                 "<CGiroSvar><Banki>111</Banki><Reikningsnumer>5</Reikningsnumer><Stada>VILLA</Stada>"
                                 "<Villubod>Nei</Villubod></CGiroSvar><CGiroSvar><Stada>FRAMKVAEMD</Stada></CGiroSvar>"
                                 "</CGiro><Greidslusedlar><GreidslusedillSvar><Krofunumer>1</Krofunumer>"
                                 "</GreidslusedillSvar></Greidslusedlar></SaekjaGreidslubunkasvarResult>")};
    return CannedAnswer{200, "text/xml", Answer("StofnaGreidslubunka", "")};
  });
  auto system = Make(server);
  auto transfer = std::make_unique<BankTransfer>();
  transfer->fBank = "0111";
  transfer->fBankGroup = "26";
  transfer->fAccountNumber = "001234";
  transfer->fSSNumber = "1203894569";
  transfer->FAmount = 1500.5;
  // Even with this at 0 the batch is expected to ask for the receiver's receipt by e-mail, as
  // checked further down.
  transfer->fReceiverReceipt = 0;
  // AddPayment takes ownership of a payment it can use and returns null; one it can't use is
  // handed back. The transfer pointer is empty after the move and must not be read again.
  EXPECT_EQ(system->AddPayment(std::move(transfer)), nullptr);
  auto other = system->AddPayment(std::make_unique<Payment>());
  EXPECT_NE(other, nullptr);  // a payment of no known kind stays with the caller
  // Sends the gathered payments as one batch and returns the number the bank gave it, which the
  // next two calls pass on. The account named here is the one paid from.
  EXPECT_EQ(system->CreatePaymentBatch("0515", "26", "000100", "5501692829", "Laun", "04"), 4711);
  system->PostPaymentBatch(4711);
  auto result = system->GetPaymentBatchResult(4711);
  // The second answer holds nothing but a status and must still give an entry, so missing elements
  // don't drop a payment from the result.
  ASSERT_EQ(result->fCGiro.size(), 2u);
  EXPECT_EQ(result->fCGiro[0]->Fstatus, WSIsbGreidslur::VILLA);
  EXPECT_EQ(result->fCGiro[0]->fErrorMessage, "Nei");
  EXPECT_EQ(result->fCGiro[0]->fBank, "111");
  // The answer carries one GreidslusedillSvar, and the result is still expected to hold no slips.
  EXPECT_TRUE(result->fBankSlips.empty());
  EXPECT_EQ(result->fBatchNumber, 4711);

  auto requests = server.Requests();
  // Creating, posting and fetching the result make one request each, in that order. Gathering
  // payments with AddPayment sends nothing by itself.
  ASSERT_EQ(requests.size(), 3u);
  const std::string& batch = requests[0].Body;
  // The payer's account comes from the arguments of CreatePaymentBatch and the receiver's from the
  // transfer. Both lose their leading zeros: "000100" becomes 100 and "0111" becomes 111. The
  // amount keeps a decimal point, 1500.5.
  EXPECT_NE(batch.find("<Heiti>Laun</Heiti><TextalykillUttektar>04</TextalykillUttektar><BankiUttektarreiknings>515"
                       "</BankiUttektarreiknings><HofudbokUttektarreiknings>26</HofudbokUttektarreiknings>"
                       "<ReikningsnumerUttektarreiknings>100</ReikningsnumerUttektarreiknings>"
                       "<KennitalaReikningseiganda>5501692829</KennitalaReikningseiganda>"
                       "<AfgreidsluTegund>EIN_UTTEKT</AfgreidsluTegund><Millifaerslur><Millifaersla><Banki>111</Banki>"
                       "<Hofudbok>26</Hofudbok><Upphaed>1500.5</Upphaed>"),
            std::string::npos)
      << batch;
  // The payer's receipt is never sent; the receiver's always goes by e-mail.
  EXPECT_NE(batch.find("<KvittunGreidanda>EKKI_SENDA</KvittunGreidanda>"), std::string::npos);
  EXPECT_NE(batch.find("<KvittunMottakanda>SENDA_I_TOLVUPOSTI</KvittunMottakanda>"), std::string::npos);
  EXPECT_NE(requests[1].Body.find("<bunkanumer>4711</bunkanumer>"), std::string::npos) << requests[1].Body;

  // A card's stripe: characters 8 to 11 are its bank, 12 to 17 its cheque-guarantee number.
  system->DebetCardDeposid("0515", "26", "000100", "5501692829", "ÞÆÐ4567051512345699", "04", 10.5);
  // The earlier list is a copy and doesn't grow, so it is fetched again. The batch reference
  // pointed into the old list and must not be used after this.
  requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  // Positions count characters and not bytes. The first three letters take two bytes each in
  // UTF-8; after seven characters come 0515, sent as 515, and then 123456, while the final 99 is
  // left out. Counted in bytes, positions 8 to 11 would read 5670.
  EXPECT_NE(requests[3].Body.find("<bankiUttektarreiknings>515</bankiUttektarreiknings><hofudbokUttektarreiknings>26"
                                  "</hofudbokUttektarreiknings><reikningsnumerUttektarreiknings>100"
                                  "</reikningsnumerUttektarreiknings><kennitalaUttektarreiknings>5501692829"
                                  "</kennitalaUttektarreiknings><bankiDebetkorts>515</bankiDebetkorts>"
                                  "<tekkaabyrgdarnumerDebetkorts>123456</tekkaabyrgdarnumerDebetkorts>"
                                  "<textalykill>04</textalykill><upphaed>10.5</upphaed>"),
            std::string::npos)
      << requests[3].Body;
}

TEST_F(IsbPaymentSystemTest, MappingErrorsNameThePayment) {
  struct Case {
    std::function<void()> Map;
    std::string Expected;
  };
  // Ledger and account are both missing here, and the ledger is the one reported, so the ledger is
  // checked before the account.
  BankTransfer noLedger;
  noLedger.fBank = "111";
  noLedger.fSSNumber = "1203894569";
  BankTransfer noAccount;
  noAccount.fBank = "111";
  noAccount.fBankGroup = "26";
  noAccount.fSSNumber = "1203894569";
  CGiroPayment noBank;
  noBank.fSSNumber = "5501692829";
  // Nothing is set, and the bank number is the first thing missed. No owner's number is given for
  // these payments, and the expected texts end without naming one.
  AbGiroPayment abNoBank;
  AbGiroPayment abNoLedger;
  abNoLedger.fBank = "1";
  // The texts are compared whole, so the two blanks before "bankanúmer" count. The lambdas hold
  // references to the payments above, which must stay in scope until the loop has run.
  const Case cases[] = {
      {[&] { GetIsbBankTransfer(noLedger); }, "Vantar að skrá höfuðbók fyrir 1203894569"},
      {[&] { GetIsbBankTransfer(noAccount); }, "Vantar að skrá reikningsnúmer fyrir 1203894569"},
      {[&] { GetIsbCGiro(noBank); }, "Vantar að skrá  bankanúmer fyrir 5501692829"},
      {[&] { GetIsbABGiro(abNoBank); }, "Vantar að skrá  bankanúmer."},
      {[&] { GetIsbABGiro(abNoLedger); }, "Vantar að skrá höfuðbók."},
  };
  for (const Case& c : cases) EXPECT_EQ(RaisedMessage(c.Map, kNoError), c.Expected);
}

TEST_F(IsbPaymentSystemTest, TlsIsVerifiedAgainstTheTrustedCertificates) {
  const std::string folder = FreshFolder("tls");
  // The certificate is made during the run, so a machine without openssl skips this test and does
  // not fail it.
  if (!MakeTestCertificate(folder)) GTEST_SKIP() << "openssl is not available to make a test certificate";
  HttpTestServer server(
      [](const RecordedRequest&) {
        return CannedAnswer{200, "text/xml", Answer("ErReikningurTil", "<ErReikningurTilResult>true</ErReikningurTilResult>")};
      },
      folder + "cert.pem", folder + "key.pem");
  auto system = Make(server);
  // The certificate is not yet trusted, so the call must fail. Only the prefix is compared, which
  // leaves the wording of the TLS error open.
  EXPECT_EQ(RaisedMessage([&] { system->IsBankAccountValid("111", "26", "1234", "1"); }, kNoError).substr(0, kPrefix.size()), kPrefix);
  // The server's own certificate serves as the trusted one. The same system is used again without
  // a new login, so the setting must take effect on the next call.
  system->SetCAFile(folder + "cert.pem");
  EXPECT_TRUE(system->IsBankAccountValid("111", "26", "1234", "1"));
}

}  // namespace
}  // namespace zv::test
