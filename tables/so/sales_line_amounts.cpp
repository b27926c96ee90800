/*
 * Works out the amounts of a sales line in place, reading prices, quantity and percents from the
 * line's fields and writing the results back to them. CalcLine is the main path: discount from the
 * percent, net, VAT, then the discount again from the adjusted net, the currency amounts, the
 * zero-VAT correction, margin and own share. Later steps read fields that earlier ones wrote, so
 * their order matters. The rounding mode chosen in the constructor decides whether the net amount
 * or the rounded amount with VAT leads. ConvertLine stands apart and only changes signs of amounts
 * already there.
 */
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
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

double SalesLineAmountsGet(TzvField* f) { return f->AsFloat(); }
void SalesLineAmountsSet(TzvField* f, double value) { f->SetAsFloat(value); }

}  // namespace

// Works on the distance to the half unit in the amount's own scale, with the sign of the fraction
// dropped. At 0 decimals 12.5 lies on the half, so it becomes 12.501 upwards or 12.499 downwards;
// 12.3 comes back unchanged. Upwards means adding, also below zero: -12.5 becomes -12.499.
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

// Mode and company decimals are read once here, so a later change of the head's Origin or of the
// settings does not reach this object. The records are held by reference and must outlive it.
TzvSalesLineAmounts::TzvSalesLineAmounts(TzvDefaultDatabase& db, SOHeadObject& head, SOLineObject& line,
                                         InItemObject& item, TzvField* sender, TCalcLineType callType)
    : fDb(db), fHead(head), fLine(line), fItem(item), fSender(sender), fCallType(callType) {
  // Point-of-sale heads keep their lines' amounts with decimals whatever the company's setting.
  fRounded = head.Origin->AsInteger() != _cbOriginzvPosInvoice && SoCalcAmountWithoutDecimals(db);
  fDecimals = static_cast<int16_t>(CompanyDecimals(db));
}

double TzvSalesLineAmounts::BruttoAmount(bool withTax) {
  if (withTax) return SalesLineAmountsGet(fLine.UnitPriceWithTax) * SalesLineAmountsGet(fLine.Quantity);
  const double amount = SalesLineAmountsGet(fLine.UnitPrice) * SalesLineAmountsGet(fLine.Quantity);
  return fRounded ? RoundNumber(amount, fDecimals) : amount;
}

double TzvSalesLineAmounts::BruttoCurAmount(bool withTax) {
  // A line without VAT takes the foreign price with VAT even when the caller asks for the amount
  // without it.
  const bool useWithTax = withTax || fLine.TaxPercent->IsZero();
  const double price = useWithTax ? SalesLineAmountsGet(fLine.UnitPriceForeignWithTax) : SalesLineAmountsGet(fLine.UnitPriceForeign);
  const double amount = price * SalesLineAmountsGet(fLine.Quantity);
  return fRounded ? RoundNumber(amount, static_cast<int16_t>(CurrencyDecimals(fDb, fLine.CurrencyCode->AsString())))
                  : amount;
}

// CalcLine needs both directions: from the percent before a net amount exists, and from the net
// once rounding has moved it, so that gross less discount gives the net again.
void TzvSalesLineAmounts::CalcDiscounts(bool fromNet) {
  SOLineObject& o = fLine;
  o.DiscountAmountEntered->SetAsBoolean(fDb.GetGeCtrlNumber(kSoEnterDiscountAmount) != 0);
  if (fromNet) {
    if (!SenderIs(o.Discount)) SalesLineAmountsSet(o.Discount, BruttoAmount(false) - SalesLineAmountsGet(o.NetAmount));
    if (!SenderIs(o.DiscountWithTax)) SalesLineAmountsSet(o.DiscountWithTax, BruttoAmount(true) - SalesLineAmountsGet(o.NetAmountWithTax));
  } else {
    const double percent = SalesLineAmountsGet(o.DiscountPercent);
    if (!SenderIs(o.Discount)) SalesLineAmountsSet(o.Discount, percent / 100 * BruttoAmount(false));
    if (!SenderIs(o.DiscountWithTax)) SalesLineAmountsSet(o.DiscountWithTax, percent / 100 * BruttoAmount(true));
    if (fRounded) SalesLineAmountsSet(o.Discount, RoundNumber(SalesLineAmountsGet(o.Discount), fDecimals));
  }
  const double percent = SalesLineAmountsGet(o.DiscountPercent);
  // The two ends are set outright, whichever field started the call: no percent clears every
  // discount field, leaving no rounding remainder, and exactly 100 makes the discount the whole
  // gross amount.
  if (std::fabs(percent) <= 1e-12) {
    for (TzvField* f : {o.DiscountPercent, o.Discount, o.DiscountWithTax, o.CurDiscount}) SalesLineAmountsSet(f, 0);
  } else if (std::fabs(percent - 100) <= 1e-16) {
    SalesLineAmountsSet(o.Discount, BruttoAmount(false));
    SalesLineAmountsSet(o.DiscountWithTax, BruttoAmount(true));
    SalesLineAmountsSet(o.CurDiscount, SalesLineAmountsGet(o.BruttoCurAmount));
  }
}

void TzvSalesLineAmounts::CalcCostVaribles() {
  SOLineObject& o = fLine;
  const double margin = SalesLineAmountsGet(o.NetAmount) - SalesLineAmountsGet(o.CostPrice) * SalesLineAmountsGet(o.Quantity);
  SalesLineAmountsSet(o.MarginRatio, margin);
  // Dividing by the absolute net keeps the margin's sign on credit lines: net -100 with cost 60
  // and quantity -1 gives margin -40 and -40 percent. A zero net gives 0 instead of a division by
  // zero.
  SalesLineAmountsSet(o.MarginRatioPercent, o.NetAmount->IsZero() ? 0 : margin * 100 / std::fabs(SalesLineAmountsGet(o.NetAmount)));
}

void TzvSalesLineAmounts::ConvertLine() {
  SOLineObject& o = fLine;
  for (TzvField* f : {o.NetWeight, o.NetAmount, o.NetAmountWithTax, o.BruttoAmount, o.BruttoAmountWithTax,
                      o.BruttoCurAmount, o.Discount, o.DiscountRoundOff, o.Tax, o.TaxRoundOff, o.CurTaxRoundOff,
                      o.TaxOnDiscount, o.MarginRatioPercent, o.MarginRatio, o.NumberOfPackages, o.NetCurAmount,
                      o.CurDiscount, o.CurTaxAmount, o.SelfAmountShare})
    SalesLineAmountsSet(f, -SalesLineAmountsGet(f));
  // This field holds either money or a percent; only money changes sign, as the percent is the
  // same on a credit.
  if (o.PayerShareAmountUsed->AsBoolean()) SalesLineAmountsSet(o.PayerPercentAmount, -SalesLineAmountsGet(o.PayerPercentAmount));
}

void TzvSalesLineAmounts::CalcLine() {
  SOLineObject& o = fLine;
  const int16_t d = fDecimals;
  const double taxFactor = SalesLineAmountsGet(o.TaxPercent) / 100;

  // For the point-of-sale discount call the stored gross and net amounts are the starting point
  // instead of being derived from the percent.
  if (fCallType != _cltzvPosDiscountFix) {
    CalcDiscounts(false);
    SalesLineAmountsSet(o.BruttoAmount, BruttoAmount(false));
    SalesLineAmountsSet(o.NetAmount, SalesLineAmountsGet(o.BruttoAmount) - SalesLineAmountsGet(o.Discount));
  }
  double tax = taxFactor * SalesLineAmountsGet(o.NetAmount);  // the unrounded VAT
  if (fRounded) {
    // The amount with VAT keeps the unrounded VAT here, and only the local value is rounded, to
    // measure the difference. Net 101 at 24 percent and 0 decimals gives 125.24, Tax 24.24 and
    // TaxRoundOff -0.24.
    SalesLineAmountsSet(o.NetAmountWithTax, SalesLineAmountsGet(o.NetAmount) + tax);
    SalesLineAmountsSet(o.BruttoAmountWithTax, BruttoAmount(true));
    tax = RoundNumber(tax, d);
  } else {
    // The gross amount with VAT is rounded first and the net amount follows it, so that net + VAT
    // is the rounded gross exactly.
    const double exact = SalesLineAmountsGet(o.NetAmount) + tax;
    SalesLineAmountsSet(o.NetAmountWithTax, RoundNumber(exact, d));
    const double diff = exact - SalesLineAmountsGet(o.NetAmountWithTax);
    // The rounding difference is taken out of the net without its VAT part. Net 100.5 at 24
    // percent and 0 decimals is 124.62, rounded to 125; the difference -0.38 divided by 1.24
    // raises the net to about 100.806, and VAT of about 24.194 completes 125.
    SalesLineAmountsSet(o.NetAmount, HalfUnitNudge(SalesLineAmountsGet(o.NetAmount) - diff / (1 + taxFactor), d, true));
    SalesLineAmountsSet(o.BruttoAmountWithTax, RoundNumber(BruttoAmount(true), d));
    tax = taxFactor * SalesLineAmountsGet(o.NetAmount);
  }
  CalcDiscounts(true);
  // Taking VAT as the remainder lets it absorb a nudge of the net, so the sum still holds.
  SalesLineAmountsSet(o.Tax, SalesLineAmountsGet(o.NetAmountWithTax) - SalesLineAmountsGet(o.NetAmount));
  SalesLineAmountsSet(o.TaxRoundOff, tax - SalesLineAmountsGet(o.Tax));
  SalesLineAmountsSet(o.TaxOnDiscount, SalesLineAmountsGet(o.BruttoAmountWithTax) - SalesLineAmountsGet(o.NetAmountWithTax) - SalesLineAmountsGet(o.Discount));
  SalesLineAmountsSet(o.UnitPriceWithDiscount, o.DiscountPercent->IsZero() || o.Quantity->IsZero()
                                   ? SalesLineAmountsGet(o.UnitPrice)
                                   : SalesLineAmountsGet(o.NetAmount) / SalesLineAmountsGet(o.Quantity));
  SalesLineAmountsSet(o.DiscountRoundOff, SalesLineAmountsGet(o.Discount) - SalesLineAmountsGet(o.DiscountPercent) / 100 * SalesLineAmountsGet(o.BruttoAmount));

  const std::string currency = o.CurrencyCode->AsString();
  const bool local = IsLocalCurrency(fDb, currency);
  if (local) {
    SalesLineAmountsSet(o.BruttoCurAmount, SalesLineAmountsGet(o.NetAmountWithTax));
    SalesLineAmountsSet(o.CurDiscount, SalesLineAmountsGet(o.Discount));
    SalesLineAmountsSet(o.NetCurAmount, SalesLineAmountsGet(o.NetAmount));
    SalesLineAmountsSet(o.CurTaxAmount, SalesLineAmountsGet(o.Tax));
    SalesLineAmountsSet(o.CurTaxRoundOff, SalesLineAmountsGet(o.TaxRoundOff));
  } else {
    const int16_t cd = static_cast<int16_t>(CurrencyDecimals(fDb, currency));
    const double cu = PowerOfTen(static_cast<int16_t>(-cd));
    // Holds the gross before discount only until the net is known; below it is overwritten with
    // the discounted amount including VAT, which is also what the local branch stores.
    SalesLineAmountsSet(o.BruttoCurAmount, BruttoCurAmount(false));
    SalesLineAmountsSet(o.CurDiscount, SalesLineAmountsGet(o.DiscountPercent) / 100 * SalesLineAmountsGet(o.BruttoCurAmount));
    SalesLineAmountsSet(o.NetCurAmount, SalesLineAmountsGet(o.BruttoCurAmount) - SalesLineAmountsGet(o.CurDiscount));
    double curTax = taxFactor * SalesLineAmountsGet(o.NetCurAmount);
    if (fRounded) {
      SalesLineAmountsSet(o.BruttoCurAmount, SalesLineAmountsGet(o.NetCurAmount) + curTax);
      curTax = RoundNumber(curTax, cd);
    } else {
      const double exact = SalesLineAmountsGet(o.NetCurAmount) + curTax;
      SalesLineAmountsSet(o.BruttoCurAmount, RoundNumber(exact, cd));
      double diff = exact - SalesLineAmountsGet(o.BruttoCurAmount);
      // An amount just short of the half unit is lifted too. At 2 decimals 10.00495 rounds to
      // 10.00 and leaves 0.00495; with 0.0001 added that rounds to 0.01, so the gross becomes
      // 10.01 and the net below follows it.
      if (RoundNumber(diff + PowerOfTen(static_cast<int16_t>(-(cd + 2))), cd) >= cu) {
        SalesLineAmountsSet(o.BruttoCurAmount, SalesLineAmountsGet(o.BruttoCurAmount) + cu);
        diff = exact - SalesLineAmountsGet(o.BruttoCurAmount);
      }
      SalesLineAmountsSet(o.NetCurAmount, HalfUnitNudge(SalesLineAmountsGet(o.NetCurAmount) - diff / (1 + taxFactor), cd, true));
      curTax = taxFactor * SalesLineAmountsGet(o.NetCurAmount);
    }
    SalesLineAmountsSet(o.CurTaxAmount, SalesLineAmountsGet(o.BruttoCurAmount) - SalesLineAmountsGet(o.NetCurAmount));
    SalesLineAmountsSet(o.CurTaxRoundOff, curTax - SalesLineAmountsGet(o.CurTaxAmount));
  }

  // Without VAT both forms of an amount must be equal. The net leads in rounded mode, the rounded
  // amount with VAT otherwise; discounts and local currency copies are then taken again because
  // they were made from the earlier values.
  if (o.TaxPercent->IsZero()) {
    for (TzvField* f : {o.Tax, o.TaxOnDiscount, o.TaxRoundOff, o.CurTaxRoundOff, o.CurTaxAmount}) SalesLineAmountsSet(f, 0);
    if (fRounded) {
      SalesLineAmountsSet(o.NetAmountWithTax, SalesLineAmountsGet(o.NetAmount));
      SalesLineAmountsSet(o.BruttoAmountWithTax, BruttoAmount(false));
    } else {
      SalesLineAmountsSet(o.NetAmount, SalesLineAmountsGet(o.NetAmountWithTax));
      SalesLineAmountsSet(o.BruttoAmountWithTax, RoundNumber(BruttoAmount(false), d));
      SalesLineAmountsSet(o.BruttoAmount, SalesLineAmountsGet(o.BruttoAmountWithTax));
    }
    CalcDiscounts(true);
    if (local) {
      SalesLineAmountsSet(o.BruttoCurAmount, SalesLineAmountsGet(o.NetAmountWithTax));
      SalesLineAmountsSet(o.NetCurAmount, SalesLineAmountsGet(o.NetAmount));
      SalesLineAmountsSet(o.CurDiscount, SalesLineAmountsGet(o.Discount));
    } else {
      SalesLineAmountsSet(o.NetCurAmount, SalesLineAmountsGet(o.BruttoCurAmount));
    }
  }

  SalesLineAmountsSet(o.UnitVolume, SalesLineAmountsGet(fItem.UnitVolume) * SalesLineAmountsGet(o.Quantity));
  // Must come after the last change of the net amount, which the margin is measured against.
  CalcCostVaribles();

  const double payer = SalesLineAmountsGet(o.PayerPercentAmount);
  if (NotZero(payer)) {
    // With 1000 including VAT, a payer amount of 300 and a payer percent of 30 both leave 700. An
    // exact half is nudged down, so 50 percent of 25 at 0 decimals gives 12.499.
    const double self = o.PayerShareAmountUsed->AsBoolean()
                            ? SalesLineAmountsGet(o.NetAmountWithTax) - payer
                            : (100 - std::fabs(payer)) / 100 * SalesLineAmountsGet(o.NetAmountWithTax);
    SalesLineAmountsSet(o.SelfAmountShare, HalfUnitNudge(self, d, false));
  } else {
    SalesLineAmountsSet(o.SelfAmountShare, SalesLineAmountsGet(o.NetAmountWithTax));
  }
}

}  // namespace zv
