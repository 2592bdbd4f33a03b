/*
 * Shows a long list by holding cells for the rows in view and moving one container node to scroll.
 * Reloads and offset changes both end in visitCells, which drops cells that left the view and asks
 * the data source for those that entered. Touches feed setScrollOffset while they move and may end
 * as a tap on a row. The data source and delegate are plain pointers, so they must stay alive
 * while the table can still call them.
 */
#include "TableView.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Director.h"

namespace engine {

namespace {
// A touch that moved further than this was a drag, not a tap.
constexpr float kTapSlop = 10.0f;
}  // namespace

TableViewCell* TableViewCell::create() { return engine::create<TableViewCell>(); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createWith<TableView>([&](TableView& t) { return t.initWithViewSize(dataSource, viewSize); });
}

TableView::TableView() = default;

TableView::~TableView() = default;

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!Layer::init()) return false;
    dataSource_ = dataSource;
    viewSize_ = viewSize;
    setContentSize(viewSize);
    container_ = Node::create();
    addChild(container_);
    setTouchEnabled(true);
    // Needs the view size and container set above. It calls the data source before create has
    // returned, so the source must be ready to answer by then.
    reloadData();
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    reloadData();
}

void TableView::reloadData() {
    for (const auto& [idx, cell] : cells_) container_->removeChild(cell, true);
    cells_.clear();
    // The row count may have shrunk, so the old offset is pulled back into range before rows are
    // chosen; the delegate is not told of this change.
    scroll_ = std::clamp(scroll_, 0.0f, getMaxScrollOffset());
    visitCells();
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    const auto it = cells_.find(idx);
    return it == cells_.end() ? nullptr : it->second;
}

float TableView::getMaxScrollOffset() const {
    if (dataSource_ == nullptr) return 0;
    auto* self = const_cast<TableView*>(this);
    const float content =
        static_cast<float>(dataSource_->numberOfCellsInTableView(self)) * dataSource_->cellSizeForTable(self).height;
    // Ten rows of 50 in a view 200 high give 300; content shorter than the view gives 0, so it
    // cannot scroll.
    return std::max(0.0f, content - viewSize_.height);
}

void TableView::setScrollOffset(float offset) {
    const float clamped = std::clamp(offset, 0.0f, getMaxScrollOffset());
    // Dragging on past either end stops here, so the delegate hears only of real changes, and
    // after the cells are up to date.
    if (clamped == scroll_) return;
    scroll_ = clamped;
    visitCells();
    if (delegate_ != nullptr) delegate_->scrollViewDidScroll(this);
}

// Rows are laid out from the top of the content; the container moves up by the scroll offset.
float TableView::rowTop(unsigned idx) const {
    auto* self = const_cast<TableView*>(this);
    const unsigned count = dataSource_->numberOfCellsInTableView(self);
    const float height = dataSource_->cellSizeForTable(self).height;
    // With 10 rows of 50 in a view 200 high, row 2 has its top at 100 when filled top-down, while
    // bottom-up puts row 9 in slot 0 with its top at 200.
    const unsigned slot = fillOrder_ == VerticalFillOrder::TopDown ? idx : count - 1 - idx;
    return viewSize_.height - static_cast<float>(slot) * height;
}

void TableView::visitCells() {
    // Before initWithViewSize has run there is no container to fill.
    if (container_ == nullptr) return;
    container_->setPosition(0, scroll_);
    if (dataSource_ == nullptr) return;
    const unsigned count = dataSource_->numberOfCellsInTableView(this);
    const float height = dataSource_->cellSizeForTable(this).height;

    // A row counts when it overlaps the view, not when it merely touches an edge. With rows of 50,
    // a view of 200 and offset 60, top-down rows 1 to 5 pass: row 0 spans 210 to 260 and row 6
    // ends at -40. An index past the count wraps in bottom-up rowTop, but the count test rejects
    // it.
    const auto visible = [&](unsigned idx) {
        const float top = rowTop(idx) + scroll_;
        return idx < count && height > 0 && top - height < viewSize_.height && top > 0;
    };
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (visible(it->first)) {
            ++it;
            continue;
        }
        TableViewCell* cell = it->second;
        it = cells_.erase(it);
        container_->removeChild(cell, true);
    }
    for (unsigned idx = 0; idx < count; ++idx) {
        if (!visible(idx) || cells_.count(idx) != 0) continue;
        TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
        // A row without a cell is left empty and asked for again on the next pass.
        if (cell == nullptr) continue;
        cell->setIdx(idx);
        // Positions leave out the scroll offset, which the container carries, so held cells need
        // no move while scrolling.
        cell->setPosition(0, rowTop(idx) - height);
        container_->addChild(cell);
        cells_[idx] = cell;
    }
}

void TableView::registerWithTouchDispatcher() { TouchDispatcher::instance().addTargetedDelegate(this, 0, false); }

bool TableView::onTouchBegan(Touch* t) {
    if (!isVisible() || !isRunning()) return false;
    const Vec2 local = convertToNodeSpace(t->getLocation());
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) return false;
    tracking_ = t;
    touchStart_ = t->getLocation();
    dragged_ = false;
    return true;
}

void TableView::onTouchMoved(Touch* t) {
    if (t != tracking_) return;
    // Once set, this stays set, so a finger that returns to its starting point still does not tap.
    if (t->getLocation().distance(touchStart_) > kTapSlop) dragged_ = true;
    const float dy = convertToNodeSpace(t->getLocation()).y - convertToNodeSpace(t->getPreviousLocation()).y;
    setScrollOffset(scroll_ + dy);
}

void TableView::onTouchEnded(Touch* t) {
    if (t != tracking_) return;
    tracking_ = nullptr;
    if (dragged_ || t->getLocation().distance(touchStart_) > kTapSlop || delegate_ == nullptr || dataSource_ == nullptr)
        return;
    // Cells have no size of their own: a row is hit by the cell size.
    const Vec2 point = container_->convertToNodeSpace(t->getLocation());
    const Size cellSize = dataSource_->cellSizeForTable(this);
    for (const auto& [idx, cell] : cells_) {
        const Rect row(0, rowTop(idx) - cellSize.height, cellSize.width, cellSize.height);
        if (row.containsPoint(point)) {
            delegate_->tableCellTouched(this, cell);
            // Leaving at once matters: the delegate may reload the table, which would invalidate
            // this walk over cells_.
            return;
        }
    }
}

void TableView::onTouchCancelled(Touch* t) {
    if (t == tracking_) tracking_ = nullptr;
}

void TableView::draw(Canvas&, const AffineTransform&, std::uint8_t) {}

void TableView::visit(Canvas& canvas, const AffineTransform& parentToScreen, std::uint8_t parentOpacity) {
    // Returning before the clip is pushed keeps pushes and pops paired.
    if (!isVisible()) return;
    const AffineTransform toScreen = parentToScreen.after(nodeToParentTransform());
    canvas.pushClip(toScreen.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Layer::visit(canvas, parentToScreen, parentOpacity);
    canvas.popClip();
}

}  // namespace engine
