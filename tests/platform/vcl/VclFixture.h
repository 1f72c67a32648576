// A shown form under a live application, with every message box recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

// Mouse input through the window system's path: Qt picks the widget under the pointer,
// grabs it on a press and makes double clicks from the timing, as with a real mouse.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "platform/vcl/Testing.h"

class VclTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<TApplication>();
        Application = app.get();
        Application->SetTitle("Tavorin");
        vcl::testing::SetMessageBoxAnswerer([this](const vcl::testing::MessageBoxCall& call) {
            boxes.push_back(call);
            return answer;
        });
        form = new TForm(Application);
        form->SetBounds(50, 50, 400, 300);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    }

    void TearDown() override
    {
        vcl::testing::Reset();
        app.reset();
        Application = nullptr;
    }

    // A control of the test's form, placed and parented.
    template <class T>
    T* Make(int left = 10, int top = 10, int width = 100, int height = 24, TWinControl* parent = nullptr)
    {
        auto* control = new T(form);
        control->SetParent(parent ? parent : form);
        control->SetBounds(left, top, width, height);
        return control;
    }

    // Counts the runs of an event handler.
    struct Counter {
        int count = 0;
        TNotifyEvent Handler() { return [this](TObject*) { ++count; }; }
    };

    std::unique_ptr<TApplication> app;
    TForm* form = nullptr;
    std::vector<vcl::testing::MessageBoxCall> boxes;
    int answer = IDOK;
};
