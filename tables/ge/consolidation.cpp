/*
 * Defines the record tables for ledger consolidation and keeps related rows in step. Each table
 * pairs a constant layout, built from a field list and a key list, with a class that adds checks
 * and linked behaviour. A company list takes its company rows along when its number changes or it
 * is deleted, inside one transaction. Company rows and import details can be tied to a master,
 * whose scroll handler then re-ranges them. Journal texts are stored with fixed placeholders and
 * translated on the way to and from the user.
 */
#include "tables/ge/consolidation.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"

namespace zv {

namespace {

// Comes first in each key list below, so index 0 finds a row by RecordId in all these tables.
constexpr TzvKeyDecl kRecordIdKey = {0, {AutoInc("RecordId")}};

constexpr TzvFieldDecl kListFields[] = {ZV_GECONSOLIDATIONCOMPANYLIST_FIELDS(ZV_FIELD_DECL)};
// Without kdDuplicates a number can belong to one list only, which is why posting a list can fail
// on a number already taken.
constexpr TzvKeyDecl kConsolidationListKeys[] = {kRecordIdKey, {kdModifiable, {AltCollate("Number")}}};

constexpr TzvFieldDecl kCompaniesFields[] = {ZV_GECONSOLIDATIONCOMPANIES_FIELDS(ZV_FIELD_DECL)};
// The position in this array is the index number that the class constants name: entry 1 is
// kByConsolidationCompanyListNumberCompanyNumber. Reordering the entries changes what
// SetIndexNumber selects, so the constants must change with them.
constexpr TzvKeyDecl kCompaniesKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {AltCollate("ConsolidationCompanyListNumber"), AltCollate("CompanyNumber")}},
};

constexpr TzvFieldDecl kSetupFields[] = {ZV_GECONSOLIDATIONSETUP_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSetupKeys[] = {kRecordIdKey, {kdModifiable, {AltCollate("TextId")}}};

constexpr TzvFieldDecl kHeaderFields[] = {ZV_GECONSOLIDATIONIMPORTHEADER_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kHeaderKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {AltCollate("AccountPeriod"), AltCollate("CompanyList")}},
};

constexpr TzvFieldDecl kDetailFields[] = {ZV_GECONSOLIDATIONIMPORTDETAIL_FIELDS(ZV_FIELD_DECL)};
// Neither secondary key is unique: a run has a row per company, and nothing in the key stops two
// rows from sharing a JournalHeadRecId.
constexpr TzvKeyDecl kDetailKeys[] = {
    kRecordIdKey,
    {kdDuplicates | kdModifiable, {"HeaderRecId", AltCollate("CompanyNumber")}},
    {kdDuplicates | kdModifiable, {"JournalHeadRecId"}},
};

// True for an empty value and for one made of spaces only: "  " is blank, " a" is not. A tab
// counts as content.
bool ConsolidationBlank(TzvField* field) { return field->AsString().find_first_not_of(' ') == std::string::npos; }

// Every occurrence, exact case.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty search text matches at every position, so the loop below would never end.
  if (from.empty()) return text;
  // The search resumes behind the inserted text, so a replacement that contains the searched word
  // is not replaced again: "a" to "aa" turns "aba" into "aabaa" and stops.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

const std::string kCompanyPlaceholder = "<compId>";
const std::string kReferencePlaceholder = "<reference>";

// The stored text with the placeholders as the user reads them, each word under its text number.
std::string ShownText(const std::string& stored, int32_t companyTextNo, int32_t referenceTextNo) {
  // The caller passes the text numbers because each place of use has its own pair; the
  // placeholders searched for are the same for all.
  std::string text = ReplaceAll(stored, kCompanyPlaceholder, zvFormatString("<fyrirtæki>", {}, companyTextNo));
  return ReplaceAll(text, kReferencePlaceholder, zvFormatString("<tilvísun>", {}, referenceTextNo));
}

}  // namespace

// constinit makes the compiler reject a layout that would need run-time initialisation, so layouts
// are ready before any dynamic initialiser runs. The extern declarations in the header give these
// constants external linkage.
constinit const TzvTableLayout kConsolidationCompanyListLayout{
    .PhysicalName = "GECONSCL", .TableId = ITABLEGECONSOLIDATIONCOMPANYLIST, .DisplayName = "Samstæðulistar",
    .Fields = kListFields, .Keys = kConsolidationListKeys, .Class = &k_TTableConsolidationCompanyListClass};
constinit const TzvTableLayout kConsolidationCompaniesLayout{
    .PhysicalName = "GECONSCO", .TableId = ITABLEGECONSOLIDATIONCOMPANIES, .DisplayName = "Samstæðufyrirtæki",
    .Fields = kCompaniesFields, .Keys = kCompaniesKeys, .Class = &k_TTableConsolidationCompaniesClass};
constinit const TzvTableLayout kConsolidationSetupLayout{
    .PhysicalName = "GECONSSU", .TableId = IDTABLEGECONSOLIDATIONSETUP, .DisplayName = "Samstæðuuppsetningar",
    .Fields = kSetupFields, .Keys = kSetupKeys, .Class = &k_TTableGEConsolidationSetupClass};
constinit const TzvTableLayout kConsolidationImportHeaderLayout{
    .PhysicalName = "GECONSIH", .TableId = IDTABLEGECONSOLIDATIONIMPORTHEADER, .DisplayName = "Samstæðuinnlestrar",
    .Fields = kHeaderFields, .Keys = kHeaderKeys, .Class = &k_TTableGEConsolidationImportHeaderClass};
constinit const TzvTableLayout kConsolidationImportDetailLayout{
    .PhysicalName = "GECONSID", .TableId = IDTABLEGECONSOLIDATIONIMPORTDETAIL,
    .DisplayName = "Samstæðuinnlestrar fyrirtækja", .Fields = kDetailFields, .Keys = kDetailKeys,
    .Class = &k_TTableGEConsolidationImportDetailClass};

ZV_TABLE_CLASS(_TTableConsolidationCompanyList, kTzvTableClass);
ZV_TABLE_CLASS(_TTableConsolidationCompanies, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEConsolidationSetup, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEConsolidationImportHeader, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEConsolidationImportDetail, kTzvTableClass);

// ---- detail tables following a master

TzvConsolidationDetail::TzvConsolidationDetail(TzvTable& detail, int byMaster, const char* masterKeyField)
    : fDetail(detail), fByMaster(byMaster), fMasterKeyField(masterKeyField) {}

// The handler installed on the master captures this object, so it has to be taken off before the
// object goes.
TzvConsolidationDetail::~TzvConsolidationDetail() { SetMasterTable(nullptr); }

void TzvConsolidationDetail::SetMasterTable(TzvTable* master) {
  // The old master gets its own handler back before a new link is made. Linking the same master
  // twice therefore does not wrap the handler in itself.
  if (fMaster != nullptr) fMaster->AfterScroll = std::move(fKeptAfterScroll);
  fKeptAfterScroll = nullptr;
  fMaster = master;
  if (fMaster == nullptr) return;
  fKeptAfterScroll = fMaster->AfterScroll;
  // Follow runs first, so the kept handler already finds the detail on the rows of the new master
  // record. Linking does not position the detail by itself; that happens at the next scroll.
  fMaster->AfterScroll = [this](TDataSet& dataSet) {
    Follow();
    if (fKeptAfterScroll) fKeptAfterScroll(dataSet);
  };
}

void TzvConsolidationDetail::Follow() {
  // A closed detail is left alone, and the master's later scrolls pick it up once it is open.
  if (!fDetail.Active() || fMaster == nullptr) return;
  const Variant key = fMaster->FieldByNameZv(fMasterKeyField)->AsVariant();
  fDetail.SetIndexNumber(fByMaster);
  // Equal bounds on the leading key field alone keep all rows of one master in view: for list
  // "10", companies "1" and "2" are both in range. The index is selected beforehand because the
  // range applies to it.
  fDetail.SetRange({key}, {key});
  fDetail.First();
}

// ---- company lists

_TTableConsolidationCompanyList::_TTableConsolidationCompanyList(TzvDatabase* database)
    : TzvRecordTable(database, kConsolidationCompanyListLayout) {}

void _TTableConsolidationCompanyList::InternalEdit() {
  TzvRecordTable::InternalEdit();
  // Kept from the start of the edit, because by the time of the post the field already holds the
  // new number.
  fNumberBeforeEdit = Obj().Number->AsString();
}

void _TTableConsolidationCompanyList::InternalInsert() {
  TzvRecordTable::InternalInsert();
  // A number left from an earlier edit would make the new list take over that other list's
  // companies when it is posted.
  fNumberBeforeEdit.clear();
}

void _TTableConsolidationCompanyList::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GEConsolidationCompanylistObject& o = Obj();
  std::string messages;
  TField* field = nullptr;
  // Name is looked at only when Number is filled in, so one call reports at most one of the two.
  if (ConsolidationBlank(o.Number)) {
    field = o.Number;
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn auðkenni.", {}, 3026303), field, messages);
  } else if (ConsolidationBlank(o.Name)) {
    field = o.Name;
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn heiti.", {}, 3026304), field, messages);
  }
  ThrowValidateMessageIfNeeded(messages, field);
}

void _TTableConsolidationCompanyList::InternalPost() {
  // Runs ahead of the transaction, so a record that fails validation raises before any company row
  // is touched.
  Validate(nullptr);
  // The companies move with the number only if the list itself is written: a number already
  // taken must leave both the list and its companies as they were.
  RunInTransaction(Database(), [&] {
    OnNumberFieldChange(*Obj().Number);
    TzvRecordTable::InternalPost();
  });
}

void _TTableConsolidationCompanyList::OnNumberFieldChange(TzvField& field) {
  const std::string oldNumber = fNumberBeforeEdit;
  const std::string newNumber = field.AsString();
  if (newNumber == oldNumber) return;
  std::unique_ptr<TzvTable> companies = GetDefaultDatabase(*this).Factory(&k_TTableConsolidationCompaniesClass);
  companies->SetIndexNumber(_TTableConsolidationCompanies::kByConsolidationCompanyListNumberCompanyNumber);
  // One pass collects the rows; the index compares without regard to case, so rows renamed in
  // place would be met again (or hide the rest) when only the case changes.
  std::vector<int32_t> rows;
  // Starts at the first row of the old number in index order; the rows of one number lie together,
  // so the loop can stop at the first different one.
  companies->FindNearest({Variant(oldNumber)}, true);
  for (; !companies->Eof(); companies->Next()) {
    const std::string number = companies->FieldByNameZv("ConsolidationCompanyListNumber")->AsString();
    if (StringMin(number, oldNumber) != 0) break;
    // The index groups "ab" with "AB", but only rows spelled exactly like the old number belong to
    // the move.
    if (number == oldNumber) rows.push_back(companies->FieldByNameZv("RecordId")->AsInteger());
  }
  // Findkey searches the selected index. RecordId does not change with the rename, so posting one
  // row cannot shift the position of the others.
  companies->SetIndexNumber(_TTableConsolidationCompanies::kByRecordId);
  for (int32_t id : rows) {
    if (!companies->Findkey({Variant(id)})) continue;
    companies->Edit();
    companies->FieldByNameZv("ConsolidationCompanyListNumber")->SetAsString(newNumber);
    companies->Post();
  }
  companies->Close();
  // The Number field already holds the new value, so a linked company table ranges itself to the
  // moved rows.
  DoAfterScroll();
}

void _TTableConsolidationCompanyList::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Copied before anything is deleted, since the current record is no longer this list afterwards.
  const std::string number = Obj().Number->AsString();
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableConsolidationCompaniesClass,
                            _TTableConsolidationCompanies::kByConsolidationCompanyListNumberCompanyNumber,
                            {Variant(number)});
    TzvRecordTable::InternalDelete();
  });
}

// ---- companies of a list

_TTableConsolidationCompanies::_TTableConsolidationCompanies(TzvDatabase* database)
    : TzvRecordTable(database, kConsolidationCompaniesLayout),
      fDetail(*this, kByConsolidationCompanyListNumberCompanyNumber, "Number") {
  // "Number" above names the key field of the master list, not a field of this table.
  SetIndexNumber(kByConsolidationCompanyListNumberCompanyNumber);
}

void _TTableConsolidationCompanies::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().CompanyNumber->Viewid = IDTABLECOMPANY;
}

void _TTableConsolidationCompanies::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Without a master the list number stays as the base class leaves it, and the caller has to fill
  // it in.
  if (TzvTable* master = fDetail.MasterTable())
    Obj().ConsolidationCompanyListNumber->SetAsString(master->FieldByNameZv("Number")->AsString());
}

void _TTableConsolidationCompanies::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GEConsolidationCompaniesObject& o = Obj();
  std::string messages;
  TField* field = nullptr;
  const std::string company = o.CompanyNumber->AsString();
  // A blank number is reported as missing and not looked up, so the message about an unknown
  // company always has a number to show.
  if (ConsolidationBlank(o.CompanyNumber)) {
    field = o.CompanyNumber;
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn fyrirtæki.", {}, 3026305), field, messages);
  } else if (!CompanyExists(GetDefaultDatabase(*this), company, false)) {
    ThrowOrAddValidateMessage(zvFormatString("Fyrirtæki %s finnst ekki.", {company}, 3026306), nullptr, messages);
  }
  ThrowValidateMessageIfNeeded(messages, field);
}

// ---- import set-ups

_TTableGEConsolidationSetup::_TTableGEConsolidationSetup(TzvDatabase* database)
    : TzvRecordTable(database, kConsolidationSetupLayout) {
  SetIndexNumber(kByTextId);
}

void _TTableGEConsolidationSetup::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GEConsolidationSetupObject& o = Obj();
  std::string messages;
  TField* field = nullptr;
  // The checks form one chain, so the user is told of the first missing field only.
  if (ConsolidationBlank(o.TextId)) {
    field = o.TextId;
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn auðkenni.", {}, 3026303), field, messages);
  } else if (ConsolidationBlank(o.JournalText)) {
    field = o.JournalText;
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn færslutexta", {}, 3026502), field, messages);
  } else if (ConsolidationBlank(o.JournalDescription)) {
    field = o.JournalDescription;
    ThrowOrAddValidateMessage(zvFormatString("Skrá þarf inn dagbókarheiti", {}, 3026503), field, messages);
  }
  ThrowValidateMessageIfNeeded(messages, field);
}

void _TTableGEConsolidationSetup::GetJournalName(std::string& text) {
  text = ShownText(Obj().JournalDescription->AsString(), 3026494, 3026495);
}

void _TTableGEConsolidationSetup::GetJournalRecText(std::string& text) {
  text = ShownText(Obj().JournalText->AsString(), 3026496, 3026497);
}

void _TTableGEConsolidationSetup::OnGetJournalFieldsText(TzvField& field, std::string& text) {
  text = ShownText(field.AsString(), 3026498, 3026499);
}

// The reverse of OnGetJournalFieldsText: "<fyrirtæki> 5" is stored as "<compId> 5". The words
// under 3026500 and 3026501 must match those shown under 3026498 and 3026499, or a shown word
// would be stored as plain text instead of its placeholder.
void _TTableGEConsolidationSetup::OnSetJournalFieldsText(TzvField& field, const std::string& text) {
  field.SetAsString(ReplaceAll(text, zvFormatString("<fyrirtæki>", {}, 3026500), kCompanyPlaceholder));
  field.SetAsString(ReplaceAll(field.AsString(), zvFormatString("<tilvísun>", {}, 3026501), kReferencePlaceholder));
}

// ---- import runs

_TTableGEConsolidationImportHeader::_TTableGEConsolidationImportHeader(TzvDatabase* database)
    : TzvRecordTable(database, kConsolidationImportHeaderLayout) {
  SetIndexNumber(kByAccountPeriodCompanyList);
  AddLookupField("SetupText", zvFormatString("Uppsetning", {}, 3026505), ftString, 50, nullptr, false, 0, 0);
}

void _TTableGEConsolidationImportHeader::OnGetJournalFieldsText(TzvField& field, std::string& text) {
  text = ShownText(field.AsString(), 3026506, 3026507);
}

void _TTableGEConsolidationImportHeader::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* setupText = FieldByNameZv("SetupText");
  // The calculated field may be absent or inactive, and then there is nothing to fill.
  if (setupText == nullptr || !setupText->Active()) return;
  TzvTable& setups = GetDefaultDatabase(*this).SharedTable(&k_TTableGEConsolidationSetupClass);
  // The set-up table is shared, so its index is selected on each call and not assumed. The call
  // leaves that table on this index and moves its current record.
  setups.SetIndexNumber(_TTableGEConsolidationSetup::kByRecordId);
  const bool found = setups.Findkey({Variant(Obj().SetUpId->AsInteger())});
  setupText->SetAsString(found ? _BOff_(setups.FieldByNameZv("TextId")->AsString()) : std::string());
}

_TTableGEConsolidationImportDetail::_TTableGEConsolidationImportDetail(TzvDatabase* database)
    : TzvRecordTable(database, kConsolidationImportDetailLayout),
      fDetail(*this, kByHeaderRecIdCompanyNumber, "RecordId") {
  SetIndexNumber(kByHeaderRecIdCompanyNumber);
}

bool _TTableGEConsolidationImportDetail::UpdatePostedJournal(int32_t journalHeadRecId,
                                                             int32_t postedJournalHeadRecId) {
  // Selected before the search because Findkey uses the current index. Since this key allows
  // duplicates, just the one row found is marked.
  SetIndexNumber(kByJournalHeadRecId);
  if (!Findkey({Variant(journalHeadRecId)})) return false;
  Edit();
  Obj().Posted->SetAsBoolean(true);
  Obj().PostedJournalHeadRecId->SetAsInteger(postedJournalHeadRecId);
  Post();
  return true;
}

}  // namespace zv
