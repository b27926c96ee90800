// The least of the members' point rules: the record and keys, and the question the subgroups ask
// before a delete (a rule of type 3 gives initial points to the members of a subgroup). The rules'
// own checks and delete come with the point work.
#pragma once

#include <cstdint>
#include <string>

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

class TzvDefaultDatabase;

extern const TzvTableLayout kORMemberPointCalcRulesLayout;  // ORPORULE, table id 10612
extern const TzvTableClassInfo k_TTableORMemberPointCalcRulesClass;

// The rule type that gives initial points to the members of the subgroup SubGroupID.
constexpr int32_t kORPointRuleInitialGroupPoints = 3;
// Indexes: 1 (DateFrom, RuleType), 2 (RuleType, SubGroupID).
constexpr int kORPointRuleByType = 2;

class _TTableORMemberPointCalcRules : public TzvTable {
public:
  explicit _TTableORMemberPointCalcRules(TzvDatabase* database = nullptr);
};

// Whether a rule of type 3 counts from the subgroup; errorText then says why it may not go.
bool ORGroupIsInUseForPointCalcRules(TzvDefaultDatabase& db, int32_t lineId, std::string& errorText);

}  // namespace zv
