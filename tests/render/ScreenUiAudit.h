#pragma once
// Looks at the screen UI as a player sees it on the scene's screen: every button and every text
// that is shown (not hidden under an opaque element drawn over it) must lie wholly inside the safe
// area, no two may overlap unless one holds the other, and no text may be cut (its lines, wrapped
// as the renderer wraps them, fit its rectangle). Texts are measured with the game's font.
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "render/FontAtlas.h"

namespace fi {
class Scene;
class GameObject;
}  // namespace fi

namespace fi::testing {

struct ShownUiElement {
    const GameObject* object = nullptr;
    ScreenRect box;  // a button's rectangle; the inked block of a text
    bool isText = false;
};

/// Buttons and non-empty texts a player sees, in drawing order.
std::vector<ShownUiElement> ShownButtonsAndTexts(const Scene& scene, const render::FontAtlas& font);

/// One line per fault: "<path> leaves the safe area", "<a> overlaps <b>", "<path>: text cut".
std::vector<std::string> AuditScreenUi(const Scene& scene, const render::FontAtlas& font);

/// Whether a player can touch a map object there: its touch point on screen, inside the safe area
/// and under no UI element that takes touches. "" when it can, else why not.
std::string MapTouchBlocked(const Scene& scene, GameObject* target);

}  // namespace fi::testing
