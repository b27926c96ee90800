/*
 * Lets the general module work with vendors without knowing the vendor table. The two register
 * lists are plain data that tell it where vendors are found, and the two functions answer
 * questions about one vendor by its number. Both functions move the shared vendor table, so a
 * caller must not count on its position afterwards.
 */
#include "tables/ap/ap_ports_for_ge.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_family.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/ge_ports.h"

namespace zv {

namespace {

constexpr TGeActivityLinkRegister kPayablesLinks[] = {
    {.Type = 2, .TableId = IDTABLEAPVENDORS, .NumberKey = _TTableAPVendor::kByNumber,
     .Missing = "Lánardrottinn er ekki til.", .MissingText = 3021243},
};

constexpr TGePersonKindRegister kPayablesKinds[] = {
    {.Kind = 4, .TableId = IDTABLEAPVENDORS},
};

// An unknown vendor and a vendor without a purchase person both give an empty string.
std::string VendorPurchasePerson(TzvDefaultDatabase& db, const std::string& vendor) {
  TzvTable& t = db.SharedTable(IDTABLEAPVENDORS);
  t.SetIndexNumber(_TTableAPVendor::kByNumber);
  return t.Findkey({vendor}) ? HigherField(t, "PurchasePerson").AsString() : std::string();
}

bool VendorParty(TzvDefaultDatabase& db, const std::string& number, TGeParty& party) {
  // Cleared before the lookup, so a caller that reuses the object does not see the previous party
  // when the vendor is missing.
  party = {};
  if (!VendorExists(db, number, false)) return false;
  TzvTable& v = db.SharedTable(IDTABLEAPVENDORS);
  party.Name = LookupText(true, v, "Name");
  party.ShownNumber = v.FieldByNameZv("Number")->DisplayText();
  party.Address1 = LookupText(true, v, "Address1");
  party.Address2 = LookupText(true, v, "Address2");
  party.Address3 = LookupText(true, v, "Address3");
  party.Address4 = LookupText(true, v, "Address4");
  return true;
}

}  // namespace

void InstallPayablesPortsForGeneral() {
  gGeActivityLinkRegisters.Add(kPayablesLinks);
  gGePersonKindRegisters.Add(kPayablesKinds);
  gGeVendorPurchasePerson.Fill(&VendorPurchasePerson);
  gGeVendorParty.Fill(&VendorParty);
}

}  // namespace zv
