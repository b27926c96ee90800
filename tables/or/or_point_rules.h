// The members' points: point transactions, the point rules with their checks and delete (a rule of
// type 3 gives initial points to the members of a subgroup, and can take them back when it goes),
// and the course weights by date period. Points and weights are stored and checked here; nothing
// here computes them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

class TzvDefaultDatabase;

extern const TzvTableLayout kORMemberPointCalcRulesLayout;  // ORPORULE, table id 10612
extern const TzvTableLayout kORMemberPointsTransLayout;     // ORPOINTS, table id 10611
extern const TzvTableLayout kORCourseWeightLayout;          // ORCWEIGHT, table id 10644
extern const TzvTableClassInfo k_TTableORMemberPointCalcRulesClass;
extern const TzvTableClassInfo k_TTableORMemberPointsTransClass;
extern const TzvTableClassInfo k_TTableORCourseWeightClass;

// The rule type that gives initial points to the members of the subgroup SubGroupID.
constexpr int32_t kORPointRuleInitialGroupPoints = 3;
// Indexes: 1 (DateFrom, RuleType), 2 (RuleType, SubGroupID).
constexpr int kORPointRuleByType = 2;
// Course weights: index 1 (Course, DateFrom).
constexpr int kORCourseWeightByCourse = 1;

// A point rule's values, copied from its record.
struct ORMemberPointCalcRulesValueObject {
  int32_t fRecordId = 0;
  double fLabourUnionPaymentFrom = 0, fLabourUnionPaymentTo = 0;
  int32_t fDateFrom = 0, fDateTo = 0;
  int32_t fRuleType = 0;
  double fRuleValue = 0;
  std::string fFundCode;
  int32_t fMonthsPaidInSequence = 0;
  int32_t fSubGroupID = 0;
  void Assign(TzvTable& rule);
};

// Point rules: the dates in order, an existing fund and subgroup. The delete takes the rule's
// memos and the rule in one transaction; for a rule of type 3 it first asks OnShowQuestionBox
// (given the subgroup id) and on a yes takes the rule's points back from the subgroup's members.
class _TTableORMemberPointCalcRules : public TzvTable {
public:
  explicit _TTableORMemberPointCalcRules(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  // Empty by default: no question, no points taken back.
  std::function<bool(const std::string& question)> OnShowQuestionBox;

protected:
  void DoCreateFields() override;
  // A rule naming a subgroup is written under the subgroup's lock (see
  // HoldSubgroupUntilTransactionEnds); validated for this post, it is refused when another user
  // deleted the subgroup meanwhile.
  void InternalPost() override;
  void InternalDelete() override;

private:
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

// Member point transactions: index 1 (MemberNumber, TransDate).
class _TTableORMemberPointsTrans : public TzvTable {
public:
  explicit _TTableORMemberPointsTrans(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// The weights of a course by date period; an empty DateTo is open-ended. Periods of one course
// never overlap: neither end of a row may lie in another row's period, nor may a row enclose
// another.
class _TTableORCourseWeight : public TzvTable {
public:
  explicit _TTableORCourseWeight(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  // Written under the lock of its course; when validated for this post, the course's other
  // periods are looked at again in the write's transaction: of two users adding overlapping
  // periods at once, the second is refused with the validation's message.
  void InternalPost() override;

private:
  // The first of the course's other periods this one meets: its message and the field it is on;
  // an empty message when none.
  std::pair<std::string, TzvField*> OverlapRefusal();
  bool fRulesValidated = false;  // set by Validate, taken by the next post
};

// Whether a rule of type 3 counts from the subgroup; errorText then says why it may not go.
bool ORGroupIsInUseForPointCalcRules(TzvDefaultDatabase& db, int32_t lineId, std::string& errorText);

// Lowers the points of every member linked in the rule's subgroup by the rule's value (members
// the customer file lacks are skipped). Nothing for a null rule. No transaction of its own.
void ClearInitialPointsFromMemberInGroup(TzvDefaultDatabase& db, const ORMemberPointCalcRulesValueObject* rule);

}  // namespace zv
