#!/usr/bin/env python3
"""Writes x86-64 stubs that load a shared library on the first call of one of its functions.

    lazy-stubs.py NM OBJDUMP LIBRARY OUT.S

Every function the library exports (C names only) gets a stub in OUT.S under the same name.
A stub jumps through its own slot; the slot first points at a resolver that saves the
argument registers, asks lanyu_lazy_resolve() (cmake/lazy-resolve.c) to open the library by
its soname and look the function up, stores the answer in the slot and jumps there, so
later calls cost one indirect jump. Programs linked against the stubs start without the
library and everything it pulls in.
"""
import re
import subprocess
import sys


def soname(objdump, library):
    out = subprocess.run([objdump, "-p", library], check=True, capture_output=True, text=True).stdout
    m = re.search(r"^\s*SONAME\s+(\S+)", out, re.M)
    if not m:
        sys.exit(f"lazy-stubs: {library} has no SONAME")
    return m.group(1)


def functions(nm, library):
    out = subprocess.run([nm, "-D", "--defined-only", "--format=posix", library],
                         check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or parts[1] not in ("T", "W", "i"):
            continue
        name = parts[0].split("@")[0]
        # C functions only: C++ and private names are never called through these stubs
        if re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", name):
            names.add(name)
    return sorted(names)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    nm, objdump, library, out = sys.argv[1:]
    so = soname(objdump, library)
    names = functions(nm, library)
    if not names:
        sys.exit(f"lazy-stubs: {library} exports no functions")
    lines = [f"# Stubs that open {so} on first use; written by cmake/lazy-stubs.py.",
             '\t.section .note.GNU-stack,"",@progbits',
             "\t.section .rodata",
             ".Lsoname:",
             f'\t.asciz "{so}"',
             ".Lnames:"]
    for i, n in enumerate(names):
        lines += [f".Lname{i}:", f'\t.asciz "{n}"']
    lines += ["\t.p2align 2", ".Loffsets:"]
    lines += [f"\t.long .Lname{i} - .Lnames" for i in range(len(names))]
    # struct lanyu_lazy_library: soname, handle, slots, name offsets, names
    lines += ["\t.data", "\t.p2align 3", ".Llibrary:",
              "\t.quad .Lsoname", "\t.quad 0", "\t.quad .Lslots", "\t.quad .Loffsets", "\t.quad .Lnames",
              ".Lslots:"]
    lines += [f"\t.quad .Lresolve{i}" for i in range(len(names))]
    lines += ["\t.text"]
    for i, n in enumerate(names):
        lines += [f"\t.globl {n}", f"\t.type {n}, @function", "\t.p2align 3", f"{n}:",
                  f"\tjmp *.Lslots+{8 * i}(%rip)", f".Lresolve{i}:",
                  f"\tmovl ${i}, %r11d", "\tjmp .Lresolve", f"\t.size {n}, .-{n}"]
    # the argument registers (and %rax, the vector count of variadic calls) survive the lookup
    lines += [".Lresolve:",
              "\tpushq %rbp", "\tmovq %rsp, %rbp",
              "\tpushq %rdi", "\tpushq %rsi", "\tpushq %rdx", "\tpushq %rcx",
              "\tpushq %r8", "\tpushq %r9", "\tpushq %rax", "\tpushq %r10",
              "\tsubq $128, %rsp"]
    lines += [f"\tmovdqu %xmm{k}, {16 * k}(%rsp)" for k in range(8)]
    lines += ["\tleaq .Llibrary(%rip), %rdi", "\tmovl %r11d, %esi",
              "\tcall lanyu_lazy_resolve@PLT", "\tmovq %rax, %r11"]
    lines += [f"\tmovdqu {16 * k}(%rsp), %xmm{k}" for k in range(8)]
    lines += ["\taddq $128, %rsp",
              "\tpopq %r10", "\tpopq %rax", "\tpopq %r9", "\tpopq %r8",
              "\tpopq %rcx", "\tpopq %rdx", "\tpopq %rsi", "\tpopq %rdi",
              "\tpopq %rbp", "\tjmp *%r11"]
    text = "\n".join(lines) + "\n"
    try:
        with open(out) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
