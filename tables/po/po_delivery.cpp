#include "tables/po/po_delivery.h"

#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/variations.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/memo_services.h"
#include "tables/po/po_head.h"
#include "tables/po/po_line.h"
#include "tables/po/po_line_settings.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

// Links a line table to a head table for the delivery and unlinks it on every way out.
class MasterLink {
public:
  MasterLink(_TTablePOLine& lines, _TTablePOHead& head) : fLines(lines) { fLines.LinkMaster(&head); }
  ~MasterLink() { fLines.LinkMaster(nullptr); }
  MasterLink(const MasterLink&) = delete;
  MasterLink& operator=(const MasterLink&) = delete;

private:
  _TTablePOLine& fLines;
};

// Whether the lines of the head hold a line of that number.
bool LineExists(_TTablePOLine& lines, int32_t headId, int32_t number) {
  TzvTableState state(lines);
  state.Index(_TTablePOLine::kByHeadSequence);
  return lines.Findkey({Variant(headId), Variant(number)});
}

// Deliveries of one order are posted one at a time: each finds or makes the order's one posted
// head and adds to its totals, so a second user waits on the order's head, as other posts wait,
// until the first delivery is committed. The lock stays until this delivery's transaction ends; a
// wait that runs out is said in words.
void LockOrderForDelivery(_TTablePOHead& heads) {
  UnLockWhenTransactionEnds(heads, heads.Lock(lmM_WAIT_LOCK).RecPtr);
}

}  // namespace

void CreateDeliveryPoLine(TzvDefaultDatabase& db, PurchaseOrderLineObject& poLineObj, TVariationCollection* variation,
                          uint32_t requestedArrivalDate) {
  auto& heads = static_cast<_TTablePOHead&>(db.SharedTable(&k_TTablePOHeadClass));
  auto& lines = static_cast<_TTablePOLine&>(db.SharedTable(&k_TTablePOLineClass));
  auto& postedHeads = static_cast<_TTablePOHead&>(db.SharedTable(&k_TTablePOPHeadClass));
  auto& postedLines = static_cast<_TTablePOLine&>(db.SharedTable(&k_TTablePOPLineClass));
  if (variation != nullptr)
    for (int i = 0; i < variation->Count(); ++i) {
      TVariationItem* item = variation->VariationItems(i);
      item->SetQuantity(item->QuantityDelivered());
    }
  _TTablePOPLine numbers(&db);
  numbers.SetOpenMode(omREADONLY);
  numbers.Open();
  const int32_t headId = poLineObj.HeadId->AsInteger();
  const int32_t sequence = poLineObj.SequenceNumber->AsInteger();

  RunInTransaction(&db, [&] {
    heads.SetIndexNumber(_TTablePOHead::kByRecordId);
    const bool headFound = heads.Findkey({Variant(headId)});
    if (headFound) LockOrderForDelivery(heads);
    MasterLink openLink(lines, heads);
    MasterLink postedLink(postedLines, postedHeads);
    if (!headFound || !LineExists(lines, headId, sequence)) {
      if (!LineExists(lines, headId, sequence))
        throw Exception(zvFormatString("Finn ekki innkaupalínu með auðkenni %s og línuauðkenni %s",
                                       {std::to_string(headId), std::to_string(sequence)}, 3021361));
      throw Exception(zvFormatString("Finn ekki innkaupahaus með auðkenni %s", {std::to_string(headId)}, 3021362));
    }
    int32_t n = sequence + 1;
    while (LineExists(lines, headId, n)) ++n;

    // The delivery line beside the delivered one: the delivered quantities are its quantities.
    lines.InsertCopyOf(poLineObj);
    lines.SetLineFlag(_TTablePOLine::kDeliveryLineFlag);
    PurchaseOrderLineObject& d = lines.Obj();
    d.HeadId->SetAsInteger(headId);
    d.SequenceNumber->SetAsInteger(n);
    uint32_t requested = static_cast<uint32_t>(poLineObj.RequestedArrivalDate->AsInteger());
    if (requested == 0) requested = requestedArrivalDate;
    if (requested == 0) requested = MachineDate();
    d.RequestedArrivalDate->SetAsInteger(static_cast<int32_t>(requested));
    d.ConfirmedArrivalDate->SetAsInteger(poLineObj.ConfirmedArrivalDate->AsInteger());
    d.DeliveryStatus->SetAsInteger(_TTablePOLine::kDelivered);
    d.QuantityDelivered->SetAsFloat(poLineObj.QuantityDelivered->AsFloat());
    d.Quantity->SetAsFloat(poLineObj.QuantityDelivered->AsFloat());
    d.PUnitQuantityDelivered->SetAsFloat(poLineObj.PUnitQuantityDelivered->AsFloat());
    d.PUnitQuantity->SetAsFloat(poLineObj.PUnitQuantityDelivered->AsFloat());
    // Prices are per purchase unit: the amounts count purchase units, not stock units.
    const double units = d.PUnitQuantity->AsFloat();
    d.CostAmount->SetAsFloat(d.CostPrice->AsFloat() * units);
    d.ForeignAmount->SetAsFloat(d.ForeignPrice->AsFloat() * units);
    d.UnitAmount->SetAsFloat(d.UnitPrice->AsFloat() * units);
    if (variation != nullptr) lines.SetVariation(*variation);

    // One posted head per order number and vendor.
    PurchaseOrderHeadObject& order = heads.Obj();
    PurchaseOrderHeadObject& posted = postedHeads.Obj();
    postedHeads.SetIndexNumber(_TTablePOHead::kByNumberVendor);
    double totals[3] = {0, 0, 0};
    // Found or made under a lock of the order number and vendor: two deliveries of orders of one
    // number and vendor at once share one posted head.
    FindOrMakeUnderKeyLock(
        postedHeads, ISLUppercaseString(BOff(order.PurchaseOrderNumber->AsString())) + "/" +
                         ISLUppercaseString(BOff(order.Vendor->AsString())),
        [&] {
          if (!postedHeads.Findkey({order.PurchaseOrderNumber->AsVariant(), order.Vendor->AsVariant()})) return false;
          postedHeads.Edit();
          totals[0] = posted.TotalCostAmount->AsFloat();
          totals[1] = posted.TotalForeignAmount->AsFloat();
          totals[2] = posted.TotalUnitAmount->AsFloat();
          return true;
        },
        [&] {
          postedHeads.Insert();
          postedHeads.fOKToCreateEmptyRecord = true;
          struct Reset {
            _TTablePOHead& Head;
            ~Reset() { Head.fOKToCreateEmptyRecord = false; }
          } reset{postedHeads};
          postedHeads.Post();
          postedHeads.Edit();
        });
    postedHeads.AssignObjValues(order, false);
    if (posted.RecordId->AsInteger() == 0)
      throw Exception(zvFormatString("Fann uppfærðan innkaupshaus með gildi 0. ", {}, 3023306));
    posted.TotalCostAmount->SetAsFloat(totals[0]);
    posted.TotalForeignAmount->SetAsFloat(totals[1]);
    posted.TotalUnitAmount->SetAsFloat(totals[2]);
    posted.Status->SetAsInteger(_cbPOSHandled);
    {
      postedHeads.fOKToCreateEmptyRecord = true;
      struct Reset {
        _TTablePOHead& Head;
        ~Reset() { Head.fOKToCreateEmptyRecord = false; }
      } reset{postedHeads};
      postedHeads.Post();
    }
    const int32_t postedId = posted.RecordId->AsInteger();

    int32_t m = n;
    while (LineExists(numbers, postedId, m)) ++m;
    postedLines.InsertCopyOf(d);
    PurchaseOrderLineObject& p = postedLines.Obj();
    p.HeadId->SetAsInteger(postedId);
    p.SequenceNumber->SetAsInteger(m);
    if (variation != nullptr) postedLines.SetVariation(*variation);
    // The posted head's totals grow by the line as it is posted (the head counts every line).
    postedLines.Post();

    for (int32_t memoId : PurchaseOrderHeadMemoIds())
      if (!GetGeMemo(db, IDTABLEPOHEAD, headId, memoId, 0).empty())
        CopyGeMemo(db, IDTABLEPOHEAD, headId, memoId, 0, IDTABLEPOPHEAD, postedId, memoId, &db, &db, {}, false);
    const int32_t lineMemo = poLineObj.FixedLineSeqNumber->AsInteger();
    if (!GetGeMemo(db, IDTABLEPOLINE, headId, lineMemo, kLineMemoPage).empty())
      CopyGeMemo(db, IDTABLEPOLINE, headId, lineMemo, kLineMemoPage, IDTABLEPOPLINE, postedId,
                 p.FixedLineSeqNumber->AsInteger(), &db, &db, {}, false);

    if (db.GetGeCtrlNumber(kPoOrderUseDeliveryFields) != 0 && NotZero(poLineObj.QuantityDelivered->AsFloat()))
      lines.Post();
    else
      lines.Cancel();
  });
}

}  // namespace zv
