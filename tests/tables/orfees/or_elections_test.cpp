// Elections: the ballot's window rules and state, the voter hash over recorded triples, voters
// logged twice on their own company, and answers found and removed through the hash links.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format_settings.h"
#include "foundation/utf8.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/or/or_elections.h"
#include "tables/ormember/or_member.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Exercises ballots, voters, answers and their links against an installation with two companies,
// at a clock held at kNow. The helpers store rows straight through the tables; the tests then ask
// for a ballot's state, delete a voter, member or ballot, and read back what is left together with
// the action log. An answer carries no voter number: its link holds the ballot and HashValue of
// number and salt, so AddAnswer must be given the salt the voter was added with, or deleting the
// voter will not find the answer.
constexpr const char* kAnna = "0101701234";
constexpr const char* kBjarni = "2504654321";
constexpr double kNow = 46000.5;  // noon of a day in 2025
// Dates count in days, so one minute is 1 of 24 * 60 = 1440 parts.
constexpr double kMinute = 1.0 / 1440;

class ORElections : public test::InstallationTest {
protected:
  ORElections() : InstallationTest(test::CompaniesVHAndFT()) {}
  void SetUp() override {
    InstallationTest::SetUp();
    // The clock belongs to no database and outlives the fixture, so TearDown clears it; otherwise
    // later tests could also run at kNow.
    SetElectionClock([] { return kNow; });
    AddCustomers(*db_);
  }
  void TearDown() override {
    SetElectionClock(nullptr);
    InstallationTest::TearDown();
  }
  static void AddCustomers(TzvDefaultDatabase& db) {
    for (const char* number : {kAnna, kBjarni}) {
      _TTableARCustomer c(&db);
      c.Open();
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString(std::string("Félagi ") + number);
      c.Obj().RecType->SetAsInteger(2);
      c.Post();
    }
  }
  // A ballot stored as it is (no rules), with the window around kNow.
  static int32_t AddBallot(TzvDefaultDatabase& db, int32_t status, double from, double to) {
    _TTableORElectionBallot b(&db);
    b.Open();
    b.Insert();
    b.Obj().Title->SetAsString("Stjórnarkjör");
    b.Obj().DateFrom->SetAsDateTime(from);
    b.Obj().DateTo->SetAsDateTime(to);
    b.Obj().Status->SetAsInteger(status);
    b.FieldByNameZv("Terms")->SetAsString("Einn kjósandi, eitt atkvæði.");
    // Post without Validate lets a test store a window that began at kNow - 1, which the rules for
    // a new ballot would refuse.
    b.Post();
    return b.Obj().RecordId->AsInteger();
  }
  static void AddVoter(TzvDefaultDatabase& db, int32_t ballot, const std::string& number, double salt) {
    _TTableORElectionVoter v(&db);
    v.Open();
    v.Insert();
    // The ballot's integer id is kept here as text, so a search by ballot must pass
    // std::to_string(id) too.
    v.Obj().BallotId->SetAsString(std::to_string(ballot));
    v.Obj().Number->SetAsString(number);
    v.Obj().VoterType->SetAsInteger(kORElectionMemberVoters);
    v.Obj().VoterSalt->SetAsFloat(salt);
    // ValidatePost runs the voter's rules before storing, so a duplicate or unknown voter throws
    // here.
    v.ValidatePost();
  }
  // An answer of the voter, linked as the voting service links it.
  void AddAnswer(int32_t ballot, const std::string& number, double salt, const std::string& text) {
    _TTableORElectionAnswer a(db_.get());
    a.Open();
    a.Insert();
    a.Obj().StringAnswer->SetAsString(text);
    a.Post();
    _TTableORElectionVoterAnswerLink l(db_.get());
    l.Open();
    l.Insert();
    l.Obj().AnswerId->SetAsInteger(a.Obj().RecordId->AsInteger());
    l.Obj().BallotId->SetAsString(std::to_string(ballot));
    l.Obj().VoterHash->SetAsString(HashValue(number, salt));
    l.Post();
  }
  std::vector<std::string> Answers() {
    std::vector<std::string> texts;
    _TTableORElectionAnswer a(db_.get());
    a.Open();
    for (a.First(); !a.Eof(); a.Next()) texts.push_back(a.Obj().StringAnswer->AsString());
    return texts;
  }
  static int Count(TzvTable&& t) {
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  // The election rows of the action log: "link type/link line/sub type".
  static std::vector<std::string> LogRows(TzvDefaultDatabase& db) {
    std::vector<std::string> rows;
    _TTableGeActionLogg log(&db);
    log.Open();
    for (log.First(); !log.Eof(); log.Next()) {
      GeActionLoggObject& l = log.Obj();
      if (l.ActionType->AsInteger() != 8) continue;
      rows.push_back(std::to_string(l.LinkType->AsInteger()) + "/" + std::to_string(l.LinkLineId->AsInteger() != 0) +
                     "/" + std::to_string(l.ActionSubType->AsInteger()));
    }
    return rows;
  }
};

TEST_F(ORElections, ANewBallotNeedsATitleAndAWindowNotBegunAndInOrder) {
  struct Case {
    std::string Title;
    double From, To;
    std::string Message;  // a part of it; "" when the ballot passes
  } cases[] = {
      {"Kjör", kNow + kMinute, kNow + 1, ""},
      {"Kjör", kNow + 1, kNow + 1, ""},
      {"Kjör", kNow - kMinute, kNow + 1, "sem er þegar hafin"},
      {"", kNow + kMinute, kNow + 1, "Titilsvæði má ekki vera autt."},
      {"Kjör", kNow + 2, kNow + 1, "ljúka áður en hún hefst"},
      {"Kjör", kNow + 1, 0, "Lokadagsetning má ekki vera tóm."},
  };
  for (const Case& c : cases) {
    _TTableORElectionBallot b(db_.get());
    b.Open();
    b.Insert();
    b.Obj().Title->SetAsString(c.Title);
    b.Obj().DateFrom->SetAsDateTime(c.From);
    b.Obj().DateTo->SetAsDateTime(c.To);
    std::string message;
    try {
      b.Validate(nullptr);
    } catch (const Exception& e) {
      message = e.what();
    }
    // An empty expectation needs its own branch: find("") matches at 0 in any text, so a refused
    // ballot would pass unseen.
    if (c.Message.empty())
      EXPECT_EQ(message, "") << c.From;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << message << " / " << c.Message;
  }
}

// The window includes its start and excludes its end. With kNow - 1 to kNow + 1, a ballot is open
// at kNow - 1 and shut at kNow + 1, and status 0 or 2 keeps it shut in between.
TEST_F(ORElections, ABallotIsOpenFromItsStartUpToItsEndWhileItsStatusIsOpen) {
  const std::string open = std::to_string(AddBallot(*db_, 1, kNow - 1, kNow + 1));
  const std::string notStarted = std::to_string(AddBallot(*db_, 0, kNow - 1, kNow + 1));
  const std::string closed = std::to_string(AddBallot(*db_, 2, kNow - 1, kNow + 1));
  const std::string later = std::to_string(AddBallot(*db_, 1, kNow + 1, kNow + 2));
  EXPECT_TRUE(BallotIsOpen(*db_, open));
  EXPECT_TRUE(BallotIsOpen(*db_, open, kNow - 1));
  EXPECT_FALSE(BallotIsOpen(*db_, open, kNow + 1));
  EXPECT_FALSE(BallotIsOpen(*db_, notStarted));
  EXPECT_FALSE(BallotIsOpen(*db_, closed));
  EXPECT_FALSE(BallotIsOpen(*db_, "999"));
  EXPECT_FALSE(BallotIsOpen(*db_, "kjör"));
  // Having started takes both a status past 0 and a start that has come: notStarted fails on its
  // status though its window has begun, later fails on its start though its status is 1.
  EXPECT_TRUE(BallotHasStarted(*db_, closed));
  EXPECT_FALSE(BallotHasStarted(*db_, notStarted));
  EXPECT_FALSE(BallotHasStarted(*db_, later));
}

// The salt enters the hash as text, so 0.5 hashes differently with a point and with a comma, while
// 1 has no decimals and gives one hash for both. A link written under one separator is therefore
// not found by a hash made under the other.
TEST(ORElectionHash, TheVoterHashIsTheNumberAndTheSaltInTheProcesssSeparator) {
  struct Case {
    const char* Number;
    double Salt;
    const char* Point;
    const char* Comma;
  } cases[] = {
      {"0101701234", 0.5, "de0ee58b7eb4044f731a4dbda2f6d4e8", "ffb4d65215a652f70e1553d8fb0a1325"},
      {"0101701234", 0.1234567890123456, "f09c16725d26a7be839a59f2256ebd8f", "03341f04c4e9dcab9175461173cc3c8f"},
      {"2504654321", 12345.6789, "9c3fd45ef29b2c1d85f8854cb9f0087a", "128bc287607ecf229690badd8af09cac"},
      {"2504654321", 1, "d5de69e6c1e777318300e38b6f13a96f", "d5de69e6c1e777318300e38b6f13a96f"},
  };
  FormatSettings& settings = ProcessFormatSettings();
  // The settings are shared by the process, so the separator has to be put back. The checks in the
  // loop are EXPECT, which does not return on failure, so the restore below is still reached after
  // a mismatch.
  const char saved = settings.DecimalSeparator;
  for (const Case& c : cases) {
    settings.DecimalSeparator = '.';
    EXPECT_EQ(HashValue(c.Number, c.Salt), c.Point) << c.Number << " " << c.Salt;
    settings.DecimalSeparator = ',';
    EXPECT_EQ(HashValue(c.Number, c.Salt), c.Comma) << c.Number << " " << c.Salt;
  }
  settings.DecimalSeparator = saved;
}

TEST_F(ORElections, AVoterIsLoggedTwiceOnceInABallotAndLeavesWithExactlyHisAnswers) {
  const int32_t open = AddBallot(*db_, 1, kNow - 1, kNow + 1);
  const int32_t later = AddBallot(*db_, 1, kNow + 1, kNow + 2);
  AddVoter(*db_, open, kAnna, 0.25);
  AddVoter(*db_, open, kBjarni, 0.75);
  AddVoter(*db_, later, kAnna, 0);
  // Two rows for each voter, one of link type 4 without a line and one of type 6 with it. Sub type
  // 15 goes with a voter added while the ballot is open, 14 with one added before it starts.
  EXPECT_EQ(LogRows(*db_), (std::vector<std::string>{"4/0/15", "6/1/15", "4/0/15", "6/1/15", "4/0/14", "6/1/14"}));
  EXPECT_THROW(AddVoter(*db_, open, kAnna, 0.5), Exception);
  EXPECT_THROW(AddVoter(*db_, open, "0909099999", 0.5), Exception);

  AddAnswer(open, kAnna, 0.25, "Anna já");
  AddAnswer(open, kAnna, 0.25, "Anna nei");
  AddAnswer(open, kBjarni, 0.75, "Bjarni já");
  // Same number and salt as in the open ballot, hence the same hash; what spares this answer is
  // the ballot id in its link.
  AddAnswer(later, kAnna, 0.25, "Anna í öðru kjöri");
  _TTableORElectionVoter v(db_.get());
  v.Open();
  v.SetIndexNumber(_TTableORElectionVoter::kByNumberInBallot);
  // The key is voter type, number and ballot. Two spaces stand before the ten digits, as the
  // number is keyed right-aligned in twelve characters.
  ASSERT_TRUE(v.Findkey({Variant(kORElectionMemberVoters), Variant(std::string("  ") + kAnna), Variant(std::to_string(open))}));
  v.Delete();
  EXPECT_EQ(Answers(), (std::vector<std::string>{"Bjarni já", "Anna í öðru kjöri"}));
  EXPECT_EQ(Count(_TTableORElectionVoterAnswerLink(db_.get())), 2);
  // Without a salt nothing can be found, but the leaving is logged all the same.
  ASSERT_TRUE(v.Findkey({Variant(kORElectionMemberVoters), Variant(std::string("  ") + kAnna), Variant(std::to_string(later))}));
  v.Delete();
  // This voter was stored with salt 0 but the answer was linked with 0.25, so it stays.
  EXPECT_EQ(Answers().size(), 2u);
  const std::vector<std::string> rows = LogRows(*db_);
  // Three voters added and two deleted, at two rows each, make 10; the refused ones left no row.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[9], "6/1/6");
}

TEST_F(ORElections, AMemberStaysWhileABallotNamesHimAsAVoter) {
  const int32_t ballot = AddBallot(*db_, 1, kNow - 1, kNow + 1);
  AddVoter(*db_, ballot, kBjarni, 0.75);
  // No member is added in this test: the customers written in SetUp are found through this table
  // as members.
  _TTableORMember members(db_.get());
  members.Open();
  members.SetIndexNumber(1);
  ASSERT_TRUE(members.Findkey({Variant(std::string("  ") + kBjarni)}));
  std::string why;
  EXPECT_FALSE(members.CanDelete(why));
  EXPECT_NE(why.find("kjörskrá"), std::string::npos) << why;
  EXPECT_THROW(members.Delete(), EzvDatabaseError);
  ASSERT_TRUE(members.Findkey({Variant(std::string("  ") + kBjarni)}));
  // The voter leaves the ballot first; then the member may go.
  _TTableORElectionVoter v(db_.get());
  v.Open();
  v.SetIndexNumber(_TTableORElectionVoter::kByNumberInBallot);
  ASSERT_TRUE(v.Findkey({Variant(kORElectionMemberVoters), Variant(std::string("  ") + kBjarni), Variant(std::to_string(ballot))}));
  v.Delete();
  EXPECT_TRUE(members.CanDelete(why)) << why;
  members.Delete();
  EXPECT_FALSE(members.Findkey({Variant(std::string("  ") + kBjarni)}));
}

TEST_F(ORElections, AVoterOfAnotherCompanyIsLoggedInHisOwnCompany) {
  std::unique_ptr<TzvDefaultDatabase> ft = Connect("jon", "FT");
  // SetUp filled only db_, and without a customer in FT the voter would be refused.
  AddCustomers(*ft);
  const int32_t ballot = AddBallot(*ft, 1, kNow - 1, kNow + 1);
  AddVoter(*ft, ballot, kAnna, 0.5);
  EXPECT_EQ(LogRows(*ft).size(), 2u);
  EXPECT_EQ(LogRows(*db_).size(), 0u);
}

TEST_F(ORElections, DeletingABallotTakesQuestionsOptionsVotersAnswersAndMemos) {
  const int32_t ballot = AddBallot(*db_, 0, kNow + 1, kNow + 2);
  {
    _TTableORElectionHead q(db_.get());
    q.Open();
    _TTableORElectionLine options(db_.get());
    options.Open();
    options.ActiveMaster(&q);
    q.Insert();
    q.Obj().BallotId->SetAsString(std::to_string(ballot));
    q.Obj().Title->SetAsString("Formaður");
    q.FieldByNameZv("Instructions")->SetAsString("Veldu einn.");
    // The question is posted before its options, which name no question themselves and get it from
    // the master link.
    q.Post();
    for (const char* answer : {"Anna", "Bjarni"}) {
      options.Insert();
      options.Obj().Answer->SetAsString(answer);
      options.FieldByNameZv("ExtraDescription")->SetAsString(std::string("Um ") + answer);
      options.Post();
    }
    options.ActiveMaster(nullptr);
  }
  AddVoter(*db_, ballot, kAnna, 0.5);
  AddAnswer(ballot, kAnna, 0.5, "Anna");
  _TTableORElectionBallot b(db_.get());
  b.Open();
  ASSERT_TRUE(b.Findkey({Variant(ballot)}));
  // rfind at position 0 tests for a prefix. Finding the terms here shows that the memo existed, so
  // the empty memo after the delete means it was removed.
  EXPECT_EQ(b.FieldByNameZv("Terms")->AsString().rfind("Einn kjósandi", 0), 0u);
  b.Delete();
  EXPECT_EQ(Count(_TTableORElectionHead(db_.get())), 0);
  EXPECT_EQ(Count(_TTableORElectionLine(db_.get())), 0);
  EXPECT_EQ(Count(_TTableORElectionVoter(db_.get())), 0);
  EXPECT_EQ(Answers().size(), 0u);
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEORELECTIONBALLOT, ballot, 200, 0), "");
  // The last row is the voter's leaving, so his removal is logged as when he is deleted alone.
  EXPECT_EQ(LogRows(*db_).back(), "6/1/6");
}

// Terms and instructions hold up to 2,001 letters, kept whole; a longer text is refused naming the
// field, never cut to what fits without a word.
TEST_F(ORElections, TermsAndInstructionsAreKeptWholeOrRefusedNamingTheField) {
  const int32_t ballot = AddBallot(*db_, 0, kNow + 1, kNow + 2);
  _TTableORElectionBallot b(db_.get());
  b.Open();
  struct Case {
    size_t Letters;
    bool Kept;
  };
  // The memo's text as the ballot reads it, without the line end its pages close with.
  auto stored = [&] {
    std::string text = GetGeMemo(*db_, IDTABLEORELECTIONBALLOT, ballot, 200, 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  };
  for (const Case& c : {Case{2001, true}, Case{2002, false}}) {
    SCOPED_TRACE(c.Letters);
    std::string text;
    // Each þ is two bytes in UTF-8, so 2001 letters are 4002 bytes: the limit counts letters.
    for (size_t i = 0; i < c.Letters; ++i) text += "þ";
    ASSERT_TRUE(b.Findkey({Variant(ballot)}));
    b.Edit();
    b.FieldByNameZv("Terms")->SetAsString(text);
    if (c.Kept) {
      b.Post();
      EXPECT_TRUE(stored() == text) << Utf8Length(stored()) << " letters kept";
    } else {
      try {
        b.Post();
        ADD_FAILURE() << "a text too long was taken";
      } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Skilmálar"), std::string::npos) << e.what();
      }
      b.Cancel();
      // What remains is the text of the first case, so the kept case must come first.
      EXPECT_EQ(Utf8Length(stored()), 2001u);
    }
  }
}

}  // namespace
}  // namespace zv::testing
