// The crew of a fishing prepayment period: its record and keys, and one employee once a period.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/pr/pr_fishing_layouts.h"
#include "tables/record_table.h"

namespace zv {

// A trip's crew row with the period in place of the trip, and no unregister date or overlap mark.
#define ZV_PRCREWPP_FIELDS(F)                         \
  ZV_SIMPLE_RECORD_HEADER(F)                          \
  F(FishingPpID, idtLongInt, 4)                       \
  F(Employee, idtZString, 11)                         \
  F(FishermenRank, idtZString, 11)                    \
  F(DateFrom, idtDate, 4)                             \
  F(DateTo, idtDate, 4)                               \
  F(CrewStatus, idtLongInt, 4, kComboPrCrewStatus)    \
  F(RegisteredDays, idtLongInt, 4)                    \
  F(VideoDays, idtLongInt, 4)                         \
  F(OtherDays, idtLongInt, 4)                         \
  F(FoodDays, idtLongInt, 4)                          \
  F(RefundFoodDays, idtLongInt, 4)                    \
  F(SeamenDays, idtLongInt, 4)                        \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrCrewPpLayout;  // PRCREWPP, 10062

// The keys of a trip's crew, by period: 2 the period's crew, 4 one employee in a period, 6 an
// employee's periods.
constexpr int kPrCrewPpByPeriod = 2;

ZV_LAYOUT_OBJECT(PRCrewPpObject, kPrCrewPpLayout, ZV_PRCREWPP_FIELDS)

extern const TzvTableClassInfo k_TTablePrCrewPpClass;

// The employee right-justified; employee and rank show their names. An employee is listed once
// a period: a second row of him is refused when it is made and in validation (his days would
// count twice and his guarantee be paid twice).
class _TTablePrCrewPp : public TzvRecordTable<PRCrewPpObject> {
public:
  explicit _TTablePrCrewPp(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalPost() override;
};

}  // namespace zv
