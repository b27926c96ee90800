/*
 * Redirects the remittance journal tables of a linked company to its booking centre's database
 * just before they open. Installing registers a set-up function, which adds the redirecting hook
 * to a database; the hook then asks the company settings for the centre.
 */
#include "tables/or/member_services.h"

#include <mutex>

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/company_lookups.h"
#include "tables/or/member_system.h"
#include "tables/or/or_ports_for_ar.h"
#include "tables/or/or_ports_for_ge.h"
#include "tables/or/or_ports_for_gl.h"
#include "tables/or/or_settings.h"

namespace zv {

namespace {

constexpr int32_t kBookingCenterCompany = 24727;          // "OR-BOOKINGCENTERCOMPANY"

void SetUpMemberDatabase(TzvDefaultDatabase& database) {
  database.OnBeforeTableOpen.push_back(&SendJournalToBookingCenter);
}

}  // namespace

std::string GetCompanyIfLinkToBookingCenter(TzvDefaultDatabase& db) {
  if (db.GetGeCtrlNumber(kOrUseOrJournalsFromBookingCenter) != 1) return {};
  std::string company = db.GetGeCtrlString(kBookingCenterCompany);
  return CompanyExists(db, company, false) ? company : std::string();
}

void SendJournalToBookingCenter(TzvDefaultDatabase& db, TzvTable& table) {
  if (db.GetCompany().empty()) return;
  // Tested before the settings are read, so other tables pass cheaply and a settings table opening
  // during the lookup does not start it again.
  if (table.TableID() != IDTABLEORJOURNALHEAD && table.TableID() != IDTABLEORJOURNALLINE) return;
  const std::string center = GetCompanyIfLinkToBookingCenter(db);
  if (center.empty()) return;
  TzvDefaultDatabase* target = db.GetDatabase(center);
  if (target == nullptr) target = &db.AddDatabase(db.Factory(center, true));
  table.SetDatabase(target);
}

void InstallMemberDatabaseServices() {
  static std::once_flag once;
  // Guarded because a second run would register the set-up again and hook each new database twice.
  std::call_once(once, [] {
    AddDatabaseSetUp(&SetUpMemberDatabase);
    InstallMemberPortsForGeneral();
    InstallMemberPortsForLedger();
    InstallMemberPortsForReceivables();
  });
}

}  // namespace zv
