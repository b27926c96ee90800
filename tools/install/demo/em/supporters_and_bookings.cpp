/*
 * Posts one supporter and one booking with just the fields a look-up needs, each through its own
 * table and without a shared transaction.
 */
#include "tools/install/demo/em/supporters_and_bookings.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/do/do_supporters.h"
#include "tables/em/em_booking.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// The fill runs between insert and post, so it should only set fields. T must convert to
// TzvTable&, as the callers' lambdas take that.
template <class T, class Fill>
void Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t);
  t.Post();
}

// Strings are passed as std::string, so the Variant is built from text.
void Set(TzvTable& t, const char* field, const Variant& value) { t.FieldByNameZv(field)->SetAsVariant(value); }

}  // namespace

void FillSupportersAndBookingsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  Write<_TTableDoSupporter>(db, [](TzvTable& t) {
    Set(t, "IdNumber", std::string("0101302989"));
    Set(t, "FirstName", std::string("Eva"));
    Set(t, "SurName", std::string("Dal"));
    Set(t, "IsActive", true);
  });
  Write<_TTableEMBooking>(db, [](TzvTable& t) {
    Set(t, "BookingNumber", std::string("B-100"));
    Set(t, "Name", std::string("Árshátíð starfsmanna"));
  });
}

}  // namespace zv
