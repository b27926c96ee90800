// Participants: the waiting list of a full booking and its rebalancing on a delete, the persons and
// payers typed, the rules of a post, a guest moved between rooms, a participant's sale line on a
// delete, and the duplicate rule on the database's shared object.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tables/ar/ar_customer.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "foundation/misc_cons.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/activity_lists.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

class Participants : public BookingTest {
protected:
  void Customer(const char* number, const char* name, double discount, const char* country = "") {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(name);
    t.Obj().Email->SetAsString(std::string(number) + "@example.is");
    t.Obj().CountryCode->SetAsString(country);
    t.Obj().Discount->SetAsFloat(discount);
    t.Post();
  }
  // A booking of the kind with the maximum and status, as given.
  int32_t BookMax(int32_t kind, const std::string& number, int32_t max, int32_t status = 0, const char* hotel = "") {
    _TTableEMBooking t(db_.get());
    t.BookingType = kind;
    t.Open();
    t.Insert();
    t.SkipDoFieldChange = true;
    t.Obj().BookingNumber->SetAsString(number);
    t.Obj().BookingType->SetAsInteger(kind);
    t.Obj().MasterResourceGroupOwnerNumber->SetAsString(hotel);
    t.Obj().DateFrom->SetAsFloat(Day(2026, 6, 1));
    t.Obj().DateTo->SetAsFloat(Day(2026, 6, 3));
    t.Obj().MaxParticipants->SetAsInteger(max);
    t.Obj().Status->SetAsInteger(status);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // Posts a participant on the booking through a table of the kind; answers its record id.
  int32_t Join(int32_t kind, int32_t booking, const std::string& name, int32_t status = 0,
               const std::function<void(TzvTable&)>& more = {}) {
    _TTableEMParticipants t(db_.get());
    t.BookingType = kind;
    t.Open();
    t.Insert();
    t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(booking);
    t.FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonOnRow);
    t.FieldByNameZv("ParticipantName")->SetAsString(name);
    t.FieldByNameZv("BookingStatus")->SetAsInteger(status);
    if (more) more(t);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  int32_t HotelWithDoubles() {
    const int32_t hotel = Hotel("HOT1");
    _TTableEMResourceGroup g(db_.get());
    g.Open();
    g.Insert();
    g.FieldByNameZv("GroupId")->SetAsString("DBL");
    g.FieldByNameZv("Description")->SetAsString("DBL");
    g.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
    g.FieldByNameZv("ResourceType")->SetAsInteger(kEMResourceTypeHotelRoom);
    g.Post();
    return hotel;
  }
  // The room allocated on the booking, taking at most `max` guests (-1: not set).
  void Room(int32_t hotel, const char* booking, const char* code, int32_t max) {
    _TTableEMResourceBooking t(db_.get());
    t.BookingType = kEMKindHotel;
    t.Open();
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(booking);
    t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
    t.FieldByNameZv("GroupId")->SetAsString("DBL");
    t.FieldByNameZv("ResourceCode")->SetAsString(code);
    t.FieldByNameZv("DateFrom")->SetAsFloat(Day(2026, 6, 1));
    t.FieldByNameZv("DateTo")->SetAsFloat(Day(2026, 6, 3));
    t.FieldByNameZv("MaxResourceLinkCount")->SetAsInteger(max);
    t.Post();
  }
  std::vector<int32_t> Statuses(int32_t booking) {
    _TTableEMParticipants t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMParticipantsByBookingAndTime);
    t.SetRange({Variant(booking)}, {Variant(booking)});
    std::vector<int32_t> s;
    for (t.First(); !t.Eof(); t.Next()) s.push_back(t.FieldByNameZv("BookingStatus")->AsInteger());
    return s;
  }
};

// With a maximum of 10, the eleventh is posted on the waiting list, an invited guest as he is; a
// booking of no maximum takes everyone. Deleting a registered participant moves the first waiting
// one up and the count falls.
TEST_F(Participants, WaitingListOfAFullBookingAndItsRebalancing) {
  const int32_t full = BookMax(kEMKindEvent, "V1", 10);
  std::vector<int32_t> ids;
  for (int i = 0; i < 10; ++i) ids.push_back(Join(kEMKindEvent, full, "P" + std::to_string(i), i == 9 ? 2 : 0));
  Join(kEMKindEvent, full, "P10");
  Join(kEMKindEvent, full, "P11", kEMParticipantInvited);
  std::vector<int32_t> expected(12, 0);
  expected[9] = 2, expected[10] = 1, expected[11] = 2;
  EXPECT_EQ(Statuses(full), expected);
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, full), 12);
  {
    _TTableEMParticipants t(db_.get());
    t.BookingType = kEMKindEvent;
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(ids[0])}));
    t.Delete();
  }
  expected.erase(expected.begin());
  expected[9] = 0;
  EXPECT_EQ(Statuses(full), expected);
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, full), 11);

  const int32_t open = BookMax(kEMKindEvent, "V2", 0);
  for (int i = 0; i < 3; ++i) Join(kEMKindEvent, open, "Q" + std::to_string(i));
  EXPECT_EQ(Statuses(open), (std::vector<int32_t>{0, 0, 0}));
}

// A customer number typed on a person kept on the row makes him a customer with the customer's
// name, e-mail, country and (higher) discount; a payer number typed where there was none makes the
// customer pay, a second one leaves who pays alone.
TEST_F(Participants, PersonsAndPayersTyped) {
  Customer("100", "Jón Jónsson", 12, "IS");
  Customer("200", "Gréta", 0);
  const int32_t booking = BookMax(kEMKindEvent, "V1", 0);
  _TTableEMParticipants t(db_.get());
  t.BookingType = kEMKindEvent;
  t.Open();
  t.Insert();
  t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(booking);
  t.FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonOnRow);
  t.FieldByNameZv("Discount")->SetAsFloat(5);
  t.FieldByNameZv("Participants")->SetAsString("100");
  EXPECT_EQ(t.FieldByNameZv("ParticipantsType")->AsInteger(), kEMPersonCustomer);
  EXPECT_EQ(t.FieldByNameZv("ParticipantName")->AsString(), "Jón Jónsson");
  EXPECT_EQ(t.FieldByNameZv("ParticipantEmail")->AsString(), "100@example.is");
  EXPECT_EQ(t.FieldByNameZv("ParticipantCountryCode")->AsString(), "IS");
  EXPECT_EQ(t.FieldByNameZv("Discount")->AsFloat(), 12);
  t.FieldByNameZv("PayerNumber")->SetAsString("200");
  EXPECT_EQ(t.FieldByNameZv("PayerType")->AsInteger(), kEMPayerCustomer);
  t.Post();
  t.Edit();
  t.FieldByNameZv("PayerType")->SetAsInteger(kEMPayerParticipant);
  t.FieldByNameZv("PayerNumber")->SetAsString("100");
  EXPECT_EQ(t.FieldByNameZv("PayerType")->AsInteger(), kEMPayerParticipant) << "a payer replaced";
  t.Cancel();
  EXPECT_EQ(GetEMParticipantDefaultName(kEMKindHotel), "Gestur");
  EXPECT_EQ(GetEMParticipantDefaultName(kEMKindEvent), "");
}

TEST_F(Participants, TheRulesOfAPost) {
  Customer("100", "Jón", 0);
  const int32_t event = BookMax(kEMKindEvent, "V1", 0);
  const int32_t finished = BookMax(kEMKindSeminar, "N1", 0, kEMBStatusCompleted);
  struct TCase {
    const char* What;
    int32_t Kind, Booking;
    std::function<void(TzvTable&)> Fill;
    const char* Message;  // "" passes
  };
  auto set = [](std::vector<std::pair<const char*, Variant>> values) {
    return [values](TzvTable& t) {
      for (const auto& [name, v] : values) t.FieldByNameZv(name)->SetAsVariant(v);
    };
  };
  const TCase cases[] = {
      {"a customer", kEMKindEvent, event, set({{"ParticipantsType", Variant(1)}, {"Participants", Variant("100")}}), ""},
      {"a name alone", kEMKindEvent, event, set({{"ParticipantName", Variant("Anna")}}), ""},
      {"nobody", kEMKindEvent, event, set({}), "Skrá þarf þátttakanda"},
      {"unknown customer", kEMKindEvent, event, set({{"ParticipantsType", Variant(1)}, {"Participants", Variant("999")}}),
       "Þátttakandi er ekki til"},
      {"a supporter paying for himself", kEMKindEvent, event,
       set({{"ParticipantsType", Variant(2)}, {"Participants", Variant("5")}}), "Þátttakandi er ekki til"},
      {"a payer of no number", kEMKindEvent, event,
       set({{"ParticipantName", Variant("Anna")}, {"PayerType", Variant(1)}}), "Nauðsynlegt að skrá greiðanda"},
      {"an unknown payer", kEMKindEvent, event,
       set({{"ParticipantName", Variant("Anna")}, {"PayerType", Variant(1)}, {"PayerNumber", Variant("999")}}),
       "Greiðandi 999 er ekki til"},
      {"attendance above 100", kEMKindEvent, event,
       set({{"ParticipantName", Variant("Anna")}, {"AttendancePercent", Variant(101.0)}}),
       "Mætingarprósenta verður að vera á milli 0 og 100"},
      {"discount below 0", kEMKindEvent, event, set({{"ParticipantName", Variant("Anna")}, {"Discount", Variant(-1.0)}}),
       "Afsláttarprósenta verður að vera á milli 0 og 100"},
      {"a discount amount", kEMKindEvent, event,
       set({{"ParticipantName", Variant("Anna")}, {"Discount", Variant(5000.0)}, {"DiscountType", Variant(1)}}), ""},
      {"unknown sales person", kEMKindEvent, event,
       set({{"ParticipantName", Variant("Anna")}, {"SalesPerson", Variant("S9")}}), "Sölumaður S9 er ekki til"},
      {"a finished course", kEMKindSeminar, finished,
       set({{"ParticipantsType", Variant(1)}, {"Participants", Variant("100")}}),
       "Ekki er hægt að skrá nemanda á námskeið sem er lokið"},
      {"a guest without a name", kEMKindHotel, event, set({{"ParticipantName", Variant("")}}), "Skrá þarf gest"},
      {"a room not in the booking", kEMKindHotel, event,
       set({{"ParticipantName", Variant("Anna")}, {"Resource", Variant("909")}}),
       "Herbergi númer 909 er ekki úthlutað á bókuninni."},
  };
  for (const TCase& c : cases) {
    _TTableEMParticipants t(db_.get());
    t.BookingType = c.Kind;
    t.Open();
    t.Insert();
    t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(c.Booking);
    t.FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonOnRow);
    t.FieldByNameZv("ParticipantName")->SetAsString("");
    c.Fill(t);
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
  // A participant of a finished course stays.
  const int32_t course = BookMax(kEMKindSeminar, "N2", 0);
  const int32_t student = Join(kEMKindSeminar, course, "Nemi");
  {
    TzvTable& b = db_->SharedTable(IDTABLEEMBOOKING);
    b.SetIndexNumber(0);
    ASSERT_TRUE(b.Findkey({Variant(course)}));
  }
  _TTableEMBooking b(db_.get());
  b.BookingType = kEMKindSeminar;
  b.Open();
  ASSERT_TRUE(b.Findkey({Variant(course)}));
  b.Edit();
  b.SkipDoFieldChange = true;
  b.Obj().Status->SetAsInteger(kEMBStatusCompleted);
  b.Post();
  _TTableEMParticipants t(db_.get());
  t.BookingType = kEMKindSeminar;
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(student)}));
  std::string error;
  EXPECT_FALSE(t.CanDelete(error));
  EXPECT_EQ(error, "Ekki er hægt að skrá nemanda af námskeiði sem er lokið");
}

// The same person twice on a booking is refused, also when the row validated is the database's
// shared participants object: that object keeps its row and its edit.
TEST_F(Participants, TheSamePersonTwiceOnTheSharedObject) {
  Customer("100", "Jón", 0);
  Customer("200", "Gréta", 0);
  const int32_t booking = BookMax(kEMKindEvent, "V1", 0);
  auto customer = [](const char* number) {
    return [number](TzvTable& t) {
      t.FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonCustomer);
      t.FieldByNameZv("Participants")->SetAsString(number);
    };
  };
  Join(kEMKindEvent, booking, "", 0, customer("100"));
  const int32_t second = Join(kEMKindEvent, booking, "", 0, customer("200"));
  auto& shared = static_cast<_TTableEMParticipants&>(db_->SharedTable(&k_TTableEMParticipantsClass));
  shared.SetIndexNumber(kEMParticipantsById);
  ASSERT_TRUE(shared.Findkey({Variant(second)}));
  shared.Edit();
  shared.FieldByNameZv("Participants")->SetAsString("100");
  std::string message;
  try {
    shared.Validate(nullptr);
  } catch (const std::exception& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("Nemandinn 100 er þegar skráður á þetta námskeið"), std::string::npos) << message;
  EXPECT_EQ(shared.State(), dsEdit);
  EXPECT_EQ(shared.FieldByNameZv("RecordId")->AsInteger(), second);
  shared.FieldByNameZv("Participants")->SetAsString("200");
  EXPECT_NO_THROW(shared.Validate(nullptr)) << "its own row is no duplicate";
  shared.Cancel();
}

// A guest moved from room 101 to 102 leaves one and joins the other; a post that keeps the room
// does neither. A room whose maximum is not set takes any number of guests; a full one refuses.
TEST_F(Participants, GuestsMovedBetweenRooms) {
  const int32_t hotel = HotelWithDoubles();
  const int32_t booking = BookMax(kEMKindHotel, "H1", -1, 0, "HOT1");
  Room(hotel, "H1", "101", -1);
  Room(hotel, "H1", "102", 1);
  auto guests = [&](const char* code) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("ResourceCode")->AsString() == code) return t.FieldByNameZv("ResourceLinkCount")->AsInteger();
    ADD_FAILURE() << code;
    return -1;
  };
  _TTableEMBooking b(db_.get());
  b.BookingType = kEMKindHotel;
  b.Open();
  ASSERT_TRUE(b.Findkey({Variant(booking)}));
  _TTableEMParticipants t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  t.LinkMaster(&b);
  for (int i = 0; i < 3; ++i) {
    t.Insert();
    t.FieldByNameZv("Resource")->SetAsString("101");
    t.Post();
  }
  EXPECT_EQ(t.FieldByNameZv("ParticipantName")->AsString(), "Gestur 3");
  EXPECT_EQ(guests("101"), 3) << "no maximum set: no limit";
  t.Edit();
  t.FieldByNameZv("Resource")->SetAsString("102");
  t.Post();
  EXPECT_EQ(guests("101"), 2);
  EXPECT_EQ(guests("102"), 1);
  t.Edit();
  t.FieldByNameZv("ParticipantName")->SetAsString("Gestur þrír");
  t.Post();
  EXPECT_EQ(guests("102"), 1) << "the same room: no link";
  t.Prior();
  t.Edit();
  t.FieldByNameZv("Resource")->SetAsString("102");
  std::string message;
  try {
    t.Validate(nullptr);
  } catch (const std::exception& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("Það er einungis hægt að bóka 1 gesti á herbergi 102"), std::string::npos) << message;
  EXPECT_THROW(t.Post(), EHotelServiceException);
  EXPECT_EQ(guests("101"), 2) << "the refused move is rolled back";
  t.Cancel();
  t.Delete();
  EXPECT_EQ(guests("101"), 1) << "a deleted guest leaves his room";
}

// A room is checked in while a stay of it has not been checked out; by hotel and room, the latest
// such stay of a booking that still holds the room, passing over stays to be checked out later and
// stopping at one checked out in the past.
TEST_F(Participants, RoomsCheckedIn) {
  const int32_t hotel = HotelWithDoubles();
  const int32_t booking = BookMax(kEMKindHotel, "H1", -1, 0, "HOT1");
  BookMax(kEMKindHotel, "H2", -1, 0, "HOT1");
  Room(hotel, "H1", "101", -1);
  const double in = Day(2026, 6, 1, 14);
  auto stay = [&](const char* booking, const char* room, double checkedOut) {
    TzvTable& t = db_->SharedTable(&k_TTableEMHotelroomUsageClass);
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(booking);
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel);
    t.FieldByNameZv("RoomNumber")->SetAsString(room);
    t.FieldByNameZv("CheckinTime")->SetAsFloat(in);
    t.FieldByNameZv("CheckoutTime")->SetAsFloat(checkedOut);
    t.Post();
  };
  EXPECT_FALSE(IsRoomCheckedIn(*db_, booking, "101"));
  stay("H1", "101", MAX_DATE);
  stay("H2", "101", MAX_DATE);         // H2 no longer holds the room: passed over
  stay("H1", "102", LocalNow() - 1);   // checked out yesterday, under
  stay("H2", "102", MAX_DATE);         // a later stay of a booking without the room
  stay("H1", "103", LocalNow() + 1);   // to be checked out tomorrow: passed over
  EXPECT_TRUE(IsRoomCheckedIn(*db_, booking, "101"));
  EXPECT_FALSE(IsRoomCheckedIn(*db_, booking, "102"));
  std::string number;
  double when = -1;
  EXPECT_TRUE(IsRoomCheckedIn(*db_, hotel, "101", number, when));
  EXPECT_EQ(number, "H1");
  EXPECT_EQ(when, in);
  EXPECT_FALSE(IsRoomCheckedIn(*db_, hotel, "102", number, when));
  EXPECT_EQ(number, "");
  EXPECT_FALSE(IsRoomCheckedIn(*db_, hotel, "103", number, when));
}

// Deleting a participant takes his sale line when it is on no invoice; an invoiced one stays.
TEST_F(Participants, ADeleteTakesTheLineNotYetInvoiced) {
  const int32_t booking = BookMax(kEMKindEvent, "V1", 0);
  for (int32_t status : {0, 1}) {
    const int32_t p = Join(kEMKindEvent, booking, "P" + std::to_string(status));
    _TTableEMBookingSaleLines lines(db_.get());
    lines.Open();
    lines.SkipDoFieldChange = true;
    lines.Insert();
    lines.FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
    lines.FieldByNameZv("ParticipantRecordID")->SetAsInteger(p);
    lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(status);
    lines.Post();
    _TTableEMParticipants t(db_.get());
    t.BookingType = kEMKindEvent;
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(p)}));
    t.Delete();
    lines.SetIndexNumber(kEMSaleLinesByParticipant);
    EXPECT_EQ(lines.Findkey({Variant(booking), Variant(p)}), status != 0) << status;
  }
}

// Every line of his not yet invoiced goes with him, however many; the invoiced ones stay.
TEST_F(Participants, ADeleteTakesEveryLineNotYetInvoiced) {
  const int32_t booking = BookMax(kEMKindEvent, "V1", 0);
  struct Case {
    std::vector<int32_t> Statuses;
    int Left;
  };
  const Case cases[] = {{{0, 0}, 0}, {{1, 0, 0}, 1}, {{0, 2, 0}, 1}};
  int n = 0;
  for (const Case& c : cases) {
    const int32_t p = Join(kEMKindEvent, booking, "P" + std::to_string(++n));
    _TTableEMBookingSaleLines lines(db_.get());
    lines.Open();
    lines.SkipDoFieldChange = true;
    for (int32_t status : c.Statuses) {
      lines.Insert();
      lines.FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
      lines.FieldByNameZv("ParticipantRecordID")->SetAsInteger(p);
      lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(status);
      lines.Post();
    }
    _TTableEMParticipants t(db_.get());
    t.BookingType = kEMKindEvent;
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(p)}));
    t.Delete();
    lines.SetIndexNumber(kEMSaleLinesByParticipant);
    lines.SetRange({Variant(booking), Variant(p)}, {Variant(booking), Variant(p)});
    int left = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) ++left;
    EXPECT_EQ(left, c.Left) << n;
  }
}

// A participant's delete takes his rows of the booking's action log; other participants' rows and
// other links' rows stay.
TEST_F(Participants, ADeleteTakesHisActionLogRows) {
  const int32_t booking = BookMax(kEMKindEvent, "V1", 0);
  const int32_t p = Join(kEMKindEvent, booking, "Anna");
  const int32_t other = Join(kEMKindEvent, booking, "Bjarni");
  struct Log {
    int32_t LinkType, LinkId, Line;
    bool Stays;
  };
  const Log logs[] = {{2, booking, p, false}, {2, booking, p, false}, {2, booking, other, true}, {4, booking, p, true}};
  for (const Log& l : logs)
    PlainRow(kGeActionLoggLayout, {{"LinkType", Variant(l.LinkType)}, {"LinkId", Variant(l.LinkId)},
                                   {"LinkLineId", Variant(l.Line)}});
  _TTableEMParticipants t(db_.get());
  t.BookingType = kEMKindEvent;
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(p)}));
  t.Delete();
  TzvTable log(db_.get());
  log.UseLayout(kGeActionLoggLayout);
  log.Open();
  std::vector<int32_t> left;
  for (log.First(); !log.Eof(); log.Next()) left.push_back(log.FieldByNameZv("LinkLineId")->AsInteger());
  EXPECT_EQ(left, (std::vector<int32_t>{other, p}));
  EXPECT_EQ(log.FieldByNameZv("LinkType")->AsInteger(), 4);
}

// The type field offers a person kept on the row, a customer and a member.
TEST_F(Participants, TheTypeFieldsChoices) {
  const auto choices = _TTableEMParticipants::ParticipantTypeChoices();
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0], (std::pair<int32_t, std::string>{kEMPersonOnRow, "Þátttakandi"}));
  EXPECT_EQ(choices[1], (std::pair<int32_t, std::string>{kEMPersonCustomer, "Skuldunautur"}));
  EXPECT_EQ(choices[2].first, kEMPersonMember);
  EXPECT_EQ(choices[2].second, "Félagi");
}

// A relative's identity number found in the national register names him, where the system's
// country is Iceland; an unknown number leaves the name as typed.
TEST_F(Participants, ARelativeNamedFromTheNationalRegister) {
  ASSERT_TRUE(db_->SystemCountryIsIceLand());
  TzvTable& nation = db_->SharedTable(IDTABLENATION);
  nation.Insert();
  nation.FieldByNameZv("PersIdNumber")->SetAsString("0103852379");
  nation.FieldByNameZv("Name")->SetAsString("Jón Jónsson");
  nation.Post();
  _TTableEMParticipants t(db_.get());
  t.BookingType = kEMKindEvent;
  t.Open();
  t.Insert();
  t.FieldByNameZv("RelativeSSNumber")->SetAsString("0103852379");
  EXPECT_EQ(t.FieldByNameZv("RelativeName")->AsString(), "Jón Jónsson");
  t.FieldByNameZv("RelativeName")->SetAsString("Gunna");
  t.FieldByNameZv("RelativeSSNumber")->SetAsString("1204603239");
  EXPECT_EQ(t.FieldByNameZv("RelativeName")->AsString(), "Gunna");
  t.Cancel();
}

// Two desks register one customer on one booking at the same moment, each past the validation:
// one row is stored and the later desk is refused with the validation's words. (Checked only in
// the validation, both were stored.)
TEST_F(Participants, TwoDesksRegisteringOnePersonStoreOneRow) {
  Customer("100", "Jón", 0);
  std::vector<int32_t> bookings;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "two-desks", TwoUserRounds(),
      {.Prepare = [&](int round) { bookings.push_back(BookMax(kEMKindEvent, "T" + std::to_string(round), 0)); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableEMParticipants t(db.get());
             t.BookingType = kEMKindEvent;
             t.Open();
             t.Insert();
             t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(bookings[round]);
             t.FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonCustomer);
             t.FieldByNameZv("Participants")->SetAsString("100");
             t.Validate(nullptr);
             together();
             try {
               t.Post();
             } catch (const std::exception& e) {
               if (std::string(e.what()).find("Nemandinn 100 er þegar skráður á þetta námskeið") != std::string::npos)
                 return 1;
               std::fprintf(stderr, "station %d: %s\n", station, e.what());
               return 3;
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) {
         _TTableEMParticipants t(db_.get());
         t.Open();
         int stored = 0;
         for (t.First(); !t.Eof(); t.Next())
           stored += t.FieldByNameZv("EventBookingRecordId")->AsInteger() == bookings[round];
         return OneTakenOneRefused(first, second, stored, 1);
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
