/*
 * Answers yes/no and lookup questions about journals and bank accounts. The journal check compares
 * the head's own fields with a fixed table and reads no stored rows, while the two bank line
 * checks hand an index and a record id to TableHasTransactions and a third combines them. The main
 * account search walks the shared bank account table, so it changes that table's index, range and
 * position for whoever else uses it.
 */
#include "tables/gl/gl_checks.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/record_cascades.h"
#include "tables/gl/gl_bank_account.h"
#include "tables/gl/gl_bank_trans.h"
#include "tables/gl/gl_journal_head.h"

namespace zv {

bool GLJournalIsSystemJournal(TzvDefaultDatabase& /*db*/, GLJournalHeadObject& head) {
  struct SystemJournal {
    const char* Code;
    const char* Description;
    int32_t TextNumber;  // 0: compared as it stands
  };
  static constexpr SystemJournal kJournals[] = {
      {"SS", "Samanburðarstöður", 3018821},      {"OS", "Opnunarstöður", 3018822},
      {"AS", "Aðalbókarstöður", 3018823},        {"LF", "Lokafærslur framtals", 0},
      {"LB", "Lokafærslur búnaðargjalds", 0},    {"LE", "Lokafærslur eigna", 0},
  };
  const std::string code = head.Code->AsString(), description = head.Description->AsString();
  for (const SystemJournal& j : kJournals) {
    // A journal with a text number is compared with what zvFormatString gives for it, so the match
    // follows the user texts.
    const std::string text = j.TextNumber ? zvFormatString(j.Description, {}, j.TextNumber) : j.Description;
    // Code and description must both match: a head coded "SS" with a description of its own is an
    // ordinary journal.
    if (StringMin(code, j.Code) == 0 && StringMin(description, text) == 0) return true;
  }
  return false;
}

bool GLBankAccountHasTransactionsInGLBankTransactionsTable(TzvDefaultDatabase& db, int32_t recordId) {
  return TableHasTransactions(db, &k_TTableGlBankTransClass, _TTableGlBankTrans::kByHeadIdSequenceNumber,
                              {Variant(recordId)});
}

bool GLBankAccountHasTransactionsInGLBankSettleLineTable(TzvDefaultDatabase& db, int32_t recordId) {
  // Settlement lines hang on their bank account as much as statement lines do: an account with
  // either may not go.
  return TableHasTransactions(db, &k_TTableGLBankSettlementLineClass,
                              _TTableGLBankSettlementLine::kByHeadIdSequenceNumber, {Variant(recordId)});
}

bool GLBankAccountHasTransactions(TzvDefaultDatabase& db, int32_t recordId) {
  // Settlement lines are looked up only when no statement line was found.
  return GLBankAccountHasTransactionsInGLBankTransactionsTable(db, recordId) ||
         GLBankAccountHasTransactionsInGLBankSettleLineTable(db, recordId);
}

int32_t GLMainBankAccountId(TzvDefaultDatabase& db) {
  auto& t = static_cast<_TTableGLBankAccount&>(db.SharedTable(&k_TTableGLBankAccountClass));
  t.SetIndexNumber(_TTableGLBankAccount::kByRecordId);
  t.CancelRange();
  t.First();
  if (t.Eof()) return 0;
  const int32_t first = t.Obj().RecordId->AsInteger();
  // A second step tells one account from several: a lone account is the main one even when not
  // marked.
  t.Next();
  if (t.Eof()) return first;
  // The probe above has left the first record, so the search starts over; among several marked
  // accounts the lowest record id wins.
  for (t.First(); !t.Eof(); t.Next())
    if (t.Obj().IsMainAccount->AsBoolean()) return t.Obj().RecordId->AsInteger();
  return 0;
}

}  // namespace zv
