// The sales-line calculation: keeps one sales line consistent after something about it changed (a
// field typed on it, a change of its head, a new item, a request to refresh prices, cost or tax).
// It fills the line from the item, finds price and discount by the price search, the cost price
// by the item's cost method, converts between prices without VAT, with VAT, in the line's
// currency and per price unit, keeps the unit-code quantities in step, sets VAT and dimensions and
// recomputes the amounts (tables/so/sales_line_amounts.h).
#pragma once

#include <cstdint>
#include <vector>

#include "tables/so/sales_line_amounts.h"

namespace zv {

class TFieldsBaseObject;

class TzvDefaultDatabase;
class TzvField;
class SOHeadObject;
class SOLineObject;
class InItemObject;

// The calculation on record objects: `head` is read only, `line` is changed in place, `item` must
// stand on the line's item. `sender` is the field of `line` that changed, or null (then the unit
// price field of the company's price entry is taken). With oldValueCheck the line's table (when
// its fields are a table's) gives the old values that tell what changed. A call made while one
// runs on this database returns at once; the guard is cleared on every way out. The refresh
// types raise a plain zv::Exception "CalculateSalesLine: InitemsObj.ItemCode <> Obj.ItemCode"
// for an item object of another item. A line or head rate of 0 is taken as 1. Errors of the
// lookups and settings propagate.
void CalculateSalesLine(TzvDefaultDatabase& db, SOHeadObject& head, SOLineObject& line, InItemObject& item,
                        TzvField* sender, bool findNewPrice, TCalcLineType calcLineType, bool oldValueCheck);

// The record form: the head and line as raw records laid out like the sales head and line tables.
// The line field at byte offset senderOfs is the sender (none for 0); the item is read by the
// line's ItemCode (an item that does not exist reads as an empty card). Runs the general path
// without old values and writes every line field back into lineRec; headRec is not written.
// Raises zv::Exception for a record shorter than its layout or an offset that starts no field.
void CalculateSalesLine(TzvDefaultDatabase& db, const std::vector<uint8_t>& headRec, std::vector<uint8_t>& lineRec,
                        int32_t senderOfs, bool findNewPrice);

// Loads every field of the object from a raw record laid out like its table, each at its offset;
// raises zv::Exception "<operation>: the <what> record is too short" for a record that does not
// hold a field.
void LoadRecordFields(TFieldsBaseObject& object, const std::vector<uint8_t>& rec, const char* operation,
                      const char* what);

}  // namespace zv
