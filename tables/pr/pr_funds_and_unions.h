// Pension funds and labour unions as the company pays them (heads, by number) and the funds and
// unions each employee pays to, with the extra job a link is for. The least of them: records, keys
// and bare classes; the fund and union lines and the rules come with their own work.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

// A fund's or union's head: PensionFund in the one is LabourUnion in the other.
#define ZV_PR_FUND_HEAD_FIELDS(F, Kind) \
  ZV_HEAD_RECORD_HEADER(F)              \
  F(HeadType, idtLongInt, 4)            \
  F(Number, idtZString, 11)             \
  F(Kind, idtZString, 11)               \
  F(Name, idtZString, 51)               \
  F(BankCode, idtZString, 5)            \
  F(BankAccGroup, idtZString, 3)        \
  F(BankAccount, idtZString, 7)         \
  F(BankSSNumber, idtZString, 11)       \
  F(_CalculateCondition, idtLongInt, 4) \
  F(UseNumberForID, idtBoolean, 1)      \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRPENSIONFUNDHEAD_FIELDS(F) ZV_PR_FUND_HEAD_FIELDS(F, PensionFund)
#define ZV_PRLABOURUNIONHEAD_FIELDS(F) ZV_PR_FUND_HEAD_FIELDS(F, LabourUnion)

// An employee's fund or union, for his main job or one extra job.
#define ZV_PR_EMPLOYEE_FUND_FIELDS(F, Kind) \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Employee, idtZString, 11)               \
  F(Kind, idtZString, 11)                   \
  F(ExtraJobID, idtZString, 11)             \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PREMPLOYEEPENSIONFUNDS_FIELDS(F) ZV_PR_EMPLOYEE_FUND_FIELDS(F, PensionFund)
#define ZV_PREMPLOYEELABOURUNIONS_FIELDS(F) ZV_PR_EMPLOYEE_FUND_FIELDS(F, LabourUnion)

extern const TzvTableLayout kPrPensionFundHeadLayout;       // PRPENHE, 9991
extern const TzvTableLayout kPrLabourUnionHeadLayout;       // PRLABHE, 9993
extern const TzvTableLayout kPrEmployeePensionFundsLayout;  // PREMPPEN, 9998
extern const TzvTableLayout kPrEmployeeLabourUnionsLayout;  // PREMPLAB, 9999

// Heads by Number; an employee's rows by (Employee, fund or union), the key his delete takes.
constexpr int kPrFundHeadByNumber = 1;
constexpr int kPrEmployeeFundByEmployee = 1;

ZV_LAYOUT_OBJECT(PrPensionFundHeadObject, kPrPensionFundHeadLayout, ZV_PRPENSIONFUNDHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrLabourUnionHeadObject, kPrLabourUnionHeadLayout, ZV_PRLABOURUNIONHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrEmployeePensionFundsObject, kPrEmployeePensionFundsLayout, ZV_PREMPLOYEEPENSIONFUNDS_FIELDS)
ZV_LAYOUT_OBJECT(PrEmployeeLabourUnionsObject, kPrEmployeeLabourUnionsLayout, ZV_PREMPLOYEELABOURUNIONS_FIELDS)

extern const TzvTableClassInfo k_TTablePrPensionFundHeadClass;
extern const TzvTableClassInfo k_TTablePrLabourUnionHeadClass;
extern const TzvTableClassInfo k_TTablePrEmployeePensionFundsClass;
extern const TzvTableClassInfo k_TTablePrEmployeeLabourUnionsClass;

// Numbers, funds and unions are right-justified: they sort as numbers.
class _TTablePrPensionFundHead : public TzvRecordTable<PrPensionFundHeadObject> {
public:
  explicit _TTablePrPensionFundHead(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

class _TTablePrLabourUnionHead : public TzvRecordTable<PrLabourUnionHeadObject> {
public:
  explicit _TTablePrLabourUnionHead(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// The fund (union) field shows the head of that number; the extra job, the employee's.
class _TTablePrEmployeePensionFunds : public TzvRecordTable<PrEmployeePensionFundsObject> {
public:
  explicit _TTablePrEmployeePensionFunds(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

class _TTablePrEmployeeLabourUnions : public TzvRecordTable<PrEmployeeLabourUnionsObject> {
public:
  explicit _TTablePrEmployeeLabourUnions(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
