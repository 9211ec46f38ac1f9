/*
 * Loads libcurl at run time and fills a CurlLibrary table with its entry points. Curl runs Open
 * once per process, even when first called from several threads at once, and hands every caller
 * the same table or the same null; a failed load is never retried.
 */
#include "CurlLibrary.h"

#include <QLibrary>

#include <mutex>

namespace cw {

namespace {

template <typename Function> bool Resolve(QLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

const CurlLibrary* Open() {
    // Never unloaded: its global state lives until the process ends.
    static QLibrary library(QStringLiteral("curl"), 4);
    if (!library.load())
        return nullptr;
    using InitFunction = decltype(&::curl_global_init);
    InitFunction globalInit = nullptr;
    static CurlLibrary api{};
    // The && chain stops at the first missing symbol, so the global init below runs only when
    // every function was found.
    const bool complete = Resolve(library, "curl_global_init", globalInit) &&
                          Resolve(library, "curl_easy_init", api.easy_init) &&
                          Resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
                          Resolve(library, "curl_easy_setopt", api.easy_setopt) &&
                          Resolve(library, "curl_easy_getinfo", api.easy_getinfo) &&
                          Resolve(library, "curl_multi_init", api.multi_init) &&
                          Resolve(library, "curl_multi_cleanup", api.multi_cleanup) &&
                          Resolve(library, "curl_multi_add_handle", api.multi_add_handle) &&
                          Resolve(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                          Resolve(library, "curl_multi_perform", api.multi_perform) &&
                          Resolve(library, "curl_multi_poll", api.multi_poll) &&
                          Resolve(library, "curl_multi_info_read", api.multi_info_read);
    // Global init runs at most once, since Curl calls Open only once.
    if (!complete || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &api;
}

} // namespace

const CurlLibrary* Curl() {
    static std::once_flag once;
    static const CurlLibrary* api = nullptr;
    std::call_once(once, [] { api = Open(); });
    return api;
}

} // namespace cw
