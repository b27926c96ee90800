/*
 * Keeps the stock figures of each variation in step with its transactions, and fills the look-up
 * columns shown beside them. Posting or deleting a row reads its amounts into an Effect, Apply
 * picks the figures its TransType touches, and UpdateWarehouse adds them to the variation's row in
 * the warehouse, in one transaction with the row itself. For display, DoOnLookupfields reads the
 * stock transaction or the document line behind the row, then the variation's current stock. Both
 * paths get the warehouse row from ItemWarehouseRowId, which also opens the stock tables they
 * share.
 */
#include "tables/in/variation_trans.h"

#include <cstring>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/head_line_base.h"
#include "tables/base/lock_until_commit.h"
#include "tables/in/in_ports.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

namespace {


// DoCreateCalcFields and SetUseCalcFields both walk the list of these, so a column added there is
// created and switched without further code. ComboKey is 0 for a column that is not a combo.
struct LookupColumn {
  const char* Name;
  const char* Label;
  int TextNumber;
  TFieldType Type;
  int Size;
  int ComboKey;
};
const LookupColumn kLookupColumns[] = {
    {"LookupDate", "Dagsetning", 3021261, ftDate, 4, 0},
    {"LookupItemCode", "Vörunúmer", 3021262, ftString, 21, 0},
    {"LookupDescription", "Lýsing", 3021263, ftString, 31, 0},
    {"LookupWarehouse", "Birgðageymsla", 3021264, ftString, 5, 0},
    {"LookupTransType", "Tegund hreyfingar", 3021265, ftInteger, 4, kComboKeyInVariatinTransType},
    {"LookupOrigin", "Uppruni", 3021266, ftInteger, 4, kComboKeyOrigin},
    {"LookupPurchasePrice", "Innkaupsverð", 3021267, ftFloat, 8, 0},
    {"LookupCostPrice", "Kostn.verð", 3021268, ftFloat, 8, 0},
    {"LookupCostAmount", "Kostn.upphæð", 3021269, ftFloat, 8, 0},
    {"LookupSalesAmount", "Söluupphæð", 3021270, ftFloat, 8, 0},
    {"LookupInventOnHand", "Magn á lager", 3021271, ftFloat, 8, 0},
};

// The line identifier a head/line document keeps in its line's fixed filler.
int32_t FixedSeqNumber(TzvTable& lines) {
  return static_cast<int32_t>(LineFixedSeqNumberOf(lines.FieldByNameZv("FixedFiller")));
}

}  // namespace

ZV_TABLE_CLASS(_TTableINVariationTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINVariationItemWareHouse, kTzvTableClass);

_TTableINVariationItemWareHouse::_TTableINVariationItemWareHouse(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationItemWareHouseLayout) {}

_TTableINVariationTrans::_TTableINVariationTrans(TzvDatabase* database)
    : TzvRecordTable(database, kINVariationTransLayout) {}

// Defaulted here, where the includes make the owned table types complete, as unique_ptr needs in
// order to delete them.
_TTableINVariationTrans::~_TTableINVariationTrans() = default;

// The filter reads Quantity through the record object and accepts rows where it is not zero.
// Switching it off clears the filter handler altogether and does not bring back an earlier one.
void _TTableINVariationTrans::SetFilterZeroOut(bool value) {
  fFilterZeroOut = value;
  if (value)
    SetOnFilterRecord([this](TDataSet&, bool& accept) { accept = NotZero(Obj().Quantity->AsFloat()); });
  else
    SetOnFilterRecord(nullptr);
}

void _TTableINVariationTrans::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const LookupColumn& c : kLookupColumns)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), c.Type, c.Size, nullptr, false, c.ComboKey, 0);
}

void _TTableINVariationTrans::SetUseCalcFields(bool value) {
  fUseCalcFields = value;
  // LookupOrigin is passed over and keeps its active state whatever the value. It is still not
  // filled while the flag is off, because DoOnLookupfields returns before reaching it.
  for (const LookupColumn& c : kLookupColumns)
    if (std::strcmp(c.Name, "LookupOrigin") != 0)
      if (TzvField* f = FieldByNameZv(c.Name)) f->SetActive(value);
}

// Opens the two tables on first use and leaves them with the caller for the next call. On success
// heads stands on the document and lines on the wanted line, with the range still set, so the
// caller can read both directly.
bool ReadVariationDocumentLine(TzvDatabase* database, std::unique_ptr<TzvTable>& heads, int32_t headTable,
                               std::unique_ptr<TzvTable>& lines, int32_t lineTable, int32_t headRecordId,
                               int32_t lineId) {
  if (!heads || !heads->Active()) CreateOpenTable(database, heads, headTable);
  if (!lines || !lines->Active()) CreateOpenTable(database, lines, lineTable);
  heads->SetIndexNumber(_BaseHeadTable::kByRecordId);
  if (!heads->Findkey({Variant(headRecordId)})) return false;
  lines->SetIndexNumber(_BaseLineTable::kByHeadIdSequenceNumber);
  lines->SetRange({Variant(headRecordId)});
  // The wanted identifier sits inside the line's filler, which the index does not cover, so the
  // document's lines are read one by one until it matches. It is not the SequenceNumber the range
  // is ordered by.
  for (lines->First(); !lines->Eof(); lines->Next())
    if (FixedSeqNumber(*lines) == lineId) return true;
  lines->CancelRange();
  return false;
}

void _TTableINVariationTrans::FillFromStockTransaction() {
  if (!fLookupStock || !fLookupStock->Active()) CreateOpenTable(Database(), fLookupStock, IDTABLEINTRANSACTIONS);
  TzvTable& t = *fLookupStock;
  t.SetIndexNumber(_TTableINTrans::kByRecordId);
  // For these rows MasterTableRecId is the record id of the stock transaction. If that transaction
  // is missing, the look-up columns stay as they were.
  if (!t.Findkey({Variant(Obj().MasterTableRecId->AsInteger())})) return;
  auto text = [&](const char* to, const char* from) { Lookup(to)->SetAsString(t.FieldByNameZv(from)->AsString()); };
  auto amount = [&](const char* to, const char* from) { Lookup(to)->SetAsFloat(t.FieldByNameZv(from)->AsFloat()); };
  Lookup("LookupOrigin")->SetAsInteger(t.FieldByNameZv("Origin")->AsInteger());
  Lookup("LookupDate")->SetAsDate(t.FieldByNameZv("JournalDate")->AsDate());
  text("LookupItemCode", "ItemCode");
  text("LookupDescription", "Text");
  text("LookupWarehouse", "Warehouse");
  amount("LookupPurchasePrice", "PurchasePrice");
  amount("LookupCostPrice", "CostPrice");
  amount("LookupCostAmount", "CostAmount");
  amount("LookupSalesAmount", "SalesAmount");
}

void _TTableINVariationTrans::FillFromDocument() {
  // The readers are made once, on the first row that needs them, and kept for later rows.
  if (fSources.empty())
    for (const TVariationMoveSourcePort* port :
         {&gSalesVariationMoveSource, &gStockJournalVariationMoveSource, &gPurchaseVariationMoveSource})
      fSources.push_back((*port)(Database()));
  INVariationTransObject& o = Obj();
  TVariationMoveSource source;
  // Sales is asked first, then the stock journal, then purchases; the first reader that answers
  // true ends the search.
  for (const std::unique_ptr<TVariationMoveSourceReader>& reader : fSources)
    if (reader->Read(o.MasterTableId->AsInteger(), o.MasterTableRecId->AsInteger(), o.MasterTableLineId->AsInteger(),
                     source))
      break;
  // Kind and origin are optional values set ahead of the LineFound test, so a row can show them
  // even when its document line was not found.
  if (source.TransType) Lookup("LookupTransType")->SetAsInteger(*source.TransType);
  if (source.Origin) Lookup("LookupOrigin")->SetAsInteger(*source.Origin);
  if (!source.LineFound) return;
  Lookup("LookupDate")->SetAsDate(source.Date);
  Lookup("LookupItemCode")->SetAsString(source.ItemCode);
  Lookup("LookupDescription")->SetAsString(source.Description);
  Lookup("LookupWarehouse")->SetAsString(source.Warehouse);
  Lookup("LookupPurchasePrice")->SetAsFloat(source.PurchasePrice);
  Lookup("LookupCostPrice")->SetAsFloat(source.CostPrice);
  Lookup("LookupCostAmount")->SetAsFloat(source.CostAmount);
  Lookup("LookupSalesAmount")->SetAsFloat(source.SalesAmount);
}

void _TTableINVariationTrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (!fUseCalcFields) return;
  INVariationTransObject& o = Obj();
  // Stands as the origin when neither source below supplies one.
  Lookup("LookupOrigin")->SetAsInteger(_cbNOT_USED);
  if (o.MasterTableId->AsInteger() == IDTABLEINTRANSACTIONS) {
    Lookup("LookupTransType")->SetAsInteger(_invTransTypeInTransaction);
    FillFromStockTransaction();
  } else {
    FillFromDocument();
  }
  const std::string item = Lookup("LookupItemCode")->AsString();
  const std::string warehouse = Lookup("LookupWarehouse")->AsString();
  // Without both codes there is no warehouse row to look for, and ItemWarehouseRowId would throw.
  if (item.empty() || warehouse.empty()) return;
  // Has to come before fVariationStock is used, since this call creates and opens that table. An
  // item with no row in the warehouse raises an exception here.
  const int32_t rowId = ItemWarehouseRowId(item, warehouse);
  _TTableINVariationItemWareHouse& vs = *fVariationStock;
  vs.SetIndexNumber(_TTableINVariationItemWareHouse::kByItemWareHouseRecordIdSubGroup1SubGroup2);
  // The key is the warehouse row plus all four sub-groups. The figure shown is the variation's
  // stock as it is now, not the InventOnHand stored in the transaction.
  if (vs.Findkey({Variant(rowId), Variant(o.SubGroup1->AsString()), Variant(o.SubGroup2->AsString()),
                  Variant(o.SubGroup3->AsString()), Variant(o.SubGroup4->AsString())}))
    Lookup("LookupInventOnHand")->SetAsFloat(vs.Obj().Quantity->AsFloat());
}

// Both tables use this table's own database, so that their changes fall within the transaction
// that InternalPost and InternalDelete run there.
void _TTableINVariationTrans::OpenStockTables() {
  if (!fItemWarehouse) fItemWarehouse = std::make_unique<_TTableInItemWarehouse>(Database());
  if (!fItemWarehouse->Active()) fItemWarehouse->Open();
  if (!fVariationStock) fVariationStock = std::make_unique<_TTableINVariationItemWareHouse>(Database());
  if (!fVariationStock->Active()) fVariationStock->Open();
}

int32_t _TTableINVariationTrans::ItemWarehouseRowId(const std::string& itemCode, const std::string& warehouse,
                                                   bool hold) {
  OpenStockTables();
  _TTableInItemWarehouse& wh = *fItemWarehouse;
  InItemWarehouseObject& row = wh.Obj();
  wh.SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  // Only item and warehouse are given, so if several rows differ by sub-group, the first in index
  // order stands for them all.
  wh.SetRange({Variant(itemCode), Variant(warehouse)});
  wh.First();
  const bool found = !wh.Eof();
  const int32_t rowId = found ? row.RecordId->AsInteger() : 0;
  // The id and the full key are copied while the row is still current, before the range is
  // cancelled. The lock needs all six parts to find this same row again.
  std::vector<Variant> key;
  if (found)
    for (TzvField* f : {row.ItemCode, row.Warehouse, row.SubGroup1, row.SubGroup2, row.SubGroup3, row.SubGroup4})
      key.emplace_back(f->AsString());
  wh.CancelRange();
  if (found && hold) (void)FindkeyLockedUntilTransactionEnds(wh, key);
  // Throws instead of returning, so a caller never receives the 0 set above for a missing row.
  if (!found)
    throw Exception(zvFormatString("Vörunúmer \"%s\" í ", {itemCode}, 3021392) +
                    notexistsText(zvFormatString("birgðageymslu", {}, 3021393), warehouse));
  return rowId;
}

// Reads through the field objects, so the table's state decides which values come back:
// InternalPost calls it once normally and once in dsOldValue. The result holds copies, which
// outlast the change of state.
_TTableINVariationTrans::Effect _TTableINVariationTrans::CurrentEffect() {
  INVariationTransObject& o = Obj();
  Effect e;
  e.TransType = o.TransType->AsInteger();
  e.Quantity = o.Quantity->AsFloat();
  e.NumberOfPackages = o.NumberOfPackages->AsFloat();
  e.NetWeight = o.NetWeight->AsFloat();
  e.ItemCode = o.ItemCode->AsString();
  e.Warehouse = o.Warehouse->AsString();
  TzvField* groups[4] = {o.SubGroup1, o.SubGroup2, o.SubGroup3, o.SubGroup4};
  for (int i = 0; i < 4; ++i) e.SubGroups[i] = groups[i]->AsString();
  return e;
}

void _TTableINVariationTrans::UpdateWarehouse(const Effect& e, double quantity, double backOrders, double packages,
                                              double weight, bool poJournal) {
  // With nothing to add, no warehouse row is locked and no variation row is made. Purchase journal
  // rows skip this test and go on even with a quantity of 0.
  if (!poJournal && IsZero(quantity) && IsZero(backOrders) && IsZero(packages) && IsZero(weight)) return;
  // The item's row in the warehouse, which every variation row there names, is held until the
  // transaction ends, as a stock move holds it: of two users moving one variation at once the later
  // adds to the figure the first committed, and a variation row they both make is made once (before,
  // the later user was refused, or met the unique key's raw status).
  const int32_t rowId = ItemWarehouseRowId(e.ItemCode, e.Warehouse, true);
  _TTableINVariationItemWareHouse& vs = *fVariationStock;
  INVariationItemWareHouseObject& v = vs.Obj();
  vs.SetIndexNumber(_TTableINVariationItemWareHouse::kByItemWareHouseRecordIdSubGroup1SubGroup2);
  const std::vector<Variant> key{Variant(rowId), Variant(e.SubGroups[0]), Variant(e.SubGroups[1]),
                                 Variant(e.SubGroups[2]), Variant(e.SubGroups[3])};
  // Adds to the current figures and posts, so the table must already be in edit or insert state.
  // For a purchase journal, quantity goes to QuantityInPoJournals and the other amounts are not
  // used.
  auto add = [&] {
    if (poJournal) {
      v.QuantityInPoJournals->SetAsFloat(v.QuantityInPoJournals->AsFloat() + quantity);
    } else {
      v.Quantity->SetAsFloat(v.Quantity->AsFloat() + quantity);
      v.QuantityOnBackOrders->SetAsFloat(v.QuantityOnBackOrders->AsFloat() + backOrders);
      v.NumberOfPackages->SetAsFloat(v.NumberOfPackages->AsFloat() + packages);
      v.NetWeight->SetAsFloat(v.NetWeight->AsFloat() + weight);
    }
    vs.Post();
  };
  // Warehouse row 57 with sub-groups RED and XL gives "57/RED/XL//", the two empty groups still
  // leaving their slashes. Upper case makes spellings that differ only in case share one lock.
  std::string lockKey = std::to_string(rowId);
  for (const std::string& g : e.SubGroups) lockKey += "/" + ISLUppercaseString(BOff(g));
  // The first callback updates an existing row and returns false when there is none; the second
  // then makes it.
  FindOrMakeUnderKeyLock(
      vs, lockKey,
      [&] {
        if (!vs.Findkey(key)) return false;
        vs.Edit();
        add();
        return true;
      },
      [&] {
        vs.Insert();
        // The key fields are filled in before add(), because add() ends with Post.
        v.ItemWareHouseRecordId->SetAsInteger(rowId);
        v.SubGroup1->SetAsString(e.SubGroups[0]);
        v.SubGroup2->SetAsString(e.SubGroups[1]);
        v.SubGroup3->SetAsString(e.SubGroups[2]);
        v.SubGroup4->SetAsString(e.SubGroups[3]);
        add();
      });
}

// A sign of 1 books the effect and -1 takes it back: undoing a stock transaction of 5 adds -5.
// Back orders and purchase journals move one figure each, a stock transaction moves quantity,
// packages and weight, and other kinds move nothing.
void _TTableINVariationTrans::Apply(const Effect& e, double sign) {
  switch (e.TransType) {
    case _invTransTypeSoBackorder: UpdateWarehouse(e, 0, sign * e.Quantity, 0, 0, false); break;
    case _invTransTypePOJournal: UpdateWarehouse(e, sign * e.Quantity, 0, 0, 0, true); break;
    case _invTransTypeInTransaction:
      UpdateWarehouse(e, sign * e.Quantity, 0, sign * e.NumberOfPackages, sign * e.NetWeight, false);
      break;
    default: break;
  }
}

void _TTableINVariationTrans::InternalPost() {
  RunInTransaction(Database(), [&] {
    const Effect now = CurrentEffect();
    // A new row has no earlier effect to set off, so its amounts are booked whole; fix mode does
    // the same for an edited row.
    if (State() != dsEdit || InFixMode) {
      if (!PostedTableinvolved) Apply(now, 1);
    } else {
      // In this state the fields return the values from before the edit. The inner block ends
      // right after the read, so the guard restores the real state before anything is compared or
      // posted, also when the read throws.
      TDataSetState saved = SetTempState(dsOldValue);
      Effect old;
      {
        TzvTableState restore;
        restore.OnExit([&] { RestoreState(saved); });
        old = CurrentEffect();
      }
      // Only EditInFixMode lets the kind of an existing row change; the edit is otherwise refused
      // before any stock is touched.
      if (!EditInFixMode && old.TransType != now.TransType)
        throw EzvDatabaseError(
            zvFormatString("Can not change TransType in edit mode for table \"%s\".", {TableName()}, 0),
            dberr::FieldError);
      if (!PostedTableinvolved) {
        // The same kind, item, warehouse and four sub-groups mean that both versions count in the
        // same variation row.
        bool sameRow = old.TransType == now.TransType && StringMin(old.ItemCode, now.ItemCode) == 0 &&
                       StringMin(old.Warehouse, now.Warehouse) == 0;
        for (int i = 0; i < 4; ++i) sameRow = sameRow && StringMin(old.SubGroups[i], now.SubGroups[i]) == 0;
        if (sameRow) {
          // Only the difference is booked, in a single update: changing the quantity from 10 to 7
          // adds -3.
          Effect delta = now;
          delta.Quantity -= old.Quantity;
          delta.NumberOfPackages -= old.NumberOfPackages;
          delta.NetWeight -= old.NetWeight;
          Apply(delta, 1);
        } else {
          // Another variation, warehouse or kind: the old row gives its amounts back whole.
          Apply(old, -1);
          // Moving a quantity of 10 from RED to BLUE takes 10 from RED's row and adds 10 to
          // BLUE's.
          Apply(now, 1);
        }
      }
    }
    // The row is written after the stock, so if the item has no row in the warehouse, the
    // exception comes before the transaction row is posted.
    TzvRecordTable::InternalPost();
  });
}

void _TTableINVariationTrans::InternalDelete() {
  RunInTransaction(Database(), [&] {
    // The effect is read and taken back while the row is still current, ahead of the delete.
    // Nothing is taken back in fix mode or with PostedTableinvolved set.
    if (!PostedTableinvolved && !InFixMode) Apply(CurrentEffect(), -1);
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
