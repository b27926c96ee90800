#include "tables/system/company_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCompanyFields[] = {ZV_COMPANY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCompanyGroupHeadFields[] = {ZV_COMPANYGROUPHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCompanyGroupLineFields[] = {ZV_COMPANYGROUPLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCompanyGroupLinkFields[] = {ZV_COMPANYGROUPLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCompanyGroupCodeFields[] = {ZV_COMPANYGROUPCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kMembershipCompanyFields[] = {ZV_MEMBERSHIPCOMPANY_FIELDS(ZV_FIELD_DECL)};
constexpr uint16_t kDupMod = kdDuplicates | kdModifiable;
// Index 1 is the company id: the tool walks the companies in its order.
constexpr TzvKeySegmentDecl kCompanyKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "CompanyId", kdModifiable | kdAltCollate},
    {2, "Name", kdDuplicates | kdModifiable | kdAltCollate},
};

constexpr TzvKeySegmentDecl kCompanyGroupHeadKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "CompanyGroupId", kdModifiable | kdAltCollate},
};
// Index 0 orders a group's lines by their sequence numbers.
constexpr TzvKeySegmentDecl kCompanyGroupLineKeys[] = {
    {0, "HeadId", kdModifiable},
    {0, "SequenceNumber", kdModifiable},
    {1, "HeadId", kDupMod},
    {1, "ItemType", kDupMod},
    {1, "ItemId", kDupMod | kdAltCollate},
};
constexpr TzvKeySegmentDecl kCompanyGroupLinkKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "CompanyGroupId", kDupMod | kdAltCollate},
    {1, "ItemId", kDupMod | kdAltCollate},
    {2, "ItemId", kDupMod | kdAltCollate},
};
constexpr TzvKeySegmentDecl kCompanyGroupCodeKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "CompGroupRecordId", kDupMod},
    {1, "Customer", kDupMod | kdAltCollate},
};
constexpr TzvKeySegmentDecl kMembershipCompanyKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Number", kdModifiable | kdAltCollate},
    {2, "Description", kDupMod | kdAltCollate},
    {3, "MainCompanyId", kDupMod | kdAltCollate},
    {4, "LaborUnionNumber", kDupMod | kdAltCollate},
};

}  // namespace

const TzvTableLayout kCompanyLayout{"COMPANY", IDTABLECOMPANY, "Fyrirtæki", 0, kCompanyFields, 0,
                                    kCompanyKeys};
const TzvTableLayout kCompanyGroupHeadLayout{"COGRHEAD", IDTABLECOMPANYGROUPHEADS, "Fyrirtækjahópar", 0,
                                             kCompanyGroupHeadFields, 0, kCompanyGroupHeadKeys};
const TzvTableLayout kCompanyGroupLineLayout{"COGRLINE", IDTABLECOMPANYGROUPLINES,
                                             "Fyrirtæki í hópum", 0, kCompanyGroupLineFields, 0,
                                             kCompanyGroupLineKeys};
const TzvTableLayout kCompanyGroupLinkLayout{"COGRLINK", IDTABLECOMPANYGROUPLINKS,
                                             "Notendur fyrirtækjahópa", 0, kCompanyGroupLinkFields, 0,
                                             kCompanyGroupLinkKeys};
const TzvTableLayout kCompanyGroupCodeLayout{"COGRCODE", IDTABLECOMPANYGROUPCODES,
                                             "Kóðar fyrirtækjahópa", 0, kCompanyGroupCodeFields, 0,
                                             kCompanyGroupCodeKeys};
const TzvTableLayout kMembershipCompanyLayout{"MEMBCOMP", IDTABLEMEMBERSHIPCOMPANY, "Aðildarfélög", 0,
                                              kMembershipCompanyFields, 0, kMembershipCompanyKeys};

}  // namespace zv
