/*
 * Counts and prices the rooms of a stay per price set-up and period, with dates held as fractional
 * day numbers. Lookups match the set-up's record id and then either exactly the period or one that
 * covers it: requests and allocation changes go to the exact period, reserved and allocated totals
 * to covering ones. PreAllocateCheck asks whether one more room fits; IncAllocated only counts, so
 * the check has to come first. The list owns its selections, and a pointer it hands out dies with
 * its selection. Selections refer to their room booking without owning it.
 */
#include "booking/hotel_option_selections.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "booking/hotel_room_bookings.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/gl/gl_currency.h"

namespace zv {

// The difference is truncated, not each date: 13.4 less 10.6 is 2.8 and gives 2. Callers that want
// calendar nights pass both dates through WholeDay first. The range is checked before the cast
// because converting a double that does not fit an int32_t is undefined.
int32_t WholeDaysBetween(double later, double earlier) {
  const double days = std::trunc(later - earlier);
  // Written so that a NaN fails it too.
  if (!(days >= INT32_MIN && days <= INT32_MAX)) throw Exception("Fjöldi nátta er utan þess sem talið verður.");
  return static_cast<int32_t>(days);
}

namespace {

// Both ends are inclusive, so a selection also covers its own period.
bool Covers(const THoteRoomBookingOptionSelection& s, double fromDate, double toDate) {
  return s.GetFromDate() <= fromDate && s.GetToDate() >= toDate;
}
// Compares the full values, time of day included: a selection from 10.0 is not found by a search
// from 10.5.
bool Exactly(const THoteRoomBookingOptionSelection& s, double fromDate, double toDate) {
  return s.GetFromDate() == fromDate && s.GetToDate() == toDate;
}
// Strict at both ends, so periods that only touch do not overlap: 10 to 12 and 12 to 15 share no
// night.
bool Overlaps(const THoteRoomBookingOptionSelection& s, double fromTime, double endTime) {
  return s.GetFromDate() < endTime && s.GetToDate() > fromTime;
}

// A selection without an owner falls back on the default database, which is needed to look up the
// local currency.
TzvDefaultDatabase& DbOf(const THotelRoomBooking* owner) { return owner ? owner->Database() : zv_db(); }

}  // namespace

// ---- THoteRoomBookingOptionSelection

THoteRoomBookingOptionSelection::THoteRoomBookingOptionSelection(
    int32_t recordId, THotelroomOptionSelectionPriceRef price, int32_t numberOfRoomsReserved, int32_t allocated,
    THotelRoomBooking* hotelRoomBooking, double fromDate, double toDate,
    std::unique_ptr<TResourceBookingPriceList> bookingPriceList, double totalPriceWithoutTax, double totalPriceWithTax)
    : TotalPriceWithTax(totalPriceWithTax),
      TotalPriceWithoutTax(totalPriceWithoutTax),
      fRecordId(recordId),
      fPrice(std::move(price)),
      fNumberOfRoomsReserved(numberOfRoomsReserved),
      fAllocated(allocated),
      fHotelRoomBooking(hotelRoomBooking),
      fDateFrom(fromDate),
      fDateTo(toDate),
      fIsPartial(false),
      fRequested(numberOfRoomsReserved),
      fBookingPriceList(bookingPriceList ? std::move(bookingPriceList) : std::make_unique<TResourceBookingPriceList>()) {
  // Equal dates pass, so an empty period is allowed.
  if (fromDate > toDate) RaiseBookingAssertion("an option selection starts after it ends");
  // Tests the member and not the parameter, which has already been moved from.
  if (!fPrice) RaiseBookingAssertion("an option selection has no price set-up");
  // Against a stay of 10 to 15, a selection of 10 to 12 is partial and one of 10 to 15 is not.
  // Without an owner there is no stay to compare with and the flag stays false. It is settled
  // here: the date setters do not work it out again.
  if (hotelRoomBooking)
    fIsPartial = fromDate > hotelRoomBooking->FromDate() || toDate < hotelRoomBooking->ToDate();
}

// The record id and changed flag come along, so the copy stands for the same stored row. The owner
// pointer is shared. The price list can be dereferenced unchecked because the main constructor
// never leaves it null.
THoteRoomBookingOptionSelection::THoteRoomBookingOptionSelection(const THoteRoomBookingOptionSelection& other)
    : TotalPriceWithTax(other.TotalPriceWithTax),
      TotalPriceWithoutTax(other.TotalPriceWithoutTax),
      DummyCreate(other.DummyCreate),
      fRecordId(other.fRecordId),
      fPrice(other.fPrice),
      fNumberOfRoomsReserved(other.fNumberOfRoomsReserved),
      fAllocated(other.fAllocated),
      fIncludeAllocated(other.fIncludeAllocated),
      fHotelRoomBooking(other.fHotelRoomBooking),
      fChangedFlag(other.fChangedFlag),
      fDateFrom(other.fDateFrom),
      fDateTo(other.fDateTo),
      fIsPartial(other.fIsPartial),
      fRequested(other.fRequested),
      fBookingPriceList(std::make_unique<TResourceBookingPriceList>(*other.fBookingPriceList)) {}

std::unique_ptr<THoteRoomBookingOptionSelection> THoteRoomBookingOptionSelection::CreateNew(
    THotelroomOptionSelectionPriceRef price, int32_t numberOfRoomsReserved, int32_t allocated,
    THotelRoomBooking* hotelRoomBooking, double fromDate, double toDate,
    std::unique_ptr<TResourceBookingPriceList> bookingPriceList, double totalPriceWithoutTax, double totalPriceWithTax) {
  // RemoveSelection tests for this -1 to keep selections that were never stored out of the deleted
  // ids.
  return std::make_unique<THoteRoomBookingOptionSelection>(-1, std::move(price), numberOfRoomsReserved, allocated,
                                                           hotelRoomBooking, fromDate, toDate,
                                                           std::move(bookingPriceList), totalPriceWithoutTax,
                                                           totalPriceWithTax);
}

std::unique_ptr<THoteRoomBookingOptionSelection> THoteRoomBookingOptionSelection::CreateCopy(
    const THoteRoomBookingOptionSelection& source, double newFromDate, double newToDate) {
  auto copy = CreateNew(source.GetPrice(), 0, 0, source.fHotelRoomBooking, newFromDate, newToDate);
  // The constructor has set the requested rooms to the 0 passed as reserved, so they are put right
  // afterwards. This also marks the copy as changed, which CreateNew alone does not.
  copy->SetNumberOfRoomsRequested(source.Requested());
  return copy;
}

const THotelroomOptionSelectionPriceRef& THoteRoomBookingOptionSelection::GetPrice() const {
  if (!fPrice) RaiseBookingAssertion("an option selection has no price set-up");
  return fPrice;
}

// Touches neither the changed flag nor the totals. After a null price, GetPrice raises and
// GetPriceRecID answers -1.
void THoteRoomBookingOptionSelection::SetPrice(THotelroomOptionSelectionPriceRef price) {
  if (price != fPrice) fPrice = std::move(price);
}

// Each setter prices the period as it stands at that moment, so moving both dates refreshes the
// totals twice. SetDates changes both without refreshing.
void THoteRoomBookingOptionSelection::SetFromDate(double value) {
  if (value == fDateFrom) return;
  fDateFrom = value;
  RefreshTotalPrices();
}

void THoteRoomBookingOptionSelection::SetToDate(double value) {
  if (value == fDateTo) return;
  fDateTo = value;
  RefreshTotalPrices();
}

void THoteRoomBookingOptionSelection::ChangeAllocated(int32_t changeBy, double fromDate, double toDate) {
  // The exact test has to come first, because an exact period is also a covered one. For a
  // selection of 10 to 15, a change over 10 to 15 goes to fAllocated and one over 11 to 13 to
  // fIncludeAllocated, which leaves the changed flag alone. A change over 14 to 16 is ignored.
  if (Exactly(*this, fromDate, toDate)) {
    fAllocated += changeBy;
    fChangedFlag = true;
  } else if (Covers(*this, fromDate, toDate)) {
    fIncludeAllocated += changeBy;
  }
}

// The totals come from the price set-up for the present period, not from the stored booking
// prices. Without a set-up the old totals stay.
void THoteRoomBookingOptionSelection::RefreshTotalPrices() {
  if (!fPrice) return;
  TotalPriceWithTax = fPrice->GetRequestedTotalWithTax(fDateFrom, fDateTo);
  TotalPriceWithoutTax = fPrice->GetRequestedTotalWithoutTax(fDateFrom, fDateTo);
}

bool THoteRoomBookingOptionSelection::IsSubSelection(double fromDate, double toDate) const {
  // The first two tests ask for an overlap, the last pair for an end left uncovered. Against 10 to
  // 15, selections of 10 to 12 and 8 to 12 qualify, while 8 to 20 covers it and 15 to 18 only
  // touches it.
  return fDateFrom < toDate && fDateTo > fromDate && (fDateFrom > fromDate || fDateTo < toDate);
}

std::vector<std::string> THoteRoomBookingOptionSelection::GetAllocatedRoomIds() const {
  if (!fHotelRoomBooking) return {};
  // Asks by set-up alone; the dates of this selection do not narrow the answer.
  return fHotelRoomBooking->GetAlllocationRoomIds(GetPriceRecID());
}

std::string THoteRoomBookingOptionSelection::BookingNumber() const {
  return fHotelRoomBooking ? fHotelRoomBooking->BookingNumber : std::string();
}

double THoteRoomBookingOptionSelection::GetRequestedTotalWithTax(const std::string& TheCurrencyCode, double Exchange,
                                                                 double discountPercentage,
                                                                 TComboBox_PriceGroup CustomerPriceGroup) const {
  // A rate of zero, or as good as zero, counts as no conversion.
  if (std::fabs(Exchange) <= 1e-12) Exchange = 1;
  double total = 0;
  if (fBookingPriceList->Count() > 0) {
    // Stored prices: each counts its own nights inside the selection, whatever the discount.
    const bool local = StringMin(TheCurrencyCode, LocalCurrency(DbOf(fHotelRoomBooking))) == 0;
    // A stored price of 100 for 10 to 13, in a selection of 11 to 15 with 2 rooms requested, is
    // cut to 11 to 13: 2 nights * 100 * 2 rooms = 400.
    for (int i = 0; i < fBookingPriceList->Count(); ++i) {
      const TResourceBookingPrice& p = fBookingPriceList->Get(i);
      const double from = std::max(WholeDay(p.DateFrom), WholeDay(fDateFrom));
      const double to = std::min(WholeDay(p.DateTo), WholeDay(fDateTo));
      // A price wholly outside the selection gives a negative count, which must not reduce the
      // total: 10 to 12 against 13 to 15 is cut to 13 to 12, so -1 becomes 0.
      const int32_t nights = std::max(0, WholeDaysBetween(to, from));
      total += nights * (local ? p.PriceWithTax : p.CurAmountWithTax) * fRequested;
    }
    return total;
  }
  GetPrice()->CheckEveryNightPriced(fDateFrom, fDateTo);
  const auto lists = GetPrice()->GetPriceLists(fDateFrom, fDateTo);
  // Sums the nights of the dated lists for the comparison with the stay below. A gap makes the sum
  // too small and overlapping lists make it too large; both raise. For a stay of 10 to 15, lists
  // cut to 10 to 13 and 12 to 15 give 3 + 3 = 6 against 5.
  int64_t nightCount = 0;
  for (int i = 0; i < lists->Count(); ++i) {
    const TDatedHotelRoomPriceList& list = *lists->GetHotelroomPriceList(i);
    double from = WholeDay(list.GetFromDate());
    if (from < fDateFrom) from = fDateFrom;
    double to = WholeDay(list.GetToDate());
    if (to > fDateTo) to = fDateTo;
    // The cut ends may carry a time of day, so each is truncated before subtracting: 10.6 to 13.4
    // gives 13 - 10 = 3 nights, where the plain difference of 2.8 would give 2.
    const int32_t nights = WholeDaysBetween(WholeDay(to), WholeDay(from));
    // Counted once per list, outside the loop over its prices, so several prices in a list do not
    // inflate the count.
    nightCount += nights;
    for (int j = 0; j < list.Count(); ++j) {
      const THotelRoomPrice& price = *list.GetHotelroomPrice(j);
      if (!(price.GetFromDate() < to && price.GetToDate() > from)) continue;
      // A price group outside the three adds nothing to the total, yet its nights are still
      // counted above.
      if (CustomerPriceGroup < _cbPrice1 || CustomerPriceGroup > _cbPrice3) continue;
      // The booking's discount lowers the night's price, not its stay fee, as the invoice bills it.
      const double fee = price.StayFee(true, TheCurrencyCode, Exchange);
      const double unit = price.NetPrice(CustomerPriceGroup + 1, true, TheCurrencyCode, Exchange);
      // With a unit price of 100, a fee of 10 and a discount of 0.1, a night costs 90 * 0.9 + 10 =
      // 91; 2 rooms for 3 nights come to 546.
      total += ((unit - fee) * (1 - discountPercentage) + fee) * fRequested * nights;
    }
  }
  // Nights are whole-day steps: a stay from the afternoon to a morning counts its nights.
  if (nightCount != WholeDaysBetween(WholeDay(fDateTo), WholeDay(fDateFrom)))
    throw Exception(zvFormatString("Verðuppsetning fyrir herbergistegundina %s er ekki rétt.  Athugið uppsetningu",
                                   {GetPrice()->GetRoomTypeId()}, 3030604));
  return total;
}

// ---- THoteRoomBookingOptionSelectionList


THoteRoomBookingOptionSelectionList::THoteRoomBookingOptionSelectionList(const THoteRoomBookingOptionSelectionList& other)
    : DummyCreate(other.DummyCreate), fDeletedRecIds(other.fDeletedRecIds) {
  // Each selection is cloned, so pointers into the other list do not reach this one.
  for (const auto& s : other.fList) fList.push_back(std::make_unique<THoteRoomBookingOptionSelection>(*s));
}

THoteRoomBookingOptionSelectionList& THoteRoomBookingOptionSelectionList::operator=(
    const THoteRoomBookingOptionSelectionList& other) {
  if (this == &other) return *this;
  // The clones are made before anything here changes, so a throw while cloning leaves this list as
  // it was. Afterwards the old selections are gone and pointers to them are invalid.
  THoteRoomBookingOptionSelectionList copy(other);
  fList = std::move(copy.fList);
  fDeletedRecIds = other.fDeletedRecIds;
  DummyCreate = other.DummyCreate;
  return *this;
}

// The list being const does not protect its selections: the reference returned can be used to
// change them.
THoteRoomBookingOptionSelection& THoteRoomBookingOptionSelectionList::GetSelection(int i) const {
  if (i < 0 || i >= Count()) RaiseBookingAssertion("an option selection beyond the list is asked for");
  return *fList[static_cast<size_t>(i)];
}

void THoteRoomBookingOptionSelectionList::SetSelection(int i, std::unique_ptr<THoteRoomBookingOptionSelection> value) {
  // Called only for its range check. The replaced selection is destroyed and its record id is not
  // added to the deleted ones.
  GetSelection(i);
  fList[static_cast<size_t>(i)] = std::move(value);
}

// The reference stays valid while the list grows, because the vector holds pointers and not the
// selections themselves. Nothing checks for a second selection of the same set-up and period.
THoteRoomBookingOptionSelection& THoteRoomBookingOptionSelectionList::AddSelection(
    std::unique_ptr<THoteRoomBookingOptionSelection> selection) {
  fList.push_back(std::move(selection));
  return *fList.back();
}

void THoteRoomBookingOptionSelectionList::RemoveSelection(THoteRoomBookingOptionSelection* selection,
                                                          bool AddToDeleteList) {
  // The last selection stays, and then its id is not noted as deleted either.
  if (fList.size() <= 1) return;
  const auto it = std::find_if(fList.begin(), fList.end(), [&](const auto& s) { return s.get() == selection; });
  if (it == fList.end()) return;
  // The id has to be read before the erase, which destroys the selection.
  if (AddToDeleteList && selection->GetRecordId() != -1) fDeletedRecIds.Add(selection->GetRecordId());
  fList.erase(it);
}

void THoteRoomBookingOptionSelectionList::Delete(const THotelRoomBooking* hotelRoomBooking) {
  // Runs backwards so that an erase shifts only entries already visited.
  for (int i = Count() - 1; i >= 0; --i) {
    if (fList[static_cast<size_t>(i)]->GetHotelRoomBooking() != hotelRoomBooking) continue;
    fDeletedRecIds.Add(fList[static_cast<size_t>(i)]->GetRecordId());
    fList.erase(fList.begin() + i);
  }
}

// The owner must still have its old dates when this is called: they decide which selections span
// the whole stay and move, and which are dropped.
void THoteRoomBookingOptionSelectionList::Reset(const THotelRoomBooking* hotelRoomBooking, double newFromDate,
                                                double newToDate) {
  for (int i = Count() - 1; i >= 0; --i) {
    THoteRoomBookingOptionSelection& s = *fList[static_cast<size_t>(i)];
    if (s.GetHotelRoomBooking() != hotelRoomBooking) continue;
    if (!Exactly(s, hotelRoomBooking->FromDate(), hotelRoomBooking->ToDate())) {
      fDeletedRecIds.Add(s.GetRecordId());
      fList.erase(fList.begin() + i);
      continue;
    }
    s.SetFromDate(newFromDate);
    s.SetToDate(newToDate);
    s.SetChangedFlag(true);
  }
}

void THoteRoomBookingOptionSelectionList::SetRequested(const THotelroomOptionSelectionPriceRef& selectionPrice,
                                                       int32_t requested, THotelRoomBooking* hotelRoomBooking) {
  // Requests are kept for the whole stay, so the owner is needed here and may not be null.
  const double from = hotelRoomBooking->FromDate(), to = hotelRoomBooking->ToDate();
  THoteRoomBookingOptionSelection* s = GetSelectionByRecordId(selectionPrice->GetRecordId(), from, to, false);
  if (!s) s = &AddSelection(THoteRoomBookingOptionSelection::CreateNew(selectionPrice, 0, 0, hotelRoomBooking, from, to));
  // A selection that was found matched by record id only and may hold another object for the same
  // set-up; from here on it uses the one passed in.
  s->SetPrice(selectionPrice);
  s->SetNumberOfRoomsRequested(requested);
}

// Takes every selection lying inside the period, shorter ones too. The room type compared is the
// owner's, not the set-up's, so selections without an owner are passed over.
void THoteRoomBookingOptionSelectionList::SetReservedToRequested(const std::string& roomTypeId, double fromDate,
                                                                 double toDate) {
  for (const auto& s : fList) {
    const THotelRoomBooking* owner = s->GetHotelRoomBooking();
    if (owner && owner->RoomTypeId == roomTypeId && s->GetFromDate() >= fromDate && s->GetToDate() <= toDate)
      s->SetNumberOfRoomsReserved(s->Requested());
  }
}

THoteRoomBookingOptionSelection* THoteRoomBookingOptionSelectionList::GetSelectionByRecordId(int32_t recordId,
                                                                                             double fromDate,
                                                                                             double toDate,
                                                                                             bool createIfMissing) {
  for (const auto& s : fList)
    if (s->GetPriceRecID() == recordId && Exactly(*s, fromDate, toDate)) return s.get();
  if (!createIfMissing) return nullptr;
  if (fList.empty()) RaiseBookingAssertion("a selection is made from an empty option selection list");
  // Made from the selection of the set-up that covers the period; without one there is nothing
  // to take its set-up and reserved rooms from.
  const THoteRoomBookingOptionSelection* source = GetSelection(recordId, fromDate, toDate);
  if (!source) RaiseBookingAssertion("no option selection of the price set-up covers the period");
  // The constructor uses the reserved count for the requested one as well, so both start at the
  // source's reserved rooms, with none allocated.
  AddSelection(THoteRoomBookingOptionSelection::CreateNew(source->GetPrice(), source->Reserved(), 0,
                                                          source->GetHotelRoomBooking(), fromDate, toDate));
  // A further call with the same arguments finds the selection just appended.
  return nullptr;
}

// With several covering selections the list order decides, so Sort can change the answer.
THoteRoomBookingOptionSelection* THoteRoomBookingOptionSelectionList::GetSelection(int32_t priceRecId, double fromDate,
                                                                                   double toDate) const {
  for (const auto& s : fList)
    if (s->GetPriceRecID() == priceRecId && Covers(*s, fromDate, toDate)) return s.get();
  return nullptr;
}

bool THoteRoomBookingOptionSelectionList::ContainsSelection(int32_t recordId, double fromTime, double toTime) const {
  return std::any_of(fList.begin(), fList.end(),
                     [&](const auto& s) { return s->GetPriceRecID() == recordId && Exactly(*s, fromTime, toTime); });
}

// Answers from the first match and does not add up. 0 can mean no such selection or one with no
// rooms requested.
int32_t THoteRoomBookingOptionSelectionList::GetRequested(int32_t priceRecId, double fromDate, double toDate) const {
  for (const auto& s : fList)
    if (s->GetPriceRecID() == priceRecId && Exactly(*s, fromDate, toDate)) return s->Requested();
  return 0;
}

// Adds across set-ups: two set-ups of the same room type with 2 and 1 rooms requested over the
// period give 3.
int32_t THoteRoomBookingOptionSelectionList::GetRequestedRoomCountByRoomType(const std::string& roomTypeId,
                                                                             double fromDate, double toDate) const {
  int32_t sum = 0;
  for (const auto& s : fList)
    if (s->GetPrice()->GetRoomTypeId() == roomTypeId && Exactly(*s, fromDate, toDate)) sum += s->Requested();
  return sum;
}

THoteRoomBookingOptionSelection* THoteRoomBookingOptionSelectionList::GetFirstNonZeroRoomCount(
    const std::string& roomTypeId) const {
  for (const auto& s : fList)
    if (s->GetPrice()->GetRoomTypeId() == roomTypeId && s->Reserved() > 0) return s.get();
  return nullptr;
}

// The pointers remain the list's and are good only until their selections are removed or replaced.
std::vector<THoteRoomBookingOptionSelection*> THoteRoomBookingOptionSelectionList::GetSelectionsByPriceRecId(
    int32_t priceRecId, bool skipNonReserved) const {
  std::vector<THoteRoomBookingOptionSelection*> found;
  for (const auto& s : fList)
    if (s->GetPriceRecID() == priceRecId && (!skipNonReserved || s->Reserved() > 0)) found.push_back(s.get());
  return found;
}

std::unique_ptr<THotelroomOptionsSelectionList> THoteRoomBookingOptionSelectionList::GetPrices() const {
  auto prices = std::make_unique<THotelroomOptionsSelectionList>();
  for (const auto& s : fList)
    if (!prices->ContainsSelection(s->GetPrice().get())) prices->AddOptionSelection(s->GetPrice());
  return prices;
}

// With a whole-stay selection of 10 to 15, a partial one of 11 to 13 under the same set-up is
// covered. It is not when the set-up has partial selections only.
bool THoteRoomBookingOptionSelectionList::IsCoveredPartial(const THoteRoomBookingOptionSelection& selection) const {
  if (!selection.IsPartial()) return false;
  return std::any_of(fList.begin(), fList.end(), [&](const auto& s) {
    return s.get() != &selection && !s->IsPartial() && s->GetPriceRecID() == selection.GetPriceRecID() &&
           Covers(*s, selection.GetFromDate(), selection.GetToDate());
  });
}

// Partial selections are left out because one made by GetSelectionByRecordId repeats its source's
// reserved rooms: 3 rooms over 10 to 15 and a partial 11 to 13 taken from them are still 3, not 6.
int32_t THoteRoomBookingOptionSelectionList::GetReserved(int32_t priceRecId, double fromDate, double toDate) const {
  int32_t sum = 0;
  for (const auto& s : fList)
    if (s->GetPriceRecID() == priceRecId && Covers(*s, fromDate, toDate) && !s->IsPartial()) sum += s->Reserved();
  return sum;
}

// Adds the average stored booking price of each matching selection; the reserved room count plays
// no part.
double THoteRoomBookingOptionSelectionList::GetRoomPrice(int32_t priceRecId, double fromDate, double toDate) const {
  double sum = 0;
  for (const auto& s : fList)
    if (s->GetPriceRecID() == priceRecId && Covers(*s, fromDate, toDate) && !s->IsPartial()) sum += s->AveragePrice();
  return sum;
}

// Take the period 10 to 15, with 1 room allocated over all of it, 2 over 10 to 12 and 1 over 12 to
// 15. The covering selection gives 1. The partial ones hold at least min(2, 1) = 1 in each
// stretch, so the total is 2. Without the 12 to 15 selection that stretch is empty and the total
// is 1.
int32_t THoteRoomBookingOptionSelectionList::GetTotalAllocated(int32_t priceRecId, double fromDate,
                                                               double toDate) const {
  int32_t total = 0;
  for (const auto& s : fList)
    if (s->GetPriceRecID() == priceRecId && Covers(*s, fromDate, toDate)) total += s->GetAllocated();
  // The start and end dates of the selections cut the period into stretches, so that a partial
  // selection can be tested against each stretch as a whole.
  TSortedDateList bounds(fromDate, toDate);
  for (const auto& s : fList) {
    if (s->GetFromDate() <= toDate) bounds.AddDate(s->GetFromDate());
    if (s->GetToDate() >= fromDate) bounds.AddDate(s->GetToDate());
  }
  // Rooms the partial selections keep allocated through every stretch: the fewest of them, and
  // none as soon as a stretch has no partial selection.
  int32_t least = INT32_MAX;
  for (int i = 0; i + 1 < bounds.Count(); ++i) {
    const double b1 = bounds.GetDate(i), b2 = bounds.GetDate(i + 1);
    int n = 0;
    for (const auto& s : fList) {
      if (s->GetPriceRecID() != priceRecId || !s->IsSubSelection(fromDate, toDate)) continue;
      if (!Covers(*s, b1, b2) || Exactly(*s, fromDate, toDate)) continue;
      ++n;
      least = std::min(least, s->GetAllocated());
    }
    // Once zero, the minimum cannot rise again in later stretches.
    if (n == 0) least = 0;
  }
  // INT32_MAX still standing means that no stretch was looked at, and it must not be added.
  if (least > 0 && least != INT32_MAX) total += least;
  return total;
}

// With 3 rooms reserved, 2 allocated leave one free and 3 leave none.
bool THoteRoomBookingOptionSelectionList::IsUnAllocated(int32_t priceRecId, double fromDate, double toDate) const {
  return GetReserved(priceRecId, fromDate, toDate) - GetTotalAllocated(priceRecId, fromDate, toDate) > 0;
}

bool THoteRoomBookingOptionSelectionList::CanAllocate(int32_t priceRecId, double fromTime, double endTime) const {
  // The first overlapping selection settles the answer, judged over its own period and not the one
  // asked for. With no overlap there is no limit to apply and the answer is yes.
  for (const auto& s : fList)
    if (s->GetPriceRecID() == priceRecId && Overlaps(*s, fromTime, endTime))
      return IsUnAllocated(priceRecId, s->GetFromDate(), s->GetToDate());
  return true;
}

// Goes through all overlapping selections of the set-up and raises at the first without a free
// room. It changes no counts.
void THoteRoomBookingOptionSelectionList::PreAllocateCheck(int32_t priceRecId, double fromTime, double endTime) const {
  for (const auto& s : fList) {
    if (s->GetPriceRecID() != priceRecId || !Overlaps(*s, fromTime, endTime)) continue;
    if (IsUnAllocated(priceRecId, s->GetFromDate(), s->GetToDate())) continue;
    // The message names only the shared part of the periods: asking for 11 to 20 against a
    // selection of 10 to 15 reports 11 to 15.
    throw EHotelRoomBookingException(zvFormatString(
        "Úthlutun ekki leyfð. Fjöldi úthlutaðra herbergja á tímabilinu %s til %s yrði meiri en fjöldi pantaðra "
        "herbergja",
        {FormattedDate(std::max(fromTime, s->GetFromDate())), FormattedDate(std::min(endTime, s->GetToDate()))},
        3028142));
  }
}

void THoteRoomBookingOptionSelectionList::IncAllocated(int32_t priceRecId, double fromTime, double toTime,
                                                       bool isFulltimeAllocation) {
  ChangeAllocationCount(priceRecId, 1, fromTime, toTime, isFulltimeAllocation);
}

void THoteRoomBookingOptionSelectionList::DecAllocated(int32_t priceRecId, double fromTime, double toTime,
                                                       bool isFulltimeAllocation) {
  ChangeAllocationCount(priceRecId, -1, fromTime, toTime, isFulltimeAllocation);
}

// Changes the first selection with exactly this period; when there is none, nothing is counted and
// nothing raised.
void THoteRoomBookingOptionSelectionList::ChangeAllocationCount(int32_t priceRecId, int32_t changeBy, double fromTime,
                                                                double toTime, bool isFulltimeAllocation) {
  for (const auto& s : fList) {
    if (s->GetPriceRecID() != priceRecId || !Exactly(*s, fromTime, toTime)) continue;
    s->ChangeAllocated(changeBy, fromTime, toTime);
    // A selection left without allocated rooms is dropped, its stored id noted for deletion,
    // unless the allocation was for the full time. RemoveSelection still keeps it when it is the
    // only one.
    if (s->GetTotalAllocated() <= 0 && !isFulltimeAllocation) RemoveSelection(s.get(), true);
    // The loop must end here: the removal may have erased the element it stands on.
    return;
  }
}

// Swaps in the given list's object for the same record id; a selection whose set-up is not in that
// list keeps its present one.
void THoteRoomBookingOptionSelectionList::UpdateHotelRoomBookingPrice(const THotelroomOptionsSelectionList& optionsPrices) {
  for (const auto& s : fList) {
    const auto price = optionsPrices.GetOptionsSelectionByRecordId(s->GetPriceRecID());
    if (price) s->SetPrice(price);
  }
}

double THoteRoomBookingOptionSelectionList::GetRequestedTotalWithTax(const std::string& TheCurrencyCode,
                                                                     double Exchange, double discountPercentage,
                                                                     TComboBox_PriceGroup CustomerPriceGroup) const {
  double total = 0;
  // A selection whose nights are not all priced raises, and then there is no total for the others
  // either.
  for (const auto& s : fList) total += s->GetRequestedTotalWithTax(TheCurrencyCode, Exchange, discountPercentage, CustomerPriceGroup);
  return total;
}

void THoteRoomBookingOptionSelectionList::Sort() {
  // Stable: the day-truncated comparisons need not be a strict order.
  std::stable_sort(fList.begin(), fList.end(), [](const auto& a, const auto& b) {
    const std::string& ta = a->GetPrice()->GetRoomTypeId();
    const std::string& tb = b->GetPrice()->GetRoomTypeId();
    // The swapped arguments make the room types descend.
    if (const int c = NameOrder(tb, ta); c != 0) return c < 0;
    if (a->GetPriceRecID() != b->GetPriceRecID()) return a->GetPriceRecID() < b->GetPriceRecID();
    // Starts less than a full day apart count as equal, so 10.2 and 10.9 leave the decision to the
    // end dates.
    const int32_t starts = WholeDaysBetween(a->GetFromDate(), b->GetFromDate());
    if (starts != 0) return starts < 0;
    // Negative when a ends later, which puts the longer selection first: 10 to 15 comes before 10
    // to 12, as 12 - 15 = -3.
    return WholeDaysBetween(b->GetToDate(), a->GetToDate()) < 0;
  });
}

}  // namespace zv
