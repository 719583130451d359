#include "app/web/WebApplicationService.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace {

EM_JS(void, freight_open_tab, (const char* url), {
    // With noopener the new tab gets no handle on this page, and window.open returns null.
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});

}  // namespace

namespace fi::web {

bool WebApplicationService::OpenURL(const std::string& url) {
    if (!IsPlainHttpsAddress(url)) {
        Log::Warning("Not opening the address \"" + url + "\": only plain https:// addresses are opened");
        return false;
    }
    openedUrls_.push_back(url);
    freight_open_tab(url.c_str());
    return true;
}

}  // namespace fi::web
