// Desktop input reaching the engine as a phone's: touches, the back key and
// going to the background, from synthetic SDL events (no display needed).
#include "SdlEvents.h"
#include "SdlInput.h"
#include "SdlTestSupport.h"

namespace {

using namespace engine;
using namespace sdltest;

// One delivered touch copied into plain values on arrival, so a check made later reads the place
// and id it had then, whatever becomes of the Touch itself.
struct Seen {
    std::string phase;
    int id;
    Vec2 at;
};

// Plays both delegate roles, touches and back key, through one shared node. It only records, and
// the tests compare the record with the events they sent.
class Recorder : public StandardTouchDelegate, public KeypadDelegate {
public:
    void onTouchesBegan(const TouchList& t) override { note("began", t); }
    void onTouchesMoved(const TouchList& t) override { note("moved", t); }
    void onTouchesEnded(const TouchList& t) override { note("ended", t); }
    void onTouchesCancelled(const TouchList& t) override { note("cancelled", t); }
    void onBackKey() override { ++backKeys; }
    Node* touchNode() override { return node.get(); }
    Node* keypadNode() override { return node.get(); }

    std::vector<Seen> seen;
    int backKeys = 0;
    RefPtr<Node> node = Node::create();

private:
    void note(const char* phase, const TouchList& touches) {
        // A batch adds one entry for each touch in it, so the size of `seen` counts touches and
        // not callbacks.
        for (Touch* t : touches) seen.push_back({phase, t->getID(), t->getLocation()});
    }
};

class Input : public sdltest::SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        // Registered after the base class has reset the Director. The dispatchers get the bare
        // address of a fixture member, so TearDown must take it back before the fixture dies.
        TouchDispatcher::instance().addStandardDelegate(&recorder, 0);
        KeypadDispatcher::instance().addDelegate(&recorder);
    }
    void TearDown() override {
        TouchDispatcher::instance().removeDelegate(&recorder);
        KeypadDispatcher::instance().removeDelegate(&recorder);
        SdlFixture::TearDown();
    }
    sdl::InputTranslator::Request send(const SDL_Event& e) { return input.handle(e, window); }

    Recorder recorder;
    int backgrounds = 0, foregrounds = 0;
    // The order matters: the first callback is for leaving, the second for coming back. Both only
    // count, so a repeated report shows up as a 2.
    sdl::InputTranslator input{{[this] { ++backgrounds; }, [this] { ++foregrounds; }}};
    Size window{1600, 960};  // twice the design size
};

TEST_F(Input, TheLeftMouseButtonIsTouchZeroInDesignPoints) {
    send(mouseMotion(10, 10));  // no button held: no touch
    // Neither the bare motion nor the right button may leave an entry; the size check of 3 below
    // covers both, and the motion after the release as well.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 240));
    send(mouseMotion(800, 480));
    send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1600, 960));
    send(mouseMotion(10, 10));
    ASSERT_EQ(recorder.seen.size(), 3u);
    // Window pixels are halved and y is turned to count from the bottom: (400, 240) becomes (200,
    // 120) from the top, and 480 - 120 gives 360. The corner (1600, 960) becomes (800, 0).
    const Seen expected[] = {{"began", 0, {200, 360}}, {"moved", 0, {400, 240}}, {"ended", 0, {800, 0}}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.seen[i].phase, expected[i].phase);
        EXPECT_EQ(recorder.seen[i].id, 0);
        EXPECT_EQ(recorder.seen[i].at, expected[i].at);
    }
}

TEST_F(Input, FingersTakeTheLowestFreeIdsFromOneToNine) {
    // SDL's finger ids are arbitrary numbers, so they are mapped to small ones: 500 gets 1 and 77
    // gets 2. Id 0 stays with the mouse.
    send(finger(SDL_FINGERDOWN, 500, 0.25f, 0.75f));
    send(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    send(finger(SDL_FINGERUP, 500, 0.25f, 0.75f));
    send(finger(SDL_FINGERDOWN, 9000, 0.1f, 0.1f));  // takes the freed id 1
    send(finger(SDL_FINGERMOTION, 77, 1.0f, 0.0f));
    ASSERT_EQ(recorder.seen.size(), 5u);
    EXPECT_EQ(recorder.seen[0].id, 1);
    // Finger positions are fractions of the window: 0.25 * 800 = 200, and (1 - 0.75) * 480 = 120.
    EXPECT_EQ(recorder.seen[0].at, Vec2(200, 120));
    EXPECT_EQ(recorder.seen[1].id, 2);
    EXPECT_EQ(recorder.seen[2].phase, "ended");
    EXPECT_EQ(recorder.seen[2].id, 1);
    EXPECT_EQ(recorder.seen[3].id, 1);
    EXPECT_EQ(recorder.seen[4].phase, "moved");
    EXPECT_EQ(recorder.seen[4].id, 2);
    EXPECT_EQ(recorder.seen[4].at, Vec2(800, 480));

    // Nine fingers down at most; the tenth and everything it does are ignored.
    recorder.seen.clear();
    // Fingers 77 and 9000 are still down with ids 2 and 1, so the first seven of these take 3 to
    // 9. Finger 8 finds none free, and its press, motion and release add nothing to the seven
    // entries.
    for (SDL_FingerID f = 1; f <= 8; ++f) send(finger(SDL_FINGERDOWN, f, 0.5f, 0.5f));
    send(finger(SDL_FINGERMOTION, 8, 0.6f, 0.5f));
    send(finger(SDL_FINGERUP, 8, 0.6f, 0.5f));
    ASSERT_EQ(recorder.seen.size(), 7u);
    EXPECT_EQ(recorder.seen[6].id, 9);
}

TEST_F(Input, KeysAndTheWindowMakeRequests) {
    using R = sdl::InputTranslator::Request;
    EXPECT_EQ(send(key(SDLK_ESCAPE)), R::None);
    send(key(SDLK_BACKSPACE));
    send(key(SDLK_ESCAPE, /*repeat=*/true));
    // Escape and Backspace each count once; the auto-repeat of a held key does not, or this would
    // be 3.
    EXPECT_EQ(recorder.backKeys, 2);
    EXPECT_EQ(send(key(SDLK_F11)), R::ToggleFullscreen);
    EXPECT_EQ(send(key(SDLK_F12)), R::Screenshot);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), R::Resized);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_CLOSE)), R::Quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), R::Quit);
}

TEST_F(Input, LeavingAndComingBackAreReportedOnceAndEndHeldTouches) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 240));
    send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Losing focus and being minimised arrive as two events for one departure, so the second must
    // change nothing.
    send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(foregrounds, 0);
    // Two began entries and two cancelled ones: the mouse touch and the finger are each ended
    // once.
    ASSERT_EQ(recorder.seen.size(), 4u);
    EXPECT_EQ(recorder.seen[2].phase, "cancelled");
    EXPECT_EQ(recorder.seen[3].phase, "cancelled");
    // The release after coming back belongs to no touch.
    send(windowEvent(SDL_WINDOWEVENT_RESTORED));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 240));
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(foregrounds, 1);
    // Still 4, so the mouse release produced no "ended" for a touch that was already cancelled.
    EXPECT_EQ(recorder.seen.size(), 4u);
}

}  // namespace
