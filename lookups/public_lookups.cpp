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
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

using settings_rows::FieldOf;

// One pointer for the whole process, null until SetRSK408TableClass has run. RSK408Exists and
// RSK408Name both reach their table through it, so it has to be set before the first of them is
// called, whichever database that call is for.
TzvTableClass gRSK408Class = nullptr;

// A text key on index 1 of the list's shared object.
bool PublicLookupsSeek(TzvDefaultDatabase& db, int32_t tableId, const std::string& key, bool raiseIfNot,
          const TzvLookupCaption& caption) {
  // A hit leaves the shared object on the row, which lets PublicLookupsText read a field straight
  // afterwards without searching again.
  return LookupExists(db.SharedTable(tableId), 1, key, raiseIfNot, caption);
}

// One field of the row an existence lookup found, '' on a miss.
std::string PublicLookupsText(TzvDefaultDatabase& db, int32_t tableId, bool found, const char* field) {
  // The existence lookup has already run when this is entered, because its result is an argument.
  // Both calls must use the same tableId; otherwise the field would come from whatever row another
  // list happens to stand on.
  return LookupText(found, db.SharedTable(tableId), field);
}

TzvTable& RSK408Table(TzvDefaultDatabase& db) {
  // The check comes before SharedTable, which needs a class to find the table by. It raises
  // whatever raiseIfMissing says, so a plain existence question fails as well instead of answering
  // false.
  if (gRSK408Class == nullptr) throw Exception("Enginn töfluklasi þjónar kóðum skattframtalsins RSK 4.08.");
  return db.SharedTable(gRSK408Class);
}

// Clears the municipality table's filter and range however the search ends.
class UnfilterOnExit {
public:
  // The guard keeps only a reference, so the table has to outlive it. Copying is ruled out because
  // a copy would clear the filter at the end of its own scope, possibly while the search still
  // needs it.
  explicit UnfilterOnExit(TzvTable& table) : fTable(table) {}
  UnfilterOnExit(const UnfilterOnExit&) = delete;
  UnfilterOnExit& operator=(const UnfilterOnExit&) = delete;
  // Runs on a normal return and while an exception unwinds. Destructors are noexcept by default,
  // so an error let out of here would end the program; the catch-all keeps it inside.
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

// Stores the class without a check: passing nullptr makes the RSK408 lookups raise again.
void SetRSK408TableClass(TzvTableClass tableClass) { gRSK408Class = tableClass; }

bool NationNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  constexpr TzvLookupCaption kCaption{"Þjóðskránúmer", 3022700};
  // The register's table refuses over-long numbers itself; blanks alone are no number at all.
  if (BOff(number).empty()) return MissingKey(kCaption, number, raiseIfMissing);
  // A blank number and a failed search use the same caption, so the caller gets the same kind of
  // message from either.
  return PublicLookupsSeek(db, IDTABLENATION, number, raiseIfMissing, kCaption);
}

bool CountryExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLECOUNTRY, number, raiseIfMissing, {"Land", 3018214});
}

bool CountyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLECOUNTYS, number, raiseIfMissing, {"Sveitafélag", 3021644});
}

// CountyExists uses index 1 for the municipality number, so a post code is found by filtering on
// ZipCode instead, and the first row left decides. When no row matches, First ends at Eof and the
// answer is false.
bool CountyPostCodeExists(TzvDefaultDatabase& db, const std::string& zipCode, bool /*raiseIfMissing*/) {
  TzvTable& t = db.SharedTable(IDTABLECOUNTYS);
  t.SetIndexNumber(1);
  // Made before the filter is touched, so an error in a later step still gives the next lookup the
  // whole municipality list.
  UnfilterOnExit guard(t);
  // A filter or range left by an earlier user would hide rows and turn a hit into a miss, so both
  // go before the new filter is set.
  t.ClearFilter();
  t.CancelRange();
  t.Filter(t.FieldByNameZv("ZipCode"), Variant(zipCode), _Eq, false);
  t.SetFiltered(true);
  t.First();
  // The answer is worked out before the guard's destructor runs, so clearing the filter cannot
  // change it.
  return !t.Eof();
}

bool PostCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLEPOSTCODES, number, raiseIfMissing, {"Póstnúmer", 3021367});
}

bool BankExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLEBANKS, number, raiseIfMissing, {"Banki", 3021642});
}

bool BankTransactionKeyExists(TzvDefaultDatabase& db, const std::string& transactionKey, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLEBANKTRANSACTIONKEY, transactionKey, raiseIfMissing, {"Textalykill", 3045532});
}

bool TitleExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLETITLES, number, raiseIfMissing, {"Titill", 3024914});
}

bool Istarf95Exists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLEISTARF95, code, raiseIfMissing, {"Starfakódi", 3022716});
}

// Both industry classifications share one caption.
bool Isat95Exists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLEISAT95, code, raiseIfMissing, {"Atvinnugreinakódi", 3026636});
}

bool Isat2008Exists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLEISAT2008, code, raiseIfMissing, {"Atvinnugreinakódi", 3026636});
}

bool IscedExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfMissing) {
  TzvTable& t = db.SharedTable(IDTABLEISCED);
  // The search runs quietly, so its empty caption is never shown; the raise below supplies its own
  // text, and the label is read only on a miss that has to raise.
  if (LookupExists(t, 1, code, false, {"", 0})) return true;
  // The caption is the code field's own label.
  if (raiseIfMissing) throw Exception(notexistsText(FieldOf(t, "Code").DisplayLabel(), code));
  return false;
}

bool RSK104Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLERSK104CODES, number, raiseIfMissing, {"RSK104", 3021368});
}

bool RSK408Exists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  TzvTable& t = RSK408Table(db);
  if (LookupExists(t, 1, number, false, {"", 0})) return true;
  // This caption has no text number of its own: it is not a user text to translate.
  if (raiseIfMissing) throw Exception(notexistsText("RSK408", number));
  return false;
}

bool CurrencyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLECURRENCYHEADS, number, raiseIfMissing, {"Gjaldmiðill", 3018793});
}

bool UBLConstantExists(TzvDefaultDatabase& db, int32_t constantCategory, const std::string& key,
                       bool raiseIfMissing) {
  // The search key has two parts, so the text for the message is handed over separately: a miss on
  // category 3 and key "ABC" names only "ABC".
  return LookupExists(db.SharedTable(IDTABLEUBLCONSTANTS), 1, {Variant(constantCategory), Variant(key)},
                      raiseIfMissing, {"UBL fasti", 3047630}, key);
}

bool DepreciationAssetGroupExists(TzvDefaultDatabase& db, const std::string& assetGroupId, bool raiseIfMissing) {
  return PublicLookupsSeek(db, IDTABLEDEPRECIATIONASSETGROUPS, assetGroupId, raiseIfMissing, {"Tegundaflokkur", 3039893});
}

int32_t DepreciationAssetGroupRecordId(TzvDefaultDatabase& db) {
  // Does no search of its own. Another lookup in the asset groups between the existence check and
  // this call would change which row answers.
  return FieldOf(db.SharedTable(IDTABLEDEPRECIATIONASSETGROUPS), "RecordId").AsInteger();
}

// The name lookups ask with false, so a miss comes back as '' and not as an exception. They still
// move the shared object of their list to the row found.
std::string NationName(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLENATION, NationNumberExists(db, number, false), "Name");
}

std::string CountryName(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLECOUNTRY, CountryExists(db, number, false), "LocalName");
}

std::string CountyName(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLECOUNTYS, CountyExists(db, number, false), "Name");
}

std::string PostCodeName(TzvDefaultDatabase& db, const std::string& number) {
  if (number.empty()) return {};
  // Asked for on every row that shows an address: consecutive rows often share a post code.
  TzvTable& t = db.SharedTable(IDTABLEPOSTCODES);
  // Code and place are read from the same current row, so the shortcut holds even after another
  // lookup has moved the table. For rows with 101, 101 and 108, the second is answered without a
  // search and the third searches again. An empty table has no row to compare and goes to the
  // search.
  if (!t.IsEmpty() && FieldOf(t, "PostCode").AsString() == number) return FieldOf(t, "City").AsString();
  return LookupText(PostCodeExists(db, number, false), t, "City");
}

std::string ZipCodeName(TzvDefaultDatabase& db, const std::string& number) { return PostCodeName(db, number); }

std::string BankName(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLEBANKS, BankExists(db, number, false), "Name");
}

std::string BankTransactionKeyDescription(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLEBANKTRANSACTIONKEY, BankTransactionKeyExists(db, number, false), "Description");
}

std::string TitleName(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLETITLES, TitleExists(db, number, false), "Title");
}

std::string IStarf95Name(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLEISTARF95, Istarf95Exists(db, number, false), "Description");
}

std::string Isat95Name(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLEISAT95, Isat95Exists(db, number, false), "Description");
}

std::string Isat2008Name(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLEISAT2008, Isat2008Exists(db, number, false), "Description");
}

std::string IscedName(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLEISCED, IscedExists(db, number, false), "Description");
}

std::string RSK104Name(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLERSK104CODES, RSK104Exists(db, number, false), "Description");
}

std::string RSK408Name(TzvDefaultDatabase& db, const std::string& number) {
  // Both arguments go through RSK408Table, so without a table class this raises, where an unknown
  // code merely gives ''.
  return LookupText(RSK408Exists(db, number, false), RSK408Table(db), "Description");
}

std::string CurrencyName(TzvDefaultDatabase& db, const std::string& number) {
  return PublicLookupsText(db, IDTABLECURRENCYHEADS, CurrencyExists(db, number, false), "Description");
}

// ---- the rows of the view-id table

namespace {

// Each row pairs a view id with the function that describes a value shown under it. The last row
// has no name function here and passes its id on to xNameOfTable, so the id in the lambda has to
// stay equal to the id of the row.
constexpr TzvViewIdLookup kPublicLookupsRows[] = {
    {12032, ZV_DESCRIBE(PostCodeName)},
    {12033, ZV_DESCRIBE(CountryName)},
    {12038, ZV_DESCRIBE(RSK104Name)},
    {12042, ZV_DESCRIBE(BankName)},
    {12043, ZV_DESCRIBE(CountyName)},
    {12046, ZV_DESCRIBE(CurrencyName)},
    {12052, ZV_DESCRIBE(IStarf95Name)},
    {12053, ZV_DESCRIBE(Isat95Name)},
    {12090, ZV_DESCRIBE(RSK408Name)},
    {12091, ZV_DESCRIBE(IscedName)},
    {12100, ZV_DESCRIBE(BankTransactionKeyDescription)},
    {12112, ZV_DESCRIBE(Isat2008Name)},
    {12069, [](const TzvViewIdRequest& r) { return xNameOfTable(r.Db, 12069, r.Value); }},
};

}  // namespace

// A const at namespace scope is private to its source file by default; extern gives the list
// external linkage so that other sources can refer to it.
extern const TzvViewIdLookupList kPublicViewIdLookups{"PUBLIC", kPublicLookupsRows};

}  // namespace zv
