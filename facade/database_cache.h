// The database's memory of what grids read again and again while they are drawn. Here: the
// person records that the person columns show for customers and members, so that a list whose
// rows name the same few persons reads each of them once.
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

private:
  std::map<std::pair<int32_t, std::string>, std::unique_ptr<TCrmItem>> fCRMDict;
};

}  // namespace zv
