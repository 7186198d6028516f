#ifndef CAPACITYMETER_H
#define CAPACITYMETER_H

#include "capacitytexts.h"

#include <QString>
#include <QWidget>

// How full one frame is, shown while the user edits what goes into it: a
// line of text such as "规则 1,243 / 1,300 字符（矩阵上报的限制）" over a bar
// filled to the share used. Green while there is room, amber from 90 %, red
// once the content no longer fits. The tool tip says what the limit is and
// why there is one.
class CapacityMeter : public QWidget
{
    Q_OBJECT

public:
    enum class Level { Fits, Near, Over };

    explicit CapacityMeter(QWidget *parent = nullptr);

    // Amber from 90 % of limit, red above it. A limit of 0 or less shows as
    // fitting: there is nothing to measure against.
    static Level levelOf(int used, int limit);

    // text: the whole line shown; tip: the plain text of the tool tip. over
    // shows red whatever the figures say: a record can fit its bytes and
    // still not be sendable (a key with too many members).
    void setReading(int used, int limit, const QString &text, const QString &tip, bool over = false);
    void setReading(const CapacityTexts::Reading &reading);
    // Nothing to show (no super node or set chosen yet): the meter hides.
    void clear();

    int used() const { return m_used; }
    int limit() const { return m_limit; }
    Level level() const { return m_over ? Level::Over : levelOf(m_used, m_limit); }
    QString text() const { return m_text; }
    QString tip() const { return m_tip; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    int heightAt(int width) const;

    int m_used = 0;
    int m_limit = 0;
    bool m_over = false;
    QString m_text;
    QString m_tip;
};

// The pages' meters, each showing the reading of its part.
namespace CapacityTexts {

void showRules(CapacityMeter *meter, const Capacity::RuleFill &fill);
void showSuperNode(CapacityMeter *meter, const Capacity::SuperFill &fill, const QString &note = QString());
void showKey(CapacityMeter *meter, unsigned int key, int members, const QString &note = QString());
void showSet(CapacityMeter *meter, unsigned int set, const QVector<Capacity::SetShare> &shares,
             const QString &note = QString());

} // namespace CapacityTexts

#endif // CAPACITYMETER_H
