#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

#include "engine/Types.h"

namespace {

using Json = nlohmann::json;
using engine::Rect;
using engine::Vec2;

constexpr float kWidth = 800, kHeight = 480;
// A finger's move in the same frame as its previous event counts twelve times.
constexpr float kQuickGain = 12;
constexpr int kAimFinger = 1;
constexpr long kFramesPerSecond = 60;
// With nothing to do it looks again after this many frames: fifteen times a second.
constexpr long kIdleFrames = 4;

Rect boxOf(const Json& node) {
    const Json& b = node["box"];
    return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

Vec2 positionOf(const Json& node) { return {node["position"][0].get<float>(), node["position"][1].get<float>()}; }

Vec2 mid(const Rect& r) { return {r.getMidX(), r.getMidY()}; }

bool onScreen(Vec2 p) { return p.x >= 0 && p.x <= kWidth && p.y >= 0 && p.y <= kHeight; }

// The view pans 240 points either way from its centre; `offset` is how far
// it is panned now. Can the crosshair reach p, panning as needed?
constexpr float kPan = 240;
bool withinReach(Vec2 p, float offset) {
    return p.y >= 0 && p.y <= kHeight && p.x + kPan - offset >= 0 && p.x - kPan - offset <= kWidth;
}

std::string roleOf(const Json& node) { return node.value("role", std::string()); }

int stateInt(const Json& node, const char* key) {
    const auto state = node.find("state");
    if (state == node.end() || !state->contains(key)) return 0;
    const Json& v = (*state)[key];
    return v.is_boolean() ? static_cast<int>(v.get<bool>()) : v.get<int>();
}

bool stateFlag(const Json& node, const char* key) { return stateInt(node, key) != 0; }

// Depth-first, visible nodes only (a node is shown when it and its parents are).
void walk(const Json& node, const std::function<void(const Json&)>& visit) {
    if (!node.value("visible", true)) return;
    visit(node);
    for (const Json& child : node["children"]) walk(child, visit);
}

// Any node of that role, shown or not (the crosshair is hidden while the
// machine gun is in hand, yet it aims).
const Json* findRole(const Json& root, const std::string& role) {
    if (roleOf(root) == role) return &root;
    for (const Json& child : root["children"])
        if (const Json* found = findRole(child, role)) return found;
    return nullptr;
}

const Json* findShownRole(const Json& root, const std::string& role) {
    const Json* found = nullptr;
    walk(root, [&](const Json& n) {
        if (!found && roleOf(n) == role) found = &n;
    });
    return found;
}

const Json* findName(const Json& root, const std::string& name) {
    const Json* found = nullptr;
    walk(root, [&](const Json& n) {
        if (!found && n.value("name", std::string()) == name) found = &n;
    });
    return found;
}

// Enemies are the nodes that say their type.
std::vector<const Json*> enemiesUnder(const Json& root, int lowestType, int highestType) {
    std::vector<const Json*> out;
    walk(root, [&](const Json& n) {
        const auto state = n.find("state");
        if (state == n.end() || !state->contains("type")) return;
        const int type = (*state)["type"].get<int>();
        if (type >= lowestType && type <= highestType) out.push_back(&n);
    });
    return out;
}

std::vector<Rect> coversOf(const Json& map) {
    std::vector<Rect> out;
    const auto state = map.find("state");
    if (state == map.end() || !state->contains("covers")) return out;
    for (const Json& b : (*state)["covers"])
        out.emplace_back(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
    return out;
}

// Is the square of half-side `margin` about p clear of every box?
bool clearOf(Vec2 p, float margin, const std::vector<Rect>& boxes) {
    const Rect around(p.x - margin, p.y - margin, 2 * margin, 2 * margin);
    for (const Rect& b : boxes)
        if (b.intersectsRect(around)) return false;
    return true;
}

// The boxes of the battle's buttons: a touch on one acts on it alone.
std::vector<Rect> buttonBoxes(const Json& battle) {
    std::vector<Rect> boxes;
    walk(battle, [&](const Json& n) {
        const std::string role = roleOf(n);
        if (role.size() > 6 && role.compare(role.size() - 6, 6, "Button") == 0) boxes.push_back(boxOf(n));
    });
    return boxes;
}

// A door answers a touch anywhere in twice its picture.
Rect doorTouchBox(const Json& door) {
    const Rect b = boxOf(door);
    return {b.getMinX() - b.size.width / 2, b.getMinY() - b.size.height / 2, 2 * b.size.width, 2 * b.size.height};
}

// A point of the door's touch box that no button covers, the centre first
// (a door can stand under the reload button at the view's edge).
Vec2 doorTapPoint(const Rect& touchBox, const std::vector<Rect>& buttons) {
    for (const float fy : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f})
        for (const float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            const Vec2 p(touchBox.getMinX() + fx * touchBox.size.width, touchBox.getMinY() + fy * touchBox.size.height);
            if (clearOf(p, 2, buttons)) return p;
        }
    return mid(touchBox);
}

// A point of the box, the head first, whose surroundings (the aim error and
// a point more) stay clear of `avoid` and well inside the box.
bool pointToAimAt(const Rect& box, const std::vector<Rect>& avoid, float error, Vec2& out) {
    const float margin = error + 1;
    for (const float fy : {0.88f, 0.75f, 0.6f, 0.45f, 0.3f, 0.15f})
        for (const float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            const Vec2 p(box.getMinX() + fx * box.size.width, box.getMinY() + fy * box.size.height);
            const Rect inner(box.getMinX() + margin, box.getMinY() + margin, box.size.width - 2 * margin,
                             box.size.height - 2 * margin);
            if (!inner.containsPoint(p)) continue;
            if (clearOf(p, margin, avoid)) {
                out = p;
                return true;
            }
        }
    return false;
}

std::string pointText(Vec2 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer;
}

}  // namespace

Profile bestGearProfile() { return {"best gear", {7, 8, 9, true}, 0, 0}; }
Profile machineGunProfile() { return {"machine gun alone", {0, 2, 0, false}, 0, 0}; }
Profile humanPaceProfile() { return {"human pace", {0, 2, 0, false}, 36, 4}; }

Autopilot::Autopilot(GameSession& game, Profile profile, long seed)
    : game_(game), profile_(std::move(profile)), random_(static_cast<std::mt19937::result_type>(seed)) {
    result_.seed = seed;
    result_.profile = profile_.name;
}

GameResult Autopilot::play(int level) {
    result_.level = level;
    const int moneyAtStart = game_.savedMoney();
    Json scene = game_.dump();
    const Json* battle = findName(scene, "LSGameViewLayer");
    if (!battle) {
        result_.ending = "stuck";
        return result_;
    }
    result_.countdown = stateInt(*battle, "timeLeft");
    const long limit = (result_.countdown + 15) * kFramesPerSecond;
    int timeLeft = result_.countdown;

    while (game_.frameCount() < limit) {
        scene = game_.dump();
        if (findName(scene, "LSVictory") || findName(scene, "LSFailure")) break;
        battle = findName(scene, "LSGameViewLayer");
        if (!battle) break;
        noteLife(*battle);
        timeLeft = stateInt(*battle, "timeLeft");
        result_.headshots = stateInt(*battle, "headshots");
        if (decide(scene) == Step::Waited) game_.frames(kIdleFrames);
    }
    scene = game_.dump();
    result_.won = findName(scene, "LSVictory") != nullptr;
    result_.secondsUsed = result_.countdown - timeLeft;
    if (result_.won)
        result_.ending = "won";
    else if (!findName(scene, "LSFailure"))
        result_.ending = "stuck";
    else if (lastLife_ == 0)
        result_.ending = "killed";
    else if (timeLeft <= 0)
        result_.ending = "time";
    else
        result_.ending = "room";  // the hostage was hit or the bomb went off
    // The result screen credits its award as it comes up.
    game_.frames(3 * kFramesPerSecond);
    result_.moneyEarned = game_.savedMoney() - moneyAtStart;
    return result_;
}

void Autopilot::noteLife(const Json& battle) {
    const int life = stateInt(battle, "life");
    if (life < lastLife_) ++result_.hitsTaken;
    lastLife_ = life;
}

Autopilot::Step Autopilot::decide(const Json& scene) {
    const Json& battle = *findName(scene, "LSGameViewLayer");
    if (stateInt(battle, "life") == 0) return Step::Waited;
    const Json* openRoom = nullptr;
    for (const Json& child : battle["children"])
        if (roleOf(child) == "room" && stateFlag(child, "open")) openRoom = &child;
    if (openRoom) return inRoom(battle, *openRoom);
    return onField(battle);
}

Autopilot::Step Autopilot::onField(const Json& battle) {
    // Behind the wall while anything that only the wall stops is in sight.
    const bool threat = findShownRole(battle, "helicopter") || findShownRole(battle, "afvSprite");
    const bool hidden = stateFlag(battle, "hidden");
    if (threat != hidden) {
        if (!stateFlag(battle, "hideReady")) return Step::Waited;
        tapCentreOf(*findRole(battle, "hideButton"));
        return Step::Acted;
    }
    if (hidden || stateFlag(battle, "reloading")) return Step::Waited;
    if (stateInt(battle, "weaponSlot") != 2) {
        tapCentreOf(*findRole(battle, "switchWeaponButton"));
        return Step::Acted;
    }
    if (stateInt(battle, "magazine") == 0) {
        tapCentreOf(*findRole(battle, "loadBulletButton"));
        return Step::Acted;
    }
    if (stateFlag(battle, "doorsShown") && stateInt(battle, "enemiesLeft") == 0) return openNextDoor(battle);
    if (stateFlag(battle, "coolDown")) return Step::Waited;

    const Json* map = findRole(battle, "mapLayer");
    if (!map) return Step::Waited;
    const std::vector<Rect> covers = coversOf(*map);
    const float offset = positionOf(*map).x - kWidth / 2;
    const Vec2 crosshair = positionOf(*findRole(battle, "gunFocus"));
    const Json* best = nullptr;
    Vec2 bestPoint;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Json* enemy : enemiesUnder(*map, 0, 1)) {
        const bool window = stateInt(*enemy, "type") == 1;
        // A window enemy can be hit only while it stands out, off the covers.
        if (window && !stateFlag(*enemy, "out")) continue;
        Vec2 p;
        if (!pointToAimAt(boxOf(*enemy), window ? covers : std::vector<Rect>{}, profile_.aimError, p)) continue;
        if (!withinReach(p, offset)) continue;
        const float distance = std::fabs(p.x - crosshair.x) + std::fabs(p.y - crosshair.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = enemy;
            bestPoint = p;
        }
    }
    if (!best) return lookTowardsTheNearestEnemy(*map, offset);
    const bool far = stateFlag(*best, "far");
    if (!aimBattleCrosshairAt(withAimError(bestPoint))) return Step::Waited;  // the view moved: look again
    fire(battle, far);
    game_.frames(profile_.pauseAfterShot);
    return Step::Acted;
}

// Nothing to shoot: a player turns towards the enemies beyond the edge of the
// view (the arrows point there), so that a window enemy is in sight when it
// comes out.
Autopilot::Step Autopilot::lookTowardsTheNearestEnemy(const Json& map, float offset) {
    const Json* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const Json* enemy : enemiesUnder(map, 0, 1)) {
        const Vec2 c = mid(boxOf(*enemy));
        if (c.x >= 0 && c.x <= kWidth) return Step::Waited;  // one is in sight already
        const float distance = std::fabs(c.x - kWidth / 2);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = enemy;
        }
    }
    if (!nearest) return Step::Waited;
    const Vec2 c = mid(boxOf(*nearest));
    const bool panned = c.x < 0 ? offset >= kPan : offset <= -kPan;
    if (!panned) aimBattleCrosshairAt({c.x, std::clamp(c.y, 0.0f, kHeight)});
    return Step::Waited;
}

Autopilot::Step Autopilot::openNextDoor(const Json& battle) {
    // Doors blink: seen or not at this moment, they are there.
    std::vector<const Json*> doors;
    if (const Json* map = findRole(battle, "mapLayer"))
        for (const Json& child : (*map)["children"])
            if (roleOf(child) == "door") doors.push_back(&child);
    for (const Json* door : doors) {
        const int number = stateInt(*door, "door");
        if (number < 1 || number > 3 || doorDone_[number - 1]) continue;
        const Vec2 centre = mid(boxOf(*door));
        const float offset = positionOf(*findRole(battle, "mapLayer")).x - kWidth / 2;
        const bool canPan = centre.x < kWidth / 2 ? offset < kPan : offset > -kPan;
        if (canPan && (centre.x < 100 || centre.x > kWidth - 100)) {
            // Pushing the crosshair past the edge pans the view towards the door.
            const Vec2 crosshair = positionOf(*findRole(battle, "gunFocus"));
            aimBattleCrosshairAt({crosshair.x + (centre.x < kWidth / 2 ? -200.0f : 200.0f), crosshair.y});
            return Step::Waited;
        }
        game_.command("tap " + pointText(doorTapPoint(doorTouchBox(*door), buttonBoxes(battle))));
        return Step::Acted;
    }
    return Step::Waited;
}

Autopilot::Step Autopilot::inRoom(const Json& battle, const Json& room) {
    const int door = stateInt(battle, "currentDoor");
    const std::vector<const Json*> enemies = enemiesUnder(room, 2, 4);
    if (stateInt(room, "kind") == 1 || enemies.empty()) {
        // Nothing to do in a bomb room but leave before it goes off.
        if (door >= 1 && door <= 3) doorDone_[door - 1] = true;
        if (stateInt(room, "kind") == 3) return Step::Waited;  // the rescue is under way
        tapCentreOf(*findRole(room, "backButton"));
        return Step::Acted;
    }
    if (stateFlag(battle, "reloading")) return Step::Waited;
    if (stateInt(battle, "magazine") == 0) {
        tapCentreOf(*findRole(battle, "loadBulletButton"));
        return Step::Acted;
    }
    if (stateFlag(battle, "coolDown")) return Step::Waited;
    std::vector<Rect> hostage;
    if (const Json* h = findRole(room, "hostage")) hostage.push_back(boxOf(*h));
    for (auto it = enemies.rbegin(); it != enemies.rend(); ++it) {
        Vec2 p;
        if (!pointToAimAt(boxOf(**it), hostage, profile_.aimError, p)) continue;
        aimRoomCrosshairAt(withAimError(p));
        fire(battle, false);
        game_.frames(profile_.pauseAfterShot);
        return Step::Acted;
    }
    return Step::Waited;
}

Vec2 Autopilot::withAimError(Vec2 p) {
    if (profile_.aimError <= 0) return p;
    std::uniform_real_distribution<float> off(-profile_.aimError, profile_.aimError);
    const float dx = off(random_);
    const float dy = off(random_);
    return {p.x + dx, p.y + dy};
}

// A place for the aiming finger that is neither a button nor a door.
Vec2 Autopilot::freeSpotForAFinger(const Json& battle) const {
    std::vector<Rect> taken = buttonBoxes(battle);
    walk(battle, [&](const Json& n) {
        if (roleOf(n) == "door") taken.push_back(doorTouchBox(n));
    });
    for (const Vec2 spot : {Vec2(400, 300), Vec2(250, 200), Vec2(550, 200), Vec2(250, 380), Vec2(550, 380)})
        if (clearOf(spot, 2, taken)) return spot;
    return {400, 300};
}

// The crosshair moves by twelve times a quick finger's move; pushed past an
// edge it pans the view instead, so a few moves may be needed. True when it
// stands on the target.
bool Autopilot::aimBattleCrosshairAt(Vec2 target) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Json scene = game_.dump();
        const Json& battle = *findName(scene, "LSGameViewLayer");
        const Vec2 crosshair = positionOf(*findRole(battle, "gunFocus"));
        const Vec2 d(target.x - crosshair.x, target.y - crosshair.y);
        if (std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f) return true;
        if (attempt > 0 && !onScreen(target)) return false;  // the view moved: the target is elsewhere now
        const Vec2 start = freeSpotForAFinger(battle);
        const Vec2 end(start.x + d.x / kQuickGain, start.y + d.y / kQuickGain);
        game_.command("down " + std::to_string(kAimFinger) + " " + pointText(start));
        game_.command("move " + std::to_string(kAimFinger) + " " + pointText(end));
        game_.command("up " + std::to_string(kAimFinger) + " " + pointText(end));
        if (!onScreen(target)) return false;
    }
    return false;
}

void Autopilot::aimRoomCrosshairAt(Vec2 target) {
    const Json scene = game_.dump();
    const Json* room = nullptr;
    walk(scene, [&](const Json& n) {
        if (!room && roleOf(n) == "room") room = &n;
    });
    if (!room) return;
    const Vec2 crosshair = positionOf(*findRole(*room, "gunFocus"));
    const Vec2 start(400, 300);
    const Vec2 end(start.x + (target.x - crosshair.x) / kQuickGain, start.y + (target.y - crosshair.y) / kQuickGain);
    game_.command("down " + std::to_string(kAimFinger) + " " + pointText(start));
    game_.command("move " + std::to_string(kAimFinger) + " " + pointText(end));
    game_.command("up " + std::to_string(kAimFinger) + " " + pointText(end));
}

bool Autopilot::fire(const Json& battle, bool far) {
    const int magazine = stateInt(battle, "magazine");
    const int fieldLeft = stateInt(battle, "enemiesLeft");
    int roomLeft = 0;
    for (const Json& child : battle["children"])
        if (roleOf(child) == "room" && stateFlag(child, "open"))
            roomLeft = static_cast<int>(enemiesUnder(child, 2, 4).size());
    // One frame between the finger's down and up: a single bullet.
    tapCentreOf(*findRole(battle, "shootButton"));
    const Json scene = game_.dump();
    const Json& after = *findName(scene, "LSGameViewLayer");
    if (stateInt(after, "magazine") >= magazine) return false;
    ++result_.shots;
    int roomNow = 0;
    bool inRoom = false;
    for (const Json& child : after["children"])
        if (roleOf(child) == "room" && stateFlag(child, "open")) {
            inRoom = true;
            roomNow = static_cast<int>(enemiesUnder(child, 2, 4).size());
        }
    if (inRoom && roomNow < roomLeft)
        ++result_.roomKills;
    else if (!inRoom && stateInt(after, "enemiesLeft") < fieldLeft)
        ++(far ? result_.fieldKillsFar : result_.fieldKillsNear);
    else
        ++result_.misses;
    return true;
}

void Autopilot::tapCentreOf(const Json& node) { game_.command("tap " + pointText(mid(boxOf(node)))); }
