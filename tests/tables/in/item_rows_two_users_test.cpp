// Two users adding, at the same moment, rows that an item may hold only once (a barcode, a vendor,
// its main supplier, its bill of materials, a serial number, its stock row in a warehouse, a
// barcode in a customer's bin lists), each past the validation before the other wrote: one row is
// stored and the later user meets the validation's words, never a second row nor the record
// manager's duplicate key.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/identity_numbers.h"
#include "tables/in/bom_head.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_vendors.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/in/batch_tables.h"
#include "tables/in/bin_tables.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/serial_tables.h"
#include "tables/in/warehouses.h"
#include "tables/in/stock_services.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

class ItemRowsTwoUsers : public ItemTest {};

struct TOnceCase {
  const char* What;
  // Makes station `station`'s table (-1: the table the rows are counted in afterwards).
  std::function<std::unique_ptr<TzvTable>(TzvDatabase*, int station)> Make;
  // Fills station `station`'s row of round `round` (items "A<round>", "B<round>" and vendors 5801,
  // 5802 are there).
  std::function<void(TzvTable&, int round, int station)> Fill;
  const char* Refusal;
  // Whether a stored row is one of this round's rows that may be there once.
  std::function<bool(TzvTable&, int round)> Counts;
  // Makes what the case's round needs beyond the items (none when empty).
  std::function<void(int round)> Prepare = {};
};

std::string ItemOf(int round, int station) { return (station == 0 ? "A" : "B") + std::to_string(round); }
// A twelve-digit stem of the round with the check digit that makes it a barcode.
std::string BarcodeOf(int round) {
  const std::string stem = "56900000001" + std::to_string(round % 10);
  for (char d = '0'; d <= '9'; ++d)
    if (ValidCheckCode(stem + d)) return stem + d;
  return stem;
}

// A line table on one bin list, as a user adds lines to the list shown: its own head table, put on
// the list when the lines are opened.
class TLineOnBinList : public _TTableInWhLocationLine {
public:
  TLineOnBinList(TzvDatabase* database, int32_t headId)
      : _TTableInWhLocationLine(database), fHeads(database), fHeadId(headId) {}
  ~TLineOnBinList() override { ActiveMaster(nullptr); }

protected:
  void DoAfterOpen() override {
    _TTableInWhLocationLine::DoAfterOpen();
    if (fHeadId == 0) return;  // the table that counts the rows afterwards reads all lists
    fHeads.Open();
    fHeads.SetIndexNumber(_TTableInWhLocationHead::kByRecordId);
    fHeads.Findkey({Variant(fHeadId)});
    ActiveMaster(&fHeads);
    fHeads.ActiveDetail(this);
  }

private:
  _TTableInWhLocationHead fHeads;
  int32_t fHeadId;
};

TEST_F(ItemRowsTwoUsers, ARowAnItemHoldsOnceIsStoredOnceAndTheOtherRefusedInWords) {
  AddVendor("5801", "Birgir eitt");
  AddVendor("5802", "Birgir tvö");
  auto field = [](TzvTable& t, const char* name) { return t.FieldByNameZv(name); };
  // A warehouse of its own for a round of a stock-row case: the items made earlier have no row in it.
  auto warehouseOf = [](int round, const char* variant) { return std::string("W") + variant + std::to_string(round); };
  auto addWarehouse = [&](const std::string& code) {
    _TTableInWarehouse w(db_.get());
    w.Open();
    w.Insert();
    w.Obj().Code->SetAsString(code);
    w.Obj().Name->SetAsString("Lager " + code);
    w.Post();
  };
  // Two bin lists of one customer and item receiver, one for each station.
  int32_t binList[2] = {0, 0};
  auto addBinLists = [&] {
    _TTableARItemReceiver receivers(db_.get());
    receivers.Open();
    receivers.Insert();
    receivers.Obj().Customer->SetAsString("700");
    receivers.Obj().Number->SetAsString("M1");
    receivers.Post();
    _TTableInWhLocationHead heads(db_.get());
    heads.Open();
    for (int station = 0; station < 2; ++station) {
      heads.Insert();
      heads.Obj().Code->SetAsString("LISTI" + std::to_string(station));
      heads.Obj().Customer->SetAsString("700");
      heads.Obj().ItemReceiver->SetAsString("M1");
      heads.Post();
      binList[station] = heads.Obj().RecordId->AsInteger();
    }
  };
  auto stockRowCase = [&](const char* what, const char* variant, const char* group) {
    return TOnceCase{
        what, [](TzvDatabase* d, int) { return std::make_unique<_TTableInItemWarehouse>(d); },
        [=, &field](TzvTable& t, int round, int) {
          field(t, "ItemCode")->SetAsString(ItemOf(round, 0));
          field(t, "Warehouse")->SetAsString(warehouseOf(round, variant));
          field(t, "SubGroup1")->SetAsString(group);
        },
        "er þegar til fyrir valda birgðageymslu",
        [=, &field](TzvTable& t, int round) {
          return field(t, "ItemCode")->AsString() == ItemOf(round, 0) &&
                 field(t, "Warehouse")->AsString() == warehouseOf(round, variant);
        },
        [=, &addWarehouse](int round) { addWarehouse(warehouseOf(round, variant)); }};
  };
  const TOnceCase cases[] = {
      {"one barcode given to two items", [](TzvDatabase* d, int) { return std::make_unique<_TTableInBarCode>(d); },
       [&](TzvTable& t, int round, int station) {
         field(t, "ItemCode")->SetAsString(ItemOf(round, station));
         field(t, "BarCode")->SetAsString(BarcodeOf(round));
       },
       "er nú þegar skráð á vöruna",
       [&](TzvTable& t, int round) { return field(t, "BarCode")->AsString() == BarcodeOf(round); }},
      {"one vendor of an item added twice", [](TzvDatabase* d, int) { return std::make_unique<_TTableInItemVendor>(d); },
       [&](TzvTable& t, int round, int) {
         field(t, "ItemCode")->SetAsString(ItemOf(round, 0));
         field(t, "Vendor")->SetAsString("5801");
       },
       "er nú þegar tengt við vörunúmerið",
       [&](TzvTable& t, int round) { return field(t, "ItemCode")->AsString() == ItemOf(round, 0); }},
      {"two main suppliers of an item", [](TzvDatabase* d, int) { return std::make_unique<_TTableInItemVendor>(d); },
       [&](TzvTable& t, int round, int station) {
         field(t, "ItemCode")->SetAsString(ItemOf(round, 1));
         field(t, "Vendor")->SetAsString(station == 0 ? "5801" : "5802");
         field(t, "MainSupplier")->SetAsBoolean(true);
       },
       "er þegar skráður sem aðalbirgir",
       [&](TzvTable& t, int round) {
         return field(t, "ItemCode")->AsString() == ItemOf(round, 1) && field(t, "MainSupplier")->AsBoolean();
       }},
      {"two bills of one item", [](TzvDatabase* d, int) { return std::make_unique<_TTableInBOMHead>(d); },
       [&](TzvTable& t, int round, int station) {
         field(t, "Number")->SetAsString("U" + std::to_string(round) + "-" + std::to_string(station));
         field(t, "ItemCode")->SetAsString("U" + std::to_string(round));
         field(t, "AmountProduced")->SetAsFloat(1);
       },
       "Vörunúmer er þegar skráð á aðra uppskrift",
       [&](TzvTable& t, int round) { return field(t, "ItemCode")->AsString() == "U" + std::to_string(round); }},
      {"one serial number of an item twice", [](TzvDatabase* d, int) { return std::make_unique<_TTableInSerialNumber>(d); },
       [&](TzvTable& t, int round, int) {
         field(t, "ItemCode")->SetAsString(ItemOf(round, 0));
         field(t, "SerialNumber")->SetAsString("SN-" + std::to_string(round));
       },
       "er þegar til",
       [&](TzvTable& t, int round) { return field(t, "SerialNumber")->AsString() == "SN-" + std::to_string(round); }},
      stockRowCase("one item's stock row in a warehouse added twice", "S", ""),
      stockRowCase("one variation's stock row in a warehouse added twice", "V", "RAUTT"),
      {"one barcode on two bins of a customer's lists",
       [&](TzvDatabase* d, int station) { return std::make_unique<TLineOnBinList>(d, station < 0 ? 0 : binList[station]); },
       [&](TzvTable& t, int round, int station) {
         field(t, "HeadId")->SetAsInteger(binList[station]);
         field(t, "SequenceNumber")->SetAsInteger(round + 1);
         field(t, "HeadCode")->SetAsString("LISTI" + std::to_string(station));
         field(t, "Code")->SetAsString("H-" + std::to_string(station));
         field(t, "Customer")->SetAsString("700");
         field(t, "ItemReceiver")->SetAsString("M1");
         field(t, "ItemCode")->SetAsString(ItemOf(round, 0));
         field(t, "Barcode")->SetAsString("BIN-" + std::to_string(round));
       },
       "er þegar tengt staðsetningu",
       [&](TzvTable& t, int round) { return field(t, "Barcode")->AsString() == "BIN-" + std::to_string(round); },
       [&](int round) {
         if (round == 0) addBinLists();
       }},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const TOnceCase& k = cases[c];
    SCOPED_TRACE(k.What);
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               if (k.Prepare) k.Prepare(round);
               if (c != 0) return;  // the items of a round serve every case
               AddItem(ItemOf(round, 0));
               AddItem(ItemOf(round, 1));
               AddItem("U" + std::to_string(round), "Uppskrift", [](InItemObject& o) { o.ItemClass->SetAsInteger(4); });
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 std::unique_ptr<TzvTable> t = k.Make(db.get(), station);
                 t->Open();
                 t->Insert();
                 k.Fill(*t, round, station);
                 t->Validate(nullptr);
                 together();
                 t->Post();
                 return 0;
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, k.Refusal, station, round);
               }
             },
         .Check =
             [&](int round, int first, int second) {
               std::unique_ptr<TzvTable> t = k.Make(db_.get(), -1);
               const int stored = CountStored(*t, [&](TzvTable& row) { return k.Counts(row, round); });
               return OneTakenOneRefused(first, second, stored, 1);
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

// A batch typed on two receipt lines at once, each line's check finding it not made yet: it is made
// once and both lines carry it, where the later one met the record manager's duplicate key.
TEST_F(ItemRowsTwoUsers, ABatchTwoUsersMakeAtOnceIsMadeOnceForBoth) {
  const uint32_t expiry = IncDay(MachineDate(), 90);
  auto batch = [](int round) { return "LOT-" + std::to_string(round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "batch", TwoUserRounds(),
      {.Prepare = [&](int round) { AddItem(ItemOf(round, 0)); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               together();
               return CreateBatch(*db, ItemOf(round, 0), batch(round), expiry, false) == batch(round) ? 0 : 4;
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableInBatchNumber batches(db_.get());
             const int stored = CountStored(
                 batches, [&](_TTableInBatchNumber& t) { return t.Obj().BatchNumber->AsString() == batch(round); });
             if (first == 0 && second == 0 && stored == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(stored) + " stored";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// Two users typing one new barcode into two item cards and storing them at once: the barcode is
// stored for one item only, and both cards are stored.
TEST_F(ItemRowsTwoUsers, ABarcodeTypedOnTwoCardsAtOnceNamesOneItem) {
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "card_barcode", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             AddItem(ItemOf(round, 0));
             AddItem(ItemOf(round, 1));
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableINItems items(db.get());
               items.Open();
               items.SetIndexNumber(1);
               if (!items.Findkey({Variant(ItemOf(round, station))})) return 4;
               items.Edit();
               items.FieldByNameZv("Barcode")->SetAsString(BarcodeOf(round));
               together();
               items.Post();
               return 0;
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableInBarCode barcodes(db_.get());
             const int stored = CountStored(
                 barcodes, [&](_TTableInBarCode& t) { return t.Obj().BarCode->AsString() == BarcodeOf(round); });
             if (first == 0 && second == 0 && stored == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(stored) + " stored";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
