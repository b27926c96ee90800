// The general ledger's running numbers: the vouchers of entries made through the web service,
// counted on a company control string.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The next web-service voucher (10 characters at most), counted on company control string 85
// and written back under a waiting lock; "" without the row.
std::string GetNextGLWebServiceVoucher(TzvDefaultDatabase& db);

}  // namespace zv
