#include "tables/ge/ge_person.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/number_series.h"
#include "tables/ge/person_copies.h"
#include "tables/ge/person_links.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr int32_t kPersonTypesKey = 401;
constexpr int32_t kLastPersonType = 21;
constexpr int32_t kSubscriberSeries = 55;  // "GE-CRMLTSubscriptor"
constexpr int32_t kNoGender = 3;

constexpr TzvFieldDecl kPersonFields[] = {ZV_GEPERSON_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPersonKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"PersonType", "Number"}},
    {kdDuplicates | kdModifiable, {"Number"}},
    {kdDuplicates | kdModifiable, {"PersonType", "AliasNumber"}},
    {kdDuplicates | kdModifiable, {"AliasNumber"}},
};

// What each twin keeps of its own when another row of its number is copied into it.
constexpr const char* kTwinKeeps =
    "NUMBER;ALIASNUMBER;LINKRECORDID;PERSONTYPE;INACTIVE;BLOCKED;GROUP;TAG;"
    "USEARCUSTCONTACTINFO;SYNCARCUSTGEPERADDRESSES;";

bool WritesCustomer(int32_t type) {
  return type == kPersonCustomer || type == kPersonBeneficiary || type == kPersonSubscriber ||
         type == kPersonMember;
}

}  // namespace

ZV_TABLE_CLASS(_TTableGePerson, kTzvTableClass);

constinit const TzvTableLayout kGePersonLayout{
    .PhysicalName = "GEPERSON", .TableId = IDTABLEGEPERSON, .DisplayName = "Nafnaskrá",
    .Fields = kPersonFields, .Keys = kPersonKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePersonClass};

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

bool IsStandalonePersonType(int32_t personType) { return personType == kPersonSubscriber; }

_TTableGePerson::_TTableGePerson(TzvDatabase* database) : TzvRecordTable(database, kGePersonLayout) {
  UseDefaultRec = true;
}

_TTableGePerson::~_TTableGePerson() = default;

void _TTableGePerson::SetPersonType(int32_t value) {
  if (value < 0 || value > kLastPersonType)
    throw Exception("Þekki ekki þessa persónutegund: " + std::to_string(value));
  fPersonType = value;
  if (Active()) SetDisplayName(GetComboValuesByKey(kPersonTypesKey, value));
}

void _TTableGePerson::SetLinkTable(std::unique_ptr<TzvTable> table) {
  if (fLinkTable) throw Exception("Hef þegar linktable");
  fLinkTable = std::move(table);
}

_TTableGePerson& _TTableGePerson::Twins() {
  if (!fTwins) {
    fTwins = std::make_unique<_TTableGePerson>(Database());
    fTwins->fIsTwinTable = true;
  }
  if (!fTwins->Active()) fTwins->Open();
  return *fTwins;
}

void _TTableGePerson::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GePersonObject& o = *fObj;
  // Identity and customer numbers are numbers kept as text: right-justified they sort as numbers.
  o.Number->StringRJust = true;
  o.AliasNumber->StringRJust = true;
  o.Number->Viewid = o.AliasNumber->Viewid = IDTABLEGEPERSON;
  o.AliasNumber->SubViewid = 255;
  switch (fPersonType) {
    case kPersonProspect: case kPersonCustomer: case kPersonBeneficiary: case kPersonSubscriber:
    case kPersonMember:
      o.Number->SubViewid = fPersonType;
      break;
    default:
      break;
  }
  o.ZipCode->Viewid = o.SecondaryZipCode->Viewid = 12032;
  o.CountyCode->Viewid = 12043;
  o.CountryCode->Viewid = o.OriginCountryCode->Viewid = o.SecondaryCountryCode->Viewid = 12033;
  o.Email->Viewid = 1031;
  o.URL->Viewid = 1030;
  o.BankCode->Viewid = 12042;
  o.Gender->FieldOptions = foGender;
  if (fPersonType == kPersonProspect) o.Group->Viewid = 11272;
  if (WritesCustomer(fPersonType) && fPersonType != kPersonSubscriber) o.Group->Viewid = 8449;
  if (fPersonType == kPersonSubscriber) o.Group->Viewid = 8449;
}

void _TTableGePerson::InternalOpen() {
  if (fLinkTable) {
    fLinkTable->SetDatabase(Database());
    if (!fLinkTable->Active()) fLinkTable->Open();
  }
  TzvRecordTable::InternalOpen();
  SetDisplayName(GetComboValuesByKey(kPersonTypesKey, fPersonType));
}

void _TTableGePerson::InternalClose() {
  TzvRecordTable::InternalClose();
  if (fLinkTable && fLinkTable->Active()) fLinkTable->Close();
}

void _TTableGePerson::InternalCancel() {
  TzvRecordTable::InternalCancel();
  if (fLinkTable && fLinkTable->Active() && fLinkTable->State() != dsBrowse) fLinkTable->Cancel();
}

void _TTableGePerson::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  GePersonObject& o = *fObj;
  o.Number->SetAsString("");
  o.Gender->SetAsInteger(kNoGender);
  o.CountryCode->SetAsString(IsoCountryCode(GetDefaultDatabase(*this).SystemCountry()));
  for (TzvField* f : {o.AllowEmail, o.AllowBulkEmail, o.AllowPhoneCall, o.AllowMail, o.AllowVisit})
    f->SetAsBoolean(true);
}

void _TTableGePerson::DoAfterInsert() {
  TzvRecordTable::DoAfterInsert();
  fObj->PersonType->SetAsInteger(fPersonType);
  if (fPersonType == kPersonSubscriber)
    fObj->Number->SetAsString(
        std::to_string(GetNextGeNumbers(GetDefaultDatabase(*this), kSubscriberSeries)));
  PutLinkTableInEditOrInsert();
}

void _TTableGePerson::DoAfterEdit() {
  TzvRecordTable::DoAfterEdit();
  PutLinkTableInEditOrInsert();
}

void _TTableGePerson::PutLinkTableInEditOrInsert() {
  if (!fLinkTable) return;
  FindLinkRecord();
  if (fLastLinkFound)
    fLinkTable->Edit();
  else
    fLinkTable->Insert();
}

void _TTableGePerson::FindLinkRecord() {
  fLastLinkFound = false;
  if (!fLinkTable || !fLinkTable->Active()) return;
  const std::string number = _BOff(fObj->Number->AsString());
  if (number.empty()) return;
  const TDataSetState state = fLinkTable->State();
  if (state == dsEdit || state == dsInsert || state == dsSetKey) return;
  fLinkTable->SetIndexNumber(1);
  fLastLinkFound = fLinkTable->Findkey({Variant(number)});
}

void _TTableGePerson::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  FindLinkRecord();
}

void _TTableGePerson::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GePersonObject& o = *fObj;
  if (&field == o.Number || &field == o.AliasNumber) {
    const std::string number = _BOff_(field.AsString());
    if (!LegalPersonalIdNumber(number)) return;
    o.SSNumber->SetAsString(number);
    if (uint32_t birthday = SSNumber2Birthday(number); birthday != 0) o.BirthDate->SetAsDate(birthday);
    if (State() != dsInsert) return;
    // A number known under another type brings its personal data along.
    _TTableGePerson& twins = Twins();
    twins.SetIndexNumber(&field == o.Number ? 2 : 4);
    if (twins.Findkey({Variant(number)})) AssignPersonFieldsValues(twins, *this);
  } else if (&field == o.SSNumber) {
    if (uint32_t birthday = SSNumber2Birthday(_BOff_(field.AsString())); birthday != 0)
      o.BirthDate->SetAsDate(birthday);
  } else if (&field == o.SyncARCustGEPerAddresses && field.AsBoolean()) {
    o.UseARCustContactInfo->SetAsBoolean(false);
  } else if (&field == o.UseARCustContactInfo && field.AsBoolean()) {
    o.SyncARCustGEPerAddresses->SetAsBoolean(false);
  }
}

void _TTableGePerson::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GePersonObject& o = Obj();
  std::string messages;
  if (o.PersonType->AsInteger() == kPersonMeetingMember && BOff(o.Email->AsString()).empty())
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn netfang", {}, 3047550), o.Email,
                              messages);
  ThrowValidateMessageIfNeeded(messages, o.Email);
}

void _TTableGePerson::UpdateAllGePersonRecords() {
  if (fIsTwinTable || IsStandalonePersonType(fPersonType)) return;
  const std::string number = fObj->Number->AsString();
  const int32_t self = fObj->RecordId->AsInteger();
  _TTableGePerson& twins = Twins();
  twins.SetIndexNumber(2);
  twins.SetRange({Variant(number)}, {Variant(number)});
  try {
    for (twins.First(); !twins.Eof(); twins.Next()) {
      if (twins.Obj().RecordId->AsInteger() == self) continue;
      if (IsStandalonePersonType(twins.Obj().PersonType->AsInteger())) continue;
      twins.Edit();
      AssignPersonFieldsValues(*this, twins);
      twins.Post();
    }
  } catch (...) {
    twins.CancelRange();
    throw;
  }
  twins.CancelRange();
}

void _TTableGePerson::DeleteAllGePersonRecords() {
  if (fIsTwinTable || IsStandalonePersonType(fPersonType)) return;
  const std::string number = fObj->Number->AsString();
  const int32_t self = fObj->RecordId->AsInteger();
  _TTableGePerson& twins = Twins();
  twins.SetIndexNumber(2);
  twins.SetRange({Variant(number)}, {Variant(number)});
  try {
    twins.First();
    while (!twins.Eof()) {
      if (twins.Obj().RecordId->AsInteger() == self ||
          IsStandalonePersonType(twins.Obj().PersonType->AsInteger())) {
        twins.Next();
        continue;
      }
      twins.Delete();
    }
  } catch (...) {
    twins.CancelRange();
    throw;
  }
  twins.CancelRange();
}

void _TTableGePerson::InternalPost() {
  RunInTransaction(Database(), [&] {
    UpdateAllGePersonRecords();
    if (fLinkTable && !fIsTwinTable) {
      if (!WritesCustomer(fPersonType))
        throw Exception("Vitlaus týpa í TPersonController.UpdateCustomer");
      // A new row is started before its number is known: a customer of that number, found now,
      // is written instead of a second customer of the same number.
      if (fLinkTable->State() == dsInsert) {
        fLinkTable->Cancel();
        PutLinkTableInEditOrInsert();
      }
      UpdateCustomer(*this, *fLinkTable);
    }
    TzvRecordTable::InternalPost();
  });
}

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

bool _TTableGePerson::CanDelete(std::string& errorText) {
  FindLinkRecord();
  if (fLastLinkFound) return fLinkTable->CanDelete(errorText);
  return TzvRecordTable::CanDelete(errorText);
}

void _TTableGePerson::WriteLinkCopiesBack() {
  for (size_t i = 0; i < fLinkCopies.size(); ++i) fLinkFieldList[i]->SetAsVariant(fLinkCopies[i]->AsVariant());
}

void AssignPersonFieldsValues(_TTableGePerson& fromTable, _TTableGePerson& toTable) {
  AssignFieldsValues(fromTable, toTable, -1, kTwinKeeps);
}

}  // namespace zv
