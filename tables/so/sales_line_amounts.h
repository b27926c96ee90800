// The amounts of one sales line: gross and net without and with VAT, the discount in money, the
// VAT amount and its rounding differences, the same in the line's currency, the margin and the
// customer's own share beside a payer. Rounded to the company's and the currency's decimals so
// that net + VAT = gross with VAT to the last decimal. Also the credit copy's turned amounts.
// The last step of the sales-line calculation (tables/so/sales_line_calc.h).
#pragma once

#include <cstdint>

namespace zv {

class TzvDefaultDatabase;
class TzvField;
class SOHeadObject;
class SOLineObject;
class InItemObject;

// What one call of the sales-line calculation is to do.
enum TCalcLineType : int32_t {
  _cltBasic = 0,                  // react to the changed field
  _cltJustLine = 1,               // head change check, then amounts
  _cltConvert = 2,                // turn the amounts round (credit copy)
  _cltRefreshPrices = 3,          // item tax code, item prices, price search, cost, amounts
  _cltRefreshCostPrice = 4,       // cost price, amounts
  _cltRefreshItemBaseFields = 5,  // item texts, group, barcode, ledger code
  _cltSyncHeadLineFields = 6,     // copy head fields to the line
  _cltRefreshTax = 7,             // item tax code, price with VAT, amounts
  _cltzvPosDiscountFix = 8,       // general path; the line's discount and net amount stand
};

// The amount procedures over one line, its head and its item. `sender` is the line field that
// changed (or null): a typed discount amount is never overwritten by its own recomputation.
// Settings, decimals and currencies are read on `db`; errors of those reads propagate.
class TzvSalesLineAmounts {
public:
  TzvSalesLineAmounts(TzvDefaultDatabase& db, SOHeadObject& head, SOLineObject& line, InItemObject& item,
                      TzvField* sender, TCalcLineType callType);

  // Every amount of the line from its prices, quantity, discount percent and VAT percent.
  void CalcLine();
  // Gross amount without VAT (rounded to the company's decimals in rounded-amounts mode) or with
  // VAT (never rounded).
  double BruttoAmount(bool withTax);
  // The same in the line's currency, rounded to its decimals in rounded-amounts mode.
  double BruttoCurAmount(bool withTax);
  // The discount in money, from the net amounts (fromNet) or from the discount percent.
  void CalcDiscounts(bool fromNet);
  // Margin amount and margin percent of the net amount.
  void CalcCostVaribles();
  // Turns the line's amounts round for a credit copy; prices and quantity stay.
  void ConvertLine();

  // Rounded-amounts mode: the head's Origin is not 5 and the company calculates amounts without
  // decimals; otherwise VAT-first mode.
  bool RoundedAmounts() const { return fRounded; }

private:
  bool SenderIs(TzvField* field) const { return fSender != nullptr && fSender == field; }

  TzvDefaultDatabase& fDb;
  SOHeadObject& fHead;
  SOLineObject& fLine;
  InItemObject& fItem;
  TzvField* fSender;
  TCalcLineType fCallType;
  bool fRounded;
  int16_t fDecimals;
};

// Moves an amount lying within 10^-(n+2) of a half unit at n decimals by a hundredth of the next
// decimal (up or down), so that the rounding that follows cannot go either way.
double HalfUnitNudge(double amount, int16_t decimals, bool upwards);

}  // namespace zv
