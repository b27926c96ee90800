#include "tables/ap/ap_ports_for_ge.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/ge_higher_registers.h"

namespace zv {

namespace {

constexpr TGeActivityLinkRegister kPayablesLinks[] = {
    {2, IDTABLEAPVENDORS, "Lánardrottinn er ekki til.", 3021243},
};

constexpr TGePersonKindRegister kPayablesKinds[] = {
    {4, IDTABLEAPVENDORS},
};

std::string VendorPurchasePerson(TzvDefaultDatabase& db, const std::string& vendor) {
  TzvTable& t = db.SharedTable(IDTABLEAPVENDORS);
  t.SetIndexNumber(_TTableAPVendor::kByNumber);
  return t.Findkey({vendor}) ? HigherField(t, "PurchasePerson").AsString() : std::string();
}

}  // namespace

void InstallPayablesPortsForGe() {
  gGeActivityLinkRegisters.Add(kPayablesLinks);
  gGePersonKindRegisters.Add(kPayablesKinds);
  gGeVendorPurchasePerson.Fill(&VendorPurchasePerson);
}

}  // namespace zv
