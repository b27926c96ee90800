/*
 * Defines the tables of report definitions and of their stored files, and keeps the two in step.
 * The link is the report's Number, held as ReportNumber in the file rows: a search on it fills
 * HasReport, and a range on it finds the rows to delete with the report. Both paths call
 * CreateExtraFiles first, so the file table is open before it is used.
 */
#include "tables/system/reports.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/small_bases.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kReportsFields[] = {ZV_GEREPORTS_FIELDS(ZV_FIELD_DECL)};
// The place in this list is the index number: Number is 1 and, without kdDuplicates, unique; Name
// is 2 and may repeat.
constexpr TzvKeyDecl kReportsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Number"}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
};

constexpr TzvFieldDecl kBlobFields[] = {ZV_GEREPORTSBLOB_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBlobKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"RecCounter"}},
    {kdDuplicates | kdModifiable, {"ReportNumber", "RecCounter"}},
};

}  // namespace

constinit const TzvTableLayout kReportsLayout{
    .PhysicalName = "REPORT", .TableId = IDTABLEREPORTS, .DisplayName = "Skýrslur",
    .Fields = kReportsFields, .Keys = kReportsKeys, .Folder = TzvDataFolder::Common,
    .CountryDependent = true, .Class = &k_TTableReportsClass};
constinit const TzvTableLayout kReportsBlobLayout{
    .PhysicalName = "REBLOB", .TableId = IDTABLEREPORTSBLOB, .DisplayName = "Skýrsluskrár",
    .Fields = kBlobFields, .Keys = kBlobKeys, .VariableLength = true,
    .Folder = TzvDataFolder::Common, .CountryDependent = true, .Class = &k_TTableReportsBlobClass};

ZV_TABLE_CLASS(_TTableReports, k_TTableBaseReportsClass);
ZV_TABLE_CLASS(_TTableReportsBlob, k_TTableBaseReportsBlobClass);

_TTableReportsBlob::_TTableReportsBlob(TzvDatabase* database)
    : _TTableBaseReportsBlob(database, kReportsBlobLayout) {}

_TTableReports::_TTableReports(TzvDatabase* database)
    : _TTableReports(database, kReportsLayout, kReportsBlobLayout, "Hefur skýrslu", 3045419) {}

_TTableReports::_TTableReports(TzvDatabase* database, const TzvTableLayout& layout,
                               const TzvTableLayout& blobLayout, const char* hasReportLabel,
                               int labelNumber)
    : _TTableBaseReports(nullptr), fBlobLayout(&blobLayout) {
  // The layout and HasReport go in while no database is set; the database is attached last, to a
  // table whose fields are complete.
  UseLayout(layout);
  AddLookupField("HasReport", zvFormatString(hasReportLabel, {}, labelNumber), ftBoolean, 1, nullptr,
                 false, 0, 0);
  if (database) SetDatabase(database);
}

_TTableReports::~_TTableReports() = default;

void _TTableReports::CreateExtraFiles() {
  if (!fBlobTable || fBlobTable->Database() != Database()) {
    fBlobTable = std::make_unique<_TTableBaseReportsBlob>(Database(), *fBlobLayout);
  }
  if (!fBlobTable->Active()) fBlobTable->Open();
}

void _TTableReports::DoOnLookupfields() {
  _TTableBaseReports::DoOnLookupfields();
  TzvField* hasReport = FieldByNameZv("HasReport");
  if (hasReport == nullptr || !hasReport->Active()) return;
  CreateExtraFiles();
  const int32_t number = Obj().Number->AsInteger();
  fBlobTable->SetIndexNumber(_TTableBaseReportsBlob::kByReportNumberRecCounter);
  fBlobTable->FindNearest({number}, true);
  // FindNearest may stop on a later report's row, so the number is compared. With files for report
  // 7 only, a search for 5 stops on 7 and HasReport becomes false.
  hasReport->SetAsBoolean(!fBlobTable->Eof() && !fBlobTable->IsEmpty() &&
                          fBlobTable->Obj().ReportNumber->AsInteger() == number);
}

void _TTableReports::InternalDelete() {
  CreateExtraFiles();
  const int32_t number = Obj().Number->AsInteger();
  RunInTransaction(Database(), [&] {
    fBlobTable->SetIndexNumber(_TTableBaseReportsBlob::kByReportNumberRecCounter);
    TzvTableState undo;
    // If a Delete raises, the range is still lifted; otherwise later searches for other reports
    // would see only this one's rows.
    undo.OnExit([&] { fBlobTable->CancelRange(); });
    fBlobTable->SetRange({number}, {number});
    // No Next here: each Delete leaves the following row current, and a Next would skip it.
    for (fBlobTable->First(); !fBlobTable->Eof();) fBlobTable->Delete();
    fBlobTable->CancelRange();
    undo.KeepChanges();
    _TTableBaseReports::InternalDelete();
  });
}

}  // namespace zv
