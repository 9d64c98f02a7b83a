/*
 * Lets a script's variables be read and written by name, runs its custom events by name, and
 * passes its calls on to the engine. A table ties an internal and a display name to a type tag and
 * a pointer to the variable; addAttr has to fill it before a lookup can succeed. Callers holding a
 * display name go through internalName first, since getAttribute and setAttribute take internal
 * names. Listener, timer, actor, scene and sound calls go to the global engine, which must exist
 * by then; key and mouse queries go to Input. A separate registry makes scripts from factories
 * kept by full name.
 */
#include "engine/core/Script.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace tarvex {

// --- attributes ---------------------------------------------------------------------

void Script::addAttr(const char* display, const char* internal, AttrKind kind, void* member) {
    // Numbers the registrations in order, so that internalName can tell which use of a display
    // name is the latest. The table keeps the two name pointers, not copies of the text, so both
    // strings must outlive the script. The same holds for `member`, which must point to a variable
    // of exactly the type that `kind` stands for, because the accessors cast it back unchecked.
    const unsigned written = ++written_;
    for (auto& a : attrs_) {
        if (std::strcmp(a.internal, internal) == 0) {  // registered again: the later member wins
            // The display name it had still leads to it.
            if (std::strcmp(a.display, display) != 0) formerNames_.push_back({a.display, a.internal, a.written});
            // Overwrites the entry in place, so the attribute keeps its position in attributeNames
            // and no internal name occurs twice. The new number also makes this display name the
            // most recent one.
            a = Attr{display, internal, kind, written, member};
            return;
        }
    }
    attrs_.push_back(Attr{display, internal, kind, written, member});
}

// Searches by internal name only. The pointer leads into attrs_, where a later addAttr may move or
// overwrite the entry, so it is used at once and not kept.
const Script::Attr* Script::findAttr(const std::string& internalName) const {
    for (const auto& a : attrs_)
        if (internalName == a.internal) return &a;
    return nullptr;
}

// Resolves either kind of name to the internal one, or to an empty string when nothing matches. An
// internal name wins over a display name that reads the same.
std::string Script::internalName(const std::string& name) const {
    if (findAttr(name)) return name;
    // The display name given last wins.
    const char* found = nullptr;
    // Both lists compete on one number. Say "Speed" is registered for "_a" (1), then for "_b" (2),
    // and "_b" is registered again as "Pace" (3). Looking up "Speed" finds "_a" with 1 in attrs_,
    // then "_b" with 2 among the former names, and returns "_b". Starting at 0 works because
    // registrations are numbered from above it.
    unsigned latest = 0;
    for (const auto& a : attrs_)
        if (a.written > latest && name == a.display) found = a.internal, latest = a.written;
    for (const auto& f : formerNames_)
        if (f.written > latest && name == f.display) found = f.internal, latest = f.written;
    return found ? std::string(found) : std::string();
}

std::vector<std::string> Script::displayNames() const {
    std::vector<std::string> out;
    for (const auto& a : attrs_) out.emplace_back(a.display);
    for (const auto& f : formerNames_) out.emplace_back(f.display);
    // Two attributes can share a display name, and a former name can equal a current one. Sorting
    // puts the equal names side by side, which std::unique needs to drop the repeats.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool Script::hasAttribute(const std::string& internalName) const { return findAttr(internalName) != nullptr; }

// Reads the variable through its type tag and wraps the result in a Value. The cast in each case
// has to match the one in setAttribute and the type registered with addAttr; a new kind needs a
// case in both.
Value Script::getAttribute(const std::string& internalName) const {
    const Attr* a = findAttr(internalName);
    // An unknown name gives a default Value, which the caller can't tell from an attribute holding
    // just that; hasAttribute makes the difference clear.
    if (!a) return {};
    switch (a->kind) {
    case AttrKind::Number: return *static_cast<double*>(a->member);
    case AttrKind::Boolean: return *static_cast<bool*>(a->member);
    case AttrKind::Integer: return *static_cast<int*>(a->member);
    case AttrKind::Text: return *static_cast<std::string*>(a->member);
    case AttrKind::Dynamic: return *static_cast<Value*>(a->member);
    case AttrKind::ActorRef: return *static_cast<Actor**>(a->member);
    case AttrKind::ActorTypeRef: return *static_cast<ActorType**>(a->member);
    case AttrKind::GroupRef: return *static_cast<Group**>(a->member);
    case AttrKind::RegionRef: return *static_cast<const Region**>(a->member);
    case AttrKind::SceneRef: return *static_cast<Scene**>(a->member);
    case AttrKind::ImageRef: return *static_cast<std::shared_ptr<BitmapData>*>(a->member);
    }
    // Reached only when the kind matches none of the cases above.
    return {};
}

// Converts the value to the variable's own type and stores it. The result tells only whether the
// name was found, not whether the value was of a fitting type. propertyChanged is not called from
// here, so a caller that wants the script notified has to do that itself.
bool Script::setAttribute(const std::string& internalName, const Value& v) {
    const Attr* a = findAttr(internalName);
    if (!a) return false;
    switch (a->kind) {
    case AttrKind::Number: *static_cast<double*>(a->member) = v.asNumber(); break;
    case AttrKind::Boolean: *static_cast<bool*>(a->member) = v.isTrue(); break;
    // The value is taken as a number first and then made an int by Std::Int, so the rounding rule
    // is the one found there.
    case AttrKind::Integer: *static_cast<int*>(a->member) = Std::Int(v.asNumber()); break;
    // Text is stored as it is; any other value is stored in its printed form.
    case AttrKind::Text: *static_cast<std::string*>(a->member) = v.isText() ? v.asText() : v.toString(); break;
    case AttrKind::Dynamic: *static_cast<Value*>(a->member) = v; break;
    case AttrKind::ActorRef: *static_cast<Actor**>(a->member) = v.asActor(); break;
    case AttrKind::ActorTypeRef: *static_cast<ActorType**>(a->member) = v.asActorType(); break;
    case AttrKind::GroupRef: *static_cast<Group**>(a->member) = v.asGroup(); break;
    case AttrKind::RegionRef: *static_cast<const Region**>(a->member) = v.asRegion(); break;
    case AttrKind::SceneRef: *static_cast<Scene**>(a->member) = v.asScene(); break;
    case AttrKind::ImageRef: *static_cast<std::shared_ptr<BitmapData>*>(a->member) = v.asImage(); break;
    }
    return true;
}

std::vector<std::string> Script::attributeNames() const {
    std::vector<std::string> out;
    out.reserve(attrs_.size());
    for (const auto& a : attrs_) out.emplace_back(a.internal);
    return out;
}

// Does nothing by default; the casts only keep the compiler from warning about unused parameters.
void Script::propertyChanged(std::string_view internalName, const Value& value) {
    (void)internalName;
    (void)value;
}

// --- custom events ----------------------------------------------------------------------

bool Script::hasCustomEvent(const std::string& name) const {
    for (const auto& e : events_)
        if (name == e.name) return true;
    return false;
}

// Runs the first event registered under the name and reports whether there was one. With a name
// registered twice, the later handler is not reached.
bool Script::callCustomEvent(const std::string& name) {
    for (const auto& e : events_) {
        if (name == e.name) {
            (this->*e.handler)();
            // Leaves the loop straight after the handler, so events_ isn't touched again here even
            // if the handler changed it.
            return true;
        }
    }
    return false;
}

std::vector<std::string> Script::customEventNames() const {
    std::vector<std::string> out;
    for (const auto& e : events_) out.emplace_back(e.name);
    return out;
}

// --- listeners and timers -------------------------------------------------------------------

namespace {
// Looks the engine up at each call instead of keeping a reference, so a replaced engine is picked
// up. The pointer is not tested: none of the forwarding calls may be made before it is set.
Engine& eng() { return *Engine::engine; }
}  // namespace

// Each registration hands over `this` along with the callback, which tells the engine which script
// the listener belongs to.
void Script::addWhenUpdatedListener(Actor* a, UpdateFn fn) { eng().addUpdateListener(this, a, std::move(fn)); }
void Script::addWhenDrawingListener(Actor* a, DrawFn fn) { eng().addDrawListener(this, a, std::move(fn)); }
void Script::addCollisionListener(Actor* a, CollisionFn fn) { eng().addCollisionListener(this, a, std::move(fn)); }
void Script::addSceneCollisionListener(int key1, int key2, CollisionFn fn) {
    eng().addSceneCollisionListener(this, key1, key2, std::move(fn));
}
void Script::addKeyStateListener(const Value& control, KeyStateFn fn) {
    eng().addKeyStateListener(this, control.asText(), std::move(fn));
}
// The flag selects the edge: true for a press, false for a release, as with the mouse listeners
// below.
void Script::addAnyKeyPressedListener(KeyEventFn fn) { eng().addAnyKeyListener(this, true, std::move(fn)); }
void Script::addAnyKeyReleasedListener(KeyEventFn fn) { eng().addAnyKeyListener(this, false, std::move(fn)); }
void Script::addMousePressedListener(MouseFn fn) { eng().addMouseListener(this, true, std::move(fn)); }
void Script::addMouseReleasedListener(MouseFn fn) { eng().addMouseListener(this, false, std::move(fn)); }
void Script::addMouseOverActorListener(Actor* a, MouseOverFn fn) {
    eng().addMouseOverListener(this, a, std::move(fn));
}
// The last argument is the repeat flag: false runs the task once after the delay, while
// runPeriodically passes true. Both times are in milliseconds, unlike the transitions and screen
// shaking, which take seconds.
void Script::runLater(double delayMs, TaskFn fn, Actor* a) { eng().addTimer(this, delayMs, std::move(fn), a, false); }
void Script::runPeriodically(double intervalMs, TaskFn fn, Actor* a) {
    eng().addTimer(this, intervalMs, std::move(fn), a, true);
}

// --- actors -----------------------------------------------------------------------------------

Actor* Script::createRecycledActor(ActorType* type, double x, double y, int layer) {
    return eng().createRecycledActor(type, x, y, layer);
}
Actor* Script::getLastCreatedActor() { return eng().lastCreatedActor(); }
void Script::createActorInNextScene(ActorType* type, double x, double y, int layer) {
    eng().createActorInNextScene(type, x, y, layer);
}
void Script::recycleActor(Actor* a) { eng().recycleActor(a); }
ActorType* Script::getActorType(int id) { return eng().actorType(id); }
Group* Script::getActorGroup(int id) { return eng().actorGroup(id); }
const std::vector<Actor*>& Script::getActorsOfType(ActorType* type) { return eng().actorsOfType(type); }
Actor* Script::getActor(int id) { return eng().sceneActor(id); }
void Script::makeActorNotPassThroughTerrain(Actor* a) {
    if (!a) return;
    a->physics.bullet = true;
    // The flag is added with |=, so other physics changes already marked in `dirty` stay marked.
    a->physics.dirty |= Actor::Physics::Bullet;
}

// --- scenes --------------------------------------------------------------------------------------

void Script::switchScene(int id, std::shared_ptr<Transition> leave, std::shared_ptr<Transition> enter) {
    eng().switchScene(id, std::move(leave), std::move(enter));
}
// Only describes the transition; nothing starts until the object is handed to switchScene.
std::shared_ptr<Transition> Script::createFadeOut(double seconds, std::uint32_t colour) {
    return std::make_shared<Transition>(Transition{Transition::Kind::FadeOut, seconds, colour});
}
std::shared_ptr<Transition> Script::createFadeIn(double seconds, std::uint32_t colour) {
    return std::make_shared<Transition>(Transition{Transition::Kind::FadeIn, seconds, colour});
}
std::shared_ptr<Transition> Script::createCrossfadeTransition(double seconds) {
    // A crossfade takes no colour from the caller, so 0 fills that field.
    return std::make_shared<Transition>(Transition{Transition::Kind::Crossfade, seconds, 0});
}
bool Script::isTransitioning() { return eng().isTransitioning(); }
const std::string& Script::getCurrentSceneName() { return eng().currentSceneName(); }
int Script::getCurrentScene() { return eng().currentSceneId(); }
double Script::getScreenX() { return eng().cameraX(); }
double Script::getScreenY() { return eng().cameraY(); }
double Script::getScreenWidth() { return eng().screenWidth(); }
double Script::getScreenHeight() { return eng().screenHeight(); }
void Script::exitGame() { eng().exitGame(); }

// --- messages ----------------------------------------------------------------------------------------

void Script::shoutToScene(const std::string& message) { eng().shoutToScene(message); }

// Reads an attribute of another script, found by behaviour name in the scene. The attribute may be
// given by internal or display name. A missing behaviour is logged, whereas an unknown attribute
// just yields a default Value without a log line.
Value Script::getValueForScene(const std::string& behaviourName, const std::string& attribute) {
    Script* s = eng().sceneBehaviour(behaviourName);
    if (!s) {
        // The behaviour's name is part of the line, so each missing one is reported separately
        // even though repeats are dropped.
        Log::once("Warning: Behavior does not exist - " + behaviourName);
        return {};
    }
    return s->getAttribute(s->internalName(attribute));
}

void Script::setValueForScene(const std::string& behaviourName, const std::string& attribute, const Value& value) {
    Script* s = eng().sceneBehaviour(behaviourName);
    if (!s) {
        Log::once("Warning: Behavior does not exist - " + behaviourName);
        return;
    }
    // The result is ignored: a name that matches no attribute changes nothing and is not reported.
    s->setAttribute(s->internalName(attribute), value);
}

// --- sound ---------------------------------------------------------------------------------------------

Sound* Script::getSound(int id) { return eng().sound(id); }
// The last argument is the loop flag: false here, true in loopSoundOnChannel.
void Script::playSoundOnChannel(Sound* s, int channel) { eng().playSound(s, channel, false); }
void Script::loopSoundOnChannel(Sound* s, int channel) { eng().playSound(s, channel, true); }
void Script::stopSoundOnChannel(int channel) { eng().stopChannel(channel); }
void Script::stopAllSounds() { eng().stopAllSounds(); }
void Script::setVolumeForChannel(double volume, int channel) { eng().setChannelVolume(volume, channel); }

// --- input ----------------------------------------------------------------------------------------------

bool Script::isKeyDown(const Value& c) { return c.isText() && Input::isDown(c.asText()); }
// The type is tested before asText is called, so a control that isn't text, such as an attribute
// never set, simply counts as not pressed. The simulate calls skip such a value in the same way.
bool Script::isKeyPressed(const Value& c) { return c.isText() && Input::isPressed(c.asText()); }
bool Script::isKeyReleased(const Value& c) { return c.isText() && Input::isReleased(c.asText()); }
void Script::simulateKeyPress(const Value& c) {
    if (c.isText()) Input::simulatePress(c.asText());
}
void Script::simulateKeyRelease(const Value& c) {
    if (c.isText()) Input::simulateRelease(c.asText());
}
double Script::getMouseX() { return Input::mouseX(); }
double Script::getMouseY() { return Input::mouseY(); }
bool Script::isMouseDown() { return Input::mouseDown(); }
bool Script::isMousePressed() { return Input::mousePressed(); }
bool Script::isMouseReleased() { return Input::mouseReleased(); }

// --- pictures, effects, text ----------------------------------------------------------------------

void Script::startShakingScreen(double intensity, double seconds) { eng().startShaking(intensity, seconds); }
std::shared_ptr<BitmapData> Script::getImageForActor(Actor* a) { return eng().imageForActor(a); }
std::shared_ptr<BitmapData> Script::copyImage(const std::shared_ptr<BitmapData>& image) {
    // The copy is a new BitmapData object in a pooled block; a null picture gives null back.
    return image ? makePooled<BitmapData>(*image) : nullptr;
}
void Script::attachImageToLayer(const std::shared_ptr<BitmapData>& image, int refKind, const std::string& ref,
                                double x, double y, int position) {
    (void)position;  // pictures always go above what the layer already shows
    eng().attachToLayer(image, refKind, ref, x, y);
}
void Script::attachImageToHUD(const std::shared_ptr<BitmapData>& image, double x, double y) {
    eng().attachToHUD(image, x, y);
}
std::shared_ptr<BitmapFont> Script::getFont(int id) { return eng().font(id); }

// --- the rest ----------------------------------------------------------------------------------------

int Script::randomInt(int low, int high) { return eng().randomInt(low, high); }
void Script::saveGame(const std::string& name, std::function<void(bool)> done) { eng().saveGame(name, done); }
void Script::loadGame(const std::string& name, std::function<void(bool)> done) { eng().loadGame(name, done); }
void Script::openURLInBrowser(const std::string& url) { eng().openURL(url); }

// --- registry ----------------------------------------------------------------------------------------

namespace {
// The map is built on the first call, so scripts can register from static initialisers in other
// source files, whatever order those run in.
std::map<std::string, ScriptRegistry::Factory>& factories() {
    static std::map<std::string, ScriptRegistry::Factory> f;
    return f;
}
}  // namespace

// Adding a name again replaces its earlier factory.
void ScriptRegistry::add(const std::string& fullName, Factory factory) { factories()[fullName] = std::move(factory); }
bool ScriptRegistry::has(const std::string& fullName) { return factories().count(fullName) > 0; }
// Returns null for a name that was never added, so the caller has to test the result. Otherwise
// the factory receives the actor as given, null included.
std::shared_ptr<Script> ScriptRegistry::create(const std::string& fullName, Actor* actor) {
    auto it = factories().find(fullName);
    if (it == factories().end()) return nullptr;
    return it->second(actor);
}
// The names come out sorted, since std::map keeps its keys in order.
std::vector<std::string> ScriptRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [name, f] : factories()) out.push_back(name);
    return out;
}

// --- easing ----------------------------------------------------------------------------------------

double Expo::easeIn(double t) { return t <= 0 ? 0 : std::pow(2.0, 10.0 * (t - 1.0)); }
// The mirror image of easeIn: easeOut(t) equals 1 - easeIn(1 - t). It rises fast and then levels
// off: 0 gives 0, and 0.5 gives 1 - 2^-5 = 0.96875. The formula would give only about 0.999 at t =
// 1, so the end is set to exactly 1. Below 0 nothing is clamped: -0.1 gives -1.
double Expo::easeOut(double t) { return t >= 1 ? 1 : 1.0 - std::pow(2.0, -10.0 * t); }

}  // namespace tarvex
