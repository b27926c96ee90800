// Writes through the tables; the funds and the employer are those of the funds and careers steps.
#include "tools/install/demo/or/fund_rules_and_mappings.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_journal_side_tables.h"
#include "tools/install/demo/or/careers_journals_and_meetings.h"
#include "tools/install/demo/or/funds_and_remittances.h"
#include "tools/install/demo_steps.h"

namespace zv {

void FillFundRulesAndMappingsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  RunInTransaction(&db, [&] {
    _TTableOrFund funds(&db);
    funds.Open();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    if (funds.Findkey({Variant(kDemoSicknessFund)})) {
      funds.Edit();
      DoFundObject& o = funds.Obj();
      o.MembershipMonthPayedInSequence->SetAsInteger(kDemoSicknessMonthsInSequence);
      o.MembershipMonthPayedTotal->SetAsInteger(kDemoSicknessMonthsInTotal);
      o.MembershipVariation->SetAsInteger(kDemoSicknessVariation);
      o.MembershipMinAmountPerMonth->SetAsFloat(kDemoSicknessMonthlyMinimum);
      o.CalculateCondition->SetAsInteger(1);
      funds.Post();
    }

    // The union's percent of the sickness fund for the employer, in place of the fund's own.
    _TTableORJournalCalcRules rules(&db);
    rules.Open();
    rules.Insert();
    rules.Obj().MembershipCompany->SetAsString(kDemoJournalUnion);
    rules.Obj().FundCode->SetAsString(kDemoSicknessFund);
    rules.Obj().Customer->SetAsString(kDemoEmployerA);
    rules.Obj().CalculateCondition->SetAsInteger(1);
    rules.Obj().SALFundType->SetAsInteger(5);
    rules.Obj().Percent->SetAsFloat(1.5 + 0.25 * context.Draw(3));
    rules.Post();

    // The employer's remittance files name the sickness and holiday funds by codes of their own.
    _TTableORSALMappings mappings(&db);
    mappings.Open();
    for (auto [from, to] : {std::pair{"SJ", "S"}, std::pair{"OR", "O"}}) {
      mappings.Insert();
      mappings.Obj().Employer->SetAsString(kDemoEmployerA);
      mappings.Obj().MembershipCompany->SetAsString(kDemoJournalUnion);
      mappings.Obj().SALCodeFrom->SetAsString(from);
      mappings.Obj().SALCodeTo->SetAsString(to);
      mappings.Obj().MembershipCompanyTo->SetAsString(kDemoJournalUnion);
      mappings.Post();
    }
  });
}

}  // namespace zv
