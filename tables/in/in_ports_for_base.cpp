#include "tables/in/in_ports_for_base.h"

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "tables/base/variation_base.h"
#include "tables/in/in_items.h"
#include "tables/in/serial_tables.h"
#include "tables/in/variation_trans.h"

namespace zv {

namespace {

// The serial tables and the item cards are opened as plain tables over their files: the bases
// read and write their fields only, without the rules of the tables' own classes.
TzvField* PortFieldOf(TzvTable& table, const char* name) { return &HigherField(table, name); }

void PortOpenSerialTransactions(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TBaseSerialTransFields& fields) {
  CreateOpenTable(database, table, IDTABLEINSERIALTRANSACTION);
  TzvTable& t = *table;
  fields = {PortFieldOf(t, "ItemCode"),    PortFieldOf(t, "SerialNumber"),   PortFieldOf(t, "Description"),
            PortFieldOf(t, "WarrantyEnd"), PortFieldOf(t, "LinkToTable"),    PortFieldOf(t, "LinkToRecordId"),
            PortFieldOf(t, "LinkToLineId")};
  fields.ByItemCodeSerialNumber = _TTableInSerialTransAction::kByItemCodeSerialNumberDate;
  fields.ByLink = _TTableInSerialTransAction::kByLinkToTableLinkToRecordIdLinkToLineId;
}

void PortOpenSerialNumbers(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TBaseSerialNumberFields& fields) {
  CreateOpenTable(database, table, IDTABLEINSERIALNUMBERS);
  fields = {PortFieldOf(*table, "InvoiceNumber"), PortFieldOf(*table, "DateOfSale")};
  fields.ByItemCodeSerialNumber = _TTableInSerialNumber::kByItemCodeSerialNumber;
}

void PortOpenItemCards(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TBaseItemCardFields& fields) {
  CreateOpenTable(database, table, IDTABLEINITEMS);
  fields = {PortFieldOf(*table, "Description"), PortFieldOf(*table, "UseSerialNumbers"), PortFieldOf(*table, "Variation")};
  fields.ByItemCode = _TTableINItems::kByItemCode;
}

// The variation ledger's own class keeps the variation stock in step with every row written.
void PortOpenVariationLedger(TzvDatabase* database, std::unique_ptr<TzvTable>& table, TBaseVariationRowFields& fields) {
  CreateOpenTable(database, table, HigherTableClass(IDTABLEINVARIATIONITEMTRANS, "The variation ledger"));
  INVariationTransObject& o = static_cast<_TTableINVariationTrans&>(*table).Obj();
  fields = {o.MasterTableId, o.MasterTableRecId, o.MasterTableLineId, o.SubGroup1,        o.SubGroup2,
            o.Quantity,      o.QuantityDelivered, o.InventOnHand,     o.CountedQuantity, o.TransType,
            o.ItemCode,      o.Warehouse,        o.NumberOfPackages,  o.NetWeight};
  fields.ByMasterRow = _TTableINVariationTrans::kByMasterTableIdMasterTableRecIdMasterTableLineId;
}

}  // namespace

void InstallStockPortsForBase() {
  gBaseOpenSerialTransactions.Fill(&PortOpenSerialTransactions);
  gBaseOpenSerialNumbers.Fill(&PortOpenSerialNumbers);
  gBaseOpenItemCards.Fill(&PortOpenItemCards);
  gBaseOpenVariationLedger.Fill(&PortOpenVariationLedger);
  gBaseStockTransactionsTableId.Fill([] { return int32_t{IDTABLEINTRANSACTIONS}; });
}

}  // namespace zv
