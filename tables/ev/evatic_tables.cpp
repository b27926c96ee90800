/*
 * Builds six remote table descriptions at construction. Each constructor hands one helper a table
 * name and a literal column list, and the helper sets the name and then creates the fields one at
 * a time. The lists are plain data to the compiler, so a misspelt column or a wrong type builds
 * just as well as a right one and has to be compared with the remote table by hand. The
 * constructors share only the helper and the short constants, no changing state, so the tables can
 * be built in any order.
 */
#include "tables/ev/evatic_tables.h"

namespace zv {

namespace {

// One entry of a column list, filled by position from the braces: {"DEPT", S, kNotNull} gives Name
// "DEPT", Type kSqlFieldString and Nullable false. The order of the members is therefore part of
// how the lists below are written.
struct TColumn {
  // Not owned. The lists point it at string literals, which live as long as the program.
  const char *Name;
  int Type;
  bool Nullable;
};

// Called from a constructor body, when the base class part is already complete, so the base's
// members can be used through the reference. The array behind the initializer_list lasts only
// until that call ends: the entries must be used up here, not kept by address.
void AddColumns(TBaseSQLADODataTable &table, const char *name,
                std::initializer_list<TColumn> columns) {
  table.TableName = name;
  // Fields are created in list order, so in EXTERNAL_STOCK_QTY the field ARTICLE_NO is made first
  // and ORDER_AMOUNT sixth. A name listed twice is not caught in this loop.
  for (const TColumn &c : columns)
    table.CreateAndAddField(c.Name, c.Type, c.Nullable);
}

// Short names for the field types, to keep a column on one line of a list. The unnamed namespace
// keeps them out of other source files, where such names could easily clash.
constexpr int S = kSqlFieldString, I = kSqlFieldInteger, F = kSqlFieldFloat,
              D = kSqlFieldDateTime;
// These feed TColumn::Nullable directly, so kNull is the true one: it means the column may be
// null, not that it is.
constexpr bool kNull = true, kNotNull = false;

} // namespace

// Only COMPANY, DEPT and CUSTOMER_NO are declared as not nullable, so a customer row must have
// these three and may leave the rest null. CREDIT_DAYS is a float here, like the amounts, although
// it counts days.
TEXTERNAL_CUSTOMER_Table::TEXTERNAL_CUSTOMER_Table() {
  AddColumns(*this, "EXTERNAL_CUSTOMER",
             {{"COMPANY", S, kNotNull},
              {"DEPT", S, kNotNull},
              {"CUSTOMER_NO", S, kNotNull},
              {"SEARCH_NAME", S, kNull},
              {"CUSTOMER_NAME", S, kNull},
              {"SALESMAN_CODE", S, kNull},
              {"SALESMAN_NAME", S, kNull},
              {"HTTP", S, kNull},
              {"ORGANIZATION_NO", S, kNull},
              {"SORTGROUP_1", S, kNull},
              {"SORTGROUP_1_TEXT", S, kNull},
              {"SORTGROUP_2", S, kNull},
              {"SORTGROUP_2_TEXT", S, kNull},
              {"SORTGROUP_3", S, kNull},
              {"SORTGROUP_3_TEXT", S, kNull},
              {"SORTGROUP_4", S, kNull},
              {"SORTGROUP_4_TEXT", S, kNull},
              {"SORTGROUP_5", S, kNull},
              {"SORTGROUP_5_TEXT", S, kNull},
              {"CREDIT_TERM_CODE", S, kNull},
              {"CREDIT_TERM_DESC", S, kNull},
              {"CREDIT_DAYS", F, kNull},
              {"DELIVERY_TERM", S, kNull},
              {"DELIVERY_TERM_DESC", S, kNull},
              {"MEANS_OF_DELIVERY", S, kNull},
              {"MEANS_OF_DELIVERY_DESC", S, kNull},
              {"CREDIT_LIMIT", F, kNull},
              {"FIXED_DISCOUNT", F, kNull},
              {"INVOICE_TAX", F, kNull},
              {"PRICE_LIST", S, kNull},
              {"OPEN_FOR_INVOICE", I, kNull},
              {"CALCULATE_VAT", S, kNull},
              {"STATUS", S, kNull},
              {"INFORMATION", S, kNull},
              {"INVOICE_FEE", S, kNull},
              {"BANK_ID", S, kNull},
              {"BANK_NAME", S, kNull},
              {"ACCOUNT_NO", S, kNull},
              {"CUSTOMER_NAME_2", S, kNull},
              {"CUSTOMER_NAME_3", S, kNull},
              {"CUSTOMER_NAME_4", S, kNull},
              {"CONTACT_NAME", S, kNull},
              {"E_MAIL", S, kNull},
              {"OBJ_DATE", D, kNull},
              {"USERNAME", S, kNull},
              {"EXTERNAL_STATUS", S, kNull},
              {"EXTERNAL_INFORMATION", S, kNull}});
}

// Carries COMPANY and CUSTOMER_NO with the same types as the customer table but has no DEPT, so an
// address can be matched to its customer on those two columns only. ROW_NO is required as well.
// POSTAL_CODE and POST_LOCATION are also not nullable, unlike the other address parts, so an
// address without them still needs some value there.
TEXTERNAL_ADDRESS_Table::TEXTERNAL_ADDRESS_Table() {
  AddColumns(*this, "EXTERNAL_ADDRESS",
             {{"COMPANY", S, kNotNull},      {"CUSTOMER_NO", S, kNotNull},
              {"ROW_NO", I, kNotNull},       {"ADDRESS_CODE", S, kNull},
              {"ADDRESS_NAME", S, kNull},    {"ADDRESS_1", S, kNull},
              {"ADDRESS_2", S, kNull},       {"COUNTRY", S, kNull},
              {"POSTAL_CODE", S, kNotNull},  {"POST_LOCATION", S, kNotNull},
              {"AREA_CODE", S, kNull},       {"AREA_DESCRIPTION", S, kNull},
              {"PHONE_NO", S, kNull},        {"FAX_NO", S, kNull},
              {"INVOICE", I, kNull},         {"DELIVERY", I, kNull},
              {"VISIT", I, kNull},           {"LETTER", I, kNull},
              {"TRAVEL_CODE", I, kNull},     {"ADDRESS_ID", S, kNull},
              {"OBJ_DATE", D, kNull},        {"USERNAME", S, kNull},
              {"EXTERNAL_STATUS", S, kNull}, {"EXTERNAL_INFORMATION", S, kNull},
              {"OBJ_NO", S, kNull}});
}

// ARTICLE_STATUS is required beside COMPANY and ARTICLE_NO. The types do not always follow from
// the names: VAT_CODE is a float, STOCK_TRACKING a string and SERIAL_NO an integer, so check the
// list before setting a value.
TEXTERNAL_ARTICLE_Table::TEXTERNAL_ARTICLE_Table() {
  AddColumns(*this, "EXTERNAL_ARTICLE",
             {{"COMPANY", S, kNotNull},
              {"ARTICLE_STATUS", S, kNotNull},
              {"ARTICLE_NO", S, kNotNull},
              {"ARTICLE_SEARCHNAME", S, kNull},
              {"ARTICLE_DESCRIPTION", S, kNull},
              {"ARTICLE_INFO", S, kNull},
              {"UNIT", S, kNull},
              {"UNIT_DESCRIPTION", S, kNull},
              {"VAT_CODE", F, kNull},
              {"SORTGROUP_1", S, kNull},
              {"SORTGROUP_1_TEXT", S, kNull},
              {"SORTGROUP_2", S, kNull},
              {"SORTGROUP_2_TEXT", S, kNull},
              {"SORTGROUP_3", S, kNull},
              {"SORTGROUP_3_TEXT", S, kNull},
              {"SORTGROUP_4", S, kNull},
              {"SORTGROUP_4_TEXT", S, kNull},
              {"SORTGROUP_5", S, kNull},
              {"SORTGROUP_5_TEXT", S, kNull},
              {"SUPPLIER_NO", S, kNull},
              {"SUPPLIER_NAME", S, kNull},
              {"ARTICLE_NO_SUPPLIER", S, kNull},
              {"ACCOUNT_NO", S, kNull},
              {"COST_PRICE", F, kNull},
              {"SALES_PRICE_1", F, kNull},
              {"SALES_PRICE_2", F, kNull},
              {"SALES_PRICE_3", F, kNull},
              {"SALES_PRICE_4", F, kNull},
              {"SALES_PRICE_5", F, kNull},
              {"STOCK_TRACKING", S, kNull},
              {"COST_GROUP", I, kNull},
              {"EAN_NO", S, kNull},
              {"SERIAL_NO", I, kNull},
              {"OBJ_DATE", D, kNull},
              {"USERNAME", S, kNull},
              {"EXTERNAL_STATUS", S, kNull},
              {"EXTERNAL_INFORMATION", S, kNull},
              {"USE_IN_MOBILE", S, kNull}});
}

// The one table here with no required column and no COMPANY: the description itself does not
// demand even an article number, so code that fills a row must see to it.
TEXTERNAL_STOCK_QTY_Table::TEXTERNAL_STOCK_QTY_Table() {
  AddColumns(*this, "EXTERNAL_STOCK_QTY",
             {{"ARTICLE_NO", S, kNull},
              {"STOCK_NO", S, kNull},
              {"QTY", F, kNull},
              {"LOCATION", S, kNull},
              {"ORDER_POINT", F, kNull},
              {"ORDER_AMOUNT", F, kNull}});
}

// The first eight columns are required. ORDER_NO is a float while INVOICE_NO is an integer, and
// EXTERNAL_INVOICE_NO is a float again, so the two invoice numbers differ in type.
// DELIVERY_ADDRESS3 and DELIVERY_COUNTRY stand at the end, apart from the other delivery columns;
// grouping them together would change the field order.
TEXTERNAL_ORDER_HEADING_Table::TEXTERNAL_ORDER_HEADING_Table() {
  AddColumns(*this, "EXTERNAL_ORDER_HEADING",
             {{"COMPANY", S, kNotNull},
              {"ORDER_NO", F, kNotNull},
              {"DEPT", S, kNotNull},
              {"INVOICE_NO", I, kNotNull},
              {"INVOICE_TYPE", S, kNotNull},
              {"STATUS", S, kNotNull},
              {"CUSTOMER_NO", S, kNotNull},
              {"ORDER_TYPE", S, kNotNull},
              {"DELIVERY_NAME", S, kNull},
              {"DELIVERY_ADDRESS1", S, kNull},
              {"DELIVERY_ADDRESS2", S, kNull},
              {"DELIVERY_POSTALCODE", S, kNull},
              {"DELIVERY_POSTLOCATION", S, kNull},
              {"CREDIT_TERM", S, kNull},
              {"MEANS_OF_DELIVERY", S, kNull},
              {"DELIVERY_TERM", S, kNull},
              {"SALESMAN_CODE", S, kNull},
              {"CUSTOMER_REFERENCE", S, kNull},
              {"OUR_REFERENCE", S, kNull},
              {"CALCULATE_VAT", S, kNull},
              {"INVOICE_DATE", D, kNull},
              {"DUE_DATE", D, kNull},
              {"ORDER_SOURCE", S, kNull},
              {"SORTGROUP_1", S, kNull},
              {"SORTGROUP_2", S, kNull},
              {"ORDER_TAG", S, kNull},
              {"INVOICE_FEE", S, kNull},
              {"INFORMATION", S, kNull},
              {"INFO_01", S, kNull},
              {"INFO_02", S, kNull},
              {"INFO_03", S, kNull},
              {"INFO_04", S, kNull},
              {"INFO_05", S, kNull},
              {"INFO_06", S, kNull},
              {"INFO_07", S, kNull},
              {"INFO_08", S, kNull},
              {"INFO_09", S, kNull},
              {"INFO_10", S, kNull},
              {"ORDER_NO_CREDIT", F, kNull},
              {"DELIVERY_DATE", D, kNull},
              {"OBJ_DATE", D, kNull},
              {"USERNAME", S, kNull},
              {"EXTERNAL_INVOICE_NO", F, kNull},
              {"EXTERNAL_STATUS", S, kNull},
              {"EXTERNAL_INFORMATION", S, kNull},
              {"DELIVERY_ADDRESS3", S, kNull},
              {"DELIVERY_COUNTRY", S, kNull}});
}

// A line shares COMPANY and ORDER_NO with its heading, and ORDER_NO is a float in both, so keep
// the two types alike. There is no EXTERNAL_STATUS here as there is in the heading, so a status
// can be recorded for the order but not for a single line.
TEXTERNAL_ORDER_LINE_Table::TEXTERNAL_ORDER_LINE_Table() {
  AddColumns(*this, "EXTERNAL_ORDER_LINE",
             {{"COMPANY", S, kNotNull},       {"ORDER_NO", F, kNotNull},
              {"LINE_NO", F, kNotNull},       {"ARTICLE_NO", S, kNull},
              {"DESCRIPTION", S, kNull},      {"UNIT", S, kNull},
              {"COST_PRICE", F, kNull},       {"SALES_PRICE", F, kNull},
              {"DISCOUNT", F, kNull},         {"QTY_DELIVERED", F, kNull},
              {"VAT_CODE", F, kNull},         {"MACHINE_NO", S, kNull},
              {"MODEL_TYPE", S, kNull},       {"STOCK_NO", S, kNull},
              {"SALESMAN_CODE", S, kNull},    {"TECHNICIAN_NO", S, kNull},
              {"SORTGROUP_1", S, kNull},      {"SORTGROUP_2", S, kNull},
              {"INVOICEABLE", S, kNull},      {"BOOKING", S, kNull},
              {"ORDER_LINE_SOURCE", S, kNull}});
}

} // namespace zv
