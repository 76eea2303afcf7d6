/*
 * Implements a gradient-filled push button that repaints its whole face into an off-screen RGB32
 * image and copies it to the screen, along with the colour conversions it uses. A TColor keeps red
 * in the low byte, green in the next and blue in the third. Mouse releases, Return and Enter, and
 * the caption's accelerator all click through Click, which emits clicked. MouseDown and MouseUp
 * track the down look through mUp and, with FSwapClr set, by swapping the begin and end colours;
 * releasePress undoes a press when the button is hidden or disabled. Paint draws the gradient, the
 * frame and the caption, and then the focus outline over the finished image.
 */
#include "GradBtn.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHideEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>

#include <utility>

QColor toQColor(TColor colour)
{
    // Red comes from the low byte: 0x0080FF gives red 255, green 128, blue 0.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

TColor fromQColor(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    // The inverse of toQColor; other colour specs are converted to RGB first, and alpha is
    // dropped.
    return TColor(rgb.red()) | TColor(rgb.green()) << 8 | TColor(rgb.blue()) << 16;
}

TColor gradientStep(TColor begin, TColor end, std::int64_t i, std::int64_t n)
{
    // With no steps the begin colour is returned, which also avoids a division by zero.
    if (n == 0)
        return begin & 0xFFFFFF;
    TColor step = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::int64_t from = (begin >> shift) & 0xFF;
        const std::int64_t to = (end >> shift) & 0xFF;
        // Each channel moves linearly from begin to end: 0 to 255 with i = 128, n = 255 gives 128.
        // On a falling channel, truncation keeps the value nearer begin: 255 to 0 with i = 1, n =
        // 2 gives 255 - 127 = 128.
        const std::int64_t component = from + i * (to - from) / n; // C++ division truncates toward zero
        step |= TColor(component & 0xFF) << shift;
    }
    return step;
}

QString stripAccelerators(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A single '&' is dropped and '&&' becomes one '&': 'Sa&ve && Exit' shows 'Save & Exit'; a
        // trailing '&' is dropped.
        if (caption[i] != u'&') {
            shown += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            shown += u'&';
            ++i;
        }
    }
    return shown;
}

QChar acceleratorChar(const QString& caption)
{
    // Returns the character after the first single '&', stepping over '&&' pairs: 'Sa&ve' gives
    // 'v'; '&&Go' and a trailing '&' give a null character.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1];
        ++i;
    }
    return QChar();
}

TGradBtn::TGradBtn(QWidget* parent)
    : QWidget(parent)
{
    // The system colours come from the platform's theme.
    const QPalette& theme = palette();
    // The disabled caption colour and the bevel colours start from the widget's palette; the text
    // highlight and shadow start out as the bevel's.
    FDisabledColor = fromQColor(theme.color(QPalette::Disabled, QPalette::Text));
    FBtnHiliteClr = fromQColor(theme.color(QPalette::Active, QPalette::Light));
    FBtnShadowClr = fromQColor(theme.color(QPalette::Active, QPalette::Dark));
    FTxtHiliteClr = FBtnHiliteClr;
    FTxtShadowClr = FBtnShadowClr;

    // Strong focus lets both Tab and a click focus the button, so Return and the focus outline
    // work.
    resize(75, 25);
    setFocusPolicy(Qt::StrongFocus);
    // The whole face is painted each time; nothing is erased beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradBtn::setCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    // The accelerator follows the caption: the old shortcuts are released and the new key grabbed.
    grabAccelerator();
    update();
}

void TGradBtn::setColour(TColor& field, TColor colour)
{
    // Masked to 24 bits before comparing, so a value that differs only in its top byte causes no
    // repaint.
    colour &= 0xFFFFFF;
    if (colour == field)
        return;
    field = colour;
    update();
}

void TGradBtn::setFontColor(TColor colour)
{
    setColour(FFontColor, colour);
}
void TGradBtn::setDisabledColor(TColor colour)
{
    setColour(FDisabledColor, colour);
}
void TGradBtn::setBtnHiliteClr(TColor colour)
{
    setColour(FBtnHiliteClr, colour);
}
void TGradBtn::setBtnShadowClr(TColor colour)
{
    setColour(FBtnShadowClr, colour);
}
void TGradBtn::setTxtHiliteClr(TColor colour)
{
    setColour(FTxtHiliteClr, colour);
}
void TGradBtn::setTxtShadowClr(TColor colour)
{
    setColour(FTxtShadowClr, colour);
}
void TGradBtn::setBeginColor(TColor colour)
{
    setColour(FBeginClr, colour);
}
void TGradBtn::setEndColor(TColor colour)
{
    setColour(FEndClr, colour);
}

void TGradBtn::setBtnFrameSize(int size)
{
    // Refuses a size that leaves less than 5 pixels short of the centre on either axis: a 75 by 25
    // button takes at most 7 (25 / 2 - 5).
    if (size < 0 || size > width() / 2 - 5 || size > height() / 2 - 5 || size == FBtnFrameSize)
        return;
    FBtnFrameSize = size;
    update();
}

void TGradBtn::setGradientStyle(TGradientStyle style)
{
    if (style == FGradientStyle)
        return;
    FGradientStyle = style;
    update();
}

void TGradBtn::setTextStyle(TTextStyle style)
{
    if (style == FTextStyle)
        return;
    FTextStyle = style;
    update();
}

void TGradBtn::setTextShadeType(TShadeType shade)
{
    if (shade == FShadeType)
        return;
    FShadeType = shade;
    update();
}

void TGradBtn::setJustification(TJustification justify)
{
    if (justify == FJustify)
        return;
    FJustify = justify;
    update();
}

// --- Pressing and clicking ---

void TGradBtn::swapGradient()
{
    // Swapping twice restores the gradient; _coloursSwapped records the current order, so each
    // press is undone exactly once.
    std::swap(FBeginClr, FEndClr);
    _coloursSwapped = !_coloursSwapped;
}

void TGradBtn::MouseDown(Qt::MouseButton button)
{
    // mUp false means the button is already down, so a second press does nothing.
    if (!mUp)
        return;
    // Only the left button puts the button down; other buttons still take focus and repaint.
    if (button == Qt::LeftButton)
        mUp = false;
    setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton && FSwapClr && !_coloursSwapped)
        swapGradient();
    update();
}

void TGradBtn::MouseUp()
{
    // The MouseUp that follows a Click is swallowed once, since Click already put the button up.
    if (Clicking) {
        Clicking = false;
        return;
    }
    if (mUp)
        return;
    if (_coloursSwapped)
        swapGradient();
    mUp = true;
    update();
}

void TGradBtn::Click()
{
    // Set before the signal, so the MouseUp that comes after the handler finds it and returns.
    Clicking = true;
    // Only a press swapped the colours: a click from the keyboard leaves them alone.
    if (_coloursSwapped)
        swapGradient();
    mUp = true;
    // repaint draws at once, so the button is seen up before the handlers connected to clicked
    // run.
    repaint();
    emit clicked();
}

void TGradBtn::click()
{
    // For keys and shortcuts, where no MouseUp follows to clear Clicking; it is cleared here
    // unless a handler deleted the button.
    QPointer<TGradBtn> alive(this);
    Click();
    if (alive)
        Clicking = false;
}

void TGradBtn::pointerAt(bool inside)
{
    if (inside == _pointerInside)
        return;
    _pointerInside = inside;
    // While the left button is held, leaving looks like a release and coming back like a press.
    if (_leftHeld) {
        if (inside)
            MouseDown(Qt::LeftButton);
        else
            MouseUp();
    }
    // Sent on every change of side, also during a drag with the left button held.
    if (inside)
        emit mouseEntered();
    else
        emit mouseLeft();
}

void TGradBtn::mousePressEvent(QMouseEvent* event)
{
    // pointerAt emits mouseEntered, whose handler may delete the button; the press is then
    // dropped.
    QPointer<TGradBtn> alive(this);
    pointerAt(true);
    if (!alive)
        return;
    if (event->button() == Qt::LeftButton)
        _leftHeld = true;
    MouseDown(event->button());
    event->accept();
}

void TGradBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // Clicks only on a release inside the button after a left press on it: pressing, dragging out
    // and releasing outside clicks nothing.
    const bool wasHeld = std::exchange(_leftHeld, false);
    QPointer<TGradBtn> alive(this);
    if (wasHeld && rect().contains(event->position().toPoint()))
        Click();
    if (!alive)
        return; // the click handler removed the control
    MouseUp();
    event->accept();
}

void TGradBtn::mouseMoveEvent(QMouseEvent* event)
{
    // Followed only while the left button is held: dragging out shows the button up, and coming
    // back shows it down.
    if (_leftHeld)
        pointerAt(rect().contains(event->position().toPoint()));
    event->accept();
}

void TGradBtn::enterEvent(QEnterEvent* event)
{
    pointerAt(true);
    QWidget::enterEvent(event);
}

void TGradBtn::leaveEvent(QEvent* event)
{
    pointerAt(false);
    QWidget::leaveEvent(event);
}

// --- Keys ---

void TGradBtn::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter click the focused button; any other key, Space included, goes to QWidget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TGradBtn::grabAccelerator()
{
    // Shortcuts from an earlier caption are released first, so only the current accelerator
    // clicks.
    for (const int id : std::as_const(_acceleratorIds))
        releaseShortcut(id);
    _acceleratorIds.clear();
    const QChar key = acceleratorChar(FCaption);
    // A caption with no single '&', or with '&' before a space, grabs nothing.
    if (key.isNull() || key.isSpace())
        return;
    // For a letter the upper-case code is its Qt key ('v' gives Qt::Key_V). Both Alt+V and plain V
    // are grabbed, so the key alone also clicks.
    const auto code = Qt::Key(key.toUpper().unicode());
    _acceleratorIds.append(grabShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, code))));
    _acceleratorIds.append(grabShortcut(QKeySequence(QKeyCombination(Qt::NoModifier, code))));
}

bool TGradBtn::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Shortcuts with other ids go on to QWidget. This button's own are always consumed, but
        // they click only while it is enabled and visible.
        if (_acceleratorIds.contains(shortcut->shortcutId())) {
            if (isEnabled() && isVisible())
                click();
            return true;
        }
    }
    return QWidget::event(event);
}

void TGradBtn::focusInEvent(QFocusEvent* event)
{
    // The dotted outline depends on hasFocus, so gaining or losing focus repaints.
    update();
    QWidget::focusInEvent(event);
}

void TGradBtn::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TGradBtn::releasePress()
{
    // Clears the held button, the pending MouseUp suppression, the swapped colours and the down
    // look together, without a repaint.
    _leftHeld = false;
    Clicking = false;
    if (_coloursSwapped)
        swapGradient();
    mUp = true;
}

void TGradBtn::changeEvent(QEvent* event)
{
    // A disabled control hears no release: a press in progress ends here.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        releasePress();
    // The enabled state picks the caption's style and colour, and the font sets its size, so both
    // repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void TGradBtn::hideEvent(QHideEvent* event)
{
    // A hidden button hears no release either, so it comes back up.
    releasePress();
    QWidget::hideEvent(event);
}

// --- Painting ---

void TGradBtn::paintEvent(QPaintEvent*)
{
    // The face is rebuilt into bm on every paint event and copied whole; a zero-sized button draws
    // nothing.
    Paint();
    if (bm.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, bm);
}

void TGradBtn::Paint()
{
    if (width() <= 0 || height() <= 0) {
        bm = QImage();
        return;
    }
    // The image is kept between paints and remade only when the size changes, since every pixel is
    // painted over each time.
    if (bm.size() != size())
        bm = QImage(size(), QImage::Format_RGB32);
    {
        QPainter painter(&bm);
        // Antialiasing is off so bands, frame lines and inverted pixels fall on whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(font());
        drawGradient(painter);
        drawFrame(painter);
        drawCaption(painter);
    }
    // The outline inverts pixels of the finished image, so it comes after the painter has closed.
    if (hasFocus() && FShowFocus)
        drawFocusRect();
}

void TGradBtn::drawGradient(QPainter& painter) const
{
    const int W = width();
    const int H = height();
    auto colourOf = [this](std::int64_t i, std::int64_t n) { return toQColor(gradientStep(FBeginClr, FEndClr, i, n)); };
    painter.setPen(Qt::NoPen);

    switch (FGradientStyle) {
    case gsHorizontal:
        // 256 bands with integer edges: for W = 75, bands 0 to 2 are empty and band 3 covers pixel
        // 0, so 75 of the colours reach the screen, band 255 being the end colour.
        for (int i = 0; i < 256; ++i) {
            const int from = int(std::int64_t(i) * W / 256);
            const int to = int(std::int64_t(i + 1) * W / 256);
            painter.fillRect(QRect(from, 0, to - from, H), colourOf(i, 255));
        }
        break;
    case gsVertical:
        for (int i = 0; i < 256; ++i) {
            const int from = int(std::int64_t(i) * H / 256);
            const int to = int(std::int64_t(i + 1) * H / 256);
            painter.fillRect(QRect(0, from, W, to - from), colourOf(i, 255));
        }
        break;
    case gsElliptic: {
        const int X1 = -(W / 3);
        const int X2 = W + W / 3;
        const int Y1 = -(H / 3);
        const int Y2 = H + H / 3;
        // 51 ellipses, from a box a third larger than the button on each side, shrinking by 1/100
        // of that box per side each step until the last is a point at the centre. Later ellipses
        // draw over earlier ones, so the end colour sits in the middle.
        for (int i = 0; i <= 50; ++i) {
            const int dx = (X2 - X1) * i / 100;
            const int dy = (Y2 - Y1) * i / 100;
            painter.setBrush(colourOf(i, 50));
            painter.drawEllipse(QRectF(X1 + dx, Y1 + dy, (X2 - dx) - (X1 + dx), (Y2 - dy) - (Y1 + dy)));
        }
        break;
    }
    case gsRectangle: {
        // Bands close in by W/510 and H/510 per side and have met at the centre after the 256
        // steps; each band overdraws the one before.
        const double stepX = W / 510.0;
        const double stepY = H / 510.0;
        double left = 0;
        double top = 0;
        double right = W + 2;
        double bottom = H + 2;
        for (int i = 0; i < 256; ++i) {
            left += stepX;
            top += stepY;
            right -= stepX;
            bottom -= stepY;
            // Filled without an outline: one pixel short of the right and bottom corner.
            const QRect band(QPoint(int(left), int(top)), QPoint(int(right) - 2, int(bottom) - 2));
            // Bands that have shrunk past nothing once the edges cross are skipped.
            if (band.isValid())
                painter.fillRect(band, colourOf(i, 255));
        }
        break;
    }
    case gsVertCenter: {
        const int h = H / 2;
        // Rows k and H - 1 - k share a colour, with the begin colour at the top and bottom edges:
        // for H = 25, h = 12 and row 12 is painted twice in the end colour.
        for (int k = 0; k <= h; ++k) {
            const QColor colour = colourOf(k, h);
            painter.fillRect(QRect(0, k, W, 1), colour);
            painter.fillRect(QRect(0, H - 1 - k, W, 1), colour);
        }
        break;
    }
    case gsHorizCenter: {
        const int w = W / 2;
        for (int k = 0; k <= w; ++k) {
            const QColor colour = colourOf(k, w);
            painter.fillRect(QRect(k, 0, 1, H), colour);
            painter.fillRect(QRect(W - 1 - k, 0, 1, H), colour);
        }
        break;
    }
    }
}

void TGradBtn::drawFrame(QPainter& painter) const
{
    // Up shows light top-left and dark bottom-right edges; down swaps them so the button looks
    // sunk.
    const QColor topLeft = toQColor(mUp ? FBtnHiliteClr : FBtnShadowClr);
    const QColor bottomRight = toQColor(mUp ? FBtnShadowClr : FBtnHiliteClr);
    // FBtnFrameSize rings, each one pixel further in, stopping early if the button runs out of
    // room.
    for (int k = 0; k < FBtnFrameSize; ++k) {
        const int L = k;
        const int T = k;
        const int R = width() - 1 - k;
        const int B = height() - 1 - k;
        if (R < L || B < T)
            break;
        // Top and left edges stop short of the top-right and bottom-left corners,
        // which belong to the dark edges.
        painter.fillRect(QRect(L, T, R - L, 1), topLeft);
        painter.fillRect(QRect(L, T, 1, B - T), topLeft);
        painter.fillRect(QRect(R, T, 1, B - T), bottomRight);
        painter.fillRect(QRect(L, B, R - L + 1, 1), bottomRight);
    }
}

void TGradBtn::drawCaption(QPainter& painter) const
{
    if (FCaption.isEmpty())
        return;
    const QString shown = stripAccelerators(FCaption);
    const QFontMetrics metrics(font());
    const int W = width();
    const int H = height();
    // While down, the caption shifts one pixel right and one down.
    const int p = mUp ? 0 : 1;
    const int tw = metrics.horizontalAdvance(shown);
    const int th = metrics.height();
    // Centred by default; jLeft and jRight keep 2 pixels from the edge, plus the press shift.
    const int y0 = (H - th) / 2 + p;
    int x0 = (W - tw) / 2 + p;
    if (FJustify == jLeft)
        x0 = 2 + p;
    else if (FJustify == jRight)
        x0 = W - tw - 2 + p;

    // Drawn without a background; a single "&" underlines the next character.
    auto layer = [&](TColor colour, int x, int y) {
        painter.setPen(toQColor(colour));
        painter.drawText(QRect(x, y, tw + 1, th),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip, FCaption);
    };

    const bool enabled = isEnabled();
    // A disabled button always draws inset in the disabled colour, whatever style was set.
    const TTextStyle style = enabled ? FTextStyle : tsInset;
    const TColor face = enabled ? FFontColor : FDisabledColor;
    const bool heavy = FShadeType == stHeavy;
    // The copies are drawn first and the face last, on top: raised puts the highlight up-left,
    // inset puts it down-right, and stHeavy adds the shadow on the opposite side.
    switch (style) {
    case tsNormal: break;
    case tsRaised:
        layer(FTxtHiliteClr, x0 - 1, y0 - 1);
        if (heavy)
            layer(FTxtShadowClr, x0 + 1, y0 + 1);
        break;
    case tsInset:
        if (heavy)
            layer(FTxtShadowClr, x0 - 1, y0 - 1);
        layer(FTxtHiliteClr, x0 + 1, y0 + 1);
        break;
    }
    layer(face, x0, y0);
}

void TGradBtn::drawFocusRect()
{
    // A dotted outline, every other pixel inverted, from (2,2) up to but not
    // including (W - 2, H - 2).
    const int left = 2;
    const int top = 2;
    const int right = width() - 3;
    const int bottom = height() - 3;
    if (right < left || bottom < top)
        return;
    auto invert = [this](int x, int y) {
        // Flips only pixels where x + y is even, which gives the dots; XOR with 0xFFFFFF inverts
        // the colour channels and keeps the top byte.
        if ((x + y) % 2 == 0)
            bm.setPixel(x, y, bm.pixel(x, y) ^ 0x00FFFFFFu);
    };
    for (int x = left; x <= right; ++x) {
        invert(x, top);
        // A one-pixel-high or one-pixel-wide outline is not inverted twice, which would undo it.
        if (bottom != top)
            invert(x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        invert(left, y);
        if (right != left)
            invert(right, y);
    }
}

void TGradBtn::setButtonSelected(bool selected)
{
    // Selected gives bold white text on a flat chosenButtonColor face; unselected returns to black
    // text on the grey-to-white gradient.
    _buttonSelected = selected;
    QFont bold = font();
    bold.setBold(selected);
    setFont(bold);
    setFontColor(selected ? clWhite : clBlack);
    setBeginColor(selected ? chosenButtonColor : clGray);
    setEndColor(selected ? chosenButtonColor : clWhite);
}

TGradBtn* makeStandardButton(QWidget* parent, int left, int top, int width, int height, const QString& caption)
{
    // The standard button: Arial 19 px, black text, a grey-to-white gradient mirrored about its
    // middle row, plain text and no focus outline.
    auto* button = new TGradBtn(parent);
    button->setGeometry(left, top, width, height);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    button->setFont(font);
    button->setFontColor(clBlack);
    button->setBeginColor(clGray);
    button->setEndColor(clWhite);
    button->setGradientStyle(gsVertCenter);
    button->setTextStyle(tsNormal);
    button->setShowFocus(false);
    button->setCaption(caption);
    return button;
}
