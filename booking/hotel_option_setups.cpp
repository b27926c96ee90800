// The hotel service's room options and price set-ups: the option register, a set-up read with its
// options and dated prices (foreign-currency prices less the stay fee, the stay fee, a customer's
// own prices), the set-ups of a room type or a hotel, storing and removing a set-up (each in one
// transaction), and the set-up a booked room has on a day.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "booking/hotel_model.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_hotel_setups.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/currency_prices.h"
#include "tables/in/hotel_stay_fee.h"
#include "tables/in/in_items.h"
#include "tables/ip/price_search.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// The row's columns common to every reading.
void ReadSetupRow(TzvTable& row, THotelroomOptionSelectionPrice& setup) {
  // The object's kind is not set here, since NewSetup has already chosen it from the Constructed
  // column. Options, children and prices come later and are looked up by the record id taken here,
  // so this has to run before them.
  setup.SetRecordId(I(row, "RecordId"));
  setup.SetHotelId(I(row, "HotelId"));
  setup.SetRoomTypeId(S(row, "RoomTypeId"));
  setup.SetDescription(S(row, "Description"));
  setup.SetForeignDescription(S(row, "ForeignDescription"));
  setup.SetIncludesRoomPrice(B(row, "IncludesRoomPrice"));
  setup.SetUseOnWeb(B(row, "UseOnWeb"));
  setup.SetMaxGuests(I(row, "MaxGuests"));
}

// The class is fixed once, from the row the cursor stands on, so this is called before the cursor
// moves. Later steps do not look at Constructed again for this set-up but ask AsMulti.
std::shared_ptr<THotelroomOptionSelectionPrice> NewSetup(TzvTable& row, TzvDefaultDatabase& db) {
  if (B(row, "Constructed")) return std::make_shared<TMultiHotelroomOptionSelectionPrice>(&db);
  return std::make_shared<TSingleHotelroomOptionSelection>(&db);
}

}  // namespace

// ---- the option register

std::unique_ptr<THotelroomOptionsList> THotelServiceImpl::GetRoomOptions() {
  auto list = std::make_unique<THotelroomOptionsList>();
  TzvTable& options = Table(TCursor::RoomOptions);
  TzvTableState state(options);
  state.Index(kKeyByRecordId);
  for (options.First(); !options.Eof(); options.Next()) {
    auto option = std::make_shared<THotelroomOption>();
    option->RecordId = I(options, "RecordId");
    option->OptionName = S(options, "OptionName");
    // With false the list refuses a second option of the same name by throwing
    // EDuplicateRoomOption, so two register rows sharing an OptionName make the whole reading
    // fail.
    list->AddOption(option, false);
  }
  return list;
}

std::shared_ptr<THotelroomOption> THotelServiceImpl::GetRoomOption(int32_t recordId) {
  TzvTable& options = Table(TCursor::RoomOptions);
  TzvTableState state(options);
  state.Index(kKeyByRecordId);
  // An unknown id gives null rather than an exception. AddIncludedOptions counts on that to pass
  // over options that are gone.
  if (!options.Findkey({Variant(recordId)})) return nullptr;
  auto option = std::make_shared<THotelroomOption>();
  option->RecordId = recordId;
  option->OptionName = S(options, "OptionName");
  return option;
}

void THotelServiceImpl::AddIncludedOptions(THotelroomOptionSelectionPrice& setup) {
  // The ids are gathered first and the range is left before GetRoomOption searches the register,
  // so no walk is under way while another table is being searched.
  std::vector<int32_t> ids;
  {
    TzvTable& included = Table(TCursor::IncludedOptions);
    TzvTableState state(included);
    // The same key at both ends narrows the walk to the rows of this one set-up.
    state.Index(kEMIncludedOptionsBySetup).Range({Variant(setup.GetRecordId())}, {Variant(setup.GetRecordId())});
    for (included.First(); !included.Eof(); included.Next()) ids.push_back(I(included, "HotelRoomOptionId"));
  }
  // An option taken out of the register since is passed over: the set-up still reads.
  for (int32_t id : ids)
    if (auto option = GetRoomOption(id)) setup.AddOption(option, false);
}

// ---- prices

std::vector<std::tuple<double, double, std::string>> THotelServiceImpl::PriceRows(int32_t setupId) {
  // The rows are copied out before anyone uses them. The callers then build prices, which looks up
  // items in shared tables, with no walk through the price table still open.
  std::vector<std::tuple<double, double, std::string>> rows;
  TzvTable& prices = Table(TCursor::HotelroomPrice);
  TzvTableState state(prices);
  state.Index(kEMRoomPricesBySetup).Range({Variant(setupId)}, {Variant(setupId)});
  for (prices.First(); !prices.Eof(); prices.Next())
    rows.emplace_back(D(prices, "FromDate"), D(prices, "ToDate"), S(prices, "ItemCode"));
  return rows;
}

void THotelServiceImpl::ReadPrices(THotelroomOptionSelectionPrice& setup, const std::string& customerNumber,
                                   double discountDate) {
  // When the setting is 1 the foreign prices are taken to hold the stay fee already. It is taken
  // off below because THotelRoomPrice::NetPrice adds the fee on its own; otherwise a guest would
  // be charged it twice.
  const bool feeInForeign = fDb.GetGeCtrlNumber(setting::kSoHotelStayFeeInclInForeignPrice) == 1;
  const std::string local = LocalCurrency(fDb);
  for (const auto& [from, to, itemCode] : PriceRows(setup.GetRecordId())) {
    auto price = std::make_shared<THotelRoomPrice>(&fDb);
    // The amounts taken from the item are in local currency. THotelRoomPrice compares an asked
    // currency with this code to decide whether to convert, so it has to be set.
    price->SetCurrencyCode(local);
    price->SetFromDate(from);
    price->SetToDate(to);
    // This throws if the item is no longer in the register, so one such price row stops the whole
    // set-up from being read.
    price->SetItemCode(itemCode);
    // The look-up also places the shared item table on the item found, and the lines below read
    // from that row. The ItemCodeExists call for the fee item further down moves the same table,
    // so it has to come after the item's own values are read.
    if (ItemCodeExists(fDb, price->GetItemCode(), false)) {
      auto& items = static_cast<_TTableINItems&>(fDb.SharedTable(&k_TTableINItemsClass));
      const std::string feeItem = S(items, "ExtraFeeItemCode");
      // The currency codes are collected before any price is asked for, so the walk through the
      // currency table is over when the item table works out its prices.
      std::vector<std::string> codes;
      {
        TzvTable& currencies = fDb.SharedTable(&k_TTableInCurrencyPriceClass);
        TzvTableState state(currencies);
        const int32_t itemId = I(items, "RecordId");
        state.Index(_TTableInCurrencyPrice::kByInItemRecordIdCurrencyCode).Range({Variant(itemId)}, {Variant(itemId)});
        for (currencies.First(); !currencies.Eof(); currencies.Next()) codes.push_back(S(currencies, "CurrencyCode"));
      }
      for (const std::string& code : codes) {
        THotelRoomCurrencyPrice cp;
        cp.CurrencyCode = code;
        cp.Price1WithTax = items.GetCurrencyUnitPriceWithTax(code, 1);
        cp.Price2WithTax = items.GetCurrencyUnitPriceWithTax(code, 2);
        cp.Price3WithTax = items.GetCurrencyUnitPriceWithTax(code, 3);
        cp.Price1WithoutTax = items.GetCurrencyUnitPrice(code, 1);
        cp.Price2WithoutTax = items.GetCurrencyUnitPrice(code, 2);
        cp.Price3WithoutTax = items.GetCurrencyUnitPrice(code, 3);
        if (feeInForeign && !feeItem.empty()) {
          // The fee is fetched in local currency and converted for each code separately. With a
          // foreign price of 110 and a fee that converts to 10, the price is kept as 100, and
          // NetPrice brings it back to 110 if there is no discount and the same rate is used.
          double fee = 0, feeWithTax = 0;
          GetEMHotelStayFeePrices(fDb, feeItem, fee, feeWithTax);
          fee = ConvertCurrencySell(fDb, fee, local, code);
          feeWithTax = ConvertCurrencySell(fDb, feeWithTax, local, code);
          cp.Price1WithTax -= feeWithTax, cp.Price2WithTax -= feeWithTax, cp.Price3WithTax -= feeWithTax;
          cp.Price1WithoutTax -= fee, cp.Price2WithoutTax -= fee, cp.Price3WithoutTax -= fee;
        }
        price->AddCurrencyPrice(cp);
      }
      // The fee is taken only if the linked item exists and is of the stay-fee class; otherwise
      // the price's fee is left untouched. After the look-up the shared table stands on the fee
      // item, so UnitPrice1 here is the fee and not the room price.
      if (!feeItem.empty() && ItemCodeExists(fDb, feeItem, false) && I(items, "ItemClass") == _cbHotelStayFeeItem) {
        price->SetHotelStayFee(D(items, "UnitPrice1"));
        price->SetHotelStayFeeWithTax(D(items, "UnitPrice1WithTax"));
      }
    }
    // Customer terms need both a number and a date. Callers that want plain prices pass an empty
    // number and 0, which skips this step.
    if (!customerNumber.empty() && discountDate != 0) {
      TzvPriceQuery query;
      query.Customer = customerNumber;
      query.Item = price->GetItemCode();
      query.Exchange = 1;
      query.SoHeadDiscount = 0;
      query.Date = DateTimeToLongIntDate(discountDate);
      query.Quantity = 1;
      SOGetPricesOrDiscount(fDb, query);
      // A zero in the answer means nothing was found for that value, so the item's own price or
      // the discount already there stays. Each of the three is judged alone: a customer may have a
      // discount and no price of their own.
      if (NotZero(query.UnitPrice)) price->SetPriceWithoutTax(query.UnitPrice);
      if (NotZero(query.UnitPriceWithTax)) price->SetPriceWithTax(query.UnitPriceWithTax);
      if (NotZero(query.DiscountPerCent)) price->SetDiscountPercent(query.DiscountPerCent);
    }
    setup.AddPrice(price);
  }
}

// ---- reading set-ups

void THotelServiceImpl::LoadChildRoomOptionSelection(TMultiHotelroomOptionSelectionPrice& multi,
                                                     std::vector<int32_t>& path) {
  // A set-up met again below itself would be loaded for ever.
  if (std::find(path.begin(), path.end(), multi.GetRecordId()) != path.end())
    throw EHotelServiceException(zvFormatString("Verðuppsetning %s inniheldur sjálfa sig",
                                                {N(multi.GetRecordId())}, 0));
  // The path holds the multi set-ups being loaded, from the outermost down. If 5 holds 7 and 7
  // holds 5, the path is 5, 7 when 5 turns up again, and the check above throws.
  path.push_back(multi.GetRecordId());
  // The links are read to the end first because loading a child that is itself a multi comes back
  // here and uses the same SelectionLinks cursor, which would upset a walk still going on.
  std::vector<std::pair<int32_t, int32_t>> links;  // link record id, child record id
  {
    TzvTable& t = Table(TCursor::SelectionLinks);
    TzvTableState state(t);
    state.Index(kEMSetupLinksByComposed).Range({Variant(multi.GetRecordId())}, {Variant(multi.GetRecordId())});
    for (t.First(); !t.Eof(); t.Next()) links.emplace_back(I(t, "RecordId"), I(t, "SelectionDetailRecId"));
  }
  std::sort(links.begin(), links.end());  // the order they were written in
  bool includesRoom = false;
  for (const auto& [link, childId] : links) {
    auto child = GetHotelroomOptionsSelection(childId, path);
    // A link whose child set-up no longer exists is passed over, and the multi is built from the
    // rest.
    if (!child) continue;
    multi.AddSelection(child);
    // Duplicates are let through here, unlike in AddIncludedOptions: two children may well carry
    // the same option, and that must not stop the multi from loading.
    for (int i = 0; i < child->GetNumberOfRoomOptions(); ++i) multi.AddOption(child->GetOption(i), true);
    includesRoom = includesRoom || child->GetIncludesRoomPrice();
  }
  // The value worked out from the children replaces the one read from the row. One child that
  // includes the room price is enough.
  multi.SetIncludesRoomPrice(includesRoom);
  // The id leaves the path when its children are done, so only a set-up inside itself is refused.
  // If 7 and 8 both hold 9, then 9 may be loaded twice under 5.
  path.pop_back();
}

std::shared_ptr<THotelroomOptionSelectionPrice> THotelServiceImpl::GetHotelroomOptionsSelection(
    int32_t recordId, std::vector<int32_t>& path) {
  // Reads a child set-up, and through LoadChildRoomOptionSelection that child's own children. The
  // row is read in a block of its own because the next level down uses the same Selection2 cursor.
  std::shared_ptr<THotelroomOptionSelectionPrice> setup;
  {
    TzvTable& row = Table(TCursor::Selection2);
    TzvTableState state(row);
    state.Index(kKeyByRecordId);
    // A missing row gives null, which the caller skips; GetRoomOptionSelection, asked for one
    // particular set-up, throws instead.
    if (!row.Findkey({Variant(recordId)})) return nullptr;
    setup = NewSetup(row, fDb);
    ReadSetupRow(row, *setup);
  }
  // A multi gets its options from its children, a single one from its own option rows.
  if (auto* multi = AsMulti(setup.get()))
    LoadChildRoomOptionSelection(*multi, path);
  else
    AddIncludedOptions(*setup);
  for (const auto& [from, to, itemCode] : PriceRows(recordId)) {
    // Only the dates and the item code are given here, and SetItemCode brings the item's three
    // price levels along. Currency prices, stay fee and customer terms are the work of ReadPrices.
    auto price = std::make_shared<THotelRoomPrice>(&fDb);
    price->SetFromDate(from);
    price->SetToDate(to);
    price->SetItemCode(itemCode);
    setup->AddPrice(price);
  }
  return setup;
}

std::shared_ptr<THotelroomOptionSelectionPrice> THotelServiceImpl::GetRoomOptionSelection(
    int32_t recordId, const std::string& CustomerNumber, double DiscountDate) {
  // Reads one set-up in full: the row, the children if it is a multi, the options, then the prices
  // with the customer's terms. The blocks keep the Selection cursor's use apart from the look-ups
  // that follow.
  std::shared_ptr<THotelroomOptionSelectionPrice> setup;
  {
    TzvTable& row = Table(TCursor::Selection);
    TzvTableState state(row);
    state.Index(kKeyByRecordId);
    if (!row.Findkey({Variant(recordId)}))
      throw EHotelServiceException(
          zvFormatString("Fann ekki verðuppsetningu fyrir bókun.  Auðkenni %s", {N(recordId)}, 3030813));
    setup = NewSetup(row, fDb);
    // The hotel is read with the rest: a set-up read here stores again as it was.
    ReadSetupRow(row, *setup);
  }
  if (auto* multi = AsMulti(setup.get())) {
    // The path starts empty at the outermost set-up, and LoadChildRoomOptionSelection puts this
    // set-up's id in first.
    std::vector<int32_t> path;
    LoadChildRoomOptionSelection(*multi, path);
  }
  AddIncludedOptions(*setup);
  ReadPrices(*setup, CustomerNumber, DiscountDate);
  // Cleared last, after the setters and Add calls above, so that filling the object does not leave
  // it marked as changed.
  setup->ClearChangedFlag();
  return setup;
}

std::shared_ptr<THotelroomOptionsSelectionList> THotelServiceImpl::GetRoomTypeOptionSelectionList(
    int32_t hotelId, const std::string& roomTypeId, bool ignoreMultiselections, const std::string& customerNumber,
    double DiscountDate) {
  // Works in two passes: the rows are read into objects first, and their options, children and
  // prices are fetched once the walk is over. The look-ups of the second pass therefore cannot
  // disturb the walk.
  std::vector<std::shared_ptr<THotelroomOptionSelectionPrice>> setups;
  {
    TzvTable& row = Table(TCursor::Selection);
    TzvTableState state(row);
    state.Index(kEMSetupsByHotelAndRoomType)
        .Range({Variant(hotelId), Variant(roomTypeId)}, {Variant(hotelId), Variant(roomTypeId)});
    for (row.First(); !row.Eof(); row.Next()) {
      // Multi set-ups are left out before an object is made, so their children and prices are not
      // read either.
      if (B(row, "Constructed") && ignoreMultiselections) continue;
      auto setup = NewSetup(row, fDb);
      ReadSetupRow(row, *setup);
      setup->SetHotelId(hotelId);
      setup->SetRoomTypeId(roomTypeId);
      setup->ClearChangedFlag();
      setups.push_back(setup);
    }
  }
  auto list = std::make_shared<THotelroomOptionsSelectionList>();
  for (auto& setup : setups) {
    AddIncludedOptions(*setup);
    if (auto* multi = AsMulti(setup.get())) {
      // Each set-up gets a path of its own: the check for a set-up inside itself concerns one tree
      // at a time, and the same child may stand under several set-ups of the list.
      std::vector<int32_t> path;
      LoadChildRoomOptionSelection(*multi, path);
    }
    ReadPrices(*setup, customerNumber, DiscountDate);
    list->AddOptionSelection(setup);
  }
  return list;
}

std::shared_ptr<THotelroomOptionsSelectionList> THotelServiceImpl::GetRoomTypeOptionSelectionList(
    int32_t hotelId, bool ignoreMultiselections) {
  // Joins the lists of the hotel's room types in the order GetRoomTypes gives them. The empty
  // customer number and the date 0 make ReadPrices leave out customer terms.
  auto list = std::make_shared<THotelroomOptionsSelectionList>();
  const auto types = GetRoomTypes(hotelId);
  for (int t = 0; t < types->Count(); ++t)
    list->Add(*GetRoomTypeOptionSelectionList(hotelId, types->GetRoomtypeInfo(t).GetRoomTypeId(),
                                              ignoreMultiselections, "", 0));
  return list;
}

std::shared_ptr<THotelroomOptionsSelectionList> THotelServiceImpl::GetRoomTypeOptionSelectionList(
    const std::string& hotelId, const std::string& roomTypeId, bool ignoreMultiselections) {
  // The hotel arrives here as text and is turned into its record id by GetHotelId; the overload
  // taking the id does the reading, again without customer terms.
  return GetRoomTypeOptionSelectionList(GetHotelId(hotelId), roomTypeId, ignoreMultiselections, "", 0);
}

std::shared_ptr<THotelroomOptionsSelectionList> THotelServiceImpl::GetRoomTypeOptionSelectionList(
    const std::string& hotelId, bool ignoreMultiselections) {
  return GetRoomTypeOptionSelectionList(GetHotelId(hotelId), ignoreMultiselections);
}

// ---- storing and removing

void THotelServiceImpl::StoreSetupRow(THotelroomOptionSelectionPrice& setup) {
  // Writes the row, its options and its prices in several steps without a transaction of its own,
  // so it has to be called inside one, as both persist methods do.
  auto& row = static_cast<_TTableEMHotelroomOptionsSelection&>(Table(TCursor::Selection2));
  TzvTableState state(row);
  state.Index(kKeyByRecordId);
  // The id -1 stands for a set-up not stored yet. A set-up whose id is no longer in the table is
  // inserted as well, and gets its new id below.
  if (setup.GetRecordId() != -1 && row.Findkey({Variant(setup.GetRecordId())}))
    row.Edit();
  else
    row.Insert();
  SetI(row, "HotelId", setup.GetHotelId());
  SetS(row, "RoomTypeId", setup.GetRoomTypeId());
  SetS(row, "Description", setup.GetDescription());
  SetS(row, "ForeignDescription", setup.GetForeignDescription());
  row.FieldByNameZv("IncludesRoomPrice")->SetAsBoolean(setup.GetIncludesRoomPrice());
  // Written as false even for a multi. The multi overload of persistRoomOptionsSelection sets it
  // to true after its links are in place, within the same transaction.
  row.FieldByNameZv("Constructed")->SetAsBoolean(false);
  SetI(row, "MaxGuests", setup.GetMaxGuests());
  row.FieldByNameZv("UseOnWeb")->SetAsBoolean(setup.GetUseOnWeb());
  row.Post();
  // Read back after Post, since a new row has its id only then. The option and price rows below
  // are keyed by it.
  setup.SetRecordId(I(row, "RecordId"));
  // Options and prices are not matched against the stored ones but deleted and written anew. The
  // cursor must still stand on the set-up's row, as both Delete calls go by it.
  row.DeleteOptions();
  AddOptionsToDatabase(setup);
  row.DeletePrices();
  TzvTable& prices = Table(TCursor::HotelroomPrice);
  const auto& list = *setup.GetPrices();
  for (int i = 0; i < list.Count(); ++i) {
    const THotelRoomPrice& p = *list.GetHotelroomPrice(i);
    prices.Insert();
    // Only the dates and the item code are stored. Amounts, currency prices, stay fee and customer
    // terms are found again from the item at the next reading, so changes made to them on the
    // object are not kept.
    SetI(prices, "HotelroomOptionsSelectionRecId", setup.GetRecordId());
    SetD(prices, "FromDate", p.GetFromDate());
    SetD(prices, "ToDate", p.GetToDate());
    SetS(prices, "ItemCode", p.GetItemCode());
    prices.Post();
  }
}

void THotelServiceImpl::AddOptionsToDatabase(THotelroomOptionSelectionPrice& setup) {
  // A multi's options are copies of its children's, put there by LoadChildRoomOptionSelection.
  // Stored as its own they would be added once more at each reading.
  if (AsMulti(&setup)) return;
  TzvTable& included = Table(TCursor::IncludedOptions);
  for (int i = 0; i < setup.GetNumberOfRoomOptions(); ++i) {
    included.Insert();
    SetI(included, "HotelroomOptSelRecId", setup.GetRecordId());
    SetI(included, "HotelRoomOptionId", setup.GetOption(i)->RecordId);
    included.Post();
  }
}

// One transaction each: a failure leaves the set-up as it was, never without its prices nor a
// multi-selection stored as a single one.
void THotelServiceImpl::persistRoomOptionsSelection(THotelroomOptionSelectionPrice& hotelroomOptionsSelection) {
  // Overloads are chosen by the declared type, so a multi handed over as its base class lands here
  // and is sent on to the overload that writes its links.
  if (auto* multi = AsMulti(&hotelroomOptionsSelection)) return persistRoomOptionsSelection(*multi);
  // StoreSetupRow changes the id on the object before the transaction is over. If a new set-up
  // gets 42 and the transaction then fails, the guard puts -1 back, and the next attempt does not
  // carry an id that was rolled back.
  const int32_t before = hotelroomOptionsSelection.GetRecordId();
  TzvTableState undo;
  undo.OnExit([&] { hotelroomOptionsSelection.SetRecordId(before); });
  RunInTransaction(&fDb, [&] { StoreSetupRow(hotelroomOptionsSelection); });
  // Reached only when the transaction has gone through; from here on the new id stays.
  undo.KeepChanges();
}

void THotelServiceImpl::persistRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice& hotelroomOptionsSelection) {
  const int32_t before = hotelroomOptionsSelection.GetRecordId();
  TzvTableState undo;
  undo.OnExit([&] { hotelroomOptionsSelection.SetRecordId(before); });
  RunInTransaction(&fDb, [&] {
    // The row comes first because the links need its id. Until the last step of this transaction
    // the row says it is a single set-up.
    StoreSetupRow(hotelroomOptionsSelection);
    const int32_t id = hotelroomOptionsSelection.GetRecordId();
    auto& links = static_cast<_TTableEMRoomOptionsLinks&>(Table(TCursor::SelectionLinks));
    // The old links are removed and the present children written in list order. Reading sorts by
    // the links' record id, which is how that order is found again.
    links.DeleteLinks(id);
    bool includesRoom = false;
    for (int i = 0; i < hotelroomOptionsSelection.GetChildSelectionCount(); ++i) {
      const auto& child = hotelroomOptionsSelection.GetChildSelection(i);
      links.Insert();
      SetI(links, "HotelroomOptionsSelectionRecId", id);
      // Only the child's record id is written, not the child, so new children have to be stored
      // before the multi that holds them.
      SetI(links, "SelectionDetailRecId", child->GetRecordId());
      links.Post();
      // The same rule as when reading: the multi includes the room price if at least one child
      // does. The value StoreSetupRow wrote from the object is replaced by this one below.
      includesRoom = includesRoom || child->GetIncludesRoomPrice();
    }
    // The row is found afresh and edited a second time, to mark it as a multi and store the value
    // worked out from the children.
    TzvTable& row = Table(TCursor::Selection2);
    TzvTableState state(row);
    state.Index(kKeyByRecordId);
    if (row.Findkey({Variant(id)})) {
      row.Edit();
      row.FieldByNameZv("Constructed")->SetAsBoolean(true);
      row.FieldByNameZv("IncludesRoomPrice")->SetAsBoolean(includesRoom);
      row.Post();
    }
  });
  undo.KeepChanges();
}

void THotelServiceImpl::removeRoomOptionsSelection(THotelroomOptionSelectionPrice& hotelroomOptionsSelection) {
  const int32_t id = hotelroomOptionsSelection.GetRecordId();
  RunInTransaction(&fDb, [&] {
    TzvTable& row = Table(TCursor::Selection2);
    TzvTableState state(row);
    state.Index(kKeyByRecordId);
    // A set-up already gone counts as removed. The return leaves only the lambda, so the
    // transaction ends with nothing deleted.
    if (!row.Findkey({Variant(id)})) return;
    // Asked under the hold of its room type's row, as a booking takes it, and then of the set-up,
    // which every selection row written under it takes too: a booking another desk is storing
    // under it is committed by then, and none is stored after.
    HoldEMResourceGroupAsABookingDoes(row, I(row, "HotelId"), S(row, "RoomTypeId"));
    // The row is looked up again under lock because it may have been deleted while the hold on the
    // room type was awaited.
    if (!FindkeyLockedUntilTransactionEnds(row, {Variant(id)})) return;
    // Asked only after both locks are held. Asked earlier, the answer could be out of date by the
    // time of the Delete.
    if (!CanDeleteEMHotelroomOptionsSelection(fDb, id))
      throw EHotelServiceException(
          zvFormatString("Það er ekki hægt að eyða verði sem hefur verið notað í bókun", {}, 3028798));
    row.Delete();
  });
}

void THotelServiceImpl::removeRoomOptionsSelection(TMultiHotelroomOptionSelectionPrice& hotelroomOptionsSelection) {
  // The cast picks the overload for the base class. Without it this method would call itself
  // without end.
  removeRoomOptionsSelection(static_cast<THotelroomOptionSelectionPrice&>(hotelroomOptionsSelection));
}

// ---- the set-up of a booked room

int32_t THotelServiceImpl::GetPriceRecIdAndRoomType(int32_t hotelId, const std::string& bookingNumber,
                                                    const std::string& roomId, double day, std::string& roomTypeId) {
  {
    // The index runs by booking, hotel, room and end date, so the nearest key from the asked day
    // on is the first period ending on that day or later. With periods 1 to 5 and 5 to 9, day 7
    // lands on the second.
    TzvTable& t = Table(TCursor::ResourceBookings_KEY15);
    TzvTableState state(t);
    state.Index(kEMResourceBookingsByBookingResourceTo);
    t.FindNearest({Variant(bookingNumber), Variant(hotelId), Variant(roomId), Variant(day)}, true);
    // The nearest row may belong to another booking or room, or may start after the day, so each
    // part is tested. Both end days count: day 5 in the example gives the period 1 to 5, which
    // comes first in the index.
    if (!t.Eof() && S(t, "BookingNumber") == bookingNumber && I(t, "ResourceOwnerRecId") == hotelId &&
        S(t, "ResourceCode") == roomId && D(t, "DateFrom") <= day && day <= D(t, "DateTo")) {
      // The room type is handed out only when a row is found; otherwise the caller's string is
      // left alone and the exception below is thrown.
      roomTypeId = S(t, "GroupId");
      return I(t, "PriceRecId");
    }
  }
  throw EHotelServiceException(zvFormatString("Fann ekki bókunarfærslu fyrir hótel %s, bókun %s, herbergi %s",
                                              {GetHotelNameFromHotelId(hotelId), bookingNumber, roomId}, 3027585));
}

}  // namespace zv
