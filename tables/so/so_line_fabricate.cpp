// Production at sale: a sales line of an item whose bill of materials is made when sold consumes
// the bill's components through the produced-items table ("INBMFITM") under a production number of
// its own (counter 30), kept in the line's FabricationNumber. The line's post makes, rescales or
// replaces its production, its delete removes it, and the document services copy it to another
// line or point it at the line's posted copy.
#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/number_series.h"
#include "tables/in/bom_fabricate.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

constexpr int32_t kFabricationCounter = 30;
constexpr int32_t kSettingBatchToFabrication = 24687;  // "IN-BATCHFROMBOMTOFABITEMS"

// Outside an edit, or when the field's number falls outside the old values, this answers with the
// current value, so Differs then finds no change.
Variant OldValue(TzvTable& table, TzvField* field) {
  if (table.State() != dsEdit) return field->AsVariant();
  const std::vector<Variant> old = table.OldFieldValues();
  const int n = table.FieldNumber(*field);
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : field->AsVariant();
}

bool Differs(TzvTable& table, TzvField* field) {
  return OldValue(table, field).ToString() != field->AsVariant().ToString();
}

// A warehouse of blanks only counts as not filled in, which makes the callers fall back on the
// line's own warehouse.
bool HoldsText(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

// Sales types that take the produced item into stock: invoices and project invoices.
bool TakesProducedItemIn(int32_t salesType) { return salesType == _cbSOSalesOrder || salesType == _cbSOProject; }

}  // namespace

_TTableInBOMFabricateItems& _TTableSoLine::FabricateItems() {
  return OpenCompanion(fFabricateTable, [&] { return std::make_unique<_TTableInBOMFabricateItems>(Database()); });
}

// Throws when the item has no bill. The result is the companion table's own record and not a copy,
// so it follows that table when the table is moved.
InBOMHeadObject& _TTableSoLine::FindBill() {
  OpenBomTables();
  fBomHeadTable->SetIndexNumber(_TTableInBOMHead::kByItemCode);
  const std::string item = Obj().ItemCode->AsString();
  if (!fBomHeadTable->Findkey({Variant(item)}))
    throw Exception(zvFormatString("Finn ekki uppskrift fyrir vörunúmer \"%s\".", {item}, 3004503));
  return fBomHeadTable->Obj();
}

// Comparing the codes keeps the answer from coming from an item record that is not the line's
// item.
bool _TTableSoLine::IsBomItem() {
  const std::string item = Obj().ItemCode->AsString();
  if (item.empty()) return false;
  InItemObject& it = GetInitemsobj();
  return StringMin(it.ItemCode->AsString(), item) == 0 && it.ItemClass->AsInteger() == _cbBOMItem;
}

// Turns the sold quantity into runs of the bill: 10 sold of a bill that produces 4 gives 2.5. With
// no produced amount the quantity is used as it is, which also avoids dividing by zero.
double _TTableSoLine::ProducedQuantity(InBOMHeadObject& bill) {
  const double produced = bill.AmountProduced->AsFloat();
  const double quantity = Obj().Quantity->AsFloat();
  return IsZero(produced) ? quantity : quantity / produced;
}

// Does nothing unless the setting is 1. The batch is taken off rows again when state ends, so that
// later work through the same table does not carry this line's batch. For that reason rows must
// outlive state.
void _TTableSoLine::GiveBatch(TzvTableState& state, _TTableInBOMFabricateItems& rows) {
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(kSettingBatchToFabrication) != 1) return;
  rows.SetBatchNumberInfo(Obj().BatchNumber->AsString(), static_cast<uint32_t>(Obj().BatchExpiryDate->AsInteger()));
  state.OnExit([&rows] { rows.SetBatchNumberInfo("", 0); });
}

// An insert goes straight to MakeProduction. An edit first compares the old values with the new
// ones and then leaves the production alone, removes it, rescales it, or removes it and goes on to
// make another.
void _TTableSoLine::InternalFabricate() {
  if (IsPostedTable) return;
  SOLineObject& o = Obj();
  if (State() == dsEdit) {
    // An item that is not a bill item loses its number here, so the comparison below sees the old
    // number against 0 and the old production is deleted.
    if (!IsBomItem()) AssignValueNoChangeEvent(o.FabricationNumber, Variant(0));
    bool changed = false;
    for (TzvField* f : {o.FabricationNumber, o.ItemCode, o.SalesType, o.HeadId, o.SequenceNumber, o.InvoiceDate,
                        o.Warehouse, o.Quantity})
      changed = changed || Differs(*this, f);
    if (!changed) return;
    const int32_t oldNumber = static_cast<int32_t>(OldValue(*this, o.FabricationNumber).ToInt64());
    const int32_t number = o.FabricationNumber->AsInteger();
    // The production's rows carry the head and line number the line had before this edit, so
    // DeleteProduction must be given the old values; after a move the new ones would match no row.
    const int32_t oldHead = static_cast<int32_t>(OldValue(*this, o.HeadId).ToInt64());
    const int32_t oldSeq = static_cast<int32_t>(OldValue(*this, o.SequenceNumber).ToInt64());
    if (oldNumber != 0 && number == 0) {
      DeleteProduction(oldNumber, oldHead, oldSeq);
    } else if (oldNumber != 0) {
      // The production stays only while it is the same sale of the same item from the same place;
      // otherwise it goes and a new one is made, so no component is taken twice.
      bool moved = false;
      for (TzvField* f : {o.ItemCode, o.SalesType, o.HeadId, o.SequenceNumber, o.Warehouse})
        moved = moved || Differs(*this, f);
      const double oldQuantity = OldValue(*this, o.Quantity).ToDouble();
      if (moved) {
        DeleteProduction(oldNumber, oldHead, oldSeq);
      } else if (Differs(*this, o.Quantity) || Differs(*this, o.InvoiceDate)) {
        // Going from 5 to 0 only removes the production. Going from 0 to 5 gives nothing to divide
        // by, so it falls through to MakeProduction and a new number. Going from 10 to 15 scales
        // the existing rows by 1.5, and a changed date alone runs with factor 1.
        if (IsZero(o.Quantity->AsFloat())) {
          DeleteProduction(oldNumber, oldHead, oldSeq);
          return;
        }
        if (!IsZero(oldQuantity)) {
          ReFabricate(o.Quantity->AsFloat() / oldQuantity);
          return;
        }
      }
    }
  }
  MakeProduction();
}

// The conditions that leave a line without production are tested before a number is drawn from the
// counter. Each bill line then becomes a row numbered from 1, the produced item becomes row 0 for
// the types that stock it, and the summed cost goes to the item and the line. fFabricating keeps a
// line post made inside ReFabricate or FabricateFromNumber from making a second production.
void _TTableSoLine::MakeProduction() {
  if (fSkipFabricateOnPost || fFabricating || !IsBomItem()) return;
  SOLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InBOMHeadObject& bill = FindBill();
  if (bill.BOMType->AsInteger() != _cbInProduceItem) return;
  const double q = ProducedQuantity(bill);
  if (IsZero(q)) return;
  _TTableInBOMFabricateItems& rows = FabricateItems();
  TzvTableState state;
  state.Switch(rows.AllowNegativeInventory, fAllowNegativeInventory);
  GiveBatch(state, rows);
  const uint32_t date = static_cast<uint32_t>(o.InvoiceDate->AsInteger());
  rows.TransActionDate = date;
  int32_t salesType = o.SalesType->AsInteger();
  // From here on the sale counts as a sales order: its rows carry that type, and
  // TakesProducedItemIn lets the produced item into stock.
  if (salesType == _cbSOzvPosInvoice) salesType = _cbSOSalesOrder;
  const auto type = static_cast<TComboBox_SalesType>(salesType);
  const int32_t number = GetNextGeNumbers(db, kFabricationCounter);
  AssignValueNoChangeEvent(o.FabricationNumber, Variant(number));
  // Kept as strings of their own, because bill refers to the record of a companion table and not
  // to a copy.
  const std::string billItem = bill.ItemCode->AsString();
  const std::string billNumber = bill.Number->AsString();
  const std::string billWarehouse = bill.Warehouse->AsString();
  const double billQuantity = q;
  double total = 0;
  {
    TzvTableState lineState(*fBomLineTable);
    lineState.Index(_TTableInBOMLine::kByHeadIdSequenceNumber)
        .Range({bill.RecordId->AsVariant()}, {bill.RecordId->AsVariant()});
    int32_t n = 0;
    for (fBomLineTable->First(); !fBomLineTable->Eof(); fBomLineTable->Next()) {
      InBOMLineObject& component = fBomLineTable->Obj();
      ++n;
      const std::string warehouse =
          HoldsText(component.Warehouse->AsString()) ? component.Warehouse->AsString() : o.Warehouse->AsString();
      // Selling 3 of an item whose bill line has quantity 2 validates 6 and then books -6, the
      // minus sign marking stock that goes out.
      const double quantity = o.Quantity->AsFloat() * component.Quantity->AsFloat();
      rows.ValidateLine(type, _cbInProduceOnHandItem, component.ItemCode->AsString(), warehouse, billNumber, quantity);
      double cost = 0;
      rows.MakeFabricateItems(type, billItem, component.ItemCode->AsString(), number, n, o.HeadId->AsInteger(),
                              o.SequenceNumber->AsInteger(), date, warehouse, o.Reference->AsString(), -quantity, cost,
                              0, false, 0);
      total += cost;
    }
  }
  // The earlier test on q rules out a division by zero. Only the size of the cost matters here: a
  // total of -600 over 3 gives a cost price of 200.
  WriteItemCostPrice(billItem, std::fabs(total / billQuantity));
  if (TakesProducedItemIn(salesType)) {
    double cost = total;
    // Sequence 0 is kept for the produced item, since the components count from 1. ReFabricate,
    // FabricateFromNumber and DeleteProducedItemTrans rely on that to tell the two apart.
    rows.MakeFabricateItems(type, billItem, billItem, number, 0, o.HeadId->AsInteger(), o.SequenceNumber->AsInteger(),
                            date, HoldsText(billWarehouse) ? billWarehouse : o.Warehouse->AsString(), "", billQuantity,
                            cost, 0, false, 0);
  }
  TakeProductionCost(rows, number);
}

// The item's cost price goes through an items table of its own opened for writing: the line's
// item companion is read-only unless locations may be changed (setting 17467), and a write there
// would undo every sale of the item.
void _TTableSoLine::WriteItemCostPrice(const std::string& itemCode, double costPrice) {
  _TTableINItems items(Database());
  items.Open();
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  // An item that is not found is passed over without an error, and the sale goes on.
  if (!items.Findkey({Variant(itemCode)})) return;
  items.Edit();
  items.Obj().CostPrice->SetAsFloat(costPrice);
  items.Post();
}

// Assigns to the line's own record, so the line must already be in edit or insert. A cost of 600
// on a quantity of -3 gives a cost price of 200; with a quantity of zero the cost price stays as
// it was.
void _TTableSoLine::TakeProductionCost(_TTableInBOMFabricateItems& rows, int32_t number) {
  SOLineObject& o = Obj();
  const double quantity = o.Quantity->AsFloat();
  const double cost = rows.UpdateAmounts(number, std::fabs(quantity) * o.CostPrice->AsFloat(),
                                         o.NetAmount->AsFloat(), o.NetAmountWithTax->AsFloat(), 0);
  // The production's cost is the program's, not a typed price: the line is not priced again.
  if (!IsZero(quantity)) AssignValueNoChangeEvent(o.CostPrice, Variant(std::fabs(cost / quantity)));
}

// Keeps the production number and changes the rows in place, where factor is the new quantity
// divided by the old. The line's quantity must already be the new one, because the produced item's
// quantity is worked out from it and not from factor.
void _TTableSoLine::ReFabricate(double factor) {
  SOLineObject& o = Obj();
  InBOMHeadObject& bill = FindBill();
  if (bill.BOMType->AsInteger() != _cbInProduceItem) return;
  const double q = ProducedQuantity(bill);
  if (IsZero(q) || IsZero(factor)) return;
  const std::string billItem = bill.ItemCode->AsString();
  _TTableInBOMFabricateItems& rows = FabricateItems();
  TzvTableState state;
  state.Switch(fFabricating, true);
  GiveBatch(state, rows);
  const int32_t number = o.FabricationNumber->AsInteger();
  const uint32_t date = static_cast<uint32_t>(o.InvoiceDate->AsInteger());
  int32_t salesType = o.SalesType->AsInteger();
  if (salesType == _cbSOzvPosInvoice) salesType = _cbSOSalesOrder;
  RunInTransaction(Database(), [&] {
    double total = 0;
    {
      TzvTableState rowState(rows);
      rowState.Index(_TTableInBOMFabricateItems::kByFabricationNumberFabricationSequenceNumber).Range({Variant(number)}, {Variant(number)});
      rows.TransActionDate = date;
      // The index runs by sequence number, so going backwards handles the components first and
      // reaches the produced item, row 0, last.
      for (rows.Last(); !rows.Bof(); rows.Prior()) {
        rows.Edit();
        rows.Obj().OriginSalesDate->SetAsDate(date);
        // Row 0 gets the new date but is neither scaled nor added to the total; its quantity and
        // cost are handed over again after the loop.
        const bool component = rows.Obj().FabricationSequenceNumber->AsInteger() != 0;
        if (component) rows.Obj().UsedQuantity->SetAsFloat(factor * rows.Obj().UsedQuantity->AsFloat());
        rows.Post();
        // Read after the post, so the total takes in whatever cost the row has once its new
        // quantity is stored.
        if (component) total += rows.Obj().CostAmount->AsFloat();
      }
    }
    if (TakesProducedItemIn(salesType)) {
      double cost = total;
      rows.MakeFabricateItems(static_cast<TComboBox_SalesType>(salesType), billItem, billItem, number, 0,
                              o.HeadId->AsInteger(), o.SequenceNumber->AsInteger(), date, o.Warehouse->AsString(),
                              o.Reference->AsString(), q, cost, 0, false, 0);
    }
    // When InternalFabricate calls this the line is already in edit, and the post under way stores
    // the new cost price. Only a line that was merely being browsed is opened and posted here.
    const bool browsing = State() == dsBrowse;
    if (browsing) Edit();
    TakeProductionCost(rows, number);
    if (browsing) Post();
  });
}

// Looks for the stock transaction of the produced item, which has the production number as its
// origin and sequence 0. Returns false when there is none, as for sales types that do not take the
// item in.
bool _TTableSoLine::DeleteProducedItemTrans(int32_t number) {
  _TTableINTrans& trans = InTransTable();
  TzvTableState state(trans);
  state.Index(_TTableINTrans::kByOriginHeadIdSequenceNumber);
  if (!trans.Findkey({Variant(kInTransOriginFabrication), Variant(number), Variant(0)})) return false;
  trans.Delete();
  return true;
}

void _TTableSoLine::InternalDeleteFabricateItems(int32_t number) {
  DeleteProduction(number, Obj().HeadId->AsInteger(), Obj().SequenceNumber->AsInteger());
}

// Deletes only rows whose origin is the given line. Rows that ReLinkTo has pointed at a posted
// line keep the same number but no longer match, so they survive when the open line's production
// is deleted.
void _TTableSoLine::DeleteProduction(int32_t number, int32_t headId, int32_t sequenceNumber) {
  if (number == 0) return;
  _TTableInBOMFabricateItems& rows = FabricateItems();
  bool deleted = false;
  {
    TzvTableState state(rows);
    state.Index(_TTableInBOMFabricateItems::kByFabricationNumberFabricationSequenceNumber).Range({Variant(number)}, {Variant(number)});
    for (rows.First(); !rows.Eof();) {
      if (rows.Obj().OriginHeadId->AsInteger() == headId && rows.Obj().OriginSequenceNumber->AsInteger() == sequenceNumber) {
        // Deleting leaves the cursor on the following row, so Next is called only for rows that
        // stay; calling it here as well would skip a row.
        rows.Delete();
        deleted = true;
      } else {
        rows.Next();
      }
    }
  }
  // The produced item's stock transaction is found by number alone, so it goes only if this line
  // really owned rows under that number.
  if (deleted) DeleteProducedItemTrans(number);
}

void _TTableSoLine::InternalUpdateFabricateItemsSeqNumber() {
  SOLineObject& o = Obj();
  const int32_t number = o.FabricationNumber->AsInteger();
  if (number == 0) return;
  _TTableInBOMFabricateItems& rows = FabricateItems();
  TzvTableState state(rows);
  GiveBatch(state, rows);
  state.Index(_TTableInBOMFabricateItems::kByFabricationNumberFabricationSequenceNumber).Range({Variant(number)}, {Variant(number)});
  for (rows.First(); !rows.Eof(); rows.Next()) {
    InBOMFabricateItemsObject& r = rows.Obj();
    // Rows of another head are left alone, and rows that already have the right line number are
    // not posted again. The origin fields are not part of the index in use, so editing them does
    // not move a row within the loop.
    if (r.OriginHeadId->AsInteger() != o.HeadId->AsInteger() ||
        r.OriginSequenceNumber->AsInteger() == o.SequenceNumber->AsInteger())
      continue;
    rows.Edit();
    r.OriginSequenceNumber->SetAsInteger(o.SequenceNumber->AsInteger());
    rows.Post();
  }
}

// Moves every row under the number to the posted line, with its head, line number and invoice
// date. The number itself stays, so the posted line must carry the same FabricationNumber to find
// its rows.
void _TTableSoLine::ReLinkTo(SOLineObject& postedObj, SOHeadObject* /*postedHeadObj*/) {
  const int32_t number = Obj().FabricationNumber->AsInteger();
  if (number == 0) return;
  _TTableInBOMFabricateItems& rows = FabricateItems();
  TzvTableState state(rows);
  state.Index(_TTableInBOMFabricateItems::kByFabricationNumberFabricationSequenceNumber).Range({Variant(number)}, {Variant(number)});
  for (rows.First(); !rows.Eof(); rows.Next()) {
    rows.Edit();
    rows.Obj().OriginHeadId->SetAsInteger(postedObj.HeadId->AsInteger());
    rows.Obj().OriginSequenceNumber->SetAsInteger(postedObj.SequenceNumber->AsInteger());
    rows.Obj().OriginSalesDate->SetAsDate(static_cast<uint32_t>(postedObj.InvoiceDate->AsInteger()));
    rows.Post();
  }
}

// Makes this line a production of its own from the rows of another one, taking the components
// actually used there and not those the bill lists now. quantityFrom is the sold quantity the
// source was made for; selling 6 against a source of 4 takes 1.5 times each component.
void _TTableSoLine::FabricateFromNumber(int32_t fabricationNumber, double quantityFrom) {
  if (fabricationNumber == 0 || !IsBomItem()) return;
  SOLineObject& o = Obj();
  InBOMHeadObject& bill = FindBill();
  if (bill.BOMType->AsInteger() != _cbInProduceItem) return;
  if (IsZero(quantityFrom)) return;
  double ratio = o.Quantity->AsFloat() / quantityFrom;
  if (IsZero(ratio)) return;
  // Two negative quantities divide to a positive ratio, which is turned round: -2 copied from -4
  // gives 0.5 and becomes -0.5.
  if (ratio > 0 && quantityFrom < 0) ratio = -ratio;
  const double q = ProducedQuantity(bill);
  if (IsZero(q)) return;
  const std::string billItem = bill.ItemCode->AsString();
  const std::string billNumber = bill.Number->AsString();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableInBOMFabricateItems& source = FabricateItems();
  // The new rows go through a second table object, so writing them does not disturb the range and
  // position of the source being read. It is declared before state because GiveBatch clears its
  // batch when state ends, and the table must still exist then.
  _TTableInBOMFabricateItems target(Database());
  target.Open();
  TzvTableState state;
  state.Switch(fFabricating, true);
  GiveBatch(state, source);
  GiveBatch(state, target);
  const uint32_t date = static_cast<uint32_t>(o.InvoiceDate->AsInteger());
  const auto type = static_cast<TComboBox_SalesType>(o.SalesType->AsInteger());
  target.TransActionDate = date;
  target.AllowNegativeInventory = fAllowNegativeInventory;
  RunInTransaction(Database(), [&] {
    const bool browsing = State() == dsBrowse;
    // The line is opened before the number is drawn, since the number and later the cost price are
    // both assigned to its record.
    if (browsing) Edit();
    const int32_t number = GetNextGeNumbers(db, kFabricationCounter);
    AssignValueNoChangeEvent(o.FabricationNumber, Variant(number));
    double total = 0;
    {
      TzvTableState rowState(source);
      rowState.Index(_TTableInBOMFabricateItems::kByFabricationNumberFabricationSequenceNumber).Range({Variant(fabricationNumber)}, {Variant(fabricationNumber)});
      int32_t n = 0;
      for (source.First(); !source.Eof(); source.Next()) {
        InBOMFabricateItemsObject& r = source.Obj();
        // The source's produced item is not copied; it is made anew below from this line's
        // quantity. Counting n after this test numbers the components from 1 without gaps.
        if (r.FabricationSequenceNumber->AsInteger() == 0) continue;
        ++n;
        const double quantity = r.UsedQuantity->AsFloat() * ratio;
        target.ValidateLine(type, _cbInProduceOnHandItem, r.ItemCode->AsString(), o.Warehouse->AsString(), billNumber,
                            quantity);
        double cost = 0;
        target.MakeFabricateItems(type, billItem, r.ItemCode->AsString(), number, n, o.HeadId->AsInteger(),
                                  o.SequenceNumber->AsInteger(), date, r.Warehouse->AsString(),
                                  o.Reference->AsString(), -quantity, cost, 0, false, 0);
        total += cost;
      }
    }
    if (TakesProducedItemIn(o.SalesType->AsInteger())) {
      double cost = total;
      target.MakeFabricateItems(type, billItem, billItem, number, 0, o.HeadId->AsInteger(),
                                o.SequenceNumber->AsInteger(), date, o.Warehouse->AsString(), o.Reference->AsString(),
                                q, cost, 0, false, 0);
    }
    TakeProductionCost(target, number);
    if (browsing) Post();
  });
}

}  // namespace zv
