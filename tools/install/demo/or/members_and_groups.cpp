// Writes through the tables, so that the member cache, group links and logs agree.
#include "tools/install/demo/or/members_and_groups.h"

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/in/in_items.h"
#include "tables/or/or_group_operations.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/ormember/or_member.h"
#include "tables/system/public_lists.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

// Fills company VH alone with ten members and the records that hang on them. Each entry of
// kMembers becomes a member, a membership, a career and a yearly fee; then come a row in the
// nation list for a person not made a member here, and groups of members, customers and items.
// MembersWrite does the single inserts, and FirstKeys collects existing customers and items for
// the groups. The members are written before the groups, which refer to them by number.
struct DemoMember {
  const char* Number;
  const char* Name;
  const char* Group;
  bool Blocked;
  bool Dead;
};

constexpr DemoMember kMembers[] = {
    {"9501", "Guðrún Helgadóttir", "A", false, false}, {"9502", "Helgi Guðrúnarson", "B", false, false},
    {"9503", "Sigríður Pálsdóttir", "A", false, false}, {"9504", "Páll Sigurðsson", "A", false, false},
    {"9505", "Kristín Jónsdóttir", "B", true, false},  {"9506", "Ólafur Kristjánsson", "A", false, false},
    {"9507", "Þóra Ólafsdóttir", "A", true, false},    {"9508", "Einar Þórsson", "B", false, true},
    {"9509", "Margrét Einarsdóttir", "A", false, false}, {"9510", "Ásgeir Margrétarson", "B", false, false},
};

// Uses a fresh table object for each row and lets the callback set the fields between Insert and
// Post. The caller names the table type; the callback's type is deduced.
template <class T, class Fill>
void MembersWrite(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// The first keys of a table on its index 1 that the filter takes.
template <class T, class Take>
std::vector<std::string> FirstKeys(TzvDefaultDatabase& db, const char* field, size_t count, Take take) {
  std::vector<std::string> keys;
  T t(&db);
  t.Open();
  t.SetIndexNumber(1);
  // Stops at the wanted count or at the end of the table, whichever comes first, so a small table
  // gives a shorter or even empty list.
  for (t.First(); !t.Eof() && keys.size() < count; t.Next())
    if (take(t.Obj())) keys.push_back(_BOff_(t.FieldByNameZv(field)->AsString()));
  return keys;
}

}  // namespace

void FillMembersAndGroupsCompany(TzvDemoContext& context) {
  if (context.Company.CompanyId != "VH") return;
  TzvDefaultDatabase& db = context.Database;
  // The union group is stored under two numbers, 24728 and 24755; both name the group that the
  // union registrations below go into.
  db.SetGeCtrlString(24728, kDemoUnionGroup);
  db.SetGeCtrlString(24734, kDemoActiveUnactiveGroup);
  db.SetGeCtrlString(24755, kDemoUnionGroup);
  db.SetGeCtrlString(24756, kDemoInterestGroup);

  const uint32_t today = MachineDate();
  const int year = DateYear(today);
  for (size_t i = 0; i < std::size(kMembers); ++i) {
    const DemoMember& m = kMembers[i];
    MembersWrite<_TTableORMember>(db, [&](ARCustomerObject& o) {
      o.Number->SetAsString(m.Number);
      o.Name->SetAsString(m.Name);
      o.Group->SetAsString(m.Group);
      o.Blocked->SetAsBoolean(m.Blocked);
      o.Dead->SetAsBoolean(m.Dead);
    });
    // Drawn once, so that membership and career begin in the same year. If the present year is
    // 2024, a draw of 3 gives 2019, and a draw of 0 gives 2022, still before the end date of 31
    // December 2023 that blocked and dead members get.
    const int startYear = year - 2 - static_cast<int>(context.Draw(20));
    MembersWrite<_TTableORMemberShip>(db, [&](ORMembershipPeriodObject& o) {
      o.Member->SetAsString(m.Number);
      o.DateFrom->SetAsDate(PackDayMounthYear(1, 1 + static_cast<int>(context.Draw(12)), startYear));
      // Members 9505, 9507 and 9508 get an end date; the other memberships stay open.
      if (m.Blocked || m.Dead) o.DateTo->SetAsDate(PackDayMounthYear(31, 12, year - 1));
      o.MembershipNumber->SetAsString("F" + std::string(m.Number));
    });
    MembersWrite<_TTableORMemCareer>(db, [&](ORMemberCareerHistoryObject& o) {
      o.Member->SetAsString(m.Number);
      o.DateFrom->SetAsDate(PackDayMounthYear(1, 1, startYear));
      // A draw of 0 gives 50 and a draw of 5 gives 100.
      o.WorkPercentage->SetAsFloat(50 + 10 * static_cast<double>(context.Draw(6)));
      o.Description->SetAsString("Starfsmaður");
    });
    MembersWrite<_TTableORMemberFee>(db, [&](ORMemberFeeObject& o) {
      o.Member->SetAsString(m.Number);
      o.Feetype->SetAsString("ÁRGJ");
      o.DateFrom->SetAsDate(PackDayMounthYear(1, 1, year));
      o.Description->SetAsString("Árgjald");
      // Made a string so that the text is compared and not two pointers. The fee of
      // kDemoPaidForMember has another member as payer; the others pay their own.
      o.Payer->SetAsString(std::string(m.Number) == kDemoPaidForMember ? kDemoPayingMember : m.Number);
      o.Amount->SetAsFloat(12000);
      o.RateIntervalType->SetAsInteger(1);
      o.IsDisabled->SetAsBoolean(m.Blocked || m.Dead);
    });
  }
  MembersWrite<_TTableNation>(db, [&](NationObject& o) {
    o.PersIdNumber->SetAsString(kDemoNewMemberIdNumber);
    o.Name->SetAsString("Rakel Sif Björnsdóttir");
    o.Address->SetAsString("Hafnargata 12");
    o.Zipcode->SetAsString("780");
    o.Gender->SetAsString("2");
    o.FamilyState->SetAsString("3");
  });

  // The unions allow one registration each; interests several.
  std::vector<std::string> unions, interests;
  for (size_t i = 0; i < std::size(kMembers); ++i) {
    // An entry holds the member number and the union's code, 9501;VR; then 9502;EFL; and so on in
    // turn, which gives each union five members. The interests take every third member: 9501,
    // 9504, 9507 and 9510.
    unions.push_back(std::string(kMembers[i].Number) + ";" + (i % 2 == 0 ? "VR" : "EFL") + ";");
    if (i % 3 == 0) interests.push_back(std::string(kMembers[i].Number) + ";");
  }
  // The union codes come with the entries, so the code argument is left empty. The interests pass
  // GOLF there instead, and their entries hold only the number.
  OrAddMembersToGroup(db, unions, ORGroupType::kMembers, kDemoUnionGroup, "", "Aðildarfélög", "", nullptr, true);
  OrAddMembersToGroup(db, interests, ORGroupType::kMembers, kDemoInterestGroup, "GOLF", "Áhugamál", "Golf", nullptr,
                      true);
  // Member 9501 is already in GOLF, so this gives a second interest within the same group; 9502
  // gets LESTUR alone.
  OrAddMembersToGroup(db, {kMembers[0].Number, kMembers[1].Number}, ORGroupType::kMembers, kDemoInterestGroup,
                      "LESTUR", "", "Bóklestur", nullptr, true);
  {
    _TTableORGrouphead heads(&db);
    heads.Open();
    heads.SetIndexNumber(kORHeadByGroup);
    // The head is looked up only after the registrations above; if it is not found, the flag is
    // left unset.
    if (heads.Findkey({Variant(ORGroupType::kMembers), Variant(kDemoInterestGroup)})) {
      heads.Edit();
      heads.Obj().AllowMultiSelection->SetAsBoolean(true);
      heads.Post();
    }
  }

  // Only rows with RecType 0 are taken, and the first three of them on index 1 are enough.
  const std::vector<std::string> customers = FirstKeys<_TTableARCustomer>(
      db, "Number", 3, [](ARCustomerObject& o) { return o.RecType->AsInteger() == 0; });
  OrAddMembersToGroup(db, customers, ORGroupType::kCustomers, "MARKHÓPAR", "STÓRIR", "Markhópar", "Stórir viðskiptavinir",
                      nullptr, true);
  // The filter takes every item, so these are simply the first three on index 1.
  const std::vector<std::string> items =
      FirstKeys<_TTableINItems>(db, "ItemCode", 3, [](InItemObject&) { return true; });
  OrAddMembersToGroup(db, items, ORGroupType::kItems, "VÖRUHÓPAR", "TILBOÐ", "Vöruhópar", "Tilboðsvörur", nullptr,
                      true);
}

}  // namespace zv
