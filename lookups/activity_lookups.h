// Lookups of the CRM activities of the general module: activities, their types, statuses and
// links, the name of the record a link points at, and the communication vocabularies. Each seeks
// through the facade's shared table of its register (by table id), reads fields by name and
// leaves the table on the record found.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the activity exists, by RecordId (index 0) or by its text code (index 1). A miss raises
// zv::Exception 'Aðgerð "<id>" er ekki til.' when raiseIfNot is set.
bool GeActivityExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
bool GeActivityExists(TzvDefaultDatabase& db, const std::string& id, bool raiseIfNot);
// Whether the activity type exists, by RecordId (index 0) or Number (index 1).
bool GeActivityTypeExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
bool GeActivityTypeExists(TzvDefaultDatabase& db, const std::string& id, bool raiseIfNot);
// Whether the activity status exists (index 0).
bool GeActivityStatusExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
// Whether any link names the activity (index 1); leaves no range behind.
bool GeActivityLinksExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
// The LineId of the activity's link of that type and number (index 4), 0 when there is none;
// raises as above when raiseIfNot is set.
double GeActivityLinksExists(TzvDefaultDatabase& db, int32_t id, int32_t activityLinkType,
                             const std::string& linkNumber, bool raiseIfNot);

// Names; '' on a miss.
std::string GeActivityName(TzvDefaultDatabase& db, int32_t id);
std::string GeActivityName(TzvDefaultDatabase& db, const std::string& id);
std::string GeActivityTypeName(TzvDefaultDatabase& db, int32_t id);
std::string GeActivityTypeName(TzvDefaultDatabase& db, const std::string& id);
std::string GeActivityStatusName(TzvDefaultDatabase& db, int32_t id);
// The name of the record a link points at, by the low byte of the link type: 1 customer,
// 2 vendor, 3 and 4 employee, 5 booking, 6 prospect, 7 supporter, 8 campaign; '' for any other
// type, 0 without a search.
std::string GeActivityLinkName(TzvDefaultDatabase& db, int32_t linkType, const std::string& linkNumber);

// The Name of the communication type, property, result, status or reason of that RecordId; ''
// when there is none.
std::string GeCommunicationTypeName(TzvDefaultDatabase& db, int32_t id);
std::string GeCommunicationPropName(TzvDefaultDatabase& db, int32_t id);
std::string GeCommunicationResultName(TzvDefaultDatabase& db, int32_t id);
std::string GeCommunicationStatusName(TzvDefaultDatabase& db, int32_t id);
std::string GeCommunicationReasonName(TzvDefaultDatabase& db, int32_t id);

}  // namespace zv
