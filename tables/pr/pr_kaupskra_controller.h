// The amounts of the fishermen's wage register that apply to one rank on one ship, gathered for
// the fishing pay runs; and the guaranteed-wage table. Every operation reads the register record
// in force that the caller hands in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/pr/pr_fishing_layouts.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

struct TKaupSkraRec {
  std::string Employee;
  std::string Rank;
  uint8_t RankType = 0;
  double KauptryggingAmount = 0;
  double SailorClothesAmount = 0;
  double StarfsaldursAlagAmount2 = 0;
  double StarfsaldursAlagAmount3 = 0;
  double BlackOilExtraAmount = 0;
  double EngineSizeExtraAmount = 0;
  double SlysatryggingAmount = 0;
  double EinstakirRodrarAmount = 0;
  double EinstakirRodrarUnits = 0;
  double FoodAmount = 0;
  double FoodUnits = 0;
  double RefundFoodAmount = 0;
  double RefundFoodUnits = 0;
  double ExtraForDoubleLine = 0;
  double SteadyPayAmount = 0;
  double FoodBenefitsPerDay = 0;
  double SailorPartUnits = 0;
  double SailorPartExtraFactor = 0;
};

struct TDaysRec {
  int32_t RegisteredDays = 0;
  int32_t VideoDays = 0;
  int32_t OtherDays = 0;
  int32_t FoodDays = 0;
  int32_t RefundFoodDays = 0;
};

// Reads a rank's amounts from the register record. The per-rank readings look the rank up (and
// the ship where it matters), raising their not-exists message; a rank type outside 1 to 10
// gives 0 for every per-rank amount.
class TPrKaupSkraController {
public:
  static double GetKaupTryggingAmount(TzvDefaultDatabase& db, const std::string& fishermenRank, PRKaupSkraObject& obj);
  static double GetSailorClothesAmount(TzvDefaultDatabase& db, const std::string& fishermenRank, PRKaupSkraObject& obj);
  // After two years the second supplement, after more the third; none before.
  static double GetStarfsaldursAlagAmount(TzvDefaultDatabase& db, const std::string& fishermenRank, int32_t yearCount,
                                          PRKaupSkraObject& obj);
  static double GetSteadyPayAmount(TzvDefaultDatabase& db, const std::string& fishermenRank, PRKaupSkraObject& obj);
  // The accident-insurance share, the same for every rank.
  static double GetSlysatryggingAmount(const std::string& fishermenRank, PRKaupSkraObject& obj);
  // The engineers' supplements: black oil on a ship burning it, engine size from 1501 and 3000.
  static double GetBlackOilExtraAmount(TzvDefaultDatabase& db, const std::string& fishermenRank,
                                       const std::string& shipCode, PRKaupSkraObject& obj);
  static double GetEngineSizeExtraAmount(TzvDefaultDatabase& db, const std::string& fishermenRank,
                                         const std::string& shipCode, PRKaupSkraObject& obj);
  static double GetRefundFoodAmount(TzvDefaultDatabase& db, const std::string& shipCode, PRKaupSkraObject& obj);
  static void GetKaupSkraData(TzvDefaultDatabase& db, const std::string& rank, const std::string& ship,
                              TKaupSkraRec& rec, PRKaupSkraObject& obj);
  // The day counts the pay runs use come from the crew rows; this gives zeros.
  static TDaysRec GetDaysCountRecord(const std::string& employee, int32_t fishingTripId);
};

#define ZV_PRKAUPTRYGGING_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(Code, idtZString, 11)           \
  F(Description, idtZString, 41)    \
  F(MonthlyAmount, idtDouble, 8)    \
  F(Filler, idtByte, 20)

extern const TzvTableLayout kPrKauptryggingLayout;  // PRKAUPTR, 10022
constexpr int kPrKauptryggingByCode = 1;
ZV_LAYOUT_OBJECT(PrKauptryggingObject, kPrKauptryggingLayout, ZV_PRKAUPTRYGGING_FIELDS)
extern const TzvTableClassInfo k_TTablePrKauptryggingClass;

// A guaranteed monthly wage by code.
class _TTablePrKauptrygging : public TzvRecordTable<PrKauptryggingObject> {
public:
  explicit _TTablePrKauptrygging(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

}  // namespace zv
