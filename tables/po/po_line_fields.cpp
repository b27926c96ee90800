// The purchase-order line's calculated fields (memo, mirrors, location, head fields), its field
// rules and its validation.
#include <cmath>
#include <optional>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/in/bom_services.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_layouts.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "tables/po/po_head.h"
#include "tables/po/po_line.h"
#include "tables/po/po_line_calc.h"
#include "tables/po/po_line_settings.h"
#include "tables/so/so_document_closed.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// Item classes a purchase order takes: stock items, services and bills of materials.

std::string POLineFieldsText(const char* text, int32_t number, const std::vector<std::string>& args = {}) {
  std::vector<FormatArg> formatArgs(args.begin(), args.end());
  return zvFormatString(text, formatArgs, number);
}

}  // namespace

void _TTablePOLine::DoCreateCalcFields() {
  _BaseLineTable::DoCreateCalcFields();
  AddLookupField("MemoText", POLineFieldsText("Texti með línu", 3031296), ftString, 2001, nullptr, false, 0, 0);
  for (const char* name : {"InputQuantity", "InputQuantityDelivered", "InputUnitPrice", "DisplayAmount"})
    AddLookupField(name, "", ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("Location", "", ftString, 41, nullptr, false, 0, 0);
  AddLookupField("VendorName", "", ftString, 31, nullptr, false, 0, 0);
  AddLookupField("HeadWarehouse", "", ftString, 5, nullptr, false, 0, 0);
  AddLookupField("ShipToName", "", ftString, 31, nullptr, false, 0, 0);
}

void _TTablePOLine::SetUpCalcFields() {
  for (const char* name : {"MemoText", "Location"}) FieldByNameZv(name)->RecordModifiedOnChange = true;
  for (const char* name : {"VendorName", "HeadWarehouse", "ShipToName"}) FieldByNameZv(name)->SetActive(false);
  PurchaseOrderLineObject& o = Obj();
  fInputQuantity = FieldByNameZv("InputQuantity");
  fInputQuantityDelivered = FieldByNameZv("InputQuantityDelivered");
  fInputUnitPrice = FieldByNameZv("InputUnitPrice");
  fDisplayAmount = FieldByNameZv("DisplayAmount");
  fQuantityLink = fQuantityDeliveredLink = fUnitPriceLink = fAmountLink = nullptr;
  SetInputAndDisplayFields(o.PUnitQuantity, o.ForeignPrice, o.ForeignAmount, o.PUnitQuantityDelivered);
}

void _TTablePOLine::SetInputAndDisplayFields(TzvField* quantityField, TzvField* unitPriceField,
                                             TzvField* amountDisplayField, TzvField* quantityDeliveredField) {
  struct Pair {
    TzvField* Input;
    TzvField*& Link;
    TzvField* Stored;
    const char* SelfLinkError;
  };
  Pair pairs[] = {
      {fInputQuantity, fQuantityLink, quantityField, "PoLine:fInputQuantity = QuantityField"},
      {fInputUnitPrice, fUnitPriceLink, unitPriceField, "PoLIne:fInputUnitPrice = UnitPriceField"},
      {fDisplayAmount, fAmountLink, amountDisplayField, "PoLine:fDisplayAmount = AmountDisplayField"},
      {fInputQuantityDelivered, fQuantityDeliveredLink, quantityDeliveredField,
       "PoLine:fInputQuantityDelivered = QuantityDeliveredField"},
  };
  for (Pair& p : pairs) {
    if (p.Input == nullptr) continue;
    if (p.Link != nullptr) p.Link->OnChange = nullptr;
    p.Link = nullptr;
    if (p.Stored == p.Input) throw Exception(p.SelfLinkError);
    if (p.Stored == nullptr) continue;
    p.Link = p.Stored;
    p.Input->SetDisplayLabel(p.Stored->DisplayLabel());
    p.Input->Decimals = p.Stored->Decimals;
    TzvField* input = p.Input;
    // Every new value of the linked field shows in its mirror, without the mirror's own rule.
    p.Stored->OnChange = [this, input](TField& changed) {
      if (State() != dsEdit && State() != dsInsert) return;
      AssignValueNoChangeEvent(input, static_cast<TzvField&>(changed).AsVariant());
    };
  }
}

void _TTablePOLine::ActiveHeadFields() {
  fHeadFields = true;
  TzvTable& heads = GetDefaultDatabase(*this).SharedTable(IDTABLEPOHEAD);
  const std::pair<const char*, const char*> fields[] = {
      {"VendorName", "VName"}, {"HeadWarehouse", "Warehouse"}, {"ShipToName", "ShipToName"}};
  for (const auto& [mine, theirs] : fields) {
    TzvField* field = FieldByNameZv(mine);
    field->SetActive(true);
    field->SetDisplayLabel(heads.FieldByNameZv(theirs)->DisplayLabel());
  }
}

// The location's label is the one of the table the location is kept in.
void _TTablePOLine::LabelLocation() {
  TzvTable* keeper = InWarehouseVisible(GetDefaultDatabase(*this)) ? static_cast<TzvTable*>(fInItemWarehouseTable.get())
                                                                   : static_cast<TzvTable*>(fInItemsTable.get());
  if (keeper != nullptr)
    FieldByNameZv("Location")->SetDisplayLabel(keeper->FieldByNameZv("ItemLocationInWarehouse")->DisplayLabel());
}

void _TTablePOLine::RefreshMemoText() {
  PurchaseOrderLineObject& o = Obj();
  TzvField* memo = FieldByNameZv("MemoText");
  AssignValueNoChangeEvent(memo, Variant(GetGeMemo(GetDefaultDatabase(*this), TableID(), o.HeadId->AsInteger(),
                                                   o.FixedLineSeqNumber->AsInteger(), kLineMemoPage)));
  memo->SetModified(false);
}

void _TTablePOLine::DoOnLookupfields() {
  _BaseLineTable::DoOnLookupfields();
  if (!fObj) return;
  PurchaseOrderLineObject& o = *fObj;
  const std::pair<TzvField*, TzvField*> mirrors[] = {{fInputQuantity, fQuantityLink},
                                                     {fInputQuantityDelivered, fQuantityDeliveredLink},
                                                     {fInputUnitPrice, fUnitPriceLink},
                                                     {fDisplayAmount, fAmountLink}};
  for (const auto& [mirror, linked] : mirrors)
    if (mirror != nullptr && linked != nullptr) AssignValueNoChangeEvent(mirror, linked->AsVariant());
  if (fHeadFields) {
    if (auto* head = dynamic_cast<_TTablePOHead*>(GetMasterTable())) {
      PurchaseOrderHeadObject& h = head->Obj();
      AssignValueNoChangeEvent(FieldByNameZv("VendorName"), h.VName->AsVariant());
      AssignValueNoChangeEvent(FieldByNameZv("HeadWarehouse"), h.Warehouse->AsVariant());
      AssignValueNoChangeEvent(FieldByNameZv("ShipToName"), h.ShipToName->AsVariant());
    }
  }
  if (TzvField* memo = FieldByNameZv("MemoText"); memo->Active()) RefreshMemoText();
  if (TzvField* location = FieldByNameZv("Location"); location->Active()) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    const std::string text = InWarehouseVisible(db)
                                 ? ItemLocation(db, o.ItemCode->AsString(), o.Warehouse->AsString())
                                 : GetInitemsobj().ItemLocationInWarehouse->AsString();
    AssignValueNoChangeEvent(location, Variant(text));
    location->SetModified(false);
  }
}

void _TTablePOLine::Calculate(_TTablePOHead& head, TzvField* field) {
  PurchaseOrderLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::optional<double> previous;
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*o.Quantity);
    if (n >= 0 && n < static_cast<int>(old.size())) previous = old[static_cast<size_t>(n)].ToDouble();
  }
  auto rowOf = [this](bool found) {
    TzvPoItemVendorRow row;
    if (!found) return row;
    InItemVendorObject& r = fInItemVendorTable->Obj();
    row.Found = true;
    row.VendorItemPrice = r.VendorItemPrice->AsFloat();
    row.VendorItemDiscount = r.VendorItemDiscount->AsFloat();
    row.LastPurchasePrice = r.LastPurchasePrice->AsFloat();
    row.DeliveryTime = r.DeliveryTime->AsInteger();
    row.VendorItemCode = r.VendorItemCode->AsString();
    row.VendorItemDescription = r.VendorItemDescription->AsString();
    return row;
  };
  TzvPoLineCalcContext context{
      .Db = db,
      .Head = head.Obj(),
      .Line = o,
      .Item = GetInitemsobj(),
      .ExactVendorRow = [this, rowOf] { return rowOf(APINItemCodesExists(ictBoth)); },
      .ItemVendorRow = [this, rowOf] { return rowOf(!GetInItemVendorObj().ItemCode->AsString().empty()); },
      .PreviousQuantity = previous,
  };
  CalculatePoLine(context, field);
}

// ==== field rules

void _TTablePOLine::DoFieldChange(TzvField& field) {
  _BaseLineTable::DoFieldChange(field);
  fBarcodeWasEntered = false;
  PurchaseOrderLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* changed = &field;
  if (changed == o.VendorItemCode && APINItemCodesExists(ictVendorItemCode)) {
    AssignValueNoChangeEvent(o.ItemCode, Variant(fInItemVendorTable->Obj().ItemCode->AsString()));
    changed = o.ItemCode;
  }
  if (changed == o.ItemCode) {
    fWeightBarcode.clear();
    const std::string entered = o.ItemCode->AsString();
    if (IsWeightWithItem(db, entered)) {
      fWeightBarcode = entered;
      AssignValueNoChangeEvent(o.ItemCode, Variant(ReturnWeightBarcode(entered)));
    }
    const bool lookup = State() == dsEdit || State() == dsInsert;
    struct BarcodeSwitch {
      _TTableINItems& Items;
      ~BarcodeSwitch() { Items.SetLookupInBarcode(false); }
    } restore{*fInItemsTable};
    fInItemsTable->SetLookupInBarcode(lookup);
    InItemObject& item = GetInitemsobj();
    const std::string found = item.ItemCode->AsString();
    if (!found.empty()) {
      bool barcodeTyped = false;
      AssignValueNoChangeEvent(o.BarCode,
                               Variant(BarcodeForTypedItem(db, found, o.ItemCode->AsString(), barcodeTyped)));
      if (barcodeTyped) fBarcodeWasEntered = true;
      AssignValueNoChangeEvent(o.ItemCode, Variant(found));
    }
  }
  if (changed == fInputQuantity) {
    AssignValueNoChangeEvent(o.PUnitQuantity, fInputQuantity->AsVariant());
    changed = o.PUnitQuantity;
  } else if (changed == fInputQuantityDelivered) {
    AssignValueNoChangeEvent(o.PUnitQuantityDelivered, fInputQuantityDelivered->AsVariant());
    changed = o.PUnitQuantityDelivered;
  } else if (changed == fInputUnitPrice) {
    AssignValueNoChangeEvent(o.ForeignPrice, fInputUnitPrice->AsVariant());
    changed = o.ForeignPrice;
  }
  if (changed->Calculated() || changed->Lookup()) return;
  auto* head = dynamic_cast<_TTablePOHead*>(GetMasterTable());
  if (head == nullptr) return;
  Calculate(*head, changed);
  if (fBarcodeWasEntered) {
    if (_TTableInBarCode* barcodes = fInItemsTable->BarcodeCompanion(); barcodes != nullptr && barcodes->Active())
      ApplyBarcodeRow(*head, barcodes->Obj());
    fBarcodeWasEntered = false;
  }
  fWeightBarcode.clear();
}

// What the bar code row that found the item says of the line: its unit, its items per unit, its
// variation, and for a weight bar code the weight or price it carries.
void _TTablePOLine::ApplyBarcodeRow(_TTablePOHead& head, InBarCodeObject& row) {
  PurchaseOrderLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!row.UnitCode->AsString().empty()) {
    AssignValueNoChangeEvent(o.UnitCode, row.UnitCode->AsVariant());
    Calculate(head, o.UnitCode);
  }
  if (const double perUnit = row.ItemsPerUOM->AsFloat(); NotZero(perUnit)) {
    AssignValueNoChangeEvent(o.Quantity, Variant(GetInItemUnitCodeQuantity(db, o.ItemCode->AsString(),
                                                                           GetInitemsobj().UnitCode->AsString(),
                                                                           o.UnitCode->AsString(), perUnit)));
    Calculate(head, o.Quantity);
  }
  if (!row.SubGroup1->AsString().empty())
    AddVariation(row.SubGroup1->AsString(), row.SubGroup2->AsString(), o.Quantity->AsFloat(),
                 o.QuantityDelivered->AsFloat());
  if (fWeightBarcode.empty()) return;
  const double quantity = o.Quantity->AsFloat();
  const double unitPrice = o.UnitPrice->AsFloat();
  if (IsWeightBarcodeV2(fWeightBarcode)) {
    AssignValueNoChangeEvent(o.Quantity, Variant(ReturnWeightBarcodeWeight(fWeightBarcode) / 1000.0));
  } else if (NotZero(quantity) && NotZero(unitPrice)) {
    // The price printed on the code bought at the line's price per unit.
    AssignValueNoChangeEvent(o.Quantity, Variant(ReturnWeightBarcodePrice(fWeightBarcode) * quantity / unitPrice));
  }
  AssignValueNoChangeEvent(o.QuantityDelivered, o.Quantity->AsVariant());
  Calculate(head, o.Quantity);
}

// ==== validation

void _TTablePOLine::Validate(std::vector<std::string>* warningMessage) {
  _BaseLineTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PurchaseOrderLineObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string variationMessage = VariationValidateMessage(warningMessage, true, false, true);
  if (!variationMessage.empty()) rules.Fail(nullptr, variationMessage);
  const std::string itemCode = o.ItemCode->AsString();
  InItemObject& item = GetInitemsobj();
  if (itemCode.empty()) {
    rules.Fail(o.ItemCode, POLineFieldsText("Vörunúmer má ekki vera tómt!", 3018311));
  } else if (item.ItemCode->AsString().empty() || StringMin(item.ItemCode->AsString(), itemCode) != 0) {
    rules.Fail(o.ItemCode, POLineFieldsText("Vörunúmer \"%s\" er ekki til!", 3018312, {itemCode}));
  } else if (item.Inactive->AsBoolean()) {
    rules.Fail(o.ItemCode, POLineFieldsText("Vörunúmer \"%s\" er óvirkt.", 3018313, {itemCode}));
  } else if (const int32_t kind = item.ItemClass->AsInteger();
             kind != _cbStockItem && kind != _cbServiceItem && kind != _cbBOMItem) {
    rules.Fail(o.ItemCode, POLineFieldsText("Vörunúmer \"%s\" er ekki lagervara/þjónusta/uppskrift.", 3018314, {itemCode}));
  } else if (kind == _cbBOMItem && !InBOMItemCodeIsProduceItem(db, itemCode, false)) {
    rules.Fail(o.ItemCode,
               POLineFieldsText("Vörunúmer \"%s\" er uppskrift sem framleidd er við sölu.", 3019805, {itemCode}));
  } else {
    const std::string warehouse = o.Warehouse->AsString();
    if (InWarehouseVisible(db) && !WarehouseExists(db, warehouse, false))
      rules.Fail(o.Warehouse, POLineFieldsText("Birgðageymsla \"%s\" er ekki til!", 3018317, {warehouse}));
    if (!ItemExistsInWarehouse(db, itemCode, warehouse))
      rules.Fail(o.ItemCode, POLineFieldsText("Vörunúmer \"%s\" er ekki til í birgðageymslu \"%s\"!", 3018318,
                                  {itemCode, warehouse}));
    const std::string vendorItemCode = o.VendorItemCode->AsString();
    if (db.GetGeCtrlNumber(kPoAllowItemNotConnectedToVendor) == 0 &&
        !VendorItemCodeExists(db, o.Vendor->AsString(), vendorItemCode, itemCode, false))
      rules.Fail(vendorItemCode.empty() ? o.ItemCode : o.VendorItemCode,
                 POLineFieldsText("Vörunúmer birgis \"%s\" er ekki tengt vörunúmeri \"%s\"!", 3018319,
                      {vendorItemCode, itemCode}));
    if (IsZero(o.PUnitQuantity->AsFloat())) rules.Fail(o.PUnitQuantity, POLineFieldsText("Skrá verður inn magn!", 3018320));
    if (o.Quantity->AsFloat() < 0 && !IsZero(o.Quantity->AsFloat()))
      rules.Fail(o.Quantity, POLineFieldsText("Ekki má skrá minna magn 0.", 3008021));
    const double discount = o.VendorDiscount->AsFloat();
    if ((discount < 0 && !IsZero(discount)) || IsGreater(discount, 100))
      rules.Fail(o.VendorDiscount, POLineFieldsText("Afsláttur þarf að vera á bilinu 0..100!", 3018321));
    const std::string unit = o.UnitCode->AsString();
    if (InItemUnitCodesVisible(db) && !unit.empty() && StringMin(unit, item.UnitCode->AsString()) != 0 &&
        !InItemUnitCodeLinkExists(db, itemCode, unit, false))
      rules.Fail(o.UnitCode, POLineFieldsText("Ekkk er til tenging við eininguna %s fyrir %s fyrir vörunúmer %s", 3030595,
                                  {o.UnitCode->GetDisplayText(), o.UnitCode->DisplayLabel(), itemCode}));
  }
  // Rules 10 to 17 run whatever the item rules found.
  const double minimum = item.MinInventOnHand->AsFloat();
  const double maximum = item.MaxInventOnHand->AsFloat();
  if ((NotZero(minimum) && db.GetGeCtrlNumber(kPoAllowLessThanMinQuantity) == 0) ||
      (NotZero(maximum) && db.GetGeCtrlNumber(kPoAllowMoreThanMaxQuantity) == 0)) {
    const double total = InVentOnHandTotal(db, itemCode, {}) + o.Quantity->AsFloat();
    if (NotZero(minimum) && db.GetGeCtrlNumber(kPoAllowLessThanMinQuantity) == 0 && IsGreater(minimum, total))
      rules.Fail(o.Quantity, POLineFieldsText("Ekki má skrá minna magn en lágmarksmagn [%s] segir til um.", 3008022,
                                  {item.MinInventOnHand->GetDisplayText()}));
    if (NotZero(maximum) && db.GetGeCtrlNumber(kPoAllowMoreThanMaxQuantity) == 0 && IsGreater(total, maximum))
      rules.Fail(o.Quantity, POLineFieldsText("Ekki má skrá meira magn en hámarksmagn [%s] segir til um.", 3008023,
                                  {item.MaxInventOnHand->GetDisplayText()}));
  }
  const std::string reason = o.ReasonCode->AsString();
  if (!reason.empty() && !GeGroupsExists(db, _cbGroupReasonCode, reason))
    rules.Fail(o.ReasonCode,
               POLineFieldsText("%s %s er ekki til.", 3026843, {o.ReasonCode->DisplayLabel(), o.ReasonCode->GetDisplayText()}));
  const std::string dim1 = o.Dim1->AsString();
  if (Dim1Visible(db) && !BOff(dim1).empty()) {
    if (!Dim1Exists(db, dim1, false))
      rules.Fail(o.Dim1, POLineFieldsText("Deild er ekki til", 3000873));
    else if (DocumentDimensionClosed(db, 1, dim1))
      rules.Fail(o.Dim1, POLineFieldsText("Deild er lokuð og því má ekki bóka á deildina", 3000996));
  }
  const std::string dim2 = o.Dim2->AsString();
  if (Dim2Visible(db) && !BOff(dim2).empty()) {
    if (!Dim2Exists(db, dim2, false))
      rules.Fail(o.Dim2, POLineFieldsText("Verkefni er ekki til í verkefnaskrá", 3000995));
    else if (DocumentDimensionClosed(db, 2, dim2))
      rules.Fail(o.Dim2, POLineFieldsText("Verkefni er lokað og því má ekki bóka á verkefnið", 3000997));
  }
  const std::string dim3 = o.Dim3->AsString();
  if (Dim3Visible(db) && !dim3.empty()) {
    if (!DimExists(db, 3, dim3))
      rules.Fail(o.Dim3, POLineFieldsText("Innslegin viðfangsefni er ekki til.", 3031572));
    else if (DocumentDimensionClosed(db, 3, dim3))
      rules.Fail(o.Dim3, POLineFieldsText("Innslegin viðfangsefni er lokað fyrir bókun.", 3031573));
  }
  const std::string job = o.Jobnumber->AsString();
  if (!job.empty() && !PjJobExists(db, job, false))
    rules.Fail(o.Jobnumber, POLineFieldsText("Verknúmer %s finnst ekki í verknúmeraskrá.", 3029753, {job}));
  if (warningMessage != nullptr && db.GetGeCtrlNumber(kPoNoCostPriceWarning) != 0 && IsZero(item.CostPrice->AsFloat()))
    warningMessage->push_back(POLineFieldsText("Athugið að kostnaðarverð er ekki skráð á þessa vöru!", 3008024));
  rules.End();
}

}  // namespace zv
