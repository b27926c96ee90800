// Room charges of hotel bookings as booking sale lines, from which the invoice service later
// makes invoices: per room-type booking and selection, one line per priced stretch of the set-up,
// or one per stored booking price, in the booking's currency at the customer's price level less
// the booking's discount.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "booking/hotel_booking.h"
#include "booking/hotel_option_selections.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_sale_lines.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/hotel_stay_fee.h"
#include "tables/in/in_items.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// One room charge as written.
struct TChargeLine {
  std::string RoomId, RoomTypeId, ItemCode;
  int32_t PriceRecId = -1;
  double Quantity = 0, DateFrom = 0, DateTo = 0;
  double PriceForeign = 0, PriceForeignWithTax = 0, DiscountPercent = 0;
};

void WriteChargeLine(_TTableEMBookingSaleLines& t, const THotelBooking& booking, const TChargeLine& line,
                     double now) {
  t.Insert();
  TzvTableState undo;
  undo.OnExit([&] { if (t.State() == dsInsert) t.Cancel(); });
  SetI(t, "BookingRecordId", booking.RecordId);
  SetS(t, "Customer", booking.CustomerNumber());
  // The currency before its rate, the item before its prices: the table's rules fill each from
  // the one before, and the values given here must stand last.
  SetS(t, "CurrencyCode", booking.CurrencyCode);
  SetD(t, "Exchange", booking.Exchange);
  SetS(t, "ResourceCode", line.RoomId);
  SetS(t, "ResourceGroupId", line.RoomTypeId);
  SetI(t, "PriceRecId", line.PriceRecId);
  SetS(t, "ItemCode", line.ItemCode);
  SetD(t, "Quantity", line.Quantity);
  t.FieldByNameZv("IncludedInPrice")->SetAsBoolean(true);
  SetD(t, "AddTime", now);
  SetI(t, "Origin", kEMSaleLineEntered);
  SetI(t, "InvoiceStatus", kEMSaleLineNotInvoiced);
  SetD(t, "DateFrom", line.DateFrom);
  SetD(t, "DateTo", line.DateTo);
  SetD(t, "ItemPriceForeignWithTax", line.PriceForeignWithTax);
  {
    TzvTableState rules;
    rules.Switch(t.SkipDoFieldChange, true);
    SetD(t, "ItemPriceForeign", line.PriceForeign);
    SetD(t, "ItemDiscountPercent", line.DiscountPercent);
    SetD(t, "ItemDiscount", line.DiscountPercent / 100 * line.Quantity * line.PriceForeign);
    SetD(t, "ItemDiscountWithTax", line.DiscountPercent / 100 * line.Quantity * line.PriceForeignWithTax);
  }
  t.Post();
  undo.KeepChanges();
}

// A stretch of a room booking billed under one set-up.
struct TInvoiceLinesSpan {
  double From, To;
  int32_t Setup;
};

}  // namespace

void THotelServiceImpl::SwitchStayFeeLines(TzvTableState& state, bool skip) {
  state.Switch(static_cast<_TTableEMBookingSaleLines&>(Table(TCursor::SaleLines)).SkipHotelStayFeeItems, skip);
}

int32_t THotelServiceImpl::AddInvoiceLines(const std::string& bookingNumber, double fromDate, double toDate,
                                           const std::string& roomId, bool AllRooms, int32_t PriceRecID) {
  // The dates given do not limit the lines: each room-type booking's own stay is billed.
  (void)fromDate;
  (void)toDate;
  const double now = LocalNow();
  const std::string local = LocalCurrency(fDb);
  auto& saleLines = static_cast<_TTableEMBookingSaleLines&>(Table(TCursor::SaleLines));
  const std::unique_ptr<THotelBooking> booking = GetHotelBooking(bookingNumber);
  const int level = std::clamp(static_cast<int>(booking->CustomerPriceGroup), 0, 2) + 1;
  int32_t count = 0;
  THotelRoomBookings* roomBookings = booking->RoomBookings();
  for (int r = 0; roomBookings && r < roomBookings->Count(); ++r) {
    THotelRoomBooking& rb = roomBookings->GetBooking(r);
    // Each night of a room is billed once: a room only over its own allocations (a party moved
    // on the third night bills each room its nights), the room booking's rooms over the periods
    // of its selections, the partial selections that only count rooms given out for part of a
    // whole-stay selection never again.
    std::vector<TInvoiceLinesSpan> spans;
    if (!roomId.empty()) {
      for (int a = 0; a < rb.Allocated(); ++a) {
        const THotelRoomAllocationRef& allocation = rb.GetAllocation(a);
        if (allocation->GetRoomId() == roomId)
          spans.push_back({WholeDay(allocation->GetStartDate()), WholeDay(allocation->GetEndDate()),
                           allocation->GetPriceRecId()});
      }
      if (spans.empty()) continue;
    }
    THoteRoomBookingOptionSelectionList& selections = rb.GetHoteRoomBookingOptionSelectionList();
    for (int k = 0; k < selections.Count(); ++k) {
      const THoteRoomBookingOptionSelection& s = selections.GetSelection(k);
      if (PriceRecID != -1 && s.GetPriceRecID() != PriceRecID) continue;
      if (selections.IsCoveredPartial(s)) continue;
      const double selectionFrom = std::max(WholeDay(s.GetFromDate()), WholeDay(rb.FromDate()));
      const double selectionTo = std::min(WholeDay(s.GetToDate()), WholeDay(rb.ToDate()));
      std::vector<TInvoiceLinesSpan> periods;
      if (roomId.empty()) {
        periods.push_back({selectionFrom, selectionTo, s.GetPriceRecID()});
      } else {
        for (const TInvoiceLinesSpan& span : spans)
          if (span.Setup == s.GetPriceRecID())
            periods.push_back({std::max(span.From, selectionFrom), std::min(span.To, selectionTo), span.Setup});
      }
      TChargeLine line;
      line.RoomId = roomId;
      line.RoomTypeId = rb.RoomTypeId;
      line.PriceRecId = s.GetPriceRecID();
      const int times = AllRooms ? std::max(0, s.Reserved()) : 1;
      for (const TInvoiceLinesSpan& period : periods) {
        if (period.To - period.From < 1) continue;
        if (s.BookingPriceListCount() == 0) {
          // A night no price covers is refused, never billed at nothing.
          s.GetPrice()->CheckEveryNightPriced(period.From, period.To);
          const auto lists = s.GetPrice()->GetPriceLists(period.From, period.To);
          for (int i = 0; i < lists->Count(); ++i) {
            const TDatedHotelRoomPriceList& list = *lists->GetHotelroomPriceList(i);
            const double start = std::max(WholeDay(list.GetFromDate()), period.From);
            const double end = std::min(WholeDay(list.GetToDate()), period.To);
            const double nights = WholeDay(end) - WholeDay(start);
            if (nights <= 0) continue;
            for (int j = 0; j < list.Count(); ++j) {
              const THotelRoomPrice& p = *list.GetHotelroomPrice(j);
              if (p.GetFromDate() > start || p.GetToDate() < end) continue;
              line.ItemCode = p.GetItemCode();
              line.Quantity = nights;
              line.DateFrom = start;
              line.DateTo = end;
              line.PriceForeign = p.Price(level, false, booking->CurrencyCode, booking->Exchange);
              line.PriceForeignWithTax = p.Price(level, true, booking->CurrencyCode, booking->Exchange);
              line.DiscountPercent = std::max(booking->Discount, p.GetDiscountPercent());
              for (int n = 0; n < times; ++n) {
                WriteChargeLine(saleLines, *booking, line, now);
                ++count;
              }
            }
          }
          continue;
        }
        const TResourceBookingPriceList& stored = s.BookingPriceList();
        for (int i = 0; i < stored.Count(); ++i) {
          const TResourceBookingPrice& p = stored.Get(i);
          // The price's own nights inside the period, not the whole stay's for each price.
          const double start = std::max(WholeDay(p.DateFrom), period.From);
          const double end = std::min(WholeDay(p.DateTo), period.To);
          if (end - start < 1) continue;
          double fee = 0, feeWithTax = 0;
          if (ItemCodeExists(fDb, p.ItemCode, false)) {
            TzvTable& items = fDb.SharedTable(&k_TTableINItemsClass);
            const std::string feeItem = S(items, "ExtraFeeItemCode");
            if (!feeItem.empty() && I(items, "ItemClass") == _cbHotelStayItem) {
              GetEMHotelStayFeePrices(fDb, feeItem, fee, feeWithTax);
              // A booking without a currency is in the local one.
              const std::string currency = booking->CurrencyCode.empty() ? local : booking->CurrencyCode;
              fee = ConvertCurrencySell(fDb, fee, local, currency);
              feeWithTax = ConvertCurrencySell(fDb, feeWithTax, local, currency);
            }
          }
          line.ItemCode = p.ItemCode;
          line.Quantity = end - start;
          line.DateFrom = start;
          line.DateTo = end;
          line.PriceForeign = p.CurAmountWithoutTax - fee;
          line.PriceForeignWithTax = p.CurAmountWithTax - feeWithTax;
          line.DiscountPercent = booking->Discount;
          // Each reserved room is billed, as for the set-up's prices; these lines are not counted.
          for (int n = 0; n < times; ++n) WriteChargeLine(saleLines, *booking, line, now);
        }
      }
    }
  }
  return count;
}

int32_t THotelServiceImpl::AddInvoiceLines(const std::string& bookingNumber, const std::string& roomId,
                                           bool AllRooms) {
  double from = 0, to = 0;
  {
    TzvTable& t = Table(TCursor::Bookings);
    TzvTableState state(t);
    state.Index(kEMBookingByNumber);
    if (!t.Findkey({Variant(bookingNumber)}))
      throw EHotelServiceException(
          zvFormatString("Það er engin bókun númer '%s' til í kerfinu", {bookingNumber}, 3027082));
    from = D(t, "DateFrom");
    to = D(t, "DateTo");
  }
  return AddInvoiceLines(bookingNumber, from, to, roomId, AllRooms, -1);
}

}  // namespace zv
