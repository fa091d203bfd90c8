/*
 * Runs libcurl's global set-up once; concurrent callers wait until it has finished.
 */
#include "platform/net/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace net {

void ensureCurlGlobal()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

} // namespace net
