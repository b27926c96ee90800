#include "tables/or/or_point_rules.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"

namespace zv {

namespace {

#define ZV_ORPOINTRULE_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                   \
  F(LabourUnionPaymentFrom, idtDouble, 8)      \
  F(LabourUnionPaymentTo, idtDouble, 8)        \
  F(DateFrom, idtDate, 4)                      \
  F(DateTo, idtDate, 4)                        \
  F(RuleType, idtLongInt, 4)                   \
  F(RuleValue, idtDouble, 8)                   \
  F(FundCode, idtZString, 11)                  \
  F(MonthsPaidInSequence, idtLongInt, 4)       \
  F(SubGroupID, idtLongInt, 4)

constexpr TzvFieldDecl kFields[] = {ZV_ORPOINTRULE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"DateFrom", "RuleType"}},
    {kdDuplicates | kdModifiable, {"RuleType", "SubGroupID"}},
};

}  // namespace

constinit const TzvTableLayout kORMemberPointCalcRulesLayout{
    .PhysicalName = "ORPORULE", .TableId = IDTABLEORMEMBERPOINTCALRULES, .DisplayName = "Punktareglur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberPointCalcRulesClass};

ZV_TABLE_CLASS(_TTableORMemberPointCalcRules, kTzvTableClass);

_TTableORMemberPointCalcRules::_TTableORMemberPointCalcRules(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORMemberPointCalcRulesLayout);
}

bool ORGroupIsInUseForPointCalcRules(TzvDefaultDatabase& db, int32_t lineId, std::string& errorText) {
  errorText.clear();
  TzvTable& rules = db.SharedTable(IDTABLEORMEMBERPOINTCALRULES);
  const std::vector<Variant> key{Variant(kORPointRuleInitialGroupPoints), Variant(lineId)};
  if (!LookupExists(rules, kORPointRuleByType, key, false, {"", 0}, "")) return false;
  errorText = zvFormatString(
      "Ekki má eyða þessum hóp þar sem að hann er notaður fyrir útreikning upphafspunkta.", {}, 3047629);
  return true;
}

}  // namespace zv
