<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ListEditorKit::RecordList</name>
    <message>
        <source>搜索（编号或名字）</source>
        <translation>Search (number or name)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Corvane</source>
        <translation>Corvane</translation>
    </message>
    <message>
        <source>   Velmora</source>
        <translation>   Velmora</translation>
    </message>
</context>
<context>
    <name>MatrixDbProjectPull</name>
    <message>
        <source>规则编号 %1 无效，未读取该规则</source>
        <translation>Rule number %1 is not valid; the rule was not read</translation>
    </message>
    <message>
        <source>超级节点 %1 不在 %2 到 %3 之间，未读取它的编程</source>
        <translation>Super node %1 is not between %2 and %3; its programming was not read</translation>
    </message>
    <message>
        <source>超级节点 %1 的键 %2 超出 %3 个键，未读取</source>
        <translation>Key %2 of super node %1 is past the %3 keys; it was not read</translation>
    </message>
    <message>
        <source>规则 %1 的成员 %2 不是有效的普通节点，未读取</source>
        <translation>Member %2 of rule %1 is not a valid common node; it was not read</translation>
    </message>
    <message>
        <source>超级节点 %1 的键 %2 的成员 %3 不是有效的节点，未读取</source>
        <translation>Member %3 of key %2 of super node %1 is not a valid node; it was not read</translation>
    </message>
    <message>
        <source>无法读取项目列表</source>
        <translation>The project list cannot be read</translation>
    </message>
    <message>
        <source>已有名为“%1”的项目，请换一个名称</source>
        <translation>A project named “%1” exists already; please choose another name</translation>
    </message>
    <message>
        <source>矩阵 %1</source>
        <translation>Matrix %1</translation>
    </message>
    <message>
        <source>没有收到矩阵 %1 的报告</source>
        <translation>No report of matrix %1 has been received</translation>
    </message>
    <message>
        <source>矩阵 %1 同时从两个地址报告，无法确定读到的是哪一台</source>
        <translation>Matrix %1 reports from two addresses at once; which one was read cannot be told</translation>
    </message>
</context>
<context>
    <name>MtxApplyCheck</name>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>受阻</source>
        <translation>Blocked</translation>
    </message>
    <message>
        <source>静态规则</source>
        <translation>static rules</translation>
    </message>
    <message>
        <source>超级节点配置</source>
        <translation>super node programming</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>base settings</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>未收到报告</source>
        <translation>no report received</translation>
    </message>
    <message>
        <source>矩阵不在线</source>
        <translation>The matrix is offline</translation>
    </message>
    <message>
        <source>从未收到该矩阵的报告（不在线）</source>
        <translation>Never heard from this matrix (offline)</translation>
    </message>
    <message>
        <source>%1 与 %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>无法比较</source>
        <translation>cannot compare</translation>
    </message>
    <message>
        <source>序列号冲突：同时收到来自 %1 的报告</source>
        <translation>Serial conflict: reports arrive from both %1</translation>
    </message>
    <message>
        <source>地址不符：报告来自 %1，报告中的地址却是 %2</source>
        <translation>Address mismatch: reports come from %1 but state %2</translation>
    </message>
    <message>
        <source>地址不同（登记 %1，矩阵 %2）</source>
        <translation>address differs (registered %1, matrix %2)</translation>
    </message>
    <message numerus="yes">
        <source>%n 条规则不同</source>
        <translation>
            <numerusform>%n rule differs</numerusform>
            <numerusform>%n rules differ</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 个超级节点不同（%2 个按键）</source>
        <translation>%1 super node(s) differ (%2 key(s))</translation>
    </message>
    <message>
        <source>与项目一致</source>
        <translation>agrees with the project</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>超出一帧的容量：%1</source>
        <translation>Over a frame&apos;s capacity: %1</translation>
    </message>
    <message>
        <source>已与项目一致，无需发送</source>
        <translation>Already agrees with the project; nothing to send</translation>
    </message>
    <message>
        <source>只有地址不同，未勾选基本设置，无需发送</source>
        <translation>Only the address differs and base settings are not ticked; nothing to send</translation>
    </message>
    <message>
        <source>放得下</source>
        <translation>fits</translation>
    </message>
    <message>
        <source>将发送%1；地址不同，但未勾选基本设置，不改地址</source>
        <translation>Will send %1; the address differs but base settings are not ticked, so it stays</translation>
    </message>
    <message>
        <source>将发送%1</source>
        <translation>Will send %1</translation>
    </message>
</context>
<context>
    <name>MtxApplyRun</name>
    <message>
        <source>序列号含有换行或空字符</source>
        <translation>the serial holds a line feed or NUL</translation>
    </message>
    <message>
        <source>该序列号同时出现在两个地址上（冲突）</source>
        <translation>the serial is heard from two addresses (conflict)</translation>
    </message>
    <message>
        <source>矩阵报告的地址与其发送地址不符</source>
        <translation>the address the matrix states is not the one its reports come from</translation>
    </message>
    <message>
        <source>网络发送失败（错误 %1）</source>
        <translation>sending failed (error %1)</translation>
    </message>
    <message>
        <source>下发正在进行，请等它结束后再试</source>
        <translation>An apply is under way; try again when it has ended</translation>
    </message>
    <message>
        <source>该项目正在由另一个下发使用（进程 %1），请等它结束后再试</source>
        <translation>Another apply (process %1) is sending this project; try again when it has ended</translation>
    </message>
    <message>
        <source>已取消，未等到矩阵确认</source>
        <translation>Cancelled before the matrix confirmed</translation>
    </message>
    <message>
        <source>已取消，未发送</source>
        <translation>Cancelled, not sent</translation>
    </message>
    <message>
        <source>%1未发送：%2</source>
        <translation>%1 not sent: %2</translation>
    </message>
    <message>
        <source>矩阵已确认%1</source>
        <translation>The matrix confirmed the %1</translation>
    </message>
    <message>
        <source>已发送%1，但之后没有再收到矩阵的报告（矩阵可能已离线）</source>
        <translation>Sent the %1, but no report came from the matrix afterwards (it may be offline)</translation>
    </message>
    <message>
        <source>已发送%1，但矩阵未在 %2 秒内报告与项目一致的配置</source>
        <translation>Sent the %1, but the matrix did not report a configuration agreeing with the project within %2 s</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>已确认 %1 台，未确认 %2 台，跳过 %3 台</source>
        <translation>%1 confirmed, %2 not confirmed, %3 skipped</translation>
    </message>
    <message>
        <source>下发已取消：%1</source>
        <translation>Apply cancelled: %1</translation>
    </message>
    <message>
        <source>下发完成：%1</source>
        <translation>Apply finished: %1</translation>
    </message>
    <message>
        <source>等待</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>发送中</source>
        <translation>Sending</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>Confirmed</translation>
    </message>
    <message>
        <source>未确认</source>
        <translation>Not confirmed</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>下发到全网被拒绝：%1</source>
        <translation>Apply to the whole network refused: %1</translation>
    </message>
    <message numerus="yes">
        <source>下发到全网开始：%n 台矩阵，含基本设置</source>
        <translation>
            <numerusform>Apply to the whole network started: %n matrix, base settings included</numerusform>
            <numerusform>Apply to the whole network started: %n matrices, base settings included</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>下发到全网开始：%n 台矩阵</source>
        <translation>
            <numerusform>Apply to the whole network started: %n matrix</numerusform>
            <numerusform>Apply to the whole network started: %n matrices</numerusform>
        </translation>
    </message>
    <message>
        <source>下发到全网：%1</source>
        <translation>Apply to the whole network: %1</translation>
    </message>
    <message>
        <source>下发到全网：已发送%1，等待矩阵确认</source>
        <translation>Apply to the whole network: sent the %1, waiting for the matrix to confirm</translation>
    </message>
    <message>
        <source>下发到全网：%1：%2</source>
        <translation>Apply to the whole network: %1: %2</translation>
    </message>
</context>
<context>
    <name>ProjectHistory</name>
    <message>
        <source>无法撤销“%1”：项目文件已在本程序之外被修改，撤销历史已清除</source>
        <translation>Cannot undo “%1”: the project file was changed outside this program; the undo history was cleared</translation>
    </message>
    <message>
        <source>无法重做“%1”：项目文件已在本程序之外被修改，撤销历史已清除</source>
        <translation>Cannot redo “%1”: the project file was changed outside this program; the undo history was cleared</translation>
    </message>
</context>
<context>
    <name>ProjectSteps</name>
    <message>
        <source>导入普通节点（%1 个）</source>
        <translation>Import common nodes (%1)</translation>
    </message>
    <message>
        <source>超级节点 %1</source>
        <translation>super node %1</translation>
    </message>
    <message>
        <source>集合 %1</source>
        <translation>set %1</translation>
    </message>
    <message>
        <source>节点 %1</source>
        <translation>node %1</translation>
    </message>
    <message>
        <source>添加区域 %1</source>
        <translation>Add zone %1</translation>
    </message>
    <message>
        <source>重命名区域 %1</source>
        <translation>Rename zone %1</translation>
    </message>
    <message>
        <source>删除区域 %1</source>
        <translation>Delete zone %1</translation>
    </message>
    <message>
        <source>添加节点 %1</source>
        <translation>Add node %1</translation>
    </message>
    <message>
        <source>重命名节点 %1</source>
        <translation>Rename node %1</translation>
    </message>
    <message>
        <source>删除节点 %1</source>
        <translation>Delete node %1</translation>
    </message>
    <message>
        <source>添加超级节点 %1</source>
        <translation>Add super node %1</translation>
    </message>
    <message>
        <source>重命名超级节点 %1</source>
        <translation>Rename super node %1</translation>
    </message>
    <message>
        <source>删除超级节点 %1</source>
        <translation>Delete super node %1</translation>
    </message>
    <message>
        <source>添加按键 %1（超级节点 %2）</source>
        <translation>Add key %1 (super node %2)</translation>
    </message>
    <message>
        <source>重命名按键 %1（超级节点 %2）</source>
        <translation>Rename key %1 (super node %2)</translation>
    </message>
    <message>
        <source>删除按键 %1（超级节点 %2）</source>
        <translation>Delete key %1 (super node %2)</translation>
    </message>
    <message>
        <source>向按键 %1（超级节点 %2）添加%3</source>
        <translation>Add %3 to key %1 (super node %2)</translation>
    </message>
    <message>
        <source>从按键 %1（超级节点 %2）移除%3</source>
        <translation>Remove %3 from key %1 (super node %2)</translation>
    </message>
    <message>
        <source>添加集合 %1</source>
        <translation>Add set %1</translation>
    </message>
    <message>
        <source>重命名集合 %1</source>
        <translation>Rename set %1</translation>
    </message>
    <message>
        <source>删除集合 %1</source>
        <translation>Delete set %1</translation>
    </message>
    <message>
        <source>向集合 %1 添加%2</source>
        <translation>Add %2 to set %1</translation>
    </message>
    <message>
        <source>从集合 %1 移除%2</source>
        <translation>Remove %2 from set %1</translation>
    </message>
    <message>
        <source>添加静态规则 %1</source>
        <translation>Add static rule %1</translation>
    </message>
    <message>
        <source>删除静态规则 %1</source>
        <translation>Delete static rule %1</translation>
    </message>
    <message>
        <source>向规则 %1 添加源节点 %2</source>
        <translation>Add source node %2 to rule %1</translation>
    </message>
    <message>
        <source>从规则 %1 移除源节点 %2</source>
        <translation>Remove source node %2 from rule %1</translation>
    </message>
    <message>
        <source>向规则 %1 添加目的节点 %2</source>
        <translation>Add destination node %2 to rule %1</translation>
    </message>
    <message>
        <source>从规则 %1 移除目的节点 %2</source>
        <translation>Remove destination node %2 from rule %1</translation>
    </message>
    <message>
        <source>连接交叉点 %1 → %2</source>
        <translation>Connect crosspoint %1 → %2</translation>
    </message>
    <message>
        <source>登记矩阵 %1</source>
        <translation>Register matrix %1</translation>
    </message>
    <message>
        <source>重新登记矩阵 %1</source>
        <translation>Re-register matrix %1</translation>
    </message>
    <message>
        <source>修改矩阵 %1 的地址</source>
        <translation>Change the address of matrix %1</translation>
    </message>
    <message>
        <source>删除矩阵 %1</source>
        <translation>Delete matrix %1</translation>
    </message>
    <message>
        <source>导入普通节点</source>
        <translation>Import common nodes</translation>
    </message>
</context>
<context>
    <name>QCommonNodeManagerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>区域选择：</source>
        <translation>Zone:</translation>
    </message>
    <message>
        <source>组号选择：</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>命名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>QCommonNodeManagerListOps</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>   删除</source>
        <translation>   Delete</translation>
    </message>
</context>
<context>
    <name>QCrosspointGridDlg</name>
    <message>
        <source>交叉点视图</source>
        <translation>Crosspoint view</translation>
    </message>
    <message>
        <source>源区域：</source>
        <translation>Source zone:</translation>
    </message>
    <message>
        <source>目标区域：</source>
        <translation>Destination zone:</translation>
    </message>
    <message>
        <source>按名称或编号查找</source>
        <translation>Search by name or number</translation>
    </message>
    <message>
        <source>缩小（Ctrl+滚轮）</source>
        <translation>Zoom out (Ctrl+wheel)</translation>
    </message>
    <message>
        <source>－</source>
        <translation>−</translation>
    </message>
    <message>
        <source>放大（Ctrl+滚轮）</source>
        <translation>Zoom in (Ctrl+wheel)</translation>
    </message>
    <message>
        <source>＋</source>
        <translation>+</translation>
    </message>
    <message>
        <source>点击标记打开其规则；点击空白交叉点把它加入规则。</source>
        <translation>Click a mark to open its rule; click an empty crosspoint to add it to a rule.</translation>
    </message>
</context>
<context>
    <name>QDisplayAddListOps</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QMainMenuBtnForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QMainTitleForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QMatrixSystemAddDlg</name>
    <message>
        <source>新建项目</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>项目名称：</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QMatrixSystemDlg</name>
    <message>
        <source>Corvane - 选择项目</source>
        <translation>Corvane - Choose a project</translation>
    </message>
    <message>
        <source>已有项目</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>从矩阵读取…</source>
        <translation>Read from a matrix…</translation>
    </message>
</context>
<context>
    <name>QMatrixSystemItem</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>项目名称</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>QMtxCfgDlg</name>
    <message>
        <source>设置矩阵</source>
        <translation>Matrix settings</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>IP地址：</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>子网掩码：</source>
        <translation>Subnet mask:</translation>
    </message>
    <message>
        <source>网关地址：</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>服务器地址：</source>
        <translation>Server address:</translation>
    </message>
    <message>
        <source>备用IP地址：</source>
        <translation>Spare IP address:</translation>
    </message>
    <message>
        <source>缓冲深度：</source>
        <translation>Buffer depth:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QMtxDbListStatusIcon</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QMtxDiffDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>与项目的差异</source>
        <translation>Differences from the project</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>QMtxManagerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>矩阵管理</source>
        <translation>Matrices</translation>
    </message>
    <message>
        <source>发现新设备</source>
        <translation>New devices found</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>QMtxManagerRegisterDlg</name>
    <message>
        <source>注册矩阵</source>
        <translation>Register matrix</translation>
    </message>
    <message>
        <source>添加矩阵：</source>
        <translation>Add a matrix:</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>IP：</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>名字：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QMtxNewWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>QProjectFilesMenu</name>
    <message>
        <source>语言 / Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>无法保存语言设置</source>
        <translation>The language setting could not be saved</translation>
    </message>
    <message>
        <source>语言已设定</source>
        <translation>Language set</translation>
    </message>
</context>
<context>
    <name>QProjectPullDlg</name>
    <message>
        <source>从矩阵读取项目</source>
        <translation>Read a project from a matrix</translation>
    </message>
    <message>
        <source>矩阵</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>新项目的名称</source>
        <translation>Name of the new project</translation>
    </message>
    <message>
        <source>读取为新项目</source>
        <translation>Read as a new project</translation>
    </message>
    <message>
        <source>读取矩阵报告的静态规则和超级节点编程，节点以编号命名，之后可以改名。</source>
        <translation>Reads the static rules and super node programming the matrix reports; nodes are named by their identifiers and can be renamed afterwards.</translation>
    </message>
    <message>
        <source>还没有收到任何矩阵的报告。矩阵上线后会出现在这里。</source>
        <translation>No matrix has reported yet. A matrix appears here once it is online.</translation>
    </message>
    <message>
        <source>矩阵 %1</source>
        <translation>Matrix %1</translation>
    </message>
    <message>
        <source>请输入项目名称</source>
        <translation>Please enter a project name</translation>
    </message>
    <message>
        <source>已有名为“%1”的项目，请换一个名称</source>
        <translation>A project named “%1” exists already; please choose another name</translation>
    </message>
    <message>
        <source>无法从矩阵 %1 读取项目：%2</source>
        <translation>Cannot read a project from matrix %1: %2</translation>
    </message>
    <message>
        <source>部分内容未读取</source>
        <translation>Some parts were not read</translation>
    </message>
    <message>
        <source>项目“%1”已添加。矩阵 %2 报告的以下内容超出编辑器的范围，未读取：
%3</source>
        <translation>Project “%1” was added. What follows, reported by matrix %2, is beyond what the editors can hold and was not read:
%3</translation>
    </message>
</context>
<context>
    <name>QSetContentManagerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>集合编辑</source>
        <translation>Set members</translation>
    </message>
    <message>
        <source>普通节点列表</source>
        <translation>Common nodes</translation>
    </message>
    <message>
        <source>超级节点列表</source>
        <translation>Super nodes</translation>
    </message>
    <message>
        <source>集合列表</source>
        <translation>Sets</translation>
    </message>
</context>
<context>
    <name>QSetContentManangerListOps</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QSetManagerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>编号：</source>
        <translation>Number:</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>QSetManagerListOps</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>   删除</source>
        <translation>   Delete</translation>
    </message>
</context>
<context>
    <name>QStaticRuleContentManagerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>源成员：</source>
        <translation>Sources:</translation>
    </message>
    <message>
        <source>普通节点：</source>
        <translation>Common nodes:</translation>
    </message>
    <message>
        <source>目的成员：</source>
        <translation>Destinations:</translation>
    </message>
    <message>
        <source>普通节点</source>
        <translation>Common nodes</translation>
    </message>
</context>
<context>
    <name>QStaticRuleContentManagerListOps</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QStaticRuleManagerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>以源和目标的交叉点查看全部静态规则</source>
        <translation>See every static rule as crosspoints of sources and destinations</translation>
    </message>
    <message>
        <source>交叉点</source>
        <translation>Crosspoints</translation>
    </message>
</context>
<context>
    <name>QStaticRuleManagerListOps</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>   删除</source>
        <translation>   Delete</translation>
    </message>
</context>
<context>
    <name>QSuperNodeKeyContentManagerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>按键内容列表</source>
        <translation>Key members</translation>
    </message>
    <message>
        <source>普通节点列表：</source>
        <translation>Common nodes:</translation>
    </message>
    <message>
        <source>超级节点列表：</source>
        <translation>Super nodes:</translation>
    </message>
    <message>
        <source>集合列表</source>
        <translation>Sets</translation>
    </message>
</context>
<context>
    <name>QSuperNodeKeyContentManagerListOps</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QSuperNodeKeyManagerListOps</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>   删除</source>
        <translation>   Delete</translation>
    </message>
</context>
<context>
    <name>QSuperNodeKeyManagerdlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID：</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>命名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>QSuperNodeManagerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>编号：</source>
        <translation>Number:</translation>
    </message>
    <message>
        <source>名字：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>类型：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>QSuperNodeManagerListOps</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>   删除</source>
        <translation>   Delete</translation>
    </message>
</context>
<context>
    <name>QZoneManagerAddDlg</name>
    <message>
        <source>添加区域</source>
        <translation>Add zone</translation>
    </message>
    <message>
        <source>区域编号：</source>
        <translation>Zone number:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>命名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QZoneManagerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>QZoneManagerListOpIcon</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>   删除</source>
        <translation>   Delete</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>另一个 Corvane 程序（进程 %1）已占用矩阵通信端口 23458，本程序将退出。</source>
        <translation>Another Corvane program (process %1) is using the matrix port 23458; this program will quit.</translation>
    </message>
</context>
</TS>
