// The database's memory of what grids read again and again while they are drawn: the person
// records that the person columns show for customers and members, the calculated values of
// members and the workplace columns of members, so that a list whose rows name the same few
// persons reads each of them once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace zv {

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
// has no locks. Items returned stay owned by the cache and live until they are removed or the
// cache is cleared.
class TzvDatabaseCache {
public:
  TzvDatabaseCache() = default;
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

  // Empties the member values and the member workplaces (at each logon); the person records are
  // the logon's own to clear.
  void CleanupAllCache();

private:
  std::map<std::pair<int32_t, std::string>, std::unique_ptr<TCrmItem>> fCRMDict;
  std::map<std::string, std::unique_ptr<TMemberCacheItem>> fMemberCacheDict;
  std::map<std::string, bool> fMemberActiveStatus;
  std::map<std::string, std::string> fMemberWorkplace;
};

}  // namespace zv
