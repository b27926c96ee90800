/*
 * Adds a customer with a number and a name for each entry of kDemoBudgetCustomers.
 */
#include "tools/install/demo/ar/budget_customers.h"

#include <iterator>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tools/install/demo_steps.h"

namespace zv {

void FillBudgetCustomersCompany(TzvDemoContext& context) {
  constexpr const char* kNames[] = {"Fiskbúðin ehf.", "Hótel Norðurljós"};
  // Names and numbers are paired by position, so a list that grows alone stops the build instead
  // of being read past its end.
  static_assert(std::size(kNames) == std::size(kDemoBudgetCustomers));
  _TTableARCustomer customers(&context.Database);
  customers.Open();
  for (size_t i = 0; i < std::size(kNames); ++i) {
    customers.Insert();
    customers.Obj().Number->SetAsString(kDemoBudgetCustomers[i]);
    customers.Obj().Name->SetAsString(kNames[i]);
    customers.Post();
  }
}

}  // namespace zv
