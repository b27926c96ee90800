/*
 * Turns received UBL text into invoice, credit note and order objects, and puts the attachments of
 * such a text on disk. The attachment methods read the text's additional references, then handle
 * embedded documents and links separately. A file name from a document is cleaned by
 * SafeAttachmentName before WriteNewFile creates the file under a name not yet taken.
 * TemporaryDirectory, when set, overrides the other folders; otherwise the configured connect
 * folder or the company's own Attachments folder is the fallback. MakeFolder has to run before
 * WriteNewFile, which creates no folders.
 */
#include "edocs/bdocs_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "facade/default_database.h"
#include "foundation/ascii_text.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/log_session.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "platform/file_system.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kConnectDirectory = 43;  // "AP-INVOICECONNECTDIRECTORY"
// Counted in bytes, not characters, with the extension included. A number or an extension may
// still be added after the cut.
constexpr size_t kMaxNameBytes = 100;
constexpr int kMaxNameTries = 1000;

// Cuts to at most n bytes without splitting a UTF-8 sequence.
std::string CutBytes(const std::string& s, size_t n) {
  if (s.size() <= n) return s;
  // s[end] is the first byte dropped. If it continues a character, the cut moves back to where
  // that character starts: with n = 100 and a three-byte character at 99, the result has 99 bytes.
  size_t end = n;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

// A folder that already exists is no error. The format must take one text, the folder's name.
void MakeFolder(const std::string& folder, const std::string& failureFormat) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) throw Exception(Format(failureFormat, {folder}));
}

// Whether path, once resolved, stands directly in folder.
bool StaysInside(const fs::path& folder, const fs::path& path) {
  // Both sides are resolved, so a folder reached through a symbolic link still compares equal,
  // while a name that leads elsewhere gets another parent. A path that cannot be resolved counts
  // as outside.
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path full = fs::weakly_canonical(path, ec);
  return !ec && full.parent_path() == base;
}

// The file was not written: said in words naming it, the system's own reason logged beside them.
[[noreturn]] void RaiseNotWritten(const std::string& path, int error) {
  const std::string words = Format("Ekki tókst að skrifa viðhengið í skrána %s.", {path});
  MainLogSession().LogError(words + " " + std::strerror(error));
  throw Exception(words);
}

// The number goes before the extension, so the file keeps its type: "report.pdf" with 2 becomes
// "report (2).pdf". The first try uses the bare name, and a name whose only dot comes first, such
// as ".profile", gets the number at its end.
std::string WithNumber(const std::string& name, int n) {
  if (n == 1) return name;
  const size_t dot = name.rfind('.');
  const std::string suffix = Format(" (%d)", {n});
  if (dot == std::string::npos || dot == 0) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

// The kind of document found is dropped. Callers need only the values and objects named GetID and
// GetAdditionalDocRef, which the invoice, credit note and order classes read under the same names.
std::shared_ptr<const TzvUblNode> ReadAny(const std::string& xml) {
  TzvUblScope root = TzvUblScope::Invoice;
  return ReadUblAnyDocument(xml, root);
}

// The additional references of whichever document the text holds.
std::vector<IzvAdditionalDocRef> References(const std::string& xml) {
  std::vector<IzvAdditionalDocRef> refs;
  auto node = ReadAny(xml);
  auto it = node->Objects.find("GetAdditionalDocRef");
  if (it == node->Objects.end()) return refs;
  // Each entry shares its node, so the references stay usable after the root goes away on return.
  for (const auto& ref : it->second) refs.emplace_back(ref);
  return refs;
}

}  // namespace

// Makes a plain file name out of whatever the document wrote. Both kinds of slash end a folder
// part, whatever the platform: "..\docs\re:port.pdf" becomes "report.pdf", and "C:scan.pdf"
// becomes "scan.pdf". The index serves only for the substitute name.
std::string SafeAttachmentName(const std::string& name, int index) {
  std::string base = name;
  const size_t sep = base.find_last_of("/\\");
  if (sep != std::string::npos) base = base.substr(sep + 1);
  // A drive letter ("C:") goes before the other colons.
  if (base.size() >= 2 && base[1] == ':' && ((base[0] >= 'A' && base[0] <= 'Z') || (base[0] >= 'a' && base[0] <= 'z')))
    base = base.substr(2);
  std::string clean;
  for (size_t i = 0; i < base.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(base[i]);
    if (c < 0x20 || c == 0x7F || c == ':') continue;
    clean.push_back(base[i]);
  }
  clean = _BOff_(clean);
  // True for an empty name as well as for "." and "..", which name folders; with index 3 the
  // result is "File_3".
  if (clean.find_first_not_of('.') == std::string::npos) return Format("File_%s", {std::to_string(index)});
  if (clean.size() > kMaxNameBytes) {
    // An extension of up to 20 bytes, dot included, survives the cut: a 150-byte name ending in
    // ".pdf" keeps 96 bytes in front of it. A longer tail is treated as part of the name.
    const size_t dot = clean.rfind('.');
    std::string ext = dot != std::string::npos && dot > 0 && clean.size() - dot <= 20 ? clean.substr(dot) : "";
    clean = CutBytes(clean.substr(0, clean.size() - ext.size()), kMaxNameBytes - ext.size()) + ext;
  }
  return clean;
}

// Returns the path actually used, which can differ from the name asked for. Existing files are
// never overwritten.
std::string WriteNewFile(const std::string& folder, const std::string& name, const std::string& bytes) {
  for (int n = 1; n <= kMaxNameTries; ++n) {
    const fs::path path = fs::path(folder) / WithNumber(name, n);
    if (!StaysInside(folder, path))
      throw Exception(Format("Nafn viðhengisins \"%s\" vísar út fyrir möppu viðhengja.", {name}));
    // O_EXCL makes the test for an existing file and its creation one step, so two writers cannot
    // get the same name. A taken name moves on to the next number; any other error ends the
    // attempt.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0640);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      RaiseNotWritten(path.string(), errno);
    }
    size_t done = 0;
    // A write may take fewer bytes than asked or be interrupted by a signal, so it goes on from
    // where it stopped. Empty content skips the loop and leaves an empty file.
    while (done < bytes.size()) {
      const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        // Saved first, because closing the file may change errno.
        const int error = errno;
        ::close(fd);
        RaiseNotWritten(path.string(), error);
      }
      done += static_cast<size_t>(w);
    }
    ::close(fd);
    return path.string();
  }
  throw Exception(Format("Ekkert laust skráarnafn fannst fyrir viðhengið \"%s\" (reynd voru %d).", {name, kMaxNameTries}));
}

std::string TBDocsService::FolderFor(const std::string& chosen) const {
  // TemporaryDirectory wins over the caller's choice, and the connect folder serves when neither
  // gives a name.
  const std::string folder = _BOff_(TemporaryDirectory.empty() ? chosen : TemporaryDirectory);
  return folder.empty() ? ConnectFolder() : folder;
}

std::string TBDocsService::ConnectFolder() const {
  // The service's own database if one was set, otherwise the default one.
  TzvDefaultDatabase& db = Database != nullptr ? *Database : zv_db();
  const std::string connect = _BOff_(db.GetGeCtrlString(kConnectDirectory));
  if (!connect.empty()) return connect;
  // Unset, the files stay with the company's data: never in whatever folder the program was
  // started from.
  const std::string company = ToNativePath(PathWithSlashEx(db.Directory(), false)) + "COMPANY/" + db.GetCompany();
  return (ResolvePathNoCase(company) / "Attachments").string();
}

std::string TBDocsService::VendorFolder(const std::string& vendorId) const {
  if (!TemporaryDirectory.empty()) return _BOff_(TemporaryDirectory);
  // The vendor id may come from the document, so it is cleaned like a file name and stays a single
  // folder level. An empty id gives "File_0".
  return (fs::path(ConnectFolder()) / SafeAttachmentName(_BOff_(vendorId), 0)).string();
}

IzvBDocsInvoice TBDocsService::ConvertInvoiceToRmObj(const std::string& theInvoiceXml) const {
  return IzvBDocsInvoice(ReadUblDocument(theInvoiceXml, TzvUblScope::Invoice));
}

IzvBDocsCreditNote TBDocsService::ConvertCreditNoteToRmObj(const std::string& theCreditNoteXml) const {
  return IzvBDocsCreditNote(ReadUblDocument(theCreditNoteXml, TzvUblScope::CreditNote));
}

IzvBDocsOrder TBDocsService::ConvertOrderToRmIObj(const std::string& theOrderXml) const {
  return IzvBDocsOrder(ReadUblDocument(theOrderXml, TzvUblScope::Order));
}

// Reads the order as ConvertOrderToRmIObj does, then maps the object to the order model.
std::unique_ptr<TBDOCOrder> TBDocsService::ConvertOrderToRmObj(const std::string& theOrderXml) const {
  return TBDocOrderRowMapper().MapRowBDocs(ConvertOrderToRmIObj(theOrderXml));
}

std::string TBDocsService::ConvertRmOrderToXml(const TBDOCOrder& /*theRmOrder*/,
                                               const std::string& /*profileId*/) const {
  return {};
}

// One reference can give two entries, a link and a file. Links are only listed with their address;
// embedded documents are written to disk first.
std::vector<TBDOCAttachInfo> TBDocsService::GetAttachmentsFromBDOC(const std::string& theInvoiceXml,
                                                                   const std::string& attachmentFolderPath) const {
  std::vector<TBDOCAttachInfo> list;
  if (theInvoiceXml.empty()) return list;
  std::string folder;  // looked up when the first embedded file needs it: a link needs none
  std::string id, documentType;
  // Counts every reference, links included, so a substitute name tells the reference's place in
  // the document.
  int count = 0;
  for (const IzvAdditionalDocRef& ref : References(theInvoiceXml)) {
    ++count;
    // A reference without its own ID or type keeps the previous reference's.
    if (!ref.GetID().empty()) id = ref.GetID();
    if (!ref.GetDocumentType().empty()) documentType = ref.GetDocumentType();
    if (ref.GetHasExternalReference()) {
      TBDOCAttachInfo info;
      info.FileTitle = info.FileType = documentType;
      info.AttachmentType = TBDocAttachmentType::attExternalRef;
      info.AbsoluteFilePath = ref.GetURI();
      info.FileCreated = LocalNow();
      list.push_back(info);
    }
    if (!ref.GetHasEmbeddedDocument()) continue;
    std::string name = ref.GetFileName().empty() ? id : ref.GetFileName();
    name = SafeAttachmentName(name, count);
    const std::string mime = AsciiLower(_BOff_(ref.GetMimeCode()));
    // Done after the cleaning, when the final name is known: "Scan 12" with application/pdf
    // becomes "Scan 12.pdf". A name that has an extension keeps it, whatever the MIME type says.
    if (FileNameExtension(name).empty()) {
      if (mime == "image/jpeg") name = Format("%s.jpg", {name});
      if (mime == "application/pdf") name = Format("%s.pdf", {name});
    }
    const std::string bytes = ref.GetEmbeddedDocument();
    if (folder.empty()) folder = FolderFor(attachmentFolderPath);
    MakeFolder(folder, "Gat ekki stofnað tímabundið vinnusvæði (%s) vegna binary viðhengis í rafrænum reikningi.");
    TBDOCAttachInfo info;
    info.AbsoluteFilePath = WriteNewFile(folder, name, bytes);
    // Taken from the path written and not from name, since a number may have been added.
    info.FileTitle = FileNameWithoutPath(info.AbsoluteFilePath);
    info.AttachmentType = TBDocAttachmentType::attEmbedded;
    info.FileSize = static_cast<int32_t>(bytes.size());
    info.FileType = documentType;
    info.FileCreated = LocalNow();
    list.push_back(info);
  }
  return list;
}

// Writes the first embedded document only and returns its path, or an empty string if there is
// none.
std::string TBDocsService::ExtractEmbeddedDoc(const std::string& theInvoiceXml, const std::string& theVendorId) const {
  if (theInvoiceXml.empty()) return {};
  for (const IzvAdditionalDocRef& ref : References(theInvoiceXml)) {
    if (!ref.GetHasEmbeddedDocument()) continue;
    const std::string folder = VendorFolder(theVendorId);
    const std::string name =
        ref.GetFileName().empty() ? CreateNewGUID() : SafeAttachmentName(ref.GetFileName(), 1);
    const std::string bytes = ref.GetEmbeddedDocument();
    MakeFolder(folder, "Could not create directory for bdocs invoice attachements %s");
    return WriteNewFile(folder, name, bytes);
  }
  return {};
}

// Stops at the first hit and writes nothing.
bool TBDocsService::HasAttachmentsInBDOC(const std::string& theInvoiceXml) const {
  if (theInvoiceXml.empty()) return false;
  for (const IzvAdditionalDocRef& ref : References(theInvoiceXml))
    if (ref.GetHasEmbeddedDocument() || ref.GetHasExternalReference()) return true;
  return false;
}

// Returns the address of every external reference, including those for which no file is written. A
// file is made for http and https alone.
std::vector<std::string> TBDocsService::GetExternalDocReference(const IzvBDocsInvoice& theInvoice) const {
  std::vector<std::string> uris;
  if (!theInvoice) return uris;
  std::string folder;
  for (int index = 0; index < theInvoice.GetAdditionalDocRefCount(); ++index) {
    const IzvAdditionalDocRef ref = theInvoice.GetAdditionalDocRef(index);
    if (!ref.GetHasExternalReference()) continue;
    const std::string uri = ref.GetURI();
    uris.push_back(uri);
    const std::string scheme = AsciiLower(uri.substr(0, uri.find(':')));
    // The colon needs its own test: without one, the whole text is taken as the scheme, and a bare
    // "http" would pass.
    if (uri.find(':') == std::string::npos || (scheme != "http" && scheme != "https")) {
      if (OnLog) OnLog(Format("External reference not written, scheme not allowed: %s", {uri}));
      continue;
    }
    // The folder is prepared at the first reference that has a link, whatever its place.
    if (folder.empty()) {
      folder = VendorFolder(theInvoice.GetSupplierParty().GetID());
      MakeFolder(folder, "Could not create directory for bdocs invoice external attachements %s");
    }
    // The number is the reference's place, so skipped references leave gaps. On a repeated run
    // "testlink2.lnk" is taken, and the new file becomes "testlink2 (2).lnk".
    WriteNewFile(folder, Format("testlink%d.lnk", {index}), uri + "\n");
  }
  return uris;
}

// The document's own ID, read without the caller knowing which kind of document the text holds;
// empty if it has none.
std::string TBDocsService::GetDocumentReferenceNumber(const std::string& theXmlStr) const {
  if (theXmlStr.empty()) return {};
  auto node = ReadAny(theXmlStr);
  auto it = node->Values.find("GetID");
  return it == node->Values.end() ? std::string() : it->second;
}

}  // namespace zv
