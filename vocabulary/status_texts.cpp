/*
 * Turns record manager statuses and refused user actions into Icelandic sentences for the user. A
 * sentence is a fixed pattern run through zvFormatString, with names, numbers and values passed as
 * arguments, so a percent sign in a field value is not read as a directive. Several functions
 * finish by handing the formatted sentence to InRegister, which adds the register when there is
 * one. KeyValuesText runs before KeyTaken, whose `keyValues` is its result. Nothing is kept
 * between calls.
 */
#include "vocabulary/status_texts.h"

#include "foundation/user_texts.h"

namespace zv::status_words {

// `sentence` is itself the pattern and gets no arguments, so pass fixed wording here, not text
// holding user data.
std::string Said(std::string_view sentence) { return zvFormatString(sentence, {}, 0); }

std::string Said(std::string_view sentence, std::string_view registerName) {
  return InRegister(Said(sentence), registerName);
}

std::string InRegister(std::string said, std::string_view registerName) {
  if (registerName.empty()) return said;
  // Only the suffix is formatted here. `said` has been formatted already, and a second pass would
  // read percent signs from its inserted values as directives.
  return said + " " + zvFormatString("Skrá: %s.", {registerName}, 0);
}

std::string KeyTaken(std::string_view keyValues, std::string_view registerName) {
  // KeyValuesText quotes even a blank value, so its result is empty only when it was given no
  // fields.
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

std::string StatusInWords(int32_t status, std::string_view registerName) {
  struct StatusSentence {
    int32_t Status;
    std::string_view Sentence;
  };
  static constexpr StatusSentence kSentences[] = {
      {4, "Færslan fannst ekki."},
      {46, "Aðgangur að skránni er ekki leyfður."},
      {12, "Skráin fannst ekki."},
      {18, "Diskurinn er fullur: ekkert var vistað."},
  };
  // The table goes first and the first match wins. With register R, 12 gives "Skráin fannst ekki.
  // Skrá: R.", -1 gives "Villa í gagnagrunni. Skrá: R." and 99 gives "Villa í gagnagrunni (staða
  // 99). Skrá: R.".
  for (const StatusSentence& s : kSentences)
    if (s.Status == status) return Said(s.Sentence, registerName);
  if (status < 0) return Said("Villa í gagnagrunni.", registerName);
  return InRegister(StatusUnexplained(status), registerName);
}

std::string FieldNotThere(std::string_view fieldName, std::string_view registerName) {
  return InRegister(zvFormatString("Reiturinn %s er ekki til.", {fieldName}, 0), registerName);
}

std::string FieldNotOfKind(std::string_view fieldName, std::string_view kind) {
  struct KindWords {
    std::string_view Kind;
    std::string_view Words;
  };
  static constexpr KindWords kKinds[] = {
      {"Boolean", "já eða nei"},   {"Date", "dagsetningu"}, {"Datetime", "dagsetningu og tíma"},
      {"Float", "tölu"},           {"Integer", "heiltölu"},  {"LargeInt", "heiltölu"},
      {"LargeInteger", "heiltölu"}, {"String", "texta"},    {"Time", "tíma"},
      {"Timestamp", "tímastimpil"},
  };
  // Stays in place for a kind not in the table. The comparison is exact, so "integer" in lower
  // case also ends up with these general words.
  std::string_view words = "gildi af þessu tagi";
  for (const KindWords& k : kKinds)
    if (k.Kind == kind) words = k.Words;
  return zvFormatString("Ekki er hægt að nota reitinn %s sem %s.", {fieldName, words}, 0);
}

std::string FieldValueFailed(std::string_view fieldName, std::string_view registerName, std::string_view reason) {
  std::string said = registerName.empty()
                         ? zvFormatString("Reiturinn %s tók ekki við gildinu eða gaf það ekki.", {fieldName}, 0)
                         : zvFormatString("Reiturinn %s í %s tók ekki við gildinu eða gaf það ekki.",
                                          {fieldName, registerName}, 0);
  // The reason is appended as it stands, outside the pattern, so it must already be a finished
  // sentence.
  if (reason.empty()) return said;
  return said + " " + std::string(reason);
}

std::string ValueNotAllowed(std::string_view value, std::string_view fieldLabel) {
  return zvFormatString("Gildið \"%s\" er ekki leyfilegt í reitnum %s.", {value, fieldLabel}, 0);
}

std::string RecordIdMissing(std::string_view recordId, std::string_view registerName) {
  return zvFormatString("Færsla með auðkenninu %s er ekki til í %s.", {recordId, registerName}, 0);
}

std::string NoRoomForLine(std::string_view registerName) {
  return zvFormatString("Ekki er rúm fyrir nýja línu á þessum stað í %s. Settu línuna inn annars staðar.",
                        {registerName}, 0);
}

std::string FolderMissing(std::string_view folder) {
  return zvFormatString("Mappan \"%s\" er ekki til.", {folder}, 0);
}

std::string DefinitionFileMissing(std::string_view fileName) {
  return zvFormatString("Skilgreiningarskráin \"%s\" er ekki til.", {fileName}, 0);
}

std::string RecordDamagedInField(int32_t position, std::string_view fileName, std::string_view fieldName) {
  // The arguments fill the "%s" from left to right: position, file, field. A reworded pattern must
  // keep that order.
  return zvFormatString("Færsla á stað %s í %s er skemmd: reiturinn %s geymir ekkert gilt gildi.",
                        {std::to_string(position), fileName, fieldName}, 0);
}

std::string RecordDamagedLength(int32_t position, std::string_view fileName, bool cutShort) {
  // Both patterns take the same two arguments in the same order, so one argument list serves
  // either choice.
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
    // Trims spaces only, not tabs. For "  A1 " `first` is 2 and the last non-blank is 3, so the
    // length is 3 + 1 - 2 = 2. An empty or all-blank value must be caught first, since substr
    // would throw on npos.
    value = first == std::string_view::npos ? std::string_view() : value.substr(first, value.find_last_not_of(' ') + 1 - first);
    // Each field writes at least its two quotes, so `text` is empty only before the first field,
    // even when values are blank.
    if (!text.empty()) text += ", ";
    if (!f.Label.empty()) {
      text += f.Label;
      text += ' ';
    }
    text += '"';
    text.append(value);
    text += '"';
  }
  return text;
}

}  // namespace zv::status_words
