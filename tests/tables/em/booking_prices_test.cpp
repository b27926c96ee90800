// Prices of bookings: a resource booking's price fields from its price list or its stored price
// rows, typed amounts written as one price row, the booking's totals and commission bases, the
// price rows following the booking to another currency, deposits, and the small hotel look-ups.
#include "tables/em/em_booking_prices.h"

#include <gtest/gtest.h>

#include <vector>

#include "tables/em/em_booking_periods.h"
#include "tables/em/em_least_tables.h"
#include "tables/in/hotel_stay_fee.h"
#include "tables/in/item_price_info.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {
namespace {

class BookingPrices : public PriceTest {
protected:
  // An event booking V1 from 29 June to 2 July with its group NIGHTS priced 9,000 in June and 12,000
  // in July (with VAT, code S24), and a group CARS that allows commission at 5,000 a day.
  void SetUp() override {
    PriceTest::SetUp();
    Vat24();
    Rate("EUR", 150);
    Item("JUNE", 9000, 0, 0, "", "S24");
    Item("JULY", 12000, 0, 0, "", "S24");
    Item("CAR", 5000, 0, 0, "", "S24");
    ResourceGroup("NIGHTS", 1, kEMPricePerWholeDay);
    ResourceGroup("CARS", 1, kEMPricePerWholeDay, "", false, 0, true);
    PriceRow("NIGHTS", "JUNE", Day(2026, 6, 1), Day(2026, 6, 30));
    PriceRow("NIGHTS", "JULY", Day(2026, 7, 1), Day(2026, 7, 31));
    PriceRow("CARS", "CAR", Day(2026, 1, 1), Day(2026, 12, 31));
    Type("V", kEMKindEvent, "V");
    Book(kEMKindEvent, "V1", from_, to_);
  }
  void PriceRow(const char* group, const char* item, double from, double to) {
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCEPRICES);
    t.Insert();
    t.FieldByNameZv("GroupID")->SetAsString(group);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(1);
    t.FieldByNameZv("ItemCode")->SetAsString(item);
    t.FieldByNameZv("DateFrom")->SetAsFloat(from);
    t.FieldByNameZv("DateTo")->SetAsFloat(to);
    t.Post();
  }
  // Posts a resource booking of V1; answers its record id.
  int32_t Reserve(_TTableEMResourceBooking& t, const char* group, int32_t count) {
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString("V1");
    t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(1);
    t.FieldByNameZv("GroupId")->SetAsString(group);
    t.FieldByNameZv("DateFrom")->SetAsFloat(from_);
    t.FieldByNameZv("DateTo")->SetAsFloat(to_);
    t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(count);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  static void ShowPrices(TzvTable& t) {
    for (const char* name : {"UnitPriceWithTax", "CostPriceWithTax", "CurAmountWithTax", "TotalAmountWithTax",
                             "TotalCostPriceWithTax", "TotalCurAmountWithTax"})
      t.FieldByNameZv(name)->SetActive(true);
  }
  struct TPriceRow {
    std::string Item, Currency;
    double Price, PriceWithTax, Cur, CurWithTax, Exchange, From, To;
  };
  std::vector<TPriceRow> PriceRows(int32_t resourceBookingId) {
    _TTableEMResourceBookingPrices t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMResourceBookingPricesByResourceBooking);
    t.SetRange({Variant(resourceBookingId)}, {Variant(resourceBookingId)});
    std::vector<TPriceRow> rows;
    auto f = [&](const char* name) { return t.FieldByNameZv(name)->AsFloat(); };
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({t.FieldByNameZv("ItemCode")->AsString(), t.FieldByNameZv("CurrencyCode")->AsString(),
                      f("PriceWithoutTax"), f("PriceWithTax"), f("CurAmountWithoutTax"), f("CurAmountWithTax"),
                      f("Exchange"), f("DateFrom"), f("DateTo")});
    return rows;
  }
  const double from_ = Day(2026, 6, 29, 14), to_ = Day(2026, 7, 2, 10);
};

// Without price rows a row shows its price list: two June nights and one July night.
TEST_F(BookingPrices, AResourceBookingShowsItsPriceList) {
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindEvent;
  t.Open();
  ShowPrices(t);
  Reserve(t, "NIGHTS", 2);
  ASSERT_TRUE(t.GotoRecord(t.FieldByNameZv("RecordId")->AsInteger()));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPriceWithTax")->AsFloat(), (2 * 9000 + 12000) / 3.0);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TotalAmountWithTax")->AsFloat(), 2 * (2 * 9000 + 12000));
  // More units change the totals only.
  t.Edit();
  t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(3);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TotalAmountWithTax")->AsFloat(), 3 * (2 * 9000 + 12000));
  t.Cancel();
}

// The price rows a post writes read back as the price list gave them, each weighing by the nights
// it prices, in the row and in the booking's totals; a span being moved shows the new span's list.
TEST_F(BookingPrices, PostedPriceRowsReadBackAsTheListGaveThem) {
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindEvent;
  t.UpdateResourceBookingPricesTable = true;
  t.Open();
  ShowPrices(t);
  const int32_t id = Reserve(t, "NIGHTS", 2);
  ASSERT_EQ(PriceRows(id).size(), 2u);
  ASSERT_TRUE(t.GotoRecord(id));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPriceWithTax")->AsFloat(), 10000);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TotalAmountWithTax")->AsFloat(), 60000);
  double total = 0, totalCur = 0, commission = 0, commissionCur = 0;
  GetEMBookingPrices(*db_, "V1", total, totalCur, commission, commissionCur);
  EXPECT_DOUBLE_EQ(total, 60000);
  t.Edit();
  t.FieldByNameZv("DateFrom")->SetAsFloat(Day(2026, 6, 27, 14));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TotalAmountWithTax")->AsFloat(), 2 * (4 * 9000 + 12000));
  t.Post();
  GetEMBookingPrices(*db_, "V1", total, totalCur, commission, commissionCur);
  EXPECT_DOUBLE_EQ(total, 2 * (4 * 9000 + 12000));
}

// A typed unit price survives a change of units and is posted as the row's single price row, its
// amount without VAT the typed one less the price item's VAT; later reads show that row.
TEST_F(BookingPrices, ATypedPriceBecomesTheRowsPriceRow) {
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindEvent;
  t.UpdateResourceBookingPricesTable = true;
  t.Open();
  ShowPrices(t);
  const int32_t id = Reserve(t, "NIGHTS", 1);
  // Posted from the price list: one row per price row, clipped to the span.
  std::vector<TPriceRow> rows = PriceRows(id);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(rows[0].From, from_);
  EXPECT_DOUBLE_EQ(rows[0].To, Day(2026, 6, 30));
  EXPECT_DOUBLE_EQ(rows[1].To, to_);
  EXPECT_DOUBLE_EQ(rows[0].Price, 9000 / 1.24);
  ASSERT_TRUE(t.GotoRecord(id));
  t.Edit();
  t.FieldByNameZv("UnitPriceWithTax")->SetAsFloat(12400);
  t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(2);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPriceWithTax")->AsFloat(), 12400);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TotalAmountWithTax")->AsFloat(), 2 * 12400 * 3);
  t.Post();
  EXPECT_TRUE(t.FieldByNameZv("PriceManuallyChanged")->AsBoolean());
  rows = PriceRows(id);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Item, "JUNE");
  EXPECT_DOUBLE_EQ(rows[0].PriceWithTax, 12400);
  EXPECT_DOUBLE_EQ(rows[0].Price, 10000);
  ASSERT_TRUE(t.GotoRecord(id));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPriceWithTax")->AsFloat(), 12400);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TotalAmountWithTax")->AsFloat(), 2 * 12400 * 3);

  // The booking's totals; only the car's group allows commission.
  Reserve(t, "CARS", 1);
  double total = 0, totalCur = 0, commission = 0, commissionCur = 0;
  EXPECT_FALSE(GetEMBookingPrices(*db_, "V1", total, totalCur, commission, commissionCur));
  EXPECT_DOUBLE_EQ(total, 2 * 12400 * 3 + 5000 * 3);
  EXPECT_DOUBLE_EQ(commission, 5000 * 3);
}

// Two users typing a price of one row at once, each a process of its own: one post stands, or the
// two in turn; the row keeps one price row, of a price one of them typed.
TEST_F(BookingPrices, TwoUsersTypingAPriceOfOneRowAtOnce) {
  std::vector<int32_t> ids;
  const TTwoUserRounds result = RunTwoUserRounds(
      dir_, TwoUserRounds(),
      {[&](int) {
         _TTableEMResourceBooking t(db_.get());
         t.BookingType = kEMKindEvent;
         t.UpdateResourceBookingPricesTable = true;
         t.Open();
         ids.push_back(Reserve(t, "NIGHTS", 1));
       },
       [&](int round, int user, const std::function<void()>& together) {
         auto db = Connect(user == 0 ? "anna" : "bjorn");
         _TTableEMResourceBooking t(db.get());
         t.BookingType = kEMKindEvent;
         t.UpdateResourceBookingPricesTable = true;
         t.Open();
         ShowPrices(t);
         if (!t.GotoRecord(ids[round])) return 2;
         together();
         try {
           t.Edit();
           t.FieldByNameZv("UnitPriceWithTax")->SetAsFloat(user == 0 ? 11111 : 22222);
           t.Post();
           return 0;
         } catch (const std::exception& e) {
           const std::string text = e.what();
           return text.find("Annar notandi") != std::string::npos || text.find("öðrum notanda") != std::string::npos ? 1
                                                                                                                   : 3;
         }
       },
       [&](int round, int first, int second) -> std::string {
         const std::vector<TPriceRow> rows = PriceRows(ids[round]);
         if ((first == 0 || second == 0) && first < 2 && second < 2 && rows.size() == 1 &&
             (rows[0].PriceWithTax == 11111 || rows[0].PriceWithTax == 22222))
           return "";
         return "answers " + std::to_string(first) + "/" + std::to_string(second) + ", " +
                std::to_string(rows.size()) + " price rows";
       }});
  for (const std::string& failure : result.Failures) ADD_FAILURE() << failure;
}

// Stored price rows are averaged per row; a cleared manual price reads the price list again; typed
// amounts convert at the selling rate, the currency amount to its decimals and the local one to the
// company's; a table of hotel bookings never reads the price list.
TEST_F(BookingPrices, StoredRowsTypedAmountsAndHotelTables) {
  _TTableEMBooking b(db_.get());
  b.BookingType = kEMKindEvent;
  b.Open();
  b.SetIndexNumber(1);
  ASSERT_TRUE(b.Findkey({Variant(std::string("V1"))}));
  b.Edit();
  b.Obj().CurrencyCode->SetAsString("EUR");
  b.Obj().Exchange->SetAsFloat(150);
  b.Post();
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindEvent;
  t.Open();
  ShowPrices(t);
  const int32_t id = Reserve(t, "NIGHTS", 3);
  TzvTable& prices = db_->SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES);
  for (const double amount : {10000.0, 12000.0}) {
    prices.Insert();
    prices.FieldByNameZv("BookingNumber")->SetAsString("V1");
    prices.FieldByNameZv("ResourceBookingRecID")->SetAsInteger(id);
    prices.FieldByNameZv("PriceWithTax")->SetAsFloat(amount);
    prices.FieldByNameZv("DateTo")->SetAsFloat(amount);  // apart in the key
    prices.Post();
  }
  ASSERT_TRUE(t.GotoRecord(id));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPriceWithTax")->AsFloat(), 11000);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TotalAmountWithTax")->AsFloat(), 3 * 11000 * 3);
  t.ManualPriceCleared = true;
  ASSERT_TRUE(t.GotoRecord(id));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPriceWithTax")->AsFloat(), 10000);
  t.ManualPriceCleared = false;

  struct TCase {
    const char* Typed;
    double Value, Unit, Cur;
  };
  const TCase cases[] = {{"UnitPriceWithTax", 15000, 15000, 100}, {"CurAmountWithTax", 100, 15000, 100},
                         {"UnitPriceWithTax", 1000, 1000, 6.67}};
  for (const TCase& c : cases) {
    ASSERT_TRUE(t.GotoRecord(id));
    t.Edit();
    t.FieldByNameZv(c.Typed)->SetAsFloat(c.Value);
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPriceWithTax")->AsFloat(), c.Unit) << c.Typed;
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("CurAmountWithTax")->AsFloat(), c.Cur) << c.Typed;
    t.Cancel();
  }

  _TTableEMResourceBooking hotel(db_.get());
  hotel.BookingType = kEMKindHotel;
  hotel.Open();
  ShowPrices(hotel);
  hotel.Insert();
  hotel.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(1);
  hotel.FieldByNameZv("GroupId")->SetAsString("NIGHTS");
  hotel.FieldByNameZv("DateFrom")->SetAsFloat(from_);
  hotel.FieldByNameZv("DateTo")->SetAsFloat(to_);
  EXPECT_EQ(hotel.FieldByNameZv("UnitPriceWithTax")->AsFloat(), 0);
  hotel.Cancel();
}

// A new currency or rate of the booking moves its price rows: the code, the rate and the amounts
// in the currency, from the local ones.
TEST_F(BookingPrices, PriceRowsFollowTheBookingsCurrency) {
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindEvent;
  t.UpdateResourceBookingPricesTable = true;
  t.Open();
  const int32_t id = Reserve(t, "NIGHTS", 1);
  _TTableEMBooking b(db_.get());
  b.BookingType = kEMKindEvent;
  b.Open();
  b.SetIndexNumber(1);
  ASSERT_TRUE(b.Findkey({Variant(std::string("V1"))}));
  b.Edit();
  b.Obj().CurrencyCode->SetAsString("EUR");
  b.Obj().Exchange->SetAsFloat(150);
  b.Post();
  for (const TPriceRow& row : PriceRows(id)) {
    EXPECT_EQ(row.Currency, "EUR");
    EXPECT_DOUBLE_EQ(row.Exchange, 150);
    EXPECT_NEAR(row.CurWithTax, row.PriceWithTax / 150, 0.005) << row.Item;
    EXPECT_NEAR(row.Cur, row.Price / 150, 0.005) << row.Item;
  }
}

TEST_F(BookingPrices, DepositsPaidOnABooking) {
  TzvTable& ar = db_->SharedTable(IDTABLEARTRANSACTIONS);
  struct TRow {
    const char* Reference;
    int32_t Type;
    double CurAmount, Exchange, Date;  // the amount follows at the rate
  };
  const TRow rows[] = {
      {"V1", 1, -20, 150, Day(2026, 5, 1)},    // a payment of 3,000
      {"v1", 1, -10, 100, Day(2026, 5, 20)},   // the case of the reference does not matter
      {"V1", 2, -99, 100, Day(2026, 6, 1)},    // record types 2 and 3 are no deposits
      {"V1", 3, -99, 100, Day(2026, 6, 2)},
      {"V10", 1, -77, 100, Day(2026, 6, 3)},
  };
  for (const TRow& r : rows) {
    ar.Insert();
    ar.FieldByNameZv("Reference")->SetAsString(r.Reference);
    ar.FieldByNameZv("ARRecordType")->SetAsInteger(r.Type);
    ar.FieldByNameZv("CurrencyCode")->SetAsString("EUR");
    ar.FieldByNameZv("Exchange")->SetAsFloat(r.Exchange);
    ar.FieldByNameZv("CurAmount")->SetAsFloat(r.CurAmount);
    ar.FieldByNameZv("JournalDate")->SetAsFloat(r.Date);
    ar.Post();
  }
  double deposit = 0, depositCur = 0, latest = 0;
  EXPECT_FALSE(GetEMBookingDepositAmount(*db_, "V1", deposit, depositCur, latest));
  EXPECT_DOUBLE_EQ(deposit, 4000);
  EXPECT_DOUBLE_EQ(depositCur, 30);
  EXPECT_DOUBLE_EQ(latest, Day(2026, 5, 20));
  GetEMBookingDepositAmount(*db_, "   ", deposit, depositCur, latest);
  EXPECT_EQ(deposit + depositCur + latest, 0);
}

// The last hotel is kept per user under a setting key built from his id: a user id of the whole
// twenty letters its field takes still fits the key, apart from a user of nineteen.
TEST_F(BookingPrices, TheLastHotelIsKeptForAUserIdOfTwentyLetters) {
  Hotel("HOT1");
  Hotel("HOT2");
  std::unique_ptr<TzvDefaultDatabase> longest = Connect("þórunnguðmundsdóttir");
  std::unique_ptr<TzvDefaultDatabase> shorter = Connect("órunnguðmundsdóttir");
  SetCurrentUserLastHotel(*longest, "HOT1");
  SetCurrentUserLastHotel(*shorter, "HOT2");
  EXPECT_EQ(GetCurrentUserLastHotel(*longest), "HOT1");
  EXPECT_EQ(GetCurrentUserLastHotel(*shorter), "HOT2");
  EXPECT_EQ(GetCurrentUserLastHotel(*db_), "");
}

TEST_F(BookingPrices, HotelLookUps) {
  const int32_t hotel = Hotel("HOT1");
  {
    _TTableEMResourceGroupOwner t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString("BUS");
    t.FieldByNameZv("Name")->SetAsString("Rútur");
    t.FieldByNameZv("OwnerType")->SetAsInteger(0);
    t.Post();
  }
  EXPECT_EQ(GetHotelID(*db_, "HOT1", false), hotel);
  EXPECT_EQ(GetHotelID(*db_, "BUS", false), 0);
  EXPECT_THROW(GetHotelID(*db_, "NONE", true), std::exception);
  EXPECT_EQ(GetHotelNumber(*db_, hotel, false), "HOT1");
  EXPECT_EQ(GetHotelNumber(*db_, 999, false), "");
  EXPECT_TRUE(EMHotelExists(*db_, "HOT1", false));
  EXPECT_FALSE(EMHotelExists(*db_, "BUS", true));
  EXPECT_THROW(EMHotelExists(*db_, "NONE", true), std::exception);
  EXPECT_EQ(GetCurrentUserLastHotel(*db_), "");
  SetCurrentUserLastHotel(*db_, "HOT1");
  SetCurrentUserLastHotel(*db_, "BUS");
  EXPECT_EQ(GetCurrentUserLastHotel(*db_), "HOT1");

  // The stay fee: fixed before September 2017, the fee item's price after; other items none.
  Item("FEE", 333, 0, 7);
  struct TCase {
    const char* Item;
    double Date, Fee, FeeWithTax;
  };
  const TCase fees[] = {{"FEE", Day(2017, 8, 31, 23), 100, 111},
                        {"FEE", Day(2017, 9, 1), 333 / 1.24, 333},
                        {"JUNE", Day(2017, 8, 31), 0, 0}};
  for (const TCase& c : fees) {
    double fee = -1, feeWithTax = -1;
    GetEMHotelStayFeePricesForDate(*db_, c.Item, c.Date, fee, feeWithTax);
    EXPECT_NEAR(fee, c.Fee, 1e-9) << c.Item;
    EXPECT_DOUBLE_EQ(feeWithTax, c.FeeWithTax) << c.Item;
  }

  // The room type an item prices: a period's last day still counts; a price of a deleted set-up
  // is passed over.
  TzvTable& setups = db_->SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION);
  setups.Insert();
  setups.FieldByNameZv("HotelId")->SetAsInteger(hotel);
  setups.FieldByNameZv("RoomTypeId")->SetAsString("DBL");
  setups.FieldByNameZv("Description")->SetAsString("Herbergi");
  setups.Post();
  const int32_t setup = setups.FieldByNameZv("RecordId")->AsInteger();
  TzvTable& roomPrices = db_->SharedTable(IDTABLEEMHOTELROOMPRICES);
  for (const int32_t owner : {setup + 100, setup}) {
    roomPrices.Insert();
    roomPrices.FieldByNameZv("HotelroomOptionsSelectionRecId")->SetAsInteger(owner);
    roomPrices.FieldByNameZv("FromDate")->SetAsFloat(Day(2026, 6, 1));
    roomPrices.FieldByNameZv("ToDate")->SetAsFloat(Day(2026, 6, 30));
    roomPrices.FieldByNameZv("ItemCode")->SetAsString("JUNE");
    roomPrices.Post();
  }
  std::string roomType;
  int32_t priceRecId = 0, ownerId = 0;
  EXPECT_TRUE(GetItemCodeRoomType(*db_, "JUNE", Day(2026, 6, 30), roomType, priceRecId, ownerId));
  EXPECT_EQ(roomType, "DBL");
  EXPECT_EQ(priceRecId, setup);
  EXPECT_EQ(ownerId, hotel);
  EXPECT_FALSE(GetItemCodeRoomType(*db_, "JUNE", Day(2026, 7, 1), roomType, priceRecId, ownerId));
  EXPECT_EQ(priceRecId, -1);
}

}  // namespace
}  // namespace zv::testing
