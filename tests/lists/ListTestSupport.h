#pragma once
// A small owner dialog for list tests: it builds a MenuClass list, receives
// the list window's routed events like every owner does (Enter chooses, Esc
// closes, the rest goes to the list) and records what it was asked to do.
// The fixture pins a 1024 x 768 screen and the start-up colour schemes.

#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <utility>
#include <ostream>
#include <vector>

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Colours.h"
#include "base/EventCodes.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "lists/MenuClass.h"
#include "support/TestSupport.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace mvtest {

class ListFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        mv::SetScreenSizeForTests({1024, 768});
        mv::InitScreenMetrics();
        auto& schemes = mv::App().ColorSchemes;
        schemes[0] = {mv::Rgb(192, 192, 192), 1, mv::kBlack};
        schemes[1] = {mv::Rgb(250, 210, 172), 1, mv::kBlack};
    }
};

// The common settings the owners of this program pass: rows in the fore
// colour on the base colour, titles on the lighter shade, bold fonts
// ("MS SANS SERIF" 8 rows, "ARIAL" 8 titles).
inline mv::MenuCommonData ListCommon(mv::ListMode mode, int fields, qint32 tRec, const mv::ListColours& c,
                                     mv::Colour promptBack, int rowGap) {
    mv::MenuCommonData d;
    d.rfMenuOrPopu = mode;
    d.rfTotHorFld = fields;
    d.rfTRec = tRec;
    d.rfMenuForeColor = c.Fore;
    d.rfMenuBackColor = c.Base;
    d.rfFldForeColor = c.Fore;
    d.rfFldBackColor = c.Highlight;
    d.rfPromptForeColor = c.Fore;
    d.rfPromptBackColor = promptBack;
    d.rfVertiRowGap = rowGap;
    return d;
}

// A find box at (left, top), `width` grid units wide and `height` pixels high.
inline void WithFindBox(mv::GetMenuArgs& a, double left, double top, int width, int height) {
    a.rfWantUserGetInputYN = 1;
    a.rfUserGILeft = left;
    a.rfUserGITop = top;
    a.rfUserGIWidth = width;
    a.rfUserGIHeight = height;
}

// An owner of dialog number `number` with its list.
class TestOwner {
public:
    explicit TestOwner(int number) : number_(number) {
        mv::RegisterDialog(number_, [this](mv::TForm&, mv::FormEvent& e) { Handle(e); });
    }
    ~TestOwner() {
        mv::UnregisterDialog(number_);
        menu.UnLoadMenuClass();
    }
    TestOwner(const TestOwner&) = delete;
    TestOwner& operator=(const TestOwner&) = delete;

    QString Number() const { return QString::number(number_); }

    void Handle(mv::FormEvent& e) {
        events.push_back(e.EventCode);
        if (e.EventCode == mv::ev::Text1KeyDown) {
            if (e.KeyCode == 13) return Choose();
            if (e.KeyCode == 27) {
                menu.UnLoadMenuClass();
                return;
            }
            // The record lists turn a wheel notch into a page move while the
            // prompt is not on the page's edge.
            if (wheelPages && e.Origin == mv::ev::kWheelOrigin) {
                if (e.KeyCode == 40 && !menu.ChkPromptAtBOT()) e.KeyCode = 34;
                else if (e.KeyCode == 38 && !menu.ChkPromptAtTOP()) e.KeyCode = 33;
            }
        }
        const bool press = e.EventCode == mv::ev::Label1MouseDown || e.EventCode == mv::ev::Image1MouseDown;
        menu.PassEventToMenu(e);
        if (press && menu.MenuLastKey == 13) Choose();
    }

    void Choose() {
        chosen.push_back(menu.GetMenuLastCi());
        chosenAt.push_back(mv::TheClock().TickCount());
        if (onChoose) onChoose();
    }

    // The list window's key box (the form's Text1 element 0) or the find box.
    QWidget* KeyTarget() const {
        if (menu.FindBoxForm()) return menu.FindBoxForm()->Text1[1];
        return menu.moFrm ? menu.moFrm->Text1[0] : nullptr;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(KeyTarget(), key, mods); }
    void Type(const QString& text) {
        for (QChar c : text) QTest::keyClick(KeyTarget(), c.toLatin1());
    }
    // The caption of cell (page row k from 0, field f).
    QString Cell(int k, int f) const {
        auto* cell = menu.moFrm->Label1[k * menu.FieldCount() + f + 1];
        return cell ? cell->Caption() : QString("<no cell>");
    }
    mv::MLabel* CellLabel(int k, int f) const { return menu.moFrm->Label1[k * menu.FieldCount() + f + 1]; }
    QString FindText() const {
        auto* box = menu.FindBoxForm() ? menu.FindBoxForm()->Text1[1] : nullptr;
        return box ? box->text() : QString("<no box>");
    }

    mv::MenuClass menu;
    std::vector<int> events;
    std::vector<qint32> chosen;
    std::vector<qint64> chosenAt;
    std::function<void()> onChoose;
    bool wheelPages = false;

private:
    int number_;
};

// The rows of a list cell left free above and below its text as drawn:
// every pixel that is not the cell's back colour is ink. For a text without
// descenders these are the room above its capitals and below its baseline.
inline std::pair<int, int> SpaceAroundText(mv::MLabel* cell) {
    const QImage drawn = cell->grab().toImage();
    const QRgb back = mv::ToQColor(cell->BackColor()).rgb() & 0xFFFFFF;
    int first = -1, last = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if ((drawn.pixel(x, y) & 0xFFFFFF) != back) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    if (first < 0) return {drawn.height(), 0};
    return {first, drawn.height() - 1 - last};
}
inline bool HasDescenders(const QString& text) { return text.contains(QRegularExpression("[gjpqy,;]")); }

// Releases the mouse button on `target` once the fake clock has run `ms`
// past now: the release arrives while the list waits for it.
class ReleaseLater final : public QObject {
public:
    ReleaseLater(QWidget* target, qint64 ms) : target_(target), at_(mv::TheClock().TickCount() + ms) {
        startTimer(0);
    }
    bool Done() const { return done_; }
protected:
    void timerEvent(QTimerEvent* e) override {
        if (done_ || mv::TheClock().TickCount() < at_) return;
        done_ = true;
        killTimer(e->timerId());
        if (target_) QTest::mouseRelease(target_, Qt::LeftButton, {}, QPoint(2, 2));
    }
private:
    QPointer<QWidget> target_;
    qint64 at_;
    bool done_ = false;
};

}  // namespace mvtest
