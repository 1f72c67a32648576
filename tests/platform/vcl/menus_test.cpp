// Menus: captions kept exactly, check marks set only by the program, run-time items.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "VclFixture.h"

namespace {

// Builds a menu on the form and compares two sides of it: the items as the program sees them and
// the Qt actions the user sees. SetUp hangs one top item, ports, into the menu bar, and the tests
// add their items below it. Choosing an item is played by triggering its action, which leads to
// its OnClick.
class MenusTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        menu = new TMainMenu(form);
        ports = Item("出力ポート(&O)");
        menu->Items()->Add(ports);
        form->SetMenu(menu);
    }

    // The item belongs to no menu yet; the caller places it with Add.
    TMenuItem* Item(const std::string& caption, TNotifyEvent onClick = nullptr)
    {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        item->OnClick = std::move(onClick);
        return item;
    }

    QMenuBar* Bar() const { return form->Widget()->findChild<QMenuBar*>(); }

    TMainMenu* menu = nullptr;
    TMenuItem* ports = nullptr;
};

TEST_F(MenusTest, ItemsAddedAtRunTimeShowInOrderWithExactCaptionsAndSeparators)
{
    const std::vector<std::string> captions{"Midi Through&&Port", "-", "&TiMidity port 0"};
    for (const auto& caption : captions) ports->Add(Item(caption));
    ASSERT_EQ(ports->Count(), 3);
    for (int i = 0; i < ports->Count(); ++i) {
        // Caption keeps "-" and "&&" as they were given, even where the action shows a separator
        // instead.
        EXPECT_EQ(ports->Items(i)->Caption(), captions[size_t(i)]);
        EXPECT_EQ(ports->Items(i)->MenuIndex(), i);
        EXPECT_EQ(ports->Items(i)->Parent(), ports);
    }
    ASSERT_EQ(Bar()->actions().size(), 1);
    EXPECT_EQ(Bar()->actions()[0]->text(), QString::fromUtf8("出力ポート(&O)"));
    const auto shown = ports->SubMenu()->actions();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0]->text(), "Midi Through&&Port");
    EXPECT_TRUE(shown[1]->isSeparator());
    EXPECT_TRUE(shown[1]->text().isEmpty()) << "the style draws a separator's text beside its line";

    // Deleting an item takes it out of its parent and its action out of the shown menu. The items
    // behind it move up, so the last one goes from index 2 to 1.
    delete ports->Items(0);
    EXPECT_EQ(ports->Count(), 2);
    EXPECT_EQ(ports->Items(1)->MenuIndex(), 1);
    EXPECT_EQ(ports->SubMenu()->actions().size(), 2);
}

// The program keeps the check marks itself; choosing an item does not move them.
TEST_F(MenusTest, ChoosingAnItemRunsOnClickWithoutTogglingItsCheck)
{
    int clicks = 0;
    auto* first = Item("ポート1", [&](TObject*) { ++clicks; });
    auto* second = Item("ポート2", [&](TObject*) { ++clicks; });
    ports->Add(first);
    ports->Add(second);
    first->SetChecked(true);
    EXPECT_TRUE(first->Action()->isChecked());

    // Qt toggles a checkable action when it is triggered, so the mark is compared afterwards both
    // in the item and in its action.
    first->Action()->trigger();
    second->Action()->trigger();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(first->Checked());
    EXPECT_TRUE(first->Action()->isChecked());
    EXPECT_FALSE(second->Checked());
    EXPECT_FALSE(second->Action()->isChecked());

    first->Click();
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(first->Checked());
}

TEST_F(MenusTest, AnErrorInAMenuHandlerIsShown)
{
    // The exception must not escape from trigger; its message arrives as the text of a message
    // box, which the fixture records in boxes.
    auto* item = Item("開く(&O)", [](TObject*) { throw Exception("開けません"); });
    ports->Add(item);
    item->Action()->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "開けません");
}

TEST_F(MenusTest, AnItemWithSubItemsBecomesASubMenu)
{
    auto* sub = Item("詳細(&D)");
    // The item is added while it is still a plain entry. Its first sub-item has to turn the entry
    // already shown into the action of a sub menu.
    ports->Add(sub);
    sub->Add(Item("A"));
    ASSERT_NE(sub->SubMenu(), nullptr);
    EXPECT_EQ(ports->SubMenu()->actions()[0], sub->SubMenu()->menuAction());
    EXPECT_EQ(sub->SubMenu()->actions().size(), 1);
}

}  // namespace
