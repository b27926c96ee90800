// Sale lines of bookings: one item sold on a booking (a room night, a meal, a course fee), priced
// from the item in the local or a foreign currency, with its discount both ways, its amounts, its
// invoice state, and the attachment and stay-fee lines an insert brings along.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_sale_line_origins.h"

namespace zv {

class TzvDefaultDatabase;

extern const TzvTableLayout kEMBookingSaleLinesLayout;  // EMBSOL, IDTABLEEMBOOKINGSALELINES
extern const TzvTableClassInfo k_TTableEMBookingSaleLinesClass;

// Keys by name.
constexpr int kEMSaleLinesById = 0;
constexpr int kEMSaleLinesByBooking = 1;                  // BookingRecordId, ResourceCode
constexpr int kEMSaleLinesByOrigin = 5;                   // Origin, OriginHeadID, OriginLineID
constexpr int kEMSaleLinesByInvoice = 6;                  // SoHeadRecId, InvoiceStatus
constexpr int kEMSaleLinesByParticipant = 7;              // BookingRecordId, ParticipantRecordID
constexpr int kEMSaleLinesByGroupPriceResource = 9;       // BookingRecordId, ResourceGroupId, PriceRecId, ResourceCode
constexpr int kEMSaleLinesByBookingAndAddTime = 11;       // BookingRecordId, AddTime
constexpr int kEMSaleLinesByBookingAndInvoiceStatus = 13; // BookingRecordId, InvoiceStatus

// Invoice states (InvoiceStatus) and what SoHeadRecId then names.
enum TEMSaleLineInvoiceStatus : int32_t {
  kEMSaleLineNotInvoiced = 0,       // none
  kEMSaleLineUnpostedInvoice = 1,   // an unposted sales head
  kEMSaleLinePostedInvoice = 2,     // a posted sales invoice
  kEMSaleLineUnpostedPosInvoice = 3,  // a point-of-sale invoice head, unposted
  kEMSaleLinePostedPosInvoice = 4,    // a point-of-sale invoice head, posted
};

// The table. The field rules (off with SkipDoFieldChange) price a line from its item, by the
// customer's price group and in the line's currency, and keep the discount's percent and amount in
// step; the post writes the line and, on an insert, its attachment and stay-fee lines in one
// transaction (the extra lines through an object of their own, so that any object may post a line).
class _TTableEMBookingSaleLines : public TzvTable {
public:
  explicit _TTableEMBookingSaleLines(TzvDatabase* database = nullptr);
  ~_TTableEMBookingSaleLines() override;

  // The kind of booking the object serves (3, hotel, shows room labels); set before it opens.
  int32_t BookingType = 0;
  bool SkipAttachmentItems = false;
  bool SkipHotelStayFeeItems = false;
  bool SkipDoFieldChange = false;
  // Whether the last insert brought an extra line along.
  bool AttachmentRecordWasPosted() const { return fAttachmentRecordWasPosted; }

  // Follows a booking table's row (or, with null, no longer).
  void LinkMaster(_TTableEMBooking* master);
  // The booking's currency and rate: the linked booking's, else the row of BookingRecordId's; an
  // empty code is the local currency, a zero rate 1.
  void GetBookingCurrencyExchange(std::string& currencyCode, double& exchange);
  // The booking table asks this of each uninvoiced line when its currency or rate changes: the
  // line of the booking's currency takes the booking's rate.
  void RefreshLineFields(TzvTable& booking);

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  // Refuses an invoiced line as CanDelete does: its invoice was made from it.
  void InternalDelete() override;
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;

private:
  TEMBookingLink fLink;
  bool fAttachmentRecordWasPosted = false;
  bool fInDiscount = false;
  // The items whose lines brought this object's extra lines along, outermost first: an item
  // found again in its own chain would bring lines along without end.
  std::vector<std::string> fAttachmentChain;

  void MasterScroll();
  // The item of ItemCode on the shared item table; false when there is none.
  bool FindItem();
  void SetPricesFromItem(double lineRate, int32_t priceGroup);
  void DiscountFromPercent();
  void DiscountFromAmount();
};

// A new line on `target` copied from `source` with another item and room: booking, currency, rate,
// then the item (its field rules price it), the room, the sales person, customer, group, price,
// quantity, included flag, dates and origin; posted. On the database's shared sale-line table
// unless a table is given. Answers 0.
int32_t CreateEMBookingSaleLine(TzvDefaultDatabase& db, TzvTable& source, const std::string& itemCode,
                                const std::string& resourceCode);
void CreateEMBookingSaleLine(TzvTable& target, TzvTable& source, const std::string& itemCode,
                             const std::string& resourceCode);

}  // namespace zv
