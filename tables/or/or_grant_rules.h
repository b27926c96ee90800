// The grant rules: a rule head holds a limit on how much, or how many times, a member may be
// granted within a period and the conditions under which it applies; its lines name the grants
// (fund code and grant) that share the limit; its accumulated-right lines say how much the right
// grows per month in which the member paid into a fund. The rule manager evaluates them.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

#define ZV_ORGRANTRULEHEAD_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(RuleType, idtLongInt, 4)                   \
  F(RuleValue, idtDouble, 8)                   \
  F(IntervalType, idtLongInt, 4)               \
  F(Interval, idtLongInt, 4)                   \
  F(PeriodInDays, idtLongInt, 4)               \
  F(DayFrom, idtLongInt, 4)                    \
  F(MonthFrom, idtLongInt, 4)                  \
  F(AccumulateRule, idtBoolean, 1)             \
  F(AccumulateYearCount, idtLongInt, 4)        \
  F(AmountBase, idtLongInt, 4)                 \
  F(AmountBaseRatio, idtDouble, 8)             \
  F(DateVariation, idtLongInt, 4)              \
  F(CheckJobRatio, idtBoolean, 1)              \
  F(ConditionType, idtLongInt, 4, 1036)        \
  F(MemberAgeMonthsFrom, idtLongInt, 4)        \
  F(MemberAgeMonthsTo, idtLongInt, 4)          \
  F(ConditionFundAmountFrom, idtDouble, 8)     \
  F(ConditionFundAmountTo, idtDouble, 8)       \
  F(ConditionFundID, idtZString, 101)          \
  F(ConditionPaymentPeriod, idtLongInt, 4)     \
  F(FundCodeForRightCalc, idtZString, 11)      \
  F(MaxAmountForRightCalc, idtDouble, 8)       \
  F(ConditionOnlyDisabled, idtBoolean, 1)      \
  F(ConditionOnlyPensioners, idtBoolean, 1)    \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORGRANTRULELINE_FIELDS(F)           \
  ZV_LINE_RECORD_HEADER(F)                 \
  F(FundCode, idtZString, 11)                  \
  F(Grant, idtZString, 11)                     \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORGRANTRULEACCUMULATEDRIGHT_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)                   \
  F(DateFrom, idtDate, 4)                        \
  F(DateTo, idtDate, 4)                          \
  F(IncreasePerMonth, idtDouble, 8)              \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORGrantRuleHeadLayout;              // ORGRRUHE, table id 10629
extern const TzvTableLayout kORGrantRuleLineLayout;              // ORGRRULI, table id 10630
extern const TzvTableLayout kORGrantRuleAccumulatedRightLayout;  // ORGRRUAR, table id 10639

ZV_LAYOUT_OBJECT(ORGrantRuleHeadObject, kORGrantRuleHeadLayout, ZV_ORGRANTRULEHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ORGrantRuleLineObject, kORGrantRuleLineLayout, ZV_ORGRANTRULELINE_FIELDS)
ZV_LAYOUT_OBJECT(ORGrantRuleAccumulatedRightObject, kORGrantRuleAccumulatedRightLayout,
                 ZV_ORGRANTRULEACCUMULATEDRIGHT_FIELDS)

extern const TzvTableClassInfo k_TTableORGrantRuleHeadClass;
extern const TzvTableClassInfo k_TTableORGrantRuleLineClass;
extern const TzvTableClassInfo k_TTableORGrantRuleAccumulatedRightClass;

// RuleType: 0 and 2 limit the amount, 1 and 3 the count; 0 and 1 measure a period ending on the
// application date, 2 and 3 one starting on a fixed day of the year.
inline constexpr int32_t kGrantRuleAmountToDate = _cbORMaxAmountOnPeriod, kGrantRuleCountToDate = _cbORMaxFrequencyOnPeriod,
                         kGrantRuleAmountFromDay = _cbORMaxAmountOnConstantPeriod,
                         kGrantRuleCountFromDay = _cbORMaxFrequencyOnConstantPeriod;
// AmountBase: the amount set on the rule, the amount remittance payments earned, the amount
// accumulated by monthly rights (capped by the rule's value).
inline constexpr int32_t kGrantAmountBaseSet = _cbORAmountBaseCustom, kGrantAmountBaseRemittances = _cbORAmountBaseJournals,
                         kGrantAmountBaseRights = _cbORAmountBaseAccumulated;

class _TTableORGrantRuleLine;

// "ORGRRUHE.DAT": the rules, index 0 the record id. The post works out PeriodInDays from the
// interval (a month counts 30 days, a year 365) and clears the fixed day of rules that do not
// start on one; the delete takes the rule's lines and accumulated-right lines with it, in one
// transaction.
class _TTableORGrantRuleHead : public TzvRecordTable<ORGrantRuleHeadObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableORGrantRuleHead(TzvDatabase* database = nullptr);
  void LinkLineDetail(_TTableORGrantRuleLine* lines) { fTableORGrantRuleLine = lines; }
  _TTableORGrantRuleLine* LineDetail() const { return fTableORGrantRuleLine; }
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableORGrantRuleLine* fTableORGrantRuleLine = nullptr;
};

// "ORGRRULI.DAT": the grants a rule covers, numbered on index 0 (HeadId, SequenceNumber); index 2
// (FundCode, Grant, HeadId) finds the rules of a grant. Shows GrantDescription and FundDescription.
class _TTableORGrantRuleLine : public TzvRecordTable<ORGrantRuleLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByFundGrant = 2;
  explicit _TTableORGrantRuleLine(TzvDatabase* database = nullptr);
  ~_TTableORGrantRuleLine() override;
  // Follows the rule table (each scroll ranges the lines on the rule), or, with nullptr, stops
  // following and gives the rule table its own after-scroll event back.
  void LinkMaster(_TTableORGrantRuleHead* heads);
  void AfterMasterScroll(TDataSet& dataSet);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;

private:
  _TTableORGrantRuleHead* fHeadTableMaster = nullptr;
  TDataSet::TDataSetNotifyEvent fAfterScroll;
};

// "ORGRRUAR.DAT": a rule's monthly rights, numbered on index 0 (HeadId, SequenceNumber). A new
// line takes LinkToHeadId as its rule and looks the rule up.
class _TTableORGrantRuleAccumulatedRight : public TzvRecordTable<ORGrantRuleAccumulatedRightObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableORGrantRuleAccumulatedRight(TzvDatabase* database = nullptr);
  ~_TTableORGrantRuleAccumulatedRight() override;
  int32_t LinkToHeadId = 0;
  // The rule of the current line, positioned in the table's own rule table; false when missing.
  bool GetHead();
  _TTableORGrantRuleHead& HeadTable();

protected:
  void DoOnNewRecord() override;
  void InternalOpen() override;
  void InternalClose() override;

private:
  std::unique_ptr<_TTableORGrantRuleHead> fHead;
};

}  // namespace zv
