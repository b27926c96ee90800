#include "lookups/activity_lookups.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/field_list.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/crm_lookups.h"
#include "lookups/donation_lookups.h"
#include "lookups/event_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/receivable_lookups.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kActivityById{"Aðgerð", 3021401};
constexpr TzvLookupCaption kActivityByCode{"Aðgerð", 3021402};
constexpr TzvLookupCaption kActivityType{"Tegund fyrir aðgerð", 3018796};
constexpr TzvLookupCaption kActivityStatus{"Staða fyrir aðgerð", 3018797};
constexpr TzvLookupCaption kActivityLink{"Linkur fyrir aðgerð", 3018795};

TzvTable& Activities(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEACTIVITY); }
TzvTable& Types(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEACTIVITYTYPE); }
TzvTable& Links(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEACTIVITYLINK); }

// The Name of a vocabulary row by its RecordId, '' when there is none.
std::string NameById(TzvDefaultDatabase& db, int32_t tableId, int32_t id) {
  TzvTable& t = db.SharedTable(tableId);
  t.SetIndexNumber(0);
  return LookupText(t.Findkey({Variant(id)}), t, "Name");
}

}  // namespace

bool GeActivityExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  return LookupExists(Activities(db), 0, id, raiseIfNot, kActivityById);
}

bool GeActivityExists(TzvDefaultDatabase& db, const std::string& id, bool raiseIfNot) {
  return LookupExists(Activities(db), 1, id, raiseIfNot, kActivityByCode);
}

bool GeActivityTypeExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  return LookupExists(Types(db), 0, id, raiseIfNot, kActivityType);
}

bool GeActivityTypeExists(TzvDefaultDatabase& db, const std::string& id, bool raiseIfNot) {
  return LookupExists(Types(db), 1, id, raiseIfNot, kActivityType);
}

bool GeActivityStatusExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEACTIVITYSTATUS), 0, id, raiseIfNot, kActivityStatus);
}

bool GeActivityLinksExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot) {
  // Index 1 goes on to the link's LineId: any link of the activity answers.
  if (LookupRangeExists(Links(db), 1, {Variant(id)}, {Variant(id)}, false)) return true;
  return MissingKey(kActivityLink, std::to_string(id), raiseIfNot);
}

double GeActivityLinksExists(TzvDefaultDatabase& db, int32_t id, int32_t activityLinkType,
                             const std::string& linkNumber, bool raiseIfNot) {
  TzvTable& t = Links(db);
  if (!LookupExists(t, 4, {Variant(id), Variant(activityLinkType), Variant(linkNumber)}, raiseIfNot,
                    kActivityLink, std::to_string(id)))
    return 0;
  return static_cast<double>(t.zvFieldList().FieldByName("LineId")->AsInteger());
}

std::string GeActivityName(TzvDefaultDatabase& db, int32_t id) {
  return LookupText(GeActivityExists(db, id, false), Activities(db), "Name");
}

std::string GeActivityName(TzvDefaultDatabase& db, const std::string& id) {
  return LookupText(GeActivityExists(db, id, false), Activities(db), "Name");
}

std::string GeActivityTypeName(TzvDefaultDatabase& db, int32_t id) {
  return LookupText(GeActivityTypeExists(db, id, false), Types(db), "Name");
}

std::string GeActivityTypeName(TzvDefaultDatabase& db, const std::string& id) {
  return LookupText(GeActivityTypeExists(db, id, false), Types(db), "Name");
}

std::string GeActivityStatusName(TzvDefaultDatabase& db, int32_t id) {
  return LookupText(GeActivityStatusExists(db, id, false), db.SharedTable(IDTABLEGEACTIVITYSTATUS),
                    "Name");
}

std::string GeActivityLinkName(TzvDefaultDatabase& db, int32_t linkType, const std::string& linkNumber) {
  switch (linkType & 0xFF) {
    case 1: return CustomerName(db, linkNumber);
    case 2: return VendorName(db, linkNumber);
    case 3:
    case 4: return EmployeeName(db, linkNumber);
    case 5: return EMBookingName(db, linkNumber);
    case 6: return CRProspectName(db, linkNumber);
    case 7: return DoSupporterName(db, linkNumber);
    case 8: return CRCampaignName(db, linkNumber);
    default: return {};
  }
}

std::string GeCommunicationTypeName(TzvDefaultDatabase& db, int32_t id) {
  return NameById(db, IDTABLEGECOMMUNICATIONTYPE, id);
}
std::string GeCommunicationPropName(TzvDefaultDatabase& db, int32_t id) {
  return NameById(db, IDTABLEGECOMMUNICATIONPROP, id);
}
std::string GeCommunicationResultName(TzvDefaultDatabase& db, int32_t id) {
  return NameById(db, IDTABLEGECOMMUNICATIONRESLT, id);
}
std::string GeCommunicationStatusName(TzvDefaultDatabase& db, int32_t id) {
  return NameById(db, IDTABLEGECOMMUNICATIONSTAT, id);
}
std::string GeCommunicationReasonName(TzvDefaultDatabase& db, int32_t id) {
  return NameById(db, IDTABLEGECOMMUNICATIONREASON, id);
}

}  // namespace zv
