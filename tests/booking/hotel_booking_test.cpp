// The head of a hotel booking: its length limits, the rules of Validate in their order (a card
// number named by its last four digits only), and its totals.
#include "booking/hotel_booking.h"

#include <gtest/gtest.h>

#include <climits>

#include "booking/hotel_guests.h"
#include "booking/invoice_service.h"
#include "engine/table_ids.h"
#include "foundation/user_texts.h"
#include "tests/booking/hotel_booking_fixture.h"

namespace zv::testing {
namespace {

// Checks a hotel booking's head against an in-memory model of one valid booking and a few seeded
// lookup rows. Each test starts from a bare head or from Valid(), changes what it is about, and
// compares the message raised or the amount returned. SetUp must run the base fixture first,
// because the rows go into the database it provides. The rooms' prices and guest places come from
// a price set-up reserved on the one room booking, so both the guest rule and the totals depend on
// the figures chosen in Valid().
class HotelBookingHead : public HotelBookingTest {
protected:
  void SetUp() override {
    HotelBookingTest::SetUp();
    // The rules look these rows up: VISA and C1 have to exist for the passing cases, while AMEX
    // and C9 are left out on purpose so that the refusals have something unknown to name.
    AddRow(IDTABLEGECARDTYPES, {{"CardTypeShortName", std::string("VISA")}, {"CardTypeName", std::string("Visa")}});
    AddRow(IDTABLEARCUSTOMERS, {{"Number", std::string("C1")}, {"Name", std::string("Jón")}, {"RecType", 0}});
  }
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    // Insert opens the new row before its fields are set and Post writes it, so the assignments
    // have to stay between the two.
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  // A head that passes every rule: hotel HOT1, two nights, paid on check-out, no card.
  std::unique_ptr<THotelBooking> Valid() {
    // Every case relies on this head raising nothing; a rule added to Validate that it breaks
    // would show first in the "valid" case.
    auto h = std::make_unique<THotelBooking>();
    h->SetHotelNumber("HOT1");
    h->BookingName = "Hópur";
    h->FromDate = Mar(1, 14);
    h->ToDate = Mar(3, 11);
    h->PaymentType = _cbEMHptPayOnCheckout;
    auto rooms = std::make_unique<THotelRoomBookings>(fake_.get());
    THotelRoomBooking& b = rooms->Add(RoomBooking("DBL", Mar(1), Mar(3)));
    // One room under a set-up for 2 guests gives 2 places. Its nightly prices are 10000 and, at
    // the second level, 8000, valid from 1 to 9 March and so covering both nights.
    Reserve(b, PriceSetUp(7, "DBL", {RoomPrice(Mar(1), Mar(9), 10000, 8000)}, 2), 1);
    h->SetRoomBookings(std::move(rooms));
    return h;
  }
  // The tests pass the result straight to AddGuest and do not delete it themselves. With number
  // and country left empty, the guest rules on debtor and country raise nothing, as the case of a
  // 45-character name shows.
  static THotelGuest* Guest(const std::string& name, const std::string& number = "",
                            const std::string& country = "") {
    return new THotelGuest(THotelGuestValues{.FullName = name, .CountryCode = country, .Number = number,
        .BookingNumber = "H100"});
  }
};

TEST_F(HotelBookingHead, LengthLimits) {
  THotelBooking h;
  h.SetBookingNumber("1234567890");
  // The eleventh character is refused with this exact text, and the next line shows that the
  // refused call left the ten-character number in place.
  EXPECT_EQ(zvFormatString("Of langt bókunarnúmer", {}, 3029652), RaisedMessage([&] { h.SetBookingNumber("12345678901"); }));
  EXPECT_EQ("1234567890", h.BookingNumber());
  struct Limit {
    // A pointer to member lets one loop call setters that share this signature. The text number
    // only labels a failing case; the refusal's wording is not compared.
    void (THotelBooking::*set)(const std::string&);
    size_t longest;
    int textNumber;
  };
  const Limit limits[] = {
      {&THotelBooking::SetCardExpireMonth, 4, 3029653},  {&THotelBooking::SetCardNumber, 22, 3029654},
      {&THotelBooking::SetCardType, 22, 3029655},        {&THotelBooking::SetCustomerNumber, 12, 3029656},
      {&THotelBooking::SetDescription, 80, 3029657},     {&THotelBooking::SetEmailAddress, 100, 3029658},
      {&THotelBooking::SetHotelNumber, 10, 3029660},     {&THotelBooking::SetPhoneNumber, 20, 3029661},
      {&THotelBooking::SetTravelAgentBookingId, 33, 3029662},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.textNumber);
    // Characters count, not bytes.
    EXPECT_EQ("", RaisedMessage([&] { (h.*l.set)(std::string(l.longest - 1, 'x') + "á"); }));
    // One character over the limit must raise something. For a limit of 4, "xxxá" passes above
    // although it takes five bytes in UTF-8, while "xxxxx" is refused here.
    EXPECT_NE("", RaisedMessage([&] { (h.*l.set)(std::string(l.longest + 1, 'x')); }));
  }
  // The loop offered the card number 22 characters and then 23; the head still holds the 22, so a
  // refused setter changes nothing.
  EXPECT_EQ(std::string(21, 'x') + "á", h.CardNumber()) << "the old value stays";
}

TEST_F(HotelBookingHead, ValidateRulesInTheirOrder) {
  struct Rule {
    const char* name;
    std::function<void(THotelBooking&)> change;
    std::string message;  // "" passes
  };
  const std::string company = db_->GetCompany();
  // The expiry refusals share this wording, and each expected message passes its own text number.
  const std::string bad = "óleyfilegur gildistími";
  auto card = [](const char* number, const char* expiry) {
    // Captures by value because the returned function outlives this call; the pointers stay valid
    // as the callers pass string literals.
    return [=](THotelBooking& h) {
      h.SetCardType("VISA");
      // The good and the bad number differ in the last digit only: 4111111111111111 has a Luhn sum
      // of 30, a multiple of ten, and 4111111111111112 one of 31.
      h.SetCardNumber(number);
      h.SetCardExpireMonth(expiry);
    };
  };
  // The masked number is counted in characters: the last four of "123Þ459" are "Þ459", five bytes
  // in UTF-8, so a cut by bytes would split the Þ. Expiries of three and four digits can pass, as
  // 112 and 0125 do.
  const Rule rules[] = {
      {"valid", [](THotelBooking&) {}, ""},
      {"no hotel", [](THotelBooking& h) { h.SetHotelNumber(""); }, zvFormatString("Hótelnúmer má ekki vera tómt", {}, 3029663)},
      {"unknown hotel", [](THotelBooking& h) { h.SetHotelNumber("HOT9"); },
       zvFormatString("Hótelnúmer '%s' er ekki til í fyrirtæki '%s'", {"HOT9", company}, 3029664)},
      {"blank name", [](THotelBooking& h) { h.BookingName = "  "; }, zvFormatString("Bókunarheiti má ekki vera tómt", {}, 3029665)},
      {"leaving on arrival", [](THotelBooking& h) { h.ToDate = h.FromDate; },
       zvFormatString("Útskráningardagur verður að vera á eftir innskráningardegi", {}, 3029666)},
      {"unconfirmed, deadline on arrival",
       [](THotelBooking& h) {
         h.ConfirmationStatus = _cbEMBookingConfirmationStatusUnconfirmed;
         // A deadline equal to the arrival is already too late, which pins the edge of the rule.
         h.ConfirmationDeadline = h.FromDate;
       },
       zvFormatString("Lokastaðfestingarfrestur verður að vera á undan komudegi", {}, 3029667)},
      {"confirmed, any deadline",
       [](THotelBooking& h) {
         h.ConfirmationStatus = _cbEMBookingConfirmationStatusConfirmed;
         // Nine days after departure would break the deadline rule, so passing shows that it
         // applies to unconfirmed bookings only.
         h.ConfirmationDeadline = h.ToDate + 9;
       },
       ""},
      {"unknown debtor", [](THotelBooking& h) { h.SetCustomerNumber("C9"); },
       zvFormatString("Skuldunautur '%s' er ekki til í fyrirtæki '%s'", {"C9", company}, 3029668)},
      {"prepaid without extras invoice", [](THotelBooking& h) { h.PaymentType = _cbEMHptPrepaied; },
       zvFormatString("Það þarf að velja sér reikning fyrir aukakostnaði ef greiðslutegund er fyrirframgreitt", {}, 3029669)},
      {"prepaid with extras invoice",
       [](THotelBooking& h) {
         h.PaymentType = _cbEMHptPrepaied;
         h.SeperateExtrasInvoice = true;
       },
       ""},
      {"on check-in", [](THotelBooking& h) { h.PaymentType = _cbEMHptPayOnCheckin; },
       zvFormatString("Það þarf að velja sér reikning fyrir aukakostnaði ef greiðslutegund er greiða við innskráningu", {},
                      3029670)},
      {"on the customer's bill without customer", [](THotelBooking& h) { h.PaymentType = _cbEMHptPutOnCustomerBill; },
       zvFormatString("Það þarf að setja inn númer skuldunauts ef greiðslutegund er setja á reikning viðskiptamanns", {},
                      3029671)},
      {"on the customer's bill", [](THotelBooking& h) {
         h.PaymentType = _cbEMHptPutOnCustomerBill;
         h.SetCustomerNumber("C1");
       }, ""},
      {"voucher", [](THotelBooking& h) { h.PaymentType = _cbEMHptPayWithVoucher; },
       zvFormatString("Það þarf að velja sér reikning fyrir aukakostnaði ef greiðslutegund er greitt með staðfestingu ( "
                      "voucher )",
                      {}, 3029673)},
      {"no card type: no card rules", [](THotelBooking& h) {
         // Both values would be poor card data, yet they pass because an empty card type skips the
         // card checks.
         h.SetCardNumber("1234");
         h.SetCardExpireMonth("99");
       }, ""},
      {"unknown card type", [](THotelBooking& h) { h.SetCardType("AMEX"); },
       zvFormatString("Kortategund '%s' er ekki til í fyrirtæki '%s'", {"AMEX", company}, 3029675)},
      {"bad card number: its last four digits", card("4111111111111112", "0125"),
       zvFormatString("%s er ekki gilt kortanúmer ", {"****1112"}, 3025362)},
      {"a card number with a letter: its last four letters whole", card("123Þ459", "0125"),
       zvFormatString("%s er ekki gilt kortanúmer ", {"****Þ459"}, 3025362)},
      {"expiry 112", card("4111111111111111", "112"), ""},
      {"expiry 0125", card("4111111111111111", "0125"), ""},
      {"expiry 012", card("4111111111111111", "012"), zvFormatString(bad, {}, 3029677)},
      {"expiry 1325", card("4111111111111111", "1325"), zvFormatString(bad, {}, 3029682)},
      {"expiry 0025", card("4111111111111111", "0025"), zvFormatString(bad, {}, 3029681)},
      {"expiry 12", card("4111111111111111", "12"), zvFormatString(bad, {}, 3029676)},
      {"expiry 2125", card("4111111111111111", "2125"), zvFormatString(bad, {}, 3029680)},
      {"expiry 1a5", card("4111111111111111", "1a5"), zvFormatString(bad, {}, 3029678)},
      {"more guests than beds",
       [](THotelBooking& h) {
         // Three named guests against the 2 places of Valid()'s single room; the names are valid,
         // so the guest count is what fails.
         for (const char* n : {"A", "B", "C"}) h.GuestList().AddGuest(Guest(n));
       },
       zvFormatString("Fjöldi gesta er meiri enn hámarksfjöldi gesta miðað við bókuð herbergi", {}, 3029685)},
      {"a guest without a name", [](THotelBooking& h) { h.GuestList().AddGuest(Guest(" ")); },
       zvFormatString("Heiti gests verður að vera útfyllt", {}, 3029686)},
      {"a name of 45 characters", [](THotelBooking& h) { h.GuestList().AddGuest(Guest(std::string(44, 'x') + "ð")); }, ""},
      {"a name of 46 characters", [](THotelBooking& h) { h.GuestList().AddGuest(Guest(std::string(46, 'x'))); },
       zvFormatString("Of langt heiti gests '%s'", {std::string(46, 'x')}, 3029687)},
      {"a guest who is a debtor", [](THotelBooking& h) { h.GuestList().AddGuest(Guest("Jón", "C1")); }, ""},
      {"a guest of an unknown debtor", [](THotelBooking& h) { h.GuestList().AddGuest(Guest("Jón", "C9")); },
       zvFormatString("Skuldunautur '%s' er ekki til í fyrirtæki '%s'", {"C9", company}, 3029688)},
      {"a guest of an unknown country", [](THotelBooking& h) { h.GuestList().AddGuest(Guest("Jón", "", "QQ")); },
       zvFormatString("Landið '%s' er ekki skráð í zv", {"QQ"}, 3029689)},
  };
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.name);
    // A fresh head for each rule keeps one case's change from raising the next one's message.
    auto h = Valid();
    // Runs outside RaisedMessage, so an exception from a setter fails the test instead of passing
    // for Validate's answer. Values in the table must therefore fit the setters' length limits.
    r.change(*h);
    EXPECT_EQ(r.message, RaisedMessage([&] { h->Validate(*db_); }));
  }
}

// A set-up taking any number of guests (the most a count holds) on two rooms takes every guest
// list: the rooms' guest limit stays the most a count holds, where it ran past 32 bits.
TEST_F(HotelBookingHead, ASetUpForAnyNumberOfGuestsTakesEveryGuestList) {
  auto h = Valid();
  // Two rooms at 2,147,483,647 guests each make 4,294,967,294, more than a 32-bit count holds; a
  // wrapped sum could fall below the three guests added next.
  Reserve(h->RoomBookings()->GetBooking(0), PriceSetUp(8, "DBL", {RoomPrice(Mar(1), Mar(9), 9000)}, INT32_MAX), 2);
  for (const char* n : {"A", "B", "C"}) h->GuestList().AddGuest(Guest(n));
  EXPECT_EQ(RaisedMessage([&] { h->Validate(*db_); }), "");
  EXPECT_EQ(h->RoomBookings()->GetMaxGuestCount(), INT32_MAX);
}

TEST_F(HotelBookingHead, Totals) {
  auto h = Valid();  // one room, two nights at 10000 (level 2: 8000)
  h->CurrencyCode = "ISK";
  h->Exchange = 1;
  h->Discount = 10;
  // Two nights at 10000 make 20000, less the head's 10 percent.
  EXPECT_DOUBLE_EQ(18000, h->GetTotalRoomPriceWithTax(true)) << "no sale lines: the rooms";
  // The second price level takes 8000 a night: 16000 less 10 percent is 14400.
  h->CustomerPriceGroup = _cbPrice2;
  EXPECT_DOUBLE_EQ(14400, h->GetTotalRoomPriceWithTax(false));
  h->ExtraCostList().AddExtraCost(new TExtraCost("7002", "Gistináttaskattur", 2, 300, 300, kEMInputSaleLine));
  h->ExtraCostList().AddExtraCost(new TExtraCost("9000", "Morgunverður", 2, 2000, 2500, kEMInputSaleLine));
  // Marks the 2 x 300 line as part of the price, which separates the totals below: the extra cost
  // total leaves it out and gives 2 x 2500 = 5000, while the sale lines total with false as its
  // second argument gives this line's 600 alone.
  h->ExtraCostList().GetExtraCost(0).IncludedInPrice = true;
  // With sale lines present, true now sums them, 600 + 5000, without the head's discount; the call
  // with a currency on the next line still gives the rooms' 14400.
  EXPECT_DOUBLE_EQ(5600, h->GetTotalRoomPriceWithTax(true));
  EXPECT_DOUBLE_EQ(14400, h->GetTotalRoomPriceWithTax("ISK", 1));
  EXPECT_DOUBLE_EQ(5000, h->GetTotalExtraCostWithTax("EUR"));
  EXPECT_DOUBLE_EQ(600, h->GetBookingSaleLinesTotal(true, false));
  EXPECT_EQ(1, h->GetNumberOfRequestedRooms());
  h->RoomBookings()->GetBooking(0).ChannelManagerBookId = "Ab1";
  EXPECT_NE(nullptr, h->GetRoomBookingByChannelManagerBookId("Ab1"));
  // The lookup is case-sensitive and answers null when nothing matches.
  EXPECT_EQ(nullptr, h->GetRoomBookingByChannelManagerBookId("AB1"));
}

// A line of a local booking discounted by an amount only bills that amount's share of its local
// amount, as its invoice does: 10,000 less 1,000 is 9,000, whatever foreign price the line carries
// (the head took the share of the foreign price: 8,750 against 8,000, 10,000 against none).
TEST_F(HotelBookingHead, ALocalLinesAmountDiscountIsTakenAsItsInvoiceBillsIt) {
  for (const double foreignPrice : {8000.0, 0.0, 10000.0}) {
    SCOPED_TRACE(foreignPrice);
    auto h = Valid();
    h->CurrencyCode = "ISK";
    h->Exchange = 1;
    auto* line = new TExtraCost("9000", "Morgunverður", 2, 4032.26, 5000, kEMInputSaleLine);
    // The field holds a price per unit and the quantity is 2, so a line total of 8000 is stored as
    // 4000.
    line->ItemPriceForeignWithTax = foreignPrice / 2;
    line->ItemDiscountWithTax = 1000;
    h->ExtraCostList().AddExtraCost(line);
    EXPECT_DOUBLE_EQ(9000, h->GetBookingSaleLinesTotal(true, true));
    // The invoice's own calculation gives 1000 of 2 x 5000, 10 percent, for each foreign price,
    // which matches the 9000 the head returns.
    EXPECT_DOUBLE_EQ(10, BilledDiscountPercent(false, 2, 5000, foreignPrice / 2, 0, 1000));
  }
}

}  // namespace
}  // namespace zv::testing
