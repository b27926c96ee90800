// The remittance-journal service object: a member's posted payment history per fund and month,
// whether a member meets a fund's membership rules, whether a journal repeats one already there,
// and the fixed-width remittance lines made from posted journals or from the payroll side's
// member-payment journals. Every table it reads is its own, on the database given to Init.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class TORFundController;
class _TTableORJournalHead;
class _TTableORJournalLine;
class _TTableORPostedJournalHead;
class _TTableORPostedJournalLine;
class _TTableMEFund;
class _TTableMEFundAutomaticCode;
class _TTableMEPaymentHead;
class _TTableMEPaymentLine;
class _TTableMEPaymentExtraLine;
class _TTableMEPostedPaymentHead;
class _TTableMEPostedPaymentLine;
class _TTableMEPostedPaymentExtraLine;

// Fund kinds of the remittance export (TComboBox_PrFundSALTypeType) that the history names.
inline constexpr int32_t kSALUnionDues = 1, kSALHolidayHomeFund = 4, kSALFamilyFund = 8, kSALSupportFund = 9;

// One entry of a payment history: one fund, one period, one paying employer.
struct TFundInfo {
  double Amount = 0;
  int32_t DateReceived = 0;  // not filled by the history
  int32_t DateFrom = 0, DateTo = 0;
  int32_t SALType = 0;
  std::string MembershipCompany;  // upper case
  std::string CompanyID;          // the union's main company
  std::string Customer;
  std::string MembCompFundCode;   // MembershipCompany "_" FundCode
  std::string FundCode;           // upper case
  std::string FormattedDateFrom() const;
  std::string FormattedDateTo() const;
};

// The kinds an entry list holds (type 8 counted as 9).
using TSALTypeSet = std::bitset<32>;

class TFundInfoList {
public:
  // The list owns the entry from then on; a family-fund entry counts as a support-fund kind.
  void AddFundInfo(std::unique_ptr<TFundInfo> fundInfo);
  int Count() const { return static_cast<int>(fFundInfoList.size()); }
  TFundInfo& GetFundInfo(int index) const { return *fFundInfoList.at(static_cast<size_t>(index)); }
  const std::vector<std::string>& GetMembershipCompanyList() const { return fMembershipCompanyList; }
  int MembershipCompanyListCount() const { return static_cast<int>(fMembershipCompanyList.size()); }
  const TSALTypeSet& GetFundSALType() const { return fAllSALTypes; }
  // The fund's amounts of the entries inside [dateFrom, dateTo]; walks back from the end, so the
  // list must be sorted.
  double GetTotalAmount(const std::string& fundCode, int32_t dateFrom, int32_t dateTo) const;
  // By DateTo, then SALType.
  void Sort();
  // Whether the (sorted) history meets the rules: months paid in sequence back from this month,
  // allowing ruleVariation missing months, and months paid in total. fundCode and
  // exceptionCustomers are selections; the employers of the exceptions count for any fund whose
  // kind the history holds.
  bool ActiveInFund(const std::string& membershipCompany, const std::string& fundCode, int32_t fundSALType,
                    int32_t ruleMonthPayedInSequence, int32_t ruleMonthPayedTotal, int32_t ruleVariation,
                    int32_t periodFrom, int32_t periodTo, double ruleMinAmountPerMonth,
                    const std::string& exceptionCustomers) const;

private:
  TSALTypeSet fAllSALTypes;
  std::vector<std::unique_ptr<TFundInfo>> fFundInfoList;
  std::vector<std::string> fMembershipCompanyList;  // sorted, no duplicates
};

// The first day of the month of a "YYYYMM" period; raises 3022693 for text that is no number.
int32_t GetORJournalDateFrom(const std::string& period);

// Progress of the export: the number of heads to walk, and a text before each (false ends the
// walk); finishTheRun marks the last call.
using TOrOnSetTickCount = std::function<void(int32_t count)>;
using TOrOnTick = std::function<bool(const std::string& text, bool finishTheRun)>;

// What an export asks for.
struct TORExportRequest {
  int32_t DateFrom = 0, DateTo = 0;
  std::string MembershipCompanies;  // selection text of unions
  std::vector<int32_t> SALTypes;    // posted journals: the fund kinds exported
  bool MarkExported = false;        // posted journals: stamp the exported ones
  bool OnlyExportNew = false;       // posted journals: skip the stamped ones
  bool SourceORJournals = true;     // else the member-payment journals
  bool SourcePostedJournals = true; // member-payment journals: posted or open
  int32_t JournalDateFrom = 0, JournalDateTo = 0;  // used when both are set
};

// The lines an export made.
struct TORExportResult {
  std::vector<std::string> Lines;
  int32_t JournalCount = 0;
  // The posted heads that gave detail lines, for a caller that stamps them once its file is
  // safely written (MarkJournalsExported).
  std::vector<int32_t> ExportedHeadIds;
};

class TOrJournalUtils {
public:
  TOrJournalUtils();
  ~TOrJournalUtils();
  TOrJournalUtils(const TOrJournalUtils&) = delete;
  TOrJournalUtils& operator=(const TOrJournalUtils&) = delete;

  // Keeps the database and opens the six journal tables on it without lookups or calculated
  // fields.
  void Init(TzvDefaultDatabase& database);
  TzvDefaultDatabase& Database() const;

  // The payroll side's member-payment tables, made and opened on the first request.
  _TTableMEFund& GetTableMEFund();
  _TTableMEFundAutomaticCode& GetTableMEFundAutomaticCode();
  _TTableMEPaymentHead& GetTableMePaymentsHeadLookup();
  _TTableMEPaymentLine& GetTableMePaymentsLineLookup();
  _TTableMEPaymentExtraLine& GetTableMePaymentsExtraLineLookup();
  _TTableMEPostedPaymentHead& GetTableMePostedPaymentsHeadLookup();
  _TTableMEPostedPaymentLine& GetTableMePostedPaymentsLineLookup();
  _TTableMEPostedPaymentExtraLine& GetTableMePostedPaymentsExtraLineLookup();

  TORFundController& GetORFundController();
  // The slot 1..10 of the head holding the fund (case-insensitive), up to the first empty slot;
  // -1 when none.
  static int FundIndex(const std::string& fundCode, _TTableORJournalHead& head);

  // The member's posted amounts per period, fund kind, fund and employer over [dateFrom, dateTo],
  // sorted. funds and exceptionCustomers are selections ("" all); an exception employer's line
  // books its first amount under the first fund of funds.
  std::unique_ptr<TFundInfoList> GetORPostedPaymentHistory(const std::string& ssnumber, const std::string& funds,
                                                            int32_t dateFrom, int32_t dateTo,
                                                            const std::string& exceptionCustomers);
  // Whether the member meets the membership rules of the first fund of fundCode (a list of codes
  // whose payments count); raises for an unknown fund.
  bool CheckORMembershipRules(const std::string& ssNumber, const std::string& fundCode, int32_t dateFrom,
                              int32_t dateTo);
  // Retired and disabled members are active; else the rules of the fund, or of the first
  // holiday-home fund (none: active).
  bool MemberActiveInVacationFund(const std::string& member, const std::string& fundCode);
  // Whether the member's latest payment of the last six months was to that union.
  bool IsMemberInMembershipCompany(const std::string& ssnumber, const std::string& membComp);
  // Whether the employer paid the fund for the member in a period overlapping [dateFrom, dateTo].
  bool HasCustomerPaidForMember(const std::string& customerNumber, const std::string& memberNumber,
                                const std::string& fundCode, int32_t dateFrom, int32_t dateTo);

  // Whether another open or posted journal of the employer, union and period has the same total
  // (and, with checkJournalLines, the same lines as the journal currentRecordId); errorText says
  // which. The workplace takes no part.
  bool ORJournalExists(std::string& errorText, const std::string& customer, bool checkUnposted,
                       bool checkJournalLines, int32_t currentRecordId, double totalAmount,
                       const std::string& membershipCompany, const std::string& period,
                       const std::string& workplace);
  // Whether every line of the candidate has a line of the current journal for the same member with
  // the same total and the same amount per fund (both ways over the funds of the two heads).
  bool CheckJournalLines(int32_t candidateHeadId, _TTableORJournalHead& candidateHead,
                         _TTableORJournalLine& candidateLines);
  // The remittance lines of the request, sorted, the grand total last, in one transaction on the
  // utility's database (with MarkExported the stamps are in it too).
  TORExportResult ExportJournals(const TORExportRequest& request);
  // Stamps the posted heads as exported at the time given, in one transaction.
  void MarkJournalsExported(const std::vector<int32_t>& headIds, double exportTime);

  TOrOnTick OnTick;
  TOrOnSetTickCount OnSetTickCount;

private:
  TzvDefaultDatabase* fDatabase = nullptr;
  std::unique_ptr<_TTableORJournalHead> fTableORJournalHeadLookup, fTableORJournalHead;
  std::unique_ptr<_TTableORJournalLine> fTableORJournalLineLookup, fTableORJournalLine;
  std::unique_ptr<_TTableORPostedJournalHead> fTableORPostedJournalHeadLookup;
  std::unique_ptr<_TTableORPostedJournalLine> fTableORPostedJournalLineLookup;
  std::unique_ptr<_TTableMEFund> fTableMEFund;
  std::unique_ptr<_TTableMEFundAutomaticCode> fTableMEFundAutomaticCode;
  std::unique_ptr<_TTableMEPaymentHead> fTableMePaymentsHeadLookup;
  std::unique_ptr<_TTableMEPaymentLine> fTableMePaymentsLineLookup;
  std::unique_ptr<_TTableMEPaymentExtraLine> fTableMePaymentsExtraLineLookup;
  std::unique_ptr<_TTableMEPostedPaymentHead> fTableMePostedPaymentsHeadLookup;
  std::unique_ptr<_TTableMEPostedPaymentLine> fTableMePostedPaymentsLineLookup;
  std::unique_ptr<_TTableMEPostedPaymentExtraLine> fTableMePostedPaymentsExtraLineLookup;
  std::unique_ptr<TORFundController> fORFundController;

  void ExportPostedJournals(const TORExportRequest& request, TORExportResult& result);
  void ExportMemberPayments(const TORExportRequest& request, TORExportResult& result);
  bool Tick(const std::string& text, bool finishTheRun);
};

// One remittance line's amount field: the amount in whole cents, "0"-padded on the left to 12
// characters ("0000000-5000" for -50); a longer text is kept whole.
std::string ORSALAmountField(double amount);

}  // namespace zv
