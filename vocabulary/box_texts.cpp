// Message-box texts. The source texts mix the formatter's directives ("%s") with numbered
// placeholders ("%1" .. "%3") that the formatter does not know; the placeholders are shielded
// before formatting and filled afterwards in one pass over the formatted text.
#include "vocabulary/box_texts.h"

#include <vector>

#include "foundation/box_text_hook.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "vocabulary/text_table_data.h"

namespace zv {

namespace {

using text_data::BoxFill;
using text_data::BoxRow;

// The callers' arguments are short strings.
constexpr size_t kArgumentChars = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The source with "%%" in front of every numbered placeholder, so that the formatter hands the
// placeholder back as typed; counts the "%s" directives on the way.
std::string ShieldPlaceholders(std::string_view source, size_t& directives) {
  std::string out;
  out.reserve(source.size() + 8);
  directives = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '%' && i + 1 < source.size()) {
      const char next = source[i + 1];
      if (next == '%') {
        out += "%%";
        ++i;
        continue;
      }
      if (IsDigit(next)) {
        out += "%%";
        continue;
      }
      if (next == 's' || next == 'S') ++directives;
    }
    out += source[i];
  }
  return out;
}

// Formats `source` under `textNumber`; its "%s" directives take `fill` in order and `rest` after.
std::string FormatShielded(std::string_view source, int32_t textNumber,
                           const std::vector<std::string>& fill, std::string_view rest = {}) {
  size_t directives = 0;
  const std::string shielded = ShieldPlaceholders(source, directives);
  std::vector<FormatArg> args;
  args.reserve(directives);
  for (size_t i = 0; i < directives; ++i) {
    args.emplace_back(i < fill.size() ? std::string_view(fill[i]) : rest);
  }
  return zvFormatString(shielded, args, textNumber);
}

}  // namespace

// What an argument brings in is never searched again, so a file name holding "%2" stays whole.
std::string FillNumberedPlaceholders(std::string_view text, std::span<const std::string> args) {
  std::string out;
  out.reserve(text.size() + 64);
  std::vector<bool> used(args.size() + 1, false);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '%' && i + 1 < text.size() && IsDigit(text[i + 1])) {
      size_t end = i + 1;
      size_t n = 0;
      while (end < text.size() && IsDigit(text[end])) {
        if (n <= args.size()) n = n * 10 + static_cast<size_t>(text[end] - '0');
        ++end;
      }
      if (n >= 1 && n <= args.size() && !used[n]) {
        used[n] = true;
        out += args[n - 1];
        i = end;
        continue;
      }
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    out += text[i++];
  }
  return out;
}

namespace {

std::string Build(const BoxRow& row, const std::vector<std::string>& args) {
  auto arg = [&args](size_t n) { return n <= args.size() ? args[n - 1] : std::string(); };
  constexpr std::string_view kLineFeed = "\n";
  std::string text;
  bool hasPlaceholders = true;
  switch (row.Fill) {
    case BoxFill::kLineFeedForS:
      text = FormatShielded(row.Text, row.TextNumber, {}, kLineFeed);
      break;
    case BoxFill::kArgsForS:
      text = FormatShielded(row.Text, row.TextNumber, {arg(1), arg(2), arg(3)});
      hasPlaceholders = false;
      break;
    case BoxFill::kBlanklessArg1ForS:
      text = FormatShielded(row.Text, row.TextNumber, {BOff(arg(1))});
      hasPlaceholders = false;
      break;
    case BoxFill::kCompanyInUse:
      // One user or several: the pieces keep the text numbers of their own.
      text = FormatShielded("Verið er að vinna í völdu fyrirtæki af öðrum ", row.TextNumber, {});
      text += arg(1) == "1" ? FormatShielded("notanda.", row.TextNumber + 1, {})
                            : FormatShielded("notendum.", row.TextNumber + 2, {});
      text += FormatShielded("%s%s", row.TextNumber + 3, {}, kLineFeed);
      text += FormatShielded("Fyrirtæki %2 má ekki fella sem stendur.", row.TextNumber + 4, {});
      break;
  }
  // Texts whose "%s" took the arguments have no numbered placeholders of their own; searching
  // them would only find what an argument brought in.
  if (hasPlaceholders && !text.empty() && !args.empty()) text = FillNumberedPlaceholders(text, args);
  return text;
}

}  // namespace

std::string GetBoxText(int32_t id, std::span<const std::string> args) {
  const BoxRow* row = text_data::FindById(text_data::BoxTexts(), id);
  if (!row) return std::string();
  std::vector<std::string> cut;
  cut.reserve(args.size());
  for (const std::string& a : args) cut.push_back(Utf8Cut(a, kArgumentChars));
  return Build(*row, cut);
}

std::string GetBoxText(int32_t id, std::initializer_list<std::string_view> args) {
  const BoxRow* row = text_data::FindById(text_data::BoxTexts(), id);
  if (!row) return std::string();
  std::vector<std::string> cut;
  cut.reserve(args.size());
  for (std::string_view a : args) cut.push_back(Utf8Cut(a, kArgumentChars));
  return Build(*row, cut);
}

namespace {
std::string ProvideBoxText(int id, const std::vector<std::string>& args) { return GetBoxText(id, args); }
}  // namespace

void InstallBoxTextProvider() { SetBoxTextProvider(&ProvideBoxText); }

}  // namespace zv
