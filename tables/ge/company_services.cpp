// The open company's own record and any company's record.
#include "tables/ge/company_services.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/company_lookups.h"
#include "tables/ge/company_record.h"
#include "tables/ge/consolidation.h"
#include "tables/ge/employee_value_object.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_shared_tables.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "facade/settings_rows.h"
#include "foundation/packed_dates.h"
#include "lookups/employee_lookups.h"
#include "tables/system/company.h"
#include "tables/system/user_links.h"
#include "tables/system/users.h"
#include "tables/ge/ge_ports.h"

namespace zv {

GeCompanyObject& CurrentGeCompanyObject(TzvDefaultDatabase& db) {
  _TTableGeComp* t = GetGeCompTable(db);
  // Read constantly: no seek while the file is unchanged and the object already stands on the
  // open company's row.
  if (!t->NeedRefresh() && StringMin(t->Obj().CompanyId->AsString(), db.GetCompany()) == 0)
    return t->Obj();
  // The true makes a missing row raise, so the return below is reached with the shared object
  // standing on the open company's row.
  GeCompanyExists(db, db.GetCompany(), true);
  return t->Obj();
}

bool CompanyRecord(TzvDefaultDatabase& db, const std::string& number, GeCompanyRec& record) {
  // Zeroing comes first so that each early false leaves an empty record, and so that a table
  // record shorter than the struct ends in zeros.
  std::memset(record.Bytes, 0, sizeof record.Bytes);
  if (!CompanyExists(db, number, false)) return false;
  // The record lies in that company's own folder, hence a second database. The table fetched from
  // it below belongs to it, so the bytes have to be copied out before this pointer goes out of
  // scope.
  std::unique_ptr<TzvDefaultDatabase> other = db.Factory(number, true);
  if (!GeCompanyExists(*other, number, false)) return false;
  _TTableGeComp* t = GetGeCompTable(*other);
  // The buffer follows the table's own fixed size, because GetCurrentRecord is given no length to
  // stop at; the copy then takes the smaller of the two sizes. With a fixed part of 700 bytes, for
  // example, 700 are copied and the last 81 stay 0. The minimum of 1 keeps data() a usable
  // pointer.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::max(t->RecFixedSize(), 1)));
  t->GetCurrentRecord(buffer.data());
  std::memcpy(record.Bytes, buffer.data(), std::min(buffer.size(), sizeof record.Bytes));
  return true;
}

namespace {

using settings_rows::FieldOf;

constexpr int32_t kCustomerSalesPersonInFront = 24589;  // "SO-ARCUSTOMERSALESPERSONINFRONT"

// The text field of the shared object of the table id found on the index by the key; empty on a
// miss.
std::string FoundText(TzvDefaultDatabase& db, int32_t tableId, int index, const std::string& key,
                      const char* field) {
  TzvTable& t = db.SharedTable(tableId);
  // The key is matched against the selected index, so the index has to be set before Findkey. The
  // shared object is left on that index and row for whoever uses it next.
  t.SetIndexNumber(index);
  return t.Findkey({key}) ? FieldOf(t, field).AsString() : std::string();
}

}  // namespace

TCompanyRecord CompanyRecordData(TzvDefaultDatabase& db) {
  // This is a reference into the shared object, so the texts are copied into the result. The post
  // code lookup at the end moves a different shared table and does not disturb it.
  GeCompanyObject& o = CurrentGeCompanyObject(db);
  TCompanyRecord r;
  r.Name = o.Name->AsString();
  r.Address1 = o.Address1->AsString();
  r.Address2 = o.Address2->AsString();
  r.Address3 = o.Address3->AsString();
  r.Address4 = o.Address4->AsString();
  r.ZipCode = o.ZipCode->AsString();
  r.Phone = o.Phone->AsString();
  r.SSNumber = o.SSNumber->AsString();
  r.VSKNumber = o.VSKNumber->AsString();
  r.Email = o.Email->AsString();
  r.URL = o.URL->AsString();
  // The place is the post code's own name, whatever the record says.
  r.City = r.ZipCode.empty() ? std::string() : FoundText(db, IDTABLEPOSTCODES, 1, r.ZipCode, "City");
  return r;
}

std::string GetGEConsolidationCompanyReference(TzvDefaultDatabase& db, const std::string& listNumber,
                                               const std::string& companyNumber) {
  TzvTable& t = db.SharedTable(ITABLEGECONSOLIDATIONCOMPANIES);
  // The fields are compared only while the table stands on a row, which an empty table or one at
  // either end does not. Both parts of the pair must match, since the same company number can
  // occur under another list.
  if (!t.IsEmpty() && !t.Bof() && !t.Eof() &&
      FieldOf(t, "ConsolidationCompanyListNumber").AsString() == listNumber &&
      FieldOf(t, "CompanyNumber").AsString() == companyNumber)
    return FieldOf(t, "ImportReference").AsString();
  t.SetIndexNumber(_TTableConsolidationCompanies::kByConsolidationCompanyListNumberCompanyNumber);
  return t.Findkey({listNumber, companyNumber}) ? FieldOf(t, "ImportReference").AsString() : std::string();
}

std::string MembershipCompanyCompanyID(TzvDefaultDatabase& db, const std::string& membCompNumber) {
  // The check also places the shared object on the association's row, which the next line reads;
  // the two must stay together.
  if (!MembershipCompanyExists(db, membCompNumber, false)) return {};
  return FieldOf(db.SharedTable(IDTABLEMEMBERSHIPCOMPANY), "MainCompanyId").AsString();
}

bool MembershipCompanyExistsForCompany(TzvDefaultDatabase& db, const std::string& companyId,
                                       std::string& membershipCompany) {
  TzvTable& t = db.SharedTable(IDTABLEMEMBERSHIPCOMPANY);
  t.SetIndexNumber(_TTableMembershipCompany::kByMainCompanyId);
  if (!t.Findkey({companyId})) return false;
  // Assigned only after a hit, which is what leaves the caller's text untouched on a miss.
  membershipCompany = FieldOf(t, "Number").AsString();
  return true;
}

std::string GetMembershipCompanyForCompany(TzvDefaultDatabase& db, const std::string& companyId) {
  // The answer of the call can be ignored because the text starts empty and stays so on a miss.
  std::string number;
  MembershipCompanyExistsForCompany(db, companyId, number);
  return number;
}

namespace {

// The labour union number of the member association the shared object stands on: a text field,
// and a member association without one (blank) has none, 0, as one that is not there.
int32_t FoundLabourUnionNumber(TzvTable& members) {
  TzvField& number = FieldOf(members, "LaborUnionNumber");
  return BOff(number.AsString()).empty() ? 0 : number.AsInteger();
}

}  // namespace

int32_t MembershipCompanyLabourUnionNumber(TzvDefaultDatabase& db, const std::string& companyId) {
  TzvTable& t = db.SharedTable(IDTABLEMEMBERSHIPCOMPANY);
  t.SetIndexNumber(_TTableMembershipCompany::kByMainCompanyId);
  // A company without an association and an association without a union number both give 0, so a
  // caller cannot tell them apart.
  return t.Findkey({companyId}) ? FoundLabourUnionNumber(t) : 0;
}

int32_t MembershipCompanyLabourUnionNumberByNumber(TzvDefaultDatabase& db, const std::string& number) {
  TzvTable& t = db.SharedTable(IDTABLEMEMBERSHIPCOMPANY);
  t.SetIndexNumber(_TTableMembershipCompany::kByNumber);
  return t.Findkey({number}) ? FoundLabourUnionNumber(t) : 0;
}

std::unique_ptr<TzvDefaultDatabase> GetDatabaseForMembershipCompany(TzvDefaultDatabase& db,
                                                                    const std::string& membCompNumber) {
  if (!MembershipCompanyExists(db, membCompNumber, false)) return nullptr;
  // The company id is taken as a text of its own, so it no longer depends on where the shared
  // object stands. It is then checked against the company register, as an association may name a
  // company that is not there, and no database is made for such a one.
  const std::string company = FieldOf(db.SharedTable(IDTABLEMEMBERSHIPCOMPANY), "MainCompanyId").AsString();
  if (!CompanyExists(db, company, false)) return nullptr;
  return db.Factory(company, true);
}

std::string Employee(TzvDefaultDatabase& db, const std::string& userId) {
  const std::string wanted = userId.empty() ? db.UserId() : userId;
  TzvTable& users = db.SharedTable(IDTABLEUSERS);
  // The shared object usually still stands on the user last asked for, so the index and the seek
  // are needed only when another user is wanted.
  if (StringMin(FieldOf(users, "UserId").AsString(), wanted) != 0) {
    users.SetIndexNumber(_TTableUsers::kByUserId);
    if (!users.Findkey({wanted})) return {};
  }
  return FieldOf(users, "Employee").AsString();
}

std::string EmployeeSSNumber(TzvDefaultDatabase& db, const std::string& userId) {
  const std::string employee = Employee(db, userId);
  // A user without an employee reaches this check with an empty number; EmployeeDim stops before
  // it instead.
  if (!GeEmployeeExists(db, employee, false)) return {};
  return FieldOf(db.SharedTable(IDTABLEGEEMPLOYEES), "SSNumber").AsString();
}

std::string EmployeeDim(TzvDefaultDatabase& db, TComboBox_DimensionType dimType, const std::string& userId) {
  const std::string employee = Employee(db, userId);
  if (employee.empty() || !GeEmployeeExists(db, employee, false)) return {};
  TzvTable& t = db.SharedTable(IDTABLEGEEMPLOYEES);
  // A dimension the company does not show gives an empty text even when the employee's row holds a
  // value, and so does a kind outside the three.
  switch (dimType) {
    case _cbDim1: return Dim1Visible(db) ? FieldOf(t, "Dim1").AsString() : std::string();
    case _cbDim2: return Dim2Visible(db) ? FieldOf(t, "Dim2").AsString() : std::string();
    case _cbDim3: return Dim3Visible(db) ? FieldOf(t, "Dim3").AsString() : std::string();
    default: return {};
  }
}

std::string EmployeeDim1(TzvDefaultDatabase& db, const std::string& number) {
  // The number is an employee number, not a user id as in EmployeeDim, so the Users table is not
  // involved.
  if (!GeEmployeeExists(db, number, false)) return {};
  return FieldOf(db.SharedTable(IDTABLEGEEMPLOYEES), "Dim1").AsString();
}

std::string SalesPersonsNumber(TzvDefaultDatabase& db, const std::string& employee) {
  std::string wanted = employee.empty() ? Employee(db, {}) : employee;
  // One employee and his answer are remembered at a time. Asking for 7, 7, 9 and 7 again seeks for
  // the first 7, for 9 and for the last 7, if another employee was remembered at the start.
  if (StringMin(wanted, db.fLastSalesPersonEmployee) == 0) return db.fLastSalesPersonNumber;
  db.fLastSalesPersonEmployee = wanted;
  // A miss is remembered too, as an empty number, so an employee who is no salesperson is not
  // sought twice in a row.
  db.fLastSalesPersonNumber = FoundText(db, IDTABLEGESALESPERSONS, 2, wanted, "Number");
  return db.fLastSalesPersonNumber;
}

std::string SalesPerson(TzvDefaultDatabase& db, const std::string& customer) {
  std::string answer = SalesPersonsNumber(db, Employee(db, {}));
  // Clearing the answer is what lets the customer's salesperson in below. With "12" for the user
  // and "30" for the customer, setting 1 gives "30" and any other value gives "12". With setting 1
  // and no customer the answer is empty, as the user's number is not taken up again.
  if (db.GetGeCtrlNumber(kCustomerSalesPersonInFront) == 1) answer.clear();
  if (answer.empty() && !customer.empty())
    answer = gGeCustomerSalesPerson(db, customer);
  return answer;
}

std::string PurchasePersonNumber(TzvDefaultDatabase& db, const std::string& employee) {
  return FoundText(db, IDTABLEGEPURCHASEPERSONS, 2, employee, "Number");
}

std::string PurchasePerson(TzvDefaultDatabase& db, const std::string& vendor) {
  // Unlike SalesPerson, no setting turns the order round: the vendor is asked only when the user
  // has no purchase person.
  std::string answer = UserPurchasePersonNumber(db);
  if (answer.empty() && !vendor.empty())
    answer = gGeVendorPurchasePerson(db, vendor);
  return answer;
}

std::unique_ptr<GeEmployeeValueObject> GetEmployee(TzvDefaultDatabase& db, const std::string& number) {
  if (!GeEmployeeExists(db, number, false)) return nullptr;
  auto employee = std::make_unique<GeEmployeeValueObject>();
  // Relies on the check above having left the shared object on this employee's row; a seek in
  // between would fill the object from another row.
  db.SharedTable(IDTABLEGEEMPLOYEES).AssignFields(*employee);
  return employee;
}

TSlipSetupRecord SlipSetupRecordData(TzvDefaultDatabase&) { return {}; }

// For a user without an employee, SalesPersonsNumber receives an empty text, asks Employee once
// more and goes on with the empty number.
std::string UserSalesPersonNumber(TzvDefaultDatabase& db) { return SalesPersonsNumber(db, Employee(db, {})); }

std::string UserPurchasePersonNumber(TzvDefaultDatabase& db) {
  // A user without an employee has no purchase person, not the one whose employee is empty.
  const std::string employee = Employee(db, {});
  return employee.empty() ? std::string() : PurchasePersonNumber(db, employee);
}

uint32_t UserInvoiceDate(TzvDefaultDatabase& db, bool returnMachineDateIfNull) {
  TzvTable& t = db.SharedTable(IDTABLEUSERCOMPANY);
  t.SetIndexNumber(_TTableUserCompany::kByUserIdCompany);
  uint32_t date = 0;
  // The key parts follow the index, user first and then company, so the same user can have a
  // different date in each company.
  if (t.Findkey({db.UserId(), db.GetCompany()}))
    date = static_cast<uint32_t>(FieldOf(t, "DefaultInvoiceDate").AsInteger());
  // 0 stands both for a missing row and for a row without a date, and today's date replaces either
  // one when the caller asks for it.
  if (date == 0 && returnMachineDateIfNull) date = MachineDate();
  return date;
}

}  // namespace zv
