/*
 * Settles open transactions against each other in memory and then writes the outcome to the
 * database. Records are collected first into TheSettlementList, Pair links those with opposite
 * signs and adds up what each settles now, and Write stores the totals on the transactions and one
 * row per link. DoSettle runs these steps in that order and chooses the pairing passes by the
 * balance mode. The list keeps its links and amounts after a run, so it must be cleared before a
 * new set is collected. The receivables engine supplies the tables and fills the list from
 * customer transactions.
 */
#include "tables/gl/gl_settlement.h"

#include <algorithm>
#include <cmath>

#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "engine/table_ids.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tables/base/higher_modules.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_ports.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// Number series of the settlement ids and group ids.
constexpr int32_t kARSettlementId = 3, kARSettlementGroupId = 4;
constexpr int32_t kAPSettlementId = 5, kAPSettlementGroupId = 6;

// Type 4 counts as receivables here, so DoSettle and Write treat it just like type 2.
bool Receivables(int32_t type) { return type == kSettlesReceivables || type == kSettlesReceivablesToo; }
bool GLSettlementSameText(const std::string& a, const std::string& b) { return StringMin(a, b) == 0; }

}  // namespace

// A null database is replaced here, so the derived constructor can open its tables on fDatabase
// without a check of its own.
TzvSettlement::TzvSettlement(TzvDefaultDatabase* database) : fDatabase(database != nullptr ? database : &zv_db()) {}

TzvSettlement::~TzvSettlement() = default;

std::string TzvSettlement::GetCurrentNumber() const {
  return TheSettlementList.empty() ? std::string() : TheSettlementList.front().Number;
}

// Pair takes counterparts in list order, so sorting before DoSettle is what makes the oldest
// settle first; DoSettle does not sort by itself. The sort is stable: transactions of the same
// date keep the order in which they were added.
void TzvSettlement::DateSortTheTransactionList() {
  std::stable_sort(TheSettlementList.begin(), TheSettlementList.end(),
                   [](const TzvRecordsToSettleRec& a, const TzvRecordsToSettleRec& b) {
                     return a.JournalDate < b.JournalDate;
                   });
}

// Goes through the list and lets each record consume counterparts until nothing of it is open.
// With invoicePass the two must also share a key; without it any opposite amount will do. What is
// open is always CurAmountUnSettled less CurAmountSettledNow, so a second pass works only on what
// the first one left. The list itself must not grow here, since a and b are references into it.
void TzvSettlement::Pair(bool invoicePass) {
  auto& list = TheSettlementList;
  for (size_t i = 0; i < list.size(); ++i) {
    TzvRecordsToSettleRec& a = list[i];
    if (a.SettlesToItself()) continue;
    double d = a.CurAmountUnSettled - a.CurAmountSettledNow;
    if (!NotZero(d)) continue;
    if (invoicePass && BOff(a.InvoiceNumber).empty() && a.BatchId == 0 && a.Reference.empty()) continue;
    // Starts at the top rather than after i, because the key is chosen from the fields of a: a
    // pair refused when b was the outer record may match the other way round.
    for (size_t j = 0; j < list.size() && NotZero(d); ++j) {
      TzvRecordsToSettleRec& b = list[j];
      if (j == i || b.SettlesToItself()) continue;
      if (invoicePass) {
        // The first key that a carries decides alone. A record with an invoice number is compared
        // by that number only, even when its batch is the same as the other's. A reference is the
        // weakest key, so there the two unsettled amounts must cancel as well, as 500 and -500 do.
        bool pair = false;
        if (!BOff(a.InvoiceNumber).empty())
          pair = GLSettlementSameText(a.InvoiceNumber, b.InvoiceNumber);
        else if (a.BatchId != 0)
          pair = a.BatchId == b.BatchId;
        else if (a.ClaimNumber != 0)
          pair = a.ClaimNumber == b.ClaimNumber;
        else if (!a.Reference.empty())
          pair = GLSettlementSameText(a.Reference, b.Reference) && IsZeroEx(a.CurAmountUnSettled + b.CurAmountUnSettled, -2);
        if (!pair) continue;
      }
      // The amounts are currency amounts, so they can be set against each other only within one
      // currency.
      if (!GLSettlementSameText(a.CurrencyCode, b.CurrencyCode) || !GLSettlementSameText(a.Dim1, b.Dim1)) continue;
      const double e = b.CurAmountUnSettled - b.CurAmountSettledNow;
      // Only opposite signs settle each other: an invoice never consumes another invoice, and a
      // counterpart already used up is passed over.
      if (!NotZero(e) || d * e >= 0) continue;
      // The smaller of the two open amounts, with the sign of a. For 1000 against -600 u is 600: a
      // gets 600 settled and keeps 400 open for the next counterpart, while b gets -600 and is
      // used up.
      const double u = std::copysign(std::min(std::fabs(d), std::fabs(e)), d);
      // Each side records the other, with its own sign and the other's journal date. Write later
      // makes one row from each link, so a pair gives two rows.
      a.LinkedRecords.push_back({b.RecordId, u, b.JournalDate});
      b.LinkedRecords.push_back({a.RecordId, -u, a.JournalDate});
      a.CurAmountSettledNow += u;
      b.CurAmountSettledNow -= u;
      d -= u;
    }
  }
}

// Decides the balance mode, pairs and writes. The fixed mode counts only when UseBalModeSettings
// is on; with it off both passes run. Fewer than two records is a success with nothing written,
// even for a record that settles to itself.
bool TzvSettlement::DoSettle(int32_t aparSettleNumber, const std::string& companyForOldDatabase) {
  (void)companyForOldDatabase;
  fExceptionMessage.clear();
  // The switch holds for one call. It is taken and reset before any return, so an early exit does
  // not leave it on for the next run.
  const bool useBalModes = UseBalModeSettings;
  UseBalModeSettings = false;
  if (TheSettlementList.size() < 2) return true;
  TzvDefaultDatabase& db = *fDatabase;
  const int32_t type = SettlementType();
  int32_t mode = 0;
  bool modeFromParty = false;
  if (useBalModes) {
    if (UseFixedBalMode) {
      mode = TheFixedBalMode;
    } else if (Receivables(type)) {
      if (!ARCustomerExists(db, fRecordsOwner, false, true)) {
        fExceptionMessage =
            zvFormatString("Finn ekki skuldunaut %s í fyrirtæki %s", {fRecordsOwner, db.GetCompany()}, 3038192);
        return false;
      }
      // Reads the row on which ARCustomerExists left the shared customer table, so no other
      // customer lookup may come between the two.
      mode = db.SharedTable(&k_TTableARCustomerClass).FieldByNameZv("BalMode")->AsInteger();
      modeFromParty = true;
    } else if (type == kSettlesPayables) {
      const std::optional<TGlVendor> vendor = gGlVendor(db, fRecordsOwner);
      if (!vendor) {
        fExceptionMessage =
            zvFormatString("Finn ekki lánardrottinn %s í fyrirtæki %s", {fRecordsOwner, db.GetCompany()}, 3038193);
        return false;
      }
      mode = vendor->BalMode;
      modeFromParty = true;
    }
    // A customer or vendor on manual balance is left to the user, and nothing is written. A fixed
    // mode does not leave by this exit.
    if (modeFromParty && mode == _cbManualBalance) return true;
  }
  // The link to itself carries amount 0. It gives Write a settlement row to make for a record that
  // Pair skips.
  for (TzvRecordsToSettleRec& r : TheSettlementList)
    if (r.SettlesToItself()) r.LinkedRecords.push_back({r.RecordId, 0, r.JournalDate});
  // With no balance mode the invoice pass goes first, so that transactions that belong together
  // find each other before the general pass spends what is left on any opposite amount.
  if (!useBalModes || mode == _cbBalanceToInvoice) Pair(true);
  if (!useBalModes || mode == _cbBalanceToOldestDebt) Pair(false);
  return Write(aparSettleNumber);
}

// Stores every record of the list, also one that found no counterpart; its state is then worked
// out from what was settled earlier. A failure stops the run with the message set, and rows
// already posted are not undone here, so the caller's transaction has to be rolled back.
bool TzvSettlement::Write(int32_t aparSettleNumber) {
  TzvDefaultDatabase& db = *fDatabase;
  const int32_t type = SettlementType();
  // An engine without tables pairs in memory only, and its result can be read through Records.
  if (fTransactionTable == nullptr || fSettledTable == nullptr) return true;
  TzvTable& trans = *fTransactionTable;
  TzvTable& rows = *fSettledTable;
  const bool receivables = Receivables(type);
  const char* party = receivables ? "Customer" : "Vendor";
  int32_t groupId = 0;
  trans.SetIndexNumber(_TTableARTrans::kByRecordId);
  for (const TzvRecordsToSettleRec& r : TheSettlementList) {
    if (!trans.Findkey({Variant(r.RecordId)})) {
      fExceptionMessage = zvFormatString("Finn ekki hreyfingu með auðkenni %s í fyrirtæki %s",
                                         {std::to_string(r.RecordId), db.GetCompany()}, 3038194);
      return false;
    }
    trans.Edit();
    TzvField* settled = trans.FieldByNameZv("SettleCurAmount");
    const double curAmount = trans.FieldByNameZv("CurAmount")->AsFloat();
    const double amount = trans.FieldByNameZv("Amount")->AsFloat();
    try {
      // Adds to what earlier runs settled: 400 from before and 600 now make 1000, which settles a
      // transaction of 1000 fully and one of 1500 partly.
      if (!receivables || !r.SettlesToItself()) settled->SetAsFloat(settled->AsFloat() + r.CurAmountSettledNow);
      const double now = settled->AsFloat();
      TzvField* state = trans.FieldByNameZv("SettledType");
      TzvField* id = trans.FieldByNameZv("SettledId");
      if (IsZero(curAmount - now))
        state->SetAsInteger(_cbFullySettled);
      else
        state->SetAsInteger(NotZero(now) ? _cbPartlySettled : _cbNotSettled);
      // The id is drawn the first time something is settled and kept through later runs; a
      // transaction with nothing settled goes back to 0.
      if (state->AsInteger() == _cbNotSettled)
        id->SetAsInteger(0);
      else if (id->AsInteger() == 0)
        id->SetAsInteger(GetNextGeNumbers(db, receivables ? kARSettlementId : kAPSettlementId));
      trans.Post();
    } catch (const Exception& e) {
      // A failed post can leave the table in edit mode, so it is brought back to browsing before
      // the return.
      if (trans.State() != dsBrowse) trans.Cancel();
      fExceptionMessage = e.what();
      return false;
    }
    // Settlement rows carry the local amount beside the currency amount, at the rate of the
    // transaction that owns the link.
    const double rate = NotZero(curAmount) ? amount / curAmount : 1;
    // For a transaction of 100 in currency and 15000 local the rate is 150, and a link of 40 is
    // written as 6000. The loop reads party and settlement id from trans, which must still stand
    // on the posted transaction.
    for (const TzvLinkedToRec& link : r.LinkedRecords) {
      if (!NotZero(link.CurAmountSettled) && !r.SettlesToItself()) continue;
      try {
        // The group number is drawn at the first row and shared by all rows of this call, so a run
        // without links uses no number.
        if (groupId == 0) groupId = GetNextGeNumbers(db, receivables ? kARSettlementGroupId : kAPSettlementGroupId);
        rows.Insert();
        rows.FieldByNameZv(party)->SetAsString(trans.FieldByNameZv(party)->AsString());
        rows.FieldByNameZv("SettlementId")->SetAsInteger(trans.FieldByNameZv("SettledId")->AsInteger());
        rows.FieldByNameZv("GroupId")->SetAsInteger(groupId);
        rows.FieldByNameZv("OriginId")->SetAsInteger(r.RecordId);
        rows.FieldByNameZv("LinkToRecordId")->SetAsInteger(link.RecordId);
        rows.FieldByNameZv("JournalDate")->SetAsInteger(link.JournalDate);
        rows.FieldByNameZv("SettlementCurAmount")->SetAsFloat(link.CurAmountSettled);
        rows.FieldByNameZv("SettlementAmount")->SetAsFloat(link.CurAmountSettled * rate);
        rows.FieldByNameZv("APARSettleBatch")->SetAsInteger(aparSettleNumber);
        rows.Post();
      } catch (const Exception& e) {
        if (rows.State() != dsBrowse) rows.Cancel();
        fExceptionMessage = e.what();
        return false;
      }
    }
  }
  return true;
}

// The unique pointers own the tables; the base gets plain pointers to the same objects and must
// not delete them.
TzvARSettlement::TzvARSettlement(TzvDefaultDatabase* database) : TzvSettlement(database) {
  fARTransactionsTable = std::make_unique<_TTableARTrans>(fDatabase);
  // The engine writes settlements itself: the table's own post must not dissolve the group that
  // an earlier settlement of the same invoice made.
  fARTransactionsTable->fIsSettling = true;
  fARSettledTable = std::make_unique<_TTableARSettled>(fDatabase);
  fARTransactionsTable->Open();
  fARSettledTable->Open();
  fPaymentHeadTable = OpenHigherTable(fDatabase, IDTABLEMEPOSTEDPAYMENTHEAD, "Posted payment heads of a settlement");
  fTransactionTable = fARTransactionsTable.get();
  fSettledTable = fARSettledTable.get();
}

// Defined here because the header only declares the table classes, and unique_ptr needs the whole
// class to delete its object.
TzvARSettlement::~TzvARSettlement() = default;

TzvRecordsToSettleRec TzvARSettlement::MakeRecord(ARTransObject& o, int32_t claimNumber) {
  TzvRecordsToSettleRec r;
  r.RecordId = o.RecordId->AsInteger();
  r.JournalDate = o.JournalDate->AsInteger();
  const double curAmount = o.CurAmount->AsFloat();
  // Only the rest is open: 1000 with 400 settled earlier enters the list as 600.
  r.CurAmountUnSettled = curAmount - o.SettleCurAmount->AsFloat();
  r.InvoiceNumber = _BOff_(o.InvoiceNumber->AsString());
  r.ClaimNumber = claimNumber;
  const std::string currency = o.CurrencyCode->AsString();
  // A blank currency becomes the local one, so that it pairs with a transaction that names the
  // local currency outright.
  r.CurrencyCode = BOff(currency).empty() ? LocalCurrency(*fDatabase) : currency;
  r.IsExchangeRateDifference = o.ARRecordType->AsInteger() == _cbARExchangeRateDifference ||
                               o.Code->AsInteger() == _cbJLineExchangeRateDifference;
  // Judged by the whole amount, not by the open rest: a fully settled transaction is not a zero
  // transaction.
  r.IsZeroTransaction = IsZero(curAmount);
  r.BatchId = o.BatchId->AsInteger();
  r.Number = o.Customer->AsString();
  r.Reference = o.Reference->AsString();
  return r;
}

void TzvARSettlement::AddARTransaction(ARTransObject& obj, int32_t claimNumber) {
  TzvRecordsToSettleRec r = MakeRecord(obj, claimNumber);
  // The owner is set even when the record is not added, and the last call wins. DoSettle looks up
  // the balance mode by it, so a list should hold one customer only.
  fRecordsOwner = r.Number;
  if (NotZero(r.CurAmountUnSettled) || r.SettlesToItself()) TheSettlementList.push_back(std::move(r));
}

void TzvARSettlement::AddARTransactionWithSettleAmount(ARTransObject& obj, double amountToSettle,
                                                       int32_t claimNumber) {
  if (IsZero(amountToSettle)) return;
  TzvRecordsToSettleRec r = MakeRecord(obj, claimNumber);
  // The given amount, with its sign, replaces the open rest and is the most that Pair can settle
  // of this record.
  r.CurAmountUnSettled = amountToSettle;
  fRecordsOwner = r.Number;
  TheSettlementList.push_back(std::move(r));
}

bool TzvARSettlement::DoSettleSingleARTransactionToInvoice(int32_t arTransRecordId, int32_t aparSettleNumber,
                                                           const std::string& companyForOldDatabase) {
  UseFixedBalMode = true;
  TheFixedBalMode = _cbBalanceToInvoice;
  ClearSettlementList();
  fExceptionMessage.clear();
  TzvDefaultDatabase& db = *fDatabase;
  _TTableARTrans& t = *fARTransactionsTable;
  t.SetIndexNumber(_TTableARTrans::kByRecordId);
  if (!t.Findkey({Variant(arTransRecordId)})) {
    fExceptionMessage =
        zvFormatString("Finn ekki skuldunautahreyfingu fyrir jöfnun í fyrirtæki %s", {db.GetCompany()}, 3039036);
    return false;
  }
  ARTransObject& o = t.Obj();
  // The object o follows the table's current row, so invoice, customer and amount are copied
  // before the scan below moves it.
  const std::string invoice = o.InvoiceNumber->AsString();
  if (BOff(invoice).empty()) return true;
  AddARTransaction(o, 0);
  const std::string customer = o.Customer->AsString();
  if (!ARCustomerExists(db, customer, false, true)) {
    fExceptionMessage = zvFormatString("Finn ekki skuldunaut %s í fyrirtæki %s", {customer, db.GetCompany()}, 3038192);
    return false;
  }
  const double amount = o.CurAmount->AsFloat();
  t.SetIndexNumber(_TTableARTrans::kByCustomerInvoiceNumberJournalDate);
  {
    // The range fixes customer and invoice and leaves the date free. It lives only in this block,
    // so it has ended before DoSettle searches the same table by record id.
    TzvTableState restore(t);
    restore.Range({Variant(customer), Variant(invoice)}, {Variant(customer), Variant(invoice)});
    // Only opposite signs join. For a payment of -500 the rows of 300 and 200 are added, while
    // another payment and the transaction itself stay out.
    for (t.First(); !t.Eof(); t.Next())
      if (o.SettledType->AsInteger() != _cbFullySettled && o.CurAmount->AsFloat() * amount < 0) AddARTransaction(o, 0);
  }
  return DoSettle(aparSettleNumber, companyForOldDatabase);
}

}  // namespace zv
