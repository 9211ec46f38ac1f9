#pragma once

#include <curl/curl.h>

namespace cw {

// The functions of libcurl the fetch uses. The library is opened on first use rather than
// linked, so that the window does not map it (and its TLS, Kerberos, LDAP and SSH libraries)
// before its first paint.
struct CurlLibrary {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
};

// libcurl, opened and initialised once; null when it is not installed or lacks a function.
const CurlLibrary* Curl();

} // namespace cw
