#ifndef BENCH_MAINWINDOWMENU_H
#define BENCH_MAINWINDOWMENU_H

// The main window's menu as a user clicks it, for the benchmarks that drive
// the window: the button of a first-level entry (MainWindow::MenuEntry).

#include "mainwindow.h"
#include "qmainmenubtnform.h"

#include <QPushButton>
#include <QTreeWidget>

namespace benchsupport {

inline QPushButton *menuButton(MainWindow &window, int entry)
{
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    auto *form = qobject_cast<QMainMenuBtnForm *>(tree->itemWidget(tree->topLevelItem(entry), 0));
    return form->findChild<QPushButton *>(QStringLiteral("m_btn"));
}

} // namespace benchsupport

#endif // BENCH_MAINWINDOWMENU_H
