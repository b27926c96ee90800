// Lookups of the reference lists that all companies of an installation share: the national
// register, countries, municipalities, post codes, banks and their transaction keys, titles, the
// occupation, industry and education classifications, two tax-form code lists, currencies, the
// e-document constants and the depreciation asset groups. Each searches index 1 of the facade's
// shared table object of its list and leaves that object on the row found; a name lookup answers
// '' for a missing key. Existence lookups with raiseIfMissing raise zv::Exception with the
// not-exists text of their caption. Used on the thread of the database.
#pragma once

#include <cstdint>
#include <string>

#include "engine/table_class.h"

namespace zv {

class TzvDefaultDatabase;

// A number that is empty once every blank is removed is a miss without a search; otherwise the
// number itself, blanks and all, is the key (the register's table refuses keys over 10
// characters without searching).
bool NationNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
bool CountryExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
bool CountyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
// Whether any municipality lies in the post code: filters the shared municipality table on
// ZipCode and leaves it unfiltered and unranged on every way out. Never raises for a miss.
bool CountyPostCodeExists(TzvDefaultDatabase& db, const std::string& zipCode, bool raiseIfMissing);
bool PostCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
bool BankExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
bool BankTransactionKeyExists(TzvDefaultDatabase& db, const std::string& transactionKey, bool raiseIfMissing);
bool TitleExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
bool Istarf95Exists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing);
bool Isat95Exists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing);
bool Isat2008Exists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing);
bool IscedExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing);
bool RSK104Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
bool RSK408Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
// In the company's own currency table when its setting asks for one, else the shared one.
bool CurrencyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
// By (category, key); the message names the key.
bool UBLConstantExists(TzvDefaultDatabase& db, int32_t constantCategory, const std::string& key,
                       bool raiseIfMissing);
// Tax depreciation asset groups by their id (index 1); caption "Tegundaflokkur".
bool DepreciationAssetGroupExists(TzvDefaultDatabase& db, const std::string& assetGroupId, bool raiseIfMissing);
// The RecordId of the asset group the shared object stands on (after DepreciationAssetGroupExists).
int32_t DepreciationAssetGroupRecordId(TzvDefaultDatabase& db);

// Names: one field of the row found, '' on a miss.
std::string NationName(TzvDefaultDatabase& db, const std::string& number);
std::string CountryName(TzvDefaultDatabase& db, const std::string& number);
std::string CountyName(TzvDefaultDatabase& db, const std::string& number);
// The place of a post code. An empty number answers '' without a search; when the shared table
// already stands on that post code (exact comparison) its place is answered without a search.
std::string PostCodeName(TzvDefaultDatabase& db, const std::string& number);
std::string ZipCodeName(TzvDefaultDatabase& db, const std::string& number);
std::string BankName(TzvDefaultDatabase& db, const std::string& number);
std::string BankTransactionKeyDescription(TzvDefaultDatabase& db, const std::string& number);
std::string TitleName(TzvDefaultDatabase& db, const std::string& number);
std::string IStarf95Name(TzvDefaultDatabase& db, const std::string& number);
std::string Isat95Name(TzvDefaultDatabase& db, const std::string& number);
std::string Isat2008Name(TzvDefaultDatabase& db, const std::string& number);
std::string IscedName(TzvDefaultDatabase& db, const std::string& number);
std::string RSK104Name(TzvDefaultDatabase& db, const std::string& number);
std::string RSK408Name(TzvDefaultDatabase& db, const std::string& number);
std::string CurrencyName(TzvDefaultDatabase& db, const std::string& number);

// The table class of the tax-form 4.08 codes, which the table registry does not name; the system
// module sets it at start-up. Until then RSK408Exists raises zv::Exception.
void SetRSK408TableClass(TzvTableClass tableClass);

}  // namespace zv
