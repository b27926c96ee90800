/*
 * Turns courses into bookings: the weekly hours over a span become schedule rows, those rows drive
 * the booking of resources, and the participants become sale lines. The steps meet in the current
 * row of the database's shared tables. A call such as EMBookingExists or EMCourseExists looks a
 * row up, and the code after it reads that row through Booking or SharedTable, so the lookup has
 * to come first and nothing may move the table in between. Bookings and sale lines are written
 * inside RunInTransaction through table objects made for the call.
 */
#include "tables/em/em_booking_schedule.h"
#include "tables/em/em_course_ops.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/message_list.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/sample_collection.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_ports.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_numbering.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_sale_lines.h"
#include "tables/em/em_settings.h"
#include "tables/in/in_items.h"
#include "tables/in/item_queries.h"

namespace zv {

namespace {

constexpr int32_t kResourceLinkCourse = 1;  // a course's resource link
constexpr int32_t kSampleLinkCourse = 1;
constexpr uint8_t kMessageWarning = 2;
// The DiscountType that makes a participant's Discount an amount; with another type it is read as
// a percent.
constexpr int32_t kDiscountAmount = 1;

// Used for the emptiness tests, so that a field holding only spaces counts as not filled in.
std::string EMCourseOpsTrimmed(const std::string& text) { return _BOff_(text, ' '); }

// The teaching hours of a course, by weekday 1 (Sunday) .. 7.
struct TCourseDays {
  // Times are fractions of a day: 0.375 is 09:00. Element 0 stays unused so that the weekday
  // number is the index.
  double From[8] = {}, To[8] = {};
  // Zero stands for no time, so a day needs both ends; a From of exactly midnight also reads as
  // not teaching.
  bool Teaches(int day) const { return From[day] != 0 && To[day] != 0; }
};

// The course the shared course table stands on.
struct TCourse {
  // Plain copies of the row, so later lookups that move the shared course table leave them
  // unchanged.
  std::string Code, Description, Reference, Location, Item, BookingType, Campaign;
  int32_t MaxParticipants = 0;
  TCourseDays Days;
};

// Needs a successful EMCourseExists just before it, which puts the shared table on the course;
// otherwise the values come from whatever row is current.
TCourse ReadCourse(TzvDefaultDatabase& db) {
  TzvTable& c = db.SharedTable(IDTABLEEMCOURSES);
  auto s = [&](const char* name) { return c.FieldByNameZv(name)->AsString(); };
  // The values fill the members in declaration order. Seven of them are strings, so swapping two
  // still compiles and puts them in the wrong members.
  TCourse course{s("Courses"), s("Description"), s("Reference"), s("LocationId"), s("ItemCode"),
                 s("BookingType"), s("CampaignId"), c.FieldByNameZv("MaxParticipants")->AsInteger(), {}};
  for (int day = 1; day <= 7; ++day) {
    course.Days.From[day] = c.FieldByNameZv("TimeFrom" + std::to_string(day))->AsFloat();
    course.Days.To[day] = c.FieldByNameZv("TimeTo" + std::to_string(day))->AsFloat();
  }
  return course;
}

// The teaching slots (start, end) of the days from..to (packed dates) inclusive.
std::vector<std::pair<double, double>> TeachingSlots(const TCourseDays& days, uint32_t dateFrom, uint32_t dateTo) {
  // Slots come out in date order, at most one per day. With teaching on Mondays and Wednesdays
  // from 0.375 to 0.5, a span from Monday to Sunday gives two slots, and a Monday with day serial
  // n gives (n + 0.375, n + 0.5). A span that ends before it starts gives none.
  std::vector<std::pair<double, double>> slots;
  const double last = PervasiveDateToDate(dateTo);
  for (double day = PervasiveDateToDate(dateFrom); day <= last; day += 1) {
    const int weekday = DayOfWeek(day);
    if (days.Teaches(weekday)) slots.emplace_back(day + days.From[weekday], day + days.To[weekday]);
  }
  return slots;
}

// A course's resource link.
struct TCourseLink {
  std::string Group, Resource;
  int32_t Count = 0;
};

// The range fixes only the first index field, the number, so it can hold links of other types with
// the same number; the loop drops those. The rows are returned as copies, so the caller may use
// the links table again.
std::vector<TCourseLink> CourseLinks(TzvDefaultDatabase& db, const std::string& course) {
  TzvTable& links = *db.ReturnTable(&k_TTableEMResourceLinkClass);
  TzvTableState state(links);
  state.Index(_TTableEMResourceLink::kByNumberAndOwner).Range({Variant(course)}, {Variant(course)});
  std::vector<TCourseLink> result;
  for (links.First(); !links.Eof(); links.Next())
    if (links.FieldByNameZv("ResourceLinkType")->AsInteger() == kResourceLinkCourse)
      result.push_back({links.FieldByNameZv("ResourceGroupId")->AsString(),
                        links.FieldByNameZv("ResourceCode")->AsString(),
                        links.FieldByNameZv("ResourceCount")->AsInteger()});
  return result;
}

// The booking the shared booking table stands on.
TzvTable& Booking(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMBOOKING); }

// Reads the booking the shared table stands on, so EMBookingExists has to run first.
void RefuseFinished(TzvDefaultDatabase& db, const char* text, int32_t number) {
  if (Booking(db).FieldByNameZv("Status")->AsInteger() == kEMBStatusCompleted) throw Exception(zvFormatString(text, {}, number));
}

// Finds the participant (booking, type, number) on the second participants object.
TzvTable* FindParticipant(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t type, const std::string& number) {
  // The object belongs to the database. It stays on the found row only until its next use, so
  // callers read what they need at once.
  TzvTable& p = *db.ReturnTable(&k_TTableEMParticipantsClass);
  // A range left by an earlier user of the object would hide the rows outside it from Findkey.
  p.CancelRange();
  p.SetIndexNumber(kEMParticipantsByBookingAndPerson);
  return p.Findkey({Variant(bookingRecId), Variant(type), Variant(number)}) ? &p : nullptr;
}

}  // namespace

// Posts the booking twice: first to get the record id that the schedule rows carry, then again
// with the dates those rows give. Both posts and the rows share one transaction, so an exception
// midway does not leave a booking with half a schedule.
int32_t CreateEMBookingForCourse(TzvDefaultDatabase& db, const std::string& courseCode, int32_t recordId,
                                 uint32_t dateFrom, uint32_t dateTo, bool bookResources) {
  if (!EMCourseExists(db, courseCode, false)) return 0;
  const TCourse course = ReadCourse(db);
  if (!EMBookingTypeExists(db, course.BookingType, false))
    throw Exception(zvFormatString("Finn ekki bókunartegund \"%s\" fyrir námskeið.", {course.BookingType}, 3028870));
  // The course names its booking type by code, while the booking stores the kind, an integer taken
  // from the type's row that EMBookingTypeExists has just found.
  const int32_t kind = db.SharedTable(IDTABLEEMBOOKINGTYPE).FieldByNameZv("BookingType")->AsInteger();
  int32_t id = 0;
  RunInTransaction(&db, [&] {
    _TTableEMBooking b(&db);
    b.BookingType = kEMKindSeminar;
    b.Open();
    _TTableEMBookingSchedule schedule(&db);
    schedule.Open();
    if (recordId != 0) {
      b.SetIndexNumber(kEMBookingById);
      if (!b.Findkey({Variant(recordId)}))
        throw Exception(zvFormatString("Finn ekki námskeiðsbókun með auðkennið %s", {std::to_string(recordId)}, 3039441));
      // A rebuilt booking's schedule is the new span's alone: its old rows go first.
      schedule.SetIndexNumber(_TTableEMBookingSchedule::kByBookingAndLine);
      schedule.SetRange({Variant(recordId)}, {Variant(recordId)});
      // There is no Next in the loop: Delete moves on to the following row, and a Next would skip
      // every second one.
      for (schedule.First(); !schedule.Eof();) schedule.Delete();
      schedule.CancelRange();
      b.Edit();
    } else {
      b.Insert();
      b.Obj().BookingNumber->SetAsString(GetNextEMBookingNumber(db, kEMKindSeminar, true));
    }
    b.Obj().BookingType->SetAsInteger(kind);
    b.FieldByNameZv("Options")->SetAsInteger(1);
    b.Obj().Name->SetAsString(course.Description);
    b.FieldByNameZv("Reference")->SetAsString(course.Reference);
    b.FieldByNameZv("LocationID")->SetAsString(course.Location);
    b.FieldByNameZv("Courses")->SetAsString(course.Code);
    b.FieldByNameZv("ItemCode")->SetAsString(course.Item);
    b.FieldByNameZv("MaxParticipants")->SetAsInteger(course.MaxParticipants);
    b.FieldByNameZv("CampaignId")->SetAsString(course.Campaign);
    b.Post();
    // Read after Post, because a new booking has its record id only then.
    id = b.Obj().RecordId->AsInteger();
    double start = PervasiveDateToDate(dateFrom), end = PervasiveDateToDate(dateTo);
    const auto slots = TeachingSlots(course.Days, dateFrom, dateTo);
    for (const auto& [from, to] : slots) {
      schedule.Insert();
      schedule.FieldByNameZv("EventBookingRecordId")->SetAsInteger(id);
      schedule.FieldByNameZv("BookingTimeFrom")->SetAsFloat(from);
      schedule.FieldByNameZv("BookingTimeTo")->SetAsFloat(to);
      schedule.Post();
    }
    // The slots are in date order, so front and back are the first and last teaching day. A span
    // from the 1st to the 30th that teaches only on the 3rd and the 24th gives a booking from the
    // 3rd to the 24th.
    if (!slots.empty()) {
      start = slots.front().first;
      end = slots.back().second;
    }
    b.Edit();
    // The cast drops the time of day: a start of 45000.375 is stored as 45000. The exact hours
    // remain in the schedule rows.
    b.Obj().DateFrom->SetAsFloat(static_cast<double>(static_cast<int64_t>(start)));
    b.Obj().DateTo->SetAsFloat(static_cast<double>(static_cast<int64_t>(end)));
    b.Post();
  });
  if (bookResources) BookResourcesForCourseBookings(db, id);
  return id;
}

bool BookResourcesForCourseBookings(TzvDefaultDatabase& db, int32_t bookingRecId) {
  EMBookingExists(db, bookingRecId, true);
  return BookResourcesForCourseBookings(db, Booking(db).FieldByNameZv("BookingNumber")->AsString());
}

bool BookResourcesForCourseBookings(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  EMBookingExists(db, bookingNumber, true);
  const int32_t id = Booking(db).FieldByNameZv("RecordId")->AsInteger();
  const std::string course = Booking(db).FieldByNameZv("Courses")->AsString();
  if (!EMCourseExists(db, course, false)) return false;
  const std::vector<TCourseLink> links = CourseLinks(db, course);
  std::vector<std::pair<double, double>> slots;
  {
    // The rows are copied into slots and the table state ends with this block, before the service
    // is called, so the booking loop does not walk a table that the service could also use.
    TzvTable& schedule = *db.ReturnTable(&k_TTableEMBookingScheduleClass);
    TzvTableState state(schedule);
    state.Index(_TTableEMBookingSchedule::kByBookingAndLine).Range({Variant(id)}, {Variant(id)});
    for (schedule.First(); !schedule.Eof(); schedule.Next())
      slots.emplace_back(schedule.FieldByNameZv("BookingTimeFrom")->AsFloat(),
                         schedule.FieldByNameZv("BookingTimeTo")->AsFloat());
  }
  // Each slot is paired with each link: 10 schedule rows and 2 links make 20 calls. A booking
  // without rows, or a course without links, makes none.
  for (const auto& [from, to] : slots)
    for (const TCourseLink& link : links)
      gEMBookCourseResource(db, TEMCourseResourceBooking{bookingNumber, link.Group, link.Resource, from, to, link.Count});
  return false;
}

bool CheckResourceAvailabilityForCourseBooking(TzvDefaultDatabase& db, const std::string& courseCode,
                                               uint32_t dateFrom, uint32_t dateTo,
                                               TMessageListStringList& messageList) {
  if (!EMCourseExists(db, courseCode, false)) return false;
  const TCourse course = ReadCourse(db);
  const std::vector<TCourseLink> links = CourseLinks(db, courseCode);
  // Turns false with the first warning, but the loops go on, so one call gathers the conflicts of
  // the whole span.
  bool free = true;
  for (const auto& [from, to] : TeachingSlots(course.Days, dateFrom, dateTo)) {
    for (const TCourseLink& link : links) {
      std::string name = EMResourceGroupDescription(db, link.Group, 0);
      const std::string resource = EMResourceDescription(db, link.Resource, 0);
      // A link may name only a group; its resource is then blank and just the group's free count
      // is tested.
      if (!EMCourseOpsTrimmed(link.Resource).empty()) name += ", " + resource;
      const int32_t available = gEMGetAvailable(db, link.Group, from, to);
      // Equal is enough: a link for 3 units passes with 3 free and warns with 2.
      if (available < link.Count) {
        messageList.AddMessage(zvFormatString("%s - Aðeins %s lausir forðar á tímabilinu.  Beðið um %s.",
                                              {name, std::to_string(available), std::to_string(link.Count)}, 3030984),
                               kMessageWarning);
        free = false;
      }
      // Tested even when the group has enough free units, since the one named resource may be
      // taken while others in its group are free.
      if (!EMCourseOpsTrimmed(link.Resource).empty() && gEMIsResourceIsBooked(db, 0, link.Resource, from, to, 0)) {
        messageList.AddMessage(zvFormatString("Forðinn %s er bókaður á tímabilinu", {resource}, 3030985),
                               kMessageWarning);
        free = false;
      }
    }
  }
  return free;
}

// The values common to the lines are read before the transaction; inside it the participants are
// first gathered as charges and then written as lines. The result counts only the lines this run
// adds, so it is 0 when nobody is left to charge.
int32_t CreateEMBookingSaleLinesForCourse(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  EMBookingExists(db, bookingNumber, true);
  TzvTable& booking = Booking(db);
  const int32_t id = booking.FieldByNameZv("RecordId")->AsInteger();
  const int32_t kind = booking.FieldByNameZv("BookingType")->AsInteger();
  const double from = booking.FieldByNameZv("DateFrom")->AsFloat(), to = booking.FieldByNameZv("DateTo")->AsFloat();
  EMCourseExists(db, booking.FieldByNameZv("Courses")->AsString(), true);
  const std::string item = db.SharedTable(IDTABLEEMCOURSES).FieldByNameZv("ItemCode")->AsString();
  ItemExists(db, item, true);
  auto& items = static_cast<_TTableINItems&>(db.SharedTable(IDTABLEINITEMS));
  const double price = items.GetUnitPrice(1).AsFloat(), priceWithTax = items.GetUnitPriceWithTax(1).AsFloat();
  if (kind != kEMKindSeminar)
    throw Exception(zvFormatString("Bókun númer %s er ekki námskeiðsbókun", {bookingNumber}, 3030696));
  const double now = LocalNow();
  // Who pays for whom; those waiting for a place or cancelled are not charged.
  struct TCharge {
    int32_t Participant;
    std::string Payer;
  };
  int32_t count = 0;
  RunInTransaction(&db, [&] {
    // The participants are read under the lock their enrolment and removal take (the booking's
    // count row), held to the commit: a participant removed meanwhile is gone before he is read,
    // and one removed later finds his line and takes it with him. The booking's own lock first,
    // as every new sale line and the booking's delete take it.
    LockEMBookingUntilTransactionEnds(db, id);
    {
      TzvTable& counts = *db.ReturnTable(&k_TTableEMBookingControlClass);
      TzvTableState state(counts);
      state.Index(_TTableEMBookingControl::kByEventBookingRecordId);
      FindkeyLockedUntilTransactionEnds(counts, {Variant(id)});
    }
    // Only plain values are kept, so the participants object and its range are finished with
    // before the first line is written.
    std::vector<TCharge> charges;
    {
      TzvTable& p = *db.ReturnTable(&k_TTableEMParticipantsClass);
      TzvTableState state(p);
      state.Index(kEMParticipantsByBooking).Range({Variant(id)}, {Variant(id)});
      for (p.First(); !p.Eof(); p.Next()) {
        const int32_t status = p.FieldByNameZv("BookingStatus")->AsInteger();
        if (status == kEMParticipantWaiting || status == kEMParticipantCancelled) continue;
        // Run again after a late enrolment it charges only those not charged yet.
        if (EMBookingSaleLineExists(db, id, p.FieldByNameZv("RecordId")->AsInteger())) continue;
        // A participant without a payer pays for himself. With payer 200 and number 100 the line
        // goes to 200; with the payer blank it goes to 100; with both blank there is no line.
        std::string payer = p.FieldByNameZv("PayerNumber")->AsString();
        if (EMCourseOpsTrimmed(payer).empty()) payer = p.FieldByNameZv("Participants")->AsString();
        if (!EMCourseOpsTrimmed(payer).empty()) charges.push_back({p.FieldByNameZv("RecordId")->AsInteger(), payer});
      }
    }
    _TTableEMBookingSaleLines lines(&db);
    lines.Open();
    for (const TCharge& charge : charges) {
      lines.Insert();
      auto set = [&](const char* name, const Variant& value) { lines.FieldByNameZv(name)->SetAsVariant(value); };
      set("BookingRecordId", Variant(id));
      set("ItemCode", Variant(item));
      set("Quantity", Variant(1.0));
      set("AddTime", Variant(now));
      set("Origin", Variant(kEMSaleLineFromCourse));
      set("ItemPrice", Variant(price));
      set("ItemPriceWithTax", Variant(priceWithTax));
      set("InvoiceStatus", Variant(kEMSaleLineNotInvoiced));
      set("DateFrom", Variant(from));
      set("DateTo", Variant(to));
      // The payer's invoice, the participant's delete and the settled state find the line by these.
      set("Customer", Variant(charge.Payer));
      set("ParticipantRecordID", Variant(charge.Participant));
      set("OriginHeadID", Variant(id));
      set("OriginLineID", Variant(charge.Participant));
      lines.Post();
      ++count;
    }
  });
  return count;
}

void EnrollInCourse(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantType,
                    const std::string& participantNumber, int32_t payerType, const std::string& payerNumber,
                    const std::string& salesPerson, double discount, int32_t participantStatus) {
  // Puts the shared table on the booking, which RefuseFinished and the BookingType read below
  // depend on.
  EMBookingExists(db, bookingRecId, true);
  RefuseFinished(db, "Ekki er hægt að skrá nemanda á námskeið sem er lokið", 3032101);
  _TTableEMParticipants p(&db);
  p.BookingType = Booking(db).FieldByNameZv("BookingType")->AsInteger();
  p.Open();
  p.Insert();
  p.FieldByNameZv("EventBookingRecordId")->SetAsInteger(bookingRecId);
  p.FieldByNameZv("ParticipantsType")->SetAsInteger(participantType);
  p.FieldByNameZv("BookingStatus")->SetAsInteger(participantStatus);
  p.FieldByNameZv("Participants")->SetAsString(participantNumber);
  p.FieldByNameZv("PayerType")->SetAsInteger(payerType);
  p.FieldByNameZv("PayerNumber")->SetAsString(payerNumber);
  p.FieldByNameZv("SalesPerson")->SetAsString(salesPerson);
  // Compared after the person is set, since the row's own discount comes from the person. A row
  // with 10 stays at 10 when 5 is given and goes to 15 when 15 is given; 0 never lowers it.
  if (discount > p.FieldByNameZv("Discount")->AsFloat()) p.FieldByNameZv("Discount")->SetAsFloat(discount);
  p.Post();
}

void EnrollInCourse(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t participantType,
                    const std::string& participantNumber, int32_t payerType, const std::string& payerNumber,
                    const std::string& salesPerson, double discount, int32_t participantStatus) {
  EMBookingExists(db, bookingNumber, true);
  EnrollInCourse(db, Booking(db).FieldByNameZv("RecordId")->AsInteger(), participantType, participantNumber, payerType,
                 payerNumber, salesPerson, discount, participantStatus);
}

bool IsParticipantInCourse(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantType,
                           const std::string& participantNumber) {
  // Looks only at whether the row is there and not at its status, so a waiting or cancelled
  // participant also counts as in the course.
  return FindParticipant(db, bookingRecId, participantType, participantNumber) != nullptr;
}

bool IsParticipantInCourse(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t participantType,
                           const std::string& participantNumber) {
  return IsParticipantInCourse(db, GetEMBookingID(db, bookingNumber), participantType, participantNumber);
}

bool RemoveParticipantFromCourse(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantType,
                                 const std::string& participantNumber) {
  EMBookingExists(db, bookingRecId, true);
  RefuseFinished(db, "Ekki er hægt að skrá nemanda af námskeiði sem er lokið", 3032102);
  const int32_t kind = Booking(db).FieldByNameZv("BookingType")->AsInteger();
  TzvTable* found = FindParticipant(db, bookingRecId, participantType, participantNumber);
  if (found == nullptr) return false;
  // The delete goes through a participants object of the booking's kind: its rules differ by kind.
  _TTableEMParticipants p(&db);
  p.BookingType = kind;
  p.Open();
  p.SetIndexNumber(kEMParticipantsById);
  // The row is found a second time by record id, as the first hit is on the database's own object.
  // If it has gone in between, the answer is false, the same as for a participant never found.
  if (!p.Findkey({Variant(found->FieldByNameZv("RecordId")->AsInteger())})) return false;
  p.Delete();
  return true;
}

bool RemoveParticipantFromCourse(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t participantType,
                                 const std::string& participantNumber) {
  return RemoveParticipantFromCourse(db, GetEMBookingID(db, bookingNumber), participantType, participantNumber);
}

bool IsEMCourseFull(TzvDefaultDatabase& db, int32_t bookingRecId) {
  EMBookingExists(db, bookingRecId, true);
  const int32_t max = Booking(db).FieldByNameZv("MaxParticipants")->AsInteger();
  // Zero means no limit. With a maximum of 20, a count of 19 is not full, and 20 or more is.
  return max != 0 && EMBookGetParticipantsCount(db, bookingRecId) >= max;
}

std::unique_ptr<TSampleCollection> GetCourseBookingSample(TzvDefaultDatabase& db, int32_t bookingRecId) {
  EMBookingExists(db, bookingRecId, true);
  TzvTable& booking = Booking(db);
  const std::string course = booking.FieldByNameZv("Courses")->AsString();
  // The sample items take packed dates while the booking holds day serials, hence the conversion.
  const uint32_t from = DateToPervasiveDate(booking.FieldByNameZv("DateFrom")->AsFloat());
  const uint32_t to = DateToPervasiveDate(booking.FieldByNameZv("DateTo")->AsFloat());
  const int32_t numberType = db.GetGeCtrlNumber(kEmCourseParticipantType);
  auto sample = std::make_unique<TSampleCollection>();
  TzvTable& p = *db.ReturnTable(&k_TTableEMParticipantsClass);
  TzvTableState state(p);
  state.Index(kEMParticipantsByBooking).Range({Variant(bookingRecId)}, {Variant(bookingRecId)});
  for (p.First(); !p.Eof(); p.Next()) {
    const int32_t status = p.FieldByNameZv("BookingStatus")->AsInteger();
    if (status != kEMParticipantRegistered && status != kEMParticipantInvited) continue;
    TSampleItem& item = sample->AddSampleItem(p.FieldByNameZv("Participants")->AsString(), numberType);
    item.LinkType = kSampleLinkCourse;
    item.LinkNumber = course;
    item.DateFrom = from;
    item.DateTo = to;
  }
  return sample;
}

void SetEMParticipantPaymentStatus(TzvDefaultDatabase&, const std::string&, const std::string&, double, int32_t) {}

void GetEMParticipantCourseAmount(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t participantType,
                                  const std::string& participantNumber, double& amountWithoutTax,
                                  double& amountWithTax, double& discount) {
  // Cleared first, so that each early return below leaves zeros rather than the caller's old
  // values.
  amountWithoutTax = amountWithTax = discount = 0;
  if (!EMBookingExists(db, bookingNumber, false)) return;
  const int32_t id = Booking(db).FieldByNameZv("RecordId")->AsInteger();
  if (!EMCourseExists(db, Booking(db).FieldByNameZv("Courses")->AsString(), false)) return;
  if (!ItemExists(db, db.SharedTable(IDTABLEEMCOURSES).FieldByNameZv("ItemCode")->AsString(), false)) return;
  auto& items = static_cast<_TTableINItems&>(db.SharedTable(IDTABLEINITEMS));
  amountWithTax = items.GetUnitPriceWithTax(1).AsFloat();
  amountWithoutTax = items.GetUnitPrice(1).AsFloat();
  const std::string taxCode = items.FieldByNameZv("SalesTaxCode")->AsString();
  // A participant who is not found leaves the discount at 0, and the price with tax stays whole.
  if (TzvTable* p = FindParticipant(db, id, participantType, participantNumber)) {
    const double given = p->FieldByNameZv("Discount")->AsFloat();
    // A percent is taken of the price with tax: 10 percent of 12400 is 1240, rounded to the
    // company's amount decimals. An amount is used as it stands, without rounding.
    discount = p->FieldByNameZv("DiscountType")->AsInteger() == kDiscountAmount
                   ? given
                   : RoundNumber(given / 100 * amountWithTax,
                                 static_cast<int16_t>(CompanyAmountDecimals(db, true, "GetEMParticipantCourseAmount")));
  }
  // Must follow the percent calculation, which needs the undiscounted price. In the example 12400
  // less 1240 leaves 11160.
  amountWithTax -= discount;
  // The discount is figured on the price with tax, so ItemUnitPrice first converts it by the
  // item's tax code and today's date. At a rate of 24 percent, 1240 is 1000 without tax, and 10000
  // becomes 9000.
  amountWithoutTax -= ItemUnitPrice(db, discount, taxCode, MachineDate());
}

}  // namespace zv
