// Everyone on the battlefield and in the rooms: the walking zombies, the
// window zombies, the room bandits, the hostage, their deaths, the enemy
// muzzle flash and the bomb.
//
// The figures are drawn in a 64 x 100 reference box (the walking zombie's
// frame) and scaled into each frame. Muzzle positions are where the game puts
// the enemy's spark, so guns are aimed there.
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {

struct Pt {
    double x, y;
};

struct Outfit {
    Color skin;
    Color shirt;
    Color pants;
    Color boots = hex(0x201a17);
    Color eye = hex(0xffd23a);
    bool zombie = true;
    bool bandana = false;  // red cloth over the mouth
    bool hood = false;
    bool suit = false;  // jacket with white shirt and tie
    bool gag = false;
};

const Outfit kWalker{hex(0x8fae6a), hex(0x6b2d2d), hex(0x39414f)};
const Outfit kWindow{hex(0x9aa86a), hex(0x4f5a33), hex(0x33302c)};
const Outfit kBandit{hex(0x86a07a), hex(0x2d2a2a), hex(0x3b3f4a), hex(0x17120f), hex(0xff5a2a), true, true};
const Outfit kHooded{hex(0x7f9a86), hex(0x3f4a5e), hex(0x2b2b33), hex(0x17120f), hex(0x9dff5a), true, false, true};
const Outfit kGuard{hex(0x93a36c), hex(0x222226), hex(0x1d1d22), hex(0x0f0d0c), hex(0xff3030),
                    true,          false,         false,         true};
const Outfit kHostage{hex(0xe9b98f), hex(0x2f3f66), hex(0x27304a), hex(0x1a1411), hex(0x3a2a1a),
                      false,         false,         false,         true,          true};

enum class Gun { None, RifleAcross, RifleAim, PistolAim, RifleUp, ShotgunHip, RifleHip };

struct FrontPose {
    double spread = 5;    // extra distance of each foot from the body axis
    Pt leftHand{17, 64};  // the figure's right side of the picture is its left hand
    Pt rightHand{47, 64};
    Pt leftElbow{14, 50};
    Pt rightElbow{50, 50};
    Gun gun = Gun::None;
    Pt muzzle{32, 40};
    double headDx = 0;
    bool armsBehindBack = false;
};

constexpr double kLine = 2.2;

void drawZombieFace(cairo_t* cr, const Outfit& o, double cx, double cy) {
    // Sunken sockets with glowing pupils, a torn grin.
    ellipse(cr, cx - 4.5, cy - 1, 3.6, 3.0);
    ellipse(cr, cx + 4.5, cy - 1, 3.6, 3.0);
    fillStroke(cr, shade(o.skin, -0.55), ink::outline, 0);
    ellipse(cr, cx - 4.2, cy - 0.8, 1.5, 1.5);
    ellipse(cr, cx + 4.8, cy - 0.8, 1.5, 1.5);
    fillStroke(cr, o.eye, o.eye, 0);
    if (o.bandana) return;
    cairo_move_to(cr, cx - 5, cy + 6);
    for (int i = 0; i <= 5; ++i) cairo_line_to(cr, cx - 5 + i * 2, cy + 6 + ((i % 2) ? 1.6 : -0.6));
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void drawHumanFace(cairo_t* cr, const Outfit& o, double cx, double cy) {
    ellipse(cr, cx - 4, cy - 1, 1.6, 2.0);
    ellipse(cr, cx + 4, cy - 1, 1.6, 2.0);
    fillStroke(cr, hex(0x1a1410), hex(0x1a1410), 0);
    // Worried brows.
    cairo_move_to(cr, cx - 6.5, cy - 6);
    cairo_line_to(cr, cx - 2, cy - 4.5);
    cairo_move_to(cr, cx + 6.5, cy - 6);
    cairo_line_to(cr, cx + 2, cy - 4.5);
    setColor(cr, hex(0x3a2a1a));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    if (o.gag) {
        roundRect(cr, cx - 10, cy + 3, 20, 5, 2);
        fillStroke(cr, hex(0xe8e2cf), ink::outline, 1.2);
    }
}

void drawHead(cairo_t* cr, const Outfit& o, double cx, double cy) {
    if (o.hood) {
        ellipse(cr, cx, cy - 1, 14, 15);
        gradientStroke(cr, cy - 16, cy + 14, shade(o.shirt, 0.15), shade(o.shirt, -0.3), ink::outline, kLine);
    }
    ellipse(cr, cx, cy, 11, 12);
    gradientStroke(cr, cy - 12, cy + 12, shade(o.skin, 0.12), shade(o.skin, -0.25), ink::outline, kLine);
    if (o.zombie) {
        // A bald, patchy scalp and a dark scar.
        ellipse(cr, cx + 5, cy - 7, 3, 2);
        fillStroke(cr, shade(o.skin, -0.3), ink::outline, 0);
        cairo_move_to(cr, cx - 8, cy - 5);
        cairo_line_to(cr, cx - 3, cy - 9);
        setColor(cr, ink::bloodDark);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        drawZombieFace(cr, o, cx, cy);
    } else {
        // Neat dark hair.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - 2, 11, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        fillStroke(cr, hex(0x3b2a1d), ink::outline, 1.5);
        drawHumanFace(cr, o, cx, cy);
    }
    if (o.bandana) {
        cairo_move_to(cr, cx - 11, cy + 1);
        cairo_line_to(cr, cx + 11, cy + 1);
        cairo_line_to(cr, cx + 8, cy + 11);
        cairo_line_to(cr, cx, cy + 14);
        cairo_line_to(cr, cx - 8, cy + 11);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xb3201c), ink::outline, 1.6);
    }
}

void drawTorso(cairo_t* cr, const Outfit& o) {
    cairo_move_to(cr, 18, 32);
    cairo_line_to(cr, 46, 32);
    cairo_line_to(cr, 43, 62);
    // Torn hem.
    for (int i = 0; i <= 6; ++i) cairo_line_to(cr, 43 - i * 3.67, 62 + ((i % 2) ? 3 : 0));
    cairo_close_path(cr);
    gradientStroke(cr, 32, 64, shade(o.shirt, 0.15), shade(o.shirt, -0.35), ink::outline, kLine);
    if (o.suit) {
        cairo_move_to(cr, 27, 32);
        cairo_line_to(cr, 32, 46);
        cairo_line_to(cr, 37, 32);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xf0ece0), ink::outline, 1.2);
        cairo_move_to(cr, 32, 34);
        cairo_line_to(cr, 30.5, 43);
        cairo_line_to(cr, 32, 46);
        cairo_line_to(cr, 33.5, 43);
        cairo_close_path(cr);
        fillStroke(cr, o.zombie ? hex(0x8a1010) : hex(0xb0262a), ink::outline, 1);
    } else if (o.zombie) {
        // Rips showing rotten skin, and a blood stain.
        cairo_move_to(cr, 24, 42);
        cairo_line_to(cr, 29, 40);
        cairo_line_to(cr, 27, 48);
        cairo_close_path(cr);
        fillStroke(cr, shade(o.skin, -0.2), ink::outline, 1.2);
        ellipse(cr, 38, 50, 4, 3);
        fillStroke(cr, withAlpha(ink::blood, 0.8), ink::outline, 0);
    }
    // Belt.
    cairo_rectangle(cr, 20.5, 58, 23, 4);
    fillStroke(cr, hex(0x2a211c), ink::outline, 1.2);
}

void drawLegs(cairo_t* cr, const Outfit& o, double spread) {
    const double footY = 95;
    limb(cr, 27, 62, 25 - spread, footY - 2, 10, o.pants, ink::outline, kLine);
    limb(cr, 37, 62, 39 + spread, footY - 2, 10, o.pants, ink::outline, kLine);
    ellipse(cr, 24 - spread, footY, 7, 4);
    fillStroke(cr, o.boots, ink::outline, 1.6);
    ellipse(cr, 40 + spread, footY, 7, 4);
    fillStroke(cr, o.boots, ink::outline, 1.6);
}

void drawArm(cairo_t* cr, const Outfit& o, Pt shoulder, Pt elbow, Pt hand) {
    limb(cr, shoulder.x, shoulder.y, elbow.x, elbow.y, 8, o.suit ? o.shirt : shade(o.shirt, -0.1), ink::outline, kLine);
    limb(cr, elbow.x, elbow.y, hand.x, hand.y, 6.5, o.skin, ink::outline, kLine);
    ellipse(cr, hand.x, hand.y, 4, 4);
    fillStroke(cr, o.skin, ink::outline, 1.6);
}

void gunMetal(cairo_t* cr) { fillStroke(cr, hex(0x2b2d31), ink::outline, 1.6); }

void drawMuzzle(cairo_t* cr, Pt m, double r) {
    ellipse(cr, m.x, m.y, r, r);
    fillStroke(cr, hex(0x3a3d42), ink::outline, 1.6);
    ellipse(cr, m.x, m.y, r * 0.45, r * 0.45);
    fillStroke(cr, hex(0x050505), hex(0x050505), 0);
}

void drawGun(cairo_t* cr, const FrontPose& p) {
    switch (p.gun) {
        case Gun::None:
            break;
        case Gun::RifleAcross: {
            Saved keep(cr);
            cairo_translate(cr, 32, 48);
            cairo_rotate(cr, -0.75);
            cairo_rectangle(cr, -24, -3, 18, 7);  // stock
            fillStroke(cr, hex(0x5b3a22), ink::outline, 1.6);
            cairo_rectangle(cr, -7, -3.5, 18, 7);
            gunMetal(cr);
            cairo_rectangle(cr, 11, -1.5, 16, 3);  // barrel
            gunMetal(cr);
            cairo_rectangle(cr, 0, 3, 5, 8);  // magazine
            gunMetal(cr);
            break;
        }
        case Gun::RifleUp: {
            cairo_rectangle(cr, 46, 8, 4, 30);
            gunMetal(cr);
            cairo_rectangle(cr, 44, 36, 8, 18);
            gunMetal(cr);
            cairo_rectangle(cr, 45, 54, 6, 12);
            fillStroke(cr, hex(0x5b3a22), ink::outline, 1.6);
            break;
        }
        case Gun::RifleAim: {
            // Pointing at the player: the body shortens to a block behind the muzzle.
            cairo_move_to(cr, 44, 40);
            cairo_line_to(cr, p.muzzle.x + 4, p.muzzle.y - 3);
            cairo_line_to(cr, p.muzzle.x - 4, p.muzzle.y + 3);
            cairo_line_to(cr, 40, 48);
            cairo_close_path(cr);
            gunMetal(cr);
            cairo_rectangle(cr, (p.muzzle.x + 42) / 2 - 3, (p.muzzle.y + 44) / 2 + 2, 6, 9);
            gunMetal(cr);
            drawMuzzle(cr, p.muzzle, 4.2);
            break;
        }
        case Gun::PistolAim: {
            roundRect(cr, p.muzzle.x - 5, p.muzzle.y - 4, 10, 11, 2);
            gunMetal(cr);
            drawMuzzle(cr, p.muzzle, 3.4);
            break;
        }
        case Gun::RifleHip: {
            cairo_move_to(cr, 20, 62);
            cairo_line_to(cr, p.muzzle.x + 3, p.muzzle.y - 4);
            cairo_line_to(cr, p.muzzle.x - 2, p.muzzle.y + 4);
            cairo_line_to(cr, 24, 70);
            cairo_close_path(cr);
            gunMetal(cr);
            cairo_rectangle(cr, 30, 66, 6, 10);
            gunMetal(cr);
            drawMuzzle(cr, p.muzzle, 4);
            break;
        }
        case Gun::ShotgunHip: {
            cairo_move_to(cr, 46, 62);
            cairo_line_to(cr, p.muzzle.x + 1, p.muzzle.y - 3.5);
            cairo_line_to(cr, p.muzzle.x + 1, p.muzzle.y + 3.5);
            cairo_line_to(cr, 46, 70);
            cairo_close_path(cr);
            gunMetal(cr);
            cairo_rectangle(cr, 44, 60, 12, 8);
            fillStroke(cr, hex(0x6a4326), ink::outline, 1.6);
            drawMuzzle(cr, {p.muzzle.x, p.muzzle.y}, 3.6);
            break;
        }
    }
}

// A front-facing figure in the 64 x 100 reference box.
void drawFrontFigure(cairo_t* cr, const Outfit& o, const FrontPose& p) {
    const Pt lShoulder{20, 35}, rShoulder{44, 35};
    if (p.armsBehindBack) {
        drawArm(cr, o, lShoulder, {15, 48}, {24, 60});
        drawArm(cr, o, rShoulder, {49, 48}, {40, 60});
    }
    drawLegs(cr, o, p.spread);
    limb(cr, 32, 26, 32, 33, 8, o.skin, ink::outline, kLine);  // neck
    drawTorso(cr, o);
    const bool gunBehindArms = p.gun == Gun::RifleAcross || p.gun == Gun::RifleUp;
    if (gunBehindArms) drawGun(cr, p);
    drawHead(cr, o, 32 + p.headDx, 16);
    if (!p.armsBehindBack) {
        drawArm(cr, o, lShoulder, p.leftElbow, p.leftHand);
        drawArm(cr, o, rShoulder, p.rightElbow, p.rightHand);
    }
    if (!gunBehindArms) drawGun(cr, p);
}

// The walking zombie in profile, facing right, for phase 0..7 of its stride.
void drawWalker(cairo_t* cr, int phase) {
    const Outfit& o = kWalker;
    const double t = phase / 8.0 * 2 * M_PI;
    const double bob = -1.6 * std::fabs(std::sin(t));
    const Pt hip{30, 60 + bob};
    auto leg = [&](double swing, bool near) {
        const double thigh = 0.5 * swing;
        const double knee = hip.y + 19 * std::cos(thigh);
        const Pt k{hip.x + 19 * std::sin(thigh), knee};
        const double bend = std::max(0.0, -swing) * 0.7 + 0.1;
        const Pt f{k.x + 19 * std::sin(thigh - bend), k.y + 19 * std::cos(thigh - bend)};
        const Color c = near ? o.pants : shade(o.pants, -0.3);
        limb(cr, hip.x, hip.y, k.x, k.y, 10, c, ink::outline, kLine);
        limb(cr, k.x, k.y, f.x, f.y, 9, c, ink::outline, kLine);
        ellipse(cr, f.x + 3, std::min(f.y, 95.0), 7, 3.8);
        fillStroke(cr, o.boots, ink::outline, 1.6);
    };
    const double s = std::sin(t);
    // Far arm and leg first.
    limb(cr, 36, 36 + bob, 44, 46 + bob, 7.5, shade(o.shirt, -0.35), ink::outline, kLine);
    limb(cr, 44, 46 + bob, 52, 50 + bob, 6, shade(o.skin, -0.25), ink::outline, kLine);
    leg(-s, false);
    leg(s, true);
    // Hunched torso leaning forward.
    cairo_move_to(cr, 22, 62 + bob);
    cairo_line_to(cr, 38, 62 + bob);
    cairo_line_to(cr, 44, 34 + bob);
    cairo_line_to(cr, 30, 30 + bob);
    cairo_close_path(cr);
    gradientStroke(cr, 30, 64, shade(o.shirt, 0.15), shade(o.shirt, -0.35), ink::outline, kLine);
    cairo_rectangle(cr, 22, 57 + bob, 16, 4);
    fillStroke(cr, hex(0x2a211c), ink::outline, 1.2);
    // Head pushed forward.
    const double hx = 44, hy = 20 + bob;
    ellipse(cr, hx, hy, 10.5, 11.5);
    gradientStroke(cr, hy - 12, hy + 12, shade(o.skin, 0.12), shade(o.skin, -0.25), ink::outline, kLine);
    ellipse(cr, hx + 5, hy - 2, 3.2, 2.8);
    fillStroke(cr, shade(o.skin, -0.55), ink::outline, 0);
    ellipse(cr, hx + 5.8, hy - 1.8, 1.5, 1.5);
    fillStroke(cr, o.eye, o.eye, 0);
    cairo_move_to(cr, hx + 3, hy + 6);
    cairo_line_to(cr, hx + 10, hy + 5);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    ellipse(cr, hx - 4, hy - 6, 3, 2);
    fillStroke(cr, shade(o.skin, -0.3), ink::outline, 0);
    // Rifle carried low, swinging a little with the stride.
    {
        Saved keep(cr);
        cairo_translate(cr, 40, 50 + bob + s * 1.2);
        cairo_rotate(cr, 0.25 + s * 0.05);
        cairo_rectangle(cr, -16, -3, 11, 6);
        fillStroke(cr, hex(0x5b3a22), ink::outline, 1.5);
        cairo_rectangle(cr, -5, -3.5, 14, 7);
        gunMetal(cr);
        cairo_rectangle(cr, 9, -1.5, 13, 3);
        gunMetal(cr);
        cairo_rectangle(cr, 0, 3, 4, 6);
        gunMetal(cr);
    }
    // Near arm holding the rifle.
    limb(cr, 36, 36 + bob, 34 + 3 * s, 48 + bob, 8, shade(o.shirt, -0.1), ink::outline, kLine);
    limb(cr, 34 + 3 * s, 48 + bob, 44, 52 + bob, 6.5, o.skin, ink::outline, kLine);
    ellipse(cr, 44, 52 + bob, 3.8, 3.8);
    fillStroke(cr, o.skin, ink::outline, 1.5);
}

void bloodSplash(cairo_t* cr, double cx, double cy, double size, unsigned seed) {
    Dice dice(seed);
    for (int i = 0; i < 7; ++i) {
        const double a = dice.range(0, 2 * M_PI);
        const double d = dice.range(0.2, 1.0) * size;
        const double r = dice.range(0.12, 0.3) * size;
        ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d * 0.7, r, r * 0.8);
        fillStroke(cr, ink::blood, ink::bloodDark, 1.0);
    }
    ellipse(cr, cx, cy, size * 0.35, size * 0.3);
    fillStroke(cr, ink::blood, ink::bloodDark, 1.0);
}

void bloodPool(cairo_t* cr, double cx, double cy, double rx) {
    ellipse(cr, cx, cy, rx, rx * 0.18);
    fillStroke(cr, withAlpha(ink::blood, 0.9), ink::bloodDark, 1.2);
}

std::string numbered(const std::string& prefix, int n) { return prefix + std::to_string(n) + ".png"; }

// Poses of the walking zombie seen from the front.
FrontPose standPose() {
    FrontPose p;
    p.gun = Gun::RifleAcross;
    p.leftElbow = {15, 52};
    p.leftHand = {19, 62};
    p.rightElbow = {50, 46};
    p.rightHand = {42, 36};
    return p;
}

// Muzzle at (w/2 - 5, 68) from the bottom of a 64 x 100 frame.
FrontPose aimRiflePose() {
    FrontPose p;
    p.gun = Gun::RifleAim;
    p.muzzle = {27, 32};
    p.leftElbow = {16, 46};
    p.leftHand = {27, 40};
    p.rightElbow = {50, 48};
    p.rightHand = {40, 46};
    p.headDx = 2;
    return p;
}

FrontPose aimPistolPose() {
    FrontPose p;
    p.gun = Gun::PistolAim;
    p.muzzle = {27, 32};
    p.leftElbow = {14, 50};
    p.leftHand = {16, 62};
    p.rightElbow = {38, 36};
    p.rightHand = {29, 37};
    p.spread = 7;
    return p;
}

// The window zombie: the walker's build in a 64 x 90 frame (legs cut off).
FrontPose windowPeekPose() {
    FrontPose p;
    p.gun = Gun::RifleUp;
    p.leftElbow = {13, 52};
    p.leftHand = {20, 60};
    p.rightElbow = {52, 52};
    p.rightHand = {48, 44};
    return p;
}

// Muzzle at (w/2, 79) from the bottom of the 64 x 90 frame.
FrontPose windowFirePose() {
    FrontPose p;
    p.gun = Gun::RifleAim;
    p.muzzle = {32, 11};
    p.leftElbow = {14, 40};
    p.leftHand = {30, 26};
    p.rightElbow = {52, 44};
    p.rightHand = {42, 34};
    p.headDx = -7;
    return p;
}

std::vector<Frame> walkerFrames() {
    std::vector<Frame> frames;
    for (int i = 1; i <= 8; ++i) {
        frames.push_back(makeFrame(numbered("LSNpcAnim0", i), 64, 100, [&](cairo_t* cr) {
            cairo_translate(cr, 64, 0);
            cairo_scale(cr, -1, 1);
            drawWalker(cr, i - 1);
        }));
    }
    for (int i = 1; i <= 8; ++i) {
        frames.push_back(makeFrame(numbered("LSNpcAnim1", i), 64, 100, [&](cairo_t* cr) { drawWalker(cr, i - 1); }));
    }
    frames.push_back(
        makeFrame("LSNpcAnim09.png", 64, 100, [](cairo_t* cr) { drawFrontFigure(cr, kWalker, standPose()); }));
    frames.push_back(
        makeFrame("LSNpcAnim10.png", 64, 100, [](cairo_t* cr) { drawFrontFigure(cr, kWalker, aimRiflePose()); }));
    frames.push_back(
        makeFrame("LSNpcAnim19.png", 64, 100, [](cairo_t* cr) { drawFrontFigure(cr, kWalker, aimPistolPose()); }));
    return frames;
}

std::vector<Frame> windowFrames() {
    std::vector<Frame> frames;
    frames.push_back(
        makeFrame("NPC2.png", 64, 90, [](cairo_t* cr) { drawFrontFigure(cr, kWindow, windowPeekPose()); }));
    frames.push_back(
        makeFrame("NPC21.png", 64, 90, [](cairo_t* cr) { drawFrontFigure(cr, kWindow, windowFirePose()); }));
    return frames;
}

// A front-facing figure toppling backwards about its feet, t = 0 (hit) .. 1
// (lying). The body shortens as it falls, as if seen lying towards the
// horizon, so the last frame fits the frame's width.
void drawToppling(cairo_t* cr, const Outfit& o, double t, double frameW, double frameH, double standScale,
                  unsigned seed) {
    const double angle = t == 0 ? 0.12 : -1.52 * std::pow(t, 1.2);
    const double scale = standScale * (1 - 0.18 * t);
    const double length = 96 * scale;
    const double pivotX = std::max(frameW / 2, 12 * scale + std::fabs(std::sin(angle)) * length);
    const double pivotY = frameH - 3 - 13 * scale * std::fabs(std::sin(angle));
    if (t > 0.4) bloodPool(cr, pivotX - length * 0.6, frameH - 5, length * (0.25 + 0.2 * t));
    Saved keep(cr);
    cairo_translate(cr, pivotX, pivotY);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -32, -96);
    FrontPose p;
    p.leftElbow = {6, 30};
    p.leftHand = {2, 20};
    p.rightElbow = {58, 30};
    p.rightHand = {62, 20};
    drawFrontFigure(cr, o, p);
    bloodSplash(cr, 32, 14, 9 + 3 * t, seed);
}

// The walker falling onto the ground (100 x 100, feet on the bottom edge).
std::vector<Frame> walkerDeathFrames() {
    std::vector<Frame> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(makeFrame(numbered("LSNpcDied1", i + 1), 100, 100, [&](cairo_t* cr) {
            drawToppling(cr, kWalker, i / 3.0, 100, 100, 0.9, 11u + unsigned(i));
        }));
    }
    return frames;
}

// The window zombie hit and sinking back below the sill (64 x 90).
std::vector<Frame> windowDeathFrames() {
    const double drops[] = {0, 18, 42, 66};
    const double tilts[] = {-0.12, 0.18, 0.35, 0.5};
    std::vector<Frame> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(makeFrame(numbered("LSNpcDied2", i + 1), 64, 90, [&](cairo_t* cr) {
            Saved keep(cr);
            cairo_translate(cr, 32, 60 + drops[i]);
            cairo_rotate(cr, tilts[i]);
            cairo_translate(cr, -32, -60);
            FrontPose p;
            p.leftElbow = {8, 26};
            p.leftHand = {6, 12};
            p.rightElbow = {56, 40};
            p.rightHand = {58, 54};
            drawFrontFigure(cr, kWindow, p);
            bloodSplash(cr, 32, 14, 8 + 2 * i, 21u + unsigned(i));
        }));
    }
    return frames;
}

// Room enemies: the reference figure scaled 1.8 into a 130 x 180 frame.
constexpr double kRoomScale = 1.8;
constexpr double kRoomDx = (130 - 64 * kRoomScale) / 2;

// Converts a spark position (from the frame's bottom-left) into reference coordinates.
Pt roomMuzzle(double x, double yFromBottom) { return {(x - kRoomDx) / kRoomScale, (180 - yFromBottom) / kRoomScale}; }

void drawRoomFigure(cairo_t* cr, const Outfit& o, const FrontPose& p) {
    Saved keep(cr);
    cairo_translate(cr, kRoomDx, 0);
    cairo_scale(cr, kRoomScale, kRoomScale);
    drawFrontFigure(cr, o, p);
}

FrontPose banditIdle(double breathe) {
    FrontPose p;
    p.gun = Gun::RifleAcross;
    p.leftElbow = {15, 52 + breathe};
    p.leftHand = {19, 62 + breathe};
    p.rightElbow = {50, 46 + breathe};
    p.rightHand = {42, 36 + breathe};
    p.spread = 7;
    return p;
}

FrontPose banditFire() {
    FrontPose p;
    p.gun = Gun::RifleHip;
    p.muzzle = roomMuzzle(81, 65);
    p.leftElbow = {14, 52};
    p.leftHand = {22, 64};
    p.rightElbow = {50, 52};
    p.rightHand = {p.muzzle.x - 4, p.muzzle.y - 2};
    p.spread = 8;
    return p;
}

FrontPose hoodedPose(bool firing) {
    FrontPose p;
    p.gun = Gun::ShotgunHip;
    p.muzzle = roomMuzzle(24, 46);
    if (!firing) p.muzzle = {p.muzzle.x + 3, p.muzzle.y - 4};
    p.leftElbow = {18, 56};
    p.leftHand = {p.muzzle.x + 9, p.muzzle.y - 1};
    p.rightElbow = {50, 52};
    p.rightHand = {46, 64};
    p.spread = 8;
    return p;
}

FrontPose guardPose(bool firing) {
    FrontPose p;
    p.gun = Gun::PistolAim;
    p.muzzle = firing ? roomMuzzle(63, 95) : Pt{40, 56};
    p.leftElbow = {14, 50};
    p.leftHand = {16, 62};
    p.rightElbow = firing ? Pt{42, 44} : Pt{48, 52};
    p.rightHand = {p.muzzle.x + 1, p.muzzle.y + 4};
    p.spread = 6;
    return p;
}

void addMuzzleFlash(cairo_t* cr, Pt reference) {
    const double x = kRoomDx + reference.x * kRoomScale;
    const double y = reference.y * kRoomScale;
    radialGlow(cr, x, y, 16, withAlpha(ink::flash, 0.7), withAlpha(ink::flashHot, 0));
    cairo_arc(cr, x, y, 16, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A room enemy who has seen the crosshair and raised his gun: a red glare
// around him and a red alarm mark by his head, which no player can take for
// the idle pose while there is still time to leave the room.
void drawNoticed(cairo_t* cr, const Outfit& o, const FrontPose& p) {
    const Color alarm = hex(0xff2418);
    radialGlow(cr, 65, 100, 80, withAlpha(alarm, 0.8), withAlpha(alarm, 0));
    cairo_arc(cr, 65, 100, 80, 0, 2 * M_PI);
    cairo_fill(cr);
    drawRoomFigure(cr, o, p);
    addMuzzleFlash(cr, p.muzzle);
    // Over the shoulder away from the muzzle, so the flash never covers it.
    const double x = kRoomDx + p.muzzle.x * kRoomScale > 65 ? 20 : 110;
    cairo_arc(cr, x, 22, 19, 0, 2 * M_PI);
    fillStroke(cr, alarm, ink::outline, 3);
    caption(cr, "!", x, 23, 32, ink::uiText, ink::outline, 2.5);
}

std::vector<Frame> roomEnemyFrames() {
    std::vector<Frame> frames;
    frames.push_back(
        makeFrame("LSAdytumBandit1.png", 130, 180, [](cairo_t* cr) { drawRoomFigure(cr, kBandit, banditIdle(0)); }));
    frames.push_back(
        makeFrame("LSAdytumBandit2.png", 130, 180, [](cairo_t* cr) { drawNoticed(cr, kBandit, banditFire()); }));
    frames.push_back(makeFrame("LSAdytumBanditAnim1.png", 130, 180,
                               [](cairo_t* cr) { drawRoomFigure(cr, kBandit, banditIdle(0)); }));
    frames.push_back(makeFrame("LSAdytumBanditAnim2.png", 130, 180, [](cairo_t* cr) {
        Saved keep(cr);
        cairo_translate(cr, 0, 1.5);
        drawRoomFigure(cr, kBandit, banditIdle(1.5));
    }));
    frames.push_back(makeFrame("LSAdytumBanditAnim3.png", 130, 180,
                               [](cairo_t* cr) { drawRoomFigure(cr, kGuard, guardPose(false)); }));
    frames.push_back(
        makeFrame("LSAdytumBanditAnim4.png", 130, 180, [](cairo_t* cr) { drawNoticed(cr, kGuard, guardPose(true)); }));
    frames.push_back(makeFrame("LSAdytumBanditAnim5.png", 130, 180,
                               [](cairo_t* cr) { drawRoomFigure(cr, kHooded, hoodedPose(false)); }));
    frames.push_back(makeFrame("LSAdytumBanditAnim6.png", 130, 180,
                               [](cairo_t* cr) { drawNoticed(cr, kHooded, hoodedPose(true)); }));
    return frames;
}

// A room enemy crumpling to the floor; the last frame stays as the body.
std::vector<Frame> roomDeathFrames(const std::string& prefix, const Outfit& o, int count, unsigned seed) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / (count - 1);
        frames.push_back(makeFrame(numbered(prefix, i + 1), 190, 180, [&](cairo_t* cr) {
            drawToppling(cr, o, t, 190, 180, kRoomScale * 0.92, seed + unsigned(i));
        }));
    }
    return frames;
}

void drawChair(cairo_t* cr, double x, double y, double s) {
    Saved keep(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    const Color wood = hex(0x6b4526);
    cairo_rectangle(cr, -24, -62, 48, 40);  // back
    fillStroke(cr, wood, ink::outline, 2.2);
    cairo_rectangle(cr, -28, -22, 56, 8);  // seat
    fillStroke(cr, shade(wood, 0.15), ink::outline, 2.2);
    cairo_rectangle(cr, -26, -14, 6, 30);
    fillStroke(cr, shade(wood, -0.2), ink::outline, 2);
    cairo_rectangle(cr, 20, -14, 6, 30);
    fillStroke(cr, shade(wood, -0.2), ink::outline, 2);
}

// The hostage tied to a chair; `shake` moves it a little for the trembling loop.
void drawHostage(cairo_t* cr, double w, double h, double shake, bool tied) {
    drawChair(cr, w / 2, h - 16, 1.35);
    Saved keep(cr);
    cairo_translate(cr, w / 2 - 32 * 1.3 + shake, h - 100 * 1.3 - 10);
    cairo_scale(cr, 1.3, 1.3);
    FrontPose p;
    p.armsBehindBack = tied;
    p.spread = 2;
    drawFrontFigure(cr, kHostage, p);
    if (tied) {
        for (double y : {44.0, 54.0, 74.0}) {
            cairo_move_to(cr, 14, y);
            cairo_curve_to(cr, 26, y + 4, 38, y + 4, 50, y);
            setColor(cr, hex(0xc9a66b));
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
            setColor(cr, ink::outline);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
}

std::vector<Frame> hostageFrames() {
    std::vector<Frame> frames;
    const double shakes[] = {0, -1.2, 1.2};
    const char* names[] = {"LSAdytumHostage.png", "LSAdytumHostage1.png", "LSAdytumHostage2.png"};
    for (int i = 0; i < 3; ++i) {
        frames.push_back(
            makeFrame(names[i], 110, 150, [&](cairo_t* cr) { drawHostage(cr, 110, 150, shakes[i], true); }));
    }
    return frames;
}

// The rescue sequence shown over the victory picture: untied, up, waving.
std::vector<Frame> rescueFrames() {
    std::vector<Frame> frames;
    for (int i = 0; i <= 3; ++i) {
        frames.push_back(makeFrame(numbered("LSHostageRescued", i), 260, 220, [&](cairo_t* cr) {
            radialGlow(cr, 130, 120, 120, withAlpha(ink::gold, 0.55), withAlpha(ink::gold, 0));
            cairo_paint(cr);
            if (i <= 1) {
                Saved keep(cr);
                cairo_translate(cr, 75, 40);
                drawHostage(cr, 110, 150, 0, i == 0);
                if (i == 1) {
                    for (int k = 0; k < 3; ++k) {
                        cairo_move_to(cr, 20 + k * 25, 150 - k * 3);
                        cairo_curve_to(cr, 35 + k * 25, 140, 45 + k * 20, 156, 60 + k * 22, 146);
                        setColor(cr, hex(0xc9a66b));
                        cairo_set_line_width(cr, 3.5);
                        cairo_stroke(cr);
                    }
                }
            } else {
                Saved keep(cr);
                cairo_translate(cr, 130 - 32 * 1.45, 210 - 100 * 1.45);
                cairo_scale(cr, 1.45, 1.45);
                FrontPose p;
                if (i == 3) {
                    p.leftElbow = {8, 24};
                    p.leftHand = {10, 8};
                    p.rightElbow = {56, 24};
                    p.rightHand = {54, 8};
                }
                Outfit freed = kHostage;
                freed.gag = false;
                drawFrontFigure(cr, freed, p);
            }
            if (i == 3) caption(cr, "RESCUED!", 130, 22, 34, ink::gold, ink::outline, 3);
        }));
    }
    return frames;
}

Frame enemySpark() {
    return makeFrame("LSSpark.png", 40, 40, [](cairo_t* cr) {
        radialGlow(cr, 20, 20, 20, withAlpha(ink::flash, 1), withAlpha(ink::flashHot, 0));
        cairo_paint(cr);
        burst(cr, 20, 20, 18, 7, 7, 0.3, ink::flash, ink::flashHot, 1.5);
        ellipse(cr, 20, 20, 5, 5);
        fillStroke(cr, hex(0xffffff), hex(0xffffff), 0);
    });
}

// The bomb with its display; the room writes the countdown over the display
// (its left edge 28 points left of the centre, 5 points above it).
Frame bomb() {
    return makeFrame("LSAdytumBomb.png", 160, 120, [](cairo_t* cr) {
        // Three dynamite sticks behind the timer box.
        for (int i = 0; i < 4; ++i) {
            roundRect(cr, 14 + i * 34, 8, 28, 104, 6);
            gradientStroke(cr, 8, 112, hex(0xd8412e), hex(0x7e1a12), ink::outline, 2.5);
        }
        // Wires.
        const Color wires[] = {hex(0x2f7de1), hex(0xe8d23a), hex(0x3fbf4a)};
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 30 + i * 40, 12);
            cairo_curve_to(cr, 40 + i * 30, -4, 90 + i * 10, 2, 100 + i * 12, 30);
            setColor(cr, wires[i]);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        roundRect(cr, 36, 30, 98, 52, 6);
        gradientStroke(cr, 30, 82, hex(0x4b5058), hex(0x22252a), ink::outline, 2.5);
        // The display the countdown is written on: pixel x 46..126, centred 5 above the middle.
        roundRect(cr, 46, 38, 80, 34, 4);
        fillStroke(cr, hex(0x0c1a0c), hex(0x6ef06e), 1.5);
        ellipse(cr, 128, 40, 3, 3);
        fillStroke(cr, hex(0xff3030), ink::outline, 1);
    });
}

}  // namespace

std::vector<Frame> npcFrames() {
    std::vector<Frame> frames = walkerFrames();
    for (Frame& f : windowFrames()) frames.push_back(std::move(f));
    for (Frame& f : walkerDeathFrames()) frames.push_back(std::move(f));
    for (Frame& f : windowDeathFrames()) frames.push_back(std::move(f));
    for (Frame& f : roomEnemyFrames()) frames.push_back(std::move(f));
    for (Frame& f : roomDeathFrames("LSNpcDied3", kBandit, 4, 31)) frames.push_back(std::move(f));
    for (Frame& f : roomDeathFrames("LSNpcDied4", kHooded, 3, 41)) frames.push_back(std::move(f));
    for (Frame& f : roomDeathFrames("LSNpcDied5", kGuard, 3, 51)) frames.push_back(std::move(f));
    for (Frame& f : hostageFrames()) frames.push_back(std::move(f));
    for (Frame& f : rescueFrames()) frames.push_back(std::move(f));
    frames.push_back(enemySpark());
    frames.push_back(bomb());
    return frames;
}

}  // namespace assetgen
