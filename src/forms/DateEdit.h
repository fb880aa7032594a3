#pragma once
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QToolButton;

namespace forms {

// A date field typed through the mask dd/mm/yyyy, digits only, with a calendar button
// (also Alt+Down or F4). A text that is no real date (31/02, a missing digit) is never
// turned into another date: leaving the field beeps and keeps the focus and the digits,
// and date() stays the last real date the field held.
class TDateEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate)

public:
    explicit TDateEdit(QWidget* parent = nullptr);
    ~TDateEdit() override;

    QDate date() const { return date_; }
    void setDate(const QDate& date);

    // The text is a complete, real date.
    bool holdsRealDate() const;
    // True when the field holds a real date; otherwise beeps and takes the focus back with
    // the text kept, so the user mends what was typed.
    bool confirmDate();

    void showCalendar();
    // The calendar pop-up while it is shown, else nullptr.
    QCalendarWidget* calendar() const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void textWasChanged(const QString& text);
    void placeButton();

    QToolButton* button_ = nullptr;
    QWidget* popup_ = nullptr;
    QDate date_;
    bool refocusing_ = false;
};

} // namespace forms
