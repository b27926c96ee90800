// Room options and price set-ups through the hotel service on the demo installation (its hotel
// HOT1 with its set-ups, and the room items): a set-up stored and read back with its options and dated prices, stored
// again in place, a combined set-up of two, a failed store that leaves the set-up whole, a set-up
// containing itself, removal, and the prices read with the euro price less the stay fee.
#include <gtest/gtest.h>

#include "booking/hotel_prices.h"
#include "booking/hotel_service.h"
#include "booking/services_registry.h"
#include "dataset/dataset.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/gl/gl_currency.h"
#include "tests/booking/demo_hotel_fixture.h"

namespace zv {
namespace {

// Exercises storing, reading and removing price set-ups against a database, with real rows behind
// every check. Each test builds set-ups in memory with Single(), hands them to the service, then
// reads them back through the service or counts table rows. Storing gives the object its record
// id, and later reads, links and removals go by that id. The demo installation already has set-ups
// of its own, so counts are taken beforehand and compared as differences. Dates are day numbers
// counted from 1 January 2026 through Day().
class HotelOptionSetups : public testing::DemoHotelTest {
protected:
  void SetUp() override {
    DemoHotelTest::SetUp();
    // Option() looks options up by name through the service, so both rows must be in the table
    // before a test asks for them.
    for (const char* name : {"Hádegisverður", "Kvöldverður"}) {
      _TTableEMResourceOptions t(db_.get());
      t.Open();
      t.Insert();
      t.FieldByNameZv("OptionName")->SetAsString(name);
      t.Post();
    }
  }
  // Compares the exact name and gives nullptr when no option has it, so a misspelt name reaches
  // AddOption as a null option.
  THotelroomOptionRef Option(const char* name) {
    const auto options = service_->GetRoomOptions();
    for (int i = 0; i < options->Count(); ++i)
      if (options->GetOption(i)->OptionName == name) return options->GetOption(i);
    return nullptr;
  }
  // Sets only the period and the item and is built without a database; the amounts appear on the
  // price the service reads back, as the stay fee of 600 does in ForeignPricesLessTheStayFee.
  static THotelRoomPriceRef Price(double from, double to, const char* item = "DBL-NOTT") {
    auto p = std::make_shared<THotelRoomPrice>();
    p->SetFromDate(from);
    p->SetToDate(to);
    p->SetItemCode(item);
    return p;
  }
  // Builds the set-up in memory only; it has no row until it is persisted. A null option name
  // gives a set-up without options, used for the plain room. The one price runs from Day(1) to
  // Day(100), and tests wanting a second period start it at Day(100), where the first ends.
  std::shared_ptr<THotelroomOptionSelectionPrice> Single(const char* description, const char* option, bool room) {
    auto s = std::make_shared<THotelroomOptionSelectionPrice>(db_.get());
    s->SetHotelId(hotel_);
    s->SetRoomTypeId("SGL");
    s->SetDescription(description);
    s->SetMaxGuests(2);
    s->SetIncludesRoomPrice(room);
    if (option != nullptr) s->AddOption(Option(option), false);
    s->AddPrice(Price(Day(1), Day(100)));
    return s;
  }
  // Counts every row of the table through a cursor of its own, the demo's rows included, so a
  // result means something only next to an earlier count.
  int Rows(const TzvTableClassInfo& cls) {
    std::unique_ptr<TzvTable> t = db_->Factory(&cls);
    t->Open();
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) ++n;
    return n;
  }
  // Dates are whole-day numbers, so days are simply added: Day(1) is 1 January 2026 and Day(100)
  // is 10 April 2026.
  static double Day(int d) { return EncodeDate(2026, 1, 1) + d - 1; }
};

TEST_F(HotelOptionSetups, StoredReadBackAndStoredAgainInPlace) {
  auto setup = Single("Með hádegisverði", "Hádegisverður", true);
  // The other item code tells the two prices apart after reading, which shows that they come back
  // in the order they were added.
  setup->AddPrice(Price(Day(100), Day(200), "SGL-NOTT"));
  service_->persistRoomOptionsSelection(*setup);
  const int32_t id = setup->GetRecordId();
  ASSERT_GT(id, 0);
  // Taken after the first store, so that the second store is measured alone: two prices replaced
  // by two, one option grown to two.
  const int prices = Rows(k_TTableEMHotelroomPricesClass), included = Rows(k_TTableEMIncludedRoomOptionsClass);

  auto read = service_->GetRoomOptionSelection(id, "", 0);
  EXPECT_EQ(read->GetDescription(), "Með hádegisverði");
  EXPECT_TRUE(read->ContainsOption("Hádegisverður"));
  ASSERT_EQ(read->GetPriceCount(), 2);
  EXPECT_EQ(read->GetPrices()->GetHotelroomPrice(1)->GetItemCode(), "SGL-NOTT");
  // Price() sets no currency; a price read back has the company's local one.
  EXPECT_EQ(read->GetPrices()->GetHotelroomPrice(0)->GetCurrencyCode(), LocalCurrency(*db_));
  EXPECT_FALSE(read->IsDirty());
  EXPECT_EQ(read->GetHotelId(), hotel_) << "the row's hotel, so the set-up stores again";

  read->SetDescription("Með hádegisverði og kvöldverði");
  read->AddOption(Option("Kvöldverður"), false);
  service_->persistRoomOptionsSelection(*read);
  // The same id shows that the existing row was updated; a second row would have brought a new id.
  EXPECT_EQ(read->GetRecordId(), id);
  EXPECT_EQ(Rows(k_TTableEMHotelroomPricesClass), prices) << "prices replaced, not added";
  EXPECT_EQ(Rows(k_TTableEMIncludedRoomOptionsClass), included + 1);
  const auto list = service_->GetRoomTypeOptionSelectionList(hotel_, "SGL", true, "", 0);
  ASSERT_TRUE(list->ContainsPrice(id));
  EXPECT_EQ(list->GetOptionsSelectionByRecordId(id)->GetNumberOfRoomOptions(), 2);

  // A set-up whose row went meanwhile is stored as a new one.
  {
    std::unique_ptr<TzvTable> t = db_->Factory(&k_TTableEMHotelroomOptionsSelectionClass);
    t->Open();
    // The row is deleted behind the service's back, so the object still carries the old id when it
    // is stored again.
    ASSERT_TRUE(t->Findkey({Variant(id)}));
    t->Delete();
  }
  EXPECT_THROW(service_->GetRoomOptionSelection(id, "", 0), EHotelServiceException);
  service_->persistRoomOptionsSelection(*read);
  EXPECT_NE(read->GetRecordId(), id);
  EXPECT_EQ(service_->GetRoomOptionSelection(read->GetRecordId(), "", 0)->GetPriceCount(), 2);
}

TEST_F(HotelOptionSetups, ACombinedSetUpOfTwo) {
  const int singles = service_->GetRoomTypeOptionSelectionList(hotel_, "SGL", true, "", 0)->Count();
  // This count takes in all room types of the hotel, while the other two are for SGL alone.
  const int demo = service_->GetRoomTypeOptionSelectionList(std::string("HOT1"), false)->Count();
  const int sgl = service_->GetRoomTypeOptionSelectionList(hotel_, "SGL", false, "", 0)->Count();
  const int links = Rows(k_TTableEMRoomOptionsLinksClass);
  auto breakfast = Single("Hádegisverður", "Hádegisverður", false);
  auto room = Single("Herbergi", nullptr, true);
  // The children go first because a link row holds the record ids of both sides, and an unstored
  // set-up has only -1.
  service_->persistRoomOptionsSelection(*breakfast);
  service_->persistRoomOptionsSelection(*room);
  TMultiHotelroomOptionSelectionPrice both(db_.get());
  both.SetHotelId(hotel_);
  both.SetRoomTypeId("SGL");
  both.SetDescription("Herbergi með hádegisverði");
  both.AddSelection(breakfast);
  both.AddSelection(room);
  // Passed as the base type, so the service has to recognise a combined set-up from the object
  // itself, not from the type of the argument.
  service_->persistRoomOptionsSelection(static_cast<THotelroomOptionSelectionPrice&>(both));
  ASSERT_GT(both.GetRecordId(), 0);

  auto read = service_->GetRoomOptionSelection(both.GetRecordId(), "", 0);
  auto* multi = AsMulti(read.get());
  ASSERT_NE(multi, nullptr) << "stored as a combined set-up";
  EXPECT_TRUE(read->GetIncludesRoomPrice()) << "a child includes the room";
  ASSERT_EQ(multi->GetChildSelectionCount(), 2);
  EXPECT_EQ(multi->GetChildSelection(0)->GetDescription(), "Hádegisverður") << "in link order";
  // No option was added to the combined set-up itself; the answer comes from its breakfast child.
  EXPECT_TRUE(read->ContainsOption("Hádegisverður"));
  EXPECT_FALSE(read->IsDirty());

  // Three set-ups were stored but the count rises by two: with true the combined one is left out,
  // with false, as in the next list, it is counted.
  EXPECT_EQ(service_->GetRoomTypeOptionSelectionList(hotel_, "SGL", true, "", 0)->Count(), singles + 2);
  const auto all = service_->GetRoomTypeOptionSelectionList(std::string("HOT1"), false);
  ASSERT_EQ(all->Count(), demo + 3) << "with the demo's set-ups of both types";
  EXPECT_TRUE(all->GetOptionsSelectionByRecordId(both.GetRecordId())->IsDirty()) << "the loader's setter ran last";
  EXPECT_FALSE(all->GetOptionsSelectionByRecordId(room->GetRecordId())->IsDirty());

  // Removed: the combined one and its links; a booked one stays.
  service_->removeRoomOptionsSelection(both);
  // Three were added and one removed. The two children outlive the combined set-up that held them.
  EXPECT_EQ(service_->GetRoomTypeOptionSelectionList(hotel_, "SGL", false, "", 0)->Count(), sgl + 2);
  EXPECT_EQ(Rows(k_TTableEMRoomOptionsLinksClass), links);
  {
    std::unique_ptr<TzvTable> t = db_->Factory(&k_TTableEMResourceBookingClass);
    t->Open();
    t->First();
    ASSERT_FALSE(t->Eof());
    t->Edit();
    // Any booking will do, so the first row is pointed at the room set-up to make it count as
    // used.
    t->FieldByNameZv("PriceRecId")->SetAsInteger(room->GetRecordId());
    t->Post();
  }
  try {
    service_->removeRoomOptionsSelection(*room);
    // Reached only if the removal did not throw; without it a missing refusal would pass
    // unnoticed.
    ADD_FAILURE() << "a booked set-up was removed";
  } catch (const EHotelServiceException& e) {
    EXPECT_STREQ(e.what(), "Það er ekki hægt að eyða verði sem hefur verið notað í bókun");
  }
  EXPECT_NO_THROW(service_->GetRoomOptionSelection(room->GetRecordId(), "", 0));
}

// A store that fails half way (here the second price's write) leaves the stored set-up as it was:
// its description, its options, its prices.
TEST_F(HotelOptionSetups, AFailedStoreChangesNothing) {
  const int before = service_->GetRoomTypeOptionSelectionList(hotel_, "SGL", false, "", 0)->Count();
  auto setup = Single("Með hádegisverði", "Hádegisverður", true);
  setup->AddPrice(Price(Day(100), Day(200)));
  service_->persistRoomOptionsSelection(*setup);
  const int32_t id = setup->GetRecordId();
  setup->SetDescription("Breytt");
  setup->AddOption(Option("Kvöldverður"), false);
  int posts = 0;
  // The hook has to sit on the service's own cursor, the one the store writes through; a table
  // made by Factory would be a different object and its hook would not run.
  TzvTable& prices = service_->Table(THotelServiceImpl::TCursor::HotelroomPrice);
  prices.BeforePost = [&](TDataSet&) {
    // Failing on the second write means the first price has already been posted, so the store must
    // undo finished work and not merely stop early.
    if (++posts == 2) throw Exception("the disk is full");
  };
  EXPECT_THROW(service_->persistRoomOptionsSelection(*setup), Exception);
  // The hook refers to the local counter, while the service belongs to the fixture and outlives
  // this test body, so it must not stay behind.
  prices.BeforePost = nullptr;
  auto read = service_->GetRoomOptionSelection(id, "", 0);
  EXPECT_EQ(read->GetDescription(), "Með hádegisverði");
  EXPECT_EQ(read->GetPriceCount(), 2);
  // The object in memory has two options by now; the stored set-up still has the one from the
  // first store.
  EXPECT_EQ(read->GetNumberOfRoomOptions(), 1);
  EXPECT_EQ(setup->GetRecordId(), id);

  // A new one failing so keeps its -1.
  auto fresh = Single("Nýtt", nullptr, true);
  fresh->AddPrice(Price(Day(100), Day(200)));
  // The counter stands at 2 after the first failure. Without the reset the next write would make
  // it 3 and the hook would never throw.
  posts = 0;
  prices.BeforePost = [&](TDataSet&) {
    if (++posts == 2) throw Exception("the disk is full");
  };
  EXPECT_THROW(service_->persistRoomOptionsSelection(*fresh), Exception);
  prices.BeforePost = nullptr;
  EXPECT_EQ(fresh->GetRecordId(), -1);
  // Only the first set-up adds to the count; the failed new one leaves no row.
  EXPECT_EQ(service_->GetRoomTypeOptionSelectionList(hotel_, "SGL", false, "", 0)->Count(), before + 1);
}

// Two combined set-ups each holding the other: reading either is refused, not followed for ever.
TEST_F(HotelOptionSetups, ASetUpContainingItselfIsRefused) {
  TMultiHotelroomOptionSelectionPrice a(db_.get()), b(db_.get());
  for (auto* m : {&a, &b}) {
    m->SetHotelId(hotel_);
    m->SetRoomTypeId("SGL");
    m->SetDescription(m == &a ? "A" : "B");
    // Both are stored without children first, since each link needs the ids of the two.
    service_->persistRoomOptionsSelection(*m);
  }
  _TTableEMRoomOptionsLinks links(db_.get());
  links.Open();
  // The links are written straight to the table, one from a to b and one from b to a, which closes
  // the circle.
  for (const auto& [from, to] : {std::pair{a.GetRecordId(), b.GetRecordId()}, std::pair{b.GetRecordId(), a.GetRecordId()}}) {
    links.Insert();
    links.FieldByNameZv("HotelroomOptionsSelectionRecId")->SetAsInteger(from);
    links.FieldByNameZv("SelectionDetailRecId")->SetAsInteger(to);
    links.Post();
  }
  try {
    service_->GetRoomOptionSelection(a.GetRecordId(), "", 0);
    ADD_FAILURE() << "read";
  } catch (const EHotelServiceException& e) {
    // Reading goes from a to b and back to a, and the message names a.
    EXPECT_EQ(std::string(e.what()), "Verðuppsetning " + std::to_string(a.GetRecordId()) + " inniheldur sjálfa sig");
  }
  // One such circle is enough to make the whole list of the room type fail, not only the set-ups
  // in it.
  EXPECT_THROW(service_->GetRoomTypeOptionSelectionList(hotel_, "SGL", false, "", 0), EHotelServiceException);
}

// The euro price of the room item less the stay fee in euros, unless the company's setting keeps
// the fee out of foreign prices; the stay fee from the fee item.
TEST_F(HotelOptionSetups, ForeignPricesLessTheStayFee) {
  auto setup = Single("Herbergi", nullptr, true);
  setup->SetRoomTypeId("DBL");
  service_->persistRoomOptionsSelection(*setup);
  const double fee = ConvertCurrencySell(*db_, 600, LocalCurrency(*db_), "EUR");
  double full = 0;
  // The order matters: the round with 1 works out the full price by adding the fee back, and the
  // round with 0 compares its own price with that.
  for (int setting : {1, 0}) {
    // Set before the read, because the euro price is worked out while the set-up is being read.
    db_->SetGeCtrlNumber(20482, setting);
    auto read = service_->GetRoomOptionSelection(setup->GetRecordId(), "", 0);
    const THotelRoomPrice& p = *read->GetPrices()->GetHotelroomPrice(0);
    EXPECT_DOUBLE_EQ(p.GetHotelStayFeeWithTax(), 600);
    ASSERT_EQ(p.CurrencyPriceCount(), 1);
    EXPECT_EQ(p.GetCurrencyPrice(0).CurrencyCode, "EUR");
    if (setting == 1)
      full = p.GetCurrencyPrice(0).Price1WithTax + fee;
    else
      EXPECT_NEAR(p.GetCurrencyPrice(0).Price1WithTax, full, 1e-9);
  }
  // With a fee of zero both rounds would give the same price and the comparison above would prove
  // nothing.
  EXPECT_GT(fee, 0);
  EXPECT_GT(full, 150) << "the euro price with tax";
}

}  // namespace
}  // namespace zv
