#include "tests/support/installation/whole_installation_check.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/record_references.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/modules.h"

namespace zv::testing {

namespace {

// A plain table over the company's register of `tableId`, open for reading; null when the company
// has no such file.
std::unique_ptr<TzvTable> Open(TzvDefaultDatabase& db, int32_t tableId) {
  std::unique_ptr<TzvTable> table;
  try {
    CreateOpenTable(&db, table, tableId);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (table && !table->Active()) return nullptr;
  return table;
}

// A key as the faults show it: its values between slashes.
std::string Shown(std::string key) {
  if (!key.empty()) key.pop_back();
  for (char& c : key)
    if (c == '\x1f') c = '/';
  return key;
}

std::string Text(const std::vector<Variant>& key) {
  std::string text;
  for (const Variant& v : key) text += (text.empty() ? "" : "/") + v.ToString();
  return text;
}

// A declared reference in the engine's held form: its key fields in order (the naming field alone
// when it lists none).
TzvHeldReference AsHeld(int32_t sourceTableId, const TzvReferenceDecl& r) {
  TzvHeldReference held;
  held.SourceTableId = sourceTableId;
  held.Field = r.Field;
  held.TargetTableId = r.TableId;
  held.Index = r.Index;
  held.Owned = r.Owned;
  for (const char* k : r.Key)
    if (k != nullptr) held.Fields.emplace_back(k);
  if (held.Fields.empty()) held.Fields.emplace_back(r.Field);
  return held;
}

class TChecker {
public:
  TChecker(TzvDefaultDatabase& db, size_t limit) : fDb(db), fLimit(limit) {}
  std::vector<std::string> Faults;
  bool Full() const { return Faults.size() >= fLimit; }
  void Fault(std::string text) {
    if (!Full()) Faults.push_back(std::move(text));
  }

  // Every row of the layouts whose references own them names a record that is there.
  void OwnedRecords() {
    for (const TzvTableLayout* layout : DeclaredLayouts()) {
      std::vector<TzvHeldReference> owned;
      for (const TzvReferenceDecl& r : CheckedReferences(*layout))
        if (r.Owned) owned.push_back(AsHeld(layout->TableId, r));
      if (owned.empty() || Full()) continue;
      std::unique_ptr<TzvTable> rows = Open(fDb, layout->TableId);
      if (!rows) continue;
      for (rows->First(); !rows->Eof() && !Full(); rows->Next())
        for (const TzvHeldReference& r : owned) {
          const std::vector<Variant> key = ReferenceKey(*rows, r);
          if (key.empty() || Holds(r.TargetTableId, r.Index, key)) continue;
          Fault(ReferencedRegisterName(layout->TableId) + ": a row names " + ReferencedRegisterName(r.TargetTableId) + " " +
                Text(key) + ", which is gone");
        }
    }
  }

  // No two rows of `tableId` in the order of `index` share the values of `fields` (texts compared
  // as the rule compares them, without case and leading blanks).
  void OnePer(const char* rule, int32_t tableId, int index, std::vector<const char*> fields) {
    std::unique_ptr<TzvTable> rows = Open(fDb, tableId);
    if (!rows || Full()) return;
    rows->SetIndexNumber(index);
    std::string last;
    for (rows->First(); !rows->Eof() && !Full(); rows->Next()) {
      std::string key;
      bool blank = true;
      for (const char* f : fields) {
        const std::string value = ISLUppercaseString(_BOff_(rows->FieldByNameZv(f)->AsString()));
        blank = blank && (value.empty() || value == "0");
        key += value + "\x1f";
      }
      // A row of no value claims none (a prospect without an id number).
      if (blank) continue;
      if (key == last) Fault(std::string(rule) + ": two rows of " + Shown(key));
      last = std::move(key);
    }
  }

  // The rows of each head (in the order of `headField` first) share the values of `fields` with no
  // other row of the head.
  void OnePerOfHead(const char* rule, int32_t tableId, const char* headField, std::vector<const char*> fields) {
    std::unique_ptr<TzvTable> rows = Open(fDb, tableId);
    if (!rows || Full()) return;
    rows->SetIndexNumber(0);
    int32_t head = -1;
    std::set<std::string> seen;
    for (rows->First(); !rows->Eof() && !Full(); rows->Next()) {
      const int32_t h = rows->FieldByNameZv(headField)->AsInteger();
      if (h != head) seen.clear(), head = h;
      std::string key;
      for (const char* f : fields) key += ISLUppercaseString(rows->FieldByNameZv(f)->AsString()) + "\x1f";
      if (!seen.insert(key).second)
        Fault(std::string(rule) + ": head " + std::to_string(h) + " has two rows of " + Shown(key));
    }
  }

  // A payment batch's line count and total are its lines'.
  void PaymentBatches() {
    std::unique_ptr<TzvTable> lines = Open(fDb, IDTABLEGEPAYMENTBATCHLINE);
    std::unique_ptr<TzvTable> batches = Open(fDb, IDTABLEGEPAYMENTBATCH);
    if (!lines || !batches || Full()) return;
    std::map<int32_t, std::pair<int, long double>> sums;  // streamed once; a batch's figures
    for (lines->First(); !lines->Eof(); lines->Next()) {
      auto& s = sums[lines->FieldByNameZv("HeadId")->AsInteger()];
      ++s.first;
      s.second += lines->FieldByNameZv("Amount")->AsFloat();
    }
    for (batches->First(); !batches->Eof() && !Full(); batches->Next()) {
      const int32_t id = batches->FieldByNameZv("RecordId")->AsInteger();
      const auto& s = sums[id];
      const int count = batches->FieldByNameZv("PaymentCount")->AsInteger();
      const double total = batches->FieldByNameZv("TotalAmount")->AsFloat();
      if (count != s.first || std::fabs(static_cast<double>(s.second) - total) > 0.005)
        Fault("payment batch " + std::to_string(id) + " keeps " + std::to_string(count) + " lines and total " +
              std::to_string(total) + ", its lines are " + std::to_string(s.first) + " of " +
              std::to_string(static_cast<double>(s.second)));
    }
  }

private:
  bool Holds(int32_t tableId, int index, const std::vector<Variant>& key) {
    std::unique_ptr<TzvTable>& table = fTargets[tableId];
    if (!table) table = Open(fDb, tableId);
    if (!table) return true;  // no such register here: nothing to name
    table->SetIndexNumber(index);
    return table->Findkey(key);
  }

  TzvDefaultDatabase& fDb;
  size_t fLimit;
  std::map<int32_t, std::unique_ptr<TzvTable>> fTargets;
};

}  // namespace

std::span<const TzvReferenceDecl> CheckedReferences(const TzvTableLayout& layout) { return layout.References; }

std::vector<std::string> CheckWholeInstallation(TzvDefaultDatabase& db, size_t limit) {
  TChecker c(db, limit);
  c.OwnedRecords();
  c.OnePer("group codes", IDTABLEGEGROUPS, 1, {"GroupType", "Group"});
  c.OnePer("notifications of a type", IDTABLEGEUSERNOTIFCATION, 2, {"NotifyType"});
  c.OnePer("subscriptions", IDTABLEGEUSERNOTIFYSUBSCRIBE, 2, {"NotifyRecId", "LinkType", "LinkRecId"});
  c.OnePer("serial numbers", IDTABLEINSERIALNUMBERS, 1, {"ItemCode", "SerialNumber"});
  c.OnePer("item unit links", IDTABLEINITEMUNITCODELINK, 1, {"ItemCode", "UnitCode"});
  c.OnePer("item groups", IDTABLEINGROUPS, 1, {"GroupId"});
  c.OnePer("prospects", IDTABLECRMPROSPECTS, 1, {"IdNumber"});
  c.OnePerOfHead("customs misc entries", IDTABLEPOCUSTOMHEADMISC, "HeadId", {"TypeOfId", "Code"});
  c.OnePerOfHead("export misc entries", IDTABLESOEXPHMISC, "HeadId", {"TypeOfId", "Code"});
  c.PaymentBatches();
  return std::move(c.Faults);
}

}  // namespace zv::testing
