// Every registered class with a declared layout and a unique key, given a second record of a key a
// stored record holds: what the user meets is said in words, never as the record manager's bare
// status. Through the engine alone the words name the table's register and the key; through the
// class (its own rules first) any refusal is in words. For a sample of classes the key is taken by
// another user between the write and the commit of a wider transaction: the commit is refused in
// words naming the register, and nothing of the transaction is kept.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "platform/name_compare.h"
#include "tables/em/em_least_tables.h"
#include "tables/ge/dimensions.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DuplicateKeys : public test::InstallationTest {};

// What a user may never read: the record manager's own texts.
bool Raw(const std::string& text) {
  for (std::string_view raw : {"Database error number", "DUPLICATE", "Error Commiting", "Insert error", "Update error"})
    if (text.find(raw) != std::string::npos) return true;
  return false;
}

// Whether `e` is a status of the record manager that a user's work meets (a key another record
// holds, another user's work) given on in its raw text. Other refusals (a class's rules, a line of
// zeros that names no head) are not the walk's.
bool RawStatus(const std::exception& e) {
  const auto* error = dynamic_cast<const EzvDatabaseError*>(&e);
  if (error == nullptr) return Raw(e.what());
  for (int32_t status : {5, 43, 78, 80, 84, 85})
    if (error->ErrorNumber == status) return Raw(e.what());
  return false;
}

bool AutoIncrement(const TzvTableLayout& layout, std::string_view field) {
  for (const TzvKeyDecl& k : layout.Keys)
    for (const TzvKeySegmentDecl& s : k.Segments())
      if ((s.Flags & kdAutoInc) && field == s.Field) return true;
  return false;
}

// Whether the layout has a unique key that is not the record's auto-increment number alone.
bool UniqueKeyBesidesTheNumber(const TzvTableLayout& layout) {
  for (const TzvKeyDecl& k : layout.Keys) {
    if (k.Flags & kdDuplicates) continue;
    if (k.Segments().size() != 1 || !(k.Segments()[0].Flags & kdAutoInc)) return true;
  }
  return false;
}

bool AnyUniqueKey(const TzvTableLayout& layout) {
  for (const TzvKeyDecl& k : layout.Keys)
    if (!(k.Flags & kdDuplicates)) return true;
  return false;
}

// Starts a new record in `to` holding the values of `from`'s record: every field but the
// auto-increment number when another unique key is there to meet, else that number too.
void CopyInto(TzvTable& to, TzvTable& from, const TzvTableLayout& layout) {
  const bool withNumber = !UniqueKeyBesidesTheNumber(layout);
  to.Insert();
  for (const TzvFieldDecl& f : layout.Fields) {
    if (f.IsArray || (!withNumber && AutoIncrement(layout, f.Name))) continue;
    TzvField* source = from.FieldByNameZv(f.Name);
    TzvField* target = to.FieldByNameZv(f.Name);
    if (source == nullptr || target == nullptr || source->IsMemo()) continue;
    try {
      target->SetAsVariant(source->AsVariant());
    } catch (const std::exception&) {
      // A field the class keeps to itself: its own value stands.
    }
  }
}

std::string RegisterOf(const TzvTable& table, const TzvTableLayout& layout) {
  if (!table.DisplayName().empty()) return table.DisplayName();
  return layout.DisplayName != nullptr && *layout.DisplayName != 0 ? layout.DisplayName : layout.PhysicalName;
}

struct KeyWalk {
  int Tables = 0;
  int Met = 0;         // engine rounds whose second record met the key
  int ClassMet = 0;    // class rounds refused
  int Committed = 0;   // commit rounds whose key was taken before the commit
  std::vector<std::string> Faults;
};

// A second record of the stored one's key through a plain table on the layout: refused with the
// status kept, in words naming the register.
void ThroughTheEngine(TzvTable& plain, TzvTable& second, const TzvTableLayout& layout, KeyWalk& walk) {
  const std::string what = std::string(layout.PhysicalName) + " through the engine: ";
  try {
    CopyInto(second, plain, layout);
    second.Post();
    second.Delete();
    return;  // the key took no second record of zeros (a key that leaves such a record out)
  } catch (const EzvDatabaseError& e) {
    const std::string text = e.what();
    ++walk.Met;
    const std::string words = " er þegar til í " + RegisterOf(second, layout) + ".";
    if (e.ErrorNumber != 5 || Raw(text) || text.find("Færsla með ") == std::string::npos ||
        text.find(words) == std::string::npos)
      walk.Faults.push_back(what + std::to_string(e.ErrorNumber) + " " + text);
    // The key's fields by their captions, never by the program's names for them ('lyklinum
    // Courses "ENS1"'): a field without a caption of its own is shown by its value.
    for (const TzvFieldDecl& f : layout.Fields) {
      const TzvField* field = second.FieldByNameZv(f.Name);
      if (field == nullptr || !SameNameNoCase(field->DisplayLabel(), f.Name)) continue;
      for (const char* before : {"lyklinum ", ", "})
        if (text.find(before + std::string(f.Name) + " \"") != std::string::npos)
          walk.Faults.push_back(what + "a field by its name: " + text);
    }
  } catch (const std::exception& e) {
    walk.Faults.push_back(what + e.what());
  }
  if (second.State() != dsBrowse) second.Cancel();
}

// The same through the table's class: whatever refuses it (a rule of the class, the key) is words.
void ThroughTheClass(TzvTable& mine, TzvTable& plain, const TzvTableLayout& layout, KeyWalk& walk) {
  try {
    CopyInto(mine, plain, layout);
    mine.Post();
    // The class gave the record a key of its own (a number it draws): no second record of the key.
    try {
      mine.Delete();
    } catch (const std::exception&) {
    }
    return;
  } catch (const std::exception& e) {
    ++walk.ClassMet;
    if (RawStatus(e)) walk.Faults.push_back(std::string(layout.PhysicalName) + " through its class: " + e.what());
  }
  if (mine.State() != dsBrowse) mine.Cancel();
}

TEST_F(DuplicateKeys, EveryTableWithAUniqueKeySaysASecondRecordOfAKeyInWords) {
  KeyWalk walk;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr) continue;
    std::unique_ptr<TzvTable> mine = row.Class->Create();
    const TzvTableLayout* layout = mine->Layout();
    if (layout == nullptr || std::string_view(row.FileStem) != layout->PhysicalName || !AnyUniqueKey(*layout)) continue;
    SCOPED_TRACE(std::string(row.FileStem));
    TzvTable plain(db_.get());
    plain.UseLayout(*layout);
    plain.Open();
    try {
      // A record of zeros, as the file's keys take it; one that a class's range or keys do not
      // take (a row of zeros already there) is passed over.
      plain.Insert();
      plain.Post();
    } catch (const std::exception&) {
      if (plain.State() == dsInsert) plain.Cancel();
      continue;
    }
    ++walk.Tables;
    TzvTable second(db_.get());
    second.UseLayout(*layout);
    second.Open();
    ThroughTheEngine(plain, second, *layout, walk);
    try {
      mine->SetDatabase(db_.get());
      mine->Open();
      ThroughTheClass(*mine, plain, *layout, walk);
    } catch (const std::exception& e) {
      if (RawStatus(e)) walk.Faults.push_back(std::string(row.FileStem) + " opening its class: " + e.what());
    }
    plain.Delete();
  }
  EXPECT_GE(walk.Tables, 300);
  EXPECT_GE(walk.Met, 300);
  std::fprintf(stderr, "%d tables, %d met the key through the engine, %d refused through the class\n", walk.Tables,
               walk.Met, walk.ClassMet);
  for (const std::string& fault : walk.Faults) ADD_FAILURE() << fault;
}

// Registers whose rules say nothing of a code in use: a second record of a code, posted by one user
// as a screen posts it (its rules first), meets the engine's words naming the register and the code.
TEST_F(DuplicateKeys, ASecondRecordOfACodeInUseIsRefusedInWordsNamingTheRegister) {
  const struct {
    const char* What;
    std::function<std::unique_ptr<TzvTable>(TzvDatabase*)> Make;
    const char* CodeField;
    std::vector<std::pair<const char*, const char*>> Others;  // fields the rules ask for
    bool Validated;  // posted after its rules, as a screen posts it
  } cases[] = {
      // The course's rules ask for a booking type set up for courses, and nothing of the code.
      {"a course", [](TzvDatabase* db) { return std::make_unique<_TTableEMCourses>(db); }, "Courses",
       {{"Description", "Námskeið"}}, false},
      {"a department", [](TzvDatabase* db) { return std::make_unique<_TTableGEDim1>(db); }, "Number",
       {{"Name", "Deild"}}, true},
      {"a project", [](TzvDatabase* db) { return std::make_unique<_TTableGEDim2>(db); }, "Number",
       {{"Name", "Verkefni"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::unique_ptr<TzvTable> t = c.Make(db_.get());
    t->Open();
    auto add = [&] {
      t->Insert();
      t->FieldByNameZv(c.CodeField)->SetAsString("K77");
      for (const auto& [field, value] : c.Others) t->FieldByNameZv(field)->SetAsString(value);
      if (c.Validated) t->Validate(nullptr);
      t->Post();
    };
    add();
    try {
      add();
      ADD_FAILURE() << "stored twice";
    } catch (const EzvDatabaseError& e) {
      const std::string text = e.what();
      EXPECT_EQ(e.ErrorNumber, 5);
      EXPECT_FALSE(Raw(text)) << text;
      // The code field by its caption; one with no caption of its own by its value alone.
      const TzvField* code = t->FieldByNameZv(c.CodeField);
      const std::string label = SameNameNoCase(code->DisplayLabel(), c.CodeField) ? "" : code->DisplayLabel() + " ";
      EXPECT_NE(text.find("Færsla með lyklinum " + label + "\"K77\" er þegar til í " + t->DisplayName() + "."),
                std::string::npos)
          << text;
    }
    if (t->State() != dsBrowse) t->Cancel();
  }
}

// A sample of tables: a record written in a wider transaction, beside a row of another register;
// another user stores the record's key before the commit. The commit is refused in words naming the
// register and the key, and neither of the transaction's rows is kept.
TEST_F(DuplicateKeys, AKeyTakenBeforeTheCommitIsSaidInWordsAndNothingIsKept) {
  auto other = Connect("anna");
  KeyWalk walk;
  std::unique_ptr<TzvTable> beside;  // the first table of the sample holds the transaction's other row
  for (int i = 0; i < TableRegistryCount() && walk.Tables < 40; i += 3) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr) continue;
    std::unique_ptr<TzvTable> probe = row.Class->Create();
    const TzvTableLayout* layout = probe->Layout();
    if (layout == nullptr || std::string_view(row.FileStem) != layout->PhysicalName ||
        !UniqueKeyBesidesTheNumber(*layout))
      continue;
    SCOPED_TRACE(std::string(row.FileStem));
    if (!beside) {
      beside = std::make_unique<TzvTable>(db_.get());
      beside->UseLayout(*layout);
      beside->Open();
      continue;
    }
    TzvTable mine(db_.get()), theirs(other.get());
    mine.UseLayout(*layout);
    theirs.UseLayout(*layout);
    mine.Open();
    theirs.Open();
    // Counted on tables of their own: a table's count follows its own posts.
    auto count = [&](const TzvTableLayout& of) {
      TzvTable t(db_.get());
      t.UseLayout(of);
      t.Open();
      return t.RecordCount();
    };
    const int before = count(*layout);
    const int besideBefore = count(*beside->Layout());
    db_->StartTransaction();
    TBookmark theirsAt;
    try {
      beside->Insert();
      beside->Post();
      mine.Insert();
      mine.Post();
      // A record of zeros with a number of its own: the other user's takes the same key.
      theirs.Insert();
      theirs.Post();
      theirsAt = theirs.GetBookmark();
    } catch (const std::exception&) {
      db_->Rollback();
      continue;  // a record of zeros the keys do not take twice in one file
    }
    ++walk.Tables;
    try {
      db_->Commit();
      // Both records stand: the key leaves a record of zeros out. Nothing was met.
      --walk.Tables;
      continue;
    } catch (const EzvDatabaseError& e) {
      const std::string text = e.what();
      ++walk.Committed;
      if (e.ErrorNumber != 5 || Raw(text) || text.find(" er þegar til í " + RegisterOf(mine, *layout) + ".") == std::string::npos)
        walk.Faults.push_back(std::string(row.FileStem) + ": " + std::to_string(e.ErrorNumber) + " " + text);
    }
    EXPECT_FALSE(db_->TransactionActive());
    if (count(*layout) != before + 1 || count(*beside->Layout()) != besideBefore)
      walk.Faults.push_back(std::string(row.FileStem) + ": a row of the refused transaction was kept");
    theirs.GotoBookmark(theirsAt);
    theirs.Delete();
  }
  EXPECT_GE(walk.Committed, 20);
  for (const std::string& fault : walk.Faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace zv
