/*
 * Defines the purchasers' table: its layout and keys, how its fields are set up, and the rules a
 * row must meet. The fields are prepared when they are created, and opening the table then decides
 * whether the warehouse is shown. Validation collects the broken rules and raises them in one
 * error at its end.
 */
#include "tables/ge/purchase_person.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPurchasePersonFields[] = {ZV_GEPURCHASEPERSON_FIELDS(ZV_FIELD_DECL)};
// The order fixes the index numbers, so `kByNumber` must stay the position of `Number`. Only
// `Employee` allows duplicates: several purchasers may name one employee.
constexpr TzvKeyDecl kPurchasePersonKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};

}  // namespace

constinit const TzvTableLayout kGePurchasePersonLayout{
    .PhysicalName = "GEPPERSN", .TableId = IDTABLEGEPURCHASEPERSONS, .DisplayName = "Innkaupamenn",
    .Fields = kPurchasePersonFields, .Keys = kPurchasePersonKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePurchasePersonClass};

ZV_TABLE_CLASS(_TTableGePurchasePerson, kTzvTableClass);

_TTableGePurchasePerson::_TTableGePurchasePerson(TzvDatabase* database)
    : TzvRecordTable(database, kGePurchasePersonLayout) {
  UseDefaultRec = true;
}

// Employee numbers are numbers kept as text: right-justified they sort as numbers.
void _TTableGePurchasePerson::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GePurchasePersonObject& o = *fObj;
  // Unpadded, "12" would sort before "7"; padded on the left, 7 comes first.
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.Warehouse->Viewid = IDTABLEINWAREHOUSE;
}

void _TTableGePurchasePerson::InternalOpen() {
  TzvRecordTable::InternalOpen();
  if (!InWarehouseVisible(GetDefaultDatabase(*this))) HideField(fObj->Warehouse);
}

void _TTableGePurchasePerson::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GePurchasePersonObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  // Remembers the first failing field before reporting, since the call may throw at once instead
  // of adding the text.
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  if (BOff(o.Number->AsString()).empty())
    fail(o.Number, zvFormatString("Slá verður inn númer innkaupastjóra.", {}, 3011242));
  const std::string employee = o.Employee->AsString();
  if (BOff(employee).empty())
    fail(o.Employee, zvFormatString("Slá verður inn númer starfsmanns.", {}, 3011243));
  else if (!GeEmployeeExists(GetDefaultDatabase(*this), employee, false))
    fail(o.Employee, zvFormatString("Starfsmaður er ekki til.", {}, 3011244));
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
