#include "vocabulary/status_texts.h"

#include "foundation/user_texts.h"

namespace zv::status_words {

std::string Said(std::string_view sentence) { return zvFormatString(sentence, {}, 0); }

std::string Said(std::string_view sentence, std::string_view registerName) {
  if (registerName.empty()) return Said(sentence);
  return Said(sentence) + " " + zvFormatString("Skrá: %s.", {registerName}, 0);
}

std::string KeyTaken(std::string_view keyValues, std::string_view registerName) {
  if (keyValues.empty()) return zvFormatString("Færsla með sama lykli er þegar til í %s.", {registerName}, 0);
  return zvFormatString("Færsla með lyklinum %s er þegar til í %s.", {keyValues, registerName}, 0);
}

std::string FileHeldAlone(std::string_view registerName) {
  return zvFormatString("Annað forrit hefur skrána %s opna og leyfir engum öðrum að nota hana. Reyndu aftur eftir smástund.",
                        {registerName}, 0);
}

std::string StatusUnexplained(int32_t status) {
  return zvFormatString("Villa í gagnagrunni (staða %s).", {std::to_string(status)}, 0);
}

std::string RecordDamagedInField(int32_t position, std::string_view fileName, std::string_view fieldName) {
  return zvFormatString("Færsla á stað %s í %s er skemmd: reiturinn %s geymir ekkert gilt gildi.",
                        {std::to_string(position), fileName, fieldName}, 0);
}

std::string RecordDamagedLength(int32_t position, std::string_view fileName, bool cutShort) {
  return zvFormatString(cutShort ? "Færsla á stað %s í %s er skemmd: hún er styttri en færslur skrárinnar."
                                 : "Færsla á stað %s í %s er skemmd: hún er lengri en færslur skrárinnar.",
                        {std::to_string(position), fileName}, 0);
}

std::string KeyTakenAtCommit() {
  return zvFormatString(
      "Annar notandi skráði á meðan færslu með sama lykli og færsla sem átti að vista. Ekkert var vistað; "
      "reyndu aftur.",
      {}, 0);
}

std::string KeyValuesText(std::span<const TKeyFieldText> fields) {
  std::string text;
  for (const TKeyFieldText& f : fields) {
    std::string_view value = f.Value;
    const size_t first = value.find_first_not_of(' ');
    value = first == std::string_view::npos ? std::string_view() : value.substr(first, value.find_last_not_of(' ') + 1 - first);
    if (!text.empty()) text += ", ";
    text += f.Label;
    text += " \"";
    text.append(value);
    text += '"';
  }
  return text;
}

}  // namespace zv::status_words
