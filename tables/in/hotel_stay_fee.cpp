/*
 * Reads the overnight-stay fee off an item card, without and with VAT. Both public functions go
 * through FeeOfItem, and the dated one then replaces the card's prices with fixed amounts for
 * early dates.
 */
#include "tables/in/hotel_stay_fee.h"

#include <cmath>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "tables/in/in_items.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// The fee of the item when it is a fee item; false (both 0) otherwise.
bool FeeOfItem(TzvDefaultDatabase& db, const std::string& itemCode, double& hotelStayFee,
               double& hotelStayFeeWithTax) {
  // Zeroed before any test, so each early return leaves 0 in both results.
  hotelStayFee = 0;
  hotelStayFeeWithTax = 0;
  TzvTable* items = db.ReturnTable(ReturnzvTableClass(IDTABLEINITEMS));
  if (items == nullptr) return false;
  // The key search below goes by item code, so the table must be on that index.
  if (items->IndexNumber() != 1) items->SetIndexNumber(_TTableINItems::kByItemCode);
  if (!items->Findkey({Variant(itemCode)})) return false;
  if (items->FieldByNameZv("ItemClass")->AsInteger() != _cbHotelStayFeeItem) return false;
  hotelStayFee = items->FieldByNameZv("UnitPrice1")->AsFloat();
  hotelStayFeeWithTax = items->FieldByNameZv("UnitPrice1WithTax")->AsFloat();
  return true;
}

}  // namespace

void GetEMHotelStayFeePrices(TzvDefaultDatabase& db, const std::string& itemCode, double& hotelStayFee,
                             double& hotelStayFeeWithTax) {
  FeeOfItem(db, itemCode, hotelStayFee, hotelStayFeeWithTax);
}

void GetEMHotelStayFeePricesForDate(TzvDefaultDatabase& db, const std::string& itemCode, double compareDate,
                                    double& hotelStayFee, double& hotelStayFeeWithTax) {
  // FeeOfItem is asked first, so an item that is no fee item stays at 0 instead of getting the
  // fixed 100. 31 August 2017 at 23:59 still gets 100 and 111; 1 September gets the card's prices.
  if (FeeOfItem(db, itemCode, hotelStayFee, hotelStayFeeWithTax) && std::floor(compareDate) < EncodeDate(2017, 9, 1)) {
    hotelStayFee = 100.0;
    hotelStayFeeWithTax = 111.0;
  }
}

}  // namespace zv
