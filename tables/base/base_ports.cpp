/*
 * Defines the slots through which the bases call modules ranked above them, so that the bases need
 * not include those modules. A slot starts with only a text saying what it stands for; its
 * function comes at start-up, so a call has to wait until then. The types must match the extern
 * declarations in the header, or the build fails.
 */
#include "tables/base/base_ports.h"

namespace zv {

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, int32_t, int32_t, int32_t, const TSerialNumberCollection&, uint32_t,
                         TComboBox_INJLineTransferStatus, int32_t)>
    gBaseInsertSerialTransactions{"Writing a record's serial transactions"};
// The caller's unique_ptr goes in by reference, so the opened table stays with the caller, next to
// the fields bound from it.
ZV_PORT_SLOT THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, TBaseSerialTransFields&)> gBaseOpenSerialTransactions{
    "The serial transactions of a record"};
ZV_PORT_SLOT THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, TBaseSerialNumberFields&)> gBaseOpenSerialNumbers{
    "The serial-number register"};
ZV_PORT_SLOT THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, TBaseItemCardFields&)> gBaseOpenItemCards{
    "The item cards of serial numbers"};
ZV_PORT_SLOT THookSlot<int32_t()> gBaseOpenSalesLineTableId{"The open sales lines of serial numbers"};

ZV_PORT_SLOT THookSlot<std::unique_ptr<TVariationCollection>(TzvDefaultDatabase&, const std::string&,
                                                          const std::string&, uint32_t, int32_t)>
    gBaseVariationsOnHand{"Stock on hand per variation"};
// Has the same text as the slot below, so the text alone does not tell the two apart.
ZV_PORT_SLOT THookSlot<void(TzvTable&, bool)> gBaseVariationRowsOfPostedDocument{"The variation ledger"};
ZV_PORT_SLOT THookSlot<void(TzvDatabase*, std::unique_ptr<TzvTable>&, TBaseVariationRowFields&)> gBaseOpenVariationLedger{
    "The variation ledger"};
ZV_PORT_SLOT THookSlot<int32_t()> gBaseStockTransactionsTableId{"The stock transactions of variations"};
ZV_PORT_SLOT THookSlot<int32_t()> gBasePurchaseOrderTableId{"The purchase orders of variations"};

// The header declares this constinit, so its initialiser must be constant and the list is ready
// before dynamic initialisation begins.
ZV_PORT_SLOT THigherRows<TBaseSettledTransactions> gBaseSettledTransactions{"The ledger transactions of a settlement"};

ZV_PORT_SLOT THookSlot<std::string(TzvDefaultDatabase&)> gBaseLocalCurrency{"The company's currency"};
ZV_PORT_SLOT THookSlot<int32_t(TzvDefaultDatabase&, const std::string&)> gBaseCurrencyDecimals{"A currency's decimals"};
ZV_PORT_SLOT THookSlot<int32_t(TzvDefaultDatabase&, uint32_t, bool)> gBaseAccountPeriodIdForDate{
    "The accounting period of a date"};

}  // namespace zv
