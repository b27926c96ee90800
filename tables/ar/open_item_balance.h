// The monthly balances of an open-item ledger (customer or vendor): per party, account period and
// dimension, the debits and credits of each calendar month, split by the kind of ledger entry.
// The ledger keeps them in step inside the transaction that writes the entry; a balance over a
// date range reads whole months from here and only the broken months at either end from the
// ledger. What the customer and the vendor balances share lives here once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/zv_table.h"

namespace zv {

class TzvDefaultDatabase;

// The debit and the credit (positive) of one calendar month.
struct TDebetCreditObj {
  double Debet = 0;
  double credit = 0;
};

// A balance table: the party field (Customer or Vendor), AccountPeriod, RecordType (0 the party's
// total, 1 to 3 the dimension in Dim), Dim, and groups of twelve month fields named
// <group>01..<group>12 (Debet, Credit and the kind buckets). Index 2 is (party, RecordType, Dim,
// AccountPeriod), 3 (AccountPeriod, party, RecordType, Dim). The month map belongs to the object:
// PrepareMap replaces it, ClearMap and the destructor empty it. Used on the thread of its
// database; engine errors pass through.
class TzvOpenItemBalanceTable : public TzvTable {
public:
  // The keys both ledgers' balance tables share; Party is the customer or the vendor.
  static constexpr int kByPartyRecordTypeDim = 2;        // Party, RecordType, Dim, AccountPeriod
  static constexpr int kByPeriodPartyRecordTypeDim = 3;  // AccountPeriod, Party, RecordType, Dim

  explicit TzvOpenItemBalanceTable(TzvDatabase* database = nullptr);

  // The field of the month (1..12) in its group; another month raises the engine's range error.
  TzvField* GetDebet(int month) { return MonthField("Debet", month); }
  TzvField* GetCredit(int month) { return MonthField("Credit", month); }
  TzvField* GetDebetJournal(int month) { return MonthField("DebetJournal", month); }
  TzvField* GetCreditJournal(int month) { return MonthField("CreditJournal", month); }
  TzvField* GetDebetInvoice(int month) { return MonthField("DebetInvoice", month); }
  TzvField* GetCreditInvoice(int month) { return MonthField("CreditInvoice", month); }

  // Adds one ledger amount (credits negative, debCred 1) to the month of the row (period, party,
  // level, dim), inserting the row when it is missing: to Debet or Credit, and to the bucket of
  // the entry kind (KindBucket). Credit buckets grow positive. A row whose amounts all come back
  // to zero is deleted where DropsEmptyRows says so, so that the rows kept are the rows a rebuild
  // from the entries gives. A
  // zero amount, or a level the balances do not keep (KeepsLevel), changes nothing. The caller
  // holds the transaction.
  void UpdateBalance(const std::string& accountPeriod, const std::string& party, int32_t recordType,
                     const std::string& dim, int month, double amount, int32_t debCred, int32_t kind);

  // Holds until the transaction ends the rows a post adds to for each (account period, party) of
  // `periodParties`: the party's total row of the period (level 0), in the order of their keys,
  // and, when one of them is not there yet, first the rows of those account periods. The rows of a
  // party in a period are then made and added to by one user at a time: a user who finds none
  // makes them while holding the period, and another user who wanted to make them too adds to them
  // once they are committed (before, the second commit failed on their key); two users moving
  // amounts between the same parties in opposite directions wait for each other in turn.
  void HoldRows(std::vector<std::pair<std::string, std::string>> periodParties);

  // Fills the month map from the rows of (party, level, dim): each row's months go under the
  // calendar year and month they fall in within its period (a period from July to June puts July
  // .. December in its first year). Rows of a period that no longer exists add nothing.
  void PrepareMap(const std::string& party, int32_t recordType, const std::string& dim);
  // The debit and credit of the date's month in the map; 0 both when the month is not there.
  void GetFromMap(uint32_t date, double& debet, double& credit) const;
  void ClearMap() { fMap.clear(); }

protected:
  // The party field of the table.
  virtual const char* PartyField() const = 0;
  // The kind bucket of the month an entry of the kind adds to (none when null): journal kinds 0
  // and 1 by side, 2 invoices, 3 credit notes; the later kinds are the ledger's own.
  virtual TzvField* KindBucket(int32_t kind, bool debit, int month);
  // Whether the balances keep the level (0 total, 1 to 3 a dimension).
  virtual bool KeepsLevel(int32_t /*recordType*/) { return true; }

  // Whether a row whose amounts all come back to zero is deleted (the customer balances: their
  // rebuild makes no such row); the vendor balances keep it.
  virtual bool DropsEmptyRows() { return false; }
  // Whether every amount (double) field of the current row is zero.
  bool AmountsAllZero();
  // The field <group><month>; another month raises the engine's range error.
  TzvField* MonthField(const char* group, int month);
  // The party field is right-justified: party numbers are numbers kept as text.
  void DoCreateFields() override;

private:
  std::map<std::string, TDebetCreditObj> fMap;
};

// The debits and credits (positive) of a party's ledger entries from balanceFromDate to
// balanceToDate of the dimension level (0 all, 1 to 3 the entries whose dimension equals dim):
// whole months from the balance rows, broken months at either end from the ledger (index 2 leads
// with party and date). Both 0, and false, when the to-date is 0 or no period holds the from-date
// (0 takes the first period); a from-date before its period's start starts there. Moves the ledger
// and the balance table.
bool OpenItemPartyBalance(TzvDefaultDatabase& db, TzvTable& ledger, TzvOpenItemBalanceTable& balance,
                          const std::string& number, uint32_t balanceFromDate, uint32_t balanceToDate,
                          const std::string& dim, int32_t recordType, double& debetAmount, double& creditAmount);
// Adds the unposted ledger journal lines of the date on the account whose sub-account is the party
// (both without leading blanks), counted as OpenItemPartyBalance counts entries. Moves the shared
// journal-line table.
void AddPartyJournalLines(TzvDefaultDatabase& db, const std::string& account, const std::string& number,
                          uint32_t date, const std::string& dim, int32_t recordType, double& debetAmount,
                          double& creditAmount);

// The key of a month in the map: the year followed by the two-digit month ("202401").
std::string ARBalanceMonthKey(int year, int month);

}  // namespace zv
