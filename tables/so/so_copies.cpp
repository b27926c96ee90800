/*
 * Makes four head tables and four line tables out of the ordinary sales head and line, each
 * keeping the inherited behaviour but reading its own file. The constructors rename the table and
 * set a few switches. The posted head also finds its settlement in the customer transactions, for
 * calculated fields, record filters and the detail record, all through one transaction table
 * opened at first need. Posted back-order lines show values from their linked head, and two line
 * classes shift their extended values to negative row numbers.
 */
#include "tables/so/so_copies.h"

#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/user_texts.h"
#include "tables/ar/ar_trans.h"
#include "tables/so/so_line_extended.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// What every copy changes of the open table: its layout (file and id), and the definition it reads.
void NameCopy(TzvTable& table, const TzvTableLayout& layout, const char* definition, bool posted) {
  // Called from constructor bodies, after the base class has set up the ordinary table, so these
  // values win. The definition stays SOHEAD or SOLINE, so the copies share it while each layout
  // gives its own file and id.
  table.UseLayout(layout);
  table.SetTableDefFileName(definition);
  table.IsPostedTable = posted;
}

constexpr int32_t kNoArTrans = -1;

// Gives null both for a missing field and for an inactive one, so callers need a single test
// before they spend a search or assign a value.
TzvField* ActiveCalc(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

// The head fields a posted back-order line shows: its own head's values.
struct THeadFieldOf {
  const char* Name;
  int Size;
  const char* Label;
  int32_t TextNumber;
};
// Each name is used twice: for the calculated field on the line and to find the source field in
// the head. It must therefore exist in the head under the same name.
constexpr THeadFieldOf kBQHeadFields[] = {
    {"CustomerOrderNo", 21, "Pöntunarnúmer", 3027931}, {"PaymentMode", 5, "Greiðslumáti", 3027932},
    {"UserName", 21, "Notandi", 3027933},              {"IRContact", 31, "Tengiliður", 3027934},
    {"CContactName", 31, "Nafn tengiliðs", 3027935},   {"ProjectNumber", 13, "Verknúmer", 3027936},
};

}  // namespace

ZV_TABLE_CLASS(_TTableSoPostedHead, k_TTableSoHeadClass);
ZV_TABLE_CLASS(_TTableSoPostedLine, k_TTableSoLineClass);
ZV_TABLE_CLASS(_TTableSoPostedHeadBQ, k_TTableSoHeadClass);
ZV_TABLE_CLASS(_TTableSOPostedLineBQ, k_TTableSoLineClass);
ZV_TABLE_CLASS(_TTableSoHeadDB, k_TTableSoHeadClass);
ZV_TABLE_CLASS(_TTableSOLineDB, k_TTableSoLineClass);
ZV_TABLE_CLASS(_TTableSOPostedHeadPrescription, k_TTableSoHeadClass);
ZV_TABLE_CLASS(_TTableSOPostedLinePrescription, k_TTableSoLineClass);

_TTableSoPostedHead::_TTableSoPostedHead(TzvDatabase* database) : _TTableSoHead(database) {
  NameCopy(*this, kSOPostedHeadLayout, "SOHEAD", true);
}

// Defined here, where _TTableARTrans is a complete type, because destroying fArTrans has to delete
// one.
_TTableSoPostedHead::~_TTableSoPostedHead() = default;

void _TTableSoPostedHead::DoCreateCalcFields() {
  _TTableSoHead::DoCreateCalcFields();
  AddLookupField("SettledType", zvFormatString("Jöfnunarstaða", {}, 3018325), ftInteger, 4, nullptr, false, 26, 0);
  AddLookupField("ClaimStatus", zvFormatString("Kröfustaða", {}, 3018326), ftInteger, 4, nullptr, false, 45, 0);
  AddLookupField("SettleAmount", zvFormatString("Jöfnunarupphæð", {}, 3033965), ftFloat, 8, nullptr, false, 0, 0);
}

// Each open switches the three fields off again, so a view must activate them after opening, not
// before.
void _TTableSoPostedHead::InternalOpen() {
  _TTableSoHead::InternalOpen();
  // Looked up only where a view or a filter asks for them.
  for (const char* name : {"SettledType", "ClaimStatus", "SettleAmount"})
    if (TzvField* f = FieldByNameZv(name)) f->SetActive(false);
}

// The table is made once and then kept by this head. Look-ups, filters and the detail record all
// move the same cursor, so none of them may count on where another left it.
_TTableARTrans& _TTableSoPostedHead::CreateArTransTable() {
  if (!fArTrans) {
    fArTrans = std::make_unique<_TTableARTrans>(Database());
    fArTrans->SetOpenMode(omREADONLY);
    fArTrans->Open();
    // Its own look-ups would read this file's heads again.
    fArTrans->ActivateAllCalcFields(false, false);
  }
  return *fArTrans;
}

// Searches by sales invoice first and by project invoice only if that range is empty; the first
// entry in index order wins. For invoice 5001 with only a project entry, the first pass meets Eof
// and continues, and the second fills the results. With neither, both codes become -1, the amount
// 0 and the result false.
bool _TTableSoPostedHead::FindArTrans(int32_t& settled, int32_t& claim, double& settleAmount) {
  _TTableARTrans& t = CreateArTransTable();
  const Variant number = Obj().InvoiceNumber->AsVariant();
  for (int32_t origin : {_cbSOInvoice, _cbPjInvoice}) {
    TzvTableState state(t);
    state.Index(_TTableARTrans::kByOriginHeadIdSequenceNumber).Range({Variant(origin), number}, {Variant(origin), number});
    t.First();
    if (t.Eof()) continue;
    ARTransObject& o = t.Obj();
    settled = o.SettledType->AsInteger();
    claim = o.ClaimStatus->AsInteger();
    settleAmount = o.SettleCurAmount->AsFloat();
    return true;
  }
  settled = claim = kNoArTrans;
  settleAmount = 0;
  return false;
}

void _TTableSoPostedHead::LookupSettlement() {
  TzvField* settled = FieldByNameZv("SettledType");
  TzvField* claim = FieldByNameZv("ClaimStatus");
  TzvField* amount = FieldByNameZv("SettleAmount");
  double settleAmount = 0;
  // The codes are written straight into the fields' Tags. With no entry the Tags hold -1 while the
  // field values are emptied, so a missing entry does not look like code 0. All three fields are
  // filled together, since one search yields them all.
  const bool found = FindArTrans(settled->Tag, claim->Tag, settleAmount);
  AssignValueNoChangeEvent(settled, found ? Variant(settled->Tag) : Variant());
  AssignValueNoChangeEvent(claim, found ? Variant(claim->Tag) : Variant());
  AssignValueNoChangeEvent(amount, found ? Variant(settleAmount) : Variant());
}

void _TTableSoPostedHead::DoOnLookupfields() {
  _TTableSoHead::DoOnLookupfields();
  if (!fObj) return;
  if (ActiveCalc(*this, "SettledType") || ActiveCalc(*this, "ClaimStatus") || ActiveCalc(*this, "SettleAmount"))
    LookupSettlement();
}

// The callback reads both sets when it runs, and a record must pass each set that is not empty.
// With settled set {0, 2} and claim set {3}, an entry with settled 2 and claim 1 passes the first
// test and fails the second. Every record tested costs a transaction search.
void _TTableSoPostedHead::UpdateRecordFilter() {
  if (fSettleSet.empty() && fClaimStatusSet.empty()) {
    SetOnFilterRecord(nullptr);
    return;
  }
  SetOnFilterRecord([this](TDataSet&, bool& accept) {
    int32_t settled = 0, claim = 0;
    double settleAmount = 0;
    FindArTrans(settled, claim, settleAmount);
    // No entry (-1) and values beyond a set's range are in no set.
    auto in = [](const std::set<int32_t>& set, int32_t tag) { return tag >= 0 && tag <= 255 && set.count(tag) > 0; };
    if (!fSettleSet.empty()) accept = in(fSettleSet, settled);
    if (accept && !fClaimStatusSet.empty()) accept = in(fClaimStatusSet, claim);
  });
}

// Activating with an empty set filters nothing, rather than refusing every record. InvoiceNumber
// must be active because the search reads it. The claim status filter stays as it was, and turning
// this one off leaves the fields active.
void _TTableSoPostedHead::FilterSettled(bool activate, const std::set<int32_t>& settleSet) {
  fSettleSet = activate ? settleSet : std::set<int32_t>();
  if (activate) {
    Obj().InvoiceNumber->SetActive(true);
    FieldByNameZv("SettledType")->SetActive(true);
  }
  UpdateRecordFilter();
}

void _TTableSoPostedHead::FilterClaimStatus(bool activate, const std::set<int32_t>& claimStatusSet) {
  fClaimStatusSet = activate ? claimStatusSet : std::set<int32_t>();
  if (activate) {
    Obj().InvoiceNumber->SetActive(true);
    FieldByNameZv("ClaimStatus")->SetActive(true);
  }
  UpdateRecordFilter();
}

// Origins are tried in the same order as in FindArTrans, so the record copied is the one the shown
// values came from. The result is false when SettledType is inactive, even if ClaimStatus is
// active.
bool _TTableSoPostedHead::GetDetailRecord(uint8_t* buffer, int32_t id) {
  (void)id;
  if (!ActiveCalc(*this, "SettledType")) return false;
  LookupSettlement();
  _TTableARTrans& t = CreateArTransTable();
  const Variant number = Obj().InvoiceNumber->AsVariant();
  for (int32_t origin : {_cbSOInvoice, _cbPjInvoice}) {
    TzvTableState state(t);
    state.Index(_TTableARTrans::kByOriginHeadIdSequenceNumber).Range({Variant(origin), number}, {Variant(origin), number});
    t.First();
    if (!t.Eof()) return t.GetCurrentRecord(buffer);
  }
  return false;
}

_TTableSoPostedLine::_TTableSoPostedLine(TzvDatabase* database) : _TTableSoLine(database) {
  NameCopy(*this, kSOPostedLineLayout, "SOLINE", true);
  // Variations of a line are filed under its head's table id.
  SetMasterVariationTableId(IDTABLESOPOSTEDHEAD);
  fCreateExtraLine = false;
  fFindNewPrices = false;
  fInTransOrigin = _cbSOInvoice;
  fAllowNegativeInventory = true;
}

_TTableSoPostedHeadBQ::_TTableSoPostedHeadBQ(TzvDatabase* database) : _TTableSoHead(database) {
  NameCopy(*this, kSOPostedHeadBQLayout, "SOHEAD", true);
}

// Unlike the posted line, this one keeps the inherited stock origin and negative inventory
// setting.
_TTableSOPostedLineBQ::_TTableSOPostedLineBQ(TzvDatabase* database) : _TTableSoLine(database) {
  NameCopy(*this, kSOPostedLineBQLayout, "SOLINE", true);
  SetMasterVariationTableId(IDTABLESOPOSTEDHEADBQ);
  fFindNewPrices = false;
  fCreateExtraLine = false;
}

_TTableSoHeadDB::_TTableSoHeadDB(TzvDatabase* database) : _TTableSoHead(database) {
  NameCopy(*this, kSOHeadDBLayout, "SOHEAD", false);
}

namespace {

// The distribution and prescription lines' rows of extended values lie below 0, in two ranges of
// 999,999,999 head ids each; a head past them has no room for its lines' rows there.
constexpr int32_t kExtendedRowsPerKind = 999999999;

// Head 25 gives -25 for kind 0 and -1000000025 for kind 1, so the ranges never meet. The lowest
// result, -1999999999, still fits in 32 bits; a third kind would overflow for high head ids. An id
// of 0 or less throws.
int32_t ExtendedRowIdBelowZero(int32_t headId, int32_t kind, const std::string& table) {
  if (headId < 1 || headId > kExtendedRowsPerKind)
    throw Exception(zvFormatString("Aukagildi línu í %s verða ekki geymd: númer haussins %s er utan þess sem "
                                   "skrá aukagilda tekur (1 til 999.999.999).",
                                   {table, std::to_string(headId)}, 0));
  return -(kind * (kExtendedRowsPerKind + 1) + headId);
}

}  // namespace

// The kind is part of the stored row number, so changing it would cut lines off from values
// already saved.
int32_t _TTableSOLineDB::ExtendedRowHeadId() {
  return ExtendedRowIdBelowZero(Obj().HeadId->AsInteger(), 0, RegisterName());
}

int32_t _TTableSOPostedLinePrescription::ExtendedRowHeadId() {
  return ExtendedRowIdBelowZero(Obj().HeadId->AsInteger(), 1, RegisterName());
}

std::unique_ptr<_TTableSoLineExtended> _TTableSoPostedLine::MakeExtendedTable() {
  return std::make_unique<_TTableSoPostedLineExtended>(Database());
}

std::unique_ptr<_TTableSoLineExtended> _TTableSOPostedLineBQ::MakeExtendedTable() {
  return std::make_unique<_TTableSOPostedLineBQEx>(Database());
}

void _TTableSOPostedLineBQ::DoCreateCalcFields() {
  _TTableSoLine::DoCreateCalcFields();
  // Goodsmarking is a calculated field of every line already, filled from its linked head; a
  // posted back-order line labels it with the text of its own list.
  if (TzvField* marking = FieldByNameZv("Goodsmarking"))
    marking->SetDisplayLabel(zvFormatString("Vörumerking", {}, 3027930));
  for (const THeadFieldOf& f : kBQHeadFields)
    AddLookupField(f.Name, zvFormatString(f.Label, {}, f.TextNumber), ftString, f.Size, nullptr, false, 0, 0);
}

// With no linked head, or a closed one, the fields keep what the inherited look-up left. Inactive
// fields are skipped one by one.
void _TTableSOPostedLineBQ::DoOnLookupfields() {
  _TTableSoLine::DoOnLookupfields();
  if (!fObj) return;
  // Only a linked head is read: a lookup never makes one of its own.
  auto* head = dynamic_cast<_TTableSoHead*>(MasterTable());
  if (head == nullptr || !head->Active()) return;
  for (const THeadFieldOf& f : kBQHeadFields)
    if (TzvField* field = ActiveCalc(*this, f.Name)) AssignValueNoChangeEvent(field, head->FieldByNameZv(f.Name)->AsVariant());
}

_TTableSOLineDB::_TTableSOLineDB(TzvDatabase* database) : _TTableSoLine(database) {
  NameCopy(*this, kSOLineDBLayout, "SOLINE", false);
  SetMasterVariationTableId(IDTABLESOHEADDB);
}

_TTableSOPostedHeadPrescription::_TTableSOPostedHeadPrescription(TzvDatabase* database) : _TTableSoHead(database) {
  NameCopy(*this, kSOPostedHeadPrescriptionLayout, "SOHEAD", true);
}

// Only the names and the variation id change here; the price and extra line switches stay as
// inherited.
_TTableSOPostedLinePrescription::_TTableSOPostedLinePrescription(TzvDatabase* database) : _TTableSoLine(database) {
  NameCopy(*this, kSOPostedLinePrescriptionLayout, "SOLINE", true);
  SetMasterVariationTableId(IDTABLESOPOSTEDHEADPRESCRIPTION);
}

}  // namespace zv
