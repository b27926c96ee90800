// The receivables balance and ledger reads of the database: a customer's balance over any date
// range (whole months from the balance file, broken months from the ledger), the balance to a
// date, whether its open entries could be settled against each other, the balance of a reference,
// the ledger entries of an invoice as detached value objects, the date of the last interest, and
// the rebuild of the balance file from the ledger. They work on the database's shared customer
// ledger and balance objects, whose index, range and month map they change. One thread: the
// database's; engine errors pass through.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/value_object.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_ARTRANS_VALUES(X) \
  X(RecordId, Integer) \
  X(RecordCreator, String) \
  X(RecordCreated, TimeStamp) \
  X(RecordModifier, String) \
  X(RecordModified, TimeStamp) \
  X(Origin, Integer) \
  X(HeadId, Integer) \
  X(SequenceNumber, Integer) \
  X(Customer, String) \
  X(JournalDate, DateTime) \
  X(Voucher, String) \
  X(JournalType, Integer) \
  X(Code, Integer) \
  X(Text, String) \
  X(Reference, String) \
  X(InvoiceNumber, String) \
  X(DueDate, DateTime) \
  X(JournalHCode, String) \
  X(JournalHType, Integer) \
  X(DebCred, Integer) \
  X(Amount, Float) \
  X(InputAmount, Float) \
  X(ABSAmount, Float) \
  X(Dim1, String) \
  X(Dim2, String) \
  X(Dim3, String) \
  X(CurrencyCode, String) \
  X(Exchange, Float) \
  X(CurAmount, Float) \
  X(ExchAdjusted, Boolean) \
  X(LastExchAdj, Integer) \
  X(ExchStatus, Integer) \
  X(SettleAmount, Float) \
  X(SettleCurAmount, Float) \
  X(SettledType, Integer) \
  X(SettledId, Integer) \
  X(Approved, Boolean) \
  X(ApprovedBy, String) \
  X(ToApprovement, Integer) \
  X(FromApprovement, Integer) \
  X(InterestAmount, Float) \
  X(InterestId, Integer) \
  X(LedgerAccount, String) \
  X(ARRecordType, Integer) \
  X(ClaimStatus, Integer) \
  X(StatementNumber, Integer) \
  X(Request, String) \
  X(ARTransactionStatus, Integer) \
  X(CampaignId, String) \
  X(BatchId, Integer) \
  X(PaymentMode, String) \
  X(IsPrescription, Boolean) \
  X(CustLedgerCode, String)

// The detached copy of one customer ledger entry.
class ARTransValueObject : public TBaseValueObject {
  ZV_VALUE_OBJECT(ARTransValueObject, ZV_ARTRANS_VALUES)
};

// Entries by RecordId; the caller owns the dictionary and its objects.
using ARTransValueDictionary = std::map<int32_t, std::unique_ptr<ARTransValueObject>>;

// The debits and credits (positive) of the customer's entries from fromDate to toDate of the
// dimension level (0 all, 1 to 3 the entries whose dimension equals dim): both 0 when toDate is 0
// or no period holds fromDate (0 takes the first period); a fromDate before its period's start
// starts there. With getFromJournals the unposted ledger journal lines of toDate on the account of
// the customer's posting group whose sub-account is the customer are added too (none without a
// posting group).
void ARCustomerBalance(TzvDefaultDatabase& db, const std::string& number, uint32_t balanceFromDate,
                       uint32_t balanceToDate, const std::string& dim, int32_t recordType, double& debetAmount,
                       double& creditAmount, bool getFromJournals);
// Debit minus credit of every entry up to the date (0: today).
double ArCustomerBalanceToDate(TzvDefaultDatabase& db, const std::string& number, uint32_t balanceToDate);
// False exactly when the customer has open debits and open credits (exchange differences aside)
// that could be settled against each other; theCustomerBalance gets the sum of what is open.
bool ARCustomerIsFullySettled(TzvDefaultDatabase& db, const std::string& customerNumber, double& theCustomerBalance);
// The sum of the entries with the reference and customer, but the one skipped (-1: none), with
// their count.
double ARCustomerReferenceBalance(TzvDefaultDatabase& db, const std::string& number, const std::string& reference,
                                  int32_t& transactionCount, int32_t skipTransactionRecID);
// Computes nothing: answers false and leaves its arguments alone.
bool GetCustomerCurBalance(uint32_t balanceFromDate, uint32_t balanceToDate, const std::string& theCustomer,
                           const std::string& theCurrencyCode, const std::string& theDim, int32_t theRecordType,
                           double& debetAmount, double& creditAmount, bool getFromJournals);

// Rebuilds the balance rows of the listed customers (of all, the file emptied first, when the
// list is empty) from their ledger entries, after closing every table of the database. An entry
// whose customer number was stored without its leading blanks is rewritten right-justified first.
void FixCustomerBalanceTable(TzvDefaultDatabase& db, const std::vector<std::string>& customers);

// Whether an entry has the record id; never raises, whatever raiseIfNot says.
bool ARTransactionExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// The entries of the sales document (origin, invoice number), or of (customer, invoice number,
// journal date); none (a null pointer) when there are none.
std::unique_ptr<ARTransValueDictionary> LoadArTransInvoiceList(TzvDefaultDatabase& db, int32_t origin,
                                                               int32_t invoiceNumber);
std::unique_ptr<ARTransValueDictionary> LoadArTransInvoiceList(TzvDefaultDatabase& db, const std::string& customer,
                                                               const std::string& invoiceNumber, uint32_t journalDate);
// The journal date of the customer's last interest entry, 0 when there is none.
uint32_t GetLastInterestDateForCustomer(TzvDefaultDatabase& db, const std::string& theCustomer);

}  // namespace zv
