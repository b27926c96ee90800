#include "tables/or/or_member_tables.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"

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
    // The fees a member pays, his own or others' (the payer's view of index 3).
    {kdDuplicates | kdModifiable, {"Payer", "Member"}},
    {kdDuplicates | kdModifiable, {"BatchKey"}},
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
ZV_TABLE_CLASS(_TTableORMemCareer, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemberShip, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemEducation, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORMemberFee, kTzvTableClass);

_TTableORMemCareer::_TTableORMemCareer(TzvDatabase* d) : TzvRecordTable(d, kORMemCareerLayout) {}
_TTableORMemberShip::_TTableORMemberShip(TzvDatabase* d) : TzvRecordTable(d, kORMemberShipLayout) {}
_TTableORMemEducation::_TTableORMemEducation(TzvDatabase* d) : TzvRecordTable(d, kORMemEducationLayout) {}
_TTableORMemberFee::_TTableORMemberFee(TzvDatabase* d) : TzvRecordTable(d, kORMemberFeeLayout) {
  UseDefaultRec = true;
}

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

namespace {

// The member tables' cached columns of the member are stale once his careers, memberships or
// education change.
void ForgetMember(TzvTable& table, TzvField* member) {
  GetDefaultDatabase(table).DatabaseCache().RemMemberCache(member->AsString());
}

}  // namespace

void _TTableORMemCareer::InternalPost() {
  TzvRecordTable::InternalPost();
  ForgetMember(*this, fObj->Member);
}

void _TTableORMemCareer::InternalDelete() {
  TzvField* member = fObj->Member;
  const std::string number = member->AsString();
  TzvRecordTable::InternalDelete();
  GetDefaultDatabase(*this).DatabaseCache().RemMemberCache(number);
}

void _TTableORMemberShip::InternalPost() {
  TzvRecordTable::InternalPost();
  ForgetMember(*this, fObj->Member);
}

void _TTableORMemberShip::InternalDelete() {
  TzvField* member = fObj->Member;
  const std::string number = member->AsString();
  TzvRecordTable::InternalDelete();
  GetDefaultDatabase(*this).DatabaseCache().RemMemberCache(number);
}

void _TTableORMemEducation::InternalPost() {
  TzvRecordTable::InternalPost();
  ForgetMember(*this, fObj->Member);
}

void _TTableORMemEducation::InternalDelete() {
  TzvField* member = fObj->Member;
  const std::string number = member->AsString();
  TzvRecordTable::InternalDelete();
  GetDefaultDatabase(*this).DatabaseCache().RemMemberCache(number);
}

}  // namespace zv
