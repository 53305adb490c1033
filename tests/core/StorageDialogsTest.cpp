// Storage's messages as the user sees them: each kind in its look, answered
// by real key presses on the program's message box.
#include <gtest/gtest.h>

#include "core/StorageDialogs.h"
#include "forms/MBIBFormModal.h"
#include "support/ModalAnswers.h"
#include "support/TestSupport.h"

namespace {

using namespace mv;
using mvtest::ModalAnswers;

class StorageDialogsTest : public mvtest::AppFixture {};

TEST_F(StorageDialogsTest, EachKindIsShownInItsLook) {
    struct Case {
        const char* name;
        StorageMessageKind kind;
        int buttonStyle;
        Colour fore, back;
        int focused;  // the button Enter presses
    };
    const Case cases[] = {
        {"notice", StorageMessageKind::Notice, 0, kBlack, kSilver, 0},
        {"failure", StorageMessageKind::Failure, 0, kBlack, kSilver, 0},
        {"save question", StorageMessageKind::SaveQuestion, 2, kYellow, kSaveGreen, 0},
        {"delete question", StorageMessageKind::DeleteQuestion, 2, kWhite, kDeleteRed, 1},
    };
    auto ui = MakeStorageDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers::Clear();
        ModalAnswers::Queue({QStringLiteral("Enter")}, [&](MBIBFormModal& box) {
            EXPECT_EQ(box.glTitle, QStringLiteral("Title"));
            EXPECT_EQ(box.ShownText(), QStringLiteral("First Line\nSecond Line"));
            EXPECT_EQ(box.glButtonStyle, c.buttonStyle);
            EXPECT_EQ(box.glForeColor, c.fore);
            EXPECT_EQ(box.glBackColor, c.back);
            EXPECT_EQ(box.glFontName, QStringLiteral("ARIAL"));
        });
        const StorageMessage m{c.kind, QStringLiteral("Title"), QStringLiteral("First Line\nSecond Line")};
        const bool question = c.buttonStyle == 2;
        if (question) {
            // Enter on the focused button: Yes for a save, No for a delete.
            EXPECT_EQ(ui->Ask(m), c.focused == 0);
        } else {
            ui->Notice(m);
            EXPECT_FALSE(ModalAnswers::Boxes().empty());
        }
        EXPECT_EQ(ModalAnswers::Pending(), 0);
    }
    // A notice handed over as a question is shown and never taken for Yes.
    ModalAnswers::Clear();
    ModalAnswers::Queue({QStringLiteral("Enter")});
    EXPECT_FALSE(ui->Ask(StorageFailure(QStringLiteral("Could Not Save."))));
    EXPECT_EQ(ModalAnswers::Texts(), QStringList{QStringLiteral("Could Not Save.")});
}

}  // namespace
