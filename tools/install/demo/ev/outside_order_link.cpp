/*
 * Stores one connection row for a company unless a row with that key is already there.
 */
#include "tools/install/demo/ev/outside_order_link.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ev/evatic_link.h"
#include "tables/ge/general_records.h"
#include "tools/install/demo_steps.h"

namespace zv {

void FillOutsideOrderLinkCompany(TzvDemoContext& context) {
  _TTableGeDBConnections connections(&context.Database);
  connections.Open();
  // Leaving here keeps a repeated run from adding a second row or undoing settings someone has
  // since entered.
  if (connections.GetConnection(CFEVATICDDBKEY)) return;
  connections.Insert();
  GEBConnObject& c = connections.Obj();
  c.KeyId->SetAsString(CFEVATICDDBKEY);
  c.Description->SetAsString("Pantanakerfi");
  connections.SetServerAndDatabase(kDemoOutsideOrderServer, kDemoOutsideOrderDatabase, "");
  c.Disabled->SetAsBoolean(true);
  connections.Post();
}

}  // namespace zv
