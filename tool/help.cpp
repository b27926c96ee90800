// The help lists actions and options in the order an administrator looks for them; the text
// columns are fixed so the lines read as a table in a console.
#include "tool/help.h"

namespace zv {

namespace {

struct HelpEntry {
  const char* Key;
  const char* Text;
};

constexpr HelpEntry kActions[] = {
    {"-DueDate", "Correct Invalid DueDate Values"},
    {"-Modified", "Correct not set RecordModified values"},
    {"-Changes int", "Cleanup change logs, \"int\" default 6(months)"},
    {"-WS", "Cleanup webservice logs"},
    {"-ReplaceText", "Replace Text -From \"XX\" and -To \"YY\""},
    {"-Benchmark", "Test table performance -Company VH -Basetable"},
    {"-VendorInvoiceDelete", "Delete invoices -From \"20.12.2018 14:00\" -To \"20.12.2018 18:00\""},
    {"-TestBank",
     "Is Bank Account Valid -Code \"172\" -Account \"170\" -Group \"26\" -SSNumber \"1234567890\""},
    {"-Export", "Export Data"},
};

constexpr HelpEntry kOptions[] = {
    {"-ALL", "Perform all checks and corrections"},
    {"-Table", "Table list to correct. for multiple table seperate by using ,"},
    {"-System", "Perform correction on system tables ,"},
    {"-Path", "Data Path ,"},
    {"-Company ID", "Select single company, default all"},
};

// Three blanks, the key, then blanks up to the text column (1-based).
std::string KeyLine(const HelpEntry& e, size_t textColumn) {
  std::string line = "   ";
  line += e.Key;
  if (line.size() + 1 < textColumn) line.append(textColumn - 1 - line.size(), ' ');
  else line += ' ';
  line += e.Text;
  return line;
}

}  // namespace

std::vector<std::string> HelpLines() {
  const std::string rule(56, '-');
  std::vector<std::string> lines;
  lines.push_back("Assistance");
  lines.push_back(KeyLine({"-Help", "Display Help System"}, 19));
  lines.push_back(rule);
  lines.push_back("Actions");
  for (const HelpEntry& e : kActions) lines.push_back(KeyLine(e, 28));
  lines.push_back(rule);
  lines.push_back("Options");
  for (const HelpEntry& e : kOptions) lines.push_back(KeyLine(e, 19));
  return lines;
}

}  // namespace zv
