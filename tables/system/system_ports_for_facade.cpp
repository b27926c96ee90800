/*
 * Connects the facade core's slots to the system module's tables and services in one start-up
 * function. The two row slots hand out a table together with its index number and fields, while
 * the remaining slots forward to service functions.
 */
#include "tables/system/system_ports_for_facade.h"

#include "facade/facade_ports.h"
#include "facade/default_database.h"
#include "tables/system/control_values.h"
#include "tables/system/default_record_services.h"
#include "tables/system/system_shared_tables.h"
#include "tables/system/users.h"
#include "tables/system/view_layouts.h"

namespace zv {

void InstallSystemPortsForFacade() {
  // The table is fetched inside the lambda, for the database passed in, so filling the slot needs
  // no database. The caller receives the table's own address, not a copy, and a search through it
  // moves that table's current row.
  gCoreSystemControlRows.Fill([](TzvDefaultDatabase& db) {
    _TTableControlValues& t = *GetControlValuesTable(db);
    ControlValuesObject& o = t.Obj();
    return TCoreSystemControlRows{.Table = &t,
                                  .ByKeyUserComputerCompany = _TTableControlValues::kByKeyUserComputerCompany,
                                  .Key = o.Key,
                                  .UserId = o.UserId,
                                  .ComputerName = o.ComputerName,
                                  .CompanyId = o.CompanyId,
                                  .Comment = o.Comment,
                                  .StringValue = o.StringValue,
                                  .IntValue = o.IntValue,
                                  .FloatValue = o.FloatValue,
                                  .BoolValue = o.BoolValue};
  });
  gCoreUserRows.Fill([](TzvDefaultDatabase& db) {
    _TTableUsers& t = *GetUsersTable(db);
    UserObject& o = t.Obj();
    return TCoreUserRows{.Table = &t,
                         .ByUserId = _TTableUsers::kByUserId,
                         .UserId = o.UserId,
                         .HasAdminRights = o.HasAdminRights,
                         .HasASPServiceRights = o.HasASPServiceRights};
  });
  gFacadeAdminDefaultRecord.Fill([](TzvDefaultDatabase& db, TzvTable* table, int32_t action, int32_t& result) {
    // The result is cleared first, so a null table answers 0 and not whatever the caller's
    // variable held before.
    result = 0;
    if (table != nullptr) DefaultRecord(db, *table, action, result);
  });
  gFacadeSaveViewLayout.Fill(&SaveViewInfo);
  gFacadeLoadViewLayout.Fill(&LoadViewInfo);
  gFacadeHasViewLayout.Fill(&HasViewInfo);
  gFacadeDeleteViewLayout.Fill(&DeleteViewInfo);
}

}  // namespace zv
