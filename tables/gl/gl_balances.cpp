#include "tables/gl/gl_balances.h"

#include <algorithm>
#include <cstdio>

#include "engine/db_error.h"
#include "engine/table_state.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_account.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBalanceFields[] = {ZV_GLABAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBalanceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"RecordType", AltCollate("Dim"), AltCollate("AccountPeriod"), AltCollate("AccountNumber")}},
    {kdModifiable, {AltCollate("AccountNumber"), AltCollate("AccountPeriod"), "RecordType", AltCollate("Dim")}},
    {kdModifiable, {AltCollate("AccountPeriod"), AltCollate("AccountNumber"), "RecordType", AltCollate("Dim")}},
};

constexpr TzvFieldDecl kDimAccountFields[] = {ZV_GLDIMACC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDimAccountKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Dim"), AltCollate("AccountNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("AccountNumber")}},
};

TzvField* Bucket(_TTableGLAccBalance& t, const char* prefix, int index) {
  if (index < 0 || index > 12)
    DbError("[%s] Out of range %d in table \"%s\"", {prefix, index, t.TableName()}, dberr::RangeError);
  char name[16];
  std::snprintf(name, sizeof name, "%s%02d", prefix, index);
  return t.FieldByNameZv(name);
}

}  // namespace

ZV_TABLE_CLASS(_TTableGLAccBalance, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLDimAccount, kTzvTableClass);

constinit const TzvTableLayout kGLAccBalanceLayout{
    .PhysicalName = "GLABAL", .TableId = IDTABLEGLACCOUNTBALANCE, .DisplayName = "Staða bókhaldslykla",
    .Fields = kBalanceFields, .Keys = kBalanceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLAccBalanceClass};

// A department link is the account's own: the account's delete takes it, and a new number carries
// it along.
constexpr TzvReferenceDecl kGLDimAccountReferences[] = {
    {"AccountNumber", IDTABLEGLCHARTOFACCOUNTS, _TTableGLAccount::kByNumber, {}, /*Owned=*/true}};

constinit const TzvTableLayout kGLDimAccountLayout{
    .PhysicalName = "GLDIMACC", .TableId = IDTABLEGLDIMACCOUNT, .DisplayName = "Deildir og bókhaldslyklar",
    .Fields = kDimAccountFields, .Keys = kDimAccountKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLDimAccountClass, .References = kGLDimAccountReferences};

_TTableGLAccBalance::_TTableGLAccBalance(TzvDatabase* database)
    : TzvRecordTable(database, kGLAccBalanceLayout) {}

TzvField* _TTableGLAccBalance::GetDebet(int index) { return Bucket(*this, "Debet", index); }
TzvField* _TTableGLAccBalance::GetCredit(int index) { return Bucket(*this, "Credit", index); }

void _TTableGLAccBalance::UpdateBalance(const std::string& period, const std::string& account,
                                        int32_t recordType, const std::string& dim, int month,
                                        double amount, int32_t debCred, int32_t lineCode) {
  if (IsZero(amount)) return;
  // A row left in edit or insert by a post that failed (its transaction rolled back) is given up
  // first: posted later, it would write what was rolled back.
  if (State() == dsEdit || State() == dsInsert) Cancel();
  GLAccBalanceObject& o = Obj();
  SetIndexNumber(kByAccountPeriodAccountNumberRecordType);
  // Another user may be posting to the same account and month: the row is read under its lock,
  // held until the transaction ends, so that the sums moved are those stored. A row not there yet
  // is made by this user alone when the caller holds the account's rows (HoldRows).
  if (FindkeyLockedUntilTransactionEnds(*this, {Variant(period), Variant(account), Variant(recordType), Variant(dim)})) {
    Edit();
  } else {
    Insert();
    o.AccountPeriod->SetAsString(period);
    o.AccountNumber->SetAsString(account);
    o.RecordType->SetAsInteger(recordType);
    o.Dim->SetAsString(dim);
    for (int i = 0; i <= 12; ++i) {
      GetDebet(i)->SetAsFloat(0);
      GetCredit(i)->SetAsFloat(0);
    }
  }
  const int bucket = lineCode == 3 ? 0 : month;
  TzvTableState undo;
  undo.OnExit([&] { Cancel(); });
  if (debCred == 0) {
    TzvField* f = GetDebet(bucket);
    f->SetAsFloat(f->AsFloat() + amount);
  } else {
    TzvField* f = GetCredit(bucket);
    f->SetAsFloat(f->AsFloat() - amount);
  }
  Post();
  undo.KeepChanges();
}

void _TTableGLAccBalance::HoldRows(std::vector<std::pair<std::string, std::string>> periodAccounts) {
  std::sort(periodAccounts.begin(), periodAccounts.end());
  periodAccounts.erase(std::unique(periodAccounts.begin(), periodAccounts.end()), periodAccounts.end());
  if (periodAccounts.empty()) return;
  if (State() == dsEdit || State() == dsInsert) Cancel();
  SetIndexNumber(kByAccountPeriodAccountNumberRecordType);
  auto totalKey = [](const std::pair<std::string, std::string>& p) {
    return std::vector<Variant>{Variant(p.first), Variant(p.second), Variant(0), Variant(std::string())};
  };
  bool allThere = true;
  for (const auto& p : periodAccounts) allThere = allThere && Findkey(totalKey(p));
  // The periods come before every account's row, in every user's order: whoever holds a period may
  // go on to any account's row of it, and nobody waits for a period while holding an account's row.
  if (!allThere) {
    std::vector<std::string> periods;
    for (const auto& p : periodAccounts) periods.push_back(p.first);
    HoldAccountPeriodRows(Database(), std::move(periods));
  }
  for (const auto& p : periodAccounts) FindkeyLockedUntilTransactionEnds(*this, totalKey(p));
}

_TTableGLDimAccount::_TTableGLDimAccount(TzvDatabase* database)
    : TzvRecordTable(database, kGLDimAccountLayout) {}

void _TTableGLDimAccount::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("DimName", zvFormatString("Nafn deildar", {}, 3044077), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("AccountName", zvFormatString("Nafn lykils", {}, 3044078), ftString, 41, nullptr, false, 0, 0);
}

void _TTableGLDimAccount::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* f = FieldByNameZv("DimName"); f != nullptr && f->Active())
    f->SetAsString(Dim1Name(db, Obj().Dim->AsString()));
  if (TzvField* f = FieldByNameZv("AccountName"); f != nullptr && f->Active())
    f->SetAsString(AccountName(db, Obj().AccountNumber->AsString()));
}

}  // namespace zv
