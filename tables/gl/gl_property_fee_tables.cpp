/*
 * Describes the four property-fee tables to the engine and adds the rules for numbering, deleting
 * and checking their records. Each constructor hands its layout to the record base, whose hooks
 * are overridden here. An assessment gets a provisional number on insert and, if another has been
 * stored meanwhile, a later one on post; both come from the same generator. A due-date row finds
 * out whether its instalment is still expected by reading the slots of its year's initial
 * assessment, through an assessment table it keeps open between rows.
 */
#include "tables/gl/gl_property_fee_tables.h"

#include <cstdio>
#include <utility>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The same field macros build the record objects in the header, so a field added to a macro
// reaches both the declaration and the object.
constexpr TzvFieldDecl kALFields[] = {ZV_GLFASTAL_FIELDS(ZV_FIELD_DECL)};
// The position in the array is the index number, so kByNumber = 1 relies on this order. Number
// lacks kdDuplicates, unlike the secondary keys of the other tables.
constexpr TzvKeyDecl kALKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
};
constexpr TzvFieldDecl kGDFields[] = {ZV_GLFASTGD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGDKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Number"), AltCollate("AssetId"), AltCollate("OwnerNumber"), AltCollate("CustomerNumber"), "DueDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Number"), AltCollate("CustomerNumber"), "DueDateNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Number"), "DueDate"}},
};
constexpr TzvFieldDecl kEGFields[] = {ZV_GLFASTEG_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEGKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Number"), AltCollate("AssetId"), AltCollate("OwnerNumber"), AltCollate("CustomerNumber")}},
};
constexpr TzvFieldDecl kSkFields[] = {ZV_GLFASTSK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Number"), AltCollate("AssetId"), AltCollate("OwnerNumber"), AltCollate("CustomerNumber"),
      AltCollate("TaxCode")}},
};

// Shared by the creation of the calculated field and the later search for it by name, which must
// agree.
constexpr const char* kIsExpected = "IsExpectedField";

// Slot 3 with part "DueDate" gives "Alloc3DueDate". The callers use the result without a null
// test, so slot must lie in 1 to 12 and part must be a suffix from the slot macro.
TzvField* Slot(TzvTable& t, int slot, const char* part) {
  char name[32];
  std::snprintf(name, sizeof name, "Alloc%d%s", slot, part);
  return t.FieldByNameZv(name);
}

}  // namespace

ZV_TABLE_CLASS(_TTableGLFastAL, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLFastGD, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLFastEG, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLFastSk, kTzvTableClass);

// The layouts are constant-initialised, so they are ready before a table constructed during
// dynamic initialisation could use them.
constinit const TzvTableLayout kGLFastALLayout{
    .PhysicalName = "GLFASTAL", .TableId = IDTABLEGLFASTAL, .DisplayName = "Fasteignagjöld - álagningar",
    .Fields = kALFields, .Keys = kALKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableGLFastALClass};
constinit const TzvTableLayout kGLFastGDLayout{
    .PhysicalName = "GLFASTGD", .TableId = IDTABLEGLFASTGD, .DisplayName = "Fasteignagjöld - gjalddagar",
    .Fields = kGDFields, .Keys = kGDKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableGLFastGDClass};
constinit const TzvTableLayout kGLFastEGLayout{
    .PhysicalName = "GLFASTEG", .TableId = IDTABLEGLFASTEG, .DisplayName = "Fasteignagjöld - eigendur",
    .Fields = kEGFields, .Keys = kEGKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableGLFastEGClass};
constinit const TzvTableLayout kGLFastSkLayout{
    .PhysicalName = "GLFASTSK", .TableId = IDTABLEGLFASTSK, .DisplayName = "Fasteignagjöld - gjöld",
    .Fields = kSkFields, .Keys = kSkKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableGLFastSkClass};

// A date found in more than one slot answers the flag of the last of them.
bool FasteignagjDueDateIsDebited(_TTableGLFastAL& t, uint32_t dueDate) {
  bool debited = false;
  for (int slot = 1; slot <= kFastALDueDateSlots; ++slot)
    if (Slot(t, slot, "DueDate")->AsDate() == dueDate) debited = Slot(t, slot, "JrnlReady")->AsBoolean();
  return debited;
}

_TTableGLFastAL::_TTableGLFastAL(TzvDatabase* database) : TzvRecordTable(database, kGLFastALLayout) {}
_TTableGLFastAL::~_TTableGLFastAL() = default;

void _TTableGLFastAL::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  HideField(fObj->TaxDetailsSaved);
  HideField(fObj->OwnersSaved);
}

std::string _TTableGLFastAL::GenerateNextFastALNumber() {
  std::string year = std::to_string(DateYear(MachineDate()));
  // In debug mode the numbering moves back one year, for example from "2025" to "2024".
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kDebugMode) == 1) year = DecCounterString(year);
  // Releases the lookup table on every way out, including an exception. The search runs on a
  // separate table so that the record being inserted or posted here keeps its place.
  struct Free {
    std::unique_ptr<_TTableGLFastAL>& t;
    ~Free() { t.reset(); }
  } freeLookup{fTableGLFastALLookup};
  fTableGLFastALLookup = std::make_unique<_TTableGLFastAL>(Database());
  _TTableGLFastAL& lookup = *fTableGLFastALLookup;
  lookup.Open();
  lookup.SetIndexNumber(_TTableGLFastAL::kByNumber);
  lookup.SetRange({Variant(year + "000")}, {Variant(year + "999")});
  lookup.Last();
  // Both ends at once mean that the range is empty, so this is the year's first assessment.
  if (lookup.Eof() && lookup.Bof()) return year + "001";
  const std::string last = lookup.Obj().Number->AsString();
  // With "2024007" as the last number, "007" is counted up and the result is "2024008". A number
  // such as "20245" also sorts inside the range but has the wrong length, so it leads to the empty
  // result.
  if (last.size() == 7 && last.starts_with(year)) return year + IncCounterString(last.substr(4));
  return {};
}

namespace {

// The description a numbered assessment starts with.
std::string AssessmentDescription(const std::string& number) {
  // The number needs at least four characters, or substr throws; callers check for seven.
  // "2024001" gives "2024 - Upphafsálagning" and "2024002" gives "2024 - Álagning 002".
  const std::string sequence = number.substr(4);
  return sequence == "001" ? number.substr(0, 4) + " - Upphafsálagning" : number.substr(0, 4) + " - Álagning " + sequence;
}

}  // namespace

void _TTableGLFastAL::DoAfterInsert() {
  TzvRecordTable::DoAfterInsert();
  const std::string number = GenerateNextFastALNumber();
  // Remembered so that InternalPost can tell an untouched number from one the user typed.
  fGivenNumber = number;
  fObj->Number->SetAsString(number);
  if (number.size() != 7) return;
  fObj->Description->SetAsString(AssessmentDescription(number));
}

void _TTableGLFastAL::InternalPost() {
  // Taking the number also clears it, so it serves a single post.
  const std::string given = std::exchange(fGivenNumber, std::string());
  GLFastALObject& o = *fObj;
  // Edits, inserts without a generated number and numbers changed by the user are stored as they
  // stand.
  if (State() != dsInsert || given.size() != 7 || o.Number->AsString() != given) {
    TzvRecordTable::InternalPost();
    return;
  }
  RunInTransaction(Database(), [&] {
    // The number is generated again and the record written while the year is held; otherwise two
    // posts could read the same last number.
    const TKeyValueHold year(*this, "year " + given.substr(0, 4));
    const std::string next = GenerateNextFastALNumber();
    // If "2024003" was stored by someone else meanwhile, next is "2024004" and replaces it. A next
    // number from another year is ignored, because the hold covers only the year of the given
    // number.
    if (next.size() == 7 && next != given && next.starts_with(given.substr(0, 4))) {
      // Only an unedited standard description follows the new number; the user's own text is kept.
      if (o.Description->AsString() == AssessmentDescription(given)) o.Description->SetAsString(AssessmentDescription(next));
      o.Number->SetAsString(next);
    }
    TzvRecordTable::InternalPost();
  });
}

bool _TTableGLFastAL::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  // Tested before the allocation, so an assessment with both flags set is refused with its voucher
  // number.
  if (Obj().RevenueJrnlReady->AsBoolean()) {
    errorText = zvFormatString("Ekki hægt að eyða þessari færslu. Álagning er tekjufærð, fylgiskjal: %s",
                               {Obj().RevenueVoucher->AsString()}, 3042624);
    return false;
  }
  if (Obj().AllocationSaved->AsBoolean()) {
    errorText = zvFormatString("Ekki hægt að eyða þessari færslu. Búið er að vista álagningu niður á gjalddaga", {},
                               3042625);
    return false;
  }
  return true;
}

void _TTableGLFastAL::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GLFastALObject& o = Obj();
  std::string text;
  // Holds the field of the last broken rule, so Description is the one passed on when both are
  // empty.
  TField* last = nullptr;
  if (BOff(o.Number->AsString()).empty()) {
    last = o.Number;
    ThrowOrAddValidateMessage(zvFormatString("Reiturinn Númer má ekki vera tómur", {}, 3042487), o.Number, text);
  }
  if (BOff(o.Description->AsString()).empty()) {
    last = o.Description;
    ThrowOrAddValidateMessage(zvFormatString("Reiturinn Lýsing má ekki vera tómur", {}, 3042488), o.Description,
                              text);
  }
  ThrowValidateMessageIfNeeded(text, last);
}

_TTableGLFastGD::_TTableGLFastGD(TzvDatabase* database) : TzvRecordTable(database, kGLFastGDLayout) {}
_TTableGLFastGD::~_TTableGLFastGD() = default;

void _TTableGLFastGD::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField(kIsExpected, zvFormatString("Væntanleg Fasteignagjöld", {}, 3046050), ftBoolean, 1, nullptr, false,
                 0, 0);
}

void _TTableGLFastGD::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Looked up once after the base has created the fields, which spares a search by name for each
  // row.
  fIsExpectedFee = FieldByNameZv(kIsExpected);
}

void _TTableGLFastGD::GetInitialGLFastAL(int year) {
  // Consecutive rows of one year share the record already found, so they need only one search.
  if (fTableGLFastAL && year == fLastInitialFastALYear) return;
  if (!fTableGLFastAL) {
    fTableGLFastAL = std::make_unique<_TTableGLFastAL>(Database());
    fTableGLFastAL->Open();
    fTableGLFastAL->SetIndexNumber(_TTableGLFastAL::kByNumber);
  }
  const std::string number = std::to_string(year) + "001";
  if (!fTableGLFastAL->Findkey({Variant(number)}))
    throw Exception(zvFormatString("Fasteignaupphafsálagning finnst ekki fyrir árið %d (Álagningarnúmer %s)",
                                   {year, number}, 3046051));
  // Remembered only after a hit: a miss must not leave later rows on an unrelated record.
  fLastInitialFastALYear = year;
}

void _TTableGLFastGD::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // With the calculated field inactive, the assessment search and its possible exception are
  // avoided.
  if (fIsExpectedFee == nullptr || !fIsExpectedFee->Active() || !fObj) return;
  const uint32_t dueDate = fObj->DueDate->AsDate();
  // A row without a due date belongs to no assessment year: nothing is expected of it.
  if (dueDate == 0) {
    fIsExpectedFee->SetAsBoolean(false);
    return;
  }
  // The year comes from the due date, not from the row's Number: a row of "2024002" due in 2025 is
  // judged by assessment "2025001".
  GetInitialGLFastAL(DateYear(dueDate));
  // A due date found in no slot counts as not debited, so the row shows as expected.
  fIsExpectedFee->SetAsBoolean(!FasteignagjDueDateIsDebited(*fTableGLFastAL, dueDate));
}

void _TTableGLFastGD::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string text;
  if (BOff(Obj().Number->AsString()).empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Reiturinn Númer má ekki vera tómur", {}, 3042487), Obj().Number, text);
    ThrowValidateMessageIfNeeded(text, Obj().Number);
  }
}

// The owner and fee histories override no hooks; inserting, checking and posting are left to the
// record base.
_TTableGLFastEG::_TTableGLFastEG(TzvDatabase* database) : TzvRecordTable(database, kGLFastEGLayout) {}

_TTableGLFastSk::_TTableGLFastSk(TzvDatabase* database) : TzvRecordTable(database, kGLFastSkLayout) {}

}  // namespace zv
