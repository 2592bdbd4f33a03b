// What the player sees of a battle: the desktop program's screenshot shows the
// battlefield map, an enemy and the HUD each where its dump puts them, on
// every renderer the program has.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "DesktopRun.h"

namespace {

using nlohmann::json;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

class Picture {
public:
    explicit Picture(const std::string& path) {
        int channels = 0;
        if (unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4)) {
            pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
            stbi_image_free(data);
        }
    }
    // Row 0 at the top, as in the file.
    Rgba at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    bool empty() const { return pixels.empty(); }
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

// A node's box on the screen, in design points with the origin bottom-left.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    explicit Box(const json& node) {
        const json& b = node.at("box");
        x = b[0].get<float>(), y = b[1].get<float>(), w = b[2].get<float>(), h = b[3].get<float>();
    }
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool onScreen() const { return x >= 0 && y >= 0 && x + w <= 800 && y + h <= 480; }
};

constexpr int kWidth = 800, kHeight = 480;

const json& childrenOf(const json& node) {
    static const json none = json::array();
    const auto it = node.find("children");
    return it == node.end() ? none : *it;
}

void collect(const json& node, std::vector<const json*>& out) {
    if (!node.value("visible", true)) return;
    out.push_back(&node);
    for (const json& child : childrenOf(node)) collect(child, out);
}

const json* findNamed(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    for (const json& child : childrenOf(node))
        if (const json* found = findNamed(child, name)) return found;
    return nullptr;
}

// The map's own pictures (the battlefield and its cover) composed as the
// map would show them with nothing standing on it.
class MapPicture {
public:
    void add(const json& sprite) {
        layers_.push_back({Box(sprite), Picture(DUNMARROW_ASSET_DIR "/" + sprite.at("file").get<std::string>())});
    }
    bool loaded() const {
        for (const Layer& l : layers_)
            if (l.picture.empty()) return false;
        return !layers_.empty();
    }
    Rgba at(float x, float y) const {
        Rgba out{0, 0, 0, 255};
        for (const Layer& l : layers_) {
            if (!l.box.contains(x, y)) continue;
            const int u = static_cast<int>((x - l.box.x) / l.box.w * static_cast<float>(l.picture.width));
            const int v = static_cast<int>((l.box.y + l.box.h - y) / l.box.h * static_cast<float>(l.picture.height));
            const Rgba c = l.picture.at(u, v);
            const auto mix = [&](int over, int under) { return (over * c.a + under * (255 - c.a)) / 255; };
            out = {mix(c.r, out.r), mix(c.g, out.g), mix(c.b, out.b), 255};
        }
        return out;
    }

private:
    struct Layer {
        Box box;
        Picture picture;
    };
    std::vector<Layer> layers_;
};

bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Renderer {
    const char* name;
    const char* options;  // given to the program
};
void PrintTo(const Renderer& r, std::ostream* os) { *os << r.name; }

class BattleDrawing : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override {
        if (!DesktopRun::programExists()) GTEST_SKIP() << "no desktop program at " << DesktopRun::program();
        ASSERT_FALSE(run_.dataDir().empty());
        const std::string script = run_.dataDir() + "/script.txt";
        std::ofstream(script) << "wait 2\ndump " << dumpPath() << "\nscreenshot " << shotPath() << "\nquit\n";
        ASSERT_EQ(run_.run(std::string(GetParam().options) + " --seed 1 --level 1 --script " + script + " 2>/dev/null"),
                  0)
            << run_.command();
        std::ifstream in(dumpPath());
        ASSERT_TRUE(in) << "the program wrote no dump";
        dump_ = json::parse(in, nullptr, false);
        ASSERT_FALSE(dump_.is_discarded()) << "the dump is not JSON";
        shot_ = Picture(shotPath());
        ASSERT_EQ(shot_.width, kWidth) << "the program wrote no screenshot of the window's size";
        ASSERT_EQ(shot_.height, kHeight);
    }
    std::string dumpPath() const { return run_.dataDir() + "/battle.json"; }
    std::string shotPath() const { return run_.dataDir() + "/battle.png"; }

    // The screenshot at a design point.
    Rgba shotAt(float x, float y) const { return shot_.at(static_cast<int>(x), kHeight - 1 - static_cast<int>(y)); }

    // Something of many colours unlike the bare map is drawn inside `box`
    // (where none of `above` lies over it): a picture, not the map showing
    // through and not a flat fill over it.
    ::testing::AssertionResult drawnOverTheMap(const Box& box, const MapPicture& map,
                                               const std::vector<Box>& above) const {
        int pixels = 0, differing = 0;
        std::set<int> colours;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                if (std::any_of(above.begin(), above.end(), [&](const Box& b) { return b.contains(px, py); })) continue;
                const Rgba seen = shotAt(px, py);
                ++pixels;
                if (near(seen, map.at(px, py), 48)) continue;
                ++differing;
                colours.insert((seen.r >> 3) << 10 | (seen.g >> 3) << 5 | (seen.b >> 3));
            }
        if (pixels >= 500 && differing * 10 >= pixels && colours.size() >= 10) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " of " << pixels << " pixels differ from the bare map, in "
                                             << colours.size() << " colours";
    }

    DesktopRun run_;
    json dump_;
    Picture shot_{""};
};

TEST_P(BattleDrawing, TheMapAnEnemyAndTheHudAreSeenWhereTheDumpPutsThem) {
    const json* mapLayer = findNamed(dump_, "LSGameViewMapLayer");
    ASSERT_NE(mapLayer, nullptr) << "the battle scene holds no map layer";
    std::vector<const json*> onMap, everything;
    collect(*mapLayer, onMap);
    collect(dump_, everything);

    MapPicture map;
    int coverZ = 0;
    for (const json& child : childrenOf(*mapLayer))
        if (child.contains("file") && child.value("visible", true)) {
            map.add(child);
            coverZ = child.at("z").get<int>();
        }
    ASSERT_TRUE(map.loaded()) << "the map's pictures are not in " << DUNMARROW_ASSET_DIR;

    // Everything else with a size is drawn over the map somewhere: the enemies
    // on it and the HUD beside it.
    const std::set<const json*> mapNodes(onMap.begin(), onMap.end());
    std::vector<Box> overMap, hud;
    for (const json* node : everything) {
        const std::string kind = node->value("kind", "");
        if (node == mapLayer || node->contains("file") || kind == "Scene" || kind == "LayerColor") continue;
        const Box box(*node);
        if (box.w <= 0 || box.h <= 0) continue;
        overMap.push_back(box);
        if (!mapNodes.contains(node)) hud.push_back(box);
    }
    const auto underOverlay = [&](float x, float y) {
        for (const Box& b : overMap)
            if (b.contains(x, y)) return true;
        return false;
    };

    // The map: wherever nothing stands on it, the screen shows its pictures.
    int bare = 0, matching = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            if (underOverlay(px, py)) continue;
            ++bare;
            matching += near(shotAt(px, py), map.at(px, py), 24) ? 1 : 0;
        }
    ASSERT_GT(bare, kWidth * kHeight / 4) << "the HUD and the enemies cover most of the screen";
    EXPECT_GE(matching * 100, bare * 95) << matching << " of " << bare << " bare map pixels show the map";

    // The largest enemy standing in front of the cover, where the HUD leaves it clear.
    const json* enemy = nullptr;
    for (const json* node : onMap) {
        if (node->value("name", "") != "LSGameNPC" || node->at("z").get<int>() <= coverZ) continue;
        const Box box(*node);
        if (box.onScreen() && (enemy == nullptr || box.w * box.h > Box(*enemy).w * Box(*enemy).h)) enemy = node;
    }
    ASSERT_NE(enemy, nullptr) << "no enemy stands on the screen in front of the cover";
    EXPECT_TRUE(drawnOverTheMap(Box(*enemy), map, hud)) << "the enemy at " << enemy->at("box");

    // The HUD: the fire button.
    const json* fire = nullptr;
    for (const json* node : everything)
        if (node->value("frame", "") == "Shoot.png") fire = node;
    ASSERT_NE(fire, nullptr) << "the battle shows no fire button";
    EXPECT_TRUE(drawnOverTheMap(Box(*fire), map, {})) << "the fire button at " << fire->at("box");
}

// Each renderer the program can draw with; a new one is one more entry.
INSTANTIATE_TEST_SUITE_P(Renderers, BattleDrawing,
                         ::testing::Values(Renderer{"software", ""}, Renderer{"gles2", "--renderer gles2"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
