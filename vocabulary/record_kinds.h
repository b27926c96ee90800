#pragma once

// Kinds that records store in a small integer field without an enumeration key of their own, so
// that no choice list shows them. Named here, beside the enumerated types of combo_types.h, so that
// rule code compares with a name and every module that reads the field uses the same one.

namespace zv {

// The record header's LineType of a journal or invoice line: what wrote the line. A ledger line's
// VAT line sits at n + 1, its offset line at n + 2 and the offset line's VAT line at n + 3; a
// payables invoice line keeps only its VAT line.
enum TLineKind : int {
  _lineOrdinary = 0, _lineVat = 1, _lineOffset = 5, _lineOffsetVat = 6
};

}  // namespace zv
