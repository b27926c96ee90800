// The quality boxes of a purchasing head (an order or a goods receipt): eight calculated fields
// bearing the names of the sales module's misc row that keeps them (row 1 under the head's table
// id and record id), shown only while quality control (setting 25765) is 1, box 6 never.
#pragma once

#include <cstdint>

namespace zv {

class TzvTable;
class _TTableSOMisc;

// The company's quality-control switch.
bool QualityControlOn(TzvTable& head);
// Adds the eight fields to the head being built, labelled as on documents of labelTableId.
void AddQualityFields(TzvTable& head, int32_t labelTableId);
// Once the fields exist: a changed box marks the record modified; hidden as the switch says.
void SetUpQualityFields(TzvTable& head);
// The fields from the quality row of the owner (all off without one, or without misc table),
// marked modified when they are to be written with the head.
void LoadQualityFields(TzvTable& head, _TTableSOMisc* misc, int32_t tableId, int32_t recordId, bool modified);
bool QualityFieldsModified(TzvTable& head);
void SetQualityFieldsModified(TzvTable& head, bool modified);
// Writes the fields into the head's quality row (made when missing).
void WriteQualityRow(TzvTable& head, _TTableSOMisc& misc, int32_t tableId, int32_t recordId);

}  // namespace zv
