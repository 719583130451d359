/*
 * Turns platform values into text and checks addresses by length, prefix and bytes, without
 * parsing them as URLs.
 */
#include "platform/services/ApplicationService.h"

#include <string_view>

namespace fi {

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhone: return "IPhone";
        case RuntimePlatform::Desktop: return "Desktop";
        case RuntimePlatform::Web: return "Web";
        case RuntimePlatform::Headless: return "Headless";
    }
    return "?";
}

bool IsPlainHttpsAddress(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    // The scheme alone, 8 characters, is refused; lengths 9 to 2048 go on.
    if (url.size() <= kScheme.size() || url.size() > 2048) return false;
    if (url.compare(0, kScheme.size(), kScheme) != 0) return false;
    for (unsigned char c : url) {
        // Non-ASCII bytes fail too, so such characters must arrive percent-encoded.
        if (c <= ' ' || c >= 0x7F) return false;
    }
    return true;
}

}  // namespace fi
