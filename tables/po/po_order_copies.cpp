// A purchase order copied into the documents that follow it: a goods receipt, a customs import
// declaration, a stock journal and a sales order for the ship-to customer. The copies only assign
// values; the caller creates the target record and posts it. A target object bound to a table of
// the expected class also gets the order's memo texts and the line's variations.
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/variation_base.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/customs_shared_tables.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/in_items.h"
#include "tables/in/unit_queries.h"
#include "tables/po/po_customs_head.h"
#include "tables/po/po_head.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_line.h"
#include "tables/po/po_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

namespace {

// The order head's texts are read from page 0, while a line's own text is kept on page 101
// (kLineMemoPage).
constexpr int32_t kMemoPage = 0;
constexpr int32_t kInputPurchaseAndDiscount = 17432;  // "PO-INPUTPURCHASEANDDISCOUNT"
// The declaration head's LineDescription value that keeps the order line's text. With any other
// value the text comes from the tariff row.
constexpr int32_t kLineDescriptionFromOrder = 1;

// An empty source leaves the target's value standing. Fields where a blank must overwrite are
// assigned directly instead.
void SetIfNotEmpty(TzvField* target, TzvField* source) {
  if (!source->AsString().empty()) target->SetAsString(source->AsString());
}

// The table the target object is bound to, when it is of the class T.
template <class T>
T* TargetTable(TzvField* anyField) {
  // Any field of the target object will do, as only its host is asked for. The result is null for
  // a host of another class, so callers must test it before use.
  return dynamic_cast<T*>(anyField->Host());
}

}  // namespace

// ==== heads

void _TTablePOHead::AssignTo(POrderJournalHeadObject& t) {
  PurchaseOrderHeadObject& o = Obj();
  t.Vendor->SetAsString(o.Vendor->AsString());
  SetIfNotEmpty(t.PurchasePerson, o.PurchaseOrderPerson);
  t.PurchaseOrderNumber->SetAsInteger(o.PurchaseOrderNumber->AsInteger());
  t.PurchaseOrderDate->SetAsInteger(o.PurchaseOrderDate->AsInteger());
  t.POJournalOrigin->SetAsInteger(_cbPOJHeadPurchaseOrder);
  t.CurrencyCode->SetAsString(o.CurrencyCode->AsString());
  // The invoice date is the day of the copy, not the order's date, which goes into
  // PurchaseOrderDate above.
  t.InvoiceDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
  t.ReceivedDate->SetAsInteger(o.ConfirmedArrivalDate->AsInteger());
  t.Reference->SetAsString(o.Reference->AsString());
  // Marks the receipt as a debit. PostedReceiptLineOfStockRow turns the quantity negative for a
  // posted receipt with any other value here.
  t.DebCred->SetAsInteger(_cbDebet);
  SetIfNotEmpty(t.Dim1, o.Dim1);
  SetIfNotEmpty(t.Dim2, o.Dim2);
  SetIfNotEmpty(t.Dim3, o.Dim3);
  // The receipt line's copy reads this flag from the head to decide whether its price includes
  // tax. A caller that wants prices with tax must change it after this copy and before copying the
  // lines.
  t.InputWithTax->SetAsBoolean(false);
  // The notes need the table behind the object. For a target without such a table the values above
  // are still copied and the memo is left out.
  if (auto* receipts = TargetTable<_TTablePOrderJournalHead>(t.Vendor))
    if (TzvField* notes = receipts->FieldByNameZv("Notes"))
      notes->SetAsString(
          GetGeMemo(GetDefaultDatabase(*this), IDTABLEPOHEAD, o.RecordId->AsInteger(), kPOHeadText1MemoId, kMemoPage));
}

// The importer's reference names the order: its number, zero-filled to six digits, and the year
// of the declaration's date.
void _TTablePOHead::AssignTo(CustomHeadObject& t) {
  PurchaseOrderHeadObject& o = Obj();
  // Must come before the reference is built, as the year is read back from the target's
  // ReportDate.
  t.ReportDate->SetAsInteger(o.PurchaseOrderDate->AsInteger());
  std::string number = std::to_string(o.PurchaseOrderNumber->AsInteger());
  // Order 1234 with a date in 2024 gives 001234-2024. The size test also guards the unsigned
  // subtraction, which would wrap for numbers longer than six digits; those go in at full length.
  if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
  t.ImportReference->SetAsString(number + "-" +
                                 std::to_string(DateYear(static_cast<uint32_t>(t.ReportDate->AsInteger()))));
  SetIfNotEmpty(t.TermOfDelivery, o.TermOfDelivery);
  SetIfNotEmpty(t.PaymentTerm, o.PaymentTerm);
}

// Only the description is filled here. The vendor, currency and dimensions travel on each journal
// line, in the InJournalLineObject copy below.
void _TTablePOHead::AssignTo(InJournalHeadObject& t) {
  PurchaseOrderHeadObject& o = Obj();
  t.Description->SetAsString(o.VName->GetDisplayText() + " " + o.Vendor->GetDisplayText());
}

// The customer is the order's ship-to number, not its vendor. Name and address lines are tested
// one by one, so a partly filled ship-to address can end up mixed with lines the target already
// held.
void _TTablePOHead::AssignTo(SOHeadObject& t) {
  PurchaseOrderHeadObject& o = Obj();
  t.Customer->SetAsString(o.ShipToNumber->AsString());
  t.Reference->SetAsString(o.Reference->AsString());
  SetIfNotEmpty(t.CName, o.ShipToName);
  SetIfNotEmpty(t.CAddress1, o.ShipToAddress1);
  SetIfNotEmpty(t.CAddress2, o.ShipToAddress2);
  if (auto* sales = TargetTable<_TTableSoHead>(t.Customer)) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // The first memo is the same text a goods receipt gets as its notes. A field the sales table
    // lacks is skipped, but an empty memo still overwrites the field's text.
    for (const auto& [field, memo] :
         {std::pair{"Text1", kPOHeadText1MemoId}, std::pair{"Text2", kPOHeadText2MemoId}})
      if (TzvField* text = sales->FieldByNameZv(field))
        text->SetAsString(GetGeMemo(db, IDTABLEPOHEAD, o.RecordId->AsInteger(), memo, kMemoPage));
  }
}

// ==== lines

namespace {

// A value per unit of the order line's unit restated per the item's stock unit. Without unit
// codes the line's unit is the item's purchase unit of PurchaseUnitQuantity stock units, as the
// line's own quantities count it.
double PerStockUnit(TzvDefaultDatabase& db, PurchaseOrderLineObject& o, InItemObject& item, double value) {
  // With a unit factor of 12, a price of 240 per purchase unit becomes 240 / 12 = 20 per stock
  // unit. This suits prices and costs only; a quantity converts the other way, 2 purchase units
  // being 24 stock units.
  if (!InItemUnitCodesVisible(db)) return value / PoLineUnitFactor(db, o, item);
  return MapItemUnitFromTo(db, o.ItemCode->AsString(), o.UnitCode->AsString(), item.UnitCode->AsString(), value,
                           "PurchaseUnitCode");
}

// Hands the line's variations to the table behind the target. Nothing happens when that table does
// not derive from the variation base or is not based on variations, so callers need no test of
// their own.
void DeliverTo(TzvField* anyTargetField, const TVariationCollection& variations) {
  if (auto* target = dynamic_cast<_TBaseVariationTable*>(anyTargetField->Host()))
    if (target->TableIsBasedOnVariations()) target->DeliverVariation(&variations);
}

}  // namespace

// Quantity, unit code and input price stay in the order line's unit, while the cost price is
// restated per stock unit. Keep the two apart when adding a field.
void _TTablePOLine::AssignTo(POrderJournalLineObject& t, POrderJournalHeadObject& head) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PurchaseOrderLineObject& o = Obj();
  InItemObject& item = GetInitemsobj();
  t.LineInputType->SetAsInteger(0);
  t.InputCode->SetAsString(o.ItemCode->AsString());
  t.Text->SetAsString(o.ItemDescription->AsString());
  t.VendorItemCode->SetAsString(o.VendorItemCode->AsString());
  t.Reference->SetAsString(o.Reference->AsString());
  t.Warehouse->SetAsString(o.Warehouse->AsString());
  t.UnitCode->SetAsString(o.UnitCode->AsString());
  // The receipt takes the delivered quantity, not the ordered one, so the delivered figure must be
  // on the order line before the copy.
  t.PUnitQuantity->SetAsFloat(o.PUnitQuantityDelivered->AsFloat());
  t.VendorPriceInput->SetAsFloat(o.VendorListPrice->AsFloat());
  t.VendorDiscount->SetAsFloat(o.VendorDiscount->AsFloat());
  const double price = o.ForeignPrice->AsFloat();
  // The tax rate is the target line's own and is not assigned in this method, so it must be in
  // place by this step. The price with tax is rounded to the decimals of PurchasePrice; the price
  // without tax goes over unrounded.
  t.AmountInput->SetAsFloat(head.InputWithTax->AsBoolean()
                                ? RoundNumber(AmountWithTax(price, t.TaxPercent->AsFloat()),
                                              static_cast<int16_t>(t.PurchasePrice->Decimals))
                                : price);
  t.CostPrice->SetAsFloat(PerStockUnit(db, o, item, o.CostPrice->AsFloat()));
  t.ReasonCode->SetAsString(o.ReasonCode->AsString());
  t.PurchaseOrderNumber->SetAsInteger(o.PurchaseOrderNumber->AsInteger());
  t.Jobnumber->SetAsString(o.Jobnumber->AsString());
  SetIfNotEmpty(t.BarCode, o.BarCode);
  SetIfNotEmpty(t.Dim1, o.Dim1);
  SetIfNotEmpty(t.Dim2, o.Dim2);
  SetIfNotEmpty(t.Dim3, o.Dim3);
  // The variations go last, when the target line already has its item, warehouse and quantity.
  DeliverTo(t.InputCode, Variations());
}

// The FOB price is the delivered quantity in stock units at the price per stock unit: the order's
// price per purchase unit times the purchase units delivered.
void _TTablePOLine::AssignTo(CustomLineObject& t, CustomHeadObject& head) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PurchaseOrderLineObject& o = Obj();
  InItemObject& item = GetInitemsobj();
  // The master table is null or of another class when the line is not opened under an order head.
  // Vendor and order number then keep the target's values and the rest is still copied.
  auto* orderHead = dynamic_cast<_TTablePOHead*>(GetMasterTable());
  if (orderHead != nullptr) {
    t.Vendor->SetAsString(orderHead->Obj().Vendor->AsString());
    t.PurchaseOrderNumber->SetAsInteger(orderHead->Obj().PurchaseOrderNumber->AsInteger());
  }
  t.ItemCode->SetAsString(o.ItemCode->AsString());
  // The item's import code is also the key of the tariff lookup further down, so it must be
  // assigned before that.
  t.CustItemCode->SetAsString(item.ImportCode->AsString());
  const double quantity = o.QuantityDelivered->AsFloat();
  t.UnitNumber->SetAsFloat(quantity);
  // The weight is rounded to a whole number: 25 units of 0.35 make 8.75, stored as 9. Small
  // deliveries can round to 0, which the litre figure at the end allows for.
  const double netWeight = RoundNumber(item.NetWeight->AsFloat() * quantity, 0);
  t.NetWeight->SetAsFloat(netWeight);
  // The order's price is per purchase unit: through the purchase units delivered it holds
  // whether the item's units are linked by unit codes or by its purchase-unit quantity.
  t.CurrencyFOBPrice->SetAsFloat(
      RoundNumber(o.PUnitQuantityDelivered->AsFloat() * o.ForeignPrice->AsFloat(),
                  static_cast<int16_t>(CurrencyDecimals(db, head.CurrencyCode->AsString()))));
  // The link back to the order uses the fixed line number, which also identifies the line's memo
  // text.
  t.PurchaseOrderLineNumber->SetAsInteger(o.FixedLineSeqNumber->AsInteger());
  const bool descriptionFromOrder = head.LineDescription->AsInteger() == kLineDescriptionFromOrder;
  if (descriptionFromOrder) t.ItemDescription->SetAsString(o.ItemDescription->AsString());
  // The item's own country of origin comes first; the declaration head's country stands in when
  // that is blank.
  t.CountryCode->SetAsString(IsBlank(item.OriginCountry->AsString()) ? head.CountryCode->AsString()
                                                                     : item.OriginCountry->AsString());
  t.PPCode->SetAsInteger(item.CustomPPCode->AsInteger());
  t.PLCode->SetAsInteger(item.CustomPLCode->AsInteger());
  // An unknown customs code ends the copy here: everything above stays, while the weights, litres
  // and tariff description below are left untouched. GetCustCodeTable is given no code, so the
  // fields read from it belong to the row this check has found; keep the two together.
  if (!CustomItemExists(db, t.CustItemCode->AsString(), false)) return;
  TzvTable& tariff = *GetCustCodeTable(db);
  // The share is taken of the rounded net weight: 250 at 4 percent gives 10. Other codes leave the
  // weight as it was.
  if (t.PPCode->AsInteger() == _cbPP2)
    t.PPWeight->SetAsFloat(netWeight * tariff.FieldByNameZv("PPpercent")->AsFloat() / 100);
  if (t.PLCode->AsInteger() == _cbPL2)
    t.PLWeight->SetAsFloat(netWeight * tariff.FieldByNameZv("PLpercent")->AsFloat() / 100);
  if (!descriptionFromOrder) t.ItemDescription->SetAsString(tariff.FieldByNameZv("Description")->AsString());
  // Litres are taken as equal to the net weight. If that was rounded to 0, the unrounded product
  // is used: 10 units of 0.04 have a stored weight of 0 but give 0.4 litres.
  if (tariff.FieldByNameZv("GefaUppLitra")->AsBoolean())
    t.LiterNumber->SetAsFloat(RoundNumber(NotZero(netWeight) ? netWeight : quantity * item.NetWeight->AsFloat(), 2));
}

void _TTablePOLine::AssignTo(InJournalLineObject& t, InJournalHeadObject& head) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PurchaseOrderLineObject& o = Obj();
  InItemObject& item = GetInitemsobj();
  // These stay empty when the line has no order head as its master, and the journal text and
  // currency are then written without them.
  std::string orderNumber, vendor, currency;
  if (auto* orderHead = dynamic_cast<_TTablePOHead*>(GetMasterTable())) {
    orderNumber = orderHead->Obj().PurchaseOrderNumber->AsString();
    vendor = orderHead->Obj().Vendor->AsString();
    currency = orderHead->Obj().CurrencyCode->AsString();
  }
  t.ItemCode->SetAsString(o.ItemCode->AsString());
  t.Text->SetAsString(zvFormatString("Pöntun:%s; %s", {FormatArg(orderNumber), FormatArg(VendorName(db, vendor))}, 3041821));
  t.Warehouse->SetAsString(o.Warehouse->AsString());
  // Both warehouse fields get the order line's warehouse.
  t.ToWarehouse->SetAsString(o.Warehouse->AsString());
  // Unlike the receipt and sales copies, a blank dimension on the order line clears the target's
  // dimension here.
  t.Dim1->SetAsString(o.Dim1->AsString());
  t.Dim2->SetAsString(o.Dim2->AsString());
  t.Dim3->SetAsString(o.Dim3->AsString());
  // The date comes from the journal head's creation date, converted to the integer form the field
  // stores, so that head must have its CreatedDate before lines are copied.
  t.JournalDate->SetAsInteger(static_cast<int32_t>(DateToPervasiveDate(head.CreatedDate->GetAsDateTime())));
  t.Vendor->SetAsString(o.Vendor->AsString());
  t.Reference->SetAsString(o.Reference->AsString());
  // This quantity counts stock units, which is why the prices below are restated: 2 purchase units
  // of 12 at 240 become 24 at 20, and both come to 480.
  t.NumberOfPackages->SetAsFloat(o.QuantityDelivered->AsFloat());
  t.CurrencyCode->SetAsString(currency);
  t.PurchasePrice->SetAsFloat(PerStockUnit(db, o, item, o.ForeignPrice->AsFloat()));
  t.CostPrice->SetAsFloat(PerStockUnit(db, o, item, o.CostPrice->AsFloat()));
  // With the setting at 0, the vendor price and discount keep the target's values. The discount
  // goes over as it stands; only the price depends on the unit.
  if (db.GetGeCtrlNumber(kInputPurchaseAndDiscount) != 0) {
    t.VendorPrice->SetAsFloat(PerStockUnit(db, o, item, o.VendorListPrice->AsFloat()));
    t.VendorDiscount->SetAsFloat(o.VendorDiscount->AsFloat());
  }
  DeliverTo(t.ItemCode, Variations());
}

// The sales head is not needed, as the customer, reference and texts are assigned by the
// SOHeadObject copy. Blank warehouse, dimensions and bar code on the order line leave the sales
// line's own values in place.
void _TTablePOLine::AssignTo(SOLineObject& t, SOHeadObject& /*head*/) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PurchaseOrderLineObject& o = Obj();
  InItemObject& item = GetInitemsobj();
  t.ItemCode->SetAsString(o.ItemCode->AsString());
  SetIfNotEmpty(t.Warehouse, o.Warehouse);
  t.UnitCode->SetAsString(o.UnitCode->AsString());
  t.UnitPrice->SetAsFloat(PerStockUnit(db, o, item, o.UnitPrice->AsFloat()));
  t.Quantity->SetAsFloat(o.QuantityDelivered->AsFloat());
  t.CostPrice->SetAsFloat(PerStockUnit(db, o, item, o.CostPrice->AsFloat()));
  if (!t.ItemDescription->AsString().empty()) t.ItemDescription->SetAsString(o.ItemDescription->AsString());
  if (!t.ItemDescription2->AsString().empty()) t.ItemDescription2->SetAsString(o.ItemDescription2->AsString());
  SetIfNotEmpty(t.Dim1, o.Dim1);
  SetIfNotEmpty(t.Dim2, o.Dim2);
  SetIfNotEmpty(t.Dim3, o.Dim3);
  SetIfNotEmpty(t.BarCode, o.BarCode);
  DeliverTo(t.ItemCode, Variations());
}

}  // namespace zv
