// The overnight-stay fee a hotel-stay item carries on top of its price.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// The fee without and with VAT of the fee item `itemCode`: its price 1 and price 1 with VAT when
// it is an overnight-stay fee item (class 7), both 0 otherwise or when there is no such item.
// Reads the database's second item table (ReturnTable), so a caller standing on the shared item
// table keeps its place.
void GetEMHotelStayFeePrices(TzvDefaultDatabase& db, const std::string& itemCode, double& hotelStayFee,
                             double& hotelStayFeeWithTax);

// The same fee at a date: before 1 September 2017 a fee item cost the fixed 100 (111 with VAT),
// whatever its card says now.
void GetEMHotelStayFeePricesForDate(TzvDefaultDatabase& db, const std::string& itemCode, double compareDate,
                                    double& hotelStayFee, double& hotelStayFeeWithTax);

}  // namespace zv
