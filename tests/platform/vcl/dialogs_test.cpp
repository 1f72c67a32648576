// File, font and colour dialogs: answered by the test seams, and the real ones' conversions.
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "VclFixture.h"

namespace {

// Checks the dialogs in two ways. An answerer takes the place of the dialog, may change the object
// it is given, and its return value becomes that of Execute. For a real Qt dialog,
// AnswerRealDialog has to be called before Execute, which blocks until the dialog closes; the
// queued answer then reads what the dialog was given and accepts or rejects it.
class DialogsTest : public VclTest {
protected:
    // Answers the next real modal dialog of type T once it is up.
    template <class T>
    void AnswerRealDialog(std::function<void(T&)> answer)
    {
        // The zero timer fires once an event loop turns, which happens inside Execute. The answer
        // is captured by copy because this function has returned by then.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            // The cast also gives null when the modal widget is of another type.
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }
};

TEST_F(DialogsTest, AnswerersStandInForTheDialogs)
{
    TOpenDialog open(form);
    vcl::testing::SetOpenDialogAnswerer([](TOpenDialog& d) {
        d.FileName = "/tmp/in.syx";
        return true;
    });
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/tmp/in.syx");

    TSaveDialog save(form);
    vcl::testing::SetSaveDialogAnswerer([](TSaveDialog&) { return false; });
    save.FileName = "keep.txt";
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, "keep.txt");

    TFontDialog font(form);
    font.Font().SetName("ＭＳ ゴシック");
    vcl::testing::SetFontDialogAnswerer([](TFont& f) {
        // The answerer works on the dialog's own font: it sees the name set before, and its new
        // size is read back after Execute.
        EXPECT_EQ(f.Name(), "ＭＳ ゴシック");
        f.SetSize(14);
        return true;
    });
    EXPECT_TRUE(font.Execute());
    EXPECT_EQ(font.Font().Size(), 14);

    TColorDialog color(form);
    vcl::testing::SetColorDialogAnswerer([](TColorDialog& d) {
        d.Color = clLime;
        return true;
    });
    EXPECT_TRUE(color.Execute());
    EXPECT_EQ(color.Color, clLime);
}

TEST_F(DialogsTest, RealSaveDialogAddsTheDefaultExtension)
{
    const auto folder = std::filesystem::temp_directory_path() / "tavorin-dialogs";
    std::filesystem::create_directories(folder);
    TSaveDialog save(form);
    save.DefaultExt = "txt";
    save.Filter = "テキスト (*.txt)|*.txt|すべて|*.*";
    save.InitialDir = folder.string();
    AnswerRealDialog<QFileDialog>([](QFileDialog& d) {
        // The bars separate names from patterns, and each pair becomes "name (pattern)". A name
        // that already shows its pattern therefore has it twice here, but once in the type box.
        EXPECT_EQ(d.nameFilters(), (QStringList{QString::fromUtf8("テキスト (*.txt) (*.txt)"),
                                                QString::fromUtf8("すべて (*.*)")}));
        auto* types = d.findChild<QComboBox*>("fileTypeCombo");  // what the user reads
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->itemText(0), QString::fromUtf8("テキスト (*.txt)"));
        EXPECT_EQ(types->itemText(1), QString::fromUtf8("すべて"));
        // The name has no extension, so the ".txt" in the result comes from DefaultExt.
        d.selectFile("out");
        static_cast<QDialog&>(d).accept();  // the file dialog's own accept checks the name
    });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, (folder / "out.txt").string());
    std::filesystem::remove_all(folder);
}

// Custom colours travel as "ColorA".."ColorP" with $BBGGRR values in six hex digits.
TEST_F(DialogsTest, RealColorDialogLoadsAndSavesTheCustomColors)
{
    TColorDialog color(form);
    // Blue comes first, so 0000FF is pure red. The empty value of ColorB is shown as white.
    color.CustomColors()->Add("ColorA=0000FF");
    color.CustomColors()->Add("ColorB=");
    color.Color = clBlue;
    AnswerRealDialog<QColorDialog>([](QColorDialog& d) {
        EXPECT_EQ(d.currentColor(), QColor(0, 0, 255));
        EXPECT_EQ(QColorDialog::customColor(0), QColor(255, 0, 0));
        EXPECT_EQ(QColorDialog::customColor(1), QColor(255, 255, 255));
        // Slot 2 is ColorC; red 12, green 34 and blue 56 are written back in reverse as 563412.
        QColorDialog::setCustomColor(2, QColor(0x12, 0x34, 0x56));
        d.setCurrentColor(QColor(0, 128, 0));
        d.accept();
    });
    ASSERT_TRUE(color.Execute());
    EXPECT_EQ(color.Color, clGreen);
    // Accepting writes all 16 slots, although two lines were given.
    ASSERT_EQ(color.CustomColors()->Count(), 16);
    EXPECT_EQ(color.CustomColors()->Strings(0), "ColorA=0000FF");
    EXPECT_EQ(color.CustomColors()->Strings(1), "ColorB=FFFFFF");
    EXPECT_EQ(color.CustomColors()->Strings(2), "ColorC=563412");
    EXPECT_EQ(color.CustomColors()->Strings(15), "ColorP=FFFFFF");

    AnswerRealDialog<QColorDialog>([](QColorDialog& d) { d.reject(); });
    // Emptied first, so that any line written on cancel would show.
    color.CustomColors()->Clear();
    EXPECT_FALSE(color.Execute());
    EXPECT_EQ(color.CustomColors()->Count(), 0) << "a cancelled dialog changes nothing";
    EXPECT_EQ(color.Color, clGreen);
}

}  // namespace
