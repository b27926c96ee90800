// What a sales line does when one of its fields changes: a bar code or weight bar code typed as
// the item becomes the item with the code's unit, pack quantity, variation and weight; the input
// fields reach the stored fields they show; a batch brings its expiry date and an expiry date its
// first open batch; a customer's own item code brings the item; and the line is priced again with
// the changed field as the cause.
#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "lookups/item_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ar/ar_reference.h"
#include "tables/in/batch_tables.h"
#include "tables/in/bom_services.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_queries.h"
#include "tables/in/unit_queries.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr int32_t kSoCalculateCostPriceOnQuotes = 24970;  // "SO-CALCULATECOSTPRICESOQUOTATIONS"
constexpr int32_t kSoPostLineWhenBarcodeScanned = 24998;  // "SO-LINEPOSTWHENBARCODEISSCANNED"

}  // namespace

// Works out which stored field the change really concerns, keeps it in changed, and prices the
// line with that field as the cause. Scanned bar code values come after the first pricing because
// they build on its result. Values are assigned without the change event, so one change does not
// set off a chain of others.
void _TTableSoLine::DoFieldChange(TzvField& field) {
  _BaseLineTable::DoFieldChange(field);
  if (!fObj) return;
  SOLineObject& o = *fObj;
  fFocusControlField = nullptr;
  if (fNoCalc) {
    if (&field != o.CostPrice) return;
    const double net = o.NetAmount->AsFloat();
    // A net amount of 1000 with 2 units at cost 300 leaves a margin of 400, or 40 percent.
    // Dividing by the size of the net amount keeps the margin's sign on credit lines: -1000 with
    // -2 units gives -400 and -40 percent.
    const double margin = net - o.CostPrice->AsFloat() * o.Quantity->AsFloat();
    AssignValueNoChangeEvent(o.MarginRatio, Variant(margin));
    AssignValueNoChangeEvent(o.MarginRatioPercent, Variant(IsZero(net) ? 0.0 : margin * 100 / std::fabs(net)));
    return;
  }
  // Everything but a new item waits for the pricing at post.
  if (fCalcOnPost && &field != o.ItemCode) return;

  TzvField* changed = &field;
  TzvField* custItemCode = FieldByNameZv("CustItemCode");
  if (changed == custItemCode) {
    // A successful search leaves fItemCodesTable on the matching row, which the next line reads.
    // When the item differs from the line's, the change goes on as a change of item.
    if (ARINItemCodesExists(ictCustomerItemCode)) {
      const std::string item = fItemCodesTable->FieldByNameZv("ItemCode")->AsString();
      if (!item.empty() && StringMin(item, o.ItemCode->AsString()) != 0) {
        AssignValueNoChangeEvent(o.ItemCode, Variant(item));
        changed = o.ItemCode;
      }
    }
  } else if (changed == o.ItemCode) {
    ItemEntered();
  } else if (changed != nullptr && changed == fInputQuantity && fQuantityLink != nullptr) {
    // The typed value goes to the stored field behind the input field, and pricing is told of the
    // stored field.
    AssignValueNoChangeEvent(fQuantityLink, fInputQuantity->AsVariant());
    changed = fQuantityLink;
  } else if (changed != nullptr && changed == fInputQuantityDelivered && fQuantityDeliveredLink != nullptr) {
    AssignValueNoChangeEvent(fQuantityDeliveredLink, fInputQuantityDelivered->AsVariant());
    changed = fQuantityDeliveredLink;
  } else if (changed != nullptr && changed == fInputUnitPrice && fUnitPriceLink != nullptr) {
    AssignValueNoChangeEvent(fUnitPriceLink, fInputUnitPrice->AsVariant());
    changed = fUnitPriceLink;
  } else if (changed == o.BatchExpiryDate) {
    BatchExpiryDateChosen();
  } else if (changed == o.BatchNumber) {
    BatchNumberChosen();
  } else if (changed == o.BarCode) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // Outside Iceland a bar code is a free text of the line.
    if (!db.SystemCountryIsIceLand()) return;
    if (!BarCodeExists(db, o.ItemCode->AsString(), o.BarCode->AsString(), false))
      AssignValueNoChangeEvent(o.BarCode, Variant(std::string()));
  } else if (changed == o.ItemGroup || changed == o.ItemDescription || changed == o.ItemDescription2) {
    return;
  }

  PriceLine(changed);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Has to follow PriceLine, so that the cost worked out from the bill is the one that stays on
  // the quotation.
  if (o.SalesType->AsInteger() == _cbSOQuotation && db.GetGeCtrlNumber(kSoCalculateCostPriceOnQuotes) == 1 &&
      InBOMItemCodeExists(db, o.ItemCode->AsString(), false))
    AssignValueNoChangeEvent(o.CostPrice, Variant(CalculateCostPrice(db, o.ItemCode->AsString(), 1)));
  if (fBarcodeWasEntered) ApplyScannedBarcode();
  // ApplyScannedBarcode reads the weight code, so it is cleared only afterwards; left in place it
  // would be applied to a later change.
  fWeightBarcodeWasEntered = false;
  fWeightBarcode.clear();
  if (changed != nullptr && changed == fQuantityLink) CalcArithmeticFields();
  if (changed == o.ItemCode || changed == o.Warehouse) LookupItemDependentFields();
}

void _TTableSoLine::ItemEntered() {
  SOLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  fBarcodeWasEntered = false;
  fWeightBarcodeWasEntered = false;
  fWeightBarcode.clear();
  const std::string entered = o.ItemCode->AsString();
  // The full code is kept for its weight or price, while the item code is cut down to the part the
  // item lookup can use.
  if (IsWeightWithItem(db, entered)) {
    fWeightBarcode = entered;
    AssignValueNoChangeEvent(o.ItemCode, Variant(ReturnWeightBarcode(entered)));
    fWeightBarcodeWasEntered = true;
  }
  const TDataSetState s = State();
  TzvTableState state;
  // The clean-up is registered before the lookup is switched on, so bar code lookup is off again
  // on every way out, including the early return for an item that is not found.
  state.OnExit([this] { fItemTable->SetLookupInBarcode(false); });
  fItemTable->SetLookupInBarcode(s == dsEdit || s == dsInsert || s == dsSetKey);
  InItemObject& item = GetInitemsobj();
  const std::string found = item.ItemCode->AsString();
  if (found.empty()) return;
  bool barcodeTyped = false;
  // Must run while ItemCode still holds what was typed, because the comparison with the found item
  // tells whether a bar code was entered. The next assignment replaces the typed code with the
  // item's own.
  AssignValueNoChangeEvent(o.BarCode, Variant(BarcodeForTypedItem(db, found, o.ItemCode->AsString(), barcodeTyped)));
  if (barcodeTyped) fBarcodeWasEntered = true;
  AssignValueNoChangeEvent(o.ItemCode, Variant(found));
  TzvField* custItemCode = FieldByNameZv("CustItemCode");
  // Fills in the customer's item code only when it is empty, so one already on the line is kept.
  if (custItemCode->AsString().empty() && ARINItemCodesExists(ictItemCode))
    AssignValueNoChangeEvent(custItemCode, fItemCodesTable->FieldByNameZv("CustItemCode")->AsVariant());
}

// Keeps the current batch if it is among those with the chosen date, even a closed one. Otherwise
// the first batch that is not closed is taken, and if there is none the batch number stays as it
// was.
void _TTableSoLine::BatchExpiryDateChosen() {
  SOLineObject& o = *fObj;
  TzvTable& batches = GetDefaultDatabase(*this).SharedTable(IDTABLEINBATCHNUMBERS);
  TzvTableState state(batches);
  state.Index(_TTableInBatchNumber::kByItemCodeExpiryDate).Range({o.ItemCode->AsVariant(), o.BatchExpiryDate->AsVariant()},
                                    {o.ItemCode->AsVariant(), o.BatchExpiryDate->AsVariant()});
  const std::string current = o.BatchNumber->AsString();
  std::string firstOpen;
  bool listed = false;
  for (batches.First(); !batches.Eof(); batches.Next()) {
    const std::string number = batches.FieldByNameZv("BatchNumber")->AsString();
    if (firstOpen.empty() && !batches.FieldByNameZv("Closed")->AsBoolean()) firstOpen = number;
    if (StringMin(number, current) == 0) listed = true;
  }
  if (!listed && !firstOpen.empty()) AssignValueNoChangeEvent(o.BatchNumber, Variant(firstOpen));
}

// The reverse of BatchExpiryDateChosen: the current date stays if a row of the batch has it,
// otherwise the date of the first open row is taken. A date of 0 means no date and is not
// assigned.
void _TTableSoLine::BatchNumberChosen() {
  SOLineObject& o = *fObj;
  TzvTable& batches = GetDefaultDatabase(*this).SharedTable(IDTABLEINBATCHNUMBERS);
  TzvTableState state(batches);
  state.Index(_TTableInBatchNumber::kByItemCodeBatchNumber).Range({o.ItemCode->AsVariant(), o.BatchNumber->AsVariant()},
                                    {o.ItemCode->AsVariant(), o.BatchNumber->AsVariant()});
  const int32_t current = o.BatchExpiryDate->AsInteger();
  int32_t firstOpenDate = 0;
  bool dated = false;
  bool open = false;
  for (batches.First(); !batches.Eof(); batches.Next()) {
    const int32_t date = batches.FieldByNameZv("ExpiryDate")->AsInteger();
    if (!open && !batches.FieldByNameZv("Closed")->AsBoolean()) {
      open = true;
      firstOpenDate = date;
    }
    if (date == current) dated = true;
  }
  if (!dated && firstOpenDate != 0) AssignValueNoChangeEvent(o.BatchExpiryDate, Variant(firstOpenDate));
}

void _TTableSoLine::PriceLine(TzvField* sender) {
  SOHeadObject* head = HeadObj();
  // A line without a head has nothing to be priced under.
  if (head == nullptr) return;
  CalculateSalesLine(GetDefaultDatabase(*this), *head, *fObj, GetInitemsobj(), sender, fFindNewPrices, _cltBasic,
                     true);
}

// The order matters: the unit is set first because the pack quantity is converted with it, the
// variation then gets the resulting quantity, and a weight code has the last word on quantity.
// Nothing is applied unless the bar code table stands on a row of the line's item.
void _TTableSoLine::ApplyScannedBarcode() {
  SOLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableInBarCode* barcodes = fItemTable->BarcodeCompanion();
  if (barcodes == nullptr || !barcodes->Active() ||
      StringMin(barcodes->Obj().ItemCode->AsString(), o.ItemCode->AsString()) != 0) {
    fBarcodeWasEntered = false;
    return;
  }
  InBarCodeObject& row = barcodes->Obj();
  fDoPostBarcodeScannedLine = false;
  if (!row.UnitCode->AsString().empty()) {
    AssignValueNoChangeEvent(o.UnitCode, row.UnitCode->AsVariant());
    PriceLine(o.UnitCode);
  }
  if (const double perUnit = row.ItemsPerUOM->AsFloat(); NotZero(perUnit)) {
    InItemObject& item = GetInitemsobj();
    AssignValueNoChangeEvent(o.Quantity, Variant(GetInItemUnitCodeQuantity(db, item.ItemCode->AsString(),
                                                                           item.UnitCode->AsString(),
                                                                           o.UnitCode->AsString(), perUnit)));
    PriceLine(o.Quantity);
  }
  if (!row.SubGroup1->AsString().empty()) {
    AddVariation(row.SubGroup1->AsString(), row.SubGroup2->AsString(), o.Quantity->AsFloat(),
                 o.QuantityDelivered->AsFloat());
    fFocusControlField = fInputQuantity;
  }
  if (fWeightBarcodeWasEntered) {
    if (IsWeightBarcodeV2(fWeightBarcode)) {
      // A weight of 1250 read from the code becomes a quantity of 1.25.
      AssignValueNoChangeEvent(o.Quantity, Variant(ReturnWeightBarcodeWeight(fWeightBarcode) / 1000.0));
    } else if (IsWeightBarcode(fWeightBarcode)) {
      // With a unit quantity of 1 and a unit price of 3000 with VAT, a printed price of 1500 gives
      // a quantity of 0.5. If either value is zero the quantity is left as it is.
      const double unitQuantity = o.UnitQuantity->AsFloat();
      const double priceWithTax = o.UnitPriceWithTax->AsFloat();
      // The price printed on the code bought at the line's price with VAT per unit.
      if (NotZero(unitQuantity) && NotZero(priceWithTax))
        AssignValueNoChangeEvent(o.Quantity,
                                 Variant(ReturnWeightBarcodePrice(fWeightBarcode) * unitQuantity / priceWithTax));
    }
    AssignValueNoChangeEvent(o.QuantityDelivered, o.Quantity->AsVariant());
    PriceLine(o.UnitQuantity);
  } else if (db.GetGeCtrlNumber(kSoPostLineWhenBarcodeScanned) == 1) {
    // A scan that brought no quantity counts as one unit, and the whole quantity is marked as
    // delivered. Only this branch asks for the line to be posted; a weight code does not.
    if (o.Quantity->IsZero()) AssignValueNoChangeEvent(o.Quantity, Variant(1.0));
    AssignValueNoChangeEvent(o.QuantityDelivered, o.Quantity->AsVariant());
    PriceLine(o.UnitQuantity);
    fDoPostBarcodeScannedLine = true;
  }
  fBarcodeWasEntered = false;
}

}  // namespace zv
