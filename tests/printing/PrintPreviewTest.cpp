// The print preview: scroll bars only where the document needs them, paging
// by keys and by the scroll buttons, Print and Cancel.

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "base/AppState.h"
#include "forms/Controls.h"
#include "forms/RunControlProc.h"
#include "forms/Seams.h"
#include "forms/TForm.h"
#include "printing/PrintPreview.h"
#include "printing/StdPrintProc.h"
#include "support/ModalAnswers.h"
#include "support/Pointer.h"
#include "support/TestSupport.h"

namespace {

class PrintPreviewTest : public mvtest::AppFixture, protected mvtest::Pointer {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        mv::SetScreenSizeForTests({1024, 768});
        mv::InitScreenMetrics();
    }
    void TearDown() override {
        mv::ClosePrintPreview();
        AppFixture::TearDown();
    }
    // A document of `rows` numbered rows of three columns, a rule after every tenth.
    static void Record(int rows) {
        mv::SetColumnRules(1);
        mv::SetPrintMargins(0, 0, 0);
        mv::BeginPrint();
        double y = 1;
        for (int i = 0; i < rows; ++i) {
            mv::PrintItem({.X = 10, .Y = y, .Width = 60, .Height = 16, .Text = QString::number(i), .FontName = "ARIAL",
                           .FontSize = 10});
            mv::PrintItem({.X = 70, .Y = y, .Width = 470, .Height = 16, .Text = QString("Row %1 & more").arg(i),
                           .FontName = "ARIAL", .FontSize = 10, .LineKind = mv::SameLine});
            mv::PrintItem({.X = 540, .Y = y, .Width = 104, .Height = 16, .Text = "Daily", .FontName = "ARIAL",
                           .FontSize = 10, .Alignment = 1, .LineKind = mv::SameLine});
            y += 50;
            if (i % 10 == 9) mv::PrintRuleLine(y);
        }
        mv::EndPrint();
    }
    mv::TForm* Preview() { return mv::PrintPreviewForm(); }
    void Key(Qt::Key k) {
        ASSERT_TRUE(Preview());
        QTest::keyClick(Preview()->Text1[0], k);
    }
    int Lines() { return static_cast<int>(mv::RecordedLines().size()); }
    // Presses a scroll button and lets go of it after `passes` passes of the
    // event loop (the button's own waits handle events while it is held).
    void Hold(QWidget* button, int passes) {
        const QPoint at = button->mapToGlobal(button->rect().center());
        int seen = 0;
        QTimer pacer;
        QObject::connect(&pacer, &QTimer::timeout, [&] {
            if (seen++ != passes) return;
            QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease,
                                                                QPointF(button->mapFromGlobal(at)), QPointF(at),
                                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        });
        pacer.start(0);
        Send(button, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        pacer.stop();
        QCoreApplication::processEvents();
    }
};

TEST_F(PrintPreviewTest, AShortDocumentHasNoScrollBarsAndTheSurfaceTakesTheirRoom) {
    Record(3);
    mv::ShowPrintPreview(1, 71, 640, 354);
    mv::TForm* form = Preview();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Label1[2]->Caption(), "Print Preview");
    EXPECT_FALSE(form->Label2.Exists(1)) << "no vertical thumb";
    EXPECT_FALSE(form->Label2.Exists(2)) << "no horizontal thumb";
    EXPECT_FALSE(form->ButLabel1.Exists(1));
    EXPECT_FALSE(form->ButLabel1.Exists(4));
    // Surface: 637 x 299 grid units, the room of both bars included.
    EXPECT_EQ(mv::PrintPreviewSurface()->geometry(), mv::GridRect(3, 21, 637, 299));
    EXPECT_EQ(mv::PreviewNextLine(), Lines()) << "every line in view";
    EXPECT_EQ(form->MVButPicture1[1]->Tag, "Print");
    EXPECT_EQ(form->MVButPicture1[2]->Tag, "Cancel");
    mvtest::SaveScreenshot(form, "print_preview_short");

    // Keys that have nowhere to go leave the view as it is.
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up, Qt::Key_Right})
        Key(k);
    EXPECT_EQ(mv::PreviewFirstLine(), 0);
    EXPECT_EQ(mv::PreviewHorizontalOffset(), 0);
}

TEST_F(PrintPreviewTest, ALongDocumentPagesLineByLineAndPageByPage) {
    Record(100);
    mv::ShowPrintPreview(1, 71, 640, 354);
    mv::TForm* form = Preview();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->Label2.Exists(1)) << "vertical thumb";
    EXPECT_TRUE(form->Label2.Exists(2)) << "the page is wider than the surface beside a vertical bar";
    EXPECT_EQ(mv::PrintPreviewSurface()->geometry(), mv::GridRect(3, 21, 617, 279));
    const int page = mv::PreviewNextLine();
    ASSERT_GT(page, 5);
    ASSERT_LT(page, Lines());
    mvtest::SaveScreenshot(form, "print_preview");

    Key(Qt::Key_Down);
    EXPECT_EQ(mv::PreviewFirstLine(), 1);
    Key(Qt::Key_Up);
    EXPECT_EQ(mv::PreviewFirstLine(), 0);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(mv::PreviewFirstLine(), page) << "the next page starts with the first line that did not fit";
    const int thumbTop = form->Label2[1]->y();
    EXPECT_GT(thumbTop, mv::GridY(31));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(mv::PreviewFirstLine(), 0) << "the page that ends where the view started";
    EXPECT_EQ(form->Label2[1]->y(), mv::GridY(31));

    // Down never starts the view on a rule line: line 11 is the rule after the tenth row.
    ASSERT_EQ(mv::PrintLineKindOf(mv::RecordedLines()[11]), mv::RuleLine);
    for (int i = 0; i < 10; ++i) Key(Qt::Key_Down);
    EXPECT_EQ(mv::PreviewFirstLine(), 10);
    Key(Qt::Key_Down);
    EXPECT_EQ(mv::PreviewFirstLine(), 12);
    Key(Qt::Key_Up);
    EXPECT_EQ(mv::PreviewFirstLine(), 10);

    // Page Down near the end shows the last page; Down on the last line does nothing.
    Key(Qt::Key_End);
    const int last = mv::PreviewFirstLine();
    EXPECT_EQ(mv::PreviewNextLine(), Lines());
    Key(Qt::Key_Home);
    EXPECT_EQ(mv::PreviewFirstLine(), 0);
    while (mv::PreviewNextLine() < Lines() && mv::PreviewFirstLine() + 2 * page < Lines()) Key(Qt::Key_PageDown);
    Key(Qt::Key_Down);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(mv::PreviewFirstLine(), last);
    EXPECT_EQ(mv::PreviewNextLine(), Lines());
    Key(Qt::Key_Down);
    EXPECT_EQ(mv::PreviewFirstLine(), last);
    EXPECT_GT(form->Label2[1]->y() + form->Label2[1]->height(), mv::GridY(279)) << "the thumb at the track's end";

    // Across: ten units a step, as far as the page reaches.
    Key(Qt::Key_Right);
    EXPECT_EQ(mv::PreviewHorizontalOffset(), 10);
    EXPECT_EQ(form->Label2[2]->x(), mv::GridX(30));
    for (int i = 0; i < 20; ++i) Key(Qt::Key_Right);
    EXPECT_LE(mv::PreviewHorizontalOffset(), 40);
    for (int i = 0; i < 20; ++i) Key(Qt::Key_Left);
    EXPECT_EQ(mv::PreviewHorizontalOffset(), 0);
}

TEST_F(PrintPreviewTest, ScrollButtonsStepOnceOnAClickAndRepeatWhileHeld) {
    Record(100);
    mv::ShowPrintPreview(1, 71, 640, 354);
    mv::TForm* form = Preview();
    ASSERT_TRUE(form && form->ButLabel1.Exists(2));
    Hold(form->ButLabel1[2], 0);  // let go at once
    EXPECT_EQ(mv::PreviewFirstLine(), 1);
    Hold(form->ButLabel1[1], 0);
    EXPECT_EQ(mv::PreviewFirstLine(), 0);
    Hold(form->ButLabel1[2], 8);  // let go after the first waits are over
    EXPECT_GT(mv::PreviewFirstLine(), 2) << "repeated while held";

    // The thumb dragged to the middle of its track shows the middle of the document.
    Key(Qt::Key_Home);
    QWidget* thumb = form->Label2[1];
    const int track = mv::GridY(279) - thumb->height() - mv::GridY(31);
    Drag(thumb, QPoint(0, track / 2), QPoint(5, 5));
    EXPECT_NEAR(mv::PreviewFirstLine(), Lines() / 2, Lines() / 20);

    // The horizontal thumb dragged 20 units right moves the page 20 units, in tens.
    Drag(form->Label2[2], QPoint(mv::GridX(20), 0), QPoint(5, 5));
    EXPECT_EQ(mv::PreviewHorizontalOffset(), 20);
}

TEST_F(PrintPreviewTest, CancelAndEscCloseAndDiscardPrintPrintsAndCloses) {
    Record(3);
    mv::ShowPrintPreview(1, 71, 640, 354);
    ASSERT_TRUE(Preview());
    Click(Preview()->MVButPicture1[2]);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_TRUE(mv::RecordedLines().isEmpty());
    EXPECT_TRUE(mvtest::FakePrinterOut().Ops.isEmpty());

    Record(3);
    mv::ShowPrintPreview(1, 71, 640, 354);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Preview(), nullptr);

    Record(3);
    mv::ShowPrintPreview(1, 71, 640, 354);
    Click(Preview()->MVButPicture1[1]);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(mvtest::FakePrinterOut().Ops.count("END"), 1);
    EXPECT_TRUE(mvtest::FakePrinterOut().Ops.join("\n").contains("Row 2 & more"));

    // No printer and the file choice cancelled: the preview stays for another try.
    mvtest::FakePrinterOut().Installed = false;
    Record(3);
    mv::ShowPrintPreview(1, 71, 640, 354);
    Click(Preview()->MVButPicture1[1]);
    EXPECT_NE(Preview(), nullptr);
    EXPECT_EQ(mvtest::FakePrinterOut().Ops.count("END"), 1);
}

}  // namespace
