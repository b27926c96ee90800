#include "lookups/donation_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/misc_cons.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kSupporter{"Stuðningsaðili", 3018211};

std::string Describe(const TzvViewIdRequest& r);

constexpr TzvViewIdLookup kRows[] = {
    {IDTABLEDOSUPPORTERS, Describe},
};

std::string Describe(const TzvViewIdRequest& r) { return DoSupporterName(r.Db, r.Value); }

}  // namespace

extern const TzvViewIdLookupList kDonationViewIdLookups{"DO", kRows};

bool DoSupporterExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEDOSUPPORTERS), 1, number, raiseIfNot, kSupporter);
}

std::string DoSupporterName(TzvDefaultDatabase& db, const std::string& number) {
  if (!DoSupporterExists(db, number, false)) return {};
  TzvTable& t = db.SharedTable(IDTABLEDOSUPPORTERS);
  return DisplayName(LookupText(true, t, "Title"), LookupText(true, t, "FirstName"),
                     LookupText(true, t, "MiddleName"), LookupText(true, t, "SurName"),
                     _ndSurNameOrder);
}

}  // namespace zv
