/*
 * Finds the records of customer relations by code and turns codes into display texts. Existence
 * checks seek in a shared table, and the name functions read the row such a check leaves current.
 * Where a party can belong to several registers, a kind value picks the one to search, both in the
 * link functions and in the describers registered by view id. Because the tables are shared, a
 * row's fields have to be read before anything else seeks in the same table.
 */
#include "lookups/crm_lookups.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/view_id_registry.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kCampaign{"Herferð", 3021381};
constexpr TzvLookupCaption kProspect{"Mögulegur viðskiptavinur", 3021382};
constexpr TzvLookupCaption kContact{"Tengiliður", 3040376};
constexpr TzvLookupCaption kCrmLookupsGroup{"Flokkar", 3025524};
constexpr TzvLookupCaption kSample{"Úrtak", 3022725};
constexpr TzvLookupCaption kAttribute{"Eiginleiki", 3021383};

// The field's SubViewid carries the link kind, narrowed to the byte CRMLinkDesc switches on; the
// shown value is the party's number.
std::string DescribePersonLink(const TzvViewIdRequest& r) {
  return CRMLinkDesc(r.Db, static_cast<uint8_t>(r.Field.SubViewid), r.Value);
}
std::string DescribeCampaignType(const TzvViewIdRequest& r) {
  return xNameOfTable(r.Db, IDTABLECRMCAMPAIGNTYPE, r.Value);
}

// The party of a sample line or an attribute link, named by the register its kind field says:
// the row is read by the record id shown.
template <int32_t TableId>
std::string DescribeParty(const TzvViewIdRequest& r) {
  // The kind is stored in the row, not in the request, so without a record id there is no way to
  // tell which register the number belongs to.
  if (r.RecordId.IsNull()) return {};
  TzvTable& rows = r.Db.SharedTable(TableId);
  rows.SetIndexNumber(0);
  if (!rows.Findkey({r.RecordId})) return {};
  // Both tables keep the kind under a different field name. A further table used with this
  // template needs its own branch here, or it would be read by CRMLinkType.
  const char* kindField = TableId == IDTABLECRSAMPLELINE ? "MemberType" : "CRMLinkType";
  // Only these five kinds are named here. Others, such as relatives and items, give an empty text
  // although CRMLinkDesc can name them.
  switch (rows.FieldByNameZv(kindField)->AsInteger()) {
    case _cbCRMLTProspects: return CRProspectName(r.Db, r.Value);
    case _cbCRMLTCustomers: return CustomerName(r.Db, r.Value);
    case _cbCRMLTSupporter: return DoSupporterName(r.Db, r.Value);
    case _cbCRMLTEmployees: return EmployeeName(r.Db, r.Value);
    case _cbCRMLTVendors: return VendorName(r.Db, r.Value);
    default: return {};
  }
}

// Pairs each view id with the function that describes its value. The last two entries use view ids
// of their own because the party's register is known only after the row is read.
constexpr TzvViewIdLookup kCrmLookupsRows[] = {
    {IDTABLECRMCAMPAIGNS, ZV_DESCRIBE(CRCampaignName)},
    {IDTABLECRMGROUPS, ZV_DESCRIBE(CRGroupName)},
    {IDTABLECRMCAMPAIGNTYPE, DescribeCampaignType},
    {IDTABLEGEPERSON, DescribePersonLink},
    {kSampleMemberView, DescribeParty<IDTABLECRSAMPLELINE>},
    {kAttributePartyView, DescribeParty<IDTABLECRMATTRIBUTELINK>},
};

// The person-link index (FromPersonType, FromNumber, ToPersonType, ToNumber).
constexpr int kPersonLinkPairIndex = 5;

}  // namespace

// A const object at namespace scope is private to its source file by default; extern is what lets
// other files refer to this list.
extern const TzvViewIdLookupList kCrmViewIdLookups{"CR", kCrmLookupsRows};

bool CRProspectExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLECRMPROSPECTS), 1, number, raiseIfNot, kProspect);
}

std::string CRProspectName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(CRProspectExists(db, number, false), db.SharedTable(IDTABLECRMPROSPECTS), "FullName");
}

bool CRContactExists(TzvDefaultDatabase& db, const std::string& prospect, const std::string& number,
                     bool raiseIfNot) {
  // The key needs both parts, since the contact is sought under its prospect.
  return LookupExists(db.SharedTable(IDTABLECRMCONTACTS), 1, {Variant(prospect), Variant(number)}, raiseIfNot,
                      kContact, prospect);
}

bool CRCampaignExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLECRMCAMPAIGNS), 1, number, raiseIfNot, kCampaign);
}

std::string CRCampaignName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(CRCampaignExists(db, number, false), db.SharedTable(IDTABLECRMCAMPAIGNS),
                    "Description");
}

bool CRGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLECRMGROUPS), 1, number, raiseIfNot, kCrmLookupsGroup);
}

std::string CRGroupName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(CRGroupExists(db, number, false), db.SharedTable(IDTABLECRMGROUPS), "Description");
}

bool CRSampleExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLECRSAMPLEHEAD), 1, number, raiseIfNot, kSample);
}

std::string CRSampleName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(CRSampleExists(db, number, false), db.SharedTable(IDTABLECRSAMPLEHEAD), "Description");
}

bool CRAttributeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLECRMATTRIBUTEHEAD), 1, number, raiseIfNot, kAttribute);
}

int CRAttributePossibleValueIndex(int32_t inputType) {
  // This check also protects CRAttributePossibleValueExists, which calls here before it uses the
  // same type as a position in its four-entry sentence array.
  if (inputType < 0 || inputType > 3) throw Exception("No index for CRAttributeInputType " + std::to_string(inputType));
  return inputType + 2;
}

// Works in two seeks: the attribute head gives the RecordId and input type, then the type selects
// the line index on which head and value are sought together. Value should hold the kind of data
// that the attribute's type calls for.
int32_t CRAttributePossibleValueExists(TzvDefaultDatabase& db, const std::string& number, const Variant& value,
                                       bool raiseIfNot) {
  if (!CRAttributeExists(db, number, raiseIfNot)) return 0;
  TzvTable& head = db.SharedTable(IDTABLECRMATTRIBUTEHEAD);
  // Both fields come from the row CRAttributeExists has just found, so no other seek on the
  // attribute heads may be placed before these reads.
  const int32_t headId = head.FieldByNameZv("RecordId")->AsInteger();
  const int32_t type = head.FieldByNameZv("AttributeTypeInput")->AsInteger();
  const int index = CRAttributePossibleValueIndex(type);
  TzvTable& lines = db.SharedTable(IDTABLECRMATTRIBUTELINE);
  lines.SetIndexNumber(index);
  // Zero doubles as the mark for a miss, so a line whose SequenceNumber is 0 would be reported as
  // missing.
  int32_t found = 0;
  if (lines.Findkey({Variant(headId), value})) found = lines.FieldByNameZv("SequenceNumber")->AsInteger();
  if (found != 0 || !raiseIfNot) return found;
  // One error sentence has two parts: a caption for the kind of value, and a suffix text that
  // names the attribute. Each has its own text number.
  struct Sentence {
    const char* Caption;
    int CaptionNo;
    int SuffixNo;
  };
  // The order follows the input type, which is the array position: type 2 takes the third entry,
  // "Tölugildi". Reordering the entries would put the wrong caption on an error.
  static constexpr Sentence kSentences[] = {
      {"Textagildi", 3021384, 3021385},
      {"Heiltölugildi", 3021390, 3021391},
      {"Tölugildi", 3021388, 3021389},
      {"Dagsetning", 3021386, 3021387},
  };
  std::string shown;
  // Turns the missing value into text for the error only. The seek above used the value as it was
  // passed in.
  switch (type) {
    case 0: shown = value.ToString(); break;
    case 1: shown = std::to_string(value.ToInt32()); break;
    case 2: shown = FormatNumber(value.ToDouble(), 2, false); break;
    // Only type 3 gets here, because CRAttributePossibleValueIndex has already raised for types
    // outside 0 to 3.
    default:
      // A date variant is converted to the packed integer form first; any other variant is taken
      // to hold that packed integer already.
      shown = FormattedDate(value.VarType() == varDate ? DateTimeToLongIntDate(value.ToDouble())
                                                       : static_cast<uint32_t>(value.ToInt32()));
      break;
  }
  const Sentence& s = kSentences[type];
  throw Exception(notexistsText(zvFormatString(s.Caption, {}, s.CaptionNo), shown) +
                  zvFormatString(" fyrir eiginleika \"%s\"", {number}, s.SuffixNo));
}

// Each check is called with raising off, so a missing party is a plain false. Beneficiaries are
// checked as customers.
bool CRMLinkExists(TzvDefaultDatabase& db, uint8_t linkType, const std::string& number) {
  switch (linkType) {
    case _cbCRMLTProspects: return CRProspectExists(db, number, false);
    case _cbCRMLTCustomers: case _cbCRMLTBeneficiary: return CustomerExists(db, number, false);
    case _cbCRMLTSupporter: return DoSupporterExists(db, number, false);
    case _cbCRMLTEmployees: return GeEmployeeExists(db, number, false);
    case _cbCRMLTVendors: return VendorExists(db, number, false);
    case _cbCRMLTRelative: return ORRelativeExists(db, number, false);
    case _cbCRMLTMember: return ORMemberExists(db, number, false);
    case _cbCRMLTItems: return ItemCodeExists(db, number, false);
    default: return false;
  }
}

// Only the low byte counts: 257 is treated as kind 1, and -1 becomes 255, which matches no kind
// and gives false.
bool CRMLinkExists(TzvDefaultDatabase& db, int32_t linkType, const std::string& number) {
  return CRMLinkExists(db, static_cast<uint8_t>(linkType & 0xFF), number);
}

// This overload takes no link kind. Its integer is the RecordId of a stored person link, so
// leaving out the number argument asks a different question.
bool CRMLinkExists(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& links = db.SharedTable(IDTABLEGEPERSONLINK);
  links.SetIndexNumber(0);
  return links.Findkey({Variant(recordId)});
}

// Members, like customers and beneficiaries, are named through CustomerName. Items have no name
// function here, so their Description is read from the row ItemCodeExists leaves current.
std::string CRMLinkDesc(TzvDefaultDatabase& db, uint8_t linkType, const std::string& number) {
  switch (linkType) {
    case _cbCRMLTProspects: return CRProspectName(db, number);
    case _cbCRMLTCustomers: case _cbCRMLTBeneficiary: case _cbCRMLTMember: return CustomerName(db, number);
    case _cbCRMLTSupporter: return DoSupporterName(db, number);
    case _cbCRMLTEmployees: return EmployeeName(db, number);
    case _cbCRMLTVendors: return VendorName(db, number);
    case _cbCRMLTRelative: return ORRelativeName(db, number);
    case _cbCRMLTItems:
      return LookupText(ItemCodeExists(db, number, false), db.SharedTable(IDTABLEINITEMS), "Description");
    default: return std::string();
  }
}

bool CRMLinkRelationExists(TzvDefaultDatabase& db, uint8_t typeA, uint8_t typeB, const std::string& numberA,
                           const std::string& numberB, const std::string& relationFrom,
                           const std::string& relationTo) {
  TzvTable& links = db.SharedTable(IDTABLEGEPERSONLINK);
  links.SetIndexNumber(kPersonLinkPairIndex);
  // The values must follow the field order of the index: from kind, from number, to kind, to
  // number. Direction matters, so a link stored from B to A is not found when asking for A to B.
  const std::vector<Variant> key{Variant(static_cast<int>(typeA)), Variant(numberA), Variant(static_cast<int>(typeB)),
                                 Variant(numberB)};
  // The same key at both ends narrows the table to the links of exactly this pair; the relation
  // codes are not part of the key and are compared row by row.
  links.SetRange(key, key);
  bool found = false;
  {
    // The inner block ends the life of restore, and with it the range, before the function
    // returns. Tying the cancelling to its exit also covers an exception thrown while the rows are
    // read.
    TzvTableState restore;
    restore.OnExit([&] { links.CancelRange(); });
    // After a match, Next runs once more before the condition stops the loop, so the table does
    // not stay on the matching link. The answer is therefore carried in found, not in the table's
    // position.
    for (links.First(); !links.Eof() && !found; links.Next())
      found = StringMin(links.FieldByNameZv("ExtraLinkNumber")->AsString(), relationFrom) == 0 &&
              StringMin(links.FieldByNameZv("RelationLinkType")->AsString(), relationTo) == 0;
  }
  return found;
}

}  // namespace zv
