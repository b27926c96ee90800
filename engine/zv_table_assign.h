// Copies of whole records between tables, free-standing field lists and record buffers. Values are
// converted by the data-type group of the receiving field, or copied raw where the layouts agree.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvTable;
class TzvFieldList;
class TzvField;
class TCollectionItem;

// Keeps the table's field-change handling quiet for the life of the guard, so that a table's own
// changes of its fields (a copy, a fill) run none of their business rules; gives the handling back
// as it was, however the scope ends.
class TzvQuietFieldChanges {
public:
  explicit TzvQuietFieldChanges(TzvTable& table);
  ~TzvQuietFieldChanges();
  TzvQuietFieldChanges(const TzvQuietFieldChanges&) = delete;
  TzvQuietFieldChanges& operator=(const TzvQuietFieldChanges&) = delete;

private:
  TzvTable& fTable;
  bool fSaved;
};

// Each list field into the table's field of the same name, converted by the table field's data
// type; list fields the table lacks are skipped. Raises the conversion errors of the fields.
void AssignFieldsValues(TzvTable& table, TzvFieldList& fromList);
// Field i of `from` into field i of `to` (up to the smaller count), by the receiving field's type.
void AssignFieldsValues(TzvFieldList& from, TzvFieldList& to);
// Raw values by position from `from` into `to`, from `fromFieldNumber` (-1: after from's
// RecordModified, or 0 without one) to to's last field, skipping fields whose upper-case name
// followed by ";" occurs in `exclusions` (names separated by ";", any letter case).
void AssignFieldsValues(TzvTable& from, TzvTable& to, int32_t fromFieldNumber,
                        const std::string& exclusions);
// The bytes of each list field (its own buffer, the field's data, or zeros) into `buffer` at the
// field's record offset; the buffer must hold every field's offset plus size.
void AssignFieldsValues(TzvFieldList& fromList, uint8_t* buffer);

// The value object's table is set (a TBaseValueObject), then each published property whose name
// is a field name of the table (RecordId excepted) goes into that field; errors on single
// properties are skipped.
void AssignFieldsValues(TzvTable& table, TCollectionItem& fromObject);
// Each published property into the list's field of the same name, as above.
void AssignFieldsValues(TCollectionItem& fromObject, TzvFieldList& to);
// Each list field into the object's published property of the same name (see
// TzvTable::AssignFields with a collection item).
void AssignFieldsValues(TzvFieldList& from, TCollectionItem& toObject);

// Copies one value from `from` into `to` converted by to's data-type group.
void AssignFieldValue(TzvField& from, TzvField& to);

}  // namespace zv
