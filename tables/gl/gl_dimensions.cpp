/*
 * Answers which of the three posting dimensions are in use and picks a value for them. DimVisible
 * maps a type number to the matching switch, and the choosing methods consult it first, so a
 * dimension that is off is mostly neither searched for nor filled in. DimForItem does the real
 * search, from the most specific source to the most general, and the three DimNForItem forms call
 * it with a fixed type. Lookups go through shared tables of the database object, so the position
 * or range one call leaves behind can matter to the code that follows.
 */
#include "tables/gl/gl_dimensions.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/company_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/receivable_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_ports.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

bool DimVisible(TzvDefaultDatabase& db, int32_t dimType) {
  switch (dimType) {
    case _cbNoDimensions: return true;
    case _cbDim1: return Dim1Visible(db);
    case _cbDim2: return Dim2Visible(db);
    case _cbDim3: return Dim3Visible(db);
    default: return false;
  }
}

bool Dim1VisibleInCompany(TzvDefaultDatabase& db, const std::string& company) {
  // The company may come from a record: only a company of the register is opened.
  if (!CompanyExists(db, company, false)) return false;
  // Stays false unless the callback runs and finds the dimension in use; the result is captured by
  // reference because RunInCompany hands over the other company's database only inside the
  // callback.
  bool visible = false;
  RunInCompany(db, company, [&](TzvDefaultDatabase& other) { visible = Dim1Visible(other); });
  return visible;
}

bool UseDimInPosting(TzvDefaultDatabase& db) {
  if (!Dim1Visible(db)) return false;
  int32_t selected = 0;
  // The cast keeps the low byte of the setting, so a stored 257 would count as mode 1. A mode
  // other than 1 or 2 means no dimensions in posting.
  switch (static_cast<uint8_t>(db.GetGeCtrlNumber(setting::kSoSalesOrdersPosting))) {
    case 1: selected = setting::kSoBatchUseDimensions; break;
    case 2: selected = setting::kSoOnlineUseDimensions; break;
    default: return false;
  }
  return db.GetGeCtrlNumber(selected) != 0 && db.GetGeCtrlNumber(setting::kInSoOnlineWarningIfDimMissing) != 0;
}

std::string WarehouseForDim1(TzvDefaultDatabase& db, const std::string& dim1) {
  for (const TGlWarehouse& w : gGlWarehouses(db))
    if (StringMin(w.Dims[0], dim1) == 0) return w.Code;
  return {};
}

std::string DimForItem(TzvDefaultDatabase& db, int32_t dimType, const std::string& customerVendor,
                       const std::string& itemCode, const std::string& warehouse,
                       const std::string& lineDim, const std::string& headDim, bool sale,
                       const std::string& editOldLineDim) {
  // A value on the line itself wins before visibility is even asked, so it is returned also while
  // the dimension is off.
  if (!lineDim.empty()) return lineDim;
  if (dimType >= _cbDim1 && dimType <= _cbDim3 && !DimVisible(db, dimType)) return {};
  const bool dimOfType = dimType >= _cbDim1 && dimType <= _cbDim3;
  if (dimOfType && InWarehouseVisible(db)) {
    if (const std::optional<TGlWarehouse> w = gGlWarehouse(db, warehouse);
        w && ItemExistsInWarehouse(db, itemCode, warehouse)) {
      // The subtraction turns types 1 to 3 into array positions 0 to 2; dimOfType has already kept
      // other types away from the array.
      if (const std::string& result = w->Dims[dimType - _cbDim1]; !result.empty()) return result;
    }
  }
  // An unknown item ends the search with '', even when the head carries a dimension.
  const std::optional<TGlStockItem> item = gGlStockItem(db, itemCode);
  if (!item) return {};
  if (dimOfType) {
    if (const std::string& result = item->Dims[dimType - _cbDim1]; !result.empty()) return result;
  }
  std::string result;
  // With head "10" and edited line "20" the answer is "20"; with no edited value it is "10". The
  // posting groups below are thus reached only without a head value.
  if (!headDim.empty()) return editOldLineDim.empty() ? headDim : editOldLineDim;
  if (dimType == _cbDim1) {
    const std::string& itemLedgerCode = sale ? item->SalesLedgerCode : item->PurchaseLedgerCode;
    std::string partyLedgerCode;
    if (sale) {
      if (!CustomerExists(db, customerVendor, false)) return {};
      // Reads from the record that CustomerExists has just found in the shared customer table, so
      // no other use of that table may come between the two.
      partyLedgerCode = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("LedgerCode")->AsString();
    } else {
      const std::optional<TGlVendor> vendor = gGlVendor(db, customerVendor);
      if (!vendor) return {};
      partyLedgerCode = vendor->LedgerCode;
    }
    const std::optional<TGlStockPostingGroup> group = gGlStockPostingGroup(db, !sale, itemLedgerCode, partyLedgerCode);
    if (!group) return {};
    result = group->Dim1;
  }
  if (result.empty() && !editOldLineDim.empty()) result = editOldLineDim;
  return result;
}

std::string Dim1ForItem(TzvDefaultDatabase& db, const std::string& customerVendor, const std::string& itemCode,
                        const std::string& warehouse, const std::string& lineDim, const std::string& headDim,
                        bool sale) {
  return DimForItem(db, 1, customerVendor, itemCode, warehouse, lineDim, headDim, sale, "");
}

std::string Dim2ForItem(TzvDefaultDatabase& db, const std::string& customerVendor, const std::string& itemCode,
                        const std::string& warehouse, const std::string& lineDim, const std::string& headDim,
                        bool sale) {
  return DimForItem(db, 2, customerVendor, itemCode, warehouse, lineDim, headDim, sale, "");
}

std::string Dim3ForItem(TzvDefaultDatabase& db, const std::string& customerVendor, const std::string& itemCode,
                        const std::string& warehouse, const std::string& lineDim, const std::string& headDim,
                        bool sale) {
  return DimForItem(db, 3, customerVendor, itemCode, warehouse, lineDim, headDim, sale, "");
}

bool OneAndOnlyOneInstanceInDimension1(TzvDefaultDatabase& db, const std::string& account, std::string& dimension1) {
  if (account.empty()) {
    dimension1.clear();
    return true;
  }
  TzvTable& links = db.SharedTable(IDTABLEGLDIMACCOUNT);
  links.SetIndexNumber(_TTableGLDimAccount::kByAccountNumber);
  // The range values belong to the fields of the active index, so the index is chosen first.
  links.SetRange({Variant(account)}, {Variant(account)});
  links.First();
  if (links.Eof()) return false;
  int count = 0;
  // Counting stops at two, which is enough to tell one link from several: an account with 50 links
  // costs two steps.
  for (; !links.Eof() && count < 2; links.Next()) ++count;
  // Puts the cursor back on the first link of the range, since the counting has moved it.
  links.First();
  return count == 1;
}

void AssignDim(TzvDefaultDatabase& db, int32_t dimNumber, TzvField& dimField, const std::string& dim,
               const std::string& defaultDim, const std::string& extraDefaultDim,
               const std::string& extraExtraDefaultDim) {
  // DimVisible answers true for type 0, so the number check must stay in front to keep 0 from
  // reaching the field.
  if (dimNumber < 1 || dimNumber > 3 || !DimVisible(db, dimNumber)) return;
  // Each candidate is judged by what the field keeps of it (a value too long or trimmed away).
  for (const std::string* value : {&dim, &defaultDim, &extraDefaultDim, &extraExtraDefaultDim}) {
    // Each attempt overwrites the field, so when no candidate survives, the field ends up empty
    // and its earlier value is gone.
    dimField.SetAsString(*value);
    if (!dimField.AsString().empty()) return;
  }
}

}  // namespace zv
