// The hotel's reports: the accommodation statistics of a period (guests and nights by nationality
// and visit reason, rented room nights, rooms and beds) and the memos of the bookings of a period.
// Both read only; a report is made whole for one answer.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "booking/hotel_records.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/text_lines.h"
#include "foundation/user_texts.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tables/system/public_lists.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

constexpr int kCheckinCheckoutReferenceDates = 0;
constexpr const char* kUnknownNationality = "Þjóðerni óþekkt";

[[noreturn]] void HotelReportsRaise(std::string_view text, std::initializer_list<FormatArg> args, int number) {
  throw EHotelServiceException(zvFormatString(text, args, number));
}

// Whole nights of [start, end) within the days from..to: the end day not after from or the start
// day not before the day after the period gives none; a stay of one day is one night. An end of 0
// (an open stay whose room booking is gone) gives none.
int32_t NightsInPeriod(double start, double end, double from, double to) {
  start = std::trunc(start);
  end = std::trunc(end);
  from = std::trunc(from);
  const double after = std::trunc(to) + 1;
  if (end == 0) return 0;
  // Arriving and leaving on one day is a night, also on the period's first day, which the cut
  // below would otherwise leave out of every period.
  if (end <= start) end = start + 1;
  // Asked as "does it end after the period's start and start before the day after it": a bound
  // that is no number then counts no nights, where the nights ran on uncut before.
  if (!(end > from) || !(start < after)) return 0;
  return static_cast<int32_t>(std::min(end, after) - std::max(start, from));
}

// The nationality of each country code the report met: the country's local name, or the text of
// an unknown nationality.
class TNationalities {
public:
  explicit TNationalities(TzvTable& countries) : fCountries(countries) {}
  const std::string& Of(const std::string& code) {
    auto it = fNames.find(code);
    if (it != fNames.end()) return it->second;
    TzvTableState state(fCountries);
    state.Index(_TTableCountry::kByCode);
    std::string name = fCountries.Findkey({Variant(code)}) ? S(fCountries, "LocalName") : kUnknownNationality;
    return fNames.emplace(code, std::move(name)).first->second;
  }

private:
  TzvTable& fCountries;
  std::map<std::string, std::string> fNames;
};

}  // namespace

std::unique_ptr<THagstofuReportData> THotelServiceImpl::GetHagstofuReportData(const std::string& hotelId,
                                                                               double DateFrom, double DateTo,
                                                                               int32_t ReferenceDateType) {
  auto report = std::make_unique<THagstofuReportData>();
  report->DateFrom = DateFrom;
  report->DateTo = DateTo;
  int32_t hotel = 0;
  {
    TzvTable& owners = Table(TCursor::ResourceGroupOwners);
    TzvTableState state(owners);
    state.Index(_TTableEMResourceGroupOwner::kByNumber);
    if (!owners.Findkey({Variant(hotelId)})) HotelReportsRaise("Það er ekkert hótel númer '%s' í kerfinu", {hotelId}, 3027079);
    hotel = I(owners, "RecordId");
    report->HotelName = S(owners, "Name");
    report->HotelOpenAllYear = B(owners, "OpenAllYear");
    report->HotelOpeningDate = D(owners, "OpenFrom");
    report->HotelClosingDate = D(owners, "OpenTo");
    report->HotelPhoneNumber = S(owners, "PhoneNumber80");
    report->HotelFaxNumber = S(owners, "FaxNumber");
    report->HotelEmailAddress = S(owners, "EmailAddress");
  }
  GetHotelRoomTotals(hotel, report->NumberOfRooms, report->NumberOfBeds);

  TNationalities nationalities(Table(TCursor::Country));
  std::set<int32_t> counted;  // guest rows counted in this report
  int32_t roomNights = 0;
  // A booking's guests not yet counted, each with the nights of the stay or room booking counted.
  auto count = [&](const std::string& bookingNumber, int32_t nights) {
    TBookingHead booking;
    if (nights <= 0 || !ReadBookingHead(bookingNumber, booking)) return;
    for (const TGuestRow& guest : BookingGuestRows(booking.RecordId)) {
      if (!counted.insert(guest.RecordId).second) continue;
      report->Add(nationalities.Of(guest.Country), N(guest.RecordId),
                  static_cast<TEMParticipantVisitReason>(guest.VisitReason), nights);
    }
    roomNights += nights;
  };

  const double after = std::trunc(DateTo) + 1;
  if (ReferenceDateType == kCheckinCheckoutReferenceDates) {
    // Each chain of stays (a party's room changes) once, by its last stay: every chain that meets
    // the period ends on or after its first day.
    TzvTable& stays = Table(TCursor::HotelroomUsage2);
    TzvTableState state(stays);
    state.Index(kEMHotelroomUsageByHotelCheckout).Range({Variant(hotel), Variant(std::trunc(DateFrom))}, {Variant(hotel), Variant(MAX_DATE)});
    TzvTable& next = Table(TCursor::HotelroomUsage_KEY7);
    TzvTableState nextState(next);
    nextState.Index(kEMHotelroomUsageByPrevious);
    TzvTable& roomBookings = Table(TCursor::ResourceBookings);
    TzvTableState roomBookingState(roomBookings);
    roomBookingState.Index(kEMResourceBookingsByBookingAndResource);
    for (stays.First(); !stays.Eof(); stays.Next()) {
      if (next.Findkey({Variant(I(stays, "RecordId"))})) continue;  // continued in another room
      const double checkin = FirstCheckinOfStay(stays);
      if (checkin > after) continue;
      const std::string bookingNumber = S(stays, "BookingNumber");
      double end = D(stays, "CheckoutTime");
      if (!IsLegalDate(end)) {
        // Still in the room: to the end of its room booking.
        end = 0;
        if (roomBookings.Findkey({Variant(bookingNumber), Variant(hotel), Variant(S(stays, "RoomNumber"))}))
          end = D(roomBookings, "DateTo");
      }
      count(bookingNumber, NightsInPeriod(checkin, end, DateFrom, DateTo));
    }
  } else {
    TzvTable& roomBookings = Table(TCursor::ResourceBookings_KEY18);
    TzvTableState state(roomBookings);
    state.Index(kEMResourceBookingsByDateTo).Range({Variant(std::trunc(DateFrom))}, {Variant(MAX_DATE)});
    for (roomBookings.First(); !roomBookings.Eof(); roomBookings.Next()) {
      if (I(roomBookings, "ResourceOwnerRecId") != hotel || IsEmptyString(S(roomBookings, "ResourceCode"))) continue;
      count(S(roomBookings, "BookingNumber"),
            NightsInPeriod(D(roomBookings, "DateFrom"), D(roomBookings, "DateTo"), DateFrom, DateTo));
    }
  }
  report->RentedRoomCount = roomNights;
  return report;
}

std::shared_ptr<IHotelMemoReportData> THotelServiceImpl::GetMemoReportData(const std::string& hotelNumber,
                                                                          double dateFrom, double dateTo,
                                                                          const std::string& memoTypeName) {
  auto report = std::make_shared<IHotelMemoReportData>(memoTypeName, dateFrom, dateTo);
  {
    TzvTable& owners = Table(TCursor::ResourceGroupOwners);
    TzvTableState state(owners);
    state.Index(_TTableEMResourceGroupOwner::kByNumber);
    if (!owners.Findkey({Variant(hotelNumber)}))
      HotelReportsRaise("Það er ekkert hótel númer '%s' í kerfinu", {hotelNumber}, 3027079);
  }
  std::unique_ptr<THotelBookingList> bookings = GetHotelBookings(hotelNumber, dateFrom, dateTo + 1);
  int32_t place = 0;
  for (int i = 0; i < bookings->Count(); ++i) {
    const THotelBookingListItem& booking = bookings->GetItem(i);
    // The booking's memo pages (pieces of long texts have pages below 0).
    struct TPage {
      int32_t MiscId, PageId;
      std::string Name;
    };
    std::vector<TPage> pages;
    {
      TzvTable& memos = Table(TCursor::GeMemo);
      TzvTableState state(memos);
      state.Index(_TTableGEMemo::kByTableIdTableRecordIdMiscId)
          .Range({Variant(IDTABLEEMBOOKING), Variant(booking.RecordId)},
                 {Variant(IDTABLEEMBOOKING), Variant(booking.RecordId)});
      for (memos.First(); !memos.Eof(); memos.Next()) {
        if (I(memos, "PageId") < 0) continue;
        const std::string name = S(memos, "MemoName");
        if (!memoTypeName.empty() && name != memoTypeName) continue;
        pages.push_back({I(memos, "MiscId"), I(memos, "PageId"), name});
      }
    }
    for (const TPage& page : pages) {
      auto item = std::make_shared<THotelMemoReportDataItem>();
      item->BookingNumber = booking.BookingNumber;
      item->BookingName = booking.Name;
      item->BookingDescription = booking.Description;
      item->BookingDateFrom = booking.FromDate;
      item->BookingDateTo = booking.ToDate;
      item->RoomNumbers = booking.RoomNumbers;
      item->MemoLines = TextLines(GetGeMemo(fDb, IDTABLEEMBOOKING, booking.RecordId, page.MiscId, page.PageId));
      item->MemoType = memoTypeName;
      item->OldIndexBeforeSorting = place++;
      report->AddItem(std::move(item));
    }
  }
  return report;
}

}  // namespace zv
