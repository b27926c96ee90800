#include "tables/or/or_member_tables.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/base/base_transaction.h"
#include "tables/or/or_tables.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCareerFields[] = {ZV_ORMEMCAREER_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCareerKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"Company", "Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"Member", "DateTo"}},
    {kdDuplicates | kdModifiable, {"Company", "DateTo"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Member"}},
    {kdDuplicates | kdModifiable, {"DateTo", "Member"}},
    {kdDuplicates | kdModifiable, {"Company", "Workplace", "Member"}},
    {kdDuplicates | kdModifiable, {"Workplace", "Company", "Member", "DateFrom"}},
};
constexpr TzvFieldDecl kMembershipFields[] = {ZV_ORMEMBERSHIP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kMembershipKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"Member", "DateTo"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Member"}},
    {kdDuplicates | kdModifiable, {"DateTo", "Member"}},
    {kdDuplicates | kdModifiable, {"MembershipType", "Member"}},
    {kdDuplicates | kdModifiable, {"MembershipNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("MembershipCompany"), "Member"}},
    {kdDuplicates | kdModifiable, {"ApplicationNumber"}},
};
constexpr TzvFieldDecl kEducationFields[] = {ZV_ORMEMEDUCATION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEducationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Course"), "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("Graduation"), "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("Institution"), "Member"}},
};
constexpr TzvFieldDecl kFeeFields[] = {ZV_ORMEMBERFEE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kFeeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Feetype"), "Member"}},
    {kdDuplicates | kdModifiable, {"Payer", "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemNumber"), "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("PaymentMode"), "Member"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Member"}},
    {kdDuplicates | kdModifiable, {"DateTo", "Member"}},
    {kdDuplicates | kdModifiable, {"FeeHeadNumber", "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("CampaignId"), "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("Feetype"), "IsDisabled", "Member"}},
    {kdDuplicates | kdModifiable, {"DateLastPayed", "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("MemberName")}},
    {kdDuplicates | kdModifiable, {"PaymentTerm", "Member"}},
    {kdDuplicates | kdModifiable, {"BatchKey"}},
};
constexpr TzvFieldDecl kHeadFields[] = {ZV_ORGROUPHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"GroupType", AltCollate("Group")}},
    {kdDuplicates | kdModifiable, {"GroupType", AltCollate("Description")}},
};
constexpr TzvFieldDecl kLineFields[] = {ZV_ORGROUPLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {0, {AutoInc("LineId")}},
    {kdModifiable, {"HeadId", AltCollate("SubGroup")}},
    {kdModifiable, {"HeadId", "LineId"}},
};

constexpr int32_t kMembersView = IDTABLEORMEMBER;

}  // namespace

constinit const TzvTableLayout kORMemCareerLayout{
    .PhysicalName = "ORMEMCAH", .TableId = IDTABLEORMEMCAREER, .DisplayName = "Vinnuferill",
    .Fields = kCareerFields, .Keys = kCareerKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemCareerClass};
constinit const TzvTableLayout kORMemberShipLayout{
    .PhysicalName = "ORMEMSHP", .TableId = IDTABLEORMEMBERSHIP, .DisplayName = "Aðildarsaga",
    .Fields = kMembershipFields, .Keys = kMembershipKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberShipClass};
constinit const TzvTableLayout kORMemEducationLayout{
    .PhysicalName = "ORMEMEDU", .TableId = IDTABLEORMEMEDUCATION, .DisplayName = "Menntunarferill",
    .Fields = kEducationFields, .Keys = kEducationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemEducationClass};
constinit const TzvTableLayout kORMemberFeeLayout{
    .PhysicalName = "ORMEMFEE", .TableId = IDTABLEORMEMBERFEE, .DisplayName = "Félagsgjöld",
    .Fields = kFeeFields, .Keys = kFeeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberFeeClass};
constinit const TzvTableLayout kORGroupHeadLayout{
    .PhysicalName = "ORGRHEAD", .TableId = IDTABLEORGROUPHEAD, .DisplayName = "Hópar",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGroupheadClass};
constinit const TzvTableLayout kORGroupLineLayout{
    .PhysicalName = "ORGRLINE", .TableId = IDTABLEORGROUPLINE, .DisplayName = "Undirhópar",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGrouplineClass};

ZV_TABLE_CLASS(_TTableORMemCareer, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemberShip, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemEducation, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemberFee, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORGrouphead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORGroupline, kTzvTableClass);

_TTableORMemCareer::_TTableORMemCareer(TzvDatabase* d) : TzvRecordTable(d, kORMemCareerLayout) {}
_TTableORMemberShip::_TTableORMemberShip(TzvDatabase* d) : TzvRecordTable(d, kORMemberShipLayout) {}
_TTableORMemEducation::_TTableORMemEducation(TzvDatabase* d) : TzvRecordTable(d, kORMemEducationLayout) {}
_TTableORMemberFee::_TTableORMemberFee(TzvDatabase* d) : TzvRecordTable(d, kORMemberFeeLayout) {
  UseDefaultRec = true;
}
_TTableORGrouphead::_TTableORGrouphead(TzvDatabase* d) : TzvRecordTable(d, kORGroupHeadLayout) {}
_TTableORGroupline::_TTableORGroupline(TzvDatabase* d) : TzvRecordTable(d, kORGroupLineLayout) {}

void _TTableORMemCareer::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = kMembersView;
  fObj->Company->StringRJust = true;
  fObj->Company->Viewid = IDTABLEARCUSTOMERS;
  fObj->Workplace->StringRJust = true;
  fObj->Workplace->Viewid = IDTABLEARWORKPLACE;
  fObj->WorkplaceDivision->StringRJust = true;
  fObj->WorkplaceDivision->Viewid = IDTABLEARWORKPLACEDIVISION;
  HideField(fObj->JobTitleCode);
  HideField(fObj->MembershipCompany);
}

void _TTableORMemberShip::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = kMembersView;
  fObj->MembershipNumber->StringRJust = true;
}

void _TTableORMemEducation::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = kMembersView;
}

void _TTableORMemberFee::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Member->StringRJust = true;
  fObj->Member->Viewid = kMembersView;
  fObj->PaymentMode->Viewid = IDTABLEARPAYMENTMODES;
  fObj->PaymentTerm->Viewid = IDTABLEARPAYMENTTERMS;
}

void DeleteORGroupLink(TzvDefaultDatabase& db, int32_t groupType, const std::string& number,
                       TzvDatabase* yourDatabase) {
  TzvDatabase* database = yourDatabase != nullptr ? yourDatabase : &db;
  _TTableORGrouphead heads(database);
  heads.Open();
  heads.SetIndexNumber(0);
  _TTableORGrouplink links(database);
  links.Open();
  links.SetIndexNumber(5);
  // Links keep the record's key left-justified, whatever form the caller has it in.
  const std::string member = _BOff_(number);
  RunInTransaction(database, [&] {
    links.SetRange({Variant(member)}, {Variant(member)});
    try {
      for (links.First(); !links.Eof();) {
        const int32_t headId = links.FieldByNameZv("HeadId")->AsInteger();
        const bool headFound = heads.Findkey({Variant(headId)});
        if (!headFound || heads.Obj().GroupType->AsInteger() == groupType)
          links.Delete();
        else
          links.Next();
      }
    } catch (...) {
      links.CancelRange();
      throw;
    }
    links.CancelRange();
  });
}

}  // namespace zv
