/*
 * Keeps records that are read repeatedly in dictionaries belonging to one database. A booking
 * request upper-cases its code, gets a usable dictionary from Ready, and on a miss reads through a
 * port and stores a copy, so the shared table may move on afterwards. Booking-period groups
 * differ: their slots are read each time and compared with the rows the cached group was built
 * from. Person and member items are put in by callers and owned here, while booking values are
 * shared with their holders.
 */
#include "facade/database_cache.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/booking_periods.h"
#include "facade/default_database.h"
#include "facade/facade_ports.h"
#include "foundation/text_helpers.h"

namespace zv {

// Looks up with find, since indexing the map would leave a null item behind for each miss.
TCrmItem* TzvDatabaseCache::GetCRMCache(int32_t kind, const std::string& number) {
  auto it = fCRMDict.find({kind, number});
  return it != fCRMDict.end() ? it->second.get() : nullptr;
}

TCrmItem& TzvDatabaseCache::PutCRMCache(int32_t kind, const std::string& number,
                                        std::unique_ptr<TCrmItem> item) {
  // Indexing makes the entry when the key is new; assigning then frees an item already there, so
  // pointers to the old item end here. The item must not be null, as it is dereferenced for the
  // answer.
  std::unique_ptr<TCrmItem>& slot = fCRMDict[{kind, number}];
  slot = std::move(item);
  return *slot;
}

void TzvDatabaseCache::RemCRMCache(int32_t kind, const std::string& number) {
  fCRMDict.erase({kind, number});
}

TMemberCacheItem* TzvDatabaseCache::GetMemberCache(const std::string& key) {
  auto it = fMemberCacheDict.find(key);
  return it != fMemberCacheDict.end() ? it->second.get() : nullptr;
}

TMemberCacheItem& TzvDatabaseCache::PutMemberCache(const std::string& key,
                                                   std::unique_ptr<TMemberCacheItem> value) {
  // The same replace-and-free as for person items: the value must not be null, and earlier
  // pointers under this key become invalid.
  std::unique_ptr<TMemberCacheItem>& slot = fMemberCacheDict[key];
  slot = std::move(value);
  return *slot;
}

bool TzvDatabaseCache::MemberFieldActiveStatus(const std::string& fieldName) const {
  auto it = fMemberActiveStatus.find(fieldName);
  return it != fMemberActiveStatus.end() && it->second;
}

// An empty answer can also be a stored empty text; HasMemberWorkplace tells the two apart.
std::string TzvDatabaseCache::GetMemberWorkplace(const std::string& key) const {
  auto it = fMemberWorkplace.find(key);
  return it != fMemberWorkplace.end() ? it->second : std::string();
}

void TzvRecordValues::Fill(TzvTable& table) {
  // Emptied first, so that a refill keeps no field of the record copied before.
  fValues.clear();
  for (int i = 0; i < table.FieldCount(); ++i) {
    TField* f = table.Fields(i);
    // Calculated and lookup fields are left out, so asking for one by name answers an empty value.
    if (f != nullptr && !f->Calculated() && !f->Lookup()) fValues[f->FieldName()] = f->AsVariant();
  }
}

Variant TzvRecordValues::Value(const std::string& fieldName) const {
  // The name must match in case too, as the map compares plain strings.
  auto it = fValues.find(fieldName);
  return it != fValues.end() ? it->second : Variant();
}

std::string TzvRecordValues::Text(const std::string& fieldName) const { return Value(fieldName).ToString(); }
int32_t TzvRecordValues::Integer(const std::string& fieldName) const { return Value(fieldName).ToInt32(); }

TEMResourceGroupPrice& TEMResourceGroupPriceList::AddResourceGroupPrice(
    double dateFrom, double dateTo, const std::string& itemCode, const std::string& itemDescription,
    double unitPrice1, double unitPrice1WithTax, double unitPrice1Foreign, double unitPrice1ForeignWithTax) {
  // The initialiser follows the order of the struct's members, which puts each price with tax
  // before the one without, the reverse of the parameters. All four are doubles, so a swap would
  // compile unnoticed.
  auto price = std::make_unique<TEMResourceGroupPrice>(TEMResourceGroupPrice{
      dateFrom, dateTo, itemCode, itemDescription, unitPrice1WithTax, unitPrice1, unitPrice1ForeignWithTax,
      unitPrice1Foreign});
  TEMResourceGroupPrice& added = *price;
  fPriceList.push_back(std::move(price));
  // Only whole days of difference count, and prices that tie stay in the order they were added.
  std::stable_sort(fPriceList.begin(), fPriceList.end(), [](const auto& a, const auto& b) {
    return std::trunc(a->DateFrom - b->DateFrom) < 0;
  });
  return added;
}

const TEMResourceGroupPrice* TEMResourceGroupPriceList::GetResourceGroupPrice(double dateFrom, double dateTo) const {
  for (const auto& p : fPriceList)
    if (p->DateFrom == dateFrom && p->DateTo == dateTo) return p.get();
  return nullptr;
}

namespace {
// Shared by all databases of the process and atomic, so that two made at once on different threads
// still get different numbers. The first gets 1.
std::atomic<uint64_t> gLastGeneration{0};
}  // namespace

TzvDatabaseCache::TzvDatabaseCache(TzvDefaultDatabase& owner) : fOwner(owner), fGeneration(++gLastGeneration) {}

TzvDatabaseCache::~TzvDatabaseCache() {
  // The booking services go first, while the dictionaries and the other members still exist.
  fBookingServices.reset();
  CleanupAllCache();
}

template <class T>
TzvDatabaseCache::TDict<T>& TzvDatabaseCache::Ready(std::unique_ptr<TDict<T>>& dict, bool& dirty) {
  // The flag is lowered only together with a new, empty dictionary. Values handed out earlier live
  // on through their holders' shared pointers, but a reference to the old dictionary does not.
  if (!dict || dirty) {
    dict = std::make_unique<TDict<T>>();
    dirty = false;
  }
  return *dict;
}

std::shared_ptr<const EMResourceGroupValueObject> TzvDatabaseCache::GetEMResourceGroup(const std::string& groupId,
                                                                                       int32_t ownerRecId) {
  const std::string code = ISLUppercaseString(groupId);
  auto& dict = Ready(fEMResourceGroupCache, fEMResourceGroupCacheDirty);
  // Code "a1" with owner 7 is kept under "A1_7", so the same code under another owner is a
  // separate entry.
  const std::string key = code + "_" + std::to_string(ownerRecId);
  if (auto it = dict.find(key); it != dict.end()) return it->second;
  TzvTable* t = gCacheResourceGroupRow(fOwner, code, ownerRecId);
  if (t == nullptr) return nullptr;
  auto value = std::make_shared<EMResourceGroupValueObject>();
  // Copies the values at once, because the table's current record is all that the port hands over.
  value->Fill(*t);
  return dict[key] = std::move(value);
}

std::shared_ptr<const EMResourceValueObject> TzvDatabaseCache::GetEMResource(const std::string& resourceCode,
                                                                             int32_t ownerRecId) {
  const std::string code = ISLUppercaseString(resourceCode);
  auto& dict = Ready(fEMResourceCache, fEMResourceCacheDirty);
  const std::string key = code + "_" + std::to_string(ownerRecId);
  if (auto it = dict.find(key); it != dict.end()) return it->second;
  TzvTable* t = gCacheResourceRow(fOwner, code, ownerRecId);
  // Nothing is stored for a missing resource, so one added later is found by the next request.
  if (t == nullptr) return nullptr;
  auto value = std::make_shared<EMResourceValueObject>();
  value->Fill(*t);
  return dict[key] = std::move(value);
}

std::shared_ptr<const TEMResourceBookingPeriodGroup> TzvDatabaseCache::GetEMResourceBookingPeriod(
    const std::string& periodGroup) {
  const std::string code = ISLUppercaseString(periodGroup);
  auto& dict = Ready(fEMResourceBookingPeriodGroupCache, fEMResourceBookingPeriodGroupCacheDirty);
  // The group's slots are read on every request: another user's change of a slot marks no cache
  // of this database stale, so the group is rebuilt whenever its slots differ from those it was
  // built from. A group with few slots costs a short range read.
  std::optional<TzvBookingPeriodGroupRows> stored = gCacheBookingPeriodGroup(fOwner, code);
  if (!stored) return nullptr;
  // Reuse needs all three to hold: the group is still in the dictionary, its description is the
  // same and its rows are equal. The rows alone prove nothing, as they stay behind when the
  // dictionary is emptied.
  if (auto it = dict.find(code); it != dict.end() && it->second->Description == stored->Description) {
    auto built = fEMResourceBookingPeriodGroupRows.find(code);
    if (built != fEMResourceBookingPeriodGroupRows.end() && built->second == stored->Slots) return it->second;
  }
  auto group = std::make_shared<TEMResourceBookingPeriodGroup>(stored->Group, stored->Description);
  // Rows with the same two dates share one period. Of rows that also repeat both times the first
  // is kept, so ratios 0.5 and 0.25 for one slot count as 0.5, not 0.75.
  for (const TzvBookingPeriodSlotRow& slot : stored->Slots) {
    TEMResourceBookingPeriod* period = group->GetResourceBookingPeriod(slot.ValidDateFrom, slot.ValidDateTo);
    if (period == nullptr) period = &group->AddResourceBookingPeriod(slot.ValidDateFrom, slot.ValidDateTo);
    if (period->GetTimeSlot(slot.TimeFrom, slot.TimeTo) == nullptr)
      period->AddTimeSlot(slot.TimeFrom, slot.TimeTo, slot.PeriodRatio, slot.TimeFromCalcMapping,
                          slot.TimeToCalcMapping);
  }
  // Moves the rows away, so it has to come after the loop that reads them.
  fEMResourceBookingPeriodGroupRows[code] = std::move(stored->Slots);
  // The old group is replaced and not altered, so a holder in the middle of a calculation keeps a
  // consistent one.
  return dict[code] = std::move(group);
}

std::shared_ptr<const TEMResourceGroupPriceList> TzvDatabaseCache::GetEMResourceGroupPriceList(
    int32_t ownerRecId, const std::string& groupId) {
  const std::string code = ISLUppercaseString(groupId);
  auto& dict = Ready(fEMResourceGroupPriceListCache, fEMResourceGroupPriceListCacheDirty);
  // Owner first here, as in "7_A1", the same text the list's GetKeyString answers.
  const std::string key = std::to_string(ownerRecId) + "_" + code;
  if (auto it = dict.find(key); it != dict.end()) return it->second;
  TzvTable* t = gCacheResourceGroupRow(fOwner, code, ownerRecId);
  if (t == nullptr) return nullptr;
  // The description is copied when the list is made and stays as it was until the dictionary is
  // rebuilt.
  return dict[key] = std::make_shared<TEMResourceGroupPriceList>(ownerRecId, code,
                                                                 t->FieldByNameZv("Description")->AsString());
}

// The recorded active states of member columns are kept as well, and the dirty flags are left as
// they stand.
void TzvDatabaseCache::CleanupAllCache() {
  CleanCacheForResourceBookingPeriodGroup();
  CleanCacheForResourceGroupPriceList();
  CleanCacheForResourceGroup();
  CleanCacheForResource();
  CleanMemberCache();
  ClearCacheForMemberWorkplace();
}

bool GetResourceBookingCalculatedPeriod(TzvDefaultDatabase& db, const std::string& periodGroup,
                                        double dateTimeFrom, double dateTimeTo, double& numberOfDays) {
  // Checked before the group is looked up, because without a group nothing else would stop a
  // negative count.
  RefuseBackwardsBookingSpan(dateTimeFrom, dateTimeTo);
  const std::shared_ptr<const TEMResourceBookingPeriodGroup> group =
      db.DatabaseCache().GetEMResourceBookingPeriod(periodGroup);
  // Without a group, 10.25 to 12.75 counts 2.5 days and the answer is false.
  numberOfDays = group ? group->GetNumberOfDays(dateTimeFrom, dateTimeTo) : dateTimeTo - dateTimeFrom;
  return group != nullptr;
}

}  // namespace zv
