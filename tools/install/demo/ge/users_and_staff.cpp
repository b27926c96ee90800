/*
 * Opens a second database on the same directory and company, with the country code IS, and writes
 * staff, lists and, for one company, users through it. Most records follow one pattern: insert,
 * fixed stamps, fields, validation, post. Employees come first because salespersons, the purchaser
 * and a user name them by number. Random parts are drawn from the context and stamps are
 * constants, so the same seed can give the same records.
 */
#include "tools/install/demo/ge/users_and_staff.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/employee.h"
#include "tables/ge/employee_contact.h"
#include "tables/ge/employee_links.h"
#include "tables/ge/general_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/purchase_person.h"
#include "tables/ge/sales_person.h"
#include "tables/system/menus.h"
#include "tables/system/rights_services.h"
#include "tables/system/user_groups.h"
#include "tables/system/user_links.h"
#include "tables/system/users.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

constexpr double kDemoDay = 46023.0;  // 2 January 2026: the demo's records were made that day

// The national register and other shared lists lie in the country's folder.
std::unique_ptr<TzvDefaultDatabase> CountryDatabase(TzvDefaultDatabase& db) {
  // The caller owns the returned database and closes it. Directory, definitions path and company
  // are taken from the given one, and all settings are in place before Open. The user is set to
  // admin, the name FixStamps also writes.
  auto country = std::make_unique<TzvDefaultDatabase>();
  country->SetDirectory(db.Directory());
  country->SetTableDefPath(db.TableDefPath());
  country->SetUserId("admin");
  country->SetCompany(db.GetCompany());
  country->SetCountryDependentCode("IS");
  country->Open();
  return country;
}

// Stamps of a day of the demo's own, so that a seed gives the same records.
void FixStamps(TzvTable& t) {
  // Call this after Insert, as it fills fields of the record being added. Automatic stamping is
  // turned off first so that Post leaves the fixed values alone. Each field is tested before use,
  // so tables that lack some of the four can be passed too.
  t.TakeStampRecordsOff();
  if (TzvField* f = t.FieldByNameZv("RecordCreated")) f->SetAsFloat(kDemoDay);
  if (TzvField* f = t.FieldByNameZv("RecordModified")) f->SetAsFloat(kDemoDay);
  if (TzvField* f = t.FieldByNameZv("RecordCreator")) f->SetAsString("admin");
  if (TzvField* f = t.FieldByNameZv("RecordModifier")) f->SetAsString("admin");
}

struct DemoEmployee {
  const char* Number;
  const char* Name;
  const char* Address;
  const char* Dim1;
};
// Later records cite these numbers as text: 1 and 2 for the salespersons, 3 for the purchaser, 1
// for a user and 4 for the contact. Renumbering here means changing them there. Number 4 must stay
// last, because the note goes to the record posted last.
constexpr DemoEmployee kEmployees[] = {
    {"1", "Guðrún Jónsdóttir", "Laugavegi 12", "100"},
    {"2", "Pétur Pálsson", "Hafnargötu 3", "200"},
    {"3", "Sigríður Ólafsdóttir", "Aðalstræti 7", "100"},
    {"4", "Jón Einarsson", "Strandgötu 40", "300"},
};

void AddEmployees(TzvDefaultDatabase& db, TzvDemoContext& context) {
  _TTableGeEmpl empl(&db);
  empl.Open();
  for (const DemoEmployee& e : kEmployees) {
    empl.Insert();
    FixStamps(empl);
    GeEmployeeObject& o = empl.Obj();
    o.Number->SetAsString(e.Number);
    o.Name->SetAsString(e.Name);
    o.Address1->SetAsString(e.Address);
    o.ZipCode->SetAsString("101");
    o.Dim1->SetAsString(e.Dim1);
    o.WorkTimeMonday->SetAsFloat(8);
    // A draw of 42 gives demo42, without padding. Each employee takes one draw, so another
    // employee would also shift the values drawn afterwards from the same seed.
    o.BankPassword1->SetAsString(Format("demo%d", {static_cast<int>(context.Draw(10000))}));
    empl.Validate(nullptr);
    empl.Post();
  }
  // The last employee has a contact and a note: nothing else names him, so he may be deleted.
  const int32_t last = empl.Obj().RecordId->AsInteger();
  // After the loop the table still stands on the employee posted last. The note is tied to that
  // record by table id and record id, whereas the contact below is tied by employee number.
  InsertUpdateGeMemo(db, IDTABLEGEEMPLOYEES, last, 100, 100, "Hefur lykil að lagernum.", 0);
  _TTableGeEmployeeContact contacts(&db);
  contacts.Open();
  contacts.Insert();
  FixStamps(contacts);
  contacts.Obj().Employee->SetAsString("4");
  contacts.Obj().Number->SetAsString("1");
  contacts.Obj().Name->SetAsString("Anna Einarsdóttir");
  contacts.Obj().Title->SetAsString("Maki");
  contacts.Validate(nullptr);
  contacts.Post();
}

void AddSalesAndPurchasePersons(TzvDefaultDatabase& db) {
  _TTableGeSalesPerson sales(&db);
  sales.Open();
  // Each tuple holds the salesperson's number, the employee behind it and the short name for
  // orders, so S1 is employee 1 and S2 is employee 2.
  for (auto [number, employee, name] : {std::tuple{"S1", "1", "Guðrún"}, std::tuple{"S2", "2", "Pétur"}}) {
    sales.Insert();
    FixStamps(sales);
    sales.Obj().Number->SetAsString(number);
    sales.Obj().Employee->SetAsString(employee);
    sales.Obj().NameOnSalesOrders->SetAsString(name);
    sales.Validate(nullptr);
    sales.Post();
  }
  _TTableGePurchasePerson buyers(&db);
  buyers.Open();
  buyers.Insert();
  FixStamps(buyers);
  buyers.Obj().Number->SetAsString("K1");
  // Employee 3 is not among the salespersons, so the two roles fall on different people.
  buyers.Obj().Employee->SetAsString("3");
  buyers.Obj().NameOnPurchaseOrders->SetAsString("Sigríður");
  buyers.Validate(nullptr);
  buyers.Post();
}

// These three lists refer neither to the staff nor to each other, so their order is free.
void AddLists(TzvDefaultDatabase& db) {
  _TTableGeReference refs(&db);
  refs.Open();
  // The one text fills both Description and Name.
  for (auto [number, name] : {std::pair{"R1", "Lífeyrissjóður starfsmanna"}, std::pair{"R2", "Stéttarfélagið"}}) {
    refs.Insert();
    FixStamps(refs);
    refs.Obj().Number->SetAsString(number);
    refs.Obj().Description->SetAsString(name);
    refs.Obj().Name->SetAsString(name);
    refs.Validate(nullptr);
    refs.Post();
  }
  _TTableGeCardTypes cards(&db);
  cards.Open();
  for (auto [shortName, name] : {std::pair{"VISA", "Visa"}, std::pair{"MC", "Mastercard"}}) {
    cards.Insert();
    FixStamps(cards);
    cards.Obj().CardTypeShortName->SetAsString(shortName);
    cards.Obj().CardTypeName->SetAsString(name);
    cards.Validate(nullptr);
    cards.Post();
  }
  _TTableGeReasonCode reasons(&db);
  reasons.Open();
  for (auto [code, text] : {std::pair{"01", "Gölluð vara"}, std::pair{"02", "Rangt afgreitt"}}) {
    reasons.Insert();
    FixStamps(reasons);
    reasons.Obj().CodeId->SetAsString(code);
    reasons.Obj().Description->SetAsString(text);
    reasons.Obj().ForcbSOSalesOrder->SetAsBoolean(true);
    // Reason codes are posted without the Validate call that references and card types get.
    reasons.Post();
  }
}

// Order matters here: the menu folder is set before any row names the menu zvMain, and users are
// posted before the key, company and group rows that cite their ids.
void AddUsers(TzvDefaultDatabase& db, TzvDemoContext& context) {
  // The menus' files are in the installation's menu folder.
  static_cast<_TTableZvMenus&>(db.SharedTable(&k_TTableZvMenusClass))
      .SetMenuPath((std::filesystem::path(context.Folder) / "Menu").string() + "/");
  _TTableUsers users(&db);
  users.Open();
  struct DemoUser {
    const char* Id;
    const char* Name;
    const char* Employee;
    bool Closed;
  };
  for (const DemoUser& u : {DemoUser{"gudrun", "Guðrún Jónsdóttir", "1", false},
                            DemoUser{"petur", "Pétur Pálsson", "", true},
                            DemoUser{"vefur", "Vefþjónusta", "", false}}) {
    users.Insert();
    FixStamps(users);
    UserObject& o = users.Obj();
    o.UserId->SetAsString(u.Id);
    o.Name->SetAsString(u.Name);
    o.SystemMenuId->SetAsString("zvMain");
    o.Employee->SetAsString(u.Employee);
    o.Closed->SetAsBoolean(u.Closed);
    // Pads to eight hexadecimal digits, so a draw of 255 gives 000000ff. The bound keeps the draw
    // within a signed int, which the cast needs.
    o.UserDirectory->SetAsString(Format("%.8x", {static_cast<int>(context.Draw(0x7FFFFFFF))}));
    o.Password->SetAsString(Format("lykill%d", {static_cast<int>(context.Draw(10000))}));
    o.SMTPSecureType->SetAsInteger(2);
    users.Validate(nullptr);
    users.Post();
  }
  _TTableUserApiKeys keys(&db);
  keys.Open();
  keys.Insert();
  FixStamps(keys);
  keys.Obj().UserId->SetAsString("vefur");
  keys.Obj().MediaType->SetAsString("application/json");
  keys.Obj().Company->SetAsString(db.GetCompany());
  keys.Post();

  _TTableUserCompany links(&db);
  links.Open();
  // The user vefur is not in this list; its company stands in the key row above.
  for (const char* user : {"gudrun", "petur"}) {
    links.Insert();
    FixStamps(links);
    links.Obj().UserId->SetAsString(user);
    links.Obj().Company->SetAsString(db.GetCompany());
    links.Obj().MenuId->SetAsString("zvMain");
    links.Post();
  }

  _TTableUserGroupHead heads(&db);
  heads.Open();
  heads.Insert();
  FixStamps(heads);
  heads.Obj().UserGroupId->SetAsString(kDemoUserGroup);
  heads.Obj().Name->SetAsString("Sölumenn");
  heads.Validate(nullptr);
  heads.Post();
  _TTableUserGroupLine lines(&db);
  lines.Open();
  lines.Insert();
  FixStamps(lines);
  // The line points to its head by record id, not by the group's text id, so the head has to be
  // posted before the id is read.
  lines.Obj().HeadId->SetAsInteger(heads.Obj().RecordId->AsInteger());
  lines.Obj().UserId->SetAsString(kDemoGroupedUser);
  lines.Validate(nullptr);
  lines.Post();
  // Opened only to ask where the hidden field lies; no customer is read. The rights row names a
  // field by table id and offset in the record, so taking the offset from the table keeps it in
  // step with the record's layout.
  _TTableARCustomer customers(&db);
  customers.Open();
  UpdateUserRights(db, {kDemoUserGroup, IDTABLEARCUSTOMERS,
                        static_cast<int32_t>(customers.FieldByNameZv(kDemoHiddenCustomerField)->RecOffset()), 0, 0,
                        2, false, 0});
}

}  // namespace

void FillUsersCompany(TzvDemoContext& context) {
  std::unique_ptr<TzvDefaultDatabase> db = CountryDatabase(context.Database);
  AddEmployees(*db, context);
  AddSalesAndPurchasePersons(*db);
  AddLists(*db);
  // Comes after the staff because the user gudrun is linked to employee 1. Companies after the
  // first get staff and lists only.
  if (context.CompanyIndex == 0) AddUsers(*db, context);
  // The helpers' tables have gone out of scope by now, so none of them is still open on this
  // database when it closes.
  db->Close();
}

}  // namespace zv
