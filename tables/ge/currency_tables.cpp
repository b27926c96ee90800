/*
 * Sets up the currency heads and their dated rate lines, each stored either in a file shared by
 * country or in a file of the company's own. The two layouts of a pair point at the same field and
 * key arrays, so the record is the same wherever it lies. A table is constructed on the shared
 * layout, and its InternalOpen then picks the file, so the choice is made again at every open. For
 * a rate, the date drives the post: it becomes the sequence number, is validated, and after that
 * the base writes the record.
 */
#include "tables/ge/currency_tables.h"

#include "engine/database.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_CURHEAD_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number. CurrencyCode must stay second, because
// kByCurrencyCode in the header is 1.
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CurrencyCode")}},
};

constexpr TzvFieldDecl kLineFields[] = {ZV_CURLINE_FIELDS(ZV_FIELD_DECL)};
// The constructor names index 0 as the sequence index and kByCurrencyCodeCurrencyDate is 1, so
// these two entries can't change places without changing both.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {AltCollate("CurrencyCode"), "CurrencyDate"}},
};

// Whether the table's company keeps its own currency tables.
bool UsesCompanyCurrencyTables(TzvTable& table) {
  // A table with no database, or with a database that has no company, answers false before the
  // setting is read, and so falls back to the shared file.
  TzvDatabase* database = table.Database();
  return database != nullptr && !database->Company().empty() &&
         GetDefaultDatabase(table).GetGeCtrlNumber(setting::kGeUseCompanyCurrencyTables) != 0;
}

// Points the table at the company's file or the shared one before it opens.
void ChooseCurrencyFile(TzvTable& table, const TzvTableLayout& shared, const TzvTableLayout& company) {
  // Must run before the base InternalOpen, which opens whatever name and path are set by then.
  // UseCompany and country dependence are set as opposites on both branches, so a table that is
  // reopened after the setting changed keeps nothing of its earlier choice.
  const bool own = UsesCompanyCurrencyTables(table);
  const TzvTableLayout& layout = own ? company : shared;
  table.SetTableName(LayoutFileName(layout));
  table.SetDatapath(LayoutDatapath(layout));
  table.UseCompany = own;
  table.SetCountryDependent(!own);
}

}  // namespace

constinit const TzvTableLayout kCurrencyHeadLayout{
    .PhysicalName = "CURHEADS", .TableId = IDTABLECURRENCYHEADS, .DisplayName = "Gjaldmiðlar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Common, .CountryDependent = true,
    .Class = &k_TTableCurrencyHeadClass};
// The same record in the company's folder; the head class opens it itself, so no class is named.
constinit const TzvTableLayout kCompanyCurrencyHeadLayout{
    .PhysicalName = "GECURHE", .TableId = IDTABLEGECOMPANYCURRENCYHEADS, .DisplayName = "Gjaldmiðlar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company};
constinit const TzvTableLayout kCurrencyLineLayout{
    .PhysicalName = "CURLINES", .TableId = IDTABLECURRENCYLINES, .DisplayName = "Gengi",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Common, .CountryDependent = true,
    .Class = &k_TTableCurrencyLineClass};
constinit const TzvTableLayout kCompanyCurrencyLineLayout{
    .PhysicalName = "GECURLI", .TableId = IDTABLEGECOMPANYCURRENCYLINES, .DisplayName = "Gengi",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company};

ZV_TABLE_CLASS(_TTableCurrencyHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableCurrencyLine, k_BaseLineTableClass);

_TTableCurrencyHead::_TTableCurrencyHead(TzvDatabase* database) : TzvRecordTable(database, kCurrencyHeadLayout) {
  // Replaces the id that came with the layout, so this object reports the id of the rate lines and
  // not IDTABLECURRENCYHEADS.
  SetTableID(IDTABLECURRENCYLINES);
}

void _TTableCurrencyHead::InternalOpen() {
  ChooseCurrencyFile(*this, kCurrencyHeadLayout, kCompanyCurrencyHeadLayout);
  TzvRecordTable::InternalOpen();
}

void _TTableCurrencyHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Set after the base has prepared the new record, so the 2 is not overwritten by the base's own
  // defaults.
  Obj().NumberOfDecimals->SetAsInteger(2);
}

_TTableCurrencyLine::_TTableCurrencyLine(TzvDatabase* database) : TzvRecordTable(database, kCurrencyLineLayout) {
  SetSeqNumberIndexNumer(0);
}

void _TTableCurrencyLine::InternalOpen() {
  ChooseCurrencyFile(*this, kCurrencyLineLayout, kCompanyCurrencyLineLayout);
  TzvRecordTable::InternalOpen();
}

void _TTableCurrencyLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Rates are shown to eight decimals, and a column of rates totals as their average.
  CurLineObject& o = Obj();
  for (TzvField* f : {o.RateBuy, o.RateSell, o.RateCust, o.RateAverage}) {
    f->Decimals = 8;
    // This is an assignment, so it replaces options set earlier on the field instead of adding to
    // them.
    f->FieldOptions = foSumKindAVG;
  }
}

void _TTableCurrencyLine::RefreshLineFields(_BaseHeadTable& head) {
  TzvRecordTable::RefreshLineFields(head);
  // The code is repeated on the line because index 1 starts with it: a rate can then be found by
  // currency and date without going through its head.
  Obj().CurrencyCode->SetAsString(head.FieldByNameZv("CurrencyCode")->AsString());
}

void _TTableCurrencyLine::InternalPost() {
  CurLineObject& o = Obj();
  // Copying the date here keeps index 0 in date order even when the date of an existing rate is
  // edited. It happens before validation, but a missing date still never reaches the file, because
  // Validate refuses it before the base post runs.
  o.SequenceNumber->SetAsInteger(static_cast<int32_t>(o.CurrencyDate->AsDate()));
  Validate(nullptr);
  TzvRecordTable::InternalPost();
}

void _TTableCurrencyLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  CurLineObject& o = Obj();
  const uint32_t date = o.CurrencyDate->AsDate();
  std::string messages;
  // The comparison with today is strict: a rate dated today passes and one dated tomorrow is
  // refused. A date of 0 means that none was entered, and it is caught first because it would pass
  // the second test.
  if (date == 0)
    ThrowOrAddValidateMessage(zvFormatString("Vantar dagsetningu", {}, 3045554), o.CurrencyDate, messages);
  else if (date > MachineDate())
    ThrowOrAddValidateMessage(zvFormatString("Ekki hægt að skrá gengi fram í tímann", {}, 3045555),
                              o.CurrencyDate, messages);
  ThrowValidateMessageIfNeeded(messages, o.CurrencyDate);
}

}  // namespace zv
