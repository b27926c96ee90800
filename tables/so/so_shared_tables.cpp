/*
 * Gives typed access to table objects that the database holds, by asking for a table by its class
 * info and casting the result. The callers get a plain pointer to an object they share with others
 * and must not delete. The table headers are included here because the cast needs the complete
 * classes, while the accessors' own header gets by with forward declarations.
 */
#include "tables/so/so_shared_tables.h"

#include "facade/default_database.h"
#include "tables/ge/sales_person.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_journal.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payment_plan.h"
#include "tables/so/so_registers.h"
#include "tables/so/so_vehicles.h"

namespace zv {

namespace {

template <class T>
T* Shared(TzvDefaultDatabase& db, const TzvTableClassInfo& tableClass) {
  // The cast is not checked at run time, so T must be the class that tableClass describes; a
  // mismatched pair could compile and then be used as the wrong type. The address is taken from a
  // reference, so the result is not null.
  return static_cast<T*>(&db.SharedTable(&tableClass));
}

}  // namespace

_TTableSoHead* GetSoHeadTable(TzvDefaultDatabase& db) { return Shared<_TTableSoHead>(db, k_TTableSoHeadClass); }
_TTableSoPostedHead* GetSoHeadPostedTable(TzvDefaultDatabase& db) {
  return Shared<_TTableSoPostedHead>(db, k_TTableSoPostedHeadClass);
}
_TTableSoPostedLine* GetSoLinePostedTable(TzvDefaultDatabase& db) {
  return Shared<_TTableSoPostedLine>(db, k_TTableSoPostedLineClass);
}
_TTableSOJournalHead* GetSOJournalHeadTable(TzvDefaultDatabase& db) {
  return Shared<_TTableSOJournalHead>(db, k_TTableSOJournalHeadClass);
}
_TTableSOVehicle* GetSOVehicleTable(TzvDefaultDatabase& db) {
  return Shared<_TTableSOVehicle>(db, k_TTableSOVehicleClass);
}
_TTableSOVehicleInspectionCode* GetSOVehicleInspectionCodeTable(TzvDefaultDatabase& db) {
  return Shared<_TTableSOVehicleInspectionCode>(db, k_TTableSOVehicleInspectionCodeClass);
}
_TTableSORegister* GetSORegisterTable(TzvDefaultDatabase& db) {
  return Shared<_TTableSORegister>(db, k_TTableSORegisterClass);
}
_TTableSOComputersInRegister* GetSOComputersInRegisterTable(TzvDefaultDatabase& db) {
  return Shared<_TTableSOComputersInRegister>(db, k_TTableSOComputersInRegisterClass);
}
_TTableSORUPaymentMode* GetSOPaymentModeTable(TzvDefaultDatabase& db) {
  return Shared<_TTableSORUPaymentMode>(db, k_TTableSORUPaymentModeClass);
}
_TTableGeSalesPerson* GetGeSalesPersonTable(TzvDefaultDatabase& db) {
  return Shared<_TTableGeSalesPerson>(db, k_TTableGeSalesPersonClass);
}
_TTableSOPaymentAuthorisations* GetSOPaymentAuthorisationsTable(TzvDefaultDatabase& db) {
  return Shared<_TTableSOPaymentAuthorisations>(db, k_TTableSOPaymentAuthorisationsClass);
}
_TTableSOPaymentAuthorisations* GetSOPaymentAuthorisationsTable2(TzvDefaultDatabase& db) {
  // ReturnTable takes the place of SharedTable here, which is what sets this object apart from the
  // one above; moving in one leaves the other's position alone.
  return static_cast<_TTableSOPaymentAuthorisations*>(db.ReturnTable(&k_TTableSOPaymentAuthorisationsClass));
}
_TTableSOPaymentPlanHead* GetSOPaymentPlanHead(TzvDefaultDatabase& db) {
  return Shared<_TTableSOPaymentPlanHead>(db, k_TTableSOPaymentPlanHeadClass);
}
_TTableSOPaymentPlanLine* GetSOPaymentPlanLine(TzvDefaultDatabase& db) {
  return Shared<_TTableSOPaymentPlanLine>(db, k_TTableSOPaymentPlanLineClass);
}

}  // namespace zv
