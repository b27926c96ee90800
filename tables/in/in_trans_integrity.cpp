// The integrity check of the stock rows: each row read is held against the document line that
// wrote it. The documents (sales, inventory journals, projects, posted goods receipts) belong to modules
// above the stock; they come through the ports those modules fill, and a kind of document whose
// port this build has not filled is reported as not checked, never as missing.
#include <cmath>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/field_support.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "tables/base/head_line_base.h"
#include "tables/in/in_trans.h"
#include "tables/in/in_ports.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr size_t kDeleteListRoom = 79;

bool SameQuantity(double a, double b) { return std::fabs(a - b) < 0.0001; }

// A quantity in a message: two decimals, the sign after the number, no leading blanks.
std::string Shown(double quantity) {
  const std::string text = FormattedNumber(quantity, 13, 2, true);
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string INTransIntegrityText(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsString(); }
double Number(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsFloat(); }

// The documents of a kind, from the module that keeps them (start-up filled every kind's port).
TStockRowDocuments Documents(const TStockRowDocumentsPort& port, TzvDefaultDatabase& db, bool posted) {
  return port(db, posted);
}

bool FindById(TzvTable& t, int32_t recordId) {
  TzvTableState state(t);
  state.Index(_BaseHeadTable::kByRecordId);
  return t.Findkey({Variant(recordId)});
}

// What a document line says of the row: its item and the quantity the row should carry, with the
// texts of the document kind.
struct Verdict {
  const char* ItemDiffers;
  const char* QuantityDiffers;
};

std::string Compare(const Verdict& v, const std::string& rowItem, double rowQuantity, const std::string& lineItem,
                    double expected, double shownQuantity) {
  if (StringMin(rowItem, lineItem) != 0) return v.ItemDiffers + lineItem;
  if (!SameQuantity(rowQuantity, expected)) return v.QuantityDiffers + Shown(shownQuantity);
  return {};
}

// A document line as the check reads it: its item and quantity, read while the table stands on
// it.
struct LineSeen {
  bool Found = false;
  std::string Item;
  double Quantity = 0;
};

LineSeen Seen(TzvTable& lines, bool found, const char* itemField, const char* quantityField) {
  if (!found) return {};
  return {true, INTransIntegrityText(lines, itemField), Number(lines, quantityField)};
}

// The line of (head, line number) on index 0; with `identifier` only when its line identifier is
// that.
LineSeen LineByKey(const TStockRowDocuments& d, int32_t headId, int32_t lineNumber,
                   const int32_t* identifier = nullptr) {
  TzvTable& lines = *d.Lines;
  TzvTableState state(lines);
  state.Index(_BaseLineTable::kByHeadIdSequenceNumber);
  bool found = lines.Findkey({Variant(headId), Variant(lineNumber)});
  if (found && identifier != nullptr) found = lines.FieldByNameZv(d.LineIdentifierField)->AsInteger() == *identifier;
  return Seen(lines, found, d.ItemField, d.QuantityField);
}

// The one line of the head whose line identifier is `identifier`; not found when none or several
// match.
LineSeen OnlyLineWithIdentifier(const TStockRowDocuments& d, int32_t headId, int32_t identifier) {
  TzvTable& lines = *d.Lines;
  TzvTableState state(lines);
  state.Index(_BaseLineTable::kByHeadIdSequenceNumber).Range({Variant(headId)}, {Variant(headId)});
  LineSeen seen;
  int matches = 0;
  for (lines.First(); !lines.Eof(); lines.Next())
    if (lines.FieldByNameZv(d.LineIdentifierField)->AsInteger() == identifier && ++matches == 1)
      seen = Seen(lines, true, d.ItemField, d.QuantityField);
  return matches == 1 ? seen : LineSeen{};
}

}  // namespace

void _TTableINTrans::RunIntegrityCheck() {
  TzvField* message = FieldByNameZv("IntegrityErrorMsg");
  TzvField* deleteList = FieldByNameZv("DeleteList");
  if (message == nullptr || deleteList == nullptr) return;
  message->SetAsString("");
  deleteList->SetAsString("");
  InTransObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t origin = o.Origin->AsInteger();
  const int32_t headId = o.HeadId->AsInteger();
  const int32_t sequence = o.SequenceNumber->AsInteger();
  const std::string item = o.ItemCode->AsString();
  const double quantity = o.Quantity->AsFloat();
  std::string verdict;
  std::string toDelete;
  const auto notChecked = [&] {
    return "Ekki villuprófaður uppruni \"" + ComboLongText(kComboKeyOrigin, origin) + "\"";
  };
  switch (origin) {
    case _cbSOInvoice: {
      const TStockRowDocuments sales = Documents(gSalesDocumentsOfStockRows, db, true);
      if (sales.Heads == nullptr || sales.Lines == nullptr) { verdict = notChecked(); break; }
      if (!FindById(*sales.Heads, headId)) { verdict = "Uppfærður sölureikningur finnst ekki"; break; }
      LineSeen line = LineByKey(sales, headId, sequence, &sequence);
      if (!line.Found) line = OnlyLineWithIdentifier(sales, headId, sequence);
      if (!line.Found) { verdict = "Uppfærð sölureikningslína finnst ekki"; break; }
      verdict = Compare({"Uppfærð sölureikningslína: Annað vörunúmer: ", "Uppfærð sölureikningslína: Annað magn: "},
                        item, quantity, line.Item, -line.Quantity, line.Quantity);
      break;
    }
    case _cbInJournal: {
      const TStockRowDocuments journals = Documents(gStockJournalsOfStockRows, db, true);
      if (journals.Heads == nullptr || journals.Lines == nullptr) { verdict = notChecked(); break; }
      if (!FindById(*journals.Heads, headId)) { verdict = "Uppfærð birgðabók finnst ekki"; break; }
      const bool transfer = o.TransactionCode->AsInteger() == _cbTransfer;
      // A transfer writes two rows per line: its "in" row follows the "out" row's number.
      const int32_t lineNumber = transfer && quantity > 0 ? sequence - 1 : sequence;
      const LineSeen line = LineByKey(journals, headId, lineNumber);
      if (!line.Found) { verdict = "Uppfærð birgðabókarlína finnst ekki"; break; }
      const double rowQuantity = transfer && quantity < 0 ? -quantity : quantity;
      verdict = Compare({"Birgðabókarlína: Annað vörunúmer: ", "Birgðabókarlína: Annað magn: "}, item, rowQuantity,
                        line.Item, line.Quantity, line.Quantity);
      break;
    }
    case _cbPjJournal:
    case _cbPjPostedJournal: {
      const bool posted = origin == _cbPjPostedJournal;
      const TStockRowDocuments journals = Documents(gProjectJournalsOfStockRows, db, posted);
      if (journals.Heads == nullptr || journals.Lines == nullptr) { verdict = notChecked(); break; }
      if (!FindById(*journals.Heads, headId)) { verdict = posted ? "Uppfærð verkbók finnst ekki" : "Verkbók finnst ekki"; break; }
      const LineSeen line = posted ? LineByKey(journals, headId, sequence) : OnlyLineWithIdentifier(journals, headId, sequence);
      if (!line.Found) { verdict = posted ? "Uppfærð verkbókarlína finnst ekki" : "Verkbókarlína finnst ekki"; break; }
      const Verdict texts = posted ? Verdict{"Uppfærð verkbókarlína: Annað vörunúmer: ",
                                             "Uppfærð verkbókarlína: Annað magn: "}
                                   : Verdict{"Verkbókarlína: Annað vörunúmer: ", "Verkbókarlína: Annað magn: "};
      verdict = Compare(texts, item, quantity, line.Item, -line.Quantity, line.Quantity);
      break;
    }
    case _cbPjInvoice: {
      const TStockRowDocuments sales = Documents(gSalesDocumentsOfStockRows, db, true);
      TzvTable* heads = sales.Heads;
      TzvTable* lines = sales.Lines;
      if (heads == nullptr || lines == nullptr || !fLookupCopy) { verdict = notChecked(); break; }
      uint32_t invoiceDate = 0;
      {
        TzvTableState state(*heads);
        state.Index(_BaseHeadTable::kByRecordId);
        if (heads->Findkey({Variant(headId)}))
          invoiceDate = static_cast<uint32_t>(heads->FieldByNameZv(sales.InvoiceDateField)->AsInteger());
        else
          verdict = "Verkreikningur finnst ekki";
      }
      if (!verdict.empty()) break;
      // The invoice's lines of the row's item: their quantities and line identifiers.
      double invoiced = 0;
      std::vector<int32_t> identifiers;
      {
        TzvTableState state(*lines);
        state.Index(_BaseLineTable::kByHeadIdSequenceNumber).Range({Variant(headId)}, {Variant(headId)});
        for (lines->First(); !lines->Eof(); lines->Next()) {
          if (StringMin(INTransIntegrityText(*lines, sales.ItemField), item) != 0) continue;
          invoiced += Number(*lines, sales.QuantityField);
          identifiers.push_back(lines->FieldByNameZv(sales.LineIdentifierField)->AsInteger());
        }
      }
      if (identifiers.empty()) { verdict = "Verkreikningslína með þessu vörunúmeri finnst ekki"; break; }
      // The stock rows of the same invoice and item.
      _TTableINTrans& copy = *fLookupCopy;
      double inStock = 0;
      std::vector<int32_t> stockRows;
      {
        TzvTableState state(copy);
        state.Index(_TTableINTrans::kByOriginHeadIdSequenceNumber)
            .Range({Variant(_cbPjInvoice), Variant(headId)},
                   {Variant(_cbPjInvoice), Variant(headId)});
        for (copy.First(); !copy.Eof(); copy.Next()) {
          if (StringMin(copy.Obj().ItemCode->AsString(), item) != 0) continue;
          inStock += copy.Obj().Quantity->AsFloat();
          stockRows.push_back(copy.Obj().RecordId->AsInteger());
        }
      }
      if (SameQuantity(-inStock, invoiced)) {
        // The invoice's lines may have been booked as sales lines as well: their rows are surplus.
        for (int32_t identifier : identifiers) {
          TzvTableState state(copy);
          state.Index(_TTableINTrans::kByOriginHeadIdSequenceNumber);
          if (!copy.Findkey({Variant(_cbSOInvoice), Variant(headId), Variant(identifier)})) continue;
          verdict = "Villa: Einnig til sölureikningslína.";
          const std::string otherItem = copy.Obj().ItemCode->AsString();
          if (StringMin(otherItem, item) != 0) {
            verdict += " Vörunr: " + otherItem;
          } else {
            const std::string id = std::to_string(copy.Obj().RecordId->AsInteger());
            if (toDelete.size() + id.size() < kDeleteListRoom) toDelete += id + ";";
          }
        }
      } else {
        verdict = "Verkreikn magn: " + Shown(invoiced) + " InTrans magn: " + Shown(inStock) +
                  " Munur: " + Shown(invoiced + inStock);
        // Booked twice on the invoice's own date: one of the two rows is surplus.
        if (static_cast<uint32_t>(o.JournalDate->AsInteger()) == invoiceDate && SameQuantity(invoiced, -quantity) &&
            SameQuantity(inStock * -0.5, invoiced) && !stockRows.empty())
          toDelete = std::to_string(stockRows.back()) + ";";
      }
      break;
    }
    case _cbINBOMFabricate:
      break;
    case _cbPOPostedJournal: {
      const TReceiptLineOfStockRow line = gPostedReceiptLineOfStockRow(db, headId, sequence);
      if (!line.ReceiptFound) { verdict = "Uppfærð vörumóttaka finnst ekki"; break; }
      if (!line.LineFound) { verdict = "Uppfærð vörumóttökulína finnst ekki"; break; }
      verdict = Compare({"Uppfærð vörumóttökulína: Annað vörunúmer: ", "Uppfærð vörumóttökulína: Annað magn: "}, item,
                        quantity, line.Item, line.Quantity, line.Quantity);
      break;
    }
    default:
      verdict = notChecked();
      break;
  }
  message->SetAsString(verdict);
  deleteList->SetAsString(toDelete);
}

}  // namespace zv
