"""A run taken step by step: `shoalix.Model`.

    m = shoalix.Model("case.cfg", overrides={"K1": 0.4})
    m.advance_to("2021-01-01")               # or m.update(), m.update_until(hours)
    y = m.get_value("shoreline")             # numpy array, one value per cell
    m.set_value("K1", 0.3)                   # acts from the next step on
    saved = m.save_state()                   # bytes
    m.update_until(m.get_end_time())
    ds = m.dataset()                         # the records so far, as shoalix.run gives them
    m.finalize()

The methods are named after the Basic Model Interface (BMI 2.0) of the
earth-surface modelling community, so that the model couples with other
models the way their users expect: initialize, update, update_until,
finalize, get_value, set_value, get_var_names and the rest, with time in
hours from 00:00 of the start date. The run is the model's own (the
compiled Stepper): a run stepped to its end gives exactly what
`shoalix.run` gives.
"""
import difflib
import os
import shutil
import tempfile
import warnings
import weakref

import numpy as np

from . import _core
from .config import Overrides, configuration_of, overrides_of
from .running import (RunInterrupted, ShoalixWarning, configuration_bytes, raise_for,
                      warning_texts)

COMPONENT_NAME = "Shoalix one-line shoreline change model"


class _Folder:
    """A private folder of input files, removed when the last model that
    reads from it is gone."""

    def __init__(self, files):
        self.path = tempfile.mkdtemp(prefix="shoalix-model-")
        self._cleanup = weakref.finalize(self, shutil.rmtree, self.path, True)
        for name, data in files.items():
            with open(os.path.join(self.path, name), "wb") as f:
                f.write(data)


class Model:
    """A run of the model taken step by step in memory.

    Model(config, overrides=None, workdir=None, files=False, cancel=None)
    sets the run up at once (`initialize`); Model() leaves it to
    `initialize(config_file)`, as a coupling framework does.

    config: the configuration file; overrides: {key: value} read after it
        by the model's reader (as for shoalix.run: a key that is no key
        raises KeyError before anything is read); workdir: the folder file
        names are relative to (by default the configuration's); files: True
        writes the print and column files as the console program does.
    cancel: an object with is_set() (threading.Event): when set, stepping
        stops between two steps and raises shoalix.RunInterrupted; the
        model goes on at the next call.

    Time is in hours from 00:00 of the start date (get_time_units() "h");
    values are in the run's units. A run that stops raises RunError (with
    the program's message) and can then only be read; a value the input
    checks refuse raises ValueError with their message and changes nothing.
    The run's warnings are raised as ShoalixWarning as they are written.
    Ctrl-C stops stepping within a fraction of a second, between two steps
    (KeyboardInterrupt); the model goes on at the next call. Stepping
    releases the GIL: models in threads run side by side.
    """

    def __init__(self, config=None, overrides=None, workdir=None, files=False, cancel=None):
        self._core = None
        self._path = self._text = self._base = None
        self._overrides = Overrides()
        self._folder = None
        self._payload = None
        self._raised = set()
        self._warning_count = 0
        self._names = ()
        self._inputs = ()
        self._conf = None
        self._julian = None
        self.cancel = cancel
        if config is not None:
            self.initialize(config, overrides=overrides, workdir=workdir, files=files)

    # ------------------------------------------------------------------
    # Life cycle (BMI)

    def initialize(self, config_file=None, overrides=None, workdir=None, files=False):
        """Sets the run up from configuration file `config_file`, as the
        run of shoalix.run begins: the configuration read and checked, the
        output files (with files=True), the set-up to the first step."""
        if self._core is not None:
            raise RuntimeError("the model is initialized already")
        if config_file is None:
            raise ValueError("initialize needs a configuration file")
        extra = overrides_of(overrides)  # an unknown key raises before anything is read
        path, text = configuration_bytes(config_file)
        base = os.path.abspath(os.fspath(workdir)) if workdir is not None else os.path.dirname(path)
        self._start(path, text, base, extra, files)

    @classmethod
    def from_text(cls, text, workdir, overrides=None, files=False, name="shoalix.cfg", cancel=None):
        """A model of configuration `text` (str or bytes) whose files lie in
        `workdir`; `name` is the name messages give it."""
        if isinstance(text, str):
            text = text.encode()
        model = cls(cancel=cancel)
        base = os.path.abspath(os.fspath(workdir))
        model._start(os.path.join(base, name), bytes(text), base, overrides_of(overrides), files)
        return model

    @classmethod
    def from_payload(cls, payload, overrides=None, cancel=None):
        """A model of a payload (`payload()`, or the first part of what
        shoalix.ensemble.pack gives: the configuration text and its input
        files' bytes), its files written into a private folder that lives
        as long as the model and its copies: for a worker without the
        configuration's files."""
        model = cls(cancel=cancel)
        model._start_from_payload(payload, overrides_of(overrides))
        return model

    def _start_from_payload(self, payload, extra):
        folder = _Folder(payload["files"])
        self._folder = folder
        self._payload = (payload, extra)
        self._start(os.path.join(folder.path, payload["name"]), payload["text"].encode("latin-1"),
                    folder.path, extra, False)

    def _start(self, path, text, base, extra, files):
        self._path, self._text, self._base, self._overrides = path, text, base, extra
        self._core = _core.Stepper(path, text, base, bool(files), extra.lines, list(extra.replaced))
        self._call(self._core.initialize)
        self._names = tuple(self._core.get_output_var_names())
        self._inputs = tuple(self._core.get_input_var_names())

    def update(self):
        """One time step."""
        self._step(self._running().update_steps, 1)

    def update_until(self, time):
        """Steps until the time reached is `time` (hours from 00:00 of the
        start date) or later: the last step ends where it ends. No step when
        the time is reached already; ValueError for a time past the end."""
        self._step(self._running().update_until, float(time))

    def finalize(self):
        """At the end of the run: the end-of-run reports (the final record,
        the mean annual transports, the extremes and means of the run, the
        files closed). Before the end: the files closed, the records so far
        kept. The model can still be read, not stepped."""
        if self._core is None or self._core.finalized():
            return
        if self._core.stopped():
            return
        self._call(self._core.finalize)

    # ------------------------------------------------------------------
    # Conveniences

    def advance(self, steps=1):
        """`steps` time steps (fewer at the end of the run)."""
        self._step(self._running().update_steps, int(steps))

    def advance_to(self, date):
        """Steps until `date` (a date of the model calendar: "2021-03-01",
        "2021-03-01T12:00", a datetime, numpy datetime64, pandas Timestamp,
        cftime date, or an integer YYYYMMDD) is reached."""
        self.update_until(self.time_of(date))

    def update_to_end(self):
        """Every step left."""
        core = self._running()
        self._step(core.update_until, core.get_end_time())

    def time_of(self, date):
        """Hours from 00:00 of the start date to `date` (see advance_to)."""
        core = self._ready()
        if isinstance(date, (int, np.integer)):
            return core.time_of_date(int(date))
        from .dataset import model_hours
        start = self._instant(0.0)
        t = date
        if isinstance(t, str):
            t = np.datetime64(t)
        elif hasattr(t, "to_datetime64"):
            t = t.to_datetime64()
        elif not hasattr(t, "calendar") and hasattr(t, "year"):
            import pandas as pd
            t = pd.Timestamp(t).to_datetime64()
        return float(model_hours(np.asarray([t]))[0] - model_hours(np.asarray([start]))[0])

    def date_of(self, time):
        """The instant `time` hours after 00:00 of the start date: numpy
        datetime64, or a cftime julian date for a run that reaches a day on
        which the model's calendar and the standard one differ (as the
        dataset's times)."""
        self._ready()
        return self._instant(float(time))

    @property
    def current_date(self):
        """The instant the run has reached."""
        return self.date_of(self.get_current_time())

    @property
    def steps_taken(self):
        return self._ready().get_steps_taken()

    @property
    def at_end(self):
        """True when the run has reached its end."""
        return self._ready().at_end() or (self._core.finalized() and self._core.finished())

    def _instant(self, hours):
        from .dataset import _instant, uses_julian
        if self._julian is None:
            run = self._core.description()
            self._julian = uses_julian(run["start_date"], run["end_date"])
        return _instant(self._core.get_start_date(), self._julian, hours)

    def save_state(self):
        """The whole state of the run between two steps as bytes (every
        state member, the clock, the warnings tallied, the wave files' read
        positions). A model of the same configuration takes it up with
        restore_state, in this process or another one (numbers as this
        machine stores them)."""
        return self._call(self._running_or_at_end().save_state)

    def restore_state(self, state):
        """Takes up a state made by save_state of a model of the same
        configuration (its coefficients may differ: the state brings its
        own); the run goes on from the time of the state. The records made
        after the state's step are dropped from the dataset. ValueError for
        bytes that do not fit, with the model left as it was."""
        self._call(self._running_or_at_end().restore_state, bytes(state))

    def copy(self):
        """A new model of the same configuration and overrides in the same
        state, with the records so far (it writes no files)."""
        core = self._running_or_at_end()
        other = Model(cancel=self.cancel)
        other._raised = set(self._raised)
        other._folder, other._payload = self._folder, self._payload
        other._start(self._path, self._text, self._base, self._overrides, False)
        other._core.restore_state(core.save_state())
        other._core.set_series(core.series())
        other._warning_count = other._core.warning_count()
        return other

    def payload(self):
        """The configuration text with its input files renamed to flat names,
        and those files' bytes (see from_payload); the overrides are not in
        it."""
        return self._packed()[0]

    def _packed(self):
        """The payload, and the overrides with any file they name renamed as
        in it."""
        if self._payload is None:
            from .ensemble import pack
            payload, (packed,) = pack(self._path, self._base, [self._overrides])
            self._payload = (payload, packed)
        return self._payload

    def dataset(self):
        """The records made so far as the dataset shoalix.run gives (a run
        finalized at its end: the same dataset, the extremes and means of
        the run included)."""
        from .dataset import dataset_of_run
        result = self._ready().result()
        if len(result["records"]["slo"]["dates"]) == 0:
            raise RuntimeError("the run has no records yet: the first step makes the first one")
        return dataset_of_run(result, self._configuration(result), self._overrides,
                              source="shoalix.Model")

    @property
    def configuration(self):
        """What the model's reader took (a shoalix.Configuration)."""
        return self._configuration()

    def _configuration(self, result=None):
        if self._conf is None:
            read = result["read"] if result is not None else self._ready().read()
            self._conf = configuration_of(read, self._path, self._text, self._base)
        return self._conf

    @property
    def warnings(self):
        """The warnings written so far, one text each (with the count of one
        written more than once)."""
        return warning_texts(self._ready().warnings())

    @property
    def console(self):
        """The console text of the run so far."""
        return self._ready().console()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.finalize()
        return False

    def __repr__(self):
        if self._core is None:
            return "<shoalix.Model, not initialized>"
        state = ("stopped" if self._core.stopped() else "finalized" if self._core.finalized()
                 else "at its end" if self._core.at_end() else "running")
        return "<shoalix.Model %s: %s, hour %g of %g, step %d>" % (
            os.path.basename(self._path), state, self._core.get_current_time(),
            self._core.get_end_time(), self._core.get_steps_taken())

    # Pickling: the configuration and its files travel (a worker needs no
    # shared disk), with the state and the records so far.

    def __getstate__(self):
        if self._core is None:
            return {"initialized": False}
        core = self._running_or_at_end()
        payload, packed = self._packed()
        return {"initialized": True, "payload": payload,
                "overrides": (packed.lines, list(packed.replaced)),
                "state": core.save_state(), "series": core.series(),
                "raised": sorted(self._raised)}

    def __setstate__(self, state):
        self.__init__()
        if not state.get("initialized"):
            return
        self._raised = set(state["raised"])
        lines, replaced = state["overrides"]
        self._start_from_payload(state["payload"], Overrides(lines, list(replaced)))
        self._core.restore_state(state["state"])
        self._core.set_series(state["series"])
        self._warning_count = self._core.warning_count()

    # ------------------------------------------------------------------
    # Variables (BMI)

    def get_component_name(self):
        return COMPONENT_NAME

    def get_input_item_count(self):
        return len(self.get_input_var_names())

    def get_output_item_count(self):
        return len(self.get_output_var_names())

    def get_input_var_names(self):
        """The variables that can be written in this run (the coefficients
        of a process the configuration left off cannot)."""
        self._ready()
        return self._inputs

    def get_output_var_names(self):
        """Every variable."""
        self._ready()
        return self._names

    def get_var_names(self):
        return self.get_output_var_names()

    def get_var_units(self, name):
        return self._ready().get_var_units(self._name(name))

    def get_var_type(self, name):
        self._name(name)
        return "float64"

    def get_var_grid(self, name):
        return self._ready().get_var_grid(self._name(name))

    def get_var_itemsize(self, name):
        return self._ready().get_var_itemsize(self._name(name))

    def get_var_nbytes(self, name):
        return self._ready().get_var_nbytes(self._name(name))

    def get_var_location(self, name):
        return self._ready().get_var_location(self._name(name))

    def get_value(self, name, dest=None):
        """The values of a variable (a copy, in the run's units), one per
        point of its grid; into `dest` when given (a writable contiguous
        float64 array of that size), which is returned."""
        core = self._ready()
        name = self._name(name)
        if dest is None:
            return core.get_value(name)
        core.get_value_into(name, dest)
        return dest

    def get_value_ptr(self, name):
        self._name(name)
        raise NotImplementedError(
            "shoalix.Model gives copies of its values (get_value): the model keeps them in its own "
            "units and precision")

    def get_value_at_indices(self, name, dest, inds):
        """The values at indices `inds` (from 0) into `dest`, returned."""
        dest[:] = self.get_value(name)[np.asarray(inds, dtype=int)]
        return dest

    def set_value(self, name, src):
        """Writes a variable's values (array_like of its grid's size, or one
        value for every point); they act from the next step on. Each value
        is checked before any is taken: a refused one raises ValueError
        (the input checks' message where they have one) and nothing
        changes."""
        core = self._running_or_at_end()
        name = self._name(name)
        values = np.asarray(src, dtype=float)
        if values.ndim == 0:
            values = np.full(core.get_grid_size(core.get_var_grid(name)), float(values))
        core.set_value(name, np.ascontiguousarray(values.ravel()))

    def set_value_at_indices(self, name, inds, src):
        """Writes the values at indices `inds` (from 0); the others stay."""
        values = self.get_value(name)
        values[np.asarray(inds, dtype=int)] = src
        self.set_value(name, values)

    # ------------------------------------------------------------------
    # Time (BMI): hours from 00:00 of the start date

    def get_start_time(self):
        return self._ready().get_start_time()

    def get_end_time(self):
        return self._ready().get_end_time()

    def get_current_time(self):
        return self._ready().get_current_time()

    def get_time_step(self):
        """The length of the next step at the present step length (the
        adaptive step may still change it in the step), hours."""
        return self._ready().get_time_step()

    def get_time_units(self):
        return self._ready().get_time_units()

    # ------------------------------------------------------------------
    # Grids (BMI): 0 the cells, 1 the walls (rectilinear along the model x
    # axis; wall i is the left edge of cell i), 2 one value (scalar)

    def get_grid_rank(self, grid):
        return self._ready().get_grid_rank(int(grid))

    def get_grid_size(self, grid):
        return self._ready().get_grid_size(int(grid))

    def get_grid_type(self, grid):
        return self._ready().get_grid_type(int(grid))

    def get_grid_shape(self, grid, shape=None):
        out = np.array([self.get_grid_size(grid)] if self.get_grid_rank(grid) == 1 else [],
                       dtype=int)
        if shape is None:
            return out
        shape[:] = out
        return shape

    def get_grid_x(self, grid, x=None):
        """x of the grid's points along the model x axis, in the length unit
        (cell centres; walls from X0)."""
        out = np.asarray(self._ready().get_grid_x(int(grid)), dtype=float)
        if x is None:
            return out
        x[:] = out
        return x

    def get_grid_y(self, grid, y=None):
        raise NotImplementedError("the model's grids lie along its x axis: they have no y")

    def get_grid_z(self, grid, z=None):
        raise NotImplementedError("the model's grids lie along its x axis: they have no z")

    def get_grid_spacing(self, grid, spacing=None):
        raise NotImplementedError("a rectilinear grid: the x of its points from get_grid_x")

    def get_grid_origin(self, grid, origin=None):
        raise NotImplementedError("a rectilinear grid: the x of its points from get_grid_x")

    def get_grid_node_count(self, grid):
        return self.get_grid_size(grid)

    def get_grid_edge_count(self, grid):
        return max(self.get_grid_size(grid) - 1, 0) if self.get_grid_rank(grid) == 1 else 0

    def get_grid_face_count(self, grid):
        return 0

    def get_grid_edge_nodes(self, grid, edge_nodes=None):
        """Each edge as the nodes at its ends (from 0): 0 1, 1 2, ..."""
        n = self.get_grid_edge_count(grid)
        out = np.column_stack([np.arange(n), np.arange(1, n + 1)]).ravel()
        if edge_nodes is None:
            return out
        edge_nodes[:] = out
        return edge_nodes

    def get_grid_face_edges(self, grid, face_edges=None):
        return np.zeros(0, dtype=int) if face_edges is None else face_edges

    def get_grid_face_nodes(self, grid, face_nodes=None):
        return np.zeros(0, dtype=int) if face_nodes is None else face_nodes

    def get_grid_nodes_per_face(self, grid, nodes_per_face=None):
        return np.zeros(0, dtype=int) if nodes_per_face is None else nodes_per_face

    # ------------------------------------------------------------------

    def _ready(self):
        if self._core is None:
            raise RuntimeError("the model is not initialized")
        if not self._core.is_set_up():
            raise RuntimeError("the run stopped in its set-up: %s" % self._core.error().strip())
        return self._core

    def _running_or_at_end(self):
        core = self._ready()
        if core.stopped():
            raise RuntimeError("the run has stopped: %s" % core.error().strip())
        if core.finalized():
            raise RuntimeError("the run is finalized")
        return core

    def _running(self):
        return self._running_or_at_end()

    def _name(self, name):
        if name in self._names:
            return name
        self._ready()
        near = difflib.get_close_matches(str(name), self._names, n=1)
        hint = "; the nearest is %s" % near[0] if near else ""
        raise KeyError("%r is not a variable of the model%s" % (name, hint))

    def _step(self, call, arg):
        if not self._call(call, arg, self.cancel):
            raise RunInterrupted("stepping was cancelled after step %d (the model goes on at the "
                                 "next call)" % self._core.get_steps_taken())

    def _call(self, call, *args):
        """call(*args) on the compiled stepper; a stop of the run raises its
        RunError; the warnings written meanwhile are raised."""
        stopped = False
        try:
            return call(*args)
        except _core.RunStopped:
            stopped = True
        finally:
            self._warn()
        if stopped:
            raise_for(self._core.result())

    def _warn(self):
        core = self._core
        count = core.warning_count()
        if count == self._warning_count:
            return
        self._warning_count = count
        for w in core.warnings():
            if w["text"] not in self._raised:
                self._raised.add(w["text"])
                warnings.warn(ShoalixWarning(w["text"]), stacklevel=4)
