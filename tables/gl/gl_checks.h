// The small questions the validation of accounts, journals and bank accounts asks of the ledger:
// is a journal one of the system's own balance journals, has a bank account lines, which is the
// main bank account, may an account take postings. None raises of its own; engine errors pass.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class GLJournalHeadObject;

// Whether the head's (Code, Description) is one of the system's balance journals (comparison,
// opening and general-ledger balances, and the closing entries of the tax return, agricultural
// levy and assets), both compared case-insensitively.
bool GLJournalIsSystemJournal(TzvDefaultDatabase& db, GLJournalHeadObject& head);
// Whether the bank account of that record id has statement lines, settlement lines, or either.
bool GLBankAccountHasTransactionsInGLBankTransactionsTable(TzvDefaultDatabase& db, int32_t recordId);
bool GLBankAccountHasTransactionsInGLBankSettleLineTable(TzvDefaultDatabase& db, int32_t recordId);
bool GLBankAccountHasTransactions(TzvDefaultDatabase& db, int32_t recordId);
// The record id of the main bank account: the only one, else the first marked IsMainAccount; 0
// when none is.
int32_t GLMainBankAccountId(TzvDefaultDatabase& db);

}  // namespace zv
