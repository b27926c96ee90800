// The import of the outside order system's finished orders: each order's invoiceable lines become a
// sales order, its stock lines that are not invoiced lines of the period's stock journal, its free
// texts a text line on the sales order; the order is then marked taken over.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/format_settings.h"
#include "foundation/packed_dates.h"
#include "foundation/utf8.h"
#include "lookups/stock_lookups.h"
#include "tables/ev/evatic_link.h"
#include "tables/ev/evatic_tables.h"
#include "tables/ge/general_records.h"
#include "tables/gl/gl_periods.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/in_items.h"
#include "tables/in/item_layouts.h"
#include "tables/in/stock_services.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr const char* kTextLineItem = "Text";
constexpr const char* kTextLineDescription = "Texti með reikningi";
// Counted in letters over the joined texts, before EvaticWrapText puts its breaks in.
constexpr size_t kTextLineLength = 2000;
constexpr size_t kTextWrapColumn = 110;
// Goes together with the negative quantity set in CreateINJLine.
constexpr int32_t kStockLeavesTransaction = 5;
constexpr int32_t kImportJournalCode = 0;
constexpr const char* kImportJournalDescription = "Evatic";

// A value that is neither a timestamp nor a text with hyphens in those two places gives 0, meaning
// no date. "2019-03-05 00:00" gives PackDate(2019, 3, 5); what follows the tenth character is
// ignored.
uint32_t PackedOf(const TSqlValue& value) {
  if (const auto* s = std::get_if<TSqlTimestamp>(&value)) return PackDate(s->Year, s->Month, s->Day);
  // A driver that gives dates as text: "yyyy-mm-dd..."
  const std::string text = SqlValueText(value);
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-')
    return PackDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)));
  return 0;
}

// Takes a number as the driver delivers it: double, integer or text. An empty text is 0, but an
// unreadable one raises an error, which rolls the order back and stops the import, so that a
// damaged price is not posted as 0.
double NumberOf(const TSqlValue& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
  const std::string text = SqlValueText(value);
  if (text.empty()) return 0.0;
  // A point as the decimal separator; "nan", "inf" and "1e400" are no numbers.
  FormatSettings point;
  point.DecimalSeparator = '.';
  long double number = 0;
  if (!TryStrToFloat(text, number, point)) throw EConvertError(Format("'%s' er ekki tala", {text}));
  return static_cast<double>(number);
}

}  // namespace

// Breaks lines longer than `width` letters at the last blank, hyphen or tab before it (a hyphen
// stays on its line, a blank or tab gives way to the break); a word longer than the width is cut
// between two letters, never inside one.
std::string EvaticWrapText(const std::string& text, size_t width) {
  // Copies letter by letter and mends the line at the moment it grows one past the width. With
  // width 5, "ab cdef" overflows at "e" and the blank becomes the break: "ab", "cdef". "ab-cdef"
  // gives "ab-", "cdef", and "abcdef", with no break point, "abcde", "f".
  std::string out;
  size_t lineStart = 0;  // in out
  size_t letters = 0;    // on the line since lineStart
  for (size_t pos = 0; pos < text.size();) {
    const size_t n = Utf8CharBytes(text, pos);
    // Positions are bytes while `letters` counts characters: "þ" moves the position by two but the
    // count by one.
    const size_t last = out.size();  // where the letter added now starts
    out.append(text, pos, n);
    pos += n;
    const char c = out[last];
    // A line feed already in the text is kept, and the count starts afresh after it.
    if (c == '\n') {
      lineStart = out.size();
      letters = 0;
      continue;
    }
    if (++letters <= width) continue;
    // A blank past the width is itself the break; else the last break point before it.
    size_t at = (c == ' ' || c == '\t') ? last : last == 0 ? std::string::npos : out.find_last_of(" \t-", last - 1);
    // A break point before lineStart belongs to a line already finished; using it would break that
    // line again and leave the current one too long.
    if (at == std::string::npos || at < lineStart) {
      out.insert(last, "\r\n");
      lineStart = last + 2;
    } else if (out[at] == '-') {
      out.insert(at + 1, "\r\n");
      // The hyphen stays and two bytes follow it, so the new line starts at + 3; a replaced blank
      // gives at + 2.
      lineStart = at + 3;
    } else {
      out.replace(at, 1, "\r\n");
      lineStart = at + 2;
    }
    // The letters moved down already stand on the new line: once "ab cde" is broken at its blank,
    // the count is 3 and not 0.
    letters = Utf8Length(std::string_view(out).substr(lineStart));
  }
  return out;
}

// The state of one import: the local tables, the counters and the journal heads it made.
class TEvaticOrderImport {
public:
  TEvaticOrderImport(TEvaticDatabase& link, TzvDefaultDatabase& db) : link_(link), db_(db) {}

  // Opens the local tables once for all orders and ties each line table to its head table, so that
  // a line goes to the head its master stands on. CreateSOHead or CreateINJHead must therefore
  // come before the line methods. The counts grow order by order, so they still hold the finished
  // ones when a later order throws.
  void Run(int& headsCreated, int& linesCreated) {
    heads_ = std::make_unique<_TTableSoHead>(&db_);
    heads_->Open();
    lines_ = std::make_unique<_TTableSoLine>(&db_);
    lines_->Open();
    lines_->ActiveMaster(heads_.get());
    journalHeads_ = std::make_unique<_TTableInJournalHead>(&db_);
    journalHeads_->Open();
    journalLines_ = std::make_unique<_TTableInJournalLine>(&db_);
    journalLines_->Open();
    journalLines_->ActiveMaster(journalHeads_.get());
    items_ = std::make_unique<_TTableINItems>(&db_);
    items_->Open();
    headsCreated = linesCreated = 0;
    RunForStatus("F", headsCreated, linesCreated);
    RunForStatus("FP", headsCreated, linesCreated);
  }

private:
  void RunForStatus(const std::string& status, int& headsCreated, int& linesCreated) {
    // The mark differs from the status asked for, "F" becoming "E" and "FP" becoming "EP", so that
    // the next run's query does not find the order again.
    const std::string marker = status == "F" ? "E" : "EP";
    TEXTERNAL_ORDER_HEADING_Table& heading = link_.GetEXTERNAL_ORDER_HEADING_Table();
    // The left join keeps an order whose customer is not in the outside Customer table; an inner
    // join would drop it without a word.
    std::unique_ptr<TSqlResult> orders = link_.GetDataSetByQuery(
        {"SELECT " + heading.GetSelectFields() +
             ",Customer.CUSTOMER_NAME As 'CUSTOMER_NAME' FROM EXTERNAL_ORDER_HEADING"
             " LEFT JOIN Customer On Customer.CUSTOMER_NO=EXTERNAL_ORDER_HEADING.CUSTOMER_NO"
             " WHERE EXTERNAL_ORDER_HEADING.STATUS=? AND (INVOICE_DATE>=?) AND (INVOICE_DATE IS NOT NULL)",
         {status, std::string(kEvaticImportFirstDate)}});
    for (orders->First(); !orders->Eof(); orders->Next()) ImportOrder(*orders, marker, headsCreated, linesCreated);
  }

  // Sets the invoice date, period, credit flag, texts and hasHead_ anew for this order. The Create
  // methods read them from the members, so they work only from within this call.
  void ImportOrder(TSqlResult& order, const std::string& marker, int& headsCreated, int& linesCreated) {
    texts_.clear();
    invoiceDate_ = PackedOf(order.Value("INVOICE_DATE"));
    period_ = AccountPeriodIdForDate(db_, invoiceDate_, false);
    credit_ = order.Text("INVOICE_TYPE") == "2";
    // The value goes back into both statements in the type it was read in; the text form serves
    // the journal reference and the error message.
    const TSqlValue orderNumber = order.Value("ORDER_NO");
    const std::string orderText = SqlValueText(orderNumber);
    std::unique_ptr<TSqlResult> lines = link_.GetDataSetByQuery(
        {"SELECT * FROM EXTERNAL_ORDER_LINE WHERE ORDER_NO=? ORDER BY LINE_NO", {orderNumber}});
    if (lines->RecordCount() == 0) return;  // its lines are not there yet: taken on a later run

    // The outside server is spoken to before the local transaction starts and after it ends, never
    // inside it: the local transaction holds the company-wide lock, and a slow or silent server must
    // not stop every user of the company. The mark waits uncommitted in its own outside transaction,
    // committed only after ours: a failed local commit leaves the order unmarked, to be imported again.
    TSqlTransaction outside(link_);
    TEXTERNAL_ORDER_HEADING_Table& heading = link_.GetEXTERNAL_ORDER_HEADING_Table();
    heading.ClearValues();
    heading.SetFieldValue("STATUS", marker);
    TSqlStatement mark = heading.GetUpdateCommandText();
    // The condition is added by hand and has to stay: without it the update would mark every
    // order. Its value is appended after STATUS because the placeholders take the values in order.
    mark.Text += " WHERE EXTERNAL_ORDER_HEADING.ORDER_NO=?";
    mark.Values.push_back(orderNumber);
    outside.Execute(mark);
    heading.SetModifiedAllOn(false);

    hasHead_ = false;
    int heads = 0, journalLines = 0;
    db_.StartTransaction();
    try {
      for (lines->First(); !lines->Eof(); lines->Next()) {
        const std::string article = lines->Text("ARTICLE_NO");
        // Sorts the lines three ways. An article with INVOICEABLE "1" becomes a sales line, and
        // the first of these makes the head, so an order without any gets none. Another article
        // gives a journal line if it is a stock item and is otherwise passed over. A line without
        // an article is a text.
        if (!article.empty() && lines->Text("INVOICEABLE") == "1") {
          if (!hasHead_) {
            CreateSOHead(order);
            ++heads;
          }
          CreateSOLine(*lines);
        } else if (!article.empty()) {
          if (IsStockItem(article)) {
            CreateINJHead();
            CreateINJLine(*lines, orderText);
            ++journalLines;
          }
        } else {
          const std::string description = lines->Text("DESCRIPTION");
          // A text beginning with "*" is left out. An empty one is kept, and gives a blank line
          // between its neighbours.
          if (description.empty() || description[0] != '*') texts_.push_back(description);
        }
      }
      // Comes after the loop, so the text line follows the sales lines. Without a head there is no
      // sales order to hold the texts, and they are not written.
      if (hasHead_ && !texts_.empty()) CreateMemoSOLines();
    } catch (...) {
      db_.Rollback();
      throw;  // the outside transaction rolls back as it ends, the local lock already freed
    }
    db_.Commit();  // what it raises leaves the outside transaction to roll back as it ends
    try {
      // The sales order is committed by now and cannot be taken back here, so a failing mark is
      // reported with the order's number, telling the user which order was read in but not marked.
      outside.Commit();
    } catch (const Exception& error) {
      throw Exception("Pöntun " + orderText + " var lesin inn en ekki merkt lesin í pantanakerfinu: " +
                      error.Message);
    }
    // Added only after both commits, so an order that fails adds nothing.
    headsCreated += heads;
    linesCreated += journalLines;
  }

  // An unknown code counts as no stock item, so its line is passed over without an error. The
  // index must be chosen before Findkey, which is given an item code.
  bool IsStockItem(const std::string& code) {
    items_->SetIndexNumber(_TTableINItems::kByItemCode);
    if (!items_->Findkey({Variant(code)})) return false;
    const int32_t kind = items_->Obj().ItemClass->AsInteger();
    return kind == _cbStockItem || kind == _cbBOMItem;
  }

  // The line's own warehouse is used only if it exists locally; an empty or unknown one gives the
  // default. Sales and journal lines share this rule.
  std::string WarehouseOf(const TSqlResult& line) {
    const std::string warehouse = line.Text("STOCK_NO");
    return !warehouse.empty() && InWarehouseExists(db_, warehouse, false) ? warehouse : GetDefaultWareHouse(db_);
  }

  void CreateSOHead(const TSqlResult& order) {
    heads_->Insert();
    SOHeadObject& h = heads_->Obj();
    // 010130298900 has 12 letters with "00" from the 11th, so it is cut to 0101302989; a 10 letter
    // number that itself ends in "00" stays whole.
    std::string customer = order.Text("CUSTOMER_NO");
    // The outside system numbers some customers with "00" added to ours.
    if (Utf8Length(customer) == 12 && Utf8Copy(customer, 11, 2) == "00") customer = Utf8Cut(customer, 10);
    h.Customer->SetAsString(customer);
    h.CName->SetAsString(order.Text("CUSTOMER_NAME"));
    h.IRName->SetAsString(order.Text("DELIVERY_NAME"));
    h.IRAddress1->SetAsString(order.Text("DELIVERY_ADDRESS1"));
    h.IRAddress2->SetAsString(order.Text("DELIVERY_ADDRESS2"));
    h.IRAddress3->SetAsString(order.Text("DELIVERY_ADDRESS3"));
    h.IRZipCode->SetAsString(order.Text("DELIVERY_POSTALCODE"));
    h.Reference->SetAsString(order.Text("CUSTOMER_REFERENCE"));
    h.CustomerOrderNo->SetAsString(SqlValueText(order.Value("ORDER_NO")));
    const std::string salesman = order.Text("SALESMAN_CODE");
    h.SalesPerson->SetAsString(salesman.empty() ? std::string(kEvaticDefaultSalesPerson) : salesman);
    h.InvoiceDate->SetAsInteger(static_cast<int32_t>(invoiceDate_));
    // Only a due date still 0 at this point takes the outside one; a date already in the field is
    // kept.
    if (h.InvoiceDueDate->AsInteger() == 0)
      h.InvoiceDueDate->SetAsInteger(static_cast<int32_t>(PackedOf(order.Value("DUE_DATE"))));
    // INVOICE_TYPE "2" gives 1, any other type 0.
    h.TypeOfSalesOrder->SetAsInteger(credit_ ? 1 : 0);
    heads_->Post();
    // Set once the head is posted; the order's further invoiceable lines then go to the same head.
    hasHead_ = true;
  }

  // Belongs to the head CreateSOHead left current. The item code is set first and the order's own
  // description, unit, prices and quantity after it, so the order's values are the ones set last.
  // The quantity is the delivered one.
  void CreateSOLine(const TSqlResult& line) {
    lines_->Insert();
    SOLineObject& l = lines_->Obj();
    l.ItemCode->SetAsString(line.Text("ARTICLE_NO"));
    l.Warehouse->SetAsString(WarehouseOf(line));
    l.ItemDescription->SetAsString(line.Text("DESCRIPTION"));
    l.UnitCode->SetAsString(line.Text("UNIT"));
    l.CostPrice->SetAsFloat(NumberOf(line.Value("COST_PRICE")));
    l.UnitPrice->SetAsFloat(NumberOf(line.Value("SALES_PRICE")));
    l.DiscountPercent->SetAsFloat(NumberOf(line.Value("DISCOUNT")));
    l.Quantity->SetAsFloat(NumberOf(line.Value("QTY_DELIVERED")));
    lines_->Post();
  }

  // Leaves journalHeads_ on a head of this order's period, since the next journal line attaches to
  // the current one. With orders in periods 3, 4 and 3, the first two each make a head; for the
  // third the current head is of period 4, so the loop goes back to the first. Only heads made in
  // this run are considered.
  void CreateINJHead() {
    const std::string period = std::to_string(period_);
    if (!journalHeadIds_.empty() && journalHeads_->Obj().AccountPeriod->AsString() == period) return;
    for (int32_t id : journalHeadIds_) {
      journalHeads_->SetIndexNumber(_TTableInJournalHead::kByRecordId);
      if (journalHeads_->Findkey({Variant(id)}) && journalHeads_->Obj().AccountPeriod->AsString() == period) return;
    }
    journalHeads_->Insert();
    InJournalHeadObject& h = journalHeads_->Obj();
    h.InventoryCode->SetAsInteger(kImportJournalCode);
    h.Description->SetAsString(kImportJournalDescription);
    h.AccountPeriod->SetAsString(period);
    journalHeads_->Post();
    // The ids last for the whole run, so orders of both statuses share the heads. An id whose head
    // was rolled back is not used again, because the failure ends the run.
    journalHeadIds_.push_back(h.RecordId->AsInteger());
  }

  // Needs the head CreateINJHead has just found or made. The order number in Reference leads back
  // to the outside order, and 3 delivered is posted as -3.
  void CreateINJLine(const TSqlResult& line, const std::string& orderText) {
    journalLines_->Insert();
    InJournalLineObject& l = journalLines_->Obj();
    l.ItemCode->SetAsString(line.Text("ARTICLE_NO"));
    l.Warehouse->SetAsString(WarehouseOf(line));
    l.JournalDate->SetAsInteger(static_cast<int32_t>(invoiceDate_));
    l.Reference->SetAsString(orderText);
    l.Qantity->SetAsFloat(-NumberOf(line.Value("QTY_DELIVERED")));  // the stock leaves
    l.TypeOfInTransaction->SetAsInteger(kStockLeavesTransaction);
    journalLines_->Post();
  }

  // The line has no price or quantity, so it adds no amount of its own. It is posted and at once
  // opened again for the memo, so each call has to be followed by PostTextLine, which ends the
  // edit.
  void InsertTextLine() {
    lines_->Insert();
    SOLineObject& l = lines_->Obj();
    l.ItemCode->SetAsString(kTextLineItem);
    l.ItemDescription->SetAsString(kTextLineDescription);
    l.UnitCode->SetAsString("");
    l.CostPrice->SetAsFloat(0);
    l.UnitPrice->SetAsFloat(0);
    l.DiscountPercent->SetAsFloat(0);
    l.Quantity->SetAsFloat(0);
    lines_->Post();
    lines_->Edit();
  }

  // Expects the line InsertTextLine left in edit. The wrapping happens only here, so
  // CreateMemoSOLines measures texts without the added breaks.
  void PostTextLine(const std::string& text) {
    TzvField* memo = lines_->FieldByNameZv("MemoText");
    memo->SetActive(true);
    memo->SetAsString(EvaticWrapText(text, kTextWrapColumn));
    lines_->Post();
  }

  void CreateMemoSOLines() {
    InsertTextLine();
    std::string text;
    for (size_t i = 0; i < texts_.size(); ++i) {
      const std::string joint = text.empty() ? "" : "\r\n";
      // With 1900 letters gathered, a text of 98 still fits, as 1900 + 2 + 98 is 2000; one of 99
      // makes 2001, so the gathered text is posted and a new text line begun.
      if (Utf8Length(text) + joint.size() + Utf8Length(texts_[i]) > kTextLineLength) {
        PostTextLine(text);
        InsertTextLine();
        text.clear();
      }
      // The first text has no predecessor; index 0 only keeps the access in range, as `text` is
      // empty then and no break is added.
      const std::string& previous = texts_[i == 0 ? 0 : i - 1];
      // A text of 250 letters or more is taken to go on in the next one, and the two are joined
      // without a break. After one of 249 the next starts on a new line.
      if (!text.empty() && Utf8Length(previous) < 250) text += "\r\n";
      text += texts_[i];
    }
    // The last line is still open in edit; without this post its text would not be stored.
    PostTextLine(text);
  }

  TEvaticDatabase& link_;
  TzvDefaultDatabase& db_;
  std::unique_ptr<_TTableSoHead> heads_;
  std::unique_ptr<_TTableSoLine> lines_;
  std::unique_ptr<_TTableInJournalHead> journalHeads_;
  std::unique_ptr<_TTableInJournalLine> journalLines_;
  std::unique_ptr<_TTableINItems> items_;
  std::vector<int32_t> journalHeadIds_;
  std::vector<std::string> texts_;
  uint32_t invoiceDate_ = 0;
  int32_t period_ = 0;
  bool credit_ = false;
  bool hasHead_ = false;
};

void TEvaticDatabase::CreateSalesOrders(int& numberOfSOHeadCreated, int& numberOfINJLineCreated) {
  if (!LinkIsOn()) return;
  // Lives for this call only, so the next import starts with newly opened tables and no remembered
  // journal heads. With the link off the two counts stay as the caller had them.
  TEvaticOrderImport import(*this, Db());
  import.Run(numberOfSOHeadCreated, numberOfINJLineCreated);
}

// 5 March 2019 gives "2019-03-05"; the zero padding keeps the text in the ten character form that
// PackedOf reads back.
std::string EvaticFMD(uint32_t packedDate) {
  if (packedDate == 0) return "1900-01-01";
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", DateYear(packedDate), DateMonth(packedDate), DateDay(packedDate));
  return text;
}

// Head and line are tied by ORDER_NO 82, and the head is written first. The line has an article
// and INVOICEABLE "1", so once the order's status is "F" the import would make a sales head with
// one line of 250 from it.
void TEvaticDatabase::InsertTestExternalOrderHead() {
  if (!LinkIsOn()) return;
  const std::string today = EvaticFMD(MachineDate());
  TEXTERNAL_ORDER_HEADING_Table& heading = GetEXTERNAL_ORDER_HEADING_Table();
  heading.ClearValues();
  heading.SetFieldValue("COMPANY", std::string(CFEVATICDEFAULTCOMPANY));
  heading.SetFieldValue("ORDER_NO", 82.0);
  heading.SetFieldValue("DEPT", std::string(CFEVATICDEFAULTDEPARTMENT));
  heading.SetFieldValue("INVOICE_NO", int64_t{1000});
  heading.SetFieldValue("INVOICE_TYPE", std::string("I"));
  heading.SetFieldValue("STATUS", std::string("new"));
  heading.SetFieldValue("CUSTOMER_NO", std::string(kEvaticTestCustomer));
  heading.SetFieldValue("ORDER_TYPE", std::string("A"));
  heading.SetFieldValue("INVOICE_DATE", today);
  heading.SetFieldValue("DUE_DATE", today);
  ExecuteCommand(heading.GetInsertCommandText());
  heading.SetModifiedAllOn(false);
  TEXTERNAL_ORDER_LINE_Table& line = GetEXTERNAL_ORDER_LINE_Table();
  line.ClearValues();
  line.SetFieldValue("COMPANY", std::string(CFEVATICDEFAULTCOMPANY));
  line.SetFieldValue("ORDER_NO", 82.0);
  line.SetFieldValue("LINE_NO", 1.0);
  line.SetFieldValue("ARTICLE_NO", std::string(kEvaticTestArticle));
  line.SetFieldValue("DESCRIPTION", std::string("Test Item"));
  line.SetFieldValue("QTY_DELIVERED", 250.0);
  line.SetFieldValue("INVOICEABLE", std::string("1"));
  ExecuteCommand(line.GetInsertCommandText());
  line.SetModifiedAllOn(false);
}

}  // namespace zv
