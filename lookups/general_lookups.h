// Lookups of the company's general registers: groups of every type, VAT codes, rounding rules,
// and the vendor and item seeks the general tables' rules make. Each seeks through the facade's
// shared table of its register (by table id) and leaves it on the row found.
#pragma once

#include <cstdint>
#include <string>

#include "lookups/item_lookups.h"  // ItemCodeExists, for the callers that know it from here

namespace zv {

class TzvDefaultDatabase;

// Whether any group of the type exists (a range test that leaves no range behind).
bool GeGroupsExists(TzvDefaultDatabase& db, int32_t groupType);
// Whether the type holds the code (index 1); the shared groups table stays on the row found.
bool GeGroupsExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& code);
// Whether a group row has that RecordId (index 0).
bool GeGroupsExistsById(TzvDefaultDatabase& db, int32_t recordId);
// The group's Description; '' when there is none.
std::string GeGroupsName(TzvDefaultDatabase& db, int32_t groupType, const std::string& code);
// The group's Color; 536870911 (no colour) when there is none.
int32_t GeGroupsColor(TzvDefaultDatabase& db, int32_t groupType, const std::string& code);

// Whether the VAT code exists; the shared tax-code table stays on it (its TaxType is 1 for output
// tax). Never raises.
bool GeTaxCodeExists(TzvDefaultDatabase& db, const std::string& taxCode);
// The same, raising 'Virðisaukaflokk "<code>" er ekki til.' on a miss when raiseIfNot is set.
bool TaxCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the rounding rule exists ('Afrúningsregla "<code>" er ekki til.').
bool GeRoundingRuleExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);

// Whether the vendor exists ('Lánardrottinn "<number>" er ekki til.').
bool VendorExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The vendor's Name; '' when there is none.
std::string VendorName(TzvDefaultDatabase& db, const std::string& number);

// Whether the department exists ('Deild "<number>" er ekki til.'); the shared department table
// stays on it (with its SkipVAT flag).
bool Dim1Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string Dim1Name(TzvDefaultDatabase& db, const std::string& number);
// Whether the project exists ('Verkefni "<number>" er ekki til.').
bool Dim2Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string Dim2Name(TzvDefaultDatabase& db, const std::string& number);
// Whether departments are tied to accounts at all: any department-to-account link exists.
bool Dimension1AndGLAccountsConnected(TzvDefaultDatabase& db);
// Whether the company has a bank account of that RecordId ('Bankareikningur "<id>" er ekki til.').
bool GLBankaccountExits(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);

}  // namespace zv
