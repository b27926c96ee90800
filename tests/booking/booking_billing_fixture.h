// The billing tests of events and courses: an owner SALIR with a hall group HALL priced JUNE in
// June and JULY in July (VAT 24%), customers, an event booking V1 of customer 1001 from 29 June to
// 2 July, writers of resource bookings, price rows, participants and sale lines, and the invoice
// service of the test's database.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booking/invoice_service.h"
#include "foundation/integer_list.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_sale_lines.h"
#include "tables/em/em_booking_periods.h"
#include "tests/booking/hotel_rows.h"
#include "tests/support/raised_message.h"
#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {

using zv::test::RaisedMessage;

// Builds on PriceTest, whose set-up it extends and whose database db_ it works on. The writers put
// rows straight into the tables, and those that return an int32_t return the RecordId of the row
// written, which other helpers and the service take as a key. A derived fixture that overrides
// SetUp must call this one first, because owner_, booking_ and service_ are filled there.
class BillingTest : public PriceTest {
protected:
  void SetUp() override {
    PriceTest::SetUp();
    Vat24();
    Rate("EUR", 150);
    Item("JUNE", 9000, 3000, 0, "", "S24");
    Item("JULY", 12400, 4000, 0, "", "S24");
    // Group and PriceRow write owner_ into their rows, so it must be filled before them; otherwise
    // they would carry 0 instead of SALIR's id.
    owner_ = Owner("SALIR");
    Group("HALL", true);
    // The two ranges meet at the month end without gap or overlap. V1 crosses it: 29 and 30 June
    // fall in the JUNE row, 1 and 2 July in the JULY row.
    PriceRow("HALL", "JUNE", Day(2026, 6, 1), Day(2026, 6, 30));
    PriceRow("HALL", "JULY", Day(2026, 7, 1), Day(2026, 7, 31));
    Customer("1001", "Ferðafélagið");
    Type("V", kEMKindEvent, "V");
    Type("N", kEMKindSeminar, "N");
    booking_ = Event("V1", "1001");
    service_ = std::make_unique<TEMInvoiceServiceTableImpl>(*db_);
  }
  void TearDown() override {
    // The service was built on *db_, so it is dropped before the base class takes down its own
    // set-up.
    service_.reset();
    PriceTest::TearDown();
  }

  // The number doubles as the name. Groups, price rows and resource bookings refer to the owner by
  // the id returned here, while Event refers to it by its number.
  int32_t Owner(const char* number) {
    _TTableEMResourceGroupOwner t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString(number);
    t.FieldByNameZv("Name")->SetAsString(number);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // Works in two steps: the group is made under owner_ with the whole-day price method, then
  // changed through the callback, which sets the description (\"Salur HALL\" for HALL) and whether
  // the period is shown on the invoice.
  void Group(const char* code, bool periodOnInvoice) {
    ResourceGroup(code, owner_, kEMPricePerWholeDay);
    ChangeRoomType(*db_, code, owner_, [&](TzvTable& t) {
      t.FieldByNameZv("Description")->SetAsString(std::string("Salur ") + code);
      t.FieldByNameZv("DatePeriodOnInvoice")->SetAsBoolean(periodOnInvoice);
    });
  }
  void PriceRow(const char* group, const char* item, double from, double to) {
    // This is the database's shared table, not a local one as in the other writers: it is neither
    // opened nor closed here, and the insert moves it off whatever row it stood on.
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCEPRICES);
    t.Insert();
    t.FieldByNameZv("GroupID")->SetAsString(group);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner_);
    t.FieldByNameZv("ItemCode")->SetAsString(item);
    t.FieldByNameZv("DateFrom")->SetAsFloat(from);
    t.FieldByNameZv("DateTo")->SetAsFloat(to);
    t.Post();
  }
  void Customer(const char* number, const char* name) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(name);
    t.Post();
  }
  // A booking of the kind for the customer on the owner SALIR, as given (rules off).
  int32_t Event(const std::string& number, const std::string& customer, int32_t kind = kEMKindEvent,
                const std::string& course = "", const std::string& currency = "", double rate = 1.0) {
    _TTableEMBooking t(db_.get());
    // The kind is given to the table object before Open and again to the row's own field below;
    // the two must agree.
    t.BookingType = kind;
    t.Open();
    t.Insert();
    // Set after Insert, so the insert itself still runs as usual and only the assignments that
    // follow skip the field-change rules. SaleLine sets it before Insert.
    t.SkipDoFieldChange = true;
    t.Obj().BookingNumber->SetAsString(number);
    t.Obj().Name->SetAsString("Bókun " + number);
    t.Obj().BookingType->SetAsInteger(kind);
    t.Obj().ArCustNumber->SetAsString(customer);
    t.Obj().MasterResourceGroupOwnerNumber->SetAsString("SALIR");
    t.Obj().Courses->SetAsString(course);
    // Every booking gets the fixture's one period, the same that Reserve uses, so a resource
    // booking always covers its booking exactly.
    t.Obj().DateFrom->SetAsFloat(from_);
    t.Obj().DateTo->SetAsFloat(to_);
    t.Obj().CurrencyCode->SetAsString(currency);
    t.Obj().Exchange->SetAsFloat(rate);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // A resource booking of the group (or of one resource of it) on the booking; answers its id.
  int32_t Reserve(const std::string& booking, const char* group, int32_t count, const char* resource = "",
                  bool byHand = false) {
    _TTableEMResourceBooking t(db_.get());
    // Fixed to the event kind, whatever the kind of the booking named.
    t.BookingType = kEMKindEvent;
    t.Open();
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(booking);
    t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(owner_);
    t.FieldByNameZv("GroupId")->SetAsString(group);
    t.FieldByNameZv("ResourceCode")->SetAsString(resource);
    t.FieldByNameZv("DateFrom")->SetAsFloat(from_);
    t.FieldByNameZv("DateTo")->SetAsFloat(to_);
    t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(count);
    // Assigned last, so that no earlier assignment, such as the dates or the count, can alter the
    // mark that the price was set by hand.
    t.FieldByNameZv("PriceManuallyChanged")->SetAsBoolean(byHand);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // A price row of a resource booking, as given.
  int32_t BookingPrice(int32_t resourceBooking, const char* item, double priceWithTax, double from, double to) {
    // The row is always tied to V1, so resourceBooking should be one of V1's. The net price is
    // worked out at 24% and not rounded here: 12400 gives 10000, 9000 gives about 7258.06. With an
    // exchange rate of 1 the currency amounts equal the others.
    _TTableEMResourceBookingPrices t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString("V1");
    t.FieldByNameZv("ResourceBookingRecID")->SetAsInteger(resourceBooking);
    t.FieldByNameZv("ItemCode")->SetAsString(item);
    t.FieldByNameZv("PriceWithoutTax")->SetAsFloat(priceWithTax / 1.24);
    t.FieldByNameZv("PriceWithTax")->SetAsFloat(priceWithTax);
    t.FieldByNameZv("CurAmountWithoutTax")->SetAsFloat(priceWithTax / 1.24);
    t.FieldByNameZv("CurAmountWithTax")->SetAsFloat(priceWithTax);
    t.FieldByNameZv("DateFrom")->SetAsFloat(from);
    t.FieldByNameZv("DateTo")->SetAsFloat(to);
    t.FieldByNameZv("Exchange")->SetAsFloat(1);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  std::string BookingPriceItem(int32_t id) {
    _TTableEMResourceBookingPrices t(db_.get());
    t.Open();
    t.SetIndexNumber(0);
    // Index 0 finds the row by its RecordId. A missing row gives \"?\", which a test can tell from
    // a row whose item code is empty.
    return t.Findkey({Variant(id)}) ? t.FieldByNameZv("ItemCode")->AsString() : "?";
  }
  // A participant of the booking, posted without the table's rules.
  int32_t Participant(int32_t booking, const std::string& name, int32_t personType, const std::string& number,
                      int32_t payerType = kEMPayerParticipant, const std::string& payer = "", int32_t status = 0,
                      const std::function<void(TzvTable&)>& more = {}) {
    _TTableEMParticipants t(db_.get());
    t.BookingType = kEMKindSeminar;
    t.Open();
    t.Insert();
    t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(booking);
    t.FieldByNameZv("ParticipantName")->SetAsString(name);
    t.FieldByNameZv("ParticipantsType")->SetAsInteger(personType);
    t.FieldByNameZv("Participants")->SetAsString(number);
    t.FieldByNameZv("PayerType")->SetAsInteger(payerType);
    t.FieldByNameZv("PayerNumber")->SetAsString(payer);
    t.FieldByNameZv("BookingStatus")->SetAsInteger(status);
    // Runs after the named fields are set and before the post, so it can add fields or override
    // any of them. Without the check, the empty default would throw when called.
    if (more) more(t);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }

  // SaleLines fills this by position, so the members must keep the order of its list; swapping two
  // of the same type would still compile and give wrong values.
  struct TSaleLine {
    int32_t Id;
    std::string Item, Description, Customer, SalesPerson, Currency;
    double Quantity, Price, PriceWithTax, ForeignWithTax, Percent, DiscountWithTax, From, To;
    int32_t Origin, Head, Line, Participant, Status, SoHead;
    bool Included;
  };
  // Reads the whole table and keeps the rows of the booking, in the order of the index the table
  // opens with. The rows are copies, valid after the table is gone; a booking without lines gives
  // an empty vector.
  std::vector<TSaleLine> SaleLines(int32_t booking) {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    std::vector<TSaleLine> rows;
    auto f = [&](const char* name) { return t.FieldByNameZv(name)->AsFloat(); };
    auto i = [&](const char* name) { return t.FieldByNameZv(name)->AsInteger(); };
    auto s = [&](const char* name) { return t.FieldByNameZv(name)->AsString(); };
    for (t.First(); !t.Eof(); t.Next())
      if (i("BookingRecordId") == booking)
        rows.push_back({i("RecordId"), s("ItemCode"), s("ItemDescription"), _BOff_(s("Customer")), s("SalesPerson"),
                        s("CurrencyCode"), f("Quantity"), f("ItemPrice"), f("ItemPriceWithTax"),
                        f("ItemPriceForeignWithTax"), f("ItemDiscountPercent"), f("ItemDiscountWithTax"),
                        f("DateFrom"), f("DateTo"), i("Origin"), i("OriginHeadID"), i("OriginLineID"),
                        i("ParticipantRecordID"), i("InvoiceStatus"), i("SoHeadRecId"), t.FieldByNameZv("IncludedInPrice")->AsBoolean()});
    return rows;
  }
  // A sale line of the booking, as given (rules off); answers its id.
  int32_t SaleLine(int32_t booking, const std::function<void(TzvTable&)>& fill) {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    t.SkipDoFieldChange = true;
    t.Insert();
    t.FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
    // The booking id is already set, so the callback only adds the rest, though it could replace
    // it. It is called unchecked: an empty function would throw.
    fill(t);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // A null list counts as empty. The ids are copied and the list stays the caller's, so the result
  // outlives it.
  static std::vector<int32_t> Ids(const TIntegerList* list) {
    std::vector<int32_t> ids;
    if (list != nullptr)
      for (int i = 0; i < list->Count(); ++i) ids.push_back(list->GetItem(i));
    return ids;
  }

  // From 14:00 on 29 June to 10:00 on 2 July: three nights, but four calendar days. Both are set
  // at construction, before SetUp calls Event.
  const double from_ = Day(2026, 6, 29, 14), to_ = Day(2026, 7, 2, 10);
  int32_t owner_ = 0;
  int32_t booking_ = 0;
  std::unique_ptr<TEMInvoiceServiceTableImpl> service_;
};

}  // namespace zv::testing
