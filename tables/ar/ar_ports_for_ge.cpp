#include "tables/ar/ar_ports_for_ge.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/ge_higher_registers.h"

namespace zv {

namespace {

constexpr TGeBudgetBreakOnRegister kReceivablesBreakOn[] = {
    {2, IDTABLEARGROUPS, "Description", {"Skuldunautaflokkur", 3018198}},
    {3, IDTABLEARCUSTOMERS, "Name", {"Skuldunautur", 3018199}},
};

constexpr TGeActivityLinkRegister kReceivablesLinks[] = {
    {1, IDTABLEARCUSTOMERS, "Skuldunautur %s er ekki til.", 3021242},
    {6, IDTABLECRMPROSPECTS, "Mögulegur viðskiptavinur %s er ekki til.", 3021245},
    {8, IDTABLECRMCAMPAIGNS, "Herferð %s er ekki til.", 3021248},
};

// Beneficiaries are customers, shown under their own view.
constexpr TGePersonKindRegister kReceivablesKinds[] = {
    {0, IDTABLECRMPROSPECTS}, {1, IDTABLEARCUSTOMERS}, {5, IDTABLEARWORKPLACE},
    {7, IDTABLEGRBENEFICIARY}, {17, IDTABLEARCONTACTS},
};

std::string CustomerSalesPerson(TzvDefaultDatabase& db, const std::string& customer) {
  TzvTable& t = db.SharedTable(IDTABLEARCUSTOMERS);
  t.SetIndexNumber(_TTableARCustomer::kByNumber);
  return t.Findkey({customer}) ? HigherField(t, "SalesPerson").AsString() : std::string();
}

}  // namespace

void InstallReceivablesPortsForGe() {
  gGeBudgetBreakOnRegisters.Add(kReceivablesBreakOn);
  gGeActivityLinkRegisters.Add(kReceivablesLinks);
  gGePersonKindRegisters.Add(kReceivablesKinds);
  gGeCustomerSalesPerson.Fill(&CustomerSalesPerson);
}

}  // namespace zv
