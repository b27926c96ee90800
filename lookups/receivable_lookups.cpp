#include "lookups/receivable_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kCustomer{"Skuldunautur", 3018199};
constexpr TzvLookupCaption kCustomerLedgerCode{"Bókunarflokkur skuldunauta", 3021369};

}  // namespace

bool CustomerExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARCUSTOMERS), 1, number, raiseIfNot, kCustomer);
}

std::string CustomerName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(CustomerExists(db, number, false), db.SharedTable(IDTABLEARCUSTOMERS), "Name");
}

std::string CustomerName(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& t = db.SharedTable(IDTABLEARCUSTOMERS);
  return LookupText(LookupExists(t, 0, recordId, false, kCustomer), t, "Name");
}

bool CustomerLedgerCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARLEDGERCODES), 1, number, raiseIfNot, kCustomerLedgerCode);
}

std::string ARLedgerCodesName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(CustomerLedgerCodeExists(db, number, false), db.SharedTable(IDTABLEARLEDGERCODES),
                    "Description");
}

}  // namespace zv
