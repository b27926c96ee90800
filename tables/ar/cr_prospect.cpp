#include "tables/ar/cr_prospect.h"

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_services.h"
#include "tables/ar/person_controller.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/ge/file_links.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/memo_services.h"
#include "tables/ar/ar_ports.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"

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


// The registers a field's value is chosen from.
constexpr TzvFieldView kViewIds[] = {
    {"IdNumber", IDTABLECRMPROSPECTS}, {"ZipCode", IDTABLEPOSTCODES}, {"CountryCode", IDTABLECOUNTRY},
    {"Email", kViewEmail}, {"URL", kViewWebAddress}, {"Group", IDTABLEARGROUPS}, {"Salesperson", IDTABLEGESALESPERSONS},
    {"Vendor", IDTABLEAPVENDORS}, {"LanguageCode", IDTABLELANGUAGE}, {"CurrencyCode", IDTABLECURRENCYHEADS},
    {"BankCode", IDTABLEBANKS}, {"CountyCode", IDTABLECOUNTYS},
};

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
  SetFieldViews(*this, kViewIds);
  o.Gender->FieldOptions = foGender;
  // Type, status and rating are codes of the general groups, each in its own sub-register.
  o.AType->Viewid = o.AStatus->Viewid = o.ARating->Viewid = IDTABLEGEGROUPS;
  o.AType->SubViewid = _cbGroupCRMProspectType;
  o.AStatus->SubViewid = _cbGroupCRMProspectStatus;
  o.ARating->SubViewid = _cbGroupCRMProspectRating;
  o.AStatus->FieldOptions = o.ARating->FieldOptions = foFieldWithColorLink;
  // In Iceland the place comes from the post code (TheCity).
  if (GetDefaultDatabase(*this).SystemCountryIsIceLand()) HideField(o.City);
  // Payment data is stored as typed, so it never shows: the numbers leave an export as their last
  // four digits only, the holder's name not at all.
  HideField(o.CreditCardNumber);
  for (TzvField* f : {o.CreditCardName, o.BankAccountNumber, o.IBANNumber}) f->SecretValue = true;
  // A name people type: a letter the record cannot hold (Ł) is kept as its nearest one, with a word.
  o.FullName->NearestLetters = true;
  for (TzvField* f : {o.CreditCardNumber, o.BankAccountNumber, o.IBANNumber})
    f->SecretExport = TzvField::TzvSecretExport::LastFour;
}

void _TTableCRProspect::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("TheCity", zvFormatString("Staður", {}, 3022736), ftString, 41, nullptr, false, 0, 0);
}

void _TTableCRProspect::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* city = FieldByNameZv("TheCity");
  if (city != nullptr && city->Active())
    city->SetAsString(PostCodeName(GetDefaultDatabase(*this), fObj->ZipCode->AsString()));
}

void _TTableCRProspect::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  CRProspectObject& o = *fObj;
  bool ssNumberChanged = &field == o.SSNumber;
  if (&field == o.IdNumber) {
    const std::string number = BOff(o.IdNumber->AsString());
    if (LegalPersonalIdNumberWithoutExceptions(number)) {
      o.SSNumber->SetAsString(number);
      if (const int64_t born = BirthdayFromIdNumber(number); born > 0)
        o.BirthDate->SetAsDate(static_cast<uint32_t>(born));
      ssNumberChanged = true;
    }
  }
  // A company's number carries its day above 31.
  if (ssNumberChanged && StringMin(Utf8Copy(o.SSNumber->AsString(), 1, 2), "31") > 0)
    o.Gender->SetAsInteger(_cbGenderCompany);
}

void _TTableCRProspect::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  CRProspectObject& o = *fObj;
  o.Gender->SetAsInteger(_cbNoGender);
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

bool _TTableCRProspect::AnotherProspectHolds(const std::string& number) {
  // A prospect without a number claims none.
  if (_BOff(number).empty()) return false;
  _TTableCRProspect others(Database());
  others.Open();
  TzvTableState state(others);
  state.Index(kByIdNumber).Range({Variant(number)}, {Variant(number)});
  const int32_t own = State() == dsInsert ? 0 : fObj->RecordId->AsInteger();
  for (others.First(); !others.Eof(); others.Next())
    if (others.Obj().RecordId->AsInteger() != own) return true;
  return false;
}

void _TTableCRProspect::InternalPost() {
  // Prospects and customers share one number space: a prospect may not take a customer's number.
  CRProspectObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool numberNew = State() == dsInsert || OldIdNumber() != o.IdNumber->AsString();
  if (!fLinkToGePerson && !fPersonController) fPersonController = std::make_unique<TPersonController>(Database());
  RunInTransaction(Database(), [&] {
    // Looked for under the hold a customer's post takes on a number new to it: of a customer and a
    // prospect given one number by two users at once, the later one is refused.
    if (numberNew) {
      HoldCustomerNumberUntilTransactionEnds(db, o.IdNumber->AsString());
      if (CustomerExists(db, o.IdNumber->AsString(), false))
        DbRefusal(zvFormatString("Þegar er til skuldunautur með þessu númeri.", {}, 3006161),
                  dberr::CustProspRecordExists, o.IdNumber, "Customer exists \"" + o.IdNumber->DisplayText() + "\"");
      // The same hold keeps two prospects of one number apart: the conversion, the contacts and the
      // persons register find the prospect by its number, so the number names one.
      if (AnotherProspectHolds(o.IdNumber->AsString()))
        DbRefusal(zvFormatString("Þegar er til mögulegur viðskiptavinur með þessu númeri.", {}, 3021235),
                  dberr::CustProspRecordExists, o.IdNumber, "Prospect exists \"" + o.IdNumber->DisplayText() + "\"");
    }
    TzvRecordTable::InternalPost();
    if (!fLinkToGePerson) fPersonController->InsertUpdatePerson(*this);
  });
}

void _TTableCRProspect::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string number = fObj->IdNumber->AsString();
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, IDTABLECRMPROSPECTS, recordId, Database());
    DeleteGeFileLink(db, IDTABLECRMPROSPECTS, recordId, Database());
    DeleteGeActivityLink(db, _cbActProspect, number, Database());
    DeleteCRAttributeLink(db, _cbCRMLTProspects, number, Database());
    DeleteCRSampleLine(db, _cbCRMLTProspects, number, Database());
    gDeleteMemberGroupLinks(db, _cbCRMLTProspects, number, Database());
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
