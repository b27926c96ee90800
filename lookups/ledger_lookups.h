// Lookups of the general ledger: accounts, the third dimension (the fund code), account periods
// and references as the ledger names them, bank accounts and their statement balances, bank
// transaction keys, institutions and budget categories, department-to-account links and vouchers.
// Each seeks through the facade's shared table of its register (by table id), leaves it on the
// record found and raises the not-exists sentence only when asked.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the chart holds the account (index 1); 'Bókhaldslykill "<number>" er ekki til.' on a
// miss with raiseIfNot. The shared account table stays on the account found.
bool AccountExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the account exists and is a posting account, not a heading (AccountType 0). Never raises.
bool PostableAccount(TzvDefaultDatabase& db, const std::string& number);
// The same with the caption "Númer"; an empty number is a miss without a search.
bool GLAccountExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The account's Name; '' on a miss.
std::string AccountName(TzvDefaultDatabase& db, const std::string& number);
// Whether the account exists in another company of the register; postable tells whether it is a
// posting account (meaningful only on true). A company the register does not hold gives false
// without opening anything. Raises what opening that company raises.
bool AccountExistsInCompany(TzvDefaultDatabase& db, const std::string& company,
                            const std::string& number, bool& postable);
// Whether the department exists in another company of the register; unknown company: false.
bool Dim1ExistsInCompany(TzvDefaultDatabase& db, const std::string& company, const std::string& number);

// The caption of the third dimension: "Sjóður" or, plural, "Sjóðir"; and of its name column.
std::string Dim3Caption(bool isLowerCase, bool isPlural);
std::string Dim3NameCaption(bool isLowerCase, bool isPlural);
// Whether the fund of that code exists (the fund table, index 1), caption Dim3Caption.
bool Dim3Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string Dim3Name(TzvDefaultDatabase& db, const std::string& number);
// Whether the fund exists (the funds' own lookup; caption "Sjóður").
bool ORFundExists(TzvDefaultDatabase& db, const std::string& fundCode, bool raiseIfNot);
// By dimension type: 0 true, 1 to 3 the dimension's existence (never raising), others false.
bool DimExists(TzvDefaultDatabase& db, int32_t dimType, const std::string& number);

// The reference's Description and the period's "<from>-<to>"; '' on a miss.
std::string ReferenceDescription(TzvDefaultDatabase& db, const std::string& number);
std::string AccountPeriodName(TzvDefaultDatabase& db, const std::string& periodId);

// The bank account by its number (index 1), or by bank code, group and account (index 4): the
// account is tried without its leading zeros and with one more zero at a time up to 10
// characters; the message's key is "<bank>-<group>-<account>" as last padded.
bool GLBankaccountExits(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool GLBankaccountExits(TzvDefaultDatabase& db, const std::string& bankCode,
                        const std::string& bankAccGroup, const std::string& bankAccount,
                        bool raiseIfNot);
// "<name> [<bank>-<group>-<account>]" of the bank account of that RecordId; '' on a miss.
std::string GLBankaccountName(TzvDefaultDatabase& db, int32_t recordId);
// The bank account's ledger account; '' on a miss.
std::string GLBankaccountAccount(TzvDefaultDatabase& db, int32_t recordId);
// In another company of the register (this one when company is empty): the name prefixed with
// "[<company>] ", '' when the company or the account is unknown.
std::string GLBankaccountNameInCompany(TzvDefaultDatabase& db, const std::string& company,
                                       int32_t recordId);
// Whether the company (this one when empty) has a bank account of that RecordId; unknown
// company: false.
bool GLBankaccountExitsInCompany(TzvDefaultDatabase& db, const std::string& company, int32_t recordId);
// Whether the bank account (its RecordId as text) has a statement balance row for the period.
bool GLBankStatementBalanceExists(TzvDefaultDatabase& db, const std::string& bankAccountRecordId,
                                  const std::string& accountPeriod);
// The company's bank transaction keys and their set-up.
bool GLBankTransactionKeyExists(TzvDefaultDatabase& db, const std::string& key, bool raiseIfNot);
std::string GLBankTransactionKeyDescription(TzvDefaultDatabase& db, const std::string& key);
bool GLBankTransactionKeySetupExists(TzvDefaultDatabase& db, const std::string& key);

// Institutions and budget categories of municipal accounting.
bool GLStofnunExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string GLStofnunName(TzvDefaultDatabase& db, const std::string& number);
bool GLMalaflokkurExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string GLMalaflokkurName(TzvDefaultDatabase& db, const std::string& number);

// The tax collectors (a public list) and the fixed-asset registers: asset groups, assets, asset
// posting groups, and the tax form's depreciation groups.
bool TaxCollectorExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
std::string TaxCollectorName(TzvDefaultDatabase& db, const std::string& code);
bool FAAssetGroupExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool FAAssetsExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool FAAssetsLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool DepreciationGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

// Whether the department may be used with the account (index 1); the message's key is
// "<dim> <account>".
bool GLDimAccountExists(TzvDefaultDatabase& db, const std::string& dim, const std::string& account,
                        bool raiseIfNot);
// The department an account implies: with dimension 1 in use and the account found, its one
// department link, else its own Dim1 when set; otherwise dimIfNoDim. Leaves no range behind.
std::string GLDimAccount(TzvDefaultDatabase& db, const std::string& account, const std::string& dimIfNoDim);

// Whether a posted transaction of the period carries the voucher (blanks before either ignored).
bool VoucherExists(TzvDefaultDatabase& db, const std::string& accountPeriod, const std::string& voucher);

}  // namespace zv
