/*
 * Implements the booking table, one class serving events, seminars, hotel bookings and
 * conferences. The member BookingType picks the kind a table object serves and steers captions,
 * hidden fields and checks, while the record's own BookingType field is data. A new record gets
 * its defaults, DoFieldChange keeps dependent fields in step during editing, and Validate judges
 * the result. InternalPost reads the stored values before it writes, because the renumbering,
 * month rows, index rows and price conversion depend on what changed. Post and delete each do
 * their writing in one transaction, so the booking and the rows that belong to it change together
 * or not at all.
 */
#include "tables/em/em_booking.h"

#include <algorithm>
#include <cmath>

#include "dataset/variant.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_layout.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/crm_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/em/em_booking_info.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_booking_schedule.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_ports.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_numbering.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_register_invoices.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kEMBookingFields[] = {ZV_EMBOOKING_FIELDS(ZV_FIELD_DECL)};
// For keys whose value several bookings may share. RecordId and BookingNumber go without the
// duplicates flag, so two bookings cannot hold the same number.
constexpr uint16_t kDup = kdDuplicates | kdModifiable;
// Many of the keys end in DateFrom, so a range on the leading field alone, such as one customer or
// one status, comes out in date order without sorting.
constexpr TzvKeyDecl kEMBookingKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("BookingNumber")}},
    {kDup, {AltCollate("Name")}},
    {kDup, {AltCollate("ParentEventBookingNumber")}},
    {kDup, {AltCollate("ArCustNumber"), "DateFrom"}},
    {kDup, {"Status", "DateFrom"}},
    {kDup, {"BookingType", "DateFrom"}},
    {kDup, {"DateFrom"}},
    {kDup, {AltCollate("LocationID"), "DateFrom"}},
    {kDup, {AltCollate("Group"), "DateFrom"}},
    {kDup, {AltCollate("CampaignId")}},
    {kDup, {AltCollate("Courses"), "DateFrom"}},
    {kDup, {AltCollate("BookingTypeCode"), "DateFrom"}},
    {kDup, {AltCollate("SalesPerson"), "DateFrom"}},
    {kDup, {AltCollate("ItemCode")}},
    {kDup, {AltCollate("ContactNumber")}},
    {kDup, {AltCollate("TravelAgentBookingId")}},
    {kDup, {AltCollate("Reference")}},
    {kDup, {"RegistrationDateBegin"}},
    {kDup, {"ConfirmationStatus", "ConfirmationDeadline"}},
    {kDup, {"DateTo"}},
    {kDup, {"BookingType", AltCollate("MasterResourceGroupOwnerNumber"), "DateFrom"}},
    {kDup, {"BookingType", AltCollate("MasterResourceGroupOwnerNumber"), "DateTo"}},
};

constexpr int32_t kEMBookingViewLocation = IDTABLEEMLOCATION;
// The company's four foreign deposit accounts: a currency code setting and, beside it, the ledger
// bank account (its RecordId) that takes deposits in that currency.
constexpr int32_t kDepositCurrencySettings[] = {25652, 25653, 25654, 25655};
// Paired by position with the currency settings above: PutDepositAccount finds the matching
// currency's index and reads the account setting at the same index, so 25654 goes with 25890. The
// loop is bounded by the currency array, so a currency added there needs its account added here in
// the same place.
constexpr int32_t kDepositBankAccountSettings[] = {25888, 25889, 25890, 25891};

// A calculated field: name, kind, size in bytes, caption and its text number.
struct TEMBookingCalcDecl {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Caption;
  int TextNumber;
};
// DoCreateCalcFields makes a field of each row and DoCreateFields decides which are active, so a
// row added here also needs a block in DoOnLookupfields to fill it. Rows of type ftFloat are
// created with two decimals, the others with none.
constexpr TEMBookingCalcDecl kEMBookingCalc[] = {
    {"Count", ftInteger, 4, "Fjöldi", 3021075},
    {"RoomCount", ftInteger, 4, "Herb. fj.", 3033048},
    {"DayCount", ftFloat, 8, "Dagafjöldi", 3044541},
    {"RoomDayCount", ftFloat, 8, "Gistinætur", 3044542},
    {"AllocatedRoomCount", ftInteger, 4, "Úthl.herb. fj.", 3033049},
    {"Unallocated", ftBoolean, 1, "Óúthlutað", 3028046},
    {"CourseName", ftString, 41, "Nafn námskeiðs", 3030540},
    {"CustomerName", ftString, 41, "Nafn skuldunauts", 3031241},
    {"TotalAmount", ftFloat, 8, "Samtals", 3033050},
    {"TotalCurAmount", ftFloat, 8, "Samtals erl. verð", 3038489},
    {"TotalCommissionAmount", ftFloat, 8, "Umboðslaun", 3038013},
    {"TotalCommissionCurAmount", ftFloat, 8, "Erl. Umboðslaun", 3038014},
    {"DepositAmount", ftFloat, 8, "Innborganir", 3033051},
    {"DepositCurAmount", ftFloat, 8, "Innborg. í erl. gjaldm.", 3037636},
    {"BalanceAmount", ftFloat, 8, "Eftirstöðvar", 3038042},
    {"BalanceCurAmount", ftFloat, 8, "Erl. eftirstöðvar", 3038043},
    {"CustomerCountryCode", ftString, 3, "Land", 3037792},
    {"DepositBankAccountIBANNumber", ftString, 35, "Bankareikn. IBAN", 3037820},
    {"DepositBankAccountSWIFTCode", ftString, 9, "Bankareikn. SWIFT", 3037821},
    {"DepositBankAccountName", ftString, 41, "Bankareikn. Nafn", 3037819},
    {"DepositBankAccountText", ftString, 20, "Bankareikningur", 3037806},
    {"CourseGroupNumber", ftString, 7, "Námskeiðsflokkur", 3038185},
    {"CourseGroupName", ftString, 31, "Nafn námskeiðsflokks", 3038186},
    {"ChangeLogDescription", ftString, 60, "Færslulýsing", 3044280},
    {"DueDateCount", ftInteger, 4, "Fjöldi gjalddaga", 3037807},
    {"DueDateSplitAmount", ftFloat, 8, "Gjalddaga greiðsla", 3037808},
    {"DueDateSplitCurAmount", ftFloat, 8, "Erl. Gjalddaga greiðsla", 3037809},
    {"InvoicedAmount", ftFloat, 8, "Reikningsfært", 3033052},
    {"InvoicedCurAmount", ftFloat, 8, "Erl. reikningsfært", 3038808},
    {"OpenInvoicedAmount", ftFloat, 8, "Opnir sölureikningar", 3033053},
    {"OpenInvoicedCurAmount", ftFloat, 8, "Erl. Opnir sölureikningar", 3038809},
    {"LatestDepositDate", ftDateTime, 8, "Dags. síðustu innborgunar", 3038490},
    {"BookingHasWaitingList", ftInteger, 4, "Biðlisti", 3039344},
};

// The fields each kind does not show, and the captions it gives.
constexpr const char* kMoneyFields[] = {"DueDateCount", "DueDateSplitAmount", "DueDateSplitCurAmount",
                                        "DueDate1", "DueDate2", "DueDate3", "BalanceAmount",
                                        "BalanceCurAmount", "DepositAmount", "DepositCurAmount"};
struct TCaption {
  const char* Field;
  const char* Text;
  int TextNumber;
};
// How one kind of booking is displayed. HidesMoney adds the fields of kMoneyFields to those listed
// in Hidden, so the kinds without money columns need not repeat them.
struct TKindView {
  std::vector<const char*> Hidden;
  bool HidesMoney;
  std::vector<TCaption> Captions;
};
// The views are built once, on the first call, and the returned reference stays valid for the life
// of the program. An undefined kind is shown as an event; a kind outside the known ones gets the
// empty view, which hides nothing and renames nothing.
const TKindView& KindView(int32_t kind) {
  static const TKindView kEvent{{"CourseGroupNumber", "CourseGroupName", "ClosedForRegistrationOnWeb",
                                 "Courses", "RegistrationDateBegin", "RegistrationDateEnd", "ItemCode",
                                 "BookingConfirmedStatus", "ParentEventBookingNumber", "RoomCount"},
                                false,
                                {{"MaxParticipants", "Hámarksfjöldi", 3032089}, {"Count", "Fjöldi skráður", 3031145}}};
  static const TKindView kSeminar{{"SalesPerson", "TravelAgentBookingId", "Name", "Reference", "Email", "Phone",
                                   "ArCustNumber", "Group", "RoomCount", "CustomerName",
                                   "BookingConfirmedStatus", "ParentEventBookingNumber"},
                                  true,
                                  {{"BookingNumber", "Númer", 3037742},
                                   {"MaxParticipants", "Sætafjöldi", 3031077},
                                   {"Count", "Fjöldi skráður", 3031145}}};
  // Captions are applied whether or not the field is hidden: MaxParticipants is in both lists
  // here, so it carries the hotel caption even while it is out of sight.
  static const TKindView kHotel{{"CourseGroupNumber", "CourseGroupName", "ClosedForRegistrationOnWeb",
                                 "MaxParticipants", "Courses", "ItemCode", "CourseName", "SalesPerson",
                                 "LocationID", "ParentEventBookingNumber"},
                                true,
                                {{"Description", "Hópur", 3033146},
                                 {"MasterResourceGroupOwnerNumber", "Hótel", 3030478},
                                 {"MaxParticipants", "Hámarskfjöldi gesta", 3030479},
                                 {"Count", "Gestafj.", 3033054}}};
  static const TKindView kConference{{"Courses", "SalesPerson", "TravelAgentBookingId", "Name", "Email", "Phone",
                                      "ArCustNumber", "CustomerName", "BookingConfirmedStatus"},
                                     true,
                                     {{"Count", "Fjöldi skráður", 3031145}}};
  static const TKindView kNone{{}, false, {}};
  switch (kind) {
    case kEMKindUndefined:
    case kEMKindEvent: return kEvent;
    case kEMKindSeminar: return kSeminar;
    case kEMKindHotel: return kHotel;
    case kEMKindConference: return kConference;
    default: return kNone;
  }
}

// Callers test the result with empty(), so a field holding nothing but blanks counts as not filled
// in.
std::string EMBookingTrimmed(const std::string& text) { return _BOff_(text, ' '); }

// Drops the time of day: the whole part of a date value counts days and the fraction is the time,
// so 45010.75 becomes 45010. Comparing two results compares calendar days only.
double EMBookingWholeDay(double value) { return std::floor(value); }

// A deadline counts as missing at 0 and at the old empty value.
bool DeadlineMissing(double deadline) {
  // Only the whole part is judged, so a value of 0.5, a time without a date, is missing as well.
  const double day = std::trunc(deadline);
  return day == 0 || day == -700000;
}

// The values stored before an edit, which InternalPost compares with the new ones. On an insert
// they stay zero and empty, and each use of them is guarded so that they are not taken for real
// values.
struct TOldSpan {
  double DateFrom = 0, DateTo = 0, Exchange = 0;
  std::string CurrencyCode, BookingNumber;
};

// The rows that name a booking by its number, each with the key that finds them: by the number
// (after a leading link type where the key holds one) or by the booking's record id.
struct TNumberedRows {
  const TzvTableLayout* Layout;
  int Key;
  // The column that receives the new number. It need not be the column the key searches by.
  const char* Field;
  // At -1 the key has no leading link type. CarryBookingNumber puts the type in front of the
  // number only when this is 0 or more.
  int32_t LinkType = -1;
  // The key holds the booking's record id, which a renumber leaves alone, so the rows are found by
  // that id while their number column is still rewritten.
  bool ByRecordId = false;
};
// A table that stores the booking number has to be listed here, or its rows keep the old number
// after a renumber and are no longer found from the booking. The booking table itself is listed
// because child bookings name their parent by number.
const TNumberedRows kNumberedRows[] = {
    {&kEMBookingIndexLayout, kEMBookingIndexByNumber, "BookingNumber"},
    {&kEMResourceBookingLayout, kEMResourceBookingsByBooking, "BookingNumber"},
    {&kEMResourceBookingPricesLayout, kEMResourceBookingPricesByBooking, "BookingNumber"},
    {&kEMWaitingListLayout, kEMWaitingListByBooking, "BookingNumber"},
    {&kEMHotelroomUsageLayout, kEMHotelroomUsageByBooking, "BookingNumber"},
    {&kEMParticipantsScheduleLayout, kEMParticipantsScheduleByBooking, "BookingNumber"},
    {&kEMInvoicesLayout, kEMInvoicesByBooking, "BookingNumber"},
    {&kEMBookingLayout, kEMBookingByParent, "ParentEventBookingNumber"},
    {&kGeActivityLinkLayout, kGeActivityLinkByTypeAndNumber, "LinkNumber", kActLinkBooking},
    {&kEMVoucherLayout, kEMVoucherByBooking, "BookingNumber", -1, true},
};

// Rewrites the booking's number in every row that names it. The rows are written as plain
// records: a renumber changes a name, not what the rows book or cost, so none of their own post
// rules (prices, counters, index rows) may run again. Takes part in the caller's transaction.
void CarryBookingNumber(TzvDatabase* database, int32_t recordId, const std::string& from, const std::string& to) {
  for (const TNumberedRows& r : kNumberedRows) {
    TzvTable t(database);
    t.UseLayout(*r.Layout);
    t.Open();
    // Three shapes of key arise from the table above: the old number alone, the link type followed
    // by the old number for activity links, and the record id alone for vouchers.
    std::vector<Variant> key;
    if (r.LinkType >= 0) key.emplace_back(r.LinkType);
    key.emplace_back(r.ByRecordId ? Variant(recordId) : Variant(from));
    // The record ids are collected before anything is written. Most of these rows are found by the
    // very column being changed, so an edit takes the row out of the range, and a walk that edited
    // as it went would lose its place.
    std::vector<int32_t> ids;
    {
      TzvTableState state(t);
      state.Index(r.Key).Range(key, key);
      for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
    }
    t.SetIndexNumber(kKeyByRecordId);
    for (int32_t id : ids) {
      // A row that has disappeared since its id was collected is passed over; the rest are still
      // renamed.
      if (!t.Findkey({Variant(id)})) continue;
      t.Edit();
      t.FieldByNameZv(r.Field)->SetAsString(to);
      t.Post();
    }
  }
}

// Gives a deleted booking's number back to its series only when it is, in full, the number the
// series drew last: a type of a kind drawing from the series makes it of its prefix and the
// series' current value, and no other type's number of that value lives on, so that the next
// draw cannot give a live number again. Decided under the series' lock.
void GiveBackBookingNumber(TzvDefaultDatabase& db, int32_t kind, const std::string& number) {
  const int32_t series = EMBookingNumberSeries(kind);
  int32_t bookmark = 0;
  TzvTableState guard;
  // Registered before the lock is taken, so the early returns below and an exception alike release
  // it. The bookmark is captured by reference because it gets its value only in the lock call that
  // follows.
  guard.OnExit([&db, &bookmark] { UnLockGeNumbersRecord(db, bookmark); });
  LockGeNumbersRecord(db, true, series, bookmark);
  const int32_t current = GetGeNumbers(db, series);
  if (current <= 0) return;
  const std::string tail = std::to_string(current);
  std::vector<std::string> prefixes;
  {
    // The prefixes are copied out first, so the walk through the types is over before the number
    // lookups begin.
    TzvTable& types = db.SharedTable(&k_TTableEMBookingTypeClass);
    TzvTableState state(types);
    for (types.First(); !types.Eof(); types.Next()) {
      // Only the low seven bits of the stored value are read as the kind; anything above them is
      // ignored in the range test and in the choice of series.
      const int32_t typeKind = types.FieldByNameZv("BookingType")->AsInteger() & 0x7F;
      if (typeKind < kEMKindUndefined || typeKind > kEMKindConference || EMBookingNumberSeries(typeKind) != series)
        continue;
      prefixes.push_back(types.FieldByNameZv("BookingNumberPrefix")->AsString());
    }
  }
  // With the series at 1207 and prefixes A and B, deleting A1207 sets drawn at A. If B1207 is
  // still a booking the function returns and the series stays at 1207; if not, 1207 is given back.
  // Deleting A1206 matches no prefix, so drawn stays false and nothing is returned.
  bool drawn = false;
  for (const std::string& prefix : prefixes) {
    const std::string full = prefix + tail;
    if (full == number)
      drawn = true;
    else if (EMBookingExists(db, full, false))
      return;
  }
  if (drawn) ReturnGeNumber(db, series, current);
}

}  // namespace

ZV_TABLE_CLASS(_TTableEMBooking, kTzvTableClass);

// The constinit keyword makes the compiler refuse a layout that would need run-time
// initialisation, so static objects in other files can refer to it whatever order they start in.
constinit const TzvTableLayout kEMBookingLayout{
    .PhysicalName = "EMBOOK", .TableId = IDTABLEEMBOOKING, .DisplayName = "Bókanir",
    .Fields = kEMBookingFields, .Keys = kEMBookingKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMBookingClass};

// True when at least one whole calendar month lies between the first month and the last. 31
// January to 1 March gives 2 and has rows; 1 January to 28 February gives 1 and has none; 15
// December 2023 to 10 February 2024 gives 12 + 2 - 12 = 2 and has rows. InternalPost uses the same
// test to decide whether an old span left rows to remove, so writing and removing must keep
// sharing it.
bool EMBookingSpanHasMonthsRows(double dateFrom, double dateTo) {
  // Months are counted across years, so a span of a year and more always has rows.
  const DateTimeParts a = DecodeDateTime(dateFrom), b = DecodeDateTime(dateTo);
  return (b.Year - a.Year) * 12 + b.Month - a.Month > 1;
}

_TTableEMBooking::_TTableEMBooking(TzvDatabase* database) : TzvRecordTable(database, kEMBookingLayout) {}

// Creates the table on first use and opens it again if it has been closed since. The slot owns it,
// so the returned reference is good only while this booking table lives and must not be deleted by
// the caller.
TzvTable& _TTableEMBooking::Companion(std::unique_ptr<TzvTable>& slot, const TzvTableClassInfo& cls) {
  if (!slot) slot = GetDefaultDatabase(*this).Factory(&cls);
  if (!slot->Active()) slot->Open();
  return *slot;
}

TzvTable& _TTableEMBooking::GetTableEMParticipants() { return Companion(fParticipants, k_TTableEMParticipantsClass); }
TzvTable& _TTableEMBooking::GetTableEMResource() { return Companion(fResources, k_TTableEMResourceClass); }
TzvTable& _TTableEMBooking::GetTableEMResourceBooking() {
  return Companion(fResourceBookings, k_TTableEMResourceBookingClass);
}

// Compares the edited currency and rate with the stored ones by reading the same two fields twice,
// the second time with the record switched to its old values. The comparison is exact, so the
// smallest change of rate counts.
bool _TTableEMBooking::BookingSaleLinesNeedRefresh() {
  EMBookingObject& o = Obj();
  const std::string currency = o.CurrencyCode->AsString();
  const double exchange = o.Exchange->AsFloat();
  TzvTableState state;
  // The current values must be copied before this switch, since afterwards the same fields answer
  // with the stored ones. The return expression is worked out before the guard's destructor puts
  // the record back.
  const TDataSetState saved = SetTempState(dsOldValue);
  state.OnExit([this, saved] { RestoreState(saved); });
  return o.CurrencyCode->AsString() != currency || o.Exchange->AsFloat() != exchange;
}

// Brings the sale lines not yet invoiced up to date with the booking's changed currency or rate;
// invoiced lines keep what they were invoiced with. Nothing happens when no sale-line table is
// linked.
void _TTableEMBooking::RefreshBookingSaleLines() {
  if (fRefreshingSaleLines || LinkBookingSalesLines == nullptr) return;
  TzvTable& lines = *LinkBookingSalesLines;
  const int32_t recordId = Obj().RecordId->AsInteger();
  TzvTableState state(lines);
  // Set for the length of the walk, so that a line's post leading back here returns at once and
  // does not start a second walk over the same table.
  state.Switch(fRefreshingSaleLines, true);
  // The bookmark is taken here, before the index and range change, so that the linked table can go
  // back to the row it stood on. The check covers a row that can no longer be reached.
  state.OnExit([&lines, mark = lines.GetBookmark()] {
    if (lines.BookmarkValid(mark)) lines.GotoBookmark(mark);
  });
  state.Controls();
  // Only the booking part of the key is bounded, so lines of each invoice status come by and the
  // loop passes over the invoiced ones.
  state.Index(kEMSaleLinesByBookingAndInvoiceStatus).Range({Variant(recordId)}, {Variant(recordId)});
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (lines.FieldByNameZv("InvoiceStatus")->AsInteger() != kEMSaleLineNotInvoiced) continue;
    lines.Edit();
    // The link is held as a plain table, and only the sale-line class knows how to take its fields
    // from a booking. A linked table of another class has its lines posted without that refresh.
    if (auto* saleLines = dynamic_cast<_TTableEMBookingSaleLines*>(&lines)) saleLines->RefreshLineFields(*this);
    lines.Post();
  }
}

void _TTableEMBooking::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const TEMBookingCalcDecl& c : kEMBookingCalc)
    AddLookupField(c.Name, zvFormatString(c.Caption, {}, c.TextNumber), c.Type, c.Size, nullptr,
                   std::string_view(c.Name) == "ChangeLogDescription", 0, c.Type == ftFloat ? 2 : 0);
  // Kept out of the array because it is also an input: InternalPost carries a changed value into
  // ConfirmationStatus. Being outside the array also keeps it clear of the loop in DoCreateFields
  // that switches calculated fields off.
  AddLookupField("BookingConfirmedStatus", zvFormatString("Bókunarstaða", {}, 3031883), ftBoolean, 1,
                 nullptr, false, 0, 0);
}

void _TTableEMBooking::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  EMBookingObject& o = Obj();
  o.BookingNumber->StringTailMin = true;
  o.ParentEventBookingNumber->Viewid = IDTABLEEMBOOKING;
  o.LocationID->Viewid = kEMBookingViewLocation;
  o.Group->Viewid = IDTABLEGEGROUPS;
  o.CampaignId->Viewid = IDTABLECRMCAMPAIGNS;
  o.ShowTimeAs->FieldOptions = foShowTimeAs;
  o.LabelColor->FieldOptions = foColorCombox;
  o.ArCustNumber->Viewid = IDTABLEARCUSTOMERS;
  o.ArCustNumber->StringRJust = true;
  o.Courses->Viewid = IDTABLEEMCOURSES;
  o.CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.SalesPerson->Viewid = IDTABLEGESALESPERSONS;
  o.BookingTypeCode->Viewid = IDTABLEEMBOOKINGTYPE;
  o.Discount->Decimals = 2;
  // The card is the customer's: it never shows, is masked wherever it is displayed, stays out of
  // the change log, and an export shows no more of it than its last four digits.
  o.CardNumber->SetVisible(false);
  o.CardNumber->SecretValue = true;
  o.CardNumber->SecretExport = TzvField::TzvSecretExport::LastFour;
  for (TzvField* f : {o.NOT_USED1, o.NOT_USED2, o.NOT_USED3, o.EventType, o.Options, o.ShowTimeAs,
                      o.ResourcesInvoiced})
    f->SetVisible(false);
  // An installation that does not show foreign currency still has both fields; they are filled and
  // used in the code below, only not displayed.
  if (!CurrencyVisible(db)) {
    o.CurrencyCode->SetVisible(false);
    o.Exchange->SetVisible(false);
  }
  // Calculated values are computed only when a view asks for them; the change-log text and the
  // unallocated flag are cheap and always on.
  for (const TEMBookingCalcDecl& c : kEMBookingCalc) {
    const std::string_view name = c.Name;
    FieldByNameZv(c.Name)->SetActive(name == "Unallocated" || name == "ChangeLogDescription");
  }
  FieldByNameZv("ChangeLogDescription")->SetVisible(false);
  // The kind is read once, while the fields are being created. A table object must have its
  // BookingType by then, since setting it later changes neither the hidden fields nor the
  // captions.
  const TKindView& view = KindView(BookingType);
  for (const char* name : view.Hidden) FieldByNameZv(name)->SetVisible(false);
  if (view.HidesMoney)
    for (const char* name : kMoneyFields) FieldByNameZv(name)->SetVisible(false);
  for (const TCaption& c : view.Captions)
    FieldByNameZv(c.Field)->SetDisplayLabel(zvFormatString(c.Text, {}, c.TextNumber));
}

void _TTableEMBooking::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  EMBookingObject& o = Obj();
  // All four dates start at the same whole day, which passes both of Validate's order checks, as
  // these refuse only an end before its start.
  const double today = EMBookingWholeDay(LocalNow());
  for (TzvField* f : {o.DateFrom, o.DateTo, o.RegistrationDateBegin, o.RegistrationDateEnd}) f->SetAsFloat(today);
  o.Status->SetAsInteger(kEMBStatusInProgress);
  o.CurrencyCode->SetAsString(LocalCurrency(db));
  // A hotel booking is left without a sales person. The other kinds get one, seminars and
  // conferences included, although their views hide the field.
  if (BookingType == kEMKindHotel)
    o.MaxParticipants->SetAsInteger(-1);
  else
    o.SalesPerson->SetAsString(SalesPersonsNumber(db, ""));
}

void _TTableEMBooking::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  // Lets a caller set fields one by one without the rules below overwriting the others, for
  // instance a name given on purpose that differs from the customer's.
  if (SkipDoFieldChange) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  EMBookingObject& o = Obj();
  // Upper-cases the code and fetches today's selling rate for it. When the user changed the rate
  // itself the fetch is left out, or the typed rate would be replaced at once.
  auto currencyRule = [&](bool exchangeChanged) {
    o.CurrencyCode->SetAsString(ISLUppercaseString(o.CurrencyCode->AsString()));
    if (!exchangeChanged) o.Exchange->SetAsFloat(CurrencyRateSell(db, o.CurrencyCode->AsString(), MachineDate()));
  };
  // Moves the end up to the start when it would come before it; the start is never moved. From
  // 45010.5 and to 45008.25 gives to 45010.5, and on the same day from 45010.5 and to 45010.25
  // also gives 45010.5. This holds whichever of the two was changed, so an end set too early jumps
  // back to the start.
  auto keepOrder = [](TzvField* from, TzvField* to) {
    const double f = from->AsFloat(), t = to->AsFloat();
    if (EMBookingWholeDay(t) < EMBookingWholeDay(f) || (EMBookingWholeDay(t) == EMBookingWholeDay(f) && f > t)) to->SetAsFloat(f);
  };
  if (&field == o.BookingNumber || &field == o.ParentEventBookingNumber) {
    // A booking cannot be its own parent. The parent is cleared here whichever of the two numbers
    // was changed, so the user does not have to meet Validate's refusal.
    if (StringMin(o.ParentEventBookingNumber->AsString(), o.BookingNumber->AsString()) == 0)
      o.ParentEventBookingNumber->SetAsString("");
  } else if (&field == o.BookingType) {
    o.BookingTypeCode->SetAsString(GetDefaultEMBookingTypeCode(db, o.BookingType->AsInteger()));
  } else if (&field == o.Courses) {
    o.Name->SetAsString(EMCourseName(db, o.Courses->AsString()));
  } else if (&field == o.ArCustNumber) {
    // An unknown number leaves the name, e-mail, phone and currency as they were. The reads below
    // rely on this check having placed the shared customer table on the customer's row.
    if (!CustomerExists(db, o.ArCustNumber->AsString(), false)) return;
    TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
    o.Name->SetAsString(customers.FieldByNameZv("Name")->AsString());
    o.Email->SetAsString(customers.FieldByNameZv("Email")->AsString());
    o.Phone->SetAsString(customers.FieldByNameZv("Phone")->AsString());
    if (CurrencyVisible(db)) {
      const std::string currency = ISLUppercaseString(EMBookingTrimmed(customers.FieldByNameZv("CurrencyCode")->AsString()));
      // A customer without a currency code is billed in the local currency, so a code left from an
      // earlier choice of customer does not stay on the booking.
      o.CurrencyCode->SetAsString(currency.empty() ? LocalCurrency(db) : currency);
      currencyRule(false);
    }
  } else if (&field == o.CurrencyCode || &field == o.Exchange) {
    currencyRule(&field == o.Exchange);
  } else if (&field == o.DateFrom || &field == o.DateTo) {
    keepOrder(o.DateFrom, o.DateTo);
  } else if (&field == o.RegistrationDateBegin || &field == o.RegistrationDateEnd) {
    keepOrder(o.RegistrationDateBegin, o.RegistrationDateEnd);
  }
}

// Fills the calculated fields of the current row. Each block runs only when a field it serves is
// active, since most of them ask other tables and would otherwise cost a query for each row shown.
// A field that draws on several blocks must be named in the condition of each.
void _TTableEMBooking::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  EMBookingObject& o = Obj();
  auto active = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (FieldByNameZv(n)->Active()) return true;
    return false;
  };
  auto put = [&](const char* name, const Variant& value) { FieldByNameZv(name)->SetAsVariant(value); };
  const std::string number = o.BookingNumber->AsString();
  if (active({"ChangeLogDescription"}) && !EMBookingTrimmed(number).empty())
    put("ChangeLogDescription", Variant(number + ";" + o.Name->AsString()));
  if (active({"Count"}) && !EMBookingTrimmed(number).empty())
    put("Count", Variant(EMParticipantCount(db, o.RecordId->AsInteger(), "")));
  if (active({"RoomCount"})) put("RoomCount", Variant(EMBookingRoomCount(db, number)));
  // Counts nights, not calendar days: from 45010 to 45013 gives 3. Times of day remain as a
  // fraction.
  if (active({"DayCount"})) put("DayCount", Variant(o.DateTo->AsFloat() - o.DateFrom->AsFloat()));
  if (active({"AllocatedRoomCount", "RoomDayCount"})) {
    // Filled by the room count call, so the two puts must stay in this order; the nights are known
    // only after the allocated rooms have been counted.
    double nights = 0;
    put("AllocatedRoomCount", Variant(EMBookingAllocatedRoomCount(db, number, nights)));
    put("RoomDayCount", Variant(nights));
  }
  // The existence check comes last because the block then reads the shared course table at the row
  // that check found. A booking without a course, or with an unknown one, skips the block.
  if (active({"CourseName", "CourseGroupNumber", "CourseGroupName"}) && !EMBookingTrimmed(o.Courses->AsString()).empty() &&
      EMCourseExists(db, o.Courses->AsString(), false)) {
    TzvTable& courses = db.SharedTable(IDTABLEEMCOURSES);
    const std::string courseGroup = courses.FieldByNameZv("Group")->AsString();
    put("CourseName", Variant(courses.FieldByNameZv("Description")->AsString()));
    put("CourseGroupNumber", Variant(courseGroup));
    if (!EMBookingTrimmed(courseGroup).empty())
      put("CourseGroupName", Variant(GeGroupsName(db, _cbGroupEMCoursesGroup, courseGroup)));
  }
  // Declared outside the customer block because the amounts block further down works out the
  // commission from it. It stays 0 when the booking has no customer or an unknown one, which makes
  // the commission 0 too.
  double commissionPercent = 0;
  const bool customerFields = active({"CustomerName", "CustomerCountryCode", "TotalCommissionAmount",
                                      "TotalCommissionCurAmount", "BalanceAmount", "BalanceCurAmount"});
  if (customerFields && !EMBookingTrimmed(o.ArCustNumber->AsString()).empty() &&
      CustomerExists(db, o.ArCustNumber->AsString(), false)) {
    TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
    commissionPercent = customers.FieldByNameZv("CommissionPercent")->AsFloat();
    put("CustomerName", Variant(customers.FieldByNameZv("Name")->AsString()));
    put("CustomerCountryCode", Variant(customers.FieldByNameZv("CountryCode")->AsString()));
  }
  if (active({"DepositBankAccountText", "DepositBankAccountName", "DepositBankAccountSWIFTCode",
              "DepositBankAccountIBANNumber"}))
    PutDepositAccount(db);
  double deposit = 0, depositCur = 0;
  // The two balance fields are named here because they are computed further down from these
  // deposits. Without them in the condition, a view showing only the balance would show it with no
  // deposit taken off.
  if (active({"DepositAmount", "DepositCurAmount", "LatestDepositDate", "BalanceAmount", "BalanceCurAmount"})) {
    double latest = 0;
    GetEMBookingDepositAmount(db, number, deposit, depositCur, latest);
    put("DepositAmount", Variant(deposit));
    put("DepositCurAmount", Variant(depositCur));
    put("LatestDepositDate", Variant(latest));
  }
  if (active({"InvoicedAmount", "InvoicedCurAmount", "OpenInvoicedAmount", "OpenInvoicedCurAmount",
              "TotalAmount", "TotalCurAmount", "DueDateCount", "DueDateSplitAmount", "DueDateSplitCurAmount",
              "TotalCommissionAmount", "TotalCommissionCurAmount", "BalanceAmount", "BalanceCurAmount"})) {
    struct {
      double Total = 0, TotalCur = 0, Invoiced = 0, InvoicedCur = 0, OpenInvoiced = 0, OpenInvoicedCur = 0;
      double CommissionBase = 0, CommissionCurBase = 0;
    } a;
    GetEMBookingAmountInfo(db, number, a.Total, a.Invoiced, a.OpenInvoiced, a.InvoicedCur, a.OpenInvoicedCur);
    // An event's totals come from its prices and take the place of the total fetched just above,
    // so this call has to follow that one. The commission is a percentage of its own base: 10
    // percent of a base of 50000 gives 5000.
    if (BookingType == kEMKindEvent) {
      GetEMBookingPrices(db, number, a.Total, a.TotalCur, a.CommissionBase, a.CommissionCurBase);
      put("TotalCommissionAmount", Variant(commissionPercent / 100 * a.CommissionBase));
      put("TotalCommissionCurAmount", Variant(commissionPercent / 100 * a.CommissionCurBase));
      int32_t dueDates = 0;
      // Counts the due dates that are filled in, whichever of the three they are. A total of 90000
      // with two dates gives 45000 for each. With none the split is left unset, which also avoids
      // dividing by zero.
      for (TzvField* f : {o.DueDate1, o.DueDate2, o.DueDate3}) dueDates += f->AsFloat() != 0 ? 1 : 0;
      put("DueDateCount", Variant(dueDates));
      if (dueDates > 0) {
        put("DueDateSplitAmount", Variant(a.Total / dueDates));
        put("DueDateSplitCurAmount", Variant(a.TotalCur / dueDates));
      }
    } else {
      a.TotalCur = 0;
    }
    put("InvoicedAmount", Variant(a.Invoiced));
    put("InvoicedCurAmount", Variant(a.InvoicedCur));
    put("OpenInvoicedAmount", Variant(a.OpenInvoiced));
    put("OpenInvoicedCurAmount", Variant(a.OpenInvoicedCur));
    put("TotalAmount", Variant(a.Total));
    put("TotalCurAmount", Variant(a.TotalCur));
    put("BalanceAmount", Variant(a.Total - deposit));
    put("BalanceCurAmount", Variant(a.TotalCur - depositCur));
  }
  if (active({"BookingHasWaitingList"}))
    put("BookingHasWaitingList", Variant(EMBookingHasWaitingList(db, number) ? 1 : 0));
  // True while fewer resources are allocated than reserved: 2 of 3 is unallocated, 3 of 3 is not.
  if (active({"Unallocated"}))
    put("Unallocated", Variant(o.AllocatedResources->AsInteger() < o.ReservedResources->AsInteger()));
  TzvField* confirmed = FieldByNameZv("BookingConfirmedStatus");
  if (confirmed->Active()) {
    confirmed->SetAsBoolean(o.ConfirmationStatus->AsInteger() == kEMConfirmationConfirmed);
    // The value was worked out here, not entered by the user. InternalPost writes
    // ConfirmationStatus only when this field is marked as modified, so the mark has to be cleared
    // after each calculation.
    confirmed->SetModified(false);
  }
}

// Finds the company bank account that takes deposits in the booking's currency and shows its
// details. The first of the four settings with the same currency decides, even if its account
// setting is 0.
void _TTableEMBooking::PutDepositAccount(TzvDefaultDatabase& db) {
  const std::string currency = Obj().CurrencyCode->AsString();
  int32_t account = 0;
  for (size_t i = 0; i < std::size(kDepositCurrencySettings); ++i)
    if (StringMin(currency, db.GetGeCtrlString(kDepositCurrencySettings[i])) == 0) {
      account = db.GetGeCtrlNumber(kDepositBankAccountSettings[i]);
      break;
    }
  // The texts start empty and are written in every case, so a booking without a matching account
  // does not go on showing the account of the row before it.
  std::string text, name, iban, swift;
  if (account != 0 && GLBankaccountExits(db, account, false)) {
    TzvTable& accounts = db.SharedTable(IDTABLEGLBANKACCOUNTS);
    auto field = [&](const char* fieldName) { return accounts.FieldByNameZv(fieldName)->AsString(); };
    text = FormatBankAccount(field("BankCode"), field("BankAccGroup"), field("BankAccount"));
    name = field("BankAccountName");
    iban = field("IBANNumber");
    swift = field("SWIFTCode");
  }
  FieldByNameZv("DepositBankAccountText")->SetAsString(text);
  FieldByNameZv("DepositBankAccountName")->SetAsString(name);
  FieldByNameZv("DepositBankAccountIBANNumber")->SetAsString(iban);
  FieldByNameZv("DepositBankAccountSWIFTCode")->SetAsString(swift);
}

// Checks the whole record and gathers what it finds, so the user can see several errors together.
// Optional codes are looked up only when filled in. Most checks ask the database's shared tables.
void _TTableEMBooking::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  EMBookingObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  // The first failing field is remembered before the message is handled, since that call can
  // throw. The closing call at the end of the method uses it to say where the trouble starts.
  auto fail = [&](TzvField* field, const std::string& message) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  const std::string number = EMBookingTrimmed(o.BookingNumber->AsString());
  const std::string parent = EMBookingTrimmed(o.ParentEventBookingNumber->AsString());
  if (number.empty())
    fail(o.BookingNumber, zvFormatString("Skrá þarf inn bókunarnúmer.", {}, 3021069));
  else if (StringMin(parent, number) == 0)
    fail(o.ParentEventBookingNumber,
         zvFormatString("Yfirbókunarnúmer má ekki vera sama og bókunarnúmer.", {}, 3021070));
  const std::string typeCode = EMBookingTrimmed(o.BookingTypeCode->AsString());
  if (!typeCode.empty() && !EMBookingTypeExists(db, typeCode, false))
    fail(o.BookingTypeCode, zvFormatString("Bókunartegundin %s er ekki til.", {typeCode}, 3032020));
  const std::string group = EMBookingTrimmed(o.Group->AsString());
  if (!group.empty() && !GeGroupsExists(db, _cbGroupEMEventType, group))
    fail(o.Group, zvFormatString("Tegundin %s er ekki til.", {group}, 3032054));
  if (!parent.empty() && !EMBookingExists(db, parent, false))
    fail(o.ParentEventBookingNumber, zvFormatString("Yfirbókunarnúmer er ekki til.", {}, 3021071));
  const std::string customer = EMBookingTrimmed(o.ArCustNumber->AsString());
  const bool customerFound = !customer.empty() && CustomerExists(db, customer, false);
  if (!customer.empty() && !customerFound)
    fail(o.ArCustNumber, zvFormatString("Skuldunautur %s er ekki til.", {customer}, 3031377));
  // Read only after the customer was found, because the shared customer table stands on his row
  // only then.
  if (customerFound && db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Blocked")->AsBoolean())
    fail(o.ArCustNumber, zvFormatString("Skuldunautur %s er lokaður.", {customer}, 3033768));
  const std::string course = EMBookingTrimmed(o.Courses->AsString());
  // The course is what a seminar booking is about, so only this kind demands one. Here the member
  // BookingType decides, not the record's field.
  if (BookingType == kEMKindSeminar && course.empty())
    fail(o.Courses, zvFormatString("Það verður að velja námskeið.", {}, 3037740));
  if (BookingType == kEMKindSeminar && !course.empty() && !EMCourseExists(db, course, false))
    fail(o.Courses, zvFormatString("Námskeið %s er ekki til.", {course}, 3037741));
  const std::string location = EMBookingTrimmed(o.LocationID->AsString());
  if (!location.empty() && !EMLocationExists(db, location, false))
    fail(o.LocationID, zvFormatString("Staðsetning er ekki til.", {}, 3021072));
  const std::string campaign = EMBookingTrimmed(o.CampaignId->AsString());
  if (!campaign.empty() && !CRCampaignExists(db, campaign, false))
    fail(o.CampaignId, zvFormatString("Herferðin %s er ekki til.", {campaign}, 3032055));
  const std::string item = EMBookingTrimmed(o.ItemCode->AsString());
  if (!item.empty() && !ItemExists(db, item, false))
    fail(o.ItemCode, zvFormatString("Vörunúmer er ekki til.", {}, 3030559));
  const std::string email = EMBookingTrimmed(o.Email->AsString());
  if (!email.empty() && !ValidEmailAddress(email))
    fail(o.Email, zvFormatString("Netfangið %s er ekki löglegt.", {email}, 3031380));
  if (o.DateTo->AsFloat() < o.DateFrom->AsFloat())
    fail(o.DateFrom, zvFormatString("Dagur frá má ekki koma fyrir seinna en dagur til.", {}, 3021073));
  if (o.RegistrationDateEnd->AsFloat() < o.RegistrationDateBegin->AsFloat())
    fail(o.RegistrationDateBegin,
         zvFormatString("Opnun bókunar frá má ekki koma fyrir seinna en lokun bókunar.", {}, 3021074));
  const std::string salesPerson = EMBookingTrimmed(o.SalesPerson->AsString());
  if (!salesPerson.empty() && !SalesPersonExists(db, salesPerson, false))
    fail(o.SalesPerson, zvFormatString("Sölumaður %s er ekki til.", {salesPerson}, 3036499));
  if (o.PaymentType->AsInteger() == _cbEMHptPutOnCustomerBill && !customerFound) {
    fail(o.ArCustNumber, zvFormatString("Það þarf að velja skuldunaut ef greiðslutegund er setja á reikning "
                                        "viðskiptamanns", {}, 3027139));
    fail(o.ArCustNumber, notexistsText(zvFormatString("Skuldunautur", {}, 3018199), customer));
  }
  TzvField* confirmed = FieldByNameZv("BookingConfirmedStatus");
  // An unconfirmed hotel booking needs a deadline from today up to and including its first day.
  // With today at 45010 and the start at 45020, 45010 and 45020 pass while 45009 and 45021 are
  // refused. The calculated field is asked and not ConfirmationStatus, because a change the user
  // has just made reaches the latter only in InternalPost.
  if (BookingType == kEMKindHotel && !confirmed->AsBoolean()) {
    const double deadline = o.ConfirmationDeadline->AsFloat();
    const double today = EMBookingWholeDay(LocalNow());
    if (DeadlineMissing(deadline))
      fail(o.ConfirmationDeadline,
           zvFormatString("Slá þarf inn staðfestingarfrest, þar sem bókun er ekki staðfest", {}, 3039210));
    else if (EMBookingWholeDay(deadline) < today)
      fail(o.ConfirmationDeadline,
           zvFormatString("Staðfestingarfrestur er liðinn, veldu aðra dagsetningu", {}, 3039211));
    else if (EMBookingWholeDay(o.DateFrom->AsFloat()) < EMBookingWholeDay(deadline))
      fail(o.ConfirmationDeadline,
           zvFormatString("Staðfestingardagsetning má ekki vera eftir upphafsdagsetningu bókunar", {}, 3039212));
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

// A hotel booking with guests checked in (or in and out) stays too, whatever its sale lines.
bool _TTableEMBooking::CanDelete(std::string& errorText) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = Obj().RecordId->AsInteger();
  // The second check runs only when the first one allows the delete, so errorText holds the reason
  // of the check that refused.
  return EMBooking_CanDelete(db, recordId, errorText) && EMBooking_CanDeleteHotelBooking(db, recordId, errorText);
}

// Writes one row for each calendar month the booking touches. 20 November 2023 to 5 February 2024
// gives November 20 to 255, December 0 to 255, January 0 to 255 and February 0 to 5. The values 0
// and 255 lie outside the days of a month and mark the side on which the booking runs on. The two
// dates must fall in different months, or the first and last rows would both be for the same one;
// WriteMonthsRows sees to that.
void _TTableEMBooking::InsertIntoMonthsTable(int y1, int m1, int d1, int y2, int m2, int d2) {
  _TTableEMBookingMonths months(Database());
  months.Open();
  const int32_t recordId = Obj().RecordId->AsInteger();
  auto row = [&](int year, int month, int startDay, int endDay) {
    months.Insert();
    months.Obj().Year->SetAsInteger(year);
    months.Obj().Month->SetAsInteger(month);
    months.Obj().StartDay->SetAsInteger(startDay);
    months.Obj().EndDay->SetAsInteger(endDay);
    months.Obj().BookingRecordId->SetAsInteger(recordId);
    months.Post();
  };
  row(y1, m1, d1, 255);
  int year = y1, month = m1 + 1;
  if (month == 13) month = 1, ++year;
  // Covers the whole months strictly between the first and the last. Rolling the month over from
  // 13 to 1 together with the year is what lets the span cross one or more year ends.
  while (year < y2 || (year == y2 && month < m2)) {
    row(year, month, 0, 255);
    if (++month == 13) month = 1, ++year;
  }
  row(y2, m2, 0, d2);
}

void _TTableEMBooking::WriteMonthsRows(double dateFrom, double dateTo) {
  if (!EMBookingSpanHasMonthsRows(dateFrom, dateTo)) return;
  const DateTimeParts a = DecodeDateTime(dateFrom), b = DecodeDateTime(dateTo);
  InsertIntoMonthsTable(a.Year, a.Month, a.Day, b.Year, b.Month, b.Day);
}

// Collects what changed, then writes in a fixed order: the fields derived from user input, the
// record itself, and last the rows that depend on its id or number. An exception on the way, other
// than from the log line, leaves the transaction and undoes the whole post.
void _TTableEMBooking::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  EMBookingObject& o = Obj();
  const bool inserting = State() == dsInsert;
  TOldSpan old;
  bool maxModified = false;
  if (!inserting) {
    // Read before the record is switched to its old values, while the user's edit is still in
    // place.
    maxModified = o.MaxParticipants->Modified();
    // The switch lasts only to the end of this block. Everything after it reads the new values
    // through the same fields, so the guard must have put the record back by then.
    const TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([&] { RestoreState(saved); });
    old = {o.DateFrom->AsFloat(), o.DateTo->AsFloat(), o.Exchange->AsFloat(), o.CurrencyCode->AsString(),
           o.BookingNumber->AsString()};
  }
  const double from = o.DateFrom->AsFloat(), to = o.DateTo->AsFloat();
  const bool datesChanged = !inserting && (old.DateFrom != from || old.DateTo != to);
  RunInTransaction(Database(), [&] {
    try {
      if (inserting)
        Log(db, Format("Insert booking <%s>, period %s - %s", o.BookingNumber->AsString(),
                       o.DateFrom->AsString(), o.DateTo->AsString()), 0, 0);
      else if (datesChanged)
        Log(db, Format("Edit booking <%s>, %s - %s -> %s - %s", o.BookingNumber->AsString(),
                       DateTimeToString(old.DateFrom, ""), DateTimeToString(old.DateTo, ""),
                       o.DateFrom->AsString(), o.DateTo->AsString()), 0, 0);
    } catch (...) {
      // The log line is a courtesy; the booking is written without it.
    }
    TzvField* confirmed = FieldByNameZv("BookingConfirmedStatus");
    // Must come before the record is written, or the changed confirmation would miss this post. An
    // untouched field leaves the stored status alone.
    if (confirmed->Modified())
      o.ConfirmationStatus->SetAsInteger(confirmed->AsBoolean() ? kEMConfirmationConfirmed : kEMConfirmationUnconfirmed);
    if (!inserting && BookingSaleLinesNeedRefresh()) RefreshBookingSaleLines();
    // A change of rate below 0.0001 does not count: 1.23450 to 1.23455 is ignored, 1.2345 to
    // 1.2347 is not. Hotel bookings take no part in this.
    if (!inserting && BookingType != kEMKindHotel &&
        (std::fabs(o.Exchange->AsFloat() - old.Exchange) >= 0.0001 ||
         StringMin(o.CurrencyCode->AsString(), old.CurrencyCode) != 0))
      UpdateEMResourceBookingPricesExchange(db, o.BookingNumber->AsString(), o.CurrencyCode->AsString(),
                                              o.Exchange->AsFloat(), old.CurrencyCode, old.Exchange);
    TzvRecordTable::InternalPost();
    // The months and index rows are written after the record, so that a new booking's rows carry
    // its record id; they share the post's transaction.
    const int32_t recordId = o.RecordId->AsInteger();
    const std::string number = o.BookingNumber->AsString();
    // Everything that names the booking by number follows a renumber, its index rows first, so
    // that a move below rebuilds them under the new number.
    if (!inserting && old.BookingNumber != number) CarryBookingNumber(Database(), recordId, old.BookingNumber, number);
    // Rows exist only if the old span was long enough to have them. A booking moved from January
    // to March down to 5 to 9 January loses its three rows here and gets none back from
    // WriteMonthsRows.
    if (datesChanged && EMBookingSpanHasMonthsRows(old.DateFrom, old.DateTo))
      TableDeleteTransactions(db, &k_TTableEMBookingMonthsClass, _TTableEMBookingMonths::kByBookingRecordId,
                              {Variant(recordId)});
    if (inserting || datesChanged) WriteMonthsRows(from, to);
    if (inserting || datesChanged) {
      if (!inserting) gEMDeleteBookingIndexes(db, number);
      gEMInsertBookingIndexes(db, TEMBookingSpan{recordId, number, o.MasterResourceGroupOwnerNumber->AsString(),
                                                 from, to});
    }
    // Runs last, when the new limit has been written and participants can be weighed against it.
    // It is left out when the user did not touch the limit.
    if (!inserting && maxModified) ChangeParticipantBookingStatus(db, recordId);
  });
}

// Takes the booking and what belongs to it in one transaction. The refusals come first, then the
// dependants, then the record, and last the booking number. A refusal or failure part way undoes
// what was already deleted.
void _TTableEMBooking::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  EMBookingObject& o = Obj();
  const int32_t recordId = o.RecordId->AsInteger();
  const std::string number = o.BookingNumber->AsString();
  // Copied now along with the id and number, since they are still needed after the record itself
  // has been deleted.
  const int32_t kind = o.BookingType->AsInteger();
  // The guests' stays are the hotel's record of who slept there: no caller deletes them, whether
  // it asked CanDelete or not.
  if (std::string refusal; !EMBooking_CanDeleteHotelBooking(db, recordId, refusal)) throw Exception(refusal);
  RunInTransaction(Database(), [&] {
    // The booking's own lock first: a line being posted under it ends before the delete takes the
    // booking's lines, and one that comes later finds the booking gone.
    LockEMBookingUntilTransactionEnds(db, recordId);
    // A seminar's students are its record of who takes the course: they go one by one first.
    if (std::string refusal; !EMBooking_CanDeleteSeminar(db, recordId, refusal)) throw Exception(refusal);
    // As in the post, a log line that cannot be written does not stop the work.
    try {
      Log(db, "Deleting EMBooking no. " + number, 0, 0);
    } catch (...) {
    }
    EMBookDeleteLinks(db, recordId, db);
    {
      // Each row goes through its own delete; the booking going away needs no counters kept.
      auto& resourceBookings = static_cast<_TTableEMResourceBooking&>(GetTableEMResourceBooking());
      TzvTableState state(resourceBookings);
      state.Switch(resourceBookings.UpdateMasterTableCounters, false);
      state.Index(kEMResourceBookingsByBooking).Range({Variant(number)}, {Variant(number)});
      // There is no Next in this loop because each delete brings the following row into place.
      // Stepping on as well would leave every second row behind.
      for (resourceBookings.First(); !resourceBookings.Eof();) resourceBookings.Delete();
    }
    // The dependants below are found by record id or by booking number, depending on what their
    // key holds. A new dependant table needs its own call here, with the value its key expects.
    TableDeleteTransactions(db, &k_TTableEMPriceClass, _TTableEMPrice::kByEventBookingRecordIdPriceId,
                            {Variant(recordId)});
    TableDeleteTransactions(db, &k_TTableEMParticipantsClass, kEMParticipantsByBooking, {Variant(recordId)});
    TableDeleteTransactions(db, &k_TTableEMBookingSaleLinesClass, kEMSaleLinesByBooking, {Variant(recordId)});
    TableDeleteTransactions(db, &k_TTableEMBookingMonthsClass, _TTableEMBookingMonths::kByBookingRecordId,
                            {Variant(recordId)});
    TableDeleteTransactions(db, &k_TTableEMHotelroomUsageClass, kEMHotelroomUsageByBooking, {Variant(number)});
    TableDeleteTransactions(db, &k_TTableEMBookingScheduleClass, kEMScheduleByBooking, {Variant(recordId)});
    TableDeleteTransactions(db, &k_TTableEMParticipantsScheduleClass, kEMParticipantsScheduleByBooking,
                            {Variant(number)});
    // Only the first two parts of the three-part key are given, so the booking's memos go whatever
    // their MiscId. The file links below are found the same way.
    TableDeleteTransactions(db, &k_TTableGEMemoClass, _TTableGEMemo::kByTableIdTableRecordIdMiscId,
                            {Variant(IDTABLEEMBOOKING), Variant(recordId)});
    TableDeleteTransactions(db, &k_TTableGeActivityLinkClass, kGeActivityLinkByTypeAndNumber,
                            {Variant(5), Variant(number)});
    TableDeleteTransactions(db, &k_TTableGeFileLinkClass, _TTableGeFileLink::kByTableIdTableRecordIdMiscId,
                            {Variant(IDTABLEEMBOOKING), Variant(recordId)});
    TableDeleteTransactions(db, &k_TTableEMWaitingListClass, kEMWaitingListByBooking, {Variant(number)});
    {
      TzvTable& resources = GetTableEMResource();
      // Resources outlive the booking; only their link to it is cleared. Their ids are collected
      // first because clearing the link takes a row out of the range being walked.
      std::vector<int32_t> held;
      {
        TzvTableState state(resources);
        state.Index(_TTableEMResource::kByBookingRecId).Range({Variant(recordId)}, {Variant(recordId)});
        for (resources.First(); !resources.Eof(); resources.Next())
          held.push_back(resources.FieldByNameZv("RecordId")->AsInteger());
      }
      for (int32_t id : held) EMClearResourceBookingLink(db, id);
    }
    gEMDeleteBookingIndexes(db, number);
    TzvRecordTable::InternalDelete();
    // The number goes back to its series when it was the last one drawn. The series is the
    // booking's own kind, whatever kind this table object serves.
    if (kind >= kEMKindUndefined && kind <= kEMKindConference) GiveBackBookingNumber(db, kind, number);
  });
}

// Ties a table to a master booking: the master gets a pointer to the table in the chosen slot, and
// the follow callback runs on each scroll of the master. Linking to the present master again
// changes nothing, and a different one is first unlinked, so the old master keeps no pointer to
// this table.
void TEMBookingLink::Link(TzvTable& table, TzvTable* _TTableEMBooking::*slot, _TTableEMBooking* master,
                          std::function<void()> follow) {
  if (master == Master()) return;
  Link(nullptr);
  if (master == nullptr) return;
  fMaster = master;
  fSlot = slot;
  master->*slot = &table;
  fFollow.Join(master->fScrollFollowers, [follow](TDataSet&) { follow(); });
  // Called once straight away, since the master may already stand on a booking and would otherwise
  // be followed only from its next move.
  follow();
}

// The master is read before fMaster is cleared, because its slot still has to be emptied. Without
// a master the method ends there, so a second unlink does nothing.
void TEMBookingLink::Link(std::nullptr_t) {
  _TTableEMBooking* master = Master();
  fMaster = nullptr;
  if (master == nullptr) return;
  if (fSlot != nullptr) master->*fSlot = nullptr;
  fFollow.Leave();
}

// The companion tables are freed with the slots that own them. The linked sale-line table is held
// by plain pointer and is not deleted here.
_TTableEMBooking::~_TTableEMBooking() = default;

}  // namespace zv
