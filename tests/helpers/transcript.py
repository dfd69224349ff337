"""The program's texts as a user reads them, for spelling expected transcripts.

Everything here is readable Chinese; `gbk` encodes a whole transcript for the
byte-for-byte comparison, so a wrong byte in the program cannot also be wrong
in the expectation.
"""

import codecs

ASK_COUNT = "[WAITING] 请输入需要插入多少数据："
SIZE_WARNING = "[WARNING] 线性表超出限制大小，请重试"
ACCESS_WARNING = "[WARNING] 您所访问的数据不存在"
INVALID_NUMBER = "[WARNING] 输入无效，请输入 -2147483648 到 2147483647 之间的整数\n"
PAUSE = "请按任意键继续. . ."


def announce(n):
    return f"[INFO] 请输入 {n} 个数据（中间用回车隔开）：\n"


def prompt(position):
    return f"[INPUT] 正在输入第 {position} 个数据："


def prompts(first, last):
    return "".join(prompt(p) for p in range(first, last + 1))


def length(n):
    return f"[INFO] 表长为：{n}\n"


def listing(*elements):
    return "[INFO] 线性表中数据为：[ " + " ".join(str(e) for e in elements) + " ]\n"


def inserted(index, e):
    return f"[WARNING] 线性表在 {index} 位置插入数据 {e}\n"


def input_ended(count):
    return f"[WARNING] 输入已结束，本次读入 {count} 个数据\n"


def gbk(text):
    """Encodes with the GBK codec, failing on any character GBK lacks."""
    return codecs.encode(text, "gbk")
