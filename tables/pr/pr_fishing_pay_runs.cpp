// The writing half of the fishing-trip controller: pay runs settled from checked trips and from
// prepayment periods, a crew member added to a run, a run redone after its trips were reopened,
// and the trips' food and subscription costs spread over the crew by days.
#include <cmath>
#include <map>
#include <optional>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/message_boxes.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/feature_switches.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_crew.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_kaupskra_controller.h"
#include "tables/pr/pr_pay_run_links.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_payment_codes.h"
#include "tables/pr/pr_prepayment_crew.h"
#include "tables/pr/pr_prepayment_periods.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

// Company setting 24856: the company pays its payroll through the bank's payment system.
constexpr int32_t kSettingPayWithIOBS = 24856;


namespace {

// The codes that are paid as shares and so compete with the guaranteed wage. Code "206" is left
// out on purpose of the rule in CreatePaymentInfoForEmployee, which treats it as the other side of
// the comparison. The match is on the exact text.
bool ShareCode(const std::string& code) {
  return code == "203" || code == "204" || code == "219" || code == "220" || code == "205";
}

// What a head and its lines take from the employee.
struct EmployeeData {
  // ReadEmployee fills these by position and all four are strings, so a changed order here would
  // swap values without a compile error.
  std::string Name, Dim2, Dim3, SalaryCode;
};

// The employee table is shared and any later lookup may move it, so the values are copied out at
// once instead of being read from the table when a line is written.
EmployeeData ReadEmployee(TzvDefaultDatabase& db, const std::string& employee) {
  GeEmployeeExists(db, employee, true);
  TzvTable& e = db.SharedTable(IDTABLEGEEMPLOYEES);
  return {e.FieldByNameZv("Name")->AsString(), e.FieldByNameZv("Dim2")->AsString(), e.FieldByNameZv("Dim3")->AsString(),
          BOff(e.FieldByNameZv("SalaryCode")->AsString())};
}

[[noreturn]] void ThrowTripMissing(int32_t id) {
  throw Exception(zvFormatString("Finn ekki veiðiferð með auðkennið %s", {std::to_string(id)}, 0));
}

}  // namespace

// Opens the tables and drops what an earlier operation left in the controller: the gathered
// payment codes, the trips its stored values belong to, and the day sums of a run. Without this, a
// second operation would pay the codes gathered by the first. It must not be called once codes are
// being gathered or written, because it empties fEmployeeList.
void TFishingTripController::StartOperation() {
  OpenSettlementTables();
  fEmployeeList.Clear();
  fAboardTrip = 0;
  fDivisionValueTrip = 0;
  if (fRunDays) fRunDays->Valid = false;
}

// Returns the record ids of the run's trips, or of all runs of the year when payRunNumber is -1.
// Callers loop over the ids and not over the table, because StartTrip moves the same trips table
// to another index and row.
std::vector<int32_t> TFishingTripController::PayRunTrips(const std::string& year, int32_t payRunNumber) {
  std::vector<int32_t> ids;
  TzvTableState state(*fTrips);
  if (payRunNumber == -1)
    state.Index(kPrTripByPayRun).Range({Variant(year)}, {Variant(year)});
  else
    state.Index(kPrTripByPayRun).Range({Variant(year), Variant(payRunNumber)}, {Variant(year), Variant(payRunNumber)});
  for (fTrips->First(); !fTrips->Eof(); fTrips->Next()) ids.push_back(fTrips->Obj().RecordId->AsInteger());
  return ids;
}

// Sums the food and subscription days of a run, in all and by employee, and keeps the result until
// StartOperation invalidates it or another run is asked for. WriteEmployeeList needs the sums once
// for each employee, so the trips are walked only the first time. The trips must already carry the
// run's number and year, or they are missing from the sums. The reference returned points at the
// kept copy, which the next run asked for overwrites.
const TFishingTripController::TzvRunDays& TFishingTripController::RunDays(const std::string& year,
                                                                         int32_t payRunNumber) {
  if (!fRunDays) fRunDays = std::make_unique<TzvRunDays>();
  TzvRunDays& d = *fRunDays;
  if (d.Valid && d.Year == year && d.Number == payRunNumber) return d;
  d = TzvRunDays{.Year = year, .Number = payRunNumber, .Valid = true, .FoodDays = 0, .VideoDays = 0, .Employees = {}};
  for (int32_t trip : PayRunTrips(year, payRunNumber)) {
    TzvTableState state(*fCrew);
    state.Index(kPrDetailByMaster).Range({Variant(trip)}, {Variant(trip)});
    PRCrewObject& c = fCrew->Obj();
    for (fCrew->First(); !fCrew->Eof(); fCrew->Next()) {
      // A first visit creates the entry with zero days, and further rows add to it: 5 food days on
      // one trip and 7 on another give 12. The key is the BOff form of the number, and lookups
      // must use the same form.
      auto& days = d.Employees[BOff(c.Employee->AsString())];
      days.first += c.FoodDays->AsInteger();
      days.second += c.VideoDays->AsInteger();
      d.FoodDays += c.FoodDays->AsInteger();
      d.VideoDays += c.VideoDays->AsInteger();
    }
  }
  return d;
}

// Refuses a run number already used in the year. The lock is on a text made of year and number,
// such as "2024-12" for run 12, because there is no row yet that could be locked. The search comes
// after the hold; done before it, two users could both find the number free. Needs a transaction
// of the caller's.
void TFishingTripController::HoldNewPayRun(const std::string& year, int32_t payRunNumber) {
  // Held to the end of the caller's transaction: of two users making one run number at once, the
  // second waits for the first and then finds its run.
  TKeyValueHold hold(*fPayRuns, year + "-" + std::to_string(payRunNumber));
  fPayRuns->SetIndexNumber(kPrPayRunByYearNumber);
  if (fPayRuns->Findkey({Variant(year), Variant(payRunNumber)}))
    throw Exception(
        zvFormatString("Launakeyrsla %s - %s er þegar til", {std::to_string(payRunNumber), year}, 0));
}

// Writes the head of a pay run and returns its Dim1, which the callers pass on to the employees'
// payment heads and, through these, to their lines. When Dim1 is in use, a ship without one stops
// the run before anything is inserted; when it is not, the returned text stays empty.
std::string TFishingTripController::InsertPayRun(int32_t type, const std::string& description,
                                                 const std::string& ship, const std::string& year,
                                                 int32_t payRunNumber, uint32_t periodFrom, uint32_t periodTo,
                                                 uint32_t payDay) {
  TzvDefaultDatabase& db = Db();
  std::string dim1;
  if (Dim1Visible(db)) {
    std::string name;
    // With false a missing ship is no error here: dim1 stays empty and the check below reports it,
    // with the name left blank.
    if (PrShipExists(db, ship, false)) {
      TzvTable& ships = db.SharedTable(IDTABLEPRSHIPS);
      name = ships.FieldByNameZv("Name")->AsString();
      dim1 = BOff(ships.FieldByNameZv("Dim1")->AsString());
    }
    if (dim1.empty())
      throw Exception(zvFormatString("Engin deild er skráð á skipið %s - %s", {ship, name}, 3029747));
  }
  _TTablePrPayRun& runs = *fPayRuns;
  runs.Insert();
  PrPayRunObject& r = runs.Obj();
  r.PayRunType->SetAsInteger(type);
  r.Number->SetAsInteger(payRunNumber);
  r.Year->SetAsString(year);
  r.Ship->SetAsString(ship);
  r.Description->SetAsString(description);
  r.Monthly->SetAsBoolean(true);
  r.APMonthlyPeriodFrom->SetAsDate(periodFrom);
  r.APMonthlyPeriodTo->SetAsDate(periodTo);
  r.APMonthlyPayDay->SetAsDate(payDay);
  r.Dim1->SetAsString(dim1);
  r.PayWithIOBS->SetAsBoolean(db.GetGeCtrlNumber(kSettingPayWithIOBS) == 1);
  runs.Post();
  return dim1;
}

// Writes what the loading steps gathered in fEmployeeList and returns the number of employees
// written. It runs once after all trips are loaded, so that shares and guarantee are compared on
// an employee's whole list and not trip by trip.
int32_t TFishingTripController::WriteEmployeeList(const std::string& year, int32_t payRunNumber, uint32_t periodFrom,
                                                  uint32_t periodTo, uint32_t payDay, const std::string& dim1,
                                                  bool refreshMode) {
  int32_t count = 0;
  for (TRankList& employee : fEmployeeList.Items()) {
    // An employee without codes gets no payment head and is not counted: of three employees, one
    // of them without codes, two are written.
    if (employee.PaymentCodes.Count() == 0) continue;
    CreatePaymentInfoForEmployee(year, payRunNumber, employee.Employee, employee.SeamenDays, periodFrom, periodTo,
                                 payDay, dim1, employee.PaymentCodes, refreshMode);
    ++count;
  }
  return count;
}

// Gathers payment codes for the whole crew of a trip, or for one member when employee is given.
// ValidEmployee judges the row fCrewWalk stands on, so it has to be asked during the walk; the
// members are noted there and their codes loaded after the walk has ended.
void TFishingTripController::LoadTripCrew(int32_t fishingTripId, const std::string& employee, bool refreshMode,
                                          const std::string& ship) {
  std::vector<std::pair<std::string, std::string>> members;
  {
    TzvTableState state(*fCrewWalk);
    if (employee.empty())
      state.Index(kPrCrewByTripEmployee).Range({Variant(fishingTripId)}, {Variant(fishingTripId)});
    else
      state.Index(kPrCrewByTripEmployee)
          .Range({Variant(fishingTripId), Variant(employee)}, {Variant(fishingTripId), Variant(employee)});
    for (fCrewWalk->First(); !fCrewWalk->Eof(); fCrewWalk->Next())
      if (ValidEmployee())
        members.emplace_back(fCrewWalk->Obj().Employee->AsString(), fCrewWalk->Obj().FishermenRank->AsString());
  }
  for (const auto& [member, rank] : members) LoadPaymentCodeList(member, rank, refreshMode, fishingTripId, ship);
}

// Positions the controller's trips table on the trip and makes it the one worked on.
void TFishingTripController::StartTrip(int32_t fishingTripId, bool calculate) {
  fTrips->SetIndexNumber(kPrTripByRecordId);
  if (!fTrips->Findkey({Variant(fishingTripId)})) ThrowTripMissing(fishingTripId);
  // The trip's starting date is set before anything is calculated for it, so that the trip worked
  // on before does not lend its date to this one.
  SetFishingTripDate(fTrips->Obj().DateFrom->AsDate());
  if (calculate) {
    LoadFishingTrip(fishingTripId);
    return;
  }
  // No shares at all: none of an earlier trip's may be paid on this one.
  fSickSailorPart = 0;
  // Naming this trip as the owner of the stored division value makes the 0 below count as its
  // value, in place of one left by another trip.
  fDivisionValueTrip = fishingTripId;
  fDivisionValue = 0;
}

// Settles the ship's free trips in a new run and returns the number of employees paid, or 0
// without making a run when no trip fits. Trips are chosen without locks first and confirmed
// inside the transaction. Each confirmed trip is stamped with the run before its crew is loaded,
// and the payment lines are written last. With prePayMode the run is of the prepayment type and no
// shares are calculated.
int32_t TFishingTripController::CreatePayRun(const std::string& ship, const std::string& year, int32_t payRunNumber,
                                             uint32_t periodFrom, uint32_t periodTo, uint32_t payDay,
                                             bool prePayMode) {
  StartOperation();
  // This refers to the row the trips table stands on, so settles below judges whichever trip was
  // found last, including the freshly read one under the lock.
  PRFishingTripsObject& t = fTrips->Obj();
  // A trip of the run: the ship's, checked, in no run yet, its harbour leave ending in the period.
  auto settles = [&] {
    const uint32_t leaveEnd = t.VacationEndDate->AsDate();
    // The index range gives only checked trips of the ship, but both are tested again because the
    // same test runs on the row read under the lock, where Checked may have changed. Both ends of
    // the period count: leave ending on periodFrom or on periodTo is settled.
    return t.Checked->AsBoolean() && StringMin(BOff(t.Ship->AsString()), BOff(ship)) == 0 &&
           t.PayRunNumber->AsInteger() == 0 &&
           leaveEnd >= periodFrom && leaveEnd <= periodTo;
  };
  std::vector<int32_t> chosen;
  {
    TzvTableState state(*fTrips);
    state.Index(kPrTripByChecked).Range({Variant(true), Variant(ship)}, {Variant(true), Variant(ship)});
    for (fTrips->First(); !fTrips->Eof(); fTrips->Next())
      if (settles()) chosen.push_back(t.RecordId->AsInteger());
  }
  if (chosen.empty()) return 0;
  int32_t count = 0;
  RunInTransaction(fDatabase, [&] {
    HoldNewPayRun(year, payRunNumber);
    // Another user may have settled a trip since it was chosen: each is held to the end of this
    // run and read again, and only those still free are paid.
    std::vector<int32_t> selected;
    double foodCost = 0, videoCost = 0;
    fTrips->SetIndexNumber(kPrTripByRecordId);
    for (int32_t id : chosen) {
      if (!FindkeyLockedUntilTransactionEnds(*fTrips, {Variant(id)}) || !settles()) continue;
      selected.push_back(id);
      foodCost += t.TotalFoodCost->AsFloat();
      videoCost += t.TotalVideoCost->AsFloat();
    }
    // This leaves only the lambda: all chosen trips were taken by others meanwhile, so no run is
    // written and the count returned is 0.
    if (selected.empty()) return;
    const std::string dim1 =
        InsertPayRun(prePayMode ? kPrPrepaymentPayRun : kPrFishingTripPayRun,
                     zvFormatString("Veiðiuppgjör nr. %s", {std::to_string(payRunNumber)}, 0), ship, year,
                     payRunNumber, periodFrom, periodTo, payDay);
    // The run's food and subscription costs are its trips': its crews' "212" and "218" lines
    // are written from them.
    fPayRuns->Edit();
    fPayRuns->Obj().FishingTripTotalFoodCost->SetAsFloat(foodCost);
    fPayRuns->Obj().FishingTripTotalVideoCost->SetAsFloat(videoCost);
    fPayRuns->Post();
    for (int32_t id : selected) {
      StartTrip(id, !prePayMode);
      // The stamp has to be stored before WriteEmployeeList runs, because RunDays finds the trips
      // of the run by this number and year when it spreads the food and subscription costs.
      fTrips->Edit();
      fTrips->Obj().PayRunNumber->SetAsInteger(payRunNumber);
      fTrips->Obj().PayRunYear->SetAsString(year);
      fTrips->Post();
      LoadTripCrew(id, {}, false, ship);
    }
    count = WriteEmployeeList(year, payRunNumber, periodFrom, periodTo, payDay, dim1, false);
  });
  return count;
}

// Pays one more employee in an existing run, for all of its trips he was aboard. The codes of all
// these trips are gathered first and written together. An employee with no crew row on them gets
// no codes, and so no payment head.
void TFishingTripController::AddEmployeeToPayRun(const std::string& year, int32_t payRunNumber,
                                                 const std::string& employeeNumber) {
  StartOperation();
  TzvDefaultDatabase& db = Db();
  PrPayRunExists(db, payRunNumber, year, true);
  TzvTable& run = db.SharedTable(IDTABLEPRPAYRUN);
  const std::string ship = run.FieldByNameZv("Ship")->AsString();
  const std::string dim1 = run.FieldByNameZv("Dim1")->AsString();
  const uint32_t from = run.FieldByNameZv("APMonthlyPeriodFrom")->AsDate();
  const uint32_t to = run.FieldByNameZv("APMonthlyPeriodTo")->AsDate();
  const uint32_t payDay = run.FieldByNameZv("APMonthlyPayDay")->AsDate();
  RunInTransaction(fDatabase, [&] {
    // Looked for under the run's lock: two users adding him at once would both find him missing.
    fPayRuns->SetIndexNumber(kPrPayRunByYearNumber);
    if (!FindkeyLockedUntilTransactionEnds(*fPayRuns, {Variant(year), Variant(payRunNumber)}))
      PrPayRunExists(db, payRunNumber, year, true);
    // His trip lines are in the run already: writing them again would pay them twice.
    fHeads->SetIndexNumber(kPrPaymentInfoByEmployee);
    if (fHeads->Findkey({Variant(employeeNumber), Variant(year), Variant(payRunNumber)}))
      throw Exception(zvFormatString("Launþegi %s er þegar í launakeyrslu %s - %s",
                                     {employeeNumber, std::to_string(payRunNumber), year}, 0));
    for (int32_t id : PayRunTrips(year, payRunNumber)) {
      StartTrip(id, true);
      LoadTripCrew(id, employeeNumber, false, ship);
    }
    WriteEmployeeList(year, payRunNumber, from, to, payDay, dim1, false);
  });
}

// Looks for a line of the code under the given head and leaves fLines standing on it, so the
// caller can edit or delete it directly. A unitRate of 0 matches any rate; other rates must agree
// within the fishing tolerance. The lines follow the heads table, so the head is found first
// unless the table stands on it already. False means no such line, or no such head.
bool TFishingTripController::FindPaymentInfoPaymentCode(int32_t paymentInfoHeadId, const std::string& paymentCode,
                                                        double unitRate) {
  OpenSettlementTables();
  if (fHeads->Obj().RecordId->AsInteger() != paymentInfoHeadId) {
    fHeads->SetIndexNumber(_TTablePrPaymentInfoHead::kByRecordId);
    if (!fHeads->Findkey({Variant(paymentInfoHeadId)})) return false;
  }
  PrPaymentInfoLineObject& l = fLines->Obj();
  for (fLines->First(); !fLines->Eof(); fLines->Next())
    if (StringMin(BOff(l.GeneralPaymentCode->AsString()), paymentCode) == 0 &&
        (unitRate == 0 || IsZeroEx(l.UnitRate->AsFloat() - unitRate, kPRFishingZeroPower)))
      return true;
  return false;
}

// Finds or makes the employee's head in the run and adds the gathered codes to its lines, joining
// codes that share a rate. An existing head is left as it stands, and new lines take their dates
// and dimensions from the head. Outside refresh mode, open deductions and the shared trip costs
// follow. All of it is one transaction, which becomes part of the caller's when there is one.
void TFishingTripController::CreatePaymentInfoForEmployee(const std::string& year, int32_t payRunNumber,
                                                          const std::string& employeeNumber, int32_t seamenDays,
                                                          uint32_t periodFrom, uint32_t periodTo, uint32_t payDay,
                                                          const std::string& dim1,
                                                          const TPaymentCodeList& paymentCodeList, bool refreshMode) {
  OpenSettlementTables();
  TzvDefaultDatabase& db = Db();
  RunInTransaction(fDatabase, [&] {
    const EmployeeData employee = ReadEmployee(db, employeeNumber);
    _TTablePrPaymentInfoHead& heads = *fHeads;
    PrPaymentInfoHeadObject& h = heads.Obj();
    heads.SetIndexNumber(kPrPaymentInfoByEmployee);
    if (!heads.Findkey({Variant(employeeNumber), Variant(year), Variant(payRunNumber)})) {
      heads.Insert();
      h.Employee->SetAsString(employeeNumber);
      h.Name->SetAsString(employee.Name);
      h.Year->SetAsString(year);
      h.PayRunNumber->SetAsInteger(payRunNumber);
      h.PeriodFrom->SetAsDate(periodFrom);
      h.PeriodTo->SetAsDate(periodTo);
      h.PayDay->SetAsDate(payDay);
      h.SeamenDays->SetAsFloat(seamenDays);
      h.Dim1->SetAsString(dim1);
      h.Dim2->SetAsString(employee.Dim2);
      h.Dim3->SetAsString(employee.Dim3);
      heads.Post();
    }
    const int32_t headId = h.RecordId->AsInteger();
    // Either the shares or the guaranteed wage is paid, whichever is higher; on a tie the guarantee.
    const double total = paymentCodeList.GetTotalSailorPart();
    const double guarantee = paymentCodeList.GetKauptrygging();
    TzvTable& codes = db.SharedTable(IDTABLEPRGENERALPAYMENTCODES);
    PrPaymentInfoLineObject& l = fLines->Obj();
    for (const TPaymentCode& entry : paymentCodeList.Entries()) {
      // With shares of 480,000 against a guarantee of 500,000 the share codes are skipped here and
      // "206" is written; with shares of 520,000 the shares are written and "206" is skipped on
      // the next line. Other codes pass both tests.
      if (ShareCode(entry.Code) && guarantee >= total) continue;
      if (entry.Code == "206" && total > guarantee) continue;
      const bool known = PrGeneralPaymentCodeExists(db, entry.Code, false);
      const int32_t enterType = known ? codes.FieldByNameZv("EnterType")->AsInteger() : -1;
      const std::string description = known ? codes.FieldByNameZv("Description")->AsString() : std::string();
      // A trip's rate is stored in whole units, and is sought as stored: a refresh then finds the
      // line it zeroed instead of writing a second one beside it.
      const bool byUnits = enterType == _cbPrEnterTime || enterType == _cbPrEnterUnit;
      const double rate =
          entry.EntryIsFishingTripGenerated && byUnits ? RoundNumber(entry.UnitRate, 0) : entry.UnitRate;
      // A generated rate of 1234.4 on a code entered by units is sought as 1234, so a second trip
      // with that rate adds to the first trip's line.
      if (FindPaymentInfoPaymentCode(headId, entry.Code, rate)) {
        fLines->Edit();
      } else {
        fLines->Insert();
        l.PayTableNumber->SetAsString(employee.SalaryCode);
        l.GeneralPaymentCode->SetAsString(entry.Code);
        l.Description->SetAsString(description);
        l.FromDate->SetAsDate(h.PeriodFrom->AsDate());
        l.ToDate->SetAsDate(h.PeriodTo->AsDate());
        l.Dim1->SetAsString(h.Dim1->AsString());
        l.Dim2->SetAsString(h.Dim2->AsString());
        l.Dim3->SetAsString(h.Dim3->AsString());
        l.UnitRate->SetAsFloat(0);
      }
      if (byUnits) {
        // Units are added, not replaced, because several entries may meet in one line: 5 units
        // already there and 3 more at the same rate make 8. This is also why a refresh must zero
        // the lines first.
        l.Units->SetAsFloat(l.Units->AsFloat() + entry.Units);
        l.UnitRate->SetAsFloat(rate);
      } else if (enterType == _cdPrEnterAmount) {
        l.Amount->SetAsFloat(l.Amount->AsFloat() + RoundNumber(entry.Amount, 0));
      }
      // The mark decides which lines PreparePayrunRefresh zeroes later, so a line written from
      // trips must carry it or its units would be added a second time.
      l.FishingTripGenerated->SetAsBoolean(entry.EntryIsFishingTripGenerated);
      fLines->Post();
    }
    // A refresh leaves deductions and cost lines as they are: they are written without the
    // generated mark, so PreparePayrunRefresh has not zeroed them.
    if (refreshMode) return;
    AddDeductions(year, payRunNumber, employeeNumber, periodFrom, periodTo);
    PrPayRunExists(db, payRunNumber, year, true);
    TzvTable& run = db.SharedTable(IDTABLEPRPAYRUN);
    double foodPerDay = 0, videoPerDay = 0;
    // The inner version is called because AddFishingTripsCost begins with StartOperation, which
    // would empty fEmployeeList while WriteEmployeeList is still looping over it. The costs per
    // day come from the whole run, but only this employee's lines are written.
    AddFishingTripsCostOfRun(year, payRunNumber, run.FieldByNameZv("FishingTripTotalFoodCost")->AsFloat(),
                             run.FieldByNameZv("FishingTripTotalVideoCost")->AsFloat(), foodPerDay, videoPerDay,
                             employeeNumber);
  });
}

// Charges the employee's open deductions of the period to the head that fHeads stands on, so the
// caller must have placed it there. It needs the caller's transaction too: the locks last until
// its end, and a line and the mark on its deduction are stored or undone together.
void TFishingTripController::AddDeductions(const std::string& year, int32_t payRunNumber, const std::string& employee,
                                           uint32_t periodFrom, uint32_t periodTo) {
  TzvDefaultDatabase& db = Db();
  struct Open {
    int32_t Id;
    std::string Code;
    double Amount;
  };
  PRDeductionObject& d = fDeductions->Obj();
  // The deduction the table stands on, when it is his, open and of this period.
  auto chargeable = [&]() -> std::optional<Open> {
    const std::string code = BOff(d.PaymentCode->AsString());
    if (StringMin(BOff(d.Employee->AsString()), BOff(employee)) != 0 || d.PayRunNumber->AsInteger() != 0 ||
        !BOff(d.PayRunYear->AsString()).empty() || IsZeroEx(d.Amount->AsFloat(), kPRFishingZeroPower) || code.empty())
      return std::nullopt;
    // A deduction tied to a prepayment is judged by the end of the prepayment period, not by its
    // own date. Dated 5 March for a period ending 31 March, it is charged in a run for 16 to 31
    // March, although its own date lies outside.
    uint32_t date = d.Date->AsDate();
    if (const int32_t prepay = d.FishingPrepayID->AsInteger(); prepay != 0) {
      fPrepay->SetIndexNumber(_TTablePrFishingTrPp::kByRecordId);
      if (!fPrepay->Findkey({Variant(prepay)}))
        throw Exception(zvFormatString("Villa - Get ekki sótt kauptryggingu með innra númer %s",
                                       {std::to_string(prepay)}, 3036406));
      date = fPrepay->Obj().DateTo->AsDate();
    }
    if (date < periodFrom || date > periodTo) return std::nullopt;
    return Open{d.RecordId->AsInteger(), code, d.Amount->AsFloat()};
  };
  std::vector<int32_t> seen;
  std::vector<Open> taken;
  {
    TzvTableState state(*fDeductions);
    state.Index(kPrDeductionByEmployeePayRun)
        .Range({Variant(employee), Variant(std::string()), Variant(0)},
               {Variant(employee), Variant(std::string()), Variant(0)});
    for (fDeductions->First(); !fDeductions->Eof(); fDeductions->Next())
      if (chargeable()) seen.push_back(d.RecordId->AsInteger());
  }
  {
    // Another user's run of another ship may pay the same crew member now: each deduction is
    // held to the end of this run and asked again, and only one still open is charged here.
    TzvTableState state(*fDeductions);
    state.Index(_TTablePrDeduction::kByRecordId);
    for (int32_t id : seen)
      if (FindkeyLockedUntilTransactionEnds(*fDeductions, {Variant(id)}))
        if (const std::optional<Open> open = chargeable()) taken.push_back(*open);
  }
  if (taken.empty()) return;
  const EmployeeData data = ReadEmployee(db, employee);
  PrPaymentInfoHeadObject& h = fHeads->Obj();
  PrPaymentInfoLineObject& l = fLines->Obj();
  // Each deduction gets a line of its own, even when two share a code: 5,000 and 3,000 stay two
  // lines. The sum stands in Amount, with units and rate at zero.
  for (const Open& t : taken) {
    fLines->Insert();
    l.PayTableNumber->SetAsString(data.SalaryCode);
    l.GeneralPaymentCode->SetAsString(t.Code);
    l.Description->SetAsString(PrGeneralPaymentCodeDescription(db, t.Code));
    l.FromDate->SetAsDate(h.PeriodFrom->AsDate());
    l.ToDate->SetAsDate(h.PeriodTo->AsDate());
    l.Dim1->SetAsString(h.Dim1->AsString());
    l.Dim2->SetAsString(h.Dim2->AsString());
    l.Dim3->SetAsString(h.Dim3->AsString());
    l.Units->SetAsFloat(0);
    l.UnitRate->SetAsFloat(0);
    l.Amount->SetAsFloat(t.Amount);
    fLines->Post();
    // The mark ties the deduction to this run, and chargeable turns down one that carries a run
    // number, so a later run does not charge it again.
    PrMarkDeduction(db, t.Id, year, payRunNumber);
  }
}

// The entry for a caller that is not in the middle of settling a run: it starts afresh, so the
// days are summed anew from the crew rows.
int32_t TFishingTripController::AddFishingTripsCost(const std::string& payRunYear, int32_t payRunNumber,
                                                    double totalFoodCost, double totalVideoCost, double& foodPerDay,
                                                    double& videoPerDay, const std::string& employeeNumber) {
  StartOperation();
  return AddFishingTripsCostOfRun(payRunYear, payRunNumber, totalFoodCost, totalVideoCost, foodPerDay, videoPerDay,
                                  employeeNumber);
}

int32_t TFishingTripController::AddFishingTripsCostOfRun(const std::string& payRunYear, int32_t payRunNumber,
                                                         double totalFoodCost, double totalVideoCost,
                                                         double& foodPerDay, double& videoPerDay,
                                                         const std::string& employeeNumber) {
  const TzvRunDays& days = RunDays(payRunYear, payRunNumber);
  // 120,000 of food over 40 days makes 3,000 a day, and a member with 12 days gets 12 units at
  // that rate. Without any days the rate is 0, which avoids a division by zero and makes
  // WriteCostLine remove the line or write none.
  foodPerDay = days.FoodDays != 0 ? totalFoodCost / days.FoodDays : 0;
  videoPerDay = days.VideoDays != 0 ? totalVideoCost / days.VideoDays : 0;
  int32_t count = 0;
  RunInTransaction(fDatabase, [&] {
    _TTablePrPayRun& runs = *fPayRuns;
    runs.SetIndexNumber(kPrPayRunByYearNumber);
    if (!runs.Findkey({Variant(payRunYear), Variant(payRunNumber)}))
      throw Exception(zvFormatString("Finn ekki launakeyrslu %s - %s", {std::to_string(payRunNumber), payRunYear},
                                     3029810));
    PrPayRunObject& r = runs.Obj();
    // The run is posted only when a total has changed. Called while a run is being written, the
    // totals come from the run itself and nothing is stored here.
    if (NotZero(r.FishingTripTotalFoodCost->AsFloat() - totalFoodCost) ||
        NotZero(r.FishingTripTotalVideoCost->AsFloat() - totalVideoCost)) {
      runs.Edit();
      r.FishingTripTotalFoodCost->SetAsFloat(totalFoodCost);
      r.FishingTripTotalVideoCost->SetAsFloat(totalVideoCost);
      runs.Post();
    }
    std::vector<int32_t> heads;
    {
      TzvTableState state(*fHeads);
      if (employeeNumber.empty())
        state.Index(kPrPaymentInfoByPayRun)
            .Range({Variant(payRunNumber), Variant(payRunYear)}, {Variant(payRunNumber), Variant(payRunYear)});
      else
        state.Index(kPrPaymentInfoByEmployee)
            .Range({Variant(employeeNumber), Variant(payRunYear), Variant(payRunNumber)},
                   {Variant(employeeNumber), Variant(payRunYear), Variant(payRunNumber)});
      for (fHeads->First(); !fHeads->Eof(); fHeads->Next()) heads.push_back(fHeads->Obj().RecordId->AsInteger());
    }
    fHeads->SetIndexNumber(_TTablePrPaymentInfoHead::kByRecordId);
    for (int32_t id : heads) {
      if (!fHeads->Findkey({Variant(id)})) continue;
      // Counts the heads gone through, including those whose cost lines are removed or not
      // written.
      ++count;
      const std::string employee = fHeads->Obj().Employee->AsString();
      ReadEmployee(Db(), employee);
      const auto it = days.Employees.find(BOff(employee));
      // A head whose employee has no crew row on the run's trips gets zero days, and so loses any
      // cost line it had.
      const int32_t food = it == days.Employees.end() ? 0 : it->second.first;
      const int32_t video = it == days.Employees.end() ? 0 : it->second.second;
      WriteCostLine(employee, "212", food, foodPerDay);
      WriteCostLine(employee, "218", video, videoPerDay);
    }
  });
  return count;
}

// The head's line of the code (any rate) gets the units and rate; without either it goes, or is
// not written.
void TFishingTripController::WriteCostLine(const std::string& employee, const std::string& code, double units,
                                           double rate) {
  TzvDefaultDatabase& db = Db();
  // When found, fLines stands on the line, and the Delete or Edit below acts on it. The rate 0
  // asks for any rate, since the cost per day may have changed since the line was written.
  const bool found = FindPaymentInfoPaymentCode(fHeads->Obj().RecordId->AsInteger(), code, 0);
  const bool empty = IsZeroEx(units, kPRFishingZeroPower) || IsZeroEx(rate, kPRFishingZeroPower);
  if (found && empty) {
    fLines->Delete();
    return;
  }
  if (empty) return;
  PrPaymentInfoHeadObject& h = fHeads->Obj();
  PrPaymentInfoLineObject& l = fLines->Obj();
  if (found) {
    fLines->Edit();
  } else {
    const EmployeeData data = ReadEmployee(db, employee);
    fLines->Insert();
    l.PayTableNumber->SetAsString(data.SalaryCode);
    l.GeneralPaymentCode->SetAsString(code);
    l.Description->SetAsString(PrGeneralPaymentCodeDescription(db, code));
    l.FromDate->SetAsDate(h.PeriodFrom->AsDate());
    l.ToDate->SetAsDate(h.PeriodTo->AsDate());
    l.Dim1->SetAsString(h.Dim1->AsString());
    l.Dim2->SetAsString(h.Dim2->AsString());
    l.Dim3->SetAsString(h.Dim3->AsString());
  }
  // Units and rate replace what the line held, so spreading the same costs twice gives the same
  // result as doing it once.
  l.Units->SetAsFloat(units);
  l.UnitRate->SetAsFloat(rate);
  fLines->Post();
}

// Tells whether the run has a trip that was reopened since it was settled, and informs the user
// about the first one found. A finished run answers false whatever its trips say, as does a
// missing year or number.
bool TFishingTripController::RefreshIsPendingForPayRun(const std::string& year, int32_t payRunNumber) {
  if (year.empty() || payRunNumber == 0) return false;
  TzvDefaultDatabase& db = Db();
  PrPayRunExists(db, payRunNumber, year, true);
  if (db.SharedTable(IDTABLEPRPAYRUN).FieldByNameZv("Finished")->AsBoolean()) return false;
  TzvTableState state(*fTrips);
  state.Index(kPrTripByPayRun).Range({Variant(year), Variant(payRunNumber)}, {Variant(year), Variant(payRunNumber)});
  for (fTrips->First(); !fTrips->Eof(); fTrips->Next())
    if (fTrips->Obj().PayRunRefreshPending->AsBoolean()) {
      InformationBox(zvFormatString(
          "Veiðiferð %s hefur verið opnuð til breytingar. %sÞú þarft að fara í aðgerðina \"Endursmíða uppgjörslínur\"",
          {std::to_string(fTrips->Obj().TripNumber->AsInteger()), "\n"}, 3033875));
      return true;
    }
  return false;
}

// Zeroes the generated lines of the run but neither deletes them nor touches their rate, because
// the refresh finds them again by code and rate. A line of 8 units at 1,500 becomes 0 units at
// 1,500, and 10 new units then make it 10, not 18. The mark is cleared too and comes back only on
// lines the refresh fills; the others stay at zero.
void TFishingTripController::PreparePayrunRefresh(const std::string& year, int32_t payRunNumber) {
  OpenSettlementTables();
  RunInTransaction(fDatabase, [&] {
    TzvTableState state(*fHeads);
    state.Index(kPrPaymentInfoByPayRun)
        .Range({Variant(payRunNumber), Variant(year)}, {Variant(payRunNumber), Variant(year)});
    PrPaymentInfoLineObject& l = fLines->Obj();
    for (fHeads->First(); !fHeads->Eof(); fHeads->Next())
      for (fLines->First(); !fLines->Eof(); fLines->Next()) {
        if (!l.FishingTripGenerated->AsBoolean()) continue;
        fLines->Edit();
        l.FishingTripGenerated->SetAsBoolean(false);
        l.Units->SetAsFloat(0);
        l.Amount->SetAsFloat(0);
        fLines->Post();
      }
  });
}

// Recalculates the trip lines of an existing run. It goes ahead only when the run has trips and
// all of them are checked; otherwise it informs the user and changes nothing. Zeroing,
// recalculating and clearing the pending marks share one transaction, so a failure on the way
// brings the old lines back.
void TFishingTripController::RefreshPayRun(const std::string& year, int32_t payRunNumber) {
  StartOperation();
  TzvDefaultDatabase& db = Db();
  PrPayRunExists(db, payRunNumber, year, true);
  TzvTable& run = db.SharedTable(IDTABLEPRPAYRUN);
  const std::string ship = run.FieldByNameZv("Ship")->AsString();
  const std::string dim1 = run.FieldByNameZv("Dim1")->AsString();
  const uint32_t from = run.FieldByNameZv("APMonthlyPeriodFrom")->AsDate();
  const uint32_t to = run.FieldByNameZv("APMonthlyPeriodTo")->AsDate();
  const uint32_t payDay = run.FieldByNameZv("APMonthlyPayDay")->AsDate();
  std::vector<int32_t> trips;
  int unchecked = 0;
  {
    TzvTableState state(*fTrips);
    state.Index(kPrTripByPayRun).Range({Variant(year), Variant(payRunNumber)}, {Variant(year), Variant(payRunNumber)});
    for (fTrips->First(); !fTrips->Eof(); fTrips->Next()) {
      trips.push_back(fTrips->Obj().RecordId->AsInteger());
      // Adds one for each trip not checked, since the bool counts as 0 or 1.
      unchecked += !fTrips->Obj().Checked->AsBoolean();
    }
  }
  if (trips.empty()) {
    InformationBox(zvFormatString("Launakeyrslan er ekki tengd neinni veiðiferð", {}, 3033869));
    return;
  }
  if (unchecked > 0) {
    InformationBox(zvFormatString(
        "Af %s veiðiferðum launakeyrslunnar er eftir að yfirfara %s veiðiferðir. %sEkki hægt endursækja "
        "veiðiferðaupplýsingar",
        {std::to_string(trips.size()), std::to_string(unchecked), "\n"}, 3033870));
    return;
  }
  RunInTransaction(fDatabase, [&] {
    PreparePayrunRefresh(year, payRunNumber);
    for (int32_t id : trips) {
      StartTrip(id, true);
      LoadTripCrew(id, {}, true, ship);
    }
    WriteEmployeeList(year, payRunNumber, from, to, payDay, dim1, true);
    fTrips->SetIndexNumber(kPrTripByRecordId);
    // The pending marks go last: if a step before fails, the trips still ask for a refresh.
    for (int32_t id : trips)
      if (fTrips->Findkey({Variant(id)}) && fTrips->Obj().PayRunRefreshPending->AsBoolean()) {
        fTrips->Edit();
        fTrips->Obj().PayRunRefreshPending->SetAsBoolean(false);
        fTrips->Post();
      }
  });
}

// Pays the guarantee of a prepayment period in a new run and returns the number of employees
// written. The period is refused when already paid, once before the transaction starts and once
// more under its lock. It is then stamped with the run, and its crew's codes are loaded and
// written.
int32_t TFishingTripController::CreatePrepayPayRun(int32_t prepayId, const std::string& year, int32_t payRunNumber,
                                                   uint32_t periodFrom, uint32_t periodTo, uint32_t payDay) {
  StartOperation();
  _TTablePrFishingTrPp& periods = *fPrepay;
  periods.SetIndexNumber(_TTablePrFishingTrPp::kByRecordId);
  if (!periods.Findkey({Variant(prepayId)}))
    throw Exception(
        zvFormatString("Villa - Get ekki sótt kauptryggingu með innra númer %s", {std::to_string(prepayId)}, 3036406));
  PRFishingTrPpObject& p = periods.Obj();
  // A paid period paid again would pay its guarantee twice and leave the first run without it.
  auto refuseIfPaid = [&] {
    if (p.PayRunNumber->AsInteger() != 0)
      throw Exception(zvFormatString("Kauptryggingartímabil %s er þegar greitt í launakeyrslu %s - %s",
                                     {std::to_string(p.FishingPpNumber->AsInteger()),
                                      std::to_string(p.PayRunNumber->AsInteger()), p.PayRunYear->AsString()},
                                     0));
  };
  refuseIfPaid();
  const std::string ship = p.Ship->AsString();
  int32_t count = 0;
  RunInTransaction(fDatabase, [&] {
    HoldNewPayRun(year, payRunNumber);
    // Asked again as stored now, under the period's lock: another user may have paid it meanwhile.
    if (!FindkeyLockedUntilTransactionEnds(periods, {Variant(prepayId)}))
      throw Exception(zvFormatString("Villa - Get ekki sótt kauptryggingu með innra númer %s",
                                     {std::to_string(prepayId)}, 3036406));
    refuseIfPaid();
    const std::string dim1 = InsertPayRun(kPrPrepaymentPayRun,
                                          zvFormatString("Kauptr.uppgjör nr. %s", {std::to_string(payRunNumber)}, 0),
                                          ship, year, payRunNumber, periodFrom, periodTo, payDay);
    periods.Edit();
    p.PayRunNumber->SetAsInteger(payRunNumber);
    p.PayRunYear->SetAsString(year);
    periods.Post();
    // There is no trip here to take a date from, so the start of the run's period serves instead.
    SetFishingTripDate(periodFrom);
    std::vector<std::pair<std::string, std::string>> members;
    {
      TzvTableState state(*fCrewPp);
      state.Index(kPrCrewPpByPeriod).Range({Variant(prepayId)}, {Variant(prepayId)});
      for (fCrewPp->First(); !fCrewPp->Eof(); fCrewPp->Next())
        members.emplace_back(fCrewPp->Obj().Employee->AsString(), fCrewPp->Obj().FishermenRank->AsString());
    }
    for (const auto& [member, rank] : members) LoadPrepayCodeList(member, rank, prepayId, ship);
    // The last argument is the refresh mode, which ends each employee after the code lines: no
    // deductions are charged and no trip costs spread in this run.
    count = WriteEmployeeList(year, payRunNumber, periodFrom, periodTo, payDay, dim1, true);
  });
  return count;
}

}  // namespace zv
