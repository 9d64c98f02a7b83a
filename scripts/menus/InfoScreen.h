#pragma once
// The credits and scores screens: fixed lines of text drawn every frame in one
// bitmap font, and back to the main menu at the first mouse press or key press.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Drawing.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Screen.h"

namespace scripts::menus {

class InfoScreen : public tarvex::SceneScript {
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
        addMousePressedListener([] { leave(); });
        addAnyKeyPressedListener([](const tarvex::KeyEvent&) { leave(); });
        font_ = getFont(fontId);  // a missing font is reported by the engine
        lines_ = std::move(lines);
        addWhenDrawingListener(nullptr, [this](tarvex::G& g, double, double) {
            if (!font_) return;
            g.setFont(font_);
            for (const Line& l : lines_) {
                const char* measured = *l.measured ? l.measured : l.text;
                g.drawString(l.text, ui::centredX(*font_, measured, l.centre), l.y);
            }
        });
    }

    static void leave() { ui::goToScene(ids::scene::kMenu, 0.2, 0.2); }

private:
    std::shared_ptr<tarvex::BitmapFont> font_;
    std::vector<Line> lines_;
};

}  // namespace scripts::menus
