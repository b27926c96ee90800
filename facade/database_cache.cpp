#include "facade/database_cache.h"

namespace zv {

TCrmItem* TzvDatabaseCache::GetCRMCache(int32_t kind, const std::string& number) {
  auto it = fCRMDict.find({kind, number});
  return it != fCRMDict.end() ? it->second.get() : nullptr;
}

TCrmItem& TzvDatabaseCache::PutCRMCache(int32_t kind, const std::string& number,
                                        std::unique_ptr<TCrmItem> item) {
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
  std::unique_ptr<TMemberCacheItem>& slot = fMemberCacheDict[key];
  slot = std::move(value);
  return *slot;
}

bool TzvDatabaseCache::MemberFieldActiveStatus(const std::string& fieldName) const {
  auto it = fMemberActiveStatus.find(fieldName);
  return it != fMemberActiveStatus.end() && it->second;
}

std::string TzvDatabaseCache::GetMemberWorkplace(const std::string& key) const {
  auto it = fMemberWorkplace.find(key);
  return it != fMemberWorkplace.end() ? it->second : std::string();
}

void TzvDatabaseCache::CleanupAllCache() {
  CleanMemberCache();
  ClearCacheForMemberWorkplace();
}

}  // namespace zv
