// The page's words that its modules put in, one table per language:
// Chinese, the page's first language, and English. Sentences only: the
// facts they tell come from elsewhere (a call's from operations.js). The
// words that stand in the page from the start are in index.html, in both
// languages; the program's texts are not here, they are its output. C++
// names (ArrayList, L.length, InsertList) stay as they are in both
// languages.
import { INT_MAX, INT_MIN } from "./operations.js";
import { MAX_WRITTEN } from "./written.js";

const zh = {
  title: "seqlist：顺序表演示",
  switchTitle: "Switch the page to English",
  console: "程序的控制台",
  transcript: "程序的输出",
  input: "输入一行，按回车发送",
  placeholder: "在此输入",
  halfWidth: (typed, sent) => `全角的数字和符号按半角输入：${typed.trim()} → ${sent.trim()}`,
  endInputTitle: "结束输入（同 Ctrl-D）",
  pressKeyTitle: "程序在等待按键：点这里，或按任意键",
  status: {
    count: "程序在等待：要输入的数据个数。输入后按回车。",
    element: (position, k, n) =>
      position === k
        ? `程序在等待：第 ${position} 个数据（共 ${n} 个）。输入后按回车。`
        : `程序在等待：第 ${position} 个数据（这一批 ${n} 个中的第 ${k} 个）。输入后按回车。`,
    line: "程序在等待输入。输入后按回车。",
    key: "程序在等待：按任意键（或点“继续”）结束本次运行。",
    call: (status) =>
      `演示已结束（退出状态 ${status}）。可以在“自己试试”里调用顺序表的操作，或按回车重新运行。`,
    failed: "程序没有运行。",
    practising: (call) =>
      `正在练习 ${call}：在“一步一步看”里回答。结束练习后，才能在“自己试试”里调用或重新运行。`,
  },
  said: {
    pause: "程序在等待按键。",
    ended: (status) => `程序已结束，退出状态 ${status}。`,
  },
  failure: {
    wasm: "无法加载程序文件 seqlist.wasm。",
    file:
      "直接从本地文件打开时，浏览器不允许这个页面加载程序。请用网页服务器打开这个文件夹" +
      "（例如 scripts/web），或者打开单文件版 seqlist.html。",
    abort: (what) => `程序意外中止：${what}`,
    advice:
      "请刷新页面再试。如果仍然失败，请用网页服务器打开这个文件夹，或者打开单文件版 seqlist.html。",
  },
  stepper: {
    count: (k, n) => (n === 0 ? "还没有记录到写入" : `第 ${k} 步，共 ${n} 步`),
    inCall: (call, line) => `，由 ${call} 写入（第 ${line} 行）`,
    lineCount: (k, n) => (n === 0 ? "还没有运行到任何一行" : `第 ${k} 步，共 ${n} 步`),
    lineLabel: (line) => `第 ${line} 行：`,
    line: (line, text, changed) =>
      `第 ${line} 行：${text}` + (changed.length ? `。变了：${changed.join("，")}` : ""),
    frames: "调用栈",
    fromLab: "由“自己试试”调用",
    frameLine: (file, line) => `${file} 第 ${line} 行`,
    list: (byReference) => (byReference ? "（引用：视图中的表）" : "（表的一份拷贝）"),
    changed: "（变了）",
    slider: "步",
    play: "播放",
    pause: "暂停",
  },
  view: {
    heading: "内存中的顺序表",
    strip: "表中数据",
    stripLabel: "表中数据：",
    stepSlots: "这一步涉及的位置",
    slots: (capacity) => `L.data 的 ${capacity} 个位置`,
    position: (p) => `位置 ${p}`,
    empty: "空",
    outside: (v) => `${v}，已写入，但在表外`,
    legendBatch: "刚读入的一批",
    legendMoved: "移动过",
    legendInserted: "新插入",
    legendLimit: (n) => `${n}：一批数据的上限`,
    legendCapacity: (n) => `${n}：容量`,
    limitTitle: (p) => `位置 ${p}：一批数据最多填到这里`,
    capacityTitle: (p) => `位置 ${p}：容量；只有插入能填到这里`,
    why: (limit, capacity) =>
      "视图显示记录中的内容：length 以下的位置是表中的元素；length 及以上写入过的位置用斜体虚框表示，" +
      "它们有值，但不在表内。读入一批数据时 length 不变：PutSeqList 读到每个数就存进它的位置，" +
      "等最后一个读完才一次把这批加到 length 上；插入时元素先向后移，length 最后才加 1。" +
      `一批数据最多使表长达到 ${limit}；只有插入能填满第 ${capacity} 个位置。`,
    labCalls: "自己试试：",
    callSentence(f) {
      const range = (from, to) => (from === to ? `位置 ${from}` : `位置 ${from}–${to}`);
      const length = (before, after) =>
        after === null ? `length 仍为 ${before}。` : `length ${before} → ${after}。`;
      switch (f.kind) {
        case "initial":
          return "表为空：InitList 把 length 设为 0，各位置里原来的值都留着。";
        case "destroyed":
          return "DestroyList 什么也不做：这个表没有要释放的资源。";
        case "batchRefused":
          return (
            `PutSeqList 拒绝了这一批：表中已有 ${f.before} 个，再加 ${f.n} 个会超过上限 ` +
            `${f.batchLimit}。什么也没有读入，表没有改变。`
          );
        case "emptyBatch":
          return `PutSeqList：没有读入数据；${length(f.before, f.after)}`;
        case "batch":
          return f.after === null
            ? `PutSeqList：读到的数据从位置 ${f.first} 起逐个存入；` +
                `length 仍为 ${f.before}，这一批读完才一次加上。`
            : `PutSeqList：${f.count} 个数据存入${range(f.first, f.last)}，最后一次加到 length 上；` +
                length(f.before, f.after);
        case "insertion":
          return (
            (f.moved > 0
              ? `InsertList 在位置 ${f.position} 插入 ${f.e}：${range(f.from, f.to)} 的 ` +
                `${f.moved} 个元素先各向后移一位（从最后一个开始），然后把 ${f.e} 存入位置 ${f.position}`
              : `InsertList 把 ${f.e} 存入位置 ${f.position}，没有移动元素`) +
            `；${f.after === null ? `length 仍为 ${f.before}，最后才加 1。` : length(f.before, f.after)}` +
            "插入的位置越靠前，要移动的元素越多。"
          );
        case "noPosition":
          return `InsertList 拒绝了插入：表长为 ${f.before}，位置 ${f.position} 不存在。表没有改变。`;
        case "full":
          return `InsertList 拒绝了插入：表已满（${f.before} 个）。表没有改变。`;
        case "found":
          return `位置 ${f.position} 的元素是 ${f.value}。`;
        case "notFound":
          return `位置 ${f.position} 不存在（表长为 ${f.before}），PositionList 返回 ${f.value}。`;
        case "fault":
          return `这是 ${f.fault.of} 的一个出错的版本（${f.fault.words.zh.name}）：${f.fault.words.zh.what}。`;
        default:
          return "";
      }
    },
  },
  lab: {
    parameters: { n: "个数", index: "位置", e: "元素" },
    label: (name, what) => `${name}（${what}）`,
    named: (operation, label) => `${operation} 的 ${label}`,
    batch: (position, left) => `第 ${position} 个数据（还要 ${left} 个）`,
    invalid: (name) => `${name} 必须是 ${INT_MIN} 到 ${INT_MAX} 之间的整数。`,
    busy: "上一次调用还没有结束。",
    practising: "正在练习：结束练习后才能在这里调用。",
    result: (written, sentence) => (sentence ? `${written}。${sentence}` : `${written}。`),
  },
  practice: {
    start: "练习这次调用",
    startCall: (call) => `练习 ${call}`,
    nothing: (call) => `${call}：没有要回答的问题`,
    heading: (call) => `练习：${call}`,
    placeholder: "L.data[下标] = 值",
    question: {
      store: "程序下一次写入表的哪里，写入什么？选一个位置再输入值，或者写出这次写入，然后按回车。",
      test: "循环还会再运行一次吗？",
    },
    guard: (condition) => `${condition} 成立吗？成立就拒绝这次调用。`,
    slots: "可以写入的位置",
    free: "空",
    refused: {
      unreadable: () => "写成 L.data[下标] = 值 或 L.length = 值。",
      tooLong: () => `写得太长了：最多 ${MAX_WRITTEN} 个字符。`,
      octal: (n) =>
        `C++ 把以 0 开头的数读作八进制，${n} 不是十进制的 ${Number(n)}：请去掉开头的 0。`,
    },
    readAs: (read) => `（全角的符号按半角读作 ${read}）`,
    misconception: (name, what, list) => `你写的是${name}的版本：${what}；表会变成 ${list}。`,
    stepThatVersion: "一步一步看这个版本的这次调用（新标签页）",
    right: (store) => `对：${store}。`,
    wrongStore: (store, line, ints) =>
      `不对。程序写的是 ${store}（第 ${line} 行${ints ? `，${ints}` : ""}）。`,
    rightYesNo: (yes) => `对：${yes ? "是" : "否"}。`,
    wrongYesNo: (yes, line, ints) =>
      `不对：程序的回答是“${yes ? "是" : "否"}”（第 ${line} 行${ints ? `，${ints}` : ""}）。`,
    waiting: "程序在等待输入：在控制台里输入，练习接着进行。",
    score: (right, total) => `得分：${right} / ${total}`,
    nothingToAsk: "这次调用没有要回答的问题。",
    mistakes: "答错的：",
    atLine: (line) => `（第 ${line} 行）`,
    tries: (tries) => tries.map((t) => `第 ${t.attempt} 次：${t.right} / ${t.total}`).join("；"),
  },
  exercise: {
    field: "练习链接",
    badList: (limit, min, max) =>
      `表中的数据必须是最多 ${limit} 个 ${min} 到 ${max} 之间的整数，用空格隔开。`,
    badCall: "调用要写成 C++，例如 InsertList(L, 2, 7)，用“自己试试”里的一个操作。",
    tooLong: "这道练习太长，放不进链接。",
    copied: "练习链接已复制。打开它的人会先由程序建好这个表，再练习这次调用。",
    shown: "练习链接在下面的框里，可以复制。",
    localOnly: "它指向这台电脑上的文件，只能在这台电脑上打开。",
    octal: (n) => `C++ 把以 0 开头的数读作八进制，${n} 不是十进制的 ${Number(n)}：请去掉开头的 0。`,
    refused: (line, condition, ints) =>
      `注意：程序会拒绝这次调用：第 ${line} 行的 ${condition} 成立（${ints}）。`,
    nothingToAsk: "注意：这次调用没有要回答的问题，练习会直接结束。",
    notChecked: "（没能先在程序里试这次调用。）",
    anyFault: "随机",
    huntLabel: "找出 InsertList 的错误",
    inTheSet: (labels) => `这一组里已有 ${labels.length} 道：${labels.join("；")}。`,
    setFull: (n) => `一组最多 ${n} 道。`,
    setLink: (n) => `一组 ${n} 道练习的链接：打开它的人按顺序做完，最后交回结果码。`,
    hunted:
      "找出错误的链接：打开它的人会先由程序建好这个表，再找出 InsertList 的这个版本错在哪里。",
    drawn: (n, low, high, lists) =>
      `每次练习换一组 ${n} 个 ${low} 到 ${high} 之间的数：` +
      lists.map((list, k) => `第 ${k + 1} 次 ${list.join(" ")}`).join("；") +
      "……",
  },
  set: {
    heading: (k, n) => `一组练习：第 ${k} 道，共 ${n} 道`,
    hunt: "找出 InsertList 的错误",
    lists: (number, lists) =>
      `学号 ${number}：` +
      lists.map((list, k) => `第 ${k + 1} 道的表 ${list || "空表"}`).join("；") +
      "。",
    score: (right, total) => `得分 ${right} / ${total}`,
    notYet: "还没做",
    total: (right, total) => `总分：${right} / ${total}`,
    invalidNumber: "请输入学号。",
    code: "结果码",
    copied: "结果码已复制。把它交给老师，例如通过课程的群或邮件；它只带着你输入的学号。",
    shown: "结果码在下面的框里：复制它，交给老师。它只带着你输入的学号。",
  },
  classes: {
    scoring: (k, n) => `正在计算第 ${k} 个结果码（共 ${n} 个）……`,
    scored: (n) => `已计算 ${n} 个结果码。`,
    codesField: "学生交回的结果码",
    number: "学号",
    exercise: (k) => `第 ${k} 道`,
    total: "总分",
    codes: "结果码个数",
    flags: "问题",
    unread: (start) => `无法读取的结果码（${start}…）`,
    mismatch: (k, stated) => `第 ${k} 道：码里写的得分是 ${stated}，答案得的不是这个分数`,
  },
  code: {
    differs: (label, k, program, yours, line) =>
      `${label}：第 ${k} 次写入不同。程序${program ? `写 ${program}` : "没有这次写入"}，` +
      `你的代码${yours ? `写 ${yours}${line ? `（第 ${line} 行）` : ""}` : "没有这次写入"}。`,
    same: (label) => `${label}：两边的写入完全相同，不同在返回值、控制台的输出或调用后的表。`,
    caption: "两边的写入，按先后顺序",
    program: "程序",
    yours: (name) => `你的代码（${name}）`,
    atLine: (store, line) => (line ? `${store}（第 ${line} 行）` : store),
    none: "无",
    mark: "← 第一处不同",
    source: (name) => `你的代码：${name}`,
    pastRecord: (slot, value) => `L.data[${slot}]（在表的记录之外）= ${value}`,
  },
  hunt: {
    field: "找出错误的链接",
    intro: (list) =>
      `程序已经建好表（${list}）。这个版本的 InsertList 有一处错。给出 index 和 e，按“试一试”：` +
      "程序在同一个表上分别运行自己的 InsertList 和这个版本，比较两次调用的写入和调用后的表。",
    empty: "空表",
    invalid: `index 和 e 都必须是 ${INT_MIN} 到 ${INT_MAX} 之间的整数。`,
    notRun: "程序没能运行这次调用。",
    real: "程序的 InsertList：",
    faulty: "这个版本：",
    after: (list) => `→ 表：${list}`,
    same: "一样：这组输入看不出错误。",
    different: "不一样：这组输入暴露了错误。",
    said: (same) =>
      same
        ? "一样：这组输入看不出错误。"
        : "不一样：这组输入暴露了错误。下面是这个版本的源代码：哪一行错了？",
    right: (line, name, what) => `对：第 ${line} 行。这个版本${name}：${what}。`,
    wrongLine: (line) => `第 ${line} 行和程序自己的版本一样，不是这一行。`,
    stepFaulty: "一步一步看这个版本的这次调用（新标签页）",
    stepReal: "一步一步看程序自己的这次调用（新标签页）",
    copied: "链接已复制：打开它的人会看到同样的尝试和选择。",
    shown: "链接在下面的框里，可以复制。",
    localOnly: "它指向这台电脑上的文件，只能在这台电脑上打开。",
    tooLong: "尝试太多，放不进链接。",
  },
  share: {
    hunting: (list) => `找出错误：程序已经建好表（${list.length ? list.join(" ") : "空表"}）。`,
    practising: (list, call, attempt) =>
      `练习${attempt > 1 ? `（第 ${attempt} 次）` : ""}：程序已经建好表` +
      `（${list.length ? list.join(" ") : "空表"}），并调用了 ${call}。`,
    tooMany: (count, limit) =>
      `这道练习的表有 ${count} 个数据，最多 ${limit} 个：无法建表。页面照常开始。`,
    copied: "链接已复制。打开它的人会看到同一次运行。",
    shown: "链接在下面的框里，可以复制。",
    localOnly: "它指向这台电脑上的文件，只能在这台电脑上打开。",
    tooLong: "这次运行太长，放不进链接。",
    field: "这次运行的链接",
    malformed: "这个链接已损坏，无法重放。页面照常开始。",
    linkTooLong: "这个链接太长，无法重放。页面照常开始。",
    version: (v) => `这个链接来自本页无法重放的版本（${v}）。页面照常开始。`,
    mismatch: (k, n) =>
      `链接中的运行与程序不符，重放在第 ${k} 个动作处停止（共 ${n} 个）。可以从这里接着操作。`,
    replaying: "正在重放链接中的运行……",
    replayed: (k, n) => `已重放链接中的运行，停在第 ${k} 步（共 ${n} 步）。`,
    noSuchStep: (k, n) => `已重放链接中的运行，但它只有 ${n} 步，没有第 ${k} 步。`,
  },
};

const en = {
  title: "seqlist: a sequential list, demonstrated",
  switchTitle: "把页面切换为中文",
  console: "The program's console",
  transcript: "The program's output",
  input: "Type a line, Enter sends it",
  placeholder: "type here",
  halfWidth: (typed, sent) =>
    `Full-width digits and signs are taken as the ASCII ones: ${typed.trim()} → ${sent.trim()}`,
  endInputTitle: "End the input (as Ctrl-D does)",
  pressKeyTitle: "The program waits for a key: tap here, or press any key",
  status: {
    count: "The program waits for the count of numbers. Type it and press Enter.",
    element: (position, k, n) =>
      position === k
        ? `The program waits for number ${position} of ${n}. Type it and press Enter.`
        : `The program waits for number ${position} (${k} of this batch of ${n}). ` +
          "Type it and press Enter.",
    line: "The program waits for input. Type a line and press Enter.",
    key: "The program waits for a key (or a tap on Continue) to end the run.",
    call: (status) =>
      `The demonstration has ended (exit status ${status}). Call the list's operations in ` +
      "Try it yourself, or press Enter to run it again.",
    failed: "The program is not running.",
    practising: (call) =>
      `Practising ${call}: answer in Step by step. Leave the practice to call the ` +
      "list's operations or to run the program again.",
  },
  said: {
    pause: "The program waits for a key.",
    ended: (status) => `The run has ended, exit status ${status}.`,
  },
  failure: {
    wasm: "The program's file seqlist.wasm could not be loaded.",
    file:
      "Opened straight from a file, this page may not load the program. Serve the folder " +
      "with a web server (scripts/web, say), or open the one-file page seqlist.html.",
    abort: (what) => `The program aborted: ${what}`,
    advice:
      "Reload the page to try again. If it still fails, serve the folder with a web server, " +
      "or open the one-file page seqlist.html.",
  },
  stepper: {
    count: (k, n) => (n === 0 ? "No store recorded yet" : `Step ${k} of ${n}`),
    inCall: (call, line) => ` by ${call} (line ${line})`,
    lineCount: (k, n) => (n === 0 ? "No line has run yet" : `Step ${k} of ${n}`),
    lineLabel: (line) => `Line ${line}: `,
    line: (line, text, changed) =>
      `Line ${line}: ${text}` + (changed.length ? `. Changed: ${changed.join(", ")}` : ""),
    frames: "The call stack",
    fromLab: "called from Try it yourself",
    frameLine: (file, line) => `${file}, line ${line}`,
    list: (byReference) =>
      byReference ? "(a reference: the list in the view)" : "(a copy of the list)",
    changed: " (changed)",
    slider: "Step",
    play: "Play",
    pause: "Pause",
  },
  view: {
    heading: "The list in memory",
    strip: "In the list",
    stripLabel: "In the list: ",
    stepSlots: "The slots of this step",
    slots: (capacity) => `The ${capacity} slots of L.data`,
    position: (p) => `position ${p}`,
    empty: "empty",
    outside: (v) => `${v}, written but outside the list`,
    legendBatch: "the last batch",
    legendMoved: "moved",
    legendInserted: "inserted",
    legendLimit: (n) => `${n}: batch limit`,
    legendCapacity: (n) => `${n}: capacity`,
    limitTitle: (p) => `position ${p}: a batch may fill the list up to here`,
    capacityTitle: (p) => `position ${p}: the capacity; only an insertion fills it`,
    why: (limit, capacity) =>
      "The view shows what the record holds: the slots below length are the list's " +
      "elements; a slot at or above length that was written is drawn dashed and in italics, " +
      "holding a value but outside the list. During a batch length does not change: " +
      "PutSeqList stores each number in its slot as it reads it, and adds the batch to " +
      "length once, after the last one; an insertion moves the elements first and grows " +
      `length last. A batch may bring the list to ${limit} elements at most; only an ` +
      `insertion fills slot ${capacity}.`,
    labCalls: "Try it yourself:",
    callSentence(f) {
      const range = (from, to) => (from === to ? `position ${from}` : `positions ${from}–${to}`);
      const length = (before, after) =>
        after === null ? `length is still ${before}.` : `length ${before} → ${after}.`;
      const elements = (n) => `${n} element${n === 1 ? "" : "s"}`;
      switch (f.kind) {
        case "initial":
          return "The list is empty: InitList set length to 0; the slots keep their values.";
        case "destroyed":
          return "DestroyList does nothing: the list holds nothing to release.";
        case "batchRefused":
          return (
            `PutSeqList refused the batch: ${f.before} + ${f.n} elements would exceed the ` +
            `limit of ${f.batchLimit}. Nothing was read; the list is unchanged.`
          );
        case "emptyBatch":
          return `PutSeqList read no element; ${length(f.before, f.after)}`;
        case "batch":
          return f.after === null
            ? `PutSeqList stores each number it reads in turn from position ${f.first} on; ` +
                `length is still ${f.before}, and grows once the batch is read.`
            : `PutSeqList: ${elements(f.count)} at ${range(f.first, f.last)}, added to ` +
                `length at once; ${length(f.before, f.after)}`;
        case "insertion":
          return (
            `InsertList at position ${f.position}: ` +
            (f.moved > 0
              ? `${range(f.from, f.to)} moved one slot toward the end, the last one first; ` +
                `then ${f.e} was stored at position ${f.position}`
              : `${f.e} was stored at position ${f.position}`) +
            `; ${f.after === null ? `length is still ${f.before}, and grows last.` : length(f.before, f.after)}` +
            ` (${elements(f.moved)} moved: inserting nearer the front of a long list moves more.)`
          );
        case "noPosition":
          return (
            `InsertList refused the insertion: at length ${f.before} there is no position ` +
            `${f.position}. The list is unchanged.`
          );
        case "full":
          return `InsertList refused the insertion: the list is full (${f.before}). The list is unchanged.`;
        case "found":
          return `The element at position ${f.position} is ${f.value}.`;
        case "notFound":
          return (
            `There is no position ${f.position} (length ${f.before}): PositionList ` +
            `returned ${f.value}.`
          );
        case "fault":
          return (
            `This is a faulty version of ${f.fault.of} (it ${f.fault.words.en.name}): ` +
            `${f.fault.words.en.what}.`
          );
        default:
          return "";
      }
    },
  },
  lab: {
    parameters: { n: "count", index: "position", e: "element" },
    label: (name, what) => `${name} (${what})`,
    named: (operation, label) => `${label} of ${operation}`,
    batch: (position, left) => `number ${position} (${left} to go)`,
    invalid: (name) => `${name} must be a whole number from ${INT_MIN} to ${INT_MAX}.`,
    busy: "The last call has not ended yet.",
    practising: "A call is being practised: leave the practice to call here.",
    result: (written, sentence) => (sentence ? `${written}. ${sentence}` : `${written}.`),
  },
  practice: {
    start: "Practice this call",
    startCall: (call) => `Practice ${call}`,
    nothing: (call) => `${call}: nothing to answer`,
    heading: (call) => `Practice: ${call}`,
    placeholder: "L.data[index] = value",
    question: {
      store:
        "Where does the program write next, and what? Choose a slot and type the value, " +
        "or write the store, then press Enter.",
      test: "Does the loop run again?",
    },
    guard: (condition) => `Does ${condition} hold? If it does, the call is refused.`,
    slots: "The slots that can be written",
    free: "free",
    refused: {
      unreadable: () => "Write it as L.data[index] = value or L.length = value.",
      tooLong: () => `That is too long: ${MAX_WRITTEN} characters at the most.`,
      octal: (n) =>
        `C++ reads a number that begins with 0 as octal: ${n} is not ${Number(n)}. ` +
        "Leave out the leading 0.",
    },
    readAs: (read) => ` (full-width signs read as ASCII: ${read})`,
    misconception: (name, what, list) =>
      ` That is what a version that ${name} writes: ${what}; the list would become ${list}.`,
    stepThatVersion: "Step through that version's call (a new tab)",
    right: (store) => `Right: ${store}.`,
    wrongStore: (store, line, ints) =>
      `Not quite. The program wrote ${store} (line ${line}${ints ? `, ${ints}` : ""}).`,
    rightYesNo: (yes) => `Right: ${yes ? "yes" : "no"}.`,
    wrongYesNo: (yes, line, ints) =>
      `Not quite: the program's answer is ${yes ? "yes" : "no"} (line ${line}${ints ? `, ${ints}` : ""}).`,
    waiting: "The program waits for input: type it in the console, and the practice goes on.",
    score: (right, total) => `Score: ${right} / ${total}`,
    nothingToAsk: "This call has no question to answer.",
    mistakes: "Wrong:",
    atLine: (line) => ` (line ${line})`,
    tries: (tries) => tries.map((t) => `try ${t.attempt}: ${t.right} / ${t.total}`).join("; "),
  },
  exercise: {
    field: "The exercise link",
    badList: (limit, min, max) =>
      `The list's elements must be at most ${limit} whole numbers from ${min} to ${max}, ` +
      "blank-separated.",
    badCall:
      "Write the call as C++, InsertList(L, 2, 7) say, with one of the operations of " +
      "Try it yourself.",
    tooLong: "This exercise is too long to go into a link.",
    copied:
      "The exercise link is copied. Whoever opens it has the program build the list, then " +
      "practises the call.",
    shown: "The exercise link is in the box below, to copy.",
    localOnly: "It points to a file on this computer, and opens only on this computer.",
    octal: (n) =>
      `C++ reads a number that begins with 0 as octal: ${n} is not ${Number(n)}. ` +
      "Leave out the leading 0.",
    refused: (line, condition, ints) =>
      `Note: the program will refuse this call: on line ${line}, ${condition} holds (${ints}).`,
    nothingToAsk: "Note: this call has nothing to ask; the practice will end at once.",
    notChecked: "(The call could not be tried on the program first.)",
    anyFault: "any",
    huntLabel: "Find InsertList's fault",
    inTheSet: (labels) => `The set holds ${labels.length} so far: ${labels.join("; ")}.`,
    setFull: (n) => `A set holds ${n} exercises at the most.`,
    setLink: (n) =>
      `A link to a set of ${n} exercises: whoever opens it works through them in order, ` +
      "and hands in a result code at the end.",
    hunted:
      "A link to find the fault: whoever opens it has the program build the list, then finds " +
      "what this version of InsertList does wrong.",
    drawn: (n, low, high, lists) =>
      `Each try draws ${n} different numbers from ${low} to ${high}: ` +
      lists.map((list, k) => `try ${k + 1}: ${list.join(" ")}`).join("; ") +
      "…",
  },
  set: {
    heading: (k, n) => `A set of exercises: ${k} of ${n}`,
    hunt: "Find InsertList's fault",
    lists: (number, lists) =>
      `Student number ${number}: ` +
      lists.map((list, k) => `exercise ${k + 1}'s list ${list || "empty"}`).join("; ") +
      ".",
    score: (right, total) => `score ${right} / ${total}`,
    notYet: "not done yet",
    total: (right, total) => `Total: ${right} / ${total}`,
    invalidNumber: "Type your student number.",
    code: "The result code",
    copied:
      "The result code is copied. Send it to your teacher, through the course's own channel; " +
      "it carries nothing but the number you typed.",
    shown:
      "The result code is in the box below: copy it and send it to your teacher. It carries " +
      "nothing but the number you typed.",
  },
  classes: {
    scoring: (k, n) => `Scoring code ${k} of ${n}…`,
    scored: (n) => `${n} result codes scored.`,
    codesField: "The result codes the students handed in",
    number: "Student number",
    exercise: (k) => `Exercise ${k}`,
    total: "Total",
    codes: "Codes",
    flags: "Flags",
    unread: (start) => `A result code that cannot be read (${start}…)`,
    mismatch: (k, stated) =>
      `exercise ${k}: the code says ${stated}, which its answers do not earn`,
  },
  code: {
    differs: (label, k, program, yours, line) =>
      `${label}: store #${k} differs. The program ${program ? `stores ${program}` : "makes no such store"}, ` +
      `your code ${yours ? `stores ${yours}${line ? ` (line ${line})` : ""}` : "makes no such store"}.`,
    same: (label) =>
      `${label}: both make the same stores; the difference is in the result, the console's output or the list after the call.`,
    caption: "Both sides' stores, in order",
    program: "The program",
    yours: (name) => `Your code (${name})`,
    atLine: (store, line) => (line ? `${store} (line ${line})` : store),
    none: "none",
    mark: "← first difference",
    source: (name) => `Your code: ${name}`,
    pastRecord: (slot, value) => `L.data[${slot}] (past the list's record) = ${value}`,
  },
  hunt: {
    field: "The link to this hunt",
    intro: (list) =>
      `The program has built the list (${list}). This version of InsertList has a fault. Give ` +
      "index and e and press Try: the program makes its own InsertList and this version on " +
      "the same list, and the two calls' stores and the lists after them are compared.",
    empty: "empty",
    invalid: `index and e must be whole numbers from ${INT_MIN} to ${INT_MAX}.`,
    notRun: "The program could not make this call.",
    real: "The program's InsertList: ",
    faulty: "This version: ",
    after: (list) => `→ the list: ${list}`,
    same: "The same: this input hides the fault.",
    different: "Different: this input shows the fault.",
    said: (same) =>
      same
        ? "The same: this input hides the fault."
        : "Different: this input shows the fault. This version's source is below: which line is wrong?",
    right: (line, name, what) => `Right: line ${line}. This version ${name}: ${what}.`,
    wrongLine: (line) => `Line ${line} is as in the program's own version: not that one.`,
    stepFaulty: "Step through this version's call (a new tab)",
    stepReal: "Step through the program's own call (a new tab)",
    copied: "The link is copied: whoever opens it sees the same tries and picks.",
    shown: "The link is in the box below, to copy.",
    localOnly: "It points to a file on this computer, and opens only on this computer.",
    tooLong: "Too many tries to go into a link.",
  },
  share: {
    hunting: (list) =>
      `Find the fault: the program has built the list (${list.length ? list.join(" ") : "empty"}).`,
    practising: (list, call, attempt) =>
      `Practice${attempt > 1 ? ` (try ${attempt})` : ""}: the program has built the list ` +
      `(${list.length ? list.join(" ") : "empty"}) and called ${call}.`,
    tooMany: (count, limit) =>
      `This exercise's list has ${count} elements, ${limit} at the most: it cannot be built. ` +
      "The page starts as usual.",
    copied: "The link is copied. Whoever opens it sees this same run.",
    shown: "The link is in the box below, to copy.",
    localOnly: "It points to a file on this computer, and opens only on this computer.",
    tooLong: "This run is too long to go into a link.",
    field: "The link to this run",
    malformed: "This link is damaged and cannot be replayed. The page starts as usual.",
    linkTooLong: "This link is too long to be replayed. The page starts as usual.",
    version: (v) =>
      `This link comes from a version of the page that this one cannot replay (${v}). ` +
      "The page starts as usual.",
    mismatch: (k, n) =>
      `The run in the link does not fit the program: the replay stopped at action ${k} of ` +
      `${n}. You can go on from here.`,
    replaying: "Replaying the run in the link…",
    replayed: (k, n) => `The run in the link is replayed, at step ${k} of ${n}.`,
    noSuchStep: (k, n) => `The run in the link is replayed, but it has ${n} steps, not ${k}.`,
  },
};

export const WORDS = { zh, en };

// The text of the words `name` of `table`, with `args` where they are a
// sentence to fill in.
export function textOf(table, name, ...args) {
  const text = table[name];
  return typeof text === "function" ? text(...args) : text;
}
