// Writes each level's battlefield ("GameBk%d.png") and cover ("Cover%d.png"),
// the lobby cells that show a miniature of each battlefield, and the check
// pictures with every slot marked.
#include "Art.h"
#include "LevelPainting.h"
#include "tables/LevelCount.h"
#include "tables/LevelTables.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

// Lobby cell: a miniature of the battlefield in a frame, with a light plate in
// the middle for the red level number (or the lock).
Image lobbyCell(const Image* battlefield, int level) {
    Image img(340, 150);
    Pen pen(img);
    cairo_t* cr = pen;
    roundRect(cr, 3, 3, 334, 144, 14);
    fillStroke(cr, hex(0x1d2024), ink::outline, 4);
    if (battlefield) {
        Saved keep(cr);
        roundRect(cr, 10, 10, 320, 130, 10);
        cairo_clip(cr);
        cairo_translate(cr, 10, 10);
        cairo_scale(cr, 320.0 / kPicW, 130.0 / kPicH);
        cairo_set_source_surface(cr, battlefield->surface(), 0, 0);
        cairo_paint(cr);
    }
    roundRect(cr, 10, 10, 320, 130, 10);
    setColor(cr, withAlpha(ink::uiRed, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipse(cr, 170, 75, 56, 46);
    fillStroke(cr, withAlpha(hex(0xf4efe4), 0.82), ink::outline, 3);
    if (level > 0) {
        roundRect(cr, 14, 14, 82, 22, 6);
        fillStroke(cr, withAlpha(hex(0x000000), 0.6), withAlpha(ink::outline, 0.8), 1);
        leftText(cr, "MISSION", 22, 25, 13, ink::gold, ink::outline, 1.5);
    }
    return img;
}

Image lock() {
    Image img(70, 84);
    Pen pen(img);
    cairo_t* cr = pen;
    cairo_set_line_width(cr, 10);
    setColor(cr, ink::outline);
    cairo_arc(cr, 35, 34, 20, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0xb8bcc4));
    cairo_arc(cr, 35, 34, 20, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    roundRect(cr, 6, 34, 58, 46, 8);
    gradientStroke(cr, 34, 80, hex(0xf2c230), hex(0xa87410), ink::outline, 3.5);
    ellipse(cr, 35, 52, 6, 6);
    fillStroke(cr, ink::outline, ink::outline, 0);
    cairo_rectangle(cr, 32.5, 54, 5, 14);
    setColor(cr, ink::outline);
    cairo_fill(cr);
    return img;
}

// "GameBk7.png" for ("GameBk", 7).
std::string levelName(const std::string& prefix, int level) { return prefix + std::to_string(level) + ".png"; }

// The frames the slots are laid out for, drawn into the check pictures.
struct DebugSprites {
    std::vector<Frame> frames = npcFrames();
    const Image& get(const std::string& name) const {
        for (const Frame& f : frames) {
            if (f.name == name) return f.image;
        }
        return frames.front().image;
    }
};

void paintSprite(cairo_t* cr, const Image& sprite, double x, double y, double scale) {
    Saved keep(cr);
    cairo_translate(cr, px(x), py(y));
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, sprite.surface(), -sprite.width() / 2.0, -sprite.height() / 2.0);
    cairo_paint(cr);
}

void outline(cairo_t* cr, const Box& b, Color c) {
    mapRect(cr, b);
    setColor(cr, c);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

void writeLevelImages(const std::filesystem::path& dir, Manifest& manifest, Atlas& cells1, Atlas& cells2) {
    std::size_t problems = 0;
    for (int level = 1; level <= kLevelCount; ++level) {
        Layout L = layoutFor(level);
        validate(L, level);
        for (const std::string& p : L.problems) std::fprintf(stderr, "assetgen: %s\n", p.c_str());
        problems += L.problems.size();
        const Image battlefield = drawBattlefield(L);
        writeImageFile(battlefield, levelName("GameBk", level), dir, manifest);
        writeImageFile(cutCover(L, battlefield), levelName("Cover", level), dir, manifest);
        Atlas& cells = level <= 10 ? cells1 : cells2;
        cells.add(Frame{levelName("TableCellSprite", level), lobbyCell(&battlefield, level)});
    }
    // An edit of the level tables that leaves an enemy floating or a door
    // hidden stops the build here rather than reaching a player.
    if (problems > 0)
        throw std::runtime_error(std::to_string(problems) +
                                 " slots or doors have no believable place; assetgen --check DIR draws them");
    cells1.add(Frame{"TableCellSprite.png", lobbyCell(nullptr, 0)});
    cells1.add(Frame{"LSLock.png", lock()});
}

void writeLevelDebugImages(const std::filesystem::path& dir) {
    const DebugSprites sprites;
    for (int level = 1; level <= kLevelCount; ++level) {
        Layout L = layoutFor(level);
        validate(L, level);
        for (const std::string& p : L.problems) std::printf("%s\n", p.c_str());
        const Image battlefield = drawBattlefield(L);
        const Image cover = cutCover(L, battlefield);
        Image check(kPicW, kPicH);
        Pen pen(check);
        cairo_t* cr = pen;
        cairo_set_source_surface(cr, battlefield.surface(), 0, 0);
        cairo_paint(cr);
        // Window enemies popped up to their display points, then the cover over them.
        for (const WindowSlot& w : L.windows) paintSprite(cr, sprites.get("NPC21.png"), w.dx, w.dy, w.scale);
        cairo_set_source_surface(cr, cover.surface(), 0, 0);
        cairo_paint(cr);
        for (const PatrolSlot& p : L.patrols) {
            paintSprite(cr, sprites.get("LSNpcAnim10.png"), p.cx - p.range / 2, p.cy - 3, p.scale);
            paintSprite(cr, sprites.get("LSNpcAnim09.png"), p.cx + p.range / 2, p.cy - 3, p.scale);
            cairo_move_to(cr, px(p.cx - p.range / 2), py(p.feet()));
            cairo_line_to(cr, px(p.cx + p.range / 2), py(p.feet()));
            setColor(cr, hex(0x00ff40));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        for (const WindowSlot& w : L.windows) {
            outline(cr, w.hide, hex(0xff2020));
            outline(cr, w.display, hex(0x2080ff));
        }
        for (const DoorSlot& d : L.doors) outline(cr, d.box(), hex(0xffe020));
        const double ground = bulletTrailRange[level - 1];
        cairo_move_to(cr, 0, py(ground));
        cairo_line_to(cr, kPicW, py(ground));
        setColor(cr, withAlpha(hex(0x00ffff), 0.7));
        const double dash[] = {8, 6};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        check.writePng((dir / ((level < 10 ? "check0" : "check") + std::to_string(level) + ".png")).string());
    }
}

}  // namespace assetgen
