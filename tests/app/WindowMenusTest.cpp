// Every menu of the document window shows each entry whole, also after project text was laid out on
// the 72-dpi basis in the interface's own family (whose font engines Qt would otherwise share with the
// menus'), opened from the menu bar with the mouse as a person does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextDocument>

#include "app/WindowCommands.h"
#include "app/mw_DocumentMenu.h"
#include "document/mw_Document.h"
#include "model/dm_MWModelRegistry.h"
#include "platform/TextLayoutBasis.h"
#include "support/PaintedText.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"
#include "widgets/InterfaceFont.h"
#include "workspace/mw_WindowController.h"

namespace {

// The entry as the menu shows it: without its mnemonic marker.
QString shownText(const QAction& action)
{
    QString text = action.text();
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Entries of `menu` that are not painted whole (cut ones are painted elided).
QStringList cutEntries(QMenu& menu)
{
    const QStringList painted = pwtest::PaintedText(menu).texts();
    QStringList cut;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        if (!painted.contains(shownText(*action)))
            cut << shownText(*action);
    }
    return cut;
}

// Project text in the interface's family, as large on the 72-dpi basis as the interface font is on
// screen: the case in which Qt hands both the same font engine.
void layOutProjectTextInTheInterfaceFamily()
{
    QTextDocument text;
    pf::TextLayoutBasis::prepare(text);
    QFont font(QApplication::font().family());
    // One point is one pixel on the basis.
    font.setPointSize(QFontInfo(QApplication::font()).pixelSize());
    text.setDefaultFont(font);
    text.setPlainText(QStringLiteral("Happy birthday"));
    (void)text.size();
}

TEST(WindowMenus, EveryEntryShowsWholeAfterProjectTextWasLaidOut)
{
    pf::InterfaceFont::keepApartFromLayoutFonts();
    auto document = std::make_unique<mw_Document>();
    document->setMwModel(pwtest::makeSampleProject(1, 2, dm_MWModelRegistry::FourCharCode("MWSN")),
                         QStringLiteral("/projects/sign.plwx"));
    mw_WindowController window(*document, nullptr);
    mw_DocumentMenu::install(window, *document);
    WindowCommands::compose(window, *document);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    layOutProjectTextInTheInterfaceFamily();

    QMenuBar* bar = window.menuBar();
    int opened = 0;
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu || !title->isVisible())
            continue;
        SCOPED_TRACE(shownText(*title).toStdString());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        ++opened;
        const QStringList cut = cutEntries(*menu);
        EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(QLatin1String(", ")).toStdString();
        if (shownText(*title) == QLatin1String("Insert") || shownText(*title) == QLatin1String("Arrange")) {
            EXPECT_TRUE(menu->grab().save(
                pwtest::outputPath(QStringLiteral("screenshots/menu-%1.png").arg(shownText(*title)))));
        }
        for (QAction* item : menu->actions()) {
            QMenu* sub = item->menu();
            if (!sub || !item->isEnabled())
                continue;
            SCOPED_TRACE(shownText(*item).toStdString());
            QTest::mouseMove(menu, menu->actionGeometry(item).center());
            sub->popup(menu->mapToGlobal(menu->actionGeometry(item).topRight()));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
            const QStringList subCut = cutEntries(*sub);
            EXPECT_TRUE(subCut.isEmpty()) << "cut: " << subCut.join(QLatin1String(", ")).toStdString();
            sub->hide();
        }
        menu->hide();
    }
    EXPECT_GE(opened, 6) << "File, Edit, View, Insert, Arrange, Page";
}

} // namespace
