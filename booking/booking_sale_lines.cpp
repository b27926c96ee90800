// The first step of billing events, courses and conferences: the invoice service prices a
// booking's resource-group bookings and a course's participants and writes them as sale lines
// included in the booking's price, which the booking invoices bill later.
#include <map>
#include <utility>

#include "booking/billing_tables.h"
#include "booking/booking_holds.h"
#include "booking/invoice_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/other_user_refusals.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/integer_list.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_periods.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resource_prices.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/crm_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/in/item_price_info.h"
#include "tables/in/item_queries.h"
#include "tables/in/purchase_queries.h"

namespace zv {

using namespace rbrow;

namespace {

// Courses use a fixed price index. Resource bookings use their price group plus one, so price
// group 0 reads the same price as a course.
constexpr int32_t kCoursePriceIndex = 1;
// The type decides which discount field CreateBookingSaleLines fills; a line with another type
// gets neither.
constexpr int32_t kDiscountPercent = 0, kDiscountAmountWithTax = 1;
// Participants passed over: BookingStatus 1 to 4 (cancelled, waiting and the like) are not billed.
constexpr int32_t kFirstUnbilledStatus = 1, kLastUnbilledStatus = 4;

std::string Trimmed(const std::string& text) { return _BOff_(text, ' '); }
// Short date without the time, for the periods in the messages.
std::string BookingSaleLinesDateText(double v) { return FormatDateTime("ddddd", v); }

_TTableINItems& Items(TzvDefaultDatabase& db) {
  // The item lookups place this shared table, so its prices are valid only after a successful
  // ItemCodeExists and until the next lookup of another item. Callers copy what they need.
  return static_cast<_TTableINItems&>(db.SharedTable(&k_TTableINItemsClass));
}

// A new line of the group with what every priced line shares.
TInvoiceLineListItem& NewLine(TInvoiceLineAbstractList& group) {
  // The list takes ownership before the line is filled. The reference stays good after the move
  // because the object itself does not move, and it must not be used once the list is gone.
  auto line = std::make_unique<TInvoiceLineListItem>();
  TInvoiceLineListItem& raw = *line;
  group.Add(std::move(line));
  return raw;
}

// The item's name in the line's currency: the second name for a foreign one, when it has one.
std::string ItemTextFor(TzvDefaultDatabase& db, const std::string& item, const std::string& currency) {
  // A blank second name falls back to the ordinary one, so a line in a foreign currency is not
  // left without a text.
  if (IsForeignCurrency(db, currency)) {
    const std::string second = ItemCodeName2(db, item);
    if (!Trimmed(second).empty()) return second;
  }
  return ItemCodeName(db, item);
}

// Why a resource booking row cannot be priced for its period: the periods its group has a price
// setup for (pricesText), or that it has none.
std::string PriceSetupRefusal(TzvDefaultDatabase& db, int32_t rowId, const std::string& groupText, double from,
                              double to, const std::string& pricesText) {
  // Builds the text only; the caller throws it. A non-empty pricesText means that the group has
  // prices for other periods, and these are listed for the user; otherwise the message says that
  // no setup was found.
  const std::string shown = EMResourceBookingDescription(db, rowId);
  if (!pricesText.empty())
    return zvFormatString("Verðuppsetning fyrir bókun %s - %s, tímabil %s - %s er ekki rétt.%s",
                          {shown, groupText, BookingSaleLinesDateText(from), BookingSaleLinesDateText(to),
                           std::string("\n")},
                          3034424) +
           zvFormatString("Einungis er til verðuppsetning fyrir tímabil: %s%s%s",
                          {std::string("\n"), pricesText, std::string("\n")}, 3033687) +
           zvFormatString("Sjá undir uppsetningu á forðaflokkum.", {}, 3033688);
  return zvFormatString("Fann enga verðuppsetningu fyrir bókun %s - %s, tímabil %s - %s%s",
                        {shown, groupText, BookingSaleLinesDateText(from), BookingSaleLinesDateText(to),
                         std::string("\n")},
                        3033684) +
         zvFormatString("Sjá undir uppsetningu á forðaflokkum.", {}, 3033686);
}

}  // namespace

TEMInvoiceServiceTableImpl::TBillingTables& TEMInvoiceServiceTableImpl::Billing() {
  // The billing tables are made once and shared by all steps of the service. Their indexes, ranges
  // and positions are therefore shared too, which is why the methods here change them through a
  // TzvTableState.
  if (!fBilling) fBilling = std::make_shared<TBillingTables>(fDb);
  return *fBilling;
}


_TTableEMBookingSaleLines& TEMInvoiceServiceTableImpl::TBillingTables::SaleLines() {
  if (!fSaleLines) {
    fSaleLines = std::make_unique<_TTableEMBookingSaleLines>(&fDb);
    // The lines are written as priced here: the item's own prices must not replace them.
    fSaleLines->SkipDoFieldChange = true;
  }
  // Creation and opening are separate, so a table closed in between is opened again with the
  // setting above still in force.
  if (!fSaleLines->Active()) fSaleLines->Open();
  return *fSaleLines;
}

_TTableEMParticipants& TEMInvoiceServiceTableImpl::TBillingTables::Participants() {
  // The two person settings are made together with the object, before its first opening, so no row
  // is read without them.
  if (!fParticipants) {
    fParticipants = std::make_unique<_TTableEMParticipants>(&fDb);
    // Read only: looking a person up must not make a customer of him.
    fParticipants->ParticipantPerson().CreateIfNotExist = false;
    fParticipants->PayerPerson().CreateIfNotExist = false;
  }
  if (!fParticipants->Active()) fParticipants->Open();
  return *fParticipants;
}

_TTableEMResourceBooking& TEMInvoiceServiceTableImpl::TBillingTables::ResourceBookings() {
  if (!fResourceBookings) fResourceBookings = std::make_unique<_TTableEMResourceBooking>(&fDb);
  if (!fResourceBookings->Active()) fResourceBookings->Open();
  return *fResourceBookings;
}

_TTableEMResourceBookingPrices& TEMInvoiceServiceTableImpl::TBillingTables::ResourceBookingPrices() {
  // Unlike the participants, these rows may be written: CreateBookingInvoiceLines stores a default
  // item code in a price row that has none.
  if (!fResourceBookingPrices) fResourceBookingPrices = std::make_unique<_TTableEMResourceBookingPrices>(&fDb);
  if (!fResourceBookingPrices->Active()) fResourceBookingPrices->Open();
  return *fResourceBookingPrices;
}

// ---- resource bookings

std::unique_ptr<TIntegerList> TEMInvoiceServiceTableImpl::CreateBookingInvoiceLines(const std::string& bookingNumber) {
  // Prices the resource bookings of one booking and hands them to CreateBookingSaleLines. The
  // answer is null when the booking is not found; otherwise it holds the ids of the inserted
  // lines, which can be none. The lines are first collected in memory, so no sale line is written
  // before the whole booking has been priced.
  std::unique_ptr<TIntegerList> result;
  // The booking's customer, sales person and currency, and what is priced already, are read under
  // the booking's hold, in the write that writes the lines; the default item written into a price
  // row belongs to the same work: an error later takes it back with them.
  WriteHoldingBookings(fDb, {.Numbers = {bookingNumber}}, [&] {
    TzvTable& bookings = Table(TTable::Bookings);
    // The index is changed only when another one is active; the search below needs the one on the
    // booking number.
    if (bookings.IndexNumber() != kEMBookingByNumber) bookings.SetIndexNumber(kEMBookingByNumber);
    if (!bookings.Findkey({Variant(bookingNumber)})) return;

    const std::string customer = Trimmed(S(bookings, "ArCustNumber"));
    // A booking without a known customer cannot be billed, so this is refused before any pricing
    // is done.
    if (customer.empty()) throw Exception(zvFormatString("Skuldunautur ekki skráður á bókun", {}, 3033588));
    if (!CustomerExists(fDb, customer, false))
      throw Exception(zvFormatString("Skuldunauturinn %s er ekki til", {customer}, 3031114));

    TCustomerAbstractList list;
    const int32_t bookingId = I(bookings, "RecordId");
    // The owner's record id is part of the key that the resource bookings are read by, while the
    // booking itself holds only the owner's number.
    const int32_t owner = EMGetResourceGroupOwnerRecId(fDb, S(bookings, "MasterResourceGroupOwnerNumber"));
    list.BookingNumber = S(bookings, "BookingNumber");
    list.BookingRecID = bookingId;
    list.SetDateTimeFrom(D(bookings, "DateFrom"));
    list.SetDateTimeTo(D(bookings, "DateTo"));
    const std::string salesPerson = S(bookings, "SalesPerson");
    const std::string bookingCurrency = S(bookings, "CurrencyCode");
    const double bookingExchange = D(bookings, "Exchange");
    // Customer and sales person come from the booking, so all its lines go into this one group.
    TInvoiceLineAbstractList* group = list.GetCustomerByNumber(customer, salesPerson);
    if (group == nullptr) {
      auto made = std::make_unique<TInvoiceLineAbstractList>();
      made->SetNumber(customer);
      made->SetDescription(CustomerName(fDb, customer));
      made->SalesPerson = salesPerson;
      made->CustomerNumber = customer;
      group = made.get();
      list.Add(std::move(made));
    }
    _TTableEMResourceBooking& rows = Billing().ResourceBookings();
    TzvTableState state(rows);
    const std::vector<Variant> key{Variant(bookingNumber), Variant(owner), Variant(std::string())};
    // Both ends of the range are the same full key, so the loop sees exact matches only.
    state.Index(kEMResourceBookingsByBooking).Range(key, key);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const std::string groupId = S(rows, "GroupId");
      const int32_t rowOwner = I(rows, "ResourceOwnerRecId");
      const int32_t rowId = I(rows, "RecordId");
      const double from = D(rows, "DateFrom"), to = D(rows, "DateTo");
      // The lookup places the shared group table, and the description and the period flag are read
      // from it right after.
      EMResourceGroupExists(fDb, groupId, rowOwner, true);
      TzvTable& groups = fDb.SharedTable(IDTABLEEMRESOURCEGROUP);
      const std::string groupText = S(groups, "Description");
      const bool periodOnInvoice = B(groups, "DatePeriodOnInvoice");
      const int32_t count = I(rows, "NumberOfResourcesReserved");

      std::string pricesText;
      // Checked before the split between manual and computed prices, so a row with manual prices
      // also needs a price setup for its period. One refusal stops the whole booking.
      if (!IsResourceGroupPriceSetupOK(fDb, groupId, rowOwner, from, to, pricesText))
        throw Exception(PriceSetupRefusal(fDb, rowId, groupText, from, to, pricesText));

      // Fills what both ways of pricing share. It must run last on a line, because the description
      // is chosen from the item code and currency already set. Head id and record id become the
      // origin key that CreateBookingSaleLines uses to recognise lines priced earlier.
      auto finish = [&](TInvoiceLineListItem& line) {
        line.Origin = kEMSaleLineFromResourceBooking;
        line.SetHeadId(bookingId);
        line.SetRecordId(rowId);
        line.DiscountType = kDiscountPercent;
        line.SetDiscount(0);
        line.ResourceGroup = groupId;
        line.DatePeriodOnInvoice = periodOnInvoice;
        line.ItemDescription = ItemTextFor(fDb, line.ItemCode, line.CurrencyCode);
      };

      // Prices changed by hand are taken from the stored price rows as they are, without asking
      // the item or the price group.
      if (B(rows, "PriceManuallyChanged")) {
        double ratio = 0;
        // When no day ratio can be had, the plain length in days is used: from 45000 to 45002.5
        // gives 2.5.
        if (!GetEMResourceBookingDayRatio(fDb, from, to, groupId, rowOwner, ratio)) ratio = to - from;
        _TTableEMResourceBookingPrices& prices = Billing().ResourceBookingPrices();
        TzvTableState priceState(prices);
        priceState.Index(kEMResourceBookingPricesByResourceBooking).Range({Variant(rowId)}, {Variant(rowId)});
        for (prices.First(); !prices.Eof(); prices.Next()) {
          std::string item = S(prices, "ItemCode");
          // A price row without an item gets the default item of its group. The code is also
          // stored in the row, so later reads find it there.
          if (Trimmed(item).empty()) {
            item = GetEMResourceBookingDefaultPriceItemCode(fDb, groupId, rowOwner, from, to);
            if (!item.empty()) {
              prices.Edit();
              SetS(prices, "ItemCode", item);
              prices.Post();
            }
          }
          TInvoiceLineListItem& line = NewLine(*group);
          line.ItemCode = item;
          line.ItemPriceWithoutTax = D(prices, "PriceWithoutTax");
          line.ItemPriceWithTax = D(prices, "PriceWithTax");
          line.ItemPriceForeignWithoutTax = D(prices, "CurAmountWithoutTax");
          line.ItemPriceForeignWithTax = D(prices, "CurAmountWithTax");
          line.CostPriceWithoutTax = D(prices, "CostPriceWithoutTax");
          line.CostPriceWithTax = D(prices, "CostPriceWithTax");
          // The quantity is the number of reserved resources times the day ratio: 3 resources at
          // ratio 2.5 give 7.5.
          line.SetQuantity(count * ratio);
          line.SetDateTimeFrom(D(prices, "DateFrom"));
          line.SetDateTimeTo(D(prices, "DateTo"));
          line.CurrencyCode = S(prices, "CurrencyCode");
          line.Exchange = D(prices, "Exchange");
          finish(line);
        }
        // Ends the row here, so manual prices replace the computed ones and are not added to them.
        continue;
      }

      const int32_t priceGroup = I(rows, "PriceGroup");
      std::unique_ptr<TItemPriceInfo> info = GetEMResourceBookingDefaultPrices(
          fDb, groupId, rowOwner, from, to, count, bookingCurrency, priceGroup, false);
      // Without default prices the row adds no line and the run goes on with the next one.
      if (!info) continue;
      // Price groups count from 0 and the item's prices from 1, so price group 2 reads price 3.
      const int32_t priceIndex = priceGroup + 1;
      const bool local = IsLocalCurrency(fDb, bookingCurrency);
      for (int i = 0; i < info->ResourcePricesCount(); ++i) {
        const TzvEMResourcePrice& price = info->GetResourcePrice(i);
        const std::string item = price.ItemCode;
        // An item that does not exist is passed over without an error. The lookup also places the
        // shared item table that the prices below are read from.
        if (!ItemCodeExists(fDb, item, false)) continue;
        _TTableINItems& items = Items(fDb);
        TInvoiceLineListItem& line = NewLine(*group);
        line.ItemCode = item;
        line.ItemPriceWithoutTax = items.GetUnitPrice(priceIndex).AsFloat();
        line.ItemPriceWithTax = items.GetUnitPriceWithTax(priceIndex).AsFloat();
        line.CostPriceWithoutTax = D(items, "CostPrice");
        line.CostPriceWithTax = D(items, "CostPriceWTax");
        // In the local currency both pairs of amounts are the same, so readers of the foreign
        // fields find a price in them either way.
        if (local) {
          line.ItemPriceForeignWithoutTax = line.ItemPriceWithoutTax;
          line.ItemPriceForeignWithTax = line.ItemPriceWithTax;
        } else {
          // The item's own price in the booking's currency comes first. Only without one is the
          // local price with tax converted and rounded to the decimals of that currency.
          line.ItemPriceForeignWithTax =
              items.HasCurrencyPrice(bookingCurrency)
                  ? items.GetCurrencyUnitPriceWithTax(bookingCurrency, priceIndex)
                  : RoundNumber(ConvertCurrencySell(fDb, line.ItemPriceWithTax, LocalCurrency(fDb), bookingCurrency),
                                static_cast<int16_t>(CurrencyDecimals(fDb, bookingCurrency)));
          // The amount without tax is worked back from the amount with tax, using the item's sales
          // tax code and today's date, so it has to come after the assignment above.
          line.ItemPriceForeignWithoutTax =
              ItemUnitPrice(fDb, line.ItemPriceForeignWithTax, ItemSalesTaxCode(fDb, item), MachineDate());
        }
        // Resources times days of this price period: 2 resources for 3 days give 6. A booking that
        // spans several price periods gets one line for each, with its own dates.
        line.SetQuantity(count * price.NumberOfDays);
        line.SetDateTimeFrom(price.DateFrom);
        line.SetDateTimeTo(price.DateTo);
        line.CurrencyCode = bookingCurrency;
        line.Exchange = bookingExchange;
        finish(line);
      }
    }
    // Written while the booking is still held, so nobody else can bill it between the pricing and
    // the writing.
    result = CreateBookingSaleLines(list);
  });
  return result;
}

// ---- course participants

bool TEMInvoiceServiceTableImpl::CreateCourseInvoiceLines(const std::string& bookingNumber) {
  // Bills each participant of the course who has no sale line yet. The answer is false only when
  // the booking is not found; it is true even if no participant needed a line. The course text is
  // declared outside the try so that the error message can use it, and it stays empty if the error
  // comes before the course is read.
  std::string courseText;
  try {
    bool found = false;
    // The booking's course and item, and whether a participant has a line already, are read under
    // the booking's hold, in the write that writes the lines: two users billing one course at once
    // would otherwise both find no line and bill every participant twice.
    WriteHoldingBookings(fDb, {.Numbers = {bookingNumber}}, [&] {
      TzvTable& bookings = Table(TTable::Bookings);
      if (bookings.IndexNumber() != kEMBookingByNumber) bookings.SetIndexNumber(kEMBookingByNumber);
      // Leaving here keeps found at false, and the method answers that no booking was there.
      if (!bookings.Findkey({Variant(bookingNumber)})) return;
      found = true;
      const std::string course = S(bookings, "Courses");
      if (Trimmed(course).empty()) throw Exception(zvFormatString("Engin námskeiðstegund er skráð", {}, 3031112));
      EMCourseExists(fDb, course, true);
      TzvTable& courses = fDb.SharedTable(IDTABLEEMCOURSES);
      courseText = S(courses, "Description");
      const std::string item = S(courses, "ItemCode");
      // Unlike a resource price with an unknown item, which is passed over, a course without a
      // valid item is an error, since all its lines would use that item.
      if (!ItemCodeExists(fDb, item, false))
        throw Exception(zvFormatString("Vörunúmer \"%s\" á námskeiðinu %s er ekki til", {item, course}, 3031877));
      _TTableINItems& items = Items(fDb);
      // A course is priced in the local currency.
      const double priceWithTax = items.GetUnitPriceWithTax(kCoursePriceIndex).AsFloat();
      // Both prices are read once into locals before the participants are walked, so lookups made
      // in the loop cannot change them.
      const double price = items.GetUnitPrice(kCoursePriceIndex).AsFloat();
      const std::string itemText = ItemCodeName(fDb, item);

      TCustomerAbstractList list;
      const int32_t bookingId = I(bookings, "RecordId");
      list.BookingNumber = S(bookings, "BookingNumber");
      list.BookingRecID = bookingId;
      list.SetDateTimeFrom(D(bookings, "DateFrom"));
      list.SetDateTimeTo(D(bookings, "DateTo"));
      _TTableEMParticipants& people = Billing().Participants();
      _TTableEMBookingSaleLines& saleLines = Billing().SaleLines();
      TzvTableState state(people);
      state.Index(kEMParticipantsByBooking).Range({Variant(bookingId)}, {Variant(bookingId)});
      for (people.First(); !people.Eof(); people.Next()) {
        const int32_t status = I(people, "BookingStatus");
        // Status 1 to 4 is skipped with both ends included, so 0 and 5 are billed.
        if (status >= kFirstUnbilledStatus && status <= kLastUnbilledStatus) continue;
        const int32_t participantId = I(people, "RecordId");
        const int32_t head = I(people, "EventBookingRecordId");
        {
          // The state lives only in this block, so the sale line table has its former index back
          // before the rest of the loop runs.
          TzvTableState lineState(saleLines);
          lineState.Index(kEMSaleLinesByOrigin);
          // The key is the origin, head and line that CreateBookingSaleLines stores for a course
          // line, and the two must stay in step or participants would be billed twice. An existing
          // line counts whether it is invoiced or not, so running this again adds only new
          // participants.
          if (saleLines.Findkey({Variant(kEMSaleLineFromCourse), Variant(head), Variant(participantId)})) continue;
        }
        const std::string participantName = S(people, "ParticipantName");
        const std::string number = Trimmed(S(people, "Participants"));
        const int32_t personType = I(people, "ParticipantsType");
        std::string customer, customerName;
        // Finds the customer to bill: a separate payer or the participant himself. Paths that find
        // none leave the customer empty, and one check after the switch refuses them all.
        switch (I(people, "PayerType")) {
          // The payer's number must be filled in and belong to a customer; the participant's own
          // number plays no part.
          case kEMPayerCustomer: {
            customer = Trimmed(S(people, "PayerNumber"));
            if (customer.empty())
              throw Exception(zvFormatString("Enginn greiðandi skráður á þátttakanda %s", {participantName}, 3031113));
            if (!CustomerExists(fDb, customer, false))
              throw Exception(zvFormatString("Skuldunauturinn %s er ekki til", {customer}, 3031114));
            customerName = CustomerName(fDb, customer);
            break;
          }
          case kEMPayerParticipant: {
            if (number.empty()) throw Exception(zvFormatString("Númer þátttakanda er ekki skráð", {}, 3031115));
            // Customers and members go through the same customer check and differ only in the
            // message shown.
            if (personType == kEMPersonCustomer) {
              if (!CustomerExists(fDb, number, false))
                throw Exception(zvFormatString("Skuldunauturinn %s er ekki til", {number}, 3031117));
            } else if (personType == kEMPersonMember) {
              if (!CustomerExists(fDb, number, false))
                throw Exception(zvFormatString("Félagsmaðurinn %s er ekki til", {number}, 3031119));
            } else {
              // Another type of person has no customer account to bill here, so the customer stays
              // empty and the check below raises.
              break;
            }
            customer = number;
            customerName = EMParticipantName(fDb, number, personType);
            break;
          }
          default:
            break;
        }
        // Neither the payer nor the participant is a customer the line could be billed to.
        if (customer.empty())
          throw Exception(zvFormatString("Enginn skuldunautur fæst fyrir þátttakanda %s",
                                         {participantName.empty() ? number : participantName}, 0));

        // The sales person comes from the participant, not from the booking. Ten participants paid
        // by one customer but served by two sales persons therefore form two groups.
        const std::string salesPerson = S(people, "SalesPerson");
        TInvoiceLineAbstractList* group = list.GetCustomerByNumber(customer, salesPerson);
        if (group == nullptr) {
          auto made = std::make_unique<TInvoiceLineAbstractList>();
          made->SetNumber(customer);
          made->SetDescription(customerName);
          made->SalesPerson = salesPerson;
          made->CustomerNumber = customer;
          group = made.get();
          list.Add(std::move(made));
        }
        TInvoiceLineListItem& line = NewLine(*group);
        const std::string personName = number.empty() ? std::string() : EMParticipantName(fDb, number, personType);
        line.SetNumber(number);
        // The name from the person's own record is preferred; the name stored on the participant
        // fills in when there is no number or the record has no name.
        line.SetDescription(Trimmed(personName).empty() ? participantName : personName);
        line.ParticipantNumber = number;
        line.ParticipantName = participantName;
        // Head and participant id together make the origin key that the check at the top of the
        // loop searches by.
        line.SetHeadId(head);
        line.SetRecordId(participantId);
        line.SetDiscount(D(people, "Discount"));
        // The type travels with the amount, because it decides whether the discount is stored as a
        // percentage or as an amount with tax.
        line.DiscountType = I(people, "DiscountType");
        line.SetQuantity(1);
        line.ItemCode = item;
        line.ItemDescription = itemText;
        // The course has only local prices, so the foreign amounts repeat them and the exchange is
        // 1.
        line.ItemPriceWithTax = line.ItemPriceForeignWithTax = priceWithTax;
        line.ItemPriceWithoutTax = line.ItemPriceForeignWithoutTax = price;
        line.Exchange = 1.0;
        line.Origin = kEMSaleLineFromCourse;
        // Every line gets the dates of the whole booking, as a participant has no period of his
        // own here.
        line.SetDateTimeFrom(list.DateTimeFrom());
        line.SetDateTimeTo(list.DateTimeTo());
        line.DatePeriodOnInvoice = true;
      }
      // The ids of the new lines are not needed here; the caller only learns whether the booking
      // was found.
      CreateBookingSaleLines(list);
    });
    return found;
  } catch (const std::exception& e) {
    // Adds the booking number and course to the user's text. The exception has by then left the
    // hold and its write. This call has to throw, since no value is returned on this path.
    RaiseWithStatusOf(e, zvFormatString("%s.  Bókun %s - %s", {UserTextOf(e), bookingNumber, courseText}, 3031366));
  }
}

// ---- writing

std::unique_ptr<TIntegerList> TEMInvoiceServiceTableImpl::CreateBookingSaleLines(const TCustomerAbstractList& list) {
  // Writes the collected lines and answers the ids of the inserted ones only; a placeholder that
  // was completed had its id before and is not listed.
  auto inserted = std::make_unique<TIntegerList>();
  _TTableEMBookingSaleLines& lines = Billing().SaleLines();
  // What each resource booking gets, decided once before any of its lines is written: nothing
  // when a line of it is billed or priced already, else its placeholder line (0: none) is
  // completed by the first line and the others are inserted.
  struct TDecision {
    // The default, no skip and no placeholder, means that the lines are simply inserted. This is
    // what a resource booking without earlier sale lines gets.
    bool Skip = false;
    int32_t Placeholder = 0;
  };
  std::map<std::pair<int32_t, int32_t>, TDecision> decided;
  auto decide = [&](int32_t head, int32_t row) -> TDecision& {
    // The first call for a resource booking reads the table; later calls return the stored answer.
    // Reading again would find the line just written, take the booking for priced and drop its
    // remaining lines. The map keeps its entries in place, so the reference stays valid while
    // others are added.
    auto [at, fresh] = decided.try_emplace({head, row});
    if (!fresh) return at->second;
    TzvTableState state(lines);
    const std::vector<Variant> key{Variant(kEMSaleLineFromResourceBooking), Variant(head), Variant(row)};
    state.Index(kEMSaleLinesByOrigin).Range(key, key);
    for (lines.First(); !lines.Eof(); lines.Next()) {
      // One line that is invoiced or has an item code is enough to leave out the whole resource
      // booking, even if a placeholder was seen before it.
      if (I(lines, "InvoiceStatus") != kEMSaleLineNotInvoiced || !Trimmed(S(lines, "ItemCode")).empty()) {
        at->second = {true, 0};
        break;
      }
      // Only the first line without an item is remembered; others like it are left as they are.
      if (at->second.Placeholder == 0) at->second.Placeholder = I(lines, "RecordId");
    }
    return at->second;
  };

  RunInTransaction(&fDb, [&] {
    // Taken once, so all lines of one run carry the same time.
    const double added = LocalNow();
    for (int g = 0; g < list.Count(); ++g) {
      const auto* group = dynamic_cast<const TInvoiceLineAbstractList*>(list.GetItems(g));
      if (group == nullptr) continue;
      for (int i = 0; i < group->Count(); ++i) {
        const auto* line = dynamic_cast<const TInvoiceLineListItem*>(group->GetItems(i));
        if (line == nullptr) continue;
        bool editing = false;
        // Course lines need no decision here, as CreateCourseInvoiceLines has already left out
        // participants with a line.
        if (line->Origin == kEMSaleLineFromResourceBooking) {
          TDecision& decision = decide(line->HeadId(), line->RecordId());
          if (decision.Skip) continue;
          if (decision.Placeholder != 0) {
            // The service's own writer: the index is set by whoever needs another.
            lines.CancelRange();
            lines.SetIndexNumber(kEMSaleLinesById);
            // If the placeholder can no longer be found, the line is inserted instead.
            if (lines.Findkey({Variant(decision.Placeholder)})) {
              lines.Edit();
              editing = true;
            }
            // Cleared through the reference, so the placeholder is used once. With placeholder 70
            // and three priced lines, the first completes row 70, the other two are inserted, and
            // the answer holds two ids.
            decision.Placeholder = 0;
          }
        }
        if (!editing) lines.Insert();
        TzvTableState undo;
        // Cancels the open insert or edit when a field or the post raises, so that the shared
        // table is not left half written. KeepChanges ends this after the post.
        undo.OnExit([&] { if (lines.State() == dsInsert || lines.State() == dsEdit) lines.Cancel(); });
        SetI(lines, "BookingRecordId", list.BookingRecID);
        SetS(lines, "ItemCode", line->ItemCode);
        SetS(lines, "ItemDescription", line->ItemDescription);
        // Customer and sales person are those of the group, since the line itself does not carry
        // them.
        SetS(lines, "Customer", group->Number());
        SetS(lines, "CurrencyCode", line->CurrencyCode);
        SetD(lines, "Exchange", line->Exchange);
        SetD(lines, "ItemPrice", line->ItemPriceWithoutTax);
        SetD(lines, "ItemPriceWithTax", line->ItemPriceWithTax);
        SetD(lines, "ItemPriceForeign", line->ItemPriceForeignWithoutTax);
        SetD(lines, "ItemPriceForeignWithTax", line->ItemPriceForeignWithTax);
        SetD(lines, "CostPriceWithoutTax", line->CostPriceWithoutTax);
        SetS(lines, "ResourceGroupId", line->ResourceGroup);
        // Only the field that matches the discount type is written, so a percentage never lands in
        // the amount field or the other way round.
        if (line->DiscountType == kDiscountPercent) SetD(lines, "ItemDiscountPercent", line->Discount());
        if (line->DiscountType == kDiscountAmountWithTax) SetD(lines, "ItemDiscountWithTax", line->Discount());
        SetD(lines, "DateFrom", line->DateTimeFrom());
        SetD(lines, "DateTo", line->DateTimeTo());
        SetD(lines, "Quantity", line->Quantity());
        SetD(lines, "AddTime", added);
        // Origin, head and line form the key that finds these rows again: decide() uses it for
        // resource bookings and CreateCourseInvoiceLines for participants. A change in what is
        // stored here needs the same change in both.
        SetI(lines, "Origin", line->Origin);
        SetI(lines, "OriginHeadID", line->HeadId());
        SetI(lines, "OriginLineID", line->RecordId());
        // Only a course line names a participant: a participant's delete takes the unbilled lines
        // of its id, which a resource booking's id must not be taken for.
        SetI(lines, "ParticipantRecordID", line->Origin == kEMSaleLineFromCourse ? line->RecordId() : 0);
        SetS(lines, "SalesPerson", group->SalesPerson);
        lines.FieldByNameZv("IncludedInPrice")->SetAsBoolean(true);
        lines.Post();
        undo.KeepChanges();
        // The record id is read after the post, from the row just written.
        if (!editing) inserted->Add(I(lines, "RecordId"));
      }
    }
  });
  return inserted;
}

}  // namespace zv
