// The totals a sales head keeps of its lines: not summed afresh, but moved by each line stored or
// deleted (its old values off, its new ones on), with the VAT rounding in both currencies and the
// share of the total a payer pays.
#include <cmath>
#include <vector>

#include "engine/field_counts.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_settings.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// The values a record had when it was read: a table's old values by field (a new record has
// none: its current values answer).
class OldValues {
public:
  explicit OldValues(TzvTable& table) : fTable(table) {
    if (table.State() == dsEdit) fValues = table.OldFieldValues();
  }
  double Float(TzvField* field) const { return Of(field).ToDouble(); }
  bool Boolean(TzvField* field) const { return Of(field).ToBool(); }

private:
  Variant Of(TzvField* field) const {
    TzvFieldList& fields = fTable.zvFieldList();
    for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < fValues.size(); ++i)
      if (fields.Fields(i) == field) return fValues[static_cast<size_t>(i)];
    return field->AsVariant();
  }

  TzvTable& fTable;
  std::vector<Variant> fValues;
};

void Add(TzvField* field, double amount) { field->SetAsFloat(field->AsFloat() + amount); }

// The VAT rounding counts in the total once it reaches one unit of the last decimal.
double CountedRoundOff(double roundOff, int decimals) {
  const double rounded = RoundNumber(roundOff, static_cast<int16_t>(decimals));
  return std::fabs(rounded) >= std::pow(10.0, -decimals) ? rounded : 0.0;
}

// What the line's payer share adds: an amount, or a percent of the line's amount with VAT.
double PayerShare(double percentAmount, bool amountUsed, double netAmountWithTax) {
  if (!NotZero(percentAmount)) return 0;
  return amountUsed ? percentAmount : std::fabs(percentAmount) / 100 * netAmountWithTax;
}

}  // namespace

void _TTableSoHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  auto& l = static_cast<_TTableSoLine&>(line);
  SOHeadObject& h = Obj();
  SOLineObject& lo = l.Obj();
  const bool inserting = l.State() == dsInsert;
  if (!deleting && inserting) AddToCount(*h.LineIdentifier, 1);
  if (NoCalc) return;

  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int e = CompanyDecimals(db);
  const int g = CurrencyDecimals(db, h.CurrencyCode->AsString());
  const bool whole = SoCalcAmountWithoutDecimals(db);

  // The rounding is taken out before the line is and put back at the end.
  if (!whole) {
    OldValues oldHead(*this);
    const double taxRoundOff = deleting ? h.TaxRoundOff->AsFloat() : oldHead.Float(h.TaxRoundOff);
    const double curTaxRoundOff = deleting ? h.CurTaxRoundOff->AsFloat() : oldHead.Float(h.CurTaxRoundOff);
    Add(h.TotalTax, -CountedRoundOff(taxRoundOff, e));
    Add(h.TotalCurTaxAmount, -CountedRoundOff(curTaxRoundOff, g));
  }
  const double s = deleting ? -1 : 1;

  if (!deleting && l.State() == dsEdit && !LookAtAllLinesAsInInsertMode) {
    OldValues old(l);
    Add(h.NetAmount, -old.Float(lo.NetAmount));
    Add(h.TotalDiscount, -old.Float(lo.Discount));
    Add(h.TaxRoundOff, -old.Float(lo.TaxRoundOff));
    Add(h.CurTaxRoundOff, -old.Float(lo.CurTaxRoundOff));
    Add(h.TotalTax, -old.Float(lo.Tax));
    Add(h.TotalCurDiscount, -old.Float(lo.CurDiscount));
    Add(h.NetCurAmount, -old.Float(lo.NetCurAmount));
    Add(h.TotalCurTaxAmount, -old.Float(lo.CurTaxAmount));
    Add(h.TotalPayerShare, -PayerShare(old.Float(lo.PayerPercentAmount), old.Boolean(lo.PayerShareAmountUsed),
                                       old.Float(lo.NetAmountWithTax)));
  }

  Add(h.NetAmount, s * lo.NetAmount->AsFloat());
  Add(h.TotalDiscount, s * lo.Discount->AsFloat());
  Add(h.TaxRoundOff, s * lo.TaxRoundOff->AsFloat());
  Add(h.TotalTax, s * lo.Tax->AsFloat());
  if (!whole) Add(h.TotalTax, CountedRoundOff(h.TaxRoundOff->AsFloat(), e));
  if (whole) {
    const double exact = h.TotalTax->AsFloat() + h.NetAmount->AsFloat();
    h.TotalAmount->SetAsFloat(RoundNumber(exact, static_cast<int16_t>(e)));
    h.TaxRoundOff->SetAsFloat(h.TotalAmount->AsFloat() - exact);
  } else {
    h.TotalAmount->SetAsFloat(h.TotalTax->AsFloat() + h.NetAmount->AsFloat());
  }

  Add(h.TotalCurDiscount, s * lo.CurDiscount->AsFloat());
  Add(h.CurTaxRoundOff, s * lo.CurTaxRoundOff->AsFloat());
  Add(h.NetCurAmount, s * lo.NetCurAmount->AsFloat());
  Add(h.TotalCurTaxAmount, s * lo.CurTaxAmount->AsFloat());
  if (!whole) Add(h.TotalCurTaxAmount, CountedRoundOff(h.CurTaxRoundOff->AsFloat(), g));
  if (whole) {
    const double exact = h.TotalCurTaxAmount->AsFloat() + h.NetCurAmount->AsFloat();
    h.TotalCurAmount->SetAsFloat(RoundNumber(exact, static_cast<int16_t>(g)));
    h.CurTaxRoundOff->SetAsFloat(h.TotalCurAmount->AsFloat() - exact);
  } else {
    h.TotalCurAmount->SetAsFloat(h.TotalCurTaxAmount->AsFloat() + h.NetCurAmount->AsFloat());
  }

  Add(h.TotalPayerShare, s * PayerShare(lo.PayerPercentAmount->AsFloat(), lo.PayerShareAmountUsed->AsBoolean(),
                                        lo.NetAmountWithTax->AsFloat()));
  // A payer share whose fraction is exactly half a unit is nudged up, so that rounding gives the
  // payer the half.
  const double unit = std::pow(10.0, -e);
  const double payer = h.TotalPayerShare->AsFloat();
  if (std::fabs(std::fabs(payer - std::trunc(payer)) - 0.5 * unit) < 1e-9 * unit)
    h.TotalPayerShare->SetAsFloat(payer + 0.01 * unit);
  h.TotalSelfShare->SetAsFloat(h.TotalAmount->AsFloat() - h.TotalPayerShare->AsFloat());

  // What is left to the customer but the VAT rounding goes to the payer.
  const double k = std::pow(10.0, -h.TotalSelfShare->Decimals);
  const double self = h.TotalSelfShare->AsFloat();
  const double total = h.TotalAmount->AsFloat();
  if (std::fabs(self - total) >= k && std::fabs(self) >= k && std::fabs(h.TaxRoundOff->AsFloat() + self) < k) {
    h.TotalSelfShare->SetAsFloat(0);
    h.TotalPayerShare->SetAsFloat(total);
  }
}

void _TTableSoHead::ZeroTotals() {
  SOHeadObject& h = Obj();
  for (TzvField* f : {h.NetAmount, h.TotalDiscount, h.TaxRoundOff, h.CurTaxRoundOff, h.TotalTax, h.TotalAmount,
                      h.TotalCurDiscount, h.NetCurAmount, h.TotalCurTaxAmount, h.TotalCurAmount, h.DiscountRoundOff,
                      h.TotalSelfShare, h.TotalPayerShare})
    f->SetAsFloat(0);
}

void _TTableSoHead::ChangeSign() {
  SOHeadObject& h = Obj();
  for (TzvField* f : {h.NetAmount, h.TotalDiscount, h.TaxRoundOff, h.CurTaxRoundOff, h.TotalTax, h.TotalAmount,
                      h.TotalCurDiscount, h.NetCurAmount, h.TotalCurTaxAmount, h.TotalCurAmount, h.DiscountRoundOff,
                      h.TotalSelfShare, h.TotalPayerShare})
    f->SetAsFloat(-f->AsFloat());
  switch (h.TypeOfSalesOrder->AsInteger()) {
    case _cbDebetSale: h.TypeOfSalesOrder->SetAsInteger(_cbCreditSale); break;
    case _cbCreditSale:
    case _cbReturnSale: h.TypeOfSalesOrder->SetAsInteger(_cbDebetSale); break;
    case _cbAfreikningur: h.TypeOfSalesOrder->SetAsInteger(_cbBakfaerdurAfreikningur); break;
    case _cbBakfaerdurAfreikningur: h.TypeOfSalesOrder->SetAsInteger(_cbAfreikningur); break;
    default: break;
  }
}

void _TTableSoHead::ClearHeadForInsertLines(bool zeroTotals) {
  ClearFixedFieldsBeforeInsert(false);
  SOHeadObject& h = Obj();
  h.LineIdentifier->SetAsInteger(0);
  h.LineCounter->SetAsInteger(0);
  SetLineNextSeqNumber(1);
  if (zeroTotals) ZeroTotals();
}

}  // namespace zv
