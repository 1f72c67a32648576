// What the performance panel's tests share: the program booted with an open port on a
// chosen channel (or with no port after a failed switch), and the user's mouse on controls.
#pragma once

#include "Harness.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include "frame/UnitFormMain.h"

class PerformanceTest : public ProgramTest {
protected:
    static constexpr int Left = 1, Right = 2;
    const std::string Port = "Synth:in";
    const std::string FailingPort = "Busy:in";
    const std::string NoPortText = "MIDI出力ポートが開かれていません";

    void BootWithPort(int channel = 1, const std::string& moreSettings = "")
    {
        AddOutputs({Port});
        WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\nChannel=" + std::to_string(channel) +
                      "\r\n" + moreSettings);
        ASSERT_TRUE(Boot());
        ClearSent();
        ClearMessages();
    }

    // The pages stay in use after a switch from the menu to a port that fails to open.
    void BootWithoutPort()
    {
        AddOutputs({Port, FailingPort});
        Midi().outputs[1].failsToOpen = true;
        WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n");
        ASSERT_TRUE(Boot());
        Click(FormMain->MenuOutDevice->Items(2));
        ASSERT_EQ(FormMain->MidiOutput->DeviceHandle(), 0u);
        ASSERT_TRUE(FormMain->PageMain->Visible());
        ClearSent();
        ClearMessages();
    }

    static void LeftClick(TControl* control) { QTest::mouseClick(control->Widget(), Qt::LeftButton); }
    static void DoubleClick(TControl* control) { QTest::mouseDClick(control->Widget(), Qt::LeftButton); }
    static void Press(TControl* control, int button = Left) { MousePress(control, button); }
    static void Release(TControl* control, int button = Left) { MouseRelease(control, button); }

    // A click on one part of a scroll bar: an arrow or the trough beside the thumb.
    static void ClickScrollBar(TScrollBar* bar, QStyle::SubControl part)
    {
        auto* widget = static_cast<QScrollBar*>(bar->Widget());
        QStyleOptionSlider option;
        option.initFrom(widget);
        option.subControls = QStyle::SC_All;
        option.orientation = widget->orientation();
        option.minimum = widget->minimum();
        option.maximum = widget->maximum();
        option.sliderPosition = widget->sliderPosition();
        option.sliderValue = widget->value();
        option.singleStep = widget->singleStep();
        option.pageStep = widget->pageStep();
        option.upsideDown = widget->invertedAppearance();
        const QRect rect = widget->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, rect.center());
    }

    static QLineEdit* EditOf(TSpinEdit* spin) { return spin->Widget()->findChild<QLineEdit*>(); }
    // Replaces the box's text as the user types it, then leaves the key to the caller.
    static void TypeInto(TSpinEdit* spin, const std::string& text)
    {
        QLineEdit* edit = EditOf(spin);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    static void PressEnter(TSpinEdit* spin) { QTest::keyClick(EditOf(spin), Qt::Key_Return); }
};
