// A connected facade on company VH of a fresh installation for the booking tests, with writers of
// booking types, hotels and bookings and readers of the months and index rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {

class BookingTest : public test::InstallationTest {
protected:
  void Type(const char* code, int32_t kind, const char* prefix) {
    _TTableEMBookingType t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Code->SetAsString(code);
    t.Obj().Description->SetAsString(code);
    t.Obj().BookingType->SetAsInteger(kind);
    t.Obj().BookingNumberPrefix->SetAsString(prefix);
    t.Post();
  }
  int32_t Hotel(const char* number) {
    _TTableEMResourceGroupOwner t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString(number);
    t.FieldByNameZv("Name")->SetAsString(number);
    t.FieldByNameZv("OwnerType")->SetAsInteger(kEMOwnerTypeHotel);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  void Course(const char* code, const char* name, const char* group) {
    TzvTable& t = db_->SharedTable(IDTABLEEMCOURSES);
    t.Insert();
    t.FieldByNameZv("Courses")->SetAsString(code);
    t.FieldByNameZv("Description")->SetAsString(name);
    t.FieldByNameZv("Group")->SetAsString(group);
    t.Post();
  }
  // Posts a new booking of the kind through a table object of that kind; answers its record id.
  int32_t Book(int32_t kind, const std::string& number, double from, double to, const char* hotel = "") {
    _TTableEMBooking t(db_.get());
    t.BookingType = kind;
    t.Open();
    t.Insert();
    t.Obj().BookingNumber->SetAsString(number);
    t.Obj().Name->SetAsString("Bókun " + number);
    t.Obj().BookingType->SetAsInteger(kind);
    t.Obj().MasterResourceGroupOwnerNumber->SetAsString(hotel);
    t.Obj().DateFrom->SetAsFloat(from);
    t.Obj().DateTo->SetAsFloat(to);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // The (year, month, start day, end day) months rows of a booking in year-month order.
  std::vector<std::vector<int32_t>> Months(int32_t bookingId) {
    _TTableEMBookingMonths t(db_.get());
    t.Open();
    std::vector<std::vector<int32_t>> rows;
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().BookingRecordId->AsInteger() == bookingId)
        rows.push_back({t.Obj().Year->AsInteger(), t.Obj().Month->AsInteger(), t.Obj().StartDay->AsInteger(),
                        t.Obj().EndDay->AsInteger()});
    return rows;
  }
  // Writes a row as a plain record of the layout (no rule of its table class runs); answers its id.
  int32_t PlainRow(const TzvTableLayout& layout, const std::vector<std::pair<const char*, Variant>>& values) {
    TzvTable t(db_.get());
    t.UseLayout(layout);
    t.Open();
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // How many rows of the layout hold the text in the field.
  int CountRows(const TzvTableLayout& layout, const char* field, const std::string& value) {
    TzvTable t(db_.get());
    t.UseLayout(layout);
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByNameZv(field)->AsString() == value;
    return n;
  }
  struct IndexRow {
    int32_t RecordId, Owner, Kind, BookingRecId;
    double Day;
    std::string BookingNumber;
  };
  std::vector<IndexRow> Index(const std::string& bookingNumber) {
    _TTableEMBookingIndex t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    std::vector<IndexRow> rows;
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().BookingNumber->AsString() == bookingNumber)
        rows.push_back({t.Obj().RecordId->AsInteger(), t.Obj().ResourceOwnerRecId->AsInteger(),
                        t.Obj().IndexBookingType->AsInteger(), t.Obj().BookingRecID->AsInteger(),
                        t.Obj().DateIndex->AsFloat(), t.Obj().BookingNumber->AsString()});
    return rows;
  }
};

inline double Day(int y, int m, int d, int hour = 0) { return EncodeDateTime(y, m, d, hour, 0, 0, 0); }

}  // namespace zv::testing
