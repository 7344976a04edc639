#!/usr/bin/env python3
"""Writes the generated parts of the corpus:

  generated-grammar.txt.xz    names made from the grammar of the Microsoft
                              scheme, every production in turn;
  generated-mutations.txt.xz  real names (from real-*.txt.xz) with one
                              character changed, cut short, or a span
                              repeated or dropped.

    generate.py [--grammar N] [--mutations N] [OUTDIR]

The seed is fixed: the same run writes the same files. Many generated names
are nonsense to a compiler, and many mutations do not decode at all: both are
there to reach the corners of the decoder, and compare.sh counts only the
names that llvm-undname decodes.
"""
import argparse
import lzma
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

IDENTIFIERS = ["a", "b", "x", "foo", "bar", "Widget", "std", "detail", "vector", "basic_string",
               "allocator", "_Impl", "operator_like", "Node", "map", "T", "U", "ns1", "ns2",
               "__impl", "Base", "Derived", "get", "set", "run", "value", "iterator", "pair",
               "tuple", "Outer", "Inner", "_Z", "A1", "q_q", "d$d", "absl", "gtest"]

# Each production has its usual forms and rare ones (the rare ones come in
# few names, so that most names still decode as a whole).
BASIC = list("CDEFGHIJKMNO")                        # char ... long double
EXTENDED = ["_J", "_K", "_N", "_Q", "_S", "_U", "_W"]
EXTENDED_RARE = ["_D", "_E", "_F", "_G", "_H", "_I", "_L", "_M", "_T"]
CALLING = list("AEGIQ")                              # __cdecl, __thiscall, ...
CALLING_RARE = list("BCDFHJKLMNOPRSTUVW")
CV = list("ABCD")                                    # none, const, volatile, const volatile
POINTERS = ["P", "Q", "R", "S", "A", "$$Q"]
POINTERS_RARE = ["B", "$$R", "$$S"]
POINTER_MODIFIERS = ["", "E", "E", "E", "EI", "EF", "I"]
POINTER_MODIFIERS_RARE = ["F", "EIF", "FE", "IE", "G", "H"]
CLASSES = ["U", "V", "T", "W4"]
CLASSES_RARE = ["W0", "W1", "W2", "W3", "W5", "W6", "W7", "_X", "_Y"]
OPERATORS = (list("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") +
             ["_" + c for c in "0123456789ABCDEFGHIJKLMNOPQSTUVXYZ"] +
             ["__" + c for c in "ABCDEFGHIJKLM"])
ACCESS_FUNCTION = list("ABCDIJKLQRSTEFMNUVYZ")        # member kinds and globals
THUNK = list("GHOPWX")                               # adjustor thunks
VARIABLE_STORAGE = list("0123")


def number(value):
    """The scheme's numbers: 1-10 as one digit (value-1), others in hex
    letters A-P ended by '@', '?' for negative."""
    sign = ""
    if value < 0:
        sign, value = "?", -value
    if 1 <= value <= 10:
        return sign + str(value - 1)
    if value == 0:
        return sign + "A@"
    digits = ""
    while value:
        digits = "ABCDEFGHIJKLMNOP"[value & 15] + digits
        value >>= 4
    return sign + digits + "@"


class Context:
    """Back-reference tables: names (0-9 in a qualified name) and function
    parameter types (0-9 in a parameter list). A template's arguments get
    fresh tables."""

    def __init__(self):
        self.names = []
        self.params = []
        self.params_exact = True


class Generator:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.depth = 0

    def pick(self, items):
        return self.r.choice(items)

    def mostly(self, common, rare, p_rare=0.025):
        return self.pick(rare if self.r.random() < p_rare else common)

    def chance(self, p):
        return self.r.random() < p

    # Names.
    def fragment(self, ctx, allow_template=True, allow_special=True):
        r = self.r.random()
        if ctx.names and r < 0.15:
            return str(self.r.randrange(len(ctx.names)))
        if allow_template and self.depth < 3 and r < 0.35:
            return self.template_name(ctx)
        if allow_special and r < 0.40:
            return self.special_fragment(ctx)
        name = self.pick(IDENTIFIERS)
        if len(ctx.names) < 10 and name not in ctx.names:
            ctx.names.append(name)
        return name + "@"

    def special_fragment(self, ctx):
        kind = self.r.randrange(5)
        if kind == 0:  # anonymous namespace
            return "?A0x%08x@" % self.r.randrange(1 << 32)
        if kind == 1:  # numbered scope inside a function
            return "?%s@" % number(self.r.randrange(0, 20)).rstrip("@")
        if kind == 2:  # a function as a scope: ?1??f@@YAXXZ@
            self.depth += 1
            inner = "?" + self.symbol_body(Context(), variables=False)
            self.depth -= 1
            return "?" + number(self.r.randrange(1, 5)) + inner + "@"
        if kind == 3:  # locally scoped lambda-like names
            return "<lambda_%d>@" % self.r.randrange(10)
        return "<unnamed-tag>@"

    def template_name(self, ctx):
        self.depth += 1
        inner = Context()
        name = self.pick(IDENTIFIERS) if self.chance(0.85) else "?" + self.pick(OPERATORS)
        if not name.startswith("?"):
            inner.names.append(name)
        args = "".join(self.template_arg(inner) for _ in range(self.r.randrange(0, 4)))
        self.depth -= 1
        text = "?$" + (name if name.startswith("?") else name + "@") + args + "@"
        if len(ctx.names) < 10:
            ctx.names.append(text)
        return text

    def qualified(self, ctx, first=None, allow_special=True):
        parts = [first] if first is not None else [self.fragment(ctx, allow_special=allow_special)]
        for _ in range(self.r.choice([0, 0, 1, 1, 2, 3])):
            parts.append(self.fragment(ctx, allow_special=allow_special))
        return "".join(parts) + "@"

    # Template arguments.
    def template_arg(self, ctx):
        kind = self.r.randrange(18)
        if kind >= 15 and self.chance(0.7):  # the rare kinds: auto, float, alias
            kind = 0
        if kind < 7:
            return self.type(ctx, in_template=True)
        if kind == 7:
            return "$0" + number(self.pick([0, 1, 2, 9, 10, 11, 16, 255, -1, -5, 1 << 31, (1 << 63) - 1]))
        if kind == 8:  # pointer or reference to a global
            return self.pick(["$1", "$E"]) + "?" + self.symbol_body(Context(), variables=True)
        if kind == 9:  # member pointers with their adjustments
            letter = self.pick(["$H", "$I", "$J", "$F", "$G"])
            count = {"$H": 1, "$I": 2, "$J": 3, "$F": 2, "$G": 3}[letter]
            head = "" if letter in ("$F", "$G") else "?" + self.symbol_body(Context(), variables=False)
            return letter + head + "".join(number(self.r.randrange(-2, 30)) for _ in range(count))
        if kind == 10:
            return self.pick(["$$V", "$S", "$$$V", "$$Z"])
        if kind == 11:
            return "$$T"
        if kind == 12:
            return "$$C" + self.pick(CV) + self.type(ctx, in_template=True)
        if kind == 13:
            return "$$A6" + self.function_type(ctx)
        if kind == 14:
            return "$$BY" + self.array_dims() + self.type(ctx, in_template=True)
        if kind == 15:
            return "$M" + self.basic() + "$0" + number(self.r.randrange(-3, 300))
        if kind == 16:  # a template as argument: a class named by its template
            return "$$Y" + self.qualified(ctx, allow_special=False)
        return "$2" + number(self.r.randrange(1, 100)) + number(self.r.randrange(-5, 5))

    # Types.
    def basic(self):
        return self.pick(BASIC) if self.chance(0.7) else self.mostly(EXTENDED, EXTENDED_RARE, 0.1)

    def class_type(self, ctx):
        return self.mostly(CLASSES, CLASSES_RARE) + self.qualified(ctx, allow_special=self.chance(0.2))

    def array_dims(self):
        count = self.r.randrange(1, 4)
        return number(count) + "".join(number(self.r.randrange(0, 100)) for _ in range(count))

    def pointer(self, ctx, in_template):
        p = self.mostly(POINTERS, POINTERS_RARE) + self.mostly(POINTER_MODIFIERS, POINTER_MODIFIERS_RARE)
        target = self.r.randrange(8)
        if target == 0:
            return p + "6" + self.function_type(ctx)
        if target == 1:  # pointer to member function
            return p + "8" + self.qualified(ctx, allow_special=False) + self.member_function_type(ctx)
        if target == 2:  # pointer to data member
            return self.pick(["P", "Q"]) + self.pick(POINTER_MODIFIERS) + self.pick("QRST") + \
                self.qualified(ctx, allow_special=False) + self.type(ctx, in_template)
        if target == 3:
            return p + self.pick(CV) + "Y" + self.array_dims() + self.type(ctx, in_template)
        if target == 4:
            return p + self.pick(CV) + "X"
        return p + self.pick(CV) + self.type(ctx, in_template)

    def type(self, ctx, in_template=False, param=False):
        self.depth += 1
        try:
            if self.depth > 5:
                return self.basic()
            kind = self.r.randrange(10)
            if param and ctx.params and ctx.params_exact and kind == 0:
                return str(self.r.randrange(len(ctx.params)))
            if kind < 3:
                text = self.basic()
            elif kind < 6:
                text = self.pointer(ctx, in_template)
            elif kind < 8:
                text = self.class_type(ctx)
            elif kind == 8:
                text = self.mostly(["$$T", "X" if in_template else "H"], ["?A" + self.class_type(ctx),
                                                                         "?B" + self.basic()], 0.1)
            else:
                text = self.mostly([""], ["$$B", "$$C" + self.pick(CV)]) + self.pointer(ctx, in_template)
            if param:
                if "6" in text or "8" in text:
                    ctx.params_exact = False
                elif len(text) > 1 and len(ctx.params) < 10:
                    ctx.params.append(text)
            return text
        finally:
            self.depth -= 1

    def parameters(self, ctx):
        count = self.r.choice([0, 0, 1, 1, 2, 3, 4, 6])
        if count == 0:
            return self.mostly(["X"], ["Z"], 0.1)
        params = "".join(self.type(ctx, param=True) for _ in range(count))
        return params + self.pick(["@", "@", "Z"])

    def return_type(self, ctx):
        if self.chance(0.2):
            return "X"
        if self.chance(0.1):
            return "?A" + self.class_type(ctx)
        if self.chance(0.05):
            return "?B" + self.basic()
        return self.type(ctx)

    def function_type(self, ctx):
        """Calling convention, return type, parameters, throw part."""
        return self.mostly(CALLING, CALLING_RARE) + self.return_type(ctx) + self.parameters(ctx) + \
            self.mostly(["Z"], ["_E", "_EZ", "", "ZZ"], 0.02)

    def member_function_type(self, ctx):
        return self.mostly(["", "E", "E", "EI"], ["F", "G", "H", "EG", "EH", "I"]) + self.pick(CV) + \
            self.function_type(ctx)

    # Symbols.
    def symbol_body(self, ctx, variables=True):
        """The part after the leading '?': name and encoding."""
        if variables and self.chance(0.3):
            name = self.qualified(ctx)
            storage = self.mostly(VARIABLE_STORAGE, ["4", "5", "6", "7", "8", "9"], 0.03)
            vtype = self.type(ctx)
            if vtype[0] in "PQRSAB" or vtype.startswith("$$Q"):
                tail = self.pick(["EA", "EB", "A", "B", "IA", "FA"])
            else:
                tail = self.pick(CV)
            return name + storage + vtype + tail
        name = self.qualified(ctx)
        kind = self.mostly(ACCESS_FUNCTION, THUNK, 0.1)
        if kind in "YZ":
            return name + kind + self.function_type(ctx)
        if kind in "CDKLST":  # static members
            return name + kind + self.function_type(ctx)
        adjust = ""
        if kind in "GHOP":
            adjust = number(self.r.randrange(-8, 64))
        elif kind in "WX":
            adjust = number(self.r.randrange(0, 8)) + number(self.r.randrange(-8, 64))
        return name + kind + adjust + self.member_function_type(ctx)

    def special(self, ctx):
        """Special names: operators, vtables, RTTI, string literals, guards."""
        kind = self.r.randrange(12)
        if kind < 4:
            op = self.pick(OPERATORS)
            if op in ("_7", "_8", "_S"):  # vftable, vbtable, local vftable
                bases = "".join(self.qualified(ctx, allow_special=False) for _ in range(self.r.randrange(0, 3)))
                return "??" + op + self.qualified(ctx, allow_special=False) + "6" + \
                    self.pick(["B", "A", "EB"]) + bases + "@"
            if op == "_C":
                return self.string_literal()
            if op in ("_B", "__J"):  # local static guards
                return "??" + op + self.qualified(ctx, allow_special=False) + "5" + number(self.r.randrange(0, 5))
            if op in ("__E", "__F"):  # dynamic initializer and atexit destructor
                return "??" + op + self.pick(IDENTIFIERS) + "@@" + self.pick(["YAXXZ", "YMXXZ", "YAXXZ"])
            if op == "__K":  # literal operator
                return "??__K_" + self.pick(IDENTIFIERS) + "@" + self.qualified(ctx)[0:-1] + "@" + \
                    "YA" + self.return_type(ctx) + self.parameters(ctx) + "Z"
            if op == "B":  # conversion operator: the return type is the name
                return "??B" + self.qualified(ctx, allow_special=False) + self.pick("QAEIU") + \
                    self.member_function_type(ctx)
            return "??" + op + self.symbol_body(ctx, variables=False)
        if kind < 6:
            return self.rtti(ctx)
        if kind == 6:
            return self.string_literal()
        if kind == 7:  # template function, constructor or operator
            head = self.pick(["?0", "?1", "?H", "?R", "?4"] + [self.pick(IDENTIFIERS) + "@"])
            inner = Context()
            args = "".join(self.template_arg(inner) for _ in range(self.r.randrange(1, 3)))
            return "??$" + head + args + "@" + self.symbol_body(ctx, variables=False)
        if kind == 8:  # vcall thunk
            return "??_9" + self.qualified(ctx, allow_special=False) + "$B" + number(self.r.randrange(0, 64)) + \
                self.pick(["AA", "AE", "BA"])
        if kind == 9:  # dynamic initializer of a static data member
            return "??__E?" + self.symbol_body(Context(), variables=True) + "@@YAXXZ"
        if kind == 10:  # MD5-hashed long name
            return "??@%032x@" % self.r.getrandbits(128)
        return "?" + self.symbol_body(ctx, variables=True)

    def rtti(self, ctx):
        kind = self.r.randrange(5)
        cls = self.qualified(ctx, allow_special=False)
        if kind == 0:
            return "??_R0" + self.pick(["?AV", "?AU", "?AT", "?AW4"]) + cls + "@8"
        if kind == 1:
            return "??_R1" + "".join(number(self.r.randrange(-1, 40)) for _ in range(4)) + cls + "8"
        if kind == 2:
            return "??_R2" + cls + "8"
        if kind == 3:
            return "??_R3" + cls + "8"
        return "??_R4" + cls + "6B" + ("" if self.chance(0.7) else self.qualified(ctx, allow_special=False)) + "@"

    def string_literal(self):
        wide = self.chance(0.3)
        text = "".join(self.pick(list("abcXYZ019_ ") + ["?$AA", "?0", "?4", "?5", "?6", "?7", "?8", "?9",
                                                          "?$AN", "?$AK", "?$CI", "?a", "?z", "?$PP", "?$HP"])
                       for _ in range(self.r.randrange(0, 12)))
        length = max(1, len(text)) * (2 if wide else 1)
        # Without the terminator: a literal cut at 32 characters.
        body = text + ("@" if self.chance(0.2) else "?$AA@")
        return "??_C@_" + ("1" if wide else "0") + number(length) + \
            "%08X" % self.r.getrandbits(32) + "@" + body

    def name(self):
        ctx = Context()
        self.depth = 0
        if self.chance(0.45):
            return self.special(ctx)
        return "?" + self.symbol_body(ctx)


def mutate(r, name):
    kind = r.randrange(5)
    alphabet = "?@$0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcxyz"
    if len(name) < 2:
        return name + r.choice(alphabet)
    at = r.randrange(1, len(name))
    if kind == 0:  # one character changed
        return name[:at] + r.choice(alphabet.replace(name[at], "")) + name[at + 1:]
    if kind == 1:  # cut short
        return name[:at]
    if kind == 2:  # a span repeated
        end = min(len(name), at + r.randrange(1, 20))
        return name[:end] + name[at:end] + name[end:]
    if kind == 3:  # a span dropped
        end = min(len(name), at + r.randrange(1, 20))
        return name[:at] + name[end:]
    # one character inserted
    return name[:at] + r.choice(alphabet) + name[at:]


def write(path, names):
    with lzma.open(path, "wb", preset=9) as f:
        f.write("".join(n + "\n" for n in names).encode("latin-1"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--grammar", type=int, default=40000)
    parser.add_argument("--mutations", type=int, default=40000)
    parser.add_argument("outdir", nargs="?", default=HERE)
    args = parser.parse_args()

    g = Generator(20240611)
    grammar = set()
    while len(grammar) < args.grammar:
        grammar.add(g.name())
    write(os.path.join(args.outdir, "generated-grammar.txt.xz"), sorted(grammar))

    real = []
    for target in ("x86", "x64", "arm64"):
        path = os.path.join(HERE, f"real-{target}.txt.xz")
        if os.path.exists(path):
            with lzma.open(path, "rb") as f:
                real += f.read().decode("latin-1").split()
    known = set(real)
    real = sorted(n for n in known if len(n) <= 400)
    r = random.Random(1729)
    mutations = set()
    while real and len(mutations) < args.mutations:
        m = mutate(r, r.choice(real)).strip()
        if m and m not in known:
            mutations.add(m)
    write(os.path.join(args.outdir, "generated-mutations.txt.xz"), sorted(mutations))
    print(f"{len(grammar)} grammar names, {len(mutations)} mutations of {len(real)} real names")


if __name__ == "__main__":
    main()
