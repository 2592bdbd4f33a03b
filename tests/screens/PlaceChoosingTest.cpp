// The place-choosing screen: its back corner and its one place.
#include "LSAdHandler.h"
#include "LSPlaceChoosingView.h"
#include "ScreenFixture.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class PlaceChoosing : public screens::ScreenTest {};

TEST_F(PlaceChoosing, EnteringReportsFiveAndTheRegionsLead) {
    struct Case {
        engine::Vec2 touch;
        const char* leadsTo;
        std::vector<int> codes;
    };
    // The third point lies on neither region, so the screen stays and its entry code remains the
    // only one.
    for (const Case& c :
         {Case{{0, 20}, "LSOpeningViewLayer", {kStatusLobby, kStatusOpening}},  // the back region reaches past the edge
          Case{{630, 170}, "LSLobbyViewLayer", {kStatusLobby, kStatusLobby}},
          Case{{400, 400}, "LSPlaceChoosingViewLayer", {kStatusLobby}}}) {
        SCOPED_TRACE(c.leadsTo);
        // Cleared before the scene runs, unlike show(), which clears afterwards. That keeps the
        // code reported on entering as the first in each expected list.
        h.clearTrace();
        h.runScene(LSPlaceChoosingView::scene());
        h.tap(c.touch);
        h.step();
        EXPECT_EQ(topName(), c.leadsTo);
        EXPECT_EQ(h.statusCodes(), c.codes);
    }
}

TEST_F(PlaceChoosing, BackKeyOpensTheOpeningScreen) {
    show(LSPlaceChoosingView::scene());
    h.back();
    h.step();
    EXPECT_EQ(topName(), "LSOpeningViewLayer");
    EXPECT_TRUE(h.traced("log Android- KeyBackClicked!"));
}

}  // namespace
