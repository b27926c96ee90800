// How a module reaches the tables and operations of a module ranked above it, which it may not
// include (scripts/check-layers): a table by its id through the registry, an operation through a
// hook slot that the lower module declares and the higher module's start-up fills. Either raises
// a plain "not built yet" error naming the operation when the higher module is missing.
#pragma once

#include <cstdint>
#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/table_class.h"
#include "facade/hook_slot.h"

namespace zv {

// The class the registry holds for the table id; raises "not built yet" naming the operation when
// the registry has none.
TzvTableClass HigherTableClass(int32_t tableId, std::string_view operation);

class TzvDatabase;
class TzvTable;

// A new table object of that class on the database, opened; its fields are read by name.
std::unique_ptr<TzvTable> OpenHigherTable(TzvDatabase* database, int32_t tableId, std::string_view operation);

class TzvField;

// The field of that name of a higher module's table; raises the field list's error when the
// table has none, so a layout that drifted from the names a lower module reads fails loudly.
TzvField& HigherField(TzvTable& table, std::string_view name);

class TzvDefaultDatabase;

// The decimals amounts show in the company: those of the company's currency, which the ledger
// (ranked above every module that asks here) gives through the facade's hook its set-up fills;
// amounts without VAT of a whole-unit currency keep two for the cents the VAT split leaves.
// Raises "not built yet" naming the operation without the ledger.
int32_t CompanyAmountDecimals(TzvDefaultDatabase& db, bool amountWithTax, std::string_view operation);

// Rows of data a lower module keeps about the tables of higher ones (the tables whose rows keep a
// record from being deleted, the register of each kind of person). The lower module declares the
// list (a global of its own, defined with ZV_PORT_SLOT); each higher module's start-up adds the rows
// of its own tables, and start-up names a list no module added to. Rows with an Order member are
// kept in that order whatever the order the modules start in, so that a rule that stops at the
// first row found answers as it always did. Rows are added during the program's start-up only
// (StartDataLayer, before any database is made); reading is then safe from any thread.
template <class Row>
class alignas(kPortSlotSize) THigherRows : public TPortSlotBase {
public:
  explicit constexpr THigherRows(std::string_view what) : TPortSlotBase(what, false) {}
  constexpr ~THigherRows() { delete fRows; }
  THigherRows(const THigherRows&) = delete;
  THigherRows& operator=(const THigherRows&) = delete;

  void Add(std::span<const Row> rows) {
    CheckFillingOpen();
    if (fRows == nullptr) fRows = new std::vector<Row>();
    fRows->insert(fRows->end(), rows.begin(), rows.end());
    fHolds = !fRows->empty();
    if constexpr (requires(const Row& r) { r.Order; })
      std::stable_sort(fRows->begin(), fRows->end(), [](const Row& a, const Row& b) { return a.Order < b.Order; });
  }
  // Every row added; raises "not built yet" naming the list when no module has added any.
  const std::vector<Row>& Rows() const {
    if (fRows == nullptr || fRows->empty()) RaiseNotBuiltYet(fOperation);
    return *fRows;
  }

private:
  // Made at the first Add, so that the list stays a constant of one size until start-up.
  std::vector<Row>* fRows = nullptr;
};

}  // namespace zv
