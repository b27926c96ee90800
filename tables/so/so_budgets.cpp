/*
 * Declares the head and line tables of a sales budget as data and ties them to the shared budget
 * classes. The field lists from the header and the keys here make one layout for each table, which
 * its constructor passes to the record table. The shared code then calls back into these classes
 * for the line table, the rules and the decimals, so little behaviour is written here.
 */
#include "tables/so/so_budgets.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tables/gl/gl_currency.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSOBudgetsHeadFields[] = {ZV_SOBUDGETHEAD_FIELDS(ZV_FIELD_DECL)};
// A code may come back year after year; within a year it names one budget.
constexpr TzvKeyDecl kSOBudgetsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("BudgetCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdModifiable, {"BudgetYear", AltCollate("BudgetCode")}},
};

constexpr TzvFieldDecl kSOBudgetsLineFields[] = {ZV_SOBUDGETLINE_FIELDS(ZV_FIELD_DECL)};
// A key's position is its index number: kByBreakOn is 1 and kByCustomer is 4, so a key put in
// front moves them. Only the first key refuses duplicates, so a sequence number occurs once within
// a head.
constexpr TzvKeyDecl kSOBudgetsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {"HeadId", AltCollate("BreakOn1"), AltCollate("BreakOn2"), AltCollate("BreakOn3"), AltCollate("BreakOn4")}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), "HeadId"}},
    {kdDuplicates | kdModifiable, {AltCollate("CustomerGroup"), "HeadId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "HeadId"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemGroup"), "HeadId"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "HeadId"}},
};

// NamedTypes counts the names before the first nullptr in KeyFields, so the two must change
// together.
constexpr TBudgetLineRules kSOLineRules{
    .KeyFields = {"SalesPerson", "CustomerGroup", "Customer", "ItemGroup", "ItemCode", nullptr, nullptr, nullptr},
    .NamedTypes = 5,
    .TruncateMonths = true,
    .QuantityOnAmountDecimals = true,
    .YearSumOnAmountDecimals = false};

}  // namespace

constinit const TzvTableLayout kSOBudgetHeadLayout{
    .PhysicalName = "SOBUDGH", .TableId = IDTABLESOBUDGETHEAD, .DisplayName = "Söluáætlanir",
    .Fields = kSOBudgetsHeadFields, .RecordLength = 422, .Keys = kSOBudgetsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOBudgetHeadClass};
constinit const TzvTableLayout kSOBudgetLineLayout{
    .PhysicalName = "SOBUDGL", .TableId = IDTABLESOBUDGETLINE, .DisplayName = "Söluáætlanir, línur",
    .Fields = kSOBudgetsLineFields, .RecordLength = 883, .Keys = kSOBudgetsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOBudgetLineClass};

ZV_TABLE_CLASS(_TTableSOBudgetHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSOBudgetLine, kTzvTableClass);

_TTableSOBudgetHead::_TTableSOBudgetHead(TzvDatabase* database) : TzvRecordTable(database, kSOBudgetHeadLayout) {}

// Returns a new line table that the caller owns, so the shared head code works on SOBUDGL.
std::unique_ptr<TzvTable> _TTableSOBudgetHead::NewLineTable(TzvDatabase* database) {
  return std::make_unique<_TTableSOBudgetLine>(database);
}

_TTableSOBudgetLine::_TTableSOBudgetLine(TzvDatabase* database) : TzvRecordTable(database, kSOBudgetLineLayout) {}

const TBudgetLineRules& _TTableSOBudgetLine::Rules() const { return kSOLineRules; }

// The inherited call comes first because it makes the Customer field. Unpadded, "9" would sort
// after "10".
void _TTableSOBudgetLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Customer numbers are numbers kept as text: right-justified they sort as numbers.
  Obj().Customer->StringRJust = true;
}

int _TTableSOBudgetLine::AmountDecimals() { return CompanyDecimals(GetDefaultDatabase(*this)); }

}  // namespace zv
