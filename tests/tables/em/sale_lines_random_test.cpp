// Sale lines entered at a booking under random use: lines added by item (with their field rules,
// as a desk types them), their item, quantity, price (local or in the booking's currency),
// discount (a percent or an amount), currency and rate changed, lines moved to another booking,
// a booking's rate changed with its lines following, lines and bookings deleted, lines rung up on a
// register invoice, taken off it, the invoice posted or deleted; each step followed by the
// invariants: every line finds its booking, a line's prices agree at its rate and its discount is
// its percent of them, the booking's amount is the sum of its lines' net amounts, an uninvoiced
// line names no invoice and one on an unposted register invoice finds it. The same from two
// stations adding, moving and deleting lines while bookings are deleted, where the booking is the
// lock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "tables/em/em_booking_info.h"
#include "tables/em/em_register_invoices.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {
namespace {

struct TBookingRow {
  int32_t Id = 0;
  std::string Number;
};

std::vector<TBookingRow> BookingRowsOf(TzvDefaultDatabase& db) {
  _TTableEMBooking t(&db);
  t.Open();
  std::vector<TBookingRow> rows;
  for (t.First(); !t.Eof(); t.Next()) rows.push_back({t.Obj().RecordId->AsInteger(), t.Obj().BookingNumber->AsString()});
  return rows;
}

std::vector<int32_t> RecordIds(TzvTable& t) {
  std::vector<int32_t> ids;
  for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
  return ids;
}

template <class T>
const T* Pick(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}

// An event booking of the number, in euros at 150 when asked; its record id.
int32_t NewBooking(TzvDefaultDatabase& db, const std::string& number, bool euro) {
  _TTableEMBooking t(&db);
  t.BookingType = kEMKindEvent;
  t.Open();
  t.Insert();
  t.Obj().BookingNumber->SetAsString(number);
  t.Obj().Name->SetAsString("Bókun " + number);
  t.Obj().BookingType->SetAsInteger(kEMKindEvent);
  t.Obj().DateFrom->SetAsFloat(Day(2026, 6, 1));
  t.Obj().DateTo->SetAsFloat(Day(2026, 6, 3));
  if (euro) {
    t.Obj().CurrencyCode->SetAsString("EUR");
    t.Obj().Exchange->SetAsFloat(150);
  }
  t.Post();
  return t.Obj().RecordId->AsInteger();
}

const char* const kItems[] = {"ROOM", "BAR", "FEE"};

// A desk's line table on a random line, or on none.
struct TLineDesk {
  explicit TLineDesk(TzvDefaultDatabase& db) : Lines(&db) { Lines.Open(); }
  bool OnLine(std::mt19937& random) {
    const auto ids = RecordIds(Lines);
    const int32_t* id = Pick(random, ids);
    Lines.SetIndexNumber(kEMSaleLinesById);
    return id != nullptr && Lines.Findkey({Variant(*id)});
  }
  _TTableEMBookingSaleLines Lines;
};

// What desks do with lines on the bookings there are.
std::vector<TRandomOperation> LineOperations(TzvDefaultDatabase& db) {
  auto edit = [&db](const char* name, std::function<void(_TTableEMBookingSaleLines&, std::mt19937&)> change,
                    int weight) {
    return TRandomOperation{name,
                            [&db, change](std::mt19937& random) {
                              TLineDesk d(db);
                              if (!d.OnLine(random)) return;
                              d.Lines.Edit();
                              change(d.Lines, random);
                              d.Lines.Post();
                            },
                            weight};
  };
  auto amount = [](std::mt19937& random) { return static_cast<double>(random() % 2000000) / 100; };
  return {
      {"add a line",
       [&db](std::mt19937& random) {
         const auto bookings = BookingRowsOf(db);
         const TBookingRow* b = Pick(random, bookings);
         if (b == nullptr) return;
         TLineDesk d(db);
         d.Lines.Insert();
         d.Lines.FieldByNameZv("BookingRecordId")->SetAsInteger(b->Id);
         if (random() % 3 == 0) d.Lines.FieldByNameZv("CurrencyCode")->SetAsString("EUR");
         d.Lines.FieldByNameZv("ItemCode")->SetAsString(kItems[random() % 3]);
         d.Lines.FieldByNameZv("Quantity")->SetAsFloat(static_cast<double>(1 + random() % 3));
         if (random() % 2 == 0) d.Lines.FieldByNameZv("ItemDiscountPercent")->SetAsFloat(static_cast<double>(random() % 40));
         d.Lines.Post();
       },
       4},
      edit("change a line's item",
           [](auto& l, std::mt19937& random) { l.FieldByNameZv("ItemCode")->SetAsString(kItems[random() % 3]); }, 1),
      edit("change a line's quantity",
           [](auto& l, std::mt19937& random) {
             l.FieldByNameZv("Quantity")->SetAsFloat(static_cast<double>(random() % 5));  // 0 is refused
           },
           1),
      edit("price a line",
           [amount](auto& l, std::mt19937& random) { l.FieldByNameZv("ItemPriceWithTax")->SetAsFloat(amount(random)); },
           1),
      edit("price a line in its currency",
           [amount](auto& l, std::mt19937& random) {
             l.FieldByNameZv("ItemPriceForeignWithTax")->SetAsFloat(amount(random) / 100);
           },
           1),
      edit("give a line a discount percent",
           [](auto& l, std::mt19937& random) {
             l.FieldByNameZv("ItemDiscountPercent")->SetAsFloat(static_cast<double>(random() % 110));  // over 100 refused
           },
           1),
      edit("give a line a discount amount",
           [](auto& l, std::mt19937& random) {
             const double total = l.FieldByNameZv("Quantity")->AsFloat() * l.FieldByNameZv("ItemPriceWithTax")->AsFloat();
             l.FieldByNameZv("ItemDiscountWithTax")->SetAsFloat(std::floor(total * static_cast<double>(random() % 60) / 100));
           },
           1),
      edit("change a line's currency",
           [](auto& l, std::mt19937& random) { l.FieldByNameZv("CurrencyCode")->SetAsString(random() % 2 ? "EUR" : "ISK"); },
           1),
      edit("change a line's rate",
           [](auto& l, std::mt19937& random) {
             l.FieldByNameZv("Exchange")->SetAsFloat(static_cast<double>(140 + random() % 3 * 10));
           },
           1),
      {"move a line to another booking",
       [&db](std::mt19937& random) {
         const auto bookings = BookingRowsOf(db);
         TLineDesk d(db);
         const TBookingRow* b = Pick(random, bookings);
         if (b == nullptr || !d.OnLine(random)) return;
         d.Lines.Edit();
         d.Lines.FieldByNameZv("BookingRecordId")->SetAsInteger(b->Id);
         d.Lines.Post();
       },
       2},
      {"delete a line",
       [&db](std::mt19937& random) {
         TLineDesk d(db);
         if (d.OnLine(random)) d.Lines.Delete();
       },
       2},
  };
}

class SaleLinesRandom : public PriceTest {
protected:
  void SetUp() override {
    PriceTest::SetUp();
    Vat24();
    Rate("EUR", 150);
    db_->SetGeCtrlNumber(5, 1);  // currencies in use
    db_->ClearStoreValue();
    Item("ROOM", 12400, 0, 0, "", "S24");
    Item("BAR", 1000);
    Item("FEE", 5000, 0, 0, "", "S24");
    NewBooking(*db_, "V1", false);
    NewBooking(*db_, "V2", true);
  }

  std::vector<TRandomOperation> Operations() {
    TzvDefaultDatabase& db = *db_;
    std::vector<TRandomOperation> ops = LineOperations(db);
    ops.push_back({"new booking", [&db, n = std::make_shared<int>(2)](std::mt19937& random) {
                     if (BookingRowsOf(db).size() < 4) NewBooking(db, "V" + std::to_string(++*n), random() % 2 == 0);
                   }});
    ops.push_back({"delete a booking", [&db](std::mt19937& random) {
                     const auto bookings = BookingRowsOf(db);
                     const TBookingRow* b = Pick(random, bookings);
                     if (b == nullptr || random() % 2 != 0) return;
                     _TTableEMBooking t(&db);
                     t.Open();
                     if (t.Findkey({Variant(b->Id)})) t.Delete();
                   }});
    ops.push_back({"change a booking's rate", [&db](std::mt19937& random) {
                     const auto bookings = BookingRowsOf(db);
                     const TBookingRow* b = Pick(random, bookings);
                     if (b == nullptr) return;
                     _TTableEMBooking t(&db);
                     _TTableEMBookingSaleLines lines(&db);
                     t.Open();
                     lines.Open();
                     lines.LinkMaster(&t);
                     if (!t.Findkey({Variant(b->Id)})) return;
                     t.Edit();
                     t.Obj().Exchange->SetAsFloat(static_cast<double>(140 + random() % 3 * 10));
                     t.Post();
                   }});
    ops.push_back({"ring up the lines on a register invoice", [&db](std::mt19937& random) {
                     _TTableEMInvoices heads(&db);
                     heads.Open();
                     auto ids = RecordIds(heads);
                     if (ids.size() < 3 && random() % 2 == 0) {
                       heads.Insert();
                       heads.FieldByNameZv("BookingNumber")->SetAsString("V1");
                       heads.Post();
                       ids.push_back(heads.FieldByNameZv("RecordId")->AsInteger());
                     }
                     if (const int32_t* id = Pick(random, ids))
                       UpdateEMBookingSaleLinesInvoiceLink(db, 0, kEMSaleLineNotInvoiced, *id,
                                                           kEMSaleLineUnpostedPosInvoice, false);
                   }});
    ops.push_back({"take the lines off a register invoice", [&db](std::mt19937& random) {
                     _TTableEMInvoices heads(&db);
                     heads.Open();
                     const auto ids = RecordIds(heads);
                     if (const int32_t* id = Pick(random, ids))
                       UpdateEMBookingSaleLinesInvoiceLink(db, *id, kEMSaleLineUnpostedPosInvoice, 0,
                                                           kEMSaleLineNotInvoiced, false);
                   }});
    ops.push_back({"post a register invoice", [&db](std::mt19937& random) {
                     _TTableEMInvoices heads(&db);
                     heads.Open();
                     const auto ids = RecordIds(heads);
                     const int32_t* id = Pick(random, ids);
                     if (id == nullptr || !heads.Findkey({Variant(*id)})) return;
                     heads.Edit();
                     heads.FieldByNameZv("Posted")->SetAsBoolean(true);
                     heads.Post();
                     UpdateEMBookingSaleLinesInvoiceLink(db, *id, kEMSaleLineUnpostedPosInvoice, *id,
                                                         kEMSaleLinePostedPosInvoice, false);
                   }});
    ops.push_back({"delete a register invoice", [&db](std::mt19937& random) {
                     _TTableEMInvoices heads(&db);
                     heads.Open();
                     const auto ids = RecordIds(heads);
                     const int32_t* id = Pick(random, ids);
                     if (id != nullptr && random() % 2 == 0 && heads.Findkey({Variant(*id)})) heads.Delete();
                   }});
    return ops;
  }

  std::string Invariants() {
    std::map<int32_t, std::string> bookings;
    for (const TBookingRow& b : BookingRowsOf(*db_)) bookings[b.Id] = b.Number;
    std::set<int32_t> heads;
    {
      _TTableEMInvoices h(db_.get());
      h.Open();
      for (int32_t id : RecordIds(h)) heads.insert(id);
    }
    std::map<int32_t, double> amounts;
    _TTableEMBookingSaleLines l(db_.get());
    l.Open();
    TzvField* net = l.FieldByNameZv("NetAmountWithTax");
    net->SetActive(true);
    auto at = [&](const char* name) { return l.FieldByNameZv(name)->AsFloat(); };
    for (l.First(); !l.Eof(); l.Next()) {
      const int32_t booking = l.FieldByNameZv("BookingRecordId")->AsInteger();
      const std::string line = "sale line " + l.FieldByNameZv("RecordId")->AsString();
      if (bookings.count(booking) == 0) return line + " names booking " + std::to_string(booking) + ", which is gone";
      amounts[booking] += net->AsFloat();
      const bool foreign = l.FieldByNameZv("CurrencyCode")->AsString() == "EUR";
      // A line in the local currency has no rate to agree at (a rate typed on it prices nothing).
      const double rate = at("Exchange") == 0 ? 1 : at("Exchange");
      if (foreign && std::fabs(at("ItemPriceForeignWithTax") * rate - at("ItemPriceWithTax")) > 0.01 + 1e-6 * at("ItemPriceWithTax"))
        return line + ": its price " + std::to_string(at("ItemPriceWithTax")) + " is not its price in " +
               l.FieldByNameZv("CurrencyCode")->AsString() + " " + std::to_string(at("ItemPriceForeignWithTax")) +
               " at its rate " + std::to_string(rate);
      const double price = at(foreign ? "ItemPriceForeignWithTax" : "ItemPriceWithTax");
      const double whole = price * at("Quantity");
      // The percent is kept to two decimals when the amount is typed; the amount to the currency's.
      const double slack = 0.51 + 0.00005 * std::fabs(whole);
      if (std::fabs(at("ItemDiscountPercent") / 100 * whole - at("ItemDiscountWithTax")) > slack)
        return line + ": its discount " + std::to_string(at("ItemDiscountWithTax")) + " is not " +
               std::to_string(at("ItemDiscountPercent")) + "% of " + std::to_string(whole);
      const int32_t status = l.FieldByNameZv("InvoiceStatus")->AsInteger();
      const int32_t head = l.FieldByNameZv("SoHeadRecId")->AsInteger();
      if (status == kEMSaleLineNotInvoiced && head != 0) return line + " is not invoiced but names head " + std::to_string(head);
      if (status == kEMSaleLineUnpostedPosInvoice && heads.count(head) == 0)
        return line + " is on register invoice " + std::to_string(head) + ", which is gone";
    }
    for (const auto& [id, number] : bookings) {
      double total = 0, invoiced = 0, open = 0, invoicedCur = 0, openCur = 0;
      GetEMBookingAmountInfo(*db_, number, total, invoiced, open, invoicedCur, openCur);
      if (std::fabs(total - amounts[id]) > 1e-6 * (1 + std::fabs(total)))
        return "booking " + number + " has the amount " + std::to_string(total) + ", its lines " +
               std::to_string(amounts[id]);
    }
    return "";
  }
};

TEST_F(SaleLinesRandom, BookingsPricesDiscountsAndInvoicesHold) {
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, RandomSteps(40), Operations(), [this] { return Invariants(); }, RefusedInWords);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Seed 1 of the run above: a line's item changed under a discount kept the old item's discount
// amount, so the line's discount was no longer its percent of its price.
TEST_F(SaleLinesRandom, ANewItemTakesTheDiscountPercentOfItsPrice) {
  TLineDesk d(*db_);
  d.Lines.Insert();
  d.Lines.FieldByNameZv("BookingRecordId")->SetAsInteger(BookingRowsOf(*db_).front().Id);
  d.Lines.FieldByNameZv("ItemCode")->SetAsString("ROOM");
  d.Lines.FieldByNameZv("Quantity")->SetAsFloat(2);
  d.Lines.FieldByNameZv("ItemDiscountPercent")->SetAsFloat(50);
  d.Lines.Post();
  EXPECT_DOUBLE_EQ(d.Lines.FieldByNameZv("ItemDiscountWithTax")->AsFloat(), 12400);
  d.Lines.Edit();
  d.Lines.FieldByNameZv("ItemCode")->SetAsString("FEE");
  d.Lines.Post();
  EXPECT_DOUBLE_EQ(d.Lines.FieldByNameZv("ItemDiscountWithTax")->AsFloat(), 5000);
  EXPECT_NEAR(d.Lines.FieldByNameZv("ItemDiscount")->AsFloat(), 5000 / 1.24, 1e-6);
  EXPECT_EQ(Invariants(), "");
}

// Seed 1 again: a rate typed on a line in the booking's currency priced it at the booking's rate,
// and a line put in that currency on a booking whose rate had moved took today's rate while priced
// at the booking's: either way its price was not its price in the currency at its rate.
TEST_F(SaleLinesRandom, ALineInTheBookingsCurrencyIsPricedAtItsOwnRate) {
  const int32_t euro = BookingRowsOf(*db_).back().Id;
  {
    _TTableEMBooking t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(euro)}));
    t.Edit();
    t.Obj().Exchange->SetAsFloat(140);
    t.Post();
  }
  TLineDesk d(*db_);
  d.Lines.Insert();
  d.Lines.FieldByNameZv("BookingRecordId")->SetAsInteger(euro);
  d.Lines.FieldByNameZv("CurrencyCode")->SetAsString("EUR");
  d.Lines.FieldByNameZv("ItemCode")->SetAsString("ROOM");
  d.Lines.Post();
  auto at = [&](const char* name) { return d.Lines.FieldByNameZv(name)->AsFloat(); };
  EXPECT_DOUBLE_EQ(at("Exchange"), 140);
  EXPECT_NEAR(at("ItemPriceForeignWithTax") * 140, 12400, 1e-6);
  d.Lines.Edit();
  d.Lines.FieldByNameZv("Exchange")->SetAsFloat(160);
  d.Lines.Post();
  EXPECT_NEAR(at("ItemPriceForeignWithTax") * 160, at("ItemPriceWithTax"), 1e-6);
  EXPECT_NEAR(at("ItemPriceForeign") * 160, at("ItemPrice"), 1e-6);
  EXPECT_EQ(Invariants(), "");
}

// Two desks adding, moving and deleting lines while bookings go and come: no line is left without
// its booking.
TEST_F(SaleLinesRandom, TwoStationsAtOnce) {
  NewBooking(*db_, "V3", false);
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 41, RandomSteps(30),
      [this](int station) {
        auto db = std::shared_ptr<TzvDefaultDatabase>(Connect(station == 0 ? "anna" : "bjorn").release());
        std::vector<TRandomOperation> ops = LineOperations(*db);
        TzvDefaultDatabase& d = *db;
        const std::string prefix = station == 0 ? "A" : "B";
        ops.push_back({"delete a booking and make another",
                       [&d, prefix, n = std::make_shared<int>(0)](std::mt19937& random) {
                         const auto bookings = BookingRowsOf(d);
                         if (const TBookingRow* b = Pick(random, bookings)) {
                           _TTableEMBooking t(&d);
                           t.Open();
                           if (t.Findkey({Variant(b->Id)})) t.Delete();
                         }
                         NewBooking(d, prefix + std::to_string(++*n), false);
                       }});
        return TStationOperations{ops, db};
      },
      RefusedWithoutCollision);
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace zv::testing
