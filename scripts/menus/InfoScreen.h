#pragma once
// The credits and scores screens: fixed lines of text drawn every frame in one
// bitmap font, and back to the main menu at the first mouse press or key press.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Drawing.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/menus/MenuSupport.h"
#include "scripts/registry/GameIds.h"

namespace scripts::menus {

using namespace tarvex;

class InfoScreen : public SceneScript {
protected:
    // A line of text: its left edge at `centre` less half the width of `measured`
    // (the text itself when empty), its top at y.
    struct Line {
        const char* text;
        double centre;
        double y;
        const char* measured = "";
    };

    // Registers, in this order: a mouse-press listener and an any-key-press
    // listener that go back to the main menu, and the drawing listener of `lines`.
    void showAndLeaveOnPress(int fontId, std::vector<Line> lines) {
        addMousePressedListener([this] { leave(); });
        addAnyKeyPressedListener([this](const KeyEvent&) { leave(); });
        font_ = getFont(fontId);  // a missing font is reported by the engine
        lines_ = std::move(lines);
        addWhenDrawingListener(nullptr, [this](G& g, double, double) {
            if (!enabled() || !font_) return;
            g.setFont(font_);
            for (const Line& l : lines_) {
                const char* measured = *l.measured ? l.measured : l.text;
                g.drawString(l.text, centredX(*font_, measured, l.centre), l.y);
            }
        });
    }

    void leave() {
        if (!enabled()) return;
        goToScene(ids::scene::kMenu, 0.2, 0.2);
    }

private:
    std::shared_ptr<BitmapFont> font_;
    std::vector<Line> lines_;
};

}  // namespace scripts::menus
