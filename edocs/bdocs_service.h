// TBDocsService: turns received UBL text into document objects with our own reader, and writes a
// document's attachments to files. File names taken from a document are reduced to a safe base
// name inside the chosen folder, files are always created new (an existing file gets " (2)",
// " (3)" ... added), and shortcuts are small text files holding an http or https address. Used
// on the thread of the default database (the connect folder is its company setting).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edocs/bdoc_order_model.h"
#include "edocs/bdocs_documents.h"

namespace zv {

class TzvDefaultDatabase;

// What an attachment is: a link to elsewhere, or a document carried inside the UBL text.
enum class TBDocAttachmentType { attExternalRef = 0, attEmbedded = 1, attAdditionalDoc = 2 };

// One attachment found in a document; AbsoluteFilePath is the written file or the address.
struct TBDOCAttachInfo {
  std::string FileTitle;
  std::string AbsoluteFilePath;
  TBDocAttachmentType AttachmentType = TBDocAttachmentType::attExternalRef;
  int32_t FileSize = 0;
  std::string FileType;
  double FileCreated = 0;
};

class TBDocsService {
public:
  // When not empty, the folder every attachment operation uses instead of its own choice.
  std::string TemporaryDirectory;
  // Told what was left out (an address of another scheme); nothing happens when empty.
  std::function<void(const std::string&)> OnLog;
  // Whose company setting names the connect folder; zv_db when none.
  TzvDefaultDatabase* Database = nullptr;

  // The document objects of an XML text. A text the reader refuses raises zv::Exception in its
  // words, naming the kind of document and the element ("Mótteknu skjali (reikningi) var hafnað:
  // ..."), never an operation's name.
  IzvBDocsInvoice ConvertInvoiceToRmObj(const std::string& theInvoiceXml) const;
  IzvBDocsCreditNote ConvertCreditNoteToRmObj(const std::string& theCreditNoteXml) const;
  IzvBDocsOrder ConvertOrderToRmIObj(const std::string& theOrderXml) const;
  // The order model of an XML order (TBDocOrderRowMapper); raises as ConvertOrderToRmIObj.
  std::unique_ptr<TBDOCOrder> ConvertOrderToRmObj(const std::string& theOrderXml) const;
  // The order model as UBL text: always empty, nothing turns a model back into XML. The profile is
  // not read.
  std::string ConvertRmOrderToXml(const TBDOCOrder& theRmOrder, const std::string& profileId) const;

  // Writes every embedded document of the text to a new file in the folder (TemporaryDirectory,
  // else attachmentFolderPath, else the connect folder) and lists it, with the external references. Empty for an empty
  // text or when no reference has content. Raises for a folder that cannot be made, a document
  // the reader refuses and file errors; files already written stay.
  std::vector<TBDOCAttachInfo> GetAttachmentsFromBDOC(const std::string& theInvoiceXml,
                                                      const std::string& attachmentFolderPath) const;
  // Writes the first embedded document to a new file in the vendor's folder of the connect
  // directory (unset: "Attachments" in the company's data folder) and returns its path; empty
  // when there is none.
  std::string ExtractEmbeddedDoc(const std::string& theInvoiceXml, const std::string& theVendorId) const;
  // Whether some additional reference carries an attachment; false for an empty text.
  bool HasAttachmentsInBDOC(const std::string& theInvoiceXml) const;
  // Writes a shortcut "testlink<Index>.lnk" for each external http(s) reference into the
  // supplier's folder and returns the references' addresses (others are told to OnLog, not
  // written). Empty for no document.
  std::vector<std::string> GetExternalDocReference(const IzvBDocsInvoice& theInvoice) const;
  // The document's own number (its cbc:ID); empty for an empty text.
  std::string GetDocumentReferenceNumber(const std::string& theXmlStr) const;

private:
  std::string FolderFor(const std::string& chosen) const;
  // The company's connect folder; unset, the folder "Attachments" in the company's data folder.
  std::string ConnectFolder() const;
  std::string VendorFolder(const std::string& vendorId) const;
};

// The base name a document may give a file: no folder parts, drive letters or control
// characters, at most 100 bytes with its extension kept; names of dots only (".." too) and empty
// names become "File_<index>".
std::string SafeAttachmentName(const std::string& name, int index);

// Creates folder/name as a new file holding bytes; when the name is taken, " (2)", " (3)" ... is
// put before the extension. Returns the full path written. Raises zv::Exception when the path
// would leave the folder or the file cannot be written.
std::string WriteNewFile(const std::string& folder, const std::string& name, const std::string& bytes);

}  // namespace zv
