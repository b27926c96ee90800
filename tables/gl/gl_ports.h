// What the ledger's tables need of the modules ranked above it: typed ports those modules'
// start-ups fill. Calling an unfilled one raises "not built yet" naming what it asks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;

// ---- Donations

// Whether the appeal collects for the fund (db, appeal, fund). Filled by the donations module.
extern THookSlot<bool(TzvDefaultDatabase&, const std::string&, const std::string&)> gDoAppealFundLinkExists;

// What a supporter line checks of its supporter.
struct TGlSupporter {
  bool IsActive = false;
  bool ExcludeLetters = false;
  bool ExcludeEmails = false;
};
// The supporter of the number; std::nullopt when the register holds none. Filled by the donations
// module.
extern THookSlot<std::optional<TGlSupporter>(TzvDefaultDatabase&, const std::string&)> gGlSupporter;
// Whether the appeal of the code is active; std::nullopt when there is no such appeal. Filled by
// the donations module.
extern THookSlot<std::optional<bool>(TzvDefaultDatabase&, const std::string&)> gGlAppealActive;

// ---- Members: the funds (dimension 3) and the member-fee transactions

// What a line's fund (dimension 3) is checked against.
struct TGlFund {
  bool Closed = false;
  std::string BankAccount;  // the fund's own bank account, '' when it keeps none
};
// The fund of the code; std::nullopt when there is none. Filled by the members module.
extern THookSlot<std::optional<TGlFund>(TzvDefaultDatabase&, const std::string&)> gGlFund;
// Whether the fund of the code exists and is closed to postings (the ledger's, the purchases' and
// the sales documents' one question of the funds).
bool GlFundClosed(TzvDefaultDatabase& db, const std::string& code);

// What a customer transaction made from a member-fee transaction carries over: its payment mode,
// and the campaign of its batch or, without one, of the fee it charges (std::nullopt when neither
// the batch nor the fee is found).
struct TGlMemberFeeCharge {
  std::string PaymentMode;
  std::optional<std::string> CampaignId = std::nullopt;
};
// The member-fee transaction of the line id, read on the database; std::nullopt when there is none.
// Filled by the members module.
extern THookSlot<std::optional<TGlMemberFeeCharge>(TzvDatabase*, int32_t)> gGlMemberFeeCharge;

// ---- Payables

// What journal lines, posting and settling read of a vendor.
struct TGlVendor {
  bool UseCurrency = false;
  bool CurrencyFixed = false;
  std::string CurrencyCode;
  bool Blocked = false;
  std::string LedgerCode;  // the vendor's posting group
  std::string Dim1;
  std::string SSNumber;
  int32_t BalMode = 0;
};
// The vendor of the number as the vendor lookup finds it; std::nullopt when there is none. Filled
// by the payables module.
extern THookSlot<std::optional<TGlVendor>(TzvDefaultDatabase&, const std::string&)> gGlVendor;

// Deletes, in the caller's transaction, the vendor transaction a posted journal line made (origin
// 0, head id, sequence number), when there is one. Filled by the payables module.
extern THookSlot<void(TzvDefaultDatabase&, int32_t, int32_t)> gGlDeleteVendorRowOfLine;
// Deletes, in the caller's transaction, every vendor transaction of the vendor's invoice on the
// date (db, vendor, invoice, date). Filled by the payables module.
extern THookSlot<void(TzvDefaultDatabase&, const std::string&, const std::string&, uint32_t)>
    gGlDeleteVendorInvoiceRows;

// ---- Stock: items, warehouses and the posting groups of items with customers and vendors

// What the ledger reads of an item for its dimensions, posting groups and project lines.
struct TGlStockItem {
  std::string Dims[3];  // dimensions 1 to 3
  std::string SalesLedgerCode;
  std::string PurchaseLedgerCode;
  bool Inactive = false;
  int32_t ItemClass = 0;
};
// The item of the code as the item lookup finds it (a barcode standing for its item); std::nullopt
// when there is none. Filled by the stock module.
extern THookSlot<std::optional<TGlStockItem>(TzvDefaultDatabase&, const std::string&)> gGlStockItem;

// A warehouse with its dimensions 1 to 3.
struct TGlWarehouse {
  std::string Code;
  std::string Dims[3];
};
// The warehouse of the code; std::nullopt when there is none. Filled by the stock module.
extern THookSlot<std::optional<TGlWarehouse>(TzvDefaultDatabase&, const std::string&)> gGlWarehouse;
// Every warehouse in the order of their codes. Filled by the stock module.
extern THookSlot<std::vector<TGlWarehouse>(TzvDefaultDatabase&)> gGlWarehouses;

// A posting group of the sales side (an item group with a customer group) or of the purchase side
// (with a vendor group).
struct TGlStockPostingGroup {
  std::string ItemLedgerCode;
  std::string AccountWithTax;
  std::string AccountWithoutTax;
  std::string Dim1;
};
// The group of the side (purchase or sales) that combines the item group and the party's group;
// std::nullopt when there is none. Filled by the stock module.
extern THookSlot<std::optional<TGlStockPostingGroup>(TzvDefaultDatabase&, bool, const std::string&,
                                                     const std::string&)>
    gGlStockPostingGroup;
// Hands the groups of the side (purchase or sales), in the order of their key, to the visitor until
// it answers true; true when it did. Filled by the stock module.
extern THookSlot<bool(TzvDefaultDatabase&, bool, const std::function<bool(const TGlStockPostingGroup&)>&)>
    gGlVisitStockPostingGroups;

// ---- Projects

// What a project line checks of its job.
struct TGlProjectJob {
  std::string LedgerCode;  // the job's posting group
  int32_t JobStatus = 0;
  int32_t JobKeyStatus = 0;
  bool PhaseRequired = false;
  bool TaskRequired = false;
};
// The job of the number; std::nullopt when there is none. Filled by the projects module.
extern THookSlot<std::optional<TGlProjectJob>(TzvDefaultDatabase&, const std::string&)> gGlProjectJob;
// The ledger account of the project posting group of the code; std::nullopt when there is no such
// group. Filled by the projects module.
extern THookSlot<std::optional<std::string>(TzvDefaultDatabase&, const std::string&)> gGlProjectLedgerAccount;

}  // namespace zv
