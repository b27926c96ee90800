/*
 * Gives the general module its way into the member tables, through functions and constant rows
 * placed in global slots. InstallMemberPortsForGeneral does the placing: rows are added to lists
 * that other modules may also extend, while single functions fill a port. For a person lookup, a
 * Find function positions the table it is handed, and a Show function then copies that table's
 * current record into the person view, so Show relies on a successful Find before it.
 */
#include "tables/or/or_ports_for_ge.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/database_cache.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_ports.h"
#include "tables/or/or_member_fees.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_work_organisation.h"
#include "vocabulary/combo_types.h"

namespace zv {

namespace {

// An employee's group links go with him, last of his rows.
constexpr TGeEmployeeDeleteCascade kMemberEmployeeCascade[] = {
    {.Order = 17, .TableId = IDTABLEORGROUPLINK, .Index = 5, .ByRecordId = false},
};

// The same pairs of kind and table stand in kMemberRegisters below, so a changed kind or table has
// to be changed in both lists.
constexpr TGePersonKindRegister kMemberKinds[] = {
    {.Kind = _cbCRMLTWorkOrganisation, .TableId = IDTABLEORWORKORGANISATION},
    {.Kind = _cbCRMLTMember, .TableId = IDTABLEORMEMBER},
};

// Without refresh a table that stands on the number already counts as found.
bool FindWorkOrganisation(TzvTable& t, int32_t, const std::string& number, const std::string&, bool refresh) {
  // The index is chosen before Findkey, which searches by the current index. The search is skipped
  // when the table already stands on the number and no refresh is asked for.
  t.SetIndexNumber(_TTableORWorkOrganisation::kByNumber);
  return (!refresh && !t.IsEmpty() && PersonFieldStored(t, "Number") == number) || t.Findkey({Variant(number)});
}

void ShowWorkOrganisation(TzvTable& o, const std::string&, TCRMPerson& view) {
  using enum TCRMPerson::Column;
  view.SetRecordID(o.FieldByNameZv("RecordId")->AsInteger());
  view.Set(kGender, _cbGenderCompany);
  for (auto [column, field] : {std::pair{kName, "Name"}, {kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kSSNumber, "SSNumber"}, {kPhone, "Phone1"},
                               {kPhone2, "Phone2"}, {kEMail, "Email"}})
    view.Set(column, PersonFieldText(o, field));
  // An organisation has one stored country code, which serves both as its country and as its
  // country of origin.
  view.Set(kCountry, PersonFieldStored(o, "CountryCode"));
  view.Set(kOriginCountry, PersonFieldStored(o, "CountryCode"));
  view.SetFlag(kIsactive, true);
  view.SetFlag(kIsBlocked, false);
}

// Members are records of the customer file, read by number.
bool FindMember(TzvTable& t, int32_t, const std::string& number, const std::string&, bool) {
  // The index is the customer table's own. The refresh argument goes unused here, so each call
  // searches anew.
  t.SetIndexNumber(_TTableARCustomer::kByNumber);
  return t.Findkey({Variant(number)});
}

constexpr TGePersonRegister kMemberRegisters[] = {
    {.Kind = _cbCRMLTWorkOrganisation, .TableId = IDTABLEORWORKORGANISATION, .Find = &FindWorkOrganisation,
     .Show = &ShowWorkOrganisation},
    {.Kind = _cbCRMLTMember, .TableId = IDTABLEORMEMBER, .Find = &FindMember, .Show = nullptr},
};

// The membership periods: the last non-empty membership number is the member's, and the earliest
// dated period of a counted type its start.
void MemberPeriods(TCRMPerson& view, const std::string& number, TCrmItem& item) {
  TzvTable* periods = view.Register(IDTABLEORMEMBERSHIP);
  if (periods == nullptr) return;
  TzvTable& m = *periods;
  m.SetIndexNumber(_TTableORMemberShip::kByMember);
  // The walk below ends at the first row of another member, so it depends on kByMember order and
  // on starting at this member's first period.
  m.FindNearest({Variant(number)}, true);
  const std::string member = Rjust(_BOff(number), kORMemberNumberWidth);
  double start = 0;
  for (; !m.Eof() && StringMin(PersonFieldStored(m, "Member"), member) == 0; m.Next()) {
    const std::string membershipNumber = PersonFieldStored(m, "MembershipNumber");
    if (!BOff(membershipNumber).empty()) item.MembershipNumberLooup = _BOff(membershipNumber);
    const int32_t type = m.FieldByNameZv("MembershipType")->AsInteger();
    const double from = m.FieldByNameZv("DateFrom")->AsDateTime();
    const bool counted = from != 0 && type != _cbORMemberShipTypeNone && type != _cbORMemberShipTypeInfo;
    // Zero means no start found yet. Counted periods from 2015 and then 2012 give 2012; a period
    // of type None from 2010 is passed over.
    if (counted && (start == 0 || from < start)) start = from;
  }
  item.MemberStart = start;
}

// A fee stays enabled while a subscription of it is active.
void MemberFeeDisabled(TzvDatabase* database, std::unique_ptr<TzvTable>& table, int32_t recordId, bool disabled) {
  // The caller owns the table and keeps it between calls, so it is opened on the first call and
  // reused after that.
  if (!table || !table->Active()) CreateOpenTable(database, &k_TTableORMemberFeeClass, table);
  TzvTable& fees = *table;
  fees.SetIndexNumber(_TTableORMemberFee::kByRecordId);
  if (!fees.Findkey({Variant(recordId)})) return;
  TzvField* flag = fees.FieldByNameZv("IsDisabled");
  // A fee that already has the wanted state is left alone, which spares an edit and a post.
  if (flag->AsBoolean() == disabled) return;
  fees.Edit();
  flag->SetAsBoolean(disabled);
  fees.Post();
}

}  // namespace

void InstallMemberPortsForGeneral() {
  gGeEmployeeDeleteCascade.Add(kMemberEmployeeCascade);
  gGePersonKindRegisters.Add(kMemberKinds);
  gGePersonRegisters.Add(kMemberRegisters);
  gGePersonMembership.Fill(&MemberPeriods);
  gGeMemberFeeDisabled.Fill(&MemberFeeDisabled);
}

}  // namespace zv
