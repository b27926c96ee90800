/*
 * Defines four company tables for fishing payroll: ships, fishing trips, fishermen's ranks and
 * wage registers. Constant field and key lists feed a layout per table, and each table class
 * passes its layout to the common record table base. The trip table does the most: a change of
 * ship or dates fills dependent fields, a lookup pass computes catch shares through a controller
 * made on demand, and a delete takes the linked crew, catch division and cost rows along.
 * Validation collects its failures in one small reporter, which has to be finished last. Trip
 * numbers come from a locked counter that insert draws from and delete may step back.
 */
#include "tables/pr/pr_fishing_trips.h"

#include <cmath>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/number_series.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_details.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// Shared by the four tables. With no flags set, the key allows neither duplicates nor changes to
// the record id, unlike the keys below.
constexpr TzvKeyDecl kRecordIdKey = {0, {AutoInc("RecordId")}};

// The field list is a macro applied to ZV_FIELD_DECL, so a field is added to that list and not
// here.
constexpr TzvFieldDecl kShipFields[] = {ZV_PRSHIPS_FIELDS(ZV_FIELD_DECL)};
// Two ships may share a name but not a code: the Code key lacks kdDuplicates. The insert check in
// Validate gives a readable message before the key itself would refuse the row.
constexpr TzvKeyDecl kShipKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdModifiable, {AltCollate("Code")}},
};

constexpr TzvFieldDecl kTripFields[] = {ZV_PRFISHINGTRIPS_FIELDS(ZV_FIELD_DECL)};
// Apart from the record id, these keys all allow duplicates, TripNumber included. Nothing in the
// index keeps trip numbers unique; that rests on the locked counter used in DoAfterInsert.
constexpr TzvKeyDecl kTripKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {"TripNumber"}},
    {kdDuplicates | kdModifiable, {"DateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Ship"), "TripNumber"}},
    {kdDuplicates | kdModifiable, {"LandingDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("LandingHarbour")}},
    {kdDuplicates | kdModifiable, {"PayRunYear", "PayRunNumber"}},
    {kdDuplicates | kdModifiable, {"Checked", AltCollate("Ship"), "TripNumber"}},
};

constexpr TzvFieldDecl kRankFields[] = {ZV_PRFISHERMENRANKS_FIELDS(ZV_FIELD_DECL)};
// Code must be unique here too, but the rank table's own Validate does not test for it, so a
// repeated code is stopped by this key.
constexpr TzvKeyDecl kRankKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdModifiable, {AltCollate("Code")}},
};

constexpr TzvFieldDecl kKaupSkraFields[] = {ZV_PRKAUPSKRA_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKaupSkraKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {"SeqNumber"}},
    {kdDuplicates | kdModifiable, {"Year", "ValidFrom"}},
    // The first register in force is found walking this key: the register's sequence, then its
    // start.
    {kdDuplicates | kdModifiable, {"SeqNumber", "ValidFrom"}},
};

}  // namespace

// constinit makes the build fail if a layout would need code to run at startup, so the layouts are
// ready before any dynamic initializer can ask for them. The same holds for the three below.
constinit const TzvTableLayout kPrShipsLayout{
    .PhysicalName = "PRSHIPS", .TableId = IDTABLEPRSHIPS, .DisplayName = "Skip",
    .Fields = kShipFields, .Keys = kShipKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrShipsClass};
constinit const TzvTableLayout kPrFishingTripsLayout{
    .PhysicalName = "PRFISTRP", .TableId = IDTABLEPRFISHINGTRIPS, .DisplayName = "Veiðiferðir",
    .Fields = kTripFields, .Keys = kTripKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrFishingTripsClass};
constinit const TzvTableLayout kPrFishermenRanksLayout{
    .PhysicalName = "PRRANKS", .TableId = IDTABLEPRFISHERMENRANKS, .DisplayName = "Sjómannastöður",
    .Fields = kRankFields, .Keys = kRankKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePRFishermenRanksClass};
constinit const TzvTableLayout kPrKaupSkraLayout{
    .PhysicalName = "PRKAUPS", .TableId = IDTABLEPRKAUPSKRA, .DisplayName = "Kaupskrá",
    .Fields = kKaupSkraFields, .Keys = kKaupSkraKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrKaupSkraClass};

ZV_TABLE_CLASS(_TTablePrShips, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrFishingTrips, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePRFishermenRanks, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrKaupSkra, kTzvTableClass);

namespace {

// A code field counts as empty when nothing but blanks is in it.
bool BlankCode(TzvField* field) { return BOff(field->AsString()).empty(); }

// Gathers a validation's messages; the field reported is the first failing rule's.
class TzvRuleReport {
public:
  explicit TzvRuleReport(TzvTable& table) : fTable(table) {}
  // Depending on the table, a failure either throws here or is added to the collected text, so
  // code after a call to Fail must work in both cases.
  void Fail(const std::string& text, TzvField* field) {
    // Set before the call below, since that may throw. Later failures leave it alone, so the
    // reported field stays with the first broken rule.
    if (fFailed == nullptr) fFailed = field;
    fTable.ThrowOrAddValidateMessage(text, field, fMessages);
  }
  // Must be the last step of a validation: messages that were gathered instead of thrown are
  // raised here, and without this call they would be lost.
  void Finish() { fTable.ThrowValidateMessageIfNeeded(fMessages, fFailed); }

private:
  // Held by reference, so a report must not outlive its table. The validations below keep it as a
  // local variable.
  TzvTable& fTable;
  std::string fMessages;
  // Null as long as no rule has failed.
  TField* fFailed = nullptr;
};

// The trip's calculated fields, in the order they are added.
struct TripCalc {
  // Has to match the name DoOnLookupfields searches for. The two lists are tied together by this
  // string alone, so rename in both places.
  const char* Name;
  const char* Label;
  // Text number handed to zvFormatString together with Label.
  int32_t LabelNumber;
  TFieldType Type;
  int Size;
};
constexpr TripCalc kTripCalcs[] = {
    {"LandingHarbourName", "Löndunarhöfn", 3027357, ftString, 41},
    {"FishingMethodDescription", "Veiðiaðferð", 3027358, ftString, 41},
    {"TotalBruttoValue", "Brúttó verðmæti", 3027414, ftFloat, 8},
    {"TotalDivisionValue", "Skipta verðmæti", 3027415, ftFloat, 8},
    {"SailorPart", "Hásetahlutur", 3027416, ftFloat, 8},
    {"SickSailorPart", "Hásetahlutur veikra", 3029969, ftFloat, 8},
    {"FishingDaysCount", "Fjöldi daga", 3027580, ftInteger, 4},
    {"CatchPart", "Aflahlutur", 3029446, ftFloat, 8},
    {"CatchPercentagePart", "Aflaprósentuhlutur", 3032008, ftFloat, 8},
};

// A null field counts as inactive, so callers can pass on the result of a name lookup without
// testing it first.
bool IsActive(TzvField* field) { return field != nullptr && field->Active(); }

void Show(TzvField* field, double value) {
  if (IsActive(field)) field->SetAsFloat(value);
}

}  // namespace

// ---- ships

_TTablePrShips::_TTablePrShips(TzvDatabase* database) : TzvRecordTable(database, kPrShipsLayout) {}

void _TTablePrShips::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The base call has to come first, as the field must exist before it can be tied to the
  // dimension table.
  Obj().Dim1->Viewid = IDTABLEGEDIMENSION1;
}

void _TTablePrShips::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRShipsObject& o = Obj();
  TzvRuleReport report(*this);
  // An existing ship's code is not checked again on edit.
  if (State() == dsInsert) {
    const std::string code = o.Code->AsString();
    // The empty test comes first, so a missing code gives one message and no lookup is made for
    // it.
    if (code.empty())
      report.Fail(zvFormatString("Nauðsynlegt að fylla út númer", {}, 3029936), o.Code);
    else if (PrShipExists(db, code, false))
      report.Fail(zvFormatString("Til er skip með númerið %s", {code}, 3029937), o.Code);
  }
  if (o.Name->AsString().empty()) report.Fail(zvFormatString("Nauðsynlegt að fylla út nafn", {}, 3029938), o.Name);
  // The department is required only where the database shows that dimension. Where it is hidden,
  // an empty or unknown value passes, since the user could not correct it.
  if (Dim1Visible(db)) {
    const std::string dim1 = o.Dim1->AsString();
    if (dim1.empty())
      report.Fail(zvFormatString("Nauðsynlegt að fylla út deild", {}, 3029815), o.Dim1);
    else if (!Dim1Exists(db, dim1, false))
      report.Fail(zvFormatString("Deildin %s er ekki til", {dim1}, 3029816), o.Dim1);
  }
  report.Finish();
}

// ---- fishing trips

_TTablePrFishingTrips::_TTablePrFishingTrips(TzvDatabase* database)
    : TzvRecordTable(database, kPrFishingTripsLayout) {}

// The linked details unlink themselves, so that none keeps a reference to a trip table gone.
_TTablePrFishingTrips::~_TTablePrFishingTrips() {
  // The detail pointers are borrowed, not owned, and are null when no such detail table is linked.
  // Hence the separate tests.
  if (fTableCrew != nullptr) fTableCrew->LinkMaster(nullptr);
  if (fTableCatchDivision != nullptr) fTableCatchDivision->LinkMaster(nullptr);
  if (fTableCost != nullptr) fTableCost->LinkMaster(nullptr);
}

void _TTablePrFishingTrips::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PRFishingTripsObject& o = Obj();
  o.Ship->Viewid = IDTABLEPRSHIPS;
  o.LandingHarbour->Viewid = IDTABLELANDINGHARBOURS;
  o.FishingMethod->Viewid = IDTABLEFISHINGMETHODS;
}

void _TTablePrFishingTrips::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const TripCalc& c : kTripCalcs)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.LabelNumber), c.Type, c.Size, nullptr, false, 0, 0);
}

// Makes the controller on the first call, with the database the table has then, and returns the
// same one afterwards. Tables that never show catch shares never build it.
TFishingTripController& _TTablePrFishingTrips::GetFishingTripController() {
  if (!fController) fController = std::make_unique<TFishingTripController>(Database());
  return *fController;
}

// Fills the calculated columns of the current trip. Names and day count are handled one by one,
// each only if its field is active; the six money and share columns come from a single calculation
// and are filled together at the end.
void _TTablePrFishingTrips::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRFishingTripsObject& o = Obj();
  TzvField* harbour = FieldByNameZv("LandingHarbourName");
  if (IsActive(harbour)) harbour->SetAsString(LandingHarbourDescription(db, o.LandingHarbour->AsString()));
  TzvField* method = FieldByNameZv("FishingMethodDescription");
  if (IsActive(method)) method->SetAsString(FishingMethodDescription(db, o.FishingMethod->AsString()));
  TzvField* days = FieldByNameZv("FishingDaysCount");
  if (IsActive(days)) {
    const uint32_t from = o.DateFrom->AsDate(), to = o.DateTo->AsDate();
    // Adding 1 counts the first day as well: when NumberOfDays gives 2, the trip shows 3 days. If
    // either date is unset the result is 0, not a span measured from an empty date.
    days->SetAsInteger(from != 0 && to != 0 ? NumberOfDays(from, to) + 1 : 0);
  }
  TzvField* brutto = FieldByNameZv("TotalBruttoValue");
  TzvField* division = FieldByNameZv("TotalDivisionValue");
  TzvField* sailor = FieldByNameZv("SailorPart");
  TzvField* catchPart = FieldByNameZv("CatchPart");
  TzvField* sick = FieldByNameZv("SickSailorPart");
  TzvField* percentage = FieldByNameZv("CatchPercentagePart");
  // The share calculation is the costly part of this pass, so it is skipped when none of its six
  // results is wanted. One active column is enough to run it in full.
  if (!IsActive(brutto) && !IsActive(division) && !IsActive(sailor) && !IsActive(catchPart) && !IsActive(sick) &&
      !IsActive(percentage))
    return;
  // A trip not stored yet has no catch: its shares are 0 while it is typed in. A stored trip that
  // has gone missing still raises.
  TzvCatchValues values;
  double sailorPart = 0, sickPart = 0, percentagePart = 0;
  const int32_t tripId = o.RecordId->AsInteger();
  // Results come back through the reference arguments. Their order differs from the order of the
  // Show calls below, and several are plain doubles, so the compiler would not notice two being
  // swapped.
  if (tripId != 0)
    GetFishingTripController().CalculateSailorPart(tripId, sailorPart, sickPart, values, percentagePart, false);
  Show(brutto, values.TotalCatchValue);
  Show(division, values.DivisionValue);
  Show(catchPart, values.CatchPart);
  Show(sailor, sailorPart);
  Show(sick, sickPart);
  Show(percentage, percentagePart);
}

void _TTablePrFishingTrips::DoAfterInsert() {
  TzvRecordTable::DoAfterInsert();
  // Taken when the insert starts, so a cancelled insert leaves a gap; drawn under the counter's
  // row lock, past the settings cache, so that no two stations get one number.
  Obj().TripNumber->SetAsInteger(GetNextGeCtrlNumberLocked(GetDefaultDatabase(*this), kCtrlCurrentFishingTripNumber));
}

// Keeps dependent trip fields in step while the user types. A new ship refreshes the copied ship
// data and ends there; a change of dates may push later dates forward, but never pulls one back.
void _TTablePrFishingTrips::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PRFishingTripsObject& o = Obj();
  if (&field == o.Ship) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // The reads below rely on this lookup having left the shared ship table on the row it found.
    // Nothing that moves that table may come in between.
    const bool found = PrShipExists(db, o.Ship->AsString(), false);
    TzvTable& ships = db.SharedTable(IDTABLEPRSHIPS);
    // Name and factor are copied into the trip's own fields. An unknown ship clears them, so
    // values from the ship chosen before do not linger.
    o.ShipName->SetAsString(found ? ships.FieldByNameZv("Name")->AsString() : std::string());
    o.SailorPartExtraFactor->SetAsFloat(found ? ships.FieldByNameZv("SailorPartExtraFactor")->AsFloat() : 0.0);
    return;
  }
  bool datesMoved = &field == o.DateTo;
  // An unset end date reads as 0 and so also counts as earlier. With a start of 10 May and an end
  // of 8 May, or none, the end becomes 11 May. A start that is not after the end changes nothing.
  if (&field == o.DateFrom && o.DateTo->AsInteger() < o.DateFrom->AsInteger()) {
    o.DateTo->SetAsDate(IncDay(o.DateFrom->AsDate(), 1));
    // The end date was moved by code here, so the landing and vacation dates must be checked just
    // as if the user had changed it.
    datesMoved = true;
  }
  if (!datesMoved) return;
  const int32_t to = o.DateTo->AsInteger();
  // Raised only when earlier than the end date: with an end of 11 May, a landing date of 9 May or
  // an empty one becomes 11 May, while 12 May stays. Clearing the end date gives 0 and moves
  // nothing.
  if (o.LandingDate->AsInteger() < to) o.LandingDate->SetAsInteger(to);
  if (o.VacationEndDate->AsInteger() < to) o.VacationEndDate->SetAsInteger(to);
}

// A trip outside any pay run is open. Once it carries a pay run number it is locked, unless a
// refresh of that run is pending: number 7 without the flag is refused, number 7 with it is
// allowed.
bool _TTablePrFishingTrips::EditAllowed() {
  PRFishingTripsObject& o = Obj();
  return o.PayRunNumber->AsInteger() == 0 || o.PayRunRefreshPending->AsBoolean();
}

namespace {

// Empties a detail table's rows of the trip: through the linked table when there is one (it is
// re-ranged on the trip and shows the rows go), else through a private one. The linked table
// computes no calculated fields meanwhile: its trip may be gone already.
template <class T>
void DeleteDetailsThrough(T* linked, TzvDatabase* database, int32_t tripId) {
  // A linked table that is closed is treated like none at all, as it cannot be ranged or walked.
  if (linked == nullptr || !linked->Active()) {
    DeleteDetailRows<T>(database, tripId);
    return;
  }
  TzvTableState state;
  // Switched before the table is re-ranged, because moving to the trip's rows could already set
  // off the calculated fields.
  state.Switch(linked->DoNotCalcFields, true);
  // The loop below deletes until the end of the table, so this range is what confines it to the
  // one trip.
  FollowMasterId(*linked, tripId);
  while (!linked->Eof()) linked->Delete();
}

}  // namespace

// This and the next two methods clear one kind of detail for the trip the table stands on, so the
// trip row must still be current.
void _TTablePrFishingTrips::InternalDeleteCrew() {
  DeleteDetailsThrough(fTableCrew, Database(), Obj().RecordId->AsInteger());
}

void _TTablePrFishingTrips::InternalDeleteCatchDivision() {
  DeleteDetailsThrough(fTableCatchDivision, Database(), Obj().RecordId->AsInteger());
}

void _TTablePrFishingTrips::InternalDeleteCost() {
  DeleteDetailsThrough(fTableCost, Database(), Obj().RecordId->AsInteger());
}

// Takes the id as an argument, unlike the three methods above, because InternalDelete calls it
// after the trip row has gone and the current record is another one.
void _TTablePrFishingTrips::DeleteDetailsOf(int32_t tripId) {
  DeleteDetailsThrough(fTableCrew, Database(), tripId);
  DeleteDetailsThrough(fTableCatchDivision, Database(), tripId);
  DeleteDetailsThrough(fTableCost, Database(), tripId);
}

void _TTablePrFishingTrips::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRFishingTripsObject& o = Obj();
  const int32_t tripId = o.RecordId->AsInteger();
  // Read here for the same reason as the id: after the delete, the field would give another trip's
  // number.
  const int32_t tripNumber = o.TripNumber->AsInteger();
  // Trip, details and counter change in one transaction, so that a failure midway does not leave
  // detail rows without a trip or a counter stepped back for a trip still there.
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalDelete();
    // The trip's record id is taken before its delete: the table has moved on since.
    DeleteDetailsOf(tripId);
    // The trip that had the last number given gives it back; read past the settings cache, as
    // another station may have given one since.
    StepBackGeCtrlNumberLocked(db, kCtrlCurrentFishingTripNumber, tripNumber);
  });
}

void _TTablePrFishingTrips::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRFishingTripsObject& o = Obj();
  TzvRuleReport report(*this);
  // One row for each code field that must be filled in and known. A further code field needs only
  // another entry, provided its lookup has the signature of Exists.
  struct CodeRule {
    TzvField* Field;
    int32_t EmptyNumber;
    const char* Unknown;
    int32_t UnknownNumber;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
  };
  const CodeRule rules[] = {
      {o.Ship, 3029447, "Skip %s er ekki til.", 3027409, PrShipExists},
      {o.LandingHarbour, 3029448, "Löndunarhöfn %s er ekki til.", 3027411, LandingHarbourExists},
      {o.FishingMethod, 3029449, "Veiðiaðferð %s er ekki til.", 3027413, FishingMethodExists},
  };
  for (const CodeRule& r : rules) {
    const std::string code = r.Field->AsString();
    // A code of blanks alone is reported as missing, not as unknown. The lookup gets the code as
    // typed, without trimming.
    if (BlankCode(r.Field))
      report.Fail(zvFormatString("Nauðsynlegt að fylla út %s", {r.Field->DisplayLabel()}, r.EmptyNumber), r.Field);
    else if (!r.Exists(db, code, false))
      report.Fail(zvFormatString(r.Unknown, {code}, r.UnknownNumber), r.Field);
  }
  // A chain, so the two dates give at most one message, and the order is tested only when both are
  // set. Otherwise an empty end date, read as 0, would also be reported as before the start. A
  // trip that starts and ends on the same day passes.
  if (o.DateFrom->AsInteger() == 0)
    report.Fail(zvFormatString("Nauðsynlegt að fylla út dags. hófst.", {}, 3030927), o.DateFrom);
  else if (o.DateTo->AsInteger() == 0)
    report.Fail(zvFormatString("Nauðsynlegt að fylla út dags. lauk.", {}, 3030928), o.DateTo);
  else if (o.DateTo->AsInteger() < o.DateFrom->AsInteger())
    report.Fail(zvFormatString("Dags. lauk má ekki vera á undan dags. hófst", {}, 3030929), o.DateTo);
  // Landing and vacation end are tested independently of the chain above and only for being filled
  // in. Their position after the end date is looked after by DoFieldChange.
  if (o.LandingDate->AsInteger() == 0)
    report.Fail(zvFormatString("Nauðsynlegt að fylla út löndunardags.", {}, 3030930), o.LandingDate);
  if (o.VacationEndDate->AsInteger() == 0)
    report.Fail(zvFormatString("Nauðsynlegt að fylla út dags. hafnarfrí lauk.", {}, 3030931), o.VacationEndDate);
  report.Finish();
}

// ---- ranks

_TTablePRFishermenRanks::_TTablePRFishermenRanks(TzvDatabase* database)
    : TzvRecordTable(database, kPrFishermenRanksLayout) {}

void _TTablePRFishermenRanks::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrFishermenRanksObject& o = Obj();
  o.ExtraPart->Decimals = 5;
  o.NotUsed_GetPart->SetViewHidden(true);
}

void _TTablePRFishermenRanks::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // A new rank starts with the share type, so the field has a valid choice even if the user never
  // touches it.
  Obj().CatchPartType->SetAsInteger(kCatchPartShare);
}

void _TTablePRFishermenRanks::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrFishermenRanksObject& o = Obj();
  TzvRuleReport report(*this);
  // No type is preset for a new rank here, so the user has to choose one before the row passes.
  if (o.RankType->AsInteger() == _cbFRNone)
    report.Fail(zvFormatString("Nauðsynlegt að velja tegund", {}, 3029939), o.RankType);
  report.Finish();
}

// ---- wage register

_TTablePrKaupSkra::_TTablePrKaupSkra(TzvDatabase* database) : TzvRecordTable(database, kPrKaupSkraLayout) {}

void _TTablePrKaupSkra::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Labels are set on the field objects, so this has to follow the base call that creates them.
  TranslateFieldNames(Obj());
  if (!PrMultiFishingKaupskrarVisible(GetDefaultDatabase(*this))) Obj().KaupskraId->SetViewHidden(true);
}

void _TTablePrKaupSkra::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PRKaupSkraObject& o = Obj();
  TzvRuleReport report(*this);
  // The same setting decides in DoCreateFields whether the field is shown. The two must agree, or
  // a user could be stopped by an empty field that is not on view.
  if (PrMultiFishingKaupskrarVisible(GetDefaultDatabase(*this)) && o.KaupskraId->AsString().empty())
    report.Fail(zvFormatString("Reiturinn auðkenni kaupskrár má ekki vera tómur.", {}, 3045148), o.KaupskraId);
  report.Finish();
}

// Replaces the labels of the seniority, sundry payment and engineer fields with readable
// Icelandic. The texts are fixed here and do not go through numbered user texts as the messages
// above do.
void TranslateFieldNames(PRKaupSkraObject& o) {
  static const char* const kRanks[10] = {"skipstjóri", "1. stýrimaður", "yfirvélstjóri", "1. vélstjóri",
                                         "2. vélstjóri", "2. stýrimaður", "matsveinn", "netamaður",
                                         "bátsmaður", "háseti"};
  // Must list the ranks in the order of kRanks, as must alag3: the loop pairs them by index alone.
  // Index 2, for instance, labels StarfsaldurAlag2Yfirvelstjori "Starfsaldursálag 2 ár,
  // yfirvélstjóri".
  TzvField* const alag2[10] = {o.StarfsaldurAlag2Skipstjori, o.StarfsaldurAlag2Styrimadur1,
                               o.StarfsaldurAlag2Yfirvelstjori, o.StarfsaldurAlag2Velstjori1,
                               o.StarfsaldurAlag2Velstjori2, o.StarfsaldurAlag2Styrimadur2,
                               o.StarfsaldurAlag2Matsveinn, o.StarfsaldurAlag2Netamadur,
                               o.StarfsaldurAlag2Batsmadur, o.StarfsaldurAlag2Haseti};
  TzvField* const alag3[10] = {o.StarfsaldurAlag3Skipstjori, o.StarfsaldurAlag3Styrimadur1,
                               o.StarfsaldurAlag3Yfirvelstjori, o.StarfsaldurAlag3Velstjori1,
                               o.StarfsaldurAlag3Velstjori2, o.StarfsaldurAlag3Styrimadur2,
                               o.StarfsaldurAlag3Matsveinn, o.StarfsaldurAlag3Netamadur,
                               o.StarfsaldurAlag3Batsmadur, o.StarfsaldurAlag3Haseti};
  // The bound is the length of the three arrays, so a new rank means extending each of them and
  // this number together.
  for (int i = 0; i < 10; ++i) {
    alag2[i]->SetDisplayLabel(std::string("Starfsaldursálag 2 ár, ") + kRanks[i]);
    alag3[i]->SetDisplayLabel(std::string("Starfsaldursálag 3 ár, ") + kRanks[i]);
  }
  // These five fields have only a number in their names, so the label is where a user learns which
  // payment is meant and whether it is per tonne, month or trip.
  o.YmsarGreidslur1->SetDisplayLabel("Kaup fyrir löndun úr togbátum pr. lest");
  o.YmsarGreidslur2->SetDisplayLabel("Aukaþóknun eins háseta á línubát pr. mánuð");
  o.YmsarGreidslur3->SetDisplayLabel("Aukaþóknun landformanns á línubát pr. lest");
  o.YmsarGreidslur4->SetDisplayLabel("Aukaþóknun allra ef róið með tvöfalda línu pr. róður");
  o.YmsarGreidslur5->SetDisplayLabel("Kostnaðarhlutdeild vegna slysatryggingar pr. mánuð");
  // The three variants of a rank get the same label on purpose of brevity, so the label alone does
  // not tell them apart; use the field name for that.
  for (TzvField* f : {o.YfirvelstjoriBlackOil, o.Yfirvelstjori_3000Gr, o.Yfirvelstjori_1501Gr})
    f->SetDisplayLabel("Yfirvélstjóri");
  for (TzvField* f : {o.Velstjori1BlackOil, o.Velstjori1_3000Gr, o.Velstjori1_1501Gr})
    f->SetDisplayLabel("1. vélstjóri");
  for (TzvField* f : {o.Velstjori2BlackOil, o.Velstjori2_3000Gr, o.Velstjori2_1501Gr})
    f->SetDisplayLabel("2. vélstjóri");
}

}  // namespace zv
