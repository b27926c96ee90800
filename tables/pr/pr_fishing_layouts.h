// Record layouts of fishermen's pay: ships, fishing trips, fishermen's ranks, the wage register,
// the crew of a trip, its catch divisions with their catch lines, and its costs. Declared once
// here; the classes are in pr_fishing_trips.h and pr_fishing_details.h.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

// A field list is handed a macro F, which is called once for each column with its name, type and
// size, and for some columns a combo key as fourth argument. InsertPayRun reads Name and Dim1 of
// this table by their names as text, so the compiler does not notice there when either column is
// renamed.
#define ZV_PRSHIPS_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Code, idtZString, 11)                     \
  F(ShipNumber, idtZString, 11)               \
  F(Name, idtZString, 41)                     \
  F(RegistrationNumber, idtZString, 11)       \
  F(CrewCount, idtLongInt, 4)                 \
  F(BruttoRegisterTon, idtDouble, 8)          \
  F(OilType, idtLongInt, 4)                   \
  F(SailorPartExtraFactor, idtDouble, 8)      \
  F(RefundFoodType, idtLongInt, 4)            \
  F(Dim1, idtZString, 13)                     \
  F(ShipFishingType, idtLongInt, 4)           \
  F(EveryFishingTripAsPeriod, idtBoolean, 1)  \
  F(EngineSize, idtDouble, 8)                 \
  F(DoNotUseEndField, idtByte, 1)

// PayRunNumber 0 marks a trip that no pay run has settled. CreatePayRun takes such a trip only
// when Checked is set and VacationEndDate, not DateTo or LandingDate, lies in the run's period; it
// then stamps PayRunNumber and PayRunYear, and the run finds its trips through these two.
// TotalFoodCost and TotalVideoCost are added up over the run's trips: food costs of 90,000 and
// 60,000 give the run 150,000. PayRunRefreshPending asks for the run to be redone, and
// RefreshPayRun clears it.
#define ZV_PRFISHINGTRIPS_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(TripNumber, idtLongInt, 4)                \
  F(Ship, idtZString, 11)                     \
  F(SettlementNumber, idtZString, 11)         \
  F(DateFrom, idtDate, 4)                     \
  F(DateTo, idtDate, 4)                       \
  F(LandingDate, idtDate, 4)                  \
  F(VacationEndDate, idtDate, 4)              \
  F(LandingHarbour, idtZString, 11)           \
  F(FishingMethod, idtZString, 11)            \
  F(DoubleLine, idtBoolean, 1)                \
  F(PayRunNumber, idtLongInt, 4)              \
  F(PayRunYear, idtZString, 5)                \
  F(Checked, idtBoolean, 1)                   \
  F(ShipName, idtZString, 41)                 \
  F(TotalFoodCost, idtDouble, 8)              \
  F(TotalVideoCost, idtDouble, 8)             \
  F(SailorPartExtraFactor, idtDouble, 8)      \
  F(PayRunRefreshPending, idtBoolean, 1)      \
  F(DoNotUseEndField, idtByte, 1)

// NotUsed_GetPart still takes its eight bytes between Description and ExtraPart; dropping it would
// change the record for the columns after it. RankType and CatchPartType pass a combo key, which
// plain integers such as a ship's CrewCount do without.
#define ZV_PRFISHERMENRANKS_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                          \
  F(Code, idtZString, 11)                             \
  F(Description, idtZString, 41)                      \
  F(NotUsed_GetPart, idtDouble, 8)                    \
  F(ExtraPart, idtDouble, 8)                          \
  F(RankType, idtLongInt, 4, kComboKeyPrFishermanRank)        \
  F(DefaultDeductionAmount, idtDouble, 8)             \
  F(CatchPartType, idtLongInt, 4, kComboKeyPrCatchPartType) \
  F(CatchPercentage, idtDouble, 8)                    \
  F(DoNotUseEndField, idtByte, 1)

// The ten rank columns of a wage-register family, always in this order.
#define ZV_PR_RANK_COLUMNS(F, P)  \
  F(P##Skipstjori, idtDouble, 8)    \
  F(P##Styrimadur1, idtDouble, 8)   \
  F(P##Yfirvelstjori, idtDouble, 8) \
  F(P##Velstjori1, idtDouble, 8)    \
  F(P##Velstjori2, idtDouble, 8)    \
  F(P##Styrimadur2, idtDouble, 8)   \
  F(P##Matsveinn, idtDouble, 8)     \
  F(P##Netamadur, idtDouble, 8)     \
  F(P##Batsmadur, idtDouble, 8)     \
  F(P##Haseti, idtDouble, 8)

// ZV_PR_RANK_COLUMNS puts its second argument in front of each rank: with Kauptrygging the first
// column is KauptryggingSkipstjori and the last KauptryggingHaseti. It is used six times, so sixty
// columns, 480 bytes, come from it, and a rank added to the macro would widen all six families at
// once. The BlackOil, 3000Gr and 1501Gr columns exist for three ranks only and are therefore
// written out one by one. Of the fifteen YmsarGreidslur amounts, the first five have a
// HlutfallsVirkni column of their own.
#define ZV_PRKAUPSKRA_FIELDS(F)                       \
  ZV_SIMPLE_RECORD_HEADER(F)                          \
  F(Year, idtZString, 5)                              \
  F(ValidFrom, idtDate, 4)                            \
  F(ValidTo, idtDate, 4)                              \
  F(Active, idtBoolean, 1)                            \
  F(SeqNumber, idtLongInt, 4)                         \
  ZV_PR_RANK_COLUMNS(F, Kauptrygging)                 \
  ZV_PR_RANK_COLUMNS(F, ClothingCost)                 \
  ZV_PR_RANK_COLUMNS(F, StarfsaldurAlag2)             \
  ZV_PR_RANK_COLUMNS(F, StarfsaldurAlag3)             \
  F(YmsarGreidslur1, idtDouble, 8)                    \
  F(YmsarGreidslur2, idtDouble, 8)                    \
  F(YmsarGreidslur3, idtDouble, 8)                    \
  F(YmsarGreidslur4, idtDouble, 8)                    \
  F(YmsarGreidslur5, idtDouble, 8)                    \
  F(YmsarGreidslur6, idtDouble, 8)                    \
  F(YmsarGreidslur7, idtDouble, 8)                    \
  F(YmsarGreidslur8, idtDouble, 8)                    \
  F(YmsarGreidslur9, idtDouble, 8)                    \
  F(YmsarGreidslur10, idtDouble, 8)                   \
  F(YmsarGreidslur11, idtDouble, 8)                   \
  F(YmsarGreidslur12, idtDouble, 8)                   \
  F(YmsarGreidslur13, idtDouble, 8)                   \
  F(YmsarGreidslur14, idtDouble, 8)                   \
  F(YmsarGreidslur15, idtDouble, 8)                   \
  ZV_PR_RANK_COLUMNS(F, SingleTripPay)                \
  ZV_PR_RANK_COLUMNS(F, SteadyPay)                    \
  F(YfirvelstjoriBlackOil, idtDouble, 8)              \
  F(Velstjori1BlackOil, idtDouble, 8)                 \
  F(Velstjori2BlackOil, idtDouble, 8)                 \
  F(Yfirvelstjori_3000Gr, idtDouble, 8)               \
  F(Velstjori1_3000Gr, idtDouble, 8)                  \
  F(Velstjori2_3000Gr, idtDouble, 8)                  \
  F(Yfirvelstjori_1501Gr, idtDouble, 8)               \
  F(Velstjori1_1501Gr, idtDouble, 8)                  \
  F(Velstjori2_1501Gr, idtDouble, 8)                  \
  F(FoodPayments1, idtDouble, 8)                      \
  F(FoodPayments2, idtDouble, 8)                      \
  F(FoodPayments3, idtDouble, 8)                      \
  F(FoodPayments4, idtDouble, 8)                      \
  F(FoodPayments5, idtDouble, 8)                      \
  F(StarfsaldurHlutfallsVirkni, idtLongInt, 4)        \
  F(KaupskraId, idtZString, 11)                       \
  F(FoodPayCategory, idtZString, 11)                  \
  F(FoodBenefitsPerDay, idtDouble, 8)                 \
  F(ClothingPayCategory, idtZString, 11)              \
  F(ClothingBenefitsPerDay, idtDouble, 8)             \
  F(KauptryggingHlutfallsVirkni, idtLongInt, 4)       \
  F(ClothingCostHlutfallsVirkni, idtLongInt, 4)       \
  F(SingleTripHlutfallsVirkni, idtLongInt, 4)         \
  F(SteadyPayHlutfallsVirkni, idtLongInt, 4)          \
  F(BlackOilHlutfallsVirkni, idtLongInt, 4)           \
  F(EngineSizeHlutfallsVirkni, idtLongInt, 4)         \
  F(Not_Used, idtLongInt, 4)                          \
  F(YmsarGreidslur1HlutfallsVirkni, idtLongInt, 4)    \
  F(YmsarGreidslur2HlutfallsVirkni, idtLongInt, 4)    \
  F(YmsarGreidslur3HlutfallsVirkni, idtLongInt, 4)    \
  F(YmsarGreidslur4HlutfallsVirkni, idtLongInt, 4)    \
  F(YmsarGreidslur5HlutfallsVirkni, idtLongInt, 4)    \
  F(DoNotUseEndField, idtByte, 1)

// RunDays sums FoodDays and VideoDays over the crew rows of all trips in a run, and the run's food
// and subscription costs are divided by these sums. Changing one member's days therefore moves the
// cost per day of everyone in the run. A member with two rows of 5 and 7 food days counts 12.
#define ZV_PRCREW_FIELDS(F)                           \
  ZV_SIMPLE_RECORD_HEADER(F)                          \
  F(FishingTripID, idtLongInt, 4)                     \
  F(Employee, idtZString, 11)                         \
  F(FishermenRank, idtZString, 11)                    \
  F(DateFrom, idtDate, 4)                             \
  F(DateTo, idtDate, 4)                               \
  F(UnregisterDate, idtDate, 4)                       \
  F(CrewStatus, idtLongInt, 4, kComboKeyPrCrewStatus)    \
  F(NotUsed_GetPart, idtDouble, 8)                    \
  F(RegisteredDays, idtLongInt, 4)                    \
  F(VideoDays, idtLongInt, 4)                         \
  F(OtherDays, idtLongInt, 4)                         \
  F(FoodDays, idtLongInt, 4)                          \
  F(RefundFoodDays, idtLongInt, 4)                    \
  F(SeamenDays, idtLongInt, 4)                        \
  F(TripsAreOverlapping, idtBoolean, 1)               \
  F(DoNotUseEndField, idtByte, 1)

// Crew data: a fisherman's days on a ship over a span; kept for reports, written by nothing here.
#define ZV_PRCREWDATA_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Employee, idtZString, 11)                 \
  F(FishermenRank, idtZString, 11)            \
  F(ShipNumber, idtZString, 11)               \
  F(DateFrom, idtDate, 4)                     \
  F(DateTo, idtDate, 4)                       \
  F(RegisteredDays, idtLongInt, 4)            \
  F(VideoDays, idtLongInt, 4)                 \
  F(OtherDays, idtLongInt, 4)                 \
  F(FoodDays, idtLongInt, 4)                  \
  F(RefundFoodDays, idtLongInt, 4)            \
  F(DoNotUseEndField, idtByte, 1)

// TotalQuantity and TotalValue are kept by the catch lines: a line's post or delete moves them in
// the same transaction, so a catch line written by another path would leave them out of step.
#define ZV_PRCATCHDIVISION_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(FishingTripID, idtLongInt, 4)             \
  F(Customer, idtZString, 13)                 \
  F(TotalQuantity, idtDouble, 8)              \
  F(TotalValue, idtDouble, 8)                 \
  F(DivisionValuePercent, idtDouble, 8)       \
  F(DivisionPercent, idtDouble, 8)            \
  F(CustomerName, idtZString, 41)             \
  F(DivisionSickPercent, idtDouble, 8)        \
  F(DoNotUseEndField, idtByte, 1)

// A line carries the trip's id beside its division's, so it can be tied to the trip without
// reading the division. Its value has no column of its own; the division's totals depend on what
// is stored here, so they have to move with the line.
#define ZV_PRCATCH_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(CatchDivisionID, idtLongInt, 4)           \
  F(FishingTripID, idtLongInt, 4)             \
  F(Customer, idtZString, 13)                 \
  F(LandingDate, idtDate, 4)                  \
  F(FishType, idtZString, 11)                 \
  F(Quantity, idtDouble, 8)                   \
  F(Price, idtDouble, 8)                      \
  F(DoNotUseEndField, idtByte, 1)

// FishingTripID has two uses, told apart by its sign: a positive value is a trip's record id, a
// negative one the negated id of a prepayment period. The costs of trip 7 are kept under 7 and
// those of period 7 under -7, so both share the table and its index without mixing.
#define ZV_PRFISHINGTRIPCOST_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(FishingTripID, idtLongInt, 4)             \
  F(CostGroup, idtZString, 11)                \
  F(Date, idtDate, 4)                         \
  F(Amount, idtDouble, 8)                     \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrShipsLayout;             // PRSHIPS, 10049
extern const TzvTableLayout kPrFishingTripsLayout;      // PRFISTRP, 10050
extern const TzvTableLayout kPrFishermenRanksLayout;    // PRRANKS, 10051
extern const TzvTableLayout kPrKaupSkraLayout;          // PRKAUPS, 10052
extern const TzvTableLayout kPrCrewLayout;              // PRCREW, 10053
extern const TzvTableLayout kPrCatchLayout;             // PRCATCH, 10054
extern const TzvTableLayout kPrCatchDivisionLayout;     // PRCATDIV, 10055
extern const TzvTableLayout kPrFishingTripCostLayout;   // PRFTCOST, 10056
// The numbers skip 10057, so a table's number cannot be worked out from its place in this list.
extern const TzvTableLayout kPrCrewDataLayout;          // PRCREWDA, 10058

// Keys by name. Ships and ranks: the code. Trips: the ship then the trip number (a ship's last
// trip is its latest), the pay run, and the checked trips of a ship for the pay runs.
constexpr int kPrShipByCode = 2;
constexpr int kPrRankByCode = 2;
// The controller notes record ids while it walks another index and then finds each trip again
// through this one, so changing a trip does not disturb the walk.
constexpr int kPrTripByRecordId = 0;
constexpr int kPrTripByNumber = 1;
constexpr int kPrTripByShip = 3;
// Leads with the year, then the run number. A range on the year alone covers the trips of all its
// runs, which is what PayRunTrips uses for run number -1.
constexpr int kPrTripByPayRun = 6;
// Leads with the checked flag, then the ship. Trips already settled lie in the same range, so
// CreatePayRun still has to sort them out by their PayRunNumber.
constexpr int kPrTripByChecked = 7;
constexpr int kPrKaupSkraByYear = 2;
constexpr int kPrKaupSkraInForceOrder = 3;
// The details of a trip: index 2 leads with the master's record id.
constexpr int kPrDetailByMaster = 2;
// Leads with the trip, then the employee: the trip alone ranges over the whole crew, both together
// over one member's rows. LoadTripCrew uses either form.
constexpr int kPrCrewByTripEmployee = 4;
constexpr int kPrCrewByEmployeeTrip = 6;
constexpr int kPrCrewByEmployeeDate = 8;

// Each line makes a typed record class from a field list above, so that a column becomes a member,
// as in t.PayRunNumber->AsInteger() on a trip. Class, layout and list on one line must belong to
// the same table.
ZV_LAYOUT_OBJECT(PRShipsObject, kPrShipsLayout, ZV_PRSHIPS_FIELDS)
ZV_LAYOUT_OBJECT(PRFishingTripsObject, kPrFishingTripsLayout, ZV_PRFISHINGTRIPS_FIELDS)
ZV_LAYOUT_OBJECT(PrFishermenRanksObject, kPrFishermenRanksLayout, ZV_PRFISHERMENRANKS_FIELDS)
ZV_LAYOUT_OBJECT(PRKaupSkraObject, kPrKaupSkraLayout, ZV_PRKAUPSKRA_FIELDS)
ZV_LAYOUT_OBJECT(PRCrewObject, kPrCrewLayout, ZV_PRCREW_FIELDS)
ZV_LAYOUT_OBJECT(PRCrewDataObject, kPrCrewDataLayout, ZV_PRCREWDATA_FIELDS)
ZV_LAYOUT_OBJECT(PRCatchObject, kPrCatchLayout, ZV_PRCATCH_FIELDS)
ZV_LAYOUT_OBJECT(PRCatchDivisionObject, kPrCatchDivisionLayout, ZV_PRCATCHDIVISION_FIELDS)
ZV_LAYOUT_OBJECT(PrFishingTripCostObject, kPrFishingTripCostLayout, ZV_PRFISHINGTRIPCOST_FIELDS)

}  // namespace zv
