// Operations of modules ranked above the receivables (the ledger, sales, membership, the bank
// link, the e-documents) that the receivables' tables call: slots those modules' start-ups fill.
// What the receivables read of those modules' tables comes back typed, so a renamed field of theirs
// breaks their build, not a lookup here at run time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class ARCustomerObject;
class TzvDatabase;
class TzvDefaultDatabase;
class TzvExternalDatabase;
class TzvTable;

// Deletes the member's group links of the group type (db, group type, number, the database to
// work in or none for db's own). Filled by the membership module.
extern THookSlot<void(TzvDefaultDatabase&, int32_t, const std::string&, TzvDatabase*)> gDeleteMemberGroupLinks;

// Whether the member (db, number, out why not) may be deleted: the membership module's rule,
// which takes the customer rule's place for members.
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&, std::string&)> gOrMemberCanDelete;

// The outside link an item receiver's records are mirrored to. Filled by the start-up with the
// bank link's.
extern THookSlot<std::unique_ptr<TzvExternalDatabase>()> gMakeItemReceiverLink;

// Unlinks the payment authorisations of a parent record (db, parent type, parent head id). Filled
// by the sales module.
extern THookSlot<void(TzvDefaultDatabase&, int32_t, int32_t)> gUnlinkPaymentAuthorisations;

// The e-invoice profile the customer prefers for a kind of document (0 invoices, 1 credit notes),
// empty when none fits (db, customer number, kind). Filled by the start-up with the received
// e-documents' data service.
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string&, int32_t)> gPreferredProfileIdentifier;
// Makes a job for the customer (db, customer, job number, job name; empty number and name take the
// automatic number or the customer's). Filled by the project module.
extern THookSlot<void(TzvDefaultDatabase&, const ARCustomerObject&, const std::string&, const std::string&)>
    gCreateNewJob;

// ---- the payables

// Makes a vendor of the prospect of that number (without leading blanks), in the caller's
// transaction: holds the number as a vendor's post of a new number does, runs askAgain under the
// hold (it raises when the prospect may not become a vendor now, and leaves the prospects' shared
// table on the prospect), then writes the vendor from the prospect, copies its contacts and moves
// its memos and file links to the vendor. The prospect itself stays.
extern THookSlot<void(TzvDefaultDatabase&, const std::string& id, const std::function<void()>& askAgain)>
    gMakeVendorOfProspect;

// ---- the stock

// The pair of keys a payer-share rule is found by: the customer or the payer group, with the item
// or the item group.
enum class TPayerShareKey { CustomerItem, PayerGroupItem, CustomerItemGroup, PayerGroupItemGroup };
// What a payer-share rule says: for which kinds of customer and item price, the payer's amount or
// percent.
struct TPayerShareRule {
  int32_t CustomerPriceType = 0;
  int32_t ItemPriceType = 0;
  double Amount = 0;
  double Percent = 0;
};
// The first payer-share rule of the pair (the customer without its leading blanks, or the payer
// group; the item or the item group, empty for rules of a discount group) still valid on the date;
// with a discount group, the first of those that names it. None when there is none. The shared
// rules' table gets its range back however it ends.
extern THookSlot<std::optional<TPayerShareRule>(TzvDefaultDatabase&, TPayerShareKey, const std::string& party,
                                                const std::string& item, uint32_t date,
                                                const std::string& discountGroup)>
    gPayerShareRule;

// The item's group and discount group, without leading blanks; none for an unknown item.
struct TStockItemGroups {
  std::string Group, DiscountGroupId;
};
extern THookSlot<std::optional<TStockItemGroups>(TzvDefaultDatabase&, const std::string& itemCode)> gStockItemGroups;

// Deletes the bin lists, heads and lines, of the customer's item receiver, in the caller's
// transaction.
extern THookSlot<void(TzvDefaultDatabase&, const std::string& customer, const std::string& receiver)>
    gDeleteBinListsOfReceiver;

// ---- the membership

// The fund (dimension 3) of the member-fee batch whose fee lines the claim collects; empty when
// the claim collects none or the batch names no fund.
extern THookSlot<std::string(TzvDefaultDatabase&, int32_t claim)> gMemberFeeFundOfClaim;
// The campaign of the member's fee line that the claim collects from a payer; none when the claim
// collects no such line. Member numbers compare without their leading blanks.
extern THookSlot<std::optional<std::string>(TzvDefaultDatabase&, const std::string& member, int32_t claim)>
    gMemberFeeCampaignOfClaim;
// Hands the company and the workplace, as shown, of every career that has not ended to `career`.
extern THookSlot<void(TzvDefaultDatabase&,
                      const std::function<void(const std::string& company, const std::string& workplace)>& career)>
    gCurrentCareerWorkplaces;

// A member's records in the membership registers, kept by member number. Opens its tables on
// first need and keeps them; one thread; the writes take part in the caller's transaction.
class TMemberRecords {
public:
  virtual ~TMemberRecords() = default;
  // Deletes the member's careers, membership periods, education and fee lines.
  virtual void DeleteOfMember(const std::string& number) = 0;
  // Gives the member's fee lines the member's name and do-not-call mark where they differ.
  virtual void UpdateFeesOfMember(const std::string& number, const std::string& name, bool doNotCall) = 0;
  // The membership number of the member's latest membership period that has one; empty for none.
  virtual std::string LatestMembershipNumber(const std::string& member) = 0;
  // Which of the four attachments the application of that number holds; none for no application.
  virtual std::optional<std::array<bool, 4>> ApplicationAttachments(int32_t application) = 0;
};
// New member records on the database, made by the membership; the caller owns them.
extern THookSlot<std::unique_ptr<TMemberRecords>(TzvDatabase*)> gMemberRecords;
// The end (DateTo, packed) of the latest remittance of the number (db, customer number, as an
// employer too): the member's latest remittance-journal line, open or posted, and, when asked, the
// employer's latest journal head up to today when it ends later; 0 when there is none.
extern THookSlot<uint32_t(TzvDefaultDatabase&, const std::string& number, bool asEmployer)> gLastRemittanceDateTo;

// ---- the sales

// Gives the posted sales invoice of that number (sales type 0) the claim number.
extern THookSlot<void(TzvDefaultDatabase&, int32_t invoice, int32_t claim)> gSetClaimNumberOfSalesInvoice;
// The claim number of the posted sales invoice of that number (sales type 0); 0 when there is none.
extern THookSlot<int32_t(TzvDefaultDatabase&, int32_t invoice)> gClaimNumberOfSalesInvoice;

// The sales' card payment plans, which end when their invoice is settled in full. Keeps its table
// open between calls; one thread; the writes take part in the caller's transaction.
class TSalesPaymentPlans {
public:
  virtual ~TSalesPaymentPlans() = default;
  // Cancels the open payment plan of the invoice, when it has one, as cancelled by the user now.
  virtual void CancelOfSettledInvoice(int32_t invoice, const std::string& userId) = 0;
};
// New payment plans on the database, made by the sales; the caller owns them.
extern THookSlot<std::unique_ptr<TSalesPaymentPlans>(TzvDatabase*)> gSalesPaymentPlans;

// The quality-check row of one owner, found by the owner's table id and record id; its columns
// are named as the owner's quality fields. One thread; the writes take part in the caller's
// transaction.
class TQualityCheckRows {
public:
  virtual ~TQualityCheckRows() = default;
  // Sets the owner's fields of the columns' names from the stored row, as text, and marks them
  // unchanged; false, nothing set, when the owner has no row.
  virtual bool Read(TzvTable& owner, int32_t tableId, int32_t recordId, std::span<const char* const> columns) = 0;
  // Writes the owner's fields of the columns' names to its row, making the row when it has none.
  virtual void Write(TzvTable& owner, int32_t tableId, int32_t recordId, std::span<const char* const> columns) = 0;
  // Deletes the owner's rows.
  virtual void Delete(int32_t tableId, int32_t recordId) = 0;
};

// A new keeper of quality-check rows on the database, made by the sales; the caller owns it.
extern THookSlot<std::unique_ptr<TQualityCheckRows>(TzvDatabase*)> gQualityCheckRows;

// ---- the ledger

// A ledger bank account's number in its parts, with the owner's identity number.
struct TLedgerBankAccount {
  std::string BankCode, BankAccGroup, BankAccount, SSNumber;
};
// The ledger bank account of that record id; none when there is no such account.
extern THookSlot<std::optional<TLedgerBankAccount>(TzvDefaultDatabase&, int32_t recordId)> gLedgerBankAccount;

// The identity number of the institution the municipal category (the first two characters of a
// department) belongs to; empty when the category or its institution is missing.
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string& category)> gCategoryInstitutionSSNumber;

// How a ledger account takes currencies.
struct TLedgerAccountCurrency {
  bool CurrencyFixed = false;
  bool UseCurrency = false;
  std::string CurrencyCode;
};
// The currency terms of the ledger account of that number; none when there is no such account.
extern THookSlot<std::optional<TLedgerAccountCurrency>(TzvDefaultDatabase&, const std::string& account)>
    gLedgerAccountCurrency;

// What a party's balance reads of one ledger journal line.
struct TLedgerJournalLine {
  std::string SubAccount;
  std::string Dim[3];
  int32_t DebCred = 0;
  double Amount = 0;
};
// Hands every journal line of the account on the date to `line`, in key order. The journal lines'
// shared table gets its index and range back however it ends.
extern THookSlot<void(TzvDefaultDatabase&, const std::string& account, uint32_t date,
                      const std::function<void(const TLedgerJournalLine&)>& line)>
    gLedgerJournalLinesOfDay;

}  // namespace zv
