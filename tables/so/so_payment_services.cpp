/*
 * Works out whether the register payments of a sales invoice settle it, stores and finds card
 * authorisations, and numbers and seeds the payment modes. The invoice questions walk the open or
 * posted payments through ForEachPayment; where the kind of payment matters ModeKindOf reads it
 * from the mode, and Signed and Remaining turn amounts into what is left. Shared tables carry the
 * data between helpers: a lookup leaves its table on the row found and the next read relies on
 * that position. Authorisations are written in one transaction, the card number masked and
 * scrambled first.
 */
#include "tables/so/so_payment_services.h"

#include <cmath>
#include <limits>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zip_memo_list.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/md5.h"
#include "foundation/text_helpers.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/sales_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payments.h"
#include "tables/so/so_queries.h"
#include "tables/so/so_shared_tables.h"
#include "vocabulary/combo_types_0300_0399.h"

namespace zv {

namespace {

// The largest 32-bit number, used as the upper end of a range that should take in every higher
// ParentRecID.
constexpr int32_t kHighestParentRecId = 2147483647;

// Heads picks its table by the same flag, and the two must be asked with the same value: open
// payments belong to open heads, posted payments to posted ones.
TzvTable& Payments(TzvDefaultDatabase& db, bool posted) {
  return db.SharedTable(posted ? IDTABLESORUPOSTEDPAYMENT : IDTABLESORUPAYMENT);
}
TzvTable& Heads(TzvDefaultDatabase& db, bool posted) {
  return db.SharedTable(posted ? IDTABLESOPOSTEDHEAD : IDTABLESOHEAD);
}
TzvTable& Modes(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLESORUPAYMENTMODE); }

int32_t IntOf(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsInteger(); }
double FloatOf(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsFloat(); }

// The kind of the payment's mode; raises "Finn ekki greiðslumáta ..." when it has none.
int32_t ModeKindOf(TzvDefaultDatabase& db, TzvTable& payment, int32_t textNumber) {
  // The existence check leaves the shared mode table on the mode it found, and the kind is read
  // from that row. Nothing may move the mode table between the two steps.
  const int32_t modeId = IntOf(payment, "PaymentTypeId");
  if (!SORUPaymentModeExists(db, modeId, false))
    throw Exception(zvFormatString("Finn ekki greiðslumáta með auðkennið %s", {std::to_string(modeId)}, textNumber));
  return IntOf(Modes(db), "PaymentType");
}

// A payment counts against the invoice; change given back counts the other way.
double Signed(int32_t kind, double amount) { return kind == _cbSORUExchange ? -amount : amount; }

// What remains of a total after the payments: a credit invoice is refunded, so the payments add.
double Remaining(double total, double paid) { return total < 0 ? total + paid : total - paid; }

// Ranges the invoice's payments for the walk in `body`.
template <class F>
void ForEachPayment(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool posted, F&& body) {
  // The payment table is shared, so its index and range are set through a TzvTableState kept for
  // the length of the walk. The body returns false to stop early, and must not move this table
  // itself, since Next goes on from the current row.
  TzvTable& t = Payments(db, posted);
  TzvTableState state(t);
  state.Index(_TTableSORUPayment::kByHeadId).Range({Variant(invoiceRecordId)}, {Variant(invoiceRecordId)});
  for (t.First(); !t.Eof(); t.Next())
    if (!body(t)) break;
}

TzvTable& FindHeadOrRaise(TzvDefaultDatabase& db, int32_t recordId, bool posted, int32_t postedText,
                          int32_t openText) {
  // The caller gets the shared head table standing on the invoice, so it must read what it needs
  // before other code moves that table. A missing invoice raises, with the text for a posted or an
  // open one.
  TzvTable& head = Heads(db, posted);
  head.SetIndexNumber(_TTableSoHead::kByRecordId);
  if (!head.Findkey({Variant(recordId)}))
    throw Exception(posted ? zvFormatString("Finn ekki uppfærðan sölureikning með auðkennið %s",
                                            {std::to_string(recordId)}, postedText)
                           : zvFormatString("Finn ekki opinn sölureikning með auðkennið %s",
                                            {std::to_string(recordId)}, openText));
  return head;
}

}  // namespace

// Compares the invoice total with its payments in the invoice's own currency, to the number of
// decimals that currency has. With no payments the answer is true although difference then holds
// the whole total, so callers should not read difference alone. A payment whose mode is missing
// raises.
bool DoSOInvoicePaymentMatch(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool posted, double& difference) {
  difference = 0;
  TzvTable& head = FindHeadOrRaise(db, invoiceRecordId, posted, 3028944, 3028945);
  const int32_t decimals = CurrencyDecimals(db, head.FieldByNameZv("CurrencyCode")->AsString());
  // Total, currency and rate are copied out before the walk, so the result does not depend on
  // where the shared head table stands later.
  const double total = FloatOf(head, "TotalCurAmount");
  const std::string currency = head.FieldByNameZv("CurrencyCode")->AsString();
  const double rate = FloatOf(head, "Exchange");
  double paid = 0;
  bool any = false;
  ForEachPayment(db, invoiceRecordId, posted, [&](TzvTable& p) {
    any = true;
    // A payment in another currency than the invoice's counts its local amount at the invoice's
    // rate: its own Amount is in its own currency.
    const std::string own = p.FieldByNameZv("CurrencyCode")->AsString();
    // An empty code counts as the invoice's currency, and so do two codes that both mean the local
    // one. Otherwise, for an invoice of 100 at rate 150, a payment worth 15000 in local currency
    // counts as 15000 / 150 = 100. A rate of zero cannot be divided by, so the payment's own
    // Amount is taken then.
    const bool sameCurrency = own.empty() || StringMin(own, currency) == 0 ||
                              (IsLocalCurrency(db, own) && IsLocalCurrency(db, currency));
    const double amount =
        sameCurrency || IsZero(rate) ? FloatOf(p, "Amount") : FloatOf(p, "LocalCurAmount") / rate;
    paid += Signed(ModeKindOf(db, p, posted ? 3028951 : 3028952), amount);
    return true;
  });
  difference = Remaining(total, paid);
  // Nothing taken at the register: there is nothing for the payments to match.
  return !any || IsZeroEx(difference, static_cast<int16_t>(decimals));
}

// Sets difference to the head's total less the net and tax amounts of its lines: a total of 124
// against a line of 100 with 24 in tax gives 0. A posted invoice must match to zero within the
// amount tolerance, while an open one may be off by less than 0.01, so 0.004 passes and 0.01 does
// not. An invoice without lines leaves the whole total as the difference.
bool DoSOInvoiceLinesMatch(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool posted, double& difference) {
  TzvTable& head = FindHeadOrRaise(db, invoiceRecordId, posted, 3028946, 3028947);
  const double total = FloatOf(head, "TotalCurAmount");
  TzvTable& lines = db.SharedTable(posted ? IDTABLESOPOSTEDLINE : IDTABLESOLINE);
  double sum = 0;
  {
    TzvTableState state(lines);
    state.Index(_TTableSoLine::kByHeadIdSequenceNumber).Range({Variant(invoiceRecordId)}, {Variant(invoiceRecordId)});
    for (lines.First(); !lines.Eof(); lines.Next()) sum += FloatOf(lines, "NetCurAmount") + FloatOf(lines, "CurTaxAmount");
  }
  difference = total - sum;
  // Below a penny, the penny itself compared through the amount tolerance (not a bare 0.01).
  return posted ? IsZero(difference) : std::fabs(difference) < 0.01 && !IsEqual(std::fabs(difference), 0.01);
}

bool SOInvoiceHasPayment(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool postedInvoice) {
  bool any = false;
  // The assignment makes the body return false, so the walk ends at the first payment.
  ForEachPayment(db, invoiceRecordId, postedInvoice, [&](TzvTable&) { return !(any = true); });
  return any;
}

// Stops at the first payment of another kind, as one is enough to settle the answer. If there are
// payments but the modes of all of them are gone, the answer is true; returnValueIfNoPayment is
// used only when there is no payment row.
bool SOInvoiceHasOnlyInvoicePayments(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool postedInvoice,
                                     bool returnValueIfNoPayment) {
  bool any = false, onlyInvoiced = true;
  ForEachPayment(db, invoiceRecordId, postedInvoice, [&](TzvTable& p) {
    any = true;
    // A payment whose mode is gone says nothing either way.
    if (SORUPaymentModeExists(db, IntOf(p, "PaymentTypeId"), false) && IntOf(Modes(db), "PaymentType") != _cbSORUInvoiced)
      onlyInvoiced = false;
    return onlyInvoiced;
  });
  return any ? onlyInvoiced : returnValueIfNoPayment;
}

// Sums what was paid other than on account, and gives 0 when there are no payments. Amounts are
// added in each payment's own currency, without conversion. A payment whose mode is missing
// raises.
double SoInvoiceDepositAmount(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool postedInvoice) {
  double sum = 0;
  ForEachPayment(db, invoiceRecordId, postedInvoice, [&](TzvTable& p) {
    if (ModeKindOf(db, p, 3028951) != _cbSORUInvoiced) sum += Signed(IntOf(p, "PaymentType"), FloatOf(p, "Amount"));
    return true;
  });
  return sum;
}

// The total given is in local currency, so the payments count in local currency too: a payment's
// own Amount is in its currency, and a euro invoice paid in full would never be fully paid.
bool SoInvoiceFullyPaid(TzvDefaultDatabase& db, double totalAmount, int32_t invoiceRecordId, bool postedInvoice) {
  bool any = false, onAccount = false;
  double paid = 0;
  ForEachPayment(db, invoiceRecordId, postedInvoice, [&](TzvTable& p) {
    any = true;
    const int32_t kind = ModeKindOf(db, p, 3028951);
    // One payment on account means part of the invoice is still owed, so the walk stops here and
    // the answer is false whatever the others add up to.
    if (kind == _cbSORUInvoiced) return !(onAccount = true);
    paid += Signed(kind, FloatOf(p, "LocalCurAmount"));
    return true;
  });
  // No payments means not paid, even for a total of zero. DoSOInvoicePaymentMatch answers true in
  // that case, so the two cannot stand in for each other.
  if (!any || onAccount) return false;
  return IsZeroEx(Remaining(totalAmount, paid), static_cast<int16_t>(CompanyDecimals(db)));
}

// Takes the invoice number, not the record id, and looks only among posted invoices; a number that
// is not found gives 0. The type compared is the one on the payment row itself, so the mode is not
// looked up and a missing mode does not raise.
double GetSORUPaymentAmount(TzvDefaultDatabase& db, int32_t invoiceNumber, int32_t paymentType) {
  const int32_t recordId = SoGetPostedRecordId(db, invoiceNumber);
  if (recordId <= 0) return 0;
  double sum = 0;
  ForEachPayment(db, recordId, true, [&](TzvTable& p) {
    if (IntOf(p, "PaymentType") == paymentType) sum += FloatOf(p, "Amount");
    return true;
  });
  return sum;
}

// ---- card authorisations

std::string MaskedCardNumber(const std::string& cardNumber) {
  const size_t n = cardNumber.size();
  std::string masked(n, '*');
  const size_t head = n > 10 ? 6 : 0;
  const size_t tail = n > 4 ? 4 : 0;
  masked.replace(0, head, cardNumber, 0, head);
  masked.replace(n - tail, tail, cardNumber, n - tail, tail);
  return masked;
}

// Uses the built-in key unless the control setting exists; the check leaves the shared control
// table on the setting's row, where IntValue is read. The value is cut to 16 bits, so 65537 gives
// 1. Storing and decoding both take the key from here, so a changed setting also applies when rows
// stored earlier are decoded.
uint16_t CardScrambleKey(TzvDefaultDatabase& db) {
  if (!db.SystemControlValuesExists(kCardScrambleKeySetting, "", "", "")) return kPaymentAuthorisationScrambleKey;
  return static_cast<uint16_t>(db.SharedTable(IDTABLECONTROLVALUES).FieldByNameZv("IntValue")->AsInteger());
}

// Masks first and scrambles second, so the full number is not in the stored text. An empty number
// is stored as empty rather than as scrambled text.
std::string StoredCardNumber(TzvDefaultDatabase& db, const std::string& cardNumber) {
  return cardNumber.empty() ? std::string() : EncryptEx(MaskedCardNumber(cardNumber), CardScrambleKey(db));
}

// Writes the terminal's answer to one row and returns its record id. A recordId of -1 means the
// row is searched by its parent keys and edited if found; any other value is searched by id. In
// both cases a row that is not found is inserted. The removal of a rival row, the post and the
// receipt pages share one transaction, so they stand or fall together.
int32_t InsertUpdateSOPaymentAuthorisation(TzvDefaultDatabase& db, int32_t authParentType, int32_t recordId,
                                           int32_t parentHeadId, int32_t parentRecId, const std::string& currencyCode,
                                           const std::string& salesPerson, const std::string& registerId,
                                           const TPOSReturnParameters& r) {
  (void)currencyCode;  // the row's currency is the company's own
  TzvTable& t = db.SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  int32_t result = 0;
  // Rows linked to nothing (kind 5 with no parent ids: unlinked, or never linked) share the keys
  // of no parent: each is a payment of its own, never found, replaced or removed by another one's
  // parent keys.
  const bool hasParent = authParentType != _cbzvPosCTSOUndefined || parentHeadId != 0 || parentRecId != 0;
  RunInTransaction(&db, [&] {
    auto insertNew = [&] {
      t.Insert();
      t.FieldByNameZv("AuthParentType")->SetAsInteger(authParentType);
      t.FieldByNameZv("ParentHeadID")->SetAsInteger(parentHeadId);
      t.FieldByNameZv("ParentRecID")->SetAsInteger(parentRecId);
    };
    if (recordId == -1) {
      t.SetIndexNumber(_TTableSOPaymentAuthorisations::kByParent);
      if (hasParent && t.Findkey({Variant(authParentType), Variant(parentHeadId), Variant(parentRecId)}))
        t.Edit();
      else
        insertNew();
    } else {
      t.SetIndexNumber(_TTableSOPaymentAuthorisations::kByRecordId);
      if (t.Findkey({Variant(recordId)})) {
        // The parent keys belong to one row: another row holding them goes.
        TzvTable& other = *GetSOPaymentAuthorisationsTable2(db);
        other.SetIndexNumber(_TTableSOPaymentAuthorisations::kByParent);
        if (hasParent && other.Findkey({Variant(authParentType), Variant(parentHeadId), Variant(parentRecId)}) &&
            IntOf(other, "RecordId") != recordId)
          other.Delete();
        t.Edit();
        t.FieldByNameZv("ParentRecID")->SetAsInteger(parentRecId);
      } else {
        insertNew();
      }
    }
    auto set = [&](const char* name, const std::string& value) { t.FieldByNameZv(name)->SetAsString(value); };
    auto setInt = [&](const char* name, int32_t value) { t.FieldByNameZv(name)->SetAsInteger(value); };
    set("AuthorisationNumber", r.AuthCode);
    set("BatchNumber", r.BatchNumber);
    set("CardName", r.CardName);
    // Only the masked number is kept, and no expiry: what is stored cannot pay again.
    set("CardNumber", StoredCardNumber(db, r.CardNumber));
    set("Expire", "");
    setInt("CardType", r.CardType);
    set("LocationID", r.locationID);
    set("AuthorisationCode", r.AuthorisationCode);
    t.FieldByNameZv("PaymentDate")->SetAsDateTime(r.DateTime);
    setInt("PaymentType", r.PaymentType);
    setInt("SubPaymentType", r.SubPaymentType);
    setInt("CardIssuerType", r.CardIssuerType);
    set("MerchantID", r.MerchantID);
    set("PosID", r.TerminalNumber);
    t.FieldByNameZv("Amount")->SetAsFloat(r.Amount);
    set("TerminalID", r.TerminalID);
    set("BatchNumberEx", r.BatchNumberEx);
    set("AuthNumberRAS", r.AuthNumberRAS);
    set("MerchantNumber", r.MerchantNumber);
    set("TransactionInfo", r.TransactionInfo);
    set("TerminalCapabilities", r.TerminalCapabilities);
    set("SoftwareInfo", r.SoftwareInfo);
    set("CardAcceptorID", r.CardAcceptorID);
    set("AcquirerName", r.AcquirerName);
    setInt("CardDataInputMode", r.CardDataInputMode);
    const std::string local = LocalCurrency(db);
    const double rate = CurrencyRateSell(db, local, MachineDate());
    set("CurrencyCode", local);
    t.FieldByNameZv("Exchange")->SetAsFloat(rate);
    t.FieldByNameZv("CurAmount")->SetAsFloat(r.Amount * rate);
    setInt("TransactionNumber", r.TransactionNumber);
    set("SalesPerson", salesPerson);
    set("RegisterId", registerId);
    t.Post();
    // Read after the post, since RecordId is an auto-increment field and a new row gets its number
    // when it is stored. The receipt pages below are filed under this id.
    result = IntOf(t, "RecordId");
    // The receipt is kept as memo pages numbered from 0 under the authorisation's record id. An
    // empty receipt writes nothing.
    if (!r.ReceiptXML.empty()) {
      TZipMemoList pages;
      pages.Add(r.ReceiptXML);
      for (int i = 0; i < pages.Count(); ++i)
        InsertUpdateGeMemo(db, IDTABLESOPAYMENTAUTHORISATIONS, result, kAuthorisationReceiptMiscId, i, pages.Items(i), 0);
    }
  });
  return result;
}

// Reads the row with the lowest ParentRecID from 1 upwards; one with ParentRecID 0 falls outside
// the range. When there is none it returns false and leaves the output arguments untouched. The
// card number is handed back as the field stores it, which for rows written here is the scrambled
// form.
bool GetLastSOPaymentAuthorisationInfo(TzvDefaultDatabase& db, int32_t authParentType, int32_t recordId,
                                       int32_t& transactionNumber, std::string& authorisationNumber,
                                       double& lastClaimTransactionAmount, std::string& lastCardNumber) {
  TzvTable& t = db.SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  TzvTableState state(t);
  state.Index(_TTableSOPaymentAuthorisations::kByParent)
      .Range({Variant(authParentType), Variant(recordId), Variant(int32_t{1})},
             {Variant(authParentType), Variant(recordId), Variant(kHighestParentRecId)});
  t.First();
  if (t.Eof()) return false;
  transactionNumber = IntOf(t, "TransactionNumber");
  authorisationNumber = t.FieldByNameZv("AuthorisationNumber")->AsString();
  lastCardNumber = t.FieldByNameZv("CardNumber")->AsString();
  lastClaimTransactionAmount = FloatOf(t, "Amount");
  return true;
}

void DeleteSOPaymentAuthorisation(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& t = db.SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  t.SetIndexNumber(_TTableSOPaymentAuthorisations::kByRecordId);
  if (t.Findkey({Variant(recordId)})) t.Delete();
}

// The range starts at ParentRecID 2, so a document whose only authorisation has ParentRecID 1
// gives false, and one that also has 2 gives true.
bool HasSOInvoiceAuthClaims(TzvDefaultDatabase& db, int32_t authType, int32_t recordId) {
  TzvTable& t = db.SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  TzvTableState state(t);
  state.Index(_TTableSOPaymentAuthorisations::kByParent)
      .Range({Variant(authType), Variant(recordId), Variant(int32_t{2})},
             {Variant(authType), Variant(recordId), Variant(kHighestParentRecId)});
  t.First();
  return !t.Eof();
}

// ---- payment modes

int32_t GetNextSORUPaymentTypeID(TzvDefaultDatabase& db) {
  TzvTable& t = Modes(db);
  t.CancelRange();
  t.SetIndexNumber(_TTableSORUPaymentMode::kById);
  t.Last();
  if (t.Eof() && t.Bof()) return 1;
  const int32_t last = IntOf(t, "PaymentTypeId");
  // The highest number the field keeps is taken: the next would wrap to a number below zero.
  if (last == std::numeric_limits<int32_t>::max())
    throw Exception(zvFormatString("%s: hæsta númer sem reiturinn tekur er þegar notað; fleiri greiðslumátum verður "
                                   "ekki bætt við.",
                                   {t.FieldByNameZv("PaymentTypeId")->DisplayLabel()}, 0));
  return last + 1;
}

int32_t GetNextSORUPaymentTypeFormIndexNumber(TzvDefaultDatabase& db) {
  TzvTable& t = Modes(db);
  t.CancelRange();
  t.SetIndexNumber(_TTableSORUPaymentMode::kByFormPlace);
  // Walks down from the highest place and skips modes that are not on the form: with place 7
  // hidden and place 3 shown, the next is 4. When no mode is shown, the first place is 1.
  for (t.Last(); !t.Bof(); t.Prior())
    if (t.FieldByNameZv("ShowOnPaymentForm")->AsBoolean()) return IntOf(t, "PaymentFormIndexNumber") + 1;
  return 1;
}

// Makes sure there is a general credit card mode and a general debit card mode, that is, one of
// each kind with an undefined card issuer. A kind that already has such a mode is passed over, so
// it can be run again without adding duplicates.
void InitSORUPaymentModes(TzvDefaultDatabase& db) {
  struct SystemMode {
    int32_t Id;
    int32_t Kind;
    const char* Description;
    int32_t TextNumber;
  };
  // The kind decides whether a mode is needed; the id is only the preferred number.
  static constexpr SystemMode kModes[] = {
      {98, _cbSORUCreditCard, "Óskilgreind kredit kort", 3034476},
      {99, _cbSORUDebetCard, "Óskilgreind debet kort", 3034477},
  };
  for (const SystemMode& m : kModes) {
    try {
      if (SORUPaymentModeExists(db, m.Kind, _cbPosCTUndefined, false)) continue;
      TzvTable& t = *db.ReturnTable(&k_TTableSORUPaymentModeClass);
      RunInTransaction(&db, [&] {
        // Asked again under the hold a new mode's id is drawn under: of two users starting at
        // once, the later finds the mode the first made.
        const TKeyValueHold next(t, "next id");
        if (SORUPaymentModeExists(db, m.Kind, _cbPosCTUndefined, false)) return;
        // The preferred id is used while free. If 98 is taken and the highest id is 120, the new
        // mode gets 121.
        const int32_t id = SORUPaymentModeExists(db, m.Id, false) ? GetNextSORUPaymentTypeID(db) : m.Id;
        t.Insert();
        t.FieldByNameZv("PaymentTypeId")->SetAsInteger(id);
        t.FieldByNameZv("PaymentType")->SetAsInteger(m.Kind);
        t.FieldByNameZv("CardIssuerType")->SetAsInteger(_cbPosCTUndefined);
        t.FieldByNameZv("Description")->SetAsString(zvFormatString(m.Description, {}, m.TextNumber));
        t.FieldByNameZv("Active")->SetAsBoolean(true);
        t.FieldByNameZv("SystemPT")->SetAsInteger(1);
        // If the post raises, the guard cancels the half-made insert so the table does not stay in
        // insert state; KeepChanges after a good post calls that off.
        TzvTableState undo;
        undo.OnExit([&] { t.Cancel(); });
        t.Post();
        undo.KeepChanges();
      });
    } catch (const std::exception&) {
      // One system mode that cannot be written leaves the other to be tried.
    }
  }
}

}  // namespace zv
