/*
 * Defines the open and posted purchase order line tables and keeps the quantity on order in the
 * item-warehouse rows in step with the lines. Field creation makes the record object that the
 * other methods reach through Obj, and opening adds the item, warehouse and vendor companions that
 * lookups and posting depend on. Head values flow down through RefreshLineFields, which also
 * renews dimensions and prices. Post and delete change stock, memo and record inside one
 * transaction. Posted lines run the same code, but IsPostedTable keeps them away from the quantity
 * on order.
 */
#include "tables/po/po_line.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_dimensions.h"
#include "tables/in/in_items.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/stock_services.h"
#include "tables/po/po_head.h"
#include "tables/po/po_line_settings.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr auto kPurchaseOrderVariations = static_cast<TInVariatinTransType>(11);


// UnitCode and ReasonCode are left out because DoCreateFields sets them itself: the first depends
// on a setting, the second also needs a sub view.
constexpr TzvFieldView kPOLineViewIds[] = {
    {"Vendor", IDTABLEAPVENDORS}, {"ItemCode", IDTABLEINITEMS}, {"Warehouse", IDTABLEINITEMWAREHOUSE},
    {"ItemGroup", IDTABLEINGROUPS}, {"Deliverer", 12547},
    {"VendorItemCode", IDTABLEINITEMVENDOR}, {"BarCode", IDTABLEINBARCODES},
    {"BatchNumber", IDTABLEINBATCHNUMBERS}, {"Jobnumber", IDTABLEPJJOB},
};

// Expands the same field list as the slots of PurchaseOrderLineObject, so a field added to the
// macro reaches the layout and the record object together.
constexpr TzvFieldDecl kPOLineFields[] = {ZV_POLINE_FIELDS(ZV_FIELD_DECL)};

// The position in this list is the index number: kByHeadSequence is entry 0, and the item side
// reads entry 4. A key inserted in the middle would shift the numbers after it. The first key
// alone lacks kdDuplicates, so a head cannot hold two lines with one sequence number.
constexpr TzvKeyDecl kPOLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"PurchaseOrderNumber", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"PurchaseOrderDate", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"PurchaseOrderDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "PurchaseOrderDate", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("ItemCode"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchaseOrderPerson"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemGroup"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {"SentToType", "SentToHeadId", "SentToSequenceNumber"}},
};

}  // namespace

// Shares its field and key arrays with the posted layout below, so a change to the record's shape
// applies to both tables.
constinit const TzvTableLayout kPOLineLayout{
    .PhysicalName = "POLINE", .TableId = IDTABLEPOLINE, .DisplayName = "Innkaupapantanir, línur",
    .Fields = kPOLineFields, .Keys = kPOLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOLineClass};
constinit const TzvTableLayout kPOPLineLayout{
    .PhysicalName = "POPLINE", .TableId = IDTABLEPOPLINE, .DisplayName = "Bókaðar innkaupapantanir, línur",
    .Fields = kPOLineFields, .Keys = kPOLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOPLineClass};

ZV_TABLE_CLASS(_TTablePOLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePOPLine, k_TTablePOLineClass);

_TTablePOLine::_TTablePOLine(TzvDatabase* database) : _BaseLineTable(database) {
  UseLayout(kPOLineLayout);
  SetSeqNumberIndexNumer(kByHeadSequence);
  ChangeLogEntryNameField = "ItemDescription";
  SetMasterVariationTableId(IDTABLEPOHEAD);
  SetVariationTransType(kPurchaseOrderVariations);
}

_TTablePOLine::~_TTablePOLine() = default;

// The record object exists once DoCreateFields has run; before that this raises instead of
// returning a null reference.
PurchaseOrderLineObject& _TTablePOLine::Obj() {
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

// The posted subclass sets IsPostedTable in its constructor, which lets this one method serve both
// tables.
TzvTableClass _TTablePOLine::HeadTableClass() const {
  return IsPostedTable ? &k_TTablePOPHeadClass : &k_TTablePOHeadClass;
}

// The flag is byte 0 of the filler. A table without fields or an empty filler reads as 0, the same
// as a line without a flag.
uint8_t _TTablePOLine::LineFlag() const {
  if (!fObj) return 0;
  const std::vector<uint8_t> bytes = fObj->FixedFiller->ReadBytes();
  return bytes.empty() ? 0 : bytes[0];
}

// Reads the whole filler, replaces byte 0 and writes it all back, so the other bytes survive.
// WriteBytes receives no length, so the buffer must keep the size it was read with. An empty
// filler is left alone.
void _TTablePOLine::SetLineFlag(uint8_t flag) {
  std::vector<uint8_t> bytes = Obj().FixedFiller->ReadBytes();
  if (bytes.empty()) return;
  bytes[0] = flag;
  fObj->FixedFiller->WriteBytes(bytes.data());
}

// Builds the record object right after the base has created the fields, since the remaining steps
// work through its slots: lookups, decimals, visibility, and last the fields handed to the
// variation base.
void _TTablePOLine::DoCreateFields() {
  _BaseLineTable::DoCreateFields();
  fObj = std::make_unique<PurchaseOrderLineObject>();
  LinkObjToFields(*fObj);
  PurchaseOrderLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool unitCodes = InItemUnitCodesVisible(db);
  auto link = [](TzvField* field, TzvField* to, int32_t rangeIndex) {
    field->LinkToField = to;
    field->LinkToFieldRangeIndex = rangeIndex;
  };
  SetFieldViews(*this, kPOLineViewIds);
  o.Vendor->StringRJust = true;
  o.ItemCode->ForceViewWhenExitField = true;
  o.Warehouse->ForceViewWhenExitField = true;
  link(o.Warehouse, o.ItemCode, 1);
  link(o.VendorItemCode, o.Vendor, 4);
  link(o.BarCode, o.ItemCode, 1);
  link(o.BatchNumber, o.ItemCode, 1);
  o.ReasonCode->Viewid = IDTABLEGEGROUPS;
  o.ReasonCode->SubViewid = _cbGroupReasonCode;
  // With unit codes in use the choice comes from the units linked to the line's item, hence the
  // link to ItemCode; otherwise it comes from the general unit table and needs no link.
  if (unitCodes) {
    o.UnitCode->Viewid = IDTABLEINITEMUNITCODELINK;
    link(o.UnitCode, o.ItemCode, 1);
  } else {
    o.UnitCode->Viewid = IDTABLEINUNITS;
  }
  for (TzvField* f : {o.Quantity, o.QuantityDelivered, o.PUnitQuantity, o.PUnitQuantityDelivered, o.UnitVolume})
    SetQuantityDecimals(db, f);
  SetNumberOfPackagesDecimals(db, o.NumberOfPackages);
  SetNetWeightDecimals(db, o.NetWeight);
  SetCostPriceDecimals(db, o.CostPrice, false);
  SetCostPriceDecimals(db, o.CostAmount, false);
  SetPurchaseDecimals(db, o.ForeignPrice);
  SetPurchaseDecimals(db, o.VendorListPrice);
  SetAmountDecimals(db, o.ForeignAmount, false);
  SetAmountDecimals(db, o.UnitAmount, false);
  SetUnitPriceDecimals(db, o.UnitPrice, false);
  SetPercentDecimals(o.VendorDiscount);
  // These are prices and a percentage, for which a sum over lines would mean nothing, so their
  // totals are averages.
  for (TzvField* f : {o.VendorDiscount, o.CostPrice, o.ForeignPrice, o.UnitPrice, o.VendorListPrice})
    f->FieldOptions = foSumKindAVG;

  auto hideUnless = [](bool shown, std::initializer_list<TzvField*> fields) {
    if (!shown)
      for (TzvField* f : fields) HideField(f);
  };
  hideUnless(InWarehouseVisible(db), {o.Warehouse});
  // Two conditions must hold: batches are in use and the setting differs from 1. With batches on
  // and the setting at 1 the field is hidden, at 0 it is shown.
  hideUnless(InUseBatch(db) && db.GetGeCtrlNumber(setting::kInBatchUseOnlyInPurchasingGoods) != 1, {o.BatchNumber});
  hideUnless(db.GetGeCtrlNumber(kPoInputJobNumber) != 0, {o.Jobnumber});
  const bool netWeight = db.GetGeCtrlNumber(kSoEnterNetWeight) != 0;
  hideUnless(netWeight, {o.NetWeight});
  // Packages serve both net weight entry and unit codes, so either one keeps the field visible.
  hideUnless(netWeight || unitCodes, {o.NumberOfPackages});
  hideUnless(db.GetGeCtrlNumber(kPoInputUnitPrice) != 0, {o.UnitPrice, o.UnitAmount});
  hideUnless(db.GetGeCtrlNumber(kPoInputDescription2) != 0, {o.ItemDescription2});
  hideUnless(db.GetGeCtrlNumber(kPoInputReference) != 0, {o.Reference});
  hideUnless(db.GetGeCtrlNumber(kPoOrderUseDeliveryFields) != 0,
             {o.RequestedArrivalDate, o.ConfirmedArrivalDate, o.FinalArrivalDate, o.DeliveryStatus});
  // Hidden whatever the settings say.
  for (TzvField* f : {o.SumLineIdFrom, o.SumLineIdTo, o.FixedFiller, o.SubGroup1, o.SubGroup2, o.SubGroup3,
                      o.SubGroup4})
    HideField(f);

  // The variation base works on these fields.
  SetItemCodeField(o.ItemCode);
  SetDateField(o.PurchaseOrderDate);
  SetWareHouseField(o.Warehouse);
  SetQuantityField(o.Quantity);
  SetQuantityDeliveredField(o.QuantityDelivered);
  SetNumberOfPackagesField(o.NumberOfPackages);
  SetNetWeightField(o.NetWeight);
  SetUpCalcFields();
}

// Each companion is opened in a local pointer and moved into its member afterwards. If Open
// raises, the member stays null and the next open tries again; a companion already held is kept on
// reopening.
void _TTablePOLine::InternalOpen() {
  _BaseLineTable::InternalOpen();
  if (!fInItemsTable) {
    auto items = std::make_unique<_TTableINItems>(Database());
    items->Open();
    fInItemsTable = std::move(items);
  }
  if (!fInItemWarehouseTable) {
    auto stock = std::make_unique<_TTableInItemWarehouse>(Database());
    stock->Open();
    fInItemWarehouseTable = std::move(stock);
  }
  if (!fInItemVendorTable) {
    auto vendors = std::make_unique<_TTableInItemVendor>(Database());
    // Read only because this table is just searched here, while the item and item-warehouse
    // companions are also edited when a line is posted.
    vendors->SetOpenMode(omREADONLY);
    vendors->Open();
    fInItemVendorTable = std::move(vendors);
  }
  LabelLocation();
}

// Without an open item companion the base class answers; otherwise the line is linked when its
// item has a non-empty Variation.
bool _TTablePOLine::ItemVariationLinked() {
  if (!fInItemsTable || !fInItemsTable->Active()) return _BaseLineTable::ItemVariationLinked();
  return !GetInitemsobj().Variation->AsString().empty();
}

InItemObject& _TTablePOLine::GetInitemsobj() {
  if (!fInItemsTable || !fInItemsTable->Active()) throw Exception("fInItemsTable = NIL, need _TTablePOLine.Open first");
  return fInItemsTable->ItemOfCode(Obj().ItemCode->AsString());
}

// Searches again only when the companion's current row differs from the line in item or vendor, so
// repeated calls for one line cost no lookup. The result is the companion's own record, not a
// copy: a later search, such as the one in APINItemCodesExists, changes what the reference shows.
InItemVendorObject& _TTablePOLine::GetInItemVendorObj() {
  if (!fInItemVendorTable || !fInItemVendorTable->Active()) throw Exception("Error _TTablePOLine.GetInItemVendorObj");
  PurchaseOrderLineObject& o = Obj();
  InItemVendorObject& row = fInItemVendorTable->Obj();
  if (StringMin(row.ItemCode->AsString(), o.ItemCode->AsString()) != 0 ||
      StringMin(row.Vendor->AsString(), o.Vendor->AsString()) != 0) {
    fInItemVendorTable->SetIndexNumber(_TTableInItemVendor::kByItemCodeVendor);
    fInItemVendorTable->Findkey({o.ItemCode->AsVariant(), o.Vendor->AsVariant()});
  }
  return row;
}

// Leaves the companion on another index and row than before, which GetInItemVendorObj copes with
// by comparing the row and setting its own index.
bool _TTablePOLine::APINItemCodesExists(ItemCodeTypes codeType) {
  PurchaseOrderLineObject& o = Obj();
  if (!fInItemVendorTable || !fInItemVendorTable->Active()) throw Exception("Error _TTablePOLine.GetInItemVendorObj");
  _TTableInItemVendor& rows = *fInItemVendorTable;
  InItemVendorObject& r = rows.Obj();
  const std::string vendor = o.Vendor->AsString();
  const std::string vendorItemCode = o.VendorItemCode->AsString();
  const std::string itemCode = o.ItemCode->AsString();
  auto same = [](TzvField* field, const std::string& value) { return StringMin(field->AsString(), value) == 0; };
  switch (codeType) {
    case ictVendorItemCode:
      if (vendorItemCode.empty()) return false;
      rows.SetIndexNumber(_TTableInItemVendor::kByVendorVendorItemCodeItemCode);
      // The search may stop on a neighbouring row, so the row found is compared with what was
      // asked: a search for "A1" that lands on "A10" answers false.
      rows.FindNearest({Variant(vendor), Variant(vendorItemCode)}, true);
      return !rows.Eof() && same(r.Vendor, vendor) && same(r.VendorItemCode, vendorItemCode);
    case ictItemCode:
      if (itemCode.empty()) return false;
      rows.SetIndexNumber(_TTableInItemVendor::kByVendorItemCode);
      rows.FindNearest({Variant(vendor), Variant(itemCode)}, true);
      return !rows.Eof() && same(r.Vendor, vendor) && same(r.ItemCode, itemCode);
    case ictBoth:
      rows.SetIndexNumber(_TTableInItemVendor::kByVendorVendorItemCodeItemCode);
      // All three key parts are given here, so an exact find is enough and no comparison follows.
      // Empty codes are not turned away as in the single-code cases.
      return rows.Findkey({Variant(vendor), Variant(vendorItemCode), Variant(itemCode)});
  }
  return false;
}

// The head is applied last so that its number, date, person, vendor and deliverer win over those
// copied from the other line.
void _TTablePOLine::AssignObjValues(PurchaseOrderLineObject& fromObj, PurchaseOrderHeadObject& currentHeadObj) {
  AssignValues(fromObj, -1);
  AddFixedFieldsFromHead(currentHeadObj);
}

void _TTablePOLine::InsertCopyOf(PurchaseOrderLineObject& from) {
  Insert();
  // Saved between Insert and the copy, because the new record's own filler and head id must
  // outlast both AssignValues and the clearing of the header. Restoring the filler also keeps the
  // source line's delivery flag out of the new line.
  const std::vector<uint8_t> filler = Obj().FixedFiller->ReadBytes();
  const int32_t headId = fObj->HeadId->AsInteger();
  AssignValues(from, -1);
  ClearFixedFieldsBeforeInsert(false);
  fObj->FixedFiller->WriteBytes(filler.data());
  fObj->HeadId->SetAsInteger(headId);
}

void _TTablePOLine::AddFixedFieldsFromHead(PurchaseOrderHeadObject& head) {
  PurchaseOrderLineObject& o = Obj();
  // Only a new line under a linked head draws a number. An existing line must keep its own, since
  // its memo is stored under FixedLineSeqNumber.
  if (State() == dsInsert) {
    if (auto* master = MasterTable()) TakeLineNumbers(*master);
  }
  const struct {
    TzvField* Line;
    TzvField* Head;
  } copies[] = {{o.PurchaseOrderNumber, head.PurchaseOrderNumber}, {o.PurchaseOrderDate, head.PurchaseOrderDate},
                {o.PurchaseOrderPerson, head.PurchaseOrderPerson}, {o.Vendor, head.Vendor},
                {o.Deliverer, head.Deliverer}};
  // A field is written when both the variant texts and the StringMin comparison see a difference,
  // so equal values are not touched. The assignment avoids the change event, as these values come
  // from the head and not from an entry on the line.
  for (const auto& c : copies)
    if (c.Line->AsVariant().ToString() != c.Head->AsVariant().ToString() &&
        StringMin(c.Line->AsString(), c.Head->AsString()) != 0)
      AssignValueNoChangeEvent(c.Line, c.Head->AsVariant());
}

// Does nothing before the record object exists; otherwise each call draws another number from the
// head.
void _TTablePOLine::TakeLineNumbers(_BaseHeadTable& head) {
  if (fObj) fObj->FixedLineSeqNumber->SetAsInteger(static_cast<int32_t>(head.LineNextSeqNumber()));
}

void _TTablePOLine::RefreshLineFields(_BaseHeadTable& head) {
  _BaseLineTable::RefreshLineFields(head);
  // A head of another type gets the base class's refresh and nothing more.
  auto* poHead = dynamic_cast<_TTablePOHead*>(&head);
  if (poHead == nullptr) return;
  PurchaseOrderHeadObject& h = poHead->Obj();
  PurchaseOrderLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  AddFixedFieldsFromHead(h);
  // Fills a gap on new lines only; a warehouse already entered on the line stays.
  if (State() == dsInsert && o.Warehouse->AsString().empty()) o.Warehouse->SetAsString(h.Warehouse->AsString());
  TzvField* const lineDims[] = {o.Dim1, o.Dim2, o.Dim3};
  TzvField* const headDims[] = {h.Dim1, h.Dim2, h.Dim3};
  // When the head moves from warehouse "A" to "B", a line in "A" follows and loses its dimensions,
  // so that the loop below works them out without the old ones. A line in "C" stays where it is.
  // An emptied head warehouse moves no lines.
  if (head.State() == dsEdit && !h.Warehouse->AsString().empty()) {
    const std::vector<Variant> old = head.OldFieldValues();
    const int n = head.FieldNumber(*h.Warehouse);
    // Without an old value the current one stands in, which makes the comparison below equal and
    // leaves the line in place.
    const std::string previous = n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)].ToString()
                                                                            : h.Warehouse->AsString();
    if (StringMin(previous, h.Warehouse->AsString()) != 0 && StringMin(o.Warehouse->AsString(), previous) == 0) {
      o.Warehouse->SetAsString(h.Warehouse->AsString());
      for (TzvField* f : lineDims) f->SetAsString({});
    }
  }
  // Runs after the warehouse is settled, because the line's warehouse is one of the inputs.
  // Dimensions are numbered from 1, so array slot 0 is dimension 1.
  for (int i = 0; i < 3; ++i)
    lineDims[i]->SetAsString(DimForItem(db, i + 1, h.Vendor->AsString(), o.ItemCode->AsString(),
                                        o.Warehouse->AsString(), lineDims[i]->AsString(), headDims[i]->AsString(),
                                        false, {}));
  // A new rate or currency prices the line again from its price in the order currency: its cost
  // price, and the head's cost total, follow the head's rate.
  if (head.State() == dsEdit && !o.ItemCode->AsString().empty()) {
    const std::vector<Variant> old = head.OldFieldValues();
    // A field with no old value counts as unchanged and causes no repricing.
    auto changed = [&](TzvField* f) {
      const int n = head.FieldNumber(*f);
      return n >= 0 && n < static_cast<int>(old.size()) && old[static_cast<size_t>(n)].ToString() != f->AsVariant().ToString();
    };
    if (changed(h.Exchange) || changed(h.CurrencyCode)) Calculate(*poHead, o.ForeignPrice);
  }
}

// The change is a signed difference, not a new total: a row with 10 on order and a change of -4
// ends at 6. A missing row raises, which undoes the caller's transaction. The companion must be
// open, since it is used without a check.
void _TTablePOLine::UpdateWarehouse(const std::string& itemCode, const std::string& warehouse, double change) {
  _TTableInItemWarehouse& stock = *fInItemWarehouseTable;
  stock.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  if (!stock.Findkey({Variant(itemCode), Variant(warehouse)}))
    throw Exception(zvFormatString("Finn ekki birgðageymslu \"%s\" fyrir vörunúmer \"%s\"",
                                   {warehouse, itemCode}, 3018902));
  stock.Edit();
  TzvField* onOrder = stock.Obj().QuantityPoOrders;
  onOrder->SetAsFloat(onOrder->AsFloat() + change);
  stock.Post();
}

// The location belongs to the item-warehouse row when warehouses are in use, otherwise to the item
// itself. A missing warehouse row raises and so stops the post, whereas a missing item is passed
// over.
void _TTablePOLine::UpdateItemLocation() {
  PurchaseOrderLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string location = FieldByNameZv("Location")->AsString();
  if (InWarehouseVisible(db)) {
    _TTableInItemWarehouse& stock = *fInItemWarehouseTable;
    stock.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
    if (!stock.Findkey({o.ItemCode->AsVariant(), o.Warehouse->AsVariant()}))
      throw Exception(zvFormatString("Finn ekki birgðageymslu \"%s\" fyrir vörunúmer \"%s\"",
                                     {o.Warehouse->AsString(), o.ItemCode->AsString()}, 3018907));
    stock.Edit();
    stock.FieldByNameZv("ItemLocationInWarehouse")->SetAsString(location);
    stock.Post();
    return;
  }
  _TTableINItems& items = *fInItemsTable;
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  if (!items.Findkey({o.ItemCode->AsVariant()})) return;
  items.Edit();
  items.Obj().ItemLocationInWarehouse->SetAsString(location);
  items.Post();
}

void _TTablePOLine::InternalPost() {
  PurchaseOrderLineObject& o = Obj();
  TzvField* memo = FieldByNameZv("MemoText");
  TzvField* location = FieldByNameZv("Location");
  // Both flags are taken before the transaction and cleared after it, so a post that fails leaves
  // the fields marked and a second attempt writes them again.
  const bool memoChanged = memo != nullptr && memo->Modified();
  const bool locationChanged = location != nullptr && location->Modified();
  RunInTransaction(Database(), [&] {
    if (!IsPostedTable) {
      if (State() == dsInsert) {
        // A new line counts only while on order; one inserted as delivered adds nothing.
        if (o.DeliveryStatus->AsInteger() == kOnOrder)
          UpdateWarehouse(o.ItemCode->AsString(), o.Warehouse->AsString(), o.Quantity->AsFloat());
      } else if (State() == dsEdit) {
        // An edit takes back the old quantity from the old item and warehouse, then adds the new
        // one. From 10 to 15 in one warehouse gives -10 and +15, a net 5. With a change of
        // warehouse the first loses 10 and the second gains 15. A line going from on order to
        // delivered gives just the -10.
        const std::vector<Variant> old = OldFieldValues();
        auto oldOf = [&](TzvField* f) {
          const int n = FieldNumber(*f);
          // A field without an old value falls back on its current one, so it is treated as not
          // edited.
          return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : f->AsVariant();
        };
        if (oldOf(o.DeliveryStatus).ToInt64() == kOnOrder)
          UpdateWarehouse(oldOf(o.ItemCode).ToString(), oldOf(o.Warehouse).ToString(), -oldOf(o.Quantity).ToDouble());
        if (o.DeliveryStatus->AsInteger() == kOnOrder)
          UpdateWarehouse(o.ItemCode->AsString(), o.Warehouse->AsString(), o.Quantity->AsFloat());
      }
    }
    if (locationChanged) UpdateItemLocation();
    _BaseLineTable::InternalPost();
    // The memo is keyed by table id, head id, fixed line number and page. InternalDelete uses the
    // same key, so the two must change together.
    if (memoChanged)
      InsertUpdateGeMemo(GetDefaultDatabase(*this), TableID(), o.HeadId->AsInteger(),
                         o.FixedLineSeqNumber->AsInteger(), kLineMemoPage, memo->AsString(), _cbGEMemoPrintWithLine,
                         Database());
  });
  if (memoChanged) memo->SetModified(false);
  if (locationChanged) location->SetModified(false);
}

// The record is deleted last, because the memo key and the stock change are read from its fields.
// An error in any step rolls back the others.
void _TTablePOLine::InternalDelete() {
  PurchaseOrderLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), o.HeadId->AsInteger(), Database(), o.FixedLineSeqNumber->AsInteger(), kLineMemoPage);
    // Lines no longer on order were taken out of the total when their status changed, so
    // subtracting again would count them twice.
    if (!IsPostedTable && o.DeliveryStatus->AsInteger() == kOnOrder) {
      std::string warehouse = o.Warehouse->AsString();
      // An empty warehouse falls back on the head's and then on the default one. If that is empty
      // too, the stock change is skipped and the line is still deleted.
      if (warehouse.empty())
        if (auto* head = dynamic_cast<_TTablePOHead*>(MasterTable())) warehouse = head->Obj().Warehouse->AsString();
      if (warehouse.empty()) warehouse = GetDefaultWareHouse(db);
      if (!warehouse.empty()) UpdateWarehouse(o.ItemCode->AsString(), warehouse, -o.Quantity->AsFloat());
    }
    _BaseLineTable::InternalDelete();
  });
}

// The base constructor has already applied the open layout, so the posted one is set here in its
// place. Setting IsPostedTable selects the posted head class and keeps post and delete from
// changing the quantity on order; memo and location handling stay the same.
_TTablePOPLine::_TTablePOPLine(TzvDatabase* database) : _TTablePOLine(database) {
  UseLayout(kPOPLineLayout);
  SetTableDefFileName("POLINE");
  IsPostedTable = true;
}

}  // namespace zv
