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
#include "lookups/lookup_dispatch.h"
#include "lookups/member_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/ge/ge_higher_registers.h"

namespace zv {

namespace {

struct ColumnDecl {
  const char* Name;
  const char* Caption;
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

constexpr int32_t kKindAll = -1;
constexpr int32_t kNoGender = 3;
constexpr int32_t kGenderNotExists = 4;
constexpr int32_t kGenderCompany = 2;
constexpr int kNumberWidth = 12;

// This module's own kinds: persons and employees.
constexpr TGePersonKindRegister kOwnKindRegisters[] = {
    {kKindAll, IDTABLEGEPERSON}, {3, IDTABLEGEEMPLOYEES}, {6, IDTABLEGEPERSON},
    {18, IDTABLEGEPERSON},       {20, IDTABLEGEPERSON},
};

// The month's name as the middle of a sentence writes it: "janúar", "ágúst".
std::string LowerMonthName(int month) {
  std::string name = GetMonthName(month, false);
  if (name.rfind("Á", 0) == 0) return "á" + name.substr(std::string("Á").size());
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}

// A register's field as shown and as stored; '' for a field the register does not have.
std::string Text(TzvTable& table, const char* field) {
  TzvField* f = table.FieldByNameZv(field);
  return f != nullptr ? f->GetDisplayText() : std::string();
}
std::string Stored(TzvTable& table, const char* field) {
  TzvField* f = table.FieldByNameZv(field);
  return f != nullptr ? f->AsString() : std::string();
}

// The birth columns of an identity number. A number that is no personal number, or that passes
// its check yet names no calendar day (31 February), has no birthday and age 0: every register
// answers the same instead of passing a date error into a list's calculated fields.
struct BirthData {
  int32_t Year = 0;
  int32_t Age = 0;
  std::string Day;
};
BirthData BirthDataOf(const std::string& ssNumber) {
  BirthData b;
  const int64_t birthday = BirthdayFromIdNumber(ssNumber);
  if (birthday <= 0) return b;
  const uint32_t date = static_cast<uint32_t>(birthday);
  if (PervasiveDateToDate(date) == 0) return b;
  b.Year = DateYear(date);
  b.Age = YearAge(PervasiveDateToDate(date));
  b.Day = std::to_string(DateDay(date)) + ". " + LowerMonthName(DateMonth(date));
  return b;
}

// The customer file's record (customers, members and beneficiaries alike) as a person item.
void CustomerToItem(TzvTable& c, TCrmItem& item) {
  item.RecordID = c.FieldByNameZv("RecordId")->AsInteger();
  item.Name = Text(c, "Name");
  item.Gender = c.FieldByNameZv("Gender")->AsInteger();
  for (auto [target, field] : {std::pair{&item.Address1, "Address1"}, {&item.Address2, "Address2"},
                               {&item.Address3, "Address3"}, {&item.Address4, "Address4"},
                               {&item.ZipCode, "ZipCode"}, {&item.SSNumber, "SSNumber"},
                               {&item.ISATNumber, "ISATNumber"}, {&item.Phone, "Phone"},
                               {&item.PhoneMobile, "PhoneMobile"}, {&item.Phone2, "PhoneLocal"},
                               {&item.PhoneMobile2, "Telex"}, {&item.Group, "Group"},
                               {&item.Email, "Email"}, {&item.Url, "URL"},
                               {&item.BankCode, "BankCode"}, {&item.BankAccGroup, "BankAccGroup"},
                               {&item.BankAccount, "BankAccount"}, {&item.Tag, "Tag"},
                               {&item.GroupTag, "GroupTag"}})
    *target = Text(c, field);
  item.IsBlocked = c.FieldByNameZv("Blocked")->AsBoolean();
  item.Isactive = !item.IsBlocked;
  item.IsDisable = c.FieldByNameZv("Disabled")->AsBoolean();
  const std::string ssNumber = Stored(c, "SSNumber");
  const std::string owner = Stored(c, "BankAccountIdNumber");
  item.BankAccIdNumber = owner != ssNumber ? owner : std::string();
  item.PaymentTerm = Stored(c, "PaymentTerm");
  item.PaymentMode = Stored(c, "PaymentMode");
  item.Retierd = c.FieldByNameZv("Retierd")->AsBoolean();
  item.Dead = c.FieldByNameZv("Dead")->AsBoolean();
  item.Country = Stored(c, "CountryCode");
  item.OriginCountry = Stored(c, "OriginCountryCode");
  item.AStatus = Stored(c, "AStatus");
  BirthData birth = BirthDataOf(ssNumber);
  item.BirthDayYear = birth.Year;
  item.AAge = birth.Age;
  item.BirthDay = std::move(birth.Day);
}

std::atomic<TCRMMemberTableFactory> gMemberTableFactory{nullptr};
std::atomic<TCRMCreateCustomerFromNation> gCreateCustomerFromNation{nullptr};

// Kind 14 names a participant by its record id: a number that is no whole number names nobody.
bool RecordIdOf(const std::string& number, int32_t& id) {
  const std::string digits = _BOff_(number);
  if (digits.empty() || digits.size() > 9) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  id = std::stoi(digits);
  return true;
}

// The customer file's record types that are members.
constexpr int32_t kRecTypeCustomerAndMember = 1;
constexpr int32_t kRecTypeMember = 2;
// Memberships of these types count towards no start date.
constexpr int32_t kUncountedMembershipTypes[] = {2, 3};

}  // namespace

constinit THigherRows<TGePersonKindRegister> gGePersonKindRegisters{"The registers of person kinds"};

void InstallPersonKindRows() { gGePersonKindRegisters.Add(kOwnKindRegisters); }

void SetCRMPersonMemberTableFactory(TCRMMemberTableFactory factory) { gMemberTableFactory.store(factory); }

void SetCRMPersonCreateCustomerFromNation(TCRMCreateCustomerFromNation create) {
  gCreateCustomerFromNation.store(create);
}

TCRMPerson::TCRMPerson(TzvTable& host) : fHost(host) {}

TCRMPerson::~TCRMPerson() = default;

void TCRMPerson::DoCreateCalcFields(const std::string& prefix, const std::string& captionPrefix) {
  fPrefix = prefix;
  const std::string caption = captionPrefix.empty() ? "" : captionPrefix + "/";
  const int count = DoMemberExtra ? kColumnCount : kFirstMemberColumn;
  for (int i = 0; i < count; ++i) {
    const ColumnDecl& c = kColumns[i];
    std::string label = c.TextNumber == 0 ? captionPrefix : zvFormatString(c.Caption, {}, c.TextNumber);
    // The membership number reads the same under every view.
    if (c.TextNumber != 0 && i != kMembershipNumberLooup) label = caption + label;
    fHost.AddLookupField(fPrefix + c.Name, label, c.Type, c.Size, nullptr, false, 0, 0);
  }
}

void TCRMPerson::DoCreateFields() {
  const int count = DoMemberExtra ? kColumnCount : kFirstMemberColumn;
  for (int i = 0; i < count; ++i) {
    TzvField* f = fHost.FieldByNameZv(fPrefix + kColumns[i].Name);
    if (f == nullptr) FieldNotFoundError(fPrefix + kColumns[i].Name);
    fFields[static_cast<size_t>(i)] = f;
    if (kColumns[i].Handler) f->OnActivate = [this](TzvField& field) { OnActiveField(field); };
  }
  TzvField* status = fFields[kAStatus];
  status->Viewid = 10336;
  status->SubViewid = 33;  // the customer status groups
  status->FieldOptions = foFieldWithColorLink;
  fFields[kGender]->SetComboKey(70);
  fFields[kGender]->FieldOptions = foGender;
  // An attribute link is itself one of the attributes: the columns would repeat the row.
  if (fHost.TableID() == IDTABLECRMATTRIBUTELINK) {
    HideField(fFields[kAttributes]);
    HideField(fFields[kAttributesLookup]);
  }
}

void TCRMPerson::OnActiveField(TzvField& field) {
  if (field.Active() && !fActive) SetActive(true);
}

void TCRMPerson::SetActive(bool value) {
  fActive = value;
  // Each column is switched with its handler aside, or the handler would switch the view again
  // from inside the switch.
  auto set = [](TzvField* f, bool active) {
    auto handler = std::move(f->OnActivate);
    f->OnActivate = nullptr;
    f->SetActive(active);
    f->OnActivate = std::move(handler);
  };
  const int count = DoMemberExtra ? kColumnCount : kFirstMemberColumn;
  for (int i = 0; i < count; ++i) {
    TzvField* f = fFields[static_cast<size_t>(i)];
    if (f == nullptr || !kColumns[i].Switched) continue;
    const bool attribute = i == kAttributes || i == kAttributesLookup;
    set(f, attribute ? value && f->VisibleSystemState() : value);
  }
  // Attributes belong to the customer file's own screens; member start and groups to members and
  // the sample lines that select them.
  TzvField* attributes = fFields[kAttributes];
  if (attributes != nullptr && attributes->Active()) {
    set(attributes, fHost.TableID() == IDTABLEARCUSTOMERS);
    const bool members = fHost.TableID() == IDTABLEORMEMBER || fHost.TableID() == IDTABLECRSAMPLELINE;
    if (DoMemberExtra)
      for (Column c : {kMemberStart, kMemberGroups}) set(fFields[c], members);
  }
}

void TCRMPerson::HideAll() {
  SetActive(false);
  const int count = DoMemberExtra ? kColumnCount : kFirstMemberColumn;
  for (int i = 0; i < count; ++i)
    if (fFields[static_cast<size_t>(i)] != nullptr &&
        (kColumns[i].Switched || i == kAttributes || i == kAttributesLookup))
      HideField(fFields[static_cast<size_t>(i)]);
}

TzvTable* TCRMPerson::Register(int32_t tableId) {
  for (auto& [id, table] : fRegisters)
    if (id == tableId) return table.get();
  // A register this installation does not have finds nobody.
  TzvTableClass tableClass = GetzvTableClassFromId(tableId);
  TCRMMemberTableFactory memberFactory = tableId == IDTABLEORMEMBER ? gMemberTableFactory.load() : nullptr;
  if (tableClass == nullptr && memberFactory == nullptr) return nullptr;
  for (auto& [id, table] : fRegisters) {
    if (table) continue;
    if (memberFactory != nullptr)
      table = memberFactory(fHost.Database());
    else
      CreateOpenTable(fHost.Database(), tableClass, table);
    id = tableId;
    return table.get();
  }
  throw Exception("TCRMPerson: too many registers");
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
  const BirthData birth = BirthDataOf(ssNumber);
  Set(kBirthDayYear, birth.Year);
  Set(kAAge, birth.Age);
  Set(kBirthDay, birth.Day);
}

void TCRMPerson::DoOnLookupfields(int32_t kind, const std::string& number,
                                  const std::string& spouseNumber) {
  Set(kGender, kNoGender);
  if (BOff(number).empty() || !fActive) return;
  if (kind == 255) kind = kKindAll;
  auto hostHandler = std::move(fHost.OnFieldChange);
  fHost.OnFieldChange = nullptr;
  fHost.LockDatachangeEvent();
  auto restore = [&] {
    fHost.UnLockDatachangeEvent();
    fHost.OnFieldChange = std::move(hostHandler);
    ForceRefresh = false;
  };
  TzvTableState giveBack;
  giveBack.OnExit([&] { restore(); });
  Set(kCRMLinkType, static_cast<int32_t>(static_cast<uint8_t>(kind)));
  Set(kCRMLinkNumber, number);
  for (const TGePersonKindRegister& k : gGePersonKindRegisters.Rows())
    if (k.Kind == kind) fTableID = k.TableId;
  switch (kind) {
    case 1: case 11:
      CachedRead(kind, number, spouseNumber);
      break;
    case 7:
      // Beneficiaries are customers, read directly.
      ReadBeneficiary(number);
      break;
    case 0: {
      TzvTable* r = Register(IDTABLECRMPROSPECTS);
      if (r == nullptr) break;
      TzvTable& t = *r;
      t.SetIndexNumber(1);
      if ((!ForceRefresh && Stored(t, "IdNumber") == Rjust(_BOff(number), kNumberWidth)) ||
          t.Findkey({Variant(number)}))
        FromProspect(t);
      break;
    }
    case 2: {
      TzvTable* r = Register(IDTABLEDOSUPPORTERS);
      if (r == nullptr) break;
      TzvTable& t = *r;
      t.SetIndexNumber(1);
      if ((!ForceRefresh && !t.IsEmpty() && Stored(t, "IdNumber") == number) || t.Findkey({Variant(number)}))
        FromSupporter(t);
      break;
    }
    case 5: case 17: {
      // Both are kept per owner; the positioned test holds also under ForceRefresh.
      TzvTable* r = Register(kind == 5 ? IDTABLEARWORKPLACE : IDTABLEARCONTACTS);
      if (r == nullptr) break;
      TzvTable& t = *r;
      t.SetIndexNumber(1);
      const std::string owner = Rjust(_BOff(spouseNumber), kNumberWidth);
      const std::string own = kind == 5 ? Rjust(_BOff(number), kNumberWidth) : number;
      const bool positioned = !t.IsEmpty() && Stored(t, "Number") == own && Stored(t, "Customer") == owner;
      if (!positioned && !t.Findkey({Variant(spouseNumber), Variant(number)})) break;
      if (kind == 5)
        FromWorkplace(t);
      else
        FromContact(t, number);
      break;
    }
    case 9: {
      TzvTable* r = Register(IDTABLEORWORKORGANISATION);
      if (r == nullptr) break;
      TzvTable& t = *r;
      t.SetIndexNumber(1);
      if ((!ForceRefresh && !t.IsEmpty() && Stored(t, "Number") == number) || t.Findkey({Variant(number)}))
        FromWorkOrganisation(t);
      break;
    }
    case 14: {
      TzvTable* r = Register(IDTABLEEMPARTICIPANTS);
      int32_t id = 0;
      if (r == nullptr || !RecordIdOf(number, id)) break;
      TzvTable& t = *r;
      t.SetIndexNumber(0);
      if (!t.Findkey({Variant(id)})) break;
      Set(kName, Text(t, "ParticipantName"));
      Set(kEMail, Text(t, "ParticipantEmail"));
      SetFlag(kIsactive, true);
      SetFlag(kIsBlocked, false);
      break;
    }
    case 3: {
      TzvTable* r = Register(IDTABLEGEEMPLOYEES);
      if (r == nullptr) break;
      TzvTable& t = *r;
      t.SetIndexNumber(1);
      if (t.Findkey({Variant(number)})) FromEmployee(t);
      break;
    }
    case 10: case 18: {
      TzvTable* r = Register(IDTABLEGEPERSON);
      if (r == nullptr) break;
      TzvTable& t = *r;
      t.SetIndexNumber(kind == 10 ? 1 : 3);
      if (t.Findkey({Variant(kind), Variant(number)})) FromPerson(t);
      break;
    }
    default:
      // The other kinds have no register here or none of their own (vendors, items, persons).
      break;
  }
  if (kind != 1 && kind != 11 && fFields[kCity] != nullptr) {
    TzvField* zip = fFields[kZipCode];
    const std::string code = zip ? zip->AsString() : "";
    Set(kCity, BOff(code).empty() ? std::string() : PostCodeName(GetDefaultDatabase(fHost), code));
  }
}

bool TCRMPerson::FindCustomer(TzvTable& t, const std::string& number) {
  t.SetIndexNumber(1);
  const bool positioned = !ForceRefresh && !t.IsEmpty() &&
                          StringMin(Stored(t, "Number"), Rjust(_BOff(number), kNumberWidth)) == 0;
  return positioned || t.Findkey({Variant(number)});
}

void TCRMPerson::ReadBeneficiary(const std::string& number) {
  TzvTable* customers = Register(IDTABLEARCUSTOMERS);
  if (customers == nullptr || !FindCustomer(*customers, number)) return;
  TCrmItem item;
  CustomerToItem(*customers, item);
  AssignItem(item, false);
}

void TCRMPerson::CachedRead(int32_t kind, const std::string& number, const std::string& spouseNumber) {
  TzvTable* table = Register(kind == 11 ? IDTABLEORMEMBER : IDTABLEARCUSTOMERS);
  TzvDatabaseCache& cache = GetDefaultDatabase(fHost).DatabaseCache();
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
  bool found = false;
  if (table != nullptr) {
    table->SetIndexNumber(1);
    found = table->Findkey({Variant(number)});
  }
  if (table != nullptr && CreateIfNotExist) found = CreateCustomer(*table, number, found);
  if (found) {
    TzvTable& t = *table;
    CustomerToItem(t, *item);
    if (kind == 11 && DoMemberExtra) ReadMembership(number, *item);
    const int32_t recType = t.FieldByNameZv("RecType")->AsInteger();
    if (!BOff(spouseNumber).empty() && (recType == kRecTypeCustomerAndMember || recType == kRecTypeMember)) {
      t.SetIndexNumber(1);
      t.Findkey({Variant(spouseNumber)});
      item->ISATNumber = Text(t, "ISATNumber");
    }
    TzvField* attributes = fFields[kAttributes];
    TzvField* lookups = fFields[kAttributesLookup];
    if ((attributes != nullptr && attributes->Active()) || (lookups != nullptr && lookups->Active()))
      ReadAttributes(kind, number, *item);
  } else {
    FromNationalRegister(number, *item);
  }
  item->City = BOff(item->ZipCode).empty() ? std::string()
                                            : PostCodeName(GetDefaultDatabase(fHost), item->ZipCode);
  AssignItem(cache.PutCRMCache(kind, number, std::move(item)), true);
}

bool TCRMPerson::CreateCustomer(TzvTable& t, const std::string& number, bool found) {
  const std::string justified = Rjust(_BOff(number), kNumberWidth);
  if (found) {
    TzvField* recType = t.FieldByNameZv("RecType");
    if (recType->AsInteger() == kRecTypeMember) {
      t.Edit();
      recType->SetAsInteger(kRecTypeCustomerAndMember);
      t.Post();
    }
    return true;
  }
  TCRMCreateCustomerFromNation create = gCreateCustomerFromNation.load();
  if (create == nullptr) return false;
  create(GetDefaultDatabase(fHost), number, 0);
  t.SetIndexNumber(1);
  if (!t.IsEmpty() && StringMin(Stored(t, "Number"), justified) == 0) return true;
  return t.Findkey({Variant(number)});
}

void TCRMPerson::ReadMembership(const std::string& number, TCrmItem& item) {
  TzvDefaultDatabase& db = GetDefaultDatabase(fHost);
  // The member register's workplace columns, filled for the record it stands on (the customer
  // file's own class has none).
  if (TzvTable* members = Register(IDTABLEORMEMBER)) {
    if (TzvField* f = members->FieldByNameZv("V_Number")) item.MemberWorkPlaceNumber = _BOff(f->AsString());
    if (TzvField* f = members->FieldByNameZv("V_Name")) item.MemberWorkPlaceName = f->AsString();
  }
  if (TzvField* groups = fFields[kMemberGroups]; groups != nullptr && groups->Active()) {
    std::vector<std::string> list;
    OrMembershipSubGroupsFromSetup(db, number, list, false, ORSubgroupsFromGroupInMember(db, 1));
    for (const std::string& g : list) item.MemberGroups += (item.MemberGroups.empty() ? "" : ", ") + g;
  }
  // The membership periods: the last non-empty membership number is the member's.
  TzvTable* periods = Register(IDTABLEORMEMBERSHIP);
  if (periods == nullptr) return;
  TzvTable& m = *periods;
  m.SetIndexNumber(1);
  m.FindNearest({Variant(number)}, true);
  const std::string member = Rjust(_BOff(number), kNumberWidth);
  double start = 0;
  for (; !m.Eof() && StringMin(Stored(m, "Member"), member) == 0; m.Next()) {
    const std::string membershipNumber = Stored(m, "MembershipNumber");
    if (!BOff(membershipNumber).empty()) item.MembershipNumberLooup = _BOff(membershipNumber);
    const int32_t type = m.FieldByNameZv("MembershipType")->AsInteger();
    const double from = m.FieldByNameZv("DateFrom")->AsDateTime();
    bool counted = from != 0;
    for (int32_t uncounted : kUncountedMembershipTypes) counted = counted && type != uncounted;
    if (counted && (start == 0 || from < start)) start = from;
  }
  item.MemberStart = start;
}

void TCRMPerson::ReadAttributes(int32_t kind, const std::string& number, TCrmItem& item) {
  TzvTable* linkTable = Register(IDTABLECRMATTRIBUTELINK);
  TzvTable* headTable = Register(IDTABLECRMATTRIBUTEHEAD);
  TzvTable* lineTable = Register(IDTABLECRMATTRIBUTELINE);
  if (linkTable == nullptr || headTable == nullptr || lineTable == nullptr) return;
  TzvTable& links = *linkTable;
  TzvTable& heads = *headTable;
  TzvTable& lines = *lineTable;
  TzvDefaultDatabase& db = GetDefaultDatabase(fHost);
  TzvField* lookupColumn = fFields[kAttributesLookup];
  const bool withLookups = lookupColumn != nullptr && lookupColumn->Active();
  links.SetIndexNumber(3);
  heads.SetIndexNumber(0);
  lines.SetIndexNumber(6);
  links.FindNearest({Variant(kind), Variant(number)}, true);
  std::string text, lookupText, attribute;
  int32_t lastHead = 0;
  for (; !links.Eof() && links.FieldByNameZv("CRMLinkType")->AsInteger() == kind &&
         _StringMin_(Stored(links, "CRMNumber"), number) == 0;
       links.Next()) {
    const int32_t headId = links.FieldByNameZv("HeadId")->AsInteger();
    if (headId != lastHead) {
      if (!heads.Findkey({Variant(headId)}))
        throw Exception(zvFormatString("Finn ekki eiginleika með auðkenni %s", {std::to_string(headId)}, 3021934));
      attribute = Stored(heads, "Attribute");
      if (!text.empty()) text += "] ";
      text += "[" + attribute + ":";
      lastHead = headId;
    } else {
      if (!text.empty()) text += ", ";
      if (!lookupText.empty()) lookupText += ", ";
    }
    if (!lines.Findkey({Variant(headId), Variant(links.FieldByNameZv("LineId")->AsInteger())})) continue;
    static constexpr const char* kValueColumns[] = {"ValueString", "ValueLongInt", "ValueDouble", "ValueDate"};
    const int32_t inputType = heads.FieldByNameZv("AttributeTypeInput")->AsInteger();
    const std::string value = inputType >= 0 && inputType <= 3 ? Stored(lines, kValueColumns[inputType]) : std::string();
    text += value;
    const int32_t lookupTable = lines.FieldByNameZv("LookupTable")->AsInteger();
    const std::string lookupNumber = Stored(links, "LookupNumber");
    if (!withLookups || lookupTable == 0 || BOff(lookupNumber).empty()) continue;
    TzvField* numberField = links.FieldByNameZv("LookupNumber");
    numberField->Viewid = lookupTable;
    const std::string opening = "[" + attribute + ":";
    if (lookupText.find(opening) == std::string::npos) {
      if (!lookupText.empty()) lookupText += "]";
      lookupText += " " + opening;
    }
    lookupText += "(" + value + ") " + lookupNumber + "->" +
                  LookupDescription(db, &links, numberField, lookupNumber, Variant());
  }
  if (!text.empty()) item.Attributes = text + "]";
  if (!lookupText.empty()) item.AttributesLookup = lookupText + "]";
}

void TCRMPerson::AssignItem(const TCrmItem& item, bool whole) {
  fRecordID = item.RecordID;
  Set(kName, item.Name);
  Set(kGender, item.Gender);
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
  if (!whole) return;
  if (DoMemberExtra) {
    Set(kMemberGroups, item.MemberGroups);
    Set(kMembershipNumberLooup, item.MembershipNumberLooup);
    Set(kMemberWorkPlaceNumber, item.MemberWorkPlaceNumber);
    Set(kMemberWorkPlaceName, item.MemberWorkPlaceName);
    // Kept in the item, so a row served from the cache shows it too instead of the row before's.
    if (TzvField* f = fFields[kMemberStart]) {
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
  if (!NationNumberExists(db, _BOff(number), false)) {
    item.Name = zvFormatString("Finnst ekki í þjóðskrá", {}, 3024427);
    item.Gender = kNoGender;
    return;
  }
  TzvTable& n = db.SharedTable(IDTABLENATION);
  item.Name = Text(n, "Name");
  item.Gender = kGenderNotExists;
  item.Address1 = Text(n, "Address");
  item.Address2 = Text(n, "Street") + " " + Text(n, "House") + " " + Text(n, "Floor");
  item.ZipCode = Text(n, "Zipcode");
  item.SSNumber = Text(n, "PersIdNumber");
  item.Dead = StringMin(BOff(Stored(n, "CurrentState")), "LÉST") == 0;
}

void TCRMPerson::FromProspect(TzvTable& p) {
  fRecordID = p.FieldByNameZv("RecordId")->AsInteger();
  Set(kName, Text(p, "FullName"));
  Set(kGender, p.FieldByNameZv("Gender")->AsInteger());
  for (auto [column, field] : {std::pair{kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kEMail, "Email"}, {kUrl, "URL"},
                               {kSSNumber, "SSNumber"}, {kPhone, "HomePhone"},
                               {kPhoneMobile, "MobilePhone"}, {kPhone2, "WorkPhone"},
                               {kGroup, "Group"}, {kBankCode, "BankCode"},
                               {kBankAccGroup, "BankAccGroup"}, {kBankAccount, "BankAccountNumber"},
                               {kTag, "Tag"}})
    Set(column, Text(p, field));
  Set(kPhoneMobile2, std::string());
  SetFlag(kIsactive, true);
  SetFlag(kIsBlocked, false);
  const std::string ssNumber = Stored(p, "SSNumber");
  const std::string owner = Stored(p, "BankAccountIdNumber");
  Set(kBankAccIdNumber, owner != ssNumber ? owner : std::string());
  Set(kCountry, Stored(p, "CountryCode"));
  Set(kOriginCountry, Stored(p, "CountyCode"));
  SetBirthData(ssNumber);
}

void TCRMPerson::FromEmployee(TzvTable& e) {
  fRecordID = e.FieldByNameZv("RecordId")->AsInteger();
  Set(kName, Text(e, "Name"));
  Set(kGender, e.FieldByNameZv("Gender")->AsInteger());
  for (auto [column, field] : {std::pair{kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kZipCode, "ZipCode"}, {kEMail, "Email"},
                               {kUrl, "URL"}, {kSSNumber, "SSNumber"}, {kPhone, "Phone"},
                               {kPhoneMobile, "PhoneMobile"}, {kPhone2, "PhoneLocal"},
                               {kGroup, "Group"}, {kBankCode, "BankCode"},
                               {kBankAccGroup, "BankAccGroup"}, {kBankAccount, "BankAccount"},
                               {kTag, "Tag"}})
    Set(column, Text(e, field));
  const bool active = e.FieldByNameZv("Status")->AsInteger() == 0;
  SetFlag(kIsactive, active);
  SetFlag(kIsBlocked, !active);
  const std::string ssNumber = Stored(e, "SSNumber");
  const std::string owner = Stored(e, "BankAccOwnerSSnumer");
  Set(kBankAccIdNumber, owner != ssNumber ? owner : std::string());
  Set(kCountry, Stored(e, "CountryCode"));
  Set(kOriginCountry, Stored(e, "CountyCode"));
  SetBirthData(ssNumber);
}

void TCRMPerson::FromPerson(TzvTable& p) {
  fRecordID = p.FieldByNameZv("RecordId")->AsInteger();
  Set(kName, Text(p, "FullName"));
  Set(kGender, p.FieldByNameZv("Gender")->AsInteger());
  for (auto [column, field] : {std::pair{kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kSSNumber, "SSNumber"}, {kPhone, "Phone1"},
                               {kPhoneMobile, "MobilePhone1"}, {kPhone2, "Phone2"},
                               {kPhoneMobile2, "MobilePhone2"}, {kGroup, "Group"},
                               {kEMail, "Email"}, {kUrl, "URL"}, {kBankCode, "BankCode"},
                               {kBankAccGroup, "BankAccGroup"}, {kBankAccount, "BankAccount"},
                               {kTag, "Tag"}})
    Set(column, Text(p, field));
  const bool inactive = p.FieldByNameZv("Inactive")->AsBoolean();
  SetFlag(kIsactive, !inactive);
  SetFlag(kIsBlocked, inactive);
  const std::string ssNumber = Stored(p, "SSNumber");
  const std::string owner = Stored(p, "BankAccountIdNumber");
  Set(kBankAccIdNumber, owner != ssNumber ? owner : std::string());
  Set(kCountry, Stored(p, "CountryCode"));
  Set(kOriginCountry, Stored(p, "OriginCountryCode"));
  SetBirthData(ssNumber);
}

void TCRMPerson::FromSupporter(TzvTable& p) {
  fRecordID = p.FieldByNameZv("RecordId")->AsInteger();
  Set(kName, DisplayName("", Stored(p, "FirstName"), Stored(p, "MiddleName"), Stored(p, "SurName"), _ndSurNameOrder));
  Set(kGender, p.FieldByNameZv("Gender")->AsInteger());
  for (auto [column, field] : {std::pair{kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kEMail, "Email"}, {kUrl, "URL"},
                               {kPhone, "HomePhone"}, {kPhoneMobile, "MobilePhone"},
                               {kPhone2, "WorkPhone"}, {kGroup, "Group"}, {kBankCode, "BankCode"},
                               {kBankAccGroup, "BankAccGroup"}, {kBankAccount, "BankAccountNumber"},
                               {kTag, "Tag"}})
    Set(column, Text(p, field));
  Set(kPhoneMobile2, std::string());
  const bool active = p.FieldByNameZv("IsActive")->AsBoolean();
  SetFlag(kIsactive, active);
  SetFlag(kIsBlocked, !active);
  // A supporter shows its bank owner's id even when it is the supporter's own.
  Set(kBankAccIdNumber, Stored(p, "BankAccountIdNumber"));
  Set(kCountry, Stored(p, "CountryCode"));
  Set(kOriginCountry, Stored(p, "CountryCode"));
  // Supporters keep a birth date, not an identity number: no age.
  const uint32_t birth = p.FieldByNameZv("BirthDate")->AsDate();
  if (birth != 0 && PervasiveDateToDate(birth) != 0) {
    Set(kBirthDayYear, static_cast<int32_t>(DateYear(birth)));
    Set(kBirthDay, std::to_string(DateDay(birth)) + ". " + LowerMonthName(DateMonth(birth)));
  }
}

void TCRMPerson::FromWorkplace(TzvTable& w) {
  fRecordID = w.FieldByNameZv("RecordId")->AsInteger();
  Set(kGender, kGenderCompany);
  for (auto [column, field] : {std::pair{kName, "Name"}, {kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kSSNumber, "SSNumber"}, {kPhone, "Phone"},
                               {kPhoneMobile, "PhoneMobile"}, {kPhone2, "PhoneLocal"},
                               {kEMail, "Email"}, {kUrl, "URL"}})
    Set(column, Text(w, field));
  Set(kPhoneMobile2, std::string());
  SetFlag(kIsactive, true);
  SetFlag(kIsBlocked, false);
  Set(kCountry, Stored(w, "CountryCode"));
  Set(kOriginCountry, Stored(w, "CountryCode"));
}

void TCRMPerson::FromWorkOrganisation(TzvTable& o) {
  fRecordID = o.FieldByNameZv("RecordId")->AsInteger();
  Set(kGender, kGenderCompany);
  for (auto [column, field] : {std::pair{kName, "Name"}, {kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kSSNumber, "SSNumber"}, {kPhone, "Phone1"},
                               {kPhone2, "Phone2"}, {kEMail, "Email"}})
    Set(column, Text(o, field));
  Set(kCountry, Stored(o, "CountryCode"));
  Set(kOriginCountry, Stored(o, "CountryCode"));
  SetFlag(kIsactive, true);
  SetFlag(kIsBlocked, false);
}

void TCRMPerson::FromContact(TzvTable& c, const std::string& number) {
  fRecordID = c.FieldByNameZv("RecordId")->AsInteger();
  for (auto [column, field] : {std::pair{kName, "Name"}, {kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kZipCode, "ZipCode"}, {kPhone, "Phone"},
                               {kPhoneMobile, "PhoneMobile"}, {kPhone2, "PhoneLocal"},
                               {kPhoneMobile2, "Fax"}, {kEMail, "Email"}, {kUrl, "URL"}})
    Set(column, Text(c, field));
  // A contact without an identity number of its own shows the link number when that is one.
  std::string ssNumber = Text(c, "SSNumber");
  if (BOff(ssNumber).empty() && LegalPersonalIdNumber(number)) {
    const std::string digits = BOff(number);
    ssNumber = digits.substr(0, 6) + "-" + digits.substr(6, 4);
  }
  Set(kSSNumber, ssNumber);
  SetFlag(kIsactive, true);
  SetFlag(kIsBlocked, false);
  Set(kCountry, Stored(c, "CountryCode"));
  Set(kOriginCountry, Stored(c, "CountryCode"));
}

}  // namespace zv
