/*
 * Types the intro story into one label, a character per tick, over a centred picture, and leaves
 * for the title screen on a touch. init joins the paragraphs and starts two timers, one for typing
 * and one for replaying the typewriter sound. The typing tick moves three counters that pick the
 * part of the text to show. Both the end of the text and a touch go through stopTyping, which ends
 * the timers and the sound.
 */
#include "HelloWorld.h"

#include "LSOpeningView.h"
#include "ScreenKit.h"

namespace {

constexpr const char* kStory[] = {
    "The senior offical of the government is kidnapped by zombies who ask for ransom of 100 million. The "
    "Government decides to send special forces to rescue .....\n",
    "You will be a sniper in this special rescue and you are going to remove any obstacles in saving the hostage.\n",
    "Before action, you need to equip yourself with suitable weapons and enough bullets for the rescue. You have "
    "different options for hand gun, machine gun, sniper\n",
    "rifle, gun silencer and grenade. Go ahead and good luck to you.",
};

// The label's box holds about this many characters: page 2 starts after them.
constexpr int kSecondPageStart = 322;
// typedCount counts from 1, so tick 322 shows page one up to index 321, and tick 323 shows index
// 322 alone, the start of page two.
constexpr int kPageTurnTick = kSecondPageStart + 1;
constexpr const char* kTypingKey = "typing";
constexpr const char* kEffectKey = "updateEffect";

}  // namespace

engine::Scene* HelloWorld::scene() {
    HelloWorld* layer = create();
    if (!layer) {
        // Without its picture the story cannot be shown; the game goes on from the title screen.
        engine::log("HelloWorld: story picture missing, opening the title screen");
        return LSOpeningView::scene();
    }
    return screen::sceneWith(layer);
}

HelloWorld* HelloWorld::create() { return engine::create<HelloWorld>(); }

HelloWorld::HelloWorld() { setName("HelloWorld"); }

HelloWorld::~HelloWorld() = default;

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::instance().getWinSize();
    engine::Sprite* picture = engine::Sprite::create("HelloWorld.png");
    if (!picture) return false;
    screen::addSprite(this, picture, {win.width / 2, win.height / 2});

    for (const char* paragraph : kStory) storyText += paragraph;

    textLabel = engine::Label::create("", "Verdana", 25, {780, 210}, engine::TextAlignment::Left);
    textLabel->setAnchorPoint({0, 0});
    textLabel->setPosition(10, 15);
    addChild(textLabel, 0);
    textLabel->setColor({255, 255, 255});

    pageStart = typedCount = pageLength = 0;
    setTouchEnabled(true);

    // The scheduler fires at most once per frame, so the story grows one character per frame.
    schedule(
        kTypingKey, [this](float dt) { update(dt); }, 0.01f);
    schedule(
        kEffectKey, [this](float dt) { updateEffect(dt); }, 4.0f);
    screen::playEffect("type_writer.mp3");
    return true;
}

void HelloWorld::update(float) {
    ++typedCount;
    ++pageLength;
    if (typedCount == kPageTurnTick) {
        pageStart = kSecondPageStart;
        pageLength = 1;
    }
    // The counters rise before this test, so the tick after the last character stops the timers
    // and leaves the finished page on the label until a touch.
    if (typedCount > static_cast<int>(storyText.size())) {
        stopTyping();
        return;
    }
    textLabel->setString(storyText.substr(static_cast<std::size_t>(pageStart), static_cast<std::size_t>(pageLength)));
}

void HelloWorld::updateEffect(float) { screen::playEffect("type_writer.mp3"); }

// Can run twice for one story: when the text ends, and again when the player touches the screen.
void HelloWorld::stopTyping() {
    unschedule(kTypingKey);
    unschedule(kEffectKey);
    engine::AudioEngine::instance().stopAllEffects();
}

void HelloWorld::onTouchesBegan(const engine::TouchList&) {
    stopTyping();
    engine::Director::instance().replaceScene(engine::TransitionShrinkGrow::create(1.0, LSOpeningView::scene()));
}
