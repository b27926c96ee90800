// Lookups of the CRM registers: prospects and their contacts, campaigns, groups, samples and
// attributes with their possible values, and the CRM link kinds that send a party's number to
// the register it belongs to. Each seeks through the facade's shared table of its register (by
// table id) and leaves it on the record found.
#pragma once

#include <cstdint>
#include <string>

#include "dataset/variant.h"

namespace zv {

class TzvDefaultDatabase;

// The view ids of a party named by a kind beside it: a sample line's member by its MemberType, an
// attribute link's party by its CRMLinkType.
inline constexpr int32_t kSampleMemberView = 13568;
inline constexpr int32_t kAttributePartyView = 13569;

// Whether the prospect exists (index 1); a miss raises 'Mögulegur viðskiptavinur "<number>" er
// ekki til.' when raiseIfNot is set.
bool CRProspectExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The prospect's FullName; '' when there is none.
std::string CRProspectName(TzvDefaultDatabase& db, const std::string& number);
// Whether the prospect has a contact of that number (index 1); a miss raises 'Tengiliður
// "<prospect>" er ekki til.' when raiseIfNot is set.
bool CRContactExists(TzvDefaultDatabase& db, const std::string& prospect, const std::string& number,
                     bool raiseIfNot);
// Whether the campaign exists (index 1); a miss raises 'Herferð "<number>" er ekki til.' when
// raiseIfNot is set.
bool CRCampaignExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The campaign's Description; '' when there is none.
std::string CRCampaignName(TzvDefaultDatabase& db, const std::string& number);
// The CRM group ("Flokkar"), the sample ("Úrtak") and the attribute ("Eiginleiki") by code
// (index 1), raising the not-exists sentence on a miss when asked.
bool CRGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string CRGroupName(TzvDefaultDatabase& db, const std::string& number);
bool CRSampleExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string CRSampleName(TzvDefaultDatabase& db, const std::string& number);
bool CRAttributeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

// The possible-value index by (head, value) of an input type: 0 text 2, 1 integer 3, 2 number 4,
// 3 date 5. Raises "No index for CRAttributeInputType <n>" for any other type.
int CRAttributePossibleValueIndex(int32_t inputType);
// The SequenceNumber of the attribute's possible value equal to `value` (read by the attribute's
// input type), 0 when the attribute or the value is missing. With raiseIfNot a missing attribute
// raises its not-exists sentence and a missing value the sentence of its input type. An input
// type outside 0..3 raises whatever raiseIfNot is.
int32_t CRAttributePossibleValueExists(TzvDefaultDatabase& db, const std::string& number, const Variant& value,
                                       bool raiseIfNot);

// Whether the party of a CRM link kind exists in the register the kind names (0 prospects, 1 and
// 7 customers, 2 supporters, 3 employees, 4 vendors, 8 relatives, 11 members, 12 items); false
// without a search for any other kind. Never raises for a missing key.
bool CRMLinkExists(TzvDefaultDatabase& db, uint8_t linkType, const std::string& number);
// The same by the low byte of an integer kind.
bool CRMLinkExists(TzvDefaultDatabase& db, int32_t linkType, const std::string& number);
// Whether the person link of that RecordId exists (index 0).
bool CRMLinkExists(TzvDefaultDatabase& db, int32_t recordId);
// The party's name in the register of its kind ('' for a kind without one or a missing party).
std::string CRMLinkDesc(TzvDefaultDatabase& db, uint8_t linkType, const std::string& number);
// Whether a person link from (typeA, numberA) to (typeB, numberB) holds the relation codes
// relationFrom (its ExtraLinkNumber) and relationTo (its RelationLinkType, compared in the
// Icelandic order). Leaves no range on the shared person-link table.
bool CRMLinkRelationExists(TzvDefaultDatabase& db, uint8_t typeA, uint8_t typeB, const std::string& numberA,
                           const std::string& numberB, const std::string& relationFrom,
                           const std::string& relationTo);

}  // namespace zv
