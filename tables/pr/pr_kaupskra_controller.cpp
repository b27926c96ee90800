/*
 * Works out the amounts due to a fisherman from one record of a rate register, by his rank and,
 * for some amounts, his ship. The register has a separate column for each rank, so most getters
 * turn the rank into its type, build a column name from it and read that column. Rank and ship
 * records are read from the database's shared tables, each right after its lookup. GetKaupSkraData
 * calls the single getters and gathers their results in one record. The end of the file is a small
 * table of guaranteed wages by code, with its own validation.
 */
#include "tables/pr/pr_kaupskra_controller.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/payroll_lookups.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

// The register's column suffix of each rank type, 1 to 10.
constexpr const char* kRankSuffix[] = {"Skipstjori", "Styrimadur1", "Yfirvelstjori", "Matsveinn", "Velstjori1",
                                       "Velstjori2", "Styrimadur2", "Netamadur",    "Batsmadur", "Haseti"};

// The lookup is made for its effect: it places the shared table on the rank's record. The
// reference returned therefore shows another rank as soon as one is looked up.
TzvTable& Rank(TzvDefaultDatabase& db, const std::string& rank) {
  PrFishermanRankExists(db, rank, true);
  return db.SharedTable(IDTABLEPRFISHERMENRANKS);
}

TzvTable& Ship(TzvDefaultDatabase& db, const std::string& ship) {
  PrShipExists(db, ship, true);
  return db.SharedTable(IDTABLEPRSHIPS);
}

int32_t RankType(TzvDefaultDatabase& db, const std::string& rank) {
  return Rank(db, rank).FieldByNameZv("RankType")->AsInteger();
}

// A name the register lacks raises, so a misspelt column cannot pass for an amount of 0.
double Column(PRKaupSkraObject& obj, const std::string& name) {
  const int slot = obj.SlotIndex(name);
  TzvField* f = slot < 0 ? nullptr : obj.SlotField(slot);
  if (f == nullptr) throw Exception("Kaupskráin hefur engan reit sem heitir " + name + ".");
  return f->AsFloat();
}

// The family's column of the rank, 0 for a rank type without one.
double RankColumn(TzvDefaultDatabase& db, const std::string& rank, const char* family, PRKaupSkraObject& obj) {
  // Rank type 3 with the family "SteadyPay" takes suffix 2 of the list and reads
  // SteadyPayYfirvelstjori. The range test also keeps the index within the ten suffixes.
  const int32_t type = RankType(db, rank);
  if (type < 1 || type > 10) return 0;
  return Column(obj, std::string(family) + kRankSuffix[type - 1]);
}

// The engineers' column prefix, null for other ranks.
const char* EngineerPrefix(int32_t rankType) {
  // These words go in front of the column name, as in Velstjori1BlackOil, whereas RankColumn puts
  // the rank last.
  switch (rankType) {
    case _cbFRYfirvelstjori: return "Yfirvelstjori";
    case _cbFRVelstjori1: return "Velstjori1";
    case _cbFRVelstjori2: return "Velstjori2";
    default: return nullptr;
  }
}

}  // namespace

double TPrKaupSkraController::GetKaupTryggingAmount(TzvDefaultDatabase& db, const std::string& fishermenRank,
                                                    PRKaupSkraObject& obj) {
  return RankColumn(db, fishermenRank, "Kauptrygging", obj);
}

double TPrKaupSkraController::GetSailorClothesAmount(TzvDefaultDatabase& db, const std::string& fishermenRank,
                                                     PRKaupSkraObject& obj) {
  return RankColumn(db, fishermenRank, "ClothingCost", obj);
}

double TPrKaupSkraController::GetStarfsaldursAlagAmount(TzvDefaultDatabase& db, const std::string& fishermenRank,
                                                        int32_t yearCount, PRKaupSkraObject& obj) {
  // Two years read one column, three or more the other: 7 years give StarfsaldurAlag3, 1 year
  // gives 0.
  if (yearCount == 2) return RankColumn(db, fishermenRank, "StarfsaldurAlag2", obj);
  if (yearCount > 2) return RankColumn(db, fishermenRank, "StarfsaldurAlag3", obj);
  return 0;
}

double TPrKaupSkraController::GetSteadyPayAmount(TzvDefaultDatabase& db, const std::string& fishermenRank,
                                                 PRKaupSkraObject& obj) {
  return RankColumn(db, fishermenRank, "SteadyPay", obj);
}

double TPrKaupSkraController::GetSlysatryggingAmount(const std::string&, PRKaupSkraObject& obj) {
  // One amount for all ranks, which is why the rank is not looked at.
  return obj.YmsarGreidslur5->AsFloat();
}

double TPrKaupSkraController::GetBlackOilExtraAmount(TzvDefaultDatabase& db, const std::string& fishermenRank,
                                                     const std::string& shipCode, PRKaupSkraObject& obj) {
  // Rank and ship are both looked up before any test, so the ship lookup is also made for a rank
  // that is no engineer.
  const int32_t type = RankType(db, fishermenRank);
  if (Ship(db, shipCode).FieldByNameZv("OilType")->AsInteger() != _cbPrSOBlackOil) return 0;
  const char* prefix = EngineerPrefix(type);
  return prefix != nullptr ? Column(obj, std::string(prefix) + "BlackOil") : 0;
}

double TPrKaupSkraController::GetEngineSizeExtraAmount(TzvDefaultDatabase& db, const std::string& fishermenRank,
                                                       const std::string& shipCode, PRKaupSkraObject& obj) {
  const int32_t type = RankType(db, fishermenRank);
  const double engineSize = Ship(db, shipCode).FieldByNameZv("EngineSize")->AsFloat();
  const char* prefix = EngineerPrefix(type);
  if (!NotZero(engineSize) || prefix == nullptr) return 0;
  // The higher limit must be tested first, for the steps replace each other and are not added:
  // size 3200 reads only _3000Gr, 2000 reads _1501Gr and 1500 gives 0.
  if (engineSize >= 3000) return Column(obj, std::string(prefix) + "_3000Gr");
  if (engineSize >= 1501) return Column(obj, std::string(prefix) + "_1501Gr");
  return 0;
}

double TPrKaupSkraController::GetRefundFoodAmount(TzvDefaultDatabase& db, const std::string& shipCode,
                                                  PRKaupSkraObject& obj) {
  // The ship decides which of the three food amounts applies; any other type gives 0.
  switch (Ship(db, shipCode).FieldByNameZv("RefundFoodType")->AsInteger()) {
    case _cbPrRefundFoodType1: return obj.FoodPayments1->AsFloat();
    case _cbPrRefundFoodType2: return obj.FoodPayments2->AsFloat();
    case _cbPrRefundFoodType3: return obj.FoodPayments3->AsFloat();
    default: return 0;
  }
}

void TPrKaupSkraController::GetKaupSkraData(TzvDefaultDatabase& db, const std::string& rank, const std::string& ship,
                                            TKaupSkraRec& rec, PRKaupSkraObject& obj) {
  // Cleared first, so amounts that are not set below do not linger from an earlier rank or ship.
  rec = TKaupSkraRec{};
  TzvTable& ranks = Rank(db, rank);
  // The rank's fields are copied out here because the getters below look the rank up again on the
  // same shared table.
  const int32_t type = ranks.FieldByNameZv("RankType")->AsInteger();
  const double extraPart = ranks.FieldByNameZv("ExtraPart")->AsFloat();
  const int32_t catchPartType = ranks.FieldByNameZv("CatchPartType")->AsInteger();
  Ship(db, ship);
  // The extra part counts only for this one catch part type: an ExtraPart of 0.5 gives 0.5 units
  // there and 0 for any other type.
  rec.SailorPartUnits = catchPartType == _cbPrCPPart ? extraPart : 0;
  rec.RankType = static_cast<uint8_t>(type);
  rec.Rank = rank;
  rec.KauptryggingAmount = GetKaupTryggingAmount(db, rank, obj);
  rec.SailorClothesAmount = GetSailorClothesAmount(db, rank, obj);
  rec.BlackOilExtraAmount = GetBlackOilExtraAmount(db, rank, ship, obj);
  rec.EngineSizeExtraAmount = GetEngineSizeExtraAmount(db, rank, ship, obj);
  rec.SlysatryggingAmount = GetSlysatryggingAmount(rank, obj);
  // Both seniority steps are stored, by asking with 2 and 3 years; the choice between them is not
  // made here.
  rec.StarfsaldursAlagAmount2 = GetStarfsaldursAlagAmount(db, rank, 2, obj);
  rec.StarfsaldursAlagAmount3 = GetStarfsaldursAlagAmount(db, rank, 3, obj);
  // A register pays food either as a refund set by the ship or as a daily benefit, not both. With
  // any other category both amounts stay as the reset left them.
  const std::string food = BOff(obj.FoodPayCategory->AsString());
  if (food == "0")
    rec.RefundFoodAmount = GetRefundFoodAmount(db, ship, obj);
  else if (food == "1")
    rec.FoodBenefitsPerDay = obj.FoodBenefitsPerDay->AsFloat();
  rec.ExtraForDoubleLine = obj.YmsarGreidslur4->AsFloat();
  rec.SteadyPayAmount = GetSteadyPayAmount(db, rank, obj);
}

TDaysRec TPrKaupSkraController::GetDaysCountRecord(const std::string&, int32_t) { return TDaysRec{}; }

// ==== guaranteed wage

namespace {

constexpr TzvFieldDecl kKauptryggingFields[] = {ZV_PRKAUPTRYGGING_FIELDS(ZV_FIELD_DECL)};
// Code allows no duplicates, so each code has one guaranteed wage.
constexpr TzvKeyDecl kKauptryggingKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Code"}},
};

}  // namespace

constinit const TzvTableLayout kPrKauptryggingLayout{
    .PhysicalName = "PRKAUPTR", .TableId = IDTABLEPRKAUPTRYGGING, .DisplayName = "Kauptrygging",
    .Fields = kKauptryggingFields, .Keys = kKauptryggingKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrKauptryggingClass};

ZV_TABLE_CLASS(_TTablePrKauptrygging, kTzvTableClass);

_TTablePrKauptrygging::_TTablePrKauptrygging(TzvDatabase* database)
    : TzvRecordTable(database, kPrKauptryggingLayout) {}

void _TTablePrKauptrygging::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrKauptryggingObject& o = *fObj;
  std::string messages;
  // Holds the first field that failed: with both the code and the amount wrong it stays on the
  // code.
  TField* focus = nullptr;
  if (BOff(o.Code->AsString()).empty()) {
    focus = o.Code;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn númer.", {}, 3041284), o.Code, messages);
  }
  if (!GeZero(o.MonthlyAmount->AsFloat())) {
    if (focus == nullptr) focus = o.MonthlyAmount;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður upphæð kauptryggingar.", {}, 3041285), o.MonthlyAmount,
                              messages);
  }
  // Must come last, after both checks have had the chance to add their message.
  ThrowValidateMessageIfNeeded(messages, focus);
}

}  // namespace zv
