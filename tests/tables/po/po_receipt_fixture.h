// Goods receipts on a fresh company: cost types FLUTN (in the landed cost) and BANKI (not), vendor
// 5101, an accounting period around today, item 1001 with a row in warehouse BG1, and an open
// receipt head table linked with its line table.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_account.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tests/tables/ip/pricing_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {

// Sets up a small company and gives tests one linked pair of tables, heads_ and lines_, through
// which receipts are written. SetUp stores the master records first and opens the pair last;
// NewReceipt then posts a head and leaves heads_ on it, and the line helpers add to that receipt.
// Results are read back through other table objects: StockOf opens its own on each call, and
// ReceiptInvariants recomputes the expected totals and counts from the stored lines with four that
// it keeps open. Neither moves the pair the test is working with.
constexpr const char* kWarehouse = "BG1";

// A derived fixture calls this SetUp before writing records of its own, since db_ and the tables
// are ready only then, and this TearDown after its own clean-up.
class PoReceiptTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    // Each record is written before the ones that name it: the tax code, then account 6100 that
    // carries it, then the two cost types that post to 6100.
    VatCode("S", 24);
    Write<_TTableGLAccount>([](GLAccountObject& o) {
      o.Number->SetAsString("6100");
      o.TaxCode->SetAsString("S");
    });
    Write<_TTablePOjTypes>([](POjTypeObject& o) {
      o.POType->SetAsString("FLUTN");
      o.GLAccount->SetAsString("6100");
      o.IncludeInPriceCalc->SetAsBoolean(true);
    });
    // IncludeInPriceCalc is left unset here, the one setting that differs from FLUTN: a FLUTN line
    // of 40 puts 40 into TotalAmountInCost, a BANKI line of 40 puts 0.
    Write<_TTablePOjTypes>([](POjTypeObject& o) {
      o.POType->SetAsString("BANKI");
      o.GLAccount->SetAsString("6100");
    });
    Write<_TTableAPVendor>([](APVendorObject& o) {
      o.Number->SetAsString("5101");
      o.Name->SetAsString("Heildsalan ehf.");
    });
    // The receipts' dates fall in an accounting period.
    Write<_TTableGeAccountPeriod>([](GeAccountPeriodObject& o) {
      o.PeriodId->SetAsString("1");
      // The period is counted from today instead of using fixed dates, so the tests hold on
      // whatever day they run; a receipt dated 10 days back is still well inside the 400.
      o.FromDate->SetAsInteger(static_cast<int32_t>(DecDay(MachineDate(), 400)));
      o.ToDate->SetAsInteger(static_cast<int32_t>(IncDay(MachineDate(), 400)));
    });
    Item("1001", [](InItemObject& o) {
      o.Description->SetAsString("Penni");
      // Tests read these two prices back, so they differ from each other: a posted line with a
      // second price of 150 replaces the 90 and must leave the 100 alone.
      o.UnitPrice1->SetAsFloat(100);
      o.UnitPrice2->SetAsFloat(90);
    });
    Write<_TTableInWarehouse>([](InWarehouseObject& o) {
      o.Code->SetAsString(kWarehouse);
      o.Name->SetAsString("Aðallager");
    });
    Stock("1001");
    db_->ClearStoreValue();
    heads_ = std::make_unique<_TTablePOrderJournalHead>(db_.get());
    lines_ = std::make_unique<_TTablePOrderJournalLine>(db_.get());
    heads_->Open();
    lines_->Open();
    // The line helpers never name a receipt; this link is what puts a new line under the receipt
    // heads_ stands on.
    heads_->ActiveDetail(lines_.get());
  }
  void TearDown() override {
    // The tables were built on the raw pointer from db_, so they go before the base class tears
    // down. Left to the fixture's destructor, they would be destroyed only after that.
    readLines_.reset();
    readHeads_.reset();
    readRows_.reset();
    readStock_.reset();
    lines_.reset();
    heads_.reset();
    PricingTest::TearDown();
  }
  void Stock(const char* item) {
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    stock.SetIndexNumber(1);
    // A row that is already there is kept with its counts, so a repeated call adds no duplicate.
    if (stock.Findkey({Variant(std::string(item)), Variant(std::string(kWarehouse))})) return;
    stock.Insert();
    stock.Obj().ItemCode->SetAsString(item);
    stock.Obj().Warehouse->SetAsString(kWarehouse);
    stock.Post();
  }
  // What the item's row in the receipts' warehouse counts: waiting in open receipts, on hand,
  // booked from open receipts.
  struct Counts {
    // A booked line still counts as waiting: 6 pieces booked give 6, 6 and 6. On a credit note the
    // same line gives -6 in all three.
    double Waiting = 0, OnHand = 0, Booked = 0;
  };
  Counts StockOf(const char* item) {
    _TTableInItemWarehouse stock(db_.get());
    stock.Open();
    stock.SetIndexNumber(1);
    // A missing row answers -1 in every count, so a test that expects 0 fails instead of taking
    // the missing row for an empty one.
    if (!stock.Findkey({Variant(std::string(item)), Variant(std::string(kWarehouse))})) return {-1, -1, -1};
    const InItemWarehouseObject& o = stock.Obj();
    return {o.QuantityInPoJournals->AsFloat(), o.Quantity->AsFloat(), o.QuantityBookedInPoJournals->AsFloat()};
  }
  // A new receipt of vendor 5101, posted.
  int32_t NewReceipt(const char* invoice) {
    heads_->Insert();
    heads_->Obj().Vendor->SetAsString("5101");
    heads_->Obj().InvoiceNumber->SetAsString(invoice);
    heads_->Obj().Warehouse->SetAsString(kWarehouse);
    heads_->Post();
    // Read after Post, with the head still on the new receipt so that lines can follow. This id is
    // what lines point to; stock rows are keyed by POJournalFixedNumber instead.
    return heads_->Obj().RecordId->AsInteger();
  }
  // A line of the receipt the head stands on, with its totals as its price calculation would
  // leave them.
  void AddLine(double input, double purchase, double withTax, double cost, int32_t inputType = 0,
               bool booked = false) {
    // Booking is asked for by a flag on the table, not by a field of the line. It has to be set
    // before Post and is put back below, or the lines added next would be booked too.
    lines_->BookToInTrans = booked;
    lines_->Insert();
    POrderJournalLineObject& o = lines_->Obj();
    // The kind goes first, because a change of kind empties the line and would wipe a code or
    // totals set before it.
    o.LineInputType->SetAsInteger(inputType);
    o.InputCode->SetAsString("1001");
    o.TotalAmountInput->SetAsFloat(input);
    o.TotalPurchasePrice->SetAsFloat(purchase);
    o.TotalPurchasePriceWithTax->SetAsFloat(withTax);
    o.TotalCostAmount->SetAsFloat(cost);
    lines_->Post();
    lines_->BookToInTrans = false;
  }
  // A cost line of another vendor's invoice under the receipt.
  int32_t AddCost(_TTablePOrderJournalLineApInvoice& costs, int32_t headId, const char* type, double amount) {
    // This table takes its receipt from AssignHeadId and not from a linked head, so it is set
    // before Insert. The caller passes the table in already open and keeps it.
    costs.AssignHeadId = headId;
    costs.Insert();
    POrderJournalLineApInvoiceObject& o = costs.Obj();
    o.Vendor->SetAsString("5101");
    o.POType->SetAsString(type);
    o.InvoiceNumber->SetAsString("F-1");
    o.CurAmount->SetAsFloat(amount);
    costs.Post();
    return o.UniqId->AsInteger();
  }

  // What broke, '' when everything the open receipts keep agrees with their lines worked out
  // again: each head's line counter and line totals, no line without its receipt, one stock row
  // (origin 26, keyed by the receipt's number and the line's) per booked line and none for the
  // others, and each item's counts in open receipts and on hand. The tables it reads stay open
  // between calls (an open costs far more than the reads).
  std::string ReceiptInvariants() {
    if (!readHeads_) {
      readHeads_ = std::make_unique<_TTablePOrderJournalHead>(db_.get());
      readLines_ = std::make_unique<_TTablePOrderJournalLine>(db_.get());
      readRows_ = std::make_unique<_TTableINTrans>(db_.get());
      readStock_ = std::make_unique<_TTableInItemWarehouse>(db_.get());
      readHeads_->Open();
      readLines_->Open();
      readRows_->Open();
      readStock_->Open();
    }
    _TTablePOrderJournalHead& heads = *readHeads_;
    _TTablePOrderJournalLine& lines = *readLines_;
    _TTableINTrans& rows = *readRows_;
    // Totals kept by adding and subtracting can differ from a fresh sum in the last bits of a
    // double, so equality is taken within 1e-9.
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
    auto differ = [](const std::string& what, double have, double want) {
      return what + " " + std::to_string(have) + ", its lines " + std::to_string(want);
    };
    // Item 1001 starts at 0 so that it is checked even when no line names it: after the last line
    // is deleted its counts must be back at 0.
    std::map<std::string, double> waiting{{"1001", 0}}, onHand{{"1001", 0}};
    int booked = 0;
    std::map<int32_t, bool> ids;
    // The keys used below follow these indexes: lines by receipt id, stock rows by origin, receipt
    // number and line number. Another index here would make the ranges and lookups miss.
    heads.SetIndexNumber(0);
    lines.SetIndexNumber(0);
    rows.SetIndexNumber(1);
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const POrderJournalHeadObject& h = heads.Obj();
      const std::string head = "receipt " + h.RecordId->AsString();
      ids[h.RecordId->AsInteger()] = true;
      // A nonzero DebCred is a credit note, whose quantities count negative: a line of 5 gives -5
      // both in the waiting count and in its stock row.
      const double sign = h.DebCred->AsInteger() != 0 ? -1 : 1;
      double amount = 0, withTax = 0, cost = 0, inCost = 0, items = 0;
      int count = 0;
      const std::vector<Variant> key{h.RecordId->AsVariant()};
      lines.SetRange(key, key);
      for (lines.First(); !lines.Eof(); lines.Next()) {
        const POrderJournalLineObject& o = lines.Obj();
        ++count;
        amount += o.TotalPurchasePrice->AsFloat();
        withTax += o.TotalPurchasePriceWithTax->AsFloat();
        cost += o.TotalCostAmount->AsFloat();
        inCost += o.TotalAmountInCost->AsFloat();
        const bool item = o.LineInputType->AsInteger() == _TTablePOrderJournalLine::kItemLine;
        if (item) items += o.TotalPurchasePrice->AsFloat();  // the items' value without VAT
        const std::string code = o.InputCode->AsString();
        // Booked or not, an item line counts as waiting. The first line of an item also enters it
        // in the map, and so among the items compared at the end.
        if (item) waiting[code] += sign * o.Quantity->AsFloat();
        const std::string line = head + " line " + std::to_string(lines.LineFixedSeq());
        const bool found = rows.Findkey({Variant(_cbPOJournal), o.POJournalFixedNumber->AsVariant(),
                                         Variant(static_cast<int32_t>(lines.LineFixedSeq()))});
        // One comparison covers both faults: a row without the mark and the mark without a row.
        if (found != o.BookedToIntrans->AsBoolean())
          return line + (found ? " has a stock row but is not booked" : " is booked without a stock row");
        if (found) {
          ++booked;
          // The row's quantity already carries the sign, so it is added as it is; the next check
          // holds it to the line's signed quantity.
          onHand[code] += rows.Obj().Quantity->AsFloat();
          if (!near(rows.Obj().Quantity->AsFloat(), sign * o.Quantity->AsFloat()))
            return line + " quantity " + o.Quantity->AsString() + ", its stock row " + rows.Obj().Quantity->AsString();
        }
      }
      // Without this the search for orphaned lines further down would see only the last receipt's
      // lines.
      lines.CancelRange();
      if (h.LineCounter->AsInteger() != count)
        return head + " counts " + h.LineCounter->AsString() + " lines of " + std::to_string(count);
      // The head's totals are plain sums without the sign: a credit note with lines of 30 and 20
      // still keeps a LineAmount of 50.
      if (!near(h.LineAmount->AsFloat(), amount)) return differ(head + " LineAmount", h.LineAmount->AsFloat(), amount);
      if (!near(h.LineAmountWithTax->AsFloat(), withTax))
        return differ(head + " LineAmountWithTax", h.LineAmountWithTax->AsFloat(), withTax);
      if (!near(h.LineCostPrice->AsFloat(), cost)) return differ(head + " LineCostPrice", h.LineCostPrice->AsFloat(), cost);
      if (!near(h.LineAmountInCost->AsFloat(), inCost))
        return differ(head + " LineAmountInCost", h.LineAmountInCost->AsFloat(), inCost);
      if (!near(h.TotalAmountItems->AsFloat(), items))
        return differ(head + " TotalAmountItems", h.TotalAmountItems->AsFloat(), items);
    }
    // The loop above reaches lines only through their heads, so a line left by a deleted receipt
    // shows up only in this pass over the whole table.
    for (lines.First(); !lines.Eof(); lines.Next())
      if (!ids.contains(lines.Obj().HeadId->AsInteger()))
        return "a line of receipt " + lines.Obj().HeadId->AsString() + ", which is gone";
    // Each booked line has found its row by now, so a higher count here means a row that outlived
    // its line, which no lookup starting from a line can notice.
    int inStock = 0;
    rows.SetRange({Variant(_cbPOJournal)}, {Variant(_cbPOJournal)});
    for (rows.First(); !rows.Eof(); rows.Next()) ++inStock;
    rows.CancelRange();
    if (inStock != booked)
      return std::to_string(inStock) + " stock rows of open receipts for " + std::to_string(booked) + " booked lines";
    _TTableInItemWarehouse& stock = *readStock_;
    stock.SetIndexNumber(1);
    for (const auto& [item, want] : waiting) {
      if (!stock.Findkey({Variant(item), Variant(std::string(kWarehouse))})) return "no stock row of " + item;
      const InItemWarehouseObject& s = stock.Obj();
      if (!near(s.QuantityInPoJournals->AsFloat(), want))
        return differ(item + " waiting in open receipts", s.QuantityInPoJournals->AsFloat(), want);
      // On hand must equal what open receipts have booked, so this check fits only tests in which
      // nothing else, such as a posted receipt, moves stock.
      if (!near(s.Quantity->AsFloat(), onHand[item])) return differ(item + " on hand", s.Quantity->AsFloat(), onHand[item]);
      if (!near(s.QuantityBookedInPoJournals->AsFloat(), onHand[item]))
        return differ(item + " booked from open receipts", s.QuantityBookedInPoJournals->AsFloat(), onHand[item]);
    }
    return {};
  }

  std::unique_ptr<_TTablePOrderJournalHead> heads_;
  std::unique_ptr<_TTablePOrderJournalLine> lines_;
  // These four stay null until the first call of ReceiptInvariants and are then reused by later
  // calls in the same test.
  std::unique_ptr<_TTablePOrderJournalHead> readHeads_;
  std::unique_ptr<_TTablePOrderJournalLine> readLines_;
  std::unique_ptr<_TTableINTrans> readRows_;
  std::unique_ptr<_TTableInItemWarehouse> readStock_;
};

}  // namespace zv::testing
