/*
 * Numbers, stores and reads back block reservations, and works out how many resources a
 * reservation line still has free. Storing draws a number, writes the head row and a row per line,
 * then hands each line to the resource booking service. It does this in one transaction, which is
 * run again after a clash. An availability question goes from the line, which checks validity and
 * dates, to its periods and from there to their uses, with the moment of asking passed along.
 * Reading back fills the head's fields but no lines. The service keeps its two tables open between
 * calls, so its methods share their cursors.
 */
#include "booking/reservations.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "booking/numbered_writes.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_least_tables.h"
#include "tables/ge/number_series.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/number_series.h"

namespace zv {

namespace {

constexpr int32_t kReservationSeries = 67;         // "EM-ResourceNumber"
constexpr int32_t kReservationPrefixSetting = 24921;  // "EM-RESERVATION-PREFIX"
constexpr const char* kDefaultPrefix = "RESV";

// Midnight of the current day, so validity is judged by whole days whatever the hour of the
// question.
TDateTime ReservationsToday() { return std::trunc(LocalNow()); }

// Leaves the table on the row it finds; ReservationsFromRow reads from that position, so nothing
// may move the cursor between the two.
bool FindReservation(TzvTable& t, const std::string& number) {
  t.SetIndexNumber(_TTableEMReservation::kByNumber);
  return t.Findkey({Variant(number)});
}

// Reads the current row, so a search must have succeeded first. The start is the stored one;
// GetFromDate works out the moved one. No lines are added, so the line count of the result is 0.
std::unique_ptr<TEMReservation> ReservationsFromRow(TzvTable& t) {
  auto r = std::make_unique<TEMReservation>();
  r->ReservationNumber = t.FieldByNameZv("ReservationNumber")->AsString();
  r->ReservationType = t.FieldByNameZv("ReservationType")->AsInteger();
  r->ResourceGroupOwnerId = t.FieldByNameZv("ResourceGroupOwnerId")->AsInteger();
  r->CustomerNumber = t.FieldByNameZv("ArCustNumber")->AsString();
  r->OrginalFromDate = t.FieldByNameZv("DateFrom")->AsFloat();
  r->ToDate = t.FieldByNameZv("DateTo")->AsFloat();
  r->ValidTo = t.FieldByNameZv("ValidTo")->AsFloat();
  r->MoveStartDateAfterValidtyEnd = t.FieldByNameZv("MoveStartDateAfterValidtyEnd")->AsBoolean();
  return r;
}

[[noreturn]] void RaiseNoReservation(const std::string& number) {
  throw EReservationDoesNotExist(zvFormatString("Frátekt/blokkbókun %s er ekki til", {number}, 3030176));
}

// The time of day in whole seconds (milliseconds are not looked at).
int32_t Seconds(TDateTime value) {
  // The last second of a day gives 23 * 3600 + 59 * 60 + 59 = 86399, the end
  // AddNewBookingReservations looks for in an all-day reservation.
  const DateTimeParts p = DecodeDateTime(value);
  return p.Hour * 3600 + p.Min * 60 + p.Sec;
}

}  // namespace

// ---- the model

int32_t TEMReservationUse::GetReserved(TDateTime checkDate) const {
  // The deadline itself counts as reached: with 4 confirmed, 2 unconfirmed and a deadline on the
  // 10th, the answer is 6 on the 9th and 4 from the 10th.
  return checkDate >= ConfirmationDeadline ? NumberOfConfirmedResources
                                           : NumberOfConfirmedResources + NumberOfUnConfirmedResources;
}

int32_t TEMReservationUseList::GetNumberOfUnconfirmedResources(TDateTime checkDate) const {
  int32_t sum = 0;
  // A use whose deadline equals the date is left out, in step with GetReserved.
  for (const TEMReservationUse& u : fItems)
    if (u.IsUnconfirmed() && u.ConfirmationDeadline > checkDate) sum += u.NumberOfUnConfirmedResources;
  return sum;
}

int32_t TEMReservationAvailabilityPeriod::GetAvailable(TDateTime checkDate) const {
  // Before UnconfirmedValidTo the period's own UnConfirmed sum holds as a whole. From then on the
  // uses are added up one by one, so that those past their deadline let go. With Total 10,
  // Confirmed 4 and UnConfirmed 3 (uses of 1 and 2), 3 are free before it; once the use of 1 has
  // lapsed, 4 are.
  if (checkDate >= UnconfirmedValidTo)
    return Total - Confirmed - ReservationUseList.GetNumberOfUnconfirmedResources(checkDate);
  return Total - Confirmed - UnConfirmed;
}

int32_t TEMReservationAvailability::GetAvailable(TDateTime checkTime, TDateTime fromTime, TDateTime toTime) const {
  bool any = false;
  int32_t best = std::numeric_limits<int32_t>::max();
  // The ends are open: a period ending just when the span starts does not count. A span is as free
  // as its tightest period, so periods with 5, 2 and 7 free give 2.
  for (const TEMReservationAvailabilityPeriod& p : fPeriods)
    if (p.FromDate < toTime && p.ToDate > fromTime) {
      any = true;
      best = std::min(best, p.GetAvailable(checkTime));
    }
  // Without an overlap best still holds the largest int, which must not go out as a number of free
  // resources.
  if (!any) RaiseBookingAssertion("no period of the reservation line overlaps the span");
  return best;
}

TDateTime TEMReservation::GetFromDate() const {
  const TDateTime today = ReservationsToday();
  if (!MoveStartDateAfterValidtyEnd || !(today > ValidTo)) return OrginalFromDate;
  // With a start on the 12th, validity to the 10th and today the 15th, the start becomes 15 + 12 -
  // 10 = the 17th; if the reservation ends on the 16th, it becomes the 16th.
  return std::min(today + OrginalFromDate - ValidTo, ToDate);
}

// Lines are held by pointer, so the returned reference stays good when more lines are added. Each
// line points back to this reservation and must not outlive it.
TEMResourceReservation& TEMReservation::AddResourceReservation() {
  fLines.push_back(std::make_unique<TEMResourceReservation>(*this));
  return *fLines.back();
}

TDateTime TEMResourceReservation::GetFromDate() const {
  // A line without a start of its own has 0 there and so follows the reservation.
  return std::max(OrginalFromDate, fReservation->GetFromDate());
}

bool TEMResourceReservation::IsValid(TDateTime date) const {
  // The validity date itself is already outside, unless the move flag carries the line on to the
  // reservation's end.
  return date < fReservation->ValidTo || (fReservation->MoveStartDateAfterValidtyEnd && date < fReservation->ToDate);
}

int32_t TEMResourceReservation::GetAvailable(TDateTime checkTime, TDateTime fromTime, TDateTime toTime) const {
  // Validity is judged by today, not by the span asked for. These tests come before the one on the
  // end, so a lapsed reservation answers 0 even for a span that would otherwise raise.
  if (!IsValid(ReservationsToday()) || fReservation->GetFromDate() > fromTime) return 0;
  if (toTime > fReservation->ToDate) throw EEMReservationError("ToTime > ToDate in reservation");
  return fReservationAvailabilty.GetAvailable(checkTime, fromTime, toTime);
}

// ---- lookups

bool ReservationExists(TzvDefaultDatabase& db, const std::string& reservationNumber) {
  std::unique_ptr<TzvTable> t = db.Factory(&k_TTableEMReservationClass);
  return FindReservation(*t, reservationNumber);
}

// Uses a table made for this call, so no cursor of the service is moved.
std::unique_ptr<TEMReservation> LoadReservation(TzvDefaultDatabase& db, const std::string& reservationNumber) {
  std::unique_ptr<TzvTable> t = db.Factory(&k_TTableEMReservationClass);
  if (!FindReservation(*t, reservationNumber)) RaiseNoReservation(reservationNumber);
  return ReservationsFromRow(*t);
}

// ---- the service

TEMReservationServiceTableImp::TEMReservationServiceTableImp(
    TzvDefaultDatabase& db, std::shared_ptr<IResourceBookingService> resourceBookingService)
    : fDb(db), fResourceBookingService(std::move(resourceBookingService)) {}
// Defined here because the unique_ptr members need the whole TzvTable type to delete it, and the
// header itself merely declares that type.
TEMReservationServiceTableImp::~TEMReservationServiceTableImp() = default;

// The slot keeps ownership. The table is made at the first call and opened again if it was closed
// since, so callers get it active but on whatever row and index it was left.
TzvTable& TEMReservationServiceTableImp::Table(std::unique_ptr<TzvTable>& slot, const TzvTableClassInfo& cls) {
  if (!slot) slot = fDb.Factory(&cls);
  if (!slot->Active()) slot->Open();
  return *slot;
}

std::string TEMReservationServiceTableImp::GetReservationPrefix() {
  // A logon to another company of the same database has that company's prefix.
  if (fReservationPrefix.empty() || fPrefixCompany != fDb.Company()) {
    // The default stands in when the setting does not exist.
    fReservationPrefix = fDb.GetGeCtrlStringExists(kReservationPrefixSetting)
                             ? fDb.GetGeCtrlString_noMap(kReservationPrefixSetting)
                             : std::string(kDefaultPrefix);
    fPrefixCompany = fDb.Company();
  }
  return fReservationPrefix;
}

std::string TEMReservationServiceTableImp::GetNextReservationNumber() {
  // The draw belongs to the caller's transaction and is undone with it. Number 123 under the
  // default prefix gives RESV123, without padding.
  const int32_t number = GetNextGeNumbersByKey(fDb, GetNumberKey(kReservationSeries), "Next reservation number");
  return GetReservationPrefix() + std::to_string(number);
}

void TEMReservationServiceTableImp::StoreNewReservation(TEMReservation& reservation) {
  // Kept outside the callbacks so that the number of the attempt that went through is still known
  // after the commit.
  std::string number;
  // A company's first reservation makes the series' row in the transaction: two desks storing their
  // first at once both make it, and the second commit clashes.
  RunNumberedWrite([&] {
    RunInTransaction(&fDb, [&] {
      number = GetNextReservationNumber();
      TzvTable& head = Table(fReservationTable, k_TTableEMReservationClass);
      head.Insert();
      head.FieldByNameZv("ReservationNumber")->SetAsString(number);
      head.FieldByNameZv("ReservationType")->SetAsInteger(reservation.ReservationType);
      head.FieldByNameZv("ResourceGroupOwnerId")->SetAsInteger(reservation.ResourceGroupOwnerId);
      head.FieldByNameZv("ArCustNumber")->SetAsString(reservation.CustomerNumber);
      head.FieldByNameZv("DateFrom")->SetAsFloat(reservation.OrginalFromDate);
      head.FieldByNameZv("DateTo")->SetAsFloat(reservation.ToDate);
      head.FieldByNameZv("ValidTo")->SetAsFloat(reservation.ValidTo);
      head.FieldByNameZv("MoveStartDateAfterValidtyEnd")->SetAsBoolean(reservation.MoveStartDateAfterValidtyEnd);
      head.Post();
      // The lines refer to the head by this id, so the head is posted before any line is written.
      const int32_t headId = head.FieldByNameZv("RecordId")->AsInteger();
      TzvTable& lines = Table(fResourceReservationTable, k_TTableEMResourceReservationClass);
      for (int i = 0; i < reservation.GetResourceReservationCount(); ++i) {
        TEMResourceReservation& line = reservation.GetResourceReservation(i);
        lines.Insert();
        lines.FieldByNameZv("ReservationRecId")->SetAsInteger(headId);
        lines.FieldByNameZv("GroupId")->SetAsString(line.ResourceGroupId);
        lines.FieldByNameZv("PriceId")->SetAsString(std::to_string(line.PriceId));
        lines.FieldByNameZv("Count")->SetAsInteger(line.NumberOfResources);
        lines.Post();
      }
      // The blocks are booked under the number being stored.
      const std::string before = reservation.ReservationNumber;
      // AddNewBookingReservations takes the number from the reservation, so it is set before the
      // call; if a block cannot be booked, the former number is put back.
      reservation.ReservationNumber = number;
      TzvTableState undo;
      undo.OnExit([&] { reservation.ReservationNumber = before; });
      AddNewBookingReservations(reservation);
      undo.KeepChanges();
    });
  });
  reservation.ReservationNumber = number;
}

// Opens no transaction of its own. Under StoreNewReservation a failure on a later line rolls back
// the blocks already booked.
void TEMReservationServiceTableImp::AddNewBookingReservations(TEMReservation& reservation) {
  // From 00:00:00 to 23:59:59 is all day. It is judged once, by the reservation's dates, for its
  // whole set of lines.
  const bool allDay = Seconds(reservation.OrginalFromDate) == 0 && Seconds(reservation.ToDate) == 86399;
  if (reservation.GetResourceReservationCount() == 0) return;
  const TIResourceGroupInfoArray groups =
      fResourceBookingService->GetOwnedResouresGroupInfo(reservation.ResourceGroupOwnerId, kEveryResourceGroupType);
  for (int i = 0; i < reservation.GetResourceReservationCount(); ++i) {
    TEMResourceReservation& line = reservation.GetResourceReservation(i);
    TEMColor color = 0;
    // A line whose group is not in the owner's list keeps colour 0.
    for (const auto& g : groups)
      if (g->GetGroupId() == line.ResourceGroupId) {
        color = g->GetColor();
        break;
      }
    // A line without dates of its own holds the reservation's.
    const TDateTime from = line.OrginalFromDate != 0 ? line.OrginalFromDate : reservation.OrginalFromDate;
    const TDateTime to = line.ToDate != 0 ? line.ToDate : reservation.ToDate;
    TEMBookResourceRequest row;
    row.BookingNumber = reservation.ReservationNumber;
    row.ResourceTypeId = line.ResourceGroupId;
    row.TimeOption = allDay ? _cbCalendarOptionsAllDayEvent : 0;
    row.FromTime = from;
    row.ToTime = to;
    row.NumberOfResourcesReserved = line.NumberOfResources;
    row.LabelColor = color;
    row.MasterRecId = -1;
    row.ResourceOwnerRecId = reservation.ResourceGroupOwnerId;
    row.PriceRecId = line.PriceId;
    row.RecordId = -1;
    fResourceBookingService->ReserveResource(row);
  }
}

// Moves the cursor of the table StoreNewReservation writes through. The result belongs to the
// caller.
std::unique_ptr<TEMReservation> TEMReservationServiceTableImp::GetReservation(const std::string& reservationNumber) {
  TzvTable& t = Table(fReservationTable, k_TTableEMReservationClass);
  if (!FindReservation(t, reservationNumber)) RaiseNoReservation(reservationNumber);
  return ReservationsFromRow(t);
}

std::unique_ptr<TEMReservation> TEMReservationServiceTableImp::GetReservation(int32_t) { return nullptr; }

}  // namespace zv
