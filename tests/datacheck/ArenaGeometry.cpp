/*
 * Reduces an arena to a list of surfaces and tests fighter and monster movement against it. The
 * constructor derives the surfaces from the solid grid and the planks, tiles first, and picks the
 * floor; nothing changes afterwards, so pointers and indices into that list can stand for a
 * surface throughout. Fighter checks go from stands to ways, whose results cutOff joins into a
 * graph searched from the floor. Monster checks follow landing from ledge to ledge. Boxes are
 * half-open pixel ranges, with y growing downwards.
 */
#include "ArenaGeometry.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Units.h"

namespace tarvex::datacheck {

namespace {

constexpr int kCell = 32;
// Surfaces wrap at this width and solidAt wraps at cols_ cells; the two agree for a grid of 26
// columns (26 * 32 = 832).
constexpr int kScreenWidth = 832;

// Rounds towards minus infinity, where plain division would put x = -1 in cell 0: floorDiv(-1, 32)
// is -1 and floorDiv(-33, 32) is -2. Expects b > 0.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Ranges that only touch do not overlap. A body at 820-852 meets a surface at 0-32 because the
// shift by -832 makes it -12 to 20.
bool overlapWrapped(int a0, int a1, int b0, int b1) {
    for (int k : {-kScreenWidth, 0, kScreenWidth})
        if (a0 + k < b1 && b0 < a1 + k) return true;
    return false;
}

std::string describe(const Surface& s) {
    std::ostringstream o;
    o << (s.plank ? "plank" : "tiles") << " surface at x " << s.x0 << "-" << s.x1 << ", y " << s.y;
    return o.str();
}

}  // namespace

// An unknown type, or one without a sprite shape, gives a jump with only gravity set; a missing
// _JumpForce leaves the body size and a rise of 0.
Jump jumpOf(const GameDef& game, int typeId, double gravity) {
    Jump j;
    j.gravity = gravity;
    auto t = game.actorTypes.find(typeId);
    if (t == game.actorTypes.end()) return j;
    double impulse = 0;
    for (const auto& b : t->second.behaviours)
        if (b.name == "Control")
            for (const auto& a : b.attributes)
                if (a.name == "_JumpForce" && a.value.type == DataValue::Type::Number) impulse = a.value.number;
    auto sprite = game.sprites.find(t->second.spriteId);
    if (sprite == game.sprites.end() || sprite->second.animations.empty() ||
        !sprite->second.animations.front().shape)
        return j;
    const ShapeDef& box = *sprite->second.animations.front().shape;
    j.width = static_cast<int>(box.width);
    j.height = static_cast<int>(box.height);
    const double mass = t->second.body.density * (box.width / kPixelsPerMetre) * (box.height / kPixelsPerMetre);
    const double dt = Engine::kStepMs / 1000;
    // Velocity drops before it moves the body, so the rise is a little under v²/2g: from 1 m/s at
    // 10 m/s² in 10 ms steps it comes to about 0.045 m, not 0.05. Gravity must be positive for the
    // loop to end once there is an impulse.
    double v = mass > 0 ? impulse / mass : 0, rise = 0;
    while (v - gravity * dt > 0) {
        v -= gravity * dt;
        rise += v * dt;
    }
    j.rise = static_cast<int>(rise * kPixelsPerMetre);
    return j;
}

// Rows must all be as long as the first, which sets cols_. That initialiser reads solid_ after the
// move into it, so solid_ has to stay declared before cols_.
ArenaGeometry::ArenaGeometry(std::vector<std::vector<bool>> solid, std::vector<Plank> planks, Jump jump,
                             int monsterHeight)
    : solid_(std::move(solid)), cols_(solid_.empty() ? 0 : static_cast<int>(solid_[0].size())),
      planks_(std::move(planks)), jump_(jump), monsterHeight_(monsterHeight) {
    for (int r = 0; r < static_cast<int>(solid_.size()); ++r) {
        int c = 0;
        while (c < cols_) {
            if (solid_[r][c] && !solidAt(c, r - 1)) {
                const int c0 = c;
                while (c < cols_ && solid_[r][c] && !solidAt(c, r - 1)) ++c;
                surfaces_.push_back({false, kCell * c0, kCell * c, kCell * r});
            } else {
                ++c;
            }
        }
    }
    // The floor is the lowest tile surface, the widest one on a tie. This runs before the planks
    // are added, so a plank is not compared here.
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        const Surface& s = surfaces_[i];
        const Surface& f = surfaces_[floor_];
        if (s.y > f.y || (s.y == f.y && s.x1 - s.x0 > f.x1 - f.x0)) floor_ = i;
    }
    for (const auto& p : planks_) surfaces_.push_back({true, p.x, p.x + p.width, p.y});
}

ArenaGeometry ArenaGeometry::ofScene(const GameDef& game, const SceneDef& scene, const std::vector<int>& plankTypes,
                                     Jump jump) {
    std::vector<std::vector<bool>> solid(static_cast<size_t>(scene.height / kCell),
                                         std::vector<bool>(static_cast<size_t>(scene.width / kCell), false));
    for (const auto& layer : scene.tileLayers) {
        auto ts = game.tilesets.find(layer.tilesetId);
        if (ts == game.tilesets.end()) continue;
        for (size_t r = 0; r < solid.size(); ++r)
            for (size_t c = 0; c < solid[r].size(); ++c) {
                const int t = layer.at(static_cast<int>(c), static_cast<int>(r));
                // Layers add up: a cell is solid if it is so in one of them. A negative tile is
                // empty, and an index past the end of the tileset's table counts as solid.
                if (t >= 0 && (static_cast<size_t>(t) >= ts->second.solid.size() || ts->second.solid[static_cast<size_t>(t)]))
                    solid[r][c] = true;
            }
    }
    std::vector<Plank> planks;
    for (const auto& a : scene.actors) {
        if (std::find(plankTypes.begin(), plankTypes.end(), a.typeId) == plankTypes.end()) continue;
        auto t = game.actorTypes.find(a.typeId);
        if (t == game.actorTypes.end()) continue;
        auto sprite = game.sprites.find(t->second.spriteId);
        if (sprite == game.sprites.end() || sprite->second.animations.empty()) continue;
        planks.push_back({static_cast<int>(a.x), static_cast<int>(a.y), sprite->second.animations.front().width});
    }
    return ArenaGeometry(std::move(solid), std::move(planks), jump);
}

bool ArenaGeometry::solidAt(int col, int row) const {
    if (row < 0 || row >= static_cast<int>(solid_.size()) || cols_ == 0) return false;
    // The remainder of a negative column is negative in C++, hence the second step: with 26
    // columns, -1 becomes 25. Rows do not wrap; above and below the grid is open.
    return solid_[static_cast<size_t>(row)][static_cast<size_t>(((col % cols_) + cols_) % cols_)];
}

// The -1 on the far edges keeps a body off the cell it stands on: with feet at y 320 the last row
// tested is 319 / 32 = 9, not 10. Planks do not count as obstacles.
bool ArenaGeometry::clear(int x0, int y0, int x1, int y1) const {
    const int r0 = std::max(0, floorDiv(y0, kCell)), r1 = std::min(static_cast<int>(solid_.size()) - 1, floorDiv(y1 - 1, kCell));
    for (int r = r0; r <= r1; ++r)
        for (int c = floorDiv(x0, kCell); c <= floorDiv(x1 - 1, kCell); ++c)
            if (solidAt(c, r)) return false;
    return true;
}

// Takes the smallest gap over the columns touched. For y 320 with the nearest solid cell in row 7,
// the gap is 320 - 32 * 8 = 64; a solid cell right above y gives 0.
int ArenaGeometry::roomOver(int x0, int x1, int y) const {
    int room = -1;
    for (int c = floorDiv(x0, kCell); c <= floorDiv(x1 - 1, kCell); ++c) {
        int r = floorDiv(y - 1, kCell);
        while (r >= 0 && !solidAt(c, r)) --r;
        if (r >= 0) {
            const int gap = y - kCell * (r + 1);
            room = room < 0 ? gap : std::min(room, gap);
        }
    }
    return room;
}

std::vector<std::string> ArenaGeometry::lowOverhangs() const {
    std::vector<std::string> out;
    for (const auto& s : surfaces_) {
        if (s.plank) continue;
        int runFrom = -1, runRoom = 0;
        auto flush = [&](int to) {
            if (runFrom < 0) return;
            std::ostringstream o;
            o << "the surface at x " << runFrom << "-" << to << ", y " << s.y << " has " << runRoom
              << " px under the overhang above (flush or >= " << kHeadroom << ")";
            out.push_back(o.str());
            runFrom = -1;
        };
        // Neighbouring columns with the same low room share one message. The cell over a tile
        // surface is open and gaps are multiples of 32, so with kHeadroom at 64 only a gap of 32
        // is reported.
        for (int x = s.x0; x < s.x1; x += kCell) {
            const int room = roomOver(x, x + kCell, s.y);
            const bool low = room >= 0 && room < kHeadroom;
            if (runFrom >= 0 && (!low || room != runRoom)) flush(x);
            if (low && runFrom < 0) runFrom = x, runRoom = room;
        }
        flush(s.x1);
    }
    return out;
}

std::vector<std::string> ArenaGeometry::lowPlanks() const {
    std::vector<std::string> out;
    for (const auto& p : planks_) {
        // Widened to each body position that overlaps the plank by at least 1 px: a 32 px body on
        // a plank at x 100 can start at x 69.
        const int room = roomOver(p.x - jump_.width + 1, p.x + p.width + jump_.width - 1, p.y);
        if (room >= 0 && room < kHeadroom) {
            std::ostringstream o;
            o << "the plank at (" << p.x << ", " << p.y << ") has " << room << " px of headroom (>= " << kHeadroom
              << " over its width)";
            out.push_back(o.str());
        }
    }
    return out;
}

// Finds the highest surface strictly below `feet`, so callers pass y - 1 to include one at y
// itself and y to exclude it. On equal heights the earlier entry wins, which puts tiles before
// planks. Null when nothing lies below.
const Surface* ArenaGeometry::landing(int bx, int feet, int width, bool planks) const {
    const Surface* best = nullptr;
    for (const auto& s : surfaces_)
        if (s.y > feet && (planks || !s.plank) && overlapWrapped(bx, bx + width, s.x0, s.x1) && (!best || s.y < best->y))
            best = &s;
    return best;
}

// Positions come out in ascending order, which ways relies on for the two ends. They can be
// negative, as a body may overhang the left edge.
std::vector<int> ArenaGeometry::stands(const Surface& s) const {
    std::vector<int> out;
    for (int bx = s.x0 - jump_.width + 4; bx < s.x1; bx += 4)
        if (clear(bx, s.y - jump_.height, bx + jump_.width, s.y) && landing(bx, s.y - 1, jump_.width, true) == &s)
            out.push_back(bx);
    return out;
}

// Run speed times air time: sqrt(2h/g) up plus the same down, in pixels. At g = 800 px/s², a rise
// of 100 and a fall of 25 take 0.5 + 0.25 s. The clamp keeps a negative fall out of the root.
double ArenaGeometry::reach(int rise, int fall) const {
    const double g = jump_.gravity * kPixelsPerMetre;
    return kRunSpeed * kPixelsPerMetre * (std::sqrt(2 * rise / g) + std::sqrt(2 * std::max(fall, 0) / g));
}

// Returns the indices of surfaces one move away, without repeats. `stand` must not be empty, since
// its front and back are read at once.
std::vector<int> ArenaGeometry::ways(size_t from, const std::vector<int>& stand) const {
    std::set<int> out;
    const Surface& s = surfaces_[from];
    const int fw = jump_.width, fh = jump_.height, y = s.y;
    auto index = [this](const Surface* t) { return static_cast<int>(t - surfaces_.data()); };
    // walk off either end (no wall there) and fall
    for (auto [bx, step] : {std::pair{stand.front(), -4}, std::pair{stand.back(), 4}}) {
        int x = bx;
        bool walled = false;
        // Ends even on a surface spanning the whole screen, because landing looks just one screen
        // width to either side.
        while (landing(x, y - 1, fw, true) == &s) {
            if (!clear(x + step, y - fh, x + step + fw, y)) {
                walled = true;
                break;
            }
            x += step;
        }
        if (!walled)
            if (const Surface* to = landing(x, y - 1, fw, true)) out.insert(index(to));
    }
    if (s.plank)  // drop through
        for (int bx : stand)
            if (const Surface* to = landing(bx, y, fw, true)) out.insert(index(to));
    for (int bx : stand) {  // jump: up, along the peak's band, down
        // Each pixel of rise tests the 1 px strip above the head, so a ceiling cuts the jump short
        // while planks let it through.
        int rise = 0;
        while (rise < jump_.rise && clear(bx, y - fh - rise - 1, bx + fw, y - fh - rise)) ++rise;
        const int feet = y - rise;
        for (int step : {-4, 4}) {
            for (int x = bx + step; clear(x, feet - fh, x + fw, feet); x += step) {
                const Surface* to = landing(x, feet - 1, fw, true);
                // The allowed distance depends on the fall to whatever lies below this x, so it is
                // worked out anew at each step; with nothing below, 576 is the y fallen to.
                if (std::abs(x - bx) > reach(rise, (to ? to->y : 576) - feet)) break;
                if (to && to != &s) out.insert(index(to));
            }
        }
    }
    return {out.begin(), out.end()};
}

std::vector<std::string> ArenaGeometry::cutOff() const {
    const size_t n = surfaces_.size();
    std::vector<std::vector<int>> graph(n), back(n);
    std::vector<bool> standable(n);
    for (size_t i = 0; i < n; ++i) {
        const std::vector<int> stand = stands(surfaces_[i]);
        standable[i] = !stand.empty();
        if (standable[i]) graph[i] = ways(i, stand);
    }
    for (size_t i = 0; i < n; ++i)
        for (int j : graph[i]) back[static_cast<size_t>(j)].push_back(static_cast<int>(i));
    // Surfaces are marked when queued, so each enters the list once.
    auto spread = [&](const std::vector<std::vector<int>>& g) {
        std::vector<bool> seen(n);
        std::vector<size_t> todo{floor_};
        seen[floor_] = true;
        while (!todo.empty()) {
            const size_t k = todo.back();
            todo.pop_back();
            for (int j : g[k])
                if (!seen[static_cast<size_t>(j)]) seen[static_cast<size_t>(j)] = true, todo.push_back(static_cast<size_t>(j));
        }
        return seen;
    };
    // Searching the reversed edges from the floor finds every surface that leads to it, in one
    // pass. With floor -> A but no edge back, there[A] is true and home[A] false: no way back.
    const std::vector<bool> there = spread(graph), home = spread(back);
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i) {
        if (!standable[i] || (there[i] && home[i])) continue;
        std::ostringstream o;
        o << "the " << describe(surfaces_[i])
          << (there[i] ? " has no way back to the floor" : " cannot be reached from the floor") << " (jump rise "
          << jump_.rise << " px)";
        out.push_back(o.str());
    }
    return out;
}

std::vector<std::string> ArenaGeometry::floorStops() const {
    const int y = floor().y;
    std::vector<int> stops;
    for (int c = 0; c < cols_; ++c) {
        const int room = roomOver(kCell * c, kCell * c + kCell, y);
        // A column stops monsters if the floor has a hole there, or too little room above it. The
        // room test covers heights up to kHeadroom; the clear test adds to it for taller monsters.
        if (!solidAt(c, y / kCell) || !clear(kCell * c, y - monsterHeight_, kCell * c + kCell, y) ||
            (room >= 0 && room < kHeadroom))
            stops.push_back(kCell * c);
    }
    if (stops.empty()) return {};
    std::ostringstream o;
    o << "monsters walking the floor at y " << y << " are stopped at x";
    for (int x : stops) o << " " << x;
    return {o.str()};
}

// Null means not trapped: the monster reached the floor, fell past everything, or came to a ledge
// already examined. `seen` is shared down the recursion, which ends cycles between ledges.
const Surface* ArenaGeometry::trap(const Surface* s, std::vector<const Surface*>& seen) const {
    if (!s || s == &floor() || std::find(seen.begin(), seen.end(), s) != seen.end()) return nullptr;
    seen.push_back(s);
    std::vector<const Surface*> exits;
    // An end counts as an exit when a cell-wide body fits just beyond it; otherwise a wall turns
    // the monster round. With both ends walled, this ledge is the trap.
    for (int bx : {s->x1, s->x0 - kCell})
        if (clear(bx, s->y - monsterHeight_, bx + kCell, s->y)) exits.push_back(landing(bx, s->y - 1, kCell, false));
    if (exits.empty()) return s;
    // One exit leading to a trap is enough, even if the other reaches the floor.
    for (const Surface* e : exits)
        if (const Surface* t = trap(e, seen)) return t;
    return nullptr;
}

std::vector<std::string> ArenaGeometry::monsterTraps(int from, int to) const {
    for (int x = from; x <= to; x += 4) {
        std::vector<const Surface*> seen;
        // Past x 816 a 32 px body crosses the right edge, so 820 is tried as -12; the message
        // keeps the x asked for.
        const int at = x > kScreenWidth - 16 ? x - kScreenWidth : x;
        if (const Surface* t = trap(landing(at, -100, kCell, false), seen)) {
            std::ostringstream o;
            o << "a monster dropped at x " << x << " paces on the " << describe(*t) << " for good";
            return {o.str()};
        }
    }
    return {};
}

}  // namespace tarvex::datacheck
