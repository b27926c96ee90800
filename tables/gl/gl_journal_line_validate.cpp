// GL journal lines: whether a line may be stored. Errors go through the engine's throw-or-gather
// step with the field they concern; warnings go to the caller's list, when there is one.
#include <charconv>
#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/identity_numbers.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ge/company_record.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_checks.h"
#include "tables/gl/gl_ports.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_tax.h"
#include "tables/gl/gl_vat_rates.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/record_kinds.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

std::string Msg(const char* text, int32_t number) { return zvFormatString(text, {}, number); }
std::string Msg(const char* text, std::initializer_list<FormatArg> args, int32_t number) {
  return zvFormatString(text, args, number);
}

// A flag of a register row; false where the register keeps no such flag.
bool Flag(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->AsBoolean();
}
// A register without the named field reads as empty, so callers report it in the same way as a
// blank value.
std::string GLJournalLineValidateText(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f ? f->AsString() : std::string();
}
// Blankness is judged after BOff, not on the raw text.
bool Empty(const std::string& s) { return BOff(s).empty(); }

}  // namespace

// Checks the line in the order date, period, account, offset account, amount, text and voucher.
// Depending on the engine's mode an error is thrown at once or gathered, and the gathered ones are
// raised together at the end.
void _TTableGLJournalLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  // Cleared before this method's own checks, so the caller's list ends up with the warnings added
  // below.
  if (warningMessage) warningMessage->clear();
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLJournalHeadObject& head = GetMasterTable()->Obj();
  std::string messages;
  TField* first = nullptr;
  // May return instead of throwing, so the code after a failed check must bear going on with the
  // bad value. The first field to fail is remembered for the final throw.
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const uint32_t date = o.JournalDate->AsDate();
  if (date == 0) fail(Msg("Dagsetningu má ekki vanta", 3000774), o.JournalDate);
  const std::string period = head.AccountPeriod->AsString();
  // Reads PeriodClosed from the row where the shared period table stands, so the lookup just
  // before the call must have found the right period. The month is looked at only when the period
  // itself is open.
  auto closedChecks = [&] {
    if (db.SharedTable(IDTABLEGEACCOUNTPERIODS).FieldByNameZv("PeriodClosed")->AsBoolean())
      fail(Msg("Bókhaldstímabil er lokað", 3000803), o.JournalDate);
    else if (AccountPeriodClosed(db, date))
      fail(Msg("Mánuður er lokaður samkvæmt bókhaldstímabili", 3000804), o.JournalDate);
  };
  // A head with period "0000" is bound to no period, and the line's date alone picks it. Otherwise
  // the period must exist and the date must fall in it.
  if (StringMin(period, "0000") != 0) {
    if (!AccountPeriodExists(db, period, false)) {
      fail(Msg("Valið bókhaldstímabil %s er ekki til", {period}, 3037525), o.JournalDate);
    } else if (std::to_string(AccountPeriodIdForDate(db, date, false)) != BOff(period)) {
      fail(Msg("Dagsetning er utan bókhaldstímabils", 3000775), o.JournalDate);
    } else {
      // Looks the period up again for its side effect: finding the period of the date may have
      // moved the shared table, and closedChecks reads its current row.
      AccountPeriodExists(db, period, false);
      closedChecks();
    }
  } else if (AccountPeriodExistsForDate(db, date)) {
    closedChecks();
  } else {
    fail(Msg("Dagsetning er utan bókhaldstímabils", 3000775), o.JournalDate);
  }
  // The error is attached to the input field for the sub-account where the table has one,
  // otherwise to the stored field. Without a sub-account the account checks are skipped
  // altogether.
  if (o.SubAccount->AsString().empty()) {
    TzvField* input = FieldByNameZv("SubaccountInput");
    fail(Msg("Reikning má ekki vanta", 3000776), input ? input : o.SubAccount);
  } else {
    // Must run before CheckAccountType, which for a ledger line reads the account that this call
    // leaves current in fAccountTable.
    CheckAccount(o.Account->AsString(), o.Account, o.Dim1, o.Dim2, o.Dim3, o.TaxCode->AsString(), "",
                 warningMessage, messages, first);
    CheckAccountType(warningMessage, messages, first);
    TzvField* offset = FieldByNameZv("OffsetAccount");
    if (offset && !offset->AsString().empty()) {
      // The offset account gets the same checks with its own dimensions, no tax code, and a prefix
      // that names the account in every message.
      CheckAccount(offset->AsString(), offset, FieldByNameZv("OffsetDim1"), FieldByNameZv("OffsetDim2"),
                   FieldByNameZv("OffsetDim3"), "",
                   Msg("[Mótbókunarlykill %s]: ", {offset->AsString()}, 3048246), warningMessage, messages, first);
      CheckAccountType(warningMessage, messages, first);
    }
  }
  // The local amount must not be zero, except that in "OS" journals, where currencies are in use,
  // a foreign amount is enough: Amount 0 with CurAmount 25 passes.
  bool amountMissing = IsZero(o.Amount->AsFloat());
  if (amountMissing && CurrencyVisible(db) && StringMin(head.Code->AsString(), "OS") == 0)
    amountMissing = IsZero(o.CurAmount->AsFloat());
  if (amountMissing) fail(Msg("Upphæð má ekki vanta", 3000785), o.Amount);
  if (o.Text->AsString().empty()) fail(Msg("Texta má ekki vanta", 3000786), o.Text);
  const std::string voucher = o.Voucher->AsString();
  // A blank voucher only warns. A given one must not already exist in the period, unless the
  // caller has set AllowPostedVoucher.
  if (!Empty(voucher)) {
    if (!AllowPostedVoucher && VoucherExistsInAccountPeriod(db, period, voucher))
      fail(Msg("Ekki er leyfilegt að bóka á uppfært fylgiskjal.", 3000844), o.Voucher);
  } else if (warningMessage) {
    warningMessage->push_back(Msg("Fylgiskjal er autt", 3001107));
  }
  // Does the final throw when errors were gathered. Without this call they would be lost and the
  // line would be stored.
  ThrowValidateMessageIfNeeded(messages, first);
}

namespace {

// One account check of a journal line (its own account or its offset account): the line, its
// head, the account found and the messages gathered so far. Errors and warnings carry the prefix
// that names the offset account.
struct GLAccountCheck {
  _TTableGLJournalLine& Line;
  TzvDefaultDatabase& Db;
  GLJournalLineObject& O;
  GLJournalHeadObject& Head;
  // Refers to the current record of fAccountTable, so that table must not be moved while the
  // checks run.
  GLAccountObject& A;
  const std::string& Account;
  TzvField* AccountField;
  const std::string& TaxCode;
  // Empty for the line's own account and filled for the offset account. Some checks use this to
  // tell the two apart, so it is more than message text.
  const std::string& Prefix;
  // Null when the caller wants no warnings.
  std::vector<std::string>* Warnings;
  std::string& Messages;
  // Refers to the caller's own variable, so the first failing field is kept across the whole
  // validation and not per account.
  TField*& First;
  uint32_t Date;

  // Like the fail steps of the methods, this may return after gathering the message, and the check
  // goes on.
  void Fail(const std::string& text, TField* field) {
    if (!First) First = field;
    Line.ThrowOrAddValidateMessage(Prefix + text, field, Messages);
  }
  void Warn(const std::string& text) const {
    if (Warnings) Warnings->push_back(Prefix + text);
  }
};

// A code that carries VAT must name an existing VAT account: without one the split writes no VAT
// line and the line would be stored gross with its VAT lost.
void GLCheckVatAccount(GLAccountCheck& c, const std::string& code) {
  // Leaves the shared tax code table on the code, and the account number is read from there at
  // once, before other lookups can move it. An unknown code passes silently here, because the
  // callers report it themselves.
  if (!TaxCodeExists(c.Db, code, false)) return;
  const std::string vatAccount = GLJournalLineValidateText(c.Db.SharedTable(IDTABLEGETAXCODES), "AccountNumber");
  // A code of 0 percent yields no VAT, so it needs no account. At 24 percent, a missing account is
  // an error.
  if (IsZero(GetVatPercent(c.Db, code, c.Date)) || AccountExists(c.Db, vatAccount, false)) return;
  c.Fail(Msg("VSK lykill VSK flokks %s er ekki til", {code}, 0), c.AccountField);
}

// The account's VAT code in Iceland: it exists, is valid on the line's date, and has its VAT account.
void GLCheckIcelandicTaxCode(GLAccountCheck& c, const std::string& accountCode) {
  if (accountCode.empty()) return;
  if (!TaxCodeExists(c.Db, accountCode, false)) {
    c.Fail(Msg("VSK flokkur bókhaldslykils er ekki til", 3000790), c.AccountField);
    return;
  }
  // The table stands on the code that TaxCodeExists has just found. Both dates are read before
  // GLCheckVatAccount looks codes up again.
  TzvTable& taxCodes = c.Db.SharedTable(IDTABLEGETAXCODES);
  const uint32_t from = taxCodes.FieldByNameZv("ValidFromDate")->AsDate();
  const uint32_t to = taxCodes.FieldByNameZv("ValidToDate")->AsDate();
  // A date of 0 leaves that end open, and both end days are themselves valid: a code valid to 31
  // December warns from 1 January. Being outside the range does not stop the line.
  if (from != 0 && from > c.Date)
    c.Warn(Msg("Gildir frá dagsetning á VSK flokki er yngri en innslegin dagsetning", 3020773));
  if (to != 0 && to < c.Date) c.Warn(Msg("Gildir til dagsetning á VSK flokki er eldri en innslegin dagsetning", 3020774));
  GLCheckVatAccount(c, accountCode);
}

// Elsewhere: the account's own VAT code, or else the line's, and whether the line may differ from
// the account in code and in direction (in or out).
void GLCheckForeignTaxCode(GLAccountCheck& c, const std::string& accountCode) {
  GLJournalLineObject& o = c.O;
  const int32_t subGroup = c.A.SubGroup->AsInteger();
  const bool vatChanges = c.A.GLJournalVATChanges->AsBoolean();
  const std::string& taxCode = c.TaxCode;
  if (!accountCode.empty()) {
    if (!TaxCodeExists(c.Db, accountCode, false)) {
      c.Fail(Msg("VSK flokkur bókhaldslykils er ekki til", 3000790), c.AccountField);
    } else {
      GLCheckVatAccount(c, accountCode);
      if (!c.Prefix.empty() && StringMin(taxCode, accountCode) != 0) {
        if (!vatChanges)
          c.Fail(Msg("Ekki leyfilegt að breyta um VSK flokk fyrir valinn bókhaldslykil", 3011896), o.TaxCode);
        if (!taxCode.empty() && !SameTaxType(c.Db, taxCode, accountCode))
          c.Fail(Msg("Valin VSK flokkur er með aðra tegund (inn/út) en VSK flokkur valins bókhaldskykils", 3011897),
                 o.TaxCode);
      }
    }
  } else if (!taxCode.empty()) {
    // The account has no VAT code of its own, so the line's code is judged: it must exist and,
    // outside current liabilities, fit the account.
    if (!TaxCodeExists(c.Db, taxCode, false)) {
      c.Fail(Msg("VSK flokkur bókhaldslykils er ekki til", 3000790), o.Account);
    } else if (subGroup != _cbCurrentLiabilities) {
      // Read before GLCheckVatAccount, whose own lookups could move the shared table.
      const int32_t taxType = c.Db.SharedTable(IDTABLEGETAXCODES).FieldByNameZv("TaxType")->AsInteger();
      GLCheckVatAccount(c, taxCode);
      if (c.Prefix.empty() && !vatChanges) {
        c.Fail(Msg("Ekki leyfilegt að breyta um VSK flokk fyrir valinn bókhaldslykil", 3011896), o.TaxCode);
      } else if ((subGroup == _cbOperatingRevenue && taxType != _cbOut) ||
                 (subGroup == _cbOperatingExpenses && taxType != _cbIn)) {
        // Revenue accounts take an output code and expense accounts an input code; the other
        // subgroups are not held to a direction. This is reached only if the check on changing the
        // code raised nothing.
        c.Fail(Msg("Valin VSK flokkur er með aðra tegund (inn/út) en VSK flokkur valins bókhaldskykils", 3011897),
               o.Account);
      }
    }
  }
}

// A currency account's line: its currency, the amount against the foreign amount at the rate,
// and the rate against the day's rate.
void GLCheckCurrencyAccountLine(GLAccountCheck& c, const std::string& currency) {
  GLJournalLineObject& o = c.O;
  GLAccountObject& a = c.A;
  TzvDefaultDatabase& db = c.Db;
  // Without a known currency there is no rate or amount to compare, so both of these errors end
  // the check.
  if (currency.empty()) {
    c.Fail(Msg("Bókhaldslykill krefst skráningar á gjaldmiðli", 3012388), o.CurrencyCode);
    return;
  }
  if (!CurrencyExists(db, currency, false)) {
    c.Fail(Msg("Gjaldmiðill er ekki til í gjaldmiðlaskrá", 3012389), o.CurrencyCode);
    return;
  }
  // An account may be tied to one currency; otherwise any registered currency will do.
  if (a.CurrencyFixed->AsBoolean() && StringMin(currency, a.CurrencyCode->AsString()) != 0)
    c.Fail(Msg("Gjaldmiðill ekki réttur miðað við bókunarlykil", 3000791), o.CurrencyCode);
  const int32_t headType = c.Head.JournalType->AsInteger();
  // Settlement journals and exchange difference lines book a local amount with no matching foreign
  // amount, so amount times rate cannot be expected to agree.
  const bool skipAmount = (headType == _cbJournalAutomatic && StringMin(c.Head.Code->AsString(), "RG") == 0) ||
                          c.Head.JournalMiscType->AsInteger() == _cbARMTExchangeDifference ||
                          o.Code->AsInteger() == _cbJLineExchangeRateDifference;
  if (!skipAmount) {
    const double amount = o.Amount->AsFloat();
    // In local currency the two amounts must be equal whatever rate the line carries.
    bool mismatch = IsLocalCurrency(db, currency) && NotZero(amount - o.CurAmount->AsFloat());
    // The difference is taken against the product rounded to the company's decimals, the same way
    // PostIt derives Amount.
    const double d = amount - RoundNumber(o.CurAmount->AsFloat() * o.Exchange->AsFloat(),
                                          static_cast<int16_t>(CompanyDecimals(db)));
    // A penny is a penny within the amount tolerance: 1000.01 - 10 x 100 is 0.00999999999999 in doubles.
    const bool vatLine = o.Code->AsInteger() == _cbJLineTax;
    // A VAT line may be one penny off, while any other line may not. For 10 at rate 100 an amount
    // of 1000.01 gives a difference of about 0.01, which is refused on an ordinary line and
    // accepted on a VAT line. IsEqual catches a penny that comes out slightly short in doubles.
    mismatch = mismatch || (vatLine ? MoreThanPenny(d) : PennyOrMore(d) || IsEqual(std::fabs(d), 0.01));
    if (mismatch)
      c.Fail(Msg("Misræmi milli upphæðar annars vegar og gengi x erlend upphæð hins vegar", 3012390), o.CurAmount);
  }
  const int32_t subGroup = a.SubGroup->AsInteger();
  // Stays 0 when no rule below applies, and the comparison of rates is then skipped.
  double rate = 0;
  const int32_t type = o.JournalType->AsInteger();
  const bool customer = type == _cbJLineAccountsReceivable, vendor = type == _cbJLineAccountsPayable;
  // Revenue and assets take the buy rate, expenses, other items and liabilities the sell rate.
  const bool revenueOrAssets =
      subGroup == _cbOperatingRevenue || (subGroup >= _cbAssets && subGroup <= _cbOtherAssets);
  // The line type goes before the account's subgroup: a customer line takes the buy rate and a
  // vendor line the sell rate, whatever account it is booked on.
  if (customer || (!vendor && revenueOrAssets))
    rate = CurrencyRateBuy(db, currency, c.Date);
  else if (vendor || (subGroup >= _cbOperatingExpenses && subGroup <= _cbOtherRevenue) ||
           (subGroup >= _cbLiabilitiesAndStockholdersEquity && subGroup <= _cbCurrentLiabilities))
    rate = CurrencyRateSell(db, currency, c.Date);
  // Only a warning, since a line may be booked at an agreed rate. Exchange difference lines are
  // exempt, as their rate says nothing about the day's rate.
  if (NotZero(rate) && !IsEqual(rate, o.Exchange->AsFloat()) && o.Code->AsInteger() != _cbJLineExchangeRateDifference)
    c.Warn(Msg("Misræmi er á milli gengi gjaldmiðils og skráðs gengis í dagbók", 3012394));
}

// Where currencies are in use: a currency account's line, or a local currency on any other.
void GLCheckAccountCurrency(GLAccountCheck& c) {
  if (!CurrencyVisible(c.Db)) return;
  const std::string currency = c.O.CurrencyCode->AsString();
  if (c.A.UseCurrency->AsBoolean())
    GLCheckCurrencyAccountLine(c, currency);
  else if (!IsLocalCurrency(c.Db, currency))
    c.Fail(Msg("Bókhaldslykill leyfir ekki notkun gjaldmiðla", 3000982), c.O.CurrencyCode);
}

// The department: given, allowed for the account (by the department-account list when there is
// one, else by the account's own rule), existing and open.
void GLCheckDepartment(GLAccountCheck& c, TzvField* dim1Field) {
  // The field may be missing, as the offset dimensions are looked up by name; then there is
  // nothing to check.
  if (!Dim1Visible(c.Db) || !dim1Field) return;
  TzvDefaultDatabase& db = c.Db;
  const std::string dim = dim1Field->AsString();
  if (Empty(dim)) {
    c.Fail(Msg("Vantar að skrá deild", 3000792), dim1Field);
    return;
  }
  // A single row in the department-account list switches the whole company to that list, and an
  // account and department not paired there are then refused.
  const bool anyDimAccount = db.RecordCount(&k_TTableGLDimAccountClass) > 0;
  // The account's own rule, which binds only when the account demands one particular department.
  auto ruleCheck = [&] {
    if (c.A.Dim1AllowPosting->AsInteger() == _cbDim1Conditioned && StringMin(dim, c.A.Dim1->AsString()) != 0)
      c.Fail(Msg("Deild er ekki sú sem að bókunarlykill krefst", 3000794), dim1Field);
  };
  if (!anyDimAccount) {
    ruleCheck();
  } else if (!GLDimAccountExists(db, dim, c.Account, false)) {
    // A VAT line is not refused for an unlisted pair. It falls back on the account's own rule, as
    // if the list did not exist.
    if (c.O.Code->AsInteger() == _cbJLineTax)
      ruleCheck();
    else
      c.Fail(Msg("Ekki má bóka á valin bókhaldslykil í þessarri deild.", 3000843), dim1Field);
  }
  // Runs whatever the rule above found, so one department can give two messages. The closed flag
  // is read from the row that Dim1Exists has just found.
  if (!Dim1Exists(db, dim, false))
    c.Fail(Msg("Deild er ekki til", 3000793), dim1Field);
  else if (Flag(db.SharedTable(IDTABLEGEDIMENSION1), "Closed"))
    c.Fail(Msg("Deild er lokuð og því má ekki bóka á deildina", 3000805), dim1Field);
}

// The texts of a project or fund dimension's rule messages.
struct TDimTexts {
  // Each text is paired with its message number. GLCheckDimension picks among them by rule, so
  // projects and funds can share one routine.
  const char* Missing;
  int32_t MissingNo;
  const char* Closed;
  int32_t ClosedNo;
  const char* Required;
  int32_t RequiredNo;
  const char* NotSame;
  int32_t NotSameNo;
  const char* MustBeEmpty;
  int32_t MustBeEmptyNo;
};
constexpr TDimTexts kProject{"Verkefni er ekki til", 3000796,
                             "Verkefni er lokað og því má ekki bóka á verkefnið", 3000806,
                             "Vantar að skrá verkefni", 3000795,
                             "Verkefni er ekki það sama og bókunarlykill krefst", 3000797,
                             "Verkefni má ekki slá inn, þ.e. verður að vera autt", 3000798};
constexpr TDimTexts kFund{"Viðfangsefni er ekki til", 3000800,
                          "Viðfangsefni er lokað og því má ekki bóka á viðfangsefnið", 3000807,
                          "Vantar að skrá viðfangsefni", 3000799,
                          "Viðfangsefni er ekki það sama og bókunarlykill krefst", 3000801,
                          "Viðfangsefni má ekki slá inn, þ.e. verður að vera autt", 3000802};

// A project or fund dimension by the account's posting rule: 0 any (existing and open), 1 required,
// 2 required and the account's own, 3 none.
// Whether the project (dimension 2) or the fund (dimension 3) of the code is closed; std::nullopt
// when there is none.
std::optional<bool> ProjectClosed(TzvDefaultDatabase& db, const std::string& code) {
  // The flag is read from the row this lookup has found, so the two calls must stay in this order.
  if (!Dim2Exists(db, code, false)) return std::nullopt;
  return Flag(db.SharedTable(IDTABLEGEDIMENSION2), "Closed");
}
std::optional<bool> FundClosed(TzvDefaultDatabase& db, const std::string& code) {
  const std::optional<TGlFund> fund = gGlFund(db, code);
  if (!fund) return std::nullopt;
  return fund->Closed;
}

// Applies one posting rule to a project or a fund. The closed callback answers both whether the
// code exists and whether it is closed, which spares the routine from knowing the register. The
// field must not be null; CheckAccount tests that before calling.
void GLCheckDimension(GLAccountCheck& c, TzvField* field, int32_t rule, const std::string& accountValue,
                      const TDimTexts& t, std::optional<bool> (*closed)(TzvDefaultDatabase&, const std::string&)) {
  const std::string value = field->AsString();
  // Lets a blank value through, which matters only for the optional rule, since the required rules
  // have already refused it.
  auto existsAndOpen = [&] {
    if (Empty(value)) return;
    const std::optional<bool> isClosed = closed(c.Db, value);
    if (!isClosed)
      c.Fail(Msg(t.Missing, t.MissingNo), field);
    else if (*isClosed)
      c.Fail(Msg(t.Closed, t.ClosedNo), field);
  };
  switch (rule) {
    case _cbDim23Optional: existsAndOpen(); break;
    case _cbDim23Table:
    case _cbDim23Conditioned:
      if (Empty(value)) {
        c.Fail(Msg(t.Required, t.RequiredNo), field);
        break;
      }
      // A value other than the account's own is reported, and the check still goes on to existence
      // and closure, so both messages can appear.
      if (rule == _cbDim23Conditioned && StringMin(value, accountValue) != 0)
        c.Fail(Msg(t.NotSame, t.NotSameNo), field);
      existsAndOpen();
      break;
    case _cbDim23NotFillIn:
      if (!Empty(value)) c.Fail(Msg(t.MustBeEmpty, t.MustBeEmptyNo), field);
      break;
    // A rule value outside the listed ones checks nothing.
    default: break;
  }
}

// A fund keeps its money in its own bank account; a journal paying from another is worth a word.
void GLCheckFundBank(GLAccountCheck& c, TzvField* dim3Field) {
  // Skipped when the line names no fund or the head has no bank account. An unknown fund also
  // passes quietly here, because GLCheckDimension is the one that reports it.
  if (!dim3Field || Empty(dim3Field->AsString()) || c.Head.BankAccount->AsInteger() == 0) return;
  if (const std::optional<TGlFund> fund = gGlFund(c.Db, dim3Field->AsString())) {
    const std::string& fundBank = fund->BankAccount;
    const std::string headBank = c.Head.BankAccount->AsString();
    if (!fundBank.empty() && StringMin(fundBank, headBank) != 0 && c.Warnings)
      c.Warnings->push_back(Msg("The bankaccount %s on fund %s differs from the bankaccount in the header %s",
                                {fundBank, dim3Field->AsString(), headBank}, 3037116));
  }
}

// The reference by the account's rule: 1 required and existing, 2 also the account's own, 3 none,
// 4 required, 5 a lawful identity number, 6 a job. System journals are not held to it.
void GLCheckReference(GLAccountCheck& c) {
  if (GLJournalIsSystemJournal(c.Db, c.Head)) return;
  GLJournalLineObject& o = c.O;
  const std::string ref = o.Reference->AsString();
  // The first two rules share their steps: the reference must be given and must exist, and the
  // conditioned one must also match the account's. A mismatch does not stop the existence check.
  switch (c.A.RefAllowPosting->AsInteger()) {
    case _cbRefTable:
    case _cbRefConditioned:
      if (Empty(ref)) {
        c.Fail(Msg("Vantar að skrá tilvísun", 3000970), o.Reference);
        break;
      }
      if (c.A.RefAllowPosting->AsInteger() == _cbRefConditioned && StringMin(ref, c.A.Reference->AsString()) != 0)
        c.Fail(Msg("Tilvísun er ekki sú sama og bókunarlykill krefst", 3000971), o.Reference);
      if (!ReferenceExists(c.Db, ref, false)) c.Fail(Msg("Tilvísun er ekki til", 3000972), o.Reference);
      break;
    case _cbRefNotFillIn:
      if (!Empty(ref)) c.Fail(Msg("Tilvísun má ekki slá inn", 3000973), o.Reference);
      break;
    case _cbRefMustFillIn:
      if (Empty(ref)) c.Fail(Msg("Tilvísun verður að slá inn", 3000974), o.Reference);
      break;
    case _cbRefMustBeSSN:
      // A blank reference fails as well, so this rule also makes the field mandatory.
      if (Empty(ref) || !LegalPersonalIdNumber(ref))
        c.Fail(Msg("Tilvísun verður að vera lögleg kennitala", 3014093), o.Reference);
      break;
    case _cbRefPjJobTable:
      // A blank reference is not let through beforehand; it is looked up like any other value.
      if (!PjJobExists(c.Db, ref, false)) c.Fail(Msg("Tilvísun er ekki til í verkaskrá", 3014513), o.Reference);
      break;
    default: break;
  }
}

// An account that proposes debit only or credit only warns of an amount on the other side.
void GLCheckDebitCreditProposal(GLAccountCheck& c) {
  // Debit is positive: an amount of -500 on a debit-only account, or 500 on a credit-only one,
  // gives a warning but no error.
  const double amount = c.O.Amount->AsFloat();
  if (c.A.DebCredProposal->AsInteger() == _cbProposalDebet && LeZero(amount))
    c.Warn(Msg("Á bókhaldslykli er merkt við einungis leyft að bóka debet upphæð", 3011900));
  if (c.A.DebCredProposal->AsInteger() == _cbProposalCredit && GeZero(amount))
    c.Warn(Msg("Á bókhaldslykli er merkt við einungis leyft að bóka kredit upphæð", 3011901));
}

}  // namespace

// Checks one account with its dimensions and tax code, for the line's own account or its offset
// account. The basic errors (unknown, closed, machine-only, not postable) return at once, because
// the later rules make sense only for an account that can be booked on. After them each check
// runs, whatever the one before found.
void _TTableGLJournalLine::CheckAccount(const std::string& account, TzvField* accountField, TzvField* dim1Field,
                                        TzvField* dim2Field, TzvField* dim3Field, const std::string& taxCode,
                                        const std::string& prefix, std::vector<std::string>* warnings,
                                        std::string& messages, TField*& first) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLJournalHeadObject& head = GetMasterTable()->Obj();
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(prefix + text, field, messages);
  };
  // The account found here stays current in fAccountTable when the method ends, and
  // CheckAccountType depends on that.
  auto& accounts = static_cast<_TTableGLAccount&>(*fAccountTable);
  accounts.SetIndexNumber(_TTableGLAccount::kByNumber);
  if (!accounts.Findkey({Variant(account)})) {
    fail(Msg("Bókhaldslykill er ekki til", 3000777), accountField);
    return;
  }
  GLAccountObject& a = accounts.Obj();
  if (a.LedgerClosed->AsBoolean()) {
    fail(Msg("Lokað fyrir bókun á bókhaldslykil", 3000782), accountField);
    return;
  }
  // Does not return: the account can still be booked on, so its other rules are checked and
  // reported too.
  if (head.JournalMiscType->AsInteger() == _cbARMTExchangeDifference && !a.UseCurrency->AsBoolean())
    fail(Msg("Bókhaldslykill er ekki gjaldmiðlamerktur", 3014514), accountField);
  const int32_t headType = head.JournalType->AsInteger();
  // Direct-posting accounts are kept for machine bookings. Lines of automatic and online journals
  // pass, as do VAT lines and sub-ledger lines; what is refused is a ledger line entered straight
  // on the account.
  if (headType != _cbJournalAutomatic && headType != _cbSoOnlinePosting && a.DirectPosting->AsBoolean() &&
      o.LineType->AsInteger() != _lineVat &&
      o.JournalType->AsInteger() == _cbJLineGeneralLedger) {
    fail(Msg("Einungis bein bókun (vélræn bókun) leyfð á bókhaldslykil", 3000783), accountField);
    return;
  }
  if (a.AccountType->AsInteger() != _cbPostable) {
    fail(Msg("Bókhaldslykill verður að vera bókunarlykill", 3000784), accountField);
    return;
  }
  // Filled by position, so the order must follow the members of GLAccountCheck. The struct holds
  // references to this call's arguments and must not outlive it.
  GLAccountCheck c{*this,    db,       o,        head,  a,     account, accountField,
                   taxCode,  prefix,   warnings, messages, first, o.JournalDate->AsDate()};
  // In Iceland only the account's own VAT code is judged. Elsewhere the line's code counts as
  // well.
  if (db.SystemCountry() == _scIceland)
    GLCheckIcelandicTaxCode(c, a.TaxCode->AsString());
  else
    GLCheckForeignTaxCode(c, a.TaxCode->AsString());
  // Lookups above moved other shared tables only; the account stays where it was found.
  GLCheckAccountCurrency(c);
  GLCheckDepartment(c, dim1Field);
  if (Dim2Visible(db) && dim2Field)
    GLCheckDimension(c, dim2Field, a.Dim2AllowPosting->AsInteger(), a.Dim2->AsString(), kProject, ProjectClosed);
  if (Dim3Visible(db) && dim3Field)
    GLCheckDimension(c, dim3Field, a.Dim3AllowPosting->AsInteger(), a.Dim3->AsString(), kFund, FundClosed);
  GLCheckFundBank(c, dim3Field);
  GLCheckReference(c);
  GLCheckDebitCreditProposal(c);
}

// Checks what the sub-account must be for the line's type: a customer, vendor, job, asset or
// supporter. Expects CheckAccount to have placed fAccountTable on the account.
void _TTableGLJournalLine::CheckAccountType(std::vector<std::string>* warnings, std::string& messages,
                                            TField*& first) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLJournalHeadObject& head = GetMasterTable()->Obj();
  TzvField* input = FieldByNameZv("SubaccountInput");
  TField* subField = input ? static_cast<TField*>(input) : o.SubAccount;
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string sub = o.SubAccount->AsString();
  const bool miscCurrency = head.JournalMiscType->AsInteger() == _cbARMTExchangeDifference;
  switch (o.JournalType->AsInteger()) {
    case _cbJLineGeneralLedger: {
      const int32_t code = o.Code->AsInteger();
      // Project rules apply to ordinary and base lines that name a project. A VAT line gets the
      // project number by the copy in AddEditTaxLine, and the test on the code keeps it from being
      // checked a second time.
      if (o.PjProjectNumber->AsString().empty() || (code != _cbJLineOrinary && code != _cbJLineBaseTax)) break;
      if (!static_cast<_TTableGLAccount&>(*fAccountTable).Obj().PjProjectConnected->AsBoolean())
        fail(Msg("Bókhaldslykill er ekki tengur við verkbókhald", 3015798), subField);
      CheckJob(o.PjProjectNumber->AsString(), o.PjProjectNumber, warnings, messages, first);
      CheckProjectPosting(messages, first);
      break;
    }
    case _cbJLineAccountsReceivable: {
      if (Empty(sub)) {
        fail(Msg("Skuldunaut vantar", 3000778), subField);
        break;
      }
      if (!CustomerExists(db, sub, false)) {
        fail(Msg("Skuldunautur er ekki til", 3000779), subField);
        break;
      }
      // Stands on the customer that CustomerExists found. The flags and the ledger code below are
      // read from that row, so no other customer may be looked up in between.
      TzvTable& c = db.SharedTable(IDTABLEARCUSTOMERS);
      if (miscCurrency && !Flag(c, "UseCurrency"))
        fail(Msg("Skuldunautur er ekki gjaldmiðlamerktur", 3014515), subField);
      // A blocked customer can still be credited: 500 is an error, while -500 gives only a
      // warning. In both cases the ledger code is not checked.
      if (Flag(c, "Blocked")) {
        if (GreaterThanZero(o.CurAmount->AsFloat()))
          fail(Msg("Skuldunautur er lokaður og því má ekki bóka á hann", 3001007), subField);
        else if (warnings)
          warnings->push_back(Msg("Athugið að skuldunautur er lokaður.", 3027388));
        break;
      }
      // With several ledger codes per customer the code comes from the line and not from the
      // customer, and it must carry a department that exists.
      if (GLSveitMultiCustLedgerCodes(db)) {
        const std::string group = o.CustLedgerCode->AsString();
        if (Empty(group)) {
          fail(Msg("Í sveitarfélaga útgáfu er nauðsynlegt að tilgreina bókunarflokk í dagbókarlínu með skuldunaut.",
                   3042472),
               o.CustLedgerCode);
        } else if (!CustomerLedgerCodeExists(db, group, false)) {
          fail(Msg("Bókunarflokkur %s er ekki til", {group}, 3042473), o.CustLedgerCode);
        } else {
          // Read from the row that CustomerLedgerCodeExists has just found.
          const std::string dim1 = GLJournalLineValidateText(db.SharedTable(IDTABLEARLEDGERCODES), "LedgerDim1");
          if (Empty(dim1))
            fail(Msg("Deild vantar á bókunarflokk %s", {group}, 3042474), o.CustLedgerCode);
          else if (!Dim1Exists(db, dim1, false))
            fail(Msg("Deild á bókunarflokki %s er ekki til", {group}, 3042475), o.CustLedgerCode);
        }
        break;
      }
      // Otherwise the code on the customer's own record decides, and the error goes to the
      // sub-account, where the customer can be changed.
      const std::string group = GLJournalLineValidateText(c, "LedgerCode");
      if (Empty(group))
        fail(Msg("Vantar að tilgreina bókunarflokk fyrir skuldunaut", 3000808), subField);
      else if (!CustomerLedgerCodeExists(db, group, false))
        fail(Msg("Bókunarflokkur skuldunautar er ekki til", 3000810), subField);
      break;
    }
    case _cbJLineAccountsPayable: {
      if (Empty(sub)) {
        fail(Msg("Lánardrottin má ekki vanta", 3000780), subField);
      } else if (const std::optional<TGlVendor> vendor = gGlVendor(db, sub); !vendor) {
        fail(Msg("Lánardrottinn er ekki til", 3000781), subField);
      } else {
        if (miscCurrency && !vendor->UseCurrency)
          fail(Msg("Lánardrottinn er ekki gjaldmiðlamerktur", 3014516), subField);
        // Unlike a customer, a blocked vendor is refused for both signs of the amount.
        if (vendor->Blocked) {
          fail(Msg("Lánardrottinn er lokaður og því má ekki bóka á hann", 3001008), subField);
        } else {
          const std::string& group = vendor->LedgerCode;
          if (Empty(group))
            fail(Msg("Vantar að tilgreina bókunarflokk fyrir lánardrottinn", 3000809), subField);
          else if (!VendorLedgerCodeExists(db, group, false))
            fail(Msg("Bókunarflokkur lánardrottna er ekki til", 3000811), subField);
        }
      }
      // Runs even if the vendor is unknown or blocked. CheckPaymentSlip looks the vendor up
      // itself.
      if (o.UseOCR->AsBoolean()) CheckPaymentSlip(messages, first);
      break;
    }
    case _cbJLineProjects:
      if (Empty(sub)) {
        fail(Msg("Verknúmer má ekki vanta", 3000936), subField);
        break;
      }
      // On a project line the sub-account is the job number, whereas a ledger line names the job
      // in PjProjectNumber. Both lead to the same two checks.
      CheckJob(sub, subField, warnings, messages, first);
      CheckProjectPosting(messages, first);
      break;
    case _cbJLineFixedAssets:
      if (Empty(sub)) {
        fail(Msg("Eignanúmer vantar", 3000978), subField);
      } else if (!FAAssetsExists(db, sub, false)) {
        fail(Msg("Eign er ekki til", 3000979), subField);
      } else {
        // Read from the asset row that FAAssetsExists has just found.
        const std::string group = GLJournalLineValidateText(db.SharedTable(IDTABLEGLFAASSETS), "AssetsLedgerCode");
        if (Empty(group))
          fail(Msg("Vantar að tilgreina bókunarflokk fyrir eign", 3000980), subField);
        else if (!FAAssetsLedgerCodeExists(db, group, false))
          fail(Msg("Bókunarflokkur eigna er ekki til", 3000981), subField);
      }
      break;
    case _cbJLineSupporter: {
      if (Empty(sub)) {
        fail(Msg("Supporter is missing", 3033206), subField);
      } else if (const std::optional<TGlSupporter> supporter = gGlSupporter(db, sub); !supporter) {
        fail(Msg("Supporter %s does not exist", {sub}, 3033207), subField);
      } else {
        TzvField* letter = FieldByNameZv("Letter");
        // An inactive supporter is reported first, and the letter is looked at only for an active
        // one. Either exclusion, of letters or of e-mails, is enough to refuse it.
        if (!supporter->IsActive)
          fail(Msg("Supporter %s is not active", {sub}, 3033208), subField);
        else if (letter && letter->AsBoolean() && (supporter->ExcludeLetters || supporter->ExcludeEmails))
          fail(Msg("Supporter %s can not have letter", {sub}, 3033209), subField);
      }
      // A blank payment mode is accepted; only a given one must exist.
      if (TzvField* mode = FieldByNameZv("PaymentMode");
          mode && !mode->AsString().empty() && !ARPaymentModesExists(db, mode->AsString(), false))
        fail(Msg("Payment mode \"%s\" does not exist", {mode->AsString()}, 3033211), mode);
      // Runs whatever was found about the supporter, so errors in the donation details show up in
      // the same round.
      CheckDonation(messages, first);
      break;
    }
    default: break;
  }
}

// Checks gift type, event and appeal. Each is a field looked up by name, and a table without the
// field skips its check.
void _TTableGLJournalLine::CheckDonation(std::string& messages, TField*& first) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  // The gift type is looked up even when blank, unlike the event below, which may be left empty.
  if (TzvField* gift = FieldByNameZv("GiftType"); gift && !DoGiftTypeExists(db, gift->AsString(), false))
    fail(Msg("Gift type %s does not exist", {gift->AsString()}, 3033210), gift);
  if (TzvField* event = FieldByNameZv("Event");
      event && UseDoEvent(db) && !Empty(event->AsString()) && !DoEventTypeExists(db, event->AsString(), false))
    fail(Msg("Event type \"%s\" does not exist", {event->AsString()}, 3033212), event);
  TzvField* appealField = FieldByNameZv("Appeal");
  // Where appeals are in use the code is looked up even when blank.
  if (appealField == nullptr || !UseDoAppeal(db)) return;
  const std::string appeal = appealField->AsString();
  // Three answers are told apart: no value means an unknown appeal, false an inactive one, and
  // true an active one.
  if (const std::optional<bool> active = gGlAppealActive(db, appeal); !active)
    fail(Msg("Appeal \"%s\" does not exist", {appeal}, 3033213), appealField);
  else if (!*active)
    fail(Msg("Appeal \"%s\" is inactive", {appeal}, 3033214), appealField);
  // The fund of a donation is the line's third dimension. The link is tested even after an appeal
  // error, so an unknown appeal can give two messages.
  const std::string fund = o.Dim3->AsString();
  if (!gDoAppealFundLinkExists(db, appeal, fund))
    fail(Msg("Appeal \"%s\" and fund \"%s\" are not linked", {appeal, fund}, 3033215), appealField);
}

// Checks the job with its status, phase and task. The job may come from the sub-account or from
// the project field, so the caller passes the field that an unknown job is reported on.
void _TTableGLJournalLine::CheckJob(const std::string& job, TField* jobField, std::vector<std::string>* warnings,
                                    std::string& messages, TField*& first) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::optional<TGlProjectJob> j = gGlProjectJob(db, job);
  if (!j) {
    fail(Msg("Verknúmer ekki til", 3000937), jobField);
    return;
  }
  const int32_t status = j->JobStatus;
  // A closed job key only warns; the line can still be stored.
  if (j->JobKeyStatus == 1 && warnings)
    warnings->push_back(Msg("Búið er að loka verkinu", 3007132));
  // Each status is refused only where its setting is other than 0: status 0 is a job not started
  // and status 3 a finished one. With both settings at 0 the job's status does not matter.
  if (db.GetGeCtrlNumber(setting::kPjJobNotStarted) != 0 && status == 0)
    fail(Msg("Óleyfilegt að skrá á verk með stöðu \"Ekki hafið\"", 3000941), o.PjProjectNumber);
  if (db.GetGeCtrlNumber(setting::kPjJobFinished) != 0 && status == 3)
    fail(Msg("Óleyfilegt að skrá á verk með stöðu \"Lokið\"", 3000942), o.PjProjectNumber);
  const bool phaseRequired = j->PhaseRequired;
  const bool taskRequired = j->TaskRequired;
  // Phases are checked only where they are in use. A blank one is an error if the job requires it,
  // and a given one must exist even when it is optional.
  if (PjPhasesVisible(db)) {
    const std::string phase = o.PjPhaseId->AsString();
    if (phaseRequired && Empty(phase))
      fail(Msg("Nauðsynlegt að skrá verkþátt á verkdagbókarlínu", 3000943), o.PjPhaseId);
    else if (!Empty(phase) && !PjPhaseExists(db, phase, false))
      fail(Msg("Verkþáttur ekki til", 3000944), o.PjPhaseId);
  }
  // The same rule for tasks, with the job's own flag for them.
  if (PjTasksVisible(db)) {
    const std::string task = o.PjTaskId->AsString();
    if (taskRequired && Empty(task))
      fail(Msg("Nauðsynlegt að skrá verklið á verkdagbókarlínu", 3000945), o.PjTaskId);
    else if (!Empty(task) && !PjTaskExists(db, task, false))
      fail(Msg("Verkliður ekki til", 3000946), o.PjTaskId);
  }
}

// The two employee messages are worded as the system words its other missing and unknown keys.
void _TTableGLJournalLine::CheckProjectPosting(std::string& messages, TField*& first) {
  // The employee, item and sales amount that a line booking on a job must have. Each of the three
  // is checked whatever the others gave.
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string employee = o.PjEmployer->AsString();
  if (Empty(employee))
    fail(Msg("Starfsmann má ekki vanta", 0), o.PjEmployer);
  else if (!GeEmployeeExists(db, employee, false))
    fail(Msg("Starfsmaður er ekki til", 0), o.PjEmployer);
  const std::string item = o.PjItemCode->AsString();
  if (Empty(item)) {
    fail(Msg("Vörunúmer má ekki vanta", 3000963), o.PjItemCode);
  } else if (const std::optional<TGlStockItem> stockItem = gGlStockItem(db, item); !stockItem) {
    fail(Msg("Vörunúmer er ekki til", 3000964), o.PjItemCode);
  } else {
    // An inactive item is reported before its class is looked at. Stock items are refused, so only
    // items of other classes can be booked on a job from here.
    if (stockItem->Inactive)
      fail(Msg("Vörunúmer er óvirkt", 3000968), o.PjItemCode);
    else if (stockItem->ItemClass == _cbStockItem)
      fail(Msg("Tegund vöru má ekki vera lagervara", 3007130), o.PjItemCode);
  }
  // Checks the project's sales amount, which is a field apart from the ledger amount tested in
  // Validate.
  if (IsZero(o.PjAmount->AsFloat())) fail(Msg("Söluupphæð án VSK er 0", 3007131), o.PjAmount);
}

// Checks the payment slip fields of a vendor line marked for OCR. The slip type decides whose
// identity number the reference must hold and which other fields are needed.
void _TTableGLJournalLine::CheckPaymentSlip(std::string& messages, TField*& first) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto fail = [&](const std::string& text, TField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const int32_t slip = o.TypeOfPaymentSlip->AsInteger();
  // Types outside 0 to 3 have no rules here and pass unchecked.
  if (slip < 0 || slip > 3) return;
  const std::optional<TGlVendor> vendor = gGlVendor(db, o.SubAccount->AsString());
  // An unknown vendor gives an empty number, so a filled reference then fails where the vendor's
  // number is required.
  const std::string vendorId = vendor ? vendor->SSNumber : "";
  const std::string companyId = CurrentGeCompanyObject(db).SSNumber->AsString();
  const std::string reference = o.OCRPaymentReference->AsString();
  const bool type66 = o.OCRBankAccType->AsString() == "66";
  // Types 0 and 3, and type 1 with account type 66, need the vendor's number. Type 1 with another
  // account type needs the company's own number, and type 2 needs just some reference.
  if (slip == 0 || slip == 3 || (slip == 1 && type66)) {
    if (reference != vendorId)
      fail(Msg("Í tilvísun/kennitala í OCR skal vera kennitala lánardrottins", 3000895), o.OCRPaymentReference);
  }
  if (slip == 1 && !type66 && reference != companyId)
    fail(Msg("Í tilvísun/kennitala í OCR skal vera kennitala fyrirtækisins", 3000900), o.OCRPaymentReference);
  if (slip == 2 && Empty(reference))
    fail(Msg("Tilvísun/kennitala í OCR má ekki vanta", 3000903), o.OCRPaymentReference);
  if (slip != 0 && Empty(o.OCRSlipNumber->AsString()))
    fail(Msg("Seðilnúmer í OCR má ekki vanta", 3000901), o.OCRSlipNumber);
  // The bank is filled with zeros to four digits before the lookup, so 101 is looked up as 0101.
  if (Empty(o.OCRBank->AsString()))
    fail(Msg("Banka í OCR má ekki vanta", 3000896), o.OCRBank);
  else if (!BankExists(db, ZeroFilled(o.OCRBank->AsString(), 4), false))
    fail(Msg("Banki í OCR er ekki til", 3000897), o.OCRBank);
  if (Empty(o.OCRBankAccType->AsString()))
    fail(Msg("Höfuðbók í OCR má ekki vanta", 3000898), o.OCRBankAccType);
  // Type 1 is the one slip that needs no account number; it needs a due date instead, tested next.
  if (slip != 1 && Empty(o.OCRBankAccount->AsString()))
    fail(Msg("Reikningsnúmer í OCR má ekki vanta", 3000899), o.OCRBankAccount);
  if (slip == 1 && o.OCRDate->AsDate() == 0)
    fail(Msg("Gjalddaga í OCR má ekki vanta", 3000902), o.OCRDate);
}

}  // namespace zv
