#!/usr/bin/env python3
"""Delay-import directory of a PE32 image.

GNU ld (binutils 2.40) links the delay-load descriptors that dlltool makes
but leaves the optional header's delay-import directory entry empty; the
loader does not need it, but every tool that lists a module's dependencies
reads it. `--fix IMAGE MAP` points the entry at the descriptors named in the
linker map; `IMAGE` alone prints the delay-loaded DLL names.
"""
import re
import struct
import sys

DELAY_IMPORT = 13
DESCRIPTOR_SIZE = 32


def headers(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit("not a PE image")
    nsect = struct.unpack_from("<H", data, pe + 6)[0]
    optsize = struct.unpack_from("<H", data, pe + 20)[0]
    opt = pe + 24
    if struct.unpack_from("<H", data, opt)[0] != 0x10B:
        sys.exit("not a PE32 image")
    base = struct.unpack_from("<I", data, opt + 28)[0]
    sections = []
    for i in range(nsect):
        s = opt + optsize + 40 * i
        vsize, va, rawsize, rawptr = struct.unpack_from("<IIII", data, s + 8)
        sections.append((va, max(vsize, rawsize), rawptr))
    return base, opt + 96, sections


def offset_of(sections, rva):
    for va, size, raw in sections:
        if va <= rva < va + size:
            return raw + rva - va
    raise ValueError("RVA %#x outside every section" % rva)


def fix(image, mapfile):
    data = bytearray(open(image, "rb").read())
    base, dirs, sections = headers(data)
    addrs = [int(m.group(1), 16) for m in re.finditer(
        r"^\s+0x([0-9a-f]+)\s+_*DELAY_IMPORT_DESCRIPTOR_\w+\s*$", open(mapfile).read(), re.M)]
    if not addrs:
        sys.exit("no delay-import descriptor in " + mapfile)
    first = min(addrs) - base
    count = len(addrs)
    # The descriptors are contiguous and must end in an all-zero one.
    end = offset_of(sections, first + count * DESCRIPTOR_SIZE)
    if any(data[end:end + DESCRIPTOR_SIZE]):
        sys.exit("delay-import descriptors are not followed by a null descriptor")
    struct.pack_into("<II", data, dirs + 8 * DELAY_IMPORT, first, (count + 1) * DESCRIPTOR_SIZE)
    open(image, "wb").write(data)


def names(image):
    data = open(image, "rb").read()
    _, dirs, sections = headers(data)
    rva, _ = struct.unpack_from("<II", data, dirs + 8 * DELAY_IMPORT)
    while rva:
        desc = offset_of(sections, rva)
        attrs, name_rva = struct.unpack_from("<II", data, desc)
        if name_rva == 0:
            break
        name_off = offset_of(sections, name_rva)
        print(data[name_off:data.index(b"\0", name_off)].decode("ascii"))
        rva += DESCRIPTOR_SIZE


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--fix":
        fix(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 2:
        names(sys.argv[1])
    else:
        sys.exit(__doc__)
