/*
 * Answers where a barcode sits in the customers' bin lists and takes it off the heads and lines
 * that carry it. A search picks an index, sets a range over its leading fields, then reads the
 * first row or walks the range. Heads and lines are read through tables opened for the call, while
 * items and an item's barcode list go through the database's shared tables, whose index and
 * position outlast the call. The ClearBarcode hook joins head and line clearing in one outer
 * transaction, heads first. The bin lines' own field and validation rules call back into these
 * searches.
 */
#include "tables/in/bin_barcodes.h"

#include <memory>
#include <utility>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/in/bin_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_ports.h"
#include "tables/in/item_barcodes.h"

namespace zv {

namespace {

// Raised inside the combined clearing to roll back the heads already cleared when a line's head is
// locked by another user.
struct HeadLocked {};

// The caller owns the opened table, so its index, range and position are separate from those of
// the shared tables and end with the pointer.
template <class T>
std::unique_ptr<T> OpenOn(TzvDefaultDatabase& db) {
  auto t = std::make_unique<T>(&db);
  t->Open();
  return t;
}

}  // namespace

// Walks the lines with this barcode, customer and receiver; the first one that is not the line
// itself decides. errorMessage is left untouched when there is none, so a caller that starts with
// an empty string can test the string alone.
bool BarcodeExistsInCustomerWarehouse(TzvDefaultDatabase& db, const std::string& barCode,
                                      INWHLocationLineObject& lineObj, std::string& errorMessage, bool raiseIf) {
  // Lines without a barcode share the empty key, so without this test they would count as
  // duplicates of each other.
  if (barCode.empty()) return false;
  std::unique_ptr<TzvTable> lines;
  CreateOpenTable(&db, lines, IDTABLEINWHLOCATIONLINES);
  auto text = [&](const char* name) { return lines->FieldByNameZv(name)->AsString(); };
  auto number = [&](const char* name) { return lines->FieldByNameZv(name)->AsInteger(); };
  lines->SetIndexNumber(kBinListLineByBarcode);
  lines->SetRange({Variant(barCode), Variant(lineObj.Customer->AsString()), Variant(lineObj.ItemReceiver->AsString())});
  for (lines->First(); !lines->Eof(); lines->Next()) {
    // Head and sequence number together identify a line. With lineObj at head 7, sequence 2, the
    // stored row (7, 2) is passed over, while (7, 3) or (8, 2) is a conflict.
    if (number("HeadId") == lineObj.HeadId->AsInteger() &&
        number("SequenceNumber") == lineObj.SequenceNumber->AsInteger())
      continue;
    errorMessage = zvFormatString("Strikamerki %s er þegar tengt staðsetningu %s %s skuldunauts %s í birgðageymslu %s",
                                  {barCode, text("HeadCode"), text("Code"), text("Customer"), text("ItemReceiver")},
                                  3033488);
    // The message is already in errorMessage here, so it is filled in even when the exception
    // leaves the function.
    if (raiseIf) throw Exception(errorMessage);
    return true;
  }
  return false;
}

std::string GetBarcodeForInCustomerWarehouse(TzvDefaultDatabase& db, INWHLocationLineObject& lineObj) {
  std::string unused;
  // The codes are copied out before the first check, so no walk over the shared barcode table is
  // open while the lines are searched. If the item has A and B and another bin carries A, the
  // answer is B.
  for (const std::string& barCode : GetBarcodeList(db, lineObj.ItemCode->AsString()))
    if (!BarcodeExistsInCustomerWarehouse(db, barCode, lineObj, unused, false)) return barCode;
  return "";
}

std::vector<std::string> GetBarcodeList(TzvDefaultDatabase& db, const std::string& itemCode) {
  std::vector<std::string> result;
  // This moves the shared table and leaves it on this index; a caller that relies on its current
  // row must read that row first.
  TzvTable& codes = db.SharedTable(IDTABLEINBARCODES);
  codes.SetIndexNumber(_TTableInBarCode::kByItemCodeBarCode);
  codes.SetRange({Variant(itemCode)});
  for (codes.First(); !codes.Eof(); codes.Next()) result.push_back(codes.FieldByNameZv("BarCode")->AsString());
  // A range left on the shared table would hide the other items' barcodes from its next user.
  codes.CancelRange();
  return result;
}

// No index or range is set: the whole barcode table is walked and each row's INWhLocationRecId
// compared, so the cost grows with the table and not with the number of matches.
bool DeleteInCustomerWarehouseHeadBarcode(TzvDefaultDatabase& db, int32_t theHeadRecordId) {
  // A search for 0 would match, and delete, the rows whose INWhLocationRecId is 0.
  if (theHeadRecordId == 0) return true;
  auto codes = OpenOn<_TTableInBarCode>(db);
  TzvField& head = *codes->Obj().INWhLocationRecId;
  RunInTransaction(&db, [&] {
    // Delete leaves the cursor on the row that followed, so Next is called just for rows that are
    // kept; calling it after a delete as well would skip a row.
    for (codes->First(); !codes->Eof();) {
      if (head.AsInteger() == theHeadRecordId)
        codes->Delete();
      else
        codes->Next();
    }
  });
  return true;
}

// Works in two passes over the same range: the first looks for locks, the second changes the
// heads.
bool ClearBarcodeFromInCustomerWarehouseHead(TzvDefaultDatabase& db, const std::string& barCode,
                                             std::string* lockedHead) {
  if (barCode.empty()) return true;
  auto heads = OpenOn<_TTableInWhLocationHead>(db);
  INWHLocationHeadObject& h = heads->Obj();
  heads->SetIndexNumber(kBinListHeadByBarcode);
  // Just the leading field of the key is given, so the range takes in the heads of all customers
  // and receivers with this barcode.
  heads->SetRange({Variant(barCode)});
  // A head held by another user would keep the barcode whose row is then deleted: the clearing is
  // given up whole, before anything is changed (also inside a caller's transaction).
  for (heads->First(); !heads->Eof(); heads->Next()) {
    if (db.isRecordLocked(*heads, false, false)) {
      // h reads the row the walk stands on, here the locked head. The pointer may be null when the
      // caller does not want the name.
      if (lockedHead) *lockedHead = h.Code->AsString();
      return false;
    }
  }
  RunInTransaction(&db, [&] {
    // Each head cleared leaves the range, so the next one is again its first.
    for (heads->First(); !heads->Eof(); heads->First()) {
      heads->Edit();
      h.Barcode->SetAsString("");
      // The flag goes with the barcode; otherwise a head without a barcode would stay marked as
      // having to have one.
      h.BarcodeMandatory->SetAsBoolean(false);
      heads->Post();
    }
  });
  return true;
}

// First collects the keys of the lines to clear while checking their heads for locks, then finds
// and clears each line by key in one transaction.
bool ClearBarcodeFromInCustomerWarehouseLine(TzvDefaultDatabase& db, const std::string& barCode,
                                             std::string* lockedHead) {
  if (barCode.empty()) return true;
  // A plain table over the lines: only the barcode changes, the list's own line rules stay out.
  std::unique_ptr<TzvTable> lines;
  CreateOpenTable(&db, lines, IDTABLEINWHLOCATIONLINES);
  auto heads = OpenOn<_TTableInWhLocationHead>(db);
  TzvField& lineBarcode = *lines->FieldByNameZv("Barcode");
  TzvField& lineHead = *lines->FieldByNameZv("HeadId");
  heads->SetIndexNumber(_TTableInWhLocationHead::kByRecordId);
  // Lines whose head is gone are left alone; a head held by another user stops the whole
  // clearing before any line changes.
  auto headOf = [&]() { return heads->Findkey({Variant(lineHead.AsInteger())}); };
  lines->SetIndexNumber(kBinListLineByBarcode);
  lines->SetRange({Variant(barCode)});
  // The lines to clear, by their key 0: a cleared line leaves the range, one whose head is gone
  // stays in it.
  std::vector<std::pair<int32_t, int32_t>> found;
  for (lines->First(); !lines->Eof(); lines->Next()) {
    // The lookup also places heads on this line's head, which the lock test and the Code reported
    // below depend on.
    if (!headOf()) continue;
    // The heads this connection holds (a head cleared just before, in the same transaction) do not
    // stop it.
    if (db.isRecordLocked(*heads, false, true)) {
      if (lockedHead) *lockedHead = heads->Obj().Code->AsString();
      return false;
    }
    found.emplace_back(lineHead.AsInteger(), lines->FieldByNameZv("SequenceNumber")->AsInteger());
  }
  // The range belongs to the barcode index and has to go before the lines are looked up by head
  // and sequence number.
  lines->CancelRange();
  lines->SetIndexNumber(_TTableInWhLocationLine::kByHeadIdSequenceNumber);
  RunInTransaction(&db, [&] {
    for (const auto& [head, sequence] : found) {
      // A line that can no longer be found under its collected key is passed over, and the rest
      // are still cleared.
      if (!lines->Findkey({Variant(head), Variant(sequence)})) continue;
      lines->Edit();
      lineBarcode.SetAsString("");
      lines->Post();
    }
  });
  return true;
}

int GetInCustomerWarehouseLocationDesc(TzvDefaultDatabase& db, const std::string& barCode, const std::string& customer,
                                       const std::string& itemReceiver, std::string& headDesc, std::string& lineDesc) {
  headDesc.clear();
  lineDesc.clear();
  if (barCode.empty()) return 0;
  // Both must be empty for the wide search. With a customer but no receiver the range still holds
  // all three fields, the receiver as an empty value.
  const bool barcodeOnly = customer.empty() && itemReceiver.empty();
  constexpr const char* kMany = "Multible Locations";
  auto heads = OpenOn<_TTableInWhLocationHead>(db);
  INWHLocationHeadObject& h = heads->Obj();
  // Customer numbers are kept right-justified: the range's customer is given without its blanks
  // and the field puts them back.
  const std::vector<Variant> range =
      barcodeOnly ? std::vector<Variant>{Variant(barCode)}
                  : std::vector<Variant>{Variant(barCode), Variant(_BOff_(customer)), Variant(_BOff_(itemReceiver))};
  // Heads and lines both key this index on barcode, customer and receiver, so the same range
  // values serve both searches.
  heads->SetIndexNumber(kBinListHeadByBarcode);
  heads->SetRange(range);
  int count = 0;
  for (heads->First(); !heads->Eof(); heads->Next()) {
    ++count;
    headDesc = h.Code->AsString();
    if (!barcodeOnly) return count;
    // The first match has already put its Code in headDesc; the second replaces it, and further
    // matches are not counted.
    if (count > 1) {
      headDesc = kMany;
      return count;
    }
  }
  // A single head is no answer of its own: the count starts again over the lines.
  count = 0;
  // headDesc keeps the single head's Code from above. If head H1 carries the barcode and so does
  // one line of head H2, the result is 1 with headDesc H2; without that line it is 0 with headDesc
  // H1.
  std::unique_ptr<TzvTable> lines;
  CreateOpenTable(&db, lines, IDTABLEINWHLOCATIONLINES);
  // The heads are now looked up by record id, for which the barcode range must be gone.
  heads->CancelRange();
  heads->SetIndexNumber(_TTableInWhLocationHead::kByRecordId);
  lines->SetIndexNumber(kBinListLineByBarcode);
  lines->SetRange(range);
  for (lines->First(); !lines->Eof(); lines->Next()) {
    ++count;
    lineDesc = lines->FieldByNameZv("Code")->AsString();
    // When the line's head is not found, headDesc keeps what it held before.
    if (heads->Findkey({Variant(lines->FieldByNameZv("HeadId")->AsInteger())})) headDesc = h.Code->AsString();
    if (!barcodeOnly) return count;
    // lineDesc already holds the second line's Code at this point; just headDesc is replaced by
    // the general text.
    if (count > 1) {
      headDesc = kMany;
      return count;
    }
  }
  return count;
}

void UpdateItemGroupOnSalesLines(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& newItemGroup,
                                 const std::function<void(TzvTable& sender)>& onProcess) {
  gUpdateItemGroupOnSalesLines(db, itemCode, newItemGroup, onProcess);
}

bool HasARCustomerItemReceiverLocation(TzvDefaultDatabase& db, const std::string& customer,
                                       const std::string& itemReceiver) {
  auto heads = OpenOn<_TTableInWhLocationHead>(db);
  heads->SetIndexNumber(_TTableInWhLocationHead::kByCustomerItemReceiver);
  heads->SetRange({Variant(customer), Variant(itemReceiver)});
  // One row is enough for the answer, so the range is not walked.
  heads->First();
  return !heads->Eof();
}

bool LocationExistsForCustomerItemReceiver(TzvDefaultDatabase& db, const std::string& customer,
                                           const std::string& itemReceiver, const std::string& itemCode,
                                           const std::string& barcode, double& minOrderQuantity,
                                           double& reOrderQuantity, double& binQuantity) {
  minOrderQuantity = 0;
  std::unique_ptr<TzvTable> lines;
  CreateOpenTable(&db, lines, IDTABLEINWHLOCATIONLINES);
  lines->SetIndexNumber(kBinListLineByCustomerItem);
  // All four key fields are given, so a line that holds the item under another barcode is not
  // found. Several lines may share the key; the first one gives the quantities.
  lines->SetRange({Variant(customer), Variant(itemReceiver), Variant(itemCode), Variant(barcode)});
  lines->First();
  if (!lines->Eof()) {
    minOrderQuantity = lines->FieldByNameZv("MinOrderQuantity")->AsFloat();
    reOrderQuantity = lines->FieldByNameZv("ReOrderQuantity")->AsFloat();
    binQuantity = lines->FieldByNameZv("BinQuantity")->AsFloat();
    return true;
  }
  return false;
}

void UpdateItemNegativeInventory(TzvDefaultDatabase& db, const std::string& itemCode, bool allowNegativeInventory) {
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  RunInTransaction(&db, [&] {
    items.SetIndexNumber(_TTableINItems::kByItemCode);
    // This return leaves the lambda alone: the transaction ends normally with nothing written.
    if (!items.Findkey({Variant(itemCode)})) return;
    items.Edit();
    items.FieldByNameZv("NegativeInventory")->SetAsBoolean(allowNegativeInventory);
    // If Post throws, the edit is cancelled, so the shared item table is not left in edit state
    // for its next user. KeepChanges disarms this once the post has succeeded.
    TzvTableState undo;
    undo.OnExit([&] { items.Cancel(); });
    items.Post();
    undo.KeepChanges();
  });
}

void InstallBinBarcodeHooks() {
  BarcodeLocationHooks().ClearBarcode = [](TzvDefaultDatabase& db, const std::string& barCode, std::string& lockedHead) {
    // Heads and lines are cleared together: a locked head leaves both as they were.
    try {
      // Returning false from the lambda would end the transaction normally and keep the heads
      // already cleared, so a lock is signalled by throwing. Example: head H1 carries the barcode,
      // and so does a line of H2, which another user holds. H1 is cleared, the line clearing
      // answers false, the throw restores H1, and lockedHead names H2.
      RunInTransaction(&db, [&] {
        if (!ClearBarcodeFromInCustomerWarehouseHead(db, barCode, &lockedHead) ||
            !ClearBarcodeFromInCustomerWarehouseLine(db, barCode, &lockedHead))
          throw HeadLocked{};
      });
    } catch (const HeadLocked&) {
      return false;
    }
    return true;
  };
  // Gives an empty text when no head has the record id.
  BarcodeLocationHooks().LocationCode = [](TzvDefaultDatabase& db, int32_t locationRecId) -> std::string {
    auto heads = OpenOn<_TTableInWhLocationHead>(db);
    heads->SetIndexNumber(_TTableInWhLocationHead::kByRecordId);
    return heads->Findkey({Variant(locationRecId)}) ? heads->Obj().Code->AsString() : std::string();
  };
}

}  // namespace zv
