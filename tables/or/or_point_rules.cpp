/*
 * Sets up the point rules, point transactions and course weights, and checks rules and weights
 * twice: in full when they are validated and in part again as they are posted. Validate sets
 * fRulesValidated once nothing is refused; the next InternalPost takes that flag and repeats,
 * under a lock and in the write's transaction, the check that another user's write could have
 * upset. Deleting a rule can also lower the points held on customer records. The scans run on the
 * database's shared tables and put them back through TzvTableState.
 */
#include "tables/or/or_point_rules.h"

#include <memory>
#include <utility>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/ledger_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/higher_modules.h"
#include "tables/ge/memo_services.h"
#include "tables/or/or_groups.h"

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

constexpr TzvFieldDecl kORPointRulesFields[] = {ZV_ORPOINTRULE_FIELDS(ZV_FIELD_DECL)};
// The position in this array is the index number used elsewhere: kORPointRuleByType is 2 because
// (RuleType, SubGroupID) stands third, counting from 0. Moving a key means changing that constant
// as well.
constexpr TzvKeyDecl kORPointRulesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"DateFrom", "RuleType"}},
    {kdDuplicates | kdModifiable, {"RuleType", "SubGroupID"}},
};

#define ZV_ORPOINTS_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(MemberNumber, idtZString, 13)        \
  F(Description, idtZString, 51)         \
  F(TransDate, idtDate, 4)               \
  F(TransType, idtLongInt, 4)            \
  F(Amount, idtDouble, 8)                \
  F(NumberOfPoints, idtDouble, 8)        \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kPointsFields[] = {ZV_ORPOINTS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPointsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"MemberNumber", "TransDate"}},
};

#define ZV_ORCWEIGHT_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(Course, idtZString, 11)         \
  F(DateFrom, idtDate, 4)           \
  F(DateTo, idtDate, 4)             \
  F(Weight1, idtDouble, 8)          \
  F(Weight2, idtDouble, 8)          \
  F(Weight3, idtDouble, 8)          \
  F(Weight4, idtDouble, 8)          \
  F(Weight5, idtDouble, 8)          \
  F(Weight6, idtDouble, 8)          \
  F(Weight7, idtDouble, 8)          \
  F(Weight8, idtDouble, 8)          \
  F(Weight9, idtDouble, 8)          \
  F(Weight10, idtDouble, 8)         \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kWeightFields[] = {ZV_ORCWEIGHT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kWeightKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Course"), "DateFrom"}},
};

// 31 December 9999: the end of an open-ended period.
constexpr int32_t kOpenEnd = (9999 << 16) | (12 << 8) | 31;

// Date fields are read through this too. They come back packed as year, month and day from the
// highest bits down, as in kOpenEnd, so comparing the integers compares the dates; an empty date
// is 0, below every real one.
int32_t Int(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsInteger(); }

}  // namespace

constinit const TzvTableLayout kORMemberPointCalcRulesLayout{
    .PhysicalName = "ORPORULE", .TableId = IDTABLEORMEMBERPOINTCALRULES, .DisplayName = "Punktareglur",
    .Fields = kORPointRulesFields, .Keys = kORPointRulesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberPointCalcRulesClass};
constinit const TzvTableLayout kORMemberPointsTransLayout{
    .PhysicalName = "ORPOINTS", .TableId = IDTABLEORMEMBERPOINTSTRANS, .DisplayName = "Punktafærslur",
    .Fields = kPointsFields, .Keys = kPointsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberPointsTransClass};
constinit const TzvTableLayout kORCourseWeightLayout{
    .PhysicalName = "ORCWEIGHT", .TableId = IDTABLEORCOURSEWEIGHT, .DisplayName = "Vægi námskeiða",
    .Fields = kWeightFields, .Keys = kWeightKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORCourseWeightClass};

ZV_TABLE_CLASS(_TTableORMemberPointCalcRules, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemberPointsTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORCourseWeight, kTzvTableClass);

_TTableORMemberPointCalcRules::_TTableORMemberPointCalcRules(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORMemberPointCalcRulesLayout);
}

_TTableORMemberPointsTrans::_TTableORMemberPointsTrans(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORMemberPointsTransLayout);
}

_TTableORCourseWeight::_TTableORCourseWeight(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kORCourseWeightLayout);
}

void ORMemberPointCalcRulesValueObject::Assign(TzvTable& rule) {
  fRecordId = Int(rule, "RecordId");
  fLabourUnionPaymentFrom = rule.FieldByNameZv("LabourUnionPaymentFrom")->AsFloat();
  fLabourUnionPaymentTo = rule.FieldByNameZv("LabourUnionPaymentTo")->AsFloat();
  fDateFrom = Int(rule, "DateFrom");
  fDateTo = Int(rule, "DateTo");
  fRuleType = Int(rule, "RuleType");
  fRuleValue = rule.FieldByNameZv("RuleValue")->AsFloat();
  fFundCode = rule.FieldByNameZv("FundCode")->AsString();
  fMonthsPaidInSequence = Int(rule, "MonthsPaidInSequence");
  fSubGroupID = Int(rule, "SubGroupID");
}

void _TTableORMemberPointCalcRules::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("FundCode")->Viewid = IDTABLEDOFUNDS;
}

// The three checks do not depend on each other: fail notes the first field at fault, and
// ThrowValidateMessageIfNeeded closes the round with what was collected. An empty fund code or a
// subgroup of 0 means the rule names none.
void _TTableORMemberPointCalcRules::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TzvField* first = nullptr;
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  TzvField* dateFrom = FieldByNameZv("DateFrom");
  if (Int(*this, "DateTo") < dateFrom->AsInteger())
    fail(zvFormatString("Dags. til má ekki vera lægri en dags. frá", {}, 3038168), dateFrom);
  TzvField* fund = FieldByNameZv("FundCode");
  if (!fund->AsString().empty() && !ORFundExists(db, fund->AsString(), false))
    fail(zvFormatString("Sjóður er ekki til", {}, 3043197), fund);
  TzvField* subGroup = FieldByNameZv("SubGroupID");
  if (subGroup->AsInteger() != 0 && !ORSubGroupExists(db, subGroup->AsInteger(), false))
    fail(zvFormatString("Undirhópur er ekki til", {}, 3047598), subGroup);
  ThrowValidateMessageIfNeeded(messages, first);
  fRulesValidated = true;
}

// The flag is taken before anything can fail, so it serves one post; a later post without a new
// Validate skips the existence check. The lock is taken either way.
void _TTableORMemberPointCalcRules::InternalPost() {
  const bool validated = std::exchange(fRulesValidated, false);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* subGroup = FieldByNameZv("SubGroupID");
  RunInTransaction(Database(), [&] {
    if (const int32_t lineId = subGroup->AsInteger(); lineId != 0) {
      // Locking comes before looking: checked first, the subgroup could still be deleted between
      // the check and the write.
      HoldSubgroupUntilTransactionEnds(db, lineId);
      if (validated && !ORSubGroupExists(db, lineId, false))
        RefuseAtTheWrite(*this, zvFormatString("Undirhópur er ekki til", {}, 3047598), subGroup);
    }
    TzvTable::InternalPost();
  });
}

void _TTableORMemberPointCalcRules::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), Int(*this, "RecordId"), Database(), -1, -1);
    // The question comes up just for a type 3 rule with a handler set. A no leaves the members'
    // points as they are, and the rule is deleted all the same.
    if (Int(*this, "RuleType") == kORPointRuleInitialGroupPoints && OnShowQuestionBox &&
        OnShowQuestionBox(std::to_string(Int(*this, "SubGroupID")))) {
      ORMemberPointCalcRulesValueObject rule;
      rule.Assign(*this);
      ClearInitialPointsFromMemberInGroup(db, &rule);
    }
    TzvTable::InternalDelete();
  });
}

void ClearInitialPointsFromMemberInGroup(TzvDefaultDatabase& db, const ORMemberPointCalcRulesValueObject* rule) {
  if (rule == nullptr) return;
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  TzvTableState state(links);
  // Both ends of the range are the subgroup id, so the loop meets that subgroup's links alone;
  // state gives the shared link table back on leaving.
  state.Index(kORLinkByLine).Range({Variant(rule->fSubGroupID)}, {Variant(rule->fSubGroupID)});
  std::unique_ptr<TzvTable> customers =
      OpenHigherTable(&db, IDTABLEARCUSTOMERS, "Taking a point rule's initial points back");
  customers->SetIndexNumber(_TTableARCustomer::kByNumber);
  for (links.First(); !links.Eof(); links.Next()) {
    if (!customers->Findkey({Variant(links.FieldByNameZv("Member")->AsString())})) continue;
    customers->Edit();
    TzvField* points = customers->FieldByNameZv("Points");
    // One subtraction for each link row, with no lower limit: with a rule value of 50, a member
    // holding 120 points ends at 70 and one holding 30 at -20.
    points->SetAsFloat(points->AsFloat() - rule->fRuleValue);
    customers->Post();
  }
}

bool ORGroupIsInUseForPointCalcRules(TzvDefaultDatabase& db, int32_t lineId, std::string& errorText) {
  errorText.clear();
  TzvTable& rules = db.SharedTable(IDTABLEORMEMBERPOINTCALRULES);
  const std::vector<Variant> key{Variant(kORPointRuleInitialGroupPoints), Variant(lineId)};
  // The key (3, lineId) fits the index (RuleType, SubGroupID), so rules of other types that name
  // the subgroup do not hold it back. errorText stays empty when the answer is false.
  if (!LookupExists(rules, kORPointRuleByType, key, false, {"", 0}, "")) return false;
  errorText = zvFormatString(
      "Ekki má eyða þessum hóp þar sem að hann er notaður fyrir útreikning upphafspunkta.", {}, 3047629);
  return true;
}

void _TTableORMemberPointsTrans::DoCreateFields() {
  TzvTable::DoCreateFields();
  TzvField* member = FieldByNameZv("MemberNumber");
  // Right-justified, numbers of different lengths sort by size in a text index: 9 with a blank
  // before it comes ahead of 10.
  member->StringRJust = true;
  member->Viewid = IDTABLEORMEMBER;
}

void _TTableORCourseWeight::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("Course")->Viewid = IDTABLEORCOURSE;
}

void _TTableORCourseWeight::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvField* course = FieldByNameZv("Course");
  TzvField* dateFrom = FieldByNameZv("DateFrom");
  TzvField* dateTo = FieldByNameZv("DateTo");
  std::string messages;
  // Without a course there are no periods to compare with, so the check ends here and does not set
  // fRulesValidated.
  if (course->AsString().empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Námskeið/nám má ekki vera tóm.", {}, 3048106), course, messages);
    ThrowValidateMessageIfNeeded(messages, course);
    return;
  }
  TzvField* first = nullptr;
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  const int32_t from = dateFrom->AsInteger(), to = dateTo->AsInteger();
  // An empty date leaves its side open and is not compared. A period from and to the same day is
  // refused, while a point rule may have equal dates.
  if (from != 0 && to != 0 && from >= to)
    fail(zvFormatString("Dagsetning frá má ekki vera sama eða hærri en dagsetning til", {}, 3048107), dateFrom);
  if (auto [refusal, field] = OverlapRefusal(); !refusal.empty()) fail(refusal, field);
  ThrowValidateMessageIfNeeded(messages, first);
  fRulesValidated = true;
}

// Both ends count as part of a period. Against a stored 1 January to 31 March, a new row from 31
// March is refused on DateFrom, one from the 1 December before to 15 January on DateTo, one from
// that 1 December to 30 April as enclosing it, and one from 1 April passes. A stored open-ended
// row refuses each later DateFrom until it gets an end date.
std::pair<std::string, TzvField*> _TTableORCourseWeight::OverlapRefusal() {
  TzvField* course = FieldByNameZv("Course");
  TzvField* dateFrom = FieldByNameZv("DateFrom");
  TzvField* dateTo = FieldByNameZv("DateTo");
  const int32_t from = dateFrom->AsInteger(), to = dateTo->AsInteger();
  const int32_t own = Int(*this, "RecordId");
  // Makes an open period comparable: a new open row from 1 January meets a stored open row from 1
  // March at the enclosing test, where both ends equal kOpenEnd and <= lets them match. The test
  // on DateTo is skipped for it.
  const int32_t ownEnd = to == 0 ? kOpenEnd : to;
  TzvTable& weights = GetDefaultDatabase(*this).SharedTable(IDTABLEORCOURSEWEIGHT);
  TzvTableState state(weights);
  state.Index(kORCourseWeightByCourse).Range({Variant(course->AsString())}, {Variant(course->AsString())});
  for (weights.First(); !weights.Eof(); weights.Next()) {
    // An edited row is already stored and would otherwise be refused for overlapping itself.
    if (Int(weights, "RecordId") == own) continue;
    const int32_t rowFrom = Int(weights, "DateFrom");
    const int32_t rowTo = Int(weights, "DateTo") == 0 ? kOpenEnd : Int(weights, "DateTo");
    if (rowFrom <= from && from <= rowTo)
      return {zvFormatString("Dagsetning frá fellur innan annarrar færslu.", {}, 3048108), dateFrom};
    if (to != 0 && rowFrom <= to && to <= rowTo)
      return {zvFormatString("Dagsetning til fellur innan annarrar færslu.", {}, 3048109), dateTo};
    // Neither end lies in the other period, yet this one may hold it whole: two weights would then
    // apply on the same days.
    if (from < rowFrom && rowTo <= ownEnd) return {zvFormatString("Önnur færsla fellur innan tímabilsins.", {}, 0), dateFrom};
  }
  return {};
}

void _TTableORCourseWeight::InternalPost() {
  const bool validated = std::exchange(fRulesValidated, false);
  RunInTransaction(Database(), [&] {
    // The hold is taken before the second look; otherwise two posts for one course could each look
    // before either had written, and both overlapping periods would be stored.
    const TKeyValueHold course(*this, _BOff_(FieldByNameZv("Course")->AsString()));
    if (validated)
      if (auto [refusal, field] = OverlapRefusal(); !refusal.empty()) RefuseAtTheWrite(*this, refusal, field);
    TzvTable::InternalPost();
  });
}

}  // namespace zv
