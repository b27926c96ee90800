/*
 * Answers whether payables records exist (vendors and their groups, contacts and items, invoices,
 * interest terms, publishers) and reads single fields from the rows found. The lookups seek in
 * tables shared through the database facade, so the row found stays current there and the field
 * readers depend on that position. They therefore look up first with raiseIfNot false, then read.
 * A later lookup in the same table moves the row, so a value needed afterwards has to be copied
 * first. Apart from these lookups, two functions read payment settings, one writes vendor items,
 * and a list at the end offers name lookups by table id.
 */
#include "lookups/payables_lookups.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

// Each caption pairs the label for a not-exists sentence with its own number. Some share their
// wording yet differ in number, such as 3021373 and 3021374, so merging two of them would change
// the number that a miss passes on.
constexpr TzvLookupCaption kVendor{"Lánardrottinn", 3018200};
constexpr TzvLookupCaption kVendorSSN{"Lánadrottin með kennitölu ", 3021372};
constexpr TzvLookupCaption kVendorEAN{"Lánadrottin með EAN ", 3021371};
constexpr TzvLookupCaption kNoPublisherVendor{"Birgi er ekki tengdur útgefanda.", 3041441};
constexpr TzvLookupCaption kVendorGroup{"Lánardrottnaflokkur", 3037022};
constexpr TzvLookupCaption kPayablesLookupsLedgerCode{"Lánardrottnabókunarflokkur", 3018201};
constexpr TzvLookupCaption kVendorItem{"Vara lánardrottins", 3021373};
constexpr TzvLookupCaption kVendorAnyItem{"Vara lánardrottins", 3021374};
constexpr TzvLookupCaption kItemVendorCode{"Vara lánardrottins", 3018207};
constexpr TzvLookupCaption kTransaction{"Lánardrottnahreyfing", 3040323};
constexpr TzvLookupCaption kInvoiceById{"Lánardrottnareikingur með auðkenni", 3040790};
constexpr TzvLookupCaption kPostedInvoiceById{"Lánardrottnareikingur með auðkenni", 3040791};
constexpr TzvLookupCaption kPayablesLookupsInvoice{"Lánardrottnareikingur", 3040792};
constexpr TzvLookupCaption kPayablesLookupsInterestDateFrom{"vaxtaprósenda til", 3043121};
constexpr TzvLookupCaption kPayablesLookupsInterestDateTo{"vaxtaprósenda til", 3043122};
constexpr TzvLookupCaption kPublisher{"Útgefandi er ekki til.", 3041442};

// Compared as data with the item code of mapping rows, so it must stay identical to the stored
// text or the catch-all rows are no longer found.
constexpr const char* kNoItem = "<NO ITEM>";

TzvTable& PayablesLookupsVendors(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEAPVENDORS); }

// Walks the range on (invoice number, vendor) of a head table: a head of that date counts unless
// it is the head skipped.
bool HeadOfDateInRange(TzvTable& heads, const std::string& invoiceNumber, const std::string& vendor,
                       uint32_t invoiceDate, int32_t skipRecordId) {
  // Index 5 is keyed on invoice number and vendor. The date is not part of the range given below,
  // so the walk has to filter on it.
  heads.SetIndexNumber(5);
  heads.SetRange({Variant(invoiceNumber), Variant(vendor)}, {Variant(invoiceNumber), Variant(vendor)});
  for (heads.First(); !heads.Eof(); heads.Next()) {
    // The field reads as a signed integer while the date is passed unsigned, so the cast lets both
    // sides compare as the same type.
    if (static_cast<uint32_t>(heads.FieldByNameZv("InvoiceDate")->AsInteger()) != invoiceDate) continue;
    // A skipRecordId of 0 skips nothing. With 42, head 42 is passed over, but another head of the
    // same number, vendor and date still gives true.
    if (skipRecordId != 0 && heads.FieldByNameZv("RecordId")->AsInteger() == skipRecordId) continue;
    return true;
  }
  return false;
}

// The range on the item code, else on the vendor's catch-all code; whether the last one holds a row.
bool MappingRange(TzvTable& t, int index, const std::vector<Variant>& prefix, const std::string& vendorNumber,
                  const std::string& vendorItemCode) {
  // The specific code is tried first, so a row for it wins over the catch-all row. With an empty
  // prefix the key is (code, vendor); with a destination type it is (type, code, vendor), and the
  // index passed in must match that order.
  for (const std::string& code : {vendorItemCode, std::string(kNoItem)}) {
    std::vector<Variant> key = prefix;
    key.emplace_back(code);
    key.emplace_back(vendorNumber);
    if (LookupRangeExists(t, index, key, key, true)) return true;
  }
  return false;
}

}  // namespace

// Runs the same search as VendorSSNExists, on vendor index 4; the two differ only in the caption
// used on a miss.
bool VendorBySSNumberExists(TzvDefaultDatabase& db, const std::string& ssNumber, bool raiseIfNot) {
  return LookupExists(PayablesLookupsVendors(db), 4, ssNumber, raiseIfNot, kVendor);
}

bool VendorSSNExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(PayablesLookupsVendors(db), 4, number, raiseIfNot, kVendorSSN);
}

bool VendorEANExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(PayablesLookupsVendors(db), 10, number, raiseIfNot, kVendorEAN);
}

// The publisher has to be found first, because its Vendor field is read from the row that search
// leaves current. Both inner lookups run without raising, so an unknown publisher and a publisher
// without an existing vendor end in the same sentence, quoting the publisher number.
bool VendorExistsForPublisher(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  if (APPublisherExists(db, number, false) &&
      VendorExists(db, db.SharedTable(IDTABLEAPPUBLISHER).FieldByNameZv("Vendor")->AsString(), false))
    return true;
  return MissingKey(kNoPublisherVendor, number, raiseIfNot);
}

bool VendorGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPGROUPS), 1, number, raiseIfNot, kVendorGroup);
}

bool VendorLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPLEDGERCODES), 1, number, raiseIfNot, kPayablesLookupsLedgerCode);
}

// Seeks directly because the label itself carries the vendor: for vendor "100" the default label
// is "Tengiliður birgis [100]", and the contact number is quoted separately.
bool VendorContactExists(TzvDefaultDatabase& db, const std::string& vendor, const std::string& number,
                         bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEAPCONTACTS);
  t.SetIndexNumber(1);
  if (t.Findkey({Variant(vendor), Variant(number)})) return true;
  if (raiseIfNot)
    throw Exception(notexistsText(zvFormatString("Tengiliður birgis [%s]", {vendor}, 3033932), number));
  return false;
}

// VendorUpdateInsertItem edits the row this leaves current, so a hit must keep the shared table on
// it. A miss for vendor "100" and item "A1" is quoted as "100(A1)".
bool VendorInventoryItemExists(TzvDefaultDatabase& db, const std::string& vendor, const std::string& item,
                               bool raiseIfNot) {
  const std::vector<Variant> key{Variant(vendor), Variant(item)};
  if (LookupRangeExists(db.SharedTable(IDTABLEAPVENDORSIN), 2, key, key, false)) return true;
  return MissingKey(kVendorItem, vendor + "(" + item + ")", raiseIfNot);
}

// The key holds the vendor alone, the leading part of the same index 2, so one row for whatever
// item is enough.
bool VendorInventoryItemExists(TzvDefaultDatabase& db, const std::string& vendor, bool raiseIfNot) {
  const std::vector<Variant> key{Variant(vendor)};
  if (LookupRangeExists(db.SharedTable(IDTABLEAPVENDORSIN), 2, key, key, false)) return true;
  return MissingKey(kVendorAnyItem, vendor, raiseIfNot);
}

bool VendorItemCodeExists(TzvDefaultDatabase& db, const std::string& vendor, const std::string& vendorItemCode,
                          const std::string& itemCode, bool raiseIfNot) {
  // The index must fit the number of key parts: vendor and vendor item code use index 7, and
  // adding an item code gives three parts for index 4. A miss quotes only the first two, for
  // example "AB [100]".
  std::vector<Variant> key{Variant(vendor), Variant(vendorItemCode)};
  if (!itemCode.empty()) key.emplace_back(itemCode);
  return LookupExists(db.SharedTable(IDTABLEINITEMVENDOR), itemCode.empty() ? 7 : 4, key, raiseIfNot,
                      kItemVendorCode, vendorItemCode + " [" + vendor + "]");
}

// Seeks by itemCode instead of the vendor's code for the item, hence index 2 with a key of vendor
// and item code.
bool VendorItemCodeExistsEx(TzvDefaultDatabase& db, const std::string& vendor, const std::string& itemCode,
                            bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEINITEMVENDOR), 2, {Variant(vendor), Variant(itemCode)}, raiseIfNot,
                      kItemVendorCode, itemCode + " [" + vendor + "]");
}

bool APTransactionExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPTRANSACTIONS), 0, recordId, raiseIfNot, kTransaction);
}

bool APInvoiceExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPINVOICEHEAD), 0, recordId, raiseIfNot, kInvoiceById);
}

bool APInvoicePostedExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPPOSTEDINVOICEHEAD), 0, recordId, raiseIfNot, kPostedInvoiceById);
}

bool APInvoicePostedExists(TzvDefaultDatabase& db, const std::string& invoiceNumber, const std::string& vendor,
                           bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPPOSTEDINVOICEHEAD), 5, {Variant(invoiceNumber), Variant(vendor)},
                      raiseIfNot, kPayablesLookupsInvoice, invoiceNumber);
}

// The first search never raises, so a miss there still goes on to the posted heads, and only the
// second miss can raise. True does not tell which of the two tables holds the invoice.
bool APInvoiceExists(TzvDefaultDatabase& db, const std::string& invoiceNumber, const std::string& vendor,
                     bool raiseIfNot) {
  const std::vector<Variant> key{Variant(invoiceNumber), Variant(vendor)};
  if (LookupExists(db.SharedTable(IDTABLEAPINVOICEHEAD), 5, key, false, kPayablesLookupsInvoice, invoiceNumber)) return true;
  return APInvoicePostedExists(db, invoiceNumber, vendor, raiseIfNot);
}

// Narrows the number and vendor test to one date: the same number from the same vendor on another
// date is a miss. recordId belongs to the unposted head table, so it is not used against the
// posted one, where 0 is passed instead.
bool APInvoiceExists(TzvDefaultDatabase& db, const std::string& invoiceNumber, const std::string& vendor,
                     int32_t recordId, uint32_t invoiceDate, bool raiseIfNot) {
  // The head being edited is no duplicate of itself; a booked head always is.
  if (HeadOfDateInRange(db.SharedTable(IDTABLEAPINVOICEHEAD), invoiceNumber, vendor, invoiceDate, recordId) ||
      HeadOfDateInRange(db.SharedTable(IDTABLEAPPOSTEDINVOICEHEAD), invoiceNumber, vendor, invoiceDate, 0))
    return true;
  return MissingKey(kPayablesLookupsInvoice, invoiceNumber, raiseIfNot);
}

bool APInvoicePaymentLineExists(TzvDefaultDatabase& db, int32_t originType, int32_t originId, int32_t headId,
                                int32_t sequenceNumber) {
  TzvTable& t = db.SharedTable(IDTABLEAPINVOICEPAYLINE);
  t.SetIndexNumber(6);
  if (!t.Findkey({Variant(originType), Variant(originId)})) return false;
  return !(t.FieldByNameZv("HeadId")->AsInteger() == headId &&
           t.FieldByNameZv("SequenceNumber")->AsInteger() == sequenceNumber);
}

bool APInvoiceLineMappingExists(TzvDefaultDatabase& db, int32_t destinationType, const std::string& vendorNumber,
                                const std::string& vendorItemCode) {
  return MappingRange(db.SharedTable(IDTABLEAPINVOICELINEMAPPING), 4, {Variant(destinationType)}, vendorNumber,
                      vendorItemCode);
}

bool APInvoiceLineMappingExists(TzvDefaultDatabase& db, const std::string& vendorNumber,
                                const std::string& vendorItemCode) {
  return MappingRange(db.SharedTable(IDTABLEAPINVOICELINEMAPPING), 1, {}, vendorNumber, vendorItemCode);
}

// Takes its label from the table's own display name rather than from a caption constant.
bool APInterestTermExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEAPINTERESTTERM);
  t.SetIndexNumber(1);
  if (t.Findkey({Variant(number)})) return true;
  if (raiseIfNot) throw Exception(notexistsText(t.DisplayName(), number));
  return false;
}

// The key holds the start date itself, so this asks for a row that begins on that date, not for
// the period that covers it. APInterestTermDateToExists does the same for the end date on index 2.
bool APInterestTermDateFromExists(TzvDefaultDatabase& db, const std::string& code, uint32_t dateFrom,
                                  bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPINTERESTTERMDATE), 1,
                      {Variant(code), Variant(static_cast<int32_t>(dateFrom))}, raiseIfNot, kPayablesLookupsInterestDateFrom, code);
}

bool APInterestTermDateToExists(TzvDefaultDatabase& db, const std::string& code, uint32_t dateTo, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPINTERESTTERMDATE), 2,
                      {Variant(code), Variant(static_cast<int32_t>(dateTo))}, raiseIfNot, kPayablesLookupsInterestDateTo, code);
}

bool APPublisherExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEAPPUBLISHER), 1, number, raiseIfNot, kPublisher);
}

// Goes from vendor to ledger code and returns the shared ledger code table positioned on that row,
// or nullptr when either is missing. The caller does not own the table and should read from it
// before another search, such as IsAPVendorAccount, moves it.
TzvTable* ApLedgerCode(TzvDefaultDatabase& db, const std::string& vendor) {
  if (!VendorExists(db, vendor, false)) return nullptr;
  const std::string code = PayablesLookupsVendors(db).FieldByNameZv("LedgerCode")->AsString();
  if (!VendorLedgerCodeExists(db, code, false)) return nullptr;
  return &db.SharedTable(IDTABLEAPLEDGERCODES);
}

// Walks the ledger codes one by one, since the account is not the key of index 1. This moves the
// shared table, which ends on the matching row or past the last one.
bool IsAPVendorAccount(TzvDefaultDatabase& db, const std::string& account) {
  TzvTable& groups = db.SharedTable(IDTABLEAPLEDGERCODES);
  groups.SetIndexNumber(1);
  for (groups.First(); !groups.Eof(); groups.Next())
    if (StringMin(groups.FieldByNameZv("LedgerAccount")->AsString(), account) == 0) return true;
  return false;
}

// Both arguments are evaluated before LookupText runs, in whichever order, so the vendor search is
// already done when the field is read. The other readers below work the same way.
std::string VendorCustomer(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(VendorExists(db, number, false), PayablesLookupsVendors(db), "Customer");
}

std::string VendorDefaultExpenceAccount(TzvDefaultDatabase& db, const std::string& vendorNumber) {
  return LookupText(VendorExists(db, vendorNumber, false), PayablesLookupsVendors(db), "ExpenceAccount");
}

std::string VendorGroupName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(VendorGroupExists(db, number, false), db.SharedTable(IDTABLEAPGROUPS), "Description");
}

std::string VendorContactName(TzvDefaultDatabase& db, const std::string& vendor, const std::string& number) {
  return LookupText(VendorContactExists(db, vendor, number, false), db.SharedTable(IDTABLEAPCONTACTS), "Name");
}

std::string APPublisherName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(APPublisherExists(db, number, false), db.SharedTable(IDTABLEAPPUBLISHER), "Description");
}

namespace {

constexpr int32_t kIobsUseApPaymentSystem = 24857;        // "IOBS-USEAPPAYMENTSYSTEM"
constexpr int32_t kIobsUseTextFileForPayments = 24900;    // "IOBSUSETEXTFILEFORPAYMENTS"

}  // namespace

bool UseAP_IOBSPayments(TzvDefaultDatabase& db) {
  return db.SystemCountryIsIceLand() && db.GetGeCtrlNumber(kIobsUseApPaymentSystem) == 1;
}

// Accepts either setting, so it is true whenever UseAP_IOBSPayments is. Outside Iceland the
// country test stops the expression before a setting is read.
bool UseAPNewPayments(TzvDefaultDatabase& db) {
  return db.SystemCountryIsIceLand() &&
         (db.GetGeCtrlNumber(kIobsUseApPaymentSystem) == 1 || db.GetGeCtrlNumber(kIobsUseTextFileForPayments) == 1);
}

// Updates the vendor's item row or adds it. The existence test also positions the table for Edit,
// so no other search in it may come between; the key fields are written only for a new row.
void VendorUpdateInsertItem(TzvDefaultDatabase& db, const std::string& vendor, const std::string& item,
                            const std::string& itemDescription, double listPrice, double taxRate) {
  TzvTable& t = db.SharedTable(IDTABLEAPVENDORSIN);
  if (VendorInventoryItemExists(db, vendor, item, false)) {
    t.Edit();
  } else {
    t.Insert();
    t.FieldByNameZv("Vendor")->SetAsString(vendor);
    t.FieldByNameZv("ItemCode")->SetAsString(item);
  }
  t.FieldByNameZv("ItemDescription")->SetAsString(itemDescription);
  t.FieldByNameZv("ItemListPrice")->SetAsFloat(listPrice);
  t.FieldByNameZv("ItemTaxRate")->SetAsFloat(taxRate);
  TzvTableState undo;
  // If Post throws, KeepChanges is not reached and Cancel drops the pending edit, so the shared
  // table is not left in edit or insert state for its next user.
  undo.OnExit([&] { t.Cancel(); });
  t.Post();
  undo.KeepChanges();
}

namespace {

// Ties a table id to the function that gives a record's name; a further payables table needs its
// own row here.
constexpr TzvViewIdLookup kPayablesLookupsRows[] = {
    {IDTABLEAPVENDORS, ZV_DESCRIBE(VendorName)},
    {IDTABLEAPGROUPS, ZV_DESCRIBE(VendorGroupName)},
};

}  // namespace

// A const object at namespace scope has internal linkage by default; extern makes this list
// visible to other translation units.
extern const TzvViewIdLookupList kPayablesViewIdLookups{"AP", kPayablesLookupsRows};

}  // namespace zv
