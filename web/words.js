// The page's own words, one table per language: Chinese, the page's first
// language, and English. The program's texts are not here; they are its
// output. C++ names (ArrayList, L.length, InsertList) stay as they are in
// both languages.
"use strict";
(globalThis.SeqlistPage ??= {}).WORDS = {
  zh: {
    title: "seqlist：顺序表演示",
    heading: "顺序表演示",
    intro:
      "程序先问要输入几个数，再逐个读入，存进顺序表（ArrayList），显示表长和内容；" +
      "然后在第 3 个位置插入 0，再显示一次。在下面的输入框里输入，按回车发送。",
    switchLabel: "English",
    switchTitle: "Switch the page to English",
    console: "程序的控制台",
    transcript: "程序的输出",
    input: "输入一行，按回车发送",
    placeholder: "在此输入",
    endInput: "结束输入",
    endInputTitle: "结束输入（同 Ctrl-D）",
    pressKey: "继续",
    pressKeyTitle: "程序在等待按键：点这里，或按任意键",
    again: "再运行一次",
    download: "下载单文件版（可离线使用）",
    status: {
      loading: "正在加载程序……",
      count: "程序在等待：要输入的数据个数。输入后按回车。",
      element: (i, n) => `程序在等待：第 ${i} 个数据（共 ${n} 个）。输入后按回车。`,
      line: "程序在等待输入。输入后按回车。",
      key: "程序在等待：按任意键（或点“继续”）结束本次运行。",
      ended: (status) => `程序已结束（退出状态 ${status}）。按回车或点“再运行一次”重新开始。`,
      failed: "程序没有运行。",
    },
    failure: {
      script: "无法加载程序文件 seqlist.js。",
      wasm: "无法加载程序文件 seqlist.wasm。",
      file:
        "直接从本地文件打开时，浏览器不允许这个页面加载程序。请用网页服务器打开这个文件夹" +
        "（例如 scripts/web），或者打开单文件版 seqlist.html。",
      abort: (what) => `程序意外中止：${what}`,
      advice:
        "请刷新页面再试。如果仍然失败，请用网页服务器打开这个文件夹，或者打开单文件版 seqlist.html。",
    },
    stepper: {
      heading: "一步一步看",
      intro:
        "程序每次写入这个表（L.data[i] 或 L.length），都记录为一步，旁边标出写入它的那一行代码。",
      count: (k, n) => (n === 0 ? "还没有记录到写入" : `第 ${k} 步，共 ${n} 步`),
      inCall: (call, line) => `，由 ${call} 写入（第 ${line} 行）`,
      slider: "步",
      home: "第一步",
      back: "上一步",
      play: "播放",
      pause: "暂停",
      forward: "下一步",
      end: "最后一步",
    },
    view: {
      heading: "内存中的顺序表",
      strip: "表中数据",
      stripLabel: "表中数据：",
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
      initial: "表为空：InitList 把 length 设为 0。",
      range: (from, to) => (from === to ? `位置 ${from}` : `位置 ${from}–${to}`),
      batch: (count, range, before, after) =>
        `PutSeqList：${count} 个数据存入${range}，最后一次加到 length 上；length ${before} → ${after}。`,
      batchRefused: (count, length, limit) =>
        `PutSeqList 拒绝了这一批：表中已有 ${length} 个，再加 ${count} 个会超过上限 ${limit}。` +
        "什么也没有读入，表没有改变。",
      insertion: (position, e, moved, range, before, after) =>
        (moved > 0
          ? `InsertList 在位置 ${position} 插入 ${e}：${range} 的 ${moved} 个元素先各向后移一位` +
            `（从最后一个开始），然后把 ${e} 存入位置 ${position}`
          : `InsertList 把 ${e} 存入位置 ${position}`) +
        `；length ${before} → ${after}。插入的位置越靠前，要移动的元素越多。`,
      insertionRefused: (position, length) =>
        `InsertList 拒绝了插入：表长为 ${length}，位置 ${position} 不存在。表没有改变。`,
      changed: (before, after) => `length ${before} → ${after}。`,
    },
  },
  en: {
    title: "seqlist: a sequential list, demonstrated",
    heading: "A sequential list, demonstrated",
    intro:
      "The program asks how many numbers to enter, reads them into a sequential list " +
      "(ArrayList), shows its length and contents, inserts 0 at position 3 and shows them " +
      "again. Type in the box below; Enter sends the line. The program's own messages are Chinese.",
    switchLabel: "中文",
    switchTitle: "把页面切换为中文",
    console: "The program's console",
    transcript: "The program's output",
    input: "Type a line, Enter sends it",
    placeholder: "type here",
    endInput: "End input",
    endInputTitle: "End the input (as Ctrl-D does)",
    pressKey: "Continue",
    pressKeyTitle: "The program waits for a key: tap here, or press any key",
    again: "Run again",
    download: "Download the one-file page (works offline)",
    status: {
      loading: "Loading the program…",
      count: "The program waits for the count of numbers. Type it and press Enter.",
      element: (i, n) => `The program waits for number ${i} of ${n}. Type it and press Enter.`,
      line: "The program waits for input. Type a line and press Enter.",
      key: "The program waits for a key (or a tap on Continue) to end the run.",
      ended: (status) =>
        `The run has ended (exit status ${status}). Press Enter or Run again to start over.`,
      failed: "The program is not running.",
    },
    failure: {
      script: "The program's file seqlist.js could not be loaded.",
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
      heading: "Step by step",
      intro:
        "Each time the program writes to the list (L.data[i] or L.length) is a step, shown beside the line of code that wrote it.",
      count: (k, n) => (n === 0 ? "No store recorded yet" : `Step ${k} of ${n}`),
      inCall: (call, line) => ` by ${call} (line ${line})`,
      slider: "Step",
      home: "First step",
      back: "Back",
      play: "Play",
      pause: "Pause",
      forward: "Forward",
      end: "Last step",
    },
    view: {
      heading: "The list in memory",
      strip: "In the list",
      stripLabel: "In the list: ",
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
      initial: "The list is empty: InitList set length to 0.",
      range: (from, to) => (from === to ? `position ${from}` : `positions ${from}–${to}`),
      batch: (count, range, before, after) =>
        `PutSeqList: ${count} element${count === 1 ? "" : "s"} at ${range}, added to length ` +
        `at once; length ${before} → ${after}.`,
      batchRefused: (count, length, limit) =>
        `PutSeqList refused the batch: ${length} + ${count} elements would exceed the limit ` +
        `of ${limit}. Nothing was read; the list is unchanged.`,
      insertion: (position, e, moved, range, before, after) =>
        `InsertList at position ${position}: ` +
        (moved > 0
          ? `${range} moved one slot toward the end, the last one first; then ${e} was ` +
            `stored at position ${position}`
          : `${e} was stored at position ${position}`) +
        `; length ${before} → ${after}. (${moved} element${moved === 1 ? "" : "s"} moved: ` +
        "inserting nearer the front of a long list moves more.)",
      insertionRefused: (position, length) =>
        `InsertList refused the insertion: at length ${length} there is no position ` +
        `${position}. The list is unchanged.`,
      changed: (before, after) => `length ${before} → ${after}.`,
    },
  },
};
