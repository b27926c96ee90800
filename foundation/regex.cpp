#define PCRE2_CODE_UNIT_WIDTH 8
#include "foundation/regex.h"

#include <pcre2.h>

#include <algorithm>

#include "foundation/log_session.h"
#include "foundation/utf8.h"

namespace zv {

ERegexError::~ERegexError() = default;
ERegexLimitError::~ERegexLimitError() = default;

std::string_view RegexMatch::Group(std::string_view subject, size_t group) const {
  if (!Matched(group)) return {};
  return subject.substr(Groups[group].first, Groups[group].second);
}

namespace {

std::string ErrorText(int code) {
  PCRE2_UCHAR buf[256];
  int n = pcre2_get_error_message(code, buf, sizeof buf);
  return n < 0 ? "error " + std::to_string(code) : std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
}

// The user reads the words; the library's own text of the failure goes to the log.
std::string Logged(std::string words, std::string_view what, int code) {
  MainLogSession().LogError(std::string(what) + ": " + ErrorText(code));
  return words;
}

struct MatchDataDeleter {
  void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};

}  // namespace

struct Regex::Impl {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  ~Impl() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

Regex::Regex(std::string_view pattern, RegexOptions options) : pattern_(pattern), impl_(std::make_unique<Impl>()) {
  uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (options.Caseless) flags |= PCRE2_CASELESS;
  if (options.Multiline) flags |= PCRE2_MULTILINE;
  if (options.DotAll) flags |= PCRE2_DOTALL;
  int err = 0;
  PCRE2_SIZE offset = 0;
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &err, &offset, nullptr);
  if (!impl_->code)
    throw ERegexError(Logged("Reglulega segðin er ógild við " +
                                 std::to_string(Utf8Length(pattern.substr(0, std::min<size_t>(offset, pattern.size()))) + 1) +
                                 ". staf hennar.",
                             "Invalid regular expression at offset " + std::to_string(offset), err));
  impl_->context = pcre2_match_context_create(nullptr);
  if (!impl_->context) throw ERegexError("Minni vantar fyrir reglulega segð");
  pcre2_set_match_limit(impl_->context, options.MatchLimit);
  pcre2_set_depth_limit(impl_->context, options.DepthLimit);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

size_t Regex::GroupCount() const {
  uint32_t n = 0;
  pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &n);
  return n;
}

namespace {

// Runs one match; answers the number of pairs set, 0 for no match.
int RunMatch(pcre2_code* code, pcre2_match_context* ctx, pcre2_match_data* md, std::string_view subject, size_t start,
             uint32_t flags) {
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, flags, md, ctx);
  if (rc == PCRE2_ERROR_NOMATCH) return 0;
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
    throw ERegexLimitError(Logged("Leit reglulegrar segðar fór yfir mörk sín og var hætt.", "Regular expression match limit exceeded", rc));
  if (rc < 0) throw ERegexError(Logged("Leit reglulegrar segðar mistókst.", "Regular expression match failed", rc));
  return rc == 0 ? 1 : rc;  // 0: matched, but the match data holds fewer pairs than there are groups
}

}  // namespace

bool Regex::IsMatch(std::string_view subject) const {
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> md(pcre2_match_data_create(1, nullptr));
  if (!md) throw ERegexError("Minni vantar fyrir reglulega segð");
  return RunMatch(impl_->code, impl_->context, md.get(), subject, 0, 0) > 0;
}

bool Regex::Match(std::string_view subject, RegexMatch& match, size_t start) const {
  match.Groups.clear();
  if (start > subject.size()) return false;
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> md(pcre2_match_data_create_from_pattern(impl_->code, nullptr));
  if (!md) throw ERegexError("Minni vantar fyrir reglulega segð");
  if (RunMatch(impl_->code, impl_->context, md.get(), subject, start, 0) == 0) return false;
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
  size_t groups = GroupCount() + 1;
  for (size_t g = 0; g < groups; ++g) {
    if (ov[2 * g] == PCRE2_UNSET)
      match.Groups.emplace_back(std::string_view::npos, 0);
    else
      match.Groups.emplace_back(ov[2 * g], ov[2 * g + 1] - ov[2 * g]);
  }
  return true;
}

std::vector<RegexMatch> Regex::MatchAll(std::string_view subject) const {
  std::vector<RegexMatch> all;
  size_t start = 0;
  RegexMatch m;
  while (start <= subject.size() && Match(subject, m, start)) {
    size_t end = m.Groups[0].first + m.Groups[0].second;
    // An empty match steps one character on so that the search always advances.
    if (m.Groups[0].second == 0) {
      if (end >= subject.size()) {
        all.push_back(m);
        break;
      }
      size_t step = 1;
      while (end + step < subject.size() && (static_cast<unsigned char>(subject[end + step]) & 0xC0) == 0x80) ++step;
      start = end + step;
    } else {
      start = end;
    }
    all.push_back(m);
  }
  return all;
}

std::string Regex::Replace(std::string_view subject, std::string_view replacement, bool all) const {
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> md(pcre2_match_data_create_from_pattern(impl_->code, nullptr));
  if (!md) throw ERegexError("Minni vantar fyrir reglulega segð");
  uint32_t flags = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | (all ? PCRE2_SUBSTITUTE_GLOBAL : 0);
  std::string out(subject.size() + replacement.size() + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE len = out.size();
    int rc = pcre2_substitute(impl_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, flags,
                              md.get(), impl_->context, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                              replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()), &len);
    if (rc >= 0) {
      out.resize(len);
      return out;
    }
    if (rc == PCRE2_ERROR_NOMEMORY) {
      out.assign(len, '\0');
      continue;
    }
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
      throw ERegexLimitError(Logged("Leit reglulegrar segðar fór yfir mörk sín og var hætt.", "Regular expression match limit exceeded", rc));
    throw ERegexError(Logged("Skipti reglulegrar segðar mistókust.", "Regular expression replace failed", rc));
  }
  throw ERegexError("Skipti reglulegrar segðar mistókust.");
}

}  // namespace zv
