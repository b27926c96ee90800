/*
 * Works out what a stay costs from dated item prices, and keeps the lists of prices, options and
 * set-ups it needs for that. A price takes its amounts from an item and turns them into net prices
 * by discount, currency and stay fee. A set-up cuts its prices into periods at their start and end
 * dates, checks that the nights are priced and adds up net price times nights. A multi set-up goes
 * the same way with its children's prices, by overriding the steps that gather and check them. The
 * lists share their objects, so a price in a filtered list is the one the set-up holds.
 */
#include "booking/hotel_prices.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "booking/hotel_model.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"

namespace zv {

namespace {

// Source of the fID each set-up gets when constructed, starting at 1. It is atomic so that set-ups
// made on several threads get different numbers; it has nothing to do with the record id in the
// database.
std::atomic<int32_t> gCounter{0};

// Two values stand for a date that is not filled in, and both have to be tested.
bool NoDate(double d) { return d == 0 || d == -700000; }
// Cuts off the time of day, so 45000.6 and 45000.1 are the same day, 45000. Nights are counted on
// such whole days.
double Day(double d) { return std::trunc(d); }

template <class T>
const T& At(const std::vector<T>& list, int i) {
  // The negative index is tested before the cast, which would turn it into a huge number.
  // RaiseHotelListIndex must not return, since the line after it reads the element. Some callers
  // use this function for its check alone.
  if (i < 0 || static_cast<size_t>(i) >= list.size()) RaiseHotelListIndex(i, list.size());
  return list[static_cast<size_t>(i)];
}

}  // namespace

// ---- THotelRoomPrice

TzvDefaultDatabase& THotelRoomPrice::Db() const { return fDb ? *fDb : zv_db(); }

void THotelRoomPrice::SetItemCode(const std::string& value) {
  // The same code again does nothing, so amounts set by hand after the item was chosen are not
  // overwritten by the item's.
  if (value == fItemCode) return;
  // Both checks come before the first field is changed, so a refused code leaves the price as it
  // was.
  if (_BOff_(value).empty()) throw Exception(zvFormatString("Vörunúmer verður að vera útfyllt", {}, 3027110));
  TzvDefaultDatabase& db = Db();
  if (!ItemCodeExists(db, value, false))
    throw Exception(zvFormatString("Vörunúmer '%s' finnst ekki í vöruskrá", {value}, 3027111));
  // The look-up found the item by its number or a bar code: the price names the item itself.
  TzvTable& item = db.SharedTable(IDTABLEINITEMS);
  auto f = [&](const char* name) { return item.FieldByNameZv(name)->AsFloat(); };
  fItemCode = item.FieldByNameZv("ItemCode")->AsString();
  fItemDescription = item.FieldByNameZv("Description")->AsString();
  // The first index is the price level less one, the second is 1 with tax and 0 without.
  fPrice[0][1] = f("UnitPrice1WithTax"), fPrice[0][0] = f("UnitPrice1");
  fPrice[1][1] = f("UnitPrice2WithTax"), fPrice[1][0] = f("UnitPrice2");
  fPrice[2][1] = f("UnitPrice3WithTax"), fPrice[2][0] = f("UnitPrice3");
}

double THotelRoomPrice::Price(int level, bool withTax, const std::string& currencyCode, double exchange) const {
  // Three sources are tried in turn: the price's own currency, a price kept for the asked
  // currency, and conversion by the exchange rate. A kept currency price is used as it stands and
  // the rate is ignored.
  const double base = Price(level, withTax);
  if (currencyCode.empty() || StringMin(currencyCode, fCurrencyCode) == 0) return base;
  for (const THotelRoomCurrencyPrice& c : fCurrencyPrices) {
    if (StringMin(c.CurrencyCode, currencyCode) != 0) continue;
    // Laid out like fPrice, so level and tax pick the amount. The level has to be 1, 2 or 3, as it
    // is used as an index without a check.
    const double byLevel[3][2] = {{c.Price1WithoutTax, c.Price1WithTax},
                                  {c.Price2WithoutTax, c.Price2WithTax},
                                  {c.Price3WithoutTax, c.Price3WithTax}};
    return byLevel[level - 1][withTax ? 1 : 0];
  }
  // The rate is the price of one foreign unit: 14000 at a rate of 140 gives 100. A rate of zero
  // gives the amount unconverted instead of dividing by it.
  return IsZero(exchange) ? base : base / exchange;
}

double THotelRoomPrice::NetPrice(int level, bool withTax) const {
  // The discount applies to the room price only, and the stay fee is added in full: 100 with 10
  // per cent off and a fee of 5 gives 95.
  return Price(level, withTax) * (1 - fDiscountPercent / 100) + (withTax ? fHotelStayFeeWithTax : fHotelStayFee);
}

double THotelRoomPrice::NetPrice(int level, bool withTax, const std::string& currencyCode, double exchange) const {
  // Asked in its own currency the price needs no conversion, and neither does its stay fee.
  if (currencyCode.empty() || StringMin(currencyCode, fCurrencyCode) == 0) return NetPrice(level, withTax);
  // Without a rate 1 is used, so the price (unless one is kept for the currency) and the fee both
  // stay at their local amounts.
  if (IsZero(exchange)) exchange = 1;
  // Price and fee are each brought into the asked currency before they are added. A price of 14000
  // with 10 per cent off and a fee of 700, at a rate of 140, give 90 + 5 = 95.
  return Price(level, withTax, currencyCode, exchange) * (1 - fDiscountPercent / 100) +
         StayFee(withTax, currencyCode, exchange);
}

double THotelRoomPrice::StayFee(bool withTax, const std::string& currencyCode, double exchange) const {
  // The fee has no list of currency amounts like the price has, so it is converted by the rate
  // even where the price itself came from a kept currency price.
  const double fee = withTax ? fHotelStayFeeWithTax : fHotelStayFee;
  if (currencyCode.empty() || StringMin(currencyCode, fCurrencyCode) == 0 || IsZero(exchange)) return fee;
  return fee / exchange;
}

void THotelRoomPrice::Validate(std::vector<std::string>& errorMessages) const {
  // Faults are added to the caller's list and the checks go on, so the user sees them together.
  // Nothing is cleared first, and texts already in the list stay.
  if (NoDate(fFromDate)) errorMessages.push_back(zvFormatString("Dagsetning frá verður að vera útfyllt", {}, 3027114));
  if (NoDate(fToDate)) errorMessages.push_back(zvFormatString("Dagsetning til verður að vera útfyllt", {}, 3027115));
  if (_BOff_(fItemCode).empty())
    errorMessages.push_back(zvFormatString("Vörunúmer verður að vera útfyllt", {}, 3027112));
  else if (!ItemCodeExists(Db(), fItemCode, false))
    errorMessages.push_back(zvFormatString("Vörunúmer '%s' finnst ekki í vöruskrá", {fItemCode}, 3027113));
  // The dates are compared only if both are filled in, so a missing date is not reported twice.
  // The end must come after the start: a price from 10 to 10 has no night and is refused.
  if (!NoDate(fFromDate) && !NoDate(fToDate) && !(fToDate > fFromDate))
    errorMessages.push_back(zvFormatString("Dagsetning frá verður að vera undan dagsetningu til", {}, 3027116));
}

bool THotelRoomPrice::DatesIntersect(const THotelRoomPrice& price) const {
  // Periods that only touch do not overlap: 1 to 5 and 5 to 9 give false, as the end day is not a
  // priced night. The test is one-sided: 3 to 4 asked about 1 to 9 gives false, while 1 to 9 asked
  // about 3 to 4 gives true. A caller has to ask both ways.
  return (fFromDate <= price.fFromDate && fToDate > price.fFromDate) ||
         (fFromDate < price.fToDate && fToDate >= price.fToDate);
}

const THotelRoomCurrencyPrice& THotelRoomPrice::GetCurrencyPrice(int i) const { return At(fCurrencyPrices, i); }

// ---- Price lists

const THotelRoomPriceRef& THotelRoomPriceList::GetHotelroomPrice(int i) const { return At(fPriceList, i); }

double THotelRoomPriceList::GetTotal(int level, bool withTax) const {
  // Adds the plain prices of the whole list whatever their dates, with neither discount nor stay
  // fee. An empty list gives 0.
  double total = 0;
  for (const auto& p : fPriceList) total += p->Price(level, withTax);
  return total;
}

std::shared_ptr<THotelRoomPriceList> THotelRoomPriceList::GetPrices(double fromDate, double toDate) const {
  // The two ends are treated differently. Asked for 5 to 9, a price of 1 to 5 is included although
  // its last night is over, and one of 9 to 12 is not. Callers that count nights therefore test
  // the dates again.
  auto result = std::make_shared<THotelRoomPriceList>();
  for (const auto& p : fPriceList)
    if (p->GetFromDate() < toDate && p->GetToDate() >= fromDate) result->AddPrice(p);
  return result;
}

void THotelRoomPriceList::Delete(int index) {
  // Called for its range check alone, since erasing with an index outside the list would be
  // undefined.
  At(fPriceList, index);
  fPriceList.erase(fPriceList.begin() + index);
}

void THotelRoomPriceList::Validate(std::vector<std::string>& errorMessages) const {
  Validate(errorMessages, 3027109);
}

void THotelRoomPriceList::Validate(std::vector<std::string>& errorMessages, int overlapTextNumber) const {
  for (const auto& p : fPriceList) p->Validate(errorMessages);
  // Each pair is tried in both orders because DatesIntersect misses a period lying inside the
  // other when asked from the inner one. The first overlap ends the search, so the text is given
  // once however many there are.
  for (size_t i = 0; i < fPriceList.size(); ++i)
    for (size_t j = 0; j < fPriceList.size(); ++j)
      if (i != j && fPriceList[i]->DatesIntersect(*fPriceList[j])) {
        errorMessages.push_back(zvFormatString("Verðtímabil skarast", {}, overlapTextNumber));
        return;
      }
}

double TDatedHotelRoomPriceList::GetTotal(int level, bool withTax) const {
  // The first price answers for the period here, where the base list adds up all its prices; an
  // empty period gives 0.
  return fPriceList.empty() ? 0 : fPriceList.front()->Price(level, withTax);
}

std::shared_ptr<THotelRoomPriceList> TDatedHotelRoomPriceList::GetPrices(double fromDate, double toDate) const {
  // Both ends count here, unlike in the base list: asked for 5 to 9, a price of 9 to 12 is
  // included too.
  auto result = std::make_shared<THotelRoomPriceList>();
  for (const auto& p : fPriceList)
    if (p->GetFromDate() <= toDate && p->GetToDate() >= fromDate) result->AddPrice(p);
  return result;
}

std::string TDatedHotelRoomPriceList::GetCurrencyCode() const {
  return fPriceList.empty() ? std::string() : fPriceList.front()->GetCurrencyCode();
}

void TDatedHotelRoomPriceList::Validate(std::vector<std::string>& errorMessages) const {
  THotelRoomPriceList::Validate(errorMessages, 3027117);
}

const TDatedHotelRoomPriceListRef& TDatedHotelRoomPriceListList::GetHotelroomPriceList(int i) const {
  return At(fPriceLists, i);
}

TDatedHotelRoomPriceListRef TDatedHotelRoomPriceListList::GetHotelroomPriceListOfDay(double day) const {
  // Both end days belong to a period, so on a day where two meet the one earlier in the list is
  // returned: day 5 gives 1 to 5 rather than 5 to 9. Null means that no period holds the day.
  for (const auto& l : fPriceLists)
    if (l->GetFromDate() <= day && day <= l->GetToDate()) return l;
  return nullptr;
}

double TDatedHotelRoomPriceListList::GetTotal(double day, int level, bool withTax) const {
  // The end day is left out here, so on day 5 the period 5 to 9 gives the price and not 1 to 5. A
  // day outside the periods gives 0.
  for (const auto& l : fPriceLists)
    if (l->GetFromDate() <= day && day < l->GetToDate()) return l->GetTotal(level, withTax);
  return 0;
}

std::string TDatedHotelRoomPriceListList::GetCurrencyCode(double day) const {
  // Goes by GetHotelroomPriceListOfDay, whose null becomes an empty currency code.
  const TDatedHotelRoomPriceListRef l = GetHotelroomPriceListOfDay(day);
  return l ? l->GetCurrencyCode() : std::string();
}

// ---- Options

void THotelroomOptionsList::AddOption(THotelroomOptionRef option, bool ignoreDuplicates) {
  // Options count as duplicates by name alone; the record id is not compared. With
  // ignoreDuplicates true the option is added even if the name is there already, so a list may
  // hold a name more than once.
  if (!ignoreDuplicates && ContainsOption(option->OptionName))
    throw EDuplicateRoomOption(zvFormatString("Valmöguleiki tvítekinn", {}, 3025432));
  fList.push_back(std::move(option));
}

void THotelroomOptionsList::RemoveOption(const THotelroomOption& option) {
  // Matches by name and takes out only the first hit, so a name held twice is still there once
  // afterwards. A name not found changes nothing.
  auto it = std::find_if(fList.begin(), fList.end(), [&](const auto& o) { return o->OptionName == option.OptionName; });
  if (it != fList.end()) fList.erase(it);
}

bool THotelroomOptionsList::ContainsOption(const std::string& optionName) const {
  return std::any_of(fList.begin(), fList.end(), [&](const auto& o) { return o->OptionName == optionName; });
}

const THotelroomOptionRef& THotelroomOptionsList::GetOption(int index) const { return At(fList, index); }

void THotelroomOptionsList::SetOption(int index, THotelroomOptionRef value) {
  // Checks the index before anything is written. The new option's name is not compared with the
  // others in the list.
  At(fList, index);
  fList[static_cast<size_t>(index)] = std::move(value);
}

// ---- Set-up lists

const THotelroomOptionSelectionPriceRef& THotelroomOptionsSelectionList::GetOptionSelection(int index) const {
  return At(fList, index);
}

THotelroomOptionSelectionPriceRef THotelroomOptionsSelectionList::GetOptionsSelectionByRecordId(
    int32_t recordId) const {
  // The first match is returned. Set-ups not stored yet share the id -1, so an id tells set-ups
  // apart only once they are stored.
  for (const auto& s : fList)
    if (s->GetRecordId() == recordId) return s;
  return nullptr;
}

bool THotelroomOptionsSelectionList::GetOptionsSelectionByRecordId(int32_t recordId,
                                                                   THotelroomOptionSelectionPriceRef& price) const {
  // The caller's pointer is overwritten either way and is null when the result is false.
  price = GetOptionsSelectionByRecordId(recordId);
  return price != nullptr;
}

void THotelroomOptionsSelectionList::Add(const THotelroomOptionsSelectionList& source) {
  const std::vector<THotelroomOptionSelectionPriceRef> copy = source.fList;  // the source may be this list
  // The set-ups themselves are shared with the source list, not copied, and none is left out for
  // being there already.
  fList.insert(fList.end(), copy.begin(), copy.end());
}

void THotelroomOptionsSelectionList::SetHotelPrice(int index, THotelroomOptionSelectionPriceRef value) {
  At(fList, index);
  fList[static_cast<size_t>(index)] = std::move(value);
}

void THotelroomOptionsSelectionList::RemoveOptionSelection(const THotelroomOptionSelectionPrice& selection) {
  const int32_t id = selection.GetRecordId();
  // Matched by record id, so another object read from the same row will do. ContainsSelection, by
  // contrast, asks for the very same object.
  auto it = std::find_if(fList.begin(), fList.end(), [&](const auto& s) { return s->GetRecordId() == id; });
  if (it != fList.end()) fList.erase(it);
}

bool THotelroomOptionsSelectionList::ContainsSelection(const THotelroomOptionSelectionPrice* selection) const {
  return std::any_of(fList.begin(), fList.end(), [&](const auto& s) { return s.get() == selection; });
}

// ---- Set-ups

THotelroomOptionSelectionPrice::THotelroomOptionSelectionPrice(TzvDefaultDatabase* db)
    : fDb(db), fPrices(std::make_shared<THotelRoomPriceList>()), fID(++gCounter) {}

void THotelroomOptionSelectionPrice::AddPrices(THotelRoomPriceList& prices, double fromDate, double toDate) const {
  // This is the step a multi overrides. GetPriceLists collects through it and so serves both kinds
  // of set-up without knowing which it has.
  const auto own = fPrices->GetPrices(fromDate, toDate);
  for (int i = 0; i < own->Count(); ++i) prices.AddPrice(own->GetHotelroomPrice(i));
}

std::shared_ptr<THotelRoomPriceList> THotelroomOptionSelectionPrice::GetPriceList(double fromDate,
                                                                                  double toDate) const {
  return fPrices->GetPrices(fromDate, toDate);
}

std::shared_ptr<TDatedHotelRoomPriceListList> THotelroomOptionSelectionPrice::GetPriceLists(double fromDate,
                                                                                           double toDate) const {
  auto lists = std::make_shared<TDatedHotelRoomPriceListList>();
  // Cuts the time into periods within which the set of prices does not change. Prices of 1 to 9
  // and 1 to 5 give the dates 1, 5, 9 and so the periods 1 to 5 and 5 to 9.
  THotelRoomPriceList all;
  AddPrices(all, fromDate, toDate);
  if (all.Count() == 0) return lists;
  std::vector<double> dates;
  for (int i = 0; i < all.Count(); ++i) {
    dates.push_back(all.GetHotelroomPrice(i)->GetFromDate());
    dates.push_back(all.GetHotelroomPrice(i)->GetToDate());
  }
  // Sorting has to come first, since std::unique drops only equal neighbours. A date left in twice
  // would make a period without length.
  TimeSort(dates);
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
  for (size_t k = 0; k + 1 < dates.size(); ++k) {
    // Periods that merely touch the stay are kept as well: for a stay of 5 to 9 the period 1 to 5
    // stays in. RequestedTotal counts no nights for it.
    if (!(dates[k + 1] >= fromDate && dates[k] <= toDate)) continue;
    auto dated = std::make_shared<TDatedHotelRoomPriceList>(dates[k], dates[k + 1]);
    // GetPrices also returns a price that ends on the period's first day, so a period may hold a
    // price that does not cover it. RequestedTotal tests the dates again for this reason.
    const auto prices = all.GetPrices(dates[k], dates[k + 1]);
    // A price met twice (a child added twice) counts once; two children of the same dates both count.
    const THotelRoomPrice* previous = nullptr;
    for (int i = 0; i < prices->Count(); ++i) {
      const THotelRoomPriceRef& p = prices->GetHotelroomPrice(i);
      if (p.get() != previous) dated->AddPrice(p);
      previous = p.get();
    }
    lists->Add(dated);
  }
  return lists;
}

void THotelroomOptionSelectionPrice::CheckEveryNightPriced(double dateFrom, double dateTo) const {
  // The nights run from the day of arrival up to the day before departure: a stay from 5.6 to 8.4
  // has the nights 5, 6 and 7. If both times fall on the same day there is no night to check.
  const auto own = fPrices->GetPrices(dateFrom, dateTo);
  for (double night = Day(dateFrom); night < Day(dateTo); ++night) {
    bool priced = false;
    for (int i = 0; i < own->Count() && !priced; ++i) {
      const THotelRoomPrice& p = *own->GetHotelroomPrice(i);
      // A price covers the night its start day falls on but not that of its end day, so 1 to 8
      // covers night 7 and not night 8.
      priced = Day(p.GetFromDate()) <= night && Day(p.GetToDate()) > night;
    }
    if (!priced)
      throw Exception(zvFormatString("Verðuppsetning fyrir herbergistegundina %s er ekki rétt.  Athugið uppsetningu",
                                     {fRoomTypeId}, 3030604));
  }
}

double THotelroomOptionSelectionPrice::RequestedTotal(double dateFrom, double dateTo, bool withTax) const {
  // Done before the adding up because the sum alone cannot show that one child of a multi lacks a
  // price on a night when another child has one.
  CheckEveryNightPriced(dateFrom, dateTo);
  const auto lists = GetPriceLists(dateFrom, dateTo);
  double nights = 0, total = 0;
  bool uncovered = false;
  for (int i = 0; i < lists->Count(); ++i) {
    const TDatedHotelRoomPriceList& l = *lists->GetHotelroomPriceList(i);
    // The period is cut to the stay. For a stay from 3.6 to 8.4 with 100 for 1 to 5 and 120 for 5
    // to 9, the first period counts 5 - 3 = 2 nights and the second 8 - 5 = 3, which makes 200 +
    // 360 = 560 before discount and fees.
    const double start = std::max(dateFrom, Day(l.GetFromDate()));
    const double end = std::min(dateTo, Day(l.GetToDate()));
    const double n = Day(end) - Day(start);
    nights += n;
    bool priced = false;
    for (int j = 0; j < l.Count(); ++j) {
      const THotelRoomPrice& p = *l.GetHotelroomPrice(j);
      // Leaves out prices that only touch the cut period, such as one ending on the day it begins.
      if (p.GetFromDate() < end && p.GetToDate() > start) {
        // Each price that holds in the period is added, so the prices of a multi's children add up
        // per night. Level 1 is used, with each price's own discount and stay fee.
        total += p.NetPrice(1, withTax) * n;
        priced = true;
      }
    }
    // Nights between two periods are not free.
    if (n > 0 && !priced) uncovered = true;
  }
  // Whole days: a stay from the afternoon to a morning counts its nights.
  if (uncovered || Day(dateTo) - Day(dateFrom) != nights)
    throw Exception(zvFormatString("Verðuppsetning fyrir herbergistegundina %s er ekki rétt.  Athugið uppsetningu",
                                   {fRoomTypeId}, 3030604));
  return total;
}

double THotelroomOptionSelectionPrice::GetRequestedTotalWithoutTax(double dateFrom, double dateTo) const {
  return RequestedTotal(dateFrom, dateTo, false);
}

double THotelroomOptionSelectionPrice::GetRequestedTotalWithTax(double dateFrom, double dateTo) const {
  return RequestedTotal(dateFrom, dateTo, true);
}

void THotelroomOptionSelectionPrice::Validate(std::vector<std::string>& errorMessages) const {
  // Checks the set-up's own fields and then its price list, adding to the same list of texts. The
  // description is checked through _BOff_, the room type as it stands.
  if (fRoomTypeId.empty())
    errorMessages.push_back(zvFormatString("Herbergistegund verður að vera útfyllt", {}, 3027106));
  if (_BOff_(fDescription).empty())
    errorMessages.push_back(zvFormatString("Lýsing verður að vera útfyllt", {}, 3027107));
  fPrices->Validate(errorMessages);
}

std::vector<std::string> THotelroomOptionSelectionPrice::GetOptionNames() const {
  // Names come in list order and are not made unique, so a multi whose children share an option
  // gives that name more than once.
  std::vector<std::string> names;
  for (int i = 0; i < fOptions.Count(); ++i) names.push_back(fOptions.GetOption(i)->OptionName);
  return names;
}

void TMultiHotelroomOptionSelectionPrice::AddPrices(THotelRoomPriceList& prices, double fromDate,
                                                    double toDate) const {
  // Prices are gathered from the children only. A child that is itself a multi overrides this too
  // and passes on its own children's prices, so any depth works.
  for (int i = 0; i < fSubSelection.Count(); ++i) fSubSelection.GetOptionSelection(i)->AddPrices(prices, fromDate, toDate);
}

void TMultiHotelroomOptionSelectionPrice::CheckEveryNightPriced(double dateFrom, double dateTo) const {
  // A night one child leaves unpriced is not priced by the others' prices alone.
  for (int i = 0; i < fSubSelection.Count(); ++i) fSubSelection.GetOptionSelection(i)->CheckEveryNightPriced(dateFrom, dateTo);
}

std::shared_ptr<THotelRoomPriceList> TMultiHotelroomOptionSelectionPrice::GetPriceList(double fromDate,
                                                                                      double toDate) const {
  // Makes one list of summed prices out of the children's. With one child at 100 for 1 to 9 and
  // another at 20 for 1 to 5, the result is 120 for 1 to 5 and 100 for 5 to 9.
  auto all = std::make_shared<THotelRoomPriceList>();
  AddPrices(*all, fromDate, toDate);
  if (all->Count() == 0) return all;
  std::vector<double> dates;
  for (int i = 0; i < all->Count(); ++i) {
    dates.push_back(all->GetHotelroomPrice(i)->GetFromDate());
    dates.push_back(all->GetHotelroomPrice(i)->GetToDate());
  }
  TimeSort(dates);
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
  auto result = std::make_shared<THotelRoomPriceList>();
  THotelRoomPrice* last = nullptr;
  for (size_t k = 0; k + 1 < dates.size(); ++k) {
    const double from = dates[k], to = dates[k + 1];
    // A price counts on the nights from its start up to the night before its end.
    double sumWith = 0, sumWithout = 0;
    bool covered = false;
    for (int i = 0; i < all->Count(); ++i) {
      const THotelRoomPrice& p = *all->GetHotelroomPrice(i);
      // The pieces are cut at each start and end date, so a price covers a piece wholly or not at
      // all; none ends in the middle.
      if (p.GetFromDate() <= from && p.GetToDate() >= to) {
        sumWith += p.GetPriceWithTax();
        sumWithout += p.GetPriceWithoutTax();
        covered = true;
      }
    }
    // A gap gets no price at all rather than one of zero, and the next piece starts a new price.
    if (!covered) {
      last = nullptr;
      continue;
    }
    // Neighbouring pieces with the same sum become one price: 100 for 1 to 5 followed by 100 for 5
    // to 9 gives a single price for 1 to 9. The sum with tax decides.
    if (last && last->GetPriceWithTax() == sumWith && last->GetToDate() == from) {
      last->SetToDate(to);
      continue;
    }
    // A made-up price that belongs to no single item: it gets sums and dates but no item code. The
    // children's own prices are left unchanged.
    auto price = std::make_shared<THotelRoomPrice>(fDb);
    price->SetPriceWithTax(sumWith);
    price->SetPriceWithoutTax(sumWithout);
    price->SetFromDate(from);
    price->SetToDate(to);
    // Taken before the move empties the pointer. The object stays alive because the result list
    // owns it, so its end date can still be moved in a later round.
    last = price.get();
    result->AddPrice(std::move(price));
  }
  return result;
}

// Sorts in place, earliest first. Both the removal of equal dates and the pairing of each date
// with the next depend on this order.
void TimeSort(std::vector<double>& dates) { std::sort(dates.begin(), dates.end()); }

}  // namespace zv
