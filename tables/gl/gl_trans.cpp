#include "tables/gl/gl_trans.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_journal_aux.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "tables/system/user_services.h"
#include "vocabulary/combo_types_0001_0099.h"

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

// The looked-up fields, in the order of GLTransLookedUp; none of them is stored.
struct GLTransLookedUpDecl {
  const char* Name;
  const char* Label;  // none: the fund caption of the company
  int32_t TextNumber;
  TFieldType Type;
  int Size;
  bool Municipal;  // shown only where the municipal functions are on
};

constexpr GLTransLookedUpDecl kGLTransLookedUp[] = {
    {"AccountName", "Heiti bókhaldslykils", 3021250, ftString, 41, false},
    {"Dim1Name", "Heiti deildar", 3037439, ftString, 41, false},
    {"Dim2Name", "Heiti verkefnis", 3037440, ftString, 41, false},
    {"Dim3Name", nullptr, 0, ftString, 41, false},
    {"ReferenceDescription", "Heiti tilvísunar", 3037438, ftString, 41, false},
    {"AccountGroup", "Flokkur", 3021251, ftInteger, 4, false},
    {"AccountType", "Tegund", 3021252, ftInteger, 4, false},
    {"AccountSubGroup", "Undirflokkur", 3021253, ftInteger, 4, false},
    {"DebetAmount", "Debet", 3021254, ftFloat, 8, false},
    {"CreditAmount", "Kredit", 3021255, ftFloat, 8, false},
    {"IncomeAmount", "Tekjur", 3024921, ftFloat, 8, false},
    {"ExpenditureAmount", "Gjöld", 3024922, ftFloat, 8, false},
    {"Malafl", "Málaflokkur", 3042476, ftString, 7, true},
    {"MalaflName", "Heiti málaflokks", 3042477, ftString, 41, true},
    {"Stofnun", "Stofnun", 3042478, ftString, 7, true},
    {"StofnunName", "Heiti stofnunar", 3042479, ftString, 41, true},
    {"GFSCode", "GFS númer", 3042480, ftString, 7, true},
    {"GFSCodeName", "GFS Heiti", 3042481, ftString, 41, true},
};
// Where each looked-up field stands in kGLTransLookedUp.
enum GLTransLookedUp : uint8_t {
  kLuAccountName, kLuDim1Name, kLuDim2Name, kLuDim3Name, kLuReferenceDescription, kLuAccountGroup,
  kLuAccountType, kLuAccountSubGroup, kLuDebetAmount, kLuCreditAmount, kLuIncomeAmount,
  kLuExpenditureAmount, kLuMalafl, kLuMalaflName, kLuStofnun, kLuStofnunName, kLuGFSCode, kLuGFSCodeName,
  kLuCount
};
static_assert(std::size(kGLTransLookedUp) == kLuCount);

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

// The period of the balance rows the row's amount is in: the one that holds its date as it stands
// now; a date in no period keeps its amounts in period "0".
std::string BalancePeriod(TzvDefaultDatabase& db, const BucketValues& v) {
  return std::to_string(AccountPeriodIdForDate(db, v.JournalDate, false));
}

// Moves sign x the amount into the row of record type 0 and into the row of each dimension set.
void MoveBuckets(TzvDefaultDatabase& db, _TTableGLAccBalance& balance, const BucketValues& v,
                 double sign) {
  if (IsZero(v.Amount)) return;
  const std::string period = BalancePeriod(db, v);
  const int month = DateMonth(v.JournalDate);
  const double amount = sign * v.Amount;
  balance.UpdateBalance(period, v.Account, 0, "", month, amount, v.DebCred, v.Code);
  for (int32_t type = 1; type <= 3; ++type)
    if (!v.Dims[type - 1].empty())
      balance.UpdateBalance(period, v.Account, type, v.Dims[type - 1], month, amount, v.DebCred, v.Code);
}

}  // namespace

// A ledger row names its account by number; the account's delete is refused while rows name it.
constexpr TzvReferenceDecl kGLTransReferences[] = {
    {"Account", IDTABLEGLCHARTOFACCOUNTS, _TTableGLAccount::kByNumber, {}, false, /*KeepsKey=*/true}};

constinit const TzvTableLayout kGLTransLayout{
    .PhysicalName = "GLTRANS", .TableId = IDTABLEGLTRANSACTIONS, .DisplayName = "Fjárhagsfærslur",
    .Fields = kGLTransFields, .Keys = kGLTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGlTGransClass, .References = kGLTransReferences};

ZV_TABLE_CLASS(_TTableGlTGrans, kTzvTableClass);

_TTableGlTGrans::_TTableGlTGrans(TzvDatabase* database) : TzvRecordTable(database, kGLTransLayout) {
  // Its lookups fill its looked-up fields and nothing else: a walk that reads none of them (the
  // benchmark, an export of the stored fields) looks nothing up.
  LookupsWhenRead = true;
}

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
  GLTransObject& o = *fObj;
  // Vouchers and sub-ledger accounts are numbers kept as text: right-justified they sort as numbers.
  o.Voucher->StringRJust = true;
  o.SubAccount->StringRJust = true;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SetAmountDecimals(db, o.Amount, true);
  for (TzvField* f : {o.CurAmount, o.InputAmount, o.ABSAmount}) SetAmountDecimals(db, f, false);
  SetExchangeDecimals(o.Exchange);
  // A rate or a percent summed down a column means nothing.
  o.Exchange->FieldOptions = foSumKindNone;
  o.TaxPercent->FieldOptions = foSumKindNone;
  HideField(o.Not_USED_FundCode);
  // The looked-up fields are made anew at each open, before this runs: found by name here once,
  // not for every record read.
  static_assert(std::tuple_size_v<decltype(fLookedUp)> == kLuCount);
  for (size_t i = 0; i < fLookedUp.size(); ++i) fLookedUp[i] = FieldByNameZv(kGLTransLookedUp[i].Name);
}

void _TTableGlTGrans::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The municipal fields show only where the municipal functions are on.
  const bool municipal = GLSveitVisible(db);
  for (const GLTransLookedUpDecl& c : kGLTransLookedUp) {
    const std::string label = c.Label ? zvFormatString(c.Label, {}, c.TextNumber) : Dim3NameCaption(false, false);
    AddLookupField(c.Name, label, c.Type, c.Size, nullptr, c.Municipal && !municipal, 0,
                   c.Type == ftFloat ? CompanyDecimals(db) : 0);
  }
}

void _TTableGlTGrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLTransObject& o = *fObj;
  // The fields were found by name at the open; only whether each is wanted is asked per record.
  auto active = [&](GLTransLookedUp k) -> TzvField* {
    TzvField* f = fLookedUp[k];
    return f != nullptr && f->Active() ? f : nullptr;
  };
  auto anyActive = [&](std::initializer_list<GLTransLookedUp> fields) {
    for (GLTransLookedUp k : fields)
      if (active(k)) return true;
    return false;
  };
  const double amount = o.Amount->AsFloat();
  if (anyActive({kLuAccountName, kLuAccountGroup, kLuAccountType, kLuAccountSubGroup, kLuIncomeAmount,
                 kLuExpenditureAmount}) &&
      AccountExists(db, o.Account->AsString(), false)) {
    GLAccountObject& a = static_cast<_TTableGLAccount&>(db.SharedTable(&k_TTableGLAccountClass)).Obj();
    if (TzvField* f = active(kLuAccountName)) f->SetAsString(a.Name->AsString());
    if (TzvField* f = active(kLuAccountGroup)) f->SetAsInteger(a.Group->AsInteger());
    if (TzvField* f = active(kLuAccountType)) f->SetAsInteger(a.AccountType->AsInteger());
    if (TzvField* f = active(kLuAccountSubGroup)) f->SetAsInteger(a.SubGroup->AsInteger());
    const int32_t subGroup = a.SubGroup->AsInteger();
    if (TzvField* f = active(kLuIncomeAmount); f && subGroup == 0) f->SetAsFloat(-amount);
    if (TzvField* f = active(kLuExpenditureAmount); f && subGroup == 1) f->SetAsFloat(amount);
  }
  const bool debit = o.DebCred->AsInteger() == _cbDebet;
  if (TzvField* f = active(kLuDebetAmount)) f->SetAsFloat(debit ? amount : 0);
  if (TzvField* f = active(kLuCreditAmount)) f->SetAsFloat(debit ? 0 : -amount);
  if (TzvField* f = active(kLuDim1Name)) f->SetAsString(Dim1Name(db, o.Dim1->AsString()));
  if (TzvField* f = active(kLuDim2Name)) f->SetAsString(Dim2Name(db, o.Dim2->AsString()));
  if (TzvField* f = active(kLuDim3Name)) f->SetAsString(Dim3Name(db, o.Dim3->AsString()));
  if (TzvField* f = active(kLuReferenceDescription))
    f->SetAsString(ReferenceDescription(db, o.Reference->AsString()));
  if (!GLSveitVisible(db)) return;
  if (anyActive({kLuMalafl, kLuMalaflName, kLuStofnun, kLuStofnunName})) {
    const std::string category = Utf8Cut(o.Dim1->AsString(), 2);
    std::string name, institution;
    if (GLMalaflokkurExists(db, category, false)) {
      TzvTable& categories = db.SharedTable(IDTABLEGLMALAFL);
      name = categories.FieldByNameZv("Name")->AsString();
      institution = categories.FieldByNameZv("Stofnun")->AsString();
    }
    if (TzvField* f = active(kLuMalafl)) f->SetAsString(category);
    if (TzvField* f = active(kLuMalaflName)) f->SetAsString(name);
    if (TzvField* f = active(kLuStofnun)) f->SetAsString(institution);
    if (TzvField* f = active(kLuStofnunName)) f->SetAsString(institution.empty() ? "" : GLStofnunName(db, institution));
  }
  if (anyActive({kLuGFSCode, kLuGFSCodeName})) {
    std::string code;
    if (GLAccountExists(db, o.Account->AsString(), false))
      code = static_cast<_TTableGLAccount&>(db.SharedTable(&k_TTableGLAccountClass)).Obj().GLSveitGFSCode->AsString();
    if (TzvField* f = active(kLuGFSCode)) f->SetAsString(code);
    if (TzvField* f = active(kLuGFSCodeName)) f->SetAsString(code.empty() ? "" : GeGroupsName(db, 39, code));
  }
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
  BucketValues old;
  bool oldMoves = false;
  if (State() == dsEdit) {
    TDataSetState saved = SetTempState(dsOldValue);
    {
      TzvTableState restore;
      restore.OnExit([&] { RestoreState(saved); });
      old = ReadBucketValues(*fObj);
    }
    // DebCred and Code choose the bucket as much as the amount does: a row whose bucket changed
    // must leave the old one, or a later delete takes its amount out of a bucket it never reached.
    if (old == now) return;
    oldMoves = !IsZero(old.Amount);
  }
  const bool nowMoves = !IsZero(now.Amount);
  // The balance table is opened only when an amount moves, so that rows without amounts post on
  // an installation that has no balance file yet.
  if (!oldMoves && !nowMoves) return;
  _TTableGLAccBalance& balance = CreateGLAccBalanceTable();
  // Every account's rows this post adds to are held first, in one order for every user.
  std::vector<std::pair<std::string, std::string>> held;
  for (const BucketValues* v : std::initializer_list<const BucketValues*>{oldMoves ? &old : nullptr, nowMoves ? &now : nullptr})
    if (v != nullptr) held.emplace_back(BalancePeriod(db, *v), v->Account);
  balance.HoldRows(std::move(held));
  if (oldMoves) MoveBuckets(db, balance, old, -1);
  if (nowMoves) MoveBuckets(db, balance, now, reverse ? -1 : 1);
}

void _TTableGlTGrans::InternalPost() {
  GLTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (IsLocalCurrency(db, o.CurrencyCode->AsString())) {
    o.CurrencyCode->SetAsString(LocalCurrency(db));
    o.Exchange->SetAsFloat(1);
    o.CurAmount->SetAsFloat(o.Amount->AsFloat());
  }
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
    TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableGlExportTransClass,
                            _TTableGlExportTrans::kByHeadIdSequenceNumber,
                            {Variant(fObj->HeadId->AsInteger()), Variant(fObj->SequenceNumber->AsFloat())});
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
