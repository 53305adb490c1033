#pragma once
// The generic form: every window of the program except the message box is a
// TForm whose `Tag` holds its dialog number. It has no layout and no dialog
// logic of its own: it carries control arrays whose element 0 is a hidden
// template, and turns every control event into an event code for the router
// (Router.h). Dialog modules build their controls with CreateControl.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "forms/Controls.h"

class QEventLoop;

namespace mv {

class TForm;

// One control array: elements keyed by index; element 0 is the template.
template <class T>
class ControlArray {
public:
    using Factory = std::function<T*(int index)>;
    ControlArray() = default;
    void Init(Factory factory) { factory_ = std::move(factory); }
    // The loaded element, or nullptr.
    T* operator[](int index) const {
        auto it = elements_.find(index);
        return it == elements_.end() ? nullptr : it->second.data();
    }
    T* Get(int index) const { return (*this)[index]; }
    bool Exists(int index) const { return Get(index) != nullptr; }
    // Loads element `index` from the template (hidden). An element that is
    // already loaded is returned as it is.
    T* Load(int index) {
        if (T* existing = Get(index)) return existing;
        if (!factory_ || index < 0) return nullptr;
        T* made = factory_(index);
        elements_[index] = made;
        return made;
    }
    // Unloads element `index` (never the template).
    bool Unload(int index) {
        auto it = elements_.find(index);
        if (index == 0 || it == elements_.end()) return false;
        delete it->second.data();
        elements_.erase(it);
        return true;
    }
    void UnloadAll() {
        for (auto it = elements_.begin(); it != elements_.end();) {
            if (it->first == 0) { ++it; continue; }
            delete it->second.data();
            it = elements_.erase(it);
        }
    }
    // Loaded indexes in ascending order, the template included.
    std::vector<int> Indexes() const {
        std::vector<int> out;
        for (const auto& [i, p] : elements_)
            if (p) out.push_back(i);
        return out;
    }
    int UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
private:
    Factory factory_;
    std::map<int, QPointer<T>> elements_;
};

class TForm : public QWidget {
    Q_OBJECT
public:
    // A timer form carries only the three timer arrays (the form that holds
    // the application timers); a dialog form carries every other array.
    enum class Kind { Dialog, Timers };
    explicit TForm(Kind kind = Kind::Dialog, QWidget* parent = nullptr);
    ~TForm() override;

    Kind FormKind() const { return kind_; }

    // The dialog number as text ("25"); empty routes nothing.
    QString Tag;
    int TagNumber() const;

    // Runs the form's Load behaviour when it is not loaded: parks the form
    // off-screen with no size, its dialog places it afterwards.
    void EnsureLoaded();
    bool IsLoaded() const { return loaded_; }
    // Unloads every element above 0 and hides the form; the next use loads
    // it afresh. Ends a modal wait.
    void Unload();

    // Shows the form application-modal and waits, handling events, until
    // EndModal, Unload or its destruction: the wait of the modal dialogs
    // built on a TForm. A form already waiting returns at once.
    void ShowModal();
    // Ends the wait once the event being handled is over, so a dialog closed
    // from one of its own controls unloads after that control's event.
    void EndModal();
    bool InModalWait() const { return modalLoop_ != nullptr; }

    Colour BackColor() const { return back_; }
    void SetBackColor(Colour c);
    Colour ForeColor() const { return fore_; }
    void SetForeColor(Colour c) { fore_ = c; }
    // Text drawn on this form without anti-aliasing, so a see-through shape
    // cut along the transparent colour has clean edges.
    bool CrispText() const { return crispText_; }
    void SetCrispText(bool on);
    // The form's persistent image, drawn over its back colour (skin pictures
    // painted on the form). Empty until painted.
    QImage& Canvas();
    void ClearCanvas();

    // The window's shape on the screen: only its pixels inside the region
    // show and take the mouse; an empty region is the whole rectangle. It is
    // the native window's alone, not a widget mask, which would make each
    // repaint clip every control to the shape's thousands of rectangles.
    void SetShape(const QRegion& shape);
    QRegion Shape() const;

    // Window stacking: above all windows, or at the bottom of the stack.
    void SetTopmost(bool on);
    void SetBottommost(bool on);
    bool Topmost() const { return topmost_; }
    bool Bottommost() const { return bottommost_; }

    // The Label1 pressed flag: set by a mouse-down on any Label1 element.
    bool Label1Pressed() const { return label1Pressed_; }
    // Screen position of the last mouse press on the form or its controls: a
    // drag started from a press holds the window at that point.
    QPoint LastPressGlobalPos() const { return lastPress_; }

    ControlArray<MLabel> Label1, Label2, Label3, Label4;
    ControlArray<MTextBox> Text1;
    ControlArray<MTextArea> Text2;
    ControlArray<MCheck> Check1;
    ControlArray<MOption> Option1;
    ControlArray<MFrame> Frame1;
    ControlArray<MButton> Button2;
    ControlArray<MPicture> Picture1, MVButPicture1;
    ControlArray<MImage> Image1, Image2, Image3;
    ControlArray<MShape> Shape1, Shape2, Shape3;
    ControlArray<MLine> Line1, Line2, Line3, Line4, Line5;
    ControlArray<MLabel> ButLabel1, ButLabel2, ButLabel3, ButLabel4;
    ControlArray<MLabel> ButTextLabel1, ButTextLabel2, ButTextLabel3, ButTextLabel4;
    ControlArray<MImage> ButImage1, ButImage2, ButImage3, ButImage4;
    ControlArray<MShape> ButShape1, ButShape2, ButShape3, ButShape4;
    ControlArray<MLine> ButLine1, ButLine2, ButLine3, ButLine4;
    ControlArray<QTimer> Timer1, Timer2, Timer3;

    bool HasArray(ArrayId id) const;

    // Entry points of the controls (Controls.cpp): the form normalises the
    // event and routes it. ControlKey returns kPassOn when the box should
    // handle the key as typed, 0 when the dialog swallowed it, else the key
    // code the dialog turned it into.
    static constexpr int kPassOn = -1;
    using Mouse = MouseAction;
    void ControlMouse(const ControlSlot& slot, Mouse what, QMouseEvent* e);
    int ControlKey(const ControlSlot& slot, QKeyEvent* e);
    void ControlFocus(const ControlSlot& slot, bool gained);
    void ControlChange(const ControlSlot& slot);

    // Routes one event through this form (sets CurrentDialog, calls the
    // dialog's handler). Returns the key code as the handler left it.
    int Route(int code, int index, int button, int keyCode, int shift, double x, double y, int origin = 0);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool event(QEvent*) override;

private:
    void InitArrays();
    void InitTimerArrays();
    void ApplyWindowFlags();
    void TimerTick(ArrayId array, int index);
    bool InsideButton(int index, QWidget* from, const QPoint& pos) const;

    Kind kind_;
    bool loaded_ = false;
    bool label1Pressed_ = false;
    int pressedButton_ = -1;  // the skinned button (set 31) whose press awaits its release
    QPoint lastPress_;
    bool crispText_ = false;
    bool topmost_ = false;
    bool bottommost_ = false;
    Colour back_ = kSilver;
    Colour fore_ = kBlack;
    QImage canvas_;
    QEventLoop* modalLoop_ = nullptr;
};

// Every loaded top-level form of the program (for enabling, disabling and
// unloading all windows).
std::vector<TForm*> AllForms();

// TForm4, never shown: holds the timer arrays Timer1 (the reminder engine),
// Timer2 (the calendar clock) and Timer3 (unused). Built on first use; a
// fresh program state builds it anew.
TForm& TimerForm();

}  // namespace mv
