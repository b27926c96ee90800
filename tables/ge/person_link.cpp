/*
 * Defines the table of links between persons, shows details of the linked person beside each row,
 * and keeps a member fee's disabled state in step with its subscriptions. The lookup columns pass
 * through three steps: DoCreateCalcFields declares them, DoCreateFields finds and keeps their
 * field pointers, and DoOnLookupfields fills them for the current row. All three branch on
 * UseCRMPerson, so it must be set before the table opens and stay unchanged while it is open.
 * Posting a member-fee subscription first recomputes the fee's state, using a second instance of
 * this same table for the scan.
 */
#include "tables/ge/person_link.h"

#include "dataset/variant.h"
#include "engine/field_data_type.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/member_lookups.h"
#include "lookups/general_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/ge_ports.h"
#include "tables/ge/ge_person.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The issue fields are declared with size 9, but input into them stops at this many characters.
constexpr int kIssueLength = 6;

constexpr TzvFieldDecl kPersonLinkFields[] = {ZV_GEPERSONLINK_FIELDS(ZV_FIELD_DECL)};
// A key's position here is its index number, and the kBy constants of the class (0, 5, 12 and 15)
// count on it. Inserting or reordering keys would make them select the wrong index. Apart from
// RecordId, the keys allow duplicates.
constexpr TzvKeyDecl kPersonLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("FromNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("ToNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("ExtraLinkNumber")}},
    {kdDuplicates | kdModifiable, {"RelationRecordId"}},
    {kdDuplicates | kdModifiable,
     {"FromPersonType", AltCollate("FromNumber"), "ToPersonType", AltCollate("ToNumber")}},
    {kdDuplicates | kdModifiable,
     {"ToPersonType", AltCollate("ToNumber"), "FromPersonType", AltCollate("FromNumber")}},
    {kdDuplicates | kdModifiable,
     {AltCollate("ExtraLinkNumber"), "FromPersonType", AltCollate("FromNumber")}},
    {kdDuplicates | kdModifiable, {"DateFrom"}},
    {kdDuplicates | kdModifiable, {"DateTo"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson")}},
    {kdDuplicates | kdModifiable, {AltCollate("ReasonCodeId")}},
    // A subscription code's subscribers, as the persons register's filter on the code reads them.
    {kdDuplicates | kdModifiable,
     {AltCollate("ExtraLinkNumber"), "ToPersonType", AltCollate("ToNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("IssueFrom")}},
    {kdDuplicates | kdModifiable, {"DateNextInvoiced"}},
    // The subscriptions of one member fee.
    {kdDuplicates | kdModifiable, {"ORMemFeeRecordId"}},
};

}  // namespace

// Constant initialization makes the layout ready before any dynamic initializer runs, so static
// objects elsewhere can use it whatever their order.
constinit const TzvTableLayout kGePersonLinkLayout{
    .PhysicalName = "GEPERLNK", .TableId = IDTABLEGEPERSONLINK, .DisplayName = "Tengsl persóna",
    .Fields = kPersonLinkFields, .Keys = kPersonLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePersonLinkClass};

ZV_TABLE_CLASS(_TTableGePersonLink, kTzvTableClass);

// The CRM view is built even when it goes unused, because UseCRMPerson is set only after
// construction and CRMPerson() returns a reference.
_TTableGePersonLink::_TTableGePersonLink(TzvDatabase* database)
    : TzvRecordTable(database, kGePersonLinkLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {}

// Defined here, where TCRMPerson and _TTableGePerson are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
_TTableGePersonLink::~_TTableGePersonLink() = default;

_TTableGePerson& _TTableGePersonLink::PersonLookup() {
  if (!fTableGePersonLookup) fTableGePersonLookup = std::make_unique<_TTableGePerson>(Database());
  if (!fTableGePersonLookup->Active()) {
    // InternalClose closes this table but keeps the object, so each reopening takes over the
    // database the link table has now.
    fTableGePersonLookup->SetDatabase(Database());
    fTableGePersonLookup->Open();
  }
  return *fTableGePersonLookup;
}

void _TTableGePersonLink::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The names are collected anew each time the columns are declared; without this a second opening
  // would list them twice.
  fPersonFieldNames.clear();
  if (UseCRMPerson) {
    fCRMPerson->DoCreateCalcFields("_", "");
  } else {
    // Secrets are never shown beside another table's rows.
    for (const TzvFieldDecl& f : kGePersonLayout.Fields) {
      // The rfind call with position 0 is a starts-with test, so RecordId and other names
      // beginning with "Record" get no column.
      if (std::string_view(f.Name).rfind("Record", 0) == 0 || std::string_view(f.Name) == "FixedFiller" ||
          std::string_view(f.Name) == "DoNotUseEndField" || HasDataTypeFlag(f.Type, dtfMasked))
        continue;
      const TzvDataTypeTraits& traits = DataTypeTraits(f.Type);
      // The underscore keeps a person's column apart from the link's own field of the same name:
      // Inactive is the link's, Inactive_ the person's.
      AddLookupField(std::string(f.Name) + "_", f.Name, traits.FrameworkType, f.Size, nullptr, false,
                     f.ComboKey, 0);
      // Stored without the underscore, since DoOnLookupfields reads the person table by this name;
      // DoCreateFields adds the suffix to find the column.
      fPersonFieldNames.push_back(f.Name);
    }
  }
  AddLookupField("SUBSCRDESC", zvFormatString("Áskrift", {}, 3025708), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("RelationDesc", zvFormatString("Mín tengslalýsing", {}, 3028005), ftString, 31, nullptr,
                 false, 0, 0);
  AddLookupField("RelationToDesc", zvFormatString("Viðkomandi tengslalýsing", {}, 3027980), ftString, 31,
                 nullptr, false, 0, 0);
  AddLookupField("RelationColor", zvFormatString("Mín tengsl litur", {}, 3028006), ftInteger, 4, nullptr,
                 false, 0, 0);
  AddLookupField("RelationToColor", zvFormatString("Viðk. tengsl litur", {}, 3028007), ftInteger, 4,
                 nullptr, false, 0, 0);
}

void _TTableGePersonLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GePersonLinkObject& o = Obj();
  o.FromNumber->StringRJust = true;
  o.ToNumber->StringRJust = true;
  o.Quantity->Decimals = 0;
  HideField(o.CheckSelection1);
  if (UseCRMPerson) fCRMPerson->DoCreateFields();
  fPersonCopies.clear();
  // Must follow the order of fPersonFieldNames, because DoOnLookupfields pairs the two lists by
  // position. With UseCRMPerson both stay empty.
  for (const std::string& name : fPersonFieldNames) fPersonCopies.push_back(FieldByNameZv(name + "_"));
  fSubscrDesc = FieldByNameZv("SUBSCRDESC");
  fRelationDesc = FieldByNameZv("RelationDesc");
  fRelationToDesc = FieldByNameZv("RelationToDesc");
  fRelationColor = FieldByNameZv("RelationColor");
  fRelationToColor = FieldByNameZv("RelationToColor");
  fRelationColor->FieldOptions = fRelationToColor->FieldOptions = foColorCombox;
  TzvField* issues[] = {o.IssueFrom, o.IssueTo, o.IssueTrialFrom, o.IssueTrialTo, o.IssueNextInvoice,
                        o.IssueLast};
  for (TzvField* f : issues) f->MaxInputLength = kIssueLength;
  // Subscriptions are counted by date or by issue: the other kind's fields mean nothing.
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kOrSubscriptionBuildType) != 0) {
    for (TzvField* f : {o.DateFrom, o.DateTo, o.DateNextInvoiced}) HideField(f);
  } else {
    for (TzvField* f : issues) HideField(f);
    // Belongs to the issue fields but is hidden separately: it is a number, so it stays out of the
    // array whose members get a text length limit.
    HideField(o.IssueTrialDiscountPercent);
  }
}

void _TTableGePersonLink::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // Decided once per opening; changing UsedForRelations on an open table does not relabel the
  // field.
  if (UsedForRelations) Obj().ExtraLinkNumber->SetDisplayLabel(zvFormatString("Tengsl mín", {}, 3028008));
}

void _TTableGePersonLink::InternalClose() {
  TzvRecordTable::InternalClose();
  if (fTableGePersonLookup && fTableGePersonLookup->Active()) fTableGePersonLookup->Close();
}

void _TTableGePersonLink::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().Quantity->SetAsFloat(1);
  Obj().DateFrom->SetAsDate(MachineDate());
}

void _TTableGePersonLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  GePersonLinkObject& o = Obj();
  // Type and number must come from the same party, since together they form the key of the person
  // search.
  const int32_t type = (LookupFrom ? o.FromPersonType : o.ToPersonType)->AsInteger();
  const std::string number = (LookupFrom ? o.FromNumber : o.ToNumber)->AsString();
  if (UseCRMPerson) {
    fCRMPerson->DoOnLookupfields(type, number, "");
  } else if (GePersonObjActive && !fPersonCopies.empty()) {
    _TTableGePerson& persons = PersonLookup();
    persons.SetIndexNumber(_TTableGePerson::kByPersonTypeNumber);
    const bool found = persons.Findkey({Variant(type), Variant(number)});
    // A person that is not found gives empty values in each column, so the details of the
    // previously shown row do not linger.
    for (size_t i = 0; i < fPersonCopies.size(); ++i)
      AssignValueNoChangeEvent(fPersonCopies[i],
                               found ? persons.FieldByNameZv(fPersonFieldNames[i])->AsVariant() : Variant());
  }
  if (fSubscrDesc->Active())
    AssignValueNoChangeEvent(fSubscrDesc, Variant(ORFeeHeadName(GetDefaultDatabase(*this), o.ExtraLinkNumber->AsString())));
  // One active column of the four is enough to fill them all. A row with RelationRecordId 0 is no
  // relation, and this block leaves its columns alone.
  if (o.RelationRecordId->AsInteger() != 0 &&
      (fRelationDesc->Active() || fRelationColor->Active() || fRelationToDesc->Active() ||
       fRelationToColor->Active())) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // ExtraLinkNumber holds the row's own relation code and RelationLinkType the other party's.
    // With codes A and B, RelationDesc shows the name of group A and RelationToDesc that of group
    // B.
    const std::string from = o.ExtraLinkNumber->AsString(), to = o.RelationLinkType->AsString();
    AssignValueNoChangeEvent(fRelationDesc, Variant(GeGroupsName(db, _cbGroupCRMRelations, from)));
    AssignValueNoChangeEvent(fRelationColor, Variant(GeGroupsColor(db, _cbGroupCRMRelations, from)));
    AssignValueNoChangeEvent(fRelationToDesc, Variant(GeGroupsName(db, _cbGroupCRMRelations, to)));
    AssignValueNoChangeEvent(fRelationToColor, Variant(GeGroupsColor(db, _cbGroupCRMRelations, to)));
  }
}

void _TTableGePersonLink::InternalPost() {
  GePersonLinkObject& o = Obj();
  if (fUpdatingFromORMemberFee || o.ToPersonType->AsInteger() != _cbCRMLTSubscriptor ||
      o.ORMemFeeRecordId->AsInteger() == 0) {
    // Plain post for links that are no subscription, have no fee, or are being written by the fee
    // itself, which must not be updated in turn.
    TzvRecordTable::InternalPost();
    return;
  }
  // The fee's state and the link are saved together: if the post fails, the change to the fee is
  // rolled back with it.
  RunInTransaction(Database(), [&] {
    UpdateMemberFeeState();
    TzvRecordTable::InternalPost();
  });
}

void _TTableGePersonLink::UpdateMemberFeeState() {
  GePersonLinkObject& o = Obj();
  const int32_t fee = o.ORMemFeeRecordId->AsInteger();
  const int32_t self = o.RecordId->AsInteger();
  // The starting value comes from the record being posted, not from its stored row, which may
  // still hold the old flag.
  bool allInactive = o.Inactive->AsBoolean();
  // An active link settles the answer at once, so the other subscriptions are scanned only when
  // this one is inactive.
  if (allInactive) {
    // The scan needs its own instance: moving this table would leave the record that is about to
    // be posted.
    if (!fTableGePersonLink) fTableGePersonLink = std::make_unique<_TTableGePersonLink>(Database());
    _TTableGePersonLink& others = *fTableGePersonLink;
    if (!others.Active()) others.Open();
    others.SetIndexNumber(_TTableGePersonLink::kByORMemFeeRecordId);
    TzvTableState restore(others);
    restore.Range({Variant(fee)}, {Variant(fee)});
    for (others.First(); !others.Eof(); others.Next()) {
      // The link's own row is skipped because its new flag is already counted. If link 1 is being
      // made inactive, link 2 is inactive and link 3 active, the loop stops at 3 and the fee stays
      // enabled; with 3 inactive too, the result is true.
      if (others.Obj().RecordId->AsInteger() != self && !others.Obj().Inactive->AsBoolean()) {
        allInactive = false;
        break;
      }
    }
  }
  // Called with false as well as true, so making one subscription active again also enables the
  // fee again.
  gGeMemberFeeDisabled(Database(), fTableORMemberFee, fee, allInactive);
}

}  // namespace zv
