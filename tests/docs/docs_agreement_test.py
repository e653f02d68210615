#!/usr/bin/env python3
"""The four places that list the programs' options say the same.

For zonedial and zonedial-setup, the options their --help prints, the
options the OPTIONS section of their manual page describes, the options
the README's table gives each of them and the options the bash completion
offers must be the same set; so must
the environment variables of zonedial's --help and its manual page. Any
`zonedial ...` or `zonedial-setup ...` the README quotes may use only its
program's options.

Usage: docs_agreement_test.py ZONEDIAL ZONEDIAL_SETUP SOURCE_DIR
Exit status 0 when all agree; 1 with every difference listed.
"""

import pathlib
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z-]*)")


def help_options(program):
    """The options of the "Options:" block of PROGRAM --help."""
    text = subprocess.run([program, "--help"], capture_output=True, text=True,
                          check=True, env={"PATH": "/usr/bin:/bin"}).stdout
    block = text.split("\nOptions:\n", 1)[1].split("\n\n", 1)[0]
    found = set()
    for line in block.splitlines():
        names = re.match(r"\s+((?:-\w, )?--[a-z-]+)", line)
        if names:
            found.update(OPTION.findall(names.group(1)))
    return found, text


def man_section(page, name):
    text = page.read_text()
    return text.split(f"\n.SH {name}\n", 1)[1].split("\n.SH ", 1)[0]


def tagged_lines(section):
    """The lines that follow a .TP or .TQ: the tags of a manual page's list."""
    lines = section.splitlines()
    return [line for tag, line in zip(lines, lines[1:]) if tag in (".TP", ".TQ")]


def man_options(page):
    """The options the tags of the page's OPTIONS section name."""
    found = set()
    for line in tagged_lines(man_section(page, "OPTIONS")):
        found.update(OPTION.findall(line.replace("\\-", "-")))
    return found


def man_variables(page):
    """The variables the tags of the page's ENVIRONMENT section name."""
    found = set()
    for line in tagged_lines(man_section(page, "ENVIRONMENT")):
        found.update(re.findall(r"\b[A-Z][A-Z_]{2,}\b", line))
    return found


def help_variables(text):
    """The variables before the description on each line of --help's "Environment:"."""
    block = text.split("\nEnvironment:\n", 1)[1].split("\n\n", 1)[0]
    found = set()
    for line in block.splitlines():
        found.update(re.findall(r"\b[A-Z][A-Z_]{2,}\b", line.strip().split("  ")[0]))
    return found


def readme_table(readme):
    """Per program, the options its column of the README's option table gives."""
    section = readme.split("\n## Command-line options\n", 1)[1].split("\n## ", 1)[0]
    rows = [line for line in section.splitlines() if line.startswith("| `")]
    table = {"zonedial": set(), "zonedial-setup": set()}
    for row in rows:
        cells = [cell.strip() for cell in re.split(r"(?<!\\)\|", row)[1:-1]]
        names = set(OPTION.findall(" ".join(re.findall(r"`([^`]*)`", cells[0]))))
        for program, cell in zip(table, cells[1:]):
            if cell != "—":
                table[program] |= names
    return table


def readme_uses(readme):
    """Per program, the options of every `PROGRAM ...` the README quotes."""
    uses = {"zonedial": set(), "zonedial-setup": set()}
    spans = re.findall(r"`([^`\n]+)`", readme)
    blocks = re.findall(r"```sh\n(.*?)```", readme, re.S)
    commands = spans + [line for block in blocks for line in block.splitlines()]
    for command in commands:
        command = command.lstrip("$ ").split("#")[0]
        match = re.match(r"(?:build/)?(zonedial(?:-setup)?)\s(.*)", command)
        if match:
            uses[match.group(1)] |= set(OPTION.findall(match.group(2)))
    return uses


def completion_options(script):
    """Per program, the options the bash completion's case offers it."""
    text = script.read_text()
    setup = re.search(r'zonedial-setup\) options="([^"]*)"', text).group(1)
    session = re.search(r'\*\) options="([^"]*)"', text).group(1)
    return {"zonedial": set(session.split()), "zonedial-setup": set(setup.split())}


def main():
    programs = {"zonedial": sys.argv[1], "zonedial-setup": sys.argv[2]}
    source = pathlib.Path(sys.argv[3])
    readme = (source / "README.md").read_text()
    table = readme_table(readme)
    uses = readme_uses(readme)
    completion = completion_options(source / "packaging" / "completion" / "zonedial.bash")
    problems = []
    for name, program in programs.items():
        from_help, help_text = help_options(program)
        lists = {
            "--help": from_help,
            f"man/{name}.1": man_options(source / "man" / f"{name}.1"),
            "README.md's table": table[name],
            "the bash completion": completion[name],
        }
        for where, options in lists.items():
            for other, expected in lists.items():
                for option in sorted(expected - options):
                    problems.append(f"{name}: {where} lacks {option} (in {other})")
        for option in sorted(uses[name] - from_help):
            problems.append(f"{name}: README.md quotes {option}, which --help does not list")
        if name == "zonedial":
            in_help = help_variables(help_text)
            in_man = man_variables(source / "man" / "zonedial.1")
            for variable in sorted(in_help ^ in_man):
                where = "the manual page" if variable in in_help else "--help"
                problems.append(f"zonedial: {where} lacks the variable {variable}")
    for problem in sorted(set(problems)):
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
