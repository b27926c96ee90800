/*
 * Writes a sales budget and the records around it for one demo company: the items it is set on,
 * two recurring tasks, a form, a data group and an overtime rule. Items are added before the
 * budget because its lines name them, while the customers come from the list in the budget
 * customers' header and are not created here. Where a record has lines, the head is posted first
 * and its table kept open, so that each line can copy its RecordId. The yearly figures come from
 * the context's draws, so their order affects the result.
 */
#include "tools/install/demo/in/sales_budget.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/budgets.h"
#include "tables/ge/forms_tasks.h"
#include "tables/ge/group_tables.h"
#include "tables/in/in_items.h"
#include "tools/install/demo/ar/budget_customers.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

struct TDemoKey {
  const char* Number;
  const char* Name;
};

// The position matters: budget line i joins item i here with customer i of kDemoBudgetCustomers.
constexpr TDemoKey kSalesBudgetItems[] = {{"KAFFI-1", "Kaffi, 1 kg"}, {"TE-50", "Te, 50 pokar"}};

void AddBudgetItems(TzvDemoContext& context) {
  _TTableINItems items(&context.Database);
  items.Open();
  for (const TDemoKey& i : kSalesBudgetItems) {
    items.Insert();
    items.Obj().ItemCode->SetAsString(i.Number);
    items.Obj().Description->SetAsString(i.Name);
    items.Post();
  }
}

// A sales budget on customer and item, each line's yearly amount spread over the months.
void AddBudget(TzvDemoContext& context) {
  _TTableGEBudgetHead head(&context.Database);
  head.Open();
  head.Insert();
  head.Obj().BudgetCode->SetAsString(kDemoBudgetCode);
  head.Obj().BudgetYear->SetAsInteger(kDemoBudgetYear);
  head.Obj().Description->SetAsString("Söluáætlun");
  // The two breaks, customer first and item second, are stated twice: on the head record and,
  // before opening, on the lines table. Both must keep the same order, as the lines are filled by
  // customer and item.
  head.Obj().BreakOn1->SetAsInteger(_cbSOBudgetBOCustomer);
  head.Obj().BreakOn2->SetAsInteger(_cbSOBudgetBOItemCode);
  head.Post();
  _TTableGEBudgetLine lines(&context.Database);
  lines.SetBreakOnType(1, _cbSOBudgetBOCustomer);
  lines.SetBreakOnType(2, _cbSOBudgetBOItemCode);
  lines.Open();
  // The count is fixed at two, so another item or customer in the lists gives no further line
  // until this bound is raised.
  for (size_t i = 0; i < 2; ++i) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
    lines.Obj().Customer->SetAsString(kDemoBudgetCustomers[i]);
    lines.Obj().ItemCode->SetAsString(kSalesBudgetItems[i].Number);
    // Adding 1 keeps a draw of zero from giving an empty budget: a draw of 0 gives 1,000,000 and a
    // draw of 3 gives 4,000,000. Amount and quantity take separate draws, in this order, so a draw
    // added or moved here changes the values that follow.
    lines.Obj().AmountYear->SetAsFloat(1000000.0 * (1 + context.Draw(5)));
    lines.Obj().QuantityYear->SetAsFloat(100.0 * (1 + context.Draw(5)));
    lines.Obj().MarginRatioPercentYear->SetAsFloat(25);
    lines.Post();
  }
}

void AddTasksAndForm(TzvDemoContext& context) {
  _TTableGeTasks tasks(&context.Database);
  tasks.Open();
  // The type is also put in the description, so the tasks read "Verkefni 16" and "Verkefni 19" and
  // can be told apart.
  for (int type : {16, 19}) {
    tasks.Insert();
    tasks.Obj().TaskType->SetAsInteger(type);
    tasks.Obj().Description->SetAsString("Verkefni " + std::to_string(type));
    tasks.Obj().Recurring->SetAsBoolean(true);
    tasks.ValidatePost();
  }
  _TTableGeForms forms(&context.Database);
  forms.Open();
  forms.Insert();
  forms.Obj().FormGroupId->SetAsInteger(kDemoFormGroup);
  // A number of its own: the form series stays as the installation set it.
  forms.Obj().FormId->SetAsInteger(1);
  forms.Obj().SlipType->SetAsInteger(kDemoFormSlipType);
  forms.Obj().Description->SetAsString("Krafa með reikningi");
  forms.Obj().AskBeforePrinting->SetAsBoolean(true);
  forms.Post();
}

// A data group with three members and an overtime rule with its day and evening lines.
void AddGroupAndRule(TzvDemoContext& context) {
  // The group table remains open while the members are written, as each of them takes its HeadId
  // from the posted group.
  _TTableGEGroupHead group(&context.Database);
  group.Open();
  group.Insert();
  group.Obj().Number->SetAsString("SOLUTEYMI");
  group.Obj().Name->SetAsString("Söluteymi");
  group.Post();
  _TTableGEGroupLine members(&context.Database);
  members.Open();
  for (const char* member : {"Anna", "Jón", "Sigríður"}) {
    members.Insert();
    members.Obj().HeadId->SetAsInteger(group.Obj().RecordId->AsInteger());
    // Members are identified by their first name, which serves as both number and name, so the
    // names in the list must differ.
    members.Obj().MemberNumber->SetAsString(member);
    members.Obj().MemberName->SetAsString(member);
    members.Post();
  }
  _TTableGERuleHead rule(&context.Database);
  rule.Open();
  rule.Insert();
  rule.Obj().IdCode->SetAsString("YFIRV");
  rule.Obj().Name->SetAsString("Yfirvinna");
  rule.Obj().IsDefaultRule->SetAsBoolean(true);
  rule.Post();
  _TTableGERuleLine lines(&context.Database);
  lines.Open();
  struct TRuleLine {
    const char* Name;
    uint32_t Start, End;
  };
  // The times are packed values. The evening line starts at 17:00, exactly where the day line
  // ends, so the two cover 8:00 to 23:00 without a gap; moving one boundary means moving the
  // other.
  for (const TRuleLine& r : {TRuleLine{"Dagvinna", PackTime(8, 0, 0, 0), PackTime(17, 0, 0, 0)},
                             TRuleLine{"Kvöldvinna", PackTime(17, 0, 0, 0), PackTime(23, 0, 0, 0)}}) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(rule.Obj().RecordId->AsInteger());
    lines.Obj().Name->SetAsString(r.Name);
    lines.Obj().TimeStart->SetAsTime(r.Start);
    lines.Obj().TimeEnd->SetAsTime(r.End);
    // Monday is the only weekday switched on for either line.
    lines.Obj().ValidMondays->SetAsBoolean(true);
    lines.Post();
  }
}

}  // namespace

// Only the first two calls depend on their order, since the budget lines refer to the items. The
// last two use nothing written before them.
void FillSalesBudgetCompany(TzvDemoContext& context) {
  AddBudgetItems(context);
  AddBudget(context);
  AddTasksAndForm(context);
  AddGroupAndRule(context);
}

}  // namespace zv
