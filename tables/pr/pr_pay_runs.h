// Pay runs: one payroll cycle of a company, its number within a pay year, the pay frequencies it
// covers with their periods and pay days, and what the fishing runs and deductions set on it.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// One list feeds the field declarations of the layout, PrPayRunObject and PrPayRunValueObject, so
// a field added or changed here reaches all three together. Each of the five frequency flags,
// Monthly to Irregulary, has an AP and a BP set of PeriodFrom, PeriodTo and PayDay, which makes 5
// x 2 x 3 = 30 dates. PrDeletePayRun decides by two of the later fields: Finished refuses the
// deletion, and PayRunType tells which links to free.
#define ZV_PRPAYRUN_FIELDS(F)                      \
  ZV_SIMPLE_RECORD_HEADER(F)                       \
  F(Number, idtLongInt, 4)                         \
  F(Year, idtZString, 5)                           \
  F(Description, idtZString, 41)                   \
  F(Calculation, idtCombo, 1)                      \
  F(Monthly, idtBoolean, 1)                        \
  F(HalfMonth, idtBoolean, 1)                      \
  F(EveryOtherWeek, idtBoolean, 1)                 \
  F(Weekly, idtBoolean, 1)                         \
  F(Irregulary, idtBoolean, 1)                     \
  F(APMonthlyPeriodFrom, idtDate, 4) \
  F(APMonthlyPeriodTo, idtDate, 4) \
  F(APMonthlyPayDay, idtDate, 4) \
  F(BPMonthlyPeriodFrom, idtDate, 4) \
  F(BPMonthlyPeriodTo, idtDate, 4) \
  F(BPMonthlyPayDay, idtDate, 4) \
  F(APHalfMonthPeriodFrom, idtDate, 4) \
  F(APHalfMonthPeriodTo, idtDate, 4) \
  F(APHalfMonthPayDay, idtDate, 4) \
  F(BPHalfMonthPeriodFrom, idtDate, 4) \
  F(BPHalfMonthPeriodTo, idtDate, 4) \
  F(BPHalfMonthPayDay, idtDate, 4) \
  F(APEveryOtherWeekPeriodFrom, idtDate, 4) \
  F(APEveryOtherWeekPeriodTo, idtDate, 4) \
  F(APEveryOtherWeekPayDay, idtDate, 4) \
  F(BPEveryOtherWeekPeriodFrom, idtDate, 4) \
  F(BPEveryOtherWeekPeriodTo, idtDate, 4) \
  F(BPEveryOtherWeekPayDay, idtDate, 4) \
  F(APWeeklyPeriodFrom, idtDate, 4) \
  F(APWeeklyPeriodTo, idtDate, 4) \
  F(APWeeklyPayDay, idtDate, 4) \
  F(BPWeeklyPeriodFrom, idtDate, 4) \
  F(BPWeeklyPeriodTo, idtDate, 4) \
  F(BPWeeklyPayDay, idtDate, 4) \
  F(APIrregularyPeriodFrom, idtDate, 4) \
  F(APIrregularyPeriodTo, idtDate, 4) \
  F(APIrregularyPayDay, idtDate, 4) \
  F(BPIrregularyPeriodFrom, idtDate, 4) \
  F(BPIrregularyPeriodTo, idtDate, 4) \
  F(BPIrregularyPayDay, idtDate, 4) \
  F(Finished, idtBoolean, 1)                       \
  F(Tag, idtBoolean, 1)                            \
  F(VoidPay, idtBoolean, 1)                        \
  F(OriginalPayRunNumber, idtLongInt, 4)           \
  F(Dim1, idtZString, 13)                          \
  F(PayWithIOBS, idtBoolean, 1)                    \
  F(PayRunType, idtLongInt, 4)                     \
  F(FishingTripTotalFoodCost, idtDouble, 8)        \
  F(FishingTripTotalVideoCost, idtDouble, 8)       \
  F(Ship, idtZString, 11)                          \
  F(UseAllEftgrSkattaForThisMonth, idtBoolean, 1)  \
  F(UseAllMedlagForThisMonth, idtBoolean, 1)       \
  F(DoNotUseEndField, idtByte, 1)

// Defined constinit, so it is ready before any dynamic initialization runs.
extern const TzvTableLayout kPrPayRunLayout;  // PRPAYRUN, 10000

// Pay runs by number then year, and by year then number.
constexpr int kPrPayRunByNumberYear = 1;
// The value is a position in kPayRunKeys and has to change with it. Search values go in the key's
// order: year first here, number first for the other.
constexpr int kPrPayRunByYearNumber = 2;

// The kinds of run the fishing pay runs make.
constexpr int32_t kPrFishingTripPayRun = 1;
// Such a run may hold trips as well as periods, so deleting it clears both kinds of link.
constexpr int32_t kPrPrepaymentPayRun = 2;

ZV_LAYOUT_OBJECT(PrPayRunObject, kPrPayRunLayout, ZV_PRPAYRUN_FIELDS)

extern const TzvTableClassInfo k_TTablePrPayRunClass;

// A table made from this class has to be opened and given an index before it is searched, as
// PrDeletePayRun does with Open, SetIndexNumber and Findkey.
class _TTablePrPayRun : public TzvRecordTable<PrPayRunObject> {
public:
  // Record ids are assigned automatically, so the last row on this index is the latest one added.
  static constexpr int kByRecordId = 0;

  explicit _TTablePrPayRun(TzvDatabase* database = nullptr);
};

}  // namespace zv
