#include "lookups/crm_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kCampaign{"Herferð", 3021381};
constexpr TzvLookupCaption kProspect{"Mögulegur viðskiptavinur", 3021382};

std::string Describe(const TzvViewIdRequest& r);

constexpr TzvViewIdLookup kRows[] = {
    {IDTABLECRMCAMPAIGNS, Describe},
};

std::string Describe(const TzvViewIdRequest& r) { return CRCampaignName(r.Db, r.Value); }

}  // namespace

extern const TzvViewIdLookupList kCrmViewIdLookups{"CR", kRows};

bool CRProspectExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLECRMPROSPECTS), 1, number, raiseIfNot, kProspect);
}

std::string CRProspectName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(CRProspectExists(db, number, false), db.SharedTable(IDTABLECRMPROSPECTS), "FullName");
}

bool CRCampaignExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLECRMCAMPAIGNS), 1, number, raiseIfNot, kCampaign);
}

std::string CRCampaignName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(CRCampaignExists(db, number, false), db.SharedTable(IDTABLECRMCAMPAIGNS),
                    "Description");
}

}  // namespace zv
