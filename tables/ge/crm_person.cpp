/*
 * Fills a host table's person columns from whichever register the row's link kind points to. The
 * column table drives the setup: DoCreateCalcFields adds the columns, DoCreateFields binds them by
 * the same index, and later writes go through Set, which skips unbound ones. DoOnLookupfields then
 * takes one of two paths: customers and members are read into a TCrmItem kept in the database's
 * cache, while other kinds use the Find and Show functions of their register row and write the
 * columns directly. Modules supply those rows and two hooks at start-up, and register tables stay
 * open in the view between rows.
 */
#include "tables/ge/crm_person.h"

#include <atomic>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/member_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_ports.h"
#include "tables/ge/ge_person.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// One row per Column value, matched by position, so a new column needs its row and its enumerator
// at the same place. The compiler rejects surplus rows but not a missing one, which would leave a
// null Name at the end. The two flags are independent: IsDisable and MembershipNumberLooup wake
// the view when activated, yet SetActive leaves their own state alone.
struct ColumnDecl {
  const char* Name;
  const char* Caption;
  // 0 means the column has no text of its own and is labelled with the caption prefix alone.
  int32_t TextNumber;
  TFieldType Type;
  int Size;
  bool Handler;   // activating the column activates the whole view
  bool Switched;  // SetActive and HideAll switch the column
};

// In the order the columns are added; the enumeration of the header follows it.
constexpr ColumnDecl kColumns[TCRMPerson::kColumnCount] = {
    {"CRMLinkType_", "", 0, ftInteger, 4, false, false},
    {"CRMLinkNumber", "Númer", 3024423, ftString, 13, false, false},
    {"Name", "Nafn", 3021030, ftString, 31, true, true},
    {"Gender", "Kyn", 3021031, ftInteger, 4, true, true},
    {"Tag", "Merking", 3024424, ftString, 21, true, true},
    {"GroupTag", "Kjarasamningur", 3038166, ftString, 7, true, true},
    {"Crm_PaymentTerm", "Greiðsluskilmálar", 3041818, ftString, 5, true, true},
    {"Crm_PaymentMode", "Greiðslumáti", 3041819, ftString, 5, true, true},
    {"Retierd", "Ellilíf.", 3024425, ftBoolean, 1, false, false},
    {"Dead", "Látinn.", 3024426, ftBoolean, 1, false, false},
    {"Address1", "Heimili 1", 3021032, ftString, 31, true, true},
    {"Address2", "Heimili 2", 3021033, ftString, 31, true, true},
    {"Address3", "Heimili 3", 3021034, ftString, 31, true, true},
    {"Address4", "Heimili 4", 3021035, ftString, 31, true, true},
    {"ZipCode", "Póstnúmer", 3021036, ftString, 11, true, true},
    {"City", "Staður", 3021037, ftString, 31, true, true},
    {"SSNumber", "Kennitala", 3021038, ftString, 13, true, true},
    {"ISAT_Number", "ISATNumber", 3042712, ftString, 6, true, true},
    {"Phone", "Sími", 3021039, ftString, 21, true, true},
    {"PhoneMobile", "GSM", 3021040, ftString, 21, true, true},
    {"Phone2", "Sími 2", 3022515, ftString, 21, true, true},
    {"PhoneMobile2", "GSM 2", 3022516, ftString, 21, true, true},
    {"IsActive", "Virkur", 3022517, ftBoolean, 1, true, true},
    {"IsDisable", "Öryrki", 3048974, ftBoolean, 1, true, false},
    {"IsBlocked", "Óvirkur", 3048975, ftBoolean, 1, true, true},
    {"PersonGroup", "Flokkur", 3021041, ftString, 7, true, true},
    {"Email", "Netfang", 3021047, ftString, 101, true, true},
    {"Url_", "Veffang", 3041515, ftString, 101, false, false},
    {"BirthDay", "Afmælisdagur", 3021048, ftString, 21, true, true},
    {"BirthDayYear", "Fæðingarár", 3041820, ftInteger, 4, true, true},
    {"AAge", "Aldur", 3025067, ftInteger, 4, false, false},
    {"Attributes", "Eiginleikar", 3021050, ftString, 201, true, true},
    {"AttributesLookup", "Uppfl.gildi eiginl.", 3038737, ftString, 201, true, true},
    {"BankCode", "Banki", 3022518, ftString, 9, true, true},
    {"BankAccGroup", "Höfuðbók", 3022519, ftString, 5, true, true},
    {"BankAccount", "Bankareikningur", 3022520, ftString, 11, true, true},
    {"BankAccIdNumber", "Kennitala bankaeiganda", 3029296, ftString, 11, true, true},
    {"Country", "Land", 3027051, ftString, 3, true, true},
    {"OriginCountry", "Upprunaland", 3027052, ftString, 3, true, true},
    {"AStatus", "Staða flokkunar", 3043612, ftString, 7, true, true},
    {"MembershipNumberLooup", "Félaganúmer", 3027195, ftString, 13, true, false},
    {"MemberStart", "Meðlimur síðan", 3033584, ftDate, 8, true, true},
    {"MemberGroups", "Félagahópar", 3033585, ftString, 50, true, true},
    {"MemberWorkPlaceNumber", "Vinnust. númer", 3038190, ftString, 13, true, true},
    {"MemberWorkPlaceName", "Vinnust. nafn", 3038191, ftString, 50, true, true},
};

// This module's own kinds: persons and employees.
constexpr TGePersonKindRegister kOwnKindRegisters[] = {
    {.Kind = _cbCRMLGEPersonAll, .TableId = IDTABLEGEPERSON},
    {.Kind = _cbCRMLTEmployees, .TableId = IDTABLEGEEMPLOYEES},
    {.Kind = _cbCRMLTPerson, .TableId = IDTABLEGEPERSON},
    {.Kind = _cbCRMLEMSupervisor, .TableId = IDTABLEGEPERSON},
    {.Kind = _cbCRMLTMeetingMember, .TableId = IDTABLEGEPERSON},
};

// The month's name as the middle of a sentence writes it: "janúar", "ágúst".
std::string LowerMonthName(int month) {
  std::string name = GetMonthName(month, false);
  // "Á" is more than one byte in UTF-8, so the ASCII shift below cannot lower it. The whole
  // sequence is replaced: "Ágúst" becomes "á" + "gúst".
  if (name.rfind("Á", 0) == 0) return "á" + name.substr(std::string("Á").size());
  // Shifts an ASCII capital by the distance between the alphabets, so "Janúar" becomes "janúar".
  // An empty name or another first letter passes unchanged.
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}

// Takes the parameters that a register row's Find must have, but uses just the number. The index
// is set on each call because the table object is kept between lookups, and the key is sought
// again even when the table already stands on it.
bool FindEmployee(TzvTable& t, int32_t, const std::string& number, const std::string&, bool) {
  t.SetIndexNumber(_TTableGeEmpl::kByNumber);
  return t.Findkey({Variant(number)});
}

// Expects the table to stand on the employee, as FindEmployee leaves it. RecordId, Gender and
// Status are read without a null check and must exist in the register; the fields read through
// PersonFieldText may be absent and then show as ''.
void ShowEmployee(TzvTable& e, const std::string&, TCRMPerson& view) {
  using enum TCRMPerson::Column;
  view.SetRecordID(e.FieldByNameZv("RecordId")->AsInteger());
  view.Set(kName, PersonFieldText(e, "Name"));
  view.Set(kGender, e.FieldByNameZv("Gender")->AsInteger());
  for (auto [column, field] : {std::pair{kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kZipCode, "ZipCode"}, {kEMail, "Email"},
                               {kUrl, "URL"}, {kSSNumber, "SSNumber"}, {kPhone, "Phone"},
                               {kPhoneMobile, "PhoneMobile"}, {kPhone2, "PhoneLocal"},
                               {kGroup, "Group"}, {kBankCode, "BankCode"},
                               {kBankAccGroup, "BankAccGroup"}, {kBankAccount, "BankAccount"},
                               {kTag, "Tag"}})
    view.Set(column, PersonFieldText(e, field));
  // One status decides both flags, so they are opposites here: any status other than _cbPrActive
  // shows the employee as blocked.
  const bool active = e.FieldByNameZv("Status")->AsInteger() == _cbPrActive;
  view.SetFlag(kIsactive, active);
  view.SetFlag(kIsBlocked, !active);
  const std::string ssNumber = PersonFieldStored(e, "SSNumber");
  const std::string owner = PersonFieldStored(e, "BankAccOwnerSSnumer");
  // The account owner is shown just when it is someone else. An owner equal to the employee's own
  // number, or none at all, gives ''.
  view.Set(kBankAccIdNumber, owner != ssNumber ? owner : std::string());
  view.Set(kCountry, PersonFieldStored(e, "CountryCode"));
  view.Set(kOriginCountry, PersonFieldStored(e, "CountyCode"));
  view.SetBirthData(ssNumber);
}

// Subscribers (kind 10) by their number, supervisors (kind 18) by their alias number.
bool FindPerson(TzvTable& t, int32_t kind, const std::string& number, const std::string&, bool) {
  t.SetIndexNumber(kind == _cbCRMLEMSupervisor ? _TTableGePerson::kByPersonTypeAliasNumber
                                              : _TTableGePerson::kByPersonTypeNumber);
  // The kind leads the key, so when a subscriber and a supervisor carry the same number the record
  // of the requested kind is found.
  return t.Findkey({Variant(kind), Variant(number)});
}

// Counterpart of ShowEmployee for the person register, which names several fields differently:
// FullName, Phone1, MobilePhone1. It also fills the fourth address line and the second mobile
// number, which employees do not get.
void ShowPerson(TzvTable& p, const std::string&, TCRMPerson& view) {
  using enum TCRMPerson::Column;
  view.SetRecordID(p.FieldByNameZv("RecordId")->AsInteger());
  view.Set(kName, PersonFieldText(p, "FullName"));
  view.Set(kGender, p.FieldByNameZv("Gender")->AsInteger());
  for (auto [column, field] : {std::pair{kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kSSNumber, "SSNumber"}, {kPhone, "Phone1"},
                               {kPhoneMobile, "MobilePhone1"}, {kPhone2, "Phone2"},
                               {kPhoneMobile2, "MobilePhone2"}, {kGroup, "Group"},
                               {kEMail, "Email"}, {kUrl, "URL"}, {kBankCode, "BankCode"},
                               {kBankAccGroup, "BankAccGroup"}, {kBankAccount, "BankAccount"},
                               {kTag, "Tag"}})
    view.Set(column, PersonFieldText(p, field));
  // The register stores the negative, so the flag is turned round for kIsactive and used as it is
  // for kIsBlocked.
  const bool inactive = p.FieldByNameZv("Inactive")->AsBoolean();
  view.SetFlag(kIsactive, !inactive);
  view.SetFlag(kIsBlocked, inactive);
  const std::string ssNumber = PersonFieldStored(p, "SSNumber");
  const std::string owner = PersonFieldStored(p, "BankAccountIdNumber");
  view.Set(kBankAccIdNumber, owner != ssNumber ? owner : std::string());
  view.Set(kCountry, PersonFieldStored(p, "CountryCode"));
  view.Set(kOriginCountry, PersonFieldStored(p, "OriginCountryCode"));
  view.SetBirthData(ssNumber);
}

// Pairs each kind with the function that positions its table and the one that copies the record
// into the view. Person kinds listed just in kOwnKindRegisters get a TableID from there but no
// reader from here.
constexpr TGePersonRegister kOwnRegisters[] = {
    {.Kind = _cbCRMLTEmployees, .TableId = IDTABLEGEEMPLOYEES, .Find = &FindEmployee, .Show = &ShowEmployee},
    {.Kind = _cbCRMLTSubscriptor, .TableId = IDTABLEGEPERSON, .Find = &FindPerson, .Show = &ShowPerson},
    {.Kind = _cbCRMLEMSupervisor, .TableId = IDTABLEGEPERSON, .Find = &FindPerson, .Show = &ShowPerson},
};

// Both hooks are null until a module installs them, and the code that loads them handles null.
// Being atomic, a store and a load on different threads do not race.
std::atomic<TCRMMemberTableFactory> gMemberTableFactory{nullptr};
std::atomic<TCRMCreateCustomerFromNation> gCreateCustomerFromNation{nullptr};

}  // namespace

void InstallPersonKindRows() { gGePersonKindRegisters.Add(kOwnKindRegisters); }

// Has to run before the first lookup of these kinds. Until then RegisterRow answers null for them,
// so nothing is read, and PersonRegisterOf raises.
void InstallPersonRegisterRows() { gGePersonRegisters.Add(kOwnRegisters); }

const TGePersonRegister& PersonRegisterOf(int32_t kind) {
  // The first row of a kind wins if two modules add the same one.
  for (const TGePersonRegister& row : gGePersonRegisters.Rows())
    if (row.Kind == kind) return row;
  // No return follows, so this call must leave by an exception.
  RaiseNotBuiltYet("The person register of kind " + std::to_string(kind));
}

std::string PersonFieldText(TzvTable& table, const char* field) {
  TzvField* f = table.FieldByNameZv(field);
  return f != nullptr ? f->GetDisplayText() : std::string();
}

// Serves values that are compared or decoded, such as the account owner and the identity number
// behind the birth columns, where display formatting could change the result.
std::string PersonFieldStored(TzvTable& table, const char* field) {
  TzvField* f = table.FieldByNameZv(field);
  return f != nullptr ? f->AsString() : std::string();
}

// Every register answers the same instead of passing a date error into a list's calculated fields.
TPersonBirth PersonBirthOf(const std::string& ssNumber) {
  TPersonBirth b;
  const int64_t birthday = BirthdayFromIdNumber(ssNumber);
  // Zero or less means the number yields no birthday. The defaults go back: year 0, age 0 and an
  // empty day.
  if (birthday <= 0) return b;
  const uint32_t date = static_cast<uint32_t>(birthday);
  // A packed date can be non-zero and still name no calendar day. The conversion then gives 0, and
  // stopping here keeps the calendar functions below from seeing it.
  if (PervasiveDateToDate(date) == 0) return b;
  b.Year = DateYear(date);
  b.Age = YearAge(PervasiveDateToDate(date));
  // Day 5 of month 1 reads "5. janúar". The year has its own column and is left out of the text.
  b.Day = std::to_string(DateDay(date)) + ". " + LowerMonthName(DateMonth(date));
  return b;
}

// Counts for member registers opened from now on. A view that already holds its member table keeps
// that one.
void SetCRMPersonMemberTableFactory(TCRMMemberTableFactory factory) { gMemberTableFactory.store(factory); }

void SetCRMPersonCreateCustomerFromNation(TCRMCreateCustomerFromNation create) {
  gCreateCustomerFromNation.store(create);
}

// Keeps a reference, so the host must outlive the view.
TCRMPerson::TCRMPerson(TzvTable& host) : fHost(host) {}

// Defined here because destroying fRegisters needs the complete TzvTable, which the header just
// forward-declares.
TCRMPerson::~TCRMPerson() = default;

void TCRMPerson::DoCreateCalcFields(const std::string& prefix, const std::string& captionPrefix) {
  fPrefix = prefix;
  const std::string caption = captionPrefix.empty() ? "" : captionPrefix + "/";
  // Without DoMemberExtra the loop stops before kMembershipNumberLooup, adding 40 columns instead
  // of 45. The flag must have the same value when DoCreateFields runs, or that call looks for
  // columns that were never added.
  const int count = DoMemberExtra ? kColumnCount : kFirstMemberColumn;
  for (int i = 0; i < count; ++i) {
    const ColumnDecl& c = kColumns[i];
    // The link kind, with text number 0, takes the bare prefix here and skips the "/" form below.
    // With prefix "A", the name column becomes "A/Nafn" and the link kind "A".
    std::string label = c.TextNumber == 0 ? captionPrefix : zvFormatString(c.Caption, {}, c.TextNumber);
    // The membership number reads the same under every view.
    if (c.TextNumber != 0 && i != kMembershipNumberLooup) label = caption + label;
    // The host field name is prefix plus column name, which lets one host carry several views
    // under different prefixes. DoCreateFields builds the same name to find the field again.
    fHost.AddLookupField(fPrefix + c.Name, label, c.Type, c.Size, nullptr, false, 0, 0);
  }
}

void TCRMPerson::DoCreateFields() {
  const int count = DoMemberExtra ? kColumnCount : kFirstMemberColumn;
  for (int i = 0; i < count; ++i) {
    TzvField* f = fHost.FieldByNameZv(fPrefix + kColumns[i].Name);
    // Must not return, since the field is used right below.
    if (f == nullptr) FieldNotFoundError(fPrefix + kColumns[i].Name);
    // The position in kColumns is the Column value, so fFields[kName] and the like work from here
    // on.
    fFields[static_cast<size_t>(i)] = f;
    // The handler keeps a pointer to this view, so the view must exist for as long as the field
    // can be activated.
    if (kColumns[i].Handler) f->OnActivate = [this](TzvField& field) { OnActiveField(field); };
  }
  TzvField* status = fFields[kAStatus];
  status->Viewid = IDTABLEGEGROUPS;
  status->SubViewid = _cbGroupArCustomerStatus;
  status->FieldOptions = foFieldWithColorLink;
  fFields[kGender]->SetComboKey(kComboKeyGender);
  fFields[kGender]->FieldOptions = foGender;
  // An attribute link is itself one of the attributes: the columns would repeat the row.
  if (HostRows == THostRows::kAttributeLinks) {
    HideField(fFields[kAttributes]);
    HideField(fFields[kAttributesLookup]);
  }
}

void TCRMPerson::OnActiveField(TzvField& field) {
  // Passes on activation alone: switching one column off leaves the view and its other columns as
  // they are. The fActive test stops a second column from running the whole switch again.
  if (field.Active() && !fActive) SetActive(true);
}

void TCRMPerson::SetActive(bool value) {
  // Written before the columns are touched, so OnActiveField already sees the new state if it is
  // reached during the switch.
  fActive = value;
  // Each column is switched with its handler aside, or the handler would switch the view again
  // from inside the switch.
  auto set = [](TzvField* f, bool active) {
    auto handler = std::move(f->OnActivate);
    // Moving the handler out does not promise an empty source, so it is cleared explicitly before
    // SetActive can call it.
    f->OnActivate = nullptr;
    f->SetActive(active);
    f->OnActivate = std::move(handler);
  };
  const int count = DoMemberExtra ? kColumnCount : kFirstMemberColumn;
  for (int i = 0; i < count; ++i) {
    TzvField* f = fFields[static_cast<size_t>(i)];
    // Columns are null before DoCreateFields. A call that early records fActive and switches
    // nothing.
    if (f == nullptr || !kColumns[i].Switched) continue;
    // The attribute columns come on just when their system state also lets them be visible.
    // Switching off applies to them regardless.
    const bool attribute = i == kAttributes || i == kAttributesLookup;
    set(f, attribute ? value && f->VisibleSystemState() : value);
  }
  // Attributes belong to the customer file's own screens; member start and groups to members and
  // the sample lines that select them.
  TzvField* attributes = fFields[kAttributes];
  // A correction after the loop, reached when it left the attribute column on, and so not when
  // switching off. With kCustomers rows the attributes stay on and member start and groups go off;
  // with kMembers rows it is the other way round; with other rows all three go off.
  // AttributesLookup keeps what the loop gave it.
  if (attributes != nullptr && attributes->Active()) {
    set(attributes, HostRows == THostRows::kCustomers);
    const bool members = HostRows == THostRows::kMembers;
    if (DoMemberExtra)
      for (Column c : {kMemberStart, kMemberGroups}) set(fFields[c], members);
  }
}

void TCRMPerson::HideAll() {
  // Besides switching the columns off, this clears fActive, so later lookups stop after writing
  // the gender.
  SetActive(false);
  const int count = DoMemberExtra ? kColumnCount : kFirstMemberColumn;
  for (int i = 0; i < count; ++i)
    if (fFields[static_cast<size_t>(i)] != nullptr &&
        (kColumns[i].Switched || i == kAttributes || i == kAttributesLookup))
      HideField(fFields[static_cast<size_t>(i)]);
}

const TGePersonRegister* TCRMPerson::RegisterRow(int32_t kind) {
  for (const TGePersonRegister& row : gGePersonRegisters.Rows())
    if (row.Kind == kind) return &row;
  // Null is an ordinary answer here, unlike in PersonRegisterOf: the lookup then reads no
  // register.
  return nullptr;
}

// Null when the kind has no row or the installation lacks the table. A non-null answer therefore
// proves that the row exists, which CachedRead relies on.
TzvTable* TCRMPerson::KindRegister(int32_t kind) {
  const TGePersonRegister* row = RegisterRow(kind);
  if (row == nullptr) return nullptr;
  // Members are read through the membership's own register, which has their workplace columns.
  return Register(row->TableId, kind == _cbCRMLTMember ? gMemberTableFactory.load() : nullptr);
}

TzvTable* TCRMPerson::Register(int32_t tableId) { return Register(tableId, nullptr); }

TzvTable* TCRMPerson::Register(int32_t tableId, TCRMMemberTableFactory factory) {
  // Tables are matched by id alone, so a factory matters just when the id is first opened. Free
  // slots hold id 0 and a null table, which makes a request for id 0 answer null.
  for (auto& [id, table] : fRegisters)
    if (id == tableId) return table.get();
  // A register this installation does not have finds nobody.
  TzvTableClass tableClass = GetzvTableClassFromId(tableId);
  // With a factory the class is not needed, so an unknown id is refused just when there is none.
  if (tableClass == nullptr && factory == nullptr) return nullptr;
  // Takes the first free slot of 20. Tables are not released while the view lives, so a 21st
  // distinct id ends in the exception below.
  for (auto& [id, table] : fRegisters) {
    if (table) continue;
    if (factory != nullptr)
      table = factory(fHost.Database());
    else
      CreateOpenTable(fHost.Database(), tableClass, table);
    // Written after the table is made, so a factory that raises leaves the slot free for another
    // attempt.
    id = tableId;
    return table.get();
  }
  throw Exception("Tengiliðurinn getur ekki haldið fleiri skrár opnar.");
}

void TCRMPerson::Set(Column column, const std::string& value) {
  if (TzvField* f = fFields[column]) f->SetAsString(value);
}

void TCRMPerson::Set(Column column, int32_t value) {
  if (TzvField* f = fFields[column]) f->SetAsInteger(value);
}

void TCRMPerson::SetFlag(Column column, bool value) {
  if (TzvField* f = fFields[column]) f->SetAsBoolean(value);
}

void TCRMPerson::SetBirthData(const std::string& ssNumber) {
  // A number without a birthday still writes all three columns, as 0, 0 and '', which clears what
  // they showed before.
  const TPersonBirth birth = PersonBirthOf(ssNumber);
  Set(kBirthDayYear, birth.Year);
  Set(kAAge, birth.Age);
  Set(kBirthDay, birth.Day);
}

void TCRMPerson::SetBirthDate(uint32_t packedDate) {
  // Leaves the columns as they stand for such a date, where SetBirthData would overwrite them with
  // empty values.
  if (packedDate == 0 || PervasiveDateToDate(packedDate) == 0) return;
  Set(kBirthDayYear, static_cast<int32_t>(DateYear(packedDate)));
  Set(kBirthDay, std::to_string(DateDay(packedDate)) + ". " + LowerMonthName(DateMonth(packedDate)));
}

void TCRMPerson::DoOnLookupfields(int32_t kind, const std::string& number,
                                  const std::string& spouseNumber) {
  // Comes before the early return, so a row without a link also gets a defined gender.
  Set(kGender, _cbNoGender);
  if (BOff(number).empty() || !fActive) return;
  // Turns the one-byte form 255 back into the real kind, so that the comparisons and row searches
  // below match.
  if (kind == kCRMLinkAllPersonsSubView) kind = _cbCRMLGEPersonAll;
  // The host's handler is set aside and data change events are locked for the whole fill, since
  // each Set below would otherwise look like an edit of the row.
  auto hostHandler = std::move(fHost.OnFieldChange);
  fHost.OnFieldChange = nullptr;
  fHost.LockDatachangeEvent();
  // Undoes the steps above in reverse order. ForceRefresh is dropped too, so it serves one lookup;
  // the early return above does not get here and leaves it pending for the next.
  auto restore = [&] {
    fHost.UnLockDatachangeEvent();
    fHost.OnFieldChange = std::move(hostHandler);
    ForceRefresh = false;
  };
  TzvTableState giveBack;
  // Registered before the first column is written and tied to the scope, so the host gets its
  // handler back also when a register raises.
  giveBack.OnExit([&] { restore(); });
  // Narrowed to one byte so the column holds the sub view form: -1 becomes 255, while 10 stays 10.
  Set(kCRMLinkType, static_cast<int32_t>(static_cast<uint8_t>(kind)));
  Set(kCRMLinkNumber, number);
  // Has no break, so of two rows for the same kind the later one sets the table id.
  for (const TGePersonKindRegister& k : gGePersonKindRegisters.Rows())
    if (k.Kind == kind) fTableID = k.TableId;
  // These two kinds share the TCrmItem path, which also fills the city. The kinds below write
  // straight into the columns.
  if (kind == _cbCRMLTCustomers || kind == _cbCRMLTMember) {
    CachedRead(kind, number, spouseNumber);
  } else if (const TGePersonRegister* row = RegisterRow(kind); row != nullptr && row->Show != nullptr) {
    // A kind without a row has no register of its own (vendors, items, all persons).
    TzvTable* table = Register(row->TableId);
    // Show reads whatever record the table stands on, so it may run just after a successful Find.
    // When nobody is found, the person's fields are not written.
    if (table != nullptr && row->Find(*table, kind, number, spouseNumber, ForceRefresh))
      row->Show(*table, number, *this);
  }
  // Has to follow Show, because the city is looked up from the postal code that Show put into its
  // column. A blank code gives an empty city without a lookup.
  if (kind != _cbCRMLTCustomers && kind != _cbCRMLTMember && fFields[kCity] != nullptr) {
    TzvField* zip = fFields[kZipCode];
    const std::string code = zip ? zip->AsString() : "";
    Set(kCity, BOff(code).empty() ? std::string() : PostCodeName(GetDefaultDatabase(fHost), code));
  }
}

void TCRMPerson::CachedRead(int32_t kind, const std::string& number, const std::string& spouseNumber) {
  const TGePersonRegister* row = RegisterRow(kind);
  // The row is used below without its own null check: a table that is not null implies a row.
  TzvTable* table = KindRegister(kind);
  TzvDatabaseCache& cache = GetDefaultDatabase(fHost).DatabaseCache();
  // Dropping the entry first makes the search below miss, so the record is read again and a new
  // item takes its place.
  if (ForceRefresh) cache.RemCRMCache(kind, number);
  if (const TCrmItem* hit = cache.GetCRMCache(kind, number)) {
    AssignItem(*hit, true);
    return;
  }
  // The item goes into the cache only once it is whole: a read that fails half-way is tried
  // again on the next row instead of showing a half-filled person from then on.
  auto item = std::make_unique<TCrmItem>();
  // A miss reads the record as stored now: the register object may still hold a customer that
  // was changed or deleted since (the cache is dropped then), and one read per number is what the
  // cache saves anyway.
  bool found = table != nullptr && row->Find(*table, kind, number, "", true);
  // Runs before the item is filled, so the item describes the record as it is after the change. It
  // is called for found numbers too, because a member-only record may have to be converted.
  if (table != nullptr && CreateIfNotExist) found = CreateCustomer(*row, *table, number, found);
  if (found) {
    gGePersonCustomerItem(*table, *item);
    // Needs the table still on the person, as the workplace columns are taken from the current
    // record.
    if (kind == _cbCRMLTMember && DoMemberExtra) ReadMembership(number, *item);
    // Gets the same table with another number and may move it, so it stands after the reads that
    // depend on the person's record.
    if (!BOff(spouseNumber).empty()) gGePersonEmployerIsat(*table, spouseNumber, *item);
    TzvField* attributes = fFields[kAttributes];
    TzvField* lookups = fFields[kAttributesLookup];
    // Attribute texts are gathered just while a column shows them; the flag tells the reader
    // whether the lookup texts are wanted as well.
    const bool withLookups = lookups != nullptr && lookups->Active();
    if ((attributes != nullptr && attributes->Active()) || withLookups)
      gGePersonAttributes(*this, kind, number, withLookups, *item);
  } else {
    // Also reached when the installation has no such register. The outcome is cached like any
    // other, even when the national register does not know the number either.
    FromNationalRegister(number, *item);
  }
  // Stored in the item, so later rows served from the cache need no postal code lookup.
  item->City = BOff(item->ZipCode).empty() ? std::string()
                                            : PostCodeName(GetDefaultDatabase(fHost), item->ZipCode);
  // The cache takes over the item, and its own stored copy is what gets shown; the local pointer
  // must not be used after this.
  AssignItem(cache.PutCRMCache(kind, number, std::move(item)), true);
}

bool TCRMPerson::CreateCustomer(const TGePersonRegister& row, TzvTable& t, const std::string& number, bool found) {
  // An existing record is never created again, just converted if it needs to be, and the table
  // stays on it.
  if (found) {
    gGePersonMemberBecomesCustomer(t);
    return true;
  }
  TCRMCreateCustomerFromNation create = gCreateCustomerFromNation.load();
  // Without the hook the number counts as not found, and CachedRead falls back to showing the
  // national register's data.
  if (create == nullptr) return false;
  // Posts on the database's shared customer table, not on this view's own, so the number must be
  // sought again here. That search also tells whether a customer was made, since the hook returns
  // nothing.
  create(GetDefaultDatabase(fHost), number, 0);
  // The customer just made may be the record the table stands on.
  return row.Find(t, row.Kind, number, "", false);
}

void TCRMPerson::ReadMembership(const std::string& number, TCrmItem& item) {
  TzvDefaultDatabase& db = GetDefaultDatabase(fHost);
  // The member register's workplace columns, filled for the record it stands on (the customer
  // file's own class has none).
  if (TzvTable* members = KindRegister(_cbCRMLTMember)) {
    // CachedRead has already placed this register on the member, and KindRegister hands back the
    // same open table, so no new search is needed. Either field may be missing and then leaves its
    // part of the item empty.
    if (TzvField* f = members->FieldByNameZv("V_Number")) item.MemberWorkPlaceNumber = _BOff(f->AsString());
    if (TzvField* f = members->FieldByNameZv("V_Name")) item.MemberWorkPlaceName = f->AsString();
  }
  // The groups take a read of their own, so they are fetched just while their column is active.
  if (TzvField* groups = fFields[kMemberGroups]; groups != nullptr && groups->Active()) {
    std::vector<std::string> list;
    OrMembershipSubGroupsFromSetup(db, number, list, false, ORSubgroupsFromGroupInMember(db, 1));
    // Puts the separator before every group but the first: "A" and "B" give "A, B", and an empty
    // list leaves ''.
    for (const std::string& g : list) item.MemberGroups += (item.MemberGroups.empty() ? "" : ", ") + g;
  }
  gGePersonMembership(*this, number, item);
}

void TCRMPerson::AssignItem(const TCrmItem& item, bool whole) {
  // Makes RecordID answer for the person shown, also when the item came from the cache and no
  // register was read.
  fRecordID = item.RecordID;
  Set(kName, item.Name);
  Set(kGender, item.Gender);
  // The pairs hold pointers into the item, so the strings are not copied while the list is built.
  for (auto [column, value] : {std::pair{kAddress1, &item.Address1}, {kAddress2, &item.Address2},
                               {kAddress3, &item.Address3}, {kAddress4, &item.Address4},
                               {kZipCode, &item.ZipCode}, {kSSNumber, &item.SSNumber},
                               {kISATNumber, &item.ISATNumber}, {kPhone, &item.Phone},
                               {kPhoneMobile, &item.PhoneMobile}, {kPhone2, &item.Phone2},
                               {kPhoneMobile2, &item.PhoneMobile2}, {kGroup, &item.Group},
                               {kEMail, &item.Email}, {kUrl, &item.Url}, {kBankCode, &item.BankCode},
                               {kBankAccGroup, &item.BankAccGroup}, {kBankAccount, &item.BankAccount},
                               {kBankAccIdNumber, &item.BankAccIdNumber}, {kTag, &item.Tag},
                               {kGroupTag, &item.GroupTag}, {kPaymentTerm, &item.PaymentTerm},
                               {kPaymentMode, &item.PaymentMode}, {kCountry, &item.Country},
                               {kOriginCountry, &item.OriginCountry}, {kAStatus, &item.AStatus},
                               {kBirthDay, &item.BirthDay}})
    Set(column, *value);
  SetFlag(kIsactive, item.Isactive);
  SetFlag(kIsBlocked, item.IsBlocked);
  SetFlag(kIsDisable, item.IsDisable);
  SetFlag(kRetierd, item.Retierd);
  SetFlag(kDead, item.Dead);
  Set(kAAge, item.AAge);
  Set(kBirthDayYear, item.BirthDayYear);
  // A partial item leaves the membership, city and attribute columns untouched, so the caller must
  // fill them itself if they should show anything.
  if (!whole) return;
  if (DoMemberExtra) {
    Set(kMemberGroups, item.MemberGroups);
    Set(kMembershipNumberLooup, item.MembershipNumberLooup);
    Set(kMemberWorkPlaceNumber, item.MemberWorkPlaceNumber);
    Set(kMemberWorkPlaceName, item.MemberWorkPlaceName);
    // Kept in the item, so a row served from the cache shows it too instead of the row before's.
    if (TzvField* f = fFields[kMemberStart]) {
      // 0 stands for no start date, and the field is cleared so that it does not show day zero as
      // a date.
      if (item.MemberStart != 0) f->SetAsDateTime(item.MemberStart);
      else f->Clear();
    }
  }
  Set(kCity, item.City);
  Set(kAttributes, item.Attributes);
  Set(kAttributesLookup, item.AttributesLookup);
}

void TCRMPerson::FromNationalRegister(const std::string& number, TCrmItem& item) {
  TzvDefaultDatabase& db = GetDefaultDatabase(fHost);
  // Does more than test: the fields below are read with no further search, so it must leave the
  // shared national table on the person.
  if (!NationNumberExists(db, _BOff(number), false)) {
    // The message takes the place of the name, so the row itself shows that the number is unknown.
    item.Name = zvFormatString("Finnst ekki í þjóðskrá", {}, 3024427);
    item.Gender = _cbNoGender;
    return;
  }
  TzvTable& n = db.SharedTable(IDTABLENATION);
  item.Name = PersonFieldText(n, "Name");
  // Separates this outcome from the one above: _cbNotExists goes with a person known to the
  // national register alone, _cbNoGender with a number found nowhere.
  item.Gender = _cbNotExists;
  item.Address1 = PersonFieldText(n, "Address");
  // Street "Aðalgata", house "5" and floor "2" give "Aðalgata 5 2". The spaces are added even when
  // a part is empty.
  item.Address2 = PersonFieldText(n, "Street") + " " + PersonFieldText(n, "House") + " " + PersonFieldText(n, "Floor");
  item.ZipCode = PersonFieldText(n, "Zipcode");
  item.SSNumber = PersonFieldText(n, "PersIdNumber");
  item.Dead = StringMin(BOff(PersonFieldStored(n, "CurrentState")), "LÉST") == 0;
}

}  // namespace zv
