// The donations' value bands and the lookups of the donation registers on company VH.
#include "tables/do/do_registers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/donation_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "tables/do/do_supporters.h"
#include "tables/or/or_funds.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

// Fills small registers with known records and checks what validation and the lookup functions
// answer about them. Add and Band store the records, and each test then asks through functions
// that take the database, or through a table object of its own. Failures are expected as raised
// messages, which RaisedMessage turns into text, with an empty string when nothing was raised. The
// tests keep no state in the fixture beyond the database.
class DoRegisters : public test::InstallationTest {
protected:
  // The fill callback runs between Insert and Post, so it only sets fields. T cannot be deduced
  // from a lambda passed as a std::function, so callers name the table class.
  template <class T>
  void Add(const std::function<void(T&)>& fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t);
    t.Post();
  }
  void Band(int32_t type, int32_t from, int32_t to) {
    Add<_TTableDoRFVBandRules>([&](_TTableDoRFVBandRules& t) {
      t.Obj().ValueType->SetAsInteger(type);
      t.Obj().ValueFrom->SetAsInteger(from);
      t.Obj().ValueTo->SetAsInteger(to);
    });
  }
};

TEST_F(DoRegisters, BandsOfOneTypeMayShareAnEndButNeverOverlap) {
  Band(1, 1, 10);
  Band(2, 0, 100);
  struct Case {
    int32_t type, from, to;
    const char* message;
  };
  // Cases run against the stored bands 1-10 of type 1 and 0-100 of type 2. 10-20 only touches 1-10
  // at its end and passes, though it lies within the band of type 2. Type 3 has no bands. 5-15
  // starts inside 1-10, 0-5 ends inside it, and 0-20 encloses it, each with its own message.
  const Case cases[] = {
      {1, 10, 20, ""},
      {3, 0, 20, ""},
      {1, 20, 10, "\"Gildi frá\" verður að vera lægra en \"Gildi til\""},
      {1, 1, 10, "Þegar er til færsla af tiltekinni týpu með sömu gildi"},
      {1, 5, 15, "Til er færsla af sama tagi með talnabil(1 - 10) sem tiltekið \"Gildi frá\" skarast við"},
      {1, 0, 5, "Til er færsla af sama tagi með talnabil(1 - 10) sem tiltekið \"Gildi til\" skarast við"},
      {1, 0, 20, "Til er færsla af sama tagi með talnabil(1 - 10) sem lendir inni í völdu talnabili"},
  };
  for (const Case& c : cases) {
    _TTableDoRFVBandRules t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().ValueType->SetAsInteger(c.type);
    t.Obj().ValueFrom->SetAsInteger(c.from);
    t.Obj().ValueTo->SetAsInteger(c.to);
    EXPECT_NE(RaisedMessage([&] { t.Validate(nullptr); }).find(c.message), std::string::npos)
        << c.type << " " << c.from << "-" << c.to;
    // An empty message is found in any string, so the check above cannot fail for the accepted
    // cases. This one requires that nothing was raised.
    if (*c.message == '\0') EXPECT_EQ(RaisedMessage([&] { t.Validate(nullptr); }), "");
    // Dropping the insert keeps the stored bands the same for each case. If 10-20 stayed, 5-15
    // would overlap two bands and its message could name either.
    t.Cancel();
  }
  // A stored band validates against the others only, and the shared table is left unranged.
  _TTableDoRFVBandRules t(db_.get());
  t.Open();
  t.First();
  t.Edit();
  // The unchanged record has the same type and limits as itself, so comparing it with itself would
  // raise the message about equal values.
  EXPECT_EQ(RaisedMessage([&] { t.Validate(nullptr); }), "");
  t.Cancel();
  EXPECT_TRUE(DoRFVBandRulesExists(*db_, 2, 0, 100));
  // The limits must match exactly: 0-99 lies inside the stored 0-100 but does not count as
  // existing.
  EXPECT_FALSE(DoRFVBandRulesExists(*db_, 2, 0, 99));
}

TEST_F(DoRegisters, CodeRegistersAnswerByCodeAndViewId) {
  Add<_TTableDoAppeal>([](_TTableDoAppeal& t) {
    t.Obj().AppealCode->SetAsString("JOL");
    t.Obj().Name->SetAsString("Jólasöfnun");
  });
  Add<_TTableDoGroup>([](_TTableDoGroup& t) {
    t.Obj().GroupId->SetAsString("MAN");
    t.Obj().Description->SetAsString("Mánaðarlegir");
  });
  Add<_TTableDoGiftType>([](_TTableDoGiftType& t) { t.Obj().GiftType->SetAsString("PEN"); });
  Add<_TTableDoEventType>([](_TTableDoEventType& t) { t.Obj().EventType->SetAsString("TON"); });
  Add<_TTableDoFund>([](_TTableDoFund& t) {
    t.Obj().FundCode->SetAsString("F1");
    t.Obj().Name->SetAsString("Styrktarsjóður");
    t.Obj().FundPercent->SetAsFloat(2.5);
  });
  // The link is a record of its own, so the pair JOL and F1 exists only because it is added here.
  Add<_TTableDoAppealFundLink>([](_TTableDoAppealFundLink& t) {
    t.Obj().AppealCode->SetAsString("JOL");
    t.Obj().FundCode->SetAsString("F1");
  });
  TzvDefaultDatabase& db = *db_;
  EXPECT_EQ(DoAppealName(db, "JOL"), "Jólasöfnun");
  EXPECT_EQ(DoGroupName(db, "MAN"), "Mánaðarlegir");
  EXPECT_EQ(DoFundName(db, "F1"), "Styrktarsjóður");
  EXPECT_DOUBLE_EQ(DoFundPercent(db, "F1"), 2.5);
  // An unknown code is not an error for these lookups: the name comes back empty and the
  // percentage 0.
  EXPECT_EQ(DoFundName(db, "F2"), "");
  EXPECT_DOUBLE_EQ(DoFundPercent(db, "F2"), 0);
  EXPECT_TRUE(DoGiftTypeExists(db, "PEN", false));
  EXPECT_TRUE(DoEventTypeExists(db, "TON", false));
  EXPECT_TRUE(DoAppealFundLinkExists(db, "JOL", "F1"));
  EXPECT_FALSE(DoAppealFundLinkExists(db, "JOL", "F2"));
  // With true as the last argument a missing code raises a message instead of just answering
  // false.
  EXPECT_EQ(RaisedMessage([&] { DoAppealExists(db, "XX", true); }), "Söfnunarherferð \"XX\" er ekki til.");
  EXPECT_EQ(RaisedMessage([&] { DoFundExists(db, "XX", true); }), "Sjóður \"XX\" er ekki til.");
  EXPECT_NE(RaisedMessage([&] { DoGroupExists(db, "XX", true); }), "");
  _TTableDoAppeal appeals(db_.get());
  appeals.Open();
  // The table and field decide which register answers: AppealCode gives the appeal's name, and
  // Group on the supporters gives the group's description. The code is passed in, so neither table
  // is moved to a record first.
  EXPECT_EQ(LookupDescription(db, &appeals, appeals.FieldByNameZv("AppealCode"), "JOL", Variant()), "Jólasöfnun");
  _TTableDoSupporter supporters(db_.get());
  supporters.Open();
  EXPECT_EQ(LookupDescription(db, &supporters, supporters.FieldByNameZv("Group"), "MAN", Variant()), "Mánaðarlegir");
}

TEST_F(DoRegisters, PossibleDuplicatesShareThePostCodeAndLookAlike) {
  struct Supporter {
    const char *number, *surname, *first, *zip;
    int32_t gender;
  };
  for (const Supporter& s : {Supporter{"500", "Dal", "Eva", "101", 1}, Supporter{"501", "dal", "Evan", "101", 1},
                             Supporter{"502", "Dalur", "Xena", "101", 0}, Supporter{"503", "Dal", "Eva", "101", 0},
                             Supporter{"504", "Fell", "Eva", "101", 1}, Supporter{"505", "Dal", "Eva", "102", 1},
                             Supporter{"506", "Dal", "Evanna", "101", 2}}) {
    Add<_TTableDoSupporter>([&](_TTableDoSupporter& t) {
      t.Obj().IdNumber->SetAsString(s.number);
      t.Obj().SurName->SetAsString(s.surname);
      t.Obj().FirstName->SetAsString(s.first);
      t.Obj().ZipCode->SetAsString(s.zip);
      t.Obj().Gender->SetAsInteger(s.gender);
    });
  }
  struct Case {
    const char* idNumber;
    int32_t gender;
    std::vector<std::string> found;
  };
  // All searches are for Dal, Eva in 101. Gender 1 finds 500 and 501, so case and the longer Evan
  // do not matter. Giving 500 as the id leaves that supporter out of its own duplicates. Gender 3
  // also brings in 502 and 503, stored with gender 0. 504 has another surname and 505 another post
  // code, so neither is ever found.
  const Case cases[] = {
      {"", 1, {"500", "501"}},
      {"500", 1, {"501"}},
      {"", 3, {"500", "501", "502", "503"}},
  };
  for (const Case& c : cases) {
    // The list starts with a leftover entry, so the comparison fails unless the search replaces
    // the old contents.
    std::vector<std::string> numbers{"stale"};
    EXPECT_EQ(DoSupporterPossibleExists(*db_, c.idNumber, "Dal", "Eva", " 101", c.gender, numbers), !c.found.empty());
    for (std::string& n : numbers) n = BOff(n);
    // Sorting makes the comparison independent of the order in which supporters are found.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, c.found) << c.idNumber << " " << c.gender;
  }
  EXPECT_EQ(DoSupporterEmail(*db_, "500"), "");
  // The name is surname, comma, first name, with the letter case as stored.
  EXPECT_EQ(DoSupporterName(*db_, "501"), "dal, Evan");
}

}  // namespace
}  // namespace zv::testing
