/*
 * Keeps the schedule rows of a booking, whose start and end are each stored as one moment but
 * edited as a separate date and time. DoOnLookupfields splits the stored moments and fills the
 * display columns from the booking, its course and its rooms. DoFieldChange keeps the end from
 * falling behind the start during editing, and InternalPost joins the parts again. The Modified
 * flags carry the signal between these steps, so loading must leave them cleared. A linked master
 * booking narrows the table to its own rows and gives new rows their booking id.
 */
#include "tables/em/em_booking_schedule.h"

#include <cmath>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_resources.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr int32_t kEMBookingScheduleNoColor = 536870911;       // a general group without a colour

// Describes a calculated column for DoCreateCalcFields; Caption and TextNumber go to
// zvFormatString together.
struct TColumn {
  const char* Name;
  const char* Caption;
  int32_t TextNumber;
  TFieldType Type;
  int Size;
};
// The editable halves of the two stored moments. Changes to them reach the stored row through
// InternalPost.
constexpr TColumn kEditColumns[] = {
    {"DateFrom", "Dagur frá", 3030581, ftDateTime, 0},
    {"DateTo", "Dagur til", 3030582, ftDateTime, 0},
    {"TimeFrom", "Tími frá", 3030583, ftDateTime, 0},
    {"TimeTo", "Tími til", 3030584, ftDateTime, 0},
};
// Display columns, filled by DoOnLookupfields and not read back by InternalPost.
constexpr TColumn kCalcColumns[] = {
    {"DayFromName", "Dagur", 3030585, ftString, 21},
    {"BookingNumber", "Bókunarnúmer", 3030692, ftString, 11},
    {"BookingRecId", "Bókunarauðkenni", 3031103, ftInteger, 4},
    {"BookingInfo", "Bókunarupplýsingar", 3031104, ftString, 60},
    {"CourseName", "Námskeiðstegund", 3030694, ftString, 41},
    {"CourseNumber", "Námskeið", 3037744, ftString, 11},
    {"LabelColor", "Litur námskeiðs", 3030844, ftInteger, 4},
    {"CourseInfo", "Upplýsingar", 3031105, ftString, 80},
};

// The whole part of a moment is its day and the rest its time: 45000.75 gives 45000 and leaves
// 0.75, which is 18:00.
double EMBookingScheduleDatePart(double moment) { return std::floor(moment); }

}  // namespace

_TTableEMBookingSchedule::_TTableEMBookingSchedule(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMBookingScheduleLayout);
}

// The link holds a callback on this object, so it is undone before the table goes. An exception
// leaving a destructor would end the program, hence the empty catch.
_TTableEMBookingSchedule::~_TTableEMBookingSchedule() {
  try {
    LinkMaster(nullptr);
  } catch (...) {
  }
}

void _TTableEMBookingSchedule::LinkMaster(_TTableEMBooking* master) {
  fLink.Link(*this, &_TTableEMBooking::LinkBookingSchedule, master, [this] { MasterAfterScroll(); });
}

void _TTableEMBookingSchedule::MasterAfterScroll() {
  // Nothing moves while a row is being edited or inserted, as a new range and First would leave
  // that row.
  if (fLink.Master() != nullptr && Active() && State() == dsBrowse) {
    const int32_t id = fLink.Master()->Obj().RecordId->AsInteger();
    SetIndexNumber(kEMScheduleByBooking);
    SetRange({Variant(id)}, {Variant(id)});
    First();
  }
}

void _TTableEMBookingSchedule::DoCreateFields() {
  TzvTable::DoCreateFields();
  if (TField* memo = FindField("TheMemo")) memo->SetDisplayLabel(zvFormatString("Aukalýsing", {}, 3038177));
}

void _TTableEMBookingSchedule::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  // The other methods ask for these fields by name, so a name changed in the column lists must be
  // changed there too.
  for (const TColumn& c : kEditColumns)
    AddLookupField(c.Name, zvFormatString(c.Caption, {}, c.TextNumber), c.Type, c.Size, nullptr, false, 0, 0);
  for (const TColumn& c : kCalcColumns)
    AddLookupField(c.Name, zvFormatString(c.Caption, {}, c.TextNumber), c.Type, c.Size, nullptr, false, 0, 0);
}

void _TTableEMBookingSchedule::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  // The master's id puts a new row inside the range that MasterAfterScroll sets. Without a master
  // the field stays as the base class left it.
  if (fLink.Master() != nullptr)
    FieldByNameZv("EventBookingRecordId")->SetAsInteger(fLink.Master()->Obj().RecordId->AsInteger());
}

void _TTableEMBookingSchedule::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  const double from = FieldByNameZv("BookingTimeFrom")->AsFloat();
  const double to = FieldByNameZv("BookingTimeTo")->AsFloat();
  // Clearing Modified matters: InternalPost takes the flag as a change by the user, and without
  // this, loading a row would make the next post rebuild both stored moments.
  auto put = [&](const char* name, double value) {
    TzvField* f = FieldByNameZv(name);
    f->SetAsFloat(value);
    f->SetModified(false);
  };
  // A stored start of 45000.375 becomes DateFrom 45000 and TimeFrom 0.375, which is 09:00.
  put("DateFrom", EMBookingScheduleDatePart(from));
  put("DateTo", EMBookingScheduleDatePart(to));
  put("TimeFrom", from - EMBookingScheduleDatePart(from));
  put("TimeTo", to - EMBookingScheduleDatePart(to));
  // A start that was never filled has day 0 and gets no day name.
  if (TzvField* f = FieldByNameZv("DayFromName"); f->Active() && EMBookingScheduleDatePart(from) >= 1)
    f->SetAsString(GetDayName(DateToPervasiveDate(from), false));
  // The look-ups further down read other tables for each row, so they are skipped when none of
  // these columns is active.
  bool wanted = false;
  for (const char* name : {"BookingNumber", "BookingInfo", "CourseName", "CourseNumber", "LabelColor", "CourseInfo"})
    wanted = wanted || FieldByNameZv(name)->Active();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t bookingId = FieldByNameZv("EventBookingRecordId")->AsInteger();
  if (!wanted || !EMBookingExists(db, bookingId, false)) return;
  // EMBookingExists has just placed the shared table on this booking. All that is needed from it
  // must be read before CourseInfo runs, which looks a booking up on the same table again.
  TzvTable& booking = db.SharedTable(IDTABLEEMBOOKING);
  const std::string number = booking.FieldByNameZv("BookingNumber")->AsString();
  const std::string course = booking.FieldByNameZv("Courses")->AsString();
  FieldByNameZv("BookingNumber")->SetAsString(number);
  FieldByNameZv("BookingRecId")->SetAsInteger(booking.FieldByNameZv("RecordId")->AsInteger());
  FieldByNameZv("BookingInfo")->SetAsString(number + " - " + booking.FieldByNameZv("Name")->AsString());
  FieldByNameZv("CourseNumber")->SetAsString(course);
  // The group's colour wins over the course's unless it is 0 or kEMBookingScheduleNoColor. With
  // course colour 255, a group colour of 0 keeps 255 and one of 128 gives 128; if 0 is still left
  // at the end, the default colour is used.
  int32_t color = 0;
  if (EMCourseExists(db, course, false)) {
    TzvTable& courses = db.SharedTable(IDTABLEEMCOURSES);
    FieldByNameZv("CourseName")->SetAsString(courses.FieldByNameZv("Description")->AsString());
    color = courses.FieldByNameZv("Color")->AsInteger();
    const std::string group = courses.FieldByNameZv("Group")->AsString();
    if (GeGroupsExists(db, _cbGroupEMCoursesGroup, group)) {
      const int32_t groupColor = GeGroupsColor(db, _cbGroupEMCoursesGroup, group);
      if (groupColor != 0 && groupColor != kEMBookingScheduleNoColor) color = groupColor;
    }
  }
  FieldByNameZv("LabelColor")->SetAsInteger(color != 0 ? color : kEMScheduleDefaultColor);
  if (TzvField* f = FieldByNameZv("CourseInfo"); f->Active()) f->SetAsString(CourseInfo(bookingId));
}

// Works in two passes: the booking's resource rows are collected, then the groups are walked in
// key order, each listing its rows under its description. Two rooms in one group give a heading,
// two room lines and a blank line.
std::string _TTableEMBookingSchedule::CourseInfo(int32_t bookingRecId) {
  // Read on this table's own database: a schedule of another company shows that company's rooms.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!EMBookingExists(db, bookingRecId, false)) return {};
  TzvTable& booking = db.SharedTable(IDTABLEEMBOOKING);
  const std::string number = booking.FieldByNameZv("BookingNumber")->AsString();
  const double from = booking.FieldByNameZv("DateFrom")->AsFloat(), to = booking.FieldByNameZv("DateTo")->AsFloat();
  // The booking's resource bookings starting within its dates, once.
  struct TRow {
    std::string Group, Resource;
  };
  std::vector<TRow> rows;
  {
    _TTableEMResourceBooking bookings(&db);
    bookings.Open();
    bookings.SetIndexNumber(kEMResourceBookingsByBooking);
    bookings.SetRange({Variant(number)}, {Variant(number)});
    for (bookings.First(); !bookings.Eof(); bookings.Next()) {
      const double start = bookings.FieldByNameZv("DateFrom")->AsFloat();
      // Both ends count, and only the row's start is tested, so a row may end after the booking
      // does.
      if (start >= from && start <= to)
        rows.push_back({bookings.FieldByNameZv("GroupId")->AsString(), bookings.FieldByNameZv("ResourceCode")->AsString()});
    }
  }
  std::string text;
  if (rows.empty()) return text;
  _TTableEMResourceGroup groups(&db);
  groups.Open();
  groups.SetIndexNumber(_TTableEMResourceGroup::kByOwnerTypeAndGroupId);
  // Only groups with 0 in both leading key columns are walked; a row whose group is not among them
  // adds no text.
  groups.SetRange({Variant(0), Variant(0)}, {Variant(0), Variant(0)});
  for (groups.First(); !groups.Eof(); groups.Next()) {
    const std::string group = groups.FieldByNameZv("GroupId")->AsString();
    bool any = false;
    for (const TRow& r : rows) {
      if (r.Group != group) continue;
      if (!any) text += groups.FieldByNameZv("Description")->AsString() + ":\n";
      any = true;
      // A resource that is not found adds no line, though its group's heading stays. One booked in
      // two rows is listed twice.
      if (EMResourceExists(db, r.Resource, 0, false))
        text += db.SharedTable(IDTABLEEMRESOURCE).FieldByNameZv("Description")->AsString() + "\n";
    }
    if (any) text += "\n";
  }
  return text;
}

void _TTableEMBookingSchedule::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  const std::string& name = field.FieldName();
  TzvField* dateFrom = FieldByNameZv("DateFrom");
  TzvField* dateTo = FieldByNameZv("DateTo");
  TzvField* timeFrom = FieldByNameZv("TimeFrom");
  TzvField* timeTo = FieldByNameZv("TimeTo");
  if (name == "DateFrom") {
    // The end follows a start moved past it; its time of day stays.
    if (dateTo->AsFloat() == 0 || dateFrom->AsFloat() > dateTo->AsFloat()) dateTo->SetAsFloat(dateFrom->AsFloat());
  } else if (name == "TimeFrom") {
    // The time is pulled along only within a single day: a start moved to 0.5 lifts an end of
    // 0.375 to 0.5. Over several days an end earlier in the day is valid and stays.
    if (dateFrom->AsFloat() == dateTo->AsFloat() && timeTo->AsFloat() < timeFrom->AsFloat())
      timeTo->SetAsFloat(timeFrom->AsFloat());
  }
}

void _TTableEMBookingSchedule::InternalPost() {
  TzvField* dateFrom = FieldByNameZv("DateFrom");
  TzvField* dateTo = FieldByNameZv("DateTo");
  TzvField* timeFrom = FieldByNameZv("TimeFrom");
  TzvField* timeTo = FieldByNameZv("TimeTo");
  // Without an edited part the stored moments are left alone, so a value set directly in
  // BookingTimeFrom or BookingTimeTo is not overwritten by the split fields.
  const bool fromChanged = dateFrom->Modified() || timeFrom->Modified();
  const bool toChanged = dateTo->Modified() || timeTo->Modified();
  if (!fromChanged && !toChanged) {
    TzvTable::InternalPost();
    return;
  }
  RunInTransaction(Database(), [&] {
    // Each side is rebuilt from both of its parts, even if just one changed: moving only the date
    // to 45001 with a loaded time of 0.375 stores 45001.375. The other side keeps its stored
    // moment.
    if (fromChanged) FieldByNameZv("BookingTimeFrom")->SetAsFloat(dateFrom->AsFloat() + timeFrom->AsFloat());
    if (toChanged) FieldByNameZv("BookingTimeTo")->SetAsFloat(dateTo->AsFloat() + timeTo->AsFloat());
    TzvTable::InternalPost();
  });
}

void _TTableEMBookingSchedule::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  std::string messages;
  // Whole dates are compared, so a row starting and ending on the same day passes.
  if (FieldByNameZv("DateTo")->AsFloat() < FieldByNameZv("DateFrom")->AsFloat())
    ThrowOrAddValidateMessage(zvFormatString("Dagur til má ekki vera á undan en degi frá.", {}, 3031301),
                              FieldByNameZv("DateFrom"), messages);
  // Raises what the check above collected in messages when it did not throw at once.
  ThrowValidateMessageIfNeeded(messages, FieldByNameZv("DateTo"));
}

}  // namespace zv
