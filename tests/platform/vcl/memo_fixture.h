// A memo on the test form, with its OnChange calls counted and the text each one saw.
#pragma once

#include <QScrollBar>

#include "VclFixture.h"
#include "platform/vcl/memo/MemoView.h"

class MemoTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        memo = Make<TMemo>(10, 10, 300, 200);
        memo->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, memo);
            textsSeen.push_back(memo->Text());
        };
        memo->SetFocus();
    }

    vcl::memo::MemoView* View() const { return static_cast<vcl::memo::MemoView*>(memo->Widget()); }
    QWidget* TextArea() const { return View()->viewport(); }

    int Changes() const { return int(textsSeen.size()); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < memo->Lines()->Count(); ++i) lines.push_back(memo->Lines()->Strings(i));
        return lines;
    }

    // The selected bytes of the memo's text.
    std::string Selected() const
    {
        return memo->Text().substr(View()->SelectionStart(), View()->SelectionEnd() - View()->SelectionStart());
    }

    TMemo* memo = nullptr;
    std::vector<std::string> textsSeen;
};
