/*
 * Gives typed access to the payroll tables that a database shares among its callers. Each function
 * passes one table's class info to SharedTable and casts the returned base reference to the
 * matching table class. Nothing is kept here: the objects live with the database, so two calls
 * with the same database reach the same object, with the same cursor, index and range. The table
 * headers are included because a cast from base to derived class needs the full class definition.
 */
#include "tables/pr/pr_shared_tables.h"

#include "facade/default_database.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_dimension3.h"
#include "tables/pr/pr_extra_jobs.h"
#include "tables/pr/pr_funds_and_unions.h"
#include "tables/pr/pr_kaupskra_controller.h"
#include "tables/pr/pr_opening_balances.h"
#include "tables/pr/pr_pay_run_journals.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_pay_tables.h"
#include "tables/pr/pr_payment_code_accounts.h"
#include "tables/pr/pr_tax_cards.h"

namespace zv {

// The cast is not checked at run time. The class info and the target type must name the same
// table, or the caller works on an object of the wrong class. The same holds for each function
// below.
_TTablePrPaySlipHead* GetPrPaySlipHeadTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPaySlipHead*>(&db.SharedTable(&k_TTablePrPaySlipHeadClass));
}
// Posted pay slips have a class info of their own, so moving through them does not disturb the
// cursor of the unposted heads.
_TTablePrPostedPaySlipHead* GetPrPostedPaySlipHeadTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPostedPaySlipHead*>(&db.SharedTable(&k_TTablePrPostedPaySlipHeadClass));
}
// Heads and lines are separate shared objects. Moving the head table does not by itself range the
// lines; a caller sets the range it needs.
_TTablePrPaySlipLine* GetPrPaySlipLineTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPaySlipLine*>(&db.SharedTable(&k_TTablePrPaySlipLineClass));
}
_TTablePrPostedPaySlipLine* GetPrPostedPaySlipLineTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPostedPaySlipLine*>(&db.SharedTable(&k_TTablePrPostedPaySlipLineClass));
}
// The result is the address of a reference, so callers have no null to test for; a failure in
// SharedTable would have to show itself another way.
_TTablePrPaymentInfoHead* GetPrPaymentInfoHeadTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPaymentInfoHead*>(&db.SharedTable(&k_TTablePrPaymentInfoHeadClass));
}
_TTablePrPaymentInfoLine* GetPrPaymentInfoLineTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPaymentInfoLine*>(&db.SharedTable(&k_TTablePrPaymentInfoLineClass));
}
_TTablePrPayTableHead* GetPrPayTableHeadTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPayTableHead*>(&db.SharedTable(&k_TTablePrPayTableHeadClass));
}
_TTablePrPayTableLine* GetPrPayTableLineTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPayTableLine*>(&db.SharedTable(&k_TTablePrPayTableLineClass));
}
// A caller that changes the index, range or position changes them for the other users of this
// object too. TzvTableState, as used in PrGetLastFishingPrepayID, is the way to limit such a
// change to one function.
_TTablePrPayRun* GetPrPayRunTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPayRun*>(&db.SharedTable(&k_TTablePrPayRunClass));
}
_TTablePrPayRunJournal* GetPrPayRunJournalTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPayRunJournal*>(&db.SharedTable(&k_TTablePrPayRunJournalClass));
}
_TTablePrPostedPayRunJournal* GetPrPostedPayRunJournalTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPostedPayRunJournal*>(&db.SharedTable(&k_TTablePrPostedPayRunJournalClass));
}
// The database passed in decides which object comes back, so a pointer obtained from one database
// must not be used for work on another.
_TTablePrYear* GetPrYearTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrYear*>(&db.SharedTable(&k_TTablePrYearClass));
}
_TTablePrKauptrygging* GetPrKauptryggingTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrKauptrygging*>(&db.SharedTable(&k_TTablePrKauptryggingClass));
}
_TTablePrOpeningSaldoLeave* GetPrOpeningSaldoLeaveTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrOpeningSaldoLeave*>(&db.SharedTable(&k_TTablePrOpeningSaldoLeaveClass));
}
_TTablePrOpeningSaldoOther* GetPrOpeningSaldoOtherTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrOpeningSaldoOther*>(&db.SharedTable(&k_TTablePrOpeningSaldoOtherClass));
}
_TTablePrOpeningSaldoTrgjald* GetPrOpeningSaldoTrgjaldTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrOpeningSaldoTrgjald*>(&db.SharedTable(&k_TTablePrOpeningSaldoTrgjaldClass));
}
// The pointer is borrowed: the caller neither deletes it nor keeps it beyond the life of the
// database.
_TTablePrEmployeeWorkPeriod* GetPrEmployeeWorkPeriodTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrEmployeeWorkPeriod*>(&db.SharedTable(&k_TTablePrEmployeeWorkPeriodClass));
}
_TTablePrDeduction* GetPrDeductionTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrDeduction*>(&db.SharedTable(&k_TTablePrDeductionClass));
}

// This class lacks the Pr prefix of the others here but is fetched in the same way.
_TTableCLSDim3* GetCLSDim3Table(TzvDefaultDatabase& db) {
  return static_cast<_TTableCLSDim3*>(&db.SharedTable(&k_TTableCLSDim3Class));
}
_TTablePrEmployeeExtraJob* GetPrEmployeeExtraJobTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrEmployeeExtraJob*>(&db.SharedTable(&k_TTablePrEmployeeExtraJobClass));
}
_TTablePrEmployeeLabourUnions* GetPrEmployeeLabourUnionsTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrEmployeeLabourUnions*>(&db.SharedTable(&k_TTablePrEmployeeLabourUnionsClass));
}
_TTablePrEmployeePensionFunds* GetPrEmployeePensionFundsTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrEmployeePensionFunds*>(&db.SharedTable(&k_TTablePrEmployeePensionFundsClass));
}
// To add a table, include its header above, write a function of this form with the class info and
// the type changed together, and declare both the class and the function in the header.
_TTablePrLabourUnionHead* GetPrLabourUnionHeadTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrLabourUnionHead*>(&db.SharedTable(&k_TTablePrLabourUnionHeadClass));
}
_TTablePrLabourUnionLine* GetPrLabourUnionLineTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrLabourUnionLine*>(&db.SharedTable(&k_TTablePrLabourUnionLineClass));
}
_TTablePrPensionFundHead* GetPrPensionFundHeadTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPensionFundHead*>(&db.SharedTable(&k_TTablePrPensionFundHeadClass));
}
_TTablePrPensionFundLine* GetPrPensionFundLineTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPensionFundLine*>(&db.SharedTable(&k_TTablePrPensionFundLineClass));
}
_TTablePrPaymentCodeAccount* GetPrPaymentCodeAccountTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePrPaymentCodeAccount*>(&db.SharedTable(&k_TTablePrPaymentCodeAccountClass));
}

}  // namespace zv
