// Subscribers of the persons register: the current subscription shown on the row and written to
// its link, the filter on a subscription code, the payer or contact customer a subscriber writes,
// the issue rules, and the national register for unknown numbers.
#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/person_link.h"
#include "tables/system/public_lists.h"
#include "tests/support/raised_message.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

// Tests persons of type 10 as subscribers, whose subscription lives in a separate link row but is
// read and written through GEPLink fields on the person table. SubscriberTable sets the person
// type, fee code and payer before opening, and a post can then reach three tables: the person, its
// link and a customer. The tests therefore post through one table and look at the others with
// fresh objects. SetUp stores customers 100 and 200, the payer and the contact that these tests
// write to. The last tests turn to persons of type 1 and what setting their identity number fills
// in.
class Subscribers : public GeTableTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    // The base has to set up first, because AddCustomer opens its table on db_.
    GeTableTest::SetUp();
    AddCustomer("100", "Greiðandi hf.", "Borgartún 1");
    AddCustomer("200", "Tengiliður ehf.", "Austurstræti 2");
  }
  void AddCustomer(const std::string& number, const std::string& name, const std::string& address) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString(name);
    c.Obj().Address1->SetAsString(address);
    c.Post();
  }
  std::string CustomerAddress(const std::string& number) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.SetIndexNumber(1);
    // "(none)" keeps a customer that does not exist apart from one whose address is empty.
    return c.Findkey({Variant(number)}) ? c.Obj().Address1->AsString() : "(none)";
  }
  // A subscriber table working for the fee code BLAD paid by customer 100.
  std::unique_ptr<_TTableGePerson> SubscriberTable() {
    auto t = std::make_unique<_TTableGePerson>(db_.get());
    t->SetPersonType(10);
    t->ORFEEExtraNumber = "BLAD";
    t->ORMFeeMember = "100";
    t->Open();
    return t;
  }
  // Posts a new subscriber; answers its number.
  std::string AddSubscriber(_TTableGePerson& t, const std::string& name, double quantity) {
    t.Insert();
    t.Obj().FullName->SetAsString(name);
    // Set between Insert and Post, so that the link made by the post already carries the quantity.
    t.GEPLink(plQuantity)->SetAsFloat(quantity);
    t.Post();
    // The caller gives no number; it is known once the row has been posted.
    return t.Obj().Number->AsString();
  }
};

TEST_F(Subscribers, ANewSubscriberGetsItsLinkAndTheRowShowsAndWritesIt) {
  auto t = SubscriberTable();
  const std::string number = AddSubscriber(*t, "Áskrifandi Einn", 3);
  {
    _TTableGePersonLink links(db_.get());
    links.Open();
    // Index 12 is searched by fee code, person type and number, the three values that single out
    // one subscription.
    links.SetIndexNumber(12);
    ASSERT_TRUE(links.Findkey({Variant("BLAD"), Variant(10), Variant(number)}));
    EXPECT_EQ(_BOff(links.Obj().FromNumber->AsString()), "100");
    // The payer stands on the From side of the link as person type 1, while the subscriber is
    // found under type 10.
    EXPECT_EQ(links.Obj().FromPersonType->AsInteger(), 1);
    EXPECT_EQ(links.Obj().Quantity->AsFloat(), 3);
  }
  // Read again, the row shows its subscription; a change of a subscription field alone is a
  // change of the row and reaches the link.
  t->SetIndexNumber(1);
  ASSERT_TRUE(t->Findkey({Variant(10), Variant(number)}));
  EXPECT_EQ(t->GEPLink(plQuantity)->AsFloat(), 3);
  t->Edit();
  // No field of the person itself is touched, so the post has to notice the link fields as changes
  // or it would store nothing.
  t->GEPLink(plQuantity)->SetAsFloat(5);
  t->GEPLink(plInactive)->SetAsBoolean(true);
  t->Post();
  _TTableGePersonLink links(db_.get());
  links.Open();
  links.SetIndexNumber(12);
  ASSERT_TRUE(links.Findkey({Variant("BLAD"), Variant(10), Variant(number)}));
  EXPECT_EQ(links.Obj().Quantity->AsFloat(), 5);
  EXPECT_TRUE(links.Obj().Inactive->AsBoolean());
  // Found again so that the row is read anew: Inactive was set through the link field and is now
  // expected on the person's own field.
  ASSERT_TRUE(t->Findkey({Variant(10), Variant(number)}));
  EXPECT_TRUE(t->Obj().Inactive->AsBoolean()) << "the row follows its subscription's state";

  // An existing subscriber without a link under the code cannot write one.
  links.Delete();
  t->Edit();
  t->GEPLink(plQuantity)->SetAsFloat(7);
  try {
    t->Post();
    // Reached when the post went through; it fails the test instead of letting a silently lost
    // change pass.
    FAIL() << "a missing link was not reported";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 4);
    EXPECT_NE(e.RawText().find("Record not found table \""), std::string::npos) << e.RawText();
    // rfind with start position 0 matches nowhere but at the beginning, so the message must open
    // with these words.
    EXPECT_EQ(std::string(e.what()).rfind("Færslan fannst ekki.", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find(" Skrá: "), std::string::npos) << "the register is named: " << e.what();
  }
}

TEST_F(Subscribers, TheFilterOnACodeShowsItsSubscribersOnly) {
  auto t = SubscriberTable();
  const std::string first = AddSubscriber(*t, "Fyrsti", 1);
  const std::string second = AddSubscriber(*t, "Annar", 2);
  // With the fee code cleared, the same table posts a person without a subscription, the row that
  // the filter later has to leave out.
  t->ORFEEExtraNumber.clear();
  t->Insert();
  t->Obj().FullName->SetAsString("Án áskriftar");
  t->Post();

  _TTableGePerson view(db_.get());
  view.SetPersonType(10);
  view.Open();
  view.SetIndexNumber(1);
  // The same value at both ends, on the first key part alone, takes in every person of type 10.
  view.SetRange({Variant(10)}, {Variant(10)});
  int before = 0;
  for (view.First(); !view.Eof(); view.Next()) ++before;
  EXPECT_EQ(before, 3);
  int userCalls = 0;
  // This handler counts its calls and leaves the accept flag untouched, so it changes no result.
  // It shows that the code filter calls the handler already in place instead of replacing it.
  view.SetOnFilterRecord([&](TDataSet&, bool&) { ++userCalls; });
  view.SetFiltered(true);
  view.ActivateFilterLinkOnExtraNumber("BLAD");
  view.Refresh();
  std::vector<std::string> shown;
  for (view.First(); !view.Eof(); view.Next()) shown.push_back(view.Obj().Number->AsString());
  // Compares the order as well as the members: the filter drops rows but keeps the sequence of the
  // index.
  EXPECT_EQ(shown, (std::vector<std::string>{first, second}));
  EXPECT_GT(userCalls, 0) << "the filter that was there still decides last";
  // An empty code takes the subscription filter off again, and the third person comes back
  // although Filtered is still on.
  view.ActivateFilterLinkOnExtraNumber("");
  view.Refresh();
  int after = 0;
  for (view.First(); !view.Eof(); view.Next()) ++after;
  EXPECT_EQ(after, 3);
}

TEST_F(Subscribers, ASubscriberWritesItsPayerOrContactCustomer) {
  auto t = SubscriberTable();
  // Following the payer's address writes the subscriber's address to the payer.
  t->Insert();
  t->Obj().FullName->SetAsString("Fylgir greiðanda");
  t->Obj().Address1->SetAsString("Nýjagata 5");
  t->Obj().SyncARCustGEPerAddresses->SetAsBoolean(true);
  t->Post();
  // Customer 100 was stored with "Borgartún 1"; it is found through ORMFeeMember, as the
  // subscriber row names no customer itself.
  EXPECT_EQ(CustomerAddress("100"), "Nýjagata 5");
  // Taking a contact's data writes the contact customer named as alias.
  t->Insert();
  t->Obj().AliasNumber->SetAsString("200");
  t->Obj().Address1->SetAsString("Tengigata 7");
  t->Obj().UseARCustContactInfo->SetAsBoolean(true);
  t->Post();
  // The alias decides here, so customer 200 is written although the payer is still 100.
  EXPECT_EQ(CustomerAddress("200"), "Tengigata 7");

  struct Case {
    const char* What;
    const char* Alias;
    bool Sync;
    bool WithCode;
    const char* Message;
  } cases[] = {
      {"an unknown contact", "999", false, true, "Finn ekki skuldunaut með númer 999"},
      {"a payer without a subscription", "", true, false, "er ekki tengdur neinni áskrift"},
  };
  for (const Case& c : cases) {
    _TTableGePerson s(db_.get());
    s.SetPersonType(10);
    // The second case leaves code and payer out, so there is no payer whose address the subscriber
    // could follow.
    if (c.WithCode) {
      s.ORFEEExtraNumber = "BLAD";
      s.ORMFeeMember = "100";
    }
    s.Open();
    s.Insert();
    s.Obj().AliasNumber->SetAsString(c.Alias);
    if (c.Sync)
      s.Obj().SyncARCustGEPerAddresses->SetAsBoolean(true);
    else
      s.Obj().UseARCustContactInfo->SetAsBoolean(true);
    const std::string message = RaisedMessage([&] { s.Post(); });
    EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
  }
  // The refused post must not have created the customer it failed to find.
  EXPECT_EQ(CustomerAddress("999"), "(none)");
}

TEST_F(Subscribers, APostedCustomerRefreshesTheSubscribersThatFollowIt) {
  auto t = SubscriberTable();
  t->Insert();
  t->Obj().FullName->SetAsString("Fylgir");
  t->Obj().SyncARCustGEPerAddresses->SetAsBoolean(true);
  // The same address the payer already has, so posting the subscriber leaves customer 100 as it
  // was and the later change comes from the customer alone.
  t->Obj().Address1->SetAsString("Borgartún 1");
  t->Post();
  const std::string follower = t->Obj().Number->AsString();
  // Paid by the same customer but without the flag to follow its address: the control row, whose
  // address must stay empty.
  const std::string plain = AddSubscriber(*t, "Fylgir ekki", 1);
  {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.SetIndexNumber(1);
    ASSERT_TRUE(c.Findkey({Variant("100")}));
    c.Edit();
    c.Obj().Address1->SetAsString("Flutt 10");
    // This post is what carries the new address over to the subscribers that follow the customer.
    c.Post();
  }
  struct Case {
    std::string Number;
    const char* Address;
  } cases[] = {{follower, "Flutt 10"}, {plain, ""}};
  for (const Case& c : cases) {
    // A fresh table reads what was stored, not the row that t still holds from before the customer
    // changed.
    _TTableGePerson r(db_.get());
    r.Open();
    r.SetIndexNumber(1);
    ASSERT_TRUE(r.Findkey({Variant(10), Variant(c.Number)}));
    EXPECT_EQ(r.Obj().Address1->AsString(), c.Address) << c.Number;
  }
}

TEST_F(Subscribers, IssuesAreCheckedOnlyWhenSubscriptionsGoByIssue) {
  // Issues are six digits, so 20201 is refused for its length and 202005 to 202001 for running
  // backwards. With a start at 202005, a trial of 202001 to 202004 ends in time and passes, while
  // one to 202006 runs past the start and is refused. In the last case the trial ends at 202005,
  // after the subscription's own end at 202003.
  struct Case {
    const char* From;
    const char* To;
    const char* TrialFrom;
    const char* TrialTo;
    const char* Message;  // "" accepted
  } cases[] = {
      {"202001", "202101", "", "", ""},
      {"20201", "", "", "", "Tölublað frá Tölublað þarf að vera 6 tölustafir"},
      {"202005", "202001", "", "", "Tölublað til (ekki með) þarf að koma fyrir seinna en Tölublað frá"},
      {"202005", "", "202003", "202002", "Tilb. tölublað til og með þarf að koma fyrir seinna en"},
      {"202005", "", "202001", "202004", ""},
      {"202005", "", "202001", "202006", "Tilb. tölublað frá þarf að koma fyrir seinna en Tölublað frá"},
      {"202001", "202003", "202001", "202005", "Tilb. tölublað til og með þarf að koma fyrir fyrr en"},
  };
  for (int byIssue : {1, 0}) {
    // Set before the table is opened, so that the table comes up in the right mode; the checks
    // below see issue fields or date fields, not both.
    db_->SetGeCtrlNumber(20610, byIssue);
    _TTableGePerson t(db_.get());
    t.SetPersonType(10);
    t.Open();
    EXPECT_EQ(t.GEPLink(plIssueFrom)->VisibleSystemState(), byIssue == 1);
    EXPECT_EQ(t.GEPLink(plDateFrom)->VisibleSystemState(), byIssue == 0);
    for (const Case& c : cases) {
      // The same table serves all cases, which works because PostNew cancels a refused row before
      // the next one is inserted.
      const std::string message = PostNew(t, [&](GePersonObject&) {
        t.GEPLink(plIssueFrom)->SetAsString(c.From);
        t.GEPLink(plIssueTo)->SetAsString(c.To);
        t.GEPLink(plIssueTrialFrom)->SetAsString(c.TrialFrom);
        t.GEPLink(plIssueTrialTo)->SetAsString(c.TrialTo);
      });
      // With the setting at 0 the very same values have to be accepted, even the five-digit and
      // the reversed ones.
      if (byIssue == 0 || std::string(c.Message).empty())
        EXPECT_EQ(message, "") << c.From << " " << c.To << " " << c.TrialFrom << " " << c.TrialTo;
      else
        EXPECT_TRUE(Contains(message, c.Message)) << message;
    }
  }
}

TEST_F(Subscribers, AnUnknownNumberIsTakenFromTheNationalRegister) {
  {
    _TTableNation n(db_.get());
    n.Open();
    n.Insert();
    n.FieldByNameZv("PersIdNumber")->SetAsString("0101302989");
    n.FieldByNameZv("Name")->SetAsString("Jón úr Þjóðskrá");
    n.FieldByNameZv("Address")->SetAsString("Skráargata 1");
    n.FieldByNameZv("Zipcode")->SetAsString("101");
    // The register row must be stored before the person is entered, since the lookup runs while
    // the number is being set.
    n.Post();
  }
  _TTableGePerson t(db_.get());
  t.SetPersonType(1);
  t.Open();
  t.Insert();
  // Setting the number is enough: name, address and postal code are there before any post.
  t.Obj().Number->SetAsString("0101302989");
  EXPECT_EQ(t.Obj().FullName->AsString(), "Jón úr Þjóðskrá");
  EXPECT_EQ(t.Obj().Address1->AsString(), "Skráargata 1");
  EXPECT_EQ(t.Obj().ZipCode->AsString(), "101");
  t.Cancel();
  // A number that is no legal identity number sets nothing.
  t.Insert();
  // Differs from the registered number in the last digit alone.
  t.Obj().Number->SetAsString("0101302988");
  EXPECT_EQ(t.Obj().FullName->AsString(), "");
  t.Cancel();
}

// A company whose country folder keeps no national register still takes new persons.
class PersonsWithoutNationalRegister : public GeTableTest {};

// Country code IS is not configured here, unlike in Subscribers. The number still goes to
// SSNumber, the name stays empty, and the closing Post has to pass without an exception.
TEST_F(PersonsWithoutNationalRegister, ANewIdentityNumberIsSimplyNotFound) {
  _TTableGePerson t(db_.get());
  t.SetPersonType(1);
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("0101302989");
  EXPECT_EQ(t.Obj().SSNumber->AsString(), "0101302989");
  EXPECT_EQ(t.Obj().FullName->AsString(), "");
  t.Post();
}

}  // namespace
}  // namespace zv::testing
