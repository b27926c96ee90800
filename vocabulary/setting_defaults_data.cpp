// Generated once from the system's vocabulary tables; edit the entries, not their order.
// Values of the settings while no row holds them; every constant not listed defaults to 0 or
// the empty text. The addresses of outside services carry hosts under the reserved ".invalid"
// domain: the installation enters the real host, and until it does nothing leaves the machine.
#include "vocabulary/setting_key_data.h"

namespace zv::setting_data {

constexpr NumberDefault kNumberDefaults[] = {
    {20482, 1},  // SO-HOTELSTAYFEEINCLINFOREIGNPRICE
    {24682, 1},  // SO-SHOWEMAILSENDCONFIRMATION
    {24687, 1},  // IN-BATCHFROMBOMTOFABITEMS
    {24730, 1},  // OR-APPLICATIONVOUCHERTYPE
    {24748, 500},  // IOBS-MAXPAYMENTCOUNT
    {24751, 100},  // AFDPOSTCODESERVERMAXQUANTITY
    {24754, 1},  // OR-MINAMOUNTCOMPARESTO
    {24769, 1},  // OR-MEMBERMUSTBEACTIVEFORGRANTS
    {24774, 500},  // IOBS-MAXCLAIMCOUNT
    {24777, 1},  // SO-MARKSALESORDERSENTWHENPUTONEMAIL
    {24796, 500},  // IOBS-MAXQUERYPAYMENTCOUNT
    {24797, 1},  // OR-GRANTRULESAPPLYTOPAYMENTDATES
    {24799, 1},  // OR-APPLICATIONRULESMUSTBEOK
    {24805, 1},  // IN-USEBATCHINCOMPANY
    {24837, 1},  // IOBS-LOGSOAPMESSAGES
    {24839, 1},  // IOBS-PAYMENTSAREONETOMANY
    {24853, 1},  // AR-USEFINANCECHARGE
    {24875, 60000},  // IOBS-TIMEOUT
    {24884, 6},  // INPURCHASEDECIMALS
    {24885, 2},  // INCOSTPRICEDECIMALS
    {24912, 2},  // INQUANTITYDECIMALS
    {24916, 2},  // ININPRICEDECIMALS
    {24930, 1},  // EM-USEHOTELBOOKINGS
    {24935, 2},  // INWEIGHTDECIMALS
    {24943, 1},  // AR-BSSSENDCUSTOMERADDRESSESWITHCLAIMS
    {24972, 1},  // GL-SEPARATEPAYMENTSINJOURNAL
    {25518, 500},  // WS-INKASSO-CHUNKSIZE
    {25519, 180},  // WS-INKASSO-MILLIINNH-CLOSETIMEOUT
    {25520, 600},  // WS-INKASSO-MILLIINNH-INACTIVITYTIMEOUT
    {25762, 180},  // WS-INKASSO-MILLIINNH-CONNTIMEOUT
    {25763, 180},  // WS-INKASSO-MILLIINNH-SENDTIMEOUT
    {25764, 180},  // WS-INKASSO-MILLIINNH-RECEIVETIMEOUT
    {25769, 1},  // EM-USENEWHOTELWIZARD
    {25773, 1},  // EM-USEBOOKINGINDEX
    {25785, 1},  // INDONOTUSESTARTFABRICATION
    {25786, 1},  // INWARNINGIFDUPLICATESLINESININPUT
    {25915, 10000},  // PJ-JOURNALLINESEQNUMBER
    {25930, 10000},  // OR-OUTLOOKSALMAXEMAILREADCOUNT
    {25939, 5},  // PR-EXPOSSSLOPTION
    {25940, 5},  // OR-SALIMAPSSLOPTION
    {25941, 5},  // GL-LANDSBANKISSLOPTION
    {25942, 255},  // EM-BEDS24CHANGEDBOOKINGCOLOR
    {25951, 5},  // ZV-SMTP-CLIENT-SSL-OPTION
    {25956, 1},  // OR-JOURNALCALCFUNDSFROMLABOURUNION
    {25959, 3},  // GE-RIBBONSTYLE
    {25960, 1},  // GE-RIBBONCOLORSCHEMEACCENT
    {25977, 32},  // UBL-MAXMESSAGEMB
};

// A row out of order would stop the build here instead of quietly losing its default. Take the
// constants 5, 9, 7 and a search for 7: the middle, 9, is not below 7, so the search keeps the
// left part, steps past 5, ends on 9, finds no match and answers 0 although the row exists. The
// comparison is strict, so a constant listed twice fails too; the search would return the first of
// the two and the second could not be reached. Insert a new row at its place by number, not at the
// end.
static_assert(IsSortedByConstant(kNumberDefaults));

// The kind of a row decides which of its fields GetControlStringText reads. A kText row uses the
// text alone, and its three trailing values are fillers. A kCaption row passes its text and text
// number to zvFormatString, so the two must stay paired when rows are edited. A kFont row keeps
// the font name in the text field and passes it on with style and size: 9217 gives "Times New
// Roman", bold, 16. Texts are C++ literals, so a backslash has to be written twice, as in the
// share path of 25972, where the four leading ones stand for two.
constexpr StringDefault kStringDefaults[] = {
    {25, StringDefaultKind::kText, "https://rsk.invalid/skil/skilaxmlhttp.asp", 0, kFontRegular, 0},  // PR-RSKURL
    {47, StringDefaultKind::kText, "http://penlab.invalid/info/webservices/FundEntity.xml", 0, kFontRegular, 0},  // PR-PENLABFUNDXMLURL
    {48, StringDefaultKind::kText, "http://penlab.invalid/info/webservices/CollectorEntity.xml", 0, kFontRegular, 0},  // PR-PENLABCOLLECTORXMLURL
    {51, StringDefaultKind::kText, "https://rsk.invalid/Launamidar/LaunamidarWS/Vefthjonusta.asmx", 0, kFontRegular, 0},  // PR-RSK201WebServiceURL
    {82, StringDefaultKind::kText, "https://rsk.invalid/ws/Stadgreidsla/StadgreidslaService.svc", 0, kFontRegular, 0},  // PRRSKWSURL
    {8192, StringDefaultKind::kCaption, "Hagnaður samkvæmt rekstrarreikningi", 3048777, kFontRegular, 0},  // GL-CFTEXT101
    {8208, StringDefaultKind::kCaption, "Rekstrarliðir sem hafa ekki áhrif á fjárstreymi:", 3048778, kFontRegular, 0},  // GL-CFTEXT102
    {8224, StringDefaultKind::kCaption, "Afskriftir", 3048779, kFontRegular, 0},  // GL-CFTEXT103
    {8240, StringDefaultKind::kCaption, "Reiknuð gjöld vegna verðlagsbreytinga", 3048780, kFontRegular, 0},  // GL-CFTEXT104
    {8256, StringDefaultKind::kCaption, "Verðbætur og gengismunur af langtímaskuldum", 3048781, kFontRegular, 0},  // GL-CFTEXT105
    {8272, StringDefaultKind::kCaption, "Tekjuskattsskuldbinding, hækkun", 3048782, kFontRegular, 0},  // GL-CFTEXT106
    {8336, StringDefaultKind::kCaption, "Veltufé frá rekstri", 3048783, kFontRegular, 0},  // GL-CFTEXT110
    {8352, StringDefaultKind::kCaption, "Breytingar á rekstrartengdum eignum og skuldum:", 3048784, kFontRegular, 0},  // GL-CFTEXT111
    {8368, StringDefaultKind::kCaption, "Skammtímakröfur, hækkun", 3048785, kFontRegular, 0},  // GL-CFTEXT112
    {8384, StringDefaultKind::kCaption, "Birgðir, hækkun", 3048786, kFontRegular, 0},  // GL-CFTEXT113
    {8400, StringDefaultKind::kCaption, "Skammtímaskuldir, hækkun", 3048787, kFontRegular, 0},  // GL-CFTEXT114
    {8432, StringDefaultKind::kCaption, "Breytingar á rekstrartengdum eignum og skuldum", 3048788, kFontRegular, 0},  // GL-CFTEXT116
    {8448, StringDefaultKind::kCaption, "Handbært fé frá rekstri", 3048789, kFontRegular, 0},  // GL-CFTEXT117
    {8704, StringDefaultKind::kCaption, "Fjárfesting í varanlegum rekstrarfjármunum:", 3048790, kFontRegular, 0},  // GL-CFTEXT201
    {8720, StringDefaultKind::kCaption, "Fasteignir", 3048791, kFontRegular, 0},  // GL-CFTEXT202
    {8736, StringDefaultKind::kCaption, "Bifreiðar, vélar og tæki", 3048792, kFontRegular, 0},  // GL-CFTEXT203
    {8800, StringDefaultKind::kCaption, "Söluverð fastafjármuna", 3048793, kFontRegular, 0},  // GL-CFTEXT207
    {8816, StringDefaultKind::kCaption, "Fjárfesting í eignarhlutum í öðrum félögum", 3048794, kFontRegular, 0},  // GL-CFTEXT208
    {8832, StringDefaultKind::kCaption, "Söluverð hlutabréfa", 3048795, kFontRegular, 0},  // GL-CFTEXT209
    {8848, StringDefaultKind::kCaption, "Verðbréfaeign, breyting", 3048796, kFontRegular, 0},  // GL-CFTEXT210
    {8880, StringDefaultKind::kCaption, "Fjárfestingarhreyfingar", 3048797, kFontRegular, 0},  // GL-CFTEXT212
    {8960, StringDefaultKind::kCaption, "Tekin langtímalán", 3048798, kFontRegular, 0},  // GL-CFTEXT301
    {8976, StringDefaultKind::kCaption, "Afborganir langtímalána", 3048799, kFontRegular, 0},  // GL-CFTEXT302
    {8992, StringDefaultKind::kCaption, "Innborgað hlutafé", 3048800, kFontRegular, 0},  // GL-CFTEXT303
    {9008, StringDefaultKind::kCaption, "Arður til hluthafa", 3048801, kFontRegular, 0},  // GL-CFTEXT304
    {9024, StringDefaultKind::kCaption, "Eigin hlutabréf, breyting", 3048802, kFontRegular, 0},  // GL-CFTEXT305
    {9056, StringDefaultKind::kCaption, "Fjármögnunarhreyfingar", 3048803, kFontRegular, 0},  // GL-CFTEXT307
    {9072, StringDefaultKind::kCaption, "Hækkun (lækkun) á handbæru fé", 3048804, kFontRegular, 0},  // GL-CFTEXT308
    {9088, StringDefaultKind::kCaption, "Handbært fé í ársbyrjun", 3048805, kFontRegular, 0},  // GL-CFTEXT309
    {9104, StringDefaultKind::kCaption, "Handbært fé í árslok", 3048806, kFontRegular, 0},  // GL-CFTEXT310
    {9217, StringDefaultKind::kFont, "Times New Roman", 0, kFontBold, 16},  // GL-CFFONTSUPERSCRIPT
    {9218, StringDefaultKind::kFont, "Times New Roman", 0, kFontBold, 11},  // GL-CFFONTSUBHEADER
    {9219, StringDefaultKind::kFont, "Times New Roman", 0, kFontRegular, 10},  // GL-CFFONTLINES
    {9220, StringDefaultKind::kFont, "Times New Roman", 0, kFontBold, 11},  // GL-CFFONTSUBSCRIPT
    {9221, StringDefaultKind::kFont, "Times New Roman", 0, kFontItalic, 8},  // GL-CFFONTSIGNATURE
    {16388, StringDefaultKind::kFont, "Times New Roman", 0, kFontBold, 16},  // GL-BSFONTSUPERSCRIPT
    {16389, StringDefaultKind::kFont, "Times New Roman", 0, kFontBold, 11},  // GL-BSFONTSUBHEADER
    {16390, StringDefaultKind::kFont, "Times New Roman", 0, kFontRegular, 10},  // GL-BSFONTLINES
    {16391, StringDefaultKind::kFont, "Times New Roman", 0, kFontBold, 11},  // GL-BSFONTSUBSCRIPT
    {16392, StringDefaultKind::kFont, "Times New Roman", 0, kFontItalic, 8},  // GL-BSFONTSIGNATURE
    {16662, StringDefaultKind::kText, "https://rsk.invalid/VSKSkeyti/VSKSKyrsla.asmx", 0, kFontRegular, 0},  // GL-TPVATREPORTWSURL
    {16664, StringDefaultKind::kText, "https://rsk.invalid/virdisaukaskattur/skil/VSKService", 0, kFontRegular, 0},  // GL-TPVATREPORTWSURL-NEW
    {16673, StringDefaultKind::kText, "SR-", 0, kFontRegular, 0},  // SO-POSTINGPREVOUCHERNUMBER
    {16817, StringDefaultKind::kText, "NorStart.Bat", 0, kFontRegular, 0},  // NORAND-SEND
    {16818, StringDefaultKind::kText, "NorTCom.Bat", 0, kFontRegular, 0},  // NORAND-COMMUNICATE
    {16819, StringDefaultKind::kText, "NorEnd.Bat", 0, kFontRegular, 0},  // NORAND-RECEIVE
    {17696, StringDefaultKind::kText, "ftp.fomalhaut.invalid", 0, kFontRegular, 0},  // CUSTMRFOMALHAUT-FTPSERVER
    {17923, StringDefaultKind::kText, "https://mappan.invalid:443/MailDeliveryService/MailDeliveryService", 0, kFontRegular, 0},  // MAPPAN-WEBSERVICE-URL
    {20586, StringDefaultKind::kText, "MF", 0, kFontRegular, 0},  // AR-MFPAYMENTMODE
    {20626, StringDefaultKind::kText, "ledger-export@example.invalid", 0, kFontRegular, 0},  // GLEXPORTGENERALLEDGERORACLEEMAIL
    {20628, StringDefaultKind::kText, "LS", 0, kFontRegular, 0},  // PR-ELECTRONICPAYSLIPSSTYLESHEETPOSTFIX
    {20675, StringDefaultKind::kText, "https://starfsmennt.invalid/StarfsmenntWS.svc", 0, kFontRegular, 0},  // STARFSMENNT-WEBSERVICE-URL
    {24587, StringDefaultKind::kText, "https://isb.invalid/adgerdirv1/birtingakerfi.asmx", 0, kFontRegular, 0},  // WSISBPUBLISHINGSYSTEMURL
    {24588, StringDefaultKind::kText, "https://isb.invalid/adgerdirv1/ekkiundirritad/greidslur.asmx", 0, kFontRegular, 0},  // WSISBPAYMENTSYSTEMURL
    {24589, StringDefaultKind::kText, "https://isb.invalid/adgerdirv1/yfirlit.asmx", 0, kFontRegular, 0},  // WSISBSTATEMENTSYSTEMURL
    {24590, StringDefaultKind::kText, "https://isb.invalid/adgerdirv1/krofur.asmx", 0, kFontRegular, 0},  // WSISBCOLLECTSYSTEMURL
    {24591, StringDefaultKind::kText, "https://kb.invalid/", 0, kFontRegular, 0},  // WSKBPUBLISHINGSYSTEMURL
    {24595, StringDefaultKind::kText, "https://li.invalid/lib2b.dll?processXML", 0, kFontRegular, 0},  // WSLIPUBLISHINGSYSTEMURL
    {24596, StringDefaultKind::kText, "https://li.invalid/lib2b.dll?processXML", 0, kFontRegular, 0},  // WSLIPAYMENTSYSTEMURL
    {24597, StringDefaultKind::kText, "https://li.invalid/lib2b.dll?processXML", 0, kFontRegular, 0},  // WSLISTATEMENTSYSTEMURL
    {24598, StringDefaultKind::kText, "https://li.invalid/lib2b.dll?processXML", 0, kFontRegular, 0},  // WSLICOLLECTSYSTEMURL
    {24599, StringDefaultKind::kText, "https://spar.invalid/UploadEDocumentService.asmx", 0, kFontRegular, 0},  // WSSPARPUBLISHINGSYSTEMURL
    {24600, StringDefaultKind::kText, "https://spar.invalid/AccountsService.asmx", 0, kFontRegular, 0},  // WSSPARPAYMENTSYSTEMURL
    {24614, StringDefaultKind::kText, "http://postcode.invalid", 0, kFontRegular, 0},  // AFDPOSTCODESERVERURL
    {24618, StringDefaultKind::kText, "http://timon.invalid", 0, kFontRegular, 0},  // TIMON-WEBSERVICE-URL
    {24738, StringDefaultKind::kText, "https://isb.invalid/adgerdirv1/ekkiundirritad/greidslur.asmx", 0, kFontRegular, 0},  // WSISBBANKACCOUNTINFOURL
    {24739, StringDefaultKind::kText, "https://li.invalid/lib2b.dll?processXML", 0, kFontRegular, 0},  // WSLIBANKACCOUNTINFOURL
    {24837, StringDefaultKind::kText, "https://spar.invalid/IcelandicOnlineBankingPaymentsService.asmx", 0, kFontRegular, 0},  // WSSPARIOBSPAYMENTSYSTEMURL
    {24838, StringDefaultKind::kText, "https://spar.invalid/IcelandicOnlineBankingStatementsService.asmx", 0, kFontRegular, 0},  // WSSPARIOBSSTATEMENTSYSTEMURL
    {24839, StringDefaultKind::kText, "https://spar.invalid/IcelandicOnlineBankingClaimsService.asmx", 0, kFontRegular, 0},  // WSSPARIOBSCOLLECTSYSTEMURL
    {24840, StringDefaultKind::kText, "https://li.invalid/payments.asmx", 0, kFontRegular, 0},  // WSLiIOBSPAYMENTSYSTEMURL
    {24841, StringDefaultKind::kText, "https://li.invalid/statements.asmx", 0, kFontRegular, 0},  // WSLiIOBSSTATEMENTSYSTEMURL
    {24848, StringDefaultKind::kText, "https://li.invalid/claims.asmx", 0, kFontRegular, 0},  // WSLIIOBSCOLLECTSYSTEMURL
    {24849, StringDefaultKind::kText, "https://kb.invalid/Payments/20051201/IcelandicOnlineBankingPaymentsService.asmx", 0, kFontRegular, 0},  // WSKbIOBSPAYMENTSYSTEMURL
    {24850, StringDefaultKind::kText, "https://kb.invalid/Statements/20051201/IcelandicOnlineBankingStatementsService.asmx", 0, kFontRegular, 0},  // WSKbIOBSSTATEMENTSYSTEMURL
    {24851, StringDefaultKind::kText, "https://kb.invalid/Claims/20051201/IcelandicOnlineBankingClaimsService.asmx", 0, kFontRegular, 0},  // WSKbIOBSCOLLECTSYSTEMURL
    {24852, StringDefaultKind::kText, "https://isb-old.invalid/adgerdirv1/IcelandicOnlineBanking/2005/12/01/paymentsService.asmx", 0, kFontRegular, 0},  // WSIsbIOBSPAYMENTSYSTEMURL
    {24853, StringDefaultKind::kText, "https://isb-old.invalid/adgerdirv1/IcelandicOnlineBanking/2005/12/01/statementsService.asmx", 0, kFontRegular, 0},  // WSIsbIOBSSTATEMENTSYSTEMURL
    {24854, StringDefaultKind::kText, "https://isb-old.invalid/adgerdirv1/IcelandicOnlineBanking/2005/12/01/claimsService.asmx", 0, kFontRegular, 0},  // WSIsbIOBSCOLLECTSYSTEMURL
    {24900, StringDefaultKind::kText, "https://alskil.invalid/ws/OnLineAccess/ClaimsService.asmx", 0, kFontRegular, 0},  // WSALSKILCOLLECTSYSTEMURL
    {24916, StringDefaultKind::kText, "NESUBL_Invoice.UBL", 0, kFontRegular, 0},  // UBLINVOICEDESCRIPTIONNAME
    {24923, StringDefaultKind::kText, "NESUBL_CreditNote.UBL", 0, kFontRegular, 0},  // UBLCREDITNOTEDESCRIPTIONNAME
    {25413, StringDefaultKind::kText, "https://sendtotr.invalid/sju", 0, kFontRegular, 0},  // WS-SENDTOTR-URL
    {25418, StringDefaultKind::kText, "BIRTINGARKERFI_VIGOR", 0, kFontRegular, 0},  // PR-LIPUBLISHINGSYSTEMPAYSLIPTYPE
    {25419, StringDefaultKind::kText, "REIKNINGUR", 0, kFontRegular, 0},  // PR-LIPUBLISHINGSYSTEMCLAIMSTYPE
    {25432, StringDefaultKind::kText, "LAUNAMIDAR", 0, kFontRegular, 0},  // PR-LIPUBLISHINGSYSTEMLAUNAMIDI
    {25437, StringDefaultKind::kText, "FYLGISKJAL29", 0, kFontRegular, 0},  // PR-LIPUBLISHINGSYSTEM-GRANTPAYMENTS
    {25459, StringDefaultKind::kText, "https://motus.invalid/V3/Krofuthjonusta.asmx", 0, kFontRegular, 0},  // WS-MOTUS-URL-CLAIMS
    {25460, StringDefaultKind::kText, "https://motus.invalid/V2/GreidslurService.asmx", 0, kFontRegular, 0},  // WS-MOTUS-URL-PAYMENTS
    {25461, StringDefaultKind::kText, "https://motus.invalid/V2/InnheimtaService.asmx", 0, kFontRegular, 0},  // WS-MOTUS-URL-SERVICE
    {25464, StringDefaultKind::kText, "https://motus.invalid/v3/rafraenreikningathjonusta.asmx", 0, kFontRegular, 0},  // WS-MOTUS-URL-INVOICES
    {25488, StringDefaultKind::kText, "https://inkasso.invalid/SOAP/InkassoBasicService/InkassoBasicService.svc", 0, kFontRegular, 0},  // WS-INKASSO-URL-BASIC
    {25505, StringDefaultKind::kText, "https://inkasso.invalid/SOAP/IOBS/IcelandicOnlineBankingClaimsSoap.svc", 0, kFontRegular, 0},  // WS-INKASSO-URL-IOBS
    {25918, StringDefaultKind::kText, "CENBII_Invoice.UBL", 0, kFontRegular, 0},  // CENBII-INVOICEDESCRIPTIONNAME
    {25919, StringDefaultKind::kText, "CENBII_CreditNote.UBL", 0, kFontRegular, 0},  // CENBII-CREDITNOTEDESCRIPTIONNAME
    {25920, StringDefaultKind::kText, "OIOUBL_Invoice.UBL", 0, kFontRegular, 0},  // OIOUBL-INVOICEDESCRIPTIONNAME
    {25921, StringDefaultKind::kText, "OIOUBL_CreditNote.UBL", 0, kFontRegular, 0},  // OIOUBL-CREDITNOTEDESCRIPTIONNAME
    {25922, StringDefaultKind::kText, "https://beds24.invalid/api/", 0, kFontRegular, 0},  // EM-BEDS24-CHANNELMANAGER-URL
    {25960, StringDefaultKind::kText, "sftp.arcturus.invalid", 0, kFontRegular, 0},  // CUSTMRARCTURUS-AP-INVOICE-SFTP-SERVER-NAME
    {25961, StringDefaultKind::kText, "ZVSoftware", 0, kFontRegular, 0},  // CUSTMRARCTURUS-AP-INVOICE-SFTP-USERNAME
    {25962, StringDefaultKind::kText, "tKwmqe7v", 0, kFontRegular, 0},  // CUSTMRARCTURUS-AP-INVOICE-SFTP-PASSWORD
    {25964, StringDefaultKind::kText, "https://api.murkvale.invalid/api/v1/", 0, kFontRegular, 0},  // MURKVALEAPIURL
    {25966, StringDefaultKind::kText, "http://commontables.invalid:2001/api", 0, kFontRegular, 0},  // COMMON_TABLES_REST_WEB_SERVICE_URL
    {25968, StringDefaultKind::kText, "192.0.2.1", 0, kFontRegular, 0},  // CUSTMRALDEBARAN_FTP_HOST
    {25972, StringDefaultKind::kText, "\\\\fileserver.invalid\\betelgeuse", 0, kFontRegular, 0},  // CUSTMRBETELGEUSE_PATH
    {25973, StringDefaultKind::kText, "dekk_lager.csv", 0, kFontRegular, 0},  // CUSTMRBETELGEUSE_FILENAME
    {26280, StringDefaultKind::kText, "white", 0, kFontRegular, 0},  // GE-RIBBONCOLORSCHEME
};

// Text rows are searched by constant just as the number rows are, so kinds may be mixed but must
// not be grouped against the order: the font row 9221 is followed by the font row 16388, and a new
// caption with a constant between them belongs between them. A misplaced row could answer the
// empty text where a service address is expected. Each table is checked by itself, which is why a
// constant may stand in both: 24916 is 2 as a number setting and the name of an invoice
// description as a string setting. Gaps between constants are harmless.
static_assert(IsSortedByConstant(kStringDefaults));

// The span takes its length from the array, so adding a row needs no count to be updated, and no
// row is copied. The array lives as long as the program, which keeps the pointers that
// FindByConstant returns into it valid. The exact span type matters as well: FindByConstant
// deduces its element type from a span and would not accept the bare array. For example, 24885
// finds its row and yields 2, while 24886 stops at the next higher row, 24912, does not match, and
// the caller answers 0.
std::span<const NumberDefault> NumberDefaults() { return kNumberDefaults; }
// Rows hold pointers to string literals, which last as long as the program; the caller builds its
// own std::string from them. A text must therefore not be a null pointer, since building a
// std::string from null is undefined behaviour; use "" for a blank. As an example of the path,
// 16673 finds a kText row and comes back as "SR-", 8192 finds a kCaption row and is formatted
// under 3048777, and 50 stops at the row of 51, does not match and gives the empty text.
std::span<const StringDefault> StringDefaults() { return kStringDefaults; }

}  // namespace zv::setting_data
