// The named accessors of the facade core's shared table objects for the public reference lists and the printer choices: each is a typed
// one-line wrapper of TzvDefaultDatabase::SharedTable, so each answers the database's own object of
// its class, made on the first call and opened when found closed, keeping whatever index, range
// and position its last user left. Failures of making or opening are raised.
#pragma once

namespace zv {

class TzvDefaultDatabase;
class _TTableNation;
class _TTableCountry;
class _TTableCounty;
class _TTablePostCodes;
class _TTableBank;
class _TTableBankTransactionKey;
class _TTableTitle;
class _TTableIstarf95;
class _TTableIsat95;
class _TTableIsat2008;
class _TTableIsced;
class _TTableLifeyrissjodir;
class _TTableStettarfelog;
class _TTableRSK104;
class _TTableRSK408;
class _TTableStadgreidsluforsendur;
class _TTableTaxCollectors;
class _TTableSystemPrinters;

_TTableNation* GetNationTable(TzvDefaultDatabase& db);
_TTableCountry* GetCountryTable(TzvDefaultDatabase& db);
_TTableCounty* GetCountyTable(TzvDefaultDatabase& db);
_TTablePostCodes* GetPostCodesTable(TzvDefaultDatabase& db);
_TTableBank* GetBankTable(TzvDefaultDatabase& db);
_TTableBankTransactionKey* GetBankTransactionKeyTable(TzvDefaultDatabase& db);
_TTableTitle* GetTitleTable(TzvDefaultDatabase& db);
_TTableIstarf95* GetIstarf95Table(TzvDefaultDatabase& db);
_TTableIsat95* GetIsat95Table(TzvDefaultDatabase& db);
_TTableIsat2008* GetIsat2008Table(TzvDefaultDatabase& db);
_TTableIsced* GetIscedTable(TzvDefaultDatabase& db);
_TTableLifeyrissjodir* GetLifeyrissjodirTable(TzvDefaultDatabase& db);
_TTableStettarfelog* GetStettarfelogTable(TzvDefaultDatabase& db);
_TTableRSK104* GetRSK104Table(TzvDefaultDatabase& db);
_TTableRSK408* GetRSK408Table(TzvDefaultDatabase& db);
_TTableStadgreidsluforsendur* GetStadgreidsluforsendurTable(TzvDefaultDatabase& db);
_TTableTaxCollectors* GetTaxCollectorTable(TzvDefaultDatabase& db);
_TTableSystemPrinters* GetSystemPrintersTable(TzvDefaultDatabase& db);

}  // namespace zv
