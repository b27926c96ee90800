/*
 * Connects bookings, participants and courses to the general module's registers and its course
 * list. For a participant, the find function places the table on the row and the show function
 * then copies that row into the person view, so showing depends on a successful find.
 */
#include "tables/em/em_ports_for_ge.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/database.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/ge_ports.h"

namespace zv {

namespace {

constexpr TGeActivityLinkRegister kBookingLinks[] = {
    {.Type = 5, .TableId = IDTABLEEMBOOKING, .NumberKey = kEMBookingByNumber,
     .Missing = "Bókun %s er ekki til.", .MissingText = 3021247},
};

// A participant is named by its record id: a number that is no whole number names nobody.
bool FindParticipant(TzvTable& t, int32_t, const std::string& number, const std::string&, bool) {
  const std::string digits = _BOff_(number);
  // Nine digits at most keep stoi within int32: 999999999 fits, and a ten-digit number is refused.
  // The digit check matters as well, since stoi would read "12a" as 12.
  if (digits.empty() || digits.size() > 9) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  t.SetIndexNumber(kEMParticipantsById);
  return t.Findkey({Variant(std::stoi(digits))});
}

void ShowParticipant(TzvTable& t, const std::string&, TCRMPerson& view) {
  using enum TCRMPerson::Column;
  view.Set(kName, PersonFieldText(t, "ParticipantName"));
  view.Set(kEMail, PersonFieldText(t, "ParticipantEmail"));
  // These flags are the same for every participant; nothing on the row is consulted.
  view.SetFlag(kIsactive, true);
  view.SetFlag(kIsBlocked, false);
}

// Every course type in the order of its name.
void CourseList(TzvDefaultDatabase& db, std::vector<TzvLookupListEntry>& list) {
  TzvTable& t = db.SharedTable(IDTABLEEMCOURSES);
  // The table object is shared, and a range left on it would shorten the list.
  t.CancelRange();
  t.SetIndexNumber(_TTableEMCourses::kByCourses);
  for (t.First(); !t.Eof(); t.Next())
    list.push_back({t.FieldByNameZv("Courses")->AsString(), t.FieldByNameZv("RecordId")->AsInteger()});
}

constexpr TGePersonRegister kBookingRegisters[] = {
    {.Kind = kEMPersonParticipant, .TableId = IDTABLEEMPARTICIPANTS, .Find = &FindParticipant,
     .Show = &ShowParticipant},
};

}  // namespace

// The arrays have static storage, so they outlive this call.
void InstallBookingPortsForGeneral() {
  gGeActivityLinkRegisters.Add(kBookingLinks);
  gGePersonRegisters.Add(kBookingRegisters);
  gGeCourseList.Fill(&CourseList);
}

}  // namespace zv
