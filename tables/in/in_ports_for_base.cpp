/*
 * Gives the serial and variation bases access to stock tables through ports. Each open function
 * creates and opens a table in the caller's unique_ptr, then fills a struct with pointers to its
 * fields and the index numbers to search by. The installer puts these functions into the ports,
 * along with the serial write, the variation stock, a table id and the posted flag. The field
 * pointers point into the opened table, so a struct may be used only while its table lives.
 */
#include "tables/in/in_ports_for_base.h"

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "tables/base/base_ports.h"
#include "tables/in/in_items.h"
#include "tables/in/serial_services.h"
#include "tables/in/serial_tables.h"
#include "tables/in/stock_services.h"
#include "tables/in/variation_trans.h"

namespace zv {

namespace {

// The serial tables and the item cards are opened as plain tables over their files: the bases
// read and write their fields only, without the rules of the tables' own classes.
TzvField* PortFieldOf(TzvTable& table, const char* name) { return &HigherField(table, name); }

// The fields are looked up only after the table is open, and any earlier content of the struct is
// replaced as a whole.
void PortOpenSerialTransactions(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TBaseSerialTransFields& fields) {
  CreateOpenTable(database, table, IDTABLEINSERIALTRANSACTION);
  TzvTable& t = *table;
  // The index handed over as ByItemCodeSerialNumber is the one that also carries the date, so an
  // item and serial number form only the leading part of its key. ByLink takes table, record and
  // line, in that order.
  fields = {.ItemCode = PortFieldOf(t, "ItemCode"),
            .SerialNumber = PortFieldOf(t, "SerialNumber"),
            .Description = PortFieldOf(t, "Description"),
            .WarrantyEnd = PortFieldOf(t, "WarrantyEnd"),
            .LinkToTable = PortFieldOf(t, "LinkToTable"),
            .LinkToRecordId = PortFieldOf(t, "LinkToRecordId"),
            .LinkToLineId = PortFieldOf(t, "LinkToLineId"),
            .ByItemCodeSerialNumber = _TTableInSerialTransAction::kByItemCodeSerialNumberDate,
            .ByLink = _TTableInSerialTransAction::kByLinkToTableLinkToRecordIdLinkToLineId};
}

void PortOpenSerialNumbers(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TBaseSerialNumberFields& fields) {
  // Replaces whatever the caller's pointer held, so field pointers taken from an earlier table
  // must not be used after this call.
  CreateOpenTable(database, table, IDTABLEINSERIALNUMBERS);
  fields = {.InvoiceNumber = PortFieldOf(*table, "InvoiceNumber"),
            .DateOfSale = PortFieldOf(*table, "DateOfSale"),
            .ByItemCodeSerialNumber = _TTableInSerialNumber::kByItemCodeSerialNumber};
}

// Hands over only what the bases need of an item: its description, the serial-number and variation
// settings, and the index to find it by code.
void PortOpenItemCards(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TBaseItemCardFields& fields) {
  CreateOpenTable(database, table, IDTABLEINITEMS);
  fields = {.Description = PortFieldOf(*table, "Description"),
            .UseSerialNumbers = PortFieldOf(*table, "UseSerialNumbers"),
            .Variation = PortFieldOf(*table, "Variation"),
            .ByItemCode = _TTableINItems::kByItemCode};
}

// The variation ledger's own class keeps the variation stock in step with every row written.
void PortOpenVariationLedger(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TBaseVariationRowFields& fields) {
  // Opening by class rather than by plain table id is what makes the cast on the next line valid.
  CreateOpenTable(database, table, HigherTableClass(IDTABLEINVARIATIONITEMTRANS, "The variation ledger"));
  INVariationTransObject& o = static_cast<_TTableINVariationTrans&>(*table).Obj();
  // The pointers come from the class's own object, so no field is looked up by name here.
  fields = {.MasterTableId = o.MasterTableId,
            .MasterTableRecId = o.MasterTableRecId,
            .MasterTableLineId = o.MasterTableLineId,
            .SubGroup1 = o.SubGroup1,
            .SubGroup2 = o.SubGroup2,
            .Quantity = o.Quantity,
            .QuantityDelivered = o.QuantityDelivered,
            .InventOnHand = o.InventOnHand,
            .CountedQuantity = o.CountedQuantity,
            .TransType = o.TransType,
            .ItemCode = o.ItemCode,
            .Warehouse = o.Warehouse,
            .NumberOfPackages = o.NumberOfPackages,
            .NetWeight = o.NetWeight,
            .ByMasterRow = _TTableINVariationTrans::kByMasterTableIdMasterTableRecIdMasterTableLineId};
}

}  // namespace

void InstallStockPortsForBase() {
  gBaseOpenSerialTransactions.Fill(&PortOpenSerialTransactions);
  gBaseOpenSerialNumbers.Fill(&PortOpenSerialNumbers);
  gBaseOpenItemCards.Fill(&PortOpenItemCards);
  gBaseOpenVariationLedger.Fill(&PortOpenVariationLedger);
  // The base asks for the id through a call, so it needs no constant from the stock.
  gBaseStockTransactionsTableId.Fill([] { return int32_t{IDTABLEINTRANSACTIONS}; });
  gBaseInsertSerialTransactions.Fill(&InsertInSerialTrans);
  gBaseVariationsOnHand.Fill(&InVentOnHandVariation);
  // The rows must have been opened with the ledger's own class, as PortOpenVariationLedger does,
  // because the cast is unchecked. The flag stays on that table object until it is set again.
  gBaseVariationRowsOfPostedDocument.Fill([](TzvTable& rows, bool posted) {
    static_cast<_TTableINVariationTrans&>(rows).PostedTableinvolved = posted;
  });
}

}  // namespace zv
