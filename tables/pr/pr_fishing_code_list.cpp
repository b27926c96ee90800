// The payment codes a crew member earns: the wage register in force, the system codes, the day
// counts, and the list of codes with amounts built for each crew member of a trip or a prepayment
// period.
#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_kaupskra_controller.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_pay_tables.h"
#include "tables/pr/pr_payment_codes.h"
#include "tables/pr/pr_prepayment_crew.h"
#include "tables/pr/pr_prepayment_periods.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

// The register's pro-rata settings, in the order of fPaySetting.
enum : int { kSetGuarantee, kSetClothing, kSetSeniority, kSetBlackOil, kSetEngine, kSetAccident, kSetSteady };
// Indexed by the enum above and read by the loop of 7 in ReadKaupSkra. A new setting needs its
// enum value, its name at the same place here, and the loop and fPaySetting widened.
constexpr const char* kPaySettingFields[] = {
    "KauptryggingHlutfallsVirkni", "ClothingCostHlutfallsVirkni", "StarfsaldurHlutfallsVirkni",
    "BlackOilHlutfallsVirkni",     "EngineSizeHlutfallsVirkni",   "YmsarGreidslur5HlutfallsVirkni",
    "SteadyPayHlutfallsVirkni"};

// Indexed by TPrFishingTripDaysType, so the order must follow that type. LoadPaymentCodeList
// copies all six into an array with the same indexes.
constexpr const char* kDayFields[] = {"RegisteredDays", "VideoDays",      "OtherDays",
                                      "FoodDays",       "RefundFoodDays", "SeamenDays"};

// What a system code is created with. CheckAndCreatePaymentCodes writes the three numbers to the
// code's enter type, payment type and group unchanged.
struct SystemCode {
  const char* Code;
  const char* Text;
  int32_t EnterType, Type, Group;
};
// Used only to create codes that are missing, so a changed text here does not reach a code already
// in the table.
constexpr SystemCode kSystemCodes[] = {
    {"203", "Hásetahlutur", 2, 0, 1},
    {"204", "Aukahlutur", 2, 0, 1},
    {"205", "Prósentuhlutur uppsjávarskipstj", 2, 0, 1},
    {"206", "Kauptrygging", 2, 0, 1},
    {"207", "Fyrirfram gr. kauptrygging", 2, 1, 0},
    {"208", "Fatapeningar", 2, 0, 0},
    {"209", "Starfsaldursálag", 2, 0, 1},
    {"210", "Einstakir róðrar", 1, 0, 1},
    {"211", "Svartolíuálag", 2, 0, 1},
    {"212", "Fæði", 1, 1, 0},
    {"213", "Endurgreitt fæði", 1, 0, 0},
    {"214", "Slysatrygging", 2, 1, 0},
    {"215", "Tvöföld lína", 2, 0, 1},
    {"216", "Fast kaup", 2, 0, 1},
    {"217", "Aukaþókn. fyrir vélarstærð", 2, 0, 1},
    {"218", "Áskriftir", 1, 1, 0},
    {"219", "Hásetahlutur veikra", 2, 0, 1},
    {"220", "Aukahlutur veikra", 2, 0, 1},
};

// The codes a pay table may not bring into a fishing settlement: the settlement computes them.
bool SettledCode(const std::string& code) {
  // The match is on the exact text; the caller passes the code through BOff first.
  for (const char* c : {"203", "204", "206", "208", "209", "211", "217", "212", "213", "214", "216"})
    if (code == c) return true;
  return false;
}

bool InForce(TzvTable& k, uint32_t date) {
  // Both end days count and a ValidTo of 0 is open-ended: a register valid from 1 January to 31
  // March is in force on 31 March and not on 1 April.
  const uint32_t from = k.FieldByNameZv("ValidFrom")->AsDate();
  const uint32_t to = k.FieldByNameZv("ValidTo")->AsDate();
  return k.FieldByNameZv("Active")->AsBoolean() && from <= date && (to == 0 || to >= date);
}

}  // namespace

// ==== the lists

TPaymentCode& TPaymentCodeList::AddPaymentCode(TPaymentCode paymentCode) {
  // The reference returned is to the entry inside the list. A later insertion may move the
  // entries, so use it before the list changes again.
  fEntries.push_back(std::move(paymentCode));
  return fEntries.back();
}

TPaymentCode& TPaymentCodeList::AddPaymentCode(const std::string& paymentCode, const std::string& rank, double amount,
                                               double units) {
  // Only code, rank, amount and units are filled; the employee, ship, rate and register data keep
  // the defaults of a new entry.
  TPaymentCode entry;
  entry.Code = paymentCode;
  entry.Rank = rank;
  entry.Amount = amount;
  entry.Units = units;
  return AddPaymentCode(std::move(entry));
}

TPaymentCode* TPaymentCodeList::GetPaymentCode(const std::string& paymentCode, const std::string& employee,
                                               const std::string& rank) {
  // A rate of 0 means that entries of whatever rate match.
  return GetPaymentCode(paymentCode, employee, 0, rank);
}

TPaymentCode* TPaymentCodeList::GetPaymentCode(const std::string& paymentCode, const std::string& employee,
                                               double unitRate, const std::string& rank) {
  // Returns the first match in list order. Rates are compared by their difference within a
  // tolerance, as they are floating-point: a search with 150 passes over an entry at 160, and a
  // search with 0 takes either.
  for (TPaymentCode& e : fEntries)
    if (StringMin(e.Code, paymentCode) == 0 && StringMin(e.Employee, employee) == 0 &&
        StringMin(e.Rank, rank) == 0 && (unitRate == 0 || IsZeroEx(e.UnitRate - unitRate, kPRFishingZeroPower)))
      return &e;
  return nullptr;
}

void TPaymentCodeList::InsertPaymentCode(int32_t index, TPaymentCode paymentCode) {
  // An index equal to the size is allowed and appends: in a list of 3, index 3 is accepted and 4
  // refused.
  if (index < 0 || static_cast<size_t>(index) > fEntries.size())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  fEntries.insert(fEntries.begin() + index, std::move(paymentCode));
}

TPaymentCode& TPaymentCodeList::GetPaymentCode(int32_t index) {
  // Here the index must name an existing entry, so in a list of 3 the last one accepted is 2.
  if (index < 0 || static_cast<size_t>(index) >= fEntries.size())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  return fEntries[static_cast<size_t>(index)];
}

// Goes through the checked lookup, so a bad index throws and nothing is overwritten.
void TPaymentCodeList::SetPaymentCode(int32_t index, TPaymentCode value) { GetPaymentCode(index) = std::move(value); }

// Adds amounts only; units times rate are not worked out here. With no matching entry the sum is
// 0.
double TPaymentCodeList::Sum(std::initializer_list<const char*> codes) const {
  double sum = 0;
  for (const TPaymentCode& e : fEntries)
    for (const char* c : codes)
      if (e.Code == c) sum += e.Amount;
  return sum;
}

double TPaymentCodeList::GetKauptrygging() const { return Sum({"206"}); }
double TPaymentCodeList::GetSailorPart() const { return Sum({"203"}); }
// The ordinary share and extra share, the same two for the sick, and the percentage share.
double TPaymentCodeList::GetTotalSailorPart() const { return Sum({"203", "204", "219", "220", "205"}); }

TRankList& TEmployeeList::Get(const std::string& employee) {
  // The map holds a position in fItems, not a pointer, so it stays right as the list grows. The
  // third new employee gets position 2; a known one keeps his, and nothing is added.
  auto [it, added] = fIndex.try_emplace(employee, fItems.size());
  if (added) {
    fItems.emplace_back();
    fItems.back().Employee = employee;
  }
  return fItems[it->second];
}

void TEmployeeList::Clear() {
  // List and index must be emptied together, or an old position would point past the end of the
  // list.
  fItems.clear();
  fIndex.clear();
}

// ==== the controller's calculating half

TzvDefaultDatabase& TFishingTripController::Db() {
  // A missing database and one of another kind both come out as null here and are refused with the
  // same words.
  auto* db = dynamic_cast<TzvDefaultDatabase*>(fDatabase);
  if (db == nullptr) throw Exception("Aflahlutauppgjör þarf gagnagrunn fyrirtækis.");
  return *db;
}

void TFishingTripController::OpenSettlementTables() {
  // fHeads stands for the whole set: once it is there, the tables are taken as open and later
  // calls return at once.
  if (fHeads) return;
  auto open = [this](auto& table) {
    using T = typename std::remove_reference_t<decltype(table)>::element_type;
    // The table class is taken from the pointer's own type, so one lambda opens members of
    // different classes.
    table = std::make_unique<T>(fDatabase);
    table->DoNotCalcFields = true;
    table->Open();
  };
  open(fCrewWalk);
  open(fPrepay);
  open(fCosts);
  open(fPayRuns);
  open(fDeductions);
  open(fPaymentCodes);
  open(fHeads);
  open(fLines);
  // Ties the lines to the current head, so both tables must exist by now.
  fLines->ActiveMaster(fHeads.get());
  // The period's crew table may already have been made elsewhere; then that one is kept.
  if (!fCrewPp) open(fCrewPp);
}

void TFishingTripController::SetFishingTripDate(uint32_t fishingTripDate) {
  fYear = std::to_string(DateYear(fishingTripDate));
  // The date decides which wage register is in force, so it must be set before a code list is
  // loaded.
  fFishingTripDate = fishingTripDate;
  // Drops the share of an earlier trip; LoadFishingTrip sets it for the next one.
  fSailorPart = 0;
  CheckAndCreatePaymentCodes();
}

void TFishingTripController::CheckAndCreatePaymentCodes() {
  OpenSettlementTables();
  bool percentageRank = false;
  {
    // Puts the ranks table back as it was once the scan is over; the scan stops after the first
    // rank that earns a percentage of the catch.
    TzvTableState state(*fRanks);
    for (fRanks->First(); !fRanks->Eof() && !percentageRank; fRanks->Next())
      percentageRank = fRanks->Obj().CatchPartType->AsInteger() == kCatchPartPercentage &&
                       !IsZeroEx(fRanks->Obj().CatchPercentage->AsFloat(), kPRFishingZeroPower);
  }
  // The codes are created in one transaction, so a failure part way does not leave only some of
  // them.
  RunInTransaction(fDatabase, [&] {
    _TTablePrGeneralPaymentCode& codes = *fPaymentCodes;
    codes.SetIndexNumber(kPrPaymentCodeByCode);
    for (const SystemCode& c : kSystemCodes) {
      // Compared as text through string_view, since comparing the pointers would compare
      // addresses. The percentage code is made only when some rank uses it.
      if (std::string_view(c.Code) == "205" && !percentageRank) continue;
      // A look without the lock: when the codes are already there, no lock is taken.
      if (codes.Findkey({Variant(std::string(c.Code))})) continue;
      // Two stations starting a settlement at once both miss the code: the code is made under a
      // lock of its value, held to the commit, and looked for again there; the second station
      // waits for the first one's commit and finds the code made.
      const TKeyValueHold made(codes, c.Code);
      if (codes.Findkey({Variant(std::string(c.Code))})) continue;
      codes.Insert();
      PrGeneralPaymentCodeObject& o = codes.Obj();
      o.Code->SetAsString(c.Code);
      o.Description->SetAsString(c.Text);
      o.EnterType->SetAsInteger(c.EnterType);
      o.PaymentCodeType->SetAsInteger(c.Type);
      o.PaymentGroupType->SetAsInteger(c.Group);
      o.SystemCode->SetAsBoolean(true);
      // Earnings go into the tax, pension, union and leave bases by default; a deduction leaves
      // all five flags unset.
      if (c.Type != _cbPrDeduction)
        for (TzvField* f : {o.CalculateIncomeTax, o.CalculateGovernmentTax, o.CalculatePensionFund,
                            o.CalculateLabourUnion, o.CalculateLeave})
          f->SetAsBoolean(true);
      codes.Post();
    }
  });
}

// Works out the trip's shares for healthy and sick. The division value is kept with the trip's id,
// so LoadPaymentCodeList can tell whether it still applies; the percentage part is not used here.
void TFishingTripController::LoadFishingTrip(int32_t fishingTripId) {
  TzvCatchValues values;
  double percentagePart = 0;
  CalculateSailorPart(fishingTripId, fSailorPart, fSickSailorPart, values, percentagePart, false);
  fDivisionValueTrip = fishingTripId;
  fDivisionValue = values.DivisionValue;
}

int32_t TFishingTripController::GetEmployeeDayCount(const std::string& employee, int32_t fishingTripId,
                                                    TPrFishingTripDaysType daysType) {
  // Restores the index and position of the crew table on return, so the count can be asked while a
  // caller is walking that table.
  TzvTableState state(*fCrew);
  state.Index(kPrCrewByEmployeeTrip);
  if (!fCrew->Findkey({Variant(employee), Variant(fishingTripId)})) return 0;
  return fCrew->FieldByNameZv(kDayFields[daysType])->AsInteger();
}

int32_t TFishingTripController::GetEmployeeDayCount(const std::string& employee, const std::string& payRunYear,
                                                    int32_t payRunNumber, TPrFishingTripDaysType daysType) {
  int32_t sum = 0;
  // Trips of the pay run he was not on add 0: 12 days on one, none on the next and 9 on a third
  // give 21.
  for (int32_t trip : PayRunTrips(payRunYear, payRunNumber)) sum += GetEmployeeDayCount(employee, trip, daysType);
  return sum;
}

int32_t TFishingTripController::GetDayCount(int32_t fishingTripId, TPrFishingTripDaysType daysType) {
  TzvTableState state(*fCrew);
  state.Index(kPrDetailByMaster).Range({Variant(fishingTripId)}, {Variant(fishingTripId)});
  // The field is looked up once and then reads whichever row the table stands on.
  TzvField* days = fCrew->FieldByNameZv(kDayFields[daysType]);
  int32_t sum = 0;
  for (fCrew->First(); !fCrew->Eof(); fCrew->Next()) sum += days->AsInteger();
  return sum;
}

int32_t TFishingTripController::GetDayCount(const std::string& payRunYear, int32_t payRunNumber,
                                            TPrFishingTripDaysType daysType) {
  int32_t sum = 0;
  for (int32_t trip : PayRunTrips(payRunYear, payRunNumber)) sum += GetDayCount(trip, daysType);
  return sum;
}

int32_t TFishingTripController::GetRegisterDayCount(const std::string& employee, int32_t fishingTripId,
                                                    uint32_t& dateFrom, uint32_t& dateTo, uint32_t& unregisterDate) {
  // Cleared first, so a fisherman who is not on the trip gives zeros and not the caller's earlier
  // dates.
  dateFrom = dateTo = unregisterDate = 0;
  TzvTableState state(*fCrew);
  state.Index(kPrCrewByEmployeeTrip);
  if (!fCrew->Findkey({Variant(employee), Variant(fishingTripId)})) return 0;
  PRCrewObject& c = fCrew->Obj();
  dateFrom = c.DateFrom->AsDate();
  dateTo = c.DateTo->AsDate();
  unregisterDate = c.UnregisterDate->AsDate();
  return c.RegisteredDays->AsInteger();
}

int32_t TFishingTripController::GetFishingTripDayCount(const std::string& employee, int32_t fishingTripId) {
  uint32_t from = 0, to = 0, unregister = 0;
  return GetRegisterDayCount(employee, fishingTripId, from, to, unregister);
}

double TFishingTripController::GetFishingTripCost(int32_t fishingTripId) {
  // The costs table is opened on demand, so this may be called before any trip date is set.
  OpenSettlementTables();
  TzvTableState state(*fCosts);
  state.Index(kPrDetailByMaster).Range({Variant(fishingTripId)}, {Variant(fishingTripId)});
  double sum = 0;
  for (fCosts->First(); !fCosts->Eof(); fCosts->Next()) sum += fCosts->Obj().Amount->AsFloat();
  return sum;
}

double TFishingTripController::GetAmountByRatio(int32_t dayCount, int32_t hlutfallsVirkni, double amountPerMonth) {
  // A month counts as 30 days: 12 days of 300000 a month give 12 * 300000 / 30 = 120000. Setting 1
  // pays the full monthly amount even for 0 days, and a setting other than 0, 1 or 2 pays nothing.
  if (TrueIfHlutfall(hlutfallsVirkni)) return dayCount == 0 ? 0 : dayCount * amountPerMonth / 30;
  return hlutfallsVirkni == 1 ? amountPerMonth : 0;
}

bool TFishingTripController::TrueIfHlutfall(int32_t hlutfallsVirkni) {
  return hlutfallsVirkni == 0 || hlutfallsVirkni == 2;
}

// Divides by 30.0 to keep the fraction: 15 days are 0.5, where whole-number division would give 0.
double TFishingTripController::GetRegisterDaysRatio(int32_t dayCount) { return dayCount / 30.0; }

// Answers by position: the shared register table is left on the row in force and callers read
// their fields from there, so read them before anything else moves that table.
void TFishingTripController::GetKaupSkra() {
  TzvTable& k = Db().SharedTable(IDTABLEPRKAUPSKRA);
  // The table is shared, so a range left on it by other code would hide registers from the walk.
  k.CancelRange();
  k.SetIndexNumber(kPrKaupSkraInForceOrder);
  for (k.First(); !k.Eof(); k.Next())
    if (InForce(k, fFishingTripDate)) return;
  throw Exception(zvFormatString("Finn ekki kaupskrá í gildi fyrir dagsetninguna %s", {FormattedDate(fFishingTripDate)},
                                 3027493));
}

void TFishingTripController::GetKaupSkra(const std::string& employee) {
  TzvDefaultDatabase& db = Db();
  std::string name;
  GeEmployeeExists(db, employee, true, &name);
  const std::string registerId = BOff(db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("KaupskraId")->AsString());
  // With registers chosen by employee, a blank id is refused and not replaced by the general
  // register.
  if (registerId.empty())
    throw Exception(zvFormatString("Reiturinn \"Auðkenni kaupskrár\" er óútfylltur hjá launþega: %s - %s",
                                   {employee, name}, 3045102));
  TzvTable& k = db.SharedTable(IDTABLEPRKAUPSKRA);
  k.CancelRange();
  k.SetIndexNumber(kPrKaupSkraInForceOrder);
  // The row must be in force on the trip date and carry the employee's register id; the first such
  // row in index order is taken.
  for (k.First(); !k.Eof(); k.Next())
    if (InForce(k, fFishingTripDate) && StringMin(BOff(k.FieldByNameZv("KaupskraId")->AsString()), registerId) == 0)
      return;
  throw Exception(zvFormatString(
      "Finn ekki kaupskrá í gildi fyrir dagsetningu: \"%s\" og auðkenni kaupskrár: \"%s\". %sLaunþegi: %s - %s",
      {FormattedDate(fFishingTripDate), registerId, "\n", employee, name}, 3045103));
}

double TFishingTripController::GetRefundFoodPerDay(const std::string& ship) {
  // Must come first, as the amount is worked out from the row this leaves the shared table on.
  GetKaupSkra();
  auto& k = static_cast<_TTablePrKaupSkra&>(Db().SharedTable(IDTABLEPRKAUPSKRA));
  return TPrKaupSkraController::GetRefundFoodAmount(Db(), ship, k.Obj());
}

double TFishingTripController::GetFoodBenefitsPerDay() {
  GetKaupSkra();
  return Db().SharedTable(IDTABLEPRKAUPSKRA).FieldByNameZv("FoodBenefitsPerDay")->AsFloat();
}

std::string TFishingTripController::GetFoodPayCategory() {
  GetKaupSkra();
  return BOff(Db().SharedTable(IDTABLEPRKAUPSKRA).FieldByNameZv("FoodPayCategory")->AsString());
}

// Judges the row fCrewWalk stands on: the employee must be active in the register of employees and
// not marked absent from this trip.
bool TFishingTripController::ValidEmployee() {
  const std::string employee = fCrewWalk->Obj().Employee->AsString();
  GeEmployeeExists(Db(), employee, true);
  return Db().SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("Status")->AsInteger() == _cbPrActive &&
         fCrewWalk->Obj().CrewStatus->AsInteger() != kCrewAbsent;
}

void TFishingTripController::ReadKaupSkra(const std::string& employee, const std::string& rank,
                                          const std::string& ship, bool own) {
  TzvDefaultDatabase& db = Db();
  // The employee's own register is used only when the caller asks for it and the company works
  // with several; otherwise the general one in force applies.
  if (own && PrMultiFishingKaupskrarVisible(db))
    GetKaupSkra(employee);
  else
    GetKaupSkra();
  auto& k = static_cast<_TTablePrKaupSkra&>(db.SharedTable(IDTABLEPRKAUPSKRA));
  for (int i = 0; i < 7; ++i) fPaySetting[i] = k.FieldByNameZv(kPaySettingFields[i])->AsInteger();
  fClothingPayCategory = BOff(k.Obj().ClothingPayCategory->AsString());
  fFoodPayCategory = BOff(k.Obj().FoodPayCategory->AsString());
  // A new record each time, because entries already made share the earlier one; filling that again
  // would change their data.
  auto rec = std::make_shared<TKaupSkraRec>();
  TPrKaupSkraController::GetKaupSkraData(db, rank, ship, *rec, k.Obj());
  rec->Employee = employee;
  fKaupSkraRec = std::move(rec);
}

// Adds to the employee's entry of the code: the amount, units and rate each added or set. An
// entry of no amount is dropped unless it has both units and a rate, or is forced (the pay
// table's lines are). Codes must exist.
void TFishingTripController::AddEntry(const std::string& employee, const std::string& code, double amount,
                                      double units, double rate, bool addAmount, bool addUnits, bool addRate,
                                      bool forced) {
  // An amount of 0 with 5 units at a rate of 1800 is kept; with 5 units and no rate it is dropped,
  // before the code is even looked up.
  if (IsZeroEx(amount, kPRFishingZeroPower) && !(NotZero(units) && NotZero(rate)) && !forced) return;
  if (!PrGeneralPaymentCodeExists(Db(), code, false))
    throw Exception(zvFormatString("Launaliður \"%s\" er ekki til", {code}, 3027404));
  TPaymentCodeList& list = fEmployeeList.Get(employee).PaymentCodes;
  // No rate and a blank rank are given, so each employee has one entry of a code however the rate
  // changes.
  TPaymentCode* entry = list.GetPaymentCode(code, employee, "");
  if (entry == nullptr) {
    TPaymentCode made;
    made.Code = code;
    made.Employee = employee;
    made.Ship = fShip;
    made.EntryIsFishingTripGenerated = fTripGenerated;
    made.KaupSkraRec = fKaupSkraRec;
    entry = &list.AddPaymentCode(std::move(made));
  }
  // With 100000 in the entry and 60000 coming in, adding gives 160000 and setting gives 60000.
  // Units and rate follow their own flags.
  entry->Amount = addAmount ? entry->Amount + amount : amount;
  entry->Units = addUnits ? entry->Units + units : units;
  entry->UnitRate = addRate ? entry->UnitRate + rate : rate;
}

void TFishingTripController::AddDayEntries(const std::string& employee, int32_t registeredDays, int32_t foodDays,
                                           int32_t refundFoodDays, double seniority) {
  // Needs ReadKaupSkra to have run for this employee, as the rates, settings and pay categories
  // all come from it.
  const TKaupSkraRec& rec = *fKaupSkraRec;
  // A monthly amount is paid once however many trips there are; a pro-rata one adds up.
  auto byDays = [&](const char* code, int setting, double amountPerMonth) {
    const int32_t s = fPaySetting[setting];
    // A pro-rata setting also switches adding on: trips of 12 and 9 days add up to 21 days' worth,
    // while a full monthly amount is set again to the same figure.
    AddEntry(employee, code, GetAmountByRatio(registeredDays, s, amountPerMonth), 0, 0, TrueIfHlutfall(s), true,
             true, false);
  };
  if (fClothingPayCategory == "0") byDays("208", kSetClothing, rec.SailorClothesAmount);
  byDays("209", kSetSeniority, seniority);
  byDays("211", kSetBlackOil, rec.BlackOilExtraAmount);
  byDays("217", kSetEngine, rec.EngineSizeExtraAmount);
  // Food is entered as units at a daily rate with no amount. Units add up over the trips while the
  // rate is set, not added: 12 and 9 days give 21 units at one day's rate. A category other than
  // "0" or "1" gives no food entry.
  if (fFoodPayCategory == "0")
    AddEntry(employee, "213", 0, refundFoodDays, rec.RefundFoodAmount, true, true, false, false);
  else if (fFoodPayCategory == "1")
    AddEntry(employee, "145", 0, foodDays, rec.FoodBenefitsPerDay, true, true, false, false);
  byDays("214", kSetAccident, rec.SlysatryggingAmount);
  byDays("216", kSetSteady, rec.SteadyPayAmount);
}

// Adds one trip's earnings to the crew member's list, so calls for several trips build up one
// list. The trip date and LoadFishingTrip come first, since the register in force and the two
// shares are taken from them.
void TFishingTripController::LoadPaymentCodeList(const std::string& employee, const std::string& rank,
                                                 bool refreshMode, int32_t fishingTripId, const std::string& ship) {
  TzvDefaultDatabase& db = Db();
  // Ship and origin are read by AddEntry when it makes an entry, so they must be set before the
  // first one.
  fShip = ship;
  fTripGenerated = true;
  ReadKaupSkra(employee, rank, ship, true);
  const TKaupSkraRec& rec = *fKaupSkraRec;

  PRCrewExists(db, fishingTripId, employee, true);
  TzvTable& crew = db.SharedTable(IDTABLEPRCREW);
  const int32_t status = crew.FieldByNameZv("CrewStatus")->AsInteger();
  // Copied out at once, because the lookups that follow work on shared tables too.
  int32_t days[6];
  for (int i = 0; i < 6; ++i) days[i] = crew.FieldByNameZv(kDayFields[i])->AsInteger();
  PrFishermanRankExists(db, rank, true);
  TzvTable& ranks = db.SharedTable(IDTABLEPRFISHERMENRANKS);
  const int32_t catchPartType = ranks.FieldByNameZv("CatchPartType")->AsInteger();
  const double catchPercentage = ranks.FieldByNameZv("CatchPercentage")->AsFloat();
  PrFishingTripExists(db, fishingTripId, true);
  TzvTable& trip = db.SharedTable(IDTABLEPRFISHINGTRIPS);
  const bool doubleLine = trip.FieldByNameZv("DoubleLine")->AsBoolean();
  // The division value is read on the controller's own trip: both must be the one trip.
  FindTrip(fishingTripId);
  if (trip.FieldByNameZv("TripNumber")->AsInteger() != fTrips->Obj().TripNumber->AsInteger())
    throw Exception("Skrár veiðiferða í aflahlutauppgjörinu standa á sitt hvorri veiðiferðinni.");
  GeEmployeeExists(db, employee, true);
  const int32_t years = PrEmployeeWorkPeriodInYears(db, employee);
  // Three years or more give the third amount, exactly two years the second, and less than that
  // nothing.
  const double seniority = years > 2 ? rec.StarfsaldursAlagAmount3 : years == 2 ? rec.StarfsaldursAlagAmount2 : 0;
  // The head count is kept for the trip, so it is not counted again for each crew member; the
  // number of sick is not used here.
  if (fAboardTrip != fishingTripId) {
    int sick = 0;
    GetFishermenCount(fishingTripId, fAboard, sick);
    fAboardTrip = fishingTripId;
  }

  double share = fSailorPart;
  const char* shareCode = "203";
  const char* extraCode = "204";
  double guarantee = GetAmountByRatio(days[_RegisteredDays], fPaySetting[kSetGuarantee], rec.KauptryggingAmount);
  // A sick member has his span in the other days, so his guarantee is measured by those, and his
  // shares go under codes of their own.
  if (status == kCrewSick) {
    share = fSickSailorPart;
    shareCode = "219";
    extraCode = "220";
    guarantee = GetAmountByRatio(days[_OtherDays], fPaySetting[kSetGuarantee], rec.KauptryggingAmount);
  }
  double percentageShare = 0;
  // Paid from the catch itself: 5 percent of a division value of 2000000 is 100000. The ordinary
  // share becomes 0, and with it the extra share worked out below, so AddEntry drops both.
  if (catchPartType == kCatchPartPercentage) {
    // Worked out again only when the kept value belongs to another trip.
    if (fDivisionValueTrip != fishingTripId) {
      fDivisionValue = GetCatchValue(fishingTripId, {}).DivisionValue;
      fDivisionValueTrip = fishingTripId;
    }
    percentageShare = catchPercentage * fDivisionValue / 100;
    share = 0;
  }
  const double extra = share * rec.SailorPartUnits;
  fEmployeeList.Get(employee).SeamenDays += days[_SeamenDays];

  AddEntry(employee, shareCode, share, 0, 0, true, true, true, false);
  AddEntry(employee, extraCode, extra, 0, 0, true, true, true, false);
  AddEntry(employee, "205", percentageShare, 0, 0, true, true, true, false);
  // A substitute earns his shares but no guarantee.
  if (status != kCrewSubstitute) AddEntry(employee, "206", guarantee, 0, 0, true, true, true, false);
  AddDayEntries(employee, days[_RegisteredDays], days[_FoodDays], days[_RefundFoodDays], seniority);
  // One amount for the trip, split evenly among those aboard: 90000 over 6 is 15000 each. With
  // nobody aboard the test avoids a division by zero.
  if (doubleLine && fAboard != 0)
    AddEntry(employee, "215", rec.ExtraForDoubleLine / fAboard, 0, 0, true, true, true, false);

  // A refresh works out the computed codes only and leaves out the pay table's lines.
  if (refreshMode) return;
  const std::string payTable = BOff(db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("SalaryCode")->AsString());
  if (payTable.empty() || !PrPayTableHeadExists(db, payTable, false)) return;
  const int32_t headId = db.SharedTable(IDTABLEPRPAYTABLEHEAD).FieldByNameZv("RecordId")->AsInteger();
  struct Line {
    std::string Code;
    double Amount, Rate;
  };
  // The lines are copied first, so the walk of the shared table is finished and its state restored
  // before AddEntry does its own lookups.
  std::vector<Line> lines;
  {
    TzvTable& payLines = db.SharedTable(&k_TTablePrPayTableLineClass);
    TzvTableState state(payLines);
    state.Index(_TTablePrPayTableLine::kByHeadIdSequenceNumber).Range({Variant(headId)}, {Variant(headId)});
    for (payLines.First(); !payLines.Eof(); payLines.Next()) {
      const std::string code = BOff(payLines.FieldByNameZv("GeneralPaymentCode")->AsString());
      if (!SettledCode(code))
        lines.push_back({code, payLines.FieldByNameZv("Amount")->AsFloat(), payLines.FieldByNameZv("UnitRate")->AsFloat()});
    }
  }
  // Entries made from the pay table are marked as not generated by the trip; the flag goes back to
  // true after them.
  fTripGenerated = false;
  // Amounts and rates are set, not added, so a second trip does not double the fixed lines. They
  // are forced in, so a line with no amount is kept as well.
  for (const Line& l : lines) AddEntry(employee, l.Code, l.Amount, 0, l.Rate, false, false, false, true);
  fTripGenerated = true;
}

// The prepayment counterpart of LoadPaymentCodeList: it uses the general register, pays no catch
// shares, takes no pay-table lines and marks its entries as not generated by a trip.
void TFishingTripController::LoadPrepayCodeList(const std::string& employee, const std::string& rank,
                                                int32_t fishingPrepayId, const std::string& ship) {
  TzvDefaultDatabase& db = Db();
  fShip = ship;
  fTripGenerated = false;
  ReadKaupSkra(employee, rank, ship, false);
  const TKaupSkraRec& rec = *fKaupSkraRec;
  GeEmployeeExists(db, employee, true);
  const int32_t years = PrEmployeeWorkPeriodInYears(db, employee);
  const double seniority = years > 2 ? rec.StarfsaldursAlagAmount3 : years == 2 ? rec.StarfsaldursAlagAmount2 : 0;
  // The day counts come from the period's crew rows instead of a trip's.
  const int32_t registered = GetEmployeePrepayDayCount(employee, fishingPrepayId, _RegisteredDays);
  const int32_t food = GetEmployeePrepayDayCount(employee, fishingPrepayId, _FoodDays);
  const int32_t refundFood = GetEmployeePrepayDayCount(employee, fishingPrepayId, _RefundFoodDays);
  // Every crew member of the period is paid the guarantee, whatever his status.
  AddEntry(employee, "206", GetAmountByRatio(registered, fPaySetting[kSetGuarantee], rec.KauptryggingAmount), 0, 0,
           true, true, true, false);
  // Added to his total, so the days of several periods build up.
  fEmployeeList.Get(employee).SeamenDays += GetEmployeePrepayDayCount(employee, fishingPrepayId, _SeamenDays);
  AddDayEntries(employee, registered, food, refundFood, seniority);
  // Sets the flag back to the value a trip's list starts from.
  fTripGenerated = true;
}

}  // namespace zv
