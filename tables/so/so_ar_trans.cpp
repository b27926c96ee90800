// The customer ledger's side that faces sales: the entry a posted sales invoice books, the columns
// a ledger view shows of the entry and of its sales document, and how late an invoice was paid.
// They are members of the customer transactions, but work on the sales tables, which rank above
// the receivables: so they are compiled with the sales module.
#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_operations.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_head_receivables.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kSettingOnlineVoucherType = 16673;    // SO-ONLINEPOSTINGVOUCHERTYPE
// Shares its number with the constant above; one is read with GetGeCtrlNumber and the other with
// GetGeCtrlString, so it names two settings.
constexpr int32_t kStringPreVoucherNumber = 16673;      // SO-POSTINGPREVOUCHERNUMBER
constexpr int32_t kStringSpecialVoucherNumber = 16672;  // SO-POSTINGSPECIALVOUCHERNUMBER
constexpr int32_t kSettingBssReferenceType = 20596;     // AR-BSSREFERENCETYPEUSEDINCLAIM

// Counts letters and not bytes, so accented text is padded to the right width. "AB12" gets six
// spaces in front; text of ten letters or more is returned uncut.
std::string RightJustified10(const std::string& text) {
  const size_t letters = Utf8Length(text);
  return letters >= 10 ? text : std::string(10 - letters, ' ') + text;
}

// Text that is not a number reads as 0 instead of raising an error.
int32_t SOARTransIntOf(const std::string& text) {
  int32_t value = 0;
  return TryStrToInt(_BOff_(text), value) ? value : 0;
}

// The voucher of a sales entry when the company posts sales online.
std::string SalesVoucher(TzvDefaultDatabase& db, int32_t invoiceNumber, const std::string& given) {
  // A voucher handed in by the caller wins, and the number series is then not touched.
  if (!given.empty()) return RightJustified10(given);
  std::string voucher;
  // With type 0 the voucher is the prefix and the invoice number in six digits: "S" and 1234 give
  // "S001234", which is then padded to ten.
  if (db.GetGeCtrlNumber(kSettingOnlineVoucherType) == 0)
    voucher = BOff(db.GetGeCtrlString(kStringPreVoucherNumber)) + ZeroFilled(invoiceNumber, 6);
  else
    voucher = NextSpecialVoucherNumber(db, kStringSpecialVoucherNumber, true);
  return RightJustified10(voucher);
}

}  // namespace

// Inserts one ledger entry for the head. The values common to all kinds are filled in first with
// the full total, and the switch near the end then changes what the given kind books differently.
// A document with a payer share therefore takes separate calls for the main and the payer entry.
void _TTableARTrans::AddSoHeadTransaction(SOHeadObject& head, ptStatus kind, int32_t recordId,
                                          const std::string& voucher) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARTransObject& o = Obj();
  Insert();
  // The entry is built whole from the sales head: the amounts, the rate and the debit/credit side
  // go in without the ledger's own field rules, which would recompute what the head already gives.
  auto quiet = [&](TzvField* f, const Variant& v) { AssignValueNoChangeEvent(f, v); };
  try {
    o.RecordId->SetAsInteger(recordId);
    const int type = head.TypeOfSalesOrder->AsInteger();
    const bool statement = type == _cbAfreikningur || type == _cbBakfaerdurAfreikningur;
    const double total = head.TotalAmount->AsFloat();
    const double totalCur = head.TotalCurAmount->AsFloat();
    double payerShare = 0;
    if (NotZero(head.TotalPayerShare->AsFloat())) {
      payerShare = RoundNumber(head.TotalPayerShare->AsFloat(), static_cast<int16_t>(ArCurrencyDecimals(db, "")));
      // The share may not exceed the document. With a total of 1000, a share of 1200 becomes 1000;
      // taking the total itself also takes over its sign.
      if (GeZero(std::fabs(payerShare) - std::fabs(total))) payerShare = total;
    }
    const int32_t invoiceNumber = head.InvoiceNumber->AsInteger();
    const std::string invoiceText = std::to_string(invoiceNumber);
    o.Origin->SetAsInteger(head.SalesType->AsInteger() == _cbSOProject ? _cbPjInvoice : _cbSOInvoice);
    o.HeadId->SetAsInteger(invoiceNumber);
    o.SequenceNumber->SetAsInteger(0);
    const std::string customer = head.Customer->AsString();
    o.Customer->SetAsString(customer);
    o.JournalDate->SetAsDate(head.InvoiceDate->AsDate());
    // Posting mode 1 takes the voucher from the head and mode 2 builds one; other modes set none
    // here.
    const int32_t posting = db.GetGeCtrlNumber(setting::kSoSalesOrdersPosting);
    if (posting == 1)
      o.Voucher->SetAsString(head.LedgerVoucher->AsString());
    else if (posting == 2)
      o.Voucher->SetAsString(SalesVoucher(db, invoiceNumber, voucher));
    o.JournalType->SetAsInteger(-1);
    o.Code->SetAsInteger(0);
    o.Text->SetAsString(SoInvoiceTransactionText(type, total, invoiceNumber));
    o.Reference->SetAsString(head.Reference->AsString());
    o.InvoiceNumber->SetAsString(invoiceText);
    o.DueDate->SetAsDate(head.InvoiceDueDate->AsDate());
    const std::string currency = head.CurrencyCode->AsString();
    const double exchange = head.Exchange->AsFloat();
    o.CurrencyCode->SetAsString(currency);
    quiet(o.Exchange, Variant(exchange));
    o.SettledType->SetAsInteger(0);
    // A settlement statement books to the credit side.
    const double sign = statement ? -1 : 1;
    // The side follows the document type, not the sign. A statement of 500 books -500 with DebCred
    // 1, while an ordinary credit of -500 books -500 with DebCred 0. ABSAmount is 500 in both.
    auto setAmounts = [&](double amount, double curAmount) {
      quiet(o.DebCred, Variant(statement ? 1 : 0));
      quiet(o.Amount, Variant(sign * amount));
      quiet(o.InputAmount, Variant(sign * amount));
      quiet(o.CurAmount, Variant(sign * curAmount));
      quiet(o.ABSAmount, Variant(std::fabs(amount)));
    };
    setAmounts(total, totalCur);
    // A share in local money into the entry's currency, to that currency's decimals (a euro
    // share keeps its cents where the company keeps none).
    auto toCurrency = [&](double local) {
      // A zero rate cannot be divided by, so the local amount is used unconverted.
      if (IsZero(exchange)) return local;
      return RoundNumber(local / exchange, static_cast<int16_t>(ArCurrencyDecimals(db, currency)));
    };
    // The payer's entry has its own ledger code lookup. Without a code the entry cannot be
    // completed, and the exception leads to the Cancel below.
    ARLedgerCodesObject* group = nullptr;
    if (kind == ptStatus::_ptsPayerTransAction) {
      group = ArPayerLedgerCode(db, customer);
      if (group == nullptr)
        throw Exception(zvFormatString("Mistókst að sækja bókunarflokk greiðanda skuldunautar \"%s\"",
                                       {_BOff_(customer)}, 3013837));
    } else {
      group = ArCustomerLedgerCode(db, customer);
      if (group == nullptr)
        throw Exception(zvFormatString("Mistókst að sækja bókunarflokk skuldunautar \"%s\"", {_BOff_(customer)},
                                       3013200));
    }
    // The ledger code's dimension is the default. The head's replaces it only if it is filled,
    // dimension 1 is visible and the setting for the current posting mode allows it.
    o.Dim1->SetAsString(group->LedgerDim1->AsString());
    const std::string headDim1 = head.Dim1->AsString();
    if (Dim1Visible(db) && !headDim1.empty() &&
        ((posting == 2 && db.GetGeCtrlNumber(setting::kSoOnlineUseDimensions) != 0) ||
         (posting == 1 && db.GetGeCtrlNumber(setting::kSoBatchUseDimensions) != 0)))
      o.Dim1->SetAsString(headDim1);
    if (GLSveitMultiCustLedgerCodes(db)) o.CustLedgerCode->SetAsString(head.CustLedgerCode->AsString());
    o.Dim2->SetAsString(head.Dim2->AsString());
    o.Dim3->SetAsString(head.Dim3->AsString());
    // Indexed by the sales order type, so type 2 gives 4. A type outside 0 to 4 leaves the record
    // type unset here.
    static constexpr int32_t kKindOfType[] = {2, 3, 4, 3, 2};
    if (type >= 0 && type <= 4) o.ARRecordType->SetAsInteger(kKindOfType[type]);
    if (head.DeliveryStatus->AsInteger() == _cbDelRequest) o.Request->SetAsString(head.Goodsmarking->AsString());
    switch (kind) {
      case ptStatus::_ptsMainTransaction:
        // Without a payer share the full total set above stands. With a total of 1000 and a share
        // of 700 the customer owes 300, and the currency amount is derived from that 300.
        if (NotZero(payerShare)) {
          const double own = total - payerShare;
          o.SequenceNumber->SetAsInteger(2);
          setAmounts(own, toCurrency(own));
        }
        break;
      case ptStatus::_ptsIndoorsBusiness:
        o.SequenceNumber->SetAsInteger(4);
        o.Text->SetAsString(zvFormatString("Innanhússviðskipti \"%s\".", {invoiceText}, 3013834));
        // Books the total with its sign turned, 1000 as -1000, while the debit or credit side
        // still follows the document type.
        setAmounts(-total, -totalCur);
        break;
      case ptStatus::_ptsPayerShare:
        throw Exception("Hætt að nota _ptsPayerShare");
      case ptStatus::_ptsPayerTransAction: {
        o.SequenceNumber->SetAsInteger(3);
        const std::string receiver = head.ItemReceiver->AsString();
        // Replaces the customer set above: the receiver itself when its group matches, otherwise
        // the payer registered for the customer. The ledger code was already chosen from the
        // head's customer.
        o.Customer->SetAsString(ArCustomerGroup(db, receiver) == "TRYGG" ? receiver : ArCustomerPayer(db, customer));
        setAmounts(payerShare, toCurrency(payerShare));
        break;
      }
      case ptStatus::_ptsPrescription:
        break;
    }
    Post();
  } catch (...) {
    // Covers errors from the lookups, the switch and Post alike: the open insert is dropped before
    // the error goes on to the caller.
    Cancel();
    throw;
  }
}

// Counts the days past the deadline, up to today for an open invoice and up to the last settling
// entry for a settled one. An invoice that is not found gives 0.
int32_t _TTableARTrans::DaysFromDeadLine(const std::string& customer, int32_t invoiceNumber, bool& fullySettled) {
  fullySettled = false;
  _TTableARTrans& t = CreateArTransTable();
  ARTransObject& e = t.Obj();
  const std::string invoice = std::to_string(invoiceNumber);
  t.SetIndexNumber(_TTableARTrans::kByCustomerInvoiceNumberJournalDate);
  t.FindNearest({Variant(customer), Variant(invoice)}, true);
  // The search may stop on the next key instead of an exact one, so customer and invoice number
  // are both checked.
  if (t.Eof() || _StringMin_(e.Customer->AsString(), customer) != 0 ||
      _StringMin_(e.InvoiceNumber->AsString(), invoice) != 0)
    return 0;
  // An entry without a due date is counted from its journal date.
  const uint32_t base = e.DueDate->AsDate() != 0 ? e.DueDate->AsDate() : e.JournalDate->AsDate();
  const int32_t days = NumberOfDays(base, MachineDate());
  // fullySettled becomes true only for an invoice that is both settled and past its deadline
  // today; a settled one not yet due returns here with false.
  if (days <= 0 || e.SettledType->AsInteger() != _cbFullySettled) return days;
  fullySettled = true;
  // Copied out now because e follows the table, and the searches by record id below move it to
  // other entries.
  const int32_t settledId = e.SettledId->AsInteger();
  const int32_t recordId = e.RecordId->AsInteger();
  _TTableARSettled& rows = CreateArSettledTable();
  std::vector<int32_t> links;
  rows.SetIndexNumber(_TTableARSettled::kBySettlementId);
  {
    TzvTableState restore(rows);
    restore.Range({Variant(settledId)}, {Variant(settledId)});
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.OriginId()->AsInteger() == recordId) links.push_back(rows.LinkToRecordId()->AsInteger());
  }
  uint32_t latest = 0;
  t.SetIndexNumber(_TTableARTrans::kByRecordId);
  // The latest date among the settling entries counts: with payments 3 and 10 days after the
  // deadline the result is 10. Links that lead to no entry are skipped, and if none is found the
  // count up to today stands.
  for (int32_t link : links)
    if (t.Findkey({Variant(link)}) && e.JournalDate->AsDate() > latest) latest = e.JournalDate->AsDate();
  return latest != 0 ? NumberOfDays(base, latest) : days;
}

// Fills the calculated columns of the current entry. Missing or inactive columns are passed over,
// so a view pays only for what it shows.
void _TTableARTrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ARTransObject& o = *fObj;
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  const double amount = o.Amount->AsFloat();
  // Both columns show positive figures: -500 appears as 500 under Credit. A zero amount goes to
  // Debet.
  if (amount < 0) {
    if (TzvField* f = active("Credit")) f->SetAsFloat(-amount);
  } else if (TzvField* f = active("Debet")) {
    f->SetAsFloat(amount);
  }
  if (TzvField* f = active("OutStanding")) f->SetAsFloat(amount - o.SettleAmount->AsFloat());
  const int32_t origin = o.Origin->AsInteger();
  // Invoices count as turnover with their sign, so a credit lowers it. Of the other entries only
  // negative ones count as payments; a positive one goes to neither column.
  if (origin == _cbSOInvoice || origin == _cbPjInvoice) {
    if (TzvField* f = active("TurnOver")) f->SetAsFloat(amount);
  } else if (amount < 0) {
    if (TzvField* f = active("Payments")) f->SetAsFloat(-amount);
  }
  if (TzvField* f = active("SettleDate"); f && o.SettledType->AsInteger() == _cbFullySettled) {
    const int32_t settledId = o.SettledId->AsInteger();
    _TTableARSettled& rows = CreateArSettledTable();
    rows.SetIndexNumber(_TTableARSettled::kBySettlementId);
    // Starts at the first row at or after the settlement id and stops when the id changes, so no
    // range has to be set and removed. Without any rows the column is left alone.
    rows.FindNearest({Variant(settledId)}, true);
    uint32_t latest = 0;
    for (; !rows.Eof() && rows.SettlementId()->AsInteger() == settledId; rows.Next())
      latest = std::max(latest, rows.JournalDate()->AsDate());
    if (latest != 0) f->SetAsDateTime(PervasiveDateToDate(latest));
  }
  LookupSalesDocument();
}

// Finds the posted sales head that belongs to the entry and copies its details to the active
// columns. When none is found the columns are left untouched.
void _TTableARTrans::LookupSalesDocument() {
  static constexpr const char* kColumns[] = {"OrderNumber",  "Goodsmarking", "InvoiceUserName", "SalesOrder",
                                             "ItemReceiver", "IRName",       "IRAddress1",      "IRZipCode",
                                             "ClaimNumber",  "InvoiceText1", "InvoiceFirstItemDesc",
                                             "PosInvoiceNumber", "ProjectNumber"};
  // Checked first so that a view without these columns neither opens nor searches the sales
  // tables.
  bool any = false;
  for (const char* c : kColumns)
    if (TzvField* f = FieldByNameZv(c); f != nullptr && f->Active()) any = true;
  if (!any) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARTransObject& o = *fObj;
  // Opened on first use and kept for later rows. The member is set only after Open succeeds, so a
  // failed open is tried again next time.
  if (!fPostedHead) {
    auto head = std::make_unique<_TTableSoPostedHead>(Database());
    head->Open();
    fPostedHead = std::move(head);
  }
  auto& heads = static_cast<_TTableSoPostedHead&>(*fPostedHead);
  SOHeadObject& h = heads.Obj();
  const std::string customer = o.Customer->AsString();
  bool found = false;
  const int32_t origin = o.Origin->AsInteger();
  if (origin == _cbSOInvoice || origin == _cbPjInvoice) {
    heads.SetIndexNumber(_TTableSoHead::kBySalesTypeCustomerInvoiceNumber);
    found = heads.Findkey({Variant(0), Variant(customer), Variant(SOARTransIntOf(o.InvoiceNumber->AsString()))});
  } else if (origin == _cbGLJournal) {
    int32_t reference = 0;
    // A journal entry leads to a sales head only through a numeric reference; the setting says
    // whether that is an invoice number (1) or the head's own reference (2). Other settings find
    // nothing.
    if (TryStrToInt(_BOff_(o.Reference->AsString()), reference)) {
      const int32_t kindOfReference = db.GetGeCtrlNumber(kSettingBssReferenceType);
      if (kindOfReference == 1) {
        heads.SetIndexNumber(_TTableSoHead::kBySalesTypeCustomerInvoiceNumber);
        found = heads.Findkey({Variant(0), Variant(customer), Variant(reference)});
      } else if (kindOfReference == 2) {
        heads.SetIndexNumber(_TTableSoHead::kBySalesTypeReferenceInvoiceDate);
        const std::string ref = o.Reference->AsString();
        // The upper bound carries the journal date and the lower bound has none, so heads dated
        // after the entry are left out.
        heads.SetRange({Variant(0), Variant(ref)},
                       {Variant(0), Variant(ref), Variant(static_cast<int32_t>(o.JournalDate->AsDate()))});
        TzvTableState undo;
        // Takes the range off again if the walk below throws.
        undo.OnExit([&] { heads.CancelRange(); });
        // Walks from the newest head backwards, since several customers may share a reference; the
        // latest one of this customer is taken.
        for (heads.Last(); !heads.Bof(); heads.Prior()) {
          if (_StringMin_(h.Customer->AsString(), customer) == 0) {
            found = true;
            break;
          }
          if (heads.Bof()) break;
        }
        undo.KeepChanges();
        // After a match the range stays while the head's fields are being read, and is cancelled
        // at the end of the method.
        if (!found) heads.CancelRange();
      }
    }
  }
  if (!found) return;
  // The setter runs only for an active column, which keeps the memo and first-line lookups below
  // from running when nobody shows them.
  auto put = [&](const char* name, auto&& set) {
    if (TzvField* f = FieldByNameZv(name); f != nullptr && f->Active()) set(*f);
  };
  auto text = [&](const char* name, TzvField* from) { put(name, [&](TzvField& f) { f.SetAsString(from->AsString()); }); };
  auto number = [&](const char* name, TzvField* from) { put(name, [&](TzvField& f) { f.SetAsInteger(from->AsInteger()); }); };
  // The OrderNumber column shows the customer's order number; the head's own OrderNumber goes to
  // the SalesOrder column.
  put("OrderNumber", [&](TzvField& f) { f.SetAsString(std::to_string(h.CustomerOrderNumber->AsInteger())); });
  text("ProjectNumber", h.ProjectNumber);
  text("Goodsmarking", h.Goodsmarking);
  text("InvoiceUserName", h.UserName);
  number("SalesOrder", h.OrderNumber);
  text("ItemReceiver", h.ItemReceiver);
  text("IRName", h.IRName);
  text("IRAddress1", h.IRAddress1);
  text("IRZipCode", h.IRZipCode);
  number("ClaimNumber", h.ClaimNumber);
  number("PosInvoiceNumber", h.PosInvoiceNumber);
  const int32_t headId = h.RecordId->AsInteger();
  put("InvoiceText1", [&](TzvField& f) {
    f.SetAsString(GetGeMemo(db, heads.TableID(), headId, kSOHeadMemoText1, 0));
  });
  put("InvoiceFirstItemDesc", [&](TzvField& f) {
    if (!fPostedLine) {
      auto line = std::make_unique<_TTableSoPostedLine>(Database());
      line->Open();
      fPostedLine = std::move(line);
    }
    TzvTable& lines = *fPostedLine;
    lines.SetIndexNumber(_TTableSoLine::kByHeadIdSequenceNumber);
    lines.FindNearest({Variant(headId)}, true);
    // For a head without lines the search stops on another head's line, so the id is checked
    // before the text is taken.
    if (!lines.Eof() && lines.FieldByNameZv("HeadId")->AsInteger() == headId)
      f.SetAsString(lines.FieldByNameZv("ItemDescription")->AsString());
  });
  heads.CancelRange();
}

}  // namespace zv
