/*
 * Implements the lines of an out-processing journal: what goes out to the vendor, what comes back,
 * and what the processing costs. A field change recalculates quantities, weights and costs,
 * Validate checks the result, and posting an open line also writes its row in the stock
 * transactions. That stock row is found by origin and LineId and holds the outgoing quantity as a
 * negative number, while the warehouse record's figure for goods out for processing is moved by
 * the same amount. Record and stock row change inside one transaction. Posted lines use the same
 * class but skip the recalculation, the checks and the stock row.
 */
#include "tables/in/plating_journal_line.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "tables/in/cost_price.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/plating_journal_head.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_INPLATLINE_FIELDS(ZV_FIELD_DECL)};

// Index 1 finds a line by the number its stock rows carry; 2 and 3 find the lines of an item
// (the item's delete guard).
constexpr TzvKeyDecl kKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"LineId"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCodeOut"), AltCollate("WarehouseOut")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCodeIn"), AltCollate("WarehouseIn")}},
};

constexpr int32_t kTransModelSetting = 25872;  // "WOPINVENTORYTRANSMODEL"

}  // namespace

constinit const TzvTableLayout kInPlatingJournalLineLayout{
    .PhysicalName = "INPLATLI", .TableId = IDTABLEINPLATINGLINES, .DisplayName = "Útvinnslulínur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInPlatingJournalLineClass};
// Built from the same field and key lists as the open lines, so both files change together when a
// column or an index does.
constinit const TzvTableLayout kInPostedPlatingJournalLineLayout{
    .PhysicalName = "INPPLATL", .TableId = IDTABLEINPOSTEDPLATINGLINES, .DisplayName = "Bókaðar útvinnslulínur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInPostedPlatingJournalLineClass};

ZV_TABLE_CLASS(_TTableInPlatingJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableInPostedPlatingJournalLine, k_TTableInPlatingJournalLineClass);

_TTableInPlatingJournalLine::_TTableInPlatingJournalLine(TzvDatabase* database)
    : TzvRecordTable(database, kInPlatingJournalLineLayout) {
  // Index 0 is (HeadId, SequenceNumber), the one that orders the lines within a head.
  SetSeqNumberIndexNumer(0);
}

_TTableInPlatingJournalLine::~_TTableInPlatingJournalLine() = default;

// The posted flag picks the head class, so posted lines look for a posted head. The result is null
// when the master is not a head of this journal.
_TTableInPlatingJournalHead* _TTableInPlatingJournalLine::GetMasterTable() {
  TzvTableClass headClass =
      IsPostedTable ? &k_TTableInPostedPlatingJournalHeadClass : &k_TTableInPlatingJournalHeadClass;
  return dynamic_cast<_TTableInPlatingJournalHead*>(GetMaster(headClass));
}

void _TTableInPlatingJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INPlatingLineObject& o = *fObj;
  // Each field looks up by the name of the register's own key: the field name less "Out"/"In".
  struct Link {
    TzvField* Field;
    int32_t Viewid;
    const char* Key;
    TzvField* RangedOn;
  };
  // When item unit codes are in use, the unit is looked up among those linked to the item and the
  // list is limited to that item. Otherwise the general unit register is used, with no item to
  // range on.
  const bool unitCodes = InItemUnitCodesVisible(db);
  const Link links[] = {
      {o.ItemCodeOut, IDTABLEINITEMS, "ItemCode", nullptr},
      {o.ItemCodeIn, IDTABLEINITEMS, "ItemCode", nullptr},
      {o.WarehouseOut, IDTABLEINITEMWAREHOUSE, "Warehouse", o.ItemCodeOut},
      {o.WarehouseIn, IDTABLEINITEMWAREHOUSE, "Warehouse", o.ItemCodeIn},
      {o.UnitCodeOut, unitCodes ? IDTABLEINITEMUNITCODELINK : IDTABLEINUNITS, "UnitCode", unitCodes ? o.ItemCodeOut : nullptr},
      {o.UnitCodeIn, unitCodes ? IDTABLEINITEMUNITCODELINK : IDTABLEINUNITS, "UnitCode", unitCodes ? o.ItemCodeIn : nullptr},
  };
  for (const Link& l : links) {
    l.Field->Viewid = l.Viewid;
    l.Field->LinkToFieldKey = l.Key;
    // Only some lookups depend on another field: a warehouse is chosen among those of the item on
    // the same side, out or in.
    if (l.RangedOn) {
      l.Field->LinkToField = l.RangedOn;
      l.Field->LinkToFieldRangeIndex = 1;
    }
  }
  for (TzvField* f : {o.QuantityOut, o.QuantityIn, o.TotalQuantityIn, o.TotalBaseQuantityIn, o.QuantityDiff,
                      o.TotalQuantityInPosted, o.TotalBaseQuantityInPosted})
    SetQuantityDecimals(db, f);
  for (TzvField* f : {o.WeightOut, o.WeightIn, o.WeightDiff, o.TotalWeightInPosted}) SetNetWeightDecimals(db, f);
  o.TotalCostOut->Decimals = 5;
  for (TzvField* f : {o.WOPCost, o.WOPCostAmount}) SetCostPriceDecimals(db, f, false);
}

void _TTableInPlatingJournalLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("CostBaseTypeInput", "Cost", ftFloat, 8, nullptr, false, 0, 5);
}

void _TTableInPlatingJournalLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  AssignCostBaseTypeInput();
}

// CostBaseTypeInput is one entry column standing for two stored ones. It shows WOPCostWeight when
// the cost is per weight and WOPCostAmount when it is a bulk amount; with another type it keeps
// its value. DoFieldChange does the reverse and spreads a typed value over the stored fields.
void _TTableInPlatingJournalLine::AssignCostBaseTypeInput() {
  TzvField* input = FieldByNameZv("CostBaseTypeInput");
  if (input == nullptr) return;
  INPlatingLineObject& o = *fObj;
  switch (o.CostBaseType->AsInteger()) {
    case _cbPLLinCostBaseWeight: input->SetAsFloat(o.WOPCostWeight->AsFloat()); break;
    case _cbPLLinCostBaseQuantity: input->SetAsFloat(o.WOPCostAmount->AsFloat()); break;
    default: break;
  }
}

void _TTableInPlatingJournalLine::RefreshLineFields(_BaseHeadTable& head) {
  _BaseLineTable::RefreshLineFields(head);
  // The head supplies defaults for new lines only. A line that already exists keeps its warehouses
  // and its stock transaction model, even if the head or the setting is changed later.
  if (State() != dsInsert) return;
  auto* h = dynamic_cast<_TTableInPlatingJournalHead*>(&head);
  if (h == nullptr) return;
  INPlatingLineObject& o = *fObj;
  o.WarehouseOut->SetAsString(h->Obj().WarehouseOut->AsString());
  o.WarehouseIn->SetAsString(h->Obj().WarehouseIn->AsString());
  o.INTransModel->SetAsInteger(GetDefaultDatabase(*this).GetGeCtrlNumber(kTransModelSetting));
}

// ---- field reactions

void _TTableInPlatingJournalLine::CostPriceOut() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INPlatingLineObject& o = *fObj;
  // An unknown item leaves the old cost price standing. The check is also relied on to place the
  // shared item table on the item, as the fields below are read without a search.
  if (!ItemCodeExists(db, o.ItemCodeOut->AsString(), false)) return;
  TzvTable& item = db.SharedTable(IDTABLEINITEMS);
  // Both values are read before CostPriceByMethod is called, so they do not depend on where that
  // call leaves the shared item table.
  const double costPrice = item.FieldByNameZv("CostPrice")->AsFloat();
  const bool weightless = IsZero(item.FieldByNameZv("NetWeight")->AsFloat());
  o.CostPriceOut->SetAsFloat(CostPriceByMethod(db, o.ItemCodeOut->AsString(), o.WarehouseOut->AsString(), 0,
                                               o.BaseQuantityOut->AsFloat(), costPrice, false));
  // A cost per unit of weight needs a weight: an item without one is costed as a bulk amount.
  if (weightless) o.CostBaseType->SetAsInteger(1);
}

// Converts the entered quantity to base units: 3 boxes of 12 give 36. The cost price is fetched
// again because CostPriceByMethod takes the base quantity as input, so the base quantity has to be
// set first.
void _TTableInPlatingJournalLine::BaseQuantityOut() {
  INPlatingLineObject& o = *fObj;
  o.BaseQuantityOut->SetAsFloat(
      o.QuantityOut->AsFloat() *
      GetInItemUnitCodeQuantity(GetDefaultDatabase(*this), o.ItemCodeOut->AsString(), o.UnitCodeOut->AsString(), 1));
  CostPriceOut();
}

void _TTableInPlatingJournalLine::BaseQuantityIn() {
  INPlatingLineObject& o = *fObj;
  o.BaseQuantityIn->SetAsFloat(
      o.QuantityIn->AsFloat() *
      GetInItemUnitCodeQuantity(GetDefaultDatabase(*this), o.ItemCodeIn->AsString(), o.UnitCodeIn->AsString(), 1));
}

void _TTableInPlatingJournalLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  // Posted lines keep the figures they were posted with; nothing below is recalculated for them.
  if (IsPostedTable) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INPlatingLineObject& o = *fObj;
  auto weightOf = [&db](TzvField* item) { return GetNetWeightPerBaseUnit(db, item->AsString()); };
  TzvField* input = FieldByNameZv("CostBaseTypeInput");

  if (&field == o.ItemCodeOut || &field == o.WarehouseOut) CostPriceOut();
  // A typed weight gives the quantity: 50 at 2 per base unit gives 25. An item without a net
  // weight gives 0, which avoids dividing by zero.
  if (&field == o.WeightOut) {
    const double w = weightOf(o.ItemCodeOut);
    o.QuantityOut->SetAsFloat(IsZero(w) ? 0 : o.WeightOut->AsFloat() / w);
    BaseQuantityOut();
  }
  // The base quantity must be worked out first, because the weight is derived from it: 3 boxes of
  // 12 are 36 base units, and at 2 each the weight is 72.
  if (&field == o.QuantityOut) {
    BaseQuantityOut();
    o.WeightOut->SetAsFloat(o.BaseQuantityOut->AsFloat() * weightOf(o.ItemCodeOut));
  }
  if (&field == o.UnitCodeOut) o.UnitCodeIn->SetAsString(o.UnitCodeOut->AsString());
  if (&field == o.WeightIn) {
    double w = weightOf(o.ItemCodeIn);
    // If the incoming item has no net weight, the outgoing item's weight is used. Only when both
    // are missing does the quantity become 0.
    if (IsZero(w)) w = weightOf(o.ItemCodeOut);
    o.QuantityIn->SetAsFloat(IsZero(w) ? 0 : o.WeightIn->AsFloat() / w);
    BaseQuantityIn();
  }
  if (&field == o.QuantityIn) {
    BaseQuantityIn();
    o.WeightIn->SetAsFloat(o.BaseQuantityIn->AsFloat() * weightOf(o.ItemCodeIn));
  }
  if (&field == o.CostBaseType) AssignCostBaseTypeInput();
  if (input != nullptr && &field == input) {
    // Cleared first so that a figure from an earlier entry does not survive when a division below
    // is skipped or the type matches no case.
    o.WOPCost->SetAsFloat(0);
    o.WOPCostWeight->SetAsFloat(0);
    const double w = weightOf(o.ItemCodeOut);
    const double cost = input->AsFloat();
    const double base = o.BaseQuantityOut->AsFloat();
    switch (o.CostBaseType->AsInteger()) {
      // The typed value is a cost per unit of weight. With 30 typed, a net weight of 2 and a base
      // quantity of 10, the cost per base unit is 60 and the whole amount 600.
      case _cbPLLinCostBaseWeight:
        o.WOPCostWeight->SetAsFloat(cost);
        o.WOPCost->SetAsFloat(cost * w);
        o.WOPCostAmount->SetAsFloat(o.WOPCost->AsFloat() * base);
        break;
      // The typed value is the amount for the whole line and is divided back. 600 over a base
      // quantity of 10 gives 60 per base unit, and over a weight of 20 it gives 30 per unit of
      // weight. A zero quantity or weight leaves its unit cost at 0.
      case _cbPLLinCostBaseQuantity:
        o.WOPCostAmount->SetAsFloat(cost);
        if (!IsZero(base)) o.WOPCost->SetAsFloat(cost / base);
        if (!IsZero(o.WeightOut->AsFloat())) o.WOPCostWeight->SetAsFloat(cost / o.WeightOut->AsFloat());
        break;
      default: break;
    }
    o.TotalCostOut->SetAsFloat(o.CostPriceOut->AsFloat() * base);
  }
  // From here on the code runs after a change to any field of an open line, since nearly every
  // branch above can move one of the inputs. The incoming cost price is the outgoing one plus the
  // processing cost per base unit: 500 and 60 give 560, and 10 units in cost 5600.
  o.CostPriceIn->SetAsFloat(o.CostPriceOut->AsFloat() + o.WOPCost->AsFloat());
  o.TotalCostIn->SetAsFloat(o.CostPriceIn->AsFloat() * o.BaseQuantityIn->AsFloat());
  // What is still at the vendor: the amount out, less what came in earlier (the Total fields) and
  // what is entered now. 100 out, 60 received before and 30 now leaves 10.
  o.WeightDiff->SetAsFloat(o.WeightOut->AsFloat() - (o.TotalWeightIn->AsFloat() + o.WeightIn->AsFloat()));
  o.QuantityDiff->SetAsFloat(o.BaseQuantityOut->AsFloat() -
                             (o.TotalBaseQuantityIn->AsFloat() + o.BaseQuantityIn->AsFloat()));
}

// ---- validation

void _TTableInPlatingJournalLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  // Lines saved while the master is updating are not checked one by one, and posted lines are not
  // checked again.
  if (IsPostedTable || MasterUpdating()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INPlatingLineObject& o = *fObj;
  std::string messages;
  TField* first = nullptr;
  // Keeps the field of the first fault, which is handed to the final throw.
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };

  for (TzvField* date : {o.DateOut, o.DateIn}) {
    // An empty date is passed over here. DateOut is then refused by the next check, while DateIn
    // may stay empty until goods come back.
    const uint32_t d = date->AsDate();
    if (d != 0 && AccountPeriodIdForDate(db, d, false) == 0)
      fail(zvFormatString("Bókhaldtímabil fyrir uppgefna dagsetningu %s er ekki.", {FormattedDate(d)}, 3022711),
           date);
  }
  if (o.DateOut->AsDate() == 0) fail(zvFormatString("Gefa þarf upp bókunardagsetningu.", {}, 3022708), o.DateOut);

  for (TzvField* item : {o.ItemCodeOut, o.ItemCodeIn}) {
    const std::string code = item->AsString();
    if (code.empty())
      fail(zvFormatString("Vörunúmer má ekki vanta", {}, 3000830), item);
    else if (!ItemCodeExists(db, code, false))
      fail(zvFormatString("Vörunúmer er ekki til", {}, 3000831), item);
  }

  const struct {
    TzvField* Item;
    TzvField* Warehouse;
  } pairs[] = {{o.ItemCodeOut, o.WarehouseOut}, {o.ItemCodeIn, o.WarehouseIn}};
  // The two sides are checked separately, since the item and the warehouse may differ between out
  // and in. The item must be registered in the warehouse, not just exist.
  for (const auto& p : pairs) {
    const std::string item = p.Item->AsString(), warehouse = p.Warehouse->AsString();
    if (!WarehouseExists(db, warehouse, false))
      fail(zvFormatString("Birgðageymslu má ekki vanta", {}, 3031153), p.Warehouse);
    else if (!ItemExistsInWarehouse(db, item, warehouse))
      fail(zvFormatString("Vörunúmer %s finnst ekki í birgðageymslu %s", {item, warehouse}, 3031154), p.Item);
  }

  // More may not come in than went out. 100 out with 60 received before and 50 now makes the
  // difference -10, which is refused.
  if (o.QuantityDiff->AsFloat() < 0)
    fail(zvFormatString("Mismunur á magni %s má ekki vera minni en núll.",
                        {FormatNumber(o.BaseQuantityOut->AsFloat(), o.BaseQuantityOut->Decimals, false)}, 3031155),
         o.BaseQuantityIn);

  // Goods may come back on the day they went out. An empty DateIn is not compared.
  const uint32_t dateIn = o.DateIn->AsDate(), dateOut = o.DateOut->AsDate();
  if (dateIn != 0 && dateIn < dateOut)
    fail(zvFormatString("Date in %s can not be less than date out %s.", {FormattedDate(dateIn), FormattedDate(dateOut)},
                        3033336),
         o.DateIn);
  ThrowValidateMessageIfNeeded(messages, first);
}

// ---- the stock row

int32_t _TTableInPlatingJournalLine::OriginType() {
  // The head answers through a virtual method, so a posted head gives its own origin. Without a
  // head the line counts as belonging to an open journal.
  auto* head = dynamic_cast<_TTableInPlatingJournalHead*>(MasterTable());
  return head ? head->INTransOriginType() : _cbInWOPJournal;
}

// The two tables are opened on first use and kept for later lines; one that has been closed in the
// meantime is opened again.
void _TTableInPlatingJournalLine::OpenOwnedTables() {
  if (!fStockTrans || !fStockTrans->Active()) CreateOpenTable(Database(), fStockTrans, &k_TTableINTransClass);
  if (!fItems || !fItems->Active()) CreateOpenTable(Database(), fItems, &k_TTableINItemsClass);
}

void _TTableInPlatingJournalLine::InternalUpdateInTrans(bool deleting, bool fromPostOut) {
  if (IsPostedTable) return;
  INPlatingLineObject& o = *fObj;
  auto* head = dynamic_cast<_TTableInPlatingJournalHead*>(MasterTable());
  // Under a head, a line whose TransferStatus is no longer 0 does not rewrite its stock row.
  // Deleting is exempt, so the rows of such a line can still be removed.
  if (head != nullptr && !deleting && o.TransferStatus->AsInteger() != 0) return;
  // The line's own model says which caller writes the stock row. With _cbPLLinINTrMInput it is the
  // ordinary save (fromPostOut false); with another model it is the call with fromPostOut true.
  // The other caller returns here without touching stock.
  if (!deleting && fromPostOut != (o.INTransModel->AsInteger() != _cbPLLinINTrMInput)) return;

  OpenOwnedTables();
  // The cast holds because OpenOwnedTables opens this table with the stock transaction class.
  auto& trans = static_cast<_TTableINTrans&>(*fStockTrans);
  InTransObject& t = trans.Obj();
  const int32_t origin = OriginType();
  const int32_t lineId = o.LineId->AsInteger();
  trans.SetIndexNumber(_TTableINTrans::kByOriginHeadIdSequenceNumber);

  if (deleting) {
    // Every row of the line goes, whatever its sequence number and whether or not its own row
    // (sequence 0) is still there; only that one counts out for processing.
    trans.SetRange({Variant(origin), Variant(lineId)});
    {
      // The range is lifted through an exit action and not by a plain call after the loop, so that
      // it is also cancelled when an update or a delete throws.
      TzvTableState restore;
      restore.OnExit([&] { trans.CancelRange(); });
      // Each pass goes back to First: the deleted row has left the range, so the first row is then
      // the next one to remove. The warehouse figure is updated before the delete because it reads
      // the row's fields, and the stored quantity is negative, so adding it lowers the figure.
      for (trans.First(); !trans.Eof(); trans.First()) {
        if (t.SequenceNumber->AsInteger() == 0)
          trans.UpdateWarehouseTableForQuantityType(t.ItemCode->AsString(), t.Warehouse->AsString(),
                                                    _TTableINTrans::kExpectedOutProcessing, t.Quantity->AsFloat());
        trans.Delete();
      }
    }
    return;
  }

  const std::string item = o.ItemCodeOut->AsString(), warehouse = o.WarehouseOut->AsString();
  const double baseQuantity = o.BaseQuantityOut->AsFloat();
  // Sequence 0 is the line's own row. Finding it makes this an edit; otherwise a row is inserted.
  // Either way the warehouse figure is moved by the change before the row's fields are
  // overwritten.
  if (trans.Findkey({Variant(origin), Variant(lineId), Variant(0)})) {
    trans.Edit();
    // The stored quantity is negative: the row holds what is out for processing now.
    const double stored = t.Quantity->AsFloat();
    // Saved before the assignments below replace them, as they tell where the old amount was
    // counted.
    const std::string oldItem = t.ItemCode->AsString(), oldWarehouse = t.Warehouse->AsString();
    if (oldItem == item && oldWarehouse == warehouse) {
      // stored is negative, so the sum is the net change: 10 stored as -10 and now 15 moves the
      // figure by +5, and an unchanged quantity moves it by 0.
      trans.UpdateWarehouseTableForQuantityType(item, warehouse, _TTableINTrans::kExpectedOutProcessing, stored + baseQuantity);
    } else {
      // A line moved to another item or warehouse takes its amount back from the old pair first.
      trans.UpdateWarehouseTableForQuantityType(oldItem, oldWarehouse, _TTableINTrans::kExpectedOutProcessing, stored);
      trans.UpdateWarehouseTableForQuantityType(item, warehouse, _TTableINTrans::kExpectedOutProcessing, baseQuantity);
    }
  } else {
    trans.Insert();
    trans.UpdateWarehouseTableForQuantityType(item, warehouse, _TTableINTrans::kExpectedOutProcessing, baseQuantity);
  }
  t.Origin->SetAsInteger(origin);
  // The stock row's HeadId holds the line's LineId, not the number of the journal head. The delete
  // range and the search above depend on this.
  t.HeadId->SetAsInteger(lineId);
  t.SequenceNumber->SetAsInteger(0);
  t.ItemCode->SetAsString(item);
  t.Warehouse->SetAsString(warehouse);
  t.JournalDate->SetAsDate(o.DateOut->AsDate());
  if (head != nullptr) t.Vendor->SetAsString(head->Obj().Vendor->AsString());
  t.Voucher->SetAsString("");
  t.TransactionCode->SetAsInteger(_cbInventory);
  t.JournalHType->SetAsInteger(_cbJournalManual);
  // Quantity, weight and number of packages are negative because the goods leave the warehouse.
  // The cost amount takes its sign from the quantity: 15 units at 500 give -7500.
  t.Quantity->SetAsFloat(-baseQuantity);
  t.NetWeight->SetAsFloat(-o.WeightOut->AsFloat());
  t.NumberOfPackages->SetAsFloat(-o.QuantityOut->AsFloat());
  t.CostPrice->SetAsFloat(o.CostPriceOut->AsFloat());
  t.CostAmount->SetAsFloat(t.CostPrice->AsFloat() * t.Quantity->AsFloat());
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  // The quantity is in base units, so the row takes its unit from the item card and the unit
  // entered on the line goes to INPUnitCode. If the item is not found, neither field is assigned.
  if (fItems->Findkey({Variant(item)})) {
    t.UnitCode->SetAsString(fItems->FieldByNameZv("UnitCode")->AsString());
    t.INPUnitCode->SetAsString(o.UnitCodeOut->AsString());
  }
  if (head != nullptr) {
    t.Text->SetAsString(head->Obj().VName->AsString());
    t.Reference->SetAsString(head->Obj().BulkCode->AsString());
  }
  trans.Post();
}

// ---- post and delete

void _TTableInPlatingJournalLine::InternalPost() {
  // A posted line is only stored; it draws no number and writes no stock row here.
  if (IsPostedTable) {
    TzvRecordTable::InternalPost();
    return;
  }
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INPlatingLineObject& o = *fObj;
  // Taken before the base post, so the later test on the head does not depend on the state the
  // post leaves behind.
  const bool inserting = State() == dsInsert;
  RunInTransaction(Database(), [&] {
    // The line's stock rows are keyed on its LineId: each new line gets a number of its own, so
    // that no two lines share (and overwrite or delete) one stock row.
    if (inserting) o.LineId->SetAsInteger(GetNextGeNumbersByKey(db, kLineIdSeries, "Útvinnslulínur"));
    // The order matters: LineId is set before this so that it is stored with the line, and the
    // stock row written next is keyed on it.
    TzvRecordTable::InternalPost();
    InternalUpdateInTrans(false, false);
    _TTableInPlatingJournalHead* head = dynamic_cast<_TTableInPlatingJournalHead*>(MasterTable());
    // A new line puts a head whose status is not _cbPLHeadTrOpen back to 0. This is skipped while
    // the head reports that it is updating its details, so that it is not edited from within its
    // own update.
    if (inserting && head != nullptr && !head->UpdatingDetail() &&
        head->Obj().TransferStatus->AsInteger() != _cbPLHeadTrOpen) {
      head->EditFromLine();
      head->Obj().TransferStatus->SetAsInteger(0);
      head->PostFromLine();
    }
  });
}

void _TTableInPlatingJournalLine::InternalDelete() {
  if (IsPostedTable) {
    TzvRecordTable::InternalDelete();
    return;
  }
  RunInTransaction(Database(), [&] {
    // The stock rows go first, while the line is still the current record and its LineId can be
    // read. If a later step fails, the transaction covers both deletes.
    InternalUpdateInTrans(true, false);
    TzvRecordTable::InternalDelete();
  });
}

_TTableInPostedPlatingJournalLine::_TTableInPostedPlatingJournalLine(TzvDatabase* database)
    : _TTableInPlatingJournalLine(database) {
  // The base constructor has chosen the open layout, so it is replaced here. IsPostedTable then
  // turns off the recalculation, the validation and the stock rows, and makes GetMasterTable look
  // for a posted head.
  UseLayout(kInPostedPlatingJournalLineLayout);
  SetTableDefFileName("INPLATLI");
  IsPostedTable = true;
}

}  // namespace zv
