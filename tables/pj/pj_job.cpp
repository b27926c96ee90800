#include "tables/pj/pj_job.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/company_services.h"
#include "tables/ge/employee.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/pj/pj_job_services.h"
#include "tables/so/so_head.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Extra field N (1..6) is used when number setting "PJ-PJUSEEXTRAINFO<N>" is set (the N-th after
// "PJ-PJUSEEXTRAINFO") and labelled by string setting "PJEXTRAINFO<N>" (the (N-1)-th after
// "PJEXTRAINFO1").
// Automatic job numbers: the switch (company setting 14) and the control string holding the last
// number given (2).
constexpr int32_t kPjAutoJobNumbering = 14;
constexpr int32_t kPjCurrentAutoJobNumber = 2;
constexpr int kPjJobNumberWidth = 12;
// Postfixes on typed job numbers: the switch (24951) and the template (control string 96).
constexpr int32_t kPjAddPostfix = 24951;
constexpr int32_t kPjPostfixTemplate = 96;
// New jobs must name a work request when the company uses requests and 156 is 1.
constexpr int32_t kPjJobRequestMandatory = 156;

const char* const kJobDescriptionName = "Verklýsing - 1";

// Whether the identity number is the open company's or one of its institutions'.
bool PjIsMunicipalIdentity(TzvDefaultDatabase& db, const std::string& ssNumber) {
  if (BOff(ssNumber) == BOff(CompanyRecordData(db).SSNumber)) return true;
  TzvTable& institutions = db.SharedTable(IDTABLEGLSTOFNUN);
  TzvTableState state(institutions);
  institutions.CancelRange();
  for (institutions.First(); !institutions.Eof(); institutions.Next())
    if (BOff(institutions.FieldByNameZv("SSNumber")->AsString()) == BOff(ssNumber)) return true;
  return false;
}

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
// A job names its owner, supervisor and worker by number ("... finnst ekki í starfsmannaskrá."); the
// employee's delete refuses while a job names him in any of the three.
constexpr TzvReferenceDecl kPJJobReferences[] = {{"Owner", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber},
                                                 {"Supervisor", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber},
                                                 {"Worker", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber}};

}  // namespace

constinit const TzvTableLayout kPJJobLayout{
    .PhysicalName = "PJJOB", .TableId = IDTABLEPJJOB, .DisplayName = "Verk", .Fields = kPJJobFields,
    .Keys = kPJJobKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePJJobClass,
    .References = kPJJobReferences};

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
  const TzvFieldLink views[] = {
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
  SetFieldViews(views);
  if (TzvField* f = FieldByNameZv("JobDescription")) f->RecordModifiedOnChange = true;
  // Kept for older data and outside services; never shown.
  for (TzvField* f : {o.ShipNumber, o.ForeignPriceForWork, o.FarmNumber, o.Smavorugjald, o.Velagjald})
    HideField(f);

  // Options the company does not use are not shown.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::pair<TzvField*, TzvField*> dims[] = {
      {o.Dim1, o.Dim1Required}, {o.Dim2, o.Dim2Required}, {o.Dim3, o.Dim3Required}};
  const bool dimsUsed[] = {Dim1Visible(db), Dim2Visible(db), Dim3Visible(db)};
  for (int i = 0; i < 3; ++i)
    if (!dimsUsed[i]) {
      HideField(dims[i].first);
      HideField(dims[i].second);
    }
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
    if (extrasUsed && db.GetGeCtrlNumber(setting::kPjUseExtraInfo + n) != 0)
      f->SetDisplayLabel(db.GetGeCtrlString(setting::kPjExtraInfo1 + n - 1));
    else
      HideField(f);
  }
}

void _TTablePJJob::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("SalesOrderAmount", zvFormatString("Sölupöntunarupphæð", {}, 3036776), ftFloat, 0, nullptr, false, 0, 2);
  AddLookupField("SupervisorName", zvFormatString("Nafn umsjónarm.", {}, 3037110), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("JobDescription", zvFormatString("Verklýsing", {}, 3045753), ftString, 2001, nullptr, false, 0, 0);
}

void _TTablePJJob::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJJobObject& o = *fObj;
  if (TzvField* f = FieldByNameZv("SalesOrderAmount"); f != nullptr && f->Active()) {
    double amount = 0;
    if (const int32_t order = o.SalesOrderNumber->AsInteger(); order != 0) {
      TzvTable& heads = db.SharedTable(IDTABLESOHEAD);
      TzvTableState state(heads);
      state.Index(_TTableSoHead::kBySalesTypeInvoiceNumber)
          .Range({Variant(_cbSOBackOrder), Variant(order)}, {Variant(_cbSOBackOrder), Variant(order)});
      heads.First();
      if (!heads.Eof()) amount = heads.FieldByNameZv("NetAmount")->AsFloat();
    }
    f->SetAsFloat(amount);
    f->SetModified(false);
  }
  if (TzvField* f = FieldByNameZv("SupervisorName"); f != nullptr && f->Active()) {
    const std::string supervisor = o.Supervisor->AsString();
    f->SetAsString(BOff(supervisor).empty() ? std::string() : EmployeeName(db, _BOff_(supervisor)));
    f->SetModified(false);
  }
  if (TzvField* f = FieldByNameZv("JobDescription"); f != nullptr && f->Active()) {
    f->SetAsString(GetGeMemo(db, IDTABLEPJJOB, o.RecordId->AsInteger(), kPjJobDescriptionMiscId, 0));
    f->SetModified(false);
  }
}

void _TTablePJJob::SetFounderAndDates() {
  PJJobObject& o = *fObj;
  o.FoundingDate->SetAsDate(MachineDate());
  o.Founder->SetAsString(Employee(GetDefaultDatabase(*this), ""));
}

void _TTablePJJob::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  SetFounderAndDates();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (PjJobRequestInCompanyVisible(db) && db.GetGeCtrlNumber(kPjJobRequestMandatory) == 1)
    fObj->JobRequestRequired->SetAsBoolean(true);
}

void _TTablePJJob::DoAfterInsert() {
  TzvRecordTable::DoAfterInsert();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJJobObject& o = *fObj;
  if (db.GetGeCtrlNumber(kPjAutoJobNumbering) != 0 && db.GetGeCtrlStringExists(kPjCurrentAutoJobNumber)) {
    // The lock is on control string 2's own row, where the number lives: every station drawing a
    // number waits for that row, reads what the holder wrote and writes its own before letting go.
    o.Number->SetAsString(_BOff(NextControlStringNumber(db, kPjCurrentAutoJobNumber, kPjJobNumberWidth, true)));
  }
  SetFounderAndDates();
  o.EstimatedBeginingDate->SetAsDate(MachineDate());
}

std::string _TTablePJJob::NewPostFix(const std::string& typed) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string pattern = db.GetGeCtrlString(kPjPostfixTemplate);
  const int width = static_cast<int>(pattern.size());
  std::string upper = pattern;
  for (char& c : upper)
    if (c == '0') c = '9';
  TzvTable& jobs = db.SharedTable(IDTABLEPJJOB);
  std::string source = pattern;
  {
    TzvTableState state(jobs);
    state.Index(kPjJobByNumber).Range({Variant(typed + pattern)}, {Variant(typed + upper)});
    // The range also holds longer numbers that begin alike (typing A10 meets A1002): only a
    // number of the typed one's length plus the postfix's counts.
    for (jobs.Last(); !jobs.Bof(); jobs.Prior()) {
      const std::string last = jobs.FieldByNameZv("Number")->AsString();
      if (last.size() == typed.size() + pattern.size()) {
        source = last.substr(typed.size());
        break;
      }
    }
  }
  return typed + IncNumberStringTail(source, width);
}

void _TTablePJJob::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PJJobObject& o = *fObj;
  if (&field != o.Number) return;
  const std::string typed = o.Number->AsString();
  if (typed.empty() || GetDefaultDatabase(*this).GetGeCtrlNumber(kPjAddPostfix) != 1) return;
  o.Number->SetAsString(NewPostFix(typed));
}

// Every rule runs; the field reported is the first failing rule's.
void _TTablePJJob::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJJobObject& o = *fObj;
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string number = o.Number->AsString();
  if (BOff(number).empty()) fail(zvFormatString("Slá verður inn númer verks.", {}, 3011297), o.Number);
  if (const std::string master = o.MasterJobNumber->AsString(); !master.empty()) {
    if (StringMin(master, number) == 0)
      fail(zvFormatString("Yfirverk getur ekki verið sama og númer og verk.", {}, 3011298), o.MasterJobNumber);
    if (!PjJobExists(db, master, false))
      fail(zvFormatString("Yfirverk %s er ekki til í verkaskrá.", {master}, 3036600), o.MasterJobNumber);
  }
  const std::string customer = o.CustomerToBill->AsString();
  const bool customerExists = !BOff(customer).empty() && CustomerExists(db, customer, false);
  if (!BOff(customer).empty()) {
    const std::string shown = _BOff(customer);
    if (!customerExists) {
      fail(zvFormatString("Greiðandi %s finnst ekki í skuldunautaskrá.", {shown}, 3036601), o.CustomerToBill);
    } else {
      TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
      if (customers.FieldByNameZv("Blocked")->AsBoolean())
        fail(zvFormatString("Ekki hægt að stofna verk þar sem valinn greiðandi %s er lokaður.", {shown}, 3020227),
             o.CustomerToBill);
      else if (customers.FieldByNameZv("BlockedForSalesInvoice")->AsBoolean())
        fail(zvFormatString("Ekki hægt að stofna verk þar sem valinn greiðandi %s er lokaður fyrir sölu.", {shown},
                            3043597),
             o.CustomerToBill);
    }
  }
  if (const std::string group = o.Group->AsString(); !group.empty() && !PjGroupExists(db, group, false))
    fail(zvFormatString("Verkflokkur %s ekki til í verkflokkaskrá.", {group}, 3036602), o.Group);
  const struct {
    TzvField* Field;
    const char* Text;
    int32_t Number;
  } people[] = {
      {o.Owner, "Eigandi %s finnst ekki í starfsmannaskrá.", 3036603},
      {o.Supervisor, "Umsjónarmaður %s finnst ekki í starfsmannaskrá.", 3036604},
      {o.Worker, "Starfsmaður %s finnst ekki í starfsmannaskrá.", 3036605},
  };
  for (const auto& p : people) {
    const std::string employee = p.Field->AsString();
    if (!BOff(employee).empty() && !GeEmployeeExists(db, _BOff_(employee), false))
      fail(zvFormatString(p.Text, {_BOff(employee)}, p.Number), p.Field);
  }
  if (const std::string d = o.Dim1->AsString(); !d.empty() && !Dim1Exists(db, d, false))
    fail(zvFormatString("Deild %s er ekki til.", {d}, 3036606), o.Dim1);
  if (const std::string d = o.Dim2->AsString(); !d.empty() && !Dim2Exists(db, d, false))
    fail(zvFormatString("Verkefni %s er ekki til.", {d}, 3036607), o.Dim2);
  // Dimension 3 is the fund code.
  if (const std::string d = o.Dim3->AsString(); !d.empty() && !Dim3Exists(db, d, false))
    fail(zvFormatString("Sjóður %s er ekki til.", {d}, 3036608), o.Dim3);
  if (const std::string phase = o.PhaseId->AsString(); !phase.empty() && !PjPhaseExists(db, phase, false))
    fail(zvFormatString("Verkþáttur %s ekki til í verkþáttaskrá.", {phase}, 3036610), o.PhaseId);
  if (const std::string task = o.TaskId->AsString(); !task.empty() && !PjTaskExists(db, task, false))
    fail(zvFormatString("Verkliður %s ekki til í verkliðaskrá.", {task}, 3036611), o.TaskId);
  const double discount = o.JobDiscountPercent->AsFloat();
  if (discount < 0)
    fail(zvFormatString("Afsláttarprósenta verks má ekki vera negatíf.", {}, 3011310), o.JobDiscountPercent);
  if (discount > 100)
    fail(zvFormatString("Afsláttarprósenta verks má ekki fara yfir 100%%.", {}, 3011311), o.JobDiscountPercent);
  if (o.SortOnInvoiceAfterDate->AsBoolean() &&
      (o.TimeSumUpType->AsInteger() != _cbPjTimeRecords || o.CostSumUpType->AsInteger() != _cbPjCostRecords))
    fail(zvFormatString("Dagsetningaröðun er bara virk ef tímum og kostnaði er safnað upp eftir færslum", {},
                        3024111),
         o.SortOnInvoiceAfterDate);
  const std::string ledgerCode = o.LedgerCode->AsString();
  const bool ledgerCodeExists = !ledgerCode.empty() && PjLedgerCodeExists(db, ledgerCode, false);
  if (!ledgerCode.empty() && !ledgerCodeExists)
    fail(zvFormatString("Bókunarflokkurinn %s er ekki til.", {ledgerCode}, 3045310), o.LedgerCode);
  // In-house trading is between the municipality and its own institutions only.
  if (GLSveitVisible(db) && ledgerCodeExists &&
      db.SharedTable(IDTABLEPJLEDGERCODES).FieldByNameZv("InhouseInvoiceCosting")->AsBoolean() && customerExists) {
    const std::string ssNumber = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("SSNumber")->AsString();
    if (!PjIsMunicipalIdentity(db, ssNumber))
      fail(zvFormatString("Villa: Bókunarflokkur verksins tilgreinir innanhússviðskipti, en kt verkkaupa passar samt "
                          "ekki við kt sveitarfélagsins eða stofnana þess.",
                          {}, 3045311),
           o.LedgerCode);
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

bool _TTablePJJob::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  return PjJob_CanDelete(GetDefaultDatabase(*this), fObj->Number->AsString(), errorText);
}

// The guard lives in the delete itself: a caller that never asks CanDelete (the tool, another
// module) must not leave transactions naming a job that is gone.
// It asks under the job row's lock, which a transaction's post takes before it is written: the
// delete either sees that transaction committed or is over before it is written.
void _TTablePJJob::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string number = fObj->Number->AsString();
  RunInTransaction(Database(), [&] {
    {
      // Put back before the delete: this table may be the shared one.
      auto& jobs = static_cast<_TTablePJJob&>(db.SharedTable(&k_TTablePJJobClass));
      TzvTableState state(jobs);
      state.Index(kPjJobByNumber);
      (void)FindkeyLockedUntilTransactionEnds(jobs, {Variant(number)});
    }
    std::string refusal;
    if (!PjJob_CanDelete(db, number, refusal)) throw Exception(refusal);
    TzvRecordTable::InternalDelete();
  });
}

// The job row and its description memo are written together or not at all.
void _TTablePJJob::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJJobObject& o = *fObj;
  TzvField* description = FieldByNameZv("JobDescription");
  const bool changed = description != nullptr && description->Active() && description->Modified();
  const std::string text = changed ? description->AsString() : std::string();
  RunInTransaction(Database(), [&] {
    const std::string customer = o.CustomerToBill->AsString();
    o.CustomerNameToBill->SetAsString(BOff(customer).empty() ? std::string() : CustomerName(db, customer));
    TzvRecordTable::InternalPost();
    if (changed)
      InsertUpdateGeMemo(db, IDTABLEPJJOB, o.RecordId->AsInteger(), kPjJobDescriptionMiscId, 0, text,
                         kJobDescriptionName, 0, Database());
  });
}

}  // namespace zv
