// Text replacement after an installation moved: one text replaced by another, in any letter case,
// in every memo text and every stored file folder of a company. Records are posted through their
// table classes, so stamps, the change log and validation apply to each. A text that would no
// longer fit its field after the replacement is left as it was and reported; nothing is cut.
#include <memory>
#include <string>

#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/win1252.h"
#include "tables/ge/memo_tables.h"
#include "tool/actions.h"
#include "tool/param_manager.h"
#include "tool/path_helper.h"

namespace zv {

bool ReplaceTextNoCase(const std::string& text, const std::string& from, const std::string& to,
                       std::string& result) {
  if (from.empty()) return false;
  // Icelandic capitals have the same UTF-8 length as their small letters, so positions found in
  // the capitalised copies are positions in the texts themselves.
  const std::string upperText = ISLUppercaseString(text);
  const std::string upperFrom = ISLUppercaseString(from);
  size_t at = upperText.find(upperFrom);
  if (at == std::string::npos) return false;
  result.clear();
  size_t start = 0;
  while (at != std::string::npos) {
    result.append(text, start, at - start);
    result += to;
    start = at + upperFrom.size();
    at = upperText.find(upperFrom, start);
  }
  result.append(text, start, std::string::npos);
  return true;
}

namespace {

// How a field keeps its texts: the stored file folders keep a letter outside the record's code
// page as "&#xHHHH;" (Win1252SafeText), the memos keep the text itself. The text is compared and
// replaced as typed, and written back in the field's form.
struct TStoredForm {
  std::string (*Typed)(std::string_view stored);
  std::string (*Stored)(std::string_view typed);
};

std::string AsItIs(std::string_view text) { return std::string(text); }

constexpr TStoredForm kPlainText{AsItIs, AsItIs};
constexpr TStoredForm kSafeText{Win1252SafeTextBack, Win1252SafeText};

// With wholeMemos the field is a memo page's whole text, which no length cuts, and the rows that
// hold the pieces of long pages are passed over: their page replaces its text whole.
void ReplaceInTable(TzvDefaultDatabase& database, TzvTableClass tableClass, const char* fieldName,
                    const TStoredForm& form, const char* title, const std::string& from, const std::string& to,
                    const TToolWriter& out, TReplaceCounts& counts, bool wholeMemos = false) {
  out(database.Company() + title);
  std::unique_ptr<TzvTable> table;
  CreateOpenTable(&database, tableClass, table, false);
  TzvField* field = table->FieldByNameZv(fieldName);
  if (field == nullptr) throw Exception(std::string("Field ") + fieldName + " not found");
  std::string replaced;
  TzvField* page = wholeMemos ? table->FieldByNameZv("PageId") : nullptr;
  for (table->First(); !table->Eof(); table->Next()) {
    if (page != nullptr && page->AsInteger() < 0) continue;
    const std::string old = form.Typed(field->AsString());
    if (!ReplaceTextNoCase(old, from, to, replaced)) continue;
    const std::string stored = form.Stored(replaced);
    // The stored form is one byte a character; a longer text would be cut on writing.
    if (!wholeMemos && static_cast<int>(Utf8ToWin1252(stored).size()) > field->GetSize()) {
      out(Format("Not replaced, the new text does not fit the field:%s", {old}));
      ++counts.NotReplaced;
      continue;
    }
    table->Edit();
    field->SetAsString(stored);
    table->Post();
    out(Format("From:%s - To:%s", {old, form.Typed(field->AsString())}));
    ++counts.Replaced;
  }
}

}  // namespace

TReplaceCounts ReplaceMemo(TzvDefaultDatabase& database, const std::string& from, const std::string& to,
                           const TToolWriter& out) {
  TReplaceCounts counts;
  ReplaceInTable(database, &k_TTableGEMemoClass, "TheMemo", kPlainText, " - Memo Replace Text......", from, to,
                 out, counts, true);
  return counts;
}

TReplaceCounts ReplaceGeFilePath(TzvDefaultDatabase& database, const std::string& from, const std::string& to,
                                 const TToolWriter& out) {
  TReplaceCounts counts;
  ReplaceInTable(database, &k_TTableGeFilePathClass, "Path", kSafeText, " - GeFilePath Replace Text......", from,
                 to, out, counts);
  return counts;
}

void ReplaceTexts(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out) {
  if (!params.ContainsKey("ReplaceText")) return;
  if (!params.ContainsKey("From")) throw Exception("From missing!");
  if (!params.ContainsKey("To")) throw Exception("To missing!");
  const std::string from = params.GetValue("From");
  const std::string to = params.GetValue("To");
  const TReplaceCounts memos = ReplaceMemo(database, from, to, out);
  const TReplaceCounts folders = ReplaceGeFilePath(database, from, to, out);
  out(Format("%s - Texts replaced : %s, not replaced : %s",
             {database.Company(), std::to_string(memos.Replaced + folders.Replaced),
              std::to_string(memos.NotReplaced + folders.NotReplaced)}));
}

}  // namespace zv
