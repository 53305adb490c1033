#include "forms/RunControlProc.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

#include "forms/ButtonProc.h"
#include "forms/TForm.h"

namespace mv {

namespace {

QSize& ScreenOverride() {
    static QSize size;
    return size;
}
int& DpiOverride() {
    static int dpi = 96;
    return dpi;
}

template <class W>
void SetCommonText(W* w, const QString& fontName, int fontSize, const QString& fontStyle) {
    w->setFont(MakeFont(fontName, ControlFontSize(fontSize), fontStyle));
}

int LineWidthFrom(int fontSize) { return (fontSize >= 1 && fontSize <= 3) ? fontSize : 1; }

ControlArray<MLabel>* LabelArray(TForm& f, int kind) {
    switch (kind) {
    case KindLabel1: return &f.Label1;
    case KindLabel2: return &f.Label2;
    case KindLabel3: return &f.Label3;
    case KindLabel4: return &f.Label4;
    default: return nullptr;
    }
}
ControlArray<MShape>* ShapeArray(TForm& f, int kind) {
    switch (kind) {
    case KindShape1: return &f.Shape1;
    case KindShape2: return &f.Shape2;
    case KindShape3: return &f.Shape3;
    default: return nullptr;
    }
}
ControlArray<MLine>* LineArray(TForm& f, int kind) {
    switch (kind) {
    case KindLine1: return &f.Line1;
    case KindLine2: return &f.Line2;
    case KindLine3: return &f.Line3;
    case KindLine4: return &f.Line4;
    case KindLine5: return &f.Line5;
    default: return nullptr;
    }
}
ControlArray<MImage>* ImageArray(TForm& f, int kind) {
    switch (kind) {
    case KindImage1: return &f.Image1;
    case KindImage2: return &f.Image2;
    case KindImage3: return &f.Image3;
    default: return nullptr;
    }
}

}  // namespace

int RoundPx(double pixels) { return static_cast<int>(std::lround(pixels)); }
int GridX(double design) { return RoundPx(design * App().Screen.ScaleX); }
int GridY(double design) { return RoundPx(design * App().Screen.ScaleY); }

QRect GridRect(double left, double top, double width, double height) {
    return QRect(GridX(left), GridY(top), GridX(width), GridY(height));
}

void SetScreenSizeForTests(QSize size, int logicalDpi) {
    ScreenOverride() = size;
    DpiOverride() = logicalDpi > 0 ? logicalDpi : 96;
}

void InitScreenMetrics() {
    auto& m = App().Screen;
    QSize size = ScreenOverride();
    double dpi = DpiOverride();
    if (size.isEmpty()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            size = screen->size();
            dpi = screen->logicalDotsPerInchY();
        } else {
            size = QSize(1024, 768);
        }
    }
    if (dpi <= 0) dpi = 96;
    m.TwipsPerPixelX = m.TwipsPerPixelY = 1440.0 / dpi;
    m.ScreenWidthPx = size.width();
    m.ScreenHeightPx = size.height();
    m.ScaleX = m.ScreenWidthPx / 640.0;
    m.ScaleY = m.ScreenHeightPx / 480.0;
}

double ScaleFontSize(double size) {
    const auto& m = App().Screen;
    const bool wide = m.ScreenWidthPx >= 1024;
    if (m.TwipsPerPixelY >= 15) return size * (wide ? 1.25 : 1.1);
    return size * (wide ? 1.15 : 1.05);
}

double ControlFontSize(int fontSize) { return fontSize > 6 ? ScaleFontSize(fontSize) : 6.0; }

QFont MakeFont(const QString& fontName, double pointSize, const QString& fontStyle) {
    QFont f;
    if (!fontName.trimmed().isEmpty()) f.setFamily(fontName.trimmed());
    if (pointSize > 0) f.setPointSizeF(pointSize);
    ApplyFontStyle(f, fontStyle);
    return f;
}

void CreateControl(TForm& form, int index, int kind, double left, double top, double width, double height,
                   const QString& text, Colour foreColor, Colour backColor, const QString& fontName,
                   int fontSize, int alignment, const QString& fontStyle, int maxLength, int bordered) {
    if (index < 1) return;
    if (kind == KindTimer1 || kind == KindTimer2) {
        if (!form.HasArray(kind == KindTimer1 ? ArrayId::Timer1 : ArrayId::Timer2)) return;
        QTimer* t = (kind == KindTimer1 ? form.Timer1 : form.Timer2).Load(index);
        if (t) { t->stop(); t->setInterval(0); }
        return;
    }
    if (form.FormKind() != TForm::Kind::Dialog) return;
    form.EnsureLoaded();
    const QRect r = GridRect(left, top, width, height);

    if (auto* labels = LabelArray(form, kind)) {
        MLabel* w = labels->Load(index);
        w->hide();
        w->setGeometry(r);
        w->SetBackColor(backColor);
        SetCommonText(w, fontName, fontSize, fontStyle);
        w->SetForeColor(foreColor);
        w->SetAlignment(alignment);
        w->SetCaption(text);
        if (bordered == 1) w->SetBorderStyle(1);
        w->show();
        return;
    }
    switch (kind) {
    case KindText1: {
        MTextBox* w = form.Text1.Load(index);
        w->hide();
        w->clear();
        if (maxLength > 0) w->setMaxLength(maxLength);
        w->setGeometry(r);
        w->SetBackColor(backColor);
        SetCommonText(w, fontName, fontSize, fontStyle);
        w->SetForeColor(foreColor);
        w->SetAlignment(alignment);
        w->setText(text);  // routed as a change to the dialog already in the Tag
        if (bordered == 1) w->SetBorderStyle(1);
        w->show();
        return;
    }
    case KindText2: {
        MTextArea* w = form.Text2.Load(index);
        w->hide();
        w->clear();
        if (maxLength > 0) w->SetMaxLength(maxLength);
        w->setGeometry(r);
        w->SetBackColor(backColor);
        SetCommonText(w, fontName, fontSize, fontStyle);
        w->SetForeColor(foreColor);
        w->SetText(text);
        if (bordered == 1) w->SetBorderStyle(1);
        w->show();
        return;
    }
    case KindButton2: {
        MButton* w = form.Button2.Load(index);
        w->hide();
        QString caption = text;
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        if (ok && number > 100) {
            w->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(number)));
            caption.clear();
        }
        w->setText(caption);
        w->setGeometry(r);
        w->SetBackColor(backColor);
        w->setFont(MakeFont(fontName, ControlFontSize(fontSize), QString()));
        w->show();
        return;
    }
    case KindShape1: case KindShape2: case KindShape3: {
        MShape* w = ShapeArray(form, kind)->Load(index);
        w->hide();
        w->setGeometry(r);
        w->SetBorderColor(backColor);
        w->SetBorderStyle(MShape::Solid);
        w->SetBorderWidth(LineWidthFrom(fontSize));
        w->SetShape(MShape::Rectangle);
        w->show();
        return;
    }
    case KindLine1: case KindLine2: case KindLine3: case KindLine4: case KindLine5: {
        MLine* w = LineArray(form, kind)->Load(index);
        w->hide();
        const auto& s = App().Screen;
        w->SetLineWidth(LineWidthFrom(fontSize));
        w->SetPoints(RoundPx(left * s.ScaleX), RoundPx(top * s.ScaleY), RoundPx(width * s.ScaleX), RoundPx(height * s.ScaleY));
        w->SetColor(backColor);
        w->show();
        return;
    }
    case KindPicture1: case KindMVButPicture1: {
        MPicture* w = (kind == KindPicture1 ? form.Picture1 : form.MVButPicture1).Load(index);
        w->hide();
        if (kind == KindMVButPicture1) SetCommonText(w, fontName, fontSize, fontStyle);
        w->setGeometry(r);
        w->SetBackColor(backColor);
        w->Tag = text;
        w->show();
        return;
    }
    case KindImage1: case KindImage2: case KindImage3: {
        MImage* w = ImageArray(form, kind)->Load(index);
        w->hide();
        // Images keep their pixel size on every screen; only the position scales.
        w->setGeometry(r.x(), r.y(), RoundPx(width), RoundPx(height));
        if (bordered == 1) w->SetBorderStyle(1);
        w->show();
        return;
    }
    case KindCheck1: {
        MCheck* w = form.Check1.Load(index);
        w->setGeometry(r);
        w->SetColors(foreColor, backColor);
        w->setText(text);
        w->setLayoutDirection(alignment == 1 ? Qt::RightToLeft : Qt::LeftToRight);
        w->SetValue(0);
        w->show();
        return;
    }
    case KindOption1: {
        MOption* w = form.Option1.Load(index);
        w->setGeometry(r);
        w->SetColors(foreColor, backColor);
        w->setText(text);
        w->setLayoutDirection(alignment == 1 ? Qt::RightToLeft : Qt::LeftToRight);
        w->SetValue(0);
        w->show();
        return;
    }
    case KindFrame1: {
        MFrame* w = form.Frame1.Load(index);
        w->setGeometry(r);
        w->SetForeColor(foreColor);
        w->show();
        return;
    }
    default:
        return;  // other kinds create nothing
    }
}

void CreateFieldBox(TForm& form, int index, const QString& text, double left, double top, double width,
                    double height, const QString& caption, Colour foreColor, Colour backColor,
                    Colour captionForeColor, Colour boxBorderColor, const QString& fontName, int fontSize,
                    int alignment, const QString& fontStyle, int pictureNumber) {
    CreateControl(form, index, KindLabel1, left + 2, top + 1, width - 17, height - 2, text, foreColor, backColor,
                  fontName, fontSize, alignment, fontStyle, 0, 0);
    CreateControl(form, index, KindShape1, left, top, width, height, QString(), boxBorderColor, boxBorderColor,
                  fontName, fontSize, alignment, fontStyle, 0, 0);
    CreateControl(form, index + 1, KindLabel1, left, top - 15, width, 15, caption, captionForeColor, backColor,
                  fontName, 8, alignment, "1", 0, 0);
    if (caption.trimmed().isEmpty())
        if (MLabel* c = form.Label1[index + 1]) c->hide();
    const auto& s = App().Screen;
    CreateButton(form, index, KindButton, left + width - height, top, height, height, QString(), foreColor,
                 backColor, fontName, fontSize, alignment, fontStyle, pictureNumber, 0, 0, RoundPx(16 * s.ScaleX),
                 RoundPx(16 * s.ScaleY));
}

void GroupInFrame(TForm& form, int index, double left, double top, double width, double height, int count,
                  QWidget* control1, QWidget* control2, QWidget* control3, QWidget* control4) {
    CreateControl(form, index, KindFrame1, left, top, width, height, QString(), 0, 0, QString(), 0, 0, QString(),
                  0, 0);
    MFrame* frame = form.Frame1[index];
    if (!frame) return;
    QWidget* controls[] = {control1, control2, count > 2 ? control3 : nullptr, count > 3 ? control4 : nullptr};
    for (QWidget* c : controls) {
        if (!c) continue;
        const int x = c->x() - frame->x() + 10;
        const bool wasVisible = c->isVisible();
        c->setParent(frame);
        c->move(x, 7);
        c->setVisible(wasVisible);
    }
}

void PlaceForm(QWidget& form, double left, double top, double width, double height) {
    if (auto* f = qobject_cast<TForm*>(&form)) f->EnsureLoaded();
    form.setGeometry(GridRect(left, top, width, height));
}

int MeasureTextWidth(QWidget& form, const QString& text, const QString& fontName, double fontSize,
                     const QString& fontStyle) {
    form.setFont(MakeFont(fontName, fontSize, fontStyle));
    const QFontMetricsF fm(form.font());
    double widest = 0;
    for (const QString& line : text.left(2000).split(QRegularExpression("\r\n|\r|\n")))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return static_cast<int>(std::lround(widest));
}

int MeasureTextHeight(QWidget& form, const QString& text, const QString& fontName, double fontSize,
                      const QString& fontStyle) {
    form.setFont(MakeFont(fontName, fontSize, fontStyle));
    const QFontMetricsF fm(form.font());
    const int lines = static_cast<int>(text.split(QRegularExpression("\r\n|\r|\n")).size());
    return static_cast<int>(std::lround(fm.height() * std::max(1, lines)));
}

}  // namespace mv
