// How much, and how many times, a member may still be granted from a grant of a fund at a date
// under the grant rules: the rule manager reads the rules, the member's earlier applications and
// their payment lines, the member record and the member's posted remittance history, and writes
// nothing. Every table it reads is its own, on the database it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class TOrJournalUtils;
class TFundInfoList;
class _TTableORGrantRuleHead;
class _TTableORGrantRuleLine;
class _TTableORGrantRuleAccumulatedRight;

// One counted application (or payment line) of a member.
struct TUsedGrantData {
  int32_t ApplicationDate = 0;
  double Amount = 0;
  int32_t ApplicationNumber = 0;
  int32_t ApplicationRecordId = 0;
  double ApplicationAmount = 0, PaymentAmount = 0, TotalAmount = 0;
  int32_t PaymentDate = 0, ActualPaymentDate = 0;
  std::string FundCode, Grant;
  double AvailableAmount = 0;
  int32_t AvailableCount = 0;
  int32_t RuleAvailableDate = 0;
  int32_t RuleRecordID = 0, RuleType = 0;
};

// The answer of one computation; all zero when no rule covers the grant.
struct TGrantInfoData {
  double AvailableAmount = 0;  // GetGrantUsedInfo: the used amount
  int32_t AvailableCount = 0;  // GetGrantUsedInfo: the counted payment lines
  double RuleAmount = 0;
  int32_t RuleCount = 0;
  int32_t RuleDateFrom = 0, RuleDateTo = 0;
  bool HasRules = false, HasAmountRules = false, HasCountRules = false;
  std::vector<TUsedGrantData> UsedGrantData;
  bool ConditionFailed = false;
  void MergeUsedGrantData(const std::vector<TUsedGrantData>& newGrantData);
};

// One manager belongs to one caller, on its thread.
class TORGrantRuleManager {
public:
  explicit TORGrantRuleManager(TzvDefaultDatabase& database);
  ~TORGrantRuleManager();
  TORGrantRuleManager(const TORGrantRuleManager&) = delete;
  TORGrantRuleManager& operator=(const TORGrantRuleManager&) = delete;

  // What is still available of the grant at compareDate, not counting the application whose
  // record id is excludeApplicationRecordID (-1: none). Raises zv::Exception for a rule line
  // whose rule is missing, a fixed-day rule whose day is no date in the reference year, a rule
  // type outside 0..3, and a conditioned rule for a member not in the register.
  TGrantInfoData GetGrantAvailableData(const std::string& member, const std::string& fund, const std::string& grant,
                                       int32_t compareDate, int32_t excludeApplicationRecordID);
  // The used amount and count of one grant in [dateFrom, dateTo].
  TGrantInfoData GetGrantUsedInfo(const std::string& member, const std::string& fund, const std::string& grant,
                                   int32_t dateFrom, int32_t dateTo, int32_t excludeApplicationRecordID);
  // One record per counted payment line of the member's counted applications (of the fund and
  // grant when given), with what is still available and when its rule window ends.
  std::vector<TUsedGrantData> GetGrantUsedInfoList(const std::string& member, const std::string& fund,
                                                   const std::string& grant);
  // The day the window of the grant's rules that starts at compareDate ends, with that rule.
  int32_t GetDateWhenRuleExpires(const std::string& fund, const std::string& grant, int32_t compareDate,
                                 int32_t& ruleRecordId, int32_t& ruleType);

  // The counting tests: an application head (fields by name) and a payment line.
  bool ApplicationHeadInsideBounds(TzvTable& head, int32_t exclude, int32_t dateFrom, int32_t dateTo,
                                   const std::string& fund, const std::string& grant);
  bool ApplicationLineInsideBounds(TzvTable& line, int32_t dateFrom, int32_t dateTo);

  TzvTable& GetTableORApplicationHead();
  TzvTable& GetTableORApplicationHeadLookup();
  TzvTable& GetTableORApplicationLine();
  TzvTable& GetTableORApplicationLineLookup();
  _TTableORGrantRuleHead& GetTableORGrantRuleHead();
  _TTableORGrantRuleHead& GetTableORGrantRuleHeadLookup();
  _TTableORGrantRuleLine& GetTableORGrantRuleLine();
  _TTableORGrantRuleLine& GetTableORGrantRuleLineLookup();
  TzvTable& GetTableORMember();
  _TTableORGrantRuleAccumulatedRight& GetTableORGrantRuleAccumulatedRight();
  TOrJournalUtils& GetTheORJournalUtils();

private:
  bool GrantHasORJournalRule(const std::string& fund, const std::string& grant);
  bool FailConditions(const std::string& member);
  bool IsGrantInRule(const std::string& fund, const std::string& grant);
  double CalculateRemainderRights(const std::string& member, const std::string& fund, int32_t from, int32_t to,
                                  int32_t upTo, double taken, int32_t exclude);
  double FundTotal(const std::string& fund, int32_t from, int32_t to) const;
  std::unique_ptr<TFundInfoList> History(const std::string& member, const std::string& funds, int32_t from,
                                         int32_t to);

  TzvDefaultDatabase& fDatabase;
  std::unique_ptr<TzvTable> fTableORApplicationHead, fTableORApplicationHeadLookup;
  std::unique_ptr<TzvTable> fTableORApplicationLine, fTableORApplicationLineLookup;
  std::unique_ptr<_TTableORGrantRuleHead> fTableORGrantRuleHead, fTableORGrantRuleHeadLookup;
  std::unique_ptr<_TTableORGrantRuleLine> fTableORGrantRuleLine, fTableORGrantRuleLineLookup;
  std::unique_ptr<TzvTable> fTableORMember;
  std::unique_ptr<_TTableORGrantRuleAccumulatedRight> fTableORGrantRuleAccumulatedRight;
  std::unique_ptr<TOrJournalUtils> fOrJournalUtils;
  // The fund history of the current computation (remittance-based rules).
  std::unique_ptr<TFundInfoList> fFundHistory;
  double fAmountBaseRatio = 0;
  int32_t fPeriodInDays = 0, fDateVariation = 0, fRuleId = 0;
};

}  // namespace zv
