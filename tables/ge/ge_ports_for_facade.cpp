#include "tables/ge/ge_ports_for_facade.h"

#include "facade/core_tables.h"
#include "facade/default_database.h"
#include "tables/ge/company_record.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"

namespace zv {

void InstallGePortsForFacade() {
  gCoreControlNumberRows.Fill([](TzvDefaultDatabase& db) {
    _TTableGeControlNumbers& t = *GetGeControlNumbersTable(db);
    GeControlNumbersObject& o = t.Obj();
    return TCoreControlNumberRows{&t, _TTableGeControlNumbers::kByKey, o.Key, o.Number, o.FloatNumber};
  });
  gCoreControlStringRows.Fill([](TzvDefaultDatabase& db) {
    _TTableGeControlStrings& t = *GetGeControlStringsTable(db);
    GeControlStringsObject& o = t.Obj();
    return TCoreControlStringRows{&t, _TTableGeControlStrings::kByKey, o.Key, o.Text};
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
    return TCoreCompanyRows{&t, _TTableGeComp::kByCompanyId, t.Obj().CompanyId, t.Obj().Name};
  });
}

}  // namespace zv
