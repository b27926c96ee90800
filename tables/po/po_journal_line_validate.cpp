// The goods-receipt line's checks before it is written: the variation checks, the rules of its
// kind (item, cost or ledger-account line), then reason code and dimensions. The field that
// gets the focus is the one the last failing rule names, except that the job and job-request
// rules only take it when no rule took it before.
#include <optional>
#include <string>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ap/ap_ports.h"
#include "tables/ap/ap_vendor.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/bom_services.h"
#include "tables/in/in_items.h"
#include "tables/in/item_layouts.h"
#include "tables/in/stock_services.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_journal_line_settings.h"
#include "tables/so/so_ports.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The arguments fill the %s places in order, so their number and order must follow the text.
std::string Text(const char* text, int32_t number, const std::vector<std::string>& args = {}) {
  std::vector<FormatArg> formatArgs(args.begin(), args.end());
  return zvFormatString(text, formatArgs, number);
}

// The failed rules of one check and the field to focus.
class LineRules {
public:
  // The table is held by reference, so the object must not outlive it. It serves a single run of
  // ValidateRules.
  explicit LineRules(TzvTable& table) : fTable(table) {}
  // The focus is set before the message is handed over, since that call may throw instead of
  // collecting. The field the message belongs to and the one to focus may differ, as with the
  // amount, where the quantity is focused.
  void Fail(TField* field, const std::string& text, TField* focus) {
    fFocus = focus;
    fTable.ThrowOrAddValidateMessage(text, field, fMessages);
  }
  // Focus only when no rule took it yet.
  void FailKeepingFocus(TField* field, const std::string& text, TField* focus) {
    // This protects the earlier choice only against rules of this sort; a later Fail still moves
    // the focus to its own field.
    if (fFocus == nullptr) fFocus = focus;
    fTable.ThrowOrAddValidateMessage(text, field, fMessages);
  }
  // Replaces the collected messages instead of adding to them, so it has to come before the first
  // failing rule.
  void Start(const std::string& text) { fMessages = text; }
  // Null as long as no rule has failed. The message given to Start sets no focus.
  TField* Focus() const { return fFocus; }
  // Collected messages have no effect until this call, so it must follow the last rule.
  void End() { fTable.ThrowValidateMessageIfNeeded(fMessages, fFocus); }

private:
  TzvTable& fTable;
  std::string fMessages;
  TField* fFocus = nullptr;
};

}  // namespace

// A line may make its batch on the way through its checks: the checks then run in a transaction
// of their own, so that a line they refuse leaves no batch behind, and its batch number as it was.
void _TTablePOrderJournalLine::Validate(std::vector<std::string>* warningMessage) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Batches are made during the checks only when they are in use and made automatically. Otherwise
  // there is nothing to take back, and the rules run without a transaction of their own.
  if (!InUseBatch(db) || !BatchAutoCreate(db)) {
    ValidateRules(warningMessage);
    return;
  }
  // Taken before the rules run, because they may write the number of a new batch into the field.
  const Variant batch = Obj().BatchNumber->AsVariant();
  TzvTableState undo;
  // Puts the old number back without the change event, so that undoing does not start the field's
  // own rules.
  undo.OnExit([&] { AssignValueNoChangeEvent(Obj().BatchNumber, batch); });
  RunInTransaction(Database(), [&] { ValidateRules(warningMessage); });
  // Reached only when the rules passed without an exception. The number of a batch made on the way
  // then stays on the line.
  undo.KeepChanges();
}

// Failures are collected, so one run can report several: a wrong item code does not keep the
// warehouse or quantity rules from running. A line of none of the three kinds gets only the base
// and variation checks and those for reason code and dimensions.
void _TTablePOrderJournalLine::ValidateRules(std::vector<std::string>* warningMessage) {
  _BaseLineTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalLineObject& o = Obj();
  LineRules rules(*this);
  // The variation message opens the collection and may be empty. It has to be placed before the
  // other rules because Start overwrites what is there.
  rules.Start(VariationValidateMessage(warningMessage, true, false, true));
  const std::string code = o.InputCode->AsString();
  const int32_t type = o.LineInputType->AsInteger();
  if (type == kCostLine) {
    // The type record is compared with the line's code, as it may not stand on the type the line
    // names.
    if (code.empty())
      rules.Fail(o.InputCode, Text("Skrá verður inn vörumóttökulínutegund.", 3018903), o.InputCode);
    else if (StringMin(GetPOjTypeObj().POType->AsString(), code) != 0)
      rules.Fail(o.InputCode, Text("Vörumóttökulínutegund \"%s\" er ekki til!", 3018904, {code}), o.InputCode);
    // The message belongs to the amount, but the quantity gets the focus. Only zero is refused, so
    // a negative amount passes this rule.
    if (IsZero(o.AmountInput->AsFloat())) rules.Fail(o.AmountInput, Text("Upphæð má ekki vanta!", 3018905), o.Quantity);
  } else if (type == kAccountLine) {
    // Whether the account can be posted to is asked only once it is known to exist, so a missing
    // account gives one message and not two.
    if (!AccountExists(db, code, false))
      rules.Fail(o.InputCode, Text("Bókhaldslykil má ekki vanta", 3000776), o.InputCode);
    else if (!PostableAccount(db, code))
      rules.Fail(o.InputCode, Text("Bókhaldslykill %s er ekki bókunarlykill", 3034406, {o.InputCode->GetDisplayText()}),
                 o.InputCode);
    if (IsZero(o.AmountInput->AsFloat())) rules.Fail(o.AmountInput, Text("Upphæð má ekki vanta!", 3018905), o.Quantity);
  } else if (type == kItemLine) {
    InItemObject& item = GetInitemsobj();
    // Starts as failed and is cleared only in the last branch, so a new rule added to the chain
    // counts as a failure without further work. The batch rules depend on it.
    bool itemFailed = true;
    if (code.empty()) {
      rules.Fail(o.InputCode, Text("Vörunúmer má ekki vera tómt!", 3018311), o.InputCode);
    } else if (StringMin(item.ItemCode->AsString(), code) != 0) {
      rules.Fail(o.InputCode, Text("Vörunúmer \"%s\" er ekki til!", 3018312, {code}), o.InputCode);
    } else if (item.Inactive->AsBoolean()) {
      rules.Fail(o.InputCode, Text("Vörunúmer \"%s\" er óvirkt.", 3018313, {code}), o.InputCode);
    } else if (const int32_t kind = item.ItemClass->AsInteger();
               kind != _cbStockItem && kind != _cbServiceItem && kind != _cbBOMItem) {
      // Stock items, service items and recipes are accepted on a receipt; other item classes are
      // refused.
      rules.Fail(o.InputCode, Text("Vörunúmer \"%s\" er ekki lagervara/þjónusta/uppskrift.", 3018314, {code}),
                 o.InputCode);
    } else if (kind == _cbBOMItem && !InBOMItemCodeIsProduceItem(db, code, false)) {
      // A recipe may be received only when it is produced as an item. One put together at the time
      // of sale is refused.
      rules.Fail(o.InputCode, Text("Vörunúmer \"%s\" er uppskrift sem framleidd er við sölu.", 3019805, {code}),
                 o.InputCode);
    } else {
      itemFailed = false;
    }
    // Batch rules need an item that passed, since they look batches up by its code and might
    // otherwise make one for a wrong item.
    if (!itemFailed && InUseBatch(db) && item.UseBatchStock->AsBoolean()) {
      const auto expiry = static_cast<uint32_t>(o.BatchExpiryDate->AsInteger());
      const std::string expiryText = o.BatchExpiryDate->GetDisplayText();
      // A batch made here goes again when a later rule refuses the line (Validate).
      if (BatchAutoCreate(db) && !BatchExists(db, o.BatchNumber->AsString(), code, expiry, false))
        o.BatchNumber->SetAsString(CreateBatch(db, code, o.BatchNumber->AsString(), expiry, false));
      // The three tests go from wide to narrow: some batch with this expiry date, a usable one,
      // then the one with the line's number. Only the first that fails is reported. A batch just
      // made goes through the same tests.
      if (!BatchExists(db, expiry, code, false))
        rules.Fail(o.BatchExpiryDate,
                   Text("Ekki er til lota með fyrningardag \"%s\" fyrir vörunúmer \"%s\".", 3018315, {expiryText, code}),
                   o.BatchExpiryDate);
      else if (!BatchValid(db, expiry, code, false))
        rules.Fail(o.BatchExpiryDate,
                   Text("Lota með fyrningardag \"%s\" fyrir vörunúmer \"%s\" er útrunnin eða lokuð.", 3018316,
                        {expiryText, code}),
                   o.BatchExpiryDate);
      else if (!BatchExists(db, o.BatchNumber->AsString(), code, expiry, false))
        rules.Fail(o.BatchNumber,
                   Text("Lota með númer \"%s\" og fyrningardag \"%s\" fyrir vörunúmer \"%s\" er ekki til.", 3019484,
                        {o.BatchNumber->AsString(), expiryText, code}),
                   o.BatchNumber);
    }
    // From here the rules run even when the item itself failed.
    const std::string warehouse = o.Warehouse->AsString();
    if (InWarehouseVisible(db) && !WarehouseExists(db, warehouse, false))
      rules.Fail(o.Warehouse, Text("Birgðageymsla \"%s\" er ekki til!", 3018317, {warehouse}), o.Warehouse);
    // Asked whether or not warehouses are visible, unlike the rule before it. The message belongs
    // to the item code, while the warehouse gets the focus.
    if (!ItemExistsInWarehouse(db, code, warehouse))
      rules.Fail(o.InputCode, Text("Vörunúmer \"%s\" er ekki til í birgðageymslu \"%s\"!", 3018318, {code, warehouse}),
                 o.Warehouse);
    const std::string vendorItemCode = o.VendorItemCode->AsString();
    // Asked for an empty vendor item code as well. If that fails, the focus goes to the item code,
    // as the vendor's field holds nothing to correct.
    if (!VendorItemCodeExists(db, o.Vendor->AsString(), vendorItemCode, code, false))
      rules.Fail(o.VendorItemCode,
                 Text("Vörunúmer  birgis \"%s\" er ekki tengt vörunúmeri \"%s\"!", 3018319, {vendorItemCode, code}),
                 vendorItemCode.empty() ? o.InputCode : o.VendorItemCode);
    // Only a zero quantity is refused; a negative one passes this rule.
    if (IsZero(o.Quantity->AsFloat())) rules.Fail(o.Quantity, Text("Skrá verður inn magn!", 3018320), o.Quantity);
    const double discount = o.VendorDiscount->AsFloat();
    // Both ends are allowed: 0 and 100 pass, while -1 and 101 fail.
    if (discount < 0 || discount > 100)
      rules.Fail(o.VendorDiscount, Text("Afsláttur þarf að vera á bilinu 0..100!", 3018321), o.VendorDiscount);
    const std::string unit = o.UnitCode->AsString();
    // A link is needed only for a unit other than the item's own. An empty unit passes.
    if (InItemUnitCodesVisible(db) && !unit.empty() && StringMin(unit, item.UnitCode->AsString()) != 0 &&
        !InItemUnitCodeLinkExists(db, code, unit, false))
      rules.Fail(o.UnitCode, Text("Ekkk er til tenging við eininguna %s fyrir %s fyrir vörunúmer %s", 3030595,
                                  {o.UnitCode->GetDisplayText(), o.UnitCode->DisplayLabel(), code}),
                 o.UnitCode);
    // The ledger code comes from the vendor on the head, not from the line's vendor. A head
    // without a vendor gives an empty code, and the lookup is then made with that.
    const std::string vendorLedgerCode = HeadObj().Vendor->AsString().empty()
                                             ? std::string()
                                             : dynamic_cast<_TTablePOrderJournalHead*>(GetMasterTable())
                                                   ->GetVendorObj().LedgerCode->AsString();
    // The item's and the vendor's ledger codes are looked up as a pair, so the message shows the
    // vendor's code in brackets after the item's.
    if (!INPurchaseLedgerCodeExists(db, item.PurchaseLedgerCode->AsString(), vendorLedgerCode, false))
      rules.Fail(o.InputCode,
                 Text("Vörunúmer \"%s\" er með bókunarflokk \"%s\" sem er ekki til.", 3040345,
                      {code, item.PurchaseLedgerCode->AsString()}) + " [" + vendorLedgerCode + "]",
                 o.InputCode);
    const std::string job = o.Jobnumber->AsString();
    // The job request rules lie inside this block, so a line without a job is not asked for a
    // request.
    if (!job.empty()) {
      const std::optional<TProjectJobTerms> found = gProjectJobTerms(db, job);
      if (!found) {
        rules.Fail(o.Jobnumber, Text("Verknúmer %s finnst ekki í verknúmeraskrá.", 3029753, {job}), o.Jobnumber);
      } else {
        const int32_t status = found->JobStatus;
        const bool requestRequired = found->RequestRequired;
        // A setting of 0 refuses jobs that have not started; another value lets them through.
        // Finished jobs are handled the same way by a setting of their own.
        if (status == _cbJobNotStarted && db.GetGeCtrlNumber(setting::kPjJobNotStarted) == 0)
          rules.FailKeepingFocus(o.Jobnumber, Text("Verkið %s er með stöðu \"Ekki hafið\"", 3042868, {job}),
                                 o.Jobnumber);
        if (status == _cbJobFinished && db.GetGeCtrlNumber(setting::kPjJobFinished) == 0)
          rules.FailKeepingFocus(o.Jobnumber, Text("Verkið %s er með stöðuna \"Lokið\"", 3042869, {job}), o.Jobnumber);
        if (PjJobRequestInCompanyVisible(db)) {
          const std::string request = o.JobRequestId->AsString();
          // Chosen after the job status rules and passed on as the field the message belongs to:
          // the field already in focus, or else the request. It is read once, so two failures
          // below name the same field.
          TField* focus = rules.Focus() != nullptr ? rules.Focus() : o.JobRequestId;
          if (BOff(request).empty()) {
            // A missing request is a failure only when the job demands one.
            if (requestRequired)
              rules.FailKeepingFocus(focus, Text("Verður að skrá verkbeiðni á þetta verk.", 3044410), o.JobRequestId);
          } else if (!PjJobRequestExists(db, request, false)) {
            rules.FailKeepingFocus(focus, Text("Verkbeiðni %s er ekki til.", 3044411, {request}), o.JobRequestId);
          } else {
            // The shared table is read on the row that PjJobRequestExists has just found, so no
            // other lookup in it may come between.
            TzvTable& requests = db.SharedTable(IDTABLEGEREQUEST);
            const int32_t requestStatus = requests.FieldByNameZv("Status")->AsInteger();
            const std::string requestJob = requests.FieldByNameZv("JobNumber")->AsString();
            // A request in progress: not started or under way.
            if (requestStatus != _cbRequestStatusNotStarted && requestStatus != _cbRequestStatusInProgress)
              rules.FailKeepingFocus(focus, Text("Verkbeiðni %s er ekki með stöðuna \"Í vinnslu\".", 3044412, {request}),
                                     o.JobRequestId);
            // Independent of the status rule above, so a request that is closed and also belongs
            // to another job gives two messages.
            if (StringMin(requestJob, job) != 0)
              rules.FailKeepingFocus(
                  focus,
                  Text("Misræmi: Verknúmer %s í verkbókarlínu er annað en verknúmer %s á verkbeiðni %s.", 3044413,
                       {job, requestJob, request}),
                  o.JobRequestId);
          }
        }
      }
    }
    // A missing reference does not refuse the line. It gives a warning, and only when the caller
    // passed a list and the setting is on.
    if (warningMessage != nullptr && o.Reference->AsString().empty() && db.GetGeCtrlNumber(kPojInputReference) != 0)
      warningMessage->push_back(Text("Engin tilvísun er skráð á línuna.", 3040032));
  }
  // The remaining rules apply to each kind of line. An empty reason code or dimension passes, as
  // these fields are optional here.
  const std::string reason = o.ReasonCode->AsString();
  if (!reason.empty() && !GeGroupsExists(db, _cbGroupReasonCode, reason))
    rules.Fail(o.ReasonCode,
               Text("%s %s er ekki til.", 3026843, {o.ReasonCode->DisplayLabel(), o.ReasonCode->GetDisplayText()}),
               o.ReasonCode);
  // A dimension that is not visible is not checked, so the user is not stopped by a code in a
  // field that cannot be seen.
  if (Dim1Visible(db) && !o.Dim1->AsString().empty() && !Dim1Exists(db, o.Dim1->AsString(), false))
    rules.Fail(o.Dim1, Text("Deild \"%s\" er ekki til.", 3041704, {o.Dim1->AsString()}), o.Dim1);
  if (Dim2Visible(db) && !o.Dim2->AsString().empty() && !Dim2Exists(db, o.Dim2->AsString(), false))
    rules.Fail(o.Dim2, Text("Verkefni \"%s\" er ekki til.", 3041705, {o.Dim2->AsString()}), o.Dim2);
  if (Dim3Visible(db) && !o.Dim3->AsString().empty() && !DimExists(db, 3, o.Dim3->AsString()))
    rules.Fail(o.Dim3, Text("Viðfangsefni \"%s\" er ekki til.", 3041706, {o.Dim3->AsString()}), o.Dim3);
  rules.End();
}

}  // namespace zv
