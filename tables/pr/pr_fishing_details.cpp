/*
 * Keeps the money side of a fishing trip: catch lines, the divisions they add up to, and costs.
 * Each table can follow a master row, taking its key from there for new rows. Posting or deleting
 * a catch line moves the totals of the linked division by the difference, in the same transaction,
 * so the totals are carried along and not summed afresh. A division derives its shares from those
 * totals through a controller, and deleting it removes its lines too. Costs hang on either a trip
 * or a prepayment period, never both.
 */
#include "tables/pr/pr_fishing_details.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/payroll_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_prepayment_periods.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// One definition of the unique record key, placed first in the key list of all three tables.
constexpr TzvKeyDecl kPRFishingDetailsRecordIdKey = {0, {AutoInc("RecordId")}};

constexpr TzvFieldDecl kCatchFields[] = {ZV_PRCATCH_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCatchKeys[] = {
    kPRFishingDetailsRecordIdKey,
    {kdDuplicates | kdModifiable, {"FishingTripID"}},
    {kdDuplicates | kdModifiable, {"CatchDivisionID", AltCollate("FishType")}},
};

constexpr TzvFieldDecl kDivisionFields[] = {ZV_PRCATCHDIVISION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDivisionKeys[] = {
    kPRFishingDetailsRecordIdKey,
    {kdDuplicates | kdModifiable, {"Customer"}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "Customer"}},
};

constexpr TzvFieldDecl kCostFields[] = {ZV_PRFISHINGTRIPCOST_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCostKeys[] = {
    kPRFishingDetailsRecordIdKey,
    {kdDuplicates | kdModifiable, {AltCollate("CostGroup")}},
    {kdDuplicates | kdModifiable, {"FishingTripID", "Date"}},
};

// Floats at most this far from zero count as zero.
bool PRFishingDetailsIsZero(double value) { return value > -1e-12 && value < 1e-12; }

// Lookup columns may be missing from a table or switched off, so callers can pass the result of a
// search by name without testing it.
bool PRFishingDetailsIsActive(TzvField* field) { return field != nullptr && field->Active(); }

void PRFishingDetailsShow(TzvField* field, double value) {
  if (PRFishingDetailsIsActive(field)) field->SetAsFloat(value);
}

}  // namespace

constinit const TzvTableLayout kPrCatchLayout{
    .PhysicalName = "PRCATCH", .TableId = IDTABLEPRCATCH, .DisplayName = "Afli",
    .Fields = kCatchFields, .Keys = kCatchKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrCatchClass};
constinit const TzvTableLayout kPrCatchDivisionLayout{
    .PhysicalName = "PRCATDIV", .TableId = IDTABLEPRCATCHDIVISION, .DisplayName = "Aflaskipting",
    .Fields = kDivisionFields, .Keys = kDivisionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrCatchDivisionClass};
constinit const TzvTableLayout kPrFishingTripCostLayout{
    .PhysicalName = "PRFTCOST", .TableId = IDTABLEPRFISHINGTRIPCOST, .DisplayName = "Kostnaður veiðiferðar",
    .Fields = kCostFields, .Keys = kCostKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrFishingTripCostClass};

ZV_TABLE_CLASS(_TTablePrCatch, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrCatchDivision, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrFishingTripCost, kTzvTableClass);

_TTablePrCatch::_TTablePrCatch(TzvDatabase* database) : TzvRecordTable(database, kPrCatchLayout) {}

// Releases the division, so that it holds no pointer to this table and its scrolling no longer
// calls into it. The trip number is passed back unchanged because it no longer matters.
_TTablePrCatch::~_TTablePrCatch() { LinkMaster(nullptr, fFishingTripID); }

// The trip number is stored before the test for an unchanged division, so a caller can change the
// trip alone by passing the same division again. A new division is joined only after the old one
// has been left.
void _TTablePrCatch::LinkMaster(_TTablePrCatchDivision* division, int32_t fishingTripId) {
  fFishingTripID = fishingTripId;
  if (division == fDivision) return;
  if (fDivision != nullptr) {
    fDivision->LinkLineDetail(nullptr);
    fLink.Leave();
    fDivision = nullptr;
  }
  if (division == nullptr) return;
  fDivision = division;
  division->LinkLineDetail(this);
  fLink.Join(division->ScrollFollowers(), [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); });
}

void _TTablePrCatch::AfterMasterScroll(TDataSet&) {
  if (fDivision != nullptr) FollowMasterId(*this, fDivision->Obj().RecordId->AsInteger());
}

void _TTablePrCatch::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("CatchValue", zvFormatString("Verðmæti", {}, 3027336), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("FishTypeDescription", zvFormatString("Fisktegund", {}, 3027373), ftString, 41, nullptr, false, 0, 0);
}

void _TTablePrCatch::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  PRCatchObject& o = Obj();
  // The value is worked out for display and not stored: 250 at a price of 320 shows 80000.
  // InternalPost and InternalDelete repeat the product themselves, so they do not depend on this
  // column being active.
  PRFishingDetailsShow(FieldByNameZv("CatchValue"), o.Quantity->AsFloat() * o.Price->AsFloat());
  TzvField* fish = FieldByNameZv("FishTypeDescription");
  if (PRFishingDetailsIsActive(fish)) fish->SetAsString(FishTypeDescription(GetDefaultDatabase(*this), o.FishType->AsString()));
}

void _TTablePrCatch::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // A table used on its own gets no defaults, and its caller must fill both numbers. With a
  // division linked, the trip number is the one given to LinkMaster, not one read from the
  // division.
  if (fDivision == nullptr) return;
  Obj().CatchDivisionID->SetAsInteger(fDivision->Obj().RecordId->AsInteger());
  Obj().FishingTripID->SetAsInteger(fFishingTripID);
}

// Adds a change, which may be negative, to the division's totals and posts the division at once.
// Callers must have checked that a division is linked, and it must stand on the row that owns the
// line. They also call this inside a transaction, so that line and totals change together.
void _TTablePrCatch::MoveDivisionTotals(double quantity, double value) {
  PRCatchDivisionObject& d = fDivision->Obj();
  fDivision->Edit();
  d.TotalQuantity->SetAsFloat(d.TotalQuantity->AsFloat() + quantity);
  d.TotalValue->SetAsFloat(d.TotalValue->AsFloat() + value);
  fDivision->Post();
}

// The totals move by new minus old. A line changed from 100 at 50 to 120 at 55 adds 20 to the
// quantity and 6600 - 5000 = 1600 to the value. For a new line the old figures stay 0, so all of
// it is added.
void _TTablePrCatch::InternalPost() {
  PRCatchObject& o = Obj();
  double oldQuantity = 0, oldPrice = 0;
  // The state and the old figures must be read before the base post, which ends the edit and
  // overwrites the stored line.
  if (State() == dsEdit) {
    // The stored line, as it was before this edit.
    _TTablePrCatch stored(Database());
    stored.DoNotCalcFields = true;
    stored.Open();
    if (stored.Findkey({Variant(o.RecordId->AsInteger())})) {
      oldQuantity = stored.Obj().Quantity->AsFloat();
      oldPrice = stored.Obj().Price->AsFloat();
    }
  }
  const double quantity = o.Quantity->AsFloat(), price = o.Price->AsFloat();
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    if (fDivision != nullptr) MoveDivisionTotals(quantity - oldQuantity, quantity * price - oldQuantity * oldPrice);
  });
}

// The value taken off is the line's own quantity times price, whether or not its calculated
// value is shown.
void _TTablePrCatch::InternalDelete() {
  PRCatchObject& o = Obj();
  // Read before the delete, since afterwards the current row is no longer this line.
  const double quantity = o.Quantity->AsFloat(), price = o.Price->AsFloat();
  RunInTransaction(Database(), [&] {
    if (fDivision != nullptr) MoveDivisionTotals(-quantity, -quantity * price);
    TzvRecordTable::InternalDelete();
  });
}

// Gathers the problems of a line and raises them together at the end. Only figures of practically
// zero are refused; a negative quantity or price passes these checks.
void _TTablePrCatch::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PRCatchObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string fish = o.FishType->AsString();
  // A blank code is reported as missing and never looked up, so it does not also give the message
  // about an unknown fish type.
  if (BOff(fish).empty())
    fail(zvFormatString("Nauðsynlegt er að velja fisktegund", {}, 3027441), o.FishType);
  else if (!FishTypeExists(GetDefaultDatabase(*this), fish, false))
    fail(zvFormatString("Fisktegund %s er ekki til", {fish}, 3027442), o.FishType);
  if (PRFishingDetailsIsZero(o.Quantity->AsFloat())) fail(zvFormatString("Magn má ekki vera 0", {}, 3027459), o.Quantity);
  if (PRFishingDetailsIsZero(o.Price->AsFloat())) fail(zvFormatString("Verð má ekki vera 0", {}, 3027460), o.Price);
  ThrowValidateMessageIfNeeded(messages, failed);
}

void _TTablePrCatch::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PRCatchObject& o = Obj();
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.FishType->Viewid = IDTABLEFISHTYPES;
}

_TTablePrCatchDivision::_TTablePrCatchDivision(TzvDatabase* database)
    : TzvRecordTable(database, kPrCatchDivisionLayout) {}

// The catch table is released first, while this object is still whole, because its LinkMaster
// calls back into this division. After that the division lets go of its own trip.
_TTablePrCatchDivision::~_TTablePrCatchDivision() {
  if (fTableCatch != nullptr) fTableCatch->LinkMaster(nullptr, 0);
  LinkMaster(nullptr);
}

// Unlike the catch and cost tables, this one does not join the trip's scroll followers here; it
// only tells the trip which division table belongs to it.
void _TTablePrCatchDivision::LinkMaster(_TTablePrFishingTrips* trip) {
  if (trip == fTableFishingTripMaster) return;
  if (fTableFishingTripMaster != nullptr) fTableFishingTripMaster->LinkCatchDivisionLineDetail(nullptr);
  fTableFishingTripMaster = trip;
  if (trip != nullptr) trip->LinkCatchDivisionLineDetail(this);
}

void _TTablePrCatchDivision::AfterMasterScroll(TDataSet& dataSet) {
  (void)dataSet;
  if (fTableFishingTripMaster != nullptr)
    FollowMasterId(*this, fTableFishingTripMaster->Obj().RecordId->AsInteger());
}

// A linked trip gives the new division its number. Without one the number is left as the base
// class set it, and while it is 0 no sailor shares are calculated.
void _TTablePrCatchDivision::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fTableFishingTripMaster != nullptr)
    Obj().FishingTripID->SetAsInteger(fTableFishingTripMaster->Obj().RecordId->AsInteger());
}

// The controller is made on first use and kept as long as this table lives, so tables that never
// show shares do not pay for it. The reference must not outlive the table.
TFishingTripController& _TTablePrCatchDivision::GetFishingTripController() {
  if (!fController) fController = std::make_unique<TFishingTripController>(Database());
  return *fController;
}

void _TTablePrCatchDivision::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  const struct {
    const char* Name;
    const char* Label;
    int32_t Number;
  } fields[] = {
      {"DivisionValue", "Skiptaverðmæti", 3027360}, {"CatchPart", "Aflahlutur", 3027361},
      {"SickSailorPart", "Hásetahlutur veikra", 3029969}, {"Part", "Hásetahlutur", 3027362},
      {"CatchPercentagePart", "Aflaprósentuhlutur", 3032012},
  };
  for (const auto& f : fields)
    AddLookupField(f.Name, zvFormatString(f.Label, {}, f.Number), ftFloat, 8, nullptr, false, 0, 0);
}

// Works from the stored totals down to the shares. A total of 1000000 with a value percent of 70
// gives a division value of 700000, and a division percent of 40 makes the catch part 280000.
void _TTablePrCatchDivision::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  PRCatchDivisionObject& o = Obj();
  TzvCatchValues values;
  values.TotalCatchValue = o.TotalValue->AsFloat();
  values.DivisionValue = values.TotalCatchValue * o.DivisionValuePercent->AsFloat() / 100;
  values.CatchPart = values.DivisionValue * o.DivisionPercent->AsFloat() / 100;
  PRFishingDetailsShow(FieldByNameZv("DivisionValue"), values.DivisionValue);
  PRFishingDetailsShow(FieldByNameZv("CatchPart"), values.CatchPart);
  TzvField* part = FieldByNameZv("Part");
  TzvField* sick = FieldByNameZv("SickSailorPart");
  TzvField* percentage = FieldByNameZv("CatchPercentagePart");
  // The share calculation goes through the controller and the trip, so it is skipped when none of
  // its three columns is in use. The two simple values above are already shown by then.
  if (!PRFishingDetailsIsActive(part) && !PRFishingDetailsIsActive(sick) && !PRFishingDetailsIsActive(percentage)) return;
  const double sickPercent = o.DivisionSickPercent->AsFloat();
  // A sick percent of zero means that no separate one was given, and the ordinary catch part is
  // used. Otherwise it is taken from the division value: 35 percent of 700000 is 245000.
  values.SickCatchPart = PRFishingDetailsIsZero(sickPercent) ? values.CatchPart : values.DivisionValue * sickPercent / 100;
  double sailorPart = 0, sickPart = 0, percentagePart = 0;
  // A division of a trip not stored yet has no shares; a stored trip that is missing still raises.
  const int32_t tripId = o.FishingTripID->AsInteger();
  if (tripId != 0)
    GetFishingTripController().CalculateSailorPart(tripId, sailorPart, sickPart, values, percentagePart, true);
  PRFishingDetailsShow(part, sailorPart);
  PRFishingDetailsShow(sick, sickPart);
  PRFishingDetailsShow(percentage, percentagePart);
}

// The fields written here match neither branch, so a change notice caused by them does not start
// another round.
void _TTablePrCatchDivision::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PRCatchDivisionObject& o = Obj();
  if (&field == o.Customer) {
    o.CustomerName->SetAsString(CustomerName(GetDefaultDatabase(*this), o.Customer->AsString()));
  } else if (&field == o.DivisionPercent && PRFishingDetailsIsZero(o.DivisionSickPercent->AsFloat())) {
    // The sick percent follows only while it is zero. Entering 40 as division percent sets both to
    // 40; raising it to 42 later leaves the sick percent at 40, so a figure entered by hand is not
    // overwritten.
    o.DivisionSickPercent->SetAsFloat(o.DivisionPercent->AsFloat());
  }
}

void _TTablePrCatchDivision::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PRCatchDivisionObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  // A buyer who is not a registered customer can be given by name alone; only when both fields are
  // blank is this an error. The customer number is not looked up here.
  if (BOff(o.Customer->AsString()).empty() && BOff(o.CustomerName->AsString()).empty())
    fail(zvFormatString("Nauðsynlegt að fylla út fiskkaupanda", {}, 3029854), o.Customer);
  if (PRFishingDetailsIsZero(o.TotalQuantity->AsFloat()))
    fail(zvFormatString("Nauðsynlegt að fylla út magn afla", {}, 3029855), o.TotalQuantity);
  if (PRFishingDetailsIsZero(o.TotalValue->AsFloat()))
    fail(zvFormatString("Nauðsynlegt að fylla út aflaverðmæti", {}, 3029856), o.TotalValue);
  // The two percents must be filled in, but the sick percent is not checked, because zero has a
  // meaning there.
  if (PRFishingDetailsIsZero(o.DivisionValuePercent->AsFloat()))
    fail(zvFormatString("Nauðsynlegt að fylla út skiptaverðmæta prósentu", {}, 3029857), o.DivisionValuePercent);
  if (PRFishingDetailsIsZero(o.DivisionPercent->AsFloat()))
    fail(zvFormatString("Nauðsynlegt að fylla út skipta prósentu", {}, 3029858), o.DivisionPercent);
  ThrowValidateMessageIfNeeded(messages, failed);
}

void _TTablePrCatchDivision::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PRCatchDivisionObject& o = Obj();
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.TotalValue->Decimals = 0;
}

void _TTablePrCatchDivision::InternalDeleteCatch() { DeleteCatchOf(Obj().RecordId->AsInteger()); }

// The lines go through a private table, so that the totals of the division on its way out are not
// moved; a linked catch table is re-ranged after, showing the division's lines gone.
void _TTablePrCatchDivision::DeleteCatchOf(int32_t divisionId) {
  DeleteDetailRows<_TTablePrCatch>(Database(), divisionId);
  if (fTableCatch != nullptr) FollowMasterId(*fTableCatch, divisionId);
}

// A division and its lines go together: standalone in a transaction of their own, within a trip's
// delete nested in the trip's.
void _TTablePrCatchDivision::InternalDelete() {
  // Kept before the delete, because the current row is a different one, or none, once the division
  // is gone, and the lines are found by this number.
  const int32_t divisionId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalDelete();
    DeleteCatchOf(divisionId);
  });
}

_TTablePrFishingTripCost::_TTablePrFishingTripCost(TzvDatabase* database)
    : TzvRecordTable(database, kPrFishingTripCostLayout) {}

// At most one of the two links is set, and releasing a link that is not set does nothing, so both
// can be called without a test.
_TTablePrFishingTripCost::~_TTablePrFishingTripCost() {
  LinkMaster(nullptr);
  LinkPrepayMaster(nullptr);
}

// A cost table has one scroll link shared by both kinds of master. Taking a period therefore
// releases the trip first, or the link would be joined while still in use.
void _TTablePrFishingTripCost::LinkPrepayMaster(_TTablePrFishingTrPp* period) {
  if (period == fPrepayMaster) return;
  if (fPrepayMaster != nullptr) {
    fPrepayMaster->LinkFishingTripCost(nullptr);
    fLink.Leave();
    fPrepayMaster = nullptr;
  }
  if (period == nullptr) return;
  LinkMaster(nullptr);
  fPrepayMaster = period;
  period->LinkFishingTripCost(this);
  fLink.Join(period->ScrollFollowers(), [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); });
}

void _TTablePrFishingTripCost::LinkMaster(_TTablePrFishingTrips* trip) {
  // Mirrors LinkPrepayMaster. The two methods call each other only with null, and a null call
  // never calls back, so they cannot loop. Passing null here leaves a linked period alone.
  if (trip != nullptr) LinkPrepayMaster(nullptr);
  if (trip == fTableFishingTripMaster) return;
  if (fTableFishingTripMaster != nullptr) {
    fTableFishingTripMaster->LinkFishingTripCost(nullptr);
    fLink.Leave();
    fTableFishingTripMaster = nullptr;
  }
  if (trip == nullptr) return;
  fTableFishingTripMaster = trip;
  trip->LinkFishingTripCost(this);
  fLink.Join(trip->ScrollFollowers(), [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); });
}

void _TTablePrFishingTripCost::AfterMasterScroll(TDataSet&) {
  if (fTableFishingTripMaster != nullptr)
    FollowMasterId(*this, fTableFishingTripMaster->Obj().RecordId->AsInteger());
  else if (fPrepayMaster != nullptr)
    FollowMasterId(*this, PrPrepayCostId(fPrepayMaster->Obj().RecordId->AsInteger()));
}

void _TTablePrFishingTripCost::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("CostGroupDescription", zvFormatString("Tegund", {}, 3027581), ftString, 31, nullptr, false, 0, 0);
}

void _TTablePrFishingTripCost::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* description = FieldByNameZv("CostGroupDescription");
  if (PRFishingDetailsIsActive(description))
    description->SetAsString(
        GeGroupsName(GetDefaultDatabase(*this), _cbGroupPrFishingTripCost, Obj().CostGroup->AsString()));
}

// Must use the same number as AfterMasterScroll for either kind of master; otherwise a new cost
// would not show up under the row it was entered for.
void _TTablePrFishingTripCost::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fTableFishingTripMaster != nullptr)
    Obj().FishingTripID->SetAsInteger(fTableFishingTripMaster->Obj().RecordId->AsInteger());
  else if (fPrepayMaster != nullptr)
    Obj().FishingTripID->SetAsInteger(PrPrepayCostId(fPrepayMaster->Obj().RecordId->AsInteger()));
}

void _TTablePrFishingTripCost::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PrFishingTripCostObject& o = Obj();
  o.CostGroup->Viewid = IDTABLEGEGROUPS;
  // The same group kind is used to read the description in DoOnLookupfields, so the list to choose
  // from and the text shown agree.
  o.CostGroup->SubViewid = _cbGroupPrFishingTripCost;
}

}  // namespace zv
