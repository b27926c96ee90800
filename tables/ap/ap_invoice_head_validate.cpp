// Purchase-invoice heads: whether a head may be stored, and under booking whether it may be booked
// to the vendor ledger and the general ledger. Errors are gathered with the field they concern and
// raised once; warnings go to the caller's list, when there is one.
#include <cmath>
#include <functional>
#include <string>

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
#include "lookups/public_lookups.h"
#include "foundation/utf8.h"
#include "tables/ge/feature_switches.h"
#include "tables/ap/ap_dimension_rules.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_services.h"
#include "tables/ap/ap_settings.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/validation_texts.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Checks a purchase-invoice head and passes each failed rule as a numbered code, or a ready text,
// to callbacks that Validate builds over one message buffer. Validate looks up the vendor first,
// copies what later rules need from it, then runs the helpers; most of them run only when
// ValidateForInvoiceBooking is set. The helpers share state through the database's shared tables:
// a lookup such as VendorExists or GLAccountExists leaves its table on the record found, and the
// lines after it read fields from that record. The order of lookups and reads therefore matters,
// and a lookup put in between would change what is read.
bool Empty(const std::string& s) { return BOff(s).empty(); }
// A field the table does not have reads as false, so a mistyped name gives no error here; it only
// makes the flag look unset.
bool APInvoiceHeadValidateFlag(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->AsBoolean();
}
// A missing field reads as empty text, which the callers cannot tell from a blank value.
std::string APInvoiceHeadValidateText(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f ? f->AsString() : std::string();
}

// Whether the amounts differ by at least `units` of the last of `decimals` places.
bool Differ(double a, double b, int32_t decimals, double units) {
  // With 2 decimals and 1.5 units the limit is 0.015: a gap of 0.01 does not count, one of 0.02
  // does. The 1e-12 lowers the limit slightly, so that a gap of exactly one unit still counts when
  // binary floating point holds it a hair short.
  return std::fabs(a - b) >= units * std::pow(10.0, -decimals) - 1e-12;
}

using APInvoiceHeadValidateCode = std::function<void(int32_t, TField*)>;

// Booking rules on the vendor's collective account once it takes postings: its VAT code and fixed
// currency, the rounding account when head and lines differ, and the dimensions the account asks
// for.
void CheckCollectiveAccount(TzvDefaultDatabase& db, APInvoiceHeadObject& o, const std::string& account,
                            const APInvoiceHeadValidateCode& code) {
  // The account's values, read before the next lookups move the shared chart.
  TzvTable& accounts = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
  const std::string taxCode = APInvoiceHeadValidateText(accounts, "TaxCode");
  const bool fixedCurrency = APInvoiceHeadValidateFlag(accounts, "UseCurrency") && APInvoiceHeadValidateFlag(accounts, "CurrencyFixed");
  const std::string accountCurrency = APInvoiceHeadValidateText(accounts, "CurrencyCode");
  const TApAccountDims dims = ReadApAccountDims(accounts);
  TzvTable& groups = db.SharedTable(IDTABLEAPLEDGERCODES);
  // The group table still stands on the vendor's posting group, found by VendorLedgerCodeExists in
  // CheckVendorPosting; this function must not be called without that lookup before it.
  const std::string roundingAccount = APInvoiceHeadValidateText(groups, "AfrAccount");
  const std::string groupDim1 = APInvoiceHeadValidateText(groups, "LedgerDim1");

  if (!Empty(taxCode) && !GeTaxCodeExists(db, taxCode)) code(17, o.Vendor);
  // A currency conflict only arises when the account both uses a currency and has it fixed; an
  // account without a fixed currency accepts the head's currency as it is.
  if (CurrencyVisible(db) && fixedCurrency && StringMin(accountCurrency, o.CurrencyCode->AsString()) != 0)
    code(76, o.Vendor);
  // This limit is one unit of the local currency, tighter than the 1.5 units CheckDateAndAmounts
  // allows. With 2 decimals, 100.00 against 99.99 passes there as agreeing but still needs a
  // rounding account here. Foreign invoices come here as well, since their local totals can differ
  // while the currency totals agree.
  if (std::fabs(o.Amount->AsFloat() - o.LedgerTotal->AsFloat()) >= std::pow(10.0, -CompanyDecimals(db)) - 1e-12) {
    if (Empty(roundingAccount)) {
      code(407, o.Vendor);
    } else if (!GLAccountExists(db, roundingAccount, false)) {
      code(408, o.Vendor);
    } else if (APInvoiceHeadValidateFlag(accounts, "LedgerClosed")) {
      // The GLAccountExists call above has moved the shared chart, so from here `accounts` is the
      // rounding account and no longer the collective one. That is why the collective account's
      // values were copied at the top.
      code(410, o.Vendor);
    } else if (accounts.FieldByNameZv("AccountType")->AsInteger() != _cbPostable) {
      code(409, o.Vendor);
    }
  }

  // Dimension errors are all attached to the vendor field, also when the value came from the
  // head's own dimension.
  const auto report = [&](int32_t c) { code(c, o.Vendor); };
  // The head's department wins; the posting group's is used only when the head has none. With a
  // blank Dim1 and a group department of "10", "10" is what gets checked.
  if (Dim1Visible(db))
    CheckApDepartment(db, !Empty(o.Dim1->AsString()) ? o.Dim1->AsString() : groupDim1, account, dims, false, report);
  if (Dim2Visible(db)) CheckApProjectOrTask(db, 2, o.Dim2->AsString(), dims, report);
  if (Dim3Visible(db)) CheckApProjectOrTask(db, 3, o.Dim3->AsString(), dims, report);
}

// Booking rules on the voucher, by how the company numbers the vouchers of received invoices.
void CheckVoucher(TzvDefaultDatabase& db, APInvoiceHeadObject& o, bool approving, const APInvoiceHeadValidateCode& code) {
  // When the date lies in no period the id is 0 and `used` answers false for every voucher;
  // CheckDateAndAmounts has by then reported the date itself.
  const int32_t periodId = AccountPeriodIdForDate(db, o.InvoiceDate->AsDate(), false);
  auto used = [&](const std::string& voucher) {
    return periodId != 0 && VoucherExistsInAccountPeriod(db, std::to_string(periodId), voucher);
  };
  const std::string voucher = o.Voucher->AsString();
  const int32_t setting = db.GetGeCtrlNumber(kApIrVoucherType);
  // Settings 0 and 1 differ only for a blank voucher: 0 demands one, while 1 accepts the blank
  // unless the vendor's invoices are approved. Any setting other than 0, 1 and 2 leaves the
  // voucher unchecked.
  if (setting == 0 || setting == 1) {
    if (!Empty(voucher)) {
      if (used(voucher)) code(111, o.Voucher);
    } else if (approving || setting == 0) {
      code(110, o.Voucher);
    } else {
      // The voucher the booking will stamp: the next of the special series.
      const std::string next = IncNumberStringTailEx(db.GetGeCtrlString_noMap(kApIrSpecialVoucherNumber), 10);
      if (Empty(next))
        code(110, o.Voucher);
      else if (used(next))
        code(111, o.Voucher);
    }
  } else if (setting == 2) {
    // Under setting 2 the voucher is derived from the invoice number: prefix "IR-" and invoice
    // number "1042" give "IR-1042".
    const std::string expected = Utf8Cut(db.GetGeCtrlString(kApIrPreVoucherNumber), 10) + o.InvoiceNumber->AsString();
    if (!Empty(voucher)) {
      // Both rules are asked, so a voucher that differs from the expected one and is also taken
      // gives two messages.
      if (StringMin(voucher, expected) != 0) code(113, o.Voucher);
      if (used(voucher)) code(111, o.Voucher);
    } else if (approving) {
      code(110, o.Voucher);
    } else if (used(expected)) {
      code(111, o.Voucher);
    } else if (Empty(expected)) {
      code(110, o.Voucher);
    }
  }
}

// Booking rules on the payment slip of an invoice still to be paid.
void CheckPaymentSlip(TzvDefaultDatabase& db, APInvoiceHeadObject& o, const std::string& vendorSSNumber,
                      const APInvoiceHeadValidateCode& code) {
  const int32_t kind = o.TypeOfPaymentSlip->AsInteger();
  // Other kinds of payment slip have no rules here, not even for the bank account.
  if (kind != 2 && kind != 3) return;
  if (kind == 2) {
    if (Empty(o.OCRPaymentReference->AsString())) code(130, o.OCRPaymentReference);
    if (Empty(o.OCRSlipNumber->AsString())) code(128, o.OCRSlipNumber);
  } else if (StringMin(o.OCRPaymentReference->AsString(), vendorSSNumber) != 0) {
    // Kind 3 carries no slip number rule; instead its reference must equal the vendor's SSNumber.
    code(122, o.OCRPaymentReference);
  }
  std::string bank = BOff(o.OCRBank->AsString());
  if (bank.empty()) {
    code(123, o.OCRBank);
  } else {
    // Shorter bank numbers are padded for the lookup only, "101" becoming "0101"; the head keeps
    // the value as entered.
    if (bank.size() < 4) bank.insert(0, 4 - bank.size(), '0');
    if (!BankExists(db, bank, false)) code(124, o.OCRBank);
  }
  if (Empty(o.OCRBankAccType->AsString())) code(125, o.OCRBankAccType);
  if (Empty(o.OCRBankAccount->AsString())) code(126, o.OCRBankAccount);
}

using APInvoiceHeadValidateFail = std::function<void(const std::string&, TField*)>;
using APInvoiceHeadValidateWarn = std::function<void(int32_t)>;

// Booking rules on a found vendor: not blocked, the head not yet approved, and its posting group
// with a collective account that takes postings.
void CheckVendorPosting(TzvDefaultDatabase& db, APInvoiceHeadObject& o, TzvTable& vendors,
                        const std::string& ledgerCode, const APInvoiceHeadValidateCode& code) {
  if (APInvoiceHeadValidateFlag(vendors, "Blocked")) code(235, o.Vendor);
  // The first approval status is asked of every vendor found, whether or not its Approve flag is
  // set. The second and third are asked in CheckApprovers, which runs only for vendors with that
  // flag.
  if (o.ApprovedStatus1->AsInteger() != _cbApApproved) code(118, o.ApprovedStatus1);
  if (Empty(ledgerCode)) {
    code(36, o.Vendor);
    // Without a group there is no collective account to look up, so the remaining rules are left
    // out instead of reading whatever group the shared table stands on.
    return;
  }
  if (!VendorLedgerCodeExists(db, ledgerCode, false)) {
    code(38, o.Vendor);
    return;
  }
  const std::string account = APInvoiceHeadValidateText(db.SharedTable(IDTABLEAPLEDGERCODES), "LedgerAccount");
  if (Empty(account)) {
    code(3, o.Vendor);
  } else if (!GLAccountExists(db, account, false)) {
    code(4, o.Vendor);
  } else {
    // The chart stands on the collective account found just above. CheckCollectiveAccount reads
    // its values from the same position, so no other account may be looked up in between.
    TzvTable& accounts = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
    if (APInvoiceHeadValidateFlag(accounts, "LedgerClosed"))
      code(9, o.Vendor);
    else if (accounts.FieldByNameZv("AccountType")->AsInteger() != _cbPostable)
      code(11, o.Vendor);
    else
      CheckCollectiveAccount(db, o, account, code);
  }
}

// Booking rules on the invoice date (in an open period), the number, text and due date, and the
// amount (positive, agreeing with the lines that post to the ledger, in its currency when foreign).
void CheckDateAndAmounts(TzvDefaultDatabase& db, APInvoiceHeadObject& o, int32_t companyDecimals,
                         const APInvoiceHeadValidateCode& code, const APInvoiceHeadValidateFail& fail,
                         const APInvoiceHeadValidateWarn& warn) {
  const uint32_t invoiceDate = o.InvoiceDate->AsDate();
  // The date gives at most one error, the first that applies, and each test relies on the ones
  // before it having passed.
  if (invoiceDate == 0) {
    code(72, o.InvoiceDate);
  } else if (AccountPeriodIdForDate(db, invoiceDate, false) == 0) {
    code(73, o.InvoiceDate);
  } else if (APInvoiceHeadValidateFlag(db.SharedTable(IDTABLEGEACCOUNTPERIODS), "PeriodClosed")) {
    // PeriodClosed belongs to the period that AccountPeriodIdForDate has just found; the shared
    // period table has to stay on it until this is read.
    code(74, o.InvoiceDate);
  } else if (AccountPeriodClosed(db, invoiceDate)) {
    code(75, o.InvoiceDate);
  }
  if (Empty(o.InvoiceNumber->AsString())) code(105, o.InvoiceNumber);
  if (Empty(o.Text->AsString())) code(106, o.Text);
  if (o.DueDate->AsDate() == 0) warn(4100);
  // The sign rule does not look at DebCred: a credit note is entered with a positive amount just
  // like an invoice.
  const double amount = o.Amount->AsFloat();
  if (IsZero(amount))
    code(107, o.Amount);
  else if (amount < 0)
    code(108, o.Amount);
  const std::string currency = o.CurrencyCode->AsString();
  // A blank currency counts as local. A foreign invoice is compared in its own currency and fails
  // from one unit of that currency's decimals; a local one is compared in local amounts and fails
  // from 1.5 units.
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
  // Asked in addition to the comparison above, so one head can collect both errors.
  if (!APInvoiceHeadAndLinesMatch(db, o.RecordId->AsInteger())) code(393, o.Amount);
}

// Booking rules on the invoice a credit note reverses: named (else a warning), booked, and no
// credit note itself; an invoice reverses none.
void CheckReversedInvoice(TzvDefaultDatabase& db, APInvoiceHeadObject& o, const std::string& vendor,
                          const APInvoiceHeadValidateCode& code, const APInvoiceHeadValidateWarn& warn) {
  const std::string reversed = o.ReversedInvoiceNumber->AsString();
  // On the head _cbCredit marks a credit note and _cbDebet an invoice. This is the document's
  // kind, not the side it takes in the vendor ledger, where an invoice books as credit.
  if (o.DebCred->AsInteger() == _cbCredit) {
    if (Empty(reversed)) {
      warn(4101);
    } else if (!APInvoicePostedExists(db, reversed, vendor, false)) {
      code(116, o.ReversedInvoiceNumber);
    } else if (db.SharedTable(IDTABLEAPPOSTEDINVOICEHEAD).FieldByNameZv("DebCred")->AsInteger() == _cbCredit) {
      // DebCred is read from the booked head that APInvoicePostedExists has just found, not from
      // the head being validated.
      code(117, o.ReversedInvoiceNumber);
    }
  } else if (!Empty(reversed)) {
    code(119, o.ReversedInvoiceNumber);
  }
}

// The approvers of a vendor whose invoices are approved: each an employee, required under booking
// (the further ones where the vendor names one), with warnings for missing approval dates.
void CheckApprovers(TzvDefaultDatabase& db, APInvoiceHeadObject& o, bool booking, const std::string& vendorApprover2,
                    const std::string& vendorApprover3, const APInvoiceHeadValidateCode& code,
                    const APInvoiceHeadValidateWarn& warn) {
  const std::string approver = o.ApprovedBy->AsString();
  if (!Empty(approver)) {
    // An unknown approver is an error on a plain save too; a blank one only when booking.
    if (!GeEmployeeExists(db, approver, false)) code(121, o.ApprovedBy);
  } else if (booking) {
    code(120, o.ApprovedBy);
  }
  if (o.ToApprovement->AsDate() == 0) warn(4102);
  if (o.FromApprovement->AsDate() == 0) warn(4103);
  // The further approvers the company uses: (status, approver, vendor's approver, dates, codes).
  const struct {
    TzvField *Status, *By, *To, *From;
    // Refers to the caller's strings, which outlive this local table.
    const std::string& VendorApprover;
    int32_t NotApproved, Missing, Unknown, NoTo, NoFrom;
  } further[] = {
      {o.ApprovedStatus2, o.ApprovedBy2, o.ToApprovement2, o.FromApprovement2, vendorApprover2, 449, 451, 452, 4150,
       4151},
      {o.ApprovedStatus3, o.ApprovedBy3, o.ToApprovement3, o.FromApprovement3, vendorApprover3, 450, 453, 454, 4152,
       4153},
  };
  const int32_t approvers = db.GetGeCtrlNumber(setting::kApApprovedByCount);
  // The count covers the approvers after the first: 1 checks only the second, 2 or more checks
  // both, and 0 checks neither.
  for (int i = 0; i < 2 && i < approvers; ++i) {
    const auto& a = further[i];
    // When booking, the status must be approved even if the vendor names no such approver; only
    // the rule about a missing approver depends on the vendor's.
    if (booking && a.Status->AsInteger() != _cbApApproved) code(a.NotApproved, a.Status);
    const std::string by = a.By->AsString();
    if (!Empty(by)) {
      if (!GeEmployeeExists(db, by, false)) code(a.Unknown, a.By);
    } else if (booking && !Empty(a.VendorApprover)) {
      code(a.Missing, a.By);
    }
    if (a.To->AsDate() == 0) warn(a.NoTo);
    if (a.From->AsDate() == 0) warn(a.NoFrom);
  }
}

}  // namespace

// A blank invoice number never counts as taken; booking reports it as missing instead. The head's
// own RecordId is passed along so that it is not taken for its own duplicate.
bool _TTableAPInvoiceHead::InvoiceTakenByAnother() {
  const APInvoiceHeadObject& o = *fObj;
  const std::string number = o.InvoiceNumber->AsString();
  return !Empty(number) && APInvoiceExists(GetDefaultDatabase(*this), number, o.Vendor->AsString(),
                                           o.RecordId->AsInteger(), o.InvoiceDate->AsDate(), false);
}

void _TTableAPInvoiceHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  APInvoiceHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool booking = ValidateForInvoiceBooking;
  std::string messages;
  TField* first = nullptr;
  const APInvoiceHeadValidateFail fail = [&](const std::string& text, TField* field) {
    // Only the first failing field is handed on with the raised error, so the order of the checks
    // decides which one it is. A blank vendor together with a missing date keeps Vendor, though
    // both texts are gathered.
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const APInvoiceHeadValidateCode code = [&](int32_t c, TField* field) { fail(MapIdToValidationText(c), field); };
  const APInvoiceHeadValidateWarn warn = [&](int32_t c) {
    // Without a list from the caller, warnings are dropped and the outcome is unchanged.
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
  // These values are copied while the shared vendor table stands on the vendor VendorExists found.
  // Without a vendor they stay false or empty, so nothing is taken from an unrelated record.
  const bool approving = vendorFound && APInvoiceHeadValidateFlag(vendors, "Approve");
  const std::string ledgerCode = vendorFound ? APInvoiceHeadValidateText(vendors, "LedgerCode") : std::string();
  const std::string vendorSSNumber = vendorFound ? APInvoiceHeadValidateText(vendors, "SSNumber") : std::string();
  const std::string vendorApprover2 = vendorFound ? APInvoiceHeadValidateText(vendors, "Approverer2") : std::string();
  const std::string vendorApprover3 = vendorFound ? APInvoiceHeadValidateText(vendors, "Approverer3") : std::string();
  const int32_t companyDecimals = CompanyDecimals(db);
  // CheckVendorPosting still reads Blocked from the vendor table itself, so it has to come before
  // anything that could look up another vendor.
  if (booking && vendorFound) CheckVendorPosting(db, o, vendors, ledgerCode, code);
  if (booking) CheckDateAndAmounts(db, o, companyDecimals, code, fail, warn);
  if (vendorFound) {
    // Part of every validation, not only booking, so a duplicate is refused already when the head
    // is stored.
    if (InvoiceTakenByAnother()) code(136, o.InvoiceNumber);
    NoteRulesAsked();
  }
  if (booking) CheckVoucher(db, o, approving, code);
  if (booking) CheckReversedInvoice(db, o, vendor, code, warn);
  if (approving) CheckApprovers(db, o, booking, vendorApprover2, vendorApprover3, code, warn);
  if (booking) {
    const double amount = o.Amount->AsFloat();
    // Payments are rounded to the company's decimals before the comparison, so leftover fractions
    // in their sum do not count as overpayment.
    const double paid = RoundNumber(APTotalPaymentOnInvoice(db, o.RecordId->AsInteger()),
                                    static_cast<int16_t>(companyDecimals));
    if (IsGreater(paid, amount)) code(185, o.Amount);
    // The slip matters only while something is left to pay: an invoice of 1000 with 400 paid is
    // checked, one paid in full is not. Credit notes and foreign-currency invoices are left out.
    if (db.SystemCountryIsIceLand() && IsLocalCurrency(db, o.CurrencyCode->AsString()) &&
        o.DebCred->AsInteger() == _cbDebet && NotZero(amount - paid))
      CheckPaymentSlip(db, o, vendorSSNumber, code);
  }
  // Must stay last: it raises the gathered messages, and any rule placed after it would be skipped
  // once an earlier one had failed.
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
