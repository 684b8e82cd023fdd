/*
 * Loads the print service's client library by name with dlopen and binds each call of Client to
 * the library's function of the same name through dlsym. LoadClient keeps one bound Client per
 * library name for the rest of the process, so a second call with that name returns the same
 * pointer without opening the library again. A library that fails to open, or opens but lacks a
 * call, yields null and is not remembered, so a later call tries it again.
 */
#include "platform/CupsClient.h"

#include <cstring>
#include <dlfcn.h>
#include <map>
#include <memory>

namespace platform::cups {

namespace {

// Binds one call; false when the library lacks it.
template <class Fn>
bool Bind(void* library, const char* name, Fn& fn) {
  void* symbol = ::dlsym(library, name);
  if (!symbol) return false;
  // Standard C++ has no cast from a data pointer to a function pointer, so the address is copied
  // byte for byte; the assertion keeps both the same size.
  static_assert(sizeof fn == sizeof symbol);
  std::memcpy(&fn, &symbol, sizeof fn);
  return true;
}

std::unique_ptr<Client> BindAll(void* library) {
  auto c = std::make_unique<Client>();
  // The && chain stops at the first missing call, and the partly bound Client is then dropped.
  const bool all =
      Bind(library, "cupsSetServer", c->cupsSetServer) && Bind(library, "cupsSetPasswordCB2", c->cupsSetPasswordCB2) &&
      Bind(library, "cupsServer", c->cupsServer) && Bind(library, "ippPort", c->ippPort) &&
      Bind(library, "cupsEncryption", c->cupsEncryption) && Bind(library, "httpConnect2", c->httpConnect2) &&
      Bind(library, "httpClose", c->httpClose) && Bind(library, "cupsGetDests2", c->cupsGetDests2) &&
      Bind(library, "cupsGetDest", c->cupsGetDest) && Bind(library, "cupsFreeDests", c->cupsFreeDests) &&
      Bind(library, "cupsGetOption", c->cupsGetOption) && Bind(library, "cupsLastError", c->cupsLastError) &&
      Bind(library, "cupsUser", c->cupsUser) && Bind(library, "ippNewRequest", c->ippNewRequest) &&
      Bind(library, "ippAddString", c->ippAddString) && Bind(library, "cupsDoRequest", c->cupsDoRequest) &&
      Bind(library, "ippFindAttribute", c->ippFindAttribute) && Bind(library, "ippGetCount", c->ippGetCount) &&
      Bind(library, "ippGetInteger", c->ippGetInteger) && Bind(library, "ippGetString", c->ippGetString) &&
      Bind(library, "ippDelete", c->ippDelete) && Bind(library, "cupsCreateJob", c->cupsCreateJob) &&
      Bind(library, "cupsStartDocument", c->cupsStartDocument) &&
      Bind(library, "cupsWriteRequestData", c->cupsWriteRequestData) &&
      Bind(library, "cupsFinishDocument", c->cupsFinishDocument) && Bind(library, "cupsCancelJob2", c->cupsCancelJob2);
  return all ? std::move(c) : nullptr;
}

}  // namespace

const Client* LoadClient(const std::string& library) {
  // A library once loaded stays for the life of the process (it keeps threads and exit handlers
  // of its own), so its calls do too: not run state, never reset between runs.
  static std::map<std::string, std::unique_ptr<Client>> loaded;
  if (auto it = loaded.find(library); it != loaded.end()) return it->second.get();
  // RTLD_NOW resolves the library's references as it loads, so a library that cannot be linked
  // fails here and not at a later call.
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  auto client = BindAll(handle);
  if (!client) {
    ::dlclose(handle);
    return nullptr;
  }
  // The handle is never closed, since the stored calls point into it.
  return (loaded[library] = std::move(client)).get();
}

}  // namespace platform::cups
