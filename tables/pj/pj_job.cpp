#include "tables/pj/pj_job.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPJJobFields[] = {ZV_PJJOB_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeySegmentDecl kPJJobKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Number", kdModifiable | kdAltCollate},
};

std::unique_ptr<TzvTable> MakePJJob() { return std::make_unique<_TTablePJJob>(); }

}  // namespace

const TzvTableLayout kPJJobLayout{"PJJOB", IDTABLEPJJOB, "Verk", 0, kPJJobFields, 0, kPJJobKeys};

const TzvTableClassInfo k_TTablePJJobClass{"_TTablePJJob", &kTzvTableClass, MakePJJob};

_TTablePJJob::_TTablePJJob(TzvDatabase* database) : TzvRecordTable(database) {
  SetTableName("PJJOB.DAT");
  SetDatapath("COMPANY");
  UseCompany = true;
  SetTableID(IDTABLEPJJOB);
  UseDefaultRec = true;
}

void _TTablePJJob::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PJJobObject& o = *fObj;
  // Customer and employee numbers are numbers kept as text: right-justified they sort as numbers.
  for (TzvField* f : {o.CustomerToBill, o.CustomerToRecieve, o.Founder, o.Owner, o.Supervisor, o.Worker})
    f->StringRJust = true;
  struct ViewLink {
    TzvField* Field;
    int32_t Viewid;
  };
  const ViewLink views[] = {
      {o.MasterJobNumber, IDTABLEPJJOB},
      {o.QuotationNumber, IDTABLESOHEAD},
      {o.CustomerToBill, IDTABLEARCUSTOMERS},
      {o.CustomerToRecieve, IDTABLEARCUSTOMERS},
      {o.Group, IDTABLEPJGROUPS},
      {o.Founder, IDTABLEGEEMPLOYEES},
      {o.Owner, IDTABLEGEEMPLOYEES},
      {o.Supervisor, IDTABLEGEEMPLOYEES},
      {o.Worker, IDTABLEGEEMPLOYEES},
      {o.Dim1, IDTABLEGEDIMENSION1},
      {o.Dim2, IDTABLEGEDIMENSION2},
      {o.Dim3, IDTABLEGEDIMENSION3},
      {o.PhaseId, IDTABLEPJPHASES},
      {o.TaskId, IDTABLEPJTASKS},
      {o.LedgerCode, IDTABLEPJLEDGERCODES},
      {o.Serialnumber, IDTABLEINSERIALNUMBERS},
      {o.QuotationCurrencyCode, IDTABLECURRENCYHEADS},
      {o.SalesOrderNumber, IDTABLESOHEAD},
      {o.FarmNumber, IDTABLEFARMNUMBER},
      {o.ZipCode, IDTABLEPOSTCODES},
  };
  for (const ViewLink& v : views) v.Field->Viewid = v.Viewid;
  // Kept for older data and outside services; never shown.
  for (TzvField* f : {o.ShipNumber, o.ForeignPriceForWork, o.FarmNumber, o.Smavorugjald, o.Velagjald})
    HideField(f);
}

}  // namespace zv
