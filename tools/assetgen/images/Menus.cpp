// Buttons of the opening screen, lobby and result screens ("coordinates1")
// and the shop's tabs, rows and buttons ("coordinates2").
//
// Opening screen: the bottom row (share, shop, options) stands 140 points
// apart, so those buttons are 124 wide; new game and continue are the big
// ones. Result screens put their buttons 20 points apart from x = 200, so
// four 110-wide buttons end at 645. Shop tabs are 78 high on an 88 pitch and
// stop short of the catalogue at x = 245; a catalogue row is 520 x 160.
#include "Art.h"

#include <cmath>

namespace assetgen {

namespace {

const Color kRedTop = hex(0xa61e1f), kRedBottom = hex(0x450909);
const Color kGreyTop = hex(0x5a6068), kGreyBottom = hex(0x24272b);
const Color kGreenTop = hex(0x5f9a2e), kGreenBottom = hex(0x234010);

Frame button(const std::string& name, int w, int h, const std::string& text, double size, Color top = kRedTop,
             Color bottom = kRedBottom) {
    return {name, buttonImage(w, h, text, top, bottom, size)};
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    gradientStroke(cr, cy - r, cy + r, hex(0xffe27a), hex(0xc48a12), ink::outline, 2);
    caption(cr, "$", cx, cy + 0.5, r * 1.1, hex(0x8a5a06), ink::outline, 0);
}

// A blood-lettered title plate for the opening screen.
Frame title() {
    return makeFrame("Title.png", 460, 130, [](cairo_t* cr) {
        radialGlow(cr, 230, 60, 230, withAlpha(hex(0x000000), 0.55), withAlpha(hex(0x000000), 0));
        cairo_paint(cr);
        fittedCaption(cr, "DUNMARROW", 230, 56, 66, 430, hex(0xd21f1a), ink::outline, 5);
        // Drips under the letters.
        Dice dice(7);
        for (int i = 0; i < 9; ++i) {
            const double x = 50 + i * 45 + dice.range(-8, 8);
            const double len = dice.range(6, 18);
            roundRect(cr, x, 74, 4, len, 2);
            fillStroke(cr, hex(0xb5140f), ink::outline, 0);
            ellipse(cr, x + 2, 74 + len, 3.2, 3.6);
            fillStroke(cr, hex(0xb5140f), ink::outline, 0);
        }
        caption(cr, "Z O M B I E   R E S C U E", 230, 110, 20, hex(0xe9e2cf), ink::outline, 3);
    });
}

// Lobby shop button: a coin beside the caption.
Frame lobbyShop() {
    return makeFrame("LSLobbyShopButton.png", 120, 60, [](cairo_t* cr) {
        Image plate = buttonImage(120, 60, "", kGreenTop, kGreenBottom, 20);
        cairo_set_source_surface(cr, plate.surface(), 0, 0);
        cairo_paint(cr);
        coin(cr, 30, 30, 13);
        caption(cr, "SHOP", 76, 30, 20, ink::uiText, ink::outline, 2.5);
    });
}

// Back button with an arrow.
Frame back() {
    return makeFrame("LSBack.png", 100, 60, [](cairo_t* cr) {
        Image plate = buttonImage(100, 60, "", kGreyTop, kGreyBottom, 20);
        cairo_set_source_surface(cr, plate.surface(), 0, 0);
        cairo_paint(cr);
        cairo_move_to(cr, 12, 30);
        cairo_line_to(cr, 28, 18);
        cairo_line_to(cr, 28, 42);
        cairo_close_path(cr);
        fillStroke(cr, ink::uiText, ink::outline, 2);
        caption(cr, "BACK", 60, 30, 18, ink::uiText, ink::outline, 2.5);
    });
}

// Shop tab: the kind's silhouette and name; the selected one glows red.
Frame tab(const std::string& name, const std::string& label, int kind, bool selected) {
    return makeFrame(name, 230, 78, [&](cairo_t* cr) {
        cairo_move_to(cr, 0, 4);
        cairo_line_to(cr, 210, 4);
        cairo_line_to(cr, 226, 39);
        cairo_line_to(cr, 210, 74);
        cairo_line_to(cr, 0, 74);
        cairo_close_path(cr);
        gradientStroke(cr, 4, 74, selected ? hex(0xc42a22) : hex(0x4a4f56), selected ? hex(0x5a0b0b) : hex(0x1f2226),
                       ink::outline, 3);
        const Color icon = selected ? ink::uiText : hex(0xa8adb4);
        setColor(cr, icon);
        switch (kind) {
            case 0:  // sniper rifle with scope
                cairo_rectangle(cr, 12, 40, 84, 7);
                cairo_rectangle(cr, 34, 30, 32, 8);
                cairo_rectangle(cr, 12, 40, 20, 16);
                break;
            case 1:  // rifle with magazine
                cairo_rectangle(cr, 12, 36, 80, 9);
                cairo_rectangle(cr, 46, 44, 9, 16);
                cairo_rectangle(cr, 12, 36, 16, 18);
                break;
            case 2:  // pistol
                cairo_rectangle(cr, 30, 30, 46, 11);
                cairo_rectangle(cr, 32, 40, 12, 22);
                break;
            default:
                cairo_arc(cr, 52, 44, 15, 0, 2 * M_PI);
                cairo_rectangle(cr, 46, 24, 12, 8);
                break;
        }
        cairo_fill(cr);
        const Color text = selected ? ink::gold : ink::uiText;
        const auto space = label.find(' ');
        if (space == std::string::npos) {
            fittedCaption(cr, label, 155, 39, 20, 104, text, ink::outline, 2.5);
        } else {
            fittedCaption(cr, label.substr(0, space), 155, 28, 19, 104, text, ink::outline, 2.5);
            fittedCaption(cr, label.substr(space + 1), 155, 51, 19, 104, text, ink::outline, 2.5);
        }
    });
}

// One catalogue row: the picture in a display case on the left (x 20..,
// vertically centred), the price with its coin under the case, the figures
// from the middle, and the button centred at three quarters of the width, its
// own height above the bottom. The case ends at x 226 so the grenade count,
// written centred at the middle of the row, stands clear of it. Under the
// button lies an "OWNED" stamp that every button covers: it shows only in a
// row left without a button, the silencer once it is bought.
Frame catalogueRow() {
    return makeFrame("LSShopPurchaseTableCellBk.png", 520, 160, [](cairo_t* cr) {
        roundRect(cr, 3, 3, 514, 154, 14);
        gradientStroke(cr, 3, 157, hex(0x3d4238), hex(0x1c1f1a), ink::outline, 3);
        roundRect(cr, 12, 14, 214, 94, 10);
        fillStroke(cr, withAlpha(hex(0x000000), 0.3), withAlpha(hex(0x8a8f84), 0.5), 1.5);
        // Rivets in the corners.
        for (double x : {14.0, 506.0}) {
            for (double y : {14.0, 146.0}) {
                ellipse(cr, x, y, 3, 3);
                fillStroke(cr, hex(0x8a8f84), ink::outline, 1);
            }
        }
        roundRect(cr, 347, 92, 86, 36, 10);
        fillStroke(cr, withAlpha(ink::uiGreen, 0.25), ink::uiGreen, 2.5);
        caption(cr, "OWNED", 390, 110, 18, ink::uiGreen, ink::outline, 2.5);
    });
}

// Ammunition section (anchored at its bottom-left): the stock and pack
// figures are written from x = 256 at 48 and 23 points above the bottom;
// the buy button sits centred at x = 420.
Frame ammoSection() {
    return makeFrame("LSShopBuyBulletBk.png", 520, 100, [](cairo_t* cr) {
        roundRect(cr, 3, 3, 514, 94, 12);
        gradientStroke(cr, 3, 97, hex(0x40362a), hex(0x1e1913), ink::outline, 3);
        for (int i = 0; i < 4; ++i) {
            roundRect(cr, 20 + i * 16, 28, 12, 44, 4);
            gradientStroke(cr, 28, 72, hex(0xf6d36b), hex(0xb07d1f), ink::outline, 1.8);
        }
        caption(cr, "AMMO", 52, 86, 14, ink::gold, ink::outline, 2);
        leftText(cr, "STOCK", 120, 100 - 48, 18, ink::uiText, ink::outline, 2);
        leftText(cr, "PRICE/PACK", 120, 100 - 23, 14, ink::uiText, ink::outline, 2);
    });
}

}  // namespace

std::vector<Frame> frontEndFrames() {
    std::vector<Frame> frames;
    frames.push_back(title());
    frames.push_back(button("NewGame.png", 240, 66, "NEW GAME", 30));
    frames.push_back(button("Continue.png", 240, 66, "CONTINUE", 30));
    frames.push_back(button("Shop.png", 124, 56, "SHOP", 22, kGreenTop, kGreenBottom));
    frames.push_back(button("Options.png", 124, 56, "OPTIONS", 20, kGreyTop, kGreyBottom));
    frames.push_back(button("Share.png", 124, 56, "SHARE", 22, kGreyTop, kGreyBottom));
    frames.push_back(back());
    frames.push_back(lobbyShop());
    frames.push_back(button("LSGameOverReplay.png", 110, 56, "REPLAY", 20, kGreyTop, kGreyBottom));
    frames.push_back(button("LSGameOverShop.png", 110, 56, "SHOP", 20, kGreenTop, kGreenBottom));
    frames.push_back(button("LSGameOverSelect.png", 110, 56, "SELECT", 20, kGreyTop, kGreyBottom));
    frames.push_back(button("LSGameOverNextLevel.png", 110, 56, "NEXT", 22));
    return frames;
}

std::vector<Frame> shopFrames() {
    std::vector<Frame> frames;
    const char* names[4][2] = {{"AWPSelected.png", "AWPUnselected.png"},
                               {"machineGunSelected.png", "machineGunUnselected.png"},
                               {"pistolSelected.png", "pistolUnselected.png"},
                               {"grenadeSelected.png", "grenadeUnselected.png"}};
    const char* labels[4] = {"SNIPER", "MACHINE GUN", "PISTOL", "GRENADE"};
    for (int k = 0; k < 4; ++k) {
        frames.push_back(tab(names[k][0], labels[k], k, true));
        frames.push_back(tab(names[k][1], labels[k], k, false));
    }
    frames.push_back(catalogueRow());
    frames.push_back(ammoSection());
    frames.push_back(makeFrame("LSShopMoney.png", 30, 30, [](cairo_t* cr) { coin(cr, 15, 15, 13); }));
    frames.push_back(button("LSShopBuy.png", 110, 50, "BUY", 22, kRedTop, kRedBottom));
    frames.push_back(button("LSShopUse.png", 110, 50, "USE", 22, kGreyTop, kGreyBottom));
    frames.push_back(makeFrame("LSShopWeaponSelected.png", 110, 50, [](cairo_t* cr) {
        Image plate = buttonImage(110, 50, "", kGreenTop, kGreenBottom, 18);
        cairo_set_source_surface(cr, plate.surface(), 0, 0);
        cairo_paint(cr);
        cairo_move_to(cr, 14, 25);
        cairo_line_to(cr, 21, 33);
        cairo_line_to(cr, 33, 15);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        setColor(cr, ink::uiText);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        fittedCaption(cr, "EQUIPPED", 70, 25, 15, 66, ink::uiText, ink::outline, 2);
    }));
    return frames;
}

}  // namespace assetgen
