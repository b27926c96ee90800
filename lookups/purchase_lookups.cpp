/*
 * Answers whether purchasing records and customs codes exist, and what some codes are called, by
 * seeking in the database's shared tables. The customs code lists run through one pair of helpers,
 * fed by a constant that ties each table to its caption. Purchase orders and declaration heads
 * first ask the table registry for a class and count as missing without one. The lookups by vendor
 * invoice and by receipt line hold a TzvTableState while they change the table's index or range.
 * Except after the vendor invoice lookup, a record found stays current in its shared table, where
 * the name functions read it, until another lookup there moves it.
 */
#include "lookups/purchase_lookups.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kPurchaseOrder{"Innkaupapöntun", 3021398};
constexpr TzvLookupCaption kCostType{"Tegund vörumóttökulínu", 3018888};
constexpr TzvLookupCaption kJournalOfVendor{"Vörumóttaka lánardrottins - reikningsnúmer", 3018215};
constexpr TzvLookupCaption kJournalNumber{"Vörumóttaka með fastnúmer", 3019482};
constexpr TzvLookupCaption kJournalId{"Vörumóttaka með hausnúmer", 3021397};
constexpr TzvLookupCaption kExportHead{"Tollskýrsluhaus", 3044923};
constexpr TzvLookupCaption kCustMisc{"Tollskrá - aukaupplýsingar", 3044928};
constexpr int kJournalsByVendorInvoice = 1;
constexpr int kJournalsByNumber = 8;
// The same value as kJournalsByNumber, but an index of the line tables and not of the heads, so
// the two may change independently.
constexpr int kLinesByFixedNumber = 8;
// The %s is filled in by PoJournalLineExists. Handed to LookupExists as it stands, the caption
// would reach the message with the placeholder still in it.
constexpr TzvLookupCaption kJournalLine{"%s Vörumóttaka", 3045934};

// Ties a code list's table to its caption, so a further list needs one constant and one thin
// function. CodeExists expects the code on index 1, and CodeDescription expects a field named
// Description.
struct CodeList {
  int32_t TableId;
  TzvLookupCaption Caption;
};
constexpr CodeList kHandlingMethods{IDTABLEAFGREIDSLUMATAR, {"Afgreiðslumáti", 3041650}};
constexpr CodeList kVYKeys{IDTABLEVYLYKLAR, {"VY lykill", 3041651}};
constexpr CodeList kPaymentMethods{IDTABLEGREIDSLUMATAR, {"Greiðslumáti", 3041652}};
constexpr CodeList kImportDuties{IDTABLEADFLUTNINGSGJOLD, {"Aðflutningsgjald", 3041653}};
constexpr CodeList kProcedures{IDTABLECUSTOMSPROCEDURE, {"Tollmeðferð", 3044081}};
constexpr CodeList kPermits{IDTABLELEYFI, {"Tollleyfi", 3044082}};
constexpr CodeList kExportPermits{IDTABLEEXPORTLEYFI, {"Útflutningur-leyfi", 3045433}};
constexpr CodeList kBans{IDTABLEBONN, {"Tollbönn", 3044083}};
constexpr CodeList kEdiErrors{IDTABLEEDIVILLUKODAR, {"Villukóði", 3044924}};
constexpr CodeList kDocumentCodes{IDTABLESKJALAKODAR, {"Skjalakóði", 3044925}};
constexpr CodeList kClearancePlaces{IDTABLETOLLAFGREIDSLUSTADIR, {"Tollafgreiðslustaður", 3044926}};
constexpr CodeList kClearanceKinds{IDTABLECUSTOMSCLEARANCE, {"Tegund Tollafgreiðslu", 3044927}};

bool CodeExists(TzvDefaultDatabase& db, const CodeList& list, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(list.TableId), 1, code, raiseIfNot, list.Caption);
}

std::string CodeDescription(TzvDefaultDatabase& db, const CodeList& list, const std::string& code) {
  // The quiet search moves the shared table to the code's row, and LookupText then reads the field
  // there; a miss gives ''.
  return LookupText(CodeExists(db, list, code, false), db.SharedTable(list.TableId), "Description");
}

TzvTable& CostTypes(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEPOJTYPES); }

// Adapts the request of the view-id table to POjTypesName, which wants only the database and the
// value.
std::string DescribeCostType(const TzvViewIdRequest& r) { return POjTypesName(r.Db, r.Value); }

constexpr TzvViewIdLookup kPurchaseLookupsRows[] = {
    {IDTABLEPOJTYPES, DescribeCostType},
};

}  // namespace

// extern gives the constant external linkage; without it a namespace-scope const would be visible
// in this source only.
extern const TzvViewIdLookupList kPurchaseViewIdLookups{"PO", kPurchaseLookupsRows};

bool PoPurchaseOrderExist(TzvDefaultDatabase& db, const std::string& vendor, int32_t purchaseOrderNumber, bool posted,
                          bool raiseIfNot) {
  const int32_t tableId = posted ? IDTABLEPOPHEAD : IDTABLEPOHEAD;
  const std::string shown = std::to_string(purchaseOrderNumber);
  // Asked before SharedTable, so a missing table class counts as an ordinary miss: false, or the
  // not-exists text with the order number when raiseIfNot is set.
  if (GetzvTableClassFromId(tableId) == nullptr) return MissingKey(kPurchaseOrder, shown, raiseIfNot);
  // The key is vendor and number together, while the message shows only the number, since the
  // second argument list carries no vendor.
  return LookupExists(db.SharedTable(tableId), 1, {Variant(vendor), Variant(purchaseOrderNumber)}, raiseIfNot,
                      kPurchaseOrder, shown);
}

bool POjTypesExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(CostTypes(db), 1, number, raiseIfNot, kCostType);
}

std::string POjTypesName(TzvDefaultDatabase& db, const std::string& number) {
  // The text of a cost type is in GLText, so CodeDescription, which reads Description, cannot
  // serve this list.
  return LookupText(POjTypesExists(db, number, false), CostTypes(db), "GLText");
}

}  // namespace zv

namespace zv {

bool PoJournalExists(TzvDefaultDatabase& db, const std::string& vendor, const std::string& invoiceNumber,
                     int32_t andNotThatRecordId, bool raiseIfNot) {
  TzvTable& heads = db.SharedTable(IDTABLEPOJHEAD);
  bool found = false;
  {
    // Every receipt of the pair is looked at: the one left out may sort before another.
    TzvTableState state(heads);
    state.Index(kJournalsByVendorInvoice);
    // The same key at both ends limits the range to receipts of exactly this vendor and invoice
    // number.
    const std::vector<Variant> key{Variant(vendor), Variant(invoiceNumber)};
    state.Range(key, key);
    // With receipts 12 and 15 in the range and 12 left out, the first row does not count and the
    // second one does. With 0 the first row is enough. Next still runs after a hit, so only the
    // flag is of use afterwards, not the position.
    for (heads.First(); !heads.Eof() && !found; heads.Next())
      found = andNotThatRecordId == 0 || heads.FieldByNameZv("RecordId")->AsInteger() != andNotThatRecordId;
  }
  if (found) return true;
  std::string shown = vendor;
  // Leading blanks of the vendor are dropped for the message only; the search used them as given.
  // Vendor "   501" with invoice "A7" shows as 501 [A7]. A vendor of blanks alone has no first
  // other character, so the whole text is erased.
  shown.erase(0, shown.find_first_not_of(' ') == std::string::npos ? shown.size() : shown.find_first_not_of(' '));
  return MissingKey(kJournalOfVendor, shown + " [" + invoiceNumber + "]", raiseIfNot);
}

bool PoJournalExists(TzvDefaultDatabase& db, int32_t journalFixedNumber, bool posted, bool raiseIfNot) {
  return LookupExists(db.SharedTable(posted ? IDTABLEPOPOSTEDJHEAD : IDTABLEPOJHEAD), kJournalsByNumber,
                      journalFixedNumber, raiseIfNot, kJournalNumber);
}

bool PoJournalIDExists(TzvDefaultDatabase& db, int32_t recordId, bool posted, bool raiseIfNot) {
  // Index 0 takes the record id, where the lookup by receipt number uses index 8.
  return LookupExists(db.SharedTable(posted ? IDTABLEPOPOSTEDJHEAD : IDTABLEPOJHEAD), 0, recordId, raiseIfNot,
                      kJournalId);
}

bool PoJournalLineExists(TzvDefaultDatabase& db, int32_t journalFixedNumber, int32_t lineFixedSeqNumber, bool posted,
                         bool raiseIfNot) {
  TzvTable& lines = db.SharedTable(posted ? IDTABLEPOPOSTEDJLINE : IDTABLEPOJLINE);
  TzvTableState state(lines);
  state.Index(kLinesByFixedNumber);
  if (lines.Findkey({Variant(journalFixedNumber), Variant(lineFixedSeqNumber)})) {
    // On a hit the state object must not put the table back, because callers read the line from
    // the shared table. On a miss this is not reached and the earlier state returns.
    state.KeepChanges();
    return true;
  }
  if (!raiseIfNot) return false;
  const std::string caption = zvFormatString(kJournalLine.Text, {std::string(posted ? "Posted" : "")},
                                             kJournalLine.TextNumber);
  RaiseNotExists({caption.c_str(), 0}, "POJournalFixedNumber: " + std::to_string(journalFixedNumber) +
                                           " LineFixedSeqNumber:" + std::to_string(lineFixedSeqNumber));
}

bool ExportHeadExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The same order as for purchase orders: the registry is asked first, and the shared table only
  // when a class exists.
  if (GetzvTableClassFromId(IDTABLESOEXPORTHEAD) == nullptr) return MissingKey(kExportHead, number, raiseIfNot);
  return LookupExists(db.SharedTable(IDTABLESOEXPORTHEAD), 1, number, raiseIfNot, kExportHead);
}

bool AfgreidslumatiExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return CodeExists(db, kHandlingMethods, number, raiseIfNot);
}
bool VYLykillExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return CodeExists(db, kVYKeys, number, raiseIfNot);
}
bool GreidslumatiExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return CodeExists(db, kPaymentMethods, number, raiseIfNot);
}
bool AdflutningsgjaldExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return CodeExists(db, kImportDuties, number, raiseIfNot);
}
bool CustomsProcedureExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return CodeExists(db, kProcedures, number, raiseIfNot);
}
bool TollLeyfiExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return CodeExists(db, kPermits, code, raiseIfNot);
}
bool ExportLeyfiExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return CodeExists(db, kExportPermits, code, raiseIfNot);
}
bool TollBannExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return CodeExists(db, kBans, code, raiseIfNot);
}
bool EDIVillukodiExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return CodeExists(db, kEdiErrors, code, raiseIfNot);
}
bool SkjalakodiExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return CodeExists(db, kDocumentCodes, code, raiseIfNot);
}
bool TollafgreidslustadurExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return CodeExists(db, kClearancePlaces, code, raiseIfNot);
}
bool CustomsClearanceExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return CodeExists(db, kClearanceKinds, code, raiseIfNot);
}

bool CustMiscItemExists(TzvDefaultDatabase& db, int32_t miscType, const std::string& custNumber,
                        const std::string& custCode, bool raiseIfNot) {
  // All three key parts have to match on index 2, but a miss names only the last one, custCode.
  return LookupExists(db.SharedTable(IDTABLECUSTMISC), 2, {Variant(miscType), Variant(custNumber), Variant(custCode)},
                      raiseIfNot, kCustMisc, custCode);
}

std::string AfgreidslumatarDescription(TzvDefaultDatabase& db, const std::string& number) {
  return CodeDescription(db, kHandlingMethods, number);
}
std::string VYLYKillDescription(TzvDefaultDatabase& db, const std::string& number) {
  return CodeDescription(db, kVYKeys, number);
}
std::string GreidslumatiDescription(TzvDefaultDatabase& db, const std::string& number) {
  return CodeDescription(db, kPaymentMethods, number);
}

}  // namespace zv
