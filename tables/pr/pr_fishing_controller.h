// The fishing-trip controller: the value of a trip's catch, the count of its crew and one crew
// member's share of the catch (the trip and catch-division tables show their share fields through
// it); the payment codes each crew member earns on a trip or a prepayment period; and the pay runs
// written from them. It works on the database it is given (the caller's) and its transactions,
// through table objects of its own beside that database's shared ones.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

// Shares, rates and amounts of the fishing pay count as zero within ten to this power (with
// foundation's IsZeroEx), far finer than an amount's tolerance.
constexpr int16_t kPRFishingZeroPower = -12;

class TzvDatabase;
class _TTablePrFishingTrips;
class _TTablePrShips;
class _TTablePRFishermenRanks;
class _TTablePrCrew;
class _TTablePrCatchDivision;
class _TTablePrCrewPp;
class _TTablePrFishingTrPp;
class _TTablePrFishingTripCost;
class _TTablePrPayRun;
class _TTablePrPaymentInfoHead;
class _TTablePrPaymentInfoLine;
class _TTablePrDeduction;
class _TTablePrGeneralPaymentCode;
class TzvDefaultDatabase;
struct TKaupSkraRec;

// The four sums over a trip's catch divisions.
struct TzvCatchValues {
  double TotalCatchValue = 0;
  double DivisionValue = 0;
  double CatchPart = 0;
  double SickCatchPart = 0;
};

// A trip's crew as the shares count it: aboard (status 0), sick (2), substitutes (4), and the sum
// of the catch percentages of the members whose rank takes a percentage (catch part type 2).
struct TzvFishermenCount {
  int Aboard = 0;
  int Sick = 0;
  int Substitute = 0;
  double SharePercentageSum = 0;
};

// Crew status of a crew record (enumeration 480).
enum TzvPrCrewStatus : int32_t {
  kCrewAboard = 0,
  kCrewAshore = 1,
  kCrewSick = 2,
  kCrewAbsent = 3,
  kCrewSubstitute = 4,
};

// Catch part type of a rank (enumeration 516).
enum TzvPrCatchPartType : int32_t {
  kCatchPartNone = 0,
  kCatchPartShare = 1,
  kCatchPartPercentage = 2,
};

// The day counts of a crew row.
enum TPrFishingTripDaysType : int32_t {
  _RegisteredDays = 0,
  _VideoDays,
  _OtherDays,
  _FoodDays,
  _RefundFoodDays,
  _SeamenDays,
};

// One payment code earned by one employee: its rate, amount and units; whether it was computed from
// a trip (a refresh redoes those) or copied from his pay table; the register values behind it.
struct TPaymentCode {
  double UnitRate = 0;
  double Amount = 0;
  double Units = 0;
  std::string Rank;  // always empty: one list per employee
  std::string Code;
  std::string Employee;
  std::string Ship;
  bool EntryIsFishingTripGenerated = false;
  std::shared_ptr<const TKaupSkraRec> KaupSkraRec;
};

// An employee's entries in the order their codes were first added.
class TPaymentCodeList {
public:
  TPaymentCode& AddPaymentCode(TPaymentCode paymentCode);
  TPaymentCode& AddPaymentCode(const std::string& paymentCode, const std::string& rank, double amount, double units);
  // The first entry of the code, employee and rank; with a non-zero rate only one of that rate.
  TPaymentCode* GetPaymentCode(const std::string& paymentCode, const std::string& employee, const std::string& rank);
  TPaymentCode* GetPaymentCode(const std::string& paymentCode, const std::string& employee, double unitRate,
                               const std::string& rank);
  // By position (0 .. Count() - 1; an insert may also take Count(), appending); any other index
  // raises "List index out of bounds (n)". The reference stays valid until the list changes.
  void InsertPaymentCode(int32_t index, TPaymentCode paymentCode);
  TPaymentCode& GetPaymentCode(int32_t index);
  void SetPaymentCode(int32_t index, TPaymentCode value);
  // The guaranteed wage ("206"), the plain share ("203") and every share code together.
  double GetKauptrygging() const;
  double GetSailorPart() const;
  double GetTotalSailorPart() const;
  size_t Count() const { return fEntries.size(); }
  const std::vector<TPaymentCode>& Entries() const { return fEntries; }

private:
  double Sum(std::initializer_list<const char*> codes) const;
  std::vector<TPaymentCode> fEntries;
};

// One employee's entries and his seamen's days over the trips loaded.
struct TRankList {
  std::string Employee;
  int32_t SeamenDays = 0;
  TPaymentCodeList PaymentCodes;
};

// The employees loaded, in the order they were first met.
class TEmployeeList {
public:
  TRankList& Get(const std::string& employee);
  void Clear();
  std::vector<TRankList>& Items() { return fItems; }

private:
  std::vector<TRankList> fItems;
  std::unordered_map<std::string, size_t> fIndex;
};

class TFishingTripController {
public:
  explicit TFishingTripController(TzvDatabase* database);
  ~TFishingTripController();
  TFishingTripController(const TFishingTripController&) = delete;
  TFishingTripController& operator=(const TFishingTripController&) = delete;

  // Sums the trip's catch divisions, only the customer's when one is given. A trip that is not
  // stored raises "Veiðiferð með auðkennið <id> er ekki til".
  TzvCatchValues GetCatchValue(int32_t fishingTripId, const std::string& customer);
  // Counts the trip's crew (long form), and the aboard and sick members (short form).
  TzvFishermenCount GetFishermenCount(int32_t fishingTripId);
  void GetFishermenCount(int32_t fishingTripId, int& aboard, int& sick);
  // One full share and one sick member's share of the trip's catch, each raised by the trip's
  // extra factor (or the ship's when the trip has none). The full form takes the catch values
  // from the caller with singleDivLine, else reads all the trip's divisions into them, and gives
  // the percentage ranks' part of the division value too.
  void CalculateSailorPart(int32_t fishingTripId, double& sailorPart, double& sickSailorPart);
  void CalculateSailorPart(int32_t fishingTripId, double& sailorPart, double& sickSailorPart,
                           TzvCatchValues& catchValues, double& catchPercentagePart, bool singleDivLine);

  // The employee's days of the kind over his crew rows of the prepayment period (read on the
  // period's own rows, so that its cost does not grow with the other periods' crews).
  int32_t GetEmployeePrepayDayCount(const std::string& employee, int32_t fishingPrepayId,
                                    TPrFishingTripDaysType daysType);

  // ---- the payment codes of a crew member

  // The trip (or period) worked on from now: its date chooses the wage register; the share is
  // reset and the system payment codes are made sure to exist.
  void SetFishingTripDate(uint32_t fishingTripDate);
  // Inserts the fishermen's system codes 203-220 that are missing ("205" only while some rank takes
  // a percentage), all or nothing.
  void CheckAndCreatePaymentCodes();
  // Calculates the trip's shares into the controller.
  void LoadFishingTrip(int32_t fishingTripId);
  // The day field of the kind: of the employee's crew row on the trip (0 without one), summed over
  // the trips of a pay run (number -1: of the year), over a trip's crew, over a pay run's crews.
  int32_t GetEmployeeDayCount(const std::string& employee, int32_t fishingTripId, TPrFishingTripDaysType daysType);
  int32_t GetEmployeeDayCount(const std::string& employee, const std::string& payRunYear, int32_t payRunNumber,
                              TPrFishingTripDaysType daysType);
  int32_t GetDayCount(int32_t fishingTripId, TPrFishingTripDaysType daysType);
  int32_t GetDayCount(const std::string& payRunYear, int32_t payRunNumber, TPrFishingTripDaysType daysType);
  // The employee's registered days on the trip and his row's dates (all 0 when he is not aboard).
  int32_t GetRegisterDayCount(const std::string& employee, int32_t fishingTripId, uint32_t& dateFrom,
                              uint32_t& dateTo, uint32_t& unregisterDate);
  int32_t GetFishingTripDayCount(const std::string& employee, int32_t fishingTripId);
  // The sum of the trip's cost rows.
  double GetFishingTripCost(int32_t fishingTripId);
  // A monthly amount for the days: pro rata (settings 0 and 2), the whole month (1), else nothing.
  static double GetAmountByRatio(int32_t dayCount, int32_t hlutfallsVirkni, double amountPerMonth);
  static bool TrueIfHlutfall(int32_t hlutfallsVirkni);
  static double GetRegisterDaysRatio(int32_t dayCount);
  // Positions the database's wage-register table on the register in force on the trip date: the
  // first in force, or (with company setting 24965) the employee's own.
  void GetKaupSkra();
  void GetKaupSkra(const std::string& employee);
  double GetRefundFoodPerDay(const std::string& ship);
  double GetFoodBenefitsPerDay();
  std::string GetFoodPayCategory();
  // Whether the crew row the controller walks belongs to an active employee who is not absent.
  bool ValidEmployee();
  // Adds one crew member's entries of the trip (positioned and calculated by the caller) to the
  // employee list; with refreshMode his pay table's lines are left out.
  void LoadPaymentCodeList(const std::string& employee, const std::string& rank, bool refreshMode,
                           int32_t fishingTripId, const std::string& ship);
  // Adds one crew member's entries of a prepayment period: guaranteed wage and supplements.
  void LoadPrepayCodeList(const std::string& employee, const std::string& rank, int32_t fishingPrepayId,
                          const std::string& ship);
  TEmployeeList& EmployeeList() { return fEmployeeList; }

  // ---- pay runs

  // Settles the ship's checked trips whose harbour leave ends in the period into a new pay run: a
  // payment-info head per crew member. The count of heads written; 0 (nothing written) without
  // such a trip.
  int32_t CreatePayRun(const std::string& ship, const std::string& year, int32_t payRunNumber, uint32_t periodFrom,
                       uint32_t periodTo, uint32_t payDay, bool prePayMode);
  // Writes the employee's entries of the run's trips into the run.
  void AddEmployeeToPayRun(const std::string& year, int32_t payRunNumber, const std::string& employeeNumber);
  // Writes one employee's list into his head of the run (made when missing): the guaranteed wage
  // or the shares, whichever is higher; without refreshMode also his open deductions of the period
  // and the run's food and subscription lines.
  void CreatePaymentInfoForEmployee(const std::string& year, int32_t payRunNumber, const std::string& employeeNumber,
                                    int32_t seamenDays, uint32_t periodFrom, uint32_t periodTo, uint32_t payDay,
                                    const std::string& dim1, const TPaymentCodeList& paymentCodeList,
                                    bool refreshMode);
  // Spreads the run's food and subscription costs over its crews' days into "212" and "218" lines
  // of each head (of the employee's only, when one is given). The count of heads.
  int32_t AddFishingTripsCost(const std::string& payRunYear, int32_t payRunNumber, double totalFoodCost,
                              double totalVideoCost, double& foodPerDay, double& videoPerDay,
                              const std::string& employeeNumber);
  // Positions the controller's line table on the head's first line of the code (and rate, when not 0).
  bool FindPaymentInfoPaymentCode(int32_t paymentInfoHeadId, const std::string& paymentCode, double unitRate);
  // Tells the user, and answers true, when a trip of the open run was reopened for changes.
  bool RefreshIsPendingForPayRun(const std::string& year, int32_t payRunNumber);
  // Zeroes the run's trip-generated lines.
  void PreparePayrunRefresh(const std::string& year, int32_t payRunNumber);
  // Redoes the run's trip-generated lines from its trips (all of them checked) in place.
  void RefreshPayRun(const std::string& year, int32_t payRunNumber);
  // Pays a prepayment period's crew their guaranteed wage and supplements in a new pay run; a period
  // already paid is refused. The count of heads written.
  int32_t CreatePrepayPayRun(int32_t prepayId, const std::string& year, int32_t payRunNumber, uint32_t periodFrom,
                             uint32_t periodTo, uint32_t payDay);

private:
  // Holds the run's year and number until the caller's transaction ends; raises, in words, when a
  // run of that number is stored.
  void HoldNewPayRun(const std::string& year, int32_t payRunNumber);
  // Positions the controller's trips table on the trip; raises when it is not stored.
  void FindTrip(int32_t fishingTripId);
  TzvDefaultDatabase& Db();
  void OpenSettlementTables();
  // Adds to the employee's entry of the code (made when missing) as told; see the .cpp.
  void AddEntry(const std::string& employee, const std::string& code, double amount, double units, double rate,
                bool addAmount, bool addUnits, bool addRate, bool forced);
  // The wage register chosen and read for the rank and ship into fKaupSkraRec.
  void ReadKaupSkra(const std::string& employee, const std::string& rank, const std::string& ship, bool own);
  // The entries every crew member earns by days: clothes, seniority, black oil, engine size, food,
  // accident insurance and steady pay.
  void AddDayEntries(const std::string& employee, int32_t registeredDays, int32_t foodDays, int32_t refundFoodDays,
                     double seniority);
  // Inserts the run (kind, description) and answers its Dim1.
  std::string InsertPayRun(int32_t type, const std::string& description, const std::string& ship,
                           const std::string& year, int32_t payRunNumber, uint32_t periodFrom, uint32_t periodTo,
                           uint32_t payDay);
  int32_t WriteEmployeeList(const std::string& year, int32_t payRunNumber, uint32_t periodFrom, uint32_t periodTo,
                            uint32_t payDay, const std::string& dim1, bool refreshMode);
  // The run's trip ids on the pay-run index.
  std::vector<int32_t> PayRunTrips(const std::string& year, int32_t payRunNumber);
  // Positions the controller's trips table on the trip of a run and makes it the one worked on,
  // its shares calculated when asked.
  void StartTrip(int32_t fishingTripId, bool calculate);
  // Loads the crew rows of the trip (of one employee when given) that pass ValidEmployee.
  void LoadTripCrew(int32_t fishingTripId, const std::string& employee, bool refreshMode, const std::string& ship);
  void WriteCostLine(const std::string& employee, const std::string& code, double units, double rate);
  void AddDeductions(const std::string& year, int32_t payRunNumber, const std::string& employee, uint32_t periodFrom,
                     uint32_t periodTo);

  TzvDatabase* fDatabase;
  std::unique_ptr<_TTablePrFishingTrips> fTrips;
  std::unique_ptr<_TTablePrShips> fShips;
  std::unique_ptr<_TTablePRFishermenRanks> fRanks;
  std::unique_ptr<_TTablePrCrew> fCrew;
  std::unique_ptr<_TTablePrCatchDivision> fDivisions;
  std::unique_ptr<_TTablePrCrewPp> fCrewPp;  // made on first use
  // The settlement's own tables, made on first use.
  std::unique_ptr<_TTablePrCrew> fCrewWalk;
  std::unique_ptr<_TTablePrFishingTrPp> fPrepay;
  std::unique_ptr<_TTablePrFishingTripCost> fCosts;
  std::unique_ptr<_TTablePrPayRun> fPayRuns;
  std::unique_ptr<_TTablePrPaymentInfoHead> fHeads;
  std::unique_ptr<_TTablePrPaymentInfoLine> fLines;
  std::unique_ptr<_TTablePrDeduction> fDeductions;
  std::unique_ptr<_TTablePrGeneralPaymentCode> fPaymentCodes;

  std::string fYear;
  uint32_t fFishingTripDate = 0;
  double fSailorPart = 0;
  double fSickSailorPart = 0;
  int32_t fDivisionValueTrip = 0;  // the trip whose division value is held
  double fDivisionValue = 0;
  std::shared_ptr<TKaupSkraRec> fKaupSkraRec;
  int32_t fPaySetting[7] = {};  // the register's pro-rata settings, read with it
  std::string fClothingPayCategory;
  std::string fFoodPayCategory;
  // The crew count of the trip last counted for the double line.
  int32_t fAboardTrip = 0;
  int fAboard = 0;
  // The food and subscription days of the run being written, summed once per operation.
  struct TzvRunDays {
    std::string Year;
    int32_t Number = 0;
    bool Valid = false;
    int32_t FoodDays = 0;
    int32_t VideoDays = 0;
    std::map<std::string, std::pair<int32_t, int32_t>> Employees;  // food and video days
  };
  std::unique_ptr<TzvRunDays> fRunDays;
  const TzvRunDays& RunDays(const std::string& year, int32_t payRunNumber);
  // Empties what one pay-run operation gathers, so that nothing of an earlier one is paid again.
  void StartOperation();
  int32_t AddFishingTripsCostOfRun(const std::string& payRunYear, int32_t payRunNumber, double totalFoodCost,
                                   double totalVideoCost, double& foodPerDay, double& videoPerDay,
                                   const std::string& employeeNumber);
  bool fTripGenerated = true;
  std::string fShip;
  TEmployeeList fEmployeeList;
};

}  // namespace zv
