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

class TReceivedTexts {
public:
  // The text as a record keeps it; `element` (as "cbc:Note") is remembered when a letter changed.
  std::string Held(const std::string& text, const char* element);
  // The words that tell which elements' letters changed, for the import's log line ("Í móttekna
  // skjalinu ..."); empty when none did. `number` is the document's.
  std::string Notice(const std::string& number) const;

private:
  std::vector<std::string> fElements;
};

}  // namespace zv
