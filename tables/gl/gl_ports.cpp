/*
 * Defines the slots through which ledger code puts questions to modules ranked above it, so that
 * it can call them without including their code. A slot starts out with nothing but a description
 * of its question; the start-up of the module that knows the answer fills it with a function. That
 * start-up must have run before the ledger calls the slot. GlFundClosed is the one ordinary
 * function here and gets its answer through such a slot too.
 */
#include "tables/gl/gl_ports.h"

namespace zv {

ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, const std::string&, const std::string&)> gDoAppealFundLinkExists{
    "Whether an appeal collects for a fund"};
ZV_PORT_SLOT THookSlot<std::optional<TGlSupporter>(TzvDefaultDatabase&, const std::string&)> gGlSupporter{
    "The supporter of a journal line"};
// The optional keeps a missing appeal (std::nullopt) apart from an inactive one (false), so
// testing only whether a value is present would take an inactive appeal for an active one.
ZV_PORT_SLOT THookSlot<std::optional<bool>(TzvDefaultDatabase&, const std::string&)> gGlAppealActive{
    "Whether the appeal of a journal line is active"};

ZV_PORT_SLOT THookSlot<std::optional<TGlFund>(TzvDefaultDatabase&, const std::string&)> gGlFund{
    "The funds of the third dimension"};

// An unknown code answers false just as an open fund does; a caller that must reject unknown codes
// has to ask gGlFund itself.
bool GlFundClosed(TzvDefaultDatabase& db, const std::string& code) {
  const std::optional<TGlFund> fund = gGlFund(db, code);
  return fund && fund->Closed;
}
ZV_PORT_SLOT THookSlot<std::optional<TGlMemberFeeCharge>(TzvDatabase*, int32_t)> gGlMemberFeeCharge{
    "Member-fee transaction of a journal line"};

ZV_PORT_SLOT THookSlot<std::optional<TGlVendor>(TzvDefaultDatabase&, const std::string&)> gGlVendor{
    "The vendor of a ledger line"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, int32_t, int32_t)> gGlDeleteVendorRowOfLine{
    "Deleting the vendor transaction of a journal line"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string&, const std::string&, uint32_t)>
    gGlDeleteVendorInvoiceRows{"Deleting the vendor transactions of an invoice"};

ZV_PORT_SLOT THookSlot<std::optional<TGlStockItem>(TzvDefaultDatabase&, const std::string&)> gGlStockItem{
    "The item of a ledger line"};
ZV_PORT_SLOT THookSlot<std::optional<TGlWarehouse>(TzvDefaultDatabase&, const std::string&)> gGlWarehouse{
    "The warehouse of a document line"};
ZV_PORT_SLOT THookSlot<std::vector<TGlWarehouse>(TzvDefaultDatabase&)> gGlWarehouses{"The warehouses"};
// The item group comes before the party's group; both are strings, so swapped arguments would
// still compile.
ZV_PORT_SLOT THookSlot<std::optional<TGlStockPostingGroup>(TzvDefaultDatabase&, bool, const std::string&,
                                                        const std::string&)>
    gGlStockPostingGroup{"The posting group of an item and a party"};
ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, bool, const std::function<bool(const TGlStockPostingGroup&)>&)>
    gGlVisitStockPostingGroups{"The posting groups of items"};

ZV_PORT_SLOT THookSlot<std::optional<TGlProjectJob>(TzvDefaultDatabase&, const std::string&)> gGlProjectJob{
    "The job of a journal line"};
ZV_PORT_SLOT THookSlot<std::optional<std::string>(TzvDefaultDatabase&, const std::string&)> gGlProjectLedgerAccount{
    "The account of a project posting group"};

}  // namespace zv
