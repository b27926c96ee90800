#include "edocs/bdocs_documents.h"

#include <cstdlib>

namespace zv {

std::string TzvBDocsObject::Text(const char* method) const {
  if (!fNode) return {};
  auto it = fNode->Values.find(method);
  return it == fNode->Values.end() ? std::string() : it->second;
}

double TzvBDocsObject::Number(const char* method) const {
  const std::string text = Text(method);
  if (text.empty()) return 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0' ? value : 0;
}

bool TzvBDocsObject::Flag(const char* method) const {
  const std::string text = Text(method);
  return text == "1" || text == "true";
}

int TzvBDocsObject::Count(const char* method) const {
  if (!fNode) return 0;
  auto it = fNode->Objects.find(method);
  return it == fNode->Objects.end() ? 0 : static_cast<int>(it->second.size());
}

std::shared_ptr<const TzvUblNode> TzvBDocsObject::Object(const char* method, int index) const {
  if (!fNode || index < 0) return nullptr;
  auto it = fNode->Objects.find(method);
  if (it == fNode->Objects.end() || static_cast<size_t>(index) >= it->second.size()) return nullptr;
  return it->second[static_cast<size_t>(index)];
}

}  // namespace zv
