// Every registered class with a declared layout, worked by two users at once: one reads a record,
// the other changes or deletes it, and the first edits, deletes or locks what it read. What the
// first meets is said in words, never as a bare record-manager number, and an edit or delete made
// on the old picture changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/db_error.h"
#include "engine/field_data_type.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class OtherUsers : public test::InstallationTest {};

// What the two users both change: the page of a variable-length record (its size and place are
// the engine's own to keep), else a number field of the record no key holds.
const char* ChangedField(const TzvTableLayout& layout) {
  if (layout.VariableLength) return "TheMemo";
  for (const TzvFieldDecl& f : layout.Fields) {
    if (f.IsArray) continue;
    if (f.Type != idtLongInt && f.Type != idtInteger && f.Type != idtDouble) continue;
    if (std::string_view(f.Name) == "RecordId") continue;
    bool keyed = false;
    for (const TzvKeyDecl& k : layout.Keys)
      for (const TzvKeySegmentDecl& s : k.Segments()) keyed = keyed || std::string_view(s.Field) == f.Name;
    if (!keyed) return f.Name;
  }
  return nullptr;
}

// A page holds the number as its text.
void Put(TzvField& field, int value) {
  if (field.IsMemo())
    field.SetAsString(std::to_string(value));
  else
    field.SetAsFloat(value);
}
bool Holds(TzvField& field, int value) {
  return field.IsMemo() ? field.AsString() == std::to_string(value) : field.AsFloat() == value;
}

enum class Step { Edit, Delete, Lock };

struct Walk {
  int Classes = 0;
  int Rounds = 0;
  int Skipped = 0;
  std::vector<std::string> Faults;
};

// One round on one class: a fresh record, read by `mine`; `theirs` (plain, the other user)
// changes or deletes it; `mine` then takes the step.
void Round(TzvTable& mine, TzvTable& plain, TzvTable& theirs, const char* field, bool theyDelete, Step step,
           Walk& walk) {
  const std::string what = std::string(mine.TableName()) + (theyDelete ? " deleted, " : " changed, ") +
                           (step == Step::Edit ? "edit" : step == Step::Delete ? "delete" : "lock");
  TBookmark at;
  try {
    // A record of zeros, as the file's keys take it; a class whose keys or range do not take one
    // (a row of zeros already there) is passed over.
    plain.Insert();
    plain.Post();
    at = plain.GetBookmark();
    mine.GotoBookmark(at);
    theirs.GotoBookmark(at);
  } catch (const std::exception&) {
    if (plain.State() == dsInsert) plain.Cancel();
    ++walk.Skipped;
    return;
  }
  ++walk.Rounds;
  if (theyDelete) {
    theirs.Delete();
  } else {
    theirs.Edit();
    Put(*theirs.FieldByNameZv(field), 7);
    theirs.Post();
  }
  try {
    if (step == Step::Edit) {
      mine.Edit();
      Put(*mine.FieldByNameZv(field), 8);
      mine.Post();
    } else if (step == Step::Delete) {
      mine.Delete();
    } else {
      mine.Lock(lmS_NOWAIT_LOCK);
      mine.UnLock(0);
    }
  } catch (const std::exception& e) {
    const std::string text = e.what();
    if (text.find("Database error number") != std::string::npos) walk.Faults.push_back(what + ": " + text);
  }
  if (mine.State() == dsEdit || mine.State() == dsInsert) mine.Cancel();
  if (theyDelete) return;
  // The other user's change stands: an edit or delete on the old picture was refused.
  theirs.GotoBookmark(at);
  if (step != Step::Lock && !Holds(*theirs.FieldByNameZv(field), 7))
    walk.Faults.push_back(what + ": the other user's change was overwritten");
  theirs.Delete();
}

// A record another user deleted, or changed, after this user read it.
TEST_F(OtherUsers, EveryClassRefusesAStalePictureInWords) {
  auto other = Connect("anna");
  Walk walk;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr) continue;
    std::unique_ptr<TzvTable> mine = row.Class->Create();
    const TzvTableLayout* layout = mine->Layout();
    if (layout == nullptr || std::string_view(row.FileStem) != layout->PhysicalName) continue;
    const char* field = ChangedField(*layout);
    if (field == nullptr) continue;
    SCOPED_TRACE(std::string(row.FileStem));
    mine->SetDatabase(db_.get());
    mine->Open();
    TzvTable plain(db_.get());
    plain.UseLayout(*layout);
    plain.Open();
    TzvTable theirs(other.get());
    theirs.UseLayout(*layout);
    theirs.Open();
    // Each class takes one round; the other user's work and the step turn from class to class, so
    // that the walk covers each of the six pairs many times and stays short.
    const Step steps[] = {Step::Edit, Step::Delete, Step::Lock};
    Round(*mine, plain, theirs, field, walk.Classes % 2 == 1, steps[walk.Classes % 3], walk);
    ++walk.Classes;
  }
  EXPECT_GE(walk.Rounds, 40) << walk.Skipped << " rounds passed over";
  for (const std::string& fault : walk.Faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace zv
