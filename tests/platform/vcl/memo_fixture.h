// A memo on the test form, with its OnChange calls counted and the text each one saw.
#pragma once

#include <QPlainTextEdit>

#include "VclFixture.h"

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

    QPlainTextEdit* View() const { return static_cast<QPlainTextEdit*>(memo->Widget()); }

    // What the widget shows once pending appends are in, with the memo's line breaks.
    std::string Shown() const
    {
        QApplication::processEvents();
        return View()->toPlainText().replace('\n', "\r\n").toStdString();
    }

    int Changes() const { return int(textsSeen.size()); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < memo->Lines()->Count(); ++i) lines.push_back(memo->Lines()->Strings(i));
        return lines;
    }

    TMemo* memo = nullptr;
    std::vector<std::string> textsSeen;
};
