/*
 * Adds the demo's waiting-list entry and a register invoice that is not yet posted, and gives a
 * customer to the travel agent's reservations. Two customers, HOT1, the breakfast item and a hotel
 * booking must be there, or nothing is written. In the transaction the sale line is posted first,
 * as the invoice takes its price from it; the invoice head and its line follow, and last the sale
 * line is marked with the head's id. The first customer is the agent and the buyer of the
 * breakfast, the second the one who waits.
 */
#include "tools/install/demo/em/waiting_list_and_register_invoice.h"

#include <string>

#include "booking/reservations.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_register_invoices.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr const char* kBreakfast = "7003";

// The first two customers of the register; empty when there are fewer.
std::pair<std::string, std::string> TwoCustomers(TzvDefaultDatabase& db) {
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  // The order of the index decides who is first and second, so it is chosen before the cursor is
  // placed.
  customers.SetIndexNumber(1);
  customers.First();
  if (customers.Eof()) return {};
  // Copied before the cursor moves on, since the field then shows the next customer.
  const std::string first = customers.FieldByNameZv("Number")->AsString();
  customers.Next();
  if (customers.Eof()) return {};
  return {first, customers.FieldByNameZv("Number")->AsString()};
}

}  // namespace

void FillWaitingListAndRegisterInvoiceCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  const auto [guest, waiting] = TwoCustomers(db);
  // A second customer is returned only together with a first, so testing this one covers both.
  if (hotel == 0 || waiting.empty() || !ItemExists(db, kBreakfast, false)) return;
  // The demo stay: the first hotel booking.
  _TTableEMBooking bookings(&db);
  bookings.Open();
  int32_t stay = 0;
  std::string stayNumber, stayName;
  double stayFrom = 0;
  // The loop stops through its condition once stay is set, but Next has run by then. The cursor is
  // past the booking, so all that is needed is copied inside the loop.
  for (bookings.First(); !bookings.Eof() && stay == 0; bookings.Next())
    if (bookings.Obj().BookingType->AsInteger() == kEMKindHotel) {
      stay = bookings.Obj().RecordId->AsInteger();
      stayNumber = bookings.Obj().BookingNumber->AsString();
      stayName = bookings.Obj().Name->AsString();
      stayFrom = bookings.Obj().DateFrom->AsFloat();
    }
  if (stay == 0) return;
  RunInTransaction(&db, [&] {
    // The travel agent holding HOT1's rooms for September is a customer of the company.
    _TTableEMReservation reservations(&db);
    reservations.Open();
    // Only reservations with no customer yet are changed; one that already names a customer keeps
    // it.
    for (reservations.First(); !reservations.Eof(); reservations.Next())
      if (reservations.FieldByNameZv("ResourceGroupOwnerId")->AsInteger() == hotel &&
          reservations.FieldByNameZv("ReservationType")->AsInteger() == kEMReservationByTravelAgent &&
          reservations.FieldByNameZv("ArCustNumber")->AsString().empty()) {
        reservations.Edit();
        reservations.FieldByNameZv("ArCustNumber")->SetAsString(guest);
        reservations.ValidatePost();
      }

    // A customer waiting for a double room over a weekend in November.
    const double arrival = EncodeDate(2026, 11, 6 + 7 * static_cast<int>(context.Draw(3)));
    _TTableEMWaitingList waitingList(&db);
    waitingList.BookingType = kEMKindHotel;
    waitingList.Open();
    waitingList.Insert();
    waitingList.FieldByNameZv("OwnerNumber")->SetAsString("HOT1");
    waitingList.FieldByNameZv("Customer")->SetAsString(waiting);
    waitingList.FieldByNameZv("ResourceGroupID")->SetAsString("DBL");
    waitingList.FieldByNameZv("ArrivalDate")->SetAsFloat(arrival);
    waitingList.FieldByNameZv("DepartureDate")->SetAsFloat(arrival + 2);
    // The number of days is written by hand and must equal the distance between the two dates
    // above.
    waitingList.FieldByNameZv("NumberOfDays")->SetAsInteger(2);
    waitingList.FieldByNameZv("ResourceGroupCount")->SetAsInteger(1);
    waitingList.ValidatePost();

    // The stay's breakfast for two, rung up on the register and not yet posted: the sale line at
    // the item's price, the invoice of it, and the line put on the invoice.
    const double quantity = 2;
    _TTableEMBookingSaleLines sold(&db);
    sold.BookingType = kEMKindHotel;
    sold.SkipAttachmentItems = true;
    sold.Open();
    sold.Insert();
    sold.FieldByNameZv("BookingRecordId")->SetAsInteger(stay);
    sold.FieldByNameZv("Customer")->SetAsString(guest);
    sold.FieldByNameZv("ItemCode")->SetAsString(kBreakfast);
    sold.FieldByNameZv("Quantity")->SetAsFloat(quantity);
    sold.Post();
    // The step sets only the item and the quantity; the price is read back from the posted line,
    // so the invoice cannot differ from it.
    const double price = sold.FieldByNameZv("ItemPriceWithTax")->AsFloat();
    _TTableEMInvoices heads(&db);
    heads.Open();
    _TTableEMInvoiceLines lines(&db);
    lines.Open();
    // The lines are tied to the head here, which is why no head id is set on the line below.
    heads.ActiveDetail(&lines);
    heads.Insert();
    heads.FieldByNameZv("BookingNumber")->SetAsString(stayNumber);
    heads.FieldByNameZv("BookingName")->SetAsString(stayName);
    heads.FieldByNameZv("BookingRecId")->SetAsInteger(stay);
    heads.FieldByNameZv("BookingType")->SetAsInteger(kEMKindHotel);
    heads.FieldByNameZv("InvoiceDate")->SetAsFloat(stayFrom);
    heads.FieldByNameZv("Customer")->SetAsString(guest);
    heads.FieldByNameZv("PosInvoiceNumber")->SetAsString("1001");
    // The invoice has a single line, so its total is that line's amount, 2 times the price.
    // Another line would have to be added in here.
    heads.FieldByNameZv("TotalAmount")->SetAsFloat(quantity * price);
    heads.Post();
    const int32_t head = heads.FieldByNameZv("RecordId")->AsInteger();
    lines.Insert();
    lines.FieldByNameZv("ItemCode")->SetAsString(kBreakfast);
    lines.FieldByNameZv("Quantity")->SetAsFloat(quantity);
    lines.FieldByNameZv("ItemPriceWithTax")->SetAsFloat(price);
    lines.Post();
    // The link is undone while both tables exist. lines was declared after heads and is destroyed
    // before it, so heads would otherwise be left pointing at a table that is gone.
    heads.ActiveDetail(nullptr);
    // The table still stands on the line posted above. It can be marked only now, because the
    // head's id did not exist when the line was written.
    sold.Edit();
    sold.FieldByNameZv("InvoiceStatus")->SetAsInteger(kEMSaleLineUnpostedPosInvoice);
    sold.FieldByNameZv("SoHeadRecId")->SetAsInteger(head);
    sold.Post();
  });
}

}  // namespace zv
