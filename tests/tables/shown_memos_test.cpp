// The texts every registered class shows from the memo store (notes, line texts, descriptions):
// a memo keeps any length, so the field that shows it, and from which it is written back, keeps
// every character it is given, far past the part its record holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class ShownMemos : public test::InstallationTest {};

// Some 3,000 characters in lines, Icelandic letters among them, longer than any shown field holds.
std::string LongNote() {
  std::string text;
  for (int i = 1; text.size() < 3000; ++i) text += "Lína " + std::to_string(i) + ": þúsund orð í minnisbók\n";
  return text + "Síðasta línan";
}

TEST_F(ShownMemos, EveryClassKeepsAShownMemoWholeWhateverItsLength) {
  const std::string note = LongNote();
  int fields = 0;
  std::vector<std::string> cut;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr) continue;
    std::unique_ptr<TzvTable> t = row.Class->Create();
    const TzvTableLayout* layout = t->Layout();
    if (layout == nullptr || std::string_view(row.FileStem) != layout->PhysicalName) continue;
    t->SetDatabase(db_.get());
    try {
      t->Open();
      t->Insert();
    } catch (const std::exception&) {
      continue;  // a class that needs more of the installation than a new record
    }
    for (TzvField* shown : t->LookupList()) {
      TzvField& f = *shown;
      if (f.DataType() != ftString || f.DataSize() < kShownMemoSize) continue;
      ++fields;
      f.SetActive(true);
      f.SetAsString(note);
      if (f.AsString() != note)
        cut.push_back(std::string(row.FileStem) + "." + f.FieldName() + " keeps " + std::to_string(f.AsString().size()));
    }
    t->Cancel();
  }
  EXPECT_GT(fields, 40);
  for (const std::string& c : cut) ADD_FAILURE() << c;
}

}  // namespace
}  // namespace zv
