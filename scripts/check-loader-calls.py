#!/usr/bin/env python3
"""Holds amiga-run's tables of the platform's calls to the SDK, with no build and no emulator.

    python3 scripts/check-loader-calls.py SDK_INCLUDE [PROGRAM...]

SDK_INCLUDE is the SDK's include_h folder; the SDK's interface descriptions (include/interfaces/
*.xml), its C library (newlib/) and its headers are found from it and only read. What is held:

- every row of every library's table of calls (host/<library>.def and
  host/amiga_run/<library>.def): its name is the one the library's interface description gives
  the call at its offset, where the calls follow the four standard members at 60 in the
  description's order, 4 bytes each;
- every interface size of host/core/libraries.def: the size of the main interface the SDK's
  header declares (the description may list calls the header does not declare yet; those have
  no slot in a program built against it), and each call the header declares lies where the
  description puts it;
- every newlib.library call: its offset is the one the stub of that name in the SDK's libc.a
  loads before it jumps into newlib's interface, the interface's size is where the last stub's
  slot ends, and the start-up is the slot the SDK's crtbegin.o calls;
- every errno value of host/amiga_run/errno.def: the value of that name in newlib's sys/errno.h.

With PROGRAMs (executables made by the platform's compiler), also that amiga-run serves exactly
the C library calls they forward between them: a stub one links that has no row would end it at
run time, a row that none links is a call served to nobody.
"""

import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
FIRST_CALL = 60  # the interface data's size on the platform: Obtain's offset
STANDARD = ["Obtain", "Release", "Expunge", "Clone"]

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def arguments_of(text):
    """The top-level, comma-separated arguments of a macro call's text, without the parentheses."""
    parts, depth, current = [], 0, ""
    for c in text:
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += c
    parts.append(current.strip())
    return parts


def macro_rows(path, kinds):
    """The rows of a file of rows: (kind, arguments, line number) for each macro of kinds."""
    rows = []
    pattern = re.compile(r"^(%s)\((.*)\)\s*$" % "|".join(kinds))
    for number, line in enumerate(path.read_text().splitlines(), 1):
        match = pattern.match(line)
        if match:
            rows.append((match.group(1), arguments_of(match.group(2)), number))
        elif re.match(r"^[A-Z_]+\(", line):
            fail(f"{path.relative_to(TOP)}:{number}: a row of no known kind: {line}")
    return rows


CALL_KINDS = ["HOST_CALL", "HOST_CALL_AS", "LINEAR_CALL", "LOADER_CALL", "START_CALL", "NO_CALL"]
SERVED_KINDS = {"HOST_CALL", "HOST_CALL_AS", "LINEAR_CALL", "LOADER_CALL"}


class Library:
    def __init__(self, kind, args, line):
        self.name = args[0].strip('"')
        self.base = self.name[: -len(".library")]
        self.size = int(args[3])
        self.own = kind == "LOADER_LIBRARY"
        self.line = line
        folder = TOP / "host" / "amiga_run" if self.own else TOP / "host"
        self.table = folder / f"{self.base}.def"
        self.calls = []  # (kind, name, offset, line)
        if not self.table.exists():
            fail(f"{self.name} has no table of calls {self.table.relative_to(TOP)}")
            return
        for kind, args, line in macro_rows(self.table, CALL_KINDS):
            self.calls.append((kind, args[0], int(args[1], 0), line))

    def where(self, line):
        return f"{self.table.relative_to(TOP)}:{line}"


def read_libraries():
    path = TOP / "host" / "core" / "libraries.def"
    return [Library(kind, args, line)
            for kind, args, line in macro_rows(path, ["HOST_LIBRARY", "LOADER_LIBRARY"])]


def check_rows_in_order(library):
    first = FIRST_CALL + 4 * len(STANDARD)
    last = None
    for kind, name, offset, line in library.calls:
        if offset % 4 != 0:
            fail(f"{library.where(line)}: {name} at {offset}, which is no slot: slots are words")
        elif offset < first:
            fail(f"{library.where(line)}: {name} at {offset}, among the standard members")
        elif last is not None and offset <= last:
            fail(f"{library.where(line)}: {name} at {offset}, not after the row before it")
        if offset + 4 > library.size:
            fail(f"{library.where(line)}: {name} at {offset} lies past the interface's "
                 f"{library.size} bytes")
        last = offset


def interface_description(sdk, library):
    """The calls of the main interface in the SDK's description, in order, and its structure."""
    path = sdk.parent / "interfaces" / f"{library.base}.xml"
    if not path.exists():
        fail(f"the SDK has no interface description of {library.name} ({path})")
        return None, None
    root = ElementTree.parse(path).getroot()
    for interface in root.iter("interface"):
        if interface.get("name") == "main":
            return [m.get("name") for m in interface.iter("method")], interface.get("struct")
    fail(f"{path} describes no main interface")
    return None, None


def header_members(sdk, library, structure):
    """The members after Data of the structure of the main interface in the SDK's header: the
    name of each call, or None for a placeholder of no call (an APTR the header keeps)."""
    path = sdk / "interfaces" / f"{library.base}.h"
    if not path.exists():
        fail(f"the SDK has no header interfaces/{library.base}.h")
        return None
    text = path.read_text(encoding="latin-1")
    match = re.search(r"struct\s+%s\s*\{(.*?)\n\};" % re.escape(structure), text, re.S)
    if not match:
        fail(f"interfaces/{library.base}.h declares no struct {structure}")
        return None
    members = []
    for statement in match.group(1).split(";"):
        statement = " ".join(statement.split())
        if not statement or statement.startswith("struct InterfaceData Data"):
            continue
        call = re.match(r"^.*?\(\s*(?:APICALL\s*)?\*\s*(\w+)\s*\)\s*\(", statement)
        if call is None:
            call = re.match(r"^.*?APICALL\s*\(\s*\*\s*(\w+)\s*\)", statement)
        members.append(call.group(1) if call else None)
    return members


def check_interface(sdk, library):
    calls, structure = interface_description(sdk, library)
    if calls is None:
        return
    if calls[: len(STANDARD)] != STANDARD:
        fail(f"{library.name}'s description does not begin with {', '.join(STANDARD)}")
    members = header_members(sdk, library, structure)
    if members is not None:
        size = FIRST_CALL + 4 * len(members)
        if size != library.size:
            fail(f"host/core/libraries.def:{library.line}: {library.name}'s interface is "
                 f"{library.size} bytes; struct {structure} of the SDK's header is {size}")
        for index, member in enumerate(members):
            if member is None or member.endswith("_UNIMPLEMENTED"):
                continue
            if index >= len(calls) or calls[index] != member:
                fail(f"the SDK's header puts {member} at {FIRST_CALL + 4 * index} in struct "
                     f"{structure}; its description does not")
        if len(calls) > len(members):
            print(f"   ({library.name}: the description lists {len(calls) - len(members)} calls "
                  f"the header does not declare: {', '.join(calls[len(members):][:3])}, ...)")
    for kind, name, offset, line in library.calls:
        index = (offset - FIRST_CALL) // 4
        described = calls[index] if index < len(calls) else None
        if described != name:
            fail(f"{library.where(line)}: {name} at {offset}; the SDK describes "
                 f"{described or 'no call'} there"
                 + (f" and {name} at {FIRST_CALL + 4 * calls.index(name)}"
                    if name in calls else ""))


# -- ELF and ar, as much as it takes to read the stubs of libc.a and a program's symbols


def elf_sections(data):
    if data[:4] != b"\x7fELF" or data[4] != 1 or data[5] != 2:
        raise ValueError("no ELF32 big-endian file")
    shoff, = struct.unpack_from(">I", data, 32)
    shentsize, shnum, shstrndx = struct.unpack_from(">HHH", data, 46)
    sections = []
    for i in range(shnum):
        fields = struct.unpack_from(">IIIIIIIIII", data, shoff + i * shentsize)
        sections.append(dict(name=fields[0], type=fields[1], offset=fields[4], size=fields[5],
                             link=fields[6], entsize=fields[9]))
    names = sections[shstrndx]
    for section in sections:
        start = names["offset"] + section["name"]
        section["name"] = data[start:data.index(b"\0", start)].decode()
    return sections


def elf_symbols(data):
    """(name, value, section index, info) for each symbol of an ELF32 big-endian file."""
    sections = elf_sections(data)
    symbols = []
    for section in sections:
        if section["type"] != 2:  # SHT_SYMTAB
            continue
        strings = sections[section["link"]]
        for at in range(section["offset"], section["offset"] + section["size"], 16):
            name, value, _, info, _, shndx = struct.unpack_from(">IIIBBH", data, at)
            start = strings["offset"] + name
            text = data[start:data.index(b"\0", start)].decode()
            symbols.append((text, value, shndx, info))
    return sections, symbols


def ar_members(path):
    data = path.read_bytes()
    if data[:8] != b"!<arch>\n":
        raise ValueError(f"{path} is no archive")
    at, long_names = 8, b""
    while at + 60 <= len(data):
        header = data[at:at + 60]
        name = header[:16].decode().strip()
        size = int(header[48:58].decode().strip())
        body = data[at + 60:at + 60 + size]
        if name == "//":
            long_names = body
        elif name not in ("/", "/SYM64/"):
            if name.startswith("/") and name[1:].isdigit():
                start = int(name[1:])
                name = long_names[start:long_names.index(b"/\n", start)].decode()
            yield name.rstrip("/"), body
        at += 60 + size + (size & 1)


def words_of(data, section, offset, count):
    start = section["offset"] + offset
    return [struct.unpack_from(">I", data, start + 4 * i)[0]
            for i in range(count) if offset + 4 * i + 4 <= section["size"]]


def libc_stubs(newlib):
    """Each C library function of libc.a whose code is a stub of newlib's interface: its name and
    the offset the stub loads into r12 (li r12,OFFSET) before it jumps into the interface."""
    stubs = {}
    for _, body in ar_members(newlib / "lib" / "libc.a"):
        try:
            sections, symbols = elf_symbols(body)
        except ValueError:
            continue
        for name, value, shndx, info in symbols:
            if info >> 4 != 1 or info & 0xF != 2 or not 0 < shndx < len(sections):  # global FUNC
                continue
            words = words_of(body, sections[shndx], value, 1)
            if words and words[0] >> 16 == 0x3980:  # li r12,...
                stubs[name] = words[0] & 0xFFFF
    return stubs


def crtbegin_start_calls(newlib):
    """The offsets of newlib's interface crtbegin.o calls: lwz r11,OFFSET(r28) then mtctr r11,
    r28 holding the interface."""
    data = (newlib / "lib" / "crtbegin.o").read_bytes()
    sections, _ = elf_symbols(data)
    text = next(s for s in sections if s["name"] == ".text")
    words = words_of(data, text, 0, text["size"] // 4)
    offsets = set()
    for i, word in enumerate(words):
        if word >> 16 == 0x817C and 0x7D6903A6 in words[i + 1:i + 4]:  # lwz r11,d(r28)
            offsets.add(word & 0xFFFF)
    return offsets


def check_newlib(sdk, library, stubs):
    starts = crtbegin_start_calls(sdk.parent.parent / "newlib")
    size = max(stubs.values()) + 4
    if size != library.size:
        fail(f"host/core/libraries.def:{library.line}: newlib.library's interface is "
             f"{library.size} bytes; libc.a's last stub reaches one of {size}")
    for kind, name, offset, line in library.calls:
        if kind == "START_CALL":
            if starts != {offset}:
                fail(f"{library.where(line)}: the start-up at {offset}; crtbegin.o calls "
                     f"{', '.join(map(str, sorted(starts))) or 'no slot'}")
        elif stubs.get(name) != offset:
            fail(f"{library.where(line)}: {name} at {offset}; libc.a's stub of {name} is at "
                 f"{stubs.get(name, 'none')}")


def check_errno(sdk):
    header = (sdk.parent.parent / "newlib" / "include" / "sys" / "errno.h").read_text()
    values = dict(re.findall(r"^#define\s+(E\w+)\s+(\d+)\b", header, re.M))
    path = TOP / "host" / "amiga_run" / "errno.def"
    rows = macro_rows(path, ["ERRNO"])
    for _, args, line in rows:
        name, value = args[0], args[1]
        if values.get(name) != value:
            fail(f"host/amiga_run/errno.def:{line}: {name} is {value}; newlib's sys/errno.h has "
                 f"{values.get(name, 'no such name')}")
    return len(rows)


def check_programs(programs, library, stubs):
    served = {name for kind, name, _, _ in library.calls if kind in SERVED_KINDS}
    linked = set()
    for program in programs:
        _, symbols = elf_symbols(Path(program).read_bytes())
        linked |= {name for name, _, shndx, info in symbols
                   if shndx != 0 and info >> 4 == 1 and name in stubs}
    for name in sorted(linked - served):
        fail(f"the programs forward a call amiga-run does not serve: {name}")
    for name in sorted(served - linked):
        fail(f"amiga-run serves a call no program forwards: {name}")
    return len(linked)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    sdk = Path(sys.argv[1])
    if not (sdk / "exec" / "types.h").exists():
        print(f"no exec/types.h in {sdk}")
        return 2
    libraries = read_libraries()
    newlib = next(library for library in libraries if library.name == "newlib.library")
    stubs = libc_stubs(sdk.parent.parent / "newlib")
    rows = 0
    for library in libraries:
        check_rows_in_order(library)
        if library is newlib:
            check_newlib(sdk, library, stubs)
        else:
            check_interface(sdk, library)
        rows += len(library.calls)
    errnos = check_errno(sdk)
    forwarded = check_programs(sys.argv[2:], newlib, stubs) if len(sys.argv) > 2 else None
    if failures:
        print(f"{len(failures)} of amiga-run's tables differ from the SDK")
        return 1
    print(f"amiga-run's tables hold against the SDK: {len(libraries)} libraries and their "
          f"interface sizes, {rows} calls at their offsets, {errnos} errno values"
          + (f", and the {forwarded} C library calls the programs forward are the ones served"
             if forwarded is not None else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
