// The main window's layout as its constructor builds it, before any start-up step runs:
// names, texts, ranges and start values, and a main page at the default size whose
// controls all fit without covering one another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "frame/UnitFormMain.h"

namespace {

// Edges are half-open: right and bottom lie one pixel past the last one covered. A control at left
// 8 with width 60 gives left 8 and right 68, and its last column is 67. The comparisons below rely
// on that.
struct Rect {
    int left, top, right, bottom;
};

// The position is used as counted from the parent's client area, so two results can be compared
// only when both controls stand on the same parent.
Rect RectOf(const TControl* c) { return {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()}; }

// Two rectangles share a pixel when they cross on both axes. The strict comparisons let neighbours
// touch: spans 0-10 and 10-20 fail at 10 < 10 and count as apart, while 0-10 and 9-20 overlap when
// their vertical spans cross too.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every control standing on the parent lies inside its client area, clear of the others.
void ExpectChildrenFitApart(const TWinControl* parent)
{
    // The origin is 0,0 because children are placed relative to the client area, not to the window
    // or the screen.
    const Rect client{0, 0, parent->ClientWidth(), parent->ClientHeight()};
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* a = parent->Controls(i);
        // Aligned controls get their place from the parent's layout and may fill it or border on
        // others by design, so only freely placed ones are held to the rule. Hidden ones take no
        // room on screen.
        if (!a->Visible() || a->Align() != alNone) continue;
        const Rect r = RectOf(a);
        // Equality passes on the right and bottom, since those edges are already one past the last
        // pixel. In a client area 600 wide, a control ending at 600 still fits.
        EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                    r.bottom <= client.bottom)
            << a->Name() << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom
            << " outside " << client.right << "x" << client.bottom;
        // Starting at i + 1 checks each pair once and never sets a control against itself.
        for (int j = i + 1; j < parent->ControlCount(); ++j) {
            const TControl* b = parent->Controls(j);
            // The skip at the top of the outer loop covers only the first control of a pair, so
            // the second needs the same test here.
            if (b->Visible() && b->Align() == alNone) {
                EXPECT_FALSE(Overlap(r, RectOf(b))) << a->Name() << " covers " << b->Name();
            }
        }
    }
}

// Every caption shows whole: labels, check boxes and buttons on the parent.
void ExpectCaptionsFit(const TWinControl* parent)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        // The ampersand marks the shortcut letter and is not drawn, so it must not add to the
        // measured width: "(&F)" is measured as "(F)".
        const QString text = QString::fromStdString(c->Caption()).remove('&');
        // Controls without text, such as sliders or the portamento check box, have nothing that
        // could be cut off.
        if (text.isEmpty()) continue;
        const QWidget* w = c->Widget();
        // Each control is measured in its own widget's font, because some controls carry a font of
        // a different height from the form's.
        const QFontMetrics metrics(w->font());
        // A wrapping label is measured as a block. The text is laid out at the label's width in a
        // box 1000 high, which is only a generous limit, and the result must fit the real height.
        // The width is checked as well, since a stretch of text that cannot be broken comes out
        // wider than the box it was given.
        if (auto* label = dynamic_cast<const TLabel*>(c); label && label->WordWrap()) {
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, c->Width(), 1000), Qt::TextWordWrap, text);
            EXPECT_LE(needed.width(), c->Width()) << c->Name();
            EXPECT_LE(needed.height(), c->Height()) << c->Name();
            continue;
        }
        int room = c->Width();  // a label may draw across its whole width
        // A check box loses part of its width to the indicator, so the style is asked for the
        // rectangle it leaves to the contents. The option has to carry the box's state, rectangle
        // and text first, because the style works from the option.
        if (auto* box = qobject_cast<const QCheckBox*>(w)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.rect = box->rect();
            option.text = box->text();
            room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
        } else if (qobject_cast<const QPushButton*>(w)) {
            // less the margins the style keeps around a button's text
            room = c->Width() - (w->sizeHint().width() - metrics.horizontalAdvance(text));
        }
        // For a button this amounts to asking that its size hint be no wider than the button. With
        // width 100, hint 90 and text 60 the margins are 30, which leaves room 70, and 60 fits.
        // With a hint of 110 the room shrinks to 50 and the check fails.
        EXPECT_LE(metrics.horizontalAdvance(text), room) << c->Name() << " cuts \"" << c->Caption() << '"';
        // One line of text is enough here, since wrapping labels have already left the loop
        // through the continue above.
        EXPECT_LE(metrics.height(), c->Height()) << c->Name();
    }
}

// Gives each test a newly built and shown form, so a page switched or a value changed in one test
// cannot reach the next. Only the constructor and Show have run; start-up is left to ProgramTest
// further down. Qt needs a QApplication to exist before the form is created.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_.reset(new TFormMain(nullptr));
        f = form_.get();
        f->Show();
        // Showing a window queues events, and sizes and positions can still change while those are
        // handled. Draining the queue here lets the tests read settled geometry.
        QApplication::processEvents();
    }
    void TearDown() override { form_.reset(); }

    // Owns the form. TearDown releases it explicitly, before the fixture itself is destroyed.
    std::unique_ptr<TFormMain> form_;
    // Borrowed shorthand for form_.get(), valid only between SetUp and TearDown; it must not be
    // deleted or used after the reset.
    TFormMain* f = nullptr;
};

TEST_F(LayoutTest, WindowMenuAndPages)
{
    EXPECT_EQ(f->Caption(), "Tavorin");
    EXPECT_EQ(f->Color(), clBtnFace);
    EXPECT_EQ(f->Font().Name(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(f->Font().Charset(), SHIFTJIS_CHARSET);
    // By the VCL convention a negative height gives the character height in pixels without the
    // internal leading, while a positive one would include it. The sign is therefore part of the
    // expected value.
    EXPECT_EQ(f->Font().Height(), -12);
    EXPECT_TRUE(f->KeyPreview());
    EXPECT_EQ(f->Menu(), f->MainMenu1);
    // The same size is expected again after start-up in the last test, so a change to the default
    // size has to be made in both places.
    EXPECT_EQ(f->Width(), 635);
    EXPECT_EQ(f->Height(), 440);

    // One menu entry with the parent it must hang from and its zero-based place there. Separators
    // count as entries too, which puts the version item at index 3, after the "-" at 2.
    struct Item {
        TMenuItem* item;
        TMenuItem* parent;
        int index;
        const char* caption;
    };
    // The root item is not drawn itself; its children are the titles on the menu bar, so they name
    // it as their parent.
    TMenuItem* bar = f->MainMenu1->Items();
    const Item items[] = {
        {f->MenuFile, bar, 0, "機能(&B)"},
        {f->MenuFileHint, f->MenuFile, 0, "ヒント表示(&N)"},
        {f->MenuFileExit, f->MenuFile, 1, "終了(&X)"},
        {f->MenuOutDevice, bar, 1, "出力ポート(&N)"},
        {f->MenuHelp, bar, 2, "ヘルプ(&M)"},
        {f->MenuHelpReadMe, f->MenuHelp, 0, "README.TXTを開く(&R)"},
        {f->MenuHelpWeb, f->MenuHelp, 1, "作者のWebサイトを開く(&W)"},
        {f->MenuHelpSep1, f->MenuHelp, 2, "-"},
        {f->MenuHelpVersion, f->MenuHelp, 3, "バージョン情報(&V)"},
    };
    for (const Item& it : items) {
        // Stops the test at a missing item, because the checks after it dereference the pointer.
        // The caption is printed since a null item has no name to report.
        ASSERT_NE(it.item, nullptr) << it.caption;
        EXPECT_EQ(it.item->Caption(), it.caption);
        EXPECT_EQ(it.item->Parent(), it.parent) << it.caption;
        EXPECT_EQ(it.item->MenuIndex(), it.index) << it.caption;
    }
    EXPECT_EQ(bar->Count(), 3);
    // The constructor leaves the port menu without entries.
    EXPECT_EQ(f->MenuOutDevice->Count(), 0);
    EXPECT_TRUE(f->MenuFileHint->Checked());
    EXPECT_FALSE(f->MenuFileExit->Checked());

    // Has to be an ASSERT: with fewer pages, the loop below would ask for an index that does not
    // exist.
    ASSERT_EQ(f->PageMain->PageCount(), 3);
    // The trailing full-width spaces belong to the captions and are compared like any other
    // character.
    const char* captions[] = {"メイン(&Z)　　", "ドラム(&X)　　", "バイナリ(&C)　　"};
    TTabSheet* sheets[] = {f->TabMain, f->TabDrum, f->TabBinary};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f->PageMain->Pages(i), sheets[i]);
        EXPECT_EQ(sheets[i]->PageIndex(), i);
        EXPECT_EQ(sheets[i]->Caption(), captions[i]);
    }
    // The constructor leaves the binary page in front, so tests that measure another page must
    // activate it first.
    EXPECT_EQ(f->PageMain->ActivePage(), f->TabBinary);
}

// Name label, slider, value label, with the range, start and page of each row.
TEST_F(LayoutTest, SliderRowsHoldTheirRangesAndStartValues)
{
    // Expected state of one slider row. A null name means the row has no name label: the two
    // pressure rows have buttons instead, whose captions are checked in the test of the switches
    // and buttons.
    struct Row {
        TLabel* name;
        const char* caption;
        TScrollBar* slider;
        int minimum, maximum, start, page;
        TLabel* value;
    };
    const Row rows[] = {
        {f->LabelTranspose, "トランスポーズ", f->ScrollBarTranspose, -60, 50, 0, 12, f->LabelTransposeValue},
        {f->LabelOnVelocity, "Onベロシティ", f->ScrollBarOnVelocity, 0, 127, 120, 10, f->LabelOnVelocityValue},
        {f->LabelOffVelocity, "Offベロシティ", f->ScrollBarOffVelocity, 0, 127, 40, 10, f->LabelOffVelocityValue},
        {nullptr, "", f->ScrollBarChannelPressure, 0, 127, 40, 10, f->LabelChannelPressureValue},
        {nullptr, "", f->ScrollBarPolyPressure, 0, 127, 40, 10, f->LabelPolyPressureValue},
        {f->LabelModulation, "モジュレーション", f->ScrollBarModulation, 0, 127, 0, 10, f->LabelModulationValue},
        {f->LabelBreath, "ブレス", f->ScrollBarBreath, 0, 127, 0, 10, f->LabelBreathValue},
        {f->LabelFoot, "フット", f->ScrollBarFoot, 0, 127, 0, 10, f->LabelFootValue},
        {f->LabelPortamento, "ポルタメント", f->ScrollBarPortamentoTime, 0, 127, 0, 10, f->LabelPortamentoTimeValue},
        {f->LabelVolume, "ボリューム", f->ScrollBarVolume, 0, 127, 100, 10, f->LabelVolumeValue},
        {f->LabelExpression, "エクスプレッション", f->ScrollBarExpression, 0, 127, 127, 10, f->LabelExpressionValue},
        {f->LabelPanpot, "パンポット", f->ScrollBarPanpot, 0, 127, 64, 10, f->LabelPanpotValue},
        {f->LabelEffect1, "エフェクト1", f->ScrollBarEffect1, 0, 127, 40, 10, f->LabelEffect1Value},
        {f->LabelEffect3, "エフェクト3", f->ScrollBarEffect3, 0, 127, 0, 10, f->LabelEffect3Value},
        {f->LabelEffect4, "エフェクト4", f->ScrollBarEffect4, 0, 127, 0, 10, f->LabelEffect4Value},
        {f->LabelPitchBendRange, "ピッチベンド・レンジ", f->ScrollBarPitchBendRange, 0, 24, 2, 10, f->LabelPitchBendRangeValue},
        {f->LabelMasterFineTune, "ファイン・チューン", f->ScrollBarMasterFineTune, -8192, 8192, 0, 10, f->LabelmasterFineTuneValue},
        {f->LabelMasterCoarseTune, "コース・チューン", f->ScrollBarMasterCoarseTune, -64, 64, 0, 12, f->LabelMasterCoarseTuneValue},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.slider, nullptr) << row.caption;
        // Adds the slider's name to each failure reported until the end of this pass, so the
        // checks below need no message of their own.
        SCOPED_TRACE(row.slider->Name());
        if (row.name) {
            EXPECT_EQ(row.name->Caption(), row.caption);
        }
        EXPECT_EQ(row.slider->Kind(), sbHorizontal);
        EXPECT_EQ(row.slider->Min(), row.minimum);
        EXPECT_EQ(row.slider->Max(), row.maximum);
        EXPECT_EQ(row.slider->Position(), row.start);
        EXPECT_EQ(row.slider->SmallChange(), 1);
        EXPECT_EQ(row.slider->LargeChange(), row.page);
        // The constructor must set slider and label to agree, since no change event has filled the
        // label yet: a volume of 100 has to stand beside the text "100".
        EXPECT_EQ(row.value->Caption(), std::to_string(row.start));
        // With a fixed width and right alignment the last digit stays in place while the value
        // changes. The price is that a label too narrow cuts its text, hence the two width checks
        // below.
        EXPECT_FALSE(row.value->AutoSize());
        EXPECT_EQ(row.value->Alignment(), taRightJustify);
        // the longest value of a row must fit its fixed width
        const QFontMetrics metrics(row.value->Widget()->font());
        // Both ends are measured because either may be the longer text: in the fine tune row
        // "-8192" has one character more than "8192", while for 0 to 127 the maximum is the wider
        // one.
        EXPECT_LE(metrics.horizontalAdvance(QString::number(row.minimum)), row.value->Width());
        EXPECT_LE(metrics.horizontalAdvance(QString::number(row.maximum)), row.value->Width());
    }
}

TEST_F(LayoutTest, NoteControlsStartAsTheStartUpExpects)
{
    EXPECT_EQ(f->RadioChannel->Caption(), "チャネル");
    ASSERT_EQ(f->RadioChannel->Items()->Count(), 16);
    // Entries are labelled from 1 while their indexes start at 0: index 0 reads "1" and index 15
    // reads "16". Code that turns the selection into a channel number must keep the two apart.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(f->RadioChannel->Items()->Strings(i), std::to_string(i + 1));
    EXPECT_EQ(f->RadioChannel->Columns(), 1);
    // An index of -1 means that no entry is selected; the constructor makes no choice of channel.
    // The display mode below starts the same way.
    EXPECT_EQ(f->RadioChannel->ItemIndex(), -1);

    EXPECT_EQ(f->RadioProgramRange->Caption(), "表示方法");
    ASSERT_EQ(f->RadioProgramRange->Items()->Count(), 2);
    EXPECT_EQ(f->RadioProgramRange->Items()->Strings(0), "0～127");
    EXPECT_EQ(f->RadioProgramRange->Items()->Strings(1), "1～128");
    EXPECT_EQ(f->RadioProgramRange->ItemIndex(), -1);

    EXPECT_EQ(f->LabelProgram->Caption(), "プログラム");
    // Only the top edges are compared, which puts the label higher than the field; the fit test of
    // the main page makes sure that they do not overlap.
    EXPECT_LT(f->LabelProgram->Top(), f->SpinEditProgram->Top());
    EXPECT_EQ(f->SpinEditProgram->MinValue(), 0);
    EXPECT_EQ(f->SpinEditProgram->MaxValue(), 127);
    EXPECT_EQ(f->SpinEditProgram->Increment(), 1);
    EXPECT_EQ(f->SpinEditProgram->Text(), "0");
    EXPECT_TRUE(f->SpinEditProgram->EditorEnabled());

    EXPECT_EQ(f->LabelPitchBend->Caption(), "ピッチベンド");
    // The range is symmetric, so the start position 0 lies exactly in the middle.
    EXPECT_EQ(f->TrackBarPitchBend->Min(), -8192);
    EXPECT_EQ(f->TrackBarPitchBend->Max(), 8192);
    EXPECT_EQ(f->TrackBarPitchBend->Position(), 0);
    EXPECT_EQ(f->TrackBarPitchBend->LineSize(), 1);
    EXPECT_EQ(f->TrackBarPitchBend->PageSize(), 100);
    EXPECT_EQ(f->TrackBarPitchBend->TickStyle(), tsManual);
    EXPECT_EQ(f->TrackBarPitchBend->TickMarks(), tmBottomRight);
    EXPECT_EQ(f->LabelPitchBendValue->Caption(), "0");

    EXPECT_EQ(f->PanelNote->BevelOuter(), bvNone);
    // An auto-sized panel takes its size from what stands on it, so no size is expected here.
    // LayoutAfterStartUpTest checks the size once the keys are in place.
    EXPECT_TRUE(f->PanelNote->AutoSize());
}

TEST_F(LayoutTest, SwitchesAndButtonsOfTheMainPage)
{
    // Typed as TWinControl because only windowed controls can take the focus and so have a tab
    // stop; labels could not be listed here.
    struct Captioned {
        TWinControl* control;
        const char* caption;
        bool tabStop;
    };
    // CheckPortamento has no caption because LabelPortamento beside it bears the text. The two
    // pressure buttons are left out of the tab sequence, which is why they are also absent from
    // the tab order list further down.
    const Captioned controls[] = {
        {f->CheckPortamento, "", true},
        {f->CheckHold1, "ホールド1", true},
        {f->CheckSostenuto, "ソステヌート", true},
        {f->CheckSoft, "ソフト", true},
        {f->CheckMono, "モノ", true},
        {f->ButtonChannelPressure, "チャネルAT", false},
        {f->ButtonPolyPressure, "ノートAT", false},
        {f->ButtonSendAll, "パラメータを送信", true},
        {f->ButtonDefault, "パラメータのリセットと送信", true},
        {f->ButtonAllNoteOff, "音を消す（全チャネル）", true},
        {f->ButtonGsReset, "ＧＳリセット", true},
        {f->ButtonGmSystemOn, "GMシステムON", true},
    };
    for (const Captioned& c : controls) {
        ASSERT_NE(c.control, nullptr) << c.caption;
        EXPECT_EQ(c.control->Caption(), c.caption);
        EXPECT_EQ(c.control->TabStop(), c.tabStop) << c.caption;
    }
    // Listed from left to right, because the position checks below compare each entry with the
    // next. CheckPortamento belongs to a slider row and is checked separately.
    const TCheckBox* switches[] = {f->CheckHold1, f->CheckSostenuto, f->CheckSoft, f->CheckMono};
    for (const TCheckBox* s : switches) EXPECT_FALSE(s->Checked()) << s->Name();
    EXPECT_FALSE(f->CheckPortamento->Checked());
    // the portamento switch stands left of its row's name; the four switches run left to right
    EXPECT_LT(f->CheckPortamento->Left(), f->LabelPortamento->Left());
    // Comparing neighbours (0-1, 1-2, 2-3) is enough: equal tops and growing left edges carry over
    // to the whole row.
    for (int i = 0; i + 1 < 4; ++i) {
        EXPECT_EQ(switches[i]->Top(), switches[i + 1]->Top());
        EXPECT_LT(switches[i]->Left(), switches[i + 1]->Left());
    }

    EXPECT_EQ(f->LabelDeviceID->Caption(), "GSデバイスＩＤ");
    EXPECT_TRUE(f->LabelDeviceID->WordWrap());
    EXPECT_EQ(f->SpinEditDeviceID->MinValue(), 1);
    EXPECT_EQ(f->SpinEditDeviceID->MaxValue(), 32);
    EXPECT_EQ(f->SpinEditDeviceID->Value(), 17);
    // With the editor off the number cannot be typed, only stepped with the arrows, which keeps it
    // within 1 to 32.
    EXPECT_FALSE(f->SpinEditDeviceID->EditorEnabled());
}

// The keyboard order runs down the note controls, through the panel, to the buttons.
TEST_F(LayoutTest, TabOrderFollowsThePanel)
{
    // A new control that takes the focus should be added at its place in this list, otherwise its
    // position in the keyboard order goes unchecked.
    const std::vector<TWinControl*> order = {
        f->RadioChannel, f->SpinEditProgram, f->RadioProgramRange, f->TrackBarPitchBend,
        f->ScrollBarTranspose, f->ScrollBarOnVelocity, f->ScrollBarOffVelocity,
        f->ScrollBarChannelPressure, f->ScrollBarPolyPressure, f->ScrollBarModulation,
        f->ScrollBarBreath, f->ScrollBarFoot, f->CheckPortamento, f->ScrollBarPortamentoTime,
        f->ScrollBarVolume, f->ScrollBarExpression, f->ScrollBarPanpot, f->ScrollBarEffect1,
        f->ScrollBarEffect3, f->ScrollBarEffect4, f->CheckHold1, f->CheckSostenuto, f->CheckSoft,
        f->CheckMono, f->ScrollBarPitchBendRange, f->ScrollBarMasterFineTune,
        f->ScrollBarMasterCoarseTune, f->ButtonSendAll, f->ButtonDefault, f->ButtonAllNoteOff,
        f->ButtonGsReset, f->ButtonGmSystemOn, f->SpinEditDeviceID,
    };
    // Strictly rising neighbours prove the whole order, and gaps are allowed, so controls that are
    // not listed may lie between two entries. Writing i + 1 < size() avoids subtracting from an
    // unsigned size, which would wrap around for an empty list.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT(order[i]->TabOrder(), order[i + 1]->TabOrder())
            << order[i]->Name() << " before " << order[i + 1]->Name();
}

// A right-button press on TabMain, its labels, four switches and five buttons plays the
// test note; the other controls answer the mouse themselves or not at all.
TEST_F(LayoutTest, TestNoteIsBoundToExactlyTheListedControls)
{
    const std::vector<TControl*> bound = {
        f->TabMain, f->LabelPitchBend, f->LabelPitchBendValue, f->LabelTranspose,
        f->LabelTransposeValue, f->LabelOnVelocity, f->LabelOnVelocityValue, f->LabelOffVelocity,
        f->LabelOffVelocityValue, f->LabelChannelPressureValue, f->LabelPolyPressureValue,
        f->LabelProgram, f->LabelModulation, f->LabelModulationValue, f->LabelBreath,
        f->LabelBreathValue, f->LabelFoot, f->LabelFootValue, f->LabelPortamento,
        f->LabelPortamentoTimeValue, f->LabelVolume, f->LabelVolumeValue, f->LabelExpression,
        f->LabelExpressionValue, f->LabelPanpot, f->LabelPanpotValue, f->LabelEffect1,
        f->LabelEffect1Value, f->LabelEffect3, f->LabelEffect3Value, f->LabelEffect4,
        f->LabelEffect4Value, f->LabelPitchBendRange, f->LabelPitchBendRangeValue,
        f->LabelMasterFineTune, f->LabelmasterFineTuneValue, f->LabelMasterCoarseTune,
        f->LabelMasterCoarseTuneValue, f->LabelDeviceID, f->CheckHold1, f->CheckSostenuto,
        f->CheckSoft, f->CheckMono, f->ButtonGmSystemOn, f->ButtonGsReset, f->ButtonAllNoteOff,
        f->ButtonDefault, f->ButtonSendAll,
    };
    // Tests only that a handler is set for press and release, not which one it is or what it
    // plays.
    for (TControl* c : bound) {
        EXPECT_TRUE(c->OnMouseDown) << c->Name();
        EXPECT_TRUE(c->OnMouseUp) << c->Name();
    }
    // every label on the page is in that list
    for (int i = 0; i < f->TabMain->ControlCount(); ++i) {
        // The cast picks out the labels among the page's direct children. A label added later
        // without the handler fails here even if nobody put it into the list above.
        if (auto* label = dynamic_cast<TLabel*>(f->TabMain->Controls(i))) {
            EXPECT_TRUE(label->OnMouseDown) << label->Name();
        }
    }

    // A selection rather than a full list: two of the sliders stand for the rest. Only the press
    // handler is looked at.
    const std::vector<TControl*> unbound = {
        f->RadioChannel, f->RadioProgramRange, f->SpinEditProgram, f->SpinEditDeviceID,
        f->TrackBarPitchBend, f->ScrollBarVolume, f->ScrollBarTranspose, f->CheckPortamento,
        f->PanelNote,
    };
    for (TControl* c : unbound) EXPECT_FALSE(c->OnMouseDown) << c->Name();
}

TEST_F(LayoutTest, DrumAndBinaryPages)
{
    EXPECT_EQ(f->ComboDrumList->Style(), csDropDownList);
    EXPECT_EQ(f->ComboDrumList->Font().Name(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(f->ComboDrumList->Font().Height(), -15);
    EXPECT_EQ(f->ComboDrumList->Font().Charset(), SHIFTJIS_CHARSET);
    EXPECT_EQ(f->ButtonDrumFontSet->Caption(), "フォント／色変更(&F)");
    EXPECT_EQ(f->ComboDrumList->Parent(), f->PanelControl);
    EXPECT_EQ(f->PanelControl->Parent(), f->TabDrum);
    EXPECT_EQ(f->PanelDrum->Parent(), f->TabDrum);

    EXPECT_EQ(f->PanelBinaryControl->Height(), 73);
    EXPECT_EQ(f->ComboMidiInDevice->Style(), csDropDownList);
    // Expected state of one button before any data or device is chosen. Just the font button and
    // the two load buttons start enabled; the others have to be enabled by later code.
    struct Button {
        TButton* button;
        const char* caption;
        bool enabled;
    };
    const Button buttons[] = {
        {f->ButtonInClear, "クリア", false},         {f->ButtonInSaveBinary, "バイナリ保存", false},
        {f->ButtonInSaveText, "テキスト保存", false}, {f->ButtonBinaryFontSet, "フォント変更", true},
        {f->ButtonSend, "送信", false},              {f->ButtonOutClear, "クリア", false},
        {f->ButtonOutLoadBinary, "バイナリ読込", true}, {f->ButtonOutSaveBinary, "バイナリ保存", false},
        {f->ButtonOutLoadText, "テキスト読込", true},  {f->ButtonOutSaveText, "テキスト保存", false},
    };
    for (const Button& b : buttons) {
        ASSERT_NE(b.button, nullptr) << b.caption;
        EXPECT_EQ(b.button->Caption(), b.caption);
        EXPECT_EQ(b.button->Enabled(), b.enabled) << b.button->Name();
        EXPECT_EQ(b.button->Parent(), f->PanelBinaryControl) << b.button->Name();
    }
    // the monitor's controls stand under the left memo, the sender's under the right one
    EXPECT_LT(f->ButtonInSaveText->Left(), f->MemoMidiOut->Left());
    // The button's left edge counts from PanelBinaryControl and the memo's from PanelBinary, so
    // the comparison holds only as long as both panels begin at the same horizontal position.
    EXPECT_GE(f->ButtonSend->Left(), f->MemoMidiOut->Left());

    // Expected range, step and start of a spin field, with the label that describes it.
    struct Spin {
        TSpinEdit* spin;
        int minimum, maximum, step, value;
        TLabel* label;
        const char* caption;
    };
    // Range and start are whole multiples of the step, so stepping from the start value can reach
    // both ends: 1024 is 8 times 128, and the limits 128 and 2048 are 1 and 16 times 128.
    const Spin spins[] = {
        {f->SpinEditInterval, 5, 500, 5, 100, f->LabelInterval, "送信間隔　（ミリ秒）"},
        {f->SpinEditPacketSize, 128, 2048, 128, 1024, f->LabelPacketSize, "大きさ　　（バイト）"},
    };
    for (const Spin& s : spins) {
        EXPECT_EQ(s.spin->MinValue(), s.minimum);
        EXPECT_EQ(s.spin->MaxValue(), s.maximum);
        EXPECT_EQ(s.spin->Increment(), s.step);
        EXPECT_EQ(s.spin->Value(), s.value);
        EXPECT_FALSE(s.spin->EditorEnabled());
        EXPECT_EQ(s.label->Caption(), s.caption);
        EXPECT_TRUE(s.label->WordWrap());
    }

    const TLabel* memoLabels[] = {f->LabelMidiIn, f->LabelMidiOut};
    for (const TLabel* l : memoLabels) {
        EXPECT_EQ(l->Top(), 8);
        EXPECT_EQ(l->Font().Height(), -16);
        EXPECT_EQ(l->Parent(), f->PanelBinary);
    }
    EXPECT_EQ(f->LabelMidiIn->Caption(), "MIDI入力");
    EXPECT_EQ(f->LabelMidiOut->Caption(), "MIDI出力");
    // The input memo only displays text, while the output memo can be edited by the user.
    EXPECT_TRUE(f->MemoMidiIn->ReadOnly());
    EXPECT_FALSE(f->MemoMidiOut->ReadOnly());
    for (const TMemo* m : {f->MemoMidiIn, f->MemoMidiOut}) {
        EXPECT_EQ(m->ScrollBars(), ssVertical);
        EXPECT_TRUE(m->WordWrap());
        EXPECT_EQ(m->Parent(), f->PanelBinary);
    }

    // The options are bit sets compared as a whole, so an extra flag fails just as a missing one
    // does. Zero means that no option is set.
    EXPECT_EQ(f->FontDialog->Options, 0u);
    EXPECT_EQ(f->OpenDialog->Options, ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing);
    EXPECT_EQ(f->SaveDialog->Options, ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
    EXPECT_FALSE(f->TimerMidiOut->Enabled());
    // Equal to the start value of SpinEditInterval above; the two must be changed together, or the
    // field would show a different interval from the one the timer holds.
    EXPECT_EQ(f->TimerMidiOut->Interval(), 100);
    EXPECT_NE(f->ColorDialog, nullptr);
}

// Start-up finds the components by name (hints, key shapes), so each is named as its member.
TEST_F(LayoutTest, ComponentsAreNamedAsTheirMembers)
{
// Builds the expected name from the same token that selects the member, so the two cannot drift
// apart: NAMED(TabMain) becomes the pair "TabMain" and f->TabMain. It needs f in scope and is
// undefined right after the table.
#define NAMED(member) std::pair<const char*, TComponent*>(#member, f->member)
    const std::pair<const char*, TComponent*> members[] = {
        NAMED(MainMenu1), NAMED(MenuFile), NAMED(MenuFileHint), NAMED(MenuFileExit),
        NAMED(MenuOutDevice), NAMED(MenuHelp), NAMED(MenuHelpReadMe), NAMED(MenuHelpWeb),
        NAMED(MenuHelpSep1), NAMED(MenuHelpVersion), NAMED(PageMain), NAMED(TabMain),
        NAMED(TabDrum), NAMED(TabBinary), NAMED(RadioChannel), NAMED(LabelPitchBend),
        NAMED(TrackBarPitchBend), NAMED(LabelPitchBendValue), NAMED(LabelTranspose),
        NAMED(ScrollBarTranspose), NAMED(LabelTransposeValue), NAMED(LabelOnVelocity),
        NAMED(ScrollBarOnVelocity), NAMED(LabelOnVelocityValue), NAMED(LabelOffVelocity),
        NAMED(ScrollBarOffVelocity), NAMED(LabelOffVelocityValue), NAMED(LabelProgram),
        NAMED(SpinEditProgram), NAMED(RadioProgramRange), NAMED(PanelNote),
        NAMED(ButtonChannelPressure), NAMED(ScrollBarChannelPressure),
        NAMED(LabelChannelPressureValue), NAMED(ButtonPolyPressure), NAMED(ScrollBarPolyPressure),
        NAMED(LabelPolyPressureValue), NAMED(LabelModulation), NAMED(ScrollBarModulation),
        NAMED(LabelModulationValue), NAMED(LabelBreath), NAMED(ScrollBarBreath),
        NAMED(LabelBreathValue), NAMED(LabelFoot), NAMED(ScrollBarFoot), NAMED(LabelFootValue),
        NAMED(CheckPortamento), NAMED(LabelPortamento), NAMED(ScrollBarPortamentoTime),
        NAMED(LabelPortamentoTimeValue), NAMED(LabelVolume), NAMED(ScrollBarVolume),
        NAMED(LabelVolumeValue), NAMED(LabelExpression), NAMED(ScrollBarExpression),
        NAMED(LabelExpressionValue), NAMED(LabelPanpot), NAMED(ScrollBarPanpot),
        NAMED(LabelPanpotValue), NAMED(LabelEffect1), NAMED(ScrollBarEffect1),
        NAMED(LabelEffect1Value), NAMED(LabelEffect3), NAMED(ScrollBarEffect3),
        NAMED(LabelEffect3Value), NAMED(LabelEffect4), NAMED(ScrollBarEffect4),
        NAMED(LabelEffect4Value), NAMED(CheckHold1), NAMED(CheckSostenuto), NAMED(CheckSoft),
        NAMED(CheckMono), NAMED(LabelPitchBendRange), NAMED(ScrollBarPitchBendRange),
        NAMED(LabelPitchBendRangeValue), NAMED(LabelMasterFineTune),
        NAMED(ScrollBarMasterFineTune), NAMED(LabelmasterFineTuneValue),
        NAMED(LabelMasterCoarseTune), NAMED(ScrollBarMasterCoarseTune),
        NAMED(LabelMasterCoarseTuneValue), NAMED(ButtonSendAll), NAMED(ButtonDefault),
        NAMED(ButtonAllNoteOff), NAMED(ButtonGsReset), NAMED(ButtonGmSystemOn),
        NAMED(LabelDeviceID), NAMED(SpinEditDeviceID), NAMED(PanelDrum), NAMED(PanelControl),
        NAMED(ComboDrumList), NAMED(ButtonDrumFontSet), NAMED(PanelBinary), NAMED(LabelMidiIn),
        NAMED(MemoMidiIn), NAMED(LabelMidiOut), NAMED(MemoMidiOut), NAMED(PanelBinaryControl),
        NAMED(ComboMidiInDevice), NAMED(ButtonInClear), NAMED(ButtonInSaveBinary),
        NAMED(ButtonInSaveText), NAMED(ButtonBinaryFontSet), NAMED(ButtonSend),
        NAMED(ButtonOutClear), NAMED(ButtonOutLoadBinary), NAMED(ButtonOutSaveBinary),
        NAMED(ButtonOutLoadText), NAMED(ButtonOutSaveText), NAMED(SpinEditInterval),
        NAMED(LabelInterval), NAMED(SpinEditPacketSize), NAMED(LabelPacketSize), NAMED(FontDialog),
        NAMED(ColorDialog), NAMED(OpenDialog), NAMED(SaveDialog), NAMED(TimerMidiOut),
    };
#undef NAMED
    for (const auto& [name, component] : members) {
        // A member that was never created ends the test here, before its name and owner are read
        // through a null pointer.
        ASSERT_NE(component, nullptr) << name;
        EXPECT_EQ(component->Name(), name);
        // The owner destroys its components along with itself, so a component with another owner
        // or none would not be released together with the form.
        EXPECT_EQ(component->Owner(), f) << name;
    }
}

// At the default size every control of the main page shows whole and apart from the
// others, and every caption fits its control.
TEST_F(LayoutTest, MainPageFitsTheDefaultWindow)
{
    // The binary page is in front after construction, and a hidden page may not have been laid out
    // yet. Activating the page and then handling the pending events must both come before
    // measuring.
    f->PageMain->SetActivePage(f->TabMain);
    QApplication::processEvents();
    // Looks at direct children only, so a panel such as PanelNote counts as one block and what
    // stands on it is not compared.
    ExpectChildrenFitApart(f->TabMain);
    ExpectCaptionsFit(f->TabMain);
}

// Measures only the control strips of these pages. Each page is brought to the front and its
// events are handled before its strip is measured, as on the main page.
TEST_F(LayoutTest, StripsOfTheOtherPagesFitApart)
{
    f->PageMain->SetActivePage(f->TabDrum);
    QApplication::processEvents();
    ExpectChildrenFitApart(f->PanelControl);
    ExpectCaptionsFit(f->PanelControl);
    f->PageMain->SetActivePage(f->TabBinary);
    QApplication::processEvents();
    ExpectChildrenFitApart(f->PanelBinaryControl);
    ExpectCaptionsFit(f->PanelBinaryControl);
}

// Once the start-up has put the keys in it, the keyboard panel has their size and the page
// still holds every control apart.
using LayoutAfterStartUpTest = ProgramTest;

// Runs the real start-up through ProgramTest, so the form is reached through the global FormMain
// and not through the f of LayoutTest.
TEST_F(LayoutAfterStartUpTest, KeyboardTakesItsPlaceWithoutCoveringTheRows)
{
    AddOutputs({"Synth:in"});
    // Names the same port that was added above, so the saved device is present when the program
    // starts. Both steps have to come before Boot.
    WriteSettings("[Midi]\r\nOutDeviceName=Synth:in\r\n");
    ASSERT_TRUE(Boot());
    ProcessEvents();
    // The panel sizes itself to its contents, so these numbers change whenever the size or number
    // of keys does.
    EXPECT_EQ(FormMain->PanelNote->Width(), 253);
    EXPECT_EQ(FormMain->PanelNote->Height(), 86);
    EXPECT_EQ(FormMain->Width(), 635);
    EXPECT_EQ(FormMain->Height(), 440);
    // Repeated because the panel has now grown to its final size and could reach into the slider
    // rows, which the test without start-up cannot show.
    ExpectChildrenFitApart(FormMain->TabMain);
}

}  // namespace
