// The about box (dialog 27) and the help window, opened as the menu opens
// them and closed by real clicks and keys.

#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "core/AboutMurvane.h"
#include "core/CalendarEvent.h"
#include "core/HelpWindow.h"
#include "base/AppState.h"
#include "forms/Controls.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "support/ModalAnswers.h"
#include "CalendarEventFixture.h"

namespace {

using mvtest::ModalAnswers;

// TearDown unloads any about box still open, so a test that fails before closing it does not leave
// the box to the next test.
class AboutBoxTest : public mvtest::CalendarEventFixture {
protected:
    void TearDown() override {
        if (mv::TForm* box = mv::AboutBoxIfOpen()) box->Unload();
        CalendarEventFixture::TearDown();
    }
};

// On the 1920 by 1080 test screen, centring puts the box's middle at 960, 540. The picture covers
// the whole form and holds a 601 by 400 image. Labels 1 and 3 have BackStyle 0 and lie over it,
// and a black shape the size of the form frames it.
TEST_F(AboutBoxTest, ShowsPictureVersionAndSecondLineAt600By410Pixels) {
    mv::ShowAboutBox(mv::AboutVersionLine());
    mv::TForm* box = mv::AboutBoxIfOpen();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Tag, "27");
    EXPECT_EQ(mv::App().CurrentDialog, 27);
    EXPECT_NEAR(box->width(), 600, 1);
    EXPECT_NEAR(box->height(), 410, 1);
    EXPECT_NEAR(box->x() + box->width() / 2, 960, 2) << "centred on the screen";
    EXPECT_NEAR(box->y() + box->height() / 2, 540, 2);

    mv::MImage* picture = box->Image1[1];
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->geometry(), box->rect());
    EXPECT_EQ(picture->Picture().size(), QSize(601, 400));
    mv::MLabel* version = box->Label1[1];
    mv::MLabel* second = box->Label1[3];
    ASSERT_TRUE(version && second);
    EXPECT_TRUE(version->Caption().contains(QStringLiteral(MURVANE_VERSION)));
    EXPECT_TRUE(version->Caption().contains("Tolvenmark Murvane"));
    EXPECT_FALSE(second->Caption().trimmed().isEmpty());
    EXPECT_EQ(version->BackStyle(), 0);
    EXPECT_EQ(second->BackStyle(), 0);
    mv::MShape* frame = box->Shape1[1];
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->BorderColor(), mv::kBlack);
    EXPECT_EQ(frame->geometry().size(), box->size());
    mvtest::SaveScreenshot(box, "about_box");
}

TEST_F(AboutBoxTest, FirstClickOrKeyClosesItMovesDoNot) {
    mv::ShowAboutBox(mv::AboutVersionLine());
    mv::TForm* box = mv::AboutBoxIfOpen();
    ASSERT_TRUE(box);
    // A move and a release without a press must leave the box open. Only a full click on the
    // picture closes it.
    Move(box->Image1[1]);
    Send(box->Image1[1], QEvent::MouseButtonRelease, box->mapToGlobal(QPoint(50, 50)), Qt::LeftButton,
         Qt::NoButton);
    EXPECT_TRUE(mv::AboutBoxIfOpen()) << "moves and releases leave it open";
    Click(box->Image1[1]);
    EXPECT_FALSE(mv::AboutBoxIfOpen());

    mv::ShowAboutBox(mv::AboutVersionLine());
    box = mv::AboutBoxIfOpen();
    ASSERT_TRUE(box);
    // Keys go to Text1[0]. Escape closes the box, and so does an ordinary letter.
    QTest::keyClick(box->Text1[0], Qt::Key_Escape);
    EXPECT_FALSE(mv::AboutBoxIfOpen());

    mv::ShowAboutBox(mv::AboutVersionLine());
    QTest::keyClick(mv::AboutBoxIfOpen()->Text1[0], Qt::Key_A);
    EXPECT_FALSE(mv::AboutBoxIfOpen());
}

TEST_F(AboutBoxTest, OpeningAgainReplacesTheOpenBox) {
    // The second call replaces the box. Label1 still holds only indexes 0, 1 and 3, so showing it
    // again adds no extra label copies.
    mv::ShowAboutBox("first");
    mv::ShowAboutBox("second");
    mv::TForm* box = mv::AboutBoxIfOpen();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Label1[1]->Caption(), "second");
    EXPECT_EQ(box->Label1.Indexes(), (std::vector<int>{0, 1, 3}));
}

class HelpTest : public mvtest::AppFixture {
protected:
    // Closing the help window here keeps a window opened by one test from being seen by the next.
    void TearDown() override {
        mv::CloseHelpWindow();
        AppFixture::TearDown();
    }
};

TEST_F(HelpTest, MissingHelpFileGivesTheNotice) {
    // The notice is answered with Enter through ModalAnswers, which records its text. No help
    // window is left behind.
    ModalAnswers::Queue({"Enter"});
    mv::ShowHelpFile();
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{"Help File Not Found."});
    EXPECT_FALSE(mv::HelpWindowIfOpen());
}

TEST_F(HelpTest, ShippedHelpFileOpensReadOnlyInAnyLetterCase) {
    // The shipped page is copied as murvanehelp.HTML, so it opens only if the lookup ignores
    // letter case.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MURVANE_ASSETS_DIR) + "/" + mv::kHelpFileName,
                            dataDir() + "murvanehelp.HTML"));
    mv::ShowHelpFile();
    EXPECT_TRUE(ModalAnswers::Boxes().empty());
    QWidget* window = mv::HelpWindowIfOpen();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose)) << "closing help would end the program";
    QTextBrowser* text = mv::HelpText();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isReadOnly());
    const QString page = text->toPlainText();
    for (const char* topic : {"The calendar", "The menu", "Designing a template", "The organiser lists",
                              "Adding and editing records", "The password", "All keys", "Goto Date", "Alt+D",
                              "Ctrl+Z", "Lock Template"})
        EXPECT_TRUE(page.contains(topic)) << topic;
    // Every link of the page leads to a part of the page.
    QFile file(QStringLiteral(MURVANE_ASSETS_DIR) + "/" + mv::kHelpFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The pattern matches only lower-case anchor names. Each one must appear as an id somewhere in
    // the same file.
    QRegularExpression link(QStringLiteral("href=\"#([a-z]+)\""));
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(target))) << target.toStdString();
    }
    window->resize(900, 640);
    mvtest::SaveScreenshot(window, "help_window");
    QTest::keyClick(text, Qt::Key_Escape);
    // Pending events are run so that the close caused by Escape has taken effect before the window
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(mv::HelpWindowIfOpen());
}

}  // namespace
