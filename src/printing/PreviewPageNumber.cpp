#include "PreviewPageNumber.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace printing {
namespace {

class SelectAllKey : public QObject {
public:
    explicit SelectAllKey(QLineEdit& box) : QObject(&box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &box_ && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
            box_.selectAll();
            return true;
        }
        return false;
    }

private:
    QLineEdit& box_;
};

} // namespace

void selectAllOnCtrlA(QLineEdit& box) { box.installEventFilter(new SelectAllKey(box)); }

int previewPageNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', QLocale().decimalPoint());
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw PageNumberError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(text));
    return page;
}

} // namespace printing
