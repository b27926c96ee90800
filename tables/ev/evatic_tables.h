// The exchange tables of the outside order system's database: the rows the link writes (customers,
// their addresses, articles, stock quantities) and the order tables it reads and marks. Each is a
// remote table description named as the table, its columns in the order the outside system has
// them.
#pragma once

#include "links/sql_database.h"

namespace zv {

class TEXTERNAL_CUSTOMER_Table : public TBaseSQLADODataTable {
public:
  TEXTERNAL_CUSTOMER_Table();
};

class TEXTERNAL_ADDRESS_Table : public TBaseSQLADODataTable {
public:
  TEXTERNAL_ADDRESS_Table();
};

class TEXTERNAL_ARTICLE_Table : public TBaseSQLADODataTable {
public:
  TEXTERNAL_ARTICLE_Table();
};

class TEXTERNAL_STOCK_QTY_Table : public TBaseSQLADODataTable {
public:
  TEXTERNAL_STOCK_QTY_Table();
};

class TEXTERNAL_ORDER_HEADING_Table : public TBaseSQLADODataTable {
public:
  TEXTERNAL_ORDER_HEADING_Table();
};

class TEXTERNAL_ORDER_LINE_Table : public TBaseSQLADODataTable {
public:
  TEXTERNAL_ORDER_LINE_Table();
};

}  // namespace zv
