// The waiting list (its rules by kind of table, the one-hotel default, the owner typed by number)
// and reservations with their lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/ar/ar_customer.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

// Fixture for the waiting list and reservation tests. Its helpers store rows through the table
// classes on the shared db_, each with a table object of its own, so the tables under test find
// posted rows and not rows still being edited.
class WaitingLists : public BookingTest {
protected:
  // Posts one customer. The number also goes into the name, so several customers can be told
  // apart, and blocked customers differ from the others in the Blocked field alone.
  void Customer(const char* number, bool blocked = false) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(std::string("Gestur ") + number);
    t.FieldByNameZv("Blocked")->SetAsBoolean(blocked);
    t.Post();
  }
  // Posts a room type under one owner. The owner is the record id that Hotel returned, not the
  // hotel's number, because the same code is unknown when it is looked up for another owner.
  void RoomType(const char* code, int32_t owner) {
    _TTableEMResourceGroup g(db_.get());
    g.Open();
    g.Insert();
    g.FieldByNameZv("GroupId")->SetAsString(code);
    g.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    g.FieldByNameZv("Description")->SetAsString(code);
    g.Post();
  }
  // Runs the table's rules without posting and turns the exception into its text; "" means the row
  // passed. The row stays in edit, so a caller can correct it and ask again, and has to end with
  // Post or Cancel.
  std::string Failure(TzvTable& t) {
    try {
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(WaitingLists, RulesDefaultsAndTheOwnerByNumber) {
  const int32_t hotel = Hotel("H1");
  RoomType("DBL", hotel);
  Customer("100");
  Customer("200", true);
  {
    // The only hotel and the time on a new row of a hotel table; neither on another table.
    _TTableEMWaitingList t(db_.get());
    // The kind has to be set before Insert, since that is when a new row gets its defaults.
    t.BookingType = kEMKindHotel;
    t.Open();
    t.Insert();
    EXPECT_EQ(t.FieldByNameZv("ResourceOwnerRecId")->AsInteger(), hotel);
    EXPECT_NE(t.FieldByNameZv("RegisterDate")->AsFloat(), 0);
    // Neither of the two probe rows is stored, so the date-range checks further down see just the
    // row posted by the last case.
    t.Cancel();
    _TTableEMWaitingList other(db_.get());
    other.Open();
    other.Insert();
    EXPECT_EQ(other.FieldByNameZv("ResourceOwnerRecId")->AsInteger(), 0);
    EXPECT_EQ(other.FieldByNameZv("RegisterDate")->AsFloat(), 0);
    other.Cancel();
  }
  // Values are set in the order given, after the insert defaults are cleared. Messages must occur
  // in the raised text in their order, and when there is exactly one it must be the whole text.
  struct TCase {
    const char* What;
    int32_t Kind;
    std::vector<std::pair<const char*, Variant>> Values;
    std::vector<const char*> Messages;  // the first failure raised; none passes
  };
  const Variant day(Day(2024, 5, 1));
  // The first two cases leave out the owner and differ in kind, which changes the wording from
  // hotel to owner. The next four each differ from the passing last case in one value: hotel H9,
  // customer 200, a count of 0, or room 909. Keep that distance of one value, or a case may fail
  // on another rule first.
  const TCase cases[] = {
      {"nothing on a hotel table", kEMKindHotel, {{"ResourceGroupCount", Variant(1)}},
       {"Nauðsynlegt er að skrá hótel"}},
      {"nothing on another table", kEMKindEvent, {{"ResourceGroupCount", Variant(1)}},
       {"Nauðsynlegt er að skrá eiganda"}},
      {"an unknown hotel", kEMKindHotel,
       {{"OwnerNumber", Variant("H9")}, {"Customer", Variant("100")}, {"RegisterDate", day}, {"ArrivalDate", day},
        {"ResourceGroupID", Variant("DBL")}, {"ResourceGroupCount", Variant(1)}},
       {"Hótel H9 er ekki til"}},
      {"a blocked customer", kEMKindHotel,
       {{"OwnerNumber", Variant("H1")}, {"Customer", Variant("200")}, {"RegisterDate", day}, {"ArrivalDate", day},
        {"ResourceGroupID", Variant("DBL")}, {"ResourceGroupCount", Variant(1)}},
       {"Skuldunautur 200 er lokaður."}},
      {"no rooms", kEMKindHotel,
       {{"OwnerNumber", Variant("H1")}, {"Customer", Variant("100")}, {"RegisterDate", day}, {"ArrivalDate", day},
        {"ResourceGroupID", Variant("DBL")}, {"ResourceGroupCount", Variant(0)}},
       {"Fjöldi herbergja verður að vera stærri en 0."}},
      {"an unknown room", kEMKindHotel,
       {{"OwnerNumber", Variant("H1")}, {"Customer", Variant("100")}, {"RegisterDate", day}, {"ArrivalDate", day},
        {"ResourceGroupID", Variant("DBL")}, {"ResourceCode", Variant("909")}, {"ResourceGroupCount", Variant(1)}},
       {"Herbergið 909 er ekki til."}},
      {"one room", kEMKindHotel,
       {{"OwnerNumber", Variant("H1")}, {"Customer", Variant("100")}, {"RegisterDate", day}, {"ArrivalDate", day},
        {"ResourceGroupID", Variant("DBL")}, {"ResourceGroupCount", Variant(1)}},
       {}},
  };
  for (const TCase& c : cases) {
    _TTableEMWaitingList t(db_.get());
    t.BookingType = c.Kind;
    t.Open();
    t.Insert();
    // Takes back the hotel and the time that a new hotel row starts with, so a case holds what it
    // lists and the first case really has no hotel.
    t.FieldByNameZv("OwnerNumber")->SetAsString("");
    t.FieldByNameZv("RegisterDate")->SetAsFloat(0);
    for (const auto& [name, v] : c.Values) t.FieldByNameZv(name)->SetAsVariant(v);
    const std::string message = Failure(t);
    size_t at = 0;
    for (const char* want : c.Messages) {
      // The search starts at the previous match, which is what enforces the order. After a miss
      // the position stays, so the remaining texts are still looked for.
      const size_t found = message.find(want, at);
      EXPECT_NE(found, std::string::npos) << c.What << ": " << want << " in " << message;
      if (found != std::string::npos) at = found;
    }
    // The user reads the rule's words alone: no number's header, no file, no company before them.
    if (c.Messages.size() == 1) EXPECT_EQ(message, c.Messages[0]) << c.What;
    if (c.Messages.empty()) {
      EXPECT_EQ(message, "") << c.What;
      // The owner typed by number is resolved on post.
      t.Post();
      EXPECT_EQ(t.FieldByNameZv("ResourceOwnerRecId")->AsInteger(), hotel);
      // The case sets an arrival on 1 May and no departure, and the row is still found for 1 to 2
      // May. The span 30 April to 1 May ends where the stay begins and does not count, and another
      // owner id finds nothing.
      EXPECT_TRUE(EMHasWaitListByDateRange(*db_, hotel, Day(2024, 5, 1), Day(2024, 5, 2)));
      EXPECT_FALSE(EMHasWaitListByDateRange(*db_, hotel, Day(2024, 4, 30), Day(2024, 5, 1)));
      EXPECT_FALSE(EMHasWaitListByDateRange(*db_, hotel + 1, Day(2024, 5, 1), Day(2024, 5, 2)));
    } else {
      t.Cancel();
    }
  }
  // The row posted for DBL on 1 May is not returned here, although the date-range check above
  // finds it.
  EXPECT_TRUE(GetWaitingListForResourceGroup(*db_, hotel, "DBL", Day(2024, 5, 1), Day(2024, 5, 9)).empty());
}

// A request is found for any span its stay overlaps, one inside it included.
TEST_F(WaitingLists, ARequestIsFoundForASpanItOverlaps) {
  const int32_t hotel = Hotel("H1");
  PlainRow(kEMWaitingListLayout, {{"ResourceOwnerRecId", Variant(hotel)},
                                  {"ArrivalDate", Variant(Day(2026, 6, 1))},
                                  {"DepartureDate", Variant(Day(2026, 6, 10))}});
  struct Case {
    double From, To;
    bool Found;
  };
  // The stay is 1 to 10 June and both ends are half open: a span matches when it starts before the
  // departure and ends after the arrival. So 9 to 12 June matches, while 10 to 12 June starts on
  // the departure and 28 May to 1 June ends on the arrival.
  const Case cases[] = {
      {Day(2026, 6, 5), Day(2026, 6, 7), true},   {Day(2026, 5, 28), Day(2026, 6, 2), true},
      {Day(2026, 6, 9), Day(2026, 6, 12), true},  {Day(2026, 6, 10), Day(2026, 6, 12), false},
      {Day(2026, 5, 28), Day(2026, 6, 1), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EMHasWaitListByDateRange(*db_, hotel, c.From, c.To), c.Found) << DateTimeToString(c.From, "");
  // An afternoon arrival is found for its own day, and not for the day before it.
  const int32_t other = Hotel("H2");
  // Dates are numbers of days with the time as a fraction, so 15.0 / 24 makes the arrival 15:00.
  PlainRow(kEMWaitingListLayout, {{"ResourceOwnerRecId", Variant(other)},
                                  {"ArrivalDate", Variant(Day(2026, 6, 1) + 15.0 / 24)},
                                  {"DepartureDate", Variant(Day(2026, 6, 3))}});
  // The same half-open rule down to the hour: 16:00 to 17:00 on the first day lies in the stay,
  // while 14:00 to 15:00 ends exactly at the arrival and is not found.
  const Case afternoon[] = {
      {Day(2026, 6, 1), Day(2026, 6, 2), true},  {Day(2026, 6, 2), Day(2026, 6, 3), true},
      {Day(2026, 5, 31), Day(2026, 6, 1), false}, {Day(2026, 6, 3), Day(2026, 6, 4), false},
      {Day(2026, 6, 1) + 16.0 / 24, Day(2026, 6, 1) + 17.0 / 24, true},
      {Day(2026, 6, 1) + 14.0 / 24, Day(2026, 6, 1) + 15.0 / 24, false},
  };
  for (const Case& c : afternoon)
    EXPECT_EQ(EMHasWaitListByDateRange(*db_, other, c.From, c.To), c.Found) << DateTimeToString(c.From, "");
}

TEST_F(WaitingLists, ReservationsAndTheirLines) {
  const int32_t hotel = Hotel("H1");
  RoomType("DBL", hotel);
  Customer("100");
  // One unposted head is validated, corrected and validated again: first without a customer, then
  // with an unknown one, then posted with customer 100.
  _TTableEMReservation head(db_.get());
  head.Open();
  head.Insert();
  EXPECT_NE(Failure(head).find("Nauðsynlegt að fylla út skuldunaut"), std::string::npos);
  head.FieldByNameZv("ArCustNumber")->SetAsString("999");
  EXPECT_NE(Failure(head).find("Skuldunauturinn \"999\" er ekki til"), std::string::npos) << Failure(head);
  head.FieldByNameZv("ArCustNumber")->SetAsString("100");
  // This owner is what lets the linked lines find DBL; the unlinked line below is refused the same
  // code.
  head.FieldByNameZv("ResourceGroupOwnerId")->SetAsInteger(hotel);
  head.Post();
  {
    // Unlinked, a line keeps no head and looks its group up for owner 0.
    _TTableEMResourceReservation lone(db_.get());
    lone.Open();
    lone.Insert();
    EXPECT_EQ(lone.FieldByNameZv("ReservationRecId")->AsInteger(), 0);
    lone.FieldByNameZv("GroupId")->SetAsString("DBL");
    EXPECT_NE(Failure(lone).find("Forðaflokkurinn DBL er ekki til."), std::string::npos);
    lone.Cancel();
  }
  bool kept = false;
  // Set before linking, to show that the head's own handler still runs while lines are linked and
  // after they are released.
  head.AfterScroll = [&](TDataSet&) { kept = true; };
  // Declared after head and therefore destroyed before it; the head keeps a pointer to its lines
  // while they are linked.
  _TTableEMResourceReservation lines(db_.get());
  lines.Open();
  lines.LinkMaster(&head);
  EXPECT_EQ(head.LineDetail(), &lines);
  // A group of blanks counts as no group at all, which the first case checks.
  struct TCase {
    const char* Group;
    const char* Resource;
    const char* Message;  // "" passes
  } cases[] = {
      {"   ", "", "Skrá þarf forðaflokk."},
      {"SGL", "", "Forðaflokkurinn SGL er ekki til."},
      {"DBL", "909", "Forðinn 909 er ekki til."},
      {"DBL", "", ""},
  };
  for (const TCase& c : cases) {
    lines.Insert();
    // A linked line takes the head's record id already at Insert, before any field is set.
    EXPECT_EQ(lines.FieldByNameZv("ReservationRecId")->AsInteger(), head.FieldByNameZv("RecordId")->AsInteger());
    lines.FieldByNameZv("GroupId")->SetAsString(c.Group);
    lines.FieldByNameZv("ResourceCode")->SetAsString(c.Resource);
    const std::string message = Failure(lines);
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Group;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.Group << ": " << message;
    lines.Cancel();
  }
  head.First();
  EXPECT_TRUE(kept);
  // Linking to null releases the head, which then has no line table.
  lines.LinkMaster(nullptr);
  EXPECT_EQ(head.LineDetail(), nullptr);
  kept = false;
  head.First();
  EXPECT_TRUE(kept);  // the head's own handler is back
}

}  // namespace
}  // namespace zv::testing
