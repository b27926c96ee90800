// The link to the outside order system: rows written to its exchange tables when customers, items
// and stock change, comparisons of its customers and articles with ours, and the import of its
// finished orders. Switched on by the company's stored database connection "EVATICDB" and off by
// that row's Disabled flag; without the row, or with it disabled, every operation does nothing.
// The stored row gives server, database, the ODBC driver when its third part says "DRIVER=name"
// (FreeTDS otherwise) and the protocol version when it says "TDS_VERSION=7.3" (7.4 otherwise), the
// two separated by ";", and the login (UserId, Psw).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/external_database.h"
#include "links/sql_database.h"

namespace zv {

class TzvDefaultDatabase;
class ARCustomerObject;
class InItemObject;
class _TTableGeDBConnections;
class TEXTERNAL_CUSTOMER_Table;
class TEXTERNAL_ADDRESS_Table;
class TEXTERNAL_ARTICLE_Table;
class TEXTERNAL_STOCK_QTY_Table;
class TEXTERNAL_ORDER_HEADING_Table;
class TEXTERNAL_ORDER_LINE_Table;

inline constexpr const char* CFEVATICDDBKEY = "EVATICDB";
inline constexpr const char* CSTATUS_CUSTOMER_INSERT_UPDATE = "C";
inline constexpr const char* CSTATUS_ARTICLE_INSERT_UPDATE = "1";
inline constexpr const char* CSTATUS_DELETE = "0";
inline constexpr const char* CEXTERNAL_STATUS_INSERT = "OA_Insert";
inline constexpr const char* CEXTERNAL_STATUS_UPDATE = "OA_Update";
inline constexpr const char* CEXTERNAL_STATUS_DELETE = "OA_Delete";
inline constexpr const char* CFEVATICDEFAULTCOMPANY = "001";
inline constexpr const char* CFEVATICDEFAULTDEPARTMENT = "001";
// Orders invoiced before this day are never imported.
inline constexpr const char* kEvaticImportFirstDate = "2019-01-01";
// The sales person of an imported order that names none.
inline constexpr const char* kEvaticDefaultSalesPerson = "100";
// The customer and article of the test order.
inline constexpr const char* kEvaticTestCustomer = "0101302989";
inline constexpr const char* kEvaticTestArticle = "1000";

// A packed date as the outside database's date text, "yyyy-mm-dd"; no date (0) "1900-01-01".
std::string EvaticFMD(uint32_t packedDate);
// Breaks lines longer than width at blanks, hyphens or tabs.
std::string EvaticWrapText(const std::string& text, size_t width);

// One link object per user of the link, on the database of whoever made it. Also the item
// receivers' outside link, which passes none of their writes on.
class TEvaticDatabase : public TMSSQLADODatabase, public TzvExternalDatabase {
public:
  explicit TEvaticDatabase(TzvDefaultDatabase* database = nullptr);
  ~TEvaticDatabase() override;

  void InsertEditDelete(TzvTable& table, bool isDelete) override;

  TEXTERNAL_CUSTOMER_Table& GetEXTERNAL_CUSTOMER_Table();
  TEXTERNAL_ADDRESS_Table& GetEXTERNAL_ADDRESS_Table();
  TEXTERNAL_ARTICLE_Table& GetEXTERNAL_ARTICLE_Table();
  TEXTERNAL_STOCK_QTY_Table& GetEXTERNAL_STOCK_QTY_Table();
  TEXTERNAL_ORDER_HEADING_Table& GetEXTERNAL_ORDER_HEADING_Table();
  TEXTERNAL_ORDER_LINE_Table& GetEXTERNAL_ORDER_LINE_Table();
  _TTableGeDBConnections& GetTableGeDBConnections();

  // Takes server, database, driver and login from the stored connection once it is found; false
  // while there is none (looked for again on the next call).
  bool PrepareConnection();
  // Prepared and not disabled: the link is on.
  bool LinkIsOn();

  void InsertCustomer(const ARCustomerObject& o);
  void UpdateCustomer(const ARCustomerObject& o);
  void DeleteCustomer(const std::string& customerNumber);
  // Item receivers are not shared with the outside system: these write nothing.
  void InsertItemReceiver() {}
  void UpdateItemReceiver() {}
  void DeleteItemReceiver() {}
  void InsertArticle(const InItemObject& o);
  void UpdateArticle(const InItemObject& o);
  void DeleteArticle(const std::string& itemCode);
  void UpdateItemWarehouseQuantity(const std::string& itemCode, const std::string& wareHouse, double totalQuantity);

  // Counts our customers (items) and those the outside system lacks, pushing the missing ones with
  // doRefresh; returns the outside rows read (none when the link is off).
  std::unique_ptr<TSqlResult> CheckCreatezvCustomers(bool doRefresh, int& zvRecordCount, int& numberOfInserts,
                                                     int& numberOfUpdates);
  std::unique_ptr<TSqlResult> CheckCreatezvItems(bool doRefresh, int& zvRecordCount, int& numberOfInserts,
                                                 int& numberOfUpdates);

  // Imports the finished orders ("F", then "FP"): the counts of sales heads and of stock journal
  // lines made. Each order is one local transaction; the first that fails stops the import.
  void CreateSalesOrders(int& numberOfSOHeadCreated, int& numberOfINJLineCreated);
  // Writes the fixed test order (status "new": not imported until the outside system finishes it).
  void InsertTestExternalOrderHead();

  bool fConnectionPrepared = false;

private:
  TzvDefaultDatabase& Db();
  void WriteCustomer(const ARCustomerObject& o, const char* externalStatus, bool withSalesPerson, bool addressUses);
  void WriteArticle(const InItemObject& o, const char* externalStatus);
  // Every column of the table back to unassigned, so that a row carries only its own values.
  void Push(TBaseSQLADODataTable& table);

  TzvDefaultDatabase* database_;
  std::unique_ptr<TEXTERNAL_CUSTOMER_Table> fEXTERNAL_CUSTOMER_Table;
  std::unique_ptr<TEXTERNAL_ADDRESS_Table> fEXTERNAL_ADDRESS_Table;
  std::unique_ptr<TEXTERNAL_ARTICLE_Table> fEXTERNAL_ARTICLE_Table;
  std::unique_ptr<TEXTERNAL_STOCK_QTY_Table> fEXTERNAL_STOCK_QTY_Table;
  std::unique_ptr<TEXTERNAL_ORDER_HEADING_Table> fEXTERNAL_ORDER_HEADING_Table;
  std::unique_ptr<TEXTERNAL_ORDER_LINE_Table> fEXTERNAL_ORDER_LINE_Table;
  std::unique_ptr<_TTableGeDBConnections> fTableGeDBConnections;
};

}  // namespace zv
