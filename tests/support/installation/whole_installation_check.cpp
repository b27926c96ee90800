#include "tests/support/installation/whole_installation_check.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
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

const std::vector<TStoredFigure> kSalesFigures{{"NetAmount", TSumOf::Values, "NetAmount"},
                                               {"TotalDiscount", TSumOf::Values, "Discount"},
                                               {"NetCurAmount", TSumOf::Values, "NetCurAmount"},
                                               {"TotalCurDiscount", TSumOf::Values, "CurDiscount"}};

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

// What a line gives one of its head's stored figures.
long double Part(TzvTable& line, const TStoredFigure& f) {
  if (f.Of == TSumOf::Rows) return 1;
  const double v = line.FieldByNameZv(f.LineField)->AsFloat();
  switch (f.Of) {
    case TSumOf::Debits: return v > 0 ? v : 0;
    case TSumOf::Credits: return v < 0 ? -v : 0;
    default: return v;
  }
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

  // Every head's stored figures of `t` equal what its lines sum to (a head of `alsoChecked` is
  // asked also when it has none). Lines are streamed once.
  void StoredTotals(const TStoredTotals& t, const std::set<int32_t>& alsoChecked = {}) {
    std::unique_ptr<TzvTable> lines = Open(fDb, t.LineTable);
    std::unique_ptr<TzvTable> heads = Open(fDb, t.HeadTable);
    if (!lines || !heads || Full()) return;
    std::map<int32_t, std::vector<long double>> sums;  // a head's figures, in the order of t.Figures
    for (lines->First(); !lines->Eof(); lines->Next()) {
      auto& s = sums[lines->FieldByNameZv(t.LineHeadField)->AsInteger()];
      s.resize(t.Figures.size());
      for (size_t i = 0; i < t.Figures.size(); ++i) s[i] += Part(*lines, t.Figures[i]);
    }
    for (heads->First(); !heads->Eof() && !Full(); heads->Next()) {
      const int32_t id = heads->FieldByNameZv("RecordId")->AsInteger();
      const auto found = sums.find(id);
      if (found == sums.end() && t.OnlyHeadsWithLines && alsoChecked.count(id) == 0) continue;
      for (size_t i = 0; i < t.Figures.size(); ++i) {
        const double stored = heads->FieldByNameZv(t.Figures[i].HeadField)->AsFloat();
        const double summed = found == sums.end() ? 0.0 : static_cast<double>(found->second[i]);
        if (std::fabs(stored - summed) <= 0.005 + 1e-9 * std::fabs(summed)) continue;
        Fault(std::string(t.Rule) + " " + std::to_string(id) + " keeps " + t.Figures[i].HeadField + " " +
              std::to_string(stored) + ", its lines make " + std::to_string(summed));
      }
    }
  }

  // The ledger's balance rows of an account (record type 0) and of each of its dimensions (types 1
  // to 3) hold, over every period and month, debits less credits equal to the amounts of the ledger
  // rows that move them.
  void LedgerBalances() {
    std::unique_ptr<TzvTable> rows = Open(fDb, IDTABLEGLTRANSACTIONS);
    std::unique_ptr<TzvTable> balances = Open(fDb, IDTABLEGLACCOUNTBALANCE);
    if (!rows || !balances || Full()) return;
    std::map<std::string, long double> moved;  // "account/type/dim"
    auto key = [](const std::string& account, int type, const std::string& dim) {
      return ISLUppercaseString(_BOff_(account)) + "/" + std::to_string(type) + "/" + ISLUppercaseString(_BOff_(dim));
    };
    for (rows->First(); !rows->Eof(); rows->Next()) {
      const long double amount = rows->FieldByNameZv("Amount")->AsFloat();
      const std::string account = rows->FieldByNameZv("Account")->AsString();
      moved[key(account, 0, "")] += amount;
      for (int type = 1; type <= 3; ++type)
        if (const std::string dim = rows->FieldByNameZv("Dim" + std::to_string(type))->AsString(); !dim.empty())
          moved[key(account, type, dim)] += amount;
    }
    std::map<std::string, long double> kept;
    for (balances->First(); !balances->Eof(); balances->Next()) {
      long double net = 0;
      for (int i = 0; i <= 12; ++i) {
        const std::string bucket = (i < 10 ? "0" : "") + std::to_string(i);
        net += balances->FieldByNameZv("Debet" + bucket)->AsFloat() - balances->FieldByNameZv("Credit" + bucket)->AsFloat();
      }
      kept[key(balances->FieldByNameZv("AccountNumber")->AsString(), balances->FieldByNameZv("RecordType")->AsInteger(),
               balances->FieldByNameZv("Dim")->AsString())] += net;
    }
    for (const auto& [k, amount] : moved) kept.try_emplace(k, 0);
    for (const auto& [k, net] : kept) {
      const long double rowsMake = moved.count(k) ? moved[k] : 0;
      if (std::fabs(static_cast<double>(net - rowsMake)) <= 0.005 + 1e-9 * std::fabs(static_cast<double>(rowsMake))) continue;
      Fault("ledger balance " + k + " keeps " + std::to_string(static_cast<double>(net)) +
            ", its ledger rows make " + std::to_string(static_cast<double>(rowsMake)));
      if (Full()) return;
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

const std::vector<TStoredTotals>& StoredTotalsChecked() {
  static const std::vector<TStoredTotals> totals{
      {"payment batch", IDTABLEGEPAYMENTBATCH, IDTABLEGEPAYMENTBATCHLINE, "HeadId",
       {{"PaymentCount", TSumOf::Rows, nullptr}, {"TotalAmount", TSumOf::Values, "Amount"}}},
      // The sums a sales document keeps of its lines' own figures (the tax and the total carry the
      // rounding the head adds, so they are not sums of the lines).
      {"sales document", IDTABLESOHEAD, IDTABLESOLINE, "HeadId", kSalesFigures},
      {"posted sales document", IDTABLESOPOSTEDHEAD, IDTABLESOPOSTEDLINE, "HeadId", kSalesFigures},
      {"journal", IDTABLEGLJOURNALHEAD, IDTABLEGLJOURNALLINE, "HeadId",
       {{"TotalDebet", TSumOf::Debits, "Amount"}, {"TotalKredit", TSumOf::Credits, "Amount"}}},
      // Only the room-type bookings the hotel service keeps (with selection rows) count rooms so.
      {"room-type booking", IDTABLEEMRESOURCEBOOKING, IDTABLEEMHOTELROOMBOOKINGS, "ResourceBookingRecId",
       {{"NumberOfResourcesReserved", TSumOf::Values, "RoomCount"}}, true},
  };
  return totals;
}

const TStoredTotals& StoredTotalChecked(std::string_view rule) {
  for (const TStoredTotals& t : StoredTotalsChecked())
    if (rule == t.Rule) return t;
  throw std::invalid_argument("no stored total " + std::string(rule));
}

std::vector<std::string> CheckStoredTotal(TzvDefaultDatabase& db, const TStoredTotals& t,
                                          const std::set<int32_t>& alsoChecked, size_t limit) {
  TChecker c(db, limit);
  c.StoredTotals(t, alsoChecked);
  return std::move(c.Faults);
}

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
  for (const TStoredTotals& t : StoredTotalsChecked()) c.StoredTotals(t);
  c.LedgerBalances();
  return std::move(c.Faults);
}

}  // namespace zv::testing
