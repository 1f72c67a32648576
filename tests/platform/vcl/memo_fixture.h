// A memo on a shown form, with its OnChange calls counted and the text each one saw.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class MemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(100, 100, 400, 300);
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(10, 10, 300, 200);
        memo->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, memo);
            textsSeen.push_back(memo->Text());
        };
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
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

    std::unique_ptr<TForm> form;
    TMemo* memo = nullptr;
    std::vector<std::string> textsSeen;
};
