// Regular expressions on UTF-8 text, through PCRE2 (never std::regex). Every match runs under a
// match limit and a depth limit, so a pathological pattern or subject fails fast instead of
// running away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/exception.h"

namespace zv {

// Raised for a pattern that does not compile and for a match that fails for a reason other than
// "no match" (the limits below, resources).
class ERegexError : public Exception {
public:
  using Exception::Exception;
  ~ERegexError() override;
};

// Raised when a match exceeds the match or depth limit.
class ERegexLimitError : public ERegexError {
public:
  using ERegexError::ERegexError;
  ~ERegexLimitError() override;
};

struct RegexOptions {
  bool Caseless = false;   // Unicode case folding: á matches Á
  bool Multiline = false;  // ^ and $ at every line
  bool DotAll = false;     // . matches a line feed too
  uint32_t MatchLimit = 1000000;  // backtracking steps per match
  uint32_t DepthLimit = 10000;    // nested backtracking depth per match
};

// One successful match: the byte ranges of the whole match (group 0) and of each group; a group
// that took no part has the offset npos.
struct RegexMatch {
  std::vector<std::pair<size_t, size_t>> Groups;  // (offset, length)

  bool Matched(size_t group) const { return group < Groups.size() && Groups[group].first != std::string_view::npos; }
  // The text of a group within the subject that was matched (empty when the group took no part).
  std::string_view Group(std::string_view subject, size_t group) const;
};

// A compiled pattern. Patterns and subjects are UTF-8; an invalid UTF-8 subject is matched as far
// as its valid parts go and never fails. \d and \w mean ASCII digits and word characters.
// Compiled once, then usable from any thread at the same time. Not copyable; movable.
class Regex {
public:
  // Compiles the pattern; throws ERegexError naming the offset and reason when it is invalid.
  explicit Regex(std::string_view pattern, RegexOptions options = {});
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Whether the pattern matches anywhere in the subject. Throws ERegexLimitError past a limit.
  bool IsMatch(std::string_view subject) const;

  // The first match at or after byte `start`; answers false when there is none. Throws as IsMatch.
  bool Match(std::string_view subject, RegexMatch& match, size_t start = 0) const;

  // Every non-overlapping match, left to right.
  std::vector<RegexMatch> MatchAll(std::string_view subject) const;

  // The subject with the first (or every) match replaced; $1 or ${name} in the replacement
  // insert a group, $$ a dollar sign. Throws as IsMatch, and ERegexError for a bad replacement.
  std::string Replace(std::string_view subject, std::string_view replacement, bool all = true) const;

  size_t GroupCount() const;
  const std::string& Pattern() const { return pattern_; }

private:
  struct Impl;
  std::string pattern_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zv
