// The exported functions of the project store: thin wrappers around the store
// objects and the store's own operations, for callers outside the library.
// Nothing inside the library calls these.

#include "commdevicelistdb.h"
#include "datadir.h"
#include "matrixlistdb.h"
#include "matrixsystemlistdb.h"
#include "namecheck.h"
#include "placesdb.h"
#include "projectstore.h"
#include "recordarrays.h"
#include "rowsdb.h"
#include "setdb.h"
#include "staticruledb.h"
#include "stores.h"
#include "superdevicedb.h"

#include "halvex_files.h"
#include "halvex_store.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

using namespace halvex::store;

// ---- Data directory, project list and project ---------------------------------------

QString MatrixDbDataDirectory()
{
    // Stored paths use Qt's forward slash, so this turns them into the platform's own form for
    // display or for other programs. Asking is enough to settle the directory: the first call of
    // dataDirectory() in a process makes the choice that later calls keep.
    return QDir::toNativeSeparators(dataDirectory());
}

// The result is 0 whatever happened, so it says nothing about the list itself. A list without a
// store object shows in the MatrixDbSystem calls, which then answer StoreOpenFailed.
int MatrixDbInitial()
{
    openProjectList();
    return 0;
}

// Opens the project with this id, and the matrix, node, set and rule calls below work on the
// project that is open. As with MatrixDbInitial, the 0 is fixed and carries no outcome.
int MatrixDbReload(unsigned int id)
{
    openProject(id);
    return 0;
}

int MatrixDbSystemAdd(unsigned int id, QString name)
{
    // The pointer is fetched from stores() in each call and not kept, so no wrapper holds a store
    // object across a MatrixDbReload. A null pointer means there is no store to ask and becomes
    // StoreOpenFailed.
    QMatrixSystemListDB *store = stores().systemList;
    // The store inserts the row and builds the project's database file in one transaction.
    // StoreSecondFailed means the file could not be completed; the row is then not kept, and a
    // file that was not there before is removed.
    return store ? store->add(id, name) : StoreOpenFailed;
}

int MatrixDbSystemCheck(unsigned int id)
{
    QMatrixSystemListDB *store = stores().systemList;
    // The project need not be the open one: its file is examined over a read-only connection of
    // its own. A missing file gives StoreOpenFailed, the same code as a null store, while a
    // damaged file or one lacking a fixed table gives StoreStatementFailed.
    return store ? store->check(id) : StoreOpenFailed;
}

int MatrixDbSystemDelete(unsigned int id)
{
    QMatrixSystemListDB *store = stores().systemList;
    // The row goes first, then the file, its journal and the project's event log.
    // StoreSecondFailed therefore means the project has already left the list although its file or
    // its history could not be removed.
    return store ? store->remove(id) : StoreOpenFailed;
}

int MatrixDbSystemChangeName(unsigned int id, QString name)
{
    QMatrixSystemListDB *store = stores().systemList;
    return store ? store->changeName(id, name) : StoreOpenFailed;
}

// The text sits in the shared Stores object, so there is one for the process and not one for each
// store.
QString MatrixDbGetLastError()
{
    return stores().lastFailure;
}

QString MatrixDbNameProblem(QString name, int keyName)
{
    // Any non-zero keyName selects the rule for key names; 0 selects the plain rule.
    return nameProblem(name, keyName ? NameRule::KeyName : NameRule::Plain);
}

QString MatrixDbSystemGetName(unsigned int id)
{
    QMatrixSystemListDB *store = stores().systemList;
    // An empty string covers several cases that the caller cannot tell apart: no store, a failed
    // lookup, no row with this id, or a row whose name is empty.
    return store ? store->name(id) : QString();
}

// A negative value is a failure and not a size, so test the result before using it as num for the
// allocation and the fill.
int MatrixDbSystemGetNum()
{
    QMatrixSystemListDB *store = stores().systemList;
    return store ? store->count() : StoreOpenFailed;
}

int MatrixDbSystemGetInfo(MATRIX_SYSTEM_INFO *info, int num)
{
    QMatrixSystemListDB *store = stores().systemList;
    // At most num records are written. A null info or a num of 0 or less writes nothing and gives
    // 0, which is not an error.
    return store ? store->fill(info, num) : StoreOpenFailed;
}

MATRIX_SYSTEM_INFO *MatrixDbSystemGetInfoMalloc(int num)
{
    // The template argument names the string member of the record. The allocating and the
    // releasing function of a type must list the same string members, so a string added to the
    // record has to be added in both.
    return allocateRecords<MATRIX_SYSTEM_INFO, &MATRIX_SYSTEM_INFO::name>(num);
}

int MatrixDbSystemGetInfoFree(MATRIX_SYSTEM_INFO *info, int num)
{
    // The count is needed because the records carry strings, which a plain free of the block would
    // not release.
    releaseRecords<MATRIX_SYSTEM_INFO, &MATRIX_SYSTEM_INFO::name>(info, num);
    return 0;
}

// ---- Matrices ----------------------------------------------------------------

int MatrixDbMatrixAdd(unsigned int id, QString name, QString serial, unsigned int ip)
{
    QMatrixListDB *store = stores().matrixList;
    return store ? store->add(id, name, serial, ip) : StoreOpenFailed;
}

int MatrixDbMatrixDelete(unsigned int id)
{
    QMatrixListDB *store = stores().matrixList;
    return store ? store->remove(id) : StoreOpenFailed;
}

int MatrixDbMatrixReplace(unsigned int id, QString name, QString serial, unsigned int ip)
{
    QMatrixListDB *store = stores().matrixList;
    // The delete and the insert run in one transaction, so a failed call leaves the earlier
    // registration in place.
    return store ? store->replace(id, name, serial, ip) : StoreOpenFailed;
}

int MatrixDbMatrixChangeIp(unsigned int id, unsigned int ip)
{
    QMatrixListDB *store = stores().matrixList;
    return store ? store->changeIp(id, ip) : StoreOpenFailed;
}

int MatrixDbMatrixGetID(QString serial)
{
    QMatrixListDB *store = stores().matrixList;
    // 0 means that no matrix has this serial, and a negative value means that the lookup failed.
    // The two need separate tests before the result is used as an id.
    return store ? store->idOfSerial(serial) : StoreOpenFailed;
}

unsigned int MatrixDbMatrixGetIp(unsigned int id)
{
    QMatrixListDB *store = stores().matrixList;
    // The return type is unsigned, so failure is the all-ones value, the same bits as -1. An id
    // without a row gives 0 instead.
    return store ? store->ip(id) : 0xFFFFFFFFu;
}

QString MatrixDbMatrixGetName(unsigned int id)
{
    QMatrixListDB *store = stores().matrixList;
    return store ? store->name(id) : QString();
}

QString MatrixDbMatrixGetSerial(unsigned int id)
{
    QMatrixListDB *store = stores().matrixList;
    return store ? store->serial(id) : QString();
}

int MatrixDbMatrixGetNum()
{
    QMatrixListDB *store = stores().matrixList;
    return store ? store->count() : StoreOpenFailed;
}

int MatrixDbMatrixGetInfo(MATRIX_DB_INFO *info, int num)
{
    QMatrixListDB *store = stores().matrixList;
    return store ? store->fill(info, num) : StoreOpenFailed;
}

MATRIX_DB_INFO *MatrixDbMatrixGetInfoMalloc(int num)
{
    // This record has two string members, and both are listed here and again in
    // MatrixDbMatrixGetInfoFree.
    return allocateRecords<MATRIX_DB_INFO, &MATRIX_DB_INFO::name, &MATRIX_DB_INFO::serial>(num);
}

int MatrixDbMatrixGetInfoFree(MATRIX_DB_INFO *info, int num)
{
    releaseRecords<MATRIX_DB_INFO, &MATRIX_DB_INFO::name, &MATRIX_DB_INFO::serial>(info, num);
    return 0;
}

// ---- Common nodes ------------------------------------------------------------

int MatrixDbCommDevAdd(unsigned int id, QString name)
{
    QCommDeviceListDB *store = stores().commDeviceList;
    // The common nodes follow the pattern of the matrices: the store object does the work and its
    // result is passed on as it is, with StoreOpenFailed standing in when there is no object.
    return store ? store->add(id, name) : StoreOpenFailed;
}

int MatrixDbCommDevDelete(unsigned int id)
{
    QCommDeviceListDB *store = stores().commDeviceList;
    return store ? store->remove(id) : StoreOpenFailed;
}

int MatrixDbCommDevChangeName(unsigned int id, QString name)
{
    QCommDeviceListDB *store = stores().commDeviceList;
    return store ? store->changeName(id, name) : StoreOpenFailed;
}

QString MatrixDbCommDevGetNameByID(unsigned int id)
{
    QCommDeviceListDB *store = stores().commDeviceList;
    return store ? store->name(id) : QString();
}

int MatrixDbCommDevGetDeviceNum()
{
    QCommDeviceListDB *store = stores().commDeviceList;
    return store ? store->count() : StoreOpenFailed;
}

int MatrixDbCommDevGetDeviceInfo(COMM_DEVICE_DB_INFO *info, int num)
{
    QCommDeviceListDB *store = stores().commDeviceList;
    return store ? store->fill(info, num) : StoreOpenFailed;
}

COMM_DEVICE_DB_INFO *MatrixDbCommDevGetInfoMalloc(int num)
{
    // An array from here belongs to the caller and goes back through MatrixDbCommDevGetInfoFree,
    // which knows about the name in each record.
    return allocateRecords<COMM_DEVICE_DB_INFO, &COMM_DEVICE_DB_INFO::name>(num);
}

int MatrixDbCommDevGetInfoFree(COMM_DEVICE_DB_INFO *info, int num)
{
    releaseRecords<COMM_DEVICE_DB_INFO, &COMM_DEVICE_DB_INFO::name>(info, num);
    return 0;
}

// ---- Zones -------------------------------------------------------------------

int MatrixDbProxyAdd(int id, QString name)
{
    // Zones are reached through the store's own functions and not through a store object, so there
    // is no null test here and the result is passed on unchanged. Their ids are signed, unlike
    // those of nodes and sets.
    return addZone(id, name);
}

int MatrixDbProxyDelete(int id)
{
    return deleteZone(id);
}

int MatrixDbProxyChangeName(int id, QString name)
{
    return renameZone(id, name);
}

QString MatrixDbProxyGetName(int id)
{
    return zoneName(id);
}

int MatrixDbProxyGetNum()
{
    return zoneCount();
}

int MatrixDbProxyGetInfo(PROXY_DB_INFO *info, int num)
{
    // The records are expected to come from MatrixDbProxyGetInfoMalloc, so that their names are
    // ready to be assigned to.
    return fillZones(info, num);
}

PROXY_DB_INFO *MatrixDbProxyGetInfoMalloc(int num)
{
    return allocateRecords<PROXY_DB_INFO, &PROXY_DB_INFO::name>(num);
}

int MatrixDbProxyGetInfoFree(PROXY_DB_INFO *info, int num)
{
    releaseRecords<PROXY_DB_INFO, &PROXY_DB_INFO::name>(info, num);
    return 0;
}

// ---- Super nodes -------------------------------------------------------------

int MatrixDbSuperDevAdd(unsigned int id, QString name, SUPER_DEVICE_TYPE type)
{
    // Adding and deleting a super node go through the store's operations, while names, types and
    // counts go straight to the store object. The type is stored as a plain integer and its range
    // is not tested here.
    return addSuperNode(id, name, static_cast<int>(type));
}

int MatrixDbSuperDevDelete(unsigned int id)
{
    return deleteSuperNode(id);
}

QString MatrixDbSuperDevGetNameByID(unsigned int id)
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    return store ? store->name(id) : QString();
}

unsigned int MatrixDbSuperDevGetTypeByID(unsigned int id)
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    // Without a store the answer is 0, because StoreOpenFailed would turn into 4294967295 in an
    // unsigned result and look like a type.
    return store ? store->type(id) : 0;
}

int MatrixDbSuperDevChangeName(unsigned int id, QString name)
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    return store ? store->changeName(id, name) : StoreOpenFailed;
}

int MatrixDbSuperDevGetDeviceNum()
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    return store ? store->count() : StoreOpenFailed;
}

int MatrixDbSuperDevGetDeviceInfo(SUPER_DEVICE_DB_INFO *info, int num)
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    return store ? store->fill(info, num) : StoreOpenFailed;
}

SUPER_DEVICE_DB_INFO *MatrixDbSuperDevGetDeviceInfoMalloc(int num)
{
    return allocateRecords<SUPER_DEVICE_DB_INFO, &SUPER_DEVICE_DB_INFO::name>(num);
}

int MatrixDbSuperDevGetDeviceInfoFree(SUPER_DEVICE_DB_INFO *info, int num)
{
    releaseRecords<SUPER_DEVICE_DB_INFO, &SUPER_DEVICE_DB_INFO::name>(info, num);
    return 0;
}

// ---- Keys -------------------------------------------------------------------------

int MatrixDbSuperDevKeyAdd(unsigned int super, unsigned int key, QString name)
{
    // A key is addressed by its super node and its own number together, so both are passed in each
    // of the key calls.
    return addKey(super, key, name);
}

int MatrixDbSuperDevKeyDelete(unsigned int super, unsigned int key)
{
    return deleteKey(super, key);
}

QString MatrixDbSuperDevKeyGetName(unsigned int super, unsigned int key)
{
    QSuperDeviceKeyDB *store = stores().superDeviceKey;
    return store ? store->name(super, key) : QString();
}

int MatrixDbSuperDevKeyChangeName(unsigned int super, unsigned int key, QString name)
{
    QSuperDeviceKeyDB *store = stores().superDeviceKey;
    return store ? store->changeName(super, key, name) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyGetKeyNum(unsigned int super)
{
    QSuperDeviceKeyDB *store = stores().superDeviceKey;
    // Counts the keys of this one super node, which is the num to use when its keys are then read.
    return store ? store->count(super) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyGetKeyInfo(unsigned int super, SUPER_DEVICE_KEY_INFO *info, int num)
{
    QSuperDeviceKeyDB *store = stores().superDeviceKey;
    return store ? store->fill(super, info, num) : StoreOpenFailed;
}

SUPER_DEVICE_KEY_INFO *MatrixDbSuperDevKeyGetKeyInfoMalloc(int num)
{
    return allocateRecords<SUPER_DEVICE_KEY_INFO, &SUPER_DEVICE_KEY_INFO::name>(num);
}

int MatrixDbSuperDevKeyGetKeyInfoFree(SUPER_DEVICE_KEY_INFO *info, int num)
{
    releaseRecords<SUPER_DEVICE_KEY_INFO, &SUPER_DEVICE_KEY_INFO::name>(info, num);
    return 0;
}

// ---- Key members ------------------------------------------------------------------

int MatrixDbSuperDevKeyContentAdd(unsigned int super, unsigned int key, unsigned int member,
                                  SUPER_DEVICE_KEY_CONTENT_TYPE type)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    // The row is identified by super node, key and member; the type is only data of that row,
    // which is why the delete below does not ask for it.
    return store ? store->add(super, key, member, static_cast<int>(type)) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyContentDelete(unsigned int super, unsigned int key, unsigned int member)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    return store ? store->remove(super, key, member) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyContentGetType(unsigned int super, unsigned int key, unsigned int member)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    // Without a store this gives 0 and not StoreOpenFailed, so a test for a negative result does
    // not notice a missing store.
    return store ? store->type(super, key, member) : 0;
}

int MatrixDbSuperDevKeyContentGetNum(unsigned int super, unsigned int key)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    return store ? store->count(super, key) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyContentGetInfo(unsigned int super, unsigned int key, SUPER_DEVICE_KEY_CONTENT_INFO *info,
                                      int num)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    return store ? store->fill(super, key, info, num) : StoreOpenFailed;
}

SUPER_DEVICE_KEY_CONTENT_INFO *MatrixDbSuperDevKeyContentGetInfoMalloc(int num)
{
    return allocateRecords<SUPER_DEVICE_KEY_CONTENT_INFO>(num);
}

int MatrixDbSuperDevKeyContentGetInfoFree(SUPER_DEVICE_KEY_CONTENT_INFO *info, int)
{
    // These records list no string members, so there is nothing to release one by one. The
    // caller's count is ignored and 0 is passed.
    releaseRecords<SUPER_DEVICE_KEY_CONTENT_INFO>(info, 0);
    return 0;
}

// ---- Sets --------------------------------------------------------------------

int MatrixDbSetAdd(unsigned int id, QString name)
{
    // Adding and deleting a set use the store's operations; renaming and reading use the list
    // object directly.
    return addSet(id, name);
}

int MatrixDbSetDelete(unsigned int id)
{
    return deleteSet(id);
}

QString MatrixDbSetGetName(unsigned int id)
{
    QSetListDb *store = stores().setList;
    return store ? store->name(id) : QString();
}

int MatrixDbSetChangeName(unsigned int id, QString name)
{
    QSetListDb *store = stores().setList;
    return store ? store->changeName(id, name) : StoreOpenFailed;
}

int MatrixDbSetGetNum()
{
    QSetListDb *store = stores().setList;
    return store ? store->count() : StoreOpenFailed;
}

int MatrixDbSetGetInfo(SET_LIST_INFO *info, int num)
{
    QSetListDb *store = stores().setList;
    return store ? store->fill(info, num) : StoreOpenFailed;
}

SET_LIST_INFO *MatrixDbSetGetInfoMalloc(int num)
{
    return allocateRecords<SET_LIST_INFO, &SET_LIST_INFO::name>(num);
}

int MatrixDbSetGetInfoFree(SET_LIST_INFO *info, int num)
{
    releaseRecords<SET_LIST_INFO, &SET_LIST_INFO::name>(info, num);
    return 0;
}

int MatrixDbSetContentAdd(unsigned int set, unsigned int member, SET_TYPE type)
{
    QSetDB *store = stores().set;
    // Sets have two store objects: setList holds their names, and this one holds their members,
    // each with a type.
    return store ? store->add(set, member, static_cast<int>(type)) : StoreOpenFailed;
}

int MatrixDbSetContentDelete(unsigned int set, unsigned int member)
{
    QSetDB *store = stores().set;
    return store ? store->remove(set, member) : StoreOpenFailed;
}

int MatrixDbSetContentGetType(unsigned int set, unsigned int member)
{
    QSetDB *store = stores().set;
    // As with key members, 0 is the answer when there is no store.
    return store ? store->type(set, member) : 0;
}

int MatrixDbSetContentGetNum(unsigned int set)
{
    QSetDB *store = stores().set;
    return store ? store->count(set) : StoreOpenFailed;
}

int MatrixDbSetContentGetInfo(unsigned int set, SET_INFO *info, int num)
{
    QSetDB *store = stores().set;
    return store ? store->fill(set, info, num) : StoreOpenFailed;
}

SET_INFO *MatrixDbSetContentGetInfoMalloc(int num)
{
    return allocateRecords<SET_INFO>(num);
}

int MatrixDbSetContentGetInfoFree(SET_INFO *info, int)
{
    releaseRecords<SET_INFO>(info, 0);
    return 0;
}

// ---- Static rules ------------------------------------------------------------

int MatrixDbStaticRuleListAdd(unsigned int rule)
{
    return addStaticRule(rule);
}

int MatrixDbStaticRuleListDelete(unsigned int rule)
{
    return deleteStaticRule(rule);
}

int MatrixDbStaticRuleListGetNum()
{
    QStaticRuleListDB *store = stores().staticRuleList;
    return store ? store->count() : StoreOpenFailed;
}

int MatrixDbStaticRuleListGetInfo(unsigned int *ids, int num)
{
    QStaticRuleListDB *store = stores().staticRuleList;
    // Rules have no name, so the result is a bare array of ids and not of records.
    return store ? store->fill(ids, num) : StoreOpenFailed;
}

unsigned int *MatrixDbStaticRuleListMalloc(int num)
{
    return allocateIds(num);
}

int MatrixDbStaticRuleListFree(unsigned int *ids)
{
    // The array is plain memory without strings, so free is enough and no count is needed. A null
    // pointer is allowed.
    std::free(ids);
    return 0;
}

namespace {

// One store object keeps both ends of the rules, and side picks which end is meant. The four
// helpers here serve the eight exported functions below, so the null test is written once for each
// operation.
int memberAdd(QStaticRule::Side side, unsigned int rule, unsigned int node)
{
    QStaticRule *store = stores().staticRule;
    return store ? store->add(side, rule, node) : StoreOpenFailed;
}

int memberDelete(QStaticRule::Side side, unsigned int rule, unsigned int node)
{
    QStaticRule *store = stores().staticRule;
    return store ? store->remove(side, rule, node) : StoreOpenFailed;
}

int memberCount(QStaticRule::Side side, unsigned int rule)
{
    QStaticRule *store = stores().staticRule;
    return store ? store->count(side, rule) : StoreOpenFailed;
}

int memberFill(QStaticRule::Side side, unsigned int rule, unsigned int *ids, int num)
{
    QStaticRule *store = stores().staticRule;
    return store ? store->fill(side, rule, ids, num) : StoreOpenFailed;
}

} // namespace

int MatrixDbStaticRuleAddSrc(unsigned int rule, unsigned int node)
{
    return memberAdd(QStaticRule::Sources, rule, node);
}

int MatrixDbStaticRuleDeleteSrc(unsigned int rule, unsigned int node)
{
    return memberDelete(QStaticRule::Sources, rule, node);
}

int MatrixDbStaticRuleGetSrcNum(unsigned int rule)
{
    return memberCount(QStaticRule::Sources, rule);
}

int MatrixDbStaticRuleGetSrcInfo(unsigned int rule, unsigned int *ids, int num)
{
    return memberFill(QStaticRule::Sources, rule, ids, num);
}

int MatrixDbStaticRuleAddDst(unsigned int rule, unsigned int node)
{
    return memberAdd(QStaticRule::Destinations, rule, node);
}

int MatrixDbStaticRuleDeleteDst(unsigned int rule, unsigned int node)
{
    return memberDelete(QStaticRule::Destinations, rule, node);
}

int MatrixDbStaticRuleGetDstNum(unsigned int rule)
{
    return memberCount(QStaticRule::Destinations, rule);
}

int MatrixDbStaticRuleGetDstInfo(unsigned int rule, unsigned int *ids, int num)
{
    return memberFill(QStaticRule::Destinations, rule, ids, num);
}

unsigned int *MatrixDbStaticRuleMalloc(int num)
{
    // The array may take the sources or the destinations of a rule, since both are plain ids.
    return allocateIds(num);
}

int MatrixDbStaticRuleFree(unsigned int *ids)
{
    std::free(ids);
    return 0;
}

// ---- Where members are named -------------------------------------------------

MATRIX_DB_PLACE_INFO *MatrixDbPlacesOf(unsigned int kind, const unsigned int *ids, int n, int *count)
{
    // Without count the caller could not learn the length of the result, so nothing is looked up.
    // Setting it to 0 first makes each early null return read as "no places"; only a failed
    // allocation changes it to -1.
    if (!count)
        return nullptr;
    *count = 0;
    if (!ids || n <= 0)
        return nullptr;
    // A set drops repeated ids: 5, 5, 9 with n = 3 becomes a search for 5 and 9. The reserved size
    // n is thus an upper bound.
    QSet<unsigned int> wanted;
    wanted.reserve(n);
    for (int i = 0; i < n; ++i)
        wanted.insert(ids[i]);
    const std::vector<MATRIX_DB_PLACE_INFO> places = placesNaming(kind, wanted);
    // This must come before the allocation, because malloc of 0 bytes may return null and an empty
    // result would then be reported as -1.
    if (places.empty())
        return nullptr;
    // The memory comes from malloc because MatrixDbPlacesFree gives it back with free. No
    // constructors run, so the copy below is only valid while the record is plain data; a QString
    // member would be assigned onto raw memory.
    auto *out = static_cast<MATRIX_DB_PLACE_INFO *>(std::malloc(places.size() * sizeof(MATRIX_DB_PLACE_INFO)));
    if (!out) {
        *count = -1;
        return nullptr;
    }
    std::copy(places.begin(), places.end(), out);
    *count = int(places.size());
    // The caller owns the array from here on and hands it to MatrixDbPlacesFree.
    return out;
}

int MatrixDbPlacesFree(MATRIX_DB_PLACE_INFO *places)
{
    std::free(places);
    return 0;
}

// ---- Rows, as one change reads and writes them --------------------------------------

int MatrixDbRowsRead(MATRIX_DB_ROW_INFO *rows, int n)
{
    return readRows(rows, n);
}

int MatrixDbRowsWrite(const MATRIX_DB_ROW_INFO *rows, int n)
{
    return writeRows(rows, n);
}

int MatrixDbRowsReplace(const MATRIX_DB_ROW_INFO *expected, const MATRIX_DB_ROW_INFO *rows, int n)
{
    // The one n counts both arrays, so expected and rows must each hold at least n entries.
    return replaceRows(expected, rows, n);
}
