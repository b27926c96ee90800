/*
 * Turns the items of a booking collection into journal lines or customer entries. Init must come
 * first: it binds the database, opens the four tables and may take over a collection.
 * CreateGLJournal finds or makes a journal head, writes a line per item and evens out a small
 * rounding difference. CreateARTransactions writes the receivable items as customer entries and
 * settles them customer by customer. Both pass over zero amounts and do their work in one
 * transaction, so an exception undoes the whole call.
 */
#include "tables/gl/gl_journal_booking.h"

#include <cmath>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_trans.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/gl/gl_booking_collection.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_settlement.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

std::string NumberText(int32_t n) { return n != 0 ? std::to_string(n) : std::string(); }

// Blank or non-numeric text gives 0, so a journal without a readable period matches a collection
// whose period is 0.
int32_t PeriodOf(const std::string& text) {
  int32_t value = 0;
  return TryStrToInt(_BOff_(text), value) ? value : 0;
}

}  // namespace

TGLJournalBooking::TGLJournalBooking() = default;

TGLJournalBooking::~TGLJournalBooking() = default;

// A null collection keeps the one already held, while a new one replaces and frees it, ending the
// use of pointers into the old. Calling again with the same database swaps the collection without
// reopening the tables.
void TGLJournalBooking::Init(TzvDefaultDatabase& database, std::unique_ptr<TBookingCollection> collection) {
  if (collection) {
    fOwnedCollection = std::move(collection);
    fBookingCollection = fOwnedCollection.get();
  }
  if (fDatabase == &database) return;
  fDatabase = &database;
  // The line table may still have the old head table as its master, so it is dropped before that
  // head table is replaced.
  fTableGLJournalLine.reset();
  fTableGLJournalHead = std::make_unique<_TTableGLJournalHead>(&database);
  fTableGLJournalLine = std::make_unique<_TTableGLJournalLine>(&database);
  fTableARTrans = std::make_unique<_TTableARTrans>(&database);
  fTableArCustomer = std::make_unique<_TTableARCustomer>(&database);
  fTableGLJournalHead->Open();
  fTableGLJournalLine->Open();
  fTableARTrans->Open();
  fTableArCustomer->Open();
}

// A collection passed in wins over the one held from Init. The database check also covers the
// table pointers, which Init creates together with fDatabase, so both create methods call this
// before they touch a table.
TBookingCollection& TGLJournalBooking::Collection(TBookingCollection* given) {
  TBookingCollection* c = given != nullptr ? given : fBookingCollection;
  if (c == nullptr) throw Exception(zvFormatString("Booking collection not set", {}, 3023324));
  if (fDatabase == nullptr) throw Exception("Enginn gagnagrunnur er gefinn fyrir bókun dagbókarinnar.");
  return *c;
}

// The head comes from the given id, from a search by code and period, or is made new. The returned
// id is valid even when no item gave a line.
int32_t TGLJournalBooking::CreateGLJournal(TBookingCollection* collection, bool updateExistingJournal,
                                           int32_t existingJournalHeadId) {
  TBookingCollection& c = Collection(collection);
  _TTableGLJournalHead& head = *fTableGLJournalHead;
  _TTableGLJournalLine& line = *fTableGLJournalLine;
  line.ActiveMaster(&head);
  int32_t headId = 0;
  RunInTransaction(fDatabase, [&] {
    GLJournalHeadObject& h = head.Obj();
    // Only a new head takes its description, type and period from the collection; one that is
    // found keeps its own.
    auto make = [&] {
      head.Insert();
      h.JournalType->SetAsInteger(1);
      h.Code->SetAsString(c.fCode);
      h.Description->SetAsString(c.fDescription);
      h.AccountPeriod->SetAsString(std::to_string(c.fAccountPeriod));
      h.HeadType->SetAsInteger(c.fHeadType);
      h.SumSubAccountAmounts->SetAsBoolean(c.fSumSubAccountAmounts);
      head.Post();
    };
    // An id that no longer exists is not an error: a new head is made with its own id, so callers
    // must go on with the returned one.
    if (existingJournalHeadId != 0) {
      head.SetIndexNumber(_TTableGLJournalHead::kByRecordId);
      if (!head.Findkey({Variant(existingJournalHeadId)})) make();
    } else if (updateExistingJournal) {
      // Two users booking to the journal of one code and period at once: the second waits under
      // the lock of the code and period and books to the journal the first made.
      FindOrMakeUnderKeyLock(
          head, ISLUppercaseString(BOff(c.fCode)) + "/" + std::to_string(c.fAccountPeriod),
          [&] {
            // The range covers the code alone, so the loop compares periods itself. With journals
            // of periods 1, 2 and 3 and a wanted period of 2, it stops at the second and leaves
            // the head table there, which the code after the search relies on.
            head.SetIndexNumber(_TTableGLJournalHead::kByCodeRecordId);
            head.SetRange({Variant(c.fCode)}, {Variant(c.fCode)});
            for (head.First(); !head.Eof(); head.Next())
              if (PeriodOf(h.AccountPeriod->AsString()) == c.fAccountPeriod) return true;
            return false;
          },
          make);
    } else {
      make();
    }
    // h is the head table's live record, so it now holds the journal just found or posted.
    headId = h.RecordId->AsInteger();
    c.fGlJournalHeadId = headId;
    fGlJournalHeadId = headId;
    // Must be set before the first line is posted, because the VAT is split off in the line's
    // Post.
    line.CreateVSKRecord = fCreateVSKRecords;
    GLJournalLineObject& l = line.Obj();
    bool written = false;
    for (int i = 0; i < c.Count(); ++i) {
      const TBookingItem& b = c.GetBookingItem(i);
      if (IsZero(b.fAmount)) continue;
      line.Insert();
      l.HeadId->SetAsInteger(headId);
      l.JournalType->SetAsInteger(b.fJournalType);
      l.Account->SetAsString(b.fAccount);
      l.SubAccount->SetAsString(b.fSubAccount);
      l.JournalDate->SetAsInteger(b.fJournalDate);
      // Zero means not given, here and for the invoice and claim numbers; the field then keeps
      // what Insert left in it.
      if (b.fDueDate != 0) l.DueDate->SetAsInteger(b.fDueDate);
      l.Dim1->SetAsString(b.fDim1);
      l.Dim2->SetAsString(b.fDim2);
      l.Dim3->SetAsString(b.fDim3);
      l.Voucher->SetAsString(b.fVoucher);
      l.Text->SetAsString(b.fText);
      l.Reference->SetAsString(b.fReference);
      l.BatchId->SetAsInteger(b.fBatchId);
      l.CustLedgerCode->SetAsString(b.fCustLedgerCode);
      if (b.fInvoiceNumber != 0) l.InvoiceNumber->SetAsString(NumberText(b.fInvoiceNumber));
      if (b.fClaimNumber != 0) l.Krofunumer->SetAsString(NumberText(b.fClaimNumber));
      if (b.fUseCurrency) {
        l.CurrencyCode->SetAsString(b.fCurrencyCode);
        l.Exchange->SetAsFloat(b.fExchange);
      }
      // The item's amount is in its own currency, so it goes in after the code and rate. Amount is
      // not set here but is read below.
      l.CurAmount->SetAsFloat(b.fAmount);
      l.PostOriginCode->SetAsInteger(b.fJournalLineOriginCode);
      // An item without a MiscTransRecordId is traced by its fID: 0 and 57 store 57.
      l.MiscTransRecordId->SetAsInteger(b.fMiscTransRecordId != 0 ? b.fMiscTransRecordId : b.fID);
      line.Post();
      written = true;
    }
    // This leaves only the lambda; the head is kept and its id is still returned.
    if (!written) return;
    // A rounding difference of at most 1 is taken off the last line, so the journal balances.
    head.ReLoadRecord();
    // The totals cover the whole journal, earlier lines of a reused one included. A difference
    // above 1 is left standing.
    const double difference = h.TotalDebet->AsFloat() - h.TotalKredit->AsFloat();
    if (NotZero(difference) && std::fabs(difference) <= 1) {
      // Edits the line posted last, so nothing may move the line table after the loop.
      line.Edit();
      // A line whose VAT was split off is split again on its post from the amount it is given,
      // so it is given its whole amount less the difference, not its net amount.
      const double amount = l.Code->AsInteger() == _cbJLineBaseTax ? l.InputAmount->AsFloat() * l.Exchange->AsFloat()
                                                                   : l.Amount->AsFloat();
      // Debit 1000.40 against credit 1000.00 gives 0.40, and a last line of -1000.00 becomes
      // -1000.40. A split line entered as 124 at rate 1, with net 100, is given 123.60 and split
      // anew.
      l.Amount->SetAsFloat(amount - difference);
      line.Post();
    }
  });
  return headId;
}

// An empty range gives 0; a last number of 4 gives 5. Entries posted earlier in the same
// transaction count, so items sharing origin and fID are numbered in turn.
int32_t TGLJournalBooking::GetNextARSequenceNumber(int32_t origin, int32_t headId) {
  _TTableARTrans& t = *fTableARTrans;
  t.SetIndexNumber(_TTableARTrans::kByOriginHeadIdSequenceNumber);
  t.SetRange({Variant(origin), Variant(headId)}, {Variant(origin), Variant(headId)});
  t.Last();
  return t.Eof() && t.Bof() ? 0 : t.Obj().SequenceNumber->AsInteger() + 1;
}

// Settling works on runs of equal customers, so items should come grouped by customer; a customer
// who returns later is settled in a separate run. Failure is reported by exception, never by the
// return value.
bool TGLJournalBooking::CreateARTransactions(TBookingCollection* collection) {
  TBookingCollection& c = Collection(collection);
  _TTableARTrans& t = *fTableARTrans;
  TzvDefaultDatabase& db = *fDatabase;
  RunInTransaction(fDatabase, [&] {
    TzvARSettlement engine(&db);
    engine.SetBalMode(true);
    // A settlement that fails has written part of its updates: its message ends the whole call.
    auto settle = [&] {
      if (!engine.DoSettle(0, "")) throw Exception(engine.fExceptionMessage);
      engine.ClearSettlementList();
      engine.SetBalMode(true);
    };
    const std::string local = LocalCurrency(db);
    std::string lastCustomer;
    ARTransObject& o = t.Obj();
    for (int i = 0; i < c.Count(); ++i) {
      const TBookingItem& b = c.GetBookingItem(i);
      if (IsZero(b.fAmount) || b.fJournalType != _cbJLineAccountsReceivable) continue;
      // Fetched before Insert, because the search moves the same table that the new entry is
      // written through.
      const int32_t sequence = GetNextARSequenceNumber(b.fOrigin, b.fID);
      t.Insert();
      o.HeadId->SetAsInteger(b.fID);
      o.SequenceNumber->SetAsInteger(sequence);
      o.Origin->SetAsInteger(b.fOrigin);
      o.JournalType->SetAsInteger(b.fJournalType);
      o.JournalHCode->SetAsString(c.fCode);
      // The customer is padded in front to 12 characters, so a four-character number gets eight.
      o.Customer->SetAsString(Rjust(b.fSubAccount, 12));
      o.Code->SetAsInteger(0);
      o.JournalHType->SetAsInteger(1);
      o.SettledType->SetAsInteger(0);
      o.JournalDate->SetAsInteger(b.fJournalDate);
      if (b.fDueDate != 0) o.DueDate->SetAsInteger(b.fDueDate);
      o.Dim1->SetAsString(b.fDim1);
      o.Dim2->SetAsString(b.fDim2);
      o.Dim3->SetAsString(b.fDim3);
      o.Voucher->SetAsString(b.fVoucher);
      o.Text->SetAsString(b.fText);
      o.Reference->SetAsString(b.fReference);
      o.BatchId->SetAsInteger(b.fBatchId);
      o.CustLedgerCode->SetAsString(b.fCustLedgerCode);
      if (b.fInvoiceNumber != 0) o.InvoiceNumber->SetAsString(NumberText(b.fInvoiceNumber));
      o.Amount->SetAsFloat(b.fAmount);
      o.ABSAmount->SetAsFloat(std::fabs(b.fAmount));
      o.InputAmount->SetAsFloat(b.fAmount);
      // The currency before its rate: a rate given while the entry still stands in the local
      // currency is put back to 1 by the ledger's own rule.
      o.CurrencyCode->SetAsString(b.fUseCurrency ? b.fCurrencyCode : local);
      o.Exchange->SetAsFloat(b.fUseCurrency ? b.fExchange : 1);
      o.CurAmount->SetAsFloat(b.fAmount);
      // The sign is read from the record after currency, rate and CurAmount are in place: -500
      // gives 1 in both fields, 500 gives 0.
      const int32_t credit = o.Amount->AsFloat() < 0 ? 1 : 0;
      o.DebCred->SetAsInteger(credit);
      o.ARRecordType->SetAsInteger(credit);
      o.PaymentMode->SetAsString(b.fPaymentMode);
      o.CampaignId->SetAsString(b.fCampaignId);
      t.Post();
      const std::string customer = o.Customer->AsString();
      // Entries for A, A, B settle the two of A when B arrives, before B is added to the list. The
      // empty lastCustomer keeps the first entry from settling an empty list.
      if (!lastCustomer.empty() && StringMin(lastCustomer, customer) != 0) settle();
      engine.AddARTransaction(o, b.fClaimNumber);
      lastCustomer = customer;
    }
    // The loop settles only on a change of customer, so the last run is settled here.
    settle();
  });
  return true;
}

}  // namespace zv
