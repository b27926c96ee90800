#include "lookups/member_lookups.h"

#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kMember{"Félagi", 3021643};

}  // namespace

bool ORMemberExists(TzvDefaultDatabase& db, const std::string& member, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARCUSTOMERS), 1, member, raiseIfNot, kMember);
}

std::string ORMemberName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORMemberExists(db, number, false), db.SharedTable(IDTABLEARCUSTOMERS), "Name");
}

}  // namespace zv
