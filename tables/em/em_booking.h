// Bookings: the head record of everything the event, hotel and course module books (an event, a
// seminar, a hotel stay, a conference). The table object serves one kind (BookingType, set before
// it opens), which decides what is shown. Post and delete keep the months rows of long bookings,
// the per-day booking index and the dependent rows in step, each in one transaction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/scroll_followers.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_EMBOOKING_FIELDS(F)                      \
  ZV_SIMPLE_RECORD_HEADER(F)                        \
  F(BookingNumber, idtZString, 21)                  \
  F(Name, idtZString, 81)                           \
  F(Description, idtZString, 81)                    \
  F(Reference, idtZString, 41)                      \
  F(Status, idtLongInt, 4)                          \
  F(ParentEventBookingNumber, idtZString, 21)       \
  F(LocationID, idtZString, 11)                     \
  F(DateFrom, idtDateTime, 8)                       \
  F(DateTo, idtDateTime, 8)                         \
  F(RegistrationDateBegin, idtDateTime, 8)          \
  F(RegistrationDateEnd, idtDateTime, 8)            \
  F(Dim1, idtZString, 11)                           \
  F(Dim2, idtZString, 11)                           \
  F(Dim3, idtZString, 11)                           \
  F(Group, idtZString, 7)                           \
  F(CampaignId, idtZString, 21)                     \
  F(EventType, idtLongInt, 4)                       \
  F(Options, idtLongInt, 4)                         \
  F(ShowTimeAs, idtLongInt, 4)                      \
  F(LabelColor, idtLongInt, 4)                      \
  F(UsesTickets, idtBoolean, 1)                     \
  F(AssignSeats, idtBoolean, 1)                     \
  F(AssignMealSeats, idtBoolean, 1)                 \
  F(TransportAvailable, idtBoolean, 1)              \
  F(BookingType, idtLongInt, 4)                     \
  F(MaxParticipants, idtLongInt, 4)                 \
  F(MasterResourceGroupOwnerNumber, idtZString, 21) \
  F(ArCustNumber, idtZString, 13)                   \
  F(Phone, idtZString, 21)                          \
  F(Email, idtZString, 101)                         \
  F(ConfirmationStatus, idtLongInt, 4)              \
  F(ConfirmationDeadline, idtDateTime, 8)           \
  F(CardType, idtZString, 21)                       \
  F(CardNumber, idtZString, 31)                     \
  F(CardExpiryMonth, idtZString, 8)                 \
  F(OneInvoiceForAllRooms, idtBoolean, 1)           \
  F(PaymentType, idtLongInt, 4)                     \
  F(SeperateExtrasInvoice, idtBoolean, 1)           \
  F(ReservedResources, idtLongInt, 4)               \
  F(ConfirmedResources, idtLongInt, 4)              \
  F(AllocatedResources, idtLongInt, 4)              \
  F(NOT_USED1, idtLongInt, 4)                       \
  F(NOT_USED2, idtLongInt, 4)                       \
  F(NOT_USED3, idtZString, 21)                      \
  F(TravelAgentBookingId, idtZString, 41)           \
  F(Courses, idtZString, 21)                        \
  F(Discount, idtDouble, 8)                         \
  F(CurrencyCode, idtZString, 4)                    \
  F(Exchange, idtDouble, 8)                         \
  F(Origin, idtLongInt, 4)                          \
  F(ItemCode, idtZString, 21)                       \
  F(ResourcesInvoiced, idtBoolean, 1)               \
  F(SalesPerson, idtZString, 13)                    \
  F(ContactNumber, idtZString, 13)                  \
  F(ContactName, idtZString, 61)                    \
  F(ContactPhone, idtZString, 21)                   \
  F(BookingTypeCode, idtZString, 11)                \
  F(CountryCode, idtZString, 3)                     \
  F(DueDate1, idtDateTime, 8)                       \
  F(DueDate2, idtDateTime, 8)                       \
  F(DueDate3, idtDateTime, 8)                       \
  F(ClosedForRegistrationOnWeb, idtBoolean, 1)      \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kEMBookingLayout;  // EMBOOK, table id 11345

ZV_LAYOUT_OBJECT(EMBookingObject, kEMBookingLayout, ZV_EMBOOKING_FIELDS)

extern const TzvTableClassInfo k_TTableEMBookingClass;

// Booking statuses and confirmation states.
enum TEMBookingStatus : int32_t { kEMBStatusInProgress = 0, kEMBStatusActive = 1, kEMBStatusCompleted = 2, kEMBStatusCancelled = 3 };
enum TEMBookingConfirmation : int32_t { kEMConfirmationUndefined = 0, kEMConfirmationUnconfirmed = 1, kEMConfirmationConfirmed = 2 };

// Keys by name.
constexpr int kEMBookingById = 0;
constexpr int kEMBookingByNumber = 1;
constexpr int kEMBookingByParent = 3;
constexpr int kEMBookingByDateFrom = 7;
constexpr int kEMBookingByDateTo = 20;
constexpr int kEMBookingByKindOwnerFrom = 21;
constexpr int kEMBookingByKindOwnerTo = 22;

// Bookings: index 0 RecordId, 1 BookingNumber, 2 Name, 7 DateFrom, 20 DateTo, 21 (BookingType,
// MasterResourceGroupOwnerNumber, DateFrom), 22 (BookingType, MasterResourceGroupOwnerNumber,
// DateTo); the others by the fields the booking screens sort on (see the layout).
// The calculated fields start inactive, but Unallocated and ChangeLogDescription, so that a lookup
// through the table walks no dependent table.
class TEMBookingLink;

class _TTableEMBooking : public TzvRecordTable<EMBookingObject> {
public:
  explicit _TTableEMBooking(TzvDatabase* database = nullptr);
  // The tables still following it follow nothing from then on.
  ~_TTableEMBooking() override;

  // The kind this object serves; set before it opens (the shown fields depend on it).
  int32_t BookingType = 0;
  // Skips the field rules.
  bool SkipDoFieldChange = false;

  // Tables linked to this booking object by the participants, resource-booking, sale-line and
  // schedule tables themselves (none until one links itself); not owned.
  TzvTable* LinkParticipants = nullptr;
  TzvTable* LinkMResourceBooking = nullptr;
  TzvTable* LinkBookingSalesLines = nullptr;
  TzvTable* LinkBookingSchedule = nullptr;

  // The booking's companion tables, made on the booking's database on the first request and open.
  TzvTable& GetTableEMParticipants();
  TzvTable& GetTableEMResource();
  TzvTable& GetTableEMResourceBooking();

  // Refreshes the booking's uninvoiced lines in the linked sale-line table from this booking;
  // nothing without a linked table or while a refresh runs. The linked table's position and
  // controls are given back however the refresh ends.
  void RefreshBookingSaleLines();
  // Whether the currency or the rate differs from its value before the edit.
  bool BookingSaleLinesNeedRefresh();

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;
  // Writes the months rows of a span for the current booking: the first month from its day, the
  // months between whole, the last month to its day.
  void InsertIntoMonthsTable(int y1, int m1, int d1, int y2, int m2, int d2);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  friend class TEMBookingLink;
  std::unique_ptr<TzvTable> fParticipants, fResources, fResourceBookings;
  bool fRefreshingSaleLines = false;

  TzvTable& Companion(std::unique_ptr<TzvTable>& slot, const TzvTableClassInfo& cls);
  void WriteMonthsRows(double dateFrom, double dateTo);
  // The deposit bank account of the booking's currency into the four deposit account fields.
  void PutDepositAccount(TzvDefaultDatabase& db);

  // The tables following this booking's rows; last, so it goes before the companions above.
  TzvScrollFollowers fScrollFollowers{*this};
};

// A table's link to the booking it follows: while linked the table sits in the booking's slot for
// it and follow runs at every scroll of the booking (and once at linking), before the after-scroll
// handler the booking had; the booking gets that handler back when the last of its tables leaves.
// Tables leave in any order, and a booking freed first leaves its tables following nothing.
class TEMBookingLink {
public:
  TEMBookingLink() = default;
  TEMBookingLink(const TEMBookingLink&) = delete;
  TEMBookingLink& operator=(const TEMBookingLink&) = delete;
  ~TEMBookingLink() { Link(nullptr); }

  // The booking followed; null once the booking has gone.
  _TTableEMBooking* Master() const { return fFollow.Following() ? fMaster : nullptr; }
  // Links to master, or unlinks with null; linking to the booking already linked changes nothing.
  void Link(TzvTable& table, TzvTable* _TTableEMBooking::*slot, _TTableEMBooking* master,
            std::function<void()> follow);
  void Link(std::nullptr_t);

private:
  _TTableEMBooking* fMaster = nullptr;
  TzvTable* _TTableEMBooking::*fSlot = nullptr;
  TzvScrollFollow fFollow;
};

// Whether a span from..to (date-times) spans three calendar months or more and so has months rows.
bool EMBookingSpanHasMonthsRows(double dateFrom, double dateTo);

}  // namespace zv
