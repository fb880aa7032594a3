#pragma once
#include <QLineEdit>

namespace forms {

// A one-line number field. Focused, it shows and edits the raw text; unfocused, it
// paints the number formatted. The text is the only store of the number.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(bool showSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The number read from the text; reading never changes the text.
    double value() const;
    // Writes the fixed form of `value`; selects it all when focused.
    void setValue(double value);

    int decimals() const { return decimals_; }
    // 0..255; rewrites the text with the new count of decimals, also when unchanged.
    void setDecimals(int decimals);

    // Horizontal alignment of the text, focused and unfocused (right by default).
    // Hides QLineEdit's setter so that a change also selects the text when focused.
    void setAlignment(Qt::Alignment alignment);

    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);

    // The range the field must hold when it is left; both 0 means no check.
    double minValue() const { return minValue_; }
    void setMinValue(double v) { minValue_ = v; }
    double maxValue() const { return maxValue_; }
    void setMaxValue(double v) { maxValue_ = v; }
    bool inRange() const;

    // The text painted while the field does not have the focus.
    QString formattedText() const;

signals:
    // The field received the focus (not on a mere return to its window).
    void entered();
    // The field was left and its range check passed.
    void exited();
    // The range check failed on leaving; without a receiver the field beeps instead.
    void outOfRange();
    // Every key pressed in the field, before the field handles it.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void writeFixed(double value);
    void handleCharacter(QChar key);

    int decimals_ = 2;
    bool showSeparator_ = true;
    double minValue_ = 0;
    double maxValue_ = 0;
    bool entered_ = false;          // the field is its window's current field
    bool refocusing_ = false;       // the focus coming back while the field is being left
    bool selectOnPress_ = false;    // the focus came with the current mouse click
};

} // namespace forms
