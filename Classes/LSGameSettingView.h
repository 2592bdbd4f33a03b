#pragma once
// The music, effects and vibration switches, laid over the opening screen:
// over the opening scene (return tag 0) or over the opening overlay of a paused battle (1).
#include "engine/Engine.h"

class LSGameSettingView : public engine::Layer {
public:
    static LSGameSettingView* create();
    static void setMytag(int tag) { mytag = tag; }
    static int mytag;
    // Return tags: over the opening scene, or over the opening overlay.
    static constexpr int kOverOpeningScene = 0, kOverOpeningOverlay = 1;

    // Switch tags: the "on" and "off" picture of each pair.
    static constexpr int kMusicOn = 1, kMusicOff = 2, kEffectOn = 3, kEffectOff = 4, kVibrationOn = 5,
                         kVibrationOff = 6;

    LSGameSettingView();
    ~LSGameSettingView() override;
    bool init() override;
    void onEnter() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onBackKey() override;

    engine::Sprite* getBackground() const { return background; }

private:
    void flipSwitch(int tag);
    void close();

    int pressedTag = -1;
    engine::Sprite* background = nullptr;
};
