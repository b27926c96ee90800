/*
 * Defines the component-line table of the bills of materials: its stored fields and keys, the
 * calculated columns shown beside them, and the rules a line must pass. DoCreateCalcFields adds
 * the calculated fields and DoCreateFields then gives them labels and visibility, while
 * DoOnLookupfields refills them from the item, the stock, the linked head and the memo store. The
 * line's text is not a stored field: it is read into MemoText there and written back by
 * InternalPost when it was edited. HeadId and SequenceNumber tie a line to its head and to its
 * memo. Validate finds the head through the link or by HeadId and refuses components that would
 * make a bill contain itself.
 */
#include "tables/in/bom_line.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_services.h"
#include "tables/in/item_lookup_objects.h"
#include "tables/in/item_queries.h"
#include "tables/in/stock_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBOMLineFields[] = {ZV_INBMLINE_FIELDS(ZV_FIELD_DECL)};
// The first key takes no duplicates, so a sequence number occurs once within a head. The second
// allows them, since the same item may be a component of many bills.
constexpr TzvKeyDecl kBOMLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};

// Quantity decimals of the company when nothing else is set: a quantity below one unit of the
// last of them counts as none.
constexpr int16_t kBOMLineQuantityDecimals = 3;

struct BOMLineCalcOf {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Label;
  int TextNumber;
};
// Labels of 0 take the stored field's label at creation.
constexpr BOMLineCalcOf kBOMLineCalcFields[] = {
    {"lupQuantityOnHand", ftFloat, 8, "", 0},
    {"lupCostPrice", ftFloat, 8, "", 0},
    {"lupCostAmount", ftFloat, 8, "", 0},
    {"ProduceQuantity", ftFloat, 8, "Framleiðslumagn", 3045445},
    {"BOMGroup", ftString, 7, "Uppskriftarflokkur", 3046244},
    {"BomNumber", ftString, 21, "Uppskriftarnúmer", 3046245},
    {"BomItemCode", ftString, 21, "Uppskriftarvörunr.", 3046246},
    {"MemoText", ftString, 2001, "Texti með línu", 3031296},
    {"CostPerUnit", ftFloat, 8, "Kostnaður á ein.", 3047566},
};

// Gives null both for a field that does not exist and for one that is not active, so callers skip
// the work of filling a column that is not in use.
TzvField* ActiveField(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

}  // namespace

constinit const TzvTableLayout kInBOMLineLayout{
    .PhysicalName = "INBMLINE", .TableId = IDTABLEINBOMLINE, .DisplayName = "Uppskriftarlínur",
    .Fields = kBOMLineFields, .Keys = kBOMLineKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInBOMLineClass};

ZV_TABLE_CLASS(_TTableInBOMLine, k_BaseLineTableClass);

_TTableInBOMLine::_TTableInBOMLine(TzvDatabase* database)
    : TzvRecordTable(database, kInBOMLineLayout), fItemsLookup(std::make_unique<TItemsLookupClass>(*this)) {
  // Index 0 is (HeadId, SequenceNumber); keep this number in step with the order of kBOMLineKeys.
  SetSeqNumberIndexNumer(0);
}

_TTableInBOMLine::~_TTableInBOMLine() = default;

void _TTableInBOMLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fItemsLookup->DoCreateCalcFields("");
  for (const BOMLineCalcOf& c : kBOMLineCalcFields) {
    // A text number of 0 makes the field's own name a provisional label, which DoCreateFields
    // replaces with the label of the matching stored field.
    const std::string label = c.TextNumber == 0 ? std::string(c.Name) : zvFormatString(c.Label, {}, c.TextNumber);
    AddLookupField(c.Name, label, c.Type, c.Size, nullptr, false, 0, c.Type == ftFloat ? 2 : 0);
  }
}

void _TTableInBOMLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InBOMLineObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.Warehouse->Viewid = IDTABLEINWAREHOUSE;
  o.UnitCode->Viewid = IDTABLEINUNITS;
  // The stored amounts are hidden while their lup counterparts stay visible. The flag is or-ed in
  // so that other state bits survive.
  for (TzvField* hidden : {o.QuantityOnHand, o.CostAmount, o.CostPrice})
    hidden->SetSystemState(hidden->SystemState() | sfsNOTVisible);
  auto labelFrom = [&](const char* name, TzvField* from) {
    if (TzvField* f = FieldByNameZv(name)) f->SetDisplayLabel(from->DisplayLabel());
  };
  labelFrom("lupQuantityOnHand", o.QuantityOnHand);
  labelFrom("lupCostPrice", o.CostPrice);
  labelFrom("lupCostAmount", o.CostAmount);
  fItemsLookup->DoCreateFields();
  fItemsLookup->SetActive(true);
}

// The item lookup runs first because the cost below is read from the item it found. Each column is
// filled independently, so an inactive one does not stop the others.
void _TTableInBOMLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  InBOMLineObject& o = Obj();
  const std::string item = o.ItemCode->AsString();
  fItemsLookup->DoOnLookupfields(item, false);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* f = ActiveField(*this, "lupQuantityOnHand"))
    f->SetAsFloat(item.empty() ? 0 : InVentOnHandTotal(db, item, o.Warehouse->AsString()));
  const double itemCost = fItemsLookup->fObj ? fItemsLookup->fObj->CostPrice->AsFloat() : 0;
  // The line's own price wins when UseCostPriceFromLine is set, otherwise the item's does. With
  // 120 on the line, 100 on the item and a quantity of 2.5, lupCostAmount is 300 with the flag and
  // 250 without it.
  const double cost = o.UseCostPriceFromLine->AsBoolean() ? o.CostPrice->AsFloat() : itemCost;
  if (TzvField* f = ActiveField(*this, "lupCostPrice")) f->SetAsFloat(cost);
  if (TzvField* f = ActiveField(*this, "lupCostAmount")) f->SetAsFloat(o.Quantity->AsFloat() * cost);
  // The multiplier starts at 0, so this column shows 0 until the owner of the table sets
  // DoProduceQuantity.
  if (TzvField* f = ActiveField(*this, "ProduceQuantity")) f->SetAsFloat(o.Quantity->AsFloat() * DoProduceQuantity);
  _BaseHeadTable* head = MasterTable();
  // Without a linked head the three head columns are emptied, so they cannot keep texts from an
  // earlier head.
  auto headText = [&](const char* name, const char* headField) {
    if (TzvField* f = ActiveField(*this, name)) f->SetAsString(head ? head->FieldByNameZv(headField)->AsString() : "");
  };
  headText("BOMGroup", "BomGroup");
  headText("BomNumber", "Number");
  headText("BomItemCode", "ItemCode");
  if (TzvField* f = ActiveField(*this, "MemoText")) {
    f->SetAsString(GetGeMemo(db, IDTABLEINBOMLINE, o.HeadId->AsInteger(), o.SequenceNumber->AsInteger(),
                             kInBOMLineMemoPageId));
    // Loading the text must not look like an edit: InternalPost takes the Modified flag as its
    // sign to write the memo.
    f->SetModified(false);
  }
  if (TzvField* f = ActiveField(*this, "CostPerUnit")) {
    // Divides the stored CostAmount, not lupCostAmount, by what the bill produces: 600 over 12
    // units gives 50. With no head, or nothing produced, the whole amount is shown, which also
    // avoids a division by zero.
    const double produced = head ? head->FieldByNameZv("AmountProduced")->AsFloat() : 0;
    const double amount = o.CostAmount->AsFloat();
    f->SetAsFloat(IsZero(produced) ? amount : amount / produced);
  }
}

void _TTableInBOMLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // When warehouses are not shown the user cannot pick one, yet Validate demands one for some
  // bills, so the default is filled in and the field hidden.
  if (!InWarehouseVisible(db)) {
    InBOMLineObject& o = Obj();
    o.Warehouse->SetAsString(GetDefaultWareHouse(db));
    o.Warehouse->SetSystemState(o.Warehouse->SystemState() | sfsNOTVisible);
  }
}

void _TTableInBOMLine::RefreshLineFields(_BaseHeadTable& head) {
  TzvRecordTable::RefreshLineFields(head);
  // The link is the head's RecordId, not its Number. Validate searches by it when no head is
  // linked, and the memo is stored under it.
  Obj().HeadId->SetAsInteger(head.FieldByNameZv("RecordId")->AsInteger());
}

void _TTableInBOMLine::InternalPost() {
  InBOMLineObject& o = Obj();
  TzvField* memo = ActiveField(*this, "MemoText");
  // Read before the base post, so that nothing the post does to the field can decide whether the
  // memo is written.
  const bool memoChanged = memo != nullptr && memo->Modified();
  // The row and its memo are stored in one transaction, so a failure in writing the memo does not
  // leave the line posted without its text.
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    if (memoChanged)
      InsertUpdateGeMemo(GetDefaultDatabase(*this), IDTABLEINBOMLINE, o.HeadId->AsInteger(),
                         o.SequenceNumber->AsInteger(), kInBOMLineMemoPageId, memo->AsString(), 1, Database());
  });
  // Reached only after the transaction succeeded; if it raised, the flag stays set and the next
  // post writes the memo again.
  if (memo) memo->SetModified(false);
}

void _TTableInBOMLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InBOMLineObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  // Remembers the first failing field, so that the final report points at the earliest problem
  // even when several messages are collected.
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string item = o.ItemCode->AsString();
  // The checks below need an item code, so an empty one is reported at once and ends the
  // validation.
  if (item.empty()) {
    fail(o.ItemCode, zvFormatString("Slá verður inn vörunúmer.", {}, 3044504));
    ThrowValidateMessageIfNeeded(messages, first);
    return;
  }
  // The head: the linked one, else the line's own by its HeadId.
  std::string headItem;
  int32_t headType = 0;
  if (_BaseHeadTable* head = MasterTable()) {
    headItem = head->FieldByNameZv("ItemCode")->AsString();
    headType = head->FieldByNameZv("BOMType")->AsInteger();
  } else {
    // This moves the shared head table and changes its index. If HeadId finds nothing, headItem
    // stays empty and the test for a circular bill is skipped.
    TzvTable& heads = db.SharedTable(IDTABLEINBOMHEAD);
    heads.SetIndexNumber(_TTableInBOMHead::kByRecordId);
    if (heads.Findkey({Variant(o.HeadId->AsInteger())})) {
      headItem = heads.FieldByNameZv("ItemCode")->AsString();
      headType = heads.FieldByNameZv("BOMType")->AsInteger();
    }
  }
  int32_t itemClass = -1;
  if (!ItemCodeExists(db, item, false)) {
    fail(o.ItemCode, zvFormatString("Vara er ekki til.", {}, 3044505));
  } else {
    // Relies on ItemCodeExists having left the shared item table on this item; do not put a call
    // that may move that table in between.
    TzvTable& items = db.SharedTable(IDTABLEINITEMS);
    itemClass = items.FieldByNameZv("ItemClass")->AsInteger();
    if (items.FieldByNameZv("Inactive")->AsBoolean()) fail(o.ItemCode, zvFormatString("Óvirk vara.", {}, 3044506));
    if (itemClass == _cbBOMItem) {
      if (InBomType(db, item) == _cbInBOMHeadProduceOnHandItem)
        fail(o.ItemCode,
             zvFormatString("Íhlutur má ekki vera af tegundinni \"framleitt við sölu\".", {}, 3044507));
      // The direct match comes first because InBOMLeadsTo also answers true for equal items; in
      // the other order this more specific message would never appear.
      if (StringMin(item, headItem) == 0)
        fail(o.ItemCode, zvFormatString("Íhlutur í uppskrift má ekki vera með sama vörunúmer og uppskriftin sjálf",
                                        {}, 3044508));
      else if (!headItem.empty() && InBOMLeadsTo(db, item, headItem))
        // Through its own components the bill would contain itself, and its cost would never end.
        fail(o.ItemCode, zvFormatString("Uppskrift íhlutar \"%s\" inniheldur vöru uppskriftarinnar \"%s\".",
                                        {item, headItem}, 0));
    }
    // Sits in the branch for known items, so an unknown item is reported without a further message
    // about its quantity.
    if (IsZeroEx(o.Quantity->AsFloat(), -kBOMLineQuantityDecimals))
      fail(o.Quantity, zvFormatString("Magn má ekki vera 0", {}, 3044509));
  }
  const std::string warehouse = o.Warehouse->AsString();
  if (BOff(warehouse).empty() && headType == _cbInBOMHeadProduceItem)
    fail(o.Warehouse, zvFormatString("Birgðageymslu má ekki vanta", {}, 3044510));
  // Only stock items are looked up in the warehouse; for an unknown item itemClass is still -1, so
  // no second message is added.
  if (!BOff(warehouse).empty() && itemClass == _cbStockItem && !ItemExistsInWarehouse(db, item, warehouse))
    fail(o.Warehouse, zvFormatString("Vörunúmer er ekki til í birgðageymslu", {}, 3044511));
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
