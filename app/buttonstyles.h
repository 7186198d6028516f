#ifndef BUTTONSTYLES_H
#define BUTTONSTYLES_H

#include <QString>

// The push-button style sheets every page shares. Forms carry the same texts
// literally; code that styles a button it creates takes them from here so the
// two never drift apart. Each sheet has a normal rule and hover and pressed
// rules that show the pressed image.
namespace ButtonStyles {

// rule ("%1" the selector, "%2" the picture) for the normal, hover and
// pressed button.
inline QString threeStates(const QString &rule, const char *normalImage, const char *pressedImage)
{
    const QString normal = QString::fromLatin1(normalImage);
    const QString pressed = QString::fromLatin1(pressedImage);
    return rule.arg(QStringLiteral("QPushButton"), normal) + QStringLiteral("\n\n")
        + rule.arg(QStringLiteral("QPushButton:hover"), pressed) + QStringLiteral("\n\n")
        + rule.arg(QStringLiteral("QPushButton:pressed"), pressed);
}

inline QString sheet(const char *normalImage, const char *pressedImage)
{
    return threeStates(QStringLiteral("%1 {\n\tbackground: url(:/image/source/%2);\n\tborder: none;\n"
                                      "\tcolor: rgb(255, 255, 255);\n}"),
                       normalImage, pressedImage);
}

// Dialog and page buttons, at least 75 x 26.
inline QString blue()
{
    return sheet("btnBlueNormal.png", "btnBluePress.png");
}
inline QString red()
{
    return sheet("btnRedNormal.png", "btnRedPress.png");
}

// The delete button of list rows, whose text is "   删除".
inline QString rowDelete()
{
    return sheet("btnDeleteNormal.png", "btnDeletePress.png");
}

// The small icon buttons of member tables, at most 14 x 14 and without text.
inline QString deleteIcon()
{
    return sheet("btnDeleteIconNormal.png", "btnDeleteIconPress.png");
}
inline QString addIcon()
{
    return sheet("btnAddIconNormal.png", "btnAddIconPress.png");
}

// The blue and red pictures stretched to a button of any width, for buttons
// whose text is longer than the 75-pixel picture: a background would repeat.
inline QString stretched(const char *normalImage, const char *pressedImage)
{
    return threeStates(QStringLiteral("%1 {\n\tborder-image: url(:/image/source/%2);\n\tborder: none;\n"
                                      "\tcolor: rgb(255, 255, 255);\n\tpadding: 0 12px;\n}"),
                       normalImage, pressedImage);
}
inline QString blueWide()
{
    return stretched("btnBlueNormal.png", "btnBluePress.png");
}
inline QString redWide()
{
    return stretched("btnRedNormal.png", "btnRedPress.png");
}

} // namespace ButtonStyles

#endif // BUTTONSTYLES_H
