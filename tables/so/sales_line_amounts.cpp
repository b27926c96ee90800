#include "tables/so/sales_line_amounts.h"

#include <cmath>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/item_layouts.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_settings.h"

namespace zv {

namespace {

constexpr int32_t kEnterDiscountAmount = 98;  // "SO-ENTERDISCOUNTAMOUNT"
// Heads of this origin keep their lines' amounts with decimals whatever the company's setting.
constexpr int32_t kOriginNeverWholeUnits = 5;

double Get(TzvField* f) { return f->AsFloat(); }
void Set(TzvField* f, double value) { f->SetAsFloat(value); }

}  // namespace

double HalfUnitNudge(double amount, int16_t decimals, bool upwards) {
  const long double scale = PowerOfTen(decimals);
  const long double scaled = static_cast<long double>(amount) * scale;
  const long double fraction = scaled - std::trunc(scaled);
  const long double distance = std::fabs(std::fabs(fraction) / scale - 0.5L / scale);
  if (distance < static_cast<long double>(PowerOfTen(static_cast<int16_t>(-(decimals + 2))))) {
    const double step = 0.01 * PowerOfTen(static_cast<int16_t>(-(decimals + 1)));
    return upwards ? amount + step : amount - step;
  }
  return amount;
}

TzvSalesLineAmounts::TzvSalesLineAmounts(TzvDefaultDatabase& db, SOHeadObject& head, SOLineObject& line,
                                         InItemObject& item, TzvField* sender, TCalcLineType callType)
    : fDb(db), fHead(head), fLine(line), fItem(item), fSender(sender), fCallType(callType) {
  fRounded = head.Origin->AsInteger() != kOriginNeverWholeUnits && SoCalcAmountWithoutDecimals(db);
  fDecimals = static_cast<int16_t>(CompanyDecimals(db));
}

double TzvSalesLineAmounts::BruttoAmount(bool withTax) {
  if (withTax) return Get(fLine.UnitPriceWithTax) * Get(fLine.Quantity);
  const double amount = Get(fLine.UnitPrice) * Get(fLine.Quantity);
  return fRounded ? RoundNumber(amount, fDecimals) : amount;
}

double TzvSalesLineAmounts::BruttoCurAmount(bool withTax) {
  const bool useWithTax = withTax || fLine.TaxPercent->IsZero();
  const double price = useWithTax ? Get(fLine.UnitPriceForeignWithTax) : Get(fLine.UnitPriceForeign);
  const double amount = price * Get(fLine.Quantity);
  return fRounded ? RoundNumber(amount, static_cast<int16_t>(CurrencyDecimals(fDb, fLine.CurrencyCode->AsString())))
                  : amount;
}

void TzvSalesLineAmounts::CalcDiscounts(bool fromNet) {
  SOLineObject& o = fLine;
  o.DiscountAmountEntered->SetAsBoolean(fDb.GetGeCtrlNumber(kEnterDiscountAmount) != 0);
  if (fromNet) {
    if (!SenderIs(o.Discount)) Set(o.Discount, BruttoAmount(false) - Get(o.NetAmount));
    if (!SenderIs(o.DiscountWithTax)) Set(o.DiscountWithTax, BruttoAmount(true) - Get(o.NetAmountWithTax));
  } else {
    const double percent = Get(o.DiscountPercent);
    if (!SenderIs(o.Discount)) Set(o.Discount, percent / 100 * BruttoAmount(false));
    if (!SenderIs(o.DiscountWithTax)) Set(o.DiscountWithTax, percent / 100 * BruttoAmount(true));
    if (fRounded) Set(o.Discount, RoundNumber(Get(o.Discount), fDecimals));
  }
  const double percent = Get(o.DiscountPercent);
  if (std::fabs(percent) <= 1e-12) {
    for (TzvField* f : {o.DiscountPercent, o.Discount, o.DiscountWithTax, o.CurDiscount}) Set(f, 0);
  } else if (std::fabs(percent - 100) <= 1e-16) {
    Set(o.Discount, BruttoAmount(false));
    Set(o.DiscountWithTax, BruttoAmount(true));
    Set(o.CurDiscount, Get(o.BruttoCurAmount));
  }
}

void TzvSalesLineAmounts::CalcCostVaribles() {
  SOLineObject& o = fLine;
  const double margin = Get(o.NetAmount) - Get(o.CostPrice) * Get(o.Quantity);
  Set(o.MarginRatio, margin);
  Set(o.MarginRatioPercent, o.NetAmount->IsZero() ? 0 : margin * 100 / std::fabs(Get(o.NetAmount)));
}

void TzvSalesLineAmounts::ConvertLine() {
  SOLineObject& o = fLine;
  for (TzvField* f : {o.NetWeight, o.NetAmount, o.NetAmountWithTax, o.BruttoAmount, o.BruttoAmountWithTax,
                      o.BruttoCurAmount, o.Discount, o.DiscountRoundOff, o.Tax, o.TaxRoundOff, o.CurTaxRoundOff,
                      o.TaxOnDiscount, o.MarginRatioPercent, o.MarginRatio, o.NumberOfPackages, o.NetCurAmount,
                      o.CurDiscount, o.CurTaxAmount, o.SelfAmountShare})
    Set(f, -Get(f));
  if (o.PayerShareAmountUsed->AsBoolean()) Set(o.PayerPercentAmount, -Get(o.PayerPercentAmount));
}

void TzvSalesLineAmounts::CalcLine() {
  SOLineObject& o = fLine;
  const int16_t d = fDecimals;
  const double taxFactor = Get(o.TaxPercent) / 100;

  if (fCallType != _cltzvPosDiscountFix) {
    CalcDiscounts(false);
    Set(o.BruttoAmount, BruttoAmount(false));
    Set(o.NetAmount, Get(o.BruttoAmount) - Get(o.Discount));
  }
  double tax = taxFactor * Get(o.NetAmount);  // the unrounded VAT
  if (fRounded) {
    Set(o.NetAmountWithTax, Get(o.NetAmount) + tax);
    Set(o.BruttoAmountWithTax, BruttoAmount(true));
    tax = RoundNumber(tax, d);
  } else {
    // The gross amount with VAT is rounded first and the net amount follows it, so that net + VAT
    // is the rounded gross exactly.
    const double exact = Get(o.NetAmount) + tax;
    Set(o.NetAmountWithTax, RoundNumber(exact, d));
    const double diff = exact - Get(o.NetAmountWithTax);
    Set(o.NetAmount, HalfUnitNudge(Get(o.NetAmount) - diff / (1 + taxFactor), d, true));
    Set(o.BruttoAmountWithTax, RoundNumber(BruttoAmount(true), d));
    tax = taxFactor * Get(o.NetAmount);
  }
  CalcDiscounts(true);
  Set(o.Tax, Get(o.NetAmountWithTax) - Get(o.NetAmount));
  Set(o.TaxRoundOff, tax - Get(o.Tax));
  Set(o.TaxOnDiscount, Get(o.BruttoAmountWithTax) - Get(o.NetAmountWithTax) - Get(o.Discount));
  Set(o.UnitPriceWithDiscount, o.DiscountPercent->IsZero() || o.Quantity->IsZero()
                                   ? Get(o.UnitPrice)
                                   : Get(o.NetAmount) / Get(o.Quantity));
  Set(o.DiscountRoundOff, Get(o.Discount) - Get(o.DiscountPercent) / 100 * Get(o.BruttoAmount));

  const std::string currency = o.CurrencyCode->AsString();
  const bool local = IsLocalCurrency(fDb, currency);
  if (local) {
    Set(o.BruttoCurAmount, Get(o.NetAmountWithTax));
    Set(o.CurDiscount, Get(o.Discount));
    Set(o.NetCurAmount, Get(o.NetAmount));
    Set(o.CurTaxAmount, Get(o.Tax));
    Set(o.CurTaxRoundOff, Get(o.TaxRoundOff));
  } else {
    const int16_t cd = static_cast<int16_t>(CurrencyDecimals(fDb, currency));
    const double cu = PowerOfTen(static_cast<int16_t>(-cd));
    Set(o.BruttoCurAmount, BruttoCurAmount(false));
    Set(o.CurDiscount, Get(o.DiscountPercent) / 100 * Get(o.BruttoCurAmount));
    Set(o.NetCurAmount, Get(o.BruttoCurAmount) - Get(o.CurDiscount));
    double curTax = taxFactor * Get(o.NetCurAmount);
    if (fRounded) {
      Set(o.BruttoCurAmount, Get(o.NetCurAmount) + curTax);
      curTax = RoundNumber(curTax, cd);
    } else {
      const double exact = Get(o.NetCurAmount) + curTax;
      Set(o.BruttoCurAmount, RoundNumber(exact, cd));
      double diff = exact - Get(o.BruttoCurAmount);
      if (RoundNumber(diff + PowerOfTen(static_cast<int16_t>(-(cd + 2))), cd) >= cu) {
        Set(o.BruttoCurAmount, Get(o.BruttoCurAmount) + cu);
        diff = exact - Get(o.BruttoCurAmount);
      }
      Set(o.NetCurAmount, HalfUnitNudge(Get(o.NetCurAmount) - diff / (1 + taxFactor), cd, true));
      curTax = taxFactor * Get(o.NetCurAmount);
    }
    Set(o.CurTaxAmount, Get(o.BruttoCurAmount) - Get(o.NetCurAmount));
    Set(o.CurTaxRoundOff, curTax - Get(o.CurTaxAmount));
  }

  if (o.TaxPercent->IsZero()) {
    for (TzvField* f : {o.Tax, o.TaxOnDiscount, o.TaxRoundOff, o.CurTaxRoundOff, o.CurTaxAmount}) Set(f, 0);
    if (fRounded) {
      Set(o.NetAmountWithTax, Get(o.NetAmount));
      Set(o.BruttoAmountWithTax, BruttoAmount(false));
    } else {
      Set(o.NetAmount, Get(o.NetAmountWithTax));
      Set(o.BruttoAmountWithTax, RoundNumber(BruttoAmount(false), d));
      Set(o.BruttoAmount, Get(o.BruttoAmountWithTax));
    }
    CalcDiscounts(true);
    if (local) {
      Set(o.BruttoCurAmount, Get(o.NetAmountWithTax));
      Set(o.NetCurAmount, Get(o.NetAmount));
      Set(o.CurDiscount, Get(o.Discount));
    } else {
      Set(o.NetCurAmount, Get(o.BruttoCurAmount));
    }
  }

  Set(o.UnitVolume, Get(fItem.UnitVolume) * Get(o.Quantity));
  CalcCostVaribles();

  const double payer = Get(o.PayerPercentAmount);
  if (NotZero(payer)) {
    const double self = o.PayerShareAmountUsed->AsBoolean()
                            ? Get(o.NetAmountWithTax) - payer
                            : (100 - std::fabs(payer)) / 100 * Get(o.NetAmountWithTax);
    Set(o.SelfAmountShare, HalfUnitNudge(self, d, false));
  } else {
    Set(o.SelfAmountShare, Get(o.NetAmountWithTax));
  }
}

}  // namespace zv
