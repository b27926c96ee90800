/*
 * Declares the open and posted pay-slip line tables and finds out whether a payment code occurs in
 * either. Both tables use the same fields and keys, so the posted class derives from the open one
 * and differs by its layout. The scanner opens its own pair of tables with just the two key fields
 * active, and its two public searches differ in the kind of code they pass to Search. Search then
 * sets a range for kind and code on one table after the other and asks whether it is empty.
 */
#include "tables/pr/pr_pay_slip_lines.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kLineFields[] = {ZV_PRPAYSLIPLINE_FIELDS(ZV_FIELD_DECL)};
// The second key is the one kPrPaySlipLineByCode (1) selects. It allows duplicates because a code
// may stand on many lines.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    // The scanner's search: a code's lines of one kind.
    {kdDuplicates | kdModifiable, {"TypeOfPaymentCode", "PaymentCode"}},
};

// Whether the table holds a line of the kind and code; only the two key fields are read.
bool HasLine(_TTablePrPaySlipLine& lines, int32_t type, const std::string& code) {
  TzvTableState state(lines);
  // The kind is part of the search because the same code text may exist in more than one code
  // table.
  state.Index(kPrPaySlipLineByCode).Range({Variant(type), Variant(code)}, {Variant(type), Variant(code)});
  lines.First();
  return !lines.IsEmpty();
}

template <class T>
std::unique_ptr<T> OpenKeyFieldsOnly(TzvDatabase* database) {
  auto t = std::make_unique<T>(database);
  t->DoNotCalcFields = true;
  t->Open();
  // Order matters: all fields are switched off first and the two needed ones back on. The other
  // fields of a row must not be relied on in a table opened this way.
  t->SetAllFields(false);
  t->Obj().TypeOfPaymentCode->SetActive(true);
  t->Obj().PaymentCode->SetActive(true);
  return t;
}

}  // namespace

constinit const TzvTableLayout kPrPaySlipLineLayout{
    .PhysicalName = "PRPSLINE", .TableId = IDTABLEPRPAYSLIPLINE, .DisplayName = "Launaseðlalínur",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPaySlipLineClass};
constinit const TzvTableLayout kPrPostedPaySlipLineLayout{
    .PhysicalName = "PRPPSLIN", .TableId = IDTABLEPRPOSTEDPAYSLIPLINE, .DisplayName = "Bókaðar launaseðlalínur",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPostedPaySlipLineClass};

ZV_TABLE_CLASS(_TTablePrPaySlipLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrPostedPaySlipLine, kTzvTableClass);

_TTablePrPaySlipLine::_TTablePrPaySlipLine(TzvDatabase* database)
    : TzvRecordTable(database, kPrPaySlipLineLayout) {}

// Lets the posted class pass its own layout through while keeping this class's record object and
// index constants.
_TTablePrPaySlipLine::_TTablePrPaySlipLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

_TTablePrPostedPaySlipLine::_TTablePrPostedPaySlipLine(TzvDatabase* database)
    : _TTablePrPaySlipLine(database, kPrPostedPaySlipLineLayout) {}

TPayslipLineScanner::TPayslipLineScanner(TzvDatabase* database)
    : fPrPaySlipLineTable(OpenKeyFieldsOnly<_TTablePrPaySlipLine>(database)),
      fPrPostedPaySlipLineTable(OpenKeyFieldsOnly<_TTablePrPostedPaySlipLine>(database)) {}

TPayslipLineScanner::~TPayslipLineScanner() = default;

void TPayslipLineScanner::SearchForGenPaymCode(const std::string& code, bool& searchFinished, bool& codeFound) {
  Search(kPrGeneralPaymentCode, code, searchFinished, codeFound);
}

void TPayslipLineScanner::SearchForPenLabCode(const std::string& code, bool& searchFinished, bool& codeFound) {
  Search(kPrPenLabPaymentCode, code, searchFinished, codeFound);
}

void TPayslipLineScanner::Search(int32_t type, const std::string& code, bool& searchFinished, bool& codeFound) {
  searchFinished = false;
  // The posted table is searched just when the open one has no such line.
  codeFound = HasLine(*fPrPaySlipLineTable, type, code) || HasLine(*fPrPostedPaySlipLineTable, type, code);
  // Set last, so a search that ends in an exception leaves the caller's flag false and codeFound
  // must not be used.
  searchFinished = true;
}

}  // namespace zv
