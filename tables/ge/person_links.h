// Person links (GEPERLNK): links between persons of any kind, kept in both directions on the
// database's shared person-link table. Each operation runs in a transaction of its own (nested in
// the caller's), rolled back and raised again on any error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;
class GePersonLinkObject;
class Variant;

// Deletes every person link from or to the person.
void TableDeleteGePersonLink(TzvDefaultDatabase& db, int32_t personType, const std::string& number);
// Deletes one link and its mirror row. Raises "Ósamræmi á milli vísana á recordid á venslum!"
// when the mirror found by RelationRecordId does not point back.
void TableDeleteGePersonLink(TzvDefaultDatabase& db, const GePersonLinkObject& obj);
// Writes the link in both directions (replacing existing ones); `values` fill the fields after
// ToNumber in record order.
void TableInsertGePersonLink(TzvDefaultDatabase& db, int32_t fromPersonType,
                             const std::string& fromNumber, int32_t toPersonType,
                             const std::string& toNumber, const std::vector<Variant>& values);

}  // namespace zv
