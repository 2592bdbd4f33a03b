/*
 * Turns SDL events into touches in design points, back-key presses and requests that the caller
 * has to carry out. The mouse is touch 0 and fingers take ids from 1 upwards out of FingerSlots,
 * so the two can be held together without a clash. Moves and ends are sent only for a touch
 * recorded as held, which keeps each sequence in order. Entering the background cancels what is
 * held at its last position, and new presses are ignored until the foreground returns.
 */
#include "SdlInput.h"

#include "../../Director.h"
#include "../../Touch.h"

namespace engine::sdl {

namespace {
constexpr int kMouseTouchId = 0;
}

// ---- FingerSlots -----------------------------------------------------------------

std::optional<int> FingerSlots::find(SDL_TouchID device, SDL_FingerID finger) const {
    // Ids are the slot index plus one, which leaves 0 to the mouse.
    for (int i = 0; i < kSlots; ++i) {
        const auto& slot = slots_[static_cast<std::size_t>(i)];
        if (slot && slot->device == device && slot->finger == finger) return i + 1;
    }
    return std::nullopt;
}

// Takes the lowest free slot, so ids are reused: with fingers on 1 and 2, lifting the first gives
// the next finger id 1. When all slots are taken the finger gets none, and its later motion and
// release find nothing either.
std::optional<int> FingerSlots::press(SDL_TouchID device, SDL_FingerID finger, Vec2 at) {
    if (find(device, finger)) return std::nullopt;  // a repeated press is not a new touch
    for (int i = 0; i < kSlots; ++i) {
        auto& slot = slots_[static_cast<std::size_t>(i)];
        if (!slot) {
            slot = Held{device, finger, at};
            return i + 1;
        }
    }
    return std::nullopt;
}

std::optional<int> FingerSlots::move(SDL_TouchID device, SDL_FingerID finger, Vec2 to) {
    const auto id = find(device, finger);
    if (id) slots_[static_cast<std::size_t>(*id - 1)]->at = to;
    return id;
}

std::optional<int> FingerSlots::release(SDL_TouchID device, SDL_FingerID finger) {
    const auto id = find(device, finger);
    // The slot is freed first, but the id is still returned because the caller needs it to end the
    // touch.
    if (id) slots_[static_cast<std::size_t>(*id - 1)].reset();
    return id;
}

// ---- InputTranslator -------------------------------------------------------------

Vec2 InputTranslator::windowToDesign(int x, int y, Size windowSize) const {
    const Size design = Director::instance().getWinSize();
    // A window side of zero is replaced by the design's, which means a scale of 1 and no division
    // by zero. With a 960 x 640 window and a 480 x 320 design, the window point (240,160) becomes
    // (120,240).
    const float w = windowSize.width > 0 ? windowSize.width : design.width;
    const float h = windowSize.height > 0 ? windowSize.height : design.height;
    return {static_cast<float>(x) * design.width / w, design.height - static_cast<float>(y) * design.height / h};
}

// SDL reports fingers as fractions of the window, so its size is not needed: (0.25,0.25) in a 480
// x 320 design is (120,240).
Vec2 InputTranslator::normalisedToDesign(float x, float y) const {
    const Size design = Director::instance().getWinSize();
    return {x * design.width, (1.0f - y) * design.height};
}

// Touches, the back key and background changes take effect before this returns; only what concerns
// the window or the program comes back as a request.
InputTranslator::Request InputTranslator::handle(const SDL_Event& event, Size windowSize) {
    switch (event.type) {
        case SDL_QUIT:
            return Request::Quit;
        case SDL_WINDOWEVENT:
            return handleWindowEvent(event.window);
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_KEYDOWN:
            return handleKey(event.key);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button, windowSize);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event.motion, windowSize);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            break;
        default:
            break;
    }
    return Request::None;
}

InputTranslator::Request InputTranslator::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Request::Quit;
        // Losing the focus counts as going to the background even if the window stays visible.
        // Minimising can raise both events, and enterBackground ignores the second.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        // SDL sends this one for changes made by the program as well as by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Request::Resized;
        default:
            break;
    }
    return Request::None;
}

InputTranslator::Request InputTranslator::handleKey(const SDL_KeyboardEvent& key) {
    // A key held down would otherwise go back, or toggle fullscreen, over and over.
    if (key.repeat) return Request::None;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
        case SDLK_BACKSPACE:
            // Only the back keys are held off in the background; fullscreen and screenshot
            // requests still go through.
            if (!background_) KeypadDispatcher::instance().dispatchBackKey();
            break;
        case SDLK_F11:
            return Request::ToggleFullscreen;
        case SDLK_F12:
            return Request::Screenshot;
        default:
            break;
    }
    return Request::None;
}

void InputTranslator::handleMouseButton(const SDL_MouseButtonEvent& button, Size windowSize) {
    // SDL can also report a finger as a mouse. Those events are dropped, or one finger would
    // produce two touches.
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 at = windowToDesign(button.x, button.y, windowSize);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseDown_ || background_) return;
        mouseDown_ = true;
        mouseAt_ = at;
        TouchDispatcher::instance().touchesBegan({{kMouseTouchId, at}});
    } else if (mouseDown_) {
        // A release whose press was ignored, or was cancelled by going to the background, finds
        // mouseDown_ false and sends nothing.
        mouseDown_ = false;
        TouchDispatcher::instance().touchesEnded({{kMouseTouchId, at}});
    }
}

void InputTranslator::handleMouseMotion(const SDL_MouseMotionEvent& motion, Size windowSize) {
    if (!mouseDown_ || motion.which == SDL_TOUCH_MOUSEID) return;
    mouseAt_ = windowToDesign(motion.x, motion.y, windowSize);
    TouchDispatcher::instance().touchesMoved({{kMouseTouchId, mouseAt_}});
}

// Only a press checks background_. Motion and release need a slot, so a finger that was refused or
// cancelled stays silent until it is pressed again.
void InputTranslator::handleFinger(const SDL_TouchFingerEvent& finger) {
    const Vec2 at = normalisedToDesign(finger.x, finger.y);
    if (finger.type == SDL_FINGERDOWN) {
        if (background_) return;
        if (const auto id = fingers_.press(finger.touchId, finger.fingerId, at))
            TouchDispatcher::instance().touchesBegan({{*id, at}});
    } else if (finger.type == SDL_FINGERMOTION) {
        if (const auto id = fingers_.move(finger.touchId, finger.fingerId, at))
            TouchDispatcher::instance().touchesMoved({{*id, at}});
    } else if (const auto id = fingers_.release(finger.touchId, finger.fingerId)) {
        TouchDispatcher::instance().touchesEnded({{*id, at}});
    }
}

// Gathers the mouse and the fingers into one list, so the dispatcher gets a single call with last
// known positions, and none at all when nothing is held.
void InputTranslator::cancelHeldTouches() {
    std::vector<TouchInput> held;
    if (mouseDown_) held.push_back({kMouseTouchId, mouseAt_});
    mouseDown_ = false;
    fingers_.releaseAll([&held](int id, Vec2 at) { held.push_back({id, at}); });
    if (!held.empty()) TouchDispatcher::instance().touchesCancelled(held);
}

// The flag is set first, so repeated events do nothing, and touches are cancelled before the
// callback runs, so it finds no press still under way.
void InputTranslator::enterBackground() {
    if (background_) return;
    background_ = true;
    cancelHeldTouches();
    if (callbacks_.enterBackground) callbacks_.enterBackground();
}

// Ignored unless a background change came before. Cancelled touches are not revived; a finger or
// button still down has to be pressed anew.
void InputTranslator::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (callbacks_.enterForeground) callbacks_.enterForeground();
}

}  // namespace engine::sdl
