// libcurl, loaded when a fetch first needs it rather than when the program starts.
//
// Only a lookup fetches, yet linking libcurl loads it and its TLS, LDAP, SSH and RTMP
// libraries at start-up: some 15 ms of processor time before the first window and
// about 2 MiB of memory (mostly relocated library pages) for a program that may never
// fetch. The functions below stand in for the libcurl functions this program calls;
// the first of them that needs the library loads it and each forwards to it.
// curl_global_init calls made before that are counted and replayed once the library
// is there, and matched by curl_global_cleanup as libcurl matches them.
//
// Without the library every call fails the way libcurl reports failure (null handles
// and lists, error codes), so a fetch gives its empty result.

#define CURL_DISABLE_TYPECHECK  // the real curl_easy_setopt, not the checking macro
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace varnelo {
namespace {

constexpr char kLibrary[] = "libcurl.so.4";

struct Api {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_global_cleanup) global_cleanup;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_duphandle) easy_duphandle;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_free) free;
};

std::mutex state_mutex;
const Api* loaded = nullptr;
long pending_flags = 0;  // curl_global_init calls made before loading, combined
int pending_inits = 0;   // and counted

template <typename F>
bool Resolve(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

const Api* Load() {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static Api api;
  const bool complete = Resolve(library, "curl_global_init", api.global_init) &&
                        Resolve(library, "curl_global_cleanup", api.global_cleanup) &&
                        Resolve(library, "curl_easy_init", api.easy_init) &&
                        Resolve(library, "curl_easy_duphandle", api.easy_duphandle) &&
                        Resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
                        Resolve(library, "curl_easy_setopt", api.easy_setopt) &&
                        Resolve(library, "curl_easy_perform", api.easy_perform) &&
                        Resolve(library, "curl_slist_append", api.slist_append) &&
                        Resolve(library, "curl_slist_free_all", api.slist_free_all) &&
                        Resolve(library, "curl_url", api.url) &&
                        Resolve(library, "curl_url_set", api.url_set) &&
                        Resolve(library, "curl_url_get", api.url_get) &&
                        Resolve(library, "curl_url_cleanup", api.url_cleanup) &&
                        Resolve(library, "curl_free", api.free);
  if (!complete) {
    dlclose(library);
    return nullptr;
  }
  return &api;
}

// The library, loaded on the first call (one attempt per process), or null.
const Api* Library() {
  static const Api* const api = [] {
    const Api* api = Load();
    std::lock_guard lock(state_mutex);
    if (api) {
      for (; pending_inits > 0; --pending_inits) api->global_init(pending_flags);
    }
    loaded = api;
    return api;
  }();
  return api;
}

}  // namespace
}  // namespace varnelo

using varnelo::Library;

extern "C" {

CURLcode curl_global_init(long flags) {
  {
    std::lock_guard lock(varnelo::state_mutex);
    if (!varnelo::loaded) {
      varnelo::pending_flags |= flags;
      ++varnelo::pending_inits;
      return CURLE_OK;
    }
  }
  return varnelo::loaded->global_init(flags);
}

void curl_global_cleanup() {
  {
    std::lock_guard lock(varnelo::state_mutex);
    if (!varnelo::loaded) {
      if (varnelo::pending_inits > 0) --varnelo::pending_inits;
      return;
    }
  }
  varnelo::loaded->global_cleanup();
}

CURL* curl_easy_init() {
  const auto* api = Library();
  return api ? api->easy_init() : nullptr;
}

CURL* curl_easy_duphandle(CURL* handle) {
  const auto* api = Library();
  return api ? api->easy_duphandle(handle) : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
  if (const auto* api = Library()) api->easy_cleanup(handle);
}

// The value's type follows from the option's range, as in libcurl itself.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  const auto* api = Library();
  if (!api) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = api->easy_setopt(handle, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = api->easy_setopt(handle, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    result = api->easy_setopt(handle, option, va_arg(args, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = api->easy_setopt(handle, option, va_arg(args, curl_off_t));
  } else {
    result = api->easy_setopt(handle, option, va_arg(args, void*));
  }
  va_end(args);
  return result;
}

CURLcode curl_easy_perform(CURL* handle) {
  const auto* api = Library();
  return api ? api->easy_perform(handle) : CURLE_FAILED_INIT;
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  const auto* api = Library();
  return api ? api->slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (const auto* api = Library()) api->slist_free_all(list);
}

CURLU* curl_url() {
  const auto* api = Library();
  return api ? api->url() : nullptr;
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* content, unsigned int flags) {
  const auto* api = Library();
  return api ? api->url_set(url, part, content, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** content, unsigned int flags) {
  const auto* api = Library();
  return api ? api->url_get(url, part, content, flags) : CURLUE_OUT_OF_MEMORY;
}

void curl_url_cleanup(CURLU* url) {
  if (const auto* api = Library()) api->url_cleanup(url);
}

void curl_free(void* pointer) {
  if (const auto* api = Library()) api->free(pointer);
}

}  // extern "C"
