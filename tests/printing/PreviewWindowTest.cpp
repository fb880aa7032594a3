#include "PreviewSampleReport.h"
#include "PrintingTestSupport.h"
#include "forms/NumEdit.h"
#include "platform/report/viewer/Viewer.h"
#include "printing/PreviewSidePanel.h"
#include "printing/U_Preview.h"
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using namespace printingtest;
using report::ZoomSetting;

class PreviewWindowTest : public ::testing::Test {
protected:
    PreviewWindowTest() : preview(std::make_unique<TF_Preview>()) {}

    report::Viewer& viewer() { return *preview->ppViewer1; }
    forms::TNumEdit& pageBox() { return *preview->NumEdit1; }

    void waitComplete() { ASSERT_TRUE(waitUntil([&] { return viewer().complete(); })); }

    // Goes to a page through the viewer, as the page buttons do.
    void showPage(int page)
    {
        viewer().gotoPage(page);
        ASSERT_EQ(viewer().absolutePageNo(), page);
    }

    void chooseZoom(const QString& item)
    {
        QComboBox* list = preview->AdrockComboBox1;
        const int index = list->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    int bottom() { return viewer().verticalBar().range() - viewer().clientHeight(); }

    SampleReport sample{5};
    std::unique_ptr<TF_Preview> preview;
};

TEST_F(PreviewWindowTest, OpensMaximisedAndGeneratesOnceWhileTheFocusComesAndGoes)
{
    bool generatingAtFirstPage = false;
    QString statusAtFirstPage;
    QObject::connect(&viewer(), &report::Viewer::pageChanged, [&](int page) {
        if (page == 1 && statusAtFirstPage.isEmpty()) {
            generatingAtFirstPage = viewer().generating();
            statusAtFirstPage = preview->L_Status->text();
        }
    });
    runPreview(*preview, sample.report(), [&] {
        EXPECT_TRUE(preview->isMaximized());
        EXPECT_EQ(preview->windowTitle(), "Visualização");
        EXPECT_TRUE(pageBox().hasFocus()) << "the page box holds the focus on opening";
        waitComplete();
        EXPECT_TRUE(preview->Executed);
        EXPECT_EQ(pageBox().text(), "1");
        EXPECT_EQ(preview->L_Status->text(), "Página 1 de 5");

        QTest::keyClick(&pageBox(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(preview->AdrockComboBox1->hasFocus()) << "Ctrl+Z";
        QTest::keyClick(preview->AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(pageBox().hasFocus()) << "Ctrl+G";
        chooseZoom("50%");
        EXPECT_TRUE(pageBox().hasFocus()) << "a zoom choice returns the focus";
        QTest::qWait(20);
        EXPECT_EQ(sample.generations(), 1);
    });
    EXPECT_TRUE(generatingAtFirstPage) << "page 1 shows while later pages are being made";
    EXPECT_TRUE(statusAtFirstPage.startsWith("Gerando página")) << statusAtFirstPage.toStdString();
    EXPECT_EQ(sample.generations(), 1);
}

TEST_F(PreviewWindowTest, EveryShowingGeneratesAgain)
{
    runPreview(*preview, sample.report(), [&] { waitComplete(); });
    runPreview(*preview, sample.report(), [&] { waitComplete(); });
    EXPECT_EQ(sample.generations(), 2);
}

TEST_F(PreviewWindowTest, ShowingSelectsTheFirstZoomItemWithoutApplyingIt)
{
    preview->AdrockComboBox1->setCurrentIndex(8);
    viewer().setZoomPercentage(50);
    runPreview(*preview, sample.report(), [&] {
        EXPECT_EQ(preview->AdrockComboBox1->currentText(), "Largura da Página");
        EXPECT_EQ(viewer().zoomSetting(), ZoomSetting::Percentage);
        EXPECT_EQ(viewer().zoomPercentage(), 50);
    });
}

// A key in the page box, from a page and a vertical position, and where it must leave the
// viewer. Positions: -1 the bottom of the page (B), otherwise pixels from the top.
struct KeyCase {
    const char* name;
    int fromPage;
    int fromPosition;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;
    int position;   // -1 the bottom; -2 not checked
};

constexpr int kBottom = -1;
constexpr int kAny = -2;

TEST_F(PreviewWindowTest, PageBoxKeysScrollAndTurnPages)
{
    runPreview(*preview, sample.report(), [&] {
        waitComplete();
        const int step = viewer().verticalBar().increment();
        ASSERT_GT(step, 0);
        ASSERT_GT(bottom(), 10 * step + 100) << "at page width the page is taller than the window";
        const KeyCase cases[] = {
            {"Page Down at the bottom of the last page", 5, kBottom, Qt::Key_PageDown, Qt::NoModifier, 5, 0},
            {"Page Down at the bottom of a page", 2, kBottom, Qt::Key_PageDown, Qt::NoModifier, 3, 0},
            {"Page Down inside a page", 2, 0, Qt::Key_PageDown, Qt::NoModifier, 2, 10 * step},
            {"Page Up at the top of page 1", 1, 0, Qt::Key_PageUp, Qt::NoModifier, 1, kBottom},
            {"Page Up at the top of a page", 3, 0, Qt::Key_PageUp, Qt::NoModifier, 2, kBottom},
            {"Page Up inside a page", 3, 10 * step + 7, Qt::Key_PageUp, Qt::NoModifier, 3, 7},
            {"Page Up near the top stops at it", 3, step, Qt::Key_PageUp, Qt::NoModifier, 3, 0},
            {"Ctrl+Home", 4, 100, Qt::Key_Home, Qt::ControlModifier, 1, kAny},
            {"Ctrl+End", 2, 0, Qt::Key_End, Qt::ControlModifier, 5, kAny},
            {"Ctrl+Shift+End", 2, 0, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 2, kBottom},
            {"Ctrl+Shift+Home", 2, 100, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 2, 0},
            {"End", 3, 0, Qt::Key_End, Qt::NoModifier, 3, kBottom},
            {"Home", 3, 100, Qt::Key_Home, Qt::NoModifier, 3, 0},
            {"Down", 3, 100, Qt::Key_Down, Qt::NoModifier, 3, 100 + step},
            {"Up", 3, 100, Qt::Key_Up, Qt::NoModifier, 3, 100 - step},
            {"Up at the top", 3, 0, Qt::Key_Up, Qt::NoModifier, 3, 0},
            {"Down at the bottom", 3, kBottom, Qt::Key_Down, Qt::NoModifier, 3, kBottom},
        };
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(c.name);
            showPage(c.fromPage);
            viewer().verticalBar().setPosition(c.fromPosition == kBottom ? bottom() : c.fromPosition);
            QTest::keyClick(&pageBox(), c.key, c.modifiers);
            EXPECT_EQ(viewer().absolutePageNo(), c.page);
            EXPECT_EQ(pageBox().value(), c.page) << "the page box follows the page shown";
            if (c.position != kAny) {
                EXPECT_EQ(viewer().verticalBar().position(), c.position == kBottom ? bottom() : c.position);
            }
            EXPECT_TRUE(pageBox().hasFocus());
        }
    });
}

TEST_F(PreviewWindowTest, LeftAndRightScrollSideways)
{
    runPreview(*preview, sample.report(), [&] {
        chooseZoom("150%");
        report::ScrollBarRef horizontal = viewer().horizontalBar();
        const int step = horizontal.increment();
        ASSERT_GT(horizontal.range(), viewer().clientWidth() + 2 * step) << "at 150% the page is wider than the window";
        horizontal.setPosition(0);
        QTest::keyClick(&pageBox(), Qt::Key_Right);
        QTest::keyClick(&pageBox(), Qt::Key_Right);
        EXPECT_EQ(horizontal.position(), 2 * step);
        QTest::keyClick(&pageBox(), Qt::Key_Left);
        EXPECT_EQ(horizontal.position(), step);
        QTest::keyClick(&pageBox(), Qt::Key_Left);
        QTest::keyClick(&pageBox(), Qt::Key_Left);
        EXPECT_EQ(horizontal.position(), 0);
    });
}

TEST_F(PreviewWindowTest, TypedPageAndEnterShowThePageAndKeepTheFocus)
{
    runPreview(*preview, sample.report(), [&] {
        waitComplete();
        QTest::keyClicks(&pageBox(), "3");
        QTest::keyClick(&pageBox(), Qt::Key_Return);
        EXPECT_EQ(viewer().absolutePageNo(), 3);
        EXPECT_TRUE(pageBox().hasFocus());
        EXPECT_EQ(pageBox().text(), "3");
        EXPECT_EQ(pageBox().selectedText(), "3") << "ready for the next number";
    });
}

// Ctrl+A in the page box selects its text, so the next number replaces it, wherever the caret
// stood.
TEST_F(PreviewWindowTest, CtrlASelectsThePageNumberSoTheNextOneReplacesIt)
{
    runPreview(*preview, sample.report(), [&] {
        waitComplete();
        for (int caret : {0, 1}) {
            SCOPED_TRACE(caret);
            showPage(1);
            pageBox().deselect();
            pageBox().setCursorPosition(caret);
            QTest::keyClick(&pageBox(), Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(pageBox().selectedText(), "1");
            QTest::keyClicks(&pageBox(), "5");
            EXPECT_EQ(pageBox().text(), "5");
            QTest::keyClick(&pageBox(), Qt::Key_Return);
            EXPECT_EQ(viewer().absolutePageNo(), 5);
        }
    });
}

// The thumbnail of the page shown is the current one of the list, however the page was reached.
TEST_F(PreviewWindowTest, TheThumbnailHighlightFollowsThePageShown)
{
    runPreview(*preview, sample.report(), [&] {
        waitComplete();
        QTest::mouseClick(preview->B_Indice, Qt::LeftButton);
        preview->PanelIndice->PageControl->setCurrentWidget(preview->PanelIndice->ListaPaginas);
        QListWidget* list = preview->PanelIndice->ListaPaginas;
        EXPECT_EQ(list->currentRow(), 0) << "page 1 on opening";
        struct Step {
            const char* name;
            std::function<void()> act;
            int page;
        } steps[] = {
            {"last page button", [&] { QTest::mouseClick(preview->SpeedButton6, Qt::LeftButton); }, 5},
            {"previous page button", [&] { QTest::mouseClick(preview->SpeedButton4, Qt::LeftButton); }, 4},
            {"typed page", [&] {
                 QTest::keyClick(&pageBox(), Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(&pageBox(), "2");
                 QTest::keyClick(&pageBox(), Qt::Key_Return);
             }, 2},
            {"Ctrl+Home", [&] { QTest::keyClick(&pageBox(), Qt::Key_Home, Qt::ControlModifier); }, 1},
            {"Ctrl+End", [&] { QTest::keyClick(&pageBox(), Qt::Key_End, Qt::ControlModifier); }, 5},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.act();
            ASSERT_EQ(viewer().absolutePageNo(), step.page);
            EXPECT_EQ(list->currentRow(), step.page - 1);
            EXPECT_TRUE(list->currentItem() && list->currentItem()->isSelected());
        }
    });
}

TEST_F(PreviewWindowTest, PageButtonsActOnThePageShownNotOnATypedOne)
{
    struct ButtonCase {
        const char* name;
        QToolButton* TF_Preview::*button;
        int page;
    };
    const ButtonCase cases[] = {
        {"first", &TF_Preview::SpeedButton3, 1}, {"previous", &TF_Preview::SpeedButton4, 1},
        {"next", &TF_Preview::SpeedButton5, 3},  {"last", &TF_Preview::SpeedButton6, 5},
    };
    runPreview(*preview, sample.report(), [&] {
        waitComplete();
        for (const ButtonCase& c : cases) {
            SCOPED_TRACE(c.name);
            showPage(2);
            QTest::keyClicks(&pageBox(), "4");
            QTest::mouseClick(preview.get()->*c.button, Qt::LeftButton);
            EXPECT_EQ(viewer().absolutePageNo(), c.page);
            EXPECT_EQ(pageBox().text(), QString::number(c.page));
            EXPECT_TRUE(pageBox().hasFocus()) << "the buttons take no focus";
        }
    });
}

TEST_F(PreviewWindowTest, PageNumbersOutsideTheReportShowTheNearestPage)
{
    struct TypedCase {
        const char* keys;
        int page;
    };
    const TypedCase cases[] = {{"0", 1}, {"4-", 1}, {"99", 5}, {"5", 5}, {"2", 2}};
    runPreview(*preview, sample.report(), [&] {
        waitComplete();
        for (const TypedCase& c : cases) {
            SCOPED_TRACE(c.keys);
            showPage(3);
            QTest::keyClicks(&pageBox(), c.keys);
            QTest::keyClick(&pageBox(), Qt::Key_Return);
            EXPECT_EQ(viewer().absolutePageNo(), c.page);
            EXPECT_EQ(pageBox().text(), QString::number(c.page));
        }
    });
}

TEST_F(PreviewWindowTest, APageNumberBeyondAnIntegerIsReportedAndThePageStays)
{
    for (const char* locale : {"pt_BR", "en_US"}) {
        SCOPED_TRACE(locale);
        const QLocale saved;
        QLocale::setDefault(QLocale(locale));
        Script script;
        script.answer(ui::Answer::button(ui::Button::Ok));
        auto window = std::make_unique<TF_Preview>();
        SampleReport report(3);
        runPreview(*window, report.report(), [&] {
            waitUntil([&] { return window->ppViewer1->complete(); });
            window->ppViewer1->gotoPage(2);
            QTest::keyClicks(window->NumEdit1, "99999999999");
            QTest::keyClick(window->NumEdit1, Qt::Key_Return);
            EXPECT_EQ(window->ppViewer1->absolutePageNo(), 2);
            EXPECT_TRUE(window->isVisible());
        });
        QLocale::setDefault(saved);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].type, ui::MessageType::Error);
        EXPECT_EQ(script.shown()[0].text, "'99999999999' não é um valor inteiro válido.");
    }
}

TEST_F(PreviewWindowTest, ZoomChoicesApplyTheirZoomAndReturnTheFocus)
{
    struct ZoomItem {
        const char* text;
        ZoomSetting setting;
        int percentage;   // for the percentage setting
    };
    const ZoomItem items[] = {
        {"Largura da Página", ZoomSetting::PageWidth, 0}, {"Página Inteira", ZoomSetting::WholePage, 0},
        {"Tamanho Normal", ZoomSetting::Percentage, 100}, {"10%", ZoomSetting::Percentage, 10},
        {"25%", ZoomSetting::Percentage, 25},             {"50%", ZoomSetting::Percentage, 50},
        {"75%", ZoomSetting::Percentage, 75},             {"100%", ZoomSetting::Percentage, 100},
        {"150%", ZoomSetting::Percentage, 150},
    };
    runPreview(*preview, sample.report(), [&] {
        ASSERT_EQ(preview->AdrockComboBox1->count(), int(std::size(items)));
        for (int i = 0; i < int(std::size(items)); ++i) {
            const ZoomItem& item = items[i];
            SCOPED_TRACE(item.text);
            EXPECT_EQ(preview->AdrockComboBox1->itemText(i), QString::fromUtf8(item.text)) << "list order";
            preview->AdrockComboBox1->setFocus();
            chooseZoom(QString::fromUtf8(item.text));
            EXPECT_EQ(viewer().zoomSetting(), item.setting);
            if (item.setting == ZoomSetting::Percentage) {
                EXPECT_EQ(viewer().zoomPercentage(), item.percentage);
            }
            EXPECT_TRUE(pageBox().hasFocus());
        }
        chooseZoom("Tamanho Normal");
        const QSize normal = viewer().pageSizeOnScreen();
        const double normalFactor = viewer().zoomFactor();
        chooseZoom("Página Inteira");
        ASSERT_NE(viewer().pageSizeOnScreen(), normal);
        chooseZoom("100%");
        EXPECT_EQ(viewer().pageSizeOnScreen(), normal);
        EXPECT_DOUBLE_EQ(viewer().zoomFactor(), normalFactor);
    });
}

TEST_F(PreviewWindowTest, EscClosesTheWindowFromAnyControl)
{
    for (const char* control : {"NumEdit1", "AdrockComboBox1"}) {
        SCOPED_TRACE(control);
        bool visibleAfterEsc = true;
        runPreview(*preview, sample.report(), [&] {
            auto* target = preview->findChild<QWidget*>(control);
            ASSERT_NE(target, nullptr);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            visibleAfterEsc = preview->isVisible();
        });
        EXPECT_FALSE(visibleAfterEsc);
        EXPECT_EQ(preview->modalResult(), ui::ModalResult::Cancel);
    }
}

TEST_F(PreviewWindowTest, CtrlPAndThePrintButtonOpenThePrinterDialog)
{
    Script script;
    script.answer(ui::Answer::cancel()).answer(ui::Answer::cancel());
    runPreview(*preview, sample.report(), [&] {
        QTest::keyClick(&pageBox(), Qt::Key_P, Qt::ControlModifier);
        QTest::mouseClick(preview->B_Imprime, Qt::LeftButton);
        EXPECT_TRUE(preview->isVisible());
    });
    ASSERT_EQ(script.shown().size(), 2u);
    for (const ui::ShownDialog& shown : script.shown())
        EXPECT_EQ(shown.kind, ui::DialogKind::Printer);
    EXPECT_EQ(sample.generations(), 1) << "printing uses the pages shown";
}

TEST_F(PreviewWindowTest, GenerationFailureIsReportedAndTheWindowStaysOpen)
{
    SampleReport failing(5, 40, 90);
    Script script;
    script.answer(ui::Answer::button(ui::Button::Ok));
    runPreview(*preview, failing.report(), [&] {
        ASSERT_TRUE(waitUntil([&] { return script.shown().size() == 1; }));
        EXPECT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->L_Status->text(), "A geração do relatório foi interrompida por um erro.");
        QTest::keyClick(&pageBox(), Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(viewer().absolutePageNo(), 2) << "the pages made stay";
    });
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, "ORA-03113: end-of-file on communication channel");
}

} // namespace
