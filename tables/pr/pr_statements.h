// Small payroll tables with rules of their own: the annual wage statement of an employee (the tax
// authority's form RSK 2.01, its boxes by number), void pay slips, project pay rates (an item used
// as a work rate with its payment code) and an employee's standing deduction codes.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PRRSK201_FIELDS(F)                       \
  ZV_SIMPLE_RECORD_HEADER(F)                        \
  F(Year, idtZString, 5)                            \
  F(Employee, idtZString, 11)                       \
  F(EName, idtZString, 41)                          \
  F(EAddress1, idtZString, 41)                      \
  F(EAddress2, idtZString, 41)                      \
  F(EAddress3, idtZString, 41)                      \
  F(EZipCode, idtZString, 11)                       \
  F(ECountryCode, idtZString, 4)                    \
  F(ESSNumber, idtZStringIdNumber, 11)              \
  F(RSKField02, idtDouble, 8)                       \
  F(RSKField03, idtDouble, 8)                       \
  F(RSKField05, idtDouble, 8)                       \
  F(RSKField06, idtDouble, 8)                       \
  F(RSKField08, idtZString, 11)                     \
  F(RSKField10, idtDouble, 8)                       \
  F(RSKField12, idtLongInt, 4)                      \
  F(RSKField16, idtDouble, 8)                       \
  F(RSKField17, idtDouble, 8)                       \
  F(RSKField19, idtDouble, 8)                       \
  F(RSKField21, idtDouble, 8)                       \
  F(RSKField22, idtDouble, 8)                       \
  F(RSKField33, idtDouble, 8)                       \
  F(RSKField60, idtDouble, 8)                       \
  F(RSKField63, idtDouble, 8)                       \
  F(RSKField64, idtZString, 11)                     \
  F(RSKField70, idtDouble, 8)                       \
  F(RSKField71, idtDouble, 8)                       \
  F(RSKField73, idtDouble, 8)                       \
  F(RSKField74, idtDouble, 8)                       \
  F(RSKField83, idtLongInt, 4)                      \
  F(RSKField87, idtLongInt, 4)                      \
  F(RSKFieldExt01Number_Head, idtZString, 3)        \
  F(RSKFieldExt01Text, idtZString, 41)              \
  F(RSKFieldExt01Amount, idtDouble, 8)              \
  F(RSKFieldExt02Number_Head, idtZString, 3)        \
  F(RSKFieldExt02Text, idtZString, 41)              \
  F(RSKFieldExt02Amount, idtDouble, 8)              \
  F(RSKFieldExt03Number_Head, idtZString, 3)        \
  F(RSKFieldExt03Text, idtZString, 41)              \
  F(RSKFieldExt03Amount, idtDouble, 8)              \
  F(EmployerPensionFund, idtDouble, 8)              \
  F(GovernmentPensionFund, idtDouble, 8)            \
  F(RSKField27, idtDouble, 8)                       \
  F(OtherGovernmentTaxablePayments, idtDouble, 8)   \
  F(RSKFieldExt01Number_Tail, idtZString, 3)        \
  F(RSKFieldExt02Number_Tail, idtZString, 3)        \
  F(RSKFieldExt03Number_Tail, idtZString, 3)        \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRVOIDPAYSLIPS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(Employee, idtZString, 11)       \
  F(Name, idtZString, 41)           \
  F(PayRunNumber, idtLongInt, 4)    \
  F(Year, idtZString, 5)            \
  F(PeriodFrom, idtDate, 4)         \
  F(PeriodTo, idtDate, 4)           \
  F(PayDay, idtDate, 4)             \
  F(TotalSalary, idtDouble, 8)      \
  F(TotalDeduction, idtDouble, 8)   \
  F(Disbursement, idtDouble, 8)     \
  F(SeamenDays, idtDouble, 8)       \
  F(OriginalRecordId, idtLongInt, 4) \
  F(Filler, idtByte, 20)

#define ZV_PRPROJECT_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)    \
  F(ItemCode, idtZString, 21)   \
  F(PaymentCode, idtZString, 11) \
  F(DoNotUseEndField, idtByte, 1)

// Lines of an employee (HeadId his RecordId), as his fixed payment lines are.
#define ZV_PREMPLOYEEDEDUCTIONCODES_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)                    \
  F(GeneralDeductionCode, idtZString, 11)     \
  F(Description, idtZString, 41)              \
  F(Units, idtDouble, 8)                      \
  F(Amount, idtDouble, 8)                     \
  F(Dim1, idtZString, 13)                     \
  F(Dim2, idtZString, 13)                     \
  F(Dim3, idtZString, 13)                     \
  F(ExtraJobID, idtZString, 11)               \
  F(PayTableNumber, idtZString, 11)           \
  F(DeductionLifeSpan, idtLongInt, 4)         \
  F(DeductionDate, idtDate, 4)                \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrRsk201Layout;                   // PRRSK201, 10019
extern const TzvTableLayout kPrVoidPaySlipsLayout;             // PRVPS, 10013
extern const TzvTableLayout kPrProjectLayout;                  // PRPROJEC, 10043
extern const TzvTableLayout kPrEmployeeDeductionCodesLayout;   // PREMPDED, 10068

// Statements by (Year, Employee) and by (Employee, Year): index 2 is the one the employee's
// delete guard reads. Void slips by employee, project rates by item.
constexpr int kPrRsk201ByYear = 1;
constexpr int kPrRsk201ByEmployee = 2;
constexpr int kPrVoidPaySlipByEmployee = 1;
constexpr int kPrProjectByItem = 1;

ZV_LAYOUT_OBJECT(PrRSK201Object, kPrRsk201Layout, ZV_PRRSK201_FIELDS)
ZV_LAYOUT_OBJECT(PrVoidPaySlipsObject, kPrVoidPaySlipsLayout, ZV_PRVOIDPAYSLIPS_FIELDS)
ZV_LAYOUT_OBJECT(PrProjectObject, kPrProjectLayout, ZV_PRPROJECT_FIELDS)
ZV_LAYOUT_OBJECT(PrEmployeeDeductionCodesObject, kPrEmployeeDeductionCodesLayout, ZV_PREMPLOYEEDEDUCTIONCODES_FIELDS)

extern const TzvTableClassInfo k_TTablePrRsk201Class;
extern const TzvTableClassInfo k_TTablePrVoidPaySlipsClass;
extern const TzvTableClassInfo k_TTablePrProjectClass;
extern const TzvTableClassInfo k_TTablePrEmployeeDeductionCodesClass;

// A statement needs a legal identity number, 0-52 weeks in box 12 and no more days in boxes 83 and
// 87 than its year has.
class _TTablePrRsk201 : public TzvRecordTable<PrRSK201Object> {
public:
  explicit _TTablePrRsk201(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

class _TTablePrVoidPaySlips : public TzvRecordTable<PrVoidPaySlipsObject> {
public:
  explicit _TTablePrVoidPaySlips(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// A project rate needs an item and a general payment code that exist.
class _TTablePrProject : public TzvRecordTable<PrProjectObject> {
public:
  explicit _TTablePrProject(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

class _TTablePrEmployeeDeductionCodes : public TzvRecordTable<PrEmployeeDeductionCodesObject> {
public:
  explicit _TTablePrEmployeeDeductionCodes(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
