/*
 * Implements ten small widgets on one pattern: the constructor stores the row's values and builds
 * the form, and the button's slot later emits those values in a single signal. Nothing here
 * touches the store or the table; that work belongs to whatever is connected to the signal. Nine
 * of the widgets report a delete and the last one an add. The stored values are const, so a row
 * that comes to stand for another record needs a new widget.
 */
#include "listops.h"

#include "ui_QZoneManagerListOpIcon.h"
#include "ui_QCommonNodeManagerListOps.h"
#include "ui_QSuperNodeManagerListOps.h"
#include "ui_QSuperNodeKeyManagerListOps.h"
#include "ui_QSetManagerListOps.h"
#include "ui_QStaticRuleManagerListOps.h"
#include "ui_QSuperNodeKeyContentManagerListOps.h"
#include "ui_QSetContentManangerListOps.h"
#include "ui_QStaticRuleContentManagerListOps.h"
#include "ui_QDisplayAddListOps.h"

QZoneManagerListOpIcon::QZoneManagerListOpIcon(uint id, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QZoneManagerListOpIcon)
    , m_id(id)
{
    // setupUi creates the button and then connects slots by object name, so no connect call
    // appears in these classes. Renaming the slot or the button would still compile, but clicks
    // would no longer arrive.
    m_ui->setupUi(this);
}

// The destructor is defined here rather than in the header because unique_ptr needs the complete
// Ui type to delete it, and the header only forward-declares that type. The same holds for each
// destructor below.
QZoneManagerListOpIcon::~QZoneManagerListOpIcon() = default;

void QZoneManagerListOpIcon::on_m_btnDelete_clicked()
{
    emit deleteClicked(m_id);
}

QCommonNodeManagerListOps::QCommonNodeManagerListOps(uint id, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QCommonNodeManagerListOps)
    , m_id(id)
{
    m_ui->setupUi(this);
}

QCommonNodeManagerListOps::~QCommonNodeManagerListOps() = default;

void QCommonNodeManagerListOps::on_m_btnDelete_clicked()
{
    emit deleteNodeSig(m_id);
}

QSuperNodeManagerListOps::QSuperNodeManagerListOps(uint id, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSuperNodeManagerListOps)
    , m_id(id)
{
    m_ui->setupUi(this);
}

QSuperNodeManagerListOps::~QSuperNodeManagerListOps() = default;

void QSuperNodeManagerListOps::on_m_btnDelete_clicked()
{
    emit deleteSuperNodeSig(m_id);
}

QSuperNodeKeyManagerListOps::QSuperNodeKeyManagerListOps(int keyNumber, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSuperNodeKeyManagerListOps)
    , m_keyNumber(keyNumber)
{
    m_ui->setupUi(this);
}

QSuperNodeKeyManagerListOps::~QSuperNodeKeyManagerListOps() = default;

void QSuperNodeKeyManagerListOps::on_m_btnDelete_clicked()
{
    // Emits the number given at construction, which is one above the key index; a receiver that
    // needs the index must subtract 1.
    emit deleteSig(m_keyNumber);
}

QSetManagerListOps::QSetManagerListOps(int id, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSetManagerListOps)
    , m_id(id)
{
    m_ui->setupUi(this);
}

QSetManagerListOps::~QSetManagerListOps() = default;

void QSetManagerListOps::on_m_btnDelete_clicked()
{
    emit deleteSet(m_id);
}

QStaticRuleManagerListOps::QStaticRuleManagerListOps(uint id, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QStaticRuleManagerListOps)
    , m_id(id)
{
    m_ui->setupUi(this);
}

QStaticRuleManagerListOps::~QStaticRuleManagerListOps() = default;

void QStaticRuleManagerListOps::on_m_btnDelete_clicked()
{
    emit deleteSig(m_id);
}

QSuperNodeKeyContentManagerListOps::QSuperNodeKeyContentManagerListOps(uint id, SUPER_DEVICE_KEY_CONTENT_TYPE kind, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSuperNodeKeyContentManagerListOps)
    , m_id(id)
    , m_kind(kind)
{
    m_ui->setupUi(this);
}

QSuperNodeKeyContentManagerListOps::~QSuperNodeKeyContentManagerListOps() = default;

void QSuperNodeKeyContentManagerListOps::on_m_btnDelete_clicked()
{
    // The kind travels with the identifier, so the receiver does not have to look the row up to
    // learn which sort of member was meant.
    emit deleteSig(m_id, m_kind);
}

QSetContentManangerListOps::QSetContentManangerListOps(uint id, SET_TYPE kind, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSetContentManangerListOps)
    , m_id(id)
    , m_kind(kind)
{
    m_ui->setupUi(this);
}

QSetContentManangerListOps::~QSetContentManangerListOps() = default;

void QSetContentManangerListOps::on_m_btnDelete_clicked()
{
    emit deleteSig(m_id, m_kind);
}

QStaticRuleContentManagerListOps::QStaticRuleContentManagerListOps(uint id, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QStaticRuleContentManagerListOps)
    , m_id(id)
{
    m_ui->setupUi(this);
}

QStaticRuleContentManagerListOps::~QStaticRuleContentManagerListOps() = default;

void QStaticRuleContentManagerListOps::on_m_btnDelete_clicked()
{
    emit deleteSig(m_id);
}

QDisplayAddListOps::QDisplayAddListOps(uint id, uint kind, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QDisplayAddListOps)
    , m_id(id)
    , m_kind(kind)
{
    m_ui->setupUi(this);
}

QDisplayAddListOps::~QDisplayAddListOps() = default;

void QDisplayAddListOps::on_m_btnAdd_clicked()
{
    // The kind goes out as the plain number it came in as; a page that works with an enum casts it
    // back in its own slot.
    emit addSig(m_id, m_kind);
}
