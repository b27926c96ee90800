/*
 * Builds the three constant layouts of the company groups from the field lists of the header's
 * macros and the key tables here. Key entries with one number form one index, its segments in the
 * order written. Each entry names its field by text, so renaming a field in a macro means renaming
 * it here too.
 */
#include "tables/system/company_group_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_COMPANYGROUPHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kHeadKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "CompanyGroupId", kdModifiable | kdAltCollate},
    {2, "MainCompanyId", kdDuplicates | kdModifiable | kdAltCollate},
};

constexpr TzvFieldDecl kLineFields[] = {ZV_COMPANYGROUPLINE_FIELDS(ZV_FIELD_DECL)};
// Index 0 orders a group's lines by their sequence numbers.
constexpr TzvKeySegmentDecl kLineKeys[] = {
    {0, "HeadId", kdModifiable},
    {0, "SequenceNumber", kdModifiable},
    {1, "HeadId", kdDuplicates | kdModifiable},
    {1, "ItemType", kdDuplicates | kdModifiable},
    {1, "ItemId", kdDuplicates | kdModifiable | kdAltCollate},
    {2, "ItemId", kdDuplicates | kdModifiable | kdAltCollate},
};

constexpr TzvFieldDecl kLinkFields[] = {ZV_COMPANYGROUPLINK_FIELDS(ZV_FIELD_DECL)};
// Index 1 has no kdDuplicates, so a user can be linked to a group once. The lines' index 1 has it,
// so their layout alone does not keep a company from standing twice in a group.
constexpr TzvKeySegmentDecl kLinkKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "CompanyGroupId", kdModifiable | kdAltCollate},
    {1, "ItemId", kdModifiable | kdAltCollate},
    {2, "ItemId", kdDuplicates | kdModifiable | kdAltCollate},
};

}  // namespace

const TzvTableLayout kCompanyGroupHeadLayout{"COGRHEAD", IDTABLECOMPANYGROUPHEADS, "Fyrirtækjahópar", 0,
                                             kHeadFields, 0, kHeadKeys};
const TzvTableLayout kCompanyGroupLineLayout{"COGRLINE", IDTABLECOMPANYGROUPLINES, "Fyrirtæki í hóp", 0,
                                             kLineFields, 0, kLineKeys};
const TzvTableLayout kCompanyGroupLinkLayout{"COGRLINK", IDTABLECOMPANYGROUPLINKS, "Notendur hóps", 0,
                                             kLinkFields, 0, kLinkKeys};

}  // namespace zv
