/*
 * Shared behaviour for small record tables, mainly permits, report definitions and the phone log.
 * Permits carry a long text outside the record: the field's modified mark is cleared when an edit,
 * insert or cancel starts afresh, and a post that finds it set writes the text with the record in
 * one transaction. Report definitions clean up their names and can be filtered by form type. The
 * other bases get no more than their class descriptions here.
 */
#include "tables/base/small_bases.h"

#include "engine/database.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"

namespace zv {

namespace {

bool Blank(TzvField* field) { return BOff(field->AsString()).empty(); }

constexpr TzvFieldDecl kPhoneLogFields[] = {ZV_TTPHONELOG_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPhoneLogKeys[] = {
    {0, {AutoInc("RecordId")}},
};

}  // namespace

// Initialised at compile time, so the layout is ready whatever the order in which static objects
// are set up.
constinit const TzvTableLayout kTTPhoneLogLayout{
    .PhysicalName = "IDTTPL", .TableId = IDITABLETTPHONELOG, .DisplayName = "Símtalaskrá",
    .Fields = kPhoneLogFields, .Keys = kPhoneLogKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableTTPhoneLogClass};

const TzvTableClassInfo k_TTableBaseDefRecClass{"_TTableBaseDefRec", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableBaseDefRecHeadClass{"_TTableBaseDefRecHead", &kTzvTableClass,
                                                    nullptr};
const TzvTableClassInfo k_TTableBaseCustMiscClass{"_TTableBaseCustMisc", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableBaseCompanyCustCodeClass{"_TTableBaseCompanyCustCode",
                                                         &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableBaseLeyfiClass{"_TTableBaseLeyfi", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableBaseReportsClass{"_TTableBaseReports", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableBaseReportsBlobClass{"_TTableBaseReportsBlob", &kTzvTableClass,
                                                     nullptr};
ZV_TABLE_CLASS(_TTableTTPhoneLog, kTzvTableClass);

// ---- permits

_TTableBaseLeyfi::_TTableBaseLeyfi(TzvDatabase* database) : TzvRecordTable(database) {
  SetDatapath("COMMON");
  SetCountryDependent(true);
  AddLookupField("MemoText", zvFormatString("Ítartexti", {}, 3045342), ftString, 2001, nullptr,
                 false, 0, 0);
}

void _TTableBaseLeyfi::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fMemoText = FieldByNameZv("MemoText");
  // The text is not part of the stored record, so its change must mark the record itself as
  // modified.
  if (fMemoText) fMemoText->RecordModifiedOnChange = true;
}

// A change of the text belongs to one edit: a text set and cancelled, or set on another record,
// must never reach the next post.
void _TTableBaseLeyfi::InternalEdit() {
  TzvRecordTable::InternalEdit();
  // Cleared after the base call, so a mark set during that call goes too.
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableBaseLeyfi::InternalInsert() {
  TzvRecordTable::InternalInsert();
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableBaseLeyfi::InternalCancel() {
  TzvRecordTable::InternalCancel();
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableBaseLeyfi::InternalPost() {
  // Mark and text are taken before the base post, so nothing the post does to the field can change
  // what is written.
  const bool changed = fMemoText && fMemoText->Modified();
  const std::string text = changed ? fMemoText->AsString() : std::string();
  // The record goes first because a new one may get its RecordId only by being posted, and the
  // memo is stored under that id. If the memo fails, the record is rolled back with it.
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    if (changed)
      // Through the database's memo hook: the memo services belong to the ge module, which builds
      // on this one.
      GetDefaultDatabase(*this).OnPutGeMemo(TableID(), Obj().RecordId->AsInteger(), fMiscId,
                                            fPageId, text, std::string(), 1, Database());
  });
  // Reached only when the transaction did not throw; after a failure the mark stays, and a second
  // attempt still writes the text.
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableBaseLeyfi::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  TField* first = nullptr;
  if (Blank(Obj().Code)) {
    first = Obj().Code;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn auðkenni leyfis.", {}, 3039960),
                              first, messages);
  }
  if (Blank(Obj().Description)) {
    if (!first) first = Obj().Description;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn lýsingu", {}, 3039961), first,
                              messages);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

// ---- report definitions

_TTableBaseReports::_TTableBaseReports(TzvDatabase* database) : TzvRecordTable(database) {}

void _TTableBaseReports::ActivateViewFilter(int32_t formType) {
  fViewFilterFormType = formType;
  // The filter reads the member for each record, not the argument. Form type 3 accepts only
  // records with FormType 3; kAnyFormType leaves accept as it came in.
  SetOnFilterRecord([this](TDataSet&, bool& accept) {
    if (fViewFilterFormType != kAnyFormType) accept = Obj().FormType->AsInteger() == fViewFilterFormType;
  });
}

void _TTableBaseReports::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (&field != Obj().Name) return;
  const std::string name = field.AsString();
  // Cuts after the last backslash or colon: "C:\forms\list.frf" becomes "list.frf", and so does
  // "C:list.frf". A forward slash is not a separator here. Should setting the field call this
  // method again, the shortened name has nothing left to cut.
  const size_t cut = name.find_last_of("\\:");
  if (cut != std::string::npos) field.SetAsString(name.substr(cut + 1));
}

void _TTableBaseReports::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().NumberOfCopies->SetAsInteger(1);
}

void _TTableBaseReports::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  if (Obj().Number->AsInteger() == 0)
    ThrowOrAddValidateMessage(zvFormatString("Gefa þarf skýrslunni númer.", {}, 3027577),
                              Obj().Number, messages);
  ThrowValidateMessageIfNeeded(messages, Obj().Number);
}

// ---- the phone log

_TTableTTPhoneLog::_TTableTTPhoneLog(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kTTPhoneLogLayout);
}

void _TTableTTPhoneLog::DoCreateFields() {
  TzvTable::DoCreateFields();
  // Position 2 * i steps over the fillers: i = 4 takes field 8, Duration, and i = 8 takes field
  // 16, CallerAlias. A shorter field list leaves the remaining slots null.
  for (int i = 0; i < 9; ++i)
    fFields[i] = 2 * i < zvFieldCount() ? zvFieldList().Fields(2 * i) : nullptr;
}

}  // namespace zv
