/*
 * Stores reverse-vending counts, deposit receipts and their user, card and web records, and moves
 * a receipt to archive files when it is deleted. The delete runs in one transaction: it holds the
 * receipt, copies it and its lines to the archive, deletes the lines and then the receipt. Posting
 * a live line holds the same receipt first, so the two operations wait for each other. The receipt
 * and line classes serve both live and archive files, told apart by a constructor flag that also
 * turns off the holding and the archiving. Opening a live receipt table creates missing archive
 * files and opens the helper tables that the delete needs.
 */
#include "tables/rc/rc_receipts.h"

#include <filesystem>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "platform/file_system.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/so/so_payment_services.h"

namespace zv {

namespace {

// Index 0 is the automatic RecordId and index 1 the code. Duplicates are allowed, so a search by
// code may have more than one matching row.
#define ZV_RC_CODE_KEYS(Name, Code) \
  constexpr TzvKeyDecl Name[] = {{0, {AutoInc("RecordId")}}, {kdDuplicates | kdModifiable, {AltCollate(Code)}}}

constexpr TzvFieldDecl kMachineFields[] = {ZV_RECMMACH_FIELDS(ZV_FIELD_DECL)};
ZV_RC_CODE_KEYS(kMachineKeys, "Number");
constexpr TzvFieldDecl kSortFields[] = {ZV_RECMSORT_FIELDS(ZV_FIELD_DECL)};
ZV_RC_CODE_KEYS(kSortKeys, "SortId");
constexpr TzvFieldDecl kBatchHeadFields[] = {ZV_RECMHEAD_FIELDS(ZV_FIELD_DECL)};
ZV_RC_CODE_KEYS(kBatchHeadKeys, "BatchNumber");
constexpr TzvFieldDecl kBatchLineFields[] = {ZV_RECMLINE_FIELDS(ZV_FIELD_DECL)};
// Takes the leading segment ready made, because text fields come wrapped in AltCollate while the
// two times do not. Rows with the same leading value follow in batch number order.
#define ZV_BY_BATCH(field) {kdDuplicates | kdModifiable, {field, AltCollate("BatchNumber")}}
// Unlike most tables here, index 0 is not RecordId but the unique pair of HeadId and
// SequenceNumber; the constructor names that index for the sequence numbers.
constexpr TzvKeyDecl kBatchLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("BatchNumber")}},
    ZV_BY_BATCH(AltCollate("APVendorBarCode")),
    ZV_BY_BATCH(AltCollate("UserBarCode")),
    ZV_BY_BATCH(AltCollate("APVendorNumber")),
    ZV_BY_BATCH(AltCollate("UserNumber")),
    ZV_BY_BATCH(AltCollate("ZvMachineNumber")),
    ZV_BY_BATCH(AltCollate("RcMachineNumber")),
    ZV_BY_BATCH(AltCollate("ItemBarCode")),
    ZV_BY_BATCH(AltCollate("ItemNumber")),
    ZV_BY_BATCH("B2When"),
    ZV_BY_BATCH("RcWhen"),
    {kdDuplicates | kdModifiable, {AltCollate("ItemBarCode"), "RcWhen"}},
};
#undef ZV_BY_BATCH
constexpr TzvFieldDecl kItemLinkFields[] = {ZV_RECMLINK_FIELDS(ZV_FIELD_DECL)};
ZV_RC_CODE_KEYS(kItemLinkKeys, "ItemCode");
constexpr TzvFieldDecl kVendorLinkFields[] = {ZV_RECMLAPV_FIELDS(ZV_FIELD_DECL)};
ZV_RC_CODE_KEYS(kVendorLinkKeys, "Number");
constexpr TzvFieldDecl kUserLinkFields[] = {ZV_RECMLUSE_FIELDS(ZV_FIELD_DECL)};
ZV_RC_CODE_KEYS(kUserLinkKeys, "Number");
constexpr TzvFieldDecl kReceiptFields[] = {ZV_GEREHEAD_FIELDS(ZV_FIELD_DECL)};
// Index 0 must remain RecordId, as HoldReceipt seeks a receipt by its id there. The date is paired
// with creator and with Number in both orders, so a range can be bound to one of them over a
// period, or to a period across them.
constexpr TzvKeyDecl kReceiptKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ReceiveNumber"}},
    {kdDuplicates | kdModifiable, {"CheckNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("RecordCreator"), "ReceiveDate"}},
    {kdDuplicates | kdModifiable, {"ReceiveDate", AltCollate("RecordCreator")}},
    {kdDuplicates | kdModifiable, {AltCollate("Number"), "ReceiveDate"}},
    {kdDuplicates | kdModifiable, {"ReceiveDate", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {"Origin", "PostMethod", "ReceiveDate", AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"InvoiceRecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("BatchNumber")}},
};
constexpr TzvFieldDecl kReceiptLineFields[] = {ZV_GERELINE_FIELDS(ZV_FIELD_DECL)};
// Index 0 keeps a receipt's lines together in sequence order. A range on HeadId alone therefore
// yields the lines of one receipt, which the archiving and the deleting of lines depend on.
constexpr TzvKeyDecl kReceiptLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"ReceiptDate", AltCollate("ItemCode")}},
};
constexpr TzvFieldDecl kUserFields[] = {ZV_GEREUSER_FIELDS(ZV_FIELD_DECL)};
ZV_RC_CODE_KEYS(kUserKeys, "UserId");
constexpr TzvFieldDecl kUserGroupFields[] = {ZV_GEREUGRP_FIELDS(ZV_FIELD_DECL)};
ZV_RC_CODE_KEYS(kUserGroupKeys, "UserGroup");
constexpr TzvFieldDecl kUserMachineFields[] = {ZV_GEREULNK_FIELDS(ZV_FIELD_DECL)};
ZV_RC_CODE_KEYS(kUserMachineKeys, "UserId");
constexpr TzvFieldDecl kCardFields[] = {ZV_GERECARD_FIELDS(ZV_FIELD_DECL)};
// Duplicates are allowed on the receipt's record id, so one receipt can have several card rows.
constexpr TzvKeyDecl kCardKeys[] = {{0, {AutoInc("RecordId")}}, {kdDuplicates | kdModifiable, {"GeReHeadRecId"}}};
constexpr TzvFieldDecl kBatchLinkFields[] = {ZV_GEREBATCH_FIELDS(ZV_FIELD_DECL)};
// Can be searched from the receipt or from the batch number, with duplicates on both sides: a
// receipt may have several batches and a batch several receipts.
constexpr TzvKeyDecl kBatchLinkKeys[] = {{0, {AutoInc("RecordId")}},
                                         {kdDuplicates | kdModifiable, {"GEReRecordId"}},
                                         {kdDuplicates | kdModifiable, {AltCollate("BatchNumber")}}};
constexpr TzvFieldDecl kRCReceiptsWebUserFields[] = {ZV_GEREWEB_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kRCReceiptsWebUserKeys[] = {{0, {AutoInc("RecordId")}},
                                       {kdDuplicates | kdModifiable, {AltCollate("UserId")}},
                                       {kdDuplicates | kdModifiable, {"WsUser"}}};
constexpr TzvFieldDecl kAuthFields[] = {ZV_GEWSAUTH_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kAuthKeys[] = {{0, {AutoInc("RecordId")}},
                                    {kdDuplicates | kdModifiable, {"AccessToken"}},
                                    {kdDuplicates | kdModifiable, {"WebUserRecordId"}}};
constexpr TzvFieldDecl kTrafficFields[] = {ZV_GEWSTRAF_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTrafficKeys[] = {{0, {AutoInc("RecordId")}}, {kdDuplicates | kdModifiable, {"RequestId"}}};
constexpr TzvFieldDecl kQueryFields[] = {ZV_GEWSQRY_FIELDS(ZV_FIELD_DECL)};
// RecordId is the sole index, so a search on another field has no key to use.
constexpr TzvKeyDecl kQueryKeys[] = {{0, {AutoInc("RecordId")}}};
#undef ZV_RC_CODE_KEYS

// Makes the archive file on the receipt file's definition when it is missing.
void EnsureArchiveFile(TzvTable& table, const TzvTableLayout& layout, const char* file) {
  // The directory and file name are joined without a separator, so the directory has to end in
  // one. The path is resolved without regard to letter case first, so that an archive stored in
  // other case is not taken as missing.
  const std::filesystem::path path = ResolvePathNoCase(table.GetDirectory() + file);
  // An existing file is left as it is, whatever its definition. The existence test throws on a
  // file system error, which then stops the opening of the receipt table.
  if (!std::filesystem::exists(path)) CreateLayoutRecordFile(layout, path.string(), *table.Database(), false);
}

}  // namespace

// A record length is stated for batch lines, receipts and receipt lines; the other layouts pass 0.
#define ZV_RC_LAYOUT(Name, Physical, Id, Display, FieldsArr, KeysArr, Length, Cls)                        \
  constinit const TzvTableLayout Name{.PhysicalName = Physical, .TableId = Id, .DisplayName = Display,     \
                                      .Fields = FieldsArr, .RecordLength = Length, .Keys = KeysArr,        \
                                      .Folder = TzvDataFolder::Company, .Class = &Cls}
ZV_RC_LAYOUT(kRecMMachineLayout, "RECMMACH", IDTABLERECMMACHINE, "Skilavélar", kMachineFields, kMachineKeys, 0,
             k_TTableRecMMachineClass);
ZV_RC_LAYOUT(kRecMSortCodesLayout, "RECMSORT", IDTABLERECMSORTCODES, "Flokkunarkóðar skilavéla", kSortFields,
             kSortKeys, 0, k_TTableRecMSortCodesClass);
ZV_RC_LAYOUT(kRecMBatchHeadLayout, "RECMHEAD", IDTABLERECMBATCHHEAD, "Talningar skilavéla", kBatchHeadFields,
             kBatchHeadKeys, 0, k_TTableRecMBatchHeadClass);
ZV_RC_LAYOUT(kRecMBatchLineLayout, "RECMLINE", IDTABLERECMBATCHLINE, "Línur talninga skilavéla", kBatchLineFields,
             kBatchLineKeys, 522, k_TTableRecMBatchLineClass);
ZV_RC_LAYOUT(kRecMINItemLinkLayout, "RECMLINK", IDTABLERECMINITEMLINK, "Vörutengingar skilavéla", kItemLinkFields,
             kItemLinkKeys, 0, k_TTableRecMINItemLinkClass);
ZV_RC_LAYOUT(kRecMAPVendorLinkLayout, "RECMLAPV", IDTABLERECMAPVENDORLINK, "Lánardrottnatengingar skilavéla",
             kVendorLinkFields, kVendorLinkKeys, 0, k_TTableRecMAPVendorLinkClass);
ZV_RC_LAYOUT(kRecMUserLinkLayout, "RECMLUSE", IDTABLERECMUSERLINK, "Notendatengingar skilavéla", kUserLinkFields,
             kUserLinkKeys, 0, k_TTableRecMUserLinkClass);
// This layout also describes the receipt archive. A change to its fields or keys concerns archive
// files already on disk too, since they are created only when missing.
ZV_RC_LAYOUT(kGeReceiveHeadLayout, "GEREHEAD", IDTABLEGERECEIVEHEADS, "Móttökukvittanir", kReceiptFields,
             kReceiptKeys, 449, k_TTableGeReceiveHeadClass);
ZV_RC_LAYOUT(kGeReceiveLineLayout, "GERELINE", IDTABLEGERECEIVELINES, "Línur móttökukvittana", kReceiptLineFields,
             kReceiptLineKeys, 294, k_TTableGeReceiveLineClass);
ZV_RC_LAYOUT(kGEReceiveUsersLayout, "GEREUSER", IDTABLEGERECEIVEUSERS, "Notendur móttöku", kUserFields, kUserKeys, 0,
             k_TTableGEReceiveUsersClass);
ZV_RC_LAYOUT(kGEReceiveUserGroupsLayout, "GEREUGRP", IDTABLEGERECEIVEUSERGROUPS, "Notendahópar móttöku",
             kUserGroupFields, kUserGroupKeys, 0, k_TTableGEReceiveUserGroupsClass);
ZV_RC_LAYOUT(kGEReceiveUserLinkToMachineLayout, "GEREULNK", IDTABLEGERECEIVEUSERLINKTOMACHINE,
             "Vélar notenda móttöku", kUserMachineFields, kUserMachineKeys, 0,
             k_TTableGEReceiveUserLinkToMachineClass);
ZV_RC_LAYOUT(kGEReceiveCreditCardsLayout, "GERECARD", IDTABLEGERECEIVECEDITCARDS, "Kortagreiðslur móttöku",
             kCardFields, kCardKeys, 0, k_TTableGEReceiveCreditCardsClass);
ZV_RC_LAYOUT(kGEReceiveBatchLinkLayout, "GEREBATCH", IDTABLEGERECEIVEBATCHLINK, "Talningar móttökukvittana",
             kBatchLinkFields, kBatchLinkKeys, 0, k_TTableGEReceiveBatchLinkClass);
ZV_RC_LAYOUT(kGEReceiveUserLinkWebserviceLayout, "GEREWEB", IDTABLEGERECEIVEUSERLINKWEBSERVICE,
             "Vefþjónustunotendur móttöku", kRCReceiptsWebUserFields, kRCReceiptsWebUserKeys, 0,
             k_TTableGEReceiveUserLinkWebserviceClass);
ZV_RC_LAYOUT(kGeWebAuthenticateLayout, "GEWSAUTH", IDTABLEGEWEBAUTHENTICATE, "Innskráningar vefþjónustu", kAuthFields,
             kAuthKeys, 0, k_TTableGeWebAuthenticateClass);
ZV_RC_LAYOUT(kGeWebTrafficLayout, "GEWSTRAF", IDTABLEGEWEBTRAFFIC, "Umferð vefþjónustu", kTrafficFields,
             kTrafficKeys, 0, k_TTableGeWebTrafficClass);
ZV_RC_LAYOUT(kGeWebQryLayout, "GEWSQRY", IDTABLEGEWEBQRY, "Fyrirspurnir vefþjónustu", kQueryFields, kQueryKeys, 0,
             k_TTableGeWebQryClass);
#undef ZV_RC_LAYOUT

// The last argument decides whether a new record starts from the default record: false for the
// RecM tables listed below, true for the rest of the list.
#define ZV_RC_CLASS(Cls, Layout, DefaultRec)                                  \
  ZV_TABLE_CLASS(Cls, kTzvTableClass);                                        \
  Cls::Cls(TzvDatabase* database) : TzvRecordTable(database, Layout) { UseDefaultRec = DefaultRec; }
ZV_RC_CLASS(_TTableRecMMachine, kRecMMachineLayout, false)
ZV_RC_CLASS(_TTableRecMSortCodes, kRecMSortCodesLayout, false)
ZV_RC_CLASS(_TTableRecMBatchHead, kRecMBatchHeadLayout, false)
ZV_RC_CLASS(_TTableRecMINItemLink, kRecMINItemLinkLayout, false)
ZV_RC_CLASS(_TTableRecMAPVendorLink, kRecMAPVendorLinkLayout, false)
ZV_RC_CLASS(_TTableRecMUserLink, kRecMUserLinkLayout, false)
ZV_RC_CLASS(_TTableGEReceiveUserLinkToMachine, kGEReceiveUserLinkToMachineLayout, true)
ZV_RC_CLASS(_TTableGEReceiveBatchLink, kGEReceiveBatchLinkLayout, true)
ZV_RC_CLASS(_TTableGeWebQry, kGeWebQryLayout, true)
ZV_RC_CLASS(_TTableGEReceiveUsers, kGEReceiveUsersLayout, true)
ZV_RC_CLASS(_TTableGEReceiveUserGroups, kGEReceiveUserGroupsLayout, true)
ZV_RC_CLASS(_TTableGEReceiveUserLinkWebservice, kGEReceiveUserLinkWebserviceLayout, true)
ZV_RC_CLASS(_TTableGeWebAuthenticate, kGeWebAuthenticateLayout, true)
ZV_RC_CLASS(_TTableGeWebTraffic, kGeWebTrafficLayout, true)
ZV_RC_CLASS(_TTableGEReceiveCreditCards, kGEReceiveCreditCardsLayout, true)
#undef ZV_RC_CLASS

ZV_TABLE_CLASS(_TTableRecMBatchLine, kTzvTableClass);
// The receipt classes get their class entries here but their constructors further down, because
// those take the archive flag and set file names.
ZV_TABLE_CLASS(_TTableGeReceiveLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeReceiveHead, kTzvTableClass);

// The archive files are the receipt classes on files of their own: a class entry each, so that a
// reader naming the file (the export) opens it with its receipt's fields.
const TzvTableClassInfo kGeReceiveHeadArchiveClass{
    "_TTableGeReceiveHead", &k_TTableGeReceiveHeadClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeReceiveHead>(nullptr, true); }};
// The factory passes true for the archive flag, and that is what points the new table at the
// archive file; without it the table would open the live lines. No database is given at this
// point.
const TzvTableClassInfo kGeReceiveLineArchiveClass{
    "_TTableGeReceiveLine", &k_TTableGeReceiveLineClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeReceiveLine>(nullptr, true); }};

// Handed to kRCModule as its registration function. Until it has run, the two archive file names
// are not tied to the receipt classes.
void RegisterReceiptArchiveClasses() {
  RegisterzvTableClassFile(_TTableGeReceiveHead::kArchiveFile, &kGeReceiveHeadArchiveClass);
  RegisterzvTableClassFile(_TTableGeReceiveHead::kLineArchiveFile, &kGeReceiveLineArchiveClass);
}

_TTableRecMBatchLine::_TTableRecMBatchLine(TzvDatabase* database) : TzvRecordTable(database, kRecMBatchLineLayout) {
  // Index 0 is the one batch line index that contains SequenceNumber, and it groups the numbers by
  // HeadId.
  SetSeqNumberIndexNumer(0);
}

void _TTableRecMBatchLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Ties these number fields to the tables they look up. Of the two machine numbers,
  // ZvMachineNumber is the one given the machine table.
  fObj->BatchNumber->Viewid = IDTABLERECMBATCHHEAD;
  fObj->APVendorNumber->Viewid = IDTABLEAPVENDORS;
  fObj->ItemNumber->Viewid = IDTABLEINITEMS;
  fObj->ZvMachineNumber->Viewid = IDTABLERECMMACHINE;
}

// ==== secrets

void _TTableGEReceiveUsers::DoCreateFields() {
  // The base call goes first here and in the overrides below, because the secret mark is set on
  // field objects reached through fObj.
  TzvRecordTable::DoCreateFields();
  fObj->BankPassword1->SecretValue = true;
}

void _TTableGEReceiveUserGroups::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->UPOSPassword->SecretValue = true;
}

void _TTableGEReceiveUserLinkWebservice::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->WsPassword->SecretValue = true;
}

void _TTableGeWebAuthenticate::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The session id is marked along with the token; the traffic table holds the same two fields and
  // treats them alike.
  for (TzvField* f : {fObj->AccessToken, fObj->SessionId}) f->SecretValue = true;
}

void _TTableGeWebTraffic::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  for (TzvField* f : {fObj->AccessToken, fObj->SessionId}) f->SecretValue = true;
}

void _TTableGEReceiveCreditCards::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GEReceiveCreditCardsObject& o = Obj();
  for (TzvField* f : {o.CardNumber, o.Expire}) f->SecretValue = true;
  // The two card fields leave in different forms: the number keeps its last four digits in an
  // export, the expiry is left out altogether.
  o.CardNumber->SecretExport = TzvField::TzvSecretExport::LastFour;
  o.Expire->SecretExport = TzvField::TzvSecretExport::LeftOut;
}

// Adjusts the card fields on their way to the file, on inserts as well as edits, and then lets the
// base class write the record.
void _TTableGEReceiveCreditCards::InternalPost() {
  GEReceiveCreditCardsObject& o = Obj();
  // A number read as stored stays as it is; one typed in is cut down before it is written.
  std::string stored;
  // Only an edit has an earlier value to compare with. On an insert the stored text stays empty,
  // so any number given counts as newly typed.
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*o.CardNumber);
    // If the field has no old value, the stored text stays empty and the number is cut down as a
    // new one.
    if (n >= 0 && n < static_cast<int>(old.size())) stored = old[static_cast<size_t>(n)].ToString();
  }
  // An edit of some other field leaves the number equal to the stored text and skips the cut, so
  // an already shortened number is not put through it again.
  if (const std::string number = o.CardNumber->AsString(); number != stored)
    o.CardNumber->SetAsString(StoredCardNumber(GetDefaultDatabase(*this), number));
  // Cleared on every post, so an expiry typed in does not reach the file, and one already in the
  // record is removed at its next edit.
  o.Expire->SetAsString("");
  TzvRecordTable::InternalPost();
}

// ==== receipts

namespace {

// Holds receipt `id` until the transaction ends, through the database's shared receipt table (left
// where it stood); false when no receipt has the id.
bool HoldReceipt(TzvTable& table, int32_t id) {
  // Uses the shared table and not the caller's, whose current record is in the middle of being
  // written or deleted.
  TzvTable& receipts = GetDefaultDatabase(table).SharedTable(&k_TTableGeReceiveHeadClass);
  // Created before the index is changed, so that its destructor can put the shared table back on
  // the index and row it had.
  TzvTableState state(receipts);
  state.Index(0);
  // The hold lasts as long as the transaction, so the caller must already be inside one that also
  // covers its own write.
  return FindkeyLockedUntilTransactionEnds(receipts, {Variant(id)});
}

}  // namespace

_TTableGeReceiveLine::_TTableGeReceiveLine(TzvDatabase* database, bool archive)
    : TzvRecordTable(database, kGeReceiveLineLayout), fArchive(archive) {
  // Index 0 is HeadId with SequenceNumber, so line numbers run within a receipt. This is set for
  // live and archive lines alike.
  SetSeqNumberIndexNumer(0);
  if (!archive) return;
  SetTableName(_TTableGeReceiveHead::kLineArchiveFile);
  // The file name changes but the definition name remains that of the live lines, as both files
  // have the same record structure. Both names are set here, before the table can be opened.
  SetTableDefFileName(kGeReceiveLineLayout.PhysicalName);
}

void _TTableGeReceiveLine::InternalPost() {
  // An archived line's HeadId is an id in the receipt archive. Holding a live receipt by that
  // number would catch an unrelated receipt or none.
  if (fArchive) {
    TzvRecordTable::InternalPost();
    return;
  }
  // The hold and the write share one transaction, so a delete of the receipt cannot slip in
  // between them. The result of the hold is ignored: a line whose receipt is not found is posted
  // all the same.
  RunInTransaction(Database(), [&] {
    (void)HoldReceipt(*this, Obj().HeadId->AsInteger());
    TzvRecordTable::InternalPost();
  });
}

// Copies the row on which the given table stands. That table must be a different object from this
// one and must not move meanwhile, because it is read again after the first post.
void _TTableGeReceiveLine::PostCopyOf(_TTableGeReceiveLine& line, int32_t headId) {
  Insert();
  AssignValues(line, -1);
  ClearFixedFieldsBeforeInsert(false);
  // Set after AssignValues, which brings along the source's HeadId; in the other order the copy
  // would point to the live receipt's id.
  Obj().HeadId->SetAsInteger(headId);
  Post();
  // Creator and creation time follow in a second post, so that the source's values replace
  // whatever the insert left in those fields.
  Edit();
  Obj().RecordCreator->SetAsString(line.Obj().RecordCreator->AsString());
  Obj().RecordCreated->SetAsVariant(line.Obj().RecordCreated->AsVariant());
  Post();
}

_TTableGeReceiveHead::_TTableGeReceiveHead(TzvDatabase* database, bool archiveCopy)
    : TzvRecordTable(database, kGeReceiveHeadLayout), fArchiveCopy(archiveCopy) {
  // A live table keeps the names given by its layout; an archive copy is redirected to its own
  // file with the same definition.
  if (!archiveCopy) return;
  SetTableName(kArchiveFile);
  SetTableDefFileName(kGeReceiveHeadLayout.PhysicalName);
}

// The helper tables held by unique_ptr are destroyed here, where their classes are complete types,
// as deleting them requires.
_TTableGeReceiveHead::~_TTableGeReceiveHead() = default;

void _TTableGeReceiveHead::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // Ends the recursion: the archive table opened below is of this same class, and without this
  // return it would open another archive table, and so on without end.
  if (fArchiveCopy) return;
  // Both files must exist before the tables on them are opened further down.
  EnsureArchiveFile(*this, kGeReceiveHeadLayout, kArchiveFile);
  EnsureArchiveFile(*this, kGeReceiveLineLayout, kLineArchiveFile);
  fRCHead = std::make_unique<_TTableGeReceiveHead>(Database(), true);
  fRCHead->Open();
  fRCLineArchive = std::make_unique<_TTableGeReceiveLine>(Database(), true);
  fRCLineArchive->Open();
  // Two separate tables stand on the live lines: this one is read while archiving, fLineTable is
  // used for deleting. The range and position of one do not disturb the other.
  fRCLine = std::make_unique<_TTableGeReceiveLine>(Database());
  fRCLine->Open();
  fLineTable = std::make_unique<_TTableGeReceiveLine>(Database());
  fLineTable->Open();
}

void _TTableGeReceiveHead::InternalClose() {
  // The helpers go in the reverse order of their opening and before the table itself closes. Once
  // they are null, the archiving and the line deletion do nothing.
  fLineTable.reset();
  fRCLine.reset();
  fRCLineArchive.reset();
  fRCHead.reset();
  TzvRecordTable::InternalClose();
}

void _TTableGeReceiveHead::InternalArchiveBeforeDelete() {
  // An archive copy has no helpers, so deleting a receipt from the archive does not archive it
  // again.
  if (!fRCHead) return;
  GEReceiveHeadObject& o = Obj();
  _TTableGeReceiveHead& archive = *fRCHead;
  archive.SetIndexNumber(kRcByCode);
  archive.Insert();
  // Takes over the receipt's values; the fixed fields are cleared after that and before the post,
  // as they would otherwise carry the live record's values into the new one.
  archive.AssignValues(*this, -1);
  archive.ClearFixedFieldsBeforeInsert(false);
  archive.Post();
  // The copy is the receipt as its maker left it: the maker and the time it was made go along.
  archive.Edit();
  archive.Obj().RecordCreator->SetAsString(o.RecordCreator->AsString());
  archive.Obj().RecordCreated->SetAsVariant(o.RecordCreated->AsVariant());
  archive.Post();
  // Read after the insert, because the archive file numbers its own records. If live receipt 57
  // becomes archive receipt 12, its lines are found under HeadId 57 and stored under HeadId 12.
  const int32_t archiveId = archive.Obj().RecordId->AsInteger();
  const int32_t id = o.RecordId->AsInteger();
  _TTableGeReceiveLine& lines = *fRCLine;
  lines.SetIndexNumber(_TTableGeReceiveLine::kByHeadIdSequenceNumber);
  // The range gives just the first part of the key, so it covers all sequence numbers of the
  // receipt, and the lines are copied in that order.
  lines.SetRange({Variant(id)}, {Variant(id)});
  for (lines.First(); !lines.Eof(); lines.Next()) {
    fRCLineArchive->PostCopyOf(lines, archiveId);
  }
  // Lifts the restriction, so the table is not left bound to this receipt for its next use.
  lines.CancelRange();
}

void _TTableGeReceiveHead::InternalDeleteLines() {
  // Null in an archive copy or a closed table, where no lines are deleted.
  if (!fLineTable) return;
  const int32_t id = Obj().RecordId->AsInteger();
  fLineTable->SetIndexNumber(_TTableGeReceiveLine::kByHeadIdSequenceNumber);
  fLineTable->SetRange({Variant(id)}, {Variant(id)});
  for (fLineTable->First(); !fLineTable->Eof();) fLineTable->Delete();
  fLineTable->CancelRange();
}

void _TTableGeReceiveHead::InternalDelete() {
  // One transaction covers the copy and the deletions, so they take effect together. The hold is
  // skipped for an archive copy, whose ids are not live ones, and when this object is itself the
  // shared table, because seeking there would move the table whose record is being deleted.
  RunInTransaction(Database(), [&] {
    // Held first, as a line's write holds it: no line is added while the lines are archived.
    if (!fArchiveCopy && &GetDefaultDatabase(*this).SharedTable(&k_TTableGeReceiveHeadClass) != this)
      (void)HoldReceipt(*this, Obj().RecordId->AsInteger());
    // The order matters: archiving reads the lines, so it precedes their deletion, and the receipt
    // goes last because both steps take its id from the current record.
    InternalArchiveBeforeDelete();
    InternalDeleteLines();
    TzvRecordTable::InternalDelete();
  });
}

// ==== accessors

namespace {

// The cast is unchecked, so T has to be the class that the given class entry creates.
template <class T>
T* Shared(TzvDefaultDatabase& db, const TzvTableClassInfo& tableClass) {
  return static_cast<T*>(&db.SharedTable(&tableClass));
}

}  // namespace

// This and the accessors below return the database's own shared table, which the caller must not
// delete. A change of index, range or position is visible to its other users; HoldReceipt shows
// how to restore the state afterwards.
_TTableRecMMachine* GetRcMachineTable(TzvDefaultDatabase& db) {
  return Shared<_TTableRecMMachine>(db, k_TTableRecMMachineClass);
}
_TTableRecMBatchHead* GetRecMBatchHeadTable(TzvDefaultDatabase& db) {
  return Shared<_TTableRecMBatchHead>(db, k_TTableRecMBatchHeadClass);
}
_TTableRecMINItemLink* GetRecMINItemLinkTable(TzvDefaultDatabase& db) {
  return Shared<_TTableRecMINItemLink>(db, k_TTableRecMINItemLinkClass);
}
_TTableRecMAPVendorLink* GetRecAPVendorLinkTable(TzvDefaultDatabase& db) {
  return Shared<_TTableRecMAPVendorLink>(db, k_TTableRecMAPVendorLinkClass);
}

}  // namespace zv
