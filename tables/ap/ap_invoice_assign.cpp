// The booking records of a purchase invoice: the vendor-ledger entry and the general-ledger
// journal line on the vendor that a head gives, and the vendor-ledger entry, general-ledger entry
// and journal line that each line gives. The payables booking outside this layer holds the
// target in insert or edit state, fills it here and posts it.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_trans.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_trans.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

constexpr const char* kJournalHCode = "AP";
// Vouchers and sub-accounts are padded on the left to a fixed width so that numbers kept as text
// sort as numbers. The invoice declares Voucher with size 11 and Vendor with size 13, one more
// than these widths.
constexpr int kVoucherWidth = 10;
constexpr int kSubAccountWidth = 12;

// Copies through a variant, so the two fields need not be of one declared type.
void APInvoiceAssignCopy(TzvField* to, TzvField* from) { to->SetAsVariant(from->AsVariant()); }

// Holds the target record's field rules off while it is filled: the ledger entry would otherwise
// take its due date from the vendor's payment term and its amounts from whichever of them landed
// last at a rate not yet given, and a journal line on an account would take the account for its
// sub-account. The record gets exactly the values given here.
class QuietTarget {
public:
  // Any field of the target will do, as it is only used to reach the record's table. When the data
  // set is not a TzvTable there is nothing to hold off, and both ends of the guard do nothing.
  explicit QuietTarget(TzvField* anyField) : fTable(dynamic_cast<TzvTable*>(anyField->DataSet())) {
    if (fTable) fTable->LockDatachangeEvent();
  }
  ~QuietTarget() {
    if (!fTable) return;
    // An exception leaving a destructor would end the program, above all while another one is
    // already on its way up, so a failing unlock is swallowed.
    try {
      fTable->UnLockDatachangeEvent();
    } catch (...) {
    }
  }
  // A copy would unlock a second time for a single lock.
  QuietTarget(const QuietTarget&) = delete;
  QuietTarget& operator=(const QuietTarget&) = delete;

private:
  TzvTable* fTable;
};

// A template because heads and lines have different record types that carry the same four stamp
// fields. The entry thus shows who made and changed the invoice, not who booked it.
template <class From, class To>
void CopyStamps(From& from, To& to) {
  to.RecordCreator->SetAsString(from.RecordCreator->AsString());
  to.RecordCreated->SetAsTimeStamp(from.RecordCreated->AsTimeStamp());
  to.RecordModifier->SetAsString(from.RecordModifier->AsString());
  to.RecordModified->SetAsTimeStamp(from.RecordModified->AsTimeStamp());
}

std::string GroupText(TzvTable* group, const char* field) {
  // A vendor without a ledger code gives a null group, which reads here as empty text.
  return group != nullptr ? group->FieldByNameZv(field)->AsString() : std::string();
}

// The local amount of a journal line as its post takes it: the currency amount at the line's
// rate, or itself in the local currency.
double LocalAmount(TzvDefaultDatabase& db, GLJournalLineObject& t) {
  // Reads the currency, rate and currency amount from the journal line, so these must be filled
  // before the call. For example, 10.50 at a rate of 140.26 is 1472.73, which becomes 1473 in a
  // company that keeps no decimals.
  if (IsLocalCurrency(db, t.CurrencyCode->AsString())) return t.CurAmount->AsFloat();
  return RoundNumber(t.CurAmount->AsFloat() * t.Exchange->AsFloat(), static_cast<int16_t>(CompanyDecimals(db)));
}

}  // namespace

// ==== head

void _TTableAPInvoiceHead::AssignTo(APTransObject& t) {
  // Fills the vendor-ledger entry for the invoice as a whole. The group's texts are copied out
  // first, so a later move of the group table cannot change them while the entry is being filled.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  TzvTable* group = ApLedgerCode(db, o.Vendor->AsString());
  const std::string ledgerDim1 = GroupText(group, "LedgerDim1");
  const std::string ledgerAccount = GroupText(group, "LedgerAccount");
  QuietTarget quiet(t.Amount);
  CopyStamps(o, t);
  t.Origin->SetAsInteger(_cbAPInvoice);
  t.HeadId->SetAsInteger(o.RecordId->AsInteger());
  // Entries made from lines carry the line's sequence number here; the entry of the head itself
  // carries 0.
  t.SequenceNumber->SetAsInteger(0);
  APInvoiceAssignCopy(t.Vendor, o.Vendor);
  APInvoiceAssignCopy(t.JournalDate, o.InvoiceDate);
  t.Voucher->SetAsString(Rjust(o.Voucher->AsString(), kVoucherWidth));
  t.JournalType->SetAsInteger(-1);
  t.Code->SetAsInteger(0);
  for (auto [to, from] : {std::pair{t.Text, o.Text}, std::pair{t.Reference, o.Reference},
                          std::pair{t.InvoiceNumber, o.InvoiceNumber}, std::pair{t.DueDate, o.DueDate}})
    APInvoiceAssignCopy(to, from);
  // Whatever is not debit counts as a credit note. An invoice of 1000 is stored as -1000 with
  // DebCred 1, and a credit note of 1000 as +1000 with DebCred 0. The record type at the end
  // follows the same choice.
  const bool creditNote = o.DebCred->AsInteger() != _cbDebet;
  const double sign = creditNote ? 1 : -1;
  t.DebCred->SetAsInteger(creditNote ? 0 : 1);
  t.Amount->SetAsFloat(sign * o.Amount->AsFloat());
  t.InputAmount->SetAsFloat(sign * o.Amount->AsFloat());
  t.CurAmount->SetAsFloat(sign * o.CurAmount->AsFloat());
  // Read back from the field just set, so the input amount has to be in place first.
  t.ABSAmount->SetAsFloat(std::fabs(t.InputAmount->AsFloat()));
  // The invoice's own dimension wins; the one of the vendor's ledger group is used only when the
  // invoice has none.
  t.Dim1->SetAsString(BOff(o.Dim1->AsString()).empty() ? ledgerDim1 : o.Dim1->AsString());
  for (auto [to, from] : {std::pair{t.Dim2, o.Dim2}, std::pair{t.Dim3, o.Dim3},
                          std::pair{t.CurrencyCode, o.CurrencyCode}, std::pair{t.Exchange, o.Exchange},
                          std::pair{t.ExchAdjusted, o.ExchAdjusted}})
    APInvoiceAssignCopy(to, from);
  t.SettledType->SetAsInteger(0);
  // Only the first approver's status decides this. The second and third statuses are not looked at
  // here.
  t.Approved->SetAsBoolean(o.ApprovedStatus1->AsInteger() == _cbApApproved);
  for (auto [to, from] :
       {std::pair{t.ApprovedBy, o.ApprovedBy}, std::pair{t.ToApprovement, o.ToApprovement},
        std::pair{t.FromApprovement, o.FromApprovement}, std::pair{t.OCRBank, o.OCRBank},
        std::pair{t.OCRBankAccount, o.OCRBankAccount}, std::pair{t.OCRBankAccType, o.OCRBankAccType},
        std::pair{t.OCRPaymentReference, o.OCRPaymentReference}, std::pair{t.OCRSlipNumber, o.OCRSlipNumber},
        std::pair{t.OCRDate, o.OCRDate}, std::pair{t.OCRReference, o.OCRReference},
        std::pair{t.TypeOfPaymentSlip, o.TypeOfPaymentSlip}})
    APInvoiceAssignCopy(to, from);
  if (db.SystemCountryIsIceLand()) {
    const int32_t slip = o.TypeOfPaymentSlip->AsInteger();
    // Slip kinds 1 to 3 turn this on; kinds 0 and 4, which VendorChanged can also give, turn it
    // off. Outside Iceland the field is left as the target has it.
    t.UseOCR->SetAsBoolean(slip >= 1 && slip <= 3);
  }
  t.LedgerAccount->SetAsString(ledgerAccount);
  t.APRecordType->SetAsInteger(creditNote ? 3 : 2);
}

void _TTableAPInvoiceHead::AssignTo(GLJournalLineObject& t) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  QuietTarget quiet(t.Amount);
  // Without a ledger code the account keeps whatever the target already holds.
  if (TzvTable* group = ApLedgerCode(db, o.Vendor->AsString())) {
    t.Account->SetAsString(GroupText(group, "LedgerAccount"));
    t.Dim1->SetAsString(GroupText(group, "LedgerDim1"));
  }
  t.LineType->SetAsInteger(0);
  APInvoiceAssignCopy(t.JournalDate, o.InvoiceDate);
  t.Voucher->SetAsString(Rjust(o.Voucher->AsString(), kVoucherWidth));
  APInvoiceAssignCopy(t.InvoiceNumber, o.InvoiceNumber);
  APInvoiceAssignCopy(t.DueDate, o.DueDate);
  t.Code->SetAsInteger(0);
  t.JournalType->SetAsInteger(0);
  // The vendor is the sub-account beneath the collective account set above.
  APInvoiceAssignCopy(t.SubAccount, o.Vendor);
  for (auto [to, from] : {std::pair{t.Text, o.Text}, std::pair{t.Reference, o.Reference}, std::pair{t.Dim1, o.Dim1},
                          std::pair{t.Dim2, o.Dim2}, std::pair{t.Dim3, o.Dim3},
                          std::pair{t.CurrencyCode, o.CurrencyCode}, std::pair{t.Exchange, o.Exchange},
                          std::pair{t.ExchAdjusted, o.ExchAdjusted}})
    APInvoiceAssignCopy(to, from);
  t.PostOriginCode->SetAsInteger(1);
  // A credit note keeps its sign and an invoice is negated, as in the ledger entry.
  t.CurAmount->SetAsFloat(o.DebCred->AsInteger() != _cbDebet ? o.CurAmount->AsFloat() : -o.CurAmount->AsFloat());
  // Has to follow the currency, rate and currency amount, as LocalAmount reads all three from the
  // target. An invoice of 100 at rate 150 has -100 in CurAmount by now and gets -15000 here.
  t.Amount->SetAsFloat(LocalAmount(db, t));
  // The side follows the sign of the local amount, so zero falls on side 0.
  t.DebCred->SetAsInteger(t.Amount->AsFloat() < 0 ? 1 : 0);
}

// ==== line

_TTableAPInvoiceHead& _TTableAPInvoiceLine::Head() {
  // Posted lines hang on posted heads and open lines on open heads, so the class to ask for
  // depends on which table this is.
  _BaseHeadTable* head =
      GetMaster(IsPostedTable ? &k_TTableAPInvoicePostedHeadClass : &k_TTableAPInvoiceHeadClass);
  auto* invoiceHead = dynamic_cast<_TTableAPInvoiceHead*>(head);
  // Raised here because the callers use the reference at once and have no check of their own for a
  // missing or foreign head.
  if (invoiceHead == nullptr) throw Exception("Haus skrárinnar \"" + RegisterName() + "\" er ekki haus innkaupareiknings.");
  return *invoiceHead;
}

uint32_t _TTableAPInvoiceLine::JournalDate() {
  // The line's own date comes first, then the head's, then today, so the entries booked from a
  // line never carry an empty date.
  if (const uint32_t own = fObj->InvoiceDate->AsDate(); own != 0) return own;
  if (const uint32_t head = Head().Obj().InvoiceDate->AsDate(); head != 0) return head;
  return MachineDate();
}

void _TTableAPInvoiceLine::AssignTo(APTransObject& t) {
  // Fills the vendor-ledger entry of one line. Texts, dimensions and amounts come from the line,
  // while currency, rate and side come from the head, so the lines of an invoice share one rate
  // and one sign.
  APInvoiceLineObject& o = *fObj;
  APInvoiceHeadObject& head = Head().Obj();
  const uint32_t date = JournalDate();
  QuietTarget quiet(t.Amount);
  CopyStamps(o, t);
  t.Origin->SetAsInteger(_cbAPInvoice);
  t.HeadId->SetAsInteger(o.HeadId->AsInteger());
  t.SequenceNumber->SetAsInteger(o.SequenceNumber->AsInteger());
  APInvoiceAssignCopy(t.Vendor, o.Vendor);
  t.JournalDate->SetAsDate(date);
  APInvoiceAssignCopy(t.Voucher, o.Voucher);
  t.JournalType->SetAsInteger(_cbJLineAccountsPayable);
  for (auto [to, from] : {std::pair{t.Code, o.Code_}, std::pair{t.Text, o.Text}, std::pair{t.Reference, o.Reference},
                          std::pair{t.InvoiceNumber, o.InvoiceNumber}, std::pair{t.DueDate, o.DueDate}})
    APInvoiceAssignCopy(to, from);
  t.JournalHCode->SetAsString(kJournalHCode);
  t.JournalHType->SetAsInteger(_cbJournalAutomatic);
  APInvoiceAssignCopy(t.CurrencyCode, head.CurrencyCode);
  APInvoiceAssignCopy(t.Exchange, head.Exchange);
  // The side is the head's, not the line's: a line of 300 on an invoice gives -300, and on a
  // credit note +300.
  const bool creditNote = head.DebCred->AsInteger() != _cbDebet;
  const double sign = creditNote ? 1 : -1;
  t.Amount->SetAsFloat(sign * o.Amount->AsFloat());
  t.InputAmount->SetAsFloat(sign * o.InputAmount->AsFloat());
  t.CurAmount->SetAsFloat(sign * o.CurAmount->AsFloat());
  t.DebCred->SetAsInteger(creditNote ? 0 : 1);
  t.ABSAmount->SetAsFloat(std::fabs(t.Amount->AsFloat()));
  for (auto [to, from] : {std::pair{t.Dim1, o.Dim1}, std::pair{t.Dim2, o.Dim2}, std::pair{t.Dim3, o.Dim3}})
    APInvoiceAssignCopy(to, from);
  // A new entry starts with no exchange adjustment, whatever the head says of its own.
  t.ExchAdjusted->SetAsBoolean(false);
  t.LastExchAdj->SetAsInteger(0);
  t.ExchStatus->SetAsInteger(0);
}

void _TTableAPInvoiceLine::AssignTo(GLTransObject& t) {
  // Fills the general-ledger entry of one line. Unlike the vendor entry, side and amounts are
  // taken as the line has them, with no sign from the head.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineObject& o = *fObj;
  APInvoiceHeadObject& head = Head().Obj();
  const uint32_t date = JournalDate();
  QuietTarget quiet(t.Amount);
  CopyStamps(o, t);
  t.Origin->SetAsInteger(_cbAPInvoice);
  t.HeadId->SetAsInteger(o.HeadId->AsInteger());
  t.SequenceNumber->SetAsFloat(o.SequenceNumber->AsInteger());
  APInvoiceAssignCopy(t.Account, o.Account);
  t.JournalDate->SetAsDate(date);
  // The voucher is the head's, so the general-ledger entries of an invoice share one number even
  // where a line carries another.
  APInvoiceAssignCopy(t.Voucher, head.Voucher);
  t.JournalType->SetAsInteger(_cbJLineAccountsPayable);
  for (auto [to, from] : {std::pair{t.Code, o.Code_}, std::pair{t.Text, o.Text}, std::pair{t.Reference, o.Reference},
                          std::pair{t.InvoiceNumber, o.InvoiceNumber}, std::pair{t.DueDate, o.DueDate},
                          std::pair{t.TaxCode, o.TaxCode}, std::pair{t.TaxGroup, o.TaxGroup},
                          std::pair{t.TaxPercent, o.TaxPercent}})
    APInvoiceAssignCopy(to, from);
  t.JournalHCode->SetAsString(kJournalHCode);
  t.JournalHType->SetAsInteger(_cbJournalAutomatic);
  for (auto [to, from] : {std::pair{t.SubAccount, o.SubAccount}, std::pair{t.DebCred, o.DebCred},
                          std::pair{t.Amount, o.Amount}, std::pair{t.InputAmount, o.InputAmount}})
    APInvoiceAssignCopy(to, from);
  t.ABSAmount->SetAsFloat(std::fabs(o.Amount->AsFloat()));
  for (auto [to, from] : {std::pair{t.Dim1, o.Dim1}, std::pair{t.Dim2, o.Dim2}, std::pair{t.Dim3, o.Dim3}})
    APInvoiceAssignCopy(to, from);
  // The line keeps the level as text and the entry as a number. Text that does not begin with
  // digits gives 0.
  t.AllocateLevel->SetAsInteger(std::atoi(BOff(o.AllocateLevel->AsString()).c_str()));
  APInvoiceAssignCopy(t.CurrencyCode, head.CurrencyCode);
  APInvoiceAssignCopy(t.Exchange, head.Exchange);
  for (auto [to, from] : {std::pair{t.CurAmount, o.CurAmount}, std::pair{t.MixedBuisnessRatio, o.MixedBuisnessRatio},
                          std::pair{t.ContractBuisnessRatio, o.ContractBuisnessRatio},
                          std::pair{t.Quantity, o.Quantity}})
    APInvoiceAssignCopy(to, from);
  // The period of the date the entry carries, so an entry dated from its head or today is in the
  // period it is booked in.
  t.PeriodId->SetAsInteger(AccountPeriodIdForDate(db, date, false));
  // The fields from here on have no source in the invoice. They are set all the same, so that a
  // target in edit state does not keep values from before.
  for (TzvField* f : {t.ExchAdjusted, t.BankSettlement, t.RecordBridgeUsed, t.IsBankSettled}) f->SetAsBoolean(false);
  for (TzvField* f : {t.LastExchAdj, t.BankSettleDate}) f->SetAsDate(0);
  for (TzvField* f : {t.ExchStatus, t.BankSettlementId}) f->SetAsInteger(0);
  for (TzvField* f : {t.NumberOfQuantity, t.PercentageOfVATUsed}) f->SetAsFloat(0);
  t.GlExportDate->Clear();
  t.PostOriginCode->SetAsString("0");
  t.Krofunumer->SetAsString("");
  t.QuantityUnitCode->SetAsString("");
}

void _TTableAPInvoiceLine::AssignTo(GLJournalLineObject& t) {
  // Fills a journal line from an invoice line. The fields common to the line types are set first,
  // and the switch then overrides some of them, so it must stay below them.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceLineObject& o = *fObj;
  APInvoiceHeadObject& head = Head().Obj();
  QuietTarget quiet(t.Amount);
  t.LineType->SetAsInteger(0);
  APInvoiceAssignCopy(t.JournalDate, head.InvoiceDate);
  t.Voucher->SetAsString(Rjust(head.Voucher->AsString(), kVoucherWidth));
  APInvoiceAssignCopy(t.Code, o.Code_);
  t.JournalType->SetAsInteger(0);
  APInvoiceAssignCopy(t.Account, o.Account);
  APInvoiceAssignCopy(t.SubAccount, head.Vendor);
  for (auto [to, from] : {std::pair{t.Text, o.Text}, std::pair{t.Reference, o.Reference},
                          std::pair{t.TaxCode, o.TaxCode}, std::pair{t.TaxGroup, o.TaxGroup},
                          std::pair{t.TaxPercent, o.TaxPercent}, std::pair{t.Dim1, o.Dim1},
                          std::pair{t.Dim2, o.Dim2}, std::pair{t.Dim3, o.Dim3},
                          std::pair{t.AllocateLevel, o.AllocateLevel}, std::pair{t.CurrencyCode, head.CurrencyCode},
                          std::pair{t.Exchange, head.Exchange}, std::pair{t.ExchAdjusted, head.ExchAdjusted},
                          std::pair{t.MixedBuisnessRatio, o.MixedBuisnessRatio}})
    APInvoiceAssignCopy(to, from);
  t.PostOriginCode->SetAsInteger(1);
  // Sets the three amounts with one sign, so they cannot end up on different sides.
  auto amounts = [&](double sign) {
    t.Amount->SetAsFloat(sign * o.Amount->AsFloat());
    t.InputAmount->SetAsFloat(sign * o.InputAmount->AsFloat());
    t.CurAmount->SetAsFloat(sign * o.CurAmount->AsFloat());
  };
  switch (o.InvoiceLineType->AsInteger()) {
    case _cbPayment:
      amounts(-1);
      break;
    case _cbBalanceSettlement:
      // A settlement gives two journal lines from one invoice line. The flag is raised by the
      // first call and cleared by the second, so the caller must call twice on this same table
      // object, filling a new journal line each time; a call left out would turn the next
      // settlement the wrong way round.
      if (!NeedAssignToExtra) {
        // The customer side first: the customer's ledger, the amounts negated.
        amounts(-1);
        t.JournalType->SetAsInteger(_cbJLineAccountsReceivable);
        // The customer's number replaces the vendor set above, padded to the sub-account width.
        t.SubAccount->SetAsString(Rjust(o.SubAccount->AsString(), kSubAccountWidth));
        APInvoiceAssignCopy(t.InvoiceNumber, head.InvoiceNumber);
        NeedAssignToExtra = true;
      } else {
        // Then the vendor side, on the vendor's collective account.
        if (TzvTable* group = ApLedgerCode(db, head.Vendor->AsString())) {
          t.Account->SetAsString(GroupText(group, "LedgerAccount"));
          t.SubAccount->SetAsString(GroupText(group, "LedgerAccount"));
          t.Dim1->SetAsString(GroupText(group, "LedgerDim1"));
        }
        APInvoiceAssignCopy(t.InvoiceNumber, head.InvoiceNumber);
        APInvoiceAssignCopy(t.DueDate, head.DueDate);
        amounts(1);
        NeedAssignToExtra = false;
      }
      break;
    case _cbExpenses: {
      APInvoiceAssignCopy(t.InvoiceNumber, head.InvoiceNumber);
      APInvoiceAssignCopy(t.DueDate, head.DueDate);
      // AccountExists leaves the shared chart of accounts on the account, which is why it must be
      // asked first. An unknown account counts as one that does not take currency.
      const bool accountTakesCurrency = AccountExists(db, o.Account->AsString(), false) &&
                                        db.SharedTable(IDTABLEGLCHARTOFACCOUNTS).FieldByNameZv("UseCurrency")->AsBoolean();
      // The opposite sign to the vendor side: an expense of 1000 on an invoice stays +1000 against
      // -1000 on the vendor, and a credit note turns both round.
      const double sign = head.DebCred->AsInteger() != _cbDebet ? -1 : 1;
      amounts(sign);
      if (!accountTakesCurrency) {
        // In the local currency the currency amount is the local one: the journal line's post
        // takes its local amount from it, and would otherwise book the invoice currency's figure.
        t.CurrencyCode->SetAsString(LocalCurrency(db));
        t.Exchange->SetAsFloat(1);
        t.ExchAdjusted->SetAsBoolean(false);
        // For 100 in foreign currency at rate 150, the line now says 15000 at rate 1. Leaving 100
        // here with rate 1 would book 100.
        t.CurAmount->SetAsFloat(sign * o.Amount->AsFloat());
        t.InputAmount->SetAsFloat(sign * o.Amount->AsFloat());
      }
      break;
    }
    default:
      // Other line types leave the amounts untouched, so the side below follows the amount the
      // target already had.
      break;
  }
  // Comes last because each case may have changed the amount's sign.
  t.DebCred->SetAsInteger(t.Amount->AsFloat() < 0 ? 1 : 0);
}

}  // namespace zv
