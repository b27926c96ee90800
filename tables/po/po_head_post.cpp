// The purchase-order head's calculated fields (texts in the memo store, quality boxes in the misc
// rows), the totals its lines keep, and its post and delete with everything hanging on it.
#include <algorithm>
#include <iterator>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "tables/ap/ap_vendor.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/po/po_head.h"
#include "tables/po/po_line.h"
#include "tables/po/po_quality_fields.h"
#include "tables/so/so_misc.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

// The load and the write of the texts must use the same page, or a saved text would not be found
// again.
constexpr int32_t kPOHeadPostMemoPage = 0;

struct TextField {
  const char* Name;
  const char* Label;
  int32_t TextNumber;
  int32_t MemoId;
};
// The field creation, the load, the post and the memo id list all walk this table, so a new text
// needs only a row here. Stored texts are found by MemoId, so changing an id would cut existing
// heads off from their texts.
constexpr TextField kTextFields[] = {
    {"Text1", "Skýringartexti 1", 3020754, kPOHeadText1MemoId},
    {"Text2", "Skýringartexti 2", 3020755, kPOHeadText2MemoId},
    {"PaymentText", "Greiðsluupplýsingar", 3036695, 401},
    {"DeliverText", "Afhendingarupplýsingar", 3036696, 403},
    {"InfoText1", "Upplýsingar 1", 3036697, 404},
    {"InfoText2", "Upplýsingar 2", 3036698, 405},
};

void Add(TzvField* field, double amount) { field->SetAsFloat(field->AsFloat() + amount); }

}  // namespace

// Built on the first call and kept, so the returned reference stays valid. The ids follow the
// table's order: 300, 301, 401, 403, 404, 405.
const std::vector<int32_t>& PurchaseOrderHeadMemoIds() {
  static const std::vector<int32_t> ids = [] {
    std::vector<int32_t> v;
    for (const TextField& t : kTextFields) v.push_back(t.MemoId);
    return v;
  }();
  return ids;
}

void _TTablePOHead::DoCreateCalcFields() {
  _BaseHeadTable::DoCreateCalcFields();
  for (const TextField& t : kTextFields)
    AddLookupField(t.Name, zvFormatString(t.Label, {}, t.TextNumber), ftString, 2001, nullptr, false, 0, 0);
  AddQualityFields(*this, IDTABLEPOHEAD);
}

void _TTablePOHead::SetUpCalcFields() {
  // The texts are calculated fields outside the record's own data, yet they are saved only through
  // the head's post; a change to a text alone must therefore count as a change to the record.
  for (const TextField& t : kTextFields) FieldByNameZv(t.Name)->RecordModifiedOnChange = true;
  SetUpQualityFields(*this);
}

void _TTablePOHead::DoOnLookupfields() {
  _BaseHeadTable::DoOnLookupfields();
  // Without a record object there is no RecordId to look the texts up by.
  if (!fObj) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = fObj->RecordId->AsInteger();
  for (const TextField& t : kTextFields) {
    TzvField* f = FieldByNameZv(t.Name);
    // Inactive fields are passed over, which spares a memo read for a text that nobody shows.
    if (f == nullptr || !f->Active()) continue;
    AssignValueNoChangeEvent(f, Variant(GetGeMemo(db, TableID(), recordId, t.MemoId, kPOHeadPostMemoPage)));
    // A loaded text is not an edit. InternalPost writes the texts whose flag is on, so leaving it
    // set would rewrite unchanged memos.
    f->SetModified(false);
  }
  RefreshSOMiscQualityFields();
}

void _TTablePOHead::RefreshSOMiscQualityFields() {
  if (!fTableSOMisc || !fTableSOMisc->Active()) return;
  LoadQualityFields(TableID(), Obj().RecordId->AsInteger(), false);
}

// The zv:: prefix is needed: inside the class the plain name finds this member, which hides the
// free function of the same name.
void _TTablePOHead::LoadQualityFields(int32_t tableId, int32_t recordId, bool modified) {
  zv::LoadQualityFields(*this, fTableSOMisc.get(), tableId, recordId, modified);
}

// ==== totals

bool _TTablePOHead::DetailNeedRefresh() {
  if (State() != dsEdit) return false;
  PurchaseOrderHeadObject& o = Obj();
  const std::vector<Variant> old = OldFieldValues();
  for (TzvField* f : {o.Vendor, o.PurchaseOrderNumber, o.PurchaseOrderDate, o.PurchaseOrderPerson, o.Deliverer,
                      o.Exchange, o.CurrencyCode}) {
    const int n = FieldNumber(*f);
    // A field with no stored old value counts as changed, so a refresh too many is preferred to
    // one missed.
    if (n < 0 || n >= static_cast<int>(old.size())) return true;
    if (old[static_cast<size_t>(n)].ToString() != f->AsVariant().ToString()) return true;
  }
  return false;
}

void _TTablePOHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  auto* poLine = dynamic_cast<_TTablePOLine*>(&line);
  if (poLine == nullptr) return;
  // A delivery line stands beside the line it delivers, whose amounts the open order already
  // counts.
  if (!IsPostedTable && poLine->LineFlag() == _TTablePOLine::kDeliveryLineFlag) return;
  PurchaseOrderHeadObject& h = Obj();
  PurchaseOrderLineObject& l = poLine->Obj();
  // Deleting takes the line's current amounts off. An inserted line has no old amounts to remove,
  // so its amounts are simply added.
  const double sign = deleting ? -1 : 1;
  // An edit is booked as old off, new on: a line going from cost 100 to 120 adds -100 and then
  // 120, so the total rises by 20.
  if (!deleting && line.State() == dsEdit) {
    const std::vector<Variant> old = line.OldFieldValues();
    auto oldOf = [&](TzvField* f) {
      const int n = line.FieldNumber(*f);
      return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)].ToDouble() : 0.0;
    };
    // The old line was a delivery line: it counted nothing then.
    Add(h.TotalCostAmount, -oldOf(l.CostAmount));
    Add(h.TotalForeignAmount, -oldOf(l.ForeignAmount));
    Add(h.TotalUnitAmount, -oldOf(l.UnitAmount));
  }
  Add(h.TotalCostAmount, sign * l.CostAmount->AsFloat());
  Add(h.TotalForeignAmount, sign * l.ForeignAmount->AsFloat());
  Add(h.TotalUnitAmount, sign * l.UnitAmount->AsFloat());
}

// ==== post and delete

void _TTablePOHead::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PurchaseOrderHeadObject& o = Obj();
  if (!fOKToCreateEmptyRecord) {
    bool exists = false;
    if (fApVendorTable && fApVendorTable->Active()) {
      fApVendorTable->SetIndexNumber(_TTableAPVendor::kByNumber);
      // An empty vendor number is never sought and counts as missing. A successful search also
      // leaves the vendor companion on the head's vendor.
      exists = !o.Vendor->AsString().empty() && fApVendorTable->Findkey({o.Vendor->AsVariant()});
    }
    if (!exists)
      throw Exception(zvFormatString("Birgi \"%s\" er ekki til. \"%s\" auðkenni \"%s\"",
                                     {o.Vendor->GetDisplayText(), DisplayName(), std::to_string(o.RecordId->AsInteger())},
                                     3036699));
  }
  // A local-currency head gets the standard spelling of the code and rate 1, whatever rate was
  // entered. For other currencies only a zero rate is replaced by 1.
  if (IsLocalCurrency(db, o.CurrencyCode->AsString())) {
    o.CurrencyCode->SetAsString(LocalCurrency(db));
    o.Exchange->SetAsFloat(1);
  } else if (IsZero(o.Exchange->AsFloat())) {
    o.Exchange->SetAsFloat(1);
  }
  if (o.PurchaseOrderDate->AsInteger() == 0) o.PurchaseOrderDate->SetAsInteger(static_cast<int32_t>(MachineDate()));

  // The changed texts are noted before the base post, so what gets written does not depend on what
  // that post does to the modified flags.
  std::vector<const TextField*> texts;
  for (const TextField& t : kTextFields)
    if (TzvField* f = FieldByNameZv(t.Name); f != nullptr && f->Modified()) texts.push_back(&t);
  const bool qualityChanged = QualityFieldsModified(*this);
  RunInTransaction(Database(), [&] {
    _BaseHeadTable::InternalPost();
    // Read after the base post, so that memos and quality row are filed under the id the head was
    // actually stored with.
    const int32_t recordId = o.RecordId->AsInteger();
    for (const TextField* t : texts)
      InsertUpdateGeMemo(db, TableID(), recordId, t->MemoId, kPOHeadPostMemoPage, FieldByNameZv(t->Name)->AsString(),
                         _cbGEMemoNone, Database());
    if (qualityChanged && fTableSOMisc && fTableSOMisc->Active())
      WriteQualityRow(*this, *fTableSOMisc, TableID(), recordId);
  });
  // The flags are cleared only once the transaction has succeeded. After an error they stay set,
  // and the next attempt writes the texts and quality fields again.
  for (const TextField* t : texts) FieldByNameZv(t->Name)->SetModified(false);
  SetQualityFieldsModified(*this, false);
}

void _TTablePOHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Taken before anything is deleted, as the memos, lines and misc rows are all found by it.
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database());
    // The line class must match the head table: posted heads own posted lines. The head itself
    // goes last, so it is still the current record while its dependents are removed.
    DeleteLinesOfUnlinkedHead(*this, IsPostedTable ? &k_TTablePOPLineClass : &k_TTablePOLineClass, _TTablePOLine::kByHeadSequence,
                              {Variant(recordId)});
    if (fTableSOMisc && fTableSOMisc->Active()) DeleteTableSOMisc(*fTableSOMisc, TableID(), recordId);
    _BaseHeadTable::InternalDelete();
  });
}

}  // namespace zv
