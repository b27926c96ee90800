#include "tables/system/system_ports_for_facade.h"

#include "facade/core_tables.h"
#include "facade/default_database.h"
#include "tables/system/control_values.h"
#include "tables/system/system_shared_tables.h"
#include "tables/system/users.h"

namespace zv {

void InstallSystemPortsForFacade() {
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
    return TCoreUserRows{&t, _TTableUsers::kByUserId, o.UserId, o.HasAdminRights, o.HasASPServiceRights};
  });
}

}  // namespace zv
