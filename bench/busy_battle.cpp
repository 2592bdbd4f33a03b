// A scripted busy battle of level 1, frame by frame, on the real engine and
// game with the window's drawing path (SDL's software renderer, off screen,
// 800 x 480): two machine-gun bursts with the crosshair sweeping the field,
// two grenade blasts, a helicopter pass, then the doors and one of them opened
// into its room. The battle's pictures are preloaded as the window preloads
// them at launch (those of the first frame before it, the others one a frame
// after it, a large one in bands of rows over several), so the first second
// and first appearances count like any other frames.
//
// Prints, over every frame, the update and draw times (p50, p99, max), the
// frames over 4 ms and 8 ms, and the worst frame with what happened in it.
// Goals: no frame over 8 ms (update + draw), p99 under 4 ms; none over 8 ms
// in the first second either.
// Argument: the number of runs (default 3); the figures are of the worst run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "SdlOffscreen.h"
#include "SdlPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFirstSecond = "first second after launch";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Frame {
    double updateMs = 0, drawMs = 0;
    std::string phase;
    int uploads = 0;  // textures made during the frame (first appearances)
    unsigned particles = 0;
    int copies = 0;
    double total() const { return updateMs + drawMs; }
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

unsigned particlesIn(const engine::Node& node) {
    unsigned n = 0;
    if (const auto* p = dynamic_cast<const engine::ParticleSystemQuad*>(&node)) n += p->getParticleCount();
    for (const engine::Node* child : node.getChildren()) n += particlesIn(*child);
    return n;
}

class BusyBattle {
public:
    BusyBattle() : target_(800, 480) {
        battletest::Loadout loadout = battletest::machineGunner();
        loadout.grenades = 5;
        if (!battletest::writeSave(h_.dbPath(), loadout)) std::fprintf(stderr, "busy_battle: cannot write the save\n");
        engine::sdl::installTextMeasurer();
        // As at launch: pictures decode from the moment the game asks for them.
        engine::TextureCache::instance().setDecodeOnAdd(true);
    }

    std::vector<Frame> run() {
        const auto launchStart = Clock::now();
        h_.launch(1);
        // What the window does once it is open: its renderer readies textures.
        engine::TextureCache::instance().setUploader(&target_.resources().textures());
        engine::Director::instance().preloadRunningScene();
        launchMs_ = msSince(launchStart);
        battle_ = LSGameViewLayer::sharedLSGameViewLayer();
        if (!battle_) return {};
        frames(kFirstSecond, 60, nullptr);
        burst("machine-gun burst 1", 3.0);
        frames("pause", 30, nullptr);
        grenade("grenade blast 1", {300, 200});
        grenade("grenade blast 2", {520, 260});
        switchTo(2);
        battle_->helicopterAppear();
        burst("helicopter pass, machine-gun burst 2", 3.0);
        frames("helicopter pass", 180, nullptr);
        battle_->updateNPCNum(0, 0);  // the field cleared: doors and rooms
        frames("doors appear", 60, nullptr);
        battle_->doorOpen(0);
        frames("door opened into a room", 180, nullptr);
        return std::move(frames_);
    }
    double launchMs() const { return launchMs_; }

private:
    void frames(const std::string& phase, int count, const std::function<void(int)>& each) {
        for (int i = 0; i < count; ++i) {
            if (each) each(i);
            Frame f;
            f.phase = phase;
            const std::size_t before = target_.resources().textures().size();
            auto start = Clock::now();
            h_.step();
            f.updateMs = msSince(start);
            start = Clock::now();
            const engine::sdl::SubmissionStats stats = target_.drawScene();
            f.drawMs = msSince(start);
            f.uploads = static_cast<int>(target_.resources().textures().size() - before);
            f.copies = stats.copies + stats.rotatedCopies;
            if (const engine::Scene* scene = h_.runningScene()) f.particles = particlesIn(*scene);
            frames_.push_back(f);
        }
    }
    // The fire button held while a second finger drags the crosshair across the field.
    void burst(const std::string& phase, double seconds) {
        const engine::Vec2 fire = battle_->getShootButton()->getPosition();
        const engine::Vec2 start{200, 240};
        h_.down(1, start);
        h_.down(5, fire);
        const int count = static_cast<int>(seconds * 60);
        frames(phase, count, [&](int i) {
            const float t = static_cast<float>(i) / 60.0f;
            h_.move(1, {start.x + 250 * std::sin(t * 1.7f) + 150, start.y + 90 * std::sin(t * 2.9f)});
        });
        h_.up(5, fire);
        h_.up(1, start);
    }
    void switchTo(int slot) {
        const engine::Vec2 button = battle_->getSwitchWeaponButton()->getPosition();
        for (int i = 0; i < 4 && battle_->getWeaponSlot() != slot; ++i) {
            h_.down(6, button);
            frames("switching weapons", 1, nullptr);
            h_.up(6, button);
        }
    }
    void grenade(const std::string& phase, engine::Vec2 at) {
        switchTo(4);
        battle_->getGunFocus()->setPosition(at);
        const engine::Vec2 fire = battle_->getShootButton()->getPosition();
        h_.down(5, fire);
        frames(phase, 1, nullptr);
        h_.up(5, fire);
        frames(phase, 150, nullptr);
    }

    GameHarness h_{7};
    engine::sdl::OffscreenRenderer target_;
    LSGameViewLayer* battle_ = nullptr;
    std::vector<Frame> frames_;
    double launchMs_ = 0;
};

void report(const std::vector<Frame>& frames, double launchMs) {
    std::vector<double> update, draw, total;
    for (const Frame& f : frames) update.push_back(f.updateMs), draw.push_back(f.drawMs), total.push_back(f.total());
    const auto worst = std::max_element(frames.begin(), frames.end(),
                                        [](const Frame& a, const Frame& b) { return a.total() < b.total(); });
    const auto over = [&](double ms) {
        return std::count_if(total.begin(), total.end(), [ms](double t) { return t > ms; });
    };
    std::printf("frames %zu, battle built and preloaded in %.1f ms\n", frames.size(), launchMs);
    std::printf("update ms: p50 %.3f  p99 %.3f  max %.3f\n", percentile(update, 0.5), percentile(update, 0.99),
                *std::max_element(update.begin(), update.end()));
    std::printf("draw ms:   p50 %.3f  p99 %.3f  max %.3f\n", percentile(draw, 0.5), percentile(draw, 0.99),
                *std::max_element(draw.begin(), draw.end()));
    std::printf("frame ms:  p50 %.3f  p99 %.3f  max %.3f  (over 4 ms: %td, over 8 ms: %td)\n", percentile(total, 0.5),
                percentile(total, 0.99), worst->total(), over(4), over(8));
    std::printf(
        "worst frame #%td: %.3f ms (update %.3f, draw %.3f) during \"%s\": %u particles, %d copies, %d uploads\n",
        worst - frames.begin(), worst->total(), worst->updateMs, worst->drawMs, worst->phase.c_str(), worst->particles,
        worst->copies, worst->uploads);
    std::vector<std::size_t> order(frames.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return frames[a].total() > frames[b].total(); });
    std::printf("next worst:");
    for (std::size_t k = 1; k < std::min<std::size_t>(6, order.size()); ++k)
        std::printf(" #%zu %.2f ms (%s, %u particles, %d copies)", order[k], frames[order[k]].total(),
                    frames[order[k]].phase.c_str(), frames[order[k]].particles, frames[order[k]].copies);
    std::printf("\n");
    int uploads = 0;
    for (const Frame& f : frames) uploads += f.phase == kFirstSecond ? 0 : f.uploads;
    std::printf("textures first uploaded after the first second: %d\n", uploads);
    double firstSecondMax = 0;
    int firstSecondUploads = 0;
    for (const Frame& f : frames)
        if (f.phase == kFirstSecond)
            firstSecondMax = std::max(firstSecondMax, f.total()), firstSecondUploads += f.uploads;
    std::printf("first second after launch: longest frame %.3f ms, %d pictures uploaded over its frames\n",
                firstSecondMax, firstSecondUploads);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<Frame> worstRun;
    double worstLaunch = 0, worstMax = -1;
    for (int r = 0; r < runs; ++r) {
        std::vector<Frame> frames;
        double launchMs = 0;
        {
            BusyBattle battle;
            frames = battle.run();
            launchMs = battle.launchMs();
        }
        if (frames.empty()) {
            std::fprintf(stderr, "busy_battle: the battle did not start\n");
            return 1;
        }
        const double max = std::max_element(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
                               return a.total() < b.total();
                           })->total();
        if (max > worstMax) worstMax = max, worstRun = std::move(frames), worstLaunch = launchMs;
    }
    std::printf("busy battle, level 1, software renderer off screen, worst of %d runs\n", runs);
    report(worstRun, worstLaunch);
    return 0;
}
