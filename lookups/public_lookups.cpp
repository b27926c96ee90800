// The public lists are read through the facade core's shared table objects (by table id) and
// their fields by name, so that every module may call these lookups without knowing the classes
// of the lists.
#include "lookups/public_lookups.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

using settings_rows::FieldOf;

TzvTableClass gRSK408Class = nullptr;

// A missing key raises the not-exists text of the caption when asked to.
bool Found(bool found, bool raiseIfMissing, const std::string& caption, const std::string& key) {
  if (!found && raiseIfMissing) throw Exception(notexistsText(caption, key));
  return found;
}

bool Seek(TzvTable& table, const std::vector<Variant>& key) {
  table.SetIndexNumber(1);
  return table.Findkey(key);
}

bool SeekText(TzvDefaultDatabase& db, int32_t tableId, const std::string& key, bool raiseIfMissing,
              const char* caption, int32_t captionNo) {
  return Found(Seek(db.SharedTable(tableId), {Variant(key)}), raiseIfMissing,
               zvFormatString(caption, {}, captionNo), key);
}

// One field of the row an existence lookup found, '' on a miss.
std::string FieldAfter(bool found, TzvTable& table, const char* field) {
  return found ? FieldOf(table, field).AsString() : std::string();
}

TzvTable& RSK408Table(TzvDefaultDatabase& db) {
  if (gRSK408Class == nullptr) throw Exception("No table class for the tax-form 4.08 codes");
  return db.SharedTable(gRSK408Class);
}

// Clears the municipality table's filter and range however the search ends.
class UnfilterOnExit {
public:
  explicit UnfilterOnExit(TzvTable& table) : fTable(table) {}
  UnfilterOnExit(const UnfilterOnExit&) = delete;
  UnfilterOnExit& operator=(const UnfilterOnExit&) = delete;
  ~UnfilterOnExit() {
    try {
      fTable.ClearFilter();
      fTable.CancelRange();
    } catch (...) {
      // The search's own error is the one the caller must see.
    }
  }

private:
  TzvTable& fTable;
};

}  // namespace

void SetRSK408TableClass(TzvTableClass tableClass) { gRSK408Class = tableClass; }

bool NationNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  const bool found = !BOff(number).empty() && Seek(db.SharedTable(IDTABLENATION), {Variant(number)});
  return Found(found, raiseIfMissing, zvFormatString("Þjóðskránúmer", {}, 3022700), number);
}

bool CountryExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return SeekText(db, IDTABLECOUNTRY, number, raiseIfMissing, "Land", 3018214);
}

bool CountyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return SeekText(db, IDTABLECOUNTYS, number, raiseIfMissing, "Sveitafélag", 3021644);
}

bool CountyPostCodeExists(TzvDefaultDatabase& db, const std::string& zipCode, bool /*raiseIfMissing*/) {
  TzvTable& t = db.SharedTable(IDTABLECOUNTYS);
  t.SetIndexNumber(1);
  UnfilterOnExit guard(t);
  t.ClearFilter();
  t.CancelRange();
  t.Filter(t.FieldByNameZv("ZipCode"), Variant(zipCode), _Eq, false);
  t.SetFiltered(true);
  t.First();
  return !t.Eof();
}

bool PostCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return SeekText(db, IDTABLEPOSTCODES, number, raiseIfMissing, "Póstnúmer", 3021367);
}

bool BankExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return SeekText(db, IDTABLEBANKS, number, raiseIfMissing, "Banki", 3021642);
}

bool BankTransactionKeyExists(TzvDefaultDatabase& db, const std::string& transactionKey, bool raiseIfMissing) {
  return SeekText(db, IDTABLEBANKTRANSACTIONKEY, transactionKey, raiseIfMissing, "Textalykill", 3045532);
}

bool TitleExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return SeekText(db, IDTABLETITLES, number, raiseIfMissing, "Titill", 3024914);
}

bool Istarf95Exists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing) {
  return SeekText(db, IDTABLEISTARF95, code, raiseIfMissing, "Starfakódi", 3022716);
}

// Both industry classifications share one caption.
bool Isat95Exists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing) {
  return SeekText(db, IDTABLEISAT95, code, raiseIfMissing, "Atvinnugreinakódi", 3026636);
}

bool Isat2008Exists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing) {
  return SeekText(db, IDTABLEISAT2008, code, raiseIfMissing, "Atvinnugreinakódi", 3026636);
}

bool IscedExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing) {
  TzvTable& t = db.SharedTable(IDTABLEISCED);
  const bool found = Seek(t, {Variant(code)});
  if (found || !raiseIfMissing) return found;
  return Found(false, true, FieldOf(t, "Code").DisplayLabel(), code);
}

bool RSK104Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return SeekText(db, IDTABLERSK104CODES, number, raiseIfMissing, "RSK104", 3021368);
}

bool RSK408Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  // This caption has no text number of its own.
  return Found(Seek(RSK408Table(db), {Variant(number)}), raiseIfMissing, "RSK408", number);
}

bool CurrencyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return SeekText(db, IDTABLECURRENCYHEADS, number, raiseIfMissing, "Gjaldmiðill", 3018793);
}

bool UBLConstantExists(TzvDefaultDatabase& db, int32_t constantCategory, const std::string& key,
                       bool raiseIfMissing) {
  const bool found = Seek(db.SharedTable(IDTABLEUBLCONSTANTS), {Variant(constantCategory), Variant(key)});
  return Found(found, raiseIfMissing, zvFormatString("UBL fasti", {}, 3047630), key);
}

bool DepreciationAssetGroupExists(TzvDefaultDatabase& db, const std::string& assetGroupId, bool raiseIfMissing) {
  return SeekText(db, IDTABLEDEPRECIATIONASSETGROUPS, assetGroupId, raiseIfMissing, "Tegundaflokkur", 3039893);
}

int32_t DepreciationAssetGroupRecordId(TzvDefaultDatabase& db) {
  return FieldOf(db.SharedTable(IDTABLEDEPRECIATIONASSETGROUPS), "RecordId").AsInteger();
}

std::string NationName(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(NationNumberExists(db, number, false), db.SharedTable(IDTABLENATION), "Name");
}

std::string CountryName(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(CountryExists(db, number, false), db.SharedTable(IDTABLECOUNTRY), "LocalName");
}

std::string CountyName(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(CountyExists(db, number, false), db.SharedTable(IDTABLECOUNTYS), "Name");
}

std::string PostCodeName(TzvDefaultDatabase& db, const std::string& number) {
  if (number.empty()) return {};
  // Asked for on every row that shows an address: consecutive rows often share a post code.
  TzvTable& t = db.SharedTable(IDTABLEPOSTCODES);
  if (!t.IsEmpty() && FieldOf(t, "PostCode").AsString() == number) return FieldOf(t, "City").AsString();
  return FieldAfter(PostCodeExists(db, number, false), t, "City");
}

std::string ZipCodeName(TzvDefaultDatabase& db, const std::string& number) { return PostCodeName(db, number); }

std::string BankName(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(BankExists(db, number, false), db.SharedTable(IDTABLEBANKS), "Name");
}

std::string BankTransactionKeyDescription(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(BankTransactionKeyExists(db, number, false), db.SharedTable(IDTABLEBANKTRANSACTIONKEY),
                    "Description");
}

std::string TitleName(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(TitleExists(db, number, false), db.SharedTable(IDTABLETITLES), "Title");
}

std::string IStarf95Name(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(Istarf95Exists(db, number, false), db.SharedTable(IDTABLEISTARF95), "Description");
}

std::string Isat95Name(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(Isat95Exists(db, number, false), db.SharedTable(IDTABLEISAT95), "Description");
}

std::string Isat2008Name(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(Isat2008Exists(db, number, false), db.SharedTable(IDTABLEISAT2008), "Description");
}

std::string IscedName(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(IscedExists(db, number, false), db.SharedTable(IDTABLEISCED), "Description");
}

std::string RSK104Name(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(RSK104Exists(db, number, false), db.SharedTable(IDTABLERSK104CODES), "Description");
}

std::string RSK408Name(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(RSK408Exists(db, number, false), RSK408Table(db), "Description");
}

std::string CurrencyName(TzvDefaultDatabase& db, const std::string& number) {
  return FieldAfter(CurrencyExists(db, number, false), db.SharedTable(IDTABLECURRENCYHEADS), "Description");
}

}  // namespace zv
