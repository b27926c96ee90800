/*
 * Defines the ledger budget table, with its calculated sums and rules, and the functions that
 * write one number across related lines of the separate budget line table. Opening the ledger
 * budget reads the period's dates, and the lookup step uses their months to group the twelve
 * monthly amounts into quarters, half-years and a year. Validation gathers its messages and raises
 * them together at the end. GEBudgetSameOn and GEBudgetEvenOn share GEBudgetChange, which works on
 * the budget heads and lines and does not touch the ledger budget rows.
 */
#include "tables/gl/gl_budget.h"

#include <cmath>
#include <cstdio>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/budgets.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_rule_messages.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGLBudgetFields[] = {ZV_GLBUDGET_FIELDS(ZV_FIELD_DECL)};
// The second key allows duplicates, so it does not itself refuse two rows for the same account,
// period, model and dimension.
constexpr TzvKeyDecl kGLBudgetKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable,
     {AltCollate("AccountNumber"), AltCollate("AccountPeriod"), "BudgetModel", "RecordType", AltCollate("Dim")}},
};

bool GLBudgetBlank(TzvField* f) { return BOff(f->AsString()).empty(); }

// A budget row names its ledger account by number ("Valinn bókhaldslykill ... finnst ekki í
// bókhaldslyklaskrá"); the account's delete takes its budget rows with it.
constexpr TzvReferenceDecl kGLBudgetReferences[] = {
    {"AccountNumber", IDTABLEGLCHARTOFACCOUNTS, _TTableGLAccount::kByNumber}};
// The month sits in the second lowest byte: 0x0701 gives 7, and a zero date gives 0.
int MonthOf(uint32_t packed) { return static_cast<int>((packed >> 8) & 0xFF); }

struct TGLBudgetCalc {
  const char* Name;
  const char* Label;
  int TextNumber;
  TFieldType Type;
  int Size;
};
// DoOnLookupfields finds these fields again by the names given here, so a name must be changed in
// both places.
constexpr TGLBudgetCalc kGLBudgetCalc[] = {
    {"Quarter1", "1 fjórðungur", 3020265, ftFloat, 8}, {"Quarter2", "2 fjórðungur", 3020266, ftFloat, 8},
    {"Quarter3", "3 fjórðungur", 3020267, ftFloat, 8}, {"Quarter4", "4 fjórðungur", 3020268, ftFloat, 8},
    {"Month1_6", "1-6 mán.", 3020269, ftFloat, 8},      {"Month7_12", "7-12 mán.", 3020270, ftFloat, 8},
    {"Year", "Ár", 3020271, ftFloat, 8},                 {"GlAccountName", "Heiti", 3020751, ftString, 41},
    {"GlAccountSubGroup", "Undirflokkur", 3020752, ftString, 25},
};

}  // namespace

ZV_TABLE_CLASS(_TTableGLBudget, kTzvTableClass);

constinit const TzvTableLayout kGLBudgetLayout{
    .PhysicalName = "GLBUDGET", .TableId = IDTABLEGLBUDGET, .DisplayName = "Fjárhagsáætlun",
    .Fields = kGLBudgetFields, .Keys = kGLBudgetKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLBudgetClass, .References = kGLBudgetReferences};

_TTableGLBudget::_TTableGLBudget(TzvDatabase* database) : TzvRecordTable(database, kGLBudgetLayout) {}

// Accepts 0 to 12, though the sums in DoOnLookupfields read 1 to 12. The number is padded to two
// digits, so index 3 reads the field "Budget03".
TzvField* _TTableGLBudget::getBudget(int index) {
  if (index < 0 || index > 12)
    DbError("[Budget] Out of range %d in table \"%s\"", {index, TableName()}, dberr::RangeError);
  char name[16];
  std::snprintf(name, sizeof name, "Budget%02d", index);
  return FieldByNameZv(name);
}

void _TTableGLBudget::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLBudgetObject& o = *fObj;
  o.AccountNumber->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.AccountPeriod->Viewid = IDTABLEGEACCOUNTPERIODS;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Both fields stay as long as one dimension is visible, because the record type decides which
  // dimension Dim refers to.
  if (!Dim1Visible(db) && !Dim2Visible(db) && !Dim3Visible(db)) HideField(o.RecordType), HideField(o.Dim);
}

void _TTableGLBudget::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const TGLBudgetCalc& c : kGLBudgetCalc)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), c.Type, c.Size, nullptr, false, 0, 0);
}

void _TTableGLBudget::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The answer is dropped: the call is made to place the shared period table on the default
  // period, whose dates are read next. They are read at opening, so a default period chosen later
  // does not regroup the months of a table already open.
  GetDefaultAccountPeriod(db);
  // Without a default period the period table's current record gives the months, as it stands.
  GeAccountPeriodObject& period = static_cast<_TTableGeAccountPeriod&>(
      db.SharedTable(&k_TTableGeAccountPeriodClass)).Obj();
  fBudgetFromDate = period.FromDate->AsDate();
  fBudgetToDate = period.ToDate->AsDate();
}

void _TTableGLBudget::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().AccountPeriod->SetAsString(GetDefaultAccountPeriod(GetDefaultDatabase(*this)));
}

// Points Dim at the register of the dimension that the record type names: type 2 gives the second
// dimension's view. The range test keeps an unexpected type from reading outside the array and
// gives it no view.
void _TTableGLBudget::FollowRecordType() {
  static constexpr int32_t kDimViews[] = {0, IDTABLEGEDIMENSION1, IDTABLEGEDIMENSION2, IDTABLEGEDIMENSION3};
  const int32_t type = Obj().RecordType->AsInteger();
  Obj().Dim->Viewid = type >= 0 && type <= 3 ? kDimViews[type] : 0;
}

void _TTableGLBudget::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (&field == Obj().RecordType) FollowRecordType();
}

void _TTableGLBudget::DoAfterScroll() {
  TzvRecordTable::DoAfterScroll();
  // The view belongs to the field and not to the row, so it must be set again when the current row
  // changes, not just when the type is edited. Without a record object there is no type to read.
  if (fObj) FollowRecordType();
}

// Quarters follow the fiscal year. For a period from July to June, July to September make quarter
// 1 and April to June quarter 4, so Month1_6 holds July to December. When the last month is not
// before the first, which includes two zero dates, calendar quarters are used.
void _TTableGLBudget::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  double quarter[4] = {0, 0, 0, 0};
  const int first = MonthOf(fBudgetFromDate), last = MonthOf(fBudgetToDate);
  if (last < first) {
    // A fiscal year across two calendar years: its months in their own order.
    int k = 0;
    // Here k counts months from the start of the fiscal year; its bound carries over into the
    // second loop and keeps k / 3 within the four quarters.
    for (int m = first; m <= 12 && k < 12; ++m, ++k) quarter[k / 3] += getBudget(m)->AsFloat();
    for (int m = 1; m <= last && k < 12; ++m, ++k) quarter[k / 3] += getBudget(m)->AsFloat();
  } else {
    for (int m = 1; m <= 12; ++m) quarter[(m - 1) / 3] += getBudget(m)->AsFloat();
  }
  auto put = [&](const char* name, double value) {
    if (TzvField* f = FieldByNameZv(name); f != nullptr && f->Active()) f->SetAsFloat(value);
  };
  put("Quarter1", quarter[0]);
  put("Quarter2", quarter[1]);
  put("Quarter3", quarter[2]);
  put("Quarter4", quarter[3]);
  put("Month1_6", quarter[0] + quarter[1]);
  put("Month7_12", quarter[2] + quarter[3]);
  put("Year", quarter[0] + quarter[1] + quarter[2] + quarter[3]);
  TzvField* name = FieldByNameZv("GlAccountName");
  TzvField* subGroup = FieldByNameZv("GlAccountSubGroup");
  // Spares the account lookup on each row when neither of the two account texts is in use.
  if ((name == nullptr || !name->Active()) && (subGroup == nullptr || !subGroup->Active())) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string nameText, subGroupText;
  // The lookup leaves the shared account table on the account found, and its fields are read from
  // there. If there is none, the empty texts are still written below, so nothing remains from the
  // row before.
  if (AccountExists(db, Obj().AccountNumber->AsString(), false)) {
    TzvTable& accounts = db.SharedTable(&k_TTableGLAccountClass);
    nameText = accounts.FieldByNameZv("Name")->AsString();
    const int32_t group = accounts.FieldByNameZv("SubGroup")->AsInteger();
    subGroupText = std::to_string(group) + " - " + GetComboValuesByKey(kComboKeySubGroup, group);
  }
  if (name != nullptr && name->Active()) name->SetAsString(nameText);
  if (subGroup != nullptr && subGroup->Active()) subGroup->SetAsString(subGroupText);
}

// Fail gathers a message and the checks go on, so one attempt can report several faults; Raise at
// the end turns them into the refusal.
void _TTableGLBudget::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLBudgetObject& o = Obj();
  TzvRuleMessages m(*this);
  const std::string account = o.AccountNumber->AsString();
  if (!GLBudgetBlank(o.AccountNumber)) {
    // Fetches the stored row by its record id to compare account numbers. A new row finds no
    // stored one, so its account may be chosen freely.
    TzvTable& stored = db.SharedTable(&k_TTableGLBudgetClass);
    stored.SetIndexNumber(_TTableGLBudget::kByRecordId);
    if (stored.Findkey({Variant(o.RecordId->AsInteger())}) &&
        StringMin(stored.FieldByNameZv("AccountNumber")->AsString(), account) != 0)
      m.Fail(o.AccountNumber, zvFormatString("Hér má ekki breyta bókhaldslykli.", {}, 3041307));
  } else {
    m.Fail(o.AccountNumber, zvFormatString("Bókhaldslykill má ekki vera tómur", {}, 3041308));
  }
  if (GLBudgetBlank(o.AccountPeriod))
    m.Fail(o.AccountPeriod, zvFormatString("Bókhaldstímabil verður að vera valið", {}, 3041326));
  else if (!AccountPeriodExists(db, o.AccountPeriod->AsString(), false))
    m.Fail(o.AccountPeriod, zvFormatString("Bókhaldstímabil er ekki til", {}, 3041327));
  const bool exists = GLAccountExists(db, account, false);
  // Read straight after the lookup, while the shared table still stands on this account. A missing
  // account gets -1, which neither level rule matches, so it is reported as not found and not as
  // the wrong kind. Kind 0 is a posting account and 1 a summary account.
  const int32_t kind = exists ? db.SharedTable(&k_TTableGLAccountClass).FieldByNameZv("AccountType")->AsInteger() : -1;
  const int32_t level = o.BudgetLevel->AsInteger();
  if (level == _cbSummaryAccounts && exists && kind == 0)
    m.Fail(o.AccountNumber,
           zvFormatString("Áætlunin er á samtölulykla en bókhalslykill %s er bókunarlykill", {account}, 3041309));
  if (!exists)
    m.Fail(o.AccountNumber,
           zvFormatString("Valinn bókhaldslykill %s finnst ekki í bókhaldslyklaskrá", {account}, 3041310));
  if (level == _cbAccounts && exists && kind == 1)
    m.Fail(o.AccountNumber,
           zvFormatString("Áætlunin er á bókunarlykla en bókhalslykill %s er samtölulykill", {account}, 3041311));
  const std::string dim = o.Dim->AsString();
  struct TDimRule {
    const char* Missing;
    int MissingNumber;
    const char* Unknown;
    int UnknownNumber;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
  };
  // Indexed by type - _cbDim1, so the entries must stay in the order of the dimension types.
  static constexpr TDimRule kDimRules[] = {
      {"Vantar að velja deild fyrir áætlun", 3041312, "Valin deild %s finnst ekki í deildaskrá", 3041313, Dim1Exists},
      {"Vantar að velja verkefni fyrir áætlun", 3041314, "Valið verkefni %s finnst ekki í verkefnaskrá", 3041315,
       Dim2Exists},
      {"Vantar að velja viðfangsefni fyrir áætlun", 3041316,
       "Valið viðfangsefni %s finnst ekki í viðfangsefnaskrá", 3041317, Dim3Exists},
  };
  const int32_t type = o.RecordType->AsInteger();
  if (type == _cbNoDimensions && !GLBudgetBlank(o.Dim)) {
    m.Fail(o.Dim, zvFormatString("Vantar að velja vídd fyrir %s.", {dim}, 3041792));
  } else if (type >= _cbDim1 && type <= _cbDim3) {
    const TDimRule& r = kDimRules[type - _cbDim1];
    if (GLBudgetBlank(o.Dim)) m.Fail(o.Dim, zvFormatString(r.Missing, {}, r.MissingNumber));
    if (!r.Exists(db, dim, false)) m.Fail(o.Dim, zvFormatString(r.Unknown, {dim}, r.UnknownNumber));
  }
  m.Raise();
}

// Writes to the sibling lines of the given line: those under the same head that agree with it on
// every break level in use except the last. With two levels in use, the lines sharing BreakOn1 are
// changed; with one or none, all lines of the head are. An unknown head or line ends the call
// without a change or an error.
void GEBudgetChange(TzvDefaultDatabase& db, bool evenOn, int32_t headId, int32_t sequenceNumber,
                    const std::string& fieldName, double number, _TTableGEBudgetLine* lineTable) {
  auto& heads = static_cast<_TTableGEBudgetHead&>(db.SharedTable(&k_TTableGEBudgetHeadClass));
  auto& ownLines = static_cast<_TTableGEBudgetLine&>(db.SharedTable(&k_TTableGEBudgetLineClass));
  heads.SetIndexNumber(_TTableGEBudgetHead::kByRecordId);
  ownLines.SetIndexNumber(_TTableGEBudgetLine::kByHeadIdSequenceNumber);
  if (!heads.Findkey({Variant(headId)})) return;
  if (!ownLines.Findkey({Variant(headId), Variant(sequenceNumber)})) return;
  int levels = 0;
  for (int i = 1; i <= 4; ++i) {
    const int32_t type = heads.GetBreakOn(i);
    ownLines.SetBreakOnType(i, type);
    if (type != _cbSOBudgetBONone) levels = i;
  }
  // Copied out before the loops below move the table, which may be the very one these values are
  // read from.
  std::string breakOn[4];
  for (int i = 0; i < 4; ++i) breakOn[i] = ownLines.FieldByNameZv("BreakOn" + std::to_string(i + 1))->AsString();
  _TTableGEBudgetLine& t = lineTable != nullptr ? *lineTable : ownLines;
  if (&t != &ownLines)
    for (int i = 1; i <= 4; ++i) t.SetBreakOnType(i, heads.GetBreakOn(i));
  // A name the line table does not have is refused before any line is touched.
  TzvField* const field = t.zvFieldList().FieldByName(fieldName);
  const int decimals = CompanyDecimals(db);
  // The line file has one index, (HeadId, SequenceNumber): ranged on the head it gives the
  // lines in their order, and the filter keeps the siblings.
  t.SetIndexNumber(_TTableGEBudgetLine::kByHeadIdSequenceNumber);
  // A filter the caller had set on its own table is dropped here and not put back afterwards, and
  // the same goes for a range.
  t.ClearFilter();
  for (int i = 0; i + 1 < levels; ++i)
    t.Filter(t.FieldByNameZv("BreakOn" + std::to_string(i + 1)), Variant(breakOn[i]), _Eq, false);
  if (levels > 1) t.SetFiltered(true);
  auto cleanUp = [&] {
    t.CancelRange();
    t.ClearFilter();
    t.SetFiltered(false);
  };
  TzvTableState restore;
  // Registered before the range is set, so that an exception while writing also leaves the table
  // without range and filter. cleanUp is declared ahead of restore and therefore still exists when
  // restore is destroyed.
  restore.OnExit([&] { cleanUp(); });
  t.SetRange({Variant(headId)}, {Variant(headId)});
  // A pass of its own, because the share and the recognition of the last line both need the count
  // before the first line is written.
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) ++n;
  // One transaction around the loop, so a line that cannot be posted does not leave its siblings
  // half changed.
  RunInTransaction(t.Database(), [&] {
    // With two decimals, 200 over three lines gives a share of 66.67. With evenOn off, the number
    // goes to each line undivided and unrounded.
    const double share = evenOn && n > 0 ? RoundNumber(number / n, static_cast<int16_t>(decimals)) : number;
    double total = 0;
    int i = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      ++i;
      t.Edit();
      TzvField* f = field;
      f->SetAsFloat(share);
      // Adds what the field holds after being set and not the share, so a rounding made by the
      // field is counted too.
      total += f->AsFloat();
      if (evenOn && i == n) {
        // The last line takes up the rounding difference: three times 66.67 is 200.01, the rest is
        // -0.01, and the last line becomes 66.66. Tiny floating-point remains that pass the
        // threshold are rounded to zero.
        const double rest = number - total;
        if (std::fabs(rest) > 1e-16)
          f->SetAsFloat(f->AsFloat() + RoundNumber(rest, static_cast<int16_t>(decimals)));
      }
      t.Post();
    }
  });
}

// Repeats the number instead of dividing it: 100 over three sibling lines stores 100 three times.
void GEBudgetSameOn(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber,
                    const std::string& fieldName, double number, _TTableGEBudgetLine* lineTable) {
  GEBudgetChange(db, false, headId, sequenceNumber, fieldName, number, lineTable);
}

// Divides the number so that the sibling lines add up to it: 100 over three lines with no decimals
// becomes 33, 33 and 34.
void GEBudgetEvenOn(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber,
                    const std::string& fieldName, double number, _TTableGEBudgetLine* lineTable) {
  GEBudgetChange(db, true, headId, sequenceNumber, fieldName, number, lineTable);
}

}  // namespace zv
