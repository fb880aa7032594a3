#include "PreviewSidePanel.h"
#include "PreviewSummaryTab.h"
#include "platform/report/Outline.h"
#include "platform/report/viewer/Viewer.h"
#include "platform/ui/Guard.h"
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace printing {
namespace {
constexpr int kPageRole = Qt::UserRole + 1;
constexpr int kTopRole = Qt::UserRole + 2;   // where on its page the node starts, in millimetres

// The node and the nodes under it, in report order.
QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const report::OutlineNode& node)
{
    auto* item = new QTreeWidgetItem(parent, {node.text});
    item->setData(0, kPageRole, node.page);
    item->setData(0, kTopRole, node.y);
    for (const report::OutlineNode& child : node.children)
        addNode(item, child);
    return item;
}
} // namespace

PreviewSidePanel::PreviewSidePanel(report::Viewer& viewer, QWidget* parent) : QFrame(parent), viewer_(viewer)
{
    setObjectName(QStringLiteral("PanelIndice"));
    setMinimumWidth(170);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControlIndice"));
    column->addWidget(PageControl);

    TreeLotes = new QTreeWidget(PageControl);
    TreeLotes->setObjectName(QStringLiteral("TreeLotes"));
    TreeLotes->setHeaderHidden(true);
    TreeLotes->setUniformRowHeights(true);
    PageControl->addTab(TreeLotes, QStringLiteral("Lotes"));

    ListaPaginas = new QListWidget(PageControl);
    ListaPaginas->setObjectName(QStringLiteral("ListaPaginas"));
    ListaPaginas->setViewMode(QListView::ListMode);
    ListaPaginas->setUniformItemSizes(true);
    const QSize icon(kThumbnailWidth, qRound(kThumbnailWidth * 297.0 / 210.0));
    ListaPaginas->setIconSize(icon);
    ListaPaginas->setSpacing(4);
    PageControl->addTab(ListaPaginas, QStringLiteral("Páginas"));
    TabResumo = new PreviewSummaryTab(viewer_, *PageControl);

    connect(&viewer_, &report::Viewer::pagesMade, this, [this](int count) { pagesMade(count); });
    connect(&viewer_, &report::Viewer::pageChanged, this, [this](int page) { pageShown(page); });
    connect(TreeLotes, &QTreeWidget::itemClicked, this,
            ui::guard([this](QTreeWidgetItem* item) {
                chosen(item->data(0, kPageRole).toInt(), item->data(0, kTopRole).toDouble());
            }));
    connect(ListaPaginas, &QListWidget::itemClicked, this,
            ui::guard([this](QListWidgetItem* item) { chosen(item->data(kPageRole).toInt()); }));
    connect(ListaPaginas->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { drawVisibleThumbnails(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { drawVisibleThumbnails(); });
    hide();
}

void PreviewSidePanel::pagesMade(int count)
{
    if (count < listed_ || count == 0) {
        TreeLotes->clear();
        ListaPaginas->clear();
        thumbnails_.clear();
        listed_ = 0;
    }
    for (; listed_ < count && listed_ < viewer_.pageCount(); ++listed_) {
        // The page just made is still in memory; reading it costs nothing.
        const report::PagePtr page = viewer_.page(listed_ + 1);
        for (const report::OutlineNode& node : report::buildOutline({page})) {
            QTreeWidgetItem* pageItem = addNode(TreeLotes->invisibleRootItem(), node);
            pageItem->setExpanded(true);
        }
        auto* thumb = new QListWidgetItem(QString::number(listed_ + 1), ListaPaginas);
        thumb->setData(kPageRole, listed_ + 1);
        // Every row the size of a page's picture, drawn or not yet.
        thumb->setSizeHint(ListaPaginas->iconSize() + QSize(40, 4));
    }
    // The page shown may have been shown before its thumbnail was listed.
    pageShown(viewer_.absolutePageNo());
    if (isVisible())
        QTimer::singleShot(0, this, [this] { drawVisibleThumbnails(); });
}

void PreviewSidePanel::pageShown(int page)
{
    QListWidgetItem* item = ListaPaginas->item(page - 1);
    if (!item || ListaPaginas->currentItem() == item)
        return;
    ListaPaginas->setCurrentItem(item);
    ListaPaginas->scrollToItem(item);
}

void PreviewSidePanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    QTimer::singleShot(0, this, [this] { drawVisibleThumbnails(); });
}

void PreviewSidePanel::drawVisibleThumbnails()
{
    if (!isVisible() || PageControl->currentWidget() != ListaPaginas)
        return;
    const QRect view = ListaPaginas->viewport()->rect();
    for (int row = 0; row < ListaPaginas->count(); ++row) {
        QListWidgetItem* item = ListaPaginas->item(row);
        if (!ListaPaginas->visualItemRect(item).intersects(view)) {
            if (!item->icon().isNull() && !thumbnails_.contains(row + 1))
                item->setIcon(QIcon());
            continue;
        }
        const int page = row + 1;
        if (!thumbnails_.contains(page)) {
            const QImage image = viewer_.thumbnail(page, kThumbnailWidth);
            if (image.isNull())
                continue;
            thumbnails_.insert(page, new QImage(image));
            item->setIcon(QIcon(QPixmap::fromImage(image)));
        } else if (item->icon().isNull()) {
            item->setIcon(QIcon(QPixmap::fromImage(*thumbnails_.object(page))));
        }
    }
}

void PreviewSidePanel::chosen(int page, double topMm)
{
    if (page > 0)
        viewer_.showPlace(page, topMm);
}

} // namespace printing
