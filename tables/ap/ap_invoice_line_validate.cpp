// Purchase-invoice lines: whether a line may be stored, and under booking whether what it books to
// is open for posting. Errors are gathered with the field they concern and raised once.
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
#include "lookups/item_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ap/ap_dimension_rules.h"
#include "tables/ap/ap_ports.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/base/head_line_base.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_tax.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/record_kinds.h"
#include "vocabulary/setting_keys.h"
#include "vocabulary/validation_texts.h"

namespace zv {

namespace {

// Blank is judged on what BOff leaves of the text, so the rules below call this instead of empty()
// on the raw value.
bool APInvoiceLineValidateEmpty(const std::string& s) { return BOff(s).empty(); }
// Reads the record the table currently stands on, so a lookup must have placed it first. A field
// the table lacks reads as false, and likewise as 0 in Int and as empty text below, so such a rule
// answers as for an unset value instead of failing.
bool Flag(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->AsBoolean();
}
int32_t Int(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f ? f->AsInteger() : 0;
}
std::string APInvoiceLineValidateText(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f ? f->AsString() : std::string();
}

using Code = std::function<void(int32_t, TField*)>;

// Booking rules on a posting account: the VAT code, a fixed currency and the dimensions.
void CheckPostingAccount(TzvDefaultDatabase& db, APInvoiceLineObject& o, const std::string& account,
                         TzvTable* head, const Code& code) {
  // No lookup is made here: the GLAccountExists call in Validate has left the shared chart on this
  // account. Another chart lookup between the two would make these rules judge the wrong account.
  TzvTable& a = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
  // The account's values, read before the next lookups move the shared chart.
  const std::string accountTax = APInvoiceLineValidateText(a, "TaxCode");
  // Decides how far the line's VAT code may stray from the account's. When false, a differing code
  // gives 346; when true, it gives 347 only if its tax type does not fit.
  const bool vatChanges = Flag(a, "GLJournalVATChanges");
  const int32_t subGroup = Int(a, "SubGroup");
  const bool fixedCurrency = Flag(a, "UseCurrency") && Flag(a, "CurrencyFixed");
  const std::string accountCurrency = APInvoiceLineValidateText(a, "CurrencyCode");
  const TApAccountDims dims = ReadApAccountDims(a);
  const std::string lineTax = o.TaxCode->AsString();

  // In this branch only the account's own code has to exist; the line's code is not compared with
  // it.
  if (db.SystemCountryIsIceLand()) {
    if (!APInvoiceLineValidateEmpty(accountTax) && !GeTaxCodeExists(db, accountTax)) code(17, o.SubAccount);
  } else if (!APInvoiceLineValidateEmpty(accountTax)) {
    // Picks the code that would apply. With account code A and line code B, B must exist if
    // changes are allowed; otherwise A must exist, and the difference is then reported as 346.
    // With no code on the line, A is checked and nothing is compared.
    const std::string checked = vatChanges && !APInvoiceLineValidateEmpty(lineTax) ? lineTax : accountTax;
    if (!GeTaxCodeExists(db, checked)) {
      code(17, o.SubAccount);
    } else if (!APInvoiceLineValidateEmpty(lineTax) && StringMin(lineTax, accountTax) != 0) {
      if (!vatChanges)
        code(346, o.SubAccount);
      else if (!SameTaxType(db, lineTax, accountTax))
        code(347, o.SubAccount);
    }
  } else if (!APInvoiceLineValidateEmpty(lineTax)) {
    // The account has no VAT code but the line does. An existing code is accepted as it is on a
    // current-liabilities account; other sub-groups go on to the tests below.
    if (!GeTaxCodeExists(db, lineTax)) {
      code(17, o.SubAccount);
    } else if (subGroup != _cbCurrentLiabilities) {
      // GeTaxCodeExists has just placed the shared tax codes on the line's code, so its type can
      // be read directly. A revenue account needs _cbOut and an expense account _cbIn; other
      // sub-groups accept either once changes are allowed.
      const int32_t taxType = Int(db.SharedTable(IDTABLEGETAXCODES), "TaxType");
      if (!vatChanges)
        code(346, o.SubAccount);
      else if ((subGroup == _cbOperatingRevenue && taxType != _cbOut) ||
               (subGroup == _cbOperatingExpenses && taxType != _cbIn))
        code(347, o.SubAccount);
    }
  }

  TzvField* headCurrency = head != nullptr ? head->FieldByNameZv("CurrencyCode") : nullptr;
  // Without a linked head there is no currency to compare, and the rule is passed over.
  if (CurrencyVisible(db) && fixedCurrency && headCurrency != nullptr &&
      StringMin(accountCurrency, headCurrency->AsString()) != 0)
    code(76, o.SubAccount);

  // A dimension that is not in use is not checked, whatever the line holds. The small lambdas tie
  // each error number to the dimension's own field, so the message points there and not at the
  // account.
  if (Dim1Visible(db))
    CheckApDepartment(db, o.Dim1->AsString(), account, dims, o.Code_->AsInteger() == _cbJLineTax,
                      [&](int32_t c) { code(c, o.Dim1); });
  if (Dim2Visible(db)) CheckApProjectOrTask(db, 2, o.Dim2->AsString(), dims, [&](int32_t c) { code(c, o.Dim2); });
  if (Dim3Visible(db)) CheckApProjectOrTask(db, 3, o.Dim3->AsString(), dims, [&](int32_t c) { code(c, o.Dim3); });
}

// A project line: the job (its sub-account) open to postings, its phase and task, and what the
// job is charged with.
void CheckProjectLine(TzvDefaultDatabase& db, APInvoiceLineObject& o, const Code& code) {
  const std::string job = o.SubAccount->AsString();
  std::optional<TProjectJobTerms> terms;
  if (APInvoiceLineValidateEmpty(job)) {
    code(163, o.SubAccount);
  } else if (!(terms = gProjectJobTerms(db, job))) {
    // An empty optional is the answer for an unknown job, so terms may be read only in the branch
    // after this one.
    code(164, o.SubAccount);
  } else {
    const int32_t status = terms->JobStatus;
    const bool phaseRequired = terms->PhaseRequired;
    const bool taskRequired = terms->TaskRequired;
    // These tests are independent, so one job can report several errors. A job of status 0 is
    // refused with 168 only while its setting is 0, and status 3 with 169 in the same way.
    if (terms->JobKeyStatus == 1) code(4131, o.SubAccount);
    if (db.GetGeCtrlNumber(setting::kPjJobNotStarted) == 0 && status == 0) code(168, o.SubAccount);
    if (db.GetGeCtrlNumber(setting::kPjJobFinished) == 0 && status == 3) code(169, o.SubAccount);
    if (PjPhasesVisible(db)) {
      const std::string phase = o.PjPhaseId->AsString();
      // An empty phase is an error only when the job requires one, but a phase that is filled in
      // must exist even when it is optional. Tasks follow the same pattern.
      if (phaseRequired && APInvoiceLineValidateEmpty(phase))
        code(170, o.PjPhaseId);
      else if (!APInvoiceLineValidateEmpty(phase) && !PjPhaseExists(db, phase, false))
        code(171, o.PjPhaseId);
    }
    if (PjTasksVisible(db)) {
      const std::string task = o.PjTaskId->AsString();
      if (taskRequired && APInvoiceLineValidateEmpty(task))
        code(172, o.PjTaskId);
      else if (!APInvoiceLineValidateEmpty(task) && !PjTaskExists(db, task, false))
        code(173, o.PjTaskId);
    }
  }
  const std::string employee = o.PjEmployer->AsString();
  if (APInvoiceLineValidateEmpty(employee))
    code(163, o.PjEmployer);
  else if (!GeEmployeeExists(db, employee, false))
    code(164, o.PjEmployer);
  const std::string item = o.PjItemCode->AsString();
  if (APInvoiceLineValidateEmpty(item)) {
    code(190, o.PjItemCode);
  } else if (!ItemCodeExists(db, item, false)) {
    code(191, o.PjItemCode);
  } else {
    TzvTable& items = db.SharedTable(IDTABLEINITEMS);
    if (Flag(items, "Inactive")) code(195, o.PjItemCode);
    // Project lines refuse item class 0, while goods lines in Validate refuse every other class,
    // so no item passes both kinds.
    if (Int(items, "ItemClass") == 0) code(335, o.PjItemCode);
  }
  if (IsZero(o.PjAmount->AsFloat())) code(336, o.PjAmount);
}

}  // namespace

// Runs the base rules, then each group of rules in turn without an early return, so a bad account
// does not hide a bad party or amount. Inside an else-if chain only the first failure is reported,
// as the later tests need the earlier ones to hold.
void _TTableAPInvoiceLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  APInvoiceLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool booking = ValidateForInvoiceBooking;
  std::string messages;
  TField* first = nullptr;
  // Keeps the first failing field and adds every text to messages. A line with neither account nor
  // amount collects both texts, with SubAccount as the field handed over at the end.
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const Code code = [&](int32_t c, TField* field) { fail(MapIdToValidationText(c), field); };
  const int32_t kind = o.InvoiceLineType->AsInteger();

  if (booking && MasterTable() != nullptr) {
    TzvField* headDebCred = MasterTable()->FieldByNameZv("DebCred");
    if (headDebCred != nullptr && headDebCred->AsInteger() == _cbCredit) {
      if (kind == _cbPayment) code(114, o.InvoiceLineType);
      if (kind == _cbBalanceSettlement) code(115, o.InvoiceLineType);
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
  if (APInvoiceLineValidateEmpty(account)) {
    fail(zvFormatString("Reikning má ekki vanta", {}, 3047510), o.SubAccount);
  } else if (!GLAccountExists(db, account, false)) {
    // Outside booking an existing account is enough; the posting rules below wait until the
    // invoice is booked.
    code(4, o.SubAccount);
  } else if (booking) {
    TzvTable& a = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
    if (Flag(a, "LedgerClosed")) {
      // An account with this flag is refused with 10 for an expense line, but VAT lines, set-offs,
      // and customer and vendor lines may still use it.
      code(9, o.SubAccount);
    } else if (Flag(a, "DirectPosting") && o.LineType->AsInteger() != _lineVat && kind != _cbBalanceSettlement &&
               kind != _cbCustomers && kind != _cbVendors) {
      code(10, o.SubAccount);
    } else if (Int(a, "AccountType") != 0) {
      code(11, o.SubAccount);
    } else {
      // Reached only when the account itself can be posted to; unlike the chain above, it can add
      // several errors.
      CheckPostingAccount(db, o, account, MasterTable(), code);
    }
  }

  // What SubAccount holds depends on the line's kind: a customer for set-off and customer lines, a
  // job for project lines, a vendor for vendor lines.
  const std::string sub = o.SubAccount->AsString();
  if (kind == _cbBalanceSettlement || kind == _cbCustomers) {
    if (APInvoiceLineValidateEmpty(sub)) {
      code(5, o.SubAccount);
    } else if (!CustomerExists(db, sub, false)) {
      code(6, o.SubAccount);
    } else {
      // CustomerExists has placed the shared customers on this one. A blocked customer is reported
      // before a missing or unknown ledger code.
      TzvTable& c = db.SharedTable(IDTABLEARCUSTOMERS);
      const std::string group = APInvoiceLineValidateText(c, "LedgerCode");
      if (Flag(c, "Blocked"))
        code(234, o.SubAccount);
      else if (APInvoiceLineValidateEmpty(group))
        code(35, o.SubAccount);
      else if (!CustomerLedgerCodeExists(db, group, false))
        code(37, o.SubAccount);
    }
  } else if (kind == _cbProjectExpenses) {
    CheckProjectLine(db, o, code);
  } else if (kind == _cbGoods) {
    const std::string item = o.ItemCode->AsString();
    if (APInvoiceLineValidateEmpty(item)) {
      code(395, o.ItemCode);
    } else if (!ItemCodeExists(db, item, false)) {
      code(396, o.ItemCode);
    } else {
      TzvTable& items = db.SharedTable(IDTABLEINITEMS);
      // Copied while the shared items stand on this item, because it is needed after the vendor
      // lookups further down.
      const std::string purchaseCode = APInvoiceLineValidateText(items, "PurchaseLedgerCode");
      if (Flag(items, "Inactive")) code(398, o.ItemCode);
      if (Int(items, "ItemClass") != 0) code(397, o.ItemCode);
      const std::string vendor = o.Vendor->AsString();
      // An unknown vendor skips both rules below, since they need the vendor's ledger code and
      // number. Otherwise the item's purchase code must be set up together with the vendor's
      // ledger code, and the item must be registered for the vendor.
      if (VendorExists(db, vendor, false)) {
        const std::string vendorGroup = APInvoiceLineValidateText(db.SharedTable(IDTABLEAPVENDORS), "LedgerCode");
        if (!INPurchaseLedgerCodeExists(db, purchaseCode, vendorGroup, false)) code(399, o.Vendor);
        if (!VendorItemCodeExistsEx(db, vendor, item, false)) code(400, o.Vendor);
      }
    }
  } else if (kind == _cbVendors) {
    if (APInvoiceLineValidateEmpty(sub)) {
      code(7, o.SubAccount);
    } else if (!VendorExists(db, sub, false)) {
      code(8, o.SubAccount);
    } else {
      TzvTable& v = db.SharedTable(IDTABLEAPVENDORS);
      const std::string group = APInvoiceLineValidateText(v, "LedgerCode");
      if (Flag(v, "Blocked"))
        code(235, o.SubAccount);
      else if (APInvoiceLineValidateEmpty(group))
        code(36, o.SubAccount);
      else if (!VendorLedgerCodeExists(db, group, false))
        code(38, o.SubAccount);
    }
  }

  // Holds for every kind, booking or not, and looks at the amount in the invoice currency, not the
  // local one.
  if (IsZero(o.CurAmount->AsFloat())) code(101, o.CurAmount);
  if (APInvoiceLineValidateEmpty(o.Text->AsString())) code(102, o.Text);
  const std::string approver = o.ApprovedBy->AsString();
  if (!APInvoiceLineValidateEmpty(approver) && !GeEmployeeExists(db, approver, false)) code(121, o.ApprovedBy);
  // Must stay last: the failures gathered by this method's own rules are raised here, so a rule
  // placed after it would go unreported.
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
