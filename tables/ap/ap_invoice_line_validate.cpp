// Purchase-invoice lines: whether a line may be stored, and under booking whether what it books to
// is open for posting. Errors are gathered with the field they concern and raised once.
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/base/head_line_base.h"
#include "tables/gl/gl_periods.h"
#include "vocabulary/validation_texts.h"

namespace zv {

namespace {

constexpr int32_t kPaymentLine = 1;
constexpr int32_t kSetOffLine = 2;
constexpr int32_t kProjectLine = 3;
constexpr int32_t kItemLine = 4;
constexpr int32_t kCustomerLine = 5;
constexpr int32_t kVendorLine = 6;

bool Empty(const std::string& s) { return BOff(s).empty(); }
bool Flag(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->AsBoolean();
}
int32_t Int(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f ? f->AsInteger() : 0;
}
std::string Text(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f ? f->AsString() : std::string();
}

}  // namespace

void _TTableAPInvoiceLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  APInvoiceLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool booking = ValidateForInvoiceBooking;
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  auto code = [&](int32_t c, TField* field) { fail(MapIdToValidationText(c), field); };
  const int32_t kind = o.InvoiceLineType->AsInteger();

  if (booking && MasterTable() != nullptr) {
    TzvField* headDebCred = MasterTable()->FieldByNameZv("DebCred");
    if (headDebCred != nullptr && headDebCred->AsInteger() == 1) {
      if (kind == kPaymentLine) code(114, o.InvoiceLineType);
      if (kind == kSetOffLine) code(115, o.InvoiceLineType);
    }
  }
  if (booking) {
    const uint32_t date = o.InvoiceDate->AsDate();
    if (date == 0)
      code(72, o.InvoiceDate);
    else if (AccountPeriodIdForDate(db, date, false) == 0)
      code(73, o.InvoiceDate);
    else if (Flag(db.SharedTable(IDTABLEGEACCOUNTPERIODS), "PeriodClosed"))
      code(74, o.InvoiceDate);
    else if (AccountPeriodClosed(db, date))
      code(75, o.InvoiceDate);
  }

  const std::string account = o.Account->AsString();
  if (Empty(account)) {
    fail(zvFormatString("Reikning má ekki vanta", {}, 3047510), o.SubAccount);
  } else if (!GLAccountExists(db, account, false)) {
    code(4, o.SubAccount);
  } else if (booking) {
    TzvTable& a = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
    if (Flag(a, "LedgerClosed")) {
      code(9, o.SubAccount);
    } else if (Flag(a, "DirectPosting") && o.LineType->AsInteger() != 1 && kind != kSetOffLine &&
               kind != kCustomerLine && kind != kVendorLine) {
      code(10, o.SubAccount);
    } else if (Int(a, "AccountType") != 0) {
      code(11, o.SubAccount);
    }
  }

  const std::string sub = o.SubAccount->AsString();
  if (kind == kSetOffLine || kind == kCustomerLine) {
    if (Empty(sub)) {
      code(5, o.SubAccount);
    } else if (!CustomerExists(db, sub, false)) {
      code(6, o.SubAccount);
    } else {
      TzvTable& c = db.SharedTable(IDTABLEARCUSTOMERS);
      const std::string group = Text(c, "LedgerCode");
      if (Flag(c, "Blocked"))
        code(234, o.SubAccount);
      else if (Empty(group))
        code(35, o.SubAccount);
      else if (!CustomerLedgerCodeExists(db, group, false))
        code(37, o.SubAccount);
    }
  } else if (kind == kProjectLine) {
    if (Empty(sub))
      code(163, o.SubAccount);
    else if (!PjJobExists(db, sub, false))
      code(164, o.SubAccount);
    else if (Int(db.SharedTable(IDTABLEPJJOB), "JobKeyStatus") == 1)
      code(4131, o.SubAccount);
  } else if (kind == kItemLine) {
    const std::string item = o.ItemCode->AsString();
    if (Empty(item)) {
      code(395, o.ItemCode);
    } else if (!ItemCodeExists(db, item, false)) {
      code(396, o.ItemCode);
    } else {
      TzvTable& items = db.SharedTable(IDTABLEINITEMS);
      const std::string purchaseCode = Text(items, "PurchaseLedgerCode");
      if (Flag(items, "Inactive")) code(398, o.ItemCode);
      if (Int(items, "ItemClass") != 0) code(397, o.ItemCode);
      const std::string vendor = o.Vendor->AsString();
      if (VendorExists(db, vendor, false)) {
        const std::string vendorGroup = Text(db.SharedTable(IDTABLEAPVENDORS), "LedgerCode");
        if (!INPurchaseLedgerCodeExists(db, purchaseCode, vendorGroup, false)) code(399, o.Vendor);
        if (!VendorItemCodeExistsEx(db, vendor, item, false)) code(400, o.Vendor);
      }
    }
  } else if (kind == kVendorLine) {
    if (Empty(sub)) {
      code(7, o.SubAccount);
    } else if (!VendorExists(db, sub, false)) {
      code(8, o.SubAccount);
    } else {
      TzvTable& v = db.SharedTable(IDTABLEAPVENDORS);
      const std::string group = Text(v, "LedgerCode");
      if (Flag(v, "Blocked"))
        code(235, o.SubAccount);
      else if (Empty(group))
        code(36, o.SubAccount);
      else if (!VendorLedgerCodeExists(db, group, false))
        code(38, o.SubAccount);
    }
  }

  if (IsZero(o.CurAmount->AsFloat())) code(101, o.CurAmount);
  if (Empty(o.Text->AsString())) code(102, o.Text);
  const std::string approver = o.ApprovedBy->AsString();
  if (!Empty(approver) && !GeEmployeeExists(db, approver, false)) code(121, o.ApprovedBy);
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
