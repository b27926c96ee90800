// What the stock reads of the sales documents through its ports.
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/in/variation_trans.h"
#include "tables/so/so_ports.h"

namespace zv {

namespace {

// The open and posted sales document lines that variation moves name.
class TSalesVariationMoveSource final : public TVariationMoveSourceReader {
public:
  explicit TSalesVariationMoveSource(TzvDatabase* database) : fDatabase(database) {}

  bool Read(int32_t master, int32_t headRecordId, int32_t lineId, TVariationMoveSource& out) override {
    if (master != IDTABLESOHEAD && master != IDTABLESOPOSTEDHEAD) return false;
    const bool posted = master == IDTABLESOPOSTEDHEAD;
    const int i = posted ? 1 : 0;
    if (!ReadVariationDocumentLine(fDatabase, fHeads[i], master, fLines[i], posted ? IDTABLESOPOSTEDLINE : IDTABLESOLINE,
                                   headRecordId, lineId))
      return true;
    TzvTable& head = *fHeads[i];
    TzvTable& line = *fLines[i];
    out.LineFound = true;
    out.Origin = head.FieldByNameZv("Origin")->AsInteger();
    // Sales types 0 to 5 are orders, back orders, quotations, recurring orders, project and
    // point-of-sale documents; a posted document is always a sale.
    const int32_t salesType = head.FieldByNameZv("SalesType")->AsInteger() & 0x7F;
    if (posted)
      out.TransType = kVariationTransTypeSale;
    else if (salesType <= 5)
      out.TransType = salesType + 1;
    out.Date = line.FieldByNameZv("InvoiceDate")->AsDate();
    out.ItemCode = line.FieldByNameZv("ItemCode")->AsString();
    out.Description = line.FieldByNameZv("ItemDescription")->AsString();
    out.Warehouse = line.FieldByNameZv("Warehouse")->AsString();
    out.CostPrice = line.FieldByNameZv("CostPrice")->AsFloat();
    out.CostAmount = out.CostPrice * line.FieldByNameZv("Quantity")->AsFloat();
    out.SalesAmount = line.FieldByNameZv("NetAmount")->AsFloat();
    return true;
  }

private:
  TzvDatabase* fDatabase;
  std::unique_ptr<TzvTable> fHeads[2], fLines[2];
};

}  // namespace

void FillSalesPortsForStock() {
  gSalesVariationMoveSource.Fill(
      [](TzvDatabase* db) -> std::unique_ptr<TVariationMoveSourceReader> { return std::make_unique<TSalesVariationMoveSource>(db); });
}

}  // namespace zv
