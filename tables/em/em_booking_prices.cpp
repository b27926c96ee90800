/*
 * Adds up a booking's prices and deposits, carries a new exchange rate into its price rows, and
 * translates between hotel numbers, hotel ids and item codes. Amounts and ids come back through
 * reference parameters that are reset first, so an early return leaves no old values in them. The
 * functions set indexes and ranges on shared tables and leave them so; a caller in the middle of
 * walking one of these tables loses its place. The hotel functions depend on
 * EMResourceGroupOwnerExists leaving the shared owner table on the row it found, which they read
 * straight afterwards.
 */
#include "tables/ar/ar_trans.h"
#include "tables/em/em_booking_prices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/gl/gl_currency.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kLastHotelKey = 25417;

// Gives the row of the latest owner look-up, so it has meaning just after
// EMResourceGroupOwnerExists has answered true.
TzvTable& EMBookingPricesOwners(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEEMRESOURCEGROUPOwner); }

}  // namespace

bool GetEMBookingPrices(TzvDefaultDatabase& db, const std::string& bookingNumber, double& totalAmount,
                        double& totalCurAmount, double& commissionAmountBase, double& commissionCurAmountBase) {
  totalAmount = totalCurAmount = commissionAmountBase = commissionCurAmountBase = 0;
  TzvTable& rows = *db.ReturnTable(&k_TTableEMResourceBookingClass);
  TzvField* total = rows.FieldByNameZv("TotalAmountWithTax");
  TzvField* totalCur = rows.FieldByNameZv("TotalCurAmountWithTax");
  TzvTableState state;
  const bool wasActive = total->Active(), curWasActive = totalCur->Active();
  // This guard was given no table; it serves to run the lambda on the way out, also when an
  // exception passes. The field pointers and the two flags are captured by value.
  state.OnExit([=] {
    total->SetActive(wasActive);
    totalCur->SetActive(curWasActive);
  });
  // The sums are read from these two fields, so both are switched on before the walk starts,
  // whatever state they were in.
  total->SetActive(true);
  totalCur->SetActive(true);
  rows.SetIndexNumber(kEMResourceBookingsByBooking);
  rows.SetRange({Variant(bookingNumber)}, {Variant(bookingNumber)});
  struct TRow {
    double Total, TotalCur;
    std::string Group;
    int32_t Owner;
  };
  // The rows are copied before any group is looked up, so nothing that look-up does to the tables
  // can disturb the walk.
  std::vector<TRow> read;
  for (rows.First(); !rows.Eof(); rows.Next())
    read.push_back({total->AsFloat(), totalCur->AsFloat(), rows.FieldByNameZv("GroupId")->AsString(),
                    rows.FieldByNameZv("ResourceOwnerRecId")->AsInteger()});
  for (const TRow& r : read) {
    totalAmount += r.Total;
    totalCurAmount += r.TotalCur;
    // The commission base takes just the rows whose resource group exists and allows commission.
    // With one row of 100 in such a group and one of 50 outside it, the total is 150 and the base
    // 100. The flag is read from the row the existence test has just found.
    if (EMResourceGroupExists(db, r.Group, r.Owner, false) &&
        db.SharedTable(IDTABLEEMRESOURCEGROUP).FieldByNameZv("AllowCommission")->AsBoolean()) {
      commissionAmountBase += r.Total;
      commissionCurAmountBase += r.TotalCur;
    }
  }
  return false;
}

bool GetEMBookingDepositAmount(TzvDefaultDatabase& db, const std::string& bookingNumber, double& depositAmount,
                               double& depositCurAmount, double& latestDepositDate) {
  depositAmount = depositCurAmount = latestDepositDate = 0;
  // Without this return an empty number would match the transactions that have no reference and
  // add them up as deposits.
  if (_BOff_(bookingNumber).empty()) return false;
  TzvTable& t = db.SharedTable(IDTABLEARTRANSACTIONS);
  // A range left on the shared table by earlier work would hide rows from the search, so it is
  // lifted first.
  t.CancelRange();
  t.SetIndexNumber(_TTableARTrans::kByReferenceCustomer);
  t.FindNearest({Variant(bookingNumber)}, true);
  // The index is sorted by reference, so the booking's rows lie together and the first other
  // reference ends the walk. If none matches, the loop ends at once and the amounts stay 0.
  for (; !t.Eof() && StringMin(t.FieldByNameZv("Reference")->AsString(), bookingNumber) == 0; t.Next()) {
    const int32_t type = t.FieldByNameZv("ARRecordType")->AsInteger();
    // Invoices and credit invoices are left out of the sums and of the latest date.
    if (type == _cbARDebetInvoice || type == _cbARCreditInvoice) continue;
    // The sign is turned: transactions of -10000 and 2000 give a deposit of 8000.
    depositAmount -= t.FieldByNameZv("Amount")->AsFloat();
    depositCurAmount -= t.FieldByNameZv("CurAmount")->AsFloat();
    latestDepositDate = std::max(latestDepositDate, t.FieldByNameZv("JournalDate")->AsFloat());
  }
  return false;
}

bool GetEMResourceBookingPrices(TzvDefaultDatabase& db, int32_t resourceBookingRecId, TItemPriceInfo&) {
  TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES);
  t.SetIndexNumber(kEMResourceBookingPricesByResourceBooking);
  t.SetRange({Variant(resourceBookingRecId)}, {Variant(resourceBookingRecId)});
  for (t.First(); !t.Eof(); t.Next()) {
  }
  return false;
}

void UpdateEMResourceBookingPricesExchange(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                           const std::string& newCurrencyCode, double newExchange,
                                           const std::string&, double) {
  TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES);
  t.SetIndexNumber(kEMResourceBookingPricesByBooking);
  t.SetRange({Variant(bookingNumber)}, {Variant(bookingNumber)});
  // A rate of 0 is no rate: the amounts stay as they are in the local currency.
  const double rate = newExchange > 0 ? newExchange : 1.0;
  // All the rows change in one transaction, so an error part of the way does not leave the booking
  // with two rates.
  RunInTransaction(&db, [&] {
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      t.FieldByNameZv("Exchange")->SetAsFloat(newExchange);
      // An empty code keeps the row's own currency. This must come before the decimals are
      // fetched, since they are looked up by the code now on the row.
      if (!newCurrencyCode.empty()) t.FieldByNameZv("CurrencyCode")->SetAsString(newCurrencyCode);
      // The currency amounts follow the rate, so that a row never shows one currency's amounts
      // under another's code.
      const int32_t decimals = CurrencyDecimals(db, t.FieldByNameZv("CurrencyCode")->AsString());
      // Worked out from the local price and not from the former currency amount, so repeated rate
      // changes do not pile up rounding: 15000 at a rate of 150 gives 100.
      t.FieldByNameZv("CurAmountWithoutTax")->SetAsFloat(RoundNumber(t.FieldByNameZv("PriceWithoutTax")->AsFloat() / rate, decimals));
      t.FieldByNameZv("CurAmountWithTax")->SetAsFloat(RoundNumber(t.FieldByNameZv("PriceWithTax")->AsFloat() / rate, decimals));
      t.Post();
    }
  });
}

void UpdateEMResourceBookingPrices(TzvDefaultDatabase& db, int32_t, int32_t, double, double, double, double, double) {
  db.SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES).SetIndexNumber(kEMResourceBookingPricesByResourceBooking);
}

void UpdateEMResourceBookingPrices(TzvDefaultDatabase&, int32_t, int32_t, double, double, double) {}

// The owner look-up is told not to raise, so that a missing owner and an owner of another type end
// in the same hotel error, or in 0.
int32_t GetHotelID(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  if (EMResourceGroupOwnerExists(db, number, false) &&
      EMBookingPricesOwners(db).FieldByNameZv("OwnerType")->AsInteger() == kEMOwnerTypeHotel)
    return EMBookingPricesOwners(db).FieldByNameZv("RecordId")->AsInteger();
  if (raiseIfNot)
    throw EHotelServiceException(zvFormatString("Það er ekkert hótel '%s' til í kerfinu", {number}, 3027080));
  return 0;
}

// The reverse of GetHotelID, with the same test of the owner type; an id that belongs to another
// kind of owner gives an empty number or the error.
std::string GetHotelNumber(TzvDefaultDatabase& db, int32_t hotelId, bool raiseIfNot) {
  if (EMResourceGroupOwnerExists(db, hotelId, false) &&
      EMBookingPricesOwners(db).FieldByNameZv("OwnerType")->AsInteger() == kEMOwnerTypeHotel)
    return EMBookingPricesOwners(db).FieldByNameZv("Number")->AsString();
  if (raiseIfNot)
    throw EHotelServiceException(
        zvFormatString("Það er ekkert hótel með auðkennið %s til í kerfinu", {std::to_string(hotelId)}, 3030896));
  return std::string();
}

// raiseIfNot goes to the owner look-up and so concerns a missing owner; an owner that is not a
// hotel answers false.
bool EMHotelExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return EMResourceGroupOwnerExists(db, number, raiseIfNot) &&
         EMBookingPricesOwners(db).FieldByNameZv("OwnerType")->AsInteger() == kEMOwnerTypeHotel;
}

namespace {

// The settings' key field holds 40 letters.
constexpr size_t kSettingKeyLetters = 40;

// The setting key of the user's last hotel: the key text, its closing "-" and the user's id. A
// user id of the whole twenty letters its field takes would make it one letter too long, so for
// him the "-" goes; keys of shorter ids stay as they were stored.
std::string LastHotelKey(TzvDefaultDatabase& db) {
  std::string prefix = GetControlStringKey(kLastHotelKey);
  const std::string user = db.UserId();
  // Lengths are counted in letters, not bytes, as the field's limit is. A key text of 21 letters
  // and a user id of 20 make 41, so the dash goes and 40 remain; with an id of 19 the sum is 40
  // and the dash stays. The test for an empty text protects the call of back().
  if (Utf8Length(prefix) + Utf8Length(user) > kSettingKeyLetters && !prefix.empty() && prefix.back() == '-')
    prefix.pop_back();
  return prefix + user;
}

}  // namespace

// Reads under the key that SetCurrentUserLastHotel writes; both must build it with LastHotelKey.
// The stored number is returned without asking whether the hotel still exists.
std::string GetCurrentUserLastHotel(TzvDefaultDatabase& db) { return db.GetGeCtrlStringEx(LastHotelKey(db)); }

void SetCurrentUserLastHotel(TzvDefaultDatabase& db, const std::string& hotelNumber) {
  // A number that is no hotel is ignored, and the hotel stored earlier stays.
  if (EMHotelExists(db, hotelNumber, false)) db.SetGeCtrlStringEx(LastHotelKey(db), hotelNumber);
}

bool GetItemCodeRoomType(TzvDefaultDatabase& db, const std::string& itemCode, double referenceDate,
                         std::string& roomTypeId, int32_t& priceRecId, int32_t& ownerId) {
  roomTypeId.clear();
  priceRecId = -1;
  ownerId = -1;
  // The room prices have no key by item: they are few, walked in record order.
  TzvTable& prices = db.SharedTable(IDTABLEEMHOTELROOMPRICES);
  // The walk has to see the whole table, so a range left by other work is lifted.
  prices.CancelRange();
  prices.SetIndexNumber(_TTableEMHotelroomPrices::kByRecordId);
  TzvTable& setups = db.SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION);
  setups.SetIndexNumber(_TTableEMHotelroomOptionsSelection::kByRecordId);
  for (prices.First(); !prices.Eof(); prices.Next()) {
    // Both dates are included: a price from 45000 to 45010 applies on reference date 45010. With
    // several matching prices the first in record order is taken.
    if (StringMin(prices.FieldByNameZv("ItemCode")->AsString(), itemCode) != 0 ||
        prices.FieldByNameZv("FromDate")->AsFloat() > referenceDate ||
        referenceDate > prices.FieldByNameZv("ToDate")->AsFloat())
      continue;
    // A price whose options selection is gone is passed over and the walk goes on, so a later
    // price of the item can still answer.
    if (!setups.Findkey({Variant(prices.FieldByNameZv("HotelroomOptionsSelectionRecId")->AsInteger())})) continue;
    roomTypeId = setups.FieldByNameZv("RoomTypeId")->AsString();
    priceRecId = setups.FieldByNameZv("RecordId")->AsInteger();
    ownerId = setups.FieldByNameZv("HotelId")->AsInteger();
    return true;
  }
  return false;
}

}  // namespace zv
