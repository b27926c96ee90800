// Two users adding, at the same moment, rows that an item may hold only once (a barcode, a vendor,
// its main supplier, its bill of materials, a serial number), each past the validation before the
// other wrote: one row is stored and the later user meets the validation's words, never a second
// row nor the record manager's duplicate key.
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
#include "tables/in/item_barcodes.h"
#include "tables/in/item_vendors.h"
#include "tables/in/batch_tables.h"
#include "tables/in/serial_tables.h"
#include "tables/in/stock_services.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

class ItemRowsTwoUsers : public ItemTest {};

struct TOnceCase {
  const char* What;
  std::function<std::unique_ptr<TzvTable>(TzvDatabase*)> Make;
  // Fills station `station`'s row of round `round` (items "A<round>", "B<round>" and vendors 5801,
  // 5802 are there).
  std::function<void(TzvTable&, int round, int station)> Fill;
  const char* Refusal;
  // Whether a stored row is one of this round's rows that may be there once.
  std::function<bool(TzvTable&, int round)> Counts;
};

std::string ItemOf(int round, int station) { return (station == 0 ? "A" : "B") + std::to_string(round); }
// A twelve-digit stem of the round with the check digit that makes it a barcode.
std::string BarcodeOf(int round) {
  const std::string stem = "56900000001" + std::to_string(round % 10);
  for (char d = '0'; d <= '9'; ++d)
    if (ValidCheckCode(stem + d)) return stem + d;
  return stem;
}

TEST_F(ItemRowsTwoUsers, ARowAnItemHoldsOnceIsStoredOnceAndTheOtherRefusedInWords) {
  AddVendor("5801", "Birgir eitt");
  AddVendor("5802", "Birgir tvö");
  auto field = [](TzvTable& t, const char* name) { return t.FieldByNameZv(name); };
  const TOnceCase cases[] = {
      {"one barcode given to two items", [](TzvDatabase* d) { return std::make_unique<_TTableInBarCode>(d); },
       [&](TzvTable& t, int round, int station) {
         field(t, "ItemCode")->SetAsString(ItemOf(round, station));
         field(t, "BarCode")->SetAsString(BarcodeOf(round));
       },
       "er nú þegar skráð á vöruna",
       [&](TzvTable& t, int round) { return field(t, "BarCode")->AsString() == BarcodeOf(round); }},
      {"one vendor of an item added twice", [](TzvDatabase* d) { return std::make_unique<_TTableInItemVendor>(d); },
       [&](TzvTable& t, int round, int) {
         field(t, "ItemCode")->SetAsString(ItemOf(round, 0));
         field(t, "Vendor")->SetAsString("5801");
       },
       "er nú þegar tengt við vörunúmerið",
       [&](TzvTable& t, int round) { return field(t, "ItemCode")->AsString() == ItemOf(round, 0); }},
      {"two main suppliers of an item", [](TzvDatabase* d) { return std::make_unique<_TTableInItemVendor>(d); },
       [&](TzvTable& t, int round, int station) {
         field(t, "ItemCode")->SetAsString(ItemOf(round, 1));
         field(t, "Vendor")->SetAsString(station == 0 ? "5801" : "5802");
         field(t, "MainSupplier")->SetAsBoolean(true);
       },
       "er þegar skráður sem aðalbirgir",
       [&](TzvTable& t, int round) {
         return field(t, "ItemCode")->AsString() == ItemOf(round, 1) && field(t, "MainSupplier")->AsBoolean();
       }},
      {"two bills of one item", [](TzvDatabase* d) { return std::make_unique<_TTableInBOMHead>(d); },
       [&](TzvTable& t, int round, int station) {
         field(t, "Number")->SetAsString("U" + std::to_string(round) + "-" + std::to_string(station));
         field(t, "ItemCode")->SetAsString("U" + std::to_string(round));
         field(t, "AmountProduced")->SetAsFloat(1);
       },
       "Vörunúmer er þegar skráð á aðra uppskrift",
       [&](TzvTable& t, int round) { return field(t, "ItemCode")->AsString() == "U" + std::to_string(round); }},
      {"one serial number of an item twice", [](TzvDatabase* d) { return std::make_unique<_TTableInSerialNumber>(d); },
       [&](TzvTable& t, int round, int) {
         field(t, "ItemCode")->SetAsString(ItemOf(round, 0));
         field(t, "SerialNumber")->SetAsString("SN-" + std::to_string(round));
       },
       "er þegar til",
       [&](TzvTable& t, int round) { return field(t, "SerialNumber")->AsString() == "SN-" + std::to_string(round); }},
  };
  for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
    const TOnceCase& k = cases[c];
    SCOPED_TRACE(k.What);
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(c)), TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               if (c != 0) return;  // the items of a round serve every case
               AddItem(ItemOf(round, 0));
               AddItem(ItemOf(round, 1));
               AddItem("U" + std::to_string(round), "Uppskrift", [](InItemObject& o) { o.ItemClass->SetAsInteger(4); });
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 std::unique_ptr<TzvTable> t = k.Make(db.get());
                 t->Open();
                 t->Insert();
                 k.Fill(*t, round, station);
                 t->Validate(nullptr);
                 together();
                 t->Post();
                 return 0;
               } catch (const std::exception& e) {
                 if (db->TransactionActive()) db->Rollback();
                 if (std::string(e.what()).find(k.Refusal) != std::string::npos) return 1;
                 std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
                 return 3;
               }
             },
         .Check =
             [&](int round, int first, int second) {
               std::unique_ptr<TzvTable> t = k.Make(db_.get());
               t->Open();
               int stored = 0;
               for (t->First(); !t->Eof(); t->Next()) stored += k.Counts(*t, round) ? 1 : 0;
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
             batches.Open();
             int stored = 0;
             for (batches.First(); !batches.Eof(); batches.Next())
               stored += batches.Obj().BatchNumber->AsString() == batch(round) ? 1 : 0;
             if (first == 0 && second == 0 && stored == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(stored) + " stored";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
