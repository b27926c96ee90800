/*
 * Defines the salespersons' table and keeps to one salesperson per employee. `Validate` checks a
 * row and notes that its rules were asked; `InternalPost` takes that note and asks the employee
 * rule again under a lock before writing. The database remembers the last employee-to-salesperson
 * answer, so posts and deletes here clear it, and so does the second check before it looks. The
 * employee's name is a lookup field filled from the row's employee number.
 */
#include "tables/ge/sales_person.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/company_services.h"
#include "tables/ge/employee.h"
#include "tables/ge/national_register.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSalesPersonFields[] = {ZV_GESALESPERSON_FIELDS(ZV_FIELD_DECL)};
// `Employee` allows duplicates at key level, so the key does not enforce one salesperson per
// employee; that rests on `TakenEmployeeRefusal`.
constexpr TzvKeyDecl kSalesPersonKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};

// The remembered salesperson of an employee may be this table's old answer.
void ForgetRememberedSalesPerson(TzvDatabase* database) {
  // Employee and number form one remembered pair and are cleared together. A database that is not
  // the facade has no such pair, and nothing happens.
  if (auto* db = dynamic_cast<TzvDefaultDatabase*>(database)) {
    db->fLastSalesPersonEmployee.clear();
    db->fLastSalesPersonNumber.clear();
  }
}

// A salesperson names his employee by number ("Starfsmaður ... er ekki til"); the employee's delete
// refuses while a salesperson names him.
constexpr TzvReferenceDecl kSalesPersonReferences[] = {{"Employee", IDTABLEGEEMPLOYEES, _TTableGeEmpl::kByNumber}};

}  // namespace

constinit const TzvTableLayout kGeSalesPersonLayout{
    .PhysicalName = "GESPERSN", .TableId = IDTABLEGESALESPERSONS, .DisplayName = "Sölumenn",
    .Fields = kSalesPersonFields, .Keys = kSalesPersonKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeSalesPersonClass, .References = kSalesPersonReferences};

ZV_TABLE_CLASS(_TTableGeSalesPerson, kTzvTableClass);

_TTableGeSalesPerson::_TTableGeSalesPerson(TzvDatabase* database)
    : TzvRecordTable(database, kGeSalesPersonLayout) {
  UseDefaultRec = true;
  AddLookupField("EmployeeName", zvFormatString("Nafn starfsmanns", {}, 3037564), ftString, 41,
                 nullptr, false, 0, 0);
}

void _TTableGeSalesPerson::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GeSalesPersonObject& o = *fObj;
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.SPItemCode->Viewid = IDTABLEINITEMS;
  o.SPItemCode2->Viewid = IDTABLEINITEMS;
  o.Warehouse->Viewid = IDTABLEINWAREHOUSE;
  // Hidden item codes are still checked by `Validate`, so a value stored in them must name an
  // existing item.
  HideField(o.SPItemCode);
  HideField(o.SPItemCode2);
  fEmployeeName = FieldByNameZv("EmployeeName");
}

void _TTableGeSalesPerson::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The name is looked up only while the field is in use, which spares the employee lookup for
  // each row otherwise.
  if (fEmployeeName != nullptr && fEmployeeName->Active())
    fEmployeeName->SetAsString(EmployeeName(GetDefaultDatabase(*this), Obj().Employee->AsString()));
}

void _TTableGeSalesPerson::InternalPost() {
  // Forgets after the base post, so that the next question finds the row just written and not the
  // answer from before it.
  auto write = [this] {
    TzvRecordTable::InternalPost();
    ForgetRememberedSalesPerson(Database());
  };
  // An employee stands behind one sales person: validated, the rule is asked again under a lock of
  // the employee, so that of two users giving one employee to two sales persons the later one is
  // refused. The remembered answer may be older than the other user's row: it is read afresh.
  const std::string employee = BOff(Obj().Employee->AsString());
  // Without a preceding validation, or with no employee to lock on, the row is written directly
  // and the rule is not asked again.
  if (!TakeRulesAsked() || employee.empty()) return write();
  WriteOnceUnderCodeLock(
      *this, employee,
      [this] {
        ForgetRememberedSalesPerson(Database());
        return TakenEmployeeRefusal();
      },
      Obj().Employee, write);
}

// Empty means the employee is free or already belongs to this row. Saving salesperson 3, who has
// employee 12, finds "3" as the holder, equal to the row's own number, so it passes; salesperson 4
// with the same employee is refused. Used both by `Validate` and by the check under the lock.
std::string _TTableGeSalesPerson::TakenEmployeeRefusal() {
  GeSalesPersonObject& o = Obj();
  const std::string employee = o.Employee->AsString();
  const std::string other = SalesPersonsNumber(GetDefaultDatabase(*this), employee);
  if (other.empty() || StringMin(other, o.Number->AsString()) == 0) return {};
  return zvFormatString("Starfsmaður %s er þegar skráður á annan sölumann.", {_BOff(employee)}, 3039573);
}

void _TTableGeSalesPerson::InternalDelete() {
  TzvRecordTable::InternalDelete();
  // Comes after the delete, so the remembered number cannot outlive the row it was read from.
  ForgetRememberedSalesPerson(Database());
}

void _TTableGeSalesPerson::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeSalesPersonObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string number = o.Number->AsString();
  if (BOff(number).empty()) fail(o.Number, zvFormatString("Númer sölumanns má ekki vera autt.", {}, 3037565));
  const std::string employee = o.Employee->AsString();
  if (BOff(employee).empty()) {
    fail(o.Employee, zvFormatString("Slá verður inn númer starfsmanns.", {}, 3011240));
  } else if (!GeEmployeeExists(db, employee, false)) {
    // The employee checks run as a chain from blank to unknown to taken, so at most one of them is
    // reported for the field.
    fail(o.Employee, zvFormatString("Starfsmaður %s er ekki til", {_BOff(employee)}, 3037566));
  } else if (const std::string taken = TakenEmployeeRefusal(); !taken.empty()) {
    fail(o.Employee, taken);
  }
  if (BOff(o.NameOnSalesOrders->AsString()).empty())
    fail(o.NameOnSalesOrders, zvFormatString("Slá verður inn nafn á sölumanni", {}, 3037567));
  const std::string warehouse = o.Warehouse->AsString();
  // Warehouse and item codes are optional: an empty one is accepted, and only a filled one is
  // looked up.
  if (!warehouse.empty() && !WarehouseExists(db, warehouse, false))
    fail(o.Warehouse, zvFormatString("Birgðageymslan %s er ekki til", {warehouse}, 3037568));
  const std::string item = o.SPItemCode->AsString();
  if (!item.empty() && !ItemExists(db, item, false))
    fail(o.SPItemCode, zvFormatString("Vörunúmerið %s er ekki til", {item}, 3037569));
  const std::string item2 = o.SPItemCode2->AsString();
  if (!item2.empty() && !ItemExists(db, item2, false))
    fail(o.SPItemCode2, zvFormatString("Vörunúmerið %s er ekki til", {item2}, 3039406));
  ThrowValidateMessageIfNeeded(messages, first);
  // Reached only when no rule was broken, as the line above raises otherwise. `InternalPost`
  // relies on this note to know that the employee rule must be asked again under the lock.
  NoteRulesAsked();
}

}  // namespace zv
