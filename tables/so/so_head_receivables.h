// What a posted sales invoice hands to receivables: the sales head's fields mapped into the
// customer-ledger transaction (its own, the payer's, a payment's), the giro and its line, the bank
// claim and its line, and the EDI out log entry. Each mapping fills a record object that the
// caller has made current in its own table in insert state, and the caller posts it; the record
// stamps are the head's. Nothing is posted here. The failures named below raise zv::Exception with
// their Icelandic texts, before the caller posts anything.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class _TTableSoHead;
class GeEDILogOutObject;
class ARGiroHeadObject;
class ARGiroLineObject;
class ARBankServiceHeadObject;
class ARBankServiceLineObject;
class ARTransObject;
class SOClaimObject;
enum class ptStatus;

// The text of an invoice's ledger transaction by its kind of sales order and the sign of its
// total (settlements and their reversals, returns, credit notes, invoices).
std::string SoInvoiceTransactionText(int32_t typeOfSalesOrder, double totalAmount, int32_t invoiceNumber);

// An EDI invoice when the head has an EDI serial number (with the customer's EAN number).
void AssignTo(_TTableSoHead& head, GeEDILogOutObject& edi);
// The giro of the invoice: the customer's share, or the whole amount with no payer.
void AssignTo(_TTableSoHead& head, ARGiroHeadObject& giro);
void AssignTo(_TTableSoHead& head, ARGiroLineObject& line, ARGiroHeadObject& giro);
// The bank claim of the invoice, or of one of its instalments (none: the whole invoice less the
// deposits paid on it). A claim the payer pays whole is addressed to the customer's payer; a payer
// that cannot be read raises 3038499 with the error.
void AssignTo(_TTableSoHead& head, ARBankServiceHeadObject& claim, SOClaimObject* instalment);
void AssignTo(_TTableSoHead& head, ARBankServiceLineObject& line, int32_t payerArTransRecordId,
              SOClaimObject* instalment);
// The invoice's ledger transaction of the kind: its own (with a payer: the customer's share), the
// payer's (the payer share, at most the total), in-house trade, or a prescription payer's (the
// share, as the payer's). A missing posting group raises 3042530 or 3049020, a missing payer
// 3037734, the withdrawn payer-share kind "Hætt að nota _ptsPayerShare".
void AssignTo(_TTableSoHead& head, ARTransObject& trans, ptStatus status, int32_t seqCounter, double payerShare,
              const std::string& reference);
// A payment taken with the invoice: the payer's transaction of minus the amount paid.
void AssignTo(_TTableSoHead& head, ARTransObject& trans, const std::string& payer, double totalPaid,
              const std::string& transText, int32_t sequenceNumber);

}  // namespace zv
