#pragma once
// A vertically scrolling list of cells inside a clipped view rectangle.
// Cells exist only for the rows that are visible; `cellAtIndex` gives the held
// cell of a row or null when it is scrolled away.
#include <map>

#include "Layer.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    const char* kind() const override { return "TableViewCell"; }
    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned i) { idx_ = i; }

private:
    unsigned idx_ = 0;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeForTable(TableView* table) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;  // autoreleased
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void scrollViewDidScroll(TableView* table) = 0;
    virtual void scrollViewDidZoom(TableView* table) = 0;
};

class TableView : public Layer {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    TableView();
    ~TableView() override;
    const char* kind() const override { return "TableView"; }
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);

    void setDelegate(TableViewDelegate* d) { delegate_ = d; }
    TableViewDelegate* getDelegate() const { return delegate_; }
    void setDataSource(TableViewDataSource* s) { dataSource_ = s; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    const Size& getViewSize() const { return viewSize_; }

    // Rebuilds every visible cell from the data source.
    void reloadData();
    TableViewCell* cellAtIndex(unsigned idx) const;
    // The offset of the scrolled content: 0 shows the first row at the top
    // (top-down fill); scrolling up makes it positive. Clamped to the content.
    float getScrollOffset() const { return scroll_; }
    void setScrollOffset(float offset);
    float getMaxScrollOffset() const;

    // Touch: a targeted handler at priority 0 that does not swallow; a touch
    // beginning inside the view is claimed, drags scroll, a touch that moved
    // at most 10 points ends as `tableCellTouched`.
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;

    void visitCells();  // creates/removes cells for the visible rows
    void draw(Canvas& canvas, const AffineTransform& toScreen, std::uint8_t opacity) override;
    // Clips the cells to the view rectangle.
    void visit(Canvas& canvas, const AffineTransform& parentToScreen, std::uint8_t parentOpacity = 255) override;
    Node* getContainer() const { return container_; }

private:
    float rowTop(unsigned idx) const;  // y of a row's top edge in view coordinates
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Size viewSize_;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BottomUp;
    float scroll_ = 0;
    Node* container_ = nullptr;
    std::map<unsigned, TableViewCell*> cells_;
    Touch* tracking_ = nullptr;
    Vec2 touchStart_;
    bool dragged_ = false;
};

}  // namespace engine
