#include "LSGameViewMapLayer.h"

#include <stdlib.h>

#include <array>

#include "LSGameNPC.h"
#include "LSGameViewLayer.h"
#include "ScreenKit.h"
#include "tables/LevelTables.h"
#include "tables/WeaponTables.h"

int LSGameViewMapLayer::level = 1;

namespace {

constexpr int kPatrolSlots = 7;
constexpr float kFarScale = 0.4f;
constexpr float kBlastSide = 150.0f;
constexpr float kHeadShare = 25.0f / 91.0f;

using screen::removeWhenDone;
using screen::winSize;

bool isPistol(int weaponNo) { return weaponKind(weaponNo) == kPistolKind; }

// First frames of each death animation kind.
const std::vector<std::string>& deathFrames(int kind) {
    static const std::vector<std::vector<std::string>> frames = {
        {"LSNpcDied11.png", "LSNpcDied12.png", "LSNpcDied13.png", "LSNpcDied14.png"},
        {"LSNpcDied21.png", "LSNpcDied22.png", "LSNpcDied23.png", "LSNpcDied24.png"},
        {"LSNpcDied31.png", "LSNpcDied32.png", "LSNpcDied33.png"},
        {"LSNpcDied41.png", "LSNpcDied42.png"},
        {"LSNpcDied51.png", "LSNpcDied52.png"},
    };
    return frames[static_cast<std::size_t>(kind)];
}

// The 48-bit state of the generator behind lrand48, read without a draw:
// seed48 hands back the state it replaces, which goes straight back in.
std::array<unsigned short, 3> sharedGeneratorState() {
    unsigned short probe[3] = {0, 0, 0};
    const unsigned short* current = seed48(probe);
    std::array<unsigned short, 3> state = {current[0], current[1], current[2]};
    unsigned short restore[3] = {state[0], state[1], state[2]};
    seed48(restore);
    return state;
}

}  // namespace

LSGameViewMapLayer* LSGameViewMapLayer::create() { return engine::create<LSGameViewMapLayer>(); }

LSGameViewMapLayer::LSGameViewMapLayer() {
    setName("LSGameViewMapLayer");
    // Each game (its seed and what it has drawn so far) gives the patrols
    // their own start points, while the shared sequence loses no draw.
    const std::array<unsigned short, 3> game = sharedGeneratorState();
    for (std::size_t i = 0; i < game.size(); ++i) placementSeed[i] ^= game[i];
    placementSeed[1] ^= static_cast<unsigned short>(level);
}

LSGameViewMapLayer::~LSGameViewMapLayer() = default;

const float* LSGameViewMapLayer::slotRecord() const { return gangsterPos[level - 1]; }

bool LSGameViewMapLayer::init() {
    if (!Layer::init()) return false;
    doors.clear();
    const engine::Size win = winSize();
    engine::Sprite* background = engine::Sprite::create(engine::stringf("GameBk%d.png", level));
    if (!background) return false;
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0);
    engine::Sprite* cover = engine::Sprite::create(engine::stringf("Cover%d.png", level));
    if (!cover) return false;
    cover->setPosition(win.width / 2, win.height / 2);
    addChild(cover, 2);
    initNPCSprite();
    setTouchEnabled(true);
    return true;
}

void LSGameViewMapLayer::initNPCSprite() {
    npcs.clear();
    remainingNpcNum = levelNpcNum[level - 1];
    LSGameViewLayer::sharedLSGameViewLayer()->updateNPCNum(remainingNpcNum, LSGameViewLayer::kStartingCount);
    const int onField = gangterLevelNum[level - 1];
    for (int i = 0; i < onField; ++i) {
        const int slot = getRandomIndexOfTheArray(-1);
        if (slot < 0) continue;
        // The slot list stays parallel to the enemies actually placed.
        npcSlots[npcs.size()] = slot;
        placeNpc(slot, true);
    }
}

int LSGameViewMapLayer::getRandomIndexOfTheArray(int excluded) {
    const int placed = static_cast<int>(npcs.size());
    if (13 - placed <= 0) return -1;
    const int wanted = 1 + static_cast<int>(lrand48() % (13 - placed));
    int count = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (npcIndexContains(slot) || slot == excluded) continue;
        if (++count == wanted) return slot;
    }
    return -1;
}

bool LSGameViewMapLayer::npcIndexContains(int slot) const {
    const std::size_t placed = npcs.size();
    for (std::size_t i = 0; i < placed && i < kSlotCount; ++i)
        if (npcSlots[i] == slot) return true;
    return false;
}

double LSGameViewMapLayer::uniform01() { return erand48(placementSeed); }

void LSGameViewMapLayer::placeNpc(int slot, bool atLevelStart) {
    if (slot < 0 || slot >= kSlotCount) return;
    if (slot < kPatrolSlots)
        placePatrolNpc(slot, atLevelStart);
    else
        placeWindowNpc(slot, atLevelStart);
}

void LSGameViewMapLayer::placePatrolNpc(int slot, bool atLevelStart) {
    const float* g = slotRecord();
    const float cx = g[3 * slot], cy = g[3 * slot + 1], range = g[3 * slot + 2];
    LSGameNPC* npc =
        LSGameNPC::createWithSpriteFrame(engine::SpriteFrameCache::instance().spriteFrameByName("LSNpcAnim10.png"));
    if (!npc) return;
    // Enemies placed at level start stand 3 points lower than replacements.
    const float y = atLevelStart ? cy - 3 : cy;
    npc->setPosition(static_cast<float>(cx - range / 2 + range * uniform01()), y);
    npc->setCenterPos({cx, y});
    npc->setRange(range);
    npc->setNPCType(LSGameNPC::kPatrol);
    addChild(npc, 3);
    npc->startPatrol();
    if (cy > winSize().height / 2) npc->setScale(kFarScale);
    npcs.push_back(npc);
}

void LSGameViewMapLayer::placeWindowNpc(int slot, bool atLevelStart) {
    const float* g = slotRecord();
    const int k = slot - kPatrolSlots;
    const engine::Vec2 display(g[21 + 4 * k], g[22 + 4 * k]);
    const engine::Vec2 hide(g[23 + 4 * k], g[24 + 4 * k]);
    LSGameNPC* npc =
        LSGameNPC::createWithSpriteFrame(engine::SpriteFrameCache::instance().spriteFrameByName("NPC2.png"));
    if (!npc) return;
    npc->setPosition(hide);
    npc->setDisplayPos(display);
    npc->setHidePos(hide);
    npc->setNPCType(LSGameNPC::kWindow);
    addChild(npc, 1);
    if (display.y > winSize().height / 2)
        npc->setScale(kFarScale);
    else
        npc->setScale(atLevelStart ? 0.95f : 1.0f);
    npcs.push_back(npc);
}

void LSGameViewMapLayer::adjustNpcFromIndex(int index) {
    const int placed = static_cast<int>(npcs.size());
    if (index < 0 || index > placed || placed >= kSlotCount) return;
    const int dead = npcSlots[index];
    for (int j = index; j < placed; ++j) npcSlots[j] = npcSlots[j + 1];
    if (remainingNpcNum <= placed) return;
    const int slot = getRandomIndexOfTheArray(dead);
    if (slot < 0) return;
    // The replacement goes to the end of the list; with a full field that is
    // the last position, gangterLevelNum - 1.
    npcSlots[placed] = slot;
    placeNpc(slot, false);
}

void LSGameViewMapLayer::npcDied(int deathKind, engine::Vec2 position, int zOrder) {
    if (deathKind < 0 || deathKind > 4) return;
    const auto& names = deathFrames(deathKind);
    engine::Sprite* body = engine::Sprite::createWithSpriteFrameName(names.front());
    if (!body) return;
    body->setPosition(position);
    addChild(body, zOrder);
    body->runAction(engine::Animate::create(engine::Animation::createWithFrameNames(names, 0.2f)));
    if (position.y > 240) body->setScale(kFarScale);
    body->runAction(
        engine::Sequence::create({engine::DelayTime::create(2.0), engine::FadeOut::create(1.0), removeWhenDone()}));
}

engine::Vec2 LSGameViewMapLayer::getNodePosition(engine::Node* node) const {
    const engine::Size win = winSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    const engine::Vec2 p = node->getPosition();
    const float s = getScale();
    return {centre.x + (p.x - centre.x) * s, centre.y + (p.y - centre.y) * s};
}

engine::Rect LSGameViewMapLayer::getNodeBoundingBox(engine::Node* node) const {
    const engine::Rect box = node->boundingBox();
    const float s = getScale();
    const float w = box.size.width * s, h = box.size.height * s;
    const engine::Vec2 q = getNodePosition(node);
    return {q.x - w / 2 + getPositionX(), q.y - h / 2 + getPositionY(), w, h};
}

void LSGameViewMapLayer::showDoors() {
    const float* d = doorsPos[level - 1];
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* door = engine::Sprite::createWithSpriteFrameName("LSGameViewLayerDoor.png");
        if (!door) continue;
        door->setPosition(d[2 * i], d[2 * i + 1]);
        addChild(door, 3);
        doors.push_back(door);
        door->runAction(engine::RepeatForever::create(engine::Blink::create(1.0, 1)));
    }
}

void LSGameViewMapLayer::onTouchesBegan(const engine::TouchList& touches) {
    LSGameViewLayer* battle = LSGameViewLayer::sharedLSGameViewLayer();
    // With an overlay up (the pause menu, the shop, a result screen) the
    // battle takes no touches, and neither do the doors under the overlay.
    if (battle->getCurrentDoors() != 0 || !battle->isTouchEnabled()) return;
    for (engine::Touch* touch : touches) {
        // A door's box is twice its picture and reaches under the HUD; and
        // the finger that just closed a room opens no other.
        if (battle->isOnControl(touch->getLocation()) || battle->closedARoom(touch)) continue;
        const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
        for (std::size_t i = 0; i < doors.size(); ++i) {
            const engine::Rect box = doors[i]->boundingBox();
            const engine::Rect doubled(box.getMidX() - box.size.width, box.getMidY() - box.size.height,
                                       box.size.width * 2, box.size.height * 2);
            if (doubled.containsPoint(p)) {
                battle->doorOpen(static_cast<int>(i));
                break;
            }
        }
    }
}

void LSGameViewMapLayer::onTouchesMoved(const engine::TouchList&) {}

void LSGameViewMapLayer::onTouchesEnded(const engine::TouchList&) {}

// ---- hit tests ----

void LSGameViewMapLayer::killNpc(int index, int killKind) {
    const engine::RefPtr<LSGameNPC> npc(npcs[static_cast<std::size_t>(index)]);
    int deathKind = 0;
    if (npc->getNPCType() == LSGameNPC::kWindow)
        deathKind = 1;
    else if (npc->getNPCType() == LSGameNPC::kBandit)
        deathKind = npc->getAdytumNPCType() + 1;
    npcDied(deathKind, npc->getPosition(), npc->getZOrder());
    remainingNpcNum -= 1;
    npc->removeFromParentAndCleanup(true);
    npcs.erase(static_cast<std::size_t>(index));
    adjustNpcFromIndex(index);
    LSGameViewLayer::sharedLSGameViewLayer()->updateNPCNum(remainingNpcNum, killKind);
}

bool LSGameViewMapLayer::playerShoot(engine::Vec2 point, int weaponNo) {
    const bool grenade = weaponNo == kGrenadeNo;
    const float halfHeight = winSize().height / 2;
    for (int i = static_cast<int>(npcs.size()) - 1; i >= 0; --i) {
        LSGameNPC* npc = npcs[static_cast<std::size_t>(i)];
        if (npc->getNPCType() == LSGameNPC::kWindow && !grenade && shootTheCover(point)) continue;
        if (npc->getScale() < 1.0f) {
            if (isPistol(weaponNo) || grenade) continue;
            const engine::Rect box = getNodeBoundingBox(npc);
            if (box.containsPoint(point)) {
                killNpc(i, LSGameViewLayer::kFarKill);
                if (hasShootTheHead(box, point)) LSGameViewLayer::sharedLSGameViewLayer()->shootHeadNumIncreased();
                return true;
            }
            continue;
        }
        if (grenade) {
            engine::Rect blast(point.x - kBlastSide / 2, point.y - kBlastSide / 2, kBlastSide, kBlastSide);
            if (blast.origin.y + kBlastSide > halfHeight) blast.size.height = halfHeight - blast.origin.y;
            if (getNodeBoundingBox(npc).intersectsRect(blast)) killNpc(i, LSGameViewLayer::kOrdinaryKill);
            continue;
        }
        const engine::Rect box = getNodeBoundingBox(npc);
        if (box.containsPoint(point)) {
            killNpc(i, LSGameViewLayer::kOrdinaryKill);
            if (hasShootTheHead(box, point)) LSGameViewLayer::sharedLSGameViewLayer()->shootHeadNumIncreased();
            return true;
        }
    }
    return false;
}

bool LSGameViewMapLayer::shootFoot(engine::Vec2 point, int weaponNo) {
    const engine::Vec2 p = convertToNodeSpace(point);
    if (weaponNo == kGrenadeNo) return false;
    if (isPistol(weaponNo) && p.y > winSize().height / 2) return false;
    bool mark = false;
    for (int i = static_cast<int>(npcs.size()) - 1; i >= 0 && !mark; --i) {
        LSGameNPC* npc = npcs[static_cast<std::size_t>(i)];
        if (npc->getNPCType() == LSGameNPC::kWindow) {
            mark = shootTheCover(point);
        } else if (npc->getNPCType() == LSGameNPC::kPatrol) {
            const engine::Rect box = getNodeBoundingBox(npc);
            const auto footHeight = static_cast<float>(box.size.height * 2.0 / 3.0);
            const auto footWidth = static_cast<float>(2.0 * box.size.width);
            const auto footY = static_cast<float>(box.origin.y - footHeight / 3.0);
            const auto footX = static_cast<float>(box.origin.x - footWidth / 2.0);
            mark = engine::Rect(footX, footY, footWidth, footHeight).containsPoint(point);
        }
    }
    if (!mark && p.y < bulletTrailRange[level - 1]) mark = true;
    if (mark) addBulletTrail(p);
    return mark;
}

bool LSGameViewMapLayer::shootTheCover(engine::Vec2 point) {
    const engine::Vec2 q = convertToNodeSpace(point);
    engine::Size frame;
    if (engine::SpriteFrame* npcFrame = engine::SpriteFrameCache::instance().spriteFrameByName("NPC2.png"))
        frame = npcFrame->getOriginalSize();
    const float* g = slotRecord();
    const float halfHeight = winSize().height / 2;
    for (int k = 0; k < 7; ++k) {
        const float sc = g[22 + 4 * k] > halfHeight ? kFarScale : 1.0f;
        const engine::Rect box(g[23 + 4 * k] - frame.width / 2 * sc, g[24 + 4 * k] - frame.height / 2 * sc,
                               frame.width * sc, frame.height * sc);
        if (box.containsPoint(q)) return true;
    }
    return false;
}

bool LSGameViewMapLayer::hasShootTheHead(const engine::Rect& rect, engine::Vec2 point) const {
    const float headHeight = rect.size.height * kHeadShare;
    const engine::Rect head(rect.origin.x, rect.origin.y + rect.size.height - headHeight, rect.size.width, headHeight);
    return head.containsPoint(point);
}

void LSGameViewMapLayer::addBulletTrail(engine::Vec2 point) {
    engine::Sprite* trail = engine::Sprite::createWithSpriteFrameName("LSBulletTrail.png");
    if (!trail) return;
    trail->setPosition(point);
    addChild(trail, 2);
    trail->runAction(engine::Sequence::create({engine::DelayTime::create(2.0), removeWhenDone()}));
}

bool LSGameViewMapLayer::hasNpcAtLeftSide() const {
    for (const auto& npc : npcs)
        if (npc->getPositionX() + getPositionX() < 0) return true;
    return false;
}

bool LSGameViewMapLayer::hasNpcAtRightSide() const {
    for (const auto& npc : npcs)
        if (npc->getPositionX() + getPositionX() > winSize().width) return true;
    return false;
}

// The dump's view: the cover boxes in screen points, where a bullet stops
// before it reaches a window enemy (the boxes of shootTheCover).
namespace {

engine::Size frameSizeOf(const char* name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(name);
    return frame ? frame->getOriginalSize() : engine::Size();
}

}  // namespace

// The dump's view: on the screen, the level's cover boxes, the ground each
// patrol line's enemy covers walking it end to end (placed 3 points low at
// the start, on the line as a replacement), and each window enemy shown at
// its display point (at its larger, replacement's scale).
void LSGameViewMapLayer::describeState(engine::NodeState& state) const {
    engine::Layer::describeState(state);
    const engine::Size window = frameSizeOf("NPC2.png");
    const engine::Size walker = frameSizeOf("LSNpcAnim10.png");
    const float* g = slotRecord();
    const float halfHeight = winSize().height / 2;
    const engine::AffineTransform toScreen = nodeToWorldTransform();
    std::vector<engine::Rect> covers, windows, patrols;
    for (int k = 0; k < 7; ++k) {
        const float* w = g + 21 + 4 * k;
        const float sc = w[1] > halfHeight ? kFarScale : 1.0f;
        const engine::Size size(window.width * sc, window.height * sc);
        covers.push_back(
            toScreen.applyToRect({w[2] - size.width / 2, w[3] - size.height / 2, size.width, size.height}));
        windows.push_back(
            toScreen.applyToRect({w[0] - size.width / 2, w[1] - size.height / 2, size.width, size.height}));
    }
    for (int s = 0; s < kPatrolSlots; ++s) {
        const float cx = g[3 * s], cy = g[3 * s + 1], range = g[3 * s + 2];
        const float sc = cy > halfHeight ? kFarScale : 1.0f;
        const engine::Size size(walker.width * sc, walker.height * sc);
        const engine::Rect ground(cx - range / 2 - size.width / 2, cy - 3 - size.height / 2, range + size.width,
                                  size.height + 3);
        patrols.push_back(toScreen.applyToRect(ground));
    }
    state.set("covers", std::move(covers));
    state.set("windowSlots", std::move(windows));
    state.set("patrolLines", std::move(patrols));
}
