/*
 * Keeps the participants of bookings: students of courses, guests of hotels and people at events.
 * A row may carry its person itself or point by number to a customer, member or other register,
 * and two helper objects, one for the person and one for the payer, show and collect the columns
 * of those. Field changes fill in related values, validation gathers the refusals, and the post
 * then writes the row together with the booking's count, the room links, sale lines, customers and
 * remarks in one transaction. BookingType steers the differences between the kinds and is read
 * already when the fields are created. Modified flags tell typed values from looked-up ones, so
 * each lookup that fills a column the post examines has to clear them.
 */
#include "tables/em/em_participants.h"

#include <utility>

#include "dataset/variant.h"
#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tables/em/em_settings.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/national_register.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

#define ZV_EMPARTICIPANTS_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(EventBookingRecordId, idtLongInt, 4)         \
  F(LineId, idtLongInt, 4)                       \
  F(BookingTime, idtDateTime, 8)                 \
  F(ParticipantsType, idtLongInt, 4)             \
  F(Participants, idtZString, 13)                \
  F(PayerType, idtLongInt, 4)                    \
  F(PayerNumber, idtZString, 13)                 \
  F(BookingStatus, idtLongInt, 4)                \
  F(PaymentStatus, idtLongInt, 4)                \
  F(Discount, idtDouble, 8)                      \
  F(Text, idtZString, 61)                        \
  F(PriceId, idtZString, 21)                     \
  F(RelativeName, idtZString, 41)                \
  F(RelativeSSNumber, idtZString, 11)            \
  F(RelativeEmail, idtZString, 101)              \
  F(RelativePhone, idtZString, 21)               \
  F(ParticipantPhone, idtZString, 21)            \
  F(NOTUSED, idtZString, 21)                     \
  F(Resource, idtZString, 21)                    \
  F(ParticipantName, idtZString, 61)             \
  F(ParticipantCountryCode, idtZString, 3)       \
  F(IsPresent, idtBoolean, 1)                    \
  F(ParticipantEmail, idtZString, 101)           \
  F(Grade, idtDouble, 8)                         \
  F(HasGraduated, idtBoolean, 1)                 \
  F(SalesPerson, idtZString, 13)                 \
  F(AttendancePercent, idtDouble, 8)             \
  F(Price, idtDouble, 8)                         \
  F(PaymentTransactionNumber, idtZString, 31)    \
  F(PaymentAuthorisationNumber, idtZString, 31)  \
  F(DiscountType, idtLongInt, 4)                 \
  F(VisitReason, idtLongInt, 4)                  \
  F(DoNotUseEndField, idtByte, 1)

constexpr TzvFieldDecl kEMParticipantsFields[] = {ZV_EMPARTICIPANTS_FIELDS(ZV_FIELD_DECL)};
constexpr uint16_t kEMParticipantsDup = kdDuplicates | kdModifiable;
// No key here is unique on booking and person, so the table itself accepts the same person twice.
// That rule is kept in code by RegisteredAlreadyRefusal, which searches the key on booking, type
// and number.
constexpr TzvKeyDecl kEMParticipantsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kEMParticipantsDup, {"EventBookingRecordId", "LineId"}},
    {kEMParticipantsDup, {"EventBookingRecordId", AltCollate("ParticipantName")}},
    {kEMParticipantsDup, {"EventBookingRecordId", "BookingTime"}},
    {kEMParticipantsDup, {"Participants"}},
    {kEMParticipantsDup, {AltCollate("ParticipantName")}},
    {kEMParticipantsDup, {"EventBookingRecordId", "ParticipantsType", "Participants"}},
    {kEMParticipantsDup, {"EventBookingRecordId", "BookingStatus"}},
    {kEMParticipantsDup, {"PayerNumber"}},
    {kEMParticipantsDup, {"EventBookingRecordId", AltCollate("Resource")}},
    {kEMParticipantsDup, {"IsPresent", "EventBookingRecordId"}},
};

// The action log's rows of a booking: index 1 (LinkType, LinkId, ActionDate), link type 2 (booking)
// with the booking's record id, the participant as the row's line.
constexpr int32_t kActionLogLinkBooking = 2;
constexpr int32_t kViewCustomers = IDTABLEARCUSTOMERS;
constexpr int32_t kExtraDescMisc = 200;

struct TCalcDecl {
  const char* Name;
  const char* Caption;
  int32_t TextNumber;
  TFieldType Type;
  int Size;
};
// These values are not stored in the row. BookingNumber and ExtraDesc can also be typed into: the
// post turns a typed booking number into the booking's record id, and writes changed remarks to
// the memo of their owner.
constexpr TCalcDecl kEMParticipantsCalc[] = {
    {"BookingName", "Nafn á bókun", 3030686, ftString, 46},
    {"CourseName", "Námskeið", 3037743, ftString, 41},
    {"CourseNumber", "Námskeiðsnúmer", 3030690, ftString, 11},
    {"BookingDateFrom", "Dags frá", 3030687, ftDateTime, 0},
    {"BookingDateTo", "Dags til", 3030688, ftDateTime, 0},
    {"SalesPersonName", "Nafn sölumanns", 3031209, ftString, 31},
    {"MasterBookingStatus", "Staða bókunar", 3031210, ftInteger, 0},
    {"SettleStatus", "Jöfnunarstaða", 3038386, ftInteger, 0},
    {"ExtraDesc", "Athugasemdir", 3031086, ftString, 2001},
    {"BookingNumber", "Bókun", 3036500, ftString, 11},
};

std::string Trimmed(const std::string& text) { return _BOff_(text, ' '); }

// The person columns a post writes to the customer, with the customer's field of each.
struct TPersonColumn {
  TCRMPerson::Column Column;
  const char* CustomerField;
};
// The post copies a column listed here to the customer only when it was modified. A new column
// needs its pair in this list, or typing in it neither triggers the write nor reaches the
// customer.
constexpr TPersonColumn kPersonColumns[] = {
    {TCRMPerson::kName, "Name"},       {TCRMPerson::kAddress1, "Address1"}, {TCRMPerson::kEMail, "Email"},
    {TCRMPerson::kZipCode, "ZipCode"}, {TCRMPerson::kCountry, "CountryCode"}, {TCRMPerson::kPhone, "Phone"},
};

// Decides whether the post has to write the person anywhere. Only the modified flag counts, not
// the value, so a lookup that left it set would cause a write without anyone having typed. Columns
// the helper does not have are passed over.
bool AnyChanged(TCRMPerson& person) {
  for (const TPersonColumn& c : kPersonColumns)
    if (TzvField* f = person.Field(c.Column); f != nullptr && f->Modified()) return true;
  return false;
}

}  // namespace

constinit const TzvTableLayout kEMParticipantsLayout{
    .PhysicalName = "EMPART", .TableId = IDTABLEEMPARTICIPANTS, .DisplayName = "Þátttakendur",
    .Fields = kEMParticipantsFields, .Keys = kEMParticipantsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMParticipantsClass};

ZV_TABLE_CLASS(_TTableEMParticipants, kTzvTableClass);

_TTableEMParticipants::_TTableEMParticipants(TzvDatabase* database)
    : TzvTable(database), fPerson(std::make_unique<TCRMPerson>(*this)), fPayer(std::make_unique<TCRMPerson>(*this)) {
  UseLayout(kEMParticipantsLayout);
  fPerson->CreateIfNotExist = true;
  fPayer->CreateIfNotExist = true;
}

// Lets go of the booking first, since the link's scroll callback holds this object. An exception
// leaving a destructor would end the program, so it is swallowed.
_TTableEMParticipants::~_TTableEMParticipants() {
  try {
    LinkMaster(nullptr);
  } catch (...) {
  }
}

// Offers three kinds only; Validate and the lookups handle further kinds that a row may already
// hold.
std::vector<std::pair<int32_t, std::string>> _TTableEMParticipants::ParticipantTypeChoices() {
  return {{kEMPersonOnRow, zvFormatString("Þátttakandi", {}, 3028762)},
          {kEMPersonCustomer, zvFormatString("Skuldunautur", {}, 3028763)},
          {kEMPersonMember, GetComboValuesByKey(kComboKeyCRMLinkType, kEMPersonMember)}};
}

// Made on first use and then kept by this object; a log that has been closed since is opened
// again.
_TTableGeActionLogg& _TTableEMParticipants::CreateTableGeActionLogg() {
  if (!fActionLog) fActionLog = std::make_unique<_TTableGeActionLogg>(Database());
  if (!fActionLog->Active()) fActionLog->Open();
  return *fActionLog;
}

// Removes the participant's rows from the booking's action log. The index reaches only as far as
// the booking, so the line id is compared row by row. A delete leaves the log on the following
// row, which is why Next is called only for rows that stay; calling it after a delete too would
// skip one.
void _TTableEMParticipants::DeleteActionLogg() {
  const int32_t booking = FieldByNameZv("EventBookingRecordId")->AsInteger();
  const int32_t self = FieldByNameZv("RecordId")->AsInteger();
  _TTableGeActionLogg& log = CreateTableGeActionLogg();
  TzvTableState state(log);
  state.Index(_TTableGeActionLogg::kByLinkTypeLinkIdActionDate).Range({Variant(kActionLogLinkBooking), Variant(booking)},
                                     {Variant(kActionLogLinkBooking), Variant(booking)});
  for (log.First(); !log.Eof();)
    if (log.Obj().LinkLineId->AsInteger() == self)
      log.Delete();
    else
      log.Next();
}

std::string GetEMParticipantDefaultName(int32_t bookingKind) {
  return bookingKind == kEMKindHotel ? zvFormatString("Gestur", {}, 3033323) : std::string();
}

// From here on a scroll in the booking calls MasterScroll; passing null ends the link.
void _TTableEMParticipants::LinkMaster(_TTableEMBooking* master) {
  fLink.Link(*this, &_TTableEMBooking::LinkParticipants, master, [this] { MasterScroll(); });
}

// Narrows the table to the booking the master stands on, with the same id as both ends of the
// range. It acts only in browse state, so a row being edited or inserted is not moved away from
// under the user.
void _TTableEMParticipants::MasterScroll() {
  if (fLink.Master() != nullptr && Active() && State() == dsBrowse) {
    const int32_t id = fLink.Master()->Obj().RecordId->AsInteger();
    CancelRange();
    SetIndexNumber(kEMParticipantsByBooking);
    SetRange({Variant(id)}, {Variant(id)});
    First();
  }
}

void _TTableEMParticipants::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  for (const TCalcDecl& c : kEMParticipantsCalc) {
    std::string caption = zvFormatString(c.Caption, {}, c.TextNumber);
    // A course shows its own words for two of the captions. BookingType therefore has to be set
    // before the fields are created, as a later change does not reach captions already made.
    if (BookingType == kEMKindSeminar && std::string_view(c.Name) == "BookingName")
      caption = zvFormatString("Námskeið", {}, 3030542);
    if (BookingType == kEMKindSeminar && std::string_view(c.Name) == "BookingNumber")
      caption = zvFormatString("Númer", {}, 3031079);
    AddLookupField(c.Name, caption, c.Type, c.Size, nullptr, false, 0, 0);
  }
  fPerson->DoCreateCalcFields("", "");
  fPayer->DoCreateCalcFields("Payer", zvFormatString("Greiðandi", {}, 3031132));
}

void _TTableEMParticipants::DoCreateFields() {
  TzvTable::DoCreateFields();
  // Both numbers are right-justified in the record, so the code trims them before testing for
  // empty or comparing, but passes Participants untrimmed as an index key.
  for (const char* number : {"Participants", "PayerNumber"}) FieldByNameZv(number)->StringRJust = true;
  FieldByNameZv("Participants")->Viewid = IDTABLEEMPARTICIPANTS;
  FieldByNameZv("PayerNumber")->Viewid = kViewCustomers;
  FieldByNameZv("ParticipantCountryCode")->Viewid = IDTABLECOUNTRY;
  FieldByNameZv("PriceId")->Viewid = IDTABLEEMPRICE;
  FieldByNameZv("Resource")->Viewid = IDTABLEEMRESOURCE;
  FieldByNameZv("SalesPerson")->Viewid = IDTABLEGESALESPERSONS;
  for (const char* hidden : {"NOTUSED", "PriceId", "ParticipantsType", "Text", "PaymentStatus"})
    FieldByNameZv(hidden)->SetVisible(false);
  // BookingName stands for the whole calculated set, since all of it is added in one loop. Without
  // it there are no person columns to set up either, and the lines below would look for fields
  // that do not exist. The same test appears as withPersons in the field changes and the post.
  if (FindField("BookingName") == nullptr) return;
  // Calculated values are computed only when a view asks for them: each reads the booking, whose
  // own values may read this table again.
  for (const TCalcDecl& c : kEMParticipantsCalc) FieldByNameZv(c.Name)->SetActive(false);
  fPerson->DoCreateFields();
  fPayer->DoCreateFields();
  for (TCRMPerson* p : {fPerson.get(), fPayer.get()}) {
    if (TzvField* zip = p->Field(TCRMPerson::kZipCode)) zip->Viewid = IDTABLEPOSTCODES;
    if (TzvField* country = p->Field(TCRMPerson::kCountry)) country->Viewid = IDTABLECOUNTRY;
  }
  FieldByNameZv("CourseNumber")->Viewid = IDTABLEEMCOURSES;
  FieldByNameZv("BookingNumber")->Viewid = IDTABLEEMBOOKING;
  // Must run after the base has created the fields, as it replaces labels they already have.
  auto label = [&](const char* field, const char* text, int32_t number) {
    FieldByNameZv(field)->SetDisplayLabel(zvFormatString(text, {}, number));
  };
  if (BookingType == kEMKindSeminar) {
    label("BookingStatus", "Staða", 3030691);
    FieldByNameZv("IsPresent")->SetVisible(false);
  }
  if (BookingType == kEMKindHotel) {
    label("Resource", "Herbergi", 3030414);
    label("IsPresent", "Innskráður", 3030571);
    label("Participants", "Númer", 3031922);
    for (const char* hidden : {"BookingStatus", "CourseName", "CourseNumber", "SettleStatus", "RelativeName",
                               "RelativeSSNumber", "RelativeEmail", "RelativePhone", "Discount", "Price"})
      FieldByNameZv(hidden)->SetVisible(false);
  }
}

// Fills the defaults of a new row. The booking id is set first, because the guest's number further
// down is counted from it.
void _TTableEMParticipants::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto set = [&](const char* name, const Variant& v) { FieldByNameZv(name)->SetAsVariant(v); };
  if (fLink.Master() != nullptr && fLink.Master()->Active()) {
    set("EventBookingRecordId", Variant(fLink.Master()->Obj().RecordId->AsInteger()));
    // A country already on the row is kept; otherwise the booking's country is taken.
    if (Trimmed(FieldByNameZv("ParticipantCountryCode")->AsString()).empty())
      set("ParticipantCountryCode", Variant(fLink.Master()->Obj().CountryCode->AsString()));
  }
  const int32_t booking = FieldByNameZv("EventBookingRecordId")->AsInteger();
  set("PayerType", Variant(kEMPayerParticipant));
  // For courses the kind of participant and the sales person come from the company settings; other
  // bookings start with a customer.
  if (BookingType == kEMKindSeminar) {
    set("ParticipantsType", Variant(db.GetGeCtrlNumber(kEmCourseParticipantType)));
    set("SalesPerson", Variant(db.GetGeCtrlString(setting::kEmDefaultCourseSalesPersonNumber)));
  } else {
    set("ParticipantsType", Variant(kEMPersonCustomer));
  }
  // Guests get a running name: with two participants on the booking the new one becomes "Gestur
  // 3". It also satisfies the rule in Validate that a row without a number needs a name.
  if (BookingType == kEMKindHotel)
    set("ParticipantName", Variant(GetEMParticipantDefaultName(kEMKindHotel) + " " +
                                   std::to_string(EMBookGetParticipantsCount(db, booking) + 1)));
  if (fLink.Master() != nullptr && fLink.Master()->Active()) {
    // A maximum of 0 means no limit. With a maximum of 20 and 20 already counted, the new row
    // starts on the waiting list unless it is an invitation. This is only the proposal shown to
    // the user; InternalPost counts again when the row is written.
    const int32_t max = fLink.Master()->Obj().MaxParticipants->AsInteger();
    if (max > 0 && EMBookGetParticipantsCount(db, booking) >= max &&
        FieldByNameZv("BookingStatus")->AsInteger() != kEMParticipantInvited)
      set("BookingStatus", Variant(kEMParticipantWaiting));
  }
}

// Carries a changed value on to the fields that depend on it. The branches exclude each other, so
// one call handles one field, and person columns are recognised by their address, not by name.
void _TTableEMParticipants::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string& name = field.FieldName();
  TzvField* type = FieldByNameZv("ParticipantsType");
  const bool withPersons = FindField("BookingName") != nullptr;
  // The customer's discount can only raise the row's: 10 on the row stays 10 against a customer's
  // 5 and becomes 15 against 15. The customers table must already stand on the right customer.
  auto raiseDiscount = [&](TzvTable& customers) {
    const double discount = customers.FieldByNameZv("Discount")->AsFloat();
    if (FieldByNameZv("Discount")->AsFloat() < discount) FieldByNameZv("Discount")->SetAsFloat(discount);
  };
  if (name == "Participants") {
    const std::string number = Trimmed(field.AsString());
    if (number.empty()) return;
    // A number that belongs to a customer turns a person kept on the row into a customer. This has
    // to happen before the person lookup, which is given the type, and the type is read anew after
    // it.
    if (type->AsInteger() == kEMPersonOnRow && CustomerExists(db, number, false)) type->SetAsInteger(kEMPersonCustomer);
    if (withPersons) fPerson->DoOnLookupfields(type->AsInteger(), number, "");
    const int32_t kind = type->AsInteger();
    // For a member the customer is looked up last, so that the shared customers table read below
    // stands on the customer of that number. A member without a customer record gets nothing
    // copied.
    if ((kind == kEMPersonCustomer && CustomerExists(db, number, false)) ||
        (kind == kEMPersonMember && ORMemberExists(db, number, false) && CustomerExists(db, number, false))) {
      TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
      FieldByNameZv("ParticipantName")->SetAsString(customers.FieldByNameZv("Name")->AsString());
      FieldByNameZv("ParticipantEmail")->SetAsString(customers.FieldByNameZv("Email")->AsString());
      FieldByNameZv("ParticipantCountryCode")->SetAsString(customers.FieldByNameZv("CountryCode")->AsString());
      raiseDiscount(customers);
      if (TzvField* memo = static_cast<TzvField*>(FindField("ExtraDesc")); memo != nullptr && memo->Active() && withPersons) {
        memo->SetAsString(GetGeMemo(db, fPerson->TableID(), fPerson->RecordID(), kExtraDescMisc, 0));
        // The remarks shown are the stored ones, so the flag is cleared; left set, the post would
        // write them back as a change.
        memo->SetModified(false);
      }
    }
  } else if (name == "ParticipantsType") {
    // The number field opens the list matching the kind; kinds other than customer and member get
    // none.
    const int32_t kind = field.AsInteger();
    FieldByNameZv("Participants")->Viewid =
        kind == kEMPersonCustomer ? kViewCustomers : kind == kEMPersonMember ? IDTABLEORMEMBER : 0;
  } else if (name == "PayerNumber") {
    const std::string number = Trimmed(field.AsString());
    std::string before;
    {
      // In the old-value state the fields answer with what the row held before the edit. The guard
      // puts the state back when the block ends, also when a read throws, so the rest of the
      // method sees the edited values again.
      const TDataSetState saved = SetTempState(dsOldValue);
      TzvTableState restore;
      restore.OnExit([this, saved] { RestoreState(saved); });
      if (State() != dsInsert) before = Trimmed(FieldByNameZv("PayerNumber")->AsString());
    }
    // Only a first payer switches the payer type and raises the discount. Replacing one payer with
    // another leaves both as they are, so a discount already agreed is not touched.
    if (before.empty() && !number.empty() && CustomerExists(db, number, false)) {
      if (FieldByNameZv("PayerType")->AsInteger() != kEMPayerCustomer)
        FieldByNameZv("PayerType")->SetAsInteger(kEMPayerCustomer);
      raiseDiscount(db.SharedTable(IDTABLEARCUSTOMERS));
    }
    if (withPersons) fPayer->DoOnLookupfields(kEMPersonCustomer, number, "");
  } else if (name == "RelativeSSNumber") {
    // The name is taken from the national register only when the system's country is Iceland; a
    // number not found there leaves the name as typed.
    if (db.SystemCountryIsIceLand())
      if (const TNationalRegisterRow row = FindInNationalRegister(db, Trimmed(field.AsString())); row.Found)
        FieldByNameZv("RelativeName")->SetAsString(row.Name);
  } else if (name == "ParticipantCountryCode") {
    const std::string upper = ISLUppercaseString(field.AsString());
    // Written only when it differs: "is" becomes "IS", and the change this sets off finds nothing
    // more to do, so it ends there.
    if (upper != field.AsString()) field.SetAsString(upper);
  } else if (withPersons && &field == fPerson->Field(TCRMPerson::kName)) {
    // The row keeps its own copy of the name, so what is typed in the person's column follows into
    // it at once; the country below works the same way.
    FieldByNameZv("ParticipantName")->SetAsString(field.AsString());
  } else if (withPersons && &field == fPerson->Field(TCRMPerson::kCountry)) {
    FieldByNameZv("ParticipantCountryCode")->SetAsString(field.AsString());
  } else if ((name == "Resource" || name == "EventBookingRecordId") && BookingType == kEMKindHotel) {
    // The guest shares the check-in state of the room, so changing the room or the booking reads
    // it again. Without a booking there is nothing to ask, and the value stays.
    const int32_t booking = FieldByNameZv("EventBookingRecordId")->AsInteger();
    if (booking != 0)
      FieldByNameZv("IsPresent")->SetAsBoolean(IsRoomCheckedIn(db, booking, FieldByNameZv("Resource")->AsString()));
  }
}

// Finds the record the remarks belong to. A person who exists only on the row has them under the
// participant's record id; others have them under their own register record, so the same remarks
// show wherever that person appears. The id may be 0, and both callers then leave the memo alone.
void _TTableEMParticipants::MemoOwner(int32_t& tableId, int32_t& recordId) {
  const int32_t kind = FieldByNameZv("ParticipantsType")->AsInteger();
  if (kind == kEMPersonOnRow || kind == kEMPersonParticipant || kind == kEMPersonNone) {
    tableId = IDTABLEEMPARTICIPANTS;
    recordId = FieldByNameZv("RecordId")->AsInteger();
  } else {
    tableId = fPerson->TableID();
    recordId = fPerson->RecordID();
  }
}

// Computes the person, the payer and the calculated values for the current row. Values from the
// booking are worked out only for active fields. ParticipantsType decides whether the person's
// columns come from the row or from a register.
void _TTableEMParticipants::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto active = [&](const char* name) { return FieldByNameZv(name)->Active(); };
  auto put = [&](const char* name, const Variant& v) {
    if (TzvField* f = FieldByNameZv(name); f->Active()) f->SetAsVariant(v);
  };
  const int32_t kind = FieldByNameZv("ParticipantsType")->AsInteger();
  const std::string number = FieldByNameZv("Participants")->AsString();
  if (kind == kEMPersonOnRow) {
    // The helper is run first and the row's own values are laid over it, so what the row holds
    // wins.
    fPerson->DoOnLookupfields(kind, number, "");
    const std::pair<TCRMPerson::Column, const char*> own[] = {{TCRMPerson::kName, "ParticipantName"},
                                                              {TCRMPerson::kEMail, "ParticipantEmail"},
                                                              {TCRMPerson::kCountry, "ParticipantCountryCode"},
                                                              {TCRMPerson::kPhone, "ParticipantPhone"}};
    for (const auto& [column, field] : own)
      if (TzvField* f = fPerson->Field(column)) {
        // Filling a column marks it modified, and the flag is cleared straight away. Otherwise
        // AnyChanged would report an edit on a row that was only looked at.
        f->SetAsString(FieldByNameZv(field)->AsString());
        f->SetModified(false);
      }
  } else if (kind != kEMPersonParticipant && kind != kEMPersonNone) {
    fPerson->DoOnLookupfields(kind, number, "");
  }
  // A payer is looked up as a customer whatever kind the participant is.
  fPayer->DoOnLookupfields(kEMPersonCustomer, FieldByNameZv("PayerNumber")->AsString(), "");
  const int32_t bookingId = FieldByNameZv("EventBookingRecordId")->AsInteger();
  if (active("BookingNumber")) {
    TzvField* f = FieldByNameZv("BookingNumber");
    f->SetAsString(EMGetBookingNumber(db, bookingId));
    // InternalPost reads a modified BookingNumber as one typed by the user and moves the
    // participant to that booking, so a looked-up number must not keep the flag.
    f->SetModified(false);
  }
  if (active("ExtraDesc")) {
    int32_t tableId = 0, recordId = 0;
    // Uses the same owner as InternalPost does when it writes, so remarks are read from where they
    // were saved. An owner id of 0 shows empty remarks.
    MemoOwner(tableId, recordId);
    TzvField* f = FieldByNameZv("ExtraDesc");
    f->SetAsString(recordId == 0 ? std::string() : GetGeMemo(db, tableId, recordId, kExtraDescMisc, 0));
    f->SetModified(false);
  }
  // One lookup of the booking serves all of these values, and it is skipped when none of them is
  // shown.
  const bool anyBooking = active("BookingName") || active("CourseName") || active("CourseNumber") ||
                          active("BookingDateFrom") || active("BookingDateTo") || active("MasterBookingStatus");
  // The lookup leaves the shared booking table on the booking; the reads below depend on that.
  if (anyBooking && EMBookingExists(db, bookingId, false)) {
    TzvTable& b = db.SharedTable(IDTABLEEMBOOKING);
    const std::string course = b.FieldByNameZv("Courses")->AsString();
    const std::string bookingNumber = b.FieldByNameZv("BookingNumber")->AsString();
    put("BookingName", Variant(b.FieldByNameZv("Name")->AsString()));
    put("CourseNumber", Variant(course));
    put("BookingDateFrom", Variant(b.FieldByNameZv("DateFrom")->AsFloat()));
    put("BookingDateTo", Variant(b.FieldByNameZv("DateTo")->AsFloat()));
    put("MasterBookingStatus", Variant(b.FieldByNameZv("Status")->AsInteger()));
    if (active("CourseName")) put("CourseName", Variant(EMCourseName(db, course)));
    // A guest's room may be taken for only part of the booking, so its dates replace the
    // booking's: a booking from 1 to 10 June with the room from 3 to 5 June shows 3 and 5. This
    // must follow the general dates, or they would overwrite the room's.
    const std::string room = Trimmed(FieldByNameZv("Resource")->AsString());
    if ((active("BookingDateFrom") || active("BookingDateTo")) && !room.empty() &&
        EMResourceBookingExists(db, bookingId, room)) {
      TzvTable& rb = db.SharedTable(IDTABLEEMRESOURCEBOOKING);
      put("BookingDateFrom", Variant(rb.FieldByNameZv("DateFrom")->AsFloat()));
      put("BookingDateTo", Variant(rb.FieldByNameZv("DateTo")->AsFloat()));
    }
    (void)bookingNumber;
  }
  if (active("SalesPersonName")) put("SalesPersonName", Variant(SalesPersonName(db, FieldByNameZv("SalesPerson")->AsString())));
  if (active("SettleStatus")) {
    // Without a payer the participant settles for himself, so his own number is used.
    std::string payer = Trimmed(FieldByNameZv("PayerNumber")->AsString());
    if (payer.empty()) payer = number;
    put("SettleStatus", Variant(EMParticipantSettledType(db, bookingId, payer, FieldByNameZv("RecordId")->AsInteger())));
  }
}

// Gives the booking the rules apply to while a typed booking number has not yet been turned into
// an id; that happens only in the post. The answer is 0 when neither is there.
int32_t _TTableEMParticipants::RulesBookingId() {
  const int32_t id = FieldByNameZv("EventBookingRecordId")->AsInteger();
  if (id != 0) return id;
  TzvField* typed = static_cast<TzvField*>(FindField("BookingNumber"));
  if (typed == nullptr || !typed->Modified() || Trimmed(typed->AsString()).empty()) return 0;
  return GetEMBookingID(GetDefaultDatabase(*this), typed->AsString());
}

// Returns the refusal text when the same person is already on the booking, or an empty text when
// he may be registered. Rows without a number are not compared, so several people known by name
// only can stand on one booking. Validate calls it first, and InternalPost again under the
// booking's lock.
std::string _TTableEMParticipants::RegisteredAlreadyRefusal(int32_t bookingId) {
  TzvField* participants = FieldByNameZv("Participants");
  const std::string number = Trimmed(participants->AsString());
  if (number.empty()) return "";
  // An object of its own: the row validated may be the database's shared participants object.
  _TTableEMParticipants others(Database());
  others.Open();
  others.SetIndexNumber(kEMParticipantsByBookingAndPerson);
  // Type and number go together in the key: number 100 as a customer and number 100 as a member
  // are two different people. The number is passed as the field holds it, not trimmed, to match
  // the stored form.
  const std::vector<Variant> key{Variant(bookingId), Variant(FieldByNameZv("ParticipantsType")->AsInteger()),
                                 Variant(participants->AsString())};
  others.SetRange(key, key);
  const int32_t self = FieldByNameZv("RecordId")->AsInteger();
  bool duplicate = false;
  // In an insert any row found is a duplicate; in an edit the row finds itself, which its record
  // id rules out.
  for (others.First(); !others.Eof() && !duplicate; others.Next())
    duplicate = State() == dsInsert || others.FieldByNameZv("RecordId")->AsInteger() != self;
  return duplicate ? zvFormatString("Nemandinn %s er þegar skráður á þetta námskeið", {number}, 3031124) : "";
}

// Checks the row against the rules, numbered in the notes below. Each failure goes through
// ThrowOrAddValidateMessage, and whatever texts were gathered are raised together at the end.
// Later rules therefore cannot assume that earlier ones held.
void _TTableEMParticipants::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  // Tells InternalPost that this row went through the rules, so the search for a duplicate is
  // repeated there under the lock. A post without validation skips that search.
  fRulesValidated = true;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const std::string& message) {
    // The first failing field is remembered and goes with the collected texts, whichever fields
    // fail after it.
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  TzvField* participants = FieldByNameZv("Participants");
  TzvField* payerField = FieldByNameZv("PayerNumber");
  const std::string number = Trimmed(participants->AsString());
  const std::string payer = Trimmed(payerField->AsString());
  const int32_t kind = FieldByNameZv("ParticipantsType")->AsInteger();
  const int32_t payerType = FieldByNameZv("PayerType")->AsInteger();
  const std::string missingParticipant = zvFormatString("Þátttakandi er ekki til", {}, 3021077);
  // 1-4: who pays.
  if (payerType == kEMPayerParticipant && BookingType != kEMKindHotel && !number.empty() &&
      !EMProspectExists(db, number, kind, false))
    fail(participants, missingParticipant);
  if (payerType == kEMPayerParticipant && BookingType == kEMKindSeminar && number.empty())
    fail(participants, zvFormatString("Skrá þarf númer þátttakanda ef hann á að vera greiðandi", {}, 3031242));
  if (payerType == kEMPayerCustomer && payer.empty())
    fail(payerField, zvFormatString("Nauðsynlegt að skrá greiðanda", {}, 3031130));
  // Kept in a variable because an unknown payer is reported twice, here as the payer and below as
  // the customer. An empty payer number is not counted as missing; it has its own message.
  const bool payerMissing = payerType == kEMPayerCustomer && !payer.empty() && !CustomerExists(db, payer, false);
  if (payerType == kEMPayerCustomer && (payer.empty() || payerMissing))
    fail(payerField, zvFormatString("Greiðandi %s er ekki til", {payer}, 3031131));
  // 5-7: the person and the payer exist.
  if (!number.empty()) {
    auto missing = [&](const char* caption, int32_t text) {
      fail(participants, notexistsText(zvFormatString(caption, {}, text), number));
    };
    // Each kind is looked up in its own register with the raising turned off, so the message can
    // be collected with the others. Kinds without a case are not refused here.
    switch (kind) {
      case kEMPersonProspect:
        if (!EMProspectExists(db, number, kind, false)) fail(participants, missingParticipant);
        break;
      case kEMPersonCustomer:
        if (!CustomerExists(db, number, false)) missing("Skuldunautur", 3018199);
        break;
      case kEMPersonSupporter:
        if (!DoSupporterExists(db, number, false)) missing("Stuðningsaðili", 3018211);
        break;
      case kEMPersonEmployee:
        if (!GeEmployeeExists(db, number, false)) missing("Starfsmaður", 3019348);
        break;
      case kEMPersonVendor:
        if (!VendorExists(db, number, false)) missing("Lánardrottinn", 3018200);
        break;
      case kEMPersonRelative:
        if (!ORRelativeExists(db, number, false)) missing("Aðstandandi", 3024170);
        break;
      default:
        break;
    }
  }
  if (number.empty() && Trimmed(FieldByNameZv("ParticipantName")->AsString()).empty())
    fail(participants, BookingType == kEMKindHotel ? zvFormatString("Skrá þarf gest", {}, 3031884)
                                                   : zvFormatString("Skrá þarf þátttakanda", {}, 3021076));
  if (payerMissing) fail(payerField, zvFormatString("Skuldunautur %s er ekki til", {payerField->AsString()}, 3030580));
  // 8-12: the booking.
  const int32_t bookingId = RulesBookingId();
  if (TzvField* typed = static_cast<TzvField*>(FindField("BookingNumber"));
      typed != nullptr && !Trimmed(typed->AsString()).empty() && !EMBookingExists(db, typed->AsString(), false))
    fail(typed, zvFormatString("Bókunin %s finnst ekki", {typed->AsString()}, 3031243));
  const std::string price = Trimmed(FieldByNameZv("PriceId")->AsString());
  // The price is looked up together with the booking, so a price that belongs to another booking
  // is refused.
  if (!price.empty() && !EMPriceExits(db, price, bookingId, false))
    fail(FieldByNameZv("PriceId"), zvFormatString("Verð er ekki til fyrir þessa bókun", {}, 3021079));
  if (const std::string refusal = RegisteredAlreadyRefusal(bookingId); !refusal.empty()) fail(participants, refusal);
  // These two rules concern new students only, so rows already on a finished or full course can
  // still be edited. A completed course refuses the student, while a full one only warns, and only
  // a caller that passed a warning list sees it; the post then puts him on the waiting list.
  if (State() == dsInsert && BookingType == kEMKindSeminar && EMBookingExists(db, bookingId, false)) {
    TzvTable& b = db.SharedTable(IDTABLEEMBOOKING);
    const int32_t status = b.FieldByNameZv("Status")->AsInteger();
    const int32_t max = b.FieldByNameZv("MaxParticipants")->AsInteger();
    if (status == kEMBStatusCompleted)
      fail(nullptr, zvFormatString("Ekki er hægt að skrá nemanda á námskeið sem er lokið", {}, 3032099));
    else if (warningMessage != nullptr && max > 0 && EMBookGetParticipantsCount(db, bookingId) >= max &&
             FieldByNameZv("BookingStatus")->AsInteger() != kEMParticipantInvited)
      warningMessage->push_back(zvFormatString("Hámarksfjöldi nemenda á námskeiði er %s.  Skrái á biðlista",
                                               {std::to_string(max)}, 3031078));
  }
  // 13-18: values.
  const double attendance = FieldByNameZv("AttendancePercent")->AsFloat();
  // Both ends are allowed: 0 and 100 pass, 100.5 does not.
  if (attendance < 0 || attendance > 100)
    fail(FieldByNameZv("AttendancePercent"),
         zvFormatString("Mætingarprósenta verður að vera á milli 0 og 100", {}, 3031212));
  const double discount = FieldByNameZv("Discount")->AsFloat();
  // The limit applies only when the discount is a percentage; other discount types are not bounded
  // here.
  if (FieldByNameZv("DiscountType")->AsInteger() == _cbDtPercent && (discount < 0 || discount > 100))
    fail(FieldByNameZv("Discount"), zvFormatString("Afsláttarprósenta verður að vera á milli 0 og 100", {}, 3031244));
  const std::string salesPerson = Trimmed(FieldByNameZv("SalesPerson")->AsString());
  if (!salesPerson.empty() && !SalesPersonExists(db, salesPerson, false))
    fail(FieldByNameZv("SalesPerson"), zvFormatString("Sölumaður %s er ekki til", {salesPerson}, 3031297));
  // The same check for both persons, each with its own text number, so the messages can tell the
  // participant's address from the payer's. An empty address is accepted.
  for (auto [person, text] : {std::pair{fPerson.get(), 3031298}, {fPayer.get(), 3031299}}) {
    TzvField* email = person->Field(TCRMPerson::kEMail);
    if (email != nullptr && !Trimmed(email->AsString()).empty() && !ValidEmailAddress(email->AsString()))
      fail(email, zvFormatString("Netfangið \"%s\" er ekki löglegt", {email->AsString()}, text));
  }
  const std::string country = Trimmed(FieldByNameZv("ParticipantCountryCode")->AsString());
  if (!country.empty() && !CountryExists(db, country, false))
    fail(FieldByNameZv("ParticipantCountryCode"), zvFormatString("Landið \"%s\" er ekki þekkt", {country}, 3037562));
  // 19-20: the guest's room.
  const std::string room = Trimmed(FieldByNameZv("Resource")->AsString());
  if (BookingType == kEMKindHotel && !room.empty()) {
    if (!EMResourceBookingExists(db, bookingId, room)) {
      fail(FieldByNameZv("Resource"), zvFormatString("Herbergi númer %s er ekki úthlutað á bókuninni.", {room}, 3031582));
    } else {
      // The room lookup above has left the shared table on this booking's row for the room, where
      // the limit and the number of linked guests are read.
      TzvTable& rb = db.SharedTable(IDTABLEEMRESOURCEBOOKING);
      const int32_t max = rb.FieldByNameZv("MaxResourceLinkCount")->AsInteger();
      std::string before;
      // The room held before the edit is needed because the guest is already counted in it. With a
      // maximum of 2 and 2 guests linked, a third is refused, yet either of the two can still be
      // saved as long as the room stays the same.
      if (State() != dsInsert) {
        const TDataSetState saved = SetTempState(dsOldValue);
        TzvTableState restore;
        restore.OnExit([this, saved] { RestoreState(saved); });
        before = FieldByNameZv("Resource")->AsString();
      }
      // A maximum that is not set (-1) is no limit.
      if (max >= 0 && rb.FieldByNameZv("ResourceLinkCount")->AsInteger() >= max &&
          StringMin(before, room) != 0)
        fail(FieldByNameZv("Resource"), zvFormatString("Það er einungis hægt að bóka %s gesti á herbergi %s",
                                                       {std::to_string(max), room}, 3025122));
    }
  }
  // Raises everything collected above in one exception; with no messages the row is accepted.
  ThrowValidateMessageIfNeeded(messages, first);
}

// A student cannot be taken off a completed course. Other kinds of booking are not checked, and
// neither is a row whose booking no longer exists.
bool _TTableEMParticipants::CanDelete(std::string& errorText) {
  errorText.clear();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (BookingType == kEMKindSeminar && EMBookingExists(db, FieldByNameZv("EventBookingRecordId")->AsInteger(), false) &&
      db.SharedTable(IDTABLEEMBOOKING).FieldByNameZv("Status")->AsInteger() == kEMBStatusCompleted) {
    errorText = zvFormatString("Ekki er hægt að skrá nemanda af námskeiði sem er lokið", {}, 3032100);
    return false;
  }
  return true;
}

// Writes the modified columns of a person to the customer with this number, creating the customer
// when there is none. Columns nobody touched are left out, so the customer's other data is not
// overwritten by what the helper happens to show.
void _TTableEMParticipants::WritePersonToCustomer(TCRMPerson& person, const std::string& number) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  if (CustomerExists(db, number, false)) {
    customers.Edit();
  } else {
    customers.Insert();
    customers.FieldByNameZv("Number")->SetAsString(number);
  }
  TzvTableState undo;
  // The customers table is shared by the whole database. If setting a field or posting throws, the
  // open edit is cancelled, so that the next user of the table does not find it half changed.
  undo.OnExit([&] { if (customers.State() == dsEdit || customers.State() == dsInsert) customers.Cancel(); });
  for (const TPersonColumn& c : kPersonColumns) {
    TzvField* f = person.Field(c.Column);
    if (f == nullptr || !f->Modified()) continue;
    const std::string value = c.Column == TCRMPerson::kCountry ? ISLUppercaseString(f->AsString()) : f->AsString();
    customers.FieldByNameZv(c.CustomerField)->SetAsString(value);
  }
  customers.Post();
  // Reached only after a successful post, when there is nothing left to cancel.
  undo.KeepChanges();
}

// Writes the row and everything that follows from it in one transaction, so a failure in a later
// step takes the earlier ones back too. The order matters: the booking is settled first, then the
// duplicate search, the counts and the status, the person and the room; the row itself comes next,
// and last the steps that need its record id or its new place.
void _TTableEMParticipants::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool inserting = State() == dsInsert;
  // For a new row these stay empty and zero, so the comparisons below treat a value given at once
  // as a change from nothing.
  struct {
    std::string Resource, SalesPerson;
    double Discount = 0;
    int32_t DiscountType = 0, Booking = 0, Status = 0;
  } old;
  if (!inserting) {
    // Read before anything is changed below; the booking left behind, the old room and the old
    // status are needed after the row has been overwritten.
    const TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([this, saved] { RestoreState(saved); });
    old = {FieldByNameZv("Resource")->AsString(), FieldByNameZv("SalesPerson")->AsString(),
           FieldByNameZv("Discount")->AsFloat(), FieldByNameZv("DiscountType")->AsInteger(),
           FieldByNameZv("EventBookingRecordId")->AsInteger(), FieldByNameZv("BookingStatus")->AsInteger()};
  }
  bool moved = false;
  // Reads the flag and resets it in one step, so one validation covers one post and a later post
  // cannot lean on it.
  const bool validated = std::exchange(fRulesValidated, false);
  RunInTransaction(Database(), [&] {
    // The booking typed by number first: the count and the waiting list are the booking's the
    // participant ends in.
    if (TzvField* typed = static_cast<TzvField*>(FindField("BookingNumber")); typed != nullptr && typed->Modified())
      FieldByNameZv("EventBookingRecordId")->SetAsInteger(GetEMBookingID(db, typed->AsString()));
    // Read only after a typed booking number has been applied, since the steps below use this id.
    int32_t booking = FieldByNameZv("EventBookingRecordId")->AsInteger();
    moved = !inserting && booking != old.Booking;
    // A person registered on the booking is looked for again under the booking's lock: two desks
    // registering him at once would otherwise both find him missing.
    if (validated && booking != 0 && !Trimmed(FieldByNameZv("Participants")->AsString()).empty() &&
        EMBookingExists(db, booking, false)) {
      // The lock lasts until the transaction ends, so a second desk registering the same person
      // waits here and then finds the row written by the first.
      LockEMBookingUntilTransactionEnds(db, booking);
      if (const std::string refusal = RegisteredAlreadyRefusal(booking); !refusal.empty())
        RefuseAtTheWrite(*this, refusal, FieldByNameZv("Participants"));
    }
    if (inserting || moved) {
      // A participant moved to another booking leaves the count of the one he was in and joins
      // that one's as a new participant does, its waiting list too.
      // The two counts in the order of the bookings' record ids, whichever way he goes: two users
      // moving participants between the same two events in opposite directions then never hold
      // one count each while waiting for the other's.
      if (moved && old.Booking > booking) {
        // Going from booking 12 to booking 7, number 7 is raised first and 12 lowered after; going
        // from 7 to 12, the other branch lowers 7 first. Either way 7 is taken before 12.
        EMBookChangeParticipants(db, booking, db, 1);
        EMBookChangeParticipants(db, old.Booking, db, -1);
      } else {
        if (moved) EMBookChangeParticipants(db, old.Booking, db, -1);
        EMBookChangeParticipants(db, booking, db, 1);
      }
      // Counts the registered and invited, not those waiting. The row is not yet written under
      // this booking, so it is not among them: with a maximum of 20, the twentieth finds 19 and
      // keeps his place, and the next finds 20 and is put on the waiting list. Only a registered
      // status is changed, so an invitation stands even when the booking is full.
      const int32_t count = EMParticipantCount(db, booking, (1u << kEMParticipantRegistered) | (1u << kEMParticipantInvited));
      const int32_t max = booking == 0 ? 0 : EMBookGetMaxParticipants(db, booking);
      if (max >= 1 && count >= max && FieldByNameZv("BookingStatus")->AsInteger() == kEMParticipantRegistered)
        FieldByNameZv("BookingStatus")->SetAsInteger(kEMParticipantWaiting);
      // A booking time already given is kept, also when the participant is moved.
      if (FieldByNameZv("BookingTime")->AsFloat() == 0) FieldByNameZv("BookingTime")->SetAsFloat(LocalNow());
    }
    const bool withPersons = FindField("BookingName") != nullptr;
    if (withPersons && AnyChanged(*fPerson)) {
      // Typed person columns go to the customer when the number is that of a customer or member.
      // Without a number they are kept on the row.
      const int32_t kind = FieldByNameZv("ParticipantsType")->AsInteger();
      const std::string number = Trimmed(FieldByNameZv("Participants")->AsString());
      if ((kind == kEMPersonCustomer || kind == kEMPersonMember) && !number.empty()) {
        WritePersonToCustomer(*fPerson, number);
      } else if (number.empty()) {
        // The row now carries the person itself, so the type has to say so; DoOnLookupfields and
        // MemoOwner go by it to find the name and the remarks.
        FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonOnRow);
        const std::pair<TCRMPerson::Column, const char*> own[] = {{TCRMPerson::kName, "ParticipantName"},
                                                                  {TCRMPerson::kEMail, "ParticipantEmail"},
                                                                  {TCRMPerson::kPhone, "ParticipantPhone"},
                                                                  {TCRMPerson::kCountry, "ParticipantCountryCode"}};
        for (const auto& [column, field] : own)
          if (TzvField* f = fPerson->Field(column); f != nullptr && f->Modified())
            FieldByNameZv(field)->SetAsString(column == TCRMPerson::kCountry ? ISLUppercaseString(f->AsString())
                                                                              : f->AsString());
      }
    }
    if (withPersons && AnyChanged(*fPayer) && !Trimmed(FieldByNameZv("PayerNumber")->AsString()).empty())
      WritePersonToCustomer(*fPayer, Trimmed(FieldByNameZv("PayerNumber")->AsString()));
    const std::string room = Trimmed(FieldByNameZv("Resource")->AsString());
    bool updateLines = false;
    if (BookingType == kEMKindHotel) {
      // Runs only when the room really changed, as each run alters the number of guests linked to
      // a room. The new room is linked before the old one is released.
      if (inserting || StringMin(old.Resource, room) != 0) {
        const std::string bookingNumber = EMGetBookingNumber(db, booking);
        const int32_t hotel = GetEMBookingResourceGroupOwnerID(db, booking);
        if (!room.empty()) LinkGuestToRoom(db, bookingNumber, hotel, room);
        if (!inserting && !Trimmed(old.Resource).empty()) UnlinkGuestFromRoom(db, bookingNumber, hotel, old.Resource);
      }
    } else {
      // The participant's sale lines take their sales person and discount from this row, so they
      // are updated only when one of the three differs from the old values.
      updateLines = FieldByNameZv("SalesPerson")->AsString() != old.SalesPerson ||
                    FieldByNameZv("Discount")->AsFloat() != old.Discount ||
                    FieldByNameZv("DiscountType")->AsInteger() != old.DiscountType;
    }
    TzvField* memo = static_cast<TzvField*>(FindField("ExtraDesc"));
    // The changed text is taken aside before the row is written and saved after it, because a new
    // row kept under its own id has no record id until then.
    const bool memoChanged = memo != nullptr && memo->Modified();
    const std::string memoText = memoChanged ? memo->AsString() : std::string();
    TzvTable::InternalPost();
    // The sale lines are updated once the row has its record id.
    if (updateLines)
      UpdateEMBookingSaleLine(db, booking, FieldByNameZv("RecordId")->AsInteger(), FieldByNameZv("SalesPerson")->AsString(),
                              FieldByNameZv("Discount")->AsFloat(), FieldByNameZv("DiscountType")->AsInteger());
    if (memoChanged) {
      int32_t tableId = 0, recordId = 0;
      // Asked after the write, since the type may have become a person on the row during this
      // post.
      MemoOwner(tableId, recordId);
      if (recordId != 0) InsertUpdateGeMemo(db, tableId, recordId, kExtraDescMisc, 0, memoText, 0);
    }
    // A registered place left behind goes to the first one waiting there, as on a delete.
    if (moved && old.Status == kEMParticipantRegistered && old.Booking != 0 && EMBookingExists(db, old.Booking, false))
      ChangeParticipantBookingStatus(db, old.Booking);
  });
}

// Removes the participant and what hangs on him in one transaction. The values are read
// beforehand, as the row is gone when the last steps need them.
void _TTableEMParticipants::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t booking = FieldByNameZv("EventBookingRecordId")->AsInteger();
  const int32_t self = FieldByNameZv("RecordId")->AsInteger();
  const int32_t status = FieldByNameZv("BookingStatus")->AsInteger();
  const std::string room = Trimmed(FieldByNameZv("Resource")->AsString());
  RunInTransaction(Database(), [&] {
    EMBookChangeParticipants(db, booking, db, -1);
    DeleteActionLogg();
    if (BookingType == kEMKindHotel) {
      if (!room.empty())
        UnlinkGuestFromRoom(db, EMGetBookingNumber(db, booking), GetEMBookingResourceGroupOwnerID(db, booking), room);
    } else {
      // Every line of his not yet invoiced goes with him; an invoiced one stays on its invoice.
      TzvTable& lines = db.SharedTable(IDTABLEEMBOOKINGSALELINES);
      // The ids are gathered first and the lines deleted afterwards, so no row is removed from
      // under the walk through the range.
      std::vector<int32_t> open;
      {
        TzvTableState state(lines);
        state.Index(kEMSaleLinesByParticipant).Range({Variant(booking), Variant(self)}, {Variant(booking), Variant(self)});
        for (lines.First(); !lines.Eof(); lines.Next())
          if (lines.FieldByNameZv("InvoiceStatus")->AsInteger() == kEMSaleLineNotInvoiced)
            open.push_back(lines.FieldByNameZv("RecordId")->AsInteger());
      }
      // A second state switches to the record id index once the participant's range is finished
      // with, so each gathered line can be found by its id.
      TzvTableState state(lines);
      state.Index(kEMSaleLinesById);
      for (int32_t id : open)
        if (lines.Findkey({Variant(id)})) lines.Delete();
    }
    // Comes after the log, the room and the lines, which are found through this row's fields.
    TzvTable::InternalDelete();
    // Only a registered participant frees a place for someone waiting. It runs after the row is
    // gone, so he no longer takes up the place being given away.
    if (status == kEMParticipantRegistered && booking != 0) ChangeParticipantBookingStatus(db, booking);
  });
}

}  // namespace zv
