// Hotel bookings billed from their sale lines: the unbilled lines of a booking or of one room (with
// the rooms its party moved from) gathered into invoice lines, written as a sales head with its
// lines or as a point-of-sale invoice, and every line billed marked with the document, all in one
// transaction.
#include <cmath>
#include <functional>

#include "booking/booking_settings.h"
#include "booking/invoice_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "engine/other_user_refusals.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_register_invoices.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

using namespace rbrow;

namespace {

// Settings.
constexpr int32_t kDefaultSalesPerson = 24912;        // "EM-DEFAULTSALESPERSONNUMBER"
constexpr int32_t kSummarizeItems = 25750;            // "EM-SUMMARIZEITEMSFORINVOICE"
constexpr int32_t kShowDatePeriod = 25751;            // "EM-SHOWHOTELDATEPERIODONINVOICE"
constexpr int32_t kShowRoomNumber = 25752;            // "EM-SHOWROOMNUMBERONINVOICE"
constexpr int32_t kRoomInReference = 25774;           // "EM-ROOMNUMBERALSOININVOICEREFERENCE"

// Both invoice methods pass this number to FindBooking along with the booking number.
constexpr int32_t kHotelInvoicesMissingBooking = 3027075;

std::string HotelInvoicesDateText(double v) { return FormatDateTime("ddddd", v); }

// The booking's values both invoices start from.
struct TInvoicedBooking {
  // Values are copied out of the booking row once, so they stay the same while other tables are
  // opened, searched and posted. Exchange starts at 1 because it later serves as a divisor.
  int32_t RecordId = 0, Type = 0;
  std::string Number, Description, Name, Customer, OwnerNumber, CurrencyCode;
  double Exchange = 1, Discount = 0;
};

// Reads the row the booking table stands on, so the caller must have found, and here also locked,
// the booking first. Blank currency and zero exchange are replaced here, and the code further on
// relies on that.
TInvoicedBooking ReadBooking(TzvDefaultDatabase& db, TzvTable& b) {
  TInvoicedBooking r;
  r.RecordId = I(b, "RecordId");
  r.Type = I(b, "BookingType");
  r.Number = S(b, "BookingNumber");
  r.Description = S(b, "Description");
  r.Name = S(b, "Name");
  r.Customer = S(b, "ArCustNumber");
  r.OwnerNumber = S(b, "MasterResourceGroupOwnerNumber");
  r.CurrencyCode = S(b, "CurrencyCode");
  if (r.CurrencyCode.empty()) r.CurrencyCode = LocalCurrency(db);
  r.Exchange = D(b, "Exchange");
  // GetHotelBookingInvoiceLines divides each line's exchange by this value, so zero must not get
  // past this point.
  if (r.Exchange == 0) r.Exchange = 1;
  r.Discount = D(b, "Discount");
  return r;
}

// The user's own sales person number wins; the setting is read only when the user has none.
std::string HotelInvoicesSalesPerson(TzvDefaultDatabase& db) {
  const std::string own = UserSalesPersonNumber(db);
  return own.empty() ? db.GetGeCtrlString(kDefaultSalesPerson) : own;
}

// With the setting at 1, booking 5001 and room 12 give "5001-12". With any other setting, or with
// no room, the reference is just "5001".
std::string Reference(TzvDefaultDatabase& db, const std::string& bookingNumber, const std::string& room) {
  if (db.GetGeCtrlNumber(kRoomInReference) == 1 && !room.empty()) return Format("%s-%s", {bookingNumber, room});
  return bookingNumber;
}

// The owner number is looked up together with the owner type that belongs to the booking's type.
// The id found becomes part of the key used to follow room moves.
int32_t HotelIdOf(TzvDefaultDatabase& db, const TInvoicedBooking& booking) {
  return GetEMMasterResourceGroupOwnerId(db, booking.OwnerNumber, TEMInvoiceServiceTableImpl::GetOwnerType(booking.Type),
                                         false);
}

// The text under a sales line of a room: the room and the period as the settings ask.
std::string RoomLineText(TzvDefaultDatabase& db, const TInvoiceLine& line, int32_t bookingType) {
  std::string text;
  // The room is named only when its setting is 1, the line carries a resource code and the booking
  // is of the hotel kind.
  if (db.GetGeCtrlNumber(kShowRoomNumber) == 1 && !line.ResourceCode.empty() && bookingType == kEMKindHotel)
    text = zvFormatString("Herbergi %s", {line.ResourceCode}, 3030435);
  // A period needs both ends; a line with either date at zero gets no period.
  if (db.GetGeCtrlNumber(kShowDatePeriod) == 1 && line.DateFrom != 0 && line.DateTo != 0) {
    // The separator is added only after a room text, so a period standing alone does not begin
    // with a comma.
    if (!text.empty()) text += ",  ";
    text += Format("%s - %s", {HotelInvoicesDateText(line.DateFrom), HotelInvoicesDateText(line.DateTo)});
  }
  // An empty answer means there is nothing to show, and the caller then leaves the memo field
  // untouched.
  return text;
}

using THotelLinesRequest = TEMInvoiceServiceTableImpl::THotelInvoiceLinesRequest;

// What both invoices gather: the booking's lines (one room's with its earlier rooms, or all), the
// kinds asked for, marked with the document and status.
THotelLinesRequest HotelInvoiceLinesRequest(TzvDefaultDatabase& db, const TInvoicedBooking& booking,
                                            const std::string& room, int32_t documentRecId, bool included,
                                            bool notIncluded, int32_t invoiceStatus) {
  // Customer and Origin keep the request's own defaults here. CreateHotelInvoice sets both
  // afterwards, while CreateZvPosInvoice uses the request as it is.
  THotelLinesRequest request;
  request.BookingRecId = booking.RecordId;
  request.Room = room;
  request.DocumentRecId = documentRecId;
  request.BookingNumber = booking.Number;
  request.HotelId = HotelIdOf(db, booking);
  request.Included = included;
  request.NotIncluded = notIncluded;
  request.InvoiceStatus = invoiceStatus;
  request.CurrencyCode = booking.CurrencyCode;
  request.Exchange = booking.Exchange;
  return request;
}

// One gathered line as a document line takes it: the foreign price with tax when the line is in a
// foreign currency and the document is not in the local one, else the local price with tax.
struct THotelInvoiceLinePrice {
  bool Foreign = false;
  double WithTax = 0;
};

// Gathers the request's lines and hands each to the writer, item codes in ascending order, with
// the price the document takes. Answers whether anything was gathered (lines marked but written
// by no writer count: a stay fee billed with its stay).
bool WriteHotelInvoiceLines(TEMInvoiceServiceTableImpl& service, const THotelLinesRequest& request,
                            bool localDocument,
                            const std::function<void(const TInvoiceLine&, const THotelInvoiceLinePrice&)>& write) {
  TzvDefaultDatabase& db = service.GetDatabase();
  // Gathering also marks the sale lines, so every mark is already posted before the first document
  // line is written. Both steps therefore have to run inside the caller's transaction.
  const std::unique_ptr<TInvoiceLines> gathered = service.GetHotelBookingInvoiceLines(request);
  for (int i = 0; i < gathered->Count(); ++i) {
    for (const auto& line : gathered->GetInvoiceLines(i)) {
      // A line in foreign currency gives its foreign price to a foreign document, but its local
      // price to a document in local currency. A line in local currency gives its local price
      // either way.
      const bool foreign = IsForeignCurrency(db, line->CurrencyCode) && !localDocument;
      write(*line, {foreign, foreign ? line->ItemPriceForeignWithTax : line->ItemPriceWithTax});
    }
  }
  return gathered->Count() > 0;
}

}  // namespace

// Works through a list of rooms, starting with the requested one. Each pass gathers and marks the
// unbilled sale lines of one room, then queues the rooms its stays were moved from. For example,
// if the party went from 310 to 205 to 101, a request for 101 gathers 101, then 205, then 310. An
// empty room takes the lines of the whole booking in one range.
std::unique_ptr<TInvoiceLines> TEMInvoiceServiceTableImpl::GetHotelBookingInvoiceLines(
    const THotelInvoiceLinesRequest& request) {
  auto result = std::make_unique<TInvoiceLines>();
  // Set before the first AddItem, so all the lines are added under the same setting.
  result->SetSummarizeItem(fDb.GetGeCtrlNumber(kSummarizeItems) == 1);
  TzvTable& lines = Table(TTable::SaleLines);
  // Two cursors on the same table: one walks the chain of stays while the other looks up earlier
  // stays by record id. With a single cursor, each lookup would lose the walk's place.
  _TTableEMHotelroomUsage stays(&fDb), earlier(&fDb);
  stays.Open();
  stays.SetIndexNumber(kEMHotelroomUsageByRoomChain);
  earlier.Open();
  earlier.SetIndexNumber(_TTableEMHotelroomUsage::kByRecordId);

  // Rooms already gathered and rooms still waiting. The first list is what ends the work when a
  // party moved back to a room it had left.
  std::vector<std::string> done, toDo;
  auto isDone = [&](const std::string& room) {
    for (const std::string& d : done)
      if (StringMin(d, room) == 0) return true;
    return false;
  };
  std::string room = request.Room;
  // The filter gets the same _BOff_ treatment as each line's customer below, so the two compare
  // alike.
  const std::string customerFilter = _BOff_(request.Customer);
  for (;;) {
    {
      TzvTableState state(lines);
      if (!room.empty())
        state.Index(kEMSaleLinesByBooking)
            .Range({Variant(request.BookingRecId), Variant(room)}, {Variant(request.BookingRecId), Variant(room)});
      else
        state.Index(kEMSaleLinesByBooking).Range({Variant(request.BookingRecId)}, {Variant(request.BookingRecId)});
      for (lines.First(); !lines.Eof(); lines.Next()) {
        const std::string customer = _BOff_(S(lines, "Customer"));
        // A line is passed over only when both sides name a customer and they differ. A line
        // without a customer is taken for any customer, and an empty filter takes the lines of all
        // customers.
        if (!customer.empty() && !customerFilter.empty() && StringMin(customer, customerFilter) != 0) continue;
        // The value kEverySaleLineOrigin switches this filter off; any other value must match the
        // line's origin exactly.
        if (request.Origin != kEverySaleLineOrigin && I(lines, "Origin") != request.Origin) continue;
        // The line's rate relative to the document's rate: 150 on the line and 150 on the document
        // give 1, while 150 against 1 gives 150.
        const double exchange = D(lines, "Exchange") / request.Exchange;
        // Lines that already have an invoice are left out and keep the document they are marked
        // with.
        if (InvoiceExists(lines)) continue;
        const bool included = B(lines, "IncludedInPrice");
        // Each line answers to just one of the two switches, chosen by its own IncludedInPrice.
        // With both switches off nothing is gathered.
        if (included ? !request.Included : !request.NotIncluded) continue;
        // The values are taken before the row is edited. The discount percent comes from
        // BilledDiscountPercent and not straight from a field of the row.
        result->AddItem({.ItemCode = S(lines, "ItemCode"),
                         .ItemDescription = S(lines, "ItemDescription"),
                         .Quantity = D(lines, "Quantity"),
                         .ItemPrice = D(lines, "ItemPrice"),
                         .ItemPriceWithTax = D(lines, "ItemPriceWithTax"),
                         .ItemPriceForeign = D(lines, "ItemPriceForeign"),
                         .ItemPriceForeignWithTax = D(lines, "ItemPriceForeignWithTax"),
                         .ItemDiscount = D(lines, "ItemDiscount"),
                         .ItemDiscountWithTax = D(lines, "ItemDiscountWithTax"),
                         .ItemDiscountPercent = BilledDiscountPercent(fDb, lines),
                         .DateFrom = D(lines, "DateFrom"),
                         .DateTo = D(lines, "DateTo"),
                         .ResourceCode = S(lines, "ResourceCode"),
                         .CurrencyCode = S(lines, "CurrencyCode"),
                         .Exchange = exchange});
        // Marks the line with the document and status in the same pass that gathers it. The
        // document's head must therefore be posted beforehand, so that its record id exists.
        lines.Edit();
        SetI(lines, "SoHeadRecId", request.DocumentRecId);
        SetI(lines, "InvoiceStatus", request.InvoiceStatus);
        lines.Post();
      }
    }
    // Noted before the moves are followed, so a stay that leads back to this same room is not
    // queued again.
    done.push_back(room);

    // The rooms the party moved from: each stay of this room that was moved here names the stay
    // it came from.
    stays.FindNearest({Variant(request.BookingNumber), Variant(request.HotelId), Variant(room), Variant(1)}, true);
    // The search begins at previous stay 1, which leaves out stays of this room that were not
    // moved from another one.
    for (; !stays.Eof(); stays.Next()) {
      // The stays follow the order of the chain index, so the first one with another booking,
      // hotel or room, or without a previous stay, ends the walk.
      if (StringMin(S(stays, "BookingNumber"), request.BookingNumber) != 0 || I(stays, "HotelId") != request.HotelId ||
          StringMin(S(stays, "RoomNumber"), room) != 0 || I(stays, "PrevRoomRecId") <= 0)
        break;
      const int32_t previous = I(stays, "PrevRoomRecId");
      // A broken chain stops the whole invoice, since going on would leave the earlier room's
      // lines unbilled without anyone being told.
      if (!earlier.Findkey({Variant(previous)}))
        throw EInvoiceServiceException(
            zvFormatString("Fann ekki herbergisnotkunarfærslu númer %s", {std::to_string(previous)}, 3028050));
      const std::string from = S(earlier, "RoomNumber");
      if (!isDone(from)) toDo.push_back(from);
    }
    // No room is waiting, so the chain has been followed to its end.
    if (toDo.empty()) break;
    room = toDo.back();
    toDo.pop_back();
    // A room listed twice before it was reached is gathered once.
    while (isDone(room)) {
      // Only rooms already gathered were left. If 205 was queued twice, for example, the second
      // one is dropped here and the work is finished.
      if (toDo.empty()) return result;
      room = toDo.back();
      toDo.pop_back();
    }
  }
  return result;
}

// Posts the sales head first to get its id, gathers and marks the sale lines with that id, and
// writes the order lines under the head. If nothing was gathered, the head is deleted again.
// Answers the head's record id, or -1 when there was nothing to bill.
int32_t TEMInvoiceServiceTableImpl::CreateHotelInvoice(const std::string& bookingNumber,
                                                       bool includeIncludedInPriceRecords,
                                                       bool includeNotIncludedInPriceRecords,
                                                       const std::string& ResourceCode, const std::string& Customer,
                                                       int32_t onlyBookingSaleLineOrigin) {
  int32_t result = -1;
  RunInTransaction(&fDb, [&] {
    _TTableSoLine lines(&fDb);
    // The writer below sets each price from the booking's sale line.
    lines.fFindNewPrices = false;
    _TTableSoHead head(&fDb);
    head.SetWorkingSalesType(_cbSOSalesOrder);
    head.DoNotGetInvoiceNumber = true;
    lines.Open();
    head.Open();
    // The writer puts the room and period text in this field, so it is made active before any line
    // is inserted.
    lines.FieldByNameZv("MemoText")->SetActive(true);
    // The booking is locked before it is read, so the values copied are those that hold under the
    // lock.
    const TInvoicedBooking booking =
        ReadBooking(fDb, LockedForInvoice(FindBooking(bookingNumber, kHotelInvoicesMissingBooking)));

    const std::string salesPerson = HotelInvoicesSalesPerson(fDb);
    std::string customer = booking.Customer;
    // The booking's customer comes first, then the one the caller gave, and last the default
    // customer from the settings.
    if (_BOff_(customer).empty()) customer = Customer;
    if (_BOff_(customer).empty()) customer = fDb.GetGeCtrlString(kEmDefaultArCustomerNumber);
    std::string name = booking.Name;
    if (!includeIncludedInPriceRecords && includeNotIncludedInPriceRecords) {
      // Extras alone go to the default customer when there is one, under the customer's name.
      const std::string extras = fDb.GetGeCtrlString(kEmDefaultArCustomerNumber);
      // Without a default customer the one chosen above stays. The name is then looked up in
      // either case, replacing the booking's name.
      if (!extras.empty()) customer = extras;
      name = CustomerName(fDb, customer);
    }

    // The lines are tied to the head before it is inserted and stay tied until the document is
    // finished.
    head.ActiveDetail(&lines);
    head.Insert();
    SOHeadObject& h = head.Obj();
    h.SalesType->SetAsInteger(_cbSOSalesOrder);
    h.Origin->SetAsInteger(_cbOriginBookingSystem);
    head.OKToCreateEmptyRecord = _BOff_(booking.Customer).empty();
    h.Reference->SetAsString(Reference(fDb, booking.Number, ResourceCode));
    // The existence check comes first because it also brings the shared owner table to the row
    // whose Dim1 is read next.
    if (Dim1Visible(fDb) && EMResourceGroupOwnerExists(fDb, booking.OwnerNumber, false))
      h.Dim1->SetAsString(fDb.SharedTable(IDTABLEEMRESOURCEGROUPOwner).FieldByNameZv("Dim1")->AsString());
    // The heading text belongs to a bill for the room charges; a bill for extras alone gets none.
    // Booking 5001 with a description and room 12 gives three lines of text, and each missing part
    // drops its line.
    if (includeIncludedInPriceRecords) {
      std::string text = zvFormatString("Bókun %s", {booking.Number}, 3030432);
      if (!booking.Description.empty())
        text += "\n" + zvFormatString("Tilvísun %s", {booking.Description}, 3030433);
      if (!ResourceCode.empty() && booking.Type == kEMKindHotel)
        text += "\n" + zvFormatString("Herbergi %s", {ResourceCode}, 3030434);
      // A text the sales type gives its new heads is kept.
      TzvField* text1 = head.FieldByNameZv("Text1");
      if (text1->AsString().empty()) text1->SetAsString(text);
    }
    h.PriceGroup->SetAsInteger(0);
    h.Customer->SetAsString(_BOff_(customer));
    // Written after the customer, so the name chosen above is the one that stands.
    h.CName->SetAsString(name);
    h.HStatus->SetAsInteger(0);
    h.SalesPerson->SetAsString(salesPerson);
    h.InvoiceDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
    h.DiscountPercent->SetAsFloat(booking.Discount);
    h.Exchange->SetAsFloat(booking.Exchange);
    // The head is posted before gathering because its record id is what the sale lines are marked
    // with.
    head.Post();
    const int32_t headId = h.RecordId->AsInteger();

    THotelLinesRequest request = HotelInvoiceLinesRequest(fDb, booking, ResourceCode, headId, includeIncludedInPriceRecords,
                                                          includeNotIncludedInPriceRecords, kEMSaleLineUnpostedInvoice);
    // This is the customer the caller asked for, not the one the head ended up with. When the
    // caller gave none, lines of all customers are billed on this head.
    request.Customer = Customer;
    request.Origin = onlyBookingSaleLineOrigin;
    // ItemCodeExists brings this shared table to the item's row, and the writer reads the item
    // class from there right after the check.
    TzvTable& items = fDb.SharedTable(IDTABLEINITEMS);
    SOLineObject& o = lines.Obj();
    const bool gathered = WriteHotelInvoiceLines(
        *this, request, IsLocalCurrency(fDb, h.CurrencyCode->AsString()),
        [&](const TInvoiceLine& line, const THotelInvoiceLinePrice& price) {
          // A stay fee's line comes with the stay item's own line.
          if (ItemCodeExists(fDb, line.ItemCode, false) && I(items, "ItemClass") == _cbHotelStayFeeItem) return;
          // The item code goes in before the description, price and discount, so the values of the
          // booking's line are the ones that stand.
          lines.Insert();
          o.HeadId->SetAsInteger(headId);
          o.ItemCode->SetAsString(line.ItemCode);
          o.ItemDescription->SetAsString(line.ItemDescription);
          (price.Foreign ? o.UnitPriceForeignWithTax : o.UnitPriceWithTax)->SetAsFloat(price.WithTax);
          o.Quantity->SetAsFloat(line.Quantity);
          o.DiscountPercent->SetAsFloat(line.ItemDiscountPercent);
          const std::string text = RoomLineText(fDb, line, booking.Type);
          if (!text.empty()) lines.FieldByNameZv("MemoText")->SetAsString(text);
          lines.Post();
        });

    if (gathered) {
      // Checked only after all the lines are posted. A total of -5000 makes the order a credit
      // sale, while zero or more leaves its type alone.
      if (h.TotalAmount->AsFloat() < 0) {
        head.Edit();
        h.TypeOfSalesOrder->SetAsInteger(_cbCreditSale);
        head.Post();
      }
      result = headId;
    } else {
      // Nothing gathered also means no sale line was marked with this id, so the empty head can go
      // without leaving references behind.
      head.Delete();
    }
    head.ActiveDetail(nullptr);
  });
  return result;
}

// Follows the same path as CreateHotelInvoice but writes point-of-sale tables, has no customer or
// origin filter, and adds up the totals itself. The head is posted for its id, the lines are
// gathered and written, and then the head is found again to take the totals. Answers the record
// id, or -1 when nothing was gathered.
int32_t TEMInvoiceServiceTableImpl::CreateZvPosInvoice(const std::string& bookingNumber,
                                                       bool includeIncludedInPriceRecords,
                                                       bool includeNotIncludedInPriceRecords,
                                                       const std::string& ResourceCode) {
  int32_t result = -1;
  RunInTransaction(&fDb, [&] {
    const TInvoicedBooking booking =
        ReadBooking(fDb, LockedForInvoice(FindBooking(bookingNumber, kHotelInvoicesMissingBooking)));
    const std::string salesPerson = HotelInvoicesSalesPerson(fDb);
    std::string customer = booking.Customer;
    if (customer.empty()) customer = fDb.GetGeCtrlString(kEmDefaultArCustomerNumber);
    std::string name = booking.Name;
    if (!includeIncludedInPriceRecords && includeNotIncludedInPriceRecords) {
      customer = fDb.GetGeCtrlString(kEmDefaultArCustomerNumber);
      name = CustomerName(fDb, customer);
    }

    _TTableEMInvoices head(&fDb);
    _TTableEMInvoiceLines lines(&fDb);
    head.Open();
    lines.Open();
    head.ActiveDetail(&lines);
    head.Insert();
    SetS(head, "BookingNumber", booking.Number);
    SetS(head, "BookingName", name);
    SetS(head, "BookingReference", booking.Description);
    SetI(head, "SalesType", 0);
    SetI(head, "BookingType", kEMKindHotel);
    head.FieldByNameZv("InvoiceForRooms")->SetAsBoolean(includeIncludedInPriceRecords);
    head.FieldByNameZv("InvoiceForExtras")->SetAsBoolean(includeNotIncludedInPriceRecords);
    head.FieldByNameZv("IsSingleRoomInvoice")->SetAsBoolean(!ResourceCode.empty());
    SetS(head, "RoomId", ResourceCode);
    SetI(head, "BookingRecId", booking.RecordId);
    // Cuts off the time of day, so the invoice date is a whole day: 45123.75 becomes 45123.
    const double today = std::trunc(LocalNow());
    SetD(head, "InvoiceDate", today);
    SetI(head, "Origin", _cbOriginBookingSystem);  // its sales invoice's origin
    head.FieldByNameZv("Posted")->SetAsBoolean(false);
    SetS(head, "Reference", Reference(fDb, booking.Number, ResourceCode));
    // Only a bill that covers the room charges gets this heading, and the room is named only when
    // a single room is billed.
    if (includeIncludedInPriceRecords)
      SetS(head, "HeaderText1",
           ResourceCode.empty()
               ? zvFormatString("Bókun %s\rTilvísun %s", {booking.Number, booking.Description}, 3027680)
               : zvFormatString("Bókun %s\rTilvísun %s\rHerbergi %s",
                                {booking.Number, booking.Description, ResourceCode}, 3027679));
    SetS(head, "Customer", customer);
    SetS(head, "CName", name);
    SetS(head, "SalesPerson", salesPerson);
    SetD(head, "InvoiceDate", today);
    SetD(head, "Exchange", booking.Exchange);
    // Posted now because both the invoice lines and the marks on the sale lines need the head's
    // record id.
    head.Post();
    const int32_t invoiceId = I(head, "RecordId");

    double total = 0, foreignTotal = 0;
    int32_t sequence = 0;  // the lines' numbers under the new head (the key takes head and number)
    // This writer has no exception for stay fees: each gathered line becomes an invoice line.
    const bool gathered = WriteHotelInvoiceLines(
        *this,
        HotelInvoiceLinesRequest(fDb, booking, ResourceCode, invoiceId, includeIncludedInPriceRecords,
                                 includeNotIncludedInPriceRecords, kEMSaleLineUnpostedPosInvoice),
        IsLocalCurrency(fDb, S(head, "CurrencyCode")), [&](const TInvoiceLine& line, const THotelInvoiceLinePrice& price) {
          lines.Insert();
          SetI(lines, "HeadId", invoiceId);
          SetI(lines, "SequenceNumber", ++sequence);
          SetS(lines, "ItemCode", line.ItemCode);
          SetD(lines, "Quantity", line.Quantity);
          SetD(lines, "ItemDiscountPercent", line.ItemDiscountPercent);
          SetD(lines, "ItemDiscountWithTax", line.ItemDiscountWithTax);
          SetD(lines, "ItemDiscount", line.ItemDiscount);
          // Only the price in the document's terms is set here. The totals below read both price
          // fields back from the posted row.
          SetD(lines, price.Foreign ? "ItemPriceForeignWithTax" : "ItemPriceWithTax", price.WithTax);
          lines.Post();
          // The part of the price that is charged: quantity 2 with a 10 percent discount gives 2 *
          // 0.9 = 1.8, so a price of 10000 adds 18000 to the total.
          const double share = D(lines, "Quantity") * (1 - D(lines, "ItemDiscountPercent") / 100);
          total += D(lines, "ItemPriceWithTax") * share;
          foreignTotal += D(lines, "ItemPriceForeignWithTax") * share;
        });
    head.ActiveDetail(nullptr);

    // The totals are known only once the lines are written, so the head is found again by its id
    // and edited a second time.
    head.SetIndexNumber(_TTableEMInvoices::kByRecordId);
    if (head.Findkey({Variant(invoiceId)})) {
      head.Edit();
      SetD(head, "TotalAmount", total);
      SetD(head, "TotalCurAmount", foreignTotal);
      head.Post();
    }
    if (gathered) {
      result = invoiceId;
    } else {
      // Removes the head found again just above, so a booking with nothing to bill leaves no empty
      // invoice.
      head.Delete();
    }
  });
  return result;
}

}  // namespace zv
