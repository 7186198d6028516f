#ifndef LISTOPS_H
#define LISTOPS_H

// Row operation widgets of the list editor kit: each sits in the operation
// column of one table row, keeps the row's values unchanged for its lifetime
// and turns a click on its button into one signal carrying them. The button's
// slot is bound by object name (on_m_btnDelete_clicked / on_m_btnAdd_clicked),
// so the forms' button names must stay as they are. Pages create them without
// a parent; the table takes them over as cell widgets (see listeditorkit.h).

#include "halvex_records.h"

#include <QMetaType>
#include <QWidget>

#include <memory>

Q_DECLARE_METATYPE(SET_TYPE)
Q_DECLARE_METATYPE(SUPER_DEVICE_KEY_CONTENT_TYPE)

namespace Ui {
class QZoneManagerListOpIcon;
class QCommonNodeManagerListOps;
class QSuperNodeManagerListOps;
class QSuperNodeKeyManagerListOps;
class QSetManagerListOps;
class QStaticRuleManagerListOps;
class QSuperNodeKeyContentManagerListOps;
class QSetContentManangerListOps;
class QStaticRuleContentManagerListOps;
class QDisplayAddListOps;
}

class QZoneManagerListOpIcon : public QWidget
{
    Q_OBJECT
public:
    explicit QZoneManagerListOpIcon(uint id, QWidget *parent = nullptr);
    ~QZoneManagerListOpIcon() override;
signals:
    void deleteClicked(uint ID);
private slots:
    void on_m_btnDelete_clicked();
private:
    std::unique_ptr<Ui::QZoneManagerListOpIcon> m_ui;
    const uint m_id;
};

class QCommonNodeManagerListOps : public QWidget
{
    Q_OBJECT
public:
    explicit QCommonNodeManagerListOps(uint id, QWidget *parent = nullptr);
    ~QCommonNodeManagerListOps() override;
signals:
    void deleteNodeSig(uint ID);
private slots:
    void on_m_btnDelete_clicked();
private:
    std::unique_ptr<Ui::QCommonNodeManagerListOps> m_ui;
    const uint m_id;
};

class QSuperNodeManagerListOps : public QWidget
{
    Q_OBJECT
public:
    explicit QSuperNodeManagerListOps(uint id, QWidget *parent = nullptr);
    ~QSuperNodeManagerListOps() override;
signals:
    void deleteSuperNodeSig(uint ID);
private slots:
    void on_m_btnDelete_clicked();
private:
    std::unique_ptr<Ui::QSuperNodeManagerListOps> m_ui;
    const uint m_id;
};

// Carries the key number shown on the page (key index + 1).
class QSuperNodeKeyManagerListOps : public QWidget
{
    Q_OBJECT
public:
    explicit QSuperNodeKeyManagerListOps(int keyNumber, QWidget *parent = nullptr);
    ~QSuperNodeKeyManagerListOps() override;
signals:
    void deleteSig(int ID);
private slots:
    void on_m_btnDelete_clicked();
private:
    std::unique_ptr<Ui::QSuperNodeKeyManagerListOps> m_ui;
    const int m_keyNumber;
};

class QSetManagerListOps : public QWidget
{
    Q_OBJECT
public:
    explicit QSetManagerListOps(int id, QWidget *parent = nullptr);
    ~QSetManagerListOps() override;
signals:
    void deleteSet(int id);
private slots:
    void on_m_btnDelete_clicked();
private:
    std::unique_ptr<Ui::QSetManagerListOps> m_ui;
    const int m_id;
};

class QStaticRuleManagerListOps : public QWidget
{
    Q_OBJECT
public:
    explicit QStaticRuleManagerListOps(uint id, QWidget *parent = nullptr);
    ~QStaticRuleManagerListOps() override;
signals:
    void deleteSig(uint ID);
private slots:
    void on_m_btnDelete_clicked();
private:
    std::unique_ptr<Ui::QStaticRuleManagerListOps> m_ui;
    const uint m_id;
};

class QSuperNodeKeyContentManagerListOps : public QWidget
{
    Q_OBJECT
public:
    QSuperNodeKeyContentManagerListOps(uint id, SUPER_DEVICE_KEY_CONTENT_TYPE kind, QWidget *parent = nullptr);
    ~QSuperNodeKeyContentManagerListOps() override;
signals:
    void deleteSig(uint ID, SUPER_DEVICE_KEY_CONTENT_TYPE type);
private slots:
    void on_m_btnDelete_clicked();
private:
    std::unique_ptr<Ui::QSuperNodeKeyContentManagerListOps> m_ui;
    const uint m_id;
    const SUPER_DEVICE_KEY_CONTENT_TYPE m_kind;
};

class QSetContentManangerListOps : public QWidget
{
    Q_OBJECT
public:
    QSetContentManangerListOps(uint id, SET_TYPE kind, QWidget *parent = nullptr);
    ~QSetContentManangerListOps() override;
signals:
    void deleteSig(uint id, SET_TYPE type);
private slots:
    void on_m_btnDelete_clicked();
private:
    std::unique_ptr<Ui::QSetContentManangerListOps> m_ui;
    const uint m_id;
    const SET_TYPE m_kind;
};

class QStaticRuleContentManagerListOps : public QWidget
{
    Q_OBJECT
public:
    explicit QStaticRuleContentManagerListOps(uint id, QWidget *parent = nullptr);
    ~QStaticRuleContentManagerListOps() override;
signals:
    void deleteSig(uint id);
private slots:
    void on_m_btnDelete_clicked();
private:
    std::unique_ptr<Ui::QStaticRuleContentManagerListOps> m_ui;
    const uint m_id;
};

// The add button of a source-table row; the kind is a plain number so that
// pages with their own numbering (static rule members pass 0) can use it.
class QDisplayAddListOps : public QWidget
{
    Q_OBJECT
public:
    QDisplayAddListOps(uint id, uint kind, QWidget *parent = nullptr);
    ~QDisplayAddListOps() override;
signals:
    void addSig(uint id, uint type);
private slots:
    void on_m_btnAdd_clicked();
private:
    std::unique_ptr<Ui::QDisplayAddListOps> m_ui;
    const uint m_id;
    const uint m_kind;
};

#endif // LISTOPS_H
