/*
 * Writes customer, item and stock changes into the outside order system's exchange tables and
 * compares its customers and articles with the local ones. A write first asks LinkIsOn, which
 * readies the server and login from the stored connection row and looks at that row's Disabled
 * flag. It then clears a table object made on first use, fills its columns and hands it to Push.
 * Changed and deleted records travel as inserted rows too, told apart by their status columns. The
 * table objects are shared between calls, so a fill has to begin with ClearValues. The two
 * comparisons send missing records through the same insert methods.
 */
#include "tables/ev/evatic_link.h"

#include <unordered_set>

#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/employee_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ev/evatic_tables.h"
#include "tables/ge/company_services.h"
#include "tables/ge/general_records.h"
#include "tables/in/in_items.h"
#include "tables/in/item_layouts.h"

namespace zv {

namespace {

// The texts of one column of the outside rows, case folded as Locate compares them, so that each
// of our records is looked up at once instead of by a walk over the rows.
class TzvLocateIndex {
public:
  // Walks rows.Rows directly, so the result's own cursor plays no part. An answer without the
  // column raises the error here; otherwise every local record would look missing. Repeated texts
  // collapse into one entry, which is enough as only presence is asked.
  TzvLocateIndex(const TSqlResult& rows, const std::string& column) {
    int index = rows.ColumnIndex(column);
    if (index < 0) throw Exception("Svar ytri gagnagrunnsins hefur engan dálk " + column + ".");
    for (const auto& row : rows.Rows) texts_.insert(SqlFoldCase(SqlValueText(row[static_cast<size_t>(index)])));
  }
  // Folds the asked text just as the constructor folded the stored ones; changing one fold without
  // the other would make present records look missing.
  bool Contains(const std::string& text) const { return texts_.count(SqlFoldCase(text)) != 0; }

private:
  std::unordered_set<std::string> texts_;
};

}  // namespace

TEvaticDatabase::TEvaticDatabase(TzvDefaultDatabase* database) : database_(database) {}
// Defaulted here and not in the header, which only forward declares the table classes: destroying
// the unique_ptr members needs the full definitions.
TEvaticDatabase::~TEvaticDatabase() = default;

void TEvaticDatabase::InsertEditDelete(TzvTable& /*table*/, bool /*isDelete*/) {}

// The constructor accepts a null database, so the lack of one is reported at the first use that
// needs it, instead of a null pointer being followed.
TzvDefaultDatabase& TEvaticDatabase::Db() {
  if (!database_) throw Exception("Tengingin við pantanakerfið var gerð án gagnagrunns.");
  return *database_;
}

// Creates the table object at the first request and gives the same one afterwards. The link owns
// it, so the reference is good only as long as the link lives.
template <class T>
static T& Made(std::unique_ptr<T>& table) {
  if (!table) table = std::make_unique<T>();
  return *table;
}

TEXTERNAL_CUSTOMER_Table& TEvaticDatabase::GetEXTERNAL_CUSTOMER_Table() { return Made(fEXTERNAL_CUSTOMER_Table); }
TEXTERNAL_ADDRESS_Table& TEvaticDatabase::GetEXTERNAL_ADDRESS_Table() { return Made(fEXTERNAL_ADDRESS_Table); }
TEXTERNAL_ARTICLE_Table& TEvaticDatabase::GetEXTERNAL_ARTICLE_Table() { return Made(fEXTERNAL_ARTICLE_Table); }
TEXTERNAL_STOCK_QTY_Table& TEvaticDatabase::GetEXTERNAL_STOCK_QTY_Table() { return Made(fEXTERNAL_STOCK_QTY_Table); }
TEXTERNAL_ORDER_HEADING_Table& TEvaticDatabase::GetEXTERNAL_ORDER_HEADING_Table() {
  return Made(fEXTERNAL_ORDER_HEADING_Table);
}
TEXTERNAL_ORDER_LINE_Table& TEvaticDatabase::GetEXTERNAL_ORDER_LINE_Table() { return Made(fEXTERNAL_ORDER_LINE_Table); }

_TTableGeDBConnections& TEvaticDatabase::GetTableGeDBConnections() {
  if (!fTableGeDBConnections) {
    fTableGeDBConnections = std::make_unique<_TTableGeDBConnections>(&Db());
    fTableGeDBConnections->Open();
  }
  return *fTableGeDBConnections;
}

bool TEvaticDatabase::PrepareConnection() {
  // After the first success the server, database, driver and login stay as read: a change to them
  // in the stored row is not picked up while fConnectionPrepared is true. Only the Disabled flag
  // is followed from call to call, by LinkIsOn.
  if (fConnectionPrepared) return true;
  _TTableGeDBConnections& connections = GetTableGeDBConnections();
  if (!connections.GetConnection(CFEVATICDDBKEY)) return false;
  std::string server, database, driver;
  connections.GetServerAndDatabase(server, database, driver);
  fServerName = server;
  fDatabaseName = database;
  // The third part may name the ODBC driver ("DRIVER=name", the outside server's otherwise) and the
  // protocol version ("TDS_VERSION=7.3", the layer's default otherwise), separated by ";".
  for (size_t start = 0; start <= driver.size();) {
    // "DRIVER=abc;TDS_VERSION=7.3" gives end 10 and the part "DRIVER=abc", then start 11 and the
    // part "TDS_VERSION=7.3" up to the text's size, 26. An empty text makes one pass with an empty
    // part, which sets nothing.
    size_t end = driver.find(';', start);
    if (end == std::string::npos) end = driver.size();
    const std::string part = driver.substr(start, end - start);
    const size_t equals = part.find('=');
    const std::string name = SqlFoldCase(part.substr(0, equals));
    // The npos tests matter: without "=" equals + 1 wraps round to 0, and the whole part would be
    // taken as the value.
    if (equals != std::string::npos && name == "DRIVER") fDriver = part.substr(equals + 1);
    if (equals != std::string::npos && name == "TDS_VERSION") fTdsVersion = part.substr(equals + 1);
    start = end + 1;
  }
  // The outside server's login is the stored row's: there is no operating-system login to use.
  SetLogin(connections.Obj().UserId->AsString(), connections.Obj().Psw->AsString());
  // Set last, so that an exception in a step above leaves the link unprepared and the next call
  // starts over.
  fConnectionPrepared = true;
  return true;
}

bool TEvaticDatabase::LinkIsOn() {
  if (!PrepareConnection()) return false;
  _TTableGeDBConnections& connections = GetTableGeDBConnections();
  // The row is read again: a link switched off meanwhile does nothing.
  return connections.GetConnection(CFEVATICDDBKEY) && !connections.Obj().Disabled->AsBoolean();
}

void TEvaticDatabase::Push(TBaseSQLADODataTable& table) {
  int affected = 0;
  // The insert is built from the values the table holds now, so the fill must be complete. If the
  // command throws, the exception goes on to the caller and the modified marks are not taken off
  // here.
  ExecuteCommand(table.GetInsertCommandText(), affected);
  table.SetModifiedAllOn(false);
}

// Writes two rows, the customer and then its address, tied by the same CUSTOMER_NO. Both flags are
// true for an insert and false for an update, which so leaves the salesman and address use columns
// unassigned. It does not ask LinkIsOn itself; the caller must.
void TEvaticDatabase::WriteCustomer(const ARCustomerObject& o, const char* externalStatus, bool withSalesPerson,
                                    bool addressUses) {
  // _BOff is applied here, in DeleteCustomer and in CheckCreatezvCustomers. The three have to
  // agree, or a customer is written under one number and looked for under another.
  const std::string number = _BOff(o.Number->AsString());
  TEXTERNAL_CUSTOMER_Table& customer = GetEXTERNAL_CUSTOMER_Table();
  customer.ClearValues();
  customer.SetFieldValue("EXTERNAL_STATUS", std::string(externalStatus));
  customer.SetFieldValue("STATUS", std::string(CSTATUS_CUSTOMER_INSERT_UPDATE));
  customer.SetFieldValue("COMPANY", std::string(CFEVATICDEFAULTCOMPANY));
  customer.SetFieldValue("DEPT", std::string(CFEVATICDEFAULTDEPARTMENT));
  customer.SetFieldValue("CUSTOMER_NO", number);
  customer.SetFieldValue("ORGANIZATION_NO", number);
  customer.SetFieldValue("SEARCH_NAME", o.Name->AsString());
  customer.SetFieldValue("CUSTOMER_NAME", o.Name->AsString());
  if (withSalesPerson) {
    // The local lookup gets the number as it is stored here, not the form sent outside.
    const std::string salesPerson = SalesPerson(Db(), o.Number->AsString());
    customer.SetFieldValue("SALESMAN_CODE", salesPerson);
    customer.SetFieldValue("SALESMAN_NAME", SalesPersonName(Db(), salesPerson));
  }
  customer.SetFieldValue("E_MAIL", o.Email->AsString());
  // The flag is turned round: a blocked customer sends 0, one not blocked 1.
  customer.SetFieldValue("OPEN_FOR_INVOICE", int64_t{o.Blocked->AsBoolean() ? 0 : 1});
  Push(customer);

  TEXTERNAL_ADDRESS_Table& address = GetEXTERNAL_ADDRESS_Table();
  address.ClearValues();
  address.SetFieldValue("COMPANY", std::string(CFEVATICDEFAULTCOMPANY));
  // An update writes its address as an insert: the outside system takes it so.
  address.SetFieldValue("EXTERNAL_STATUS", std::string(CEXTERNAL_STATUS_INSERT));
  address.SetFieldValue("CUSTOMER_NO", number);
  const std::string zip = o.ZipCode->AsString();
  address.SetFieldValue("POSTAL_CODE", zip);
  const std::string place = PostCodeName(Db(), zip);
  address.SetFieldValue("AREA_DESCRIPTION", place);
  address.SetFieldValue("POST_LOCATION", place);
  address.SetFieldValue("ADDRESS_1", o.Address1->AsString());
  address.SetFieldValue("ADDRESS_2", o.Address2->AsString());
  address.SetFieldValue("COUNTRY", o.CountryCode->AsString());
  address.SetFieldValue("PHONE_NO", o.Phone->AsString());
  address.SetFieldValue("FAX_NO", o.Fax->AsString());
  address.SetFieldValue("ADDRESS_CODE", std::string("M"));
  address.SetFieldValue("ADDRESS_NAME", o.Name->AsString());
  if (addressUses) {
    address.SetFieldValue("INVOICE", int64_t{1});
    address.SetFieldValue("DELIVERY", int64_t{1});
    address.SetFieldValue("VISIT", int64_t{1});
  }
  Push(address);
}

void TEvaticDatabase::InsertCustomer(const ARCustomerObject& o) {
  if (LinkIsOn()) WriteCustomer(o, CEXTERNAL_STATUS_INSERT, true, true);
}

void TEvaticDatabase::UpdateCustomer(const ARCustomerObject& o) {
  if (LinkIsOn()) WriteCustomer(o, CEXTERNAL_STATUS_UPDATE, false, false);
}

// Needs only the number, and sends a customer row without an address row.
void TEvaticDatabase::DeleteCustomer(const std::string& customerNumber) {
  if (!LinkIsOn()) return;
  const std::string number = _BOff(customerNumber);
  TEXTERNAL_CUSTOMER_Table& customer = GetEXTERNAL_CUSTOMER_Table();
  customer.ClearValues();
  customer.SetFieldValue("EXTERNAL_STATUS", std::string(CEXTERNAL_STATUS_DELETE));
  customer.SetFieldValue("STATUS", std::string(CSTATUS_DELETE));
  customer.SetFieldValue("COMPANY", std::string(CFEVATICDEFAULTCOMPANY));
  customer.SetFieldValue("DEPT", std::string(CFEVATICDEFAULTDEPARTMENT));
  customer.SetFieldValue("CUSTOMER_NO", number);
  customer.SetFieldValue("ORGANIZATION_NO", number);
  Push(customer);
}

void TEvaticDatabase::WriteArticle(const InItemObject& o, const char* externalStatus) {
  TEXTERNAL_ARTICLE_Table& article = GetEXTERNAL_ARTICLE_Table();
  article.ClearValues();
  article.SetFieldValue("COMPANY", std::string(CFEVATICDEFAULTCOMPANY));
  article.SetFieldValue("EXTERNAL_STATUS", std::string(externalStatus));
  article.SetFieldValue("ARTICLE_NO", o.ItemCode->AsString());
  article.SetFieldValue("ARTICLE_SEARCHNAME", o.Description->AsString());
  article.SetFieldValue("ARTICLE_DESCRIPTION", o.Description->AsString());
  article.SetFieldValue("SALES_PRICE_1", o.UnitPrice1->AsFloat());
  article.SetFieldValue("SALES_PRICE_2", o.UnitPrice2->AsFloat());
  article.SetFieldValue("SALES_PRICE_3", o.UnitPrice3->AsFloat());
  article.SetFieldValue("COST_PRICE", o.CostPrice->AsFloat());
  article.SetFieldValue("UNIT", o.UnitCode->AsString());
  // An inactive item keeps its insert or update EXTERNAL_STATUS but carries ARTICLE_STATUS "0",
  // the value DeleteArticle also sends; an active one carries "1".
  article.SetFieldValue("ARTICLE_STATUS",
                        std::string(o.Inactive->AsBoolean() ? CSTATUS_DELETE : CSTATUS_ARTICLE_INSERT_UPDATE));
  Push(article);
}

void TEvaticDatabase::InsertArticle(const InItemObject& o) {
  if (LinkIsOn()) WriteArticle(o, CEXTERNAL_STATUS_INSERT);
}

void TEvaticDatabase::UpdateArticle(const InItemObject& o) {
  if (LinkIsOn()) WriteArticle(o, CEXTERNAL_STATUS_UPDATE);
}

void TEvaticDatabase::DeleteArticle(const std::string& itemCode) {
  if (!LinkIsOn()) return;
  TEXTERNAL_ARTICLE_Table& article = GetEXTERNAL_ARTICLE_Table();
  article.ClearValues();
  article.SetFieldValue("COMPANY", std::string(CFEVATICDEFAULTCOMPANY));
  article.SetFieldValue("ARTICLE_STATUS", std::string(CSTATUS_DELETE));
  article.SetFieldValue("EXTERNAL_STATUS", std::string(CEXTERNAL_STATUS_DELETE));
  article.SetFieldValue("ARTICLE_NO", itemCode);
  Push(article);
}

// QTY is the figure handed in, sent as it is. The caller must pass the whole stock and not the
// change: with 10 in the warehouse and 3 leaving, 7 and not -3.
void TEvaticDatabase::UpdateItemWarehouseQuantity(const std::string& itemCode, const std::string& wareHouse,
                                                  double totalQuantity) {
  if (!LinkIsOn()) return;
  TEXTERNAL_STOCK_QTY_Table& stock = GetEXTERNAL_STOCK_QTY_Table();
  stock.ClearValues();
  stock.SetFieldValue("ARTICLE_NO", itemCode);
  stock.SetFieldValue("STOCK_NO", wareHouse);
  stock.SetFieldValue("QTY", totalQuantity);
  Push(stock);
}

std::unique_ptr<TSqlResult> TEvaticDatabase::CheckCreatezvCustomers(bool doRefresh, int& zvRecordCount,
                                                                    int& numberOfInserts, int& numberOfUpdates) {
  // Zeroed before the link is asked, so that a caller gets zeros along with the null result when
  // it is off.
  zvRecordCount = numberOfInserts = numberOfUpdates = 0;
  if (!LinkIsOn()) return nullptr;
  std::unique_ptr<TSqlResult> outside = GetDataSourceByQuery({"SELECT customer_no,customer_name FROM CUSTOMER", {}});
  TSqlResult& rows = *outside;
  _TTableARCustomer customers(&Db());
  customers.Open();
  zvRecordCount = customers.GetRealRecordCount();
  TzvLocateIndex present(rows, "customer_no");
  for (customers.First(); !customers.Eof(); customers.Next()) {
    const std::string number = _BOff(customers.Obj().Number->AsString());
    // Some customers stand outside with "00" after our number, so both forms count as present:
    // 0101302989 is found as itself or as 010130298900. CreateSOHead takes the same "00" off
    // again.
    if (present.Contains(number) || present.Contains(number + "00")) {
      ++numberOfUpdates;
    } else {
      // Counts what is missing, also without doRefresh, so such a call serves as a preview.
      // InsertCustomer asks LinkIsOn again for each customer: if the link is switched off during
      // the loop, the writing stops while the counting goes on.
      ++numberOfInserts;
      if (doRefresh) InsertCustomer(customers.Obj());
    }
  }
  // Puts the cursor on the first row for the caller, who becomes the owner of the result.
  rows.First();
  return outside;
}

std::unique_ptr<TSqlResult> TEvaticDatabase::CheckCreatezvItems(bool doRefresh, int& zvRecordCount,
                                                                int& numberOfInserts, int& numberOfUpdates) {
  zvRecordCount = numberOfInserts = numberOfUpdates = 0;
  if (!LinkIsOn()) return nullptr;
  std::unique_ptr<TSqlResult> outside =
      GetDataSourceByQuery({"SELECT ARTICLE_NO,ARTICLE_DESCRIPTION FROM ARTICLE", {}});
  TSqlResult& rows = *outside;
  _TTableINItems items(&Db());
  items.Open();
  zvRecordCount = items.GetRealRecordCount();
  TzvLocateIndex present(rows, "ARTICLE_NO");
  for (items.First(); !items.Eof(); items.Next()) {
    // Items are looked up in one form only; the added "00" concerns customers alone. An article
    // that is found is counted as an update, but nothing is sent for it here.
    if (present.Contains(_BOff(items.Obj().ItemCode->AsString()))) {
      ++numberOfUpdates;
    } else {
      ++numberOfInserts;
      if (doRefresh) InsertArticle(items.Obj());
    }
  }
  rows.First();
  return outside;
}

}  // namespace zv
