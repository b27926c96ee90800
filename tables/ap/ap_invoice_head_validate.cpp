// Purchase-invoice heads: whether a head may be stored, and under booking whether it may be booked
// to the vendor ledger and the general ledger. Errors are gathered with the field they concern and
// raised once; warnings go to the caller's list, when there is one.
#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "vocabulary/validation_texts.h"

namespace zv {

namespace {

bool Empty(const std::string& s) { return BOff(s).empty(); }
bool Flag(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->AsBoolean();
}
std::string Text(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f ? f->AsString() : std::string();
}

// Whether the amounts differ by at least `units` of the last of `decimals` places.
bool Differ(double a, double b, int32_t decimals, double units) {
  return std::fabs(a - b) >= units * std::pow(10.0, -decimals) - 1e-12;
}

}  // namespace

void _TTableAPInvoiceHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  APInvoiceHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool booking = ValidateForInvoiceBooking;
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  auto code = [&](int32_t c, TField* field) { fail(MapIdToValidationText(c), field); };
  auto warn = [&](int32_t c) {
    if (warningMessage) warningMessage->push_back(MapIdToValidationText(c));
  };

  const std::string vendor = o.Vendor->AsString();
  bool vendorFound = false;
  if (Empty(vendor)) {
    code(103, o.Vendor);
  } else if (!VendorExists(db, vendor, false)) {
    code(104, o.Vendor);
  } else {
    vendorFound = true;
  }
  TzvTable& vendors = db.SharedTable(IDTABLEAPVENDORS);
  const bool approving = vendorFound && Flag(vendors, "Approve");
  const std::string ledgerCode = vendorFound ? Text(vendors, "LedgerCode") : std::string();
  if (booking && vendorFound) {
    if (Flag(vendors, "Blocked")) code(235, o.Vendor);
    if (o.ApprovedStatus1->AsInteger() != 0) code(118, o.ApprovedStatus1);
    if (Empty(ledgerCode)) {
      code(36, o.Vendor);
    } else if (!VendorLedgerCodeExists(db, ledgerCode, false)) {
      code(38, o.Vendor);
    } else {
      const std::string account = Text(db.SharedTable(IDTABLEAPLEDGERCODES), "LedgerAccount");
      if (Empty(account)) {
        code(3, o.Vendor);
      } else if (!GLAccountExists(db, account, false)) {
        code(4, o.Vendor);
      } else {
        TzvTable& accounts = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
        if (Flag(accounts, "LedgerClosed"))
          code(9, o.Vendor);
        else if (accounts.FieldByNameZv("AccountType")->AsInteger() != 0)
          code(11, o.Vendor);
      }
    }
  }

  const uint32_t invoiceDate = o.InvoiceDate->AsDate();
  if (booking) {
    if (invoiceDate == 0) {
      code(72, o.InvoiceDate);
    } else if (AccountPeriodIdForDate(db, invoiceDate, false) == 0) {
      code(73, o.InvoiceDate);
    } else if (Flag(db.SharedTable(IDTABLEGEACCOUNTPERIODS), "PeriodClosed")) {
      code(74, o.InvoiceDate);
    } else if (AccountPeriodClosed(db, invoiceDate)) {
      code(75, o.InvoiceDate);
    }
    if (Empty(o.InvoiceNumber->AsString())) code(105, o.InvoiceNumber);
    if (Empty(o.Text->AsString())) code(106, o.Text);
    if (o.DueDate->AsDate() == 0) warn(4100);
    const double amount = o.Amount->AsFloat();
    if (IsZero(amount))
      code(107, o.Amount);
    else if (amount < 0)
      code(108, o.Amount);
    const std::string currency = o.CurrencyCode->AsString();
    const int32_t companyDecimals = CompanyDecimals(db);
    if (!Empty(currency) && !IsLocalCurrency(db, currency)) {
      const int32_t decimals = CurrencyDecimals(db, currency);
      const double diff = o.CurAmount->AsFloat() - o.CurLedgerTotal->AsFloat();
      if (Differ(o.CurAmount->AsFloat(), o.CurLedgerTotal->AsFloat(), decimals, 1))
        fail(zvFormatString("Mismunur á erlendri upphæð reiknings og línum sem bókast í fjárhag %s",
                            {FormatNumber(diff, decimals, false)}, 3049420),
             o.CurAmount);
    } else if (Differ(amount, o.LedgerTotal->AsFloat(), companyDecimals, 1.5)) {
      const double diff = amount - o.LedgerTotal->AsFloat();
      fail(zvFormatString("Mismunur á upphæð reiknings og línum sem bókast í fjárhag %s",
                          {FormatNumber(diff, companyDecimals, false)}, 3049421),
           o.CurAmount);
    }
    if (!APInvoiceHeadAndLinesMatch(db, o.RecordId->AsInteger())) code(393, o.Amount);
  }

  if (vendorFound && !Empty(o.InvoiceNumber->AsString()) &&
      APInvoiceExists(db, o.InvoiceNumber->AsString(), vendor, o.RecordId->AsInteger(), invoiceDate, false))
    code(136, o.InvoiceNumber);

  if (booking) {
    const std::string reversed = o.ReversedInvoiceNumber->AsString();
    if (o.DebCred->AsInteger() == 1) {
      if (Empty(reversed)) {
        warn(4101);
      } else if (!APInvoicePostedExists(db, reversed, vendor, false)) {
        code(116, o.ReversedInvoiceNumber);
      } else if (db.SharedTable(IDTABLEAPPOSTEDINVOICEHEAD).FieldByNameZv("DebCred")->AsInteger() == 1) {
        code(117, o.ReversedInvoiceNumber);
      }
    } else if (!Empty(reversed)) {
      code(119, o.ReversedInvoiceNumber);
    }
  }

  if (approving) {
    const std::string approver = o.ApprovedBy->AsString();
    if (!Empty(approver)) {
      if (!GeEmployeeExists(db, approver, false)) code(121, o.ApprovedBy);
    } else if (booking) {
      code(120, o.ApprovedBy);
    }
    if (o.ToApprovement->AsDate() == 0) warn(4102);
    if (o.FromApprovement->AsDate() == 0) warn(4103);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
