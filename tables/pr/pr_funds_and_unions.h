// Pension funds and labour unions as the company pays them (heads, by number, with their lines:
// the payment codes and amounts paid to each) and the funds and unions each employee pays to, with
// the extra job a link is for; and the searches of the pay calculation over them.
#pragma once

#include <memory>
#include <string>
#include <vector>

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

// A fund's or union's line: a payment code with its amount or percent and limits, paid to the fund
// or to a receiver of its own.
#define ZV_PR_FUND_LINE_FIELDS(F)         \
  ZV_LINE_RECORD_HEADER(F)                \
  F(PaymentCode, idtZString, 11)          \
  F(PaymentType, idtLongInt, 4)           \
  F(Amount, idtDouble, 8)                 \
  F(Percent, idtDouble, 8)                \
  F(MaxAmount, idtDouble, 8)              \
  F(MinAmount, idtDouble, 8)              \
  F(SpecialBankAccount, idtBoolean, 1)    \
  F(BankCode, idtZString, 5)              \
  F(BankAccGroup, idtZString, 3)          \
  F(BankAccount, idtZString, 7)           \
  F(SpecialReceiver, idtBoolean, 1)       \
  F(TypeOfReceiver, idtLongInt, 4)        \
  F(ReceiverCode, idtZString, 11)         \
  F(MiscText, idtZString, 41)             \
  F(BankSSNumber, idtZString, 11)         \
  F(CalculateCondition, idtLongInt, 4)    \
  F(DoNotUseEndField, idtByte, 1)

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
extern const TzvTableLayout kPrPensionFundLineLayout;       // PRPENLI, 9992
extern const TzvTableLayout kPrLabourUnionLineLayout;       // PRLABLI, 9994
extern const TzvTableLayout kPrEmployeePensionFundsLayout;  // PREMPPEN, 9998
extern const TzvTableLayout kPrEmployeeLabourUnionsLayout;  // PREMPLAB, 9999

// Heads by Number; an employee's rows by (Employee, fund or union), the key his delete takes.
constexpr int kPrFundHeadByNumber = 1;
constexpr int kPrEmployeeFundByEmployee = 1;

ZV_LAYOUT_OBJECT(PrPensionFundHeadObject, kPrPensionFundHeadLayout, ZV_PRPENSIONFUNDHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrLabourUnionHeadObject, kPrLabourUnionHeadLayout, ZV_PRLABOURUNIONHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrPensionFundLineObject, kPrPensionFundLineLayout, ZV_PR_FUND_LINE_FIELDS)
ZV_LAYOUT_OBJECT(PrLabourUnionLineObject, kPrLabourUnionLineLayout, ZV_PR_FUND_LINE_FIELDS)
ZV_LAYOUT_OBJECT(PrEmployeePensionFundsObject, kPrEmployeePensionFundsLayout, ZV_PREMPLOYEEPENSIONFUNDS_FIELDS)
ZV_LAYOUT_OBJECT(PrEmployeeLabourUnionsObject, kPrEmployeeLabourUnionsLayout, ZV_PREMPLOYEELABOURUNIONS_FIELDS)

extern const TzvTableClassInfo k_TTablePrPensionFundHeadClass;
extern const TzvTableClassInfo k_TTablePrLabourUnionHeadClass;
extern const TzvTableClassInfo k_TTablePrPensionFundLineClass;
extern const TzvTableClassInfo k_TTablePrLabourUnionLineClass;
extern const TzvTableClassInfo k_TTablePrEmployeePensionFundsClass;
extern const TzvTableClassInfo k_TTablePrEmployeeLabourUnionsClass;

// Numbers, funds and unions are right-justified: they sort as numbers. A head goes with its lines,
// all or nothing.
// A fund or union an employee is linked to (by its number) is neither deleted nor renumbered.
class _TTablePrPensionFundHead : public TzvRecordTable<PrPensionFundHeadObject> {
public:
  explicit _TTablePrPensionFundHead(TzvDatabase* database = nullptr);
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
  void InternalPost() override;
};

class _TTablePrLabourUnionHead : public TzvRecordTable<PrLabourUnionHeadObject> {
public:
  explicit _TTablePrLabourUnionHead(TzvDatabase* database = nullptr);
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
  void InternalPost() override;
};

// A head's lines by (HeadId, SequenceNumber), index 0.
class _TTablePrPensionFundLine : public TzvRecordTable<PrPensionFundLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTablePrPensionFundLine(TzvDatabase* database = nullptr);
};

class _TTablePrLabourUnionLine : public TzvRecordTable<PrLabourUnionLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTablePrLabourUnionLine(TzvDatabase* database = nullptr);
};

// An employee's link to a fund (union): it shows the head of that number (its record id, number,
// name, bank account and electronic-number switch; empty when there is no such head), and is
// refused without a fund, for a fund he already has, for a fund that does not exist and for an
// extra job he does not have. The extra job is shown only while extra jobs are in use.
class _TTablePrEmployeePensionFunds : public TzvRecordTable<PrEmployeePensionFundsObject> {
public:
  explicit _TTablePrEmployeePensionFunds(TzvDatabase* database = nullptr);
  ~_TTablePrEmployeePensionFunds() override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  // A validated link is asked its once-per-employee rule again at the write, under a lock.
  void InternalPost() override;

private:
  std::unique_ptr<TzvTable> fHeads;
};

class _TTablePrEmployeeLabourUnions : public TzvRecordTable<PrEmployeeLabourUnionsObject> {
public:
  explicit _TTablePrEmployeeLabourUnions(TzvDatabase* database = nullptr);
  ~_TTablePrEmployeeLabourUnions() override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  // A validated link is asked its once-per-employee rule again at the write, under a lock.
  void InternalPost() override;

private:
  std::unique_ptr<TzvTable> fHeads;
};

class TzvDefaultDatabase;

// Whether the pension or union code (which must exist) is of the kind and paid by the payer.
bool PrPenLabPaymCodeHasSettings(TzvDefaultDatabase& db, const std::string& paymentCode, int32_t penLabType,
                                 int32_t paidBy);
// The first code of the employee's pension funds' lines that is of the kind and payer: his funds
// for no extra job first, then all of them; '' when none is. Only pension-fund links are read,
// whatever kind is asked for. A fund or code that does not exist raises.
std::string PrFindEmployeePenLabCodeWithSettings(TzvDefaultDatabase& db, const std::string& employee,
                                                 int32_t penLabType, int32_t paidBy);
// Whether the union has lines and every one is paid to a receiver of its own.
bool PrLabourUnionHeadContainsOnlySpecialReceiverLines(TzvDefaultDatabase& db, int32_t unionRecordId);

}  // namespace zv
