// GL journal lines: storing a line with its VAT line, offset line, donation details, memo and
// down-payment links, and deleting a line with all of that and, in a posted journal, the ledger
// and sub-ledger rows it produced. Each post and delete is one transaction.
#include <charconv>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/link_keys.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "lookups/payables_lookups.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"
#include "tables/ar/open_item_ledger.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/memo_tables.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_ports.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_journal_line_ex.h"
#include "tables/gl/gl_tax.h"
#include "tables/gl/gl_trans.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/record_kinds.h"

namespace zv {

namespace {

bool InEditState(TDataSetState s) { return s == dsEdit || s == dsInsert; }

// Both VAT kinds count: the VAT line of an ordinary line and the VAT line of its offset line,
// which AddEditTaxLine marks apart.
bool IsVatLineType(int32_t t) { return t == _lineVat || t == _lineOffsetVat; }

// Sets a value without the field rules.
void Quiet(TzvTable& t, TzvField* f, const Variant& v) { t.AssignValueNoChangeEvent(f, v); }

}  // namespace

// Runs work on a second line table linked to the same head, so that neighbouring rows can be
// written while this table stays on its own line. With createVSK false the helper's own
// InternalPost does not try to split VAT again, as is needed when the row written is itself the
// VAT line.
template <class F>
void _TTableGLJournalLine::WithHelper(bool createVSK, F&& work) {
  _TTableGLJournalLine& helper = CreateJournalLineTable();
  _BaseHeadTable* head = MasterTable();
  helper.ActiveMaster(head);
  helper.CreateVSKRecord = createVSK;
  // Returns the helper to rest, with no master, no range and VAT splitting on, and links this
  // table to the head again. It runs on both the normal and the failing way out.
  auto relink = [&] {
    helper.ActiveMaster(nullptr);
    helper.CancelRange();
    helper.CreateVSKRecord = true;
    if (head) ActiveMaster(head);
  };
  // If work throws, a half-edited helper row is cancelled before the master link is taken away. On
  // success KeepChanges drops this exit step and relink is called directly below.
  TzvTableState undo;
  undo.OnExit([&] {
    if (InEditState(helper.State())) helper.Cancel();
    relink();
  });
  work(helper);
  undo.KeepChanges();
  relink();
}

void _TTableGLJournalLine::InternalPost() {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // These flags tell what the latest post did to the VAT line, so leftovers from the post before
  // are cleared first.
  fVSKRecordWasAdded = false;
  fVSKRecordWasDeleted = false;
  const int32_t type = o.JournalType->AsInteger();
  // Customer and vendor numbers are kept right-justified so that they sort as numbers.
  if ((type == _cbJLineAccountsReceivable || type == _cbJLineAccountsPayable) && !o.SubAccount->AsString().empty())
    Quiet(*this, o.SubAccount, Variant(Rjust(o.SubAccount->AsString(), 12)));
  TzvField* memo = FieldByNameZv("Memo");
  const bool memoModified = memo && memo->Modified();
  const std::string memoText = memo ? memo->AsString() : std::string();
  RunInTransaction(Database(), [&] {
    // Without a tax code the group and percent left from an earlier code are cleared, and a base
    // line becomes ordinary again. Its old VAT line is still found afterwards, because
    // DeleteTaxLine(false) judges by the stored code and not by the one set here.
    if (db.SystemCountry() == _scEngland && o.TaxCode->AsString().empty()) {
      Quiet(*this, o.TaxGroup, Variant(0));
      Quiet(*this, o.TaxPercent, Variant(0.0));
      if (o.Code->AsInteger() == _cbJLineBaseTax) Quiet(*this, o.Code, Variant(_cbJLineOrinary));
    }
    // Written inside the transaction, so the donation details are rolled back with the line if a
    // later step fails.
    EditExtendedLine();
    // The automatic VAT line computes no VAT of its own, whatever account a user moves it to: a
    // VAT line of a VAT line would be a line of code 1 that is no line, in the offset line's place.
    if (!CreateVSKRecord || MasterUpdating() || IsVatLineType(o.LineType->AsInteger())) {
      // A line stored here without a split may have had a VAT line before. While the head rewrites
      // its lines, and in a posted journal, the existing VAT row is left in place.
      if (!MasterUpdating() && o.Code->AsInteger() != _cbJLineTax && !IsPostedTable) DeleteTaxLine(false);
      PostIt(o.InputAmount->AsFloat());
    } else {
      // CreateTax divides the copied values into the part that stays on this line and the part for
      // the VAT line. When it reports no VAT, the line is stored with its amount as entered, and
      // an earlier VAT line is removed.
      TTaxLineRec line, tax;
      AssignTaxRec(line);
      if (!CreateTax(db, line, tax)) {
        DeleteTaxLine(false);
        PostIt(o.InputAmount->AsFloat());
      } else {
        Quiet(*this, o.TaxCode, Variant(line.TaxCode));
        Quiet(*this, o.TaxGroup, Variant(line.TaxGroup));
        if (IsZero(o.TaxPercent->AsFloat())) {
          // A line stored whole carries no VAT line: one left from an earlier split would book
          // the VAT a second time.
          DeleteTaxLine(false);
          Quiet(*this, o.Code, Variant(0));
          PostIt(o.InputAmount->AsFloat());
        } else {
          // From here the line is the base of a split: its code and CurAmount come from CreateTax.
          // The VAT line is written after PostIt, since it starts as a copy of this line's values.
          Quiet(*this, o.Code, Variant(line.Code));
          Quiet(*this, o.CurAmount, Variant(line.CurAmount));
          PostIt(line.InputAmount);
          AddEditTaxLine(tax);
          fVSKRecordWasAdded = true;
        }
      }
    }
    if (memoModified)
      InsertUpdateGeMemo(db, TableID(), o.HeadId->AsInteger(), static_cast<int32_t>(LineFixedSeqNumber()), kMemoPageId,
                         memoText, 0, Database());
    // Comes last because the offset amount is taken from the InputAmount that PostIt has settled.
    AddEditOffsetLine();
  });
  // Cleared only once the transaction has gone through, so that after a failed post the memo still
  // counts as changed and the next attempt writes it.
  if (memo) memo->SetModified(false);
}

// Fills the input of CreateTax. The record is reset first, so a reused one brings no values from
// an earlier line.
void _TTableGLJournalLine::AssignTaxRec(TTaxLineRec& rec) {
  GLJournalLineObject& o = *fObj;
  rec = TTaxLineRec{};
  // Texts go whole: a cut account or code would be looked up as another (or none) and the line
  // stored gross without its VAT.
  rec.TaxCode = o.TaxCode->AsString();
  rec.Dim1 = o.Dim1->AsString();
  rec.Dim2 = o.Dim2->AsString();
  rec.Dim3 = o.Dim3->AsString();
  rec.Account = o.Account->AsString();
  rec.JournalDate = o.JournalDate->AsDate();
  rec.CurrencyCode = o.CurrencyCode->AsString();
  rec.CurAmount = o.CurAmount->AsFloat();
  rec.Amount = o.Amount->AsFloat();
  rec.Exchange = o.Exchange->AsFloat();
  rec.InputAmount = o.InputAmount->AsFloat();
}

// Settles currency, rate and local amount, then stores the row through the base class, passing by
// this class's InternalPost with its VAT and offset steps. CurAmount is the source and Amount is
// derived: 100 at a rate of 137.254 with no company decimals gives 13725.
void _TTableGLJournalLine::PostIt(double inputAmount) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read before the base post, which takes the table out of insert state.
  const bool inserting = State() == dsInsert;
  // Whatever counts as local currency is stored under the company's own currency code with rate 1,
  // so Amount and CurAmount are equal on such a line.
  if (IsLocalCurrency(db, o.CurrencyCode->AsString())) {
    Quiet(*this, o.CurrencyCode, Variant(LocalCurrency(db)));
    Quiet(*this, o.Exchange, Variant(1.0));
    Quiet(*this, o.Amount, Variant(o.CurAmount->AsFloat()));
  } else {
    Quiet(*this, o.Amount, Variant(RoundNumber(o.CurAmount->AsFloat() * o.Exchange->AsFloat(),
                                               static_cast<int16_t>(CompanyDecimals(db)))));
  }
  // Validate refuses an empty SubAccount, so a line without a sub-ledger number carries its own
  // account there.
  if (o.SubAccount->AsString().empty()) Quiet(*this, o.SubAccount, Variant(o.Account->AsString()));
  Quiet(*this, o.InputAmount, Variant(inputAmount));
  _BaseLineTable::InternalPost();
  if (inserting) UpdateDownPaymentLink();
}

// Writes the VAT line in the slot right after this line, reusing the one already there. A VAT part
// of zero leaves no row: a new one is dropped and an existing one deleted.
void _TTableGLJournalLine::AddEditTaxLine(const TTaxLineRec& tax) {
  GLJournalLineObject& o = *fObj;
  const int32_t head = o.HeadId->AsInteger();
  const int32_t seq = o.SequenceNumber->AsInteger();
  WithHelper(false, [&](_TTableGLJournalLine& h) {
    h.SetIndexNumber(_TTableGLJournalLine::kByHeadIdSequenceNumber);
    // The search may stop on a later row, so head, sequence and line type are all compared before
    // the row is taken for this line's VAT line.
    h.FindNearest({Variant(head), Variant(seq + 1)}, false);
    const bool edit = !h.Eof() && h.Obj().HeadId->AsInteger() == head &&
                      h.Obj().SequenceNumber->AsInteger() == seq + 1 && IsVatLineType(h.Obj().LineType->AsInteger());
    if (edit)
      h.Edit();
    else
      h.Insert();
    GLJournalLineObject& v = h.Obj();
    // Date, voucher, text, currency and the rest come from the main line. The key and the VAT
    // line's own values must be set after this copy, which would otherwise overwrite them.
    h.AssignValues(*this, -1);
    v.HeadId->SetAsInteger(head);
    v.SequenceNumber->SetAsInteger(seq + 1);
    v.JournalType->SetAsInteger(0);
    v.LineType->SetAsInteger(o.LineType->AsInteger() == _lineOffset ? _lineOffsetVat : _lineVat);
    v.Code->SetAsInteger(tax.Code);
    v.Account->SetAsString(tax.Account);
    v.SubAccount->SetAsString(tax.SubAccount);
    v.CurAmount->SetAsFloat(tax.CurAmount);
    v.Amount->SetAsFloat(tax.Amount);
    v.Dim1->SetAsString(tax.Dim1);
    v.Dim2->SetAsString(tax.Dim2);
    v.Dim3->SetAsString(tax.Dim3);
    // Replaces the main line's input amount brought along by the copy.
    v.InputAmount->SetAsFloat(v.CurAmount->AsFloat());
    if (!v.CurAmount->IsZero()) {
      h.Post();
      return;
    }
    h.Cancel();
    if (!edit) return;
    // Raised just for this delete; the exit step lowers it again even if the delete throws.
    h.CanDeleteLineSeperatly = true;
    {
      TzvTableState restore;
      restore.OnExit([&] { h.CanDeleteLineSeperatly = false; });
      h.Delete();
    }
    fVSKRecordWasDeleted = true;
  });
}

// Keeps the offset line, two places after this one, in step with the offset account named on the
// line. A missing field reads as empty, and an empty account means that no offset line is wanted,
// so one stored earlier is deleted.
void _TTableGLJournalLine::AddEditOffsetLine() {
  GLJournalLineObject& o = *fObj;
  auto text = [&](const char* name) {
    TzvField* f = FieldByNameZv(name);
    return f ? f->AsString() : std::string();
  };
  std::string offset = text("OffsetAccount");
  std::string dims[3] = {text("OffsetDim1"), text("OffsetDim2"), text("OffsetDim3")};
  const int32_t head = o.HeadId->AsInteger();
  const int32_t seq = o.SequenceNumber->AsInteger();
  // The head's rewrite of its lines walks them with no calculated fields computed, so the
  // offset account is not known from them: the stored offset line keeps its own.
  const bool rewrite = MasterUpdating();
  WithHelper(true, [&](_TTableGLJournalLine& h) {
    h.SetIndexNumber(_TTableGLJournalLine::kByHeadIdSequenceNumber);
    // The line type is compared too, so a row of another kind in that slot is not taken for the
    // offset line.
    const bool found = h.Findkey({Variant(head), Variant(seq + 2)}) && h.Obj().LineType->AsInteger() == _lineOffset;
    if (rewrite) {
      if (!found) return;
      offset = h.Obj().Account->AsString();
      dims[0] = h.Obj().Dim1->AsString();
      dims[1] = h.Obj().Dim2->AsString();
      dims[2] = h.Obj().Dim3->AsString();
    }
    if (offset.empty()) {
      if (found) h.Delete();
      return;
    }
    if (found)
      h.Edit();
    else
      h.Insert();
    GLJournalLineObject& v = h.Obj();
    h.AssignValues(*this, -1);
    v.HeadId->SetAsInteger(head);
    v.SequenceNumber->SetAsInteger(seq + 2);
    v.LineType->SetAsInteger(_lineOffset);
    v.Code->SetAsInteger(0);
    v.JournalType->SetAsInteger(0);
    // The main line's tax code must not follow the copy. The helper splits VAT here, so the offset
    // line can get a VAT line of its own.
    v.TaxCode->SetAsString("");
    v.Account->SetAsString(offset);
    v.Dim1->SetAsString(dims[0]);
    v.Dim2->SetAsString(dims[1]);
    v.Dim3->SetAsString(dims[2]);
    // Uses InputAmount and not CurAmount, which a VAT split replaces with the base part. An input
    // of 500 gives an offset of -500.
    v.CurAmount->SetAsFloat(-o.InputAmount->AsFloat());
    h.Post();
  });
}

// Stores the donation details of a supporter line under its fixed number. A line changed to
// another type keeps its old row here until InternalDelete, which looks for one whatever the type.
void _TTableGLJournalLine::EditExtendedLine() {
  GLJournalLineObject& o = *fObj;
  if (o.JournalType->AsInteger() != _cbJLineSupporter) return;
  TzvTable& ex = ExtendedLineTable();
  const int32_t fixed = static_cast<int32_t>(LineFixedSeqNumber());
  ex.SetIndexNumber(_TTableGLJournalLineEx::kByHeadIdSequenceNumber);
  if (ex.Findkey({Variant(o.HeadId->AsInteger()), Variant(fixed)})) {
    ex.Edit();
  } else {
    ex.Insert();
    ex.FieldByNameZv("HeadId")->SetAsInteger(o.HeadId->AsInteger());
    ex.FieldByNameZv("SequenceNumber")->SetAsInteger(fixed);
  }
  TzvTableState undo;
  undo.OnExit([&] { ex.Cancel(); });
  for (const char* name : {"Appeal", "Event", "GiftType", "Letter", "PaymentMode"})
    if (TzvField* f = FieldByNameZv(name)) ex.FieldByNameZv(name)->SetAsVariant(f->AsVariant());
  ex.Post();
  undo.KeepChanges();
}

// Down-payment links made before the line had a number are keyed with sequence 0. Once a new
// customer or vendor line is stored, they are moved to its real sequence number.
void _TTableGLJournalLine::UpdateDownPaymentLink() {
  GLJournalLineObject& o = *fObj;
  const int32_t type = o.JournalType->AsInteger();
  if (IsPostedTable || (type != _cbJLineAccountsReceivable && type != _cbJLineAccountsPayable)) return;
  TzvTable& links = CreateGeLinksTable();
  links.SetIndexNumber(_TTableGeLinks::kBySystemUnitKeyFrom);
  const std::string from = GeLinkGLJLineToTransFrom(o.HeadId->AsInteger(), 0, false);
  const std::string to = GeLinkGLJLineToTransFrom(o.HeadId->AsInteger(), o.SequenceNumber->AsInteger(), false);
  const std::vector<Variant> range{Variant(_cbGeLinkGLJLineToTrans), Variant(from)};
  TzvTableState restore(links);
  restore.Range(range, range);
  // Each row leaves the range when its key changes: take the first again.
  for (links.First(); !links.Eof(); links.First()) {
    links.Edit();
    links.FieldByNameZv("KeyFrom")->SetAsString(to);
    links.Post();
  }
}

// Removes the VAT line that follows this one. On delete the current code decides; on post the
// stored code does, since InternalPost may already have changed the field. A line being inserted
// has no VAT line yet.
void _TTableGLJournalLine::DeleteTaxLine(bool fromDelete) {
  GLJournalLineObject& o = *fObj;
  fVSKRecordWasDeleted = false;
  if (fromDelete) {
    if (o.Code->AsInteger() != _cbJLineBaseTax) return;
  } else {
    if (State() != dsEdit) return;
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*o.Code);
    if (n < 0 || n >= static_cast<int>(old.size()) || old[static_cast<size_t>(n)].ToInt64() != 1) return;
  }
  const int32_t head = o.HeadId->AsInteger();
  const int32_t seq = o.SequenceNumber->AsInteger();
  WithHelper(true, [&](_TTableGLJournalLine& h) {
    h.SetIndexNumber(_TTableGLJournalLine::kByHeadIdSequenceNumber);
    h.SetRange({Variant(head)}, {Variant(head)});
    if (!h.Findkey({Variant(head), Variant(seq)})) return;
    h.Next();
    if (h.Eof() || h.Obj().HeadId->AsInteger() != head || !IsVatLineType(h.Obj().LineType->AsInteger())) return;
    h.Delete();
    fVSKRecordWasDeleted = true;
  });
}

void _TTableGLJournalLine::DeleteOffsetLine() {
  GLJournalLineObject& o = *fObj;
  const int32_t head = o.HeadId->AsInteger();
  const int32_t seq = o.SequenceNumber->AsInteger();
  WithHelper(true, [&](_TTableGLJournalLine& h) {
    h.SetIndexNumber(_TTableGLJournalLine::kByHeadIdSequenceNumber);
    if (h.Findkey({Variant(head), Variant(seq + 2)}) && h.Obj().LineType->AsInteger() == _lineOffset) h.Delete();
  });
}

// Deletes the dependent rows first and the line itself last, in one transaction. Memo and donation
// details are found by the fixed number, but ledger rows and file links by the sequence number, so
// the two must not be mixed.
void _TTableGLJournalLine::InternalDelete() {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t head = o.HeadId->AsInteger();
  const int32_t seq = o.SequenceNumber->AsInteger();
  const int32_t fixed = static_cast<int32_t>(LineFixedSeqNumber());
  const int32_t type = o.JournalType->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), head, Database(), fixed, kMemoPageId);
    // A standalone table without an active master has no head to read; the steps that depend on
    // the journal's type and code are then skipped.
    _TTableGLJournalHead* master = MasterActive() || !IsStandalone ? GetMasterTable() : nullptr;
    GLJournalHeadObject* h = master ? &master->Obj() : nullptr;
    // A line that booked a claim's payment gives the claim back its open state.
    if (h && h->JournalType->AsInteger() == _cbJournalAutomatic) {
      const std::string claim = BOff(o.Krofunumer->AsString());
      int32_t number = -1;
      const auto [end, error] = std::from_chars(claim.data(), claim.data() + claim.size(), number);
      // The whole text must be a number other than -1: "1234" is accepted, while "12A4" stops at
      // the letter and is passed over.
      if (!claim.empty() && error == std::errc() && end == claim.data() + claim.size() && number != -1) {
        if (StringMin(h->Code->AsString(), "IBN") == 0)
          UpdateClaimStatus(db, number);
        else
          UpdatePaidClaim(db, number, o.JournalDate->AsDate());
      }
    }
    // While the head works through its lines itself, the neighbouring VAT and offset lines are not
    // touched from here.
    if (!MasterUpdating()) {
      DeleteTaxLine(true);
      DeleteOffsetLine();
    }
    if (IsPostedTable) {
      if (h && type == _cbJLineGeneralLedger && !o.SubAccount->AsString().empty() &&
          !o.InvoiceNumber->AsString().empty() &&
          h->JournalType->AsInteger() == _cbJournalAutomatic && StringMin(h->Code->AsString(), "LR") == 0 &&
          IsAPVendorAccount(db, o.Account->AsString()))
        gGlDeleteVendorInvoiceRows(db, o.SubAccount->AsString(), o.InvoiceNumber->AsString(), o.JournalDate->AsDate());
      // Finds a produced row by origin 0, head and sequence, the same three values that
      // CommonStart writes into it. A row that is not there is passed over.
      auto deleteAt = [&](TzvTable& t, int byOrigin, const Variant& sequence) {
        t.SetIndexNumber(byOrigin);
        if (t.Findkey({Variant(0), Variant(head), sequence})) t.Delete();
      };
      deleteAt(db.SharedTable(&k_TTableGlTGransClass), _TTableGlTGrans::kByOriginHeadIdSequenceNumber,
               Variant(static_cast<double>(seq)));
      if (type == _cbJLineAccountsReceivable)
        deleteAt(db.SharedTable(&k_TTableARTransClass), TzvOpenItemLedgerTable::kByOriginHeadIdSequenceNumber,
                 Variant(seq));
      if (type == _cbJLineAccountsPayable) gGlDeleteVendorRowOfLine(db, head, seq);
    }
    TzvTable& ex = ExtendedLineTable();
    ex.SetIndexNumber(_TTableGLJournalLineEx::kByHeadIdSequenceNumber);
    if (ex.Findkey({Variant(head), Variant(fixed)})) ex.Delete();
    DeleteDownPaymentLink();
    TableDeleteTransactions(db, &k_TTableGeFileLinkClass, _TTableGeFileLink::kByTableIdTableRecordIdMiscId,
                            {Variant(TableID()), Variant(head), Variant(seq)});
    _BaseLineTable::InternalDelete();
  });
}

}  // namespace zv
