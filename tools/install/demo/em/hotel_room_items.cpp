/*
 * Adds the stay fee item if it is missing and then the room items of the table, all in one
 * transaction. A single lambda writes each item and answers its record id, which ties a euro price
 * row to the item. Codes that already exist are skipped together with their price row, so a
 * repeated run leaves them as they are.
 */
#include "tools/install/demo/em/hotel_room_items.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/in/currency_prices.h"
#include "tables/in/in_items.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kHotelStayItem = 6;
constexpr int32_t kHotelStayFeeItem = 7;
constexpr const char* kStayFee = "7002";  // the stay fee item of the bookings' demo

struct TRoomItem {
  const char* Code;
  const char* Description;
  // Prices include VAT; the price without it is worked out when the item is written.
  double WithTax[3];  // price levels 1 to 3
  double Euro;        // 0: no euro price
};
constexpr TRoomItem kRoomItems[] = {
    {"DBL-NOTT", "Gistinótt, tvíbýli", {22000, 19800, 17600}, 150},
    {"SGL-NOTT", "Gistinótt, einbýli", {16000, 14400, 12800}, 0},
};
constexpr double kVat = 1.11;  // rooms carry the lower VAT rate

}  // namespace

void FillHotelRoomItemsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  RunInTransaction(&db, [&] {
    _TTableINItems items(&db);
    items.Open();
    auto add = [&](const char* code, const char* description, int32_t itemClass, const double* withTax,
                   const char* tax, const char* fee) {
      items.Insert();
      InItemObject& o = items.Obj();
      o.ItemCode->SetAsString(code);
      o.Description->SetAsString(description);
      o.UnitCode->SetAsString("stk");
      // Held on while class, tax code and prices are set, since both prices of a level are written
      // here as a matching pair; it is turned off again before Post.
      items.SetInFieldChange(true);
      o.ItemClass->SetAsInteger(itemClass);
      o.SalesTaxCode->SetAsString(tax);
      const char* levels[3][2] = {{"UnitPrice1", "UnitPrice1WithTax"},
                                  {"UnitPrice2", "UnitPrice2WithTax"},
                                  {"UnitPrice3", "UnitPrice3WithTax"}};
      for (int i = 0; i < 3; ++i) {
        // An empty tax code divides by 1, so the stay fee is 600 both with and without tax. A
        // double room at level 1 is stored as 22000 / 1.11 = 19819.82 without tax and 22000 with
        // it.
        items.FieldByNameZv(levels[i][0])->SetAsFloat(withTax[i] / (*tax != 0 ? kVat : 1));
        items.FieldByNameZv(levels[i][1])->SetAsFloat(withTax[i]);
      }
      o.ExtraFeeItemCode->SetAsString(fee);
      items.SetInFieldChange(false);
      items.Post();
      // Read after Post, for the caller's price row.
      return o.RecordId->AsInteger();
    };
    // Comes before the rooms, which name this item as their extra fee.
    if (!ItemExists(db, kStayFee, false)) {
      const double fee[3] = {600, 600, 600};
      add(kStayFee, "Gistináttaskattur", kHotelStayFeeItem, fee, "", "");
    }
    for (const TRoomItem& r : kRoomItems) {
      if (ItemExists(db, r.Code, false)) continue;
      const int32_t id = add(r.Code, r.Description, kHotelStayItem, r.WithTax, "S11", kStayFee);
      // The single room has 0 here and ends its turn without a currency price.
      if (r.Euro == 0) continue;
      _TTableInCurrencyPrice prices(&db);
      prices.Open();
      prices.Insert();
      prices.Obj().InItemRecordId->SetAsInteger(id);
      prices.Obj().CurrencyCode->SetAsString("EUR");
      prices.Obj().Price1->SetAsFloat(r.Euro);
      prices.Post();
    }
  });
}

}  // namespace zv
