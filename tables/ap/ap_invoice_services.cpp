/*
 * Answers questions about received UBL messages, units, vendor approval and purchase invoices by
 * moving the database's shared tables. A search selects its index first, because the shared table
 * may stand on another one, and a successful search leaves the table on the record whose fields
 * are read next. Line sums and message text come from a range on the head's id, read from First to
 * Eof. Apart from the caller's own variables, the one thing written is the message head, when its
 * processing status changes.
 */
#include "tables/ap/ap_invoice_services.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/system/users.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0300_0399.h"
#include "vocabulary/validation_texts.h"

namespace zv {

namespace {

// Both numbers serve twice: as the errorCode handed to the caller and as the key of the validation
// text.
constexpr int32_t kUnitNotInTable = 448, kUnitNotUBL = 447;

// The unit rules only bind Icelandic companies that exchange UBL documents at all.
bool UBLUnitRulesApply(TzvDefaultDatabase& db) {
  return db.SystemCountryIsIceLand() && (UBLSendInvoiceVisible(db) || UBLReceiveInvoiceVisible(db));
}

TzvTable& MessageHeads(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEUBLHEAD); }

// On true the head table stands on the message, and callers read or edit that record directly; on
// false no field of the table may be used.
bool FindMessage(TzvTable& heads, int32_t recordId) {
  heads.SetIndexNumber(_TTableGeUBLHead::kByRecordId);
  return heads.Findkey({Variant(recordId)});
}

// Ranges the shared line table on the head (index 0); the range stays.
TzvTable& LinesOf(TzvDefaultDatabase& db, int32_t headId) {
  // The same id at both ends limits the table to one invoice's lines in sequence order. Callers
  // must still call First before reading.
  TzvTable& lines = db.SharedTable(IDTABLEAPINVOICELINE);
  lines.SetIndexNumber(_TTableAPInvoiceLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  return lines;
}

}  // namespace

// The pieces are joined with nothing between them, so the sequence order of the lines alone
// decides whether the document comes out whole.
std::string GetGeUBLXMLInvoice(TzvDefaultDatabase& db, int32_t ledgerMessageRecId) {
  std::string text;
  TzvTable& lines = db.SharedTable(IDTABLEGEUBLLINES);
  lines.SetIndexNumber(_TTableGeUBLLines::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(ledgerMessageRecId)}, {Variant(ledgerMessageRecId)});
  for (lines.First(); !lines.Eof(); lines.Next()) text += lines.FieldByNameZv("TheMemo")->AsString();
  return text;
}

std::string GetGeUBLMessageId(TzvDefaultDatabase& db, int32_t ledgerMessageRecId) {
  TzvTable& heads = MessageHeads(db);
  return FindMessage(heads, ledgerMessageRecId) ? heads.FieldByNameZv("MessageId")->AsString() : std::string();
}

bool ChangeGeUBLMessageProcessStatus(TzvDefaultDatabase& db, int32_t messageRecordId, int32_t newStatus) {
  TzvTable& heads = MessageHeads(db);
  if (!FindMessage(heads, messageRecordId)) return false;
  heads.Edit();
  // From here to Post an exception must not leave the shared table in edit mode, so Cancel is
  // registered for the way out. KeepChanges comes after Post, when there is nothing left to
  // cancel.
  TzvTableState undo;
  undo.OnExit([&] { heads.Cancel(); });
  heads.FieldByNameZv("MessageProcessStatus")->SetAsInteger(newStatus);
  // A message set back to received waits to be imported again: where it goes is open again.
  if (newStatus == 0) heads.FieldByNameZv("MessageDestination")->SetAsInteger(0);
  heads.Post();
  undo.KeepChanges();
  return true;
}

// Both outputs are cleared first, so each early return of true leaves them empty even if the
// caller passes in values from an earlier check.
bool UBLValidINItemsUnitCode(TzvDefaultDatabase& db, const std::string& unitCode, int32_t& errorCode,
                             std::string& errorText) {
  errorCode = 0;
  errorText.clear();
  if (!UBLUnitRulesApply(db)) return true;
  if (!InUnitCodeExists(db, unitCode, false)) {
    errorCode = kUnitNotInTable;
  } else {
    // The existence check has left the units table on this unit, so UBLUnit belongs to unitCode.
    // It must be read in this branch only, after a successful lookup.
    const std::string ublUnit = db.SharedTable(IDTABLEINUNITS).FieldByNameZv("UBLUnit")->AsString();
    // Either code is enough: a unit with a local code passes when the UBLUnit of its row is a UBL
    // constant, and a unit whose own code is one passes with UBLUnit blank.
    if (UBLConstantExists(db, _cbUBLConsCategoryUnits, unitCode, false) ||
        UBLConstantExists(db, _cbUBLConsCategoryUnits, ublUnit, false))
      return true;
    errorCode = kUnitNotUBL;
  }
  errorText = MapIdToValidationText(errorCode);
  return false;
}

bool UBLAssignINItemUnitCode(TzvDefaultDatabase& db, std::string& unitCode, const std::string& inItemUnitCode) {
  // The rules are tested here as well because the validator answers true when they do not apply;
  // without this test any item unit would be copied for such companies.
  if (!UBLUnitRulesApply(db) || !_BOff_(unitCode).empty()) return false;
  int32_t errorCode = 0;
  std::string errorText;
  // The error code and text are dropped: a caller sees false both for a unit that is not valid and
  // for one that was already filled in.
  if (!UBLValidINItemsUnitCode(db, inItemUnitCode, errorCode, errorText)) return false;
  unitCode = inItemUnitCode;
  return true;
}

bool ApVendorUsesApproval(TzvDefaultDatabase& db, const std::string& vendorNumber) {
  // The order matters: the lookup places the vendor table on the vendor, and for a missing vendor
  // the flag of some other row is not read.
  return VendorExists(db, vendorNumber, false) &&
         db.SharedTable(IDTABLEAPVENDORS).FieldByNameZv("Approve")->AsBoolean();
}

// A null result means that approval does not apply, while an empty list means that it applies but
// no approver has a user. Callers must keep the two apart.
std::unique_ptr<std::vector<std::string>> GetApVendorApprovals(TzvDefaultDatabase& db,
                                                              const std::string& vendorNumber) {
  if (!ApVendorUsesApproval(db, vendorNumber)) return nullptr;
  // This relies on the check above having left the shared vendor table on this vendor; no second
  // search is made.
  TzvTable& vendors = db.SharedTable(IDTABLEAPVENDORS);
  std::vector<std::string> approvers;
  for (const char* field : {"Approverer", "Approverer2", "Approverer3"})
    approvers.push_back(_BOff_(vendors.FieldByNameZv(field)->AsString()));
  auto users = std::make_unique<std::vector<std::string>>();
  TzvTable& userTable = db.SharedTable(IDTABLEUSERS);
  userTable.SetIndexNumber(_TTableUsers::kByEmployee);
  // An employee named in two approver fields gives the same user id twice, as duplicates are not
  // removed.
  for (const std::string& employee : approvers) {
    if (employee.empty()) continue;
    if (userTable.Findkey({Variant(employee)})) users->push_back(userTable.FieldByNameZv("UserId")->AsString());
  }
  return users;
}

// Adds Amount, not CurAmount as the match check below does; an invoice without payment lines gives
// 0.
double APTotalPaymentOnInvoice(TzvDefaultDatabase& db, int32_t invoiceRecordId) {
  TzvTable& lines = LinesOf(db, invoiceRecordId);
  double sum = 0;
  for (lines.First(); !lines.Eof(); lines.Next())
    if (lines.FieldByNameZv("InvoiceLineType")->AsInteger() == _cbPayment)
      sum += lines.FieldByNameZv("Amount")->AsFloat();
  return sum;
}

bool APInvoiceHeadAndLinesMatch(TzvDefaultDatabase& db, int32_t invoiceRecordId) {
  TzvTable& heads = db.SharedTable(IDTABLEAPINVOICEHEAD);
  heads.SetIndexNumber(_TTableAPInvoiceHead::kByRecordId);
  if (!heads.Findkey({Variant(invoiceRecordId)})) return true;
  // The amount is copied out before the lines are read, and the sum is kept in long double so that
  // adding many lines loses as little as possible.
  const double headAmount = heads.FieldByNameZv("CurAmount")->AsFloat();
  TzvTable& lines = LinesOf(db, invoiceRecordId);
  long double sum = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const int32_t kind = lines.FieldByNameZv("InvoiceLineType")->AsInteger();
    if (kind != _cbPayment && kind != _cbBalanceSettlement) sum += lines.FieldByNameZv("CurAmount")->AsFloat();
  }
  // The comparison is strict. When CompanyDecimalsPower10 gives 1, the limit is 1: a difference of
  // 0.4 still matches, a difference of exactly 1 does not.
  return std::fabs(static_cast<double>(sum - headAmount)) < 1.0 / CompanyDecimalsPower10(db);
}

}  // namespace zv
