// The database's memory of what grids read again and again while they are drawn: the resource
// groups, resources, booking-period groups and resource-group price lists of the bookings, the
// person records that the person columns show for customers and members, the calculated values of
// members and the workplace columns of members, so that a list whose rows name the same few
// records reads each of them once. The booking records belong to modules ranked above the core
// and are read through the ports below.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dataset/variant.h"
#include "facade/facade_ports.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class TEMResourceBookingPeriodGroup;

// A record's values by field name, copied from a table's current record (the value-object form of
// a resource group or resource).
class TzvRecordValues {
public:
  void Fill(TzvTable& table);
  // The value of the field; an unknown name answers an empty value.
  Variant Value(const std::string& fieldName) const;
  std::string Text(const std::string& fieldName) const;
  int32_t Integer(const std::string& fieldName) const;

private:
  std::map<std::string, Variant> fValues;
};
using EMResourceGroupValueObject = TzvRecordValues;
using EMResourceValueObject = TzvRecordValues;

// One dated price of a resource group.
struct TEMResourceGroupPrice {
  double DateFrom = 0, DateTo = 0;
  std::string ItemCode, ItemDescription;
  double UnitPrice1WithTax = 0, UnitPrice1 = 0, UnitPrice1ForeignWithTax = 0, UnitPrice1Foreign = 0;
};

// The prices of a resource group, kept in the order of their first days. Nothing loads prices into
// it yet: the cache hands it out empty.
class TEMResourceGroupPriceList {
public:
  TEMResourceGroupPriceList(int32_t ownerRecId, std::string groupId, std::string description)
      : ResourceGroupOwnerRecID(ownerRecId), ResourceGroup(std::move(groupId)),
        ResourceGroupDescription(std::move(description)) {}
  // Adds a price and sorts the list again by its first day (whole days); answers the price added.
  TEMResourceGroupPrice& AddResourceGroupPrice(double dateFrom, double dateTo, const std::string& itemCode,
                                               const std::string& itemDescription, double unitPrice1,
                                               double unitPrice1WithTax, double unitPrice1Foreign,
                                               double unitPrice1ForeignWithTax);
  // The first price whose two dates equal the two exactly; null when none.
  const TEMResourceGroupPrice* GetResourceGroupPrice(double dateFrom, double dateTo) const;
  // The owner's record id, "_", the group code.
  std::string GetKeyString() const { return std::to_string(ResourceGroupOwnerRecID) + "_" + ResourceGroup; }
  const std::vector<std::unique_ptr<TEMResourceGroupPrice>>& PriceList() const { return fPriceList; }

  const int32_t ResourceGroupOwnerRecID;
  const std::string ResourceGroup, ResourceGroupDescription;

private:
  std::vector<std::unique_ptr<TEMResourceGroupPrice>> fPriceList;
};

// One person's column values as the person view shows them, filled once and reused. A new item
// has empty texts, zero numbers and false flags.
struct TCrmItem {
  int32_t RecordID = 0;
  std::string Name;
  int32_t Gender = 0;
  std::string Address1, Address2, Address3, Address4, ZipCode, SSNumber, ISATNumber;
  std::string Phone, PhoneMobile, Phone2, PhoneMobile2;
  bool Isactive = false, IsBlocked = false, IsDisable = false;
  std::string Group, Email, Url, BankCode, BankAccGroup, BankAccount, BankAccIdNumber;
  std::string Tag, GroupTag, PaymentTerm, PaymentMode;
  bool Retierd = false, Dead = false;
  std::string Country, OriginCountry, AStatus;
  int32_t AAge = 0, BirthDayYear = 0;
  std::string BirthDay;
  std::string MemberGroups, MembershipNumberLooup, MemberWorkPlaceNumber, MemberWorkPlaceName;
  std::string MemberWorkPlaceCompanyNumber, MemberWorkPlaceCompanyName, MembershipCompanyGroupValues,
      JobTitleGroupValues;
  // The member's first counted membership day (a date-time, 0 for none); kept with the rest so
  // that a row served from the cache shows it as the first row did.
  double MemberStart = 0;
  std::string City, Attributes, AttributesLookup;
};

// The calculated member columns of one member as the member table computed them, each with a
// flag saying it has been computed and may be used. A new item has every flag false.
struct TMemberCacheItem {
  double ORMemCareer = 0;
  bool Communication = false;
  std::string SubgroupsFromGroup2;
  double ORMemberShip = 0;
  std::string SubgroupsFromGroup1;
  std::string LatestEducationDesc;
  bool OrMemberFee = false;
  int32_t MemberAge = 0;
  std::string MembershipNumber;
  double LastJobRatio = 0;
  int32_t MemberStartYear = 0;
  bool ActiveCommunication = false, ActiveOrMemberFee = false, ActiveMemberAge = false,
       ActiveMembershipNumber = false, ActiveORMemCareer = false, ActiveLastJobRatio = false,
       ActiveSubgroupsFromGroup2 = false, ActiveORMemberShip = false,
       ActiveSubgroupsFromGroup1 = false, ActiveMemberStartYear = false,
       ActiveLatestEducationDesc = false;
};

// Owned by its database (made with it, freed with it) and used on that database's thread; it
// has no locks. Person and member items returned stay owned by the cache and live until they are
// removed or the cache is cleared. The booking values are shared: one kept across a post of its
// table is stale (the next request reads anew) but never freed under its holder.
class TzvDatabaseCache {
public:
  // The booking caches read through the owner's shared tables.
  explicit TzvDatabaseCache(TzvDefaultDatabase& owner);
  ~TzvDatabaseCache();

  // A number of the owner database that no other database of the process has, before or after.
  uint64_t Generation() const { return fGeneration; }
  // What the booking services keep for this database (opaque here); freed with the database,
  // before its shared tables.
  std::shared_ptr<void>& BookingServices() { return fBookingServices; }
  // The same for the membership module's managers of this database.
  std::shared_ptr<void>& MembershipManagers() { return fMembershipManagers; }
  TzvDatabaseCache(const TzvDatabaseCache&) = delete;
  TzvDatabaseCache& operator=(const TzvDatabaseCache&) = delete;

  // Person records are kept by link kind and number (the number exactly as the caller passes
  // it). The kind is part of the key because a member read as a customer lacks the membership
  // columns: one shared entry would hide them for the rest of the database's life.
  // The item under the key, or null.
  TCrmItem* GetCRMCache(int32_t kind, const std::string& number);
  // Stores the item under the key, replacing (and freeing) one that is there; answers it.
  TCrmItem& PutCRMCache(int32_t kind, const std::string& number, std::unique_ptr<TCrmItem> item);
  // Frees the item under the key, if any.
  void RemCRMCache(int32_t kind, const std::string& number);
  // Frees every person item.
  void ClearCRMCache() { fCRMDict.clear(); }

  // Member values under the caller's key (the member tables use the member's number). Get answers
  // the item or null; Put adds or replaces (freeing the one replaced) and answers the item kept.
  TMemberCacheItem* GetMemberCache(const std::string& key);
  TMemberCacheItem& PutMemberCache(const std::string& key, std::unique_ptr<TMemberCacheItem> value);
  void RemMemberCache(const std::string& key) { fMemberCacheDict.erase(key); }
  void CleanMemberCache() { fMemberCacheDict.clear(); }
  // The last recorded active state of a calculated member column by field name; false for a name
  // never recorded.
  bool MemberFieldActiveStatus(const std::string& fieldName) const;
  void SetFieldActiveStatus(const std::string& fieldName, bool value) { fMemberActiveStatus[fieldName] = value; }

  // Member workplace texts under the caller's key (the workplace columns use the member's number
  // right-justified to 12, a tab, the company, a tab and the workplace). Get answers '' for a key
  // not kept; Put adds or replaces.
  std::string GetMemberWorkplace(const std::string& key) const;
  bool HasMemberWorkplace(const std::string& key) const { return fMemberWorkplace.count(key) != 0; }
  void PutMemberWorkplace(const std::string& key, const std::string& value) { fMemberWorkplace[key] = value; }
  void RemMemberWorkplace(const std::string& key) { fMemberWorkplace.erase(key); }
  void ClearCacheForMemberWorkplace() { fMemberWorkplace.clear(); }

  // The booking caches, each a dictionary made on its first request and rebuilt empty on the first
  // request after its dirty flag was set. Codes are upper-cased; a miss reads the table (a code
  // the table lacks answers null and is not remembered).
  // Resource group by (code, owner record id) (gCacheResourceGroupRow).
  std::shared_ptr<const EMResourceGroupValueObject> GetEMResourceGroup(const std::string& groupId, int32_t ownerRecId);
  // Resource by (code, owner record id) (gCacheResourceRow).
  std::shared_ptr<const EMResourceValueObject> GetEMResource(const std::string& resourceCode, int32_t ownerRecId);
  // Booking-period group by code with its time slots (gCacheBookingPeriodGroup). The slots are read
  // on every request and the group built anew when they differ from those it was built from, so
  // that a slot another user changed counts at once; an unchanged group answers the same object.
  std::shared_ptr<const TEMResourceBookingPeriodGroup> GetEMResourceBookingPeriod(const std::string& periodGroup);
  // The price list of a resource group that exists; it holds no prices.
  std::shared_ptr<const TEMResourceGroupPriceList> GetEMResourceGroupPriceList(int32_t ownerRecId,
                                                                              const std::string& groupId);
  void EMResourceGroupCacheDirty(bool dirty) { fEMResourceGroupCacheDirty = dirty; }
  void EMResourceCacheDirty(bool dirty) { fEMResourceCacheDirty = dirty; }
  void EMResourceBookingPeriodGroupCacheDirty(bool dirty) { fEMResourceBookingPeriodGroupCacheDirty = dirty; }
  void EMResourceGroupPriceListCacheDirty(bool dirty) { fEMResourceGroupPriceListCacheDirty = dirty; }
  // Each frees its dictionary (absent afterwards).
  void CleanCacheForResourceGroup() { fEMResourceGroupCache.reset(); }
  void CleanCacheForResource() { fEMResourceCache.reset(); }
  void CleanCacheForResourceBookingPeriodGroup() { fEMResourceBookingPeriodGroupCache.reset(); }
  void CleanCacheForResourceGroupPriceList() { fEMResourceGroupPriceListCache.reset(); }

  // Empties, in this order, the booking-period groups, the price lists, the resource groups, the
  // resources, the member values and the member workplaces (at each logon); the person records
  // are the logon's own to clear.
  void CleanupAllCache();

private:
  template <class T>
  using TDict = std::map<std::string, std::shared_ptr<const T>>;
  // The dictionary ready for a request: made when absent, made anew when its flag is set.
  template <class T>
  TDict<T>& Ready(std::unique_ptr<TDict<T>>& dict, bool& dirty);

  TzvDefaultDatabase& fOwner;
  const uint64_t fGeneration;
  std::shared_ptr<void> fBookingServices;
  std::shared_ptr<void> fMembershipManagers;
  std::unique_ptr<TDict<TEMResourceBookingPeriodGroup>> fEMResourceBookingPeriodGroupCache;
  // The slot values each cached booking-period group was built from, by code.
  std::map<std::string, std::vector<TzvBookingPeriodSlotRow>> fEMResourceBookingPeriodGroupRows;
  std::unique_ptr<TDict<TEMResourceGroupPriceList>> fEMResourceGroupPriceListCache;
  std::unique_ptr<TDict<EMResourceGroupValueObject>> fEMResourceGroupCache;
  std::unique_ptr<TDict<EMResourceValueObject>> fEMResourceCache;
  bool fEMResourceBookingPeriodGroupCacheDirty = false;
  bool fEMResourceGroupPriceListCacheDirty = false;
  bool fEMResourceGroupCacheDirty = false;
  bool fEMResourceCacheDirty = false;

  std::map<std::pair<int32_t, std::string>, std::unique_ptr<TCrmItem>> fCRMDict;
  std::map<std::string, std::unique_ptr<TMemberCacheItem>> fMemberCacheDict;
  std::map<std::string, bool> fMemberActiveStatus;
  std::map<std::string, std::string> fMemberWorkplace;
};

// The days a span counts for in the booking-period group (from the database's own cache): true
// with the group's day count when the group exists, false with dateTimeTo - dateTimeFrom otherwise.
// A span that ends before it starts is refused either way (RefuseBackwardsBookingSpan).
bool GetResourceBookingCalculatedPeriod(TzvDefaultDatabase& db, const std::string& periodGroup,
                                        double dateTimeFrom, double dateTimeTo, double& numberOfDays);

}  // namespace zv
