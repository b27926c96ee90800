/*
 * Keeps purchase proposals as a head table and a line table whose rows fill in and check
 * themselves. Entering an item runs DoFieldChange, which finds the item through GetInitemsobj,
 * copies its texts and purchase unit and loads the stock figures; DoOnLookupfields then derives
 * the display-only values, and Validate checks the line against item, vendor, unit and warehouse.
 * The line methods share two helper tables, opened in InternalOpen, whose current record moves
 * with the lookups. Vendor questions go through GetVendor, which needs a master head.
 */
#include "tables/po/po_proposals.h"

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/bom_services.h"
#include "tables/in/in_items.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// Item classes a proposal takes: stock items, services and bills of materials.

constexpr TzvFieldDecl kHeadFields[] = {ZV_POPROHEA_FIELDS(ZV_FIELD_DECL)};
// A key's position in this list is its index number, as in the header's list of indexes. Vendor
// allows duplicates, so one vendor can have several proposals.
constexpr TzvKeyDecl kPOProposalsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor")}},
};
constexpr TzvFieldDecl kPOProposalsLineFields[] = {ZV_POPROLIN_FIELDS(ZV_FIELD_DECL)};
// Position matters here too: the line constructor names index 0 as the sequence number index, and
// the head's delete walks its lines by head id and sequence number. Inserting a key ahead of the
// others would shift those numbers.
constexpr TzvKeyDecl kPOProposalsLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "HeadId"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference"), AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "HeadId"}},
};

// The text is the Icelandic wording and the number identifies it among the user texts. The
// arguments are copied into FormatArg values in the order the %s marks take them.
std::string POProposalsText(const char* text, int32_t number, const std::vector<std::string>& args = {}) {
  std::vector<FormatArg> formatArgs(args.begin(), args.end());
  return zvFormatString(text, formatArgs, number);
}

// Whether the value shows as zero at the decimals.
bool ZeroAt(double value, int32_t decimals) { return IsZero(RoundNumber(value, static_cast<int16_t>(decimals))); }

// The stored fields the Unit* lookup fields show per unit of the line's unit.
constexpr const char* kPerUnitFields[] = {"OnStock",     "MinOnStock",       "MaxOnStock", "Inorder",
                                          "InBackOrder", "PurchaseQuantity", "InPOJournal"};

}  // namespace

// The fields listed after the header macro take 418 bytes, which leaves 102 of the 520 for the
// header. The line's own fields take 423 of 525 and leave the same 102. A new field therefore has
// to take its bytes from DoNotUseEndField if the record length is to stay as it is.
constinit const TzvTableLayout kPoPropositionHeadLayout{
    .PhysicalName = "POPROHEA", .TableId = IDTABLEPOPROHEAD, .DisplayName = "Pantanatillögur, hausar",
    .Fields = kHeadFields, .RecordLength = 520, .Keys = kPOProposalsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePoPropositionHeadClass};
constinit const TzvTableLayout kPoPropositionLineLayout{
    .PhysicalName = "POPROLIN", .TableId = IDTABLEPOPROLINE, .DisplayName = "Pantanatillögur, línur",
    .Fields = kPOProposalsLineFields, .RecordLength = 525, .Keys = kPOProposalsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePoPropositionLineClass};

ZV_TABLE_CLASS(_TTablePoPropositionHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePoPropositionLine, k_BaseLineTableClass);

_TTablePoPropositionHead::_TTablePoPropositionHead(TzvDatabase* database)
    : TzvRecordTable(database, kPoPropositionHeadLayout) {}

// Deletes the lines before the head and inside one transaction, so that a failure between the two
// steps does not leave lines whose head is gone.
void _TTablePoPropositionHead::InternalDelete() {
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // The lines are found by the record id alone, the first segment of their (HeadId,
    // SequenceNumber) index, so the whole group is covered whatever the sequence numbers are.
    DeleteLinesOfUnlinkedHead(*this, &k_TTablePoPropositionLineClass, _TTablePoPropositionLine::kByHeadIdSequenceNumber,
                              {Variant(recordId)});
    _BaseHeadTable::InternalDelete();
  });
}

void _TTablePoPropositionHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Set without the change event, so preparing a blank head does not run the rules meant for a
  // user's edit.
  AssignValueNoChangeEvent(Obj().FixedForVersion, Variant(true));
}

_TTablePoPropositionLine::_TTablePoPropositionLine(TzvDatabase* database)
    : TzvRecordTable(database, kPoPropositionLineLayout) {
  // Index 0 is (HeadId, SequenceNumber), the key that orders lines within their head.
  SetSeqNumberIndexNumer(0);
}

_TTablePoPropositionLine::~_TTablePoPropositionLine() = default;

// Ties the pickers to values on the same line: the item view is linked to the line's Vendor and
// the unit view to its ItemCode. The item link reads the line's own field, not the head's, so it
// depends on DoOnNewRecord and InternalEdit having filled Vendor in.
void _TTablePoPropositionLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PropositionLineObject& o = *fObj;
  o.ItemCode->Viewid = IDTABLEINITEMVENDOR;
  o.ItemCode->SubViewid = IDTABLEINITEMS;
  o.ItemCode->LinkToField = o.Vendor;
  o.ItemCode->LinkToFieldRangeIndex = 2;
  o.UnitCode->Viewid = IDTABLEINITEMUNITCODELINK;
  o.UnitCode->LinkToField = o.ItemCode;
  o.UnitCode->LinkToFieldRangeIndex = 1;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  // Vendor numbers are right-justified in the field, so that they compare in the form the vendor
  // field is set up for.
  o.Vendor->StringRJust = true;
}

// Adds the display-only fields that DoOnLookupfields fills. The two methods meet by name alone:
// OnStock gives UnitOnStock, and both build that name from kPerUnitFields, so a name added there
// needs a stored field of the same name.
void _TTablePoPropositionLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("UnitRatio", POProposalsText("Ein.hlutfall", 3031227), ftFloat, 8, nullptr, false, 0, 0);
  const std::string unit = POProposalsText("Ein.", 3031226);
  for (const char* name : kPerUnitFields) {
    TzvField* stored = FieldByNameZv(name);
    // The label is the unit prefix followed by the stored field's own label, with the bare field
    // name as a fallback when the field is not found.
    AddLookupField(std::string("Unit") + name, unit + " " + (stored ? stored->DisplayLabel() : std::string(name)),
                   ftFloat, 8, nullptr, false, 0, 0);
  }
  AddLookupField("Description2", POProposalsText("Vörulýsing 2", 3049249), ftString, 40, nullptr, false, 0, 0);
  AddLookupField("VendorName", POProposalsText("Nafn birgis", 3045450), ftString, 30, nullptr, false, 0, 0);
}

// Opens the item and item-warehouse tables the line looks things up in. GetInitemsobj raises
// without fItems, and the warehouse lookups dereference fItemWarehouses unchecked, so both have to
// be open before a line is edited or validated.
void _TTablePoPropositionLine::InternalOpen() {
  TzvRecordTable::InternalOpen();
  CreateOpenTable(Database(), fItems, &k_TTableINItemsClass, true);
  CreateOpenTable(Database(), fItemWarehouses, &k_TTableInItemWarehouseClass, true);
}

// Raises both when there is no master and when the master is of another class, because the cast
// gives null in either case. Callers can use the result without a check.
_TTablePoPropositionHead* _TTablePoPropositionLine::GetMasterTable() {
  auto* head = dynamic_cast<_TTablePoPropositionHead*>(GetMaster(&k_TTablePoPropositionHeadClass));
  if (head == nullptr) throw Exception("Error _TTablePoPropositionLine.GetMasterTable");
  return head;
}

// A head for vendor 100 gives 100 whatever the line says; a head with "*" gives the line's own
// Vendor, which may still be blank.
std::string _TTablePoPropositionLine::GetVendor() {
  const std::string vendor = GetMasterTable()->Obj().Vendor->AsString();
  return vendor == _TTablePoPropositionHead::kAnyVendor ? Obj().Vendor->AsString() : vendor;
}

void _TTablePoPropositionLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Under a "*" head with no vendor on the line GetVendor returns the same blank, so the field
  // stays empty for the user to fill in.
  if (Obj().Vendor->AsString().empty()) AssignValueNoChangeEvent(Obj().Vendor, Variant(GetVendor()));
}

// Repeats the fill for a stored line that has no vendor yet, so it gains one the first time it is
// edited. A vendor already on the line is left alone.
void _TTablePoPropositionLine::InternalEdit() {
  TzvRecordTable::InternalEdit();
  if (Obj().Vendor->AsString().empty()) AssignValueNoChangeEvent(Obj().Vendor, Variant(GetVendor()));
}

// Returns a reference into the shared fItems buffer, not a copy, so the next lookup of another
// code changes what it shows. The search goes from the record already current, to the item code,
// to the alias code, and ends with an empty record. Callers tell the empty result apart with
// HasItem.
InItemObject& _TTablePoPropositionLine::GetInitemsobj() {
  if (!fItems) throw Exception("Error _TTablePoPropositionLine.GetInitemsobj");
  auto& items = static_cast<_TTableINItems&>(*fItems);
  const std::string code = Obj().ItemCode->AsString();
  // StringMin giving 0 is used as equality. When the table already stands on this code the search
  // is skipped, which matters because the item is asked for on many field changes and lookups.
  if (StringMin(items.Obj().ItemCode->AsString(), code) == 0) return items.Obj();
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  if (items.Findkey({Variant(code)})) return items.Obj();
  // A scanned barcode stands for its item while the line is being entered.
  const bool entering = State() == dsInsert || State() == dsEdit;
  // Only while a line is being inserted or edited may the alias search run, since a hit rewrites
  // the line's ItemCode, which must not happen to a line that is merely being read.
  if (entering && !code.empty()) {
    items.SetIndexNumber(_TTableINItems::kByAliasItemCode);
    if (items.Findkey({Variant(code)})) {
      AssignValueNoChangeEvent(Obj().ItemCode, items.Obj().ItemCode->AsVariant());
      return items.Obj();
    }
  }
  // Without clearing, the buffer would still hold the previously found item and its values could
  // be taken for this line's.
  items.ClearActiveAndReadBuffers();
  return items.Obj();
}

// The blank test comes first because a cleared item and an empty line code would otherwise compare
// as equal. After an alias hit the comparison still holds, as GetInitemsobj has put the item's own
// code on the line.
bool _TTablePoPropositionLine::HasItem(InItemObject& item) {
  return !IsBlank(item.ItemCode->AsString()) && StringMin(item.ItemCode->AsString(), Obj().ItemCode->AsString()) == 0;
}

// With unit codes in use the size comes from the link between the item's stock unit and the line's
// unit; otherwise it is the item's fixed purchase unit quantity. Callers divide by the result, so
// a size that vanishes at the decimals of PUnitQuantity becomes 1: at two decimals 0.004 rounds to
// 0.00 and gives 1, while 0.25 is kept.
double _TTablePoPropositionLine::UnitFactor(InItemObject& item) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PropositionLineObject& o = Obj();
  const double factor = InItemUnitCodesVisible(db)
                            ? GetInItemUnitCodeQuantity(db, o.ItemCode->AsString(), item.UnitCode->AsString(),
                                                        o.UnitCode->AsString(), 1)
                            : item.PurchaseUnitQuantity->AsFloat();
  return ZeroAt(factor, o.PUnitQuantity->Decimals) ? 1 : factor;
}

// Writes the figures into stored fields of the line, so they show the stock as it was at the last
// call. Limits and skip flag are set in two passes, first from the item and then from its
// warehouse row, and the later one wins. If neither is found they keep what they had.
void _TTablePoPropositionLine::DoFieldsLoadInVentOnHand() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PropositionLineObject& o = Obj();
  const std::string itemCode = o.ItemCode->AsString();
  const std::string warehouse = o.Warehouse->AsString();
  const TzvInventOnHand stock = InVentOnHand(db, itemCode, warehouse);
  o.OnStock->SetAsFloat(stock.InventOnHand);
  o.InBackOrder->SetAsFloat(stock.InBackorders);
  o.Inorder->SetAsFloat(stock.InPurchaseOrder);
  o.InPOJournal->SetAsFloat(stock.InPOJournals);
  InItemObject& item = GetInitemsobj();
  if (HasItem(item)) {
    o.MinOnStock->SetAsFloat(item.MinInventOnHand->AsFloat());
    o.MaxOnStock->SetAsFloat(item.MaxInventOnHand->AsFloat());
    o.PurchaseQuantity->SetAsFloat(item.DefaultPurchaseQuantity->AsFloat());
    o.SkipInPurchaseOrderSuggestions->SetAsBoolean(item.SkipInPurchaseOrderSuggestions->AsBoolean());
  }
  if (!InWarehouseVisible(db)) return;
  auto& rows = static_cast<_TTableInItemWarehouse&>(*fItemWarehouses);
  const std::vector<Variant> key{Variant(itemCode), Variant(warehouse)};
  TzvTableState state(rows);
  // The same key as lower and upper bound limits the rows to this item and warehouse, and the
  // first of them supplies the values.
  state.Index(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1).Range(key, key);
  rows.First();
  // No row for this warehouse is not an error here: the item's own limits, set above, stay in
  // force. Validate is stricter and refuses such a line.
  if (rows.Eof()) return;
  o.MinOnStock->SetAsFloat(rows.Obj().MinInventOnHand->AsFloat());
  o.MaxOnStock->SetAsFloat(rows.Obj().MaxInventOnHand->AsFloat());
  o.PurchaseQuantity->SetAsFloat(rows.Obj().DefaultPurchaseQuantity->AsFloat());
  o.SkipInPurchaseOrderSuggestions->SetAsBoolean(rows.Obj().SkipInPurchaseOrderSuggestions->AsBoolean());
}

// The derived quantity is set without its own change rule, so the two never chase each other.
void _TTablePoPropositionLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PropositionLineObject& o = Obj();
  if (&field == o.ItemCode) {
    InItemObject& item = GetInitemsobj();
    if (HasItem(item)) {
      o.Description->SetAsString(item.Description->AsString());
      o.ItemGroup->SetAsString(item.Group->AsString());
      o.UnitCode->SetAsString(item.PurchaseUnitCode->AsString());
      AssignValueNoChangeEvent(o.ItemCode, item.ItemCode->AsVariant());
    }
    // Runs even when the item was not found, so the stock quantities of the previous item do not
    // stay on the line. It comes after the code is settled, because it reads ItemCode for its
    // lookup.
    DoFieldsLoadInVentOnHand();
  } else if (&field == o.Vendor) {
    // The vendor affects nothing stored on the line besides itself, so refreshing the lookup
    // fields, VendorName among them, is enough.
    DoOnLookupfields();
  } else if (&field == o.PUnitQuantity) {
    InItemObject& item = GetInitemsobj();
    const double factor = HasItem(item) ? UnitFactor(item) : 1;
    // With 12 stock units to a box, entering 3 boxes sets Quantity to 36.
    AssignValueNoChangeEvent(o.Quantity, Variant(o.PUnitQuantity->AsFloat() * factor));
  } else if (&field == o.Quantity) {
    InItemObject& item = GetInitemsobj();
    const double factor = HasItem(item) ? UnitFactor(item) : 1;
    // The reverse of the rule above: with a size of 12, entering 30 stock units sets PUnitQuantity
    // to 2.5. UnitFactor has already turned a vanishing size into 1, so this does not divide by
    // zero.
    AssignValueNoChangeEvent(o.PUnitQuantity, Variant(o.Quantity->AsFloat() / factor));
  } else if (&field == o.UnitCode) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    InItemObject& item = GetInitemsobj();
    double factor = GetInItemUnitCodeQuantity(db, o.ItemCode->AsString(), item.UnitCode->AsString(),
                                              o.UnitCode->AsString(), 1);
    if (ZeroAt(factor, o.PUnitQuantity->Decimals)) factor = 1;
    // A new unit keeps the number the user typed and recalculates the stock units: 3 boxes of 12
    // are 36, and switching to a unit of 100 makes Quantity 300 while PUnitQuantity stays 3.
    AssignValueNoChangeEvent(o.Quantity, Variant(o.PUnitQuantity->AsFloat() * factor));
  }
}

void _TTablePoPropositionLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The record object may not exist yet when lookups are first calculated, so there is nothing to
  // read from.
  if (!fObj) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PropositionLineObject& o = *fObj;
  TzvField* ratioField = FieldByNameZv("UnitRatio");
  // UnitRatio stands for the whole group: the per-unit fields are filled only while it is active.
  // With a ratio of 12, an OnStock of 120 shows as a UnitOnStock of 10.
  if (ratioField != nullptr && ratioField->Active()) {
    double ratio = UnitCodeRatio(db, o.ItemCode->AsString(), o.UnitCode->AsString());
    // A unit of no size shows the stock units themselves rather than a division by zero.
    if (IsZero(ratio)) ratio = 1;
    AssignValueNoChangeEvent(ratioField, Variant(ratio));
    for (const char* name : kPerUnitFields)
      if (TzvField* f = FieldByNameZv(std::string("Unit") + name))
        AssignValueNoChangeEvent(f, Variant(FieldByNameZv(name)->AsFloat() / ratio));
  }
  if (TzvField* d = FieldByNameZv("Description2"); d != nullptr && d->Active()) {
    InItemObject& item = GetInitemsobj();
    AssignValueNoChangeEvent(d, Variant(HasItem(item) ? item.Description2->AsString() : std::string()));
  }
  // The master has to be active because GetVendor reads the head and raises without one.
  if (TzvField* n = FieldByNameZv("VendorName"); n != nullptr && n->Active() && GetMasterActive())
    AssignValueNoChangeEvent(n, Variant(VendorName(db, GetVendor())));
}

// Collects the failed rules with the field each one marks, so that the user can see several
// problems at once. The item's existence is the exception and ends the check at once.
void _TTablePoPropositionLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PropositionLineObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string itemCode = o.ItemCode->AsString();
  if (!ItemCodeExists(db, itemCode, false)) {
    rules.FailMarking(o.ItemCode, POProposalsText("Vörunúmer \"%s\" er ekki til!", 3018312, {itemCode}));
    rules.End();
    // The checks below read the item's record, which would be empty for an unknown code and give
    // misleading messages.
    return;
  }
  InItemObject& item = GetInitemsobj();
  if (itemCode.empty())
    rules.FailMarking(o.ItemCode, POProposalsText("Vörunúmer má ekki vera tómt!", 3018311));
  else if (item.Inactive->AsBoolean())
    rules.FailMarking(o.ItemCode, POProposalsText("Vörunúmer \"%s\" er óvirkt.", 3018313, {itemCode}));
  const std::string vendor = GetVendor();
  if (!VendorExists(db, vendor, false))
    rules.FailMarking(o.Vendor, POProposalsText("Lánardrottinn númer \"%s\" er ekki til.", 3017724, {vendor}));
  const std::string unit = o.UnitCode->AsString();
  // A blank unit and the item's own stock unit need no link; another unit must be linked to the
  // item, or there is no size to convert with.
  if (InItemUnitCodesVisible(db) && !unit.empty() && StringMin(unit, item.UnitCode->AsString()) != 0 &&
      !InItemUnitCodeLinkExists(db, itemCode, unit, false))
    rules.FailMarking(o.UnitCode, POProposalsText("Ekki er til tenging við eininguna %s fyrir %s", 3030595,
                                {o.UnitCode->GetDisplayText(), o.UnitCode->DisplayLabel()}));
  if (InWarehouseVisible(db)) {
    const std::string warehouse = o.Warehouse->AsString();
    if (!WarehouseExists(db, warehouse, false))
      rules.FailMarking(o.Warehouse, POProposalsText("Birgðageymsla \"%s\" er ekki til!", 3018317, {warehouse}));
    auto& rows = static_cast<_TTableInItemWarehouse&>(*fItemWarehouses);
    const std::vector<Variant> key{Variant(itemCode), Variant(warehouse)};
    TzvTableState state(rows);
    state.Index(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1).Range(key, key);
    rows.First();
    // Here the item must have a row in the chosen warehouse, and that row must not be marked to be
    // skipped.
    if (rows.Eof())
      rules.FailMarking(o.ItemCode, POProposalsText("Vörunúmer \"%s\" er ekki til í birgðageymslu \"%s\"!", 3018318, {itemCode, warehouse}));
    else if (rows.Obj().SkipInPurchaseOrderSuggestions->AsBoolean())
      rules.FailMarking(o.Warehouse, POProposalsText("Hakað er við sleppa á pantanatillögu í birgðageymslu %s", 3022047, {warehouse}));
  }
  // The item's own flag blocks the line as well, even when the warehouse row's flag is off.
  if (item.SkipInPurchaseOrderSuggestions->AsBoolean())
    rules.FailMarking(o.ItemCode, POProposalsText("Hakað er við sleppa á pantanatillögu á vöruspjaldi %s", 3024581, {itemCode}));
  const int32_t kind = item.ItemClass->AsInteger();
  // Classes are compared by number: those up to _cbServiceItem pass, and above it only _cbBOMItem
  // does. A new class numbered higher is refused until it is named here.
  if (kind > _cbServiceItem && kind != _cbBOMItem)
    rules.FailMarking(o.ItemCode, POProposalsText("Einungis er hægt að skrá lagervöru/þjónustuvöru/uppskrift á pantanatillögu %s",
                                3024582, {itemCode}));
  // A bill of materials passes only as a produced item; one put together at sale is refused.
  if (kind == _cbBOMItem && !InBOMItemCodeIsProduceItem(db, itemCode, false))
    rules.FailMarking(o.ItemCode, POProposalsText("Vörunúmer \"%s\" er uppskrift sem framleidd er við sölu.", 3024583, {itemCode}));
  if (IsZero(o.Quantity->AsFloat())) rules.FailMarking(o.Quantity, POProposalsText("Skrá verður inn magn!", 3018320));
  // Uses the vendor from GetVendor, so under a head with a fixed vendor the item must be linked to
  // the head's vendor, even if the line stores another.
  if (!ItemCodeVendorExists(db, itemCode, vendor, false))
    rules.FailMarking(o.ItemCode, POProposalsText("Þetta vörunúmer %s er ekki tengt þessum birgi %s !", 3008083, {itemCode, vendor}));
  rules.End();
}

}  // namespace zv
