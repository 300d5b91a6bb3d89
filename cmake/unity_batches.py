#!/usr/bin/env python3
"""Splits a library's sources into unity batches: files that may be compiled as one translation unit.

Two files share a batch only when no name of internal linkage (the members of an anonymous namespace, static
functions and variables, namespace-scope constants) is declared in both, so that no file sees another's helper
in place of its own, and when both carry the same file-scope using-directives and using-declarations, so that
none leaks into a file that has not asked for it. A file that defines a macro or sets a pragma of its own is
compiled alone. The sources are clang-formatted: namespace-scope declarations start in the first column.

Prints one line per batch of two or more files: the batch's files, separated by commas.

usage: unity_batches.py <batch size> <source> ..."""
import re
import sys

NAMESPACE_OPEN = re.compile(r'^(?:inline\s+)?namespace\s*([\w:]*)\s*\{')
EXTERN_C_OPEN = re.compile(r'^extern\s+"C"\s*\{')
USING = re.compile(r'^using\s+(?:namespace\s+)?[\w:]+\s*;')
TYPE = re.compile(r'^(?:template\s*<.*>\s*)?(?:struct|class|union|enum(?:\s+class|\s+struct)?)\b\s*(\w*)')
ALIAS = re.compile(r'^(?:template\s*<.*>\s*)?using\s+(\w+)\s*=')
NAMESPACE_ALIAS = re.compile(r'^namespace\s+(\w+)\s*=')
FUNCTION = re.compile(r'^[\w:<>,\s\*&\[\]]*?(?<!:)\b([A-Za-z_]\w*)\s*\(')
VARIABLE = re.compile(r'(?<!:)\b([A-Za-z_]\w*)\s*(?:=|;|,)')
NOT_NAMES = {"if", "for", "while", "switch", "return", "sizeof", "static_assert", "decltype", "alignas",
             "operator", "const", "constexpr", "static", "int", "char", "bool", "void", "auto", "unsigned"}


def strip(line):
    """The code of a line: no comment, no string or character contents."""
    line = re.sub(r'"(?:[^"\\]|\\.)*"', '""', line)
    line = re.sub(r"'(?:[^'\\]|\\.)*'", "''", line)
    return re.sub(r'//.*', '', line).rstrip()


def top_level(code):
    """A declaration line without what its brackets, braces, parentheses and initialisers hold."""
    previous = None
    while previous != code:
        previous = code
        code = re.sub(r'<[^<>]*>|\([^()]*\)|\{[^{}]*\}|\[[^\[\]]*\]', '', code)
    return re.sub(r'=[^,;]*', '=', code)


def joined(lines):
    """The lines without comments and texts, each declaration that starts in the first column on one line."""
    result = []
    for line in lines:
        code = strip(line)
        if result and code[:1].isspace() and result[-1][:1] not in ("", " ", "\t", "#", "}") and not \
                result[-1].endswith((";", "{", "}")):
            result[-1] += " " + code.strip()
        else:
            result.append(code)
    return result


def scan(path):
    """(names of internal linkage, file-scope using lines, stands alone) of one source."""
    names, usings, alone = set(), set(), False
    scopes = []  # per open brace: "anonymous", "namespace" or "other"
    in_comment = False
    enumerators = False
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = joined(f.read().splitlines())
    for raw in lines:
        code = raw
        if in_comment:
            if "*/" not in code:
                continue
            code = code[code.index("*/") + 2:]
            in_comment = False
        code = re.sub(r'/\*.*?\*/', '', code)
        if "/*" in code:
            code = code[:code.index("/*")]
            in_comment = True
        at_namespace_scope = all(scope != "other" for scope in scopes)
        anonymous = "anonymous" in scopes
        stripped = code.strip()
        if re.match(r'^#\s*(define|pragma)\b', stripped):
            alone = True
        if enumerators and scopes and scopes[-1] == "other":
            for name in re.findall(r'^\s*([A-Za-z_]\w*)\s*(?:=|,|$)', code):
                names.add(name)
        if at_namespace_scope and code and not code[0].isspace() and not code.startswith(("}", "#")):
            if USING.match(code):
                usings.add(re.sub(r'\s+', ' ', code))
            elif NAMESPACE_OPEN.match(code) or EXTERN_C_OPEN.match(code) or re.match(r'^template\s*<.*>$', code):
                pass
            else:
                internal = anonymous or re.match(r'^(?:static|constexpr|const)\b', code) or (
                    re.search(r'\b(?:constexpr|const)\b', code.split("=")[0]) and "(" not in code.split("=")[0]
                    and not re.match(r'^(?:extern|inline)\b', code))
                if internal:
                    kind = TYPE.match(code) or ALIAS.match(code) or NAMESPACE_ALIAS.match(code)
                    if kind:
                        names.add(kind.group(1))
                        names.discard("")
                        enumerators = code.startswith("enum") and not re.match(r'^enum\s+(class|struct)\b', code)
                        if enumerators and "}" in code:
                            body = code[code.find("{") + 1:code.rfind("}")]
                            names.update(re.findall(r'(?:^|,)\s*([A-Za-z_]\w*)', body))
                    else:
                        declaration = code.split("=")[0]
                        function = FUNCTION.match(declaration) if "(" in declaration else None
                        if function:
                            names.add(function.group(1))
                        else:
                            names.update(VARIABLE.findall(top_level(code) + ";"))
                elif "(" in code.split("=")[0]:
                    # A function of the namespace: a batch holds one definition of a name, so that no file
                    # sees another's function beside its own.
                    function = FUNCTION.match(code.split("=")[0])
                    if function:
                        names.add(function.group(1))
        namespace = NAMESPACE_OPEN.match(code)
        opens_namespace = at_namespace_scope and (namespace or EXTERN_C_OPEN.match(code))
        for index, char in enumerate(code):
            if char == "{":
                if opens_namespace and code.find("{") == index:
                    scopes.append("anonymous" if namespace and not namespace.group(1) else "namespace")
                else:
                    scopes.append("other")
            elif char == "}" and scopes:
                if scopes.pop() == "other" and all(scope != "other" for scope in scopes):
                    enumerators = False
    return names - NOT_NAMES, frozenset(usings), alone


def batches(size, sources):
    """First fit, in the order given, of each file into a batch of its kind that shares none of its names."""
    open_batches = []  # (using lines, names, files)
    for source in sources:
        names, usings, alone = scan(source)
        if alone:
            continue
        for batch_usings, batch_names, files in open_batches:
            if batch_usings == usings and len(files) < size and not (batch_names & names):
                batch_names |= names
                files.append(source)
                break
        else:
            open_batches.append((usings, set(names), [source]))
    return [files for _, _, files in open_batches if len(files) > 1]


def main():
    size = int(sys.argv[1])
    for files in batches(size, sys.argv[2:]):
        print(",".join(files))


if __name__ == "__main__":
    main()
