// Bookings: numbering by kind, the months rows and index rows a post writes, what an edit keeps
// and rebuilds, the delete with its number give-back, the customer's card and the field rules.
#include "tables/em/em_booking.h"

#include <gtest/gtest.h>

#include "engine/db_error.h"
#include "foundation/exception.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_ports.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_numbering.h"
#include "tables/em/em_register_invoices.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/number_series.h"
#include "tables/table_module.h"
#include "tests/tables/em/em_fixture.h"

namespace zv {
extern const TzvTableModule kEMModule;
}

namespace zv::testing {
namespace {

using Bookings = BookingTest;

// Every table of the module opens on a new installation: the installation made its file from the
// same layout the class opens with.
TEST_F(Bookings, EveryTableOpens) {
  for (const TzvTableLayout* layout : kEMModule.Layouts) {
    ASSERT_NE(layout->Class, nullptr) << layout->PhysicalName;
    std::unique_ptr<TzvTable> t = db_->Factory(layout->Class);
    EXPECT_NO_THROW(t->Open()) << layout->PhysicalName;
    EXPECT_TRUE(t->Active()) << layout->PhysicalName;
  }
}

TEST_F(Bookings, NumberSeriesByKind) {
  Type("H", kEMKindHotel, "H");
  Type("V", kEMKindEvent, "V");
  Type("U", kEMKindUndefined, "U");
  SetGeNumbers(*db_, 57, 41);
  EXPECT_EQ(GetNextEMBookingNumber(*db_, "H", false), "H41");
  EXPECT_EQ(GetGeNumbers(*db_, 57), 41);
  EXPECT_EQ(GetNextEMBookingNumber(*db_, kEMKindHotel, true), "H42");
  EXPECT_EQ(GetGeNumbers(*db_, 57), 42);
  // Events and undefined bookings share one series.
  EXPECT_EQ(GetNextEMBookingNumber(*db_, kEMKindEvent, true), "V1");
  EXPECT_EQ(GetNextEMBookingNumber(*db_, kEMKindUndefined, true), "U2");
  // A kind without a type, and a kind without a series, take no number.
  EXPECT_THROW(GetNextEMBookingNumber(*db_, kEMKindConference, true), Exception);
  EXPECT_THROW(EMBookingNumberSeries(5), Exception);
  EXPECT_EQ(GetGeNumbers(*db_, 72), 0);
  EXPECT_THROW(GetNextEMBookingNumber(*db_, "X", true), Exception);
}

// A booking-number prefix longer than the type keeps is refused naming the field: cut to its first
// letters, every number of the type would begin with a prefix nobody chose.
TEST_F(Bookings, APrefixLongerThanItsFieldIsRefused) {
  EXPECT_THROW(Type("L", kEMKindHotel, "HOTELBOKANIRNARISUMARBUSTADNUMVIDVATNID"), EzvFieldValueRefused);
  _TTableEMBookingType t(db_.get());
  t.Open();
  t.Insert();
  try {
    t.Obj().BookingNumberPrefix->SetAsString(std::string(40, 'H'));
    ADD_FAILURE() << "taken as " << t.Obj().BookingNumberPrefix->AsString();
  } catch (const EzvFieldValueRefused& e) {
    EXPECT_NE(e.Message.find("BookingNumberPrefix"), std::string::npos) << e.Message;
    EXPECT_NE(e.Message.find("40 stafir"), std::string::npos) << e.Message;
  }
  EXPECT_EQ(t.Obj().BookingNumberPrefix->AsString(), "");
  t.Cancel();
  EXPECT_THROW(GetNextEMBookingNumber(*db_, "L", true), Exception);  // no such type was stored
}

TEST_F(Bookings, TypesOfAKind) {
  Type("R2", kEMKindConference, "R");
  EXPECT_EQ(GetDefaultEMBookingTypeCode(*db_, kEMKindConference), "R2");
  Type("R1", kEMKindConference, "S");
  EXPECT_EQ(GetDefaultEMBookingTypeCode(*db_, kEMKindConference), "");
  EXPECT_EQ(GetEMBookingTypeCount(*db_, kEMKindConference), 2);
  EXPECT_EQ(GetEMBookingTypeCode(*db_, kEMKindConference), "R1");
  EXPECT_EQ(GetEMBookingTypeCount(*db_, kEMKindSeminar), 0);
  EXPECT_EQ(EMBookingTypeDescription(*db_, "NOPE"), "");
  EXPECT_TRUE(UseHotelBookings(*db_));
  EXPECT_FALSE(UseCourseBookings(*db_));
}

// A new booking gets its months rows with its first post, on the span it was posted with, and
// months count across years however many there are.
TEST_F(Bookings, MonthsRowsOnInsert) {
  struct Case {
    double From, To;
    std::vector<std::vector<int32_t>> Rows;
  };
  const Case cases[] = {
      {Day(2026, 6, 1), Day(2026, 6, 4), {}},
      {Day(2026, 6, 20), Day(2026, 7, 10), {}},
      {Day(2026, 1, 28), Day(2026, 3, 3), {{2026, 1, 28, 255}, {2026, 2, 0, 255}, {2026, 3, 0, 3}}},
      {Day(2025, 12, 31), Day(2026, 2, 1), {{2025, 12, 31, 255}, {2026, 1, 0, 255}, {2026, 2, 0, 1}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const int32_t id = Book(kEMKindEvent, "M" + std::to_string(++n), c.From, c.To);
    EXPECT_EQ(Months(id), c.Rows) << n;
  }
  // December to January of the year after next: fourteen months.
  const int32_t id = Book(kEMKindEvent, "LONG", Day(2025, 12, 1), Day(2027, 1, 5));
  EXPECT_EQ(Months(id).size(), 14u);
  EXPECT_TRUE(EMBookingSpanHasMonthsRows(Day(2025, 12, 1), Day(2027, 1, 5)));
}

// The whole life of a hotel booking: index rows at the post, none touched by a name change, all
// rebuilt with the months rows by a move, everything gone with the delete and the number free.
TEST_F(Bookings, HotelBookingLife) {
  Type("H", kEMKindHotel, "H");
  const int32_t hotel = Hotel("HOT1");
  const std::string number = GetNextEMBookingNumber(*db_, kEMKindHotel, true);
  ASSERT_EQ(number, "H1");
  const int32_t id = Book(kEMKindHotel, number, Day(2026, 6, 1), Day(2026, 6, 4), "HOT1");
  std::vector<IndexRow> rows = Index(number);
  ASSERT_EQ(rows.size(), 4u);
  for (const IndexRow& r : rows) {
    EXPECT_EQ(r.Owner, hotel);
    EXPECT_EQ(r.Kind, kEMIbtBooking);
    EXPECT_EQ(r.BookingRecId, id) << "the index rows carry the new booking's id";
  }
  EXPECT_EQ(rows.front().Day, Day(2026, 6, 1));
  EXPECT_EQ(rows.back().Day, Day(2026, 6, 4));

  _TTableEMBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  t.Edit();
  t.Obj().Name->SetAsString("Nýtt nafn");
  t.Post();
  std::vector<IndexRow> after = Index(number);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after.front().RecordId, rows.front().RecordId);

  t.Edit();
  t.Obj().DateFrom->SetAsFloat(Day(2026, 1, 28));
  t.Obj().DateTo->SetAsFloat(Day(2026, 3, 3));
  t.Post();
  EXPECT_EQ(Index(number).size(), 35u);
  EXPECT_EQ(Months(id).size(), 3u);

  t.Delete();
  EXPECT_TRUE(Index(number).empty());
  EXPECT_TRUE(Months(id).empty());
  EXPECT_FALSE(EMBookingExists(*db_, number, false));
  EXPECT_EQ(GetNextEMBookingNumber(*db_, kEMKindHotel, true), "H1");
}

// A booking renumbered and moved in one edit leaves no rows under its old number.
TEST_F(Bookings, RenumberedAndMoved) {
  const int32_t id = Book(kEMKindHotel, "H8", Day(2026, 6, 1), Day(2026, 6, 2));
  ASSERT_EQ(Index("H8").size(), 2u);
  _TTableEMBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  t.Edit();
  t.Obj().BookingNumber->SetAsString("H9");
  t.Obj().DateTo->SetAsFloat(Day(2026, 6, 3));
  t.Post();
  EXPECT_TRUE(Index("H8").empty());
  EXPECT_EQ(Index("H9").size(), 3u);
}

// The number goes back to the series of the booking's own kind, whatever kind the deleting table
// object serves; an older number and one without a numeric tail give nothing back.
TEST_F(Bookings, NumberGiveBackByTheBookingsKind) {
  Type("H", kEMKindHotel, "H");
  SetGeNumbers(*db_, 57, 42);
  SetGeNumbers(*db_, 73, 42);
  Book(kEMKindHotel, "H41", Day(2026, 6, 1), Day(2026, 6, 2));
  Book(kEMKindHotel, "H42", Day(2026, 6, 1), Day(2026, 6, 2));
  Book(kEMKindHotel, "HX", Day(2026, 6, 1), Day(2026, 6, 2));
  _TTableEMBooking t(db_.get());  // an undefined-kind object, as the dependent deletes use
  t.Open();
  t.SetIndexNumber(kEMBookingByNumber);
  for (const char* n : {"H41", "HX"}) {
    ASSERT_TRUE(t.Findkey({Variant(std::string(n))}));
    t.Delete();
  }
  EXPECT_EQ(GetGeNumbers(*db_, 57), 42);
  ASSERT_TRUE(t.Findkey({Variant(std::string("H42"))}));
  t.Delete();
  EXPECT_EQ(GetGeNumbers(*db_, 57), 41);
  EXPECT_EQ(GetGeNumbers(*db_, 73), 42);
}

// An edit that leaves the span as it was keeps the months rows; a move rewrites them.
TEST_F(Bookings, MonthsRowsKeptByAnEditOfAnotherField) {
  const int32_t id = Book(kEMKindEvent, "V3", Day(2026, 1, 28), Day(2026, 3, 3));
  ASSERT_EQ(Months(id).size(), 3u);
  _TTableEMBooking t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  t.Edit();
  t.Obj().Name->SetAsString("Nýtt nafn");
  t.Post();
  EXPECT_EQ(Months(id).size(), 3u);
  t.Edit();
  t.Obj().DateTo->SetAsFloat(Day(2026, 4, 3));
  t.Post();
  EXPECT_EQ(Months(id).size(), 4u);
}

// A renumbered booking takes every row that names it by number along, and its delete then finds
// them under the new number; none is left under the old one.
TEST_F(Bookings, RenumberCarriesEveryRowNamingTheNumber) {
  Hotel("HOT1");
  const int32_t id = Book(kEMKindHotel, "H8", Day(2026, 6, 1), Day(2026, 6, 3), "HOT1");
  const int32_t child = Book(kEMKindEvent, "V1", Day(2026, 6, 1), Day(2026, 6, 1));
  struct Named {
    const TzvTableLayout* Layout;
    const char* Field;
    bool GoesWithTheBooking;
    std::vector<std::pair<const char*, Variant>> Also;
  };
  const Named named[] = {
      {&kEMResourceBookingLayout, "BookingNumber", true, {}},
      {&kEMResourceBookingPricesLayout, "BookingNumber", false, {}},
      {&kEMWaitingListLayout, "BookingNumber", true, {}},
      {&kEMHotelroomUsageLayout, "BookingNumber", true, {}},
      {&kEMParticipantsScheduleLayout, "BookingNumber", true, {}},
      {&kEMInvoicesLayout, "BookingNumber", false, {}},
      {&kGeActivityLinkLayout, "LinkNumber", true, {{"ActivityLinkType", Variant(int32_t{kActLinkBooking})}}},
      {&kEMVoucherLayout, "BookingNumber", false, {{"BookingRecordId", Variant(id)}}},
  };
  for (const Named& n : named) {
    std::vector<std::pair<const char*, Variant>> values = n.Also;
    values.emplace_back(n.Field, Variant(std::string("H8")));
    PlainRow(*n.Layout, values);
  }
  _TTableEMBooking t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(child)}));
  t.Edit();
  t.Obj().ParentEventBookingNumber->SetAsString("H8");
  t.Post();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  t.Edit();
  t.Obj().BookingNumber->SetAsString("H9");
  t.Post();
  for (const Named& n : named) {
    EXPECT_EQ(CountRows(*n.Layout, n.Field, "H8"), 0) << n.Layout->PhysicalName;
    EXPECT_EQ(CountRows(*n.Layout, n.Field, "H9"), 1) << n.Layout->PhysicalName;
  }
  EXPECT_TRUE(Index("H8").empty());
  EXPECT_EQ(Index("H9").size(), 3u);
  EXPECT_EQ(CountRows(kEMBookingLayout, "ParentEventBookingNumber", "H9"), 1);
  t.Delete();
  for (const Named& n : named)
    if (n.GoesWithTheBooking) EXPECT_EQ(CountRows(*n.Layout, n.Field, "H9"), 0) << n.Layout->PhysicalName;
  EXPECT_TRUE(Index("H9").empty());
}

// A number goes back only when it is, in full, the one the series drew last and no other type's
// number of that value lives: the next draw can never give a live number again.
TEST_F(Bookings, NumberGivenBackOnlyWhenItIsTheLastDrawnInFull) {
  Type("H", kEMKindHotel, "H");
  Type("Y", kEMKindHotel, "Y");
  struct Case {
    const char* What;
    std::vector<const char*> Live;
    const char* Deleted;
    int32_t Series;
  };
  const Case cases[] = {
      {"typed by hand under a live H42", {"H42"}, "X42", 42},
      {"another type's prefix under a live H42", {"H42"}, "Y42", 42},
      {"a leading zero", {}, "H042", 42},
      {"the last drawn", {}, "H42", 41},
  };
  for (const Case& c : cases) {
    SetGeNumbers(*db_, 57, 42);
    for (const char* n : c.Live) Book(kEMKindHotel, n, Day(2026, 6, 1), Day(2026, 6, 2));
    Book(kEMKindHotel, c.Deleted, Day(2026, 6, 1), Day(2026, 6, 2));
    _TTableEMBooking t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMBookingByNumber);
    ASSERT_TRUE(t.Findkey({Variant(std::string(c.Deleted))}));
    t.Delete();
    EXPECT_EQ(GetGeNumbers(*db_, 57), c.Series) << c.What;
    if (c.Series == 42)
      EXPECT_EQ(GetNextEMBookingNumber(*db_, kEMKindHotel, false), "H42") << c.What;
    for (const char* n : c.Live) {
      ASSERT_TRUE(t.Findkey({Variant(std::string(n))}));
      t.Delete();
    }
  }
}

// A reservation head goes with its lines.
TEST_F(Bookings, ReservationHeadTakesItsLines) {
  const int32_t head = PlainRow(kEMReservationLayout, {{"ReservationNumber", Variant(std::string("R1"))}});
  const int32_t other = PlainRow(kEMReservationLayout, {{"ReservationNumber", Variant(std::string("R2"))}});
  for (int32_t h : {head, head, other}) PlainRow(kEMResourceReservationLayout, {{"ReservationRecId", Variant(h)}});
  _TTableEMReservation t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(head)}));
  t.Delete();
  EXPECT_EQ(CountRows(kEMResourceReservationLayout, "ReservationRecId", std::to_string(head)), 0);
  EXPECT_EQ(CountRows(kEMResourceReservationLayout, "ReservationRecId", std::to_string(other)), 1);
}

// A sale line on an invoice stops the delete; lines not invoiced go with the booking.
TEST_F(Bookings, SaleLinesAndTheDelete) {
  const int32_t id = Book(kEMKindEvent, "V7", Day(2026, 6, 1), Day(2026, 6, 2));
  _TTableEMBookingSaleLines lines(db_.get());
  lines.Open();
  auto line = [&](int32_t status) {
    lines.Insert();
    lines.FieldByNameZv("BookingRecordId")->SetAsInteger(id);
    lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(status);
    lines.Post();
  };
  line(0);
  line(1);
  std::string error;
  EXPECT_FALSE(EMBooking_CanDelete(*db_, id, error));
  EXPECT_EQ(error, "Búið er að stofna reikninga á bókun V7.");
  lines.Edit();
  lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(0);
  lines.Post();
  EXPECT_TRUE(EMBooking_CanDelete(*db_, id, error));
  // Its resource bookings go too, and the room it held is free; another booking's stay.
  const int32_t hotel = Hotel("HOT1");
  Book(kEMKindEvent, "V8", Day(2026, 6, 1), Day(2026, 6, 2));
  _TTableEMResourceBooking resourceBookings(db_.get());
  resourceBookings.Open();
  for (const char* number : {"V7", "V8", "V7"}) {
    resourceBookings.Insert();
    resourceBookings.FieldByNameZv("BookingNumber")->SetAsString(number);
    resourceBookings.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
    resourceBookings.Post();
  }
  _TTableEMResource rooms(db_.get());
  rooms.Open();
  rooms.Insert();
  rooms.FieldByNameZv("Number")->SetAsString("101");
  rooms.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
  rooms.FieldByNameZv("BookingRecId")->SetAsInteger(id);
  rooms.Post();
  _TTableEMBooking t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  t.Delete();
  lines.First();
  EXPECT_TRUE(lines.Eof());
  std::vector<std::string> left;
  for (resourceBookings.First(); !resourceBookings.Eof(); resourceBookings.Next())
    left.push_back(resourceBookings.FieldByNameZv("BookingNumber")->AsString());
  EXPECT_EQ(left, std::vector<std::string>{"V8"});
  rooms.First();
  EXPECT_EQ(rooms.FieldByNameZv("BookingRecId")->AsInteger(), -1);
}

TEST_F(Bookings, CardNumberIsTheCustomersSecret) {
  _TTableEMBooking t(db_.get());
  t.Open();
  TzvField* card = t.Obj().CardNumber;
  EXPECT_TRUE(card->IsSecret());
  EXPECT_FALSE(card->Visible());
  EXPECT_EQ(card->SecretExport, TzvField::TzvSecretExport::LastFour);
}

TEST_F(Bookings, NewRecordAndFieldRules) {
  _TTableEMBooking hotel(db_.get());
  hotel.BookingType = kEMKindHotel;
  hotel.Open();
  hotel.Insert();
  EXPECT_EQ(hotel.Obj().MaxParticipants->AsInteger(), -1);
  EXPECT_EQ(hotel.Obj().DateFrom->AsFloat(), hotel.Obj().DateTo->AsFloat());
  EXPECT_FALSE(hotel.FieldByNameZv("LocationID")->Visible());
  EXPECT_EQ(hotel.FieldByNameZv("Description")->DisplayLabel(), "Hópur");
  hotel.Obj().BookingNumber->SetAsString("H9");
  hotel.Obj().ParentEventBookingNumber->SetAsString("h9");
  EXPECT_EQ(hotel.Obj().ParentEventBookingNumber->AsString(), "");
  hotel.Obj().DateFrom->SetAsFloat(Day(2026, 6, 5));
  hotel.Obj().DateTo->SetAsFloat(Day(2026, 6, 3));
  EXPECT_EQ(hotel.Obj().DateTo->AsFloat(), Day(2026, 6, 5));
  hotel.Cancel();
  // Only the two cheap calculated fields run for a plain read.
  EXPECT_TRUE(hotel.FieldByNameZv("ChangeLogDescription")->Active());
  EXPECT_TRUE(hotel.FieldByNameZv("Unallocated")->Active());
  EXPECT_FALSE(hotel.FieldByNameZv("RoomCount")->Active());
}

TEST_F(Bookings, Validation) {
  struct Case {
    const char* What;
    int32_t Kind;
    std::function<void(EMBookingObject&)> Fill;
    const char* Message;
  };
  const Case cases[] = {
      {"plain event", kEMKindEvent, [](EMBookingObject&) {}, ""},
      {"no number", kEMKindEvent, [](EMBookingObject& o) { o.BookingNumber->SetAsString(""); },
       "Skrá þarf inn bókunarnúmer."},
      {"unknown type", kEMKindEvent, [](EMBookingObject& o) { o.BookingTypeCode->SetAsString("ZZ"); },
       "Bókunartegundin ZZ er ekki til."},
      {"unknown parent", kEMKindEvent, [](EMBookingObject& o) { o.ParentEventBookingNumber->SetAsString("P1"); },
       "Yfirbókunarnúmer er ekki til."},
      {"unknown location", kEMKindEvent, [](EMBookingObject& o) { o.LocationID->SetAsString("L9"); },
       "Staðsetning er ekki til."},
      {"bad email", kEMKindEvent, [](EMBookingObject& o) { o.Email->SetAsString("x@"); },
       "Netfangið x@ er ekki löglegt."},
      {"seminar without course", kEMKindSeminar, [](EMBookingObject&) {}, "Það verður að velja námskeið."},
      {"seminar of an unknown course", kEMKindSeminar, [](EMBookingObject& o) { o.Courses->SetAsString("K9"); },
       "Námskeið K9 er ekki til."},
      {"seminar of a course", kEMKindSeminar, [](EMBookingObject& o) { o.Courses->SetAsString("K1"); }, ""},
      {"hotel without deadline", kEMKindHotel, [](EMBookingObject&) {},
       "Slá þarf inn staðfestingarfrest, þar sem bókun er ekki staðfest"},
      {"hotel deadline passed", kEMKindHotel,
       [](EMBookingObject& o) { o.ConfirmationDeadline->SetAsFloat(Day(2020, 1, 1)); },
       "Staðfestingarfrestur er liðinn, veldu aðra dagsetningu"},
      {"bill without customer", kEMKindEvent, [](EMBookingObject& o) { o.PaymentType->SetAsInteger(3); },
       "Það þarf að velja skuldunaut ef greiðslutegund er setja á reikning viðskiptamanns"},
  };
  Course("K1", "Bókhald I", "");
  for (const Case& c : cases) {
    _TTableEMBooking t(db_.get());
    t.BookingType = c.Kind;
    t.Open();
    t.Insert();
    t.Obj().BookingNumber->SetAsString("V1");
    c.Fill(t.Obj());
    std::string message;
    try {
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    t.Cancel();
  }
}

// A currency change refreshes the booking's lines not yet invoiced in the linked sale-line table:
// those in the booking's new currency take its rate; the table is given back its position and
// index. A change of anything else refreshes nothing.
TEST_F(Bookings, CurrencyChangeRefreshesUninvoicedSaleLines) {
  Hotel("HOT1");
  const int32_t id = Book(kEMKindHotel, "H7", Day(2026, 6, 1), Day(2026, 6, 2), "HOT1");
  const int32_t other = Book(kEMKindHotel, "H8", Day(2026, 6, 1), Day(2026, 6, 2), "HOT1");
  _TTableEMBookingSaleLines lines(db_.get());
  lines.Open();
  lines.SkipDoFieldChange = true;
  struct TLine { int32_t Booking, Status; const char* Currency; };
  for (const TLine& l : {TLine{id, 0, "EUR"}, {id, 1, "EUR"}, {other, 0, "EUR"}, {id, 0, "ISK"}}) {
    lines.Insert();
    lines.FieldByNameZv("BookingRecordId")->SetAsInteger(l.Booking);
    lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(l.Status);
    lines.FieldByNameZv("CurrencyCode")->SetAsString(l.Currency);
    lines.FieldByNameZv("Exchange")->SetAsFloat(1);
    lines.Post();
  }
  lines.SkipDoFieldChange = false;
  const int32_t standsOn = lines.FieldByNameZv("RecordId")->AsInteger();
  _TTableEMBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  t.LinkBookingSalesLines = &lines;
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  t.Edit();
  t.Obj().Name->SetAsString("Nýtt nafn");
  EXPECT_FALSE(t.BookingSaleLinesNeedRefresh());
  t.Obj().CurrencyCode->SetAsString("EUR");
  t.Obj().Exchange->SetAsFloat(150);
  EXPECT_TRUE(t.BookingSaleLinesNeedRefresh());
  t.Obj().ConfirmationStatus->SetAsInteger(kEMConfirmationConfirmed);
  t.Post();
  EXPECT_EQ(lines.FieldByNameZv("RecordId")->AsInteger(), standsOn);
  EXPECT_EQ(lines.IndexNumber(), 0);
  std::vector<double> rates;
  for (lines.First(); !lines.Eof(); lines.Next()) rates.push_back(lines.FieldByNameZv("Exchange")->AsFloat());
  EXPECT_EQ(rates, (std::vector<double>{150, 1, 1, 1}));
}

// The course, deposit account and waiting-list fields of a seminar in euros: the course's name
// and group, the bank account the company takes euro deposits in, and whether anyone waits.
TEST_F(Bookings, CourseDepositAccountAndWaitingListFields) {
  TzvTable& groups = db_->SharedTable(IDTABLEGEGROUPS);
  groups.Insert();
  groups.FieldByNameZv("GroupType")->SetAsInteger(21);
  groups.FieldByNameZv("Group")->SetAsString("HAUST");
  groups.FieldByNameZv("Description")->SetAsString("Haustönn");
  groups.Post();
  Course("K1", "Bókhald I", "HAUST");
  Course("K2", "Bókhald II", "");
  TzvTable& accounts = db_->SharedTable(IDTABLEGLBANKACCOUNTS);
  accounts.Insert();
  for (auto [name, value] : {std::pair{"BankAccount", "1234"}, {"BankCode", "515"}, {"BankAccGroup", "38"},
                             {"BankAccountName", "Evrureikningur"}, {"IBANNumber", "IS140515381234"},
                             {"SWIFTCode", "ESJAISRE"}})
    accounts.FieldByNameZv(name)->SetAsString(value);
  accounts.Post();
  db_->SetGeCtrlString(25653, "EUR");
  db_->SetGeCtrlNumber(25889, accounts.FieldByNameZv("RecordId")->AsInteger());
  _TTableEMWaitingList waiting(db_.get());
  waiting.Open();
  waiting.Insert();
  waiting.FieldByNameZv("BookingNumber")->SetAsString("N1");
  waiting.Post();

  _TTableEMBooking t(db_.get());
  t.BookingType = kEMKindSeminar;
  t.Open();
  t.SetIndexNumber(kEMBookingByNumber);
  for (const char* name : {"CourseName", "CourseGroupNumber", "CourseGroupName", "DepositBankAccountText",
                           "DepositBankAccountName", "DepositBankAccountIBANNumber", "DepositBankAccountSWIFTCode",
                           "BookingHasWaitingList"})
    t.FieldByNameZv(name)->SetActive(true);
  auto book = [&](const char* number, const char* course, const char* currency) {
    t.Insert();
    t.Obj().BookingNumber->SetAsString(number);
    t.Obj().Courses->SetAsString(course);
    t.Obj().CurrencyCode->SetAsString(currency);
    t.Post();
  };
  book("N1", "K1", "eur");
  EXPECT_EQ(t.Obj().Name->AsString(), "Bókhald I");
  book("N2", "K2", "ISK");
  struct Case {
    const char* Booking;
    const char* Field;
    std::string Value;
  };
  const Case cases[] = {
      {"N1", "CourseName", "Bókhald I"},
      {"N1", "CourseGroupNumber", "HAUST"},
      {"N1", "CourseGroupName", "Haustönn"},
      {"N1", "DepositBankAccountText", "0515-38-001234"},
      {"N1", "DepositBankAccountName", "Evrureikningur"},
      {"N1", "DepositBankAccountIBANNumber", "IS140515381234"},
      {"N1", "DepositBankAccountSWIFTCode", "ESJAISRE"},
      {"N1", "BookingHasWaitingList", "1"},
      {"N2", "CourseName", "Bókhald II"},
      {"N2", "CourseGroupName", ""},
      {"N2", "DepositBankAccountText", ""},
      {"N2", "DepositBankAccountName", ""},
      {"N2", "BookingHasWaitingList", "0"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(t.Findkey({Variant(std::string(c.Booking))}));
    EXPECT_EQ(t.FieldByNameZv(c.Field)->AsString(), c.Value) << c.Booking << " " << c.Field;
  }
}

TEST_F(Bookings, LookupsByNumberAndId) {
  const int32_t id = Book(kEMKindHotel, "H5", Day(2026, 6, 1), Day(2026, 6, 2));
  EXPECT_EQ(GetEMBookingID(*db_, "H5"), id);
  EXPECT_EQ(GetEMBookingID(*db_, "H6"), -1);
  EXPECT_EQ(EMGetBookingNumber(*db_, id), "H5");
  EXPECT_EQ(GetEMBookingNumber(*db_, id + 100), "");
  EXPECT_EQ(GetEMBookingType(*db_, id), kEMKindHotel);
  EXPECT_EQ(GetEMBookingType(*db_, std::string("H6")), 0);
  EXPECT_EQ(EMResourceGroupOwnerRecId(*db_, "NONE", false), 0);
  EXPECT_THROW(EMResourceGroupOwnerRecId(*db_, "NONE", true), Exception);
  const int32_t hotel = Hotel("HOT2");
  EXPECT_EQ(EMResourceGroupOwnerRecId(*db_, "HOT2", false), hotel);
  EXPECT_EQ(GetEMMasterResourceGroupOwnerNumber(*db_, hotel, kEMOwnerTypeHotel, false), "HOT2");
  // A missing hotel raises the hotel service's exception, a missing owner of another type a plain one.
  struct Missing {
    int32_t Type;
    const char* Message;
    bool HotelService;
  };
  for (const Missing& m : {Missing{kEMOwnerTypeHotel, "Það er ekkert hótel með auðkennið 999 til í kerfinu", true},
                           Missing{2, "Forðaflokka eigandi með auðkennið 999 er ekki til", false}}) {
    try {
      GetEMMasterResourceGroupOwnerNumber(*db_, 999, m.Type, true);
      ADD_FAILURE() << m.Type;
    } catch (const EHotelServiceException& e) {
      EXPECT_TRUE(m.HotelService) << m.Type;
      EXPECT_EQ(std::string(e.what()), m.Message);
    } catch (const Exception& e) {
      EXPECT_FALSE(m.HotelService) << m.Type;
      EXPECT_EQ(std::string(e.what()), m.Message);
    }
  }
  EXPECT_EQ(GetEMMasterResourceGroupOwnerId(*db_, "HOT2", kEMOwnerTypeHotel, false), hotel);
  EXPECT_EQ(GetEMMasterResourceGroupOwnerId(*db_, "HOT2", 0, false), 0);
  std::string error;
  EXPECT_TRUE(EMBooking_CanDelete(*db_, id, error));
  EXPECT_EQ(EMParticipantCount(*db_, "H5", ""), 0);
}

}  // namespace
}  // namespace zv::testing
