// Tax cards for grants: the checks of a card's member, period and share, overlapping cards of one
// member refused whichever way they overlap, used allowance guarding a card, and the checks of
// the accumulated allowance and of the yearly statement.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_tax_cards.h"
#include "engine/table_ids.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

// The tests share one way of storing a card and reading back its refusal as text, so accepted and
// refused cards can stand in the same case tables.
class ORTaxCards : public test::InstallationTest {
protected:
  // The message of posting the card into `cards` (empty when posted).
  static std::string PostCard(_TTableOrTaxCard& cards, const std::string& member, int32_t from, int32_t to,
                              double percent = 100, int32_t usedTo = 0) {
    cards.Insert();
    OrTaxCardObject& o = cards.Obj();
    o.Member->SetAsString(member);
    o.DateFrom->SetAsInteger(from);
    o.DateTo->SetAsInteger(to);
    o.Percent->SetAsFloat(percent);
    o.UsedDateTo->SetAsInteger(usedTo);
    try {
      // Validation and post run in one call here. Only database errors are turned into text;
      // another kind of exception leaves the helper and fails the test.
      cards.ValidatePost();
    } catch (const EzvDatabaseError& e) {
      // The refused row is dropped, so the same table object can take the next `Insert`.
      cards.Cancel();
      return e.what();
    }
    return "";
  }
};

// All days here lie in 2024. The cast gives the signed type that `SetAsInteger` takes.
int32_t ORTaxCardsTestD(int m, int d) { return static_cast<int32_t>(PackDate(2024, m, d)); }

// Two users save an open card for one member at once, both past the validation: one card is
// stored, and the other user is refused with the validation's message. So too when each saves
// inside a wider transaction of his own that commits a while after the card's post.
TEST_F(ORTaxCards, TwoUsersSavingCardsForOneMemberStoreNoOverlap) {
  // With `InCallersTransaction` the station posts inside a transaction it opened itself, so its
  // card becomes final only at the later `Commit`. Each case has its own member, so the cards of
  // one cannot refuse those of the other.
  struct Case {
    const char* Member;
    bool InCallersTransaction;
  } cases[] = {{"1001", false}, {"1002", true}};
  TzvTable& customers = db_->SharedTable(IDTABLEARCUSTOMERS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Member);
    customers.Insert();
    customers.FieldByNameZv("Number")->SetAsString(c.Member);
    customers.FieldByNameZv("Name")->SetAsString("Félagi");
    customers.Post();
    // Each case gets a meeting directory of its own, made before the stations start.
    const std::filesystem::path meet = dir_ / c.Member;
    std::filesystem::create_directories(meet);
    const auto [first, second] = testing_company::RunTwoStations(meet, [&](int user, const auto& together) {
      // Each station works over its own connection and under its own user name, as two people at
      // two machines would.
      auto db = Connect(user == 0 ? "anna" : "bjorn");
      _TTableOrTaxCard cards(db.get());
      cards.Open();
      cards.Insert();
      OrTaxCardObject& o = cards.Obj();
      o.Member->SetAsString(c.Member);
      // The starts are 1 January and 1 February and neither card gets an end, so the two overlap
      // from 1 February on without being the same card twice.
      o.DateFrom->SetAsInteger(ORTaxCardsTestD(user == 0 ? 1 : 2, 1));
      o.Percent->SetAsFloat(100);
      // Validating before the meeting lets both stations pass while neither card is stored. Only a
      // check made at the post itself can then refuse the second one.
      cards.Validate(nullptr);
      together();
      if (c.InCallersTransaction) db->StartTransaction();
      try {
        cards.Post();
        if (c.InCallersTransaction) {
          // The pause keeps the transaction open after the card is written, so the other station's
          // post falls in the time when this card is stored but not yet committed.
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          db->Commit();
        }
        return 0;
      } catch (const std::exception& e) {
        // A post refused inside the station's own transaction can leave that transaction open, and
        // it has to be ended before the connection goes.
        if (db->TransactionActive()) db->Rollback();
        // Answers are 0 for stored, 1 for refused in the expected words and 2 for any other
        // failure.
        return std::string(e.what()).find("Einungis má hafa eina þannig færslu.") != std::string::npos ? 1 : 2;
      }
    });
    // Only one 0 and one 1 add up to 1. Two stored cards give 0, two refusals give 2, and a wrong
    // kind of failure gives at least 2.
    EXPECT_EQ(first + second, 1) << first << " " << second;
    _TTableOrTaxCard cards(db_.get());
    cards.Open();
    int stored = 0;
    for (cards.First(); !cards.Eof(); cards.Next()) stored += cards.Obj().Member->AsString().find(c.Member) != std::string::npos;
    EXPECT_EQ(stored, 1);
  }
}

// Both ends of a period belong to it. Against a card of 1 January to 31 March, a start on 31 March
// is refused and one on 1 April is taken.
TEST_F(ORTaxCards, AnyOverlapWithAnotherCardOfTheMemberIsRefused) {
  const std::string startsInside = "Dagsetning frá fellur innan annarrar færslu.";
  const std::string endsInside = "Dagsetning til fellur innan annarrar færslu.";
  const std::string secondOpen = "Einungis má hafa eina þannig færslu.";
  // The old card is stored first and the new one tried against it. A `To` of 0 is an open card,
  // and an empty `Want` means the new card is accepted. A card that encloses the old one is
  // expected to meet the `endsInside` words, although its own end lies beyond the other card.
  struct Case {
    const char* Name;
    int32_t OldFrom, OldTo, From, To;
    std::string Want;
  } cases[] = {
      {"starts on the other's last day", ORTaxCardsTestD(1, 1), ORTaxCardsTestD(3, 31), ORTaxCardsTestD(3, 31), ORTaxCardsTestD(6, 30), startsInside},
      {"starts the day after", ORTaxCardsTestD(1, 1), ORTaxCardsTestD(3, 31), ORTaxCardsTestD(4, 1), ORTaxCardsTestD(6, 30), ""},
      {"ends on the other's first day", ORTaxCardsTestD(4, 1), ORTaxCardsTestD(6, 30), ORTaxCardsTestD(1, 1), ORTaxCardsTestD(4, 1), endsInside},
      {"ends the day before", ORTaxCardsTestD(4, 1), ORTaxCardsTestD(6, 30), ORTaxCardsTestD(1, 1), ORTaxCardsTestD(3, 31), ""},
      {"encloses the other", ORTaxCardsTestD(4, 1), ORTaxCardsTestD(4, 30), ORTaxCardsTestD(1, 1), ORTaxCardsTestD(12, 31), endsInside},
      {"open, starting before a closed one", ORTaxCardsTestD(4, 1), ORTaxCardsTestD(4, 30), ORTaxCardsTestD(1, 1), 0, endsInside},
      {"open, starting after a closed one", ORTaxCardsTestD(4, 1), ORTaxCardsTestD(4, 30), ORTaxCardsTestD(5, 1), 0, ""},
      {"closed, inside an open one", ORTaxCardsTestD(4, 1), 0, ORTaxCardsTestD(6, 1), ORTaxCardsTestD(6, 30), startsInside},
      {"closed, before an open one", ORTaxCardsTestD(4, 1), 0, ORTaxCardsTestD(1, 1), ORTaxCardsTestD(3, 31), ""},
      {"a second open card", ORTaxCardsTestD(4, 1), 0, ORTaxCardsTestD(1, 1), 0, secondOpen},
  };
  _TTableOrTaxCard cards(db_.get());
  cards.Open();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The members are 101, 102 and so on, one for each case, because all cases store into the same
    // table and earlier cards stay there.
    const std::string member = std::to_string(100 + ++n);
    // Without the old card in place the result of the second post would say nothing, so the test
    // stops here if it was not taken.
    ASSERT_EQ(PostCard(cards, member, c.OldFrom, c.OldTo), "");
    const std::string error = PostCard(cards, member, c.From, c.To);
    if (c.Want.empty())
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(c.Want), std::string::npos) << error;
    // Another member's cards never stand in the way.
    EXPECT_EQ(PostCard(cards, member + "9", c.From, c.To), "");
  }
}

// The same member and period go into both card tables, and neither looks at the other's rows.
TEST_F(ORTaxCards, MemberAndSpouseCardsAreKeptApartAndACardIsNotCheckedAgainstItself) {
  _TTableOrTaxCard& shared = *GetOrTaxCardTable(*db_);
  ASSERT_EQ(PostCard(shared, "7", ORTaxCardsTestD(1, 1), 0), "");
  _TTableOrTaxCardSpouse spouse(db_.get());
  spouse.Open();
  EXPECT_EQ(spouse.DisplayName(), "Skattkort maka");
  EXPECT_EQ(PostCard(spouse, "7", ORTaxCardsTestD(1, 1), 0), "");
  // The packed form keeps the year above the low 16 bits, so taking away 1 << 16 moves a day back
  // one year. The card ends on 31 December 2023, the day before the open one begins, and is
  // therefore taken.
  ASSERT_EQ(PostCard(shared, "7", ORTaxCardsTestD(1, 1) - (1 << 16), ORTaxCardsTestD(12, 31) - (1 << 16)), "");  // last year
  // Editing the card held by the shared object: it is not its own overlap and keeps its place.
  shared.SetIndexNumber(_TTableOrTaxCard::kByMemberDate);
  ASSERT_TRUE(shared.Findkey({Variant("7"), Variant(ORTaxCardsTestD(1, 1))}));
  const int32_t id = shared.Obj().RecordId->AsInteger();
  shared.Edit();
  shared.Obj().Percent->SetAsFloat(50);
  // The stored row is itself an open card of this member. If the check did not leave out the row
  // being edited, this post would be refused as a second open card.
  shared.ValidatePost();
  EXPECT_EQ(shared.Obj().RecordId->AsInteger(), id);
  EXPECT_DOUBLE_EQ(shared.Obj().Percent->AsFloat(), 50);
}

// Every refused row breaks one rule and is otherwise in order, so the message can come from that
// rule alone. A member of only spaces counts as missing, and a share needs only to be above 0, as
// the accepted 0.5 shows.
TEST_F(ORTaxCards, ACardNeedsMemberStartAndAShareAndUsedAllowanceGuardsIt) {
  struct Case {
    const char* Member;
    int32_t From, To, UsedTo;
    double Percent;
    std::string Want;
  } cases[] = {
      {"  ", ORTaxCardsTestD(1, 1), 0, 0, 100, "Skrá þarf inn félaga."},
      {"8", 0, 0, 0, 100, "Fylla þarf út dagsetningu frá"},
      {"8", ORTaxCardsTestD(5, 1), ORTaxCardsTestD(4, 30), 0, 100, "Dagsetning til þarf að koma seinna fyrir en frá dagsetning."},
      {"8", ORTaxCardsTestD(1, 1), ORTaxCardsTestD(3, 31), ORTaxCardsTestD(4, 30), 100, "Dagsetning til má ekki koma fyrr en dagsetning notað til."},
      {"8", ORTaxCardsTestD(1, 1), 0, 0, 0, "Hlutfall persónuafsláttar má ekki vera jafnt og eða minna en 0"},
      {"8", ORTaxCardsTestD(1, 1), 0, 0, -10, "Hlutfall persónuafsláttar má ekki vera jafnt og eða minna en 0"},
      {"8", ORTaxCardsTestD(1, 1), 0, 0, 0.5, ""},
  };
  _TTableOrTaxCard cards(db_.get());
  cards.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Want);
    // Member 8 can be used again and again because refused cards are not stored. The last case
    // leaves the table standing on the one accepted card, which the steps below go on with.
    const std::string error = PostCard(cards, c.Member, c.From, c.To, c.Percent, c.UsedTo);
    if (c.Want.empty())
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(c.Want), std::string::npos) << error;
  }
  // The accepted card, used to the end of March: it cannot end before that, nor go.
  std::string text;
  // The text is filled in although deletion is allowed, so a caller must go by the returned value
  // and not by whether there is a text.
  EXPECT_TRUE(cards.CanDelete(text));
  EXPECT_NE(text.find("búið er að nota persónuafslátt"), std::string::npos);
  cards.Edit();
  cards.Obj().UsedDateTo->SetAsInteger(ORTaxCardsTestD(3, 31));
  cards.Post();
  EXPECT_FALSE(cards.CanDelete(text));
  EXPECT_NE(text.find("til og með 31.03.2024"), std::string::npos) << text;
  cards.Edit();
  // The new end, 30 March, lies one day before the last day used, so the post has to throw.
  cards.Obj().DateTo->SetAsInteger(ORTaxCardsTestD(3, 30));
  EXPECT_THROW(cards.ValidatePost(), EzvDatabaseError);
  // Takes the table out of the edit that the refused post left open.
  cards.Cancel();
}

// A card whose allowance is used stays whoever deletes it: the delete itself refuses in the
// card's words, also for a card read before another user marked it used; an unused one goes.
TEST_F(ORTaxCards, ACardWhoseAllowanceIsUsedIsNeverDeleted) {
  // `MarkedByAnother` stores the card unused and lets a second table object mark it afterwards;
  // otherwise `UsedTo` is set from the start.
  struct Case {
    const char* Name;
    bool Spouse, MarkedByAnother;
    int32_t UsedTo;
  } cases[] = {
      {"a used card", false, false, ORTaxCardsTestD(3, 31)},
      {"a used spouse card", true, false, ORTaxCardsTestD(3, 31)},
      {"a card marked used after it was read", false, true, ORTaxCardsTestD(3, 31)},
      {"an unused card", false, false, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string member = std::to_string(300 + ++n);
    // The spouse table derives from the member's card table, so one pointer type carries both
    // through the same steps.
    std::unique_ptr<_TTableOrTaxCard> cards = c.Spouse ? std::make_unique<_TTableOrTaxCardSpouse>(db_.get())
                                                       : std::make_unique<_TTableOrTaxCard>(db_.get());
    cards->Open();
    ASSERT_EQ(PostCard(*cards, member, ORTaxCardsTestD(1, 1), 0, 100, c.MarkedByAnother ? 0 : c.UsedTo), "");
    const int32_t id = cards->Obj().RecordId->AsInteger();
    if (c.MarkedByAnother) {
      // The change goes through another table object, so `cards` still holds the row as it read
      // it, with nothing used. A delete that trusted this held copy would go through.
      _TTableOrTaxCard other(db_.get());
      other.Open();
      ASSERT_TRUE(other.Findkey({Variant(id)}));
      other.Edit();
      other.Obj().UsedDateTo->SetAsInteger(c.UsedTo);
      other.Post();
    }
    std::string refusal;
    try {
      cards->Delete();
    } catch (const std::exception& e) {
      refusal = e.what();
    }
    _TTableOrTaxCard check(db_.get());
    check.Open();
    // The unused card is the only one that may go: no refusal is raised, and its id is no longer
    // found.
    if (c.UsedTo == 0) {
      EXPECT_EQ(refusal, "");
      EXPECT_FALSE(check.Findkey({Variant(id)}));
    } else {
      EXPECT_NE(refusal.find("búið er að nota persónuafslátt til og með 31.03.2024"), std::string::npos) << refusal;
      EXPECT_TRUE(check.Findkey({Variant(id)}));
    }
  }
}

// A row can break several rules at once, and a plain post would stop at the first. The handlers
// set here collect the messages instead of throwing, so the validation runs to its end.
TEST_F(ORTaxCards, AccumulatedAllowanceAndStatementRowsNeedTheirKeys) {
  // Gathering the messages shows every rule a row breaks.
  std::vector<std::string> gathered;
  db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
  auto gather = [&](TzvTable& t, const std::function<void()>& fill) {
    gathered.clear();
    // The handler writes to `gathered` by reference. That list is declared before the tables and
    // so outlives them.
    t.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { gathered.push_back(text); };
    t.Insert();
    fill();
    // The post may still throw once the messages are collected. The messages are the result here,
    // so the exception itself is dropped.
    try {
      t.ValidatePost();
    } catch (...) {
    }
    // A refused row is still being inserted and is cancelled, so that the next gathering can
    // start. After a post that went through the table is already browsing.
    if (t.State() != dsBrowse) t.Cancel();
    std::string joined;
    for (const std::string& g : gathered) joined += g + "\n";
    return joined;
  };
  _TTableOrTaxCardAccumulate accumulated(db_.get());
  accumulated.Open();
  // Nothing is filled in, so the missing member and the missing year must both be reported in one
  // pass.
  std::string all = gather(accumulated, [] {});
  EXPECT_NE(all.find("Skrá þarf inn félaga."), std::string::npos) << all;
  EXPECT_NE(all.find("Slá þarf inn launaár."), std::string::npos) << all;

  _TTableORRsk201 statement(db_.get());
  statement.Open();
  // One row breaks three rules: the year has two digits instead of four, no member number is
  // given, and the member does not exist.
  all = gather(statement, [&] { statement.Obj().Year->SetAsString("24"); });
  EXPECT_NE(all.find("Almanaksár verður að vera fjögurra stafa ártal"), std::string::npos) << all;
  EXPECT_NE(all.find("Slá verður inn númer félagsmanns."), std::string::npos) << all;
  EXPECT_NE(all.find("er ekki til"), std::string::npos) << all;
  // With a year of four digits the message on the year has to go, while the unknown member is
  // still refused and named by its number.
  all = gather(statement, [&] {
    statement.Obj().Year->SetAsString("2024");
    statement.Obj().Member->SetAsString("999999");
  });
  EXPECT_EQ(all.find("Almanaksár"), std::string::npos) << all;
  EXPECT_NE(all.find("Félagsmaður nr: 999999 er ekki til"), std::string::npos) << all;
  // The database object is still in use after this body, so the handler is taken off again.
  db_->OnShowValidateErrorEvent = nullptr;
}

}  // namespace
}  // namespace zv::testing
