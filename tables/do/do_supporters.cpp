/*
 * Keeps supporters and the four tables that name them (declarations, mandates, cards and pledges)
 * consistent under the supporter's number. A supporter's post writes the supporter, then carries a
 * changed number to the dependants and a changed name to the declarations; a delete takes the
 * dependants along. Every dependant's post goes through PostUnderSupporter, which locks the
 * supporter's row until the transaction ends, and the supporter's own edits and deletes ask for
 * the same lock. Donation transactions block both a delete and a change of number, since they are
 * not rewritten.
 */
#include "tables/do/do_supporters.h"

#include <functional>

#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/record_manager_call.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/locale_manager.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/donation_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/higher_modules.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/ge/person_links.h"

namespace zv {

namespace {

constexpr int32_t kAutoSupporterNumbering = 104;  // "DO-AUTOSUPPORTERNUMBERING"
constexpr int32_t kCurrentSupporterNumber = 55;   // "DO-CURRENTAUTOSUPPORTERNUMBER"
// Matches the 13-byte supporter fields of the journals: twelve characters and the terminator.
constexpr int kIdNumberWidth = 12;
constexpr int32_t kCompanySupporterType = 1;
// The kind under which person links name a supporter, the same 2 as in do_ports_for_ge.cpp. It has
// nothing to do with SupporterType, where 1 marks a company.
constexpr int32_t kSupporterPersonType = 2;
constexpr int32_t kNewSupporterGender = 3, kCompanyGender = 2;

constexpr TzvFieldDecl kSupporterFields[] = {ZV_DOSUPPORTER_FIELDS(ZV_FIELD_DECL)};
// IdNumber lacks kdDuplicates, so the file itself refuses a second supporter with the same number;
// this also covers edits, where Validate does not look. Names and zip codes may repeat.
constexpr TzvKeyDecl kSupporterKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("IdNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("SurName"), AltCollate("FirstName")}},
    {kdDuplicates | kdModifiable, {AltCollate("ZipCode")}},
};
constexpr TzvFieldDecl kGADSFields[] = {ZV_DOGADS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kSOMandateFields[] = {ZV_DOSOMANDATE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCreditCardFields[] = {ZV_DOCREDITCARD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kPledgeFields[] = {ZV_DOPLEDGE_FIELDS(ZV_FIELD_DECL)};
// All four dependant tables share these keys, which lets the loops in CarryToNewNumber and
// InternalDelete use one index number for each of them. Duplicates are allowed because a supporter
// can have several rows in a table.
constexpr TzvKeyDecl kDependantKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("SupporterIdNumber")}},
};

// The supporter number a dependant names: right-justified, shown as the supporter.
void SupporterNumberField(TzvField* f) {
  // IdNumber is right-justified in the supporter's own table as well; the two must agree, or the
  // same number would not compare equal in both files.
  f->StringRJust = true;
  f->Viewid = IDTABLEDOSUPPORTERS;
}

}  // namespace

ZV_TABLE_CLASS(_TTableDoSupporter, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoGADS, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoSOMandate, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoCreditCard, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoPledge, kTzvTableClass);

constinit const TzvTableLayout kDoSupporterLayout{
    .PhysicalName = "DOSUPPRT", .TableId = IDTABLEDOSUPPORTERS, .DisplayName = "Stuðningsaðilar",
    .Fields = kSupporterFields, .Keys = kSupporterKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoSupporterClass};
constinit const TzvTableLayout kDoGADSLayout{
    .PhysicalName = "DOGADS", .TableId = IDTABLEDOGADS, .DisplayName = "Gjafayfirlýsingar",
    .Fields = kGADSFields, .Keys = kDependantKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoGADSClass};
constinit const TzvTableLayout kDoSOMandateLayout{
    .PhysicalName = "DOSOMAND", .TableId = IDTABLEDOSOMANDATE, .DisplayName = "Fastar greiðslur",
    .Fields = kSOMandateFields, .Keys = kDependantKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoSOMandateClass};
constinit const TzvTableLayout kDoCreditCardLayout{
    .PhysicalName = "DOCARDS", .TableId = IDTABLEDOCREDITCARDS, .DisplayName = "Greiðslukort",
    .Fields = kCreditCardFields, .Keys = kDependantKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoCreditCardClass};
constinit const TzvTableLayout kDoPledgeLayout{
    .PhysicalName = "DOPLEDGE", .TableId = IDTABLEDOPLEDGE, .DisplayName = "Loforð",
    .Fields = kPledgeFields, .Keys = kDependantKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoPledgeClass};

// ---- Dependants ---------------------------------------------------------------------------------

_TTableDoGADS::_TTableDoGADS(TzvDatabase* database) : TzvRecordTable(database, kDoGADSLayout) {}

void _TTableDoGADS::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->SupporterIdNumber->StringRJust = true;
}

_TTableDoSOMandate::_TTableDoSOMandate(TzvDatabase* database) : TzvRecordTable(database, kDoSOMandateLayout) {}

void _TTableDoSOMandate::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  SupporterNumberField(fObj->SupporterIdNumber);
  fObj->GiveToAccountNumber->Viewid = IDTABLEGLBANKACCOUNTS;
}

_TTableDoCreditCard::_TTableDoCreditCard(TzvDatabase* database) : TzvRecordTable(database, kDoCreditCardLayout) {}

void _TTableDoCreditCard::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  SupporterNumberField(fObj->SupporterIdNumber);
  // The expiry belongs to the card as its number does: masked wherever shown, never change-logged,
  // left out of exports.
  for (TzvField* f : {fObj->CreditCardExpMonth, fObj->CreditCardExpYear}) {
    f->SecretValue = true;
    f->SecretExport = TzvField::TzvSecretExport::LeftOut;
  }
}

namespace {

// Locks the supporter of the number until the transaction ends; false when there is none.
bool LockSupporter(TzvDatabase* database, const std::string& number) {
  // A blank number names nobody, so it counts as not found without opening the file.
  if (BOff(number).empty()) return false;
  // A table of its own, so the search moves no cursor that the caller is using. It closes on
  // return while the lock stays with the transaction, so callers must already be inside one.
  _TTableDoSupporter supporters(database);
  supporters.DoNotCalcFields = true;
  supporters.Open();
  supporters.SetIndexNumber(_TTableDoSupporter::kByIdNumber);
  return FindkeyLockedUntilTransactionEnds(supporters, {Variant(number)});
}

// A dependant's post under its supporter's lock. A number no supporter holds is refused in the
// register's words: a supporter another user deleted or renumbered before this post took his lock
// leaves no row naming him (one made meanwhile is held as any other).
template <class T>
void PostUnderSupporter(T& dependant, const std::function<void()>& post) {
  // The transaction spans both lock and post; without it the supporter could be deleted between
  // the check and the write.
  RunInTransaction(dependant.Database(), [&] {
    const std::string number = dependant.Obj().SupporterIdNumber->AsString();
    // A dependant with a blank number is posted without any lock or check.
    if (!BOff(number).empty() && !LockSupporter(dependant.Database(), number)) {
      (void)DoSupporterExists(GetDefaultDatabase(dependant), BOff(number), true);
      // Reached only when the lookup above has found the supporter after all, since with true it
      // raises for an unknown number. A second miss means that the row has vanished again in
      // between.
      if (!LockSupporter(dependant.Database(), number))
        RaiseDeletedByAnotherUser(EzvDatabaseError("the supporter is gone", rmstatus::InvalidRecordAddress));
    }
    post();
  });
}

}  // namespace

void _TTableDoGADS::InternalPost() {
  // Calls the base's InternalPost directly; calling Post here would lead back into this method.
  PostUnderSupporter(*this, [this] { TzvRecordTable::InternalPost(); });
}

void _TTableDoSOMandate::InternalPost() {
  PostUnderSupporter(*this, [this] { TzvRecordTable::InternalPost(); });
}

void _TTableDoPledge::InternalPost() {
  PostUnderSupporter(*this, [this] { TzvRecordTable::InternalPost(); });
}

void _TTableDoCreditCard::InternalPost() {
  // Card rules forbid keeping a card's security code once the payment is authorised.
  if (!fObj->CreditCardSecurityCode->AsString().empty()) fObj->CreditCardSecurityCode->SetAsString("");
  // The code is blanked before this post, on new cards and edited ones alike, so the record is
  // written without it.
  PostUnderSupporter(*this, [this] { TzvRecordTable::InternalPost(); });
}

_TTableDoPledge::_TTableDoPledge(TzvDatabase* database) : TzvRecordTable(database, kDoPledgeLayout) {}

void _TTableDoPledge::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  SupporterNumberField(fObj->SupporterIdNumber);
}

// ---- Supporters ---------------------------------------------------------------------------------

_TTableDoSupporter::_TTableDoSupporter(TzvDatabase* database) : TzvRecordTable(database, kDoSupporterLayout) {}

// Defined here, where the table type is complete, because the unique_ptr members that hold the
// dependants' tables are destroyed in it.
_TTableDoSupporter::~_TTableDoSupporter() = default;

void _TTableDoSupporter::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  DoSupporterObject& o = *fObj;
  o.IdNumber->StringRJust = true;
  o.IdNumber->Viewid = IDTABLEDOSUPPORTERS;
  o.Title->Viewid = IDTABLETITLES;
  o.CountryCode->Viewid = IDTABLECOUNTRY;
  o.Email->Viewid = kViewEmail;
  o.URL->Viewid = kViewWebAddress;
  o.Group->Viewid = IDTABLEDOGROUPS;
  // The two ages are calculated fields and can be missing from a table, hence the test for null.
  for (const char* name : {"Age", "MembershipAge"})
    if (TzvField* f = FieldByNameZv(name)) f->DisplayFormat = "#0. ;#0.-";
}

void _TTableDoSupporter::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // Name, Age and MembershipAge are not stored. DoOnLookupfields fills them by these same names,
  // so a renamed field has to be renamed there too.
  AddLookupField("Name", zvFormatString("Name", {}, 3024970), ftString, 51, nullptr, false, 0, 0);
  AddLookupField("Age", zvFormatString("Age", {}, 3029811), ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("MembershipAge", zvFormatString("Membership Age", {}, 3029812), ftInteger, 4, nullptr, false, 0, 0);
}

namespace {

// Gives both the shown Name and the SupporterFullName stored in declarations, so the two are built
// alike.
std::string SupporterName(DoSupporterObject& o) {
  return DisplayName("", o.FirstName->AsString(), o.MiddleName->AsString(), o.SurName->AsString(), _ndSurNameOrder);
}

int WholeYears(TzvField& date) {
  const uint32_t value = date.AsInteger();
  // Zero means that no date is set; it gives 0 years and is never passed to the date conversion.
  return value == 0 ? 0 : YearAge(PervasiveDateToDate(value));
}

}  // namespace

void _TTableDoSupporter::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  DoSupporterObject& o = Obj();
  // Gives null for a field that is missing or inactive, so no value is worked out for a column
  // nobody shows.
  auto active = [this](const char* name) {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  if (TzvField* f = active("Name")) f->SetAsString(SupporterName(o));
  if (TzvField* f = active("Age")) f->SetAsInteger(WholeYears(*o.BirthDate));
  if (TzvField* f = active("MembershipAge")) f->SetAsInteger(WholeYears(*o.JoiningDate));
}

void _TTableDoSupporter::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  DoSupporterObject& o = Obj();
  // With the setting at zero the number stays empty, and Validate refuses the record until the
  // user has entered one.
  if (db.GetGeCtrlNumber(kAutoSupporterNumbering) != 0) {
    // Read, counted up and written back under a lock on the setting's own row, past this
    // connection's cache of settings: two stations never take the same number.
    if (!db.GetGeCtrlStringExists(kCurrentSupporterNumber))
      db.SetGeCtrlString(kCurrentSupporterNumber, db.GetGeCtrlString(kCurrentSupporterNumber));
    // The setting's row is created above when missing, since the lock needs a row to hold. The
    // number is taken when the new record begins, not when it is posted, so an abandoned record
    // leaves a gap in the series.
    o.IdNumber->SetAsString(NextControlStringNumber(db, kCurrentSupporterNumber, kIdNumberWidth, true));
  }
  o.IsActive->SetAsBoolean(true);
  o.Gender->SetAsInteger(kNewSupporterGender);
  if (db.SystemCountry() == _scEngland) o.CountryCode->SetAsString("GB");
}

void _TTableDoSupporter::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  DoSupporterObject& o = Obj();
  std::string messages;
  const std::string number = _BOff(o.IdNumber->AsString());
  // Length is counted in characters, not bytes: twelve letters "Þ" take 24 bytes in UTF-8 and
  // still pass. An empty or overlong number ends the validation here, since it is the key that
  // everything else hangs on.
  if (Utf8Length(number) > static_cast<size_t>(kIdNumberWidth) || number.empty()) {
    ThrowOrAddValidateMessage(number.empty() ? zvFormatString("Please enter Id number.", {}, 3013393)
                                             : zvFormatString("Númer stuðningsaðila má ekki vera lengra en 12 stafir.",
                                                              {}, 3016561),
                              o.IdNumber, messages);
    ThrowValidateMessageIfNeeded(messages, o.IdNumber);
    return;
  }
  if (const std::string zip = o.ZipCode->AsString(); !zip.empty()) {
    const TzvSupportedCountries country = db.SystemCountry();
    const std::string trimmed = country == _scEngland || country == _scSweden ? _BOff_(zip) : _BOff(zip);
    const std::string normal = ISLUppercaseString(trimmed);
    // Written back only when it differs, so that validating a record already in order does not
    // touch the field.
    if (normal != zip) o.ZipCode->SetAsString(normal);
  }
  // Skips the register checks and the warnings, but the number rule and the tidying of the zip
  // code above have already run.
  if (SkipCheck) return;
  TzvField* first = nullptr;
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  // Asked on insert only, because on an edit the lookup would find the supporter's own row. A
  // changed number that is already taken is left to the unique key.
  if (State() == dsInsert && DoSupporterExists(db, o.IdNumber->AsString(), false))
    fail(zvFormatString("Supporter with same Id number already exists.", {}, 3015736), o.IdNumber);
  // A blank title is allowed; only one that is filled in must exist. The country below follows the
  // same rule.
  if (!BOff(o.Title->AsString()).empty() && !TitleExists(db, o.Title->AsString(), false))
    fail(zvFormatString("Title registered does not exist in Title table", {}, 3013394), o.Title);
  if (BOff(o.SurName->AsString()).empty()) fail(zvFormatString("Surname is missing", {}, 3015737), o.SurName);
  if (!BOff(o.CountryCode->AsString()).empty() && !CountryExists(db, o.CountryCode->AsString(), false))
    fail(zvFormatString("Country registered does not exist in Country table", {}, 3013395), o.CountryCode);
  // Warnings do not stop the post and are gathered only when the caller passes a list.
  if (warningMessage != nullptr) {
    if (BOff(o.FirstName->AsString()).empty())
      warningMessage->push_back(zvFormatString("Please note that firstname is blank.", {}, 3016858));
    // The four lines are joined before blanks are removed, so one filled line is enough to count
    // as an address.
    const bool noAddress = BOff(o.Address1->AsString() + o.Address2->AsString() + o.Address3->AsString() +
                                o.Address4->AsString())
                               .empty();
    const bool noZip = BOff(o.ZipCode->AsString()).empty();
    if (noAddress) {
      warningMessage->push_back(zvFormatString("Please note that address fields are not filled in", {}, 3015739));
      // Continues the sentence pushed just before, hence its leading blank: with neither address
      // nor zip code the caller gets two entries that read as one.
      if (noZip) warningMessage->push_back(zvFormatString(" and post code as well.", {}, 3015740));
    } else if (noZip) {
      warningMessage->push_back(zvFormatString("Please note that post code field is not filled in.", {}, 3015741));
    }
  }
  // IdNumber is only a fallback for the case that no check has named a field.
  ThrowValidateMessageIfNeeded(messages, first != nullptr ? first : o.IdNumber);
}

bool _TTableDoSupporter::CanDelete(std::string& errorText) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The donation transactions are asked before the base's own rules. InternalDelete repeats this
  // check, so the answer here serves to tell the user early.
  if (TableHasTransactions(db, HigherTableClass(IDTABLEDOTRANSACTIONS, "Donation transactions of a supporter"), 2,
                           {Variant(Obj().IdNumber->AsString())})) {
    errorText = zvFormatString("The supporter has transactions and cannot be deleted!", {}, 3015742);
    return false;
  }
  return TzvRecordTable::CanDelete(errorText);
}

// Opens a dependant table on first use and keeps it in its slot for later posts, on this table's
// own database so that it shares the transaction. Slot and number must be paired as 0 fGADS, 1
// fSOMandate, 2 fCreditCard, 3 fPledge: once a slot is filled the number is ignored, and
// InternalPost casts slot 0 to the declarations' class.
TzvTable& _TTableDoSupporter::Dependant(std::unique_ptr<TzvTable>& table, int which) {
  if (!table) {
    switch (which) {
      case 0: table = std::make_unique<_TTableDoGADS>(Database()); break;
      case 1: table = std::make_unique<_TTableDoSOMandate>(Database()); break;
      case 2: table = std::make_unique<_TTableDoCreditCard>(Database()); break;
      default: table = std::make_unique<_TTableDoPledge>(Database()); break;
    }
    table->DoNotCalcFields = true;
    table->Open();
  }
  return *table;
}

void _TTableDoSupporter::InternalPost() {
  RunInTransaction(Database(), [&] {
    DoSupporterObject& o = Obj();
    auto& declarations = static_cast<_TTableDoGADS&>(Dependant(fGADS, 0));
    // A company keeps no personal name parts. They are emptied before the name is built below, so
    // a company's full name comes from SurName alone.
    if (o.SupporterType->AsInteger() == kCompanySupporterType) {
      for (TzvField* f : {o.Title, o.Initials, o.FirstName, o.MiddleName, o.Salutation, o.FirstNameAlias})
        if (!f->AsString().empty()) f->SetAsString("");
      o.Gender->SetAsInteger(kCompanyGender);
    }
    const std::string name = SupporterName(o);
    const std::string number = o.IdNumber->AsString();
    // On an insert the old number equals the new one, which makes CarryToNewNumber return at once.
    std::string was = number;
    if (State() == dsEdit) {
      was = StoredIdNumber();
      // Locks under the old number, the one still on file and in the dependants, before the
      // transactions are asked about.
      LockSupporter(Database(), was);
      RefuseNewNumberWhileGiftsName(was, number);
    }
    // He is written first: his dependants' posts hold him under the number they carry.
    TzvRecordTable::InternalPost();
    // Each moved row is posted under the new number and locks the supporter by it, so this works
    // only after the write above.
    CarryToNewNumber(was, number);
    TzvTableState state(declarations);
    state.Index(kDoDependantBySupporter).Range({Variant(number)}, {Variant(number)});
    // Plain stepping works here because a changed name does not move a row within the supporter
    // index. The range is on the new number and so includes declarations that have just been
    // moved.
    for (declarations.First(); !declarations.Eof(); declarations.Next()) {
      // Leaves matching rows alone, so an ordinary save of a supporter does not rewrite every
      // declaration.
      if (declarations.Obj().SupporterFullName->AsString() == name) continue;
      declarations.Edit();
      declarations.Obj().SupporterFullName->SetAsString(name);
      declarations.Post();
    }
  });
}

// Takes the number as it was before the edit from the old field values. If the field is not among
// them the current number is returned, and the post then treats the supporter as not renumbered.
std::string _TTableDoSupporter::StoredIdNumber() {
  const std::vector<Variant> old = OldFieldValues();
  const int n = FieldNumber(*fObj->IdNumber);
  if (n < 0 || n >= static_cast<int>(old.size())) return fObj->IdNumber->AsString();
  return old[static_cast<size_t>(n)].ToString();
}

void _TTableDoSupporter::RefuseNewNumberWhileGiftsName(const std::string& was, const std::string& number) {
  // A supporter whose old number was blank has nothing on file under it, so a first number is
  // always accepted.
  if (was == number || _BOff_(was).empty()) return;
  // His gifts are booked rows: they are not renumbered, so neither is he while they name him.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (TableHasTransactions(db, HigherTableClass(IDTABLEDOTRANSACTIONS, "Donation transactions of a supporter"), 2,
                           {Variant(was)}))
    DbError("%s", {zvFormatString("The supporter has transactions and his number cannot be changed!", {}, 0)},
            dberr::FieldError, fObj->IdNumber);
}

void _TTableDoSupporter::CarryToNewNumber(const std::string& was, const std::string& number) {
  if (was == number || _BOff_(was).empty()) return;
  // His declarations, mandates, cards and pledges go with him.
  for (int which = 0; which < 4; ++which) {
    std::unique_ptr<TzvTable>& slot = which == 0 ? fGADS : which == 1 ? fSOMandate : which == 2 ? fCreditCard : fPledge;
    TzvTable& t = Dependant(slot, which);
    TzvTableState state(t);
    state.Index(kDoDependantBySupporter).Range({Variant(was)}, {Variant(was)});
    // Goes back to First instead of Next because each post moves the row out of the old number's
    // range. With three cards, two are left after the first round, and the loop ends when the
    // range is empty. The early return for equal numbers matters: a row that stayed in the range
    // would keep this going forever.
    for (t.First(); !t.Eof(); t.First()) {
      t.Edit();
      t.FieldByNameZv("SupporterIdNumber")->SetAsString(number);
      t.Post();
    }
  }
}

// His gifts are booked rows that name him: whoever deletes, asking CanDelete or not, he stays while
// they do.
void _TTableDoSupporter::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RunInTransaction(Database(), [&] {
    const std::string number = Obj().IdNumber->AsString();
    // Taken before the checks, so that no dependant can be posted for this supporter while the
    // delete runs.
    LockSupporter(Database(), number);
    // Names the class so that this very check runs, even if a derived class overrides CanDelete.
    if (std::string refusal; !_TTableDoSupporter::CanDelete(refusal)) throw Exception(refusal);
    TzvTable* dependants[] = {&Dependant(fGADS, 0), &Dependant(fSOMandate, 1), &Dependant(fCreditCard, 2),
                              &Dependant(fPledge, 3)};
    DeleteGeMemo(db, IDTABLEDOSUPPORTERS, Obj().RecordId->AsInteger(), Database());
    for (TzvTable* t : dependants) {
      TzvTableState state(*t);
      state.Index(kDoDependantBySupporter).Range({Variant(number)}, {Variant(number)});
      // No Next here: a delete leaves the table on the following row, and stepping as well would
      // skip every second one.
      for (t->First(); !t->Eof();) t->Delete();
    }
    // Links are found by number and the memo by RecordId, so both go while the supporter's row can
    // still be read; the row itself is deleted last.
    TableDeleteGePersonLink(db, kSupporterPersonType, number);
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
