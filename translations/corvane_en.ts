<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BackgroundWork</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Capacity</name>
    <message>
        <source>静态规则 %1 字符，超过一帧的 %2 字符</source>
        <translation>the static rules take %1 characters, more than the %2 characters of one frame</translation>
    </message>
    <message>
        <source>静态规则 %1 字符，矩阵上报时为 %2 字符，超过一帧的 %3 字符（规则最多 %4 字符）</source>
        <translation>the static rules take %1 characters, reported back as %2, more than the %3 characters of one frame (rules at most %4 characters)</translation>
    </message>
    <message>
        <source>；最大的规则 %1 有 %2 个成员</source>
        <translation>; the largest, rule %1, has %2 members</translation>
    </message>
    <message>
        <source>键 %1 有 %2 个成员</source>
        <translation>key %1 has %2 members</translation>
    </message>
    <message>
        <source>（集合 %1 展开 %2 个）</source>
        <translation> (set %1 expands to %2)</translation>
    </message>
    <message>
        <source>超级节点 %1 的配置 %2 字节，超过一帧的 %3 字节；最大的%4</source>
        <translation>super node %1&apos;s settings take %2 bytes, more than the %3 bytes of one frame; the largest: %4</translation>
    </message>
    <message>
        <source>超级节点 %1 的%2</source>
        <translation>super node %1: %2</translation>
    </message>
    <message>
        <source>，超过一个键最多的 %1 个</source>
        <translation>, more than the %1 a key can hold</translation>
    </message>
    <message>
        <source>（另有 %1 个超级节点也放不下）</source>
        <translation> (%1 more super nodes do not fit either)</translation>
    </message>
</context>
<context>
    <name>CapacityTexts</name>
    <message>
        <source>最大的键 %1 有 %2 个成员</source>
        <translation>the largest key, %1, has %2 members</translation>
    </message>
    <message>
        <source>（集合 %1 展开 %2 个）</source>
        <translation> (set %1 expands to %2)</translation>
    </message>
    <message>
        <source>最大的规则是第 %1 条，有 %2 个成员</source>
        <translation>the largest is rule %1 with %2 members</translation>
    </message>
    <message>
        <source>矩阵上报的限制</source>
        <translation>the limit of the matrix&apos;s report</translation>
    </message>
    <message>
        <source>一帧的限制</source>
        <translation>the limit of one frame</translation>
    </message>
    <message>
        <source>超级节点 %1 的全部按键编程作为一条记录下发，整条记录必须装进一帧：最多 %2 字节。</source>
        <translation>All key programming of super node %1 is sent as one record, which must fit in one frame: at most %2 bytes.</translation>
    </message>
    <message>
        <source>记录头占 6 字节，每个有成员的键占 5 + 4 × 成员数字节；成员按集合展开后计，重复的只计一次。</source>
        <translation>The record header takes 6 bytes, each key with members 5 + 4 × members bytes; members are counted with sets expanded, a repeated member once.</translation>
    </message>
    <message>
        <source>一个键最多 %1 个成员：键的成员数在记录里只有一个字节。</source>
        <translation>A key holds at most %1 members: the record gives a key&apos;s member count one byte.</translation>
    </message>
    <message>
        <source>它还没有按键，下载时不发送。</source>
        <translation>It has no keys yet and is not sent on download.</translation>
    </message>
    <message>
        <source>现有 %1 个有成员的键；%2。</source>
        <translation>%1 keys have members; %2.</translation>
    </message>
    <message>
        <source>现在不能下载：%1。</source>
        <translation>Cannot download now: %1.</translation>
    </message>
    <message>
        <source>规则 %1 / %2 字符（%3）</source>
        <translation>Rules %1 / %2 characters (%3)</translation>
    </message>
    <message>
        <source>静态规则作为一条通道列表文本下发到矩阵，整段文本必须装进一帧。</source>
        <translation>The static rules are sent to the matrix as one channel list text, which must fit in one frame.</translation>
    </message>
    <message>
        <source>矩阵还要在它自己的一帧上报里把列表原样报回，上报另带序列号、地址等内容；报不回来的列表，页面永远看不到矩阵一致。</source>
        <translation>The matrix must report the list back unchanged in one frame of its own, along with its serial number, addresses and more; a list it cannot report back never shows as matching.</translation>
    </message>
    <message>
        <source>因此规则文本最多 %1 字符：下发文本 %2 字符时，矩阵上报为 %3 字符。</source>
        <translation>So the rule text can take at most %1 characters: a text of %2 characters is reported back as %3.</translation>
    </message>
    <message>
        <source>规则文本最多 %1 字符（一帧）；矩阵上报为 %2 字符。</source>
        <translation>The rule text can take at most %1 characters (one frame); the matrix reports it as %2.</translation>
    </message>
    <message>
        <source>上报的其他内容按项目中的矩阵最近一次上报计算，取最紧的一台。</source>
        <translation>The rest of the report is taken from the latest report of the project&apos;s matrices, the tightest one counting.</translation>
    </message>
    <message>
        <source>尚未收到项目中矩阵的上报，序列号和地址按最长可能计算。</source>
        <translation>No report from the project&apos;s matrices yet; serial numbers and addresses are counted at their longest.</translation>
    </message>
    <message>
        <source>下发的规则 %1 条，共 %2 个成员（每个成员 9 字符，每条规则另加 11 字符；缺源或缺目标的规则不下发）。</source>
        <translation>%1 rules sent, %2 members in all (9 characters per member plus 11 per rule; rules without sources or destinations are not sent).</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
    <message>
        <source>超级节点 %1：%2 / %3 字节</source>
        <translation>Super node %1: %2 / %3 bytes</translation>
    </message>
    <message>
        <source>，%1 个键超过 %2 个成员</source>
        <translation>, %1 keys over %2 members</translation>
    </message>
    <message>
        <source>按键 %1：%2 / %3 个成员</source>
        <translation>Key %1: %2 / %3 members</translation>
    </message>
    <message>
        <source>一个键的成员在记录里以一个字节写出长度（每个成员 4 字节），所以一个键最多 %1 个成员。
成员按集合展开后计，重复的只计一次。</source>
        <translation>The record writes a key&apos;s member count in one byte (4 bytes per member), so a key holds at most %1 members.
Members are counted with sets expanded; a repeated member counts once.</translation>
    </message>
    <message>
        <source>集合 %1 未被任何按键使用，不占超级节点的配置</source>
        <translation>Set %1 is used by no key and takes no room in super node settings</translation>
    </message>
    <message>
        <source>集合只有被按键用到时，才展开进那个超级节点的配置记录（一帧，最多 1,460 字节）。</source>
        <translation>A set is expanded into a super node&apos;s settings record (one frame, at most 1,460 bytes) only when one of its keys uses it.</translation>
    </message>
    <message>
        <source>%1 到 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>集合 %1 为 %2 个超级节点各占 %3 字节；最满的超级节点 %4：%5 / %6 字节</source>
        <translation>Set %1 takes %3 bytes in each of %2 super nodes; the fullest, super node %4: %5 / %6 bytes</translation>
    </message>
    <message>
        <source>集合在用到它的每个超级节点的配置记录里展开；每条记录必须装进一帧（最多 %1 字节），一个键最多 %2 个成员。</source>
        <translation>A set is expanded in the record of every super node that uses it; each record must fit in one frame (at most %1 bytes), and a key holds at most %2 members.</translation>
    </message>
    <message>
        <source>超级节点 %1：本集合占 %2 字节，记录共 %3 / %4 字节%5</source>
        <translation>Super node %1: this set takes %2 bytes, the record %3 / %4 bytes%5</translation>
    </message>
    <message>
        <source>（超出）</source>
        <translation> (over)</translation>
    </message>
    <message>
        <source>集合 %1</source>
        <translation>Set %1</translation>
    </message>
    <message>
        <source>已不存在的成员不计入：%1。</source>
        <translation>Members that no longer exist are not counted: %1.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>不能加入：静态规则将有 %1 字符，超出 %2 字符的上限 %3 字符（%4）</source>
        <translation>Cannot add: the static rules would take %1 characters, %3 over the limit of %2 characters (%4)</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>不能加入：超级节点 %1 的配置将有 %2 字节，超出一帧的 %3 字节 %4 字节；%5</source>
        <translation>Cannot add: super node %1&apos;s settings would take %2 bytes, %4 bytes over the %3 bytes of one frame; %5</translation>
    </message>
    <message>
        <source>不能加入：超级节点 %1 的键 %2 将有 %3 个成员，超出一个键最多的 %4 个 %5 个</source>
        <translation>Cannot add: key %2 of super node %1 would have %3 members, %5 over the %4 a key can hold</translation>
    </message>
    <message>
        <source>；
</source>
        <translation>;
</translation>
    </message>
</context>
<context>
    <name>Confirm</name>
    <message>
        <source>确认删除</source>
        <translation>Confirm deletion</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>CrosspointGrid</name>
    <message>
        <source>源 ↓  目标 →
%1 × %2</source>
        <translation>Source ↓
Destination →
%1 × %2</translation>
    </message>
    <message>
        <source>无规则（点击加入规则）</source>
        <translation>No rule (click to add to a rule)</translation>
    </message>
    <message>
        <source>规则 %1</source>
        <translation>Rule %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>源：%1</source>
        <translation>Source: %1</translation>
    </message>
    <message>
        <source>目标：%1</source>
        <translation>Destination: %1</translation>
    </message>
</context>
<context>
    <name>EventLog</name>
    <message>
        <source>事件日志 %1 无法打开：%2</source>
        <translation>The event log %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>事件日志已损坏，已移到 %1 并开始新的日志</source>
        <translation>The event log was damaged; it was moved to %1 and a new log begun</translation>
    </message>
    <message>
        <source>没有编号为 %1 的项目</source>
        <translation>There is no project %1</translation>
    </message>
</context>
<context>
    <name>EventLogModel</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>EventTexts</name>
    <message>
        <source>上线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>下线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>发送方冲突</source>
        <translation>Conflicting senders</translation>
    </message>
    <message>
        <source>地址改变</source>
        <translation>Address changed</translation>
    </message>
    <message>
        <source>已下载</source>
        <translation>Download sent</translation>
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
        <source>未下载</source>
        <translation>Download refused</translation>
    </message>
    <message>
        <source>下发到全网</source>
        <translation>Whole-network apply</translation>
    </message>
    <message>
        <source>项目导入</source>
        <translation>Project imported</translation>
    </message>
    <message>
        <source>项目恢复</source>
        <translation>Project restored</translation>
    </message>
    <message>
        <source>CSV 导入</source>
        <translation>CSV imported</translation>
    </message>
    <message>
        <source>消息</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>FileProblem</name>
    <message>
        <source>文件夹 %1 不存在</source>
        <translation>the folder %1 does not exist</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>没有读取权限</source>
        <translation>no permission to read</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>系统报告：%1</source>
        <translation>the system reports: %1</translation>
    </message>
</context>
<context>
    <name>KeyPanelPainter</name>
    <message>
        <source>%1 %2 · %3键</source>
        <translation>%1 %2 · %3 keys</translation>
    </message>
    <message>
        <source>未选择超级节点</source>
        <translation>No super node chosen</translation>
    </message>
    <message>
        <source>%1 成员</source>
        <translation>%1 members</translation>
    </message>
</context>
<context>
    <name>KeyPanelWidget</name>
    <message>
        <source>超级节点 %1 %2</source>
        <translation>Super node %1 %2</translation>
    </message>
    <message>
        <source>键 %1：未设置</source>
        <translation>Key %1: not set</translation>
    </message>
    <message>
        <source>键 %1：%2</source>
        <translation>Key %1: %2</translation>
    </message>
    <message>
        <source>到达 %1 个节点</source>
        <translation>Reaches %1 nodes</translation>
    </message>
    <message>
        <source>…另有 %1 个</source>
        <translation>…and %1 more</translation>
    </message>
</context>
<context>
    <name>ListEditorKit</name>
    <message>
        <source>编号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>%1 已改名为“%2”</source>
        <translation>%1 renamed to “%2”</translation>
    </message>
</context>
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
    <message>
        <source>矩阵管理</source>
        <translation>Matrices</translation>
    </message>
    <message>
        <source>区域管理</source>
        <translation>Zones</translation>
    </message>
    <message>
        <source>普通节点管理</source>
        <translation>Common nodes</translation>
    </message>
    <message>
        <source>超级节点管理</source>
        <translation>Super nodes</translation>
    </message>
    <message>
        <source>集合管理</source>
        <translation>Sets</translation>
    </message>
    <message>
        <source>静态规则管理</source>
        <translation>Static rules</translation>
    </message>
    <message>
        <source>▲ 上面还有 %1 项</source>
        <translation>▲ %1 more above</translation>
    </message>
    <message>
        <source>▼ 下面还有 %1 项</source>
        <translation>▼ %1 more below</translation>
    </message>
    <message>
        <source>重新读取项目</source>
        <translation>Read the project again</translation>
    </message>
    <message>
        <source>已重新读取项目</source>
        <translation>The project was read again</translation>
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
        <translation>Key %2 of super node %1 is beyond its %3 keys; not read</translation>
    </message>
    <message>
        <source>规则 %1 的成员 %2 不是有效的普通节点，未读取</source>
        <translation>Member %2 of rule %1 is not a valid common node; not read</translation>
    </message>
    <message>
        <source>超级节点 %1 的键 %2 的成员 %3 不是有效的节点，未读取</source>
        <translation>Member %3 of key %2 of super node %1 is not a valid node; not read</translation>
    </message>
    <message>
        <source>无法读取项目列表</source>
        <translation>Cannot read the project list</translation>
    </message>
    <message>
        <source>已有名为“%1”的项目，请换一个名称</source>
        <translation>There is already a project named “%1”; choose another name</translation>
    </message>
    <message>
        <source>没有收到矩阵 %1 的报告</source>
        <translation>No report received from matrix %1</translation>
    </message>
    <message>
        <source>矩阵 %1 同时从两个地址报告，无法确定读到的是哪一台</source>
        <translation>Matrix %1 reports from two addresses at once; which one was read cannot be told</translation>
    </message>
</context>
<context>
    <name>MemberTexts</name>
    <message>
        <source>普通节点</source>
        <translation>Common node</translation>
    </message>
    <message>
        <source>超级节点</source>
        <translation>Super node</translation>
    </message>
    <message>
        <source>集合</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>不明节点</source>
        <translation>Unknown node</translation>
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
        <translation>super node settings</translation>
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
        <translation>%1 super nodes differ (%2 keys)</translation>
    </message>
    <message>
        <source>与项目一致</source>
        <translation>Matches the project</translation>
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
    <name>MtxApplyModel</name>
    <message>
        <source>序列号</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>与项目比较</source>
        <translation>Against the project</translation>
    </message>
    <message>
        <source>容量</source>
        <translation>Capacity</translation>
    </message>
    <message>
        <source>冲突的发送方</source>
        <translation>Conflicting senders</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>在线（%1）</source>
        <translation>online (%1)</translation>
    </message>
    <message>
        <source>不在线</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>MtxApplyRun</name>
    <message>
        <source>序列号含有换行或空字符</source>
        <translation>the serial number contains a line break or a null character</translation>
    </message>
    <message>
        <source>该序列号同时出现在两个地址上（冲突）</source>
        <translation>this serial number appears at two addresses (conflict)</translation>
    </message>
    <message>
        <source>矩阵报告的地址与其发送地址不符</source>
        <translation>the address the matrix reports differs from the one it sends from</translation>
    </message>
    <message>
        <source>网络发送失败（错误 %1）</source>
        <translation>sending on the network failed (error %1)</translation>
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
    <name>MtxDiagnosticsPanel</name>
    <message>
        <source>诊断 ▾</source>
        <translation>Diagnostics ▾</translation>
    </message>
    <message>
        <source>诊断 ▸</source>
        <translation>Diagnostics ▸</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>%1（%2 秒前）</source>
        <translation>%1 (%2 s ago)</translation>
    </message>
    <message>
        <source>冲突：也从 %1 收到</source>
        <translation>Conflict: also heard from %1</translation>
    </message>
    <message>
        <source>声明地址与发送地址不符</source>
        <translation>Stated address differs from the sender address</translation>
    </message>
    <message>
        <source>不在本机任何地址的子网上</source>
        <translation>Not on the subnet of any local address</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>发送地址</source>
        <translation>Sender address</translation>
    </message>
    <message>
        <source>声明地址</source>
        <translation>Stated address</translation>
    </message>
    <message>
        <source>本机地址</source>
        <translation>Local address</translation>
    </message>
    <message>
        <source>最后收到</source>
        <translation>Last heard</translation>
    </message>
    <message>
        <source>上报间隔</source>
        <translation>Report interval</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>%1 毫秒</source>
        <translation>%1 ms</translation>
    </message>
</context>
<context>
    <name>MtxDiffWords</name>
    <message>
        <source>超级节点 %1</source>
        <translation>Super node %1</translation>
    </message>
    <message>
        <source>按键 %1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>只在项目中</source>
        <translation>only in the project</translation>
    </message>
    <message>
        <source>只在矩阵上</source>
        <translation>only on the matrix</translation>
    </message>
    <message>
        <source>源</source>
        <translation>source</translation>
    </message>
    <message>
        <source>目标</source>
        <translation>destination</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>源 %1，目标 %2</source>
        <translation>sources %1, destinations %2</translation>
    </message>
    <message>
        <source>IP: 项目中为 %1，矩阵报告 %2</source>
        <translation>IP: %1 in the project, the matrix reports %2</translation>
    </message>
    <message>
        <source>规则 %1 只在项目中: %2</source>
        <translation>Rule %1 is only in the project: %2</translation>
    </message>
    <message>
        <source>矩阵上的第 %1 条规则只在矩阵上: %2</source>
        <translation>Rule %1 on the matrix is only on the matrix: %2</translation>
    </message>
    <message>
        <source>规则 %1: %2 %3 %4</source>
        <translation>Rule %1: %2 %3 %4</translation>
    </message>
    <message>
        <source>%1: 按键编程%2</source>
        <translation>%1: key programming %2</translation>
    </message>
    <message>
        <source>%1: 成员%2</source>
        <translation>%1: members %2</translation>
    </message>
    <message>
        <source>矩阵不在线，以下为它最后一次报告的内容</source>
        <translation>The matrix is offline; this is its last report</translation>
    </message>
    <message>
        <source>地址不同</source>
        <translation>address differs</translation>
    </message>
    <message>
        <source>%1 条规则不同</source>
        <translation>%1 rules differ</translation>
    </message>
    <message>
        <source>%1 个超级节点不同（%2 个按键）</source>
        <translation>%1 super nodes differ (%2 keys)</translation>
    </message>
    <message>
        <source>与项目一致</source>
        <translation>Matches the project</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>矩阵不在线</source>
        <translation>The matrix is offline</translation>
    </message>
    <message>
        <source>静态规则与项目一致</source>
        <translation>Static rules match the project</translation>
    </message>
    <message>
        <source>超级节点与项目一致</source>
        <translation>Super nodes match the project</translation>
    </message>
    <message>
        <source>没有目标</source>
        <translation>has no destinations</translation>
    </message>
    <message>
        <source>没有源</source>
        <translation>has no sources</translation>
    </message>
    <message>
        <source>没有成员</source>
        <translation>has no members</translation>
    </message>
    <message>
        <source>规则 %1 %2，不下载到矩阵，也不参与比较: %3</source>
        <translation>Rule %1 %2; it is not downloaded and not compared: %3</translation>
    </message>
    <message>
        <source>（另有 %1 条规则缺少源或目标，不下载也不比较）</source>
        <translation> (%1 more rules lack sources or destinations and are neither downloaded nor compared)</translation>
    </message>
</context>
<context>
    <name>MtxDownloadWatch</name>
    <message>
        <source>序列号含有换行或空字符</source>
        <translation>the serial number contains a line break or a null character</translation>
    </message>
    <message>
        <source>静态规则太长，一帧放不下</source>
        <translation>the static rules are too long for one frame</translation>
    </message>
    <message>
        <source>超级节点配置太长，一帧放不下</source>
        <translation>the super node settings are too long for one frame</translation>
    </message>
    <message>
        <source>该序列号同时出现在两个地址上（冲突）</source>
        <translation>this serial number appears at two addresses (conflict)</translation>
    </message>
    <message>
        <source>矩阵报告的地址与其发送地址不符</source>
        <translation>the address the matrix reports differs from the one it sends from</translation>
    </message>
    <message>
        <source>网络发送失败（错误 %1）</source>
        <translation>sending on the network failed (error %1)</translation>
    </message>
    <message>
        <source>静态规则</source>
        <translation>static rules</translation>
    </message>
    <message>
        <source>超级节点配置</source>
        <translation>super node settings</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>base settings</translation>
    </message>
    <message>
        <source>矩阵 %1（%2）</source>
        <translation>matrix %1 (%2)</translation>
    </message>
    <message>
        <source>未向矩阵 %1 发送%2：%3</source>
        <translation>The %2 were not sent to matrix %1: %3</translation>
    </message>
    <message>
        <source>（%1 条缺少源或目标的规则未发送）</source>
        <translation> (%1 rules without sources or destinations not sent)</translation>
    </message>
    <message>
        <source>已向%1发送%2%3，等待矩阵确认……</source>
        <translation>Sent the %2 to %1%3, waiting for the matrix to confirm…</translation>
    </message>
    <message>
        <source>矩阵 %1 已确认%2</source>
        <translation>Matrix %1 confirmed the %2</translation>
    </message>
    <message>
        <source>矩阵 %1 未在 10 秒内确认%2</source>
        <translation>Matrix %1 did not confirm the %2 within 10 seconds</translation>
    </message>
</context>
<context>
    <name>MtxNetworkPanel</name>
    <message>
        <source>网络图</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>按网段显示每台矩阵的状态和最近十分钟的在线记录</source>
        <translation>Each matrix&apos;s state and its last ten minutes online, by subnet</translation>
    </message>
</context>
<context>
    <name>MtxNetworkView</name>
    <message>
        <source>%1 · %2 台</source>
        <translation>%1 · %2 matrices</translation>
    </message>
    <message>
        <source>网络上没有矩阵，项目中也没有登记矩阵</source>
        <translation>No matrices on the network and none registered in the project</translation>
    </message>
    <message>
        <source>色条：最近十分钟的在线记录</source>
        <translation>Bar: online in the last ten minutes</translation>
    </message>
</context>
<context>
    <name>MtxRowExport</name>
    <message>
        <source>导出配置文件</source>
        <translation>Export configuration file</translation>
    </message>
    <message>
        <source>矩阵 %1 的配置未能导出：文件夹 %2 无法写入</source>
        <translation>Matrix %1&apos;s configuration was not exported: the folder %2 cannot be written</translation>
    </message>
    <message>
        <source>矩阵 %1 的配置已导出为 %2，在文件夹 %3 中</source>
        <translation>Matrix %1&apos;s configuration exported as %2 in the folder %3</translation>
    </message>
</context>
<context>
    <name>MtxTrust</name>
    <message>
        <source>序列号冲突：同时收到来自 %1 和 %2 的报告，只剩一个发送方之前不向它下载配置。</source>
        <translation>Serial number conflict: reports come from both %1 and %2; nothing is downloaded to it until only one sender is left.</translation>
    </message>
    <message>
        <source>地址不一致：报告来自 %1，报告中的地址却是 %2，两者一致之前不向它发送任何数据。</source>
        <translation>Address mismatch: the report comes from %1 but states %2; nothing is sent to it until the two agree.</translation>
    </message>
    <message>
        <source>经本机地址 %1 收到。</source>
        <translation>Received through the local address %1.</translation>
    </message>
</context>
<context>
    <name>NameCheck</name>
    <message>
        <source>名字有 %1 个字符，最多 %2 个</source>
        <translation>The name has %1 characters, at most %2 are allowed</translation>
    </message>
    <message>
        <source>名字不能含有换行、制表符等控制字符</source>
        <translation>A name cannot contain line breaks, tabs or other control characters</translation>
    </message>
    <message>
        <source>名字不能含有改变文字方向的控制字符</source>
        <translation>A name cannot contain characters that change the text direction</translation>
    </message>
    <message>
        <source>按键名字不能含有“=”</source>
        <translation>A key name cannot contain “=”</translation>
    </message>
    <message>
        <source>名字含有无效的字符（不成对的代理项）</source>
        <translation>The name contains invalid characters (unpaired surrogates)</translation>
    </message>
    <message>
        <source>名字不能只有空白</source>
        <translation>A name cannot be only spaces</translation>
    </message>
</context>
<context>
    <name>NetworkState</name>
    <message>
        <source>%1 也在上报</source>
        <translation>%1 reports too</translation>
    </message>
    <message>
        <source>自称 %1</source>
        <translation>states %1</translation>
    </message>
    <message>
        <source>未收到上报</source>
        <translation>No report received</translation>
    </message>
    <message>
        <source>地址与登记不符</source>
        <translation>Address differs from the registration</translation>
    </message>
    <message>
        <source>规则、按键不一致</source>
        <translation>Rules and keys differ</translation>
    </message>
    <message>
        <source>规则不一致</source>
        <translation>Rules differ</translation>
    </message>
    <message>
        <source>按键不一致</source>
        <translation>Keys differ</translation>
    </message>
    <message>
        <source>未登记</source>
        <translation>Not registered</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>序列号冲突</source>
        <translation>Serial conflict</translation>
    </message>
    <message>
        <source>地址不符</source>
        <translation>Address mismatch</translation>
    </message>
    <message>
        <source>配置不一致</source>
        <translation>Settings differ</translation>
    </message>
</context>
<context>
    <name>NodeCsvReader</name>
    <message>
        <source>不认识的文字编码 %1</source>
        <translation>unknown text encoding %1</translation>
    </message>
    <message>
        <source>文件不是有效的 %1 文字（第 %2 行起）</source>
        <translation>the file is not valid %1 text (from line %2)</translation>
    </message>
    <message>
        <source>含有空字符（NUL）</source>
        <translation>contains a null character (NUL)</translation>
    </message>
    <message>
        <source>引号没有闭合</source>
        <translation>unclosed quotation mark</translation>
    </message>
    <message>
        <source>应有 3 列（区域,组号,名字），实有 %1 列</source>
        <translation>3 columns expected (zone,group,name), %1 found</translation>
    </message>
    <message>
        <source>区域编号应为 1 到 %1 的整数</source>
        <translation>the zone number must be a whole number from 1 to %1</translation>
    </message>
    <message>
        <source>区域 %1 不在项目中</source>
        <translation>zone %1 is not in the project</translation>
    </message>
    <message>
        <source>组号应为 0 到 %1 的整数</source>
        <translation>the group must be a whole number from 0 to %1</translation>
    </message>
    <message>
        <source>名字为空</source>
        <translation>the name is empty</translation>
    </message>
    <message>
        <source>节点 %1 已在项目中</source>
        <translation>node %1 is already in the project</translation>
    </message>
    <message>
        <source>节点 %1 与第 %2 行重复</source>
        <translation>node %1 repeats line %2</translation>
    </message>
    <message>
        <source>第 %1 行：%2（%3）</source>
        <translation>line %1: %2 (%3)</translation>
    </message>
</context>
<context>
    <name>ProjectDatabase</name>
    <message>
        <source>缺少表 %1</source>
        <translation>table %1 is missing</translation>
    </message>
    <message>
        <source>无法打开项目文件 %1</source>
        <translation>cannot open the project file %1</translation>
    </message>
</context>
<context>
    <name>ProjectDocument</name>
    <message>
        <source>第 %1 行：%2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>第 %1 行 %2：%3</source>
        <translation>line %1 %2: %3</translation>
    </message>
    <message>
        <source>应为对象</source>
        <translation>must be an object</translation>
    </message>
    <message>
        <source>未知字段</source>
        <translation>unknown field</translation>
    </message>
    <message>
        <source>缺少字段 %1</source>
        <translation>field %1 is missing</translation>
    </message>
    <message>
        <source>应为 %1 到 %2 之间的整数</source>
        <translation>must be a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>应为字符串</source>
        <translation>must be a string</translation>
    </message>
    <message>
        <source>不能为空</source>
        <translation>must not be empty</translation>
    </message>
    <message>
        <source>应为数组</source>
        <translation>must be an array</translation>
    </message>
    <message>
        <source>编号 %1 重复</source>
        <translation>number %1 repeats</translation>
    </message>
    <message>
        <source>普通节点 %1</source>
        <translation>Common node %1</translation>
    </message>
    <message>
        <source>超级节点 %1</source>
        <translation>Super node %1</translation>
    </message>
    <message>
        <source>集合 %1</source>
        <translation>Set %1</translation>
    </message>
    <message>
        <source>%1 不在项目中</source>
        <translation>%1 is not in the project</translation>
    </message>
    <message>
        <source>集合 %1 包含它自己</source>
        <translation>set %1 contains itself</translation>
    </message>
    <message>
        <source>集合循环：%1</source>
        <translation>sets in a loop: %1</translation>
    </message>
    <message>
        <source>组号 %1 不在 0 到 %2 之间</source>
        <translation>group %1 is not between 0 and %2</translation>
    </message>
    <message>
        <source>区域 %1 不在项目中</source>
        <translation>zone %1 is not in the project</translation>
    </message>
    <message>
        <source>超级节点编号须为 %1 到 %2（%3 到 %4）</source>
        <translation>the super node number must be %1 to %2 (%3 to %4)</translation>
    </message>
    <message>
        <source>不是有效的 IPv4 地址</source>
        <translation>not a valid IPv4 address</translation>
    </message>
    <message>
        <source>序列号 %1 与 matrices[%2] 重复</source>
        <translation>serial number %1 repeats matrices[%2]</translation>
    </message>
    <message>
        <source>不是 Corvane 项目文件</source>
        <translation>not a Corvane project file</translation>
    </message>
    <message>
        <source>第 %1 行：字段 %2 在同一个对象中出现了两次</source>
        <translation>line %1: field %2 appears twice in the same object</translation>
    </message>
    <message>
        <source>第 %1 行：JSON 格式错误（%2）</source>
        <translation>line %1: JSON format error (%2)</translation>
    </message>
</context>
<context>
    <name>ProjectFiles</name>
    <message>
        <source>项目列表未打开</source>
        <translation>the project list is not open</translation>
    </message>
    <message>
        <source>项目 %1 已存在</source>
        <translation>project %1 exists already</translation>
    </message>
    <message>
        <source>项目文件 %1 已存在</source>
        <translation>the project file %1 exists already</translation>
    </message>
    <message>
        <source>项目编号 1 到 %1 已全部使用</source>
        <translation>project numbers 1 to %1 are all taken</translation>
    </message>
    <message>
        <source>无法加入项目列表</source>
        <translation>cannot be added to the project list</translation>
    </message>
    <message>
        <source>无法在 %1 中写入文件</source>
        <translation>cannot write files in %1</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>没有准备好的项目</source>
        <translation>no project prepared</translation>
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
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ProjectReport</name>
    <message>
        <source>无线</source>
        <translation>Wireless</translation>
    </message>
    <message>
        <source>有线</source>
        <translation>Wired</translation>
    </message>
    <message>
        <source>&lt;h2 style=&quot;page-break-before: always&quot;&gt;键表：超级节点 %1 %2（%3）&lt;/h2&gt;</source>
        <translation>&lt;h2 style=&quot;page-break-before: always&quot;&gt;Keys: super node %1 %2 (%3)&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;没有按键&lt;/p&gt;</source>
        <translation>&lt;p&gt;No keys&lt;/p&gt;</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>成员</source>
        <translation>Members</translation>
    </message>
    <message>
        <source>&lt;h2 style=&quot;page-break-before: always&quot;&gt;路由表（静态规则）&lt;/h2&gt;</source>
        <translation>&lt;h2 style=&quot;page-break-before: always&quot;&gt;Routing table (static rules)&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;没有静态规则&lt;/p&gt;</source>
        <translation>&lt;p&gt;No static rules&lt;/p&gt;</translation>
    </message>
    <message>
        <source>规则</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>源</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>目标</source>
        <translation>Destinations</translation>
    </message>
    <message>
        <source>未检测</source>
        <translation>Not checked</translation>
    </message>
    <message>
        <source>&lt;h2 style=&quot;page-break-before: always&quot;&gt;矩阵列表&lt;/h2&gt;</source>
        <translation>&lt;h2 style=&quot;page-break-before: always&quot;&gt;Matrices&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;没有矩阵&lt;/p&gt;</source>
        <translation>&lt;p&gt;No matrices&lt;/p&gt;</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;h1&gt;%1&lt;/h1&gt;&lt;p&gt;打印时间 %2&lt;/p&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;h1&gt;%1&lt;/h1&gt;&lt;p&gt;Printed %2&lt;/p&gt;</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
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
    <name>QAboutDlg</name>
    <message>
        <source>关于 Corvane</source>
        <translation>About Corvane</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>字体 HarmonyOS Sans SC: Copyright 2021-2025 Huawei Device Co., Ltd.,
依 HarmonyOS Sans Fonts License Agreement 使用。
数据目录: </source>
        <translation>Font HarmonyOS Sans SC: Copyright 2021-2025 Huawei Device Co., Ltd.,
used under the HarmonyOS Sans Fonts License Agreement.
Data directory: </translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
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
    <message>
        <source>编号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>节点 %1</source>
        <translation>Node %1</translation>
    </message>
    <message>
        <source>全部区域</source>
        <translation>All zones</translation>
    </message>
    <message>
        <source>普通节点 %1“%2”仍被使用。删除它，并从这些地方移除？</source>
        <translation>Common node %1 “%2” is still in use. Delete it and remove it from these places?</translation>
    </message>
    <message>
        <source>删除并移除</source>
        <translation>Delete and remove</translation>
    </message>
    <message>
        <source>请输入节点名字</source>
        <translation>Enter a node name</translation>
    </message>
    <message>
        <source>请选择区域</source>
        <translation>Choose a zone</translation>
    </message>
    <message>
        <source>组号应为 0 到 %1</source>
        <translation>The group must be 0 to %1</translation>
    </message>
    <message>
        <source>区域 %1 的编号大于 16777215，它的节点会与其他区域的节点编号相同；请改用新的区域</source>
        <translation>Zone %1&apos;s number is above 16777215, so its nodes would take the numbers of other zones&apos; nodes; use a new zone instead</translation>
    </message>
    <message>
        <source>节点 %1（%2 的组 %3）已被“%4”占用</source>
        <translation>Node %1 (%2, group %3) is taken by “%4”</translation>
    </message>
    <message>
        <source>已添加节点 %1“%2”</source>
        <translation>Node %1 “%2” added</translation>
    </message>
    <message>
        <source>普通节点 %1未删除</source>
        <translation>Common node %1 not deleted</translation>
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
    <message>
        <source>全部区域</source>
        <translation>All zones</translation>
    </message>
    <message>
        <source>新建规则</source>
        <translation>New rule</translation>
    </message>
    <message>
        <source>加入规则 %1（源 %2，目标 %3）</source>
        <translation>Add to rule %1 (source %2, destination %3)</translation>
    </message>
    <message>
        <source>加入其他规则…</source>
        <translation>Add to another rule…</translation>
    </message>
    <message>
        <source>规则 %1</source>
        <translation>Rule %1</translation>
    </message>
    <message>
        <source>加入规则</source>
        <translation>Add to rule</translation>
    </message>
    <message>
        <source>规则：</source>
        <translation>Rule:</translation>
    </message>
    <message>
        <source>节点 %1 不能与自己交叉连接</source>
        <translation>Node %1 cannot be routed to itself</translation>
    </message>
    <message>
        <source>节点 %1 已是规则 %2 的目的成员，不能同时作为源成员</source>
        <translation>Node %1 is already a destination of rule %2 and cannot be a source as well</translation>
    </message>
    <message>
        <source>节点 %1 已是规则 %2 的源成员，不能同时作为目的成员</source>
        <translation>Node %1 is already a source of rule %2 and cannot be a destination as well</translation>
    </message>
</context>
<context>
    <name>QEventLogDlg</name>
    <message>
        <source>事件日志</source>
        <translation>Event log</translation>
    </message>
    <message>
        <source>矩阵：</source>
        <translation>Matrix:</translation>
    </message>
    <message>
        <source>类型：</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>导出 CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>全部类型</source>
        <translation>All kinds</translation>
    </message>
    <message>
        <source>全部矩阵</source>
        <translation>All matrices</translation>
    </message>
    <message numerus="yes">
        <source>%n 条事件</source>
        <translation>
            <numerusform>%n event</numerusform>
            <numerusform>%n events</numerusform>
        </translation>
    </message>
    <message>
        <source>事件日志无法读取</source>
        <translation>The event log cannot be read</translation>
    </message>
    <message numerus="yes">
        <source>已将 %n 条事件导出到 %1</source>
        <translation>
            <numerusform>%n event exported to %1</numerusform>
            <numerusform>%n events exported to %1</numerusform>
        </translation>
    </message>
    <message>
        <source>导出事件日志</source>
        <translation>Export event log</translation>
    </message>
    <message>
        <source>%1 事件日志.csv</source>
        <translation>%1 event log.csv</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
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
    <message>
        <source>请输入项目名称</source>
        <translation>Enter a project name</translation>
    </message>
    <message>
        <source>已有名为“%1”的项目，请换一个名称</source>
        <translation>There is already a project named “%1”; choose another name</translation>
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
        <source>无法打开项目</source>
        <translation>Cannot open the project</translation>
    </message>
    <message>
        <source>项目“%1”无法打开：它的项目文件 matrix_system_%2.db 已损坏。</source>
        <translation>Project “%1” cannot be opened: its project file matrix_system_%2.db is damaged.</translation>
    </message>
    <message>
        <source>删除项目“%1”？它的项目文件 matrix_system_%2.db 将一起删除，无法恢复。</source>
        <translation>Delete project “%1”? Its project file matrix_system_%2.db is deleted with it and cannot be recovered.</translation>
    </message>
    <message>
        <source>无法删除项目</source>
        <translation>Cannot delete the project</translation>
    </message>
    <message>
        <source>项目“%1”未能删除：项目列表无法写入。</source>
        <translation>Project “%1” was not deleted: the project list cannot be written.</translation>
    </message>
    <message>
        <source>项目文件未删除</source>
        <translation>Project file not deleted</translation>
    </message>
    <message>
        <source>项目“%1”已从列表中删除，但它的项目文件 matrix_system_%2.db 未能删除。</source>
        <translation>Project “%1” was removed from the list, but its project file matrix_system_%2.db could not be deleted.</translation>
    </message>
    <message>
        <source>无法创建项目</source>
        <translation>Cannot create the project</translation>
    </message>
    <message>
        <source>项目“%1”未能创建：项目文件 matrix_system_%2.db 无法写入。</source>
        <translation>Project “%1” was not created: the project file matrix_system_%2.db cannot be written.</translation>
    </message>
    <message>
        <source>复制与恢复</source>
        <translation>Copies</translation>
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
    <name>QMtxApplyDlg</name>
    <message>
        <source>下发到全网</source>
        <translation>Apply to the whole network</translation>
    </message>
    <message>
        <source>每台矩阵只发送与项目不同的部分，逐台发送并等待矩阵确认（每台最多 10 秒）。绿色为就绪，黄色需要注意，红色受阻、不能选择。</source>
        <translation>Each matrix is sent only what differs from the project, one after the other, each waited for until it confirms (at most 10 s). Green is ready, amber needs attention, red is blocked and cannot be chosen.</translation>
    </message>
    <message>
        <source>同时发送基本设置（把登记的地址发给地址不同的矩阵，矩阵会改用该地址）</source>
        <translation>Also send base settings (the registered address goes to matrices reporting another one, which then take it)</translation>
    </message>
    <message>
        <source>重新检查</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>下发</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message numerus="yes">
        <source>正在下发到 %n 台矩阵……</source>
        <translation>
            <numerusform>Sending to %n matrix…</numerusform>
            <numerusform>Sending to %n matrices…</numerusform>
        </translation>
    </message>
    <message>
        <source>正在向 %1 发送并等待确认（第 %2 台，共 %3 台）……</source>
        <translation>Sending to %1 and waiting for its confirmation (%2 of %3)…</translation>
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
        <translation>Serial:</translation>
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
    <message>
        <source>设置矩阵 %1</source>
        <translation>Matrix settings %1</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>子网掩码</source>
        <translation>Subnet mask</translation>
    </message>
    <message>
        <source>网关地址</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>备用IP地址</source>
        <translation>Spare IP address</translation>
    </message>
    <message>
        <source>%1“%2”无效：应为四个 0 到 255 的数，以点分隔，如 192.168.1.10</source>
        <translation>%1 “%2” is not valid: four numbers from 0 to 255 separated by dots, such as 192.168.1.10</translation>
    </message>
    <message>
        <source>缓冲深度“%1”无效：应为 0 到 %2 的十进制数</source>
        <translation>Buffer depth “%1” is not valid: a decimal number from 0 to %2</translation>
    </message>
    <message>
        <source>矩阵 %1 的地址已改为 %2。项目中登记的地址是 %3，也改为 %2 吗？</source>
        <translation>Matrix %1&apos;s address is now %2. The project registers it at %3; change that to %2 too?</translation>
    </message>
    <message>
        <source>更改登记地址</source>
        <translation>Change the registered address</translation>
    </message>
    <message>
        <source>不更改</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>矩阵 %1 的登记地址未能更改：项目文件无法写入。</source>
        <translation>Matrix %1&apos;s registered address was not changed: the project file cannot be written.</translation>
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
    <message>
        <source>%1 与项目的差异</source>
        <translation>%1: differences from the project</translation>
    </message>
    <message>
        <source>%1 %2 与项目的差异</source>
        <translation>%1 %2: differences from the project</translation>
    </message>
    <message>
        <source>尚未收到该矩阵的报告</source>
        <translation>No report from this matrix yet</translation>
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
    <message>
        <source>序列号</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>是否在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>静态规则状态</source>
        <translation>Static rules</translation>
    </message>
    <message>
        <source>超级节点状态</source>
        <translation>Super nodes</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>详情</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>不能下载：</source>
        <translation>Cannot download: </translation>
    </message>
    <message>
        <source>另有 %1 台新设备未显示</source>
        <translation>%1 more new devices not shown</translation>
    </message>
    <message>
        <source>无法注册矩阵 %1：项目已有 %2 台矩阵</source>
        <translation>Cannot register matrix %1: the project already has %2 matrices</translation>
    </message>
    <message>
        <source>已注册矩阵 %1“%2”，地址 %3</source>
        <translation>Matrix %1 “%2” registered at %3</translation>
    </message>
    <message>
        <source>矩阵 %1 的登记未更改，原登记保持不变：%2</source>
        <translation>Matrix %1&apos;s registration was not changed and stays as it was: %2</translation>
    </message>
    <message>
        <source>矩阵 %1 已改为“%2”，地址 %3</source>
        <translation>Matrix %1 changed to “%2” at %3</translation>
    </message>
    <message>
        <source>矩阵 %1 未删除：%2</source>
        <translation>Matrix %1 not deleted: %2</translation>
    </message>
    <message>
        <source>矩阵 %1 不在项目中，没有可删除的登记</source>
        <translation>Matrix %1 is not in the project; there is no registration to delete</translation>
    </message>
    <message>
        <source>删除矩阵 %1“%2”？它的登记将从项目中移除。</source>
        <translation>Delete matrix %1 “%2”? Its registration is removed from the project.</translation>
    </message>
    <message>
        <source>已删除矩阵 %1</source>
        <translation>Matrix %1 deleted</translation>
    </message>
    <message>
        <source>矩阵不在线</source>
        <translation>The matrix is offline</translation>
    </message>
    <message>
        <source>该序列号同时出现在两个地址上（%1 与 %2，冲突）</source>
        <translation>this serial number appears at two addresses (%1 and %2, conflict)</translation>
    </message>
    <message>
        <source>矩阵 %1 的%2已与项目一致，无需下载</source>
        <translation>Matrix %1&apos;s %2 already match the project; nothing to download</translation>
    </message>
    <message>
        <source>（等待矩阵确认）</source>
        <translation> (waiting for the matrix)</translation>
    </message>
    <message>
        <source>下发到全网</source>
        <translation>Apply to the whole network</translation>
    </message>
    <message>
        <source>检查每台登记的矩阵，并把与项目不同的部分逐台发送给它们</source>
        <translation>Checks every registered matrix and sends each, one after the other, what differs from the project</translation>
    </message>
    <message>
        <source>事件日志</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>搜索（序列号、名称或地址）</source>
        <translation>Search (serial, name or address)</translation>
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
    <message>
        <source>注册矩阵 %1</source>
        <translation>Register matrix %1</translation>
    </message>
    <message>
        <source>请输入IP地址</source>
        <translation>Enter an IP address</translation>
    </message>
    <message>
        <source>IP地址“%1”无效：应为四个 0 到 255 的数，以点分隔，如 192.168.1.10</source>
        <translation>IP address “%1” is not valid: four numbers from 0 to 255 separated by dots, such as 192.168.1.10</translation>
    </message>
    <message>
        <source>IP地址 %1 不能是矩阵的地址</source>
        <translation>%1 cannot be a matrix&apos;s IP address</translation>
    </message>
    <message>
        <source>请输入名字</source>
        <translation>Enter a name</translation>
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
    <name>QNodeCsvImportDlg</name>
    <message>
        <source>导入普通节点</source>
        <translation>Import common nodes</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>组号</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>不能导入的行</source>
        <translation>Lines that cannot be imported</translation>
    </message>
    <message>
        <source>按 GB18030 读取</source>
        <translation>Read as GB18030</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>无法导入：%1。</source>
        <translation>Cannot import: %1.</translation>
    </message>
    <message>
        <source>若文件由 Excel 等保存，可按 GB18030 读取。</source>
        <translation>If the file was saved by Excel or the like, try reading it as GB18030.</translation>
    </message>
    <message>
        <source>无法读取 %1</source>
        <translation>Cannot read %1</translation>
    </message>
    <message>
        <source>%1 个节点可以导入，%2 行有错误%3。</source>
        <translation>%1 nodes can be imported, %2 lines have errors%3.</translation>
    </message>
    <message>
        <source>（按 %1 读取）</source>
        <translation> (read as %1)</translation>
    </message>
    <message>
        <source>导入失败，项目没有改变。</source>
        <translation>The import failed; the project is unchanged.</translation>
    </message>
</context>
<context>
    <name>QOpeningSnapshot</name>
    <message>
        <source>未能留下项目备份：找不到项目文件</source>
        <translation>No project backup made: the project file is missing</translation>
    </message>
    <message>
        <source>项目备份已留下，但无法删除较早的备份</source>
        <translation>Project backup made, but older backups could not be deleted</translation>
    </message>
    <message>
        <source>未能留下项目备份：无法写入备份文件夹</source>
        <translation>No project backup made: the backup folder cannot be written</translation>
    </message>
</context>
<context>
    <name>QProjectCopiesDlg</name>
    <message>
        <source>复制与恢复项目</source>
        <translation>Copy and restore projects</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>备份（最新的在前）</source>
        <translation>Backups (newest first)</translation>
    </message>
    <message>
        <source>复制项目</source>
        <translation>Copy project</translation>
    </message>
    <message>
        <source>恢复为新项目</source>
        <translation>Restore as new project</translation>
    </message>
    <message>
        <source>已添加项目 %1：%2</source>
        <translation>Project %1 added: %2</translation>
    </message>
    <message>
        <source>无法复制项目 %1</source>
        <translation>Cannot copy project %1</translation>
    </message>
    <message>
        <source>正在恢复备份……</source>
        <translation>Restoring the backup…</translation>
    </message>
    <message>
        <source>已取消恢复，未添加项目</source>
        <translation>Restore cancelled, no project added</translation>
    </message>
    <message>
        <source>该备份已损坏（不完整或未通过检查），未恢复</source>
        <translation>This backup is damaged (incomplete or failed its check) and was not restored</translation>
    </message>
    <message>
        <source>无法恢复该备份</source>
        <translation>Cannot restore this backup</translation>
    </message>
</context>
<context>
    <name>QProjectEditMenu</name>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>历史记录…</source>
        <translation>History…</translation>
    </message>
    <message>
        <source>撤销 %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>重做 %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>历史记录</source>
        <translation>History</translation>
    </message>
    <message>
        <source>打开项目时</source>
        <translation>As opened</translation>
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
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>切换项目…</source>
        <translation>Switch project…</translation>
    </message>
    <message>
        <source>导出项目…</source>
        <translation>Export project…</translation>
    </message>
    <message>
        <source>导入项目…</source>
        <translation>Import project…</translation>
    </message>
    <message>
        <source>导入普通节点（CSV）…</source>
        <translation>Import common nodes (CSV)…</translation>
    </message>
    <message>
        <source>打印预览…</source>
        <translation>Print preview…</translation>
    </message>
    <message>
        <source>导出 PDF…</source>
        <translation>Export PDF…</translation>
    </message>
    <message>
        <source>正在导出项目……</source>
        <translation>Exporting the project…</translation>
    </message>
    <message>
        <source>已取消导出，%1 未写入</source>
        <translation>Export cancelled, %1 not written</translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>Export failed: %1</translation>
    </message>
    <message>
        <source>项目已导出到 %1</source>
        <translation>Project exported to %1</translation>
    </message>
    <message>
        <source>正在导入项目……</source>
        <translation>Importing the project…</translation>
    </message>
    <message>
        <source>已取消导入，未添加项目</source>
        <translation>Import cancelled, no project added</translation>
    </message>
    <message>
        <source>导入失败：%1</source>
        <translation>Import failed: %1</translation>
    </message>
    <message>
        <source>已导入为项目 %1“%2”，可在项目选择中打开</source>
        <translation>Imported as project %1 “%2”; open it from the project list</translation>
    </message>
    <message>
        <source>已导入 %1 个普通节点</source>
        <translation>%1 common nodes imported</translation>
    </message>
    <message>
        <source>正在写 PDF……</source>
        <translation>Writing the PDF…</translation>
    </message>
    <message>
        <source>已取消，%1 未写入</source>
        <translation>Cancelled, %1 not written</translation>
    </message>
    <message>
        <source>导出 PDF 失败：%1</source>
        <translation>PDF export failed: %1</translation>
    </message>
    <message>
        <source>PDF 已写到 %1</source>
        <translation>PDF written to %1</translation>
    </message>
    <message>
        <source>一致</source>
        <translation>match</translation>
    </message>
    <message>
        <source>不同</source>
        <translation>differ</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>在线；地址%1；静态规则%2；超级节点%3</source>
        <translation>Online; address: %1; static rules: %2; super nodes: %3</translation>
    </message>
    <message>
        <source>导出项目</source>
        <translation>Export project</translation>
    </message>
    <message>
        <source>项目文件 (*.json)</source>
        <translation>Project files (*.json)</translation>
    </message>
    <message>
        <source>导入项目</source>
        <translation>Import project</translation>
    </message>
    <message>
        <source>导入普通节点</source>
        <translation>Import common nodes</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv *.txt)</source>
        <translation>CSV files (*.csv *.txt)</translation>
    </message>
    <message>
        <source>导出 PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>正在排版打印预览……</source>
        <translation>Laying out the print preview…</translation>
    </message>
    <message>
        <source>事件日志…</source>
        <translation>Event log…</translation>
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
        <source>请输入项目名称</source>
        <translation>Enter a project name</translation>
    </message>
    <message>
        <source>已有名为“%1”的项目，请换一个名称</source>
        <translation>There is already a project named “%1”; choose another name</translation>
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
        <source>集合编辑：集合 %1“%2”</source>
        <translation>Set members: set %1 “%2”</translation>
    </message>
    <message>
        <source>集合 %1 不能包含它自己</source>
        <translation>Set %1 cannot contain itself</translation>
    </message>
    <message>
        <source>集合 %1 已经（直接或经由其他集合）包含集合 %2，不能再反过来包含它</source>
        <translation>Set %1 already contains set %2 (directly or through other sets) and cannot be contained in it</translation>
    </message>
    <message>
        <source>普通节点</source>
        <translation>Common nodes</translation>
    </message>
    <message>
        <source>超级节点</source>
        <translation>Super nodes</translation>
    </message>
    <message>
        <source>集合</source>
        <translation>Sets</translation>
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
    <message>
        <source>编号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>集合编号“%1”无效：应为 %2 到 %3 的十进制数</source>
        <translation>Set number “%1” is not valid: a decimal number from %2 to %3</translation>
    </message>
    <message>
        <source>请输入集合名字</source>
        <translation>Enter a set name</translation>
    </message>
    <message>
        <source>集合编号 %1 已被“%2”占用</source>
        <translation>Set number %1 is taken by “%2”</translation>
    </message>
    <message>
        <source>已添加集合 %1“%2”</source>
        <translation>Set %1 “%2” added</translation>
    </message>
    <message>
        <source>集合 %1“%2”仍被使用。删除它，并从这些地方移除？</source>
        <translation>Set %1 “%2” is still in use. Delete it and remove it from these places?</translation>
    </message>
    <message>
        <source>删除并移除</source>
        <translation>Delete and remove</translation>
    </message>
    <message>
        <source>集合 %1</source>
        <translation>Set %1</translation>
    </message>
    <message>
        <source>集合 %1未删除</source>
        <translation>Set %1 not deleted</translation>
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
        <source>目的成员：</source>
        <translation>Destinations:</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>规则 %1 的</source>
        <translation>Rule %1: </translation>
    </message>
    <message>
        <source>源</source>
        <translation>source</translation>
    </message>
    <message>
        <source>目的</source>
        <translation>destination</translation>
    </message>
    <message>
        <source>节点 %1 已是本规则的%2成员</source>
        <translation>Node %1 is already a %2 of this rule</translation>
    </message>
    <message>
        <source>节点 %1 已是本规则的%2成员，不能同时作为%3成员</source>
        <translation>Node %1 is already a %2 of this rule and cannot be a %3 as well</translation>
    </message>
    <message>
        <source>加入源成员</source>
        <translation>Add as sources</translation>
    </message>
    <message>
        <source>加入目的成员</source>
        <translation>Add as destinations</translation>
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
        <translation>Grid</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>规则</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>没有源和目标</source>
        <translation>no sources and no destinations</translation>
    </message>
    <message>
        <source>没有源</source>
        <translation>no sources</translation>
    </message>
    <message>
        <source>没有目标</source>
        <translation>no destinations</translation>
    </message>
    <message>
        <source>规则不完整：%1。它不会下发到矩阵，也不参与比较。</source>
        <translation>Incomplete rule: %1. It is not sent to the matrix and not compared.</translation>
    </message>
</context>
<context>
    <name>QStatusLineWidget</name>
    <message>
        <source>单击查看事件日志</source>
        <translation>Click to see the event log</translation>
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
        <source>按键内容列表：%1（超级节点 %2）按键 %3“%4”</source>
        <translation>Key members: %1 (super node %2) key %3 “%4”</translation>
    </message>
    <message>
        <source>普通节点</source>
        <translation>Common nodes</translation>
    </message>
    <message>
        <source>超级节点</source>
        <translation>Super nodes</translation>
    </message>
    <message>
        <source>集合</source>
        <translation>Sets</translation>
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
        <translation>Send</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>超级节点 %1“%2”的按键</source>
        <translation>Keys of super node %1 “%2”</translation>
    </message>
    <message>
        <source>请输入按键名字</source>
        <translation>Enter a key name</translation>
    </message>
    <message>
        <source>请先在左侧选择一个超级节点</source>
        <translation>Choose a super node on the left first</translation>
    </message>
    <message>
        <source>按键 %1 已被“%2”占用</source>
        <translation>Key %1 is taken by “%2”</translation>
    </message>
    <message>
        <source>已添加按键 %1“%2”</source>
        <translation>Key %1 “%2” added</translation>
    </message>
    <message>
        <source>按键 %1</source>
        <translation>Key %1</translation>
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
    <message>
        <source>超级无线终端-VQ810</source>
        <translation>Wireless VQ810</translation>
    </message>
    <message>
        <source>超级有线终端-HN7650</source>
        <translation>Wired HN7650</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>请输入超级节点名字</source>
        <translation>Enter a super node name</translation>
    </message>
    <message>
        <source>超级节点编号应为 %1 到 %2</source>
        <translation>The super node number must be %1 to %2</translation>
    </message>
    <message>
        <source>超级节点编号 %1 已被“%2”占用</source>
        <translation>Super node number %1 is taken by “%2”</translation>
    </message>
    <message>
        <source>已添加超级节点 %1“%2”</source>
        <translation>Super node %1 “%2” added</translation>
    </message>
    <message>
        <source>删除超级节点 %1“%2”？它的 %3 个按键及按键编程将一起删除。</source>
        <translation>Delete super node %1 “%2”? Its %3 keys and their programming are deleted with it.</translation>
    </message>
    <message>
        <source>它还被以下地方使用，将从这些地方移除：</source>
        <translation>It is also used in these places and will be removed from them:</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除并移除</source>
        <translation>Delete and remove</translation>
    </message>
    <message>
        <source>超级节点 %1</source>
        <translation>Super node %1</translation>
    </message>
    <message>
        <source>超级节点 %1未删除</source>
        <translation>Super node %1 not deleted</translation>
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
    <message>
        <source>区域号“%1”无效：应为 1 到 %2 的十进制数</source>
        <translation>Zone number “%1” is not valid: a decimal number from 1 to %2</translation>
    </message>
    <message>
        <source>请输入区域名字</source>
        <translation>Enter a zone name</translation>
    </message>
    <message>
        <source>区域号 %1 已被“%2”占用</source>
        <translation>Zone number %1 is taken by “%2”</translation>
    </message>
    <message>
        <source>已添加区域 %1“%2”</source>
        <translation>Zone %1 “%2” added</translation>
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
    <message>
        <source>区域ID</source>
        <translation>Zone ID</translation>
    </message>
    <message>
        <source>区域ID(十六进制)</source>
        <translation>Zone ID (hex)</translation>
    </message>
    <message>
        <source>区域名字</source>
        <translation>Zone name</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>区域 %1</source>
        <translation>Zone %1</translation>
    </message>
    <message>
        <source>区域 %1“%2”下还有节点。删除区域，同时删除这些节点，并从使用它们的地方移除？</source>
        <translation>Zone %1 “%2” still has nodes. Delete the zone and its nodes, and remove them wherever they are used?</translation>
    </message>
    <message>
        <source>删除并移除</source>
        <translation>Delete and remove</translation>
    </message>
    <message>
        <source>区域 %1未删除</source>
        <translation>Zone %1 not deleted</translation>
    </message>
</context>
<context>
    <name>RecordList</name>
    <message>
        <source>   删除</source>
        <translation>    Delete</translation>
    </message>
</context>
<context>
    <name>References</name>
    <message>
        <source>规则%1的源</source>
        <translation>Rule %1 sources</translation>
    </message>
    <message>
        <source>规则%1的目标</source>
        <translation>Rule %1 destinations</translation>
    </message>
    <message>
        <source>%1的按键%2</source>
        <translation>%1 key %2</translation>
    </message>
    <message>
        <source>集合%1%2</source>
        <translation>Set %1 %2</translation>
    </message>
    <message>
        <source>节点%1%2</source>
        <translation>Node %1 %2</translation>
    </message>
    <message>
        <source>共 %1 处</source>
        <translation>%1 places in all</translation>
    </message>
</context>
<context>
    <name>StoreFailure</name>
    <message>
        <source>项目文件只写入了一部分</source>
        <translation>The project file was only partly written</translation>
    </message>
    <message>
        <source>项目文件无法写入</source>
        <translation>The project file cannot be written</translation>
    </message>
    <message>
        <source>%1（错误 %2）</source>
        <translation>%1 (error %2)</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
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
