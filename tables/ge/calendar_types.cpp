/*
 * Implements two company tables, the calendar types and the dated texts, each showing a subset of
 * its rows chosen by the caller. Calendar types are narrowed row by row in a filter handler that
 * reads the current sub view, while dated texts put a system filter on AType. Either choice may be
 * made before or after opening: it is kept in a member, and InternalOpen finishes the setup that
 * needs an open table. In the dated texts the kind also decides whether Number is a member number,
 * which drives its labels, its padding, the person lookup fields and the existence check.
 */
#include "tables/ge/calendar_types.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/member_lookups.h"
#include "tables/ge/crm_person.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr int32_t kDateTextsKey = 543;
constexpr int32_t kMemberNumberWidth = 12;
// Marks a kind whose Number is not a member; while it is set, no person lookup is done.
constexpr int32_t kNoPersonRegister = 255;

constexpr TzvFieldDecl kCalendarFields[] = {ZV_GECALTYP_FIELDS(ZV_FIELD_DECL)};
// The second key lacks kdDuplicates, so two rows cannot share a CalendarType.
constexpr TzvKeyDecl kCalendarKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CalendarType")}},
};
constexpr TzvFieldDecl kDateTextFields[] = {ZV_GEDATETX_FIELDS(ZV_FIELD_DECL)};
// Duplicates are allowed here, so one number may have several texts of the same kind on the same
// date.
constexpr TzvKeyDecl kDateTextKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"AType", "Number", "Date"}},
};

// A value of blanks only counts as empty; the dated texts use this test for Number too.
bool CalendarTypesBlank(TzvField* f) { return BOff(f->AsString()).empty(); }
bool MemberKind(int32_t aType) { return aType == _cbDateTextsLogGilding || aType == _cbDateTextsStarfsheiti; }

}  // namespace

ZV_TABLE_CLASS(_TTableGeCalendarType, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeDateTexts, kTzvTableClass);

// constinit has the layout initialised at compile time, so it is ready before any constructor of a
// static object can use it.
constinit const TzvTableLayout kGeCalendarTypeLayout{
    .PhysicalName = "GECALTYP", .TableId = IDTABLEGECALENDARTYPES, .DisplayName = "Dagatalstegundir",
    .Fields = kCalendarFields, .Keys = kCalendarKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCalendarTypeClass};
constinit const TzvTableLayout kGeDateTextsLayout{
    .PhysicalName = "GEDATETX", .TableId = IDTABLEGEDATETEXTS, .DisplayName = "Dagsettir textar",
    .Fields = kDateTextFields, .Keys = kDateTextKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeDateTextsClass};

// ---- calendar types

_TTableGeCalendarType::_TTableGeCalendarType(TzvDatabase* database)
    : TzvRecordTable(database, kGeCalendarTypeLayout) {
  SetOnFilterRecord([this](TDataSet& dataSet, bool& accept) {
    const GeCalendarTypeObject& o = *fObj;
    if (fTypeFilter == svGeCalTypeInPayroll) accept = o.UseInPayroll->AsBoolean();
    if (fTypeFilter == svGeCalTypeEventManagement) accept = o.UseInEventManagement->AsBoolean();
    // The additional handler is asked only about rows that passed the sub view, so it can reject
    // more rows but cannot bring one back.
    if (accept && fOnFilterRecord) fOnFilterRecord(dataSet, accept);
  });
}

void _TTableGeCalendarType::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->ColorCode->FieldOptions = foColorCombox;
}

void _TTableGeCalendarType::InternalOpen() {
  TzvRecordTable::InternalOpen();
  SetDisplayNameForFilter();
}

void _TTableGeCalendarType::SetFilter(TTableGeCalendarTypeSubView value) {
  fTypeFilter = value;
  // The handler drops rows one at a time, so under a narrowed view the record count is flagged as
  // an estimate.
  RecordCountReturnsIsEstimated = value != svGeCalTypeAll;
  if (Active()) SetDisplayNameForFilter();
}

void _TTableGeCalendarType::SetDisplayNameForFilter() {
  if (fTypeFilter == svGeCalTypeInPayroll)
    SetDisplayName(zvFormatString("Dagatalstegundir í launakerfi", {}, 3026221));
  else if (fTypeFilter == svGeCalTypeEventManagement)
    SetDisplayName(zvFormatString("Dagatalstegundir í bókunarkerfi", {}, 3026222));
}

void _TTableGeCalendarType::AssignProperties(TzvTable& clone) {
  TzvRecordTable::AssignProperties(clone);
  // The cast skips a clone of another class; going through SetFilter also carries over the
  // estimate flag.
  if (auto* other = dynamic_cast<_TTableGeCalendarType*>(&clone)) other->SetFilter(fTypeFilter);
}

void _TTableGeCalendarType::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GeCalendarTypeObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  if (CalendarTypesBlank(o.CalendarType)) {
    first = o.CalendarType;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn tegund", {}, 3037430), first, messages);
  }
  if (CalendarTypesBlank(o.Description)) {
    // The first blank field is kept for the final call: with both blank it stays CalendarType, and
    // with only the description blank it is Description.
    if (first == nullptr) first = o.Description;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn lýsingu", {}, 3037431), first, messages);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

// ---- dated texts

_TTableGeDateTexts::_TTableGeDateTexts(TzvDatabase* database)
    : TzvRecordTable(database, kGeDateTextsLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {}

// Defined here, where crm_person.h is included, because unique_ptr needs the complete type to
// delete it.
_TTableGeDateTexts::~_TTableGeDateTexts() = default;

void _TTableGeDateTexts::SetAType(int32_t value) {
  fAType = value;
  fTypeSet = true;
  fCRMPersonType = MemberKind(value) ? _cbCRMLTMember : kNoPersonRegister;
  // On a closed table the kind is only remembered; InternalOpen applies the filter and labels
  // later.
  if (!Active()) return;
  ClearSystemFilter();
  SystemFilter(fObj->AType, Variant(fAType), _Eq, false);
  SetSystemFiltered(true);
  SetDisplayLabels();
}

void _TTableGeDateTexts::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // Without an earlier SetAType no filter is set, and rows of every kind are shown.
  if (fTypeSet) {
    ClearSystemFilter();
    SystemFilter(fObj->AType, Variant(fAType), _Eq, false);
    SetSystemFiltered(true);
  }
  SetDisplayLabels();
  if (fCRMPersonType == kNoPersonRegister) fCRMPerson->HideAll();
}

void _TTableGeDateTexts::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("_", "");
}

void _TTableGeDateTexts::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fCRMPerson->DoCreateFields();
}

void _TTableGeDateTexts::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (fCRMPersonType != kNoPersonRegister)
    fCRMPerson->DoOnLookupfields(fCRMPersonType, fObj->Number->AsString(), "");
}

void _TTableGeDateTexts::SetDisplayLabels() {
  GeDateTextsObject& o = *fObj;
  // A kind without a name in the combo values leaves the current display name standing.
  if (std::string name = GetComboValuesByKey(kDateTextsKey, fAType); !name.empty()) SetDisplayName(name);
  const std::string label = GetComboValuesByKey(kDateTextsKey, fAType, true);
  o.Number->SetDisplayLabel(label);
  // Each setting is written for both cases, so switching an open table from a member kind to
  // another also undoes the member setup.
  o.Number->StringRJust = MemberKind(fAType);
  o.Number->MaxInputLength = MemberKind(fAType) ? kMemberNumberWidth : 0;
  o.Number->Viewid = MemberKind(fAType) ? IDTABLEORMEMBER : 0;
  o.Description->FieldOptions = MemberKind(fAType) ? foLookup : foNone;
}

void _TTableGeDateTexts::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // The new row takes the table's kind, so it matches the filter on AType.
  fObj->AType->SetAsInteger(fAType);
}

void _TTableGeDateTexts::InternalPost() {
  GeDateTextsObject& o = *fObj;
  // Member numbers are stored right-justified, also when the row is written through a table of
  // another kind.
  const int32_t rowType = o.AType->AsInteger();
  // Blanks are stripped before padding, so a number already justified is not widened: "1234" gets
  // eight characters in front to reach twelve. This must come before the base post, which writes
  // the row.
  if (rowType != fAType && MemberKind(rowType))
    o.Number->SetAsString(Rjust(_BOff_(o.Number->AsString()), kMemberNumberWidth));
  TzvRecordTable::InternalPost();
}

void _TTableGeDateTexts::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GeDateTextsObject& o = Obj();
  std::string messages;
  // The member is looked up only when Number is filled in, so a blank number gives one message and
  // not two.
  if (CalendarTypesBlank(o.Number))
    ThrowOrAddValidateMessage(
        zvFormatString("Fylla þarf út %s.", {o.Number->DisplayLabel()}, 3025267), o.Number, messages);
  else if (MemberKind(fAType) && !ORMemberExists(GetDefaultDatabase(*this), o.Number->AsString(), false))
    ThrowOrAddValidateMessage(
        zvFormatString("Félagi %s er ekki til.", {o.Number->GetDisplayText()}, 3038816), o.Number,
        messages);
  ThrowValidateMessageIfNeeded(messages, o.Number);
}

}  // namespace zv
