/*
 * Answers questions about a member by moving the database's shared tables to the right record and
 * reading it there. The career lookups range the career table to the member. They then take its
 * last record or walk it from the first, and the workplace is found from the career the table
 * stands on at that moment.
 */
#include "tables/or/or_member_facts.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/receivable_lookups.h"
#include "tables/or/or_meetings.h"

namespace zv {

namespace {

// The workplace of the career the career table stands on.
std::unique_ptr<ARWorkPlaceValueObject> WorkPlaceOfCareer(TzvDefaultDatabase& db, TzvTable& careers) {
  const std::string employer = careers.FieldByNameZv("Company")->AsString();
  const std::string workplace = careers.FieldByNameZv("Workplace")->AsString();
  // The check also places the shared workplace table, and the copy below takes whatever record
  // that table stands on, so nothing may move it in between.
  if (!ARWorkplaceExists(db, employer, workplace, false)) return nullptr;
  auto found = std::make_unique<ARWorkPlaceValueObject>();
  db.SharedTable(IDTABLEARWORKPLACE).AssignFields(*found);
  return found;
}

// Whether the career table, ranged to the member, stands on his career that started last.
bool OnCurrentCareer(TzvTable& careers, const std::string& member) {
  careers.Last();
  if (careers.IsEmpty()) return false;
  // The record reached is compared with the member once more, both sides through _BOff, so another
  // member's record counts as no career.
  return StringMin(_BOff(careers.FieldByNameZv("Member")->AsString()), _BOff(member)) == 0;
}

}  // namespace

std::unique_ptr<ORMemberCareerValueObject> ORMemberCurrentMemberCareer(TzvDefaultDatabase& db, const std::string& member) {
  TzvTable& careers = db.SharedTable(IDTABLEORMEMCAREER);
  TzvTableState state(careers);
  state.Index(_TTableORMemCareer::kByMember).Range({Variant(member)}, {Variant(member)});
  if (!OnCurrentCareer(careers, member)) return nullptr;
  auto career = std::make_unique<ORMemberCareerValueObject>();
  careers.AssignFields(*career);
  return career;
}

std::unique_ptr<ARWorkPlaceValueObject> ORMemberCurrentWorkPlace(TzvDefaultDatabase& db, const std::string& member) {
  TzvTable& careers = db.SharedTable(IDTABLEORMEMCAREER);
  TzvTableState state(careers);
  state.Index(_TTableORMemCareer::kByMember).Range({Variant(member)}, {Variant(member)});
  // WorkPlaceOfCareer reads the current record unchecked, so an empty range must be turned away
  // first.
  if (!OnCurrentCareer(careers, member)) return nullptr;
  return WorkPlaceOfCareer(db, careers);
}

std::unique_ptr<ARWorkPlaceValueObject> ORMemberWorkPlaceAtSpecificDate(TzvDefaultDatabase& db,
                                                                        const std::string& member, int32_t date) {
  TzvTable& careers = db.SharedTable(IDTABLEORMEMCAREER);
  TzvTableState state(careers);
  state.Index(_TTableORMemCareer::kByMember).Range({Variant(member)}, {Variant(member)});
  for (careers.First(); !careers.Eof(); careers.Next()) {
    const int32_t from = careers.FieldByNameZv("DateFrom")->AsInteger();
    const int32_t to = careers.FieldByNameZv("DateTo")->AsInteger();
    // Both ends count and a DateTo of 0 is open: with careers 100 to 200 and 200 to 0, date 200
    // gives the first, 201 the second.
    if (from <= date && (to == 0 || to >= date)) return WorkPlaceOfCareer(db, careers);
  }
  return nullptr;
}

std::string GetLastORMeetingModerator(TzvDefaultDatabase& db) {
  TzvTable& meetings = db.SharedTable(IDTABLEORMEETINGHEAD);
  // On this index the last record has the highest id, whatever the meeting's date.
  meetings.SetIndexNumber(_TTableORMeetingHead::kByRecordId);
  meetings.Last();
  if (meetings.IsEmpty()) return {};
  return meetings.FieldByNameZv("Moderator")->AsString();
}

}  // namespace zv
