// TBDOCzvDataService: the data side of received e-documents on the default database (zv_db). It
// keeps the UBL message ledger (a head per message, its text in pieces), answers the importers'
// questions (does the vendor, invoice or mapping exist, where does a document go), keeps the
// receivers' profile identifiers and the invoice line mappings, and imports received invoices and
// credit notes into the purchase-invoice journal, telling the vendor's approvers. Tables are the
// database's shared objects and are left positioned (some ranged) by each call. Used on the thread
// that owns zv_db.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "edocs/bdocs_documents.h"

namespace zv {

class TzvDefaultDatabase;
class TzvUserNotifier;

// One ledger row as it travels between the service and its callers.
struct TUBLMessageLedgerModel {
  std::string FXmlStr, FBuyer;
  int32_t FMessageAction = 0, FMessageStatus = 0;
  std::string FMessageId, FSourcePartyInfo, FDestinationPartyInfo, FService, FReferenceNo, FReferenceInformation;
  std::string FComputerName, FMACAddress, FEANNumber, FTerminalName;
  int32_t FTransfer = 0, FMessageProcessStatus = 0, FMessageRecordID = 0;
  bool FHasAttachment = false;
  int32_t FMessageDestination = 0, FValidationStatus = 0;
  std::string FDocumentReferenceNumber;

  // The access point's words for an action ("SubmitInvoice" ... "SubmitDocument") and a status
  // ("Received" ... "Not set"), exact, case included; an unknown word changes nothing.
  void SetMessageAction(const std::string& action);
  void SetMessageStatus(const std::string& status);
};

// One row of a receiver's profile identifiers.
struct TProfileIdentifierModel {
  double FCreatedDate = 0, FModifiedDate = 0;
  std::string FTransactionIdentifier, FTransactionGroupIdentifier, FCustomerNumber;
  std::vector<int32_t> FSupportedGroups;
  int32_t FBDocType = 0;  // 0 unknown, 1 NESUBL, 2 CENBII, 3 OIOUBL

  // The identifier before the first "##" (all of it without one), and the part after it up to
  // any further "##" ('' without one).
  std::string GetProfileIdentifier() const;
  std::string GetCustomizationIdentifier() const;
  // Fills FSupportedGroups with those of invoice, credit, debit and order whose text the group is.
  void SetSupportedGroups();
  // A copy of the row's values, without groups and with type 0.
  TProfileIdentifierModel CopyOfRow() const;
};

// One invoice line mapping row.
struct TInvoiceLineMapping {
  std::string FVendorNumber, FVendorItemCode;
  int32_t FInvoiceType = 0, FMapToInvoiceType = 0;
  std::string FMapToAccount, FMapToDescription, FMapToReference, FMapToDim1, FMapToDim2, FMapToDim3;
  int32_t FRecordId = 0;
  std::string FMapToPOjType;
};

class TBDOCzvDataService {
public:
  // On the default database (zv_db), or on the one given (it must outlive the service).
  TBDOCzvDataService();
  explicit TBDOCzvDataService(TzvDefaultDatabase& db);
  ~TBDOCzvDataService();
  TBDOCzvDataService(const TBDOCzvDataService&) = delete;
  TBDOCzvDataService& operator=(const TBDOCzvDataService&) = delete;

  // Event log of received messages (module 7); type 1 attention, 2 error.
  void Log(const std::string& logMessage, int32_t messageType, int32_t linkId, const std::string& linkToId);
  void StartTransaction();
  void Commit();
  void Rollback();
  // The company's debug switch (control number 24613) is 1.
  bool DebugMode();
  // The company-extra row's UBLUseTestWebService; false without the row.
  bool UseTestService();

  // ---- Receivers' profile identifiers ----
  // Stores the identifier for the customer and group unless that exact pair is there; one
  // transaction, rolled back and raised again on failure.
  void InsertTransactionIdentifier(const std::string& theCustomerNumber, const std::string& theTransactionIdentifier,
                                   const std::string& transactionGroupIdentifier);
  // The customer's rows created at or after the date, in index order; empty when none.
  std::vector<TProfileIdentifierModel> GetCompanyIdentifiers(const std::string& theCustomerNumber,
                                                            double theCreatedDate);
  // The profile to send the group to the customer by: rows of the last day (all with
  // ignoreTimeToLive), chosen by the patterns' order; none (nullptr) when no row fits.
  std::unique_ptr<TProfileIdentifierModel> GetPreferredProfileIdentifier(const std::string& theCustomerNumber,
                                                                         int32_t theTransactionGroupIdentifier,
                                                                         bool ignoreTimeToLive);
  // Deletes the customer's rows of the group (case ignored) and those without group; one
  // transaction.
  void DeleteIdentifiersByCustomer(const std::string& theCustomerNumber, double theCreatedDate,
                                   const std::string& transactionGroupIdentifier);

  // ---- Plain lookups (none raises for a missing key) ----
  bool CustomerExists(const std::string& customerNumber);
  bool VendorExists(const std::string& vendorNumber);
  bool BDocAPInvoiceExists(const std::string& vendorNumber, const std::string& invoiceNumber);
  int32_t GetInvoiceRecId(const std::string& vendorNumber, const std::string& invoiceNumber);
  int32_t GetPostedInvoiceRecId(const std::string& vendorNumber, const std::string& invoiceNumber);
  // The goods receipt typed from the vendor's invoice: open (else posted) and posted only; its
  // RecordId, 0 when there is none.
  bool BDocPOJournalInvoiceExists(const std::string& vendorNumber, const std::string& invoiceNumber);
  int32_t GetPOJournalInvoiceRecId(const std::string& vendorNumber, const std::string& invoiceNumber);
  int32_t GetPOJournalPostedInvoiceRecId(const std::string& vendorNumber, const std::string& invoiceNumber);
  bool VendorInvoiceExists(const std::string& vendorNumber);
  bool VendorInvoiceWithItemExists(const std::string& vendorNumber, const std::string& vendorItemCode);
  bool VendorItemCodeExists(const std::string& vendorNumber, const std::string& vendorItemCode);
  // The item-vendor row's RecordId of the vendor's item code; -1 when there is none.
  int32_t VendorItemCodeRecordId(const std::string& vendorNumber, const std::string& vendorItemCode);
  // The sales order with that order number (the buyer's) and order date, its RecordId (0 when
  // missing). The customer is not part of the key.
  bool BDOCOrderExists(const std::string& customerNumber, const std::string& orderNumber, double orderDate);
  int32_t GetSOOrderRecId(const std::string& customerNumber, const std::string& orderNumber, double orderDate);
  // Whether every line's seller's item id is an item code; false at the first that is not (its
  // code in notExistItemCode) and for an order without lines.
  bool BDocSOOrderReadyForInsert(const IzvBDocsOrder& theBDocOrder, std::string& notExistItemCode);
  // The buyer id as a customer number: its first ten characters when they are a legal identity
  // number and one of the company's two settings for this (empty by default), else the id.
  std::string GetCustomerFromCustomId(const std::string& customerId);

  // ---- Invoice line mappings ----
  bool InvoiceLineMappingExists(const std::string& vendorNumber, const std::string& vendorItemCode);
  bool InvoiceLineMappingExists(int32_t destinationType, const std::string& vendorNumber,
                                const std::string& vendorItemCode);
  // The row of that exact key; none (nullptr) when missing.
  std::unique_ptr<TInvoiceLineMapping> GetInvoiceLineMapping(int32_t destinationType, const std::string& vendorNumber,
                                                             const std::string& vendorItemCode);
  // Edits the row of the key, or inserts it, with the values given.
  void InsertInvoiceLineMapping(int32_t destinationType, const std::string& vendorNumber,
                                const std::string& vendorItemCode, const std::string& vendorItemDescription,
                                const std::string& mapToAccount, const std::string& mapToDescription,
                                const std::string& mapToReference, const std::string& mapToDim1,
                                const std::string& mapToDim2, const std::string& mapToDim3,
                                const std::string& mapToPOjType);
  bool DeleteInvoiceLineMapping(int32_t destinationType, const std::string& vendorNumber,
                                const std::string& vendorItemCode);

  // ---- The message ledger ----
  // Records the message, its trimmed text in pieces of 2000 characters; returns the head's
  // RecordId. One transaction: on failure nothing stays and "Villa kom þegar reynt var skrá UBL
  // skeyti: %s" is raised.
  int32_t AddToMessageLedger(const TUBLMessageLedgerModel& messageLedgerInfo);
  void UpdateMessageLedgerStatus(const std::string& theMessageId, int32_t theMessageStatus);
  void UpdateMessageLedgerAttachmentFlag(const std::string& theMessageId, bool hasAttachment);
  void UpdateMessageLedgerAttachmentFlag(int32_t theMsgLedgerRecId, bool hasAttachment);
  void UpdateMessageLedgerValidationStatus(int32_t theMsgLedgerRecId, int32_t theValidationStatus);
  bool MessageHasAttachment(int32_t theMsgLedgerRecId);
  bool MessageExistsInLedger(const std::string& theMessageId);
  bool MessageExistsInLedger(int32_t ledgerRecId);
  // The lowest RecordId with that MessageId; 0 when none.
  int32_t GetMessageLedgerRecId(const std::string& theMessageId);
  std::string GetMessageLedgerMessageId(int32_t ledgerRecId);
  std::string GetMessageLedgerDocFromRecId(int32_t ledgerRecId);
  // Sets the process status; "received" also sets the destination back to unknown.
  bool ChangeMessageProcessStatus(int32_t messageRecordId, int32_t newStatus);
  bool ChangeMessageDestination(int32_t messageRecordId, int32_t newDestination);
  bool SetMessageDestination(int32_t theMsgLedgerRecId, int32_t newDestination);
  // The messages still to be processed, in RecordId order; the list is the caller's.
  std::vector<TUBLMessageLedgerModel> GetUnprosessedMessages();
  bool HasUnprosessedMessages(int32_t documentType);
  // The ledger row with its text; none (nullptr) when missing.
  std::unique_ptr<TUBLMessageLedgerModel> GetMessage(int32_t messageRecordId);
  // Stores the file name as a memo of the ledger row (misc id 400).
  void LinkAttachementToInvoice(const std::string& theFileName, int32_t theRecId);
  // The addresses of the document's external references; flags the message with that id.
  std::vector<std::string> GetAttachementExternalReferences(const IzvBDocsInvoice& theBDocInvoice,
                                                            const std::string& theMessageId);
  // Flags the message (its ledger id) when the document embeds a document; writes no file.
  void GetAttachmentsEmbedded(const IzvBDocsInvoice& theBDocInvoice, int32_t theMessageLedgerRecId);

  // ---- Received invoices and credit notes into the purchase-invoice journal ----
  // Where the document goes: the message's destination when set, the purchase orders when its
  // order reference names an open one of the vendor, else by the line mappings.
  int32_t GetInvoiceDestination(const IzvBDocsInvoice& theBDocInvoice, int32_t messageLedgerRecId);
  int32_t GetInvoiceDestination(const IzvBDocsCreditNote& theBDocInvoice, int32_t messageLedgerRecId);
  // Whether every line can be placed in the destination.
  bool BDocInvoiceReadyForInsert(const IzvBDocsInvoice& theBDocInvoice, int32_t destinationType);
  bool BDocInvoiceReadyForInsert(const IzvBDocsCreditNote& theBDocInvoice, int32_t destinationType);
  // Writes the document as one journal head, its merged lines and a breakdown row per received
  // line, in one transaction; any failure rolls everything back and is raised again. The invoice
  // also copies the message's file links and tells the vendor's approvers.
  void InsertBDocAPInvoice(const IzvBDocsInvoice& theBDocInvoice, int32_t theMessageLedgerRecId);
  void InsertBDocAPCreditNote(const IzvBDocsCreditNote& theBDocCreditNote, int32_t theMessageLedgerRecId);
  // ---- Received invoices and credit notes into goods receipts ----
  // Writes the document as one goods receipt of origin 4 (the message's ledger row), a line per
  // document line filled as a user types it (the vendor's item code, unit, quantity, list price,
  // discount and net price), all in one transaction on the service's database. A vendor the
  // company does not have, a document or line the reader refuses or a line that fails raises and
  // leaves nothing.
  void InsertBDocPOJInvoice(const IzvBDocsInvoice& theBDocInvoice, int32_t theMessageLedgerRecId);
  void InsertBDocPOJCreditNote(const IzvBDocsCreditNote& theBDocCreditNote, int32_t theMessageLedgerRecId);
  // ---- Received orders into sales orders ----
  // Writes the order as one sales order (a back order of origin 15, pointing at the message's
  // ledger row) with a line per order line, in one transaction. The buyer must be a customer,
  // by its identifier or through GetCustomerFromCustomId, and every line's item must exist; else
  // "Error inserting salesorder, customer with id : %s does not exist." or "... item with id : %s
  // does not exist." is raised and nothing is kept, as for any other failure.
  void InsertBDocOrder(const IzvBDocsOrder& theBDocOrder, int32_t theMessageLedgerRecId);

  // Does nothing: breakdown rows are written by the imports.
  void CreateAPInvoiceBreakDown(int32_t apInvoiceRecId) { (void)apInvoiceRecId; }
  // The department of the vendor's posting group; '' without one.
  std::string GetDim1ByVendorLedgerCode(const std::string& vendorNumber);

private:
  TzvDefaultDatabase& fDb;
  // Approval notifiers by vendor: each vendor's approvers are its own.
  std::vector<std::pair<std::string, std::unique_ptr<TzvUserNotifier>>> fNotifiers;

  int32_t GetInvoiceDestination(const std::string& vendorNumber, const std::string& orderReference,
                                int32_t messageLedgerRecId);
  void NotifyApprovers(const std::string& vendorNumber, int32_t headRecordId, double received);
  template <class Document>
  int32_t WriteHead(const Document& document, int32_t ledgerRecId, bool creditNote);
};

// The document made from the received message `ledgerRecId`, as a refusal names it ("invoice
// R-2026-0041 of 5501012039"): a purchase invoice, a goods receipt or a sales order, open or
// posted, whose origin is the message; empty when none is. Fills the message ledger's delete guard.
std::string BDocMessageDocument(TzvDefaultDatabase& db, int32_t ledgerRecId);

// Holds the received message `ledgerRecId` (none when 0 or less) to the end of the open transaction
// that makes a document of it: the message's delete takes the same lock before it looks for such a
// document, so either it finds the document committed or the import finds the message gone, which
// is refused in words.
void HoldMessageOfDocument(TzvDefaultDatabase& db, int32_t ledgerRecId);

}  // namespace zv
