// Room and room-type rename benchmark: a hotel with N three-night stays, each a DBL group row with
// one room under it, a sale line and a guest of that room, over a year; room 101 renamed to 111 and
// DBL to DBX through the resource booking service, and room 102 to 112 through the hotel service
// (which also walks every guest), for N and 2N on fresh installations. Each rename walks every
// sale line (and guest) and the index rows of the room or group, so the time per booking stays
// flat and the time at 2N is about twice that at N.
// Usage: bench_booking_renames [N] [folder]   (N defaults to 1,000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_support.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_service.h"
#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "recman/btrcallid.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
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

int32_t Hotel(zv::TzvDefaultDatabase& db) { return MakeBenchHotel(db, "", {{"DBL", "DBL"}, {"DBX", "DBX"}}); }

// N stays, each with a group row, room 101 (or another) under it and a sale line of the room.
void Fill(zv::TzvDefaultDatabase& db, int32_t hotel, int count) {
  const double start = zv::EncodeDate(2026, 1, 1);
  zv::_TTableEMBooking bookings(&db);
  bookings.BookingType = zv::kEMKindHotel;
  bookings.Open();
  zv::_TTableEMResourceBooking rb(&db);
  rb.Open();
  std::unique_ptr<zv::TzvTable> lines = db.Factory(&zv::k_TTableEMBookingSaleLinesClass);
  zv::_TTableEMParticipants guests(&db);
  guests.Open();
  db.StartTransaction();
  for (int i = 0; i < count; ++i) {
    const std::string number = "H" + std::to_string(i + 1);
    const double day = start + (i * 3) % 360;
    bookings.Insert();
    bookings.Obj().BookingNumber->SetAsString(number);
    bookings.Obj().BookingType->SetAsInteger(zv::kEMKindHotel);
    bookings.Obj().MasterResourceGroupOwnerNumber->SetAsString("HOT1");
    bookings.Obj().DateFrom->SetAsFloat(day);
    bookings.Obj().DateTo->SetAsFloat(day + 3);
    bookings.Post();
    const int32_t bookingId = bookings.Obj().RecordId->AsInteger();
    auto row = [&](const std::string& code, int32_t master) {
      rb.Insert();
      rb.FieldByNameZv("BookingNumber")->SetAsString(number);
      rb.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
      rb.FieldByNameZv("GroupId")->SetAsString("DBL");
      rb.FieldByNameZv("ResourceCode")->SetAsString(code);
      rb.FieldByNameZv("DateFrom")->SetAsFloat(day);
      rb.FieldByNameZv("DateTo")->SetAsFloat(day + 3);
      rb.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(1);
      rb.FieldByNameZv("ResourceLinkMasterRecId")->SetAsInteger(master);
      rb.Post();
      return rb.FieldByNameZv("RecordId")->AsInteger();
    };
    const std::string room = std::to_string(101 + i % 10);
    row(room, row("", -1));
    lines->Insert();
    lines->FieldByNameZv("BookingRecordId")->SetAsInteger(bookingId);
    lines->FieldByNameZv("ResourceCode")->SetAsString(room);
    lines->FieldByNameZv("Quantity")->SetAsFloat(3);
    lines->Post();
    guests.Insert();
    guests.FieldByNameZv("EventBookingRecordId")->SetAsInteger(bookingId);
    guests.FieldByNameZv("ParticipantName")->SetAsString("Gestur " + number);
    guests.FieldByNameZv("Resource")->SetAsString(room);
    guests.Post();
  }
  db.Commit();
}

}  // namespace

// One rename's rows, record-manager calls, wall time and processor time (user and system).
struct TRun {
  int32_t Rows = 0;
  uint64_t Calls = 0;
  double Wall = 0, Cpu = 0;
};

template <class F>
TRun Measure(F&& rename) {
  gCalls = 0;
  const double cpu = CpuSeconds();
  const auto start = Clock::now();
  TRun run;
  run.Rows = rename();
  run.Wall = std::chrono::duration<double>(Clock::now() - start).count();
  run.Cpu = CpuSeconds() - cpu;
  run.Calls = gCalls;
  return run;
}

void Print(const char* what, const TRun& run, const TRun* first) {
  std::printf("  %-16s %6d rows %9llu calls (%5.1f per row) %6.2f s wall %6.2f s cpu", what, run.Rows,
              static_cast<unsigned long long>(run.Calls), static_cast<double>(run.Calls) / run.Rows, run.Wall,
              run.Cpu);
  if (first)
    std::printf("; to N: calls %.2f, wall %.2f, cpu %.2f", static_cast<double>(run.Calls) / first->Calls,
                run.Wall / first->Wall, run.Cpu / first->Cpu);
  std::printf("\n");
}

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::string base = BenchFolder(argc, argv, "booking_renames");
  TRun first[3];
  for (int size : {n, 2 * n}) {
    const std::string dir = base + std::to_string(size) + "/";
    fs::remove_all(dir);
    zv::MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
    auto db = OpenCompany(dir);
    const int32_t hotel = Hotel(*db);
    Fill(*db, hotel, size);
    zv::TEMResourceBookingServiceTableImp service(*db);
    zv::SetRecordManagerEntry(&CountingEntry);
    const TRun room =
        Measure([&] { return service.RenameResourceCode(hotel, zv::kEMOwnerTypeHotel, "101", "111", "", 0); });
    const TRun type =
        Measure([&] { return service.RenameResourceGroup(hotel, zv::kEMOwnerTypeHotel, "DBL", "DBX", {}); });
    zv::THotelServiceImpl hotels(*db, std::make_shared<zv::TEMResourceBookingServiceTableImp>(*db), nullptr);
    const TRun hotelRoom = Measure([&] { return hotels.RenameHotelRoomNumber(hotel, "102", "112", "DBX", 0); });
    zv::SetRecordManagerEntry(nullptr);
    std::printf("%6d stays:\n", size);
    Print("room rename", room, size == n ? nullptr : &first[0]);
    Print("room-type rename", type, size == n ? nullptr : &first[1]);
    Print("hotel room rename", hotelRoom, size == n ? nullptr : &first[2]);
    if (size == n) first[0] = room, first[1] = type, first[2] = hotelRoom;
    db.reset();
    if (argc <= 2) fs::remove_all(dir);
  }
  if (argc <= 2) fs::remove_all(base);
  return 0;
}
