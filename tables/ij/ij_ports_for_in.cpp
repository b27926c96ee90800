// What the stock reads of the stock journals through its ports.
#include "tables/ij/ij_ports_for_in.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/in/in_ports.h"
#include "tables/in/serial_tables.h"
#include "tables/in/variation_trans.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// The open and posted stock journal lines that variation moves name.
class TStockJournalVariationMoveSource final : public TVariationMoveSourceReader {
public:
  explicit TStockJournalVariationMoveSource(TzvDatabase* database) : fDatabase(database) {}

  bool Read(int32_t master, int32_t headRecordId, int32_t lineId, TVariationMoveSource& out) override {
    if (master != IDTABLEINJOURNALHEAD && master != IDTABLEINPOSTEDJOURNALHEAD) return false;
    const bool posted = master == IDTABLEINPOSTEDJOURNALHEAD;
    const int i = posted ? 1 : 0;
    if (!ReadVariationDocumentLine(fDatabase, fHeads[i], master, fLines[i],
                                   posted ? IDTABLEINPOSTEDJOURNALLINE : IDTABLEINJOURNALLINE, headRecordId, lineId))
      return true;
    TzvTable& head = *fHeads[i];
    TzvTable& line = *fLines[i];
    out.LineFound = true;
    // The journal's stock rows carry its origin; its kind (stock movement, transfer, bill of
    // material, count) follows the sales types among the transaction types.
    out.Origin = posted ? _cbInJournal : _cbInOpenJournal;
    const int32_t kind = head.FieldByNameZv("InventoryCode")->AsInteger();
    if (kind >= 0 && kind <= 3) out.TransType = _invTransTypeInventory + kind;
    out.Date = line.FieldByNameZv("JournalDate")->AsDate();
    out.ItemCode = line.FieldByNameZv("ItemCode")->AsString();
    out.Description = line.FieldByNameZv("Text")->AsString();
    out.Warehouse = line.FieldByNameZv("Warehouse")->AsString();
    out.PurchasePrice = line.FieldByNameZv("PurchasePrice")->AsFloat();
    out.CostPrice = line.FieldByNameZv("CostPrice")->AsFloat();
    out.CostAmount = out.CostPrice * line.FieldByNameZv("Qantity")->AsFloat();
    return true;
  }

private:
  TzvDatabase* fDatabase;
  std::unique_ptr<TzvTable> fHeads[2], fLines[2];
};

// The posted stock journals the stock rows' check holds their rows against.
TStockRowDocuments PostedJournalsOfStockRows(TzvDefaultDatabase& db, bool posted) {
  if (!posted) RaiseNotBuiltYet("the open stock journals of the stock rows' check");
  return {.Heads = &db.SharedTable(IDTABLEINPOSTEDJOURNALHEAD),
          .Lines = &db.SharedTable(IDTABLEINPOSTEDJOURNALLINE),
          .ItemField = "ItemCode",
          .QuantityField = "Qantity"};
}

TSerialLink StockJournalSerialLink(int32_t tableId) {
  if (tableId == IDTABLEINJOURNALLINE) return TSerialLink::OpenStockJournal;
  if (tableId == IDTABLEINPOSTEDJOURNALLINE) return TSerialLink::PostedStockJournal;
  return TSerialLink::None;
}

}  // namespace

void InstallStockJournalPortsForStock() {
  gStockJournalSerialLink.Fill(&StockJournalSerialLink);
  gStockJournalsOfStockRows.Fill(&PostedJournalsOfStockRows);
  gStockJournalVariationMoveSource.Fill([](TzvDatabase* db) -> std::unique_ptr<TVariationMoveSourceReader> {
    return std::make_unique<TStockJournalVariationMoveSource>(db);
  });
}

}  // namespace zv
