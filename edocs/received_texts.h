// The free texts of a received document (a note, an item's name, a party's name) on their way into
// records, which hold the Windows-1252 code page. The sender's words cannot be changed by the user,
// so a letter the code page lacks never loses the document: it is given its nearest letter (Ł as
// L), or, with none (Greek, CJK, emoji), written as its character reference ("&#x3A9;"), as the
// message ledger and the web-service log keep such letters. Codes and numbers of a document never
// pass here: they are kept exact or refused.
#pragma once

#include <string>
#include <vector>

namespace zv {

class TzvField;

class TReceivedTexts {
public:
  // The text as a record keeps it; `element` (as "cbc:Note") is remembered when a letter changed.
  std::string Held(const std::string& text, const char* element);
  // Writes Held(text) into the field. Where the references make a text that fits the field too
  // long for it, the held text is cut at a whole letter (never inside a reference) and the element
  // remembered as cut: the letters are never the reason a document is lost. A text too long of
  // itself is the field's to refuse.
  void Set(TzvField& field, const std::string& text, const char* element);
  // The words that tell which elements' letters changed, for the import's log line ("Í móttekna
  // skjalinu ..."); empty when none did. `number` is the document's.
  std::string Notice(const std::string& number) const;

private:
  std::vector<std::string> fElements, fCut;
};

}  // namespace zv
