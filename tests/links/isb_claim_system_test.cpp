// The bank's claim system against a server of the test's own: the claim on the wire, the batch
// answers and payments read back, the settings that shape the claim, and the message log.
#include "links/isb_claim_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "links/claim_collections.h"
#include "links/isb_bank_adapter.h"
#include "links/ws_isb_greidslur.h"
#include "tables/ar/ar_customer.h"
#include "tables/system/message_log.h"
#include "tests/support/bank_answers.h"
#include "tests/support/http_test_server.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv::test {
namespace {

const std::string kClaimPrefix = "Villuboð frá vefþjónustu:\n";
// The "<" makes escaping visible: on the wire the password must read "leynd&lt;armal".
const std::string kPassword = "leynd<armal";

// Wraps a result in the answer envelope of the bank's service, so a test gives just the
// operation's name and the inner XML.
std::string ClaimAnswer(const std::string& operation, const std::string& result) {
  return SoapAnswer(kIsbServiceNamespace, operation, result);
}

// The text of the element's first occurrence; "<absent>" when the request lacks it.
std::string ElementText(const std::string& body, const std::string& name) {
  // Matches a start tag without attributes and returns the raw text, with entities still escaped.
  // An empty element gives "", which keeps "sent empty" apart from "not sent".
  const std::string open = "<" + name + ">";
  size_t start = body.find(open);
  if (start == std::string::npos) return body.find("<" + name + "/>") == std::string::npos ? "<absent>" : "";
  start += open.size();
  return body.substr(start, body.find("</" + name + ">", start) - start);
}

class IsbClaimSystemTest : public InstallationTest {
protected:
  // Builds the system through the factory with the fixture's database and logs in. Company
  // settings are written before this call in the tests that need them, and the server must outlive
  // the system because its address is baked in here.
  std::unique_ptr<CollectSystem> Make(HttpTestServer& server) {
    IsbBankAdapterFactory factory;
    auto system = factory.CreateCollectSystem(server.Url("/krofur.asmx"), 60, db_.get());
    system->Login("notandi", kPassword);
    return system;
  }

  // The number is the same as the payer and customer number in Fill, so a claim from Fill finds
  // this customer and can carry its name and address.
  void AddCustomer() {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.FieldByNameZv("Number")->SetAsString("0101302989");
    customers.FieldByNameZv("Name")->SetAsString("Jóna Jónsdóttir");
    customers.FieldByNameZv("Address1")->SetAsString("Laugavegur 1");
    customers.Post();
  }

  // Gives a claim that the service accepts as it stands; tests change one field afterwards. It
  // sets no cancellation date, so fMyProperty keeps its initial value unless a test assigns it.
  static void Fill(TClaimItem& claim) {
    claim.fClaimantID = "5501692829";
    claim.fAccount = "0515";
    claim.fClaimNumber = 1234;
    claim.fClaimDate = static_cast<int32_t>(PackDate(2024, 5, 2));
    claim.fClaimDueDate = static_cast<int32_t>(PackDate(2024, 5, 12));
    claim.fPayorID = "0101302989";
    claim.fCustomerNumber = "0101302989";
    claim.fAmount = 12500.5;
    claim.fIdentifier = "ABC";
    claim.fCOmment1 = "Fyrsta lína";
  }
};

TEST_F(IsbClaimSystemTest, ClaimGoesOutInTheServicesOrderWithLedger66) {
  AddCustomer();
  HttpTestServer server([](const RecordedRequest&) { return CannedAnswer{200, "text/xml", ClaimAnswer("StofnaKrofu", "")}; });
  auto system = Make(server);
  TClaimItem claim;
  Fill(claim);
  claim.fMyProperty = static_cast<int32_t>(PackDate(2024, 9, 30));  // a cancellation date, so that it goes too
  auto result = system->CreateClaim(claim);
  ASSERT_EQ(result->Items.size(), 1u);
  EXPECT_FALSE(result->Items[0]->fHasError);
  EXPECT_EQ(result->Items[0]->fPrint, 0);
  // Uses at() so that a request that never arrived throws instead of reading past the end.
  const RecordedRequest r = server.Requests().at(0);
  EXPECT_EQ(r.Headers.at("soapaction"), "\"" + std::string(kIsbServiceNamespace) + "/StofnaKrofu\"");
  // The elements must follow each other in this order, so adding a field to the message means
  // finding its place here as well.
  const std::vector<std::string> order = {
      "Faerslugerd", "KennitalaKrofuhafa", "Gjalddagi", "Nidurfellingardagur", "Audkenni", "KennitalaGreidanda",
      "Bankanumer", "Hofudbok", "Krofunumer", "Upphaed", "Tilvisun", "Sedilnumer", "Vidskiptanumer", "Eindagi",
      "TilkynningarOgGreidslugjald1", "AnnarVanskilakostnadur", "Drattavaxtaprosenta", "Afslattur1", "Afslattur2",
      "NafnGreidanda1", "HeimiliGreidanda", "SveitarfelagGreidanda", "Athugasemdalina1", "Athugasemdalina2"};
  size_t last = 0;
  for (const std::string& name : order) {
    // The search leaves out the closing ">" and so finds elements with attributes and empty ones
    // too. Comparing with the last position then proves the order.
    size_t at = r.Body.find("<" + name);
    ASSERT_NE(at, std::string::npos) << name << " missing: " << r.Body;
    EXPECT_GT(at, last) << name << " out of order";
    last = at;
  }
  EXPECT_EQ(ElementText(r.Body, "Faerslugerd"), "K");
  // The claim's account text "0515" goes out as a number and loses its leading zero, while the
  // ledger is fixed at 66.
  EXPECT_EQ(ElementText(r.Body, "Bankanumer"), "515");
  EXPECT_EQ(ElementText(r.Body, "Hofudbok"), "66");
  EXPECT_EQ(ElementText(r.Body, "Krofunumer"), "1234");
  EXPECT_EQ(ElementText(r.Body, "Upphaed"), "12500.5");
  EXPECT_EQ(ElementText(r.Body, "NafnGreidanda1"), "Jóna Jónsdóttir");
  EXPECT_EQ(ElementText(r.Body, "HeimiliGreidanda"), "Laugavegur 1");
  EXPECT_EQ(ElementText(r.Body, "Athugasemdalina1"), "Fyrsta lína");
  EXPECT_EQ(ElementText(r.Body, "Gjalddagi").substr(0, 10), "2024-05-02");
}

// A claim with no cancellation date (or no final due date) sends no such element, as a
// cancellation's key sends none: "0000-00-00T00:00:00.000" is no date the service can read. An
// amount that is no number is refused in words naming it, before anything is sent.
TEST_F(IsbClaimSystemTest, ADateTheClaimLacksIsLeftOutAndAnAmountThatIsNoNumberIsRefused) {
  HttpTestServer server([](const RecordedRequest&) { return CannedAnswer{200, "text/xml", ClaimAnswer("StofnaKrofu", "")}; });
  auto system = Make(server);
  TClaimItem claim;
  Fill(claim);
  // Clears the final due date. The cancellation date is already missing because Fill does not set
  // it, so one claim covers both elements.
  claim.fClaimDueDate = 0;
  system->CreateClaim(claim);
  const std::string body = server.Requests().at(0).Body;
  EXPECT_EQ(ElementText(body, "Nidurfellingardagur"), "<absent>");
  EXPECT_EQ(ElementText(body, "Eindagi"), "<absent>");
  EXPECT_EQ(body.find("0000-00-00"), std::string::npos) << body;
  EXPECT_EQ(ElementText(body, "Gjalddagi").substr(0, 10), "2024-05-02");
  struct Case {
    // A pointer to member lets one loop spoil a different amount field in each round.
    double TClaimItem::*Amount;
    const char* Words;
  } cases[] = {{&TClaimItem::fAmount, "Upphæð kröfunnar (Upphaed)"},
               {&TClaimItem::fFirstDefaultCharge, "Vanskilagjald 1 kröfunnar (Vanskilagjald1)"},
               {&TClaimItem::fOtherCost, "Annar kostnaður kröfunnar (AnnarKostnadur)"}};
  for (const Case& c : cases)
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
      // A new claim each round, so that just one amount is bad and the message can name no other.
      TClaimItem wrong;
      Fill(wrong);
      wrong.*c.Amount = bad;
      EXPECT_EQ(RaisedMessage([&] { system->CreateClaim(wrong); }, kNoError),
                kClaimPrefix + c.Words + " er engin tala (óendanleg eða ekki tala) og verður ekki send.");
    }
  // The count is still the 1 from the valid claim above: none of the nine refused claims, three
  // fields with three values each, reached the server.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(IsbClaimSystemTest, CustomerNumberAndAddressFollowTheCompanySettings) {
  AddCustomer();
  struct Case {
    int32_t NumberType, SendAddress;
    const char* Number;
    const char* Name;
  };
  // A text left unset travels as an empty element.
  const Case cases[] = {{0, 1, "0101302989", "Jóna Jónsdóttir"},
                        {1, 1, "C-77", ""},  // the address goes with a customer that exists only
                        {2, 1, "", "Jóna Jónsdóttir"},
                        {0, 0, "0101302989", ""}};
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(24936, c.NumberType);
    db_->SetGeCtrlNumber(24943, c.SendAddress);
    // A server per round keeps request 0 the request of this round.
    HttpTestServer server([](const RecordedRequest&) { return CannedAnswer{200, "text/xml", ClaimAnswer("StofnaKrofu", "")}; });
    auto system = Make(server);
    TClaimItem claim;
    Fill(claim);
    claim.fPayorID = "0101302989";
    claim.fCustomerNumber = c.NumberType == 1 ? "C-77" : "0101302989";
    system->CreateClaim(claim);
    const std::string body = server.Requests().at(0).Body;
    EXPECT_EQ(ElementText(body, "Vidskiptanumer"), c.Number) << c.NumberType;
    EXPECT_EQ(ElementText(body, "NafnGreidanda1"), c.Name) << c.SendAddress;
  }
}

TEST_F(IsbClaimSystemTest, CancelSendsTheKeyOnlyAndRefusesABankThatIsNoNumber) {
  HttpTestServer server([](const RecordedRequest&) { return CannedAnswer{200, "text/xml", ClaimAnswer("FellaKrofu", "")}; });
  auto system = Make(server);
  auto result = system->CancelClaim("5501692829", "0515", 7, static_cast<int32_t>(PackDate(2024, 5, 2)));
  ASSERT_EQ(result->Items.size(), 1u);
  EXPECT_EQ(result->Items[0]->fAccount, "0515");
  const std::string body = server.Requests().at(0).Body;
  // The operation element is followed directly by "krafa", and the namespace is declared on the
  // operation.
  EXPECT_NE(body.find("<FellaKrofu xmlns=\"" + std::string(kIsbServiceNamespace) + "\"><krafa>"), std::string::npos);
  EXPECT_EQ(ElementText(body, "Bankanumer"), "515");
  EXPECT_EQ(ElementText(body, "Hofudbok"), "66");
  // The final due date is not part of the key, so a cancellation must not carry it.
  EXPECT_EQ(ElementText(body, "Eindagi"), "<absent>");
  // "05x" starts with digits but is not a number as a whole, and it is refused before anything
  // goes out. An empty account on a new claim gets the same message below.
  EXPECT_EQ(RaisedMessage([&] { system->CancelClaim("5501692829", "05x", 7, 0); }, kNoError),
            kClaimPrefix + "Vantar að skrá  bankanúmer.");
  TClaimItem claim;
  Fill(claim);
  claim.fAccount = "";
  EXPECT_EQ(RaisedMessage([&] { system->CreateClaim(claim); }, kNoError), kClaimPrefix + "Vantar að skrá  bankanúmer.");
  // Still the one cancellation from the start; both refused calls sent nothing.
  EXPECT_EQ(server.Requests().size(), 1u);
}

// Builds one claim of a batch answer. The claimant, due date and ledger are fixed, so rows differ
// in bank, claim number, state, print mark and error text.
std::string Uppreiknud(int bank, int claim, const char* state, const char* print, const char* error = "") {
  return "<UppreiknudKrafa><KennitalaKrofuhafa>5501692829</KennitalaKrofuhafa><Gjalddagi>2024-05-02T00:00:00"
         "</Gjalddagi><Bankanumer>" +
         std::to_string(bank) + "</Bankanumer><Hofudbok>66</Hofudbok><Krofunumer>" + std::to_string(claim) +
         "</Krofunumer><Villubod>" + error + "</Villubod><Stada>" + state + "</Stada><Prentun>" + print +
         "</Prentun></UppreiknudKrafa>";
}

TEST_F(IsbClaimSystemTest, BatchAnswersGivePrintFlagsAndErrors) {
  struct Case {
    std::string Answers;
    int32_t Status;
    std::vector<int32_t> Prints;
    std::vector<bool> Errors;
  };
  // The first batch has no error and gets status 2; one claim with an error text makes it 3. A
  // cancelled claim, NIÐURFELLD, does not count as an error. The print flag turns to 1 at
  // KROFUHAFI_PRENTAR and is still 1 for the claim after it, although that one says BANKI_PRENTAR.
  const Case cases[] = {
      {Uppreiknud(515, 1, "GREIDD", "BANKI_PRENTAR") + Uppreiknud(515, 2, "ÓGREIDD", "KROFUHAFI_PRENTAR") +
           Uppreiknud(515, 3, "GREIDD", "BANKI_PRENTAR"),
       2, {0, 1, 1}, {false, false, false}},
      {Uppreiknud(515, 1, "GREIDD", "BANKI_PRENTAR") + Uppreiknud(301, 2, "VILLA", "BANKI_PRENTAR", "Röng kennitala") +
           Uppreiknud(515, 3, "NIÐURFELLD", "BANKI_PRENTAR"),
       3, {0, 0, 0}, {false, true, false}},
  };
  for (const Case& c : cases) {
    HttpTestServer server(
        [&](const RecordedRequest&) { return CannedAnswer{200, "text/xml", ClaimAnswer("SaekjaKrofubunkasvar", c.Answers)}; });
    auto system = Make(server);
    auto result = system->GetClaimOperationResult("4711");
    EXPECT_EQ(ElementText(server.Requests().at(0).Body, "bunkanumer"), "4711");
    EXPECT_EQ(result->fID, "4711");
    EXPECT_EQ(result->fStatus, c.Status);
    // Fatal on a wrong size, because the loop below indexes three items.
    ASSERT_EQ(result->Items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(result->Items[i]->fPrint, c.Prints[i]) << i;
      EXPECT_EQ(result->Items[i]->fHasError, c.Errors[i]) << i;
      EXPECT_EQ(result->Items[i]->fClaimDate, static_cast<int32_t>(PackDate(2024, 5, 2)));
    }
    if (c.Status == 3) {
      EXPECT_EQ(result->Items[1]->fErrorMessage, "Röng kennitala");
      // The answer holds the bank as the number 301; the item gets it back as a four-digit text.
      EXPECT_EQ(result->Items[1]->fAccount, "0301");
    }
  }
}

TEST_F(IsbClaimSystemTest, BatchOfClaimsAndPaymentsOfAPeriod) {
  const std::string payment =
      "<Greidsla><Bankanumer>515</Bankanumer><Hofudbok>66</Hofudbok><Krofunumer>9</Krofunumer>"
      "<Gjalddagi>2024-05-02T00:00:00</Gjalddagi><KennitalaKrofuhafa>5501692829</KennitalaKrofuhafa>"
      "<KennitalaGreidanda>0101302989</KennitalaGreidanda><Upphaed>1000.5</Upphaed><Innlausnarbanki>301"
      "</Innlausnarbanki><Hreyfingardagur>2024-05-10T13:30:00</Hreyfingardagur><Innborgunardagur>2024-05-11T00:00:00"
      "</Innborgunardagur><GreiddUpphaed>1100</GreiddUpphaed><Bunkanumer>B7</Bunkanumer></Greidsla>";
  // One server plays both operations and tells them apart by the soapaction header, so the batch
  // is request 0 and the payment query is request 1.
  HttpTestServer server([&](const RecordedRequest& r) {
    if (r.Headers.at("soapaction").find("StofnaKrofubunka") != std::string::npos)
      return CannedAnswer{200, "text/xml", ClaimAnswer("StofnaKrofubunka", "880")};
    return CannedAnswer{200, "text/xml", ClaimAnswer("SaekjaGreidslurKrafnaTimabil", payment)};
  });
  auto system = Make(server);
  TClaimCollection claims;
  claims.AddClaimItem(10, "5501692829", "0515", 1, 0, "0101302989");
  claims.AddClaimItem(20, "5501692829", "0515", 2, 0, "0101302989");
  // The batch number in the answer, 880, becomes the id by which the result can be asked for
  // later.
  EXPECT_EQ(system->CreateClaims(claims)->fID, "880");
  const std::string body = server.Requests().at(0).Body;
  const size_t list = body.find("<krofur><Krafa>");
  ASSERT_NE(list, std::string::npos) << body;
  // "<krofur>" is 8 characters, so the first "<Krafa>" begins at list + 8. Searching from list +
  // 10 skips it and can only find a second claim.
  EXPECT_NE(body.find("<Krafa>", list + 10), std::string::npos);

  auto payments = system->QueryPayments("5501692829", "ABC", "0515-26-1", static_cast<int32_t>(PackDate(2024, 5, 1)),
                                        static_cast<int32_t>(PackDate(2024, 5, 31)), 1, 10);
  const std::string query = server.Requests().at(1).Body;
  EXPECT_EQ(ElementText(query, "dagsetningFra").substr(0, 10), "2024-05-01");
  EXPECT_EQ(query.find("0515-26-1"), std::string::npos) << "the disposal account is not sent";
  EXPECT_EQ(payments->fTotalCount, 1);
  ASSERT_EQ(payments->Items.size(), 1u);
  const TClaimPaymentItem& p = *payments->Items[0];
  // The claim's own bank stays "515" as in the answer, while the redeeming bank two lines down is
  // padded to "0301". Code that compares the two has to allow for this.
  EXPECT_EQ(p.fAccount, "515");
  EXPECT_EQ(p.fBankAccGroup, "66");
  EXPECT_EQ(p.fRedeemingBank, "0301");
  EXPECT_DOUBLE_EQ(p.fAmount, 1000.5);
  EXPECT_DOUBLE_EQ(p.fTotalAmount, 1100);
  EXPECT_DOUBLE_EQ(p.fAmountDeposited, 0) << "absent in the answer";
  EXPECT_EQ(p.fValueDate, static_cast<int32_t>(PackDate(2024, 5, 11)));
  // The payment answer has no final due date, and a missing date reads as 0.
  EXPECT_EQ(p.fDueDate, 0);
  EXPECT_EQ(p.fBankBatchNumber, "B7");
  EXPECT_GT(p.fTransactionDate, 0);
}

TEST_F(IsbClaimSystemTest, OperationsTheBankDoesNotCarrySendNothing) {
  HttpTestServer server([](const RecordedRequest&) { return CannedAnswer{}; });
  auto system = Make(server);
  TClaimCollection claims;
  TClaimKeyCollection keys;
  // The message comes without kClaimPrefix, unlike the errors of operations that the bank does
  // carry.
  EXPECT_EQ(RaisedMessage([&] { system->AlterClaims(claims); }, kNoError), "Aðgerð ekki tilbúin");
  EXPECT_EQ(RaisedMessage([&] { system->CancelClaims(keys); }, kNoError), "Aðgerð ekki tilbúin");
  EXPECT_EQ(RaisedMessage([&] { system->QueryClaims("1", "", 0, 0, "", "", 0, 0); }, kNoError), "Aðgerð ekki tilbúin");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(IsbClaimSystemTest, TheTimeOutIsTheCompanySetting) {
  // The server holds its answer back by 3000, longer than the 300 set here. The 60 that Make hands
  // to the factory must not be what decides, or the answer would still arrive.
  db_->SetGeCtrlNumber(24875, 300);
  HttpTestServer server(
      [](const RecordedRequest&) { return CannedAnswer{200, "text/xml", ClaimAnswer("FellaKrofu", ""), 3000}; });
  auto system = Make(server);
  EXPECT_EQ(RaisedMessage([&] { system->CancelClaim("5501692829", "515", 7, 0); }, kNoError),
            kClaimPrefix + "Þjónustan svaraði ekki í tæka tíð.");
}

// Collects the request texts of the whole message log in table order. The caller takes the last
// one as the newest, so the order of the walk matters.
std::vector<std::string> LoggedRequests(TzvDefaultDatabase& db) {
  _TTableSOAPMessageLine t(&db);
  t.Open();
  std::vector<std::string> texts;
  for (t.First(); !t.Eof(); t.Next())
    if (t.Obj().MessageLineType->AsInteger() == _cbWSRequest) texts.push_back(t.Obj().TheMemo->AsString());
  return texts;
}

TEST_F(IsbClaimSystemTest, DebugLogHoldsTheHeaderWithThePasswordMasked) {
  struct Case {
    bool Debug;
    int32_t LogSetting;
    size_t Logged;
    bool WithHeader;
  };
  // A request is logged when debug mode is on or setting 24837 is 1. Only debug mode adds the
  // header with the user name, so the third row has a log entry without it.
  const Case cases[] = {{true, 0, 1, true}, {true, 1, 1, true}, {false, 1, 1, false}, {false, 0, 0, false}};
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(24837, c.LogSetting);
    HttpTestServer server([](const RecordedRequest&) { return CannedAnswer{200, "text/xml", ClaimAnswer("FellaKrofu", "")}; });
    auto system = Make(server);
    system->SetDebugMode(c.Debug);
    // The log keeps the entries of earlier rounds, so what counts is the growth and not the size.
    const size_t before = LoggedRequests(*db_).size();
    system->CancelClaim("5501692829", "515", 7, 0);
    const std::vector<std::string> logged = LoggedRequests(*db_);
    ASSERT_EQ(logged.size() - before, c.Logged) << c.Debug << c.LogSetting;
    // Masking must touch the logged text alone; the bank still has to get the real password,
    // escaped for XML.
    EXPECT_NE(server.Requests().at(0).Body.find(">leynd&lt;armal</wsse:Password>"), std::string::npos)
        << "the request sent keeps the password";
    if (c.Logged == 0) continue;
    const std::string& text = logged.back();
    // Looks for the part before the "<", which would appear both in the plain and in the escaped
    // form of the password.
    EXPECT_EQ(text.find("leynd"), std::string::npos) << text;
    EXPECT_EQ(text.find("<wsse:Username>notandi</wsse:Username>") != std::string::npos, c.WithHeader) << text;
    if (c.WithHeader) {
      EXPECT_NE(text.find("\">***</wsse:Password>"), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace zv::test
