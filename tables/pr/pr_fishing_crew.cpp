/*
 * Stores and checks the crew rows of a fishing trip. A new row takes its trip from the linked trip
 * table; its dates come from that trip, or from a lookup by trip number when none is linked, and
 * the start may then move because of the fisherman's other trips. Calculated names and rank
 * figures are read from shared lookup tables, which an existence check must place on the right row
 * first. Validation gathers its complaints and raises them at the end, and posting goes through a
 * routine that is given the trip number. The crew data table at the top only sets up fields.
 */
#include "tables/pr/pr_fishing_crew.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_trips.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCrewFields[] = {ZV_PRCREW_FIELDS(ZV_FIELD_DECL)};
// Only RecordId is unique. The other keys carry kdDuplicates, the one on trip and employee
// included, so the index itself does not stop a fisherman from being entered twice on a trip;
// Validate searches for such a row.
constexpr TzvKeyDecl kCrewKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "Employee"}},
    {kdDuplicates | kdModifiable, {AltCollate("FishermenRank")}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "Employee", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "CrewStatus"}},
    {kdDuplicates | kdModifiable, {"Employee", "FishingTripID"}},
    {kdDuplicates | kdModifiable, {"DateFrom"}},
    // The overlap search: an employee's rows in the order their trips end.
    {kdDuplicates | kdModifiable, {"Employee", "DateTo"}},
};

constexpr TzvFieldDecl kCrewDataFields[] = {ZV_PRCREWDATA_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCrewDataKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "DateFrom"}},
};

// A field holding nothing but blanks counts as empty, which matters for right-justified numbers
// that are padded with them.
bool Blank(TzvField* field) { return BOff(field->AsString()).empty(); }

// Calculated fields are fetched by name and may be absent or inactive, so both cases are tested
// here before a value is written.
bool PRFishingCrewIsActive(TzvField* field) { return field != nullptr && field->Active(); }

}  // namespace

// The layout is constant-initialized, so it is complete before any dynamic initializer can use it.
// It holds just the address of the class information, which is why that can be defined further
// down.
constinit const TzvTableLayout kPrCrewLayout{
    .PhysicalName = "PRCREW", .TableId = IDTABLEPRCREW, .DisplayName = "Áhöfn veiðiferðar",
    .Fields = kCrewFields, .Keys = kCrewKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrCrewClass};

constinit const TzvTableLayout kPrCrewDataLayout{
    .PhysicalName = "PRCREWDA", .TableId = IDTABLEPRCREWDAT, .DisplayName = "Áhafnargögn",
    .Fields = kCrewDataFields, .Keys = kCrewDataKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrCrewDataClass};

ZV_TABLE_CLASS(_TTablePrCrew, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrCrewData, kTzvTableClass);

_TTablePrCrewData::_TTablePrCrewData(TzvDatabase* database) : TzvRecordTable(database, kPrCrewDataLayout) {}

void _TTablePrCrewData::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PRCrewDataObject& o = Obj();
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.FishermenRank->Viewid = IDTABLEPRFISHERMENRANKS;
}

_TTablePrCrew::_TTablePrCrew(TzvDatabase* database) : TzvPrCrewTable(database, kPrCrewLayout) {}

// Unlinking here keeps the trip from holding a pointer to a destroyed table, and drops the scroll
// callback that captured this object.
_TTablePrCrew::~_TTablePrCrew() { LinkMaster(nullptr); }

void _TTablePrCrew::DoCreateFields() {
  TzvPrCrewTable::DoCreateFields();
  PRCrewObject& o = Obj();
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.FishermenRank->Viewid = IDTABLEPRFISHERMENRANKS;
  o.NotUsed_GetPart->SetViewHidden(true);
  // The day counts are shown as whole days, and their field options are replaced, not extended: an
  // option set on these fields earlier would be lost here.
  for (TzvField* f : {o.RegisteredDays, o.VideoDays, o.OtherDays, o.FoodDays, o.RefundFoodDays, o.SeamenDays}) {
    f->Decimals = 0;
    f->FieldOptions = foSumKindAVG;
  }
}

// These columns have no storage in the crew row. DoOnLookupfields finds them again by the names
// given here, so a name changed in one place must be changed in the other.
void _TTablePrCrew::DoCreateCalcFields() {
  TzvPrCrewTable::DoCreateCalcFields();
  AddLookupField("EmployeeName", zvFormatString("Nafn", {}, 3027334), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("FishermenRankDescription", zvFormatString("Staða", {}, 3027335), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("FishermenRankCatchPartType", zvFormatString("Aflahlutdeild", {}, 3032009), ftInteger, 4, nullptr,
                 false, 0, 0);
  AddLookupField("FishermenRankExtraPart", zvFormatString("Aukahlutur", {}, 3032010), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("FishermenRankCatchPercentage", zvFormatString("Prósenta", {}, 3032011), ftFloat, 8, nullptr, false,
                 0, 0);
  // The combo key ties the integer to a list of texts, so the catch part type can be shown as
  // words instead of a number.
  if (TzvField* type = FieldByNameZv("FishermenRankCatchPartType")) type->SetComboKey(kComboKeyPrCatchPartType);
}

void _TTablePrCrew::DoOnLookupfields() {
  TzvPrCrewTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRCrewObject& o = Obj();
  TzvField* name = FieldByNameZv("EmployeeName");
  // The name is handled before the rank, so a row with an unknown rank still shows who the
  // fisherman is.
  if (PRFishingCrewIsActive(name)) name->SetAsString(EmployeeName(db, o.Employee->AsString()));
  TzvField* description = FieldByNameZv("FishermenRankDescription");
  TzvField* type = FieldByNameZv("FishermenRankCatchPartType");
  TzvField* extra = FieldByNameZv("FishermenRankExtraPart");
  TzvField* percentage = FieldByNameZv("FishermenRankCatchPercentage");
  // The rank is looked up only when at least one of its four columns is in use, which saves a
  // search for each row shown without them.
  if (!PRFishingCrewIsActive(description) && !PRFishingCrewIsActive(type) && !PRFishingCrewIsActive(extra) && !PRFishingCrewIsActive(percentage)) return;
  // Unknown ranks leave the four blank.
  if (!PrFishermanRankExists(db, o.FishermenRank->AsString(), false)) return;
  // The existence check above has left this shared table on the rank found. Another rank lookup
  // placed before the reads below could move it, and the columns would then describe the wrong
  // rank.
  TzvTable& rank = db.SharedTable(IDTABLEPRFISHERMENRANKS);
  if (PRFishingCrewIsActive(description)) description->SetAsString(rank.FieldByNameZv("Description")->AsString());
  if (PRFishingCrewIsActive(type)) type->SetAsInteger(rank.FieldByNameZv("CatchPartType")->AsInteger());
  if (PRFishingCrewIsActive(extra)) extra->SetAsFloat(rank.FieldByNameZv("ExtraPart")->AsFloat());
  if (PRFishingCrewIsActive(percentage)) percentage->SetAsFloat(rank.FieldByNameZv("CatchPercentage")->AsFloat());
}

// Joins this table to a trip, or releases it when given null. Linking the same trip again changes
// nothing, while a different trip first releases the old one through the recursive call, so the
// table never follows two trips at once.
void _TTablePrCrew::LinkMaster(_TTablePrFishingTrips* trip) {
  if (trip != nullptr) {
    if (trip == fTableFishingTripMaster) return;
    LinkMaster(nullptr);
    fTableFishingTripMaster = trip;
    trip->LinkCrewLineDetail(this);
    fLink.Join(trip->ScrollFollowers(), [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); });
    return;
  }
  if (fTableFishingTripMaster == nullptr) return;
  // The trip is told first, while the pointer to it is still held; the pointer is cleared last.
  fTableFishingTripMaster->LinkCrewLineDetail(nullptr);
  fLink.Leave();
  fTableFishingTripMaster = nullptr;
}

void _TTablePrCrew::AfterMasterScroll(TDataSet&) {
  if (fTableFishingTripMaster != nullptr)
    FollowMasterId(*this, fTableFishingTripMaster->Obj().RecordId->AsInteger());
}

// The trip number is set before the day counts are filled, and both happen while the quiet guard
// lives, which is until the method returns. Without a linked trip the number is left for the
// caller to set.
void _TTablePrCrew::DoOnNewRecord() {
  TzvPrCrewTable::DoOnNewRecord();
  TzvQuietFieldChanges quiet(*this);
  if (fTableFishingTripMaster != nullptr)
    Obj().FishingTripID->SetAsInteger(fTableFishingTripMaster->Obj().RecordId->AsInteger());
  FillDayCounts();
}

// Works in a fixed order: dates from the trip, then adjustments for the fisherman's other trips,
// then the handling of an absent member. Each step reads what the one before it left in the date
// fields.
void _TTablePrCrew::FillCrewDates() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRCrewObject& o = Obj();
  std::string ship;
  if (fTableFishingTripMaster != nullptr) {
    PRFishingTripsObject& trip = fTableFishingTripMaster->Obj();
    TakeMasterDate(o.DateFrom, trip.DateFrom->AsDate(), fChangeDateFrom);
    TakeMasterDate(o.DateTo, trip.VacationEndDate->AsDate(), fChangeDateTo);
    ship = trip.Ship->AsString();
  } else if (PrFishingTripExists(db, o.FishingTripID->AsInteger(), false)) {
    // PrFishingTripExists has placed the shared trip table on this trip, so the fields can be read
    // without another search.
    TzvTable& trip = db.SharedTable(IDTABLEPRFISHINGTRIPS);
    TakeMasterDate(o.DateFrom, trip.FieldByNameZv("DateFrom")->AsDate(), fChangeDateFrom);
    TakeMasterDate(o.DateTo, trip.FieldByNameZv("VacationEndDate")->AsDate(), fChangeDateTo);
    TakeMasterDate(o.DateTo, trip.FieldByNameZv("DateTo")->AsDate(), fChangeDateTo);
  }
  const std::string employee = o.Employee->AsString();
  if (GeEmployeeExists(db, employee, false)) {
    // The ship is known only from a linked trip, so the start is compared with the previous trip
    // only in that case. It comes before the overlap search, which must test the start as
    // adjusted.
    if (fTableFishingTripMaster != nullptr) MoveStartToPreviousTrip(db, ship);
    uint32_t moved = 0;
    if (PrDetectOverlappingFishingTripStartDate(db, employee, o.FishingTripID->AsInteger(), o.DateFrom->AsDate(),
                                                moved)) {
      // On an overlap the search hands back a new start in moved. The row is also flagged, so the
      // changed date can be told from one taken straight from the trip. The flag is only ever set
      // here, not cleared.
      o.DateFrom->SetAsDate(moved);
      o.TripsAreOverlapping->SetAsBoolean(true);
    }
  }
  // The start is copied after every adjustment and before ClearDatesWhenAbsent. In the opposite
  // order the unregister date could be taken from a start already cleared.
  if (o.CrewStatus->AsInteger() == kCrewAbsent) o.UnregisterDate->SetAsDate(o.DateFrom->AsDate());
  ClearDatesWhenAbsent();
}

void _TTablePrCrew::DoFieldChange(TzvField& field) {
  TzvPrCrewTable::DoFieldChange(field);
  PRCrewObject& o = Obj();
  // A member back on the crew is registered again.
  const int32_t status = o.CrewStatus->AsInteger();
  // The date is cleared only when the status itself changes, not on edits to other fields. Absent
  // is excluded by name, so the test holds even if its value lies between the two ends of the
  // range.
  if (&field == o.CrewStatus && status >= kCrewAboard && status <= kCrewSubstitute && status != kCrewAbsent)
    o.UnregisterDate->SetAsDate(0);
}

// Passes the trip number on so that the post can be checked against that trip's crew.
void _TTablePrCrew::InternalPost() { PostOnceAFisherman(Obj().FishingTripID->AsInteger()); }

// Checks fisherman, rank, dates and day counts in that order. Within the fisherman and rank checks
// only the first problem is reported, since a blank number cannot also be unknown or inactive.
void _TTablePrCrew::Validate(std::vector<std::string>* warningMessage) {
  TzvPrCrewTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRCrewObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    // Keeps the first field that failed, so the error raised at the end points to the earliest
    // problem even when several messages were gathered.
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  auto empty = [&](TzvField* field) {
    fail(zvFormatString("Nauðsynlegt að fylla út ", {}, 3029580) + field->DisplayLabel(), field);
  };
  // Messages show the number as typed, without the blanks of its right justification.
  const std::string employee = _BOff(o.Employee->AsString());
  std::string employeeName;
  if (Blank(o.Employee)) {
    empty(o.Employee);
  } else if (!GeEmployeeExists(db, employee, false, &employeeName)) {
    fail(zvFormatString("Sjómaður %s er ekki til", {employee}, 3029644), o.Employee);
  } else {
    const int32_t status = db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("Status")->AsInteger();
    if (status == _cbPrInactive) {
      fail(zvFormatString("Sjómaður %s er óvirkur", {employee}, 3029645), o.Employee);
    } else if (status == _cbPrQuit) {
      fail(zvFormatString("Sjómaður %s er hættur", {employee}, 3029646), o.Employee);
    } else if (PRCrewExists(db, o.FishingTripID->AsInteger(), employee, false) &&
               db.SharedTable(IDTABLEPRCREW).FieldByNameZv("RecordId")->AsInteger() != o.RecordId->AsInteger()) {
      fail(zvFormatString("Sjómaðurinn %s er þegar skráður í áhöfn fyrir þessa veiðiferð", {employee}, 3029940),
           o.Employee);
    }
  }
  const std::string rank = o.FishermenRank->AsString();
  if (Blank(o.FishermenRank)) {
    empty(o.FishermenRank);
  } else if (!PrFishermanRankExists(db, rank, false)) {
    fail(zvFormatString("Staðan %s er ekki til", {rank}, 3029941), o.FishermenRank);
  } else {
    TzvTable& ranks = db.SharedTable(IDTABLEPRFISHERMENRANKS);
    // A rank can exist and still be unusable, because it has no type. The message names the
    // fisherman as well; his name stays empty if his number was blank or unknown.
    if (ranks.FieldByNameZv("RankType")->AsInteger() == _cbFRNone)
      fail(zvFormatString("Staðan %s - %s á sjómanni %s - %s er ekki með neina tegund skráða.",
                          {rank, ranks.FieldByNameZv("Description")->AsString(), employee, employeeName},
                          3029942),
           o.FishermenRank);
  }
  const bool absent = o.CrewStatus->AsInteger() == kCrewAbsent;
  const uint32_t from = o.DateFrom->AsDate(), to = o.DateTo->AsDate();
  // An absent member may have no dates, as FillCrewDates clears them. With both at zero the order
  // test below passes too, since 0 is not less than 0.
  if (from == 0 && !absent) empty(o.DateFrom);
  if (to == 0 && !absent) empty(o.DateTo);
  // Equal dates pass, so a trip of a single day is valid.
  if (to < from)
    fail(zvFormatString("Dagsetning frá verður að vera á undan dagsetningu til", {}, 3029581), o.DateFrom);
  // A warning only: a crew member may join after the trip began.
  if (warningMessage != nullptr && fTableFishingTripMaster != nullptr &&
      fTableFishingTripMaster->Obj().DateFrom->AsDate() < from)
    warningMessage->push_back(
        zvFormatString("Dagsetning frá hjá áhafnarmeðlim %s er síðar en byrjun veiðiferðar", {employee}, 3036523));
  const int span = DaySpan();
  // Registered and other days must add up to the span exactly. With a span of 10, 7 and 3 pass,
  // while 7 and 2 fail.
  if (o.RegisteredDays->AsInteger() + o.OtherDays->AsInteger() != span)
    fail(zvFormatString("Fjöldi skráningardaga er ekki réttur miðað við dagsetningar", {}, 3029849), o.DateTo);
  const struct {
    TzvField* Field;
    const char* Text;
    int32_t Number;
  } dayRules[] = {
      {o.VideoDays, "Fjöldi áskriftardaga er ekki réttur miðað við dagsetningar", 3029850},
      {o.FoodDays, "Fjöldi fæðisdaga er ekki réttur miðað við dagsetningar", 3029851},
      {o.RefundFoodDays, "Fjöldi endurgr. fæðisdaga er ekki réttur miðað við dagsetningar", 3029852},
      {o.SeamenDays, "Fjöldi sjómannadaga er ekki réttur miðað við dagsetningar", 3029853},
  };
  // These counts may be lower than the span but not higher, and only the first one over it is
  // reported. With a span of 10, 11 video days and 12 food days give just the message about video
  // days.
  for (const auto& r : dayRules) {
    if (r.Field->AsInteger() <= span) continue;
    fail(zvFormatString(r.Text, {}, r.Number), r.Field);
    break;
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

}  // namespace zv
