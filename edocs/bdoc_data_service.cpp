/*
 * Keeps the database side of electronic document exchange: which document profiles a customer
 * accepts, how a vendor's invoice lines map to accounts, and a ledger of messages. A ledger
 * message is one head row plus numbered text lines holding its XML. The methods mostly work on
 * table objects shared through fDb, so a lookup moves the cursor that other code using the same
 * table sees, and index and range have to be set again before a search. Multi-step writes run in a
 * transaction that is rolled back unless the end is reached. Two free functions at the end connect
 * a ledger message with the invoice, receipt or order made from it.
 */
#include "edocs/bdoc_data_service.h"
#include "edocs/ubl_reader.h"
#include "vocabulary/received_document_texts.h"

#include <algorithm>
#include <array>
#include <limits>

#include "edocs/user_notifier.h"
#include "engine/record_manager_call.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zip_memo_list.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/ascii_text.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "foundation/xml_writing.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/system_lookups.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_invoice_services.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "engine/other_user_refusals.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/memo_services.h"
#include "tables/po/po_journal_head.h"
#include "tables/so/so_head.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Memos that belong to a ledger message are filed under this number together with the head table's
// id, so changing it would cut existing memos off from their messages.
constexpr int32_t kLedgerMemoMiscId = 400;
constexpr int32_t kMaxMessageMB = 25977;  // "UBL-MAXMESSAGEMB", 32 when not set
constexpr const char* kNoItem = "<NO ITEM>";
// The two organisation numbers whose orders name the buyer by a longer id; company settings.
constexpr const char* kCustomIdOrganisation1 = "BDOC-CUSTOMIDORGANISATION1";
constexpr const char* kCustomIdOrganisation2 = "BDOC-CUSTOMIDORGANISATION2";

// The position in this list is the number stored in MessageAction, so entries may be appended but
// not reordered: "SubmitInvoice" is 0 and "SubmitOrder" is 6.
constexpr std::array<const char*, 9> kActions = {"SubmitInvoice",   "CorrectWithCredit", "CorrectWithDebit",
                                                 "DisputeInvoice",  "SubmitStatement",   "SubmitCatalogue",
                                                 "SubmitOrder",     "SubmitUtilityStatement", "SubmitDocument"};
// As with the actions, the position is the stored number: "Received" is 0, "Failed" is 3 and "Not
// set" is 7.
constexpr std::array<const char*, 8> kStatuses = {"Received", "Delivered",          "Processed", "Failed",
                                                  "Pending delivery", "Pending processing", "Logged", "Not set"};


// Both sides are lowered as ASCII, so letters outside ASCII have to match exactly. An empty part
// is found in any text.
bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
  return AsciiLower(text).find(AsciiLower(part)) != std::string::npos;
}

// Both helpers read the row the table stands on at that moment, so the caller must have found or
// stepped to a row first.
std::string Str(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsString(); }
int32_t Int(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsInteger(); }

// Runs an update that raises its own text around any failure.
template <class F>
void Updating(const char* failure, int32_t textNumber, F&& work) {
  // The failure text takes the caught error's own text in its %s, and the caught exception is
  // passed along so that its status can follow the new one. Exceptions not derived from
  // std::exception go through unchanged.
  try {
    work();
  } catch (const std::exception& e) {
    RaiseWithStatusOf(e, zvFormatString(failure, {UserTextOf(e)}, textNumber));
  }
}

// Expects h to stand on the wanted head row. The XML is not on the head, so it is fetched last
// through the record id that was read first.
void ReadModel(TzvDefaultDatabase& db, TzvTable& h, TUBLMessageLedgerModel& m) {
  m.FMessageRecordID = Int(h, "RecordId");
  m.FMessageAction = Int(h, "MessageAction");
  m.FMessageStatus = Int(h, "MessageStatus");
  m.FMessageId = Str(h, "MessageId");
  m.FSourcePartyInfo = Str(h, "SourcePartyInfo");
  m.FDestinationPartyInfo = Str(h, "DestinationPartyInfo");
  m.FService = Str(h, "Service");
  m.FReferenceNo = Str(h, "ReferenceNo");
  m.FReferenceInformation = Str(h, "ReferenceInformation");
  m.FComputerName = Str(h, "ComputerName");
  m.FMACAddress = Str(h, "MACAddress");
  m.FEANNumber = Str(h, "EANNumber");
  m.FTerminalName = Str(h, "TerminalName");
  m.FTransfer = Int(h, "Transfer");
  m.FMessageProcessStatus = Int(h, "MessageProcessStatus");
  m.FMessageDestination = Int(h, "MessageDestination");
  m.FValidationStatus = Int(h, "ValidationStatus");
  m.FXmlStr = GetGeUBLXMLInvoice(db, m.FMessageRecordID);
}

}  // namespace

// ---- Models ----

void TUBLMessageLedgerModel::SetMessageAction(const std::string& action) {
  // The comparison is exact, including case. A name that is not in the list leaves FMessageAction
  // as it was, with no error.
  for (size_t i = 0; i < kActions.size(); ++i)
    if (action == kActions[i]) FMessageAction = static_cast<int32_t>(i);
}

void TUBLMessageLedgerModel::SetMessageStatus(const std::string& status) {
  // An unknown status name likewise leaves the earlier value in place.
  for (size_t i = 0; i < kStatuses.size(); ++i)
    if (status == kStatuses[i]) FMessageStatus = static_cast<int32_t>(i);
}

// The identifier is a chain of parts joined by "##". From "urn:a##urn:b##2.1" this takes "urn:a";
// without a "##" find gives npos and the whole text is returned.
std::string TProfileIdentifierModel::GetProfileIdentifier() const {
  return FTransactionIdentifier.substr(0, FTransactionIdentifier.find("##"));
}

std::string TProfileIdentifierModel::GetCustomizationIdentifier() const {
  const size_t at = FTransactionIdentifier.find("##");
  // Without a separator there is no second part. The check must come before at + 2, because npos +
  // 2 would wrap round to 1 and return a piece of the first part.
  if (at == std::string::npos) return {};
  const std::string rest = FTransactionIdentifier.substr(at + 2);
  // Cuts at the next "##" when there is one: for "urn:a##urn:b##2.1" rest is "urn:b##2.1" and the
  // result "urn:b". With only one separator all of rest is returned.
  return rest.substr(0, rest.find("##"));
}

void TProfileIdentifierModel::SetSupportedGroups() {
  // Compares the row's group text with the text of these combo values, letter case included.
  // Matches are appended and the list is not cleared first, so a second call on one object would
  // add them again.
  for (int32_t group : {0, 1, 2, 6})
    if (FTransactionGroupIdentifier == GetComboValuesByKey(kComboKeyGeUnimazeTransGroups, group))
      FSupportedGroups.push_back(group);
}

// Carries over the stored columns alone. FSupportedGroups and FBDocType stay at their defaults,
// and GetPreferredProfileIdentifier sets the latter on the copy.
TProfileIdentifierModel TProfileIdentifierModel::CopyOfRow() const {
  TProfileIdentifierModel copy;
  copy.FCreatedDate = FCreatedDate;
  copy.FModifiedDate = FModifiedDate;
  copy.FTransactionIdentifier = FTransactionIdentifier;
  copy.FTransactionGroupIdentifier = FTransactionGroupIdentifier;
  copy.FCustomerNumber = FCustomerNumber;
  return copy;
}

// ---- Service ----

TBDOCzvDataService::TBDOCzvDataService() : fDb(zv_db()) {}
TBDOCzvDataService::TBDOCzvDataService(TzvDefaultDatabase& db) : fDb(db) {}
TBDOCzvDataService::~TBDOCzvDataService() = default;

void TBDOCzvDataService::Log(const std::string& logMessage, int32_t messageType, int32_t linkId,
                             const std::string& linkToId) {
  // The zv:: prefix is needed: inside the class the plain name would find this member instead of
  // the free function. The last argument is fixed at 0.
  zv::Log(fDb, logMessage, _cbzvLogUBLMessages, messageType, linkId, linkToId, 0);
}

void TBDOCzvDataService::StartTransaction() { fDb.StartTransaction(); }
void TBDOCzvDataService::Commit() { fDb.Commit(); }
void TBDOCzvDataService::Rollback() { fDb.Rollback(); }
bool TBDOCzvDataService::DebugMode() { return fDb.GetGeCtrlNumber(setting::kDebugMode) == 1; }

bool TBDOCzvDataService::UseTestService() {
  // A company without an extra row uses the normal service. The lookup also leaves the shared
  // table on the company's row, which the next line reads, so nothing may move that table in
  // between.
  if (!GeCompanyExtraExists(fDb, fDb.Company(), false)) return false;
  return fDb.SharedTable(IDTABLEGECOMPANYEXTRA).FieldByNameZv("UBLUseTestWebService")->AsBoolean();
}

// ---- Profiles ----

std::vector<TProfileIdentifierModel> TBDOCzvDataService::GetCompanyIdentifiers(const std::string& theCustomerNumber,
                                                                               double theCreatedDate) {
  // Reads the customer's rows created at or after theCreatedDate. InsertTransactionIdentifier
  // passes 0 so that age does not matter, while GetPreferredProfileIdentifier passes a recent
  // limit.
  std::vector<TProfileIdentifierModel> list;
  TzvTable& t = fDb.SharedTable(IDTABLEGEPROFILEIDENTIFIERS);
  t.SetIndexNumber(_TTableGeProfileIdentifiers::kByCustomerNumber);
  // Equal lower and upper bounds confine the loop to this one customer. The range is still set on
  // the shared table when the method returns, so later users of the table have to cancel it.
  t.SetRange({Variant(theCustomerNumber)}, {Variant(theCustomerNumber)});
  for (t.First(); !t.Eof(); t.Next()) {
    const double created = t.FieldByNameZv("RecordCreated")->AsDateTime();
    if (created < theCreatedDate) continue;
    TProfileIdentifierModel m;
    m.FCreatedDate = created;
    m.FModifiedDate = t.FieldByNameZv("RecordModified")->AsDateTime();
    m.FTransactionIdentifier = Str(t, "TransactionIdentifier");
    m.FTransactionGroupIdentifier = Str(t, "TransactionIdentifier2");
    m.FCustomerNumber = Str(t, "CustomerNumber");
    // Must follow the assignment of FTransactionGroupIdentifier, since the supported groups are
    // worked out from it.
    m.SetSupportedGroups();
    list.push_back(std::move(m));
  }
  return list;
}

void TBDOCzvDataService::InsertTransactionIdentifier(const std::string& theCustomerNumber,
                                                     const std::string& theTransactionIdentifier,
                                                     const std::string& transactionGroupIdentifier) {
  // A row counts as the same profile when both the identifier and the group match exactly. It is a
  // lambda because the question is asked twice, before and after the hold is taken.
  auto stored = [&] {
    for (const TProfileIdentifierModel& m : GetCompanyIdentifiers(theCustomerNumber, 0))
      if (m.FTransactionIdentifier == theTransactionIdentifier &&
          m.FTransactionGroupIdentifier == transactionGroupIdentifier)
        return true;
    return false;
  };
  // The usual case ends here without a transaction or a hold.
  if (stored()) return;
  TzvTable& t = fDb.SharedTable(IDTABLEGEPROFILEIDENTIFIERS);
  fDb.StartTransaction();
  TzvTableState undo;
  // Runs on each way out until KeepChanges is called. A half-filled insert is cancelled before the
  // rollback, so that the shared table does not stay in insert state for its next user.
  undo.OnExit([&] {
    if (t.State() != dsBrowse) t.Cancel();
    fDb.Rollback();
  });
  // Looked for again under a hold of the row's values: two processes storing one profile at once
  // would otherwise both find it missing and store it twice.
  const TKeyValueHold hold(t, theCustomerNumber + "\x1F" + theTransactionIdentifier + "\x1F" +
                                  transactionGroupIdentifier);
  if (stored()) {
    // Another process stored the profile in the meantime. Nothing was written, but the transaction
    // still has to be ended, and KeepChanges stops the exit handler from rolling back after that.
    fDb.Commit();
    undo.KeepChanges();
    return;
  }
  // stored() left the table ranged on the customer index, so the range is dropped and the index
  // changed before the insert.
  t.CancelRange();
  t.SetIndexNumber(_TTableGeProfileIdentifiers::kByRecordId);
  t.Insert();
  t.FieldByNameZv("CustomerNumber")->SetAsString(theCustomerNumber);
  t.FieldByNameZv("TransactionIdentifier")->SetAsString(theTransactionIdentifier);
  t.FieldByNameZv("TransactionIdentifier2")->SetAsString(transactionGroupIdentifier);
  t.Post();
  fDb.Commit();
  undo.KeepChanges();
}

// Picks the profile to send with by the order of kPatterns, not by the order or age of the rows.
// Null means that no row is young enough, or that none fits both the group and a pattern.
std::unique_ptr<TProfileIdentifierModel> TBDOCzvDataService::GetPreferredProfileIdentifier(
    const std::string& theCustomerNumber, int32_t theTransactionGroupIdentifier, bool ignoreTimeToLive) {
  const std::string group =
      AsciiLower(GetComboValuesByKey(kComboKeyGeUnimazeTransGroups, theTransactionGroupIdentifier));
  // Dates are counted in days, so 1.0 is 24 hours: a row created 30 hours ago is passed over, one
  // created 20 hours ago is used. With ignoreTimeToLive the limit is 0 and age no longer counts.
  const double limit = ignoreTimeToLive ? 0 : LocalNow() - 1.0;
  const std::vector<TProfileIdentifierModel> rows = GetCompanyIdentifiers(theCustomerNumber, limit);
  if (rows.empty()) return nullptr;
  static constexpr std::array<const char*, 6> kPatterns = {"oioubl",       "bii06:ver1.0", "bii05:ver1.0",
                                                           "bii04:ver1.0", "profile5",     "profile4"};
  // One slot for each pattern, pointing into rows, which is const and lives to the end of the
  // method, so the pointers stay valid.
  std::array<const TProfileIdentifierModel*, 6> match{};
  for (const TProfileIdentifierModel& row : rows) {
    if (AsciiLower(row.FTransactionGroupIdentifier) != group) continue;
    // The first row to fit a pattern keeps the slot, and one row may fill several slots. The
    // patterns are in lower case, but ContainsIgnoringCase lowers both sides anyway.
    for (size_t p = 0; p < kPatterns.size(); ++p)
      if (match[p] == nullptr && ContainsIgnoringCase(row.FTransactionIdentifier, kPatterns[p])) match[p] = &row;
  }
  // Only a Danish receiver, its country code written in lower case, is sent that profile.
  const bool danish = ARCustomerCountryCode(fDb, theCustomerNumber) == "dk";
  // Runs parallel to kPatterns, so the two must be changed together: "oioubl" gives type 3, the
  // three "bii" patterns 2, and "profile5" and "profile4" 1.
  static constexpr std::array<int32_t, 6> kTypes = {3, 2, 2, 2, 1, 1};
  // Starting at 1 skips "oioubl". With rows matching "bii04:ver1.0" and "profile5", slots 3 and 4
  // are filled; the loop stops at 3 and returns type 2. A Danish customer who also has an "oioubl"
  // row gets that one with type 3.
  for (size_t p = danish ? 0 : 1; p < kPatterns.size(); ++p) {
    if (match[p] == nullptr) continue;
    // A copy is returned because match points into rows, which is destroyed on return.
    auto result = std::make_unique<TProfileIdentifierModel>(match[p]->CopyOfRow());
    result->FBDocType = kTypes[p];
    return result;
  }
  return nullptr;
}

void TBDOCzvDataService::DeleteIdentifiersByCustomer(const std::string& theCustomerNumber, double theCreatedDate,
                                                     const std::string& transactionGroupIdentifier) {
  (void)theCreatedDate;  // every row of the customer is visited
  TzvTable& t = fDb.SharedTable(IDTABLEGEPROFILEIDENTIFIERS);
  fDb.StartTransaction();
  TzvTableState undo;
  // An error halfway through the loop brings back the rows already deleted, so the customer's
  // identifiers go as a set or not at all.
  undo.OnExit([&] { fDb.Rollback(); });
  t.SetIndexNumber(_TTableGeProfileIdentifiers::kByCustomerNumber);
  t.SetRange({Variant(theCustomerNumber)}, {Variant(theCustomerNumber)});
  t.First();
  // Delete leaves the cursor on the row after the deleted one, so Next is called only when a row
  // is kept. Calling it after a delete as well would jump over a row.
  while (!t.Eof()) {
    const std::string group = Str(t, "TransactionIdentifier2");
    // The group is compared without regard to ASCII case. Rows with no group text are removed too,
    // whichever group was asked for.
    if (AsciiLower(group) == AsciiLower(transactionGroupIdentifier) || _BOff_(group).empty())
      t.Delete();
    else
      t.Next();
  }
  // Takes the customer range off the shared table again.
  t.CancelRange();
  fDb.Commit();
  undo.KeepChanges();
}

// ---- Lookups ----

bool TBDOCzvDataService::CustomerExists(const std::string& customerNumber) {
  // The zv:: prefix reaches the free function; without it the call would look among this class's
  // own members.
  return zv::CustomerExists(fDb, customerNumber, false);
}

bool TBDOCzvDataService::VendorExists(const std::string& vendorNumber) {
  return zv::VendorExists(fDb, vendorNumber, false);
}

// Searches the open purchase invoices and returns 0 when there is none. Posted ones are in another
// table, which GetPostedInvoiceRecId searches.
int32_t TBDOCzvDataService::GetInvoiceRecId(const std::string& vendorNumber, const std::string& invoiceNumber) {
  TzvTable& t = fDb.SharedTable(IDTABLEAPINVOICEHEAD);
  t.SetIndexNumber(_TTableAPInvoiceHead::kByVendorInvoiceNumber);
  return t.Findkey({Variant(vendorNumber), Variant(invoiceNumber)}) ? Int(t, "RecordId") : 0;
}

int32_t TBDOCzvDataService::GetPostedInvoiceRecId(const std::string& vendorNumber, const std::string& invoiceNumber) {
  TzvTable& t = fDb.SharedTable(IDTABLEAPPOSTEDINVOICEHEAD);
  t.SetIndexNumber(_TTableAPInvoicePostedHead::kByVendorInvoiceNumber);
  return t.Findkey({Variant(vendorNumber), Variant(invoiceNumber)}) ? Int(t, "RecordId") : 0;
}

// A receipt typed from the invoice keeps the vendor and the invoice number on its head (index 1 of
// the open and the posted receipts): a posted receipt's RecordId is the HeadId of its lines.
int32_t TBDOCzvDataService::GetPOJournalInvoiceRecId(const std::string& vendorNumber,
                                                    const std::string& invoiceNumber) {
  TzvTable& t = fDb.SharedTable(IDTABLEPOJHEAD);
  t.SetIndexNumber(_TTablePOrderJournalHead::kByVendorInvoice);
  // Open receipts are tried first and posted ones after that. The id returned does not tell which
  // table it came from, so a caller that needs to know has to ask GetPOJournalPostedInvoiceRecId
  // itself.
  if (t.Findkey({Variant(vendorNumber), Variant(invoiceNumber)})) return Int(t, "RecordId");
  return GetPOJournalPostedInvoiceRecId(vendorNumber, invoiceNumber);
}

int32_t TBDOCzvDataService::GetPOJournalPostedInvoiceRecId(const std::string& vendorNumber,
                                                          const std::string& invoiceNumber) {
  TzvTable& t = fDb.SharedTable(IDTABLEPOPOSTEDJHEAD);
  t.SetIndexNumber(_TTablePPostedOrderJournalHead::kByVendorInvoice);
  return t.Findkey({Variant(vendorNumber), Variant(invoiceNumber)}) ? Int(t, "RecordId") : 0;
}

bool TBDOCzvDataService::BDocPOJournalInvoiceExists(const std::string& vendorNumber, const std::string& invoiceNumber) {
  // One call is enough here, as GetPOJournalInvoiceRecId goes on to the posted receipts by itself.
  return GetPOJournalInvoiceRecId(vendorNumber, invoiceNumber) > 0;
}

bool TBDOCzvDataService::BDocAPInvoiceExists(const std::string& vendorNumber, const std::string& invoiceNumber) {
  // Here both tables have to be asked, because GetInvoiceRecId sees the open invoices alone.
  return GetInvoiceRecId(vendorNumber, invoiceNumber) > 0 || GetPostedInvoiceRecId(vendorNumber, invoiceNumber) > 0;
}

bool TBDOCzvDataService::VendorInvoiceExists(const std::string& vendorNumber) {
  TzvTable& t = fDb.SharedTable(IDTABLEAPINVOICELINEBREAKDOWN);
  t.SetIndexNumber(_TTableAPInvoiceLineBreakdown::kByVendorNumberVendorItemCode);
  // Gives only the first part of the two-part index, so any item code of the vendor falls within
  // the range. One row is enough for the answer.
  t.SetRange({Variant(vendorNumber)}, {Variant(vendorNumber)});
  t.First();
  return !t.Eof();
}

bool TBDOCzvDataService::VendorInvoiceWithItemExists(const std::string& vendorNumber,
                                                     const std::string& vendorItemCode) {
  TzvTable& t = fDb.SharedTable(IDTABLEAPINVOICELINEBREAKDOWN);
  t.SetIndexNumber(_TTableAPInvoiceLineBreakdown::kByVendorNumberVendorItemCode);
  // Both parts of the key are fixed, so the range holds only lines with exactly this vendor and
  // item code.
  t.SetRange({Variant(vendorNumber), Variant(vendorItemCode)}, {Variant(vendorNumber), Variant(vendorItemCode)});
  t.First();
  return !t.Eof();
}

bool TBDOCzvDataService::VendorItemCodeExists(const std::string& vendorNumber, const std::string& vendorItemCode) {
  return zv::VendorItemCodeExists(fDb, vendorNumber, vendorItemCode, "", false);
}

int32_t TBDOCzvDataService::VendorItemCodeRecordId(const std::string& vendorNumber,
                                                   const std::string& vendorItemCode) {
  // A missing code gives -1 here, unlike the 0 of the invoice and order lookups.
  if (!VendorItemCodeExists(vendorNumber, vendorItemCode)) return -1;
  // Reads the row on which the lookup just made left the shared table. Another use of that table
  // between the two statements would return the id of a different row.
  return Int(fDb.SharedTable(IDTABLEINITEMVENDOR), "RecordId");
}

bool TBDOCzvDataService::BDOCOrderExists(const std::string& customerNumber, const std::string& orderNumber,
                                         double orderDate) {
  return GetSOOrderRecId(customerNumber, orderNumber, orderDate) != 0;
}

int32_t TBDOCzvDataService::GetSOOrderRecId(const std::string& customerNumber, const std::string& orderNumber,
                                            double orderDate) {
  (void)customerNumber;  // the buyer's order number and date find the order
  // Where no class is registered for the sales order table the answer is "not found" rather than
  // an error.
  if (GetzvTableClassFromId(IDTABLESOHEAD) == nullptr) return 0;
  TzvTable& heads = fDb.SharedTable(IDTABLESOHEAD);
  heads.CancelRange();
  heads.SetIndexNumber(_TTableSoHead::kBySalesTypeCustomerOrderNoInvoiceDate);
  // The key starts with the sales type _cbSOBackOrder, so an order of another type is not found
  // even when number and date agree. The date must be in the packed form the index stores.
  if (!heads.Findkey({Variant(_cbSOBackOrder), Variant(orderNumber),
                      Variant(static_cast<int32_t>(DateToPervasiveDate(orderDate)))}))
    return 0;
  return heads.FieldByNameZv("RecordId")->AsInteger();
}

// False with an empty notExistItemCode normally means an order without lines. Otherwise the text
// names the first line's code that is not in the item table; later lines are not looked at.
bool TBDOCzvDataService::BDocSOOrderReadyForInsert(const IzvBDocsOrder& theBDocOrder, std::string& notExistItemCode) {
  notExistItemCode.clear();
  if (theBDocOrder.GetLineCount() == 0) return false;
  for (int i = 0; i < theBDocOrder.GetLineCount(); ++i) {
    const std::string code = theBDocOrder.GetLine(i).GetSellersItemID();
    if (!ItemCodeExists(fDb, code, false)) {
      notExistItemCode = code;
      return false;
    }
  }
  return true;
}

// Shortens a longer buyer id to its leading organisation number, but just for the two
// organisations named in the settings. If a setting holds X, the id "X-15" becomes X; the same
// form from another organisation comes back whole.
std::string TBDOCzvDataService::GetCustomerFromCustomId(const std::string& customerId) {
  const std::string head = Utf8Cut(_BOff_(customerId), 10);
  // Too short an id, or a start that is not a valid identity number, is returned exactly as given,
  // without the trimming done for the test.
  if (head.size() < 10 || !LegalPersonalIdNumber(head)) return customerId;
  for (const char* key : {kCustomIdOrganisation1, kCustomIdOrganisation2}) {
    const std::string organisation = _BOff_(fDb.GetGeCtrlStringEx(key));
    // An unset key is passed over, so the second setting works even when the first is empty.
    if (!organisation.empty() && organisation == head) return head;
  }
  return customerId;
}

// ---- Line mappings ----

bool TBDOCzvDataService::InvoiceLineMappingExists(const std::string& vendorNumber,
                                                  const std::string& vendorItemCode) {
  return APInvoiceLineMappingExists(fDb, vendorNumber, vendorItemCode);
}

bool TBDOCzvDataService::InvoiceLineMappingExists(int32_t destinationType, const std::string& vendorNumber,
                                                  const std::string& vendorItemCode) {
  return APInvoiceLineMappingExists(fDb, destinationType, vendorNumber, vendorItemCode);
}

std::unique_ptr<TInvoiceLineMapping> TBDOCzvDataService::GetInvoiceLineMapping(int32_t destinationType,
                                                                               const std::string& vendorNumber,
                                                                               const std::string& vendorItemCode) {
  TzvTable& t = fDb.SharedTable(IDTABLEAPINVOICELINEMAPPING);
  t.CancelRange();
  t.SetIndexNumber(_TTableAPInvoiceLineMapping::kByDestinationTypeVendorItemCodeVendorNumber);
  // The index order is destination type, item code, vendor, which differs from the parameter
  // order. Swapping the last two would compile, both being strings, and simply find nothing.
  if (!t.Findkey({Variant(destinationType), Variant(vendorItemCode), Variant(vendorNumber)})) return nullptr;
  auto m = std::make_unique<TInvoiceLineMapping>();
  m->FVendorNumber = Str(t, "VendorNumber");
  m->FVendorItemCode = Str(t, "VendorItemCode");
  m->FInvoiceType = Int(t, "InvoiceType");
  m->FMapToInvoiceType = Int(t, "MapToInvoiceType");
  m->FMapToAccount = Str(t, "MapToAccount");
  m->FMapToDescription = Str(t, "MapToDescription");
  m->FMapToReference = Str(t, "MapToReference");
  m->FMapToDim1 = Str(t, "MapToDim1");
  m->FMapToDim2 = Str(t, "MapToDim2");
  m->FMapToDim3 = Str(t, "MapToDim3");
  m->FRecordId = Int(t, "RecordId");
  m->FMapToPOjType = Str(t, "MapToPOjType");
  return m;
}

// Inserts the mapping or overwrites the one already stored under the same destination type, vendor
// and item code. Each description, account and dimension is replaced, so an empty argument clears
// the stored value.
void TBDOCzvDataService::InsertInvoiceLineMapping(int32_t destinationType, const std::string& vendorNumber,
                                                  const std::string& vendorItemCode,
                                                  const std::string& vendorItemDescription,
                                                  const std::string& mapToAccount, const std::string& mapToDescription,
                                                  const std::string& mapToReference, const std::string& mapToDim1,
                                                  const std::string& mapToDim2, const std::string& mapToDim3,
                                                  const std::string& mapToPOjType) {
  TzvTable& t = fDb.SharedTable(IDTABLEAPINVOICELINEMAPPING);
  fDb.StartTransaction();
  TzvTableState undo;
  undo.OnExit([&] {
    if (t.State() != dsBrowse) t.Cancel();
    fDb.Rollback();
  });
  // Found or made under a hold of the mapping, as every writer of one takes it: two processes
  // storing one mapping at once would otherwise both miss it and make it twice.
  const TKeyValueHold hold(t, InvoiceLineMappingHoldValue(destinationType, vendorNumber, vendorItemCode));
  t.CancelRange();
  t.SetIndexNumber(_TTableAPInvoiceLineMapping::kByDestinationTypeVendorItemCodeVendorNumber);
  // The search must come after the hold is taken, otherwise its result could be out of date by the
  // time the row is written.
  if (t.Findkey({Variant(destinationType), Variant(vendorItemCode), Variant(vendorNumber)})) {
    t.Edit();
  } else {
    t.Insert();
    // The key fields are set on a new row only; a row that was found already has these values.
    t.FieldByNameZv("DestinationType")->SetAsInteger(destinationType);
    t.FieldByNameZv("VendorNumber")->SetAsString(vendorNumber);
    t.FieldByNameZv("VendorItemCode")->SetAsString(vendorItemCode);
  }
  t.FieldByNameZv("VendorItemDescription")->SetAsString(vendorItemDescription);
  t.FieldByNameZv("MapToAccount")->SetAsString(mapToAccount);
  t.FieldByNameZv("MapToDescription")->SetAsString(mapToDescription);
  t.FieldByNameZv("MapToReference")->SetAsString(mapToReference);
  t.FieldByNameZv("MapToDim1")->SetAsString(mapToDim1);
  t.FieldByNameZv("MapToDim2")->SetAsString(mapToDim2);
  t.FieldByNameZv("MapToDim3")->SetAsString(mapToDim3);
  t.FieldByNameZv("MapToPOjType")->SetAsString(mapToPOjType);
  t.Post();
  fDb.Commit();
  undo.KeepChanges();
}

// Returns false when there is no such mapping, which is not an error. It opens no transaction of
// its own.
bool TBDOCzvDataService::DeleteInvoiceLineMapping(int32_t destinationType, const std::string& vendorNumber,
                                                  const std::string& vendorItemCode) {
  TzvTable& t = fDb.SharedTable(IDTABLEAPINVOICELINEMAPPING);
  t.CancelRange();
  t.SetIndexNumber(_TTableAPInvoiceLineMapping::kByDestinationTypeVendorItemCodeVendorNumber);
  if (!t.Findkey({Variant(destinationType), Variant(vendorItemCode), Variant(vendorNumber)})) return false;
  t.Delete();
  return true;
}

// ---- Message ledger ----

int32_t TBDOCzvDataService::AddToMessageLedger(const TUBLMessageLedgerModel& m) {
  // Refused before the text is copied or split: a message is stored in many pieces, each a row.
  const int64_t limit = static_cast<int64_t>(std::max(fDb.GetGeCtrlNumber(kMaxMessageMB), 1)) << 20;
  if (static_cast<int64_t>(m.FXmlStr.size()) > limit)
    throw Exception(zvFormatString("Villa kom þegar reynt var skrá UBL skeyti: %s",
                                   {Format(received_document_texts::kMessageTooLarge,
                                   {static_cast<int64_t>(m.FXmlStr.size()), limit >> 20})},
                                   3043184));
  TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
  TzvTable& l = fDb.SharedTable(IDTABLEGEUBLLINES);
  // Head and lines are written in one transaction, so a message never remains with some of its
  // pieces missing. The size check above throws before this point and needs no rollback.
  fDb.StartTransaction();
  try {
    h.Insert();
    h.FieldByNameZv("MessageAction")->SetAsInteger(m.FMessageAction);
    h.FieldByNameZv("MessageStatus")->SetAsInteger(m.FMessageStatus);
    h.FieldByNameZv("MessageId")->SetAsString(m.FMessageId);
    h.FieldByNameZv("SourcePartyInfo")->SetAsString(m.FSourcePartyInfo);
    h.FieldByNameZv("DestinationPartyInfo")->SetAsString(m.FDestinationPartyInfo);
    h.FieldByNameZv("Service")->SetAsString(m.FService);
    h.FieldByNameZv("ReferenceNo")->SetAsString(m.FReferenceNo);
    h.FieldByNameZv("ReferenceInformation")->SetAsString(m.FReferenceInformation);
    h.FieldByNameZv("ComputerName")->SetAsString(m.FComputerName);
    h.FieldByNameZv("MACAddress")->SetAsString(m.FMACAddress);
    h.FieldByNameZv("EANNumber")->SetAsString(m.FEANNumber);
    h.FieldByNameZv("TerminalName")->SetAsString(m.FTerminalName);
    h.FieldByNameZv("Transfer")->SetAsInteger(m.FTransfer);
    h.FieldByNameZv("MessageProcessStatus")->SetAsInteger(m.FMessageProcessStatus);
    h.FieldByNameZv("HasAttachment")->SetAsBoolean(m.FHasAttachment);
    h.FieldByNameZv("MessageDestination")->SetAsInteger(m.FMessageDestination);
    h.FieldByNameZv("ValidationStatus")->SetAsInteger(m.FValidationStatus);
    h.FieldByNameZv("DocumentReferenceNumber")->SetAsString(m.FDocumentReferenceNumber);
    h.Post();
    // The id is not set here but read back after Post. It ties the lines to their head and is also
    // the return value.
    const int32_t recordId = Int(h, "RecordId");
    TZipMemoList pieces;
    // Trimmed of blanks and line ends on both sides, as the text is compared when read back, and
    // of a UTF-8 byte-order mark: kept, it would stand before the XML declaration as a character
    // reference that other XML readers refuse.
    std::string_view xml = m.FXmlStr;
    // Done before the blanks are trimmed, as the mark is not among the trimmed characters and
    // would hide blanks behind it. A mark, a line end, "<a/>" and a line end become "\n<a/>\n";
    // first is then 1, the last kept position 4, and the 4 characters "<a/>" remain.
    if (xml.substr(0, 3) == "\xEF\xBB\xBF") xml.remove_prefix(3);
    const size_t first = xml.find_first_not_of(" \t\r\n");
    const std::string text =
        first == std::string::npos ? std::string()
                                   : std::string(xml.substr(first, xml.find_last_not_of(" \t\r\n") - first + 1));
    // In the record's code page: an ISO-8859-1 text read as its letters (its bytes alone are no
    // UTF-8 the record can take), a letter outside the code page as its character reference.
    if (!text.empty()) pieces.Add(Win1252XmlText(UblTextAsUtf8(text)));
    for (int i = 0; i < pieces.Count(); ++i) {
      l.Insert();
      l.FieldByNameZv("HeadId")->SetAsInteger(recordId);
      // Numbered from 1 in the order of the text, so the pieces can be joined again in sequence.
      l.FieldByNameZv("SequenceNumber")->SetAsInteger(i + 1);
      l.FieldByNameZv("MessageType")->SetAsInteger(m.FMessageAction);
      l.FieldByNameZv("TheMemo")->SetAsString(pieces.Items(i));
      l.Post();
    }
    fDb.Commit();
    return recordId;
  } catch (const std::exception& e) {
    // A row still being inserted is cancelled before the rollback, because both tables are shared
    // and would otherwise remain in insert state.
    if (h.State() != dsBrowse) h.Cancel();
    if (l.State() != dsBrowse) l.Cancel();
    fDb.Rollback();
    RaiseWithStatusOf(e, zvFormatString("Villa kom þegar reynt var skrá UBL skeyti: %s", {UserTextOf(e)}, 3043184));
  }
}

namespace {

bool FindById(TzvTable& h, int32_t recordId) {
  // The table is shared, so a range left by an earlier user could hide the row. It is dropped
  // before the index is chosen.
  h.CancelRange();
  h.SetIndexNumber(_TTableGeUBLHead::kByRecordId);
  return h.Findkey({Variant(recordId)});
}

bool FindByMessageId(TzvTable& h, const std::string& messageId) {
  h.CancelRange();
  h.SetIndexNumber(_TTableGeUBLHead::kByMessageId);
  return h.Findkey({Variant(messageId)});
}

template <class V>
void SetField(TzvTable& h, const char* field, V value) {
  h.Edit();
  TzvTableState undo;
  // If the write or Post fails, the edit is cancelled and the exception goes on to the caller,
  // leaving the shared table out of edit state.
  undo.OnExit([&] { h.Cancel(); });
  if constexpr (std::is_same_v<V, bool>)
    h.FieldByNameZv(field)->SetAsBoolean(value);
  else
    h.FieldByNameZv(field)->SetAsInteger(value);
  h.Post();
  undo.KeepChanges();
}

}  // namespace

void TBDOCzvDataService::UpdateMessageLedgerStatus(const std::string& theMessageId, int32_t theMessageStatus) {
  Updating("Villa kom þegar reynt var að uppfæra stöðu á UBL skeyti: %s", 3043183, [&] {
    TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
    // An unknown id is passed over silently. Where several rows share a message id, just the one
    // found is changed.
    if (FindByMessageId(h, theMessageId)) SetField(h, "MessageStatus", theMessageStatus);
  });
}

void TBDOCzvDataService::UpdateMessageLedgerAttachmentFlag(const std::string& theMessageId, bool hasAttachment) {
  Updating("Villa kom þegar reynt var að uppfæra rofa vegna viðhengi á UBL skeyti: %s", 3043181, [&] {
    TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
    if (FindByMessageId(h, theMessageId)) SetField(h, "HasAttachment", hasAttachment);
  });
}

void TBDOCzvDataService::UpdateMessageLedgerAttachmentFlag(int32_t theMsgLedgerRecId, bool hasAttachment) {
  // The text is the same as in the overload by message id; the different text number tells the two
  // apart.
  Updating("Villa kom þegar reynt var að uppfæra rofa vegna viðhengi á UBL skeyti: %s", 3043182, [&] {
    TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
    if (FindById(h, theMsgLedgerRecId)) SetField(h, "HasAttachment", hasAttachment);
  });
}

void TBDOCzvDataService::UpdateMessageLedgerValidationStatus(int32_t theMsgLedgerRecId, int32_t theValidationStatus) {
  Updating("Villa kom þegar reynt var að uppfæra rofa vegna villustöðu á UBL skeyti: %s", 3045184, [&] {
    TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
    if (FindById(h, theMsgLedgerRecId)) SetField(h, "ValidationStatus", theValidationStatus);
  });
}

bool TBDOCzvDataService::MessageHasAttachment(int32_t theMsgLedgerRecId) {
  // Declared outside the lambda because Updating returns nothing. It stays false when the message
  // is not found.
  bool has = false;
  Updating("Villa kom þegar reynt var að athuga hvort UBL skeyti innihaldi viðhengi: %s", 3043180, [&] {
    TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
    has = FindById(h, theMsgLedgerRecId) && h.FieldByNameZv("HasAttachment")->AsBoolean();
  });
  return has;
}

bool TBDOCzvDataService::MessageExistsInLedger(const std::string& theMessageId) {
  return FindByMessageId(fDb.SharedTable(IDTABLEGEUBLHEAD), theMessageId);
}

bool TBDOCzvDataService::MessageExistsInLedger(int32_t ledgerRecId) {
  return FindById(fDb.SharedTable(IDTABLEGEUBLHEAD), ledgerRecId);
}

int32_t TBDOCzvDataService::GetMessageLedgerRecId(const std::string& theMessageId) {
  // The MessageId index keeps duplicates in insertion order, so its first row is the lowest id.
  TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
  // The stored text is compared again after the index hit, so a row whose id the index treats as
  // equal but which differs in its letters gives 0. MessageExistsInLedger does not make this
  // comparison.
  return FindByMessageId(h, theMessageId) && Str(h, "MessageId") == theMessageId ? Int(h, "RecordId") : 0;
}

std::string TBDOCzvDataService::GetMessageLedgerMessageId(int32_t ledgerRecId) {
  return GetGeUBLMessageId(fDb, ledgerRecId);
}

std::string TBDOCzvDataService::GetMessageLedgerDocFromRecId(int32_t ledgerRecId) {
  return GetGeUBLXMLInvoice(fDb, ledgerRecId);
}

bool TBDOCzvDataService::ChangeMessageProcessStatus(int32_t messageRecordId, int32_t newStatus) {
  return ChangeGeUBLMessageProcessStatus(fDb, messageRecordId, newStatus);
}

bool TBDOCzvDataService::ChangeMessageDestination(int32_t messageRecordId, int32_t newDestination) {
  TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
  // An unknown record id is reported as false, while a failed write raises its error without the
  // added text that Updating gives.
  if (!FindById(h, messageRecordId)) return false;
  SetField(h, "MessageDestination", newDestination);
  return true;
}

bool TBDOCzvDataService::SetMessageDestination(int32_t theMsgLedgerRecId, int32_t newDestination) {
  return ChangeMessageDestination(theMsgLedgerRecId, newDestination);
}

std::vector<TUBLMessageLedgerModel> TBDOCzvDataService::GetUnprosessedMessages() {
  std::vector<TUBLMessageLedgerModel> list;
  TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
  h.CancelRange();
  h.SetIndexNumber(_TTableGeUBLHead::kByRecordId);
  // The ids are gathered first because GetMessage searches the same shared table and would move
  // the cursor of the loop. Reading the messages inside the loop would make it go on from the
  // wrong row.
  std::vector<int32_t> ids;
  for (h.First(); !h.Eof(); h.Next())
    if (Int(h, "MessageProcessStatus") == _cbUBLMsgStatusReceived) ids.push_back(Int(h, "RecordId"));
  for (int32_t id : ids)
    if (auto m = GetMessage(id)) list.push_back(std::move(*m));
  return list;
}

bool TBDOCzvDataService::HasUnprosessedMessages(int32_t documentType) {
  (void)documentType;  // every kind of document counts
  TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
  h.CancelRange();
  h.SetIndexNumber(_TTableGeUBLHead::kByRecordId);
  // Walks the ledger by record id and stops at the first message still in the received state, so
  // the cost is highest when there is none.
  for (h.First(); !h.Eof(); h.Next())
    if (Int(h, "MessageProcessStatus") == _cbUBLMsgStatusReceived) return true;
  return false;
}

std::unique_ptr<TUBLMessageLedgerModel> TBDOCzvDataService::GetMessage(int32_t messageRecordId) {
  TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
  if (!FindById(h, messageRecordId)) return nullptr;
  auto m = std::make_unique<TUBLMessageLedgerModel>();
  ReadModel(fDb, h, *m);
  return m;
}

void TBDOCzvDataService::LinkAttachementToInvoice(const std::string& theFileName, int32_t theRecId) {
  // The file name is stored as a memo of the head row, under kLedgerMemoMiscId.
  InsertUpdateGeMemo(fDb, IDTABLEGEUBLHEAD, theRecId, kLedgerMemoMiscId, 0, theFileName, 0);
}

// Besides collecting the addresses it marks the message as having an attachment, so it is not a
// pure read. An invoice wrapper that holds nothing gives an empty list and leaves the flag alone.
std::vector<std::string> TBDOCzvDataService::GetAttachementExternalReferences(const IzvBDocsInvoice& theBDocInvoice,
                                                                              const std::string& theMessageId) {
  std::vector<std::string> uris;
  if (!theBDocInvoice) return uris;
  for (int i = 0; i < theBDocInvoice.GetAdditionalDocRefCount(); ++i) {
    const IzvAdditionalDocRef ref = theBDocInvoice.GetAdditionalDocRef(i);
    if (!ref.GetHasExternalReference()) continue;
    uris.push_back(ref.GetURI());
    UpdateMessageLedgerAttachmentFlag(theMessageId, true);
  }
  return uris;
}

// Extracts and returns no document: it sets the attachment flag when the invoice carries an
// embedded one. The flag is never cleared here.
void TBDOCzvDataService::GetAttachmentsEmbedded(const IzvBDocsInvoice& theBDocInvoice,
                                                int32_t theMessageLedgerRecId) {
  if (!theBDocInvoice) return;
  for (int i = 0; i < theBDocInvoice.GetAdditionalDocRefCount(); ++i)
    if (theBDocInvoice.GetAdditionalDocRef(i).GetHasEmbeddedDocument())
      UpdateMessageLedgerAttachmentFlag(theMessageLedgerRecId, true);
}

// Must be called inside a transaction, since the lock on the message row lasts until that
// transaction ends. This keeps the message in place while a document is made from it or changed.
void HoldMessageOfDocument(TzvDefaultDatabase& db, int32_t ledgerRecId) {
  // Zero or a negative id stands for a document with no message behind it, so there is nothing to
  // lock.
  if (ledgerRecId <= 0) return;
  TzvTable& messages = db.SharedTable(IDTABLEGEUBLHEAD);
  TzvTableState state(messages);
  state.Index(_TTableGeUBLHead::kByRecordId);
  messages.CancelRange();
  // The message may have been deleted since its id was read. That is raised as a deletion by
  // another user instead of letting the caller go on with a dangling id.
  if (!FindkeyLockedUntilTransactionEnds(messages, {Variant(ledgerRecId)}))
    RaiseDeletedByAnotherUser(EzvDatabaseError("the received message is gone", rmstatus::InvalidRecordAddress));
}

// Names the document made from a message, or returns an empty text when there is none. With an
// InvoiceOrigin of 1 and an OriginRecordId equal to ledgerRecId, invoice 1001 of vendor V20 gives
// "reikningur 1001 frá V20". The tables are searched in the order of kKinds and the first match is
// returned.
std::string BDocMessageDocument(TzvDefaultDatabase& db, int32_t ledgerRecId) {
  struct TKind {
    int32_t TableId;
    const char *OriginField, *NumberField, *Text;
    int32_t Origin;
  };
  // The origins the imports write: a purchase invoice 1, a goods receipt 4, a sales order 15.
  static constexpr TKind kKinds[] = {
      {IDTABLEAPINVOICEHEAD, "InvoiceOrigin", "InvoiceNumber", "reikningur %s frá %s", 1},
      {IDTABLEAPPOSTEDINVOICEHEAD, "InvoiceOrigin", "InvoiceNumber", "reikningur %s frá %s", 1},
      {IDTABLEPOJHEAD, "POJournalOrigin", "InvoiceNumber", "vörumóttaka %s frá %s", 4},
      {IDTABLEPOPOSTEDJHEAD, "POJournalOrigin", "InvoiceNumber", "vörumóttaka %s frá %s", 4},
      {IDTABLESOHEAD, "Origin", "CustomerOrderNo", "pöntun %s frá %s", 15},
  };
  for (const TKind& kind : kKinds) {
    if (GetzvTableClassFromId(kind.TableId) == nullptr) continue;
    // A table object of its own is opened for the scan, so the shared one keeps its position,
    // index and range.
    std::unique_ptr<TzvTable> heads = db.Factory(GetzvTableClassFromId(kind.TableId));
    heads->Open();
    // A posted copy that does not keep its origin names no message.
    if (heads->FindField(kind.OriginField) == nullptr || heads->FindField("OriginRecordId") == nullptr) continue;
    for (heads->First(); !heads->Eof(); heads->Next()) {
      // Both fields are needed: OriginRecordId alone could be the id of a record of some other
      // origin that happens to have the same number.
      if (heads->FieldByNameZv(kind.OriginField)->AsInteger() != kind.Origin ||
          heads->FieldByNameZv("OriginRecordId")->AsInteger() != ledgerRecId)
        continue;
      // The sales order head names its other party Customer, the four purchase heads Vendor.
      const char* party = kind.TableId == IDTABLESOHEAD ? "Customer" : "Vendor";
      return zvFormatString(kind.Text,
                            {_BOff_(heads->FieldByNameZv(kind.NumberField)->AsString()),
                             _BOff_(heads->FieldByNameZv(party)->AsString())},
                            0);
    }
  }
  return {};
}

}  // namespace zv
