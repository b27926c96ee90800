// The bases' ports: what the serial-number, variation and settlement bases need of the modules
// ranked above them (the stock, purchasing, sales, receivables and payables modules), and the
// ledger's answers of currencies and periods, which the ledger fills. The higher modules fill them
// at start-up (<module>_ports_for_base); an unfilled slot raises "not built yet".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/variations.h"
#include "tables/base/higher_modules.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;
class TzvField;
class TzvTable;

// ---- The serial-number base

// The serial-number register's own write of one record's serial transactions (the inventory
// module, ranked above the bases, fills it at start-up): replaces the transactions of the link
// (table, record id, line id) with the collection's, on the date, in the direction, sold on the
// invoice when positive.
extern THookSlot<void(TzvDefaultDatabase&, int32_t, int32_t, int32_t, const TSerialNumberCollection&, uint32_t,
                      TComboBox_INJLineTransferStatus, int32_t)>
    gBaseInsertSerialTransactions;

// The stock tables the base reads and writes belong to the inventory module, which opens them on
// the database given and binds the fields the base uses through these slots at its start-up; an
// unfilled slot raises "not built yet". The serial transactions:
struct TBaseSerialTransFields {
  TzvField *ItemCode, *SerialNumber, *Description, *WarrantyEnd, *LinkToTable, *LinkToRecordId, *LinkToLineId;
  // The table's keys on (ItemCode, SerialNumber, ...) and on the row it links to (LinkToTable,
  // LinkToRecordId, LinkToLineId); -1 until the stock module opens it.
  int ByItemCodeSerialNumber = -1, ByLink = -1;
};
extern THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, TBaseSerialTransFields&)> gBaseOpenSerialTransactions;
// The serial-number register:
struct TBaseSerialNumberFields {
  TzvField *InvoiceNumber, *DateOfSale;
  int ByItemCodeSerialNumber = -1;  // the register's key on (ItemCode, SerialNumber)
};
extern THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, TBaseSerialNumberFields&)> gBaseOpenSerialNumbers;
// The item cards:
struct TBaseItemCardFields {
  TzvField* Description = nullptr;
  TzvField* UseSerialNumbers = nullptr;
  TzvField* Variation = nullptr;
  int ByItemCode = -1;  // the item cards' key on the item code
};
extern THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, TBaseItemCardFields&)> gBaseOpenItemCards;
// The table id a serial transaction names when it belongs to an open sales invoice's line (the
// sales module's, ranked above the bases, fills it):
extern THookSlot<int32_t()> gBaseOpenSalesLineTableId;

// ---- The variation base

// The inventory module (ranked above the bases) fills these at start-up. The stock on hand per
// variation of the item in the warehouse (all with none) as of the date, leaving out the stock
// transactions of the head id given:
extern THookSlot<std::unique_ptr<TVariationCollection>(TzvDefaultDatabase&, const std::string&, const std::string&,
                                                       uint32_t, int32_t)>
    gBaseVariationsOnHand;
// Tells the variation ledger (a table of its own class, opened by id) whether its rows belong to a
// posted document, whose own stock transactions keep the stock:
extern THookSlot<void(TzvTable&, bool)> gBaseVariationRowsOfPostedDocument;

// Opens the variation ledger on the database (a table of its own class, which keeps the variation
// stock in step with every row written) and binds the fields the base reads and writes:
struct TBaseVariationRowFields {
  TzvField *MasterTableId, *MasterTableRecId, *MasterTableLineId, *SubGroup1, *SubGroup2, *Quantity,
      *QuantityDelivered, *InventOnHand, *CountedQuantity, *TransType, *ItemCode, *Warehouse,
      *NumberOfPackages, *NetWeight;
  // The ledger's key on the row a variation row belongs to (MasterTableId, MasterTableRecId,
  // MasterTableLineId); -1 until the stock module opens it.
  int ByMasterRow = -1;
};
extern THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, TBaseVariationRowFields&)> gBaseOpenVariationLedger;
// The table id of the stock transactions, whose own rows are the stock a count compares with:
extern THookSlot<int32_t()> gBaseStockTransactionsTableId;
// The table id of the purchase orders, whose delivered variations follow the purchase transfer
// settings (the purchasing module fills it):
extern THookSlot<int32_t()> gBasePurchaseOrderTableId;

// ---- The settlement base

// Which ledger transaction table a settlement table settles, and the text number of its "Áður
// jafnað" label (its "Ójafnað" label is the next number). The modules of the settlement tables add
// theirs at start-up.
struct TBaseSettledTransactions {
  int32_t SettledTableId;
  int32_t TransTableId;
  int32_t BeforeSettledText;
};
extern constinit THigherRows<TBaseSettledTransactions> gBaseSettledTransactions;

// ---- The ledger's answers

// What the ledger answers the modules it builds on (the bases round amounts by the company's
// currency, the receivables keep their balances by period and round by currency): the company's
// currency code, the decimals of a currency (an empty code is the company's), and the PeriodId of
// the period holding a date (0 for none; with firstIfZero a zero date takes the first period). The
// ledger fills them.
extern THookSlot<std::string(TzvDefaultDatabase& db)> gBaseLocalCurrency;
extern THookSlot<int32_t(TzvDefaultDatabase& db, const std::string& code)> gBaseCurrencyDecimals;
extern THookSlot<int32_t(TzvDefaultDatabase& db, uint32_t date, bool firstIfZero)> gBaseAccountPeriodIdForDate;

}  // namespace zv
