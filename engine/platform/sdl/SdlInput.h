#pragma once
// From SDL's devices to the game's input numbering: keyboard keys to the game's
// key codes, and game controllers to the classic pad layout. Both translations
// live here, each in one table.
//
// Pads are numbered 0 and 1 in the order they were connected; a third pad waits
// and takes the first number that becomes free. When a pad goes away, every
// button it held is released.

#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace tarvex {

// The game's key code for a key, or -1 for keys the game has no code for.
int gameKeyCode(SDL_Keycode sym, SDL_Scancode scancode);
// The SDL key that gives `gameCode` (the inverse of gameKeyCode), or SDLK_UNKNOWN.
SDL_Keycode sdlKeyFor(int gameCode);

// The classic button number of a controller button, or -1.
int classicPadButton(SDL_GameControllerButton button);

// Classic button numbers.
namespace pad {
constexpr int Back = 0, LeftStick = 1, RightStick = 2, Start = 3, Up = 4, Right = 5, Down = 6, Left = 7,
              LeftTrigger = 8, RightTrigger = 9, LeftShoulder = 10, RightShoulder = 11, Top = 12, RightFace = 13,
              Bottom = 14, LeftFace = 15, Guide = 16, Count = 17;
}

class PadSet {
public:
    static constexpr int kSlots = 2;
    ~PadSet();

    // Handles controller events (added, removed, buttons, axes); false for other events.
    bool handle(const SDL_Event& event);
    // Closes every pad, releasing what they held.
    void closeAll();
    // The pad number of a joystick instance, or -1.
    int slotOf(SDL_JoystickID instance) const;
    int connected() const { return static_cast<int>(pads_.size()); }

private:
    // A button can be held by the button itself and by the left stick or a
    // trigger axis; it is down while either holds it.
    enum Source : std::uint8_t { FromButton = 1, FromAxis = 2 };
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
        int slot = -1;  // -1: waiting for a free number
        std::array<std::uint8_t, pad::Count> held{};
    };

    void open(int deviceIndex);
    void remove(SDL_JoystickID instance);
    void set(Pad& p, int button, Source source, bool on);
    void axis(Pad& p, SDL_GameControllerAxis axis, int value);
    void releaseAll(Pad& p);
    Pad* find(SDL_JoystickID instance);

    std::vector<Pad> pads_;  // in connection order
};

}  // namespace tarvex
