// What the receivables read of the ledger's tables through their ports.
#include "tables/gl/gl_ports_for_ar.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/ar/ar_ports.h"
#include "tables/gl/gl_journal_line.h"

namespace zv {

namespace {

// Reads the record the table stands on, so a lookup must have found that record first.
std::string LedgerText(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsString(); }

// The lookup also leaves the shared table on the account it found, which is why the fields can be
// read right after it. Nothing that moves that table may come in between.
std::optional<TLedgerBankAccount> BankAccount(TzvDefaultDatabase& db, int32_t recordId) {
  if (!GLBankaccountExits(db, recordId, false)) return std::nullopt;
  TzvTable& a = db.SharedTable(IDTABLEGLBANKACCOUNTS);
  return TLedgerBankAccount{.BankCode = LedgerText(a, "BankCode"),
                            .BankAccGroup = LedgerText(a, "BankAccGroup"),
                            .BankAccount = LedgerText(a, "BankAccount"),
                            .SSNumber = LedgerText(a, "SSNumber")};
}

// Follows the category to its institution and takes the number from there. An empty result means
// that one of the two lookups failed or that the institution keeps no number.
std::string CategoryInstitutionSSNumber(TzvDefaultDatabase& db, const std::string& category) {
  if (!GLMalaflokkurExists(db, category, false)) return "";
  const std::string institution = LedgerText(db.SharedTable(IDTABLEGLMALAFL), "Stofnun");
  if (!GLStofnunExists(db, institution, false)) return "";
  return LedgerText(db.SharedTable(IDTABLEGLSTOFNUN), "SSNumber");
}

std::optional<TLedgerAccountCurrency> AccountCurrency(TzvDefaultDatabase& db, const std::string& account) {
  if (!GLAccountExists(db, account, false)) return std::nullopt;
  TzvTable& a = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
  return TLedgerAccountCurrency{.CurrencyFixed = a.FieldByNameZv("CurrencyFixed")->AsBoolean(),
                                .UseCurrency = a.FieldByNameZv("UseCurrency")->AsBoolean(),
                                .CurrencyCode = LedgerText(a, "CurrencyCode")};
}

// The visitor is called while the shared table is in the middle of the walk, so it must not move
// that table.
void JournalLinesOfDay(TzvDefaultDatabase& db, const std::string& account, uint32_t date,
                       const std::function<void(const TLedgerJournalLine&)>& visit) {
  TzvTable& lines = db.SharedTable(IDTABLEGLJOURNALLINE);
  lines.SetIndexNumber(_TTableGLJournalLine::kByAccountJournalDate);
  TzvTableState state(lines);
  // The same key serves as lower and upper bound, which limits the walk to one account on one day.
  // Its values follow the index chosen above.
  const std::vector<Variant> key{Variant(account), Variant(static_cast<int32_t>(date))};
  state.Range(key, key);
  // The fields are looked up by name once; they then give the values of whichever record the table
  // has reached.
  TzvField* subAccount = lines.FieldByNameZv("SubAccount");
  TzvField* dims[] = {lines.FieldByNameZv("Dim1"), lines.FieldByNameZv("Dim2"), lines.FieldByNameZv("Dim3")};
  TzvField* debCred = lines.FieldByNameZv("DebCred");
  TzvField* amount = lines.FieldByNameZv("Amount");
  // One object is refilled for each row, so a visitor that keeps a line must copy it, not hold its
  // address.
  TLedgerJournalLine line;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    line.SubAccount = subAccount->AsString();
    for (int i = 0; i < 3; ++i) line.Dim[i] = dims[i]->AsString();
    line.DebCred = debCred->AsInteger();
    line.Amount = amount->AsFloat();
    visit(line);
  }
}

}  // namespace

void InstallLedgerPortsForReceivables() {
  gLedgerBankAccount.Fill(&BankAccount);
  gCategoryInstitutionSSNumber.Fill(&CategoryInstitutionSSNumber);
  gLedgerAccountCurrency.Fill(&AccountCurrency);
  gLedgerJournalLinesOfDay.Fill(&JournalLinesOfDay);
}

}  // namespace zv
