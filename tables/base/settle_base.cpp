/*
 * Settlement rows of receivables and payables, with values of the linked ledger transaction shown
 * beside them. The kTransCalc table drives the whole display: its rows are declared as calculated
 * fields, found again by name and switched off when the fields are created, and filled for each
 * record in DoOnLookupfields. That last step does nothing until a caller has switched one of them
 * on; then it opens the ledger table once through CreateTableTrans and looks the transaction up by
 * record id.
 */
#include "tables/base/settle_base.h"

#include "engine/table_class.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/base/base_ports.h"

namespace zv {

namespace {

// The calculated fields in order, with the transaction field each shows ("" for the two sums).
struct TTransCalc {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* TransField;
};

// The order is a contract: a row's index is also its position in fTrans and in TransField(), and
// kBeforeSettled, kNotSettled and the combo key test in CreateTableTrans rely on fixed indexes. A
// row put in the middle shifts them all.
constexpr TTransCalc kTransCalc[14] = {
    {"TransJournalDate", ftDateTime, 8, "JournalDate"},
    {"TransAmount", ftFloat, 8, "Amount"},
    {"TransCurAmount", ftFloat, 8, "CurAmount"},
    {"TransSettledType", ftInteger, 4, "SettledType"},
    {"TransSettleAmount", ftFloat, 8, "SettleAmount"},
    {"TransSettleCurAmount", ftFloat, 8, "SettleCurAmount"},
    {"TransInvoiceNumber", ftString, 13, "InvoiceNumber"},
    {"TransReference", ftString, 13, "Reference"},
    {"TransDueDate", ftDateTime, 8, "DueDate"},
    {"TransText", ftString, 41, "Text"},
    {"TransBeforeSettled", ftFloat, 8, ""},
    {"TransNotSettled", ftFloat, 8, ""},
    {"TransCurrencyCode", ftString, 5, "CurrencyCode"},
    {"TransSettleId", ftInteger, 4, "SettledId"},
};
// Positions of the two rows without a transaction field; the copying loop must skip them because
// there is no field name to look up.
constexpr int kBeforeSettled = 10;
constexpr int kNotSettled = 11;

}  // namespace

ZV_TABLE_CLASS(_TTableBaseSettleTable, kTzvTableClass);

_TTableBaseSettleTable::_TTableBaseSettleTable(TzvDatabase* database) : TzvTable(database) {}

_TTableBaseSettleTable::~_TTableBaseSettleTable() = default;

void _TTableBaseSettleTable::DoCreateFields() {
  TzvTable::DoCreateFields();
  TzvFieldList& list = zvFieldList();
  TzvField** bound[] = {&fSettlementId, &fLinkToRecordId, &fSettlementAmount, &fSettlementCurAmount,
                        &fGroupId, &fOriginId, &fVendor, &fJournalDate, &fCurrencyCode,
                        &fAPARSettleBatch};
  // Bound by position, so this array must keep the order of ZV_SETTLEMENT_FIELDS: fSettlementId
  // takes field 6 and fAPARSettleBatch field 15.
  for (int i = 0; i < 10; ++i) *bound[i] = list.Fields(6 + i);
  // Party numbers are numbers kept as text: right-justified they sort as numbers.
  fVendor->StringRJust = true;
  // One party field under two names: Vendor() and Customer() return the same pointer, so a change
  // through one shows in the other.
  fCustomer = fVendor;
  for (size_t i = 0; i < fTrans.size(); ++i) {
    fTrans[i] = FieldByNameZv(kTransCalc[i].Name);
    // Nobody looks at the transaction until a view switches one of these on.
    if (fTrans[i]) fTrans[i]->SetActive(false);
  }
}

void _TTableBaseSettleTable::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  // Declared without labels; the labels are set when CreateTableTrans opens the ledger table.
  for (const TTransCalc& c : kTransCalc) AddLookupField(c.Name, "", c.Type, c.Size, nullptr, false, 0, 0);
}

void _TTableBaseSettleTable::CreateTableTrans() {
  if (fTableTrans) return;
  int32_t transId = 0;
  int beforeText = 0;
  for (const TBaseSettledTransactions& row : gBaseSettledTransactions.Rows())
    if (row.SettledTableId == TableID()) {
      transId = row.TransTableId;
      beforeText = row.BeforeSettledText;
    }
  // Id 0 stands for "no row found", so a table missing from gBaseSettledTransactions is refused
  // here before anything is opened.
  if (transId == 0) throw Exception("TableId not set for " + TableName());
  TzvTableClass cls = GetzvTableClassFromId(transId);
  if (cls == nullptr || cls->Create == nullptr) throw Exception("TableId not set for " + TableName());
  // Kept in a local until the end: if opening throws, fTableTrans stays null and the next call
  // tries again.
  std::unique_ptr<TzvTable> trans = cls->Create();
  trans->SetDatabase(Database());
  trans->Open();
  for (size_t i = 0; i < fTrans.size(); ++i) {
    if (fTrans[i] == nullptr) continue;
    if (*kTransCalc[i].TransField != '\0') {
      TzvField* from = trans->FieldByNameZv(kTransCalc[i].TransField);
      if (from == nullptr) continue;
      fTrans[i]->SetDisplayLabel(from->DisplayLabel());
      // Position 3 is TransSettledType, whose ledger field has a combo key to take over besides
      // its label.
      if (i == 3) fTrans[i]->SetComboKey(from->ComboKey());
    }
  }
  if (fTrans[kBeforeSettled])
    fTrans[kBeforeSettled]->SetDisplayLabel(zvFormatString("Áður jafnað", {}, beforeText));
  if (fTrans[kNotSettled])
    fTrans[kNotSettled]->SetDisplayLabel(zvFormatString("Ójafnað", {}, beforeText + 1));
  fTableTrans = std::move(trans);
}

void _TTableBaseSettleTable::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  bool inUse = false;
  for (TzvField* f : fTrans) inUse = inUse || (f != nullptr && f->Active());
  if (!inUse) return;
  CreateTableTrans();
  TzvTable& t = *fTableTrans;
  t.SetIndexNumber(kKeyByRecordId);
  // Without a matching transaction nothing is written to the calculated fields here.
  if (!t.Findkey({Variant(fLinkToRecordId->AsInteger())})) return;
  auto put = [&](size_t i, auto&& set) {
    if (fTrans[i] != nullptr && fTrans[i]->Active()) set(*fTrans[i]);
  };
  for (size_t i = 0; i < fTrans.size(); ++i) {
    if (i == kBeforeSettled || i == kNotSettled) continue;
    TzvField& from = *t.FieldByNameZv(kTransCalc[i].TransField);
    put(i, [&](TzvField& f) {
      switch (kTransCalc[i].Type) {
        case ftDateTime: f.SetAsDateTime(from.AsDateTime()); break;
        case ftFloat: f.SetAsFloat(from.AsFloat()); break;
        case ftInteger: f.SetAsInteger(from.AsInteger()); break;
        default: f.SetAsString(from.AsString()); break;
      }
    });
  }
  const double curAmount = t.FieldByNameZv("CurAmount")->AsFloat();
  const double settled = t.FieldByNameZv("SettleCurAmount")->AsFloat();
  // With CurAmount 1000, SettleCurAmount 600 and a row of -200, this shows 400 as settled before
  // and 400 as not settled.
  put(kBeforeSettled, [&](TzvField& f) { f.SetAsFloat(settled + fSettlementCurAmount->AsFloat()); });
  put(kNotSettled, [&](TzvField& f) { f.SetAsFloat(curAmount - settled); });
}

}  // namespace zv
