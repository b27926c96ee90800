/*
 * Fills the first event booking and the first hotel booking found with people, and gives the event
 * sale lines in euros. The bookings must already exist, and without one of each kind nothing is
 * written. Missing items are added first, because the sale lines refer to them by code; then come
 * the event's participants, whose first record id the sale lines carry, and last the hotel guests.
 * All writes share one transaction.
 */
#include "tools/install/demo/em/participants_and_sale_lines.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_sale_lines.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kSaleLineHotelStayItem = 6;
constexpr int32_t kSaleLineHotelStayFeeItem = 7;

struct TDemoBookingItem {
  const char* Code;
  const char* Description;
  int32_t Class;
  double Price, PriceWithTax;
  const char* TaxCode;
  const char* Attachment;
  const char* Fee;
};
// The order matters: an item named as a fee or attachment stands above the item that names it,
// 7002 before 7001 and 7004 before 7003. Both prices are given ready-made and must agree when one
// is changed: 20000 / 1.11 = 18018.02 and 2500 / 1.24 = 2016.13.
constexpr TDemoBookingItem kItems[] = {
    // free of VAT, sold with its stay
    {"7002", "Gistináttaskattur", kSaleLineHotelStayFeeItem, 600, 600, "S0", "", ""},
    {"7001", "Gistinótt, tveggja manna herb.", kSaleLineHotelStayItem, 18018.02, 20000, "S11", "", "7002"},
    {"7004", "Kaffi og te", 0, 403.23, 500, "S24", "", ""},
    {"7003", "Morgunverður", 0, 2016.13, 2500, "S24", "7004", ""},
    {"7005", "Þátttökugjald", 0, 24193.55, 30000, "S24", "", ""},
};
// Per night, stored as the EUR price of 7001 only.
constexpr double kRoomNightEuro = 140;

// The first booking of the kind by record id: its record id and number; 0 when there is none.
int32_t FirstBooking(TzvDefaultDatabase& db, int32_t kind, std::string& number) {
  _TTableEMBooking t(&db);
  t.Open();
  // Walks the table from its first row and stops at the first match; number is filled only then.
  for (t.First(); !t.Eof(); t.Next())
    if (t.Obj().BookingType->AsInteger() == kind) {
      number = t.Obj().BookingNumber->AsString();
      return t.Obj().RecordId->AsInteger();
    }
  return 0;
}

}  // namespace

void FillParticipantsAndSaleLinesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  std::string eventNumber, stayNumber;
  const int32_t event = FirstBooking(db, kEMKindEvent, eventNumber);
  const int32_t stay = FirstBooking(db, kEMKindHotel, stayNumber);
  // Both lookups come before the transaction, so a company lacking either booking is left
  // untouched, its items included.
  if (event == 0 || stay == 0) return;
  RunInTransaction(&db, [&] {
    _TTableINItems items(&db);
    items.Open();
    for (const TDemoBookingItem& d : kItems) {
      // An item that another step has already added keeps its own prices and tax code, and no euro
      // price is added to it here.
      if (ItemExists(db, d.Code, false)) continue;
      items.Insert();
      InItemObject& o = items.Obj();
      o.ItemCode->SetAsString(d.Code);
      o.Description->SetAsString(d.Description);
      o.UnitCode->SetAsString("stk");
      // Covers the fields from class to fee, so that the table's own pair of prices is stored as
      // given; switched off again before Post.
      items.SetInFieldChange(true);
      o.ItemClass->SetAsInteger(d.Class);
      o.SalesTaxCode->SetAsString(d.TaxCode);
      o.UnitPrice1->SetAsFloat(d.Price);
      o.UnitPrice1WithTax->SetAsFloat(d.PriceWithTax);
      o.AttachmentItemCode->SetAsString(d.Attachment);
      o.ExtraFeeItemCode->SetAsString(d.Fee);
      items.SetInFieldChange(false);
      items.Post();
      // Runs after the item's Post, when its record id can be read for the price row. The code is
      // made a std::string so that the text is compared and not the pointers.
      if (std::string(d.Code) == "7001") {
        _TTableInCurrencyPrice prices(&db);
        prices.Open();
        prices.Insert();
        prices.Obj().InItemRecordId->SetAsInteger(o.RecordId->AsInteger());
        prices.Obj().CurrencyCode->SetAsString("EUR");
        prices.Obj().Price1->SetAsFloat(kRoomNightEuro);
        prices.Post();
      }
    }

    // Eleven on an event of ten: the last one waits.
    static constexpr const char* kNames[] = {"Anna Jónsdóttir", "Björn Sigurðsson", "Dóra Einarsdóttir",
                                             "Einar Gunnarsson", "Guðrún Pálsdóttir", "Helgi Ólafsson",
                                             "Inga Magnúsdóttir", "Jón Kristjánsson", "Katrín Stefánsdóttir",
                                             "Magnús Þórsson", "Sigríður Árnadóttir"};
    _TTableEMParticipants participants(&db);
    // The kind is set before Open, here and on the two tables below. The hotel guests use a table
    // object of their own, as their kind differs.
    participants.BookingType = kEMKindEvent;
    participants.Open();
    // Record id of the first person posted; 0 means that none has been posted yet.
    int32_t first = 0;
    for (const char* name : kNames) {
      participants.Insert();
      participants.FieldByNameZv("EventBookingRecordId")->SetAsInteger(event);
      participants.FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonOnRow);
      participants.FieldByNameZv("ParticipantName")->SetAsString(name);
      // Reasons are drawn from the context, so they vary between the participants.
      participants.FieldByNameZv("VisitReason")->SetAsInteger(static_cast<int32_t>(context.Draw(3)));
      participants.Post();
      // Holds only for the first name, Anna Jónsdóttir; later turns leave the id alone.
      if (first == 0) first = participants.FieldByNameZv("RecordId")->AsInteger();
    }

    // Euro lines of the event: two nights and a breakfast (with its attachment), at a discount.
    _TTableEMBookingSaleLines lines(&db);
    lines.BookingType = kEMKindEvent;
    lines.Open();
    // Quantities by item code. All three items exist by now, either from before or from the loop
    // above.
    const std::pair<const char*, double> sold[] = {{"7001", 2}, {"7003", 2}, {"7005", 1}};
    for (const auto& [item, quantity] : sold) {
      lines.Insert();
      lines.FieldByNameZv("BookingRecordId")->SetAsInteger(event);
      // All the lines are put on the same participant, the first one.
      lines.FieldByNameZv("ParticipantRecordID")->SetAsInteger(first);
      lines.FieldByNameZv("CurrencyCode")->SetAsString("EUR");
      lines.FieldByNameZv("ItemCode")->SetAsString(item);
      lines.FieldByNameZv("Quantity")->SetAsFloat(quantity);
      // The discount moves in steps of five from a lowest value of 5: a draw of 1 gives 5 + 1 * 5
      // = 10 percent.
      lines.FieldByNameZv("ItemDiscountPercent")->SetAsFloat(static_cast<double>(5 + context.Draw(3) * 5));
      lines.Post();
    }

    // Two guests in room 101 of the stay.
    _TTableEMParticipants guests(&db);
    guests.BookingType = kEMKindHotel;
    guests.Open();
    for (const char* name : {"Jón Jónsson", "Sigrún Jónsdóttir"}) {
      guests.Insert();
      // These rows hang on the hotel booking's record id, not the event's, although the field has
      // the same name.
      guests.FieldByNameZv("EventBookingRecordId")->SetAsInteger(stay);
      guests.FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonOnRow);
      guests.FieldByNameZv("ParticipantName")->SetAsString(name);
      // The room is given by its number as text; the event's participants have none.
      guests.FieldByNameZv("Resource")->SetAsString("101");
      guests.Post();
    }
  });
}

}  // namespace zv
