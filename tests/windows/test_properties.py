"""The Windows program's own properties, read back from the built
seqlist.exe: the version and the names that Explorer shows, in Chinese with
the English name, the version the project's own, and the icon, every size
of it as packaging/seqlist.ico has it.

Usage: test_properties.py SEQLIST_EXE ICON VERSION
"""

import struct
import sys
import unittest

import pefile

from arguments import take_paths

EXE = ICON = VERSION = None


def icon_images(data):
    """{(width, height): image} of an .ico file's directory."""
    _, _, count = struct.unpack_from("<HHH", data)
    images = {}
    for k in range(count):
        width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * k)
        images[(width or 256, height or 256)] = data[offset:offset + size]
    return images


class PropertiesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)

    def strings(self):
        [table] = [t for info in self.pe.FileInfo[0] if info.Key == b"StringFileInfo"
                   for t in info.StringTable]
        return table.LangID, {k.decode(): v.decode() for k, v in table.entries.items()}

    def test_the_version_and_the_names(self):
        language, strings = self.strings()
        self.assertEqual(language, b"080404b0", "not Chinese (PRC), Unicode")
        self.assertEqual(strings["ProductName"], "顺序表演示 seqlist")
        self.assertEqual(strings["FileDescription"],
                         "顺序表演示 seqlist: a sequential list, demonstrated")
        self.assertEqual(strings["OriginalFilename"], "seqlist.exe")
        self.assertEqual((strings["FileVersion"], strings["ProductVersion"]), (VERSION, VERSION))
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        major, minor = (int(n) for n in VERSION.split(".")[:2])
        self.assertEqual((fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF), (major, minor))

    def test_the_icon(self):
        with open(ICON, "rb") as f:
            expected = icon_images(f.read())
        resources = {pefile.RESOURCE_TYPE.get(e.struct.Id): e
                     for e in self.pe.DIRECTORY_ENTRY_RESOURCE.entries}
        icons = {}
        for entry in resources["RT_ICON"].directory.entries:
            data_entry = entry.directory.entries[0].data.struct
            icons[entry.id] = self.pe.get_data(data_entry.OffsetToData, data_entry.Size)
        [group] = resources["RT_GROUP_ICON"].directory.entries
        group_entry = group.directory.entries[0].data.struct
        group_data = self.pe.get_data(group_entry.OffsetToData, group_entry.Size)
        _, _, count = struct.unpack_from("<HHH", group_data)
        shown = {}
        for k in range(count):
            width, height, _, _, _, _, _, icon_id = struct.unpack_from("<BBBBHHIH", group_data,
                                                                       6 + 14 * k)
            shown[(width or 256, height or 256)] = icons[icon_id]
        self.assertEqual(shown, expected)


if __name__ == "__main__":
    EXE, ICON = take_paths(2)
    VERSION = sys.argv.pop(1)
    unittest.main(verbosity=2)
