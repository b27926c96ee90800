// Writes through the tables, so that the applications' totals follow their lines.
#include "tools/install/demo/or/grant_applications.h"

#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/base/base_transaction.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_grants.h"
#include "tools/install/demo/or/funds_and_remittances.h"
#include "tools/install/demo/or/grant_rules_batches_and_tax_cards.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Writes two sickness-fund grants, the denial codes and the application subgroups, then two
// applications of one member, all in one transaction. The grants come first because the
// applications name them by code. AddGrant lets its caller fill extra fields between the common
// ones and the post. AddApplication works on a head table and a line table that the caller has
// opened and linked, so one link serves both applications.
void AddGrant(TzvDefaultDatabase& db, const char* code, const char* name, const std::function<void(ORGrantObject&)>& edit) {
  _TTableORGrant grants(&db);
  grants.Open();
  grants.Insert();
  grants.Obj().FundCode->SetAsString(kDemoSicknessFund);
  grants.Obj().Grant->SetAsString(code);
  grants.Obj().Description->SetAsString(name);
  // G2 passes {}, an empty function that tests false; calling it would throw, hence the check.
  if (edit) edit(grants.Obj());
  grants.ValidatePost();
}

// The head is posted before its first line, since the lines are given no key here and depend on
// the link for their application. An empty list of amounts would leave a head without lines.
void AddApplication(_TTableORApplicationHead& heads, _TTableORApplicationLine& lines, const char* grant,
                    std::initializer_list<double> amounts) {
  heads.Insert();
  heads.Obj().Member->SetAsString(kDemoGrantMember);
  heads.Obj().FundCode->SetAsString(kDemoSicknessFund);
  heads.Obj().Grant->SetAsString(grant);
  heads.Obj().Status->SetAsInteger(1);
  heads.Post();
  // Read once, so that the lines of an application share one date.
  const int32_t today = static_cast<int32_t>(MachineDate());
  for (double amount : amounts) {
    lines.Insert();
    lines.Obj().PaymentDate->SetAsInteger(today);
    lines.Obj().PaymentAmount->SetAsFloat(amount);
    lines.Post();
  }
}

}  // namespace

void FillGrantApplicationsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  RunInTransaction(&db, [&] {
    AddGrant(db, kDemoGrantG1, "Námsstyrkur", [](ORGrantObject& g) {
      g.GrantAmountRestrictions->SetAsInteger(2);
      g.GrantAmountRestrictionRatio->SetAsFloat(80);
      g.GrantAmountRestrictionMin->SetAsFloat(5000);
      g.GrantMaxAmount->SetAsFloat(kDemoG1Cap);
      g.Purpose1->SetAsString("Starfstengt nám");
      g.Purpose2->SetAsString("Tómstundanám");
      g.Attachment1->SetAsString("Reikningur");
      g.Attachment2->SetAsString("Staðfesting á skólavist");
    });
    AddGrant(db, kDemoGrantG2, "Sjúkradagpeningar", {});
    _TTableOrGrantDenial codes(&db);
    codes.Open();
    // S1 is a denial code here; the sickness fund happens to have the same code in the fund table.
    for (auto [code, text] : {std::pair{"S1", "Réttindi ekki fyrir hendi"}, std::pair{"S2", "Fylgigögn vantar"}}) {
      codes.Insert();
      codes.Obj().DenialCode->SetAsString(code);
      codes.Obj().Description->SetAsString(text);
      codes.ValidatePost();
    }
    _TTableORApplicationSubGroups groups(&db);
    groups.Open();
    for (auto [code, text] : {std::pair{"NAMSK", "Námskeiðsgjöld"}, std::pair{"FERD", "Ferðakostnaður"}}) {
      groups.Insert();
      groups.Obj().ApplSupgroup->SetAsString(code);
      groups.Obj().Description->SetAsString(text);
      groups.ValidatePost();
    }
    _TTableORApplicationHead heads(&db);
    heads.Open();
    _TTableORApplicationLine lines(&db);
    lines.Open();
    lines.LinkMaster(&heads);
    // Two lines, 40000 and 20000, make 60000 for G2.
    AddApplication(heads, lines, kDemoGrantG2, {kDemoG2Lines[0], kDemoG2Lines[1]});
    AddApplication(heads, lines, kDemoGrantG1, {kDemoG1Line});
    // Drops the link while both tables still exist.
    lines.LinkMaster(nullptr);
  });
}

}  // namespace zv
