#include "lookups/member_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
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

namespace {

// The group type of the member groups.
constexpr int32_t kMemberGroupType = 11;
constexpr int32_t kMembershipCompanyGroupSetting = 24728;

// A field's display label, for the not-exists captions made of labels.
std::string LabelOf(TzvTable& table, const char* field) {
  TzvField* f = table.FieldByNameZv(field);
  return f != nullptr ? f->DisplayLabel() : std::string(field);
}

}  // namespace

bool ORGroupExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group, bool raiseIfNot) {
  TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
  const std::string caption = LabelOf(heads, "Group");
  return LookupExists(heads, 1, {Variant(groupType), Variant(group)}, raiseIfNot, {caption.c_str(), 0}, group);
}

bool ORGroupExists(TzvDefaultDatabase& db, int32_t headId) {
  return LookupExists(db.SharedTable(IDTABLEORGROUPHEAD), 0, headId, false, {"", 0});
}

bool ORSubGroupExists(TzvDefaultDatabase& db, int32_t lineId, bool raiseIfNot) {
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  const std::string caption = LabelOf(lines, "LineId");
  return LookupExists(lines, 1, lineId, raiseIfNot, {caption.c_str(), 0});
}

std::string ORGroupName(TzvDefaultDatabase& db, int32_t groupType, const std::string& group) {
  return LookupText(ORGroupExists(db, groupType, group, false), db.SharedTable(IDTABLEORGROUPHEAD), "Description");
}

std::string ORGroup(TzvDefaultDatabase& db, int32_t headId) {
  return LookupText(ORGroupExists(db, headId), db.SharedTable(IDTABLEORGROUPHEAD), "Group");
}

std::string ORSubGroup(TzvDefaultDatabase& db, int32_t lineId) {
  return LookupText(ORSubGroupExists(db, lineId, false), db.SharedTable(IDTABLEORGROUPLINE), "SubGroup");
}

std::string ORSubgroupsFromGroupInMember(TzvDefaultDatabase& db, int32_t number) {
  return db.GetGeCtrlString(number == 1 ? 24755 : 24756);
}

void OrMembershipSubGroupsFromSetup(TzvDefaultDatabase& db, const std::string& member,
                                    std::vector<std::string>& list, bool showDescription,
                                    const std::string& headGroup) {
  const std::string group =
      BOff(headGroup).empty() ? db.GetGeCtrlString(kMembershipCompanyGroupSetting) : headGroup;
  if (BOff(group).empty() || !ORGroupExists(db, kMemberGroupType, group, false)) return;
  const int32_t headId = db.SharedTable(IDTABLEORGROUPHEAD).FieldByNameZv("RecordId")->AsInteger();
  list.clear();
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  links.SetIndexNumber(3);
  links.SetRange({Variant(headId), Variant(member)}, {Variant(headId), Variant(member)});
  try {
    for (links.First(); !links.Eof(); links.Next()) {
      lines.SetIndexNumber(1);
      if (!lines.Findkey({Variant(links.FieldByNameZv("LineId")->AsInteger())})) continue;
      list.push_back(lines.FieldByNameZv(showDescription ? "Description" : "SubGroup")->AsString());
    }
  } catch (...) {
    links.CancelRange();
    throw;
  }
  links.CancelRange();
}

}  // namespace zv
