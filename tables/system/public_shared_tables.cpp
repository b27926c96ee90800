/*
 * Hands out the facade database's shared table objects, each function going from a class-info
 * constant through SharedTable to a pointer of the table's own type. Constant and type must match:
 * static_cast checks nothing at run time, so a constant of one class beside the pointer type of
 * another would compile and misread the object. The two table headers are included for the full
 * class definitions, without which the downcast from the common table type would not compile.
 */
#include "tables/system/public_shared_tables.h"

#include "facade/default_database.h"
#include "tables/system/public_lists.h"
#include "tables/system/system_printers.h"

namespace zv {

// SharedTable answers a reference, so the pointer is never null. The object stays with the
// database: a caller must not delete it, and two callers holding it move the same cursor.
_TTableNation* GetNationTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableNation*>(&db.SharedTable(&k_TTableNationClass));
}
_TTableCountry* GetCountryTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCountry*>(&db.SharedTable(&k_TTableCountryClass));
}
_TTableCounty* GetCountyTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCounty*>(&db.SharedTable(&k_TTableCountyClass));
}
_TTablePostCodes* GetPostCodesTable(TzvDefaultDatabase& db) {
  return static_cast<_TTablePostCodes*>(&db.SharedTable(&k_TTablePostCodesClass));
}
_TTableBank* GetBankTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableBank*>(&db.SharedTable(&k_TTableBankClass));
}
_TTableBankTransactionKey* GetBankTransactionKeyTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableBankTransactionKey*>(&db.SharedTable(&k_TTableBankTransactionKeyClass));
}
_TTableTitle* GetTitleTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableTitle*>(&db.SharedTable(&k_TTableTitleClass));
}
_TTableIstarf95* GetIstarf95Table(TzvDefaultDatabase& db) {
  return static_cast<_TTableIstarf95*>(&db.SharedTable(&k_TTableIstarf95Class));
}
_TTableIsat95* GetIsat95Table(TzvDefaultDatabase& db) {
  return static_cast<_TTableIsat95*>(&db.SharedTable(&k_TTableIsat95Class));
}
_TTableIsat2008* GetIsat2008Table(TzvDefaultDatabase& db) {
  return static_cast<_TTableIsat2008*>(&db.SharedTable(&k_TTableIsat2008Class));
}
_TTableIsced* GetIscedTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableIsced*>(&db.SharedTable(&k_TTableIscedClass));
}
_TTableLifeyrissjodir* GetLifeyrissjodirTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableLifeyrissjodir*>(&db.SharedTable(&k_TTableLifeyrissjodirClass));
}
_TTableStettarfelog* GetStettarfelogTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableStettarfelog*>(&db.SharedTable(&k_TTableStettarfelogClass));
}
_TTableRSK104* GetRSK104Table(TzvDefaultDatabase& db) {
  return static_cast<_TTableRSK104*>(&db.SharedTable(&k_TTableRSK104Class));
}
_TTableRSK408* GetRSK408Table(TzvDefaultDatabase& db) {
  return static_cast<_TTableRSK408*>(&db.SharedTable(&k_TTableRSK408Class));
}
_TTableStadgreidsluforsendur* GetStadgreidsluforsendurTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableStadgreidsluforsendur*>(&db.SharedTable(&k_TTableStadgreidsluforsendurClass));
}
_TTableTaxCollectors* GetTaxCollectorTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableTaxCollectors*>(&db.SharedTable(&k_TTableTaxCollectorsClass));
}
// This class comes from system_printers.h; the others are in public_lists.h, some through its
// ZV_KEY_NAME_LIST macro, which also declares their class constants.
_TTableSystemPrinters* GetSystemPrintersTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableSystemPrinters*>(&db.SharedTable(&k_TTableSystemPrintersClass));
}

}  // namespace zv
