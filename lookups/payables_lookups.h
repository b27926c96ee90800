// Lookups of the payables module: vendors by identity number, EAN and publisher, vendor groups,
// posting groups and contacts, the vendor's item lists, open and booked purchase invoices and
// their payment lines, vendor transactions, interest terms, the mapping of received e-invoice
// lines, publishers and the two payment settings. Each seeks through the facade's shared table and
// leaves it on the record found. Members with raiseIfNot raise '<caption> "<key>" er ekki til.' on
// a miss; the others never raise for a missing record. Engine errors of the seeks pass unchanged.
// VendorExists and VendorName live with the general lookups. Used on the thread of the database.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

bool VendorBySSNumberExists(TzvDefaultDatabase& db, const std::string& ssNumber, bool raiseIfNot);
// The same seek on index 4 with its own caption.
bool VendorSSNExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool VendorEANExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Whether the publisher exists and names an existing vendor.
bool VendorExistsForPublisher(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool VendorGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool VendorLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool VendorContactExists(TzvDefaultDatabase& db, const std::string& vendor, const std::string& number,
                         bool raiseIfNot);
// Whether the vendor's item list holds the item (or, without an item, any item). The range is
// cancelled afterwards, also after an error; the table stays on the record found.
bool VendorInventoryItemExists(TzvDefaultDatabase& db, const std::string& vendor, const std::string& item,
                               bool raiseIfNot);
bool VendorInventoryItemExists(TzvDefaultDatabase& db, const std::string& vendor, bool raiseIfNot);
// A vendor's item code in the vendors of items: with an item code on index 4, else on index 7.
bool VendorItemCodeExists(TzvDefaultDatabase& db, const std::string& vendor, const std::string& vendorItemCode,
                          const std::string& itemCode, bool raiseIfNot);
// The vendor's row of an item (index 2).
bool VendorItemCodeExistsEx(TzvDefaultDatabase& db, const std::string& vendor, const std::string& itemCode,
                            bool raiseIfNot);
bool APTransactionExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// An open invoice head by RecordId.
bool APInvoiceExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
bool APInvoicePostedExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
bool APInvoicePostedExists(TzvDefaultDatabase& db, const std::string& invoiceNumber, const std::string& vendor,
                           bool raiseIfNot);
// The invoice among the open heads, else among the booked ones; raises only when both miss.
bool APInvoiceExists(TzvDefaultDatabase& db, const std::string& invoiceNumber, const std::string& vendor,
                     bool raiseIfNot);
// Whether the vendor already used the invoice number on that date: an open head other than
// recordId, or any booked head. Leaves its range on the shared head tables.
bool APInvoiceExists(TzvDefaultDatabase& db, const std::string& invoiceNumber, const std::string& vendor,
                     int32_t recordId, uint32_t invoiceDate, bool raiseIfNot);
// Whether another payment line (not headId/sequenceNumber itself) pays the origin. Never raises.
bool APInvoicePaymentLineExists(TzvDefaultDatabase& db, int32_t originType, int32_t originId, int32_t headId,
                                int32_t sequenceNumber);
// Whether a mapping exists for the vendor's item code, or else the vendor's "<NO ITEM>"
// catch-all; the last range stays on the shared mapping table.
bool APInvoiceLineMappingExists(TzvDefaultDatabase& db, int32_t destinationType, const std::string& vendorNumber,
                                const std::string& vendorItemCode);
bool APInvoiceLineMappingExists(TzvDefaultDatabase& db, const std::string& vendorNumber,
                                const std::string& vendorItemCode);
bool APInterestTermExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// A dated rate of a term starting (index 1) or ending (index 2) on the packed date.
bool APInterestTermDateFromExists(TzvDefaultDatabase& db, const std::string& code, uint32_t dateFrom,
                                  bool raiseIfNot);
bool APInterestTermDateToExists(TzvDefaultDatabase& db, const std::string& code, uint32_t dateTo, bool raiseIfNot);
bool APPublisherExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

// The vendor's posting group: the shared posting-group table standing on the group named by the
// vendor's LedgerCode (fields LedgerAccount, LedgerDim1, ...), or nullptr when the vendor or its
// group is missing. The table belongs to the database.
TzvTable* ApLedgerCode(TzvDefaultDatabase& db, const std::string& vendor);
// Whether the account is the collective account (LedgerAccount) of some posting group.
bool IsAPVendorAccount(TzvDefaultDatabase& db, const std::string& account);

// Fields of the record found, '' on a miss.
std::string VendorCustomer(TzvDefaultDatabase& db, const std::string& number);
std::string VendorDefaultExpenceAccount(TzvDefaultDatabase& db, const std::string& vendorNumber);
std::string VendorGroupName(TzvDefaultDatabase& db, const std::string& number);
std::string VendorContactName(TzvDefaultDatabase& db, const std::string& vendor, const std::string& number);
std::string APPublisherName(TzvDefaultDatabase& db, const std::string& number);

// Iceland and setting 24857 is 1.
bool UseAP_IOBSPayments(TzvDefaultDatabase& db);
// Iceland and setting 24857 or 24900 is 1.
bool UseAPNewPayments(TzvDefaultDatabase& db);
// Stores the vendor's line of the item (edits the line there is, else inserts one) through the
// table's post, whose validation and engine errors pass unchanged.
void VendorUpdateInsertItem(TzvDefaultDatabase& db, const std::string& vendor, const std::string& item,
                            const std::string& itemDescription, double listPrice, double taxRate);

}  // namespace zv
