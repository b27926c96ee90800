// Pay slips and payment info, open and posted: a pay slip is the calculated result of one
// employee in one pay run, payment info what the run calculates it from. The posted files share
// the open ones' layouts, and their record ids overlap the open ones': a posted head's delete
// therefore touches posted rows only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

// The header the payroll heads begin with: a document head whose kind precedes its filler.
#define ZV_PR_HEAD_RECORD_HEADER(F)      \
  F(RecordId, idtLongInt, 4)             \
  F(LineCounter, idtLongInt, 4)          \
  F(InUse, idtBoolean, 1)                \
  F(InUseBy, idtZString, 21)             \
  F(HeadType, idtInteger, 4)             \
  F(FixedFiller, idtMemo, 10, 0, true)   \
  F(RecordCreator, idtZString, 21)       \
  F(RecordCreated, idtTimeStamp, 8)      \
  F(RecordModifier, idtZString, 21)      \
  F(RecordModified, idtTimeStamp, 8)

#define ZV_PRPAYSLIPHEAD_FIELDS(F)                  \
  ZV_PR_HEAD_RECORD_HEADER(F)                       \
  F(Year, idtZString, 5)                            \
  F(PayRunNumber, idtLongInt, 4)                    \
  F(PaySlipNumber, idtLongInt, 4)                   \
  F(Employee, idtZString, 11)                       \
  F(EName, idtZString, 41)                          \
  F(EAddress1, idtZString, 41)                      \
  F(EAddress2, idtZString, 41)                      \
  F(EAddress3, idtZString, 41)                      \
  F(EZipCode, idtZString, 11)                       \
  F(ECountryCode, idtZString, 3)                    \
  F(ESSNumber, idtZStringIdNumber, 11)              \
  F(Dim1, idtZString, 13)                           \
  F(Dim2, idtZString, 13)                           \
  F(Dim3, idtZString, 13)                           \
  F(PeriodFrom, idtDate, 4)                         \
  F(PeriodTo, idtDate, 4)                           \
  F(PayDay, idtDate, 4)                             \
  F(TotalSalary, idtDouble, 8)                      \
  F(TotalTaxBaseSalary, idtDouble, 8)               \
  F(TotalDeduction, idtDouble, 8)                   \
  F(RoundOff, idtDouble, 8)                         \
  F(PensionFundAmount, idtDouble, 8)                \
  F(SpecialPensionFundAmount, idtDouble, 8)         \
  F(MaxTaxBasePensionFundDeduction, idtDouble, 8)   \
  F(TaxBasePensionFundDeduction, idtDouble, 8)      \
  F(TotalPensionFundBaseSalary, idtDouble, 8)       \
  F(TotalCarPerk, idtDouble, 8)                     \
  F(TotalTaxBaseDayPay, idtDouble, 8)               \
  F(TotalTaxBaseCarPay, idtDouble, 8)               \
  F(TaxAllowanceCalculatedFrom, idtDate, 4)         \
  F(TaxAllowanceCalculatedTo, idtDate, 4)           \
  F(CalculatedFromTaxCard, idtDouble, 8)            \
  F(CalculatedFromSpouseTaxCard, idtDouble, 8)      \
  F(UnusedNowFromTaxCards, idtDouble, 8)            \
  F(UnusedAllowance01, idtDouble, 8)                \
  F(UnusedAllowance02, idtDouble, 8)                \
  F(UnusedAllowance03, idtDouble, 8)                \
  F(UnusedAllowance04, idtDouble, 8)                \
  F(UnusedAllowance05, idtDouble, 8)                \
  F(UnusedAllowance06, idtDouble, 8)                \
  F(UnusedAllowance07, idtDouble, 8)                \
  F(UnusedAllowance08, idtDouble, 8)                \
  F(UnusedAllowance09, idtDouble, 8)                \
  F(UnusedAllowance10, idtDouble, 8)                \
  F(UnusedAllowance11, idtDouble, 8)                \
  F(UnusedAllowance12, idtDouble, 8)                \
  F(UnusedAllowanceBeforeThisMonth, idtDouble, 8)   \
  F(UsedFromUnusedAllowance, idtDouble, 8)          \
  F(UnusedFromCumulateTaxCard, idtDouble, 8)        \
  F(UsedFromCumulateTaxCard, idtDouble, 8)          \
  F(BruttoTax, idtDouble, 8)                        \
  F(NettoTax, idtDouble, 8)                         \
  F(NumberOfSalaryPrintLines, idtLongInt, 4)        \
  F(SeamenDays, idtDouble, 8)                       \
  F(SeamenAllowance, idtDouble, 8)                  \
  F(ReiknadEndurgjald, idtDouble, 8)                \
  F(PayTableNumber, idtZString, 11)                 \
  F(PayTableDescription, idtZString, 41)            \
  F(LeaveHoursUsed, idtDouble, 8)                   \
  F(CurrentLeavePeriodFrom, idtDate, 4)             \
  F(CurrentLeavePeriodTo, idtDate, 4)               \
  F(CurrentLeaveHoursCalculated, idtDouble, 8)      \
  F(CurrentLeaveHoursUsed, idtDouble, 8)            \
  F(CurrentLeaveHoursBalance, idtDouble, 8)         \
  F(CurrentLeaveAmountCalculated, idtDouble, 8)     \
  F(CurrentLeaveAmountBalance, idtDouble, 8)        \
  F(FormerLeavePeriodFrom, idtDate, 4)              \
  F(FormerLeavePeriodTo, idtDate, 4)                \
  F(FormerLeaveHoursCalculated, idtDouble, 8)       \
  F(FormerLeaveHoursUsed, idtDouble, 8)             \
  F(FormerLeaveHoursBalance, idtDouble, 8)          \
  F(OlderLeavePeriodTo, idtDate, 4)                 \
  F(OlderLeaveHoursCalculated, idtDouble, 8)        \
  F(OlderLeaveHoursUsed, idtDouble, 8)              \
  F(OlderLeaveHoursBalance, idtDouble, 8)           \
  F(TotalTaxBaseSalaryThisMonth, idtDouble, 8)      \
  F(ThresholdBaseAmount, idtDouble, 8)              \
  F(ThresholdIndex, idtDouble, 8)                   \
  F(CalculatedHighIncomeTax, idtDouble, 8)          \
  F(DeductedHighIncomeTaxThisMonth, idtDouble, 8)   \
  F(HighIncomeTax, idtDouble, 8)                    \
  F(TaxableIncomeForTaxRate1, idtDouble, 8)         \
  F(TaxableIncomeForTaxRate2, idtDouble, 8)         \
  F(TaxableIncomeForTaxRate3, idtDouble, 8)         \
  F(ThresholdBaseAmount1And2, idtDouble, 8)         \
  F(ThresholdBaseAmount2And3, idtDouble, 8)         \
  F(CalculatedIncomeTaxForTaxRate1, idtDouble, 8)   \
  F(CalculatedIncomeTaxForTaxRate2, idtDouble, 8)   \
  F(CalculatedIncomeTaxForTaxRate3, idtDouble, 8)   \
  F(DeductedIncomeTaxThisMonth, idtDouble, 8)       \
  F(MonthlySalaryWithOthers, idtDouble, 8)          \
  F(AunninnFritokurettur, idtDouble, 8)             \
  F(NytturFritokurettur, idtDouble, 8)              \
  F(FinancialSectorTaxBase, idtDouble, 8)           \
  F(FinancialSectorTax, idtDouble, 8)               \
  F(CurrentLeaveHoursCalcAdjusted, idtDouble, 8)    \
  F(CurrentLeaveHoursUsedAdjusted, idtDouble, 8)    \
  F(FormerLeaveHoursCalcAdjusted, idtDouble, 8)     \
  F(FormerLeaveHoursUsedAdjusted, idtDouble, 8)     \
  F(OlderLeaveHoursCalcAdjusted, idtDouble, 8)      \
  F(OlderLeaveHoursUsedAdjusted, idtDouble, 8)      \
  F(SelectionForEftiragrSkatta, idtBoolean, 1)      \
  F(SelectionForMedlag, idtBoolean, 1)              \
  F(EftiragreiddirSkattarAmount, idtDouble, 8)      \
  F(MedlagAmount, idtDouble, 8)                     \
  F(SeamenCustomTaxStepsActive, idtBoolean, 1)      \
  F(SeamenTekjumorkThrep1, idtDouble, 8)            \
  F(SeamenTekjumorkThrep2, idtDouble, 8)            \
  F(SeamenTekjumorkThrep3, idtDouble, 8)            \
  F(SeamenKauptrygging, idtDouble, 8)               \
  F(PaymentMode, idtCombo, 1)                       \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRPAYMENTINFOHEAD_FIELDS(F)         \
  ZV_PR_HEAD_RECORD_HEADER(F)                  \
  F(Employee, idtZString, 11)                  \
  F(Name, idtZString, 41)                      \
  F(PayRunNumber, idtLongInt, 4)               \
  F(Year, idtZString, 5)                       \
  F(PeriodFrom, idtDate, 4)                    \
  F(PeriodTo, idtDate, 4)                      \
  F(PayDay, idtDate, 4)                        \
  F(Calculated, idtBoolean, 1)                 \
  F(Printed, idtBoolean, 1)                    \
  F(TotalSalary, idtDouble, 8)                 \
  F(TotalDeduction, idtDouble, 8)              \
  F(Disbursement, idtDouble, 8)                \
  F(SeamenDays, idtDouble, 8)                  \
  F(Dim1, idtZString, 13)                      \
  F(Dim2, idtZString, 13)                      \
  F(Dim3, idtZString, 13)                      \
  F(LeaveHoursUsed, idtDouble, 8)              \
  F(AunninnFritokurettur, idtDouble, 8)        \
  F(NytturFritokurettur, idtDouble, 8)         \
  F(SelectionForEftiragrSkatta, idtBoolean, 1) \
  F(SelectionForMedlag, idtBoolean, 1)         \
  F(EftiragreiddirSkattarAmount, idtDouble, 8) \
  F(MedlagAmount, idtDouble, 8)                \
  F(SeamenCustomTaxStepsActive, idtBoolean, 1) \
  F(SeamenTekjumorkThrep1, idtDouble, 8)       \
  F(SeamenTekjumorkThrep2, idtDouble, 8)       \
  F(SeamenTekjumorkThrep3, idtDouble, 8)       \
  F(SeamenKauptrygging, idtDouble, 8)          \
  F(PaymentMode, idtCombo, 1)                  \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PRPAYMENTINFOLINE_FIELDS(F)      \
  ZV_LINE_RECORD_HEADER(F)                  \
  F(PayTableNumber, idtZString, 11)         \
  F(GeneralPaymentCode, idtZString, 11)     \
  F(Description, idtZString, 41)            \
  F(Units, idtDouble, 8)                    \
  F(UnitRate, idtDouble, 8)                 \
  F(Amount, idtDouble, 8)                   \
  F(FromDate, idtDate, 4)                   \
  F(ToDate, idtDate, 4)                     \
  F(Dim1, idtZString, 13)                   \
  F(Dim2, idtZString, 13)                   \
  F(Dim3, idtZString, 13)                   \
  F(FishingTripGenerated, idtBoolean, 1)    \
  F(StaticJournalGenerated, idtBoolean, 1)  \
  F(PrJLineHeadId, idtLongInt, 4)           \
  F(PrJLineSeqNo, idtLongInt, 4)            \
  F(ExtraJobID, idtLongInt, 4)              \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrPaySlipHeadLayout;             // PRPSHEAD, 10005
extern const TzvTableLayout kPrPostedPaySlipHeadLayout;       // PRPPSHEA, 10007
extern const TzvTableLayout kPrPaymentInfoHeadLayout;         // PRPIHEAD, 10001
extern const TzvTableLayout kPrPostedPaymentInfoHeadLayout;   // PRPPIHEA, 10009
extern const TzvTableLayout kPrPaymentInfoLineLayout;         // PRPILINE, 10002
extern const TzvTableLayout kPrPostedPaymentInfoLineLayout;   // PRPPILIN, 10010

// Pay-slip heads: by pay run and slip number; by pay run and employee; by employee, his slips in
// the order of their period's end (the last is the newest pay).
constexpr int kPrPaySlipByPayRun = 1;
constexpr int kPrPaySlipByPayRunEmployee = 2;
constexpr int kPrPaySlipByEmployee = 3;
// Payment-info heads: by employee, year and pay run; by pay run and year.
constexpr int kPrPaymentInfoByEmployee = 1;
constexpr int kPrPaymentInfoByPayRun = 3;

ZV_LAYOUT_OBJECT(PrPaySlipHeadObject, kPrPaySlipHeadLayout, ZV_PRPAYSLIPHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrPaymentInfoHeadObject, kPrPaymentInfoHeadLayout, ZV_PRPAYMENTINFOHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrPaymentInfoLineObject, kPrPaymentInfoLineLayout, ZV_PRPAYMENTINFOLINE_FIELDS)

extern const TzvTableClassInfo k_TTablePrPaySlipHeadClass;
extern const TzvTableClassInfo k_TTablePrPostedPaySlipHeadClass;
extern const TzvTableClassInfo k_TTablePrPaymentInfoHeadClass;
extern const TzvTableClassInfo k_TTablePrPostedPaymentInfoHeadClass;
extern const TzvTableClassInfo k_TTablePrPaymentInfoLineClass;
extern const TzvTableClassInfo k_TTablePrPostedPaymentInfoLineClass;

// A pay slip's head. Its delete takes its own lines with it in one transaction (a line that
// refuses its delete rolls the whole back).
class _TTablePrPaySlipHead : public TzvRecordTable<PrPaySlipHeadObject> {
public:
  explicit _TTablePrPaySlipHead(TzvDatabase* database = nullptr);

protected:
  _TTablePrPaySlipHead(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void InternalDelete() override;
};

class _TTablePrPostedPaySlipHead : public _TTablePrPaySlipHead {
public:
  explicit _TTablePrPostedPaySlipHead(TzvDatabase* database = nullptr);
};

// Payment info of one employee in one pay run. The open head's delete holds the payment info until
// its transaction ends (a calculation holding it meanwhile is waited for; the refusal that another
// user deleted it when gone), then takes its memos, its lines and the employee's open pay slips of
// its year and pay run; the posted head's only its own posted lines.
class _TTablePrPaymentInfoHead : public TzvRecordTable<PrPaymentInfoHeadObject, _BaseHeadTable> {
public:
  explicit _TTablePrPaymentInfoHead(TzvDatabase* database = nullptr);

protected:
  _TTablePrPaymentInfoHead(TzvDatabase* database, const TzvTableLayout& layout);
  void DoCreateFields() override;
  void InternalDelete() override;
};

class _TTablePrPostedPaymentInfoHead : public _TTablePrPaymentInfoHead {
public:
  explicit _TTablePrPostedPaymentInfoHead(TzvDatabase* database = nullptr);
};

// A payment code's units and rate in payment info. A changed code brings its description and the
// rate of the newest version of the line's pay table (0 when it lacks the code); it never raises.
class _TTablePrPaymentInfoLine : public TzvRecordTable<PrPaymentInfoLineObject, _BaseLineTable> {
public:
  explicit _TTablePrPaymentInfoLine(TzvDatabase* database = nullptr);

protected:
  _TTablePrPaymentInfoLine(TzvDatabase* database, const TzvTableLayout& layout);

  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
};

// Posted payment-info lines ("PRPPILIN.DAT"): the open lines' fields, on the posted head's file.
class _TTablePrPostedPaymentInfoLine : public _TTablePrPaymentInfoLine {
public:
  explicit _TTablePrPostedPaymentInfoLine(TzvDatabase* database = nullptr);
};

// The pay-slip line (HeadId, SequenceNumber): with isPosted the posted line when there is one,
// else the open line; the record object of the database's shared line table now on it, or null
// when neither file holds it.
PrPaySlipLineObject* GetPrPaySlipLineObject(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber,
                                            bool isPosted);
// The period end of the employee's last posted pay slip, or when he has none of his last open
// one; 0 without a slip. The shared heads stay ranged on him.
uint32_t PrEmployeeLastPayDate(TzvDefaultDatabase& db, const std::string& empNo);

}  // namespace zv
