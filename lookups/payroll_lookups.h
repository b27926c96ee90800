// Lookups of fishermen's pay and the reference lists it uses: fishing trips, ranks, ships, the
// wage register by year, the crews of trips, landing groups and harbours, fish types, fishing
// methods, land and farm numbers, and the switch that allows several wage registers. Each seeks
// through the facade's shared table of its register (by table id) and leaves it on the record
// found.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Payment codes by code (index 1). A miss of a general or pension and union code raises the
// not-exists sentence of the table's code label when raiseIfNot is set; other codes never raise.
bool PrGeneralPaymentCodeExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool PrPenLabPaymentCodeExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool PrOtherPaymentCodeExists(TzvDefaultDatabase& db, const std::string& code);
std::string PrGeneralPaymentCodeDescription(TzvDefaultDatabase& db, const std::string& code);
std::string PrPenLabPaymentCodeDescription(TzvDefaultDatabase& db, const std::string& code);
std::string PrOtherPaymentCodeDescription(TzvDefaultDatabase& db, const std::string& code);

// The public registers of pension funds and labour unions by code, and the withholding-tax
// parameters by year (index 1); a miss raises the not-exists sentence of the register's key label
// when raiseIfNot is set.
bool LifeyrissjodirExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool StettarfelogExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool StadgreidsluforsendurExists(TzvDefaultDatabase& db, const std::string& year, bool raiseIfNot);
std::string LifeyrissjodirName(TzvDefaultDatabase& db, const std::string& number);
std::string StettarfelogName(TzvDefaultDatabase& db, const std::string& number);

// The employee's link to the fund or union (index 1); never raises.
bool PrEmployeeLabourUnionsExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& labourUnion);
bool PrEmployeePensionFundsExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& pensionFund);
// The fund and union heads by number (index 1); a fund's miss raises the not-exists sentence of
// the head's Number label when raiseIfNot is set.
bool PrPensionFundHeadExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool PrLabourUnionHeadExists(TzvDefaultDatabase& db, const std::string& number);
// The employee's extra job (index 1); a miss raises "Aukastarf launþega [<employee>]" quoting the
// job when raiseIfNot is set.
bool PrEmployeeExtraJobExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& jobId,
                              bool raiseIfNot);
std::string PrEmployeeExtraJobDescription(TzvDefaultDatabase& db, const std::string& employee,
                                          const std::string& jobId);

// The payroll's dimension-3 task by number (index 1); a miss raises "Engin færsla finnst fyrir
// tiltekið númer viðfangsefnis." when raiseIfNot is set.
bool CLSDim3Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

// Whether the open or posted pay slip has the line (index 0); never raises.
bool PrPaySlipLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber);
bool PrPostedPaySlipLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber);

// Whether the posted pay-run journal holds no row at all (year empty) or none of the year,
// whatever range an earlier caller left on it; the table is left unranged on index 0.
bool PrPostedPayRunJournalTableIsEmpty(TzvDefaultDatabase& db, const std::string& year = {});
// Pay runs and their journals, open and posted, by number and year (index 1, the message quoting
// "<year>-<number>") or by record id (index 0).
bool PrPayRunExists(TzvDefaultDatabase& db, int32_t number, const std::string& year, bool raiseIfNot);
bool PrPayRunExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
bool PrPayRunJournalExists(TzvDefaultDatabase& db, int32_t number, const std::string& year, bool raiseIfNot);
bool PrPayRunJournalExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
bool PrPostedPayRunJournalExists(TzvDefaultDatabase& db, int32_t number, const std::string& year, bool raiseIfNot);
bool PrPostedPayRunJournalExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
std::string PrPayRunDescription(TzvDefaultDatabase& db, int32_t number, const std::string& year);
// The employee's registration head of the pay run (index 1). With an empty year: whether the
// employee has any head at all; the shared table then stays ranged on him, on his first head,
// until its next key search. The message quotes the employee, and "-<year>-<run>" with a year.
bool PrPaymentInfoHeadExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& year,
                             int32_t payRun, bool raiseIfNot);
// Whether the registration heads hold no row at all; the table is left unranged on index 0.
bool PrPaymentInfoHeadTableIsEmpty(TzvDefaultDatabase& db);
// Whether the code (its kind and record id) has account rows (index 1).
bool PrPaymentCodeAccountExists(TzvDefaultDatabase& db, int32_t typeOfPaymentCode, int32_t paymentCodeRecId);

// Company settings 43 "PR-FIRSTTIMEINPAYROLLFINISHED" and 24964 "PR-EXTRAJOBSVISIBLE" are 1.
bool PrFirstTimeInPayrollFinished(TzvDefaultDatabase& db);
bool PrExtraJobsInCompanyVisible(TzvDefaultDatabase& db);

// Whether the trip exists (index 0, by record id); a miss raises "Veiðiferð með auðkennið <id> er
// ekki til" when raiseIfNot is set.
bool PrFishingTripExists(TzvDefaultDatabase& db, int32_t fishingTripId, bool raiseIfNot);
// Whether the trips table holds no trip at all, whatever range an earlier caller left on it; the
// table is left unranged on index 0.
bool PrFishingTripTableIsEmpty(TzvDefaultDatabase& db);
// Code lookups: the not-exists sentence of their caption on a miss when raiseIfNot is set.
bool PrFishermanRankExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool PrShipExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
// The newest version of a pay table, for the lookups' forms without a date.
constexpr int32_t kPrNewestPayTable = 2147483647;
// Whether a version of the pay table holds at the date (the last one from on or before it, index
// 1 by number and date); the shared head table is left on it. A miss raises "Launatafla <number>
// <date> er ekki til" when raiseIfNot is set, the date left out for the newest version.
bool PrPayTableHeadExists(TzvDefaultDatabase& db, const std::string& number, int32_t toDate, bool raiseIfNot);
bool PrPayTableHeadExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether a newer version of the head's pay table exists; false for an unknown record id. The
// shared head table is left on index 1.
bool PayTableHeadIsOldVersion(TzvDefaultDatabase& db, int32_t recordId);
// The newest version's description; '' for an unknown pay table.
std::string PrPayHeadDescription(TzvDefaultDatabase& db, const std::string& number);
// Whether that version has a line of the payment code (index 1 by head and code); the shared line
// table is left on it. A missing version answers false without raising; a missing line raises
// "Launatafla <number> <date> Launaliður <code> er ekki til" when raiseIfNot is set.
bool PrPayTableLineExists(TzvDefaultDatabase& db, const std::string& number, int32_t toDate,
                          const std::string& payCode, bool raiseIfNot);
bool PrPayTableLineExists(TzvDefaultDatabase& db, const std::string& number, const std::string& payCode,
                          bool raiseIfNot);
// Opening balances (index 1): of leave by employee, the other ones by employee and year, the
// social-security levy's base by year; never raise.
bool PrOpeningSaldoLeaveExists(TzvDefaultDatabase& db, const std::string& employee);
bool PrOpeningSaldoOtherExists(TzvDefaultDatabase& db, const std::string& employee, const std::string& year);
bool PrOpeningSaldoTrgjaldExists(TzvDefaultDatabase& db, const std::string& year);
// A guaranteed wage by code (index 1); never raises.
bool PrKauptryggingExists(TzvDefaultDatabase& db, const std::string& number);
std::string PrKauptryggingDescription(TzvDefaultDatabase& db, const std::string& number);
// Whether the payroll year exists (index 1); the shared table is left on it.
bool PrYearExists(TzvDefaultDatabase& db, const std::string& year, bool raiseIfNot);
// Whether the wage register has a row for the year: the shared register stays ranged on the year
// (index 2), on its first row, until the next key search on it.
bool PrKaupSkraExists(TzvDefaultDatabase& db, const std::string& year, bool raiseIfNot);
// Whether the employee is crew on the trip (index 4).
bool PRCrewExists(TzvDefaultDatabase& db, int32_t fishingTripId, const std::string& employee,
                  bool raiseIfNot);
// Whether the employee is crew in the prepayment period (index 4).
bool PRCrewPpExists(TzvDefaultDatabase& db, int32_t fishingPrepayId, const std::string& employee, bool raiseIfNot);
// The trip's crew counted by status (index 2): aboard 0, ashore 1, sick 2, absent 3; a
// substitute counts in none of them.
void PrGetFishingTripCrewCount(TzvDefaultDatabase& db, int32_t fishingTripId, int& aboardCount, int& absentCount,
                               int& inLandCount, int& sickCount);
// The proposed start of the employee's next trip on the ship: the day after the harbour leave of
// the trip of his latest crew row that starts before lastDateFrom on that ship, unless he was
// taken off that trip; lastDateFrom when nothing applies.
uint32_t PrGetEmployeePreviousFishingTripDate(TzvDefaultDatabase& db, const std::string& employee,
                                              const std::string& ship, uint32_t lastDateFrom);
// Whether the employee's first crew row on another trip that ends on or after dateFrom starts
// before it; newDateFrom is then the day after that row ends, else dateFrom.
bool PrDetectOverlappingFishingTripStartDate(TzvDefaultDatabase& db, const std::string& employee,
                                             int32_t currentTripId, uint32_t dateFrom, uint32_t& newDateFrom);
// The record id of the ship's last trip other than the current one; -1 when there is none.
int32_t PrGetLastFishingTripID(TzvDefaultDatabase& db, const std::string& ship, int32_t currentFishingTripId);
bool LandingGroupExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool LandingHarbourExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool FishTypeExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool FishingMethodExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool LandNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool FarmNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

// Names and descriptions; '' when the key is unknown.
std::string PrFishermenRankDescription(TzvDefaultDatabase& db, const std::string& code);
std::string PrShipName(TzvDefaultDatabase& db, const std::string& code);
std::string LandingGroupDescription(TzvDefaultDatabase& db, const std::string& code);
std::string LandingHarbourDescription(TzvDefaultDatabase& db, const std::string& code);
std::string FishTypeDescription(TzvDefaultDatabase& db, const std::string& code);
std::string FishingMethodDescription(TzvDefaultDatabase& db, const std::string& code);
// The farm's name (NameOfFarm) of the land or farm number.
std::string LandNumberDescription(TzvDefaultDatabase& db, const std::string& code);
std::string FarmNumberDescription(TzvDefaultDatabase& db, const std::string& code);

// Company setting 24965 "PR-MULTIFISHINGKAUPSKRARVISIBLE" is 1: several wage registers, each with
// its identifier.
bool PrMultiFishingKaupskrarVisible(TzvDefaultDatabase& db);

}  // namespace zv
