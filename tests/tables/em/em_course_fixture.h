// The booking fixture with a seminar booking type and writers of the course side: items, customers,
// course groups (semesters) and courses teaching Monday and Wednesday mornings.
#pragma once

#include <string>

#include "tables/ar/ar_customer.h"
#include "tables/em/em_least_tables.h"
#include "tables/in/in_items.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {

// Starts each course test with a seminar booking type in place and offers short writers for the
// rows around a course. Each writer posts a single row and returns nothing, so rows refer to each
// other by code: Teaching takes the item code that was given to Item.
constexpr int32_t kCourseGroupType = 21;
// Day numbers as the course table's time fields take them; with Monday as 2, the week counts from
// Sunday as 1.
constexpr int kMonday = 2, kWednesday = 4;

class CourseTest : public BookingTest {
protected:
  // The base set-up must run first, because Type writes through db_.
  void SetUp() override {
    BookingTest::SetUp();
    Type("NAMSK", kEMKindSeminar, "N");
  }
  void Item(const std::string& code, double priceWithTax) {
    _TTableINItems t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(code);
    t.Obj().Description->SetAsString("Vara " + code);
    t.Obj().UnitCode->SetAsString("stk");
    t.SetInFieldChange(true);
    t.Obj().UnitPrice1WithTax->SetAsFloat(priceWithTax);
    // The price without tax is worked out here at 25%: 1250 with tax is stored as 1000 without.
    t.Obj().UnitPrice1->SetAsFloat(priceWithTax / 1.25);
    t.SetInFieldChange(false);
    t.Post();
  }
  void Customer(const char* number, double discount = 0) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(std::string("Nemandi ") + number);
    t.Obj().Discount->SetAsFloat(discount);
    t.Post();
  }
  void Group(const char* code, double tala1 = 0) {
    TzvTable& t = db_->SharedTable(IDTABLEGEGROUPS);
    t.Insert();
    t.FieldByNameZv("GroupType")->SetAsInteger(kCourseGroupType);
    t.FieldByNameZv("Group")->SetAsString(code);
    t.FieldByNameZv("Description")->SetAsString(code);
    t.FieldByNameZv("Tala1")->SetAsFloat(tala1);
    t.Post();
  }
  // A course teaching Monday and Wednesday 09:00-12:00 of the item, at most `max`.
  void Teaching(const char* code, const char* item, int32_t max) {
    _TTableEMCourses t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Courses")->SetAsString(code);
    t.FieldByNameZv("Description")->SetAsString(std::string("Námskeið ") + code);
    t.FieldByNameZv("ItemCode")->SetAsString(item);
    t.FieldByNameZv("MaxParticipants")->SetAsInteger(max);
    // Only these two days get times, 0.375 to 0.5 of a day; the other days' fields stay as Insert
    // left them.
    for (int day : {kMonday, kWednesday}) {
      t.GetTimeFromFields(day)->SetAsFloat(9.0 / 24);
      t.GetTimeToFields(day)->SetAsFloat(12.0 / 24);
    }
    t.Post();
  }
};

}  // namespace zv::testing
