/*
 * Tests the seams through which forms reach modal boxes, file and colour choices, sound and
 * printing. The mvtest fixture installs fakes: modal boxes take answers from a queue filled
 * through ModalAnswers, close as not confirmed when it runs dry, and record each box's text, mode
 * and caption. Fake dialogs, sound and printer record every request for the checks; RealPrinter is
 * run without a system printer by writing a PDF into a temporary folder. Each test runs on an 800
 * x 600 screen, cleared afterwards.
 */
#include "forms/Seams.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "forms/MBIBFormModal.h"
#include "forms/RunControlProc.h"
#include "support/ModalAnswers.h"
#include "support/TestSupport.h"

namespace {

using mvtest::ModalAnswers;

class SeamsTest : public mvtest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        mv::SetScreenSizeForTests({800, 600});
        mv::InitScreenMetrics();
    }
    void TearDown() override {
        mv::SetScreenSizeForTests({});
        AppFixture::TearDown();
    }
};

// ---- modal boxes --------------------------------------------------------------

TEST_F(SeamsTest, ABoxWithNothingQueuedClosesAtOnceAsNotConfirmedAndIsRecorded) {
    // With nothing queued the question closes as not confirmed and the input box returns an empty
    // string with IBLastKey 27, the Esc code, and ModalDialogOpen falls back to 0.
    EXPECT_FALSE(mv::AskDeleteQuestion("Do You Really Want To Delete This Note ?"));
    EXPECT_EQ(mv::ShowInputBox({.Title = "Find", .Prompt = "Enter Text To Find", .DefaultText = "abc", .MaxLength = 50}),
              "");
    EXPECT_EQ(mv::App().IBLastKey, 27);
    EXPECT_EQ(mv::App().ModalDialogOpen, 0);
    // Both prompts are listed as unanswered, in the order asked.
    EXPECT_EQ(ModalAnswers::Unanswered(),
              (QStringList{"Do You Really Want To Delete This Note ?", "Enter Text To Find"}));
    ASSERT_EQ(ModalAnswers::Boxes().size(), 2u);
    EXPECT_EQ(ModalAnswers::Boxes()[0].mode, "MESSAGEBOX");
    EXPECT_EQ(ModalAnswers::Boxes()[1].mode, "INPUTBOX");
    EXPECT_EQ(ModalAnswers::Boxes()[1].caption, "Find");
}

TEST_F(SeamsTest, AnswersAreTakenInOrderOnePerBox) {
    // Each Queue call holds one answer, taken by the next box; Pending counts those left.
    ModalAnswers::Queue({"Y"});
    ModalAnswers::Queue({"N"});
    EXPECT_TRUE(mv::AskSaveQuestion("First ?"));
    EXPECT_EQ(ModalAnswers::Pending(), 1);
    EXPECT_FALSE(mv::AskSaveQuestion("Second ?"));
    // The queue is empty by the third box, which closes as not confirmed and is the only
    // unanswered one, while Texts lists all three.
    EXPECT_FALSE(mv::AskSaveQuestion("Third ?"));
    EXPECT_EQ(ModalAnswers::Texts(), (QStringList{"First ?", "Second ?", "Third ?"}));
    EXPECT_EQ(ModalAnswers::Unanswered(), QStringList{"Third ?"});
}

TEST_F(SeamsTest, ABoxStillOpenAfterItsAnswerClosesAsNotConfirmed) {
    // Home does nothing in a message box; the box must not wait forever.
    ModalAnswers::Queue({"Home"});
    // Home leaves the box open after its answer is used, yet the call returns false and the form
    // ends hidden.
    EXPECT_FALSE(mv::AskSaveQuestion("Save ?"));
    EXPECT_EQ(mv::App().ModalDialogOpen, 0);
    EXPECT_FALSE(mv::TheMBIBForm().isVisible());
}

TEST_F(SeamsTest, AnotherBoxWhileOneIsOpenGetsTheNeutralAnswer) {
    bool inner = true;
    QString innerText = "x";
    // The callback runs while the outer box is open; boxes opened there return false and "" at
    // once and are not recorded, and the outer box still takes its queued "Y".
    ModalAnswers::Queue({"Y"}, [&](mv::MBIBFormModal&) {
        inner = mv::AskSaveQuestion("Inner ?");
        innerText = mv::ShowInputBox({.Title = "T", .Prompt = "P", .DefaultText = "d", .MaxLength = 5});
    });
    EXPECT_TRUE(mv::AskSaveQuestion("Outer ?"));
    EXPECT_FALSE(inner);
    EXPECT_EQ(innerText, "");
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Outer ?"});
}

// ---- file and colour choices --------------------------------------------------

TEST_F(SeamsTest, FakeChoicesGiveTheirQueuedAnswersThenCancel) {
    // Files and colours have separate queues: an empty file queue gives "", an empty colour queue
    // returns the colour passed in. Every request is stored with its title, filter and folder, or
    // its colour.
    auto& dialogs = mvtest::FakeDialogs();
    dialogs.QueueFile("/media/remind.wav");
    dialogs.QueueColour(mv::Rgb(1, 2, 3));
    mv::ChoiceDialogs& seam = mv::TheDialogs();
    EXPECT_EQ(seam.OpenFileName("Select Sound File for Reminder", "(wav)|*.wav", "/data/SOUND"), "/media/remind.wav");
    EXPECT_EQ(seam.OpenFileName("Select Photo", "(Bmp)|*.bmp", "/data/PHOTO"), "");
    EXPECT_EQ(seam.PickColour(mv::kWhite), mv::Rgb(1, 2, 3));
    EXPECT_EQ(seam.PickColour(mv::kSilver), mv::kSilver);
    ASSERT_EQ(dialogs.FileRequests.size(), 2u);
    EXPECT_EQ(dialogs.FileRequests[0].title, "Select Sound File for Reminder");
    EXPECT_EQ(dialogs.FileRequests[0].filter, "(wav)|*.wav");
    EXPECT_EQ(dialogs.FileRequests[1].folder, "/data/PHOTO");
    EXPECT_EQ(dialogs.ColourRequests, (std::vector<mv::Colour>{mv::kWhite, mv::kSilver}));
}

TEST_F(SeamsTest, FileFiltersBecomeQtFilters) {
    // A filter is description|patterns pairs: semicolons between patterns become spaces inside
    // brackets, several pairs join with ";;", and an empty filter stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"(wav)|*.wav", "(wav) (*.wav)"},
        {"(Bmp,jpg,gif,ico)|*.bmp;*.jpg;*.jpeg;*.ico", "(Bmp,jpg,gif,ico) (*.bmp *.jpg *.jpeg *.ico)"},
        {"txt files|*.txt", "txt files (*.txt)"},
        {"Text|*.txt|All|*.*", "Text (*.txt);;All (*.*)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases) EXPECT_EQ(mv::QtFileFilter(filter), expected) << filter;
}

// RemoveTestSeams puts back the real dialogs, sound and printer and clears modalBoxes;
// InstallTestSeams at the end restores the fakes the fixture's TearDown and later tests expect.
TEST_F(SeamsTest, FixtureInstallsFakesAndTheRealOnesComeBackAfterwards) {
    EXPECT_NE(dynamic_cast<mv::FakeSoundPlayer*>(mv::TheSeams().sound.get()), nullptr);
    EXPECT_NE(mv::TheSeams().modalBoxes, nullptr);
    mvtest::RemoveTestSeams();
    EXPECT_NE(dynamic_cast<mv::RealChoiceDialogs*>(mv::TheSeams().dialogs.get()), nullptr);
    EXPECT_NE(dynamic_cast<mv::RealSoundPlayer*>(mv::TheSeams().sound.get()), nullptr);
    EXPECT_NE(dynamic_cast<mv::RealPrinter*>(mv::TheSeams().printer.get()), nullptr);
    EXPECT_EQ(mv::TheSeams().modalBoxes, nullptr);
    mvtest::InstallTestSeams();
}

// ---- sound --------------------------------------------------------------------

TEST_F(SeamsTest, FakeSoundRecordsEveryRequest) {
    // Empty paths are recorded too, and each Stop is counted.
    mv::TheSound().Play(dataDir() + "SOUND/Remind.wav");
    mv::TheSound().Play("");
    mv::TheSound().Stop();
    EXPECT_EQ(mvtest::FakeSound().Played, (QStringList{dataDir() + "SOUND/Remind.wav", ""}));
    EXPECT_EQ(mvtest::FakeSound().Stops, 1);
}

// ---- printer ------------------------------------------------------------------

TEST_F(SeamsTest, FakePrinterMeasuresAtItsResolutionAndRecordsOutput) {
    // The fake printer writes each call as one text line; the x of 10.4 is recorded as 10.
    mv::Printer& printer = mv::ThePrinter();
    QFont font("ARIAL");
    font.setPointSizeF(10);
    font.setBold(true);
    printer.SetFont(font);
    // A 300 dpi printer measures 300/72 pixels per point.
    const double height = printer.TextHeight(" ");
    EXPECT_GT(height, 10 * 300 / 72.0);
    EXPECT_LT(height, 10 * 300 / 72.0 * 1.4);
    EXPECT_GT(printer.TextWidth("Printed By Tolvenmark Murvane"), printer.TextWidth("Printed"));
    printer.DrawText(10.4, 20, "Hello", mv::kBlack);
    printer.DrawLine(0, 5, 640, 5, mv::kBlack);
    printer.NewPage();
    printer.EndDoc();
    EXPECT_EQ(mvtest::FakePrinterOut().Ops,
              (QStringList{"TEXT 10 20 ARIAL 10 100 0 Hello", "LINE 0 5 640 5 0", "PAGE", "END"}));
}

TEST_F(SeamsTest, WithoutASystemPrinterADocumentGoesToThePdfFileItIsGiven) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Built with false, the printer reports no system printer, as HasPrinter confirms.
    mv::RealPrinter printer(false);
    EXPECT_FALSE(printer.HasPrinter());
    const QSizeF a4 = printer.A4PrintableSize();
    EXPECT_NEAR(a4.width() / a4.height(), 210.0 / 297.0, 0.03);
    const QString pdf = folder.path() + "/list.pdf";
    // The PDF target is set before drawing; EndDoc then writes the file and reports success.
    printer.PrintToPdf(pdf);
    printer.SetFont(QFont("ARIAL", 10));
    printer.DrawText(100, 100, "List of Events", mv::kBlack);
    printer.DrawLine(0, 200, a4.width(), 200, mv::kBlack);
    EXPECT_TRUE(printer.EndDoc());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    // A file that cannot be written, and a document with nowhere to go, are failures.
    printer.PrintToPdf(folder.path() + "/no such folder/list.pdf");
    printer.DrawText(100, 100, "List of Events", mv::kBlack);
    EXPECT_FALSE(printer.EndDoc());
    // The next document has neither a printer nor a file and fails too; the final EndDoc has
    // nothing drawn and returns true.
    printer.DrawText(100, 100, "List of Events", mv::kBlack);
    EXPECT_FALSE(printer.EndDoc()) << "no printer and no file";
    EXPECT_TRUE(printer.EndDoc()) << "an empty document prints nothing and fails nothing";
}

TEST_F(SeamsTest, AFileToSaveIsAnsweredFromTheSameQueueAndRecordsItsProposal) {
    // SaveFileName takes its answer from the same queue as OpenFileName, returns "" once it is
    // empty, and records the proposed path.
    mvtest::FakeDialogs().QueueFile("/tmp/out.pdf");
    EXPECT_EQ(mv::TheDialogs().SaveFileName("Save", "(PDF)|*.pdf", "/home/u/Documents/list.pdf"), "/tmp/out.pdf");
    EXPECT_EQ(mv::TheDialogs().SaveFileName("Save", "(PDF)|*.pdf", "/home/u/list.pdf"), "") << "nothing queued";
    ASSERT_EQ(mvtest::FakeDialogs().FileRequests.size(), 2u);
    EXPECT_EQ(mvtest::FakeDialogs().FileRequests[0].proposed, "/home/u/Documents/list.pdf");
}

}  // namespace
