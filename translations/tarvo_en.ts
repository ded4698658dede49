<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BatchRecordFile</name>
    <message>
        <source>%1：已有的文件不是批量记录，未改动；请换一个文件名</source>
        <translation>%1: the file there is no batch record and was left as it is; choose another name</translation>
    </message>
    <message>
        <source>%1：已有的批量记录属于另一种操作，未改动；请换一个文件名</source>
        <translation>%1: the batch record there is of another operation and was left as it is; choose another name</translation>
    </message>
</context>
<context>
    <name>BatchRecordHtml</name>
    <message>
        <source>分配地址</source>
        <translation>Assign addresses</translation>
    </message>
    <message>
        <source>应用配置文件</source>
        <translation>Apply a configuration file</translation>
    </message>
    <message>
        <source>对照配置文件检查</source>
        <translation>Check against a configuration file</translation>
    </message>
    <message>
        <source>未读取</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>Ended</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>%1台仪表中%2台</source>
        <translation>%2 of %1 modules</translation>
    </message>
    <message>
        <source>原地址</source>
        <translation>Address before</translation>
    </message>
    <message>
        <source>新地址</source>
        <translation>Address after</translation>
    </message>
    <message>
        <source>仪表识别</source>
        <translation>Module identity</translation>
    </message>
    <message>
        <source>固件版本</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>通道数</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>已写入</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>Confirmed</translation>
    </message>
    <message>
        <source>不同</source>
        <translation>Differing</translation>
    </message>
    <message>
        <source>通道状态</source>
        <translation>Channel health</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>是</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>no</translation>
    </message>
    <message>
        <source>批量记录</source>
        <translation>Batch record</translation>
    </message>
</context>
<context>
    <name>BenchCommand</name>
    <message>
        <source>线路模型：请求 %1 字节 %2 ms，应答 %3 字节 %4 ms，帧间隔 %5 ms；一次读取至少 %6 ms</source>
        <translation>Line model: request %1 bytes %2 ms, reply %3 bytes %4 ms, frame gap %5 ms; a read takes at least %6 ms</translation>
    </message>
    <message>
        <source>应答时间中位数 %1 ms，其中应答字符 %2 ms，其余 %3 ms 为仪表处理和转换器延迟</source>
        <translation>Median response time %1 ms: reply characters %2 ms, the other %3 ms module processing and converter latency</translation>
    </message>
    <message>
        <source>USB转换器 ttyUSB%1 的延迟定时器：%2 ms（每个应答最多多等这么久）</source>
        <translation>Latency timer of USB converter ttyUSB%1: %2 ms (each reply may wait up to this much longer)</translation>
    </message>
    <message>
        <source>%1 次读取 %2 个测量值，失败 %3 次</source>
        <translation>%1 reads of %2 measured values, %3 failed</translation>
    </message>
    <message>
        <source>应答时间（请求最后一个字节到应答最后一个字节）：</source>
        <translation>Response time (request&apos;s last byte to reply&apos;s last byte): </translation>
    </message>
    <message>
        <source>应答时间中位数 %1 ms，短于网关串口上请求和应答字符的 %2 ms：网关的串口速率可能不是 --baud 所给的速率</source>
        <translation>Median response time %1 ms, shorter than the %2 ms of request and reply characters on the gateway&apos;s serial line: the gateway&apos;s serial rate may not be the --baud given</translation>
    </message>
    <message>
        <source>应答时间中位数 %1 ms，其中网关串口上的请求和应答字符 %2 ms，其余 %3 ms 为仪表处理、网关和网络延迟</source>
        <translation>Median response time %1 ms: request and reply characters on the gateway&apos;s serial line %2 ms, the other %3 ms module processing, gateway and network latency</translation>
    </message>
    <message>
        <source>Modbus TCP网关与仪表之间的串口线路不由本软件设置，没有线路模型</source>
        <translation>The serial line between a Modbus TCP gateway and the module is not set by this program: no line model</translation>
    </message>
    <message>
        <source>网关串口线路模型（%1 bit/s）：请求 %2 字节 %3 ms，应答 %4 字节 %5 ms，帧间隔 %6 ms；一次读取至少 %7 ms</source>
        <translation>Gateway&apos;s serial line model (%1 bit/s): request %2 bytes %3 ms, reply %4 bytes %5 ms, frame gap %6 ms; a read takes at least %7 ms</translation>
    </message>
    <message>
        <source>%1 轮，每轮 %2 ms；线路模型（各仪表的帧间隔、请求字符和实测应答时间）%3 ms，实测为模型的 %4 倍</source>
        <translation>%1 rounds, %2 ms a round; line model (each module&apos;s inter-frame gap, request characters and measured response time) %3 ms; measured %4 x the model</translation>
    </message>
</context>
<context>
    <name>BusCommand</name>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>总线上未找到仪表（%1个地址）</source>
        <translation>No module found on the line (%1 addresses)</translation>
    </message>
</context>
<context>
    <name>BusSession</name>
    <message>
        <source>地址%1：%2</source>
        <translation>Address %1: %2</translation>
    </message>
    <message>
        <source>未找到仪表（%1个地址）</source>
        <translation>No module found (%1 addresses)</translation>
    </message>
</context>
<context>
    <name>BusTexts</name>
    <message>
        <source>新目录</source>
        <translation>newer catalogue</translation>
    </message>
    <message>
        <source>旧目录</source>
        <translation>older catalogue</translation>
    </message>
    <message>
        <source>地址%1 · %2 · 固件%3 · %4 · %5通道</source>
        <translation>Address %1 · %2 · firmware %3 · %4 · %5 channels</translation>
    </message>
    <message>
        <source>地址%1：仪表“%2”应答了，但无法读取其描述：%3</source>
        <translation>Address %1: module &quot;%2&quot; answered, but could not be described: %3</translation>
    </message>
    <message>
        <source>地址%1：其他设备（识别文本“%2”）</source>
        <translation>Address %1: another device (identity &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>地址%1：应答CRC错误（可能有两台仪表使用同一地址）：%2</source>
        <translation>Address %1: reply with a CRC error (two modules at one address?): %2</translation>
    </message>
    <message>
        <source>地址%1：应答不是仪表的（%2）：%3</source>
        <translation>Address %1: a reply that is no module&apos;s (%2): %3</translation>
    </message>
    <message>
        <source>找到%1台仪表（%2个地址，用时%3秒）</source>
        <translation>Found %1 modules (%2 addresses, %3 s)</translation>
    </message>
    <message>
        <source>注意：此总线上的仪表分属两种参数目录（固件低于135的旧目录和135及以上的新目录），它们的参数页不同，一个配置文件只适用于其中一种</source>
        <translation>Note: the modules on this line belong to two parameter catalogues (the older below firmware 135, the newer from 135 on); their pages differ, and one configuration file fits only one of them</translation>
    </message>
    <message>
        <source>仪表“%1”已从地址%2改到地址%3，并在新地址上确认</source>
        <translation>Module &quot;%1&quot; moved from address %2 to address %3 and confirmed there</translation>
    </message>
    <message>
        <source>地址%1没有本系列仪表应答：未写入任何参数</source>
        <translation>No module of this family answers at address %1: nothing written</translation>
    </message>
    <message>
        <source>地址%1的应答CRC错误，疑似有两台仪表使用这个地址：未写入任何参数</source>
        <translation>The replies at address %1 fail their CRC, probably two modules at that address: nothing written</translation>
    </message>
    <message>
        <source>地址%1已被占用：未写入任何参数</source>
        <translation>Address %1 is taken: nothing written</translation>
    </message>
    <message>
        <source>没有空闲的地址：未写入任何参数</source>
        <translation>No free address: nothing written</translation>
    </message>
    <message>
        <source>目标地址与原地址相同（%1）：未写入任何参数</source>
        <translation>The new address is the old one (%1): nothing written</translation>
    </message>
    <message>
        <source>写入地址失败（%1）：仪表仍在地址%2</source>
        <translation>Writing the address failed (%1): the module is still at address %2</translation>
    </message>
    <message>
        <source>已写入新地址%1，但仪表在新地址上没有应答：请检查仪表</source>
        <translation>New address %1 written, but the module does not answer there: check the module</translation>
    </message>
    <message>
        <source>已写入新地址%1，但在新地址上应答的不是原来的仪表“%2”</source>
        <translation>New address %1 written, but what answers there is not module &quot;%2&quot;</translation>
    </message>
    <message>
        <source>已写入新地址%1，仪表在新地址上应答，但原地址%2仍有应答</source>
        <translation>New address %1 written and the module answers there, but old address %2 still answers</translation>
    </message>
    <message>
        <source>已取消：未写入任何参数</source>
        <translation>Cancelled: nothing written</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>online</translation>
    </message>
    <message>
        <source>无应答（自 %1）</source>
        <translation>no answer since %1</translation>
    </message>
    <message>
        <source>已更换（现为“%1”，固件%2）</source>
        <translation>replaced (now “%1”, firmware %2)</translation>
    </message>
    <message>
        <source>疑似地址冲突（地址%1可能有两台仪表）</source>
        <translation>possibly two modules at address %1</translation>
    </message>
    <message>
        <source>地址%1：应答%2次，超时%3次，CRC错误%4次，应答时间 p50 %5 ms，p99 %6 ms</source>
        <translation>Address %1: %2 answers, %3 time-outs, %4 CRC errors, response time p50 %5 ms, p99 %6 ms</translation>
    </message>
    <message>
        <source>总线上还有另一个主站：发送前的%1 ms内听到%2个字节，其中%3个有效帧（地址%4）。两个主站同时发送会互相干扰</source>
        <translation>Another master is on the line: in %1 ms before sending, %2 bytes were heard, %3 of them in valid frames (addresses %4). Two masters sending at once disturb each other</translation>
    </message>
    <message>
        <source>总线不安静：发送前的%1 ms内听到%2个字节（没有有效帧），可能有另一个主站或干扰</source>
        <translation>The line is not quiet: in %1 ms before sending, %2 bytes were heard (no valid frame); another master or interference may be on it</translation>
    </message>
    <message>
        <source>仪表“%1”（地址%2）已改为%3，并在新设置上确认</source>
        <translation>Module &quot;%1&quot; (address %2) moved to %3 and confirmed there</translation>
    </message>
    <message>
        <source>仪表没有%1 bit/s的波特率：未写入任何参数</source>
        <translation>The module has no rate of %1 bit/s: nothing written</translation>
    </message>
    <message>
        <source>经网关连接时无法跟随仪表到新的波特率或校验位（网关的串口设置不会随之改变）：未写入任何参数</source>
        <translation>Through a gateway the module cannot be followed to another rate or parity (the gateway&apos;s serial settings would not change with it): nothing written</translation>
    </message>
    <message>
        <source>仪表已在%1：未写入任何参数</source>
        <translation>The module is already at %1: nothing written</translation>
    </message>
    <message>
        <source>写入通讯参数失败（%1）：已写入%2项，仪表应在%3</source>
        <translation>Writing the communication settings failed (%1): %2 written, the module should be at %3</translation>
    </message>
    <message>
        <source>已写入%1，但串口无法以%2重新打开：未能确认仪表</source>
        <translation>%1 written, but the port could not be reopened at %2: the module is not confirmed</translation>
    </message>
    <message>
        <source>已写入%1，但仪表在新设置上没有应答：请检查仪表</source>
        <translation>%1 written, but the module does not answer at the new settings: check the module</translation>
    </message>
    <message>
        <source>已写入%1，但在新设置上应答的不是原来的仪表“%2”</source>
        <translation>%1 written, but what answers at the new settings is not module &quot;%2&quot;</translation>
    </message>
    <message>
        <source>已写入%1，仪表在新设置上应答，但地址%2在原设置上仍有应答</source>
        <translation>%1 written and the module answers at the new settings, but address %2 still answers at the old ones</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>地址%1的仪表仍在%2：串口改为%3后将无法与它们通讯，请把它们也改为%3</source>
        <translation>The modules at addresses %1 stay at %2: with the port at %3 they can no longer be reached; move them to %3 as well</translation>
    </message>
    <message>
        <source>%1 关闭</source>
        <translation>%1 off</translation>
    </message>
    <message>
        <source>%1 超下限</source>
        <translation>%1 under range</translation>
    </message>
    <message>
        <source>%1 超上限</source>
        <translation>%1 over range</translation>
    </message>
</context>
<context>
    <name>CaliParam</name>
    <message>
        <source>AD码值</source>
        <translation>AD count</translation>
    </message>
</context>
<context>
    <name>CellValue</name>
    <message>
        <source> (无此选项)</source>
        <translation> (no such option)</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>--%1：“%2”不是%3到%4之间的整数</source>
        <translation>--%1: &quot;%2&quot; is not a whole number from %3 to %4</translation>
    </message>
    <message>
        <source>--%1“%2”：%3</source>
        <translation>--%1 &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>--port、--tcp 和 --modbus-tcp 只能给出一个</source>
        <translation>--port, --tcp and --modbus-tcp exclude each other</translation>
    </message>
    <message>
        <source>需要 --port（COMn 或设备路径，如 /dev/ttyUSB0），网关则用 --tcp / --modbus-tcp 主机:端口</source>
        <translation>--port is required (COMn or a device path such as /dev/ttyUSB0), or --tcp / --modbus-tcp HOST:PORT for a gateway</translation>
    </message>
    <message>
        <source>--port：“%1”既不是 COM1..COM255，也不是设备路径</source>
        <translation>--port: &quot;%1&quot; is neither COM1..COM255 nor a device path</translation>
    </message>
    <message>
        <source>--parity：“%1”不是 even、none 或 odd</source>
        <translation>--parity: &quot;%1&quot; is not even, none or odd</translation>
    </message>
    <message>
        <source>%1：访问密码必须是0到%2之间的整数</source>
        <translation>%1: the access code must be a whole number from 0 to %2</translation>
    </message>
    <message>
        <source>--%1 不是 %2 命令的选项</source>
        <translation>--%1 does not belong to the %2 command</translation>
    </message>
    <message>
        <source>没有给出命令</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>未知命令“%1”</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>用法：tarvo-cli [选项] %1</source>
        <translation>usage: tarvo-cli [options] %1</translation>
    </message>
    <message>
        <source>--%1 需要一个文件名</source>
        <translation>--%1 needs a file name</translation>
    </message>
    <message>
        <source>%1 和 %2 写入同一个文件（%3），其中一个会丢失</source>
        <translation>%1 and %2 write the same file (%3): one of them would be lost</translation>
    </message>
    <message>
        <source>未知选项：%1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>%1 后面缺少值</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 不带值</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>%1 命令需要访问密码：--code 或 TARVO_CODE</source>
        <translation>the %1 command needs an access code: --code or TARVO_CODE</translation>
    </message>
    <message>
        <source>参数“%1”不是有效的UTF-8文本：文件名和参数须为UTF-8，请改名后再试</source>
        <translation>argument &quot;%1&quot; is not valid UTF-8: file names and arguments must be UTF-8; rename the file and try again</translation>
    </message>
    <message>
        <source>--lang：“%1”不是 en 或 zh</source>
        <translation>--lang: &quot;%1&quot; is not en or zh</translation>
    </message>
    <message>
        <source>monitor-line 监听一条总线：请用 --port，或用 --tcp 连接转发 RTU 帧的网关（Modbus TCP 网关只转发请求和应答，没有总线可听）</source>
        <translation>monitor-line listens to a line: use --port, or --tcp for a gateway of RTU frames (a Modbus TCP gateway forwards requests and answers, there is no line to hear)</translation>
    </message>
    <message>
        <source>--find-line 需要串口：网关串口的速率和校验由网关设定</source>
        <translation>--find-line needs a serial port: a gateway sets its serial line&apos;s rate and parity</translation>
    </message>
    <message>
        <source>--catalogue：“%1”不是 older 或 newer</source>
        <translation>--catalogue: &quot;%1&quot; is not older or newer</translation>
    </message>
    <message>
        <source>--addresses：“%1”不是1到247的地址或地址范围，或者重复了（例如 1-8,12）</source>
        <translation>--addresses: &quot;%1&quot; is no address or range of 1 to 247, or it repeats one (e.g. 1-8,12)</translation>
    </message>
    <message>
        <source>--address：地址%1在列表中出现了两次（“%2”）</source>
        <translation>--address: address %1 appears twice in the list (&quot;%2&quot;)</translation>
    </message>
    <message>
        <source>--address：“%1”不是1到247的地址或地址范围（例如 1-8,12）</source>
        <translation>--address: &quot;%1&quot; is not an address or a range of addresses from 1 to 247 (e.g. 1-8,12)</translation>
    </message>
    <message>
        <source>--line-rows 只用于一个仪表：文件的通讯地址会让所有仪表使用同一地址，改了波特率或校验位的仪表也无法在本线路上回读；请逐个仪表写入</source>
        <translation>--line-rows is for one module only: the file&apos;s address would put every module at one address, and a module moved to another rate or parity cannot be read back on this line; write them module by module</translation>
    </message>
    <message>
        <source>--dry-run 只用于一个仪表；多个仪表与文件的不同之处请用 diff 查看</source>
        <translation>--dry-run is for one module only; use diff to see how several modules differ from the file</translation>
    </message>
    <message>
        <source>--address：只有 monitor、bench、save、report、restore 和 diff 命令接受地址列表（“%1”）</source>
        <translation>--address: only the monitor, bench, save, report, restore and diff commands take a list of addresses (&quot;%1&quot;)</translation>
    </message>
    <message>
        <source>assign 需要 --from，以及 --to、--rate 或 --new-parity</source>
        <translation>assign needs --from, and --to, --rate or --new-parity</translation>
    </message>
    <message>
        <source>--rate：“%1”不是仪表的波特率（%2）</source>
        <translation>--rate: &quot;%1&quot; is not a rate of the module (%2)</translation>
    </message>
    <message>
        <source>--new-parity：“%1”不是 even、none 或 odd</source>
        <translation>--new-parity: &quot;%1&quot; is not even, none or odd</translation>
    </message>
    <message>
        <source>restore 和 diff 只在给出 --address 地址列表时写批量记录（--batch-record）</source>
        <translation>restore and diff keep a batch record (--batch-record) only with an --address list</translation>
    </message>
    <message>
        <source>文件名中的“{%1}”不是已知的名称：可用 {address}、{identity}、{date}</source>
        <translation>&quot;{%1}&quot; in the file name names nothing: {address}, {identity} and {date} can be used</translation>
    </message>
    <message>
        <source>文件名“%1”中的“{”没有对应的“}”</source>
        <translation>The &quot;{&quot; in the file name &quot;%1&quot; has no &quot;}&quot;</translation>
    </message>
    <message>
        <source>%1台仪表会写入同一个文件“%2”：文件名中请用 {address}（或 {identity}）</source>
        <translation>%1 modules would write one file &quot;%2&quot;: use {address} (or {identity}) in the file name</translation>
    </message>
</context>
<context>
    <name>CliRecorder</name>
    <message>
        <source>tarvo-cli: 等待读取命名管道 %1 的程序…</source>
        <translation>tarvo-cli: waiting for a program to read the named pipe %1...</translation>
    </message>
</context>
<context>
    <name>CliSession</name>
    <message>
        <source>此串口无法打开！%1 不存在</source>
        <translation>The port cannot be opened! %1 does not exist</translation>
    </message>
    <message>
        <source>仪表没有地址%1的参数</source>
        <translation>The module has no parameter at address %1</translation>
    </message>
    <message>
        <source>查询参数状态时发生错误：%1</source>
        <translation>Querying the parameter status failed: %1</translation>
    </message>
    <message>
        <source>%1（%2：%3）</source>
        <translation>%1 (%2: %3)</translation>
    </message>
    <message>
        <source>；确认无误后可用 --force 继续</source>
        <translation>; once you are sure, --force goes on</translation>
    </message>
</context>
<context>
    <name>CliTexts</name>
    <message>
        <source>此访问级别下没有可读的参数</source>
        <translation>No parameter can be read at this access level</translation>
    </message>
    <message>
        <source>已写入并核对</source>
        <translation>written and verified</translation>
    </message>
    <message>
        <source>已写入（通讯设置已变，未读回）</source>
        <translation>written (line settings changed, not read back)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>用法：tarvo-max [选项]
TARVO 740-742 八通道模拟量输入模块的配置与测试软件（串口 Modbus RTU 主站）。

选项：
  -h, --help      显示本帮助并退出
  -v, --version   显示版本并退出
  Qt 的选项（例如 -platform offscreen）同样可用。

需要图形显示（DISPLAY 或 WAYLAND_DISPLAY）；没有显示时可用 xvfb-run 运行。
设置文件：%1
端口链接文件夹：%2
</source>
        <translation>Usage: tarvo-max [options]
Configuration and test program for the TARVO 740-742 eight-channel analog input modules (serial Modbus RTU master).

Options:
  -h, --help      show this help and exit
  -v, --version   show the version and exit
  Qt&apos;s options (e.g. -platform offscreen) work as well.

Needs a graphical display (DISPLAY or WAYLAND_DISPLAY); without one, run it under xvfb-run.
Settings file: %1
Port link folder: %2
</translation>
    </message>
</context>
<context>
    <name>CompareTexts</name>
    <message>
        <source>（无此参数）</source>
        <translation>(no such parameter)</translation>
    </message>
    <message>
        <source>无差异</source>
        <translation>No differences</translation>
    </message>
    <message>
        <source>（当前权限下不可读）</source>
        <translation>(not readable at this access level)</translation>
    </message>
</context>
<context>
    <name>ConfigCommands</name>
    <message>
        <source>%1 个参数已保存到 %2</source>
        <translation>%1 parameters saved to %2</translation>
    </message>
</context>
<context>
    <name>ConfigFileTexts</name>
    <message>
        <source>数字</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>true或false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>对象</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>数组</source>
        <translation>an array</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>text</translation>
    </message>
    <message>
        <source>通讯设置：</source>
        <translation>Line settings: </translation>
    </message>
    <message>
        <source>仪表信息：</source>
        <translation>Module: </translation>
    </message>
    <message>
        <source>状态中</source>
        <translation>in its status: </translation>
    </message>
    <message>
        <source>内容不是一个JSON对象</source>
        <translation>the content is not a JSON object</translation>
    </message>
    <message>
        <source>不是TARVO-MAX参数配置文件（缺少“format”: &quot;tarvo-max-config&quot;）</source>
        <translation>not a TARVO-MAX configuration file (&quot;format&quot;: &quot;tarvo-max-config&quot; is missing)</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>第%1个参数（地址%2）：</source>
        <translation>parameter %1 (address %2): </translation>
    </message>
    <message>
        <source>第%1个参数：</source>
        <translation>parameter %1: </translation>
    </message>
    <message>
        <source>不是有效的JSON（第%1字节处：%2）</source>
        <translation>not valid JSON (at byte %1: %2)</translation>
    </message>
    <message>
        <source>不支持的文件格式版本%1（本软件读取版本%2）</source>
        <translation>unsupported file format version %1 (this program reads version %2)</translation>
    </message>
    <message>
        <source>文件过大（%1字节）</source>
        <translation>the file is too large (%1 bytes)</translation>
    </message>
    <message>
        <source>缺少%1</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>%1应为%2</source>
        <translation>%1 should be %2</translation>
    </message>
    <message>
        <source>%1应为%2到%3的整数，文件中为%4</source>
        <translation>%1 should be a whole number from %2 to %3, the file has %4</translation>
    </message>
    <message>
        <source>“parity”应为N、O或E，文件中为%1</source>
        <translation>&quot;parity&quot; should be N, O or E, the file has %1</translation>
    </message>
    <message>
        <source>参数表%1与固件版本%2不符（应为%3）</source>
        <translation>parameter table %1 does not match firmware version %2 (should be %3)</translation>
    </message>
    <message>
        <source>未知的种类%1</source>
        <translation>unknown kind %1</translation>
    </message>
    <message>
        <source>种类应为“%1”，文件中为“%2”</source>
        <translation>the kind should be &quot;%1&quot;, the file has &quot;%2&quot;</translation>
    </message>
    <message>
        <source>值%1超出单精度浮点数的范围</source>
        <translation>value %1 is beyond the range of a single-precision float</translation>
    </message>
    <message>
        <source>值应为整数，文件中为%1</source>
        <translation>the value should be a whole number, the file has %1</translation>
    </message>
    <message>
        <source>值%1超出整数的范围（-2147483648到2147483647）</source>
        <translation>value %1 is beyond the integer range (-2147483648 to 2147483647)</translation>
    </message>
    <message>
        <source>此地址不在固件版本%1的参数表中</source>
        <translation>this address is not in the parameter table of firmware version %1</translation>
    </message>
    <message>
        <source>地址%1重复出现</source>
        <translation>address %1 appears more than once</translation>
    </message>
    <message>
        <source>第%1个参数不是对象</source>
        <translation>parameter %1 is not an object</translation>
    </message>
    <message>
        <source>配置文件有误：%1</source>
        <translation>Configuration file error: %1</translation>
    </message>
</context>
<context>
    <name>ConfigQuestions</name>
    <message>
        <source>从文件恢复参数</source>
        <translation>Restore from file</translation>
    </message>
    <message>
        <source>文件“%1”已存在，是否替换？</source>
        <translation>The file &quot;%1&quot; exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>ConnectTexts</name>
    <message>
        <source>仪表型号与本软件不匹配</source>
        <translation>The module model does not match this program</translation>
    </message>
    <message>
        <source>读取仪表参数时发生错误
请检查仪表工作状态或通讯参数是否正确</source>
        <translation>Reading the module failed.
Check that the module is working and the line settings are right.</translation>
    </message>
    <message>
        <source>仪表型号与本软件不匹配（识别文本“%1”）</source>
        <translation>The module model does not match this program (identity &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>仪表报告的通道数量（%1）无效，本软件支持1至8个通道！</source>
        <translation>The module reports an invalid channel count (%1); this program supports 1 to 8 channels!</translation>
    </message>
    <message>
        <source>读取仪表参数时发生错误：%1（%2，地址%3）</source>
        <translation>Reading the module failed: %1 (%2, address %3)</translation>
    </message>
</context>
<context>
    <name>DifferencesCsv</name>
    <message>
        <source>页面</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>参数地址</source>
        <translation>Address</translation>
    </message>
</context>
<context>
    <name>FailureTexts</name>
    <message>
        <source>无法打开文件：</source>
        <translation>Cannot open the file: </translation>
    </message>
    <message>
        <source>读取文件失败：</source>
        <translation>Reading the file failed: </translation>
    </message>
    <message>
        <source>无法创建文件：</source>
        <translation>Cannot create the file: </translation>
    </message>
    <message>
        <source>写入文件失败：</source>
        <translation>Writing the file failed: </translation>
    </message>
    <message>
        <source>保存文件失败：</source>
        <translation>Saving the file failed: </translation>
    </message>
    <message>
        <source>当前权限下没有可读取的参数，请先输入密码</source>
        <translation>No parameter can be read at the current access level; enter the code first</translation>
    </message>
    <message>
        <source>磁盘空间不足或设备不可用</source>
        <translation>disk full or device unavailable</translation>
    </message>
    <message>
        <source>通讯失败：%1</source>
        <translation>Communication failed: %1</translation>
    </message>
    <message>
        <source>参数“%1”（地址%2）的值不是有效数字（%3），无法保存</source>
        <translation>The value of parameter &quot;%1&quot; (address %2) is not a valid number (%3) and cannot be saved</translation>
    </message>
    <message>
        <source>回读失败，%1</source>
        <translation>read-back failed, %1</translation>
    </message>
    <message>
        <source>回读值%1与写入值%2不同</source>
        <translation>read back %1, differs from the %2 written</translation>
    </message>
    <message>
        <source>不能写入：</source>
        <translation>Cannot write: </translation>
    </message>
    <message>
        <source>仪表拒绝了写入的值（异常码%1：%2）</source>
        <translation>the module refused the value written (exception %1: %2)</translation>
    </message>
</context>
<context>
    <name>FileChooser</name>
    <message>
        <source>参数文件 (*.tarvo.json)</source>
        <translation>Parameter files (*.tarvo.json)</translation>
    </message>
    <message>
        <source>PDF文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>CSV文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>抓包文件 (*.pcapng)</source>
        <translation>Captures (*.pcapng)</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>PNG图片 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
</context>
<context>
    <name>FillFailureText</name>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>端口已断开</source>
        <translation>Port disconnected</translation>
    </message>
    <message>
        <source>通讯失败</source>
        <translation>Communication failed</translation>
    </message>
    <message>
        <source>读取仪表参数时发生错误
请检查仪表工作状态或通讯参数是否正确</source>
        <translation>Error reading the module&apos;s parameters.
Check that the module is working and the communication settings are right.</translation>
    </message>
    <message>
        <source>读取参数页“%1”失败：%2</source>
        <translation>Reading the page “%1” failed: %2</translation>
    </message>
    <message>
        <source>此页未读取完整（%1），按F5重新读取</source>
        <translation>This page was not read in full (%1); press F5 to read it again</translation>
    </message>
</context>
<context>
    <name>FillGrid</name>
    <message>
        <source>参数名称</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>参数地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>参数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>写入参数</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>开始标定</source>
        <translation>Calibrate</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>
PARAM names one parameter: its address as the pages show it (&quot;参数地址&quot;,
e.g. 1036), page and row as &quot;PAGE/ROW&quot; (输入1/IT, 输入1/输入信号类型), or a row
name or short code alone (the part after &quot;--&quot;) when only one page has it.
VALUE is in natural units as the page shows it, or an option&apos;s text as
the page shows it (e.g. 输入1/IT=---K), also without the dashes that pad it
to the module&apos;s display (e.g. 输入1/IT=K). A value outside the row&apos;s range
is refused before anything is sent.
</source>
        <translation>
PARAM names one parameter: its address as the pages show it (&quot;Address&quot;,
e.g. 1036), page and row as &quot;PAGE/ROW&quot; (Input 1/IT, Input 1/Input signal type),
or a row name or short code alone (the part after &quot;--&quot;) when only one page has
it; the Chinese names are understood as well. VALUE is in natural units as the
page shows it, or an option&apos;s text as the page shows it (e.g. Input 1/IT=---K),
also without the dashes that pad it to the module&apos;s display (e.g. Input 1/IT=K).
A value outside the row&apos;s range is refused before anything is sent.
</translation>
    </message>
</context>
<context>
    <name>LineApplyTexts</name>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>地址%1</source>
        <translation>Address %1</translation>
    </message>
    <message>
        <source>没有需要写入的参数</source>
        <translation>nothing to write</translation>
    </message>
    <message>
        <source>写入%1个参数，确认%2个</source>
        <translation>%1 parameters written, %2 confirmed</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>；未确认：%1</source>
        <translation>; not confirmed: %1</translation>
    </message>
    <message>
        <source>；%1个值未写入（超出范围、权限不足或此仪表没有）</source>
        <translation>; %1 values not written (out of range, above the access level or not in this module)</translation>
    </message>
    <message>
        <source>；通讯参数未写入：%1</source>
        <translation>; communication rows not written: %1</translation>
    </message>
    <message>
        <source>%1处与文件不同</source>
        <translation>%1 differences from the file</translation>
    </message>
    <message>
        <source>与文件一致</source>
        <translation>as the file</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>confirmed</translation>
    </message>
    <message>
        <source>已跳过</source>
        <translation>skipped</translation>
    </message>
    <message>
        <source>未完成</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>未读取</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>（警告：%1）</source>
        <translation> (warning: %1)</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1个%2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1个仪表：%2</source>
        <translation>%1 modules: %2</translation>
    </message>
    <message>
        <source>没有写入任何参数</source>
        <translation>nothing written</translation>
    </message>
    <message>
        <source>有差异</source>
        <translation>differing</translation>
    </message>
    <message>
        <source>已跳过（%1）</source>
        <translation>skipped (%1)</translation>
    </message>
    <message>
        <source>已写入，未回读</source>
        <translation>Written, not read back</translation>
    </message>
    <message>
        <source>已发送，未确认</source>
        <translation>Sent, not confirmed</translation>
    </message>
    <message>
        <source>写入失败</source>
        <translation>Write failed</translation>
    </message>
    <message>
        <source>未写入</source>
        <translation>Not written</translation>
    </message>
</context>
<context>
    <name>LineConfigCommands</name>
    <message>
        <source>未写入：未确认，没有写入任何参数</source>
        <translation>Not written: not confirmed, no parameter was written</translation>
    </message>
    <message>
        <source>部分未恢复：有仪表的文件值未写入（见上）</source>
        <translation>Partly restored: values of the file were not written to some modules (see above)</translation>
    </message>
    <message>
        <source>有仪表被跳过、未读取或未完成（见上）</source>
        <translation>Modules were skipped, not read or left incomplete (see above)</translation>
    </message>
    <message>
        <source>把 %1 写入 %2 个仪表（地址 %3）？</source>
        <translation>Write %1 to %2 modules (addresses %3)?</translation>
    </message>
</context>
<context>
    <name>LineTexts</name>
    <message>
        <source>%1bps %2 %3位停止位</source>
        <translation>%1 bps %2 %3 stop bit(s)</translation>
    </message>
    <message>
        <source>%1 bit/s，%2，%3位停止位，仪表地址%4</source>
        <translation>%1 bit/s, %2, %3 stop bit(s), address %4</translation>
    </message>
    <message>
        <source>%1，%2 bit/s，%3位数据，%4，%5位停止，仪表地址%6</source>
        <translation>%1, %2 bit/s, %3 data bits, %4, %5 stop bit(s), address %6</translation>
    </message>
    <message>
        <source>%1 · 固件%2 · %3通道 · %4 · 地址%5</source>
        <translation>%1 · firmware %2 · %3 channels · %4 · address %5</translation>
    </message>
</context>
<context>
    <name>LinkTexts</name>
    <message>
        <source>网关 %1 拒绝连接：该地址上没有服务在此端口等待连接，请检查端口号和网关的设置。</source>
        <translation>Gateway %1 refused the connection: nothing listens on that port at that address. Check the port number and the gateway&apos;s settings.</translation>
    </message>
    <message>
        <source>找不到主机（%1）：请检查网关的主机名或地址是否输入正确。</source>
        <translation>Host not found (%1): check the gateway&apos;s host name or address.</translation>
    </message>
    <message>
        <source>无法到达网关 %1：网络不可达，请检查网线、本机的网络设置和网关地址。</source>
        <translation>Cannot reach gateway %1: network unreachable. Check the cable, this computer&apos;s network settings and the gateway&apos;s address.</translation>
    </message>
    <message>
        <source>连接网关 %1 超时：网关没有应答，请检查网关是否上电、地址是否正确。</source>
        <translation>Connecting to gateway %1 timed out: no answer. Check that the gateway is powered and its address is right.</translation>
    </message>
    <message>
        <source>无法连接网关 %1。</source>
        <translation>Cannot connect to gateway %1.</translation>
    </message>
    <message>
        <source>请输入网关的主机名或IP地址！</source>
        <translation>Enter the gateway&apos;s host name or IP address!</translation>
    </message>
    <message>
        <source>网关的主机名或IP地址中不能有空格！</source>
        <translation>The gateway&apos;s host name or IP address cannot contain spaces!</translation>
    </message>
    <message>
        <source>网关的主机名太长！</source>
        <translation>The gateway&apos;s host name is too long!</translation>
    </message>
    <message>
        <source>TCP端口必须是1至65535之间的整数！</source>
        <translation>The TCP port must be a whole number from 1 to 65535!</translation>
    </message>
    <message>
        <source>与网关 %1 的连接已断开</source>
        <translation>Connection to gateway %1 lost</translation>
    </message>
    <message>
        <source>网关无法转发请求：网关没有通往该仪表的路径（网关异常码0x0A）</source>
        <translation>The gateway cannot forward the request: no path to the module (gateway exception 0x0A)</translation>
    </message>
    <message>
        <source>网关后的仪表无应答：网关已转发请求，但仪表没有应答（网关异常码0x0B）</source>
        <translation>No answer from the module behind the gateway: the request was forwarded but not answered (gateway exception 0x0B)</translation>
    </message>
    <message>
        <source>缺少TCP端口：请写成 主机:端口，例如 192.168.1.10:4001</source>
        <translation>The TCP port is missing: write HOST:PORT, e.g. 192.168.1.10:4001</translation>
    </message>
    <message>
        <source>IPv6地址要写在方括号中，后接端口，例如 [::1]:4001</source>
        <translation>An IPv6 address goes in brackets, followed by the port, e.g. [::1]:4001</translation>
    </message>
    <message>
        <source>串口已关闭</source>
        <translation>The serial port is closed</translation>
    </message>
    <message>
        <source>网关 %1 接受连接后立即关闭了连接：它可能正在为另一个客户端服务（一次只接受一个客户端的网关），请先断开另一个程序的连接。</source>
        <translation>Gateway %1 closed the connection as soon as it accepted it: it is probably busy with another client (a gateway that takes one client at a time). Close the other program&apos;s connection first.</translation>
    </message>
    <message>
        <source>网关 %1 接受连接后立即关闭了连接，网关说：“%2”</source>
        <translation>Gateway %1 closed the connection as soon as it accepted it, saying: &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>MasterTexts</name>
    <message>
        <source>等待总线空闲</source>
        <translation>Waiting for idle bus</translation>
    </message>
    <message>
        <source>开始发送</source>
        <translation>Sending</translation>
    </message>
    <message>
        <source>第%1次重试</source>
        <translation>Retry %1</translation>
    </message>
    <message>
        <source>等待应答</source>
        <translation>Waiting for reply</translation>
    </message>
    <message>
        <source>寄存器地址错误</source>
        <translation>Illegal register address</translation>
    </message>
    <message>
        <source>寄存器数量错误</source>
        <translation>Illegal register count</translation>
    </message>
    <message>
        <source>仪表操作错误</source>
        <translation>Module could not perform the operation</translation>
    </message>
    <message>
        <source>仪表应答格式错误</source>
        <translation>Bad reply format</translation>
    </message>
    <message>
        <source>仪表应答校验错误。请尝试改用双绞线、在通讯网络最远端A-B间加120Ω平衡电阻或改用QLINKF/QLINKS通讯转换器。</source>
        <translation>CRC error in the reply. Try twisted-pair cable, a 120 Ω termination resistor across A-B at the far end of the bus, or a QLINKF/QLINKS converter.</translation>
    </message>
    <message>
        <source>仪表应答超时</source>
        <translation>Reply timeout</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>已取消（请求已发出，未等到应答）</source>
        <translation>Cancelled (request sent, no reply awaited)</translation>
    </message>
    <message>
        <source>仪表应答错误，错误代码 = %1</source>
        <translation>Reply error, error code = %1</translation>
    </message>
    <message>
        <source>RX(丢弃):</source>
        <translation>RX(discarded):</translation>
    </message>
</context>
<context>
    <name>MeasurementRecorder</name>
    <message>
        <source>测量记录_%1.csv</source>
        <translation>log_%1.csv</translation>
    </message>
    <message>
        <source>无法创建记录文件：%1</source>
        <translation>Cannot create the recording file: %1</translation>
    </message>
    <message>
        <source>仪表</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>固件版本</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>通讯端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>通讯速率bps</source>
        <translation>Baud rate bps</translation>
    </message>
    <message>
        <source>校验方式</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>从站地址</source>
        <translation>Slave address</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>经过秒数</source>
        <translation>Elapsed s</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>通讯中断</source>
        <translation>Communication lost</translation>
    </message>
    <message>
        <source>记录文件写入失败，记录已停止：%1</source>
        <translation>Writing the recording file failed, recording stopped: %1</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
</context>
<context>
    <name>MeasurementText</name>
    <message>
        <source>通道%1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>冷端CH1</source>
        <translation>CJ CH1</translation>
    </message>
    <message>
        <source>冷端CH8</source>
        <translation>CJ CH8</translation>
    </message>
</context>
<context>
    <name>ModuleFiles</name>
    <message>
        <source>地址%1和地址%2的仪表会写入同一个文件“%3”：未读取参数，未写入任何文件</source>
        <translation>The modules at addresses %1 and %2 would write one file &quot;%3&quot;: no parameter read, no file written</translation>
    </message>
    <message>
        <source>地址%1：%2</source>
        <translation>Address %1: %2</translation>
    </message>
</context>
<context>
    <name>MonitorCommand</name>
    <message>
        <source>通讯中断</source>
        <translation>Communication lost</translation>
    </message>
    <message>
        <source>通讯恢复</source>
        <translation>Communication back</translation>
    </message>
    <message>
        <source>%1 后面已换成另一台仪表（识别文本“%2”）</source>
        <translation>Another module now answers behind %1 (identity &quot;%2&quot;)</translation>
    </message>
</context>
<context>
    <name>MonitorLine</name>
    <message>
        <source>从站%1：轮询周期 %2 ms，应答时间 p50 %3 / p99 %4 ms，应答 %5，异常 %6，无应答 %7，无请求 %8</source>
        <translation>Slave %1: poll period %2 ms, response time p50 %3 / p99 %4 ms, answered %5, exceptions %6, no reply %7, no request %8</translation>
    </message>
    <message>
        <source>字节 %1，帧 %2，噪声 %3 段 %4 字节</source>
        <translation>Bytes %1, frames %2, noise %3 runs %4 bytes</translation>
    </message>
</context>
<context>
    <name>MonitorTexts</name>
    <message>
        <source>总线设置：%1（找了%2秒，试了%3种设置）</source>
        <translation>Line settings: %1 (found in %2 s, %3 settings tried)</translation>
    </message>
    <message>
        <source>%1秒内总线上没有一个字节：没有主站在通讯，或线接错了</source>
        <translation>Not one byte on the line in %1 s: no master is talking, or the wires are wrong</translation>
    </message>
    <message>
        <source>试了%1种速率和校验，都没有听到有效的帧（%2秒内收到%3字节）</source>
        <translation>No valid frame heard at any of %1 rates and parities (%3 bytes received in %2 s)</translation>
    </message>
    <message>
        <source>串口 %1 已断开，监听结束</source>
        <translation>Port %1 disconnected, listening ended</translation>
    </message>
    <message>
        <source>正在试 %1（已收到%2字节）</source>
        <translation>Trying %1 (%2 bytes heard)</translation>
    </message>
</context>
<context>
    <name>OutputTarget</name>
    <message>
        <source>这是一个文件夹，不是文件</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>这是一个套接字：只能写入普通文件、命名管道（FIFO）或字符设备</source>
        <translation>it is a socket: only a regular file, a named pipe (FIFO) or a character device can be written</translation>
    </message>
    <message>
        <source>这是一个块设备或其他特殊文件：只能写入普通文件、命名管道（FIFO）或字符设备</source>
        <translation>it is a block device or another special file: only a regular file, a named pipe (FIFO) or a character device can be written</translation>
    </message>
    <message>
        <source>没有程序在读取此命名管道</source>
        <translation>no program reads this named pipe</translation>
    </message>
</context>
<context>
    <name>PageOperations</name>
    <message>
        <source>正在读取参数...</source>
        <translation>Reading parameters...</translation>
    </message>
    <message>
        <source>正在写入参数...</source>
        <translation>Writing parameter...</translation>
    </message>
    <message>
        <source>正在读取小数点位数...</source>
        <translation>Reading decimal places...</translation>
    </message>
</context>
<context>
    <name>ParamLookup</name>
    <message>
        <source>地址%1处没有参数（地址为偶数，与页面显示的参数地址相同）</source>
        <translation>no parameter at address %1 (addresses are even, as the pages show them)</translation>
    </message>
    <message>
        <source>此仪表的参数表中没有参数“%1”</source>
        <translation>no parameter &quot;%1&quot; in this module&apos;s catalogue</translation>
    </message>
    <message>
        <source>“%1”指%2个参数（%3）；请用 PAGE/ROW 指明</source>
        <translation>&quot;%1&quot; names %2 parameters (%3); say which, as PAGE/ROW</translation>
    </message>
    <message>
        <source>%1：“%2”不是此参数的值</source>
        <translation>%1: &quot;%2&quot; is not a value of this parameter</translation>
    </message>
    <message>
        <source>%1：%2，未发送</source>
        <translation>%1: %2; not sent</translation>
    </message>
</context>
<context>
    <name>Parity</name>
    <message>
        <source>无校验</source>
        <translation>No parity</translation>
    </message>
    <message>
        <source>奇校验</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>偶校验</source>
        <translation>Even</translation>
    </message>
</context>
<context>
    <name>PortChooser</name>
    <message>
        <source>固定串口号：USB转换器每次插入后得到的 ttyUSB 序号可能不同。在端口文件夹中建立名为 comN 的链接，指向转换器在 /dev/serial/by-id/ 中的名称，该转换器便总是 COMN，设置中保存的串口号也就总能找到它。例如：
    mkdir -p %1 &amp;&amp; cd %1
    ln -s /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 com40</source>
        <translation>A fixed port number: a USB converter may get another ttyUSB number each time it is plugged in. Make a link named comN in the port folder pointing to the converter&apos;s name in /dev/serial/by-id/; that converter is then always COMN, and the port number saved in the settings always finds it. For example:
    mkdir -p %1 &amp;&amp; cd %1
    ln -s /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 com40</translation>
    </message>
</context>
<context>
    <name>PortOpenText</name>
    <message>
        <source>此串口无法打开！当前用户没有使用该串口的权限。
请让管理员把当前用户加入有权使用串口的用户组（Debian 系统为 dialout 组，例如执行 sudo usermod -aG dialout 用户名），然后注销并重新登录。</source>
        <translation>The port cannot be opened! The current user may not use it.
Ask an administrator to add the user to the group allowed to use serial ports (on Debian the dialout group, e.g. sudo usermod -aG dialout USERNAME), then log out and in again.</translation>
    </message>
    <message>
        <source>此串口无法打开！该串口设备不存在，请检查通讯转换器是否已插好，或选择其它串口。</source>
        <translation>The port cannot be opened! The device does not exist: check that the converter is plugged in, or choose another port.</translation>
    </message>
    <message>
        <source>此串口无法打开！可能是已经在其它软件中打开。</source>
        <translation>The port cannot be opened! Another program may be using it.</translation>
    </message>
    <message>
        <source>此串口无法打开！该设备不是串口（不能设置通讯参数），请选择串口设备。</source>
        <translation>The port cannot be opened! The device is not a serial port (it takes no line settings); choose a serial port.</translation>
    </message>
</context>
<context>
    <name>ProgressTexts</name>
    <message>
        <source>正在识别仪表...</source>
        <translation>Identifying the module...</translation>
    </message>
    <message>
        <source>正在读取小数点位数...</source>
        <translation>Reading decimal places...</translation>
    </message>
    <message>
        <source>正在读取参数状态...</source>
        <translation>Reading parameter states...</translation>
    </message>
    <message>
        <source>正在读取参数值...</source>
        <translation>Reading parameter values...</translation>
    </message>
    <message>
        <source>参数读取完成</source>
        <translation>Parameters read</translation>
    </message>
    <message>
        <source>写入完成</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>正在读取参数 %1...</source>
        <translation>Reading parameters %1...</translation>
    </message>
    <message>
        <source>正在读取参数 %1：第%2/%3行</source>
        <translation>Reading parameters %1: row %2/%3</translation>
    </message>
    <message>
        <source>正在写入“%1”...</source>
        <translation>Writing &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>正在搜索：%1 地址%2</source>
        <translation>Searching: %1 address %2</translation>
    </message>
    <message>
        <source>正在读取参数...</source>
        <translation>Reading parameters...</translation>
    </message>
</context>
<context>
    <name>QtFileDialogs</name>
    <message>
        <source>;;所有文件 (*)</source>
        <translation>;;All files (*)</translation>
    </message>
</context>
<context>
    <name>QtMessages</name>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>ReadCommand</name>
    <message>
        <source>%1 需要更高的访问级别（当前级别%2）</source>
        <translation>%1 needs a higher access level (current level %2)</translation>
    </message>
    <message>
        <source>写入访问密码时发生错误：%1</source>
        <translation>Writing the access code failed: %1</translation>
    </message>
    <message>
        <source>读取%1时发生错误：%2</source>
        <translation>Reading %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>RecordStatsTexts</name>
    <message>
        <source>成功</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>校验错误</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>帧错误</source>
        <translation>Frame error</translation>
    </message>
    <message>
        <source>异常码</source>
        <translation>Exception</translation>
    </message>
    <message>
        <source>迟到丢弃</source>
        <translation>Late, dropped</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>轮询</source>
        <translation>polling</translation>
    </message>
    <message>
        <source>前台</source>
        <translation>foreground</translation>
    </message>
    <message>
        <source>无应答时间</source>
        <translation>no response times</translation>
    </message>
    <message>
        <source>%1 p50 %2 / p95 %3 / p99 %4 / 最大 %5 ms（%6次）</source>
        <translation>%1 p50 %2 / p95 %3 / p99 %4 / max %5 ms (%6 times)</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>No reply</translation>
    </message>
    <message>
        <source>无请求</source>
        <translation>No request</translation>
    </message>
    <message>
        <source>噪声</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Responses</translation>
    </message>
    <message>
        <source>立即设为 1 ms：echo 1 | sudo tee /sys/bus/usb-serial/devices/%1/latency_timer；长期生效的 udev 规则（写入 /etc/udev/rules.d/99-usb-serial-latency.rules）：ACTION==&quot;add&quot;, SUBSYSTEM==&quot;usb-serial&quot;, KERNEL==&quot;ttyUSB*&quot;, ATTR{latency_timer}=&quot;1&quot;</source>
        <translation>To set it to 1 ms now: echo 1 | sudo tee /sys/bus/usb-serial/devices/%1/latency_timer; a lasting udev rule (in /etc/udev/rules.d/99-usb-serial-latency.rules): ACTION==&quot;add&quot;, SUBSYSTEM==&quot;usb-serial&quot;, KERNEL==&quot;ttyUSB*&quot;, ATTR{latency_timer}=&quot;1&quot;</translation>
    </message>
    <message>
        <source>USB转换器 %1 的延迟定时器为 %2 ms（高于 %3 ms）：每个应答最多多等 %2 ms。%4</source>
        <translation>The latency timer of USB converter %1 is %2 ms (above %3 ms): each reply may wait up to %2 ms longer. %4</translation>
    </message>
    <message>
        <source>USB转换器 %1 的延迟定时器为 %2 ms：监听到的字节最多晚 %2 ms 才到，应答时间和轮询周期因此只能精确到约 %2 ms。%3</source>
        <translation>The latency timer of USB converter %1 is %2 ms: bytes heard may come up to %2 ms late, so response times and poll periods are known only to about %2 ms. %3</translation>
    </message>
    <message>
        <source>连接断开</source>
        <translation>Connection closed</translation>
    </message>
    <message>
        <source>网关无法转发</source>
        <translation>Gateway cannot forward</translation>
    </message>
    <message>
        <source>网关后仪表无应答</source>
        <translation>No answer behind gateway</translation>
    </message>
</context>
<context>
    <name>RecordTexts</name>
    <message>
        <source>读保持寄存器</source>
        <translation>Read holding registers</translation>
    </message>
    <message>
        <source>读输入寄存器</source>
        <translation>Read input registers</translation>
    </message>
    <message>
        <source>写多个寄存器</source>
        <translation>Write multiple registers</translation>
    </message>
    <message>
        <source>写参数</source>
        <translation>Write parameter</translation>
    </message>
    <message>
        <source>读参数</source>
        <translation>Read parameter</translation>
    </message>
    <message>
        <source>功能码%1</source>
        <translation>Function %1</translation>
    </message>
    <message>
        <source>丢弃</source>
        <translation>Discarded</translation>
    </message>
    <message>
        <source>链路</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>非法功能</source>
        <translation>Illegal function</translation>
    </message>
    <message>
        <source>打开串口 %1 bps</source>
        <translation>Port opened %1 bps</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Port closed</translation>
    </message>
    <message>
        <source>通讯中断</source>
        <translation>Communication lost</translation>
    </message>
    <message>
        <source>通讯恢复</source>
        <translation>Communication back</translation>
    </message>
    <message>
        <source>端口已断开</source>
        <translation>Port disconnected</translation>
    </message>
    <message>
        <source>端口已恢复</source>
        <translation>Port reconnected</translation>
    </message>
    <message>
        <source>网络连接中断，正在重连</source>
        <translation>Network connection lost, reconnecting</translation>
    </message>
    <message>
        <source>网络已重连</source>
        <translation>Network reconnected</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>校验错误</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>帧错误</source>
        <translation>Frame error</translation>
    </message>
    <message>
        <source>异常码%1</source>
        <translation>Exception %1</translation>
    </message>
    <message>
        <source>迟到丢弃</source>
        <translation>Late, dropped</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>错误代码%1</source>
        <translation>Error code %1</translation>
    </message>
    <message>
        <source>状态字</source>
        <translation>status word</translation>
    </message>
    <message>
        <source>密码寄存器</source>
        <translation>Key register</translation>
    </message>
    <message>
        <source>密码寄存器（状态查询）</source>
        <translation>Key register (status query)</translation>
    </message>
    <message>
        <source>识别文本</source>
        <translation>Identity text</translation>
    </message>
    <message>
        <source>寄存器%1</source>
        <translation>Register %1</translation>
    </message>
    <message>
        <source>%1 … %2（%3个）</source>
        <translation>%1 … %2 (%3)</translation>
    </message>
    <message>
        <source>从站%1</source>
        <translation>Slave %1</translation>
    </message>
    <message>
        <source>重试%1次</source>
        <translation>%1 retries</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>单调时间(us)</source>
        <translation>Monotonic (us)</translation>
    </message>
    <message>
        <source>从站</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>功能</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>功能码</source>
        <translation>Function code</translation>
    </message>
    <message>
        <source>寄存器</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>应答时间(ms)</source>
        <translation>Response (ms)</translation>
    </message>
    <message>
        <source>重试次数</source>
        <translation>Retries</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>轮询</source>
        <translation>Polling</translation>
    </message>
    <message>
        <source>请求</source>
        <translation>Request</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>是</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>no</translation>
    </message>
    <message>
        <source>%1；CRC %2</source>
        <translation>%1; CRC %2</translation>
    </message>
    <message>
        <source>正确</source>
        <translation>good</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>bad</translation>
    </message>
    <message>
        <source>RTU 功能码 %1 %2；CRC %3</source>
        <translation>RTU function %1 %2; CRC %3</translation>
    </message>
    <message>
        <source>；重试 %1 次</source>
        <translation>; %1 retries</translation>
    </message>
    <message>
        <source>；应答时间 %1 ms</source>
        <translation>; response %1 ms</translation>
    </message>
    <message>
        <source>；重试 %1 次；%2</source>
        <translation>; %1 retries; %2</translation>
    </message>
    <message>
        <source>；访问密码已隐去（值字节置零，CRC按置零后的帧重算）</source>
        <translation>; access code masked (value bytes zeroed, CRC made again over the zeroed frame)</translation>
    </message>
    <message>
        <source>连接已断开</source>
        <translation>Connection closed</translation>
    </message>
    <message>
        <source>网关无法转发请求（0x0A）</source>
        <translation>Gateway cannot forward the request (0x0A)</translation>
    </message>
    <message>
        <source>网关后的仪表无应答（0x0B）</source>
        <translation>No answer from the module behind the gateway (0x0B)</translation>
    </message>
    <message>
        <source>重新建立网关连接（未应答的请求的应答不会再到达）</source>
        <translation>Gateway connection made anew (an unanswered request&apos;s reply can no longer arrive)</translation>
    </message>
    <message>
        <source>连接网关（RTU over TCP，网关串口 %1 bps）</source>
        <translation>Gateway connected (RTU over TCP, gateway&apos;s serial line %1 bps)</translation>
    </message>
    <message>
        <source>连接网关（Modbus TCP）</source>
        <translation>Gateway connected (Modbus TCP)</translation>
    </message>
    <message>
        <source>断开网关连接</source>
        <translation>Gateway connection closed</translation>
    </message>
    <message>
        <source>Modbus TCP 功能码 %1 %2</source>
        <translation>Modbus TCP function %1 %2</translation>
    </message>
    <message>
        <source>结束时中断</source>
        <translation>Cut at the end</translation>
    </message>
    <message>
        <source>写单个寄存器</source>
        <translation>Write register</translation>
    </message>
    <message>
        <source>噪声</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>开始监听 %1 bps</source>
        <translation>Listening at %1 bps</translation>
    </message>
    <message>
        <source>停止监听</source>
        <translation>Listening stopped</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>No reply</translation>
    </message>
    <message>
        <source>无请求 异常码%1</source>
        <translation>No request, exception %1</translation>
    </message>
    <message>
        <source>无请求</source>
        <translation>No request</translation>
    </message>
    <message>
        <source>%1字节</source>
        <translation>bytes: %1</translation>
    </message>
    <message>
        <source>已配对</source>
        <translation>paired</translation>
    </message>
    <message>
        <source>；监听到的%1，%2</source>
        <translation>; heard %1, %2</translation>
    </message>
    <message>
        <source>；%1</source>
        <translation>; %1</translation>
    </message>
</context>
<context>
    <name>ReportCommand</name>
    <message>
        <source>调试报告已保存到 %1</source>
        <translation>Commissioning report saved to %1</translation>
    </message>
</context>
<context>
    <name>ReportHtml</name>
    <message>
        <source>隐藏</source>
        <translation>hidden</translation>
    </message>
    <message>
        <source>只读</source>
        <translation>read-only</translation>
    </message>
    <message>
        <source>可写</source>
        <translation>writable</translation>
    </message>
    <message>
        <source>仪表识别</source>
        <translation>Module identity</translation>
    </message>
    <message>
        <source>固件版本</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>通道数</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>Line settings</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>权限等级</source>
        <translation>Access level</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>（未读取测量值）</source>
        <translation>(live values not read)</translation>
    </message>
    <message>
        <source>测量点</source>
        <translation>Measuring point</translation>
    </message>
    <message>
        <source>显示值</source>
        <translation>Shown value</translation>
    </message>
    <message>
        <source>参数名称</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>参数地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>参数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>调试报告</source>
        <translation>Commissioning report</translation>
    </message>
    <message>
        <source>zh-CN</source>
        <translation>en</translation>
    </message>
    <message>
        <source>测量值</source>
        <translation>Live values</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>%1级</source>
        <translation>level %1</translation>
    </message>
</context>
<context>
    <name>ReportPdf</name>
    <message>
        <source>调试报告</source>
        <translation>Commissioning report</translation>
    </message>
    <message>
        <source>生成PDF失败</source>
        <translation>Could not create the PDF</translation>
    </message>
</context>
<context>
    <name>RestoreCommand</name>
    <message>
        <source>写入	%1	%2	%3 -&gt; %4</source>
        <translation>write	%1	%2	%3 -&gt; %4</translation>
    </message>
    <message>
        <source>跳过	%1	%2	%3</source>
        <translation>skip	%1	%2	%3</translation>
    </message>
    <message>
        <source>写入后的通讯设置：</source>
        <translation>Line settings after writing: </translation>
    </message>
    <message>
        <source>警告：</source>
        <translation>Warning: </translation>
    </message>
    <message>
        <source>没有需要写入的参数</source>
        <translation>No parameter needs writing</translation>
    </message>
    <message>
        <source>未恢复：未确认，没有写入任何参数</source>
        <translation>Not restored: not confirmed, nothing written</translation>
    </message>
    <message>
        <source>恢复未完成（见上）</source>
        <translation>Restore not completed (see above)</translation>
    </message>
    <message>
        <source>[y/N]</source>
        <translation>[y/N]</translation>
    </message>
</context>
<context>
    <name>RestoreOutcome</name>
    <message>
        <source>
仪表的通讯设置可能已改为：</source>
        <translation>
The module&apos;s line settings may now be: </translation>
    </message>
    <message>
        <source>
仪表的通讯设置已改为：</source>
        <translation>
The module&apos;s line settings are now: </translation>
    </message>
    <message>
        <source>，请按新设置重新打开串口。</source>
        <translation>. Open the port again with the new settings.</translation>
    </message>
</context>
<context>
    <name>RestoreTexts</name>
    <message>
        <source>已写入并校验：</source>
        <translation>Written and verified: </translation>
    </message>
    <message>
        <source>已写入（通讯参数，未回读）：</source>
        <translation>Written (line setting, not read back): </translation>
    </message>
    <message>
        <source>已写入，未回读（已取消）：</source>
        <translation>Written, not read back (cancelled): </translation>
    </message>
    <message>
        <source>已发送，未确认（已取消）：</source>
        <translation>Sent, not confirmed (cancelled): </translation>
    </message>
    <message>
        <source>失败：</source>
        <translation>Failed: </translation>
    </message>
    <message>
        <source>未写入：</source>
        <translation>Not written: </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>此仪表无此参数（或当前权限下不可读）</source>
        <translation>not in this module (or not readable at this access level)</translation>
    </message>
    <message>
        <source>此仪表无此参数</source>
        <translation>not in this module</translation>
    </message>
    <message>
        <source>隐藏参数</source>
        <translation>hidden parameter</translation>
    </message>
    <message>
        <source>只读参数</source>
        <translation>read-only parameter</translation>
    </message>
    <message>
        <source>备份页命令</source>
        <translation>backup page command</translation>
    </message>
    <message>
        <source>标定数据（未勾选“包括标定数据”）</source>
        <translation>calibration data (&quot;Include calibration data&quot; not ticked)</translation>
    </message>
    <message>
        <source>当前权限不足</source>
        <translation>access level too low</translation>
    </message>
    <message>
        <source>共写入%1个参数。</source>
        <translation>%1 parameter(s) written.</translation>
    </message>
    <message>
        <source>此前已写入的参数：%1。</source>
        <translation>Written before: %1.</translation>
    </message>
    <message>
        <source>写入中止。%1</source>
        <translation>Writing stopped. %1</translation>
    </message>
    <message>
        <source>已取消。%1</source>
        <translation>Cancelled. %1</translation>
    </message>
    <message>
        <source>已发送但未确认的参数：%1（仪表可能已采用新值）。</source>
        <translation>Sent but not confirmed: %1 (the module may have taken the new values).</translation>
    </message>
    <message>
        <source>选项编号%1不存在（应为0到%2）</source>
        <translation>option %1 does not exist (should be 0 to %2)</translation>
    </message>
    <message>
        <source>值%1超出范围（%2到%3）</source>
        <translation>value %1 is out of range (%2 to %3)</translation>
    </message>
    <message>
        <source>文件来自另一型号的仪表（%1），不能恢复到此仪表（%2）</source>
        <translation>The file comes from another model (%1) and cannot be restored into this module (%2)</translation>
    </message>
    <message>
        <source>文件的参数表（固件版本%1）与此仪表（固件版本%2）的参数表不同，不能恢复</source>
        <translation>The file&apos;s parameter table (firmware %1) differs from this module&apos;s (firmware %2); it cannot be restored</translation>
    </message>
    <message>
        <source>文件来自%1通道的仪表，此仪表有%2个通道</source>
        <translation>the file comes from a %1-channel module, this module has %2 channels</translation>
    </message>
    <message>
        <source>文件来自固件版本%1的仪表，此仪表为固件版本%2</source>
        <translation>the file comes from firmware %1, this module has firmware %2</translation>
    </message>
    <message>
        <source>确认写入%1个参数？</source>
        <translation>Write %1 parameter(s)?</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>部分未恢复：文件中%1个参数的值未写入（见跳过的参数：超出范围、权限不足或此仪表没有）。</source>
        <translation>Partly restored: %1 values of the file were not written (see the parameters skipped: out of range, above the access level or not in this module).</translation>
    </message>
</context>
<context>
    <name>RunCommand</name>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>访问密码不正确：它不对应任何访问级别</source>
        <translation>Wrong access code: it grants no access level</translation>
    </message>
    <message>
        <source>用法见 tarvo-cli --help。</source>
        <translation>Try &apos;tarvo-cli --help&apos;.</translation>
    </message>
    <message>
        <source>“%1”不是 PARAM=VALUE 的形式</source>
        <translation>&quot;%1&quot; is not PARAM=VALUE</translation>
    </message>
    <message>
        <source>restore 写入前要确认：标准输入不是终端时请给出 --yes（或 --dry-run）</source>
        <translation>restore asks before writing: give --yes (or --dry-run) when standard input is not a terminal</translation>
    </message>
</context>
<context>
    <name>ScanCommand</name>
    <message>
        <source>地址%1	%2</source>
        <translation>address %1	%2</translation>
    </message>
    <message>
        <source>仪表	%1	%2	%3</source>
        <translation>module	%1	%2	%3</translation>
    </message>
    <message>
        <source>其他设备	%1	%2</source>
        <translation>other device	%1	%2</translation>
    </message>
    <message>
        <source>跳过 %1：%2</source>
        <translation>Skipped %1: %2</translation>
    </message>
    <message>
        <source>未找到仪表（%1次探测）</source>
        <translation>No module found (%1 probes)</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>说明：模块须采用MODBUS协议</source>
        <translation>Note: the module must use the MODBUS protocol.</translation>
    </message>
    <message>
        <source>如不确定模块的通讯参数，</source>
        <translation>If you are unsure of the module&apos;s settings,</translation>
    </message>
    <message>
        <source>则可以按住K1键重新上电</source>
        <translation>hold down key K1 while switching it on again:</translation>
    </message>
    <message>
        <source>此时采用默认通讯参数，且电源指示灯每秒闪烁1次</source>
        <translation>it then uses the default settings, and the power LED flashes once a second.</translation>
    </message>
    <message>
        <source>默认通讯参数为：</source>
        <translation>The default settings are:</translation>
    </message>
    <message>
        <source>通讯速率=19200bps</source>
        <translation>Baud rate = 19200 bps</translation>
    </message>
    <message>
        <source>通讯停止位=1</source>
        <translation>Stop bits = 1</translation>
    </message>
    <message>
        <source>通讯校验方式=偶校验</source>
        <translation>Parity = even</translation>
    </message>
    <message>
        <source>从站地址=1</source>
        <translation>Slave address = 1</translation>
    </message>
    <message>
        <source>通讯方式：  </source>
        <translation>Connection:  </translation>
    </message>
    <message>
        <source>网关主机：  </source>
        <translation>Gateway host:  </translation>
    </message>
    <message>
        <source>网关TCP端口：  </source>
        <translation>Gateway TCP port:  </translation>
    </message>
    <message>
        <source>网关串口速率bps：  </source>
        <translation>Gateway serial baud rate:  </translation>
    </message>
    <message>
        <source>通讯端口：  </source>
        <translation>Port:  </translation>
    </message>
    <message>
        <source>通讯速率bps：  </source>
        <translation>Baud rate (bps):  </translation>
    </message>
    <message>
        <source>通讯停止位数量：  </source>
        <translation>Stop bits:  </translation>
    </message>
    <message>
        <source>通讯校验方式：  </source>
        <translation>Parity:  </translation>
    </message>
    <message>
        <source>从站地址：  </source>
        <translation>Slave address:  </translation>
    </message>
    <message>
        <source>应答超时时间(ms)：  </source>
        <translation>Response timeout (ms):  </translation>
    </message>
    <message>
        <source>发送前延迟时间ms：  </source>
        <translation>Delay before sending (ms):  </translation>
    </message>
    <message>
        <source>通讯错误重试次数：  </source>
        <translation>Retries on error:  </translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>经以太网网关连接仪表时，选择网关的工作方式：透明传输RTU帧（RTU over TCP）或 Modbus TCP</source>
        <translation>For a module behind an Ethernet gateway, choose how the gateway works: passing RTU frames through (RTU over TCP) or Modbus TCP</translation>
    </message>
    <message>
        <source>主机名或IP地址</source>
        <translation>Host name or IP address</translation>
    </message>
    <message>
        <source>网关与仪表之间串口的通讯速率，决定帧间隔</source>
        <translation>Baud rate of the serial line between the gateway and the module; it sets the gap between frames</translation>
    </message>
    <message>
        <source>使用QLINKF通讯转换器</source>
        <translation>Use a QLINKF converter</translation>
    </message>
    <message>
        <source>使用QLINKF通讯转换器，以增强通讯可靠性、降低测量噪声并可以使用1.5Mbps的通讯速率</source>
        <translation>Use a QLINKF converter for more reliable communication, less measurement noise and rates up to 1.5 Mbps</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>Communication settings</translation>
    </message>
    <message>
        <source>从站地址必须是1至247之间的整数！</source>
        <translation>The slave address must be a whole number from 1 to 247!</translation>
    </message>
    <message>
        <source>“%1”不是有效的整数！</source>
        <translation>&quot;%1&quot; is not a valid whole number!</translation>
    </message>
    <message>
        <source>通讯停止位数量只能是1或2！</source>
        <translation>Stop bits can only be 1 or 2!</translation>
    </message>
</context>
<context>
    <name>SystemReason</name>
    <message>
        <source>没有权限</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>操作不允许</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>文件或文件夹不存在</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>路径中的某一部分不是文件夹</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>文件已存在</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>超出磁盘配额</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>只读文件系统</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>输入/输出错误</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>打开的文件太多</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>设备或资源忙</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>设备不存在或已拔出</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>没有这个设备</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>不是串口设备</source>
        <translation>Not a serial port</translation>
    </message>
    <message>
        <source>参数无效</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>资源暂时不可用</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
</context>
<context>
    <name>TrendExport</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>经过秒数</source>
        <translation>Elapsed s</translation>
    </message>
</context>
<context>
    <name>WindowLayout</name>
    <message>
        <source>TARVO-MAX测试软件 V1.0</source>
        <translation>TARVO-MAX Test Software V1.0</translation>
    </message>
    <message>
        <source>波形监测通道：  </source>
        <translation>Waveform channel:  </translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>总线</source>
        <translation>Bus</translation>
    </message>
</context>
<context>
    <name>WriteCommand</name>
    <message>
        <source>%1 需要更高的访问级别（当前级别%2）</source>
        <translation>%1 needs a higher access level (current level %2)</translation>
    </message>
    <message>
        <source>%1 是只读参数</source>
        <translation>%1 is read-only</translation>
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
        <source>已取消（已写入：%1）</source>
        <translation>Cancelled (written: %1)</translation>
    </message>
    <message>
        <source>已取消（已写入：%1；已发送，未确认：%2）</source>
        <translation>Cancelled (written: %1; sent, not confirmed: %2)</translation>
    </message>
    <message>
        <source>写入%1失败：%2（已写入：%3）</source>
        <translation>Writing %1 failed: %2 (written: %3)</translation>
    </message>
</context>
<context>
    <name>tarvo::AssignDialog</name>
    <message>
        <source>分配地址</source>
        <translation>Assign addresses</translation>
    </message>
    <message>
        <source>下一个空闲地址</source>
        <translation>Next free address</translation>
    </message>
    <message>
        <source>总线表中没有仪表、且两次询问均无应答的最小地址</source>
        <translation>The lowest address with no module in the bus table and no answer to two tries</translation>
    </message>
    <message>
        <source>仪表未设密码时可空着</source>
        <translation>Leave empty if the module has no code</translation>
    </message>
    <message>
        <source>改地址</source>
        <translation>Change the address</translation>
    </message>
    <message>
        <source>当前地址：</source>
        <translation>Current address:</translation>
    </message>
    <message>
        <source>新地址：</source>
        <translation>New address:</translation>
    </message>
    <message>
        <source>不变</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>改通讯速率或校验位</source>
        <translation>Change the rate or parity</translation>
    </message>
    <message>
        <source>仪表改到新设置后在新设置上确认；总线上的其他仪表仍在原设置，本窗口继续在原设置上轮询它们</source>
        <translation>The module is confirmed at its new settings after the change; the other modules of the line stay at the old ones and this window keeps polling them there</translation>
    </message>
    <message>
        <source>新波特率：</source>
        <translation>New rate:</translation>
    </message>
    <message>
        <source>新校验位：</source>
        <translation>New parity:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Access code:</translation>
    </message>
    <message>
        <source>改地址需要1级密码，改波特率或校验位需要3级密码</source>
        <translation>The address needs a level 1 code, the rate or parity a level 3 code</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>写入前确认新地址空闲，写入后在新地址（或新设置）上确认是同一台仪表。轮询在此期间暂停。</source>
        <translation>Before the write the new address is proven free; after it the same module is confirmed at the new address (or settings). Polling pauses meanwhile.</translation>
    </message>
</context>
<context>
    <name>tarvo::BusCommission</name>
    <message>
        <source>正在分配地址...</source>
        <translation>Assigning the address...</translation>
    </message>
    <message>
        <source>已写入地址%1，未确认</source>
        <translation>Address %1 written, not confirmed</translation>
    </message>
    <message>
        <source>已改为%1</source>
        <translation>Moved to %1</translation>
    </message>
    <message>
        <source>已写入%1，未确认</source>
        <translation>%1 written, not confirmed</translation>
    </message>
    <message>
        <source>请先在总线表中勾选仪表</source>
        <translation>Tick modules in the bus table first</translation>
    </message>
    <message>
        <source>正在应用配置文件...</source>
        <translation>Applying the file...</translation>
    </message>
    <message>
        <source>正在与文件比较...</source>
        <translation>Checking against the file...</translation>
    </message>
    <message>
        <source>批次记录_%1.csv</source>
        <translation>batch_%1.csv</translation>
    </message>
    <message>
        <source>批次记录已保存：
%1
%2</source>
        <translation>Batch record saved:
%1
%2</translation>
    </message>
</context>
<context>
    <name>tarvo::BusController</name>
    <message>
        <source>搜索总线</source>
        <translation>Scan bus</translation>
    </message>
    <message>
        <source>1-247</source>
        <translation>1-247</translation>
    </message>
    <message>
        <source>搜索的地址，如 1-8,12；空着为全部 1-247</source>
        <translation>The addresses to sweep, e.g. 1-8,12; empty: all of 1-247</translation>
    </message>
    <message>
        <source>返回总线</source>
        <translation>Back to bus</translation>
    </message>
    <message>
        <source>地址“%1”有误：地址为1-247，每个只写一次，如 1-8,12</source>
        <translation>Wrong address &quot;%1&quot;: addresses are 1-247, each given once, e.g. 1-8,12</translation>
    </message>
    <message>
        <source>正在搜索总线...</source>
        <translation>Scanning the bus...</translation>
    </message>
    <message>
        <source>另有%1个地址的应答不是仪表的</source>
        <translation>%1 more addresses answered with replies that are no module&apos;s</translation>
    </message>
    <message>
        <source>搜索已取消：</source>
        <translation>Scan cancelled: </translation>
    </message>
    <message>
        <source>无法保存文件 %1：%2</source>
        <translation>Cannot save the file %1: %2</translation>
    </message>
    <message>
        <source>

仍要搜索总线吗？</source>
        <translation>

Scan the bus all the same?</translation>
    </message>
</context>
<context>
    <name>tarvo::BusPage</name>
    <message>
        <source>打开仪表</source>
        <translation>Open module</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>识别文本</source>
        <translation>Identity</translation>
    </message>
    <message>
        <source>固件</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>参数目录</source>
        <translation>Catalogue</translation>
    </message>
    <message>
        <source>通道数</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Answers</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>Time-outs</translation>
    </message>
    <message>
        <source>CRC错误</source>
        <translation>CRC errors</translation>
    </message>
    <message>
        <source>p50 ms</source>
        <translation>p50 ms</translation>
    </message>
    <message>
        <source>p99 ms</source>
        <translation>p99 ms</translation>
    </message>
    <message>
        <source>特殊值通道</source>
        <translation>Special values</translation>
    </message>
    <message>
        <source>新目录</source>
        <translation>newer</translation>
    </message>
    <message>
        <source>旧目录</source>
        <translation>older</translation>
    </message>
    <message>
        <source>分配地址</source>
        <translation>Assign addresses</translation>
    </message>
    <message>
        <source>应用配置文件…</source>
        <translation>Apply file…</translation>
    </message>
    <message>
        <source>与文件比较…</source>
        <translation>Check against file…</translation>
    </message>
</context>
<context>
    <name>tarvo::CommLogController</name>
    <message>
        <source>显示通讯信息</source>
        <translation>Show comm log</translation>
    </message>
    <message>
        <source>隐藏通讯信息</source>
        <translation>Hide comm log</translation>
    </message>
</context>
<context>
    <name>tarvo::ConfigController</name>
    <message>
        <source>保存参数到文件</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>与文件比较</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <source>从文件恢复参数</source>
        <translation>Restore from file</translation>
    </message>
    <message>
        <source>生成调试报告</source>
        <translation>Commissioning report</translation>
    </message>
    <message>
        <source>读取仪表参数失败：</source>
        <translation>Reading the module failed: </translation>
    </message>
    <message>
        <source>参数_</source>
        <translation>parameters_</translation>
    </message>
    <message>
        <source>正在保存参数...</source>
        <translation>Saving parameters...</translation>
    </message>
    <message>
        <source>保存参数失败：</source>
        <translation>Saving failed: </translation>
    </message>
    <message>
        <source>已保存%1个参数到
%2</source>
        <translation>Saved %1 parameters to
%2</translation>
    </message>
    <message>
        <source>文件 </source>
        <translation>File </translation>
    </message>
    <message>
        <source>正在读取仪表参数...</source>
        <translation>Reading the module...</translation>
    </message>
    <message>
        <source>仪表中的值</source>
        <translation>In the module</translation>
    </message>
    <message>
        <source>正在恢复参数...</source>
        <translation>Restoring parameters...</translation>
    </message>
    <message>
        <source>调试报告_</source>
        <translation>report_</translation>
    </message>
    <message>
        <source>正在生成调试报告...</source>
        <translation>Writing the commissioning report...</translation>
    </message>
    <message>
        <source>保存调试报告失败：</source>
        <translation>Saving the report failed: </translation>
    </message>
    <message>
        <source>调试报告已保存：
%1
%2</source>
        <translation>Report saved:
%1
%2</translation>
    </message>
</context>
<context>
    <name>tarvo::ConnectionController</name>
    <message>
        <source>正在连接网关...</source>
        <translation>Connecting to the gateway...</translation>
    </message>
    <message>
        <source>读取仪表参数时发生错误：%1</source>
        <translation>Reading the module failed: %1</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>正在重新识别仪表...</source>
        <translation>Identifying the module again...</translation>
    </message>
    <message>
        <source>正在打开串口...</source>
        <translation>Opening the port...</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>端口已断开</source>
        <translation>Port disconnected</translation>
    </message>
    <message>
        <source>通讯中断</source>
        <translation>Communication lost</translation>
    </message>
    <message>
        <source>总线 %1 · %2台仪表</source>
        <translation>Bus %1 · %2 modules</translation>
    </message>
</context>
<context>
    <name>tarvo::CrossEdit</name>
    <message>
        <source>输入错误！</source>
        <translation>Invalid input!</translation>
    </message>
</context>
<context>
    <name>tarvo::LineMonitorController</name>
    <message>
        <source>监听总线</source>
        <translation>Monitor line</translation>
    </message>
</context>
<context>
    <name>tarvo::LineResultView</name>
    <message>
        <source>保存批次记录…</source>
        <translation>Save batch record…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>识别文本</source>
        <translation>Identity</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>已写入</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>已确认</source>
        <translation>Confirmed</translation>
    </message>
    <message>
        <source>差异</source>
        <translation>Differences</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>仪表地址</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>文件中的值</source>
        <translation>In the file</translation>
    </message>
    <message>
        <source>仪表中的值</source>
        <translation>In the module</translation>
    </message>
    <message>
        <source>应用配置文件</source>
        <translation>Apply a configuration file</translation>
    </message>
    <message>
        <source>与文件比较</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <source>%1台已确认</source>
        <translation>%1 confirmed</translation>
    </message>
    <message>
        <source>%1台与文件一致</source>
        <translation>%1 as the file</translation>
    </message>
    <message>
        <source>%1台有差异</source>
        <translation>%1 differing</translation>
    </message>
    <message>
        <source>%1台未完成</source>
        <translation>%1 incomplete</translation>
    </message>
    <message>
        <source>%1台已跳过</source>
        <translation>%1 skipped</translation>
    </message>
    <message>
        <source>%1台未读取</source>
        <translation>%1 not read</translation>
    </message>
    <message>
        <source>%1台已取消</source>
        <translation>%1 cancelled</translation>
    </message>
    <message>
        <source>文件“%1”应用到%2台仪表：</source>
        <translation>File &quot;%1&quot; applied to %2 modules: </translation>
    </message>
    <message>
        <source>%2台仪表与文件“%1”比较：</source>
        <translation>%2 modules checked against the file &quot;%1&quot;: </translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>没有未确认的参数</source>
        <translation>No unconfirmed parameters</translation>
    </message>
    <message>
        <source>未确认的参数（未完成的仪表）与未能应用的值：</source>
        <translation>Writes not confirmed (incomplete modules) and values not applied:</translation>
    </message>
    <message>
        <source>差异：</source>
        <translation>Differences:</translation>
    </message>
</context>
<context>
    <name>tarvo::LineRunDialog</name>
    <message>
        <source>应用配置文件</source>
        <translation>Apply a configuration file</translation>
    </message>
    <message>
        <source>与文件比较</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <source>把文件“%1”写入勾选的%2台仪表（地址 %3）吗？</source>
        <translation>Write the file &quot;%1&quot; to the %2 ticked modules (addresses %3)?</translation>
    </message>
    <message>
        <source>每台仪表先核对型号和参数目录，不相符的跳过，不写入任何参数；只写入与文件不同的参数，每个参数写入后读回确认。</source>
        <translation>Each module&apos;s model and parameter catalogue are checked first; a module they do not fit is skipped with nothing written. Only parameters that differ from the file are written, each read back to confirm it.</translation>
    </message>
    <message>
        <source>把勾选的%2台仪表（地址 %3）与文件“%1”比较吗？只读取，不写入。</source>
        <translation>Check the %2 ticked modules (addresses %3) against the file &quot;%1&quot;? They are only read, nothing is written.</translation>
    </message>
    <message>
        <source>也写入通讯参数（地址、波特率、校验位、停止位）</source>
        <translation>Also write the communication rows (address, rate, parity, stop bits)</translation>
    </message>
    <message>
        <source>不勾选时不写入：否则所有仪表都会用文件中的同一个地址</source>
        <translation>Left out unless ticked: otherwise every module would take the file&apos;s one address</translation>
    </message>
    <message>
        <source>通讯参数不写入，除非勾选下面一项。</source>
        <translation>The communication rows are not written unless ticked below.</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Access code:</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>比较</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tarvo::LineRunProgress</name>
    <message>
        <source>仪表 %1/%2（地址%3）</source>
        <translation>Module %1/%2 (address %3)</translation>
    </message>
    <message>
        <source>仪表 %1/%2（地址%3）：%4</source>
        <translation>Module %1/%2 (address %3): %4</translation>
    </message>
</context>
<context>
    <name>tarvo::MaintenanceController</name>
    <message>
        <source>通道输入类型未能恢复，请检查仪表！</source>
        <translation>The channel&apos;s input type could not be restored. Check the module!</translation>
    </message>
    <message>
        <source>写入参数失败！</source>
        <translation>Writing the parameter failed!</translation>
    </message>
    <message>
        <source>复制通道参数</source>
        <translation>Copy channel settings</translation>
    </message>
    <message>
        <source>源通道编号必须是1至%1之间的整数！</source>
        <translation>The source channel must be a whole number from 1 to %1!</translation>
    </message>
    <message>
        <source>正在复制参数...</source>
        <translation>Copying parameters...</translation>
    </message>
    <message>
        <source>正复制到通道%1...</source>
        <translation>Copying to channel %1...</translation>
    </message>
    <message>
        <source>参数复制成功</source>
        <translation>Parameters copied</translation>
    </message>
    <message>
        <source>参数复制失败</source>
        <translation>Copying the parameters failed</translation>
    </message>
    <message>
        <source>正在准备标定...</source>
        <translation>Preparing calibration...</translation>
    </message>
    <message>
        <source>正在读取AD码值...</source>
        <translation>Reading the AD count...</translation>
    </message>
    <message>
        <source>正在保存标定结果...</source>
        <translation>Saving the calibration...</translation>
    </message>
    <message>
        <source>正在结束标定...</source>
        <translation>Ending calibration...</translation>
    </message>
</context>
<context>
    <name>tarvo::MeasurementController</name>
    <message>
        <source>显示波形</source>
        <translation>Show trend</translation>
    </message>
    <message>
        <source>测量通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>测量值</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>tarvo::OperationBar</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tarvo::PagesController</name>
    <message>
        <source>输入密码并读取参数</source>
        <translatorcomment>Two lines: in one, the bottom bar with &quot;Back to bus&quot; is wider than a 1366 px screen.</translatorcomment>
        <translation>Enter code and
read parameters</translation>
    </message>
    <message>
        <source>输入错误！</source>
        <translation>Invalid input!</translation>
    </message>
    <message>
        <source>访问码错误，未能打开任何参数页！</source>
        <translation>Wrong access code: no parameter page could be opened!</translation>
    </message>
    <message>
        <source>正在读取参数...</source>
        <translation>Reading parameters...</translation>
    </message>
    <message>
        <source>此参数当前未使能，不能设置！</source>
        <translation>This parameter is not enabled and cannot be set!</translation>
    </message>
    <message>
        <source>输入的数值无效，未写入！</source>
        <translation>The value entered is not valid; nothing was written!</translation>
    </message>
    <message>
        <source>写入参数失败！</source>
        <translation>Writing the parameter failed!</translation>
    </message>
    <message>
        <source>已取消：参数已发送，未确认（仪表可能已采用新值），请重新读取本页。</source>
        <translation>Cancelled: the parameter was sent but not confirmed (the module may have taken the new value); read the page again.</translation>
    </message>
    <message>
        <source>参数已写入，但%1</source>
        <translation>The parameter was written, but %1</translation>
    </message>
</context>
<context>
    <name>tarvo::PortChooser</name>
    <message>
        <source>COM%1 (不存在)</source>
        <translation>COM%1 (absent)</translation>
    </message>
</context>
<context>
    <name>tarvo::RecordingPanel</name>
    <message>
        <source>记录中：</source>
        <translation>Recording: </translation>
    </message>
    <message>
        <source>已停止：</source>
        <translation>Stopped: </translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>开始记录</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>%1%2
%3行  %4</source>
        <translation>%1%2
%3 rows  %4</translation>
    </message>
</context>
<context>
    <name>tarvo::ScanController</name>
    <message>
        <source>此串口无法打开，未能搜索。</source>
        <translation>The port cannot be opened; no search was made.</translation>
    </message>
    <message>
        <source>搜索已取消：</source>
        <translation>Search cancelled: </translation>
    </message>
    <message>
        <source>搜索结束：</source>
        <translation>Search finished: </translation>
    </message>
    <message>
        <source>找到仪表%1台，其他设备%2个，共探测%3次。</source>
        <translation>%1 module(s) and %2 other device(s) found in %3 probes.</translation>
    </message>
    <message>
        <source>
%1 无法设置：%2</source>
        <translation>
%1 cannot be set: %2</translation>
    </message>
    <message>
        <source>搜索仪表</source>
        <translation>Find modules</translation>
    </message>
    <message>
        <source>搜索全部地址</source>
        <translation>Search all addresses</translation>
    </message>
    <message>
        <source>正在搜索...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>正在搜索仪表...</source>
        <translation>Searching for modules...</translation>
    </message>
    <message>
        <source>
串口无法按原设置重新打开：</source>
        <translation>
The port could not be reopened with its settings: </translation>
    </message>
</context>
<context>
    <name>tarvo::SlaveFiguresTable</name>
    <message>
        <source>从站</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>仪表</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>轮询周期ms</source>
        <translation>Poll ms</translation>
    </message>
    <message>
        <source>应答p50 ms</source>
        <translation>Resp. p50 ms</translation>
    </message>
    <message>
        <source>应答p99 ms</source>
        <translation>Resp. p99 ms</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Answered</translation>
    </message>
    <message>
        <source>异常</source>
        <translation>Exceptions</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>No reply</translation>
    </message>
    <message>
        <source>无请求</source>
        <translation>No request</translation>
    </message>
</context>
<context>
    <name>tarvo::TCaliForm</name>
    <message>
        <source>AD码值</source>
        <translation>AD count</translation>
    </message>
    <message>
        <source>测量值读取间隔(ms)  </source>
        <translation>Reading interval (ms)  </translation>
    </message>
    <message>
        <source>确认标定结果</source>
        <translation>Accept calibration</translation>
    </message>
    <message>
        <source>放弃标定结果</source>
        <translation>Discard calibration</translation>
    </message>
</context>
<context>
    <name>tarvo::TCommInfoFrm</name>
    <message>
        <source>通讯信息</source>
        <translation>Communication log</translation>
    </message>
    <message>
        <source>清除通讯信息</source>
        <translation>Clear log</translation>
    </message>
    <message>
        <source>输出通讯信息到文件</source>
        <translation>Save log to file</translation>
    </message>
    <message>
        <source>通讯信息%1年%2月%3日 %4时%5分%6秒.txt</source>
        <translation>Comm log %1-%2-%3 %4.%5.%6.txt</translation>
    </message>
    <message>
        <source>无法保存文件 %1：%2</source>
        <translation>Cannot save file %1: %2</translation>
    </message>
</context>
<context>
    <name>tarvo::TConfigCompareForm</name>
    <message>
        <source>参数比较</source>
        <translation>Compare parameters</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>参数地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>共%1处差异</source>
        <translation>%1 difference(s)</translation>
    </message>
    <message>
        <source>参数差异.csv</source>
        <translation>differences.csv</translation>
    </message>
    <message>
        <source>导出失败：</source>
        <translation>Export failed: </translation>
    </message>
    <message>
        <source>差异表已导出到 </source>
        <translation>Differences exported to </translation>
    </message>
</context>
<context>
    <name>tarvo::TConfigRestoreForm</name>
    <message>
        <source>从文件恢复参数</source>
        <translation>Restore from file</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>参数地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>仪表中的值</source>
        <translation>In the module</translation>
    </message>
    <message>
        <source>文件中的值</source>
        <translation>In the file</translation>
    </message>
    <message>
        <source>处理</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>包括标定数据</source>
        <translation>Include calibration data</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>写入（最后写入，改变通讯设置）</source>
        <translation>Write (last: changes the line settings)</translation>
    </message>
    <message>
        <source>不写入：</source>
        <translation>Not written: </translation>
    </message>
    <message>
        <source>注意：</source>
        <translation>Note: </translation>
    </message>
    <message>
        <source>将写入%1个参数，%2个不同的参数不写入。</source>
        <translation>%1 parameter(s) will be written; %2 differing parameter(s) will not.</translation>
    </message>
    <message>
        <source>写入后仪表的通讯设置将变为：</source>
        <translation>After writing, the module&apos;s line settings will be: </translation>
    </message>
    <message>
        <source>。请随后按新设置重新打开串口。</source>
        <translation>. Then open the port again with the new settings.</translation>
    </message>
</context>
<context>
    <name>tarvo::TDuplicateForm</name>
    <message>
        <source>复制通道参数</source>
        <translation>Copy channel settings</translation>
    </message>
    <message>
        <source>通道%1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>选中/取消全部</source>
        <translation>Select/clear all</translation>
    </message>
    <message>
        <source>源通道编号：</source>
        <translation>Source channel:</translation>
    </message>
    <message>
        <source>目标通道：</source>
        <translation>Target channels:</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>放弃</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tarvo::TGraphFrm</name>
    <message>
        <source>显示波形</source>
        <translation>Show trend</translation>
    </message>
    <message>
        <source>滚轮缩放时间（在纵轴上或按住Ctrl：缩放数值），左键框选放大，右键拖动平移，双击或“复位”显示全部</source>
        <translation>Wheel: zoom time (on the value axis or with Ctrl: zoom values); left drag: zoom to box; right drag: pan; double-click or &quot;Reset&quot;: show all</translation>
    </message>
    <message>
        <source>横轴：</source>
        <translation>X axis:</translation>
    </message>
    <message>
        <source>经过时间(秒)</source>
        <translation>Elapsed time (s)</translation>
    </message>
    <message>
        <source>时钟时间</source>
        <translation>Clock time</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>继续显示</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>暂停显示</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export image</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export data</translation>
    </message>
    <message>
        <source>趋势_%1.%2</source>
        <translation>trend_%1.%2</translation>
    </message>
    <message>
        <source>无法保存图片：%1</source>
        <translation>Cannot save the image: %1</translation>
    </message>
    <message>
        <source>无法保存数据：%1</source>
        <translation>Cannot save the data: %1</translation>
    </message>
</context>
<context>
    <name>tarvo::TLineMonitorForm</name>
    <message>
        <source>监听总线</source>
        <translation>Monitor line</translation>
    </message>
    <message>
        <source>自动识别速率和校验</source>
        <translation>Find rate and parity</translation>
    </message>
    <message>
        <source>参数目录：</source>
        <translation>Catalogue:</translation>
    </message>
    <message>
        <source>按识别文本</source>
        <translation>From the identity</translation>
    </message>
    <message>
        <source>旧版（固件低于135）</source>
        <translation>Older (firmware below 135)</translation>
    </message>
    <message>
        <source>新版（固件135及以上）</source>
        <translation>Newer (firmware 135 and above)</translation>
    </message>
    <message>
        <source>开始监听</source>
        <translation>Start listening</translation>
    </message>
    <message>
        <source>停止监听</source>
        <translation>Stop listening</translation>
    </message>
    <message>
        <source>返回主站工作</source>
        <translation>Back to master work</translation>
    </message>
    <message>
        <source>只听不发：监听时本软件不向总线发送任何字节。</source>
        <translation>Listen only: while listening this tool sends not one byte to the line.</translation>
    </message>
    <message>
        <source>正在打开 %1...</source>
        <translation>Opening %1...</translation>
    </message>
    <message>
        <source>正在监听 %1（只听不发）</source>
        <translation>Listening at %1 (listen only)</translation>
    </message>
    <message>
        <source>已停止监听。</source>
        <translation>Listening stopped.</translation>
    </message>
</context>
<context>
    <name>tarvo::TMainForm</name>
    <message>
        <source>请以管理员方式运行此软件，否则无法保存设置！</source>
        <translation>Run this program as administrator, otherwise the settings cannot be saved!</translation>
    </message>
</context>
<context>
    <name>tarvo::TPasswordForm</name>
    <message>
        <source>输入密码</source>
        <translation>Enter code</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>tarvo::TScanForm</name>
    <message>
        <source>搜索仪表</source>
        <translation>Find modules</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>通讯速率bps</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>校验方式</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>仪表识别信息</source>
        <translation>Module identification</translation>
    </message>
    <message>
        <source>固件版本</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>使用</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>其他设备</source>
        <translation>Other device</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source> 应答：</source>
        <translation> reply: </translation>
    </message>
</context>
<context>
    <name>tarvo::TransactionModel</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>从站</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>功能</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>应答ms</source>
        <translation>Reply ms</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retries</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>tarvo::TransactionView</name>
    <message>
        <source>只看错误</source>
        <translation>Errors only</translation>
    </message>
    <message>
        <source>全部功能</source>
        <translation>All functions</translation>
    </message>
    <message>
        <source>链路事件</source>
        <translation>Link events</translation>
    </message>
    <message>
        <source>显示轮询</source>
        <translation>Show polling</translation>
    </message>
    <message>
        <source>按参数名称筛选，如 输入1/IT</source>
        <translation>Filter by parameter name, e.g. Input 1/IT</translation>
    </message>
    <message>
        <source>只导出显示的行</source>
        <translation>Export shown rows only</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>导出抓包(pcapng)</source>
        <translation>Export capture (pcapng)</translation>
    </message>
    <message>
        <source>（此记录的报文已被新的记录覆盖）</source>
        <translation>(the frames of this entry were overwritten by newer entries)</translation>
    </message>
    <message>
        <source>无法保存文件 %1：%2</source>
        <translation>Cannot save file %1: %2</translation>
    </message>
    <message>
        <source>事务记录%1</source>
        <translation>Transactions_%1</translation>
    </message>
</context>
<context>
    <name>tarvo::TrendPlot</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
</context>
</TS>
