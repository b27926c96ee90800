// The PJ module's registration: projects: jobs and journals; the posted journals have the open
// ones' layouts. Each layout names its table class, which the class registration puts into the
// table registry; the installation maker creates each layout's file. A new table of the module: its
// own files and one line here.
#include "tables/table_module.h"

#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_gl_journal.h"
#include "tables/pj/pj_groups.h"

#include "tables/pj/pj_job.h"
#include "tables/pj/pj_job_services.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pj/pj_ledger_codes.h"
#include "tables/pj/pj_phases.h"
#include "tables/pj/pj_plans.h"
#include "tables/pj/pj_ports_for_ap.h"
#include "tables/pj/pj_ports_for_gl.h"
#include "tables/pj/pj_ports_for_in.h"
#include "tables/pj/pj_ports_for_so.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kPJJobLayout,
    &kPjJournalHeadLayout,
    &kPjPostedJournalHeadLayout,
    &kPjJournalLineLayout,
    &kPjPostedJournalLineLayout,
    &kPJTransLayout,
    &kPjTaxCodesLayout,
    &kPjPhasesLayout,
    &kPjTasksLayout,
    &kPjJobPhaseLinkLayout,
    &kPjJobTasksLinkLayout,
    &kPjLedgerCodesLayout,
    &kPjGroupsLayout,
    &kPjGJournalHeadLayout,
    &kPjGJournalLineLayout,
    &kPjJobBalanceLayout,
    &kPjBatchLayout,
    &kPjEstimateLayout,
    &kPjJobQuotationLayout,
    &kPjResourceScheduleHeadLayout,
    &kPjResourceScheduleLineLayout,
};

// The projects' services, and the lower modules' ports they fill.
void InstallProjectModule() {
  InstallProjectServices();
  InstallProjectPortsForStock();
  InstallProjectPortsForLedger();
  InstallProjectPortsForPayables();
  InstallProjectPortsForSales();
}

}  // namespace

extern const TzvTableModule kPJModule{"PJ", kLayouts, InstallProjectModule};

}  // namespace zv
