/*
 * Numbers the rows of an event booking and answers or changes what hangs on them: linked rows,
 * owners, groups, colours, prices, room usage times and sale lines. Lookups take one of two paths.
 * Some call an exists-function and then read the current record of a shared table, so nothing may
 * move that table between the two steps. Others take a second table object, put a TzvTableState on
 * it and then set an index and range. Numbering goes through one control row per booking, changed
 * only under a record lock. A failed lookup gives 0, -1, an empty string, false or an exception,
 * depending on the function, so check which before relying on it.
 */
#include "tables/em/em_resource_booking_ops.h"

#include <algorithm>
#include <memory>
#include <set>

#include "dataset/variant.h"
#include "engine/field_counts.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_ports.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// Gives a reference to a table object that the caller doesn't own. Each user here puts a
// TzvTableState on it before choosing an index or range, and new code should do the same.
TzvTable& EMResourceBookingOpsSecond(TzvDefaultDatabase& db, const TzvTableClassInfo& cls) { return *db.ReturnTable(&cls); }
// The shared group table, standing on whatever record was last found. Read it straight after a
// successful EMResourceGroupExists.
TzvTable& Groups(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMRESOURCEGROUP); }

// Runs one change of the control record under a waiting lock held from before the read to after
// the post: the record is taken up for edit under the lock, so `change` reads the counter as
// stored and posts it (or leaves it). The lock is released and an open edit cancelled however
// the change ends.
template <class F>
void UnderLock(TzvTable& t, F&& change) {
  // The record pointer is kept because the unlock needs the same record that was locked, whatever
  // the table does in between.
  const int32_t bookmark = t.Lock(lmS_WAIT_LOCK).RecPtr;
  TzvTableState guard;
  // Registered before Edit, so an exception from Edit or from the change still releases the lock.
  // The cancel comes first, so no open edit outlives the lock. It also ends the edit normally when
  // the change chose not to post.
  guard.OnExit([&t, bookmark] {
    if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
    t.UnLock(bookmark);
  });
  t.Edit();
  change();
}

}  // namespace

// Pads to three digits without ever cutting: 7 gives "007", 42 gives "042" and 1000 stays "1000".
// A negative number is returned unpadded, since zeros before the sign would make no number.
std::string EMResourceBookingPostfix(int32_t number) {
  std::string text = std::to_string(number);
  if (number >= 0 && text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

// Returns the counter plus one, and stores it only when incBookingNumber is true. With a stored 4
// both modes return 5, but a plain look leaves 4 in place, so the next caller may get 5 as well.
// Even a plain look creates the control row if the booking has none.
int32_t GetNextEMResourceBookingNumber(TzvDefaultDatabase& db, int32_t bookingRecId, bool incBookingNumber) {
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMBookingControlClass);
  TzvTableState state(t);
  state.Index(_TTableEMBookingControl::kByEventBookingRecordId);
  // The booking's control row, made once: of two users numbering the booking's first rows at once
  // the second finds the row the first made and counts on from it.
  FindOrMakeUnderKeyLock(
      t, std::to_string(bookingRecId), [&] { return t.Findkey({Variant(bookingRecId)}); },
      [&] {
        t.Insert();
        t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(bookingRecId);
        // Starting from 0 makes 1 the first number given out, which leaves 0 free to mean that no
        // number could be had.
        t.FieldByNameZv("Count")->SetAsInteger(0);
        t.FieldByNameZv("CurrentResourceBookingNumber")->SetAsInteger(0);
        t.Post();
      });
  // Looked up again so that the table stands on the row whether it was just made or already there;
  // UnderLock locks and edits the current record.
  if (!t.Findkey({Variant(bookingRecId)})) return 0;
  int32_t next = 0;
  UnderLock(t, [&] {
    TzvField* counter = t.FieldByNameZv("CurrentResourceBookingNumber");
    next = counter->AsInteger() + 1;
    if (incBookingNumber) {
      counter->SetAsInteger(next);
      t.Post();
    }
  });
  return next;
}

int32_t GetNextEMResourceBookingNumber(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                       bool incBookingNumber) {
  const int32_t id = GetEMBookingID(db, bookingNumber);
  // A negative id means the booking number is unknown. Stopping here keeps a control row from
  // being made for a booking that doesn't exist.
  return id < 0 ? 0 : GetNextEMResourceBookingNumber(db, id, incBookingNumber);
}

// Steps the counter back by one, so 5 becomes 4 and the next number given out is 5 again. Unlike
// the numbering call, it makes no control row: without one there is nothing to give back.
void DecNextEMResourceBookingNumber(TzvDefaultDatabase& db, int32_t bookingRecId) {
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMBookingControlClass);
  TzvTableState state(t);
  state.Index(_TTableEMBookingControl::kByEventBookingRecordId);
  if (!t.Findkey({Variant(bookingRecId)})) return;
  UnderLock(t, [&] {
    // A counter at 0 has given out nothing to give back; below 0 the next row would get 000.
    TzvField* counter = t.FieldByNameZv("CurrentResourceBookingNumber");
    // Leaving without a post is fine here, as UnderLock cancels the open edit and releases the
    // lock.
    if (counter->AsInteger() <= 0) return;
    AddToCount(*counter, -1);
    t.Post();
  });
}

void DecNextEMResourceBookingNumber(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  const int32_t id = GetEMBookingID(db, bookingNumber);
  if (id >= 0) DecNextEMResourceBookingNumber(db, id);
}

namespace {

// The owner named by the booking's MasterResourceGroupOwnerNumber, on the owner table (false when
// the booking or the owner is missing).
bool BookingOwner(TzvDefaultDatabase& db, bool found) {
  // The caller's EMBookingExists has already run as the argument and is relied on to leave the
  // shared booking table on that booking. The read below takes whichever booking is current.
  if (!found) return false;
  const std::string number =
      db.SharedTable(IDTABLEEMBOOKING).FieldByNameZv("MasterResourceGroupOwnerNumber")->AsString();
  return EMResourceGroupOwnerExists(db, number, false);
}
TzvTable& Owners(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMRESOURCEGROUPOwner); }

}  // namespace

// Gives -1 when either the booking or its owner is missing, whereas the lookups by owner number
// further down give 0. Don't test the two kinds of result the same way.
int32_t GetEMBookingResourceGroupOwnerID(TzvDefaultDatabase& db, int32_t bookingRecId) {
  return BookingOwner(db, EMBookingExists(db, bookingRecId, false)) ? Owners(db).FieldByNameZv("RecordId")->AsInteger()
                                                                     : -1;
}
int32_t GetEMBookingResourceGroupOwnerID(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  return BookingOwner(db, EMBookingExists(db, bookingNumber, false)) ? Owners(db).FieldByNameZv("RecordId")->AsInteger()
                                                                      : -1;
}
std::string GetEMBookingResourceGroupOwnerNumber(TzvDefaultDatabase& db, int32_t bookingRecId) {
  return BookingOwner(db, EMBookingExists(db, bookingRecId, false)) ? Owners(db).FieldByNameZv("Number")->AsString()
                                                                     : std::string();
}
std::string GetEMBookingResourceGroupOwnerNumber(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  return BookingOwner(db, EMBookingExists(db, bookingNumber, false)) ? Owners(db).FieldByNameZv("Number")->AsString()
                                                                      : std::string();
}

// Searches on a second table object under its own index instead of going through the shared owner
// table. A missing owner gives 0, or an exception when raiseIfNot is set.
int32_t GetEMMasterResourceGroupOwnerId(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMResourceGroupOwnerClass);
  TzvTableState state(t);
  state.Index(_TTableEMResourceGroupOwner::kByNumber);
  if (t.Findkey({Variant(number)})) return t.FieldByNameZv("RecordId")->AsInteger();
  if (raiseIfNot) throw Exception(zvFormatString("Forðaflokka eigandinn \"%s\" er ekki til", {number}, 3030697));
  return 0;
}

int32_t EMGetResourceGroupOwnerRecId(TzvDefaultDatabase& db, const std::string& number) {
  return EMResourceGroupOwnerExists(db, number, false) ? Owners(db).FieldByNameZv("RecordId")->AsInteger() : 0;
}
std::string EMGetResourceGroupOwnerNumber(TzvDefaultDatabase& db, int32_t recordId) {
  return EMResourceGroupOwnerExists(db, recordId, false) ? Owners(db).FieldByNameZv("Number")->AsString()
                                                         : std::string();
}
bool EMGetResourceGroupOwnerNameAndId(TzvDefaultDatabase& db, const std::string& number, std::string& name,
                                      int32_t& recordId) {
  if (!EMResourceGroupOwnerExists(db, number, false)) {
    // Both outputs are reset on a miss, so a caller reusing its variables can't carry over an
    // earlier owner. The missing id is -1 here, not 0.
    name.clear();
    recordId = -1;
    return false;
  }
  name = Owners(db).FieldByNameZv("Name")->AsString();
  recordId = Owners(db).FieldByNameZv("RecordId")->AsInteger();
  return true;
}

// Counts the rows linked directly to this one, not links of links. A priceRecId of -1 counts them
// at any price; another value counts only rows with exactly that price.
int32_t GetEMResourceLinkCount(TzvDefaultDatabase& db, int32_t resourceBookingRecId, int32_t priceRecId) {
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMResourceBookingClass);
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByMaster).Range({Variant(resourceBookingRecId)}, {Variant(resourceBookingRecId)});
  int32_t count = 0;
  for (t.First(); !t.Eof(); t.Next())
    if (priceRecId == -1 || t.FieldByNameZv("PriceRecId")->AsInteger() == priceRecId) ++count;
  return count;
}

int32_t DeleteEMResourceBookingChilds(TzvDefaultDatabase& db, int32_t parentResourceBookingRecId,
                                      bool giveBackPostfixes) {
  // An object of its own: the delete of the parent may be running on any shared object.
  std::unique_ptr<TzvTable> t = db.Factory(&k_TTableEMResourceBookingClass);
  // Set on this private object before the first delete, so the choice about giving numbers back
  // holds for these deletes and leaves other table objects alone.
  static_cast<_TTableEMResourceBooking&>(*t).IncBookingNumberPostfix = giveBackPostfixes;
  TzvTableState state(*t);
  state.Index(kEMResourceBookingsByMaster)
      .Range({Variant(parentResourceBookingRecId)}, {Variant(parentResourceBookingRecId)});
  // There is no Next, because a delete leaves the table on the following row. With rows A, B and
  // C, deleting A lands on B, and a Next would then skip it.
  for (t->First(); !t->Eof();) t->Delete();
  return 0;
}

// Moves the row under another master and leaves the shared table standing on it. False means the
// row wasn't found; the new master id is stored unchecked.
bool ChangeEMResourceBookingMasterRecID(TzvDefaultDatabase& db, int32_t resourceBookingRecId,
                                        int32_t newResourceLinkMasterRecId) {
  auto& t = static_cast<_TTableEMResourceBooking&>(db.SharedTable(IDTABLEEMRESOURCEBOOKING));
  if (!t.GotoRecord(resourceBookingRecId)) return false;
  t.Edit();
  t.FieldByNameZv("ResourceLinkMasterRecId")->SetAsInteger(newResourceLinkMasterRecId);
  t.Post();
  return true;
}

// Gives each directly linked row the new dates while handing back its own price and label colour,
// so those stay as they were. The result is always 0 and says nothing about how many rows changed.
int32_t UpdateLinkedEMResourceBookings(TzvDefaultDatabase& db, int32_t masterBookingRecId, double newDateFrom,
                                       double newDateTo) {
  if (masterBookingRecId <= 0) return 0;
  std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> children;  // id, (price, colour)
  {
    // The rows are read into a list first, and this block ends the walk before any change starts,
    // so the changes can't disturb the range being read.
    std::unique_ptr<TzvTable> t = db.Factory(&k_TTableEMResourceBookingClass);
    TzvTableState state(*t);
    state.Index(kEMResourceBookingsByMaster).Range({Variant(masterBookingRecId)}, {Variant(masterBookingRecId)});
    for (t->First(); !t->Eof(); t->Next())
      children.push_back({t->FieldByNameZv("RecordId")->AsInteger(),
                          {t->FieldByNameZv("PriceRecId")->AsInteger(), t->FieldByNameZv("LabelColor")->AsInteger()}});
  }
  RunInTransaction(&db, [&] {
    for (const auto& [id, rest] : children)
      gEMChangeResourceBooking(db, id, newDateFrom, newDateTo, rest.first, std::string(), rest.second, false, true);
  });
  return 0;
}

// Sets the status on all rows of the booking in one transaction. The loop doesn't write the
// booking number, the key of its range, so an edited row stays within the range.
void ChangeEMResourceBookingsReservationStatus(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                               int32_t status) {
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMResourceBookingClass);
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBooking).Range({Variant(bookingNumber)}, {Variant(bookingNumber)});
  RunInTransaction(&db, [&] {
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      t.FieldByNameZv("Status")->SetAsInteger(status);
      t.Post();
    }
  });
}

void ChangeEMResourceBookingReservationStatus(TzvDefaultDatabase& db, int32_t resourceBookingRecId, int32_t status) {
  // Stored like its twin's rows: a status set on the current record alone would be lost on the
  // next move of the shared table.
  auto& t = static_cast<_TTableEMResourceBooking&>(db.SharedTable(IDTABLEEMRESOURCEBOOKING));
  if (!t.GotoRecord(resourceBookingRecId)) return;
  t.Edit();
  t.FieldByNameZv("Status")->SetAsInteger(status);
  t.Post();
}

// Finds the earliest start and latest end over the booking's rows: 10 to 14 and 12 to 20 give 10
// and 20. With no rows it returns false and leaves MAX_DATE and 0, a span that ends before it
// starts, so check the result before using the dates.
bool GetEMResourceBookingsEdgeDates(TzvDefaultDatabase& db, const std::string& bookingNumber, double& lowestDateFrom,
                                    double& highestDateTo) {
  lowestDateFrom = MAX_DATE;
  highestDateTo = 0;
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMResourceBookingClass);
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBooking).Range({Variant(bookingNumber)}, {Variant(bookingNumber)});
  bool any = false;
  for (t.First(); !t.Eof(); t.Next()) {
    any = true;
    lowestDateFrom = std::min(lowestDateFrom, t.FieldByNameZv("DateFrom")->AsFloat());
    highestDateTo = std::max(highestDateTo, t.FieldByNameZv("DateTo")->AsFloat());
  }
  return any;
}

// The type decides which arguments count. With _cbEMRtNone the name comes from number and owner;
// for an employee, location or item only resourceLinkNumber is used. An unlisted type gives an
// empty name.
std::string EMResourceName(TzvDefaultDatabase& db, const std::string& number, int32_t ownerRecordId,
                           int32_t resourceType, const std::string& resourceLinkNumber) {
  switch (resourceType) {
    case _cbEMRtNone: return EMResourceDescription(db, number, ownerRecordId);
    case _cbEMRtEmployee: return EmployeeName(db, resourceLinkNumber);
    case _cbEMRtLocation: return EMLocationName(db, resourceLinkNumber);
    case _cbEMRtItem: return ItemCodeName(db, resourceLinkNumber);
    default: return {};
  }
}

std::string EMGetResourceGroupNumberFromResourceNumber(TzvDefaultDatabase& db, const std::string& number,
                                                       int32_t ownerRecordId) {
  return EMResourceExists(db, number, ownerRecordId, false)
             ? db.SharedTable(IDTABLEEMRESOURCE).FieldByNameZv("Group")->AsString()
             : std::string();
}

// Falls back to white for a missing group. A group may also be stored as white, so the colour
// doesn't tell whether the group exists.
int32_t GetEMResourceGroupColor(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId) {
  return EMResourceGroupExists(db, groupId, ownerRecordId, false) ? Groups(db).FieldByNameZv("Color")->AsInteger()
                                                                  : 0xFFFFFF;
}
int32_t GetEMResourceGroupColor(TzvDefaultDatabase& db, int32_t groupRecordId) {
  return EMResourceGroupExists(db, groupRecordId, false) ? Groups(db).FieldByNameZv("Color")->AsInteger() : 0xFFFFFF;
}
// The strict counterpart of GetEMResourceGroupColor: a missing group raises an exception instead
// of giving white.
int32_t EMGetResourceGroupColor(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId) {
  if (!EMResourceGroupExists(db, groupId, ownerRecordId, false))
    throw Exception(notexistsText(zvFormatString("Flokkur forða", {}, 3024555), groupId));
  return Groups(db).FieldByNameZv("Color")->AsInteger();
}

bool EMGetResourceGroupInfo(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId,
                            TEMResourceGroupInfo& info) {
  // On a miss info is left as the caller passed it, so its fields mean something only after a true
  // result.
  if (!EMResourceGroupExists(db, groupId, ownerRecordId, false)) return false;
  TzvTable& g = Groups(db);
  info.Linked = g.FieldByNameZv("Linked")->AsBoolean();
  info.LinkType = g.FieldByNameZv("LinkType")->AsInteger();
  info.Description = g.FieldByNameZv("Description")->AsString();
  info.Color = g.FieldByNameZv("Color")->AsInteger();
  // A group with a Count of 0 requires a specific resource to be named; from 1 upwards it doesn't.
  info.MustUseResourceId = g.FieldByNameZv("Count")->AsInteger() < 1;
  return true;
}

int32_t EMGetResourceGroupMaxLinkCount(TzvDefaultDatabase& db, int32_t ownerRecordId, const std::string& groupId) {
  // The result is ignored because the last argument is true, where the other lookups pass false
  // and test the answer. The call is relied on to raise for a missing group, so the read below has
  // the right record.
  EMResourceGroupExists(db, groupId, ownerRecordId, true);
  return Groups(db).FieldByNameZv("MaxLinkCount")->AsInteger();
}

// A resource can be deleted only while no booking row uses it. The index narrows to owner and
// resource code, and the group is compared row by row, so the same code booked under another group
// doesn't block the delete.
bool CanDeleteEMResource(TzvDefaultDatabase& db, const std::string& resourceCode, const std::string& groupId,
                         int32_t resourceOwnerRecId) {
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMResourceBookingClass);
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByOwnerAndResource)
      .Range({Variant(resourceOwnerRecId), Variant(resourceCode)}, {Variant(resourceOwnerRecId), Variant(resourceCode)});
  for (t.First(); !t.Eof(); t.Next())
    if (StringMin(t.FieldByNameZv("GroupId")->AsString(), groupId) == 0) return false;
  return true;
}

bool HasEMResourceBookingPrices(TzvDefaultDatabase& db, int32_t resourceBookingRecId) {
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMResourceBookingPricesClass);
  TzvTableState state(t);
  state.Index(kEMResourceBookingPricesByResourceBooking)
      .Range({Variant(resourceBookingRecId)}, {Variant(resourceBookingRecId)});
  // Only the first row of the range matters: being at the end straight away means there are no
  // prices, and nothing needs counting.
  t.First();
  return !t.Eof();
}

// The two times are found separately and may come from different rows. With usage rows (in 10, out
// 12) and then (in 20, out MAX_DATE), the result is check-in 20 and check-out 12. True means at
// least one was found; the other may still be 0.
bool EMGetLastCheckInCheckoutTime(TzvDefaultDatabase& db, const std::string& bookingNumber, const std::string& roomId,
                                  int32_t resourceOwnerRecId, double& checkInTime, double& checkOutTime) {
  checkInTime = 0;
  checkOutTime = 0;
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMHotelroomUsageClass);
  TzvTableState state(t);
  const std::vector<Variant> key{Variant(bookingNumber), Variant(resourceOwnerRecId), Variant(roomId)};
  state.Index(kEMHotelroomUsageByBooking).Range(key, key);
  // Walks back from the last row in index order and stops once both times are set. 0 stands for
  // not found yet, so a stored 0 is passed over too.
  for (t.Last(); !t.Bof() && (checkInTime == 0 || checkOutTime == 0); t.Prior()) {
    if (checkInTime == 0) checkInTime = t.FieldByNameZv("CheckinTime")->AsFloat();
    const double out = t.FieldByNameZv("CheckoutTime")->AsFloat();
    // A check-out of MAX_DATE or later is no real departure, so the search goes on to earlier
    // rows.
    if (checkOutTime == 0 && out < MAX_DATE) checkOutTime = out;
  }
  return checkInTime != 0 || checkOutTime != 0;
}

int32_t UpdateEMBookingSaleLinesResourceLink(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                             const std::string& groupId, const std::string& oldResourceCode,
                                             const std::string& newResourceCode, int32_t priceRecId) {
  const int32_t bookingId = GetEMBookingID(db, bookingNumber);
  // The booking's lines of the old code, of the group and price set-up: their ids first, as the
  // edit moves them out of the range.
  std::vector<int32_t> lines;
  {
    TzvTable& t = db.SharedTable(&k_TTableEMBookingSaleLinesClass);
    TzvTableState state(t);
    const std::vector<Variant> key{Variant(bookingId), Variant(oldResourceCode)};
    state.Index(kEMSaleLinesByBooking).Range(key, key);
    // Whole days already taken. Dropping the fraction puts 45000.25 and 45000.75 on the same day,
    // 45000, so only the first of those lines is moved, while 45001.0 counts as a new day.
    std::set<int64_t> days;
    for (t.First(); !t.Eof(); t.Next()) {
      if (StringMin(t.FieldByNameZv("ResourceGroupId")->AsString(), groupId) != 0 ||
          t.FieldByNameZv("PriceRecId")->AsInteger() != priceRecId)
        continue;
      // Reached only after the group and price test, so a line of another group or price doesn't
      // use up the day.
      if (days.insert(static_cast<int64_t>(t.FieldByNameZv("DateFrom")->AsFloat())).second)
        lines.push_back(t.FieldByNameZv("RecordId")->AsInteger());
    }
  }
  // The edits go by record id on another table object, so changing the resource code, part of the
  // range key above, can't upset the search for the next line.
  TzvTable& second = EMResourceBookingOpsSecond(db, k_TTableEMBookingSaleLinesClass);
  TzvTableState state(second);
  state.Index(kEMSaleLinesById);
  int32_t moved = 0;
  for (int32_t id : lines) {
    // A line no longer there is skipped and not counted, so the returned number is of lines really
    // changed.
    if (!second.Findkey({Variant(id)})) continue;
    second.Edit();
    second.FieldByNameZv("ResourceCode")->SetAsString(newResourceCode);
    second.Post();
    ++moved;
  }
  return moved;
}

// True for any invoice status other than kEMSaleLineNotInvoiced. False covers both a line not yet
// invoiced and no line at all for this origin, so it doesn't prove that the line exists.
bool EMBookingSaleLineIsInvoiced(TzvDefaultDatabase& db, int32_t origin, int32_t originHeadId, int32_t originLineId) {
  TzvTable& t = EMResourceBookingOpsSecond(db, k_TTableEMBookingSaleLinesClass);
  TzvTableState state(t);
  state.Index(kEMSaleLinesByOrigin);
  return t.Findkey({Variant(origin), Variant(originHeadId), Variant(originLineId)}) &&
         t.FieldByNameZv("InvoiceStatus")->AsInteger() != kEMSaleLineNotInvoiced;
}

}  // namespace zv
