// Hotel bookings made from sales quotations. The quotation's room lines and the room components of
// its packages become room bookings of one hotel, each room-night count divided into rooms over
// the stay, with a selection per price set-up; every line of the quotation becomes an extra cost
// included in the price, with no room. Rooms short and counts that make no whole rooms are
// gathered and raised together once the booking is filled. The booking is left in memory for
// the caller to confirm; the only write is the removal of an earlier booking of the number
// asked for, which stands only when the whole conversion passed.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "booking/hotel_availability.h"
#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/message_list.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_numbering.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/bom_line.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;
constexpr uint8_t kQuotationErrorMessage = 1;

[[noreturn]] void RaiseQuotationError(std::string_view text, std::initializer_list<FormatArg> args, int number) {
  throw EHotelServiceException(zvFormatString(text, args, number));
}

int32_t QuotationWholePart(double value) { return static_cast<int32_t>(std::trunc(value)); }

// Where a room item of the quotation's date puts its rooms.
struct TQuotationRoom {
  std::string RoomTypeId;
  int32_t PriceRecId = -1;
  int32_t HotelId = -1;
};

// What the conversion gathers for the end: the room bookings' shortages and the counts that give
// no whole rooms.
class TQuotationMessages {
public:
  void Add(const std::string& text) {
    if (!fMessages) fMessages = std::make_unique<EMessageListException>();
    fMessages->AddMessage(text, kQuotationErrorMessage);
  }
  void RaiseWhenAny() const {
    if (fMessages) throw EMessageListException(*fMessages);
  }

private:
  std::unique_ptr<EMessageListException> fMessages;
};

// The hotel of every room must be that of the first.
void CheckQuotationHotel(TzvDefaultDatabase& db, int32_t hotelId, std::string& hotelNumber, int textNumber) {
  const std::string number = EMGetResourceGroupOwnerNumber(db, hotelId);
  if (hotelNumber.empty()) {
    hotelNumber = number;
    return;
  }
  if (StringMin(number, hotelNumber) != 0)
    RaiseQuotationError("Sölutilboð má ekki innihalda herbergi frá mismunandi hótelum", {}, textNumber);
}

// One room line or room component: quantity is in room-nights over the booking's stay. Rooms the
// hotel lacks, and a count that gives no whole rooms, are gathered and add nothing.
void CreateHotelRoomBooking(THotelServiceImpl& service, THotelBooking& booking, const TQuotationRoom& room,
                            const std::string& itemCode, double quantity, double unitPrice, double unitPriceWithTax,
                            TQuotationMessages& messages) {
  TzvDefaultDatabase& db = service.GetDatabase();
  const int32_t roomNights = QuotationWholePart(quantity);
  if (roomNights % booking.NumberOfNights != 0) {
    messages.Add(zvFormatString("%s: %s gistinætur gefa ekki heil herbergi á %s nóttum",
                                {itemCode, N(roomNights), N(booking.NumberOfNights)}, 0));
    return;
  }
  const int32_t rooms = roomNights / booking.NumberOfNights;
  const int32_t available =
      service.GetAvailableRoomInfo(room.HotelId, room.RoomTypeId, booking.FromDate, booking.ToDate)->Count();
  if (available < rooms) {
    messages.Add(zvFormatString("Aðeins laus %s herbergi af tegundinni %s. Beðið um %s",
                                {N(available), room.RoomTypeId, N(rooms)}, 3031594));
    return;
  }
  THotelRoomBookings& roomBookings = *booking.RoomBookings();
  THotelRoomBooking* roomBooking = roomBookings.GetBookingByRoomTypeId(room.RoomTypeId);
  if (roomBooking == nullptr) {
    auto made = std::make_unique<THotelRoomBooking>(&service);
    made->RoomTypeId = room.RoomTypeId;
    made->SetFromDate(booking.FromDate);
    made->SetToDate(booking.ToDate);
    made->HotelId = room.HotelId;
    made->BookingNumber = booking.BookingNumber();
    made->SetHotelService(&service);
    if (EMResourceGroupExists(db, room.RoomTypeId, room.HotelId, false))
      made->LabelColor = db.SharedTable(IDTABLEEMRESOURCEGROUP).FieldByNameZv("Color")->AsInteger();
    roomBooking = &roomBookings.Add(std::move(made));
  }
  roomBooking->SetRequested(roomBooking->Requested() + rooms);
  roomBooking->SetReserved(roomBooking->Reserved() + rooms);
  if (booking.ConfirmationStatus == _cbEMBookingConfirmationStatusConfirmed) {
    roomBooking->ReservationStatus = _cbEMRsConfirmed;
    roomBooking->ConfirmationDeadline = 0;
    roomBooking->Confirmed += rooms;
  } else {
    roomBooking->ReservationStatus = _cbEMRsReserved;
    roomBooking->ConfirmationDeadline = booking.ConfirmationDeadline;
    roomBooking->Confirmed = 0;
  }
  THoteRoomBookingOptionSelection* selection = roomBooking->GetRoomOptionSelection(room.PriceRecId);
  if (selection == nullptr) {
    roomBooking->AddRoomOptionSelection(std::make_unique<THoteRoomBookingOptionSelection>(
        -1, service.GetRoomOptionSelection(room.PriceRecId, booking.CustomerNumber(), booking.FromDate), 0, 0,
        roomBooking, booking.FromDate, booking.ToDate, nullptr, unitPrice, unitPriceWithTax));
    selection = roomBooking->GetRoomOptionSelection(room.PriceRecId);
  }
  selection->SetNumberOfRoomsReserved(selection->Reserved() + rooms);
  selection->SetNumberOfRoomsRequested(selection->Requested() + rooms);
}

// The quotation's head as the conversion reads it.
struct TQuotationHead {
  int32_t RecordId = 0, InvoiceNumber = 0;
  std::string Customer, Name, SalesPerson;
  double InvoiceDate = 0, InvoiceDueDate = 0;
};

// A line of the quotation, read before anything moves the cursor.
struct TQuotationLine {
  std::string ItemCode, Description;
  double Quantity = 0, UnitPrice = 0, UnitPriceWithTax = 0, UnitPriceForeign = 0, UnitPriceForeignWithTax = 0;
  double Discount = 0, DiscountWithTax = 0, DiscountPercent = 0;
};

TQuotationLine ReadQuotationLine(TzvTable& t) {
  TQuotationLine l;
  l.ItemCode = S(t, "ItemCode");
  l.Description = S(t, "ItemDescription");
  l.Quantity = D(t, "Quantity");
  l.UnitPrice = D(t, "UnitPrice");
  l.UnitPriceWithTax = D(t, "UnitPriceWithTax");
  l.UnitPriceForeign = D(t, "UnitPriceForeign");
  l.UnitPriceForeignWithTax = D(t, "UnitPriceForeignWithTax");
  l.Discount = D(t, "Discount");
  l.DiscountWithTax = D(t, "DiscountWithTax");
  l.DiscountPercent = D(t, "DiscountPercent");
  return l;
}

// (item, quantity) of the bill of materials' components in line order.
std::vector<std::pair<std::string, double>> QuotationPackageComponents(TzvDefaultDatabase& db, int32_t bomId) {
  std::unique_ptr<TzvTable> lines = db.Factory(GetzvTableClassFromId(IDTABLEINBOMLINE));
  lines->Open();
  lines->SetIndexNumber(_TTableInBOMLine::kByHeadIdSequenceNumber);
  lines->SetRange({Variant(bomId)}, {Variant(bomId)});
  std::vector<std::pair<std::string, double>> components;
  for (lines->First(); !lines->Eof(); lines->Next()) components.emplace_back(S(*lines, "ItemCode"), D(*lines, "Quantity"));
  return components;
}

}  // namespace

bool THotelServiceImpl::QuotationToHotelBooking(int32_t SOQuotationRecordID, double DateFrom, double DateTo,
                                                std::string& ResourceGroupOwnerNumber, THotelBooking& hotelBooking,
                                                std::string& BookingNumber, int32_t& reservedRoomUnits) {
  reservedRoomUnits = 0;
  TQuotationHead head;
  {
    TzvTable& heads = Table(TCursor::SoHead);
    TzvTableState state(heads);
    state.Index(_TTableSoHead::kByRecordId);
    if (!heads.Findkey({Variant(SOQuotationRecordID)}))
      RaiseQuotationError("Finn ekki sölutilboð með auðkennið %s", {N(SOQuotationRecordID)}, 3031593);
    head.RecordId = SOQuotationRecordID;
    head.InvoiceNumber = I(heads, "InvoiceNumber");
    head.Customer = S(heads, "Customer");
    head.Name = S(heads, "CName");
    head.SalesPerson = S(heads, "SalesPerson");
    head.InvoiceDate = heads.FieldByNameZv("InvoiceDate")->AsDateTime();
    if (heads.FieldByNameZv("InvoiceDueDate")->AsDate() != 0)
      head.InvoiceDueDate = heads.FieldByNameZv("InvoiceDueDate")->AsDateTime();
  }
  CustomerExists(fDb, head.Customer, true);
  TzvTable& customer = fDb.SharedTable(IDTABLEARCUSTOMERS);
  const double addTime = LocalNow();
  const int32_t nights = QuotationWholePart(DateTo - DateFrom);
  // No room count can be taken from a stay without a night.
  if (nights < 1)
    RaiseQuotationError("Sölutilboð %s (auðkenni %s): dvölin verður að vera minnst ein nótt",
                        {N(head.InvoiceNumber), N(head.RecordId)}, 0);

  // The booking first, from the head and its customer.
  hotelBooking.RecordId = -1;
  hotelBooking.Origin = _cbGeOriginSOQuotation;
  hotelBooking.FromDate = DateFrom;
  hotelBooking.ToDate = DateTo;
  hotelBooking.SetCustomerNumber(head.Customer);
  hotelBooking.BookingName = head.Name;
  hotelBooking.Reference = zvFormatString("Tilb. %s", {N(head.InvoiceNumber)}, 3031687);
  hotelBooking.SetPhoneNumber(S(customer, "Phone"));
  hotelBooking.SetEmailAddress(S(customer, "Email"));
  hotelBooking.Discount = D(customer, "Discount");
  hotelBooking.CurrencyCode = S(customer, "CurrencyCode");
  hotelBooking.CustomerPriceGroup = static_cast<TComboBox_PriceGroup>(I(customer, "PriceGroup"));
  hotelBooking.Exchange = CurrencyRateBuy(fDb, hotelBooking.CurrencyCode, MachineDate());
  hotelBooking.PaymentType = _cbEMHptPutOnCustomerBill;
  hotelBooking.SalesPerson = head.SalesPerson;
  hotelBooking.OneInvoiceForAllRooms = true;
  hotelBooking.SeperateExtrasInvoice = true;
  hotelBooking.NumberOfNights = nights;
  if (head.InvoiceDueDate != 0) {
    hotelBooking.ConfirmationStatus = _cbEMBookingConfirmationStatusUnconfirmed;
    hotelBooking.ConfirmationDeadline = head.InvoiceDueDate;
  } else {
    hotelBooking.ConfirmationStatus = _cbEMBookingConfirmationStatusConfirmed;
  }
  hotelBooking.BookingStatus = _cbEMBStatusActive;
  hotelBooking.SetRoomBookings(std::make_unique<THotelRoomBookings>(this));
  hotelBooking.RoomBookings()->SetGuestList(&hotelBooking.GuestList());
  if (BookingNumber.empty()) BookingNumber = GetNextEMBookingNumber(fDb, kEMKindHotel, true);
  hotelBooking.SetBookingNumber(BookingNumber);

  TQuotationMessages messages;
  std::vector<std::unique_ptr<TExtraCost>> costs;
  {
    TzvTable& lines = Table(TCursor::SoLine);
    TzvTableState lineState(lines);
    lineState.Index(_TTableSoLine::kByHeadIdSequenceNumber).Range({Variant(head.RecordId)}, {Variant(head.RecordId)});
    TzvTable& items = fDb.SharedTable(IDTABLEINITEMS);
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const TQuotationLine line = ReadQuotationLine(lines);
      ItemCodeExists(fDb, line.ItemCode, true);
      const int32_t itemClass = I(items, "ItemClass");
      // Only a room line or a package's rooms give a line its room type and set-up.
      TQuotationRoom lineRoom;
      if (itemClass == _cbBOMItem) {
        InBOMItemCodeExists(fDb, line.ItemCode, true);
        // The look-up leaves the shared bill-of-materials table on the package's bill.
        TzvTable& bom = fDb.SharedTable(IDTABLEINBOMHEAD);
        for (const auto& [component, perPackage] : QuotationPackageComponents(fDb, I(bom, "RecordId"))) {
          TQuotationRoom room;
          if (!GetItemCodeRoomType(fDb, component, head.InvoiceDate, room.RoomTypeId, room.PriceRecId, room.HotelId))
            continue;
          CheckQuotationHotel(fDb, room.HotelId, ResourceGroupOwnerNumber, 3032109);
          const double quantity = perPackage * line.Quantity;
          reservedRoomUnits += QuotationWholePart(quantity);
          ItemCodeExists(fDb, component, true);
          CreateHotelRoomBooking(*this, hotelBooking, room, component, quantity, D(items, "UnitPrice1"),
                                 D(items, "UnitPrice1WithTax"), messages);
          lineRoom = room;
        }
      } else if (itemClass == _cbHotelStayItem) {
        if (!GetItemCodeRoomType(fDb, line.ItemCode, head.InvoiceDate, lineRoom.RoomTypeId, lineRoom.PriceRecId,
                                 lineRoom.HotelId))
          RaiseQuotationError("Finn enga hótelverðuppsetningu fyrir vörunúmerið %s - dags. %s",
                              {line.ItemCode, FormatDateTime("ddddd", head.InvoiceDate)}, 3032004);
        CheckQuotationHotel(fDb, lineRoom.HotelId, ResourceGroupOwnerNumber, 3032110);
        reservedRoomUnits += QuotationWholePart(line.Quantity);
        CreateHotelRoomBooking(*this, hotelBooking, lineRoom, line.ItemCode, line.Quantity, line.UnitPrice,
                               line.UnitPriceWithTax, messages);
      }
      costs.push_back(std::make_unique<TExtraCost>(
          "", lineRoom.RoomTypeId, line.ItemCode, line.Description, line.Quantity, line.UnitPrice,
          line.UnitPriceWithTax, line.UnitPriceForeign, line.UnitPriceForeignWithTax, line.Discount,
          line.DiscountWithTax, line.DiscountPercent, addTime, true, kEMSaleLineFromQuotation, lineRoom.PriceRecId));
    }
    hotelBooking.SetHotelNumber(ResourceGroupOwnerNumber);
    TExtraCostList& list = hotelBooking.ExtraCostList();
    while (list.Count() > 0) list.RemoveExtraCost(&list.GetExtraCost(0));
    for (std::unique_ptr<TExtraCost>& cost : costs) list.AddExtraCost(cost.release());
  }
  messages.RaiseWhenAny();
  // Once every check passed: an earlier booking of the number goes, with its rows, in one
  // transaction (a table object of its own: the service's cursors would be put back on it), under
  // its hold.
  Write({.Numbers = {BookingNumber}}, [&] {
    std::unique_ptr<TzvTable> bookings = fDb.Factory(GetzvTableClassFromId(IDTABLEEMBOOKING));
    bookings->Open();
    bookings->SetIndexNumber(kEMBookingByNumber);
    if (!bookings->Findkey({Variant(BookingNumber)})) return;
    // The number stays taken: the booking made of the quotation carries it on. The table's
    // delete gives the last number drawn back to its series, and the next booking would take it
    // a second time.
    const int32_t kind = bookings->FieldByNameZv("BookingType")->AsInteger() & 0x7F;
    const bool numbered = kind >= kEMKindUndefined && kind <= kEMKindConference;
    const int32_t tail = numbered ? GetCurrentEMBookingNumberTail(fDb, kind) : 0;
    bookings->Delete();
    if (numbered && GetCurrentEMBookingNumberTail(fDb, kind) != tail)
      SetGeNumbers(fDb, EMBookingNumberSeries(kind), tail);
  });
  return true;
}

}  // namespace zv
