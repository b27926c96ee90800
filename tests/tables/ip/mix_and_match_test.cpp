// Mix-and-match offers: head validation, the head-and-line link (scrolling, new lines, the
// after-scroll handler given back on unlinking), the Number field and the names of the line's
// codes, the head stamped by its lines
// and the delete of a head with its lines.
#include "tables/ip/mix_and_match.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

// Writes offers and their lines through the real tables. A line is added through a table linked to
// a head table, so the head that table stands on decides which offer the line belongs to.
class MixAndMatch : public PricingTest {
protected:
  // Returns the new head's record id, the value its lines carry in HeadId. The end date is needed,
  // since a head without one, or with one in the past, is refused.
  int32_t Head(const char* code) {
    return Write<_TTableInMixAndMatchHead>([&](InMixAndMatchHeadObject& o) {
      o.Code->SetAsString(code);
      o.DateTo->SetAsDate(IncDay(MachineDate(), 30));
    });
  }
  // Sets the item code alone. The head id and the quantity of 1 come from the linked table, so the
  // caller must link it and place the head first.
  void Line(_TTableInMixAndMatchLine& lines, const char* item) {
    lines.Insert();
    lines.Obj().ItemCode->SetAsString(item);
    lines.Post();
  }
  // Walks the rows the table shows at present, which for a linked table are those of the current
  // head, and leaves the cursor past the last one.
  std::vector<std::string> Items(_TTableInMixAndMatchLine& lines) {
    std::vector<std::string> out;
    for (lines.First(); !lines.Eof(); lines.Next()) out.push_back(lines.Obj().ItemCode->AsString());
    return out;
  }
};

TEST_F(MixAndMatch, HeadValidation) {
  // Fill runs after a valid code and date are in place, so each case changes just what it is
  // about. An empty Message means the head must be accepted.
  struct Case {
    const char* What;
    std::function<void(InMixAndMatchHeadObject&)> Fill;
    const char* Message;
  };
  const uint32_t today = MachineDate();
  const Case cases[] = {
      {"plain", [](InMixAndMatchHeadObject&) {}, ""},
      {"no code", [](InMixAndMatchHeadObject& o) { o.Code->Clear(); }, "Slá verður inn númer"},
      {"discount type 1 without discount", [](InMixAndMatchHeadObject& o) { o.MixDiscountType->SetAsInteger(1); },
       "Nauðsynlegt að fylla út afslátt"},
      {"discount type 0 without discount", [](InMixAndMatchHeadObject& o) { o.MixDiscountType->SetAsInteger(0); },
       ""},
      {"valid to today", [&](InMixAndMatchHeadObject& o) { o.DateTo->SetAsDate(today); }, ""},
      {"valid to yesterday", [&](InMixAndMatchHeadObject& o) { o.DateTo->SetAsDate(DecDay(today, 1)); },
       "Gildir til dagsetning er liðin"},
      {"no end", [](InMixAndMatchHeadObject& o) { o.DateTo->SetAsDate(0); }, "Fylla verður út gildir til"},
      {"all customers", [](InMixAndMatchHeadObject& o) { o.Customer->SetAsString("*"); }, ""},
      {"unknown customer", [](InMixAndMatchHeadObject& o) { o.Customer->SetAsString("404"); },
       "Skuldunauturinn \"404\" er ekki til"},
  };
  _TTableInMixAndMatchHead t(db_.get());
  t.Open();
  int n = 0;
  for (const Case& c : cases) {
    const std::string message = PostNew(t, [&](InMixAndMatchHeadObject& o) {
      // Each case gets a code of its own, T1, T2 and so on, so an accepted head cannot make a
      // later one fail as a duplicate.
      o.Code->SetAsString("T" + std::to_string(++n));
      o.DateTo->SetAsDate(IncDay(today, 1));
      c.Fill(o);
    });
    if (*c.Message == 0) EXPECT_EQ(message, "") << c.What;
    else EXPECT_TRUE(Contains(message, c.Message)) << c.What << ": " << message;
  }
}

TEST_F(MixAndMatch, ALinkedHeadShowsItsOwnLinesAndGetsItsHandlerBack) {
  const int32_t first = Head("M1");
  Head("M2");
  _TTableInMixAndMatchHead heads(db_.get());
  heads.Open();
  int ownScrolls = 0;
  // Set before the link is made, because linking puts its own handling on the head's scroll and
  // has to keep this handler to give it back.
  heads.AfterScroll = [&](TDataSet&) { ++ownScrolls; };
  _TTableInMixAndMatchLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  EXPECT_EQ(heads.LineDetail(), &lines);
  heads.First();
  Line(lines, "A1");
  const int32_t firstLine = lines.Obj().RecId->AsInteger();
  Line(lines, "A2");
  // The helper did not set the head id or the quantity; both were filled in by the link and the
  // new line's defaults.
  EXPECT_EQ(lines.Obj().HeadId->AsInteger(), first);
  EXPECT_EQ(lines.Obj().Quantity->AsFloat(), 1);
  EXPECT_GT(lines.Obj().RecId->AsInteger(), firstLine);
  heads.Next();
  Line(lines, "B1");
  heads.First();
  // Scrolling the head back must narrow the lines to its own again, so B1 from the second head is
  // not among them.
  EXPECT_EQ(Items(lines), (std::vector<std::string>{"A1", "A2"}));
  heads.Next();
  lines.First();
  EXPECT_EQ(lines.Obj().ItemCode->AsString(), "B1");
  // The count is already above zero while the tables are linked, so the handler set here kept
  // being called. It is remembered to tell those calls from the one after unlinking.
  const int scrolled = ownScrolls;
  EXPECT_GT(scrolled, 0);
  lines.LinkMaster(nullptr);
  EXPECT_EQ(heads.LineDetail(), nullptr);
  // Checked before the scroll, since an empty handler would leave nothing to count.
  ASSERT_TRUE(static_cast<bool>(heads.AfterScroll));
  heads.First();
  EXPECT_GT(ownScrolls, scrolled);
}

// Number has no fixed field behind it: the line's type picks which code it writes, and its lookup
// view changes along with the type.
TEST_F(MixAndMatch, TheNumberFieldFillsTheCodeOfTheLinesType) {
  Head("M1");
  _TTableInMixAndMatchHead heads(db_.get());
  heads.Open();
  _TTableInMixAndMatchLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  heads.First();
  lines.Insert();
  TzvField* number = lines.FieldByNameZv("Number");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Viewid, 9216);
  // A leftover from the item type. Typing a group through Number must clear it, so that the line
  // never holds codes of two kinds.
  lines.Obj().ItemCode->SetAsString("OLD");
  lines.Obj().ItemPriceType->SetAsInteger(1);
  EXPECT_EQ(number->Viewid, 9220);
  number->SetAsString("G1");
  EXPECT_EQ(lines.Obj().ItemGroup->AsString(), "G1");
  EXPECT_EQ(lines.Obj().ItemCode->AsString(), "");
  EXPECT_EQ(lines.Obj().DiscountGroupId->AsString(), "");
  lines.Cancel();
}

// A code one character longer than its field is refused naming the field, never cut to another
// customer or group that exists ("1234567890123" passed as customer "123456789012", a line's
// "GRP1*" stored as group "GRP1"); the field keeps what it held.
TEST_F(MixAndMatch, CodesLongerThanTheirFieldsAreRefusedNamingTheField) {
  Head("M1");
  _TTableInMixAndMatchHead heads(db_.get());
  heads.Open();
  heads.First();
  heads.Edit();
  // Each code is one character too long: 13 for a customer number of 12, and 7 for a group of 6.
  for (auto [field, code] : {std::pair{heads.Obj().Customer, "1234567890123"},
                             std::pair{heads.Obj().CustomerGroup, "HOPUR1X"}}) {
    SCOPED_TRACE(field->FieldName());
    // Caught by hand because the message is examined too. Reaching the line after the assignment
    // is a failure, and it reports what the field made of the code.
    try {
      field->SetAsString(code);
      ADD_FAILURE() << "taken as " << field->AsString();
    } catch (const EzvFieldValueRefused& e) {
      EXPECT_TRUE(Contains(e.Message, field->FieldName())) << e.Message;
      EXPECT_TRUE(Contains(e.Message, "Reitur ")) << e.Message;
      // By its Icelandic caption, never one made from its name ("Customergroup").
      if (field == heads.Obj().CustomerGroup) EXPECT_TRUE(Contains(e.Message, "Reitur Skuldunautaflokkur")) << e.Message;
    }
    EXPECT_EQ(_BOff_(field->AsString()), "");
  }
  heads.Cancel();
  _TTableInMixAndMatchLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  heads.First();
  lines.Insert();
  // Type 1 sends Number to the item group, so the refusal below has to come through that detour as
  // well as from the group field itself.
  lines.Obj().ItemPriceType->SetAsInteger(1);
  EXPECT_THROW(lines.FieldByNameZv("Number")->SetAsString("GRP1*"), EzvFieldValueRefused);
  EXPECT_EQ(lines.Obj().ItemGroup->AsString(), "");
  EXPECT_THROW(lines.Obj().ItemGroup->SetAsString("GRP1*"), EzvFieldValueRefused);
  lines.Cancel();
}

TEST_F(MixAndMatch, ALineNamesItsCodes) {
  Item("V1", [](InItemObject& o) { o.Description->SetAsString("Vara eitt"); });
  // Gives the group and the discount group a name each, in the same way, so the line has something
  // to look up.
  for (auto [tableId, code, name] : {std::tuple{IDTABLEINGROUPS, "G1", "Flokkur"},
                                     std::tuple{IDTABLEINDISCGROUPS, "D1", "Afsláttur"}}) {
    std::unique_ptr<TzvTable> groups;
    CreateOpenTable(db_.get(), groups, tableId);
    groups->Insert();
    groups->FieldByNameZv("GroupId")->SetAsString(code);
    groups->FieldByNameZv("Description")->SetAsString(name);
    groups->Post();
  }
  Head("M1");
  _TTableInMixAndMatchHead heads(db_.get());
  heads.Open();
  _TTableInMixAndMatchLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  heads.First();
  struct Row {
    int32_t Type;
    const char *Item, *Group, *Discount;
  };
  // The first row holds a group besides its item: Number and Description follow the type and show
  // the item, while the group's own description column is still filled. The last row has an item
  // code with no record behind it, which must give empty names and no error.
  for (const Row& r : {Row{0, "V1", "G1", ""}, Row{1, "", "G1", ""}, Row{2, "", "", "D1"}, Row{0, "NONE", "", ""}}) {
    lines.Insert();
    lines.Obj().ItemPriceType->SetAsInteger(r.Type);
    lines.Obj().ItemCode->SetAsString(r.Item);
    lines.Obj().ItemGroup->SetAsString(r.Group);
    lines.Obj().DiscountGroupId->SetAsString(r.Discount);
    lines.Post();
  }
  const char* columns[] = {"Number", "Description", "ItemDescription", "ItemGroupDescription",
                           "DiscountGroupDescription"};
  // The shown columns are switched on before the rows are walked, so that they are worked out for
  // each row.
  for (const char* c : columns) lines.FieldByNameZv(c)->SetActive(true);
  std::vector<std::string> shown;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    std::string row;
    // The separator keeps empty columns visible: "G1|Flokkur||Flokkur||" has no item name and no
    // discount group name.
    for (const char* c : columns) row += lines.FieldByNameZv(c)->AsString() + "|";
    shown.push_back(row);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"V1|Vara eitt|Vara eitt|Flokkur||", "G1|Flokkur||Flokkur||",
                                             "D1|Afsláttur|||Afsláttur|", "NONE|||||"}));
}

TEST_F(MixAndMatch, LinesStampTheHeadAndGoWithIt) {
  Head("M1");
  _TTableInMixAndMatchHead heads(db_.get());
  heads.Open();
  _TTableInMixAndMatchLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  heads.First();
  heads.Edit();
  // A stamp far in the past, so that a present-day one is plainly greater.
  heads.Obj().RecordModified->SetAsDateTime(1);
  heads.Post();
  for (const char* item : {"A1", "A2", "A3"}) Line(lines, item);
  EXPECT_GT(heads.Obj().RecordModified->AsFloat(), 1);
  // The lines are unlinked first, so removing them is left to the head's own delete.
  lines.LinkMaster(nullptr);
  heads.First();
  heads.Delete();
  // Lifts the range the link had set. With it in place, an empty view could merely mean that no
  // line matches the range, while here the whole table must be empty.
  lines.CancelRange();
  lines.First();
  EXPECT_TRUE(lines.Eof());
}

// One station deletes an offer while another adds a line to it, neither under the company-wide
// lock: whichever comes second is refused in words (at its write or at its commit), and nothing is
// left half done: the offer is gone with every line, or stands with the line added.
TEST_F(MixAndMatch, AHeadDeletedWhileAnotherStationAddsALineLeavesNothingHalfDone) {
  std::string code;
  int32_t head = 0;
  // Counts over the whole, unlinked table, so lines left behind are found even when their head is
  // gone.
  auto linesOf = [&](int32_t id) {
    _TTableInMixAndMatchLine lines(db_.get());
    lines.Open();
    int n = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) n += lines.Obj().HeadId->AsInteger() == id;
    return n;
  };
  auto headThere = [&](int32_t id) {
    _TTableInMixAndMatchHead heads(db_.get());
    heads.Open();
    for (heads.First(); !heads.Eof(); heads.Next())
      if (heads.Obj().RecordId->AsInteger() == id) return true;
    return false;
  };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "offers", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             // A new code for each round keeps the offers of earlier rounds, deleted or not, out
             // of this one.
             code = "R" + std::to_string(round);
             head = Head(code.c_str());
             _TTableInMixAndMatchHead heads(db_.get());
             heads.Open();
             _TTableInMixAndMatchLine lines(db_.get());
             lines.Open();
             lines.LinkMaster(&heads);
             heads.SetIndexNumber(1);
             // The link is in place before the search, so finding the head also moves the lines to
             // it, and A1 lands on this round's offer.
             ASSERT_TRUE(heads.Findkey({Variant(code)}));
             Line(lines, "A1");
             lines.LinkMaster(nullptr);
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station has its own connection and table objects, as two users would, and
             // shares only the stored data with the other.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableInMixAndMatchHead heads(db.get());
             heads.Open();
             _TTableInMixAndMatchLine lines(db.get());
             lines.Open();
             heads.SetIndexNumber(1);
             // Check takes any answer above 1 as a failed round, so a head that cannot be found
             // does not pass for a refusal.
             if (!heads.Findkey({Variant(code)})) return 4;
             // Only the station adding a line needs the link; the other deletes the head without
             // it.
             if (station == 1) lines.LinkMaster(&heads);
             // Both stations have found the head by now, so the delete and the new line are set
             // against each other with the offer still there for both.
             together();
             try {
               if (station == 0)
                 heads.Delete();
               else
                 Line(lines, "A2");
               return 0;
             } catch (const std::exception& e) {
               // These three messages are the refusals a user may meet here and count as answer 1.
               // Any other exception goes to StationRefusal for its answer.
               for (const char* words : {"Skjalinu hefur verið breytt af öðrum notanda.",
                                         "Skjalinu hefur verið eytt af öðrum notanda.",
                                         "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund."})
                 if (std::string(e.what()).find(words) != std::string::npos) return 1;
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             const std::string answers = "stations answered " + std::to_string(first) + " and " +
                                         std::to_string(second);
             // Answer 0 means the work was done and 1 that it was refused. If the head stands, the
             // delete must have been refused, with 2 lines if A2 was taken and 1 if not. If the
             // head is gone, the delete must have succeeded with 0 lines left; A2 may then have
             // been refused, or added first and deleted with the rest.
             if (first > 1 || second > 1) return answers;
             const int left = linesOf(head);
             if (headThere(head)) {
               // The delete was refused: the head stands with its line and the one added, if taken.
               if (first != 1 || left != (second == 0 ? 2 : 1)) return answers + ", " + std::to_string(left) + " lines";
             } else if (first != 0 || left != 0) {
               return answers + ", the head gone and " + std::to_string(left) + " lines left";
             }
             return "";
           }});
  // Every round has to hold. The failures are printed, since the outcome depends on timing and may
  // differ from one run to the next.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
