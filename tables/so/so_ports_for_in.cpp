// What the stock reads of the sales documents through its ports.
#include "tables/so/so_ports_for_in.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/head_line_base.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/in/bin_barcodes.h"
#include "tables/in/in_ports.h"
#include "tables/in/item_usage.h"
#include "tables/in/serial_tables.h"
#include "tables/in/variation_trans.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"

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

// The posted sales and project invoices the stock rows' check holds their rows against.
TStockRowDocuments PostedInvoicesOfStockRows(TzvDefaultDatabase& db, bool posted) {
  if (!posted) RaiseNotBuiltYet("the open sales documents of the stock rows' check");
  return {.Heads = &db.SharedTable(IDTABLESOPOSTEDHEAD),
          .Lines = &db.SharedTable(IDTABLESOPOSTEDLINE),
          .ItemField = "ItemCode",
          .QuantityField = "Quantity",
          .LineIdentifierField = "LineIdentifier",
          .InvoiceDateField = "InvoiceDate"};
}

// Gives the item's open and posted sales lines the new item group; onProcess hears of each.
void UpdateItemGroupOnSaleLines(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& newItemGroup,
                                const std::function<void(TzvTable& sender)>& onProcess) {
  for (int32_t tableId : {IDTABLESOLINE, IDTABLESOPOSTEDLINE}) {
    std::unique_ptr<TzvTable> lines;
    CreateOpenTable(&db, lines, tableId);
    TzvField& group = *lines->FieldByNameZv("ItemGroup");
    lines->SetIndexNumber(_TTableSoLine::kByItemCodeInvoiceDate);
    lines->SetRange({Variant(itemCode)});
    for (lines->First(); !lines->Eof(); lines->Next()) {
      if (StringMin(group.AsString(), newItemGroup) == 0) continue;
      lines->Edit();
      group.SetAsString(newItemGroup);
      lines->Post();
      if (onProcess) onProcess(*lines);
    }
    lines->CancelRange();
  }
}

// Open sales lines of the item, on their item key.
bool ItemOnOpenSaleLines(TzvDefaultDatabase& db, const std::string& itemCode) {
  return AnySharedRow(db, IDTABLESOLINE, _TTableSoLine::kByItemCodeInvoiceDate, {Variant(itemCode)});
}

// Recurring sales lines of the item (kind and item key) that have no end date or end today or
// later.
bool ItemOnUnfinishedRecurringOrder(TzvDefaultDatabase& db, const std::string& itemCode) {
  TzvTable& t = db.SharedTable(IDTABLESOLINE);
  TzvTableState state(t);
  RangeOnKey(state, t, _TTableSoLine::kBySalesTypeItemCode, {Variant(_cbSORecurringOrder), Variant(itemCode)});
  const uint32_t today = MachineDate();
  for (; !t.Eof(); t.Next()) {
    const auto dateTo = static_cast<uint32_t>(t.FieldByNameZv("RegistrationDateTo")->AsInteger());
    if (dateTo == 0 || dateTo >= today) return true;
  }
  return false;
}

TSerialLink SalesSerialLink(int32_t tableId) {
  if (tableId == IDTABLESOLINE) return TSerialLink::OpenSale;
  if (tableId == IDTABLESOPOSTEDLINE) return TSerialLink::PostedSale;
  return TSerialLink::None;
}

// The posted sales heads whose invoices the stock rows and serial moves show.
class TSalesPostedInvoices final : public TPostedSalesInvoiceReader {
public:
  explicit TSalesPostedInvoices(TzvDatabase* database) : fDatabase(database) {}

  std::optional<TPostedSalesInvoice> Read(int32_t postedHeadRecordId) override {
    if (!fHeads || !fHeads->Active()) CreateOpenTable(fDatabase, fHeads, IDTABLESOPOSTEDHEAD);
    fHeads->SetIndexNumber(_BaseHeadTable::kByRecordId);
    if (!fHeads->Findkey({Variant(postedHeadRecordId)})) return std::nullopt;
    return TPostedSalesInvoice{.Number = fHeads->FieldByNameZv("InvoiceNumber")->AsInteger(),
                              .Type = fHeads->FieldByNameZv("TypeOfSalesOrder")->AsInteger()};
  }

private:
  TzvDatabase* fDatabase;
  std::unique_ptr<TzvTable> fHeads;
};

}  // namespace

void InstallSalesPortsForStock() {
  gSalesSerialLink.Fill(&SalesSerialLink);
  gItemOnOpenSaleLines.Fill(&ItemOnOpenSaleLines);
  gUpdateItemGroupOnSalesLines.Fill(&UpdateItemGroupOnSaleLines);
  gItemOnUnfinishedRecurringOrder.Fill(&ItemOnUnfinishedRecurringOrder);
  gPostedSalesInvoices.Fill([](TzvDatabase* db) -> std::unique_ptr<TPostedSalesInvoiceReader> {
    return std::make_unique<TSalesPostedInvoices>(db);
  });
  gSalesDocumentsOfStockRows.Fill(&PostedInvoicesOfStockRows);
  gSalesVariationMoveSource.Fill(
      [](TzvDatabase* db) -> std::unique_ptr<TVariationMoveSourceReader> { return std::make_unique<TSalesVariationMoveSource>(db); });
}

}  // namespace zv
