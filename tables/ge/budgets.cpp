/*
 * Keeps budgets as heads and lines, where a line holds an amount, a quantity and a margin percent
 * for each month and for the year. TzvBudgetHeadTable and TzvBudgetLineTable carry the shared
 * behaviour; the general module's classes add their layout, their rules and some more looked-up
 * names. A break-on type from 1 to 8 picks both a key field of the line and the register that
 * names the key. SetBreakOnType must be called before a field is edited. Each edit then passes
 * through DoFieldChange, which spreads a year over its months or sums months into the year, and
 * Post checks the keys and empties those the budget does not break on.
 */
#include "tables/ge/budgets.h"

#include <cmath>
#include <utility>

#include "engine/db_error.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/ascii_text.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"
#include "tables/base/base_transaction.h"
#include "tables/system/default_record_services.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_values.h"
#include "tables/ge/ge_ports.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBudgetsHeadFields[] = {ZV_GEBUDGETHEAD_FIELDS(ZV_FIELD_DECL)};
// A row's place is its index number. Index 1 allows no duplicates, so module, type, code and year
// together identify one budget. Indexes 2 and 3 hold the same two fields in opposite order, for
// ranges on the year or on the module.
constexpr TzvKeyDecl kBudgetsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"ModuleID", "BudgetType", AltCollate("BudgetCode"), "BudgetYear"}},
    {kdDuplicates | kdModifiable, {"BudgetYear", "ModuleID"}},
    {kdDuplicates | kdModifiable, {"ModuleID", "BudgetYear"}},
};

constexpr TzvFieldDecl kBudgetsLineFields[] = {ZV_GEBUDGETLINE_FIELDS(ZV_FIELD_DECL)};
// HeadId comes first, so a range on it alone gives a head's lines in order, as InternalDelete uses
// it. A sequence number occurs once within a head.
constexpr TzvKeyDecl kBudgetsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

// These are parts of field names, so the spelling must match the field list exactly. The
// calculated margin fields take their month from GetMonthName instead.
constexpr const char* kMonthSuffix[12] = {"Jan", "Feb", "Mar", "Apr", "Mai", "Jun",
                                          "Jul", "Agu", "Sep", "Oct", "Nov", "Des"};

// This module's own break-on registers.
constexpr TGeBudgetBreakOnRegister kOwnBreakOnRegisters[] = {
    {.Type = 1, .TableId = IDTABLEGESALESPERSONS, .NameField = "NameOnSalesOrders",
     .Caption = {"Sölumaður", 3019346}},
    {.Type = 7, .TableId = IDTABLEGEEMPLOYEES, .NameField = "Name", .Caption = {"Starfsmaður", 3019348}},
};

// The register of a break-on type; none for a type no module added.
const TGeBudgetBreakOnRegister* BreakOnRegister(int32_t breakOnType) {
  // The first row of a type wins if two were added.
  for (const TGeBudgetBreakOnRegister& r : gGeBudgetBreakOnRegisters.Rows())
    if (r.Type == breakOnType) return &r;
  return nullptr;
}

// The order of KeyFields is fixed by the break-on types: type 1 is SalesPerson, type 3 Customer
// and type 8 Phase. Moving a name would make budgets already stored break on another field.
constexpr TBudgetLineRules kGeLineRules{
    .KeyFields = {"SalesPerson", "CustomerGroup", "Customer", "ItemGroup", "ItemCode", "JobNumber", "EmplNumber",
                  "Phase"},
    .NamedTypes = 8,
    .TruncateMonths = false,
    .QuantityOnAmountDecimals = false,
    .YearSumOnAmountDecimals = true};

// Seeks the key in the table of its type; a table this installation has no class for holds no
// key. Leaves the shared table on the record found.
TzvTable* FindBreakOnKey(TzvDefaultDatabase& db, int32_t breakOnType, const std::string& value) {
  // Each early return means that the key counts as unknown, whether the type is out of range, has
  // no register row or belongs to a table without a class.
  if (breakOnType < 1 || breakOnType > 8) return nullptr;
  const TGeBudgetBreakOnRegister* l = BreakOnRegister(breakOnType);
  if (l == nullptr || GetzvTableClassFromId(l->TableId) == nullptr) return nullptr;
  // The table is shared within the database, so a caller must read what it needs from the record
  // before the next lookup in the same table.
  TzvTable& t = db.SharedTable(l->TableId);
  return LookupExists(t, 1, value, false, l->Caption) ? &t : nullptr;
}

TzvField* ActiveField(TzvTable& t, const char* name) {
  // Null stands for a missing field as well as an inactive one, which lets callers skip the lookup
  // behind a name nobody shows.
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

[[noreturn]] void RaiseBreakOnIndex(int index, const char* what, const std::string& tableName) {
  throw EzvDatabaseError(zvFormatString(std::string("Index \"%d\" out of range for ") + what +
                                            " in table \"%s\"",
                                        {index, tableName}, 0),
                         dberr::RangeError);
}

}  // namespace

// Adds types 1 and 7. Until a type has its row, FindBreakOnKey finds no key of it, and Post
// refuses a filled key of types 1 to 5.
void InstallBudgetBreakOnRows() { gGeBudgetBreakOnRegisters.Add(kOwnBreakOnRegisters); }

// The layouts are initialised at compile time, so static objects elsewhere can refer to them
// whatever the start-up order.
constinit const TzvTableLayout kGeBudgetHeadLayout{
    .PhysicalName = "GEBUDGH", .TableId = IDTABLEGEBUDGETHEAD, .DisplayName = "Áætlanir",
    .Fields = kBudgetsHeadFields, .Keys = kBudgetsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEBudgetHeadClass};
constinit const TzvTableLayout kGeBudgetLineLayout{
    .PhysicalName = "GEBUDGL", .TableId = IDTABLEGEBUDGETLINE, .DisplayName = "Áætlanir, línur",
    .Fields = kBudgetsLineFields, .Keys = kBudgetsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEBudgetLineClass};

ZV_TABLE_CLASS(_TBaseTableGEBudgetHead, kTzvTableClass);
ZV_TABLE_CLASS(_TBaseTableGEBudgetLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEBudgetHead, k_TBaseTableGEBudgetHeadClass);
ZV_TABLE_CLASS(_TTableGEBudgetLine, k_TBaseTableGEBudgetLineClass);

// ---- any budget head

TzvBudgetHeadTable::TzvBudgetHeadTable(TzvDatabase* database) : TzvTable(database) {}

TzvBudgetHeadTable::~TzvBudgetHeadTable() = default;

// Reads the four BreakOn fields of the current head record, while the line table's method of this
// name looks at the types set in memory.
bool TzvBudgetHeadTable::HasBreakOn(int32_t breakOnType) {
  for (int i = 1; i <= 4; ++i)
    if (GetBreakOn(i) == breakOnType) return true;
  return false;
}

int32_t TzvBudgetHeadTable::GetBreakOn(int index) {
  // Checked before the field name is built, so a wrong index gives a range error that names the
  // table and not a seek for a field such as "BreakOn5".
  if (index < 1 || index > 4) RaiseBreakOnIndex(index, "property BreakOn", TableName());
  return FieldByNameZv("BreakOn" + std::to_string(index))->AsInteger();
}

void TzvBudgetHeadTable::InternalDelete() {
  // Settings, lines and head go together: a head whose own delete fails keeps all of them.
  RunInTransaction(Database(), [&] {
    // Read first, while the head still exists: both the settings and the lines are found by it.
    const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    for (const std::string& user : {db.UserId(), std::string("admin")})
      DeleteDefaultRec(db, DefaultRecordType(), DefaultRecordItem(), user, recordId, 0);
    // The line table is kept for later deletes and made anew only when the head table has moved to
    // another database.
    if (!fSlaveTable || fSlaveTable->Database() != Database()) fSlaveTable = NewLineTable(Database());
    if (!fSlaveTable->Active()) fSlaveTable->Open();
    TzvTableState state(*fSlaveTable);
    // The state object gives the line table back its earlier index and range when the block ends.
    state.Index(_TBaseTableGEBudgetLine::kByHeadIdSequenceNumber).Range({Variant(recordId)}, {Variant(recordId)});
    // There is no Next here: the loop relies on Delete leaving the table on the following line,
    // and a Next as well would skip every other one.
    for (fSlaveTable->First(); !fSlaveTable->Eof();) fSlaveTable->Delete();
    // The head goes last, and by the base method, since calling Delete here would start this
    // routine again.
    TzvTable::InternalDelete();
  });
}

// ---- any budget line

TzvBudgetLineTable::TzvBudgetLineTable(TzvDatabase* database) : TzvTable(database) {
  // Index 0 is (HeadId, SequenceNumber) in this module's line table, so new lines are numbered
  // within their head.
  SetSeqNumberIndexNumer(0);
}

void TzvBudgetLineTable::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  struct TCalc {
    const char* Name;
    const char* Label;
    int TextNumber;
  };
  static constexpr TCalc kNames[] = {
      {"SalesPersonName", "Sölum.nafn", 3018333},     {"CustomerGroupName", "Skuldunfl.heiti", 3018334},
      {"CustomerName", "Skuldun.nafn", 3018335},      {"ItemCodeName", "Vöurheiti", 3018336},
      {"ItemGroupName", "Vörufl.heiti", 3018337},
  };
  for (const TCalc& c : kNames)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), ftString, 30, nullptr, false, 0, 0);
  AddLookupField("BasedOnMarginRatio", zvFormatString("Byggt á framlegð", {}, 3018338), ftFloat, 8, nullptr, false,
                 0, 0);
  AddLookupField("MarginRatioYear", zvFormatString("Ársframlegð", {}, 3018339), ftFloat, 8, nullptr, false, 0, 0);
  for (int m = 1; m <= 12; ++m) {
    // DoCreateFields looks these fields up with the same call, so both places must build the name
    // alike.
    const std::string shortName = GetMonthName(m, true);
    // The short month name with its ASCII letters lowered ("Ágú." keeps its capital).
    AddLookupField("MarginRatio" + shortName,
                   zvFormatString("Framlegð %s", {AsciiLower(shortName)}, 3018340), ftFloat, 8,
                   nullptr, false, 0, 0);
  }
}

void TzvBudgetLineTable::DoCreateFields() {
  TzvTable::DoCreateFields();
  // The fields are kept as pointers so that DoFieldChange can tell which one changed by comparing
  // addresses.
  for (int m = 0; m < 12; ++m) {
    const std::string suffix = kMonthSuffix[m];
    fAmount[m] = FieldByNameZv("Amount" + suffix);
    fQuantity[m] = FieldByNameZv("Quantity" + suffix);
    fMarginRatioPercent[m] = FieldByNameZv("MarginRatioPercent" + suffix);
    fMarginRatio[m] = FieldByNameZv("MarginRatio" + GetMonthName(m + 1, true));
  }
  // A type for which the rules name no field stays null, so code that runs over all eight types
  // must test for it.
  for (size_t t = 0; t < fKey.size(); ++t)
    fKey[t] = Rules().KeyFields[t] != nullptr ? FieldByNameZv(Rules().KeyFields[t]) : nullptr;
  fAmountYear = FieldByNameZv("AmountYear");
  fQuantityYear = FieldByNameZv("QuantityYear");
  fMarginRatioPercentYear = FieldByNameZv("MarginRatioPercentYear");
}

void TzvBudgetLineTable::SetBreakOnType(int index, int32_t breakOnType) {
  if (index < 1 || index > 4) RaiseBreakOnIndex(index, "set property BreakOnType", TableName());
  fBreakOnType[static_cast<size_t>(index - 1)] = breakOnType;
  // One call is enough to set this, and DoFieldChange asks for no more, so the caller has to see
  // to it that all four positions are set.
  fBreakOnTypeset = true;
  if (TzvField* f = FieldByNameZv("BreakOn" + std::to_string(index)))
    f->SetDisplayLabel(GetComboValuesByKey(kComboKeySOBudgetBreakOn, breakOnType));
}

int32_t TzvBudgetLineTable::GetBreakOnType(int index) const {
  if (index < 1 || index > 4) RaiseBreakOnIndex(index, "get property BreakOnType", TableName());
  return fBreakOnType[static_cast<size_t>(index - 1)];
}

bool TzvBudgetLineTable::HasBreakOn(int32_t breakOnType) const {
  for (int32_t t : fBreakOnType)
    if (t == breakOnType) return true;
  return false;
}

TzvField* TzvBudgetLineTable::KeyField(int32_t breakOnType) {
  // Types count from 1 and the array from 0: type 3 is fKey[2]. Null means a type out of range or
  // one without a field.
  if (breakOnType < 1 || breakOnType > 8) return nullptr;
  return fKey[static_cast<size_t>(breakOnType - 1)];
}

std::string TzvBudgetLineTable::BreakOnValue(int32_t breakOnType) {
  // Types 6 to 8 answer an empty text here even when KeyField has a field for them. For 1 to 5 the
  // rules must name a field, because the pointer is used untested.
  if (breakOnType < 1 || breakOnType > 5) return {};
  return KeyField(breakOnType)->AsString();
}

std::string TzvBudgetLineTable::ReturnDescriptionForBreakOn(int32_t breakOnType, const std::string& value) {
  // No break-on gives an empty text, whereas a key that is not found, or a type above NamedTypes,
  // gives "Ekki til".
  if (breakOnType == _cbSOBudgetBONone) return {};
  TzvTable* found = breakOnType <= Rules().NamedTypes
                        ? FindBreakOnKey(GetDefaultDatabase(*this), breakOnType, value)
                        : nullptr;
  if (found == nullptr) return zvFormatString("Ekki til", {}, 3018327);
  // The register needs no test: FindBreakOnKey answers a table only when the type has one.
  return LookupText(true, *found, BreakOnRegister(breakOnType)->NameField);
}

TzvField* TzvBudgetLineTable::MonthField(const std::array<TzvField*, 12>& fields, int month) {
  // CheckRange is relied on to raise for a bad month. It takes an 8-bit number, and a month such
  // as 257 would shrink to 1 and pass as January, so anything outside 1 to 12 is handed over as
  // -1.
  if (month < 1 || month > 12 || fields[static_cast<size_t>(month - 1)] == nullptr)
    CheckRange(static_cast<int8_t>(month < 1 || month > 12 ? -1 : month), *fAmountYear);
  return fields[static_cast<size_t>(month - 1)];
}

TzvField* TzvBudgetLineTable::getAmount(int month) { return MonthField(fAmount, month); }
TzvField* TzvBudgetLineTable::getQuantity(int month) { return MonthField(fQuantity, month); }
TzvField* TzvBudgetLineTable::getMarginRatioPercent(int month) { return MonthField(fMarginRatioPercent, month); }
TzvField* TzvBudgetLineTable::getMarginRatio(int month) { return MonthField(fMarginRatio, month); }

// The decimals of the year field stand for those of the months' amounts too.
int TzvBudgetLineTable::AmountDecimals() { return fAmountYear->Decimals; }

// Weighs each month's percent by its amount. With 100 at 20% and 300 at 40% the margin is 20 + 120
// = 140, which is 35% of the year's 400. The year amount must be up to date before the call; a
// year of zero gives 0 and avoids the division.
void TzvBudgetLineTable::RecalcYearMargin() {
  double margin = 0;
  for (int m = 0; m < 12; ++m) margin += fAmount[m]->AsFloat() * fMarginRatioPercent[m]->AsFloat() / 100;
  const double year = fAmountYear->AsFloat();
  fMarginRatioPercentYear->SetAsFloat(NotZero(year) ? RoundNumber(margin / year * 100, 2) : 0.0);
}

void TzvBudgetLineTable::Spread(TzvField& year, const std::array<TzvField*, 12>& months, int decimals) {
  const auto d = static_cast<int16_t>(decimals);
  // The year is rounded first, so that the months add up to the figure that is kept.
  year.SetAsFloat(RoundNumber(year.AsFloat(), d));
  const double total = year.AsFloat();
  // With 2 decimals, 200 / 12 rounds to 16.67. Twelve of them make 200.04, so December ends at
  // 16.63. Under TruncateMonths the month is 16.66, twelve make 199.92 and December ends at 16.74.
  double month = RoundNumber(total / 12, d);
  if (Rules().TruncateMonths) {
    // Cut, not rounded; the nudge keeps a twelfth that is exact in decimals (0.84 / 12) from
    // losing its last digit to the binary fraction.
    const double p = PowerOfTen(d);
    // Trunc cuts towards zero, so the nudge takes the sign of the total and works for negative
    // budgets as well.
    month = std::trunc(total / 12 * p + std::copysign(1e-7, total)) / p;
  }
  double sum = 0;
  for (TzvField* m : months) {
    m->SetAsFloat(month);
    // Adds what the field holds after the assignment, so any change the field itself makes to the
    // value is counted.
    sum += m->AsFloat();
  }
  // December takes the whole difference. It is rounded to the same decimals, which keeps binary
  // noise from the summing out of the month.
  if (NotZero(total - sum)) months[11]->SetAsFloat(months[11]->AsFloat() + RoundNumber(total - sum, d));
}

void TzvBudgetLineTable::WithoutFieldChange(const std::function<void()>& edit) {
  TzvTableState state;
  // Fields set inside edit still reach DoFieldChange, but it returns early. The flag goes back to
  // its former value even if edit raises.
  state.Switch(fInDatachange, true);
  edit();
}

void TzvBudgetLineTable::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  // The handler sets fields itself, and each of those would come back here; without this test a
  // year would spread into months that sum into the year again.
  if (fInDatachange) return;
  if (!fBreakOnTypeset) throw Exception("Eftir að stilla BreakONtype í TTableSOBudgetLine");
  TzvTableState state(*this);
  state.Switch(fInDatachange, true).Controls();
  for (int i = 0; i < 4; ++i) {
    TzvField* key = KeyField(fBreakOnType[static_cast<size_t>(i)]);
    if (key == &field) {
      // A key typed into its own field is copied to the BreakOn column showing that type. With
      // type 3 in position 2, a change of Customer goes to BreakOn2. No figure depends on a key,
      // so the method ends there.
      FieldByNameZv("BreakOn" + std::to_string(i + 1))->SetAsString(field.AsString());
      return;
    }
  }
  auto isMonthOf = [&](const std::array<TzvField*, 12>& months) {
    for (TzvField* m : months)
      if (m == &field) return true;
    return false;
  };
  const TBudgetLineRules& rules = Rules();
  if (&field == fAmountYear) {
    Spread(*fAmountYear, fAmount, AmountDecimals());
    // The months' amounts moved under their percents: the year margin weighs the new amounts.
    RecalcYearMargin();
  } else if (&field == fQuantityYear) {
    Spread(*fQuantityYear, fQuantity, rules.QuantityOnAmountDecimals ? AmountDecimals() : 2);
  } else if (&field == fMarginRatioPercentYear) {
    // Equal percents in all months give the same percent for the year, so it is not recalculated.
    // With amounts still at zero, RecalcYearMargin would put the percent just typed back to 0.
    const double pct = RoundNumber(field.AsFloat(), 2);
    field.SetAsFloat(pct);
    for (TzvField* m : fMarginRatioPercent) m->SetAsFloat(pct);
  } else if (isMonthOf(fAmount)) {
    double sum = 0;
    for (TzvField* m : fAmount) sum += m->AsFloat();
    // The year amount is written before the margin is recalculated, because the margin is divided
    // by it.
    fAmountYear->SetAsFloat(RoundNumber(sum, static_cast<int16_t>(rules.YearSumOnAmountDecimals ? AmountDecimals() : 2)));
    RecalcYearMargin();
  } else if (isMonthOf(fQuantity)) {
    double sum = 0;
    for (TzvField* m : fQuantity) sum += m->AsFloat();
    // Quantities carry no weight in the margin, so nothing else follows.
    fQuantityYear->SetAsFloat(RoundNumber(sum, 2));
  } else if (isMonthOf(fMarginRatioPercent)) {
    field.SetAsFloat(RoundNumber(field.AsFloat(), 2));
    RecalcYearMargin();
  }
}

void TzvBudgetLineTable::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  static constexpr std::pair<const char*, int32_t> kNames[] = {
      {"SalesPersonName", 1}, {"CustomerGroupName", 2}, {"CustomerName", 3}, {"ItemGroupName", 4}, {"ItemCodeName", 5}};
  // Only the names that are active are looked up, which saves a seek in a register for each hidden
  // column on each line.
  for (const auto& [name, type] : kNames)
    if (TzvField* f = ActiveField(*this, name)) f->SetAsString(ReturnDescriptionForBreakOn(type, KeyField(type)->AsString()));
  auto value = [&](const char* name) { return FieldByNameZv(name)->AsFloat(); };
  // Turns the percent into money: 25% of 2000 gives 500.
  FieldByNameZv("BasedOnMarginRatio")
      ->SetAsFloat(value("BasedOnYearMarginRatioPercent") * value("BasedOnYearAmount") / 100);
  // The year is worked out from its own rounded percent and not from the months below, so the
  // twelve months can add up to slightly more or less.
  FieldByNameZv("MarginRatioYear")->SetAsFloat(fMarginRatioPercentYear->AsFloat() * fAmountYear->AsFloat() / 100);
  for (size_t m = 0; m < 12; ++m)
    fMarginRatio[m]->SetAsFloat(fMarginRatioPercent[m]->AsFloat() * fAmount[m]->AsFloat() / 100);
}

void TzvBudgetLineTable::Post() {
  struct TCheck {
    int32_t Type;
    const char* Message;
    int TextNumber;
  };
  static constexpr TCheck kChecks[] = {
      {1, "Sölumaður \"%s\" ekki til.", 3018328},
      {2, "Flokkur skuldunauta \"%s\" ekki til.", 3018329},
      {3, "Skuldunautur \"%s\" ekki til.", 3018330},
      {4, "Vöruflokkur \"%s\" ekki til", 3018331},
      {5, "Vörunúmer \"%s\" ekki til.", 3018332},
  };
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // An empty key passes. The loop does not ask whether the budget breaks on the type, so an
  // unknown key is refused even where the step below would have emptied it. Types 6 to 8 are not
  // checked here.
  for (const TCheck& c : kChecks) {
    TzvField* key = KeyField(c.Type);
    const std::string value = key->AsString();
    if (value.empty() || FindBreakOnKey(db, c.Type, value) != nullptr) continue;
    // The field goes along with the error, so that a handler can tell which key was refused.
    throw EzvDatabaseError(zvFormatString(c.Message, {key->DisplayText()}, c.TextNumber),
                           dberr::FieldValueInvalid, key);
  }
  // Keys of a dimension the budget does not break on are not part of the line.
  WithoutFieldChange([&] {
    // A line that breaks on types 1 and 3 keeps SalesPerson and Customer and loses the other six
    // keys.
    for (int32_t type = 1; type <= 8; ++type)
      if (TzvField* key = KeyField(type); key != nullptr && !HasBreakOn(type)) key->SetAsString("");
  });
  // Stored last, so that the emptied keys are what is written.
  TzvTable::Post();
}

// ---- the general module's budgets

_TBaseTableGEBudgetHead::_TBaseTableGEBudgetHead(TzvDatabase* database)
    : TzvRecordTable(database, kGeBudgetHeadLayout) {}

std::unique_ptr<TzvTable> _TBaseTableGEBudgetHead::NewLineTable(TzvDatabase* database) {
  // Gives the derived line class, so deleting a head's lines runs any behaviour added there. The
  // caller owns the table and must open it.
  return std::make_unique<_TTableGEBudgetLine>(database);
}

_TBaseTableGEBudgetLine::_TBaseTableGEBudgetLine(TzvDatabase* database)
    : TzvRecordTable(database, kGeBudgetLineLayout) {}

const TBudgetLineRules& _TBaseTableGEBudgetLine::Rules() const { return kGeLineRules; }

void _TBaseTableGEBudgetLine::DoCreateCalcFields() {
  // The shared names come first; the fields below are added to them.
  TzvRecordTable::DoCreateCalcFields();
  struct TCalc {
    const char* Name;
    const char* Label;
    int TextNumber;
    int Size;
  };
  static constexpr TCalc kCalc[] = {
      {"JobName", "Verk heiti", 3019446, 30},       {"PhaseName", "Verkþ. heiti", 3019448, 30},
      {"EmployeeName", "Heiti starfsmanns", 3019447, 30}, {"Owner", "Eigandi", 3019449, 30},
      {"Supervisor", "Umsjónarmaður", 3019450, 30}, {"ItemAliasNumber", "Leitarnúmer", 3046048, 20},
  };
  for (const TCalc& c : kCalc)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), ftString, c.Size, nullptr, false, 0, 0);
}

void _TBaseTableGEBudgetLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  GEBudgetLineObject& o = Obj();
  // The numbers are break-on types and must match the order of KeyFields in kGeLineRules: 6 is
  // JobNumber, 7 EmplNumber and 8 Phase.
  static constexpr std::pair<const char*, int32_t> kNames[] = {{"JobName", 6}, {"PhaseName", 8}, {"EmployeeName", 7}};
  for (const auto& [name, type] : kNames)
    if (TzvField* f = ActiveField(*this, name)) f->SetAsString(ReturnDescriptionForBreakOn(type, KeyField(type)->AsString()));
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TzvField* alias = ActiveField(*this, "ItemAliasNumber")) {
    // The alias is shown with the item's name.
    if (ActiveField(*this, "ItemCodeName") == nullptr)
      FieldByNameZv("ItemCodeName")->SetAsString(ReturnDescriptionForBreakOn(5, o.ItemCode->AsString()));
    // The seek leaves the shared item table on the record, and the alias is read from there. An
    // unknown item leaves the alias as it was.
    if (TzvTable* item = FindBreakOnKey(db, 5, o.ItemCode->AsString()))
      alias->SetAsString(LookupText(true, *item, "AliasItemCode"));
  }
  TzvField* owner = ActiveField(*this, "Owner");
  TzvField* supervisor = ActiveField(*this, "Supervisor");
  // One seek of the job serves both fields, and it is skipped when neither is shown or the line
  // has no job.
  if ((owner || supervisor) && !o.JobNumber->AsString().empty()) {
    if (TzvTable* job = FindBreakOnKey(db, 6, o.JobNumber->AsString())) {
      if (owner) owner->SetAsString(LookupText(true, *job, "Owner"));
      if (supervisor) supervisor->SetAsString(LookupText(true, *job, "Supervisor"));
    }
  }
}

}  // namespace zv
