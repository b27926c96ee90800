// Validation-code messages: the source text of the code formatted under its text number.
#include "vocabulary/validation_texts.h"

#include "foundation/user_texts.h"
#include "vocabulary/text_table_data.h"

namespace zv {

std::string MapIdToValidationText(int32_t code) {
  const auto* row = text_data::FindById(text_data::ValidationTexts(), code);
  if (!row) return std::string();
  return zvFormatString(row->Text, {}, row->TextNumber);
}

}  // namespace zv
