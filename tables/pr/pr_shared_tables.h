// The database's shared objects of the payroll tables, typed (one per class and database, made
// and opened on first use; see TzvDefaultDatabase::SharedTable).
#pragma once

namespace zv {

// Declares one function per shared payroll table, each taking the database and returning that
// table under its own type. The table classes are only named, not defined, which is enough for
// returning pointers and spares users of this header from compiling every table header. A caller
// that reads fields or calls methods includes the header of that table as well.
class TzvDefaultDatabase;
class _TTablePrPaySlipHead;
class _TTablePrPostedPaySlipHead;
class _TTablePrPaySlipLine;
class _TTablePrPostedPaySlipLine;
class _TTablePrPaymentInfoHead;
class _TTablePrPaymentInfoLine;
class _TTablePrPayTableHead;
class _TTablePrPayTableLine;
class _TTablePrPayRun;
class _TTablePrPayRunJournal;
class _TTablePrPostedPayRunJournal;
class _TTablePrYear;
class _TTablePrKauptrygging;
class _TTablePrOpeningSaldoLeave;
class _TTablePrOpeningSaldoOther;
class _TTablePrOpeningSaldoTrgjald;
class _TTablePrEmployeeWorkPeriod;
class _TTablePrDeduction;
class _TTableCLSDim3;
class _TTablePrEmployeeExtraJob;
class _TTablePrEmployeeLabourUnions;
class _TTablePrEmployeePensionFunds;
class _TTablePrLabourUnionHead;
class _TTablePrLabourUnionLine;
class _TTablePrPensionFundHead;
class _TTablePrPensionFundLine;
class _TTablePrPaymentCodeAccount;

// The pointer is borrowed from the database and must not be deleted. Until the class is fully
// defined it cannot be dereferenced or passed on as a TzvTable pointer.
_TTablePrPaySlipHead* GetPrPaySlipHeadTable(TzvDefaultDatabase& db);
// Posted and unposted slips come from different functions and have different types, so mixing them
// up fails to compile.
_TTablePrPostedPaySlipHead* GetPrPostedPaySlipHeadTable(TzvDefaultDatabase& db);
_TTablePrPaySlipLine* GetPrPaySlipLineTable(TzvDefaultDatabase& db);
_TTablePrPostedPaySlipLine* GetPrPostedPaySlipLineTable(TzvDefaultDatabase& db);
_TTablePrPaymentInfoHead* GetPrPaymentInfoHeadTable(TzvDefaultDatabase& db);
_TTablePrPaymentInfoLine* GetPrPaymentInfoLineTable(TzvDefaultDatabase& db);
_TTablePrPayTableHead* GetPrPayTableHeadTable(TzvDefaultDatabase& db);
_TTablePrPayTableLine* GetPrPayTableLineTable(TzvDefaultDatabase& db);
// Repeated calls with one database give the same object, so a position or range set by one caller
// is met by the next.
_TTablePrPayRun* GetPrPayRunTable(TzvDefaultDatabase& db);
_TTablePrPayRunJournal* GetPrPayRunJournalTable(TzvDefaultDatabase& db);
_TTablePrPostedPayRunJournal* GetPrPostedPayRunJournalTable(TzvDefaultDatabase& db);
_TTablePrYear* GetPrYearTable(TzvDefaultDatabase& db);
_TTablePrKauptrygging* GetPrKauptryggingTable(TzvDefaultDatabase& db);
_TTablePrOpeningSaldoLeave* GetPrOpeningSaldoLeaveTable(TzvDefaultDatabase& db);
_TTablePrOpeningSaldoOther* GetPrOpeningSaldoOtherTable(TzvDefaultDatabase& db);
_TTablePrOpeningSaldoTrgjald* GetPrOpeningSaldoTrgjaldTable(TzvDefaultDatabase& db);
_TTablePrEmployeeWorkPeriod* GetPrEmployeeWorkPeriodTable(TzvDefaultDatabase& db);
_TTablePrDeduction* GetPrDeductionTable(TzvDefaultDatabase& db);
// A function declared here needs its class named above and its definition in the source file,
// where the cast is made.
_TTableCLSDim3* GetCLSDim3Table(TzvDefaultDatabase& db);
_TTablePrEmployeeExtraJob* GetPrEmployeeExtraJobTable(TzvDefaultDatabase& db);
_TTablePrEmployeeLabourUnions* GetPrEmployeeLabourUnionsTable(TzvDefaultDatabase& db);
_TTablePrEmployeePensionFunds* GetPrEmployeePensionFundsTable(TzvDefaultDatabase& db);
_TTablePrLabourUnionHead* GetPrLabourUnionHeadTable(TzvDefaultDatabase& db);
_TTablePrLabourUnionLine* GetPrLabourUnionLineTable(TzvDefaultDatabase& db);
_TTablePrPensionFundHead* GetPrPensionFundHeadTable(TzvDefaultDatabase& db);
_TTablePrPensionFundLine* GetPrPensionFundLineTable(TzvDefaultDatabase& db);
_TTablePrPaymentCodeAccount* GetPrPaymentCodeAccountTable(TzvDefaultDatabase& db);

}  // namespace zv
