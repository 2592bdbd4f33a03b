// The table view: cells for the visible rows only, dragging, taps, reloads.
#include "EngineFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// Ten rows of 50 points in a 200 x 120 view at (100, 100); like the lobby it
// re-registers the table at -128 on every scroll and listens below it.
class Lister : public Layer, public TableViewDataSource, public TableViewDelegate {
public:
    TableView* table = nullptr;
    unsigned rows = 10, built = 0, scrolls = 0;
    std::vector<unsigned> touched;
    std::vector<std::string> own;

    bool init() override {
        if (!Layer::init()) return false;
        table = TableView::create(this, Size(200, 120));
        table->setDelegate(this);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
        table->setPosition(100, 100);
        addChild(table);
        setTouchEnabled(true);
        return true;
    }
    Size cellSizeForTable(TableView*) override { return {200, 50}; }
    unsigned numberOfCellsInTableView(TableView*) override { return rows; }
    TableViewCell* tableCellAtIndex(TableView*, unsigned idx) override {
        ++built;
        TableViewCell* cell = TableViewCell::create();
        Node* button = Node::create();
        button->setTag(static_cast<int>(idx) + 1);
        button->setContentSize({40, 40});
        cell->addChild(button);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(TableView*) override {
        ++scrolls;
        TouchDispatcher::instance().removeDelegate(table);
        TouchDispatcher::instance().addTargetedDelegate(table, -128, false);
    }
    void scrollViewDidZoom(TableView*) override {}
    void onTouchesBegan(const TouchList&) override { own.push_back("began"); }
    void onTouchesEnded(const TouchList&) override { own.push_back("ended"); }
};

class engineTableView : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lister_ = create<Lister>();
        runScene()->addChild(lister_);
    }
    std::vector<unsigned> heldRows() const {
        std::vector<unsigned> rows;
        for (unsigned i = 0; i < 12; ++i)
            if (lister_->table->cellAtIndex(i) != nullptr) rows.push_back(i);
        return rows;
    }
    static void drag(int id, std::initializer_list<Vec2> path) {
        TouchDispatcher& touches = TouchDispatcher::instance();
        auto it = path.begin();
        touches.touchesBegan({{id, *it}});
        for (++it; it != path.end(); ++it) touches.touchesMoved({{id, *it}});
        touches.touchesEnded({{id, *(path.end() - 1)}});
    }
    Lister* lister_ = nullptr;
};

TEST_F(engineTableView, HoldsCellsOnlyForVisibleRowsWithTheFirstRowOnTop) {
    EXPECT_EQ(heldRows(), (std::vector<unsigned>{0, 1, 2}));
    // Row 0's top edge is the view's top edge, on the screen.
    const Vec2 rowZeroTop = lister_->table->cellAtIndex(0)->convertToWorldSpace({0, 50});
    EXPECT_EQ(rowZeroTop, Vec2(100, 220));
    EXPECT_EQ(lister_->table->getMaxScrollOffset(), 380.0f);
}

TEST_F(engineTableView, DraggingScrollsThroughReRegistrationAndTheLayerBelowStillGetsTheTouch) {
    drag(0, {{150, 120}, {150, 170}, {150, 220}});  // up by 100 points
    EXPECT_FLOAT_EQ(lister_->table->getScrollOffset(), 100.0f);
    EXPECT_EQ(lister_->scrolls, 2u);
    EXPECT_EQ(heldRows(), (std::vector<unsigned>{2, 3, 4}));
    EXPECT_EQ(lister_->table->cellAtIndex(0), nullptr);
    EXPECT_TRUE(lister_->touched.empty());  // a drag is not a tap
    EXPECT_EQ(lister_->own, (std::vector<std::string>{"began", "ended"}));

    drag(1, {{150, 110}, {150, 900}});  // far past the end: clamped
    EXPECT_FLOAT_EQ(lister_->table->getScrollOffset(), 380.0f);
    EXPECT_EQ(heldRows(), (std::vector<unsigned>{7, 8, 9}));

    // The held cell's children are hit in the cell's own space.
    Node* button = lister_->table->cellAtIndex(9)->getChildByTag(10);
    const Vec2 inCell = lister_->table->cellAtIndex(9)->convertToNodeSpace({110, 110});
    EXPECT_TRUE(button->boundingBox().containsPoint(inCell));
}

TEST_F(engineTableView, ATapThatMovesLittleTouchesTheCellUnderIt) {
    drag(0, {{150, 200}, {155, 205}});  // row 0 spans y 170..220
    drag(1, {{150, 140}});              // row 1 spans 120..170
    drag(2, {{150, 300}});              // above the view: not the table's
    EXPECT_EQ(lister_->touched, (std::vector<unsigned>{0, 1}));
}

TEST_F(engineTableView, ReloadRebuildsTheVisibleCellsAndKeepsTheOffsetInRange) {
    lister_->table->setScrollOffset(380);
    const unsigned before = lister_->built;
    lister_->rows = 3;
    lister_->table->reloadData();
    EXPECT_EQ(lister_->table->getScrollOffset(), 30.0f);
    EXPECT_EQ(heldRows(), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(lister_->built - before, 3u);
    EXPECT_EQ(lister_->table->getContainer()->getChildrenCount(), 3u);
}

}  // namespace
}  // namespace enginetest
