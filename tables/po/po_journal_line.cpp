/*
 * Holds the lines of a goods receipt, open and posted: one field list and key list serve both
 * files, and a flag set in the posted constructor picks the matching head. DoCreateFields ties the
 * record object to the fields and InternalOpen opens the companion tables, so the lookups work
 * only after both. The companion getters move their own table to the row the line's codes name and
 * return that table's one record object, so a reference kept across another lookup may show
 * another row. Head values come down through RefreshLineFields; DoOnLookupfields fills the
 * calculated fields as records are read. The number of the receipt a line first came from is
 * stored in bytes of FixedFiller but typed and copied through the calculated field
 * OrginalPoFixedNumber.
 */
#include "tables/po/po_journal_line.h"

#include <cstddef>
#include <cstring>

#include "engine/table_ids.h"
#include "engine/field_support.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/lookup_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_dimensions.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_layouts.h"
#include "tables/in/item_vendors.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/unit_queries.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_head.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line_settings.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr auto kReceiptVariations = static_cast<TInVariatinTransType>(12);

std::string POJournalLineText(const char* text, int32_t number, const std::vector<std::string>& args = {}) {
  std::vector<FormatArg> formatArgs(args.begin(), args.end());
  return zvFormatString(text, formatArgs, number);
}

// The field's value as the record was read; the present value for a record not being edited.
Variant POJournalLineOldOf(TzvTable& table, TzvField& field) {
  // Only an edit has earlier values to ask for; in any other state the field's present value
  // stands in for the old one.
  if (table.State() != dsEdit) return field.AsVariant();
  const std::vector<Variant> old = table.OldFieldValues();
  const int n = table.FieldNumber(field);
  // A field number outside the list of old values falls back to the present value instead of
  // reading past the vector.
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : field.AsVariant();
}

}  // namespace

// Reads the original receipt's number out of the filler bytes. Takes the record object rather than
// the table, so AssignObjValues can use it on a record from elsewhere.
int32_t ExtraNumberOf(POrderJournalLineObject& line) {
  const std::vector<uint8_t> bytes = line.FixedFiller->ReadBytes();
  int32_t value = 0;
  // The size check keeps the copy inside the buffer; a filler of another length gives 0, which
  // AddFixedFieldsFromHead treats as no number yet. The bytes are copied because the number need
  // not lie on an aligned address.
  if (bytes.size() == sizeof(TzvHeadLineFixedFillerRec))
    std::memcpy(&value, bytes.data() + offsetof(TzvHeadLineFixedFillerRec, ExtraNumber), sizeof value);
  return value;
}

namespace {

// Opens a companion once and keeps it, so a second InternalOpen reuses it. The pointer is filled
// only after Open has succeeded: if Open raises, it stays empty and the next call tries again.
template <class T>
void OpenOwn(TzvDatabase* database, std::unique_ptr<T>& table) {
  if (table) return;
  auto made = std::make_unique<T>(database);
  made->Open();
  table = std::move(made);
}

// Both layouts below point at this one array, so a change of a field or its size changes the
// record of the open and the posted file alike.
constexpr TzvFieldDecl kPOJLineFields[] = {ZV_POJLINE_FIELDS(ZV_FIELD_DECL)};

// The first key alone lacks kdDuplicates: a sequence number can occur once within a head. The keys
// led by vendor, item, date or purchase person must accept repeats, as many lines share those
// values.
constexpr TzvKeyDecl kPOJLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("InputCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("InputCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("InputCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "InvoiceDate", AltCollate("InputCode")}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchasePerson"), AltCollate("InputCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchasePerson"), "InvoiceDate"}},
    // The fixed line number has no field of its own: it lies 2 bytes into the line filler.
    {kdDuplicates | kdModifiable,
     {"POJournalFixedNumber", PartOf("FixedFiller", 2, 4, idtLongInt, "LineFixedSeqNumber")}},
};

}  // namespace

constinit const TzvTableLayout kPOJLineLayout{
    .PhysicalName = "POJLINE", .TableId = IDTABLEPOJLINE, .DisplayName = "Vörumóttaka, línur",
    .Fields = kPOJLineFields, .Keys = kPOJLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOrderJournalLineClass};
// Shares fields and keys with the open lines; only the names, the table id and the class differ.
constinit const TzvTableLayout kPPostedOJLineLayout{
    .PhysicalName = "PPOJLINE", .TableId = IDTABLEPOPOSTEDJLINE, .DisplayName = "Bókuð vörumóttaka, línur",
    .Fields = kPOJLineFields, .Keys = kPOJLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePPostedOrderJournalLineClass};

ZV_TABLE_CLASS(_TTablePOrderJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTablePPostedOrderJournalLine, k_TTablePOrderJournalLineClass);

// Leaves the table set up for open receipts; the posted class runs this first and then replaces
// what differs.
_TTablePOrderJournalLine::_TTablePOrderJournalLine(TzvDatabase* database) : _BaseLineTable(database) {
  UseLayout(kPOJLineLayout);
  SetSeqNumberIndexNumer(kByHeadSequence);
  SetMasterVariationTableId(IDTABLEPOJHEAD);
  SetVariationTransType(kReceiptVariations);
}

// Defined here, where the companion tables' types are complete, as unique_ptr needs them to be
// when it deletes.
_TTablePOrderJournalLine::~_TTablePOrderJournalLine() = default;

// The base constructor has already chosen the open layout and head, so both are set again here,
// while the sequence index and the variation type are kept. IsPostedTable must be set before any
// head is looked up, since GetMasterTable and LookupHead choose the head's class by it.
_TTablePPostedOrderJournalLine::_TTablePPostedOrderJournalLine(TzvDatabase* database)
    : _TTablePOrderJournalLine(database) {
  UseLayout(kPPostedOJLineLayout);
  SetTableDefFileName("POJLINE");
  SetMasterVariationTableId(IDTABLEPOPOSTEDJHEAD);
  IsPostedTable = true;
}

// The head lent by DoOnLookupfields comes before the linked one. It is set only while that method
// runs, so at other times this is the ordinary master of the open or posted class.
_BaseHeadTable* _TTablePOrderJournalLine::GetMasterTable() {
  if (fHeadForLookup != nullptr) return fHeadForLookup;
  return GetMaster(IsPostedTable ? &k_TTablePPostedOrderJournalHeadClass : &k_TTablePOrderJournalHeadClass);
}

// The cast accepts a posted head too, because its class derives from the open one. Without a head,
// or with one of another class, it raises rather than returning an empty record.
POrderJournalHeadObject& _TTablePOrderJournalLine::HeadObj() {
  auto* head = dynamic_cast<_TTablePOrderJournalHead*>(GetMasterTable());
  if (head == nullptr) throw Exception("Error _TTablePOrderJournalLine.GetMasterTable");
  return head->Obj();
}

// The record object exists from DoCreateFields on; before that a call raises instead of following
// an empty pointer.
POrderJournalLineObject& _TTablePOrderJournalLine::Obj() {
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

// ==== fields

void _TTablePOrderJournalLine::DoCreateFields() {
  // The base goes first, since LinkObjToFields needs the fields to exist before it can tie the
  // record object to them.
  _BaseLineTable::DoCreateFields();
  fObj = std::make_unique<POrderJournalLineObject>();
  LinkObjToFields(*fObj);
  POrderJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // A sub-view of 0 means none was given and leaves the field's own setting alone.
  auto view = [](TzvField* field, int32_t viewid, int32_t subViewid = 0) {
    field->Viewid = viewid;
    if (subViewid != 0) field->SubViewid = subViewid;
  };
  auto link = [](TzvField* field, TzvField* to, int32_t rangeIndex) {
    field->LinkToField = to;
    field->LinkToFieldRangeIndex = rangeIndex;
  };
  view(o.Vendor, 8704);
  o.Vendor->StringRJust = true;
  view(o.VendorItemCode, 9226);
  link(o.VendorItemCode, o.Vendor, 4);
  view(o.PurchasePerson, 10270);
  view(o.Jobnumber, 9728);
  view(o.Warehouse, 9224);
  link(o.Warehouse, o.InputCode, 1);
  view(o.JobRequestId, IDTABLEGEREQUEST, 1);
  view(o.BarCode, 9225);
  link(o.BarCode, o.InputCode, 1);
  view(o.UnitCode, 9263);
  link(o.UnitCode, o.InputCode, 1);
  view(o.ReasonCode, 10336, 28);
  view(o.BatchNumber, 9240);
  link(o.BatchNumber, o.InputCode, 1);
  view(o.BatchExpiryDate, 9240, 1);
  link(o.BatchExpiryDate, o.InputCode, 3);
  view(o.Dim1, 10242);
  view(o.Dim2, 10243);
  view(o.Dim3, 10244);
  for (TzvField* f : {o.Quantity, o.PUnitQuantity}) SetQuantityDecimals(db, f);
  SetNetWeightDecimals(db, o.NetWeight);
  SetNumberOfPackagesDecimals(db, o.NumberOfPackages);
  for (TzvField* f : {o.VendorPriceInput, o.VendorPrice, o.AmountInput, o.PurchasePrice, o.PurchasePriceWithTax,
                      o.PUnitQPriceInput, o.PUnitQPrice, o.PUnitQPriceWithTax})
    SetPurchaseDecimals(db, f);
  SetPercentDecimals(o.VendorDiscount);
  SetCostPriceDecimals(db, o.CostPrice, false);
  for (TzvField* f : {o.TotalAmountInput, o.TotalPurchasePrice, o.TotalCostAmount, o.TotalAmountInCost})
    SetAmountDecimals(db, f, false);
  for (TzvField* f : {o.VendorPriceWithTax, o.TotalPurchasePriceWithTax, o.SelectedPrice1WithTax,
                      o.SelectedPrice2WithTax, o.SelectedPrice3WithTax, o.Customs})
    SetAmountDecimals(db, f, true);
  for (TzvField* f : {o.SelectedPrice1Input, o.SelectedPrice2Input, o.SelectedPrice3Input, o.SelectedPrice1,
                      o.SelectedPrice2, o.SelectedPrice3})
    SetUnitPriceDecimals(db, f, false);
  // What the company does not use is hidden, not left out: the fields still exist, so code that
  // reads Warehouse, WOPCost or JobRequestId works with or without the feature.
  if (!InWarehouseVisible(db)) HideField(o.Warehouse);
  if (db.GetGeCtrlNumber(setting::kInPlating) != 1) HideField(o.WOPCost);
  if (!PjJobRequestInCompanyVisible(db)) HideField(o.JobRequestId);

  // The variation base works on these fields.
  SetItemCodeField(o.InputCode);
  SetDateField(o.InvoiceDate);
  SetWareHouseField(o.Warehouse);
  SetQuantityField(o.Quantity);
}

void _TTablePOrderJournalLine::DoCreateCalcFields() {
  _BaseLineTable::DoCreateCalcFields();
  // Number is the user text's number; 0 marks a label that is used exactly as written, without
  // going through the text lookup.
  struct Calc {
    const char* Name;
    TFieldType Type;
    int Size;
    const char* Label;
    int32_t Number;
  };
  const Calc calcs[] = {
      {"TotalTax", ftFloat, 8, "VSK", 3018808},
      {"InPriceCalc", ftBoolean, 1, "Með í kostnaðarútreikningi", 3018906},
      {"ImportCode", ftString, 9, "Tollnúmer", 3018809},
      {"PurchasePriceDiff", ftFloat, 8, "Innk. breyting %%", 3018810},
      {"CostPriceDiff", ftFloat, 8, "Kostnv. breyting %%", 3018811},
      {"Price1ProsDiff", ftFloat, 8, "Verðmunur [1] %%", 3018812},
      {"Price2ProsDiff", ftFloat, 8, "Verðmunur [2] %%", 3018813},
      {"Price3ProsDiff", ftFloat, 8, "Verðmunur [3] %%", 3018814},
      {"CalcPrice1", ftFloat, 8, "Reikn.verð 1", 3018815},
      {"CalcPrice2", ftFloat, 8, "Reikn.verð 2", 3018816},
      {"CalcPrice3", ftFloat, 8, "Reikn.verð 3", 3018817},
      {"DiffPrice1", ftFloat, 8, "", 0},
      {"DiffPrice2", ftFloat, 8, "", 0},
      {"DiffPrice3", ftFloat, 8, "", 0},
      {"InItemsPriceZero", ftBoolean, 1, "Verð 0?", 3020275},
      {"InItemsGroup", ftString, 7, "", 0},
      {"UnitCodeAmountPrice", ftFloat, 8, "Innk.verð lagereiningar", 3039348},
      {"InputUnitCodeCostPrice", ftFloat, 8, "Kostn.verð lagereiningar", 3039349},
      {"CompanyPurchasePrice", ftFloat, 8, "Ísl. innk.verð", 3040834},
      {"UseSpecialPriceCalulation", ftBoolean, 1, "", 0},
      {"PurchaseOrderPerson", ftString, 13, "Innkaupapöntunarstjóri", 3032863},
      {"OrginalPoFixedNumber", ftInteger, 4, "Vörumóttaka/upphafleg ", 3039668},
      {"ReceivedDate", ftDate, 4, "Móttekið", 3040709},
      {"DebCred", ftString, 7, "Debet/Kredit", 3042523},
      {"CurrencyCode", ftString, 5, "Gjaldmiðill", 3042524},
      {"Price1MarginPct", ftFloat, 8, "Framl. [1] %%", 3028107},
      {"Price2MarginPct", ftFloat, 8, "Framl. [2] %%", 3028108},
      {"Price3MarginPct", ftFloat, 8, "Framl. [3] %%", 3028109},
      {"Price1MarkupPct", ftFloat, 8, "Álagn. [1] %%", 3028110},
      {"Price2MarkupPct", ftFloat, 8, "Álagn. [2] %%", 3028111},
      {"Price3MarkupPct", ftFloat, 8, "Álagn. [3] %%", 3028112},
      {"ItemLocationCode", ftString, 41, "", 0},
      {"MemoText", ftString, 2001, "MemoText", 0},
  };
  // The labels with a doubled percent sign all carry a number and so pass through the formatter. A
  // new label with number 0 would be shown unformatted and should hold no format signs.
  for (const Calc& c : calcs)
    AddLookupField(c.Name, c.Number != 0 ? POJournalLineText(c.Label, c.Number) : std::string(c.Label), c.Type, c.Size, nullptr,
                   false, 0, 0);
}

// The base opens first because the calculated fields are fetched by name here, to set their
// decimals, visibility and labels.
void _TTablePOrderJournalLine::InternalOpen() {
  _BaseLineTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // These three are calculated fields, yet what is typed into them must be stored with the line,
  // so a change in them alone has to count as a change of the record.
  for (const char* name : {"MemoText", "ItemLocationCode", "OrginalPoFixedNumber"})
    FieldByNameZv(name)->RecordModifiedOnChange = true;
  HideField(FieldByNameZv("UseSpecialPriceCalulation"));
  for (const char* name : {"PurchasePriceDiff", "CostPriceDiff", "Price1ProsDiff", "Price2ProsDiff", "Price3ProsDiff",
                           "Price1MarginPct", "Price2MarginPct", "Price3MarginPct", "Price1MarkupPct",
                           "Price2MarkupPct", "Price3MarkupPct"})
    SetPercentDecimals(FieldByNameZv(name));
  SetCostPriceDecimals(db, FieldByNameZv("InputUnitCodeCostPrice"), false);
  SetPurchaseDecimals(db, FieldByNameZv("UnitCodeAmountPrice"));
  SetAmountDecimals(db, FieldByNameZv("TotalTax"), false);
  for (const char* name : {"CalcPrice1", "CalcPrice2", "CalcPrice3", "DiffPrice1", "DiffPrice2", "DiffPrice3",
                           "CompanyPurchasePrice"})
    SetUnitPriceDecimals(db, FieldByNameZv(name), false);
  // The two prices per stock unit take over the state of the stored field they are computed from,
  // so both show the same access.
  FieldByNameZv("InputUnitCodeCostPrice")->SetSystemState(Obj().CostPrice->SystemState());
  FieldByNameZv("UnitCodeAmountPrice")->SetSystemState(Obj().AmountInput->SystemState());
  OpenOwn(Database(), fTableINItems);
  OpenOwn(Database(), fInItemWarehouseTable);
  OpenOwn(Database(), fInItemVendorTable);
  OpenOwn(Database(), fPOjTypesTable);
  OpenOwn(Database(), fINTransTable);
  // A second table on the stock transactions, used by DoOnLookupfields alone in the code here, so
  // that filling ReceivedDate does not move the cursor of fINTransTable.
  OpenOwn(Database(), fIntransTableLookup);
  // The location is kept per warehouse when warehouses are in use and on the item otherwise; the
  // label comes from the same table that DoOnLookupfields reads the text from.
  TzvTable* keeper = InWarehouseVisible(db) ? static_cast<TzvTable*>(fInItemWarehouseTable.get())
                                            : static_cast<TzvTable*>(fTableINItems.get());
  FieldByNameZv("ItemLocationCode")->SetDisplayLabel(keeper->FieldByNameZv("ItemLocationInWarehouse")->DisplayLabel());
}

// Answers no for posted lines and before the item table is open, so it can be asked early without
// raising, unlike GetInitemsobj.
bool _TTablePOrderJournalLine::CheckQuantityOnSerials() {
  if (IsPostedTable || !fTableINItems || !fTableINItems->Active()) return false;
  return GetInitemsobj().UseSerialNumbers->AsBoolean();
}

// ==== the companions

InItemObject& _TTablePOrderJournalLine::GetInitemsobj() {
  // Returns the item of the line's InputCode, seeking only when the table stands on another item.
  // A miss is not reported: a caller that must be sure compares ItemCode with InputCode
  // afterwards, as DoOnLookupfields does.
  if (!fTableINItems || !fTableINItems->Active()) throw Exception("Error _TTablePOrderJournalLine.GetInitemsobj");
  POrderJournalLineObject& o = Obj();
  const std::string code = o.InputCode->AsString();
  InItemObject& item = fTableINItems->Obj();
  // An empty code never counts as a match, because an empty record would equal it; it goes through
  // the seek instead.
  if (StringMin(item.ItemCode->AsString(), code) == 0 && !code.empty()) return item;
  // Barcodes are accepted only while someone enters a line or a search key. A stored line already
  // holds an item code, and reading it must not rewrite its InputCode.
  const bool typing = State() == dsEdit || State() == dsInsert || State() == dsSetKey;
  const bool before = fTableINItems->LookupInBarcode();
  fTableINItems->SetLookupInBarcode(typing);
  TzvTableState restore;
  // Puts the barcode switch back on every way out, also when the seek raises.
  restore.OnExit([&] { fTableINItems->SetLookupInBarcode(before); });
  fTableINItems->SetIndexNumber(_TTableINItems::kByItemCode);
  const bool found = fTableINItems->Findkey({Variant(code)});
  // The seek may have matched a barcode, so the typed text is replaced by the item's real code:
  // type the barcode of item "A10" and InputCode becomes "A10". If the change leads back into this
  // method, the codes now agree and it returns at once.
  if (found && typing && !code.empty() && StringMin(item.ItemCode->AsString(), code) != 0)
    o.InputCode->SetAsString(item.ItemCode->AsString());
  return item;
}

// Finds the item-vendor row in one of two ways: by the vendor's own code when the line has no item
// code yet, otherwise by item and vendor. The row is reused only when item, vendor code and vendor
// all agree.
InItemVendorObject& _TTablePOrderJournalLine::GetInItemVendorObj() {
  if (!fInItemVendorTable || !fInItemVendorTable->Active())
    throw Exception("Error _TTablePOrderJournalLine.GetInitemVendorobj");
  POrderJournalLineObject& o = Obj();
  InItemVendorObject& row = fInItemVendorTable->Obj();
  const std::string item = o.InputCode->AsString(), vendorCode = o.VendorItemCode->AsString(),
                    vendor = o.Vendor->AsString();
  if (StringMin(row.ItemCode->AsString(), item) == 0 && StringMin(row.VendorItemCode->AsString(), vendorCode) == 0 &&
      StringMin(row.Vendor->AsString(), vendor) == 0)
    return row;
  if (item.empty() && !vendorCode.empty()) {
    // The vendor and his own code lead the key; the item code behind them is what the seek finds.
    fInItemVendorTable->SetIndexNumber(_TTableInItemVendor::kByVendorVendorItemCodeItemCode);
    fInItemVendorTable->FindNearest({Variant(vendor), Variant(vendorCode)}, true);
    // FindNearest may stop on a neighbouring row, so vendor and vendor code are checked again. On
    // a mismatch the buffers are cleared, and the caller gets an empty row rather than another
    // item's.
    if (fInItemVendorTable->Eof() || StringMin(row.Vendor->AsString(), vendor) != 0 ||
        StringMin(row.VendorItemCode->AsString(), vendorCode) != 0)
      fInItemVendorTable->ClearActiveAndReadBuffers();
  } else {
    fInItemVendorTable->SetIndexNumber(_TTableInItemVendor::kByItemCodeVendor);
    fInItemVendorTable->Findkey({Variant(item), Variant(vendor)});
  }
  return row;
}

InItemWarehouseObject& _TTablePOrderJournalLine::GetInItemWarehouseObj() {
  if (!fInItemWarehouseTable || !fInItemWarehouseTable->Active())
    throw Exception("Error _TTablePOrderJournalLine.GetInItemWarehouseObj");
  POrderJournalLineObject& o = Obj();
  InItemWarehouseObject& row = fInItemWarehouseTable->Obj();
  // Both parts must agree, since the same item has a row in each warehouse that keeps it; a change
  // of Warehouse alone therefore seeks anew.
  if (StringMin(row.ItemCode->AsString(), o.InputCode->AsString()) != 0 ||
      StringMin(row.Warehouse->AsString(), o.Warehouse->AsString()) != 0) {
    fInItemWarehouseTable->SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
    fInItemWarehouseTable->Findkey({o.InputCode->AsVariant(), o.Warehouse->AsVariant()});
  }
  return row;
}

// On a cost line InputCode holds the cost type instead of an item, so this getter is meant for
// kCostLine and GetInitemsobj for kItemLine.
POjTypeObject& _TTablePOrderJournalLine::GetPOjTypeObj() {
  if (!fPOjTypesTable || !fPOjTypesTable->Active()) throw Exception("Error _TTablePOrderJournalLine.GetPOjTypeObj");
  const std::string code = Obj().InputCode->AsString();
  POjTypeObject& row = fPOjTypesTable->Obj();
  if (StringMin(row.POType->AsString(), code) != 0) {
    fPOjTypesTable->SetIndexNumber(_TTablePOjTypes::kByType);
    fPOjTypesTable->Findkey({Variant(code)});
  }
  return row;
}

// ==== the head's values

void _TTablePOrderJournalLine::SetExtraNumber(int32_t value) {
  std::vector<uint8_t> bytes = Obj().FixedFiller->ReadBytes();
  if (bytes.size() != sizeof(TzvHeadLineFixedFillerRec)) return;
  std::memcpy(bytes.data() + offsetof(TzvHeadLineFixedFillerRec, ExtraNumber), &value, sizeof value);
  fObj->FixedFiller->WriteBytes(bytes.data());
}

// During an insert or edit the calculated field holds the latest value, not yet stored; at other
// times the stored bytes are the source.
int32_t _TTablePOrderJournalLine::OrginalPoFixedNumber() {
  TzvField* field = FieldByNameZv("OrginalPoFixedNumber");
  if (State() == dsInsert || State() == dsEdit) return field->AsInteger();
  return ExtraNumberOf(Obj());
}

// The order matters: the original number is set before the head's values, because
// AddFixedFieldsFromHead fills it only when it is 0. A line that began in receipt 120 and is
// copied into receipt 135 gets 135 as its own number and keeps 120 as its origin.
void _TTablePOrderJournalLine::AssignObjValues(POrderJournalLineObject& fromObj, POrderJournalHeadObject& currentHeadObj) {
  AssignValues(fromObj, -1);
  AssignValueNoChangeEvent(FieldByNameZv("OrginalPoFixedNumber"),
                           Variant(ExtraNumberOf(fromObj)));
  AddFixedFieldsFromHead(currentHeadObj);
}

void _TTablePOrderJournalLine::AddFixedFieldsFromHead(POrderJournalHeadObject& head) {
  POrderJournalLineObject& o = Obj();
  TzvField* original = FieldByNameZv("OrginalPoFixedNumber");
  // Only a new line without an origin takes this receipt as its origin; an edit never changes it
  // here.
  if (State() == dsInsert && original->AsInteger() == 0)
    AssignValueNoChangeEvent(original, head.POJournalFixedNumber->AsVariant());
  // Equal values are not assigned, and differing ones are assigned without the change event, so
  // the head's values do not start the line's field rules.
  auto copy = [this](TzvField* line, TzvField* from) {
    if (line->AsVariant().ToString() != from->AsVariant().ToString()) AssignValueNoChangeEvent(line, from->AsVariant());
  };
  copy(o.HeadId, head.RecordId);
  copy(o.POJournalFixedNumber, head.POJournalFixedNumber);
  copy(o.Vendor, head.Vendor);
  copy(o.PurchasePerson, head.PurchasePerson);
  copy(o.InvoiceDate, head.InvoiceDate);
  // The fields above always follow the head, but a dimension is copied only into an empty one:
  // what the line has of its own stands.
  const std::pair<TzvField*, TzvField*> dims[] = {{o.Dim1, head.Dim1}, {o.Dim2, head.Dim2}, {o.Dim3, head.Dim3}};
  for (const auto& [line, from] : dims)
    if (line->AsString().empty()) copy(line, from);
}

// The line's step of the head's pass comes last, when the head's values, warehouse and dimensions
// are in place. A head of another class gets only the base's refresh.
void _TTablePOrderJournalLine::RefreshLineFields(_BaseHeadTable& head) {
  _BaseLineTable::RefreshLineFields(head);
  auto* receipt = dynamic_cast<_TTablePOrderJournalHead*>(&head);
  if (receipt == nullptr) return;
  AddFixedFieldsFromHead(receipt->Obj());
  if (Obj().LineInputType->AsInteger() == kItemLine) RefreshItemLineFromHead(*receipt);
  if (receipt->InLinePass()) receipt->AfterEditLine(*this);
}

// Brings warehouse and dimensions of an item line into step with the head. Warehouse comes first
// because the dimensions are chosen with it.
void _TTablePOrderJournalLine::RefreshItemLineFromHead(_TTablePOrderJournalHead& receipt) {
  _BaseHeadTable& head = receipt;
  POrderJournalHeadObject& h = receipt.Obj();
  POrderJournalLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* const lineDims[] = {o.Dim1, o.Dim2, o.Dim3};
  TzvField* const headDims[] = {h.Dim1, h.Dim2, h.Dim3};
  if (State() == dsInsert) {
    o.Warehouse->SetAsString(h.Warehouse->AsString());
  } else if (head.State() == dsEdit && !h.Warehouse->AsString().empty()) {
    const std::string previous = POJournalLineOldOf(head, *h.Warehouse).ToString();
    // A line follows a changed warehouse only if it stood on the head's previous one. When the
    // head goes from "01" to "02", a line on "01" moves to "02" while a line on "05" stays.
    if (StringMin(previous, h.Warehouse->AsString()) != 0 && StringMin(o.Warehouse->AsString(), previous) == 0) {
      o.Warehouse->SetAsString(h.Warehouse->AsString());
      // Emptied so that the choice below does not start from dimensions that belonged to the
      // former warehouse.
      for (TzvField* f : lineDims) f->SetAsString({});
    }
  }
  for (int i = 0; i < 3; ++i)
    lineDims[i]->SetAsString(DimForItem(db, i + 1, h.Vendor->AsString(), o.InputCode->AsString(),
                                        o.Warehouse->AsString(), lineDims[i]->AsString(), headDims[i]->AsString(),
                                        false, {}));
}

// ==== units

double _TTablePOrderJournalLine::DefaultUnitMap(double value) {
  // Maps from the item's stock unit to the line's unit, or, without unit codes, multiplies by the
  // item's quantity per purchase unit. With 12 in a purchase unit, a price of 100 apiece becomes
  // 1200. A quantity of zero counts as not filled in and leaves the value as it is.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  if (InItemUnitCodesVisible(db))
    return MapItemUnitFromTo(db, o.InputCode->AsString(), GetInitemsobj().UnitCode->AsString(), o.UnitCode->AsString(),
                             value, "UnitCode");
  const double perPurchaseUnit = GetInitemsobj().PurchaseUnitQuantity->AsFloat();
  return IsZero(perPurchaseUnit) ? value : value * perPurchaseUnit;
}

// The opposite of DefaultUnitMap: 1200 for a purchase unit of 12 gives 100. The zero test also
// keeps the division from dividing by zero. DoOnLookupfields uses it for the two prices per stock
// unit.
double _TTablePOrderJournalLine::MapToUnitCode(double value) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  if (InItemUnitCodesVisible(db))
    return MapItemUnitFromTo(db, o.InputCode->AsString(), o.UnitCode->AsString(), GetInitemsobj().UnitCode->AsString(),
                             value, "UnitCode");
  const double perPurchaseUnit = GetInitemsobj().PurchaseUnitQuantity->AsFloat();
  return IsZero(perPurchaseUnit) ? value : value / perPurchaseUnit;
}

// Starts from the item's purchase unit instead of its stock unit. Without unit codes the line is
// already counted in purchase units, so the value passes through.
double _TTablePOrderJournalLine::PurchaseUnitMap(double value) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  if (!InItemUnitCodesVisible(db)) return value;
  return MapItemUnitFromTo(db, o.InputCode->AsString(), GetInitemsobj().PurchaseUnitCode->AsString(),
                           o.UnitCode->AsString(), value, "UnitCode");
}

// The value 1 mapped gives the bare factor: 12 for an item with 12 in a purchase unit, 1 when none
// is filled in.
double _TTablePOrderJournalLine::PUnitMapRatio() { return DefaultUnitMap(1); }

// ==== calculated and lookup fields, memo

// The head's values come in the base's new record: a copied line keeps the receipt it came from.
void _TTablePOrderJournalLine::DoOnNewRecord() {
  // Set to zero before the base runs: a number left from another line would keep
  // AddFixedFieldsFromHead from entering the new line's own receipt.
  AssignValueNoChangeEvent(FieldByNameZv("OrginalPoFixedNumber"), Variant(0));
  _BaseLineTable::DoOnNewRecord();
}

// Finds a head without linking it as master. The table is made at the first need, opened read-only
// and kept, and a walk over lines of one receipt seeks its head only once. Returns null when no
// head has the id. The seek passes a record id alone, so this table must stay on its record-id
// key.
_TTablePOrderJournalHead* _TTablePOrderJournalLine::LookupHead(int32_t headId) {
  if (!fLookupHead) {
    fLookupHead = IsPostedTable ? std::make_unique<_TTablePPostedOrderJournalHead>(Database())
                                : std::make_unique<_TTablePOrderJournalHead>(Database());
    fLookupHead->SetOpenMode(omREADONLY);
  }
  if (!fLookupHead->Active()) fLookupHead->Open();
  const bool onIt = !fLookupHead->IsEmpty() && fLookupHead->Obj().RecordId->AsInteger() == headId;
  return onIt || fLookupHead->Findkey({Variant(headId)}) ? fLookupHead.get() : nullptr;
}

void _TTablePOrderJournalLine::DoOnLookupfields() {
  _BaseLineTable::DoOnLookupfields();
  // Lookups can be asked for while the table is still being opened; until the record object and
  // the item table are there, nothing beyond the base's fields is filled.
  if (!fObj || !fTableINItems || !fTableINItems->Active()) return;
  POrderJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Skips fields that are not in use, and assigns without the change event so that showing a
  // record does not set off the rules for typed values.
  auto set = [this](const char* name, const Variant& value) {
    TzvField* f = FieldByNameZv(name);
    if (f->Active()) AssignValueNoChangeEvent(f, value);
  };
  // With no head linked, the head fields and prices are read against a head of the lookup's own:
  // linking one here would range this table anew in the middle of a walk.
  TzvTableState lookupState;
  if (!MasterActive() && !IsStandalone && o.HeadId->AsInteger() != 0) {
    fHeadForLookup = LookupHead(o.HeadId->AsInteger());
    // The borrowed head is given back when the method ends, also on an exception; otherwise
    // GetMasterTable would go on answering with it.
    lookupState.OnExit([this] { fHeadForLookup = nullptr; });
  }
  const bool hasHead = MasterActive() || fHeadForLookup != nullptr;
  // While a line is typed the number it came from and its memo wait in their fields until its
  // post stores them.
  if (State() != dsInsert && State() != dsEdit) {
    AssignValueNoChangeEvent(FieldByNameZv("OrginalPoFixedNumber"),
                             Variant(ExtraNumberOf(o)));
    if (TzvField* memo = FieldByNameZv("MemoText"); memo->Active()) {
      // The memo is not in the line's record: it is found by table, head and fixed line number,
      // which stays with the line when sequence numbers change.
      AssignValueNoChangeEvent(memo, Variant(GetGeMemo(db, TableID(), o.HeadId->AsInteger(),
                                                       static_cast<int32_t>(LineFixedSeqNumber()), kPojLineMemoPage)));
      // Loading the text is not typing. As this field marks the record as modified on change, the
      // flag is taken off again.
      memo->SetModified(false);
    }
  }
  if (!CalcNotReady) {
    const int32_t type = o.LineInputType->AsInteger();
    // Rounding removes the residue of binary subtraction: 12.4 less 10 gives 2.4000000000000004
    // and is shown as 2.4.
    const double totalTax = RoundNumber(o.TotalPurchasePriceWithTax->AsFloat() - o.TotalPurchasePrice->AsFloat(), 4);
    const bool coded = !o.InputCode->AsString().empty();
    if (type == kItemLine) {
      set("InputUnitCodeCostPrice", Variant(MapToUnitCode(o.CostPrice->AsFloat())));
      set("UnitCodeAmountPrice", Variant(MapToUnitCode(o.AmountInput->AsFloat())));
      InItemObject& item = GetInitemsobj();
      set("UseSpecialPriceCalulation", item.UseSpecialPriceCalulation->AsVariant());
      // The getter may have missed, so the item's values are shown only when its code is really
      // the line's; otherwise they would come from a wrong or empty item.
      if (coded && StringMin(item.ItemCode->AsString(), o.InputCode->AsString()) == 0) {
        set("TotalTax", Variant(totalTax));
        set("ImportCode", item.ImportCode->AsVariant());
        set("InItemsPriceZero", Variant(IsZero(item.UnitPrice1->AsFloat())));
        set("InItemsGroup", item.Group->AsVariant());
        // The price fields are computed from the head's values too, and HeadObj raises without a
        // head, so a line with none goes without them.
        if (hasHead) {
          FillMarkupAndMargin();
          CalcPriceFields();
        }
      }
    } else {
      set("InputUnitCodeCostPrice", Variant(o.CostPrice->AsFloat()));
      set("UnitCodeAmountPrice", Variant(o.AmountInput->AsFloat()));
      if (coded) set("TotalTax", Variant(totalTax));
      // Only a cost line's code names a cost type; a text or other line must not be looked up
      // there.
      if (coded && type == kCostLine) set("InPriceCalc", GetPOjTypeObj().IncludeInPriceCalc->AsVariant());
    }
  }
  if (FieldByNameZv("PurchaseOrderPerson")->Active() && o.PurchaseOrderNumber->AsInteger() != 0) {
    TzvTable& orders = db.SharedTable(IDTABLEPOHEAD);
    // The order table is shared with other code, so its index and position are kept by the state
    // object and put back at the end of the block.
    TzvTableState state(orders);
    state.Index(_TTablePOHead::kByVendorNumber);
    if (orders.Findkey({o.Vendor->AsVariant(), o.PurchaseOrderNumber->AsVariant()}))
      set("PurchaseOrderPerson", orders.FieldByNameZv("PurchaseOrderPerson")->AsVariant());
  }
  if (FieldByNameZv("ReceivedDate")->Active()) {
    _TTableINTrans& trans = *fIntransTableLookup;
    TzvTableState state(trans);
    state.Index(_TTableINTrans::kByOriginHeadIdSequenceNumber);
    // The stock transaction is found by origin, receipt number and fixed line number, the numbers
    // a line keeps; its journal date is the day the goods were booked in. A line with no
    // transaction gets no date here.
    if (trans.Findkey({Variant(Origin()), o.POJournalFixedNumber->AsVariant(),
                       Variant(static_cast<int32_t>(LineFixedSeqNumber()))}))
      set("ReceivedDate", trans.Obj().JournalDate->AsVariant());
  }
  // The head is read only if one of its two fields is in use, and only when there is one, since
  // HeadObj would raise.
  const bool headFields = FieldByNameZv("DebCred")->Active() || FieldByNameZv("CurrencyCode")->Active();
  if (headFields && hasHead) {
    POrderJournalHeadObject& h = HeadObj();
    set("DebCred", Variant(ComboLongText(kComboKeyDebCred, h.DebCred->AsInteger())));
    set("CurrencyCode", h.CurrencyCode->AsVariant());
  }
  if (TzvField* location = FieldByNameZv("ItemLocationCode");
      location->Active() && o.LineInputType->AsInteger() == kItemLine) {
    InItemObject& item = GetInitemsobj();
    if (!o.InputCode->AsString().empty() && StringMin(item.ItemCode->AsString(), o.InputCode->AsString()) == 0) {
      // Must choose between warehouse row and item by the same switch as InternalOpen does for the
      // label.
      const std::string text = InWarehouseVisible(db) ? GetInItemWarehouseObj().ItemLocationInWarehouse->AsString()
                                                      : item.ItemLocationInWarehouse->AsString();
      AssignValueNoChangeEvent(location, Variant(text));
      // As with the memo, filling the field must not make an unchanged line look edited.
      location->SetModified(false);
    }
  }
}

}  // namespace zv
