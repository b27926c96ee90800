// Link key texts.

#include "foundation/link_keys.h"

#include <atomic>

#include "foundation/exception.h"

namespace zv {

namespace {
// Null until a hook is installed; GeLinkGLVATResultToTransFrom tests for that before calling.
std::atomic<TIdTableConsToFileNameHook> gIdTableConsToFileName{nullptr};

// The table id of the VAT results, whose file stem begins their link texts.
constexpr int kVatResultTableId = 8231;
}  // namespace

void SetIdTableConsToFileNameHook(TIdTableConsToFileNameHook hook) { gIdTableConsToFileName = hook; }

std::string GetDepositGeLinksKeyTo(std::int32_t RecordID, bool Posted) {
  // The extra blanks after "posted id:" make both prefixes 23 characters long, so the id starts at
  // the same position in either.
  return (Posted ? "GLJournal posted id:   " : "GLJournal unposted id: ") + std::to_string(RecordID);
}

std::string SoHeadGeLinksKeyTo(std::int32_t RecordId, bool Posted) {
  return (Posted ? "Invoice posted id:   " : "Invoice unposted id: ") + std::to_string(RecordId);
}

std::string GeLinkGLJLineToTransFrom(std::int32_t GljLineHeadId, std::int32_t GljLineSeq, bool Posted) {
  // Both prefixes are 17 characters with no blank after the colon: head 12, sequence 3, posted
  // gives "Gljline posted  :12-3".
  return (Posted ? "Gljline posted  :" : "Gljline unposted:") + std::to_string(GljLineHeadId) + "-" +
         std::to_string(GljLineSeq);
}

std::string GeLinkGLVATResultToTransFrom(std::int32_t GLVATResRecordId, std::string_view VATNumber) {
  // The pointer is read once, so the null test and the call use the same hook even if another
  // thread replaces it in between.
  const TIdTableConsToFileNameHook hook = gIdTableConsToFileName;
  if (!hook) throw Exception("Töfluskrá kerfisins er ekki sett upp: skráarheiti niðurstaðna virðisaukaskattsuppgjörs finnst ekki");
  return hook(kVatResultTableId, "") + "-" + std::to_string(GLVATResRecordId) + "-" + std::string(VATNumber);
}

}  // namespace zv
