/*
 * Defines the tables for payment journals: heads, lines and extra lines, each in an open and a
 * posted form, and a container for received payments. Field and key lists come first, a macro then
 * ties them to a physical name, table id and class, and the constructors hand the finished layout
 * to the base class. Open and posted tables use the same lists, so a change to one list alters
 * both.
 */
#include "tables/or/me_payment_heads.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kMEPaymentHeadsFields[] = {ZV_MEPAYMENTHEAD_FIELDS(ZV_FIELD_DECL)};
// A key's place in the list is its index number, counted from 0. The record id is unique, while
// the other two keys allow duplicates, so a search on them may meet several heads.
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"JournalFixedSeqNumber"}},
    {kdDuplicates | kdModifiable, {"Customer", "ThePeriodId"}},
};
constexpr TzvFieldDecl kMEPaymentHeadsLineFields[] = {ZV_MEPAYMENTLINE_FIELDS(ZV_FIELD_DECL)};
// Lines have no record id of their own: head and sequence number together identify one, so a
// sequence number may not repeat within a head.
constexpr TzvKeyDecl kMEPaymentHeadsLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"LineFixedSeqNumber"}},
    {kdDuplicates | kdModifiable, {"MemberNumber", "HeadId"}},
};
constexpr TzvFieldDecl kExtraFields[] = {ZV_MEPAYMENTEXTRALINE_FIELDS(ZV_FIELD_DECL)};
// Extra lines have their own record id and are reached from a payment line through the head id and
// the fixed line id, of which several may be equal.
constexpr TzvKeyDecl kExtraKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"JournalHeadId", "JournalFixedLineId"}},
};
constexpr TzvFieldDecl kContainerFields[] = {ZV_MEPAYMENTSCONTAINER_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kContainerKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"JournalFixedSeqNumber"}},
};

}  // namespace

// Makes the layout and the class object together. The layout takes the address of the class object
// before ZV_TABLE_CLASS defines it, so that object must already be declared. With constinit the
// layout is ready before any dynamic initialisation runs.
#define ZV_ME_PAYMENT_LAYOUT(layout, stem, id, name, fields, keys, cls)                                   \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name,       \
                                        .Fields = fields, .Keys = keys, .Folder = TzvDataFolder::Company, \
                                        .Class = &k##cls##Class};                                          \
  ZV_TABLE_CLASS(cls, kTzvTableClass);

ZV_ME_PAYMENT_LAYOUT(kMEPaymentHeadLayout, "MEPHEAD", IDTABLEMEPAYMENTHEAD, "Greiðslubækur", kMEPaymentHeadsFields, kKeys,
                     _TTableMEPaymentHead)
ZV_ME_PAYMENT_LAYOUT(kMEPaymentLineLayout, "MEPLINE", IDTABLEMEPAYMENTLINE, "Greiðslubókarlínur", kMEPaymentHeadsLineFields,
                     kMEPaymentHeadsLineKeys, _TTableMEPaymentLine)
ZV_ME_PAYMENT_LAYOUT(kMEPaymentExtraLineLayout, "MEPLEXT", IDTABLEMEPAYMENTEXTRALINE, "Sjóðir greiðslubókarlína",
                     kExtraFields, kExtraKeys, _TTableMEPaymentExtraLine)
ZV_ME_PAYMENT_LAYOUT(kMEPostedPaymentHeadLayout, "MEPPHEAD", IDTABLEMEPOSTEDPAYMENTHEAD, "Bókaðar greiðslubækur",
                     kMEPaymentHeadsFields, kKeys, _TTableMEPostedPaymentHead)
ZV_ME_PAYMENT_LAYOUT(kMEPostedPaymentLineLayout, "MEPPLINE", IDTABLEMEPOSTEDPAYMENTLINE,
                     "Bókaðar greiðslubókarlínur", kMEPaymentHeadsLineFields, kMEPaymentHeadsLineKeys, _TTableMEPostedPaymentLine)
ZV_ME_PAYMENT_LAYOUT(kMEPostedPaymentExtraLineLayout, "MEPPLEXT", IDTABLEMEPOSTEDPAYMENTEXTRALINE,
                     "Bókaðir sjóðir greiðslubókarlína", kExtraFields, kExtraKeys, _TTableMEPostedPaymentExtraLine)
ZV_ME_PAYMENT_LAYOUT(kMEPaymentsContainerLayout, "MEPACONT", IDTABLEMEPAYMENTCONTAINER, "Mótteknar greiðslur",
                     kContainerFields, kContainerKeys, _TTableMEPaymentsContainer)

#undef ZV_ME_PAYMENT_LAYOUT

_TTableMEPaymentHead::_TTableMEPaymentHead(TzvDatabase* database) : TzvRecordTable(database, kMEPaymentHeadLayout) {}
// Takes the layout from the caller, so that the same class code can serve another table with the
// same record.
_TTableMEPaymentHead::_TTableMEPaymentHead(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

// The base call has to come first, since the field objects reached through fObj are changed right
// after it. Customer is also part of a key, so the flag concerns a searched column.
void _TTableMEPaymentHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  for (TzvField* f : {fObj->Customer, fObj->WorkplaceIdFrom, fObj->WorkplaceIdTo}) f->StringRJust = true;
}

// Delegates to the constructor below, so the sequence index is set whichever of the two is used.
_TTableMEPaymentLine::_TTableMEPaymentLine(TzvDatabase* database) : _TTableMEPaymentLine(database, kMEPaymentLineLayout) {}
_TTableMEPaymentLine::_TTableMEPaymentLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {
  // Index 0 is the key of HeadId and SequenceNumber; if the line keys are reordered, this number
  // has to follow.
  SetSeqNumberIndexNumer(0);
}

void _TTableMEPaymentLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->MemberNumber->StringRJust = true;
}

_TTableMEPaymentExtraLine::_TTableMEPaymentExtraLine(TzvDatabase* database)
    : TzvRecordTable(database, kMEPaymentExtraLineLayout) {}
_TTableMEPaymentExtraLine::_TTableMEPaymentExtraLine(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {}

// The posted classes only choose their layout here; what sets them apart from the open tables
// comes from TzvPostedTable.
_TTableMEPostedPaymentHead::_TTableMEPostedPaymentHead(TzvDatabase* database)
    : TzvPostedTable(database, kMEPostedPaymentHeadLayout) {}
_TTableMEPostedPaymentLine::_TTableMEPostedPaymentLine(TzvDatabase* database)
    : TzvPostedTable(database, kMEPostedPaymentLineLayout) {}
_TTableMEPostedPaymentExtraLine::_TTableMEPostedPaymentExtraLine(TzvDatabase* database)
    : TzvPostedTable(database, kMEPostedPaymentExtraLineLayout) {}
// The container is a plain record table and has no posted twin among these layouts.
_TTableMEPaymentsContainer::_TTableMEPaymentsContainer(TzvDatabase* database)
    : TzvRecordTable(database, kMEPaymentsContainerLayout) {}

}  // namespace zv
