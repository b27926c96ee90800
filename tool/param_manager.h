// The tool's command line as a dictionary of keys and values, queried by the program body and by
// every action.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Keys are stored in lower case and looked up without regard to case; values are kept as given.
// Built once from the arguments and never changed afterwards. Not thread-safe (one thread).
class TParamManager {
public:
  // Reads args (the arguments after the program name): an argument beginning with "-" is a key
  // (without the dash, lower-cased), and the next argument is its value unless it begins with "-"
  // too. Free words are ignored, a lone "-" as well. Raises zv::Exception "Duplicates not
  // allowed" when a key comes twice in any mix of letter case.
  explicit TParamManager(const std::vector<std::string>& args);

  // True when the key (any letter case) was given.
  bool ContainsKey(std::string_view key) const;
  // The key's value; empty when the key is absent or was given without a value.
  std::string GetValue(std::string_view key) const;
  // The keys given, lower-cased, in order.
  std::vector<std::string> Keys() const;

private:
  std::map<std::string, std::string> fItems;
};

}  // namespace zv
