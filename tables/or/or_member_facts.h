// What an application form shows of its member: his current career and its workplace, the
// workplace of his career on a date, and the moderator of the latest meeting. Each answer is a
// detached copy of the record, owned by the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/value_object.h"
#include "tables/ar/ar_contacts.h"
#include "tables/or/or_member_tables.h"

namespace zv {

class TzvDefaultDatabase;

class ARWorkPlaceValueObject : public TBaseValueObject {
  ZV_LAYOUT_VALUE_OBJECT(ARWorkPlaceValueObject, ZV_ARWORKPLACE_FIELDS)
};

class ORMemberCareerValueObject : public TBaseValueObject {
  ZV_LAYOUT_VALUE_OBJECT(ORMemberCareerValueObject, ZV_ORMEMCAREER_FIELDS)
};

// The member's career that started last (careers index 1); null when he has none. Reads the
// database's shared career table, left on that career.
std::unique_ptr<ORMemberCareerValueObject> ORMemberCurrentMemberCareer(TzvDefaultDatabase& db, const std::string& member);
// The workplace (employer and workplace of the career) of the member's current career; null
// without a career or when the employer has no such workplace.
std::unique_ptr<ARWorkPlaceValueObject> ORMemberCurrentWorkPlace(TzvDefaultDatabase& db, const std::string& member);
// The workplace of the member's first career (in start order) running on the date (started on or
// before it, ended on or after it or not at all); null as above.
std::unique_ptr<ARWorkPlaceValueObject> ORMemberWorkPlaceAtSpecificDate(TzvDefaultDatabase& db,
                                                                        const std::string& member, int32_t date);
// The moderator of the meeting last made (highest record id); "" without meetings.
std::string GetLastORMeetingModerator(TzvDefaultDatabase& db);

}  // namespace zv
