/*
 * Declares the payables lines' account and amount columns from one constant list and fills them
 * per line. AddAccountColumns walks that list, while FillAccountColumns finds the fields again by
 * name, so a renamed column must be changed in both places or it silently stays unfilled. The fill
 * has two independent halves: six columns need the chart of accounts, debit and credit only the
 * amount.
 */
#include "tables/ap/ap_account_columns.h"

#include <cstdint>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/user_texts.h"
#include "lookups/ledger_lookups.h"

namespace zv {

namespace {

struct TColumn {
  const char* Name;
  const char* Label;
  int32_t TextNumber;
  TFieldType Type;
  int Size;
};
constexpr TColumn kColumns[] = {
    {"AccountName", "Heiti bókhaldslykils", 3021250, ftString, 41},
    {"AccountGroup", "Flokkur", 3021251, ftInteger, 4},
    {"AccountType", "Tegund", 3021252, ftInteger, 4},
    {"AccountSubGroup", "Undirflokkur", 3021253, ftInteger, 4},
    {"DebetAmount", "Debet", 3021254, ftFloat, 8},
    {"CreditAmount", "Kredit", 3021255, ftFloat, 8},
    {"IncomeAmount", "Tekjur", 3024921, ftFloat, 8},
    {"ExpenditureAmount", "Gjöld", 3024922, ftFloat, 8},
};

}  // namespace

void AddAccountColumns(TzvTable& table) {
  for (const TColumn& c : kColumns)
    table.AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), c.Type, c.Size, nullptr, false, 0, 0);
}

void FillAccountColumns(TzvTable& table, const std::string& account, double amount) {
  // A column missing from the table and one that is not active both come back as null, so each
  // write below needs just one test.
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = table.FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  TzvField* name = active("AccountName");
  TzvField* group = active("AccountGroup");
  TzvField* type = active("AccountType");
  TzvField* subGroup = active("AccountSubGroup");
  TzvField* income = active("IncomeAmount");
  TzvField* expenditure = active("ExpenditureAmount");
  if (name || group || type || subGroup || income || expenditure) {
    TzvDefaultDatabase& db = GetDefaultDatabase(table);
    // The lookup positions the shared chart on the account, so the reads below must follow it
    // before anything else moves the chart.
    if (AccountExists(db, account, false)) {
      TzvTable& chart = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
      const int32_t sub = chart.FieldByNameZv("SubGroup")->AsInteger();
      if (name) name->SetAsString(chart.FieldByNameZv("Name")->AsString());
      if (group) group->SetAsInteger(chart.FieldByNameZv("Group")->AsInteger());
      if (type) type->SetAsInteger(chart.FieldByNameZv("AccountType")->AsInteger());
      if (subGroup) subGroup->SetAsInteger(sub);
      // Income is shown with its sign turned: -500 on sub-group 0 gives income 500, while 500 on
      // sub-group 1 gives expenditure 500.
      if (income && sub == 0) income->SetAsFloat(-amount);
      if (expenditure && sub == 1) expenditure->SetAsFloat(amount);
    }
  }
  TzvField* debit = active("DebetAmount");
  TzvField* credit = active("CreditAmount");
  if (debit || credit) {
    // The sign picks the side and the other side is set to 0: 250 gives debit 250, and -250 gives
    // credit 250.
    const bool positive = GeZero(amount);
    if (debit) debit->SetAsFloat(positive ? amount : 0);
    if (credit) credit->SetAsFloat(positive ? 0 : -amount);
  }
}

}  // namespace zv
