// The company's optional features, read from company control numbers through the core's cached
// settings. Table classes read them whenever they build their fields.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the company uses dimensions (the third, the fund code, always),
// foreign currencies, warehouses, item extra fees, the second and third price columns, UBL
// invoice sending and the municipal ledger mode, each read from a company control number (an
// unset number reads its default). Raise what reading the setting raises.
bool Dim1Visible(TzvDefaultDatabase& db);
bool Dim2Visible(TzvDefaultDatabase& db);
bool Dim3Visible(TzvDefaultDatabase& db);
bool CurrencyVisible(TzvDefaultDatabase& db);
bool InWarehouseVisible(TzvDefaultDatabase& db);
bool InItemExtraFeeVisible(TzvDefaultDatabase& db);
// Price column 1 always; 2 when the price selection is 1 or 2; 3 when it is 2; no other.
bool GetPriceVisible(TzvDefaultDatabase& db, int32_t index);
// The same rule, in the shape of the engine's price-visibility hook, which each database's set-up
// points at it.
bool OnGetPriceVisible(TzvDefaultDatabase& db, int32_t index);
bool UBLSendInvoiceVisible(TzvDefaultDatabase& db);
// Batches, item unit codes, alcohol fees, retail units and SQL data access are on at any number
// but 0; donation appeals and events and the other UBL exchanges only at 1, so a 2 leaves them off.
bool InUseBatch(TzvDefaultDatabase& db);
bool InItemUnitCodesVisible(TzvDefaultDatabase& db);
bool InItemAcloholFeeVisible(TzvDefaultDatabase& db);
// Hotel stay fees have no switch of their own: always on.
bool InHotelStayFeeVisible(TzvDefaultDatabase& db);
bool SORetailUnitVisible(TzvDefaultDatabase& db);
bool SQLDataAccessVisible(TzvDefaultDatabase& db);
bool UseDoAppeal(TzvDefaultDatabase& db);
bool UseDoEvent(TzvDefaultDatabase& db);
bool UBLReceiveInvoiceVisible(TzvDefaultDatabase& db);
bool UBLSendPurchaseOrderVisible(TzvDefaultDatabase& db);
bool UBLReceiveSalesOrderVisible(TzvDefaultDatabase& db);
bool GLSveitVisible(TzvDefaultDatabase& db);
// The municipal mode with several customer posting groups per claim.
bool GLSveitMultiCustLedgerCodes(TzvDefaultDatabase& db);

// Whether the department's sales skip VAT: the department exists and its SkipVAT flag is set.
// A code of no department (the empty one included, unless a department has it) is false.
bool SkipTaxInDim(TzvDefaultDatabase& db, const std::string& dim1);

// The decimals the company shows quantities with (setting "INQUANTITYDECIMALS", 0 when unset).
int32_t CompanyQuantityDecimals(TzvDefaultDatabase& db);

// The project module's switches (phases, tasks, foreign descriptions, job extra information,
// service information, job requests and ledger booking in the company), each read from a company
// control number (an unset number reads 0). They stand here because the ledger, payables and the
// car requests read them beside the project tables.
bool PjPhasesVisible(TzvDefaultDatabase& db);
bool PjTasksVisible(TzvDefaultDatabase& db);
bool PjForeignDescriptionVisible(TzvDefaultDatabase& db);
bool PjJobExtraInfoVisible(TzvDefaultDatabase& db);
bool PjServiceInfoVisible(TzvDefaultDatabase& db);
bool PjJobRequestInCompanyVisible(TzvDefaultDatabase& db);
bool PjGJournalInCompanyVisible(TzvDefaultDatabase& db);

}  // namespace zv
