/*
 * Turns the field lists of the header into eight payroll tables and supplies the rules their rows
 * must obey. The static part pairs field declarations with keys in constant layouts, and the
 * constructors hand those layouts to the table base classes. The employer's percents can be held
 * per payroll year or per department, and company settings decide which of the two tables shows
 * and checks them. Both tables run the same rule functions, which gather messages and raise them
 * together at the end of Validate. A payroll year that department percents or opening balances
 * name can be neither deleted nor renumbered.
 */
#include "tables/pr/pr_tax_cards.h"

#include <cmath>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/pr/pr_opening_balances.h"

namespace zv {

namespace {

// One field array serves two layouts, the employee's own cards and the spouse's, so a change to
// this list alters both physical files.
constexpr TzvFieldDecl kSkattkortFields[] = {ZV_PRSKATTKORT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kUppsafnadFields[] = {ZV_PRUPPSAFNADSKATTKORT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kEftiragrFields[] = {ZV_PREFTIRAGREIDDIRSKATTAR_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kMedlagFields[] = {ZV_PREMPLOYEEMEDLAG_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kEmployeeTaxFields[] = {ZV_PREMPLOYEETAX_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kYearFields[] = {ZV_PRYEAR_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kTrgjaldFields[] = {ZV_PRTRGJALDDIMENSION1_FIELDS(ZV_FIELD_DECL)};

// The position in the array is the index number: 0 finds a row by its automatic RecordId, 1 by
// employee and start date. Duplicates are allowed on index 1, so two cards of one employee may
// start on the same day.
constexpr TzvKeyDecl kCardKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "DateFrom"}},
};
// Shared by the accumulated allowance and the monthly tax figures. Duplicates are allowed, so the
// key itself does not hold an employee to one row per year.
constexpr TzvKeyDecl kEmployeeYearKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Year"}},
};
// The collector is part of the key because an employee can owe several collectors in one year,
// each on a row with its own claims and payments.
constexpr TzvKeyDecl kEftiragrKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Year", "TaxCollector"}},
};
constexpr TzvKeyDecl kEmployeeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};
// Index 1 does not allow duplicates, so a year has one row. The department rates refer to a year
// through this index.
constexpr TzvKeyDecl kYearKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Year"}},
};
// One row per department and year: two would leave the department's percent undecided.
constexpr TzvKeyDecl kTrgjaldKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Dim1", "Year"}},
};

// The permitted months, given to CheckRange as a list of values; both month lookups use it.
constexpr uint8_t kMonths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// These spellings are joined with a suffix to form field names, so they must match the header's
// field lists letter for letter, "Febuary" and "Desember" included. Changing a spelling here alone
// would make the lookup miss its field.
constexpr const char* kMonthNames[] = {"January", "Febuary", "March",     "April",   "May",      "June",
                                       "July",    "August",  "September", "October", "November", "Desember"};

// Finds a month's field by its name: suffix "Claim" with month 12 gives "DesemberClaim". The field
// is looked up on every call; nothing is cached.
TzvField& NamedMonth(TzvTable& table, const char* suffix, int32_t month) {
  const std::string first = std::string(kMonthNames[0]) + suffix;
  // The check must come before kMonthNames is indexed, since month 0 would read before the array
  // and 13 past its end. It is given the January field so that the error can name the family.
  CheckRange(month, *table.FieldByNameZv(first), kMonths);
  return *table.FieldByNameZv(std::string(kMonthNames[month - 1]) + suffix);
}

// Gives the month as the numbered field names write it: 3 becomes "03" and 12 stays "12".
std::string TwoDigits(int32_t month) { return (month < 10 ? "0" : "") + std::to_string(month); }

// The percents of a payroll year or of a department in a year.
struct TPercentFields {
  // Both percent tables fill this struct by position, so the order of these four pointers must
  // stay in step with the initialisers in the two Validate methods. It lets one set of rules serve
  // two record types.
  TzvField* Year;
  TzvField* Percent;
  TzvField* July;
  TzvField* FinancialSector;
};

// Treats a value within 1E-12 of zero as zero, so a rounding remainder such as 5E-13 does not pass
// for an entered percent.
bool PercentIsZero(double value) { return std::fabs(value) <= 1E-12; }

// Gathers the rules' messages; the first rule that names a field gives the focus.
struct TMessages {
  TzvTable& Table;
  std::string Text;
  TField* Focus = nullptr;
  // The focus is set only while it is still null, so a second failure adds its message without
  // moving the focus from the first field.
  void Fail(TzvField* field, const std::string& message) {
    if (Focus == nullptr) Focus = field;
    Table.ThrowOrAddValidateMessage(message, field, Text);
  }
};

// Accepts a percent above zero and up to 10, with 10 itself allowed: 6.35 passes, while 0, -1 and
// 10.5 fail. The number passed in goes along with the message, and both callers give the same one.
void BaseRule(TMessages& m, const TPercentFields& f, int32_t number) {
  const double p = f.Percent->AsFloat();
  if (PercentIsZero(p) || p < 0 || p > 10)
    m.Fail(f.Percent, zvFormatString("Tryggingagjaldsprósenta á að vera stærri en 0.", {}, number));
}

// The rate from 1 July is required in 2009 and 2016 and must be zero in other years. For "2016" a
// value of 5.5 passes and 0 fails with needNumber; for "2017" 0 passes and 5.5 fails with
// onlyNumber.
void JulyRule(TMessages& m, const TPercentFields& f, int32_t needNumber, int32_t onlyNumber) {
  const std::string year = BOff(f.Year->AsString());
  const double p = f.July->AsFloat();
  if (year == "2009" || year == "2016") {
    if (PercentIsZero(p) || p < 0 || p > 10)
      m.Fail(f.July, zvFormatString("Fyrir launaárin 2009 og 2016 verður að slá inn trgj.prósentu sem gildir frá 1. júlí",
                                    {}, needNumber));
  } else if (NotZero(p)) {
    m.Fail(f.July, zvFormatString("Einungis skal slá inn trgj.prósentu sem gildir frá 1. júlí fyrir launaárin 2009 og 2016",
                                  {}, onlyNumber));
  }
}

// Zero is accepted here, unlike in the base rule, and otherwise the percent must lie from 1 to 10
// with both ends included: 0 and 5.5 pass, 0.5 and 12 fail. The lower limit catches a fraction
// such as 0.055 entered in place of 5.5.
void FinancialSectorRule(TMessages& m, const TPercentFields& f) {
  const double p = f.FinancialSector->AsFloat();
  if (NotZero(p) && (p < 1 || p > 10))
    m.Fail(f.FinancialSector,
           zvFormatString("Fjársýsluskattsprósenta á annaðhvort að vera núll eða tala á bilinu 1-10 (prósentutala).", {},
                          3033130));
}

void YearMissing(TMessages& m, TzvField* year) {
  if (BOff(year->AsString()).empty()) m.Fail(year, zvFormatString("Slá verður inn launaár.", {}, 3011379));
}

}  // namespace

// The expansion ends with its own semicolon, so the uses below have none. constinit makes the
// layout a compile-time constant, so it is ready before any dynamic initialisation runs. Taking
// the address of Cls needs just the header's declaration, which is why the class definitions can
// follow later.
#define ZV_PR_TAX_LAYOUT(Var, Stem, Id, Name, FieldList, KeyList, Cls)                                    \
  constinit const TzvTableLayout Var{.PhysicalName = Stem, .TableId = Id, .DisplayName = Name,          \
                                     .Fields = FieldList, .Keys = KeyList, .Folder = TzvDataFolder::Company, \
                                     .Class = &Cls};

ZV_PR_TAX_LAYOUT(kPrSkattkortLayout, "PRSKORT", IDTABLEPRSKATTKORT, "Skattkort", kSkattkortFields, kCardKeys,
                 k_TTablePrSkattkortClass)
ZV_PR_TAX_LAYOUT(kPrSkattkortMakaLayout, "PRSKORTM", IDTABLEPRSKATTKORTMAKA, "Skattkort maka", kSkattkortFields,
                 kCardKeys, k_TTablePrSkattkortMakaClass)
ZV_PR_TAX_LAYOUT(kPrUppsafnadSkattkortLayout, "PRUSKORT", IDTABLEPRUPPSAFNADSKATTKORT, "Uppsafnaður persónuafsláttur",
                 kUppsafnadFields, kEmployeeYearKeys, k_TTablePrUppsafnadSkattkortClass)
ZV_PR_TAX_LAYOUT(kPrYearLayout, "PRYEAR", IDTABLEPRYEAR, "Launaár", kYearFields, kYearKeys, k_TTablePrYearClass)
// A department's rates name their payroll year ("Innslegið launaár er ekki til."); the year's
// delete refuses while rates name it.
constexpr TzvReferenceDecl kPrTrgjaldDimension1References[] = {{"Year", IDTABLEPRYEAR, _TTablePrYear::kByYear}};
// Written out in full because the macro has no parameter for References, which this layout needs
// to tie its Year to the payroll year table.
constinit const TzvTableLayout kPrTrgjaldDimension1Layout{
    .PhysicalName = "PRTRGD1", .TableId = IDTABLEPRTRGJALDDIMENSION1, .DisplayName = "Tryggingagjald deilda",
    .Fields = kTrgjaldFields, .Keys = kTrgjaldKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrTrgjaldDimension1Class, .References = kPrTrgjaldDimension1References};
ZV_PR_TAX_LAYOUT(kPrEftiragreiddirSkattarLayout, "PREGRSKT", IDTABLEPREFTIRAGREIDDIRSKATTAR, "Eftirágreiddir skattar",
                 kEftiragrFields, kEftiragrKeys, k_TTablePrEftiragreiddirSkattarClass)
ZV_PR_TAX_LAYOUT(kPrMedlagLayout, "PREMPML", IDTABLEPREMPLOYEEMEDLAG, "Meðlag", kMedlagFields, kEmployeeKeys,
                 k_TTablePrMedlagClass)
ZV_PR_TAX_LAYOUT(kPrEmployeeTaxLayout, "PREMPTAX", IDTABLEPREMPLOYEETAX, "Skattar starfsmanns", kEmployeeTaxFields,
                 kEmployeeYearKeys, k_TTablePrEmployeeTaxClass)

#undef ZV_PR_TAX_LAYOUT

ZV_TABLE_CLASS(_TTablePrSkattkort, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrSkattkortMaka, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrUppsafnadSkattkort, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrYear, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrTrgjaldDimension1, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrEftiragreiddirSkattar, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrMedlag, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrEmployeeTax, kTzvTableClass);

_TTablePrSkattkort::_TTablePrSkattkort(TzvDatabase* database)
    : TzvPrEmployeeRowTable(database, kPrSkattkortLayout) {}
_TTablePrSkattkortMaka::_TTablePrSkattkortMaka(TzvDatabase* database)
    : TzvPrEmployeeRowTable(database, kPrSkattkortMakaLayout) {}
_TTablePrUppsafnadSkattkort::_TTablePrUppsafnadSkattkort(TzvDatabase* database)
    : TzvPrEmployeeRowTable(database, kPrUppsafnadSkattkortLayout) {}
_TTablePrMedlag::_TTablePrMedlag(TzvDatabase* database) : TzvPrEmployeeRowTable(database, kPrMedlagLayout) {}

_TTablePrEftiragreiddirSkattar::_TTablePrEftiragreiddirSkattar(TzvDatabase* database)
    : TzvPrEmployeeRowTable(database, kPrEftiragreiddirSkattarLayout) {}

// The suffix picks the family and NamedMonth does the rest: month 5 gives "MayClaim" here and
// "MayPaid" in the next method.
TzvField& _TTablePrEftiragreiddirSkattar::GetClaimFields(int32_t month) { return NamedMonth(*this, "Claim", month); }
TzvField& _TTablePrEftiragreiddirSkattar::GetPaidFields(int32_t month) { return NamedMonth(*this, "Paid", month); }

_TTablePrEmployeeTax::_TTablePrEmployeeTax(TzvDatabase* database)
    : TzvPrEmployeeRowTable(database, kPrEmployeeTaxLayout) {}

// Resolves the 96 monthly fields once, after the base class has created them, so that the
// accessors need no lookup by name. The order of kFamilies must equal the order of the Family
// enum, because Month uses the enum value as the row: row 5 is "TaxAmount", and its column 2 is
// "TaxAmount03".
void _TTablePrEmployeeTax::DoCreateFields() {
  TzvPrEmployeeRowTable::DoCreateFields();
  static constexpr const char* kFamilies[] = {"CalculatedFromTaxCard", "CalculatedFromSpouseTaxCard", "UnusedAllowance",
                                              "SeamenDays", "SeamenAllowance", "TaxAmount", "TaxBaseSalary",
                                              "TotalSalary"};
  for (size_t f = 0; f < fMonths.size(); ++f)
    for (int32_t m = 1; m <= 12; ++m) fMonths[f][m - 1] = FieldByNameZv(kFamilies[f] + TwoDigits(m));
}

TzvField& _TTablePrEmployeeTax::Month(Family family, int32_t month) {
  // The family's first field is dereferenced before the month is judged, so DoCreateFields must
  // have filled fMonths before any accessor is called. The check also guards the index month - 1
  // below.
  CheckRange(month, *fMonths[family][0], kMonths);
  return *fMonths[family][month - 1];
}

TzvField& _TTablePrEmployeeTax::GetCalculatedFromTaxCard(int32_t month) { return Month(kFromTaxCard, month); }
TzvField& _TTablePrEmployeeTax::GetCalculatedFromSpouseTaxCard(int32_t month) {
  return Month(kFromSpouseTaxCard, month);
}
TzvField& _TTablePrEmployeeTax::GetUnusedAllowance(int32_t month) { return Month(kUnused, month); }
TzvField& _TTablePrEmployeeTax::GetSeamenDays(int32_t month) { return Month(kSeamenDays, month); }
TzvField& _TTablePrEmployeeTax::GetSeamenAllowance(int32_t month) { return Month(kSeamenAllowance, month); }
TzvField& _TTablePrEmployeeTax::GetTaxAmount(int32_t month) { return Month(kTax, month); }
TzvField& _TTablePrEmployeeTax::GetTaxBaseSalary(int32_t month) { return Month(kTaxBase, month); }
TzvField& _TTablePrEmployeeTax::GetTotalSalary(int32_t month) { return Month(kTotal, month); }

// ==== payroll year

_TTablePrYear::_TTablePrYear(TzvDatabase* database) : TzvRecordTable(database, kPrYearLayout) {}

void _TTablePrYear::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrYearObject& o = *fObj;
  o.TryggingagjaldsprFra1Juli2009->SetDisplayLabel(zvFormatString("Trgj.prós frá 1. júlí", {}, 3043419));
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool dims = Dim1Visible(db);
  // When departments are in use and the percents are held per department, the year's own two
  // fields are hidden. The department table tests the exact opposite, so the pair is visible in
  // one of the two tables at a time.
  if (dims && db.GetGeCtrlNumber(kPrDifferentTrgjPercent) == 1) {
    HideField(o.Tryggingagjaldsprosenta);
    HideField(o.TryggingagjaldsprFra1Juli2009);
  }
  // The financial sector percent is hidden here when the tax is switched off, and also when it is
  // held per department. When it is switched off the department table hides it too.
  if (db.GetGeCtrlNumber(kPrFinancialSectorTaxActive) == 0 ||
      (dims && db.GetGeCtrlNumber(kPrDimSpecifiedFinSectorTax) == 1))
    HideField(o.FinancialSectorTaxPercentage);
}

void _TTablePrYear::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrYearObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const TPercentFields f{o.Year, o.Tryggingagjaldsprosenta, o.TryggingagjaldsprFra1Juli2009,
                        o.FinancialSectorTaxPercentage};
  // Collects the messages of the rules below, so that one attempt to save can report several
  // failures. The year's own check comes first and therefore takes the focus when the year is
  // empty.
  TMessages m{.Table = *this, .Text = {}, .Focus = nullptr};
  YearMissing(m, o.Year);
  if (db.GetGeCtrlNumber(kPrDifferentTrgjPercent) == 0) {
    BaseRule(m, f, 3011381);
    JulyRule(m, f, 3043420, 3043421);
  }
  if (db.GetGeCtrlNumber(kPrFinancialSectorTaxActive) == 1 && db.GetGeCtrlNumber(kPrDimSpecifiedFinSectorTax) == 0)
    FinancialSectorRule(m, f);
  ThrowValidateMessageIfNeeded(m.Text, m.Focus);
}

namespace {

// The refusal while department percents or opening balances name the year ('' when none does):
// such a row could never be saved again ("Innslegið launaár er ekki til.").
std::string YearInUseText(TzvDefaultDatabase& db, const std::string& year) {
  // Stops at the first of the four tables that holds the year. A new table whose rows must name an
  // existing payroll year belongs in this list, or its rows could lose their year.
  for (TzvTableClass rows : {&k_TTablePrTrgjaldDimension1Class, &k_TTablePrOpeningSaldoHeadClass,
                             &k_TTablePrOpeningSaldoTrgjaldClass, &k_TTablePrOpeningSaldoOtherClass})
    if (TableHasFieldText(db, rows, "Year", year))
      return zvFormatString("Launaár %s er í notkun og má því ekki fella það eða breyta því.", {_BOff_(year)}, 0);
  return {};
}

}  // namespace

bool _TTablePrYear::CanDelete(std::string& errorText) {
  // If the year is in use, the text stands and the base class is not asked, so it cannot overwrite
  // the reason. Otherwise the base class decides and may fill errorText itself.
  errorText = YearInUseText(GetDefaultDatabase(*this), fObj->Year->AsString());
  return errorText.empty() && TzvRecordTable::CanDelete(errorText);
}

void _TTablePrYear::InternalDelete() {
  std::string refusal;
  // Asks again at the moment of deletion, so a caller that did not go through CanDelete first is
  // refused as well. The exception leaves before the base class removes the row.
  if (!CanDelete(refusal)) throw Exception(refusal);
  TzvRecordTable::InternalDelete();
}

// A year that other rows name keeps its number.
void _TTablePrYear::InternalPost() {
  // The lookup is made with the text that StoredTextChanged hands back in year, not with the value
  // now in the field. A save that leaves the number alone, such as one that marks a month closed,
  // skips the lookup.
  if (std::string year; StoredTextChanged(*this, &k_TTablePrYearClass, "Year", year)) {
    const std::string used = YearInUseText(GetDefaultDatabase(*this), year);
    if (!used.empty()) throw Exception(used);
  }
  TzvRecordTable::InternalPost();
}

// ==== department percents

_TTablePrTrgjaldDimension1::_TTablePrTrgjaldDimension1(TzvDatabase* database)
    : TzvRecordTable(database, kPrTrgjaldDimension1Layout) {}

void _TTablePrTrgjaldDimension1::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrTrgjaldDimension1Object& o = *fObj;
  o.TryggingagjaldsprFra1Juli2009->SetDisplayLabel(zvFormatString("Trgj.prós frá 1. júlí", {}, 3043416));
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool dims = Dim1Visible(db);
  // The negation of the test in the year table: these two percents appear when departments are in
  // use and setting 42 is 1, and are hidden otherwise.
  if (!(dims && db.GetGeCtrlNumber(kPrDifferentTrgjPercent) == 1)) {
    HideField(o.Tryggingagjaldsprosenta);
    HideField(o.TryggingagjaldsprFra1Juli2009);
  }
  if (!(db.GetGeCtrlNumber(kPrFinancialSectorTaxActive) == 1 && dims &&
        db.GetGeCtrlNumber(kPrDimSpecifiedFinSectorTax) == 1))
    HideField(o.FinancialSectorTaxPercentage);
}

void _TTablePrTrgjaldDimension1::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrTrgjaldDimension1Object& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const TPercentFields f{o.Year, o.Tryggingagjaldsprosenta, o.TryggingagjaldsprFra1Juli2009,
                        o.FinancialSectorTaxPercentage};
  TMessages m{.Table = *this, .Text = {}, .Focus = nullptr};
  YearMissing(m, o.Year);
  // This message carries no field and bypasses Fail, so it leaves the focus free for a later rule
  // that does name one.
  if (!PrYearExists(db, o.Year->AsString(), false))
    ThrowOrAddValidateMessage(zvFormatString("Innslegið launaár er ekki til.", {}, 3011380), nullptr, m.Text);
  if (db.GetGeCtrlNumber(kPrDifferentTrgjPercent) == 1) {
    BaseRule(m, f, 3011381);
    JulyRule(m, f, 3043417, 3043418);
  }
  if (db.GetGeCtrlNumber(kPrFinancialSectorTaxActive) == 1 && db.GetGeCtrlNumber(kPrDimSpecifiedFinSectorTax) == 1)
    FinancialSectorRule(m, f);
  // Must stay last, since the messages gathered in m.Text would otherwise be dropped when the
  // method returns.
  ThrowValidateMessageIfNeeded(m.Text, m.Focus);
}

}  // namespace zv
