// Tax cards (own and the spouse's), the accumulated allowance, back-paid taxes, child support and
// the employee's monthly tax figures, with the payroll year and its percents per department.
// The pay calculation that uses them comes later; these are the records, the month accessors and
// the rules of the percents.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

// Each list here is expanded twice, into the field declarations of the layout and into the members
// of the record object, so both stay in step when a field is added. The last argument is the size
// in bytes. Own and spouse cards share this list.
#define ZV_PRSKATTKORT_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Employee, idtZString, 11)             \
  F(DateFrom, idtDate, 4)                 \
  F(DateTo, idtDate, 4)                   \
  F(Percent, idtDouble, 8)                \
  F(OverWriteCalculatedTo, idtBoolean, 1) \
  F(DoNotUseEndField, idtByte, 1)

// One row holds both the employee's amount and the spouse's, unlike the cards, which are kept in
// two tables.
#define ZV_PRUPPSAFNADSKATTKORT_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Employee, idtZString, 11)             \
  F(Year, idtZString, 5)                  \
  F(Amount, idtDouble, 8)                 \
  F(SpouseAmount, idtDouble, 8)           \
  F(Filler, idtByte, 20)

// Twelve claims are followed by twelve payments, one row per collector. The accessors build these
// names from a month name and "Claim" or "Paid", so renaming a field here means changing
// kMonthNames or the suffix too.
#define ZV_PREFTIRAGREIDDIRSKATTAR_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Employee, idtZString, 11)                \
  F(Year, idtZString, 5)                     \
  F(TaxCollector, idtZString, 11)            \
  F(JanuaryClaim, idtDouble, 8) \
  F(FebuaryClaim, idtDouble, 8) \
  F(MarchClaim, idtDouble, 8) \
  F(AprilClaim, idtDouble, 8) \
  F(MayClaim, idtDouble, 8) \
  F(JuneClaim, idtDouble, 8) \
  F(JulyClaim, idtDouble, 8) \
  F(AugustClaim, idtDouble, 8) \
  F(SeptemberClaim, idtDouble, 8) \
  F(OctoberClaim, idtDouble, 8) \
  F(NovemberClaim, idtDouble, 8) \
  F(DesemberClaim, idtDouble, 8) \
  F(JanuaryPaid, idtDouble, 8) \
  F(FebuaryPaid, idtDouble, 8) \
  F(MarchPaid, idtDouble, 8) \
  F(AprilPaid, idtDouble, 8) \
  F(MayPaid, idtDouble, 8) \
  F(JunePaid, idtDouble, 8) \
  F(JulyPaid, idtDouble, 8) \
  F(AugustPaid, idtDouble, 8) \
  F(SeptemberPaid, idtDouble, 8) \
  F(OctoberPaid, idtDouble, 8) \
  F(NovemberPaid, idtDouble, 8) \
  F(DesemberPaid, idtDouble, 8) \
  F(Filler, idtByte, 20)

// The amount has neither a year nor a date range, and the employee index allows duplicates, so an
// employee can have more than one row.
#define ZV_PREMPLOYEEMEDLAG_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Employee, idtZString, 11)         \
  F(Amount, idtDouble, 8)             \
  F(Filler, idtByte, 20)

// Eight families of twelve monthly values, named by family and a two-digit month from 01 to 12.
// The names are looked up as text when the table creates its fields, so they must keep this
// pattern. The families are not one unbroken run: two yearly figures stand between
// UnusedAllowance12 and SeamenDays01, so a month cannot be reached by counting fields from the
// first family.
#define ZV_PREMPLOYEETAX_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Employee, idtZString, 11)               \
  F(Year, idtZString, 5)                    \
  F(CalculatedTo, idtLongInt, 4)            \
  F(CalculatedFromTaxCard01, idtDouble, 8) \
  F(CalculatedFromTaxCard02, idtDouble, 8) \
  F(CalculatedFromTaxCard03, idtDouble, 8) \
  F(CalculatedFromTaxCard04, idtDouble, 8) \
  F(CalculatedFromTaxCard05, idtDouble, 8) \
  F(CalculatedFromTaxCard06, idtDouble, 8) \
  F(CalculatedFromTaxCard07, idtDouble, 8) \
  F(CalculatedFromTaxCard08, idtDouble, 8) \
  F(CalculatedFromTaxCard09, idtDouble, 8) \
  F(CalculatedFromTaxCard10, idtDouble, 8) \
  F(CalculatedFromTaxCard11, idtDouble, 8) \
  F(CalculatedFromTaxCard12, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard01, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard02, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard03, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard04, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard05, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard06, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard07, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard08, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard09, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard10, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard11, idtDouble, 8) \
  F(CalculatedFromSpouseTaxCard12, idtDouble, 8) \
  F(UnusedAllowance01, idtDouble, 8) \
  F(UnusedAllowance02, idtDouble, 8) \
  F(UnusedAllowance03, idtDouble, 8) \
  F(UnusedAllowance04, idtDouble, 8) \
  F(UnusedAllowance05, idtDouble, 8) \
  F(UnusedAllowance06, idtDouble, 8) \
  F(UnusedAllowance07, idtDouble, 8) \
  F(UnusedAllowance08, idtDouble, 8) \
  F(UnusedAllowance09, idtDouble, 8) \
  F(UnusedAllowance10, idtDouble, 8) \
  F(UnusedAllowance11, idtDouble, 8) \
  F(UnusedAllowance12, idtDouble, 8) \
  F(UsedFromUnusedAllowance, idtDouble, 8) \
  F(UsedFromCumulateTaxCard, idtDouble, 8) \
  F(SeamenDays01, idtDouble, 8) \
  F(SeamenDays02, idtDouble, 8) \
  F(SeamenDays03, idtDouble, 8) \
  F(SeamenDays04, idtDouble, 8) \
  F(SeamenDays05, idtDouble, 8) \
  F(SeamenDays06, idtDouble, 8) \
  F(SeamenDays07, idtDouble, 8) \
  F(SeamenDays08, idtDouble, 8) \
  F(SeamenDays09, idtDouble, 8) \
  F(SeamenDays10, idtDouble, 8) \
  F(SeamenDays11, idtDouble, 8) \
  F(SeamenDays12, idtDouble, 8) \
  F(SeamenAllowance01, idtDouble, 8) \
  F(SeamenAllowance02, idtDouble, 8) \
  F(SeamenAllowance03, idtDouble, 8) \
  F(SeamenAllowance04, idtDouble, 8) \
  F(SeamenAllowance05, idtDouble, 8) \
  F(SeamenAllowance06, idtDouble, 8) \
  F(SeamenAllowance07, idtDouble, 8) \
  F(SeamenAllowance08, idtDouble, 8) \
  F(SeamenAllowance09, idtDouble, 8) \
  F(SeamenAllowance10, idtDouble, 8) \
  F(SeamenAllowance11, idtDouble, 8) \
  F(SeamenAllowance12, idtDouble, 8) \
  F(TaxAmount01, idtDouble, 8) \
  F(TaxAmount02, idtDouble, 8) \
  F(TaxAmount03, idtDouble, 8) \
  F(TaxAmount04, idtDouble, 8) \
  F(TaxAmount05, idtDouble, 8) \
  F(TaxAmount06, idtDouble, 8) \
  F(TaxAmount07, idtDouble, 8) \
  F(TaxAmount08, idtDouble, 8) \
  F(TaxAmount09, idtDouble, 8) \
  F(TaxAmount10, idtDouble, 8) \
  F(TaxAmount11, idtDouble, 8) \
  F(TaxAmount12, idtDouble, 8) \
  F(TaxBaseSalary01, idtDouble, 8) \
  F(TaxBaseSalary02, idtDouble, 8) \
  F(TaxBaseSalary03, idtDouble, 8) \
  F(TaxBaseSalary04, idtDouble, 8) \
  F(TaxBaseSalary05, idtDouble, 8) \
  F(TaxBaseSalary06, idtDouble, 8) \
  F(TaxBaseSalary07, idtDouble, 8) \
  F(TaxBaseSalary08, idtDouble, 8) \
  F(TaxBaseSalary09, idtDouble, 8) \
  F(TaxBaseSalary10, idtDouble, 8) \
  F(TaxBaseSalary11, idtDouble, 8) \
  F(TaxBaseSalary12, idtDouble, 8) \
  F(TotalSalary01, idtDouble, 8) \
  F(TotalSalary02, idtDouble, 8) \
  F(TotalSalary03, idtDouble, 8) \
  F(TotalSalary04, idtDouble, 8) \
  F(TotalSalary05, idtDouble, 8) \
  F(TotalSalary06, idtDouble, 8) \
  F(TotalSalary07, idtDouble, 8) \
  F(TotalSalary08, idtDouble, 8) \
  F(TotalSalary09, idtDouble, 8) \
  F(TotalSalary10, idtDouble, 8) \
  F(TotalSalary11, idtDouble, 8) \
  F(TotalSalary12, idtDouble, 8) \
  F(UnusedAllowanceZeroedOut, idtBoolean, 1) \
  F(DoNotUseEndField, idtByte, 1)

// One row per payroll year, with a closing mark for the year and one for each month, then the
// employer's percents. Despite its name, TryggingagjaldsprFra1Juli2009 also holds the July rate of
// 2016; in other years validation wants it to be zero when the percents are held per year.
#define ZV_PRYEAR_FIELDS(F)                         \
  ZV_SIMPLE_RECORD_HEADER(F)                        \
  F(Year, idtZString, 5)                            \
  F(YearClosed, idtBoolean, 1)                      \
  F(JanuaryClosed, idtBoolean, 1) \
  F(FebuaryClosed, idtBoolean, 1) \
  F(MarchClosed, idtBoolean, 1) \
  F(AprilClosed, idtBoolean, 1) \
  F(MayClosed, idtBoolean, 1) \
  F(JuneClosed, idtBoolean, 1) \
  F(JulyClosed, idtBoolean, 1) \
  F(AugustClosed, idtBoolean, 1) \
  F(SeptemberClosed, idtBoolean, 1) \
  F(OctoberClosed, idtBoolean, 1) \
  F(NovemberClosed, idtBoolean, 1) \
  F(DesemberClosed, idtBoolean, 1) \
  F(Tryggingagjaldsprosenta, idtDouble, 8)         \
  F(TryggingagjaldsprFra1Juli2009, idtDouble, 8)   \
  F(FinancialSectorTaxPercentage, idtDouble, 8)    \
  F(DoNotUseEndField, idtByte, 1)

// The three percents carry the same names and types as in the payroll year, which lets both tables
// hand them to the same rules. Year must name an existing payroll year.
#define ZV_PRTRGJALDDIMENSION1_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                        \
  F(Dim1, idtZString, 13)                           \
  F(Year, idtZString, 5)                            \
  F(Tryggingagjaldsprosenta, idtDouble, 8)         \
  F(TryggingagjaldsprFra1Juli2009, idtDouble, 8)   \
  F(FinancialSectorTaxPercentage, idtDouble, 8)    \
  F(DoNotUseEndField, idtByte, 1)

// The layouts are compile-time constants defined in the source file. A table class passes its
// layout to the base constructor, and the record object of the same table is bound to that same
// layout.
extern const TzvTableLayout kPrSkattkortLayout;              // PRSKORT, 9984
// Same fields and keys as the employee's own cards, but a physical file and table id of its own,
// so the two kinds of card never mix in one index.
extern const TzvTableLayout kPrSkattkortMakaLayout;          // PRSKORTM, 9985
extern const TzvTableLayout kPrUppsafnadSkattkortLayout;     // PRUSKORT, 9986
extern const TzvTableLayout kPrYearLayout;                   // PRYEAR, 9987
// The one layout here that declares a reference: its Year points at PRYEAR.
extern const TzvTableLayout kPrTrgjaldDimension1Layout;      // PRTRGD1, 9988
extern const TzvTableLayout kPrEftiragreiddirSkattarLayout;  // PREGRSKT, 9989
extern const TzvTableLayout kPrMedlagLayout;                 // PREMPML, 10003
extern const TzvTableLayout kPrEmployeeTaxLayout;            // PREMPTAX, 10004

// Every employee table leads its index 1 with the employee (his rows go with him).
constexpr int kPrTaxByEmployee = 1;
// Index numbers are positions in the key arrays of the source file, so reordering those arrays
// means changing these constants. This one must also agree with _TTablePrYear::kByYear.
constexpr int kPrYearByYear = 1;
// Department first, then year, without duplicates: the two values together lead to at most one
// row.
constexpr int kPrTrgjaldByDim1Year = 1;

// Company settings of the percents.
constexpr int32_t kPrDifferentTrgjPercent = 42;       // "PR-DIFFERENTTRYGGGJPROSENTA"
// At 0 the financial sector percent is hidden in both percent tables, and neither of them checks
// it.
constexpr int32_t kPrFinancialSectorTaxActive = 132;  // "PR-FINANCIALSECTORTAXACTIVE"
// Counts when setting 132 is 1. At 0 the payroll year checks the percent, at 1 the department's
// row does: with 132 at 1 and 133 at 0, a year with 0.5 is refused while a department's row is not
// tested for it.
constexpr int32_t kPrDimSpecifiedFinSectorTax = 133;  // "PR-DIMSPECIFIEDFINSECTORTAX"

// Own and spouse cards expand the same field list into two distinct types, because an object type
// is tied to one layout.
ZV_LAYOUT_OBJECT(PrSkattkortObject, kPrSkattkortLayout, ZV_PRSKATTKORT_FIELDS)
ZV_LAYOUT_OBJECT(PrSkattkortMakaObject, kPrSkattkortMakaLayout, ZV_PRSKATTKORT_FIELDS)
ZV_LAYOUT_OBJECT(PrUppsafnadSkattkortObject, kPrUppsafnadSkattkortLayout, ZV_PRUPPSAFNADSKATTKORT_FIELDS)
ZV_LAYOUT_OBJECT(PrYearObject, kPrYearLayout, ZV_PRYEAR_FIELDS)
ZV_LAYOUT_OBJECT(PrTrgjaldDimension1Object, kPrTrgjaldDimension1Layout, ZV_PRTRGJALDDIMENSION1_FIELDS)
ZV_LAYOUT_OBJECT(PrEftiragreiddirSkattarObject, kPrEftiragreiddirSkattarLayout, ZV_PREFTIRAGREIDDIRSKATTAR_FIELDS)
ZV_LAYOUT_OBJECT(PrEmployeeMedlagObject, kPrMedlagLayout, ZV_PREMPLOYEEMEDLAG_FIELDS)
ZV_LAYOUT_OBJECT(PrEmployeeTaxObject, kPrEmployeeTaxLayout, ZV_PREMPLOYEETAX_FIELDS)

extern const TzvTableClassInfo k_TTablePrSkattkortClass;
extern const TzvTableClassInfo k_TTablePrSkattkortMakaClass;
extern const TzvTableClassInfo k_TTablePrUppsafnadSkattkortClass;
extern const TzvTableClassInfo k_TTablePrYearClass;
extern const TzvTableClassInfo k_TTablePrTrgjaldDimension1Class;
extern const TzvTableClassInfo k_TTablePrEftiragreiddirSkattarClass;
extern const TzvTableClassInfo k_TTablePrMedlagClass;
extern const TzvTableClassInfo k_TTablePrEmployeeTaxClass;

// A table of an employee's rows: the employee's number right-justified.
template <class TObject>
class TzvPrEmployeeRowTable : public TzvRecordTable<TObject> {
public:
  using TzvRecordTable<TObject>::TzvRecordTable;

protected:
  // The base call comes first because it creates the field that is then changed. Employee numbers
  // are text, and padding on the left makes them sort by size: " 9" comes before "10", whereas an
  // unpadded "9" would come after it. Anything that looks up an employee in these tables has to
  // match the justified form. The this-> is needed because fObj belongs to a base class that
  // depends on TObject.
  void DoCreateFields() override {
    TzvRecordTable<TObject>::DoCreateFields();
    this->fObj->Employee->StringRJust = true;
  }
};

// Adds no rules of its own; it ties the card record to its layout and takes the justified employee
// number from the template.
class _TTablePrSkattkort : public TzvPrEmployeeRowTable<PrSkattkortObject> {
public:
  explicit _TTablePrSkattkort(TzvDatabase* database = nullptr);
};

// A class apart from the employee's own cards, since a table class is bound to one record type and
// one layout, even though the fields are the same.
class _TTablePrSkattkortMaka : public TzvPrEmployeeRowTable<PrSkattkortMakaObject> {
public:
  explicit _TTablePrSkattkortMaka(TzvDatabase* database = nullptr);
};

// Index 1 leads with the employee and then the year, so an employee's years can be read in order.
class _TTablePrUppsafnadSkattkort : public TzvPrEmployeeRowTable<PrUppsafnadSkattkortObject> {
public:
  explicit _TTablePrUppsafnadSkattkort(TzvDatabase* database = nullptr);
};

// Shares the employee template although its index 1 holds the employee alone, with no year or date
// after it.
class _TTablePrMedlag : public TzvPrEmployeeRowTable<PrEmployeeMedlagObject> {
public:
  explicit _TTablePrMedlag(TzvDatabase* database = nullptr);
};

// Month accessors: month 1 to 12 gives that month's field; any other raises engine error 10013
// naming the family's first field.
class _TTablePrEftiragreiddirSkattar : public TzvPrEmployeeRowTable<PrEftiragreiddirSkattarObject> {
public:
  explicit _TTablePrEftiragreiddirSkattar(TzvDatabase* database = nullptr);
  // Month 2 gives FebuaryClaim. The result is a reference to the table's own field, so writing
  // through it changes the current record.
  TzvField& GetClaimFields(int32_t month);
  // Same lookup in the paid family; month 13 is refused with JanuaryPaid as the named field.
  TzvField& GetPaidFields(int32_t month);
};

// The monthly tax figures of an employee. The eight getters differ just in the family they pass to
// Month, which checks the month and reads a table of field pointers. This differs from the
// back-paid taxes, where a field is looked up by name on each call.
class _TTablePrEmployeeTax : public TzvPrEmployeeRowTable<PrEmployeeTaxObject> {
public:
  explicit _TTablePrEmployeeTax(TzvDatabase* database = nullptr);
  // For the eight getters below, month is the calendar month from 1, not an index from 0: 1 gives
  // CalculatedFromTaxCard01.
  TzvField& GetCalculatedFromTaxCard(int32_t month);
  TzvField& GetCalculatedFromSpouseTaxCard(int32_t month);
  TzvField& GetUnusedAllowance(int32_t month);
  TzvField& GetSeamenDays(int32_t month);
  TzvField& GetSeamenAllowance(int32_t month);
  TzvField& GetTaxAmount(int32_t month);
  TzvField& GetTaxBaseSalary(int32_t month);
  TzvField& GetTotalSalary(int32_t month);

protected:
  // Must run before any getter is used, as it fills fMonths. An override further down has to call
  // this one, or the pointers stay null.
  void DoCreateFields() override;

private:
  // The values serve as row numbers in fMonths, so their order must follow the name list in
  // DoCreateFields. Swapping two entries here alone would still compile, and the getters would
  // then return fields of the wrong family.
  enum Family { kFromTaxCard, kFromSpouseTaxCard, kUnused, kSeamenDays, kSeamenAllowance, kTax, kTaxBase, kTotal };
  // Turns the calendar month into a column by subtracting 1, so kTax with month 3 reads row 5,
  // column 2, which is TaxAmount03.
  TzvField& Month(Family family, int32_t month);
  // Eight rows for the eight families and twelve columns for the months. The braces start the
  // pointers as null until the fields exist. A ninth family needs a new enum entry, a new name and
  // a larger first dimension together.
  std::array<std::array<TzvField*, 12>, 8> fMonths{};
};

// The payroll year: its closing marks and the employer's percents when they are held per year.
// A year that department percents or opening balances name is neither deleted nor renumbered.
class _TTablePrYear : public TzvRecordTable<PrYearObject> {
public:
  // Named by the department table's reference declaration, so it must remain the position of the
  // Year key in the payroll year's key array.
  static constexpr int kByYear = 1;
  explicit _TTablePrYear(TzvDatabase* database = nullptr);
  // Requires a year, then checks the percents that the settings place on the year. Messages are
  // raised together after the last rule.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Returns false with the reason in errorText when other rows name the year; otherwise the base
  // class gives the answer.
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  // Throws the text from CanDelete when deletion is refused, so the rule also holds for callers
  // that delete directly.
  void InternalDelete() override;
  // Refuses a save that changes the number of a year in use. Other fields of such a year can still
  // be changed.
  void InternalPost() override;
};

// The percents of a department in a year, when they are held per department. One row per
// department and year.
class _TTablePrTrgjaldDimension1 : public TzvRecordTable<PrTrgjaldDimension1Object> {
public:
  explicit _TTablePrTrgjaldDimension1(TzvDatabase* database = nullptr);
  // Besides the percent rules, requires that the payroll year exists, since a department's rate
  // has no meaning without its year.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // Shows a percent here when the settings hold it per department, the counterpart of what the
  // payroll year hides.
  void DoCreateFields() override;
};

}  // namespace zv
