/*
 * Defines the stored layout of the grant rules, their grant lines and their monthly rights, and
 * the behaviour of the three tables over them. A rule passes through Validate, which collects
 * range errors, and then InternalPost, which derives the period in days and stores the record.
 * Deleting a rule first removes the rows that carry its record id in HeadId, all in one
 * transaction. A line table can follow a rule table by hooking its after-scroll event, so both
 * objects hold a pointer to each other until LinkMaster(nullptr) undoes it. The rights table
 * instead keeps a rule table of its own for lookups.
 */
#include "tables/or/or_grant_rules.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "lookups/fund_lookups.h"
#include "tables/base/base_transaction.h"

namespace zv {

namespace {

// One grant may stand in several rules, so the keys that contain fund and grant have to admit
// duplicates.
constexpr uint16_t kORGrantRulesDup = kdDuplicates | kdModifiable;

// The same field macro also builds the record object in the header, so a column added there
// reaches both the layout and the object.
constexpr TzvFieldDecl kORGrantRulesHeadFields[] = {ZV_ORGRANTRULEHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kORGrantRulesHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
};

constexpr TzvFieldDecl kORGrantRulesLineFields[] = {ZV_ORGRANTRULELINE_FIELDS(ZV_FIELD_DECL)};
// Index 2 orders the rules of one grant by rule, so that they are applied in the order made.
constexpr TzvKeyDecl kORGrantRulesLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kORGrantRulesDup, {"HeadId", AltCollate("FundCode"), AltCollate("Grant")}},
    {kORGrantRulesDup, {AltCollate("FundCode"), AltCollate("Grant"), "HeadId"}},
};

constexpr TzvFieldDecl kRightFields[] = {ZV_ORGRANTRULEACCUMULATEDRIGHT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kRightKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

// Empties the table's rows on its key by rule (HeadId, SequenceNumber) ranged to the rule.
void DeleteRuleRows(TzvTable& rows, int byRule, int32_t rule) {
  // The index has to be chosen before the range, because the single range value is matched against
  // that index's first field, HeadId. The table is left on this index and range afterwards.
  rows.SetIndexNumber(byRule);
  rows.SetRange({Variant(rule)}, {Variant(rule)});
  // The loop has no Next: Delete leaves the cursor on the row that follows, and an extra step
  // would skip every second row.
  for (rows.First(); !rows.Eof();) rows.Delete();
}

// The longest period a date of the calendar can reach back over: 1 January of year 1 to
// 31 December 9999. A longer one fits no date, and the windows step back over it day by day.
constexpr int64_t kLongestPeriodInDays = 3652059;

// The rule's period in days, worked out past 32 bits so that a large interval cannot wrap.
int64_t PeriodInDaysOf(const ORGrantRuleHeadObject& o) {
  // An interval of 100,000,000 months gives 3,000,000,000 days, which is above the 32-bit limit of
  // 2,147,483,647 but exact here.
  const int64_t interval = o.Interval->AsInteger();
  switch (o.IntervalType->AsInteger()) {
    case _cbORIMonths: return interval * 30;
    case _cbORIYears: return interval * 365;
    // Any interval type other than months or years is counted in days.
    default: return interval;
  }
}

// The refusal of a period longer than the calendar, naming the interval; empty when it fits.
std::string PeriodBeyondCalendarText(const ORGrantRuleHeadObject& o) {
  // With 365 days to a year, 10005 years give 3,651,825 days and pass, while 10006 years give
  // 3,652,190 and are refused.
  if (PeriodInDaysOf(o) <= kLongestPeriodInDays) return std::string();
  return zvFormatString("Tímabilið sem %s gefur er lengra en dagatalið nær, 9999 ár.", {o.Interval->DisplayLabel()},
                        0);
}

}  // namespace

ZV_TABLE_CLASS(_TTableORGrantRuleHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORGrantRuleLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORGrantRuleAccumulatedRight, kTzvTableClass);

constinit const TzvTableLayout kORGrantRuleHeadLayout{
    .PhysicalName = "ORGRRUHE", .TableId = IDTABLEORGRANTRULEHEAD, .DisplayName = "Styrkjareglur",
    .Fields = kORGrantRulesHeadFields, .Keys = kORGrantRulesHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGrantRuleHeadClass};

// A rule line and an accumulated right are lines of their rule, which takes them with it.
constexpr TzvReferenceDecl kRuleLineReferences[] = {
    {"HeadId", IDTABLEORGRANTRULEHEAD, _TTableORGrantRuleHead::kByRecordId, {}, true}};

constinit const TzvTableLayout kORGrantRuleLineLayout{
    .PhysicalName = "ORGRRULI", .TableId = IDTABLEORGRANTRULELINE, .DisplayName = "Styrkjareglulínur",
    .Fields = kORGrantRulesLineFields, .Keys = kORGrantRulesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGrantRuleLineClass, .References = kRuleLineReferences};

constinit const TzvTableLayout kORGrantRuleAccumulatedRightLayout{
    .PhysicalName = "ORGRRUAR", .TableId = IDTABLEORGRANTRULEACCUMULATEDRIGHT,
    .DisplayName = "Uppsöfnuð réttindi styrkjareglu", .Fields = kRightFields, .Keys = kRightKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableORGrantRuleAccumulatedRightClass,
    .References = kRuleLineReferences};

// ---- rule heads

_TTableORGrantRuleHead::_TTableORGrantRuleHead(TzvDatabase* database)
    : TzvRecordTable(database, kORGrantRuleHeadLayout) {}

// Messages are gathered across the checks, and the first field that failed is handed over with
// them at the end. Equal bounds pass, so a rule with both limits left at zero is valid.
void _TTableORGrantRuleHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ORGrantRuleHeadObject& o = *fObj;
  std::string messages;
  TzvField* first = nullptr;
  if (o.MemberAgeMonthsFrom->AsInteger() > o.MemberAgeMonthsTo->AsInteger()) {
    ThrowOrAddValidateMessage(zvFormatString("Tímabil aðildar frá og til eru ekki rétt valin", {}, 0),
                              o.MemberAgeMonthsFrom, messages);
    first = o.MemberAgeMonthsFrom;
  }
  if (o.ConditionFundAmountTo->AsFloat() < o.ConditionFundAmountFrom->AsFloat()) {
    ThrowOrAddValidateMessage(zvFormatString("Sjóðagjöld frá og til eru ekki rétt valin", {}, 0),
                              o.ConditionFundAmountFrom, messages);
    if (first == nullptr) first = o.ConditionFundAmountFrom;
  }
  // A period below zero would end the rule's window before it starts and lift the limit.
  if (o.Interval->AsInteger() < 0) {
    ThrowOrAddValidateMessage(zvFormatString("%s má ekki vera minna en 0.", {o.Interval->DisplayLabel()}, 0), o.Interval,
                              messages);
    if (first == nullptr) first = o.Interval;
  }
  // A negative interval gives a negative period, which passes this test, so the interval adds at
  // most one of the two messages.
  if (const std::string beyond = PeriodBeyondCalendarText(o); !beyond.empty()) {
    ThrowOrAddValidateMessage(beyond, o.Interval, messages);
    if (first == nullptr) first = o.Interval;
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableORGrantRuleHead::InternalPost() {
  ORGrantRuleHeadObject& o = *fObj;
  // Asked again here: a post that skips the validation must not store a period no date holds.
  if (const std::string beyond = PeriodBeyondCalendarText(o); !beyond.empty()) {
    std::string messages;
    ThrowOrAddValidateMessage(beyond, o.Interval, messages);
    ThrowValidateMessageIfNeeded(messages, o.Interval);
  }
  // The check above keeps the period at or below 3,652,059, so the upper end fits 32 bits. An
  // interval of 6 months is stored as 180 and 2 years as 730. It is set before the base post so
  // that the stored record carries it.
  o.PeriodInDays->SetAsInteger(static_cast<int32_t>(PeriodInDaysOf(o)));
  const int32_t type = o.RuleType->AsInteger();
  if (type != kGrantRuleAmountFromDay && type != kGrantRuleCountFromDay) {
    o.MonthFrom->SetAsInteger(0);
    o.DayFrom->SetAsInteger(0);
  }
  TzvRecordTable::InternalPost();
}

void _TTableORGrantRuleHead::InternalDelete() {
  // The id is read before anything is deleted, as both child deletions depend on it.
  const int32_t rule = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // A linked line table is used directly, which changes its index and range; otherwise a
    // temporary table does the work. The rule itself goes last, after the rows that refer to it.
    if (fTableORGrantRuleLine != nullptr) {
      DeleteRuleRows(*fTableORGrantRuleLine, _TTableORGrantRuleLine::kByHeadIdSequenceNumber, rule);
    } else {
      _TTableORGrantRuleLine lines(Database());
      lines.Open();
      DeleteRuleRows(lines, _TTableORGrantRuleLine::kByHeadIdSequenceNumber, rule);
    }
    _TTableORGrantRuleAccumulatedRight rights(Database());
    rights.Open();
    DeleteRuleRows(rights, _TTableORGrantRuleAccumulatedRight::kByHeadIdSequenceNumber, rule);
    TzvRecordTable::InternalDelete();
  });
}

// ---- rule lines

_TTableORGrantRuleLine::_TTableORGrantRuleLine(TzvDatabase* database)
    : TzvRecordTable(database, kORGrantRuleLineLayout) {
  // Index 0 is HeadId with SequenceNumber, so lines are numbered within their rule.
  SetSeqNumberIndexNumer(0);
}

// Unlinking removes the handler that captured this object and the rule table's pointer to it. A
// linked rule table must therefore still be alive here. Exceptions are swallowed because one
// leaving a destructor would end the program.
_TTableORGrantRuleLine::~_TTableORGrantRuleLine() {
  try {
    LinkMaster(nullptr);
  } catch (...) {
  }
}

void _TTableORGrantRuleLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->FundCode->Viewid = IDTABLEDOFUNDS;
  fObj->Grant->Viewid = IDTABLEORGRANT;
}

void _TTableORGrantRuleLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("GrantDescription", zvFormatString("Lýsing styrks", {}, 0), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("FundDescription", zvFormatString("Lýsing sjóðs", {}, 0), ftString, 61, nullptr, false, 0, 0);
}

void _TTableORGrantRuleLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string fund = fObj->FundCode->AsString();
  // The grant's name is looked up by fund and grant code together. A description field that is
  // absent or inactive is skipped.
  if (TzvField* f = FieldByNameZv("GrantDescription"); f != nullptr && f->Active())
    f->SetAsString(OrGrantName(db, fund, fObj->Grant->AsString()));
  if (TzvField* f = FieldByNameZv("FundDescription"); f != nullptr && f->Active()) f->SetAsString(DoFundName(db, fund));
}

void _TTableORGrantRuleLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fHeadTableMaster != nullptr) fObj->HeadId->SetAsInteger(fHeadTableMaster->Obj().RecordId->AsInteger());
}

// The old link is undone first, so the previous rule table gets its handler back before
// fAfterScroll is reused for the new one. Unlinking overwrites whatever handler the rule table
// then has, so nothing else should replace it while linked. Linking does not range the lines by
// itself; that happens at the next scroll.
void _TTableORGrantRuleLine::LinkMaster(_TTableORGrantRuleHead* heads) {
  if (heads == fHeadTableMaster) return;
  if (fHeadTableMaster != nullptr) {
    fHeadTableMaster->LinkLineDetail(nullptr);
    fHeadTableMaster->AfterScroll = std::move(fAfterScroll);
    fAfterScroll = nullptr;
    fHeadTableMaster = nullptr;
  }
  if (heads != nullptr) {
    fHeadTableMaster = heads;
    heads->LinkLineDetail(this);
    fAfterScroll = std::exchange(heads->AfterScroll, [this](TDataSet& d) { AfterMasterScroll(d); });
  }
}

void _TTableORGrantRuleLine::AfterMasterScroll(TDataSet& dataSet) {
  if (fHeadTableMaster != nullptr) {
    const int32_t id = fHeadTableMaster->Obj().RecordId->AsInteger();
    SetIndexNumber(kByHeadIdSequenceNumber);
    SetRange({Variant(id)}, {Variant(id)});
    First();
  }
  // The displaced handler runs last, when the lines already stand on the new rule's first row.
  if (fAfterScroll) fAfterScroll(dataSet);
}

// ---- accumulated rights

_TTableORGrantRuleAccumulatedRight::_TTableORGrantRuleAccumulatedRight(TzvDatabase* database)
    : TzvRecordTable(database, kORGrantRuleAccumulatedRightLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableORGrantRuleAccumulatedRight::~_TTableORGrantRuleAccumulatedRight() = default;

void _TTableORGrantRuleAccumulatedRight::InternalOpen() {
  TzvRecordTable::InternalOpen();
  if (!fHead) fHead = std::make_unique<_TTableORGrantRuleHead>(Database());
  if (!fHead->Active()) fHead->Open();
}

void _TTableORGrantRuleAccumulatedRight::InternalClose() {
  if (fHead) fHead->Close();
  TzvRecordTable::InternalClose();
}

// Creates and opens the rule table on demand, so a call after InternalClose opens it again.
_TTableORGrantRuleHead& _TTableORGrantRuleAccumulatedRight::HeadTable() {
  if (!fHead) fHead = std::make_unique<_TTableORGrantRuleHead>(Database());
  if (!fHead->Active()) fHead->Open();
  return *fHead;
}

// Only the table's own rule table is moved, so a rule table held by the caller keeps its position.
bool _TTableORGrantRuleAccumulatedRight::GetHead() {
  _TTableORGrantRuleHead& head = HeadTable();
  head.SetIndexNumber(_TTableORGrantRuleHead::kByRecordId);
  return head.Findkey({Variant(fObj->HeadId->AsInteger())});
}

void _TTableORGrantRuleAccumulatedRight::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // LinkToHeadId has to be set before the insert; left at its default, the new line gets rule 0.
  // The lookup result is not checked.
  fObj->HeadId->SetAsInteger(LinkToHeadId);
  GetHead();
}

}  // namespace zv
