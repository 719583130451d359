#include "app/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace fi::web {

namespace {
// The page gives its "#safe-area" element the padding env(safe-area-inset-…); its computed padding is
// the insets in CSS pixels, left, top, right, bottom. A page without it has none.
EM_JS(int, freight_safe_area_css, (double* out), {
    const probe = document.getElementById('safe-area');
    if (!probe) return 0;
    const style = getComputedStyle(probe);
    const sides = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom];
    for (let i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = Math.max(0, parseFloat(sides[i]) || 0);
    return 1;
});
}  // namespace

bool WebCanvas::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    // On screens of two or more pixels per point edges are fine without multisampling, which costs
    // phones (and software WebGL) much of their fill rate at that resolution.
    attrs.antialias = emscripten_get_device_pixel_ratio() < 2.0 ? EM_TRUE : EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    // The renderer draws with WebGL2 alone: turning on every extension the browser offers (the
    // default) only costs start-up time.
    attrs.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kSelector, &attrs);
    if (context <= 0) {
        error = "this browser gives no WebGL2 context (code " + std::to_string(static_cast<long>(context)) + ")";
        return false;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the WebGL2 context cannot be made current";
        return false;
    }
    Sync();
    return true;
}

bool WebCanvas::Sync() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kSelector, &cssW, &cssH);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    cssWidth_ = std::max(cssW, 1.0);
    cssHeight_ = std::max(cssH, 1.0);
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    if (w == width_ && h == height_) return false;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(kSelector, w, h);
    return true;
}

Input::Insets WebCanvas::SafeInsets() const {
    double css[4] = {0, 0, 0, 0};
    if (!freight_safe_area_css(css)) return {};
    const double sx = width_ / cssWidth_, sy = height_ / cssHeight_;
    return {static_cast<float>(css[0] * sx), static_cast<float>(css[1] * sy), static_cast<float>(css[2] * sx),
            static_cast<float>(css[3] * sy)};
}

Vector2 WebCanvas::CssToPixels(double x, double y) const {
    const double sx = width_ / cssWidth_, sy = height_ / cssHeight_;
    return {static_cast<float>(x * sx), static_cast<float>(height_ - y * sy)};
}

void WebCanvas::PixelsToCss(Vector2 px, double& x, double& y) const {
    x = px.x * cssWidth_ / width_;
    y = (height_ - px.y) * cssHeight_ / height_;
}

}  // namespace fi::web
