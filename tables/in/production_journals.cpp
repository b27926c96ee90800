#include "tables/in/production_journals.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/memo_services.h"
#include "tables/in/bom_fabricate.h"
#include "tables/in/stock_services.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_INBOMJOURNALHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("BOMJournalCode")}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_INBOMJOURNALLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {0, {AutoInc("LineId")}},
    {kdDuplicates | kdModifiable, {AltCollate("BOMNumber")}},
};
constexpr TzvFieldDecl kFinalFields[] = {ZV_INBOMJOURNALLINEFINALPRODUCT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kFinalKeys[] = {
    {kdModifiable, {"LineId", "SequenceNumber"}},
    {0, {AutoInc("Id")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};

// The option settings the bills of materials and the journal lines share ("IN-BOMHEADOPTIONFIELD1").
constexpr int32_t kFirstOptionSetting = 20689;
constexpr int kOptions = 6;

}  // namespace

ZV_TABLE_CLASS(_TTableInBOMJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableInBOMJournalLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableInBOMJournalLineFinalProduct, kTzvTableClass);

constinit const TzvTableLayout kInBOMJournalHeadLayout{
    .PhysicalName = "INBOMJHE", .TableId = IDTABLEINBOMJOURNALHEAD, .DisplayName = "Framleiðslubækur",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInBOMJournalHeadClass};
constinit const TzvTableLayout kInBOMJournalLineLayout{
    .PhysicalName = "INBOMJLI", .TableId = IDTABLEINBOMJOURNALLINE, .DisplayName = "Línur framleiðslubóka",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInBOMJournalLineClass};
constinit const TzvTableLayout kInBOMJournalLineFinalProductLayout{
    .PhysicalName = "INBOMJLF", .TableId = IDTABLEINBOMJOURNALLINEFINALPRODUCT,
    .DisplayName = "Fullunnar vörur framleiðslubóka", .Fields = kFinalFields, .Keys = kFinalKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableInBOMJournalLineFinalProductClass};

// ---- head

_TTableInBOMJournalHead::_TTableInBOMJournalHead(TzvDatabase* database)
    : TzvRecordTable(database, kInBOMJournalHeadLayout) {}

void _TTableInBOMJournalHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InBOMJournalHeadObject& o = Obj();
  if (o.BOMJournalCode->AsString().empty())
    ThrowValidateMessageIfNeeded(
        zvFormatString("Skrá þarf inn %s", {o.BOMJournalCode->DisplayLabel()}, 3030564), o.BOMJournalCode);
}

bool _TTableInBOMJournalHead::CanDelete(std::string& errorText) {
  errorText.clear();
  if (!TableHasTransactions(GetDefaultDatabase(*this), &k_TTableInBOMJournalLineClass, 0,
                            {Variant(Obj().RecordId->AsInteger())}))
    return true;
  errorText = zvFormatString("Dagbók er með línur og því má ekki fella hana!", {}, 3047577);
  return false;
}

void _TTableInBOMJournalHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t headId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    if (!DetailActive()) TableDeleteTransactions(db, &k_TTableInBOMJournalLineClass, 0, {Variant(headId)});
    TzvRecordTable::InternalDelete();
  });
}

// ---- line

_TTableInBOMJournalLine::_TTableInBOMJournalLine(TzvDatabase* database)
    : TzvRecordTable(database, kInBOMJournalLineLayout) {
  SetSeqNumberIndexNumer(0);
}

void _TTableInBOMJournalLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InBOMJournalLineObject& o = Obj();
  o.BOMNumber->Viewid = IDTABLEINBOMHEAD;
  o.Warehouse->Viewid = IDTABLEINWAREHOUSE;
  o.UnitCode->Viewid = IDTABLEINITEMUNITCODELINK;
}

void _TTableInBOMJournalLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  InBOMJournalLineObject& o = Obj();
  const uint32_t today = MachineDate();
  o.CreatedDate->SetAsDate(today);
  o.RequestedDeliverydate->SetAsDate(today);
  o.BOMProductionDate->SetAsDate(today);
  o.UnitQuantity->SetAsFloat(1);
  o.Warehouse->SetAsString(GetDefaultWareHouse(GetDefaultDatabase(*this)));
}

void _TTableInBOMJournalLine::RefreshLineFields(_BaseHeadTable& head) {
  TzvRecordTable::RefreshLineFields(head);
  Obj().HeadId->SetAsInteger(head.RecordIdField()->AsInteger());
}

std::string _TTableInBOMJournalLine::OptionValue(int i, bool comment, bool fromBOMHead) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!fromBOMHead)
    return GetGeMemo(db, IDTABLEINBOMJOURNALLINE, Obj().LineId->AsInteger(), OptionTextMemo_Miscid(i, comment), 0);
  TzvTable& bills = db.SharedTable(IDTABLEINBOMHEAD);
  bills.SetIndexNumber(1);
  if (!bills.Findkey({Variant(Obj().BOMNumber->AsString())})) return {};
  const std::string name = "OptionText" + std::to_string(i) + (comment ? "Memo" : "");
  TzvField* f = bills.FieldByNameZv(name);
  return f != nullptr ? f->AsString() : std::string();
}

std::string _TTableInBOMJournalLine::OptionTextMemoStoredFormat(bool fromBOMHead) {
  // The option names are the line's own company's: a process may hold several companies.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string result;
  for (int i = 1; i <= kOptions; ++i) {
    result += db.GetGeCtrlString(kFirstOptionSetting + i - 1);
    result += ":\t" + OptionValue(i, false, fromBOMHead) + "\t" + OptionValue(i, true, fromBOMHead) + "\n";
  }
  return result;
}

double _TTableInBOMJournalLine::Edlismassi() {
  double value = 0;
  try {
    value = static_cast<double>(StringToDouble(_BOff_(OptionValue(1, false, false))));
  } catch (const std::exception&) {
    value = 0;
  }
  return IsZero(value) ? 1.0 : value;
}

void _TTableInBOMJournalLine::DeleteUnpostedFabricationRows(int32_t fabrication) {
  _TTableInBOMFabricateItems rows(Database());
  rows.DoNotPostToIntrans = true;
  rows.Open();
  std::unique_ptr<TzvTable> trans;
  CreateOpenTable(Database(), trans, IDTABLEINTRANSACTIONS);
  trans->SetIndexNumber(1);
  rows.SetIndexNumber(1);
  rows.SetRange({Variant(fabrication)});
  for (rows.First(); !rows.Eof();) {
    // A row whose stock has moved is the run's record: it stays.
    bool keep = trans->Findkey({Variant(kInTransOriginFabrication), Variant(fabrication),
                                Variant(rows.Obj().FabricationSequenceNumber->AsInteger())});
    if (!keep && IsDeletingAfterPosting) keep = IsZero(rows.Obj().UsedQuantity->AsFloat());
    if (keep)
      rows.Next();
    else
      rows.Delete();
  }
}

void _TTableInBOMJournalLine::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t lineId = Obj().LineId->AsInteger();
  const int32_t fabrication = Obj().FabricationNumber->AsInteger();
  RunInTransaction(Database(), [&] {
    if (fabrication != 0) DeleteUnpostedFabricationRows(fabrication);
    TableDeleteTransactions(db, &k_TTableInBOMJournalLineFinalProductClass, 0, {Variant(lineId)});
    DeleteGeMemo(db, IDTABLEINBOMJOURNALLINE, lineId, Database());
    TzvRecordTable::InternalDelete();
  });
}

// ---- final products

_TTableInBOMJournalLineFinalProduct::_TTableInBOMJournalLineFinalProduct(TzvDatabase* database)
    : TzvRecordTable(database, kInBOMJournalLineFinalProductLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableInBOMJournalLineFinalProduct::~_TTableInBOMJournalLineFinalProduct() {
  if (fMaster != nullptr) fMaster->AfterScroll = std::move(fSavedAfterScroll);
}

void _TTableInBOMJournalLineFinalProduct::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  INBomJournalLineFinalProductObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  for (TzvField* f : {o.Id, o.QuantityInStock}) {
    f->SetViewHidden(true);
    f->SetVisible(false);
  }
  o.Finished->SetDisplayLabel(zvFormatString("Tilbúið", {}, 3046223));
  o.InProgress->SetDisplayLabel(zvFormatString("Byrjað", {}, 3047582));
}

void _TTableInBOMJournalLineFinalProduct::LinkMaster(_TTableInBOMJournalLine* tableHead) {
  if (fMaster != nullptr) {
    fMaster->AfterScroll = std::move(fSavedAfterScroll);
    fSavedAfterScroll = nullptr;
    fMaster = nullptr;
  }
  if (tableHead == nullptr) return;
  fMaster = tableHead;
  fSavedAfterScroll = tableHead->AfterScroll;
  tableHead->AfterScroll = [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); };
}

void _TTableInBOMJournalLineFinalProduct::AfterMasterScroll(TDataSet& dataSet) {
  if (fMaster != nullptr && Active()) {
    SetIndexNumber(0);
    SetRange({Variant(fMaster->Obj().LineId->AsInteger())});
    First();
  }
  if (fSavedAfterScroll) fSavedAfterScroll(dataSet);
}

void _TTableInBOMJournalLineFinalProduct::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fMaster != nullptr) Obj().LineId->SetAsInteger(fMaster->Obj().LineId->AsInteger());
}

}  // namespace zv
