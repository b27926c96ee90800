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

}  // namespace zv
