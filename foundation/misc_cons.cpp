// Display names and quality-control texts.

#include "foundation/misc_cons.h"

#include "foundation/text_helpers.h"

namespace zv {

namespace {

// Returns a view into the caller's characters, so it must not outlive them. Only the blank itself
// is trimmed; tabs stay.
std::string_view TrimLeftBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Each part brings its own blank after it, so the next can follow directly; a part of blanks only
// adds nothing. DisplayName removes the last blank.
void AppendPart(std::string& out, std::string_view part) {
  part = TrimLeftBlanks(part);
  if (part.empty()) return;
  out += part;
  out += ' ';
}

void TrimRightBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

}  // namespace

std::string DisplayName(std::string_view Title, std::string_view FirstName, std::string_view MiddleName,
                        std::string_view Surname, TDoNameDisplayConvention NameDisplayConvention) {
  std::string out;
  // Surname "Berg", first name "Anna" and title "Dr." give "Berg, Anna Dr."; without the first
  // name they give "Berg Dr.", and the surname alone gives "Berg" once the final trim has run.
  if (NameDisplayConvention == _ndSurNameOrder) {
    out = std::string(BlanksTrimmed(Surname));
    if (!out.empty()) {
      // Without a first name the comma is left out, but the surname still needs its blank
      // before a middle name or title.
      out += BlanksTrimmed(FirstName).empty() ? " " : ", ";
    }
    AppendPart(out, FirstName);
    AppendPart(out, MiddleName);
    AppendPart(out, Title);
  } else {
    AppendPart(out, Title);
    AppendPart(out, FirstName);
    AppendPart(out, MiddleName);
    AppendPart(out, Surname);
  }
  TrimRightBlanks(out);
  return out;
}

bool IsQualityCustomerTableId(int tableId) { return tableId == 8448 || (tableId >= 8960 && tableId <= 9001); }

bool IsQualitySupplierTableId(int tableId) { return tableId == 8704 || (tableId >= 9472 && tableId <= 9498); }

std::string QualityControlTexts(int TextId, int TableId) {
  static const char* const kCustomer[] = {
      "Goods to be inspected prior to despatch",
      "Material check via PMI",
      "Signed CofC required with goods",
      "Quality documentation to be approved prior to bulk supply",
      "Quality documentation despatch with goods",
      "Specific packaging required",
  };
  // The empty sixth entry keeps this array as long as kCustomer, so the shared range check below
  // covers both.
  static const char* const kSupplier[] = {
      "Inspection required (QA2 /QA3)",
      "Heightened inspection required",
      "Quality documentation to be approved prior to bulk delivery receipt",
      "Quality documentation required with goods",
      "Specific packaging required",
      "",
  };
  // Texts 7 and 8 are answered before the table is looked at, so they hold for every table id.
  if (TextId == 7) return "Miscellaneous";
  if (TextId == 8) return "Quality";
  // Guards the array access below, where text ids 1 to 6 become indexes 0 to 5.
  if (TextId < 1 || TextId > 6) return {};
  if (IsQualityCustomerTableId(TableId)) return kCustomer[TextId - 1];
  if (IsQualitySupplierTableId(TableId)) return kSupplier[TextId - 1];
  return {};
}

bool IsStadgreidsluGreidslumati(std::string_view PaymentMode) { return StringMin(PaymentMode, "STGR") == 0; }

}  // namespace zv
