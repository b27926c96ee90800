/*
 * Keeps persons that may stand in several rows, one for each role, under the same number. Opening
 * creates extra fields that show the linked customer or prospect record and the current
 * subscription beside each person. Inserting or editing a person also puts the linked record in
 * insert or edit. Posting then writes the other rows of the number, the linked record or
 * subscription, and last the person's own row, in one transaction; deleting follows the same
 * pattern. The person type and the link table must be set before opening, since the fields are
 * built from them.
 */
#include "tables/ge/ge_person.h"

#include "engine/db_error.h"
#include "engine/field_data_type.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/subscription_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/number_series.h"
#include "tables/ge/person_copies.h"
#include "tables/ge/person_link.h"
#include "tables/ge/person_links.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The highest type SetPersonType accepts. A type added after it is refused until this constant
// moves along.
constexpr int32_t kLastPersonType = _cbCRMLTJobRequest;
constexpr int32_t kSubscriberSeries = 55;  // "GE-CRMLTSubscriptor"

constexpr TzvFieldDecl kPersonFields[] = {ZV_GEPERSON_FIELDS(ZV_FIELD_DECL)};
// The place in the list is the index number: DoFieldChange searches index 2 for a number and index
// 4 for an alias number. Duplicates are allowed on both, which is what lets one number have a row
// for each person type.
constexpr TzvKeyDecl kPersonKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"PersonType", "Number"}},
    {kdDuplicates | kdModifiable, {"Number"}},
    {kdDuplicates | kdModifiable, {"PersonType", "AliasNumber"}},
    {kdDuplicates | kdModifiable, {"AliasNumber"}},
};

// Input is held to six characters, year and number as in 202403, though the fields have room for
// more.
constexpr int kGEPersonIssueLength = 6;
constexpr int32_t kFileNotFound = 12;  // the record manager's status for a missing file

// The current subscription's fields, in the order of TGePersonLinkField, and the link fields
// they show.
struct SubscriptionField {
  const char* Name;
  const char* Label;
  // Zero means that the field has no caption; DoCreateCalcFields then gives it an empty label
  // instead of asking for a text.
  int32_t TextNumber;
  TFieldType Type;
  int Size;
  const char* LinkField;
};
// The position in this table is the only tie between a shown field and its link field when fields
// are created, filled and written back. A row too few still compiles and leaves null names at the
// end, so a new enum value needs its row at the same place.
constexpr SubscriptionField kSubscriptionFields[plFieldCount] = {
    {"GEPLinkQuantity", "Fjöldi blaða", 3025509, ftFloat, 8, "Quantity"},
    {"GEPLinkInactive", "Óvirk", 3025513, ftBoolean, 1, "Inactive"},
    {"GEPLinkORMemFeeRecordId", "ORFeeHeadId", 3025711, ftInteger, 4, "ORMemFeeRecordId"},
    {"GEPLinkDateFrom", "Dagsetning frá", 3025712, ftDate, 8, "DateFrom"},
    {"GEPLinkDateTo", "Dagsetning til", 3025713, ftDate, 8, "DateTo"},
    {"GEPLinkSkipInDistribution", "Sleppa í dreifingu", 3025714, ftBoolean, 1, "SkipInDistribution"},
    {"GEPLinkDateNextInvoiced", "Næst reikningsfært", 3025715, ftDate, 8, "DateNextInvoiced"},
    {"GEPLinkSalesPerson", "Sölumaður", 3026013, ftString, 13, "SalesPerson"},
    {"GEPLinkReasonCodeId", "Ástæða", 3026014, ftString, 5, "ReasonCodeId"},
    {"GePLinkContactInfo", "Berist til", 3026069, ftString, 41, "ContactInfo"},
    {"GEPLinkCheckSelection1", "", 0, ftBoolean, 1, "CheckSelection1"},
    {"GEPLinkIssueFrom", "Tölublað frá", 3029515, ftString, 9, "IssueFrom"},
    {"GEPLinkIssueTo", "Tölublað til (ekki með)", 3029516, ftString, 9, "IssueTo"},
    {"GEPLinkIssueTrialFrom", "Tilb. tölublað frá", 3029517, ftString, 9, "IssueTrialFrom"},
    {"GEPLinkIssueTrialTo", "Tilb. tölublað til og með", 3029518, ftString, 9, "IssueTrialTo"},
    {"GEPLinkIssueLast", "Síðasta tölublað", 3029519, ftString, 9, "IssueLast"},
    {"GEPLinkIssueNextInvoice", "Tölub. næst reikningsfært", 3030155, ftString, 9, "IssueNextInvoice"},
    {"GEPLinkIssueTrialDiscountPercent", "Tilb. tölub. afsláttur", 3029520, ftFloat, 8,
     "IssueTrialDiscountPercent"},
    {"GEPLinkInvoiceSeparately", "Sér reikningur", 3029977, ftBoolean, 1, "InvoiceSeparately"},
};
// The fields that hold an issue, and so get the length limit and the check in Validate. The trial
// discount is a percentage and is hidden separately.
constexpr TGePersonLinkField kIssueFields[] = {plIssueFrom, plIssueTo, plIssueTrialFrom,
                                               plIssueTrialTo, plIssueLast, plIssueNextInvoice};
constexpr TGePersonLinkField kDateFields[] = {plDateFrom, plDateTo, plDateNextInvoiced};

// Fields of the link table that get no copy here: its header and closing field, and secrets,
// which are never shown beside another table's rows (masked fields are left out by their type).
constexpr const char* kNeverCopied =
    "RECORDID;FIXEDFILLER;RECORDCREATOR;RECORDCREATED;RECORDMODIFIER;RECORDMODIFIED;"
    "DONOTUSEENDFIELD;PASSWORD;";

// What each twin keeps of its own when another row of its number is copied into it.
constexpr const char* kTwinKeeps =
    "NUMBER;ALIASNUMBER;LINKRECORDID;PERSONTYPE;INACTIVE;BLOCKED;GROUP;TAG;"
    "USEARCUSTCONTACTINFO;SYNCARCUSTGEPERADDRESSES;";

// Subscribers count as customer writers here, but InternalPost handles them in an earlier branch
// with rules of their own. The order of those branches therefore matters.
bool GEPersonWritesCustomer(int32_t type) {
  return type == _cbCRMLTCustomers || type == _cbCRMLTBeneficiary || type == _cbCRMLTSubscriptor ||
         type == _cbCRMLTMember;
}

}  // namespace

ZV_TABLE_CLASS(_TTableGePerson, kTzvTableClass);

constinit const TzvTableLayout kGePersonLayout{
    .PhysicalName = "GEPERSON", .TableId = IDTABLEGEPERSON, .DisplayName = "Nafnaskrá",
    .Fields = kPersonFields, .Keys = kPersonKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePersonClass};

// A country without a case gives an empty code, and DoOnNewRecord then leaves the country of a new
// person blank.
const char* IsoCountryCode(TzvSupportedCountries country) {
  switch (country) {
    case _scIceland: return "IS";
    case _scDenmark: return "DK";
    case _scSweden: return "SE";
    case _scEngland: return "GB";
    case _scUSA: return "US";
    default: return "";
  }
}

// A standalone row neither spreads its values to other rows of its number nor receives or is
// deleted with theirs. Both the update and the delete of twins ask this about the row itself and
// about each row they meet.
bool IsStandalonePersonType(int32_t personType) { return personType == _cbCRMLTSubscriptor; }

_TTableGePerson::_TTableGePerson(TzvDatabase* database) : TzvRecordTable(database, kGePersonLayout) {
  UseDefaultRec = true;
}

void _TTableGePerson::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The copies of the link table's fields come first, so that their place is known.
  fLinkFieldList.clear();
  if (fLinkTable) {
    // The link table has to be open here, because its field list is what the copies are made from.
    if (!fLinkTable->Active()) {
      fLinkTable->SetDatabase(Database());
      fLinkTable->Open();
    }
    const std::string excluded =
        std::string(kNeverCopied) + CorrespondingFieldNames() + GetExcludedLinkFieldNames();
    TzvFieldList& fields = fLinkTable->zvFieldList();
    for (int i = 0; i < fields.Count(); ++i) {
      TzvField* f = fields.Fields(i);
      // Names are compared in capitals with their closing semicolon, so that NUMBER does not match
      // the beginning of a longer name. Every list joined into the excluded names must therefore
      // end with a semicolon.
      if (excluded.find(ISLUppercaseString(f->FieldName()) + ";") != std::string::npos) continue;
      if (HasDataTypeFlag(f->InternalDataType(), dtfMasked)) continue;
      // The underscore keeps the copy apart from a person field of the same name. DoCreateFields
      // finds the copy again by the same rule.
      AddLookupField(f->FieldName() + "_", f->DisplayLabel(), f->DataType(), f->DataSize(), nullptr,
                     false, f->ComboKey(), 0);
      // Only fields that really got a copy are listed, in the order of creation; fLinkCopies is
      // later built in the same order and the two are read by a common index.
      fLinkFieldList.push_back(f);
    }
  }
  AddLookupField("Age", zvFormatString("Aldur", {}, 3022745), ftInteger, 4, nullptr, false, 0, 0);
  for (const SubscriptionField& f : kSubscriptionFields)
    AddLookupField(f.Name, f.TextNumber == 0 ? std::string() : zvFormatString(f.Label, {}, f.TextNumber),
                   f.Type, f.Size, nullptr, f.TextNumber == 0, 0, f.Type == ftFloat ? 0 : 0);
}

// Adds nothing here. Names returned from this method are joined to the other exclusions, so they
// have to be in capitals, each closed by a semicolon.
std::string _TTableGePerson::GetExcludedLinkFieldNames() { return {}; }

_TTableGePerson::~_TTableGePerson() = default;

// Zero is accepted, negative values and those above kLastPersonType raise. The display name is
// changed at once only on an open table, as InternalOpen sets it otherwise. Lookups chosen by type
// are set in DoCreateFields and do not follow a later change made here.
void _TTableGePerson::SetPersonType(int32_t value) {
  if (value < 0 || value > kLastPersonType)
    throw Exception("Þekki ekki þessa persónutegund: " + std::to_string(value));
  fPersonType = value;
  if (Active()) SetDisplayName(GetComboValuesByKey(kComboKeyCRMLinkType, value));
}

// Takes ownership of the table, once: the field copies point into it, so replacing it would leave
// them pointing at fields that are gone.
void _TTableGePerson::SetLinkTable(std::unique_ptr<TzvTable> table) {
  if (fLinkTable) throw Exception("Hef þegar linktable");
  fLinkTable = std::move(table);
}

// A second object on the same table, made at first use, lets other rows of a number be read and
// written without moving this table from its current row. Its twin flag stops a post or delete
// made through it from starting the same walk again.
_TTableGePerson& _TTableGePerson::Twins() {
  if (!fTwins) {
    fTwins = std::make_unique<_TTableGePerson>(Database());
    fTwins->fIsTwinTable = true;
  }
  if (!fTwins->Active()) fTwins->Open();
  return *fTwins;
}

// Expects the calculated fields to exist already: the copies, the age and the subscription fields
// are looked up by name here, and a missing copy raises.
void _TTableGePerson::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GePersonObject& o = *fObj;
  // Identity and customer numbers are numbers kept as text: right-justified they sort as numbers.
  o.Number->StringRJust = true;
  o.AliasNumber->StringRJust = true;
  o.Number->Viewid = o.AliasNumber->Viewid = IDTABLEGEPERSON;
  o.AliasNumber->SubViewid = kCRMLinkAllPersonsSubView;
  switch (fPersonType) {
    // For these types the number is looked up among persons of the same type; for the others no
    // sub-view is set.
    case _cbCRMLTProspects: case _cbCRMLTCustomers: case _cbCRMLTBeneficiary: case _cbCRMLTSubscriptor:
    case _cbCRMLTMember:
      o.Number->SubViewid = fPersonType;
      break;
    default:
      break;
  }
  o.ZipCode->Viewid = o.SecondaryZipCode->Viewid = IDTABLEPOSTCODES;
  o.CountyCode->Viewid = IDTABLECOUNTYS;
  o.CountryCode->Viewid = o.OriginCountryCode->Viewid = o.SecondaryCountryCode->Viewid = IDTABLECOUNTRY;
  o.Email->Viewid = kViewEmail;
  o.URL->Viewid = kViewWebAddress;
  o.BankCode->Viewid = IDTABLEBANKS;
  o.Gender->FieldOptions = foGender;
  // Prospects have their own group register, while customers, beneficiaries, members and
  // subscribers share the customer groups. Other types get no register for the group here.
  if (fPersonType == _cbCRMLTProspects) o.Group->Viewid = IDTABLECRMGROUPS;
  if (GEPersonWritesCustomer(fPersonType) && fPersonType != _cbCRMLTSubscriptor)
    o.Group->Viewid = IDTABLEARGROUPS;
  if (fPersonType == _cbCRMLTSubscriptor) o.Group->Viewid = IDTABLEARGROUPS;
  o.AliasNumber->SetIsModifiable(false);

  // The list is rebuilt each time the fields are created; without clearing, the indexes would no
  // longer match fLinkFieldList.
  fLinkCopies.clear();
  for (TzvField* f : fLinkFieldList) {
    TzvField* copy = FieldByNameZv(f->FieldName() + "_");
    if (copy == nullptr) throw Exception("Misræmi í lookup!");
    copy->RecordModifiedOnChange = true;
    fLinkCopies.push_back(copy);
  }
  fAge = FieldByNameZv("Age");
  for (int i = 0; i < plFieldCount; ++i) {
    TzvField* f = FieldByNameZv(kSubscriptionFields[i].Name);
    fGEPLink[i] = f;
    if (f == nullptr) continue;
    f->RecordModifiedOnChange = true;
  }
  for (TGePersonLinkField i : kIssueFields) fGEPLink[i]->MaxInputLength = kGEPersonIssueLength;
  fGEPLink[plQuantity]->Decimals = 0;
  HideField(fGEPLink[plCheckSelection1]);
  // Subscriptions are counted by date or by issue: the other kind's fields mean nothing.
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kOrSubscriptionBuildType) != 0) {
    for (TGePersonLinkField i : kDateFields) HideField(fGEPLink[i]);
  } else {
    for (TGePersonLinkField i : kIssueFields) HideField(fGEPLink[i]);
    HideField(fGEPLink[plIssueTrialDiscountPercent]);
  }
}

// The link table is opened first, since the person's own fields are partly made from its fields.
void _TTableGePerson::InternalOpen() {
  if (fLinkTable) {
    fLinkTable->SetDatabase(Database());
    if (!fLinkTable->Active()) fLinkTable->Open();
  }
  TzvRecordTable::InternalOpen();
  SetDisplayName(GetComboValuesByKey(kComboKeyCRMLinkType, fPersonType));
}

void _TTableGePerson::InternalClose() {
  TzvRecordTable::InternalClose();
  if (fLinkTable && fLinkTable->Active()) fLinkTable->Close();
}

// The link table was put in edit or insert together with the person. If it stayed there,
// FindLinkRecord would refuse to search and the next persons would show no linked record.
void _TTableGePerson::InternalCancel() {
  TzvRecordTable::InternalCancel();
  if (fLinkTable && fLinkTable->Active() && fLinkTable->State() != dsBrowse) fLinkTable->Cancel();
}

void _TTableGePerson::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  GePersonObject& o = *fObj;
  o.Number->SetAsString("");
  o.Gender->SetAsInteger(_cbNoGender);
  o.CountryCode->SetAsString(IsoCountryCode(GetDefaultDatabase(*this).SystemCountry()));
  for (TzvField* f : {o.AllowEmail, o.AllowBulkEmail, o.AllowPhoneCall, o.AllowMail, o.AllowVisit})
    f->SetAsBoolean(true);
}

// The subscriber's number is drawn before the link table is prepared, because that step searches
// by number. The change marks are cleared last, so that only later input counts as a change to the
// subscription.
void _TTableGePerson::DoAfterInsert() {
  TzvRecordTable::DoAfterInsert();
  fObj->PersonType->SetAsInteger(fPersonType);
  if (fPersonType == _cbCRMLTSubscriptor)
    fObj->Number->SetAsString(
        std::to_string(GetNextGeNumbers(GetDefaultDatabase(*this), kSubscriberSeries)));
  PutLinkTableInEditOrInsert();
  ClearSubscriptionModified();
}

void _TTableGePerson::DoAfterEdit() {
  TzvRecordTable::DoAfterEdit();
  PutLinkTableInEditOrInsert();
  ClearSubscriptionModified();
}

// A new person whose number is still blank finds nothing, so the link table starts a new record.
// InternalPost asks again once the number is known.
void _TTableGePerson::PutLinkTableInEditOrInsert() {
  if (!fLinkTable) return;
  FindLinkRecord();
  if (fLastLinkFound)
    fLinkTable->Edit();
  else
    fLinkTable->Insert();
}

// Leaves its answer in fLastLinkFound and, on success, the link table on the record. A missing or
// closed link table, or a blank number, counts as not found.
void _TTableGePerson::FindLinkRecord() {
  fLastLinkFound = false;
  if (!fLinkTable || !fLinkTable->Active()) return;
  const std::string number = _BOff(fObj->Number->AsString());
  if (number.empty()) return;
  const TDataSetState state = fLinkTable->State();
  // A search would move the link table away from the record being written. While it is in edit or
  // insert the answer is therefore not found, even when such a record exists.
  if (state == dsEdit || state == dsInsert || state == dsSetKey) return;
  // The link table is the prospects for prospects, the customer file for every other type.
  const int32_t kind = fPersonType == _cbCRMLTProspects ? _cbCRMLTProspects : _cbCRMLTCustomers;
  fLastLinkFound = PersonRegisterOf(kind).Find(*fLinkTable, kind, number, "", true);
}

// Fills the shown fields for the current row, without change events, so that DoFieldChange does
// not take the filling for input and copy data around.
void _TTableGePerson::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  GePersonObject& o = *fObj;
  if (fAge != nullptr) {
    const uint32_t birth = o.BirthDate->AsDate();
    // A missing birth date is stored as 0 and shows the age 0 rather than being converted.
    AssignValueNoChangeEvent(fAge, Variant(birth == 0 ? 0 : YearAge(PervasiveDateToDate(birth))));
  }
  FindLinkRecord();
  if (fLastLinkFound) {
    if (LookupList().size() < fLinkCopies.size()) throw Exception("Misræmi í lookup!");
    for (size_t i = 0; i < fLinkCopies.size(); ++i)
      AssignValueNoChangeEvent(fLinkCopies[i], fLinkFieldList[i]->AsVariant());
  }
  if (GetPersonLinkRecord()) {
    for (int i = 0; i < plFieldCount; ++i)
      if (fGEPLink[i] != nullptr)
        AssignValueNoChangeEvent(fGEPLink[i],
                                 fTableGePersonLink->FieldByNameZv(kSubscriptionFields[i].LinkField)->AsVariant());
  }
  // Filling is not a change: with the marks left on, a post would write back values nobody
  // touched.
  ClearSubscriptionModified();
}

// Opened at first need, so persons shown without a subscription never open this table. The
// database is set again before each opening, in case the person table has been given another one.
_TTableGePersonLink& _TTableGePerson::CreateGePersonLinkTable() {
  if (!fTableGePersonLink) fTableGePersonLink = std::make_unique<_TTableGePersonLink>(Database());
  if (!fTableGePersonLink->Active()) {
    fTableGePersonLink->SetDatabase(Database());
    fTableGePersonLink->Open();
  }
  return *fTableGePersonLink;
}

// Searches the subscription of the current person under ORFEEExtraNumber, or under the filter's
// number when that is empty. On success the link table stays on the row, and the callers read from
// it or edit it there.
bool _TTableGePerson::GetPersonLinkRecord() {
  if (!ORFEEExtraNumber.empty()) CreateGePersonLinkTable();
  const std::string code = !ORFEEExtraNumber.empty() ? ORFEEExtraNumber : fExtraNumberFilter;
  if (code.empty() || !fTableGePersonLink) return false;
  GePersonObject& o = *fObj;
  const int32_t type = o.PersonType->AsInteger();
  const std::string number = o.Number->AsString();
  _TTableGePersonLink& links = *fTableGePersonLink;
  links.SetIndexNumber(_TTableGePersonLink::kByExtraLinkNumberToPersonTypeToNumber);
  if (!links.Findkey({Variant(code), Variant(type), Variant(number)})) return false;
  GePersonLinkObject& l = links.Obj();
  // The row is accepted only when its type, code and number agree with what was asked for, so a
  // neighbouring row is never shown as this person's subscription.
  return l.ToPersonType->AsInteger() == type && StringMin(l.ExtraLinkNumber->AsString(), code) == 0 &&
         StringMin(l.ToNumber->AsString(), number) == 0;
}

// The first number saves the present filter and puts a new one before it; an empty number brings
// the saved one back. Going from one number to another only changes fExtraNumberFilter, which the
// filter reads for each row. Saving again at that point would make the filter call itself.
void _TTableGePerson::ActivateFilterLinkOnExtraNumber(const std::string& number) {
  if (number.empty()) {
    if (fFilterActive) SetOnFilterRecord(std::move(fPrevFilterRecord));
    fPrevFilterRecord = nullptr;
    fFilterActive = false;
  } else if (!fFilterActive) {
    CreateGePersonLinkTable();
    fPrevFilterRecord = OnFilterRecord;
    SetOnFilterRecord([this](TDataSet& data, bool& accept) {
      if (!fExtraNumberFilter.empty() && fTableGePersonLink) accept = GetPersonLinkRecord();
      // The earlier filter is asked only about rows that are still accepted, so it can narrow the
      // selection but not widen it.
      if (accept && fPrevFilterRecord) fPrevFilterRecord(data, accept);
    });
    fFilterActive = true;
  }
  fExtraNumberFilter = number;
}

// Looks at the subscription fields only. Changes in the copies of the link table are judged one by
// one in WriteLinkCopiesBack.
bool _TTableGePerson::SubscriptionModified() const {
  for (TzvField* f : fGEPLink)
    if (f != nullptr && f->Modified()) return true;
  return false;
}

void _TTableGePerson::ClearSubscriptionModified() {
  for (TzvField* f : fGEPLink)
    if (f != nullptr) f->SetModified(false);
  for (TzvField* f : fLinkCopies) f->SetModified(false);
}

void _TTableGePerson::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GePersonObject& o = *fObj;
  if (&field == o.Number || &field == o.AliasNumber) {
    const std::string number = _BOff_(field.AsString());
    // A number that is not a legal personal identity number brings nothing along, and the fields
    // keep what they have.
    if (!LegalPersonalIdNumber(number)) return;
    o.SSNumber->SetAsString(number);
    if (uint32_t birthday = SSNumber2Birthday(number); birthday != 0) o.BirthDate->SetAsDate(birthday);
    // An existing person keeps the name and address on record when its number is changed; only a
    // new row is filled from elsewhere.
    if (State() != dsInsert) return;
    // A number known under another type brings its personal data along.
    _TTableGePerson& twins = Twins();
    // The index follows the field: 2 is the number, 4 the alias number. Another row of the same
    // number is preferred, and the national register is asked only when there is none.
    twins.SetIndexNumber(&field == o.Number ? 2 : 4);
    if (twins.Findkey({Variant(number)}))
      AssignPersonFieldsValues(twins, *this);
    else
      FillFromNationalRegister(number);
  } else if (&field == o.SSNumber) {
    if (uint32_t birthday = SSNumber2Birthday(_BOff_(field.AsString())); birthday != 0)
      o.BirthDate->SetAsDate(birthday);
  } else if (&field == o.SyncARCustGEPerAddresses && field.AsBoolean()) {
    // The two choices exclude each other. Switching the other off calls this method again, but
    // with a false value, so it ends there.
    o.UseARCustContactInfo->SetAsBoolean(false);
  } else if (&field == o.UseARCustContactInfo && field.AsBoolean()) {
    o.SyncARCustGEPerAddresses->SetAsBoolean(false);
  } else if (!ORFEEExtraNumber.empty() &&
             (field.FieldName() == "GEPLinkIssueFrom" || field.FieldName() == "GEPLinkIssueTo")) {
    // The start issue sets the start date and the end issue the end date, and only when
    // ORFEEExtraNumber says which subscription the issues belong to.
    AssignIssueDate(field, *FieldByNameZv(field.FieldName() == "GEPLinkIssueFrom" ? "GEPLinkDateFrom" : "GEPLinkDateTo"));
  }
}

// A subscription's issue brings its date along; an issue not found under its six characters is
// tried under its last four.
void _TTableGePerson::AssignIssueDate(TzvField& issueField, TzvField& dateField) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string issue = issueField.AsString();
  int32_t date = OrSubscriptionDateFromIssue(db, ORFEEExtraNumber, issue);
  // Issue 202403 is searched as it stands and, when that gives no date, as 2403. If neither is
  // found the date field keeps its value.
  if (date == 0 && issue.size() == 6) date = OrSubscriptionDateFromIssue(db, ORFEEExtraNumber, issue.substr(2));
  if (date != 0) dateField.SetAsInteger(date);
}

// Does nothing for a number the register does not hold. The values are read from the shared
// register table as the existence check left it, so nothing may move that table between the check
// and the last read. Only the missing-file status is passed over; other database errors go on to
// the caller.
void _TTableGePerson::FillFromNationalRegister(const std::string& number) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  try {
    if (!NationNumberExists(db, _BOff(number), false)) return;
  } catch (const EzvDatabaseError& e) {
    // A company whose country keeps no national register: the number is simply not known there.
    if (e.ErrorNumber == kFileNotFound) return;
    throw;
  }
  TzvTable& nation = db.SharedTable(IDTABLENATION);
  GePersonObject& o = *fObj;
  o.FullName->SetAsString(nation.FieldByNameZv("Name")->AsString());
  // The register's own code, where it gives one.
  if (const std::string gender = _BOff_(nation.FieldByNameZv("Gender")->AsString()); !gender.empty())
    o.Gender->SetAsString(gender);
  o.Address1->SetAsString(nation.FieldByNameZv("Address")->AsString());
  o.ZipCode->SetAsString(nation.FieldByNameZv("Zipcode")->AsString());
  o.SSNumber->SetAsString(nation.FieldByNameZv("PersIdNumber")->AsString());
}

void _TTableGePerson::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GePersonObject& o = Obj();
  std::string messages;
  TzvField* last = o.Email;
  // Each refusal goes through here so that the field of the latest one is remembered and handed
  // over with the gathered messages at the end.
  auto fail = [&](TzvField* field, const std::string& message) {
    ThrowOrAddValidateMessage(message, field, messages);
    last = field;
  };
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kOrSubscriptionBuildType) != 0 &&
      fGEPLink[plIssueFrom]) {
    for (TGePersonLinkField i : kIssueFields) {
      const std::string issue = fGEPLink[i]->AsString();
      if (!IssueValid(issue, false))
        fail(fGEPLink[i], fGEPLink[i]->DisplayLabel() + " " + IssueErrorString(issue));
    }
    // Issues are year and number: as plain texts they sort as issues do.
    auto issue = [&](TGePersonLinkField i) { return fGEPLink[i]->AsString(); };
    auto label = [&](TGePersonLinkField i) { return fGEPLink[i]->DisplayLabel(); };
    const std::string from = issue(plIssueFrom), to = issue(plIssueTo);
    const std::string trialFrom = issue(plIssueTrialFrom), trialTo = issue(plIssueTrialTo);
    // An empty end means an open subscription and is not compared. With the start 202401 the end
    // 202312 is refused, while an equal end passes.
    if (!to.empty() && to < from)
      fail(fGEPLink[plIssueTo], label(plIssueTo) + " " +
                                    zvFormatString("þarf að koma fyrir seinna en ", {}, 3029571) +
                                    label(plIssueFrom));
    if (!trialFrom.empty() || !trialTo.empty()) {
      // An empty text sorts before any other, so a trial with a start but no end is refused here.
      if (trialTo < trialFrom)
        fail(fGEPLink[plIssueTrialTo],
             label(plIssueTrialTo) + " " + zvFormatString("þarf að koma fyrir seinna en ", {}, 3029572) +
                 label(plIssueTrialFrom));
      // A trial may lie wholly before the subscription but not run into it from before. With the
      // start 202404, a trial from 202401 to 202403 passes, and one from 202402 to 202405 is
      // refused.
      if (trialFrom < from && (trialTo.empty() || trialTo >= from))
        fail(fGEPLink[plIssueTrialFrom],
             label(plIssueTrialFrom) + " " +
                 zvFormatString("þarf að koma fyrir seinna en ", {}, 3029573) + label(plIssueFrom));
      if (!to.empty() && trialTo > to)
        fail(fGEPLink[plIssueTrialTo], label(plIssueTrialTo) + " " +
                                           zvFormatString("þarf að koma fyrir fyrr en ", {}, 3029574) +
                                           label(plIssueTo));
    }
  }
  if (o.PersonType->AsInteger() == _cbCRMLTMeetingMember && BOff(o.Email->AsString()).empty())
    fail(o.Email, zvFormatString("Slá verður inn netfang", {}, 3047550));
  ThrowValidateMessageIfNeeded(messages, last);
}

// Copies this person's data to the other rows of its number. It runs before the person's own row
// is written, so the values come from the fields as they stand and not from the file.
void _TTableGePerson::UpdateAllGePersonRecords() {
  if (fIsTwinTable || IsStandalonePersonType(fPersonType)) return;
  const std::string number = fObj->Number->AsString();
  const int32_t self = fObj->RecordId->AsInteger();
  _TTableGePerson& twins = Twins();
  twins.SetIndexNumber(_TTableGePerson::kByNumber);
  TzvTableState restore(twins);
  restore.Range({Variant(number)}, {Variant(number)});
  for (twins.First(); !twins.Eof(); twins.Next()) {
    if (twins.Obj().RecordId->AsInteger() == self) continue;
    if (IsStandalonePersonType(twins.Obj().PersonType->AsInteger())) continue;
    // The copy leaves the number alone, so a posted twin keeps its place in the index and the walk
    // meets each row once.
    twins.Edit();
    AssignPersonFieldsValues(*this, twins);
    twins.Post();
  }
}

void _TTableGePerson::DeleteAllGePersonRecords() {
  if (fIsTwinTable || IsStandalonePersonType(fPersonType)) return;
  const std::string number = fObj->Number->AsString();
  const int32_t self = fObj->RecordId->AsInteger();
  _TTableGePerson& twins = Twins();
  twins.SetIndexNumber(_TTableGePerson::kByNumber);
  TzvTableState restore(twins);
  restore.Range({Variant(number)}, {Variant(number)});
  twins.First();
  // Deleting makes the following row current, so only rows that are kept need a Next. The row
  // itself is kept here because InternalDelete removes it last.
  while (!twins.Eof()) {
    if (twins.Obj().RecordId->AsInteger() == self ||
        IsStandalonePersonType(twins.Obj().PersonType->AsInteger())) {
      twins.Next();
      continue;
    }
    twins.Delete();
  }
}

// All writes stand or fall together: a refusal from the customer or the subscription also takes
// back the twins already written. A post through the twin table skips everything but its own row.
void _TTableGePerson::InternalPost() {
  RunInTransaction(Database(), [&] {
    UpdateAllGePersonRecords();
    if (!fIsTwinTable) {
      // A new row is started before its number is known: a record of that number, found now,
      // is written instead of a second record of the same number.
      if (fLinkTable && fLinkTable->State() == dsInsert) {
        // Cancelling comes first because FindLinkRecord does not search while the link table is
        // inserting.
        fLinkTable->Cancel();
        PutLinkTableInEditOrInsert();
      }
      if (fPersonType == _cbCRMLTProspects && fLinkTable) {
        UpdateProspect(*this, *fLinkTable);
      } else if (fPersonType == _cbCRMLTSubscriptor) {
        if (!fSkipCustomerUpdate) {
          // The subscription is written before the customer, since the address update reads the
          // payer from the subscription row this leaves current.
          WriteSubscriptionLink();
          if (fObj->SyncARCustGEPerAddresses->AsBoolean()) WriteSubscriberCustomer(true);
          if (fObj->UseARCustContactInfo->AsBoolean()) WriteSubscriberCustomer(false);
        }
      } else if (GEPersonWritesCustomer(fPersonType) && fLinkTable) {
        UpdateCustomer(*this, *fLinkTable);
      }
    }
    TzvRecordTable::InternalPost();
  });
  // Cleared only after the transaction has succeeded. When it fails the marks remain, and a second
  // attempt still knows that the subscription was changed.
  ClearSubscriptionModified();
}

// Writes nothing without a subscription number, or when an existing person's subscription fields
// are unchanged. A new person gets a new link from the paying member to the subscriber; otherwise
// the existing link is edited, and a missing one raises.
void _TTableGePerson::WriteSubscriptionLink() {
  const std::string code = !fExtraNumberFilter.empty() ? fExtraNumberFilter : ORFEEExtraNumber;
  const bool inserting = State() == dsInsert;
  if (code.empty() || (!inserting && !SubscriptionModified())) return;
  _TTableGePersonLink& links = CreateGePersonLinkTable();
  GePersonObject& o = *fObj;
  if (inserting) {
    links.Insert();
    GePersonLinkObject& l = links.Obj();
    l.FromPersonType->SetAsInteger(_cbCRMLTCustomers);
    l.FromNumber->SetAsString(ORMFeeMember);
    l.ToPersonType->SetAsInteger(_cbCRMLTSubscriptor);
    l.ToNumber->SetAsString(o.Number->AsString());
    l.ORMemFeeRecordId->SetAsInteger(MemFeeRecordId);
    l.ExtraLinkNumber->SetAsString(ORFEEExtraNumber);
  } else {
    if (!GetPersonLinkRecord())
      DbErrorInRegister(links.RegisterName(), "Record not found table \"%s\"", {links.DisplayName()}, 4);
    links.Edit();
    links.Obj().ORMemFeeRecordId->SetAsInteger(fGEPLink[plORMemFeeRecordId]->AsInteger());
  }
  // The person's own inactive mark follows the subscription, and is set here while the person's
  // row is still to be written.
  o.Inactive->SetAsBoolean(fGEPLink[plInactive]->AsBoolean());
  TzvTableState undo;
  // A failure must not leave the link table in edit or insert, as it is kept and used again for
  // the next person.
  undo.OnExit([&] { if (links.State() == dsInsert || links.State() == dsEdit) links.Cancel(); });
  for (int i = 0; i < plFieldCount; ++i) {
    // Already set above: a new link takes it from MemFeeRecordId, an edited one from the shown
    // field.
    if (i == plORMemFeeRecordId) continue;
    // A new link keeps its own defaults where the row shows nothing.
    if (inserting && fGEPLink[i]->IsNull()) continue;
    links.FieldByNameZv(kSubscriptionFields[i].LinkField)->SetAsVariant(fGEPLink[i]->AsVariant());
  }
  links.Post();
  undo.KeepChanges();
}

// The table class is found through the register's table id, so this file needs no knowledge of the
// customer table's own type. A table that has been closed is opened again.
TzvTable& _TTableGePerson::CustomerTable() {
  if (!fArCustomerTable || !fArCustomerTable->Active())
    CreateOpenTable(Database(), GetzvTableClassFromId(PersonRegisterOf(_cbCRMLTCustomers).TableId),
                    fArCustomerTable);
  return *fArCustomerTable;
}

// With addressOnly the customer is the payer named by the subscription, and only the address is
// written. Otherwise it is the customer in the alias number, and the whole update is made. Either
// customer must already exist; none is created here.
void _TTableGePerson::WriteSubscriberCustomer(bool addressOnly) {
  GePersonObject& o = *fObj;
  std::string number;
  std::string shown;
  if (addressOnly) {
    // The payer is the subscription's: without a subscription there is nobody to follow.
    if (!fTableGePersonLink || !fTableGePersonLink->Active() || fTableGePersonLink->IsEmpty() ||
        fTableGePersonLink->Obj().ToPersonType->AsInteger() != _cbCRMLTSubscriptor ||
        StringMin(fTableGePersonLink->Obj().ToNumber->AsString(), o.Number->AsString()) != 0)
      throw Exception(zvFormatString(
          "Áskrifandi %s fylgir heimilisfangi greiðanda en er ekki tengdur neinni áskrift.",
          {_BOff(o.Number->AsString())}, 0));
    number = fTableGePersonLink->Obj().FromNumber->AsString();
    shown = _BOff(number);
  } else {
    number = o.AliasNumber->AsString();
    shown = o.AliasNumber->GetDisplayText();
  }
  TzvTable& customers = CustomerTable();
  // Only a customer table that implements the interface is told which person is writing to it; for
  // another table the pointer is null and the step is skipped. The id is set back to 0 after
  // success and failure alike, so that it does not cling to later writes through the kept table.
  auto* target = dynamic_cast<TGePersonWriteTarget*>(&customers);
  if (target) target->SetGePersonRecordId(o.RecordId->AsInteger());
  TzvTableState undo;
  undo.OnExit([&] {
    if (target) target->SetGePersonRecordId(0);
    if (customers.State() == dsInsert || customers.State() == dsEdit) customers.Cancel();
  });
  if (!PersonRegisterOf(_cbCRMLTCustomers).Find(customers, _cbCRMLTCustomers, number, "", true))
    throw Exception(zvFormatString("Finn ekki skuldunaut með númer %s", {shown}, 3028082));
  if (addressOnly)
    UpdateCustomerAddress(*this, customers);
  else
    UpdateCustomer(*this, customers);
  undo.KeepChanges();
  if (target) target->SetGePersonRecordId(0);
}

// The twins go first, while the person's number can still be read, then the linked record, the
// person's links and last the row itself. The twin table leaves the linked record alone, which
// belongs to the number and is deleted once, from here.
void _TTableGePerson::InternalDelete() {
  RunInTransaction(Database(), [&] {
    DeleteAllGePersonRecords();
    FindLinkRecord();
    if (fLastLinkFound && !fIsTwinTable) fLinkTable->Delete();
    TableDeleteGePersonLink(GetDefaultDatabase(*this), fObj->PersonType->AsInteger(),
                            fObj->Number->AsString());
    TzvRecordTable::InternalDelete();
  });
}

// Since deleting the person also deletes the linked record, that record's own rules decide when
// there is one.
bool _TTableGePerson::CanDelete(std::string& errorText) {
  FindLinkRecord();
  if (fLastLinkFound) return fLinkTable->CanDelete(errorText);
  return TzvRecordTable::CanDelete(errorText);
}

// The link table must already be in edit or insert, as PutLinkTableInEditOrInsert leaves it. Copy
// and source are paired by index.
void _TTableGePerson::WriteLinkCopiesBack() {
  // Only what was changed here goes back: a copy never filled (a new person finding its record at
  // post time) would otherwise blank the record's own values.
  for (size_t i = 0; i < fLinkCopies.size(); ++i)
    if (fLinkCopies[i]->Modified()) fLinkFieldList[i]->SetAsVariant(fLinkCopies[i]->AsVariant());
}

// Used in both directions: from a known row into a new person, and from a posted person into its
// twins. The fields in kTwinKeeps stay as the receiving row has them.
void AssignPersonFieldsValues(_TTableGePerson& fromTable, _TTableGePerson& toTable) {
  AssignFieldsValues(fromTable, toTable, -1, kTwinKeeps);
}

}  // namespace zv
