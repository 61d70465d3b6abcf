# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""A Windows program's image as Windows reads it, from its PE headers: the optional header's
fields the tests read, the data directories and the sections that map addresses to the file.
Both formats: PE32 (32-bit Windows) and PE32+ (64-bit)."""

import struct

PE32, PE32_PLUS = 0x10B, 0x20B
# The data directories, by index.
IMPORTS, RESOURCES = 1, 2
# A section's characteristic: its bytes may run.
EXECUTABLE = 0x20000000


class Image:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        self.optional = pe + 24
        self.magic = struct.unpack_from("<H", data, self.optional)[0]
        if self.magic not in (PE32, PE32_PLUS):
            raise ValueError(f"an optional header of the unknown kind {self.magic:#x}")
        self.thunk_size = 4 if self.magic == PE32 else 8
        table = self.optional + optional_size
        headers = [table + 40 * n for n in range(sections)]
        self.sections = [struct.unpack_from("<8xIIII", data, header) for header in headers]
        # A name of eight characters fills its field without an end.
        self.executable_sections = [data[header:header + 8].rstrip(b"\0").decode("ascii") for header in headers
                                    if struct.unpack_from("<I", data, header + 36)[0] & EXECUTABLE]

    @property
    def image_base(self):
        return (struct.unpack_from("<I", self.data, self.optional + 28)[0] if self.magic == PE32
                else struct.unpack_from("<Q", self.data, self.optional + 24)[0])

    @property
    def size_of_image(self):
        return struct.unpack_from("<I", self.data, self.optional + 56)[0]

    @property
    def subsystem_version(self):
        return struct.unpack_from("<HH", self.data, self.optional + 48)

    def directory(self, index):
        """The (address, size) of a data directory."""
        directories = self.optional + (96 if self.magic == PE32 else 112)
        return struct.unpack_from("<II", self.data, directories + 8 * index)

    def offset(self, rva):
        for virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"RVA {rva:#x} lies in no section")

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")
