#include "NumEdit.h"
#include "FocusReason.h"
#include "NumEditKeys.h"
#include "NumberText.h"
#include "platform/ui/Beep.h"
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <optional>

namespace forms {

namespace {

// QLineEdit's own gap between its contents rectangle and the text.
constexpr int textMargin = 2;

// The character a key types, as the field's rules know it: Ctrl+letter gives its
// control character, Backspace 8, Enter 13, Esc 27. Navigation, Delete and
// function keys type nothing and stay with the edit.
std::optional<QChar> characterOf(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers mods = e.modifiers();
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const bool ctrl = mods & Qt::ControlModifier;
    switch (e.key()) {
    case Qt::Key_Backspace:
        return ctrl ? std::nullopt : std::optional<QChar>(QChar(numkey::Backspace));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    if (ctrl) {
        if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
            return QChar(char16_t(e.key() - Qt::Key_A + 1));
        return std::nullopt;
    }
    const QString text = e.text();
    if (text.isEmpty() || text.front() < u' ' || text.front() == u'\x7f')
        return std::nullopt;
    return text.front();
}

int textLeft(Qt::Alignment alignment, const QRect& area, int textWidth)
{
    if (alignment & Qt::AlignRight)
        return area.right() - textWidth - textMargin;
    if (alignment & Qt::AlignHCenter)
        return area.left() + (area.width() - textWidth) / 2;
    return area.left() + textMargin;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDecimals(2);
}

double TNumEdit::value() const
{
    // A form designer's placeholder text is no number.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return readNumber(text(), NumberFormat::current());
}

void TNumEdit::setValue(double value) { writeFixed(value); }

void TNumEdit::setDecimals(int decimals)
{
    decimals_ = std::clamp(decimals, 0, 255);
    writeFixed(value());
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    if (alignment == this->alignment())
        return;
    QLineEdit::setAlignment(alignment);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == showSeparator_)
        return;
    showSeparator_ = show;
    update();
}

bool TNumEdit::inRange() const
{
    if (minValue_ == 0 && maxValue_ == 0)
        return true;
    const double v = value();
    return !(v > maxValue_ || v < minValue_);
}

QString TNumEdit::formattedText() const
{
    const NumberFormat format = NumberFormat::current();
    return showSeparator_ ? groupedNumber(value(), decimals_, format)
                          : fixedNumber(value(), decimals_, format);
}

void TNumEdit::writeFixed(double value)
{
    setText(fixedNumber(value, decimals_, NumberFormat::current()));
    if (hasFocus())
        selectAll();
    update();
}

bool TNumEdit::event(QEvent* e)
{
    // Window shortcuts with Ctrl (Ctrl+Z, Ctrl+P, ...) win over the edit's own
    // bindings, so that a form's menu keys work while the field has the focus.
    if (e->type() == QEvent::ShortcutOverride
        && (static_cast<QKeyEvent*>(e)->modifiers() & Qt::ControlModifier)) {
        e->ignore();
        return true;
    }
    return QLineEdit::event(e);
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    if (refocusing_ || (entered_ && isWindowSwitch(e->reason()))) {
        entered_ = true;
        QLineEdit::focusInEvent(e);
        return;
    }
    entered_ = true;
    selectOnPress_ = e->reason() == Qt::MouseFocusReason;
    writeFixed(value());
    QLineEdit::focusInEvent(e);
    QPointer<TNumEdit> self(this);
    emit entered();
    if (self && hasFocus())
        selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    selectOnPress_ = false;
    if (!entered_ || isWindowSwitch(e->reason()))
        return;
    entered_ = false;
    QPointer<TNumEdit> self(this);
    if (inRange()) {
        // A receiver that puts the focus back (a value not found, say) keeps the
        // field; that is no new entry.
        refocusing_ = true;
        emit exited();
        if (self)
            refocusing_ = false;
        return;
    }
    // Keep the field: take the focus back first, so that whatever the notification
    // does (a message box, say) returns to this field and not to the one the user
    // was moving to.
    refocusing_ = true;
    setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
    selectAll();
    static const QMetaMethod outOfRangeSignal = QMetaMethod::fromSignal(&TNumEdit::outOfRange);
    if (isSignalConnected(outOfRangeSignal))
        emit outOfRange();
    else
        ui::beep();
}

void TNumEdit::mousePressEvent(QMouseEvent* e)
{
    // The click that brings the focus selects the whole text.
    const bool selectAllText = selectOnPress_ && e->button() == Qt::LeftButton;
    selectOnPress_ = false;
    QLineEdit::mousePressEvent(e);
    if (selectAllText)
        selectAll();
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    QPointer<TNumEdit> self(this);
    emit keyDown(e->key(), e->modifiers());
    if (!self)
        return;
    const std::optional<QChar> key = isReadOnly() ? std::nullopt : characterOf(*e);
    if (!key) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    handleCharacter(*key);
}

void TNumEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // Composed text is typed through the same rules as keys.
    e->accept();
    if (isReadOnly())
        return;
    for (const QChar c : e->commitString())
        handleCharacter(c);
}

void TNumEdit::handleCharacter(QChar key)
{
    const NumEditState state{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                             hasSelectedText() ? selectionLength() : 0};
    const NumKeyOutcome out = filterNumKey(state, key, decimals_, NumberFormat::current());
    if (out.beep)
        ui::beep();
    if (out.edit) {
        if (out.edit->text != text())
            setText(out.edit->text);
        setCursorPosition(out.edit->caret);
    }
    switch (out.key.unicode()) {
    case 0:
        return;
    case numkey::Backspace:
        backspace();
        return;
    case numkey::Copy:
        copy();
        return;
    case numkey::Paste:
        paste();
        return;
    case numkey::Cut:
        cut();
        return;
    default:
        insert(QString(out.key));
    }
}

void TNumEdit::paintEvent(QPaintEvent* e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // Unfocused, the number is painted formatted; the text itself stays as typed.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins());
    const QString shown = formattedText();
    const QFontMetrics metrics = fontMetrics();
    const int left = textLeft(QStyle::visualAlignment(layoutDirection(), alignment()), area,
                              metrics.horizontalAdvance(shown));
    const int top = area.top() + (area.height() - metrics.height() + 1) / 2;
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));   // the disabled group's grey when disabled
    painter.drawText(left, top + metrics.ascent(), shown);
}

} // namespace forms
