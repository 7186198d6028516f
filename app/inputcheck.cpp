/*
 * Keeps an invalid field's state on the widget itself, as two dynamic properties: a flag and the
 * style sheet it had before. Marking saves that sheet and appends a red border; unmarking puts it
 * back.
 */
#include "inputcheck.h"

#include "statusline.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {

const char *const MarkedProperty = "inputInvalid";
const char *const SavedSheetProperty = "inputSavedStyleSheet";

// The rule that frames the field and nothing inside it: a table refusing a
// member must not pass the frame on to the widgets in its cells.
QString selectorOf(const QWidget *field)
{
    if (qobject_cast<const QComboBox *>(field))
        return QStringLiteral("QComboBox");
    if (qobject_cast<const QLineEdit *>(field) || field->objectName().isEmpty())
        return QStringLiteral("QLineEdit");
    // A QTableWidget named m_table gives "QTableWidget#m_table".
    return QStringLiteral("%1#%2").arg(QLatin1String(field->metaObject()->className()), field->objectName());
}

// Only line edits clear themselves, and setText() does not emit textEdited; other fields stay
// marked until unmark() is called.
void connectUnmark(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        QObject::connect(line, &QLineEdit::textEdited, line, [line]() { inputcheck::unmark(line); },
                         Qt::UniqueConnection);
}

} // namespace

namespace inputcheck {

void mark(QWidget *field)
{
    // Marking twice would save the framed sheet as the original, and unmark() could then never
    // remove the frame.
    if (!field || isMarked(field))
        return;
    field->setProperty(SavedSheetProperty, field->styleSheet());
    field->setProperty(MarkedProperty, true);
    field->setStyleSheet(field->styleSheet()
                         + QStringLiteral("\n%1 { border: 2px solid rgb(200, 0, 0); }").arg(selectorOf(field)));
    connectUnmark(field);
}

void unmark(QWidget *field)
{
    if (!field || !isMarked(field))
        return;
    field->setProperty(MarkedProperty, false);
    field->setStyleSheet(field->property(SavedSheetProperty).toString());
}

bool isMarked(const QWidget *field)
{
    // A field never marked has no such property; the invalid QVariant reads as false.
    return field && field->property(MarkedProperty).toBool();
}

bool refuse(QWidget *field, const QString &why)
{
    // On an already marked field this changes nothing, but the new reason is still posted.
    mark(field);
    statusline::post(field, why, statusline::Kind::Error);
    return false;
}

} // namespace inputcheck
