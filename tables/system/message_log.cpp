/*
 * Defines two parallel pairs of log tables, one in the company's folder and one in the SYSTEM
 * folder, each a head table with a line table under it. A line belongs to its head by HeadId and
 * is ordered by SequenceNumber. Line records are of variable length: the declared fields form the
 * fixed part and the text follows as TheMemo, which the line objects must therefore add to their
 * slots themselves.
 */
#include "tables/system/message_log.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGeHeadFields[] = {ZV_GESOAPMESSAGEHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kGeLineFields[] = {ZV_GESOAPMESSAGELINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kWSHeadFields[] = {ZV_WSSOAPMESSAGEHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kWSLineFields[] = {ZV_WSSOAPMESSAGELINE_FIELDS(ZV_FIELD_DECL)};

// RequestID allows duplicates, so a search by it may meet several heads.
constexpr TzvKeyDecl kGeHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"RequestID"}},
};
constexpr TzvKeyDecl kWSHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"RequestID"}},
    {kdDuplicates | kdModifiable, {AltCollate("CompanyId"), "RecordCreated"}},
};
// Serves both line tables, so both field lists must hold these two names. Duplicates are not
// allowed: a sequence number can occur only once under a head.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

// Taking the array by reference lets N be deduced, so both line field lists can use the one
// function.
template <size_t N>
std::vector<std::string> WithMemo(const TzvFieldDecl (&fields)[N]) {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : fields) names.emplace_back(f.Name);
  // TheMemo is not among the declared fields, so its name is added after them.
  names.emplace_back("TheMemo");
  return names;
}

}  // namespace

constinit const TzvTableLayout kGeSOAPMessageHeadLayout{
    .PhysicalName = "GESOAPHE", .TableId = IDTABLEGESOAPMESSAGEHEAD, .DisplayName = "SOAP skeyti",
    .Fields = kGeHeadFields, .Keys = kGeHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOAPMessageHeadClass};
constinit const TzvTableLayout kGeSOAPMessageLineLayout{
    .PhysicalName = "GESOAPLI", .TableId = IDTABLEGESOAPMESSAGELINE, .DisplayName = "SOAP skeyti, línur",
    .Fields = kGeLineFields, .Keys = kLineKeys, .VariableLength = true,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableSOAPMessageLineClass};
constinit const TzvTableLayout kWSSOAPMessageHeadLayout{
    .PhysicalName = "WSMESHEA", .TableId = IDTABLEWSSOAPMESSAGEHEAD, .DisplayName = "Vefþjónustuskeyti",
    .Fields = kWSHeadFields, .Keys = kWSHeadKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableWSSOAPMessageHeadClass};
constinit const TzvTableLayout kWSSOAPMessageLineLayout{
    .PhysicalName = "WSMESLIN", .TableId = IDTABLEWSSOAPMESSAGELINE,
    .DisplayName = "Vefþjónustuskeyti, línur", .Fields = kWSLineFields, .Keys = kLineKeys,
    .VariableLength = true, .Folder = TzvDataFolder::System,
    .Class = &k_TTableWSSOAPMessageLineClass};

// The base gets the full list of names first, because the member initializer SlotRef("TheMemo")
// runs after the base constructor and needs that slot to exist.
GeSOAPMessageLineObject::GeSOAPMessageLineObject()
    : TFieldsBaseObject(WithMemo(kGeLineFields), "GESOAPLI", 0) {}
WSSOAPMessageLineObject::WSSOAPMessageLineObject()
    : TFieldsBaseObject(WithMemo(kWSLineFields), "WSMESLIN", 0) {}

ZV_TABLE_CLASS(_TTableSOAPMessageHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSOAPMessageLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableWSSOAPMessageHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableWSSOAPMessageLine, kTzvTableClass);

_TTableSOAPMessageHead::_TTableSOAPMessageHead(TzvDatabase* database)
    : TzvRecordTable(database, kGeSOAPMessageHeadLayout) {}
_TTableSOAPMessageLine::_TTableSOAPMessageLine(TzvDatabase* database)
    : TzvRecordTable(database, kGeSOAPMessageLineLayout) {
  // Lines are numbered through index 0, the only key in kLineKeys.
  SetSeqNumberIndexNumer(0);
}
_TTableWSSOAPMessageHead::_TTableWSSOAPMessageHead(TzvDatabase* database)
    : TzvRecordTable(database, kWSSOAPMessageHeadLayout) {}
_TTableWSSOAPMessageLine::_TTableWSSOAPMessageLine(TzvDatabase* database)
    : TzvRecordTable(database, kWSSOAPMessageLineLayout) {
  SetSeqNumberIndexNumer(0);
}

}  // namespace zv
