/*
 * Holds three company tables: communications with customers and members, web service addresses,
 * and currency links. A new communication is filled from the table's working member and employee
 * and from the first row of each lookup table, and its stored Date is kept in step with a separate
 * date and time input. The address table adds its missing standard rows each time it is opened. A
 * currency link is checked in Validate and, after that, once more under a lock when it is posted.
 * The address and link keys both allow duplicates, so it is this code that keeps their rows
 * single.
 */
#include "tables/ge/communication_log.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/crm_person.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/company_services.h"
#include "tables/ge/memo_layouts.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCommunicationFields[] = {ZV_GECOMMUNICATION_FIELDS(ZV_FIELD_DECL)};
// The first two keys are unique. Index 1, (MemberType, Member, SequenceNumber), is the one the
// constructor names for numbering, so its place in the list matters.
constexpr TzvKeyDecl kCommunicationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {0, {"MemberType", "Member", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"MemberType", "Member", "Date"}},
    {kdDuplicates | kdModifiable, {"Date"}},
};

constexpr TzvFieldDecl kUrlsFields[] = {ZV_GEURLS_FIELDS(ZV_FIELD_DECL)};
// The second key accepts duplicates, so the index itself does not stop a second row for one
// address; CreateUrlIfNotExists searches before it inserts.
constexpr TzvKeyDecl kUrlsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"URLType", "URL"}},
};

constexpr TzvFieldDecl kCurrencyLinkFields[] = {ZV_GECURRENCYLINK_FIELDS(ZV_FIELD_DECL)};
// The key on type and currency accepts duplicates too. One link for each pair is a rule of
// TakenRefusal, not of the index.
constexpr TzvKeyDecl kCurrencyLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CurrencyCode"}},
    {kdDuplicates | kdModifiable, {"CurrencyLinkType", "CurrencyCode"}},
};

}  // namespace

constinit const TzvTableLayout kGeCommunicationLayout{
    .PhysicalName = "GECOMMUN", .TableId = IDTABLEGECOMMUNICATION, .DisplayName = "Samskiptaskrá",
    .Fields = kCommunicationFields, .Keys = kCommunicationKeys, .VariableLength = true,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGECommunicationClass};
constinit const TzvTableLayout kGeUrlsLayout{
    .PhysicalName = "GEURLS", .TableId = IDTABLEGEURLS, .DisplayName = "Vefþjónustuslóðir",
    .Fields = kUrlsFields, .Keys = kUrlsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeURLsClass};
constinit const TzvTableLayout kGeCurrencyLinkLayout{
    .PhysicalName = "GECURLNK", .TableId = IDTABLEGECURRENCYLINK, .DisplayName = "Gjaldmiðlatengingar",
    .Fields = kCurrencyLinkFields, .Keys = kCurrencyLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCurrencyLinkClass};

ZV_TABLE_CLASS(_TTableGECommunication, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeURLs, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCurrencyLink, kTzvTableClass);

GECommunicationObject::GECommunicationObject()
    : TFieldsBaseObject(SlotNamesWithMemo(kGeCommunicationLayout), "GECOMMUN", 0) {}

namespace {

// The communication lookup tables (types, statuses, properties, results, reasons) by the field
// that points at them, with the index a new entry's first value is read on.
struct CommunicationLookup {
  const char* Field;
  int32_t ViewId;
  int Index;
};
// Each name must be a field of the communications table: SetViewId uses the field it finds without
// testing for null.
constexpr CommunicationLookup kLookups[] = {
    {"TypeID", IDTABLEGECOMMUNICATIONTYPE, 1}, {"StatusID", IDTABLEGECOMMUNICATIONSTAT, 1}, {"LabelColor", IDTABLEGECOMMUNICATIONPROP, 1},
    {"EventType", IDTABLEGECOMMUNICATIONRESLT, 1}, {"ReasonID", IDTABLEGECOMMUNICATIONREASON, 1},
};
constexpr int32_t kNoLabelColor = 0x20000000;

// The shipped host names of the seeded services; installation data, each overridable by setting.
struct SeededService {
  const char* Host;
  const char* Description;
  int32_t Port;
  // The code of the port's name, which DoFieldChange of the address table turns into a port: 1
  // gives 80 and 2 gives 443, the same pairs as in the rows below.
  int32_t PortName;
};
// The order is part of the data: DoAfterOpen builds the setting's name from the row's position, so
// the third row is overridden by GEURLS-HOST-3. A row put in the middle would hand the later
// settings to the wrong services, so new ones belong at the end, with kSeededServices raised to
// match.
constexpr SeededService kServices[_TTableGeURLs::kSeededServices] = {
    {"ws.arionbanki.example", "Sambankaþjónustur Arion banka", 443, 2},
    {"b2b.arionbanki.example", "Sambankaþjónustur hjá Arion banka", 443, 2},
    {"b2b.islandsbanki.example", "Sambankaþjónustur hjá Íslandsbanka", 443, 2},
    {"b2b.landsbankinn.example", "Sambankaþjónustur hjá Landsbankanum", 443, 2},
    {"b2b.sparisjodur.example", "Sambankaþjónustur hjá Sparisjóðunum", 443, 2},
    {"b2b.rb.example", "Sambankaþjónustur hjá RB", 443, 2},
    {"b2b.mp.example", "Sambankaþjónustur hjá MP banka", 443, 2},
    {"skilagreinar.landsbankinn.example", "Senda skilagreinar til Landsbankans", 443, 2},
    {"skilagreinar.lsr.example", "Senda skilagreinar til LSR", 443, 2},
    {"skilagreinar.skatturinn.example", "Senda skilagreinar til Skattsins", 443, 2},
    {"skilagreinar.vr.example", "Senda skilagreinar til VR", 443, 2},
    {"skilagreinar.efling.example", "Senda skilagreinar til Eflingar", 443, 2},
    {"skilagreinar.rafis.example", "Senda skilagreinar til Rafiðnaðarsambandsins", 443, 2},
    {"skilagreinar.sgs.example", "Senda skilagreinar til Starfsgreinasambandsins", 443, 2},
    {"skilagreinar.live.example", "Senda skilagreinar til Lífeyrissjóðs verzlunarmanna", 443, 2},
    {"skil.live.example", "Senda skilagreinar til Lífeyrissjóðs verzlunarmanna", 443, 2},
    {"skilagreinar.example", "Senda skilagreinar", 443, 2},
    {"innheimtuadilar.skilagreinar.example", "Sækja lista yfir rafræna innheimtuaðila skilagreina", 80, 1},
    {"ws.skilagreinakerfi.example", "Senda skilagreinar í skilagreinakerfið", 443, 2},
    {"ws.islandsbanki.example", "Bankaþjónustur Íslandsbanka", 443, 2},
    {"www.sedlabanki.example", "Sækja gengi frá seðlabankanum", 80, 1},
};

}  // namespace

// ---- communications

_TTableGECommunication::_TTableGECommunication(TzvDatabase* database)
    : TzvRecordTable(database, kGeCommunicationLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {
  // Index 1 starts with MemberType and Member, so the sequence runs separately for each member.
  SetSeqNumberIndexNumer(1);
  AddLookupField("DateInput", zvFormatString("Dagur", {}, 3032965), ftDate, 4, nullptr, false, 0, 0);
  AddLookupField("TimeInput", zvFormatString("Tími", {}, 3032966), ftTime, 4, nullptr, false, 0, 0);
}

_TTableGECommunication::~_TTableGECommunication() = default;

void _TTableGECommunication::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("", "");
}

// The working employee is read from the database's user at each open and replaces a value set
// earlier; DoOnNewRecord and InternalPost both use it.
void _TTableGECommunication::InternalOpen() {
  TzvRecordTable::InternalOpen();
  SetViewId();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  WorkingEmployeeNumber = Employee(db, db.UserId());
}

void _TTableGECommunication::SetViewId() {
  GECommunicationObject& o = Obj();
  // Customers and members are both looked up in the customer table. For other member types the
  // Member field keeps the view it had and the display name is unchanged.
  if (MemberType == _cbCRMLTCustomers || MemberType == _cbCRMLTMember) {
    SetDisplayName(DisplayName() + " " +
                   (MemberType == _cbCRMLTCustomers ? zvFormatString("skuldunauta", {}, 3032967)
                                                    : zvFormatString("félaga", {}, 3032968)));
    o.Member->Viewid = IDTABLEARCUSTOMERS;
  }
  for (const CommunicationLookup& l : kLookups) FieldByNameZv(l.Field)->Viewid = l.ViewId;
}

void _TTableGECommunication::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GECommunicationObject& o = Obj();
  o.Member->StringRJust = true;
  o.EmployeeNumber->StringRJust = true;
  o.EmployeeNumber->Viewid = IDTABLEGEEMPLOYEES;
  for (TzvField* f : {o.SumLineIdFrom, o.SumLineIdTo, o.FixedFiller, o.MemberType, o.Quantity, o.Options, o.State})
    HideField(f);
  if (o.TheMemo != nullptr) o.TheMemo->SetDisplayLabel(zvFormatString("Lýsing", {}, 3032964));
  o.TypeID->SetDisplayLabel(zvFormatString("Samskiptamáti", {}, 3044232));
  o.LabelColor->SetDisplayLabel(zvFormatString("Eðli samskipta", {}, 3044233));
  o.EventType->SetDisplayLabel(zvFormatString("Niðurstaða", {}, 3044234));
  // Kept as pointers so that DoFieldChange can tell by address which field was changed. They are
  // fetched again whenever the fields are created and may be null, hence the tests where they are
  // used.
  fDateInput = FieldByNameZv("DateInput");
  fTimeInput = FieldByNameZv("TimeInput");
  fCRMPerson->DoCreateFields();
}

void _TTableGECommunication::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GECommunicationObject& o = Obj();
  // Stays only when the loop below finds no table or no row for LabelColor; otherwise the first
  // row's RecordId replaces it.
  o.LabelColor->SetAsInteger(kNoLabelColor);
  o.MemberType->SetAsInteger(MemberType);
  o.Member->SetAsString(WorkingMember);
  // This change also runs DoFieldChange, which fills the date and time inputs from the same
  // moment.
  o.Date->SetAsDateTime(LocalNow());
  o.EmployeeNumber->SetAsString(WorkingEmployeeNumber);
  o.RecordCreator->SetAsString(db.UserId());
  // Each lookup field takes the first row of its table, when the table is there and has one.
  for (const CommunicationLookup& l : kLookups) {
    if (GetzvTableClassFromId(l.ViewId) == nullptr) continue;
    TzvTable& t = db.SharedTable(l.ViewId);
    // The shared table may still carry a range and an index from an earlier use. Without these two
    // calls First could land on the first row of someone else's selection.
    t.CancelRange();
    t.SetIndexNumber(l.Index);
    t.First();
    if (!t.Eof()) FieldByNameZv(l.Field)->SetAsInteger(t.FieldByNameZv("RecordId")->AsInteger());
  }
}

void _TTableGECommunication::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GECommunicationObject& o = Obj();
  // Each part set here changes the others again: only the user's change is followed.
  if (fSyncingDate) return;
  fSyncingDate = true;
  // Clears the flag on every way out, also when setting a field raises; a flag left on would end
  // the syncing for as long as the table object lives.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{fSyncingDate};
  // A date-time is whole days plus a fraction of a day: 45000.75 becomes 45000 in DateInput and
  // 0.75, or 18:00, in TimeInput.
  if (&field == o.Date) {
    const double date = o.Date->AsDateTime();
    if (fDateInput) fDateInput->SetAsDateTime(std::floor(date));
    if (fTimeInput) fTimeInput->SetAsDateTime(date - std::floor(date));
  } else if (&field == fDateInput) {
    // Replaces the days and keeps the time: with 45000.75 stored, entering day 45010 gives
    // 45010.75.
    const double date = o.Date->AsDateTime();
    o.Date->SetAsDateTime(std::floor(fDateInput->AsDateTime()) + (date - std::floor(date)));
  } else if (&field == fTimeInput) {
    // Takes just the fraction of the input, so a day part in it cannot move the date: 45010.75
    // with a time of 0.5 gives 45010.5.
    const double time = fTimeInput->AsDateTime();
    o.Date->SetAsDateTime(std::floor(o.Date->AsDateTime()) + (time - std::floor(time)));
  }
}

void _TTableGECommunication::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // Splits the stored Date for the record being shown. The person is looked up by the record's own
  // MemberType and Member, not by the table's working values.
  const double date = Obj().Date->AsDateTime();
  if (fDateInput && fDateInput->Active()) fDateInput->SetAsDateTime(std::floor(date));
  if (fTimeInput && fTimeInput->Active()) fTimeInput->SetAsDateTime(date - std::floor(date));
  fCRMPerson->DoOnLookupfields(Obj().MemberType->AsInteger(), Obj().Member->AsString(), "");
}

// An entry is the user's own: one whose employee was changed is stored with the user's employee;
// one whose employee was cleared stays without.
void _TTableGECommunication::InternalPost() {
  GECommunicationObject& o = Obj();
  // When both inputs are active they decide the stored Date, whatever it held before. This has to
  // come before the inherited InternalPost, which does the writing.
  if (fDateInput && fTimeInput && fDateInput->Active() && fTimeInput->Active()) {
    const double time = fTimeInput->AsDateTime();
    o.Date->SetAsDateTime(std::floor(fDateInput->AsDateTime()) + (time - std::floor(time)));
  }
  // A user without an employee number leaves the entered one as it is.
  if (!WorkingEmployeeNumber.empty() && !o.EmployeeNumber->AsString().empty())
    o.EmployeeNumber->SetAsString(WorkingEmployeeNumber);
  TzvRecordTable::InternalPost();
}

// ---- service addresses

_TTableGeURLs::_TTableGeURLs(TzvDatabase* database) : TzvRecordTable(database, kGeUrlsLayout) {}

void _TTableGeURLs::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The type need not be shown here, since DoOnNewRecord fills it in. UrlType is the setting of
  // the table object, URLType the field of the record.
  if (UrlType == _cbGeUrlTypeTelnet) HideField(Obj().URLType);
}

void _TTableGeURLs::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().URLType->SetAsInteger(UrlType);
}

void _TTableGeURLs::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeUrlsObject& o = Obj();
  if (&field != o.PortName) return;
  // Indexed by the PortName code: 1 is 80, 2 is 443, 3 is 25, 4 is 110 and 5 is 3389. Code 0 and
  // codes outside the list leave Port as it was, so a port of one's own can be kept; changing Port
  // does not change PortName back.
  static constexpr int32_t kPorts[] = {0, 80, 443, 25, 110, 3389};
  const int32_t code = o.PortName->AsInteger();
  if (code >= 1 && code <= 5) o.Port->SetAsInteger(kPorts[code]);
}

void _TTableGeURLs::CreateUrlIfNotExists(int32_t urlType, const std::string& url, const std::string& description,
                                         int32_t port, int32_t portName) {
  SetIndexNumber(kByURLTypeURL);
  // The usual case ends here, before a transaction or a lock is taken. A row that exists keeps its
  // description and ports, even when the arguments differ.
  if (Findkey({Variant(urlType), Variant(url)})) return;
  // Two users opening the table at once both find the row missing: it is looked for again under a
  // lock of the address, and the later one finds the row the first made.
  RunInTransaction(Database(), [&] {
    const TKeyValueHold hold(*this, std::to_string(urlType) + "/" + url);
    // Leaves just the lambda, so the transaction ends with nothing written.
    if (Findkey({Variant(urlType), Variant(url)})) return;
    Insert();
    GeUrlsObject& o = Obj();
    o.URLType->SetAsInteger(urlType);
    o.URL->SetAsString(url);
    o.Description->SetAsString(description);
    // PortName goes first because its change makes DoFieldChange set Port from the code; the port
    // given by the caller is then written over it and wins.
    o.PortName->SetAsInteger(portName);
    o.Port->SetAsInteger(port);
    Post();
  });
}

void _TTableGeURLs::DoAfterOpen() {
  TzvRecordTable::DoAfterOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Runs at each open, so a standard row that was deleted comes back the next time. A changed host
  // setting adds a row for the new host and leaves the row of the old one in place.
  for (int i = 0; i < kSeededServices; ++i) {
    std::string host = db.GetGeCtrlStringEx("GEURLS-HOST-" + std::to_string(i + 1));
    if (host.empty()) host = kServices[i].Host;
    CreateUrlIfNotExists(_cbGeUrlTypeTelnet, host, kServices[i].Description, kServices[i].Port,
                         kServices[i].PortName);
  }
  // The searches and inserts above have moved the table, so it is put back on its first row, now
  // in the order of type and address.
  First();
}

// ---- currency links

_TTableGeCurrencyLink::_TTableGeCurrencyLink(TzvDatabase* database)
    : TzvRecordTable(database, kGeCurrencyLinkLayout) {
  AddLookupField("Description", zvFormatString("Lýsing", {}, 3031560), ftString, 41, nullptr, false, 0, 0);
}

void _TTableGeCurrencyLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
}

void _TTableGeCurrencyLink::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  TzvField* code = Obj().CurrencyCode;
  if (&field != code) return;
  const std::string upper = ISLUppercaseString(code->AsString());
  // Setting the field runs this method again; the comparison ends that, as "eur" becomes "EUR" on
  // the first pass and is found equal on the second.
  if (upper != code->AsString()) code->SetAsString(upper);
}

void _TTableGeCurrencyLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* description = FieldByNameZv("Description");
  if (description != nullptr && description->Active())
    description->SetAsString(CurrencyName(GetDefaultDatabase(*this), Obj().CurrencyCode->AsString()));
}

void _TTableGeCurrencyLink::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeCurrencyLinkObject& o = Obj();
  const std::string code = o.CurrencyCode->AsString();
  std::string messages;
  // An empty code gets this one message. The other two rules need a code to look up, and both are
  // asked even when the first of them refuses.
  if (code.empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Nauðsynlegt að skrá gjaldmiðil.", {}, 3031561), nullptr, messages);
  } else {
    if (!CurrencyExists(db, code, false))
      ThrowOrAddValidateMessage(zvFormatString("Gjaldmiðillinn %s er ekki til", {code}, 3031562), nullptr, messages);
    if (const std::string taken = TakenRefusal(); !taken.empty()) ThrowOrAddValidateMessage(taken, nullptr, messages);
  }
  ThrowValidateMessageIfNeeded(messages, nullptr);
  // Noted after the rules have let the record through. InternalPost takes the note and then asks
  // the taken rule again under the lock.
  NoteRulesAsked();
}

// Returns the refusal's text, or an empty string when the pair is free. It searches the shared
// table rather than this one, so the record being edited here is not moved away from.
std::string _TTableGeCurrencyLink::TakenRefusal() {
  GeCurrencyLinkObject& o = Obj();
  const std::string code = o.CurrencyCode->AsString();
  TzvTable& links = GetDefaultDatabase(*this).SharedTable(IDTABLEGECURRENCYLINK);
  links.SetIndexNumber(kByCurrencyLinkTypeCurrencyCode);
  // A match with the record's own RecordId is no conflict: saving link 12 again finds link 12 and
  // passes, while finding link 9 refuses it.
  if (!links.Findkey({Variant(o.CurrencyLinkType->AsInteger()), Variant(code)}) ||
      links.FieldByNameZv("RecordId")->AsInteger() == o.RecordId->AsInteger())
    return {};
  return zvFormatString("Það er nú þegar til tenging fyrir gjaldmiðilinn %s", {code}, 3031563);
}

// Of two users linking one currency of one type at once, the later one meets the rule's words.
void _TTableGeCurrencyLink::InternalPost() {
  // Without the note from Validate the record is posted directly, with no lock and no second
  // check.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  GeCurrencyLinkObject& o = Obj();
  // The lock's key joins type and code, such as "1/EUR", so links of another type or currency use
  // a different key. TakenRefusal is passed as a function so that it is asked afresh, not answered
  // from what Validate saw.
  WriteOnceUnderCodeLock(*this, std::to_string(o.CurrencyLinkType->AsInteger()) + "/" + o.CurrencyCode->AsString(),
                         [this] { return TakenRefusal(); }, nullptr, [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv
