/*
 * Writes two calendar activities with their links, then two time-clock employees, open and
 * completed stamps and one special payroll day. The dates are fixed rather than taken from the
 * clock, so the records are the same whenever the demo is made. The stamps name employees 5 and 6,
 * which are added just before them; employees 1, 2 and 3 and the two customers are only referred
 * to here.
 */
#include "tools/install/demo/ar/activities_and_time_clock.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "tables/ge/activities.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/employee.h"
#include "tables/ge/time_clock.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

struct TDemoActivity {
  const char* Name;
  const char* Customer;  // of the general tables' demo
  // A day in January 2027 and the starting time on it.
  int Day, Hour, Min;
  int32_t Type;  // "0003" Fundur, "0008" Símtal
};
constexpr TDemoActivity kActivities[] = {
    {"Fundur um vetrarpöntun", "1001", 12, 10, 0, 3},
    {"Símtal um ráðstefnusal", "1002", 13, 14, 30, 8},
};

// Posts each activity before its links, as the links are written under the activity the master
// table stands on.
void AddActivities(TzvDefaultDatabase& db) {
  _TTableGeActivity activities(&db);
  activities.Open();
  _TTableGeActivityLink links(&db);
  links.Open();
  // Set once for the whole loop and released at the end, so each pair of links goes to the
  // activity posted just before it.
  links.LinkMaster(&activities);
  for (const TDemoActivity& a : kActivities) {
    activities.Insert();
    GeActivityObject& o = activities.Obj();
    const TDateTime start = EncodeDateTime(2027, 1, a.Day, a.Hour, a.Min, 0, 0);
    o.Name->SetAsString(a.Name);
    o.TypeID->SetAsInteger(a.Type);
    o.StartTime->SetAsFloat(start);
    // Times are counted in days, so 1/24 is an hour and 15/1440 below is a quarter of an hour. The
    // activity at 10:00 ends at 11:00 and its reminder falls at 09:45.
    o.EndTime->SetAsFloat(start + 1.0 / 24);
    o.Supervisor->SetAsString("2");
    o.Founder->SetAsString("3");
    o.Remind->SetAsBoolean(true);
    o.RemindTime->SetAsFloat(start - 15.0 / 1440);
    activities.Post();
    struct TLink {
      int32_t Type;
      const char* Number;
    };
    // Each activity gets two links, one to its own customer and one to the employee shared by both
    // activities.
    for (const TLink& l : {TLink{kActLinkCustomer, a.Customer}, TLink{kActLinkEmployee, kDemoActivityEmployee}}) {
      links.Insert();
      links.Obj().ActivityLinkType->SetAsInteger(l.Type);
      links.Obj().LinkNumber->SetAsString(l.Number);
      links.ValidatePost();
    }
  }
  links.LinkMaster(nullptr);
}

// The clock's own staff: the other demo employees stay free of stamps, so that the staff demo's
// delete guard still meets their users and salespersons first.
void AddClockStaff(TzvDefaultDatabase& db) {
  _TTableGeEmpl empl(&db);
  empl.Open();
  struct TStaff {
    const char* Number;
    const char* Name;
    const char* Dim1;
  };
  for (const TStaff& e : {TStaff{"5", "Ásta Kristjánsdóttir", "100"}, TStaff{"6", "Einar Björnsson", "300"}}) {
    empl.Insert();
    empl.Obj().Number->SetAsString(e.Number);
    empl.Obj().Name->SetAsString(e.Name);
    empl.Obj().Dim1->SetAsString(e.Dim1);
    empl.Obj().UsesTimeClock->SetAsBoolean(true);
    empl.Post();
  }
}

void AddStamps(TzvDefaultDatabase& db) {
  // Comes first because the stamps below name these employees.
  AddClockStaff(db);
  const uint32_t day = PackDate(2026, 12, 14);
  _TTableGEOpenTimeClock open(&db);
  open.Open();
  struct TOpen {
    const char* Employee;
    int Min;
    const char* Text;
  };
  // An open stamp has only its start, here 08:02 and 08:17; no end is set.
  for (const TOpen& s : {TOpen{"3", 2, "Mætti snemma vegna vörutalningar"}, TOpen{"5", 17, ""}}) {
    open.Insert();
    open.Obj().Employee->SetAsString(s.Employee);
    open.Obj().StampInDate->SetAsInteger(static_cast<int32_t>(day));
    open.Obj().StampInTime->SetAsInteger(static_cast<int32_t>(PackTime(8, s.Min, 0, 0)));
    open.Obj().Text->SetAsString(s.Text);
    open.ValidatePost();
  }
  _TTableGETimeClockTrans trans(&db);
  trans.Open();
  struct TDone {
    const char* Employee;
    int InHour, OutHour, OutMin;
    const char* Text;
  };
  // Three days before the open stamps, so employee 5's completed stamp and open stamp fall on
  // different days.
  const uint32_t before = PackDate(2026, 12, 11);
  for (const TDone& s : {TDone{"5", 8, 16, 30, "Fundur hjá viðskiptavini eftir hádegi"}, TDone{"6", 9, 17, 0, ""}}) {
    trans.Insert();
    GeTimeClockTransObject& o = trans.Obj();
    o.Employee->SetAsString(s.Employee);
    // The stamp and its Org counterpart get the same values, here and for the times below.
    for (TzvField* f : {o.StampInDate, o.StampOutDate, o.OrgStampInDate, o.OrgStampOutDate})
      f->SetAsInteger(static_cast<int32_t>(before));
    for (TzvField* f : {o.StampInTime, o.OrgStampInTime}) f->SetAsInteger(static_cast<int32_t>(PackTime(s.InHour, 0, 0, 0)));
    for (TzvField* f : {o.StampOutTime, o.OrgStampOutTime})
      f->SetAsInteger(static_cast<int32_t>(PackTime(s.OutHour, s.OutMin, 0, 0)));
    // The working time is the day's stay less half an hour's lunch.
    const int minutes = (s.OutHour - s.InHour) * 60 + s.OutMin - 30;
    // The minutes are split back into hours and minutes for packing. From 08:00 to 16:30 is 510
    // less 30, so 480 or 8:00; from 09:00 to 17:00 is 450 or 7:30.
    o.WorkingTime->SetAsInteger(static_cast<int32_t>(PackTime(minutes / 60, minutes % 60, 0, 0)));
    o.DayTime->SetAsInteger(static_cast<int32_t>(PackTime(minutes / 60, minutes % 60, 0, 0)));
    o.LunchBreak->SetAsInteger(static_cast<int32_t>(PackTime(0, 30, 0, 0)));
    o.Text->SetAsString(s.Text);
    trans.Post();
  }
  _TTableGeTimeClockPayrollDays days(&db);
  days.Open();
  days.Insert();
  days.Obj().FDate->SetAsInteger(static_cast<int32_t>(PackDate(2026, 12, 24)));
  days.Obj().Description->SetAsString("Aðfangadagur");
  days.Obj().DayType->SetAsInteger(1);  // a holiday from noon
  // The special hours run from noon to 23:59 on that day.
  days.Obj().TimeFrom->SetAsInteger(static_cast<int32_t>(PackTime(12, 0, 0, 0)));
  days.Obj().TimeTo->SetAsInteger(static_cast<int32_t>(PackTime(23, 59, 0, 0)));
  days.ValidatePost();
}

}  // namespace

void FillActivitiesCompany(TzvDemoContext& context) {
  AddActivities(context.Database);
  AddStamps(context.Database);
}

}  // namespace zv
