/*
 * Sets up the open and posted pay-run journal tables from the field macros in the header. Each
 * layout ties a field list, a key list and a table class together, and the matching constructor
 * hands that layout to TzvRecordTable. The two field lists share their head fields and come to the
 * same size: the posted one gives 1 byte of the 40-byte Filler to KIPosted and keeps 39.
 */
#include "tables/pr/pr_pay_run_journals.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kJournalFields[] = {ZV_PRPAYRUNJOURNAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kPostedFields[] = {ZV_PRPOSTEDPAYRUNJOURNAL_FIELDS(ZV_FIELD_DECL)};
// Index constants count positions in this list from 0, so kPrPayRunJournalByNumberYear = 1 means
// the second entry; reordering the entries would silently change what it selects.
constexpr TzvKeyDecl kPRPayRunJournalsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Number", "Year"}},
};
constexpr TzvKeyDecl kPostedKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Number", "Year"}},
    {kdDuplicates | kdModifiable, {"Year"}},
};

}  // namespace

constinit const TzvTableLayout kPrPayRunJournalLayout{
    .PhysicalName = "PRPRJOUR", .TableId = IDTABLEPRPAYRUNJOURNAL, .DisplayName = "Launakeyrslubók",
    .Fields = kJournalFields, .Keys = kPRPayRunJournalsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPayRunJournalClass};
constinit const TzvTableLayout kPrPostedPayRunJournalLayout{
    .PhysicalName = "PRPPRJOU", .TableId = IDTABLEPRPOSTEDPAYRUNJOURNAL, .DisplayName = "Bókuð launakeyrslubók",
    .Fields = kPostedFields, .Keys = kPostedKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPostedPayRunJournalClass};

ZV_TABLE_CLASS(_TTablePrPayRunJournal, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrPostedPayRunJournal, kTzvTableClass);

_TTablePrPayRunJournal::_TTablePrPayRunJournal(TzvDatabase* database)
    : TzvRecordTable(database, kPrPayRunJournalLayout) {}

void _TTablePrPayRunJournal::DoCreateFields() {
  // The base call has to come first: it creates the fields, and Voucher is reached through them.
  TzvRecordTable::DoCreateFields();
  Obj().Voucher->StringRJust = true;
}

_TTablePrPostedPayRunJournal::_TTablePrPostedPayRunJournal(TzvDatabase* database)
    : TzvRecordTable(database, kPrPostedPayRunJournalLayout) {}

void _TTablePrPostedPayRunJournal::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Voucher->StringRJust = true;
}

}  // namespace zv
