/*
 * Composes the about text in one static function, shows it in a label whose text can be selected,
 * and wires a title bar button that builds a new dialog for each click.
 */
#include "qaboutdlg.h"

#include "buttonstyles.h"
#include "halvex.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

QAboutDlg::QAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("QAboutDlg"));
    setWindowTitle(tr("关于 Corvane"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(aboutText(), this);
    text->setObjectName(QStringLiteral("m_labelAbout"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setFont(QFont(QStringLiteral("HarmonyOS Sans SC"), 10));
    layout->addWidget(text);
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("m_btnOk"));
    ok->setMinimumSize(75, 26);
    ok->setStyleSheet(ButtonStyles::blue());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

QString QAboutDlg::aboutText()
{
    // The version macro has to expand to a plain string literal, since it is joined with its
    // neighbours at compile time.
    return QStringLiteral("Corvane " CORVANE_VERSION "\n")
        + tr("字体 HarmonyOS Sans SC: Copyright 2021-2025 Huawei Device Co., Ltd.,\n"
             "依 HarmonyOS Sans Fonts License Agreement 使用。\n"
             "数据目录: ")
        + MatrixDbDataDirectory();
}

QPushButton *addAboutEntry(QWidget *titleBar, QWidget *window)
{
    // A free function has no tr() of its own, so the context is named to keep this text with the
    // dialog's others.
    auto *button = new QPushButton(QCoreApplication::translate("QAboutDlg", "关于"), titleBar);
    button->setObjectName(QStringLiteral("m_btnAbout"));
    // The title bar's sheet gives every child its background image.
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; "
                                         "color: rgb(255, 255, 255); }"));
    button->setFont(QFont(QStringLiteral("HarmonyOS Sans SC"), 10));
    // Counted from the end: with five items the button goes in at index 2, before the last three.
    // With fewer than three, qMax keeps the index at 0.
    if (auto *layout = qobject_cast<QBoxLayout *>(titleBar->layout()))
        layout->insertWidget(qMax(0, layout->count() - 3), button);
    // With window as the context object the connection ends when window is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(button, &QPushButton::clicked, window, [window] {
        QAboutDlg about(window);
        about.exec();
    });
    return button;
}
