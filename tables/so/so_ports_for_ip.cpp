// What the prices read of the sales' minimum margins through their port.
#include "tables/so/so_ports_for_ip.h"

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ip/ip_ports.h"
#include "tables/so/so_min_margin.h"

namespace zv {

namespace {

// The rules' index of each kind: salesperson, the code, then the last valid day, so a range from
// the sale's date finds the rules still valid, earliest-ending first.
int MinMarginIndex(TIpMinMarginFor kind) {
  switch (kind) {
    case TIpMinMarginFor::Item: return _TTableSOMinMarginRatio::kBySalesPersonItem;
    case TIpMinMarginFor::ItemGroup: return _TTableSOMinMarginRatio::kBySalesPersonItemGroup;
    case TIpMinMarginFor::DiscountGroup: return _TTableSOMinMarginRatio::kBySalesPersonDiscountGroup;
  }
  return _TTableSOMinMarginRatio::kBySalesPersonItem;
}

std::optional<TIpMinMarginRule> MinMarginRule(TzvDefaultDatabase& db, TIpMinMarginFor kind,
                                              const std::string& salesPerson, const std::string& code,
                                              uint32_t date) {
  _TTableSOMinMarginRatio& t = *GetSOMinMarginRatioTable(db);
  t.CancelRange();
  if (t.GetRealRecordCount() <= 0) return std::nullopt;
  t.SetIndexNumber(MinMarginIndex(kind));
  t.SetRange({Variant(salesPerson), Variant(code), Variant(static_cast<int32_t>(date))},
             {Variant(salesPerson), Variant(code)});
  t.First();
  if (t.Eof()) return std::nullopt;
  return TIpMinMarginRule{.MarginRatioPercent = t.Obj().MarginRatioPercent->AsFloat(),
                          .ShowAsError = t.Obj().ShowAsError->AsBoolean()};
}

}  // namespace

void InstallSalesPortsForPrices() { gIpMinMarginRule.Fill(&MinMarginRule); }

}  // namespace zv
