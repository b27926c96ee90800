#include "tables/ge/budgets.h"

#include "engine/db_error.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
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
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_GEBUDGETHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"ModuleID", "BudgetType", AltCollate("BudgetCode"), "BudgetYear"}},
    {kdDuplicates | kdModifiable, {"BudgetYear", "ModuleID"}},
    {kdDuplicates | kdModifiable, {"ModuleID", "BudgetYear"}},
};

constexpr TzvFieldDecl kLineFields[] = {ZV_GEBUDGETLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

constexpr const char* kMonthSuffix[12] = {"Jan", "Feb", "Mar", "Apr", "Mai", "Jun",
                                          "Jul", "Agu", "Sep", "Oct", "Nov", "Des"};

// Where the name of a break-on key is read: the key's table (index 1 is the key) and the field
// shown. Types 1..8 in order.
struct TBreakOnLookup {
  const char* KeyField;
  int32_t TableId;
  const char* NameField;
  TzvLookupCaption Caption;
};

constexpr TBreakOnLookup kBreakOnLookups[8] = {
    {"SalesPerson", IDTABLEGESALESPERSONS, "NameOnSalesOrders", {"Sölumaður", 3019346}},
    {"CustomerGroup", IDTABLEARGROUPS, "Description", {"Skuldunautaflokkur", 3018198}},
    {"Customer", IDTABLEARCUSTOMERS, "Name", {"Skuldunautur", 3018199}},
    {"ItemGroup", IDTABLEINGROUPS, "Description", {"Vöruflokkur", 3018204}},
    {"ItemCode", IDTABLEINITEMS, "Description", {"Vara", 3018205}},
    {"JobNumber", IDTABLEPJJOB, "Name", {"Verk", 3019347}},
    {"EmplNumber", IDTABLEGEEMPLOYEES, "Name", {"Starfsmaður", 3019348}},
    {"Phase", IDTABLEPJPHASES, "Description", {"Verkþáttur", 3019349}},
};

// Seeks the key in the table of its type; a table this installation has no class for holds no
// key. Leaves the shared table on the record found.
TzvTable* FindBreakOnKey(TzvDefaultDatabase& db, int32_t breakOnType, const std::string& value) {
  if (breakOnType < 1 || breakOnType > 8) return nullptr;
  const TBreakOnLookup& l = kBreakOnLookups[breakOnType - 1];
  if (GetzvTableClassFromId(l.TableId) == nullptr) return nullptr;
  TzvTable& t = db.SharedTable(l.TableId);
  return LookupExists(t, 1, value, false, l.Caption) ? &t : nullptr;
}

[[noreturn]] void RaiseBreakOnIndex(int index, const char* what, const std::string& tableName) {
  throw EzvDatabaseError(zvFormatString(std::string("Index \"%d\" out of range for ") + what +
                                            " in table \"%s\"",
                                        {index, tableName}, 0),
                         dberr::RangeError);
}


}  // namespace

constinit const TzvTableLayout kGeBudgetHeadLayout{
    .PhysicalName = "GEBUDGH", .TableId = IDTABLEGEBUDGETHEAD, .DisplayName = "Áætlanir",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEBudgetHeadClass};
constinit const TzvTableLayout kGeBudgetLineLayout{
    .PhysicalName = "GEBUDGL", .TableId = IDTABLEGEBUDGETLINE, .DisplayName = "Áætlanir, línur",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEBudgetLineClass};

ZV_TABLE_CLASS(_TBaseTableGEBudgetHead, kTzvTableClass);
ZV_TABLE_CLASS(_TBaseTableGEBudgetLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEBudgetHead, k_TBaseTableGEBudgetHeadClass);
ZV_TABLE_CLASS(_TTableGEBudgetLine, k_TBaseTableGEBudgetLineClass);

// ---- the head

_TBaseTableGEBudgetHead::_TBaseTableGEBudgetHead(TzvDatabase* database) : TzvRecordTable(nullptr) {
  UseLayout(kGeBudgetHeadLayout);
  OnSetDatabase = [this](TzvTable&, TzvDatabase* db) { SetTheDatabase(db); };
  if (database) SetDatabase(database);
}

_TBaseTableGEBudgetHead::~_TBaseTableGEBudgetHead() = default;

void _TBaseTableGEBudgetHead::SetTheDatabase(TzvDatabase* database) {
  if (database == nullptr || (fSlaveTable && fSlaveTable->Database() == database)) return;
  fSlaveTable = std::make_unique<_TTableGEBudgetLine>(database);
}

bool _TBaseTableGEBudgetHead::HasBreakOn(int32_t breakOnType) {
  for (int i = 1; i <= 4; ++i)
    if (GetBreakOn(i) == breakOnType) return true;
  return false;
}

int32_t _TBaseTableGEBudgetHead::GetBreakOn(int index) {
  GEBudgetHeadObject& o = Obj();
  switch (index) {
    case 1: return o.BreakOn1->AsInteger();
    case 2: return o.BreakOn2->AsInteger();
    case 3: return o.BreakOn3->AsInteger();
    case 4: return o.BreakOn4->AsInteger();
    default: RaiseBreakOnIndex(index, "property BreakOn", TableName());
  }
}

void _TBaseTableGEBudgetHead::InternalDelete() {
  // Settings, lines and head go together: a head whose own delete fails keeps all of them.
  RunInTransaction(Database(), [&] {
    const int32_t recordId = Obj().RecordId->AsInteger();
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    for (const std::string& user : {db.UserId(), std::string("admin")})
      DeleteDefaultRec(db, kBudgetDefaultRecordType, kBudgetDefaultRecordItem, user, recordId, 0);
    if (fSlaveTable) {
      if (!fSlaveTable->Active()) fSlaveTable->Open();
      fSlaveTable->SetIndexNumber(0);
      fSlaveTable->SetRange({Variant(recordId)}, {Variant(recordId)});
      for (fSlaveTable->First(); !fSlaveTable->Eof();) fSlaveTable->Delete();
      fSlaveTable->CancelRange();
    }
    TzvRecordTable::InternalDelete();
  });
}

// ---- the line

_TBaseTableGEBudgetLine::_TBaseTableGEBudgetLine(TzvDatabase* database)
    : TzvRecordTable(database, kGeBudgetLineLayout) {
  SetSeqNumberIndexNumer(0);
}

void _TBaseTableGEBudgetLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  struct TCalc {
    const char* Name;
    const char* Label;
    int TextNumber;
    TFieldType Type;
    int Size;
  };
  static constexpr TCalc kCalc[] = {
      {"SalesPersonName", "Sölum.nafn", 3018333, ftString, 30},
      {"CustomerGroupName", "Skuldunfl.heiti", 3018334, ftString, 30},
      {"CustomerName", "Skuldun.nafn", 3018335, ftString, 30},
      {"ItemCodeName", "Vöurheiti", 3018336, ftString, 30},
      {"ItemGroupName", "Vörufl.heiti", 3018337, ftString, 30},
      {"JobName", "Verk heiti", 3019446, ftString, 30},
      {"PhaseName", "Verkþ. heiti", 3019448, ftString, 30},
      {"EmployeeName", "Heiti starfsmanns", 3019447, ftString, 30},
      {"Owner", "Eigandi", 3019449, ftString, 30},
      {"Supervisor", "Umsjónarmaður", 3019450, ftString, 30},
      {"ItemAliasNumber", "Leitarnúmer", 3046048, ftString, 20},
      {"BasedOnMarginRatio", "Byggt á framlegð", 3018338, ftFloat, 8},
      {"MarginRatioYear", "Ársframlegð", 3018339, ftFloat, 8},
  };
  for (const TCalc& c : kCalc)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), c.Type, c.Size, nullptr, false,
                   0, 0);
  for (int m = 1; m <= 12; ++m) {
    const std::string shortName = GetMonthName(m, true);
    // The short month name with its ASCII letters lowered ("Ágú." keeps its capital).
    AddLookupField("MarginRatio" + shortName,
                   zvFormatString("Framlegð %s", {AsciiLower(shortName)}, 3018340), ftFloat, 8,
                   nullptr, false, 0, 0);
  }
}

void _TBaseTableGEBudgetLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  for (int m = 0; m < 12; ++m) {
    const std::string suffix = kMonthSuffix[m];
    fAmount[m] = FieldByNameZv("Amount" + suffix);
    fQuantity[m] = FieldByNameZv("Quantity" + suffix);
    fMarginRatioPercent[m] = FieldByNameZv("MarginRatioPercent" + suffix);
    fMarginRatio[m] = FieldByNameZv("MarginRatio" + GetMonthName(m + 1, true));
  }
}

void _TBaseTableGEBudgetLine::SetBreakOnType(int index, int32_t breakOnType) {
  if (index < 1 || index > 4) RaiseBreakOnIndex(index, "set property BreakOnType", TableName());
  fBreakOnType[static_cast<size_t>(index - 1)] = breakOnType;
  fBreakOnTypeset = true;
  if (TzvField* f = FieldByNameZv("BreakOn" + std::to_string(index)))
    f->SetDisplayLabel(GetComboValuesByKey(216, breakOnType));
}

int32_t _TBaseTableGEBudgetLine::GetBreakOnType(int index) const {
  if (index < 1 || index > 4) RaiseBreakOnIndex(index, "get property BreakOnType", TableName());
  return fBreakOnType[static_cast<size_t>(index - 1)];
}

bool _TBaseTableGEBudgetLine::HasBreakOn(int32_t breakOnType) const {
  for (int32_t t : fBreakOnType)
    if (t == breakOnType) return true;
  return false;
}

TzvField* _TBaseTableGEBudgetLine::KeyField(int32_t breakOnType) {
  if (breakOnType < 1 || breakOnType > 8) return nullptr;
  return FieldByNameZv(kBreakOnLookups[breakOnType - 1].KeyField);
}

std::string _TBaseTableGEBudgetLine::BreakOnValue(int32_t breakOnType) {
  if (breakOnType < 1 || breakOnType > 5) return {};
  return KeyField(breakOnType)->AsString();
}

std::string _TBaseTableGEBudgetLine::ReturnDescriptionForBreakOn(int32_t breakOnType,
                                                                 const std::string& value) {
  if (breakOnType == _cbSOBudgetBONone) return {};
  TzvTable* found = FindBreakOnKey(GetDefaultDatabase(*this), breakOnType, value);
  if (found == nullptr) return zvFormatString("Ekki til", {}, 3018327);
  return LookupText(true, *found, kBreakOnLookups[breakOnType - 1].NameField);
}

TzvField* _TBaseTableGEBudgetLine::MonthField(const std::array<TzvField*, 12>& fields, int month) {
  if (month < 1 || month > 12 || fields[static_cast<size_t>(month - 1)] == nullptr)
    CheckRange(static_cast<int8_t>(month < 1 || month > 12 ? -1 : month), *Obj().AmountYear);
  return fields[static_cast<size_t>(month - 1)];
}

TzvField* _TBaseTableGEBudgetLine::getAmount(int month) { return MonthField(fAmount, month); }
TzvField* _TBaseTableGEBudgetLine::getQuantity(int month) { return MonthField(fQuantity, month); }
TzvField* _TBaseTableGEBudgetLine::getMarginRatioPercent(int month) {
  return MonthField(fMarginRatioPercent, month);
}
TzvField* _TBaseTableGEBudgetLine::getMarginRatio(int month) { return MonthField(fMarginRatio, month); }

int _TBaseTableGEBudgetLine::AmountDecimals() {
  // The amount fields carry the company's decimals.
  return Obj().AmountYear->Decimals;
}

void _TBaseTableGEBudgetLine::RecalcYearMargin() {
  GEBudgetLineObject& o = Obj();
  double margin = 0;
  for (int m = 0; m < 12; ++m) margin += fAmount[m]->AsFloat() * fMarginRatioPercent[m]->AsFloat() / 100;
  const double year = o.AmountYear->AsFloat();
  o.MarginRatioPercentYear->SetAsFloat(NotZero(year) ? RoundNumber(margin / year * 100, 2) : 0.0);
}

void _TBaseTableGEBudgetLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (fInDatachange) return;
  if (!fBreakOnTypeset) throw Exception("Eftir að stilla BreakONtype í TTableSOBudgetLine");
  fInDatachange = true;
  DisableControls();
  struct TRestore {
    _TBaseTableGEBudgetLine* t;
    ~TRestore() {
      t->EnableControls();
      t->fInDatachange = false;
    }
  } restore{this};
  GEBudgetLineObject& o = Obj();
  for (int i = 0; i < 4; ++i) {
    TzvField* key = KeyField(fBreakOnType[static_cast<size_t>(i)]);
    if (key == &field) {
      FieldByNameZv("BreakOn" + std::to_string(i + 1))->SetAsString(field.AsString());
      return;
    }
  }
  auto spread = [&](TzvField& year, const std::array<TzvField*, 12>& months, int decimals) {
    year.SetAsFloat(RoundNumber(year.AsFloat(), static_cast<int16_t>(decimals)));
    const double total = year.AsFloat();
    double sum = 0;
    for (TzvField* m : months) {
      m->SetAsFloat(RoundNumber(total / 12, static_cast<int16_t>(decimals)));
      sum += m->AsFloat();
    }
    if (NotZero(total - sum))
      months[11]->SetAsFloat(months[11]->AsFloat() + RoundNumber(total - sum, static_cast<int16_t>(decimals)));
  };
  auto monthIndex = [&](const std::array<TzvField*, 12>& months) {
    for (int m = 0; m < 12; ++m)
      if (months[static_cast<size_t>(m)] == &field) return m;
    return -1;
  };
  if (&field == o.AmountYear) {
    spread(*o.AmountYear, fAmount, AmountDecimals());
  } else if (&field == o.QuantityYear) {
    spread(*o.QuantityYear, fQuantity, 2);
  } else if (&field == o.MarginRatioPercentYear) {
    const double pct = RoundNumber(field.AsFloat(), 2);
    field.SetAsFloat(pct);
    for (TzvField* m : fMarginRatioPercent) m->SetAsFloat(pct);
  } else if (monthIndex(fAmount) >= 0) {
    double sum = 0;
    for (TzvField* m : fAmount) sum += m->AsFloat();
    o.AmountYear->SetAsFloat(RoundNumber(sum, static_cast<int16_t>(AmountDecimals())));
    RecalcYearMargin();
  } else if (monthIndex(fQuantity) >= 0) {
    double sum = 0;
    for (TzvField* m : fQuantity) sum += m->AsFloat();
    o.QuantityYear->SetAsFloat(RoundNumber(sum, 2));
  } else if (monthIndex(fMarginRatioPercent) >= 0) {
    field.SetAsFloat(RoundNumber(field.AsFloat(), 2));
    RecalcYearMargin();
  }
}

void _TBaseTableGEBudgetLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  GEBudgetLineObject& o = Obj();
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  struct TName {
    const char* Field;
    int32_t Type;
  };
  static constexpr TName kNames[] = {{"SalesPersonName", 1}, {"CustomerGroupName", 2},
                                     {"CustomerName", 3},    {"ItemGroupName", 4},
                                     {"ItemCodeName", 5},    {"JobName", 6},
                                     {"PhaseName", 8},       {"EmployeeName", 7}};
  const bool aliasActive = active("ItemAliasNumber") != nullptr;
  for (const TName& n : kNames) {
    TzvField* f = FieldByNameZv(n.Field);
    if (f == nullptr || !(f->Active() || (n.Type == 5 && aliasActive))) continue;
    f->SetAsString(ReturnDescriptionForBreakOn(n.Type, KeyField(n.Type)->AsString()));
  }
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (aliasActive) {
    if (TzvTable* item = FindBreakOnKey(db, 5, o.ItemCode->AsString()))
      active("ItemAliasNumber")->SetAsString(LookupText(true, *item, "AliasItemCode"));
  }
  TzvField* owner = active("Owner");
  TzvField* supervisor = active("Supervisor");
  if ((owner || supervisor) && !o.JobNumber->AsString().empty()) {
    if (TzvTable* job = FindBreakOnKey(db, 6, o.JobNumber->AsString())) {
      if (owner) owner->SetAsString(LookupText(true, *job, "Owner"));
      if (supervisor) supervisor->SetAsString(LookupText(true, *job, "Supervisor"));
    }
  }
  FieldByNameZv("BasedOnMarginRatio")
      ->SetAsFloat(o.BasedOnYearMarginRatioPercent->AsFloat() * o.BasedOnYearAmount->AsFloat() / 100);
  FieldByNameZv("MarginRatioYear")
      ->SetAsFloat(o.MarginRatioPercentYear->AsFloat() * o.AmountYear->AsFloat() / 100);
  for (int m = 0; m < 12; ++m)
    fMarginRatio[static_cast<size_t>(m)]->SetAsFloat(
        fMarginRatioPercent[static_cast<size_t>(m)]->AsFloat() * fAmount[static_cast<size_t>(m)]->AsFloat() / 100);
}

void _TBaseTableGEBudgetLine::Post() {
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
  for (const TCheck& c : kChecks) {
    TzvField* key = KeyField(c.Type);
    const std::string value = key->AsString();
    if (value.empty() || FindBreakOnKey(db, c.Type, value) != nullptr) continue;
    throw EzvDatabaseError(zvFormatString(c.Message, {key->DisplayText()}, c.TextNumber),
                           dberr::FieldValueInvalid, key);
  }
  // Keys of a dimension the budget does not break on are not part of the line.
  const bool saved = fInDatachange;
  fInDatachange = true;
  try {
    for (int32_t type = 1; type <= 8; ++type)
      if (!HasBreakOn(type)) KeyField(type)->SetAsString("");
  } catch (...) {
    fInDatachange = saved;
    throw;
  }
  fInDatachange = saved;
  TzvRecordTable::Post();
}

}  // namespace zv
