// The questions the tables ask about municipal accounting: which department takes a department's
// closing or opening entries (through its institution or budget category), and under which
// customer posting group a posted bank claim was booked.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The institution (or budget category) code of a department: "00" for a code beginning with 0, 1
// or 2, else its first two characters.
std::string GLSveitInstitutionOfDim(const std::string& dim);
// The closing department of a department: its institution's ClosingDim1 when the department has a
// VAT number of its own, else ClosingBalDim1. False (closingDim '') for an empty or unknown
// department or institution. Never raises for a miss.
bool GetDimenisionForGLSveit(TzvDefaultDatabase& db, const std::string& dim, std::string& closingDim);
// The opening department: the ClosingDim1 of the institution of the department's budget category.
// False (openingDim '') for any miss.
bool GetOpeningDimenisionForGLSveit(TzvDefaultDatabase& db, const std::string& dim, std::string& openingDim);
// The customer posting group of the posted claim of that number and date: the one group of the
// customer-ledger entries its lines cover, or, without such lines, the one group whose bank
// service id is the claim owner's. Raises zv::Exception with a message beginning "Sveit: Mistókst
// að finna bókunaflokk útfrá kröfu númer: ..." and naming the first failure; leaves no range on
// the claim tables.
std::string GLSveitGetArLedgerCodeFromPostedClaim(TzvDefaultDatabase& db, int32_t claimNbr, uint32_t claimDat);

}  // namespace zv
