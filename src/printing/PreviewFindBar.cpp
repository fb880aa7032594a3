#include "PreviewFindBar.h"
#include "platform/report/viewer/Viewer.h"
#include "platform/ui/Guard.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace printing {

PreviewFindBar::PreviewFindBar(report::Viewer& viewer, QWidget* parent) : QFrame(parent), viewer_(viewer)
{
    setObjectName(QStringLiteral("FindBar"));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    auto* caption = new QLabel(QStringLiteral("Localizar:"), this);
    edtLocalizar = new QLineEdit(this);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    edtLocalizar->setFixedWidth(220);
    edtLocalizar->setToolTip(QStringLiteral("Texto a localizar no relatório (Enter: próxima, Shift+Enter: anterior)"));
    edtLocalizar->installEventFilter(this);
    auto button = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        return b;
    };
    B_Anterior = button("B_Anterior", QStringLiteral("◀ Anterior"), QStringLiteral("Ocorrência anterior"));
    B_Proxima = button("B_Proxima", QStringLiteral("Próxima ▶"), QStringLiteral("Próxima ocorrência"));
    L_Resultado = new QLabel(this);
    L_Resultado->setObjectName(QStringLiteral("L_Resultado"));
    B_Fechar = button("B_Fechar", QStringLiteral("✕"), QStringLiteral("Fechar a busca"));
    row->addWidget(caption);
    row->addWidget(edtLocalizar);
    row->addWidget(B_Anterior);
    row->addWidget(B_Proxima);
    row->addWidget(L_Resultado, 1);
    row->addWidget(B_Fechar);

    connect(B_Proxima, &QToolButton::clicked, this, ui::guard([this] { findNext(); }));
    connect(B_Anterior, &QToolButton::clicked, this, ui::guard([this] { findPrevious(); }));
    connect(B_Fechar, &QToolButton::clicked, this, ui::guard([this] { close(); }));
    connect(edtLocalizar, &QLineEdit::textEdited, this, [this] { L_Resultado->clear(); });
    connect(&viewer_, &report::Viewer::findFinished, this, [this](bool found) { finished(found); });
    hide();
}

void PreviewFindBar::open()
{
    show();
    edtLocalizar->setFocus(Qt::ShortcutFocusReason);
    edtLocalizar->selectAll();
}

void PreviewFindBar::close()
{
    viewer_.clearFind();
    L_Resultado->clear();
    hide();
    emit closed();
}

void PreviewFindBar::findNext() { search(true); }
void PreviewFindBar::findPrevious() { search(false); }

void PreviewFindBar::search(bool forward)
{
    const QString text = edtLocalizar->text().trimmed();
    if (text.isEmpty()) {
        L_Resultado->setText(QStringLiteral("Digite o texto a localizar."));
        return;
    }
    L_Resultado->setText(QStringLiteral("Procurando..."));
    viewer_.find(text, forward);
}

void PreviewFindBar::finished(bool found)
{
    QPalette colours = L_Resultado->palette();
    colours.setColor(QPalette::WindowText, found ? palette().color(QPalette::WindowText) : QColor(170, 0, 0));
    L_Resultado->setPalette(colours);
    L_Resultado->setText(found ? QStringLiteral("Página %1").arg(viewer_.matchPage())
                               : QStringLiteral("\"%1\" não foi encontrado no relatório.").arg(edtLocalizar->text().trimmed()));
}

bool PreviewFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edtLocalizar)
        return QFrame::eventFilter(watched, event);
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Esc here closes the bar, not the window: the window's Esc shortcut is told to wait.
    if (event->type() == QEvent::ShortcutOverride && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ui::guarded([&] { search(!(key->modifiers() & Qt::ShiftModifier)); });
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            ui::guarded([&] { close(); });
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace printing
