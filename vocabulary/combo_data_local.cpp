// Values of enumerations whose texts name particular outside parties (collecting organisations,
// union funds, retail and health customers, a booking service) or the product's editions. Their
// wording is this installation's own, kept apart from the listed tables so that it can change
// without touching them. Short texts follow the convention of each key's listed values.

#include "vocabulary/combo_data.h"

namespace zv::combo_data {
namespace {

constexpr ComboValueRow kRows[] = {
    // Collecting organisations, by abbreviation.
    {205, 2, 0, false, "IHA", ""},
    {205, 3, 0, false, "IHB", ""},
    {205, 4, 0, false, "IHC", ""},
    {205, 5, 0, false, "IHD", ""},
    {205, 6, 0, false, "IHE", ""},
    // Three funds of one federation, then one fund each of two unions.
    {260, 1, 0, false, "Sjóður sambands 1", ""},
    {260, 2, 0, false, "Sjóður sambands 2", ""},
    {260, 3, 0, false, "Sjóður sambands 3", ""},
    {260, 4, 0, false, "Sjóður félags A", ""},
    {260, 5, 0, false, "Sjóður félags B", ""},
    {366, 2, 0, false, "Retail customer card", ""},
    {382, 2, 0, false, "External booking service", ""},
    // Tasks made for single customer installations.
    {482, 9, 0, false, "Senda uppfærða reikninga lánardrottna", "Senda uppfærða reikninga lánardrottna"},
    {482, 15, 0, false, "Senda skýrslu til viðskiptavinar", "Senda skýrslu til viðskiptavinar"},
    {482, 18, 0, false, "Skrifa birgðaskýrslu", "Skrifa birgðaskýrslu"},
    {523, 2, 0, false, "Vefþjónustu xml staðall", ""},
    // The product's editions, smallest first.
    {536, 1, 0, false, "Grunnútgáfa", ""},
    {536, 2, 0, false, "Millistærð", ""},
    {536, 3, 0, false, "Heildarútgáfa", ""},
    // Retail customers whose data-report format the point of sale produces.
    {1010, 1, 0, false, "Customer 1", ""},
    {1010, 2, 0, false, "Customer 2", ""},
    {1010, 3, 0, false, "Customer 3", ""},
    {1010, 4, 0, false, "Customer 4", ""},
    {1010, 5, 0, false, "Customer 5", ""},
    {1010, 6, 0, false, "Customer 6", ""},
    {1010, 7, 0, false, "Customer 7", ""},
    {1010, 8, 0, false, "Customer 8", ""},
    {1010, 9, 0, false, "Customer 9", ""},
    {1010, 10, 0, false, "Customer 10", ""},
    // Health institutions whose invoices the point of sale sends.
    {1022, 1, 0, false, "Health institution A", "HIA"},
    {1022, 2, 0, false, "Health institution B", "HIB"},
    {1022, 3, 0, false, "Health institution C", "HIC"},
    {1022, 4, 0, false, "Health institution D", "HID"},
};

static_assert(RowsSorted(kRows));

}  // namespace

extern const ComboRange kComboLocalValues = {205, 1022, nullptr, 0, kRows, std::size(kRows)};

}  // namespace zv::combo_data
