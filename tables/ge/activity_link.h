// The links of CRM activities to customers, vendors, employees and other records. Only the
// record layout and the table are here; the facade deletes the links of a linked record.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEACTIVITYLINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(ActivityID, idtLongInt, 4)      \
  F(ActivityLinkType, idtLongInt, 4) \
  F(LinkNumber, idtZString, 13)     \
  F(LineId, idtLongInt, 4)

extern const TzvTableLayout kGeActivityLinkLayout;  // GEACTLNK, table id 10298

class GeActivityLinkObject : public TFieldsBaseObject {
public:
  GeActivityLinkObject() : TFieldsBaseObject(kGeActivityLinkLayout) {}
  ZV_RECORD_SLOTS(ZV_GEACTIVITYLINK_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeActivityLinkClass;

// "GEACTLNK.DAT", table id 10298. Index 1 leads with ActivityID, index 2 is (ActivityLinkType,
// LinkNumber), index 4 (ActivityID, ActivityLinkType, LinkNumber), index 6 (ActivityID, LineId).
class _TTableGeActivityLink : public TzvRecordTable<GeActivityLinkObject> {
public:
  explicit _TTableGeActivityLink(TzvDatabase* database = nullptr);
};

}  // namespace zv
