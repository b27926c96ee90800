// Lookups over the compiled-in registry rows: an id index built once, a scan by stem for file
// names (first row wins, which is what the shared customer file relies on), and the class slots.
#include "engine/table_registry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/dictionary_table_classes.h"
#include "engine/table_registry_rows.h"
#include "foundation/ascii_text.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/link_keys.h"
#include "vocabulary/combo_values.h"

namespace zv {
namespace {

using registry_rows::TableRegistryRow;

struct TableDefAlias {
  int32_t TableId;
  int32_t DefinitionOf;
};

constexpr TableDefAlias kTableDefAliases[] = {
    {8197, 8193},
    {8198, 8194},
    {8513, 8512},
    {8515, 8514},
    {8713, 8711},
    {8714, 8712},
    {8962, 8960},
    {8963, 8961},
    {8983, 8960},
    {8984, 8961},
    {8995, 8960},
    {8996, 8961},
    {9000, 8960},
    {9001, 8961},
    {9003, 8985},
    {9228, 9222},
    {9229, 9223},
    {9273, 9267},
    {9280, 9268},
    {9493, 9491},
    {9494, 9492},
    {9496, 9472},
    {9497, 9473},
    {9500, 9499},
    {9734, 9729},
    {9735, 9730},
    {10066, 10064},
    {10244, 11012},
    {10585, 10583},
    {10586, 10584},
    {10595, 10594},
    {12125, 10267},
    {12126, 10379},
};

constexpr int32_t kChangeLoggedIds[] = {
    8192, 8448, 8449, 8450, 8461, 8462, 8704, 8706, 8710, 8711,
    8712, 8713, 8714, 8960, 8961, 8962, 8963, 8972, 8973, 9216,
    9217, 9218, 9225, 9230, 9231, 9234, 9235, 9261, 9728, 9729,
    9730, 9737, 9738, 9984, 9985, 9986, 9987, 9988, 9989, 9990,
    9991, 9992, 9993, 9994, 9995, 9996, 9997, 9998, 9999, 10003,
    10016, 10018, 10022, 10023, 10024, 10043, 10047, 10051, 10052, 10060,
    10067, 10068, 10242, 10243, 10245, 10246, 10250, 10251, 10289, 10290,
    10294, 10322, 10353, 10388, 10615, 11012, 11264, 11345, 11356, 11362,
    11367, 11369, 12051, 12054, 12055, 12092,
};

constexpr int kRowCount = 973;

// The rows in registry order, gathered once from the three parts.
const std::vector<const TableRegistryRow*>& Rows() {
  static const std::vector<const TableRegistryRow*> rows = [] {
    std::vector<const TableRegistryRow*> all;
    all.reserve(kRowCount);
    for (auto part : {registry_rows::RowsA(), registry_rows::RowsB(), registry_rows::RowsC()})
      for (const auto& row : part) all.push_back(&row);
    return all;
  }();
  return rows;
}

// Id to row position, sorted by id.
const std::vector<std::pair<int32_t, int>>& IdIndex() {
  static const std::vector<std::pair<int32_t, int>> index = [] {
    const auto& rows = Rows();
    std::vector<std::pair<int32_t, int>> ix;
    ix.reserve(rows.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) ix.emplace_back(rows[i]->Id, i);
    std::sort(ix.begin(), ix.end());
    return ix;
  }();
  return index;
}

// Class name to row position, sorted by name (several rows may name one class).
const std::vector<std::pair<std::string_view, int>>& ClassNameIndex() {
  static const std::vector<std::pair<std::string_view, int>> index = [] {
    const auto& rows = Rows();
    std::vector<std::pair<std::string_view, int>> ix;
    ix.reserve(rows.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (rows[i]->ClassName != nullptr && rows[i]->ClassName[0] != '\0') ix.emplace_back(rows[i]->ClassName, i);
    std::sort(ix.begin(), ix.end());
    return ix;
  }();
  return index;
}

std::array<std::atomic<TzvTableClass>, kRowCount>& ClassSlots() {
  static std::array<std::atomic<TzvTableClass>, kRowCount> slots{};
  return slots;
}

std::atomic<void (*)()> gClassRegistrationHook{nullptr};

// Classes of record files without a row of their own, by upper-case stem.
struct FileClasses {
  std::mutex Lock;
  std::vector<std::pair<std::string, TzvTableClass>> Items;
};
FileClasses& ClassesOfFiles() {
  static FileClasses classes;
  return classes;
}

// The upper-case stem of a file name: folder and extension removed.
std::string StemOf(std::string_view fileName) {
  size_t slash = fileName.find_last_of("\\/");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  size_t dot = fileName.rfind('.');
  if (dot != std::string_view::npos) fileName = fileName.substr(0, dot);
  return AsciiUpper(fileName);
}

// Row position by id, read straight at the id (every look-up of a table by id passes here, several
// times a record when a table class looks up names); -1 where no row has the id. Empty when an id
// lies beyond the range kept so.
constexpr int32_t kRegistryDirectIds = 1 << 16;
static_assert(kRowCount <= 32767, "row positions are kept as 16-bit numbers");
const std::vector<int16_t>& RowsById() {
  static const std::vector<int16_t> byId = [] {
    const auto& ix = IdIndex();
    std::vector<int16_t> v;
    if (ix.empty() || ix.front().first < 0 || ix.back().first >= kRegistryDirectIds) return v;
    v.assign(static_cast<size_t>(ix.back().first) + 1, -1);
    for (auto it = ix.rbegin(); it != ix.rend(); ++it) v[static_cast<size_t>(it->first)] = static_cast<int16_t>(it->second);
    return v;
  }();
  return byId;
}

int FindRow(int32_t tableId) {
  const auto& byId = RowsById();
  if (!byId.empty()) return tableId >= 0 && static_cast<size_t>(tableId) < byId.size() ? byId[static_cast<size_t>(tableId)] : -1;
  const auto& ix = IdIndex();
  auto it = std::lower_bound(ix.begin(), ix.end(), std::pair<int32_t, int>(tableId, -1));
  if (it == ix.end() || it->first != tableId) return -1;
  return it->second;
}

}  // namespace

int TableRegistryCount() { return static_cast<int>(Rows().size()); }

TzvTableRegistryEntry TableRegistryRowAt(int position) {
  const auto& rows = Rows();
  if (position < 0 || position >= static_cast<int>(rows.size()))
    throw Exception(Format("Table registry row %d out of range", {position}));
  const TableRegistryRow& row = *rows[position];
  TzvTableRegistryEntry e;
  e.TableId = row.Id;
  e.Constant = row.Constant;
  e.FileStem = row.FileStem;
  if (row.ClassName != nullptr) e.ClassName = row.ClassName;
  e.Class = ClassSlots()[position].load(std::memory_order_acquire);
  return e;
}

int RegisterzvTableClass(TzvTableClass cls) {
  if (cls == nullptr || cls->ClassName.empty()) return 0;
  // Every class registers at start-up: a scan of every row for each would cost the start of every
  // program more than a short run's own work.
  const auto& index = ClassNameIndex();
  const auto [from, to] = std::equal_range(index.begin(), index.end(), std::pair<std::string_view, int>(cls->ClassName, -1),
                                           [](const auto& a, const auto& b) { return a.first < b.first; });
  int filled = 0;
  for (auto it = from; it != to; ++it) {
    ClassSlots()[static_cast<size_t>(it->second)].store(cls, std::memory_order_release);
    ++filled;
  }
  return filled;
}

void PrepareIdTableConsToIdTableStringMap() { IdIndex(); }

void InstallTableRegistryHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetIdTableConsToFileNameHook([](int tableId, std::string_view extension) {
      return IdTableConsToFileName(tableId, extension);
    });
    // Enumeration 9999 names tables by id; the vocabulary cannot reach the registry itself.
    SetComboTableFileNameHook([](int32_t tableId) { return IdTableConsToFileName(tableId, ""); });
  });
  // The dictionary tables are the engine's own classes; the modules register theirs by the hook.
  RegisterDictionaryTableClasses();
  if (void (*hook)() = gClassRegistrationHook.load(std::memory_order_acquire)) hook();
}

void SetTableClassRegistrationHook(void (*hook)()) {
  gClassRegistrationHook.store(hook, std::memory_order_release);
}

std::string IdTableConsToFileName(int32_t tableId, std::string_view extension) {
  int pos = FindRow(tableId);
  if (pos < 0)
    return "IdTableConsToFileName - IdTableCons: " + std::to_string(tableId) + " not found.";
  std::string name = Rows()[pos]->FileStem;
  name.append(extension);
  return name;
}

int32_t FileNameToIdTableCons(std::string_view fileName) {
  std::string stem = StemOf(fileName);
  // GEDIM3 was the older name of the funds file.
  if (stem == "GEDIM3") stem = "DOFUNDS";
  for (const TableRegistryRow* row : Rows())
    if (stem == row->FileStem) return row->Id;
  return 0;
}

TzvTableClass GetzvTableClassFromId(int32_t tableId) {
  int pos = FindRow(tableId);
  if (pos < 0) return nullptr;
  return ClassSlots()[pos].load(std::memory_order_acquire);
}

TzvTableClass GetzvTableClassFromName(std::string_view fileName) {
  if (const int32_t id = FileNameToIdTableCons(fileName); id != 0) return GetzvTableClassFromId(id);
  const std::string stem = StemOf(fileName);
  FileClasses& classes = ClassesOfFiles();
  std::lock_guard<std::mutex> guard(classes.Lock);
  for (const auto& [file, cls] : classes.Items)
    if (file == stem) return cls;
  return nullptr;
}

void RegisterzvTableClassFile(std::string_view fileStem, TzvTableClass cls) {
  const std::string stem = StemOf(fileStem);
  FileClasses& classes = ClassesOfFiles();
  std::lock_guard<std::mutex> guard(classes.Lock);
  for (auto& item : classes.Items)
    if (item.first == stem) {
      item.second = cls;
      return;
    }
  classes.Items.emplace_back(stem, cls);
}

TzvTableClass ReturnzvTableClass(std::string_view fileName) {
  return GetzvTableClassFromName(fileName);
}

TzvTableClass ReturnzvTableClass(int32_t tableId) { return GetzvTableClassFromId(tableId); }

std::string GetTableDefFileName(int32_t tableId) {
  // The three card-item tables share one definition file that has no table of its own.
  if (tableId >= 10380 && tableId <= 10382) return "GECARITM";
  auto it = std::lower_bound(std::begin(kTableDefAliases), std::end(kTableDefAliases), tableId,
                             [](const TableDefAlias& a, int32_t id) { return a.TableId < id; });
  if (it != std::end(kTableDefAliases) && it->TableId == tableId) tableId = it->DefinitionOf;
  return IdTableConsToFileName(tableId, {});
}

bool doMakeTableLogChanges(int32_t tableId) {
  return std::binary_search(std::begin(kChangeLoggedIds), std::end(kChangeLoggedIds), tableId);
}

}  // namespace zv
