"""Configurations as the model reads them, and overrides.

Every question about a configuration's text goes to the model's own
reader (the compiled module): which lines it takes, with what values,
which files they name. `read_config` hands that back as a `Configuration`;
this module parses no configuration text of its own.

Overrides are lines read after the configuration's own, so the model's
reader applies them with its own checks and messages:

- a single value (number, text, True/False) is one line `KEY: value`; a
  later line of a key replaces its value, and for a key that collects one
  entry a line (`WAVEID`, `IXNDG`, `PRDATE`, ...) it adds an entry;
- a list (or tuple, or array) of values for a key read as a list on one
  line (`K1`, `DX`, `HAMP`, ...) is that one line, the values separated by
  blanks;
- a list for any other key is one line per element, and the key's own lines
  in the configuration are passed over: the list replaces every entry (an
  element that is itself a sequence is one line of its items, e.g.
  ``{"WAVEID": [(10, 12.0, 8776, "a.dat"), (40, 12.0, 8776, "b.dat")]}``);
  an empty list removes the key's lines.

A key that is no key raises KeyError before anything runs, naming the
nearest key.
"""
import numbers
import os
from dataclasses import dataclass, field

from . import _core

_KEYS = None


def keys():
    """The model's configuration keys: {name: {"form", "topic", "default",
    "extension", "file", "file_item"}}; "file" is "input" or "output" for a
    key whose lines name a file (the whole value when "file_item" is 0,
    else that free-format item of the record), "" otherwise."""
    global _KEYS
    if _KEYS is None:
        _KEYS = {k["name"]: k for k in _core.keys()}
    return _KEYS


def check_key(name):
    """The configuration key `name` in upper case; KeyError naming the
    nearest key when it is no key."""
    key = str(name).strip().upper()
    if key in keys():
        return key
    near = _core.nearest_key(key) if key else None
    hint = "; the nearest key is %s" % near if near else ""
    raise KeyError("%r is not a configuration key%s" % (str(name), hint))


def check_keys(names):
    """check_key of every name (in order); the upper-case keys."""
    return [check_key(n) for n in names]


def _value_text(value):
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, numbers.Real):
        return repr(float(value))
    if isinstance(value, (list, tuple)):
        return " ".join(_value_text(v) for v in value)
    if hasattr(value, "tolist"):
        return _value_text(value.tolist())
    return str(value)


def _is_list(value):
    return isinstance(value, (list, tuple)) or (hasattr(value, "tolist")
                                                and getattr(value, "ndim", 0) > 0)


def _items(overrides):
    if not overrides:
        return []
    return list(overrides.items() if hasattr(overrides, "items") else overrides)


def _line(key, value):
    text = _value_text(value)
    if "\n" in text or "\r" in text:
        raise ValueError("the value of %s spans lines" % key)
    return "%s: %s\n" % (key, text)


@dataclass
class Overrides:
    """Overrides as the run takes them: the lines read after the
    configuration's, and the keys whose own lines they replace."""

    lines: str = ""
    replaced: list = field(default_factory=list)

    def __bool__(self):
        return bool(self.lines or self.replaced)


def overrides_of(overrides):
    """The Overrides of {key: value} (or (key, value) pairs); KeyError for a
    key that is no key (see the module text for the forms of values)."""
    if isinstance(overrides, Overrides):
        return overrides
    table = keys()
    lines, replaced = [], []
    for name, value in _items(overrides):
        key = check_key(name)
        if _is_list(value) and table[key]["form"] not in ("list of reals", "list of integers"):
            elements = value.tolist() if hasattr(value, "tolist") else list(value)
            if key not in replaced:
                replaced.append(key)
            lines += [_line(key, v) for v in elements]
        else:
            lines.append(_line(key, value))
    return Overrides("".join(lines), replaced)


def override_lines(overrides):
    """The configuration lines of `overrides` (see the module text)."""
    return overrides_of(overrides).lines


@dataclass
class Configuration:
    """What the model's reader took from a configuration.

    keys: every line it applied, in order, as (line, key, value): the line
        number (override lines follow the configuration's last), the key in
        upper case, the value as its handler received it.
    files: the files those lines name, each a dict with "key", "line",
        "use" ("input" or "output"), "item" (0: the whole value, else the
        record's item), "name" (as the reader took it), "items" (a record's
        items), "path" (where the run opens it) and "exists".
    frame: the Frame of X0, Y0 and AZIMUTH.
    warnings: the reader's warnings, each {"text", "count"}.
    """

    path: str
    text: bytes
    workdir: str
    keys: list
    files: list
    frame: object
    warnings: list
    complete: bool = True

    def values(self, key):
        """The values taken for `key`, in order (a list key has several)."""
        key = str(key).upper()
        return [v for _, k, v in self.keys if k == key]

    def value(self, key, default=None):
        """The value taken last for `key`, or `default`."""
        found = self.values(key)
        return found[-1] if found else default

    def lines_of(self, key):
        """The line numbers of the lines taken for `key`."""
        key = str(key).upper()
        return [n for n, k, _ in self.keys if k == key]

    def input_files(self):
        return [f for f in self.files if f["use"] == "input"]


def _text_of(text):
    if text is None:
        return None
    return text.encode() if isinstance(text, str) else bytes(text)


def configuration_of(read, path, text, workdir):
    """The Configuration of the "read" part of a result of the module."""
    from .frame import Frame
    f = read["frame"]
    return Configuration(path=path, text=text, workdir=workdir,
                         keys=[(k["line"], k["key"], k["value"]) for k in read["keys"]],
                         files=list(read["files"]),
                         frame=Frame(f["x0"], f["y0"], f["azimuth"]),
                         warnings=list(read["warnings"]), complete=read["all_lines_taken"])


def read_config(config=None, text=None, workdir=None, overrides=None, name="shoalix.cfg"):
    """What the model's reader takes from a configuration file (or from
    `text`, str or bytes, named `name`), with `overrides` read after it.
    File names are taken relative to `workdir`, by default the
    configuration's folder. Only the reader runs: no checks beyond its
    own, no file but the configuration is read. A line the reader cannot
    take raises ValueError with its message."""
    if text is None:
        if config is None:
            raise ValueError("give a configuration file or its text")
        path = os.path.abspath(os.fspath(config))
        with open(path, "rb") as f:  # a missing file: FileNotFoundError
            text = f.read()
    else:
        text = _text_of(text)
        path = os.path.abspath(os.fspath(config)) if config is not None else None
    base = os.path.abspath(os.fspath(workdir)) if workdir is not None else (
        os.path.dirname(path) if path else os.getcwd())
    if path is None:
        path = os.path.join(base, name)
    extra = overrides_of(overrides)
    result = _core.read_keys(path, text, base, extra.lines, extra.replaced)
    conf = configuration_of(result["read"], path, text, base)
    if not conf.complete:
        message = result["error"].strip()
        raise ValueError(message[len("ERROR:"):].strip() if message.startswith("ERROR:")
                         else message or "the configuration could not be read")
    return conf


def read_config_values(text, keys_wanted):
    """The last value of each of `keys_wanted` in configuration `text` (str
    or bytes) as the model's reader takes it; None for a key not given."""
    conf = read_config(text=text)
    return {str(k).upper(): conf.value(k) for k in keys_wanted}


def write_config_values(config, values, target, workdir=None):
    """Writes configuration `config` to `target` with the keys of `values`
    ({key: value}) set: the first line the reader took for a key gets the
    new value, its later lines go, a key it took no line for is added at
    the end; every other line stays as it was."""
    conf = read_config(config, workdir=workdir)
    lines = conf.text.decode("latin-1").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    drop = set()
    added = []
    for name, value in values.items():
        key = check_key(name)
        taken = [n for n in conf.lines_of(key) if n <= len(lines)]
        if not taken:
            added.append(_line(key, value).rstrip("\n"))
            continue
        lines[taken[0] - 1] = _line(key, value).rstrip("\n")
        drop.update(taken[1:])
    out = [l for n, l in enumerate(lines, start=1) if n not in drop] + added
    with open(target, "w", encoding="latin-1", newline="") as f:
        f.write("\n".join(out) + "\n")
