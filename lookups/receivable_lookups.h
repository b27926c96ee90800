// Lookups of the receivables module: the customer file (customers, members and grant
// beneficiaries told apart by RecType), the records hanging on a customer, the reference lists
// of receivables, claims and interest terms, and the few questions put to the sales heads. Each
// seeks through the facade's shared table and leaves it on the record found (also when a record
// kind test turned the hit into a miss). Members with raiseIfNot raise
// '<caption> "<key>" er ekki til.' on a miss; the others never raise for a missing record.
// Engine errors of the seeks pass unchanged. Used on the thread of the database.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// Whether the customer file holds that number (index 1), whatever the record type.
bool CustomerExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The same, counting only customers and customers-and-members (RecType 0 or 1) unless noTypeCheck.
bool ARCustomerExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot,
                      bool noTypeCheck = false);
// A customer-file record by identity number (index 4), any record type.
bool CustomerBySSNumberExists(TzvDefaultDatabase& db, const std::string& ssNumber, bool raiseIfNot);
// A grant beneficiary (RecType 3) of that number.
bool GRBeneficiaryExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The shared customer table standing on the customer; raises when there is none.
TzvTable& CustomerObject(TzvDefaultDatabase& db, const std::string& number);

bool CustomerGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool CustomerLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ARLedgerCodeExists(TzvDefaultDatabase& db, const std::string& custLedgerCode);
// An outside number of a customer; on a miss tried once more with the first 4 characters of the
// import code.
bool ARCustomNumberLinkExists(TzvDefaultDatabase& db, int32_t linkTableId, const std::string& arCustNumber,
                              const std::string& importCode);
bool ARContactExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& number,
                     bool raiseIfNot);
bool ARContactNameExists(TzvDefaultDatabase& db, const std::string& name, bool raiseIfNot);
bool ARItemReceiverExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& number,
                          bool raiseIfNot);
// An item receiver by its EAN location number (index 2).
bool ARItemReceiverExists(TzvDefaultDatabase& db, const std::string& eanNumber, bool raiseIfNot);
bool ARItemReceiverElectrioncCardExists(TzvDefaultDatabase& db, const std::string& cardNumber, bool raiseIfNot);
bool ARReceiverExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& number,
                      bool raiseIfNot);
// Whether the customer has an item receiver; leaves no range behind.
bool ARHasItemReceiver(TzvDefaultDatabase& db, const std::string& customer);
bool ARWorkplaceExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& number,
                       bool raiseIfNot);
bool ARWorkplaceGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ARWorkplaceDivisionExists(TzvDefaultDatabase& db, const std::string& customer, const std::string& workplace,
                               const std::string& number, bool raiseIfNot);
// Tariff codes of imports and exports; the caption is the code field's display label.
bool CustomItemExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool ExportItemExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
// Code lists whose caption is the table's display name.
bool ARPaymentTermsExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ARBankServiceIDExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ARInterestTermExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ARPaymentModesExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ARTermsOfCollectionExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// A dated rate of an interest term starting (index 1) or ending (index 2) on the packed date.
bool ARInterestTermDateFromExists(TzvDefaultDatabase& db, const std::string& code, uint32_t dateFrom,
                                  bool raiseIfNot);
bool ARInterestTermDateToExists(TzvDefaultDatabase& db, const std::string& code, uint32_t dateTo,
                                bool raiseIfNot);
bool ARClaimBatchExists(TzvDefaultDatabase& db, int32_t claimBatchRecordId);
bool ARDeliveryTermsExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ARDeliveryModesExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ARDelivererExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ARPayerGExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// A posted invoice (sales type 0) of the customer with that number.
bool ARInvoiceExists(TzvDefaultDatabase& db, const std::string& customer, int32_t number, bool raiseIfNot);
// The RecordId of an open invoice head of the customer whose Reference is exactly that text, 0
// when none; leaves no range behind.
int32_t ARCustomerUseInvoiceReference(TzvDefaultDatabase& db, const std::string& customer,
                                      const std::string& reference);
// Whether the customer has a posted invoice.
bool ARCustomerHasPostedInvoice(TzvDefaultDatabase& db, const std::string& customer);

// Names and fields: '' when the record is missing (or of another kind where the exists member
// tests the kind).
std::string CustomerName(TzvDefaultDatabase& db, const std::string& number);
std::string CustomerName(TzvDefaultDatabase& db, int32_t recordId);
std::string CustomerNameForSSNumber(TzvDefaultDatabase& db, const std::string& ssNumber);
std::string CustomerNumberFromEAN(TzvDefaultDatabase& db, const std::string& eanNumber);
std::string ARCustomerName(TzvDefaultDatabase& db, const std::string& number);
std::string ARCustomerCountryCode(TzvDefaultDatabase& db, const std::string& number);
std::string ArCustomerGroup(TzvDefaultDatabase& db, const std::string& number);
std::string ArCustomerStatus(TzvDefaultDatabase& db, const std::string& number);
std::string ArCustomerPaymentMode(TzvDefaultDatabase& db, const std::string& number);
std::string GRBeneficiaryName(TzvDefaultDatabase& db, const std::string& number);
std::string CustomerGroupName(TzvDefaultDatabase& db, const std::string& number);
std::string ARLedgerCodesName(TzvDefaultDatabase& db, const std::string& number);
std::string CustomerContactName(TzvDefaultDatabase& db, const std::string& customer, const std::string& number);
std::string ItemReceiverName(TzvDefaultDatabase& db, const std::string& customer, const std::string& number);
std::string WorkplaceName(TzvDefaultDatabase& db, const std::string& customer, const std::string& number);
std::string WorkplaceGroupName(TzvDefaultDatabase& db, const std::string& number);
std::string WorkplaceDivisionName(TzvDefaultDatabase& db, const std::string& customer,
                                  const std::string& workplace, const std::string& number);
std::string CustomItemName(TzvDefaultDatabase& db, const std::string& code);
std::string ARPaymentTermsName(TzvDefaultDatabase& db, const std::string& number);
std::string ARBankServiceIDName(TzvDefaultDatabase& db, const std::string& number);
std::string ARInterestTermName(TzvDefaultDatabase& db, const std::string& number);
std::string ARPaymentModesName(TzvDefaultDatabase& db, const std::string& number);
std::string ARTermsOfCollectionName(TzvDefaultDatabase& db, const std::string& number);
std::string ARClaimBatchNumber(TzvDefaultDatabase& db, int32_t claimBatchRecordId);
std::string ARDeliveryTermsName(TzvDefaultDatabase& db, const std::string& number);
std::string ARDeliveryModesName(TzvDefaultDatabase& db, const std::string& number);
std::string ARDelivererName(TzvDefaultDatabase& db, const std::string& number);
std::string ARPayerGName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
