/*
 * Makes a job for a customer, tests whether a job may go, prices an item for the job's payer and
 * installs the module's ports. The functions work on the shared tables of the given database. A
 * successful exists-lookup leaves its shared table on the record found, and the pricing reads its
 * fields from there.
 */
#include "tables/pj/pj_job_services.h"

#include <mutex>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/in/in_items.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_ports_for_ar.h"
#include "tables/pj/pj_ports_for_ge.h"
#include "tables/pj/pj_ports_for_system.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

void CreateNewJob(TzvDefaultDatabase& db, const ARCustomerObject& customer, const std::string& jobNumber,
                  const std::string& jobName) {
  auto& jobs = static_cast<_TTablePJJob&>(db.SharedTable(&k_TTablePJJobClass));
  TzvTableState state(jobs);
  state.Index(kPjJobByNumber);
  jobs.Insert();
  try {
    PJJobObject& o = jobs.Obj();
    // The number is settled in steps, a later one winning: what the insert filled in, the
    // customer's number if that is empty, then a given jobNumber.
    std::string number = o.Number->AsString();
    if (number.empty()) number = _BOff(customer.Number->AsString());
    if (!jobNumber.empty()) number = jobNumber;
    o.Number->SetAsString(number);
    o.Name->SetAsString(jobName.empty() ? customer.Name->AsString() : jobName);
    o.CustomerToBill->SetAsString(customer.Number->AsString());
    o.CustomerNameToBill->SetAsString(customer.Name->AsString());
    o.JobStatus->SetAsInteger(_cbJobInProgress);
    o.JobBillingMode->SetAsInteger(_cbBillIrregulary);
    jobs.Post();
  } catch (const EzvDatabaseError& e) {
    // Cancel comes before either exit, so the shared table is not left in the middle of an insert.
    // On a duplicate the caller gets no sign that no job was made.
    jobs.Cancel();
    if (e.ErrorNumber == rmstatus::DuplicateKey) return;
    throw;
  } catch (...) {
    jobs.Cancel();
    throw;
  }
}

bool PjJob_HasTransactions(TzvDefaultDatabase& db, const std::string& jobNumber) {
  TzvTable& trans = db.SharedTable(&k_TTablePJTransClass);
  TzvTableState state(trans);
  state.Index(_TTablePJTrans::kByJobNumberJournalDate);
  // Only the first part of the key is given, so the seek may stop at a later job: for 100 without
  // transactions it can land on 101. The comparison below rules that out.
  trans.FindNearest({Variant(jobNumber)}, false);
  return !trans.Eof() && StringMin(trans.FieldByNameZv("JobNumber")->AsString(), jobNumber) == 0;
}

bool PjJob_CanDelete(TzvDefaultDatabase& db, const std::string& jobNumber, std::string& errorText) {
  if (PjJob_HasTransactions(db, jobNumber)) {
    errorText = zvFormatString("Verk %s á sér hreyfingar og því má ekki fella það!", {_BOff(jobNumber)}, 3036612);
    return false;
  }
  errorText.clear();
  return true;
}

int32_t PriceIndexOfGroup(int32_t priceGroup) { return priceGroup >= 0 && priceGroup <= 2 ? priceGroup + 1 : 1; }

double GetItemPriceForJob(TzvDefaultDatabase& db, const std::string& jobNumber, const std::string& itemCode) {
  if (!ItemCodeExists(db, itemCode, false)) return 0;
  auto& items = static_cast<_TTableINItems&>(db.SharedTable(IDTABLEINITEMS));
  double price = items.FieldByNameZv("UnitPrice1")->AsFloat();
  if (PjJobExists(db, jobNumber, false)) {
    const std::string customer = db.SharedTable(IDTABLEPJJOB).FieldByNameZv("CustomerToBill")->AsString();
    // The first price stands unless the job, its customer number and the customer are all found.
    // Group 2 then gives price 3 of the item still current in items.
    if (!BOff(customer).empty() && CustomerExists(db, customer, false)) {
      const int32_t group = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("PriceGroup")->AsInteger();
      price = items.GetUnitPrice(PriceIndexOfGroup(group)).AsFloat();
    }
  }
  return price;
}

void InstallProjectServices() {
  static std::once_flag once;
  // A later call does nothing; if an installer throws, the next call runs them again.
  std::call_once(once, [] {
    InstallProjectPortsForReceivables();
    InstallProjectPortsForGeneral();
    InstallProjectPortsForSystem();
  });
}

}  // namespace zv
