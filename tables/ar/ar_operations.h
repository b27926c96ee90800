// The receivables operations of the database on customers and their ledger: counting customers,
// whether one may be deleted, posting-group, payer and payment-term look-ups, whether an account
// is a receivables account, whether an invoice is settled, and the dissolving of a settlement,
// which the vendor ledger shares. They work on the database's shared table objects and leave them
// on the record they found; callers read further fields from there. One thread: the database's.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class _TTableBaseSettleTable;
class ARLedgerCodesObject;
class _TTableARCustomer;

// The number of records of the customer file, every kind.
int32_t GetCustomerCount(TzvDefaultDatabase& db);

// A customer of the record type made from the national register's row of the number (its first
// ten characters after the leading blanks): on customerTable, which the caller has in insert or
// edit and posts, or, when none is given, inserted and posted on the shared customer table.
// Nothing happens when the register has no such row.
void CreateFromNationCustomer(TzvDefaultDatabase& db, const std::string& number, int32_t recType,
                              _TTableARCustomer* customerTable = nullptr);
// A customer with only the record type, number and name, posted through the customer file's rules,
// unless the number is in the file already.
void CreateNoneExistsCustomer(TzvDefaultDatabase& db, const std::string& number, int32_t recType,
                              const std::string& name);

// Whether the customer has a ledger entry, or as a member a line of an open or posted remittance
// journal (numbers compared without surrounding blanks).
bool ARCustomer_HasTransactions(TzvDefaultDatabase& db, const std::string& number);
// Whether an activity is linked to the customer.
bool ARCustomer_HasGeActivities(TzvDefaultDatabase& db, const std::string& number);
// Whether the customer may be deleted; when not, errorText says why, else it is emptied.
bool ARCustomer_CanDelete(TzvDefaultDatabase& db, const std::string& number, std::string& errorText);

// The posting group of the customer's payer, as the shared posting-group table's record object,
// or none when the customer, its payer or the group is missing (the customer's own group:
// ArCustomerLedgerCode beside the posting-group table). The object belongs to the database; the
// shared customer table is left on the payer.
ARLedgerCodesObject* ArPayerLedgerCode(TzvDefaultDatabase& db, const std::string& customer);
// The customer's PayerNumber (PaymentTerm); empty for an unknown customer.
std::string ArCustomerPayer(TzvDefaultDatabase& db, const std::string& customer);
std::string ArCustomerPaymentTerm(TzvDefaultDatabase& db, const std::string& customer);

// Whether some customer posting group books to the ledger account.
bool IsARCustomerAccount(TzvDefaultDatabase& db, const std::string& account);
// Whether the first ledger entry of the sales document (origin, invoice number) is settled to the
// last penny; false when there is none.
bool ARTransactionFullySettled(TzvDefaultDatabase& db, int32_t salesType, int32_t invoiceNumber, bool raiseIfNot);

// Undoes the settlement settledId that the ledger entry recordId took part in: the other entries
// of its group have their settled currency amount lowered by their row's share (and lose the
// settlement when nothing is left), and every row of the group is deleted, in one transaction on
// the database; any failure rolls all of it back and is raised again. Nothing happens for
// settledId 0, for an entry without a row in the settlement, or while a dissolve already runs on
// this database. transTable must be open on an index that starts with RecordId; its field events
// stay on, so that the settled amount in local currency follows the currency amount.
void SettleDissolve(TzvDefaultDatabase& db, _TTableBaseSettleTable& settleTable, TzvTable& transTable,
                    int32_t recordId, int32_t settledId);
// SettleDissolve on the shared customer settlement table and the shared customer ledger.
void ArSettleDissolve(TzvDefaultDatabase& db, int32_t recordId, int32_t settledId);

}  // namespace zv
