#include "edocs/received_texts.h"

#include <algorithm>
#include <cstdio>

#include "engine/zv_field.h"
#include "foundation/format.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"
#include "vocabulary/received_document_texts.h"

namespace zv {

namespace {

void Remember(std::vector<std::string>& list, const char* element) {
  if (std::find(list.begin(), list.end(), element) == list.end()) list.emplace_back(element);
}

std::string Listed(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& e : list) text += (text.empty() ? "" : ", ") + e;
  return text;
}

}  // namespace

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
  if (changed) Remember(fElements, element);
  return out;
}


void TReceivedTexts::Set(TzvField& field, const std::string& text, const char* element) {
  std::string held = Held(text, element);
  // What the record keeps of the field (a shown memo keeps more beside it, but reads back this).
  const size_t keeps = static_cast<size_t>(std::max(field.DataSize() - 1, 0));
  if (Utf8Length(held) > keeps && Utf8Length(text) <= keeps) {
    held = Utf8Cut(held, keeps);
    // Not inside a reference: a cut one would read as the letters "&#x3".
    const size_t reference = held.rfind('&');
    if (reference != std::string::npos && held.find(';', reference) == std::string::npos) held.resize(reference);
    Remember(fCut, element);
  }
  field.SetAsString(held);
}

std::string TReceivedTexts::Notice(const std::string& number) const {
  if (fElements.empty()) return {};
  std::string words = Format(received_document_texts::kLettersHeld, {number, Listed(fElements)});
  if (!fCut.empty()) words += " " + Format(received_document_texts::kLettersCut, {Listed(fCut)});
  return words;
}

}  // namespace zv
