#include "tables/ge/crm_person.h"

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/public_lookups.h"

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
constexpr int kNumberWidth = 12;

// The register each link kind reads and the table id the lookup reports; 0: the kind keeps the
// table id of the lookup before.
struct KindRegister {
  int32_t Kind;
  int32_t TableId;
};
constexpr KindRegister kKindTables[] = {
    {kKindAll, IDTABLEGEPERSON}, {0, IDTABLECRMPROSPECTS}, {1, IDTABLEARCUSTOMERS},
    {2, IDTABLEDOSUPPORTERS}, {3, IDTABLEGEEMPLOYEES}, {4, IDTABLEAPVENDORS},
    {5, IDTABLEARWORKPLACE}, {6, IDTABLEGEPERSON}, {7, IDTABLEGRBENEFICIARY},
    {9, IDTABLEORWORKORGANISATION}, {11, IDTABLEORMEMBER}, {12, IDTABLEINITEMS},
    {17, IDTABLEARCONTACTS}, {18, IDTABLEGEPERSON}, {20, IDTABLEGEPERSON},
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

}  // namespace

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
  if (tableClass == nullptr) return nullptr;
  for (auto& [id, table] : fRegisters) {
    if (table) continue;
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
  const int64_t birthday = BirthdayFromIdNumber(ssNumber);
  if (birthday <= 0) return;
  const uint32_t date = static_cast<uint32_t>(birthday);
  // A number that passes its check yet names no calendar day (31 February) has no birthday: every
  // register answers age 0 rather than a date that does not exist.
  if (PervasiveDateToDate(date) == 0) {
    Set(kAAge, 0);
    return;
  }
  Set(kBirthDayYear, DateYear(date));
  Set(kAAge, YearAge(PervasiveDateToDate(date)));
  Set(kBirthDay, std::to_string(DateDay(date)) + ". " + LowerMonthName(DateMonth(date)));
}

void TCRMPerson::DoOnLookupfields(int32_t kind, const std::string& number,
                                  const std::string& spouseNumber) {
  (void)spouseNumber;  // the employer of a member: its ISAT rule needs the membership registers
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
  try {
    Set(kCRMLinkType, static_cast<int32_t>(static_cast<uint8_t>(kind)));
    Set(kCRMLinkNumber, number);
    for (const KindRegister& k : kKindTables)
      if (k.Kind == kind) fTableID = k.TableId;
    switch (kind) {
      case 1: case 7: case 11:
        // Beneficiaries are customers; members have a file of their own.
        if (!ReadCustomer(kind == 11 ? IDTABLEORMEMBER : IDTABLEARCUSTOMERS, number, kind == 7) && kind != 7)
          FromNationalRegister(number);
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
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

bool TCRMPerson::ReadCustomer(int32_t tableId, const std::string& number, bool beneficiary) {
  TzvTable* registerTable = Register(tableId);
  if (registerTable == nullptr) return false;
  TzvTable& t = *registerTable;
  t.SetIndexNumber(1);
  const bool positioned = !ForceRefresh && !t.IsEmpty() &&
                          StringMin(Stored(t, "Number"), Rjust(_BOff(number), kNumberWidth)) == 0;
  if (!positioned && !t.Findkey({Variant(number)})) return false;
  FromCustomer(t);
  if (!beneficiary) {
    TzvField* zip = fFields[kZipCode];
    Set(kCity, zip == nullptr || BOff(zip->AsString()).empty()
                   ? std::string()
                   : PostCodeName(GetDefaultDatabase(fHost), zip->AsString()));
  }
  return true;
}

void TCRMPerson::FromCustomer(TzvTable& c) {
  fRecordID = c.FieldByNameZv("RecordId")->AsInteger();
  Set(kName, Text(c, "Name"));
  Set(kGender, c.FieldByNameZv("Gender")->AsInteger());
  for (auto [column, field] : {std::pair{kAddress1, "Address1"}, {kAddress2, "Address2"},
                               {kAddress3, "Address3"}, {kAddress4, "Address4"},
                               {kZipCode, "ZipCode"}, {kSSNumber, "SSNumber"},
                               {kISATNumber, "ISATNumber"}, {kPhone, "Phone"},
                               {kPhoneMobile, "PhoneMobile"}, {kPhone2, "PhoneLocal"},
                               {kPhoneMobile2, "Telex"}, {kGroup, "Group"}, {kEMail, "Email"},
                               {kUrl, "URL"}, {kBankCode, "BankCode"},
                               {kBankAccGroup, "BankAccGroup"}, {kBankAccount, "BankAccount"},
                               {kTag, "Tag"}, {kGroupTag, "GroupTag"}})
    Set(column, Text(c, field));
  const bool blocked = c.FieldByNameZv("Blocked")->AsBoolean();
  SetFlag(kIsactive, !blocked);
  SetFlag(kIsBlocked, blocked);
  SetFlag(kIsDisable, c.FieldByNameZv("Disabled")->AsBoolean());
  const std::string ssNumber = Stored(c, "SSNumber");
  const std::string owner = Stored(c, "BankAccountIdNumber");
  Set(kBankAccIdNumber, owner != ssNumber ? owner : std::string());
  Set(kPaymentTerm, Stored(c, "PaymentTerm"));
  Set(kPaymentMode, Stored(c, "PaymentMode"));
  SetFlag(kRetierd, c.FieldByNameZv("Retierd")->AsBoolean());
  SetFlag(kDead, c.FieldByNameZv("Dead")->AsBoolean());
  Set(kCountry, Stored(c, "CountryCode"));
  Set(kOriginCountry, Stored(c, "OriginCountryCode"));
  Set(kAStatus, Stored(c, "AStatus"));
  SetBirthData(ssNumber);
}

void TCRMPerson::FromNationalRegister(const std::string& number) {
  TzvDefaultDatabase& db = GetDefaultDatabase(fHost);
  if (!NationNumberExists(db, _BOff(number), false)) {
    Set(kName, zvFormatString("Finnst ekki í þjóðskrá", {}, 3024427));
    return;
  }
  TzvTable& n = db.SharedTable(IDTABLENATION);
  Set(kName, Text(n, "Name"));
  Set(kGender, kGenderNotExists);
  Set(kAddress1, Text(n, "Address"));
  Set(kAddress2, Text(n, "Street") + " " + Text(n, "House") + " " + Text(n, "Floor"));
  Set(kZipCode, Text(n, "Zipcode"));
  Set(kSSNumber, Text(n, "PersIdNumber"));
  SetFlag(kDead, StringMin(BOff(Stored(n, "CurrentState")), "LÉST") == 0);
  TzvField* zip = fFields[kZipCode];
  Set(kCity, zip == nullptr || BOff(zip->AsString()).empty() ? std::string()
                                                               : PostCodeName(db, zip->AsString()));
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

}  // namespace zv
