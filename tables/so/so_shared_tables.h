// The sales module's named accessors of the database's shared table objects: typed one-line
// wrappers of TzvDefaultDatabase::SharedTable, each answering the database's own object of its
// class, made on the first call and opened when found closed, keeping whatever index, range and
// position its last user left. The second authorisation object is apart from the first, for work
// that walks one while it writes through the other.
#pragma once

namespace zv {

class TzvDefaultDatabase;
class _TTableSoHead;
class _TTableSoPostedHead;
class _TTableSoPostedLine;
class _TTableSOJournalHead;
class _TTableSORegister;
class _TTableSOComputersInRegister;
class _TTableSORUPaymentMode;
class _TTableSOPaymentAuthorisations;
class _TTableSOPaymentPlanHead;
class _TTableSOPaymentPlanLine;
class _TTableGeSalesPerson;
class _TTableSOVehicle;
class _TTableSOVehicleInspectionCode;

_TTableSoHead* GetSoHeadTable(TzvDefaultDatabase& db);
_TTableSoPostedHead* GetSoHeadPostedTable(TzvDefaultDatabase& db);
_TTableSoPostedLine* GetSoLinePostedTable(TzvDefaultDatabase& db);
_TTableSOJournalHead* GetSOJournalHeadTable(TzvDefaultDatabase& db);
_TTableSORegister* GetSORegisterTable(TzvDefaultDatabase& db);
_TTableSOComputersInRegister* GetSOComputersInRegisterTable(TzvDefaultDatabase& db);
_TTableSORUPaymentMode* GetSOPaymentModeTable(TzvDefaultDatabase& db);
_TTableGeSalesPerson* GetGeSalesPersonTable(TzvDefaultDatabase& db);
_TTableSOPaymentAuthorisations* GetSOPaymentAuthorisationsTable(TzvDefaultDatabase& db);
_TTableSOPaymentAuthorisations* GetSOPaymentAuthorisationsTable2(TzvDefaultDatabase& db);
_TTableSOPaymentPlanHead* GetSOPaymentPlanHead(TzvDefaultDatabase& db);
_TTableSOPaymentPlanLine* GetSOPaymentPlanLine(TzvDefaultDatabase& db);
_TTableSOVehicle* GetSOVehicleTable(TzvDefaultDatabase& db);
_TTableSOVehicleInspectionCode* GetSOVehicleInspectionCodeTable(TzvDefaultDatabase& db);

}  // namespace zv
