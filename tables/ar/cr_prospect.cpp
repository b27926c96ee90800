#include "tables/ar/cr_prospect.h"

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/person_controller.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/ge_person.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_CRPROSPECT_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("IdNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("FirstName")}},
    {kdDuplicates | kdModifiable, {AltCollate("MiddleName")}},
    {kdDuplicates | kdModifiable, {AltCollate("SurName")}},
    {kdDuplicates | kdModifiable, {AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {AltCollate("Title")}},
    {kdDuplicates | kdModifiable, {AltCollate("SSNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address2")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address3")}},
    {kdDuplicates | kdModifiable, {AltCollate("Address4")}},
    {kdDuplicates | kdModifiable, {AltCollate("ZipCode"), AltCollate("Address1")}},
    {kdDuplicates | kdModifiable, {AltCollate("HomePhone")}},
    {kdDuplicates | kdModifiable, {AltCollate("MobilePhone")}},
    {kdDuplicates | kdModifiable, {AltCollate("WorkPhone")}},
    {kdDuplicates | kdModifiable, {AltCollate("Fax")}},
    {kdDuplicates | kdModifiable, {AltCollate("URL")}},
    {kdDuplicates | kdModifiable, {AltCollate("Email")}},
    {kdDuplicates | kdModifiable, {AltCollate("SurName"), AltCollate("FirstName")}},
    {kdDuplicates | kdModifiable, {AltCollate("Salutation")}},
    {kdDuplicates | kdModifiable, {AltCollate("Group"), AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {AltCollate("County"), AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {AltCollate("CountryCode"), AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {"Gender", AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {"AllowEmail", AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {"AllowBulkEmail", AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {"AllowPhoneCall", AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {"AllowMail", AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {"AllowVisit", AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {"BirthDate", AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {AltCollate("Salesperson"), AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {AltCollate("CountyCode"), AltCollate("FullName")}},
    {kdDuplicates | kdModifiable, {AltCollate("Tag")}},
};

struct FieldViewId {
  const char* Field;
  int32_t ViewId;
};

// The registers a field's value is chosen from.
constexpr FieldViewId kViewIds[] = {
    {"IdNumber", IDTABLECRMPROSPECTS}, {"ZipCode", 12032}, {"CountryCode", 12033},
    {"Email", 1031}, {"URL", 1030}, {"Group", 8449}, {"Salesperson", 10251},
    {"Vendor", IDTABLEAPVENDORS}, {"LanguageCode", 12034}, {"CurrencyCode", 12046},
    {"BankCode", 12042}, {"CountyCode", 12043},
};

constexpr int32_t kNoGender = 3;

}  // namespace

constinit const TzvTableLayout kCRProspectLayout{
    .PhysicalName = "CRPROSP", .TableId = IDTABLECRMPROSPECTS, .DisplayName = "Mögulegir viðskiptavinir",
    .Fields = kFields, .RecordLength = 1524, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRProspectClass};

ZV_TABLE_CLASS(_TTableCRProspect, kTzvTableClass);

_TTableCRProspect::_TTableCRProspect(TzvDatabase* database) : TzvRecordTable(database, kCRProspectLayout) {
  // A refused number leaves the prospect being entered, for the user to correct.
  SetCancelOnPostExceptions(false);
}

_TTableCRProspect::~_TTableCRProspect() = default;

void _TTableCRProspect::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  CRProspectObject& o = *fObj;
  // Prospect and vendor numbers are numbers kept as text: right-justified they sort as numbers.
  o.IdNumber->StringRJust = true;
  o.Vendor->StringRJust = true;
  for (const FieldViewId& v : kViewIds) FieldByNameZv(v.Field)->Viewid = v.ViewId;
  o.Gender->FieldOptions = foGender;
  // Type, status and rating are codes of the general groups, each in its own sub-register.
  o.AType->Viewid = o.AStatus->Viewid = o.ARating->Viewid = 10336;
  o.AType->SubViewid = 11;
  o.AStatus->SubViewid = 12;
  o.ARating->SubViewid = 13;
  o.AStatus->FieldOptions = o.ARating->FieldOptions = foFieldWithColorLink;
}

void _TTableCRProspect::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  CRProspectObject& o = *fObj;
  o.Gender->SetAsInteger(kNoGender);
  o.CountryCode->SetAsString(IsoCountryCode(GetDefaultDatabase(*this).SystemCountry()));
  for (TzvField* f : {o.AllowEmail, o.AllowBulkEmail, o.AllowPhoneCall, o.AllowMail, o.AllowVisit})
    f->SetAsBoolean(true);
}

std::string _TTableCRProspect::OldIdNumber() {
  const std::vector<Variant> old = OldFieldValues();
  TzvFieldList& fields = zvFieldList();
  for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i)
    if (fields.Fields(i) == fObj->IdNumber) return old[static_cast<size_t>(i)].ToString();
  return fObj->IdNumber->AsString();
}

void _TTableCRProspect::InternalPost() {
  // Prospects and customers share one number space: a prospect may not take a customer's number.
  CRProspectObject& o = *fObj;
  const bool numberNew = State() == dsInsert || OldIdNumber() != o.IdNumber->AsString();
  if (numberNew && CustomerExists(GetDefaultDatabase(*this), o.IdNumber->AsString(), false))
    throw EzvDatabaseError("Customer exists \"" + o.IdNumber->DisplayText() + "\"",
                           dberr::CustProspRecordExists, o.IdNumber);
  if (fLinkToGePerson) {
    TzvRecordTable::InternalPost();
    return;
  }
  if (!fPersonController) fPersonController = std::make_unique<TPersonController>(Database());
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    fPersonController->InsertUpdatePerson(*this);
  });
}

}  // namespace zv
