// The invoice service's frame: its tables, the invoice line containers, whether a sale line is
// billed and the invoicing policy the front desk asks at new bookings, check-in and check-out.
#include "booking/invoice_service.h"

#include <algorithm>

#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/base/lock_until_commit.h"
#include "foundation/amounts.h"
#include "foundation/integer_list.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/sales_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
#include "tables/gl/gl_currency.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"

namespace zv {

using namespace rbrow;

namespace {
// Both numbers go with the same wording in FindBooking. Check-in passes the first; the new
// booking, check-out and one-invoice questions pass the second.
constexpr int32_t kMissingBookingAtCheckin = 3027087;
constexpr int32_t kMissingBooking = 3027088;

// `TComboBox_EMHotelPaymentTypes`.
constexpr int32_t kPrepaid = 0, kPayOnCheckin = 1, kPayOnCheckout = 2, kPutOnCustomerBill = 3, kPayWithVoucher = 4;

}  // namespace

// ---- invoice lines

double BilledDiscountPercent(bool foreign, double quantity, double priceWithTax, double priceForeignWithTax,
                             double percent, double discountWithTax) {
  // The amount goes by the price the line is billed at, so the discount is set against an amount
  // in the line's own currency.
  const double lineAmountWithTax = quantity * BilledPriceWithTax(foreign, priceWithTax, priceForeignWithTax);
  // A percent given on the line wins over its discount amount. Without a discount amount there is
  // nothing to derive, and a zero line amount would be divided by below.
  if (NotZero(percent) || IsZero(discountWithTax) || IsZero(lineAmountWithTax)) return percent;
  // Quantity 3 at 1000 with a discount of 500 gives 500 / 3000 * 100, billed as 16.67 percent.
  return RoundNumber(discountWithTax / lineAmountWithTax * 100, 2);
}

// The table must already stand on the sale line. The row is only read: the derived percent is not
// written back to it.
double BilledDiscountPercent(TzvDefaultDatabase& db, TzvTable& saleLine) {
  return BilledDiscountPercent(IsForeignCurrency(db, S(saleLine, "CurrencyCode")), D(saleLine, "Quantity"),
                               D(saleLine, "ItemPriceWithTax"), D(saleLine, "ItemPriceForeignWithTax"),
                               D(saleLine, "ItemDiscountPercent"), D(saleLine, "ItemDiscountWithTax"));
}

// Finds the item code's group by binary search, then goes through that group's lines for one with
// the same terms. Each new group is inserted at its sorted place, which is why Sort has nothing to
// do.
void TInvoiceLines::AddItem(const TInvoiceLineTerms& terms) {
  // SalesPerson and Customer stay empty on the new line, since the terms do not carry them.
  auto makeLine = [&] {
    auto line = std::make_unique<TInvoiceLine>();
    line->Quantity = terms.Quantity;
    line->ItemCode = terms.ItemCode;
    line->ItemDescription = terms.ItemDescription;
    line->ItemPrice = terms.ItemPrice;
    line->ItemPriceWithTax = terms.ItemPriceWithTax;
    line->ItemPriceForeign = terms.ItemPriceForeign;
    line->ItemPriceForeignWithTax = terms.ItemPriceForeignWithTax;
    line->ItemDiscount = terms.ItemDiscount;
    line->ItemDiscountWithTax = terms.ItemDiscountWithTax;
    line->ItemDiscountPercent = terms.ItemDiscountPercent;
    line->DateFrom = terms.DateFrom;
    line->DateTo = terms.DateTo;
    line->ResourceCode = terms.ResourceCode;
    line->CurrencyCode = terms.CurrencyCode;
    line->Exchange = terms.Exchange;
    return line;
  };
  // The search must order codes by the same comparison as the equality test below. With groups A10
  // and B20, the code b20 lands on B20 and joins it, keeping the first spelling, while A15 lands
  // on B20 and is inserted before it.
  auto at = std::lower_bound(fLines.begin(), fLines.end(), terms.ItemCode,
                             [](const auto& entry, const std::string& code) { return StringMin(entry.first, code) < 0; });
  // The end test comes first, because the end position has no code to compare.
  if (at == fLines.end() || StringMin(at->first, terms.ItemCode) != 0) {
    // Inserting can move the whole vector, so the position is taken anew from emplace before the
    // line is added to it.
    at = fLines.emplace(at, terms.ItemCode, std::vector<std::unique_ptr<TInvoiceLine>>{});
    at->second.push_back(makeLine());
    return;
  }
  // The first line that matches takes the quantity.
  for (auto& line : at->second) {
    // Prices and periods compared exactly: lines are merged only when their terms are the same.
    if (line->ItemDescription == terms.ItemDescription && line->ItemPriceWithTax == terms.ItemPriceWithTax &&
        line->ItemPriceForeignWithTax == terms.ItemPriceForeignWithTax && line->ItemPrice == terms.ItemPrice &&
        line->ItemDiscount == terms.ItemDiscount && line->ItemDiscountPercent == terms.ItemDiscountPercent &&
        line->DateFrom == terms.DateFrom && line->DateTo == terms.DateTo &&
        (fSummarizeItem || line->ResourceCode == terms.ResourceCode)) {
      // A line of quantity 2 given the same terms with quantity 3 becomes 5 at an unchanged price.
      // When items are summarized, the line keeps the room it was first made with, though it now
      // covers others too.
      line->AddQuantity(terms.Quantity);
      line->AddDiscount(terms.ItemDiscount);
      return;
    }
  }
  // The code is known but no line has these terms: lines within one code stay in the order they
  // were added.
  at->second.push_back(makeLine());
}

// The index counts item codes, not lines. The answer refers into the container, so it must be
// fetched again after an AddItem, which may move the groups.
const std::vector<std::unique_ptr<TInvoiceLine>>& TInvoiceLines::GetInvoiceLines(int index) const {
  if (index < 0 || index >= Count()) throw Exception("Invoice line index " + std::to_string(index) + " out of bounds");
  return fLines[static_cast<size_t>(index)].second;
}

TInvoiceLineAbstractList* TCustomerAbstractList::GetCustomerByNumber(const std::string& customerNumber,
                                                                     const std::string& salesPerson) const {
  for (int i = 0; i < Count(); ++i) {
    // The base list can hold items of other types; the cast gives null for those and they are
    // passed over.
    auto* group = dynamic_cast<TInvoiceLineAbstractList*>(GetItems(i));
    if (group == nullptr) continue;
    // Blanks are taken off both customer numbers, but the sales persons are compared as they
    // stand.
    if (StringMin(_BOff_(group->Number()), _BOff_(customerNumber)) == 0 &&
        StringMin(group->SalesPerson, salesPerson) == 0)
      return group;
  }
  return nullptr;
}

// ---- the service

TEMInvoiceServiceTableImpl::TEMInvoiceServiceTableImpl(TzvDefaultDatabase& db) : fDb(db) {}
// Defined here, where TzvTable is a complete type; the header only declares it, and the table
// pointers could not be destroyed there.
TEMInvoiceServiceTableImpl::~TEMInvoiceServiceTableImpl() = default;

TzvTable& TEMInvoiceServiceTableImpl::Table(TTable which) {
  // The ids must stand in the order of TTable. The assertion below catches a differing count, but
  // not two ids that have changed places.
  static constexpr int32_t kIds[] = {IDTABLEEMBOOKING, IDTABLEEMBOOKINGSALELINES};
  static_assert(std::size(kIds) == static_cast<size_t>(TTable::Count));
  std::unique_ptr<TzvTable>& slot = fTables[static_cast<size_t>(which)];
  if (!slot) {
    const int32_t id = kIds[static_cast<size_t>(which)];
    TzvTableClass cls = GetzvTableClassFromId(id);
    // Raised before the slot is filled, so a later call tries again.
    if (cls == nullptr) throw Exception("Enginn töfluklasi þjónar skránni " + RegisterNameOfTableId(id) + ".");
    slot = fDb.Factory(cls);
  }
  // Checked on each call, so a table that has been closed since is opened again. Callers share the
  // one object, with whatever index and position the last of them left.
  if (!slot->Active()) slot->Open();
  return *slot;
}

TzvTable& LockedForInvoice(TzvTable& bookings) {
  int32_t bookmark = 0;
  try {
    bookmark = bookings.Lock(lmM_WAIT_LOCK).RecPtr;
  } catch (const EzvDatabaseError& e) {
    // Only these two refusals are put into words for the user; another database error goes on
    // unchanged.
    if (HeldByAnotherUser(e)) RaisePostedByAnotherUser(e);
    if (DeletedByAnotherUser(e)) RaiseDeletedByAnotherUser(e);
    throw;
  }
  // Registered only once the lock is held, with the bookmark of the locked record, so the release
  // does not depend on where the table stands by then.
  UnLockWhenTransactionEnds(bookings, bookmark);
  return bookings;
}

int32_t TEMInvoiceServiceTableImpl::GetOwnerType(int32_t bookingType) {
  return bookingType == kEMKindHotel ? kEMOwnerTypeHotel : 0;
}

// The status decides which file the record id belongs to; the id alone does not tell.
bool TEMInvoiceServiceTableImpl::InvoiceExists(int32_t status, int32_t recordId) {
  switch (status) {
    case kEMSaleLineNotInvoiced: return false;
    case kEMSaleLineUnpostedInvoice: return SOHeadExists(fDb, recordId);
    case kEMSaleLinePostedInvoice: return SOPostedHeadExists(fDb, recordId, false);
    // Both point-of-sale statuses are looked up the same way, posted or not.
    case kEMSaleLineUnpostedPosInvoice:
    case kEMSaleLinePostedPosInvoice: return EMInvoiceExists(fDb, recordId, false);
    // An unknown status is raised, since answering false would pass the line off as unbilled.
    default:
      throw EInvoiceServiceException(zvFormatString("Gat ekki athugað hvort reikningur er til - '%s'",
                                                    {GetComboValuesByKey(kComboKeyEMBookingSaleLineInvoiceStatus, status, true)},
                                                    3028053));
  }
}

bool TEMInvoiceServiceTableImpl::InvoiceExists(TzvTable& saleLines) {
  const int32_t head = I(saleLines, "SoHeadRecId");
  // Tested before the status, so a line without a document answers false whatever its status
  // holds.
  if (head == 0) return false;
  return InvoiceExists(I(saleLines, "InvoiceStatus"), head);
}

// Leaves the service's one bookings table on the row found. The next call moves it, so callers
// read the fields they need first.
TzvTable& TEMInvoiceServiceTableImpl::FindBooking(const std::string& bookingNumber, int32_t missingText) {
  TzvTable& bookings = Table(TTable::Bookings);
  // Findkey searches by the current index, so the number must be looked up under the booking
  // number's index.
  if (bookings.IndexNumber() != kEMBookingByNumber) bookings.SetIndexNumber(kEMBookingByNumber);
  if (!bookings.Findkey({Variant(bookingNumber)}))
    throw EInvoiceServiceException(
        zvFormatString("Það er enginn bókun númer '%s' til í kerfinu", {bookingNumber}, missingText));
  return bookings;
}

bool TEMInvoiceServiceTableImpl::ShouldCreateInvoiceOnNewBooking(const std::string& bookingNumber) {
  // The one-invoice flag is not asked here: prepayment alone decides.
  return I(FindBooking(bookingNumber, kMissingBooking), "PaymentType") == kPrepaid;
}

// For a booking paid at check-in with one invoice for all rooms, checking in the whole booking
// answers true and a single room false. With an invoice for each room it is the other way round.
bool TEMInvoiceServiceTableImpl::ShouldCreateInvoiceOnCheckin(const std::string& bookingNumber,
                                                              bool checkInSingleRoom) {
  TzvTable& booking = FindBooking(bookingNumber, kMissingBookingAtCheckin);
  // A single room invoices when each room has its own invoice, the whole booking when one covers all.
  return I(booking, "PaymentType") == kPayOnCheckin && B(booking, "OneInvoiceForAllRooms") != checkInSingleRoom;
}

bool TEMInvoiceServiceTableImpl::ShouldCreateInvoiceOnCheckout(const std::string& bookingNumber,
                                                               bool checkOutSingleRoom) {
  // The flags are thrown away here; the fullest overload does the work for all three.
  bool separate = false, oneForAll = false;
  return ShouldCreateInvoiceOnCheckout(bookingNumber, separate, oneForAll, checkOutSingleRoom);
}

bool TEMInvoiceServiceTableImpl::ShouldCreateInvoiceOnCheckout(const std::string& bookingNumber,
                                                               bool& seperateExtrasInvoice, bool checkOutSingleRoom) {
  bool oneForAll = false;
  return ShouldCreateInvoiceOnCheckout(bookingNumber, seperateExtrasInvoice, oneForAll, checkOutSingleRoom);
}

bool TEMInvoiceServiceTableImpl::ShouldCreateInvoiceOnCheckout(const std::string& bookingNumber,
                                                               bool& seperateExtrasInvoice,
                                                               bool& OneInvoiceForAllRooms, bool checkOutSingleRoom) {
  // Cleared before the lookup, so a missing booking, which raises, does not leave the caller's old
  // values in them.
  seperateExtrasInvoice = false;
  OneInvoiceForAllRooms = false;
  TzvTable& booking = FindBooking(bookingNumber, kMissingBooking);
  const int32_t payment = I(booking, "PaymentType");
  seperateExtrasInvoice = B(booking, "SeperateExtrasInvoice");
  OneInvoiceForAllRooms = B(booking, "OneInvoiceForAllRooms");
  // Prepaid bookings and those paid at check-in answer false at check-out, whatever the
  // one-invoice flag says.
  const bool atCheckout = payment == kPayOnCheckout || payment == kPutOnCustomerBill || payment == kPayWithVoucher;
  return atCheckout && OneInvoiceForAllRooms != checkOutSingleRoom;
}

bool TEMInvoiceServiceTableImpl::OneInvoiceForAllRooms(const std::string& bookingNumber) {
  // Always read afresh: a row the table was left on may have been changed through another object.
  return B(FindBooking(bookingNumber, kMissingBooking), "OneInvoiceForAllRooms");
}

bool TEMInvoiceServiceTableImpl::FixedCostInvoiceCreatedForAllRooms(const std::string&) { return false; }

bool TEMInvoiceServiceTableImpl::FixedCostInvoiceCreatedForRoom(const std::string& bookingNumber,
                                                                const std::string& roomId) {
  TzvTable& lines = Table(TTable::SaleLines);
  const int32_t bookingId = GetEMBookingID(fDb, bookingNumber);
  // The table object is shared by the service's questions, so the index and range are set through
  // a state object scoped to this call.
  TzvTableState state(lines);
  // The same pair as lower and upper bound limits the rows to this room of this booking.
  state.Index(kEMSaleLinesByBooking).Range({Variant(bookingId), Variant(roomId)}, {Variant(bookingId), Variant(roomId)});
  lines.First();
  // A room without sale lines must be answered here, as the empty loop would fall through to true.
  if (lines.Eof()) return false;
  for (; !lines.Eof(); lines.Next())
    if (B(lines, "IncludedInPrice") && InvoiceExists(lines)) return false;
  return true;
}

bool TEMInvoiceServiceTableImpl::ShouldCreateBookingSaleLines(const std::string& bookingNumber,
                                                              const std::string& RoomID) {
  TzvTable& lines = Table(TTable::SaleLines);
  const int32_t bookingId = GetEMBookingID(fDb, bookingNumber);
  TzvTableState state(lines);
  // The range covers the whole booking even when a room is named: narrowed to the room, it would
  // leave out the lines that name no room.
  state.Index(kEMSaleLinesByBooking).Range({Variant(bookingId)}, {Variant(bookingId)});
  for (lines.First(); !lines.Eof(); lines.Next()) {
    // A line of no room (a quotation's room lines) stands for every room of the booking.
    const std::string room = S(lines, "ResourceCode");
    // Asked for room 101, a line of room 102 is passed over, while a line of 101 or of no room
    // counts. With no room named, every line counts.
    if (!RoomID.empty() && !_BOff_(room).empty() && StringMin(room, RoomID) != 0) continue;
    // A room's fixed-price lines are made once.
    if (B(lines, "IncludedInPrice")) return false;
  }
  // Reached also when the booking has no sale lines at all, or only lines not included in the
  // price.
  return true;
}

}  // namespace zv
