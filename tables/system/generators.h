// Small generators of numbers kept in company settings or derived from stored records: the next
// project job number under a permanent number, a carrier's parcel barcode with its check digit, a
// carrier's transport reference, and counters of card authentications and bank payment files.
// The counters are read and written without a lock or transaction of their own: a caller that
// must never hand out a number twice runs the generator inside its own transaction (which, on a
// logged-on company, holds the company-wide lock).
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The next job number of the permanent number: permNo, the delimiter and the sequence filled
// with zeros to the width of highValue ("100", "-", "999" gives "100-001" first). Once the width
// is used up the numbers go on from the highest longer one (100-1000, 100-1001 ...). Reads the
// job register's index 1. Callers run it in their transaction.
std::string GenerateJobNumberWithSeq(TzvDefaultDatabase& db, const std::string& permNo,
                                     const std::string& delimiterChar, const std::string& highValue);

// The check digit of a code of digits: weights 3, 1, 3, 1 ... from the right, the digit that makes
// the sum a multiple of ten. Raises EConvertError for a code that is not all digits.
std::string Mod10CheckDigit(const std::string& code);
// The check character of a code of at most 24 digits: weights 2 to 7 from the right, repeated; "0"
// for remainder 0, "X" for 1, else 11 minus the remainder. Raises EConvertError for a code that
// is not all digits or is longer than the weights.
std::string Mod11CheckDigit(const std::string& code);

// The carrier's next parcel barcode: its prefix, the counter counted up (and stored), and its
// suffix, or under the suffix rule "*MOD10" / "*MOD11" (either letter case) the check character
// of prefix and counter. Callers run it in their transaction; conversion errors pass on.
std::string GenerateCargoDeliveryBarcode(TzvDefaultDatabase& db, const std::string& deliverer);

// The carrier's next transport reference (stored counted up), or "Sprungið" with nothing stored
// when the carrier's last reference (not 0) is reached. Callers run it in their transaction.
std::string GenerateCargoTransportNumber(TzvDefaultDatabase& db, const std::string& deliverer);

// The settings key of the carrier's last transport reference (the end of its range), which its
// writers use too: "WS-CARGO-TRANSPORTREFID-LAST-" and the code, or for a code of 12 characters,
// which would make it 41 where the key keeps 40, "WS-CARGO-TRANSPORTREFLAST-" and the code.
std::string CargoTransportRangeEndKey(const std::string& deliverer);

// Counters counted up, stored and returned (1 the first time in a company). Callers run them in
// their transaction.
int32_t NextCreditCardAuthenticateNumber(TzvDefaultDatabase& db);
int32_t NextDebetCardAuthenticateNumber(TzvDefaultDatabase& db);
int32_t GenerateBacsSerialNumber(TzvDefaultDatabase& db);

// Whether the carrier is registered (index 1) and takes shipments by web service.
bool isWebserviceCargoDeliverer(TzvDefaultDatabase& db, const std::string& deliverer);

}  // namespace zv
