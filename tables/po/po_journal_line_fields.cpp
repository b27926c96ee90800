// The goods-receipt line's field rules: the chain of purchase prices from the vendor's list price
// to the totals and the cost price, quantities in the line's unit and the stock unit, VAT, what an
// item, a vendor's item code, a cost type or an account brings, the warehouse's dimensions and
// shelf, the batch of an expiry date, and the selected selling prices from a typed markup or margin.
// A field a rule assigns runs no rule of its own (the engine does not re-enter the handler), so
// the rules call one another as they need.
#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "lookups/item_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_dimensions.h"
#include "tables/gl/gl_tax.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_layouts.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/status_texts.h"

namespace zv {

namespace {

// Rounds to the decimals of the field passed in, so the caller decides which field's precision a
// figure gets. That is usually the field being assigned, but a price may also be held to
// AmountInput's decimals.
double Round(double x, TzvField* decimalsOf) { return RoundNumber(x, static_cast<int16_t>(decimalsOf->Decimals)); }

// Gives 1 to 3 when the name is exactly stem, one digit and tail, otherwise 0. "Price2MarkupPct"
// with "Price" and "MarkupPct" gives 2; "SelectedPrice1WithTax" with "SelectedPrice" and "Input"
// has the wrong length and gives 0. The length is tested first, which keeps the later compares and
// the digit's index inside the name.
int PriceNumberOf(const std::string& name, const char* stem, const char* tail) {
  const std::string s(stem), t(tail);
  if (name.size() != s.size() + 1 + t.size() || name.compare(0, s.size(), s) != 0 ||
      name.compare(s.size() + 1, t.size(), t) != 0)
    return 0;
  const char n = name[s.size()];
  return n >= '1' && n <= '3' ? n - '0' : 0;
}

}  // namespace

// On an edited line the answer comes from the values kept when the edit began, found by the
// field's number. A field with no place among them answers with its present value, as does a line
// that is neither edited nor inserted, so a comparison with it then shows no change.
Variant _TTablePOrderJournalLine::OldValue(TzvField& field) {
  if (State() != dsEdit) return State() == dsInsert ? Variant() : field.AsVariant();
  const std::vector<Variant> old = OldFieldValues();
  const int n = FieldNumber(field);
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : field.AsVariant();
}

// Entry point of every rule in this file. The base class reacts first; while booking, or before
// the record object exists, nothing more happens, so values set by booking stay as written. The
// line's kind then decides which rules may run.
void _TTablePOrderJournalLine::DoFieldChange(TzvField& field) {
  _BaseLineTable::DoFieldChange(field);
  if (InBookingProcess || !fObj) return;
  const std::string name = field.FieldName();
  const bool typedPercent =
      PriceNumberOf(name, "Price", "MarkupPct") != 0 || PriceNumberOf(name, "Price", "MarginPct") != 0;
  // Calculated and lookup fields are results, so a change in them starts no rule. The markup and
  // margin percentages are the exception, because typing one there is how a selling price is set
  // from it.
  if ((field.Calculated() || field.Lookup()) && !typedPercent) return;
  POrderJournalLineObject& o = Obj();
  TzvTableState controls(*this);
  controls.Controls();
  TzvField* f = &field;
  // The stock check comes before the clearing, so a refusal leaves the line's fields as they were.
  // Returning here keeps the rules of the new kind from running on a line that has just been
  // emptied.
  if (f == o.LineInputType) {
    CheckBookedToInventory();
    LineInputTypeChange();
    return;
  }
  if (f == o.CountedQuantity)
    o.HasBeenCounted->SetAsBoolean(o.Quantity->AsFloat() == static_cast<double>(o.CountedQuantity->AsFloat()));
  const int32_t type = o.LineInputType->AsInteger();
  if (type == kItemLine) {
    // These fields feed the cost or the selling prices, so changing one marks the proposals as out
    // of date. The flag is only raised here; the rule that follows does not price anew because of
    // it.
    for (TzvField* p : {o.Quantity, o.PUnitQuantity, o.InputCode, o.VendorItemCode, o.AmountInput, o.VendorPriceInput,
                        o.VendorDiscount, o.Customs, o.InvoiceDate})
      if (f == p) RecalcPriceNeeded = true;
    ItemLineRule(f);
    // The shown prices, markups and margins follow the line at once.
    DoOnLookupfields();
  } else if (type == kCostLine || type == kAccountLine) {
    // A cost or account line has no item, unit or warehouse rules; only its code and its amount
    // matter.
    if (f != o.InputCode && f != o.AmountInput) return;
    RecalcPriceNeeded = true;
    // The code's rule also runs when only the amount was typed. It sets the VAT rate and a
    // quantity of 1, which AmountInputChange then multiplies by, so it must come first. Text and
    // rate are therefore fetched again with each new amount.
    if (type == kCostLine)
      InputCodeChangeCostInput();
    else
      InputCodeChangeGlAccountInput();
    if (f == o.AmountInput) AmountInputChange(true, true);
  } else {
    // Reached when the line holds a kind other than 0, 1 or 2 and some other field changes; a
    // change of LineInputType itself has already returned above.
    DbRefusal(status_words::ValueNotAllowed(o.LineInputType->AsString(), o.LineInputType->DisplayLabel()),
              dberr::FieldValueInvalid, f,
              Format("Invalid value \"%s\" for field \"%s\"", {o.LineInputType->AsString(), std::string("LineInputType")}));
  }
}

// Picks the rule by comparing field pointers, and by name for the numbered price fields. Item,
// unit, both quantities, warehouse and vendor's item code call CheckBookedToInventory before their
// rule, since they decide what stock the line moves. Prices and discount are not held back by that
// check.
void _TTablePOrderJournalLine::ItemLineRule(TzvField* f) {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string name = f->FieldName();
  if (f == o.InvoiceDate) {
    FindTax();
  } else if (f == o.InputCode) {
    CheckBookedToInventory();
    InputCodeChange();
  } else if (f == o.BarCode) {
    // The barcode must belong to the item already on the line; one that is not found for it is
    // emptied.
    if (!BarCodeExists(db, o.InputCode->AsString(), o.BarCode->AsString(), false)) o.BarCode->SetAsString({});
  } else if (f == o.UnitCode) {
    CheckBookedToInventory();
    UnitCodeChange();
  } else if (f == o.Quantity) {
    CheckBookedToInventory();
    QuantityChange(false);
  } else if (f == o.PUnitQuantity) {
    CheckBookedToInventory();
    PUnitQuantityChange();
  } else if (f == o.Warehouse) {
    CheckBookedToInventory();
    WarehouseChange();
  } else if (f == o.VendorItemCode) {
    CheckBookedToInventory();
    VendorItemCodeChange();
  } else if (f == o.VendorPriceInput) {
    VendorPriceInputChange(true);
  } else if (f == o.PUnitQPriceInput) {
    PUnitQPriceInputChange(true);
  } else if (f == o.AmountInput) {
    AmountInputChange(true, true);
  } else if (f == o.VendorDiscount) {
    VendorDiscountChange();
  } else if (f == o.Customs || f == o.WOPCost) {
    CalcCostPrice();
  } else if (f == o.CostPrice) {
    CalcCostAmount();
  } else if (f == o.BatchExpiryDate) {
    BatchExpiryDateChange();
  } else if (f == o.JobRequestId) {
    o.Jobnumber->SetAsString(PjJobNumberOfJobRequest(db, o.JobRequestId->AsString()));
  } else if (const int n = PriceNumberOf(name, "SelectedPrice", "Input"); n != 0) {
    // A typed price gets its own rules first and the markup is then worked out from it. For a
    // typed markup or margin the order is reversed: the price has to be derived before its rules
    // can be applied.
    SelectedPriceInputChange(n);
    CalcProfitFromSelPrice(n);
  } else if (const int m = PriceNumberOf(name, "Price", "MarkupPct"); m != 0) {
    CalcSelPriceFromProfit(m);
    SelectedPriceInputChange(m);
  } else if (const int g = PriceNumberOf(name, "Price", "MarginPct"); g != 0) {
    CalcSelPriceFromMargin(g);
    SelectedPriceInputChange(g);
  }
}

// ==== the price chain

// The line's amounts are per its own unit and PUnitQuantity counts those units, so the price of
// the line's quantity is the unit price times PUnitQuantity both ways (Quantity is in stock units).
void _TTablePOrderJournalLine::AmountInputChange(bool vendorSplit, bool quantitySplit) {
  // Every price rule ends here, with AmountInput as the figure the others are derived from. The
  // two flags say whether the vendor price and the price of the whole quantity still need
  // splitting into net and with VAT; a caller that has just split one passes false for it.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  POrderJournalHeadObject& h = HeadObj();
  const double t = o.TaxPercent->AsFloat(), amount = o.AmountInput->AsFloat();
  // The typed amount is stored untouched on its own side of VAT and only the other side is
  // calculated. With VAT included, 124 at 24 percent gives PurchasePrice 100 and
  // PurchasePriceWithTax 124.
  if (h.InputWithTax->AsBoolean()) {
    o.PurchasePrice->SetAsFloat(Round(AmountWithoutTax(amount, t), o.PurchasePrice));
    o.PurchasePriceWithTax->SetAsFloat(amount);
  } else {
    o.PurchasePrice->SetAsFloat(amount);
    o.PurchasePriceWithTax->SetAsFloat(AmountWithTax(amount, t));
  }
  // Totals are rounded to the decimals of the head's currency, while unit prices follow their own
  // field. With 3 units at 124 including 24 percent VAT, TotalAmountInput is 372 and
  // TotalPurchasePrice 300, the latter taken from the already rounded net unit price.
  const auto c = static_cast<int16_t>(CurrencyDecimals(db, h.CurrencyCode->AsString()));
  const double units = o.PUnitQuantity->AsFloat();
  o.TotalAmountInput->SetAsFloat(RoundNumber(amount * units, c));
  o.TotalPurchasePrice->SetAsFloat(RoundNumber(o.PurchasePrice->AsFloat() * units, c));
  o.TotalPurchasePriceWithTax->SetAsFloat(RoundNumber(o.PurchasePriceWithTax->AsFloat() * units, c));
  // Works the price before discount back from the amount: 90 at a discount of 10 percent gives
  // 100.
  o.VendorPriceInput->SetAsFloat(
      Round(AmountWithOutDiscount(amount, o.VendorDiscount->AsFloat()), o.VendorPriceInput));
  o.PUnitQPriceInput->SetAsFloat(Round(units * amount, o.PUnitQPriceInput));
  if (vendorSplit) VendorPriceInputChange(false);
  if (quantitySplit) PUnitQPriceInputChange(false);
  // Comes last because the cost price is built on the PurchasePrice set above.
  CalcCostPrice();
}

void _TTablePOrderJournalLine::VendorPriceInputChange(bool full) {
  POrderJournalLineObject& o = Obj();
  const double t = o.TaxPercent->AsFloat(), input = o.VendorPriceInput->AsFloat();
  if (HeadObj().InputWithTax->AsBoolean()) {
    o.VendorPrice->SetAsFloat(Round(AmountWithoutTax(input, t), o.VendorPrice));
    o.VendorPriceWithTax->SetAsFloat(input);
  } else {
    o.VendorPrice->SetAsFloat(input);
    o.VendorPriceWithTax->SetAsFloat(Round(AmountWithTax(input, t), o.VendorPriceWithTax));
  }
  // With `full` false the caller is AmountInputChange, which has already fixed the amount.
  // Stopping here keeps the two methods from calling each other without end.
  if (!full) return;
  o.AmountInput->SetAsFloat(Round(AmountWithDiscount(input, o.VendorDiscount->AsFloat()), o.AmountInput));
  AmountInputChange(false, true);
}

void _TTablePOrderJournalLine::PUnitQPriceInputChange(bool full) {
  POrderJournalLineObject& o = Obj();
  const double t = o.TaxPercent->AsFloat(), input = o.PUnitQPriceInput->AsFloat();
  if (HeadObj().InputWithTax->AsBoolean()) {
    o.PUnitQPrice->SetAsFloat(Round(AmountWithoutTax(input, t), o.VendorPrice));
    o.PUnitQPriceWithTax->SetAsFloat(input);
  } else {
    o.PUnitQPrice->SetAsFloat(input);
    o.PUnitQPriceWithTax->SetAsFloat(AmountWithTax(input, t));
  }
  if (!full) return;
  const double units = o.PUnitQuantity->AsFloat();
  // The typed price covers all the units, so the unit price is its share: 372 for 3 units gives
  // 124. With no units the typed price is taken as the unit price, which avoids dividing by zero.
  o.AmountInput->SetAsFloat(Round(IsZero(units) ? input : input / units, o.AmountInput));
  AmountInputChange(true, false);
}

void _TTablePOrderJournalLine::VendorDiscountChange() {
  POrderJournalLineObject& o = Obj();
  // A negative discount would raise the price above the vendor's, so it becomes 0.
  if (o.VendorDiscount->AsFloat() < 0) o.VendorDiscount->SetAsFloat(0);
  o.AmountInput->SetAsFloat(
      Round(AmountWithDiscount(o.VendorPriceInput->AsFloat(), o.VendorDiscount->AsFloat()), o.AmountInput));
  // The discount moves the amount, not the vendor's price, so the vendor price needs no new VAT
  // split: 200 at 10 percent gives an amount of 180.
  AmountInputChange(false, true);
}

void _TTablePOrderJournalLine::FindTax() {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The rate depends on the item's purchase tax code and the line's invoice date, and is 0 for a
  // head without VAT. The item must therefore be on the line before this runs.
  const double t = HeadObj().WithTax->AsBoolean()
                       ? GetPurchaseVatPercent(db, GetInitemsobj().PurchaseTaxCode->AsString(),
                                               static_cast<uint32_t>(o.InvoiceDate->AsInteger()))
                       : 0;
  o.TaxPercent->SetAsFloat(t);
  // The new rate is compared with the one the line was read with. A new line has none and counts
  // as 0, so any other rate runs the price chain.
  const Variant old = OldValue(*o.TaxPercent);
  if (!IsEqual(old.IsNull() ? 0.0 : old.ToDouble(), t)) AmountInputChange(true, true);
}

// ==== quantities and units

void _TTablePOrderJournalLine::QuantityChange(bool fromPurchaseUnit) {
  POrderJournalLineObject& o = Obj();
  InItemObject& item = GetInitemsobj();
  const double quantity = o.Quantity->AsFloat();
  o.NetWeight->SetAsFloat(quantity * item.NetWeight->AsFloat());
  // The customs weights are kept by quantity only under these two codes; with another code the
  // stored weight is left alone.
  if (o.CustomPPCode->AsInteger() == _cbPP1) o.CustomPPWeight->SetAsFloat(quantity * item.CustomPPWeight->AsFloat());
  if (o.CustomPLCode->AsInteger() == _cbPL1) o.CustomPLWeight->SetAsFloat(quantity * item.CustomPLWeight->AsFloat());
  // The purchase-unit quantity is worked out only when it was not the one typed. With 12 stock
  // units to a line unit, a Quantity of 36 gives 3; a ratio of 0 counts the units one to one.
  if (!fromPurchaseUnit) {
    const double ratio = PUnitMapRatio();
    o.PUnitQuantity->SetAsFloat(IsZero(ratio) ? quantity : quantity / ratio);
  }
  AmountInputChange(true, true);
}

void _TTablePOrderJournalLine::TurnQuantity() {
  Obj().Quantity->SetAsFloat(-Obj().Quantity->AsFloat());
  // Called outright because the field handler does nothing while InBookingProcess is set. Unit
  // prices keep their sign and the totals turn: 3 units at 100 go from 300 to -300.
  QuantityChange(false);
}

void _TTablePOrderJournalLine::PUnitQuantityChange() {
  POrderJournalLineObject& o = Obj();
  // 3 units of 12 make a Quantity of 36. Passing true below keeps the typed count from being
  // divided back out of the result.
  o.Quantity->SetAsFloat(PUnitMapRatio() * o.PUnitQuantity->AsFloat());
  QuantityChange(true);
}

// The vendor's list price of the purchase unit in the line's unit, or his last price per stock
// unit in it; with VAT when the head takes amounts with VAT.
static double VendorListPrice(_TTablePOrderJournalLine& line, InItemVendorObject& vendorRow, bool withTax) {
  POrderJournalLineObject& o = line.Obj();
  const double listed = vendorRow.VendorItemPrice->AsFloat();
  // A list price of 0 counts as none. The two prices are kept per different units, so each needs
  // its own conversion to the line's unit.
  const double p = NotZero(listed) ? line.PurchaseUnitMap(listed) : line.DefaultUnitMap(vendorRow.LastPurchasePrice->AsFloat());
  // Uses the line's TaxPercent, which must already be that of the item.
  return withTax ? Round(AmountWithTax(p, o.TaxPercent->AsFloat()), o.AmountInput) : p;
}

void _TTablePOrderJournalLine::UnitCodeChange() {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // An existing line keeps its agreed price, restated from the unit it was read with. A new line
  // takes the vendor's price afresh in the new unit.
  if (State() == dsEdit) {
    o.AmountInput->SetAsFloat(MapItemUnitFromTo(db, GetInitemsobj().ItemCode->AsString(),
                                                 OldValue(*o.UnitCode).ToString(), o.UnitCode->AsString(),
                                                 o.AmountInput->AsFloat(), "UnitCode"));
  } else {
    o.VendorPriceInput->SetAsFloat(VendorListPrice(*this, GetInItemVendorObj(), HeadObj().InputWithTax->AsBoolean()));
    o.AmountInput->SetAsFloat(
        Round(AmountWithDiscount(o.VendorPriceInput->AsFloat(), o.VendorDiscount->AsFloat()), o.AmountInput));
  }
  // The count of units stays and the stock quantity follows: 3 units going from 12 pieces to 1
  // piece take Quantity from 36 to 3.
  PUnitQuantityChange();
}

// ==== warehouse, item and vendor's item code

void _TTablePOrderJournalLine::WarehouseChange() {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalHeadObject& h = HeadObj();
  TzvField* const dims[] = {o.Dim1, o.Dim2, o.Dim3};
  TzvField* const headDims[] = {h.Dim1, h.Dim2, h.Dim3};
  // Emptied first because DimForItem is given the present value; dimensions of the former
  // warehouse or item would otherwise be passed on to it.
  for (TzvField* d : dims) d->SetAsString({});
  for (int i = 0; i < 3; ++i)
    dims[i]->SetAsString(DimForItem(db, i + 1, h.Vendor->AsString(), o.InputCode->AsString(), o.Warehouse->AsString(),
                                    dims[i]->AsString(), headDims[i]->AsString(), false, {}));
  TzvField* location = FieldByNameZv("ItemLocationCode");
  // The shelf belongs to the item-warehouse row when warehouses are in use, otherwise to the item
  // card.
  const std::string text = InWarehouseVisible(db) ? GetInItemWarehouseObj().ItemLocationInWarehouse->AsString()
                                                  : GetInitemsobj().ItemLocationInWarehouse->AsString();
  AssignValueNoChangeEvent(location, Variant(text));
  // The shelf is only proposed here, so it starts no rule and is not left marked as modified.
  location->SetModified(false);
}

void _TTablePOrderJournalLine::InputCodeChange() {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Entering the same code again must not overwrite agreed prices and quantities, so only a
  // missing text is filled in.
  if (State() == dsEdit && StringMin(OldValue(*o.InputCode).ToString(), o.InputCode->AsString()) == 0) {
    if (o.Text->AsString().empty()) o.Text->SetAsString(GetInitemsobj().Description->AsString());
    return;
  }
  InItemObject& item = GetInitemsobj();
  // An unknown code leaves the rest of the line as it was.
  if (!ItemFound()) return;
  o.BarCode->SetAsString({});
  const std::string typed = o.InputCode->AsString();
  if (BarCodeExists(db, typed, typed, false))
    o.BarCode->SetAsString(IsWeightBarcode(typed) ? ReturnWeightBarcode(typed) : typed);
  o.InputCode->SetAsString(item.ItemCode->AsString());
  // The unit comes before any price, because the vendor's price is converted to it further down.
  // FindTax likewise has to run before that price is given its VAT.
  o.UnitCode->SetAsString(item.PurchaseUnitCode->AsString());
  o.Text->SetAsString(item.Description->AsString());
  FindTax();
  if (!InWarehouseVisible(db)) o.Warehouse->SetAsString(GetDefaultWareHouse(db));
  // A quantity already entered is kept. The item's usual purchase quantity counts purchase units,
  // with 1 when none is set; Quantity itself follows in PUnitQuantityChange below.
  if (o.Quantity->IsZero()) {
    const double usual = item.DefaultPurchaseQuantity->AsFloat();
    o.PUnitQuantity->SetAsFloat(IsZero(usual) ? 1 : usual);
  }
  InItemVendorObject& vendorRow = GetInItemVendorObj();
  // The companion gives an empty record when there is no row, so item and vendor are both compared
  // before anything is taken from it. Without a link the vendor's code is emptied and price and
  // discount become 0.
  const bool linked = StringMin(vendorRow.ItemCode->AsString(), o.InputCode->AsString()) == 0 &&
                      StringMin(vendorRow.Vendor->AsString(), o.Vendor->AsString()) == 0;
  o.VendorItemCode->SetAsString(linked ? vendorRow.VendorItemCode->AsString() : std::string());
  if (linked && !vendorRow.VendorItemDescription->AsString().empty())
    o.Text->SetAsString(vendorRow.VendorItemDescription->AsString());
  o.VendorPriceInput->SetAsFloat(linked ? VendorListPrice(*this, vendorRow, HeadObj().InputWithTax->AsBoolean()) : 0);
  double discount = 0;
  if (linked)
    discount = NotZero(vendorRow.VendorItemDiscount->AsFloat()) ? vendorRow.VendorItemDiscount->AsFloat()
                                                                : vendorRow.LastPurchaseDiscount->AsFloat();
  o.VendorDiscount->SetAsFloat(discount < 0 ? 0 : discount);
  VendorPriceInputChange(true);
  WarehouseChange();
  // Both codes must be set before PUnitQuantityChange, which reaches the weight calculation that
  // depends on them.
  o.CustomPPCode->SetAsInteger(item.CustomPPCode->AsInteger());
  o.CustomPLCode->SetAsInteger(item.CustomPLCode->AsInteger());
  PUnitQuantityChange();
  if (o.BarCode->AsString().empty()) return;
  // A barcode can stand for one variation of the item. It is added only now because it takes the
  // line's final Quantity; without an open barcode table or a row for this item the line simply
  // gets no variation.
  _TTableInBarCode* barcodes = fTableINItems->BarcodeCompanion();
  if (barcodes == nullptr || !barcodes->Active()) return;
  InBarCodeObject& row = barcodes->Obj();
  if (StringMin(row.ItemCode->AsString(), o.InputCode->AsString()) == 0 && !row.SubGroup1->AsString().empty())
    AddVariation(row.SubGroup1->AsString(), row.SubGroup2->AsString(), o.Quantity->AsFloat(), 0);
}

void _TTablePOrderJournalLine::VendorItemCodeChange() {
  POrderJournalLineObject& o = Obj();
  const std::string code = o.VendorItemCode->AsString();
  if (State() == dsEdit && StringMin(OldValue(*o.VendorItemCode).ToString(), code) == 0) return;
  // A code the vendor does not have stays as typed and changes no item.
  if (code.empty() ||
      !VendorItemCodeExists(GetDefaultDatabase(*this), o.Vendor->AsString(), code, o.InputCode->AsString(), false))
    return;
  // Reads the row of the shared item-vendor table that VendorItemCodeExists has just found, so no
  // other lookup in that table may come between the two.
  const std::string item = GetDefaultDatabase(*this).SharedTable(IDTABLEINITEMVENDOR).FieldByNameZv("ItemCode")->AsString();
  if (StringMin(item, o.InputCode->AsString()) == 0) return;
  o.InputCode->SetAsString(item);
  // Assigning the code starts no rule, so the item's rule is called here to bring unit, prices and
  // texts.
  InputCodeChange();
}

void _TTablePOrderJournalLine::BatchExpiryDateChange() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!InUseBatch(db) || !GetInitemsobj().UseBatchStock->AsBoolean()) return;
  POrderJournalLineObject& o = Obj();
  const std::string item = o.InputCode->AsString(), batch = o.BatchNumber->AsString();
  const auto expiry = static_cast<uint32_t>(o.BatchExpiryDate->AsInteger());
  std::string found;
  // With a batch of that expiry date, an empty batch number takes it. A number already typed stays
  // if the item has such a batch and is emptied if not.
  if (expiry != 0 && BatchExists(db, expiry, item, found, false)) {
    if (batch.empty())
      o.BatchNumber->SetAsString(found);
    else if (!BatchExists(db, batch, item, false))
      o.BatchNumber->SetAsString({});
    return;
  }
  // Without a date, or with no batch for it, the typed number is judged alone and kept only if the
  // item has it.
  if (!batch.empty() && !BatchExists(db, batch, item, false)) o.BatchNumber->SetAsString({});
}

// ==== the line's kind, cost types and accounts

void _TTablePOrderJournalLine::LineInputTypeChange() {
  POrderJournalLineObject& o = Obj();
  // InputCode means something else under each kind, so nothing tied to the former code may stay. A
  // new line field that depends on the item or its prices needs adding to these lists.
  for (TzvField* f : {o.InputCode, o.VendorItemCode, o.BarCode, o.Text, o.BatchNumber, o.UnitCode})
    f->SetAsString({});
  o.BatchExpiryDate->SetAsInteger(0);
  o.BOMLine->SetAsBoolean(false);
  o.Warehouse->SetAsString(o.LineInputType->AsInteger() == kItemLine ? HeadObj().Warehouse->AsString() : std::string());
  for (TzvField* f : {o.Quantity, o.NetWeight, o.NumberOfPackages, o.TaxPercent, o.PUnitQuantity, o.PUnitQPriceInput,
                      o.PUnitQPrice, o.PUnitQPriceWithTax, o.VendorPriceInput, o.VendorPrice, o.VendorPriceWithTax,
                      o.VendorDiscount, o.AmountInput, o.PurchasePrice, o.PurchasePriceWithTax, o.CostPrice,
                      o.TotalAmountInput, o.TotalPurchasePrice, o.TotalPurchasePriceWithTax, o.TotalCostAmount,
                      o.SelectedPrice1Input, o.SelectedPrice2Input, o.SelectedPrice3Input, o.SelectedPrice1,
                      o.SelectedPrice2, o.SelectedPrice3, o.SelectedPrice1WithTax, o.SelectedPrice2WithTax,
                      o.SelectedPrice3WithTax, o.CustomPPWeight, o.CustomPLWeight, o.TotalAmountInCost, o.Customs,
                      o.WOPCost})
    f->SetAsFloat(0);
  o.CustomPPCode->SetAsInteger(0);
  o.CustomPLCode->SetAsInteger(0);
}

void _TTablePOrderJournalLine::InputCodeChangeCostInput() {
  POrderJournalLineObject& o = Obj();
  if (o.LineInputType->AsInteger() != kCostLine) return;
  POjTypeObject& type = GetPOjTypeObj();
  // An empty or unknown cost type changes nothing, so a line that has just changed kind keeps its
  // quantity of 0, and its totals stay 0 until a valid code is entered.
  if (o.InputCode->AsString().empty() || StringMin(type.POType->AsString(), o.InputCode->AsString()) != 0) return;
  o.InputCode->SetAsString(type.POType->AsString());
  o.Text->SetAsString(type.GLText->AsString());
  o.TaxPercent->SetAsFloat(HeadObj().WithTax->AsBoolean()
                               ? PojTypesTaxPercent(GetDefaultDatabase(*this), o.InputCode->AsString(),
                                                    static_cast<uint32_t>(o.InvoiceDate->AsInteger()))
                               : 0);
  // Both quantities are 1, so the line's total equals its amount. The item-only costs are cleared,
  // as this line adds to the receipt's cost through CalcCostAmount instead.
  o.Quantity->SetAsFloat(1);
  o.PUnitQuantity->SetAsFloat(1);
  for (TzvField* f : {o.CostPrice, o.Customs, o.WOPCost}) f->SetAsFloat(0);
  CalcCostAmount();
}

void _TTablePOrderJournalLine::InputCodeChangeGlAccountInput() {
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string account = o.InputCode->AsString();
  o.Text->SetAsString(AccountName(db, account));
  // The VAT rate comes from the account and the invoice date, and is 0 when the head is without
  // VAT. Unlike a cost type, the account code is kept as typed.
  o.TaxPercent->SetAsFloat(HeadObj().WithTax->AsBoolean()
                               ? GetTaxPercent(db, account, static_cast<uint32_t>(o.InvoiceDate->AsInteger()), {})
                               : 0);
  o.Quantity->SetAsFloat(1);
  o.PUnitQuantity->SetAsFloat(1);
  for (TzvField* f : {o.CostPrice, o.Customs, o.WOPCost}) f->SetAsFloat(0);
  CalcCostAmount();
}

}  // namespace zv
