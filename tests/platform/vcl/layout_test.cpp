// Layout: aligned children, panels that fit their contents, OnResize on every size change.
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

#include "VclFixture.h"

namespace {

using LayoutTest = VclTest;

// The client panel's height is whatever the bottom panel leaves, so each pass checks both controls
// against the form's new client area, whose height can differ from the height passed to SetBounds.
TEST_F(LayoutTest, ClientFillsWhatTheBottomPanelLeavesOnEveryResize)
{
    // Only the height of 60 survives bottom alignment; the width of 50 gives way to the form's
    // width.
    auto* bottom = Make<TPanel>(0, 0, 50, 60);
    bottom->SetAlign(alBottom);
    auto* client = Make<TPanel>(0, 0, 10, 10);
    client->SetAlign(alClient);
    int resizes = 0;
    client->OnResize = [&](TObject*) { ++resizes; };

    struct Size {
        int width, height;
    };
    for (const Size& size : {Size{400, 300}, Size{640, 480}, Size{200, 100}}) {
        // Cleared in each pass, so that the count covers a single SetBounds and none of the
        // alignment done while setting up.
        resizes = 0;
        form->SetBounds(form->Left(), form->Top(), size.width, size.height);
        const int clientHeight = form->ClientHeight();
        EXPECT_EQ(bottom->Left(), 0);
        EXPECT_EQ(bottom->Top(), clientHeight - 60);
        EXPECT_EQ(bottom->Width(), size.width);
        EXPECT_EQ(bottom->Height(), 60);
        EXPECT_EQ(client->Top(), 0);
        EXPECT_EQ(client->Width(), size.width);
        EXPECT_EQ(client->Height(), clientHeight - 60);
        // The 400 pass expects no OnResize, so it holds only while the client panel already has
        // the size that pass gives it. The later sizes differ from the one before and must report
        // one change each, not one for width and another for height.
        EXPECT_EQ(resizes, size.width == 400 ? 0 : 1);
    }
    bottom->SetHeight(80);  // the dock keeps the new height and the client gives way
    EXPECT_EQ(client->Height(), form->ClientHeight() - 80);
}

// The top panel is aligned first and takes the full width, so the left panel starts at 30 and is
// 30 shorter than the client area.
TEST_F(LayoutTest, TopLeftAndRightTakeTheirSidesInTheirOrder)
{
    auto* top = Make<TPanel>(0, 0, 10, 30);
    top->SetAlign(alTop);
    auto* left = Make<TPanel>(0, 0, 40, 10);
    left->SetAlign(alLeft);
    auto* right = Make<TPanel>(0, 0, 50, 10);
    right->SetAlign(alRight);
    const int width = form->ClientWidth(), height = form->ClientHeight();
    EXPECT_EQ(top->Width(), width);
    EXPECT_EQ(left->Top(), 30);
    EXPECT_EQ(left->Height(), height - 30);
    EXPECT_EQ(right->Left(), width - 50);
    // The right panel is placed from the right edge, so its position must stay the same when the
    // left one gives up its room.
    left->SetVisible(false);  // hidden controls take no room
    EXPECT_EQ(right->Left(), width - 50);
}

// The shapes are 15 wide and placed every 14 pixels, so neighbours overlap by one. The last starts
// at 17 * 14 = 238 and ends at 253, the expected width. Even shapes run from 30 to 86 and odd ones
// from 0 to 56, so the lowest edge gives the height of 86.
TEST_F(LayoutTest, AutoSizePanelTakesTheExtentOfItsChildren)
{
    auto* panel = Make<TPanel>(5, 5, 10, 10);
    // Without the bevel the expected size is exactly the extent of the children, with no border to
    // add.
    panel->SetBevelOuter(bvNone);
    panel->SetAutoSize(true);
    for (int i = 0; i < 18; ++i) {
        auto* shape = new TShape(form);
        // The form owns the shape, but it is the parent whose size follows it, so the panel must
        // be set here before the bounds matter.
        shape->SetParent(panel);
        shape->SetBounds(i * 14, i % 2 ? 0 : 30, 15, i % 2 ? 56 : 86 - 30);
    }
    EXPECT_EQ(panel->Width(), 17 * 14 + 15);
    EXPECT_EQ(panel->Height(), 86);
    EXPECT_EQ(panel->Left(), 5);
}

TEST_F(LayoutTest, OnResizeRunsForSizeChangesByCodeEvenBeforeTheFormIsShown)
{
    auto* hidden = new TForm(Application);
    auto* panel = new TPanel(hidden);
    panel->SetParent(hidden);
    int resizes = 0;
    // Attached after SetParent, so that only the size changes below are counted: SetBounds gives
    // one and SetWidth the second.
    panel->OnResize = [&](TObject*) { ++resizes; };
    panel->SetBounds(0, 0, 100, 50);
    panel->SetWidth(120);
    panel->SetLeft(3);  // a move is no resize
    EXPECT_EQ(resizes, 2);
    hidden->Show();
    // Delivers the resize events Qt held back while the form was hidden; a handler run from them
    // as well would raise the count above 2.
    QApplication::processEvents();
    EXPECT_EQ(resizes, 2) << "the delayed Qt resize event adds nothing";
}

TEST_F(LayoutTest, LabelAutoSizeFitsTheCaptionAndAccessMarksAreNotShown)
{
    auto* label = Make<TLabel>(10, 10, 5, 5);
    label->SetCaption("ボリューム");
    const int width = label->Width();
    EXPECT_GT(width, 30);
    label->SetCaption("ボリューム&&音量");
    EXPECT_GT(label->Width(), width);
    label->SetCaption("&Volume");
    // Caption returns the string as it was set, mark included, while the Qt label gets the text
    // with the mark taken out.
    EXPECT_EQ(label->Caption(), "&Volume");
    EXPECT_EQ(static_cast<QLabel*>(label->Widget())->text(), "Volume");
    // With AutoSize off the width set by code must outlast a new caption, even one as short as
    // "x".
    label->SetAutoSize(false);
    label->SetWidth(300);
    label->SetCaption("x");
    EXPECT_EQ(label->Width(), 300);
}

// Entries run down the first column, then the next; the columns share the width.
TEST_F(LayoutTest, ListBoxColumnsShareTheWidthOnEveryResize)
{
    auto* list = Make<TListBox>(10, 10, 306, 100);
    for (int i = 0; i < 30; ++i) list->Items()->Add("音色" + std::to_string(i));
    list->SetColumns(3);
    auto* view = static_cast<QListWidget*>(list->Widget());
    QApplication::processEvents();
    // The list is already 306 wide, so the first pass checks the columns as first laid out and the
    // second checks them after a real resize.
    for (int width : {306, 456}) {
        list->SetWidth(width);
        QApplication::processEvents();
        // Taken from the viewport and not from the list's width, because a frame or a scroll bar
        // would take room from the items.
        const int column = view->viewport()->width() / 3;
        // Whole rows that fit in one column. Items count from 0, so item number `rows` is the
        // first one of the second column.
        const int rows = view->viewport()->height() / view->visualItemRect(view->item(0)).height();
        // With a single row, item 1 would already stand in the second column and the check below
        // would compare the wrong items.
        ASSERT_GT(rows, 1);
        EXPECT_EQ(view->visualItemRect(view->item(1)).x(), view->visualItemRect(view->item(0)).x());
        EXPECT_EQ(view->visualItemRect(view->item(rows)).x() - view->visualItemRect(view->item(0)).x(), column)
            << "width " << width;
    }
}

// A control keeps its distance to each edge it is anchored to; held on both sides it stretches.
TEST_F(LayoutTest, AnchoredControlsFollowTheEdgesTheyHoldWhenTheParentIsResized)
{
    auto* panel = Make<TPanel>(0, 0, 300, 100);
    struct Case {
        const char* anchors;
        TAnchors set;
        int left, top, width, height;  // after the panel grew by 100 x 50
    };
    // The child starts at 20, 10 with size 100 x 20 in a 300 x 100 panel, so it is 180 from the
    // right edge and 70 from the bottom. In a 400 x 150 panel, holding left and right gives a
    // width of 400 - 180 - 20 = 200, and holding only the right gives a left of 400 - 180 - 100 =
    // 120.
    const Case cases[] = {
        {"left top", akLeft | akTop, 20, 10, 100, 20},
        {"left top right", akLeft | akTop | akRight, 20, 10, 200, 20},
        {"top right", akTop | akRight, 120, 10, 100, 20},
        {"all four", akLeft | akTop | akRight | akBottom, 20, 10, 200, 70},
        {"right bottom", akRight | akBottom, 120, 60, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchors);
        // The panel must have its starting size before the child is placed, since the expected
        // distances are measured from 300 x 100.
        panel->SetBounds(0, 0, 300, 100);
        auto* child = Make<TButton>(20, 10, 100, 20, panel);
        child->SetAnchors(c.set);
        panel->SetBounds(0, 0, 400, 150);
        EXPECT_EQ(child->Left(), c.left);
        EXPECT_EQ(child->Top(), c.top);
        EXPECT_EQ(child->Width(), c.width);
        EXPECT_EQ(child->Height(), c.height);
        // Too small for the distances: a stretched control shrinks to nothing...
        panel->SetBounds(0, 0, 50, 20);
        // At a width of 50 the sum is 50 - 180 - 20 = -150, which must end as 0. The return to 300
        // below then shows that the distances were not taken anew from the squeezed control.
        if ((c.set & akLeft) && (c.set & akRight)) {
            EXPECT_EQ(child->Width(), 0);
        }
        panel->SetBounds(0, 0, 300, 100);  // ...and every control comes back as it was placed
        EXPECT_EQ(child->Left(), 20);
        EXPECT_EQ(child->Top(), 10);
        EXPECT_EQ(child->Width(), 100);
        EXPECT_EQ(child->Height(), 20);
        delete child;
    }
}

TEST_F(LayoutTest, AnchoredControlsFollowTheWindowAsTheUserResizesIt)
{
    auto* panel = Make<TPanel>(0, 0, 300, 40);
    panel->SetAlign(alTop);
    auto* list = Make<TComboBox>(8, 5, 200, 24, panel);
    list->SetAnchors(akLeft | akTop | akRight);
    auto* button = Make<TButton>(216, 5, 76, 24, panel);
    button->SetAnchors(akTop | akRight);
    // Measured from the panel's actual width, because alTop has already replaced the 300 it was
    // made with.
    const int listRight = panel->Width() - (list->Left() + list->Width());
    const int buttonRight = panel->Width() - (button->Left() + button->Width());
    for (int width : {700, 150, 500}) {
        SCOPED_TRACE(width);
        // Resizes the Qt widget directly instead of calling SetBounds, so the new size has to
        // reach the form and its children through Qt's resize event.
        form->Widget()->resize(width, 300);  // the user drags the window's border
        QApplication::processEvents();
        ASSERT_EQ(panel->Width(), form->ClientWidth());
        EXPECT_EQ(list->Left(), 8);
        // In a panel that was 400 wide at first, listRight would be 192; at 150 the sum is 150 -
        // 192 - 8 = -50, and the width stops at 0.
        EXPECT_EQ(list->Width(), std::max(0, panel->Width() - listRight - 8));
        EXPECT_EQ(panel->Width() - (button->Left() + button->Width()), buttonRight);
    }
}

// All 128 programs in one column: the list scrolls up and down with a scroll bar.
TEST_F(LayoutTest, AOneColumnListBoxScrollsWithAScrollBar)
{
    // Both 0 and 1 mean a single column.
    for (int columns : {0, 1}) {
        SCOPED_TRACE(columns);
        auto* list = Make<TListBox>(10, 10, 300, 150);
        for (int i = 0; i < 128; ++i) list->Items()->Add(std::to_string(i) + "=Piano");
        list->SetColumns(3);  // as the layout has it, before the settings give one column
        list->SetColumns(columns);
        auto* view = static_cast<QListWidget*>(list->Widget());
        QApplication::processEvents();
        QScrollBar* bar = view->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        bar->setValue(bar->maximum());  // dragged to the end
        QApplication::processEvents();
        // The whole rectangle of the last item must be inside the viewport, so a scroll range that
        // ends too early fails here.
        EXPECT_TRUE(view->viewport()->rect().contains(view->visualItemRect(view->item(127))));
        delete list;
    }
}

// The selection set by code is brought into view, also when it is the one already selected.
TEST_F(LayoutTest, ListBoxSelectionSetByCodeIsScrolledIntoView)
{
    auto* list = Make<TListBox>(10, 10, 300, 150);
    for (int i = 0; i < 128; ++i) list->Items()->Add(std::to_string(i) + "=Piano");
    list->SetColumns(3);
    auto* view = static_cast<QListWidget*>(list->Widget());
    QApplication::processEvents();
    // Pending events run first, so that the item rectangles reflect any layout or scrolling still
    // waiting. An item only partly in view does not count as shown.
    auto shown = [&](int index) {
        QApplication::processEvents();
        return view->viewport()->rect().contains(view->visualItemRect(view->item(index)));
    };
    list->SetItemIndex(100);
    EXPECT_TRUE(shown(100));
    view->horizontalScrollBar()->setValue(0);  // the user scrolled back to the start
    // Proves that item 100 really left the view; otherwise the check after the second SetItemIndex
    // would pass without any scrolling.
    ASSERT_FALSE(shown(100));
    // The index does not change here, so a setter that returned early on an equal value would
    // leave the item out of view.
    list->SetItemIndex(100);
    EXPECT_TRUE(shown(100));
    EXPECT_EQ(list->ItemIndex(), 100);
}

}  // namespace
