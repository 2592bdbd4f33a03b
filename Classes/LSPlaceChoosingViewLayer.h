#pragma once
// A menu picture of places: its one open place leads to the lobby, its back corner to the opening screen.
#include "engine/Engine.h"

class LSPlaceChoosingViewLayer : public engine::Layer {
public:
    static LSPlaceChoosingViewLayer* create();
    static void setMytag(int tag) { mytag = tag; }
    static int mytag;
    // The one return tag: a scene of its own.
    static constexpr int kAsScene = 0;

    // The two touch regions, proportional to the window.
    static engine::Rect backRegion();
    static engine::Rect placeRegion();

    LSPlaceChoosingViewLayer();
    ~LSPlaceChoosingViewLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onBackKey() override;
};
