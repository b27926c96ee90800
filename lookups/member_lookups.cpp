#include "lookups/member_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"

namespace zv {

bool ORMemberExists(TzvDefaultDatabase& db, const std::string& member, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARCUSTOMERS), 1, member, raiseIfNot, {"Félagi", 3021643});
}

namespace {
constexpr int kRelativePersonType = 8;
}  // namespace

bool ORRelativeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEPERSON), 1, {Variant(kRelativePersonType), Variant(number)},
                      raiseIfNot, {"Aðstandandi", 3024170}, number);
}

std::string ORRelativeName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORRelativeExists(db, number, false), db.SharedTable(IDTABLEGEPERSON), "FullName");
}

}  // namespace zv
