#include "tables/in/hotel_stay_fee.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"

namespace zv {

namespace {

constexpr int32_t kHotelStayFeeItem = 7;

}  // namespace

void GetEMHotelStayFeePrices(TzvDefaultDatabase& db, const std::string& itemCode, double& hotelStayFee,
                             double& hotelStayFeeWithTax) {
  hotelStayFee = 0;
  hotelStayFeeWithTax = 0;
  TzvTable* items = db.ReturnTable(ReturnzvTableClass(IDTABLEINITEMS));
  if (items == nullptr) return;
  if (items->IndexNumber() != 1) items->SetIndexNumber(1);
  if (!items->Findkey({Variant(itemCode)})) return;
  if (items->FieldByNameZv("ItemClass")->AsInteger() != kHotelStayFeeItem) return;
  hotelStayFee = items->FieldByNameZv("UnitPrice1")->AsFloat();
  hotelStayFeeWithTax = items->FieldByNameZv("UnitPrice1WithTax")->AsFloat();
}

}  // namespace zv
