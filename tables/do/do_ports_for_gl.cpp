/*
 * Answers the ledger's questions about supporters, appeals and appeal funds through three ports
 * filled at start-up. An unknown key gives nullopt, which keeps "not there" apart from "there but
 * inactive".
 */
#include "tables/do/do_ports_for_gl.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/donation_lookups.h"
#include "tables/do/do_registers.h"
#include "tables/do/do_supporters.h"
#include "tables/gl/gl_ports.h"

namespace zv {

namespace {

std::optional<TGlSupporter> SupporterOfLedger(TzvDefaultDatabase& db, const std::string& number) {
  if (!DoSupporterExists(db, number, false)) return std::nullopt;
  // Reads the row on which the exists call has just left the shared table; a lookup on that table
  // in between would yield another supporter's flags.
  const DoSupporterObject& s = static_cast<_TTableDoSupporter&>(db.SharedTable(IDTABLEDOSUPPORTERS)).Obj();
  return TGlSupporter{.IsActive = s.IsActive->AsBoolean(),
                      .ExcludeLetters = s.ExcludeLetters->AsBoolean(),
                      .ExcludeEmails = s.ExcludeEmails->AsBoolean()};
}

// The optional of a known but inactive appeal still tests true, so callers must look at the value
// inside.
std::optional<bool> AppealActiveOfLedger(TzvDefaultDatabase& db, const std::string& code) {
  if (!DoAppealExists(db, code, false)) return std::nullopt;
  return static_cast<_TTableDoAppeal&>(db.SharedTable(IDTABLEDOAPPEALS)).Obj().IsActive->AsBoolean();
}

}  // namespace

void InstallDonationPortsForLedger() {
  gDoAppealFundLinkExists.Fill(&DoAppealFundLinkExists);
  gGlSupporter.Fill(&SupporterOfLedger);
  gGlAppealActive.Fill(&AppealActiveOfLedger);
}

}  // namespace zv
