// The invoice service of the bookings: the front desk's questions of invoicing policy (when a
// booking is invoiced, whether one invoice covers all rooms, whether a room's fixed-price sale
// lines are made or billed yet), whether a sale line is billed, and the in-memory invoice lines
// the invoicing operations gather; the sale lines of events and courses, and the invoices written
// from a booking's sale lines (sales invoices, hotel and point-of-sale invoices).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "booking/services_registry.h"
#include "foundation/abstract_list.h"

namespace zv {

class TzvTable;

// Raised by the invoice service for a missing booking and for an invoice status it cannot check.
class EInvoiceServiceException : public Exception {
public:
  using Exception::Exception;
};

// One line of a hotel or point-of-sale invoice. The Local* prices are in the local currency (the
// line's price times its exchange factor).
struct TInvoiceLine {
  double Quantity = 0;
  std::string ItemCode;
  double ItemPrice = 0, ItemDiscount = 0, ItemDiscountWithTax = 0, ItemDiscountPercent = 0, ItemPriceWithTax = 0;
  double DateTo = 0, DateFrom = 0;
  std::string ResourceCode, SalesPerson, Customer, ItemDescription, CurrencyCode;
  double Exchange = 1.0;
  double ItemPriceForeign = 0, ItemPriceForeignWithTax = 0;

  void AddQuantity(double additionalQuantity) { Quantity += additionalQuantity; }
  void AddDiscount(double additionalDiscount) { ItemDiscount += additionalDiscount; }
  double LocalItemPrice() const { return ItemPrice * Exchange; }
  double LocalItemPriceWithTax() const { return ItemPriceWithTax * Exchange; }
  double LocalItemDiscount() const { return ItemDiscount * Exchange; }
  double LocalItemDiscountWithTax() const { return ItemDiscountWithTax * Exchange; }
};

// What AddItem is given: one sale line's terms.
struct TInvoiceLineTerms {
  std::string ItemCode, ItemDescription;
  double Quantity = 0, ItemPrice = 0, ItemPriceWithTax = 0, ItemPriceForeign = 0, ItemPriceForeignWithTax = 0;
  double ItemDiscount = 0, ItemDiscountWithTax = 0, ItemDiscountPercent = 0;
  double DateFrom = 0, DateTo = 0;
  std::string ResourceCode, CurrencyCode;
  double Exchange = 1.0;
};

// Invoice lines grouped by item code (codes compared without regard to case, kept in ascending
// order). The object owns its lines.
class TInvoiceLines {
public:
  // Adds the terms to the first line of the item code with the same description, prices with
  // and without tax (local and foreign with tax), discount amount and percent and period, and,
  // unless items are summarized, the same room: its quantity and discount amount grow. Without
  // such a line a new one is appended under the item code.
  void AddItem(const TInvoiceLineTerms& terms);
  // Number of distinct item codes.
  int Count() const { return static_cast<int>(fLines.size()); }
  // The lines of the item code at that position (ascending code order); raises outside the list.
  const std::vector<std::unique_ptr<TInvoiceLine>>& GetInvoiceLines(int index) const;
  // The codes are always kept sorted; kept for callers that ask.
  void Sort() {}
  bool GetSummarizeItem() const { return fSummarizeItem; }
  void SetSummarizeItem(bool value) { fSummarizeItem = value; }

private:
  std::vector<std::pair<std::string, std::vector<std::unique_ptr<TInvoiceLine>>>> fLines;
  bool fSummarizeItem = false;
};

// One booking sale line to be written or billed.
class TInvoiceLineListItem : public AbstractListItem {
public:
  int32_t BookingSaleLineID = 0;
  double ItemPriceWithTax = 0, ItemDiscountPercent = 0;
  std::string ItemCode, ParticipantName, ParticipantNumber, BookingNumber;
  int32_t BookingType = 0;
  int32_t DiscountType = 0;  // 0 percent, 1 amount with tax
  int32_t Origin = 0;
  double ItemPriceWithoutTax = 0, ItemPriceForeignWithoutTax = 0, ItemPriceForeignWithTax = 0;
  std::string CurrencyCode;
  double Exchange = 0;
  std::string ItemDescription;
  double CostPriceWithoutTax = 0, CostPriceWithTax = 0;
  bool DatePeriodOnInvoice = false;
  std::string ResourceGroup;
};

// The sale lines of one customer and sales person; the item's Number is the customer number,
// its Description the customer's name, its Reference the booking number.
class TInvoiceLineAbstractList : public AbstractList {
public:
  std::string SalesPerson, CustomerNumber;
  double Exchange = 0;
};

// The customer groups of one or more bookings (DateTimeFrom, DateTimeTo: the booking's period).
class TCustomerAbstractList : public AbstractList {
public:
  std::string BookingNumber;
  int32_t BookingRecID = 0;
  // The first group of that customer number and sales person (case-insensitive, the group's
  // number without blanks at either end); null when none.
  TInvoiceLineAbstractList* GetCustomerByNumber(const std::string& customerNumber,
                                                const std::string& salesPerson) const;
};

// The discount percent a booking sale line (the current row of the table) is billed with: its own,
// or, when it gives its discount only as an amount with tax, that amount's share of the line's
// amount in the line's currency, rounded as the line's own rule rounds it.
double BilledDiscountPercent(TzvDefaultDatabase& db, TzvTable& saleLine);
// The price with tax a booking sale line is billed at: its foreign price when its currency is a
// foreign one, else its local price. The discount's share and the line's amount both go by it.
inline double BilledPriceWithTax(bool foreign, double priceWithTax, double priceForeignWithTax) {
  return foreign ? priceForeignWithTax : priceWithTax;
}
// The same for a line in memory, from its fields: whether its currency is foreign, its quantity,
// local and foreign prices with tax, discount percent and discount amount with tax.
double BilledDiscountPercent(bool foreign, double quantity, double priceWithTax, double priceForeignWithTax,
                             double percent, double discountWithTax);

// Locks the booking `bookings` stands on for an invoice of it: a second desk invoicing the booking
// at once waits on the booking's record, as other posts wait, until the first one's invoice is
// committed, and then finds its lines invoiced. The lock stays until the invoice's transaction
// ends (`bookings` must outlive it: a table of the service or a shared one); a wait that runs
// out, or a booking deleted meanwhile, is raised in words. Answers `bookings`.
TzvTable& LockedForInvoice(TzvTable& bookings);

// The invoice service of one database. Its tables are made and opened on first use and stay open.
// One thread.
class TEMInvoiceServiceTableImpl : public IEMInvoiceService {
public:
  explicit TEMInvoiceServiceTableImpl(TzvDefaultDatabase& db);
  ~TEMInvoiceServiceTableImpl() override;

  TzvDefaultDatabase& GetDatabase() const { return fDb; }

  // False when the booking has a line included in the price (for that room, when one is named).
  bool ShouldCreateBookingSaleLines(const std::string& bookingNumber, const std::string& RoomID) override;
  // The policy questions raise EInvoiceServiceException when there is no booking of the number.
  bool ShouldCreateInvoiceOnCheckin(const std::string& bookingNumber, bool checkInSingleRoom) override;
  bool ShouldCreateInvoiceOnCheckout(const std::string& bookingNumber, bool checkOutSingleRoom) override;
  bool ShouldCreateInvoiceOnCheckout(const std::string& bookingNumber, bool& seperateExtrasInvoice,
                                     bool checkOutSingleRoom) override;
  // The outputs are the booking's flags, whatever the answer.
  bool ShouldCreateInvoiceOnCheckout(const std::string& bookingNumber, bool& seperateExtrasInvoice,
                                     bool& OneInvoiceForAllRooms, bool checkOutSingleRoom) override;
  bool ShouldCreateInvoiceOnNewBooking(const std::string& bookingNumber) override;
  bool OneInvoiceForAllRooms(const std::string& bookingNumber) override;
  // True when the room has sale lines and none included in the price is billed.
  bool FixedCostInvoiceCreatedForRoom(const std::string& bookingNumber, const std::string& roomId) override;
  bool FixedCostInvoiceCreatedForAllRooms(const std::string& bookingNumber) override;

  // Hotel and point-of-sale invoices (hotel_invoices.cpp). Each bills the booking's unbilled sale
  // lines (one room's with the rooms its party moved from, or all rooms; the lines included in
  // the price, the others, or both) as one document and marks every line billed with it, all in
  // one transaction on the service's database: any error rolls the whole invoice back and is
  // raised again. Answer the new document's record id, or -1 when nothing was billed (the empty
  // document is removed). A missing booking raises EInvoiceServiceException (3027075).
  // CreateHotelInvoice writes a sales head and lines (a credit when the total is below 0); a
  // Customer given bills only that customer's lines and those naming none; an origin other than
  // kEverySaleLineOrigin (-1) bills only lines of that origin.
  int32_t CreateHotelInvoice(const std::string& bookingNumber, bool includeIncludedInPriceRecords,
                             bool includeNotIncludedInPriceRecords, const std::string& ResourceCode,
                             const std::string& Customer, int32_t onlyBookingSaleLineOrigin) override;
  // Writes a point-of-sale invoice head and lines with the head's totals.
  int32_t CreateZvPosInvoice(const std::string& bookingNumber, bool includeIncludedInPriceRecords,
                             bool includeNotIncludedInPriceRecords, const std::string& ResourceCode) override;

  // What GetHotelBookingInvoiceLines gathers and how it marks what it takes.
  struct THotelInvoiceLinesRequest {
    int32_t BookingRecId = 0;
    std::string Room;      // empty: every room
    std::string Customer;  // empty: any customer
    int32_t DocumentRecId = 0;
    std::string BookingNumber;
    int32_t HotelId = 0;
    bool Included = true, NotIncluded = true;
    int32_t InvoiceStatus = 0;
    std::string CurrencyCode;  // the booking's; not used
    double Exchange = 1.0;     // the booking's
    int32_t Origin = kEverySaleLineOrigin;
  };
  // The booking's unbilled sale lines as invoice lines (merged by terms; across rooms while
  // setting 25750 is 1), each line taken marked with the document and status. For one room the
  // rooms its party moved from are gathered too, each once. The caller owns the answer. A stay
  // naming an earlier stay that does not exist raises EInvoiceServiceException (3028050).
  std::unique_ptr<TInvoiceLines> GetHotelBookingInvoiceLines(const THotelInvoiceLinesRequest& request);

  // Whether a sale line's document (status 1 to 4 and its record id) still exists; status 0
  // answers false; another status raises EInvoiceServiceException (3028053).
  bool InvoiceExists(int32_t status, int32_t recordId);
  // The current sale line of the table: unbilled when its document id is 0.
  bool InvoiceExists(TzvTable& saleLines);
  // Hotel (1) for a hotel booking, else not defined (0).
  static int32_t GetOwnerType(int32_t bookingType);

  // ---- sale lines of events and courses (booking_sale_lines.cpp)
  // Prices the booking's resource-group bookings of its master owner (by hand-changed price rows
  // or the group's default prices) and writes them as sale lines for the booking's customer, all
  // in one transaction (a default item written into a price row included). Answers the ids of
  // the lines inserted; null for an unknown booking. Raises a plain Exception for a booking
  // without an existing customer, a missing group or a price set-up that does not cover a row.
  std::unique_ptr<TIntegerList> CreateBookingInvoiceLines(const std::string& bookingNumber) override;
  // Writes a sale line of the course's item for each participant of the booking that is billed
  // and has none yet, to the customer the payer rules give. False for an unknown booking; any
  // error is raised as a plain Exception "<error>.  Bókun <number> - <course>" and writes nothing.
  bool CreateCourseInvoiceLines(const std::string& bookingNumber) override;
  // Writes the list's lines as unbilled sale lines included in the price, in one transaction;
  // answers the ids inserted. A resource booking that has a billed or priced line gets none; else
  // its first line completes its placeholder line (origin 4, no item), the others are inserted.
  std::unique_ptr<TIntegerList> CreateBookingSaleLines(const TCustomerAbstractList& list);

  // ---- sales invoices of events and courses (booking_invoices.cpp)
  // The unbilled sale lines of the bookings grouped by customer and sales person; the caller owns
  // the answer. Raises the bookings' not-exists error for an unknown id and "Finn ekki þátttakanda
  // með auðkennið %s" for a course line whose participant is gone.
  std::unique_ptr<TCustomerAbstractList> GetBookingInvoiceLines(const TIntegerList& bookingRecIDList);
  // One unposted sales head per group with a line per selected sale line (none for a hotel stay
  // fee item), each sale line marked billed on it; a head that got no line is deleted and its
  // sale lines are unbilled again. Answers the ids of the heads kept; one transaction.
  std::unique_ptr<TIntegerList> CreateBookingInvoices(int32_t bookingRecID,
                                                      const TIntegerList* selectedBookingSaleLineRecIDList) override;
  std::unique_ptr<TIntegerList> CreateBookingInvoices(const TIntegerList& bookingRecIDList,
                                                      const TIntegerList* selectedBookingSaleLineRecIDList) override;

private:
  enum class TTable { Bookings, SaleLines, Count };
  TzvTable& Table(TTable which);
  // Positions the bookings table on the booking (3027087 or 3027088 when there is none).
  TzvTable& FindBooking(const std::string& bookingNumber, int32_t missingText);

  TzvDefaultDatabase& fDb;
  std::array<std::unique_ptr<TzvTable>, static_cast<size_t>(TTable::Count)> fTables;
  // The tables of the event and course billing, made on first use (booking_sale_lines.cpp).
  struct TBillingTables;
  std::shared_ptr<TBillingTables> fBilling;
  TBillingTables& Billing();
};

}  // namespace zv
