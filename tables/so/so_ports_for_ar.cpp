// What the receivables (and the payables above them) keep among the sales' extra values through
// their ports.
#include "tables/so/so_ports_for_ar.h"

#include <memory>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "tables/ar/ar_ports.h"
#include "tables/so/so_head.h"
#include "tables/so/so_misc.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payment_plan.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// An owner's quality-check row among the extra values, its columns named as the owner's fields.
class TSalesQualityCheckRows final : public TQualityCheckRows {
public:
  explicit TSalesQualityCheckRows(TzvDatabase* database) : fMisc(database) { fMisc.Open(); }

  // Answers false and leaves the owner's fields untouched when there is no row. Each column name
  // is looked up in both tables, so the names must agree.
  bool Read(TzvTable& owner, int32_t tableId, int32_t recordId, std::span<const char* const> columns) override {
    if (!Find(tableId, recordId)) return false;
    for (const char* name : columns) {
      TzvField* f = owner.FieldByNameZv(name);
      f->SetAsString(fMisc.FieldByNameZv(name)->AsString());
      // Loading is not an edit, so the mark that setting the value may leave is taken off again.
      f->SetModified(false);
    }
    return true;
  }

  void Write(TzvTable& owner, int32_t tableId, int32_t recordId, std::span<const char* const> columns) override {
    // An owner has one quality row: an existing one is edited, and a new one first gets the three
    // key values that Find searches by.
    if (Find(tableId, recordId)) {
      fMisc.Edit();
    } else {
      fMisc.Insert();
      fMisc.Obj().TableId->SetAsInteger(tableId);
      fMisc.Obj().HeadRecordId->SetAsInteger(recordId);
      fMisc.Obj().SequenceNumber->SetAsInteger(_TTableSOMisc::kQualityRow);
    }
    for (const char* name : columns) AssignFieldValue(*owner.FieldByNameZv(name), *fMisc.FieldByNameZv(name));
    fMisc.Post();
  }

  void Delete(int32_t tableId, int32_t recordId) override { DeleteTableSOMisc(fMisc, tableId, recordId); }

private:
  bool Find(int32_t tableId, int32_t recordId) {
    fMisc.SetIndexNumber(_TTableSOMisc::kByOwner);
    return fMisc.Findkey({Variant(tableId), Variant(recordId), Variant(_TTableSOMisc::kQualityRow)});
  }

  _TTableSOMisc fMisc;
};

// The invoices among the posted sales heads are of sales type _cbSOSalesOrder.

void SetClaimNumberOfInvoice(TzvDefaultDatabase& db, int32_t invoice, int32_t claim) {
  TzvTable& heads = db.SharedTable(IDTABLESOPOSTEDHEAD);
  // Has to be selected before the range is set, as the range's key values are sales type and
  // invoice number in this index's order.
  heads.SetIndexNumber(_TTableSoHead::kBySalesTypeInvoiceNumber);
  TzvTableState restore(heads);
  const std::vector<Variant> key{Variant(_cbSOSalesOrder), Variant(invoice)};
  restore.Range(key, key);
  // Each head in the range gets the claim. ClaimNumber is no part of the index in use, so posting
  // a row does not move it within the loop.
  for (heads.First(); !heads.Eof(); heads.Next()) {
    heads.Edit();
    heads.FieldByNameZv("ClaimNumber")->SetAsInteger(claim);
    heads.Post();
  }
}

int32_t ClaimNumberOfInvoice(TzvDefaultDatabase& db, int32_t invoice) {
  TzvTable& heads = db.SharedTable(IDTABLESOPOSTEDHEAD);
  heads.SetIndexNumber(_TTableSoHead::kBySalesTypeInvoiceNumber);
  heads.FindNearest({Variant(_cbSOSalesOrder), Variant(invoice)}, false);
  // The search may stop on a later key: asked for 1000 when only 1001 exists, it can land on 1001,
  // so both key parts are compared. The 0 for a missing invoice looks the same to the caller as a
  // stored ClaimNumber of 0.
  if (heads.Eof() || heads.FieldByNameZv("SalesType")->AsInteger() != _cbSOSalesOrder ||
      heads.FieldByNameZv("InvoiceNumber")->AsInteger() != invoice)
    return 0;
  return heads.FieldByNameZv("ClaimNumber")->AsInteger();
}

class TSalesPaymentPlansOfClaims final : public TSalesPaymentPlans {
public:
  explicit TSalesPaymentPlansOfClaims(TzvDatabase* database) : fPlans(database) { fPlans.Open(); }

  void CancelOfSettledInvoice(int32_t invoice, const std::string& userId) override {
    // (Canceled, Invoice): the invoice's plan that is still running.
    fPlans.SetIndexNumber(_TTableSOPaymentPlanHead::kByCanceledInvoice);
    // Without a running plan nothing is changed. Setting Canceled moves the plan out of this key,
    // so a repeated call does not find it again and its first cancel date and user stay.
    if (!fPlans.Findkey({Variant(false), Variant(invoice)})) return;
    SOPaymentPlanHeadObject& o = fPlans.Obj();
    fPlans.Edit();
    o.Canceled->SetAsBoolean(true);
    o.CancelDate->SetAsDateTime(LocalNow());
    o.CanceledBy->SetAsString(userId);
    o.CancelText->SetAsString("Reikningur jafnaður að fullu");
    fPlans.Post();
  }

private:
  _TTableSOPaymentPlanHead fPlans;
};

}  // namespace

// Has to run before the receivables first use these ports. The last two slots take factories: each
// call opens a table of its own inside a new object, which the caller owns, so its position is not
// shared with other users of the file.
void InstallSalesPortsForReceivables() {
  gUnlinkPaymentAuthorisations.Fill(&UnlinkSOPaymentAuthorisation);
  gSetClaimNumberOfSalesInvoice.Fill(&SetClaimNumberOfInvoice);
  gClaimNumberOfSalesInvoice.Fill(&ClaimNumberOfInvoice);
  gSalesPaymentPlans.Fill([](TzvDatabase* db) -> std::unique_ptr<TSalesPaymentPlans> {
    return std::make_unique<TSalesPaymentPlansOfClaims>(db);
  });
  gQualityCheckRows.Fill([](TzvDatabase* db) -> std::unique_ptr<TQualityCheckRows> {
    return std::make_unique<TSalesQualityCheckRows>(db);
  });
}

}  // namespace zv
