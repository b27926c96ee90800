#pragma once
// The fixed texts that tie a record to the posted or unposted document it came from. They are
// stored in link records and searched for, so their exact form (blank padding included) matters.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// "GLJournal posted id:   " or "GLJournal unposted id: " followed by the id.
std::string GetDepositGeLinksKeyTo(std::int32_t RecordID, bool Posted);
// "Invoice posted id:   " or "Invoice unposted id: " followed by the id.
std::string SoHeadGeLinksKeyTo(std::int32_t RecordId, bool Posted);
// "Gljline posted  :" or "Gljline unposted:" followed by head id, "-" and sequence number.
std::string GeLinkGLJLineToTransFrom(std::int32_t GljLineHeadId, std::int32_t GljLineSeq, bool Posted);
// The file stem of the VAT result table, "-", the record id, "-" and the VAT number. Needs the
// table registry: throws zv::Exception while no registry hook is installed.
std::string GeLinkGLVATResultToTransFrom(std::int32_t GLVATResRecordId, std::string_view VATNumber);

// The table registry's file-name function (table id, extension → file name), which the engine
// installs at start-up. Install before any thread uses the link texts; nullptr removes it.
using TIdTableConsToFileNameHook = std::string (*)(int tableId, std::string_view extension);
void SetIdTableConsToFileNameHook(TIdTableConsToFileNameHook hook);

}  // namespace zv
