// A demo hotel quotation of HOT1: a sales head of the quotation kind for the customer on account,
// valid for a month, with room-nights in a double room (7001) and a weekend package (a bill of
// materials of the package item: two nights in a double room for single use and two breakfasts).
// Made for a stay of two nights: two double rooms and one room of the package. Not converted: a
// booking is made from it when the front desk asks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace zv {

class TzvDefaultDatabase;
struct TzvDemoContext;

void FillHotelQuotationCompany(TzvDemoContext& context);

// A quotation of the customer on account with the (item, quantity) lines, each priced from its
// item, valid until the due date (packed; 0 for none, kept so even where the customer's payment
// term would give one); a booking made from it stays unconfirmed until then. Answers the head's
// record id.
int32_t AddHotelQuotation(TzvDefaultDatabase& db, const std::string& reference,
                          std::initializer_list<std::pair<const char*, double>> lines, uint32_t dueDate = 0);

inline constexpr const char* kDemoHotelQuotationReference = "HOTELTILBOD";
inline constexpr const char* kDemoRoomPackageItem = "HELGARPAKKI";
inline constexpr const char* kDemoRoomPackageBill = "HELGI";
inline constexpr int kDemoHotelQuotationNights = 2;
inline constexpr int kDemoHotelQuotationValidDays = 30;

}  // namespace zv
