// The booking tests' installation with a hotel HOT1 of the room types DBL (10 rooms, 101 and 102
// named) and SGL (5, room 201), a meeting-room group that may be over-booked and a group FUND
// booked by units, and the resource booking service of the test's database.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "booking/resource_booking_service.h"
#include "tests/support/raised_message.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {

using zv::test::RaisedMessage;

// Mar(5, 15) is 15:00 on 5 March 2026. Without an hour it is midnight, so a booking from Mar(2) to
// Mar(4) covers two nights.
inline double Mar(int d, int hour = 0) { return EncodeDateTime(2026, 3, d, hour, 0, 0, 0); }

// Tests call Stock for the hotel and its rooms, book through svc_, and then read or change the
// stored rows directly with the helpers below, past the service.
class BookingServicesTest : public BookingTest {
protected:
  void SetUp() override {
    BookingTest::SetUp();
    // The service is built on the open database, so it comes after the base set-up and goes before
    // the base tear-down.
    svc_ = std::make_unique<TEMResourceBookingServiceTableImp>(*db_);
  }
  void TearDown() override {
    svc_.reset();
    BookingTest::TearDown();
  }
  // The group is written under hotel_, so the hotel must exist first; until Stock sets it, hotel_
  // is 0.
  void Group(const char* id, int32_t count, int32_t type, bool overBooking = false) {
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("GroupId")->SetAsString(id);
    t.FieldByNameZv("Description")->SetAsString(std::string("Tegund ") + id);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel_);
    t.FieldByNameZv("ResourceType")->SetAsInteger(type);
    t.FieldByNameZv("Count")->SetAsInteger(count);
    t.FieldByNameZv("Color")->SetAsInteger(0x00FF00);
    t.FieldByNameZv("AllowOverBooking")->SetAsBoolean(overBooking);
    t.Post();
  }
  void Resource(const char* number, const char* group, const char* text) {
    _TTableEMResource t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString(number);
    t.FieldByNameZv("Description")->SetAsString(text);
    t.FieldByNameZv("Group")->SetAsString(group);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel_);
    t.Post();
  }
  void Stock() {
    Type("H", kEMKindHotel, "H");
    // The hotel's record id is taken before any group or resource, since both write it as their
    // owner.
    hotel_ = Hotel("HOT1");
    Group("DBL", 10, kEMResourceTypeHotelRoom);
    Group("SGL", 5, kEMResourceTypeHotelRoom);
    Group("MEET", 2, 0, true);
    Group("FUND", 5, 0);
    // DBL counts 10 rooms but just these three get rows of their own; the group's count is a typed
    // number, not the number of its resource rows.
    for (const char* n : {"101", "102", "103"}) Resource(n, "DBL", (std::string("Herbergi ") + n).c_str());
    Resource("201", "SGL", "Herbergi 201");
    Resource("F1", "FUND", "Forði F1");
  }
  TEMBookResourceRequest Request(const std::string& number, const std::string& group, const std::string& resource,
                                 double from, double to, int32_t reserved, int32_t recordId = -1,
                                 int32_t master = -1) const {
    // The link limit is always left at -1 here; a test that needs one sets it on the stored row
    // with SetMaxLinks.
    TEMBookResourceRequest r;
    r.BookingNumber = number;
    r.ResourceTypeId = group;
    r.ResourceId = resource;
    r.FromTime = from;
    r.ToTime = to;
    r.NumberOfResourcesReserved = reserved;
    r.MaxResourceLinkCount = -1;
    r.MasterRecId = master;
    r.ResourceOwnerRecId = hotel_;
    r.RecordId = recordId;
    return r;
  }
  int32_t BookRow(const std::string& number, const std::string& group, const std::string& resource, double from,
                  double to, int32_t reserved = 1, int32_t recordId = -1, int32_t master = -1) {
    return svc_->BookResource(Request(number, group, resource, from, to, reserved, recordId, master));
  }
  // A field of a resource booking row; -1 when the row is missing.
  int32_t Field(int32_t id, const char* name) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    // A stored -1 looks the same as a missing row.
    return t.GotoRecord(id) ? t.FieldByNameZv(name)->AsInteger() : -1;
  }
  void SetField(int32_t id, const char* name, int32_t value) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    // A failed ASSERT leaves this helper only; the test is marked failed but its body runs on.
    ASSERT_TRUE(t.GotoRecord(id));
    t.Edit();
    t.FieldByNameZv(name)->SetAsInteger(value);
    t.Post();
  }
  void SetMaxLinks(int32_t id, int32_t most) { SetField(id, "MaxResourceLinkCount", most); }
  // Deletes the row alone, as another program might have.
  void DeleteRow(int32_t id) {
    _TTableEMResourceBooking t(db_.get());
    t.UpdateMasterTableCounters = false;
    t.Open();
    ASSERT_TRUE(t.GotoRecord(id));
    t.Delete();
  }
  std::pair<double, double> BookingSpan(const std::string& number) {
    _TTableEMBooking t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMBookingByNumber);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. When the
    // number is not found, the failure is recorded and the span returned means nothing.
    EXPECT_TRUE(t.Findkey({Variant(number)})) << number;
    return {t.Obj().DateFrom->AsFloat(), t.Obj().DateTo->AsFloat()};
  }

  int32_t hotel_ = 0;
  std::unique_ptr<TEMResourceBookingServiceTableImp> svc_;
};

}  // namespace zv::testing
