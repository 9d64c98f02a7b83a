#pragma once
// A decal (a grave, a shell casing): it takes a picture of itself as it is made,
// falls and rolls as an actor for a second, and then leaves that picture, unrotated,
// on the scene's decal layer (the layer with ID 1) where it came to rest, for the
// rest of the scene.

#include <memory>

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"

namespace scripts {

class DecalScript : public tarvex::ActorScript {
public:
    static constexpr double kRestMs = 1000;

    // The names of the picture attribute and of its displayable copy.
    struct Names {
        const char* imageDisplay;
        const char* image;
        const char* instanceDisplay;
        const char* instance;
    };

    DecalScript(tarvex::Actor* a, const Names& names) : ActorScript(a), names_(names) {
        attribute(names_.imageDisplay, names_.image, image_);
        attribute(names_.instanceDisplay, names_.instance, instance_);
    }

    void init() override {
        if (!actor) return;
        image_ = getImageForActor(actor);
        propertyChanged(names_.image, tarvex::Value(image_));
        instance_ = copyImage(image_);
        propertyChanged(names_.instance, tarvex::Value(instance_));
        runLater(
            kRestMs,
            [this] {
                int x = tarvex::Std::Int(actor->getX());
                int y = tarvex::Std::Int(actor->getY());
                attachImageToLayer(instance_, 0, "1", x, y, 1);
                recycleActor(actor);
            },
            actor);
    }

private:
    Names names_;
    std::shared_ptr<tarvex::BitmapData> image_;
    std::shared_ptr<tarvex::BitmapData> instance_;
};

}  // namespace scripts
