// The database's operations on the purchase-invoice journal and the UBL message ledger: a
// received message's text and id, its processing status (set back when an invoice made from it
// is deleted), whether and by whom a vendor's invoices are approved, and two sums over an
// invoice's lines. Each works on the facade's shared tables and leaves them where it stood; none
// starts a transaction (a caller's transaction takes them in). No member raises for a missing
// record; engine errors pass unchanged. Used on the thread of the database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

// The message's document text: its lines' pieces in order; '' without lines.
std::string GetGeUBLXMLInvoice(TzvDefaultDatabase& db, int32_t ledgerMessageRecId);
// The message's MessageId, '' when there is no such message.
std::string GetGeUBLMessageId(TzvDefaultDatabase& db, int32_t ledgerMessageRecId);
// Sets the message's processing status; status 0 (received) also sets its destination back to
// 0 (unknown). False, and nothing changed, when there is no such message.
bool ChangeGeUBLMessageProcessStatus(TzvDefaultDatabase& db, int32_t messageRecordId, int32_t newStatus);
// Whether the unit may go into a UBL document. Outside Iceland, and while UBL is used neither for
// sending nor for receiving, any unit may. Otherwise the unit must be in the units table (else
// error 448) and be a UBL unit itself or name one in its UBLUnit (else error 447); errorText is
// then the validation text of the code. A valid unit leaves errorCode 0 and errorText ''.
bool UBLValidINItemsUnitCode(TzvDefaultDatabase& db, const std::string& unitCode, int32_t& errorCode,
                             std::string& errorText);
// Fills an empty (blank) unitCode with the item's unit when that unit is valid for UBL and UBL is
// in use in Iceland; true when it filled it. Any other unitCode is left as it was.
bool UBLAssignINItemUnitCode(TzvDefaultDatabase& db, std::string& unitCode, const std::string& inItemUnitCode);
// The vendor's Approve flag; false for a missing vendor.
bool ApVendorUsesApproval(TzvDefaultDatabase& db, const std::string& vendorNumber);
// The user ids of the vendor's approvers (employees) in order, skipping an empty approver and one
// no user stands for; none (nullptr) for a missing vendor or one without Approve. The list is the
// caller's.
std::unique_ptr<std::vector<std::string>> GetApVendorApprovals(TzvDefaultDatabase& db, const std::string& vendorNumber);
// The sum of Amount over the invoice's payment lines (InvoiceLineType 1). The range stays.
double APTotalPaymentOnInvoice(TzvDefaultDatabase& db, int32_t invoiceRecordId);
// Whether the head's CurAmount equals the sum of its lines' CurAmount (payments and set-offs
// left out, VAT lines counted) to within the company's last decimal; true for a missing head.
bool APInvoiceHeadAndLinesMatch(TzvDefaultDatabase& db, int32_t invoiceRecordId);

}  // namespace zv
