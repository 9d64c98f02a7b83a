// The operating-system edge: web addresses, picture files and the audio device.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <SDL_mixer.h>

#include "Fixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/support/LogCapture.h"

namespace tarvex::testing {
namespace {

using testsupport::LogCapture;
using testsupport::readText;

// Each address is tried twice, through isSafeWebAddress and through Engine::openURL, so the check
// and the engine's use of it cannot drift apart.
TEST(WebAddressTest, OnlyPlainWebAddressesReachTheBrowser) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/share?url=https%3A%2F%2Fexample.org&text=Find%20the%20fun%3A", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/\nrm -rf ~", false},
        {"https://example.org/ page", false},
        {"ftp://example.org/", false},
        {"https://", false},
        {"https://user@example.org/", false},
        {"", false},
    };
    auto data = smallGame();
    std::vector<std::string> opened;
    EngineDevices devices;
    // The callback takes the place of a browser. It holds `opened` by reference, so `opened` is
    // declared before the engine and outlives it.
    devices.openUrl = [&](const std::string& url) { opened.push_back(url); };
    Engine engine(*data, devices);
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isSafeWebAddress(c.url), c.opens);
        // Emptied for each address, so the count below is 0 or 1 for this address alone.
        opened.clear();
        engine.openURL(c.url);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
}

TEST(WebAddressTest, TheBrowserIsStartedWithTheAddressAsOneArgumentAndNoShell) {
    TempWorkDir folder;
    // A stand-in for xdg-open that writes down what it was given.
    const auto bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    const auto out = folder.path() / "args.txt";
    // The script records its argument count and first argument in a .part file, then renames it.
    // The wait below looks only for the final name, so it cannot read a half-written file.
    writeText(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + out.string() + ".part\"\nmv \"" +
                                    out.string() + ".part\" \"" + out.string() + "\"\n");
    // Without the execute bit the search through PATH would pass this file over.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    std::string savedPath = oldPath ? oldPath : "";
    // The folder goes in front so that this xdg-open is found first; the old entries stay because
    // the script still needs mv.
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

    SdlPlatform platform(SdlPlatform::Options{true, false});
    // A shell would split this at ; and & and run $(...), leaving the files pwned and pwned2 in
    // the work folder. ${IFS} takes the place of a space, which the address check refuses.
    const std::string url = "https://example.org/a;touch${IFS}pwned&x=$(touch${IFS}pwned2)";
    platform.openWebPage(url);
    platform.openWebPage("file:///etc/passwd");  // refused here too
    // The script runs in a process of its own, so its file is polled for, at most 200 times 10 ms,
    // or about two seconds. If it never comes, the comparison below fails.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // PATH belongs to the whole process, so it is put back before any check can fail.
    setenv("PATH", savedPath.c_str(), 1);

    EXPECT_EQ(readText(out), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned2"));
}

TEST(PictureFileTest, MissingAndBrokenFilesGiveNothingAndOneLine) {
    TempWorkDir folder;
    // The eight signature bytes of a PNG followed by plain text: it looks like a picture at first,
    // but has no header to take a size from.
    writeText("broken.png", "\x89PNG\r\n\x1a\nnot really a picture");
    writePng("good.png", 3, 2, [](int, int) { return kRed; });
    SdlPlatform platform(SdlPlatform::Options{true, false});
    ImageLoader* loader = platform.images();
    LogCapture log;

    EXPECT_EQ(loader->loadImage("assets/graphics/1x/sprite-9-0.png"), nullptr);
    EXPECT_EQ(loader->loadImage("assets/graphics/1x/sprite-9-0.png"), nullptr);
    EXPECT_EQ(loader->loadImage("broken.png"), nullptr);
    // Three failed loads but two lines: the second try at the same missing path adds none. ASSERT,
    // because the lines are indexed next.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "Missing asset: assets/graphics/1x/sprite-9-0.png");
    EXPECT_NE(log.lines()[1].find("broken.png"), std::string::npos);

    auto good = loader->loadImage("good.png");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->width, 3);
    EXPECT_EQ(good->height, 2);

    // A file whose header is sound but whose pixels are cut short: known by its
    // size at once, decoded on a worker, and found unreadable when drawn. Each of
    // them leaves SDL's error text on its worker, which must not outlive it.
    std::ifstream in("good.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int i = 0; i < 12; ++i) {
        const std::string name = "cut-" + std::to_string(i) + ".png";
        // The signature (8 bytes) and header chunk (25) end at byte 33, so 40 bytes give the size
        // and only the start of the next chunk.
        writeText(name, bytes.substr(0, 40));
        auto cut = loader->loadImage(name);
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->width, 3);
        // Asking readable() has to settle the worker's result: the log is counted straight
        // afterwards.
        EXPECT_FALSE(sdlImageOf(*cut)->readable());
        // Two lines from above plus one for each cut file: 3 at i = 0, 14 at i = 11.
        ASSERT_EQ(log.lines().size(), 3u + i);
        EXPECT_NE(log.lines().back().find("Unreadable picture " + name), std::string::npos) << log.lines().back();
    }
}

// A picture's pixels are held decoded only until its texture is made, a picture of
// a megabyte of pixels or more not before it is needed, and neither is read from
// its file again: a tint, another renderer and a copy decode the file's bytes.
TEST(PictureFileTest, PicturesAreHeldDecodedOnceAndNeverReadFromTheirFilesAgain) {
    TempWorkDir folder;
    writePng("small.png", 4, 2, [](int x, int) { return x < 2 ? kRed : kGreen; });
    // 600 x 600 pixels of 4 bytes are 1,440,000 bytes, over the megabyte; the small picture has
    // 32.
    writePng("big.png", 600, 600, [](int x, int) { return x < 300 ? kBlue : kYellow; });
    SdlPlatform platform(SdlPlatform::Options{true, false});
    ASSERT_TRUE(platform.createWindow(WindowRequest{}));
    ImageLoader* loader = platform.images();
    auto small = loader->loadImage("small.png");
    auto big = loader->loadImage("big.png");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    SdlImage& s = *sdlImageOf(*small);
    SdlImage& b = *sdlImageOf(*big);
    EXPECT_EQ(s.fileBytesHeld(), std::filesystem::file_size("small.png"));
    EXPECT_EQ(b.fileBytesHeld(), std::filesystem::file_size("big.png"));
    EXPECT_EQ(s.pixelBytesHeld(), 4u * 2 * 4);  // decoded at once
    EXPECT_EQ(b.pixelBytesHeld(), 0u);           // when first needed
    // With the files gone, everything below can only come from the bytes held in memory.
    std::filesystem::remove("small.png");
    std::filesystem::remove("big.png");

    SceneRenderer& scene = *platform.sceneRenderer();
    ASSERT_NE(scene.textureOf(small.get()), nullptr);
    ASSERT_NE(scene.textureOf(big.get()), nullptr);
    EXPECT_EQ(s.pixelBytesHeld(), 0u);
    EXPECT_EQ(b.pixelBytesHeld(), 0u);
    EXPECT_TRUE(b.opaque());

    // The decoded pixels were dropped when the plain texture was made, so the tinted one has to
    // decode again.
    const TintFilter grey{0x999999, 1.0};
    EXPECT_NE(scene.textureOf(small.get(), &grey), nullptr);
    SDL_Surface* into = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* other = SDL_CreateSoftwareRenderer(into);
    {
        // The inner block ends this scene renderer before the SDL renderer it draws with is
        // destroyed; the surface under both goes last.
        SceneRenderer second(other, 8, 8);
        SDL_Texture* t = second.textureOf(big.get());
        ASSERT_NE(t, nullptr);
        // Eight columns across the colour change at x = 300: 296-299 are blue and land on 0-3,
        // 300-303 are yellow and land on 4-7.
        SDL_Rect from{296, 0, 8, 8};
        SDL_RenderCopy(other, t, &from, nullptr);
        SDL_RenderPresent(other);
        auto* px = static_cast<std::uint32_t*>(into->pixels);
        EXPECT_EQ(px[0] | 0xFF000000u, kBlue);
        EXPECT_EQ(px[7] | 0xFF000000u, kYellow);
    }
    SDL_DestroyRenderer(other);
    SDL_FreeSurface(into);

    // The copy belongs to the caller, who frees it. Making it leaves no decoded pixels behind in
    // the picture, as the counts below show.
    SDL_Surface* copy = s.copyPixels();
    ASSERT_NE(copy, nullptr);
    auto* px = static_cast<std::uint32_t*>(copy->pixels);
    EXPECT_EQ(px[1], kRed);
    EXPECT_EQ(px[2], kGreen);
    SDL_FreeSurface(copy);
    EXPECT_EQ(s.pixelBytesHeld(), 0u);
    EXPECT_EQ(b.pixelBytesHeld(), 0u);
}

TEST(PictureFileTest, ABigPictureFoundBrokenWhenFirstNeededIsLoggedOnceAndDrawsNothing) {
    TempWorkDir folder;
    // The colour changes along each row and shifts from row to row, so the file does not shrink to
    // a few bytes; the cut at 200 must fall inside the pixel data.
    writePng("whole.png", 600, 600, [](int x, int y) { return (x * 7 + y * 13) % 5 ? kBlue : kYellow; });
    writeText("cut.png", readText("whole.png").substr(0, 200));
    SdlPlatform platform(SdlPlatform::Options{true, false});
    ASSERT_TRUE(platform.createWindow(WindowRequest{}));
    LogCapture log;
    auto cut = platform.images()->loadImage("cut.png");
    ASSERT_NE(cut, nullptr);  // its size is known from its header
    EXPECT_EQ(cut->width, 600);
    EXPECT_TRUE(log.lines().empty());
    // Drawing is what first needs the pixels, so the failure shows here and not at loading. The
    // second call must give null again without a second line.
    EXPECT_EQ(platform.sceneRenderer()->textureOf(cut.get()), nullptr);
    EXPECT_EQ(platform.sceneRenderer()->textureOf(cut.get()), nullptr);
    EXPECT_FALSE(sdlImageOf(*cut)->readable());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Unreadable picture cut.png"), std::string::npos) << log.lines()[0];
}

// Sound through the (dummy) audio device ------------------------------------------------------------

void writeWav(const std::filesystem::path& file, int milliseconds) {
    // Whole samples, rounded down: 30 ms gives 661, 3000 ms gives 66150.
    const int rate = 22050, samples = rate * milliseconds / 1000;
    std::vector<char> bytes;
    // WAV numbers are stored low byte first; shifting gives that order on any machine.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>(v >> (8 * i))); };
    auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of headers plus 2 per sample, 1358
    // for 661 samples.
    tag("RIFF"); u32(36 + samples * 2); tag("WAVE");
    // Uncompressed samples, one channel, 16 bits: 2 bytes a sample and rate * 2 bytes a second.
    tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    tag("data"); u32(samples * 2);
    // A sawtooth from 0 to 9800 every 50 samples, about 441 Hz.
    for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 200));
    writeText(file, std::string(bytes.begin(), bytes.end()));
}

TEST(SoundTest, ChannelsPlayReplaceLoopAndReportTheirEnd) {
    TempWorkDir folder;
    writeWav("assets/sfx/sound-1.wav", 30);
    writeWav("assets/sfx/sound-2.wav", 3000);
    auto data = smallGame();
    data->def.sounds[1] = SoundDef{1, "Short", "sfx", "wav"};
    data->def.sounds[2] = SoundDef{2, "Long", "sfx", "wav"};
    // No file is written for this one; playing it gives the single log line checked at the end.
    data->def.sounds[3] = SoundDef{3, "Absent", "sfx", "ogg"};
    SdlPlatform platform(SdlPlatform::Options{true, true});
    ASSERT_TRUE(platform.createWindow(WindowRequest{}));
    if (!platform.sdlAudio().isOpen()) GTEST_SKIP() << "no audio device here";
    EngineDevices devices;
    devices.audio = platform.audio();
    Engine engine(*data, devices);
    LogCapture log;

    engine.setChannelVolume(0.5, 4);
    // SDL_mixer's full volume is 128, so half is 64; -1 asks without changing it.
    EXPECT_EQ(Mix_Volume(4, -1), 64);
    engine.playSound(engine.sound(2), 4, false);
    engine.playSound(engine.sound(2), 4, false);  // replaces: the first one's end is not the channel's end
    // The 30 ms sound would end several times over before channel 9 is checked, so only looping
    // keeps it playing.
    engine.playSound(engine.sound(1), 9, true);
    engine.playSound(engine.sound(1), 3, false);
    engine.playSound(engine.sound(3), 5, false);
    EXPECT_EQ(Mix_Volume(4, -1), 64);  // the channel's volume holds for the new sound
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The engine's playing flag is read only after the events are pumped, since the end of a
        // sound reaches it that way.
        platform.pumpEvents();
        ended = !engine.channels()[3].playing;
    }
    EXPECT_TRUE(ended);
    // Time for a late end report from the sound replaced on channel 4 to arrive. The waits total
    // little over a second, well within the 3-second sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    platform.pumpEvents();
    EXPECT_TRUE(engine.channels()[4].playing);
    EXPECT_TRUE(engine.channels()[9].playing);  // loops until stopped
    EXPECT_EQ(Mix_Playing(9), 1);
    EXPECT_EQ(Mix_Playing(4), 1);
    engine.stopAllSounds();
    EXPECT_EQ(Mix_Playing(-1), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Missing asset: assets/sfx/sound-3.ogg");
}

// A device that does not open (the disk driver writing into a folder that is not
// there) leaves the game silent with one message; SDL's audio is left up, since
// shutting it down costs a long wait with some of SDL's back ends.
TEST(SoundTest, ADeviceThatDoesNotOpenLeavesTheGameSilentAndSdlAudioUp) {
    // Checked before the environment is touched, so stopping here leaves nothing to put back.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied, because setenv may invalidate the text getenv returned; `was` itself is later only
    // compared with null.
    const std::string driver = was ? was : "";
    setenv("SDL_DISKAUDIOFILE", "/no-such-folder/sound.raw", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    LogCapture log;
    {
        SdlAudio audio;
        EXPECT_FALSE(audio.open());
        EXPECT_FALSE(audio.isOpen());
        EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
        audio.play(SoundDef{1, "Any", "sfx", "wav"}, 0, false, 1);  // nothing happens
        EXPECT_FALSE(audio.open());  // a second try asks again and says so again
        audio.close();
        EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
    }
    // The inner block has ended, so this covers the destructor as well as close().
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
    while (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // for the tests after this one
    if (was) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    // One line for each of the two open() calls; play() on the closed device adds none.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("No audio device"), std::string::npos) << log.lines()[0];
}

}  // namespace
}  // namespace tarvex::testing
