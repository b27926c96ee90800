/*
 * Answers questions about a customer's balance and open entries by setting an index and a range on
 * the database's shared ledger and walking it. The reads move that shared object, so a caller must
 * not count on its index, range or position afterwards. The entry lists are detached copies that
 * survive such moves. The rebuild works differently: it opens table objects of its own, deletes
 * balance rows and replays the ledger into them.
 */
#include "tables/ar/ar_balance_queries.h"

#include <set>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "tables/ar/ar_balance.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_trans.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// The same object is handed out on each call, so an index or range set through this reference is
// seen by other users of the shared ledger.
_TTableARTrans& Ledger(TzvDefaultDatabase& db) {
  return static_cast<_TTableARTrans&>(db.SharedTable(&k_TTableARTransClass));
}

// Cancels the range of a table when the read ends, however it ends.
class RangeGuard {
public:
  // Only a reference is kept, so the table must outlive the guard.
  explicit RangeGuard(TzvTable& table) : fTable(table) {}
  ~RangeGuard() { fTable.CancelRange(); }
  RangeGuard(const RangeGuard&) = delete;
  RangeGuard& operator=(const RangeGuard&) = delete;

private:
  TzvTable& fTable;
};

// The caller sets index and range first; the range is cancelled here on the way out, also when a
// read raises.
std::unique_ptr<ARTransValueDictionary> LoadRange(_TTableARTrans& t) {
  RangeGuard guard(t);
  std::unique_ptr<ARTransValueDictionary> list;
  for (t.First(); !t.Eof(); t.Next()) {
    // Made at the first entry, so an empty range answers with a null pointer and not with an empty
    // dictionary.
    if (!list) list = std::make_unique<ARTransValueDictionary>();
    auto value = std::make_unique<ARTransValueObject>();
    t.AssignFields(*value);
    // The key is read from the table's current record and also stored in the copy, so the two
    // agree.
    const int32_t id = t.Obj().RecordId->AsInteger();
    value->RecordId = id;
    (*list)[id] = std::move(value);
  }
  return list;
}

}  // namespace

// Adds up the posted balance first and then, if asked, the unposted journal lines on top of the
// same two amounts.
void ARCustomerBalance(TzvDefaultDatabase& db, const std::string& number, uint32_t balanceFromDate,
                       uint32_t balanceToDate, const std::string& dim, int32_t recordType, double& debetAmount,
                       double& creditAmount, bool getFromJournals) {
  auto& balance = static_cast<_TTableARCustomerBalance&>(db.SharedTable(&k_TTableARCustomerBalanceClass));
  // A false answer ends the read here, so no journal lines are added to a balance that was not
  // computed.
  if (!OpenItemPartyBalance(db, Ledger(db), balance, number, balanceFromDate, balanceToDate, dim, recordType,
                            debetAmount, creditAmount) ||
      !getFromJournals)
    return;
  // The journal lines are found by the ledger account of the customer's posting group, so without
  // a group there is no account to look on.
  const ARLedgerCodesObject* group = ArCustomerLedgerCode(db, number);
  if (group == nullptr) return;
  AddPartyJournalLines(db, group->LedgerAccount->AsString(), number, balanceToDate, dim, recordType, debetAmount,
                       creditAmount);
}

double ArCustomerBalanceToDate(TzvDefaultDatabase& db, const std::string& number, uint32_t balanceToDate) {
  // The zero has to be replaced before the call, because a to-date of 0 makes ARCustomerBalance
  // give 0 for both amounts.
  if (balanceToDate == 0) balanceToDate = MachineDate();
  double debet = 0, credit = 0;
  ARCustomerBalance(db, number, 0, balanceToDate, "", 0, debet, credit, false);
  return debet - credit;
}

// Walks the entries of settled type 0 and 1 and notes which signs occur. With one entry of 100 of
// which 40 is settled and one of -30 with nothing settled, the balance grows by 60 - 30 = 30 and
// the answer is false, as both signs were met. The amount is added to what theCustomerBalance
// already holds, so it must come in as 0.
bool ARCustomerIsFullySettled(TzvDefaultDatabase& db, const std::string& customerNumber, double& theCustomerBalance) {
  _TTableARTrans& t = Ledger(db);
  ARTransObject& o = t.Obj();
  t.SetIndexNumber(_TTableARTrans::kByCustomerSettledTypeJournalDate);
  t.SetRange({Variant(customerNumber), Variant(0)}, {Variant(customerNumber), Variant(1)});
  bool debits = false, credits = false;
  for (t.First(); !t.Eof(); t.Next()) {
    // Left out of the balance as well as of the sign test.
    if (o.ARRecordType->AsInteger() == _cbARExchangeRateDifference) continue;
    const double cur = o.CurAmount->AsFloat();
    theCustomerBalance += cur - o.SettleCurAmount->AsFloat();
    if (GeZero(cur)) debits = true;
    if (LeZero(cur)) credits = true;
  }
  return !(debits && credits);
}

double ARCustomerReferenceBalance(TzvDefaultDatabase& db, const std::string& number, const std::string& reference,
                                  int32_t& transactionCount, int32_t skipTransactionRecID) {
  transactionCount = 0;
  _TTableARTrans& t = Ledger(db);
  ARTransObject& o = t.Obj();
  t.SetIndexNumber(_TTableARTrans::kByReferenceCustomer);
  t.SetRange({Variant(reference), Variant(number)}, {Variant(reference), Variant(number)});
  RangeGuard guard(t);
  double sum = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    // The skipped entry counts neither in the sum nor in transactionCount; -1 switches the test
    // off.
    if (skipTransactionRecID != -1 && o.RecordId->AsInteger() == skipTransactionRecID) continue;
    ++transactionCount;
    sum += o.Amount->AsFloat();
  }
  return sum;
}

bool GetCustomerCurBalance(uint32_t, uint32_t, const std::string&, const std::string&, const std::string&, int32_t,
                           double&, double&, bool) {
  return false;
}

// Works in two passes: the balance rows of the customers concerned are deleted, then the ledger is
// read once from start to end and each of their entries is added again. The deletion must come
// first, or the replay would double the amounts.
void FixCustomerBalanceTable(TzvDefaultDatabase& db, const std::vector<std::string>& customers) {
  db.CloseDataSets();
  _TTableARCustomer customerTable(&db);
  _TTableARTrans ledger(&db);
  _TTableARCustomerBalance balance(&db);
  customerTable.Open();
  ledger.Open();
  balance.Open();
  customerTable.SetIndexNumber(_TTableARCustomer::kByNumber);
  balance.SetIndexNumber(_TTableARCustomerBalance::kByPartyRecordTypeDim);
  std::set<std::string> listed;
  if (customers.empty()) {
    // An empty file, as the company template has it.
    for (balance.First(); !balance.Eof();) balance.Delete();
  } else {
    for (const std::string& c : customers) {
      // Kept without blanks, because the ledger pass below compares numbers in that form.
      listed.insert(_BOff_(c));
      balance.SetRange({Variant(c)}, {Variant(c)});
      RangeGuard guard(balance);
      for (balance.First(); !balance.Eof();) balance.Delete();
    }
  }
  // By record id: an entry whose number is rewritten keeps its place in that order, and an entry
  // stored unjustified, which lies outside its customer's range on the customer keys, is still
  // met.
  ARTransObject& o = ledger.Obj();
  ledger.SetIndexNumber(_TTableARTrans::kByRecordId);
  for (ledger.First(); !ledger.Eof(); ledger.Next()) {
    const std::string stored = o.Customer->AsString();
    const std::string number = _BOff_(stored);
    // An empty set stands for all customers, so the filter applies only when a list was given.
    if (!listed.empty() && !listed.contains(number)) continue;
    if (StringMin(customerTable.FieldByNameZv("Number")->AsString(), number) != 0)
      customerTable.Findkey({Variant(number)});
    // True for a number stored without padding that is shorter than the 12 characters of the
    // field: "1234" is rewritten, while the same number with blanks before it differs from its
    // stripped form and is left alone. A number of 12 characters fills the field and has nothing
    // to pad.
    if (stored == number && Utf8Length(number) < 12) {
      // Rewritten without balance upkeep: the post would take the old amount out of the very row
      // it adds the new one to, and the entry would cancel itself out of the rebuilt balances.
      ledger.Edit();
      // Not a change of customer: the due date stays as it was.
      ledger.LockDatachangeEvent();
      o.Customer->SetAsString(number);
      ledger.UnLockDatachangeEvent();
      ledger.PostWithoutBalance();
    }
    // Runs for rewritten and untouched entries alike, and after the rewrite, so that the amount
    // goes to the row of the number as now stored.
    ledger.UpdateBalance();
  }
}

// A hit leaves the shared ledger on the entry, with the record id index active.
bool ARTransactionExists(TzvDefaultDatabase& db, int32_t recordId, bool /*raiseIfNot*/) {
  _TTableARTrans& t = Ledger(db);
  t.SetIndexNumber(_TTableARTrans::kByRecordId);
  return t.Findkey({Variant(recordId)});
}

std::unique_ptr<ARTransValueDictionary> LoadArTransInvoiceList(TzvDefaultDatabase& db, int32_t origin,
                                                               int32_t invoiceNumber) {
  _TTableARTrans& t = Ledger(db);
  t.SetIndexNumber(_TTableARTrans::kByOriginHeadIdSequenceNumber);
  t.SetRange({Variant(origin), Variant(invoiceNumber)}, {Variant(origin), Variant(invoiceNumber)});
  return LoadRange(t);
}

std::unique_ptr<ARTransValueDictionary> LoadArTransInvoiceList(TzvDefaultDatabase& db, const std::string& customer,
                                                               const std::string& invoiceNumber, uint32_t journalDate) {
  _TTableARTrans& t = Ledger(db);
  t.SetIndexNumber(_TTableARTrans::kByCustomerInvoiceNumberJournalDate);
  const std::vector<Variant> key = {Variant(customer), Variant(invoiceNumber), Variant(static_cast<int32_t>(journalDate))};
  t.SetRange(key, key);
  return LoadRange(t);
}

// Within one customer the index ascends by journal date, so walking back from the end meets the
// latest interest entry first and can stop there.
uint32_t GetLastInterestDateForCustomer(TzvDefaultDatabase& db, const std::string& theCustomer) {
  _TTableARTrans& t = Ledger(db);
  ARTransObject& o = t.Obj();
  t.SetIndexNumber(_TTableARTrans::kByPartyJournalDateOrigin);
  // Only the first key field is given, which takes in the customer's entries of whatever date and
  // origin.
  t.SetRange({Variant(theCustomer)}, {Variant(theCustomer)});
  RangeGuard guard(t);
  for (t.Last(); !t.Bof(); t.Prior()) {
    if (o.ARRecordType->AsInteger() == _cbARInterest) return o.JournalDate->AsDate();
    if (t.Bof()) break;
  }
  return 0;
}

}  // namespace zv
