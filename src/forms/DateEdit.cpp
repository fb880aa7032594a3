#include "DateEdit.h"
#include "FocusReason.h"
#include "platform/ui/Beep.h"
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace forms {

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");
constexpr int kButtonWidth = 17;

// Day, month and year: where each begins in dd/mm/yyyy and how long it is.
struct Section {
    int start;
    int length;
};
constexpr Section kSections[] = {{0, 2}, {3, 2}, {6, 4}};

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("calendarButton"));
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setAutoRaise(true);
    setTextMargins(0, 0, kButtonWidth, 0);
    connect(button_, &QToolButton::clicked, this, &TDateEdit::showCalendar);
    connect(this, &QLineEdit::textChanged, this, &TDateEdit::textWasChanged);
}

TDateEdit::~TDateEdit()
{
    // A calendar still open goes first, while the field is whole: its closing hands the focus
    // back to the field, which must not happen to a field being destroyed.
    if (popup_) {
        popup_->disconnect(this);
        delete popup_;
    }
}

void TDateEdit::setDate(const QDate& date)
{
    date_ = date;
    setText(date.isValid() ? date.toString(kFormat) : QString());
}

bool TDateEdit::holdsRealDate() const
{
    return QDate::fromString(text(), kFormat).isValid();
}

void TDateEdit::textWasChanged(const QString& text)
{
    const QDate typed = QDate::fromString(text, kFormat);
    if (typed.isValid())
        date_ = typed;
}

bool TDateEdit::confirmDate()
{
    if (holdsRealDate())
        return true;
    // The focus first, so that whatever the beep does returns to this field.
    refocusing_ = true;
    setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
    selectAll();
    ui::beep();
    return false;
}

void TDateEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Entering by keys selects the whole date, so that typing starts over at the day (a
    // masked edit would only put the caret on its first blank).
    const Qt::FocusReason reason = e->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        selectAll();
}

void TDateEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (isWindowSwitch(e->reason()) || refocusing_ || !isVisible())
        return;
    if (!holdsRealDate())
        confirmDate();
}

void TDateEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // A click selects the day, month or year under the pointer, so that the digits typed
    // next replace it.
    if (e->button() != Qt::LeftButton || hasSelectedText())
        return;
    const int at = cursorPosition();
    for (const Section& s : kSections)
        if (at <= s.start + s.length) {
            setSelection(s.start, s.length);
            return;
        }
}

void TDateEdit::keyPressEvent(QKeyEvent* e)
{
    const bool altDown = e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier);
    if ((altDown || e->key() == Qt::Key_F4) && !isReadOnly()) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TDateEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    placeButton();
}

void TDateEdit::placeButton()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    button_->setGeometry(width() - frame - kButtonWidth, frame, kButtonWidth, height() - 2 * frame);
}

QCalendarWidget* TDateEdit::calendar() const
{
    return popup_ ? popup_->findChild<QCalendarWidget*>() : nullptr;
}

void TDateEdit::showCalendar()
{
    if (popup_ || isReadOnly())
        return;
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup_ = popup;
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setLocale(locale());   // month and day names in the session's language
    calendar->setGridVisible(true);
    if (date_.isValid())   // the typed date when real (kept in step with the text), else the last real one
        calendar->setSelectedDate(date_);
    layout->addWidget(calendar);

    QPointer<TDateEdit> self(this);
    const auto choose = [self, popup](const QDate& date) {
        if (self) {
            self->setDate(date);
            self->selectAll();
        }
        popup->close();
    };
    connect(calendar, &QCalendarWidget::clicked, popup, choose);
    connect(calendar, &QCalendarWidget::activated, popup, choose);
    // Closed either way, the pop-up gives the focus back to the field, as the plain date edit does.
    connect(popup, &QObject::destroyed, this, [self] {
        if (!self)
            return;
        self->popup_ = nullptr;
        self->activateWindow();
        self->setFocus(Qt::PopupFocusReason);
    });

    popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + popup->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

} // namespace forms
