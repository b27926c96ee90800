// Register invoices of bookings under random use: heads made in the local currency or in euros
// and moved between them (or to another rate), lines added, repriced (with VAT, or with VAT in the head's currency) and deleted, the booking's
// uninvoiced sale lines rung up on a head, heads posted and deleted, each step followed by the
// invariants: a head's line counter equals its lines and its next line number is past every line's,
// no line is left of a head that is gone, a line's four prices agree at the head's rate, and every
// sale line on an unposted register invoice finds it (an uninvoiced one names none). The same from
// two stations adding and deleting lines of the same heads at once, where the head is the lock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "tables/em/em_register_invoices.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {
namespace {

// Each operation opens its own table objects on the database it is given, so a step sees what
// earlier steps stored and keeps nothing between steps. The line operations are static and take
// the database, so that a second station can run them on its own connection; the others work on
// db_. Invariants reads the stored rows afresh and answers the first broken rule in words, or an
// empty string.
class RegisterInvoicesRandom : public PriceTest {
protected:
  void SetUp() override {
    PriceTest::SetUp();
    Vat24();
    Rate("EUR", 150);
    db_->SetGeCtrlNumber(5, 1);  // currencies in use
    db_->ClearStoreValue();
    // ROOM carries the 24% VAT code and BAR names none. Invariants picks its factor, 1.24 or 1, by
    // these item codes, so another item with VAT needs its factor there too.
    Item("ROOM", 12400, 0, 0, "", "S24");
    Item("BAR", 1000);
    booking_ = Book(kEMKindEvent, "V1", Day(2026, 6, 1), Day(2026, 6, 3));
  }

  // Answers null for an empty list, where size() - 1 would wrap round to the largest size_t. The
  // pointer is into the caller's vector, which is why callers keep the list in a variable of their
  // own.
  template <class T>
  static const T* Pick(std::mt19937& random, const std::vector<T>& from) {
    if (from.empty()) return nullptr;
    return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  }
  static std::vector<int32_t> Heads(TzvDefaultDatabase& db) {
    _TTableEMInvoices t(&db);
    t.Open();
    std::vector<int32_t> ids;
    for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
    return ids;
  }
  // A local head is posted without currency and with rate 0, which leaves both to the head's post.
  // The record id is read after the post.
  static int32_t NewHead(TzvDefaultDatabase& db, bool euro) {
    _TTableEMInvoices h(&db);
    h.Open();
    h.Insert();
    h.FieldByNameZv("BookingNumber")->SetAsString("V1");
    h.FieldByNameZv("CurrencyCode")->SetAsString(euro ? "EUR" : "");
    h.FieldByNameZv("Exchange")->SetAsFloat(euro ? 150 : 0);
    h.Post();
    return h.FieldByNameZv("RecordId")->AsInteger();
  }

  // A head and its lines linked as the register's entry links them, on a random head.
  struct TEntry {
    explicit TEntry(TzvDefaultDatabase& db) : Head(&db), Lines(&db) {
      Head.Open();
      Lines.Open();
      Head.ActiveDetail(&Lines);
    }
    // Members are destroyed in reverse order, Lines before Head, so the link is cut first; Head
    // would otherwise still name a detail that is gone.
    ~TEntry() { Head.ActiveDetail(nullptr); }
    // False when there is no head, or when the picked one can no longer be found. Lines then
    // follow Head through the link.
    bool OnHead(std::mt19937& random, TzvDefaultDatabase& db) {
      const auto heads = Heads(db);
      const int32_t* id = Pick(random, heads);
      return id != nullptr && Head.Findkey({Variant(*id)});
    }
    // Walks the lines of the head just found, then finds one by its full key, head id and sequence
    // number. False on a head without lines, or when another station has deleted the line since
    // the walk.
    bool OnLine(std::mt19937& random, TzvDefaultDatabase& db) {
      if (!OnHead(random, db)) return false;
      std::vector<int32_t> seqs;
      for (Lines.First(); !Lines.Eof(); Lines.Next()) seqs.push_back(Lines.FieldByNameZv("SequenceNumber")->AsInteger());
      const int32_t* seq = Pick(random, seqs);
      return seq != nullptr && Lines.Findkey({Head.FieldByNameZv("RecordId")->AsVariant(), Variant(*seq)});
    }
    // Draws 0.00 to 499.99 and enters it in just one of the two prices with VAT; the table works
    // out the other three. For ROOM at rate 150, 124.00 local gives 100 without VAT, and about
    // 0.6667 and 0.8267 in the head's currency.
    void Price(std::mt19937& random) {
      const double price = static_cast<double>(random() % 50000) / 100;
      Lines.FieldByNameZv(random() % 2 == 0 ? "ItemPriceWithTax" : "ItemPriceForeignWithTax")->SetAsFloat(price);
    }
    _TTableEMInvoices Head;
    _TTableEMInvoiceLines Lines;
  };

  // The lines' part: what a register does on the heads there are.
  static std::vector<TRandomOperation> LineOperations(TzvDefaultDatabase& db) {
    return {
        {"add a line",
         [&db](std::mt19937& random) {
           TEntry e(db);
           if (!e.OnHead(random, db)) return;
           e.Lines.Insert();
           // The item goes in before the price, as its VAT decides how a price with VAT is split.
           e.Lines.FieldByNameZv("ItemCode")->SetAsString(random() % 2 == 0 ? "ROOM" : "BAR");
           e.Lines.FieldByNameZv("Quantity")->SetAsFloat(static_cast<double>(1 + random() % 3));
           e.Price(random);
           e.Lines.Post();
         },
         4},
        {"reprice a line",
         [&db](std::mt19937& random) {
           TEntry e(db);
           if (!e.OnLine(random, db)) return;
           e.Lines.Edit();
           e.Price(random);
           e.Lines.Post();
         },
         2},
        {"delete a line",
         [&db](std::mt19937& random) {
           TEntry e(db);
           if (e.OnLine(random, db)) e.Lines.Delete();
         },
         2},
    };
  }

  std::vector<TRandomOperation> Operations() {
    TzvDefaultDatabase& db = *db_;
    std::vector<TRandomOperation> ops = LineOperations(db);
    ops.push_back({"new head", [&db](std::mt19937& random) {
                     if (Heads(db).size() < 4) NewHead(db, random() % 2 == 0);
                   }});
    ops.push_back({"sell at the booking", [this](std::mt19937& random) {
                     _TTableEMBookingSaleLines lines(db_.get());
                     lines.Open();
                     lines.SkipDoFieldChange = true;
                     lines.Insert();
                     lines.FieldByNameZv("BookingRecordId")->SetAsInteger(booking_);
                     lines.FieldByNameZv("ItemCode")->SetAsString("BAR");
                     lines.FieldByNameZv("Quantity")->SetAsFloat(static_cast<double>(1 + random() % 2));
                     lines.Post();
                   }});
    // The call names the old head and status first, then the new ones: uninvoiced lines stand
    // under head 0 and move to the picked head.
    ops.push_back({"ring up the sale lines", [&db](std::mt19937& random) {
                     const auto heads = Heads(db);
                     if (const int32_t* id = Pick(random, heads))
                       UpdateEMBookingSaleLinesInvoiceLink(db, 0, kEMSaleLineNotInvoiced, *id,
                                                           kEMSaleLineUnpostedPosInvoice, false);
                   }});
    ops.push_back({"change a head's currency", [&db](std::mt19937& random) {
                     TEntry e(db);
                     if (!e.OnHead(random, db)) return;
                     e.Head.Edit();
                     e.Head.FieldByNameZv("CurrencyCode")->SetAsString(random() % 2 == 0 ? "EUR" : "");
                     // The rate becomes 0, 75 or 150, drawn apart from the currency, so euros
                     // without a rate and local currency with one both occur.
                     e.Head.FieldByNameZv("Exchange")->SetAsFloat(static_cast<double>(random() % 3) * 75);
                     e.Head.Post();
                   }});
    ops.push_back({"post a head", [&db](std::mt19937& random) {
                     TEntry e(db);
                     if (!e.OnHead(random, db)) return;
                     const int32_t id = e.Head.FieldByNameZv("RecordId")->AsInteger();
                     e.Head.Edit();
                     e.Head.FieldByNameZv("Posted")->SetAsBoolean(true);
                     e.Head.Post();
                     // Runs after the head's post, so a refused post throws past it and the sale
                     // lines keep their unposted status. The head id is the same on both sides;
                     // the status is what changes.
                     UpdateEMBookingSaleLinesInvoiceLink(db, id, kEMSaleLineUnpostedPosInvoice, id,
                                                         kEMSaleLinePostedPosInvoice, false);
                   }});
    ops.push_back({"delete a head", [&db](std::mt19937& random) {
                     TEntry e(db);
                     // Half the draws end before a head is picked, so heads last longer and gather
                     // lines.
                     if (random() % 2 == 0 && e.OnHead(random, db)) e.Head.Delete();
                   }});
    return ops;
  }

  std::string Invariants() {
    struct TLines {
      int Count = 0;
      uint32_t HighestNumber = 0;
    };
    std::map<int32_t, TLines> lines;
    // Holds the rate of each stored head and serves below as the list of heads that exist.
    std::map<int32_t, double> rates;
    _TTableEMInvoices heads(db_.get());
    heads.Open();
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const double rate = heads.FieldByNameZv("Exchange")->AsFloat();
      rates[heads.FieldByNameZv("RecordId")->AsInteger()] = rate == 0 ? 1 : rate;
    }
    {
      _TTableEMInvoiceLines l(db_.get());
      l.Open();
      // The tolerance grows with the value: about 0.000001 near 0 and 0.000101 at 100.
      auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * (1 + std::fabs(b)); };
      for (l.First(); !l.Eof(); l.Next()) {
        const int32_t head = l.FieldByNameZv("HeadId")->AsInteger();
        const std::string line = "line " + l.FieldByNameZv("SequenceNumber")->AsString() + " of head " + std::to_string(head);
        // Must come before rates[head] is read, since operator[] would add the missing head and
        // make it look present.
        if (rates.count(head) == 0) return line + ", which is gone";
        TLines& t = lines[head];
        ++t.Count;
        t.HighestNumber = std::max(t.HighestNumber, l.LineFixedSeqNumber());
        const double vat = l.FieldByNameZv("ItemCode")->AsString() == "ROOM" ? 1.24 : 1;
        auto at = [&](const char* name) { return l.FieldByNameZv(name)->AsFloat(); };
        // Three comparisons tie all four prices together. At rate 2, a ROOM line of 50 in the
        // head's currency needs 100 local, 124 local with VAT and 62 with VAT in the head's
        // currency.
        if (!near(at("ItemPrice") * vat, at("ItemPriceWithTax")) ||
            !near(at("ItemPriceForeign") * rates[head], at("ItemPrice")) ||
            !near(at("ItemPriceForeign") * vat, at("ItemPriceForeignWithTax")))
          return line + ": its prices " + std::to_string(at("ItemPrice")) + ", " + std::to_string(at("ItemPriceWithTax")) +
                 ", " + std::to_string(at("ItemPriceForeign")) + ", " + std::to_string(at("ItemPriceForeignWithTax")) +
                 " disagree at rate " + std::to_string(rates[head]);
      }
    }
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const int32_t id = heads.FieldByNameZv("RecordId")->AsInteger();
      // For a head without lines this adds an empty entry, so its counter is compared with 0.
      const TLines& t = lines[id];
      if (heads.FieldByNameZv("LineCounter")->AsInteger() != t.Count)
        return "head " + std::to_string(id) + " counts " + heads.FieldByNameZv("LineCounter")->AsString() + " lines of " +
               std::to_string(t.Count);
      if (t.Count > 0 && heads.LineNextSeqNumber() <= t.HighestNumber)
        return "head " + std::to_string(id) + " would next number " + std::to_string(heads.LineNextSeqNumber()) +
               ", its lines reach " + std::to_string(t.HighestNumber);
    }
    _TTableEMBookingSaleLines sales(db_.get());
    sales.Open();
    for (sales.First(); !sales.Eof(); sales.Next()) {
      const int32_t status = sales.FieldByNameZv("InvoiceStatus")->AsInteger();
      const int32_t head = sales.FieldByNameZv("SoHeadRecId")->AsInteger();
      const std::string line = "sale line " + sales.FieldByNameZv("RecordId")->AsString();
      // Sale lines with the posted status are not checked: they keep their head's number when the
      // head is deleted, so the head they name may be gone.
      if (status == kEMSaleLineUnpostedPosInvoice && rates.count(head) == 0)
        return line + " is on register invoice " + std::to_string(head) + ", which is gone";
      if (status == kEMSaleLineNotInvoiced && head != 0) return line + " is not invoiced but names head " + std::to_string(head);
    }
    return "";
  }

  int32_t booking_ = 0;
};

TEST_F(RegisterInvoicesRandom, CountersNumbersPricesAndSaleLinesHold) {
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, RandomSteps(40), Operations(), [this] { return Invariants(); },
                     RefusedInWords);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Two registers adding, repricing and deleting lines of the same two heads at once.
TEST_F(RegisterInvoicesRandom, TwoStationsAtOnce) {
  // Both heads are made before the stations start, and the line operations neither add nor delete
  // heads, so the two stations meet on the same two throughout.
  NewHead(*db_, false);
  NewHead(*db_, true);
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 41, RandomSteps(30),
      [this](int station) {
        // The operations hold a reference to the station's database, so the shared pointer is
        // returned with them to keep the connection alive while they run.
        auto db = std::shared_ptr<TzvDefaultDatabase>(Connect(station == 0 ? "anna" : "bjorn").release());
        return TStationOperations{LineOperations(*db), db};
      },
      RefusedWithoutCollision);
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  // Checked through the fixture's own connection once both stations are done; a counter update
  // that one station wrote over the other's would show here as a wrong line count.
  EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace zv::testing
