#include "edocs/received_texts.h"

#include <algorithm>
#include <cstdio>

#include "foundation/format.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"
#include "vocabulary/received_document_texts.h"

namespace zv {

std::string TReceivedTexts::Held(const std::string& text, const char* element) {
  std::string out;
  bool changed = false;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {  // the reader hands on sound UTF-8 only; a stray byte is kept for the field to refuse
      out += text[i++];
      continue;
    }
    const std::string letter = text.substr(i, len);
    i += len;
    unsigned char byte = 0;
    if (CodePointToWin1252(cp, byte)) {
      out += letter;
      continue;
    }
    changed = true;
    std::string nearest;
    if (NearestWin1252Letters(letter, nearest)) {
      out += nearest;
    } else {
      char reference[16];
      std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(cp));
      out += reference;
    }
  }
  if (changed && std::find(fElements.begin(), fElements.end(), element) == fElements.end())
    fElements.emplace_back(element);
  return out;
}

std::string TReceivedTexts::Notice(const std::string& number) const {
  if (fElements.empty()) return {};
  std::string elements;
  for (const std::string& e : fElements) elements += (elements.empty() ? "" : ", ") + e;
  return Format(received_document_texts::kLettersHeld, {number, elements});
}

}  // namespace zv
