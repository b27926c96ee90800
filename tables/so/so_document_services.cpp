/*
 * Copies and reverses sales documents, moves delivered order lines to the posted back-order files,
 * splits off delivery lines, and changes single values on stored heads and lines. A copy runs from
 * CopySoHead, which settles the kind of recalculation and posts the new head, through
 * CopySoHeadLines to RecalculateCopiedSoLine for each line. The copy, the back-order update and
 * the group linking each run in one transaction, and a new head is posted before the lines that
 * carry its id.
 */
#include "tables/so/so_document_services.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "foundation/variations.h"
#include "lookups/general_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/company_services.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_registers.h"
#include "tables/so/so_settings.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Written to the first byte of a line's FixedFiller to mark it as split off by
// CreateDeliverySoLine.
constexpr int32_t kDeliveryLineFlag = 1;
// A quantity at or below this counts as nothing left to match, so rounding remainders do not cause
// moves. Negative quantities fall under it too.
constexpr double kMatchQuantity = 0.0001;

std::unique_ptr<_TTableSoHead> MakeHead(TzvDefaultDatabase& db, bool posted) {
  if (posted) return std::make_unique<_TTableSoPostedHead>(&db);
  return std::make_unique<_TTableSoHead>(&db);
}
std::unique_ptr<_TTableSoLine> MakeLines(TzvDefaultDatabase& db, bool posted) {
  if (posted) return std::make_unique<_TTableSoPostedLine>(&db);
  return std::make_unique<_TTableSoLine>(&db);
}

// Clears what belongs to the source document's own history: its posting, ledger, claim, printing
// and sending marks. A copy that kept them would pass for posted or sent. It must run before
// CopySoHead sets the new status, because HStatus is zeroed here.
void ResetCopiedHead(TzvDefaultDatabase& db, SOHeadObject& h) {
  for (TzvField* f : {h.PosInvoiceNumber, h.PostedToGeneralLedger, h.GLPostedJournalId, h.ARTransactionId,
                      h.GiroNumber, h.ClaimNumber, h.EDIOutSerialNumber, h.DeliveryStatus, h.LinkId,
                      h.ORMemberFeeRecordId, h.InvoiceClaimDate, h.HStatus})
    f->SetAsInteger(0);
  for (TzvField* f : {h.Checked, h.Printed, h.Posted, h.AutoPosting, h.SentByEMail, h.UBLCreated})
    f->SetAsBoolean(false);
  h.CreatedDate->SetAsDateTime(LocalNow());
  h.PostedDate->Clear();
  h.LedgerVoucher->SetAsString("");
  h.Sedilgjald->SetAsFloat(0);
  if (db.GetGeCtrlNumber(setting::kSoUseRetailUnit) != 0) h.RURegisterId->SetAsString(ComputerRegisterName(db, ""));
}

// How the lines of a copied head are copied: the source lines, the new head's lines, and the
// recalculation the copy asks for.
struct SoLinesCopy {
  TzvDefaultDatabase& Db;
  _TTableSoLine& SourceLines;
  _TTableSoLine& Lines;
  const TUpdateSoFieldClass* UpdateField;
  bool ChangeSign, CopyCalc, DebugRecalculation, BasicRecalculation, NoCalc, SkipValidate;
};

// A copied line recalculated as the copy asks: turned (its variations with it) for a reversal,
// priced again for a refresh, then the administrator's, the basic or the currency recalculation.
void RecalculateCopiedSoLine(const SoLinesCopy& c, SOHeadObject& h, SOLineObject& o, InItemObject& item) {
  TzvDefaultDatabase& db = c.Db;
  // A reversal never refreshes prices, even with RefreshItem set, because the two are branches of
  // one choice. A quantity of 3 becomes -3 before the line is recalculated.
  if (c.ChangeSign) {
    o.Quantity->SetAsFloat(-o.Quantity->AsFloat());
    CalculateSalesLine(db, h, o, item, o.Quantity, false, _cltConvert, true);
    // The variations turn with the quantity, so that they still add up to it.
    if (std::unique_ptr<TVariationCollection> turned = c.Lines.GetVariation()) {
      for (int i = 0; i < turned->Count(); ++i) {
        TVariationItem* v = turned->GetVariationItems(i);
        // A line of 3 split as 2 and 1 becomes -3 split as -2 and -1.
        v->SetQuantity(-v->Quantity());
        v->SetQuantityDelivered(-v->QuantityDelivered());
      }
      c.Lines.SetVariation(*turned);
    }
  } else if (c.UpdateField != nullptr && c.UpdateField->RefreshItem) {
    CalculateSalesLine(db, h, o, item, o.Quantity, false, _cltRefreshPrices, true);
  }
  // At most one of these runs. In the local currency a plain copy takes the basic calculation and
  // a reversal nothing further; in a foreign currency NoCalc and BasicRecalculation are both off,
  // so the last branch recalculates from the exchange rate. The administrator's recalculation goes
  // before them all.
  if (c.DebugRecalculation)
    CalculateSalesLine(db, h, o, item, o.Quantity, false, _cltJustLine, true);
  else if (c.BasicRecalculation)
    CalculateSalesLine(db, h, o, item, o.Quantity, false, _cltBasic, true);
  else if (!c.NoCalc)
    CalculateSalesLine(db, h, o, item, o.Exchange, false, _cltBasic, true);
}

// Copies the lines of source head `s` under the new head `h` (record newId), in their order, each
// with its serials, fabrication and notes; a fee line keeps following its item line.
void CopySoHeadLines(const SoLinesCopy& c, SOHeadObject& s, SOHeadObject& h, int32_t newId) {
  TzvDefaultDatabase& db = c.Db;
  _TTableSoLine& lines = c.Lines;
  TzvTableState state(c.SourceLines);
  state.Index(_TTableSoLine::kByHeadIdSequenceNumber).Range({Variant(s.RecordId->AsInteger())}, {Variant(s.RecordId->AsInteger())});
  std::string previousFeeItem;
  int32_t previousSequence = 0;
  _TTableINItems items(&db);
  items.SetOpenMode(omREADONLY);
  items.Open();
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  for (c.SourceLines.First(); !c.SourceLines.Eof(); c.SourceLines.Next()) {
    SOLineObject& from = c.SourceLines.Obj();
    lines.Insert();
    SOLineObject& o = lines.Obj();
    lines.AssignObjValues(from, h, &c.SourceLines);
    o.LineType->SetAsInteger(from.LineType->AsInteger());
    o.DeliveryStatus->SetAsInteger(0);
    // Recalculated before the serials are made, because a reversal turns the quantity they are
    // counted from; 2.7 gives 2 and -2.7 gives -2.
    RecalculateCopiedSoLine(c, h, o, lines.GetInitemsobj());
    lines.CreateXSerials(static_cast<int32_t>(std::trunc(o.Quantity->AsFloat())));
    if (!c.SkipValidate) lines.Validate(nullptr);
    // These fields are found by name and may be absent from either table; an empty text or "0" is
    // taken as no value and leaves the copy's own.
    for (const char* name : {"CustItemCode", "EDIOrderNumber", "UNDOrderNumber"}) {
      TzvField* f = c.SourceLines.FieldByNameZv(name);
      TzvField* t = lines.FieldByNameZv(name);
      if (f != nullptr && t != nullptr && !f->AsString().empty() && f->AsString() != "0") t->SetAsString(f->AsString());
    }
    if (c.CopyCalc) lines.AssignCalcValues(c.SourceLines);
    // A fee line follows its item line in the copy as it did in the source.
    if (!previousFeeItem.empty() && StringMin(from.ItemCode->AsString(), previousFeeItem) == 0)
      o.SequenceNumber->SetAsInteger(previousSequence + 1);
    lines.Post();
    // Fabrication is done here, after the post, since CopySoHead sets the lines to skip it on
    // posting. The quantity is the copy's, so a reversal passes the turned sign.
    if (from.FabricationNumber->AsInteger() != 0)
      lines.FabricateFromNumber(from.FabricationNumber->AsInteger(), o.Quantity->AsFloat());
    if (!c.CopyCalc)
      CopyGeMemo(db, c.SourceLines.TableID(), from.HeadId->AsInteger(), from.LineIdentifier->AsInteger(), -1,
                 lines.TableID(), newId, o.LineIdentifier->AsInteger(), &db, &db, "", false);
    // This is the copy's own number, not the source's. If the item line got 20 and the next source
    // line carries that item's fee code, the fee line is given 21.
    previousSequence = o.SequenceNumber->AsInteger();
    previousFeeItem.clear();
    if (items.Findkey({Variant(from.ItemCode->AsString())})) previousFeeItem = items.Obj().ExtraFeeItemCode->AsString();
  }
  state.Restore();
}

}  // namespace

// Returns the new head's record id, or 0 when the source is not found or a project reversal is
// refused; nothing has been written at either point.
int32_t CopySoHead(TzvDefaultDatabase& db, int32_t recordId, bool posted, bool changeSign,
                   const TUpdateSoFieldClass* updateField, int32_t newSOType, bool skipValidate) {
  const bool debugRecalculation = db.UserIsAdmin() && db.GetGeCtrlNumber(setting::kDebugMode) == 99;
  std::unique_ptr<_TTableSoHead> source = MakeHead(db, posted);
  std::unique_ptr<_TTableSoLine> sourceLines = MakeLines(db, posted);
  source->Open();
  source->SetIndexNumber(_TTableSoHead::kByRecordId);
  if (!source->Findkey({Variant(recordId)})) return 0;
  SOHeadObject& s = source->Obj();
  // A reversal into the project type needs a source that belongs to a project and is not itself a
  // credit. The user is told why it is refused.
  if (changeSign && newSOType == _cbSOProject) {
    std::string refusal;
    if (s.ProjectNumber->AsString().empty())
      refusal = zvFormatString("Reikningur %s tengist engu verki.%sHér er einungis hægt að bakfæra verkreikninga",
                               {s.InvoiceNumber->AsString(), "\n"}, 3040426);
    else if (s.TypeOfSalesOrder->AsInteger() == _cbCreditSale)
      refusal = zvFormatString("Ekki er hægt að bakfæra kredit reikning", {}, 3040427);
    if (!refusal.empty()) {
      ErrorBox(refusal);
      return 0;
    }
  }
  const bool copyCalc = updateField != nullptr && updateField->CopyCalcField;
  // The marker kSourceSalesType asks for the source's own type; later tests on newSOType still see
  // the marker, not the type resolved here.
  const int32_t workingType = newSOType == kSourceSalesType ? s.SalesType->AsInteger() : newSOType;

  _TTableSoHead target(&db);
  _TTableSoLine lines(&db);
  target.DoNotGetInvoiceNumber = true;
  bool noCalc = changeSign && !debugRecalculation;
  bool basicRecalculation = !changeSign;
  if (IsForeignCurrency(db, s.CurrencyCode->AsString())) {
    noCalc = false;
    basicRecalculation = false;
  }
  target.NoCalc = noCalc;
  lines.fNoCalc = noCalc;
  lines.fCreateExtraLine = false;
  lines.fFindNewPrices = false;
  target.SetWorkingSalesType(static_cast<uint8_t>(workingType));
  target.Open();
  lines.Open();
  lines.fSkipFabricateOnPost = true;
  target.ActiveDetail(&lines);
  sourceLines->IsStandalone = true;
  sourceLines->Open();
  // Each source line read brings its variations, which the copy takes over.
  if (TzvField* f = sourceLines->FieldByNameZv("VariationTotalQuantity")) f->SetActive(true);
  if (copyCalc)
    for (TzvTable* t : {static_cast<TzvTable*>(&target), static_cast<TzvTable*>(&lines),
                        static_cast<TzvTable*>(source.get()), static_cast<TzvTable*>(sourceLines.get())})
      t->ActivateAllFields();

  int32_t newId = 0;
  RunInTransaction(&db, [&] {
    target.Insert();
    SOHeadObject& h = target.Obj();
    // Kept aside because AssignObjValues brings in the source's values; the number from the head's
    // own insert is put back afterwards.
    const Variant number = h.InvoiceNumber->AsVariant();
    target.AssignObjValues(s, false);
    target.ClearHeadForInsertLines(!noCalc);
    h.RefCreditInvoiceNumber->SetAsInteger(0);
    h.InvoiceNumber->SetAsVariant(number);
    h.SalesType->SetAsInteger(workingType);
    const int32_t origin = h.Origin->AsInteger();
    if (origin == _cbOriginzvPosInvoice || (origin == _cbOriginJob && newSOType != _cbSOProject)) h.Origin->SetAsInteger(0);
    if (changeSign) {
      target.ChangeSign();
      h.RefCreditInvoiceNumber->SetAsInteger(s.InvoiceNumber->AsInteger());
      h.RecurringOrderGroup->SetAsString("");
      // Read after ChangeSign, so it is the kind of the turned document. The three kinds tested
      // skip validation, for the lines as well as the head, as the flag is handed on below.
      const int32_t kind = h.TypeOfSalesOrder->AsInteger();
      if (!skipValidate) skipValidate = kind == _cbCreditSale || kind == _cbReturnSale || kind == _cbBakfaerdurAfreikningur;
    }
    ResetCopiedHead(db, h);
    // The type is compared by its low byte; the marker is ruled out first, so its own low byte is
    // not taken for a type.
    const int32_t lowType = newSOType & 0xff;
    if (newSOType != kSourceSalesType &&
        (lowType == _cbSOSalesOrder || lowType == _cbSOProject || lowType == _cbSOPrescription)) {
      h.InvoiceDate->SetAsDate(UserInvoiceDate(db, true));
    } else if (newSOType == _cbSOBackOrder) {
      if (posted) {
        // Has to follow ResetCopiedHead, which has just zeroed the status. An order copied from a
        // posted document starts as handled, while one from an open document keeps 0.
        h.HStatus->SetAsInteger(_cbSOHandled);
        if (db.GetGeCtrlNumber(kSoIncReferenceOnQtyDelChange) == 1) h.Reference->SetAsString(s.Reference->AsString());
      }
    } else {
      h.InvoiceDate->SetAsDate(MachineDate());
    }
    // The caller's values go in after the defaults above and so win over them; an empty text or a
    // zero date leaves the default. A reversal ignores a new customer.
    if (updateField != nullptr) {
      if (!updateField->Customer.empty() && !changeSign) h.Customer->SetAsString(updateField->Customer);
      if (!updateField->SalesPerson.empty()) h.SalesPerson->SetAsString(updateField->SalesPerson);
      if (updateField->InvoiceDate != 0) h.InvoiceDate->SetAsDate(updateField->InvoiceDate);
      if (copyCalc) target.AssignCalcValues(*source);
    }
    target.Post();
    newId = h.RecordId->AsInteger();
    if (!copyCalc)
      CopyGeMemo(db, source->TableID(), s.RecordId->AsInteger(), -1, -1, target.TableID(), newId, -1, &db, &db, "",
                 false);
    const SoLinesCopy copy{db,        *sourceLines,       lines,  updateField, changeSign,
                           copyCalc,  debugRecalculation, basicRecalculation,  noCalc,     skipValidate};
    CopySoHeadLines(copy, s, h, newId);
    if (!skipValidate) target.Validate(nullptr);
  });
  return newId;
}

namespace {

// The sales order `number` among the heads (index 2 goes on with the customer).
bool FindOrder(_TTableSoHead& heads, int32_t number) {
  heads.SetIndexNumber(_TTableSoHead::kBySalesTypeInvoiceNumber);
  // The search can stop on the next higher key: when order 500 is missing it may land on 501, so
  // type and number are both compared. On success the table stands on the order, with its index
  // changed.
  heads.FindNearest({Variant(_cbSOBackOrder), Variant(number)}, true);
  return !heads.Eof() && heads.Obj().SalesType->AsInteger() == _cbSOBackOrder &&
         heads.Obj().InvoiceNumber->AsInteger() == number;
}

// The posted copy of an order's delivered lines: one posted back-order head per order number.
class TBackOrderMover {
public:
  TBackOrderMover(TzvDefaultDatabase& db, _TTableSoHead& order, _TTableSoLine& orderLines)
      : fDb(db), fOrder(order), fOrderLines(orderLines), fHead(&db), fLines(&db) {
    fHead.Open();
    fLines.Open();
    fHead.ActiveDetail(&fLines);
  }

  // Expects the order lines to stand on the line to move. The first move creates the posted head;
  // later ones, also from later invoices, find it by the order number and add to it.
  void MoveLineToBQ(double quantity) {
    SOHeadObject& order = fOrder.Obj();
    if (!FindOrder(fHead, order.InvoiceNumber->AsInteger())) {
      fHead.Insert();
      fHead.AssignObjValues(order, false);
      SOHeadObject& h = fHead.Obj();
      for (TzvField* f : {h.NetAmount, h.TotalDiscount, h.TotalTax, h.TotalAmount, h.TotalCurAmount, h.TotalPayerShare,
                          h.TotalSelfShare, h.DiscountRoundOff, h.TaxRoundOff, h.CurTaxRoundOff, h.NetCurAmount,
                          h.TotalCurDiscount})
        f->SetAsFloat(0);
      h.LineIdentifier->SetAsInteger(0);
      fHead.Post();
      // The texts go on the caller's connection, inside its transaction, as the rows they belong to.
      CopyGeMemo(fDb, fOrder.TableID(), order.RecordId->AsInteger(), -1, -1, fHead.TableID(),
                 h.RecordId->AsInteger(), -1, &fDb, &fDb, "", false);
    }
    SOLineObject& from = fOrderLines.Obj();
    fLines.Insert();
    SOLineObject& o = fLines.Obj();
    fLines.AssignObjValues(from, fHead.Obj());
    o.HeadId->SetAsInteger(fHead.Obj().RecordId->AsInteger());
    o.InvoiceNumber->SetAsInteger(fHead.Obj().InvoiceNumber->AsInteger());
    for (const char* name : {"MemoText", "CustItemCode", "EDIOrderNumber", "UNDOrderNumber"}) {
      TzvField* f = fOrderLines.FieldByNameZv(name);
      TzvField* t = fLines.FieldByNameZv(name);
      if (f != nullptr && t != nullptr) t->SetAsString(f->AsString());
    }
    fLines.Post();
    // The line is first posted with the quantity the order line holds now. When 4 of 10 are
    // delivered, the order line already stands at 6, so the moved line is posted with 6 and then
    // changed to 4.
    if (!IsZeroEx(o.Quantity->AsFloat() - quantity, -2)) {
      fLines.Edit();
      o.Quantity->SetAsFloat(quantity);
      fLines.Post();
    }
  }

private:
  TzvDefaultDatabase& fDb;
  _TTableSoHead& fOrder;
  _TTableSoLine& fOrderLines;
  _TTableSoPostedHeadBQ fHead;
  _TTableSOPostedLineBQ fLines;
};

}  // namespace

// Takes what the invoice delivers out of the open order and files it as posted back-order lines. A
// missing order, a missing invoice or an invoice of another sales type ends it without a change.
void DoSoUpdateBackorderFromSalesOrder(TzvDefaultDatabase& db, int32_t backOrderNumber, int32_t invoiceId) {
  _TTableSoHead order(&db);
  order.Open();
  if (!FindOrder(order, backOrderNumber)) return;
  _TTableSoHead invoice(&db);
  invoice.Open();
  invoice.SetIndexNumber(_TTableSoHead::kByRecordId);
  if (!invoice.Findkey({Variant(invoiceId)}) || invoice.Obj().SalesType->AsInteger() != _cbSOSalesOrder) return;
  _TTableSoLine invoiceLines(&db);
  invoiceLines.IsStandalone = true;
  invoiceLines.Open();
  _TTableSoLine orderLines(&db);
  orderLines.Open();
  order.ActiveDetail(&orderLines);
  for (const char* name : {"MemoText", "CustItemCode", "EDIOrderNumber", "UNDOrderNumber"})
    if (TzvField* f = orderLines.FieldByNameZv(name)) f->SetActive(true);
  TBackOrderMover mover(db, order, orderLines);
  const Variant orderId = order.Obj().RecordId->AsVariant();
  RunInTransaction(&db, [&] {
    // The order is held to the end: of two invoices delivering it at once, the later reads its
    // lines, and finds its posted back order, as the first left them.
    order.SetIndexNumber(_TTableSoHead::kByRecordId);
    // An order deleted between the first search and the lock is left alone.
    if (!FindkeyLockedUntilTransactionEnds(order, {orderId})) return;
    TzvTableState state(invoiceLines);
    state.Index(_TTableSoLine::kByHeadIdSequenceNumber).Range({Variant(invoiceId)}, {Variant(invoiceId)});
    TzvTableState orderState(orderLines);
    orderState.Index(_TTableSoLine::kByHeadIdSequenceNumber).Range({orderId}, {orderId});
    for (invoiceLines.First(); !invoiceLines.Eof(); invoiceLines.Next()) {
      const SOLineObject& in = invoiceLines.Obj();
      // What the invoice line still delivers: each order line met takes its share, so one invoice
      // line never delivers twice.
      double remaining = in.Quantity->AsFloat();
      if (remaining <= kMatchQuantity) continue;
      for (orderLines.First(); !orderLines.Eof() && remaining > kMatchQuantity;) {
        SOLineObject& o = orderLines.Obj();
        const double quantity = o.Quantity->AsFloat();
        if (quantity <= kMatchQuantity || StringMin(o.Warehouse->AsString(), in.Warehouse->AsString()) != 0 ||
            StringMin(o.ItemCode->AsString(), in.ItemCode->AsString()) != 0) {
          orderLines.Next();
          continue;
        }
        // An invoice line of 8 meeting order lines of 5 and 10 moves the first whole and deletes
        // it, leaving 3; the second drops to 7 and 3 are moved. A difference within the tolerance
        // counts as full delivery.
        if (quantity >= remaining && !IsZeroEx(quantity - remaining, -2)) {
          orderLines.Edit();
          o.Quantity->SetAsFloat(quantity - remaining);
          orderLines.Post();
          mover.MoveLineToBQ(remaining);
          remaining = 0;
          orderLines.Next();
        } else {
          // Moved before the delete, since the mover reads the current order line. No Next
          // follows: the loop relies on Delete leaving the table at the line after.
          mover.MoveLineToBQ(quantity);
          remaining -= quantity;
          orderLines.Delete();
        }
      }
    }
    // The range still holds this order's lines alone, so finding none means it is fully delivered,
    // and the head goes in the same transaction.
    orderLines.First();
    if (orderLines.Eof()) order.Delete();
  });
}

// Makes a separate line for the delivered part: of 10 with 4 delivered, a line of 4. The source
// line is read but not changed. Nothing happens when the setting is off, nothing is delivered or
// the whole quantity is.
void CreateDeliverySoLine(TzvDefaultDatabase& db, SOLineObject& soLineObj, uint32_t confirmedDeliveryDate) {
  if (db.GetGeCtrlNumber(kSoBackorderUseDeliveryFields) == 0) return;
  const long double delivered = soLineObj.QuantityDelivered->AsFloat();
  if (std::fabs(static_cast<double>(delivered)) <= 1e-12) return;
  if (std::fabs(static_cast<double>(soLineObj.Quantity->AsFloat() - delivered)) <= 1e-16) return;
  const int32_t head = soLineObj.HeadId->AsInteger();
  _TTableSoHead heads(&db);
  heads.Open();
  if (!heads.Findkey({Variant(head)})) return;
  _TTableSoLine lines(&db);
  lines.fCreateExtraLine = false;
  lines.Open();
  heads.ActiveDetail(&lines);
  lines.SetIndexNumber(_TTableSoLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(head)});
  // The next free line number, looked up and taken under a lock of the head: two users splitting
  // lines of one head at once each take a number of their own (before, both took the same one and
  // the second met the register's duplicate key).
  int32_t sequence = soLineObj.SequenceNumber->AsInteger() + 1;
  // The search answers false each time, so the second function always inserts; the helper serves
  // here for its lock.
  FindOrMakeUnderKeyLock(
      lines, "delivery/" + std::to_string(head),
      [&] {
        while (lines.Findkey({Variant(head), Variant(sequence)})) ++sequence;
        return false;
      },
      [&] {
        lines.Insert();
        SOLineObject& o = lines.Obj();
        lines.AssignValues(soLineObj, -1);
        o.HeadId->SetAsInteger(head);
        o.SequenceNumber->SetAsInteger(sequence);
        // The bytes are read, one is changed and all are written back, so the rest of the filler
        // is kept.
        std::vector<uint8_t> filler = o.FixedFiller->ReadBytes();
        if (!filler.empty()) {
          filler[0] = kDeliveryLineFlag;
          o.FixedFiller->WriteBytes(filler.data());
        }
        o.RequestedDeliverydate->SetAsDate(static_cast<uint32_t>(soLineObj.RequestedDeliverydate->AsInteger()));
        uint32_t confirmed = static_cast<uint32_t>(soLineObj.ConfirmedDeliveryDate->AsInteger());
        // The source line's date goes first, then the caller's, then today's.
        if (confirmed == 0) confirmed = confirmedDeliveryDate;
        if (confirmed == 0) confirmed = MachineDate();
        o.ConfirmedDeliveryDate->SetAsDate(confirmed);
        o.DeliveryStatus->SetAsInteger(_cbDelReady);  // a delivery line is ready
        o.QuantityDelivered->SetAsFloat(static_cast<double>(delivered));
        o.Quantity->SetAsFloat(static_cast<double>(delivered));
        lines.Post();
      });
}

namespace {

// The change runs between Edit and Post on the head found; an unknown record id ends the call
// without a message.
template <class Change>
void ChangeHead(TzvDefaultDatabase& db, int32_t recordId, bool postedBQ, Change change) {
  std::unique_ptr<_TTableSoHead> heads = postedBQ ? std::make_unique<_TTableSoPostedHeadBQ>(&db)
                                                  : std::make_unique<_TTableSoHead>(&db);
  heads->Open();
  heads->SetIndexNumber(_TTableSoHead::kByRecordId);
  if (!heads->Findkey({Variant(recordId)})) return;
  heads->Edit();
  change(heads->Obj());
  heads->Post();
}

}  // namespace

void SetSOSalesOrderStatus(TzvDefaultDatabase& db, int32_t soHeadRecordId, int32_t newStatus, bool postedHeadBQ) {
  ChangeHead(db, soHeadRecordId, postedHeadBQ, [&](SOHeadObject& h) { h.HStatus->SetAsInteger(newStatus); });
}

void SetSOHeadCustomerOrderNo(TzvDefaultDatabase& db, int32_t soHeadRecordId, const std::string& customerOrderNo,
                              bool postedBQ) {
  ChangeHead(db, soHeadRecordId, postedBQ, [&](SOHeadObject& h) { h.CustomerOrderNo->SetAsString(customerOrderNo); });
}

void SetSOLineQuantityDelivered(TzvDefaultDatabase& db, int32_t soHeadRecordId, int32_t soLineSequenceNumber,
                                bool postedBQ, double quantityDelivered, bool setAllQuantityDelivered) {
  std::unique_ptr<_TTableSoLine> lines = postedBQ ? std::make_unique<_TTableSOPostedLineBQ>(&db)
                                                  : std::make_unique<_TTableSoLine>(&db);
  lines->IsStandalone = true;
  lines->Open();
  lines->SetIndexNumber(_TTableSoLine::kByHeadIdSequenceNumber);
  // -1 selects every line of the head; a sequence number narrows the range to that line.
  if (soLineSequenceNumber == -1)
    lines->SetRange({Variant(soHeadRecordId)});
  else
    lines->SetRange({Variant(soHeadRecordId), Variant(soLineSequenceNumber)});
  for (lines->First(); !lines->Eof(); lines->Next()) {
    SOLineObject& o = lines->Obj();
    lines->Edit();
    // With the switch on, lines of 10 and 4 get 10 and 4; with it off, each line in the range gets
    // the one quantity passed in.
    o.QuantityDelivered->SetAsFloat(setAllQuantityDelivered ? o.Quantity->AsFloat() : quantityDelivered);
    lines->Post();
  }
}

void LinkGEGroupsAndRecurringOrders(TzvDefaultDatabase& db) {
  _TTableGeGroups groups(&db);
  groups.Open();
  const int size = groups.Obj().Group->DataSize() - 1;  // the code's text without its terminator
  RunInTransaction(&db, [&] {
    _TTableSoHead open(&db);
    _TTableSoPostedHead posted(&db);
    _TTableSoPostedHeadBQ postedBQ(&db);
    for (_TTableSoHead* heads : {&open, static_cast<_TTableSoHead*>(&posted), static_cast<_TTableSoHead*>(&postedBQ)}) {
      heads->Open();
      // Walked by record id, so rewriting a group code does not move a head within the index.
      heads->SetIndexNumber(_TTableSoHead::kByRecordId);
      for (heads->First(); !heads->Eof(); heads->Next()) {
        const std::string text = heads->Obj().RecurringOrderGroup->AsString();
        if (text.empty()) continue;
        std::string group = text;
        // A code longer than the group field is cut by characters, and the head is rewritten to
        // match its group. With room for 10, a text of 12 keeps its first 10. Texts that share
        // those become one group, described by the first.
        if (static_cast<int>(Utf8Length(text)) > size) {
          group = Utf8Cut(text, static_cast<size_t>(size));
          heads->Edit();
          heads->Obj().RecurringOrderGroup->SetAsString(group);
          heads->Post();
        }
        // Two users linking at once: the second finds the code the first made.
        FindOrMakeUnderKeyLock(
            groups, _TTableGeGroups::CodeLock(_cbGroupSOHeadGroup, group),
            [&] { return GeGroupsExists(db, _cbGroupSOHeadGroup, group); },
            [&] {
              groups.Insert();
              groups.Obj().GroupType->SetAsInteger(_cbGroupSOHeadGroup);
              groups.Obj().Group->SetAsString(group);
              groups.Obj().Description->SetAsString(text);
              groups.Post();
            });
      }
    }
  });
}

// The index goes by sales type and then date, so the first record in the range has the earliest
// date. 0 means the type has no open document.
uint32_t FirstUnpostedInvoiceDate(TzvDefaultDatabase& db, int32_t salesType) {
  TzvTable& heads = db.SharedTable(IDTABLESOHEAD);
  heads.SetIndexNumber(_TTableSoHead::kBySalesTypeInvoiceDate);
  heads.SetRange({Variant(salesType)});
  heads.First();
  return heads.Eof() ? 0 : heads.FieldByNameZv("InvoiceDate")->AsDate();
}

}  // namespace zv
