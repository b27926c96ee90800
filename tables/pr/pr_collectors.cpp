/*
 * Defines the tables of collectors and of the links from funds and unions to them. The link table
 * only has its layout, while the collector table also guards its web-service login: the password
 * is marked secret when the fields are made, and both login fields are checked for blanks before
 * the record is accepted.
 */
#include "tables/pr/pr_collectors.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kEntityFields[] = {ZV_PRCOLLECTORENTITY_FIELDS(ZV_FIELD_DECL)};
// The second key allows duplicates, so type and code together do not ensure a single collector;
// only RecordId does.
constexpr TzvKeyDecl kEntityKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"EntityType", "Code"}},
};
constexpr TzvFieldDecl kLinkFields[] = {ZV_PRCOLLECTORPENSIONLABOUR_FIELDS(ZV_FIELD_DECL)};
// The collector leads the key, so giving just its type and code reaches all of its links.
// Duplicates are allowed here too.
constexpr TzvKeyDecl kLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CollectorType", "CollectorCode", "PenLabType", "PenLabCode"}},
};

}  // namespace

constinit const TzvTableLayout kPrCollectorEntityLayout{
    .PhysicalName = "PRCOLENT", .TableId = IDTABLEPRCOLLECTORENTITY, .DisplayName = "Innheimtuaðilar",
    .Fields = kEntityFields, .Keys = kEntityKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrCollectorEntityClass};
constinit const TzvTableLayout kPrCollectorPensionLabourLayout{
    .PhysicalName = "PRCOPELA", .TableId = IDTABLEPRCOLLECTORPENSIONLABOUR,
    .DisplayName = "Tengingar innheimtuaðila", .Fields = kLinkFields, .Keys = kLinkKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTablePrCollectorPensionLabourClass};

ZV_TABLE_CLASS(_TTablePrCollectorEntity, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrCollectorPensionLabour, kTzvTableClass);

_TTablePrCollectorEntity::_TTablePrCollectorEntity(TzvDatabase* database)
    : TzvRecordTable(database, kPrCollectorEntityLayout) {}

// The password stays stored as typed (the collectors' client sends it), but no display, export or
// change log shows it.
void _TTablePrCollectorEntity::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().WebServicePassword->SecretValue = true;
  Obj().WebServicePassword->SecretExport = TzvField::TzvSecretExport::LeftOut;
}

// The first failing rule's field is reported; neither message shows the value.
void _TTablePrCollectorEntity::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PrCollectorEntityObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  // Each failure goes through here, so that the field kept is the first one even when both rules
  // fail: with a blank in both, it is the user name.
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  // An empty text, or one of nothing but blanks, passes as not filled in. Otherwise a blank
  // anywhere counts, also at the ends: "ab c" and " abc" both fail.
  auto hasBlank = [](const std::string& text) {
    return !_BOff_(text).empty() && text.find(' ') != std::string::npos;
  };
  if (hasBlank(o.WebServiceUserName->AsString()))
    fail(zvFormatString("Notandanafn má ekki innihalda bil", {}, 3042870), o.WebServiceUserName);
  if (hasBlank(o.WebServicePassword->AsString()))
    fail(zvFormatString("Lykilorð má ekki innihalda bil", {}, 3042872), o.WebServicePassword);
  ThrowValidateMessageIfNeeded(messages, failed);
}

_TTablePrCollectorPensionLabour::_TTablePrCollectorPensionLabour(TzvDatabase* database)
    : TzvRecordTable(database, kPrCollectorPensionLabourLayout) {}

}  // namespace zv
