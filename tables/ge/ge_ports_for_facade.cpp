/*
 * Fills the facade core's slots with functions that hand out the general module's control and
 * company tables. Each table function runs when the core asks, takes the shared table of the
 * database it is given and returns it with its index number and field pointers, so the core needs
 * none of the table classes. Installing opens no table, as no database is at hand yet.
 */
#include "tables/ge/ge_ports_for_facade.h"

#include "facade/facade_ports.h"
#include "facade/default_database.h"
#include "tables/ge/change_log_writer.h"
#include "tables/ge/company_record.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"

namespace zv {

void InstallGeneralPortsForFacade() {
  gCoreControlNumberRows.Fill([](TzvDefaultDatabase& db) {
    // The accessor returns the address of a reference, so it can be dereferenced without a null
    // test.
    _TTableGeControlNumbers& t = *GetGeControlNumbersTable(db);
    GeControlNumbersObject& o = t.Obj();
    // The field pointers belong to the shared table's own record object, so their values change
    // whenever that table moves to another record.
    return TCoreControlNumberRows{.Table = &t,
                                  .ByKey = _TTableGeControlNumbers::kByKey,
                                  .Key = o.Key,
                                  .Number = o.Number,
                                  .FloatNumber = o.FloatNumber};
  });
  gCoreControlStringRows.Fill([](TzvDefaultDatabase& db) {
    _TTableGeControlStrings& t = *GetGeControlStringsTable(db);
    GeControlStringsObject& o = t.Obj();
    return TCoreControlStringRows{.Table = &t, .ByKey = _TTableGeControlStrings::kByKey, .Key = o.Key, .Text = o.Text};
  });
  gCoreUserControlRows.Fill([](TzvDefaultDatabase& db) {
    _TTableGeUsersControlValues& t = *GetGeUsersControlValuesTable(db);
    GeUsersControlValuesObject& o = t.Obj();
    return TCoreUserControlRows{.Table = &t,
                                .ByKeyAndUser = _TTableGeUsersControlValues::kByKeyAndUser,
                                .Key = o.Key,
                                .UserId = o.UserId,
                                .IntegerValue = o.IntegerValue,
                                .BooleanValue = o.BooleanValue,
                                .DoubleValue = o.DoubleValue,
                                .StringValue = o.StringValue};
  });
  gCoreCompanyRows.Fill([](TzvDefaultDatabase& db) {
    _TTableGeComp& t = *GetGeCompTable(db);
    return TCoreCompanyRows{.Table = &t,
                            .ByCompanyId = _TTableGeComp::kByCompanyId,
                            .CompanyId = t.Obj().CompanyId,
                            .Name = t.Obj().Name};
  });
  // This slot takes the function itself, as there is no table to fetch first.
  gFacadeWriteChangeLogEntry.Fill(&WriteChangeLogEntry);
}

}  // namespace zv
