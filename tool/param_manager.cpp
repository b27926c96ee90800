// Parsing of the tool's command line.
#include "tool/param_manager.h"

#include "foundation/exception.h"
#include "platform/name_compare.h"

namespace zv {

TParamManager::TParamManager(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A value already taken by the key before it comes round again here and is passed over, having
    // no leading dash.
    if (arg.empty() || arg[0] != '-') continue;
    std::string key = FoldNameCase(std::string_view(arg).substr(1));
    std::string value;
    // An empty argument counts as a value, while "-To -5" leaves "to" empty and makes "5" a key of
    // its own.
    if (i + 1 < args.size() && (args[i + 1].empty() || args[i + 1][0] != '-')) value = args[i + 1];
    if (key.empty()) continue;
    // emplace keeps the first entry and answers false for a repeat, such as -TO after -To.
    if (!fItems.emplace(std::move(key), std::move(value)).second)
      throw Exception("Duplicates not allowed");
  }
}

bool TParamManager::ContainsKey(std::string_view key) const {
  return fItems.find(FoldNameCase(key)) != fItems.end();
}

std::string TParamManager::GetValue(std::string_view key) const {
  auto it = fItems.find(FoldNameCase(key));
  // Only ContainsKey tells an absent key from one without a value.
  return it == fItems.end() ? std::string() : it->second;
}

std::vector<std::string> TParamManager::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(fItems.size());
  // The map yields its keys sorted, not as typed.
  for (const auto& item : fItems) keys.push_back(item.first);
  return keys;
}

}  // namespace zv
