/*
 * Turns a member number, with an optional company and workplace, into the texts of seventeen
 * lookup columns on a host table. The host first adds the columns, then binds them once it is
 * open, and then asks for a fill per row. A fill looks in the database's cache and, on a miss,
 * picks one career and gathers its company, workplace and job title into one tab-separated text.
 * That text is split again and written to the fields by position, so the building and the filling
 * side must agree on one item order.
 */
#include "tables/or/member_workplace.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/separated_items.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/public_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/or_member_tables.h"

namespace zv {

namespace {

struct FieldDecl {
  const char* Name;
  const char* Label;
  int32_t TextNumber;
  TFieldType Type;
  int Size;
};

// In the order the fields are added.
enum Slot {
  // These values index both kFields and fFields, since DoCreateFields binds entry i to the name in
  // kFields[i]. A new column needs the same position here and in kFields, and a place in both
  // order tables below.
  kCustomer, kCustomerActive, kCustomerName, kNumber, kName, kDescription, kAddress1, kAddress2,
  kAddress3, kAddress4, kZipCode, kCity, kHourlyJob, kJobTitleCode, kJobTitle, kGroupTag,
  kWorkplaceGroup
};
constexpr FieldDecl kFields[TMemberWorkplace::kFieldCount] = {
    {"V_Customer", "Vst.-Fyrirtæki", 3024134, ftString, 13},
    {"V_CustomerActive", "Vst.-Fyrirtæki virkt", 3024135, ftBoolean, 1},
    {"V_CustomerName", "Vst.-Fyrirt.Nafn", 3024136, ftString, 31},
    {"V_Number", "Vst.-Vinnustaður", 3024137, ftString, 13},
    {"V_Name", "Vst.-Heiti", 3024138, ftString, 31},
    {"V_Description", "Vst.-Lýsing", 3024139, ftString, 31},
    {"V_Address1", "Vst.-Heimilisfang1", 3028658, ftString, 31},
    {"V_Address2", "Vst.-Heimilisfang2", 3028659, ftString, 31},
    {"V_Address3", "Vst.-Heimilisfang3", 3028660, ftString, 31},
    {"V_Address4", "Vst.-Heimilisfang4", 3028661, ftString, 31},
    {"V_ZipCode", "Vst.-Póstnúmer", 3028662, ftString, 11},
    {"V_City", "Vst.-Staður", 3028663, ftString, 31},
    {"V_HourlyJob", "Vst.-Tímavinna", 3024432, ftBoolean, 1},
    {"V_JobTitleCode", "Vst.-Starfsheiti", 3024433, ftString, 9},
    {"V_JobTitle", "Vst.-Starfslýsing", 3024434, ftString, 31},
    {"V_GroupTag", "Kjarasamningur", 3038167, ftString, 7},
    {"V_WorkplaceGroup", "Vst.-Flokkur", 3042582, ftString, 7},
};

// The order of the cached text's items, which is also the order they are written in.
constexpr Slot kTextOrder[TMemberWorkplace::kFieldCount] = {
    kCustomer, kCustomerName, kCustomerActive, kNumber, kName, kDescription, kHourlyJob,
    kJobTitleCode, kJobTitle, kAddress1, kAddress2, kAddress3, kAddress4, kZipCode, kCity,
    kGroupTag, kWorkplaceGroup};

// The order GetFields answers in.
constexpr Slot kIndexOrder[TMemberWorkplace::kFieldCount] = {
    kCustomer, kCustomerActive, kCustomerName, kNumber, kDescription, kName, kHourlyJob,
    kJobTitleCode, kJobTitle, kAddress1, kAddress2, kAddress3, kAddress4, kZipCode, kCity,
    kGroupTag, kWorkplaceGroup};

std::string Stored(TzvTable& table, const char* field) { return table.FieldByNameZv(field)->AsString(); }

// The career taken for the columns.
struct Career {
  std::string Company, Workplace, Description, JobTitleCode;
  bool HourlyJob = false;
};

// Copies the values out of the current record, so the career stays as it was when the walk in
// BuildText moves the table on.
Career CareerOf(TzvTable& c) {
  return {Stored(c, "Company"), Stored(c, "Workplace"), Stored(c, "Description"), Stored(c, "JobTitleCode"),
          c.FieldByNameZv("HourlyJob")->AsBoolean()};
}

}  // namespace

// The number is stripped and padded to the member width, so a padded and an unpadded spelling of
// one member share an entry. Company and workplace go in as given; an empty one still takes its
// place between the tabs.
std::string TMemberWorkplace::CacheKey(const std::string& linkNumber, const std::string& company,
                                       const std::string& workplace) {
  std::string key = JoinEscapedItems({Rjust(_BOff(linkNumber), kORMemberNumberWidth), company, workplace}, '\t');
  key.pop_back();  // the key ends with the workplace, not a tab
  return key;
}

TMemberWorkplace::TMemberWorkplace(TzvTable& host) : fHost(host) {}

// Defined here, where TzvTable is a complete type: the header only declares it, and the unique_ptr
// members need the full class to delete their tables.
TMemberWorkplace::~TMemberWorkplace() = default;

void TMemberWorkplace::DoCreateCalcFields() {
  for (const FieldDecl& f : kFields)
    fHost.AddLookupField(f.Name, zvFormatString(f.Label, {}, f.TextNumber), f.Type, f.Size, nullptr, false, 0, 0);
}

// Fields are found by name, so the host may hold others before or between them. The pointers are
// kept for later fills, which makes this a step that must come before the first DoOnLookupfields.
void TMemberWorkplace::DoCreateFields() {
  for (int i = 0; i < kFieldCount; ++i) {
    TzvField* f = fHost.FieldByNameZv(kFields[i].Name);
    if (f == nullptr) FieldNotFoundError(kFields[i].Name);
    fFields[static_cast<size_t>(i)] = f;
  }
  fFields[kCustomer]->StringRJust = true;
  fFields[kNumber]->StringRJust = true;
}

// Before DoCreateFields the array holds only nulls, so a call then changes the flag alone.
void TMemberWorkplace::SetActive(bool value) {
  fActive = value;
  for (TzvField* f : fFields)
    if (f != nullptr) f->SetActive(value);
}

// Index 4 answers V_Description although kFields[4] is V_Name, because the index goes through
// kIndexOrder. Callers count on that order, so it must not be replaced by the slot order.
TzvField* TMemberWorkplace::GetFields(int index) const {
  TzvField* f = index >= 0 && index < kFieldCount ? fFields[kIndexOrder[index]] : nullptr;
  if (f == nullptr) throw Exception("Invalid index TMemberWorkplace.GetFields");
  return f;
}

void TMemberWorkplace::DoOnLookupfields(const std::string& linkNumber, const std::string& company,
                                        const std::string& workplace) {
  // An unbound first field means DoCreateFields has not run, and the loop below would then write
  // through null pointers.
  if (!fActive || BOff(linkNumber).empty() || fFields[0] == nullptr) return;
  const std::string member = Rjust(_BOff(linkNumber), kORMemberNumberWidth);
  const std::string key = CacheKey(linkNumber, company, workplace);
  TzvDatabaseCache& cache = GetDefaultDatabase(fHost).DatabaseCache();
  // Company and workplace are part of the key because they decide which career is chosen: one
  // member can have several entries.
  if (!cache.HasMemberWorkplace(key)) cache.PutMemberWorkplace(key, BuildText(member, company, workplace));
  const std::string text = cache.GetMemberWorkplace(key);
  // Data-change events are held back while the columns are written, so the host does not react to
  // a row that is only half filled. The guard on the next lines releases them on every way out,
  // also when a setter throws.
  fHost.LockDatachangeEvent();
  TzvTableState unlock;
  unlock.OnExit([this] { fHost.UnLockDatachangeEvent(); });
  // The items are escaped: a tab in a description must not shift the columns after it.
  const std::vector<std::string> items = SplitEscapedItems(text, '\t');
  // A text with fewer items than columns leaves the remaining ones empty, and a boolean among them
  // false, instead of keeping the previous row's values.
  for (size_t i = 0; i < static_cast<size_t>(kFieldCount); ++i) {
    const Slot slot = kTextOrder[i];
    const std::string item = i < items.size() ? items[i] : std::string();
    TzvField* f = fFields[slot];
    if (slot == kCustomerActive || slot == kHourlyJob)
      f->SetAsBoolean(item == "1");
    else
      f->SetAsString(item);
  }
}

// Expects the member already padded, since the number goes into the index keys as it is.
std::string TMemberWorkplace::BuildText(const std::string& member, const std::string& company,
                                        const std::string& workplace) {
  TzvDatabase* database = fHost.Database();
  // Opened on the first cache miss and kept for later ones, so a host whose rows are all cached
  // opens no table here.
  if (!fCareers) {
    fCareers = std::make_unique<_TTableORMemCareer>(database);
    fCareers->Open();
  }
  TzvTable& careers = *fCareers;
  std::vector<Variant> careerKey;
  // The most specific value given picks the index, and the key lists its parts in that index's
  // order. With a workplace the company goes into the key even when it is empty.
  if (!workplace.empty()) {
    careers.SetIndexNumber(_TTableORMemCareer::kByWorkplace);
    careerKey = {Variant(workplace), Variant(company), Variant(member)};
  } else if (!company.empty()) {
    careers.SetIndexNumber(_TTableORMemCareer::kByCompany);
    careerKey = {Variant(company), Variant(member)};
  } else {
    careers.SetIndexNumber(_TTableORMemCareer::kByMember);
    careerKey = {Variant(member)};
  }
  // From the member's last career backwards: the first open one wins; a closed one only when
  // closed careers are wanted and no open one comes.
  bool taken = false;
  Career career;
  {
    TzvTableState state(careers);
    state.Range(careerKey, careerKey);
    careers.Last();
    bool closedKept = false;
    Career closed;
    // Only an empty range fails this test; the way out at the range's start is the Bof check after
    // Prior.
    while (!careers.IsEmpty()) {
      if (careers.FieldByNameZv("DateTo")->AsDate() == 0) {
        career = CareerOf(careers);
        taken = true;
        break;
      }
      // The flag makes a closed career a fallback. The first one met on the way back is the last
      // in key order, and later ones do not replace it. With careers closed in 2015 and 2019, in
      // that key order, the 2019 one is kept; without the flag the member shows as having no
      // career.
      if (fIgnoreClosedRecords && !closedKept) {
        closed = CareerOf(careers);
        closedKept = true;
      }
      careers.Prior();
      if (careers.Bof()) break;
    }
    if (!taken && closedKept) {
      career = std::move(closed);
      taken = true;
    }
  }

  std::array<std::string, kFieldCount> items{};
  if (!taken) {
    // Positions follow kTextOrder: 2 is V_CustomerActive and 6 is V_HourlyJob. Both get an
    // explicit digit because the filling side reads anything but "1" as false.
    items[2] = "1";
    items[6] = "0";
  } else {
    TzvDefaultDatabase& db = GetDefaultDatabase(fHost);
    if (!fCustomers) {
      fCustomers = std::make_unique<_TTableARCustomer>(database);
      fCustomers->Open();
    }
    if (!fWorkplaces) {
      fWorkplaces = std::make_unique<_TTableARWorkPlace>(database);
      fWorkplaces->Open();
    }
    TzvTable& customers = *fCustomers;
    customers.SetIndexNumber(_TTableARCustomer::kByNumber);
    const bool companyFound = customers.Findkey({Variant(career.Company)});
    const std::string companyName = companyFound ? Stored(customers, "Name") : std::string();
    // A workplace or company not found gives empty address and group items, never the values
    // of whatever record the table stood on before.
    // The workplace of the number (the career's workplace, else its company's number): the
    // employer's own first, since two employers may number a workplace alike; else any of that
    // number, as for a career whose employer is not in the register.
    TzvTable& places = *fWorkplaces;
    // A career at company 500 without a workplace looks for workplace 500 of company 500, then for
    // any workplace numbered 500. The V_Number column still shows the career's own empty
    // workplace.
    const std::string number = BOff(career.Workplace).empty() ? career.Company : career.Workplace;
    places.SetIndexNumber(_TTableARWorkPlace::kByCustomerNumber);
    bool placeFound = places.Findkey({Variant(career.Company), Variant(number)});
    if (!placeFound) {
      places.SetIndexNumber(_TTableARWorkPlace::kByNumber);
      placeFound = places.Findkey({Variant(number)});
    }
    auto place = [&](const char* field) { return placeFound ? Stored(places, field) : std::string(); };
    // The order must be that of kTextOrder, for the items carry no names. A company not found
    // counts as inactive, and a workplace not found shows the company's name in V_Name.
    items = {career.Company,
             companyName,
             companyFound && !customers.FieldByNameZv("Blocked")->AsBoolean() ? "1" : "0",
             career.Workplace,
             placeFound ? Stored(places, "Name") : companyName,
             career.Description,
             career.HourlyJob ? "1" : "0",
             career.JobTitleCode,
             BOff(career.JobTitleCode).empty() ? std::string() : IStarf95Name(db, career.JobTitleCode),
             place("Address1"),
             place("Address2"),
             place("Address3"),
             place("Address4"),
             place("ZipCode"),
             placeFound && !BOff(place("ZipCode")).empty() ? PostCodeName(db, place("ZipCode")) : std::string(),
             companyFound ? Stored(customers, "GroupTag") : std::string(),
             place("Group")};
  }
  // Each item is escaped and closed by a tab, the form SplitEscapedItems undoes in
  // DoOnLookupfields.
  return JoinEscapedItems(std::vector<std::string>(items.begin(), items.end()), '\t');
}

}  // namespace zv
