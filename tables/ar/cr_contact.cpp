/*
 * Defines the table of a prospect's contacts: its stored layout, its field set-up, the checks a
 * row must pass and what is deleted along with it. The layout is constant data built from the
 * field macro in the header, and the constructor hands it to the base class. DoCreateFields
 * prepares the field objects that Validate and InternalDelete later read through fObj.
 */
#include "tables/ar/cr_contact.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/crm_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/memo_services.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCRContactFields[] = {ZV_CRCONTACT_FIELDS(ZV_FIELD_DECL)};
// An entry's place in this list is its index number: the second entry is what kByProspectNumber =
// 1 selects, so a key put before it would send the searches by prospect to the wrong index.
constexpr TzvKeyDecl kCRContactKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Prospect", AltCollate("Number")}},
};


}  // namespace

constinit const TzvTableLayout kCRContactLayout{
    .PhysicalName = "CRCONTCT", .TableId = IDTABLECRMCONTACTS, .DisplayName = "Tengiliðir mögulegra viðskiptavina",
    .Fields = kCRContactFields, .RecordLength = 787, .Keys = kCRContactKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRContactClass};

ZV_TABLE_CLASS(_TTableCRContact, kTzvTableClass);

_TTableCRContact::_TTableCRContact(TzvDatabase* d) : TzvRecordTable(d, kCRContactLayout) {}

void _TTableCRContact::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  CRContactObject& o = *fObj;
  o.Prospect->StringRJust = true;
  o.Prospect->Viewid = IDTABLECRMPROSPECTS;
  // A name people type: a letter the record cannot hold (Ł) is kept as its nearest one, with a word.
  o.Name->NearestLetters = true;
  o.ZipCode->Viewid = IDTABLEPOSTCODES;
  o.CountryCode->Viewid = IDTABLECOUNTRY;
  o.JobTitleCode->Viewid = IDTABLEGEJOBTITLES;
}

void _TTableCRContact::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  CRContactObject& o = *fObj;
  TzvRuleList rules(*this);
  const std::string prospect = o.Prospect->AsString();
  // The raised error marks the field of the last broken rule.
  if (IsBlank(prospect))
    rules.FailMarking(o.Prospect, zvFormatString("Slá verður inn mögulegan viðskiptavin.", {}, 3040372));
  else if (!CRProspectExists(db, prospect, false))
    rules.FailMarking(o.Prospect,
                      zvFormatString("Mögulegur viðskiptavinur \"%s\" er ekki til.", {_BOff(prospect)}, 3040373));
  const std::string number = o.Number->AsString();
  // The duplicate lookup runs on insert only, since on an edit with an unchanged number it would
  // find the very row being edited. Without a prospect there is nothing to look under, so that
  // case reports the missing prospect alone.
  if (IsBlank(number))
    rules.FailMarking(o.Number, zvFormatString("Slá verður inn númer.", {}, 3040374));
  else if (State() == dsInsert && !prospect.empty() && CRContactExists(db, prospect, number, false))
    rules.FailMarking(o.Number, zvFormatString("Þegar er tengiliður með þetta númer.", {}, 3040375));
  rules.End();
}

void _TTableCRContact::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read before the delete, because the memos are found by this id together with the table id.
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, IDTABLECRMCONTACTS, recordId, Database());
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
