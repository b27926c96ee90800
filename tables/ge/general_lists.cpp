/*
 * Defines six small company tables of the general module (department tax ratios, references,
 * e-mail heads and lines, card types and reason codes) and the rules for their records. Field and
 * key arrays feed a layout, and each constructor hands its layout to TzvRecordTable. The Validate
 * methods run the base rules first, then gather messages and raise them together at the end. For
 * department ratios, Validate also leaves a note that InternalPost picks up to repeat the
 * uniqueness check under a lock. An e-mail head reads its body from a line table that it owns.
 */
#include "tables/ge/general_lists.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/employee_lookups.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/national_register.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kDim1RatioFields[] = {ZV_GEDIM1RATIO_FIELDS(ZV_FIELD_DECL)};
// The second key allows duplicates, so the index does not keep department and period unique;
// TakenPeriodRefusal and the lock in InternalPost do that.
constexpr TzvKeyDecl kDim1RatioKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Dim1", "AccountPeriod"}},
};
constexpr TzvFieldDecl kReferenceFields[] = {ZV_GEREFERENCE_FIELDS(ZV_FIELD_DECL)};
// The Number key is not marked for duplicates, so the table itself also stands against a second
// reference with the same number, beyond the check in Validate.
constexpr TzvKeyDecl kReferenceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
};
constexpr TzvFieldDecl kEmailHeadFields[] = {ZV_GEEMAILHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEmailHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Received"}},
};
constexpr TzvFieldDecl kEmailLineFields[] = {ZV_GEEMAILLINE_FIELDS(ZV_FIELD_DECL)};
// There is no RecordId key here: a line is identified by its head and its place within it, which
// is also the order in which GetEmailBOdyString joins the lines.
constexpr TzvKeyDecl kEmailLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};
constexpr TzvFieldDecl kCardTypeFields[] = {ZV_GECARDTYPE_FIELDS(ZV_FIELD_DECL)};
// Short names may repeat; Validate only demands that one is filled in.
constexpr TzvKeyDecl kCardTypeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("CardTypeShortName")}},
};
constexpr TzvFieldDecl kReasonCodeFields[] = {ZV_GEREASONCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kReasonCodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CodeId")}},
};

bool GeneralListsBlank(const std::string& text) { return BOff(text).empty(); }

}  // namespace

constinit const TzvTableLayout kGeDim1RatioLayout{
    .PhysicalName = "GEDIMRAT", .TableId = IDTABLEGEDIMENSION1RATIO, .DisplayName = "Nýtingarhlutföll deilda",
    .Fields = kDim1RatioFields, .Keys = kDim1RatioKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeDim1RatioClass};
constinit const TzvTableLayout kGeReferenceLayout{
    .PhysicalName = "GEREFR", .TableId = IDTABLEGEREFERENCE, .DisplayName = "Tilvísanir",
    .Fields = kReferenceFields, .Keys = kReferenceKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReferenceClass};
constinit const TzvTableLayout kGeEmailHeadLayout{
    .PhysicalName = "GEEMAILH", .TableId = IDTABLEGEEMAILHEAD, .DisplayName = "Tölvupóstur",
    .Fields = kEmailHeadFields, .Keys = kEmailHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeEmailHeadClass};
constinit const TzvTableLayout kGeEmailLineLayout{
    .PhysicalName = "GEEMAILL", .TableId = IDTABLEGEEMAILLINE, .DisplayName = "Tölvupóstslínur",
    .Fields = kEmailLineFields, .Keys = kEmailLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeEmailLineClass};
constinit const TzvTableLayout kGeCardTypesLayout{
    .PhysicalName = "GECARDTY", .TableId = IDTABLEGECARDTYPES, .DisplayName = "Kortategundir",
    .Fields = kCardTypeFields, .Keys = kCardTypeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCardTypesClass};
constinit const TzvTableLayout kGeReasonCodeLayout{
    .PhysicalName = "GERECODE", .TableId = IDTABLEGEREASONCODES, .DisplayName = "Ástæðukóðar",
    .Fields = kReasonCodeFields, .Keys = kReasonCodeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReasonCodeClass};

ZV_TABLE_CLASS(_TTableGeDim1Ratio, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeReference, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeEmailHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeEmailLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCardTypes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeReasonCode, kTzvTableClass);

_TTableGeDim1Ratio::_TTableGeDim1Ratio(TzvDatabase* d) : TzvRecordTable(d, kGeDim1RatioLayout) {}
_TTableGeReference::_TTableGeReference(TzvDatabase* d) : TzvRecordTable(d, kGeReferenceLayout) {}
_TTableGeEmailHead::_TTableGeEmailHead(TzvDatabase* d) : TzvRecordTable(d, kGeEmailHeadLayout) {}
_TTableGeEmailLine::_TTableGeEmailLine(TzvDatabase* d) : TzvRecordTable(d, kGeEmailLineLayout) {}
_TTableGeCardTypes::_TTableGeCardTypes(TzvDatabase* d) : TzvRecordTable(d, kGeCardTypesLayout) {}
_TTableGeReasonCode::_TTableGeReasonCode(TzvDatabase* d) : TzvRecordTable(d, kGeReasonCodeLayout) {}

// The checks do not exclude one another, so one attempt to save can gather several messages, for
// instance an unknown period together with a ratio out of range.
void _TTableGeDim1Ratio::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeDim1RatioObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  // Remembers the first field that failed, because the closing call takes one field for all the
  // gathered messages.
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string period = o.AccountPeriod->AsString();
  if (GeneralListsBlank(period)) fail(o.AccountPeriod, zvFormatString("Slá verður inn bókhaldstímabil.", {}, 3011248));
  if (!AccountPeriodExists(db, period, false))
    fail(o.AccountPeriod, zvFormatString("Innslegið bókhaldstímabil ekki til.", {}, 3011249));
  if (const std::string taken = TakenPeriodRefusal(); !taken.empty()) fail(o.AccountPeriod, taken);
  // The range is open at 0 and closed at 100: 50 and 100 pass, while 0, -5 and 100.5 are refused.
  const double ratio = o.MixedBuisnessTaxRatio->AsFloat();
  if (IsZero(ratio) || ratio < 0 || ratio > 100)
    fail(o.MixedBuisnessTaxRatio,
         zvFormatString("Nýtanlegur innskattur verður að vera stærri en 0, en þó ekki hærri en 100", {}, 3011250));
  ThrowValidateMessageIfNeeded(messages, first);
  // Reached only when nothing above has thrown, so the note stands for a record that passed these
  // rules. InternalPost asks for it to decide whether to take the lock.
  NoteRulesAsked();
}

// Returns the refusal text, or an empty string when the period is free. The record's own RecordId
// goes into the search so that a row being edited can be told apart from another row with the same
// department and period. Validate and the locked check in InternalPost share this method, so both
// refuse with the same words.
std::string _TTableGeDim1Ratio::TakenPeriodRefusal() {
  GeDim1RatioObject& o = Obj();
  const std::string dim1 = o.Dim1->AsString();
  const std::string period = o.AccountPeriod->AsString();
  if (!GeDim1RatioWithSamePeriodIdExists(GetDefaultDatabase(*this), dim1, period, o.RecordId->AsInteger())) return {};
  return zvFormatString("Það er nú þegar til færsla undir deild %s með bókhaldstímabil %s.", {dim1, period}, 3040642);
}

void _TTableGeDim1Ratio::InternalPost() {
  // One row per department and period: validated, the rule is asked again under a lock of the
  // two, so that of two users adding the same at once the later one is refused.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  // The slash keeps different pairs from sharing a lock name: department 1 with period 12 gives
  // "1/12" and department 11 with period 2 gives "11/2", where plain joining would give "112" for
  // both.
  WriteOnceUnderCodeLock(*this, _BOff_(Obj().Dim1->AsString()) + "/" + _BOff_(Obj().AccountPeriod->AsString()),
                         [this] { return TakenPeriodRefusal(); }, Obj().AccountPeriod,
                         [this] { TzvRecordTable::InternalPost(); });
}

// The base call comes first so that the fields exist when their Viewid is set. Validate looks up
// country and postcode in the same two tables named here; AtvgrCode is not checked there.
void _TTableGeReference::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->ZipCode->Viewid = IDTABLEPOSTCODES;
  fObj->CountryCode->Viewid = IDTABLECOUNTRY;
  fObj->AtvgrCode->Viewid = IDTABLEISAT2008;
}

void _TTableGeReference::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeReferenceObject& o = Obj();
  // Only a change of Number fills in other fields. Changes to the fields set below end here, so
  // they cannot start another register search.
  if (&field != o.Number) return;
  const std::string number = o.Number->AsString();
  // A register hit overwrites name, address and postcode even with empty values, while country and
  // AtvgrCode keep what they had when the register has nothing for them. Setting RSK201 also makes
  // Validate stricter about the identity number and postcode. Without a hit these fields stay as
  // they are.
  if (const TNationalRegisterRow row = FindInNationalRegister(GetDefaultDatabase(*this), number); row.Found) {
    o.Description->SetAsString(row.Name);
    o.RSK201->SetAsBoolean(true);
    o.Name->SetAsString(row.Name);
    o.Address1->SetAsString(row.Address);
    o.ZipCode->SetAsString(row.Zipcode);
    if (!row.Citizenship.empty()) o.CountryCode->SetAsString(row.Citizenship);
    if (!row.ISATNumber.empty()) o.AtvgrCode->SetAsString(row.ISATNumber);
  }
  // Only the first ten characters are tested, so a 13-character number that starts with a legal
  // identity number still fills SSNumber with those ten. If they are not legal, SSNumber keeps its
  // earlier value.
  const std::string first10 = Utf8Copy(_BOff_(number), 1, 10);
  if (!number.empty() && LegalPersonalIdNumber(first10)) o.SSNumber->SetAsString(first10);
}

void _TTableGeReference::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeReferenceObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, first, messages);
  };
  const bool inserting = State() == dsInsert;
  const std::string number = o.Number->AsString();
  const std::string ssn = o.SSNumber->AsString();
  // The chain gives at most one message about number and identity number. The number is tested on
  // insert only, since ReferenceExists gets no RecordId and would find an edited row itself. With
  // RSK201 set, SSNumber is tested even when empty; otherwise an empty one passes.
  if (inserting && !number.empty() && ReferenceExists(db, number, false))
    fail(o.Number, zvFormatString("Tilvísun er nú þegar til í tilvísunarskrá.", {}, 3011255));
  else if (inserting && number.empty())
    fail(o.Number, zvFormatString("Slá þarf inn tilvísun.", {}, 3040587));
  else if (o.RSK201->AsBoolean() && !LegalPersonalIdNumber(ssn))
    fail(o.SSNumber, zvFormatString("Kennitalan: %s er ekki lögleg. Hún þarf að vera lögleg ef tilvísun er af "
                                    "gerðinni launamiði.", {ssn}, 3040423));
  else if (!ssn.empty() && !LegalPersonalIdNumber(ssn))
    fail(o.SSNumber, zvFormatString("Kennitalan: %s er ekki lögleg.", {ssn}, 3040424));
  const std::string country = o.CountryCode->AsString();
  if (!country.empty() && !PublicListRowExists(db, IDTABLECOUNTRY, country))
    fail(o.CountryCode, zvFormatString("Landið %s er ekki til.", {country}, 3040163));
  // Unlike the country, an unknown postcode is refused only when RSK201 is set.
  const std::string zip = o.ZipCode->AsString();
  if (o.RSK201->AsBoolean() && !zip.empty() && !PublicListRowExists(db, IDTABLEPOSTCODES, zip))
    fail(o.ZipCode, zvFormatString("Póstnúmerið %s er ekki til. Það þarf að vera löglegt ef tilvísun er af "
                                   "gerðinni launamiði.", {zip}, 3040164));
  ThrowValidateMessageIfNeeded(messages, first);
}

// Makes the line table once and opens it whenever it is found closed. Database and index are set
// before Open, and the head's unique_ptr owns the table.
void _TTableGeEmailHead::CreateEmailLineTable() {
  if (!fTableGeEmailLine) fTableGeEmailLine = std::make_unique<_TTableGeEmailLine>();
  if (!fTableGeEmailLine->Active()) {
    fTableGeEmailLine->SetDatabase(Database());
    fTableGeEmailLine->SetIndexNumber(_TTableGeEmailLine::kByHeadIdSequenceNumber);
    fTableGeEmailLine->Open();
  }
}

std::string _TTableGeEmailHead::GetEmailBOdyString() {
  CreateEmailLineTable();
  const int32_t recordId = Obj().RecordId->AsInteger();
  // A RecordId of 0 is taken as a head without stored lines, so the body is empty and no range is
  // set.
  if (recordId == 0) return {};
  _TTableGeEmailLine& lines = *fTableGeEmailLine;
  // The range names only HeadId, the first of the two key fields, so it covers all lines of the
  // head in SequenceNumber order. Lines "Hel" and "lo" give "Hello", as nothing is put between
  // them.
  lines.SetRange({recordId}, {recordId});
  std::string body;
  for (lines.First(); !lines.Eof(); lines.Next()) body += lines.Obj().TheMemo->AsString();
  return body;
}

void _TTableGeCardTypes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  TField* first = nullptr;
  if (GeneralListsBlank(Obj().CardTypeShortName->AsString())) {
    first = Obj().CardTypeShortName;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn styttingu", {}, 3037432), first, messages);
  }
  // When both texts are blank, first stays on the short name, so that is the field reported for
  // both messages.
  if (GeneralListsBlank(Obj().CardTypeName->AsString())) {
    if (first == nullptr) first = Obj().CardTypeName;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn nafn", {}, 3037433), first, messages);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
