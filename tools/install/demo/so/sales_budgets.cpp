/*
 * Writes one budget head and a line for each of two salespeople, all in one transaction. The head
 * is posted first because the lines carry its record id. The year values are drawn from the
 * context's generator.
 */
#include "tools/install/demo/so/sales_budgets.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/so/so_budgets.h"
#include "tools/install/demo/so/sales_lines.h"
#include "tools/install/demo_steps.h"
#include "vocabulary/combo_values.h"

namespace zv {

void FillSalesBudgetsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTableSOBudgetHead head(&db);
  head.Open();
  _TTableSOBudgetLine lines(&db);
  // The same two breakdowns, salesperson and then item, are stored on the head below; change them
  // together.
  lines.SetBreakOnType(1, _cbSOBudgetBOSalesPerson);
  lines.SetBreakOnType(2, _cbSOBudgetBOItemCode);
  lines.Open();
  RunInTransaction(&db, [&] {
    head.Insert();
    SOBudgetHeadObject& h = head.Obj();
    h.BudgetCode->SetAsString(kDemoSalesBudgetCode);
    h.BudgetYear->SetAsInteger(kDemoSalesBudgetYear);
    h.Description->SetAsString("Söluáætlun ársins");
    h.BreakOn1->SetAsInteger(_cbSOBudgetBOSalesPerson);
    h.BreakOn2->SetAsInteger(_cbSOBudgetBOItemCode);
    h.BasedOnYear->SetAsInteger(kDemoSalesBudgetYear - 1);
    head.Post();
    const int32_t headId = h.RecordId->AsInteger();
    for (const char* salesPerson : {"S1", "S2"}) {
      lines.Insert();
      SOBudgetLineObject& o = lines.Obj();
      o.HeadId->SetAsInteger(headId);
      o.SalesPerson->SetAsString(salesPerson);
      o.ItemCode->SetAsString(kDemoSalesLineItem);
      // Typed as a user types them: the months follow each year value.
      o.AmountYear->SetAsFloat(600000 + 1000.0 * context.Draw(600));
      // Draws 100 to 299 here and 20 to 34 for the margin; reordering these statements changes
      // which value gets which draw.
      o.QuantityYear->SetAsFloat(100 + context.Draw(200));
      o.MarginRatioPercentYear->SetAsFloat(20 + context.Draw(15));
      lines.Post();
    }
  });
}

}  // namespace zv
