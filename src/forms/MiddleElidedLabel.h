#pragma once
#include <QLabel>

namespace forms {

// A one-line label that shows a text wider than itself cut in the middle ("…"), so that both
// its start and its end stay readable; text() keeps the whole text.
class MiddleElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as drawn now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace forms
