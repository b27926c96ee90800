/*
 * Defines the employee register table: its stored layout, how its fields behave, and the rules for
 * saving and deleting an employee. Edits run through DoFieldChange, which tidies codes and fills a
 * new employee from the national register; Validate gathers broken rules, and InternalPost writes
 * the row together with its note. The note lives in the memo store, not in the record, and reaches
 * the user through the calculated field MemoText. Deletion is steered by two shared lists of guard
 * and cascade rows, so InstallEmployeeDeleteRows has to run before this module's entries count in
 * CanDelete and InternalDelete.
 */
#include "tables/ge/employee.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/record_cascades.h"
#include "tables/base/table_transactions.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/national_register.h"
#include "tables/ge/ge_ports.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The same field list also makes the slots of GeEmployeeObject, so a field added to it appears in
// both the declarations and the object.
constexpr TzvFieldDecl kGeEmployeeFields[] = {ZV_GEEMPLOYEE_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number, and callers pass it as a plain number: kByNumber
// is 1, the second entry. Inserting a key in the middle would shift those after it. Number carries
// no kdDuplicates, so two employees cannot share one, while names and id numbers may repeat.
constexpr TzvKeyDecl kGeEmployeeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Number"}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), "Number"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), "Number"}},
    {kdDuplicates | kdModifiable, {"Supervisor", "Number"}},
    {kdDuplicates | kdModifiable, {"ScanTag"}},
};

// The employee's own note is page 100 of sub-key 100 of his memos.
constexpr int32_t kEmployeeNoteMiscId = 100, kEmployeeNotePageId = 100;
// The setting that shows the wage-register id (several wage registers).

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// This module's own tables among those that keep an employee or go with him.
constexpr TGeEmployeeDeleteGuard kOwnDeleteGuards[] = {
    {.Order = 12, .TableId = IDTABLEGEOPENTIMECLOCK, .Index = 1, .FileLinkKey = false},
    {.Order = 13, .TableId = IDTABLEGETIMECLOCKTRANSACTIONS, .Index = 1, .FileLinkKey = false},
    {.Order = 14, .TableId = IDTABLEGEPTIMECLOCKTRANSACTIONS, .Index = 1, .FileLinkKey = false},
    {.Order = 15, .TableId = IDTABLEUSERS, .Index = 3, .FileLinkKey = false},
    {.Order = 16, .TableId = IDTABLEGESALESPERSONS, .Index = 2, .FileLinkKey = false},
    {.Order = 17, .TableId = IDTABLEGEACTIVITY, .Index = 6, .FileLinkKey = false},
    {.Order = 18, .TableId = IDTABLEGEFILELINKS, .Index = 1, .FileLinkKey = true},
};
// Index 1 of the contacts table is (Employee, Number), so a key of the employee number alone
// covers all his contacts. ByRecordId is false because contacts hold that number, not the record
// id.
constexpr TGeEmployeeDeleteCascade kOwnDeleteCascade[] = {
    {.Order = 15, .TableId = IDTABLEGEEMPLOYEESCONTACTS, .Index = 1, .ByRecordId = false},
};

// Raises instead of returning null, so a listed table without a class stops the delete rather than
// being passed over unchecked.
TzvTableClass ClassOf(int32_t tableId) {
  TzvTableClass c = GetzvTableClassFromId(tableId);
  if (c == nullptr) throw Exception("Enginn töfluklasi þjónar skránni " + RegisterNameOfTableId(tableId) + ".");
  return c;
}

}  // namespace

void InstallEmployeeDeleteRows() {
  gGeEmployeeDeleteGuards.Add(kOwnDeleteGuards);
  gGeEmployeeDeleteCascade.Add(kOwnDeleteCascade);
}

// constinit has the layout ready before any run-time initialisation, so table objects created
// during start-up can use it whatever the order of the files.
constinit const TzvTableLayout kGeEmployeeLayout{
    .PhysicalName = "GEEMPL", .TableId = IDTABLEGEEMPLOYEES, .DisplayName = "Starfsmenn",
    .Fields = kGeEmployeeFields, .RecordLength = 1800, .Keys = kGeEmployeeKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGeEmplClass};

ZV_TABLE_CLASS(_TTableGeEmpl, kTzvTableClass);

// MemoText is added here and not in the field list, so it is not one of the record's declared
// fields; DoCreateFields later finds it by name.
_TTableGeEmpl::_TTableGeEmpl(TzvDatabase* database) : TzvRecordTable(database, kGeEmployeeLayout) {
  UseDefaultRec = true;
  AddLookupField("MemoText", zvFormatString("Minnispunktur", {}, 3039737), ftString, 2001, nullptr,
                 false, 0, 0);
}

void _TTableGeEmpl::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GeEmployeeObject& o = *fObj;
  // Employee numbers are numbers kept as text: right-justified they sort as numbers.
  o.Number->StringRJust = true;
  // Supervisor holds another row's Number, so both need the same justification for their values to
  // match.
  o.Supervisor->StringRJust = true;
  // A name people type: a letter the record cannot hold (Ł) is kept as its nearest one, with a word.
  o.Name->NearestLetters = true;
  const TzvFieldLink views[] = {
      {o.Number, IDTABLEGEEMPLOYEES},          {o.Supervisor, IDTABLEGEEMPLOYEES},
      {o.ZipCode, IDTABLEPOSTCODES},           {o.CountryCode, IDTABLECOUNTRY},
      {o.ItemCodeForDayTime, IDTABLEINITEMS},  {o.ItemCodeForOverTime, IDTABLEINITEMS},
      {o.ItemCodeForDriveKm, IDTABLEINITEMS},  {o.ItemCodeForDriveTrip, IDTABLEINITEMS},
      {o.ItemCodeForDayPay, IDTABLEINITEMS},   {o.ItemCodeForSpecialKm, IDTABLEINITEMS},
      {o.ItemCodeForOffRoadKm, IDTABLEINITEMS}, {o.CountyCode, IDTABLECOUNTYS},
      {o.Istarf95, IDTABLEISTARF95},           {o.Dim1, IDTABLEGEDIMENSION1},
      {o.Dim2, IDTABLEGEDIMENSION2},           {o.Dim3, IDTABLEGEDIMENSION3},
      {o.BankCode, IDTABLEBANKS},              {o.LeaveBankCode, IDTABLEBANKS},
      {o.SalaryCode, IDTABLEPRPAYTABLEHEAD},   {o.Kauptrygging, IDTABLEPRKAUPTRYGGING},
      {o.EducationISCED, IDTABLEISCED},               {o.DefaultUnion, IDTABLESTETTARFELOG},
      {o.DefaultPension, IDTABLELIFEYRISSJODIR},               {o.Reference, IDTABLEGEREFERENCE},
      {o.CalcRuleId, IDTABLEGERULEHEAD},                   {o.URL, kViewWebAddress},
      {o.Email, kViewEmail},
  };
  SetFieldViews(views);
  // Fields of other countries' payroll: kept, never shown here.
  for (TzvField* f : {o.CarBenCode, o.ExpandedCompanySubsidy, o.NoticeTimeText, o.Owner,
                      o.PersBookKeepingAcc, o.PersonelCategory, o.PhoneRelative, o.SocialFeeSel,
                      o.TaxCode, o.TaxColumn, o.TaxTable, o.WorkingRelationship, o.WorkingSchemaSel,
                      o.WorkingTimeInputSel, o.EmplDateBegin, o.EmplDateUntil, o.EmplDateEnded,
                      o.PaymentType, o.PaymentMethod, o.LeaveBankAccountNo, o.LeaveBAccClearNum})
    HideField(f);
  // Without a database the setting cannot be read, and KaupskraId then keeps its normal view; with
  // one it is hidden when the setting is 0.
  if (Database() != nullptr &&
      GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kPrMultiFishingKaupskrarVisible) == 0)
    HideField(o.KaupskraId);
  fMemoText = FieldByNameZv("MemoText");
  if (fMemoText) {
    // An edit of the note alone has to mark the whole record as modified, so that a save with no
    // other change still has something to post.
    fMemoText->RecordModifiedOnChange = true;
    fMemoText->SetActive(true);
  }
}

double _TTableGeEmpl::GetWorkHours(int weekday) {
  GeEmployeeObject& o = Obj();
  // Sunday comes first, so day n sits at n - 1: weekday 2 reads days[1], Monday. The range check
  // has to stay ahead of the indexing, since 0 would give -1 and 8 would run past the end.
  TzvField* const days[] = {o.WorkTimeSunday, o.WorkTimeMonday, o.WorkTimeThuesday,
                            o.WorkTimeWednesday, o.WorkTimeThursday, o.WorkTimeFriday,
                            o.WorkTimeSaturday};
  if (weekday < 1 || weekday > 7)
    throw Exception(zvFormatString("Ekki er hægt að sækja vinnu tíma fyrir dag nr. %s",
                                   {std::to_string(weekday)}, 3020263));
  return days[weekday - 1]->AsFloat();
}

void _TTableGeEmpl::SetWorkHours(int weekday, double hours) {
  GeEmployeeObject& o = Obj();
  // Must list the days in the same order as GetWorkHours; otherwise hours written for one day
  // would be read back for another.
  TzvField* const days[] = {o.WorkTimeSunday, o.WorkTimeMonday, o.WorkTimeThuesday,
                            o.WorkTimeWednesday, o.WorkTimeThursday, o.WorkTimeFriday,
                            o.WorkTimeSaturday};
  if (weekday < 1 || weekday > 7)
    throw Exception(zvFormatString("Ekki er hægt að sækja vinnu tíma fyrir dag nr. %s",
                                   {std::to_string(weekday)}, 3020264));
  days[weekday - 1]->SetAsFloat(hours);
}

// Works from an explicit list, so a pay or bank field added to the record later is not hidden
// until it is named here too.
void _TTableGeEmpl::HideSalaryFields() {
  GeEmployeeObject& o = Obj();
  for (TzvField* f : {o.SalaryCode, o.Contract, o.WageGroup, o.WageStep, o.EducationISCED, o.BankCode,
                      o.BankAccount, o.BankAccGroup, o.BankAccOwnerSSnumer, o.BankAccOwnerName,
                      o.LeavePercent, o.LeaveCode, o.LeaveBankCode, o.LeaveBankAccount,
                      o.LeaveBankAccGroup, o.UseBank2ForFishingPrepay, o.Bank2Code, o.Bank2AccGroup,
                      o.Bank2Account, o.Bank2AccOwnerSSnumer, o.Bank2AccOwnerName})
    HideField(f);
}

void _TTableGeEmpl::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // New employees are paid into a bank account.
  Obj().PaymentMode->SetAsInteger(2);
}

void _TTableGeEmpl::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeEmployeeObject& o = Obj();
  // Marks the edits after which Gender is tested against SSNumber: SSNumber itself, or Number
  // during an insert. The test compares the first two characters as text: "45" is above "31" and
  // sets Gender to 2, while "31" or an empty SSNumber leaves Gender alone.
  bool genderRule = &field == o.SSNumber;
  if (&field == o.ZipCode && !o.ZipCode->AsString().empty()) {
    o.ZipCode->SetAsString(ISLUppercaseString(_BOff_(o.ZipCode->AsString())));
  } else if (&field == o.CountryCode && !o.CountryCode->AsString().empty()) {
    o.CountryCode->SetAsString(ISLUppercaseString(BOff(o.CountryCode->AsString())));
  } else if (&field == o.Number) {
    const std::string trimmed = _BOff_(o.Number->AsString());
    // A number that is itself a legal personal id is copied to SSNumber in any state. The register
    // lookup below is kept to inserts, so renumbering a stored employee does not overwrite his
    // name and address.
    if (LegalPersonalIdNumber(trimmed)) o.SSNumber->SetAsString(trimmed);
    if (State() == dsInsert) {
      TzvDefaultDatabase& db = GetDefaultDatabase(*this);
      if (const TNationalRegisterRow row = FindInNationalRegister(db, _BOff(o.Number->AsString()));
          row.Found) {
        o.Name->SetAsString(row.Name);
        o.Gender->SetAsString(row.Gender);
        o.Address1->SetAsString(row.Address);
        o.ZipCode->SetAsString(row.Zipcode);
        o.SSNumber->SetAsString(row.PersIdNumber);
        // The register row names the spouse by id number, so the name takes a second lookup; if
        // that finds nothing, SpouseName is left as it was.
        if (!Blank(row.SpousePersIdNumber)) {
          const TNationalRegisterRow spouse = FindInNationalRegister(db, row.SpousePersIdNumber);
          if (spouse.Found) o.SpouseName->SetAsString(spouse.Name);
        }
      }
      // Set whether or not the register had a row, so the test at the end sees the final SSNumber
      // and can replace a Gender copied from the register.
      genderRule = true;
    }
  } else if (&field == o.DefaultUnion) {
    o.DefaultUnion->SetAsString(_BOff(o.DefaultUnion->AsString()));
  } else if (&field == o.DefaultPension) {
    o.DefaultPension->SetAsString(_BOff(o.DefaultPension->AsString()));
  }
  // A day part above 31 marks a company's number; validation then refuses the employee.
  if (genderRule && Utf8Copy(o.SSNumber->AsString(), 1, 2) > "31") o.Gender->SetAsInteger(2);
}

void _TTableGeEmpl::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // An absent or inactive field skips the memo read altogether.
  if (fMemoText == nullptr || !fMemoText->Active()) return;
  fMemoText->SetAsString(GetGeMemo(GetDefaultDatabase(*this), IDTABLEGEEMPLOYEES,
                                   Obj().RecordId->AsInteger(), kEmployeeNoteMiscId, kEmployeeNotePageId));
  // Filling the field from the store is not an edit. With the mark cleared, InternalPost leaves
  // the stored note alone until someone changes it.
  fMemoText->SetModified(false);
}

void _TTableGeEmpl::InternalPost() {
  // The mark and the text are taken before the base post, so nothing that post does to the field
  // can lose the edit.
  const bool changed = fMemoText && fMemoText->Modified();
  const std::string text = changed ? fMemoText->AsString() : std::string();
  // The employee and his note are written together: a note that cannot be written takes the
  // employee's change back with it.
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    // RecordId is read only after the base post, because the note is filed under it and a new row
    // gets its id from the auto-increment key. A note the user emptied is still passed on, as an
    // empty text.
    if (changed)
      InsertUpdateGeMemo(GetDefaultDatabase(*this), IDTABLEGEEMPLOYEES, Obj().RecordId->AsInteger(),
                         kEmployeeNoteMiscId, kEmployeeNotePageId, text, 0, Database());
  });
  // Reached only when the transaction went through; after a failure the mark stays, so the next
  // save tries the note again.
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableGeEmpl::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeEmployeeObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  // Keeps the field of the earliest failure while the texts pile up. With a blank number and
  // Gender 2, both messages are gathered and the error points at Number, so the order of the
  // checks below decides which field is shown.
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string number = o.Number->AsString();
  if (Blank(number)) fail(o.Number, zvFormatString("Slá verður inn númer.", {}, 3024691));
  if (!Blank(number) && State() == dsInsert) {
    // The stored employee's status, read on a private object so the one being inserted stays.
    TzvTable& shared = db.SharedTable(IDTABLEGEEMPLOYEES);
    // The lookup is expected to leave the shared table on the row it found, as the status is read
    // from there straight afterwards. When this object is itself the shared table the test is
    // skipped, since the search would disturb the row being inserted.
    if (&shared != this && GeEmployeeExists(db, number, false)) {
      TzvField& status = *shared.FieldByNameZv("Status");
      fail(o.Number, zvFormatString("Starfsmaður með auðkenni %s er þegar til og er með stöðuna %s",
                                    {BOff(number), status.GetDisplayText()}, 3028088));
    }
  }
  const std::string supervisor = o.Supervisor->AsString();
  // Supervisor, county and job code are optional: a blank one passes, and only a filled one is
  // looked up.
  if (!Blank(supervisor) && !GeEmployeeExists(db, supervisor, false))
    fail(o.Supervisor, zvFormatString("Umsjónarmaður er ekki til í starfsmannaskrá.", {}, 3011185));
  const std::string county = o.CountyCode->AsString();
  if (!Blank(county) && !PublicListRowExists(db, IDTABLECOUNTYS, county))
    fail(o.CountyCode, zvFormatString("Sveitarfélag er ekki til í sveitarfélagaskrá.", {}, 3011186));
  const int32_t gender = o.Gender->AsInteger();
  // The 2 that DoFieldChange sets for a company's id number is caught here, as only 0 and 1 pass.
  if (gender != 0 && gender != 1) fail(o.Gender, zvFormatString("Kódi kyns er rangur.", {}, 3011187));
  const std::string istarf = o.Istarf95->AsString();
  if (!Blank(istarf) && !PublicListRowExists(db, IDTABLEISTARF95, istarf))
    fail(o.Istarf95, zvFormatString("Starfakódi ekki til í starfakódaskrá.", {}, 3011188));
  if (o.Status->AsInteger() > 2) fail(o.Status, zvFormatString("Kódi stöðu er rangur.", {}, 3011189));
  ThrowValidateMessageIfNeeded(messages, first);
}

// Walks the guard rows and stops at the first table that still refers to the employee, so
// errorText describes one obstacle even if there are several. It is left untouched when the answer
// is true.
bool _TTableGeEmpl::CanDelete(std::string& errorText) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeEmployeeObject& o = Obj();
  // Without its padding: each table justifies the key as its own field wants it, and member
  // keys are left-justified.
  const std::string number = _BOff_(o.Number->AsString());
  const int32_t recordId = o.RecordId->AsInteger();
  for (const TGeEmployeeDeleteGuard& g : gGeEmployeeDeleteGuards.Rows()) {
    TTableHasTransactionsRec found;
    // File links can belong to rows of different tables, so their key is the table id plus the
    // record id; the other guards search by employee number.
    const std::vector<Variant> key =
        g.FileLinkKey ? std::vector<Variant>{Variant(IDTABLEGEEMPLOYEES), Variant(recordId)}
                      : std::vector<Variant>{Variant(number)};
    if (!TableHasTransactions(db, ClassOf(g.TableId), g.Index, key, &found)) continue;
    errorText = zvFormatString("%s %s tengist við \"%s\"%s%s%s",
                               {o.Number->DisplayLabel(), o.Number->GetDisplayText(),
                                found.TableDisplayName, "\n", "\n", found.FieldAndValuesNewline},
                               3024729);
    return false;
  }
  return true;
}

void _TTableGeEmpl::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Both keys are copied before anything is deleted, so the steps below do not depend on the
  // current row staying readable.
  const std::string number = _BOff_(Obj().Number->AsString());
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // Asked again here, after the hold of his record that the delete takes (rows naming him hold
    // it at their write): a row written since the screen asked keeps him, and none is written
    // between this look and his delete.
    if (std::string refusal; !CanDelete(refusal)) throw Exception(refusal);
    // Dependent rows and memos go first and the employee last. An exception in any step leaves the
    // transaction by the same way as a refusal, so no half-deleted employee remains.
    for (const TGeEmployeeDeleteCascade& c : gGeEmployeeDeleteCascade.Rows())
      TableDeleteTransactions(db, ClassOf(c.TableId), c.Index,
                              {c.ByRecordId ? Variant(recordId) : Variant(number)});
    DeleteGeMemo(db, IDTABLEGEEMPLOYEES, recordId, Database(), -1, -1);
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
