"""Shoalix, the one-line shoreline change model, in Python.

    import shoalix
    ds = shoalix.run("case.cfg", overrides={"K1": 0.4})   # an xarray.Dataset
    ds.shoreline.sel(cell=100).plot()
    ds.to_netcdf("case.nc")

`run` runs the model in memory (no files unless `files=True`) and returns
its records as a CF-1.8 dataset; `Model` takes a run step by step (the
Basic Model Interface's names), its values read and written between
steps, its state saved and taken up again; `open_run` reads the files of a console
run into the same layout; `read_config` says what the model's own reader
takes from a configuration. `Frame` places the model's axes on a map,
`read_transects`, `at_transects` and `read_shorelines` compare the model
with surveyed transects (satellite-shoreline tables and GeoJSON
transects among them), `to_geodataframe` and `write_gis` put a run on a
map as GIS lines (GeoPandas; GeoPackage or GeoJSON) in the coordinate
reference system of the CRS key, and `write_wave_file` writes a wave
station file from compass directions.
"""
from ._core import version as __version__
from .config import Configuration, override_lines, read_config, read_config_values
from .dataset import open_run
from .frame import Frame
from .geo import to_geodataframe, write_gis
from .running import (InputFileNotFoundError, RunError, RunInterrupted, ShoalixWarning, run,
                      run_text)
from .model import Model
from .transects import at_transects, read_shorelines, read_transects
from .waves import model_angle, write_wave_file
from .calibration import Calibration, Range, calibrate
from .ensemble import ensemble, plot_envelope, quantiles
from .metrics import score
from .assimilation import Assimilation, assimilate, forecast

__all__ = [
    "__version__", "run", "run_text", "Model", "RunError", "RunInterrupted",
    "InputFileNotFoundError", "ShoalixWarning",
    "read_config", "Configuration", "open_run", "Frame", "read_transects",
    "at_transects", "read_shorelines", "write_wave_file", "model_angle", "override_lines",
    "read_config_values", "calibrate", "Calibration", "Range", "ensemble", "quantiles", "plot_envelope",
    "score", "to_geodataframe", "write_gis", "assimilate", "forecast", "Assimilation",
]
