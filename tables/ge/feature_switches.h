// The company's optional features, read from company control numbers through the core's cached
// settings. Table classes read them whenever they build their fields.
#pragma once

#include <cstdint>

namespace zv {

class TzvDefaultDatabase;

// Whether the company uses dimensions,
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
bool UBLSendInvoiceVisible(TzvDefaultDatabase& db);
bool GLSveitVisible(TzvDefaultDatabase& db);
// The municipal mode with several customer posting groups per claim.
bool GLSveitMultiCustLedgerCodes(TzvDefaultDatabase& db);

}  // namespace zv
