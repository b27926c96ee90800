// Opening balances of a payroll started within a year: payment-code totals per employee and
// year (a head and its lines), the social-security tax base of each month, leave balances and the
// year's other totals. A leave or other-balance row carried to a pay slip (LineFlag 1) stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PROPENINGSALDOHEAD_FIELDS(F) \
  ZV_PR_HEAD_RECORD_HEADER(F)           \
  F(Employee, idtZString, 11)           \
  F(Name, idtZString, 41)               \
  F(Year, idtZString, 5)                \
  F(Filler, idtByte, 20)

#define ZV_PROPENINGSALDOLINE_FIELDS(F)  \
  F(HeadId, idtLongInt, 4)               \
  F(SequenceNumber, idtLongInt, 4)       \
  F(LineType, idtByte, 1)                \
  F(SumLineIdFrom, idtLongInt, 4)        \
  F(SumLineIdTo, idtLongInt, 4)          \
  F(LineFlag, idtByte, 1)                \
  F(FixedFiller, idtMemo, 27, 0, true)   \
  F(RecordCreator, idtZString, 21)       \
  F(RecordCreated, idtTimeStamp, 8)      \
  F(RecordModifier, idtZString, 21)      \
  F(RecordModified, idtTimeStamp, 8)     \
  F(GeneralPaymentCode, idtZString, 11)  \
  F(Description, idtZString, 41)         \
  F(Units, idtDouble, 8)                 \
  F(Amount, idtDouble, 8)                \
  F(Filler, idtByte, 20)

#define ZV_PROPENINGSALDOTRGJALD_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Year, idtZString, 5)                      \
  F(TryggingagjaldsStofn01, idtDouble, 8)     \
  F(TryggingagjaldsStofn02, idtDouble, 8)     \
  F(TryggingagjaldsStofn03, idtDouble, 8)     \
  F(TryggingagjaldsStofn04, idtDouble, 8)     \
  F(TryggingagjaldsStofn05, idtDouble, 8)     \
  F(TryggingagjaldsStofn06, idtDouble, 8)     \
  F(TryggingagjaldsStofn07, idtDouble, 8)     \
  F(TryggingagjaldsStofn08, idtDouble, 8)     \
  F(TryggingagjaldsStofn09, idtDouble, 8)     \
  F(TryggingagjaldsStofn10, idtDouble, 8)     \
  F(TryggingagjaldsStofn11, idtDouble, 8)     \
  F(TryggingagjaldsStofn12, idtDouble, 8)     \
  F(Filler, idtByte, 20)

#define ZV_PROPENINGSALDOLEAVE_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)                      \
  F(Employee, idtZString, 11)                     \
  F(Name, idtZString, 41)                         \
  F(CurrentLeaveHoursCalculated, idtDouble, 8)    \
  F(CurrentLeaveHoursUsed, idtDouble, 8)          \
  F(CurrentLeaveAmountCalculated, idtDouble, 8)   \
  F(CurrentLeaveAmountBalance, idtDouble, 8)      \
  F(FormerLeaveHoursCalculated, idtDouble, 8)     \
  F(FormerLeaveHoursUsed, idtDouble, 8)           \
  F(OlderLeaveHoursCalculated, idtDouble, 8)      \
  F(OlderLeaveHoursUsed, idtDouble, 8)            \
  F(LineFlag, idtByte, 1)                         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_PROPENINGSALDOOTHER_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                       \
  F(Employee, idtZString, 11)                      \
  F(Name, idtZString, 41)                          \
  F(Year, idtZString, 5)                           \
  F(LeavePay, idtDouble, 8)                        \
  F(LeavePayToBank, idtDouble, 8)                  \
  F(LeaveDayTime, idtDouble, 8)                    \
  F(Tax, idtDouble, 8)                             \
  F(AfterYearTax, idtDouble, 8)                    \
  F(Medlag, idtDouble, 8)                          \
  F(PensionFund, idtDouble, 8)                     \
  F(EmployerPensionFund, idtDouble, 8)             \
  F(PensionFundCode, idtZString, 11)               \
  F(SpecialPensionFund, idtDouble, 8)              \
  F(EmployerSpecialPensionFund, idtDouble, 8)      \
  F(GovernmentSpecialPensionfund, idtDouble, 8)    \
  F(SpecialPensionFundCode, idtZString, 11)        \
  F(LabourUnion, idtDouble, 8)                     \
  F(LabourUnionCode, idtZString, 11)               \
  F(LineFlag, idtByte, 1)                          \
  F(AunninnFritokurettur, idtDouble, 8)            \
  F(NytturFritokurettur, idtDouble, 8)             \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrOpeningSaldoHeadLayout;     // PROSHEAD, 10011
extern const TzvTableLayout kPrOpeningSaldoLineLayout;     // PROSLINE, 10012
extern const TzvTableLayout kPrOpeningSaldoTrgjaldLayout;  // PROSTRGS, 10021
extern const TzvTableLayout kPrOpeningSaldoLeaveLayout;    // PROSLEAV, 10048
extern const TzvTableLayout kPrOpeningSaldoOtherLayout;    // PROSOTHR, 10020

// The employee's rows lead index 1 with him; the social-security base is by year.
constexpr int kPrOpeningByEmployee = 1;
constexpr int kPrOpeningTrgjaldByYear = 1;

ZV_LAYOUT_OBJECT(PrOpeningSaldoHeadObject, kPrOpeningSaldoHeadLayout, ZV_PROPENINGSALDOHEAD_FIELDS)
ZV_LAYOUT_OBJECT(PrOpeningSaldoLineObject, kPrOpeningSaldoLineLayout, ZV_PROPENINGSALDOLINE_FIELDS)
ZV_LAYOUT_OBJECT(PrOpeningSaldoTrgjaldObject, kPrOpeningSaldoTrgjaldLayout, ZV_PROPENINGSALDOTRGJALD_FIELDS)
ZV_LAYOUT_OBJECT(PrOpeningSaldoLeaveObject, kPrOpeningSaldoLeaveLayout, ZV_PROPENINGSALDOLEAVE_FIELDS)
ZV_LAYOUT_OBJECT(PrOpeningSaldoOtherObject, kPrOpeningSaldoOtherLayout, ZV_PROPENINGSALDOOTHER_FIELDS)

extern const TzvTableClassInfo k_TTablePrOpeningSaldoHeadClass;
extern const TzvTableClassInfo k_TTablePrOpeningSaldoLineClass;
extern const TzvTableClassInfo k_TTablePrOpeningSaldoTrgjaldClass;
extern const TzvTableClassInfo k_TTablePrOpeningSaldoLeaveClass;
extern const TzvTableClassInfo k_TTablePrOpeningSaldoOtherClass;

// An employee's opening payment-code totals of a year; its delete takes its lines (one transaction).
class _TTablePrOpeningSaldoHead : public TzvRecordTable<PrOpeningSaldoHeadObject> {
public:
  explicit _TTablePrOpeningSaldoHead(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
};

class _TTablePrOpeningSaldoLine : public TzvRecordTable<PrOpeningSaldoLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTablePrOpeningSaldoLine(TzvDatabase* database = nullptr);
};

// The social-security tax base of each month of a year; one row a year.
class _TTablePrOpeningSaldoTrgjald : public TzvRecordTable<PrOpeningSaldoTrgjaldObject> {
public:
  explicit _TTablePrOpeningSaldoTrgjald(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  // The month's base; 0 for a month outside 1 to 12.
  double GetTryggingagjaldsStofn(int32_t month);

protected:
  // The one-row rule asked again at the write, under a lock of the row's key.
  void InternalPost() override;
  void DoCreateFields() override;
};

// An employee's opening leave balance; one row an employee.
class _TTablePrOpeningSaldoLeave : public TzvRecordTable<PrOpeningSaldoLeaveObject> {
public:
  explicit _TTablePrOpeningSaldoLeave(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  // The one-row rule asked again at the write, under a lock of the row's key.
  void InternalPost() override;
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  // Refuses a row carried to a pay slip, whoever deletes it.
  void InternalDelete() override;
};

// An employee's other opening totals of a year; one row an employee and year.
class _TTablePrOpeningSaldoOther : public TzvRecordTable<PrOpeningSaldoOtherObject> {
public:
  explicit _TTablePrOpeningSaldoOther(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  // The one-row rule asked again at the write, under a lock of the row's key.
  void InternalPost() override;
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  // Refuses a row carried to a pay slip, whoever deletes it.
  void InternalDelete() override;
};

}  // namespace zv
