#include "engine/physics/Box2DWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Log.h"
#include "engine/physics/ContactNormal.h"
#include "engine/physics/TileShapes.h"

namespace tarvex {

namespace {

float metres(double px) { return static_cast<float>(px / kPixelsPerMetre); }
double pixels(float m) { return static_cast<double>(m) * kPixelsPerMetre; }

// A component of the contact normal above this names that side; a corner touched
// at 45 degrees names two.
constexpr float kSideComponent = 0.5f;
// A velocity component (m/s) this small that a solid contact holds is taken as
// stopped: what is left of it is the solver's rounding.
constexpr float kStoppedSpeed = 1e-3f;
// Shapes thinner than this (pixels) cannot be simulated and are left out.
constexpr double kMinShapeSize = 0.5;

// The group of the tiles.
constexpr int kTerrainGroup = 1;

// Box2D computes in floats: a number it is handed (metres, m/s, radians, kg m/s)
// must be finite and small enough that its square, and sums of such squares, stay
// finite too.
constexpr double kMaxBox2DNumber = 1e15;

bool fitsBox2D(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxBox2DNumber; }

enum Side : unsigned { Left = 1, Right = 2, Top = 4, Bottom = 8 };

// Sides of `a` from a normal that points from a toward the other party (y down).
unsigned sidesFromNormal(const b2Vec2& n) {
    unsigned s = 0;
    if (n.x < -kSideComponent) s |= Left;
    if (n.x > kSideComponent) s |= Right;
    if (n.y < -kSideComponent) s |= Top;
    if (n.y > kSideComponent) s |= Bottom;
    return s;
}

unsigned mirrored(unsigned s) {
    return ((s & Left) ? Right : 0u) | ((s & Right) ? Left : 0u) | ((s & Top) ? Bottom : 0u) |
           ((s & Bottom) ? Top : 0u);
}

void addSides(Contact& c, unsigned s) {
    c.aFromLeft = c.aFromLeft || (s & Left);
    c.aFromRight = c.aFromRight || (s & Right);
    c.aFromTop = c.aFromTop || (s & Top);
    c.aFromBottom = c.aFromBottom || (s & Bottom);
}

bool sameShape(const ShapeDef& a, const ShapeDef& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.radius == b.radius && a.sensor == b.sensor;
}

b2BodyType bodyType(BodyDef::Kind kind) {
    switch (kind) {
    case BodyDef::Kind::Static: return b2_staticBody;
    case BodyDef::Kind::Kinematic: return b2_kinematicBody;
    default: return b2_dynamicBody;
    }
}

// The body sits at the centre of the actor's frame box.
b2Vec2 centreOf(const Actor& a) {
    return b2Vec2(metres(a.getXExact() + a.getWidth() / 2), metres(a.getYExact() + a.getHeight() / 2));
}

// What the world last gave an actor, or had from it: a state Box2D can hold.
struct Motion {
    double x = 0, y = 0, vx = 0, vy = 0, angle = 0, angularVelocity = 0;  // the actor's units
};

// Replaces every component of the actor's state named in `which` (Actor::Physics
// dirty bits) that Box2D cannot hold (not finite, or too large) with its value in
// `last`, so the actor keeps its last usable one. Logs once per actor type and
// quantity in a scene.
void keepUsable(Actor& a, const Motion& last, unsigned which) {
    using P = Actor::Physics;
    Motion m{a.getXExact(), a.getYExact(), a.getXVelocity(), a.getYVelocity(), a.getAngle(), a.getAngularVelocity()};
    bool changed = false;
    auto keep = [&](double& v, double lastV, double perUnit, const char* what) {
        if (fitsBox2D(v / perUnit)) return;
        v = lastV;
        changed = true;
        Log::once("Warning: actor type " + std::to_string(a.getType() ? a.getType()->ID() : -1) + " was given " +
                  what + " that is not a number the physics can hold; it keeps its last one");
    };
    if (which & P::Position) {
        keep(m.x, last.x, kPixelsPerMetre, "a position");
        keep(m.y, last.y, kPixelsPerMetre, "a position");
    }
    if (which & P::Velocity) {
        keep(m.vx, last.vx, 1, "a velocity");
        keep(m.vy, last.vy, 1, "a velocity");
    }
    if (which & P::Angle) keep(m.angle, last.angle, 1, "an angle");
    if (which & P::AngularVelocity) keep(m.angularVelocity, last.angularVelocity, 1, "an angular velocity");
    if (changed) a.syncFromPhysics(m.x, m.y, m.vx, m.vy, m.angle, m.angularVelocity);
}

float gravityScale(const Actor& a) {
    return a.getType()->def().body.gravity && !a.ignoresGravity() ? 1.0f : 0.0f;
}

}  // namespace

// What the world keeps per body: the actor, and the shape it was built for.
struct Box2DWorld::Body {
    Actor* actor = nullptr;  // nothing for the tiles
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;  // an actor's body has at most one
    int group = -1;                // row in the rule table; -1 touches nothing
    bool hasShape = false;
    ShapeDef shape;                // the animation's shape the fixture was made from
    double width = 0, height = 0;  // the frame size the fixture was laid out in
    std::size_t slot = 0;          // index in active_
    // Per-step scratch, valid while the stamp equals the world's.
    std::uint32_t tileStamp = 0;
    std::size_t tileContact = 0;  // this step's contact of this actor with the tiles
    std::uint32_t stopStamp = 0;
    unsigned stopSides = 0;  // sides on which a solid contact holds the body
    // Where the step found the body, and whether Box2D tested one of its contacts
    // with the body anywhere else (marked with the step's stamp).
    b2Transform before;
    std::uint32_t testedAwayStamp = 0;
    // Whether every contact Box2D tested this step saw the body where it is now.
    bool stillSince(std::uint32_t stamp) const {
        return testedAwayStamp != stamp && std::memcmp(&before, &body->GetTransform(), sizeof before) == 0;
    }
};

Box2DWorld::Body* Box2DWorld::recordOf(b2Fixture* f) {
    return reinterpret_cast<Body*>(f->GetUserData().pointer);
}

Box2DWorld::Box2DWorld(const GameDef& game, const SceneDef& scene)
    : world_(b2Vec2(static_cast<float>(scene.gravityX), static_cast<float>(scene.gravityY))),
      filter_(*this),
      listener_(*this) {
    // A sleeping body stays asleep when a script moves it or gives it its gravity
    // back, so it would hang in the air: nothing sleeps.
    world_.SetAllowSleeping(false);
    world_.SetContactFilter(&filter_);
    world_.SetContactListener(&listener_);

    auto add = [this](int id) { groupIndex_.emplace(id, static_cast<int>(groupIndex_.size())); };
    add(kTerrainGroup);
    for (const auto& g : game.groups) add(g.id);
    for (const auto& r : game.collisions) {
        add(r.groupA);
        add(r.groupB);
    }
    groupCount_ = groupIndex_.size();
    rules_.assign(groupCount_ * groupCount_, Never);
    for (const auto& r : game.collisions) {
        auto a = static_cast<std::size_t>(groupIndex(r.groupA)), b = static_cast<std::size_t>(groupIndex(r.groupB));
        std::uint8_t v = r.solid ? Solid : TouchOnly;
        // A pair listed twice is solid when either entry says so.
        rules_[a * groupCount_ + b] = std::max(rules_[a * groupCount_ + b], v);
        rules_[b * groupCount_ + a] = std::max(rules_[b * groupCount_ + a], v);
    }
    buildTiles(game, scene);
}

Box2DWorld::~Box2DWorld() = default;

int Box2DWorld::groupIndex(int groupId) const {
    auto it = groupIndex_.find(groupId);
    return it == groupIndex_.end() ? -1 : it->second;
}

void Box2DWorld::buildTiles(const GameDef& game, const SceneDef& scene) {
    tiles_ = std::make_unique<Body>();
    tiles_->group = groupIndex(kTerrainGroup);
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.userData.pointer = reinterpret_cast<std::uintptr_t>(tiles_.get());
    tiles_->body = world_.CreateBody(&bd);
    for (const auto& layer : scene.tileLayers) {
        auto it = game.tilesets.find(layer.tilesetId);
        if (it == game.tilesets.end()) {
            Log::once("Warning: scene " + std::to_string(scene.id) + " has tiles of unknown tileset " +
                      std::to_string(layer.tilesetId) + "; they are not solid");
            continue;
        }
        const TilesetDef& set = it->second;
        if (set.tileWidth <= 0 || set.tileHeight <= 0) continue;
        for (const TileRect& r : mergeSolidTiles(layer, set)) {
            double w = static_cast<double>(r.cols) * set.tileWidth, h = static_cast<double>(r.rows) * set.tileHeight;
            double x = static_cast<double>(r.col) * set.tileWidth, y = static_cast<double>(r.row) * set.tileHeight;
            b2PolygonShape box;
            box.SetAsBox(metres(w / 2), metres(h / 2), b2Vec2(metres(x + w / 2), metres(y + h / 2)), 0.0f);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 0.0f;  // a touching actor's own friction is used (BeginContact)
            fd.restitution = 0.0f;
            fd.userData.pointer = reinterpret_cast<std::uintptr_t>(tiles_.get());
            tiles_->body->CreateFixture(&fd);
            ++tileShapes_;
        }
    }
}

b2Body* Box2DWorld::bodyOf(const Actor& actor) {
    auto* r = static_cast<const Body*>(actor.physics.body);
    return r ? r->body : nullptr;
}

// --- bodies ----------------------------------------------------------------------------------

void Box2DWorld::addActor(Actor& actor) {
    if (actor.physics.body) removeActor(actor);
    const ActorType* type = actor.getType();
    if (!type || type->def().body.kind == BodyDef::Kind::None) return;
    const BodyDef& def = type->def().body;

    Body* r;
    if (!free_.empty()) {
        r = free_.back();
        free_.pop_back();
    } else {
        bodies_.push_back(std::make_unique<Body>());
        r = bodies_.back().get();
    }
    *r = Body{};
    r->actor = &actor;
    r->group = actor.getGroup() ? groupIndex(actor.getGroup()->ID) : -1;

    using P = Actor::Physics;
    keepUsable(actor, Motion{}, P::Position | P::Velocity | P::Angle | P::AngularVelocity);
    b2BodyDef bd;
    bd.type = bodyType(def.kind);
    bd.position = centreOf(actor);
    bd.angle = static_cast<float>(actor.getAngle());
    bd.linearVelocity.Set(static_cast<float>(actor.getXVelocity()), static_cast<float>(actor.getYVelocity()));
    bd.angularVelocity = static_cast<float>(actor.getAngularVelocity());
    bd.fixedRotation = def.fixedRotation;
    bd.bullet = actor.physics.bullet;
    bd.linearDamping = static_cast<float>(def.linearDamping);
    bd.gravityScale = gravityScale(actor);
    bd.userData.pointer = reinterpret_cast<std::uintptr_t>(r);
    r->body = world_.CreateBody(&bd);
    rebuildShape(*r);

    r->slot = active_.size();
    active_.push_back(r);
    actor.physics.body = r;
}

void Box2DWorld::removeActor(Actor& actor) {
    auto* r = static_cast<Body*>(actor.physics.body);
    if (!r) return;
    world_.DestroyBody(r->body);
    Body* last = active_.back();
    active_[r->slot] = last;
    last->slot = r->slot;
    active_.pop_back();
    *r = Body{};
    free_.push_back(r);
    actor.physics.body = nullptr;
}

// Makes the fixture match the actor's current animation; true when the frame size
// changed, so the body must move to keep the actor's top-left corner.
bool Box2DWorld::rebuildShape(Body& r) {
    Actor& a = *r.actor;
    const AnimationDef* anim = a.currentAnimation();
    const ShapeDef* s = anim && anim->shape ? &*anim->shape : nullptr;
    double w = a.getWidth(), h = a.getHeight();
    bool sizeChanged = w != r.width || h != r.height;
    bool same = s ? r.hasShape && sameShape(*s, r.shape) : !r.hasShape;
    r.width = w;
    r.height = h;
    if (same && !sizeChanged) return false;

    b2MassData mass;
    r.body->GetMassData(&mass);
    if (r.fixture) {
        r.body->DestroyFixture(r.fixture);
        r.fixture = nullptr;
    }
    r.hasShape = s != nullptr;
    if (s) {
        r.shape = *s;
        r.fixture = createFixture(r, *s, w, h);
    }
    if (!r.fixture && r.body->GetType() == b2_dynamicBody) {
        // Box2D leaves a dynamic body without fixtures massless, and so deaf to gravity
        // and impulses: it keeps the mass of its last shape (1 kg if it never had one).
        mass.center.SetZero();
        mass.I = 0;
        if (!(mass.mass > 0)) mass.mass = 1;
        r.body->SetMassData(&mass);
    }
    return sizeChanged;
}

// The fixture of `shape`, laid out in a frame of w x h pixels centred on the body;
// nothing when the shape is too small to simulate.
b2Fixture* Box2DWorld::createFixture(Body& r, const ShapeDef& shape, double w, double h) {
    const ShapeDef* s = &shape;
    Actor& a = *r.actor;
    const BodyDef& def = a.getType()->def().body;
    b2FixtureDef fd;
    fd.friction = static_cast<float>(def.friction);
    fd.restitution = static_cast<float>(def.restitution);
    fd.density = static_cast<float>(def.density);
    fd.isSensor = def.sensor || s->sensor;
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&r);
    b2PolygonShape box;
    b2CircleShape circle;
    const double extent = s->kind == ShapeDef::Kind::Box ? std::max(s->width, s->height) : s->radius * 2;
    if (!fitsBox2D(metres(s->x)) || !fitsBox2D(metres(s->y)) || !fitsBox2D(metres(extent)) ||
        !fitsBox2D(metres(w)) || !fitsBox2D(metres(h))) {
        Log::once("Warning: actor type " + std::to_string(a.getType()->ID()) +
                  " has a shape or frame size that is not a number the physics can hold; it touches nothing");
        return nullptr;
    }
    if (s->kind == ShapeDef::Kind::Box) {
        if (s->width < kMinShapeSize || s->height < kMinShapeSize) {
            Log::once("Warning: actor type " + std::to_string(a.getType()->ID()) + " has a box too small to touch");
            return nullptr;
        }
        box.SetAsBox(metres(s->width / 2), metres(s->height / 2),
                     b2Vec2(metres(s->x + s->width / 2 - w / 2), metres(s->y + s->height / 2 - h / 2)), 0.0f);
        fd.shape = &box;
    } else {
        if (s->radius * 2 < kMinShapeSize) {
            Log::once("Warning: actor type " + std::to_string(a.getType()->ID()) + " has a circle too small to touch");
            return nullptr;
        }
        circle.m_p.Set(metres(s->x + s->radius - w / 2), metres(s->y + s->radius - h / 2));
        circle.m_radius = metres(s->radius);
        fd.shape = &circle;
    }
    return r.body->CreateFixture(&fd);
}

void Box2DWorld::applyActorChanges(Body& r) {
    Actor& a = *r.actor;
    Actor::Physics& p = a.physics;
    b2Body* b = r.body;
    if (unsigned d = p.dirty) {
        const b2Vec2& at = b->GetPosition();
        const b2Vec2& v = b->GetLinearVelocity();
        keepUsable(a,
                   Motion{pixels(at.x) - r.width / 2, pixels(at.y) - r.height / 2, v.x, v.y, b->GetAngle(),
                          b->GetAngularVelocity()},
                   d);
        bool place = (d & (Actor::Physics::Position | Actor::Physics::Angle)) != 0;
        if (d & Actor::Physics::Shape) place = rebuildShape(r) || place;
        if (place) b->SetTransform(centreOf(a), static_cast<float>(a.getAngle()));
        if (d & Actor::Physics::Velocity)
            b->SetLinearVelocity(b2Vec2(static_cast<float>(a.getXVelocity()), static_cast<float>(a.getYVelocity())));
        if (d & Actor::Physics::AngularVelocity) b->SetAngularVelocity(static_cast<float>(a.getAngularVelocity()));
        if (d & Actor::Physics::Gravity) b->SetGravityScale(gravityScale(a));
        if (d & Actor::Physics::Bullet) b->SetBullet(p.bullet);
        p.dirty = 0;
    }
    if ((p.impulseX != 0 || p.impulseY != 0) && !(fitsBox2D(p.impulseX) && fitsBox2D(p.impulseY))) {
        Log::once("Warning: actor type " + std::to_string(a.getType() ? a.getType()->ID() : -1) +
                  " was given an impulse that is not a number the physics can hold; it is dropped");
        p.impulseX = p.impulseY = 0;
    }
    if (p.impulseX != 0 || p.impulseY != 0) {
        b->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(p.impulseX), static_cast<float>(p.impulseY)), true);
        p.impulseX = p.impulseY = 0;
    }
}

// --- the step -----------------------------------------------------------------------------------

void Box2DWorld::step(double seconds, std::vector<Contact>& contacts) {
    ++stamp_;
    for (Body* r : active_) {
        applyActorChanges(*r);
        r->before = r->body->GetTransform();
    }
    if (tiles_) tiles_->before = tiles_->body->GetTransform();
    if (seconds > 0) world_.Step(static_cast<float>(seconds), kVelocityIterations, kPositionIterations);
    contacts.clear();
    collectContacts(contacts);
    writeBack();
}

// Box2D's own contact state dates from the start of the step; the engine wants what
// touches now, so every candidate pair is tested again at the final positions. A
// pair whose two bodies Box2D tested where they still are keeps Box2D's finding,
// which that same test gave: a touching sensor pair, or a manifold with points
// (a pair that Box2D found apart, or made only after its test, is tested again).
// Each actor body has a single fixture, so a pair of actors has at most one Box2D
// contact; the tiles are many fixtures of one body, merged here per actor.
void Box2DWorld::collectContacts(std::vector<Contact>& contacts) {
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Body* ra = recordOf(fa);
        Body* rb = recordOf(fb);
        if (!ra->actor && !rb->actor) continue;
        Rule pair = rule(ra->group, rb->group);
        if (pair == Never) continue;
        const b2Transform& xa = fa->GetBody()->GetTransform();
        const b2Transform& xb = fb->GetBody()->GetTransform();
        const int ia = c->GetChildIndexA(), ib = c->GetChildIndexB();
        bool sensor = fa->IsSensor() || fb->IsSensor();
        const bool still = ra->stillSince(stamp_) && rb->stillSince(stamp_);
        b2Vec2 n(0.0f, 0.0f);  // from a toward b
        if (sensor) {
            if (!(still && c->IsTouching()) && !b2TestOverlap(fa->GetShape(), ia, fb->GetShape(), ib, xa, xb))
                continue;
            // No manifold for sensors: the side is where b's box centre lies, each
            // axis measured against the two boxes' half sizes.
            b2AABB ba, bb;
            fa->GetShape()->ComputeAABB(&ba, xa, ia);
            fb->GetShape()->ComputeAABB(&bb, xb, ib);
            b2Vec2 d = bb.GetCenter() - ba.GetCenter();
            b2Vec2 e = ba.GetExtents() + bb.GetExtents();
            n.Set(e.x > 0 ? d.x / e.x : 0.0f, e.y > 0 ? d.y / e.y : 0.0f);
            n.Normalize();
        } else {
            b2Manifold fresh;
            const b2Manifold* m = c->GetManifold();
            if (!still || m->pointCount == 0) {
                c->Evaluate(&fresh, xa, xb);
                m = &fresh;
            }
            if (m->pointCount == 0) continue;
            n = contactNormal(*m, xa, xb);
        }
        if (!ra->actor) {  // the tiles are always the other party
            std::swap(ra, rb);
            n = -n;
        }
        unsigned sides = sidesFromNormal(n);
        if (pair == Solid && !sensor) {
            for (auto [r, s] : {std::pair{ra, sides}, std::pair{rb, mirrored(sides)}}) {
                if (!r->actor) continue;
                if (r->stopStamp != stamp_) {
                    r->stopStamp = stamp_;
                    r->stopSides = 0;
                }
                r->stopSides |= s;
            }
        }
        if (!rb->actor) {
            if (ra->tileStamp == stamp_) {
                addSides(contacts[ra->tileContact], sides);
                continue;
            }
            ra->tileStamp = stamp_;
            ra->tileContact = contacts.size();
        }
        Contact out;
        out.a = ra->actor;
        out.b = rb->actor;
        addSides(out, sides);
        contacts.push_back(out);
    }
}

void Box2DWorld::writeBack() {
    for (Body* r : active_) {
        b2Body* b = r->body;
        if (b->GetType() == b2_staticBody) continue;
        b2Vec2 v = b->GetLinearVelocity();
        if (r->stopStamp == stamp_ && b->GetType() == b2_dynamicBody) {
            // What a solid contact stopped reads exactly 0 (a resting body, a walker at a wall).
            bool snapped = false;
            if ((r->stopSides & (Top | Bottom)) && v.y != 0 && std::fabs(v.y) < kStoppedSpeed) {
                v.y = 0;
                snapped = true;
            }
            if ((r->stopSides & (Left | Right)) && v.x != 0 && std::fabs(v.x) < kStoppedSpeed) {
                v.x = 0;
                snapped = true;
            }
            if (snapped) b->SetLinearVelocity(v);
        }
        Actor& a = *r->actor;
        const b2Vec2& p = b->GetPosition();
        a.syncFromPhysics(pixels(p.x) - a.getWidth() / 2, pixels(p.y) - a.getHeight() / 2, v.x, v.y, b->GetAngle(),
                          b->GetAngularVelocity());
    }
}

// --- callbacks (they read, and change only the contact they are given) --------------------------

bool Box2DWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return world.rule(recordOf(a)->group, recordOf(b)->group) != Never;
}

void Box2DWorld::Listener::BeginContact(b2Contact* c) {
    // Against the tiles an actor slides with its own friction.
    const Body* a = recordOf(c->GetFixtureA());
    const Body* b = recordOf(c->GetFixtureB());
    if (!a->actor) c->SetFriction(c->GetFixtureB()->GetFriction());
    else if (!b->actor) c->SetFriction(c->GetFixtureA()->GetFriction());
}

void Box2DWorld::Listener::PreSolve(b2Contact* c, const b2Manifold*) {
    Body* a = recordOf(c->GetFixtureA());
    Body* b = recordOf(c->GetFixtureB());
    // Box2D has just tested this pair where the bodies are now: within the step
    // (continuous collision), that may be somewhere else than where it found them.
    for (Body* r : {a, b})
        if (std::memcmp(&r->before, &r->body->GetTransform(), sizeof r->before) != 0) r->testedAwayStamp = world.stamp_;
    // A pair that is not solid touches and reports but never pushes.
    if (world.rule(a->group, b->group) != Solid) c->SetEnabled(false);
}

std::unique_ptr<PhysicsWorld> Box2DPhysicsFactory::createWorld(const GameDef& game, const SceneDef& scene) {
    return std::make_unique<Box2DWorld>(game, scene);
}

void Box2DWorld::outlines(std::vector<ShapeOutline>& out) const {
    out.clear();
    constexpr int kCircleSides = 16;
    for (const b2Body* body = world_.GetBodyList(); body; body = body->GetNext()) {
        const b2Transform& at = body->GetTransform();
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            ShapeOutline o;
            o.moving = body->GetType() != b2_staticBody;
            auto add = [&](const b2Vec2& local) {
                const b2Vec2 p = b2Mul(at, local);
                o.points.emplace_back(pixels(p.x), pixels(p.y));
            };
            const b2Shape* shape = f->GetShape();
            switch (shape->GetType()) {
            case b2Shape::e_polygon: {
                const auto* poly = static_cast<const b2PolygonShape*>(shape);
                for (int k = 0; k < poly->m_count; ++k) add(poly->m_vertices[k]);
                break;
            }
            case b2Shape::e_circle: {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                for (int k = 0; k < kCircleSides; ++k) {
                    const float a = 2.0f * b2_pi * static_cast<float>(k) / kCircleSides;
                    add(circle->m_p + circle->m_radius * b2Vec2(std::cos(a), std::sin(a)));
                }
                break;
            }
            case b2Shape::e_edge: {
                const auto* edge = static_cast<const b2EdgeShape*>(shape);
                add(edge->m_vertex1);
                add(edge->m_vertex2);
                o.closed = false;
                break;
            }
            case b2Shape::e_chain: {
                const auto* chain = static_cast<const b2ChainShape*>(shape);
                for (int k = 0; k < chain->m_count; ++k) add(chain->m_vertices[k]);
                o.closed = false;
                break;
            }
            default:
                break;
            }
            if (o.points.size() >= 2) out.push_back(std::move(o));
        }
    }
}

}  // namespace tarvex

// --- Box2D's profiling clock ------------------------------------------------------------------------
//
// Box2D times the parts of every step with b2Timer (b2World::GetProfile) and reads
// the system clock for it some 7 times per island: hundreds of clock reads a step in
// a busy scene, for figures the engine never looks at. The shared library calls
// these three members through its procedure linkage table, so the definitions of
// the program that links it come first: here they read no clock, and every profile
// figure is 0. Where they are not bound first (a static Box2D, a library linked
// with -Bsymbolic), Box2D keeps its own clock and nothing else changes. These
// definitions live in this file because every program that steps a world links it.

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
