/*
 * Turns the stored project into printed sheets: one HTML text, laid out by a QTextDocument and
 * printed to PDF. html() reads the node names once, then joins the parts chosen by the sheets
 * flags, in the order keys, routing, matrices. read() puts that text into a Content together with
 * the key panel pictures. From there document() and printPdf() need nothing but the Content, so
 * all reading of the store has to come before the layout.
 */
#include "projectreport.h"

#include "files/fileproblem.h"

#include "halvex.h"
#include "keypanelpainter.h"
#include "nodetexts.h"
#include "storedrecords.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

using StoredRecords::forEachStored;

namespace ProjectReport {

namespace {

// The key panel pictures: as wide as the tables below them on an A4 sheet,
// drawn at twice that for print.
const int kPanelWidth = 540;
const qreal kPanelScale = 2.0;

// Ties an img tag to its picture: keySheets() writes this name into the HTML, read() files the
// picture under it and document() registers it as a resource. If one of them used another text,
// the picture would not be found.
QString panelUrl(unsigned int super)
{
    return QStringLiteral("keypanel:%1").arg(super);
}

// Names from the project are plain text; without this a "<" or "&" in one would be taken for
// markup.
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// Names of everything a member can be, read once: a key sheet of a large
// project names tens of thousands of members.
struct Names {
    QHash<unsigned int, QString> nodes;
    QHash<unsigned int, QString> supers;

    // Loads both maps in full, so that looking up a member later costs no further store call.
    Names()
    {
        forEachStored(MatrixDbCommDevGetDeviceNum(), MatrixDbCommDevGetInfoMalloc, MatrixDbCommDevGetDeviceInfo,
                      MatrixDbCommDevGetInfoFree,
                      [this](const COMM_DEVICE_DB_INFO &node) { nodes.insert(node.id, *node.name); });
        forEachStored(MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc,
                      MatrixDbSuperDevGetDeviceInfo, MatrixDbSuperDevGetDeviceInfoFree,
                      [this](const SUPER_DEVICE_DB_INFO &super) { supers.insert(super.id, *super.name); });
    }

    // The bits of the identifier decide which map is asked. An identifier without an entry gives
    // an empty name, leaving just its eight digits and a blank. The result is already escaped and
    // must not go through esc() again.
    QString node(unsigned int id) const
    {
        const QString name = NodeTexts::isSuperNode(id) ? supers.value(id) : nodes.value(id);
        return esc(NodeTexts::nodeId(id) + QLatin1Char(' ') + name);
    }
};

// widths: per column, in percent of the page.
QString table(const QStringList &headings, const QVector<int> &widths, const QStringList &rows)
{
    // Headings are escaped here, but rows must be finished HTML as row() returns it.
    QString text = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"98%\"><tr>");
    for (int i = 0; i < headings.size(); ++i)
        text += QStringLiteral("<th bgcolor=\"#dde6f3\" align=\"left\" width=\"%1%\">%2</th>")
                    .arg(widths.value(i))
                    .arg(esc(headings.at(i)));
    return text + QStringLiteral("</tr>") + rows.join(QString()) + QStringLiteral("</table>");
}

// Cells go in as they are, since some hold <br> between their lines; the caller escapes any plain
// text.
QString row(const QStringList &cells)
{
    QString text = QStringLiteral("<tr>");
    for (const QString &cell : cells)
        text += QStringLiteral("<td valign=\"top\">%1</td>").arg(cell);
    return text + QStringLiteral("</tr>");
}

// A key's members as the download sends them: sets expanded to their nodes.
QString keyMembers(unsigned int super, unsigned int key, const Names &names)
{
    QStringList lines;
    QList<unsigned int> seen;
    forEachStored(MatrixDbSuperDevKeyContentGetNum(super, key), MatrixDbSuperDevKeyContentGetInfoMalloc,
                  [super, key](SUPER_DEVICE_KEY_CONTENT_INFO *info, int n) {
                      return MatrixDbSuperDevKeyContentGetInfo(super, key, info, n);
                  },
                  MatrixDbSuperDevKeyContentGetInfoFree, [&](const SUPER_DEVICE_KEY_CONTENT_INFO &member) {
                      QList<unsigned int> nodes;
                      // A set is replaced by the nodes it expands to, and a set without nodes adds
                      // no line. Every other member is listed under its own identifier, whatever
                      // its type.
                      if (memberKindOf(member.type) == MemberKind::Set)
                          CommunicationSetExpanseToNode(int(member.id), &nodes);
                      else
                          nodes << member.id;
                      for (unsigned int node : nodes) {
                          // A node reached twice keeps its first place: a key holding node A and
                          // then a set of A and B lists A, B.
                          if (seen.contains(node))
                              continue;
                          seen << node;
                          lines << names.node(node);
                      }
                  });
    return lines.join(QStringLiteral("<br>"));
}

QString keySheets(const Names &names)
{
    QString text;
    forEachStored(MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc, MatrixDbSuperDevGetDeviceInfo,
                  MatrixDbSuperDevGetDeviceInfoFree, [&](const SUPER_DEVICE_DB_INFO &super) {
                      const QString kind = super.type == SUPER_DEVICE_TYPE_WIRELESS
                          ? QCoreApplication::translate("ProjectReport", "无线")
                          : QCoreApplication::translate("ProjectReport", "有线");
                      // html() looks for this exact style attribute to take the page break off the
                      // first sheet, so its spelling must stay the same in all the headings, in
                      // their translations and there. Clearing SuperNodeBits leaves the number the
                      // crew knows: 0xFFFFFE05 is shown as 5.
                      text += QCoreApplication::translate(
                                  "ProjectReport",
                                  "<h2 style=\"page-break-before: always\">键表：超级节点 %1 %2（%3）</h2>")
                                  .arg(super.id & ~NodeTexts::SuperNodeBits)
                                  .arg(esc(*super.name), kind);
                      // The width given here sets the size on the page; the picture itself has
                      // twice as many pixels across, which keeps it sharp in print.
                      text += QStringLiteral("<p><img src=\"%1\" width=\"%2\"></p>")
                                  .arg(panelUrl(super.id))
                                  .arg(kPanelWidth);
                      QStringList rows;
                      forEachStored(MatrixDbSuperDevKeyGetKeyNum(super.id), MatrixDbSuperDevKeyGetKeyInfoMalloc,
                                    [&super](SUPER_DEVICE_KEY_INFO *info, int n) {
                                        return MatrixDbSuperDevKeyGetKeyInfo(super.id, info, n);
                                    },
                                    MatrixDbSuperDevKeyGetKeyInfoFree, [&](const SUPER_DEVICE_KEY_INFO &key) {
                                        // Key ids count from 0 in the store. Adding 1 gives the
                                        // same number that KeyPanelPainter draws on the key above
                                        // the table.
                                        rows << row({QString::number(key.id + 1), esc(*key.name),
                                                     keyMembers(super.id, key.id, names)});
                                    });
                      text += rows.isEmpty() ? QCoreApplication::translate("ProjectReport", "<p>没有按键</p>")
                                             : table({ QCoreApplication::translate("ProjectReport", "按键"),
                                                       QCoreApplication::translate("ProjectReport", "名字"),
                                                       QCoreApplication::translate("ProjectReport", "成员") },
                                                     { 8, 22, 70 }, rows);
                  });
    return text;
}

// Serves both sides of a rule; count and fill are the store's functions for either its sources or
// its destinations. A side without entries gives an empty cell.
QString ruleSide(unsigned int rule, int (*count)(unsigned int), int (*fill)(unsigned int, unsigned int *, int),
                 const Names &names)
{
    QStringList lines;
    const int n = count(rule);
    if (n <= 0)
        return QString();
    QVector<unsigned int> ids(n);
    const int filled = fill(rule, ids.data(), n);
    // Both limits matter: fill may report fewer than n, and a report above n must not lead past
    // the end of ids.
    for (int i = 0; i < filled && i < n; ++i)
        lines << names.node(ids.at(i));
    return lines.join(QStringLiteral("<br>"));
}

QString routingTable(const Names &names)
{
    QStringList rows;
    const int n = MatrixDbStaticRuleListGetNum();
    if (n > 0) {
        QVector<unsigned int> rules(n);
        const int filled = MatrixDbStaticRuleListGetInfo(rules.data(), n);
        for (int i = 0; i < filled && i < n; ++i) {
            // The first column is the rule's place in the list, counted from 1, not its identifier
            // in the store.
            rows << row({QString::number(i + 1),
                         ruleSide(rules.at(i), MatrixDbStaticRuleGetSrcNum, MatrixDbStaticRuleGetSrcInfo, names),
                         ruleSide(rules.at(i), MatrixDbStaticRuleGetDstNum, MatrixDbStaticRuleGetDstInfo, names)});
        }
    }
    // The heading is printed even without rules, so that a chosen sheet is never silently left
    // out.
    return QCoreApplication::translate("ProjectReport",
                                       "<h2 style=\"page-break-before: always\">路由表（静态规则）</h2>")
        + (rows.isEmpty() ? QCoreApplication::translate("ProjectReport", "<p>没有静态规则</p>")
                          : table({ QCoreApplication::translate("ProjectReport", "规则"),
                                    QCoreApplication::translate("ProjectReport", "源"),
                                    QCoreApplication::translate("ProjectReport", "目标") },
                                  { 8, 46, 46 }, rows));
}

QString matrixList(const MatrixStates &states)
{
    QStringList rows;
    forEachStored(
        MatrixDbMatrixGetNum(), MatrixDbMatrixGetInfoMalloc, MatrixDbMatrixGetInfo, MatrixDbMatrixGetInfoFree,
        [&](const MATRIX_DB_INFO &matrix) {
            // States are looked up by the unescaped serial, as the caller's hash holds it, and the
            // state text is escaped only after that.
            rows << row({ QString::number(matrix.id), esc(*matrix.name), esc(*matrix.serial),
                          NodeTexts::address(matrix.ip),
                          esc(states.value(*matrix.serial, QCoreApplication::translate("ProjectReport", "未检测"))) });
        });
    return QCoreApplication::translate("ProjectReport", "<h2 style=\"page-break-before: always\">矩阵列表</h2>")
        + (rows.isEmpty() ? QCoreApplication::translate("ProjectReport", "<p>没有矩阵</p>")
                          : table({ QCoreApplication::translate("ProjectReport", "编号"),
                                    QCoreApplication::translate("ProjectReport", "名字"),
                                    QCoreApplication::translate("ProjectReport", "序列号"),
                                    QCoreApplication::translate("ProjectReport", "地址"),
                                    QCoreApplication::translate("ProjectReport", "状态") },
                                  { 8, 24, 20, 18, 30 }, rows));
}

} // namespace

// KeyPanelPainter::image() spells out the same family for the panel pictures, so a change here
// needs one there to keep both alike.
QString fontFamily()
{
    return QStringLiteral("HarmonyOS Sans SC");
}

// Each part begins its headings with a page break, and only the first break in the text is
// removed. With three super nodes and the routing table chosen, the first super node shares the
// title's page, and the other two and the table each start a new one.
QString html(const QString &projectName, int sheets, const MatrixStates &states)
{
    const Names names;
    // Both values go in through a single arg() call, so a project name that contains "%2" is not
    // mistaken for the place of the date.
    QString text
        = QCoreApplication::translate("ProjectReport", "<html><body><h1>%1</h1><p>打印时间 %2</p>")
              .arg(esc(projectName), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    if (sheets & KeySheets)
        text += keySheets(names);
    if (sheets & RoutingTable)
        text += routingTable(names);
    if (sheets & MatrixList)
        text += matrixList(states);
    // The first sheet follows the title on the first page.
    text.replace(text.indexOf(QLatin1String(" style=\"page-break-before: always\"")),
                 int(qstrlen(" style=\"page-break-before: always\"")), QString());
    return text + QStringLiteral("</body></html>");
}

Content read(const QString &projectName, int sheets, const MatrixStates &states)
{
    Content content;
    content.projectName = projectName;
    // Only the key sheets contain img tags, so the other sheets need no pictures drawn.
    if (sheets & KeySheets) {
        // The pictures the key sheets name, as the super node page draws them.
        forEachStored(MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc,
                      MatrixDbSuperDevGetDeviceInfo, MatrixDbSuperDevGetDeviceInfoFree,
                      [&](const SUPER_DEVICE_DB_INFO &super) {
                          QImage picture = KeyPanelPainter::image(KeyPanelPainter::read(super.id), kPanelWidth,
                                                                  kPanelScale);
                          picture.setDevicePixelRatio(1.0); // the img tag's width gives its size on the page
                          content.pictures.insert(panelUrl(super.id), picture);
                      });
    }
    content.html = html(projectName, sheets, states);
    return content;
}

QTextDocument *document(const Content &content)
{
    auto *doc = new QTextDocument;
    QFont font(fontFamily());
    font.setPointSizeF(10);
    doc->setDefaultFont(font);
    // The pictures are registered before the HTML is set, so that the names in its img tags can be
    // resolved when the text is laid out.
    for (auto it = content.pictures.cbegin(); it != content.pictures.cend(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    doc->setHtml(content.html);
    return doc;
}

QTextDocument *document(const QString &projectName, int sheets, const MatrixStates &states)
{
    // Reads and lays out in one go, so this form belongs on the store's thread.
    return document(read(projectName, sheets, states));
}

void setUpPage(QPagedPaintDevice *device)
{
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

bool printPdf(const Content &content, const QString &path, QString *error, const std::function<bool()> &cancelled)
{
    // Written aside and put in place whole: a failed or cancelled PDF leaves
    // no half file, and an existing one stays as it was.
    QSaveFile file(path);
    // error may be null throughout; the result alone then tells success from failure.
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QCoreApplication::translate("ProjectReport", "无法写入 %1：%2")
                         .arg(path, halvex::files::fileProblem(path, file, true));
        return false;
    }
    {
        // The writer keeps a pointer to file, so this block ends its life before the file is
        // committed or given up.
        QPdfWriter writer(&file);
        // Set before printing, because print() breaks the text into pages by the writer's page
        // layout.
        setUpPage(&writer);
        writer.setTitle(content.projectName);
        writer.setCreator(QStringLiteral("Corvane"));
        // document() hands over ownership; the document is deleted when the block ends.
        const QScopedPointer<QTextDocument> doc(document(content));
        doc->print(&writer);
    }
    // Asked once, after the whole document is printed, so a cancel during the layout takes effect
    // only here. The first test is needed because calling an empty std::function throws. The
    // cleared error lets the caller tell a cancel from a failed write.
    if (cancelled && cancelled()) {
        file.cancelWriting();
        if (error)
            error->clear();
        return false;
    }
    // A write error during printing, such as a full disk, also surfaces here: QSaveFile remembers
    // it and commit() then fails, leaving the earlier file in place.
    if (!file.commit()) {
        if (error)
            *error = QCoreApplication::translate("ProjectReport", "无法写入 %1：%2")
                         .arg(path, halvex::files::fileProblem(path, file, true));
        return false;
    }
    return true;
}

bool writePdf(const QString &path, const QString &projectName, int sheets, const MatrixStates &states, QString *error)
{
    // Passes no cancel function, and both reads the store and prints on the calling thread; a
    // caller that prints on a worker calls read() and printPdf() separately.
    return printPdf(read(projectName, sheets, states), path, error);
}

} // namespace ProjectReport
