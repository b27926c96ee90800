// The prices of an item handed to the event and hotel tables: the amounts with VAT of one
// booking's item and its totals, with the resource price rows that make them up.
#pragma once

#include <memory>
#include <vector>

#include "tables/in/em_resource_price.h"

namespace zv {

// Starts with every amount 0 and no rows. Owns its rows: one replaced or the object freed frees
// them. Not copyable.
class TItemPriceInfo {
public:
  TItemPriceInfo() = default;
  TItemPriceInfo(const TItemPriceInfo&) = delete;
  TItemPriceInfo& operator=(const TItemPriceInfo&) = delete;
  // Frees the rows from the last to the first.
  ~TItemPriceInfo();

  double UnitPriceWithTax = 0;
  double CostPriceWithTax = 0;
  double CurAmountWithTax = 0;
  double TotalAmountWithTax = 0;
  double TotalCostPriceWithTax = 0;
  double TotalCurAmountWithTax = 0;

  void AddResourcePrice(std::unique_ptr<TzvEMResourcePrice> price);
  // The row at the index (not owned by the caller); raises zv::Exception outside the list.
  TzvEMResourcePrice& GetResourcePrice(int index) const;
  // Puts the row in the place of the one at the index, which is freed; raises zv::Exception outside
  // the list or for no row.
  void SetResourcePrice(int index, std::unique_ptr<TzvEMResourcePrice> value);
  int ResourcePricesCount() const { return static_cast<int>(fResourcePrices.size()); }

private:
  void CheckIndex(int index) const;
  std::vector<std::unique_ptr<TzvEMResourcePrice>> fResourcePrices;
};

}  // namespace zv
