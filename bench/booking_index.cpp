// Booking index rebuild benchmark: a hotel with N three-night hotel bookings and N resource
// bookings spread over a year, rebuilt for the hotel over the whole year, for N, 2N and 4N. Each
// line gives the rows written, the time of the rebuild and the time per booking, which stays flat
// as N grows: the rebuild walks each range once and finds each day row by its key.
// Usage: bench_booking_index [N] [folder]   (N defaults to 1,000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_support.h"
#include "booking/booking_index_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "tools/install/installation_maker.h"
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using zvbench::OpenCompany;

namespace {

// Adds bookings from..to-1 (each with one resource booking) to the hotel.
void Fill(zv::TzvDefaultDatabase& db, int32_t hotel, int from, int to) {
  const double start = zv::EncodeDate(2026, 1, 1);
  zv::_TTableEMBooking bookings(&db);
  bookings.BookingType = zv::kEMKindHotel;
  bookings.Open();
  zv::_TTableEMResourceBooking rb(&db);
  rb.Open();
  db.StartTransaction();
  for (int i = from; i < to; ++i) {
    const std::string number = "H" + std::to_string(i + 1);
    const double day = start + (i * 7) % 360;
    bookings.Insert();
    bookings.Obj().BookingNumber->SetAsString(number);
    bookings.Obj().BookingType->SetAsInteger(zv::kEMKindHotel);
    bookings.Obj().MasterResourceGroupOwnerNumber->SetAsString("HOT1");
    bookings.Obj().DateFrom->SetAsFloat(day);
    bookings.Obj().DateTo->SetAsFloat(day + 3);
    bookings.Post();
    rb.Insert();
    rb.FieldByNameZv("BookingNumber")->SetAsString(number);
    rb.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
    rb.FieldByNameZv("GroupId")->SetAsString("DBL");
    rb.FieldByNameZv("DateFrom")->SetAsFloat(day);
    rb.FieldByNameZv("DateTo")->SetAsFloat(day + 3);
    rb.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(1);
    rb.Post();
  }
  db.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::string dir =
      (argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("zv_bench_booking_index_" + std::to_string(::getpid())))
          .string() + "/";
  fs::remove_all(dir);
  zv::MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  auto db = OpenCompany(dir);
  zv::_TTableEMResourceGroupOwner owners(db.get());
  owners.Open();
  owners.Insert();
  owners.FieldByNameZv("Number")->SetAsString("HOT1");
  owners.FieldByNameZv("OwnerType")->SetAsInteger(zv::kEMOwnerTypeHotel);
  owners.Post();
  const int32_t hotel = owners.FieldByNameZv("RecordId")->AsInteger();
  int filled = 0;
  for (int size : {n, 2 * n, 4 * n}) {
    Fill(*db, hotel, filled, size);
    filled = size;
    zv::TBookingIndexUtils utils(*db);
    int32_t inserted = 0, updated = 0;
    const auto start = Clock::now();
    utils.RebuildIndexes(zv::EncodeDate(2026, 1, 1), zv::EncodeDate(2026, 12, 31), hotel, inserted, updated);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%6d bookings: %7d rows inserted, %6d updated, rebuild %.2f s, %.3f ms per booking\n", size,
                inserted, updated, seconds, seconds * 1000 / (2.0 * size));
  }
  db.reset();
  if (argc <= 2) fs::remove_all(dir);
  return 0;
}
