#pragma once
// The print service's client library (CUPS, libcups.so.2), loaded when the first printout is made
// rather than at start: a start maps none of it nor the libraries it pulls in (TLS, Kerberos, ...).
// Only the few calls printing uses, declared here from the library's documented, stable interface;
// its own headers are not needed to build. Enumerations pass as int, as the library's do.
#include <cstddef>
#include <string>

namespace platform::cups {

// The library's handles, opaque here.
struct Http;
struct Ipp;
struct IppAttribute;

struct Option {
  char* name;
  char* value;
};

// Gives the password the service asks for (cups_password_cb2_t), or null for none.
using PasswordCallback = const char* (*)(const char* prompt, Http* http, const char* method, const char* resource,
                                         void* data);

struct Dest {
  char* name;
  char* instance;
  int isDefault;
  int numOptions;
  Option* options;
};

// Status of a request (ipp_status_t): 0x0000-0x00FF is success (plain OK, or OK with attributes
// ignored or substituted, ...), 0x0400-0x04FF a refusal by the service, 0x0500 on its failure,
// 0x1000 on the library's own (a password the service asked for that was not given, ...).
inline constexpr int kStatusOk = 0x0000;
inline constexpr int kStatusLastSuccess = 0x00FF;
inline constexpr int kStatusFirstClientError = 0x0400;
inline constexpr int kStatusFirstServerError = 0x0500;
inline constexpr int kStatusForbidden = 0x0401;
inline constexpr int kStatusNotAuthenticated = 0x0402;
inline constexpr int kStatusNotAuthorized = 0x0403;
inline constexpr int kStatusNotFound = 0x0406;
inline constexpr int kStatusFormatNotSupported = 0x040A;
inline constexpr int kStatusInternal = 0x0500;
inline constexpr int kStatusServiceUnavailable = 0x0502;
inline constexpr int kStatusNotAcceptingJobs = 0x0506;
inline constexpr int kStatusAuthenticationCanceled = 0x1000;
// Operation (ipp_op_t), value tags and groups (ipp_tag_t).
inline constexpr int kOpGetJobAttributes = 0x0009;
inline constexpr int kTagZero = 0x00;
inline constexpr int kTagOperation = 0x01;
inline constexpr int kTagEnum = 0x23;
inline constexpr int kTagName = 0x42;
inline constexpr int kTagUri = 0x45;
// Job states (ipp_jstate_t) and the stopped printer state (ipp_pstate_t).
inline constexpr int kJobHeld = 4;
inline constexpr int kJobCanceled = 7;
inline constexpr int kJobAborted = 8;
inline constexpr int kJobCompleted = 9;
inline constexpr int kPrinterStopped = 5;
// The HTTP status that lets a document's data follow (http_status_t).
inline constexpr int kHttpContinue = 100;
inline constexpr const char* kFormatPdf = "application/pdf";

// The calls, each bound to the library's function of the same name.
struct Client {
  void (*cupsSetServer)(const char* server);
  void (*cupsSetPasswordCB2)(PasswordCallback callback, void* data);
  const char* (*cupsServer)();
  int (*ippPort)();
  int (*cupsEncryption)();
  Http* (*httpConnect2)(const char* host, int port, void* addrlist, int family, int encryption, int blocking, int msec,
                        int* cancel);
  void (*httpClose)(Http* http);
  int (*cupsGetDests2)(Http* http, Dest** dests);
  Dest* (*cupsGetDest)(const char* name, const char* instance, int numDests, Dest* dests);
  void (*cupsFreeDests)(int numDests, Dest* dests);
  const char* (*cupsGetOption)(const char* name, int numOptions, Option* options);
  int (*cupsLastError)();
  const char* (*cupsUser)();
  Ipp* (*ippNewRequest)(int op);
  IppAttribute* (*ippAddString)(Ipp* ipp, int group, int valueTag, const char* name, const char* language,
                                const char* value);
  Ipp* (*cupsDoRequest)(Http* http, Ipp* request, const char* resource);
  IppAttribute* (*ippFindAttribute)(Ipp* ipp, const char* name, int type);
  int (*ippGetCount)(IppAttribute* attr);
  int (*ippGetInteger)(IppAttribute* attr, int element);
  const char* (*ippGetString)(IppAttribute* attr, int element, const char** language);
  void (*ippDelete)(Ipp* ipp);
  int (*cupsCreateJob)(Http* http, const char* name, const char* title, int numOptions, Option* options);
  int (*cupsStartDocument)(Http* http, const char* name, int jobId, const char* docname, const char* format,
                           int lastDocument);
  int (*cupsWriteRequestData)(Http* http, const char* buffer, std::size_t length);
  int (*cupsFinishDocument)(Http* http, const char* name);
  int (*cupsCancelJob2)(Http* http, const char* name, int jobId, int purge);
};

// The library's usual name.
inline constexpr const char* kLibraryName = "libcups.so.2";

// The client loaded from the library of that name (once; it stays loaded), or null when it cannot
// be loaded or lacks a call.
const Client* LoadClient(const std::string& library);

}  // namespace platform::cups
