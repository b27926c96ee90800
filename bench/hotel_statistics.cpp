// Accommodation statistics benchmark: a hotel with N three-night stays over a year, each a booking
// with a room booking, a closed stay (every fifth one a room change: two stays in a chain) and two
// guests of three nationalities; the year's statistics asked from the stays and from the room
// bookings, for N and 2N on fresh installations. Each report walks every stay (resp. room booking)
// once and reads its booking's guests, so the time per stay stays flat and the time at 2N is about
// twice that at N.
// Usage: bench_hotel_statistics [N] [folder]   (N defaults to 1,000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_support.h"
#include "booking/hotel_records.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_service.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "tables/system/public_lists.h"
#include "tools/install/installation_maker.h"
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using zvbench::BenchFolder;
using zvbench::CountingEntry;
using zvbench::CpuSeconds;
using zvbench::gCalls;
using zvbench::MakeBenchHotel;
using zvbench::OpenCompany;

namespace {

// Makes the hotel with its one room group, DBL, and the three countries the guests are spread
// over, and returns the hotel's record id, which Fill writes into each room booking and stay.
int32_t Hotel(zv::TzvDefaultDatabase& db) {
  const int32_t hotel = MakeBenchHotel(db, "Hótel Höfn", {{"DBL", "Tveggja manna", 2, true}});
  zv::_TTableCountry countries(&db);
  countries.Open();
  // The first pair is spelled out because it gives the list its element type; the bare braces
  // after it are converted to that type.
  for (const auto& [code, name] : {std::pair{"IS", "Ísland"}, {"DE", "Þýskaland"}, {"US", "Bandaríkin"}}) {
    countries.Insert();
    countries.FieldByNameZv("ISO2")->SetAsString(code);
    countries.FieldByNameZv("LocalName")->SetAsString(name);
    countries.Post();
  }
  return hotel;
}

// N bookings, each with a room booking, its stay (or two, after a room change) and two guests.
void Fill(zv::TzvDefaultDatabase& db, int32_t hotel, int count) {
  const double start = zv::EncodeDate(2026, 1, 1);
  const char* countries[] = {"IS", "DE", "US"};
  zv::_TTableEMBooking bookings(&db);
  bookings.BookingType = zv::kEMKindHotel;
  bookings.Open();
  zv::_TTableEMResourceBooking rb(&db);
  rb.Open();
  zv::_TTableEMParticipants guests(&db);
  guests.Open();
  zv::TzvTable& stays = db.SharedTable(zv::IDTABLEEMHOTELROOMUSAGE);
  // The whole fill is one transaction, committed after the last booking.
  db.StartTransaction();
  for (int i = 0; i < count; ++i) {
    const std::string number = "H" + std::to_string(i + 1);
    // Arrivals step three days at a time and wrap after 360: booking 119 arrives on day offset
    // 357, 24 December, and leaves on the 27th, so the stays lie inside the year the reports ask
    // for. Booking 120 is back on 1 January. Rooms, room changes and countries repeat within the
    // same 120 bookings, so a larger count makes the days fuller, not the period longer.
    const double day = start + (i * 3) % 360;
    bookings.Insert();
    bookings.Obj().BookingNumber->SetAsString(number);
    bookings.Obj().BookingType->SetAsInteger(zv::kEMKindHotel);
    bookings.Obj().MasterResourceGroupOwnerNumber->SetAsString("HOT1");
    bookings.Obj().DateFrom->SetAsFloat(day);
    bookings.Obj().DateTo->SetAsFloat(day + 3);
    bookings.Post();
    // Read after Post, when the record has its id. Guests are tied to the booking by this id,
    // while room bookings and stays carry the booking number.
    const int32_t bookingId = bookings.Obj().RecordId->AsInteger();
    // Rooms 101 to 110 in turn; 111 is kept for the second half of a room change.
    const std::string room = std::to_string(101 + i % 10);
    rb.Insert();
    rb.FieldByNameZv("BookingNumber")->SetAsString(number);
    rb.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
    rb.FieldByNameZv("GroupId")->SetAsString("DBL");
    rb.FieldByNameZv("ResourceCode")->SetAsString(room);
    rb.FieldByNameZv("DateFrom")->SetAsFloat(day);
    rb.FieldByNameZv("DateTo")->SetAsFloat(day + 3);
    rb.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(1);
    rb.Post();
    // Posts one closed stay and returns its record id, so that a following stay can name it as the
    // previous room; 0 means the guest came from no other room.
    auto stay = [&](const std::string& r, double in, double out, int32_t previous) {
      stays.Insert();
      stays.FieldByNameZv("BookingNumber")->SetAsString(number);
      stays.FieldByNameZv("RoomNumber")->SetAsString(r);
      stays.FieldByNameZv("HotelId")->SetAsInteger(hotel);
      stays.FieldByNameZv("CheckinTime")->SetAsFloat(in);
      stays.FieldByNameZv("CheckoutTime")->SetAsFloat(out);
      stays.FieldByNameZv("PrevRoomRecId")->SetAsInteger(previous);
      stays.Post();
      return stays.FieldByNameZv("RecordId")->AsInteger();
    };
    // The inner call is an argument of the outer one, so the first room's stay is posted before
    // the stay that points back to it. Booking 4 has room 105 from 13 January 14:24 to the 14th at
    // 12:00, then room 111 until the 16th at 10:48.
    if (i % 5 == 4)
      stay("111", day + 1.5, day + 3.45, stay(room, day + 0.6, day + 1.5, 0));
    else
      stay(room, day + 0.6, day + 3.45, 0);
    for (int g = 0; g < 2; ++g) {
      guests.Insert();
      guests.FieldByNameZv("EventBookingRecordId")->SetAsInteger(bookingId);
      guests.FieldByNameZv("ParticipantName")->SetAsString("Gestur " + number + "-" + std::to_string(g));
      // The two guests of a booking always differ in country: booking 2 gets US and IS. The visit
      // reason uses the same index, so it goes with the country.
      guests.FieldByNameZv("ParticipantCountryCode")->SetAsString(countries[(i + g) % 3]);
      guests.FieldByNameZv("VisitReason")->SetAsInteger((i + g) % 3);
      guests.FieldByNameZv("Resource")->SetAsString(room);
      guests.Post();
    }
  }
  db.Commit();
}

}  // namespace

// One report's guests, record-manager calls, wall time and processor time (user and system).
struct TRun {
  int32_t Guests = 0, RoomNights = 0;
  uint64_t Calls = 0;
  double Wall = 0, Cpu = 0;
};

// Runs one report and takes both clocks before the result is read, so reading and freeing it are
// not timed. Calls are counted only if the caller has set CountingEntry beforehand.
template <class F>
TRun Measure(F&& report) {
  gCalls = 0;
  const double cpu = CpuSeconds();
  const auto start = Clock::now();
  std::unique_ptr<zv::THagstofuReportData> r = report();
  TRun run;
  run.Wall = std::chrono::duration<double>(Clock::now() - start).count();
  run.Cpu = CpuSeconds() - cpu;
  run.Calls = gCalls;
  run.Guests = r->GetGuestCount();
  run.RoomNights = r->RentedRoomCount;
  return run;
}

// The per-stay figure divides by bookings, so a stay with a room change counts once. With first
// given, the ratios to the run at N are added; about 2 means linear growth.
void Print(const char* what, int stays, const TRun& run, const TRun* first) {
  std::printf("  %-22s %6d guests %7d room nights %9llu calls (%5.1f per stay) %6.2f s wall %6.2f s cpu", what,
              run.Guests, run.RoomNights, static_cast<unsigned long long>(run.Calls),
              static_cast<double>(run.Calls) / stays, run.Wall, run.Cpu);
  if (first)
    std::printf("; to N: calls %.2f, wall %.2f, cpu %.2f", static_cast<double>(run.Calls) / first->Calls,
                run.Wall / first->Wall, run.Cpu / first->Cpu);
  std::printf("\n");
}

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::string base = BenchFolder(argc, argv, "hotel_statistics");
  TRun first[2];
  // N has to come first: its results are kept in first and the 2N pass divides by them.
  for (int size : {n, 2 * n}) {
    const std::string dir = base + std::to_string(size) + "/";
    fs::remove_all(dir);
    zv::MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
    auto db = OpenCompany(dir);
    const int32_t hotel = Hotel(*db);
    Fill(*db, hotel, size);
    zv::THotelServiceImpl hotels(*db, std::make_shared<zv::TEMResourceBookingServiceTableImp>(*db), nullptr);
    const double from = zv::EncodeDate(2026, 1, 1), to = zv::EncodeDate(2026, 12, 31);
    // Set after the fill, so that only the reports go through the counting entry, and taken off
    // again before the next installation is made.
    zv::SetRecordManagerEntry(&CountingEntry);
    const TRun byStays = Measure([&] { return hotels.GetHagstofuReportData("HOT1", from, to, 0); });
    const TRun byRoomBookings = Measure([&] { return hotels.GetHagstofuReportData("HOT1", from, to, 1); });
    zv::SetRecordManagerEntry(nullptr);
    std::printf("%6d stays:\n", size);
    Print("by stays", size, byStays, size == n ? nullptr : &first[0]);
    Print("by room bookings", size, byRoomBookings, size == n ? nullptr : &first[1]);
    if (size == n) first[0] = byStays, first[1] = byRoomBookings;
    // The database is let go before its folder is deleted.
    db.reset();
    // A folder named on the command line is kept for inspection; the next run with the same sizes
    // clears it before use.
    if (argc <= 2) fs::remove_all(dir);
  }
  if (argc <= 2) fs::remove_all(base);
  return 0;
}
