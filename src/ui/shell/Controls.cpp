#include "Controls.h"

#include "GradBtn.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A click is a left press and a release over the same control; the release
// ends the press either way.
bool releaseEndsClick(bool& pressed, const QWidget& control, const QMouseEvent& release)
{
    const bool click =
        pressed && release.button() == Qt::LeftButton && control.rect().contains(release.position().toPoint());
    pressed = false;
    return click;
}

} // namespace

TImage::TImage(QWidget* parent)
    : QWidget(parent)
{
}

void TImage::setPicture(const QImage& picture)
{
    _picture = picture;
    update();
}

void TImage::setStretch(bool stretch)
{
    _stretch = stretch;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (_picture.isNull())
        return;
    QPainter painter(this);
    if (_stretch)
        painter.drawImage(rect(), _picture);
    else
        painter.drawImage(0, 0, _picture);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _pressed = true;
    emit leftPressed(this);
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (releaseEndsClick(_pressed, *this, *event))
        emit clicked(this);
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
}

TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
}

TLabel::TLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

void TLabel::setFontColor(std::uint32_t colour)
{
    // Only the enabled look takes the colour: a disabled label is drawn in the
    // theme's disabled text colour, as the buttons beside it are.
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::WindowText, toQColor(colour));
    colours.setColor(QPalette::Inactive, QPalette::WindowText, toQColor(colour));
    colours.setColor(QPalette::Disabled, QPalette::WindowText, colours.color(QPalette::Disabled, QPalette::Text));
    setPalette(colours);
}

void TLabel::mousePressEvent(QMouseEvent* event)
{
    _pressed = event->button() == Qt::LeftButton;
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (releaseEndsClick(_pressed, *this, *event))
        emit clicked(this);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
}

TPressImage::TPressImage(QWidget* parent)
    : TImage(parent)
{
}

void TPressImage::setPictures(const QImage& pressed, const QImage& released)
{
    _pressedPicture = pressed;
    _releasedPicture = released;
    setPicture(_held ? _pressedPicture : _releasedPicture);
}

void TPressImage::press()
{
    _held = true;
    setPicture(_pressedPicture);
    emit pressed(this);
}

bool TPressImage::letGo()
{
    if (!_held)
        return false;
    _held = false;
    setPicture(_releasedPicture);
    return true;
}

void TPressImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        press();
    TImage::mousePressEvent(event);
}

void TPressImage::mouseReleaseEvent(QMouseEvent* event)
{
    // The released picture is back before the click is handled.
    if (event->button() == Qt::LeftButton && letGo())
        emit released(this);
    TImage::mouseReleaseEvent(event);
}

void TPressImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click holds the picture down as well.
    if (event->button() == Qt::LeftButton)
        press();
    TImage::mouseDoubleClickEvent(event);
}

void TPressImage::hideEvent(QHideEvent* event)
{
    // No release comes to a hidden picture.
    if (letGo())
        emit released(this);
    TImage::hideEvent(event);
}

void TPressImage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled() && letGo())
        emit released(this);
    TImage::changeEvent(event);
}

TPanel::TPanel(QWidget* parent)
    : QWidget(parent)
{
}

bool TPanel::reportsClicks() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TPanel::clicked)) ||
        isSignalConnected(QMetaMethod::fromSignal(&TPanel::doubleClicked));
}

void TPanel::mousePressEvent(QMouseEvent* event)
{
    // A panel nobody listens to lets the press go on to its parent, as a plain widget does.
    if (!reportsClicks())
        return QWidget::mousePressEvent(event);
    _pressed = event->button() == Qt::LeftButton;
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (releaseEndsClick(_pressed, *this, *event))
        emit clicked(this);
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!reportsClicks())
        return QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
}

void TPanel::setColor(const QColor& colour)
{
    _colour = colour;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    if (!_colour.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), _colour);
}

QFont arialFont(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}
