/*
 * Tells whether a deliverer's isWebservice value is above zero and puts that test in the system
 * module's slot. ARDelivererExists must run first, since the value is read from the row it leaves;
 * an unknown deliverer gives false.
 */
#include "tables/ar/ar_ports_for_system.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/higher_modules.h"
#include "tables/system/system_ports.h"

namespace zv {

namespace {

bool WebserviceCargoDeliverer(TzvDefaultDatabase& db, const std::string& deliverer) {
  return ARDelivererExists(db, deliverer, false) &&
         HigherField(db.SharedTable(IDTABLEARDELIVERERS), "isWebservice").AsInteger() > 0;
}

}  // namespace

void InstallReceivablesPortsForSystem() { gSystemWebserviceCargoDeliverer.Fill(&WebserviceCargoDeliverer); }

}  // namespace zv
