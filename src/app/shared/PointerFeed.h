#pragma once
// Feeds the desktop's pointers to the scene: the mouse as one pointer, every finger of a touch
// screen as its own pointer, the wheel as a synthesised pinch. Positions are screen pixels with the
// origin at the bottom left. While an advert covers the screen, presses go to it instead: a release
// on its close control closes it, elsewhere it counts as a tap on the advert.
#include <cstdint>
#include <functional>
#include <map>

#include "app/shared/PinchSynthesizer.h"
#include "platform/core/Math.h"

namespace fi {
class Scene;
class AdsService;
}  // namespace fi

namespace fi::desktop {

class PointerFeed {
public:
    static constexpr int kMousePointerId = 0;
    static constexpr int kFirstFingerPointerId = 1000;

    PointerFeed(Scene& scene, AdsService* ads) : scene_(scene), ads_(ads) {}

    void MouseDown(Vector2 px) { Down(kMouseKey, px); }
    void MouseMove(Vector2 px) { Move(kMouseKey, px); }
    void MouseUp(Vector2 px) { Up(kMouseKey, px); }
    void FingerDown(int64_t finger, Vector2 px) { Down(finger, px); }
    void FingerMove(int64_t finger, Vector2 px) { Move(finger, px); }
    void FingerUp(int64_t finger, Vector2 px) { Up(finger, px); }
    // Wheel notches (positive: away from the player, zoom in) at the cursor.
    void Wheel(float notches, Vector2 px);
    // Lifts every pointer still down (focus lost), so no press hangs.
    void ReleaseAll();
    // Call once per frame before the scene's frame: steps the synthesised pinch.
    void BeginFrame();

    // Called for a press and release that did not move past the drag threshold.
    std::function<void()> onTap;
    int pressedCount() const { return static_cast<int>(pressed_.size()); }

private:
    static constexpr int64_t kMouseKey = -1;
    struct Press {
        int id;
        bool toAdvert;
        Vector2 start;
        float furthest;
        Vector2 last;
    };
    bool AdvertShowing() const;
    void Down(int64_t key, Vector2 px);
    void Move(int64_t key, Vector2 px);
    void Up(int64_t key, Vector2 px);
    int FreeFingerId() const;

    Scene& scene_;
    AdsService* ads_;
    std::map<int64_t, Press> pressed_;
    PinchSynthesizer pinch_;
};

}  // namespace fi::desktop
