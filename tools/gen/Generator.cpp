/*
 * Turns the parsed game data into picture, font and sound files on several threads, then writes
 * the list of them. `generate` reads the data, makes a job from an output path and the function
 * that fills it, and lets the threads take jobs by a shared counter. Stale files are deleted and
 * the manifest is replaced only after every job has succeeded, so a failed job leaves the old list
 * in place. The jobs refer to the parsed data instead of copying it, so that data must outlive the
 * threads.
 */
#include "Generator.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "Art.h"
#include "BitmapFont.h"
#include "Resources.h"
#include "Sound.h"
#include "Text.h"

namespace fs = std::filesystem;

namespace tarvex::gen {

namespace {

// An empty canvas still gives a file: the surface is at least 1 x 1 and, as the copy loops then do
// nothing, stays transparent.
void savePng(const Canvas& c, const fs::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, c.width()), std::max(1, c.height()), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(std::string("cannot create a surface: ") + SDL_GetError());
    SDL_LockSurface(s);
    for (int y = 0; y < c.height(); ++y) {
        // Rows are stepped by the surface's pitch, which may be larger than 4 * width. RGBA32
        // means the bytes lie in the order r, g, b, a on every processor.
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < c.width(); ++x) {
            const Color p = c.get(x, y);
            row[4 * x] = p.r;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.b;
            row[4 * x + 3] = p.a;
        }
    }
    SDL_UnlockSurface(s);
    const int rc = IMG_SavePNG(s, path.string().c_str());
    // Freed before the result is tested, so that the throw below does not leak the surface.
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
}

// Also used for sound data, hence binary mode: no byte may be translated on the way. A file that
// could not be opened is noticed at the test after the write.
void saveText(const std::string& bytes, const fs::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Animations in the order of their ids (numbers by value, then other names).
std::vector<const AnimationDef*> animationsInOrder(const SpriteDef& s) {
    // The pointers lead into `s`, which must stay alive and unchanged while the list is used.
    std::vector<const AnimationDef*> v;
    for (const auto& a : s.animations) v.push_back(&a);
    std::stable_sort(v.begin(), v.end(), [](const AnimationDef* a, const AnimationDef* b) {
        // -1 marks an id that is not a number, as animNumber never returns a negative value for
        // digits. So "2" comes before "10", and both come before "a".
        const int na = animNumber(a->id, -1), nb = animNumber(b->id, -1);
        if (na >= 0 && nb >= 0) return na < nb;
        if ((na >= 0) != (nb >= 0)) return na >= 0;
        return a->id < b->id;
    });
    return v;
}

// Draws the frames of one animation side by side: three frames of width 32 give a strip of 96 with
// frames at x = 0, 32 and 64. `index` and `count` refer to the order of animationsInOrder, because
// drawers fall back on that position when a name is not a number.
Canvas spriteStrip(const SpriteDef& sprite, const AnimationDef& a, int index, int count, const LevelMaps& levels) {
    // The look is asked for with the id less one, while drawSpriteFrame below gets the id itself.
    const SpriteLook& look = spriteLook(sprite.id - 1);
    const LevelMap* level = nullptr;
    if (look.art == Art::LevelPicture) {
        // A level that is not in the map leaves the pointer null, and the frame is then drawn
        // blank.
        const auto it = levels.byLevel.find(levelShown(a, index));
        if (it != levels.byLevel.end()) level = &it->second;
    }
    Canvas strip(a.width * a.frameCount, a.height);
    for (int f = 0; f < a.frameCount; ++f) {
        FrameRequest req;
        req.animId = a.id;
        req.animName = a.name;
        req.animIndex = index;
        req.animCount = count;
        req.frame = f;
        req.frames = a.frameCount;
        req.width = a.width;
        req.height = a.height;
        req.level = level;
        Canvas frame = drawSpriteFrame(look, sprite.id, req);
        // Each frame must fill exactly its own slot, so a picture of another size is fitted first.
        strip.blit(frame.width() == a.width && frame.height() == a.height ? frame : fitTo(frame, a.width, a.height),
                   f * a.width, 0);
    }
    return strip;
}

struct SheetCell {
    std::string label;
    Canvas strip;
};

// Lays labelled pictures out in rows on a checker that shows their transparent parts.
Canvas layoutSheet(const std::vector<SheetCell>& cells, int sheetW) {
    TextStyle label;
    label.face = Face::Regular;
    label.size = 10;
    label.fill = pal::bone;
    int x = 8, y = 8, rowH = 0;
    // Two passes: the first only finds the position of every cell, because the sheet's height is
    // known only when the last row is complete.
    std::vector<std::pair<int, int>> at;
    for (const auto& c : cells) {
        // The 18 extra pixels are 14 for the label above the strip and 4 below it. The minimum
        // width of 90 leaves room for labels over narrow strips.
        const int w = std::max(c.strip.width(), 90) + 12, h = c.strip.height() + 18;
        // A first cell wider than the sheet does not leave an empty row above it, since rowH is
        // still 0 then.
        if (x + w > sheetW) {
            x = 8;
            y += rowH;
            rowH = 0;
        }
        at.emplace_back(x, y);
        x += w;
        rowH = std::max(rowH, h);
    }
    Canvas sheet(sheetW, y + rowH + 8, rgb(0x3a3f58));
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto [cx, cy] = at[i];
        sheet.blit(renderText(cells[i].label, label), cx, cy);
        for (int yy = 0; yy < cells[i].strip.height(); ++yy)
            for (int xx = 0; xx < cells[i].strip.width(); ++xx)
                sheet.set(cx + xx, cy + 14 + yy, ((xx / 8 + yy / 8) % 2) ? rgb(0x50566e) : rgb(0x464b62));
        sheet.blit(cells[i].strip, cx, cy + 14);
    }
    return sheet;
}

// Pictures of every sprite strip (at `path`) and of the backgrounds at half size
// and tilesets (beside it, "-scenery"), labelled, for a person to look at.
void writeSheets(const ResourceSet& set, const LevelMaps& levels, const fs::path& path, int scale) {
    std::vector<SheetCell> sprites, scenery;
    for (const auto& [id, sprite] : set.sprites) {
        const auto anims = animationsInOrder(sprite);
        for (size_t i = 0; i < anims.size(); ++i) {
            Canvas strip = spriteStrip(sprite, *anims[i], static_cast<int>(i), static_cast<int>(anims.size()), levels);
            // With scale 0, a strip of 120 x 24 is doubled, while one of 121 x 24 keeps its size.
            const int k = scale > 0 ? scale : (strip.height() <= 24 && strip.width() <= 120) ? 2 : 1;
            sprites.push_back({std::to_string(id) + "-" + anims[i]->id + " " + anims[i]->name,
                               k == 1 ? strip : strip.scaled(strip.width() * k, strip.height() * k)});
        }
    }
    for (const auto& [id, b] : set.backgrounds)
        scenery.push_back({"background-" + std::to_string(id) + " " + b.name,
                           drawBackground(backgroundLook(id), b.width, b.height, 0, b.frames)
                               .scaled(std::max(1, b.width / 2), std::max(1, b.height / 2))});
    for (const auto& [id, t] : set.tilesets) {
        Canvas strip = drawTileset(tilesetLook(id), t.tileWidth, t.tileHeight, t.tileCount, t.solid);
        scenery.push_back({"tileset-" + std::to_string(id), strip.scaled(strip.width() * 3, strip.height() * 3)});
    }
    savePng(layoutSheet(sprites, scale > 2 ? 2400 : 1600), path);
    fs::path other = path;
    // For a path ending in "sheet.png" the second file is "sheet-scenery.png" in the same folder.
    other.replace_filename(path.stem().string() + "-scenery" + path.extension().string());
    savePng(layoutSheet(scenery, 1300), other);
}

// Decides which files the clean-up in `generate` may delete, so it asks for both a known prefix
// and a matching ending. "sprite-3-1.png" and "sound-4.wav" pass; "sprite-notes.txt" and
// "sound-4.png" do not.
bool ours(const std::string& name) {
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    auto ends = [&](const char* s) {
        const std::string t(s);
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return ((starts("sprite-") || starts("background-") || starts("tileset-") || starts("font-")) &&
            (ends(".png") || ends(".fnt"))) ||
           (starts("sound-") && ends(".wav"));
}

}  // namespace

Result generate(const Options& opt) {
    Result result;
    try {
        // Root and the default asset folder are made absolute, so the manifest's relative paths
        // can be worked out from them later.
        const fs::path root = fs::absolute(opt.root.empty() ? fs::path(".") : fs::path(opt.root));
        const fs::path assets = opt.assets.empty() ? root / "assets" : fs::absolute(opt.assets);
        const fs::path manifest = opt.manifest.empty() ? root / "manifest" : fs::path(opt.manifest);
        if (!fs::exists(opt.resources)) {
            // `skipped` makes ok() true in spite of the message. A manifest that is already there
            // is left as it is.
            result.skipped = true;
            result.message = opt.resources + " does not exist yet: no assets generated";
            // An empty list: there are no assets, and the build step is done.
            if (!fs::exists(manifest)) {
                if (manifest.has_parent_path()) fs::create_directories(manifest.parent_path());
                saveText("", manifest);
            }
            return result;
        }
        const ResourceSet set = readResources(opt.resources);
        // The level previews draw the levels' scenes from the game data beside resources.xml.
        const LevelMaps levels = readLevelMaps(fs::path(opt.resources).parent_path().string(), set);
        result.inputs.push_back(opt.resources);
        // Existence is tested first because `equivalent` can throw for a missing file. It also
        // catches resources.xml under another spelling, which would otherwise be listed twice.
        for (const auto& f : levels.files)
            if (fs::exists(f) && !fs::equivalent(f, opt.resources)) result.inputs.push_back(f);
        const fs::path graphics = assets / "graphics" / "1x";
        fs::create_directories(graphics);
        // The font folder is set before initText, and both come before the threads start, since
        // many jobs draw text.
        if (!opt.fontDir.empty()) setFontDirectory(opt.fontDir);
        initText();
        IMG_Init(IMG_INIT_PNG);

        std::vector<std::pair<fs::path, std::function<void(const fs::path&)>>> jobs;
        auto job = [&](fs::path p, std::function<void(const fs::path&)> fn) { jobs.emplace_back(std::move(p), std::move(fn)); };

        // Largest first, so the threads finish together.
        for (const auto& [id, b] : set.backgrounds)
            for (int f = 0; f < b.frames; ++f)
                job(graphics / ("background-" + std::to_string(id) + "-" + std::to_string(f) + ".png"),
                    [&b = b, f](const fs::path& p) {
                        savePng(drawBackground(backgroundLook(b.id), b.width, b.height, f, b.frames), p);
                    });
        for (const auto& [id, s] : set.sounds) {
            // Returns while the jobs are only being collected, so no asset has been written yet.
            if (s.type != "wav") {
                result.message = "sound " + std::to_string(id) + " asks for type \"" + s.type +
                                 "\"; the generator writes only wav";
                return result;
            }
            // Folders are made here on one thread, so the jobs can simply open their files.
            fs::create_directories(assets / s.folder);
            job(assets / s.folder / ("sound-" + std::to_string(id) + ".wav"),
                [id = id](const fs::path& p) { saveText(wavBytes(synthesize(soundLook(id))), p); });
        }
        for (const auto& [id, sprite] : set.sprites) {
            const auto anims = animationsInOrder(sprite);
            for (size_t i = 0; i < anims.size(); ++i)
                job(graphics / ("sprite-" + std::to_string(id) + "-" + anims[i]->id + ".png"),
                    [&sprite = sprite, &levels, a = anims[i], i, n = anims.size()](const fs::path& p) {
                        savePng(spriteStrip(sprite, *a, static_cast<int>(i), static_cast<int>(n), levels), p);
                    });
        }
        for (const auto& [id, t] : set.tilesets)
            job(graphics / ("tileset-" + std::to_string(id) + ".png"), [&t = t](const fs::path& p) {
                savePng(drawTileset(tilesetLook(t.id), t.tileWidth, t.tileHeight, t.tileCount, t.solid), p);
            });
        for (const auto& [id, f] : set.fonts) {
            const std::string base = "font-" + std::to_string(id);
            // One job writes two files, the description and its page; the job's path names only
            // the first. The clean-up below has to add the page itself.
            job(graphics / (base + ".fnt"), [&f = f, base, graphics](const fs::path& p) {
                const std::string face = f.name.empty() ? base : f.name;
                BitmapFont font = makeBitmapFont(fontLook(f.id), face, base + ".png");
                saveText(font.description, p);
                savePng(font.page, graphics / (base + ".png"));
            });
        }

        std::mutex errMutex;
        std::string firstError;
        std::atomic<size_t> next{0};
        auto worker = [&] {
            // The atomic counter gives each index to one thread only; a thread stops when its
            // index is past the end.
            for (size_t i; (i = next++) < jobs.size();) {
                try {
                    jobs[i].second(jobs[i].first);
                } catch (const std::exception& e) {
                    // An exception leaving a thread would end the program, so it is kept as text.
                    // The other jobs still run, and with several failures the first to get the
                    // lock is reported.
                    std::lock_guard lock(errMutex);
                    if (firstError.empty()) firstError = jobs[i].first.filename().string() + ": " + e.what();
                }
            }
        };
        const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
        // hardware_concurrency may return 0, hence the minimum of 1 above. The calling thread
        // works too, so 8 means 7 new threads.
        const int n = std::clamp(opt.threads > 0 ? opt.threads : static_cast<int>(hw), 1, 16);
        std::vector<std::thread> pool;
        for (int i = 1; i < n; ++i) pool.emplace_back(worker);
        worker();
        for (auto& t : pool) t.join();
        if (!firstError.empty()) {
            result.message = firstError;
            return result;
        }

        // Every file written, fonts with their pages.
        std::set<fs::path> written;
        for (const auto& [p, fn] : jobs) {
            written.insert(p);
            if (p.extension() == ".fnt") written.insert(fs::path(p).replace_extension(".png"));
        }
        // Files of ours left from an older resources.xml would be listed nowhere and
        // loaded by nothing; remove them so the folders match the manifest.
        std::set<fs::path> dirs{graphics};
        for (const auto& [id, s] : set.sounds) dirs.insert(assets / s.folder);
        // Only the folders themselves are scanned, not their subfolders. The lookup in `written`
        // compares path text, which works because both sides are built from the same folder path.
        for (const auto& d : dirs)
            for (const auto& e : fs::directory_iterator(d))
                if (e.is_regular_file() && ours(e.path().filename().string()) && !written.count(e.path()))
                    fs::remove(e.path());

        for (const auto& p : written) result.files.push_back(fs::relative(p, root).generic_string());
        // The set orders paths part by part, which can differ from the plain text order wanted
        // here.
        std::sort(result.files.begin(), result.files.end());
        std::string list;
        for (const auto& f : result.files) list += f + "\n";
        // Written beside the manifest and then renamed over it, so a failed write does not leave a
        // half-written list.
        const fs::path tmp = fs::path(manifest).concat(".tmp");
        if (manifest.has_parent_path()) fs::create_directories(manifest.parent_path());
        saveText(list, tmp);
        fs::rename(tmp, manifest);

        // Runs last: if a sheet fails, the assets and manifest are already in place, though the
        // message still reports the error.
        if (!opt.sheet.empty()) writeSheets(set, levels, opt.sheet, opt.sheetScale);
    } catch (const std::exception& e) {
        result.message = e.what();
    }
    return result;
}

}  // namespace tarvex::gen
