#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""What Windows shows of the built tarvelin.exe, read back from the image itself: the version
resource (product, version, copyright, original file name) and the application manifest's
supported Windows versions. The image is parsed here, from the PE headers down through the
resource directory, as Windows reads it."""

import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402
from pe_image import RESOURCES, Image  # noqa: E402

RT_VERSION = 16
RT_MANIFEST = 24
VERSION_INFO = 1
PROCESS_MANIFEST = 1  # the manifest that Windows reads when it starts the process
FIXED_INFO_SIGNATURE = 0xFEEF04BD
SUBDIRECTORY = 0x80000000
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
# Windows Vista, 7, 8, 8.1, and 10 and 11, as Microsoft names them in a manifest.
SUPPORTED_OS = [
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
]


class Resources:
    """A Windows image's resource directory."""

    def __init__(self, image):
        self.image = image
        self.data = image.data
        self.resource_rva = image.directory(RESOURCES)[0]

    def offset(self, rva):
        return self.image.offset(rva)

    def entries(self, directory):
        """{id: offset of the entry's target, relative to the resource directory's start}."""
        base = self.offset(self.resource_rva)
        named, numbered = struct.unpack_from("<12xHH", self.data, base + directory)
        found = {}
        for n in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * n)
            found[name] = target
        return found

    def resource(self, kind, number):
        """The bytes of one resource, in whatever language it is given; None for none."""
        if self.resource_rva == 0:
            return None
        names = self.entries(0).get(kind)
        if names is None or not names & SUBDIRECTORY:
            return None
        languages = self.entries(names & ~SUBDIRECTORY).get(number)
        if languages is None or not languages & SUBDIRECTORY:
            return None
        leaf = next(iter(self.entries(languages & ~SUBDIRECTORY).values()))
        rva, size = struct.unpack_from("<II", self.data, self.offset(self.resource_rva) + leaf)
        return self.data[self.offset(rva):self.offset(rva) + size]


def aligned(n):
    return (n + 3) & ~3


def version_block(data, at=0):
    """One block of a version resource: (key, value bytes, children), each child a block."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = aligned(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child = aligned(value_at + value_size)
    while child < end:
        block = version_block(data, child)
        children.append(block)
        child = aligned(child + struct.unpack_from("<H", data, child)[0])
    return key, value, children


def version_problems(resource, version, copyright_line):
    if resource is None:
        return ["no version resource"]
    key, fixed, children = version_block(resource)
    problems = [] if key == "VS_VERSION_INFO" else [f"version resource named {key!r}"]
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    words = (int(version) // 10000, int(version) // 100 % 100, int(version) % 100, 0)
    want = (words[0] << 16 | words[1], words[2] << 16 | words[3])
    if signature != FIXED_INFO_SIGNATURE:
        problems.append(f"fixed file information signature {signature:#x}")
    if (file_ms, file_ls) != want or (product_ms, product_ls) != want:
        problems.append(f"fixed versions {file_ms:#x} {file_ls:#x}, {product_ms:#x} {product_ls:#x}, want "
                        f"{want[0]:#x} {want[1]:#x} ({'.'.join(map(str, words))})")
    strings = {}
    for block_key, _, tables in children:
        if block_key == "StringFileInfo":
            for _, _, values in tables:
                strings.update({name: text.decode("utf-16-le").rstrip("\0") for name, text, _ in values})
    want_strings = {"ProductName": "TARVELIN", "ProductVersion": version, "FileVersion": version,
                    "LegalCopyright": copyright_line, "OriginalFilename": "tarvelin.exe"}
    for name, text in want_strings.items():
        if strings.get(name) != text:
            problems.append(f"{name} is {strings.get(name)!r}, want {text!r}")
    return problems


def manifest_problems(resource):
    if resource is None:
        return ["no application manifest"]
    root = ElementTree.fromstring(resource)
    supported = [element.get("Id") for element in root.iter(f"{COMPATIBILITY}supportedOS")]
    return [] if supported == SUPPORTED_OS else [f"supportedOS {supported!r}, want {SUPPORTED_OS!r}"]


def main():
    program, source, version = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    license_text = (source / "LICENSE").read_text()
    copyright_line = re.search(r"^Copyright[ ].*$", license_text, re.MULTILINE).group(0)
    image = Resources(Image(program.read_bytes()))
    results = [("version resource", version_problems(image.resource(RT_VERSION, VERSION_INFO), version, copyright_line)),
               ("application manifest", manifest_problems(image.resource(RT_MANIFEST, PROCESS_MANIFEST)))]
    return support.finish("windows_resources", results)


if __name__ == "__main__":
    sys.exit(main())
