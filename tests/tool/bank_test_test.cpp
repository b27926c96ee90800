// The bank-account test end to end: the built vuDuzarAr on an installation made by the
// installation maker, against a payments service of the test's own on 127.0.0.1 that checks each
// request and answers with a recorded message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "links/ws_isb_greidslur.h"
#include "platform/ini_file.h"
#include "tables/system/message_log.h"
#include "tests/support/http_test_server.h"
#include "tests/support/installation/test_installation.h"
#include "tests/support/process_folder.h"
#include "tests/tool/tool_run.h"

namespace zv::test {
namespace {

// The user name and the password carry "&" and "<", and the password also a letter outside ASCII,
// so the request is well formed only if the tool escapes them. CheckRequest looks for the escaped
// forms, "banka&lt;notandi&amp;" among them.
const std::string kUser = "banka<notandi&";
const std::string kPassword = "Le&yni<orð7";
const std::string kSSNumber = "1203894569";
// A printed line of its own: the texts of the failure follow on the lines after it, one to a line.
const std::string kPrefix = "Error : Villuboð frá vefþjónustu:";

// The body goes in as it is, so callers pass finished XML with its markup already escaped.
std::string Envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
         body + "</soap:Body></soap:Envelope>";
}

// The answer stands in the result element unescaped. The message-log test compares the logged
// response with this same string, so both must come from here.
std::string Valid(const char* answer) {
  return Envelope(std::string("<ErReikningurTilResponse xmlns=\"") + kIsbServiceNamespace +
                  "\"><ErReikningurTilResult>" + answer + "</ErReikningurTilResult></ErReikningurTilResponse>");
}

// Text and detail are inserted raw, and an empty detail leaves the detail element out altogether
// rather than sending an empty one.
std::string Fault(const std::string& text, const std::string& detail = "") {
  return Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>" + text + "</faultstring>" +
                  (detail.empty() ? "" : "<detail>" + detail + "</detail>") + "</soap:Fault>");
}

// What the bank expects of the request; the first thing that is not so, or "".
std::string CheckRequest(const RecordedRequest& r) {
  // A plain search in the raw body: the pieces below hold the tool to their exact spelling,
  // prefixes and element order, not just to equivalent XML.
  auto has = [&](const std::string& piece) { return r.Body.find(piece) != std::string::npos; };
  // The count comes first because at() throws for a header that is not there. The value is
  // expected with its double quotes.
  if (r.Headers.count("soapaction") == 0 ||
      r.Headers.at("soapaction") != "\"" + std::string(kIsbServiceNamespace) + "/ErReikningurTil\"")
    return "SOAPAction";
  // The envelope's tag is left open because its declarations follow inside it, while the security
  // element must be the first thing in the header.
  if (!has("<SOAP-ENV:Envelope") || !has("<SOAP-ENV:Header><wsse:Security") || !has("<SOAP-ENV:Body>"))
    return "envelope";
  if (!has("xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\"") ||
      !has("xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\""))
    return "declarations";
  // The password is matched from the ">" that ends its opening tag, so that tag may carry
  // attributes. "&" and "<" must be escaped, the "ð" must not be.
  if (!has("<wsse:Username>banka&lt;notandi&amp;</wsse:Username>") || !has(">Le&amp;yni&lt;orð7</wsse:Password>"))
    return "credentials";
  // These are Run's default values after conversion: the code 0111 and the account 001234 go
  // through integers and lose their leading zeros, giving 111 and 1234. The identity number stays
  // text.
  if (!has("<ErReikningurTil xmlns=\"" + std::string(kIsbServiceNamespace) +
           "\"><banki>111</banki><hofudbok>26</hofudbok><reikningsnumer>1234</reikningsnumer><kennitala>" +
           kSSNumber + "</kennitala></ErReikningurTil>"))
    return "parameters";
  return "";
}

// Each test gets an installation of its own with the tool placed in it. A test starts its server
// first, then hands the address to SetBank, and only then calls Run, since the tool reads the
// address from the settings file.
class BankTest : public ::testing::Test {
protected:
  void SetUp() override {
    installation_ = std::make_unique<TestInstallation>(CompanyVH(), "bank");
    // File names are appended straight to this path, so it must end in a slash.
    dir_ = installation_->Path().string() + "/";
    PlaceTool(dir_);
  }
  void TearDown() override { installation_.reset(); }

  // Writes all five keys every time, so a second call in the same test leaves nothing of the
  // first; an omitted caFile clears the one set before.
  void SetBank(const std::string& url, const std::string& timeOut = "5", const std::string& caFile = "") {
    IniFile ini(dir_ + "vuDuzarar.ini");
    ini.WriteString("BANK", "PAYMENTSURL", url);
    ini.WriteString("BANK", "USERNAME", kUser);
    ini.WriteString("BANK", "PASSWORD", kPassword);
    ini.WriteString("BANK", "TIMEOUT", timeOut);
    ini.WriteString("BANK", "CAFILE", caFile);
  }

  // Runs the bank test with default arguments changed by `extra`. Pairs replace values: {"-Group",
  // "2x"} turns 26 into 2x. A single element removes that option together with its value:
  // {"-Code"} drops "-Code" and "0111".
  std::vector<std::string> Run(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"-TestBank", "-Code", "0111", "-Group", "26", "-Account", "001234",
                                     "-SSNumber", kSSNumber};
    // A single element does not enter this loop, as i + 1 < 1 fails at once. An option that is not
    // among the defaults changes nothing here.
    for (size_t i = 0; i + 1 < extra.size(); i += 2)
      for (size_t j = 0; j + 1 < args.size(); ++j)
        if (args[j] == extra[i]) args[j + 1] = extra[i + 1];
    // The option must be one of the defaults, since the erased range reaches two places past what
    // find returns.
    if (extra.size() == 1) args.erase(std::find(args.begin(), args.end(), extra[0]), std::find(args.begin(), args.end(), extra[0]) + 2);
    ToolResult r = RunTool(dir_, args);
    // A refusal or a failed call is told in the printed lines only; the exit code stays 0 for it.
    EXPECT_EQ(r.ExitCode, 0);
    // After the three lines of the program's start.
    return std::vector<std::string>(r.Lines.begin() + std::min<size_t>(3, r.Lines.size()), r.Lines.end());
  }

  // Heads and lines of the company's message log: the heads' service names, the lines' texts.
  std::pair<std::vector<std::string>, std::vector<std::pair<int, std::string>>> MessageLog() {
    auto db = installation_->Connect();
    std::vector<std::string> heads;
    std::vector<std::pair<int, std::string>> lines;
    {
      // The inner block ends the life of both tables before the database they were opened on is
      // closed.
      _TTableSOAPMessageHead h(db.get());
      h.Open();
      for (h.First(); !h.Eof(); h.Next()) heads.push_back(h.Obj().WebServiceName->AsString());
      _TTableSOAPMessageLine l(db.get());
      l.Open();
      for (l.First(); !l.Eof(); l.Next()) lines.push_back({l.Obj().MessageLineType->AsInteger(), l.Obj().TheMemo->AsString()});
    }
    db->Close();
    return {heads, lines};
  }

  // Whether any file of the installation holds the text.
  bool AnyFileHolds(const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      // SetBank itself writes the password into the settings file, so a search there would always
      // find it.
      if (!entry.is_regular_file() || entry.path().filename() == "vuDuzarar.ini" ||
          entry.path().filename() == "vuDuzarAr")
        continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (bytes.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Held by pointer so that a test can put another installation in place of the one from SetUp.
  std::unique_ptr<TestInstallation> installation_;
  std::string dir_;
};

TEST_F(BankTest, EachRecordedAnswerGivesItsLines) {
  struct Case {
    const char* Name;
    CannedAnswer Reply;
    std::vector<std::string> Lines;  // the last line may be a prefix of what is printed
    std::string TimeOut = "5";
  };
  // In "detail texts" the fault text holds "&amp;#193;". Reading the XML once gives "&#193;", and
  // the expected "Á" shows that the tool resolves that reference as well. In "slow" the timeout of
  // 1 must run out before the reply's 3000.
  const Case cases[] = {
      {"valid", {200, "text/xml", Valid("true")}, {"Bank Account Valid : true"}},
      {"not valid", {200, "text/xml", Valid("false")}, {"Bank Account Valid : false"}},
      {"bad credentials", {500, "text/xml", Fault("The security token could not be authenticated or authorized")},
       {kPrefix, "The security token could not be authenticated or authorized"}},
      {"detail texts",
       {500, "text/xml",
        Fault("Reikningur finnst ekki &amp;#193;", "<villa><errorDetail>Ekki til</errorDetail><BanksErrorText>"
                                                   "RB-17</BanksErrorText></villa>")},
       {kPrefix, "Reikningur finnst ekki Á", "Ekki til", "RB-17"}},
      {"malformed", {200, "text/xml", "<soap:Envelope><soap:Body>"}, {kPrefix, "Svar þjónustunnar er ekki rétt myndað XML"}},
      {"error page", {500, "text/html", "<html><body><h1>Server Error</h1></body></html>"},
       {kPrefix, "Þjónustan svaraði með HTTP-stöðunni 500."}},
      {"slow", {200, "text/xml", Valid("true"), 3000}, {kPrefix, "Þjónustan svaraði ekki í tæka tíð."}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Declared before the server because the handler writes to it by reference and must not
    // outlive it.
    std::string problem;
    HttpTestServer server([&](const RecordedRequest& r) {
      if (r.Method == "GET") return CannedAnswer{200, "text/html", "<html>Greidslur</html>"};
      problem = CheckRequest(r);
      // A request that fails the check is answered with a fault, so the reason also turns up in
      // the tool's printed lines.
      return problem.empty() ? c.Reply : CannedAnswer{500, "text/xml", Fault("request check: " + problem)};
    });
    SetBank(server.Url("/adgerdirv1/ekkiundirritad/greidslur.asmx"), c.TimeOut);
    std::vector<std::string> lines = Run();
    // Stopped before the handler's result and the recorded requests are read.
    server.Stop();
    EXPECT_EQ(problem, "");
    // Must end the test on a mismatch, because the loop below indexes the expected lines by the
    // printed ones.
    ASSERT_EQ(lines.size(), c.Lines.size()) << (lines.empty() ? "" : lines[0]);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, c.Lines[i].size()), c.Lines[i]);
    for (const std::string& line : lines) EXPECT_EQ(line.find(kPassword), std::string::npos);
    ASSERT_EQ(server.Requests().size(), 2u);  // the service's page, then the call
    EXPECT_EQ(server.Requests()[0].Method, "GET");
  }
  EXPECT_FALSE(AnyFileHolds(kPassword));
  // The password's beginning as it stands escaped in a request. It stops before the "<" and the
  // "ð", so it also matches where those are written differently.
  EXPECT_FALSE(AnyFileHolds("Le&amp;yni"));
}

TEST_F(BankTest, NumbersThatAreNoIntegersSendNothing) {
  HttpTestServer server([](const RecordedRequest&) { return CannedAnswer{200, "text/html", "<html/>"}; });
  SetBank(server.Url("/greidslur.asmx"));
  EXPECT_EQ(Run({"-Group", "2x"}), (std::vector<std::string>{kPrefix, "'2x' er ekki heil tala"}));
  // With -Code gone the missing value is read as an empty text, which is refused like any other
  // text that is no number.
  EXPECT_EQ(Run({"-Code"}), (std::vector<std::string>{kPrefix, "'' er ekki heil tala"}));
  // Asking for the service's page is allowed; what must not happen is the call itself.
  for (const RecordedRequest& r : server.Requests()) EXPECT_EQ(r.Method, "GET");
  EXPECT_TRUE(MessageLog().first.empty());
}

TEST_F(BankTest, TheCompanysMessageLogHoldsRequestAndResponseWithoutCredentials) {
  HttpTestServer server([](const RecordedRequest& r) {
    return r.Method == "GET" ? CannedAnswer{200, "text/html", "<html/>"} : CannedAnswer{200, "text/xml", Valid("true")};
  });
  SetBank(server.Url("/greidslur.asmx"));
  EXPECT_EQ(Run(), std::vector<std::string>{"Bank Account Valid : true"});
  auto [heads, lines] = MessageLog();
  EXPECT_EQ(heads, std::vector<std::string>{"ISBPaymentSystem"});
  ASSERT_EQ(lines.size(), 2u);
  // Type 0 marks the request's line and type 1 the response's.
  EXPECT_EQ(lines[0].first, 0);
  EXPECT_NE(lines[0].second.find("<banki>111</banki>"), std::string::npos);
  // The request is logged without its security header, while the response below is kept exactly as
  // the server sent it.
  EXPECT_EQ(lines[0].second.find("wsse:"), std::string::npos);
  EXPECT_EQ(lines[1].first, 1);
  EXPECT_EQ(lines[1].second, Valid("true"));
  EXPECT_FALSE(AnyFileHolds(kPassword));

  // With the company's setting off, nothing more is written.
  {
    auto db = installation_->Connect();
    db->SetGeCtrlNumber(24837, 0);
    db->Close();
  }
  EXPECT_EQ(Run(), std::vector<std::string>{"Bank Account Valid : true"});
  // Still the one head and two lines of the first run, though the second run got its answer too.
  EXPECT_EQ(MessageLog().first.size(), 1u);
  EXPECT_EQ(MessageLog().second.size(), 2u);
}

TEST_F(BankTest, AnInstallationWithoutCompaniesAsksWithoutALog) {
  // Replaces what SetUp made, so the path and the tool have to be set again: Run uses dir_.
  installation_ = std::make_unique<TestInstallation>(std::vector<TzvInstallationCompany>{}, "bank_empty");
  dir_ = installation_->Path().string() + "/";
  PlaceTool(dir_);
  HttpTestServer server([](const RecordedRequest& r) {
    return r.Method == "GET" ? CannedAnswer{200, "text/html", "<html/>"} : CannedAnswer{200, "text/xml", Valid("false")};
  });
  SetBank(server.Url("/greidslur.asmx"));
  EXPECT_EQ(Run(), std::vector<std::string>{"Bank Account Valid : false"});
  EXPECT_EQ(server.Requests().size(), 2u);
}

// The demo installation names no bank: the test says what is missing. A copy of the build's demo
// template, which the installation maker made as mkinstall --demo makes one (the program's own run
// is MkinstallProgram's): a demo making of its own cost this case minutes.
TEST_F(BankTest, TheDemoInstallationNamesNoService) {
  const TestInstallation demo(FullDemo(), "bank_demo");
  const std::string dir = demo.Path().string() + "/";
  IniFile ini(dir + "vuDuzarar.ini");
  // The key is there but the run below still reports no address, so the tool must go by the value
  // and not by the key's presence.
  EXPECT_TRUE(ini.ValueExists("BANK", "PAYMENTSURL"));
  EXPECT_FALSE(ini.ValueExists("BANK", "USERNAME"));
  EXPECT_FALSE(ini.ValueExists("BANK", "PASSWORD"));
  PlaceTool(dir);
  ToolResult r = RunTool(dir, {"-TestBank", "-Code", "0111", "-Group", "26", "-Account", "001234", "-SSNumber",
                               kSSNumber});
  EXPECT_EQ(r.ExitCode, 0);
  // The three lines of the program's start and the one error.
  ASSERT_EQ(r.Lines.size(), 4u);
  EXPECT_EQ(r.Lines[3], "Error : Ekkert veffang er gefið fyrir greiðsluþjónustu bankans: settu PAYMENTSURL í "
                        "hlutann [BANK] í vuDuzarar.ini");
}

TEST_F(BankTest, TlsWorksOnlyWithTheTrustedCertificate) {
  const std::string folder = FreshFolder("bank_tls");
  if (!MakeTestCertificate(folder)) GTEST_SKIP() << "openssl is not available to make a test certificate";
  HttpTestServer server(
      [](const RecordedRequest& r) {
        return r.Method == "GET" ? CannedAnswer{200, "text/html", "<html/>"} : CannedAnswer{200, "text/xml", Valid("true")};
      },
      folder + "cert.pem", folder + "key.pem");
  // The server's own certificate is given as the trusted one, so the connection is accepted.
  SetBank(server.Url("/greidslur.asmx"), "5", folder + "cert.pem");
  EXPECT_EQ(Run(), std::vector<std::string>{"Bank Account Valid : true"});
  // Same server, but CAFILE is now empty: nothing vouches for the test certificate any more and
  // the call must fail.
  SetBank(server.Url("/greidslur.asmx"), "5", "");
  std::vector<std::string> lines = Run();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Error : ", 0), 0u) << lines[0];
}

// What an administrator types reaches the bank as typed or is refused in words before anything is
// sent: numbers beyond 32 bits, other digits, markup and letters outside the code page in the
// identity number (escaped in the request, kept in the company's message log).
TEST_F(BankTest, ValuesAtTheDoorAreSentAsTypedOrRefused) {
  std::vector<std::string> posted;
  HttpTestServer server([&](const RecordedRequest& r) {
    // Page requests are left out of `posted`, so its size counts the calls alone.
    if (r.Method == "GET") return CannedAnswer{200, "text/html", "<html/>"};
    posted.push_back(r.Body);
    return CannedAnswer{200, "text/xml", Valid("true")};
  });
  SetBank(server.Url("/greidslur.asmx"));
  // The account 2147483647 is the largest 32-bit integer and is sent; one more is refused. A
  // leading plus and surrounding spaces are accepted and dropped, hexadecimal and full-width
  // digits are not.
  struct Case {
    std::vector<std::string> Args;
    std::string Refusal;  // empty: sent, with `Sent` in the request
    std::string Sent;
  } cases[] = {
      {{"-Account", "2147483647"}, "", "<reikningsnumer>2147483647</reikningsnumer>"},
      {{"-Account", "2147483648"}, "'2147483648' er ekki heil tala", ""},
      {{"-Code", "99999999999999999999"}, "'99999999999999999999' er ekki heil tala", ""},
      {{"-Code", "+0111"}, "", "<banki>111</banki>"},
      {{"-Group", " 26 "}, "", "<hofudbok>26</hofudbok>"},
      {{"-Code", "0x6F"}, "'0x6F' er ekki heil tala", ""},
      {{"-Group", "２６"}, "'２６' er ekki heil tala", ""},
      {{"-SSNumber", "<x>&1203"}, "", "<kennitala>&lt;x&gt;&amp;1203</kennitala>"},
      {{"-SSNumber", "Łódź120389"}, "", "<kennitala>Łódź120389</kennitala>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args[1]);
    // One server serves all cases, so the bodies of the case before must go first.
    posted.clear();
    const std::vector<std::string> lines = Run(c.Args);
    if (!c.Refusal.empty()) {
      EXPECT_EQ(lines, (std::vector<std::string>{kPrefix, c.Refusal}));
      EXPECT_TRUE(posted.empty());
      continue;
    }
    EXPECT_EQ(lines, std::vector<std::string>{"Bank Account Valid : true"});
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(posted[0].find(c.Sent), std::string::npos) << posted[0];
  }
  // The log holds the identity number as sent, its letters outside the code page as XML character
  // references (the same characters), none turned into "?".
  bool logged = false;
  // The log holds the requests of all cases that were sent, so one matching entry is enough. "Ł"
  // and "ź" appear as references while "ó" stays a letter.
  for (const auto& [type, text] : MessageLog().second)
    if (type == 0 && text.find("<kennitala>&#x141;ód&#x17A;120389</kennitala>") != std::string::npos) logged = true;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace zv::test
