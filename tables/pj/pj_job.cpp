#include "tables/pj/pj_job.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

// Extra field N (1..6) is used when control number 17504+N is set ("PJ-PJUSEEXTRAINFO1" ..) and
// labelled by control string 18000+N ("PJEXTRAINFO1" ..).
constexpr int32_t kPjUseExtraInfoBase = 17504;
constexpr int32_t kPjExtraInfoLabelBase = 18000;

constexpr TzvFieldDecl kPJJobFields[] = {ZV_PJJOB_FIELDS(ZV_FIELD_DECL)};

// Indexes 5 to 7 find the jobs an employee owns, supervises or works on (the employee
// register's delete guard).
constexpr TzvKeyDecl kPJJobKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"CustomerToBill"}},
    {kdDuplicates | kdModifiable, {AltCollate("MasterJobNumber")}},
    {kdDuplicates | kdModifiable, {"Founder"}},
    {kdDuplicates | kdModifiable, {"Owner"}},
    {kdDuplicates | kdModifiable, {"Supervisor"}},
    {kdDuplicates | kdModifiable, {"Worker"}},
};

}  // namespace

constinit const TzvTableLayout kPJJobLayout{
    .PhysicalName = "PJJOB", .TableId = IDTABLEPJJOB, .DisplayName = "Verk", .Fields = kPJJobFields,
    .Keys = kPJJobKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePJJobClass};

ZV_TABLE_CLASS(_TTablePJJob, kTzvTableClass);

_TTablePJJob::_TTablePJJob(TzvDatabase* database) : TzvRecordTable(database, kPJJobLayout) {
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

  // Options the company does not use are not shown.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!PjPhasesVisible(db)) {
    HideField(o.PhaseId);
    HideField(o.PhaseRequired);
  }
  if (!PjTasksVisible(db)) {
    HideField(o.TaskId);
    HideField(o.TaskRequired);
  }
  if (!PjJobRequestInCompanyVisible(db)) HideField(o.JobRequestRequired);
  if (!PjForeignDescriptionVisible(db)) HideField(o.ForeignName);
  // The company names the extra fields it uses; the others stay hidden.
  TzvField* const extras[] = {o.ExtraInfo1, o.ExtraInfo2, o.ExtraInfo3,
                              o.ExtraInfo4, o.ExtraInfo5, o.ExtraInfo6};
  const bool extrasUsed = PjJobExtraInfoVisible(db);
  for (int n = 1; n <= 6; ++n) {
    TzvField* f = extras[n - 1];
    if (extrasUsed && db.GetGeCtrlNumber(kPjUseExtraInfoBase + n) != 0)
      f->SetDisplayLabel(db.GetGeCtrlString(kPjExtraInfoLabelBase + n));
    else
      HideField(f);
  }
}

}  // namespace zv
