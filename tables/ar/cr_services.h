// The database's CRM operations over several tables: two-sided relations between persons of any
// register, campaign samples made from a selection and the action log of letters and e-mails sent
// to them, the deletion of a party's sample lines and attribute values, of whole attributes, and
// the storage of an attribute value by the attribute's input type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "tables/base/sample_collection.h"

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;
class _TTableCRAttributeLine;

// Makes the pair of person links of a relation (each pointing to the other) in one transaction,
// unless CRMLinkRelationExists finds it. Errors roll back and pass on.
void CreateCRMLinkRelation(TzvDefaultDatabase& db, int32_t fromType, int32_t toType, const std::string& fromNumber,
                           const std::string& toNumber, const std::string& relationFrom,
                           const std::string& relationTo, double percentagePart);
// Changes the relation codes and share of the pair one of whose links has that RecordId, each link
// with the codes of its own side; nothing when the link is missing. A link whose partner is gone
// is deleted and "Linkur týndur - munaðarlaus felldur" raised.
void ChangeCRMLinkRelation(TzvDefaultDatabase& db, int32_t recordId, const std::string& relationFrom,
                           const std::string& relationTo, double percentagePart);
// Creates the sample (or extends the one of that name, skipping parties it holds) with one line
// per item, in one transaction; answers the head's RecordId, 0 for an empty collection.
int32_t MakeCRMSample(TzvDefaultDatabase& db, const TSampleCollection* collection);
// Logs a letter or e-mail (one action-log row each, all at one time) to every sampled prospect,
// customer or beneficiary found; other kinds and missing parties write nothing.
void CreateSampleLog(TzvDefaultDatabase& db, const TSampleCollection& collection, bool isEMail,
                     const std::string& detail);
// Deletes every sample line (attribute link) of that kind and number, in one transaction on
// yourDatabase (the facade's own when null or the same), nested in the caller's when one is open.
void DeleteCRSampleLine(TzvDefaultDatabase& db, int32_t memberType, const std::string& member,
                        TzvDatabase* yourDatabase = nullptr);
void DeleteCRAttributeLink(TzvDefaultDatabase& db, int32_t linkType, const std::string& number,
                           TzvDatabase* yourDatabase = nullptr);
// Deletes the attribute of that RecordId with its links and possible values in one transaction;
// nothing when it does not exist.
void DeleteCRAttribute(TzvDefaultDatabase& db, int32_t recordId);
// Writes the value into the value column of the input type on the table's current row, or reads
// it back (a string, integer, number or date-time variant). Raise "No index for
// CRAttributeInputType <n>" for a type outside 0..3.
void CRAttributePossibleValueSetValue(_TTableCRAttributeLine& table, int32_t inputType, const Variant& value);
Variant CRAttributePossibleValueGetValue(_TTableCRAttributeLine& table, int32_t inputType);

}  // namespace zv
