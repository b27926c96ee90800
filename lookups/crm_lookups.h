// Lookups of the CRM registers: prospects and campaigns. Each seeks through the facade's shared table of its
// register (by table id) and leaves it on the record found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the prospect exists (index 1); a miss raises 'Mögulegur viðskiptavinur "<number>" er
// ekki til.' when raiseIfNot is set.
bool CRProspectExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The prospect's FullName; '' when there is none.
std::string CRProspectName(TzvDefaultDatabase& db, const std::string& number);
// Whether the campaign exists (index 1); a miss raises 'Herferð "<number>" er ekki til.' when
// raiseIfNot is set.
bool CRCampaignExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The campaign's Description; '' when there is none.
std::string CRCampaignName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
