#pragma once
// Desktop input as the game expects it from a phone: the left mouse button is
// touch 0, SDL's fingers are touches 1 to 9, Escape and Backspace are the back
// key, and losing focus or being minimised is going to the background.
#include <SDL.h>

#include <array>
#include <optional>

#include "../../Types.h"
#include "SdlPlatform.h"

namespace engine::sdl {

// Gives each finger the lowest free touch id in 1..9; a tenth finger is ignored.
class FingerSlots {
public:
    static constexpr int kSlots = 9;
    std::optional<int> press(SDL_TouchID device, SDL_FingerID finger, Vec2 at);
    std::optional<int> move(SDL_TouchID device, SDL_FingerID finger, Vec2 to);
    std::optional<int> release(SDL_TouchID device, SDL_FingerID finger);
    // Every finger down, with its touch id and last position; all are released.
    template <class F>
    void releaseAll(F&& each) {
        for (int i = 0; i < kSlots; ++i)
            if (slots_[static_cast<std::size_t>(i)]) {
                each(i + 1, slots_[static_cast<std::size_t>(i)]->at);
                slots_[static_cast<std::size_t>(i)].reset();
            }
    }

private:
    struct Held {
        SDL_TouchID device;
        SDL_FingerID finger;
        Vec2 at;
    };
    std::optional<int> find(SDL_TouchID device, SDL_FingerID finger) const;
    std::array<std::optional<Held>, kSlots> slots_;
};

class InputTranslator {
public:
    enum class Request { None, Quit, ToggleFullscreen, Screenshot, Resized };
    explicit InputTranslator(WindowCallbacks callbacks) : callbacks_(std::move(callbacks)) {}

    // Dispatches touches and the back key; `windowSize` is in window coordinates.
    Request handle(const SDL_Event& event, Size windowSize);
    bool isInBackground() const { return background_; }

private:
    Request handleWindowEvent(const SDL_WindowEvent& event);
    Request handleKey(const SDL_KeyboardEvent& key);
    void handleMouseButton(const SDL_MouseButtonEvent& button, Size windowSize);
    void handleMouseMotion(const SDL_MouseMotionEvent& motion, Size windowSize);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    Vec2 windowToDesign(int x, int y, Size windowSize) const;
    Vec2 normalisedToDesign(float x, float y) const;
    void enterBackground();
    void enterForeground();
    // Touches held when the app leaves would otherwise never end.
    void cancelHeldTouches();

    WindowCallbacks callbacks_;
    FingerSlots fingers_;
    bool mouseDown_ = false;
    Vec2 mouseAt_;
    bool background_ = false;
};

}  // namespace engine::sdl
