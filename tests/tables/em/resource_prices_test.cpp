// Resource availability and resource prices: the rules of the two dated tables (one table of
// overlap cases), the moments written back from their editing fields, the units available at a
// moment, the price coverage check and the default prices of a booking span by price type. Two
// users adding overlapping rows at once store one.
#include "tables/em/em_resource_prices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "foundation/text_helpers.h"
#include "tables/em/em_booking_periods.h"
#include "tables/em/em_least_tables.h"
#include "tables/in/item_price_info.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {
namespace {

// The helpers call Post without Validate. Tests rely on this to store rows that Validate refuses,
// such as a price whose end lies before its start or whose item does not exist.
class ResourcePrices : public PriceTest {
protected:
  // Fills a new row of either dated table through its editing fields.
  static void Moments(TzvTable& t, double from, double to) {
    // A moment is a number of days: the whole part is the date and the fraction the time. 10 June
    // at 12:00 is split into the date of 10 June and 0.5.
    t.FieldByNameZv("FromDate")->SetAsFloat(std::floor(from));
    t.FieldByNameZv("FromTime")->SetAsFloat(from - std::floor(from));
    t.FieldByNameZv("ToDate")->SetAsFloat(std::floor(to));
    t.FieldByNameZv("ToTime")->SetAsFloat(to - std::floor(to));
  }
  // An empty resource makes a row for the whole group; a code such as "101" makes one for that
  // single resource.
  void Availability(const char* group, int32_t owner, const char* resource, double from, double to, int32_t count) {
    _TTableEMResourceAvailability t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("GroupId")->SetAsString(group);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    t.FieldByNameZv("ResourceCode")->SetAsString(resource);
    t.FieldByNameZv("Availability")->SetAsInteger(count);
    Moments(t, from, to);
    t.Post();
  }
  void Price(const char* group, int32_t owner, const char* item, double from, double to) {
    _TTableEMResourcePrices t(db_.get());
    t.Open();
    t.Insert();
    // The price table spells this field GroupID and the availability table GroupId. Code that
    // serves both tables picks the name by table.
    t.FieldByNameZv("GroupID")->SetAsString(group);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    t.FieldByNameZv("ItemCode")->SetAsString(item);
    Moments(t, from, to);
    t.Post();
  }
};

// The overlap rule of the dated tables: touching rows pass, any other overlap of the owner's group
// (whole-group and single-resource rows alike) or of a set-up's room prices is refused.
TEST_F(ResourcePrices, DatedRowsOfAGroupDoNotOverlap) {
  // The item has to exist, or the price rows below would be refused for their item and not judged
  // on their dates.
  Item("P1", 10000);
  Availability("G", 1, "", Day(2026, 6, 10, 12), Day(2026, 6, 20, 12), 5);
  Price("G", 1, "P1", Day(2026, 6, 10, 12), Day(2026, 6, 20, 12));
  // The room prices of set-up 1 stand for the group's rows; another owner or group is set-up 2.
  TzvTable& stored = db_->SharedTable(IDTABLEEMHOTELROOMPRICES);
  // Room prices have no separate time fields here: FromDate and ToDate take the whole moment, noon
  // included.
  stored.Insert();
  stored.FieldByNameZv("HotelroomOptionsSelectionRecId")->SetAsInteger(1);
  stored.FieldByNameZv("FromDate")->SetAsFloat(Day(2026, 6, 10, 12));
  stored.FieldByNameZv("ToDate")->SetAsFloat(Day(2026, 6, 20, 12));
  stored.FieldByNameZv("ItemCode")->SetAsString("P1");
  stored.Post();
  struct TCase {
    const char* What;
    const char* Group;
    int32_t Owner;
    const char* Resource;
    double From, To;
    // Whether the overlap words are expected in the validation message.
    bool Refused;
  };
  // All cases are measured against 10 June 12:00 to 20 June 12:00. A row ending exactly at 10 June
  // 12:00 shares no time with it and passes; one beginning on 20 June at 11:59 shares a single
  // minute and is refused.
  const TCase cases[] = {
      {"ends where the other begins", "G", 1, "", Day(2026, 6, 1), Day(2026, 6, 10, 12), false},
      {"begins where the other ends", "G", 1, "", Day(2026, 6, 20, 12), Day(2026, 6, 25), false},
      {"begins a minute before its end", "G", 1, "", Day(2026, 6, 20, 11) + Clock(0, 59), Day(2026, 6, 25), true},
      {"ends inside it", "G", 1, "", Day(2026, 6, 1), Day(2026, 6, 11), true},
      {"lies inside it", "G", 1, "", Day(2026, 6, 12), Day(2026, 6, 13), true},
      {"holds it", "G", 1, "", Day(2026, 6, 1), Day(2026, 6, 30), true},
      {"one resource of the group", "G", 1, "101", Day(2026, 6, 12), Day(2026, 6, 13), true},
      {"another owner", "G", 2, "", Day(2026, 6, 12), Day(2026, 6, 13), false},
      {"another group", "H", 1, "", Day(2026, 6, 12), Day(2026, 6, 13), false},
  };
  _TTableEMResourceAvailability availability(db_.get());
  _TTableEMResourcePrices prices(db_.get());
  _TTableEMHotelroomPrices roomPrices(db_.get());
  availability.Open();
  prices.Open();
  roomPrices.Open();
  for (const TCase& c : cases) {
    // A room price row names no resource, so the case for resource 101 is run on the other two
    // tables alone.
    if (*c.Resource == 0) {
      roomPrices.Insert();
      // Translates owner and group into a set-up: G of owner 1 becomes set-up 1, which holds the
      // stored row, while G of owner 2 and H of owner 1 both become set-up 2, which holds none.
      roomPrices.FieldByNameZv("HotelroomOptionsSelectionRecId")->SetAsInteger(c.Owner == 1 && *c.Group == 'G' ? 1 : 2);
      roomPrices.FieldByNameZv("FromDate")->SetAsFloat(c.From);
      roomPrices.FieldByNameZv("ToDate")->SetAsFloat(c.To);
      roomPrices.FieldByNameZv("ItemCode")->SetAsString("P1");
      const std::string message = ValidationMessage(roomPrices);
      // Compares the presence of the overlap words with Refused, so one check serves both
      // outcomes; the full message is printed when they differ.
      EXPECT_EQ(message.find("Dagsetningar á þessari færslu skarast á við aðra færslu") != std::string::npos,
                c.Refused)
          << c.What << " (room prices): " << message;
      // The row is given up so that each case meets the stored rows alone. Kept, the accepted row
      // of 1 to 10 June would clash with later cases.
      roomPrices.Cancel();
    }
    // The casts give the list one element type; without them the two table classes could not stand
    // in the same loop.
    for (TzvTable* t : {static_cast<TzvTable*>(&availability), static_cast<TzvTable*>(&prices)}) {
      t->Insert();
      t->FieldByNameZv(t == &prices ? "GroupID" : "GroupId")->SetAsString(c.Group);
      t->FieldByNameZv("OwnerRecordId")->SetAsInteger(c.Owner);
      t->FieldByNameZv("ResourceCode")->SetAsString(c.Resource);
      // Availability rows have no item, while a price row without one is refused by another rule.
      if (t == &prices) t->FieldByNameZv("ItemCode")->SetAsString("P1");
      Moments(*t, c.From, c.To);
      const std::string message = ValidationMessage(*t);
      EXPECT_EQ(message.find("Dagsetningar á þessari færslu skarast á við aðra færslu") != std::string::npos,
                c.Refused)
          << c.What << " (" << t->TableName() << "): " << message;
      t->Cancel();
    }
  }
}

TEST_F(ResourcePrices, RulesOfARow) {
  Item("P1", 10000);
  struct TCase {
    const char* What;
    bool Prices;
    const char* ItemCode;
    double From, To;
    int32_t Count;
    const char* Message;
  };
  // Noon on 1 June; d + 1 is noon the day after, and a moment of 0 stands for a date and time left
  // empty.
  const double d = Day(2026, 6, 1, 12);
  // The same zero length is refused for availability and accepted for a price. A missing end is
  // numerically before the start, yet the price case expects the words about the missing end, so
  // that rule must speak before the one about order. Likewise 0 to 0 must be reported as a missing
  // start, not as a span of no length.
  const TCase cases[] = {
      {"availability of no length", false, "", d, d, 1, "Tímabil til verður að vera seinna en tímabil frá"},
      {"price of no length", true, "P1", d, d, 0, ""},
      {"empty availability row", false, "", 0, 0, 1, "Nauðsynlegt að skrá tímabil frá."},
      {"availability below 0", false, "", d, d + 1, -1, "Fjöldi má ekki vera minni en 0."},
      {"price without item", true, "", d, d + 1, 0, "Nauðsynlegt að fylla út vörunúmer."},
      {"price of no item", true, "NOPE", d, d + 1, 0, "Vörunúmer er ekki til."},
      {"price ending before it begins", true, "P1", d + 1, d, 0, "Dagur til má ekki vera á undan en degi frá."},
      {"price without end", true, "P1", d, 0, 0, "Nauðsynlegt að skrá tímabil til."},
  };
  _TTableEMResourceAvailability availability(db_.get());
  _TTableEMResourcePrices prices(db_.get());
  availability.Open();
  prices.Open();
  for (const TCase& c : cases) {
    // Both sides are cast to the base class because the conditional needs one common type.
    TzvTable& t = c.Prices ? static_cast<TzvTable&>(prices) : static_cast<TzvTable&>(availability);
    t.Insert();
    // Group and owner are left unset in all cases, and the price of no length must still pass, so
    // Validate does not demand them of a price. Count is read for availability rows alone.
    if (c.Prices) t.FieldByNameZv("ItemCode")->SetAsString(c.ItemCode);
    else t.FieldByNameZv("Availability")->SetAsInteger(c.Count);
    Moments(t, c.From, c.To);
    const std::string message = ValidationMessage(t);
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    // Returns the table to browsing, since the same two table objects serve all the cases.
    t.Cancel();
  }
}

// An edit of the start time alone posts and moves the start to the stored date plus that time.
TEST_F(ResourcePrices, EditingFieldsWriteTheMomentsBack) {
  Availability("G", 1, "", Day(2026, 6, 10, 12), Day(2026, 6, 20, 12), 5);
  _TTableEMResourceAvailability t(db_.get());
  t.Open();
  t.First();
  // The editing field shows the bare date although the stored start is noon; the half day is in
  // FromTime.
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("FromDate")->AsFloat(), Day(2026, 6, 10));
  t.Edit();
  // FromDate is not touched, so the new start has to be put together from the date already shown
  // and 9:30.
  t.FieldByNameZv("FromTime")->SetAsFloat(Clock(9, 30));
  t.Post();
  // A second table object reads the row afresh, so the checks see what was stored and not the
  // values left in the edited row.
  _TTableEMResourceAvailability again(db_.get());
  again.Open();
  again.First();
  // The moment is split and added together again, which can change its last bits. The tolerance of
  // 1e-9 days is under a tenth of a millisecond.
  EXPECT_NEAR(again.FieldByNameZv("DateFrom")->AsFloat(), Day(2026, 6, 10) + Clock(9, 30), 1e-9);
  // The end was not edited and must come through the write-back of the start unchanged, its noon
  // included.
  EXPECT_NEAR(again.FieldByNameZv("DateTo")->AsFloat(), Day(2026, 6, 20, 12), 1e-9);
}

TEST_F(ResourcePrices, UnitsAvailableAtAMoment) {
  ResourceGroup("FIXED", 1, kEMPricePerWholeDay, "", false, 7);
  // Differs from FIXED in the flag alone. The 7 given here must not appear in the results: with
  // the flag on, the units come from the dated rows.
  ResourceGroup("DATED", 1, kEMPricePerWholeDay, "", true, 7);
  Availability("DATED", 1, "", Day(2026, 6, 1), Day(2026, 6, 10, 12), 4);
  // A row for one resource. At noon on 11 June it is the one row in force, and the expected 0
  // shows that it does not count as units of the group.
  Availability("DATED", 1, "101", Day(2026, 6, 11), Day(2026, 6, 12), 1);
  struct TCase {
    const char* Group;
    double At;
    int32_t Units;
  };
  // The end moment still belongs to the row: exactly at 10 June 12:00 the group has its 4 units.
  // FIXED gives 7 on a day without dated rows, and an unknown group gives 0 without raising.
  const TCase cases[] = {
      {"FIXED", Day(2026, 1, 1), 7},     {"DATED", Day(2026, 6, 5), 4}, {"DATED", Day(2026, 6, 10, 12), 4},
      {"DATED", Day(2026, 6, 11, 12), 0}, {"NONE", Day(2026, 6, 5), 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(GetEMResourceAvailability(*db_, c.Group, 1, c.At), c.Units) << c.Group;
}

TEST_F(ResourcePrices, PriceRowsCoverASpan) {
  Item("JUNE", 10000);
  Item("JULY", 13000);
  ResourceGroup("G", 1, kEMPricePerWholeDay);
  ResourceGroup("LATE", 1, kEMPricePerWholeDay);
  ResourceGroup("FREE", 1, kEMPricePerWholeDay);
  ResourceGroup("EMPTY", 1, kEMPricePerWholeDay);
  // June ends at 30 June 0:00 and July begins at 1 July 0:00. That day between the two moments is
  // not a gap, because the end date counts as a whole priced day.
  Price("G", 1, "JUNE", Day(2026, 6, 1), Day(2026, 6, 30));
  Price("G", 1, "JULY", Day(2026, 7, 1), Day(2026, 7, 31));
  // Begins on 11 June, one day after the span that is checked, so the first day has no price.
  Price("LATE", 1, "JUNE", Day(2026, 6, 11), Day(2026, 6, 30));
  Price("LATE", 1, "JULY", Day(2026, 7, 1), Day(2026, 7, 31));
  // Begins in time, but the next row starts on 2 July, which leaves 1 July unpriced in the middle
  // of the span.
  Price("FREE", 1, "JUNE", Day(2026, 6, 1), Day(2026, 6, 30));
  Price("FREE", 1, "JULY", Day(2026, 7, 2), Day(2026, 7, 31));
  std::string rows;
  EXPECT_TRUE(IsResourceGroupPriceSetupOK(*db_, "G", 1, Day(2026, 6, 10), Day(2026, 7, 15), rows));
  // The list puts a line break between rows and none after the last, so one break means two rows.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1) << rows;
  // The same string is handed to each call. After the group without rows it must be empty, so text
  // from an earlier call may not linger in it.
  EXPECT_FALSE(IsResourceGroupPriceSetupOK(*db_, "FREE", 1, Day(2026, 6, 10), Day(2026, 7, 15), rows));
  EXPECT_FALSE(IsResourceGroupPriceSetupOK(*db_, "LATE", 1, Day(2026, 6, 10), Day(2026, 7, 15), rows));
  EXPECT_FALSE(IsResourceGroupPriceSetupOK(*db_, "EMPTY", 1, Day(2026, 6, 10), Day(2026, 7, 15), rows));
  EXPECT_EQ(rows, "");
  // A row that ends before it begins raises; the list holds the rows read, that one included.
  ResourceGroup("BAD", 1, kEMPricePerWholeDay);
  // This gets stored because the helper does not validate; Validate refuses a price that ends
  // before it begins.
  Price("BAD", 1, "JUNE", Day(2026, 6, 20), Day(2026, 6, 10));
  try {
    IsResourceGroupPriceSetupOK(*db_, "BAD", 1, Day(2026, 6, 1), Day(2026, 6, 30), rows);
    // Reached when the call returns normally; without it a missing error would let the test pass
    // unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Verðuppsetning fyrir forðaflokk BAD - BAD er ekki rétt."), std::string::npos)
        << e.what();
  }
  // No line break in a text that is not empty means exactly one row was listed.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 0) << rows;
  EXPECT_FALSE(rows.empty());
  // The item of the row ending first on or after the day, begun or not.
  EXPECT_EQ(GetEMResourceBookingDefaultPriceItemCode(*db_, "LATE", 1, Day(2026, 5, 1), 0), "JUNE");
  // By 2 July the June row has ended, so the July row is the first one left. On 2 August both have
  // ended, and the answer is an empty code, not an error.
  EXPECT_EQ(GetEMResourceBookingDefaultPriceItemCode(*db_, "G", 1, Day(2026, 7, 2), 0), "JULY");
  EXPECT_EQ(GetEMResourceBookingDefaultPriceItemCode(*db_, "G", 1, Day(2026, 8, 2), 0), "");
}

TEST_F(ResourcePrices, DefaultPricesOfABookingSpan) {
  // 150 is the divisor in the euro case: a unit price of 11000 becomes 73.33.
  Rate("EUR", 150);
  Item("JUNE", 10000, 4000);  // P1
  Item("JULY", 13000, 5000);  // P2
  ResourceGroup("NIGHTS", 1, kEMPricePerWholeDay);
  ResourceGroup("SHIFTED", 1, kEMPricePerWholeDay);
  ResourceGroup("ONCE", 1, kEMPricePerBooking);
  ResourceGroup("GONE", 1, kEMPricePerWholeDay);
  ResourceGroup("EMPTY", 1, kEMPricePerWholeDay);
  // Both groups get the same rows, so the difference between their results comes from the price
  // type alone.
  for (const char* g : {"NIGHTS", "ONCE"}) {
    Price(g, 1, "JUNE", Day(2026, 6, 1), Day(2026, 6, 30));
    Price(g, 1, "JULY", Day(2026, 7, 1), Day(2026, 7, 31));
  }
  // Starting July on the 2nd leaves the night of 1 July without a price.
  Price("SHIFTED", 1, "JUNE", Day(2026, 6, 1), Day(2026, 6, 30));
  Price("SHIFTED", 1, "JULY", Day(2026, 7, 2), Day(2026, 7, 31));
  // No item of this code is created. The row can be stored because the helper posts without
  // validating.
  Price("GONE", 1, "DELETED", Day(2026, 6, 1), Day(2026, 6, 30));
  struct TCase {
    const char* What;
    const char* Group;
    double From, To;
    const char* Currency;
    // Unit and Cost are averages over the nights of the span, Total is the sum of the span, and
    // CurUnit is Unit in the currency asked for.
    double Unit, Total, Cost, CurUnit;
    // The days charged by each price row that is used, in the order of the rows; empty when no row
    // is.
    std::vector<double> Days;
  };
  // Nights are counted by date, so the clock times do not shorten the stay: 29 June, 30 June and 1
  // July make three nights.
  const double from = Day(2026, 6, 29, 14), to = Day(2026, 7, 2, 10);
  // For NIGHTS the total is 2 * 10000 + 13000 = 33000 and the unit 33000 / 3 = 11000. For SHIFTED
  // one night at 10000 is charged but still spread over all three nights, giving 3333.33. In the
  // euro case the unit is converted while the total stays 33000.
  const TCase cases[] = {
      {"two June nights and one in July", "NIGHTS", from, to, "", (2 * 10000 + 13000) / 3.0, 2 * 10000 + 13000,
       (2 * 4000 + 5000) / 3.0, (2 * 10000 + 13000) / 3.0, {2, 1}},
      {"July from the 2nd: June counts one night", "SHIFTED", from, to, "", 10000 / 3.0, 10000, 4000 / 3.0,
       10000 / 3.0, {1}},
      {"one date: no nights", "NIGHTS", Day(2026, 6, 29, 8), Day(2026, 6, 29, 20), "", 0, 0, 0, 0, {}},
      // Charged once, by the row in force at the start (not the sum of both rows).
      {"per booking across two rows", "ONCE", from, to, "", 10000, 10000, 4000, 10000, {1}},
      {"an item that is gone keeps its days", "GONE", Day(2026, 6, 10), Day(2026, 6, 12), "", 0, 0, 0, 0, {2}},
      {"euros at the selling rate", "NIGHTS", from, to, "EUR", (2 * 10000 + 13000) / 3.0, 2 * 10000 + 13000,
       (2 * 4000 + 5000) / 3.0, (2 * 10000 + 13000) / 3.0 / 150, {2, 1}},
      {"no price rows", "EMPTY", from, to, "", 0, 0, 0, 0, {}},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TItemPriceInfo> p =
        GetEMResourceBookingDefaultPrices(*db_, c.Group, 1, c.From, c.To, 3, c.Currency, 0, false);
    // Stops before the pointer is used. A known group without price rows must still give an
    // object, filled with zeros.
    ASSERT_TRUE(p) << c.What;
    EXPECT_NEAR(p->UnitPriceWithTax, c.Unit, 1e-6) << c.What;
    EXPECT_NEAR(p->TotalAmountWithTax, c.Total, 1e-6) << c.What;
    EXPECT_NEAR(p->CostPriceWithTax, c.Cost, 1e-6) << c.What;
    // Holds a price per unit, not the total; when no currency is given it equals UnitPriceWithTax.
    EXPECT_NEAR(p->CurAmountWithTax, c.CurUnit, 1e-6) << c.What;
    // The count is asserted, not just expected, because the loop after it reads the rows by index.
    ASSERT_EQ(p->ResourcePricesCount(), static_cast<int>(c.Days.size())) << c.What;
    for (size_t i = 0; i < c.Days.size(); ++i)
      EXPECT_NEAR(p->GetResourcePrice(static_cast<int>(i)).NumberOfDays, c.Days[i], 1e-9) << c.What;
  }
  // An unknown group gives null, unlike a known group without prices, so callers have to tell the
  // two apart.
  EXPECT_EQ(GetEMResourceBookingDefaultPrices(*db_, "NONE", 1, from, to, 1, "", 0, false), nullptr);
}

// A hotel-stay item carries its stay fee into the default prices when asked: the fixed fee before
// September 2017, the fee item's price after.
TEST_F(ResourcePrices, StayFeeOfAHotelStayItem) {
  Item("FEE", 333, 0, 7);
  // The last argument ties the night to the item FEE, whose price of 333 is the fee charged in the
  // later period.
  Item("NIGHT", 20000, 0, 6, "FEE");
  ResourceGroup("ROOMS", 1, kEMPricePerWholeDay);
  // One row covers both periods, so the night costs 20000 throughout and any difference in the
  // result is the fee.
  Price("ROOMS", 1, "NIGHT", Day(2017, 1, 1), Day(2018, 12, 31));
  struct TCase {
    double From, To;
    bool Fee;
    double Unit;
  };
  // In August the unit is 20000 plus a fixed 111, at the end of September 20000 plus the fee
  // item's 333. The last case has the same dates as the second but does not ask for the fee, so
  // the unit stays at 20000.
  const TCase cases[] = {
      {Day(2017, 8, 29), Day(2017, 8, 31), true, 20111},
      {Day(2017, 9, 29), Day(2017, 10, 1), true, 20333},
      {Day(2017, 9, 29), Day(2017, 10, 1), false, 20000},
  };
  for (const TCase& c : cases) {
    auto p = GetEMResourceBookingDefaultPrices(*db_, "ROOMS", 1, c.From, c.To, 1, "", 0, c.Fee);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->UnitPriceWithTax, c.Unit, 1e-6);
    // Each span has two nights and the fee is charged for each of them: 2 * 20111 = 40222 in
    // August.
    EXPECT_NEAR(p->TotalAmountWithTax, 2 * c.Unit, 1e-6);
  }
}

// Two users each add a row of one group (or one set-up's room price) whose spans overlap, each past
// the validation at the same moment: one row is stored and the later user meets the overlap rule's
// words. (Checked in the validation only, both were stored.)
TEST_F(ResourcePrices, TwoUsersAddingOverlappingRowsAtOnceStoreOne) {
  // Price and room price rows are validated before the writes meet, and they need an item that
  // exists.
  Item("P1", 10000);
  enum TKind { kAvailability, kPrices, kRoomPrices };
  for (const TKind kind : {kAvailability, kPrices, kRoomPrices}) {
    // Every round gets its own group or set-up number. Rows of earlier rounds stay stored, and in
    // a shared group they would refuse both users.
    auto groupOf = [](int round) { return "G" + std::to_string(round); };
    auto setUpOf = [](int round) { return 100 + round; };
    // Stations and check build their table here, so the rows counted are of the same kind as the
    // rows written.
    auto make = [&](TzvDefaultDatabase* db) -> std::unique_ptr<TzvTable> {
      if (kind == kAvailability) return std::make_unique<_TTableEMResourceAvailability>(db);
      if (kind == kPrices) return std::make_unique<_TTableEMResourcePrices>(db);
      return std::make_unique<_TTableEMHotelroomPrices>(db);
    };
    auto isOfRound = [&](TzvTable& t, int round) {
      if (kind == kRoomPrices) return t.FieldByNameZv("HotelroomOptionsSelectionRecId")->AsInteger() == setUpOf(round);
      return _BOff_(t.FieldByNameZv(kind == kPrices ? "GroupID" : "GroupId")->AsString()) == groupOf(round);
    };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("kind" + std::to_string(kind)), TwoUserRounds(),
        {.Station =
             [&](int round, int station, const std::function<void()>& together) {
               const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
               const std::unique_ptr<TzvTable> t = make(db.get());
               t->Open();
               t->Insert();
               // 10 to 20 June and 15 to 25 June.
               const double from = Day(2026, 6, 10 + 5 * station, 12), to = Day(2026, 6, 20 + 5 * station, 12);
               // A room price takes whole moments in its two date fields, while the other tables
               // take date and time apart through Moments. The shared stretch is 15 June 12:00 to
               // 20 June 12:00 for all three.
               if (kind == kRoomPrices) {
                 t->FieldByNameZv("HotelroomOptionsSelectionRecId")->SetAsInteger(setUpOf(round));
                 t->FieldByNameZv("FromDate")->SetAsFloat(from);
                 t->FieldByNameZv("ToDate")->SetAsFloat(to);
               } else {
                 t->FieldByNameZv(kind == kPrices ? "GroupID" : "GroupId")->SetAsString(groupOf(round));
                 t->FieldByNameZv("OwnerRecordId")->SetAsInteger(1);
                 if (kind == kAvailability) t->FieldByNameZv("Availability")->SetAsInteger(3);
                 Moments(*t, from, to);
               }
               if (kind != kAvailability) t->FieldByNameZv("ItemCode")->SetAsString("P1");
               // Run before the stations meet, while neither row of the round is stored, so both
               // are expected to pass. The overlap is then left for Post to find.
               t->Validate(nullptr);
               together();
               try {
                 t->Post();
               } catch (const std::exception& e) {
                 // The result is 1 for a refusal in the overlap rule's words and 3 for any other
                 // error, so an unrelated failure does not count as the expected refusal.
                 if (std::string(e.what()).find("Dagsetningar á þessari færslu skarast á við aðra færslu") !=
                     std::string::npos)
                   return 1;
                 std::fprintf(stderr, "station %d: %s\n", station, e.what());
                 return 3;
               }
               return 0;
             },
         .Check = [&](int round, int first, int second) {
           const std::unique_ptr<TzvTable> t = make(db_.get());
           t->Open();
           int stored = 0;
           // Looks at this round's rows alone, since those of earlier rounds are still in the
           // table.
           for (t->First(); !t->Eof(); t->Next()) stored += isOfRound(*t, round);
           return OneTakenOneRefused(first, second, stored, 1);
         }});
    // The kind is printed as its number in the enum: 0 for availability, 1 for prices, 2 for room
    // prices.
    EXPECT_EQ(rounds.Held, rounds.Rounds) << "kind " << kind << ": " << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing
