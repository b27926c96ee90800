// What the stock reads of the purchase orders and goods receipts through its ports.
#include "tables/po/po_ports_for_in.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/head_line_base.h"
#include "tables/base/record_cascades.h"
#include "tables/in/in_ports.h"
#include "tables/in/item_usage.h"
#include "tables/in/serial_tables.h"
#include "tables/in/variation_trans.h"
#include "tables/po/po_journal_head.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// The purchase order lines and the open and posted goods receipt lines that variation moves name.
class TPurchaseVariationMoveSource final : public TVariationMoveSourceReader {
public:
  explicit TPurchaseVariationMoveSource(TzvDatabase* database) : fDatabase(database) {}

  bool Read(int32_t master, int32_t headRecordId, int32_t lineId, TVariationMoveSource& out) override {
    if (master == IDTABLEPOHEAD) return ReadOrderLine(headRecordId, lineId, out);
    if (master == IDTABLEPOJHEAD || master == IDTABLEPOPOSTEDJHEAD) return ReadReceiptLine(master, headRecordId, lineId, out);
    return false;
  }

private:
  bool ReadOrderLine(int32_t headRecordId, int32_t lineId, TVariationMoveSource& out) {
    out.TransType = _invTransTypePurchaseOrders;
    if (!ReadVariationDocumentLine(fDatabase, fHeads[0], IDTABLEPOHEAD, fLines[0], IDTABLEPOLINE, headRecordId, lineId))
      return true;
    TzvTable& line = *fLines[0];
    out.LineFound = true;
    out.Date = line.FieldByNameZv("PurchaseOrderDate")->AsDate();
    out.ItemCode = line.FieldByNameZv("ItemCode")->AsString();
    out.Description = line.FieldByNameZv("ItemDescription")->AsString();
    out.Warehouse = line.FieldByNameZv("Warehouse")->AsString();
    out.CostPrice = line.FieldByNameZv("CostPrice")->AsFloat();
    out.CostAmount = line.FieldByNameZv("CostAmount")->AsFloat();
    return true;
  }

  // The receipt's lines are walked by its RecordId, as the other documents' are: the plain table
  // over the receipt lines' definition has no key on the fixed line number.
  bool ReadReceiptLine(int32_t master, int32_t headRecordId, int32_t lineId, TVariationMoveSource& out) {
    out.TransType = _invTransTypePOJournal;
    const bool posted = master == IDTABLEPOPOSTEDJHEAD;
    const int i = posted ? 2 : 1;
    if (!ReadVariationDocumentLine(fDatabase, fHeads[i], master, fLines[i], posted ? IDTABLEPOPOSTEDJLINE : IDTABLEPOJLINE,
                                   headRecordId, lineId))
      return true;
    TzvTable& line = *fLines[i];
    out.LineFound = true;
    out.Origin = posted ? _cbPOPostedJournal : _cbPOJournal;
    out.Date = line.FieldByNameZv("InvoiceDate")->AsDate();
    out.ItemCode = line.FieldByNameZv("InputCode")->AsString();
    out.Description = line.FieldByNameZv("Text")->AsString();
    out.Warehouse = line.FieldByNameZv("Warehouse")->AsString();
    out.PurchasePrice = line.FieldByNameZv("PurchasePrice")->AsFloat();
    out.CostPrice = line.FieldByNameZv("CostPrice")->AsFloat();
    out.CostAmount = line.FieldByNameZv("TotalCostAmount")->AsFloat();
    return true;
  }

  TzvDatabase* fDatabase;
  // The purchase orders, the open and the posted goods receipts.
  std::unique_ptr<TzvTable> fHeads[3], fLines[3];
};

// Lines of open and of posted purchase orders that name the item, on their item key.
bool ItemOnPurchaseOrderLines(TzvDefaultDatabase& db, const std::string& itemCode) {
  return AnySharedRow(db, IDTABLEPOLINE, 4, {Variant(itemCode)});
}

bool ItemOnPostedPurchaseOrderLines(TzvDefaultDatabase& db, const std::string& itemCode) {
  return AnySharedRow(db, IDTABLEPOPLINE, 4, {Variant(itemCode)});
}

// Lines of open goods receipts that name the item, on their item key.
bool ItemOnReceiptLines(TzvDefaultDatabase& db, const std::string& itemCode) {
  return TableHasTransactions(db, GetzvTableClassFromId(IDTABLEPOJLINE), 2, {Variant(itemCode)});
}

TSerialLink ReceiptSerialLink(int32_t tableId) {
  if (tableId == IDTABLEPOJLINE) return TSerialLink::OpenReceipt;
  if (tableId == IDTABLEPOPOSTEDJLINE) return TSerialLink::PostedReceipt;
  return TSerialLink::None;
}

// The posted receipt of the fixed number and its line of the fixed line number: the lines are
// walked within the receipt, as the line table has no key on that number.
TReceiptLineOfStockRow PostedReceiptLineOfStockRow(TzvDefaultDatabase& db, int32_t receiptNumber, int32_t lineNumber) {
  TReceiptLineOfStockRow seen;
  TzvTable& heads = db.SharedTable(IDTABLEPOPOSTEDJHEAD);
  TzvTableState headState(heads);
  headState.Index(_TTablePOrderJournalHead::kByFixedNumber);
  if (!heads.Findkey({Variant(receiptNumber)})) return seen;
  seen.ReceiptFound = true;
  const int32_t headId = heads.FieldByNameZv("RecordId")->AsInteger();
  const bool credit = heads.FieldByNameZv("DebCred")->AsInteger() != _cbDebet;
  TzvTable& lines = db.SharedTable(IDTABLEPOPOSTEDJLINE);
  TzvTableState lineState(lines);
  lineState.Index(_BaseLineTable::kByHeadIdSequenceNumber).Range({Variant(headId)}, {Variant(headId)});
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (LineFixedSeqNumberOf(lines.FieldByNameZv("FixedFiller")) != static_cast<uint32_t>(lineNumber)) continue;
    seen.LineFound = true;
    seen.Item = lines.FieldByNameZv("InputCode")->AsString();
    const double quantity = lines.FieldByNameZv("Quantity")->AsFloat();
    seen.Quantity = credit ? -quantity : quantity;
    break;
  }
  return seen;
}

}  // namespace

void InstallPurchasePortsForStock() {
  gPostedReceiptLineOfStockRow.Fill(&PostedReceiptLineOfStockRow);
  gReceiptSerialLink.Fill(&ReceiptSerialLink);
  gItemOnPurchaseOrderLines.Fill(&ItemOnPurchaseOrderLines);
  gItemOnPostedPurchaseOrderLines.Fill(&ItemOnPostedPurchaseOrderLines);
  gItemOnReceiptLines.Fill(&ItemOnReceiptLines);
  gPurchaseVariationMoveSource.Fill([](TzvDatabase* db) -> std::unique_ptr<TVariationMoveSourceReader> {
    return std::make_unique<TPurchaseVariationMoveSource>(db);
  });
}

}  // namespace zv
