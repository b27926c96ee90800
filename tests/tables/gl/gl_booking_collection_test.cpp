// The booking collection: merging by every key, by sign while debit and credit are kept apart,
// by letter case and by the sort key's tail; the sort order of the keys; the due-date overload.
#include "tables/gl/gl_booking_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// Feeds bookings into a collection and checks which of them fall into one item, how the items are
// ordered and what a merged item keeps. Booking holds the values the cases vary; Bk fills in
// defaults, Add supplies the other arguments as constants, and Amounts reads the items back by
// index, so an expected list checks order as well as merging. The collection's switches are set
// before the first booking goes in.
struct Booking {
  std::string Sort, Account, Sub, Text;
  double Amount;
};

// The amount comes first and the sort key last, unlike the struct. The account is fixed at 1000,
// so a sub-account of 1000 means the account itself.
Booking Bk(double amount, const char* text = "Sala", const char* sub = "", const char* sort = "S") {
  return {sort, "1000", sub, text, amount};
}

TBookingItem& Add(TBookingCollection& c, const Booking& b) {
  return c.AddBookingItem(b.Sort, b.Account, b.Sub, 20240105, "V1", b.Text, "", "", "", b.Amount, "R", 0, 0, 0, 0,
                          7, 1, 2, "", "");
}

std::vector<double> Amounts(TBookingCollection& c) {
  std::vector<double> v;
  for (int i = 0; i < c.Count(); ++i) v.push_back(c.GetBookingItem(i).fAmount);
  return v;
}

TEST(BookingCollection, BookingsMergeOnEqualKeys) {
  struct Case {
    const char* What;
    bool KeepSigns;
    int CompareIndex;
    std::vector<Booking> Bookings;
    std::vector<double> Items;
  };
  // With signs kept apart 100 and -40 stay two items, otherwise they give 60. An empty sub-account
  // counts as the account, so 1, 2 and 4 give 7. From the third character AA01X and BB01X both
  // read 01X and give 3, while AA02X stays apart with 4.
  const Case cases[] = {
      {"opposite signs kept apart", true, 0, {Bk(100, "Sala", "", "S"), Bk(-40, "Sala", "", "S")}, {100, -40}},
      {"opposite signs merged", false, 0, {Bk(100, "Sala", "", "S"), Bk(-40, "Sala", "", "S")}, {60}},
      {"zero merges with either sign", true, 0, {Bk(-5, "Sala", "", "S"), Bk(0, "Sala", "", "S")}, {-5}},
      {"texts differing in case", true, 0,
       {Bk(1, "Fasteignagjöld", "", "S"), Bk(2, "FASTEIGNAGJÖLD", "", "S")}, {3}},
      {"other texts", true, 0, {Bk(1, "A", "", "S"), Bk(2, "B", "", "S")}, {1, 2}},
      {"empty sub-account and the account as sub-account", true, 0,
       {Bk(1, "Sala", "", "S"), Bk(2, "Sala", "1000", "S"), Bk(4, "Sala", "", "S")}, {7}},
      {"another sub-account", true, 0, {Bk(1, "Sala", "17", "S"), Bk(2, "Sala", "", "S")}, {1, 2}},
      {"sort keys from the third character", true, 3,
       {Bk(1, "Sala", "", "AA01X"), Bk(2, "Sala", "", "BB01X"), Bk(4, "Sala", "", "AA02X")}, {3, 4}},
      {"whole sort keys", true, 0, {Bk(1, "Sala", "", "AA01X"), Bk(2, "Sala", "", "BB01X")}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TBookingCollection collection;
    collection.fUseDebetKreditDifference = c.KeepSigns;
    collection.fSortIdCompareIndex = c.CompareIndex;
    for (const Booking& b : c.Bookings) Add(collection, b);
    EXPECT_EQ(Amounts(collection), c.Items);
  }
}

TEST(BookingCollection, ItemsKeepCharacterCodeOrderAndTheFirstBookingsOrigin) {
  TBookingCollection c;
  // Texts apart, so that no two of them merge.
  Add(c, Bk(1, "T1", "", "B"));
  Add(c, Bk(1, "T2", "", "a"));
  Add(c, Bk(1, "T3", "", "A"));
  std::vector<std::string> keys;
  for (int i = 0; i < c.Count(); ++i) keys.push_back(c.GetBookingItem(i).fSortid);
  // Capitals have lower character codes than small letters, so B comes before a; the order of
  // adding was B, a, A.
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "a"}));
  // Equal in its keys to the T3 booking above, so its 5 joins that item's 1; the 99 differs from
  // the 7 that Add passes.
  TBookingItem& merged = c.AddBookingItem("A", "1000", "", 20240105, "V1", "T3", "", "", "", 5, "R", 0, 0, 0, 0, 99,
                                          98, 97, "", "");
  EXPECT_EQ(merged.fAmount, 6);
  EXPECT_EQ(merged.fID, 7) << "a merged item keeps the source of the booking that made it";
  // The bookings came with an empty sub-account; the item holds the account number in its place.
  EXPECT_EQ(merged.fSubAccount, "1000");
}

TEST(BookingCollection, ValuesThatDifferInDueDateOrCurrencyMakeTwoItems) {
  TBookingCollection c;
  TBookingItemValue v;
  v.fSortid = "S";
  v.fAccount = "1000";
  v.fAmount = 10;
  v.fDueDate = 20240201;
  v.fCurrencyCode = "USD";
  v.fExchange = 140;
  c.AddBookingItem(v);
  c.AddBookingItem(v);
  // The due date is the one key changed, so the third booking starts an item of its own beside the
  // 20.
  v.fDueDate = 20240301;
  TBookingItem& other = c.AddBookingItem(v);
  EXPECT_EQ(Amounts(c), (std::vector<double>{20, 10}));
  EXPECT_EQ(other.fDueDate, 20240301);
  EXPECT_EQ(other.fCurrencyCode, "USD");
  EXPECT_EQ(other.fExchange, 140);
  v.fUseCurrency = true;
  // Clear empties the account and the rate but leaves the due date and the currency switch
  // standing for the next booking.
  v.Clear();
  EXPECT_EQ(v.fDueDate, 20240301);
  EXPECT_TRUE(v.fUseCurrency);
  EXPECT_EQ(v.fAccount, "");
  EXPECT_EQ(v.fExchange, 0);
}

// The sort key's tail is counted in letters, not bytes, and keys shorter than where the tail
// starts compare as empty tails.
TEST(BookingCollection, TheSortKeysTailIsCountedInLetters) {
  // Á takes more than one byte in UTF-8, so a cut by bytes would part Á01 from B01; by letters
  // both leave 01 and the amounts give 3. With index 9 neither AB nor CD has a tail, and they
  // merge too.
  const struct {
    int CompareIndex;
    std::vector<Booking> Bookings;
    std::vector<double> Items;
  } cases[] = {
      {2, {Bk(1, "Sala", "", "Á01"), Bk(2, "Sala", "", "B01")}, {3}},
      {2, {Bk(1, "Sala", "", "ÁÐ1"), Bk(2, "Sala", "", "Bð1")}, {3}},
      {2, {Bk(1, "Sala", "", "Á01"), Bk(2, "Sala", "", "Á02")}, {1, 2}},
      {9, {Bk(1, "Sala", "", "AB"), Bk(2, "Sala", "", "CD")}, {3}},
  };
  for (const auto& c : cases) {
    TBookingCollection collection;
    collection.fSortIdCompareIndex = c.CompareIndex;
    for (const Booking& b : c.Bookings) Add(collection, b);
    EXPECT_EQ(Amounts(collection), c.Items) << c.Bookings[0].Sort << " " << c.Bookings[1].Sort;
  }
}

}  // namespace
}  // namespace zv
