// The search for a sales line's price and discount: the item's proposition price, then the
// special prices, then the discount rules, each tried by customer, customer group, item, item
// group and discount group in a fixed order, and closing steps for mark-ups, the item's and the
// customer's discounts and the item's limits. Beside it, the minimum margin of a salesperson.
#pragma once

#include <cstdint>
#include <string>

#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

class TzvDefaultDatabase;

// What a sales line brings to the search and takes back from it. UnitPrice, UnitPriceWithTax and
// DiscountPerCent come in as the line holds them and go out as the search leaves them; the payer
// share is only written.
struct TzvPriceQuery {
  std::string Customer;
  std::string Item;
  double Exchange = 1;        // the document's rate; 0 is taken as 1
  double SoHeadDiscount = 0;  // the sales head's discount percent
  uint32_t Date = 0;          // packed date of the sale
  double Quantity = 0;
  double UnitPrice = 0;
  double UnitPriceWithTax = 0;
  double DiscountPerCent = 0;
  double PayerSharePercentAmount = 0;
  bool UsePayerShareAmount = false;
};

// Runs the search on the database's shared rule tables and answers where the price or discount
// came from. A customer or item that does not exist is no error: the prices stay and the answer
// is _cbItemItSelf or _cbSoHeadDiscount. Each probe reads one key pair from the sale's date on
// through an index range. Errors of the record manager propagate, after the closing steps ran on
// the values reached. Leaves the shared tables moved (customer and item on the ones found).
TComboBox_PriceFromType SOGetPricesOrDiscount(TzvDefaultDatabase& db, TzvPriceQuery& query);

// True for the special-price results (5, 11, 12, 13) and the discount-rule results (6, 14, 15, 16).
bool IsSpecialPrice(TComboBox_PriceFromType result);
bool IsDiscount(TComboBox_PriceFromType result);

// The minimum margin ratio for the salesperson and item on the date: the first rule still valid
// by item, else by the item's group, else by its discount group; marginRatio when none applies
// or the item does not exist. showError takes the rule's ShowAsError (False when none).
double SOGetMinMarginRatio(TzvDefaultDatabase& db, const std::string& salesPerson, const std::string& itemCode,
                           uint32_t salesDate, double marginRatio, bool& showError);

}  // namespace zv
