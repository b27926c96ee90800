/*
 * Defines the slots through which the receivables call modules ranked above them, so that they
 * need not include those modules' headers. Each slot starts with only a text naming its operation,
 * and the function is put in at start-up, which must happen before a table needs it. Some slots do
 * one operation per call; others return an object that the caller keeps and uses again.
 */
#include "tables/ar/ar_ports.h"

#include "engine/external_database.h"

namespace zv {

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, int32_t, const std::string&, TzvDatabase*)> gDeleteMemberGroupLinks{
    "Deleting a member's group links"};

ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, const std::string&, std::string&)> gOrMemberCanDelete{
    "The member delete rule"};

// The ports' header only declares TzvExternalDatabase; the full class is included here because
// destroying the returned pointer needs it.
ZV_PORT_SLOT THookSlot<std::unique_ptr<TzvExternalDatabase>()> gMakeItemReceiverLink{"The item receivers' outside link"};

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, int32_t, int32_t)> gUnlinkPaymentAuthorisations{
    "Unlinking payment authorisations"};

ZV_PORT_SLOT THookSlot<std::string(TzvDefaultDatabase&, const std::string&, int32_t)> gPreferredProfileIdentifier{
    "The customer's e-invoice profiles"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const ARCustomerObject&, const std::string&, const std::string&)>
    gCreateNewJob{"A job for a new customer"};

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string&, const std::function<void()>&)>
    gMakeVendorOfProspect{"Making a vendor of a prospect"};

// An empty optional means no rule at all, which differs from a rule whose amount and percent are
// zero.
ZV_PORT_SLOT THookSlot<std::optional<TPayerShareRule>(TzvDefaultDatabase&, TPayerShareKey, const std::string&,
                                                   const std::string&, uint32_t, const std::string&)>
    gPayerShareRule{"The payer-share rules"};
ZV_PORT_SLOT THookSlot<std::optional<TStockItemGroups>(TzvDefaultDatabase&, const std::string&)> gStockItemGroups{
    "The groups of an item"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string&, const std::string&)> gDeleteBinListsOfReceiver{
    "Bin lists of an item receiver"};

ZV_PORT_SLOT THookSlot<std::string(TzvDefaultDatabase&, int32_t)> gMemberFeeFundOfClaim{
    "The fund of a claim's member fees"};
// Here a missing fee line and a line with an empty campaign stay apart, whereas
// gMemberFeeFundOfClaim answers both of its cases with empty text.
ZV_PORT_SLOT THookSlot<std::optional<std::string>(TzvDefaultDatabase&, const std::string&, int32_t)>
    gMemberFeeCampaignOfClaim{"The campaign of a claim's member fee"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::function<void(const std::string&, const std::string&)>&)>
    gCurrentCareerWorkplaces{"The members of a workplace"};
// Returns a keeper with open tables, so hold on to it across records instead of asking for one
// each time.
ZV_PORT_SLOT THookSlot<std::unique_ptr<TMemberRecords>(TzvDatabase*)> gMemberRecords{"Membership records of a customer"};
ZV_PORT_SLOT THookSlot<uint32_t(TzvDefaultDatabase&, const std::string&, bool)> gLastRemittanceDateTo{
    "The latest remittance of a customer"};

ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, int32_t, int32_t)> gSetClaimNumberOfSalesInvoice{
    "The claim number of a sales invoice"};
ZV_PORT_SLOT THookSlot<int32_t(TzvDefaultDatabase&, int32_t)> gClaimNumberOfSalesInvoice{
    "The claim number of a sales invoice"};
ZV_PORT_SLOT THookSlot<std::unique_ptr<TSalesPaymentPlans>(TzvDatabase*)> gSalesPaymentPlans{
    "The payment plans of a customer transaction"};

ZV_PORT_SLOT THookSlot<std::optional<TLedgerBankAccount>(TzvDefaultDatabase&, int32_t)> gLedgerBankAccount{
    "The ledger bank account of a bank service id"};
ZV_PORT_SLOT THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gCategoryInstitutionSSNumber{
    "The institution of a municipal category"};
// An empty optional is an unknown account; an account without currency terms comes back with both
// flags false.
ZV_PORT_SLOT THookSlot<std::optional<TLedgerAccountCurrency>(TzvDefaultDatabase&, const std::string&)>
    gLedgerAccountCurrency{"The currency terms of a ledger account"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string&, uint32_t,
                         const std::function<void(const TLedgerJournalLine&)>&)>
    gLedgerJournalLinesOfDay{"The ledger journal lines of an account on a day"};

// Rows are keyed by table id and record id together, so a customer and a vendor with the same
// record id do not share one.
ZV_PORT_SLOT THookSlot<std::unique_ptr<TQualityCheckRows>(TzvDatabase*)> gQualityCheckRows(
    "the quality-check rows of a customer or vendor");

}  // namespace zv
