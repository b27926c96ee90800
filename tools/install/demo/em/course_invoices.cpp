/*
 * Creates a seminar of an existing course, enrols three customers and has the invoice service bill
 * them. The enrolments settle who pays, so they are finished before the sale lines are made, and
 * the lines before the invoices. If the course, three customers or the seminar cannot be had, the
 * step ends quietly.
 */
#include "tools/install/demo/em/course_invoices.h"

#include <memory>
#include <string>
#include <vector>

#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/integer_list.h"
#include "foundation/packed_dates.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_course_ops.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_participants.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr const char* kCourseInvoiceCourse = "ENS1";

}  // namespace

void FillCourseInvoicesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  if (!EMCourseExists(db, kCourseInvoiceCourse, false)) return;
  std::vector<std::string> students;
  {
    TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
    customers.SetIndexNumber(1);
    for (customers.First(); !customers.Eof() && students.size() < 3; customers.Next())
      students.push_back(customers.FieldByNameZv("Number")->AsString());
  }
  // Checked before the seminar is created, so too short a customer register leaves nothing half
  // made.
  if (students.size() < 3) return;
  const int32_t seminar =
      CreateEMBookingForCourse(db, kCourseInvoiceCourse, 0, PackDate(2026, 10, 5), PackDate(2026, 10, 18), false);
  if (seminar == 0) return;
  std::string number;
  RunInTransaction(&db, [&] {
    // Called for its effect on the shared booking table: it places it on the seminar's row, which
    // is then read and renamed.
    EMBookingExists(db, seminar, true);
    TzvTable& booking = db.SharedTable(IDTABLEEMBOOKING);
    number = booking.FieldByNameZv("BookingNumber")->AsString();
    booking.Edit();
    booking.FieldByNameZv("Name")->SetAsString(kDemoInvoicedSeminarName);
    booking.Post();
    // Two pay for themselves; the first also pays for the third.
    EnrollInCourse(db, seminar, kEMPersonCustomer, students[0], kEMPayerParticipant, "", "", 0,
                   kEMParticipantRegistered);
    EnrollInCourse(db, seminar, kEMPersonCustomer, students[1], kEMPayerParticipant, "", "", 10,
                   kEMParticipantRegistered);
    // The payer is the first student, so three participants come down to two payers and two
    // invoices.
    EnrollInCourse(db, seminar, kEMPersonCustomer, students[2], kEMPayerCustomer, students[0], "", 0,
                   kEMParticipantRegistered);
  });
  // The lines are asked for by booking number, the invoices by record id; the number was kept
  // outside the transaction for this.
  const std::shared_ptr<IEMInvoiceService> invoices = GetDefaultServicesRegistry().GetInvoiceService(db);
  invoices->CreateCourseInvoiceLines(number);
  invoices->CreateBookingInvoices(seminar, nullptr);
}

}  // namespace zv
