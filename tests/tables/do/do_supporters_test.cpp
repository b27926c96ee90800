// The donation supporters on company VH: numbering from two stations, defaults and the name
// column, validation, the post's renaming and clearing, a card's security code, and the delete
// with its dependants.
#include "tables/do/do_supporters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/or/or_fund_transactions.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

// Each helper opens a table object of its own on db_, so setting up rows never moves the cursor or
// disturbs an open edit of the table a test is working with.
class DoSupporters : public test::InstallationTest {
protected:
  // A supporter of that number and names, posted without validation.
  void Add(const std::string& number, const std::string& surname, const std::string& first = "",
           int32_t type = 0) {
    _TTableDoSupporter s(db_.get());
    s.Open();
    s.Insert();
    // Set after Insert, since Insert itself fills in a number when the numbering is on; a typed
    // number has to come later to replace it.
    s.Obj().IdNumber->SetAsString(number);
    s.Obj().SurName->SetAsString(surname);
    s.Obj().FirstName->SetAsString(first);
    // Type 1 is a company, whose first name, title and salutation the post clears; the default 0
    // keeps them.
    s.Obj().SupporterType->SetAsInteger(type);
    s.Post();
  }
  // Works for any table with a SupporterIdNumber field, which is why the field is reached by name.
  // The supporter must already exist, or the post is refused. The fill runs between setting the
  // number and the post, so it can set further fields of the same row; without one the row carries
  // only the number.
  template <class T>
  void AddDependant(const std::string& supporter, const std::function<void(T&)>& fill = nullptr) {
    T t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("SupporterIdNumber")->SetAsString(supporter);
    if (fill) fill(t);
    t.Post();
  }
  // Opens the table and puts the cursor on the supporter, and may be called again on a table
  // already open. The index is chosen first because Findkey searches the current one. A number not
  // found fails the test but returns only from this helper, not from the test that called it.
  void Find(_TTableDoSupporter& s, const std::string& number) {
    s.Open();
    s.SetIndexNumber(_TTableDoSupporter::kByIdNumber);
    ASSERT_TRUE(s.Findkey({Variant(number)})) << number;
  }
  // Walks the whole table and adds 1 for each row whose number matches, leaving the cursor at the
  // end. It needs no index, so it serves all four dependant tables alike.
  static int Count(TzvTable& t, const std::string& supporter) {
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
      n += BOff(t.FieldByNameZv("SupporterIdNumber")->AsString()) == supporter;
    return n;
  }
};

// Each station reads the setting past its own cache under the row's lock: a station whose cache
// still holds an older number takes the next free one.
TEST_F(DoSupporters, TwoStationsNeverTakeTheSameNumber) {
  // Setting 104 turns the numbering on; setting 55 holds the last number drawn, so S0099 makes
  // S0100 the first one here.
  db_->SetGeCtrlNumber(104, 1);
  db_->SetGeCtrlString(55, "S0099");
  std::unique_ptr<TzvDefaultDatabase> other = Connect();
  EXPECT_EQ(other->GetGeCtrlString(55), "S0099");  // the second station's cache holds it now
  std::vector<std::string> numbers;
  // The order matters: the first station draws S0100 while the second still caches S0099. The
  // second must then give S0101, and the first, coming back after two draws it did not make, must
  // give S0103 rather than S0101.
  for (TzvDefaultDatabase* station : {db_.get(), other.get(), other.get(), db_.get()}) {
    _TTableDoSupporter s(station);
    s.Open();
    s.Insert();
    // The number is already there after Insert, before the post, so it is drawn from the series
    // when the row is begun.
    numbers.push_back(BOff(s.Obj().IdNumber->AsString()));
    s.Obj().SurName->SetAsString("Jónsdóttir");
    s.Post();
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"S0100", "S0101", "S0102", "S0103"}));
  // A new connection has nothing cached, so this reads what was stored: the last number handed
  // out, not the next one.
  std::unique_ptr<TzvDefaultDatabase> third = Connect();
  EXPECT_EQ(third->GetGeCtrlString(55), "S0103");
}

// The numbering's own next number of twelve letters, one of them Icelandic, is a number the
// validation keeps.
TEST_F(DoSupporters, ANumberOfTwelveIcelandicLettersIsKept) {
  db_->SetGeCtrlNumber(104, 1);
  // Only the digits at the end count up, 000000099 to 000000100, with their width and the prefix
  // kept. Þ takes two bytes in UTF-8, so a limit of twelve counted in bytes would refuse this
  // number.
  db_->SetGeCtrlString(55, "ÞS-000000099");
  _TTableDoSupporter s(db_.get());
  s.Open();
  s.Insert();
  EXPECT_EQ(BOff(s.Obj().IdNumber->AsString()), "ÞS-000000100");
  s.Obj().SurName->SetAsString("Jónsdóttir");
  // An empty message means nothing was raised. The null argument leaves out the list of warnings,
  // as only errors matter here.
  EXPECT_EQ(RaisedMessage([&] { s.Validate(nullptr); }), "");
  s.Post();
  _TTableDoSupporter read(db_.get());
  // Found again through another table object, which shows that the whole number was stored and not
  // a shortened one.
  Find(read, s.Obj().IdNumber->AsString());
}

TEST_F(DoSupporters, NewSupportersAreActiveAndNamedSurnameFirst) {
  _TTableDoSupporter s(db_.get());
  s.Open();
  s.Insert();
  EXPECT_TRUE(s.Obj().IsActive->AsBoolean());
  // A new supporter starts at 3; the post of a company sets 2 instead.
  EXPECT_EQ(s.Obj().Gender->AsInteger(), 3);
  EXPECT_EQ(BOff(s.Obj().IdNumber->AsString()), "");  // numbering is off
  EXPECT_EQ(s.Obj().CountryCode->AsString(), "");      // not an installation in England
  s.Cancel();
  struct Case {
    const char *surname, *first, *middle, *name;
  };
  // The comma appears only when surname and first name are both there: without a first name the
  // middle name follows after a space, and without a surname the name starts at the first name.
  // Spaces around the parts are trimmed.
  const Case cases[] = {{"Dal", "Eva", "Sif", "Dal, Eva Sif"}, {"Dal", "", "Sif", "Dal Sif"},
                        {"", "Eva", "Sif", "Eva Sif"},       {" Dal ", " Eva", "", "Dal, Eva"}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string number = "N" + std::to_string(++n);
    _TTableDoSupporter t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().IdNumber->SetAsString(number);
    t.Obj().SurName->SetAsString(c.surname);
    t.Obj().FirstName->SetAsString(c.first);
    t.Obj().MiddleName->SetAsString(c.middle);
    t.Post();
    // A second table object reads the posted row, so the name checked is not one left over in the
    // row just edited.
    _TTableDoSupporter read(db_.get());
    Find(read, number);
    EXPECT_EQ(read.FieldByNameZv("Name")->AsString(), c.name) << number;
    // No case sets anything an age could be counted from, and the column then gives 0.
    EXPECT_EQ(read.FieldByNameZv("Age")->AsInteger(), 0);
  }
}

// Every case is tried on an inserted row that is cancelled afterwards. So 100 stays the only
// number taken, and 101 can be used in several cases without becoming a duplicate.
TEST_F(DoSupporters, ValidationChecksTheNumberNamesAndRegisters) {
  Add("100", "Dal");
  struct Case {
    const char* number;
    const char* surname;
    const char* title;
    const char* country;
    const char* message;
  };
  // Each row gives number, surname, title, country and the text the error must contain; an empty
  // text means the row is valid.
  const Case cases[] = {
      {"", "Dal", "", "", "Please enter Id number."},
      {"123456789012", "Dal", "", "", ""},  // the longest a number can be
      {"ÞÐÆÖÁÉÍÓÚÝ12", "Dal", "", "", ""},  // twelve letters, more bytes
      {"100", "Dal", "", "", "Supporter with same Id number already exists."},
      {"101", "", "", "", "Surname is missing"},
      {"101", "Dal", "XX", "", "Title registered does not exist in Title table"},
      {"101", "Dal", "", "QQ", "Country registered does not exist in Country table"},
      {"101", "Dal", "", "", ""},
  };
  for (const Case& c : cases) {
    _TTableDoSupporter s(db_.get());
    s.Open();
    s.Insert();
    s.Obj().IdNumber->SetAsString(c.number);
    s.Obj().SurName->SetAsString(c.surname);
    s.Obj().Title->SetAsString(c.title);
    s.Obj().CountryCode->SetAsString(c.country);
    // Validate also tidies the post code in the row: outer spaces go, letters become capitals and
    // the inner space stays, giving AB1 2CD.
    s.Obj().ZipCode->SetAsString(" ab1 2cd ");
    const std::string raised = RaisedMessage([&] { s.Validate(nullptr); });
    EXPECT_NE(raised.find(c.message), std::string::npos) << c.number << ": " << raised;
    // The search above finds an empty text in any message, so a valid row needs this exact
    // comparison as well.
    if (*c.message == '\0') EXPECT_EQ(raised, "");
    // The row without a number is left out of this check. The duplicate 100 is not: its post code
    // is already tidied although the row is refused.
    if (std::string(c.number) != "") EXPECT_EQ(s.Obj().ZipCode->AsString(), "AB1 2CD");
    s.Cancel();
  }
  // Warnings never block: a first name, address and post code missing are each named.
  _TTableDoSupporter s(db_.get());
  s.Open();
  s.Insert();
  s.Obj().IdNumber->SetAsString("102");
  s.Obj().SurName->SetAsString("Dal");
  std::vector<std::string> warnings;
  // Called without catching anything, so an error raised here would fail the test. The third
  // warning begins with a space and "and" because it continues the second, yet it is an entry of
  // its own.
  s.Validate(&warnings);
  EXPECT_EQ(warnings, (std::vector<std::string>{"Please note that firstname is blank.",
                                                "Please note that address fields are not filled in",
                                                " and post code as well."}));
  s.Cancel();
}

TEST_F(DoSupporters, APostRenamesDeclarationsAndClearsACompanysPersonalNames) {
  Add("200", "Dal", "Eva");
  Add("201", "Fell");
  // Three declarations tell the cases apart: one with the supporter's present name, one with an
  // outdated name and one of another supporter. The post must rewrite both of the first
  // supporter's, whatever they said before, and leave the third alone.
  AddDependant<_TTableDoGADS>("200", [](_TTableDoGADS& t) { t.Obj().SupporterFullName->SetAsString("Dal, Eva"); });
  AddDependant<_TTableDoGADS>("200", [](_TTableDoGADS& t) { t.Obj().SupporterFullName->SetAsString("Gamalt"); });
  AddDependant<_TTableDoGADS>("201", [](_TTableDoGADS& t) { t.Obj().SupporterFullName->SetAsString("Annar"); });
  _TTableDoSupporter s(db_.get());
  Find(s, "200");
  s.Edit();
  s.Obj().FirstName->SetAsString("Evan");
  s.Post();
  _TTableDoGADS declarations(db_.get());
  declarations.Open();
  std::vector<std::string> names;
  for (declarations.First(); !declarations.Eof(); declarations.Next())
    names.push_back(declarations.Obj().SupporterFullName->AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"Dal, Evan", "Dal, Evan", "Annar"}));

  // The cursor is still on supporter 200. The title and salutation are typed in the same edit that
  // makes him a company, while the first name Evan is already stored; the post has to clear both
  // kinds.
  s.Edit();
  s.Obj().SupporterType->SetAsInteger(1);
  s.Obj().Title->SetAsString("Dr.");
  s.Obj().Salutation->SetAsString("Kæra Eva");
  s.Post();
  // Looks the row up again, so the checks below see what was stored.
  Find(s, "200");
  EXPECT_EQ(s.Obj().FirstName->AsString(), "");
  EXPECT_EQ(s.Obj().Title->AsString(), "");
  EXPECT_EQ(s.Obj().Salutation->AsString(), "");
  EXPECT_EQ(s.Obj().Gender->AsInteger(), 2);
  // With the first name cleared, the name is the surname alone, without a comma.
  EXPECT_EQ(s.FieldByNameZv("Name")->AsString(), "Dal");
}

TEST_F(DoSupporters, ACardsSecurityCodeIsNeverKept) {
  Add("300", "Dal");
  AddDependant<_TTableDoCreditCard>("300", [](_TTableDoCreditCard& t) {
    t.Obj().CreditCardNumber->SetAsString("4111111111111111");
    // Set before the post, yet empty when the row is read back, while the card number beside it is
    // kept.
    t.Obj().CreditCardSecurityCode->SetAsString("123");
  });
  _TTableDoCreditCard cards(db_.get());
  cards.Open();
  cards.First();
  EXPECT_EQ(cards.Obj().CreditCardNumber->AsString(), "4111111111111111");
  EXPECT_EQ(cards.Obj().CreditCardSecurityCode->AsString(), "");
  // Shown and exported as the last four digits only, on the card and on the supporter.
  EXPECT_EQ(cards.Obj().CreditCardNumber->GetDisplayText(), "************1111");
  // This row is never posted: the mask belongs to the field and already works while the row is
  // being entered.
  _TTableDoSupporter s(db_.get());
  s.Open();
  s.Insert();
  s.Obj().CreditCardNumber->SetAsString("5500000000000004");
  s.Obj().CreditCardIdNumber->SetAsString("0101302989");
  EXPECT_EQ(s.Obj().CreditCardNumber->GetDisplayText(), "************0004");
  // The mask is always twelve stars and the last four digits, not one star for each hidden digit:
  // this value has ten digits, six of them hidden.
  EXPECT_EQ(s.Obj().CreditCardIdNumber->GetDisplayText(), "************2989");
  s.Cancel();
}

TEST_F(DoSupporters, ASupporterWithTransactionsStaysAnotherGoesWithAllHisDependants) {
  Add("400", "Dal");
  Add("401", "Fell");
  // Both supporters get one row in each table, so the counts at the end show that the delete took
  // only the rows of 401.
  for (const char* supporter : {"400", "401"}) {
    AddDependant<_TTableDoGADS>(supporter);
    AddDependant<_TTableDoSOMandate>(supporter);
    AddDependant<_TTableDoCreditCard>(supporter);
    AddDependant<_TTableDoPledge>(supporter);
  }
  _TTableOrFundTrans trans(db_.get());
  trans.Open();
  trans.Insert();
  trans.Obj().Supporter->SetAsString("400");
  trans.Obj().Amount->SetAsFloat(5000);
  trans.Post();

  _TTableDoSupporter s(db_.get());
  Find(s, "400");
  std::string why;
  // CanDelete answers for the row the cursor stands on, so Find has to come before each question.
  EXPECT_FALSE(s.CanDelete(why));
  EXPECT_EQ(why, "The supporter has transactions and cannot be deleted!");
  Find(s, "401");
  EXPECT_TRUE(s.CanDelete(why));
  s.Delete();
  _TTableDoGADS gads(db_.get());
  _TTableDoSOMandate mandates(db_.get());
  _TTableDoCreditCard cards(db_.get());
  _TTableDoPledge pledges(db_.get());
  for (TzvTable* t : std::initializer_list<TzvTable*>{&gads, &mandates, &cards, &pledges}) {
    EXPECT_EQ(Count(*t, "401"), 0) << t->TableName();
    EXPECT_EQ(Count(*t, "400"), 1) << t->TableName();
  }
  s.SetIndexNumber(_TTableDoSupporter::kByIdNumber);
  EXPECT_FALSE(s.Findkey({Variant("401")}));
}

TEST_F(DoSupporters, ANewNumberTakesHisDependantsOrWaitsForHisGifts) {
  Add("500", "Dal");
  Add("501", "Fell");
  for (const char* supporter : {"500", "501"}) {
    AddDependant<_TTableDoGADS>(supporter);
    AddDependant<_TTableDoSOMandate>(supporter);
    AddDependant<_TTableDoCreditCard>(supporter);
    AddDependant<_TTableDoPledge>(supporter);
  }
  _TTableOrFundTrans trans(db_.get());
  trans.Open();
  trans.Insert();
  trans.Obj().Supporter->SetAsString("501");
  trans.Obj().Amount->SetAsFloat(5000);
  trans.Post();
  _TTableDoGADS gads(db_.get());
  _TTableDoSOMandate mandates(db_.get());
  _TTableDoCreditCard cards(db_.get());
  _TTableDoPledge pledges(db_.get());
  // The array behind this list lives as long as the variable, so both cases can walk the same four
  // tables.
  const std::initializer_list<TzvTable*> dependants{&gads, &mandates, &cards, &pledges};
  struct Case {
    const char* From;
    const char* To;
    bool Refused;
  } cases[] = {{"500", "600", false}, {"501", "601", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.From);
    _TTableDoSupporter s(db_.get());
    Find(s, c.From);
    s.Edit();
    s.Obj().IdNumber->SetAsString(c.To);
    if (c.Refused) {
      // The refusal speaks of his number, not of a delete.
      const std::string raised = RaisedMessage([&] { s.Post(); });
      EXPECT_NE(raised.find("The supporter has transactions and his number cannot be changed!"), std::string::npos)
          << raised;
      EXPECT_EQ(raised.find("deleted"), std::string::npos) << raised;
      // Drops the refused number, so that the lookup below does not meet an edit still open.
      s.Cancel();
    } else {
      s.Post();
    }
    // For 500 to 600 the new number must hold the rows and the old one none; for the refused 501
    // to 601 it is the other way round.
    const std::string holder = c.Refused ? c.From : c.To, other = c.Refused ? c.To : c.From;
    for (TzvTable* t : dependants) {
      EXPECT_EQ(Count(*t, holder), 1) << t->TableName();
      EXPECT_EQ(Count(*t, other), 0) << t->TableName();
    }
    s.SetIndexNumber(_TTableDoSupporter::kByIdNumber);
    EXPECT_TRUE(s.Findkey({Variant(holder)}));
  }
}

// Seed 41 of the two-station run, one run in twenty: a mandate posted for a supporter whom another
// user had deleted before the post reached his lock was written naming nobody (his lock holds only
// a supporter who is there). A number no supporter holds now, deleted, renumbered or never used, is
// refused in the register's words; his new number takes dependants.
TEST_F(DoSupporters, ADependantOfASupporterWhoIsGoneIsRefused) {
  Add("700", "Dal");
  Add("701", "Fell");
  {
    // The other user's connection lives only in this block. His delete and renumbering are
    // finished, and his connection closed, before the dependants are posted.
    const std::unique_ptr<TzvDefaultDatabase> other = Connect("bjorn");
    _TTableDoSupporter s(other.get());
    Find(s, "700");
    s.Delete();
    Find(s, "701");
    s.Edit();
    s.Obj().IdNumber->SetAsString("702");
    s.Post();
  }
  for (const char* number : {"700", "701", "799"}) {
    SCOPED_TRACE(number);
    // Compared with the end of the message, so other text may stand before it.
    const std::string refusal = std::string("Stuðningsaðili \"") + number + "\" er ekki til.";
    for (const std::string& raised :
         {RaisedMessage([&] { AddDependant<_TTableDoGADS>(number); }), RaisedMessage([&] { AddDependant<_TTableDoSOMandate>(number); }),
          RaisedMessage([&] { AddDependant<_TTableDoCreditCard>(number); }), RaisedMessage([&] { AddDependant<_TTableDoPledge>(number); })})
      EXPECT_TRUE(raised.ends_with(refusal)) << raised;
  }
  AddDependant<_TTableDoSOMandate>("702");
  _TTableDoGADS gads(db_.get());
  _TTableDoSOMandate mandates(db_.get());
  _TTableDoCreditCard cards(db_.get());
  _TTableDoPledge pledges(db_.get());
  for (TzvTable* t : std::initializer_list<TzvTable*>{&gads, &mandates, &cards, &pledges})
    for (const char* number : {"700", "701", "799"}) EXPECT_EQ(Count(*t, number), 0) << t->TableName() << number;
  EXPECT_EQ(Count(mandates, "702"), 1);
}

// A gift booked in a wider transaction (a donor journal booking its gifts one by one) while another
// user deletes its supporter, both at once, the delete a moment after the gift: the gift holds him
// to its commit, and his delete then sees it and is refused. Before, the delete did not wait, missed
// the gift not yet committed, and the gift was left naming nobody.
TEST_F(DoSupporters, AGiftBookedWhileAnotherUserDeletesItsSupporterLeavesNoGiftNamingNobody) {
  // Each round has a supporter of its own, round 3 for example 803, so gifts left by earlier
  // rounds are not counted.
  auto number = [](int round) { return std::to_string(800 + round); };
  auto gifts = [&](int round) {
    _TTableOrFundTrans trans(db_.get());
    trans.Open();
    int n = 0;
    for (trans.First(); !trans.Eof(); trans.Next()) n += BOff(trans.Obj().Supporter->AsString()) == number(round);
    return n;
  };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "gift and delete", TwoUserRounds(),
      {.Prepare = [&](int round) { Add(number(round), "Dal"); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               if (station == 0) {
                 _TTableDoSupporter s(db.get());
                 // Found before the two stations start together, so that only the delete itself is
                 // timed against the gift.
                 Find(s, number(round));
                 together();
                 // The gift is posted at once but committed only after 400 ms, so a delete
                 // starting at about 100 ms should meet a gift that is written and not yet
                 // committed.
                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                 s.Delete();
                 return 0;
               }
               _TTableOrFundTrans trans(db.get());
               trans.Open();
               together();
               // Without this wider transaction the gift would not stay uncommitted through the
               // pause below, and the delete would have nothing to wait for.
               db->StartTransaction();
               trans.Insert();
               trans.Obj().Supporter->SetAsString(number(round));
               trans.Obj().Amount->SetAsFloat(5000);
               trans.Post();
               // The journal's other rows.
               std::this_thread::sleep_for(std::chrono::milliseconds(400));
               db->Commit();
               return 0;
             } catch (const std::exception& e) {
               // Each station may be refused only in its own way: the delete because of the gift,
               // the gift because its supporter was deleted by another user.
               return StationRefusal(*db, e,
                                     station == 0 ? "The supporter has transactions and cannot be deleted!"
                                                  : "eytt af öðrum notanda",
                                     station, round);
             }
           },
       .Check = [&](int round, int first, int second) -> std::string {
         _TTableDoSupporter s(db_.get());
         s.Open();
         s.SetIndexNumber(_TTableDoSupporter::kByIdNumber);
         const bool there = s.Findkey({Variant(number(round))});
         const int left = gifts(round);
         // Either order of events is accepted: the supporter stays with his gift, or he is gone
         // and no gift names him. A supporter gone with one gift left fails the round, as does an
         // answer above 1 from either station.
         if (first <= 1 && second <= 1 && (there || left == 0)) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                std::to_string(left) + " gifts left naming " + (there ? "him" : "nobody");
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
