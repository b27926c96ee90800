// The stock bookkeeping of the stock transactions: what a post or delete of a row moves in the
// item-in-warehouse rows, the batch stock and the period totals, and the expected-quantity
// operations that writers call without a row.
#include <cmath>
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/lock_until_commit.h"
#include "engine/other_user_refusals.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/batch_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_totals.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// UpdateINTotals reads this setting first; at 0 it returns before it creates or opens the totals
// table.
constexpr int32_t kUseINTotals = 24685;            // "IN-UseNewINTotalsFile"

// Sales and project rows: with batches kept only on purchases they move no batch stock.
constexpr int32_t kSalesOrigins[] = {_cbSOInvoice, _cbSOOpenInvoice, _cbPjJournal, _cbINBOMFabricate, _cbInPrescription};

// As a batch number this text skips the look-up in the batch table in MoveBatch, and the batch
// stock is then kept in a row under this very text.
constexpr const char* kDontCheckBatch = "<DONT_CHECK>";

// Ends the posting by an exception that carries the field at fault. Being noreturn, it lets
// callers use a pointer or a found row straight after their check without an else branch.
[[noreturn]] void Raise(const std::string& text, TzvField* field) {
  throw EzvDatabaseError(text, dberr::FieldValueInvalid, field);
}

// Items of other classes pass through the moves silently: the callers return without an error and
// change no stock figure.
bool KeepsStock(int32_t itemClass) { return itemClass == _cbStockItem || itemClass == _cbBOMItem; }

// A figure's row left in edit or insert by a move that failed (its transaction rolled back) is
// given up before the next move reads it: posted later, it would write what was rolled back.
void LeaveFailedEdit(TzvTable& table) {
  if (table.State() == dsEdit || table.State() == dsInsert) table.Cancel();
}

}  // namespace

// The weight takes its sign from the quantity, whatever sign the stored NetWeight has: quantity -2
// with NetWeight 7 gives -7, quantity 2 with NetWeight -7 gives 7. A row of zero quantity weighs 0
// here even when NetWeight is filled.
double _TTableINTrans::WeightOf(const StockMove& row) {
  if (IsZero(row.Quantity)) return 0;
  const double weight = std::fabs(row.NetWeight);
  return row.Quantity < 0 ? -weight : weight;
}

// Reads the fields in whatever state the table is in, so between SetTempState(dsOldValue) and
// RestoreState the same call yields the values from before the edit.
_TTableINTrans::StockMove _TTableINTrans::CurrentMove() { return MoveOf(Obj()); }

// Fetches the row as it stands in the database, through a second table instance, so this table's
// own position and pending edit stay as they are. The found row stays locked until the transaction
// ends, which keeps the values returned here true while the stock is moved by them.
_TTableINTrans::StockMove _TTableINTrans::StoredMoveUnderLock() {
  if (!fStored) {
    fStored = std::make_unique<_TTableINTrans>(Database());
    fStored->DoNotCalcFields = true;
  }
  if (!fStored->Active()) fStored->Open();
  fStored->SetIndexNumber(kByRecordId);
  const Variant id(Obj().RecordId->AsInteger());
  // The fallback for a row that can no longer be found: its values before the edit when editing,
  // otherwise the current ones.
  StockMove read = CurrentMove();
  if (State() == dsEdit) {
    TDataSetState saved = SetTempState(dsOldValue);
    // The restore runs when the block is left, by an exception too; without it the table would go
    // on reading old values as if they were the current ones.
    TzvTableState restore;
    restore.OnExit([&] { RestoreState(saved); });
    read = CurrentMove();
  }
  // Gone: the write that follows fails, and the transaction with it.
  if (!FindkeyLockedUntilTransactionEnds(*fStored, {id})) return read;
  // The record manager refuses the write of an edit begun from a row changed since only when the
  // edit changes the record: one posted as read is not written at all, yet its stock would move
  // from the other user's row to this one's.
  if (State() == dsEdit && !EditReadAs(*fStored))
    RaiseChangedByAnotherUser(EzvDatabaseError("the row was changed since it was read", rmstatus::Conflict));
  // Taken from the locked row and not from the buffer of this table, since that is what the stock
  // figures must be relieved of.
  return MoveOf(fStored->Obj());
}

// Compares the old values of this edit with the stored row, field by field on the raw bytes.
// Fields outside the record are passed over, and a field that has a value on one side only counts
// as a difference.
bool _TTableINTrans::EditReadAs(TzvTable& stored) {
  TDataSetState saved = SetTempState(dsOldValue);
  TzvTableState restore;
  restore.OnExit([&] { RestoreState(saved); });
  TzvFieldList& mine = zvFieldList();
  TzvFieldList& theirs = stored.zvFieldList();
  std::vector<uint8_t> a, b;
  for (int i = 0; i < mine.Count() && i < theirs.Count(); ++i) {
    TzvField& field = *mine.Fields(i);
    if (!FieldInRecord(field)) continue;
    // Both buffers are zeroed for every field, so bytes that GetFieldData leaves unwritten compare
    // equal and nothing remains from the field before.
    a.assign(static_cast<size_t>(field.DataSize()), 0);
    b.assign(a.size(), 0);
    const bool readHas = GetFieldData(field, a.data());
    const bool storedHas = stored.GetFieldData(*theirs.Fields(i), b.data());
    if (readHas != storedHas || a != b) return false;
  }
  return true;
}

// Copies the values out of the field objects, so the move stays valid after the table goes to
// another row or changes state.
_TTableINTrans::StockMove _TTableINTrans::MoveOf(InTransObject& o) {
  StockMove m;
  m.ItemCode = o.ItemCode->AsString();
  m.Warehouse = o.Warehouse->AsString();
  m.BatchNumber = o.BatchNumber->AsString();
  TzvField* groups[] = {o.SubGroup1, o.SubGroup2, o.SubGroup3, o.SubGroup4};
  for (int i = 0; i < 4; ++i) m.SubGroups[i] = groups[i]->AsString();
  m.Quantity = o.Quantity->AsFloat();
  m.NetWeight = o.NetWeight->AsFloat();
  m.CostPrice = o.CostPrice->AsFloat();
  m.JournalDate = o.JournalDate->AsDate();
  m.Origin = o.Origin->AsInteger();
  m.TransactionCode = o.TransactionCode->AsInteger();
  return m;
}

// Turns the write of a row into stock moves. Without a stored row, as for a new one, the whole
// quantity goes in; with one, either the difference is moved or the old row is taken out and the
// new one put in.
void _TTableINTrans::PostStock(const StockMove* stored) {
  const StockMove now = CurrentMove();
  if (stored == nullptr) {
    MoveStock(now, now.Quantity, WeightOf(now), false);
    return;
  }
  const StockMove& old = *stored;
  // Origin and transaction code decide whether the row moves its batch at all (batches kept on
  // purchases only): a row whose code changed is taken out as it was and put in as it is now.
  bool sameRow = StringMin(old.ItemCode, now.ItemCode) == 0 && StringMin(old.Warehouse, now.Warehouse) == 0 &&
                 StringMin(old.BatchNumber, now.BatchNumber) == 0 && old.Origin == now.Origin &&
                 old.TransactionCode == now.TransactionCode;
  // The sub-groups choose the item-in-warehouse row as much as item and warehouse do: a row whose
  // sub-groups changed must leave the old row, or that row keeps stock no transaction holds.
  for (int i = 0; i < 4; ++i) sameRow = sameRow && StringMin(old.SubGroups[i], now.SubGroups[i]) == 0;
  // One move of the difference is enough when both versions hit the same figures: quantity -5
  // changed to -8 moves -3, and weight 10 changed to 16 moves -6. A change of neither makes
  // MoveStock return at once.
  if (sameRow) {
    MoveStock(now, now.Quantity - old.Quantity, WeightOf(now) - WeightOf(old), false);
    return;
  }
  // With quantity -5 in one warehouse changed to -8 in another, the first gets 5 back and the
  // second loses 8. An old row without a batch may be taken out without one; the new row gets no
  // such allowance.
  MoveStock(old, -old.Quantity, -WeightOf(old), old.BatchNumber.empty());
  MoveStock(now, now.Quantity, WeightOf(now), false);
}

void _TTableINTrans::HoldItems(std::vector<std::string> itemCodes) { HoldItemRows(*fItems, std::move(itemCodes)); }

// Returns the item row the table already stands on when the code matches, and looks it up
// otherwise; null means the item does not exist. The pointer is to the shared row object of
// fItems, so the next call for another item changes what it shows.
InItemObject* _TTableINTrans::ItemOf(const std::string& itemCode) {
  InItemObject& item = fItems->Obj();
  if (!item.ItemCode->AsString().empty() && StringMin(item.ItemCode->AsString(), itemCode) == 0) return &item;
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  return fItems->Findkey({Variant(itemCode)}) ? &item : nullptr;
}

void _TTableINTrans::OpenStockTables() {
  // Creates a table on its first use and opens it when closed; later moves reuse the same
  // instances.
  auto open = [&](auto& table) {
    using T = typename std::remove_reference_t<decltype(table)>::element_type;
    if (!table) table = std::make_unique<T>(Database());
    if (!table->Active()) table->Open();
  };
  open(fItemWarehouse);
  open(fWarehouses);
}

// Moves stock for a given item, warehouse and batch, while origin, transaction code, sub-groups
// and weight still come from the current row. That row must therefore be the one the move belongs
// to.
void _TTableINTrans::UpdateWarehouseTable(const std::string& theItemCode, const std::string& theWareHouse,
                                          const std::string& theBatchNumber, double aQuantity, bool allowEmptyBatch) {
  StockMove row = CurrentMove();
  row.ItemCode = theItemCode;
  row.Warehouse = theWareHouse;
  row.BatchNumber = theBatchNumber;
  const double weight = std::fabs(row.NetWeight);
  // The row's full weight is moved with the sign of aQuantity and is not scaled to it: NetWeight
  // 12 with aQuantity -5 moves -12.
  MoveStock(row, aQuantity, IsZero(aQuantity) ? 0 : (aQuantity < 0 ? -weight : weight), allowEmptyBatch);
}

// Adds signed differences to the item-in-warehouse row and then to the batch stock. Item,
// warehouse and their combination must all exist, or an exception stops the posting; the
// item-in-warehouse row is never created here.
void _TTableINTrans::MoveStock(const StockMove& row, double quantity, double weight, bool allowEmptyBatch) {
  if (IsZero(quantity) && IsZero(weight)) return;
  OpenStockTables();
  InTransObject& o = Obj();
  InItemObject* found = ItemOf(row.ItemCode);
  if (found == nullptr)
    Raise(zvFormatString("Vörunúmer \"%s\" finnst ekki í birgðaskrá.", {row.ItemCode}, 3018348), o.ItemCode);
  InItemObject& item = *found;
  if (!KeepsStock(item.ItemClass->AsInteger())) return;
  fWarehouses->SetIndexNumber(_TTableInWarehouse::kByCode);
  if (!fWarehouses->Findkey({Variant(row.Warehouse)}))
    Raise(zvFormatString("Birgðageymsla \"%s\" er ekki til.", {row.Warehouse}, 3018349), o.Warehouse);
  InItemWarehouseObject& stock = fItemWarehouse->Obj();
  LeaveFailedEdit(*fItemWarehouse);
  fItemWarehouse->SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  // Locked until the transaction ends: two users moving the same stock at once both count.
  if (!FindkeyLockedUntilTransactionEnds(
          *fItemWarehouse, {Variant(row.ItemCode), Variant(row.Warehouse), Variant(row.SubGroups[0]),
                            Variant(row.SubGroups[1]), Variant(row.SubGroups[2]), Variant(row.SubGroups[3])}))
    Raise(zvFormatString("Vörunúmer \"%s\" er ekki til birgðageymslu \"%s\".", {row.ItemCode, row.Warehouse},
                         3018350),
          o.ItemCode);
  // The edit starts after the lock is held, so the figures added to below are the ones no other
  // user can still be changing: 100 in stock and a move of -3 give 97.
  fItemWarehouse->Edit();
  stock.Quantity->SetAsFloat(stock.Quantity->AsFloat() + quantity);
  stock.NetWeight->SetAsFloat(stock.NetWeight->AsFloat() + weight);
  // Rows of these two origins are counted in a column of their own as well as in the total
  // quantity above, so both must move by the same amount.
  if (row.Origin == _cbPOJournal)
    stock.QuantityBookedInPoJournals->SetAsFloat(stock.QuantityBookedInPoJournals->AsFloat() + quantity);
  if (row.Origin == _cbInUndispatchedSalesOrder)
    stock.QuantityUndispatchedSalesOrder->SetAsFloat(stock.QuantityUndispatchedSalesOrder->AsFloat() + quantity);
  fItemWarehouse->Post();
  // A move of weight alone ends here, as the batch stock row is given a quantity and no weight.
  if (!IsZero(quantity)) MoveBatch(row, item, fWarehouses->Obj().Code->AsString(), quantity, allowEmptyBatch);
}

// Decides whether the move concerns a batch at all, then adds the quantity to the row of item,
// batch and warehouse, creating that row when it is the first. The feature must be in use and the
// item must keep batch stock.
void _TTableINTrans::MoveBatch(const StockMove& row, const InItemObject& item, const std::string& warehouseCode,
                               double quantity, bool allowEmptyBatch) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!InUseBatch(db) || !item.UseBatchStock->AsBoolean()) return;
  bool checkBatch = true;
  // With batches kept on purchases only, three kinds of row are let off: those of the sales
  // origins, inventory counts when the counting setting is 1, and transfers without a batch. With
  // the setting at 0 none of these exceptions applies.
  if (db.GetGeCtrlNumber(setting::kInBatchUseOnlyInPurchasingGoods) != 0) {
    for (int32_t origin : kSalesOrigins) checkBatch = checkBatch && row.Origin != origin;
    if (checkBatch && row.TransactionCode == _cbInventoryCount && db.GetGeCtrlNumber(setting::kInBatchWhenCountingSkipBatch) == 1)
      checkBatch = false;
    if (checkBatch && row.TransactionCode == _cbTransfer && row.BatchNumber.empty()) checkBatch = false;
  }
  // An empty batch that is not allowed goes on to the look-up below, and is refused there unless
  // the batch table holds such a row.
  if (!checkBatch || (allowEmptyBatch && row.BatchNumber.empty())) return;
  // The posting reads keys and quantities only: the tables' display look-ups stay off.
  if (!fBatches) {
    fBatches = std::make_unique<_TTableInBatchNumber>(Database());
    fBatches->DoNotCalcFields = true;
  }
  if (!fBatches->Active()) fBatches->Open();
  if (!fBatchStock) {
    fBatchStock = std::make_unique<_TTableInItemBatchWarehouse>(Database());
    fBatchStock->DoNotCalcFields = true;
  }
  if (!fBatchStock->Active()) fBatchStock->Open();
  std::string batch = row.BatchNumber;
  if (StringMin(batch, kDontCheckBatch) != 0) {
    fBatches->SetIndexNumber(_TTableInBatchNumber::kByBatchNumberItemCode);
    if (!fBatches->Findkey({Variant(batch), Variant(row.ItemCode)}))
      Raise(zvFormatString("Lota \"%s\" er ekki til fyrir vörunúmer \"%s\".", {batch, row.ItemCode}, 3018352),
            Obj().BatchNumber);
    // From here on the batch number is the one written in the batch table, not the one typed in
    // the row.
    batch = fBatches->Obj().BatchNumber->AsString();
  }
  InItemBatchWarehouseObject& b = fBatchStock->Obj();
  LeaveFailedEdit(*fBatchStock);
  fBatchStock->SetIndexNumber(_TTableInItemBatchWarehouse::kByItemCodeBatchNumberWarehouse);
  if (FindkeyLockedUntilTransactionEnds(*fBatchStock, {Variant(row.ItemCode), Variant(batch), Variant(row.Warehouse)})) {
    fBatchStock->Edit();
  } else {
    fBatchStock->Insert();
    // A new row takes its item code and warehouse code from their master rows, so its keys are
    // spelled as they are there.
    b.ItemCode->SetAsString(item.ItemCode->AsString());
    b.BatchNumber->SetAsString(batch);
    b.Warehouse->SetAsString(warehouseCode);
  }
  b.Quantity->SetAsFloat(b.Quantity->AsFloat() + quantity);
  fBatchStock->Post();
}

// Collects the values before and after the edit, then hands them to the overload below. The old
// ones are read in a block of their own, so the state is restored before CurrentMove reads the new
// ones.
void _TTableINTrans::UpdateINTotals(bool deleting) {
  std::optional<StockMove> old;
  if (!deleting && State() == dsEdit) {
    TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([&] { RestoreState(saved); });
    old = CurrentMove();
  }
  UpdateINTotals(deleting, CurrentMove(), old ? &*old : nullptr);
}

void _TTableINTrans::UpdateINTotals(bool deleting, const StockMove& now, const StockMove* old) {
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(kUseINTotals) == 0) return;
  if (!fTotals) fTotals = std::make_unique<_TTableINTotals>(Database());
  if (!fTotals->Active()) fTotals->Open();
  // A delete reverses the quantity and passes true as the last argument; an insert or edit passes
  // false.
  if (deleting) {
    fTotals->UpdateBalance(now.JournalDate, now.ItemCode, now.Warehouse, -now.Quantity, now.CostPrice, true);
    return;
  }
  fTotals->UpdateBalance(now.JournalDate, now.ItemCode, now.Warehouse, now.Quantity, now.CostPrice, false);
  if (old == nullptr) return;
  // New and old are booked separately, each with its own date, item, warehouse and cost price. A
  // row of 10 in March changed to 12 in April adds 12 in April and takes 10 out of March.
  fTotals->UpdateBalance(old->JournalDate, old->ItemCode, old->Warehouse, -old->Quantity, old->CostPrice, false);
}

// Adds to one expected-quantity figure of an item in a warehouse and leaves the quantity in stock
// alone. An empty item code raises an error, while an unknown item or one that keeps no stock is
// passed over in silence. A zero quantity returns before any check.
void _TTableINTrans::UpdateWarehouseTableForQuantityType(const std::string& theItemCode,
                                                         const std::string& theWareHouse, uint8_t quantityType,
                                                         double aQuantity) {
  if (IsZero(aQuantity)) return;
  OpenStockTables();
  InTransObject& o = Obj();
  if (theItemCode.empty())
    Raise(zvFormatString("Vörunúmer \"%s\" finnst ekki í birgðaskrá.", {theItemCode}, 3018354), o.ItemCode);
  InItemObject* item = ItemOf(theItemCode);
  if (item == nullptr || !KeepsStock(item->ItemClass->AsInteger())) return;
  fWarehouses->SetIndexNumber(_TTableInWarehouse::kByCode);
  if (!fWarehouses->Findkey({Variant(theWareHouse)}))
    Raise(zvFormatString("Birgðageymsla \"%s\" er ekki til.", {theWareHouse}, 3018355), o.Warehouse);
  LeaveFailedEdit(*fItemWarehouse);
  fItemWarehouse->SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  if (!FindkeyLockedUntilTransactionEnds(*fItemWarehouse, {Variant(theItemCode), Variant(theWareHouse)}))
    Raise(zvFormatString("Vörunúmer \"%s\" er ekki til birgðageymslu \"%s\".", {theItemCode, theWareHouse}, 3018356),
          o.ItemCode);
  InItemWarehouseObject& stock = fItemWarehouse->Obj();
  // The position in this array is the meaning of quantityType: 0 is QuantityOnBackOrders, 1
  // QuantityPoOrders, and so on to 5, QuantityWOPPending. Reordering the entries would send
  // callers' quantities to the wrong column.
  TzvField* const fields[] = {stock.QuantityOnBackOrders, stock.QuantityPoOrders,           stock.QuantityInPoJournals,
                              stock.QuantityWOP,          stock.QuantityBookedInPoJournals, stock.QuantityWOPPending};
  // Checked before Edit, so a type of 6 or more raises without leaving the row in edit.
  if (quantityType >= std::size(fields))
    Raise("Röng tegund í UpdateWarehouseTableForQuantityType " + std::to_string(quantityType), o.ItemCode);
  fItemWarehouse->Edit();
  fields[quantityType]->SetAsFloat(fields[quantityType]->AsFloat() + aQuantity);
  fItemWarehouse->Post();
}

void _TTableINTrans::UpdateWarehouseTableForBackOrder(const std::string& theItemCode,
                                                      const std::string& theWareHouse, double aQuantity) {
  UpdateWarehouseTableForQuantityType(theItemCode, theWareHouse, kExpectedBackOrders, aQuantity);
}

}  // namespace zv
