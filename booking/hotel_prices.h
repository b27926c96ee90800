// Room prices and price set-ups in memory. A room price is one dated period of a set-up: the room
// sold as an item at three price levels with and without tax, less a discount, plus the stay fee
// per night, with fixed prices in other currencies. Price lists hold a set-up's periods; dated
// price lists the prices of one stretch of a stay. A set-up is single (prices of its own) or
// multi (the sum of its child set-ups); it cuts a stay into stretches and prices the stay.
// Prices, lists and set-ups are shared (std::shared_ptr) between lists and callers. Items are
// looked up on the database the object was made for, else on the default one.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/exception.h"

namespace zv {

class TzvDefaultDatabase;

// A fixed price of the room item in one foreign currency.
struct THotelRoomCurrencyPrice {
  std::string CurrencyCode;
  double Price1WithTax = 0, Price2WithTax = 0, Price3WithTax = 0;
  double Price1WithoutTax = 0, Price2WithoutTax = 0, Price3WithoutTax = 0;
};

class THotelRoomPrice {
public:
  explicit THotelRoomPrice(TzvDefaultDatabase* db = nullptr) : fDb(db) {}

  double GetDiscountPercent() const { return fDiscountPercent; }
  void SetDiscountPercent(double value) { fDiscountPercent = value; }
  // Chooses the room item (by number or bar code) and copies its description and three prices:
  // 3027110 when blank, 3027111 when no item is found. The item's own number is kept.
  void SetItemCode(const std::string& value);
  double GetFromDate() const { return fFromDate; }
  const std::string& GetItemCode() const { return fItemCode; }
  double GetToDate() const { return fToDate; }
  void SetFromDate(double value) { fFromDate = value; }
  void SetToDate(double value) { fToDate = value; }
  void SetPriceWithTax(double value) { fPrice[0][1] = value; }
  void SetPriceWithoutTax(double value) { fPrice[0][0] = value; }
  void SetPrice2WithTax(double value) { fPrice[1][1] = value; }
  void SetPrice2WithoutTax(double value) { fPrice[1][0] = value; }
  void SetPrice3WithoutTax(double value) { fPrice[2][0] = value; }
  void SetPrice3WithTax(double value) { fPrice[2][1] = value; }
  const std::string& GetItemDescription() const { return fItemDescription; }

  // A level (1 to 3) with or without tax: in the price's own currency; in another currency by its
  // fixed price, else converted at the rate (unconverted at a rate of zero).
  double Price(int level, bool withTax) const { return fPrice[level - 1][withTax ? 1 : 0]; }
  double Price(int level, bool withTax, const std::string& currencyCode, double exchange) const;
  // The price per night less the discount plus the stay fee. In another currency the stay fee,
  // kept in the price's own currency, is converted at the rate (a rate of zero taken as 1).
  double NetPrice(int level, bool withTax) const;
  double NetPrice(int level, bool withTax, const std::string& currencyCode, double exchange) const;
  // The stay fee NetPrice adds to a night, in the currency asked (converted at the rate when the
  // price is in another). A booking's discount never lowers it.
  double StayFee(bool withTax, const std::string& currencyCode, double exchange) const;

  double GetPriceWithTax() const { return Price(1, true); }
  double GetPriceWithoutTax() const { return Price(1, false); }
  double GetPrice2WithTax() const { return Price(2, true); }
  double GetPrice2WithoutTax() const { return Price(2, false); }
  double GetPrice3WithTax() const { return Price(3, true); }
  double GetPrice3WithoutTax() const { return Price(3, false); }
  double GetNetPriceWithTax() const { return NetPrice(1, true); }
  double GetNetPriceWithoutTax() const { return NetPrice(1, false); }

  const std::string& GetCurrencyCode() const { return fCurrencyCode; }
  void SetCurrencyCode(const std::string& value) { fCurrencyCode = value; }
  // Appends the price's messages (dates, item, order of the dates); never raises.
  void Validate(std::vector<std::string>& errorMessages) const;
  // Whether this period holds the other's start or its end (asked of the outer one, a period
  // inside another is found; the list checks ask both ways).
  bool DatesIntersect(const THotelRoomPrice& price) const;
  void AddCurrencyPrice(const THotelRoomCurrencyPrice& currencyPrice) { fCurrencyPrices.push_back(currencyPrice); }
  const THotelRoomCurrencyPrice& GetCurrencyPrice(int i) const;
  int CurrencyPriceCount() const { return static_cast<int>(fCurrencyPrices.size()); }

  double GetHotelStayFee() const { return fHotelStayFee; }
  void SetHotelStayFee(double value) { fHotelStayFee = value; }
  double GetHotelStayFeeWithTax() const { return fHotelStayFeeWithTax; }
  void SetHotelStayFeeWithTax(double value) { fHotelStayFeeWithTax = value; }
  double GetExchange() const { return fExchange; }
  void SetExchange(double value) { fExchange = value; }

private:
  TzvDefaultDatabase& Db() const;

  TzvDefaultDatabase* fDb;
  std::string fItemDescription;
  double fHotelStayFee = 0, fHotelStayFeeWithTax = 0;
  double fPrice[3][2] = {};  // [level - 1][with tax]
  double fToDate = 0, fFromDate = 0;
  std::string fItemCode, fCurrencyCode;
  double fDiscountPercent = 0;
  std::vector<THotelRoomCurrencyPrice> fCurrencyPrices;
  double fExchange = 0;
};

using THotelRoomPriceRef = std::shared_ptr<THotelRoomPrice>;

// A set-up's periods.
class THotelRoomPriceList {
public:
  const THotelRoomPriceRef& GetHotelroomPrice(int i) const;
  int Count() const { return static_cast<int>(fPriceList.size()); }
  // Sums over the prices of a level (1 to 3).
  double GetTotal(int level, bool withTax) const;
  double GetTotalPriceWithTax() const { return GetTotal(1, true); }
  double GetTotalPriceWithoutTax() const { return GetTotal(1, false); }
  // The prices starting before toDate and ending on or after fromDate, in list order.
  std::shared_ptr<THotelRoomPriceList> GetPrices(double fromDate, double toDate) const;
  void AddPrice(THotelRoomPriceRef price) { fPriceList.push_back(std::move(price)); }
  void Delete(int index);
  // Every price's messages, then "Verðtímabil skarast" once when two periods intersect.
  void Validate(std::vector<std::string>& errorMessages) const;

protected:
  void Validate(std::vector<std::string>& errorMessages, int overlapTextNumber) const;
  std::vector<THotelRoomPriceRef> fPriceList;
};

// The prices that apply over one stretch of dates.
class TDatedHotelRoomPriceList : public THotelRoomPriceList {
public:
  TDatedHotelRoomPriceList(double fromDate, double toDate) : fFromDate(fromDate), fToDate(toDate) {}
  // The first price's, not a sum.
  double GetTotal(int level, bool withTax) const;
  double GetTotalPriceWithTax() const { return GetTotal(1, true); }
  double GetTotalPriceWithoutTax() const { return GetTotal(1, false); }
  // The prices starting on or before toDate and ending on or after fromDate.
  std::shared_ptr<THotelRoomPriceList> GetPrices(double fromDate, double toDate) const;
  double GetFromDate() const { return fFromDate; }
  double GetToDate() const { return fToDate; }
  std::string GetCurrencyCode() const;
  void Validate(std::vector<std::string>& errorMessages) const;

private:
  double fFromDate, fToDate;
};

using TDatedHotelRoomPriceListRef = std::shared_ptr<TDatedHotelRoomPriceList>;

// A stay cut into stretches, ascending.
class TDatedHotelRoomPriceListList {
public:
  int Count() const { return static_cast<int>(fPriceLists.size()); }
  const TDatedHotelRoomPriceListRef& GetHotelroomPriceList(int i) const;
  // The first stretch holding the day (both ends counted); null when none.
  TDatedHotelRoomPriceListRef GetHotelroomPriceListOfDay(double day) const;
  // The total of the first stretch with from <= day < to; 0 when none.
  double GetTotal(double day, int level, bool withTax) const;
  double GetTotalPriceWithTax(double day) const { return GetTotal(day, 1, true); }
  double GetTotalPriceWithoutTax(double day) const { return GetTotal(day, 1, false); }
  std::string GetCurrencyCode(double day) const;
  void Add(TDatedHotelRoomPriceListRef priceList) { fPriceLists.push_back(std::move(priceList)); }

private:
  std::vector<TDatedHotelRoomPriceListRef> fPriceLists;
};

// ---- Room options and price set-ups

struct THotelroomOption {
  std::string OptionName;
  int32_t RecordId = 0;
};
using THotelroomOptionRef = std::shared_ptr<THotelroomOption>;

class EDuplicateRoomOption : public Exception {
public:
  using Exception::Exception;
};

class THotelroomOptionsList {
public:
  // Refuses a name already held (EDuplicateRoomOption, 3025432) unless told to ignore duplicates.
  void AddOption(THotelroomOptionRef option, bool ignoreDuplicates);
  // Removes the first option of the same name.
  void RemoveOption(const THotelroomOption& option);
  bool ContainsOption(const std::string& optionName) const;
  const THotelroomOptionRef& GetOption(int index) const;
  void SetOption(int index, THotelroomOptionRef value);
  int Count() const { return static_cast<int>(fList.size()); }

private:
  std::vector<THotelroomOptionRef> fList;
};

class THotelroomOptionSelectionPrice;
using THotelroomOptionSelectionPriceRef = std::shared_ptr<THotelroomOptionSelectionPrice>;

class THotelroomOptionsSelectionList {
public:
  int Count() const { return static_cast<int>(fList.size()); }
  const THotelroomOptionSelectionPriceRef& GetOptionSelection(int index) const;
  bool ContainsPrice(int32_t priceRecId) const { return GetOptionsSelectionByRecordId(priceRecId) != nullptr; }
  // The first set-up of that record id, or null.
  THotelroomOptionSelectionPriceRef GetOptionsSelectionByRecordId(int32_t recordId) const;
  bool GetOptionsSelectionByRecordId(int32_t recordId, THotelroomOptionSelectionPriceRef& price) const;
  void Add(const THotelroomOptionsSelectionList& source);
  void AddOptionSelection(THotelroomOptionSelectionPriceRef selection) { fList.push_back(std::move(selection)); }
  void SetHotelPrice(int index, THotelroomOptionSelectionPriceRef value);
  // Removes the first set-up of the same record id (a new one, -1, removes the first new one).
  void RemoveOptionSelection(const THotelroomOptionSelectionPrice& selection);
  bool ContainsSelection(const THotelroomOptionSelectionPrice* selection) const;

private:
  std::vector<THotelroomOptionSelectionPriceRef> fList;
};

// A price set-up of a room type; on its own a single set-up.
class THotelroomOptionSelectionPrice : public std::enable_shared_from_this<THotelroomOptionSelectionPrice> {
public:
  explicit THotelroomOptionSelectionPrice(TzvDefaultDatabase* db = nullptr);
  virtual ~THotelroomOptionSelectionPrice() = default;

  // Appends to prices the own prices of the dates (as THotelRoomPriceList::GetPrices gives them).
  virtual void AddPrices(THotelRoomPriceList& prices, double fromDate, double toDate) const;
  void AddPrice(THotelRoomPriceRef price) { fPrices->AddPrice(std::move(price)); }
  int GetPriceCount() const { return fPrices->Count(); }
  const THotelroomOptionRef& GetOption(int index) const { return fOptions.GetOption(index); }
  void SetRoomTypeId(const std::string& value) { fRoomTypeId = value, fChanged = true; }
  void SetDescription(const std::string& value) { fDescription = value, fChanged = true; }
  void SetForeignDescription(const std::string& value) { fForeignDescription = value, fChanged = true; }
  void SetIncludesRoomPrice(bool value) { fIncludesRoomPrice = value, fChanged = true; }
  void SetRecordId(int32_t value) { fRecordId = value; }
  const std::string& GetDescription() const { return fDescription; }
  const std::string& GetForeignDescription() const { return fForeignDescription; }
  bool GetIncludesRoomPrice() const { return fIncludesRoomPrice; }
  int32_t GetRecordId() const { return fRecordId; }
  const std::string& GetRoomTypeId() const { return fRoomTypeId; }
  void SetChangedFlag() { fChanged = true; }
  void ClearChangedFlag() { fChanged = false; }
  bool IsDirty() const { return fChanged; }
  int GetNumberOfRoomOptions() const { return fOptions.Count(); }
  // The set-up's own price list (shared, not a copy).
  const std::shared_ptr<THotelRoomPriceList>& GetPrices() const { return fPrices; }
  // The price of a stay: its nights at each stretch's net prices (level 1). Raises 3030604 naming
  // the room type when the prices do not cover every night of the stay.
  double GetRequestedTotalWithoutTax(double dateFrom, double dateTo) const;
  double GetRequestedTotalWithTax(double dateFrom, double dateTo) const;
  // Raises 3030604 naming the room type when a night of the stay has no price of the set-up (of a
  // multi set-up: of each of its children): no total may count such a night free.
  virtual void CheckEveryNightPriced(double dateFrom, double dateTo) const;
  void Validate(std::vector<std::string>& errorMessages) const;
  void AddOption(THotelroomOptionRef option, bool ignoreDuplicates) {
    fOptions.AddOption(std::move(option), ignoreDuplicates);
  }
  void RemoveOption(const THotelroomOption& option) { fOptions.RemoveOption(option); }
  bool ContainsOption(const std::string& optionName) const { return fOptions.ContainsOption(optionName); }
  virtual std::shared_ptr<THotelRoomPriceList> GetPriceList(double fromDate, double toDate) const;
  // The stay cut into stretches at every start and end of the prices that touch it.
  std::shared_ptr<TDatedHotelRoomPriceListList> GetPriceLists(double fromDate, double toDate) const;
  int32_t GetHotelId() const { return fHotelId; }
  void SetHotelId(int32_t value) { fHotelId = value, fChanged = true; }
  bool GetUseOnWeb() const { return fUseOnWeb; }
  void SetUseOnWeb(bool value) { fUseOnWeb = value; }
  int32_t GetMaxGuests() const { return fMaxGuests; }
  void SetMaxGuests(int32_t value) { fMaxGuests = value; }
  std::vector<std::string> GetOptionNames() const;
  // The object's running number in the process (the first made gets 1).
  int32_t GetID() const { return fID; }

protected:
  TzvDefaultDatabase* fDb;

private:
  double RequestedTotal(double dateFrom, double dateTo, bool withTax) const;

  int32_t fHotelId = 0;
  std::string fRoomTypeId, fDescription, fForeignDescription;
  int32_t fRecordId = -1;
  bool fChanged = false;
  THotelroomOptionsList fOptions;
  std::shared_ptr<THotelRoomPriceList> fPrices;
  bool fIncludesRoomPrice = false;
  int32_t fMaxGuests = 0;
  bool fUseOnWeb = false;
  int32_t fID;
};

using TSingleHotelroomOptionSelection = THotelroomOptionSelectionPrice;

// A set-up made of other set-ups of the same room type, priced as their sum.
class TMultiHotelroomOptionSelectionPrice : public THotelroomOptionSelectionPrice {
public:
  using THotelroomOptionSelectionPrice::THotelroomOptionSelectionPrice;
  // The children's prices, in child order; the multi set-up's own prices are not used.
  void AddPrices(THotelRoomPriceList& prices, double fromDate, double toDate) const override;
  void AddSelection(THotelroomOptionSelectionPriceRef selection) { fSubSelection.AddOptionSelection(std::move(selection)); }
  void RemoveSelection(const THotelroomOptionSelectionPrice& selection) { fSubSelection.RemoveOptionSelection(selection); }
  int GetChildSelectionCount() const { return fSubSelection.Count(); }
  const THotelroomOptionSelectionPriceRef& GetChildSelection(int index) const {
    return fSubSelection.GetOptionSelection(index);
  }
  // The combined prices: cut at the children's starts and ends, each stretch priced by the sum of
  // the children's prices covering it; a stretch summing as the one before lengthens that price.
  std::shared_ptr<THotelRoomPriceList> GetPriceList(double fromDate, double toDate) const override;
  void CheckEveryNightPriced(double dateFrom, double dateTo) const override;
  bool SubSelectionIsNotNull() const { return true; }

private:
  THotelroomOptionsSelectionList fSubSelection;
};

// Whether a set-up is a multi set-up.
inline TMultiHotelroomOptionSelectionPrice* AsMulti(THotelroomOptionSelectionPrice* selection) {
  return dynamic_cast<TMultiHotelroomOptionSelectionPrice*>(selection);
}

// Ascending in place.
void TimeSort(std::vector<double>& dates);

}  // namespace zv
