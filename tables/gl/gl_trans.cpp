#include "tables/gl/gl_trans.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/company_services.h"
#include "tables/gl/gl_journal_aux.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_periods.h"
#include "tables/system/user_services.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGLTransFields[] = {ZV_GLTRANS_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kGLTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"PeriodId", AltCollate("Account")}},
    {kdDuplicates | kdModifiable, {AltCollate("Account"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("Account"), "Code"}},
    {kdDuplicates | kdModifiable, {"PeriodId", AltCollate("Voucher")}},
};

// What chooses the balance buckets of a row.
struct BucketValues {
  int32_t PeriodId = 0;
  std::string Account;
  double Amount = 0;
  uint32_t JournalDate = 0;
  std::string Dims[3];
  int32_t DebCred = 0;
  int32_t Code = 0;

  bool operator==(const BucketValues&) const = default;
};

BucketValues ReadBucketValues(GLTransObject& o) {
  return {o.PeriodId->AsInteger(),
          o.Account->AsString(),
          o.Amount->AsFloat(),
          o.JournalDate->AsDate(),
          {o.Dim1->AsString(), o.Dim2->AsString(), o.Dim3->AsString()},
          o.DebCred->AsInteger(),
          o.Code->AsInteger()};
}

// Moves sign x the amount into the row of record type 0 and into the row of each dimension set.
void MoveBuckets(TzvDefaultDatabase& db, _TTableGLAccBalance& balance, const BucketValues& v,
                 double sign) {
  if (IsZero(v.Amount)) return;
  // The period that holds the date as it stands now; a date in no period keeps its amounts in
  // period "0".
  const std::string period = std::to_string(AccountPeriodIdForDate(db, v.JournalDate, false));
  const int month = DateMonth(v.JournalDate);
  const double amount = sign * v.Amount;
  balance.UpdateBalance(period, v.Account, 0, "", month, amount, v.DebCred, v.Code);
  for (int32_t type = 1; type <= 3; ++type)
    if (!v.Dims[type - 1].empty())
      balance.UpdateBalance(period, v.Account, type, v.Dims[type - 1], month, amount, v.DebCred, v.Code);
}

}  // namespace

constinit const TzvTableLayout kGLTransLayout{
    .PhysicalName = "GLTRANS", .TableId = IDTABLEGLTRANSACTIONS, .DisplayName = "Fjárhagsfærslur",
    .Fields = kGLTransFields, .Keys = kGLTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGlTGransClass};

ZV_TABLE_CLASS(_TTableGlTGrans, kTzvTableClass);

_TTableGlTGrans::_TTableGlTGrans(TzvDatabase* database) : TzvRecordTable(database, kGLTransLayout) {}

_TTableGlTGrans::~_TTableGlTGrans() = default;

_TTableGLAccBalance& _TTableGlTGrans::CreateGLAccBalanceTable() {
  if (!fBalance) {
    auto balance = std::make_unique<_TTableGLAccBalance>(Database());
    balance->Open();
    fBalance = std::move(balance);
  }
  return *fBalance;
}

void _TTableGlTGrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Vouchers and sub-ledger accounts are numbers kept as text: right-justified they sort as numbers.
  fObj->Voucher->StringRJust = true;
  fObj->SubAccount->StringRJust = true;
}

}  // namespace zv

namespace zv {

void _TTableGlTGrans::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!UserGLOnlyEmployeeDim1Trans(db)) {
    ClearSystemFilter();
    return;
  }
  // A user limited to his department's rows whose employee has none keeps the filter as it was.
  const std::string dim1 = EmployeeDim(db, _cbDim1, db.UserId());
  if (dim1.empty()) return;
  ClearSystemFilter();
  SystemFilter(fObj->Dim1, Variant(dim1), _Eq, false);
  SetSystemFiltered(true);
}

void _TTableGlTGrans::InternalUpdateBalance(bool reverse) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const BucketValues now = ReadBucketValues(*fObj);
  if (State() == dsEdit) {
    TDataSetState saved = SetTempState(dsOldValue);
    BucketValues old;
    try {
      old = ReadBucketValues(*fObj);
    } catch (...) {
      RestoreState(saved);
      throw;
    }
    RestoreState(saved);
    // DebCred and Code choose the bucket as much as the amount does: a row whose bucket changed
    // must leave the old one, or a later delete takes its amount out of a bucket it never reached.
    if (old == now) return;
    if (!IsZero(old.Amount)) MoveBuckets(db, CreateGLAccBalanceTable(), old, -1);
  }
  // The balance table is opened only when an amount moves, so that rows without amounts post on
  // an installation that has no balance file yet.
  if (!IsZero(now.Amount)) MoveBuckets(db, CreateGLAccBalanceTable(), now, reverse ? -1 : 1);
}

void _TTableGlTGrans::InternalPost() {
  RunInTransaction(Database(), [&] {
    InternalUpdateBalance(false);
    TzvRecordTable::InternalPost();
  });
}

void _TTableGlTGrans::InternalDelete() {
  RunInTransaction(Database(), [&] {
    InternalUpdateBalance(true);
    // The export rows of this line only: index 1 of the export table holds the sequence number
    // too, so the other lines of the journal keep theirs.
    TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableGlExportTransClass, 1,
                            {Variant(fObj->HeadId->AsInteger()), Variant(fObj->SequenceNumber->AsFloat())});
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
