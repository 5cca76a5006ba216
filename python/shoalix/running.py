"""Runs of the model in this process."""
import errno
import os
import warnings

from . import _core
from .config import configuration_of, overrides_of


class ShoalixWarning(UserWarning):
    """A warning the model wrote during a run (its text as the console's
    list of warnings gives it)."""


class RunError(RuntimeError):
    """A run that stopped. `message` is the program's own text (its ERROR
    line without the "ERROR: " mark), `console` the whole console output."""

    def __init__(self, message, console=""):
        super().__init__(message)
        self.message = message
        self.console = console


class InputFileNotFoundError(RunError, FileNotFoundError):
    """A run that stopped because a file it reads is missing: `filename`
    is where the run looked for it, `key` and `line` the configuration line
    that names it (None for the configuration itself)."""

    def __init__(self, message, filename, key=None, line=None, console=""):
        RunError.__init__(self, message, console)
        self.errno = errno.ENOENT
        self.strerror = message
        self.filename = filename
        self.key = key
        self.line = line

    def __str__(self):
        return self.message


class RunInterrupted(RunError):
    """A run its caller cancelled (an ensemble that was interrupted)."""


def _error_message(result):
    line = result["error"].strip()
    if line.startswith("ERROR:"):
        return line[len("ERROR:"):].strip()
    if line:
        return line
    # A stop on a message of its own: its last console line.
    lines = [l.strip() for l in result["console"].splitlines() if l.strip()]
    return lines[-1] if lines else "the run stopped"


def _missing_file_error(result):
    """The InputFileNotFoundError of a run that stopped on a missing input
    file (the first the run came to read), or None."""
    read = result["read"]
    for name in read["missing_files"]:
        for f in read["files"]:
            if f["use"] == "input" and f["name"] == name:
                return InputFileNotFoundError(
                    "%s not found: the file named by %s on line %d of the configuration"
                    % (f["path"], f["key"], f["line"]), f["path"], f["key"], f["line"],
                    result["console"])
        return InputFileNotFoundError("%s not found" % name, name, console=result["console"])
    return None


def raise_for(result):
    """Raises the error of a result of the compiled run that stopped."""
    if result["interrupted"]:
        raise RunInterrupted(_error_message(result), result["console"])
    missing = _missing_file_error(result)
    if missing is not None:
        raise missing
    raise RunError(_error_message(result), result["console"])


def warning_texts(found):
    """The texts of a run's warnings, with the count of one written more
    than once."""
    return [w["text"] if w["count"] == 1 else "%s (%d times)" % (w["text"], w["count"])
            for w in found]


def warn_of(found, stacklevel=3):
    """Every warning of a run (each {"text", "count"}) as a ShoalixWarning."""
    for text in warning_texts(found):
        warnings.warn(ShoalixWarning(text), stacklevel=stacklevel)


def run_model(path, text, base_dir, files=False, overrides=None, cancel=None):
    """The compiled run of configuration `text` (bytes) named `path`, file
    names relative to `base_dir`: its dataset and its warnings (each
    {"text", "count"}), or the error of a run that stopped. `cancel` (an
    object with is_set()) ends the run when set."""
    from .dataset import dataset_of_run
    extra = overrides_of(overrides)
    result = _core.run(path, text, base_dir, bool(files), extra.lines, extra.replaced, False,
                       cancel)
    if result["status"] != 0:
        raise_for(result)
    conf = configuration_of(result["read"], path, text, base_dir)
    return dataset_of_run(result, conf, extra), conf.warnings


def configuration_bytes(config):
    """The bytes of a configuration file; InputFileNotFoundError when
    there is none."""
    path = os.path.abspath(os.fspath(config))
    if not os.path.isfile(path):
        raise InputFileNotFoundError("configuration file %s not found" % path, path)
    with open(path, "rb") as f:
        return path, f.read()


def run(config, overrides=None, workdir=None, files=False):
    """Runs the model on configuration file `config` and returns its
    records as an xarray.Dataset.

    overrides: {key: value} (or (key, value) pairs), read after the
        configuration's own lines by the model's reader, with its checks
        and messages, e.g. {"K1": 0.4, "SIMDATE": 20050101}; a list value
        replaces every line of a list key, e.g. {"WAVEID": [...]} (see
        shoalix.config). A key that is no key raises KeyError at once.
    workdir: folder that the file names inside the configuration are
        relative to; by default the configuration's own folder.
    files: False writes nothing to disk and formats no output text; True
        writes the print file and column files as the console program would
        (relative to workdir).

    A run that stops raises RunError with the program's message; one that
    misses an input file InputFileNotFoundError (a FileNotFoundError too)
    naming the file and its key. The run's warnings are raised as
    ShoalixWarning and kept in ds.attrs["warnings"]. Ctrl-C stops the run
    within a fraction of a second (KeyboardInterrupt). The run releases the
    GIL: runs in several threads go on side by side."""
    overrides_of(overrides)  # an unknown key raises before anything is read
    path, text = configuration_bytes(config)
    base = os.path.abspath(os.fspath(workdir)) if workdir is not None else os.path.dirname(path)
    ds, found = run_model(path, text, base, files, overrides)
    warn_of(found)
    return ds


def run_text(text, workdir, overrides=None, files=False, name="shoalix.cfg"):
    """Runs the model on configuration `text` (str or bytes) whose files are
    named relative to `workdir`; `name` is the name messages give it. The
    same as `run` otherwise (for tasks that carry the configuration with
    them)."""
    if isinstance(text, str):
        text = text.encode()
    base = os.path.abspath(os.fspath(workdir))
    ds, found = run_model(os.path.join(base, name), text, base, files, overrides)
    warn_of(found)
    return ds
